/*
 * Parses values of layout and configuration lines from wide text. A compile-time table maps each
 * ASCII byte to its hex digit value or -1; ReadHexWord takes exactly four digits, and ReadKeySet
 * and ReadOutputCode build on it.
 */
#include "layoutfiles/value_reader.h"

#include "layoutfiles/key_roles.h"

#include "layoutfiles/line_reader.h"

namespace {

struct HexDigits {
  int8_t value[0x80];
};
constexpr HexDigits kHexDigits = [] {
  HexDigits digits{};
  for (int c = 0; c < 0x80; ++c) {
    // Both cases of a to f are digits, so "00aF" reads as 0x00AF.
    digits.value[c] = c >= '0' && c <= '9'   ? static_cast<int8_t>(c - '0')
                      : c >= 'a' && c <= 'f' ? static_cast<int8_t>(c - 'a' + 10)
                      : c >= 'A' && c <= 'F' ? static_cast<int8_t>(c - 'A' + 10)
                                             : static_cast<int8_t>(-1);
  }
  return digits;
}();

// Only ASCII holds hex digits; a wider unit is none.
int HexDigit(WChar c) { return c < 0x80 ? kHexDigits.value[c] : -1; }

const WChar* SkipBlanks(const WChar* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

}  // namespace

bool ReadHexWord(const WChar*& text, uint16_t& word) {
  word = 0;
  const WChar* p = SkipBlanks(text);
  uint16_t w = 0;
  for (int i = 0; i < 4; ++i) {
    const int d = HexDigit(p[i]);  // stops at the terminator, which is no digit
    if (d < 0) return false;
    w = static_cast<uint16_t>((w << 4) | d);
  }
  // A fifth digit refuses the word: "12345" fails rather than reading 0x1234.
  if (HexDigit(p[4]) >= 0) return false;
  word = w;
  // Only on success does the cursor move, past the trailing blanks, so a caller's next read starts
  // at the next word.
  text = SkipBlanks(p + 4);
  return true;
}

bool ReadKeySet(const WChar* text, KeySet& set, RefusedWord* refused) {
  const WChar* p = SkipBlanks(text);
  // ReadHexWord skipped the blanks after the word, so a zero here means the value ended.
  for (int slot = 0; slot < kKeySetWords && *p != 0; ++slot) {
    const WChar* at = p;
    uint16_t word;
    // `at` is kept before the read so a refused word is named where it starts, not where the
    // reading stopped.
    if (!ReadHexWord(p, word) || KeyCode(word) == 0) {
      if (refused != nullptr) *refused = {slot, at};
      return false;
    }
    set.words[slot] = word;
  }
  return true;
}

bool IsLayoutCommand(uint16_t id) { return DescribeCommand(id).kind != CommandKind::None; }

bool ReadOutputCode(const WChar*& text, OutputKind& kind, uint16_t& value) {
  const WChar* p = SkipBlanks(text);
  switch (*p) {
    case u'c':
    case u'C': kind = Char; break;
    case u'k':
    case u'K': kind = Keystroke; break;
    case u'e':
    case u'E': kind = Command; break;
    default: return false;
  }
  ++p;
  if (!ReadHexWord(p, value)) return false;
  // On any refusal `text` stays before the prefix, because only `p` has moved.
  if (kind == Command && !IsLayoutCommand(value)) return false;
  text = p;
  return true;
}
