// Every fault the layout reader reports, each with a stable code and the details that its message
// and a tool's explanation need. The message is made from the code and the details alone, so a
// program that wants to say more (tarvin-check) switches on the code instead of reading the text.
// Codes keep their numbers: new faults take new numbers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "layoutfiles/key_roles.h"
#include "layoutfiles/line_reader.h"
#include "layoutfiles/model.h"

enum class LayoutFault : uint8_t {
  None = 0,

  // The file as a whole; shown as a plain sentence that names the file, without a line.
  FileNameTooLong = 1,  // the name does not fit a layout's file name
  CannotOpen = 2,       // the file cannot be opened or read
  FileTooLong = 3,      // longer than kMaxTextBytes
  NameNotStorable = 4,  // `column`: the character of the name the configuration file cannot store

  // One line: shown as "<file>(<line>): <message>". `lineStart` is the byte offset in the text at
  // which the line reader began the refused line (ReadLayoutLine from there yields it again);
  // `column`, where given, is the unit of the line's value at which the refused part starts.
  UnknownKeyword = 20,  // `keyword`, lower case
  InvalidHardware = 21,
  InvalidKeySet = 22,       // `keySet`; `word`: which word (0 first), at `column`
  AccentKeyTooLate = 23,    // `keySet`: an accent set's line after the first Key line
  AccentLevelMissing = 24,  // `keySet`: an accent set given while the level below is empty
  InvalidKeypressTimeout = 25,
  TooManyExecs = 26,
  InvalidExecId = 27,        // `column`: where the ID should start
  ExecIdOutOfRange = 28,     // `execId`
  ClosingQuoteMissing = 29,  // `column`: the opening quote
  InvalidPressLevel = 30,    // a caller asked for a level that no keyword names
  InvalidScanWord = 31,      // `pressLevel`; the scan word should start at `column`
  TooManyKeys = 32,          // `pressLevel`, `scanWord`: a new key past the table's end
  MissingKeyLevel = 33,      // `pressLevel`, `scanWord`; `definedLevels`: the key's levels so far
  // A Key line's code: `pressLevel`, `scanWord`, `codesPerGroup` (1 + the accent levels).
  InvalidCode = 34,   // `codeIndex`: which code (0 first), for `outputColumn`, at `column` (the value's end
                      // when the line has no more codes)
  TooManyCodes = 35,  // `codeIndex`: the codes read; the text left starts at `column`

  // The end of the file; the line is one past the last.
  NoLayoutName = 40,
  NoLayoutHint = 41,
  ExecIdNotFound = 42,  // `execId`, used by the key `scanWord` at `pressLevel` for `outputColumn`
};

// Which key set line a fault is about: a ModifierRole, or kAccentKeySet + level - 1 for AccentKey,
// AccentKey2 and AccentKey3.
constexpr uint8_t kAccentKeySet = kModifierRoleCount;
constexpr uint8_t kKeySetLines = kModifierRoleCount + kAccentLevels;

struct LayoutFaultInfo {
  LayoutFault code;
  uint8_t keySet;        // see kAccentKeySet
  int8_t pressLevel;     // 0 for Key .. 5 for Key6; -1 none
  int8_t definedLevels;  // the press levels the key had
  int8_t codeIndex;      // which code of a Key line, 0 first; -1 none
  int8_t codesPerGroup;  // a Key line's codes before its ICQ group
  int8_t outputColumn;   // OutputColumn; -1 none
  int8_t word;           // which word of a key set, 0 first; -1 none
  int16_t column;        // unit of the line's value; -1 none
  uint16_t scanWord;
  uint16_t execId;
  uint32_t lineStart;  // byte offset of the refused line in the text; end faults: the text's end
  WChar keyword[kKeywordLength];
};

// No fault: code None and every index -1.
void ClearLayoutFault(LayoutFaultInfo& fault);
// A fault with this code and nothing else known yet.
LayoutFaultInfo MakeLayoutFault(LayoutFault code);

// Whether the fault is about the file as a whole (a plain sentence) rather than one of its lines.
bool IsPlainLayoutFault(LayoutFault code);

// The fault's message: for a plain fault the whole sentence naming `fileName`, for a line fault the
// message alone (the box frames it with the file and the line). False when it did not fit.
bool FormatLayoutFault(const LayoutFaultInfo& fault, const WChar* fileName, WChar* text, size_t capacity);

// The keyword of a key set line as messages spell it ("ShiftKey", "CapslockKey", "AccentKey2"); empty
// for a number that names none.
const WChar* KeySetLineName(uint8_t keySet);
