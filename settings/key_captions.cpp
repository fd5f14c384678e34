#include "settings/key_captions.h"

#include "platform/wtext.h"

bool SwitchKeyCaption(ScanWord word, WChar* buffer, size_t capacity) {
  if (word == 0) return wtext::Copy(buffer, capacity, u"None");
  return wtext::Format(buffer, capacity, u"%04X", static_cast<unsigned>(word));
}

bool ReaderDigits(ScanWord word, WChar* buffer, size_t capacity) {
  WChar padded[16];
  if (!wtext::Format(padded, 16, u"00000%X", static_cast<unsigned>(word))) return false;
  const size_t length = wtext::Length(padded);
  return wtext::Copy(buffer, capacity, padded + (length - 4));
}

bool ReaderText(ScanWord word, WChar* buffer, size_t capacity) {
  WChar digits[8];
  return ReaderDigits(word, digits, 8) && wtext::Format(buffer, capacity, u"Last button pressed: %s", digits);
}
