// The takeover of another program's hot key with coredll's UnregisterFunc1, looked up by name since
// not every system exports it. The desktop has no such call (and no coredll), so there the
// takeover does not open and is simply skipped.
#include "platform/win32/internal.h"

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

}  // namespace plat
