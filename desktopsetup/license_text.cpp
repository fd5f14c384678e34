#include "desktopsetup/license_text.h"

#include "desktopsetup/lng_file.h"

namespace {

constexpr char kCr = '\r';
constexpr std::string_view kParagraphBreak = "\r\n\r\n";

}  // namespace

LicenseText ReflowLicense(std::string_view text) {
  LicenseText license;
  std::string remainder;
  const size_t firstCr = text.find(kCr);
  // A CR at the very start leaves no line to be the title.
  if (firstCr != std::string_view::npos && firstCr > 0) {
    license.title = Trim(text.substr(0, firstCr));
    remainder = Trim(text.substr(firstCr + 1));
    text = remainder;
  }

  // The edit box wraps the joined lines itself; only the empty lines survive, as paragraph breaks.
  while (!text.empty()) {
    const size_t cr = text.find(kCr);
    if (cr == std::string_view::npos) {
      license.body += ' ';
      license.body += Trim(text);
      break;
    }
    const std::string line = Trim(text.substr(0, cr));
    if (line.empty()) {
      license.body += kParagraphBreak;
    } else {
      license.body += ' ';
      license.body += line;
    }
    text.remove_prefix(cr + 1);
  }
  return license;
}
