/*
 * Turns a LayoutFaultInfo into the message users see and supplies its cleared state. Codes with
 * fixed text are looked up first. The rest are formatted from the fault's details and the file
 * name; each such case checks that the detail it needs is in range, and otherwise returns an empty
 * text and false. KeySetLineName maps a key-set number to a modifier role name first, then to an
 * accent level name.
 */
#include "layoutfiles/layout_fault.h"

#include <cstring>

#include "layoutfiles/text_loss.h"
#include "platform/wtext.h"

namespace {

// The messages without details, by code. Their wording is what users have always been shown
// (misspelling included), and layout authors search for it.
struct FixedMessage {
  LayoutFault code;
  const WChar* text;
};

constexpr FixedMessage kFixedMessages[] = {
    {LayoutFault::InvalidHardware, u"Invalid Hardware parameter value"},
    {LayoutFault::InvalidKeypressTimeout, u"Invalid KeypressTimeout parameter"},
    {LayoutFault::TooManyExecs, u"Too many Exec's defined"},
    {LayoutFault::InvalidExecId, u"Invalid Exec ID parameter"},
    {LayoutFault::ExecIdOutOfRange, u"Exec ID parameter should be in range 0000 .. 00FF "},
    {LayoutFault::ClosingQuoteMissing, u"Closing qote missed"},
    {LayoutFault::InvalidPressLevel, u"Invalid press level"},
    {LayoutFault::InvalidScanWord, u"Invalid scan code in Key parameter"},
    {LayoutFault::TooManyKeys, u"Too many keys defined"},
    {LayoutFault::TooManyCodes, u"Too many code definitions"},
    {LayoutFault::NoLayoutName, u"No valid layout name was found!"},
    {LayoutFault::NoLayoutHint, u"No valid layout hint text was found!"},
};

// The columns as the code messages name them, by OutputColumn.
constexpr const WChar* kColumnNames[kColumns] = {
    u"Normal",     u"Accented",     u"Accented2",     u"Accented3",
    u"ICQ Normal", u"ICQ Accented", u"ICQ Accented2", u"ICQ Accented3",
};

// Level 0 is spelled "Key"; level n otherwise is "Key" followed by n + 1, so level 2 gives "Key3".
bool PressLevelKeyword(int pressLevel, WChar* keyword, size_t capacity) {
  if (pressLevel == 0) return wtext::Copy(keyword, capacity, u"Key");
  return wtext::Format(keyword, capacity, u"Key%d", pressLevel + 1);
}

// Details that no reader leaves make no message rather than a wrong one.
bool NoMessage(WChar* text) {
  text[0] = 0;
  return false;
}

}  // namespace

// memset zeroes every field, including the keyword text and the scan word. Each detail the message
// cases test for range then starts at -1, meaning not given.
void ClearLayoutFault(LayoutFaultInfo& fault) {
  std::memset(&fault, 0, sizeof fault);
  fault.code = LayoutFault::None;
  fault.pressLevel = -1;
  fault.definedLevels = -1;
  fault.codeIndex = -1;
  fault.codesPerGroup = -1;
  fault.outputColumn = -1;
  fault.word = -1;
  fault.column = -1;
}

LayoutFaultInfo MakeLayoutFault(LayoutFault code) {
  LayoutFaultInfo fault;
  ClearLayoutFault(fault);
  fault.code = code;
  return fault;
}

// These are the faults whose messages name the file itself, which is why SetLayoutError gives them
// the plain box and no line.
bool IsPlainLayoutFault(LayoutFault code) {
  return code == LayoutFault::FileNameTooLong || code == LayoutFault::CannotOpen || code == LayoutFault::FileTooLong ||
         code == LayoutFault::NameNotStorable;
}

// Key sets below kAccentKeySet are modifier roles in ModifierRole order, the next ones are accent
// levels 1..3, and any other number gives an empty name.
const WChar* KeySetLineName(uint8_t keySet) {
  if (keySet < kAccentKeySet) return kModifierRoles[keySet].name;
  if (keySet < kKeySetLines) return kAccentRoles[keySet - kAccentKeySet].name;
  return u"";
}

