// The converter on images built in memory: what it carries over, and what it refuses.
#include <gtest/gtest.h>

#include <set>

#include "tests/unit/pe/elf_builder.h"
#include "tests/unit/pe/pe_reader.h"
#include "tools/tarvin-pe/convert.h"
#include "tools/tarvin-pe/elf_file.h"

namespace {

using tarvin_pe::Bytes;
using tarvin_pe::ConvertOptions;
using namespace tarvin_pe_test;

// ARM ELF relocation type numbers for R_ARM_ABS32 and R_ARM_TARGET1, both of which store an
// absolute 32-bit address.
constexpr uint32_t kAbs32 = 2, kTarget1 = 38;

// Converts; returns the error, empty on success.
std::string Convert(const ElfBuilder& b, const ConvertOptions& options, Bytes& pe) {
  const Bytes bytes = b.Build();
  tarvin_pe::ElfFile elf;
  std::string error;
  if (!tarvin_pe::ReadElf(bytes, elf, error)) return "read: " + error;
  // A failure that leaves error empty still returns a non-empty string, so no test can read it as
  // success.
  if (!tarvin_pe::ConvertToPe(elf, bytes, options, pe, error)) return error.empty() ? "failed silently" : error;
  return {};
}

// Walks the base relocation directory (index 5) block by block and collects the RVA of every type
// 3 (HIGHLOW) entry; padding entries are skipped.
std::set<uint32_t> BaseRelocations(const ReadPe& pe) {
  std::set<uint32_t> rvas;
  const auto [rva, size] = pe.Directory(5);
  for (uint32_t at = rva; at < rva + size;) {
    const uint32_t page = pe.U32AtRva(at), blockSize = pe.U32AtRva(at + 4);
    // Stops on a block shorter than its own header, which would otherwise repeat the same block
    // forever.
    if (blockSize < 8) {
      ADD_FAILURE() << "block size " << blockSize;
      break;
    }
    for (uint32_t e = 8; e < blockSize; e += 2) {
      const uint16_t entry = pe.U16AtRva(at + e);
      if (entry >> 12 == 3) rvas.insert(page + (entry & 0xfff));
    }
    at += blockSize;
  }
  return rvas;
}

TEST(Convert, SmallProgramBecomesAWindowsCeArmPe) {
  Bytes bytes;
  ASSERT_EQ(Convert(SmallProgram(), {}, bytes), "");
  ReadPe pe(bytes);
  // The 20-byte COFF header sits right before the optional header; its machine field is at offset
  // 0 and its characteristics at offset 18.
  const uint32_t coff = pe.optional - 20;
  EXPECT_EQ(pe.U16At(coff), 0x01c2);
  // 0x2000 is the DLL flag and 0x0001 the relocations-stripped flag; neither may be set for this
  // program.
  EXPECT_EQ(pe.U16At(coff + 18) & 0x2001, 0) << "neither a DLL nor stripped of relocations";
  // Standard PE32 optional header fields: magic 0x10b, entry RVA at +16, image base at +28, OS
  // version at +40/+42, subsystem version at +48/+50, subsystem at +68 (9, Windows CE GUI).
  EXPECT_EQ(pe.U16At(pe.optional), 0x10b);
  EXPECT_EQ(pe.U32At(pe.optional + 16), 0x1000u) << "entry";
  EXPECT_EQ(pe.U32At(pe.optional + 28), 0x10000u) << "image base";
  EXPECT_EQ(pe.U16At(pe.optional + 40), 3);
  EXPECT_EQ(pe.U16At(pe.optional + 42), 0);
  EXPECT_EQ(pe.U16At(pe.optional + 48), 3);
  EXPECT_EQ(pe.U16At(pe.optional + 50), 0);
  EXPECT_EQ(pe.U16At(pe.optional + 68), 9);
  ASSERT_EQ(pe.sections.size(), 4u);
  const std::vector<std::string> names = {".text", ".data", ".bss", ".reloc"};
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(pe.sections[i].name, names[i]);
  // RVAs are ELF addresses minus the 0x10000 image base, so .bss linked at 0x13000 lands at 0x3000
  // with its 64 bytes only in memory.
  EXPECT_EQ(pe.sections[2].rva, 0x3000u);
  EXPECT_EQ(pe.sections[2].virtualSize, 64u);
  EXPECT_EQ(pe.sections[2].rawSize, 0u) << ".bss has no bytes in the file";
  EXPECT_EQ(pe.U32At(pe.optional + 56), 0x5000u) << "size of image";
  // The word at RVA 0x2000 keeps its linked value 0x11000, and its address is the one base
  // relocation.
  EXPECT_EQ(pe.U32AtRva(0x2000), 0x11000u) << "data carried over as linked";
  EXPECT_EQ(BaseRelocations(pe), (std::set<uint32_t>{0x2000}));
  EXPECT_EQ(pe.Directory(1).second, 0u) << "no imports";
}

// Symbol fields follow ELF meanings: binding 2 is weak, section 0xfff1 is absolute, and type 3 is
// a section symbol. Only the ABS32 and TARGET1 words against symbols inside the image should be
// listed, at 0x1018, 0x2000 and 0x2006. Branches and PC-relative kinds, the weak symbol at 0 and
// the absolute address are all left out.
TEST(Convert, OnlyAbsoluteWordsOfLoadedSymbolsBecomeBaseRelocations) {
  ElfBuilder b = SmallProgram();
  const uint32_t weak = b.AddSymbol({"MaybeThere", 0, 0, 2});
  const uint32_t fixed = b.AddSymbol({"FixedPort", 0x8000, 0xfff1});
  const uint32_t data = b.AddSymbol({"", 0x12000, kData, 0, 3});
  b.relocations = {
      {0, 0x11000, 28, kStart},  // R_ARM_CALL
      {0, 0x11004, 29, kStart},  // R_ARM_JUMP24
      {0, 0x11008, 40, 0},       // R_ARM_V4BX
      {0, 0x1100c, 3, data},     // R_ARM_REL32
      {0, 0x11010, 42, kStart},  // R_ARM_PREL31
      {0, 0x11014, 0, data},     // R_ARM_NONE
      {0, 0x11018, kAbs32, data},
      {1, 0x12000, kAbs32, kStart},
      {1, 0x12006, kTarget1, kStart},  // unaligned words move too
      {1, 0x12008, kAbs32, weak},      // stays 0
      {1, 0x1200c, kAbs32, fixed},     // a fixed address stays
  };
  Bytes bytes;
  ASSERT_EQ(Convert(b, {}, bytes), "");
  EXPECT_EQ(BaseRelocations(ReadPe(bytes)), (std::set<uint32_t>{0x1018, 0x2000, 0x2006}));
}

// Each case changes SmallProgram in one way; the error must contain the expected text, and an
// accepted image prints as "accepted".
TEST(Convert, RefusesWhatAMovedImageWouldGetWrong) {
  const struct {
    const char* what;
    void (*change)(ElfBuilder&);
    const char* says;
  } cases[] = {
      {"movw/movt address",
       [](ElfBuilder& b) {
         b.relocations.push_back({0, 0x11000, 43, kStart});
       },
       "R_ARM_MOVW_ABS_NC (43) at 0x00011000 in .text against Start"},
      {"Thumb call",
       [](ElfBuilder& b) {
         b.relocations.push_back({0, 0x11000, 10, kStart});
       },
       "R_ARM_THM_CALL"},
      {"old PC24 branch",
       [](ElfBuilder& b) {
         b.relocations.push_back({0, 0x11000, 1, kStart});
       },
       "R_ARM_PC24"},
      {"GOT",
       [](ElfBuilder& b) {
         b.relocations.push_back({0, 0x11000, 26, kStart});
       },
       "R_ARM_GOT_BREL"},
      {"unnamed kind",
       [](ElfBuilder& b) {
         b.relocations.push_back({0, 0x11000, 200, kStart});
       },
       "relocation kind 200"},
      {"long-branch veneer",
       [](ElfBuilder& b) {
         // These symbol names are how linker-made veneers and glue show up in the image, so
         // defining one must be refused.
         b.AddSymbol({"__Far_veneer", 0x11010, kText, 0, 2});
       },
       "long-branch veneer (symbol __Far_veneer)"},
      {"ARM to Thumb glue",
       [](ElfBuilder& b) {
         b.AddSymbol({"__Half_from_arm", 0x11010, kText, 0, 2});
       },
       "interworking glue (symbol __Half_from_arm)"},
      {"Thumb to ARM glue",
       [](ElfBuilder& b) {
         b.AddSymbol({"__Half_from_thumb", 0x11010, kText, 0, 2});
       },
       "interworking glue"},
      {"v4 bx glue",
       [](ElfBuilder& b) {
         b.AddSymbol({"__bx_r3", 0x11010, kText, 0, 2});
       },
       ".v4_bx"},
      {"erratum veneer",
       [](ElfBuilder& b) {
         b.AddSymbol({"__vfp11_veneer_0", 0x11010, kText, 0, 2});
       },
       "veneer"},
      {"absolute word in .bss",
       [](ElfBuilder& b) {
         // Section 2 is .bss, which has no file bytes in which to patch a word.
         b.relocations.push_back({2, 0x13000, kAbs32, kStart});
       },
       "outside the image's bytes"},
      {"word across the end of .data",
       [](ElfBuilder& b) {
         // A word at 0x1200e runs past the end of .data, while 0x1200c in the accepted test still
         // fits.
         b.relocations.push_back({1, 0x1200e, kAbs32, kStart});
       },
       "outside the image's bytes"},
      {"absolute word without a symbol",
       [](ElfBuilder& b) {
         b.relocations.push_back({1, 0x12004, kAbs32, 0});
       },
       "without a symbol"},
      {"branch to a fixed address",
       [](ElfBuilder& b) {
         const uint32_t fixed = b.AddSymbol({"Rom", 0x8000, 0xfff1});
         b.relocations.push_back({0, 0x11000, 28, fixed});
       },
       "fixed address"},
      {"unknown section",
       [](ElfBuilder& b) {
         // Type 1 and flags 0x3 make a loaded, writable section with contents whose name the
         // converter does not know.
         b.AddSection({".got", 1, 0x3, 0x14000, Bytes(4, 0)});
       },
       ".got"},
      {"destructors",
       [](ElfBuilder& b) {
         b.AddSection({".fini_array", 1, 0x3, 0x14000, Bytes(4, 0)});
       },
       "destructor"},
      {"section off its page", [](ElfBuilder& b) { b.sections[2].address = 0x13004; }, "page of its own"},
      {"section on the headers' page", [](ElfBuilder& b) { b.sections[0].address = 0x10000; }, "page of its own"},
      {"overlapping sections", [](ElfBuilder& b) { b.sections[1].data.resize(0x1800); }, "overlaps"},
      {".bss with bytes", [](ElfBuilder& b) { b.sections[2].type = 1; }, ".bss holds bytes"},
      {"entry outside the code", [](ElfBuilder& b) { b.entry = 0x12000; }, "entry point 0x00012000"},
      {"no image base", [](ElfBuilder& b) { b.symbols[0].name = "base"; }, "__tarvin_image_base"},
      {"image base off 64 KB", [](ElfBuilder& b) { b.symbols[0].value = 0x11000; }, "multiple of 64 KB"},
      {"linked without --emit-relocs", [](ElfBuilder& b) { b.withRelocationSections = false; }, "--emit-relocs"},
      {"not ARM", [](ElfBuilder& b) { b.machine = 3; }, "not an ARM ELF file (machine 3)"},
      {"object file", [](ElfBuilder& b) { b.fileType = 1; }, "expected EXEC"},
      {"64-bit", [](ElfBuilder& b) { b.elfClass = 2; }, "not a 32-bit ELF file"},
      {"big-endian", [](ElfBuilder& b) { b.byteOrder = 2; }, "not a little-endian ELF file"},
      {"relocation outside its section",
       [](ElfBuilder& b) {
         // The offset 0x11000 lies in .text while the relocation belongs to section 1, .data.
         b.relocations.push_back({1, 0x11000, kAbs32, kStart});
       },
       "outside .data"},
      {"relocation naming a missing symbol",
       [](ElfBuilder& b) {
         b.relocations.push_back({1, 0x12004, kAbs32, 99});
       },
       "symbol 99"},
      {"symbol in a missing section",
       [](ElfBuilder& b) {
         b.AddSymbol({"Lost", 0, 77});
       },
       "out of range"},
  };
  for (const auto& c : cases) {
    ElfBuilder b = SmallProgram();
    c.change(b);
    Bytes pe;
    const std::string error = Convert(b, {}, pe);
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << (error.empty() ? "accepted" : error);
  }
}

TEST(Convert, TruncatedOrDamagedImagesAreRefusedWithoutReadingOutside) {
  const Bytes whole = SmallProgram().Build();
  // Every proper prefix of a valid image must be refused, and always with a message.
  for (size_t length = 0; length < whole.size(); ++length) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
    tarvin_pe::ElfFile elf;
    std::string error;
    EXPECT_FALSE(tarvin_pe::ReadElf(cut, elf, error)) << "cut at " << length;
    EXPECT_FALSE(error.empty());
  }
  // Every byte of the headers and tables set to extremes: refused or converted, never a read
  // outside the buffer (the sanitizers watch), never a failure without a message.
  for (size_t at = 0; at < whole.size(); ++at) {
    for (uint8_t value : {uint8_t{0x00}, uint8_t{0x7f}, uint8_t{0xff}}) {
      Bytes damaged = whole;
      damaged[at] = value;
      tarvin_pe::ElfFile elf;
      std::string error;
      Bytes pe;
      // Either outcome is fine when the damaged image still converts; only a silent refusal fails.
      if (tarvin_pe::ReadElf(damaged, elf, error) && tarvin_pe::ConvertToPe(elf, damaged, {}, pe, error)) continue;
      EXPECT_FALSE(error.empty()) << "byte " << at << " = " << int{value};
    }
  }
}

