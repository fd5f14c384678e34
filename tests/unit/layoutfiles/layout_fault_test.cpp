// The reader's faults as codes with details: each fault of a small layout text comes back with its
// code and the details a program acts on, and the message made from them is the one shown.
#include "layoutfiles/layout_fault.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "layoutfiles/key_line.h"
#include "layoutfiles/layout_reader.h"
#include "platform/sim/codepage.h"

namespace {

// The tests' texts are ASCII; no device is needed to decode them.
bool AsciiToWide(void*, const char* bytes, WChar* out, size_t capacity) {
  size_t i = 0;
  for (; bytes[i] != 0; ++i) {
    // The copy stops with false before writing a character that would leave no room for the
    // terminator. With capacity 4, "abc" is copied and ended at out[3], while "abcd" fails at i =
    // 3 because 3 + 1 >= 4.
    if (i + 1 >= capacity) return false;
    // The cast through uint8_t makes a byte above 0x7F widen to its own value, not to a
    // sign-extended negative one.
    out[i] = static_cast<uint8_t>(bytes[i]);
  }
  out[i] = 0;
  return true;
}
// AsciiToWide ignores its first argument, so the decoder carries no context.
constexpr AnsiDecoder kAscii{&AsciiToWide, nullptr};

const std::string kHead = "Layout T\r\nHint H\r\n";  // lines 1 and 2

// Each number from first to first + count - 1 is put through the one format and appended as a
// line. For example, Repeat("Exec %04X x.exe\r\n", 17, 0) gives ids 0000 to 0010, so the 17th line
// reads "Exec 0010". snprintf cuts any line longer than 63 characters to fit the buffer.
std::string Repeat(const char* format, int count, int first) {
  std::string out;
  for (int i = first; i < first + count; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, format, i);
    out += line;
  }
  return out;
}

// What a fault should say; -1 and 0 where it says nothing. Fields in the record's order.
struct Expected {
  // The defaults of -1, 0 and "" are the values the fault record must hold for every detail a
  // fault leaves unset, since every field is compared in each case.
  LayoutFault code;
  int line;
  const char* refused = nullptr;  // how the refused line starts; nullptr for the end of the file
  int keySet = 0;
  int pressLevel = -1;
  int definedLevels = -1;
  int codeIndex = -1;
  int codesPerGroup = -1;
  int outputColumn = -1;
  int word = -1;
  int column = -1;
  unsigned scanWord = 0;
  unsigned execId = 0;
  const char* keyword = "";
};

// text is handed to the reader whole; expect is checked against the single fault that reading it
// produces.
struct FaultCase {
  std::string text;
  Expected expect;
};

// These are the key-set numbers the cases expect for AccentKey2 and AccentKey3: one and two past
// the AccentKey set.
constexpr uint8_t kAccent2Set = kAccentKeySet + 1;
constexpr uint8_t kAccent3Set = kAccentKeySet + 2;

