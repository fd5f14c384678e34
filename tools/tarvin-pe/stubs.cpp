/*
 * Produces the whole stubs source as one text. After a short header, it takes each .def library in
 * the given order: for each name it writes a stub and that name's slot, then the library's end
 * word. Each stub and each slot sits in a section named after its function.
 */
#include "tools/tarvin-pe/stubs.h"

#include <cstdio>

namespace tarvin_pe {

std::string StubsAssembly(const std::vector<DefFile>& defs) {
  std::string s =
      "@ Calls into the system libraries through their import slots. Made by tarvin-pe stubs.\n"
      "\t.syntax unified\n"
      "\t.arm\n";
  for (size_t lib = 0; lib < defs.size(); ++lib) {
    char number[24];
    // Library 12 becomes "0012", so section names sort in numeric order for up to 9999 libraries.
    std::snprintf(number, sizeof number, "%04zu", lib);
    const std::string end = std::string(kLibraryEndPrefix) + number;
    s += "\n@ " + defs[lib].library + "\n";
    for (const std::string& name : defs[lib].names) {
      const std::string slot = kSlotPrefix + name;
      s += "\t.section .text.tarvin_stub." + name + ",\"ax\",%progbits\n";
      s += "\t.balign 4\n\t.global " + name + "\n\t.type " + name + ", %function\n";
      // ip first gets the slot's address from the literal at 1:, then the word stored in the slot,
      // and control jumps there.
      s += name + ":\n\tldr ip, 1f\n\tldr ip, [ip]\n\tbx ip\n1:\t.word " + slot + "\n";
      s += "\t.size " + name + ", . - " + name + "\n";
      s += "\t.section .tarvin_iat." + std::string(number) + "a." + name + ",\"aw\",%progbits\n";
      s += "\t.balign 4\n\t.global " + slot + "\n\t.type " + slot + ", %object\n";
      s += slot + ":\n\t.reloc ., R_ARM_NONE, " + end + "\n\t.word 0\n\t.size " + slot + ", 4\n";
    }
    s += "\t.section .tarvin_iat." + std::string(number) + "b,\"aw\",%progbits\n";
    s += "\t.balign 4\n\t.global " + end + "\n\t.type " + end + ", %object\n";
    s += end + ":\n\t.word 0\n\t.size " + end + ", 4\n";
  }
  return s;
}

}  // namespace tarvin_pe
