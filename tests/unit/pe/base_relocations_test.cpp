/*
 * Checks BuildBaseRelocations, which turns a list of addresses into PE base relocation blocks. The
 * tests cover grouping by 4 KB page, sort order, padding, the empty case and refusal of a
 * duplicate address. Blocks decodes the output back into pages and 16-bit entries so the tests can
 * compare against the input, and it checks each block's size field along the way.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/tarvin-pe/base_relocations.h"

namespace {

using tarvin_pe::Bytes;

// Decodes the blocks in file order: page, entries (type << 12 | offset); checks each size field.
std::vector<std::pair<uint32_t, std::vector<uint16_t>>> Blocks(const Bytes& b) {
  std::vector<std::pair<uint32_t, std::vector<uint16_t>>> blocks;
  size_t at = 0;
  while (at < b.size()) {
    uint32_t page = 0, size = 0;
    // Each block starts with the page RVA at offset 0 and the block's total byte size at offset 4;
    // entries follow from offset 8.
    EXPECT_TRUE(tarvin_pe::Read32(b, at, page) && tarvin_pe::Read32(b, at + 4, size));
    EXPECT_EQ(size % 4, 0u) << "block at " << at;
    EXPECT_GE(size, 8u);
    EXPECT_LE(at + size, b.size());
    // Pages must rise strictly, so a page that appears twice is caught here as well as one out of
    // order.
    EXPECT_TRUE(blocks.empty() || blocks.back().first < page) << "pages out of order or listed twice";
    std::vector<uint16_t>& entries = blocks.emplace_back(page, std::vector<uint16_t>{}).second;
    for (size_t e = at + 8; e < at + size; e += 2) {
      uint16_t entry = 0;
      tarvin_pe::Read16(b, e, entry);
      entries.push_back(entry);
    }
    // Without this, a size of 0 would leave at unchanged and the loop would never end on a damaged
    // block.
    if (size < 8) break;
    at += size;
  }
  return blocks;
}

TEST(BaseRelocations, GroupsByPageInOrderAndPadsOddBlocks) {
  Bytes out;
  std::string error;
  // Worked example: 0x1000 and 0x1ffc share page 0x1000, giving entries 0x3000 and 0x3ffc (type 3
  // in the top four bits) in 8+4=12 bytes. Page 0x2000 has one entry plus a zero pad, also 12
  // bytes. Page 0x3000 has three entries sorted to 4, 8, 0x10 plus a pad, 8+8=16 bytes.
  ASSERT_TRUE(tarvin_pe::BuildBaseRelocations({0x3010, 0x1ffc, 0x3004, 0x3008, 0x1000, 0x2002}, 0, out, error));
  const Bytes expected = {
      0x00, 0x10, 0, 0, 12, 0, 0, 0, 0x00, 0x30, 0xfc, 0x3f,                    // page 0x1000: two entries
      0x00, 0x20, 0, 0, 12, 0, 0, 0, 0x02, 0x30, 0x00, 0x00,                    // page 0x2000: one, padded
      0x00, 0x30, 0, 0, 16, 0, 0, 0, 0x04, 0x30, 0x08, 0x30, 0x10, 0x30, 0, 0,  // page 0x3000: three, padded
  };
  EXPECT_EQ(out, expected);
}

TEST(BaseRelocations, EveryAddressComesBackOnceWhateverTheOrder) {
  std::vector<uint32_t> rvas;
  // Spreads 700 addresses over 0x1000 to 0x5ffe: the /4*4 rounds down to a word and i%3 makes some
  // of them unaligned. Sorting and removing duplicates gives the expected list, and the reversed
  // copy is the input.
  for (uint32_t i = 0; i < 700; ++i) rvas.push_back(0x1000 + ((i * 7919u) % 0x5000) / 4 * 4 + (i % 3));
  std::sort(rvas.begin(), rvas.end());
  rvas.erase(std::unique(rvas.begin(), rvas.end()), rvas.end());
  std::vector<uint32_t> shuffled(rvas.rbegin(), rvas.rend());
  Bytes out;
  std::string error;
  ASSERT_TRUE(tarvin_pe::BuildBaseRelocations(shuffled, 0, out, error)) << error;
  std::vector<uint32_t> back;
  for (const auto& [page, entries] : Blocks(out)) {
    EXPECT_EQ(page % 0x1000, 0u);
    for (size_t i = 0; i < entries.size(); ++i) {
      // A zero entry is type 0 at offset 0, which is padding; a real HIGHLOW entry at a page's
      // start would be 0x3000, not 0.
      if (entries[i] == 0) {
        EXPECT_EQ(i, entries.size() - 1) << "padding only at a block's end";
        EXPECT_EQ(entries.size() % 2, 0u);
        continue;
      }
      EXPECT_EQ(entries[i] >> 12, 3) << "HIGHLOW";
      back.push_back(page + (entries[i] & 0xfff));
    }
  }
  // back is built in block order, so this also checks that entries come out ascending.
  EXPECT_EQ(back, rvas);
}

TEST(BaseRelocations, NoAddressGivesOneEmptyBlockSoTheImageStaysMovable) {
  Bytes out;
  std::string error;
  ASSERT_TRUE(tarvin_pe::BuildBaseRelocations({}, 0x1234, out, error));
  // Even with no addresses the table keeps one header-only block for page 0x1000, 8 bytes long.
  EXPECT_EQ(out, (Bytes{0x00, 0x10, 0, 0, 8, 0, 0, 0}));
}

TEST(BaseRelocations, RefusesAWordPatchedTwice) {
  Bytes out;
  std::string error;
  EXPECT_FALSE(tarvin_pe::BuildBaseRelocations({0x1000, 0x2008, 0x2008}, 0, out, error));
  // The error names the repeated address as eight hex digits.
  EXPECT_NE(error.find("0x00002008"), std::string::npos) << error;
}

}  // namespace
