/*
 * Tells whether a text typed for a configuration field would come back as it was and, when not,
 * why. CheckConfigText first asks ConfigTextLoss about the whole text; only on a loss does it
 * probe each character alone, so that a character the field cannot store is reported before
 * trimmed blanks, and both before a length cut. DescribeCharacter names one character for
 * messages.
 */
#include "layoutfiles/text_loss.h"

#include "layoutfiles/line_reader.h"
#include "platform/wtext.h"

namespace {

bool IsHighSurrogate(WChar unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(WChar unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

size_t CharacterUnits(const WChar* text, size_t at) {
  // A high surrogate is never the terminator, so the unit after it exists and may be read.
  return IsHighSurrogate(text[at]) && IsLowSurrogate(text[at + 1]) ? 2 : 1;
}

// The character alone, between two letters that nothing trims, tells a character the file cannot
// store from one that is merely cut or trimmed.
bool CharacterStores(const WChar* text, size_t at, ConfigTextField field) {
  // Room for 'x', at most two units, 'x' and the terminator.
  WChar probe[5] = {u'x'};
  const size_t units = CharacterUnits(text, at);
  for (size_t i = 0; i < units; ++i) probe[1 + i] = text[at + i];
  probe[1 + units] = u'x';
  probe[2 + units] = 0;
  return ConfigTextLoss(probe, field) < 0;
}

int CountCharacters(const WChar* text, size_t units) {
  int count = 0;
  for (size_t i = 0; i < units; i += CharacterUnits(text, i)) ++count;
  return count;
}

}  // namespace

TextLossCheck CheckConfigText(const WChar* text, ConfigTextField field) {
  const int lost = ConfigTextLoss(text, field);
  if (lost < 0) return {TextLoss::None, -1, 0};
  const size_t length = wtext::Length(text);
  for (size_t i = 0; i < length; i += CharacterUnits(text, i)) {
    if (!CharacterStores(text, i, field)) return {TextLoss::Character, static_cast<int>(i), 0};
  }
  if (IsBlank(text[0]) || IsBlank(text[length - 1])) return {TextLoss::Blank, 0, 0};
  // `lost` marks the units kept; counting characters in them treats a surrogate pair as one.
  return {TextLoss::Length, static_cast<int>(lost), CountCharacters(text, static_cast<size_t>(lost))};
}

void DescribeCharacter(const WChar* text, size_t at, WChar* out, size_t capacity) {
  const WChar unit = text[at];
  if (CharacterUnits(text, at) == 2) {
    // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    const unsigned code = 0x10000u + ((unit - 0xD800u) << 10) + (text[at + 1] - 0xDC00u);
    wtext::Format(out, capacity, u"\"%c%c\" (U+%X)", unit, text[at + 1], code);
  } else if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
    wtext::Format(out, capacity, u"U+%04X", static_cast<unsigned>(unit));  // nothing to show
  } else {
    wtext::Format(out, capacity, u"\"%c\" (U+%04X)", unit, static_cast<unsigned>(unit));
  }
}
