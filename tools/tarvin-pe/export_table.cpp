/*
 * Builds a DLL's export directory as one block placed at sectionRva: the 40-byte directory, then
 * the function address, name pointer and ordinal arrays, then the DLL name and each export's name
 * as zero-ended strings, padded to 4 bytes. The exports are taken by value so that they can be
 * sorted here.
 */
#include "tools/tarvin-pe/export_table.h"

#include <algorithm>

namespace tarvin_pe {

Bytes BuildExportTable(const std::string& dllName, std::vector<Export> exports, uint32_t sectionRva) {
  // The loader compares names byte by byte (strcmp), so sort them the same way.
  std::sort(exports.begin(), exports.end(), [](const Export& a, const Export& b) { return a.name < b.name; });
  const uint32_t n = static_cast<uint32_t>(exports.size());
  // With two exports, the functions array is at 40, the names at 48, the ordinals at 56, and the
  // DLL name at 60.
  const uint32_t functionsAt = 40, namesAt = functionsAt + 4 * n, ordinalsAt = namesAt + 4 * n;
  Bytes s(ordinalsAt + 2 * n, 0);
  PadTo(s, 4);
  const uint32_t dllNameRva = sectionRva + static_cast<uint32_t>(s.size());
  s.insert(s.end(), dllName.begin(), dllName.end());
  s.push_back(0);
  Put32(s, 12, dllNameRva);
  Put32(s, 16, 1);  // ordinal base
  Put32(s, 20, n);  // functions
  Put32(s, 24, n);  // names
  Put32(s, 28, sectionRva + functionsAt);
  Put32(s, 32, sectionRva + namesAt);
  Put32(s, 36, sectionRva + ordinalsAt);
  for (uint32_t i = 0; i < n; ++i) {
    Put32(s, functionsAt + 4 * i, exports[i].rva);
    Put32(s, namesAt + 4 * i, sectionRva + static_cast<uint32_t>(s.size()));
    Put16(s, ordinalsAt + 2 * i, static_cast<uint16_t>(i));
    s.insert(s.end(), exports[i].name.begin(), exports[i].name.end());
    s.push_back(0);
  }
  PadTo(s, 4);
  return s;
}

}  // namespace tarvin_pe
