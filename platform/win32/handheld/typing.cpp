// Typing on the handheld: a character through the keyboard's own message path, a key transition
// as the keyboard driver makes one, and the takeover of another program's hot key with coredll's
// UnregisterFunc1, looked up by name since not every system exports it.
#include "platform/win32/handheld/system_calls.h"

namespace win32 {

namespace {

using UnregisterFunc1Proc = BOOL(WINAPI*)(UINT modifiers, UINT keyCode);
HMODULE gCoreLibrary = nullptr;
UnregisterFunc1Proc gUnregisterFunc1 = nullptr;

}  // namespace

}  // namespace win32

namespace plat {

bool OpenHotKeyTakeover() {
  if (win32::gUnregisterFunc1 != nullptr) return true;
  win32::gCoreLibrary = win32::LoadSystemLibrary(L"coredll.dll");
  if (win32::gCoreLibrary == nullptr) return false;
  win32::gUnregisterFunc1 =
      reinterpret_cast<win32::UnregisterFunc1Proc>(win32::LookUpProc(win32::gCoreLibrary, "UnregisterFunc1"));
  if (win32::gUnregisterFunc1 == nullptr) {
    ::FreeLibrary(win32::gCoreLibrary);
    win32::gCoreLibrary = nullptr;
    return false;
  }
  return true;
}

void TakeHotKey(uint32_t modifiers, uint32_t keyCode) {
  if (win32::gUnregisterFunc1 != nullptr) win32::gUnregisterFunc1(modifiers, keyCode);
}

void CloseHotKeyTakeover() {
  win32::gUnregisterFunc1 = nullptr;
  if (win32::gCoreLibrary != nullptr) ::FreeLibrary(win32::gCoreLibrary);
  win32::gCoreLibrary = nullptr;
}

// One call with no key and no key state: the unit arrives at the window with the keyboard focus
// as typed text, whatever modifiers are held, and no key goes down or up.
void SendCharacter(WChar unit) {
  UINT shiftState = 0;
  UINT character = unit;
  ::PostKeybdMessage(win32::FocusOfForegroundThread(), 0, win32::kKeyStateNone, 1, &shiftState, &character);
}

void SendKeyTransition(uint8_t keyCode, bool up) { ::keybd_event(keyCode, 0, up ? KEYEVENTF_KEYUP : 0, 0); }

}  // namespace plat
