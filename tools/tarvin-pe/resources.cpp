/*
 * Reads the records of a compiled .res file into Resource values, and turns such a list into a PE
 * resource section. ParseRes walks the file one record at a time, keeping each field inside its
 * record's own header. BuildResourceSection first groups the resources into a type, name and
 * language tree whose map order is the loader's order, and refuses clashes and sizes too large. It
 * then writes the directories, the data entries, the name strings and the data, in that order,
 * with every directory and data entry offset computed before anything is written.
 */
#include "tools/tarvin-pe/resources.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace tarvin_pe {

namespace {

// Formats offsets for messages, e.g. 32 becomes "0x20".
std::string Hex(uint64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

// Reads a type or name field at `at`, not past `end`; moves `at` past it.
bool ReadId(const Bytes& b, uint64_t& at, uint64_t end, ResourceId& id) {
  uint16_t first = 0;
  // Both the header's end and Read16 bound each read. A first unit of 0xFFFF marks a number held
  // in the next unit: the units 0xFFFF, 0x0005 give number 5 and move `at` by 4.
  if (at + 2 > end || !Read16(b, at, first)) return false;
  if (first == 0xffff) {
    if (at + 4 > end || !Read16(b, at + 2, id.number)) return false;
    id.isNumber = true;
    at += 4;
    return true;
  }
  // Otherwise the field is a string of units up to a zero unit, which is consumed but not kept; if
  // no zero unit comes before the header's end, the field is refused.
  id.isNumber = false;
  id.text.clear();
  for (;;) {
    uint16_t unit = 0;
    if (at + 2 > end || !Read16(b, at, unit)) return false;
    at += 2;
    if (unit == 0) return true;
    id.text.push_back(static_cast<char16_t>(unit));
  }
}

// Only ASCII a to z are folded, so other letters compare by their exact units.
char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

std::u16string UpperText(const std::u16string& s) {
  std::u16string u = s;
  std::transform(u.begin(), u.end(), u.begin(), Upper);
  return u;
}

// The order of one directory's entries: names (case-insensitive) before numbers.
struct IdKey {
  bool isNumber;
  uint16_t number;
  std::u16string upper;
  bool operator<(const IdKey& o) const {
    // Any string id sorts before any number id; within each kind, numbers sort by value and
    // strings by their upper-cased text.
    if (isNumber != o.isNumber) return !isNumber;
    return isNumber ? number < o.number : upper < o.upper;
  }
};

// For a string id the number is set to 0, so only the upper-cased text decides: "icon" and "ICON"
// get the same key.
IdKey KeyOf(const ResourceId& id) { return {id.isNumber, id.isNumber ? id.number : uint16_t{0}, UpperText(id.text)}; }

std::string Describe(const ResourceId& id) {
  if (id.isNumber) return std::to_string(id.number);
  std::string s = "\"";
  // Units outside ASCII are shown as ? in messages.
  for (char16_t c : id.text) s.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return s + "\"";
}

// The language map is keyed by language id, and its values point into the vector given to
// BuildResourceSection.
struct NameNode {
  ResourceId id;
  std::map<uint16_t, const Resource*> languages;
};
struct TypeNode {
  ResourceId id;
  std::map<IdKey, NameNode> names;
};

}  // namespace

bool ParseRes(const Bytes& bytes, std::vector<Resource>& resources, std::string& error) {
  resources.clear();
  uint64_t at = 0;
  // Each pass reads one record, starting on a 4-byte boundary; the loop ends once `at` reaches or
  // passes the end, even when the last record is not padded.
  while (at < bytes.size()) {
    auto fail = [&](const std::string& what) {
      error = "resource record at offset " + Hex(at) + ": " + what;
      return false;
    };
    uint32_t dataSize = 0, headerSize = 0;
    if (!Read32(bytes, at, dataSize) || !Read32(bytes, at + 4, headerSize)) return fail("cut short");
    // A header size of at least 8 covers the DataSize and HeaderSize fields themselves.
    if (headerSize < 8 || !InBounds(at, headerSize, bytes.size())) return fail("header runs past the end of the file");
    const uint64_t headerEnd = at + headerSize;
    if (!InBounds(headerEnd, dataSize, bytes.size())) return fail("data runs past the end of the file");
    Resource r;
    uint64_t field = at + 8;
    if (!ReadId(bytes, field, headerEnd, r.type)) return fail("type does not fit its header");
    if (!ReadId(bytes, field, headerEnd, r.name)) return fail("name does not fit its header");
    // The fixed fields start at the next multiple of 4 after the two ids: ids that end at 0x2E put
    // the fields at 0x30.
    field = (field + 3) / 4 * 4;
    // DataVersion, MemoryFlags, LanguageId, Version, Characteristics
    if (field + 16 > headerEnd) return fail("header too short for its fields");
    // LanguageId is 6 bytes into the fixed fields, after DataVersion and MemoryFlags.
    Read16(bytes, field + 6, r.language);
    // Only the record with type 0, name 0 and no data is skipped; any other record, even one with
    // empty data, is kept.
    const bool empty = dataSize == 0 && r.type.isNumber && r.type.number == 0 && r.name.isNumber && r.name.number == 0;
    if (!empty) {
      r.data.assign(bytes.begin() + static_cast<ptrdiff_t>(headerEnd),
                    bytes.begin() + static_cast<ptrdiff_t>(headerEnd + dataSize));
      resources.push_back(std::move(r));
    }
    // The next record starts at the multiple of 4 after this record's data: data that ends at 0x45
    // puts the next record at 0x48.
    at = (headerEnd + dataSize + 3) / 4 * 4;
  }
  return true;
}

bool BuildResourceSection(const std::vector<Resource>& resources, uint32_t sectionRva, Bytes& out, std::string& error) {
  out.clear();
  std::map<IdKey, TypeNode> tree;
  for (const Resource& r : resources) {
    // tree[...] makes a type node when its key is first seen; names.empty() tells such a new node
    // from one met before, so that the case check compares only with an earlier resource.
    TypeNode& type = tree[KeyOf(r.type)];
    // The keys are equal after upper-casing, so stored text that differs can differ only in the
    // case of ASCII letters.
    if (!type.names.empty() && !type.id.isNumber && type.id.text != r.type.text) {
      error = "resource types " + Describe(type.id) + " and " + Describe(r.type) + " differ only in case";
      return false;
    }
    type.id = r.type;
    NameNode& name = type.names[KeyOf(r.name)];
    if (!name.languages.empty() && !name.id.isNumber && name.id.text != r.name.text) {
      error = "resource names " + Describe(name.id) + " and " + Describe(r.name) + " differ only in case";
      return false;
    }
    name.id = r.name;
    // emplace fails when that language is already taken under this type and name.
    if (!name.languages.emplace(r.language, &r).second) {
      error = "two resources of type " + Describe(r.type) + ", name " + Describe(r.name) + ", language " +
              std::to_string(r.language);
      return false;
    }
  }
  // Without resources, out stays empty and the call succeeds.
  if (tree.empty()) return true;

  // A directory counts its entries in 16 bits, and offsets inside the section have 31 bits.
  uint64_t total = 0;
  // This is an estimate of the section's size from each resource's data and names plus a fixed 64
  // bytes; anything over 1 GiB is refused, which keeps the offsets inside 31 bits.
  for (const Resource& r : resources) total += r.data.size() + 2 * r.name.text.size() + 2 * r.type.text.size() + 64;
  bool tooMany = tree.size() > 0xffff || total > 0x40000000;
  for (const auto& [k, type] : tree) {
    tooMany = tooMany || type.names.size() > 0xffff;
    for (const auto& [nk, name] : type.names) tooMany = tooMany || name.languages.size() > 0xffff;
  }
  if (tooMany) {
    error = "too many or too large resources for one resource section";
    return false;
  }

  // Sizes first, so that every part's offset is known before it is written: directories, then
  // data entries, then name strings, then the data.
  auto directorySize = [](size_t entries) { return static_cast<uint32_t>(16 + 8 * entries); };
  // The directories are the root, one per type and one per name. For a single resource this is
  // three directories of 24 bytes (72 in all), its data entry at 72, and its data at 88.
  uint32_t directoriesSize = directorySize(tree.size());
  size_t leaves = 0;
  for (const auto& [k, type] : tree) {
    directoriesSize += directorySize(type.names.size());
    for (const auto& [nk, name] : type.names) {
      directoriesSize += directorySize(name.languages.size());
      leaves += name.languages.size();
    }
  }
  const uint32_t leavesAt = directoriesSize;
  // Each data entry takes 16 bytes, and the name strings start after the last one.
  const uint32_t stringsAt = leavesAt + static_cast<uint32_t>(16 * leaves);
  out.assign(stringsAt, 0);

  // Each string goes at the next even offset as a 16-bit length followed by its units, with no
  // terminator.
  auto addString = [&](const ResourceId& id) -> uint32_t {
    PadTo(out, 2);
    const uint32_t offset = static_cast<uint32_t>(out.size());
    Append16(out, static_cast<uint16_t>(id.text.size()));
    for (char16_t c : id.text) Append16(out, c);
    return offset;
  };
  // For a string id the high bit marks an offset to its string; for a number id the number itself
  // is used.
  auto entryName = [&](const ResourceId& id) -> uint32_t {
    return id.isNumber ? id.number : (0x80000000u | addString(id));
  };
  // The count of named entries goes at offset 12 and numbered ones at 14; the other header fields
  // stay zero.
  auto writeHeader = [&](uint32_t at, size_t named, size_t numbered) {
    Put16(out, at + 12, static_cast<uint16_t>(named));
    Put16(out, at + 14, static_cast<uint16_t>(numbered));
  };
  // Map order puts the named entries first, so the first countNamed entries of each level are the
  // named ones.
  auto countNamed = [](const auto& m) {
    return static_cast<size_t>(std::count_if(m.begin(), m.end(), [](const auto& e) { return !e.first.isNumber; }));
  };

  // Directories are handed out in the order they are visited: each type's directory, then the
  // directories of its names, then the next type. The last offset therefore reaches exactly
  // directoriesSize.
  uint32_t nextDirectory = directorySize(tree.size());
  uint32_t nextLeaf = leavesAt;
  std::vector<std::pair<uint32_t, const Resource*>> leafData;
  writeHeader(0, countNamed(tree), tree.size() - countNamed(tree));
  uint32_t typeEntry = 16;
  for (const auto& [tk, type] : tree) {
    const uint32_t typeDir = nextDirectory;
    nextDirectory += directorySize(type.names.size());
    Put32(out, typeEntry, entryName(type.id));
    // The high bit marks a subdirectory; its offset counts from the start of the section.
    Put32(out, typeEntry + 4, 0x80000000u | typeDir);
    typeEntry += 8;
    writeHeader(typeDir, countNamed(type.names), type.names.size() - countNamed(type.names));
    uint32_t nameEntry = typeDir + 16;
    for (const auto& [nk, name] : type.names) {
      const uint32_t nameDir = nextDirectory;
      nextDirectory += directorySize(name.languages.size());
      Put32(out, nameEntry, entryName(name.id));
      Put32(out, nameEntry + 4, 0x80000000u | nameDir);
      nameEntry += 8;
      // A language directory holds only numbered entries.
      writeHeader(nameDir, 0, name.languages.size());
      uint32_t languageEntry = nameDir + 16;
      for (const auto& [language, resource] : name.languages) {
        Put32(out, languageEntry, language);
        // Without the high bit, the offset points to a data entry; the data entries are handed out
        // in the same order as leafData.
        Put32(out, languageEntry + 4, nextLeaf);
        leafData.emplace_back(nextLeaf, resource);
        nextLeaf += 16;
        languageEntry += 8;
      }
    }
  }
  // The data comes after all the strings. Each block is aligned to 8, and its data entry gets an
  // RVA (sectionRva plus the offset) and the size, with the code page field left zero.
  for (const auto& [leaf, resource] : leafData) {
    PadTo(out, 8);
    Put32(out, leaf, sectionRva + static_cast<uint32_t>(out.size()));
    Put32(out, leaf + 4, static_cast<uint32_t>(resource->data.size()));
    out.insert(out.end(), resource->data.begin(), resource->data.end());
  }
  PadTo(out, 4);
  return true;
}

}  // namespace tarvin_pe
