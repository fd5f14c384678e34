// The settings dialog's values as a record: what the dialog shows for a configuration, what Save
// makes of what it shows, and what the user is told when Save cannot finish.
#include "settings/settings_form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "layoutfiles/config_file.h"
#include "platform/sim/device.h"
#include "platform/wtext.h"
#include "settings/choice_list.h"
#include "tests/unit/settings/catalogue_fixture.h"
#include "tests/unit/support/temp_folder.h"

namespace {

using testing_support::EmptyCatalogue;
using testing_support::ThreeLayouts;

std::string Utf8(const std::u16string& s) { return sim::ToUtf8(s); }

// The hint check reads the device's code page.
struct Device {
  explicit Device(uint32_t codePage = 1252) : device(Options(folder.path(), codePage)) {}
  static sim::SimOptions Options(const std::string& folder, uint32_t codePage) {
    sim::SimOptions o;
    o.hostFolder = folder;
    o.codePage = codePage;
    return o;
  }
  testing_support::TempFolder folder;
  sim::SimDevice device;
};

MapperConfig Config(const char16_t* const (&slots)[kLayoutSlots], uint16_t hintMode, uint16_t delay) {
  MapperConfig config;
  SetConfigDefaults(config);
  for (int slot = 0; slot < kLayoutSlots; ++slot) wtext::Copy(config.layoutFiles[slot], kConfigTextLength, slots[slot]);
  config.hintMode = hintMode;
  config.keypressTimeout = delay;
  return config;
}

// What a list reads back after being asked to select `data`: a number no entry carries leaves it
// without a selection.
uint16_t AsLayoutListShows(const LayoutCatalogue& catalogue, int slot, uint16_t data) {
  for (int i = 0; i < LayoutListLength(catalogue, slot); ++i) {
    if (LayoutListEntry(catalogue, slot, i).data == data) return data;
  }
  return kNoSelection;
}
uint16_t AsFixedListShows(const FixedChoice* choices, int count, uint16_t data) {
  for (int i = 0; i < count; ++i) {
    if (choices[i].data == data) return data;
  }
  return kNoSelection;
}

struct RoundTrip {
  const char16_t* slots[kLayoutSlots];  // as Tarvin.cfg holds them
  uint16_t hintMode, delay;
  uint16_t shown[kLayoutSlots];  // the entry each layout list is asked to select
  const char16_t* saved[kLayoutSlots];
  uint16_t savedHintMode, savedDelay;
};

// Opened and saved with nothing touched: what Save writes back is what the lists showed, and a
// value no list can show comes back as it was.
TEST(SettingsForm, ASaveWithNothingTouchedWritesBackWhatTheListsShowed) {
  Device d;
  const auto owned = ThreeLayouts();
  const LayoutCatalogue& catalogue = *owned;
  const RoundTrip cases[] = {
      {{u"<Default layout>", u"RUSSIAN.tvl", u"<Unassigned>", u"<Unload Typist>"},
       1,
       300,
       {0, 2, 4, 5},
       {u"<Default layout>", u"Russian.TVL", u"<Unassigned>", u"<Unload Typist>"},
       1,
       300},
      // Slot 1 has no entry for the special values; a file gone, a special value in another case
      // and a delay or hint mode no entry offers show nothing, and the lists store no selection.
      {{u"<Unassigned>", u"Gone.TVL", u"<default layout>", u"Twin.tvl"},
       2,
       700,
       {4, 0, 0, 3},
       {u"<Unassigned>", u"<Default layout>", u"<Default layout>", u"Twin.tvl"},
       kNoSelection,
       kNoSelection},
      {{u"<Unload Typist>", u"Simple Sample.TVL", u"twin.TVL", u"<Unassigned>"},
       0,
       2000,
       {5, 1, 3, 4},
       {u"<Unload Typist>", u"Simple Sample.TVL", u"Twin.tvl", u"<Unassigned>"},
       0,
       2000},
  };
  for (const RoundTrip& c : cases) {
    const std::string what = Utf8(c.slots[0]) + ", " + Utf8(c.slots[1]) + ", " + Utf8(c.slots[2]);
    MapperConfig config = Config(c.slots, c.hintMode, c.delay);
    SettingsForm form;
    FormOfConfig(config, catalogue, true, form);
    for (int slot = 0; slot < kLayoutSlots; ++slot) {
      EXPECT_EQ(form.layoutChoices[slot], c.shown[slot]) << what << ", slot " << slot + 1;
      form.layoutChoices[slot] = AsLayoutListShows(catalogue, slot, form.layoutChoices[slot]);
    }
    form.hintMode = AsFixedListShows(kHintModeChoices, kHintModeChoiceCount, form.hintMode);
    form.keypressDelay = AsFixedListShows(kDelayChoices, kDelayChoiceCount, form.keypressDelay);
    EXPECT_EQ(std::u16string(form.hint), u"English") << what;

    const FormOutcome outcome = FormToConfig(form, catalogue, config);
    EXPECT_FALSE(outcome.staysOpen) << what;
    EXPECT_EQ(outcome.box[0], 0) << what;
    for (int slot = 0; slot < kLayoutSlots; ++slot) {
      EXPECT_EQ(std::u16string(config.layoutFiles[slot]), std::u16string(c.saved[slot]))
          << what << ", slot " << slot + 1;
    }
    EXPECT_EQ(config.hintMode, c.savedHintMode) << what;
    EXPECT_EQ(config.keypressTimeout, c.savedDelay) << what;
    EXPECT_EQ(std::u16string(config.defaultHint), u"English") << what;
  }
}

using Entries = std::vector<std::pair<std::u16string, uint16_t>>;  // in the order of adding

TEST(SettingsForm, OnlyTheLaterSlotsOfferUnassignedAndUnload) {
  const auto three = ThreeLayouts();
  const auto empty = EmptyCatalogue();
  const Entries firstOfThree = {{u"<Default layout>", 0}, {u"Simple", 1}, {u"Russian", 2}, {u"Simple", 3}};
  Entries laterOfThree = firstOfThree;
  laterOfThree.insert(laterOfThree.end(), {{u"<Unassigned>", 4}, {u"<Unload Typist>", 5}});
  const struct {
    const LayoutCatalogue* catalogue;
    int slot;
    Entries entries;
  } cases[] = {
      {three.get(), 0, firstOfThree},
      {three.get(), 1, laterOfThree},
      {three.get(), 3, laterOfThree},
      {empty.get(), 0, {{u"<Default layout>", 0}}},
      {empty.get(), 2, {{u"<Default layout>", 0}, {u"<Unassigned>", 1}, {u"<Unload Typist>", 2}}},
  };
  for (const auto& c : cases) {
    const LayoutCatalogue& catalogue = *c.catalogue;
    const int slot = c.slot;
    const std::string what = std::to_string(catalogue.count) + " layouts, slot " + std::to_string(slot + 1);
    Entries entries;
    for (int i = 0; i < LayoutListLength(catalogue, slot); ++i) {
      const FixedChoice entry = LayoutListEntry(catalogue, slot, i);
      ASSERT_NE(entry.text, nullptr) << what << ", entry " << i;
      entries.emplace_back(entry.text, entry.data);
      // Every entry stands for a value of its slot.
      EXPECT_NE(SlotValueOfChoice(catalogue, entry.data, slot == 0), nullptr) << what << ", entry " << i;
    }
    EXPECT_EQ(entries, c.entries) << what;
    EXPECT_EQ(LayoutListEntry(catalogue, slot, LayoutListLength(catalogue, slot)).text, nullptr) << what;
  }
}

// The file has no escape: a hint that would not come back as typed refuses the whole Save with the
// reason, and nothing else the form holds reaches the configuration either.
TEST(SettingsForm, AHintThatWouldNotComeBackRefusesTheSaveAndChangesNothing) {
  const struct {
    uint32_t codePage;
    std::u16string typed;
    bool unterminated;  // the box filled the whole field without an end
    std::string told;   // empty: saved
  } cases[] = {
      {1252, u"Ru;En", false,
       "The settings were not saved: Tarvin.cfg cannot store the character \";\" (U+003B) of the default hint. "
       "Change the hint and save again."},
      {1252, u"Ru ", false,
       "The settings were not saved: Tarvin.cfg drops the blanks at the start and end of the default hint. "
       "Remove them and save again."},
      {932, std::u16string(126, u'\u3042'), false,
       "The settings were not saved: the default hint is too long for Tarvin.cfg, which would keep only its first "
       "119 characters. Shorten the hint and save again."},
      {1252, std::u16string(kFormHintLength, u'x'), true,
       "The settings were not saved: the default hint is too long for Tarvin.cfg, which would keep only its first "
       "126 characters. Shorten the hint and save again."},
      {1251, u"\u0420\u0443\u0441 #1", false, ""},
      {1252, u"", false, ""},
  };
  const auto owned = ThreeLayouts();
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.codePage) + " " + Utf8(c.typed.substr(0, 12));
    Device d(c.codePage);
    MapperConfig config = Config({u"Russian.TVL", u"<Unassigned>", u"<Unassigned>", u"<Unassigned>"}, 0, 500);
    MapperConfig before;
    std::memcpy(&before, &config, sizeof config);
    SettingsForm form;
    FormOfConfig(config, *owned, false, form);
    form.layoutChoices[1] = 3;
    form.keypressDelay = 300;
    if (c.unterminated) {
      std::memcpy(form.hint, c.typed.data(), sizeof form.hint);
    } else {
      wtext::Copy(form.hint, kFormHintLength, c.typed.c_str());
    }

