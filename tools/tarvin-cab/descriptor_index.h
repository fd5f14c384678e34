// A descriptor's records found by ID in one step. A descriptor may hold 65,535 records of a kind
// and paths of 32,767 components, so lookups that walk the records make reading one quadratic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarvin-cab/descriptor.h"

namespace cecab {

// A path joined for showing: `text` holds at most the bytes asked for, `length` is the whole
// path's, so that a cut is always visible.
struct JoinedPath {
  std::string text;
  uint64_t length = 0;
  bool cut() const { return length > text.size(); }
};

class DescriptorIndex {
 public:
  // The descriptor must outlive the index and stay unchanged. Where an ID is used twice, the
  // first record wins, as with FindString and its kin.
  explicit DescriptorIndex(const Descriptor& descriptor);

  const DescriptorString* String(uint16_t id) const;
  const DescriptorDir* Dir(uint16_t id) const;
  const DescriptorFile* File(uint16_t id) const;
  const DescriptorRegHive* RegHive(uint16_t id) const;

  // String IDs joined with backslashes ("?7" for a missing string), cut after `limit` bytes.
  JoinedPath Join(const std::vector<uint16_t>& components, size_t limit) const;

 private:
  const Descriptor& d_;
  // For each ID, one more than the position of its first record; 0 for none.
  std::vector<uint32_t> strings_, dirs_, files_, hives_;
};

}  // namespace cecab
