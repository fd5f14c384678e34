// The files the installer carries, as the build wrote them: the language file read through the
// installer's rules, the texts in their code pages, the application file byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "desktopsetup/license_text.h"
#include "desktopsetup/lng_file.h"
#include "desktopsetup/sync_folder.h"
#include "tests/unit/desktopsetup/iconv_code_page.h"

namespace {

using desktopsetup_test::IconvCodePage;
using desktopsetup_test::Shown;
using desktopsetup_test::Utf16;
using desktopsetup_test::Utf8;

// The folder of the files the installer carries; kSources holds their UTF-8 sources, and the
// committed icons sit one level above it (see the icon test).
const std::filesystem::path kCarried = TARVIN_INSTALLER_TEXTS_DIR;
const std::filesystem::path kSources = TARVIN_INSTALLER_SOURCES_DIR;

// Reads in binary mode so that the byte-order mark and every CR LF arrive unchanged; a file that
// cannot be opened adds a non-fatal failure, and the test goes on with an empty string.
std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) ADD_FAILURE() << "cannot read " << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The language file's text: the characters after the byte-order mark.
std::u16string LanguageFileText() {
  const std::string bytes = Bytes(kCarried / "TarvinSetup.lng");
  // The file is taken as UTF-16 little-endian after a two-byte mark, and an odd last byte is
  // dropped by the division: 7 bytes FF FE 41 00 0D 00 0A give 2 characters, u"A\r".
  std::u16string text((bytes.size() - 2) / 2, u'\0');
  // Each character is its low byte OR its high byte shifted up by 8: bytes 3F 04 give U+043F.
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                    static_cast<unsigned char>(bytes[3 + 2 * i]) << 8);
  return text;
}

// Only the CR LF pair splits, so a lone CR or LF stays inside its line for the test to catch; a
// text ending in CR LF yields a last empty string: u"a\r\nb\r\n" gives {"a", "b", ""}.
std::vector<std::u16string> SplitCrLf(std::u16string_view text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find(u"\r\n", start)) != std::u16string_view::npos; start = end + 2)
    lines.emplace_back(text.substr(start, end - start));
  lines.emplace_back(text.substr(start));
  return lines;
}

// The file's seven headers in order; the leading '-' marks a disabled block, so only English and
// Russian are offered.
const char* const kHeaders[] = {
    "Language English", "-Language עברית (Hebrew)", "Language Русский (Russian)",  "-Language Français",
    "-Language Polski", "-Language German",         "-Language Español (Spanish)",
};
// Every block's keys in the order its lines must hold them, in lower case because the test lowers
// each key it reads before comparing.
const char* const kKeys[] = {"readme",
                             "license",
                             "ornitapsetup",
                             "abortquery",
                             "installbtn",
                             "cancelbtn",
                             "abortedbyuser",
                             "pleasefollow",
                             "success",
                             "failure",
                             "site",
                             "edition",
                             "supporteredition",
                             "store",
                             "buyurls",
                             "extracterror",
                             "noactivesync",
                             "badsyncdir",
                             "syncdirnotonestring",
                             "syncdirnotfullpath",
                             "syncdirbadcharacter",
                             "syncdirtoolong",
                             "syncdirnofolder"};
constexpr size_t kKeyCount = std::size(kKeys);
// A header plus one line per key: 23 keys give 24 lines per block.
constexpr size_t kBlockLines = kKeyCount + 1;

TEST(ShippedLanguageFile, IsUtf16WithByteOrderMark) {
  const std::string bytes = Bytes(kCarried / "TarvinSetup.lng");
  ASSERT_GE(bytes.size(), 2u);
  // FF FE is the little-endian mark that LanguageFileText skips, and an even size means it reads
  // whole characters.
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(bytes.size() % 2, 0u);
}

