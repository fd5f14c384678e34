// The assembler source that lets ARM code call the system libraries' functions by their C names.
//
// Each name gets a function that loads its import slot and jumps there (ARMv4T: ldr + bx, no
// blx), and a 4-byte slot the loader fills, symbol __imp_NAME, in section
// .tarvin_iat.<LLLL>a.NAME. Each library also gets a zero word, symbol __tarvin_library_end_<LLLL>, in
// .tarvin_iat.<LLLL>b, which ends its run of slots; LLLL numbers the library. The linker script
// sorts these sections by name, so every library's slots lie together and end in its zero word.
// A slot refers to its library's end word through an R_ARM_NONE relocation that changes no byte:
// with --gc-sections an unused name drops its stub and slot, and a library none of whose names is
// used drops its end word too.
#pragma once

#include <string>
#include <vector>

#include "tools/tarvin-pe/def_file.h"

namespace tarvin_pe {

inline constexpr const char* kSlotPrefix = "__imp_";
inline constexpr const char* kLibraryEndPrefix = "__tarvin_library_end_";

std::string StubsAssembly(const std::vector<DefFile>& defs);

}  // namespace tarvin_pe
