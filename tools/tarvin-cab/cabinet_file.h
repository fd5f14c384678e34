// The Microsoft cabinet container, written and read through libgcab.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace cecab {

struct CabinetMember {
  std::string name;
  std::vector<uint8_t> bytes;
  bool operator==(const CabinetMember&) const = default;
};

struct CabinetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One folder, stored without compression, members in the order given. Every member gets the same
// date, time and attributes, so the same members always give the same bytes.
std::vector<uint8_t> WriteCabinet(const std::vector<CabinetMember>& members);

// What reading a cabinet may hold, so that a cabinet made to exhaust memory is refused before it is
// unpacked. Windows CE cabinets are a few megabytes; these leave room for the largest.
constexpr uint64_t kMaxMemberBytes = uint64_t{64} << 20;     // one member, unpacked
constexpr uint64_t kMaxUnpackedBytes = uint64_t{128} << 20;  // all folders, unpacked as far as members reach
// The file itself: the unpacked limit plus room for the tables, the blocks' headers and a signature.
constexpr uint64_t kMaxCabinetFileBytes = kMaxUnpackedBytes + (uint64_t{64} << 20);

struct CabinetContents {
  std::vector<int> folderCompression;  // 0 none, 1 MSZIP, 2 Quantum, 3 LZX
  std::vector<CabinetMember> members;  // in the cabinet's order, data checked against its checksums
};

// Throws CabinetError when the bytes are no cabinet, its data does not check out, or it would
// unpack past the limits above.
CabinetContents ReadCabinet(std::span<const uint8_t> bytes);

const char* CompressionName(int compression);

}  // namespace cecab
