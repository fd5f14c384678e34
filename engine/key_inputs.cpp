#include "engine/key_inputs.h"

#include "platform/input.h"
#include "platform/windowing.h"
#include "platform/wtext.h"

namespace {

bool CapsLockOn(void*) { return plat::IsCapsLockOn(); }

// ICQ windows get the second group of columns. The buffers start as dashes so that a failed
// query cannot match.
bool ForegroundIsIcq(void*) {
  constexpr size_t kNameLength = 31;
  WChar className[kNameLength] = u"----";
  WChar title[kNameLength] = u"---";
  plat::Window fg = plat::ForegroundWindow();
  if (fg != nullptr) {
    plat::GetWindowClassName(fg, className, kNameLength);
    plat::GetWindowTitle(fg, title, kNameLength);
  }
  return wtext::StartsWith(className, u"Afx:") && wtext::StartsWith(title, u"ICQ");
}

}  // namespace

const KeyInputs kDeviceInputs = {.capsLockOn = CapsLockOn, .foregroundIsIcq = ForegroundIsIcq};
