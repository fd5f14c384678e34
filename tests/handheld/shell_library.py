"""The optional shell library (aygshell.dll) of a Pocket PC or a Smartphone, as the programs reach it:
loaded by name, its functions looked up one by one. This handheld's library is one of Pocket PC
2003's kind: it has SHInitDialog and SHCreateMenuBar, and not the later SHGetUIMetrics, so the
system font's size stays the screen's business, as on the simulated device. A plain Windows CE
device has no such library at all."""
import struct

import handheld as H

SHELL_MODULE = 0x7D000000
SHIDIM_FLAGS = 0x0001
SHIDIF_DONEBUTTON, SHIDIF_SIZEDLG, SHIDIF_SIZEDLGFULLSCREEN, SHIDIF_FULLSCREENNOMENUBAR = 0x01, 0x02, 0x04, 0x10
SHMENUBARINFO_SIZE = 36


def loads(d, name):
    return d.device_kind in ("pocketpc", "smartphone") and name in ("aygshell.dll", "aygshell")


def function(d, name):
    """(stand-in, argument count) of the library's function, or None when this library has none."""
    return {"SHInitDialog": (_init_dialog, 1), "SHCreateMenuBar": (_create_menu_bar, 1)}.get(name)


def _init_dialog(d, cpu, a):
    # SHINITDLGINFO: the mask of what is given, the dialog, the flags.
    if a[0] == 0:
        return 0
    mask, handle, flags = struct.unpack("<3I", cpu.read(a[0], 12))
    w = d.window(handle)
    if not mask & SHIDIM_FLAGS or w is None or not w.dialog or w.owner != cpu.proc.pid:
        return 0
    if flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR):
        w.rect = [0, 0, H.SCREEN_WIDTH, H.SCREEN_HEIGHT]
    if flags & SHIDIF_DONEBUTTON:
        w.done_button = True  # the caption's OK: WM_COMMAND IDOK when the user taps it
    return 1


def _create_menu_bar(d, cpu, a):
    # SHMENUBARINFO: its size, the parent, flags, the tool bar's resource, ..., hwndMB set here.
    if a[0] == 0 or cpu.u32(a[0]) != SHMENUBARINFO_SIZE:
        return 0
    parent = d.window(cpu.u32(a[0] + 4))
    if parent is None or parent.owner != cpu.proc.pid:
        return 0
    # The bar is the shell's window, at the foot of the screen; the program only keeps its handle.
    bar = d._new_window(0, "menu_worker", "", 0, 0, 0, 0)
    bar.rect = [0, H.SCREEN_HEIGHT - 26, H.SCREEN_WIDTH, H.SCREEN_HEIGHT]
    cpu.put32(a[0] + 28, bar.handle)
    return 1
