/*
 * Parses Key..Key6 lines into the layout's key table. Each line gives a scan word and the output
 * codes for one press level. The codes are read group by group: Normal, then each accent level the
 * layout has, then optionally the same again for the ICQ columns. A fill table copies each code
 * into the more specific columns that fall back on it, so all eight columns are set even when
 * fewer codes are given. An optional open-addressed index over scan words finds a key's existing
 * definition; the overloads without it search the table.
 */
#include "layoutfiles/key_line.h"

#include <cstring>

#include "layoutfiles/line_reader.h"
#include "layoutfiles/value_reader.h"

namespace {

struct Level {
  uint8_t kinds[kColumns];
  uint16_t values[kColumns];
};

// One code of the line: read into `column`, then copied into the columns that fall back on it.
struct FillStep {
  int column;
  int copies[kColumns - 1];
  int copyCount;
};

// The order of the steps matters, because a later step overwrites what an earlier one copied. With
// an accent set, kAccented replaces the Normal code already copied into Accented and the columns
// after it. Accented2 then keeps the Accented code unless kAccented2 reads its own.
constexpr FillStep kNormal = {
    ColNormal,
    {ColAccented, ColAccented2, ColAccented3, ColIcqNormal, ColIcqAccented, ColIcqAccented2, ColIcqAccented3},
    7};
constexpr FillStep kAccented = {
    ColAccented, {ColAccented2, ColAccented3, ColIcqAccented, ColIcqAccented2, ColIcqAccented3}, 5};
constexpr FillStep kAccented2 = {ColAccented2, {ColAccented3, ColIcqAccented2, ColIcqAccented3}, 3};
constexpr FillStep kAccented3 = {ColAccented3, {ColIcqAccented3}, 1};
constexpr FillStep kIcqNormal = {ColIcqNormal, {ColIcqAccented, ColIcqAccented2, ColIcqAccented3}, 3};
constexpr FillStep kIcqAccented = {ColIcqAccented, {ColIcqAccented2, ColIcqAccented3}, 2};
constexpr FillStep kIcqAccented2 = {ColIcqAccented2, {ColIcqAccented3}, 1};
constexpr FillStep kIcqAccented3 = {ColIcqAccented3, {}, 0};

// Where the codes of one line are read, for the fault that names one of them.
struct CodeCursor {
  const WChar* value;  // the line's value
  const WChar* text;   // the next code
  int read;            // codes read so far
};

// The column of a fault is the offset of the first non-blank at or after `at`, counted from the
// start of the line's value.
int16_t ColumnOf(const WChar* value, const WChar* at) {
  while (IsBlank(*at)) ++at;
  return static_cast<int16_t>(at - value);
}

// On a bad code, records which code failed (the 0-based count read so far) and which column it was
// meant for. On success, advances the cursor and writes the column and every copy of it.
bool ReadStep(const FillStep& step, CodeCursor& cursor, Level& level, LayoutFaultInfo& fault) {
  OutputKind kind;
  uint16_t value;
  if (!ReadOutputCode(cursor.text, kind, value)) {
    fault.code = LayoutFault::InvalidCode;
    fault.codeIndex = static_cast<int8_t>(cursor.read);
    fault.outputColumn = static_cast<int8_t>(step.column);
    fault.column = ColumnOf(cursor.value, cursor.text);
    return false;
  }
  ++cursor.read;
  level.kinds[step.column] = kind;
  level.values[step.column] = value;
  for (int i = 0; i < step.copyCount; ++i) {
    level.kinds[step.copies[i]] = kind;
    level.values[step.copies[i]] = value;
  }
  return true;
}

// Multiplies in 32 bits and keeps the top 9 bits of the product by shifting right 23, so the home
// slot is always 0..511.
size_t Home(ScanWord word) { return (static_cast<uint32_t>(word) * 0x9E3779B1u) >> 23; }

static_assert(kKeyIndexSlots == 1 << 9, "Home yields 9 bits");

// Both walks are bounded by the table, so that an index that was not cleared with its layout can
// make a lookup miss but never loop.
int FindIndexed(const KeyLayout& layout, const KeyIndex& index, ScanWord word) {
  // Linear probing. A free slot ends the search, because AddIndexed fills the first free slot from
  // the home slot. An entry beyond keyCount, or one holding another scan word, is skipped.
  size_t slot = Home(word);
  for (int probe = 0; probe < kKeyIndexSlots; ++probe, slot = (slot + 1) % kKeyIndexSlots) {
    const int entry = index.slots[slot];
    if (entry == 0) return -1;
    if (entry <= layout.keyCount && layout.keys[entry - 1].scanWord == word) return entry - 1;
  }
  return -1;
}

// Stores the table index plus one in the first free slot from the home slot. The header's
// assertion keeps kMaxKeys below the slot count, so a free slot remains as long as the index and
// the layout started empty together.
void AddIndexed(KeyIndex& index, ScanWord word, int key) {
  size_t slot = Home(word);
  for (int probe = 0; probe < kKeyIndexSlots; ++probe, slot = (slot + 1) % kKeyIndexSlots) {
    if (index.slots[slot] == 0) {
      index.slots[slot] = static_cast<uint8_t>(key + 1);
      return;
    }
  }
}

bool ReadLevel(KeyLayout& layout, KeyIndex* index, int pressLevel, const WChar* value, LayoutFaultInfo& fault) {
  ClearLayoutFault(fault);
  fault.pressLevel = static_cast<int8_t>(pressLevel);
  if (pressLevel < 0 || pressLevel >= kMaxPressLevels) {
    fault.code = LayoutFault::InvalidPressLevel;
    fault.pressLevel = -1;  // a level no keyword names
    return false;
  }
  const WChar* text = value;
  uint16_t scanWord;
  if (!ReadHexWord(text, scanWord) || KeyCode(scanWord) == 0) {
    fault.code = LayoutFault::InvalidScanWord;
    fault.column = ColumnOf(value, value);
    return false;
  }
  fault.scanWord = scanWord;

  // An existing definition is found by its scan word. A new one goes at keyCount, and kMaxKeys is
  // checked before anything is written.
  int found = index != nullptr ? FindIndexed(layout, *index, scanWord) : FindKeyIndex(layout, scanWord);
  const bool isNew = found < 0;
  if (isNew) {
    if (layout.keyCount >= kMaxKeys) {
      fault.code = LayoutFault::TooManyKeys;
      return false;
    }
    found = layout.keyCount;
  }
  // Levels must arrive in order. A Key2 line (level 1) needs the key to hold exactly one level, so
  // a new key accepts only Key, and a second Key line for the same word is refused. definedLevels
  // is clamped when it is stored in the fault.
  const int definedLevels = isNew ? 0 : layout.keys[found].pressLevels;
  if (definedLevels != pressLevel) {
    fault.code = LayoutFault::MissingKeyLevel;
    fault.definedLevels = static_cast<int8_t>(definedLevels < kMaxPressLevels ? definedLevels : kMaxPressLevels);
    return false;
  }

  const bool a1 = !KeySetEmpty(layout.accentKeys);
  const bool a2 = !KeySetEmpty(layout.accent2Keys);
  const bool a3 = !KeySetEmpty(layout.accent3Keys);
  // Each group has 1 code plus one for each non-empty accent set. With AccentKey and AccentKey2
  // set, a group is 3 codes, so a line with both groups has 6.
  fault.codesPerGroup = static_cast<int8_t>(1 + a1 + a2 + a3);
  CodeCursor cursor{value, text, 0};
  // Codes go into a local Level. The key table is touched only after the whole line has parsed,
  // which is why a failing line leaves no trace.
  Level level = {};
  if (!ReadStep(kNormal, cursor, level, fault)) return false;
  if (a1 && !ReadStep(kAccented, cursor, level, fault)) return false;
  if (a2 && !ReadStep(kAccented2, cursor, level, fault)) return false;
  if (a3 && !ReadStep(kAccented3, cursor, level, fault)) return false;
  // Text left after the first group starts the ICQ group, which must then be complete. Without
  // that group, the ICQ columns keep the copies made from the first group.
  if (*cursor.text != 0) {
    if (!ReadStep(kIcqNormal, cursor, level, fault)) return false;
    if (a1 && !ReadStep(kIcqAccented, cursor, level, fault)) return false;
    if (a2 && !ReadStep(kIcqAccented2, cursor, level, fault)) return false;
    if (a3 && !ReadStep(kIcqAccented3, cursor, level, fault)) return false;
  }
  // Text left after both groups is one code too many; codeIndex names it.
  if (*cursor.text != 0) {
    fault.code = LayoutFault::TooManyCodes;
    fault.codeIndex = static_cast<int8_t>(cursor.read);
    fault.column = ColumnOf(value, cursor.text);
    return false;
  }

  KeyDef& key = layout.keys[found];
  // A new definition is created, indexed and counted only now. Its index entry is `found`, which
  // equals keyCount before the increment.
  if (isNew) {
    key = KeyDef{};
    key.scanWord = scanWord;
    if (index != nullptr) AddIndexed(*index, scanWord, found);
    ++layout.keyCount;
  }
  for (int c = 0; c < kColumns; ++c) {
    key.kinds[pressLevel][c] = level.kinds[c];
    key.values[pressLevel][c] = level.values[c];
  }
  // pressLevels counts the levels defined so far, so it is also the next level a Key line may
  // define.
  ++key.pressLevels;
  // Cleared on success, so that callers see the code None.
  ClearLayoutFault(fault);
  return true;
}

// Gives an empty message on success; otherwise the fault's text, with no file name.
bool WithMessage(bool ok, const LayoutFaultInfo& fault, ReaderMessage& message) {
  if (ok) {
    message[0] = 0;
  } else {
    FormatLayoutFault(fault, u"", message, kReaderMessageLength);
  }
  return ok;
}

}  // namespace

