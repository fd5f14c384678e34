// The viewer's press log: which hot keys are logged when, and what the window then says.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "scanviewer/scan_log.h"
#include "scanviewer/scan_text.h"

namespace {

// A hot key ("k WORD") or a tick of the 50 ms timer ("t").
struct Step {
  bool tick;
  ScanWord word;
};
Step K(ScanWord word) { return {false, word}; }
const Step T{true, 0};

std::u16string Text(const ScanLog& log) {
  plat::WChar text[kScanTextLength];
  EXPECT_TRUE(FormatScanText(log, text, kScanTextLength));
  return text;
}

constexpr char16_t kHeader[] = u"Reset your device to restore mappings!\n\r";

TEST(ScanLog, ModifierPressesWaitTwoTicksForTheKeyPressedWithThem) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<ScanWord> logged;  // newest first
  };
  const Case cases[] = {
      {"a plain key is logged at once", {K(0x0041)}, {0x0041}},
      {"Shift, then Shift+A before the second tick: only Shift+A",
       {K(0x0041), K(0x0110), T, K(0x0141)},
       {0x0141, 0x0041}},
      {"Shift alone still waits after the first tick", {K(0x0110), T}, {}},
      {"Shift alone is logged at the second tick", {K(0x0110), T, T}, {0x0110}},
      {"left Win, then Win+A: only Win+A", {K(0x085B), K(0x0841), T, T}, {0x0841}},
      {"right Win waits too", {K(0x085C), T, T, T}, {0x085C}},
      {"a desktop's left Shift, then Shift+A: only Shift+A", {K(0x01A0), T, K(0x0141)}, {0x0141}},
      {"a desktop's right Shift alone", {K(0x01A1), T, T}, {0x01A1}},
      {"a second modifier replaces the first and waits anew", {K(0x0110), T, K(0x085B), T}, {}},
      {"a second modifier starts the wait again", {K(0x0110), T, K(0x085B), T, T}, {0x085B}},
      {"Ctrl and Alt are keys like any other", {K(0x0211), K(0x0412)}, {0x0412, 0x0211}},
      {"ticks with nothing waiting log nothing", {T, T, K(0x000D), T, T}, {0x000D}},
  };
  for (const Case& c : cases) {
    ScanLog log;
    ClearScanLog(log);
    for (const Step& s : c.steps) {
      if (s.tick) {
        ScanTick(log);
      } else {
        ScanHotKey(log, s.word);
      }
    }
    ASSERT_EQ(log.kept, c.logged.size()) << c.what;
    EXPECT_EQ(log.count, c.logged.size()) << c.what;
    for (size_t i = 0; i < c.logged.size(); ++i) EXPECT_EQ(log.entries[i], c.logged[i]) << c.what << " entry " << i;
  }
}

TEST(ScanText, HeaderLinesNumbersAndFlagWords) {
  ScanLog log;
  ClearScanLog(log);
  EXPECT_EQ(Text(log), std::u16string(kHeader) + u"0 key pressings logged:\n\r");
  for (ScanWord w : {0x0041, 0x000D, 0x0F41, 0x0110}) ScanHotKey(log, w);
  ScanTick(log);
  ScanTick(log);
  ScanHotKey(log, 0x0C20);
  EXPECT_EQ(Text(log), std::u16string(kHeader) +
                           u"5 key pressings logged:\n\r"
                           u"5: Key 0C20 +WIN+Alt\n\r"
                           u"4: Key 0110 +Shift\n\r"
                           u"3: Key 0F41 +Shift+WIN+Ctrl+Alt\n\r"
                           u"2: Key 000D \n\r"
                           u"1: Key 0041 \n\r");
}

// The 31 kept presses are all shown, numbered on from the uncapped count; older ones are gone.
TEST(ScanText, PastThirtyOnePressesTheNewestThirtyOneShow) {
  ScanLog log;
  ClearScanLog(log);
  // Key codes 0x61 to 0x88: none of them waits as a modifier.
  for (int i = 1; i <= 40; ++i) ScanHotKey(log, static_cast<ScanWord>(0x0060 + i));
  std::u16string expected = std::u16string(kHeader) + u"40 key pressings logged:\n\r";
  for (int n = 40; n >= 10; --n) {
    plat::WChar line[32];
    std::string narrow = std::to_string(n) + ": Key 00";
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", 0x60 + n);
    narrow += digits;
    narrow += " \n\r";
    size_t i = 0;
    for (char c : narrow) line[i++] = static_cast<plat::WChar>(c);
    line[i] = 0;
    expected += line;
  }
  EXPECT_EQ(log.kept, 31u);
  EXPECT_EQ(Text(log), expected);
}

// The longest text the log can make fits the window's buffer with room to spare, and a buffer too
// small is filled to its end and no further.
TEST(ScanText, NeverPassesItsBuffer) {
  ScanLog log;
  ClearScanLog(log);
  log.count = 4000000000u;
  log.kept = kScanLogEntries;
  for (ScanWord& e : log.entries) e = 0x0FFF;
  plat::WChar text[kScanTextLength];
  EXPECT_TRUE(FormatScanText(log, text, kScanTextLength));
  EXPECT_LT(std::u16string(text).size(), kScanTextLength / 2);

  plat::WChar small[100];
  for (plat::WChar& c : small) c = u'#';
  EXPECT_FALSE(FormatScanText(log, small, 96));
  EXPECT_EQ(std::u16string(small).size(), 95u);
  for (int i = 96; i < 100; ++i) EXPECT_EQ(small[i], u'#') << i;
}

}  // namespace
