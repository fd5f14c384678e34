// A small descriptor with a record in every section, for the writer's and the reader's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarvin-cab/descriptor.h"

namespace cab_test {

// Cross-references hold together: dirs 1 and 2 name strings 1 and 2, file 1 lies in dir 1, the
// hive names string 4, and link 1 names string 3 and targets file 1 under base 11.
inline cecab::Descriptor SampleDescriptor() {
  cecab::Descriptor d;
  d.processor = 2577;
  d.minOs = {4, 20};
  d.maxOs = {6, 999};
  d.minBuild = 0;
  d.maxBuild = 0xE0000000;
  d.appName = "App";     // 3 + NUL: already a multiple of four
  d.provider = "Maker";  // 5 + NUL, padded to 8
  d.unsupported = {"HPC", "JUPITER"};
  d.strings = {{1, "%CE1%\\App"}, {2, "%CE11%"}, {3, "App.lnk"}, {4, "Software"}};
  d.dirs = {{1, {1}}, {2, {2}}};
  d.files = {{1, 1, 1, cecab::kFileNoDateCheck | cecab::kFileWarnIfSkip | cecab::kFileNoSkip, "a.exe"}};
  d.regHives = {{1, 3, 0, {4}}};
  // The explicit length 4 keeps the three NUL bytes. Built from the literal alone, the value would
  // stop after "\x01".
  d.regValues = {{1, 1, 0, 0x00010001, "Count", std::string("\x01\x00\x00\x00", 4)}};
  d.links = {{1, 0, 11, 1, cecab::kLinkToFile, {3}}};
  return d;
}

// Little-endian, read through at(), so a test that reads past the end throws out_of_range instead
// of reading stray memory.
inline uint16_t U16At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8);
}
inline uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(U16At(b, at) | U16At(b, at + 2) << 16);
}
// Returns a marker instead of throwing, so a failing comparison can still print its message.
inline std::string TextAt(const std::vector<uint8_t>& b, size_t at, size_t length) {
  if (at + length > b.size()) return "<past the end>";
  return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + length));
}
inline void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b.at(at) = static_cast<uint8_t>(v);
  b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}
inline void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  PutU16(b, at, static_cast<uint16_t>(v));
  PutU16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

}  // namespace cab_test
