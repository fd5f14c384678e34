// The entries of the layout lists and what each stands for. Every entry carries a number (its
// item data), and the lists are set and read only through these numbers:
//
//   0                 "<Default layout>"
//   k + 1             catalogue entry k: shows its layout name, stands for its file name
//   count + 1         "<Unassigned>"      (slots 2 to 4 only)
//   count + 2         "<Unload Typist>"   (slots 2 to 4 only)
//
// together with the fixed entries of the keypress delay and hint mode lists.
#pragma once

#include <cstddef>
#include <cstdint>

#include "layoutfiles/catalogue.h"

constexpr uint32_t kDefaultLayoutChoice = 0;
constexpr uint32_t UnassignedChoice(const LayoutCatalogue& catalogue) {
  return static_cast<uint32_t>(catalogue.count) + 1;
}
constexpr uint32_t UnloadChoice(const LayoutCatalogue& catalogue) { return static_cast<uint32_t>(catalogue.count) + 2; }

// The entry that shows a slot's value: the special values match with exact case, file names
// without regard to case; a value that matches nothing shows "<Default layout>".
uint32_t SlotChoice(const LayoutCatalogue& catalogue, const WChar* value);

// The value an entry stands for in a slot, or nullptr for a number that names no entry of that
// slot's list (slot 1 offers no special values but "<Default layout>").
const WChar* SlotValueOfChoice(const LayoutCatalogue& catalogue, uint32_t data, bool firstSlot);

// What Save stores into a slot for the list's selected item data. With no selection, or one that
// names no entry, the slot keeps what it holds: slot 1 read as "<Unassigned>" or "<Unload Typist>"
// has no entry to show it, and the user who did not touch that list has not asked to change it.
void StoreSlotChoice(const LayoutCatalogue& catalogue, uint32_t data, bool firstSlot, WChar* slot, size_t capacity);

struct FixedChoice {
  const WChar* text;
  uint16_t data;
};
constexpr int kDelayChoiceCount = 9;
extern const FixedChoice kDelayChoices[kDelayChoiceCount];  // item data: keypressTimeout in ms
constexpr int kHintModeChoiceCount = 2;
extern const FixedChoice kHintModeChoices[kHintModeChoiceCount];  // item data: hintMode
