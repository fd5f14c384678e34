#!/usr/bin/python3
"""Static checks of the handheld's PE files: what a Windows CE ARM device needs to load and run them.

usage: check_pe.py [--def FILE.def]... [--dll-exports NAME,NAME,...] [--objdump PATH] FILE...

Each FILE (a .exe or .dll) must be PE32 for machine 0x01C2, subsystem 9 (Windows CE GUI), of
subsystem version 3.00 or older, carry base relocations, import only from coredll.dll,
aygshell.dll and commctrl.dll and only names their .def files list; a DLL exports exactly the
--dll-exports names, a program nothing. The code holds no instruction newer than ARMv4T: it is
read from the linked ELF image kept beside the PE file (same name, extension .elf), whose mapping
symbols tell ARM code, Thumb code and data apart, after checking that its code is byte for byte
the PE file's. Exit status 0 when every file passes, 1 otherwise (each failure is printed)."""
import argparse
import os
import re
import struct
import subprocess
import sys

import pefile

ALLOWED_LIBRARIES = {"coredll.dll", "aygshell.dll", "commctrl.dll"}

COND = r"(?:eq|ne|cs|hs|cc|lo|mi|pl|vs|vc|hi|ls|ge|lt|gt|le|al)?"
# ARM-mode instructions of ARMv4T, as objdump writes them (unified syntax).
ARM_V4T = re.compile("^(?:" + "|".join([
    r"(?:and|eor|sub|rsb|add|adc|sbc|rsc|orr|mov|bic|mvn|lsl|lsr|asr|ror|rrx)s?" + COND,
    r"(?:tst|teq|cmp|cmn)" + COND,
    r"(?:mul|mla|umull|umlal|smull|smlal)s?" + COND,
    r"(?:ldr|str)(?:b|h|sb|sh|t|bt)?" + COND,
    r"(?:ldr|str)" + COND + r"(?:b|h|sb|sh|t|bt)?",
    r"(?:ldm|stm)(?:ia|ib|da|db|fd|ed|fa|ea)?" + COND,
    r"(?:ldm|stm)" + COND + r"(?:ia|ib|da|db|fd|ed|fa|ea)?",
    r"(?:push|pop)" + COND,
    r"swpb?" + COND,
    r"(?:b|bl|bx)" + COND,
    r"(?:mrs|msr)" + COND,
    r"(?:svc|swi)" + COND,
    r"(?:cdp|mcr|mrc)" + COND,
    r"(?:ldc|stc)l?" + COND,
    r"adr" + COND,
]) + ")$")
# 16-bit Thumb instructions of ARMv4T; the only 32-bit one is BL.
THUMB_V4T = re.compile("^(?:" + "|".join([
    r"(?:lsl|lsr|asr|ror|add|adc|sub|sbc|mov|mvn|and|eor|orr|bic|neg|rsb|mul)s?",
    r"(?:tst|cmp|cmn)",
    r"(?:ldr|str)(?:b|h|sb|sh)?",
    r"(?:ldm|stm)(?:ia)?", r"push", r"pop",
    r"b" + COND, r"bx", r"svc|swi", r"adr",
]) + ")$")

LINE = re.compile(r"^\s*([0-9a-f]+):\s+([0-9a-f]{8}|[0-9a-f]{4} [0-9a-f]{4}|[0-9a-f]{4})\s+(\S+)\s*([^;@]*)(.*)$")


def elf_sections(data):
    """{name: (address, offset, size, type)} of a 32-bit little-endian ELF file."""
    shoff, = struct.unpack_from("<I", data, 32)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 46)
    headers = [struct.unpack_from("<10I", data, shoff + i * shentsize) for i in range(shnum)]
    names = headers[shstrndx]

    def name(offset):
        start = names[4] + offset
        return data[start:data.index(b"\0", start)].decode()
    return {name(h[0]): (h[3], h[4], h[5], h[1]) for h in headers}, headers


