// Module-definition files: which names a system library exports, as our programs may import them.
//
//   ; comment
//   LIBRARY coredll.dll
//   EXPORTS
//     PostKeybdMessage
//     keybd_event @42        ; an ordinal is accepted and ignored: we import by name
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvin_pe {

struct DefFile {
  std::string library;             // as written after LIBRARY, e.g. "coredll.dll"
  std::vector<std::string> names;  // in file order, each a C identifier, no duplicates
};

// False with `error` naming the line when the text is not a module definition we understand.
bool ParseDef(std::string_view text, DefFile& def, std::string& error);

// Reads and parses each file; also refuses a library named twice or a name exported by two files,
// since either would give two import slots for one call. `error` names the file.
bool LoadDefFiles(const std::vector<std::string>& paths, std::vector<DefFile>& defs, std::string& error);

}  // namespace tarvin_pe
