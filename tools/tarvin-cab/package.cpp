#include "tools/tarvin-cab/package.h"

#include "tools/tarvin-cab/file_flags.h"

namespace cecab {

namespace {

// The descriptor stores code-page bytes and _setup.xml stores UTF-8; only printable ASCII reads the
// same in both.
void CheckText(const std::string& text, const std::string& what) {
  if (text.empty()) throw std::invalid_argument(what + " is empty");
  for (char c : text) {
    if (c < 0x20 || c > 0x7E) throw std::invalid_argument(what + " \"" + text + "\" is not printable ASCII");
  }
}

}  // namespace

std::string CeFolderMacro(uint16_t folder) { return "%CE" + std::to_string(folder) + "%"; }

void CheckPackage(const Package& p) {
  CheckText(p.appName, "the app name");
  CheckText(p.provider, "the provider");
  CheckText(p.installDir, "the install folder");
  // The installer shows and keys its records by this name and allows it no more.
  if (p.provider.size() + 1 + p.appName.size() > kMaxFullAppName) {
    throw std::invalid_argument("provider and app name together exceed " + std::to_string(kMaxFullAppName) +
                                " characters");
  }
  if (p.files.size() > 998) throw std::invalid_argument("more than 998 files");
  for (const PackageFile& f : p.files) {
    CheckText(f.name, "a file name");
    CheckText(f.member, "the member of \"" + f.name + "\"");
    if (UnnamedFileFlags(f.flags) != 0) {
      throw std::invalid_argument("file \"" + f.name + "\" has flags _setup.xml has no name for");
    }
  }
  for (const PackageShortcut& s : p.shortcuts) {
    CheckText(s.name, "a shortcut name");
    if (s.ceFolder == 0) throw std::invalid_argument("shortcut \"" + s.name + "\" has no %CEn% folder");
  }
}

}  // namespace cecab
