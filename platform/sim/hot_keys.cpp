// The simulated device's hot key table.
#include "platform/sim/hot_keys.h"

#include <algorithm>

namespace sim {

namespace {
// Reserved up front: registering on the key path never allocates.
constexpr size_t kHotKeyReserve = 8192;
}  // namespace

HotKeyTable::HotKeyTable() { entries_.reserve(kHotKeyReserve); }

bool HotKeyTable::Add(plat::Window owner, int id, uint32_t modifiers, uint32_t keyCode) {
  // A pair is unique across the whole table, whatever its owner or id: even the window holding it
  // cannot register it again under another id.
  if (Find(modifiers, keyCode) != nullptr) return false;
  entries_.push_back({owner, id, modifiers, keyCode});
  return true;
}

bool HotKeyTable::Remove(plat::Window owner, int id) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->owner == owner && it->id == id) {
      // The iterator is invalid after erase, so return at once; only the first entry with this
      // owner and id goes.
      entries_.erase(it);
      return true;
    }
  }
  return false;
}

void HotKeyTable::RemoveOwnedBy(plat::Window owner) {
  std::erase_if(entries_, [&](const HotKeyInfo& h) { return h.owner == owner; });
}

// Add keeps each pair to one entry, so the first match is the only one; the pointer lasts until
// the table next changes.
const HotKeyInfo* HotKeyTable::Find(uint32_t modifiers, uint32_t keyCode) const {
  for (const HotKeyInfo& h : entries_) {
    if (h.modifiers == modifiers && h.keyCode == keyCode) return &h;
  }
  return nullptr;
}

size_t HotKeyTable::CountOwnedBy(plat::Window owner) const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const HotKeyInfo& h) { return h.owner == owner; }));
}

}  // namespace sim
