// ActiveSync's folder from its registry value: only one string that is the full path of an
// existing folder is used, its final backslash is added by character, and the user is told what is
// wrong with any other value.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "desktopsetup/setup_paths.h"
#include "desktopsetup/sync_folder.h"
#include "tests/unit/desktopsetup/iconv_code_page.h"

namespace {

using desktopsetup_test::IconvCodePage;
using desktopsetup_test::Shown;
using desktopsetup_test::Utf16;

constexpr unsigned long kRegBinary = 3;
constexpr unsigned long kRegDword = 4;
constexpr unsigned long kRegMultiSz = 7;

// A path written in UTF-8, in the code page's bytes.
std::string Ansi(const CodePage& codePage, const std::string& utf8) { return codePage.toAnsi(Utf16(utf8)); }

RegistryValue Value(unsigned long type, std::string data) { return RegistryValue{true, type, std::move(data)}; }

std::string Expand(const std::string& text) {
  std::string out = text;
  const std::string name = "%SYNC%";
  for (size_t at; (at = out.find(name)) != std::string::npos;) out.replace(at, name.size(), "C:\\Sync");
  return out;
}

struct ResolveCase {
  const char* what;
  RegistryValue value;
  SyncDirFault fault;
  const char* folder;  // when there is no fault
};

class ResolveSyncDirTest : public testing::Test {
 protected:
  SyncDirCheck Resolve(const RegistryValue& value, size_t limit = 237) {
    asked_.clear();
    return ResolveSyncDir(value, codePage_, limit, Expand, [this](const std::string& path) {
      asked_.push_back(path);
      return folders_.count(path) > 0;
    });
  }