    const FormOutcome outcome = FormToConfig(form, *owned, config);
    if (!c.told.empty()) {
      EXPECT_TRUE(outcome.staysOpen) << what;
      EXPECT_EQ(Utf8(outcome.box), c.told) << what;
      EXPECT_EQ(std::memcmp(&config, &before, sizeof config), 0) << what;
      continue;
    }
    EXPECT_FALSE(outcome.staysOpen) << what;
    EXPECT_EQ(outcome.box[0], 0) << what;
    EXPECT_EQ(std::u16string(config.defaultHint), c.typed) << what;
    EXPECT_EQ(std::u16string(config.layoutFiles[1]), u"Twin.tvl") << what;
    EXPECT_EQ(config.keypressTimeout, 300) << what;
  }
}

// An edit box that cannot be read says nothing of the hint: the old one stays, and the rest saves.
TEST(SettingsForm, AnUnreadHintKeepsTheOldOne) {
  Device d;
  const auto owned = ThreeLayouts();
  MapperConfig config = Config({u"Russian.TVL", u"<Unassigned>", u"<Unassigned>", u"<Unassigned>"}, 0, 500);
  wtext::Copy(config.defaultHint, kConfigTextLength, u"Old");
  SettingsForm form;
  FormOfConfig(config, *owned, false, form);
  wtext::Copy(form.hint, kFormHintLength, u"Ru;En");
  form.hintRead = false;
  form.layoutChoices[0] = 1;

  const FormOutcome outcome = FormToConfig(form, *owned, config);
  EXPECT_FALSE(outcome.staysOpen);
  EXPECT_EQ(std::u16string(config.defaultHint), u"Old");
  EXPECT_EQ(std::u16string(config.layoutFiles[0]), u"Simple Sample.TVL");
}

