/*
 * Turns a linked ARM ELF image into a PeImage and passes it to WritePe. It first checks the whole
 * image: the symbol table, the relocations, the base symbol, and any code the linker made itself.
 * Each loaded ELF section becomes a PE section at RVA = address - base. Import slots are recovered
 * from linker symbols, and each absolute-address relocation becomes a base relocation RVA. Finally
 * .idata, .edata, .rsrc and .reloc are appended, each at the running `next` RVA above the highest
 * section.
 */
#include "tools/tarvin-pe/convert.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "tools/tarvin-pe/base_relocations.h"
#include "tools/tarvin-pe/export_table.h"
#include "tools/tarvin-pe/import_table.h"
#include "tools/tarvin-pe/pe_writer.h"
#include "tools/tarvin-pe/stubs.h"

namespace tarvin_pe {

namespace {

// ARM ELF relocation numbers that ConvertToPe handles by name; every other kind reaches its
// default case and is refused.
constexpr uint32_t kRelNone = 0, kRelAbs32 = 2, kRelRel32 = 3, kRelCall = 28, kRelJump24 = 29, kRelTarget1 = 38,
                   kRelV4bx = 40, kRelPrel31 = 42;

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

// Names a relocation for error messages: 2 gives "R_ARM_ABS32 (2)", while an unlisted number such
// as 99 gives "relocation kind 99".
std::string RelocationName(uint32_t type) {
  static const std::map<uint32_t, const char*> names = {
      {0, "R_ARM_NONE"},
      {1, "R_ARM_PC24"},
      {2, "R_ARM_ABS32"},
      {3, "R_ARM_REL32"},
      {4, "R_ARM_LDR_PC_G0"},
      {5, "R_ARM_ABS16"},
      {6, "R_ARM_ABS12"},
      {8, "R_ARM_ABS8"},
      {10, "R_ARM_THM_CALL"},
      {23, "R_ARM_RELATIVE"},
      {24, "R_ARM_GOTOFF32"},
      {25, "R_ARM_BASE_PREL"},
      {26, "R_ARM_GOT_BREL"},
      {28, "R_ARM_CALL"},
      {29, "R_ARM_JUMP24"},
      {30, "R_ARM_THM_JUMP24"},
      {38, "R_ARM_TARGET1"},
      {40, "R_ARM_V4BX"},
      {41, "R_ARM_TARGET2"},
      {42, "R_ARM_PREL31"},
      {43, "R_ARM_MOVW_ABS_NC"},
      {44, "R_ARM_MOVT_ABS"},
      {45, "R_ARM_MOVW_PREL_NC"},
      {46, "R_ARM_MOVT_PREL"},
      {47, "R_ARM_THM_MOVW_ABS_NC"},
      {48, "R_ARM_THM_MOVT_ABS"},
      {102, "R_ARM_THM_JUMP11"},
      {103, "R_ARM_THM_JUMP8"},
  };
  auto it = names.find(type);
  return it != names.end() ? std::string(it->second) + " (" + std::to_string(type) + ")"
                           : "relocation kind " + std::to_string(type);
}

// rfind from position 0 can only match at index 0, so this is a prefix test that never searches
// further into the string.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& s, const char* suffix) {
  const std::string x(suffix);
  return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}

// The names GNU ld gives the code it writes itself: ARM/Thumb interworking glue, the ARMv4T
// "bx" glue, long-branch and erratum veneers. Their literal addresses carry no relocation, so a
// moved image would jump into the void.
const char* SynthesisedKind(const std::string& name) {
  // Every pattern below begins with two underscores, so any other name is rejected here at once.
  if (!StartsWith(name, "__")) return nullptr;
  if (EndsWith(name, "_from_arm") || EndsWith(name, "_from_thumb") || EndsWith(name, "_change_to_arm"))
    return "ARM/Thumb interworking glue";
  if (StartsWith(name, "__bx_r")) return "ARMv4T bx glue (.v4_bx)";
  if (EndsWith(name, "_veneer") || StartsWith(name, "__vfp11_veneer_") || StartsWith(name, "__stm32l4xx_veneer_"))
    return "a long-branch veneer";
  if (StartsWith(name, "__acle_se_")) return "a secure gateway veneer";
  return nullptr;
}

// Keeps the ELF section beside the PE section built from it, so relocation checks can still read
// the ELF address, size and type after sorting.
struct Mapped {
  const ElfSection* elf;
  PeSection pe;
};

// The only loaded sections accepted; each keeps its name in the PE file and takes the
// characteristics paired with it.
const std::map<std::string, std::pair<std::string, uint32_t>>& KnownSections() {
  static const std::map<std::string, std::pair<std::string, uint32_t>> known = {
      {".text", {".text", kCode}},
      {".rdata", {".rdata", kReadOnlyData}},
      {".data", {".data", kWritableData}},
      {".bss", {".bss", kUninitializedData}},
  };
  return known;
}

// Returns the first defined symbol with the name; undefined references of the same name are passed
// over.
const ElfSymbol* FindSymbol(const ElfFile& elf, const std::string& name) {
  for (const ElfSymbol& s : elf.symbols)
    if (s.name == name && s.section != kShnUndef) return &s;
  return nullptr;
}

// Index 0 is the ELF null symbol, and section symbols have empty names here; both get a phrase for
// messages instead.
std::string SymbolName(const ElfFile& elf, uint32_t index) {
  if (index == 0 || index >= elf.symbols.size()) return "no symbol";
  const ElfSymbol& s = elf.symbols[index];
  return s.name.empty() ? "a section symbol" : s.name;
}

// The import slots the linker kept: runs of __imp_NAME words, each ended by a library's end word.
bool CollectImports(const ElfFile& elf, uint32_t base, const std::vector<DefFile>& defs,
                    std::vector<ImportLibrary>& libraries, std::pair<uint32_t, uint32_t>& range, std::string& error) {
  // `slots` maps a slot's address to the imported name without its prefix; `ends` holds the
  // addresses of library end words. std::map keeps both in address order.
  std::map<uint32_t, std::string> slots, ends;
  for (const ElfSymbol& s : elf.symbols) {
    if (s.section == kShnUndef) continue;
    if (StartsWith(s.name, kSlotPrefix)) {
      // emplace refuses a second slot at an address already taken, which would make one word serve
      // two imports.
      if (!slots.emplace(s.value, s.name.substr(std::string(kSlotPrefix).size())).second) {
        error = "two import slots at " + Hex(s.value);
        return false;
      }
    } else if (StartsWith(s.name, kLibraryEndPrefix)) {
      ends.emplace(s.value, s.name);
    }
  }
  const ElfSymbol* start = FindSymbol(elf, "__tarvin_iat_start");
  const ElfSymbol* end = FindSymbol(elf, "__tarvin_iat_end");
  if (!start || !end) {
    // With no area symbols and no slots the image imports nothing, and `libraries` stays empty.
    if (slots.empty()) return true;
    error = "import slots without __tarvin_iat_start/__tarvin_iat_end: link with wince-arm.ld";
    return false;
  }
  // The walk below steps 4 bytes at a time, so the area must be word-aligned and a whole number of
  // words long.
  if (start->value > end->value || (end->value - start->value) % 4 != 0 || start->value % 4 != 0) {
    error = "the import slot area " + Hex(start->value) + ".." + Hex(end->value) + " is malformed";
    return false;
  }
  std::map<std::string, std::string> libraryOf;
  for (const DefFile& def : defs)
    for (const std::string& name : def.names) libraryOf[name] = def.library;
  // A slot outside the area would never be visited by the walk, so it is refused here.
  for (const auto& [address, name] : slots) {
    if (address < start->value || address >= end->value) {
      error = "import slot __imp_" + name + " lies outside the import slot area";
      return false;
    }
  }
  std::set<std::string> seenLibraries;
  ImportLibrary current;
  // Walks every word of the area. A slot extends the current library's run, an end word closes the
  // run, and anything else is an error. For example, with base 0x10000, slots at 0x12000 and
  // 0x12004 followed by an end word at 0x12008 give one library with two names and firstSlotRva
  // 0x2000.
  for (uint32_t at = start->value; at < end->value; at += 4) {
    auto slot = slots.find(at);
    if (slot != slots.end()) {
      auto library = libraryOf.find(slot->second);
      if (library == libraryOf.end()) {
        error = "the image imports " + slot->second + ", which no --def file lists";
        return false;
      }
      if (current.names.empty()) {
        current.name = library->second;
        current.firstSlotRva = at - base;
      } else if (current.name != library->second) {
        error = "import slot of " + slot->second + " (" + library->second + ") lies among the slots of " +
                current.name + "; link with wince-arm.ld";
        return false;
      }
      current.names.push_back(slot->second);
    } else if (ends.count(at)) {
      if (current.names.empty()) continue;  // a library none of whose names is used
      // A library whose name was already pushed would appear twice in `libraries`, so its second
      // run is refused.
      if (!seenLibraries.insert(current.name).second) {
        error = "the slots of " + current.name + " are split in two runs";
        return false;
      }
      libraries.push_back(std::move(current));
      current = ImportLibrary{};
    } else {
      error = "the word at " + Hex(at) + " in the import slot area is neither a slot nor a library's end";
      return false;
    }
  }
  // Slots that remain after the last word were never closed by an end word.
  if (!current.names.empty()) {
    error = "the import slots of " + current.name + " have no end word";
    return false;
  }
  // The area's RVA and byte length. It becomes the IAT directory, and the relocation loop uses it
  // to refuse patches of a slot.
  range = {start->value - base, end->value - start->value};
  return true;
}

}  // namespace

