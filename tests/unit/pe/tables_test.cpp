// The import and export directories, read back the way a loader walks them.
#include <gtest/gtest.h>

#include "tools/tarvin-pe/export_table.h"
#include "tools/tarvin-pe/import_table.h"

namespace {

using tarvin_pe::Bytes;

// The helpers subtract kAt to turn an RVA into an offset in the section bytes.
constexpr uint32_t kAt = 0x5000;  // where the section is placed

// A read out of range fails the test, and the helper returns 0.
uint32_t U32(const Bytes& s, uint32_t rva) {
  uint32_t v = 0;
  EXPECT_TRUE(tarvin_pe::Read32(s, rva - kAt, v)) << std::hex << rva;
  return v;
}
uint16_t U16(const Bytes& s, uint32_t rva) {
  uint16_t v = 0;
  EXPECT_TRUE(tarvin_pe::Read16(s, rva - kAt, v)) << std::hex << rva;
  return v;
}
std::string Str(const Bytes& s, uint32_t rva) {
  std::string out;
  for (uint64_t i = rva - kAt; i < s.size() && s[i] != 0; ++i) out.push_back(static_cast<char>(s[i]));
  // This check confirms the loop stopped at a NUL inside the section, not at its end.
  EXPECT_LT(rva - kAt + out.size(), s.size()) << "unterminated";
  return out;
}

TEST(ImportTable, EachLibraryGetsADescriptorLookupTableAndNamesMatchingItsSlots) {
  const std::vector<tarvin_pe::ImportLibrary> libraries = {
      {"coredll.dll", 0x2000, {"Sleep", "PostKeybdMessage", "A"}},
      {"commctrl.dll", 0x2010, {"InitCommonControls"}},
  };
  const tarvin_pe::ImportTable t = tarvin_pe::BuildImportTable(libraries, kAt);
  const Bytes& s = t.section;
  // Two 20-byte descriptors plus a zero descriptor that ends the list.
  EXPECT_EQ(t.directorySize, 3u * 20);
  EXPECT_EQ(s.size() % 4, 0u);
  std::vector<std::pair<uint32_t, uint32_t>> slots;
  for (size_t lib = 0; lib < libraries.size(); ++lib) {
    const uint32_t d = kAt + static_cast<uint32_t>(20 * lib);
    // In a descriptor, the lookup-table RVA is at 0, the time stamp at 4, the name RVA at 12 and
    // the first slot RVA at 16.
    EXPECT_EQ(Str(s, U32(s, d + 12)), libraries[lib].name);
    EXPECT_EQ(U32(s, d + 16), libraries[lib].firstSlotRva);
    EXPECT_EQ(U32(s, d + 4), 0u);
    const uint32_t lookup = U32(s, d);
    for (size_t i = 0; i <= libraries[lib].names.size(); ++i) {
      const uint32_t entry = U32(s, lookup + static_cast<uint32_t>(4 * i));
      if (i == libraries[lib].names.size()) {
        EXPECT_EQ(entry, 0u) << "lookup table ends in zero";
        break;
      }
      EXPECT_EQ(entry & 0x80000000u, 0u) << "by name, not ordinal";
      EXPECT_EQ(entry % 2, 0u) << "hint/name entries are 2-aligned";
      // Every hint is 0, and the name follows the 2-byte hint.
      EXPECT_EQ(U16(s, entry), 0u);
      EXPECT_EQ(Str(s, entry + 2), libraries[lib].names[i]);
      // slotValues pairs each slot RVA with the hint/name RVA the slot first holds; for example,
      // coredll's third slot is at 0x2008.
      slots.emplace_back(libraries[lib].firstSlotRva + static_cast<uint32_t>(4 * i), entry);
    }
  }
  // Bytes 40 to 59 are the third descriptor.
  for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ(s[40 + i], 0) << "the descriptor list ends in a zero descriptor";
  EXPECT_EQ(t.slotValues, slots);
}

TEST(ExportTable, NamesSortedAsTheLoaderComparesThemEachWithItsOwnAddress) {
  const std::vector<tarvin_pe::Export> exports = {
      {"Uninstall_Exit", 0x1040}, {"Install_Init", 0x1010}, {"Uninstall_Init", 0x1030},
      {"Install_Exit", 0x1020},   {"lower", 0x1050},        {"Zed", 0x1060},
  };
  const Bytes s = tarvin_pe::BuildExportTable("TarvinSetupDLL.dll", exports, kAt);
  // In the export directory, the name RVA is at 12, the base at 16, the function and name counts
  // at 20 and 24, and the address, name and ordinal tables at 28, 32 and 36.
  EXPECT_EQ(Str(s, U32(s, kAt + 12)), "TarvinSetupDLL.dll");
  const uint32_t base = U32(s, kAt + 16);
  EXPECT_EQ(base, 1u);
  ASSERT_EQ(U32(s, kAt + 20), exports.size());
  ASSERT_EQ(U32(s, kAt + 24), exports.size());
  const uint32_t functions = U32(s, kAt + 28), names = U32(s, kAt + 32), ordinals = U32(s, kAt + 36);
  std::vector<std::string> order;
  for (uint32_t i = 0; i < exports.size(); ++i) {
    const std::string name = Str(s, U32(s, names + 4 * i));
    order.push_back(name);
    // The ordinal table gives, for each sorted name, an index into the address table, not counting
    // the base.
    const uint16_t index = U16(s, ordinals + 2 * i);
    ASSERT_LT(index, exports.size());
    const uint32_t rva = U32(s, functions + 4 * index);
    auto it = std::find_if(exports.begin(), exports.end(), [&](const auto& e) { return e.name == name; });
    ASSERT_NE(it, exports.end()) << name;
    EXPECT_EQ(rva, it->rva) << name;
  }
  // byte order: capitals before small letters, "Exit" before "Init"
  EXPECT_EQ(order, (std::vector<std::string>{"Install_Exit", "Install_Init", "Uninstall_Exit", "Uninstall_Init", "Zed",
                                             "lower"}));
}

}  // namespace
