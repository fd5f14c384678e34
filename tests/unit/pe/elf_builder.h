// Builds small ARM ELF executables in memory, so that tests can give the converter exactly the
// sections, symbols and relocations a case needs, including broken ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarvin-pe/bytes.h"

namespace tarvin_pe_test {

using tarvin_pe::Bytes;

struct TestSection {
  std::string name;
  uint32_t type = 1;  // PROGBITS; 8 for NOBITS
  uint32_t flags = 0;
  uint32_t address = 0;
  Bytes data;  // for NOBITS only its size counts
};

struct TestSymbol {
  std::string name;
  uint32_t value = 0;
  uint16_t section = 0;  // 1 + index into the builder's sections, or 0 (undefined) / 0xfff1 (absolute)
  uint8_t binding = 1;   // global
  uint8_t type = 0;
};

struct TestRelocation {
  size_t section;   // index into the builder's sections
  uint32_t offset;  // virtual address of the patched place
  uint32_t type;
  uint32_t symbol;  // 1 + index into the builder's symbols, or 0
};

struct ElfBuilder {
  uint32_t entry = 0;
  uint16_t machine = 40;
  uint16_t fileType = 2;
  uint8_t elfClass = 1;
  uint8_t byteOrder = 1;
  std::vector<TestSection> sections;
  std::vector<TestSymbol> symbols;
  std::vector<TestRelocation> relocations;
  bool withRelocationSections = true;  // false: as linked without --emit-relocs

  uint16_t AddSection(TestSection s) {
    sections.push_back(std::move(s));
    return static_cast<uint16_t>(sections.size());
  }
  uint32_t AddSymbol(TestSymbol s) {
    symbols.push_back(std::move(s));
    return static_cast<uint32_t>(symbols.size());
  }

  Bytes Build() const;
};

// A program as wince-arm.ld lays it out at base 0x10000: .text at 0x11000 (32 bytes, entry Start
// at its start), .data at 0x12000 (16 bytes) whose first word holds Start's address (R_ARM_ABS32),
// .bss at 0x13000, and the image base symbol.
ElfBuilder SmallProgram();

inline constexpr uint16_t kText = 1, kData = 2, kBss = 3;  // SmallProgram's section numbers
inline constexpr uint32_t kStart = 2;                      // SmallProgram's Start symbol

}  // namespace tarvin_pe_test
