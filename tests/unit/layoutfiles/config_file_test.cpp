// The configuration file: defaults, reading over current values, clamping, reset of a damaged
// file, the writer's bytes, switch keys, and a write that cannot leave a half-written file.
#include "layoutfiles/config_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "tests/unit/layoutfiles/reader_fixture.h"

namespace {

// The exact bytes the writer gives when there is no file and the record holds the defaults. Tests
// compare whole files against it, so any change to the writer's lines, order, spacing or line ends
// must be made here too. Read back, it gives the defaults again.
const std::string kDefaultFile =
    "; Tarvin Typist configuration file\r\n"
    "; Copyright (C) Tarvin Typist developers\r\n"
    "\r\n"
    "SwitchKey 0000\r\n"
    "Layout1 <Default layout>\r\n"
    "Layout2 <Unassigned>\r\n"
    "Layout3 <Unassigned>\r\n"
    "Layout4 <Unassigned>\r\n"
    "HintMode 0000\r\n"
    ";HintPos: 0 - top(left); 1 - center; 2 - bottom(right)\r\n"
    "HintPos 0202\r\n"
    "HintFontSize 000F\r\n"
    "DefaultHint English\r\n"
    "KeypressTimeOut 0258\r\n";

// Equal field by field; text fields up to their terminators.
bool Same(const MapperConfig& a, const MapperConfig& b) {
  // Slots compare as text up to their terminators, so characters an older, longer value left after
  // a terminator make no difference.
  for (int slot = 0; slot < kLayoutSlots; ++slot) {
    if (std::u16string(a.layoutFiles[slot]) != b.layoutFiles[slot]) return false;
  }
  // The switch key slots compare as raw memory, so every slot must match, zero ones included.
  return std::memcmp(a.switchKeys, b.switchKeys, sizeof a.switchKeys) == 0 && a.hintMode == b.hintMode &&
         a.hintPos == b.hintPos && a.hintFontSize == b.hintFontSize && a.keypressTimeout == b.keypressTimeout &&
         std::u16string(a.defaultHint) == b.defaultHint;
}

// Returns one whole line, from the key to just before its CRLF: in "...\r\nHintPos 0202\r\n" the
// key "HintPos" gives "HintPos 0202". A key on the file's first line, or one not followed by a
// blank, is not found and gives "<missing>".
std::string Line(const std::string& file, const std::string& key) {
  const size_t start = file.find("\r\n" + key + " ");
  if (start == std::string::npos) return "<missing>";
  // start + 2 skips the CRLF that was matched in front of the key.
  return file.substr(start + 2, file.find("\r\n", start + 2) - start - 2);
}

// Each test starts with config and defaults both filled by SetConfigDefaults, so Same(config,
// defaults) tells whether a read left the defaults in place or put them back.
class ConfigTest : public DeviceTest {
 protected:
  explicit ConfigTest(uint32_t codePage = 1252) : DeviceTest(codePage) {
    SetConfigDefaults(config);
    SetConfigDefaults(defaults);
  }
  // The size check leaves room for the terminator, and zeroing the whole field first means no tail
  // of an older, longer text stays.
  static void Set(WChar* field, const std::u16string& text) {
    ASSERT_LT(text.size(), kConfigTextLength);
    std::memset(field, 0, kConfigTextLength * sizeof(WChar));
    std::memcpy(field, text.c_str(), text.size() * sizeof(WChar));
  }
  // A folder under a file's name means that file can't be created or replaced, which the tests use
  // to make a write fail.
  void MakeFolder(const std::string& name) {
    std::filesystem::create_directories(folder.path() + "/Program Files/Tarvin/" + name);
  }