TEST(LayoutFault, EachFaultComesBackWithItsCodeAndDetails) {
  using F = LayoutFault;
  const FaultCase cases[] = {
      {kHead + "FOO bar\r\n", {.code = F::UnknownKeyword, .line = 3, .refused = "FOO", .keyword = "foo"}},
      {kHead + "Hardware Psion\r\n", {.code = F::InvalidHardware, .line = 3, .refused = "Hardware"}},
      {kHead + "CapslockKey 0014 01G4\r\n",
       {.code = F::InvalidKeySet, .line = 3, .refused = "Capslock", .keySet = RoleCapsLock, .word = 1, .column = 5}},
      {kHead + "AltKey 0100\r\n",
       {.code = F::InvalidKeySet, .line = 3, .refused = "AltKey", .keySet = RoleAlt, .word = 0, .column = 0}},
      {kHead + "AccentKey 00C0\r\nAccentKey2 00C1 00C2 zz\r\n",
       {.code = F::InvalidKeySet, .line = 4, .refused = "AccentKey2", .keySet = kAccent2Set, .word = 2, .column = 10}},
      {kHead + "Key 0041 c0061\r\nAccentKey3 00C0\r\n",
       {.code = F::AccentKeyTooLate, .line = 4, .refused = "AccentKey3", .keySet = kAccent3Set}},
      {kHead + "AccentKey 00C0\r\nAccentKey3 01C0\r\n",
       {.code = F::AccentLevelMissing, .line = 4, .refused = "AccentKey3", .keySet = kAccent3Set}},
      {kHead + "KeypressTimeout 12\r\n", {.code = F::InvalidKeypressTimeout, .line = 3, .refused = "Keypress"}},
      {kHead + Repeat("Exec %04X x.exe\r\n", 17, 0), {.code = F::TooManyExecs, .line = 19, .refused = "Exec 0010"}},
      {kHead + "Exec zz\r\n", {.code = F::InvalidExecId, .line = 3, .refused = "Exec zz", .column = 0}},
      {kHead + "Exec 0100 x.exe\r\n",
       {.code = F::ExecIdOutOfRange, .line = 3, .refused = "Exec 0100", .execId = 0x0100}},
      {kHead + "Exec 0001 \"a b.exe\r\n",
       {.code = F::ClosingQuoteMissing, .line = 3, .refused = "Exec 0001", .column = 5}},
      {kHead + "Key2 41 c0041\r\n",
       {.code = F::InvalidScanWord, .line = 3, .refused = "Key2 41", .pressLevel = 1, .column = 0}},
      {kHead + Repeat("Key %04X c0061\r\n", 201, 0x0101),
       {.code = F::TooManyKeys, .line = 203, .refused = "Key 01C9", .pressLevel = 0, .scanWord = 0x01C9}},
      {kHead + "Key 0041 c0061\r\nKey3 0041 c0062\r\n",
       {.code = F::MissingKeyLevel,
        .line = 4,
        .refused = "Key3",
        .pressLevel = 2,
        .definedLevels = 1,
        .scanWord = 0x0041}},
      {kHead + "Key 0141 c0061\r\nKey 0141 c0062\r\n",
       {.code = F::MissingKeyLevel,
        .line = 4,
        .refused = "Key 0141 c0062",
        .pressLevel = 0,
        .definedLevels = 1,
        .scanWord = 0x0141}},
      // A wrong code, and a code that is not there: the column is then the value's end.
      {kHead + "AccentKey 00C0\r\nKey 0041 c0061 c00E1  x0062\r\n",
       {.code = F::InvalidCode,
        .line = 4,
        .refused = "Key 0041",
        .pressLevel = 0,
        .codeIndex = 2,
        .codesPerGroup = 2,
        .outputColumn = ColIcqNormal,
        .column = 18,
        .scanWord = 0x0041}},
      {kHead + "AccentKey 00C0\r\nAccentKey2 01C0\r\nKey4 0041 c0061 c0062\r\n",
       {.code = F::MissingKeyLevel,
        .line = 5,
        .refused = "Key4",
        .pressLevel = 3,
        .definedLevels = 0,
        .scanWord = 0x0041}},
      {kHead + "AccentKey 00C0\r\nAccentKey2 01C0\r\nKey 0041 c0061 c0062\r\n",
       {.code = F::InvalidCode,
        .line = 5,
        .refused = "Key 0041",
        .pressLevel = 0,
        .codeIndex = 2,
        .codesPerGroup = 3,
        .outputColumn = ColAccented2,
        .column = 16,
        .scanWord = 0x0041}},
      {kHead + "Key 0042 c0061\r\nKey2 0042 c0062 c0063 c0064 ; ICQ\r\n",
       {.code = F::TooManyCodes,
        .line = 4,
        .refused = "Key2 0042",
        .pressLevel = 1,
        .codeIndex = 2,
        .codesPerGroup = 1,
        .column = 17,
        .scanWord = 0x0042}},
      {"", {.code = F::NoLayoutName, .line = 1}},
      {"Hint H\r\n\r\n", {.code = F::NoLayoutName, .line = 3}},
      {"Layout T\r\n", {.code = F::NoLayoutHint, .line = 2}},
      {kHead + "Exec 0001 a.exe\r\nKey 0041 c0061\r\nKey2 0041 c0062 e0007\r\n",
       {.code = F::ExecIdNotFound,
        .line = 6,
        .pressLevel = 1,
        .outputColumn = ColIcqNormal,
        .scanWord = 0x0041,
        .execId = 0x0007}},
  };
  // One layout and one error record serve every case, so each failing read must set every checked
  // field afresh. A detail left from an earlier case would show up as a mismatch.
  auto layout = std::make_unique<KeyLayout>();
  auto error = std::make_unique<LayoutError>();
  for (const FaultCase& c : cases) {
    const Expected& e = c.expect;
    // The reader gets two zero bytes beyond the string's own terminator. c.text stays without
    // them, so the offsets below are measured against the text proper.
    const std::string text = c.text + std::string(2, '\0');
    // The trace names the case in any failure, cut to 80 characters so the long Repeat texts do
    // not flood the output.
    SCOPED_TRACE(c.text.substr(0, 80));
    // An accepted text would leave no fault to inspect, so this case ends the loop at once.
    ASSERT_FALSE(ReadLayoutText(u"F.TVL", text.c_str(), *layout, *error, kAscii));
    const LayoutFaultInfo& f = error->fault;
    EXPECT_EQ(f.code, e.code);
    // Every case here is a fault found while reading lines, so each one gets the reader's box;
    // file-level faults in a later test may get the plain box.
    EXPECT_EQ(error->box, ReaderErrorBox);
    EXPECT_EQ(error->lineNumber, e.line);
    EXPECT_EQ(f.keySet, e.keySet);
    EXPECT_EQ(f.pressLevel, e.pressLevel);
    EXPECT_EQ(f.definedLevels, e.definedLevels);
    EXPECT_EQ(f.codeIndex, e.codeIndex);
    EXPECT_EQ(f.codesPerGroup, e.codesPerGroup);
    EXPECT_EQ(f.outputColumn, e.outputColumn);
    EXPECT_EQ(f.word, e.word);
    EXPECT_EQ(f.column, e.column);
    EXPECT_EQ(f.scanWord, e.scanWord);
    EXPECT_EQ(f.execId, e.execId);
    EXPECT_EQ(sim::ToUtf8(f.keyword), e.keyword);
    // The offset leads to the refused line, or to the text's end for the end checks.
    ASSERT_LE(f.lineStart, c.text.size());
    // Blanks, tabs and line ends at or after the offset are skipped, so the comparison starts at
    // the first word of the refused line.
    size_t at = f.lineStart;
    while (at < c.text.size() && static_cast<uint8_t>(c.text[at]) <= 0x20) ++at;
    // For the faults found only at the end (no name, no hint, an unknown Exec ID), the offset must
    // lead past trailing blank lines to the end of the text.
    if (e.refused == nullptr) {
      EXPECT_EQ(at, c.text.size());
    } else {
      EXPECT_EQ(c.text.compare(at, std::strlen(e.refused), e.refused), 0) << c.text.substr(at, 20);
    }
    // The code and details alone make the message the box shows.
    WChar again[kLayoutErrorTextLength];
    // Only the record and the file name are passed here. Matching the stored text shows that the
    // message depends on nothing but the code and its details.
    EXPECT_TRUE(FormatLayoutFault(f, u"F.TVL", again, kLayoutErrorTextLength));
    EXPECT_EQ(sim::ToUtf8(again), sim::ToUtf8(error->text));
    EXPECT_NE(error->text[0], 0);
  }
}

