// The simulated device's hot key table: which window is told of which key combination.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace sim {

struct HotKeyInfo {
  plat::Window owner;
  int id;
  uint32_t modifiers;
  uint32_t keyCode;
};

class HotKeyTable {
 public:
  HotKeyTable();

  // False when another registration holds the pair already.
  bool Add(plat::Window owner, int id, uint32_t modifiers, uint32_t keyCode);
  bool Remove(plat::Window owner, int id);
  // A window going away takes its registrations with it.
  void RemoveOwnedBy(plat::Window owner);
  // The registration of the pair; nullptr when none.
  const HotKeyInfo* Find(uint32_t modifiers, uint32_t keyCode) const;
  // Drops the registrations of the pair that `keep` refuses to keep.
  template <typename Keep>
  void RemovePairUnless(uint32_t modifiers, uint32_t keyCode, Keep keep) {
    std::erase_if(entries_,
                  [&](const HotKeyInfo& h) { return h.modifiers == modifiers && h.keyCode == keyCode && !keep(h); });
  }
  size_t CountOwnedBy(plat::Window owner) const;
  const std::vector<HotKeyInfo>& Entries() const { return entries_; }

 private:
  std::vector<HotKeyInfo> entries_;
};

}  // namespace sim
