#!/usr/bin/env python3
"""Reads a built TarvinSetup.exe without running it (32-bit code cannot run on the build machines):
its PE header, subsystem, imported DLLs and resources; with --cab, that the carried cabinet is the
built one, byte for byte.

  check_installer_pe.py EXE --machine i386|x86_64 [--cab CAB]
"""
import argparse
import struct
import sys

MACHINES = {"i386": (0x014C, 0x10B, "PE32"), "x86_64": (0x8664, 0x20B, "PE32+")}
SYSTEM_DLLS = {"advapi32.dll", "comctl32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
               "shell32.dll", "user32.dll"}
RT_NAMES = {3: "ICON", 5: "DIALOG", 10: "RCDATA", 14: "GROUP_ICON"}
REQUIRED = {
    ("RCDATA", "TARVINSETUP_LNG"), ("RCDATA", "TARVIN_INI"), ("RCDATA", "TARVIN_CAB"),
    ("RCDATA", "LICENSE_TXT"), ("RCDATA", "LICENSE_RUS_TXT"), ("RCDATA", "README_TXT"),
    ("RCDATA", "README_RUS_TXT"), ("DIALOG", "ABOUTDLG"), ("DIALOG", "LANGUAGEDLG"),
    ("GROUP_ICON", "SETUP_ICO"), ("GROUP_ICON", "MAINICON"),
}


class Image:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        self.magic = struct.unpack_from("<H", data, optional)[0]
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        directories = optional + (96 if self.magic == 0x10B else 112)
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(16)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            _, virtual_size, rva, raw_size, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((rva, max(virtual_size, raw_size), raw))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError("address %#x lies in no section" % rva)

    def string(self, rva):
        at = self.offset(rva)
        return self.data[at:self.data.index(b"\0", at)].decode("ascii")

    def imports(self):
        rva, _ = self.directories[1]
        names, at = [], self.offset(rva)
        while True:
            descriptor = struct.unpack_from("<IIIII", self.data, at)
            if not any(descriptor):
                return names
            names.append(self.string(descriptor[3]))
            at += 20

    def resources(self):
        rva, _ = self.directories[2]
        base = self.offset(rva)

        def entries(at):
            named, numbered = struct.unpack_from("<HH", self.data, at + 12)
            for i in range(named + numbered):
                name, target = struct.unpack_from("<II", self.data, at + 16 + 8 * i)
                if name & 0x80000000:
                    length = struct.unpack_from("<H", self.data, base + (name & 0x7FFFFFFF))[0]
                    start = base + (name & 0x7FFFFFFF) + 2
                    key = self.data[start:start + 2 * length].decode("utf-16-le")
                else:
                    key = name
                yield key, target

        found = {}
        for kind, types in entries(base):
            for name, languages in entries(base + (types & 0x7FFFFFFF)):
                for _, leaf in entries(base + (languages & 0x7FFFFFFF)):
                    data_rva, size = struct.unpack_from("<II", self.data, base + leaf)
                    at = self.offset(data_rva)
                    found[(RT_NAMES.get(kind, str(kind)), name)] = self.data[at:at + size]
        return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("--machine", choices=MACHINES, required=True)
    parser.add_argument("--cab")
    args = parser.parse_args()
    failures = []

    def check(ok, what):
        print(("ok: " if ok else "FAIL: ") + what)
        if not ok:
            failures.append(what)

    with open(args.exe, "rb") as f:
        image = Image(f.read())
    machine, magic, kind = MACHINES[args.machine]
    check(image.machine == machine and image.magic == magic,
          "%s header for %s (machine %#x, optional header magic %#x)" % (kind, args.machine, image.machine,
                                                                        image.magic))
    check(image.subsystem == 2, "subsystem %d (2 is the Windows GUI)" % image.subsystem)
    for name in image.imports():
        check(name.lower() in SYSTEM_DLLS, "imports %s, a DLL of the system" % name)
    resources = image.resources()
    for kind, name in sorted(REQUIRED):
        check((kind, name) in resources, "carries %s %s" % (kind, name))
    if args.cab:
        with open(args.cab, "rb") as f:
            cab = f.read()
        carried = resources.get(("RCDATA", "TARVIN_CAB"), b"")
        check(carried == cab, "TARVIN_CAB is %s byte for byte (%d bytes)" % (args.cab, len(carried)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
