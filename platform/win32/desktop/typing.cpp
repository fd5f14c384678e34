// Typing on the desktop: a character as a Unicode keystroke, a key transition by SendInput.
#include "platform/win32/internal.h"

namespace win32 {

namespace {

// Keys whose scan code needs the extended prefix; without it the system reads the arrows and the
// navigation block as the numeric keypad's keys.
bool IsExtendedKey(uint8_t vk) {
  return (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE || vk == VK_LWIN || vk == VK_RWIN ||
         vk == VK_APPS || vk == VK_DIVIDE || vk == VK_NUMLOCK || vk == VK_RCONTROL || vk == VK_RMENU ||
         vk == VK_SNAPSHOT;
}

}  // namespace

}  // namespace win32

namespace plat {

// The unit arrives as typed text (WM_CHAR) whatever the keyboard layout and modifiers held.
void SendCharacter(WChar unit) {
  INPUT inputs[2]{};
  for (INPUT& in : inputs) {
    in.type = INPUT_KEYBOARD;
    in.ki.wScan = unit;
    in.ki.dwFlags = KEYEVENTF_UNICODE;
  }
  inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
  ::SendInput(2, inputs, sizeof(INPUT));
}

void SendKeyTransition(uint8_t keyCode, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = keyCode;
  in.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(keyCode, MAPVK_VK_TO_VSC));
  if (win32::IsExtendedKey(keyCode)) in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  if (up) in.ki.dwFlags |= KEYEVENTF_KEYUP;
  ::SendInput(1, &in, sizeof(INPUT));
}

}  // namespace plat
