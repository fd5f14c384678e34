// A linked 32-bit little-endian ARM ELF executable, read with every offset checked: its sections,
// symbols and the relocations the linker kept (--emit-relocs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarvin-pe/bytes.h"

namespace tarvin_pe {

inline constexpr uint32_t kShtNobits = 8;
inline constexpr uint32_t kShfWrite = 0x1;
inline constexpr uint32_t kShfAlloc = 0x2;
inline constexpr uint32_t kShfExecinstr = 0x4;
inline constexpr uint16_t kShnUndef = 0;
inline constexpr uint16_t kShnLoreserve = 0xff00;
inline constexpr uint16_t kShnAbs = 0xfff1;

struct ElfSection {
  std::string name;
  uint32_t type = 0;
  uint32_t flags = 0;
  uint32_t address = 0;
  uint32_t offset = 0;
  uint32_t size = 0;
};

struct ElfSymbol {
  std::string name;
  uint32_t value = 0;
  uint32_t size = 0;
  uint8_t binding = 0;   // 0 local, 1 global, 2 weak
  uint8_t type = 0;      // 0 none, 1 object, 2 function, 3 section
  uint16_t section = 0;  // a section index, or kShnUndef / kShnAbs / another reserved index
};

struct ElfRelocation {
  uint32_t offset = 0;  // the virtual address of the place it patched
  uint32_t type = 0;
  uint32_t symbol = 0;   // index into symbols; 0 is the null symbol
  size_t targetSection;  // the section the place lies in
};

struct ElfFile {
  uint32_t entry = 0;
  std::vector<ElfSection> sections;  // index as in the file
  std::vector<ElfSymbol> symbols;    // index as in .symtab, [0] the null symbol
  std::vector<ElfRelocation> relocations;
  bool hasRelocationSections = false;
};

// False with a message when the bytes are no 32-bit little-endian ARM executable, when any
// header, table or name lies outside the file, or when relocations have a form we do not read
// (RELA). Relocations of sections that are not loaded (debugging information) are left out.
bool ReadElf(const Bytes& bytes, ElfFile& elf, std::string& error);

}  // namespace tarvin_pe
