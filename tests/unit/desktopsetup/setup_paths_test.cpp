// Where the installer writes, which resource carries each file and what it starts.
#include <gtest/gtest.h>

#include <string>

#include "desktopsetup/setup_paths.h"
#include "tests/unit/desktopsetup/iconv_code_page.h"

namespace {

using desktopsetup_test::IconvCodePage;
using desktopsetup_test::Shown;
using desktopsetup_test::Utf16;

// In every double-byte page but 949 a character's second byte may be 0x5C: such a last character
// still needs its backslash, and a backslash is never doubled.
TEST(WithFinalBackslash, TestsTheLastCharacterNotTheLastByte) {
  struct Case {
    int codePage;
    const char* folder;  // UTF-8
    const char* expected;
  };
  const Case cases[] = {
      {1252, "D:\\Sync", "D:\\Sync\\"},
      {1252, "D:\\Sync\\", "D:\\Sync\\"},
      {1252, "C:\\Program Files\\Microsoft ActiveSync", "C:\\Program Files\\Microsoft ActiveSync\\"},
      {1252, "\\", "\\"},
      {1252, "D:/Sync/", "D:/Sync/\\"},  // only a backslash counts
      {1252, "", ""},
      {932, "C:\\Sync\\ソ", "C:\\Sync\\ソ\\"},  // 83 5C
      {932, "C:\\Sync\\ソ\\", "C:\\Sync\\ソ\\"},
      {932, "C:\\―", "C:\\―\\"},    // 81 5C
      {936, "C:\\乗", "C:\\乗\\"},  // 81 5C
      {950, "C:\\﹏", "C:\\﹏\\"},  // A1 5C
      {949, "C:\\Sync", "C:\\Sync\\"},
      {949, "C:\\동기화\\", "C:\\동기화\\"},
  };
  for (const Case& c : cases) {
    const CodePage codePage = IconvCodePage(c.codePage);
    const std::string folder = codePage.toAnsi(Utf16(c.folder));
    EXPECT_EQ(Shown(codePage, WithFinalBackslash(codePage, folder)), c.expected)
        << "code page " << c.codePage << ": " << c.folder;
  }
}

TEST(TargetFolder, IsTarvinBelowTheSyncFolder) { EXPECT_EQ(TargetFolder("D:\\Sync\\"), "D:\\Sync\\Tarvin\\"); }

TEST(ResourceNameOf, EveryDotBecomesUnderscore) {
  EXPECT_EQ(ResourceNameOf("Tarvin.ini"), "Tarvin_ini");
  EXPECT_EQ(ResourceNameOf("License.Rus.txt"), "License_Rus_txt");
  EXPECT_EQ(ResourceNameOf("Tarvin.CAB"), "Tarvin_CAB");
  EXPECT_EQ(ResourceNameOf(""), "");
}

TEST(CommandLines, QuoteEveryPath) {
  EXPECT_EQ(AppManagerCommandLine("D:\\Sync\\"), "\"D:\\Sync\\CEAppMgr.exe\" \"D:\\Sync\\Tarvin\\Tarvin.ini\"");
  EXPECT_EQ(NotepadCommandLine("D:\\Sync\\", "ReadMe.Rus.txt"), "notepad.exe \"D:\\Sync\\Tarvin\\ReadMe.Rus.txt\"");
  EXPECT_EQ(NotepadCommandLine("D:\\Sync\\", "ReadMe.txt"), "notepad.exe \"D:\\Sync\\Tarvin\\ReadMe.txt\"");
}

// ActiveSync's usual folder holds blanks: unquoted, "C:\Program.exe" would be tried first.
TEST(CommandLines, FolderWithBlanksStaysOneArgument) {
  const std::string sync = "C:\\Program Files\\Microsoft ActiveSync\\";
  EXPECT_EQ(AppManagerCommandLine(sync),
            "\"C:\\Program Files\\Microsoft ActiveSync\\CEAppMgr.exe\" "
            "\"C:\\Program Files\\Microsoft ActiveSync\\Tarvin\\Tarvin.ini\"");
}

TEST(SetupHeading, ThreeFixedLinesThenSiteAndPurchaseWithoutFinalCr) {
  EXPECT_EQ(SetupHeading("Web site: https://tarvin-typist.example", "Purchase: https://tarvin-typist.example/store"),
            "Tarvin Typist \r(c) Tarvin Typist developers\rtarvin-typist.example\r"
            "Web site: https://tarvin-typist.example\rPurchase: https://tarvin-typist.example/store");
  // Missing keys leave their lines empty; the line count stays.
  EXPECT_EQ(SetupHeading("", ""), "Tarvin Typist \r(c) Tarvin Typist developers\rtarvin-typist.example\r\r");
}

}  // namespace
