// The choice list operations on the device's real lists: set and read only through item data, so a
// sorted drop-down list and a list box in the order of adding behave alike.
#include "settings/choice_list.h"

#include <gtest/gtest.h>

#include "tests/unit/settings/dialog_runner.h"

namespace {

using testing_support::RunInDialog;
using testing_support::TempFolder;

// One item to add: the text shown and the item data that identifies it. Texts may repeat; data
// does not.
struct Entry {
  const char16_t* text;
  uint16_t data;
};
// Two entries with one text keep their own numbers.
constexpr Entry kEntries[] = {{u"Zulu", 1}, {u"<Default layout>", 0}, {u"Simple", 2}, {u"Alpha", 3}, {u"Simple", 4}};

// What the list reported at each step of FillAndSelect. `missFound` starts true, so a false value
// can only come from the call.
struct Seen {
  uint16_t fresh = 0, afterMatch = 0, afterMiss = 0, second = 0;
  bool missFound = true;
};

// Adds every entry, then selects by data 2, then by a number no entry carries, then by 4, reading
// the selection back after each step.
Seen FillAndSelect(plat::Window list) {
  Seen s;
  for (const Entry& e : kEntries) EXPECT_TRUE(AddChoiceWithData(list, e.text, e.data));
  s.fresh = SelectedChoiceData(list);
  EXPECT_TRUE(SelectChoiceByData(list, 2));
  s.afterMatch = SelectedChoiceData(list);
  s.missFound = SelectChoiceByData(list, 9);
  s.afterMiss = SelectedChoiceData(list);
  EXPECT_TRUE(SelectChoiceByData(list, 4));
  s.second = SelectedChoiceData(list);
  return s;
}

// Returns the control with the given id, or null when there is none.
const sim::ControlInfo* Find(const std::vector<sim::ControlInfo>& controls, int id) {
  for (const sim::ControlInfo& c : controls) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

std::vector<std::u16string> Texts(const sim::ControlInfo& c) {
  std::vector<std::u16string> out;
  for (const sim::ChoiceEntry& e : c.entries) out.push_back(e.text);
  return out;
}

// Runs once with a sorted drop-down list and once with a list stepped by a spinner; both must
// report the same selections.
TEST(ChoiceList, SelectionGoesByItemDataInBothKindsOfList) {
  for (bool spinner : {false, true}) {
    TempFolder folder;
    sim::SimOptions o;
    o.hostFolder = folder.path();
    sim::SimDevice device(o);
    Seen seen;
    RunInDialog(
        device, [&](plat::Window dialog) { seen = FillAndSelect(NewDeviceChoiceList(dialog, 2000, spinner)); },
        [&](const std::vector<sim::ControlInfo>& controls) {
          const sim::ControlInfo* list = Find(controls, 2000);
          ASSERT_NE(list, nullptr);
          // The spinner kind keeps the order of adding and gets a separate spinner control, id
          // 2100, whose buddy is the list window.
          if (spinner) {
            EXPECT_EQ(list->type, sim::ControlType::List);
            EXPECT_EQ(Texts(*list),
                      (std::vector<std::u16string>{u"Zulu", u"<Default layout>", u"Simple", u"Alpha", u"Simple"}));
            const sim::ControlInfo* spin = Find(controls, 2100);
            ASSERT_NE(spin, nullptr);
            EXPECT_EQ(spin->type, sim::ControlType::Spinner);
            EXPECT_EQ(spin->buddy, list->window);
          } else {
            // The drop-down list sorts its texts, so "<Default layout>" comes first and "Zulu"
            // last, whatever the order of adding.
            EXPECT_EQ(list->type, sim::ControlType::Combo);
            EXPECT_EQ(Texts(*list).front(), u"<Default layout>");
            EXPECT_EQ(Texts(*list).back(), u"Zulu");
            EXPECT_EQ(Find(controls, 2100), nullptr);
          }
          ASSERT_GE(list->selected, 0);
          // The selected entry is found by its data, not its position, so sorting cannot confuse
          // the two "Simple" entries.
          EXPECT_EQ(list->entries[list->selected].data, 4u) << "the second \"Simple\", by its own number";
        });
    EXPECT_EQ(seen.fresh, kNoSelection) << "a fresh list has no selection";
    EXPECT_EQ(seen.afterMatch, 2);
    EXPECT_FALSE(seen.missFound);
    EXPECT_EQ(seen.afterMiss, 2) << "without a match the selection stays";
    EXPECT_EQ(seen.second, 4);
  }
}

TEST(ChoiceList, AnEmptyListHasNothingToSelect) {
  TempFolder folder;
  sim::SimOptions o;
  o.hostFolder = folder.path();
  sim::SimDevice device(o);
  bool found = true;
  uint16_t selected = 0;
  RunInDialog(
      device,
      [&](plat::Window dialog) {
        plat::Window list = NewDeviceChoiceList(dialog, 2005, false);
        // Even data 0, which "<Default layout>" carries in the test above, finds nothing in a list
        // with no items.
        found = SelectChoiceByData(list, 0);
        selected = SelectedChoiceData(list);
      },
      [](const std::vector<sim::ControlInfo>&) {});
  EXPECT_FALSE(found);
  EXPECT_EQ(selected, kNoSelection);
}

}  // namespace
