// A program window's menu: the handheld shell's menu bar, from aygshell looked up by name; where
// there is no aygshell, what the system offers instead (variant.h).
#include "platform/win32/variant.h"

namespace plat {

MenuBar ShowMenuBar(Window window, int menuId) {
  if (window == nullptr) return MenuBar::None;
  HMODULE shell = win32::LoadSystemLibrary(L"aygshell.dll");
  if (shell == nullptr) return win32::MenuWithoutShell(window, menuId);
  auto create = reinterpret_cast<win32::SHCreateMenuBarProc>(win32::LookUpProc(shell, "SHCreateMenuBar"));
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

}  // namespace plat