// Seven blocks of a header and the same entries, one empty line between blocks, every line ended
// by CR LF, every block with the same keys in the same order.
TEST(ShippedLanguageFile, SevenBlocksOfTheSameLines) {
  const std::u16string text = LanguageFileText();
  ASSERT_TRUE(text.ends_with(u"\r\n"));
  std::vector<std::u16string> lines = SplitCrLf(text);
  lines.pop_back();  // after the last CR LF
  for (const std::u16string& line : lines)
    EXPECT_EQ(line.find_first_of(u"\r\n"), std::u16string::npos) << "a CR or LF alone in: " << Utf8(line);
  // Seven blocks of 24 lines with an empty line between each pair: 7 * 24 + 6 = 174 lines.
  ASSERT_EQ(lines.size(), 7u * kBlockLines + 6u);
  for (size_t block = 0; block < 7; ++block) {
    const size_t first = block * (kBlockLines + 1);
    EXPECT_EQ(Utf8(lines[first]), kHeaders[block]);
    for (size_t k = 0; k < kKeyCount; ++k) {
      const std::string line = Utf8(lines[first + 1 + k]);
      // The key runs up to the first blank; a line without one yields the whole line as key, and
      // the next check reports it.
      std::string key = line.substr(0, line.find(' '));
      // tolower runs per byte in the C locale, so only ASCII letters change, which suffices for
      // these ASCII keys.
      for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_EQ(key, kKeys[k]) << "block " << block << ": " << line;
      EXPECT_NE(line.find(' '), std::string::npos) << "block " << block << ": " << line;
    }
    // The last block ends the file, so no empty line follows it.
    if (block < 6) {
      EXPECT_EQ(lines[first + kBlockLines], u"") << "after block " << block;
    }
  }
}

TEST(ShippedLanguageFile, OffersEnglishAndRussian) {
  const CodePage cp1251 = IconvCodePage(1251);
  const CodePage cp1252 = IconvCodePage(1252);
  std::vector<std::string> cyrillic, western;
  // Disabled blocks are not listed, and the names pass through the code page: in 1252 each
  // Cyrillic letter becomes '?', while 1251 keeps them.
  for (const std::string& name : LngLanguages(cp1251, LanguageFileText())) cyrillic.push_back(Shown(cp1251, name));
  for (const std::string& name : LngLanguages(cp1252, LanguageFileText())) western.push_back(Shown(cp1252, name));
  EXPECT_EQ(cyrillic, (std::vector<std::string>{"English", "Русский (Russian)"}));
  EXPECT_EQ(western, (std::vector<std::string>{"English", "??????? (Russian)"}));
}

struct ShippedValue {
  const char* key;
  const char* english;
  const char* russian;
};

// Keys are given in mixed case, since GetLng lowers and trims the key it is asked for; only some
// of the file's keys are checked here.
const ShippedValue kValues[] = {
    {"ReadMe", "ReadMe.txt", "ReadMe.Rus.txt"},
    {"License", "License.txt", "License.Rus.txt"},
    {"OrnitapSetup", "Tarvin Typist Setup", "Установка Tarvin Typist"},
    {"AbortQuery", "Are you sure to abort installation?", "Прервать установку?"},
    {"InstallBtn", "Install", "Установить"},
    {"CancelBtn", "Cancel", "Закрыть"},
    {"AbortedByUser", "Setup aborted by User", "Установка прервана пользователем"},
    {"PleaseFollow", "Please follow ActiveSync software setup procedure.",
     "Для завершения установки следуйте появляющимся инструкциям"},
    {"Success", "Finishing Setup", "Завершение установки"},
    {"Failure", "Setup Finished", "Установка прервана"},
    {"Site", "Web site: https://tarvin-typist.example", "Сайт поддержки https://tarvin-typist.example"},
    {"BuyURLs", "Purchase: https://tarvin-typist.example/buy", "Приобрести: https://tarvin-typist.example/buy"},
    {"ExtractError", "Error extracting file", "Ошибка при извлечении файла"},
    {"NoActiveSync",
     "ActiveSync was not found on this computer: HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows CE Services has no "
     "InstalledDir.",
     "ActiveSync не найден на этом компьютере: в HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows CE Services нет "
     "значения InstalledDir."},
    {"SyncDirNoFolder", "There is no folder \"%1\".", "Папки «%1» нет."},
};

// English is block 0 and the disabled Hebrew block follows it with the same keys: the English
// values still win.
TEST(ShippedLanguageFile, EnglishValues) {
  const CodePage cp1252 = IconvCodePage(1252);
  TLngTable table;
  LoadLng(table, cp1252, LanguageFileText(), 0);
  // 2 * 24 = 48 entries; the Russian header after the Hebrew block ends the load.
  EXPECT_EQ(table.size(), 2u * kBlockLines);  // English, then the disabled Hebrew block
  for (const ShippedValue& v : kValues) EXPECT_EQ(Shown(cp1252, GetLng(table, cp1252, v.key)), v.english) << v.key;
}

TEST(ShippedLanguageFile, RussianValues) {
  const CodePage cp1251 = IconvCodePage(1251);
  TLngTable table;
  LoadLng(table, cp1251, LanguageFileText(), 1);
  // 5 * 24 = 120 entries: the enabled Russian block and the four disabled blocks that follow it to
  // the end of the file.
  EXPECT_EQ(table.size(), 5u * kBlockLines);  // Russian, then the four disabled blocks after it
  for (const ShippedValue& v : kValues) EXPECT_EQ(Shown(cp1251, GetLng(table, cp1251, v.key)), v.russian) << v.key;
}

