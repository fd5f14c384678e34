// The installer's code page as a test sees it: a Windows code page through iconv, with the system's
// default character for what the code page lacks and its lower-casing (of single-byte characters).
#pragma once

#include <string>
#include <string_view>

#include "desktopsetup/code_page.h"

namespace desktopsetup_test {

// 1252, 1251, or a double-byte page: 932, 936, 949, 950.
CodePage IconvCodePage(int number);

// Whole texts for fixtures and messages; invalid input becomes U+FFFD.
std::u16string Utf16(std::string_view utf8);
std::string Utf8(std::u16string_view utf16);

// A narrow string of the code page, readable in a failure message: through the code page to UTF-8.
std::string Shown(const CodePage& codePage, std::string_view ansi);

}  // namespace desktopsetup_test
