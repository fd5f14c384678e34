// The real TarvinSettings.exe as the driver meets it: started by the driver or by someone else (the
// setup hook), its dialogs found by title, their controls worked through their own messages.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/driver/desk.h"

namespace e2e {

inline constexpr wchar_t kSettingsTitle[] = L"Tarvin Settings";
inline constexpr wchar_t kReaderTitle[] = L"Hot Key Reader";

// What every run meets first: Broken.TVL of the device folder is refused by the layout reader
// before the splash, and is missing from the lists.
inline constexpr wchar_t kBrokenTitle[] = L"Error reading layout";
inline constexpr wchar_t kBrokenText[] = L"Broken.TVL(4): Invalid scan code in Key parameter";

// An entry of a choice list: its text and its item data.
struct Entry {
  std::wstring text;
  LRESULT data;
};

class SettingsProgram {
 public:
  // The dialogs are the case's to drive: the desk's box watch leaves them alone.
  explicit SettingsProgram(Desk& desk);
  ~SettingsProgram();
  SettingsProgram(const SettingsProgram&) = delete;
  SettingsProgram& operator=(const SettingsProgram&) = delete;

  // Starts the program from the device folder or from `folder` below it (with its trailing
  // backslash), which then holds a copy of the program and of the refused layout.
  bool Start(const std::wstring& folder = L"");
  // Starts the program and waits for its dialog, after the refused layout's box.
  bool Open(const std::wstring& folder = L"");
  // Waits for a run that another program started, as far as its dialog.
  bool Adopt();

  HWND Dialog() const { return dialog_; }
  HWND Control(int id) const { return GetDlgItem(dialog_, id); }
  // A visible dialog of this run with that title (the settings dialog, the reader); nullptr if none.
  HWND Find(const wchar_t* title) const;

  static std::wstring Text(HWND control);
  std::wstring Text(int id) const { return Text(Control(id)); }
  std::vector<Entry> Entries(int listId) const;
  // The item data of the selected entry, -1 for no selection.
  LRESULT Selected(int listId) const;
  // The user picks the entry with this item data, and the dialog hears of it.
  bool Choose(int listId, LRESULT data);
  // The user types a text over the edit box's.
  void Type(int editId, const std::wstring& text);
  // A click, posted: a click that opens a modal dialog returns only when that closes.
  void Click(int id) const { PostMessageW(Control(id), BM_CLICK, 0, 0); }
  static void Click(HWND dialog, int id) { PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
  bool Checked(int id) const;
  // Waits for the load button's caption, which the engine watch sets about every three seconds,
  // and checks it.
  void ExpectLoadCaption(const std::wstring& caption, const char* when);
  bool Running() const;
  // Waits for the program to end and checks its exit code, always 0.
  bool WaitEnd();

 private:
  bool WaitDialog();

  Desk& desk_;
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
  HWND dialog_ = nullptr;
};

}  // namespace e2e
