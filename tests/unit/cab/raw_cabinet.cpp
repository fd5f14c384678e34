#include "tests/unit/cab/raw_cabinet.h"

#include <stdexcept>
#include <utility>

namespace cab_test {

namespace {

void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, static_cast<uint16_t>(v));
  Put16(b, static_cast<uint16_t>(v >> 16));
}
void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The data's little-endian words XORed, a short tail packed first byte highest, and the block's
// two sizes folded in the same way.
uint32_t Checksum(const RawBlock& block) {
  uint32_t sum = 0;
  size_t i = 0;
  const std::vector<uint8_t>& d = block.stored;
  for (; i + 4 <= d.size(); i += 4)
    sum ^= uint32_t{d[i]} | uint32_t{d[i + 1]} << 8 | uint32_t{d[i + 2]} << 16 | uint32_t{d[i + 3]} << 24;
  uint32_t tail = 0;
  for (; i < d.size(); ++i) tail = tail << 8 | d[i];
  return sum ^ tail ^ (static_cast<uint32_t>(d.size()) | uint32_t{block.unpacked} << 16);
}

// Raw deflate bits, first bit lowest; Huffman codes go in highest bit first.
class Bits {
 public:
  void Put(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
  }
  void Code(uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  std::vector<uint8_t> bytes;

 private:
  void Bit(uint32_t bit) {
    if (used_ == 0) bytes.push_back(0);
    bytes.back() = static_cast<uint8_t>(bytes.back() | bit << used_);
    used_ = (used_ + 1) % 8;
  }
  int used_ = 0;
};

}  // namespace

std::vector<uint8_t> RawCabinet(const std::vector<RawFolder>& folders, const std::vector<RawMember>& members) {
  std::vector<uint8_t> b{'M', 'S', 'C', 'F'};
  Put32(b, 0);
  Put32(b, 0);  // size, set at the end
  Put32(b, 0);
  Put32(b, 0);  // first member entry, set below
  Put32(b, 0);
  b.push_back(3);
  b.push_back(1);
  Put16(b, static_cast<uint16_t>(folders.size()));
  Put16(b, static_cast<uint16_t>(members.size()));
  Put16(b, 0);
  Put16(b, 0);
  Put16(b, 0);
  const size_t folderEntries = b.size();
  for (const RawFolder& f : folders) {
    Put32(b, 0);  // first block, set below
    Put16(b, static_cast<uint16_t>(f.blocks.size()));
    Put16(b, f.compression);
  }
  Set32(b, 16, static_cast<uint32_t>(b.size()));
  for (const RawMember& m : members) {
    Put32(b, m.size);
    Put32(b, m.offset);
    Put16(b, m.folder);
    Put16(b, 0x0021);  // 1980-01-01
    Put16(b, 0);
    Put16(b, 0x20);
    b.insert(b.end(), m.name.begin(), m.name.end());
    b.push_back(0);
  }
  std::vector<uint32_t> starts;
  for (size_t i = 0; i < folders.size(); ++i) {
    const RawFolder& f = folders[i];
    if (f.sharesBlocksOf >= 0) {
      if (static_cast<size_t>(f.sharesBlocksOf) >= i) throw std::invalid_argument("shares a later folder's blocks");
      starts.push_back(starts[static_cast<size_t>(f.sharesBlocksOf)]);
    } else {
      starts.push_back(static_cast<uint32_t>(b.size()));
      for (const RawBlock& block : f.blocks) {
        Put32(b, Checksum(block));
        Put16(b, static_cast<uint16_t>(block.stored.size()));
        Put16(b, block.unpacked);
        b.insert(b.end(), block.stored.begin(), block.stored.end());
      }
    }
    Set32(b, folderEntries + 8 * i, starts.back());
  }
  Set32(b, 8, static_cast<uint32_t>(b.size()));
  return b;
}

RawBlock StoredBlock(const std::vector<uint8_t>& data) { return {data, static_cast<uint16_t>(data.size())}; }

RawBlock ZerosBlock(uint16_t count) {
  if (count == 0 || count > 32768) throw std::invalid_argument("a block unpacks to 1 to 32768 bytes");
  // One final block with the fixed codes: a literal 0, then copies of 258 bytes from one back,
  // then single literals for the rest.
  Bits bits;
  bits.bytes = {'C', 'K'};  // the block's signature, then whole bytes of deflate
  bits.Put(1, 1);
  bits.Put(1, 2);
  auto literalZero = [&bits] { bits.Code(0x30, 8); };
  literalZero();
  unsigned left = count - 1u;
  for (; left >= 258; left -= 258) {
    bits.Code(0xC5, 8);  // length 258
    bits.Code(0, 5);     // distance 1
  }
  for (; left > 0; --left) literalZero();
  bits.Code(0, 7);  // end of block
  return {std::move(bits.bytes), count};
}

RawFolder ZerosFolder(unsigned blocks) {
  RawFolder folder;
  folder.compression = 1;
  folder.blocks.assign(blocks, ZerosBlock(32768));
  return folder;
}

}  // namespace cab_test