// Only a configuration that was not written keeps the dialog: a start-up entry that could not be
// made is told, but the settings are saved.
TEST(SettingsForm, OnlyAnUnwrittenConfigurationKeepsTheDialogOpen) {
  const struct {
    const char* step;
    FormOutcome outcome;
    bool staysOpen;
    std::string box;
  } cases[] = {
      {"written", ConfigWriteOutcome(true), false, ""},
      {"not written", ConfigWriteOutcome(false), true, "The settings could not be saved to Tarvin.cfg."},
      {"entry made", StartUpOutcome(StartUpLine::Made), false, ""},
      {"line too long", StartUpOutcome(StartUpLine::TooLong), false,
       "The start-up shortcut was not written: the path of the program folder is too long for it. Tarvin will not "
       "start with the device."},
      {"line unencodable", StartUpOutcome(StartUpLine::Unencodable), false,
       "The start-up shortcut was not written: the path of the program folder holds characters the shortcut "
       "cannot store. Tarvin will not start with the device."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.outcome.staysOpen, c.staysOpen) << c.step;
    EXPECT_EQ(Utf8(c.outcome.box), c.box) << c.step;
  }
}

// Ok stores the word read and Unassign stores 0; Cancel and a reader that never opened keep the old
// key. The button's caption follows the key.
TEST(SettingsForm, TheReaderChangesAKeyOnlyWhenItSaysSo) {
  const struct {
    intptr_t result;
    ScanWord captured;
    ScanWord kept;
    std::u16string caption;
  } cases[] = {
      {1, 0x0141, 0x0141, u"0141"},
      {1, 0, 0, u"None"},
      {0, 0x0141, 0x0F1B, u"0F1B"},
      {-1, 0x0141, 0x0F1B, u"0F1B"},
  };
  for (const auto& c : cases) {
    MapperConfig config{};
    config.switchKeys[2] = 0x0F1B;
    SettingsForm form;
    const auto owned = EmptyCatalogue();
    FormOfConfig(config, *owned, false, form);
    EXPECT_EQ(std::u16string(form.switchKeyCaptions[2]), u"0F1B");
    TakeReaderResult(c.result, c.captured, config.switchKeys[2]);
    CaptionSwitchKeys(config, form);
    EXPECT_EQ(config.switchKeys[2], c.kept) << c.result;
    EXPECT_EQ(std::u16string(form.switchKeyCaptions[2]), c.caption) << c.result;
    EXPECT_EQ(std::u16string(form.switchKeyCaptions[0]), u"None") << c.result;
  }
}

}  // namespace
