// The PE export directory of a DLL: its functions by name, sorted so the loader can search them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarvin-pe/bytes.h"

namespace tarvin_pe {

struct Export {
  std::string name;
  uint32_t rva = 0;
};

// `dllName` is the DLL's own file name. Ordinals follow the sorted order, from 1.
Bytes BuildExportTable(const std::string& dllName, std::vector<Export> exports, uint32_t sectionRva);

}  // namespace tarvin_pe