// SmallProgram with import slots in .data as the stubs and wince-arm.ld lay them out.
ElfBuilder WithSlots(const std::vector<std::pair<std::string, uint32_t>>& words) {
  ElfBuilder b = SmallProgram();
  // The slot area starts one word into .data and spans four bytes per word; the words themselves
  // are global data objects (binding 1, type 1).
  b.AddSymbol({"__tarvin_iat_start", 0x12004, kData});
  b.AddSymbol({"__tarvin_iat_end", static_cast<uint32_t>(0x12004 + 4 * words.size()), kData});
  for (size_t i = 0; i < words.size(); ++i) b.AddSymbol({words[i].first, words[i].second, kData, 1, 1});
  return b;
}

ConvertOptions TwoLibraries() {
  ConvertOptions o;
  // Each --def library maps to the function names it supplies.
  o.defs = {{"coredll.dll", {"Sleep", "GetTickCount"}}, {"commctrl.dll", {"InitCommonControls"}}};
  return o;
}

TEST(Convert, ImportSlotsBecomeTheImportAddressTable) {
  // GetTickCount and Sleep both belong to coredll.dll, so their slots form one run closed by end
  // word 0000 at 0x1200c.
  const ElfBuilder b = WithSlots({{"__imp_GetTickCount", 0x12004},
                                  {"__imp_Sleep", 0x12008},
                                  {"__tarvin_library_end_0000", 0x1200c},
                                  {"__tarvin_library_end_0001", 0x12010}});
  Bytes bytes;
  ASSERT_EQ(Convert(b, TwoLibraries(), bytes), "");
  ReadPe pe(bytes);
  // Directory 12, the import address table, covers the whole area: four words, 16 bytes, from RVA
  // 0x2004.
  EXPECT_EQ(pe.Directory(12), (std::pair<uint32_t, uint32_t>{0x2004, 16}));
  const uint32_t imports = pe.Directory(1).first;
  ASSERT_EQ(pe.Directory(1).second, 40u) << "one library used, plus the zero descriptor";
  // Descriptor fields: name RVA at +12, first thunk at +16, and the lookup table RVA at +0.
  EXPECT_EQ(pe.StringAtRva(pe.U32AtRva(imports + 12)), "coredll.dll");
  EXPECT_EQ(pe.U32AtRva(imports + 16), 0x2004u);
  // The slots start out naming their functions, as the lookup table does.
  EXPECT_EQ(pe.StringAtRva(pe.U32AtRva(0x2004) + 2), "GetTickCount");
  EXPECT_EQ(pe.StringAtRva(pe.U32AtRva(0x2008) + 2), "Sleep");
  EXPECT_EQ(pe.U32AtRva(0x200c), 0u);
  const uint32_t lookup = pe.U32AtRva(imports);
  EXPECT_EQ(pe.U32AtRva(lookup), pe.U32AtRva(0x2004));
  // The lookup table's third entry is zero, ending coredll's list after two functions, as the end
  // word does in the slots.
  EXPECT_EQ(pe.U32AtRva(lookup + 8), 0u);
}

