// The PE import directory for the slots the linked image already holds: per library an import
// descriptor, a lookup table and the hint/name entries, all in a section of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarvin-pe/bytes.h"

namespace tarvin_pe {

struct ImportLibrary {
  std::string name;                // e.g. "coredll.dll"
  uint32_t firstSlotRva = 0;       // its slots lie at firstSlotRva + 4 * i, then a zero word
  std::vector<std::string> names;  // the name each slot imports, in slot order
};

struct ImportTable {
  Bytes section;               // placed at the RVA given to BuildImportTable
  uint32_t directorySize = 0;  // the descriptors, at the start of the section
  // The import address table as the file holds it: each slot starts out as its hint/name RVA,
  // the same as its lookup table entry; the loader overwrites it with the function's address.
  std::vector<std::pair<uint32_t, uint32_t>> slotValues;  // slot RVA, initial value
};

ImportTable BuildImportTable(const std::vector<ImportLibrary>& libraries, uint32_t sectionRva);

}  // namespace tarvin_pe
