// Why a text would not come back from the configuration file as it was typed, in terms a user can
// act on, and how a message names the character at fault.
#pragma once

#include <cstddef>
#include <cstdint>

#include "layoutfiles/config_file.h"

enum class TextLoss : uint8_t {
  None,       // comes back as it was
  Character,  // holds a character the file cannot store (a comment sign, a line break, one the
              // ANSI code page lacks): `at` is the first such
  Blank,      // begins or ends with a blank, which the reader drops
  Length,     // longer than the field or the line: only `keptCharacters` come back
};

struct TextLossCheck {
  TextLoss loss;
  int at;              // Character: index of the character's first unit
  int keptCharacters;  // Length: how many characters would come back
};

TextLossCheck CheckConfigText(const WChar* text, ConfigTextField field);

// The character starting at `at` as a message names it: "\";\" (U+003B)", a surrogate pair as
// one character, or only "U+000A" for one that shows nothing.
void DescribeCharacter(const WChar* text, size_t at, WChar* out, size_t capacity);
