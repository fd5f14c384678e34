/*
 * Serializes an ElfBuilder into a 32-bit ELF file in this order: section data, optional .rel
 * sections, the symbol table, the symbol string table, the section-name string table, and the
 * section header table. The 52-byte file header is reserved first and filled in last, because it
 * needs offsets that are only known at the end. Header indices run as follows: 0 is null, 1..n are
 * the builder's sections, then one .rel per section, then .symtab, .strtab and .shstrtab.
 * SmallProgram builds the shared fixture on top of this.
 */
#include "tests/unit/pe/elf_builder.h"

namespace tarvin_pe_test {

using tarvin_pe::Append16;
using tarvin_pe::Append32;
using tarvin_pe::PadTo;

namespace {

// Appends a NUL-terminated name and returns its offset, which is the value an ELF name field
// holds. Each table starts with one 0 byte, so offset 0 is the empty name.
uint32_t AddName(Bytes& table, const std::string& name) {
  const uint32_t at = static_cast<uint32_t>(table.size());
  table.insert(table.end(), name.begin(), name.end());
  table.push_back(0);
  return at;
}

// Fields are in ELF32 section-header order; ten words make each 40-byte header.
struct Header {
  uint32_t name, type, flags, address, offset, size, link, info, align, entrySize;
};

}  // namespace

Bytes ElfBuilder::Build() const {
  Bytes out(52, 0);
  Bytes sectionNames(1, 0), symbolNames(1, 0);
  std::vector<Header> headers(1, Header{});
  for (const TestSection& s : sections) {
    PadTo(out, 4);
    const uint32_t offset = static_cast<uint32_t>(out.size());
    // A NOBITS section (type 8) takes no file bytes, but its data size is still recorded as its
    // size.
    if (s.type != 8) out.insert(out.end(), s.data.begin(), s.data.end());
    headers.push_back({AddName(sectionNames, s.name), s.type, s.flags, s.address, offset,
                       static_cast<uint32_t>(s.data.size()), 0, 0, 4, 0});
  }
  // headers holds 1+n entries here, and n more when .rel sections follow. With three sections that
  // gives 4+3 = 7 for .symtab, and .strtab is then 8.
  const uint32_t symtabIndex = static_cast<uint32_t>(headers.size() + (withRelocationSections ? sections.size() : 0));
  if (withRelocationSections) {
    for (size_t i = 0; i < sections.size(); ++i) {
      PadTo(out, 4);
      const uint32_t offset = static_cast<uint32_t>(out.size());
      for (const TestRelocation& r : relocations) {
        if (r.section != i) continue;
        Append32(out, r.offset);
        // The info word packs the symbol index above the 8-bit type, so symbol 2 with type 2 gives
        // 0x202.
        Append32(out, (r.symbol << 8) | r.type);
      }
      // Type 9 is SHT_REL and 0x40 is SHF_INFO_LINK. link names the symbol table, info names the
      // patched section (i+1), and each entry is 8 bytes. A section with no relocations still gets
      // an empty .rel.
      headers.push_back({AddName(sectionNames, ".rel" + sections[i].name), 9, 0x40, 0, offset,
                         static_cast<uint32_t>(out.size()) - offset, symtabIndex, static_cast<uint32_t>(i + 1), 4, 8});
    }
  }
  PadTo(out, 4);
  const uint32_t symtabOffset = static_cast<uint32_t>(out.size());
  // These 16 zero bytes are the null symbol, so builder symbols start at index 1, matching what
  // AddSymbol returns.
  out.resize(out.size() + 16, 0);
  for (const TestSymbol& s : symbols) {
    Append32(out, AddName(symbolNames, s.name));
    Append32(out, s.value);
    Append32(out, 0);
    // Binding goes in the high nibble of st_info and type in the low nibble.
    out.push_back(static_cast<uint8_t>((s.binding << 4) | s.type));
    out.push_back(0);
    Append16(out, s.section);
  }
  headers.push_back({AddName(sectionNames, ".symtab"), 2, 0, 0, symtabOffset,
                     static_cast<uint32_t>(out.size()) - symtabOffset, symtabIndex + 1, 1, 4, 16});
  headers.push_back({AddName(sectionNames, ".strtab"), 3, 0, 0, static_cast<uint32_t>(out.size()),
                     static_cast<uint32_t>(symbolNames.size()), 0, 0, 1, 0});
  out.insert(out.end(), symbolNames.begin(), symbolNames.end());
  // The name is added before the size is taken, so .shstrtab's size includes its own name.
  const uint32_t shstrName = AddName(sectionNames, ".shstrtab");
  headers.push_back(
      {shstrName, 3, 0, 0, static_cast<uint32_t>(out.size()), static_cast<uint32_t>(sectionNames.size()), 0, 0, 1, 0});
  out.insert(out.end(), sectionNames.begin(), sectionNames.end());
  PadTo(out, 4);
  const uint32_t headersAt = static_cast<uint32_t>(out.size());
  for (const Header& h : headers)
    for (uint32_t v : {h.name, h.type, h.flags, h.address, h.offset, h.size, h.link, h.info, h.align, h.entrySize})
      Append32(out, v);

  // The remaining ident bytes stay zero. No program headers are written, so their offset and count
  // stay zero.
  const uint8_t ident[16] = {0x7f, 'E', 'L', 'F', elfClass, byteOrder, 1};
  std::copy(ident, ident + 16, out.begin());
  tarvin_pe::Put16(out, 16, fileType);
  tarvin_pe::Put16(out, 18, machine);
  tarvin_pe::Put32(out, 20, 1);
  tarvin_pe::Put32(out, 24, entry);
  tarvin_pe::Put32(out, 32, headersAt);
  tarvin_pe::Put32(out, 36, 0x05000200);  // EABI version 5, soft float
  tarvin_pe::Put16(out, 40, 52);
  tarvin_pe::Put16(out, 46, 40);
  tarvin_pe::Put16(out, 48, static_cast<uint16_t>(headers.size()));
  // The section-name table is always the last header.
  tarvin_pe::Put16(out, 50, static_cast<uint16_t>(headers.size() - 1));
  return out;
}

// Sections are added in order, so they get numbers 1 to 3, matching kText, kData and kBss. Symbol
// 1 is absolute (0xfff1), and Start becomes symbol 2 (kStart).
ElfBuilder SmallProgram() {
  ElfBuilder b;
  b.AddSection({".text", 1, 0x6, 0x11000, Bytes(32, 0)});
  b.AddSection({".data", 1, 0x3, 0x12000, Bytes(16, 0)});
  b.AddSection({".bss", 8, 0x3, 0x13000, Bytes(64, 0)});
  b.AddSymbol({"__tarvin_image_base", 0x10000, 0xfff1});
  b.AddSymbol({"Start", 0x11000, kText, 1, 2});
  b.entry = 0x11000;
  tarvin_pe::Put32(b.sections[1].data, 0, 0x11000);
  b.relocations.push_back({1, 0x12000, 2, kStart});
  return b;
}

}  // namespace tarvin_pe_test
