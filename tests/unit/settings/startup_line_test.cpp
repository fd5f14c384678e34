// The start-up shortcut's line: byte for byte in the device's code page, never cut, never naming
// another folder.
#include "settings/startup_line.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sim/device.h"
#include "tests/unit/support/temp_folder.h"

namespace {

using testing_support::TempFolder;

struct LineCase {
  uint32_t codePage;
  std::u16string folder;
  StartUpLine result;
  std::string bytes;  // the line when made
};

TEST(StartUpLine, NamesTarvinInTheProgramFolderInTheAnsiCodePage) {
  const std::u16string longest = u"\\" + std::u16string(235, u'a') + u"\\";  // makes a line of 254 bytes
  const LineCase cases[] = {
      {1252, u"\\Program Files\\Tarvin\\", StartUpLine::Made, "28#\"\\Program Files\\Tarvin\\Tarvin.exe\"\r\n"},
      {1252, u"\\", StartUpLine::Made, "28#\"\\Tarvin.exe\"\r\n"},
      {1252, u"\\Caf\u00e9\\", StartUpLine::Made, "28#\"\\Caf\xe9\\Tarvin.exe\"\r\n"},
      {1251, u"\\\u041f\u0440\u043e\u0433\\", StartUpLine::Made, "28#\"\\\xcf\xf0\xee\xe3\\Tarvin.exe\"\r\n"},
      // The code page has no such letters: its stand-in would name a folder that is not there.
      {1252, u"\\\u041f\u0440\u043e\u0433\\", StartUpLine::Unencodable, ""},
      {1251, u"\\Caf\u00e9\\", StartUpLine::Unencodable, ""},
      {1252, longest, StartUpLine::Made, "28#\"" + std::string(longest.begin(), longest.end()) + "Tarvin.exe\"\r\n"},
      {1252, u"\\" + std::u16string(236, u'a') + u"\\", StartUpLine::TooLong, ""},
      {1252, u"\\" + std::u16string(258, u'a') + u"\\", StartUpLine::TooLong, ""},
  };
  for (const LineCase& c : cases) {
    TempFolder folder;
    sim::SimOptions o;
    o.hostFolder = folder.path();
    o.codePage = c.codePage;
    sim::SimDevice device(o);
    char line[kStartUpLineBytes];
    size_t size = 99;
    EXPECT_EQ(MakeStartUpLine(c.folder.c_str(), line, sizeof line, &size), c.result)
        << "code page " << c.codePage << ", folder of " << c.folder.size() << " units";
    EXPECT_EQ(std::string(line, c.result == StartUpLine::Made ? size : 0), c.bytes) << c.folder.size();
    if (c.result != StartUpLine::Made) {
      EXPECT_EQ(size, 0u);
    }
  }
}

TEST(StartUpLine, ALineLongerThanTheCallersBufferIsNotCut) {
  TempFolder folder;
  sim::SimOptions o;
  o.hostFolder = folder.path();
  sim::SimDevice device(o);
  char line[20];
  size_t size = 0;
  EXPECT_EQ(MakeStartUpLine(u"\\Program Files\\Tarvin\\", line, sizeof line, &size), StartUpLine::TooLong);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(MakeStartUpLine(u"\\", line, 17, &size), StartUpLine::TooLong);
  EXPECT_EQ(MakeStartUpLine(u"\\", line, 18, &size), StartUpLine::Made);  // 28#"\Tarvin.exe" and CR LF
  EXPECT_EQ(size, 18u);
}

}  // namespace
