"""check_pe.py catches what a handheld cannot load or run: each case below builds or damages one
file in one way and expects the check to fail naming the fault; the sound files pass.

usage: check_pe_test.py TARVIN_PE WINCE_ARM_LD CHECK_PE"""
import os
import shutil
import struct
import sys
import tempfile
import unittest

import pefile

from arm_build import Builder, run, write

TARVIN_PE, LINKER_SCRIPT, CHECK_PE = sys.argv[1], sys.argv[2], sys.argv[3]

COREDLL_DEF = "LIBRARY coredll.dll\nEXPORTS\n  Sleep\n  GetTickCount\n"
KERNEL_DEF = "LIBRARY kernel32.dll\nEXPORTS\n  ExitProcess\n"
EXPORTS = ["Install_Init", "Install_Exit", "Uninstall_Init", "Uninstall_Exit"]

# A program in assembler, so that the case's instruction lands in its code exactly as written.
# The literal load of Start gives it an absolute word, hence a base relocation.
PROGRAM = """\t.syntax unified
\t.text
\t.arm
\t.global Start
\t.type Start, %%function
Start:
\tldr r0, =Start
\tbx lr
\t.ltorg
%s
"""

CODE_CASES = [
    ("blx", "\t.arch armv5te\n\tblx r3\n", "blx"),
    ("clz", "\t.arch armv5te\n\tclz r0, r1\n", "clz"),
    ("ldrd", "\t.arch armv5te\n\tldrd r0, [r2]\n", "ldrd"),
    ("thumb2", "\t.arch armv7-a\n\t.thumb\n\t.thumb_func\nWide:\n\tmovw r0, #1\n\tbx lr\n", "Thumb-2"),
    ("thumb_blx", "\t.arch armv5te\n\t.thumb\n\t.thumb_func\nCallsBack:\n\tblx r3\n", "blx r3"),
]


class CheckPe(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        cls.b = Builder(TARVIN_PE, LINKER_SCRIPT, cls.temp.name)
        cls.coredll = write(cls.temp.name, "coredll.def", COREDLL_DEF)
        cls.kernel = write(cls.temp.name, "kernel32.def", KERNEL_DEF)
        imports = cls.b.stubs([cls.coredll, cls.kernel])
        # Division comes from libgcc, whose code must pass too.
        program = cls.b.compile("program.c", "unsigned GetTickCount(void); void Sleep(unsigned);\n"
                                "int Start(void) { unsigned long long t = GetTickCount(); Sleep(1);\n"
                                "  return (int)(t / GetTickCount()) + (int)t / (int)GetTickCount(); }\n")
        cls.program = cls.convert("program", [program, imports], "Start")
        dll = cls.b.compile("dll.c", "".join("int %s(int x) { return x + %d; }\n" % (n, i) for i, n in enumerate(EXPORTS)) +
                            "void Sleep(unsigned);\nint DllEntry(void) { Sleep(0); return 1; }\n")
        cls.dll = cls.convert("setup", [dll, imports], "DllEntry", dll=True)
        kernel = cls.b.compile("kernel.c", "void ExitProcess(unsigned);\nint Start(void) { ExitProcess(0); return 0; }\n")
        cls.kernel_user = cls.convert("kernel_user", [kernel, imports], "Start")

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    @classmethod
    def convert(cls, name, objects, entry, dll=False):
        extra = ["-Wl,--undefined=" + n for n in EXPORTS] if dll else []
        elf = cls.b.link(name + ".elf", objects, entry, image_base=0x10000000 if dll else None, extra=extra)
        status, output, pe = cls.b.convert(elf, name + (".dll" if dll else ".exe"), [cls.coredll, cls.kernel], dll=dll,
                                           exports=EXPORTS if dll else ())
        assert status == 0, output
        return pe

    def check(self, *files, defs=None, exports=EXPORTS):
        args = ["/usr/bin/python3", CHECK_PE, "--dll-exports", ",".join(exports)]
        for d in [self.coredll] if defs is None else defs:
            args += ["--def", d]
        return run(args + list(files))

    def assertFails(self, path, *words, **kwargs):
        status, output = self.check(path, **kwargs)
        self.assertEqual(status, 1, output)
        for word in words:
            self.assertIn(word, output)

    def copy(self, source, name):
        """A copy of a PE file and its linked image under another name, to damage."""
        target = os.path.join(self.temp.name, name)
        shutil.copy(source, target)
        shutil.copy(os.path.splitext(source)[0] + ".elf", os.path.splitext(target)[0] + ".elf")
        return target

    def test_sound_program_and_dll_pass(self):
        status, output = self.check(self.program, self.dll)
        self.assertEqual(status, 0, output)
        self.assertEqual(output.count(": ok"), 2, output)

    def test_instructions_newer_than_armv4t(self):
        for name, code, word in CODE_CASES:
            with self.subTest(name):
                obj = self.b.compile(name + ".S", PROGRAM % code)
                pe = self.convert(name, [obj], "Start")
                self.assertFails(pe, word)

    def test_header_fields(self):
        pe = pefile.PE(self.program)
        header = pe.FILE_HEADER.get_file_offset()
        optional = pe.OPTIONAL_HEADER.get_file_offset()
        cases = [("machine", header, struct.pack("<H", 0x01C0), "machine 0x01c0"),
                 ("subsystem", optional + 68, struct.pack("<H", 2), "subsystem 2"),
                 ("version", optional + 48, struct.pack("<HH", 4, 20), "subsystem version 4.20"),
                 ("pe32plus", optional, struct.pack("<H", 0x20B), "not PE32"),
                 ("stripped", header + 18, struct.pack("<H", 0x0103), "no base relocations")]
        for name, offset, value, word in cases:
            with self.subTest(name):
                damaged = self.copy(self.program, name + ".exe")
                with open(damaged, "r+b") as f:
                    f.seek(offset)
                    f.write(value)
                self.assertFails(damaged, word)

    def test_imports_outside_the_allowed_libraries_or_names(self):
        self.assertFails(self.kernel_user, "imports from kernel32.dll")
        fewer = write(self.temp.name, "fewer.def", "LIBRARY coredll.dll\nEXPORTS\n  GetTickCount\n")
        self.assertFails(self.program, "imports Sleep from coredll.dll", defs=[fewer])

    def test_exports_must_be_exact(self):
        self.assertFails(self.dll, "expected exactly", exports=EXPORTS[:3])
        self.assertFails(self.dll, "expected exactly", exports=EXPORTS + ["Extra"])
        # The same file with its DLL flag cleared is a program, which exports nothing.
        program = self.copy(self.dll, "exporting.exe")
        pe = pefile.PE(program)
        flags_at = pe.FILE_HEADER.get_file_offset() + 18
        flags = pe.FILE_HEADER.Characteristics & ~0x2000
        pe.close()
        with open(program, "r+b") as f:
            f.seek(flags_at)
            f.write(struct.pack("<H", flags))
        self.assertFails(program, "a program that exports")

    def test_code_must_be_the_linked_images(self):
        changed = self.copy(self.program, "changed.exe")
        pe = pefile.PE(changed)
        text = [s for s in pe.sections if s.Characteristics & 0x20][0]
        offset = text.PointerToRawData
        pe.close()
        with open(changed, "r+b") as f:
            f.seek(offset)
            f.write(b"\x33\xff\x2f\xe1")  # blx r3, where the image says otherwise
        self.assertFails(changed, "byte for byte")
        lonely = os.path.join(self.temp.name, "lonely.exe")
        shutil.copy(self.program, lonely)
        self.assertFails(lonely, "no linked image")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
