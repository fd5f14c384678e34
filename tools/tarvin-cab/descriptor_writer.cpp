// Writes the descriptor in the order and with the padding the device's own cabinet tools use:
// header, app name, provider, unsupported platforms, then the six record sections, no gaps.
#include <limits>

#include "tools/tarvin-cab/descriptor.h"
#include "tools/tarvin-cab/descriptor_checks.h"

namespace cecab {

namespace {

// Appends little-endian fields to a growing buffer. U16 takes size_t, so a count or length beyond
// 16 bits throws std::invalid_argument instead of being cut. The Patch methods overwrite fields
// reserved as zeros once their values are known.
class Out {
 public:
  void U16(size_t value, const std::string& what) {
    if (value > std::numeric_limits<uint16_t>::max()) {
      throw std::invalid_argument(what + " (" + std::to_string(value) + ") does not fit in 16 bits");
    }
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
  }
  void U32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
  }
  void Bytes(const std::string& text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
  void Zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }
  // Each caller patches a header field that has already been written, so `at` is always inside the
  // buffer.
  void PatchU16(size_t at, size_t value, const std::string& what) {
    if (value > std::numeric_limits<uint16_t>::max()) {
      throw std::invalid_argument(what + " (" + std::to_string(value) + ") does not fit in 16 bits");
    }
    bytes_[at] = static_cast<uint8_t>(value);
    bytes_[at + 1] = static_cast<uint8_t>(value >> 8);
  }
  void PatchU32(size_t at, size_t value) {
    // Every section offset and the total length pass through here, so a descriptor reaching 4 GiB
    // throws at the first offset past that size.
    if (value > std::numeric_limits<uint32_t>::max()) throw std::invalid_argument("descriptor larger than 4 GiB");
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(value >> (8 * i));
  }
  size_t size() const { return bytes_.size(); }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

void CheckText(const std::string& text, const std::string& what) {
  if (text.find('\0') != std::string::npos) throw std::invalid_argument(what + " holds a NUL character");
}

// Text, its NUL and zeros up to the next multiple of four; the stored length counts them all.
size_t PaddedLength(const std::string& text) { return (text.size() + 1 + 3) / 4 * 4; }

void PaddedText(Out& out, const std::string& text) {
  out.Bytes(text);
  // The zeros include the NUL: "abc" takes 4 bytes, with its NUL as the only padding, and "abcd"
  // takes 8 bytes with four zeros.
  out.Zeros(PaddedLength(text) - text.size());
}

void IdList(Out& out, const std::vector<uint16_t>& ids, bool terminated) {
  for (uint16_t id : ids) out.U16(id, "string ID");
  // The terminator is the trailing 0 that the reader's Path requires.
  if (terminated) out.U16(0, "terminator");
}

}  // namespace

std::vector<uint8_t> WriteDescriptor(const Descriptor& d) {
  // Every text and reference is checked before any byte is written, so a refused descriptor throws
  // with no partial output.
  if (d.appName.empty()) throw std::invalid_argument("the app name is empty");
  if (d.provider.empty()) throw std::invalid_argument("the provider is empty");
  CheckText(d.appName, "the app name");
  CheckText(d.provider, "the provider");
  for (const std::string& name : d.unsupported) {
    if (name.empty()) throw std::invalid_argument("an unsupported platform name is empty");
    CheckText(name, "unsupported platform \"" + name + "\"");
  }
  for (const DescriptorString& s : d.strings) CheckText(s.text, "string " + std::to_string(s.id));
  for (const DescriptorFile& f : d.files) {
    if (f.name.empty()) throw std::invalid_argument("file " + std::to_string(f.id) + " has no name");
    CheckText(f.name, "the name of file " + std::to_string(f.id));
  }
  // A value's name may be empty, for the key's default value; its data is not checked for NULs,
  // since the reader takes everything after the name's first NUL as data.
  for (const DescriptorRegValue& v : d.regValues)
    CheckText(v.name, "the name of registry value " + std::to_string(v.id));
  // This is the same check ReadDescriptor applies to what it reads, so a descriptor written here
  // does not fail it there.
  if (std::string problem = FindReferenceProblem(d); !problem.empty()) throw std::invalid_argument(problem);

  Out out;
  out.U32(kDescriptorSignature);
  out.U32(0);
  out.U32(0);  // length, patched at the end
  out.U32(0);
  out.U32(1);  // every known descriptor has 1 here
  out.U32(d.processor);
  out.U32(d.minOs.major);
  out.U32(d.minOs.minor);
  out.U32(d.maxOs.major);
  out.U32(d.maxOs.minor);
  out.U32(d.minBuild);
  out.U32(d.maxBuild);
  out.U16(d.strings.size(), "string count");
  out.U16(d.dirs.size(), "dir count");
  out.U16(d.files.size(), "file count");
  out.U16(d.regHives.size(), "registry key count");
  out.U16(d.regValues.size(), "registry value count");
  out.U16(d.links.size(), "shortcut count");
  // 24 bytes hold the six section offsets at 60, then 16 bytes hold the three name offset and
  // length pairs at 84 and the two words at 96 and 98, which stay 0; this brings the header to its
  // 100 bytes.
  out.Zeros(6 * 4 + 8 * 2);  // section offsets and the name fields, patched below
  const size_t sectionOffsets = 60;
  const size_t nameFields = 84;

  // Each offset is taken from out.size() just before its text is written; these fields are 16-bit,
  // so a provider or list that starts past 65,535 bytes throws.
  out.PatchU16(nameFields, out.size(), "app name offset");
  out.PatchU16(nameFields + 2, PaddedLength(d.appName), "app name length");
  PaddedText(out, d.appName);
  out.PatchU16(nameFields + 4, out.size(), "provider offset");
  out.PatchU16(nameFields + 6, PaddedLength(d.provider), "provider length");
  PaddedText(out, d.provider);
  // Names each with a NUL, then one more NUL closing the list; nothing at all when there are none.
  const size_t unsupportedStart = out.size();
  for (const std::string& name : d.unsupported) {
    out.Bytes(name);
    out.Zeros(1);
  }
  if (!d.unsupported.empty()) out.Zeros(1);
  out.PatchU16(nameFields + 8, unsupportedStart, "unsupported list offset");
  // With no names, the length is 0 and the offset is where the list would start, which the reader
  // takes as an empty list; the names "A" and "B" take 5 bytes.
  out.PatchU16(nameFields + 10, out.size() - unsupportedStart, "unsupported list length");

  // Each section offset is the buffer size just before that section, so sections follow each other
  // with no gaps, and an empty section's offset equals the next one's.
  out.PatchU32(sectionOffsets, out.size());
  for (const DescriptorString& s : d.strings) {
    out.U16(s.id, "string ID");
    out.U16(PaddedLength(s.text), "length of string " + std::to_string(s.id));
    PaddedText(out, s.text);
  }
  out.PatchU32(sectionOffsets + 4, out.size());
  for (const DescriptorDir& dir : d.dirs) {
    out.U16(dir.id, "dir ID");
    // The length in bytes counts the terminating 0: three components take 8 bytes.
    out.U16((dir.components.size() + 1) * 2, "path length of dir " + std::to_string(dir.id));
    IdList(out, dir.components, true);
  }
  out.PatchU32(sectionOffsets + 8, out.size());
  for (const DescriptorFile& f : d.files) {
    out.U16(f.id, "file ID");
    out.U16(f.dirId, "dir ID");
    out.U16(f.sourceIndex, "source index");
    out.U32(f.flags);
    out.U16(PaddedLength(f.name), "name length of file " + std::to_string(f.id));
    PaddedText(out, f.name);
  }
  out.PatchU32(sectionOffsets + 12, out.size());
  for (const DescriptorRegHive& hive : d.regHives) {
    out.U16(hive.id, "registry key ID");
    out.U16(hive.root, "registry root");
    out.U16(hive.reserved, "registry key word");
    out.U16((hive.components.size() + 1) * 2, "path length of registry key " + std::to_string(hive.id));
    IdList(out, hive.components, true);
  }
  out.PatchU32(sectionOffsets + 16, out.size());
  for (const DescriptorRegValue& v : d.regValues) {
    out.U16(v.id, "registry value ID");
    out.U16(v.hiveId, "registry key ID");
    out.U16(v.substitute, "substitute flag");
    out.U32(v.type);
    // Unlike strings and file names, this field is not padded; its length is the name's size + 1 +
    // the data's size, so name "ab" with 7 data bytes gives 10.
    out.U16(v.name.size() + 1 + v.data.size(), "length of registry value " + std::to_string(v.id));
    out.Bytes(v.name);
    out.Zeros(1);
    out.Bytes(v.data);
  }
  out.PatchU32(sectionOffsets + 20, out.size());
  for (const DescriptorLink& link : d.links) {
    out.U16(link.id, "shortcut ID");
    out.U16(link.dirId, "dir ID");
    out.U16(link.base, "shortcut base");
    out.U16(link.targetId, "target ID");
    out.U16(link.targetType, "target type");
    // The device's own cabinets store the link name's IDs with no terminating 0.
    out.U16(link.name.size() * 2, "name length of shortcut " + std::to_string(link.id));
    // The list has no terminator, so the length above is just two bytes per ID: two IDs give 4.
    IdList(out, link.name, false);
  }
  // The total length is patched last, once every byte is written; the reader refuses the
  // descriptor unless this field equals its size.
  out.PatchU32(8, out.size());
  return out.Take();
}

}  // namespace cecab
