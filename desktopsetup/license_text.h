// The license as the main dialog shows it: the first line is its title; the body's source lines
// are joined with blanks, and each empty source line becomes a paragraph break (CR LF CR LF).
#pragma once

#include <string>
#include <string_view>

struct LicenseText {
  std::string title;
  std::string body;
};

// `text` is the trimmed license text.
LicenseText ReflowLicense(std::string_view text);
