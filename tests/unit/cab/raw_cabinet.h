// Cabinets written field by field, so that a test can make one no honest writer would: members
// over the same bytes, folders over the same blocks, sizes the data does not have.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cab_test {

struct RawBlock {
  std::vector<uint8_t> stored;
  uint16_t unpacked = 0;
};

struct RawFolder {
  uint16_t compression = 0;  // 0 none, 1 MSZIP
  std::vector<RawBlock> blocks;
  int sharesBlocksOf = -1;  // an earlier folder whose blocks this one names instead of its own
};

struct RawMember {
  std::string name;
  uint32_t size = 0;
  uint32_t offset = 0;  // in its folder's unpacked data
  uint16_t folder = 0;
};

// Header, folder entries, member entries, then each folder's blocks with real checksums.
std::vector<uint8_t> RawCabinet(const std::vector<RawFolder>& folders, const std::vector<RawMember>& members);

// A block stored as it is.
RawBlock StoredBlock(const std::vector<uint8_t>& data);
// An MSZIP block that unpacks to `count` zero bytes (at most 32768) from about 200 stored.
RawBlock ZerosBlock(uint16_t count);
// A folder of `blocks` full MSZIP blocks of zeros.
RawFolder ZerosFolder(unsigned blocks);

}  // namespace cab_test
