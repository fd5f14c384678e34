// The controls of our dialogs over Win32: texts, enabling, check boxes, edit limits, the choice
// lists (a sorted drop-down combo box, or a list box) and the spinner that steps through a list.
#include <cwchar>

#include "platform/win32/internal.h"
// After <windows.h>, which it needs.
#include <commctrl.h>

namespace win32 {

namespace {

// The handheld shell's spinner that widens as the shell lays it out; the desktop ignores the bit.
constexpr DWORD kSpinnerExpandable = 0x0200;

bool IsComboBox(HWND hwnd) {
  wchar_t name[16];
  return ::GetClassNameW(hwnd, name, 16) != 0 && ::_wcsicmp(name, L"ComboBox") == 0;
}

bool IsListBox(HWND hwnd) {
  wchar_t name[16];
  return ::GetClassNameW(hwnd, name, 16) != 0 && ::_wcsicmp(name, L"ListBox") == 0;
}

// The message of each kind of list for one operation, or 0 when the window is neither.
struct ListMessages {
  UINT add, setData, getData, select, selected, count;
};
constexpr ListMessages kComboMessages = {CB_ADDSTRING, CB_SETITEMDATA, CB_GETITEMDATA,
                                         CB_SETCURSEL, CB_GETCURSEL,   CB_GETCOUNT};
constexpr ListMessages kListMessages = {LB_ADDSTRING, LB_SETITEMDATA, LB_GETITEMDATA,
                                        LB_SETCURSEL, LB_GETCURSEL,   LB_GETCOUNT};

const ListMessages* MessagesOf(plat::Window list) {
  if (list == nullptr) return nullptr;
  HWND hwnd = Hwnd(list);
  if (IsComboBox(hwnd)) return &kComboMessages;
  if (IsListBox(hwnd)) return &kListMessages;
  return nullptr;
}

// A control made at run time speaks in the dialog's font, as those of the template do.
HWND NewControl(plat::Window dialog, const wchar_t* className, DWORD style, int controlId, int x, int y, int width,
                int height) {
  HWND parent = Hwnd(dialog);
  if (parent == nullptr || !::IsWindow(parent) || !OfThisProgram(parent)) return nullptr;
  HWND hwnd = ::CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(controlId)), Instance(), nullptr);
  if (hwnd != nullptr) ::SendMessageW(hwnd, WM_SETFONT, ::SendMessageW(parent, WM_GETFONT, 0, 0), FALSE);
  return hwnd;
}

}  // namespace

}  // namespace win32

