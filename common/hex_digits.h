// A 16-bit key word as the four upper-case hexadecimal digits the configuration file and the
// captions show it with, leading zeros included. Device code formats it without a printf.
#pragma once

#include <cstdint>

template <typename Char>
constexpr void HexWordDigits(uint16_t word, Char (&out)[5]) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = 0; i < 4; ++i) out[i] = static_cast<Char>(kDigits[(word >> (12 - 4 * i)) & 0xF]);
  out[4] = 0;
}
