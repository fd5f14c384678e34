/*
 * Runs the installer's two dialogs, both of which centre themselves on the desktop when they open.
 * The language dialog fills its list from the language file and loads one block into the shared
 * table when it closes. The main dialog takes every text it shows from that table through GetLng,
 * so it has to run after the language dialog.
 */
#include "desktopsetup/setup_dialogs.h"

#include <string>

#include "desktopsetup/license_text.h"
#include "desktopsetup/lng_file.h"
#include "desktopsetup/setup_paths.h"
#include "desktopsetup/setup_state.h"

namespace {

constexpr int kLanguageList = 103;
constexpr int kHeading = 100;
constexpr int kLicenseBody = 101;
constexpr int kLicenseTitle = 104;

// Truncating toward zero, as a dialog wider than the screen must still land where the rule says.
void CentreOnDesktop(HWND dialog) {
  RECT desktop{}, own{};
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  ::GetWindowRect(dialog, &own);
  // A 700-wide dialog on a 640-wide desktop gives x = -60 / 2 = -30.
  const int x = (desktop.right - (own.right - own.left)) / 2;
  const int y = (desktop.bottom - (own.bottom - own.top)) / 2;
  ::SetWindowPos(dialog, HWND_TOP, x, y, 0, 0, SWP_NOSIZE);
}

}  // namespace

// The names have passed through the ANSI code page already, so a name the code page cannot show
// keeps its question marks.
INT_PTR CALLBACK LanguageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      CentreOnDesktop(dialog);
      const CodePage& codePage = AnsiCodePage();
      // Entry i of LngLanguages is block i, so the list's selection index is the block index
      // LoadLng wants. Each narrow name is widened again for the Unicode add.
      for (const std::string& name : LngLanguages(codePage, ReadResWide())) {
        const std::u16string wide = codePage.toWide(name);
        ::SendMessageW(::GetDlgItem(dialog, kLanguageList), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
      }
      ::SendMessageA(::GetDlgItem(dialog, kLanguageList), CB_SETCURSEL, 0, 0);
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          // Loads the chosen block before the dialog ends, so the caller can read its texts
          // through GetLng.
          LoadLng(static_cast<int>(::SendMessageA(::GetDlgItem(dialog, kLanguageList), CB_GETCURSEL, 0, 0)));
          ::EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL:
          // Even a cancel loads the first language, so the caller's abort message still has words
          // to show.
          LoadLng(0);
          ::EndDialog(dialog, 2);
          return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      CentreOnDesktop(dialog);
      ::SetDlgItemTextA(dialog, kHeading, SetupHeading(GetLng("Site"), GetLng("BuyURLs")).c_str());
      // The license's file name comes from the chosen language. A missing resource reads as "" and
      // leaves the title and body empty.
      const LicenseText license = ReflowLicense(Trim(ReadResText(GetLng("License"))));
      ::SetDlgItemTextA(dialog, kLicenseTitle, license.title.c_str());
      ::SetDlgItemTextA(dialog, kLicenseBody, license.body.c_str());
      ::SetDlgItemTextA(dialog, IDOK, GetLng("InstallBtn").c_str());
      ::SetDlgItemTextA(dialog, IDCANCEL, GetLng("CancelBtn").c_str());
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        // Ending with 1 is the only way the caller goes on to install.
        case IDOK: ::EndDialog(dialog, 1); return TRUE;
        case IDCANCEL:
          // MB_DEFBUTTON2 makes No the default, so pressing Enter does not abort. On No the dialog
          // stays open.
          if (::MessageBoxA(dialog, GetLng("AbortQuery").c_str(), GetLng("OrnitapSetup").c_str(),
                            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
            ::EndDialog(dialog, 2);
          }
          return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}
