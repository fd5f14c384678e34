// The line reader: comments, blank lines, line ends and numbers, the 250-byte rule, and keyword
// and value as they come back.
#include "layoutfiles/line_reader.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/sim/codepage.h"
#include "tests/unit/layoutfiles/reader_fixture.h"

namespace {

// One line as the reader hands it back: the line count as it stands after the call, with keyword
// and value turned into UTF-8 so that gtest can compare them and print them readably; the
// defaulted == compares all three.
struct Line {
  int number;
  std::string keyword;
  std::string value;
  bool operator==(const Line&) const = default;
};

// Lets a failing EXPECT_EQ print a Line, or a vector of them, as {number, "keyword", "value"}.
std::ostream& operator<<(std::ostream& out, const Line& l) {
  return out << "{" << l.number << ", \"" << l.keyword << "\", \"" << l.value << "\"}";
}

class LineReaderTest : public DeviceTest {
 protected:
  // Calls ReadLayoutLine with the same position and number each time, so the reader itself moves
  // the pointer past what it read and adds the line feeds it passed; the number stored is the
  // count after the call. endLine, when given, gets the count after the final call, the one that
  // returned false.
  std::vector<Line> ReadAll(const std::string& text, int* endLine = nullptr) {
    std::vector<Line> lines;
    const char* position = text.c_str();
    int number = 1;
    WChar keyword[kKeywordLength];
    WChar value[kValueLength];
    while (ReadLayoutLine(position, number, keyword, value)) {
      lines.push_back({number, Utf8(keyword), Utf8(value)});
      // A bound on the loop, so a reader that never returns false fails the test instead of
      // hanging it.
      if (lines.size() > 1000) break;
    }
    if (endLine != nullptr) *endLine = number;
    return lines;
  }
};

// One table row: a label streamed with each failure, the text, and every line expected from it in
// order.
struct LineCase {
  const char* name;
  std::string text;
  std::vector<Line> lines;
};

// In the third case a CR LF counts one line, while the lone CR after "c 3" ends that line's text
// without adding to the count, so "d 4" is numbered 3 too.
TEST_F(LineReaderTest, SplitsTextIntoKeywordLines) {
  const LineCase cases[] = {
      {"comments and blank lines are skipped",
       "; Russian layout\r\n\r\n   \t\r\nLayout Russian, Full-size Keyboard\r\nHint RU ; short\r\n",
       {{4, "layout", "Russian, Full-size Keyboard"}, {5, "hint", "RU"}}},
      {"keyword lower-cased, value keeps its case", "KEY 0041 C007A\n", {{1, "key", "0041 C007A"}}},
      {"LF alone ends a line; CR ends the text but not the line count",
       "a 1\nb 2\r\nc 3\rd 4\n",
       {{1, "a", "1"}, {2, "b", "2"}, {3, "c", "3"}, {3, "d", "4"}}},
      {"a semicolon inside quotes still starts a comment", "Exec 0001 \"\\a;b.exe\"\n", {{1, "exec", "0001 \"\\a"}}},
      {"blanks around the value go, blanks inside stay", "\tHint\t  \x01 x \t y \t\r\n", {{1, "hint", "x \t y"}}},
      {"a keyword alone has an empty value", "\n\nShiftKey", {{3, "shiftkey", ""}}},
      {"bytes above 0x7F are characters of the code page", "Layout \xC9t\xE9\n", {{1, "layout", "\xC3\x89t\xC3\xA9"}}},
      {"a file of comments only has no lines", "; one\n;two\n", {}},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(ReadAll(c.text), c.lines) << c.name;
  }
}

TEST_F(LineReaderTest, CountsEveryLineFeedUpToTheEnd) {
  int end = 0;
  ReadAll("Layout x\n\n;c\n\n", &end);
  EXPECT_EQ(end, 5) << "one more than the number of LF bytes";
  ReadAll("", &end);
  EXPECT_EQ(end, 1);
}

TEST_F(LineReaderTest, ReadsALongLineAs250BytesAndTheRestWithTheSameNumber) {
  // 300 characters: "Layout " and 293 x.
  std::vector<Line> lines = ReadAll("Hint h\nLayout " + std::string(293, 'x') + "\r\nKey 0041 c0041\n");
  // ASSERT, not EXPECT, so lines[1] to lines[3] are never read past the end of the vector.
  ASSERT_EQ(lines.size(), 4u);
  // The first 250 bytes are "Layout " (7) and 243 x; the remaining 50 x come back as a second read
  // with the same number 2, taken whole as a keyword with an empty value, and the Key line after
  // them is number 3.
  EXPECT_EQ(lines[1], (Line{2, "layout", std::string(243, 'x')}));
  EXPECT_EQ(lines[2], (Line{2, std::string(50, 'x'), ""}));
  EXPECT_EQ(lines[3], (Line{3, "key", "0041 c0041"}));
}

// Were the 20 blanks counted, 20 + 5 + 240 = 265 bytes would pass 250 and cut the value; the whole
// 240 v expected shows that neither leading blanks nor the comment after ";" count.
TEST_F(LineReaderTest, CountsNeitherLeadingBlanksNorTheCommentTowardsThe250) {
  const std::string value(240, 'v');
  std::vector<Line> lines = ReadAll(std::string(20, ' ') + "Hint " + value + " ;" + std::string(100, 'c') + "\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].value, value);
}

// The 100 K shrink to kKeywordLength - 1 lower-case letters, leaving room for the terminator, and
// the rest of the keyword is dropped rather than read into the value.
TEST_F(LineReaderTest, KeepsAnOverlongKeywordCutButNeverEmpty) {
  std::vector<Line> lines = ReadAll(std::string(100, 'K') + " value\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].keyword, std::string(kKeywordLength - 1, 'k'));
  EXPECT_EQ(lines[0].value, "value");
}

// A decoder of the caller's stands in for the device's code page (the keyword is still lower-cased);
// should it refuse, the line still reads, with U+FFFD for every byte outside ASCII, so that it never
// passes for a comment.
TEST_F(LineReaderTest, ConvertsThroughTheDecoderItIsGiven) {
  // One row: a label, the decoder handed to ReadLayoutLine, and the line expected with it.
  struct Decoding {
    const char* name;
    AnsiDecoder decoder;
    Line line;
  };
  // 0xC9 as the Cyrillic capital Ef, where the device's code page 1252 reads E acute.
  auto ef = [](void*, const char* bytes, WChar* out, size_t capacity) {
    size_t i = 0;
    // Writes at most capacity - 1 characters so that the terminator at out[i] stays in the buffer,
    // and reports success only when the input ran out before the room did.
    for (; bytes[i] != 0 && i + 1 < capacity; ++i) {
      out[i] = bytes[i] == '\xC9' ? u'\u0424' : static_cast<WChar>(static_cast<uint8_t>(bytes[i]));
    }
    out[i] = 0;
    return bytes[i] == 0;
  };
  // Fails every call and leaves an empty string; ReadLayoutLine must then still return the line
  // instead of nothing.
  auto refuse = [](void*, const char*, WChar* out, size_t) {
    out[0] = 0;
    return false;
  };
  // With the device's code page the keyword's non-ASCII letter comes back lower-case while the
  // value's keeps its capital; the caller's decoder gives the same split with its own letter.
  const Decoding cases[] = {
      {"the device's code page", kDeviceAnsi, {1, "layout\xC3\xA9", "\xC3\x89t"}},
      {"the caller's decoder", {ef, nullptr}, {1, "layout\xD1\x84", "\xD0\xA4t"}},
      {"a decoder that refuses", {refuse, nullptr}, {1, "layout\xEF\xBF\xBD", "\xEF\xBF\xBDt"}},
  };
  // Each case starts at the start of the text with the count at 1, so no case depends on another.
  for (const Decoding& c : cases) {
    const std::string text = "Layout\xC9 \xC9t\n";
    const char* position = text.c_str();
    int number = 1;
    WChar keyword[kKeywordLength];
    WChar value[kValueLength];
    // Asserted, so a failed read never builds a Line from unset buffers.
    ASSERT_TRUE(ReadLayoutLine(position, number, keyword, value, c.decoder)) << c.name;
    EXPECT_EQ((Line{number, Utf8(keyword), Utf8(value)}), c.line) << c.name;
  }
}

// A line of exactly 250 stored bytes: what follows it decides whether a second line is read.
TEST_F(LineReaderTest, DecidesAtThe250thByteBetweenCommentAndNextLine) {
  // "Hint " is 5 bytes, so with 245 v the line fills the 250 exactly.
  const std::string full = "Hint " + std::string(245, 'v');  // 250 bytes
  const Line first = {1, "hint", std::string(245, 'v')};
  // In the fourth case the byte w right after the 250 starts a new read that keeps line number 1
  // and drops the comment after it; in the last, 249 bytes and a ";" leave "Hint " and 244 v.
  const LineCase cases[] = {
      {"a comment right after it is passed over",
       full + ";" + std::string(300, 'c') + "\r\nA 1\n",
       {first, {2, "a", "1"}}},
      {"the line end right after it", full + "\r\nA 1\n", {first, {2, "a", "1"}}},
      {"the text's end right after it", full, {first}},
      {"a byte after it starts the next line", full + "w;c\nA 1\n", {first, {1, "w", ""}, {2, "a", "1"}}},
      {"a blank after it ends in the skipped blanks", full + " ;c\nA 1\n", {first, {2, "a", "1"}}},
      {"a comment at byte 250 leaves 249", full.substr(0, 249) + ";c\n", {{1, "hint", std::string(244, 'v')}}},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(ReadAll(c.text), c.lines) << c.name;
  }
}

// Adapter for an AnsiDecoder whose context must point to a sim::CodePageConverter, such as the
// fixture's members below.
bool Decode(void* context, const char* bytes, WChar* out, size_t capacity) {
  return static_cast<sim::CodePageConverter*>(context)->AnsiToWide(bytes, out, capacity);
}

// A national 7-bit set: ASCII but for the backslash, which is the yen sign.
bool DecodeYen(void*, const char* bytes, WChar* out, size_t capacity) {
  size_t i = 0;
  for (; bytes[i] != 0 && i + 1 < capacity; ++i) {
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    // Backslash becomes U+00A5, other ASCII bytes stay, and bytes from 0x80 become U+FFFD; as
    // ASCII does not map wholly to itself, its table row expects asciiIsIdentity false.
    out[i] = b == '\\' ? u'\u00A5' : (b < 0x80 ? b : u'\uFFFD');
  }
  out[i] = 0;
  return bytes[i] == 0;
}

// Fails every call, standing for a converter that refuses all text.
bool Refuse(void*, const char*, WChar* out, size_t) {
  out[0] = 0;
  return false;
}

// Counts the conversions of the decoder it wraps.
struct Counted {
  // The decoder each call is passed on to.
  AnsiDecoder inner;
  // Conversions counted since it was last reset.
  int calls = 0;
};
// The context must be a Counted; the call is counted before forwarding, so failing conversions
// count too.
bool DecodeCounted(void* context, const char* bytes, WChar* out, size_t capacity) {
  Counted& c = *static_cast<Counted*>(context);
  ++c.calls;
  return c.inner.decode(c.inner.context, bytes, out, capacity);
}

// asciiIsIdentity is what PrepareLineDecoder is expected to report for this decoder.
struct CodePage {
  const char* name;
  AnsiDecoder decoder;
  bool asciiIsIdentity;
};

class LineDecoderTest : public ::testing::Test {
 protected:
  // The entries point at this fixture's converters, so the list is good only while the fixture
  // lives; 1252 and 1251 map ASCII to itself, EBCDIC 500 does not, the yen set changes the
  // backslash, and the refusing decoder gives nothing.
  std::vector<CodePage> CodePages() {
    return {{"1252", {&Decode, &cp1252}, true},
            {"1251", {&Decode, &cp1251}, true},
            {"EBCDIC 500", {&Decode, &cp500}, false},
            {"7-bit with yen", {&DecodeYen, nullptr}, false},
            {"a decoder that refuses", {&Refuse, nullptr}, false}};
  }

  static std::vector<Line> ReadAll(const std::string& text, const LineDecoder& decoder) {
    std::vector<Line> lines;
    const char* position = text.c_str();
    int number = 1;
    WChar keyword[kKeywordLength];
    WChar value[kValueLength];
    // The 100-line bound stops the loop should the reader never return false.
    while (ReadLayoutLine(position, number, keyword, value, decoder) && lines.size() < 100) {
      lines.push_back({number, Utf8(keyword), Utf8(value)});
    }
    return lines;
  }

  sim::CodePageConverter cp1252{1252};
  sim::CodePageConverter cp1251{1251};
  sim::CodePageConverter cp500{500};
};

TEST_F(LineDecoderTest, TakesAsciiAsItIsOnlyWhereTheCodePageMapsItToItself) {
  for (const CodePage& c : CodePages()) {
    EXPECT_EQ(PrepareLineDecoder(c.decoder).asciiIsIdentity, c.asciiIsIdentity) << c.name;
  }
}

// Whatever way a line takes, it reads as the converter reads it.
TEST_F(LineDecoderTest, ReadsEveryLineAsTheConverterDoes) {
  const std::string texts[] = {
      "Key 0041 c0444 C00F4 k0251 e0101 ; A\r\nKEY2 0041 c0061\r\n",
      "\tLayout \x01 Russian, Full-size  Keyboard\t\r\nHint RU ; short\n",
      "Exec 0001 \"\\Program Files\\My App\\App.exe\" -open File.TXT\r\n",
      std::string(100, 'K') + " value\n" + "Hint " + std::string(293, 'x') + "\n",
      "Layout \xC9t\xE9 \xC0\r\nHint \xFF\n",
      "Layout\xC9 \xC9t\nKey\xC0 0041\n\xC9\xC0\xC1 x\n",
      "Layout caf\xE9\\\xE9\n\x85\x8E\x80 \x81\x82\n",
      "\xD2\x85\xA8\x40\xF0\xF0\xF4\xF1 \xF0\xF0\xF4\xF1\n",
  };
  for (const CodePage& c : CodePages()) {
    // prepared may skip conversion where it finds only ASCII; converted forces asciiIsIdentity
    // false, so every line goes through the decoder. Both must read the same lines, and every text
    // must yield at least one line with every decoder, the refusing one included.
    const LineDecoder prepared = PrepareLineDecoder(c.decoder);
    const LineDecoder converted = {c.decoder, false};
    for (const std::string& text : texts) {
      const std::vector<Line> lines = ReadAll(text, prepared);
      EXPECT_FALSE(lines.empty()) << c.name << ": " << text;
      EXPECT_EQ(lines, ReadAll(text, converted)) << c.name << ": " << text;
    }
  }
  // A prepared yen decoder must still convert the backslashes: the value shows U+00A5, C2 A5 in
  // UTF-8, in their place.
  const std::vector<Line> yen = ReadAll("Exec 0001 \\Windows\\x.exe\n", PrepareLineDecoder({&DecodeYen, nullptr}));
  ASSERT_EQ(yen.size(), 1u);
  EXPECT_EQ(yen[0].value, "0001 \xC2\xA5Windows\xC2\xA5x.exe");
}

// Only what is not ASCII goes through the converter, and then once: the keyword and the value of
// a line are converted apart only when both hold such bytes.
TEST_F(LineDecoderTest, ConvertsALineAtMostOnceAndAsciiNever) {
  // The first case has a non-ASCII byte only in a comment, which is dropped before any conversion,
  // so it expects none.
  const struct {
    const char* text;
    int conversions;
  } cases[] = {
      {"Key 0041 c0444 c00F4 ; \xC9 in a comment\r\nKey2 0041 c0061\r\n", 0},
      {"Layout \xC9t\xE9\r\n", 1},
      {"Layout\xC9 x\r\n", 1},
      {"Layout\xC9 \xC9\r\n", 2},
  };
  for (const auto& c : cases) {
    Counted counted{{&Decode, &cp1251}};
    const LineDecoder prepared = PrepareLineDecoder({&DecodeCounted, &counted});
    // Asserted, since were 1251 not taken as mapping ASCII to itself every line would be converted
    // and the counts below would not hold.
    ASSERT_TRUE(prepared.asciiIsIdentity);
    // Reset after PrepareLineDecoder, so calls it makes while preparing are not counted.
    counted.calls = 0;
    ReadAll(c.text, prepared);
    EXPECT_EQ(counted.calls, c.conversions) << c.text;
  }
}

}  // namespace
