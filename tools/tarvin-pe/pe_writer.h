// Lays out a Windows CE PE32 file for ARM: headers, then the sections at their file offsets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarvin-pe/bytes.h"

namespace tarvin_pe {

inline constexpr uint32_t kSectionAlignment = 0x1000;
inline constexpr uint32_t kFileAlignment = 0x200;

inline constexpr uint32_t kCode = 0x60000020;          // code, execute, read
inline constexpr uint32_t kReadOnlyData = 0x40000040;  // initialized data, read
inline constexpr uint32_t kWritableData = 0xC0000040;  // initialized data, read, write
inline constexpr uint32_t kUninitializedData = 0xC0000080;
inline constexpr uint32_t kDiscardableData = 0x42000040;  // the base relocations

enum Directory {
  kExportDirectory = 0,
  kImportDirectory = 1,
  kResourceDirectory = 2,
  kRelocationDirectory = 5,
  kIatDirectory = 12
};

struct PeSection {
  std::string name;          // at most 8 characters
  uint32_t rva = 0;          // page-aligned, ascending from section to section
  uint32_t virtualSize = 0;  // may exceed data.size(): the rest is zero-filled by the loader
  Bytes data;                // empty for .bss
  uint32_t characteristics = 0;
};

struct PeImage {
  uint32_t imageBase = 0;
  uint32_t entryRva = 0;
  bool dll = false;
  std::vector<PeSection> sections;
  std::array<std::pair<uint32_t, uint32_t>, 16> directories{};  // RVA, size
};

// False when the sections overlap, are out of order, leave no room for the headers or do not fit
// the 32-bit address space.
bool WritePe(const PeImage& image, Bytes& out, std::string& error);

}  // namespace tarvin_pe
