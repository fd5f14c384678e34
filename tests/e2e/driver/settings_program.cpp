/*
 * Drives a running TarvinSettings.exe through its own window messages. Start or Open launch the
 * process and keep its handle and pid; Adopt instead finds a settings dialog that some other
 * program's run opened and takes the pid and process behind it. Both paths end in WaitDialog,
 * which first expects the refused-layout box and then waits for the visible settings dialog of
 * that pid, storing it in dialog_. Every control helper goes through dialog_, so none of them
 * works before WaitDialog has succeeded.
 */
#include "tests/e2e/driver/settings_program.h"

#include "settings/control_ids.h"

namespace e2e {

namespace {

constexpr wchar_t kDialogClass[] = L"#32770";
// The engine watch looks every 61 ticks of 50 ms; a caption follows within that and a margin.
constexpr DWORD kEngineWatchPatience = 3050 + 2000;
// The splash stays two seconds before the dialog opens.
constexpr DWORD kDialogPatience = 2000 + kPatience;

}  // namespace

SettingsProgram::SettingsProgram(Desk& desk) : desk_(desk) {
  desk_.LeaveAlone(kSettingsTitle);
  desk_.LeaveAlone(kReaderTitle);
}

SettingsProgram::~SettingsProgram() {
  // A program that was never started or adopted has no handle, so there is nothing to check or
  // close.
  if (process_ == nullptr) return;
  if (Running()) {
    Fail("TarvinSettings.exe was still running at the end of the case; terminated");
    TerminateProcess(process_, 99);
  }
  CloseHandle(process_);
}

bool SettingsProgram::Start(const std::wstring& folder) {
  PROCESS_INFORMATION started{};
  if (!StartProgram(folder + L"TarvinSettings.exe", &started)) {
    Fail("TarvinSettings.exe did not start (error %lu)", GetLastError());
    return false;
  }
  // Only the process handle is needed, for Running and WaitEnd, so the thread handle is closed at
  // once.
  CloseHandle(started.hThread);
  process_ = started.hProcess;
  pid_ = started.dwProcessId;
  return true;
}

// Short-circuits: when the start fails, no dialog is waited for.
bool SettingsProgram::Open(const std::wstring& folder) { return Start(folder) && WaitDialog(); }

bool SettingsProgram::Adopt() {
  HWND found = nullptr;
  // FindWindowW matches a dialog of any process; the pid read from the window found is what later
  // limits Find to this run.
  if (!desk_.WaitUntil([&] { return (found = FindWindowW(kDialogClass, kSettingsTitle)) != nullptr; },
                       kDialogPatience)) {
    Fail("no dialog \"Tarvin Settings\" opened");
    return false;
  }
  GetWindowThreadProcessId(found, &pid_);
  process_ = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid_);
  return WaitDialog();
}

bool SettingsProgram::WaitDialog() {
  // Every run shows the refused-layout box before the dialog, so that box must be seen first;
  // without it the dialog is not waited for.
  if (!desk_.ExpectBox(kBrokenTitle, kBrokenText)) return false;
  // dialog_ is assigned inside the predicate, so after the wait it holds the last lookup: the
  // dialog on success, nullptr on timeout.
  if (!desk_.WaitUntil([this] { return (dialog_ = Find(kSettingsTitle)) != nullptr; }, kDialogPatience)) {
    Fail("the dialog \"Tarvin Settings\" did not open");
    return false;
  }
  Pass("the dialog \"Tarvin Settings\" is open");
  return true;
}

HWND SettingsProgram::Find(const wchar_t* title) const {
  HWND window = nullptr;
  // Passing the previous match as the child-after window walks every top-level window of that
  // class and title, so a dialog of another run, or a hidden one, is skipped rather than ending
  // the search.
  while ((window = FindWindowExW(nullptr, window, kDialogClass, title)) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == pid_ && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

std::wstring SettingsProgram::Text(HWND control) {
  wchar_t text[256] = {};
  // WM_GETTEXT copies at most 255 characters plus the terminator, so a longer caption comes back
  // cut.
  SendMessageW(control, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
  return text;
}

std::vector<Entry> SettingsProgram::Entries(int listId) const {
  std::vector<Entry> entries;
  HWND list = Control(listId);
  const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    // An entry of 256 or more characters would overrun the buffer, so it is listed with empty text
    // but keeps its item data.
    if (SendMessageW(list, CB_GETLBTEXTLEN, i, 0) < 256) {
      SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    }
    entries.push_back({text, SendMessageW(list, CB_GETITEMDATA, i, 0)});
  }
  return entries;
}

LRESULT SettingsProgram::Selected(int listId) const {
  HWND list = Control(listId);
  const LRESULT position = SendMessageW(list, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives a negative value when nothing is selected, and that maps to -1.
  return position < 0 ? -1 : SendMessageW(list, CB_GETITEMDATA, position, 0);
}

bool SettingsProgram::Choose(int listId, LRESULT data) {
  HWND list = Control(listId);
  const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // The first entry with matching data wins when several share it.
    if (SendMessageW(list, CB_GETITEMDATA, i, 0) != data) continue;
    SendMessageW(list, CB_SETCURSEL, i, 0);
    // CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand to make the dialog
    // react as it would to a pick by the user.
    SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(listId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    return true;
  }
  Fail("list %d has no entry with item data %ld", listId, static_cast<long>(data));
  return false;
}

void SettingsProgram::Type(int editId, const std::wstring& text) {
  SendMessageW(Control(editId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// An indeterminate check box counts as unchecked.
bool SettingsProgram::Checked(int id) const { return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SettingsProgram::ExpectLoadCaption(const std::wstring& caption, const char* when) {
  // The wait's result is ignored: the caption is read again, so on a timeout the check's message
  // shows the caption actually seen.
  desk_.WaitUntil([&] { return Text(kLoadUnloadId) == caption; }, kEngineWatchPatience);
  const std::wstring seen = Text(kLoadUnloadId);
  Check(seen == caption, std::string(when) + " the load button reads " + Utf8(seen));
}

bool SettingsProgram::Running() const {
  // A zero-time wait that times out means the process handle is not yet signalled, so the process
  // still runs.
  return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

bool SettingsProgram::WaitEnd() {
  if (!desk_.WaitUntil([this] { return !Running(); })) {
    Fail("TarvinSettings.exe did not end after its dialog closed");
    return false;
  }
  DWORD code = 99;
  GetExitCodeProcess(process_, &code);
  Check(code == 0, "TarvinSettings.exe ended with exit code " + std::to_string(code));
  return code == 0;
}

}  // namespace e2e