def mapping_symbols(data, headers):
    found = set()
    for h in headers:
        if h[1] != 2:  # SHT_SYMTAB
            continue
        strings = headers[h[6]]
        for i in range(h[5] // 16):
            name_offset, = struct.unpack_from("<I", data, h[4] + 16 * i)
            start = strings[4] + name_offset
            name = data[start:data.index(b"\0", start)].decode(errors="replace")
            if re.match(r"^\$[atd](\.|$)", name):
                found.add(name[:2])
    return found


def too_new(mnemonic, raw, operands, comment, thumb):
    """Why an instruction is not ARMv4T, or None."""
    if "UNDEFINED" in comment or "UNPREDICTABLE" in comment or "illegal" in comment.lower():
        return "undefined or unpredictable on this architecture"
    if mnemonic.startswith("."):
        return None  # data in the code (literal pools), told apart by the mapping symbols
    if thumb:
        if " " in raw:
            first, second = (int(x, 16) for x in raw.split())
            if first >> 11 == 0x1E and second >> 11 == 0x1F:
                return None  # BL, the one 32-bit Thumb instruction of ARMv4T
            return "a 32-bit Thumb-2 instruction"
        if mnemonic == "nop" and raw == "46c0":
            return None  # mov r8, r8
        return None if THUMB_V4T.match(mnemonic) else "not a Thumb instruction of ARMv4T"
    if mnemonic == "nop" and raw == "e1a00000":
        return None  # mov r0, r0
    if not ARM_V4T.match(mnemonic):
        return "not an ARM instruction of ARMv4T"
    if mnemonic.startswith(("msr", "mrs")) and not re.search(r"\b(?:cpsr|spsr|apsr)", operands, re.I):
        return "a banked-register move (ARMv7)"
    return None


def check_code(pe, pe_path, objdump, failures):
    elf_path = os.path.splitext(pe_path)[0] + ".elf"
    if not os.path.exists(elf_path):
        failures.append("no linked image %s beside it to read its code from" % elf_path)
        return
    with open(elf_path, "rb") as f:
        elf = f.read()
    sections, headers = elf_sections(elf)
    if ".text" not in sections:
        failures.append("%s has no .text" % elf_path)
        return
    address, offset, size, _ = sections[".text"]
    code = [s for s in pe.sections if s.Characteristics & 0x20]
    if len(code) != 1 or code[0].get_data()[:size] != elf[offset:offset + size] or code[0].Misc_VirtualSize != size:
        failures.append("its code is not the code of %s byte for byte" % elf_path)
        return
    if not mapping_symbols(elf, headers) & {"$a", "$t"}:
        failures.append("%s has no mapping symbols to tell code from data (was it stripped?)" % elf_path)
        return
    listing = subprocess.run([objdump, "-d", "-j", ".text", elf_path], capture_output=True, text=True, check=True).stdout
    counted = 0
    for line in listing.splitlines():
        m = LINE.match(line)
        if not m:
            continue
        where, raw, mnemonic, operands, comment = m.groups()
        counted += 1
        at = int(where, 16)
        thumb = len(raw) != 8  # objdump shows Thumb code in halfwords, as the mapping symbols say
        why = too_new(mnemonic, raw, operands, comment, thumb)
        if why:
            failures.append("0x%x: %s %s: %s" % (at, mnemonic, operands.strip(), why))
    if counted == 0:
        failures.append("no instruction read from %s" % elf_path)


def read_defs(paths):
    names = {}
    for path in paths:
        library, listed, exports = None, set(), False
        with open(path) as f:
            for line in f:
                words = line.split(";")[0].split()
                if not words:
                    continue
                if words[0].upper() == "LIBRARY":
                    library = words[1].strip('"').lower()
                elif words[0].upper() == "EXPORTS":
                    exports = True
                elif exports:
                    listed.add(words[0])
        if library is None:
            raise SystemExit("check_pe.py: %s has no LIBRARY line" % path)
        names.setdefault(library, set()).update(listed)
    return names


def check(path, defs, dll_exports, objdump):
    failures = []
    try:
        pe = pefile.PE(path)
    except pefile.PEFormatError as e:
        return ["not a PE file: %s" % e]
    if pe.OPTIONAL_HEADER.Magic != 0x10B:
        failures.append("not PE32 (optional header magic 0x%x)" % pe.OPTIONAL_HEADER.Magic)
    if pe.FILE_HEADER.Machine != 0x01C2:
        failures.append("machine 0x%04x, not 0x01C2 (ARM, Thumb interworking)" % pe.FILE_HEADER.Machine)
    if pe.OPTIONAL_HEADER.Subsystem != 9:
        failures.append("subsystem %d, not 9 (Windows CE GUI)" % pe.OPTIONAL_HEADER.Subsystem)
    version = (pe.OPTIONAL_HEADER.MajorSubsystemVersion, pe.OPTIONAL_HEADER.MinorSubsystemVersion)
    if version > (3, 0):
        failures.append("subsystem version %d.%02d is newer than Windows CE 3.00" % version)
    relocations = [e for b in getattr(pe, "DIRECTORY_ENTRY_BASERELOC", []) for e in b.entries if e.type == 3]
    if not relocations or pe.FILE_HEADER.Characteristics & 0x0001:
        failures.append("no base relocations: it could load only at its own base")
    for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        library = entry.dll.decode(errors="replace").lower()
        if library not in ALLOWED_LIBRARIES:
            failures.append("imports from %s" % library)
            continue
        for imp in entry.imports:
            if imp.name is None:
                failures.append("imports ordinal %d from %s" % (imp.ordinal, library))
            elif imp.name.decode(errors="replace") not in defs.get(library, set()):
                failures.append("imports %s from %s, which its .def file does not list" % (imp.name.decode(errors="replace"), library))
    exported = [s.name.decode(errors="replace") if s.name else "#%d" % s.ordinal
                for s in getattr(getattr(pe, "DIRECTORY_ENTRY_EXPORT", None), "symbols", [])]
    if pe.is_dll():
        if sorted(exported) != sorted(dll_exports):
            failures.append("exports %s, expected exactly %s" % (sorted(exported), sorted(dll_exports)))
    elif exported:
        failures.append("a program that exports %s" % exported)
    check_code(pe, path, objdump, failures)
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--def", dest="defs", action="append", default=[])
    parser.add_argument("--dll-exports", default="")
    parser.add_argument("--objdump", default="arm-none-eabi-objdump")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    defs = read_defs(args.defs)
    dll_exports = [n for n in args.dll_exports.split(",") if n]
    status = 0
    for path in args.files:
        failures = check(path, defs, dll_exports, args.objdump)
        for failure in failures:
            print("%s: %s" % (path, failure))
        if failures:
            status = 1
        else:
            print("%s: ok" % path)
    return status


if __name__ == "__main__":
    sys.exit(main())
