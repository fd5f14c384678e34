#include "desktopsetup/sync_folder.h"

#include <algorithm>

#include "desktopsetup/setup_paths.h"

namespace {

// The ANSI file calls take paths of MAX_PATH (260) characters with the terminator; a folder made
// with CreateDirectoryA must leave room for an 8.3 name (248 with the terminator).
constexpr size_t kLongestPath = 259;
constexpr size_t kLongestFolder = 247;

// How the texts the user reads are looked up, with the English that stands in for a language
// without them.
struct Text {
  const char* key;
  const char* english;
};
constexpr Text kNoActiveSync{
    "NoActiveSync",
    "ActiveSync was not found on this computer: HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows CE Services has no "
    "InstalledDir."};
constexpr Text kBadSyncDir{
    "BadSyncDir",
    "ActiveSync's folder cannot be used: HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows CE Services, value "
    "InstalledDir."};
constexpr Text kNotOneString{"SyncDirNotOneString", "It is not one text string: it holds several strings, or no text."};
constexpr Text kNotFullPath{
    "SyncDirNotFullPath",
    "\"%1\" is not a full path that starts with a drive (C:\\) or a network share (\\\\server\\share)."};
constexpr Text kBadCharacter{"SyncDirBadCharacter",
                             "\"%1\" holds a character that no folder name can hold (a character that this "
                             "computer's code page lacks reads as ?)."};
constexpr Text kTooLong{"SyncDirTooLong",
                        "It is %2 characters long with its final backslash; the installer's files fit only below a "
                        "folder of at most %3 characters."};
constexpr Text kNoFolder{"SyncDirNoFolder", "There is no folder \"%1\"."};

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Where the path's own names begin: after "X:\" or after "\\server\share"; 0 when it has neither,
// as "relsync", "\Sync" (the current drive's) and "C:Sync" (the drive's current folder) have not.
size_t RootLength(std::u16string_view path) {
  if (path.size() >= 3 && IsLetter(path[0]) && path[1] == u':' && IsSeparator(path[2])) return 3;
  if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return 0;
  const size_t serverEnd = std::find_if(path.begin() + 2, path.end(), IsSeparator) - path.begin();
  if (serverEnd == 2 || serverEnd == path.size()) return 0;
  const std::u16string_view server = path.substr(2, serverEnd - 2);
  if (server == u"." || server == u"?") return 0;  // device paths, not shares
  const size_t shareEnd = std::find_if(path.begin() + serverEnd + 1, path.end(), IsSeparator) - path.begin();
  return shareEnd == serverEnd + 1 ? 0 : shareEnd;
}

bool IsForbidden(char16_t c) {
  return c < 0x20 || c == u'<' || c == u'>' || c == u'"' || c == u'|' || c == u'?' || c == u'*' || c == u':';
}

std::string Lookup(const Text& text, const std::function<std::string(std::string_view)>& lng) {
  std::string found = lng(text.key);
  return found.empty() ? text.english : found;
}

// One pass, so that a "%2" inside the value stays as it is.
std::string Fill(std::string_view text, const SyncDirCheck& check) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) {
      const char which = text[i + 1];
      if (which == '1' || which == '2' || which == '3') {
        out += which == '1' ? check.value : std::to_string(which == '2' ? check.length : check.limit);
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

size_t SyncDirLimit(const CodePage& codePage, const std::vector<std::string>& fileNames) {
  const size_t target = codePage.toWide(TargetFolder("")).size();
  size_t longestName = 0;
  for (const std::string& name : fileNames) longestName = std::max(longestName, codePage.toWide(name).size());
  const size_t forFiles = kLongestPath > target + longestName ? kLongestPath - target - longestName : 0;
  return std::min(forFiles, kLongestFolder - target);
}

SyncDirCheck ResolveSyncDir(const RegistryValue& value, const CodePage& codePage, size_t limit,
                            const std::function<std::string(const std::string&)>& expand,
                            const std::function<bool(const std::string&)>& isFolder) {
  SyncDirCheck check;
  check.limit = limit;
  if (!value.found) return check;
  check.fault = SyncDirFault::kNotOneString;
  if (value.type != kRegSz && value.type != kRegExpandSz) return check;
  // A string's terminator, or several; a NUL before the last character parts two strings.
  std::string text = value.data;
  while (!text.empty() && text.back() == '\0') text.pop_back();
  if (text.find('\0') != std::string::npos) return check;
  if (value.type == kRegExpandSz) text = expand(text);
  check.value = text;

  const std::u16string wide = codePage.toWide(text);
  check.fault = SyncDirFault::kNotFullPath;
  const size_t root = RootLength(wide);
  if (root == 0) return check;
  // Bytes that are no characters of the code page would not come back as they were.
  check.fault = SyncDirFault::kBadCharacter;
  if (codePage.toAnsi(wide) != text) return check;
  if (std::any_of(wide.begin() + (wide[1] == u':' ? 2 : 0), wide.end(), IsForbidden)) return check;

  check.folder = WithFinalBackslash(codePage, text);
  check.length = codePage.toWide(check.folder).size();
  check.fault = SyncDirFault::kTooLong;
  if (check.length > limit) {
    check.folder.clear();
    return check;
  }
  check.fault = isFolder(check.folder) ? SyncDirFault::kNone : SyncDirFault::kNoFolder;
  if (check.fault != SyncDirFault::kNone) check.folder.clear();
  return check;
}

std::string SyncDirMessage(const SyncDirCheck& check, const std::function<std::string(std::string_view)>& lng) {
  const Text* reason = nullptr;
  switch (check.fault) {
    case SyncDirFault::kNone: return {};
    case SyncDirFault::kMissing: return Lookup(kNoActiveSync, lng);
    case SyncDirFault::kNotOneString: reason = &kNotOneString; break;
    case SyncDirFault::kNotFullPath: reason = &kNotFullPath; break;
    case SyncDirFault::kBadCharacter: reason = &kBadCharacter; break;
    case SyncDirFault::kTooLong: reason = &kTooLong; break;
    case SyncDirFault::kNoFolder: reason = &kNoFolder; break;
  }
  return Lookup(kBadSyncDir, lng) + "\r\n" + Fill(Lookup(*reason, lng), check);
}
