// How switch keys read on the settings dialog's buttons and in the switch key reader.
#include "settings/key_captions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One scan word and how each of its two views shows it.
struct CaptionCase {
  ScanWord word;
  const char16_t* button;  // the settings dialog's switch key button
  const char16_t* digits;  // the reader's four digits
};

// The two views differ only for word 0: the button says "None", while the reader still shows four
// digits.
TEST(KeyCaptions, ButtonsAndReaderShowFourUpperCaseDigits) {
  const CaptionCase cases[] = {
      {0x0000, u"None", u"0000"}, {0x0001, u"0001", u"0001"}, {0x0042, u"0042", u"0042"}, {0x0141, u"0141", u"0141"},
      {0x010D, u"010D", u"010D"}, {0x0F41, u"0F41", u"0F41"}, {0x00AB, u"00AB", u"00AB"}, {0xFFFF, u"FFFF", u"FFFF"},
  };
  for (const CaptionCase& c : cases) {
    char16_t buffer[32];
    // 32 units leave room for any caption and its terminator.
    ASSERT_TRUE(SwitchKeyCaption(c.word, buffer, 32));
    EXPECT_EQ(std::u16string(buffer), std::u16string(c.button)) << c.word;
    ASSERT_TRUE(ReaderDigits(c.word, buffer, 32));
    EXPECT_EQ(std::u16string(buffer), std::u16string(c.digits)) << c.word;
  }
}

TEST(KeyCaptions, TheReaderNamesTheLastButton) {
  char16_t text[64];
  ASSERT_TRUE(ReaderText(0x0F41, text, 64));
  EXPECT_EQ(std::u16string(text), u"Last button pressed: 0F41");
}

// Four units cannot hold four digits plus a terminator, nor "None" plus a terminator, and 16 units
// fall short of the reader's whole sentence.
TEST(KeyCaptions, ABufferTooSmallSaysSo) {
  char16_t small[4];
  EXPECT_FALSE(SwitchKeyCaption(0x0141, small, 4));
  EXPECT_FALSE(ReaderDigits(0x0141, small, 4));
  EXPECT_FALSE(SwitchKeyCaption(0, small, 4));
  char16_t text[16];
  EXPECT_FALSE(ReaderText(0x0141, text, 16));
}

}  // namespace
