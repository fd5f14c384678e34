// Modal dialogs made from templates, and the controls inside them.
//
// A dialog is a window of its own program with child controls, each found by its control id
// (ChildWindow). Dialogs are modal: RunDialog blocks its program until the dialog is closed, while
// the program's other windows go on receiving their timers, hot keys and posted messages.
#pragma once

#include <cstddef>

#include "platform/base.h"
#include "platform/windowing.h"

namespace plat {

// Messages a dialog procedure handles, besides kWmCommand, kWmTimer and kWmHotKey.
constexpr uint32_t kWmSize = 5;
constexpr uint32_t kWmInitDialog = 272;

// kWmCommand carries the control id in the low word of wParam and the notification in the high word.
constexpr uint32_t kNotifyClicked = 0;    // a button or check box was clicked
constexpr uint32_t kNotifySelChange = 1;  // the user chose another entry of a choice list
constexpr uint32_t kNotifyEditChange = 0x300;
inline int CommandId(uintptr_t wParam) { return static_cast<int>(wParam & 0xFFFF); }
inline uint32_t CommandNotification(uintptr_t wParam) { return static_cast<uint32_t>((wParam >> 16) & 0xFFFF); }

// ---- templates ---------------------------------------------------------------------------------
// What a control in a template is; positions and sizes are in dialog units.
enum class ControlKind : uint8_t {
  Label,          // static text, left-aligned
  LabelRight,     // static text, right-aligned and vertically centred
  LabelCentered,  // static text, centred
  Button,         // push button
  DefaultButton,  // the push button that Enter chooses
  CheckBox,       // a check box that ticks and clears itself when clicked
  Edit,           // one-line edit box with a border that scrolls sideways
};

struct DialogItem {
  int id;
  ControlKind kind;
  const char* text;  // plain ASCII
  int x, y, width, height;
};

// How a dialog's window looks, besides its caption, system menu and modal frame, which every
// dialog has.
enum DialogLook : uint32_t {
  kDialogCentered = 1u << 0,  // the platform centres it on the screen
};

struct DialogTemplate {
  int resourceId;  // the program's dialog resource made from this very description
  const char* title;
  uint32_t looks;  // DialogLook bits
  int pointSize;   // of the font below
  const char* fontName;
  int x, y, width, height;
  const DialogItem* items;
  size_t itemCount;
};

// ---- running a dialog --------------------------------------------------------------------------
// A dialog procedure gets the context given to RunDialog with every message, from kWmInitDialog
// on, and returns non-zero when it handled the message. Its result for kWmInitDialog: non-zero lets
// the platform give the focus to the first control that takes it.
using DialogProc = WndProc;

// Shows the dialog and blocks until CloseDialog; returns the result given there, -1 when the
// dialog could not be made. `owner` may be nullptr.
intptr_t RunDialog(const DialogTemplate& dialogTemplate, Window owner, DialogProc proc, void* context);
// Ends the dialog once its procedure returns; RunDialog then returns `result`.
bool CloseDialog(Window dialog, intptr_t result);

// ---- controls ----------------------------------------------------------------------------------
// The caption of a window, or the text of a control (GetWindowTitle reads both).
bool SetWindowTitle(Window window, const WChar* text);
// A disabled control takes no clicks and no focus.
bool EnableControl(Window control, bool enabled);
bool SetBoxChecked(Window checkBox, bool checked);
bool BoxChecked(Window checkBox);
// The most units the user can type into an edit box (text set by the program is not cut).
bool LimitEditText(Window edit, size_t maxUnits);
// The window's outer rectangle, in screen pixels.
bool GetWindowArea(Window window, Rect* rect);

// Choice lists made at run time inside a dialog. Each entry has a text and a number of the
// caller's (its item data); positions count from 0 in the order the list shows its entries.
enum class ChoiceListStyle : uint8_t {
  SortedDropDown,  // a drop-down list with a vertical scroll bar: its entries show sorted by text
  PlainList,       // a list box with a border: its entries show in the order they were added
};
// x, y, width and height in pixels; for a drop-down list the height includes the dropped part.
Window NewChoiceList(Window dialog, int controlId, ChoiceListStyle style, int x, int y, int width, int height);
// Returns the position the entry landed at, -1 when it cannot be added.
int AddChoice(Window list, const WChar* text);
bool SetChoiceData(Window list, int position, uintptr_t data);
// The item data at `position`; -1 (every bit set) when there is no entry there.
intptr_t ChoiceData(Window list, int position);
bool SelectChoice(Window list, int position);
// The selected position; -1 when nothing is selected.
int SelectedChoice(Window list);
// How wide a drop-down list's dropped part is.
bool SetChoiceDropWidth(Window list, int width);

// A horizontal up-down control that steps through its buddy list's entries with the arrow keys,
// wraps around at the ends, and widens as the shell lays it out.
Window NewSpinner(Window dialog, int controlId, Window buddy);
bool SetSpinnerBuddy(Window spinner, Window buddy);

// ---- the optional shell library ----------------------------------------------------------------
// Where the shell library is present: the dialog is made full screen with the shell's Done button
// (which sends the command kIdOk) and the input panel lowered, and given an empty menu bar where
// the shell can make one. False when the library, its call or the call's success is missing: the
// dialog then keeps its frame and places itself.
bool FitDialogToShell(Window dialog);

}  // namespace plat
