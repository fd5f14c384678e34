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

// InstalledDir as a case records it: the registry's type and the UTF-16 data, terminators included.
struct InstalledDir {
  DWORD type;
  std::wstring data;
};
InstalledDir Sz(const std::wstring& text) { return {REG_SZ, text + L'\0'}; }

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

  // ActiveSync's folder `syncDir` with the stand-in application manager in it (unless the case
  // has no room for it), the stand-in Notepad beside the installer, and InstalledDir as the registry
  // holds it (nothing: no value at all).
  static bool Prepare(const InstalledDir* installedDir, const std::wstring& syncDir = kSyncDir,
                      bool appManager = true) {
    const std::wstring self = ProgramFolder() + L"e2e-driver.exe";
    // Each folder of the path, from the drive's first.
    for (size_t end = syncDir.find(L'\\', 3); end != std::wstring::npos; end = syncDir.find(L'\\', end + 1))
      CreateDirectoryW(syncDir.substr(0, end + 1).c_str(), nullptr);
    if ((appManager && !CopyFileW(self.c_str(), (syncDir + L"CEAppMgr.exe").c_str(), FALSE)) ||
        !CopyFileW(self.c_str(), (ProgramFolder() + L"notepad.exe").c_str(), FALSE)) {
      Fail("could not place the stand-ins (error %lu)", GetLastError());
      return false;
    }
    if (installedDir == nullptr) return true;
    HKEY key = nullptr;
    const std::wstring& data = installedDir->data;
    const bool set =
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, kActiveSyncKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
            ERROR_SUCCESS &&
        RegSetValueExW(key, L"InstalledDir", 0, installedDir->type, reinterpret_cast<const BYTE*>(data.data()),
                       static_cast<DWORD>(data.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
    if (key != nullptr) RegCloseKey(key);
    if (!set) Fail("could not record ActiveSync's folder in the registry");
    return set;
  }
  static bool Prepare(const std::wstring& installedDir) {
    const InstalledDir value = Sz(installedDir);
    return Prepare(&value);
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

void CheckNothingWritten(Desk& desk, const std::wstring& syncDir = kSyncDir) {
  desk.Pump(kSettle);
  Check(!FileThere(syncDir + L"Tarvin"), "nothing was written: there is no " + Utf8(syncDir) + "Tarvin");
  Check(!FileThere(syncDir + L"CEAppMgr.exe.command.txt"), "the application manager was not started");
  Check(!FileThere(ProgramFolder() + L"notepad.exe.command.txt"), "Notepad was not started");
}

// The whole installation in one language: the dialogs' texts, the files byte for byte, both command
// lines and the closing box.
void Install(Desk& desk, const InstalledDir& installedDir, const std::wstring& syncDir, int language,
             const std::vector<std::wstring>& languages, const Words& words, const std::set<std::wstring>& files) {
  if (!Installer::Prepare(&installedDir, syncDir)) return;
  const std::wstring target = syncDir + L"Tarvin\\";
  // An older installation's file is replaced, and its folder is no error.
  CreateDirectoryW(target.c_str(), nullptr);
  if (FILE* old = _wfopen((target + L"Tarvin.ini").c_str(), L"wb")) {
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

  const std::set<std::wstring> written = FilesIn(target);
  Check(written == files, "the target folder holds " + Names(written));
  struct Carried {
    const wchar_t* file;
    const wchar_t* resource;
  };
  for (const Carried& c : {Carried{L"Tarvin.ini", L"TARVIN_INI"}, Carried{L"License.txt", L"LICENSE_TXT"},
                           Carried{L"License.Rus.txt", L"LICENSE_RUS_TXT"}, Carried{L"ReadMe.txt", L"README_TXT"},
                           Carried{L"ReadMe.Rus.txt", L"README_RUS_TXT"}, Carried{L"Tarvin.CAB", L"TARVIN_CAB"}}) {
    if (files.count(c.file) == 0) continue;
    const std::string bytes = ReadFileBytes(target + c.file);
    const std::string resource = ResourceBytes(c.resource);
    Check(!resource.empty() && bytes == resource, Utf8(c.file) + " is the installer's " + Utf8(c.resource) +
                                                      " byte for byte (" + std::to_string(bytes.size()) + " bytes)");
  }
  const std::string appManager = Recorded(desk, syncDir + L"CEAppMgr.exe.command.txt");
  Check(appManager == "\"" + Utf8(syncDir) + "CEAppMgr.exe\" \"" + Utf8(target) + "Tarvin.ini\"",
        "the application manager was started as: " + appManager);
  const std::string notepad = Recorded(desk, ProgramFolder() + L"notepad.exe.command.txt");
  Check(notepad == "notepad.exe \"" + Utf8(target) + Utf8(words.readme) + "\"", "Notepad was started as: " + notepad);
}

void CaseEnglish(Desk& desk, Engine&) {
  Install(desk, Sz(L"C:\\Sync"), kSyncDir, 0, {L"English", L"??????? (Russian)"}, kEnglish,
          {L"Tarvin.ini", L"License.txt", L"ReadMe.txt", L"Tarvin.CAB"});
}

// Run with a Russian locale: Wine's ANSI code page is 1251, so the Cyrillic texts really show.
// InstalledDir is written as a reference to the environment, which the installer expands.
void CaseRussian(Desk& desk, Engine&) {
  Install(desk, InstalledDir{REG_EXPAND_SZ, std::wstring(L"%SystemDrive%\\Sync\\") + L'\0'}, kSyncDir, 1,
          {L"English", L"Русский (Russian)"}, kRussian,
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

// What the failure box says of an InstalledDir that cannot be used, in English.
const std::wstring kFolderFault =
    std::wstring(kEnglish.failure) +
    L"\r\n\r\nActiveSync's folder cannot be used: HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\"
    L"Windows CE Services, value InstalledDir.\r\n";

// Language `language`, Install, and the failure box reads `expected`; the installer ends.
void FailsAtInstall(Desk& desk, int language, const std::wstring& expected) {
  Installer installer(desk);
  if (!installer.Start()) return;
  HWND main = installer.ChooseLanguage(language);
  if (main == nullptr) return;
  PostMessageW(GetDlgItem(main, IDOK), BM_CLICK, 0, 0);
  desk.ExpectBox(L"", expected);
  installer.WaitEnd();
}

// Code page 932: the last character of ActiveSync's folder, the katakana SO, ends in the byte 0x5C.
// It still gets its backslash: the files go into its own Tarvin folder, not into a sibling
// "C:\Sync\ソTarvin", and the application manager starts from the folder that holds it.
void CaseDoubleByte(Desk& desk, Engine&) {
  const UINT codePage = GetACP();
  Check(codePage == 932, "the ANSI code page is 932 (" + std::to_string(codePage) + ")");
  Install(desk, Sz(L"C:\\Sync\\ソ"), L"C:\\Sync\\ソ\\", 0, {L"English", L"Русский (Russian)"}, kEnglish,
          {L"Tarvin.ini", L"License.txt", L"ReadMe.txt", L"Tarvin.CAB"});
  Check(!FileThere(L"C:\\Sync\\ソTarvin"), "there is no sibling folder C:\\Sync\\ソTarvin");
}

// InstalledDir as two strings, the first a user's file: it is not used, and the file is as it was.
void CaseMultiString(Desk& desk, Engine&) {
  const std::wstring sync = L"C:\\Sync5\\";
  const std::wstring notes = sync + L"notes.txt";
  const InstalledDir value{REG_MULTI_SZ, notes + L'\0' + L"C:\\Sync5" + L'\0' + L'\0'};
  if (!Installer::Prepare(&value, sync)) return;
  if (FILE* file = _wfopen(notes.c_str(), L"wb")) {
    std::fputs("the user's notes\r\n", file);
    std::fclose(file);
  }
  FailsAtInstall(desk, 0, kFolderFault + L"It is not one text string: it holds several strings, or no text.");
  Check(ReadFileBytes(notes) == "the user's notes\r\n", "C:\\Sync5\\notes.txt is as it was");
  CheckNothingWritten(desk, sync);
}

// A relative InstalledDir would put the files below the installer's current folder (which has a
// folder of that name here): it fails before anything is written.
void CaseRelative(Desk& desk, Engine&) {
  if (!Installer::Prepare(L"relsync")) return;
  const std::wstring relative = ProgramFolder() + L"relsync\\";
  CreateDirectoryW(relative.c_str(), nullptr);
  FailsAtInstall(desk, 0,
                 kFolderFault +
                     L"\"relsync\" is not a full path that starts with a drive (C:\\) or a network share "
                     L"(\\\\server\\share).");
  Check(FilesIn(relative).empty() && !FileThere(relative + L"Tarvin"), "nothing was written below relsync");
  CheckNothingWritten(desk);
}

// An InstalledDir of 250 characters: the box says it is too long, in the chosen language.
void CaseLongValue(Desk& desk, Engine&) {
  if (!Installer::Prepare(L"C:\\" + std::wstring(247, L'a'))) return;
  FailsAtInstall(desk, 1,
                 std::wstring(kRussian.failure) +
                     L"\r\n\r\nПапку ActiveSync нельзя использовать: HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\"
                     L"Windows CE Services, значение InstalledDir.\r\nЧисло знаков в значении с последней обратной "
                     L"косой чертой: 251; файлы установки помещаются только в папку, где их не больше 237.");
  CheckNothingWritten(desk);
}

// The run mounts a small drive S: for this case.
constexpr wchar_t kSmallDrive[] = L"S:\\";
constexpr ULONGLONG kPage = 4096;

ULONGLONG Pages(ULONGLONG bytes) { return (bytes + kPage - 1) / kPage * kPage; }

ULONGLONG FreeBytes() {
  ULARGE_INTEGER free{};
  return GetDiskFreeSpaceExW(kSmallDrive, &free, nullptr, nullptr) ? free.QuadPart : 0;
}

// Fills the drive until `room` bytes are left.
bool LeaveRoom(ULONGLONG room) {
  const ULONGLONG free = FreeBytes();
  if (free < room + kPage) {
    Fail("the small drive has %llu bytes free, %llu are needed", free, room + kPage);
    return false;
  }
  HANDLE filler = CreateFileW((std::wstring(kSmallDrive) + L"filler").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (filler == INVALID_HANDLE_VALUE) {
    Fail("could not fill the small drive (error %lu)", GetLastError());
    return false;
  }
  const std::string chunk(64 * 1024, 'f');
  for (ULONGLONG left = free - room; left > 0;) {
    const DWORD part = static_cast<DWORD>(left < chunk.size() ? left : chunk.size());
    DWORD written = 0;
    if (!WriteFile(filler, chunk.data(), part, &written, nullptr) || written != part) break;
    left -= part;
  }
  CloseHandle(filler);
  const ULONGLONG left = FreeBytes();
  Note("the small drive has %llu bytes free for the installer", left);
  return left >= room && left < room + kPage;
}

// A full disk: the cabinet cannot be written whole, and no cut cabinet stays beside the files that
// were written whole before it.
void CaseFullDisk(Desk& desk, Engine&) {
  const std::wstring sync = std::wstring(kSmallDrive) + L"Sync\\";
  const std::wstring target = sync + L"Tarvin\\";
  const InstalledDir value = Sz(L"S:\\Sync");
  if (!Installer::Prepare(&value, sync, false)) return;
  const std::string cab = ResourceBytes(L"TARVIN_CAB");
  ULONGLONG before = 0;
  for (const wchar_t* resource : {L"TARVIN_INI", L"LICENSE_TXT", L"README_TXT"})
    before += Pages(ResourceBytes(resource).size());
  // Room for the files before the cabinet and half of it.
  if (cab.size() < 4 * kPage || !LeaveRoom(before + Pages(cab.size() / 2))) {
    Fail("the small drive could not be filled to leave room for half the %zu-byte cabinet", cab.size());
    return;
  }
  FailsAtInstall(desk, 0,
                 std::wstring(kEnglish.failure) + L"\r\n\r\n" + kEnglish.extractError + L" " + target + L"Tarvin.CAB");
  const std::set<std::wstring> written = FilesIn(target);
  Check(written == std::set<std::wstring>{L"Tarvin.ini", L"License.txt", L"ReadMe.txt"},
        "the target folder holds " + Names(written) + ": the files written whole, no cut cabinet");
  for (const auto& [file, resource] :
       {std::pair{L"Tarvin.ini", L"TARVIN_INI"}, std::pair{L"License.txt", L"LICENSE_TXT"},
        std::pair{L"ReadMe.txt", L"README_TXT"}}) {
    Check(ReadFileBytes(target + file) == ResourceBytes(resource), Utf8(file) + " is whole");
  }
  desk.Pump(kSettle);
  Check(!FileThere(ProgramFolder() + L"notepad.exe.command.txt"), "Notepad was not started");
}

}  // namespace

const Case kInstallerCases[] = {
    {"installer_english", CaseEnglish},        {"installer_russian", CaseRussian},
    {"installer_escape", CaseEscape},          {"installer_cancel", CaseCancel},
    {"installer_locked_file", CaseLockedFile}, {"installer_no_activesync", CaseNoActiveSync},
    {"installer_double_byte", CaseDoubleByte}, {"installer_multi_string", CaseMultiString},
    {"installer_relative", CaseRelative},      {"installer_long_value", CaseLongValue},
    {"installer_full_disk", CaseFullDisk},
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
