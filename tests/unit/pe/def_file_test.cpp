/*
 * These tests check two things: that ParseDef turns module-definition text into a library name and
 * its exported names, and that LoadDefFiles reads several such files from disk. ParseDef is fed
 * strings directly: CRLF endings, semicolon comments, quoted names, mixed-case keywords, tabs and
 * trailing ordinals are accepted, and malformed lines are refused with an error that names the
 * line. The DefFiles fixture writes real files into a temporary folder of its own, so LoadDefFiles
 * can be checked for conflicts between files and for unreadable paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/tarvin-pe/def_file.h"

namespace {

using tarvin_pe::DefFile;

// The keywords appear as "library" and "Exports", so case does not matter. The "@42" after
// keybd_event is accepted but not kept, since names holds only the names.
TEST(DefFile, ReadsLibraryAndNamesIgnoringCommentsOrdinalsAndLineEndings) {
  DefFile def;
  std::string error;
  ASSERT_TRUE(
      tarvin_pe::ParseDef("; the system\r\nlibrary \"coredll.dll\" ; quoted\r\n\r\n  Exports\r\n"
                          "  PostKeybdMessage\r\n\tkeybd_event @42\r\n  _Under_score9 ; why\r\n",
                          def, error))
      << error;
  EXPECT_EQ(def.library, "coredll.dll");
  EXPECT_EQ(def.names, (std::vector<std::string>{"PostKeybdMessage", "keybd_event", "_Under_score9"}));
}

TEST(DefFile, ALibraryMayExportNothing) {
  DefFile def;
  std::string error;
  ASSERT_TRUE(tarvin_pe::ParseDef("LIBRARY aygshell.dll\nEXPORTS\n", def, error)) << error;
  EXPECT_TRUE(def.names.empty());
  // The same def is parsed again from text with no EXPORTS line and no final newline; a lone
  // LIBRARY line still counts as a valid file.
  ASSERT_TRUE(tarvin_pe::ParseDef("LIBRARY aygshell.dll", def, error)) << error;
  EXPECT_EQ(def.library, "aygshell.dll");
}

TEST(DefFile, RefusesWhatItDoesNotUnderstandNamingTheLine) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"EXPORTS\n  Sleep\n", "no LIBRARY"},
      {"LIBRARY coredll.dll\nSleep\n", "line 2: 'Sleep' is no LIBRARY or EXPORTS line"},
      {"LIBRARY coredll.dll\nEXPORTS\n 1Sleep\n", "line 3: '1Sleep' is not a C name"},
      {"LIBRARY coredll.dll\nEXPORTS\n Sleep@4\n", "not a C name"},
      {"LIBRARY coredll.dll\nEXPORTS\n Sleep DATA\n", "only an ordinal"},
      {"LIBRARY coredll.dll\nEXPORTS\n Sleep @x\n", "only an ordinal"},
      {"LIBRARY coredll.dll\nEXPORTS\n Sleep @1 @2\n", "only an ordinal"},
      {"LIBRARY coredll.dll\nEXPORTS\n Sleep\n Sleep @3\n", "line 4: Sleep is listed twice"},
      {"LIBRARY coredll.dll\nLIBRARY other.dll\n", "a second LIBRARY"},
      {"LIBRARY\n", "LIBRARY takes one file name"},
      {"LIBRARY core dll\n", "LIBRARY takes one file name"},
      {"LIBRARY ../coredll.dll\n", "bad library name"},
      {"LIBRARY \"\"\n", "bad library name"},
      {"LIBRARY coredll.dll\nEXPORTS now\n", "EXPORTS stands on a line of its own"},
  };
  for (const auto& c : cases) {
    // A fresh def and error for each case, so nothing from one case leaks into the next.
    DefFile def;
    std::string error;
    EXPECT_FALSE(tarvin_pe::ParseDef(c.text, def, error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
  }
}

class DefFiles : public ::testing::Test {
 protected:
  // The seed and the test name both go into the folder name, so separate tests and runs get
  // separate folders. The initializer runs when the fixture is constructed, while
  // current_test_info is the test about to run.
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("tarvin_pe_def_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // Returns the full path as a string, the form LoadDefFiles takes. Whether the write succeeded is
  // not checked.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(folder / name) << text;
    return (folder / name).string();
  }
};

TEST_F(DefFiles, ReadsSeveralInOrder) {
  std::vector<DefFile> defs;
  std::string error;
  ASSERT_TRUE(tarvin_pe::LoadDefFiles({Write("a.def", "LIBRARY coredll.dll\nEXPORTS\n Sleep\n"),
                                       Write("b.def", "LIBRARY aygshell.dll\nEXPORTS\n SHFullScreen\n")},
                                      defs, error))
      << error;
  ASSERT_EQ(defs.size(), 2u);
  // defs keeps the order of the paths given.
  EXPECT_EQ(defs[1].library, "aygshell.dll");
}

// Each case pairs core.def with one other file. "COREDLL.DLL" clashes with coredll.dll, so library
// names compare without case. missing.def is never written. A per-file error is prefixed with that
// file's name.
TEST_F(DefFiles, RefusesTwoSlotsForOneCall) {
  const std::string core = Write("core.def", "LIBRARY coredll.dll\nEXPORTS\n Sleep\n");
  const struct {
    std::string other;
    const char* says;
  } cases[] = {
      {Write("again.def", "LIBRARY COREDLL.DLL\nEXPORTS\n GetTickCount\n"), "already named by another"},
      {Write("shared.def", "LIBRARY other.dll\nEXPORTS\n Sleep\n"), "Sleep is also exported by another"},
      {(folder / "missing.def").string(), "cannot read"},
      {Write("bad.def", "EXPORTS\n"), "bad.def: no LIBRARY"},
  };
  for (const auto& c : cases) {
    std::vector<DefFile> defs;
    std::string error;
    EXPECT_FALSE(tarvin_pe::LoadDefFiles({core, c.other}, defs, error)) << c.other;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
