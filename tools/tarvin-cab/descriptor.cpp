/*
 * Finds descriptor records by ID with a linear scan over each table, and joins string-ID paths
 * into backslash-separated text, so JoinPath runs one full scan per component.
 */
#include "tools/tarvin-cab/descriptor.h"

#include <algorithm>

namespace cecab {

namespace {

template <typename Record>
const Record* FindById(const std::vector<Record>& records, uint16_t id) {
  auto it = std::find_if(records.begin(), records.end(), [id](const Record& r) { return r.id == id; });
  // Where an ID is used twice, the first matching record wins.
  return it == records.end() ? nullptr : &*it;
}

}  // namespace

const DescriptorString* FindString(const Descriptor& d, uint16_t id) { return FindById(d.strings, id); }
const DescriptorDir* FindDir(const Descriptor& d, uint16_t id) { return FindById(d.dirs, id); }
const DescriptorFile* FindFile(const Descriptor& d, uint16_t id) { return FindById(d.files, id); }
const DescriptorRegHive* FindRegHive(const Descriptor& d, uint16_t id) { return FindById(d.regHives, id); }

std::string JoinPath(const Descriptor& d, const std::vector<uint16_t>& components) {
  std::string path;
  for (uint16_t id : components) {
    if (!path.empty()) path += '\\';
    const DescriptorString* s = FindString(d, id);
    // A missing string is shown as "?" and its ID: components {4, 7} with no string 7 give string
    // 4's text, a backslash and "?7".
    path += s != nullptr ? s->text : "?" + std::to_string(id);
  }
  return path;
}

}  // namespace cecab
