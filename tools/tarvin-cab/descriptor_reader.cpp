// Reads a descriptor that may come from anywhere: each read is checked against the bytes given,
// in 64-bit arithmetic so that no offset plus length can wrap.
#include <cstring>

#include "tools/tarvin-cab/descriptor.h"
#include "tools/tarvin-cab/descriptor_checks.h"

namespace cecab {

namespace {

// Wraps the untrusted bytes; each accessor calls Need before touching them, so any read past the
// end throws DescriptorError with the field's name, offset and size instead of reaching memory out
// of range.
class In {
 public:
  explicit In(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  void Need(uint64_t at, uint64_t count, const std::string& what) const {
    // Two comparisons are used instead of at + count > size, so no sum is formed: with 100 bytes,
    // at 98 and count 4 fails because 4 > 100 - 98.
    if (at > bytes_.size() || count > bytes_.size() - at) {
      throw DescriptorError(what + " at offset " + std::to_string(at) + " (" + std::to_string(count) +
                            " bytes) runs past the end of the descriptor (" + std::to_string(bytes_.size()) +
                            " bytes)");
    }
  }
  uint16_t U16(uint64_t at, const std::string& what) const {
    Need(at, 2, what);
    return static_cast<uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
  }
  uint32_t U32(uint64_t at, const std::string& what) const {
    Need(at, 4, what);
    uint32_t value = 0;
    // Builds the value from the highest byte down, so bytes 01 02 03 04 read as 0x04030201.
    for (int i = 3; i >= 0; --i) value = value << 8 | bytes_[at + i];
    return value;
  }
  // A text stored in `length` bytes: up to its NUL, which must lie inside; what follows is padding.
  std::string Text(uint64_t at, uint64_t length, const std::string& what) const {
    Need(at, length, what);
    const auto* start = reinterpret_cast<const char*>(bytes_.data() + at);
    const void* nul = std::memchr(start, 0, length);
    // A zero length always lands here, since memchr then searches no bytes, so a text field can
    // never be zero bytes long even when its text is empty.
    if (nul == nullptr) throw DescriptorError(what + " at offset " + std::to_string(at) + " has no terminating NUL");
    return std::string(start, static_cast<const char*>(nul));
  }
  std::vector<uint16_t> Ids(uint64_t at, uint64_t length, const std::string& what) const {
    // An odd length is refused before the bounds check; the per-ID reads repeat the check but
    // cannot fail once Need has passed.
    if (length % 2 != 0) throw DescriptorError(what + " has an odd length of " + std::to_string(length));
    Need(at, length, what);
    std::vector<uint16_t> ids;
    for (uint64_t i = 0; i < length; i += 2) ids.push_back(U16(at + i, what));
    return ids;
  }
  size_t size() const { return bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
};

// A path stored with its terminating 0, which must be its last and only 0.
std::vector<uint16_t> Path(const In& in, uint64_t at, uint64_t length, const std::string& what) {
  std::vector<uint16_t> ids = in.Ids(at, length, what);
  // Length 0 fails here too, so every stored path holds at least its terminator; a lone terminator
  // yields an empty path, which FindReferenceProblem refuses later.
  if (ids.empty() || ids.back() != 0) throw DescriptorError(what + " does not end with 0");
  ids.pop_back();
  for (uint16_t id : ids) {
    if (id == 0) throw DescriptorError(what + " holds a 0 before its end");
  }
  return ids;
}

void ReadHeader(const In& in, DescriptorHeader& h, Descriptor& d) {
  // Because the size is checked first, none of the fixed-offset header reads below can fail.
  if (in.size() < kDescriptorHeaderSize) {
    throw DescriptorError("too short for a descriptor: " + std::to_string(in.size()) + " bytes, the header alone is " +
                          std::to_string(kDescriptorHeaderSize));
  }
  if (in.U32(0, "signature") != kDescriptorSignature) throw DescriptorError("no MSCE signature");
  h.word4 = in.U32(4, "header");
  h.length = in.U32(8, "header");
  h.word12 = in.U32(12, "header");
  h.word16 = in.U32(16, "header");
  // The stored length must equal the span exactly, so trailing bytes are refused as well as a
  // descriptor that is too short.
  if (h.length != in.size()) {
    throw DescriptorError("the header gives a length of " + std::to_string(h.length) + " bytes, the descriptor has " +
                          std::to_string(in.size()));
  }
  d.processor = in.U32(20, "header");
  d.minOs = {in.U32(24, "header"), in.U32(28, "header")};
  d.maxOs = {in.U32(32, "header"), in.U32(36, "header")};
  d.minBuild = in.U32(40, "header");
  d.maxBuild = in.U32(44, "header");
  h.stringCount = in.U16(48, "header");
  h.dirCount = in.U16(50, "header");
  h.fileCount = in.U16(52, "header");
  h.regHiveCount = in.U16(54, "header");
  h.regValueCount = in.U16(56, "header");
  h.linkCount = in.U16(58, "header");
  h.stringOffset = in.U32(60, "header");
  h.dirOffset = in.U32(64, "header");
  h.fileOffset = in.U32(68, "header");
  h.regHiveOffset = in.U32(72, "header");
  h.regValueOffset = in.U32(76, "header");
  h.linkOffset = in.U32(80, "header");
  h.appNameOffset = in.U16(84, "header");
  h.appNameLength = in.U16(86, "header");
  h.providerOffset = in.U16(88, "header");
  h.providerLength = in.U16(90, "header");
  h.unsupportedOffset = in.U16(92, "header");
  h.unsupportedLength = in.U16(94, "header");
  h.word96 = in.U16(96, "header");
  h.word98 = in.U16(98, "header");
}

std::vector<std::string> ReadUnsupported(const In& in, uint64_t at, uint64_t length) {
  std::vector<std::string> names;
  // A zero length means no list at all; when names are present, the field must end with an empty
  // name.
  if (length == 0) return names;
  in.Need(at, length, "the unsupported platform list");
  uint64_t pos = at;
  const uint64_t end = at + length;
  for (;;) {
    // Each Text call reads up to the next NUL within what is left: for the 5 bytes "A\0B\0\0", the
    // names "A" and "B" move pos to 2 and 4, and the empty name moves it to 5 and ends the loop.
    const std::string name = in.Text(pos, end - pos, "the unsupported platform list");
    pos += name.size() + 1;
    if (name.empty()) break;
    names.push_back(name);
  }
  // A last name with no empty name after it fails earlier, when Text is given the 0 bytes left and
  // finds no NUL.
  if (pos != end) throw DescriptorError("the unsupported platform list has bytes after its closing NUL");
  return names;
}

// Reads `count` records of one table from `at` on; `one` reads the record at `pos` and returns how
// many bytes it takes, which the next one follows.
template <typename Record, typename ReadOne>
void ReadTable(uint64_t at, unsigned count, const char* kind, std::vector<Record>& into, ReadOne one) {
  // Each record's size moves pos on in 64-bit arithmetic; a table running past the end fails at
  // the first read that crosses it.
  uint64_t pos = at;
  for (unsigned i = 0; i < count; ++i) {
    const std::string what = std::string(kind) + " record " + std::to_string(i + 1);
    Record record;
    pos += one(pos, what, record);
    into.push_back(std::move(record));
  }
}

}  // namespace

DecodedDescriptor ReadDescriptor(std::span<const uint8_t> bytes) {
  const In in(bytes);
  DecodedDescriptor result;
  DescriptorHeader& h = result.header;
  Descriptor& d = result.content;
  ReadHeader(in, h, d);

  // These offsets and lengths are 16-bit, so the app name and provider must start within the first
  // 64 KiB.
  d.appName = in.Text(h.appNameOffset, h.appNameLength, "the app name");
  d.provider = in.Text(h.providerOffset, h.providerLength, "the provider");
  d.unsupported = ReadUnsupported(in, h.unsupportedOffset, h.unsupportedLength);

  ReadTable(h.stringOffset, h.stringCount, "string", d.strings,
            [&](uint64_t pos, const std::string& what, DescriptorString& s) {
              s.id = in.U16(pos, what);
              // The stored length counts the text, its NUL and its padding, so the record takes 4
              // + length bytes however short the text is.
              const uint16_t length = in.U16(pos + 2, what);
              s.text = in.Text(pos + 4, length, what);
              return uint64_t{4} + length;
            });
  ReadTable(h.dirOffset, h.dirCount, "dir", d.dirs, [&](uint64_t pos, const std::string& what, DescriptorDir& dir) {
    dir.id = in.U16(pos, what);
    const uint16_t length = in.U16(pos + 2, what);
    dir.components = Path(in, pos + 4, length, what);
    return uint64_t{4} + length;
  });
  ReadTable(h.fileOffset, h.fileCount, "file", d.files, [&](uint64_t pos, const std::string& what, DescriptorFile& f) {
    f.id = in.U16(pos, what);
    f.dirId = in.U16(pos + 2, what);
    f.sourceIndex = in.U16(pos + 4, what);
    f.flags = in.U32(pos + 6, what);
    const uint16_t length = in.U16(pos + 10, what);
    f.name = in.Text(pos + 12, length, what);
    return uint64_t{12} + length;
  });
  ReadTable(h.regHiveOffset, h.regHiveCount, "registry key", d.regHives,
            [&](uint64_t pos, const std::string& what, DescriptorRegHive& hive) {
              hive.id = in.U16(pos, what);
              hive.root = in.U16(pos + 2, what);
              hive.reserved = in.U16(pos + 4, what);
              const uint16_t length = in.U16(pos + 6, what);
              hive.components = Path(in, pos + 8, length, what);
              return uint64_t{8} + length;
            });
  ReadTable(h.regValueOffset, h.regValueCount, "registry value", d.regValues,
            [&](uint64_t pos, const std::string& what, DescriptorRegValue& v) {
              v.id = in.U16(pos, what);
              v.hiveId = in.U16(pos + 2, what);
              v.substitute = in.U16(pos + 4, what);
              v.type = in.U32(pos + 6, what);
              const uint16_t length = in.U16(pos + 10, what);
              v.name = in.Text(pos + 12, length, what);
              // The value's name ends at its first NUL; the rest of the field, up to pos + 12 +
              // length, is raw data, so length 10 with name "ab" leaves 7 data bytes. Reading
              // bytes directly stays in range because Text has already checked the whole field.
              const uint64_t dataStart = pos + 12 + v.name.size() + 1;
              v.data.assign(reinterpret_cast<const char*>(bytes.data() + dataStart), pos + 12 + length - dataStart);
              return uint64_t{12} + length;
            });
  ReadTable(h.linkOffset, h.linkCount, "shortcut", d.links,
            [&](uint64_t pos, const std::string& what, DescriptorLink& link) {
              link.id = in.U16(pos, what);
              link.dirId = in.U16(pos + 2, what);
              link.base = in.U16(pos + 4, what);
              link.targetId = in.U16(pos + 6, what);
              link.targetType = in.U16(pos + 8, what);
              const uint16_t length = in.U16(pos + 10, what);
              link.name = in.Ids(pos + 12, length, what);
              // Some writers end the name with a 0 as they do paths; it names nothing.
              if (!link.name.empty() && link.name.back() == 0) link.name.pop_back();
              // Only a trailing 0 is dropped and any other 0 is refused; an empty name passes here
              // and is then refused by FindReferenceProblem's empty-path check.
              for (uint16_t id : link.name) {
                if (id == 0) throw DescriptorError(what + " holds a 0 inside its name");
              }
              return uint64_t{12} + length;
            });

  // The reference checks wait until every table is read, since shortcuts name files and dirs, and
  // values name keys, found in other tables.
  if (std::string problem = FindReferenceProblem(d); !problem.empty()) throw DescriptorError(problem);
  return result;
}

}  // namespace cecab
