// The desktop's records and calls under the names the handheld's system_calls.h gives its own, so
// that the backend's shared files take either.
#pragma once

#include "platform/win32/internal.h"
// After <windows.h>, which it needs.
#include <shellapi.h>

namespace win32 {

// The desktop shell's tray record and its messages.
using TrayData = NOTIFYICONDATAW;
constexpr DWORD kTrayAdd = NIM_ADD;
constexpr DWORD kTrayDelete = NIM_DELETE;
constexpr UINT kTrayHasMessage = NIF_MESSAGE;
constexpr UINT kTrayHasIcon = NIF_ICON;
constexpr UINT kTrayHasTip = NIF_TIP;
inline BOOL NotifyTray(DWORD message, TrayData* data) { return ::Shell_NotifyIconW(message, data); }

// The desktop's directory record.
using FindData = WIN32_FIND_DATAW;
inline HANDLE FindFirst(const wchar_t* pattern, FindData* data) { return ::FindFirstFileW(pattern, data); }
inline BOOL FindNext(HANDLE find, FindData* data) { return ::FindNextFileW(find, data); }

// A program's main window has the full frame. The device's WS_EX_NOANIMATION (0x04000000) means
// something else on the desktop, which has no such animation to skip, so the trait sets nothing.
constexpr DWORD kAppFrameStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kNoAnimationExStyle = 0;

// Without the handheld shell's menu bar the menu goes into the window's frame, so that the user
// still reaches its commands.
inline plat::MenuBar MenuWithoutShell(plat::Window window, int menuId) {
  HMENU menu = ::LoadMenuW(Instance(), MAKEINTRESOURCEW(menuId));
  if (menu == nullptr) return plat::MenuBar::None;
  if (!::SetMenu(Hwnd(window), menu)) {
    ::DestroyMenu(menu);
    return plat::MenuBar::None;
  }
  return plat::MenuBar::InWindow;
}

}  // namespace win32