TEST(Convert, RefusesImportSlotsItCannotTableFaithfully) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, uint32_t>> words;
    const char* says;
  } cases[] = {
      {"name in no .def file",
       {{"__imp_ExitProcess", 0x12004}, {"__tarvin_library_end_0000", 0x12008}},
       "imports ExitProcess, which no --def file lists"},
      {"libraries interleaved",
       {{"__imp_Sleep", 0x12004}, {"__imp_InitCommonControls", 0x12008}, {"__tarvin_library_end_0000", 0x1200c}},
       "lies among the slots of coredll.dll"},
      {"library split in two runs",
       {{"__imp_Sleep", 0x12004},
        {"__tarvin_library_end_0000", 0x12008},
        {"__imp_GetTickCount", 0x1200c},
        {"__tarvin_library_end_0001", 0x12010}},
       "split in two runs"},
      {"no end word", {{"__imp_Sleep", 0x12004}}, "have no end word"},
      {"stray word", {{"__imp_Sleep", 0x12004}, {"Other", 0x12008}}, "neither a slot"},
      {"slot outside the area", {{"__tarvin_library_end_0000", 0x12004}, {"__imp_Sleep", 0x12000}}, "outside"},
  };
  for (const auto& c : cases) {
    Bytes pe;
    const std::string error = Convert(WithSlots(c.words), TwoLibraries(), pe);
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << (error.empty() ? "accepted" : error);
  }
  // An ABS32 relocation aimed at the Sleep slot itself must be refused.
  ElfBuilder patched = WithSlots({{"__imp_Sleep", 0x12004}, {"__tarvin_library_end_0000", 0x12008}});
  patched.relocations.push_back({1, 0x12004, kAbs32, kStart});
  Bytes pe;
  EXPECT_NE(Convert(patched, TwoLibraries(), pe).find("patches an import slot"), std::string::npos);
}

