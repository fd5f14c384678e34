// A program window's menu on the desktop: the handheld shell's menu bar where a library of that
// name is found, else the menu in the window's frame.
#include "platform/win32/internal.h"

namespace plat {

// The handheld shell's menu bar, looked up by name; a desktop has none and shows the menu in the
// window's frame instead, so that the user still reaches its commands.
MenuBar ShowMenuBar(Window window, int menuId) {
  if (window == nullptr) return MenuBar::None;
  if (HMODULE shell = win32::LoadSystemLibrary(L"aygshell.dll")) {
    auto create = reinterpret_cast<win32::SHCreateMenuBarProc>(
        reinterpret_cast<void*>(::GetProcAddress(shell, "SHCreateMenuBar")));
    bool made = false;
    if (create != nullptr) {
      win32::ShellMenuBarInfo bar{};
      bar.size = sizeof bar;
      bar.parent = win32::Hwnd(window);
      bar.toolBarId = static_cast<UINT>(menuId);
      bar.resources = win32::Instance();
      made = create(&bar) != 0;
    }
    ::FreeLibrary(shell);
    return made ? MenuBar::Shell : MenuBar::None;
  }
  HMENU menu = ::LoadMenuW(win32::Instance(), MAKEINTRESOURCEW(menuId));
  if (menu == nullptr) return MenuBar::None;
  if (!::SetMenu(win32::Hwnd(window), menu)) {
    ::DestroyMenu(menu);
    return MenuBar::None;
  }
  return MenuBar::InWindow;
}

}  // namespace plat