// What is wrong with ActiveSync's folder reads in the chosen language: each fault in Russian has a
// Russian text of its own, with the value, length and limit in their places.
TEST(ShippedLanguageFile, ActiveSyncFolderFaultsInRussian) {
  const CodePage cp1251 = IconvCodePage(1251);
  TLngTable table;
  LoadLng(table, cp1251, LanguageFileText(), 1);
  // SyncDirMessage takes its texts through this lookup by key, so each one comes from the Russian
  // table.
  const auto lng = [&](std::string_view key) { return GetLng(table, cp1251, key); };
  const std::string intro =
      "Папку ActiveSync нельзя использовать: HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows CE Services, значение "
      "InstalledDir.\r\n";
  // The fields are, in order, the fault, the value as read, the folder, its length and the limit;
  // here 251 characters against a limit of 237.
  EXPECT_EQ(Shown(cp1251, SyncDirMessage({SyncDirFault::kTooLong, "C:\\a", "", 251, 237}, lng)),
            intro +
                "Число знаков в значении с последней обратной косой чертой: 251; файлы установки помещаются только в "
                "папку, где их не больше 237.");
  EXPECT_EQ(
      Shown(cp1251, SyncDirMessage({SyncDirFault::kNotFullPath, "relsync", "", 0, 237}, lng)),
      intro + "«relsync» — не полный путь, начинающийся с диска (C:\\) или сетевого ресурса (\\\\server\\share).");
  // No part of any fault's message is the English stand-in.
  const auto none = [](std::string_view) { return std::string(); };
  for (SyncDirFault fault : {SyncDirFault::kMissing, SyncDirFault::kNotOneString, SyncDirFault::kNotFullPath,
                             SyncDirFault::kBadCharacter, SyncDirFault::kTooLong, SyncDirFault::kNoFolder}) {
    const SyncDirCheck check{fault, "C:\\x", "", 250, 237};
    const std::string russian = SyncDirMessage(check, lng);
    const std::string english = SyncDirMessage(check, none);
    // A message with an intro holds it before its first CR LF; the assertion requires both
    // languages to agree on whether there is one.
    const size_t russianBreak = russian.find("\r\n");
    const size_t englishBreak = english.find("\r\n");
    ASSERT_EQ(russianBreak == std::string::npos, englishBreak == std::string::npos) << Shown(cp1251, russian);
    // Without a break, substr up to npos compares the whole messages.
    EXPECT_NE(russian.substr(0, russianBreak), english.substr(0, englishBreak)) << Shown(cp1251, russian);
    if (russianBreak != std::string::npos) {
      // The part from the break on includes the CR LF itself, and the fault's own text follows it.
      EXPECT_NE(russian.substr(russianBreak), english.substr(englishBreak)) << Shown(cp1251, russian);
    }
  }
}

// The installer unpacks the files that "ReadMe" and "License" name: in every block, enabled or
// not, they must be files it carries.
TEST(ShippedLanguageFile, EveryBlockNamesCarriedFiles) {
  const CodePage cp1252 = IconvCodePage(1252);
  const std::u16string text = LanguageFileText();
  const size_t blocks = 7;
  // Starting at -1 makes any line before the first header fail the assertion below rather than
  // index a table.
  int block = -1;
  std::vector<TLngTable> tables(blocks);
  for (const std::string& line : ReadLngLines(cp1252, text)) {
    // Unlike LoadLng, each block, disabled or not, gets a table of its own, so a block's ReadMe
    // and License are checked without falling through to another block; the header test here is
    // case-sensitive and needs the blank.
    if (line.starts_with("Language ") || line.starts_with("-Language ")) ++block;
    ASSERT_GE(block, 0);
    const size_t blank = line.find(' ');
    // The key is lowered through the code page, as in LoadLng's tables, so that GetLng finds it.
    tables[block].push_back(TLngRec{LowerCase(cp1252, line.substr(0, blank)), Trim(line.substr(blank + 1))});
  }
  for (size_t b = 0; b < blocks; ++b) {
    for (const char* key : {"ReadMe", "License"}) {
      const std::string file = GetLng(tables[b], cp1252, key);
      EXPECT_FALSE(file.empty()) << "block " << b << " " << key;
      // The named file must lie directly in the carried folder, where the installer takes it from.
      EXPECT_TRUE(std::filesystem::is_regular_file(kCarried / file)) << "block " << b << " " << key << ": " << file;
    }
  }
}

