/*
 * Converts between key names and the 8-bit key codes and 16-bit key words of the layout files, in
 * both directions, from two constant tables: kNamedKeys for keys with names and kFlags for the
 * modifier bits. Writing a code tries letters and digits, F1 to F24, Num0 to Num9, the table, then
 * Key_XX. Parsing tries a single character, the table, the F and Num patterns, then Key_XX.
 * ParseKeyWord takes either four hex digits or modifiers joined by "+" before one key name.
 * KeyWordName writes modifiers in kFlags order.
 */
#include "tools/common/key_names.h"

#include <cctype>
#include <cstdio>

#include "platform/virtual_keys.h"

namespace tools_common {

namespace {

// One table row. The same rows serve both directions, so a code listed twice would be written with
// its first name, and a name listed twice would parse to its first code.
struct NamedKey {
  uint8_t code;
  const char* name;
};

// Virtual-key codes with the names Windows keyboards print on them; letters and digits are their
// own characters.
constexpr NamedKey kNamedKeys[] = {
    {plat::kVkBack, "Backspace"},
    {plat::kVkTab, "Tab"},
    {plat::kVkClear, "Clear"},
    {plat::kVkReturn, "Enter"},
    {plat::kVkShift, "Shift"},
    {plat::kVkControl, "Ctrl"},
    {plat::kVkMenu, "Alt"},
    {plat::kVkPause, "Pause"},
    {plat::kVkCapital, "CapsLock"},
    {plat::kVkEscape, "Esc"},
    {plat::kVkSpace, "Space"},
    {plat::kVkPrior, "PageUp"},
    {plat::kVkNext, "PageDown"},
    {plat::kVkEnd, "End"},
    {plat::kVkHome, "Home"},
    {plat::kVkLeft, "Left"},
    {plat::kVkUp, "Up"},
    {plat::kVkRight, "Right"},
    {plat::kVkDown, "Down"},
    {plat::kVkSnapshot, "PrintScreen"},
    {plat::kVkInsert, "Insert"},
    {plat::kVkDelete, "Delete"},
    {plat::kVkLWin, "LWin"},
    {plat::kVkRWin, "RWin"},
    {plat::kVkApps, "Apps"},
    {plat::kVkMultiply, "NumMul"},
    {plat::kVkAdd, "NumAdd"},
    {plat::kVkSubtract, "NumSub"},
    {plat::kVkDecimal, "NumDot"},
    {plat::kVkDivide, "NumDiv"},
    {plat::kVkNumLock, "NumLock"},
    {plat::kVkScroll, "ScrollLock"},
    {plat::kVkLShift, "LShift"},
    {plat::kVkRShift, "RShift"},
    {plat::kVkLControl, "LCtrl"},
    {plat::kVkRControl, "RCtrl"},
    {plat::kVkLMenu, "LAlt"},
    {plat::kVkRMenu, "RAlt"},
    {plat::kVkOem1, ";"},
    {plat::kVkOemPlus, "="},
    {plat::kVkOemComma, ","},
    {plat::kVkOemMinus, "-"},
    {plat::kVkOemPeriod, "."},
    {plat::kVkOem2, "/"},
    {plat::kVkOem3, "`"},
    {plat::kVkOem4, "["},
    {plat::kVkOem5, "\\"},
    {plat::kVkOem6, "]"},
    {plat::kVkOem7, "'"},

};

struct Flag {
  uint16_t bit;
  const char* name;
};
// The order of this array is the order KeyWordName writes modifiers, so 0x0700 plus a key gives
// "Ctrl+Alt+Shift+...".
constexpr Flag kFlags[] = {{0x0200, "Ctrl"}, {0x0400, "Alt"}, {0x0100, "Shift"}, {0x0800, "Win"}};

// Compares ASCII letters without case. The cast to unsigned char keeps bytes above 0x7F from
// reaching tolower as negative values, which is undefined.
bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Needs exactly `digits` hex digits, with no sign or prefix. For example, "1a" with 2 gives 26.
// `value` is written only on success.
bool ParseHex(std::string_view text, size_t digits, unsigned* value) {
  if (text.size() != digits) return false;
  unsigned v = 0;
  for (char c : text) {
    const int d = HexValue(c);
    if (d < 0) return false;
    v = v * 16 + static_cast<unsigned>(d);
  }
  *value = v;
  return true;
}

// Tries the forms in a fixed order and stops at the first that fits. A single character is
// upper-cased, so "a" gives 0x41, the same as "A".
bool ParseKeyCode(std::string_view name, uint8_t* code) {
  if (name.size() == 1) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      *code = static_cast<uint8_t>(c);
      return true;
    }
  }
  for (const NamedKey& k : kNamedKeys) {
    if (SameNoCase(name, k.name)) {
      *code = k.code;
      return true;
    }
  }
  // F1 to F24, Num0 to Num9, Key_XX.
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    unsigned n = 0;
    for (char c : name.substr(1)) {
      // Stopping once n passes 24 keeps n at most 249 after the next step, so a long run of digits
      // cannot overflow. Any non-digit ends the search, since no other form starts with F.
      if (c < '0' || c > '9' || n > 24) return false;
      n = n * 10 + static_cast<unsigned>(c - '0');
    }
    // A leading zero is refused, so "F05" and "F0" fail and each F key has one spelling. For
    // example, "F12" gives kVkF1 + 11.
    if (n < 1 || n > 24 || name[1] == '0') return false;
    *code = static_cast<uint8_t>(plat::kVkF1 + n - 1);
    return true;
  }
  if (name.size() == 4 && SameNoCase(name.substr(0, 3), "num") && name[3] >= '0' && name[3] <= '9') {
    *code = static_cast<uint8_t>(plat::kVkNumpad0 + (name[3] - '0'));
    return true;
  }
  unsigned value = 0;
  // Any code can be spelled as Key_XX, named or not. "Key_00" parses here to 0, which ParseKeyWord
  // then refuses.
  if (name.size() == 6 && SameNoCase(name.substr(0, 4), "key_") && ParseHex(name.substr(4), 2, &value)) {
    *code = static_cast<uint8_t>(value);
    return true;
  }
  return false;
}

}  // namespace

