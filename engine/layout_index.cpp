/*
 * Builds the per-layout tables that the key path reads on each press, from the layout and
 * configuration alone. The hot key slots get their resolved words and role marks, and the modifier
 * roles are split into those the layout tracks and those the hot key flags carry. Keys are indexed
 * by word, either directly or through a chain per key code.
 */
#include "engine/layout_index.h"

#include <cstring>

#include "layoutfiles/hotkey_ids.h"
#include "layoutfiles/key_roles.h"

namespace {

bool InSet(int slot, uint8_t base) { return slot >= base && slot < base + kKeySetWords; }

bool IsRoleSlot(int slot) {
  if (InSet(slot, kSwitchKeysBase)) return true;
  for (const ModifierRoleInfo& r : kModifierRoles) {
    if (InSet(slot, r.slotBase)) return true;
  }
  for (const AccentRoleInfo& r : kAccentRoles) {
    if (InSet(slot, r.slotBase)) return true;
  }
  return false;
}

}  // namespace

void BuildLayoutIndex(LayoutIndex& index, const KeyLayout& layout, const MapperConfig& config) {
  // Zeroing makes 0 mean "no key" in keyOfWord and lastOfCode, and starts trackedCount at 0.
  std::memset(&index, 0, sizeof index);
  for (int slot = 0; slot < kHotKeySlots; ++slot) {
    const uint16_t id = static_cast<uint16_t>(slot);
    index.resolved[slot] = ResolveHotKeyId(layout, config, id, false);
    index.pressedCode[slot] = KeyCode(PressedWord(layout, config, id, false));
    index.roleSlot[slot] = IsRoleSlot(slot) ? 1 : 0;
  }
  index.internalMask = InternalModifierMask(layout);
  for (const ModifierRoleInfo& r : kModifierRoles) {
    if (layout.*r.internal) {
      index.trackedRoles[index.trackedCount++] = r.role;
      if (r.role == RoleCapsLock) index.capsLockTracked = true;
    } else {
      index.untrackedFlags |= r.flag;
    }
  }
  for (int i = 0; i < layout.keyCount && i < kMaxKeys; ++i) {
    const uint8_t code = KeyCode(layout.keys[i].scanWord);
    // Each code has a chain stored as index + 1. If keys 2 and 5 share a code, lastOfCode is 6,
    // previousOfCode[5] is 3 and previousOfCode[2] is 0.
    index.previousOfCode[i] = index.lastOfCode[code];
    index.wordOf[i] = layout.keys[i].scanWord;
    index.lastOfCode[code] = static_cast<uint8_t>(i + 1);
    const ScanWord word = layout.keys[i].scanWord;
    // A later key with the same word overwrites an earlier one, so the last key wins.
    if ((word & ~(kFlagMask | 0xFF)) == 0) index.keyOfWord[word >> 8][code] = static_cast<uint8_t>(i + 1);
  }
}

int IndexedKeyByCode(const LayoutIndex& index, ScanWord word) {
  // The chain runs from the last key back to earlier ones, so the first match found is the last
  // key with that word.
  for (int k = index.lastOfCode[KeyCode(word)]; k != 0; k = index.previousOfCode[k - 1]) {
    if (index.wordOf[k - 1] == word) return k - 1;
  }
  return -1;
}