// Each carried text is its UTF-8 source in the carried encoding, with CR LF line ends.
struct CarriedText {
  const char* name;
  int codePage;
};

void PrintTo(const CarriedText& c, std::ostream* os) { *os << c.name; }

class CarriedTextCase : public testing::TestWithParam<CarriedText> {};

TEST_P(CarriedTextCase, IsTheSourceInItsCodePageWithCrLf) {
  const CarriedText& c = GetParam();
  const std::string carried = Bytes(kCarried / c.name);
  std::string expected;
  // The expected text is the source with every CR dropped and every LF written as CR LF:
  // "a\r\nb\n" becomes "a\r\nb\r\n".
  for (char ch : Bytes(kSources / c.name)) {
    if (ch == '\r') continue;  // a checkout's CR LF is the build's LF
    if (ch == '\n') expected += '\r';
    expected += ch;
  }
  ASSERT_TRUE(carried.ends_with("\r\n"));
  // Shown turns the carried bytes from their page into UTF-8, so they compare with the UTF-8
  // source.
  EXPECT_EQ(Shown(IconvCodePage(c.codePage), carried), expected);
  // Each byte a character of the page: none of them decodes to the replacement character.
  EXPECT_EQ(Shown(IconvCodePage(c.codePage), carried).find("\xEF\xBF\xBD"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Shipped, CarriedTextCase,
                         testing::Values(CarriedText{"License.txt", 1252}, CarriedText{"ReadMe.txt", 1252},
                                         CarriedText{"License.Rus.txt", 1251}, CarriedText{"ReadMe.Rus.txt", 1251}),
                         [](const testing::TestParamInfo<CarriedText>& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // "License.Rus.txt" is named License_Rus_txt.
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == '.') ch = '_';
                           return name;
                         });

TEST(ShippedTexts, LicenseTitlesAreTheirFirstLines) {
  const CodePage cp1251 = IconvCodePage(1251);
  // Trim removes the control characters and blanks at both ends before ReflowLicense separates the
  // first line as the title; the body keeps its paragraphs' leading blank, as the expectations
  // show.
  const LicenseText english = ReflowLicense(Trim(Bytes(kCarried / "License.txt")));
  EXPECT_EQ(english.title, "TARVIN TYPIST LICENSE");
  EXPECT_TRUE(english.body.starts_with(" Tarvin Typist is free software")) << english.body.substr(0, 60);
  // A paragraph break is CR LF, one empty line, and a new paragraph starting with a blank.
  EXPECT_NE(english.body.find("\r\n\r\n You may copy"), std::string::npos);
  const LicenseText russian = ReflowLicense(Trim(Bytes(kCarried / "License.Rus.txt")));
  EXPECT_EQ(Shown(cp1251, russian.title), "ЛИЦЕНЗИЯ TARVIN TYPIST");
  // One empty line between paragraphs, so no doubled paragraph break.
  for (const LicenseText* license : {&english, &russian})
    EXPECT_EQ(license->body.find("\r\n\r\n\r\n"), std::string::npos);
}

TEST(ShippedTexts, ApplicationFileByteForByte) {
  // Byte for byte: CR LF line ends, one empty line between the two sections, no byte-order mark,
  // and a final CR LF.
  EXPECT_EQ(Bytes(kCarried / "Tarvin.ini"),
            "[CEAppManager]\r\nVersion = 1.0\r\nComponent = Tarvin\r\n\r\n"
            "[Tarvin]\r\nDescription = \"Tarvin Typist\"\r\nCabFiles = Tarvin.cab\r\n");
}

TEST(ShippedTexts, IconsAreTheCommittedOnes) {
  for (const char* name : {"setup.ico", "main.ico"}) {
    const std::string carried = Bytes(kCarried / name);
    EXPECT_EQ(carried, Bytes(kSources / ".." / name)) << name;
    // An icon file opens with three little-endian 16-bit fields: reserved 0, type 1 for an icon,
    // and the picture count, 3.
    EXPECT_EQ(carried.substr(0, 6), std::string("\0\0\1\0\3\0", 6)) << name << ": an icon file with three pictures";
  }
}

// The build stages each text beside its target and renames it only when complete.
TEST(ShippedTexts, NoHalfWrittenTextLeftBehind) {
  // directory_iterator does not descend, so only files directly in the carried folder are checked.
  for (const auto& entry : std::filesystem::directory_iterator(kCarried)) {
    const std::string extension = entry.path().extension().string();
    EXPECT_TRUE(extension != ".part" && extension != ".utf8") << entry.path();
  }
}

}  // namespace
