/*
 * Reports, as a message, the first record in a descriptor whose ID is 0 or repeated, or whose
 * reference names no record. Tables are checked in a fixed order: IDs of all six kinds, then dir
 * paths, file numbers and dirs, registry key paths, registry values' keys, and shortcuts, each in
 * record order. A DescriptorIndex built once answers every lookup in one step. Nothing throws
 * here; ReadDescriptor and WriteDescriptor turn a non-empty message into their own exceptions.
 */
#include "tools/tarvin-cab/descriptor_checks.h"

#include <set>

#include "tools/tarvin-cab/descriptor_index.h"

namespace cecab {

namespace {

// Stops at the first ID 0 or the first repeat, in record order: IDs 5, 9, 5 give "... ID 5 used
// twice" at the third record.
template <typename Record>
std::string DuplicateOrZeroId(const std::vector<Record>& records, const char* what) {
  std::set<uint16_t> seen;
  for (const Record& r : records) {
    if (r.id == 0) return std::string(what) + " with ID 0";
    if (!seen.insert(r.id).second) return std::string(what) + " ID " + std::to_string(r.id) + " used twice";
  }
  return "";
}

std::string MissingStrings(const DescriptorIndex& index, const std::vector<uint16_t>& components,
                           const std::string& owner) {
  // An empty path counts as a problem too, before any string is looked up; only the first missing
  // string is named.
  if (components.empty()) return owner + " has an empty path";
  for (uint16_t id : components) {
    if (index.String(id) == nullptr) return owner + " names string " + std::to_string(id) + ", which does not exist";
  }
  return "";
}

}  // namespace

std::string FindReferenceProblem(const Descriptor& d) {
  const DescriptorIndex index(d);
  // All six messages are built before the loop looks at any, so every table is scanned even when
  // an earlier one fails; the first non-empty message in table order wins.
  for (std::string problem :
       {DuplicateOrZeroId(d.strings, "string"), DuplicateOrZeroId(d.dirs, "dir"), DuplicateOrZeroId(d.files, "file"),
        DuplicateOrZeroId(d.regHives, "registry key"), DuplicateOrZeroId(d.regValues, "registry value"),
        DuplicateOrZeroId(d.links, "shortcut")}) {
    if (!problem.empty()) return problem;
  }
  for (const DescriptorDir& dir : d.dirs) {
    std::string problem = MissingStrings(index, dir.components, "dir " + std::to_string(dir.id));
    if (!problem.empty()) return problem;
  }
  for (const DescriptorFile& file : d.files) {
    const std::string owner = "file " + std::to_string(file.id);
    // The installer finds a file's data by the three-digit extension of its member; 999 is the setup library's.
    if (file.id > 998) return owner + " has a number above 998";
    // Dir 0 is not exempt here: ID 0 is already refused in the dir table, so a dirId of 0 never
    // resolves.
    if (index.Dir(file.dirId) == nullptr)
      return owner + " names dir " + std::to_string(file.dirId) + ", which does not exist";
  }
  for (const DescriptorRegHive& hive : d.regHives) {
    std::string problem = MissingStrings(index, hive.components, "registry key " + std::to_string(hive.id));
    if (!problem.empty()) return problem;
  }
  for (const DescriptorRegValue& value : d.regValues) {
    if (index.RegHive(value.hiveId) == nullptr) {
      return "registry value " + std::to_string(value.id) + " names key " + std::to_string(value.hiveId) +
             ", which does not exist";
    }
  }
  for (const DescriptorLink& link : d.links) {
    const std::string owner = "shortcut " + std::to_string(link.id);
    std::string problem = MissingStrings(index, link.name, owner);
    if (!problem.empty()) return problem;
    // Base 0 and dir 0 stand for the install folder.
    if (link.base == 0 && link.dirId != 0 && index.Dir(link.dirId) == nullptr) {
      return owner + " is placed in dir " + std::to_string(link.dirId) + ", which does not exist";
    }
    if (link.targetType == kLinkToFile && index.File(link.targetId) == nullptr) {
      return owner + " points to file " + std::to_string(link.targetId) + ", which does not exist";
    }
    // A link to dir 0 opens the install folder.
    if (link.targetType == kLinkToDir && link.targetId != 0 && index.Dir(link.targetId) == nullptr) {
      return owner + " points to dir " + std::to_string(link.targetId) + ", which does not exist";
    }
    // An unknown target type skips both lookups above and is refused only here.
    if (link.targetType != kLinkToFile && link.targetType != kLinkToDir) {
      return owner + " has target type " + std::to_string(link.targetType) + ", neither file nor dir";
    }
  }
  return "";
}

}  // namespace cecab
