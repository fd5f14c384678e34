// From a linked ARM image (wince-arm.ld, --emit-relocs) to a Windows CE PE file: the image's
// sections as they are, plus import, export, resource and base relocation sections.
#pragma once

#include <string>
#include <vector>

#include "tools/tarvin-pe/bytes.h"
#include "tools/tarvin-pe/def_file.h"
#include "tools/tarvin-pe/elf_file.h"
#include "tools/tarvin-pe/resources.h"

namespace tarvin_pe {

struct ConvertOptions {
  bool dll = false;
  std::string fileName;              // the PE file's own name, which a DLL's export table carries
  std::vector<std::string> exports;  // a DLL's exports, exactly these
  std::vector<DefFile> defs;         // the libraries the image may import from
  std::vector<Resource> resources;
};

// False with a message naming the section, symbol or relocation at fault when the image holds
// what a PE file cannot carry faithfully: a relocation kind we do not know, code the linker made
// without relocations (interworking glue, long-branch veneers), a section the layout does not
// know, an import no .def file lists, an export that is not a function of the image.
bool ConvertToPe(const ElfFile& elf, const Bytes& elfBytes, const ConvertOptions& options, Bytes& pe,
                 std::string& error);

}  // namespace tarvin_pe
