// Which keys type a text on the simulated device: the type command's choice of presses.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_query.h"
#include "platform/sim/device.h"

namespace tarvin_sim {

// Time between presses of different keys while typing, and at most between two presses of one key.
constexpr uint32_t kTypingGapMs = 100;

// The presses that type one UTF-16 unit: accent and modifier keys first, each once, then the
// typing key `repeats` times in quick succession.
struct KeyPlan {
  std::vector<ScanWord> presses;
  size_t repeats = 0;
};

// What the device is like as the text starts.
struct TypingDevice {
  std::optional<EngineView> engine;  // none when no engine runs: only the keyboard types
  plat::Window engineWindow = nullptr;
  std::vector<sim::HotKeyInfo> hotKeys;
  bool capsLock = false;  // the device's Caps Lock
  bool icq = false;       // the engine takes the focused window for an ICQ window
  uint32_t tick = 0;
};

// Each candidate is tried on a copy of the engine's key core, driven through the core's own step
// with the ticks the core asks for, so the choice follows the active layout as the engine reads it
// (press levels, accent states, the modifiers it tracks, Caps Lock); a key that no hot key catches
// types what the simulated keyboard makes of it. The engine itself is only read.
class KeyFinder {
 public:
  explicit KeyFinder(TypingDevice device);

  // The keys for the next unit of the text, starting from the state that the keys found before
  // leave; false when no key types it. Of several ways, the fewest presses win, then a typing key
  // without modifiers, then the lower key words.
  bool Next(char16_t unit, KeyPlan& plan);

  // Between two presses of one key that is to count them together: well within the multi-press
  // timeout.
  uint32_t RepeatGapMs() const;
  // The multi-press timeout in force (0 without an engine).
  uint32_t TimeoutMs() const { return timeout_; }

  // What a run of presses came to, tried on a copy of the state.
  struct Trial;
  using Table = std::map<char16_t, KeyPlan>;

 private:
  struct Node;
  using Signature = std::vector<int>;

  const sim::HotKeyInfo* Catcher(ScanWord word) const;
  Translator TranslatorFor(TranslatorState& state, Trial& trial) const;
  void Press(TranslatorState& state, ScanWord word, Trial& trial) const;
  void Advance(TranslatorState& state, Trial& trial, uint32_t ms) const;
  bool Settle(TranslatorState& state, Trial& trial) const;
  void Run(TranslatorState& state, const KeyPlan& plan, Trial& trial) const;
  Table BuildTable(const TranslatorState& start) const;
  static Signature SignatureOf(const TranslatorState& state);

  TypingDevice device_;
  uint32_t timeout_ = 0;
  int maxLevels_ = 1;
  std::vector<ScanWord> engineWords_;  // the combinations the engine's hot keys catch, in order
  std::vector<ScanWord> plainWords_;   // the combinations that reach the window and type there
  TranslatorState state_;              // as the keys found so far leave it
  std::map<Signature, Table> tables_;
};

}  // namespace tarvin_sim
