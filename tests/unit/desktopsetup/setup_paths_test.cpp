// Where the installer writes, which resource carries each file and what it starts.
#include <gtest/gtest.h>

#include <string>

#include "desktopsetup/setup_paths.h"

namespace {

TEST(WithFinalBackslash, AppendsOneOnlyWhereMissing) {
  const std::pair<const char*, const char*> cases[] = {
      {"D:\\Sync", "D:\\Sync\\"},
      {"D:\\Sync\\", "D:\\Sync\\"},
      {"C:\\Program Files\\Microsoft ActiveSync", "C:\\Program Files\\Microsoft ActiveSync\\"},
      {"\\", "\\"},
      {"D:/Sync/", "D:/Sync/\\"},  // only a backslash counts
      {"", ""},
  };
  for (const auto& [folder, expected] : cases) EXPECT_EQ(WithFinalBackslash(folder), expected) << folder;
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
  const std::string sync = WithFinalBackslash("C:\\Program Files\\Microsoft ActiveSync");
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
