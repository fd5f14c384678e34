// The desktop installer's end-to-end cases: the x86_64 twin of TarvinSetup.exe from the device
// folder, with ActiveSync's folder recorded in the registry of the fresh prefix and holding a
// stand-in CEAppMgr.exe, and a stand-in notepad.exe beside the installer, where the installer's
// start finds it first. The driver chooses a language and works the dialogs through their controls,
// then compares the written files with the installer's own resources byte for byte and reads the
// command lines the stand-ins recorded.
#include "tests/e2e/driver/installer_cases.h"

#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/driver/desk.h"

namespace e2e {

namespace {

constexpr wchar_t kLanguageTitle[] = L"Setup Language";
constexpr wchar_t kMainTitle[] = L"Tarvin Setup";
constexpr wchar_t kDialogClass[] = L"#32770";
constexpr wchar_t kSyncDir[] = L"C:\\Sync\\";
constexpr wchar_t kTargetDir[] = L"C:\\Sync\\Tarvin\\";
constexpr wchar_t kActiveSyncKey[] = L"SOFTWARE\\Microsoft\\Windows CE Services";
constexpr int kLanguageList = 103;
constexpr int kLicenseTitle = 104;
constexpr int kHeading = 100;

// What the installer says in each of its two languages.
struct Words {
  const wchar_t* install;
  const wchar_t* cancel;
  const wchar_t* success;
  const wchar_t* pleaseFollow;
  const wchar_t* failure;
  const wchar_t* aborted;
  const wchar_t* extractError;
  const wchar_t* abortTitle;
  const wchar_t* abortQuery;
  const wchar_t* license;
  const wchar_t* readme;
};
const Words kEnglish{L"Install",
                     L"Cancel",
                     L"Finishing Setup",
                     L"Please follow ActiveSync software setup procedure.",
                     L"Setup Finished",
                     L"Setup aborted by User",
                     L"Error extracting file",
                     L"Tarvin Typist Setup",
                     L"Are you sure to abort installation?",
                     L"License.txt",
                     L"ReadMe.txt"};
const Words kRussian{L"Установить",
                     L"Закрыть",
                     L"Завершение установки",
                     L"Для завершения установки следуйте появляющимся инструкциям",
                     L"Установка прервана",
                     L"Установка прервана пользователем",
                     L"Ошибка при извлечении файла",
                     L"Установка Tarvin Typist",
                     L"Прервать установку?",
                     L"License.Rus.txt",
                     L"ReadMe.Rus.txt"};

std::wstring Text(HWND window) {
  wchar_t text[1024] = {};
  SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
  return text;
}

// The files of a folder, by name.
std::set<std::wstring> FilesIn(const std::wstring& folder) {
  std::set<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.insert(data.cFileName);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

std::string Names(const std::set<std::wstring>& names) {
  std::string out;
  for (const std::wstring& n : names) out += (out.empty() ? "" : ", ") + Utf8(n);
  return out;
}

// One run of the installer with the desk watching its boxes.
class Installer {
 public:
  explicit Installer(Desk& desk) : desk_(desk) {
    desk_.LeaveAlone(kLanguageTitle);
    desk_.LeaveAlone(kMainTitle);
  }
  ~Installer() {
    if (process_.hProcess == nullptr) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      Fail("TarvinSetup.exe was still running at the end of the case; terminated");
      TerminateProcess(process_.hProcess, 99);
    }
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }

  // ActiveSync's folder as the registry gives it (nothing: no value at all), with the stand-in
  // application manager in it; the stand-in Notepad beside the installer.
  static bool Prepare(const wchar_t* installedDir) {
    const std::wstring self = ProgramFolder() + L"e2e-driver.exe";
    CreateDirectoryW(kSyncDir, nullptr);
    if (!CopyFileW(self.c_str(), (std::wstring(kSyncDir) + L"CEAppMgr.exe").c_str(), FALSE) ||
        !CopyFileW(self.c_str(), (ProgramFolder() + L"notepad.exe").c_str(), FALSE)) {
      Fail("could not place the stand-ins (error %lu)", GetLastError());
      return false;
    }
    if (installedDir == nullptr) return true;
    HKEY key = nullptr;
    const std::wstring value = installedDir;
    const bool set = RegCreateKeyExW(HKEY_LOCAL_MACHINE, kActiveSyncKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                     nullptr) == ERROR_SUCCESS &&
                     RegSetValueExW(key, L"InstalledDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    if (key != nullptr) RegCloseKey(key);
    if (!set) Fail("could not record ActiveSync's folder in the registry");
    return set;
  }

  bool Start() {
    if (StartProgram(L"TarvinSetup.exe", &process_)) return true;
    Fail("TarvinSetup.exe did not start (error %lu)", GetLastError());
    return false;
  }

  HWND WaitDialog(const wchar_t* title) {
    HWND found = nullptr;
    desk_.WaitUntil([&] {
      found = nullptr;
      while ((found = FindWindowExW(nullptr, found, kDialogClass, title)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(found, &owner);
        if (owner == process_.dwProcessId && IsWindowVisible(found)) return true;
      }
      return false;
    });
    if (found == nullptr) Fail("the dialog \"%s\" did not open", Utf8(title).c_str());
    return found;
  }

  // The languages the dialog lists, as it shows them.
  static std::vector<std::wstring> Languages(HWND dialog) {
    std::vector<std::wstring> names;
    HWND list = GetDlgItem(dialog, kLanguageList);
    const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      wchar_t text[256] = {};
      if (SendMessageW(list, CB_GETLBTEXTLEN, i, 0) < 256) {
        SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      }
      names.push_back(text);
    }
    return names;
  }

  // Picks a language and presses OK; the main dialog follows.
  HWND ChooseLanguage(int index) {
    HWND dialog = WaitDialog(kLanguageTitle);
    if (dialog == nullptr) return nullptr;
    SendMessageW(GetDlgItem(dialog, kLanguageList), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    return WaitDialog(kMainTitle);
  }

  bool WaitEnd() {
    const bool ended = desk_.WaitUntil([&] { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; });
    DWORD code = 99;
    GetExitCodeProcess(process_.hProcess, &code);
    Check(ended && code == 0, "TarvinSetup.exe ended with exit code " + std::to_string(code));
    return ended;
  }

 private:
  Desk& desk_;
  PROCESS_INFORMATION process_{};
};

// The bytes of one of the installer's resources, read from its program file.
std::string ResourceBytes(const wchar_t* name) {
  const std::wstring path = ProgramFolder() + L"TarvinSetup.exe";
  HMODULE image = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  std::string bytes;
  if (image == nullptr) return bytes;
  if (HRSRC found = FindResourceW(image, name, MAKEINTRESOURCEW(10))) {
    const DWORD size = SizeofResource(image, found);
    if (const void* data = LockResource(LoadResource(image, found))) bytes.assign(static_cast<const char*>(data), size);
  }
  FreeLibrary(image);
  return bytes;
}

// A stand-in's recorded command line, once it is there.
std::string Recorded(Desk& desk, const std::wstring& file) {
  desk.WaitUntil([&] { return FileThere(file); });
  return ReadFileBytes(file);
}

void CheckNothingWritten(Desk& desk) {
  desk.Pump(kSettle);
  Check(!FileThere(kTargetDir), "nothing was written: there is no C:\\Sync\\Tarvin");
  Check(!FileThere(std::wstring(kSyncDir) + L"CEAppMgr.exe.command.txt"), "the application manager was not started");
}

// The whole installation in one language: the dialogs' texts, the files byte for byte, both command
// lines and the closing box.
void Install(Desk& desk, const wchar_t* installedDir, int language, const std::vector<std::wstring>& languages,
             const Words& words, const std::set<std::wstring>& files) {
  if (!Installer::Prepare(installedDir)) return;
  // An older installation's file is replaced, and its folder is no error.
  CreateDirectoryW(kTargetDir, nullptr);
  if (FILE* old = _wfopen((std::wstring(kTargetDir) + L"Tarvin.ini").c_str(), L"wb")) {
    std::fputs("an older installation's file\r\n", old);
    std::fclose(old);
  }
  Installer installer(desk);
  if (!installer.Start()) return;
  HWND languageDialog = installer.WaitDialog(kLanguageTitle);
  if (languageDialog == nullptr) return;
  const std::vector<std::wstring> listed = Installer::Languages(languageDialog);
  std::string shown;
  for (const std::wstring& l : listed) shown += " \"" + Utf8(l) + "\"";
  Check(listed == languages, "the language dialog lists" + shown);

  HWND main = installer.ChooseLanguage(language);
  if (main == nullptr) return;
  const std::wstring install = Text(GetDlgItem(main, IDOK));
  const std::wstring cancel = Text(GetDlgItem(main, IDCANCEL));
  Check(install == words.install && cancel == words.cancel,
        "the main dialog's buttons read " + Shown(install) + " and " + Shown(cancel));
  const std::wstring title = Text(GetDlgItem(main, kLicenseTitle));
  const std::wstring heading = Text(GetDlgItem(main, kHeading));
  Check(!title.empty() && heading.rfind(L"Tarvin Typist \r", 0) == 0,
        "the license's title reads " + Shown(title) + ", the heading starts with the product's name");
  desk.Pump(500);
  SaveScreen(L"installer-main");

  PostMessageW(GetDlgItem(main, IDOK), BM_CLICK, 0, 0);
  desk.ExpectBox(words.success, words.pleaseFollow);
  installer.WaitEnd();

  const std::set<std::wstring> written = FilesIn(kTargetDir);
  Check(written == files, "the target folder holds " + Names(written));
  struct Carried {
    const wchar_t* file;
    const wchar_t* resource;
  };
  for (const Carried& c : {Carried{L"Tarvin.ini", L"TARVIN_INI"}, Carried{L"License.txt", L"LICENSE_TXT"},
                           Carried{L"License.Rus.txt", L"LICENSE_RUS_TXT"}, Carried{L"ReadMe.txt", L"README_TXT"},
                           Carried{L"ReadMe.Rus.txt", L"README_RUS_TXT"}, Carried{L"Tarvin.CAB", L"TARVIN_CAB"}}) {
    if (files.count(c.file) == 0) continue;
    const std::string bytes = ReadFileBytes(kTargetDir + std::wstring(c.file));
    const std::string resource = ResourceBytes(c.resource);
    Check(!resource.empty() && bytes == resource, Utf8(c.file) + " is the installer's " + Utf8(c.resource) +
                                                      " byte for byte (" + std::to_string(bytes.size()) + " bytes)");
  }
  const std::string appManager = Recorded(desk, std::wstring(kSyncDir) + L"CEAppMgr.exe.command.txt");
  Check(appManager == "\"C:\\Sync\\CEAppMgr.exe\" \"C:\\Sync\\Tarvin\\Tarvin.ini\"",
        "the application manager was started as: " + appManager);
  const std::string notepad = Recorded(desk, ProgramFolder() + L"notepad.exe.command.txt");
  Check(notepad == "notepad.exe \"C:\\Sync\\Tarvin\\" + Utf8(words.readme) + "\"",
        "Notepad was started as: " + notepad);
}

void CaseEnglish(Desk& desk, Engine&) {
  Install(desk, L"C:\\Sync", 0, {L"English", L"??????? (Russian)"}, kEnglish,
          {L"Tarvin.ini", L"License.txt", L"ReadMe.txt", L"Tarvin.CAB"});
}

// Run with a Russian locale: Wine's ANSI code page is 1251, so the Cyrillic texts really show.
void CaseRussian(Desk& desk, Engine&) {
  Install(desk, L"C:\\Sync\\", 1, {L"English", L"Русский (Russian)"}, kRussian,
          {L"Tarvin.ini", L"License.Rus.txt", L"ReadMe.txt", L"ReadMe.Rus.txt", L"Tarvin.CAB"});
}

// Esc in the language dialog: the first language's texts, nothing written.
void CaseEscape(Desk& desk, Engine&) {
  if (!Installer::Prepare(L"C:\\Sync")) return;
  Installer installer(desk);
  if (!installer.Start()) return;
  HWND dialog = installer.WaitDialog(kLanguageTitle);
  if (dialog == nullptr) return;
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  desk.ExpectBox(L"", std::wstring(kEnglish.failure) + L"\r\n\r\n" + kEnglish.aborted);
  installer.WaitEnd();
  CheckNothingWritten(desk);
}

// Cancel in the main dialog asks first, with No preselected: No keeps the dialog, Yes ends the
// installation with nothing written.
void CaseCancel(Desk& desk, Engine&) {
  if (!Installer::Prepare(L"C:\\Sync")) return;
  desk.AnswerWith(kEnglish.abortTitle, IDNO);
  desk.AnswerWith(kEnglish.abortTitle, IDYES);
  Installer installer(desk);
  if (!installer.Start()) return;
  HWND main = installer.ChooseLanguage(0);
  if (main == nullptr) return;
  PostMessageW(GetDlgItem(main, IDCANCEL), BM_CLICK, 0, 0);
  desk.WaitUntil([&] { return !desk.Boxes().empty(); });
  const int defaultButton = desk.Boxes().empty() ? 0 : desk.Boxes().front().defaultButton;
  Check(defaultButton == IDNO, "the confirmation's default button is No (" + std::to_string(defaultButton) + ")");
  desk.ExpectBox(kEnglish.abortTitle, kEnglish.abortQuery);
  desk.Pump(kSettle);
  Check(IsWindow(main) && IsWindowVisible(main), "after No the main dialog is still there");
  PostMessageW(GetDlgItem(main, IDCANCEL), BM_CLICK, 0, 0);
  desk.ExpectBox(kEnglish.abortTitle, kEnglish.abortQuery);
  desk.ExpectBox(L"", std::wstring(kEnglish.failure) + L"\r\n\r\n" + kEnglish.aborted);
  installer.WaitEnd();
  CheckNothingWritten(desk);
}

// A target file that cannot be replaced fails the installation naming it; the file before it stays
// written, nothing after it is, and nothing is started. The file is read-only and held open by
// another program: Wine run as root replaces a file that is only read-only, as root may.
void CaseLockedFile(Desk& desk, Engine&) {
  if (!Installer::Prepare(L"C:\\Sync")) return;
  CreateDirectoryW(kTargetDir, nullptr);
  const std::wstring license = std::wstring(kTargetDir) + L"License.txt";
  if (FILE* old = _wfopen(license.c_str(), L"wb")) {
    std::fputs("kept\r\n", old);
    std::fclose(old);
  }
  SetFileAttributesW(license.c_str(), FILE_ATTRIBUTE_READONLY);
  HANDLE held = CreateFileW(license.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  Installer installer(desk);
  if (!installer.Start()) return;
  HWND main = installer.ChooseLanguage(0);
  if (main == nullptr) return;
  PostMessageW(GetDlgItem(main, IDOK), BM_CLICK, 0, 0);
  desk.ExpectBox(L"", std::wstring(kEnglish.failure) + L"\r\n\r\n" + kEnglish.extractError + L" " + license);
  installer.WaitEnd();
  const std::set<std::wstring> written = FilesIn(kTargetDir);
  Check(written == std::set<std::wstring>{L"Tarvin.ini", L"License.txt"},
        "the target folder holds " + Names(written) + ": the file before the failure, and the locked one");
  Check(ReadFileBytes(kTargetDir + std::wstring(L"Tarvin.ini")) == ResourceBytes(L"TARVIN_INI"),
        "Tarvin.ini was written before the failure");
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  Check(ReadFileBytes(license) == "kept\r\n", "the locked License.txt is as it was");
  Check(!FileThere(std::wstring(kSyncDir) + L"CEAppMgr.exe.command.txt"), "the application manager was not started");
  SetFileAttributesW(license.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Without ActiveSync's folder in the registry nothing is written anywhere, and the box says why.
void CaseNoActiveSync(Desk& desk, Engine&) {
  if (!Installer::Prepare(nullptr)) return;
  Installer installer(desk);
  if (!installer.Start()) return;
  HWND main = installer.ChooseLanguage(0);
  if (main == nullptr) return;
  PostMessageW(GetDlgItem(main, IDOK), BM_CLICK, 0, 0);
  desk.WaitUntil([&] { return !desk.Boxes().empty(); });
  const std::wstring text = desk.Boxes().empty() ? L"" : desk.Boxes().front().text;
  Check(text.rfind(std::wstring(kEnglish.failure) + L"\r\n\r\nActiveSync was not found", 0) == 0,
        "the failure box says ActiveSync was not found: " + Shown(text));
  if (!desk.Boxes().empty()) desk.Boxes().erase(desk.Boxes().begin());
  installer.WaitEnd();
  CheckNothingWritten(desk);
  Check(!FileThere(ProgramFolder() + L"Tarvin"), "nor beside the installer");
}

}  // namespace

const Case kInstallerCases[] = {
    {"installer_english", CaseEnglish},        {"installer_russian", CaseRussian},
    {"installer_escape", CaseEscape},          {"installer_cancel", CaseCancel},
    {"installer_locked_file", CaseLockedFile}, {"installer_no_activesync", CaseNoActiveSync},
};
const size_t kInstallerCaseCount = std::size(kInstallerCases);

bool RunAsStandIn(int* exitCode) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring self = path;
  const std::wstring name = self.substr(self.find_last_of(L'\\') + 1);
  if (_wcsicmp(name.c_str(), L"CEAppMgr.exe") != 0 && _wcsicmp(name.c_str(), L"notepad.exe") != 0) return false;
  const std::wstring partial = self + L".command.partial";
  const std::wstring record = self + L".command.txt";
  *exitCode = 1;
  if (FILE* file = _wfopen(partial.c_str(), L"wb")) {
    const std::string commandLine = Utf8(GetCommandLineW());
    std::fwrite(commandLine.data(), 1, commandLine.size(), file);
    std::fclose(file);
    // Renamed when complete, so that the case never reads half of it.
    if (MoveFileExW(partial.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING)) *exitCode = 0;
  }
  return true;
}

}  // namespace e2e
