"""tarvin-pe end to end: a tiny ARM program and DLL built as the device programs are, converted,
then read back with pefile and run on an emulated ARM CPU at a base other than their own.

usage: pe_e2e_test.py TARVIN_PE WINCE_ARM_LD"""
import os
import struct
import sys
import tempfile
import unittest

import pefile
from unicorn import Uc, UC_ARCH_ARM, UC_MODE_ARM
from unicorn.arm_const import UC_ARM_REG_LR, UC_ARM_REG_R0, UC_ARM_REG_SP

from arm_build import Builder, must, run, write, OBJDUMP

TARVIN_PE, LINKER_SCRIPT = sys.argv[1], sys.argv[2]

COREDLL_DEF = """; the calls the test program may make
LIBRARY coredll.dll
EXPORTS
  PostKeybdMessage
  GetTickCount @7
  Sleep
"""
AYGSHELL_DEF = "LIBRARY aygshell.dll\nEXPORTS\n  SHFullScreen\n"
COMMCTRL_DEF = "LIBRARY commctrl.dll\nEXPORTS\n  InitCommonControls\n"

# Absolute addresses in every place the linker puts them: a data table, a constant table of
# function pointers, a static constructor through .init_array, a .bss object, the import stubs.
PROGRAM = r"""
extern "C" int PostKeybdMessage(int a, int b);
extern "C" int GetTickCount();
static int counter = 5;
static int other = 7;
int* table[] = {&counter, &other};
static int Twice(int x) { return 2 * x; }
static int Thrice(int x) { return 3 * x; }
int (*const operations[])(int) = {Twice, Thrice};
struct Started { int value; Started() { value = 40; } };
Started started;
extern "C" void (*__init_array_start[])();
extern "C" void (*__init_array_end[])();
extern "C" int Entry() {
  for (auto run = __init_array_start; run != __init_array_end; ++run) (*run)();
  // (5 + 7) posted, + 40 from the constructor, + 1000 ticks, + 2 * 3 + 3 * 3
  return PostKeybdMessage(*table[0], *table[1]) + started.value + GetTickCount() +
         operations[0](3) + operations[1](3);
}
"""
PROGRAM_RESULT = 5 + 7 + 40 + 1000 + 6 + 9

DLL = r"""
extern "C" void InitCommonControls();
static int calls;
extern "C" int Helper(int x) { return x + calls; }
extern "C" int Install_Init(int x) { ++calls; InitCommonControls(); return Helper(x); }
extern "C" int Install_Exit(int x) { return x; }
extern "C" int Uninstall_Init(int x) { return x + 1; }
extern "C" int Uninstall_Exit(int x) { return x + 2; }
extern "C" int DllEntry(void*, unsigned, void*) { return 1; }
"""
DLL_EXPORTS = ["Uninstall_Exit", "Install_Init", "Uninstall_Init", "Install_Exit"]

RC = r"""
#include <windows.h>
STRINGTABLE
BEGIN
  1 "first"
  17 "seventeenth"
END
LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US
HELLO RCDATA { "english\0" }
LANGUAGE LANG_RUSSIAN, SUBLANG_DEFAULT
HELLO RCDATA { "russian\0" }
LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL
7 RCDATA { 1L, 2L, 3L }
"""


def image_words(pe):
    """The image as the loader maps it, section by section: {rva: bytes}."""
    return {s.VirtualAddress: pe.get_memory_mapped_image()[s.VirtualAddress:s.VirtualAddress + s.Misc_VirtualSize]
            for s in pe.sections}


def symbols(elf):
    table = {}
    for line in must(["arm-none-eabi-nm", elf]).splitlines():
        value, kind, name = line.split()
        table[name] = int(value, 16)
    return table