void ClearKeyIndex(KeyIndex& index) { std::memset(index.slots, 0, sizeof index.slots); }

// Keywords are lower case only. "key" is level 0, and "key2".."key6" map to 1..5 (for example '2'
// - '1' = 1). "key1", "key7" and longer words give -1.
int KeyLineLevel(const WChar* keyword) {
  if (keyword[0] != u'k' || keyword[1] != u'e' || keyword[2] != u'y') return -1;
  if (keyword[3] == 0) return 0;
  if (keyword[3] >= u'2' && keyword[3] <= u'6' && keyword[4] == 0) return keyword[3] - u'1';
  return -1;
}

bool ReadKeyLine(KeyLayout& layout, int pressLevel, const WChar* value, LayoutFaultInfo& fault) {
  return ReadLevel(layout, nullptr, pressLevel, value, fault);
}

bool ReadKeyLine(KeyLayout& layout, KeyIndex& index, int pressLevel, const WChar* value, LayoutFaultInfo& fault) {
  return ReadLevel(layout, &index, pressLevel, value, fault);
}

bool ReadKeyLine(KeyLayout& layout, int pressLevel, const WChar* value, ReaderMessage& message) {
  LayoutFaultInfo fault;
  return WithMessage(ReadLevel(layout, nullptr, pressLevel, value, fault), fault, message);
}

bool ReadKeyLine(KeyLayout& layout, KeyIndex& index, int pressLevel, const WChar* value, ReaderMessage& message) {
  LayoutFaultInfo fault;
  return WithMessage(ReadLevel(layout, &index, pressLevel, value, fault), fault, message);
}