  MapperConfig config;
  MapperConfig defaults;
};

TEST_F(ConfigTest, WithoutAFileWritesTheDefaultsByteForByte) {
  EXPECT_TRUE(ReadConfig(config));
  EXPECT_EQ(Get("Tarvin.cfg"), kDefaultFile);
  EXPECT_TRUE(Same(config, defaults));
  EXPECT_EQ(Utf8(config.layoutFiles[0]), "<Default layout>");
  EXPECT_EQ(config.hintFontSize, 15) << "131 dpi";
  EXPECT_FALSE(Has("Tarvin.cfg.tmp"));
  EXPECT_TRUE(Boxes().empty());

  // Starting from a changed hintMode shows that reading the default file sets each field, not just
  // fields still at their defaults.
  MapperConfig again;
  SetConfigDefaults(again);
  again.hintMode = 7;
  EXPECT_TRUE(ReadConfig(again));
  EXPECT_TRUE(Same(again, defaults)) << "the default file reads back as the defaults";
}

// The default is dpi / 9, rounded: 96 gives 10.67, so 11; 131 gives 14.56, so 15; 192 gives 21.33,
// so 21; 0 dpi gives 0. A nonzero shell font size is used as it is, so 20 and 9 come back
// unchanged. Each case builds its own device in a fresh folder so that its options apply.
TEST(DefaultHintFontSize, IsANinthOfAnInchUnlessTheShellGivesASize) {
  const struct {
    int dpi;
    uint32_t shellPixels;
    uint16_t expected;
  } cases[] = {{96, 0, 11}, {131, 0, 15}, {192, 0, 21}, {0, 0, 0}, {96, 20, 20}, {192, 9, 9}};
  for (const auto& c : cases) {
    testing_support::TempFolder folder;
    sim::SimOptions options = ProgramFolderOptions(folder.path());
    options.dpiY = c.dpi;
    options.systemFontPixels = c.shellPixels;
    sim::SimDevice device(options);
    EXPECT_EQ(DefaultHintFontSize(), c.expected) << c.dpi << " dpi, shell " << c.shellPixels;
  }
}

// The timeout is held to 100..2000. Below the range, 0 and 0x0063 = 99 become 100 (0x0064). 0x0258
// = 600 stays. Above it, 0x07D1 and 0xFFFF become 2000 (0x07D0).
TEST_F(ConfigTest, ClampsTheKeypressTimeoutOnReadingAndWriting) {
  const struct {
    const char* value;
    uint16_t expected;
  } cases[] = {{"0000", 100},  {"0063", 100},  {"0064", 100}, {"0258", 600},
               {"07D0", 2000}, {"07D1", 2000}, {"FFFF", 2000}};
  for (const auto& c : cases) {
    const std::string file = std::string("KeypressTimeOut ") + c.value + "\r\n";
    Put("Tarvin.cfg", file);
    EXPECT_TRUE(ReadConfig(config));
    EXPECT_EQ(config.keypressTimeout, c.expected) << c.value;
    EXPECT_EQ(Get("Tarvin.cfg"), file) << "a clamped value is no damage";
  }
  // A write clamps the record as well as the file: 50 becomes 100, written as 0064.
  config.keypressTimeout = 50;
  ASSERT_TRUE(WriteConfig(config));
  EXPECT_EQ(config.keypressTimeout, 100) << "the record is clamped too";
  EXPECT_EQ(Line(Get("Tarvin.cfg"), "KeypressTimeOut"), "KeypressTimeOut 0064");
}

// Each bad value is not four hex digits: it has too few or too many digits, a letter that is not
// hex, or no value at all. One such line resets the whole record, and the file is replaced with
// the default bytes. The reset drops the Layout1 and DefaultHint read before that line and the
// HintMode after it. The hintPos set beforehand shows that values held in memory are dropped too.
TEST_F(ConfigTest, ABadNumberResetsEverySettingAndRewritesTheFile) {
  for (const char* bad : {"HintPos 22", "HintMode", "HintMode zz", "HintFontSize 00100", "KeypressTimeOut 12x4"}) {
    Put("Tarvin.cfg", std::string("Layout1 Mine.TVL\r\nDefaultHint RU\r\n") + bad + "\r\nHintMode 0001\r\n");
    config.hintPos = 0x0101;
    EXPECT_TRUE(ReadConfig(config)) << bad;
    EXPECT_TRUE(Same(config, defaults)) << bad;
    EXPECT_EQ(Get("Tarvin.cfg"), kDefaultFile) << bad;
  }
  EXPECT_TRUE(Boxes().empty()) << "the configuration never shows a message";
}

// Layout5 names no slot and Colour names no key, so both are skipped. A value keeps its inner
// blanks, and words after a number are ignored. Fields the file does not name keep the values set
// before the read.
TEST_F(ConfigTest, IgnoresUnknownKeysAndKeepsWhatTheFileDoesNotMention) {
  config.hintMode = 1;
  config.hintFontSize = 0x30;
  Set(config.layoutFiles[2], u"Kept.TVL");
  const std::string file =
      "; a hand-written file\r\nLayout5 Five.TVL\r\nColour Blue\r\n"
      "Layout2 Russian Default.TVL\r\nHintPos 0001 ; trailing words are ignored\r\n";
  Put("Tarvin.cfg", file);
  EXPECT_TRUE(ReadConfig(config));
  EXPECT_EQ(Utf8(config.layoutFiles[1]), "Russian Default.TVL");
  EXPECT_EQ(Utf8(config.layoutFiles[2]), "Kept.TVL");
  EXPECT_EQ(config.hintPos, 1);
  EXPECT_EQ(config.hintMode, 1);
  EXPECT_EQ(config.hintFontSize, 0x30);
  EXPECT_EQ(Get("Tarvin.cfg"), file) << "a readable file is left as it is";
}

// Texts with commas and blanks, and a slot filled to 126 characters, must survive a write and a
// read. The set switch keys go out on one line as four-digit hex words.
TEST_F(ConfigTest, WritesAndReadsBackEverySetting) {
  config.switchKeys[0] = 0x0120;
  config.switchKeys[1] = 0x0220;
  Set(config.layoutFiles[0], u"<Default layout>");
  Set(config.layoutFiles[1], u"Russian, Default Smartphone.TVL");
  Set(config.layoutFiles[2], u"<Unload Typist>");
  Set(config.layoutFiles[3], std::u16string(126, u'n'));
  config.hintMode = 1;
  config.hintPos = 0x0100;
  config.hintFontSize = 0x20;
  config.keypressTimeout = 0x0400;
  Set(config.defaultHint, u"EN, US");
  ASSERT_TRUE(WriteConfig(config));
  const std::string file = Get("Tarvin.cfg");
  EXPECT_EQ(Line(file, "SwitchKey"), "SwitchKey 0120 0220");
  EXPECT_EQ(Line(file, "Layout2"), "Layout2 Russian, Default Smartphone.TVL");
  EXPECT_EQ(Line(file, "HintPos"), "HintPos 0100");
  EXPECT_EQ(Line(file, "DefaultHint"), "DefaultHint EN, US");

  MapperConfig read;
  SetConfigDefaults(read);
  EXPECT_TRUE(ReadConfig(read));
  EXPECT_TRUE(Same(read, config));
}

// 200 characters are cut to 126. The second name has blanks at characters 125 and 126, so a cut
// there would end in blanks. The stored name ends at its last y instead. A DefaultHint of exactly
// 126 characters fits whole.
TEST_F(ConfigTest, CutsAHandWrittenSlotNameTo126Characters) {
  Put("Tarvin.cfg", "Layout1 " + std::string(200, 'x') + "\r\nLayout2 " + std::string(124, 'y') + "  \tz\r\n" +
                        "DefaultHint " + std::string(126, 'h') + "\r\n");
  EXPECT_TRUE(ReadConfig(config));
  EXPECT_EQ(Utf8(config.layoutFiles[0]), std::string(126, 'x'));
  EXPECT_EQ(Utf8(config.layoutFiles[1]), std::string(124, 'y')) << "no blanks at the cut, which a re-read would lose";
  EXPECT_EQ(Utf8(config.defaultHint), std::string(126, 'h'));
}

// The writer always puts out the first slot, even when it is zero, and then only the nonzero
// slots. On reading, the words fill slots from the front. So {0, 0, 0x0330, 0x0440} is written as
// "0000 0330 0440" and reads back as {0, 0x0330, 0x0440, 0}.
TEST_F(ConfigTest, SwitchKeysComeBackFromTheFileWhateverSlotsHoldThem) {
  const struct {
    ScanWord slots[kSwitchKeys];
    const char* line;
    ScanWord readBack[kSwitchKeys];
  } cases[] = {
      {{0, 0, 0, 0}, "SwitchKey 0000", {0, 0, 0, 0}},
      {{0x0120, 0x0220, 0, 0}, "SwitchKey 0120 0220", {0x0120, 0x0220, 0, 0}},
      {{0x0120, 0, 0x0330, 0}, "SwitchKey 0120 0330", {0x0120, 0x0330, 0, 0}},
      {{0, 0x0220, 0, 0}, "SwitchKey 0000 0220", {0, 0x0220, 0, 0}},
      {{0, 0, 0x0330, 0}, "SwitchKey 0000 0330", {0, 0x0330, 0, 0}},
      {{0, 0, 0x0330, 0x0440}, "SwitchKey 0000 0330 0440", {0, 0x0330, 0x0440, 0}},
      {{0x0110, 0x0220, 0x0330, 0x0440}, "SwitchKey 0110 0220 0330 0440", {0x0110, 0x0220, 0x0330, 0x0440}},
  };
  for (const auto& c : cases) {
    std::memcpy(config.switchKeys, c.slots, sizeof c.slots);
    ASSERT_TRUE(WriteConfig(config));
    EXPECT_EQ(Line(Get("Tarvin.cfg"), "SwitchKey"), c.line);
    MapperConfig read;
    SetConfigDefaults(read);
    ASSERT_TRUE(ReadConfig(read));
    for (int slot = 0; slot < kSwitchKeys; ++slot) EXPECT_EQ(read.switchKeys[slot], c.readBack[slot]) << c.line;
  }
}

// Starting from four nonzero slots shows that the line replaces all four, and slots it has no word
// for become zero. A word like zz or 0100 ends the list there, while 0000 is taken as an empty
// slot and reading goes on. A fifth word is ignored. Unlike a bad number, none of this resets the
// record, so the HintMode line after it is still read.
TEST_F(ConfigTest, ASwitchKeyLineSetsAllFourSlots) {
  const struct {
    const char* line;
    ScanWord expected[kSwitchKeys];
  } cases[] = {
      {"SwitchKey 0120", {0x0120, 0, 0, 0}},  // a key removed in the settings is gone on the re-read
      {"SwitchKey 0120 zz 0330", {0x0120, 0, 0, 0}},
      {"SwitchKey 0120 0100 0330", {0x0120, 0, 0, 0}},
      {"SwitchKey", {0, 0, 0, 0}},
      {"SwitchKey 0120 0000 0330", {0x0120, 0, 0x0330, 0}},
      {"SwitchKey 0011 0012 0013 0014 0015", {0x0011, 0x0012, 0x0013, 0x0014}},
  };
  for (const auto& c : cases) {
    const ScanWord before[kSwitchKeys] = {0x0A41, 0x0A42, 0x0A43, 0x0A44};
    std::memcpy(config.switchKeys, before, sizeof before);
    config.hintMode = 3;
    Put("Tarvin.cfg", std::string(c.line) + "\r\nHintMode 0001\r\n");
    EXPECT_TRUE(ReadConfig(config));
    for (int slot = 0; slot < kSwitchKeys; ++slot) EXPECT_EQ(config.switchKeys[slot], c.expected[slot]) << c.line;
    EXPECT_EQ(config.hintMode, 1) << "a bad switch key word is no reason to reset: " << c.line;
  }
}

// The temporary file can't be created, so the write fails without touching the configuration file.
// The record is not clamped either: 50 stays 50, where a good write makes it 100.
TEST_F(ConfigTest, AFailedWriteKeepsTheOldFileAndTheRecord) {
  Put("Tarvin.cfg", kDefaultFile);
  MakeFolder("Tarvin.cfg.tmp");  // the new file cannot be created
  config.keypressTimeout = 50;
  EXPECT_FALSE(WriteConfig(config));
  EXPECT_EQ(Get("Tarvin.cfg"), kDefaultFile);
  EXPECT_EQ(config.keypressTimeout, 50) << "the record keeps its values";
}

// With a folder where the file belongs, the write fails and no temporary file is left. A read then
// returns false and leaves the record at the defaults.
TEST_F(ConfigTest, AFileThatCannotBeReplacedIsReportedAndNoTemporaryFileStays) {
  MakeFolder("Tarvin.cfg");
  EXPECT_FALSE(WriteConfig(config));
  EXPECT_FALSE(Has("Tarvin.cfg.tmp"));
  EXPECT_FALSE(ReadConfig(config)) << "a folder of that name is no configuration";
  EXPECT_TRUE(Same(config, defaults));
}

// Only a missing file is replaced by defaults. One that is there but cannot be read holds the
// user's settings: it is left alone, and the program runs on what it has in memory.
TEST_F(ConfigTest, AFileThatCannotBeReadIsLeftAlone) {
  // Both ways of denying access are tried. Each pass ends by opening access again, so the next
  // pass can put its file.
  const std::string mine = "Layout1 Mine.TVL\r\nHintMode 0001\r\nKeypressTimeOut 0190\r\n";
  for (const auto access : {sim::FileAccess::ReadDenied, sim::FileAccess::HeldOpen}) {
    Put("Tarvin.cfg", mine);
    device.Files().SetFileAccess(u"\\Program Files\\Tarvin\\Tarvin.cfg", access);
    SetConfigDefaults(config);
    EXPECT_EQ(ReadConfigFile(config), ConfigRead::Unreadable) << "nothing was read";
    EXPECT_TRUE(Same(config, defaults)) << "the first read leaves the defaults";
    EXPECT_EQ(Get("Tarvin.cfg"), mine) << "the settings are still there";
    EXPECT_FALSE(Has("Tarvin.cfg.tmp"));

    device.Files().SetFileAccess(u"\\Program Files\\Tarvin\\Tarvin.cfg", sim::FileAccess::Open);
    ASSERT_TRUE(ReadConfig(config));
    EXPECT_EQ(Utf8(config.layoutFiles[0]), "Mine.TVL") << "once readable, they come back";
    EXPECT_EQ(config.keypressTimeout, 400);

    // Denied again after a good read: ReadConfig returns false, and the values read earlier stay
    // in the record.
    device.Files().SetFileAccess(u"\\Program Files\\Tarvin\\Tarvin.cfg", access);
    EXPECT_FALSE(ReadConfig(config));
    EXPECT_EQ(Utf8(config.layoutFiles[0]), "Mine.TVL") << "a re-read that fails keeps what was read before";
    EXPECT_EQ(config.hintMode, 1);
    device.Files().SetFileAccess(u"\\Program Files\\Tarvin\\Tarvin.cfg", sim::FileAccess::Open);
  }
  EXPECT_TRUE(Boxes().empty());
}

// What a read came to, so that a caller can tell a file it may replace from one it must not.
TEST_F(ConfigTest, AReadSaysWhetherTheFileWasReadReplacedOrLeftAlone) {
  // hintMode is set to 7 before each read: a good file makes it 1, and a reset brings back the
  // default 0. A held temporary file stops the defaults from being written, so NotReplaced leaves
  // no configuration file. Each case ends by removing the file and opening the temporary name
  // again.
  const struct {
    const char* what;
    const char* file;  // nullptr: none
    bool temporaryHeld;
    ConfigRead read;
    bool defaults;  // the record holds the defaults afterwards
  } cases[] = {
      {"a good file", "HintMode 0001\r\n", false, ConfigRead::Read, false},
      {"no file", nullptr, false, ConfigRead::Replaced, true},
      {"a damaged file", "HintPos 02\r\n", false, ConfigRead::Replaced, true},
      {"no file, and none can be written", nullptr, true, ConfigRead::NotReplaced, true},
  };
  for (const auto& c : cases) {
    if (c.file != nullptr) Put("Tarvin.cfg", c.file);
    device.Files().SetFileAccess(u"\\Program Files\\Tarvin\\Tarvin.cfg.tmp",
                                 c.temporaryHeld ? sim::FileAccess::HeldOpen : sim::FileAccess::Open);
    SetConfigDefaults(config);
    config.hintMode = 7;
    EXPECT_EQ(ReadConfigFile(config), c.read) << c.what;
    EXPECT_EQ(config.hintMode, c.defaults ? 0 : 1) << c.what;
    EXPECT_EQ(Has("Tarvin.cfg"), c.read != ConfigRead::NotReplaced) << c.what;
    device.Files().SetFileAccess(u"\\Program Files\\Tarvin\\Tarvin.cfg.tmp", sim::FileAccess::Open);
    std::filesystem::remove(folder.path() + "/Program Files/Tarvin/Tarvin.cfg");
  }
}

// The temporary file stands for a write that was cut off. The read takes only the configuration
// file, and the next write leaves no temporary file behind.
TEST_F(ConfigTest, ALeftoverTemporaryFileIsNeitherReadNorKept) {
  Put("Tarvin.cfg", "HintMode 0001\r\n");
  Put("Tarvin.cfg.tmp", "; Tarvin Typist configuration file\r\nSwitchK");  // cut off by a power loss
  EXPECT_TRUE(ReadConfig(config));
  EXPECT_EQ(config.hintMode, 1);
  ASSERT_TRUE(WriteConfig(config));
  EXPECT_FALSE(Has("Tarvin.cfg.tmp"));
  EXPECT_EQ(Line(Get("Tarvin.cfg"), "HintMode"), "HintMode 0001");
}

// CR and LF are each written as a blank, so "EN\r\nHintPos 22" becomes "EN  HintPos 22". The text
// therefore can't start a HintPos line whose two-digit number would reset the record on the next
// read, as the hintMode 5 that comes back shows.
TEST_F(ConfigTest, ALineBreakInATextCannotAddLinesToTheFile) {
  Set(config.defaultHint, u"EN\r\nHintPos 22");
  ASSERT_TRUE(WriteConfig(config));
  EXPECT_EQ(Line(Get("Tarvin.cfg"), "DefaultHint"), "DefaultHint EN  HintPos 22");
  config.hintMode = 5;
  ASSERT_TRUE(WriteConfig(config));
  MapperConfig read;
  SetConfigDefaults(read);
  EXPECT_TRUE(ReadConfig(read));
  EXPECT_EQ(read.hintMode, 5) << "no reset";
  EXPECT_EQ(Utf8(read.defaultHint), "EN  HintPos 22");
}

class CyrillicConfigTest : public ConfigTest {
 protected:
  CyrillicConfigTest() : ConfigTest(1251) {}
};

// In code page 1251 each of these letters is stored as one byte, and reading decodes them back
// into an equal record.
TEST_F(CyrillicConfigTest, StoresTextInTheDeviceCodePage) {
  Set(config.layoutFiles[0], u"\u0420\u0443\u0441\u0441\u043A\u0430\u044F.TVL");
  ASSERT_TRUE(WriteConfig(config));
  EXPECT_EQ(Line(Get("Tarvin.cfg"), "Layout1"), "Layout1 \xD0\xF3\xF1\xF1\xEA\xE0\xFF.TVL");
  MapperConfig read;
  SetConfigDefaults(read);
  EXPECT_TRUE(ReadConfig(read));
  EXPECT_TRUE(Same(read, config));
}

class DoubleByteConfigTest : public ConfigTest {
 protected:
  DoubleByteConfigTest() : ConfigTest(932) {}
};

TEST_F(DoubleByteConfigTest, ShortensATextThatWouldNotFitOneLineByWholeCharacters) {
  Set(config.layoutFiles[0], std::u16string(126, u'\u65E5'));  // two bytes each in code page 932
  ASSERT_TRUE(WriteConfig(config));
  const std::string line = Line(Get("Tarvin.cfg"), "Layout1");
  std::string expected = "Layout1 ";
  for (int i = 0; i < 121; ++i) expected += "\x93\xFA";  // 250 bytes: the most one line holds
  EXPECT_EQ(line, expected);
  MapperConfig read;
  SetConfigDefaults(read);
  EXPECT_TRUE(ReadConfig(read));
  EXPECT_EQ(std::u16string(read.layoutFiles[0]), std::u16string(121, u'\u65E5'));
  EXPECT_EQ(std::u16string(read.layoutFiles[1]), u"<Unassigned>") << "the next line is read as before";
}

// The file kept elsewhere than the program folder, in a code page of the keeper's own: no device
// is made here, so any platform call on the way would stop the test.
struct MemoryConfig {
  // state is what reads report, bytes is the file's content, writable decides whether Replace
  // works, and writes counts the Replace calls that succeeded.
  plat::FileReadResult state = plat::FileReadResult::Read;
  std::string bytes;
  bool writable = true;
  int writes = 0;
  sim::CodePageConverter codePage{1251};

