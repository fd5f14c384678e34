// Reads back the parts of a PE file the converter's tests look at. Test input only: it trusts
// the file it is given (the converter's output) and fails the test on a read out of range.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarvin-pe/bytes.h"

namespace tarvin_pe_test {

struct ReadSection {
  std::string name;
  uint32_t rva, virtualSize, rawSize, rawOffset, characteristics;
};

struct ReadPe {
  tarvin_pe::Bytes bytes;
  uint32_t optional = 0;
  std::vector<ReadSection> sections;

  explicit ReadPe(tarvin_pe::Bytes b) : bytes(std::move(b)) {
    uint32_t peAt = U32At(0x3c);
    optional = peAt + 24;
    const uint16_t count = U16At(peAt + 6);
    uint32_t at = optional + U16At(peAt + 20);
    for (uint16_t i = 0; i < count; ++i, at += 40) {
      std::string name(reinterpret_cast<const char*>(&bytes.at(at)), 8);
      name = name.c_str();
      sections.push_back({name, U32At(at + 12), U32At(at + 8), U32At(at + 16), U32At(at + 20), U32At(at + 36)});
    }
  }
  uint16_t U16At(uint64_t offset) const {
    uint16_t v = 0;
    EXPECT_TRUE(tarvin_pe::Read16(bytes, offset, v)) << offset;
    return v;
  }
  uint32_t U32At(uint64_t offset) const {
    uint32_t v = 0;
    EXPECT_TRUE(tarvin_pe::Read32(bytes, offset, v)) << offset;
    return v;
  }
  std::pair<uint32_t, uint32_t> Directory(int index) const {
    return {U32At(optional + 96 + 8 * index), U32At(optional + 100 + 8 * index)};
  }
  // The file offset of an RVA inside a section's bytes.
  uint64_t Offset(uint32_t rva) const {
    for (const ReadSection& s : sections)
      if (rva >= s.rva && rva < s.rva + s.rawSize) return s.rawOffset + (rva - s.rva);
    ADD_FAILURE() << "RVA " << rva << " is in no section's bytes";
    return bytes.size();
  }
  uint32_t U32AtRva(uint32_t rva) const { return U32At(Offset(rva)); }
  uint16_t U16AtRva(uint32_t rva) const { return U16At(Offset(rva)); }
  std::string StringAtRva(uint32_t rva) const {
    std::string s;
    for (uint64_t at = Offset(rva); at < bytes.size() && bytes[at] != 0; ++at)
      s.push_back(static_cast<char>(bytes[at]));
    return s;
  }
};

}  // namespace tarvin_pe_test
