// Key combinations by name: what the tools print and what they accept, both ways.
#include <gtest/gtest.h>

#include "tools/common/key_names.h"

namespace {

using tools_common::KeyWordName;
using tools_common::ParseKeyWord;

// A word holds the key code in its low byte and modifier flags in its high byte, 0x01 Shift, 0x02
// Ctrl, 0x04 Alt and 0x08 Win, so 0x0673 is Ctrl+Alt (0x06) with F4 (0x73). Names list the
// modifiers in the order Ctrl, Alt, Shift, Win, and every case must convert both ways.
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
    // A code with no name prints as Key_ followed by two hex digits, as 0x00FF does.
    EXPECT_EQ(KeyWordName(c.word), c.name) << std::hex << c.word;
    uint16_t parsed = 0;
    EXPECT_TRUE(ParseKeyWord(c.name, &parsed)) << c.name;
    EXPECT_EQ(parsed, c.word) << c.name;
  }
  // Flag bits beyond the four known ones are printed after the name in hex: 0x1041 is A with flags
  // 10.
  EXPECT_EQ(KeyWordName(0x1041), "A (flags 10)");
}

// Every key name stands for the code Windows gives that key: layouts and scripts written with the
// names must mean the same keys as the four hex digits the scan viewer shows.
TEST(KeyNames, EachNameIsTheWindowsCode) {
  struct Case {
    uint8_t code;
    const char* name;
  };
  const Case cases[] = {
      {0x08, "Backspace"}, {0x09, "Tab"},        {0x0C, "Clear"},    {0x0D, "Enter"},    {0x10, "Shift"},
      {0x11, "Ctrl"},      {0x12, "Alt"},        {0x13, "Pause"},    {0x14, "CapsLock"}, {0x1B, "Esc"},
      {0x20, "Space"},     {0x21, "PageUp"},     {0x22, "PageDown"}, {0x23, "End"},      {0x24, "Home"},
      {0x25, "Left"},      {0x26, "Up"},         {0x27, "Right"},    {0x28, "Down"},     {0x2C, "PrintScreen"},
      {0x2D, "Insert"},    {0x2E, "Delete"},     {0x5B, "LWin"},     {0x5C, "RWin"},     {0x5D, "Apps"},
      {0x6A, "NumMul"},    {0x6B, "NumAdd"},     {0x6D, "NumSub"},   {0x6E, "NumDot"},   {0x6F, "NumDiv"},
      {0x90, "NumLock"},   {0x91, "ScrollLock"}, {0xA0, "LShift"},   {0xA1, "RShift"},   {0xA2, "LCtrl"},
      {0xA3, "RCtrl"},     {0xA4, "LAlt"},       {0xA5, "RAlt"},     {0xBA, ";"},        {0xBB, "="},
      {0xBC, ","},         {0xBD, "-"},          {0xBE, "."},        {0xBF, "/"},        {0xC0, "`"},
      {0xDB, "["},         {0xDC, "\\"},         {0xDD, "]"},        {0xDE, "'"},        {0x60, "Num0"},
      {0x69, "Num9"},      {0x70, "F1"},         {0x87, "F24"},
  };
  for (const Case& c : cases) {
    // The code goes in as a word with no flags, so the name carries no modifier prefix.
    EXPECT_EQ(KeyWordName(c.code), c.name) << std::hex << int{c.code};
    uint16_t parsed = 0;
    EXPECT_TRUE(ParseKeyWord(c.name, &parsed)) << c.name;
    EXPECT_EQ(parsed, c.code) << c.name;
  }
}

TEST(KeyNames, WhatIsAccepted) {
  struct Case {
    const char* text;
    bool ok;
    uint16_t word;
  };
  // Accepted text is four hex digits, or names in any case with modifiers in any order; key code 0
  // is refused whether written as 0100 or Key_00, as are repeated or unknown modifiers, F numbers
  // outside 1 to 24 or with a leading zero, Num above 9, and a space in place of the plus.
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
    // 0xBEEF marks the output, so the test sees that a refused parse leaves it untouched.
    uint16_t word = 0xBEEF;
    EXPECT_EQ(ParseKeyWord(c.text, &word), c.ok) << c.text;
    EXPECT_EQ(word, c.ok ? c.word : 0xBEEF) << c.text;
  }
}

}  // namespace