  static MemoryConfig& Of(void* context) { return *static_cast<MemoryConfig*>(context); }
  // When state is not Read, nothing is copied and bytesRead is left alone. Otherwise at most
  // capacity bytes are copied, so longer content is cut to the reader's buffer.
  static plat::FileReadResult Read(void* context, uint8_t* buffer, size_t capacity, size_t* bytesRead) {
    MemoryConfig& m = Of(context);
    if (m.state != plat::FileReadResult::Read) return m.state;
    *bytesRead = std::min(capacity, m.bytes.size());
    std::memcpy(buffer, m.bytes.data(), *bytesRead);
    return m.state;
  }
  // Refused when not writable. Otherwise it counts the write, stores the new bytes and sets state
  // to Read, so a later read sees the new content even after a start as Missing or Unreadable.
  static bool Replace(void* context, const char* text, size_t length) {
    MemoryConfig& m = Of(context);
    if (!m.writable) return false;
    ++m.writes;
    m.state = plat::FileReadResult::Read;
    m.bytes.assign(text, length);
    return true;
  }
  // The keeper's defaults use hint font size 16, written as 0010, which tells them apart from the
  // record's own 9 or 15.
  static void Defaults(MapperConfig& config) { SetConfigDefaults(config, 16); }
  static bool Decode(void* context, const char* bytes, WChar* out, size_t capacity) {
    return Of(context).codePage.AnsiToWide(bytes, out, capacity);
  }
  static bool Encode(void* context, const WChar* text, char* out, size_t capacity) {
    return Of(context).codePage.WideToAnsi(text, out, capacity);
  }
  // Bundles the callbacks with this record as their context. The record must outlive every use of
  // the place it returns.
  ConfigPlace Place() { return {&Read, &Replace, &Defaults, this, {&Decode, this}, {&Encode, this}}; }
};

// Each case starts the record at font size 9 with "Mine.TVL" in the first slot. A good file
// replaces the slot, a bad number or a missing file brings the keeper's defaults, and an
// unreadable file leaves the record as it was. Replace is called once only where the defaults get
// written.
TEST(ConfigPlaceTest, ReadsAndReplacesTheFileWhereverItIsKept) {
  const std::string russian = "Layout1 \xD0\xF3\xF1\xF1\xEA\xE0\xFF.TVL\r\nHintMode 0001\r\n";
  struct Case {
    const char* what;
    plat::FileReadResult state;
    std::string bytes;
    bool writable;
    ConfigRead read;
    bool rewritten;
    std::u16string slot1;  // what the record's first slot holds after the read
  } cases[] = {
      {"a file that reads, in the keeper's code page", plat::FileReadResult::Read, russian, true, ConfigRead::Read,
       false, u"\u0420\u0443\u0441\u0441\u043A\u0430\u044F.TVL"},
      {"a bad number", plat::FileReadResult::Read, "HintMode zz\r\n", true, ConfigRead::Replaced, true,
       u"<Default layout>"},
      {"no file", plat::FileReadResult::Missing, "", true, ConfigRead::Replaced, true, u"<Default layout>"},
      {"no file and no room for one", plat::FileReadResult::Missing, "", false, ConfigRead::NotReplaced, false,
       u"<Default layout>"},
      {"a file that cannot be read", plat::FileReadResult::Unreadable, "", true, ConfigRead::Unreadable, false,
       u"Mine.TVL"},
  };
  for (const Case& c : cases) {
    MemoryConfig file;
    file.state = c.state;
    file.bytes = c.bytes;
    file.writable = c.writable;
    MapperConfig config;
    SetConfigDefaults(config, 9);
    const std::u16string mine = u"Mine.TVL";
    std::copy(mine.begin(), mine.end() + 1, config.layoutFiles[0]);
    const ConfigPlace place = file.Place();

    EXPECT_EQ(ReadConfigFileFrom(config, place), c.read) << c.what;
    EXPECT_EQ(std::u16string(config.layoutFiles[0]), c.slot1) << c.what;
    EXPECT_EQ(file.writes, c.rewritten ? 1 : 0) << c.what;
    if (c.read == ConfigRead::Read) {
      EXPECT_EQ(file.bytes, c.bytes) << c.what << ": left as it was";
    }
    if (c.rewritten) {
      EXPECT_EQ(config.hintFontSize, 16) << c.what << ": the keeper's defaults";
      EXPECT_EQ(Line(file.bytes, "HintFontSize"), "HintFontSize 0010") << c.what;
    }
  }
}

// A round trip through the keeper: the name goes out as code page 1251 bytes and comes back equal
// to the record.
TEST(ConfigPlaceTest, WritesTextInTheKeepersCodePage) {
  MemoryConfig file;
  MapperConfig config;
  SetConfigDefaults(config, 15);
  const std::u16string name = u"\u0420\u0443\u0441\u0441\u043A\u0430\u044F.TVL";
  std::copy(name.begin(), name.end() + 1, config.layoutFiles[1]);
  ASSERT_TRUE(WriteConfigTo(config, file.Place()));
  EXPECT_EQ(Line(file.bytes, "Layout2"), "Layout2 \xD0\xF3\xF1\xF1\xEA\xE0\xFF.TVL");

  MapperConfig back;
  SetConfigDefaults(back, 15);
  EXPECT_EQ(ReadConfigFileFrom(back, file.Place()), ConfigRead::Read);
  EXPECT_TRUE(Same(back, config));
}

}  // namespace
