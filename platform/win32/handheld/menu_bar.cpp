// A program window's menu on the handheld: the shell's menu bar, from aygshell looked up by name.
// A handheld without aygshell shows no menu bar; the program's commands stay in reach through its
// keys and tray.
#include "platform/win32/handheld/system_calls.h"

namespace plat {

MenuBar ShowMenuBar(Window window, int menuId) {
  if (window == nullptr) return MenuBar::None;
  HMODULE shell = win32::LoadSystemLibrary(L"aygshell.dll");
  if (shell == nullptr) return MenuBar::None;
  auto create = reinterpret_cast<decltype(&::SHCreateMenuBar)>(win32::LookUpProc(shell, "SHCreateMenuBar"));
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
