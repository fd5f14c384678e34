// What reading a cabinet may hold, and the error it throws: shared by the table check, which reads
// the tables before anything is unpacked, and the reader, which unpacks.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace cecab {

struct CabinetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// So that a cabinet made to exhaust memory is refused before it is unpacked. Windows CE cabinets
// are a few megabytes; these leave room for the largest.
constexpr uint64_t kMaxMemberBytes = uint64_t{64} << 20;     // one member, unpacked
constexpr uint64_t kMaxUnpackedBytes = uint64_t{128} << 20;  // all folders, unpacked as far as members reach
// The file itself: the unpacked limit plus room for the tables, the blocks' headers and a signature.
constexpr uint64_t kMaxCabinetFileBytes = kMaxUnpackedBytes + (uint64_t{64} << 20);

}  // namespace cecab
