// The layout lists' item data: which entry shows a slot's value, and what Save stores back.
#include "settings/layout_choices.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/wtext.h"
#include "tests/unit/settings/catalogue_fixture.h"

namespace {

using testing_support::EmptyCatalogue;
using testing_support::ThreeLayouts;

struct SlotCase {
  const char16_t* value;  // as the configuration file holds it
  uint32_t choice;
  const char16_t* saved;  // what Save writes back in slots 2 to 4
};

TEST(LayoutChoices, SlotValuesFindTheirEntryAndComeBackAsTheCatalogueHasThem) {
  const auto owned = ThreeLayouts();
  const LayoutCatalogue& catalogue = *owned;
  const SlotCase cases[] = {
      {u"<Default layout>", 0, u"<Default layout>"},
      {u"Simple Sample.TVL", 1, u"Simple Sample.TVL"},
      {u"SIMPLE SAMPLE.TVL", 1, u"Simple Sample.TVL"},
      {u"russian.tvl", 2, u"Russian.TVL"},
      {u"Twin.tvl", 3, u"Twin.tvl"},
      {u"<Unassigned>", 4, u"<Unassigned>"},
      {u"<Unload Typist>", 5, u"<Unload Typist>"},
      // The special values match with exact case only: otherwise they are file names, found nowhere.
      {u"<default layout>", 0, u"<Default layout>"},
      {u"<unassigned>", 0, u"<Default layout>"},
      {u"<UNLOAD TYPIST>", 0, u"<Default layout>"},
      // A file that is gone or was refused by the reader.
      {u"Missing.TVL", 0, u"<Default layout>"},
      {u"", 0, u"<Default layout>"},
  };
  for (const SlotCase& c : cases) {
    const std::u16string value(c.value);
    EXPECT_EQ(SlotChoice(catalogue, c.value), c.choice) << std::string(value.begin(), value.end());
    char16_t slot[kConfigTextLength];
    wtext::Copy(slot, kConfigTextLength, u"before");
    StoreSlotChoice(catalogue, c.choice, false, slot, kConfigTextLength);
    EXPECT_EQ(std::u16string(slot), std::u16string(c.saved)) << std::string(value.begin(), value.end());
  }
}

TEST(LayoutChoices, SpecialValuesFollowTheCatalogueCount) {
  const auto owned = EmptyCatalogue();
  const LayoutCatalogue& empty = *owned;
  EXPECT_EQ(SlotChoice(empty, u"<Unassigned>"), 1u);
  EXPECT_EQ(SlotChoice(empty, u"<Unload Typist>"), 2u);
  EXPECT_EQ(SlotChoice(empty, u"Simple Sample.TVL"), 0u);
  EXPECT_EQ(std::u16string(SlotValueOfChoice(empty, 1, false)), u"<Unassigned>");
  EXPECT_EQ(std::u16string(SlotValueOfChoice(empty, 2, false)), u"<Unload Typist>");
  EXPECT_EQ(SlotValueOfChoice(empty, 3, false), nullptr);
}

struct KeepCase {
  uint32_t data;
  bool firstSlot;
  const char16_t* saved;
};

// Slot 1 has no entry for the special values, so a file whose Layout1 holds one leaves that list
// without a selection: the slot keeps its value, as does any number that names no entry.
TEST(LayoutChoices, NoEntryKeepsTheSlotAsItWasRead) {
  const auto owned = ThreeLayouts();
  const LayoutCatalogue& catalogue = *owned;
  const KeepCase cases[] = {
      {0xFFFF, true, u"<Unassigned>"}, {0xFFFF, false, u"<Unassigned>"}, {4, true, u"<Unassigned>"},
      {5, true, u"<Unassigned>"},      {6, false, u"<Unassigned>"},      {4, false, u"<Unassigned>"},
      {2, true, u"Russian.TVL"},       {0, true, u"<Default layout>"},   {5, false, u"<Unload Typist>"},
  };
  for (const KeepCase& c : cases) {
    char16_t slot[kConfigTextLength];
    wtext::Copy(slot, kConfigTextLength, u"<Unassigned>");
    StoreSlotChoice(catalogue, c.data, c.firstSlot, slot, kConfigTextLength);
    EXPECT_EQ(std::u16string(slot), std::u16string(c.saved)) << c.data << (c.firstSlot ? " slot 1" : " slot 2");
  }
}

TEST(LayoutChoices, AFileNameThatWouldBeCutKeepsTheOldValue) {
  const auto owned = ThreeLayouts();
  const LayoutCatalogue& catalogue = *owned;
  char16_t slot[12];
  wtext::Copy(slot, 12, u"old");
  StoreSlotChoice(catalogue, 1, false, slot, 12);  // "Simple Sample.TVL" needs 18 units
  EXPECT_EQ(std::u16string(slot), u"old");
  StoreSlotChoice(catalogue, 2, false, slot, 12);  // "Russian.TVL" and its terminator fit 12
  EXPECT_EQ(std::u16string(slot), u"Russian.TVL");
}

}  // namespace