class Built:
    """Everything built once in a temporary folder for all tests."""

    def __init__(self):
        self.temp = tempfile.TemporaryDirectory()
        folder = self.temp.name
        b = self.b = Builder(TARVIN_PE, LINKER_SCRIPT, folder)
        self.defs = [write(folder, n, t) for n, t in
                     [("coredll.def", COREDLL_DEF), ("aygshell.def", AYGSHELL_DEF), ("commctrl.def", COMMCTRL_DEF)]]
        self.imports = b.stubs(self.defs)
        self.program_obj = b.compile("program.cpp", PROGRAM)
        self.program_elf = b.link("program.elf", [self.program_obj, self.imports], "Entry")
        # The same program linked 64 KB higher: the words that differ are its absolute addresses.
        self.moved_elf = b.link("moved.elf", [self.program_obj, self.imports], "Entry", image_base=0x20000)
        rc = write(folder, "program.rc", RC)
        self.res = b.path("program.res")
        must(["x86_64-w64-mingw32-windres", "-O", "res", rc, self.res])
        status, output, self.program_exe = b.convert(self.program_elf, "program.exe", self.defs, res=self.res)
        assert status == 0, output
        status, output, self.moved_exe = b.convert(self.moved_elf, "moved.exe", self.defs, res=self.res)
        assert status == 0, output
        dll_obj = b.compile("setup.cpp", DLL)
        # --gc-sections keeps only what the entry reaches; the exports must be named as roots.
        self.dll_elf = b.link("setup.elf", [dll_obj, self.imports], "DllEntry", image_base=0x10000000,
                              extra=["-Wl,--undefined=" + name for name in DLL_EXPORTS])
        status, output, self.dll = b.convert(self.dll_elf, "setup.dll", self.defs, dll=True, exports=DLL_EXPORTS)
        assert status == 0, output


built = None


def setUpModule():
    global built
    built = Built()


def tearDownModule():
    built.temp.cleanup()


class Headers(unittest.TestCase):
    def test_both_files_are_windows_ce_arm_pe32(self):
        for path, dll, base in [(built.program_exe, False, 0x10000), (built.dll, True, 0x10000000)]:
            pe = pefile.PE(path)
            self.assertEqual(pe.OPTIONAL_HEADER.Magic, 0x10B)
            self.assertEqual(pe.FILE_HEADER.Machine, 0x01C2)
            self.assertEqual(pe.OPTIONAL_HEADER.Subsystem, 9)
            self.assertEqual((pe.OPTIONAL_HEADER.MajorSubsystemVersion, pe.OPTIONAL_HEADER.MinorSubsystemVersion), (3, 0))
            self.assertEqual(pe.OPTIONAL_HEADER.ImageBase, base)
            self.assertEqual(pe.is_dll(), dll)
            self.assertFalse(pe.FILE_HEADER.Characteristics & 0x0001, "relocations must not be marked stripped")

    def test_entry_is_the_elf_entry(self):
        pe = pefile.PE(built.program_exe)
        self.assertEqual(pe.OPTIONAL_HEADER.AddressOfEntryPoint, symbols(built.program_elf)["Entry"] - 0x10000)

    def test_bss_has_no_bytes_in_the_file(self):
        pe = pefile.PE(built.program_exe)
        bss = [s for s in pe.sections if s.Name.rstrip(b"\0") == b".bss"]
        self.assertEqual(len(bss), 1)
        self.assertEqual(bss[0].SizeOfRawData, 0)
        self.assertGreaterEqual(bss[0].Misc_VirtualSize, 4)


class Relocations(unittest.TestCase):
    def test_relocations_are_exactly_the_words_that_move_with_the_base(self):
        pe = pefile.PE(built.program_exe)
        moved = pefile.PE(built.moved_exe)
        here, there = image_words(pe), image_words(moved)
        differing = set()
        for rva, data in here.items():
            other = there[rva]
            self.assertEqual(len(data), len(other))
            for i in range(0, len(data) - 3, 4):
                a, b = struct.unpack_from("<I", data, i)[0], struct.unpack_from("<I", other, i)[0]
                if a != b:
                    self.assertEqual(b - a, 0x10000, "word at RVA 0x%x differs by other than the move" % (rva + i))
                    differing.add(rva + i)
        relocated = {e.rva for block in pe.DIRECTORY_ENTRY_BASERELOC for e in block.entries if e.type == 3}
        self.assertGreaterEqual(len(differing), 8)  # table, operations, init_array, stub literals
        self.assertEqual(relocated, differing)

    def test_moving_by_the_relocations_gives_the_image_linked_there(self):
        pe = pefile.PE(built.program_exe)
        pe.relocate_image(0x20000)
        moved = pefile.PE(built.moved_exe)
        self.assertEqual(image_words(pe), image_words(moved))