std::string KeyCodeName(uint8_t code) {
  // Letters are written upper-case, which is the form ParseKeyCode produces from either case.
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return std::string(1, static_cast<char>(code));
  if (code >= plat::kVkF1 && code <= plat::kVkF24) return "F" + std::to_string(code - plat::kVkF1 + 1);
  if (code >= plat::kVkNumpad0 && code <= plat::kVkNumpad0 + 9) return "Num" + std::to_string(code - plat::kVkNumpad0);
  for (const NamedKey& k : kNamedKeys) {
    if (k.code == code) return k.name;
  }
  char text[8];
  // "Key_" plus two hex digits plus the NUL is 7 bytes, which fits the 8-byte buffer.
  std::snprintf(text, sizeof text, "Key_%02X", code);
  return text;
}

std::string KeyWordName(uint16_t word) {
  std::string name;
  for (const Flag& f : kFlags) {
    if ((word & f.bit) != 0) name += std::string(f.name) + "+";
  }
  name += KeyCodeName(static_cast<uint8_t>(word & 0xFF));
  // Keeps the high nibble of the high byte, which holds no modifier. For example, 0x1041 gives
  // extra 0x10 and the name "A (flags 10)".
  const unsigned extra = (word >> 8) & 0xF0u;
  if (extra != 0) {
    char text[16];
    std::snprintf(text, sizeof text, " (flags %02X)", extra);
    name += text;
  }
  return name;
}

bool ParseKeyWord(std::string_view text, uint16_t* word) {
  unsigned value = 0;
  // The hex form is tried first, so any text of four hex digits is read as a raw word rather than
  // as a name.
  if (ParseHex(text, 4, &value)) {
    if ((value & 0xFF) == 0) return false;
    *word = static_cast<uint16_t>(value);
    return true;
  }
  uint16_t flags = 0;
  std::string_view rest = text;
  // Every part before the last "+" is a modifier; "+" itself is no key name of ours, so a trailing
  // "+" leaves an empty key and is refused.
  for (size_t plus = rest.find('+'); plus != std::string_view::npos; plus = rest.find('+')) {
    const std::string_view part = rest.substr(0, plus);
    bool known = false;
    for (const Flag& f : kFlags) {
      if (SameNoCase(part, f.name)) {
        if ((flags & f.bit) != 0) return false;  // a modifier named twice is a typing mistake
        flags |= f.bit;
        known = true;
      }
    }
    // A part that names no modifier, such as "Shft" in "Shft+A", refuses the whole text.
    if (!known) return false;
    rest = rest.substr(plus + 1);
  }
  uint8_t code = 0;
  // Code 0 can only come from "Key_00" here, and it is refused like the hex form with a zero low
  // byte. `word` is written only after every check has passed.
  if (rest.empty() || !ParseKeyCode(rest, &code) || code == 0) return false;
  *word = static_cast<uint16_t>(flags | code);
  return true;
}

}  // namespace tools_common
