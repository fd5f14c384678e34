// The installer's two dialogs: the language choice and the main dialog with the license.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Lists the languages of the language file; OK loads the chosen one and ends with 1, Esc loads the
// first and ends with 2.
INT_PTR CALLBACK LanguageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Shows the heading and the license; Install ends with 1, a confirmed cancel with 2.
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