class Imports(unittest.TestCase):
    def test_only_the_names_called_are_imported(self):
        found = {e.dll.decode(): sorted(i.name.decode() for i in e.imports)
                 for e in pefile.PE(built.program_exe).DIRECTORY_ENTRY_IMPORT}
        self.assertEqual(found, {"coredll.dll": ["GetTickCount", "PostKeybdMessage"]})
        found = {e.dll.decode(): sorted(i.name.decode() for i in e.imports)
                 for e in pefile.PE(built.dll).DIRECTORY_ENTRY_IMPORT}
        self.assertEqual(found, {"commctrl.dll": ["InitCommonControls"]})

    def test_slots_are_the_stub_targets(self):
        pe = pefile.PE(built.program_exe)
        table = symbols(built.program_elf)
        for entry in pe.DIRECTORY_ENTRY_IMPORT:
            for i in entry.imports:
                self.assertEqual(i.address, table["__imp_" + i.name.decode()])


class Exports(unittest.TestCase):
    def test_exactly_the_listed_functions_by_sorted_name(self):
        pe = pefile.PE(built.dll)
        table = symbols(built.dll_elf)
        exports = pe.DIRECTORY_ENTRY_EXPORT
        self.assertEqual(exports.name, b"setup.dll")
        names = [s.name.decode() for s in exports.symbols]
        self.assertEqual(names, sorted(DLL_EXPORTS))
        for s in exports.symbols:
            self.assertEqual(s.address + 0x10000000, table[s.name.decode()])

    def test_a_program_has_no_exports(self):
        self.assertFalse(hasattr(pefile.PE(built.program_exe), "DIRECTORY_ENTRY_EXPORT"))


class Resources(unittest.TestCase):
    def test_the_res_file_becomes_the_resource_tree(self):
        pe = pefile.PE(built.program_exe)
        found = {}
        for type_entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
            for name_entry in type_entry.directory.entries:
                for lang in name_entry.directory.entries:
                    key = (type_entry.id, str(name_entry.name) if name_entry.name else name_entry.id, lang.id)
                    found[key] = pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
        self.assertEqual(found[(10, "HELLO", 0x409)], b"english\0")
        self.assertEqual(found[(10, "HELLO", 0x419)], b"russian\0")
        self.assertEqual(found[(10, 7, 0)], struct.pack("<3I", 1, 2, 3))
        # string 17 lives in block 2 (17 // 16 + 1), string 1 in block 1
        self.assertIn("seventeenth".encode("utf-16-le"), found[(6, 2, 0x409)])
        self.assertIn("first".encode("utf-16-le"), found[(6, 1, 0x409)])
        self.assertEqual(len(found), 5)


class Emulated(unittest.TestCase):
    def test_program_runs_at_another_base_through_its_imports(self):
        base = 0x00400000
        pe = pefile.PE(built.program_exe)
        pe.relocate_image(base)
        image = pe.get_memory_mapped_image()
        cpu = Uc(UC_ARCH_ARM, UC_MODE_ARM)
        size = (pe.OPTIONAL_HEADER.SizeOfImage + 0xfff) & ~0xfff
        cpu.mem_map(base, size)
        cpu.mem_write(base, bytes(image))
        # Stand-ins for the system: PostKeybdMessage adds its arguments, GetTickCount says 1000.
        system, stack, done = 0x00800000, 0x00900000, 0x00a00000
        cpu.mem_map(system, 0x1000)
        cpu.mem_map(stack, 0x10000)
        cpu.mem_map(done, 0x1000)
        code = {"PostKeybdMessage": [0xE0800001, 0xE12FFF1E],       # add r0, r0, r1; bx lr
                "GetTickCount": [0xE3A00FFA, 0xE12FFF1E]}          # mov r0, #1000; bx lr
        for n, (name, words) in enumerate(code.items()):
            cpu.mem_write(system + 16 * n, struct.pack("<2I", *words))
            code[name] = system + 16 * n
        for entry in pe.DIRECTORY_ENTRY_IMPORT:
            for i in entry.imports:
                cpu.mem_write(i.address, struct.pack("<I", code[i.name.decode()]))
        cpu.reg_write(UC_ARM_REG_SP, stack + 0x10000)
        cpu.reg_write(UC_ARM_REG_LR, done)
        cpu.emu_start(base + pe.OPTIONAL_HEADER.AddressOfEntryPoint, done, count=10000)
        self.assertEqual(cpu.reg_read(UC_ARM_REG_R0), PROGRAM_RESULT)


