// TarvinSetup.exe: asks for a language, shows the license, unpacks the device cabinet and its
// companion files beside ActiveSync, and hands the cabinet to ActiveSync's application manager.
#include <string>

#include "desktopsetup/setup_dialogs.h"
#include "desktopsetup/setup_paths.h"
#include "desktopsetup/setup_state.h"
// After <windows.h>, which it needs.
#include <objbase.h>

namespace {

// Without ActiveSync's folder every path below would be relative to wherever the installer was
// started: nothing is written then.
constexpr char kNoActiveSync[] =
    "ActiveSync was not found on this computer: HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows CE "
    "Services has no InstalledDir.";

void Install(HINSTANCE instance) {
  if (::DialogBoxParamA(instance, "LANGUAGEDLG", nullptr, LanguageDlgProc, 0) != 1) {
    SetupFail(GetLng("AbortedByUser"));
  }
  if (::DialogBoxParamA(instance, "ABOUTDLG", nullptr, AboutDlgProc, 0) != 1) SetupFail(GetLng("AbortedByUser"));

  std::string found;
  ReadRegStr(kActiveSyncKey, kActiveSyncValue, found);
  SyncDir = WithFinalBackslash(found);
  if (SyncDir.empty()) SetupFail(kNoActiveSync);
  // An existing folder is the usual answer here and no error.
  ::CreateDirectoryA(TargetFolder(SyncDir).c_str(), nullptr);

  ExtractRes("Tarvin.ini");
  ExtractRes(GetLng("License"));
  ExtractRes("ReadMe.txt");
  ExtractRes(GetLng("ReadMe"));
  ExtractRes("Tarvin.CAB");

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
