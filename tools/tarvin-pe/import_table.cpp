/*
 * Lays out an import section at sectionRva in four parts: the descriptors with a zero one last,
 * then one zero-ended lookup table per library, then the 2-aligned hint/name entries, then the
 * library names. Each entry's RVA goes both into its lookup table word and into slotValues for the
 * slot it is to fill.
 */
#include "tools/tarvin-pe/import_table.h"

namespace tarvin_pe {

ImportTable BuildImportTable(const std::vector<ImportLibrary>& libraries, uint32_t sectionRva) {
  ImportTable table;
  Bytes& s = table.section;
  // For one library this is 40 bytes of descriptors, and its lookup table starts at offset 40.
  table.directorySize = static_cast<uint32_t>((libraries.size() + 1) * 20);
  s.assign(table.directorySize, 0);
  std::vector<uint32_t> lookupOffsets;
  for (const ImportLibrary& library : libraries) {
    lookupOffsets.push_back(static_cast<uint32_t>(s.size()));
    s.resize(s.size() + (library.names.size() + 1) * 4, 0);
  }
  for (size_t lib = 0; lib < libraries.size(); ++lib) {
    const ImportLibrary& library = libraries[lib];
    for (size_t i = 0; i < library.names.size(); ++i) {
      PadTo(s, 2);
      const uint32_t hintName = sectionRva + static_cast<uint32_t>(s.size());
      Append16(s, 0);  // no hint: the loader looks the name up
      s.insert(s.end(), library.names[i].begin(), library.names[i].end());
      s.push_back(0);
      Put32(s, lookupOffsets[lib] + 4 * i, hintName);
      table.slotValues.emplace_back(library.firstSlotRva + static_cast<uint32_t>(4 * i), hintName);
    }
  }
  for (size_t lib = 0; lib < libraries.size(); ++lib) {
    // The descriptor's time stamp and forwarder fields stay zero.
    const uint32_t nameRva = sectionRva + static_cast<uint32_t>(s.size());
    s.insert(s.end(), libraries[lib].name.begin(), libraries[lib].name.end());
    s.push_back(0);
    const size_t d = lib * 20;
    Put32(s, d, sectionRva + lookupOffsets[lib]);  // OriginalFirstThunk
    Put32(s, d + 12, nameRva);
    Put32(s, d + 16, libraries[lib].firstSlotRva);  // FirstThunk
  }
  PadTo(s, 4);
  return table;
}

}  // namespace tarvin_pe
