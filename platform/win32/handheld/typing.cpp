// Typing on the handheld: a character through the keyboard's own message path, a key transition
// as the keyboard driver makes one.
#include "platform/win32/handheld/system_calls.h"

namespace plat {

// One call with no key and no key state: the unit arrives at the window with the keyboard focus
// as typed text, whatever modifiers are held, and no key goes down or up.
void SendCharacter(WChar unit) {
  UINT shiftState = 0;
  UINT character = unit;
  ::PostKeybdMessage(win32::FocusOfForegroundThread(), 0, win32::kKeyStateNone, 1, &shiftState, &character);
}

void SendKeyTransition(uint8_t keyCode, bool up) { ::keybd_event(keyCode, 0, up ? KEYEVENTF_KEYUP : 0, 0); }

}  // namespace plat