// A line cut at its length limit goes on as another line with the same number: the offset tells
// which part was refused.
TEST(LayoutFault, NamesThePartOfACutLine) {
  const std::string first = "Key 0042 c0062" + std::string(250 - 14, ' ');
  const std::string text = kHead + first + "Key 0042 c0063\r\n" + std::string(2, '\0');
  auto layout = std::make_unique<KeyLayout>();
  auto error = std::make_unique<LayoutError>();
  ASSERT_FALSE(ReadLayoutText(u"F.TVL", text.c_str(), *layout, *error, kAscii));
  EXPECT_EQ(error->fault.code, LayoutFault::MissingKeyLevel);
  EXPECT_EQ(error->lineNumber, 3);
  // kHead is 18 bytes (10 + 8), so the refused part starts at offset 268, past the 250 characters
  // of the first part.
  EXPECT_EQ(error->fault.lineStart, kHead.size() + 250);
}

// This is what a fake file source serves: its bytes, and whether opening it succeeds.
struct Bytes {
  std::string bytes;
  bool opens;
};

// At most capacity bytes are copied and their count reported, but the result is opens alone. With
// opens false the buffer is still filled, so a CannotOpen fault must come from the return value
// and not from the content.
bool ReadBytes(void* context, const WChar*, uint8_t* buffer, size_t capacity, size_t* bytesRead) {
  const Bytes& b = *static_cast<const Bytes*>(context);
  *bytesRead = b.bytes.size() < capacity ? b.bytes.size() : capacity;
  std::memcpy(buffer, b.bytes.data(), *bytesRead);
  return b.opens;
}

