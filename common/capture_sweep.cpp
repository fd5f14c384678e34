/*
 * Registers or releases, as hot keys of one window, every key-and-flag combination outside an
 * exclusion list. Both public functions run the same Sweep, so registering and releasing cover
 * identical words in identical order. Sweep builds each word from a key code and a flag nibble and
 * tests it against the list by a linear search.
 */
#include "common/capture_sweep.h"

#include "platform/input.h"

namespace {

// With count 0 nothing is excluded and `exclusions` is never read.
bool Excluded(ScanWord word, const ScanWord* exclusions, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (exclusions[i] == word) return true;
  }
  return false;
}

// Calls `visit` for every combination not excluded, in the sweep's order.
template <typename Visit>
void Sweep(const ScanWord* exclusions, size_t count, Visit visit) {
  for (int key = 1; key <= 255; ++key) {
    for (int flags = 0; flags <= 15; ++flags) {
      // The key sits in the low byte and the flags in bits 8 to 11: key 0x41 with flags 3 gives
      // 0x0341.
      const ScanWord word = static_cast<ScanWord>((flags << 8) | key);
      if (!Excluded(word, exclusions, count)) visit(word);
    }
  }
}

}  // namespace

void RegisterAllCombinations(plat::Window window, const ScanWord* exclusions, size_t count) {
  Sweep(exclusions, count,
        [window](ScanWord word) { plat::AddHotKey(window, word, HotKeyModifiers(word), KeyCode(word)); });
}

void ReleaseAllCombinations(plat::Window window, const ScanWord* exclusions, size_t count) {
  Sweep(exclusions, count, [window](ScanWord word) {
    plat::TakeHotKey(HotKeyModifiers(word), KeyCode(word));
    plat::RemoveHotKey(window, word);
  });
}