bool FormatLayoutFault(const LayoutFaultInfo& fault, const WChar* fileName, WChar* text, size_t capacity) {
  if (capacity == 0) return false;
  // The fixed messages are checked before the switch, so a code listed there never reaches its
  // case below.
  for (const FixedMessage& m : kFixedMessages) {
    if (m.code == fault.code) return wtext::Copy(text, capacity, m.text);
  }
  switch (fault.code) {
    case LayoutFault::FileNameTooLong:
      return wtext::Format(text, capacity,
                           u"File name \"%s\" is too long: a layout file name has at most 62 characters", fileName);
    case LayoutFault::CannotOpen:
      return wtext::Format(text, capacity, u"Error opening file \"%s\" for reading", fileName);
    case LayoutFault::FileTooLong:
      static_assert(kMaxTextBytes == 66558, "the message names the limit");
      return wtext::Format(text, capacity, u"File \"%s\" is too long: a layout file has at most 66558 bytes", fileName);
    case LayoutFault::NameNotStorable: {
      // column is the index in the file name of the character that cannot be stored; out of range,
      // it makes no message.
      if (fault.column < 0 || static_cast<size_t>(fault.column) >= wtext::Length(fileName)) return NoMessage(text);
      WChar character[32];
      DescribeCharacter(fileName, static_cast<size_t>(fault.column), character, 32);
      return wtext::Format(text, capacity,
                           u"Layout file \"%s\" is left out: its name holds the character %s, which the configuration "
                           u"file cannot store",
                           fileName, character);
    }
    case LayoutFault::UnknownKeyword: return wtext::Format(text, capacity, u"Invalid keyword \"%s\"", fault.keyword);
    case LayoutFault::InvalidKeySet:
      if (fault.keySet >= kKeySetLines) return NoMessage(text);
      return wtext::Format(text, capacity, u"Invalid %s parameter", KeySetLineName(fault.keySet));
    case LayoutFault::AccentKeyTooLate:
      if (fault.keySet < kAccentKeySet || fault.keySet >= kKeySetLines) return NoMessage(text);
      return wtext::Format(text, capacity, u"%s should be specified before any KeyX definition",
                           KeySetLineName(fault.keySet));
    case LayoutFault::AccentLevelMissing:  // names the level below the line's
      // The line must be accent level 2 or 3, because the message names the level below it; for
      // example, an AccentKey3 line names AccentKey2.
      if (fault.keySet <= kAccentKeySet || fault.keySet >= kKeySetLines) return NoMessage(text);
      return wtext::Format(text, capacity, u"%s is not defined!", KeySetLineName(fault.keySet - 1));
    case LayoutFault::MissingKeyLevel: {
      WChar keyword[8];
      // Eight units hold at most "Key6" plus its terminator. The scan word prints in hex without
      // padding, for example "Missing Key2 1E definition".
      if (fault.pressLevel < 0 || !PressLevelKeyword(fault.pressLevel, keyword, 8)) return NoMessage(text);
      return wtext::Format(text, capacity, u"Missing %s %X definition", keyword, static_cast<unsigned>(fault.scanWord));
    }
    case LayoutFault::InvalidCode:
      if (fault.outputColumn < 0 || fault.outputColumn >= kColumns) return NoMessage(text);
      return wtext::Format(text, capacity, u"Invalid <%s> code definition", kColumnNames[fault.outputColumn]);
    case LayoutFault::ExecIdNotFound:
      return wtext::Format(text, capacity, u"Exec ID %04X not found", static_cast<unsigned>(fault.execId));
    // None formats to empty text and returns true, unlike a code with no message, which returns
    // false.
    case LayoutFault::None: text[0] = 0; return true;
    default: return NoMessage(text);
  }
}
