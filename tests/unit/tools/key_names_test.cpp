// Key combinations by name: what the tools print and what they accept, both ways.
#include <gtest/gtest.h>

#include "tools/common/key_names.h"

namespace {

using tools_common::KeyWordName;
using tools_common::ParseKeyWord;

TEST(KeyNames, NamesAndWords) {
  struct Case {
    uint16_t word;
    const char* name;
  };
  const Case cases[] = {
      {0x0041, "A"},           {0x0141, "Shift+A"},  {0x0F41, "Ctrl+Alt+Shift+Win+A"},
      {0x0673, "Ctrl+Alt+F4"}, {0x0070, "F1"},       {0x0087, "F24"},
      {0x0825, "Win+Left"},    {0x0014, "CapsLock"}, {0x0065, "Num5"},
      {0x01BA, "Shift+;"},     {0x00DC, "\\"},       {0x0031, "1"},
      {0x00FF, "Key_FF"},      {0x0020, "Space"},    {0x005B, "LWin"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyWordName(c.word), c.name) << std::hex << c.word;
    uint16_t parsed = 0;
    EXPECT_TRUE(ParseKeyWord(c.name, &parsed)) << c.name;
    EXPECT_EQ(parsed, c.word) << c.name;
  }
  EXPECT_EQ(KeyWordName(0x1041), "A (flags 10)");
}

TEST(KeyNames, WhatIsAccepted) {
  struct Case {
    const char* text;
    bool ok;
    uint16_t word;
  };
  const Case cases[] = {
      {"0141", true, 0x0141},
      {"shift+a", true, 0x0141},
      {"ALT+ctrl+f4", true, 0x0673},
      {"Win+Shift+Left", true, 0x0925},
      {"key_0d", true, 0x000D},
      {"f10", true, 0x0079},
      {"0100", false, 0},
      {"Key_00", false, 0},
      {"Shift+", false, 0},
      {"+A", false, 0},
      {"Shift+Shift+A", false, 0},
      {"Hyper+A", false, 0},
      {"F0", false, 0},
      {"F25", false, 0},
      {"F01", false, 0},
      {"AA", false, 0},
      {"", false, 0},
      {"014", false, 0},
      {"01411", false, 0},
      {"Num10", false, 0},
      {"Shift A", false, 0},
  };
  for (const Case& c : cases) {
    uint16_t word = 0xBEEF;
    EXPECT_EQ(ParseKeyWord(c.text, &word), c.ok) << c.text;
    EXPECT_EQ(word, c.ok ? c.word : 0xBEEF) << c.text;
  }
}

}  // namespace
