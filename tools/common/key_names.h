// Key combinations by name, as layout authors say them: "Shift+A", "Ctrl+Alt+F4", "Win+Left". The
// host tools read and write a key word (low byte the key code, high byte the flags 01 Shift, 02
// Ctrl, 04 Alt, 08 Win) this way as well as in the layout files' four hex digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tools_common {

// The name of a key code alone ("A", "F4", "Left", "Num7", ";"); "Key_XX" with two hex digits for a
// code without a name.
std::string KeyCodeName(uint8_t code);

// The combination: the flags in the order Ctrl, Alt, Shift, Win, then the key ("Ctrl+Alt+F4"). Bits
// of the high byte beyond the four flags are written in hex after the key ("A (flags 10)").
std::string KeyWordName(uint16_t word);

// Reads a combination by name (modifiers in any order and case, joined with "+", then one key name
// in any case, or "Key_XX") or as four hex digits. False for anything else, with `word` untouched;
// a word of code 00 is no key and is refused too.
bool ParseKeyWord(std::string_view text, uint16_t* word);

}  // namespace tools_common
