// The scripts that tarvin-sim plays: one user action a line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvin_sim {

enum class CommandKind {
  Press,
  Wait,
  Foreground,
  CapsLock,
  Post,
  Start,
  Ornitap,
  Tray,
  HotKeys,  // with a title: the hot keys that window holds, else the engine's
  Answer,
  Run,
  Click,
  Choose,
  Edit,
  Menu,
  Show,
  Install,    // the cabinet installer installs the package: the setup hook's Install_Init, Install_Exit
  Uninstall,  // and removes it: Uninstall_Init, Uninstall_Exit
  Type,       // the keys that type the text through the layout active then
  Expect,     // the focused window must hold the text, or the run stops
  Lock,       // another program holds the file open without sharing
  Deny,       // the file's access rights forbid reading it
  Unlock      // the file is open to the programs again
};

// The tray menu items a script can pick; None taps the icon and picks nothing.
enum class TrayItem { About, Next, Settings, Unload, None };

struct Command {
  CommandKind kind;
  int line = 0;
  uint32_t number = 0;  // press: the key word; wait, answer: milliseconds; post: the message;
                        // click, choose, edit, menu: the control or command id
  int button = 0;       // answer: the button (plat::kIdOk ...)
  uint32_t wParam = 0;  // post; choose: the item data
  bool on = false;      // capslock
  TrayItem item = TrayItem::None;
  std::u16string className, title;  // foreground; title also: click, choose, edit, menu, show, hotkeys
  bool hasTitle = false;            // hotkeys
  std::u16string text;              // run: the program's file name; edit: the new text; type, expect;
                                    // lock, deny, unlock: the file, a device path or a program file name
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Reads the whole script before anything runs, so a bad line stops it before the device starts.
// False with `error` set at the first bad line.
bool ParseScript(const std::string& text, std::vector<Command>& commands, ScriptError& error);

}  // namespace tarvin_sim
