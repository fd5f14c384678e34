// The keyboard of the simulated device: a press goes to the hot key owner, or else to the focused
// window, whose text follows a small edit-box model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/hot_keys.h"
#include "platform/sim/options.h"
#include "platform/sim/scheduler.h"
#include "platform/sim/windows.h"

namespace sim {

// The character an unmodified edit box makes of a key that reaches it with no Ctrl, Alt or Win
// held, or 0 (0x08, Backspace, erases the last one). Tools read it backwards to find the key that
// types a character.
WChar CharOfKey(uint8_t keyCode, bool shift, bool capsLock);

class Keyboard {
 public:
  Keyboard(const SimOptions& options, Scheduler& scheduler, Windows& windows, HotKeyTable& hotKeys);
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // ---- what the driver does -------------------------------------------------------------------
  // The user presses and releases a key combination (flag bits held as modifiers around the key).
  void Press(uint16_t scanWord);
  void SetCapsLock(bool on) { capsLock_ = on; }
  std::vector<HotKeyInfo> HotKeys() const { return hotKeys_.Entries(); }
  size_t HotKeyCount(plat::Window window) const { return hotKeys_.CountOwnedBy(window); }

  // ---- what the platform calls reach ------------------------------------------------------------
  bool AddHotKey(plat::Window window, int id, uint32_t modifiers, uint32_t keyCode);
  bool RemoveHotKey(plat::Window window, int id) { return hotKeys_.Remove(window, id); }
  bool HotKeyTakeoverAvailable() const { return options_.hotKeyTakeover; }
  void TakeHotKey(uint32_t modifiers, uint32_t keyCode);
  void InjectCharacter(WChar unit);
  void InjectKeyTransition(uint8_t keyCode, bool up);
  bool CapsLock() const { return capsLock_; }

 private:
  const HotKeyInfo* CatchHotKey(uint32_t modifiers, uint8_t keyCode);
  void TypeIntoFocus(uint8_t keyCode, bool shift);

  const SimOptions& options_;
  Scheduler& scheduler_;
  Windows& windows_;
  HotKeyTable& hotKeys_;
  bool capsLock_ = false;
  bool keyDown_[256] = {};
};

}  // namespace sim
