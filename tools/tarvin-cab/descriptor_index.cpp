/*
 * Builds, for each of four record kinds, a table of 65,536 slots addressed by ID, so each lookup
 * is one array read. It also joins string-ID paths for display with a byte cap, while still
 * counting the whole length.
 */
#include "tools/tarvin-cab/descriptor_index.h"

#include <algorithm>

namespace cecab {

namespace {

template <typename Record>
std::vector<uint32_t> Positions(const std::vector<Record>& records) {
  std::vector<uint32_t> positions(size_t{UINT16_MAX} + 1, 0);
  // Walking from the last record to the first lets earlier records overwrite later ones, so the
  // first record with a repeated ID wins; storing i + 1 leaves 0 to mean none.
  for (size_t i = records.size(); i-- > 0;) positions[records[i].id] = static_cast<uint32_t>(i + 1);
  return positions;
}

template <typename Record>
const Record* At(const std::vector<Record>& records, const std::vector<uint32_t>& positions, uint16_t id) {
  const uint32_t p = positions[id];
  return p == 0 ? nullptr : &records[p - 1];
}

}  // namespace

DescriptorIndex::DescriptorIndex(const Descriptor& d)
    : d_(d),
      strings_(Positions(d.strings)),
      dirs_(Positions(d.dirs)),
      files_(Positions(d.files)),
      hives_(Positions(d.regHives)) {}

const DescriptorString* DescriptorIndex::String(uint16_t id) const { return At(d_.strings, strings_, id); }
const DescriptorDir* DescriptorIndex::Dir(uint16_t id) const { return At(d_.dirs, dirs_, id); }
const DescriptorFile* DescriptorIndex::File(uint16_t id) const { return At(d_.files, files_, id); }
const DescriptorRegHive* DescriptorIndex::RegHive(uint16_t id) const { return At(d_.regHives, hives_, id); }

JoinedPath DescriptorIndex::Join(const std::vector<uint16_t>& components, size_t limit) const {
  JoinedPath path;
  auto append = [&path, limit](std::string_view part) {
    path.length += part.size();
    // Bytes past the limit are counted but not kept: with limit 5, the parts "abc", "\" and "def"
    // give text "abc\d" and length 7.
    if (path.text.size() < limit) path.text.append(part.substr(0, limit - path.text.size()));
  };
  for (size_t i = 0; i < components.size(); ++i) {
    if (i > 0) append("\\");
    if (const DescriptorString* s = String(components[i]); s != nullptr) {
      append(s->text);
    } else {
      append("?" + std::to_string(components[i]));
    }
  }
  return path;
}

}  // namespace cecab
