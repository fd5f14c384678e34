"""Runs a Windows CE ARM program's own code on an emulated CPU (unicorn).

One Cpu is one process's address space: its PE images mapped at bases other than their own and
relocated, every import bound to a stand-in of the system (a small trap in a page of ours), a
stack, and the calls into the program that the system makes (window and dialog procedures, DLL
exports), run nested from inside a stand-in on the same stack, as a real system does.

Arguments follow the handheld's ARM procedure call standard: r0-r3, then the stack, each 32-bit;
a 64-bit argument takes the next two words wherever they fall (no even register pairs). Results
come back in r0.
"""
import struct

import pefile
from unicorn import Uc, UcError, UC_ARCH_ARM, UC_MODE_ARM, UC_HOOK_INTR, UC_HOOK_MEM_UNMAPPED, UC_PROT_ALL
from unicorn import arm_const as A

# The CPU models: an ARMv4T core (TI925T is an ARM9TDMI, the oldest core with the ARMv4T
# instruction set unicorn offers; its StrongARM models lack BX) and an ARMv5TE one (ARM926EJ-S).
CPU_MODELS = {"armv4t": A.UC_CPU_ARM_TI925T, "armv5te": A.UC_CPU_ARM_926}

SYSTEM_PAGE = 0xF0000000        # the traps, one per bound import
RETURN_TRAP = 0xF00FFF00        # where a call from the system into the program returns to
KDATA_PAGE = 0xFFFFC000         # the kernel's per-thread data page the headers read
KDATA = 0xFFFFC800
STACK_TOP = 0x7FF00000
STACK_SIZE = 0x00100000
HEAP_BASE = 0x60000000
HEAP_SIZE = 0x04000000

_SVC = 0xEF000000
_BX_LR = 0xE12FFF1E


class EmulationError(Exception):
    pass


class ProgramExit(Exception):
    """Raised inside a stand-in to end the process (ExitThread of the primary thread)."""

    def __init__(self, code):
        super().__init__(code)
        self.code = code


def _align(n, a=0x1000):
    return (n + a - 1) & ~(a - 1)


class Image:
    """One PE image mapped into a Cpu."""

    def __init__(self, path, base, pe):
        self.path = path
        self.base = base
        self.pe = pe
        self.entry = base + pe.OPTIONAL_HEADER.AddressOfEntryPoint
        self.exports = {}
        if hasattr(pe, "DIRECTORY_ENTRY_EXPORT"):
            for e in pe.DIRECTORY_ENTRY_EXPORT.symbols:
                if e.name:
                    self.exports[e.name.decode()] = base + e.address

    def resource(self, kind, name):
        """(address, size) of the first language's data of resource kind/name (ints), or None."""
        if not hasattr(self.pe, "DIRECTORY_ENTRY_RESOURCE"):
            return None
        for t in self.pe.DIRECTORY_ENTRY_RESOURCE.entries:
            if t.id != kind:
                continue
            for n in t.directory.entries:
                if n.id == name:
                    for lang in n.directory.entries:
                        d = lang.data.struct
                        return self.base + d.OffsetToData, d.Size
        return None


