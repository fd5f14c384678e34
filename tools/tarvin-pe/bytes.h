// Little-endian words in byte buffers. Reads are bounds-checked: a read past the end yields false
// and leaves the value alone, so a reader of hostile files never steps outside its buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvin_pe {

using Bytes = std::vector<uint8_t>;

// True when [offset, offset + size) lies inside a buffer of `total` bytes, without overflow.
inline bool InBounds(uint64_t offset, uint64_t size, uint64_t total) {
  return offset <= total && size <= total - offset;
}

inline bool Read16(const Bytes& b, uint64_t offset, uint16_t& value) {
  if (!InBounds(offset, 2, b.size())) return false;
  value = static_cast<uint16_t>(b[offset] | (b[offset + 1] << 8));
  return true;
}

inline bool Read32(const Bytes& b, uint64_t offset, uint32_t& value) {
  if (!InBounds(offset, 4, b.size())) return false;
  value = static_cast<uint32_t>(b[offset]) | (static_cast<uint32_t>(b[offset + 1]) << 8) |
          (static_cast<uint32_t>(b[offset + 2]) << 16) | (static_cast<uint32_t>(b[offset + 3]) << 24);
  return true;
}

inline void Put16(Bytes& b, size_t offset, uint16_t value) {
  b.at(offset) = static_cast<uint8_t>(value);
  b.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

inline void Put32(Bytes& b, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) b.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

inline void Append16(Bytes& b, uint16_t value) {
  b.push_back(static_cast<uint8_t>(value));
  b.push_back(static_cast<uint8_t>(value >> 8));
}

inline void Append32(Bytes& b, uint32_t value) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void PadTo(Bytes& b, size_t alignment) {
  while (b.size() % alignment != 0) b.push_back(0);
}

inline uint32_t AlignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

}  // namespace tarvin_pe
