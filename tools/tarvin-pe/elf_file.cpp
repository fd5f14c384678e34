/*
 * Reads a 32-bit little-endian ARM executable: the header, all section headers, and section names
 * from the name table. It then reads the one symbol table and the REL relocations aimed at loaded
 * sections. Section headers are bounds-checked against the file as they are read; the later loops
 * read only within those sections. convert then relies on the sections, symbols and relocations
 * collected in ElfFile.
 */
#include "tools/tarvin-pe/elf_file.h"

namespace tarvin_pe {

namespace {

// Section type numbers from the ELF standard: SHT_SYMTAB, SHT_RELA and SHT_REL.
constexpr uint32_t kShtSymtab = 2;
constexpr uint32_t kShtRela = 4;
constexpr uint32_t kShtRel = 9;

// A NUL-terminated name at `offset` inside the string table section `table`.
bool NameAt(const Bytes& bytes, const ElfSection& table, uint32_t offset, std::string& name) {
  // The name must end with a NUL inside the table. Running off the table's end returns false
  // instead of reading into whatever follows.
  if (table.type == kShtNobits || !InBounds(table.offset, table.size, bytes.size()) || offset >= table.size)
    return false;
  name.clear();
  for (uint64_t i = uint64_t{table.offset} + offset; i < uint64_t{table.offset} + table.size; ++i) {
    if (bytes[i] == 0) return true;
    name.push_back(static_cast<char>(bytes[i]));
  }
  return false;
}

// Holds the header fields needed only while parsing (name offset, link, info, entry size); only
// `section` goes into ElfFile.
struct RawSection {
  ElfSection section;
  uint32_t nameOffset, link, info, entrySize;
};

}  // namespace

bool ReadElf(const Bytes& bytes, ElfFile& elf, std::string& error) {
  elf = ElfFile{};
  auto fail = [&](const std::string& what) {
    error = what;
    return false;
  };
  // 52 bytes is the ELF32 header size, so the header reads below all fall inside the buffer.
  if (bytes.size() < 52) return fail("too short for an ELF header");
  if (bytes[0] != 0x7f || bytes[1] != 'E' || bytes[2] != 'L' || bytes[3] != 'F') return fail("not an ELF file");
  if (bytes[4] != 1) return fail("not a 32-bit ELF file");
  if (bytes[5] != 1) return fail("not a little-endian ELF file");
  uint16_t type = 0, machine = 0, shEntSize = 0, shCount = 0, shStrIndex = 0;
  uint32_t shOffset = 0;
  Read16(bytes, 16, type);
  Read16(bytes, 18, machine);
  Read32(bytes, 24, elf.entry);
  Read32(bytes, 32, shOffset);
  Read16(bytes, 46, shEntSize);
  Read16(bytes, 48, shCount);
  Read16(bytes, 50, shStrIndex);
  if (machine != 40) return fail("not an ARM ELF file (machine " + std::to_string(machine) + ")");
  if (type != 2) return fail("not a linked executable (ELF type " + std::to_string(type) + ", expected EXEC)");
  // 40 bytes is the size of an ELF32 section header.
  if (shCount == 0 || shEntSize != 40) return fail("no section header table");
  // The 64-bit product cannot overflow, even with 65535 headers.
  if (!InBounds(shOffset, uint64_t{shCount} * 40, bytes.size()))
    return fail("section header table lies outside the file");
  if (shStrIndex >= shCount) return fail("section name table index out of range");

  std::vector<RawSection> raw(shCount);
  for (uint16_t i = 0; i < shCount; ++i) {
    uint64_t at = uint64_t{shOffset} + uint64_t{i} * 40;
    RawSection& r = raw[i];
    Read32(bytes, at, r.nameOffset);
    Read32(bytes, at + 4, r.section.type);
    Read32(bytes, at + 8, r.section.flags);
    Read32(bytes, at + 12, r.section.address);
    Read32(bytes, at + 16, r.section.offset);
    Read32(bytes, at + 20, r.section.size);
    Read32(bytes, at + 24, r.link);
    Read32(bytes, at + 28, r.info);
    Read32(bytes, at + 36, r.entrySize);
    // Section 0 is the null entry, and NOBITS sections have no file bytes, so neither is checked
    // against the file.
    if (i != 0 && r.section.type != kShtNobits && !InBounds(r.section.offset, r.section.size, bytes.size()))
      return fail("section " + std::to_string(i) + " lies outside the file");
    // The end may be exactly 2^32; only going past it is refused.
    if (uint64_t{r.section.address} + r.section.size > 0x100000000ull)
      return fail("section " + std::to_string(i) + " runs past the 4 GB address space");
  }
  // A second pass, because the name table may be any header, so every header must be read first.
  for (uint16_t i = 0; i < shCount; ++i) {
    if (!NameAt(bytes, raw[shStrIndex].section, raw[i].nameOffset, raw[i].section.name))
      return fail("section " + std::to_string(i) + " has a name outside the section name table");
    elf.sections.push_back(raw[i].section);
  }

  // The symbol table: the linked image has one, .symtab.
  for (uint16_t i = 0; i < shCount; ++i) {
    if (raw[i].section.type != kShtSymtab) continue;
    if (!elf.symbols.empty()) return fail("more than one symbol table");
    if (raw[i].entrySize != 16) return fail("symbol table entries are not 16 bytes");
    if (raw[i].link >= shCount) return fail("symbol table names a string table out of range");
    const ElfSection& strings = raw[raw[i].link].section;
    // Dividing by 16 drops any trailing partial entry.
    uint32_t count = raw[i].section.size / 16;
    for (uint32_t k = 0; k < count; ++k) {
      uint64_t at = uint64_t{raw[i].section.offset} + uint64_t{k} * 16;
      uint32_t nameOffset = 0;
      uint8_t info = bytes[at + 12];
      ElfSymbol s;
      Read32(bytes, at, nameOffset);
      Read32(bytes, at + 4, s.value);
      Read32(bytes, at + 8, s.size);
      Read16(bytes, at + 14, s.section);
      // The binding is the high nibble of st_info and the type the low nibble.
      s.binding = info >> 4;
      s.type = info & 0xf;
      if (!NameAt(bytes, strings, nameOffset, s.name))
        return fail("symbol " + std::to_string(k) + " has a name outside its string table");
      // Indices from kShnLoreserve up are special values, so they are not checked against the
      // section count.
      if (s.section != kShnUndef && s.section < kShnLoreserve && s.section >= shCount)
        return fail("symbol " + s.name + " names a section out of range");
      elf.symbols.push_back(std::move(s));
    }
  }

  for (uint16_t i = 0; i < shCount; ++i) {
    const RawSection& r = raw[i];
    if (r.section.type == kShtRela) {
      // RELA aimed at a loaded section is refused; RELA aimed at unloaded sections is skipped.
      if (r.info < shCount && (raw[r.info].section.flags & kShfAlloc))
        return fail("section " + r.section.name + " holds RELA relocations, which ARM images do not use");
      continue;
    }
    if (r.section.type != kShtRel) continue;
    // Set before the target test, so REL sections that serve only debugging information still show
    // that relocations were emitted.
    elf.hasRelocationSections = true;
    if (r.info == 0 || r.info >= shCount) return fail("relocation section " + r.section.name + " targets no section");
    const ElfSection& target = raw[r.info].section;
    if (!(target.flags & kShfAlloc)) continue;  // debugging information is not loaded
    if (r.entrySize != 8) return fail("relocation section " + r.section.name + " has entries that are not 8 bytes");
    uint32_t count = r.section.size / 8;
    for (uint32_t k = 0; k < count; ++k) {
      uint64_t at = uint64_t{r.section.offset} + uint64_t{k} * 8;
      uint32_t info = 0;
      ElfRelocation rel;
      Read32(bytes, at, rel.offset);
      Read32(bytes, at + 4, info);
      // The low 8 bits of r_info are the type and the high 24 bits the symbol index.
      rel.type = info & 0xff;
      rel.symbol = info >> 8;
      rel.targetSection = r.info;
      if (rel.symbol >= elf.symbols.size() && !(rel.symbol == 0 && elf.symbols.empty()))
        return fail("a relocation in " + r.section.name + " names symbol " + std::to_string(rel.symbol) +
                    ", which the symbol table does not hold");
      // The patched place must lie inside the target section's address range; the 64-bit
      // difference cannot wrap.
      if (rel.offset < target.address || uint64_t{rel.offset} - target.address >= target.size)
        return fail("a relocation in " + r.section.name + " patches a place outside " + target.name);
      elf.relocations.push_back(rel);
    }
  }
  return true;
}

}  // namespace tarvin_pe