// Faults of the file as a whole have no line; their sentence names the file whole.
TEST(LayoutFault, FileFaultsAreCodedAndNameTheFile) {
  auto layout = std::make_unique<KeyLayout>();
  auto error = std::make_unique<LayoutError>();
  // This name is 63 characters, one more than the 62 a layout file name may have. The empty text
  // shows that the name is refused before any text is read.
  const std::u16string longName(63, u'n');
  EXPECT_FALSE(ReadLayoutText(longName.c_str(), "", *layout, *error, kAscii));
  EXPECT_EQ(error->fault.code, LayoutFault::FileNameTooLong);

  // kMaxTextBytes + 1 bytes is one byte too many. Exactly kMaxTextBytes of ';' is accepted as
  // length but reads as nothing but comment, so the next fault, the missing name, comes up
  // instead.
  const struct {
    Bytes source;
    LayoutFault code;
  } cases[] = {
      {{"Layout T\r\nHint H\r\n", false}, LayoutFault::CannotOpen},
      {{std::string(kMaxTextBytes + 1, ';'), true}, LayoutFault::FileTooLong},
      {{std::string(kMaxTextBytes, ';'), true}, LayoutFault::NoLayoutName},
  };
  for (const auto& c : cases) {
    // A mutable copy is made because the source takes its context as a plain void pointer.
    Bytes source = c.source;
    EXPECT_FALSE(ReadLayoutFileFrom(u"B.TVL", LayoutFileSource{&ReadBytes, &source}, kAscii, *layout, *error));
    EXPECT_EQ(error->fault.code, c.code);
    // Whether the fault gets the plain box or the reader's box is decided by its code alone,
    // through IsPlainLayoutFault.
    EXPECT_EQ(error->box, IsPlainLayoutFault(c.code) ? PlainErrorBox : ReaderErrorBox);
    WChar again[kLayoutErrorTextLength];
    EXPECT_TRUE(FormatLayoutFault(error->fault, u"B.TVL", again, kLayoutErrorTextLength));
    EXPECT_EQ(sim::ToUtf8(again), sim::ToUtf8(error->text));
  }
}

TEST(LayoutFault, KeyLinesReportTheLevelAskedForAndClearOnSuccess) {
  auto layout = std::make_unique<KeyLayout>();
  ClearLayout(*layout);
  LayoutFaultInfo fault;
  // Press levels count from 0 (Key is level 0, Key2 level 1), so kMaxPressLevels is one past the
  // last level and is refused.
  EXPECT_FALSE(ReadKeyLine(*layout, kMaxPressLevels, u"0041 c0061", fault));
  EXPECT_EQ(fault.code, LayoutFault::InvalidPressLevel);
  // The same record is reused here, so a successful line must reset the code to None and the
  // column to -1.
  EXPECT_TRUE(ReadKeyLine(*layout, 0, u"0041 c0061", fault));
  EXPECT_EQ(fault.code, LayoutFault::None);
  EXPECT_EQ(fault.column, -1);
}

// Details that no reader leaves make no message rather than a wrong one.
TEST(LayoutFault, DetailsOutOfRangeMakeNoMessage) {
  LayoutFaultInfo fault = MakeLayoutFault(LayoutFault::InvalidCode);
  // kColumns is one past the last column index.
  fault.outputColumn = kColumns;
  // The buffer is prefilled with 'x', so text[0] being 0 shows that a refused format clears the
  // buffer.
  WChar text[64] = {u'x'};
  EXPECT_FALSE(FormatLayoutFault(fault, u"F.TVL", text, 64));
  EXPECT_EQ(text[0], 0);
  fault = MakeLayoutFault(LayoutFault::AccentLevelMissing);
  fault.keySet = kAccentKeySet;  // AccentKey has no level below it
  EXPECT_FALSE(FormatLayoutFault(fault, u"F.TVL", text, 64));
  fault = MakeLayoutFault(LayoutFault::AccentKeyTooLate);
  fault.keySet = RoleShift;  // not an accent set
  EXPECT_FALSE(FormatLayoutFault(fault, u"F.TVL", text, 64));
  fault = MakeLayoutFault(LayoutFault::InvalidKeySet);
  // kKeySetLines is one past the last key-set number.
  fault.keySet = kKeySetLines;
  EXPECT_FALSE(FormatLayoutFault(fault, u"F.TVL", text, 64));
  fault = MakeLayoutFault(LayoutFault::NameNotStorable);
  // Column 5 lies past the last character, index 4, of the five-character name "a.TVL".
  fault.column = 5;
  EXPECT_FALSE(FormatLayoutFault(fault, u"a.TVL", text, 64)) << "the column is past the name";
  // No fault formats to an empty message and still counts as success.
  EXPECT_TRUE(FormatLayoutFault(MakeLayoutFault(LayoutFault::None), u"F.TVL", text, 64));
  EXPECT_EQ(text[0], 0);
}

}  // namespace