class Cpu:
    """An emulated process: memory, images, the import traps and calls both ways."""

    def __init__(self, model, bind):
        """bind(dll, name) -> (function(cpu, args) -> int, argument count) or None."""
        self.uc = Uc(UC_ARCH_ARM, UC_MODE_ARM)
        self.uc.ctl_set_cpu_model(CPU_MODELS[model])
        self.bind = bind
        self.traps = []
        self.depth = 0
        self.pending = None
        self.uc.mem_map(SYSTEM_PAGE, 0x100000, UC_PROT_ALL)
        self.uc.mem_map(KDATA_PAGE, 0x1000)
        self.uc.mem_map(STACK_TOP - STACK_SIZE, STACK_SIZE)
        self.uc.mem_map(HEAP_BASE, HEAP_SIZE)
        self.uc.mem_write(RETURN_TRAP, struct.pack("<I", _BX_LR))
        self.heap_next = HEAP_BASE
        self.blocks = {}
        self.uc.hook_add(UC_HOOK_INTR, self._on_trap)
        self.uc.hook_add(UC_HOOK_MEM_UNMAPPED, self._on_unmapped)
        self.sp = STACK_TOP - 0x100

    def set_process_id(self, pid):
        # The current process's handle (its identifier) in the system handle table of the page.
        self.uc.mem_write(KDATA + 0x004 + 2 * 4, struct.pack("<I", pid))

    # --- loading

    def load(self, path, base):
        pe = pefile.PE(path)
        if pe.FILE_HEADER.Machine != 0x01C2:
            raise EmulationError("%s: machine 0x%X is not ARM with Thumb interworking" % (path, pe.FILE_HEADER.Machine))
        size = _align(pe.OPTIONAL_HEADER.SizeOfImage)
        self.uc.mem_map(base, size)
        self.uc.mem_write(base, bytes(pe.get_memory_mapped_image()[:size]).ljust(size, b"\0")[:size])
        self._relocate(pe, base)
        self._bind_imports(pe, base, path)
        return Image(path, base, pe)

    def _relocate(self, pe, base):
        delta = (base - pe.OPTIONAL_HEADER.ImageBase) & 0xFFFFFFFF
        if not hasattr(pe, "DIRECTORY_ENTRY_BASERELOC"):
            if delta:
                raise EmulationError("no base relocations: the image cannot move")
            return
        for block in pe.DIRECTORY_ENTRY_BASERELOC:
            for e in block.entries:
                if e.type == 0:  # IMAGE_REL_BASED_ABSOLUTE: padding
                    continue
                if e.type != 3:  # only IMAGE_REL_BASED_HIGHLOW is ours to apply
                    raise EmulationError("relocation kind %d at RVA 0x%X" % (e.type, e.rva))
                address = base + e.rva
                word = struct.unpack("<I", self.uc.mem_read(address, 4))[0]
                self.uc.mem_write(address, struct.pack("<I", (word + delta) & 0xFFFFFFFF))

    def _bind_imports(self, pe, base, path):
        for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
            dll = entry.dll.decode().lower()
            for imp in entry.imports:
                if imp.name is None:
                    raise EmulationError("%s: %s imported by ordinal %d: no stand-in binds by ordinal"
                                         % (path, dll, imp.ordinal))
                name = imp.name.decode()
                bound = self.bind(dll, name)
                if bound is None:
                    raise EmulationError("%s: no stand-in for %s!%s" % (path, dll, name))
                slot = imp.address - pe.OPTIONAL_HEADER.ImageBase + base
                self.uc.mem_write(slot, struct.pack("<I", self.trap(name, *bound)))

    def trap(self, name, function, count):
        """A new trap address that calls function(cpu, args) with count arguments."""
        index = len(self.traps)
        self.traps.append((name, function, count))
        address = SYSTEM_PAGE + 8 * index
        self.uc.mem_write(address, struct.pack("<II", _SVC | index, _BX_LR))
        return address

    # --- memory

    def read(self, address, size):
        return bytes(self.uc.mem_read(address, size))

    def write(self, address, data):
        self.uc.mem_write(address, bytes(data))

    def u32(self, address):
        return struct.unpack("<I", self.read(address, 4))[0]

    def put32(self, address, value):
        self.write(address, struct.pack("<I", value & 0xFFFFFFFF))

    def wstr(self, address, limit=0x10000):
        """The zero-terminated UTF-16 string at address (None for a null pointer)."""
        if address == 0:
            return None
        units = []
        while len(units) < limit:
            u = struct.unpack("<H", self.read(address + 2 * len(units), 2))[0]
            if u == 0:
                return "".join(map(chr, units)) if all(x < 0xD800 or x > 0xDFFF for x in units) else \
                    struct.pack("<%dH" % len(units), *units).decode("utf-16-le", "surrogatepass")
            units.append(u)
        raise EmulationError("string at 0x%X has no terminator within %d units" % (address, limit))

    def cstr(self, address, limit=0x10000):
        data = bytearray()
        while len(data) < limit:
            b = self.read(address + len(data), 1)[0]
            if b == 0:
                return bytes(data)
            data.append(b)
        raise EmulationError("string at 0x%X has no terminator" % address)

    def put_wstr(self, address, text, capacity):
        """Writes text and its terminator into capacity units; returns the units written without
        the terminator. Text that does not fit is refused: the system calls we stand in for say
        so rather than cut."""
        data = text.encode("utf-16-le")
        if len(data) // 2 + 1 > capacity:
            return None
        self.write(address, data + b"\0\0")
        return len(data) // 2

    def alloc(self, size):
        size = max(8, _align(size, 8))
        if self.heap_next + size > HEAP_BASE + HEAP_SIZE:
            raise EmulationError("heap exhausted")
        address = self.heap_next
        self.heap_next += size
        self.blocks[address] = size
        return address

    def free(self, address):
        if address == 0:
            return
        if address not in self.blocks:
            raise EmulationError("free of 0x%X, which was never allocated or was freed already" % address)
        del self.blocks[address]

    # --- running

    def _on_unmapped(self, uc, access, address, size, value, data):
        self.pending = EmulationError("access to unmapped address 0x%X (pc 0x%X, lr 0x%X)" % (
            address, uc.reg_read(A.UC_ARM_REG_PC), uc.reg_read(A.UC_ARM_REG_LR)))
        return False

    def args(self, count):
        regs = [self.uc.reg_read(r) for r in (A.UC_ARM_REG_R0, A.UC_ARM_REG_R1, A.UC_ARM_REG_R2, A.UC_ARM_REG_R3)]
        sp = self.uc.reg_read(A.UC_ARM_REG_SP)
        return regs[:count] + [self.u32(sp + 4 * i) for i in range(max(0, count - 4))]

    def _on_trap(self, uc, number, data):
        if self.pending is not None:
            uc.emu_stop()
            return
        pc = uc.reg_read(A.UC_ARM_REG_PC)
        word = self.u32(pc - 4)
        if (word & 0xFF000000) != _SVC or pc - 4 < SYSTEM_PAGE or pc - 4 >= SYSTEM_PAGE + 0x100000:
            self.pending = EmulationError("the program raised exception %d at 0x%X" % (number, pc - 4))
            uc.emu_stop()
            return
        name, function, count = self.traps[word & 0xFFFFFF]
        try:
            result = function(self, self.args(count))
        except BaseException as e:  # noqa: B902 - carried out of the emulator and raised again
            if self.pending is None:
                self.pending = e
            uc.emu_stop()
            return
        uc.reg_write(A.UC_ARM_REG_R0, (result or 0) & 0xFFFFFFFF)

    def call(self, address, *arguments):
        """Calls the program's function at address with 32-bit arguments; returns r0. Runs nested
        when a stand-in calls, on the stack below the caller's frame."""
        saved = self.uc.context_save() if self.depth else None
        sp = self.uc.reg_read(A.UC_ARM_REG_SP) - 64 if self.depth else self.sp
        sp &= ~7
        stacked = arguments[4:]
        sp -= 4 * len(stacked)
        sp &= ~7
        for i, value in enumerate(stacked):
            self.put32(sp + 4 * i, value)
        for reg, value in zip((A.UC_ARM_REG_R0, A.UC_ARM_REG_R1, A.UC_ARM_REG_R2, A.UC_ARM_REG_R3), arguments):
            self.uc.reg_write(reg, value & 0xFFFFFFFF)
        self.uc.reg_write(A.UC_ARM_REG_SP, sp)
        self.uc.reg_write(A.UC_ARM_REG_LR, RETURN_TRAP)
        self.depth += 1
        try:
            self.uc.emu_start(address, RETURN_TRAP)
        except UcError as e:
            if self.pending is None:
                self.pending = EmulationError("CPU fault %s at pc 0x%X" % (e, self.uc.reg_read(A.UC_ARM_REG_PC)))
        finally:
            self.depth -= 1
        if self.pending is not None:
            if self.depth:
                # Unwind every level: the outer emulator runs stop at once.
                self.uc.emu_stop()
                raise _Unwind()
            pending, self.pending = self.pending, None
            raise pending
        if self.uc.reg_read(A.UC_ARM_REG_PC) != RETURN_TRAP:
            raise EmulationError("the program stopped at 0x%X instead of returning" % self.uc.reg_read(A.UC_ARM_REG_PC))
        result = self.uc.reg_read(A.UC_ARM_REG_R0)
        if saved is not None:
            self.uc.context_restore(saved)
        return result


class _Unwind(BaseException):
    """Carries a failure of a nested run out through the stand-in that started it."""
