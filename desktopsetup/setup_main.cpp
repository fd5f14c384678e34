// TarvinSetup.exe: asks for a language, shows the license, unpacks the device cabinet and its
// companion files beside ActiveSync, and hands the cabinet to ActiveSync's application manager.
#include <string>
#include <string_view>
#include <vector>

#include "desktopsetup/setup_dialogs.h"
#include "desktopsetup/setup_paths.h"
#include "desktopsetup/setup_state.h"
#include "desktopsetup/sync_folder.h"
// After <windows.h>, which it needs.
#include <objbase.h>

namespace {

// ActiveSync's folder, or the failure that says what is wrong with its registry value. Decided
// before anything is written: a value that is no folder of its own would put the files, or delete
// a user's file, wherever it happens to point.
std::string FindSyncDir(const std::vector<std::string>& files) {
  const CodePage& codePage = AnsiCodePage();
  const SyncDirCheck check = ResolveSyncDir(ReadRegValue(kActiveSyncKey, kActiveSyncValue), codePage,
                                            SyncDirLimit(codePage, files), ExpandEnvironment, IsFolder);
  if (check.fault != SyncDirFault::kNone) {
    SetupFail(SyncDirMessage(check, [](std::string_view key) { return GetLng(std::string(key)); }));
  }
  return check.folder;
}

void Install(HINSTANCE instance) {
  if (::DialogBoxParamA(instance, "LANGUAGEDLG", nullptr, LanguageDlgProc, 0) != 1) {
    SetupFail(GetLng("AbortedByUser"));
  }
  if (::DialogBoxParamA(instance, "ABOUTDLG", nullptr, AboutDlgProc, 0) != 1) SetupFail(GetLng("AbortedByUser"));

  const std::vector<std::string> files = InstalledFiles(GetLng("License"), GetLng("ReadMe"));
  SyncDir = FindSyncDir(files);
  // An existing folder is the usual answer here and no error.
  ::CreateDirectoryA(TargetFolder(SyncDir).c_str(), nullptr);
  for (const std::string& file : files) ExtractRes(file);

  ::WinExec(AppManagerCommandLine(SyncDir).c_str(), SW_SHOW);
  ::WinExec(NotepadCommandLine(SyncDir, GetLng("ReadMe")).c_str(), SW_SHOW);
  ::MessageBoxA(nullptr, GetLng("PleaseFollow").c_str(), GetLng("Success").c_str(), MB_ICONINFORMATION);
}

}  // namespace

// The failure box says what failed after the language's own words, so that the user learns why.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  ::CoInitialize(nullptr);
  LngTable.clear();
  try {
    Install(instance);
  } catch (const SetupFailure&) {
    const std::string text = GetLng("Failure") + (FailReason.empty() ? "" : "\r\n\r\n" + FailReason);
    ::MessageBoxA(nullptr, text.c_str(), "", MB_ICONINFORMATION);
  }
  LngTable.clear();
  return 0;
}
