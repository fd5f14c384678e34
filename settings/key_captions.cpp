/*
 * Turns a switch key's scan word into text: the settings buttons' caption, the reader's bare four
 * digits, or the reader's full sentence, each built on the digit form.
 */
#include "settings/key_captions.h"

#include "common/hex_digits.h"
#include "platform/wtext.h"

bool SwitchKeyCaption(ScanWord word, WChar* buffer, size_t capacity) {
  if (word == 0) return wtext::Copy(buffer, capacity, u"None");
  return ReaderDigits(word, buffer, capacity);
}

bool ReaderDigits(ScanWord word, WChar* buffer, size_t capacity) {
  WChar digits[5];
  HexWordDigits(word, digits);
  return wtext::Copy(buffer, capacity, digits);
}

bool ReaderText(ScanWord word, WChar* buffer, size_t capacity) {
  WChar digits[8];
  // If the digits cannot be made, the sentence is never formatted and `buffer` is left untouched.
  return ReaderDigits(word, digits, 8) && wtext::Format(buffer, capacity, u"Last button pressed: %s", digits);
}
