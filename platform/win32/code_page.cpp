// The code-page conversions of the device programs and the desktop installer.
#include "platform/win32/code_page.h"

namespace win32 {

namespace {

// Code pages converted by an algorithm rather than a table (UTF-8, GB 18030, the ISO-2022 and ISCII
// families) take no best-fit flag: Windows refuses the call. They have no best fit to avoid anyway.
bool TakesNoBestFitFlag(UINT codePage) {
  switch (codePage) {
    case 42:
    case 50220:
    case 50221:
    case 50222:
    case 50225:
    case 50227:
    case 50229:
    case 52936:
    case 54936:
    case 65000:
    case 65001: return true;
    default: return codePage >= 57002 && codePage <= 57011;
  }
}

}  // namespace

int WideToCodePageBytes(UINT codePage, const wchar_t* source, int units, char* buffer, int capacity) {
  const DWORD flags = TakesNoBestFitFlag(codePage) ? 0 : WC_NO_BEST_FIT_CHARS;
  const int done = ::WideCharToMultiByte(codePage, flags, source, units, buffer, capacity, nullptr, nullptr);
  // A code page missing from the list above (or a locale's, named by CP_ACP and the like) is still
  // caught by the refusal it answers with.
  if (done == 0 && flags != 0 && ::GetLastError() == ERROR_INVALID_FLAGS) {
    return ::WideCharToMultiByte(codePage, 0, source, units, buffer, capacity, nullptr, nullptr);
  }
  return done;
}

int CodePageToWideUnits(UINT codePage, const char* source, int bytes, wchar_t* buffer, int capacity) {
  return ::MultiByteToWideChar(codePage, 0, source, bytes, buffer, capacity);
}

}  // namespace win32