  CodePage codePage_ = IconvCodePage(1252);
  // The folders that exist, as the system is asked about them: with their final backslash.
  std::set<std::string> folders_ = {"C:\\Sync\\", "C:\\Sync5\\", "\\\\server\\share\\", "c:/Sync\\", "C:\\"};
  std::vector<std::string> asked_;
};

TEST_F(ResolveSyncDirTest, UsesOnlyOneStringThatIsAFullPathOfAFolder) {
  using F = SyncDirFault;
  const std::string multi("C:\\Sync5\\notes.txt\0C:\\Sync5\0\0", 30);
  const ResolveCase cases[] = {
      {"terminated", Value(kRegSz, std::string("C:\\Sync\0", 8)), F::kNone, "C:\\Sync\\"},
      {"unterminated", Value(kRegSz, "C:\\Sync"), F::kNone, "C:\\Sync\\"},
      {"two terminators, final backslash", Value(kRegSz, std::string("C:\\Sync\\\0\0", 10)), F::kNone, "C:\\Sync\\"},
      {"expanded", Value(kRegExpandSz, std::string("%SYNC%\0", 7)), F::kNone, "C:\\Sync\\"},
      {"share", Value(kRegSz, "\\\\server\\share"), F::kNone, "\\\\server\\share\\"},
      {"slashes", Value(kRegSz, "c:/Sync"), F::kNone, "c:/Sync\\"},
      {"drive root", Value(kRegSz, "C:\\"), F::kNone, "C:\\"},
      {"missing", RegistryValue{}, F::kMissing, ""},
      {"two strings", Value(kRegMultiSz, multi), F::kNotOneString, ""},
      {"one string as multi-string", Value(kRegMultiSz, std::string("C:\\Sync\0\0", 9)), F::kNotOneString, ""},
      {"two strings as one", Value(kRegSz, multi), F::kNotOneString, ""},
      {"binary", Value(kRegBinary, "C:\\Sync"), F::kNotOneString, ""},
      {"number", Value(kRegDword, std::string("\x01\0\0\0", 4)), F::kNotOneString, ""},
      {"literal reference", Value(kRegSz, "%SYNC%"), F::kNotFullPath, ""},
      {"relative", Value(kRegSz, "relsync"), F::kNotFullPath, ""},
      {"empty", Value(kRegSz, std::string("\0", 1)), F::kNotFullPath, ""},
      {"current drive's root", Value(kRegSz, "\\Sync"), F::kNotFullPath, ""},
      {"drive's current folder", Value(kRegSz, "C:Sync"), F::kNotFullPath, ""},
      {"drive alone", Value(kRegSz, "C:"), F::kNotFullPath, ""},
      {"server without share", Value(kRegSz, "\\\\server\\"), F::kNotFullPath, ""},
      {"device path", Value(kRegSz, "\\\\.\\C:\\Sync"), F::kNotFullPath, ""},
      {"question mark", Value(kRegSz, "C:\\Sync?"), F::kBadCharacter, ""},
      {"pipe", Value(kRegSz, "C:\\Sy|nc"), F::kBadCharacter, ""},
      {"stream", Value(kRegSz, "C:\\Sync:hidden"), F::kBadCharacter, ""},
      {"control character", Value(kRegSz, "C:\\Sync\t"), F::kBadCharacter, ""},
      {"no such folder", Value(kRegSz, "C:\\Nowhere"), F::kNoFolder, ""},
      {"a file", Value(kRegSz, "C:\\Sync5\\notes.txt"), F::kNoFolder, ""},
  };
  for (const ResolveCase& c : cases) {
    const SyncDirCheck check = Resolve(c.value);
    EXPECT_EQ(check.fault, c.fault) << c.what;
    EXPECT_EQ(check.folder, c.folder) << c.what;
  }
}

// Only a value that passed every other check is looked for on the disk, with its backslash.
TEST_F(ResolveSyncDirTest, AsksForTheFolderOnlyAfterTheOtherChecks) {
  Resolve(Value(kRegSz, "relsync"));
  EXPECT_TRUE(asked_.empty());
  Resolve(Value(kRegMultiSz, std::string("C:\\Sync\0\0", 9)));
  EXPECT_TRUE(asked_.empty());
  Resolve(Value(kRegSz, "C:\\Sync"));
  EXPECT_EQ(asked_, std::vector<std::string>{"C:\\Sync\\"});
}

// The limit counts the folder's characters with its final backslash.
TEST_F(ResolveSyncDirTest, LengthWithTheFinalBackslashAgainstTheLimit) {
  const std::string fits = "C:\\" + std::string(233, 'a');  // 236, 237 with the backslash
  folders_.insert(fits + "\\");
  EXPECT_EQ(Resolve(Value(kRegSz, fits)).fault, SyncDirFault::kNone);
  EXPECT_EQ(Resolve(Value(kRegSz, fits + "\\")).fault, SyncDirFault::kNone);
  const SyncDirCheck over = Resolve(Value(kRegSz, fits + "a"));
  EXPECT_EQ(over.fault, SyncDirFault::kTooLong);
  EXPECT_EQ(over.length, 238u);
  EXPECT_EQ(over.limit, 237u);
  EXPECT_EQ(over.folder, "");
  // Longer than any buffer of the former reader: told as too long, not as missing.
  const SyncDirCheck huge = Resolve(Value(kRegSz, "C:\\" + std::string(5000, 'b')));
  EXPECT_EQ(huge.fault, SyncDirFault::kTooLong);
  EXPECT_EQ(huge.length, 5004u);
}

// In code page 932 the folder's bytes hold 0x5C and 0x7C ('|') as second bytes of characters: they
// are neither backslashes nor forbidden, and the length counts characters, not bytes.
TEST_F(ResolveSyncDirTest, DoubleByteFolders) {
  codePage_ = IconvCodePage(932);
  const std::string so = Ansi(codePage_, "C:\\Sync\\ソ");  // ... 83 5C
  const std::string dash = Ansi(codePage_, "C:\\－");      // ... 81 7C
  std::string many;
  for (int i = 0; i < 233; ++i) many += "ソ";
  const std::string long_ = Ansi(codePage_, "C:\\" + many);  // 237 characters with the backslash
  folders_ = {so + "\\", dash + "\\", long_ + "\\"};
  const std::pair<std::string, std::string> fine[] = {{so, so + "\\"}, {dash, dash + "\\"}, {long_, long_ + "\\"}};
  for (const auto& [value, folder] : fine) {
    const SyncDirCheck check = Resolve(Value(kRegSz, value));
    EXPECT_EQ(check.fault, SyncDirFault::kNone) << Shown(codePage_, value);
    EXPECT_EQ(check.folder, folder) << Shown(codePage_, value);
  }
  EXPECT_EQ(Resolve(Value(kRegSz, long_)).length, 237u);
  // A first byte without its second is no character of the page.
  EXPECT_EQ(Resolve(Value(kRegSz, "C:\\Sync\\\x83")).fault, SyncDirFault::kBadCharacter);
}

TEST(SyncDirLimit, LeavesRoomForTheTargetFolderAndTheLongestName) {
  const CodePage cp1251 = IconvCodePage(1251);
  // 259 - "Tarvin\" - "License.Rus.txt"
  EXPECT_EQ(SyncDirLimit(cp1251, InstalledFiles("License.Rus.txt", "ReadMe.Rus.txt")), 237u);
  // With short names the folder's own limit (247 with "Tarvin\") decides.
  EXPECT_EQ(SyncDirLimit(cp1251, InstalledFiles("License.txt", "ReadMe.txt")), 240u);
  // Names count in characters.
  const CodePage cp932 = IconvCodePage(932);
  EXPECT_EQ(SyncDirLimit(cp932, {Ansi(cp932, "ソソソソソソソソソソソソソソソソソソソソ.txt")}), 259u - 7u - 24u);
}

// The English texts stand in for a language without them; each fault says what is wrong, with the
// value, its length and the limit in their places.
TEST(SyncDirMessage, SaysWhatIsWrongWithTheValue) {
  const auto none = [](std::string_view) { return std::string(); };
  const std::string intro =
      "ActiveSync's folder cannot be used: HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows CE Services, value "
      "InstalledDir.\r\n";
  struct Case {
    SyncDirCheck check;
    std::string expected;
  };
  const Case cases[] = {
      {{SyncDirFault::kNone, "C:\\Sync", "C:\\Sync\\", 8, 237}, ""},
      {{SyncDirFault::kMissing, "", "", 0, 237},
       "ActiveSync was not found on this computer: HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows CE Services "
       "has no InstalledDir."},
      {{SyncDirFault::kNotOneString, "", "", 0, 237},
       intro + "It is not one text string: it holds several strings, or no text."},
      {{SyncDirFault::kNotFullPath, "relsync", "", 0, 237},
       intro + "\"relsync\" is not a full path that starts with a drive (C:\\) or a network share "
               "(\\\\server\\share)."},
      {{SyncDirFault::kBadCharacter, "C:\\?", "", 0, 237},
       intro + "\"C:\\?\" holds a character that no folder name can hold (a character that this computer's code "
               "page lacks reads as ?)."},
      {{SyncDirFault::kTooLong, "C:\\aaa", "", 250, 237},
       intro + "It is 250 characters long with its final backslash; the installer's files fit only below a folder "
               "of at most 237 characters."},
      {{SyncDirFault::kNoFolder, "C:\\%2%3", "", 9, 237}, intro + "There is no folder \"C:\\%2%3\"."},
  };
  for (const Case& c : cases) EXPECT_EQ(SyncDirMessage(c.check, none), c.expected);
}

TEST(SyncDirMessage, TakesTheLanguagesTextsWhereItHasThem) {
  const std::map<std::string, std::string> language = {
      {"BadSyncDir", "Intro."},
      {"SyncDirTooLong", "%2 > %3 (%1)"},
  };
  const auto lng = [&](std::string_view key) {
    const auto found = language.find(std::string(key));
    return found == language.end() ? std::string() : found->second;
  };
  EXPECT_EQ(SyncDirMessage({SyncDirFault::kTooLong, "C:\\x", "", 250, 237}, lng), "Intro.\r\n250 > 237 (C:\\x)");
  EXPECT_EQ(SyncDirMessage({SyncDirFault::kNoFolder, "C:\\x", "", 5, 237}, lng),
            "Intro.\r\nThere is no folder \"C:\\x\".");
}

}  // namespace
