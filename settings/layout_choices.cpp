#include "settings/layout_choices.h"

#include "platform/wtext.h"

const FixedChoice kDelayChoices[kDelayChoiceCount] = {
    {u"300ms", 300}, {u"400ms", 400}, {u"500ms", 500}, {u"600ms", 600}, {u"800ms", 800},
    {u"1s", 1000},   {u"1.2s", 1200}, {u"1.5s", 1500}, {u"2s", 2000},
};

const FixedChoice kHintModeChoices[kHintModeChoiceCount] = {
    {u"Hint in PopUp window", 0},
    {u"Hint in system tray", 1},
};

uint32_t SlotChoice(const LayoutCatalogue& catalogue, const WChar* value) {
  if (wtext::Equal(value, kDefaultLayoutSlot)) return kDefaultLayoutChoice;
  if (wtext::Equal(value, kUnassignedSlot)) return UnassignedChoice(catalogue);
  if (wtext::Equal(value, kUnloadSlot)) return UnloadChoice(catalogue);
  for (int k = 0; k < catalogue.count; ++k) {
    if (wtext::EqualNoCase(value, catalogue.entries[k].fileName)) return static_cast<uint32_t>(k) + 1;
  }
  // A layout file that is gone or was refused: the engine would fall back to the default anyway.
  return kDefaultLayoutChoice;
}

const WChar* SlotValueOfChoice(const LayoutCatalogue& catalogue, uint32_t data, bool firstSlot) {
  if (data == kDefaultLayoutChoice) return kDefaultLayoutSlot;
  if (data <= static_cast<uint32_t>(catalogue.count)) return catalogue.entries[data - 1].fileName;
  if (firstSlot) return nullptr;
  if (data == UnassignedChoice(catalogue)) return kUnassignedSlot;
  if (data == UnloadChoice(catalogue)) return kUnloadSlot;
  return nullptr;
}

void StoreSlotChoice(const LayoutCatalogue& catalogue, uint32_t data, bool firstSlot, WChar* slot, size_t capacity) {
  const WChar* value = SlotValueOfChoice(catalogue, data, firstSlot);
  if (value == nullptr) return;
  // Catalogue names fit a slot (the catalogue leaves out what the file cannot store); one that
  // would still be cut keeps the old value rather than name another file.
  if (wtext::Length(value) >= capacity) return;
  wtext::Copy(slot, capacity, value);
}
