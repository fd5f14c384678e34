// The user at the device's windows and dialogs: clicks, choices, typing and menu commands, each
// arriving as the platform's own message in the queue of the window's program.
#include <algorithm>

#include "platform/platform.h"
#include "platform/sim/dialogs.h"

namespace sim {

using Kind = Dialogs::Kind;

namespace {
uintptr_t CommandParam(int id, uint32_t notification) {
  return (static_cast<uintptr_t>(notification & 0xFFFF) << 16) | (static_cast<uintptr_t>(id) & 0xFFFF);
}
}  // namespace

// The control `id` of `window`, of kind `a` or `b`, as the user can reach it now: Done with
// `control` and `rec` set, or why not.
UserInput Dialogs::Reach(plat::Window window, int id, Kind a, Kind b, plat::Window& control, Record*& rec) {
  if (windows_.Win(window) == nullptr) return UserInput::NoWindow;
  const Record* top = Of(window);
  if (top != nullptr && top->ownedModal > 0) return UserInput::Disabled;
  control = windows_.ChildWindowRec(window, id);
  if (control == nullptr) return UserInput::NoControl;
  rec = Of(control);
  if (rec == nullptr || (rec->kind != a && rec->kind != b)) return UserInput::WrongKind;
  return rec->enabled ? UserInput::Done : UserInput::Disabled;
}

UserInput Dialogs::Click(plat::Window window, int id) {
  const WindowRec* w = windows_.Win(window);
  if (w == nullptr) return UserInput::NoWindow;
  const Record* top = Of(window);
  if (top != nullptr && top->ownedModal > 0) return UserInput::Disabled;
  plat::Window control = windows_.ChildWindowRec(window, id);
  if (control == nullptr) {
    // The dialog's frame: its close button, and the shell's Done button once fitted to the shell.
    const bool dialog = top != nullptr && top->kind == Kind::Dialog;
    if (!dialog || !(id == plat::kIdCancel || (id == plat::kIdOk && top->fitted))) return UserInput::NoControl;
    return windows_.Enqueue({window, plat::kWmCommand, CommandParam(id, plat::kNotifyClicked), 0})
               ? UserInput::Done
               : UserInput::NotListening;
  }
  Record* rec = Of(control);
  if (rec == nullptr || (rec->kind != Kind::Button && rec->kind != Kind::CheckBox)) return UserInput::WrongKind;
  if (!rec->enabled) return UserInput::Disabled;
  const bool wasChecked = rec->checked;
  if (rec->kind == Kind::CheckBox) rec->checked = !rec->checked;
  if (!windows_.Enqueue({window, plat::kWmCommand, CommandParam(id, plat::kNotifyClicked),
                         static_cast<intptr_t>(reinterpret_cast<uintptr_t>(control))})) {
    rec->checked = wasChecked;
    return UserInput::NotListening;
  }
  return UserInput::Done;
}

UserInput Dialogs::Choose(plat::Window window, int id, uintptr_t data) {
  plat::Window control = nullptr;
  Record* rec = nullptr;
  if (UserInput reached = Reach(window, id, Kind::Combo, Kind::List, control, rec); reached != UserInput::Done) {
    return reached;
  }
  auto it =
      std::find_if(rec->entries.begin(), rec->entries.end(), [&](const ChoiceEntry& e) { return e.data == data; });
  if (it == rec->entries.end()) return UserInput::NoEntry;
  const int before = rec->selected;
  rec->selected = static_cast<int>(it - rec->entries.begin());
  if (!windows_.Enqueue({window, plat::kWmCommand, CommandParam(id, plat::kNotifySelChange),
                         static_cast<intptr_t>(reinterpret_cast<uintptr_t>(control))})) {
    rec->selected = before;
    return UserInput::NotListening;
  }
  return UserInput::Done;
}

UserInput Dialogs::EditText(plat::Window window, int id, const std::u16string& text) {
  plat::Window control = nullptr;
  Record* rec = nullptr;
  if (UserInput reached = Reach(window, id, Kind::Edit, Kind::Edit, control, rec); reached != UserInput::Done) {
    return reached;
  }
  // What the user types stops at the limit; only text the program sets may be longer.
  const std::u16string typed =
      rec->editLimit != 0 && text.size() > rec->editLimit ? text.substr(0, rec->editLimit) : text;
  WindowRec* edit = windows_.Win(control);
  const std::u16string before = edit->title;
  edit->title = typed;
  if (!windows_.Enqueue({window, plat::kWmCommand, CommandParam(id, plat::kNotifyEditChange),
                         static_cast<intptr_t>(reinterpret_cast<uintptr_t>(control))})) {
    edit->title = before;
    return UserInput::NotListening;
  }
  return UserInput::Done;
}

UserInput Dialogs::MenuCommand(plat::Window window, int id) {
  if (windows_.Win(window) == nullptr) return UserInput::NoWindow;
  const Record* top = Of(window);
  if (top != nullptr && top->ownedModal > 0) return UserInput::Disabled;
  return windows_.Enqueue({window, plat::kWmCommand, CommandParam(id, 0), 0}) ? UserInput::Done
                                                                              : UserInput::NotListening;
}

}  // namespace sim
