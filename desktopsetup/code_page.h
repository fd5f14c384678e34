// The installer keeps every text as a narrow string in the ANSI code page of the thread's locale.
// Its rules go through these conversions: the Windows layer makes them with the system's calls, the
// tests with a code page of their choosing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct CodePage {
  // UTF-16 to the code page; a character the code page lacks becomes its default character ('?').
  std::function<std::string(std::u16string_view)> toAnsi;
  // The code page to UTF-16.
  std::function<std::u16string(std::string_view)> toWide;
  // The locale's lower-casing of a narrow string.
  std::function<std::string(std::string_view)> lower;
};
