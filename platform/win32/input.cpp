// Hot keys and the Caps Lock state over Win32. Typing and the hot key takeover differ between a
// handheld and a desktop and live beside this, one file for each.
#include "platform/win32/internal.h"

namespace plat {

using win32::Hwnd;

bool AddHotKey(Window window, int id, uint32_t modifiers, uint32_t keyCode) {
  return ::RegisterHotKey(Hwnd(window), id, modifiers, keyCode) != 0;
}

bool RemoveHotKey(Window window, int id) { return ::UnregisterHotKey(Hwnd(window), id) != 0; }

// Bit 0 of the key state is the toggle: Caps Lock is on, whether or not the key is held.
bool IsCapsLockOn() { return (::GetKeyState(VK_CAPITAL) & 1) != 0; }

}  // namespace plat
