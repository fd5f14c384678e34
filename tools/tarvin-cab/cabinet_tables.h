// A cabinet's header, folder and member tables, read from its bytes before anything is unpacked.
#pragma once

#include <cstdint>
#include <span>

namespace cecab {

// Throws CabinetError when the tables, believed, would make the reader unpack more than it may
// hold (see cabinet_limits.h), unpack the same data twice or read outside the cabinet: a member
// past the limit or past its folder's data, two members over the same bytes, folders whose data
// blocks lie over each other, a member in no folder. Damage the unpacking itself finds (a wrong
// checksum, bad compressed data) is left to it.
void CheckCabinetTables(std::span<const uint8_t> bytes);

}  // namespace cecab