bool ConvertToPe(const ElfFile& elf, const Bytes& elfBytes, const ConvertOptions& options, Bytes& peBytes,
                 std::string& error) {
  if (elf.symbols.empty()) {
    error = "the image has no symbol table (do not strip it before conversion)";
    return false;
  }
  if (!elf.hasRelocationSections) {
    error = "the image holds no relocations: link it with -Wl,--emit-relocs";
    return false;
  }
  const ElfSymbol* baseSymbol = FindSymbol(elf, "__tarvin_image_base");
  if (!baseSymbol) {
    error = "no symbol __tarvin_image_base: link with wince-arm.ld";
    return false;
  }
  const uint32_t base = baseSymbol->value;
  // The base must be a non-zero multiple of 0x10000; 0x10000 passes, while 0x12000 and 0 fail.
  if (base == 0 || base % 0x10000 != 0) {
    error = "image base " + Hex(base) + " is not a non-zero multiple of 64 KB";
    return false;
  }
  for (const ElfSymbol& s : elf.symbols) {
    if (const char* kind = SynthesisedKind(s.name)) {
      error = "the linker added " + std::string(kind) + " (symbol " + s.name +
              ") whose addresses carry no relocation; build every object in ARM mode and keep calls within range";
      return false;
    }
  }

  // The loaded sections, each onto the PE section of the same name.
  std::vector<Mapped> mapped;
  for (const ElfSection& s : elf.sections) {
    // Sections without the alloc flag are not loaded, and empty ones add nothing, so both are
    // skipped.
    if (!(s.flags & kShfAlloc) || s.size == 0) continue;
    auto known = KnownSections().find(s.name);
    if (known == KnownSections().end()) {
      error = s.name == ".fini_array"
                  ? "the image has destructor functions (.fini_array), which nothing on the device runs"
                  : "section " + s.name + " is none of .text, .rdata, .data, .bss as wince-arm.ld lays them out";
      return false;
    }
    // .bss must be the only NOBITS section, and it must be NOBITS.
    if ((s.type == kShtNobits) != (s.name == ".bss")) {
      error = "section " + s.name + (s.type == kShtNobits ? " holds no bytes in the file" : " holds bytes");
      return false;
    }
    // Each section must start on a section-alignment boundary at least one alignment unit above
    // the base, so no section RVA is below kSectionAlignment.
    if (s.address % kSectionAlignment != 0 || s.address < base + kSectionAlignment) {
      error = "section " + s.name + " at " + Hex(s.address) + " does not start on a page of its own after " +
              Hex(base + kSectionAlignment);
      return false;
    }
    // With base 0x10000, a .text at 0x11000 gets RVA 0x1000. The virtual size is the ELF size, and
    // .bss keeps an empty data buffer.
    Mapped m{&s, PeSection{known->second.first, s.address - base, s.size, {}, known->second.second}};
    if (s.type != kShtNobits) m.pe.data.assign(elfBytes.begin() + s.offset, elfBytes.begin() + s.offset + s.size);
    mapped.push_back(std::move(m));
  }
  // Once sorted by RVA, image.sections.back() below is the highest section, and the added sections
  // are placed above it.
  std::sort(mapped.begin(), mapped.end(), [](const Mapped& a, const Mapped& b) { return a.pe.rva < b.pe.rva; });
  // Finds the section that wholly holds [address, address + size). The 64-bit sum keeps the offset
  // plus size from wrapping near 4 GB.
  auto sectionAt = [&](uint32_t address, uint32_t size) -> Mapped* {
    for (Mapped& m : mapped)
      if (address >= m.elf->address && uint64_t{address} - m.elf->address + size <= m.elf->size) return &m;
    return nullptr;
  };
  Mapped* entry = sectionAt(elf.entry, 1);
  if (!entry || !(entry->elf->flags & kShfExecinstr)) {
    error = "the entry point " + Hex(elf.entry) + " is not in the code";
    return false;
  }

  std::vector<ImportLibrary> libraries;
  std::pair<uint32_t, uint32_t> iat{0, 0};
  // With no imports `iat` stays {0, 0}, so the slot test below can never match.
  if (!CollectImports(elf, base, options.defs, libraries, iat, error)) return false;

  // Every absolute address becomes a base relocation; PC-relative ones move with the image.
  std::vector<uint32_t> absolute;
  for (const ElfRelocation& r : elf.relocations) {
    const ElfSection& target = elf.sections[r.targetSection];
    const std::string where = " at " + Hex(r.offset) + " in " + target.name + " against " + SymbolName(elf, r.symbol);
    const ElfSymbol* symbol = r.symbol < elf.symbols.size() && r.symbol != 0 ? &elf.symbols[r.symbol] : nullptr;
    // Unsigned subtraction: an offset below the base wraps to a large value and falls outside the
    // slot range.
    if (r.type != kRelNone && r.offset - base >= iat.first && r.offset - base < iat.first + iat.second) {
      error = RelocationName(r.type) + where + " patches an import slot";
      return false;
    }
    switch (r.type) {
      case kRelNone:
      case kRelV4bx: break;
      // A PC-relative distance does not change when the whole image moves. The exception is a
      // target at a fixed SHN_ABS address, which stays put.
      case kRelRel32:
      case kRelCall:
      case kRelJump24:
      case kRelPrel31:
        if (symbol && symbol->section == kShnAbs) {
          error = RelocationName(r.type) + where + " reaches a fixed address, which a moved image would miss";
          return false;
        }
        break;
      case kRelAbs32:
      case kRelTarget1: {
        // The loader patches these words in the file's bytes, so the word must lie in a section
        // that has bytes.
        Mapped* m = sectionAt(r.offset, 4);
        if (!m || m->elf->type == kShtNobits) {
          error = RelocationName(r.type) + where + " patches a word outside the image's bytes";
          return false;
        }
        if (!symbol) {
          error = RelocationName(r.type) + where +
                  ": an absolute word without a symbol cannot be told apart from a "
                  "number";
          return false;
        }
        // An undefined weak symbol stays 0, a fixed address stays where it is: neither moves.
        if (symbol->section == kShnUndef || symbol->section == kShnAbs) break;
        // Indices from kShnLoreserve up are special and name no section, and a non-alloc section
        // is not loaded; neither has an address inside the image.
        if (symbol->section >= kShnLoreserve || !(elf.sections[symbol->section].flags & kShfAlloc)) {
          error = RelocationName(r.type) + where + " refers to something not loaded with the image";
          return false;
        }
        // Records the word's RVA; BuildBaseRelocations sorts these and refuses duplicates.
        absolute.push_back(r.offset - base);
        break;
      }
      default:
        error = RelocationName(r.type) + where + " is a kind this converter does not know how to carry over";
        return false;
    }
  }

  PeImage image;
  image.imageBase = base;
  image.entryRva = elf.entry - base;
  image.dll = options.dll;
  for (Mapped& m : mapped) image.sections.push_back(std::move(m.pe));
  // `image.sections` is never empty here, because the entry point was found in one of the mapped
  // sections.
  const PeSection& last = image.sections.back();
  // Rounds up past the highest section: with an alignment of 0x1000, RVA 0x3000 plus size 0x120
  // gives 0x4000.
  uint32_t next = AlignUp(last.rva + last.virtualSize, kSectionAlignment);
  // Places a section at `next`, advances `next` past it and returns its RVA. A table built with
  // `next` must be added before any other section, or its own RVA would be wrong.
  auto add = [&](const char* name, Bytes data, uint32_t characteristics) {
    const uint32_t rva = next;
    const uint32_t size = static_cast<uint32_t>(data.size());
    image.sections.push_back(PeSection{name, rva, size, std::move(data), characteristics});
    next = AlignUp(rva + size, kSectionAlignment);
    return rva;
  };

  if (!libraries.empty()) {
    ImportTable imports = BuildImportTable(libraries, next);
    // The slots start out as the lookup table does; the .data section holds them.
    for (const auto& [slotRva, value] : imports.slotValues) {
      PeSection* holder = nullptr;
      for (PeSection& s : image.sections)
        if (slotRva >= s.rva && uint64_t{slotRva} - s.rva + 4 <= s.data.size()) holder = &s;
      if (!holder) {
        error = "import slot at RVA " + Hex(slotRva) + " lies outside the image's bytes";
        return false;
      }
      Put32(holder->data, slotRva - holder->rva, value);
    }
    const uint32_t directorySize = imports.directorySize;
    const uint32_t rva = add(".idata", std::move(imports.section), kReadOnlyData);
    image.directories[kImportDirectory] = {rva, directorySize};
    image.directories[kIatDirectory] = iat;
  }

  if (!options.exports.empty() && !options.dll) {
    error = "exports are for DLLs: add --dll";
    return false;
  }
  if (options.dll && !options.exports.empty()) {
    std::vector<Export> exports;
    std::set<std::string> seen;
    if (options.exports.size() > 0xffff) {
      error = "too many exports";
      return false;
    }
    for (const std::string& name : options.exports) {
      if (!seen.insert(name).second) {
        error = "export " + name + " is named twice";
        return false;
      }
      const ElfSymbol* s = nullptr;
      // Scans every symbol, keeping the last defined match whose binding is 1 (global) or 2
      // (weak).
      for (const ElfSymbol& candidate : elf.symbols)
        if (candidate.name == name && (candidate.binding == 1 || candidate.binding == 2) &&
            candidate.section != kShnUndef)
          s = &candidate;
      // ELF symbol type 2 is a function, and it must also lie in an executable section.
      if (!s || s->type != 2 || s->section >= elf.sections.size() ||
          !(elf.sections[s->section].flags & kShfExecinstr)) {
        error = "export " + name + ": the image has no global function of that name";
        return false;
      }
      exports.push_back({name, s->value - base});
    }
    Bytes table = BuildExportTable(options.fileName, exports, next);
    const uint32_t size = static_cast<uint32_t>(table.size());
    const uint32_t rva = add(".edata", std::move(table), kReadOnlyData);
    image.directories[kExportDirectory] = {rva, size};
  }

  if (!options.resources.empty()) {
    Bytes section;
    if (!BuildResourceSection(options.resources, next, section, error)) return false;
    const uint32_t size = static_cast<uint32_t>(section.size());
    const uint32_t rva = add(".rsrc", std::move(section), kReadOnlyData);
    image.directories[kResourceDirectory] = {rva, size};
  }

  Bytes relocations;
  // Without absolute words, the empty block names the lowest section's page, a page the image
  // itself holds.
  if (!BuildBaseRelocations(absolute, image.sections.front().rva, relocations, error)) return false;
  const uint32_t size = static_cast<uint32_t>(relocations.size());
  // .reloc comes last, after every section whose RVA `next` could affect.
  const uint32_t rva = add(".reloc", std::move(relocations), kDiscardableData);
  image.directories[kRelocationDirectory] = {rva, size};

  return WritePe(image, peBytes, error);
}

}  // namespace tarvin_pe
