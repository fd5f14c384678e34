// What the key path reads instead of working it out on every press: computed when a layout is
// activated or the configuration is read again, from the layout and the configuration alone.
#pragma once

#include <cstdint>

#include "layoutfiles/key_roles.h"
#include "layoutfiles/model.h"

constexpr int kHotKeySlots = 256;
static_assert(kMaxKeys < 256, "a key's index + 1 is kept in a byte");

struct LayoutIndex {
  ScanWord resolved[kHotKeySlots];    // the word each HotKeyId slot was registered for, key table on
  uint8_t pressedCode[kHotKeySlots];  // the key code a press of each slot was (the Win role's too)
  uint8_t roleSlot[kHotKeySlots];     // 1 where a switch key, modifier role or accent set may sit
  ScanWord internalMask;              // the modifiers whose key sets the layout has
  // The modifier roles by who keeps their state: the layout (a key set or a command toggles it),
  // or the hot key that brought the press in; the flags of the latter.
  uint8_t trackedRoles[kModifierRoleCount];
  uint8_t trackedCount;
  ScanWord untrackedFlags;
  bool capsLockTracked;
  // The key table by word: for each flag nibble and key code the last key with that word (index
  // + 1, 0 for none), so a press finds its key in one read.
  uint8_t keyOfWord[(kFlagMask >> 8) + 1][256];
  // Words with bits above the flags fit no row of it: for each code the last key with it, and for
  // each key the one before it with the same code and its word, side by side. Such a lookup walks
  // only the keys of one code, and not through the key definitions.
  uint8_t lastOfCode[256];
  uint8_t previousOfCode[kMaxKeys];
  ScanWord wordOf[kMaxKeys];
};

void BuildLayoutIndex(LayoutIndex& index, const KeyLayout& layout, const MapperConfig& config);

// The walk of one code's keys, for a word with bits above the flags.
int IndexedKeyByCode(const LayoutIndex& index, ScanWord word);

// The index of the key with that word, the last one where several have it, or -1: the same answer
// as a scan of the whole key table.
inline int IndexedKey(const LayoutIndex& index, ScanWord word) {
  if ((word & ~(kFlagMask | 0xFF)) != 0) return IndexedKeyByCode(index, word);
  return index.keyOfWord[word >> 8][KeyCode(word)] - 1;
}