namespace plat {

using win32::Hwnd;
using win32::ToWindow;
using win32::W;

bool SetWindowTitle(Window window, const WChar* text) {
  return window != nullptr && ::SetWindowTextW(Hwnd(window), text != nullptr ? W(text) : L"") != 0;
}

// EnableWindow answers with the former state, which is no failure.
bool EnableControl(Window control, bool enabled) {
  if (control == nullptr || !::IsWindow(Hwnd(control))) return false;
  ::EnableWindow(Hwnd(control), enabled ? TRUE : FALSE);
  return true;
}

bool SetBoxChecked(Window checkBox, bool checked) {
  if (checkBox == nullptr || !::IsWindow(Hwnd(checkBox))) return false;
  ::SendMessageW(Hwnd(checkBox), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  return true;
}

bool BoxChecked(Window checkBox) {
  return checkBox != nullptr && ::SendMessageW(Hwnd(checkBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Win32 reads a limit of 0 as "no limit of ours", the opposite of what it says.
bool LimitEditText(Window edit, size_t maxUnits) {
  if (edit == nullptr || maxUnits == 0 || !::IsWindow(Hwnd(edit))) return false;
  ::SendMessageW(Hwnd(edit), EM_LIMITTEXT, maxUnits > 0x7FFFFFFE ? 0x7FFFFFFE : maxUnits, 0);
  return true;
}

bool GetWindowArea(Window window, Rect* rect) {
  RECT r;
  if (window == nullptr || rect == nullptr || !::GetWindowRect(Hwnd(window), &r)) return false;
  *rect = {r.left, r.top, r.right, r.bottom};
  return true;
}

Window NewChoiceList(Window dialog, int controlId, ChoiceListStyle style, int x, int y, int width, int height) {
  switch (style) {
    case ChoiceListStyle::SortedDropDown:
      return ToWindow(win32::NewControl(dialog, L"ComboBox", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP,
                                        controlId, x, y, width, height));
    case ChoiceListStyle::PlainList:
      return ToWindow(win32::NewControl(dialog, L"ListBox", WS_BORDER | WS_TABSTOP, controlId, x, y, width, height));
  }
  return nullptr;
}

int AddChoice(Window list, const WChar* text) {
  const win32::ListMessages* m = win32::MessagesOf(list);
  if (m == nullptr || text == nullptr) return -1;
  const LRESULT position = ::SendMessageW(Hwnd(list), m->add, 0, reinterpret_cast<LPARAM>(W(text)));
  return position >= 0 ? static_cast<int>(position) : -1;
}

bool SetChoiceData(Window list, int position, uintptr_t data) {
  const win32::ListMessages* m = win32::MessagesOf(list);
  if (m == nullptr || position < 0) return false;
  return ::SendMessageW(Hwnd(list), m->setData, static_cast<WPARAM>(position), static_cast<LPARAM>(data)) != CB_ERR;
}

// Both kinds answer a position that holds no entry with -1 (CB_ERR, LB_ERR).
intptr_t ChoiceData(Window list, int position) {
  const win32::ListMessages* m = win32::MessagesOf(list);
  if (m == nullptr || position < 0) return -1;
  return ::SendMessageW(Hwnd(list), m->getData, static_cast<WPARAM>(position), 0);
}

// A position that is no entry (-1 among them) clears the selection; only a real entry is success.
// Some list implementations leave the selection alone for a position past the entries, so every
// position that is no entry is sent as -1.
bool SelectChoice(Window list, int position) {
  const win32::ListMessages* m = win32::MessagesOf(list);
  if (m == nullptr) return false;
  const LRESULT count = ::SendMessageW(Hwnd(list), m->count, 0, 0);
  const bool entry = position >= 0 && position < count;
  const LRESULT result = ::SendMessageW(Hwnd(list), m->select, entry ? static_cast<WPARAM>(position) : WPARAM(-1), 0);
  return entry && result != CB_ERR;
}

int SelectedChoice(Window list) {
  const win32::ListMessages* m = win32::MessagesOf(list);
  if (m == nullptr) return -1;
  const LRESULT position = ::SendMessageW(Hwnd(list), m->selected, 0, 0);
  return position >= 0 ? static_cast<int>(position) : -1;
}

bool SetChoiceDropWidth(Window list, int width) {
  if (list == nullptr || !win32::IsComboBox(Hwnd(list))) return false;
  return ::SendMessageW(Hwnd(list), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0) != CB_ERR;
}

Window NewSpinner(Window dialog, int controlId, Window buddy) {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_UPDOWN_CLASS};
  ::InitCommonControlsEx(&controls);
  HWND spinner = win32::NewControl(dialog, UPDOWN_CLASSW,
                                   UDS_HORZ | UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_WRAP | win32::kSpinnerExpandable,
                                   controlId, 0, 0, 0, 0);
  if (spinner != nullptr && buddy != nullptr)
    ::SendMessageW(spinner, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Hwnd(buddy)), 0);
  return ToWindow(spinner);
}

bool SetSpinnerBuddy(Window spinner, Window buddy) {
  if (spinner == nullptr || buddy == nullptr || !::IsWindow(Hwnd(spinner))) return false;
  ::SendMessageW(Hwnd(spinner), UDM_SETBUDDY, reinterpret_cast<WPARAM>(Hwnd(buddy)), 0);
  return true;
}

}  // namespace plat
