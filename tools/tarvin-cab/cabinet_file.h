// The Microsoft cabinet container, written and read through libgcab.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/tarvin-cab/cabinet_limits.h"

namespace cecab {

struct CabinetMember {
  std::string name;
  std::vector<uint8_t> bytes;
  bool operator==(const CabinetMember&) const = default;
};

// One folder, stored without compression, members in the order given. Every member gets the same
// date, time and attributes, so the same members always give the same bytes.
std::vector<uint8_t> WriteCabinet(const std::vector<CabinetMember>& members);

struct CabinetContents {
  std::vector<int> folderCompression;  // 0 none, 1 MSZIP, 2 Quantum, 3 LZX
  std::vector<CabinetMember> members;  // in the cabinet's order, data checked against its checksums
};

// Throws CabinetError when the bytes are no cabinet, its data does not check out, or it would
// unpack past the limits of cabinet_limits.h.
CabinetContents ReadCabinet(std::span<const uint8_t> bytes);

const char* CompressionName(int compression);

}  // namespace cecab
