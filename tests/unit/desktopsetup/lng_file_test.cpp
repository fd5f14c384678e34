// The language file's rules on small files: which lines open a block, how a line splits into key and
// value, which block an entry lands in, and how lookups resolve. Texts are written in UTF-8 and
// turned into the file's UTF-16; results are compared in UTF-8 after the code page.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "desktopsetup/lng_file.h"
#include "tests/unit/desktopsetup/iconv_code_page.h"

namespace {

using desktopsetup_test::IconvCodePage;
using desktopsetup_test::Shown;
using desktopsetup_test::Utf16;
using Entries = std::vector<std::pair<std::string, std::string>>;
using namespace std::string_literals;

Entries Loaded(const CodePage& codePage, const std::string& file, int index) {
  TLngTable table;
  LoadLng(table, codePage, Utf16(file), index);
  Entries entries;
  for (const TLngRec& rec : table) entries.emplace_back(Shown(codePage, rec.Key), Shown(codePage, rec.Value));
  return entries;
}

struct LoadCase {
  const char* name;
  int codePage;
  std::string file;  // UTF-8
  int index;
  Entries expected;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadLngCase : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadLngCase, LoadsTheBlocksEntries) {
  const LoadCase& c = GetParam();
  EXPECT_EQ(Loaded(IconvCodePage(c.codePage), c.file, c.index), c.expected);
}

const LoadCase kLoadCases[] = {
    {"HeaderInAnyCase", 1252, "LANGUAGE One\r\nA 1\r\nlAnGuAgE Two\r\nB 2\r\n", 1, {{"language", "Two"}, {"b", "2"}}},
    {"LanguagesIsNoHeader",
     1252,
     "Language One\r\nA 1\r\nLanguages Two\r\nB 2\r\n",
     0,
     {{"language", "One"}, {"a", "1"}, {"languages", "Two"}, {"b", "2"}}},
    {"BareLanguageIsNoHeader",
     1252,
     "Language One\r\nA 1\r\nLanguage\r\nLanguage \t \r\nB 2\r\n",
     0,
     {{"language", "One"}, {"a", "1"}, {"b", "2"}}},
    {"BareLanguageOpensNoSecondBlock", 1252, "Language One\r\nA 1\r\nLanguage\r\nB 2\r\n", 1, {}},
    {"DisabledBlockJoinsTheBlockBefore",
     1252,
     "Language En\r\nA 1\r\n-Language He\r\nA x\r\nB y\r\nLanguage Ru\r\nA 2\r\n",
     0,
     {{"language", "En"}, {"a", "1"}, {"-language", "He"}, {"a", "x"}, {"b", "y"}}},
    {"TrailingBlankDropped", 1252, "InstallBtn Install \r\n", -1, {{"installbtn", "Install"}}},
    {"SeveralBlanksAndIndentationDropped", 1252, "  Site    Web site: x  \r\n", -1, {{"site", "Web site: x"}}},
    {"LineWithoutBlankIgnored", 1252, "Site\r\nA 1\r\n", -1, {{"a", "1"}}},
    {"TabDoesNotSeparate", 1252, "Key\tValue more\r\nKey\tAlone\r\n", -1, {{"key\tvalue", "more"}}},
    {"CrLfAndBareCrEndLines", 1252, "A 1\r\nB 2\rC 3\r\n", -1, {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
    // Only CR ends a line: a bare LF stays inside it.
    {"BareLfEndsNoLine", 1252, "A 1\nB 2\r\n", -1, {{"a", "1\nB 2"}}},
    {"LastLineWithoutLineBreak", 1252, "A 1\r\nB 2", -1, {{"a", "1"}, {"b", "2"}}},
    {"LinesBeforeFirstHeaderAreBlockMinusOne", 1252, "A 1\r\nLanguage X\r\nB 2\r\n", -1, {{"a", "1"}}},
    {"FirstHeaderOpensBlockZero", 1252, "A 1\r\nLanguage X\r\nB 2\r\n", 0, {{"language", "X"}, {"b", "2"}}},
    {"NoHeadersBlockMinusOneIsEverything", 1252, "A 1\r\n\r\nB 2\r\n", -1, {{"a", "1"}, {"b", "2"}}},
    {"NoSuchBlock", 1252, "Language X\r\nA 1\r\n", 1, {}},
    {"EmptyFile", 1252, "", -1, {}},
    {"ControlCharactersTrimmed",
     1252,
     "\x01"
     "A 1\x02\x1F\r\n\r\n\r\n"s
     "B 2\0"s,
     -1,
     {{"a", "1"}, {"b", "2"}}},
    // Bytes from 0x80 up are letters, not control characters: nothing of "Закрыть" is trimmed.
    {"HighBytesNotTrimmed", 1251, "CancelBtn Закрыть\r\nЯ Ё\r\n", -1, {{"cancelbtn", "Закрыть"}, {"я", "Ё"}}},
    {"KeyLowerCasedInTheCodePage", 1251, "ПРИВЕТ Мир\r\n", -1, {{"привет", "Мир"}}},
    {"CharacterOutsideTheCodePageBecomesQuestionMark", 1252, "Language Русский\r\n", 0, {{"language", "???????"}}},
};

INSTANTIATE_TEST_SUITE_P(Lng, LoadLngCase, testing::ValuesIn(kLoadCases),
                         [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(LngLanguages, ListsTheHeadersInBlockOrder) {
  const CodePage cp1252 = IconvCodePage(1252);
  const std::u16string file =
      Utf16("A 1\r\nLanguage   English  \r\nB 2\r\n-Language Hebrew\r\nlanguage Русский (Russian)\r\nLanguages x\r\n");
  std::vector<std::string> shown;
  for (const std::string& name : LngLanguages(cp1252, file)) shown.push_back(Shown(cp1252, name));
  EXPECT_EQ(shown, (std::vector<std::string>{"English", "??????? (Russian)"}));
  EXPECT_TRUE(LngLanguages(cp1252, u"").empty());
  EXPECT_TRUE(LngLanguages(cp1252, u"A 1\r\nB 2").empty());
}

// A code page that would turn some character into a CR byte must not split the line there: the
// lines are those of the file, and the stray byte becomes the default character.
TEST(ReadLngLines, OnlyTheFilesCrEndsALine) {
  CodePage odd = IconvCodePage(1252);
  odd.toAnsi = [inner = odd.toAnsi](std::u16string_view text) {
    std::string ansi = inner(text);
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == u'\u00A7') ansi[i] = '\r';  // one byte per character in 1252
    return ansi;
  };
  EXPECT_EQ(ReadLngLines(odd, u"A 1\u00A7B 2\r\nC 3"), (std::vector<std::string>{"A 1?B 2", "C 3"}));
}

// Converting the whole rest of the file once per line would cost time in the square of its size.
TEST(ReadLngLines, ConvertsEachCharacterOnce) {
  CodePage counting = IconvCodePage(1252);
  size_t converted = 0;
  counting.toAnsi = [inner = counting.toAnsi, &converted](std::u16string_view text) {
    converted += text.size();
    return inner(text);
  };
  std::u16string file;
  for (int i = 0; i < 2000; ++i) file += u"Key" + Utf16(std::to_string(i)) + u" value\r\n";
  const std::vector<std::string> lines = ReadLngLines(counting, file);
  ASSERT_EQ(lines.size(), 2000u);
  EXPECT_EQ(lines.back(), "Key1999 value");
  EXPECT_LE(converted, file.size());
}

TEST(Trim, RemovesCodesUpToBlankAtBothEndsOnly) {
  EXPECT_EQ(Trim(" \t\r\n\x01 a b \x1F\x20"), "a b");
  EXPECT_EQ(Trim("\0a\0"s), "a");
  EXPECT_EQ(Trim("\x7F"
                 "a\xFC"),
            "\x7F"
            "a\xFC");
  EXPECT_EQ(Trim(" \r\n "), "");
}

class GetLngTest : public testing::Test {
 protected:
  std::string Get(const std::string& key) const { return Shown(cp1252_, GetLng(table_, cp1252_, key)); }

  const CodePage cp1252_ = IconvCodePage(1252);
  TLngTable table_;
};

TEST_F(GetLngTest, ComparesKeysAfterLowerCaseAndTrim) {
  LoadLng(table_, cp1252_,
          u"Language English\r\nReadMe ReadMe.txt\r\nInstallBtn Install \r\nSite\r\nTwice first\r\nTWICE second\r\n",
          0);
  const std::pair<const char*, const char*> cases[] = {
      {"InstallBtn", "Install"}, {"  INSTALLBTN \t", "Install"},
      {"Readme", "ReadMe.txt"},  {"README", "ReadMe.txt"},
      {"Language", "English"},   {"Twice", "first"},  // the first entry wins
      {"Install", ""},                                // otherwise the comparison is exact
      {"Install Btn", ""},       {"Site", ""},        // a line without a blank is no entry
      {"Missing", ""},           {"", ""},
  };
  for (const auto& [key, value] : cases) EXPECT_EQ(Get(key), value) << "key \"" << key << "\"";
}

TEST_F(GetLngTest, EmptyTableYieldsEmptyText) { EXPECT_EQ(Get("InstallBtn"), ""); }

// A key that the chosen block lacks comes from the first disabled block after it that has it; the
// block's own keys win over the disabled blocks'.
TEST_F(GetLngTest, FallsThroughToTheFirstDisabledBlockThatHasTheKey) {
  const std::u16string file = Utf16(
      "Language English\r\nInstallBtn Install\r\nSite Web site: e\r\n\r\n"
      "Language Deutsch\r\nInstallBtn Installieren\r\n\r\n"
      "-Language Fran\u00E7ais\r\nInstallBtn Installer\r\nCancelBtn Annuler\r\nSite Site web : f\r\n\r\n"
      "-Language Polski\r\nSite Strona: p\r\nCancelBtn Anuluj\r\nAbortQuery Przerwa\u0107?\r\n");
  LoadLng(table_, cp1252_, file, 1);
  EXPECT_EQ(Get("InstallBtn"), "Installieren");
  EXPECT_EQ(Get("Site"), "Site web : f");
  EXPECT_EQ(Get("CancelBtn"), "Annuler");
  EXPECT_EQ(Get("AbortQuery"), "Przerwa??");  // ć is not in 1252
  EXPECT_EQ(Get("ExtractError"), "");
}

}  // namespace
