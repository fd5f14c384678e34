// The desktop's tray icon, with the desktop shell's own notification record.
#include "platform/win32/internal.h"
// After <windows.h>, which it needs.
#include <shellapi.h>

namespace win32 {

namespace {

NOTIFYICONDATAW TrayRecord(plat::Window window, uint32_t id) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = Hwnd(window);
  data.uID = id;
  return data;
}

}  // namespace

}  // namespace win32

namespace plat {

using win32::W;

// Taps come back as the callback message with the mouse message in lParam, the shell's original
// way of reporting (no version is asked for).
bool AddTrayIcon(Window window, uint32_t id, uint32_t callbackMessage, Icon icon, const WChar* tip) {
  if (window == nullptr) return false;
  NOTIFYICONDATAW data = win32::TrayRecord(window, id);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = callbackMessage;
  data.hIcon = reinterpret_cast<HICON>(icon);
  win32::CopyOut(reinterpret_cast<WChar*>(data.szTip), sizeof data.szTip / sizeof data.szTip[0],
                 tip != nullptr ? W(tip) : L"");
  return ::Shell_NotifyIconW(NIM_ADD, &data) != 0;
}

bool DeleteTrayIcon(Window window, uint32_t id) {
  if (window == nullptr) return false;
  NOTIFYICONDATAW data = win32::TrayRecord(window, id);
  return ::Shell_NotifyIconW(NIM_DELETE, &data) != 0;
}

}  // namespace plat