TEST(Convert, ExportsExactlyTheNamedFunctions) {
  ElfBuilder b = SmallProgram();
  // Only Install_Init is a global function (binding 1, type 2); Local is local and Table is a data
  // object, so exporting either is refused below.
  b.AddSymbol({"Install_Init", 0x11010, kText, 1, 2});
  b.AddSymbol({"Local", 0x11014, kText, 0, 2});
  b.AddSymbol({"Table", 0x12000, kData, 1, 1});
  ConvertOptions o;
  o.dll = true;
  o.fileName = "Setup.dll";
  o.exports = {"Start", "Install_Init"};
  Bytes bytes;
  ASSERT_EQ(Convert(b, o, bytes), "");
  ReadPe pe(bytes);
  // The characteristics word sits two bytes before the optional header, at COFF offset 18.
  EXPECT_EQ(pe.U16At(pe.optional - 2) & 0x2000, 0x2000) << "marked a DLL";
  const uint32_t dir = pe.Directory(0).first;
  // Export directory fields: name RVA at +12, number of names at +24, function table at +28, name
  // table at +32.
  ASSERT_EQ(pe.U32AtRva(dir + 24), 2u);
  EXPECT_EQ(pe.StringAtRva(pe.U32AtRva(dir + 12)), "Setup.dll");
  const uint32_t functions = pe.U32AtRva(dir + 28), names = pe.U32AtRva(dir + 32);
  EXPECT_EQ(pe.StringAtRva(pe.U32AtRva(names)), "Install_Init");
  // The first name and first function both match Install_Init, whose RVA is 0x11010 minus the
  // 0x10000 base.
  EXPECT_EQ(pe.U32AtRva(functions), 0x1010u);

  const struct {
    std::vector<std::string> exports;
    bool dll;
    const char* says;
  } refused[] = {
      {{"Missing"}, true, "export Missing: the image has no global function"},
      {{"Local"}, true, "export Local"},
      {{"Table"}, true, "export Table"},
      {{"Start", "Start"}, true, "named twice"},
      {{"Start"}, false, "add --dll"},
  };
  // Each refused case reuses b and o, replacing only the export list and the DLL flag.
  for (const auto& c : refused) {
    o.exports = c.exports;
    o.dll = c.dll;
    EXPECT_NE(Convert(b, o, bytes).find(c.says), std::string::npos) << c.says;
  }
}

}  // namespace