class Refusals(unittest.TestCase):
    """Real linker output that cannot be carried over faithfully is refused, and no file is left."""

    def refused(self, elf, *words, defs=None):
        out = built.b.path("refused.exe")
        with open(out, "wb") as f:
            f.write(b"an older build")
        status, output, path = built.b.convert(elf, "refused.exe", built.defs if defs is None else defs)
        self.assertEqual(status, 1, output)
        for word in words:
            self.assertIn(word, output)
        self.assertFalse(os.path.exists(path), "a refused conversion leaves no file")

    def test_interworking_glue(self):
        thumb = built.b.compile("thumb.c", "int Half(int x) { return x / 2; }\n", ["-mthumb"])
        arm = built.b.compile("calls_thumb.c", "int Half(int); int Start(void) { return Half(8); }\n")
        elf = built.b.link("glue.elf", [arm, thumb], "Start")
        self.refused(elf, "interworking glue", "__Half_from_arm")

    def test_long_branch_veneer(self):
        far = built.b.compile("far.c", "__attribute__((section(\".far\"))) int Far(void) { return 1; }\n")
        near = built.b.compile("near.c", "int Far(void); int Start(void) { return Far() + 1; }\n")
        elf = built.b.link("veneer.elf", [near, far], "Start", extra=["-Wl,--section-start=.far=0x04000000"])
        self.refused(elf, "veneer", "__Far_veneer")

    def test_movw_movt_addresses(self):
        obj = built.b.compile("movw.c", "int x; int Start(void) { return x; }\n", ["-march=armv7-a", "-mthumb", "-O2"])
        elf = built.b.link("movw.elf", [obj], "Start")
        self.refused(elf, "R_ARM_THM_MOVW_ABS_NC")

    def test_linked_without_kept_relocations(self):
        elf = built.b.link("norel.elf", [built.program_obj, built.imports], "Entry", keep_relocations=False)
        self.refused(elf, "--emit-relocs")

    def test_import_missing_from_the_def_files(self):
        self.refused(built.program_elf, "GetTickCount", "no --def file", defs=built.defs[1:])

    def test_truncated_inputs(self):
        with open(built.program_elf, "rb") as f:
            elf = f.read()
        with open(built.res, "rb") as f:
            res = f.read()
        for length in (0, 51, len(elf) // 2, len(elf) - 1):
            cut = write(built.temp.name, "cut.elf", "")
            with open(cut, "wb") as f:
                f.write(elf[:length])
            with self.subTest(elf=length):
                self.refused(cut, "cut.elf: ")
        cut_res = built.b.path("cut.res")
        with open(cut_res, "wb") as f:
            f.write(res[:len(res) - 5])
        status, output, path = built.b.convert(built.program_elf, "cut_res.exe", built.defs, res=cut_res)
        self.assertEqual(status, 1, output)
        self.assertIn("runs past the end of the file", output)
        self.assertFalse(os.path.exists(path))

    def test_a_section_the_layout_does_not_know(self):
        obj = built.b.compile("dtor.c", "volatile int seen;\n__attribute__((destructor)) void Bye(void) { seen = 1; }\n"
                                "int Start(void) { return 0; }\n")
        elf = built.b.link("dtor.elf", [obj], "Start")
        self.refused(elf, ".fini_array", "destructor")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
