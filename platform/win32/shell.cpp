// The shell over Win32: popup menus and message boxes. The tray and the menu bar differ between a
// handheld and a desktop and live beside this, one file for each.
#include "platform/win32/internal.h"

namespace win32 {

namespace {

HMENU Hmenu(plat::Menu menu) { return reinterpret_cast<HMENU>(menu); }

}  // namespace

}  // namespace win32

namespace plat {

using win32::W;

Menu NewPopupMenu() { return reinterpret_cast<Menu>(::CreatePopupMenu()); }

bool AppendMenuItem(Menu menu, uint32_t id, const WChar* text) {
  if (menu == nullptr) return false;
  return ::AppendMenuW(win32::Hmenu(menu), MF_STRING, id, text != nullptr ? W(text) : L"") != 0;
}

bool AppendMenuSeparator(Menu menu) {
  return menu != nullptr && ::AppendMenuW(win32::Hmenu(menu), MF_SEPARATOR, 0, nullptr) != 0;
}

bool PointerPosition(int* x, int* y) {
  POINT point{};
  if (x == nullptr || y == nullptr || !::GetCursorPos(&point)) return false;
  *x = point.x;
  *y = point.y;
  return true;
}

// On the desktop a menu opened for a window that is not in the foreground (as from the tray) does
// not close when the user clicks elsewhere; the owner is brought forward first, and the message
// posted afterwards lets the menu's own loop finish cleanly. The window the user worked in comes
// back to the front afterwards, as it never left it on the device.
uint32_t ShowPopupMenu(Menu menu, MenuAnchor anchor, int x, int y, Window owner) {
  if (menu == nullptr) return 0;
  UINT flags = 0;
  switch (anchor) {
    case MenuAnchor::TopLeft: flags = TPM_TOPALIGN | TPM_LEFTALIGN; break;
    case MenuAnchor::BottomRight: flags = TPM_BOTTOMALIGN | TPM_RIGHTALIGN; break;
    default: return 0;  // no corner of ours: nothing opens
  }
  HWND hwnd = win32::Hwnd(owner);
  HWND previous = ::GetForegroundWindow();
  if (hwnd != nullptr) ::SetForegroundWindow(hwnd);
  const BOOL choice = ::TrackPopupMenuEx(win32::Hmenu(menu), flags | TPM_RETURNCMD, x, y, hwnd, nullptr);
  if (hwnd != nullptr) {
    ::PostMessageW(hwnd, WM_NULL, 0, 0);
    if (previous != nullptr && previous != hwnd && ::GetForegroundWindow() == hwnd) ::SetForegroundWindow(previous);
  }
  return choice > 0 ? static_cast<uint32_t>(choice) : 0;
}

void FreeMenu(Menu menu) {
  if (menu != nullptr) ::DestroyMenu(win32::Hmenu(menu));
}

int ShowMessageBox(const WChar* text, const WChar* title, uint32_t flags, Window owner) {
  return ::MessageBoxW(win32::Hwnd(owner), text != nullptr ? W(text) : L"", title != nullptr ? W(title) : L"", flags);
}

}  // namespace plat
