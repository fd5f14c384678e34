// Dialogs and their controls on the simulated device, and the user at them (dialogs.cpp,
// user_input.cpp; the platform calls in dialog_calls.cpp and controls.cpp).
//
// Geometry model, fixed so that runs are repeatable: one dialog unit is 6/4 of a pixel across and
// 12/8 of a pixel down (the dialog font is 6 pixels wide on average and 12 high), rounded to the
// nearest pixel. A dialog's frame is its caption alone (SystemMetric CaptionHeight above the client
// area, no side borders), so its client width is its window width. A drop-down list's window is
// kComboClosedHeight high whatever height it is given; the height given is its dropped part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/sim/views.h"
#include "platform/sim/windows.h"

namespace sim {

constexpr int kComboClosedHeight = 20;

inline int DialogUnitsToPixelsX(int units) { return (units * 6 + (units >= 0 ? 2 : -2)) / 4; }
inline int DialogUnitsToPixelsY(int units) { return (units * 12 + (units >= 0 ? 4 : -4)) / 8; }

// One RunDialog in progress, on the stack of the program that runs it.
struct DialogRun {
  plat::DialogProc proc;
  void* context;
  bool ended;
  intptr_t result;
};

class Dialogs {
 public:
  enum class Kind : uint8_t { None, Dialog, Static, Button, CheckBox, Edit, Combo, List, Spinner };
  struct Record {
    Kind kind = Kind::None;
    bool enabled = true;
    bool checked = false;
    size_t editLimit = 0;  // 0: none
    std::vector<ChoiceEntry> entries;
    int selected = -1;
    int dropWidth = 0;
    int droppedHeight = 0;
    plat::Window buddy = nullptr;
    // dialogs
    DialogRun* run = nullptr;  // nullptr once the dialog has ended
    bool fitted = false;       // FitDialogToShell made it full screen with the Done button
    int ownedModal = 0;        // dialogs open with this window as owner: it takes no input meanwhile
  };

  explicit Dialogs(Windows& windows);
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;

  // ---- the user at the dialogs and windows (user_input.cpp) ------------------------------------
  // Each action arrives as the platform's own messages to the window's program (not logged as a
  // post) and takes effect once the programs run.
  // The controls of a dialog (or any window's children), in the order they were made.
  std::vector<ControlInfo> Controls(plat::Window window) const;
  // A click on button or check box `id`: a check box ticks or clears first; kWmCommand with
  // kNotifyClicked follows. On a dialog, id 2 with no such control is the platform's close button,
  // and id 1 with no such control its Done button where the dialog was fitted to the shell.
  UserInput Click(plat::Window window, int id);
  // The entry with item data `data` of choice list `id` becomes the selection; kNotifySelChange.
  UserInput Choose(plat::Window window, int id, uintptr_t data);
  // The user replaces the text of edit box `id` (cut at its limit); kNotifyEditChange.
  UserInput EditText(plat::Window window, int id, const std::u16string& text);
  // Command `id` from the window's menu: kWmCommand with that id.
  UserInput MenuCommand(plat::Window window, int id);

  // ---- what the platform calls reach ------------------------------------------------------------
  // The record of a window that has one; nullptr for any other.
  Record* Of(plat::Window window);
  const Record* Of(plat::Window window) const;
  Record& Make(plat::Window window);
  // A control window of `parent` that the platform makes for the calling program, with a record of
  // `kind`; x and y inside the parent's client area.
  plat::Window NewControl(plat::Window parent, int id, Kind kind, const plat::WChar* text, int x, int y, int width,
                          int height);

 private:
  UserInput Reach(plat::Window window, int id, Kind a, Kind b, plat::Window& control, Record*& rec);
  Windows& windows_;
  // index = window index; grown as windows with records are made
  std::vector<Record> records_;
};

}  // namespace sim
