// The tray icon, with the shell's own notification record (variant.h): the desktop's and the
// handheld's differ in size and layout.
#include "platform/win32/variant.h"

namespace win32 {

namespace {

TrayData TrayRecord(plat::Window window, uint32_t id) {
  TrayData data{};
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
// way of reporting (no version is asked for). A tip longer than the record holds is cut: the tray
// shows at most that much anyway.
bool AddTrayIcon(Window window, uint32_t id, uint32_t callbackMessage, Icon icon, const WChar* tip) {
  if (window == nullptr) return false;
  win32::TrayData data = win32::TrayRecord(window, id);
  data.uFlags = win32::kTrayHasMessage | win32::kTrayHasIcon | win32::kTrayHasTip;
  data.uCallbackMessage = callbackMessage;
  data.hIcon = reinterpret_cast<HICON>(icon);
  win32::CopyOut(reinterpret_cast<WChar*>(data.szTip), sizeof data.szTip / sizeof data.szTip[0],
                 tip != nullptr ? W(tip) : L"");
  return win32::NotifyTray(win32::kTrayAdd, &data) != 0;
}

bool DeleteTrayIcon(Window window, uint32_t id) {
  if (window == nullptr) return false;
  win32::TrayData data = win32::TrayRecord(window, id);
  return win32::NotifyTray(win32::kTrayDelete, &data) != 0;
}

}  // namespace plat
