"""The system calls the device programs import, each acting as the Windows CE documentation says
of it, on the handheld of handheld.py. One function per call: (device, cpu, args) -> result."""
import codecs
import fnmatch
import os
import shutil
import struct

from emulator import EmulationError, ProgramExit
import handheld as H
import shell_library

_TABLE = {}


def api(name, count, dll="coredll.dll"):
    def register(function):
        _TABLE[(dll, name)] = (function, count)
        return function
    return register


def window_api(name, count):
    """A call whose first argument is a window: a handle that names none fails with 0."""
    def register(function):
        def call(d, cpu, a):
            w = d.window(a[0])
            return 0 if w is None else function(d, cpu, a, w)
        _TABLE[("coredll.dll", name)] = (call, count)
        return function
    return register


def build_api(device):
    bound = {}
    for key, (function, count) in _TABLE.items():
        bound[key] = (lambda f: (lambda cpu, args: f(device, cpu, args)))(function), count
    return bound


def s32(v):
    return v - (1 << 32) if v & 0x80000000 else v


def _set_error(d, cpu, code):
    d.last_error[cpu.proc.pid] = code


def _new_handle(d, base, kind, record):
    """A fresh handle of `kind` in its own range; a closed one's number is never given twice at once."""
    handle = base + 4 * len(d.handles)
    while handle in d.handles:
        handle += 4
    d.handles[handle] = (kind, record)
    return handle


def _handle_of(d, handle, kind):
    """The open handle's (kind, record), or None when it is not an open handle of that kind."""
    h = d.handles.get(handle)
    return h if h is not None and h[0] == kind else None


def _fail(d, cpu, code):
    """A call that failed with `code` for GetLastError, returning 0."""
    _set_error(d, cpu, code)
    return 0


# ---------------------------------------------------------------- C runtime of coredll

@api("malloc", 1)
def _malloc(d, cpu, a):
    return cpu.alloc(a[0])


@api("calloc", 2)
def _calloc(d, cpu, a):
    size = a[0] * a[1]
    if size > 0xFFFFFFFF:
        return 0
    p = cpu.alloc(size)
    cpu.write(p, bytes(size))
    return p


@api("free", 1)
def _free(d, cpu, a):
    cpu.free(a[0])


@api("memcpy", 3)
def _memcpy(d, cpu, a):
    if a[2]:
        cpu.write(a[0], cpu.read(a[1], a[2]))
    return a[0]


@api("memmove", 3)
def _memmove(d, cpu, a):
    return _memcpy(d, cpu, a)


@api("memset", 3)
def _memset(d, cpu, a):
    if a[2]:
        cpu.write(a[0], bytes([a[1] & 0xFF]) * a[2])
    return a[0]


@api("memcmp", 3)
def _memcmp(d, cpu, a):
    x, y = cpu.read(a[0], a[2]), cpu.read(a[1], a[2])
    return 0 if x == y else (-1 if x < y else 1)


@api("strlen", 1)
def _strlen(d, cpu, a):
    return len(cpu.cstr(a[0]))


@api("wcslen", 1)
def _wcslen(d, cpu, a):
    return len(cpu.wstr(a[0]).encode("utf-16-le")) // 2


def _units(cpu, address):
    return list(struct.unpack("<%dH" % (len(cpu.wstr(address).encode("utf-16-le", "surrogatepass")) // 2),
                              cpu.wstr(address).encode("utf-16-le", "surrogatepass")))


@api("wcscmp", 2)
def _wcscmp(d, cpu, a):
    x, y = _units(cpu, a[0]), _units(cpu, a[1])
    return 0 if x == y else (-1 if x < y else 1)


@api("_wcsicmp", 2)
def _wcsicmp(d, cpu, a):
    x, y = cpu.wstr(a[0]).lower(), cpu.wstr(a[1]).lower()
    return 0 if x == y else (-1 if x < y else 1)


# ---------------------------------------------------------------- modules, errors, time

@api("GetLastError", 0)
def _get_last_error(d, cpu, a):
    return d.last_error.get(cpu.proc.pid, 0)


@api("GetTickCount", 0)
def _tick(d, cpu, a):
    return d.now & 0xFFFFFFFF


@api("Sleep", 1)
def _sleep(d, cpu, a):
    d.block(cpu.proc, "time", d.now + a[0])


CORE_MODULE = 0x7E000000


@api("LoadLibraryW", 1)
def _load_library(d, cpu, a):
    # The system's libraries live in \\Windows: found by bare name or by that full path.
    folder, _, name = cpu.wstr(a[0]).lower().rpartition("\\")
    if folder in ("", "\\windows") and name in ("coredll.dll", "coredll"):
        return CORE_MODULE
    if folder in ("", "\\windows") and shell_library.loads(d, name):
        return shell_library.SHELL_MODULE
    # A plain Windows CE handheld has no aygshell: what the programs must live with.
    return _fail(d, cpu, H.ERROR_MOD_NOT_FOUND)


@api("FreeLibrary", 1)
def _free_library(d, cpu, a):
    return 1 if a[0] in (CORE_MODULE, shell_library.SHELL_MODULE) else 0


@api("GetProcAddressW", 2)
def _get_proc_address(d, cpu, a):
    name = cpu.wstr(a[1])
    if a[0] == CORE_MODULE and name == "UnregisterFunc1":
        cache = cpu.__dict__.setdefault("dynamic", {})
        if name not in cache:
            cache[name] = cpu.trap(name, lambda c, args: _unregister_func1(d, c, args), 2)
        return cache[name]
    found = shell_library.function(d, name) if a[0] == shell_library.SHELL_MODULE else None
    if found is not None:
        cache = cpu.__dict__.setdefault("dynamic", {})
        if name not in cache:
            cache[name] = cpu.trap(name, (lambda f: lambda c, args: f(d, c, args))(found[0]), found[1])
        return cache[name]
    _set_error(d, cpu, 127)  # ERROR_PROC_NOT_FOUND
    return 0


@api("GetModuleFileNameW", 3)
def _module_file_name(d, cpu, a):
    modules = getattr(cpu, "modules", {})
    path = modules.get(a[0] if a[0] else min(modules))[0] if modules else None
    if path is None:
        return 0
    text = path[:max(0, a[2] - 1)]
    if a[2]:
        cpu.put_wstr(a[1], text, a[2])
    return len(text)


@api("ExitThread", 1)
def _exit_thread(d, cpu, a):
    raise ProgramExit(a[0])


# ---------------------------------------------------------------- windows

@api("RegisterClassW", 1)
def _register_class(d, cpu, a):
    words = struct.unpack("<10I", cpu.read(a[0], 40))
    name = _name_or_atom(cpu, words[9])
    key = (cpu.proc.pid, name.lower())
    if key in d.classes:
        _set_error(d, cpu, 1410)  # ERROR_CLASS_ALREADY_EXISTS
        return 0
    d.classes[key] = {"name": name, "words": words}
    return 0xC000 + len(d.classes)


def _name_or_atom(cpu, value):
    if value < 0x10000:
        return "#%d" % value
    return cpu.wstr(value)


@api("GetClassInfoW", 3)
def _get_class_info(d, cpu, a):
    c = d.classes.get((cpu.proc.pid, _name_or_atom(cpu, a[1]).lower()))
    if c is None:
        return 0
    cpu.write(a[2], struct.pack("<10I", *c["words"]))
    return 1


@api("UnregisterClassW", 2)
def _unregister_class(d, cpu, a):
    return 1 if d.classes.pop((cpu.proc.pid, _name_or_atom(cpu, a[0]).lower()), None) else 0


@api("CreateWindowExW", 12)
def _create_window(d, cpu, a):
    exstyle, cls_name, title, style, x, y, w, h, parent, menu = a[:10]
    name = _name_or_atom(cpu, cls_name)
    c = d.classes.get((cpu.proc.pid, name.lower()))
    proc = c["words"][1] if c else 0
    predefined = c is None and name.upper() in ("BUTTON", "STATIC", "EDIT", "COMBOBOX", "LISTBOX")
    # The up-down control exists once the common controls have been asked for (ICC_UPDOWN_CLASS).
    predefined = predefined or (c is None and name.lower() == "msctls_updown32"
                                and getattr(cpu, "common_controls", 0) & 0x10)
    if c is None and not predefined:
        _set_error(d, cpu, 1407)  # ERROR_CANNOT_FIND_WND_CLASS
        return 0
    # Only a child has a parent; any other window given one is a top-level window it owns.
    child = bool(style & 0x40000000)
    win = d._new_window(cpu.proc.pid, name, cpu.wstr(title) or "", proc, parent if child else 0,
                        style & ~0x10000000, exstyle, menu if child else 0)
    win.owner_window = 0 if child else parent
    win.rect = [s32(x), s32(y), s32(x) + s32(w), s32(y) + s32(h)]
    if predefined and child:
        H.make_control(win)
    if proc:
        cs = cpu.alloc(48)
        cpu.write(cs, struct.pack("<12I", a[11], a[10], menu, parent, h, w, y, x, style, title, cls_name, exstyle))
        if s32(cpu.call(proc, win.handle, H.WM_CREATE, 0, cs)) == -1:
            d._window_gone(win)
            return 0
    if style & 0x10000000:
        d.set_visible(win, True)
    return win.handle


@api("DestroyWindow", 1)
def _destroy_window(d, cpu, a):
    w = d.window(a[0])
    if w is None or w.owner != cpu.proc.pid:
        return 0
    d.set_visible(w, False)
    for child in [c for c in d.windows.values() if c.parent == w.handle and not c.destroyed]:
        _destroy_window(d, cpu, [child.handle])
    if w.proc:
        cpu.call(w.proc, w.handle, H.WM_DESTROY, 0, 0)
    elif w.dialog:
        cpu.call(w.dialog_proc, w.handle, H.WM_DESTROY, 0, 0)
    d._window_gone(w)
    return 1


@api("IsWindow", 1)
def _is_window(d, cpu, a):
    return 1 if d.window(a[0]) else 0


@window_api("DefWindowProcW", 4)
def _def_window_proc(d, cpu, a, w):
    if a[1] == H.WM_PAINT:
        w.invalid = False
        return 0
    if a[1] == H.WM_CLOSE:
        return _destroy_window(d, cpu, [a[0]])
    return d.control_message(cpu, w, a[1], a[2], a[3])


@window_api("ShowWindow", 2)
def _show_window(d, cpu, a, w):
    was = w.visible
    d.set_visible(w, a[1] != 0)
    if a[1] != 0:
        w.invalid = True
        w.painted = None  # shown again: what it draws now is on show
    return 1 if was else 0


@window_api("SetWindowPos", 7)
def _set_window_pos(d, cpu, a, w):
    flags = a[6]
    if not flags & 0x0002:  # SWP_NOMOVE
        w.rect = [s32(a[2]), s32(a[3]), s32(a[2]) + w.rect[2] - w.rect[0], s32(a[3]) + w.rect[3] - w.rect[1]]
    if not flags & 0x0001:  # SWP_NOSIZE
        w.rect[2], w.rect[3] = w.rect[0] + s32(a[4]), w.rect[1] + s32(a[5])
    if flags & 0x0040:
        d.set_visible(w, True)
    if flags & 0x0080:
        d.set_visible(w, False)
    return 1


@window_api("MoveWindow", 6)
def _move_window(d, cpu, a, w):
    w.rect = [s32(a[1]), s32(a[2]), s32(a[1]) + s32(a[3]), s32(a[2]) + s32(a[4])]
    if a[5]:
        w.invalid = True
    return 1


def _put_rect(cpu, address, r):
    cpu.write(address, struct.pack("<4i", *r))


@window_api("GetClientRect", 2)
def _get_client_rect(d, cpu, a, w):
    # The client area is what lies below the caption, where the window has one.
    _put_rect(cpu, a[1], [0, 0, w.rect[2] - w.rect[0], max(0, w.rect[3] - w.rect[1] - getattr(w, "caption", 0))])
    return 1


@window_api("GetWindowRect", 2)
def _get_window_rect(d, cpu, a, w):
    _put_rect(cpu, a[1], w.rect)
    return 1


@window_api("InvalidateRect", 3)
def _invalidate(d, cpu, a, w):
    w.invalid = True
    return 1


@window_api("ValidateRect", 2)
def _validate(d, cpu, a, w):
    w.invalid = False
    return 1


@window_api("GetWindowLongW", 2)
def _get_window_long(d, cpu, a, w):
    index = s32(a[1])
    if index == -4:
        return w.proc
    if index == -16:
        return w.style | (0x10000000 if w.visible else 0)
    if index == -20:
        return w.exstyle
    return w.longs.get(index, 0)


@window_api("SetWindowLongW", 3)
def _set_window_long(d, cpu, a, w):
    index = s32(a[1])
    if index == -4:
        old, w.proc = w.proc, a[2]
        return old
    old = w.longs.get(index, 0)
    w.longs[index] = a[2]
    return old


@window_api("SetWindowTextW", 2)
def _set_window_text(d, cpu, a, w):
    w.title = cpu.wstr(a[1]) or ""
    return 1


@api("GetWindowTextW", 3)
def _get_window_text(d, cpu, a):
    w = d.window(a[0])
    if w is None or a[2] == 0:
        return 0
    text = w.title[:a[2] - 1]  # the documented truncation of GetWindowText
    cpu.put_wstr(a[1], text, a[2])
    return len(text)


@api("GetClassNameW", 3)
def _get_class_name(d, cpu, a):
    w = d.window(a[0])
    if w is None or a[2] == 0:
        return 0
    text = w.cls[:a[2] - 1]
    cpu.put_wstr(a[1], text, a[2])
    return len(text)


@api("GetDesktopWindow", 0)
def _desktop(d, cpu, a):
    return d.desktop.handle


@window_api("GetWindow", 2)
def _get_window(d, cpu, a, w):
    # Top-level windows in z-order, newest first; children of a window likewise.
    if a[1] == 5:  # GW_CHILD
        parent = 0 if w is d.desktop else w.handle
        kids = [x for x in d.windows.values() if not x.destroyed and x.parent == parent and x is not d.desktop]
        return kids[-1].handle if kids else 0
    if a[1] in (2, 3):  # GW_HWNDNEXT, GW_HWNDPREV
        siblings = [x for x in d.windows.values() if not x.destroyed and x.parent == w.parent and x is not d.desktop]
        siblings.reverse()
        i = siblings.index(w) + (1 if a[1] == 2 else -1)
        return siblings[i].handle if 0 <= i < len(siblings) else 0
    if a[1] == 4:  # GW_OWNER
        return getattr(w, "owner_window", 0)
    return 0


@window_api("GetWindowThreadProcessId", 2)
def _thread_process(d, cpu, a, w):
    if a[1]:
        cpu.put32(a[1], w.owner)
    return w.owner + 0x10000


@api("GetForegroundWindow", 0)
def _foreground(d, cpu, a):
    return d.foreground


@api("SetForegroundWindow", 1)
def _set_foreground(d, cpu, a):
    if d.window(a[0]) is None:
        return 0
    d.foreground = a[0]
    return 1


@window_api("EnableWindow", 2)
def _enable_window(d, cpu, a, w):
    was = w.longs.get("disabled", False)
    w.longs["disabled"] = not a[1]
    if getattr(w, "kind", None):
        w.enabled = bool(a[1])
    return 1 if was else 0


@api("GetDlgItem", 2)
def _get_dlg_item(d, cpu, a):
    for w in d.windows.values():
        if w.parent == a[0] and w.ident == a[1] and not w.destroyed:
            return w.handle
    return 0


# ---------------------------------------------------------------- messages and timers

def _put_msg(d, cpu, address, m):
    cpu.write(address, struct.pack("<6I i", m[0], m[1], m[2], m[3], d.now & 0xFFFFFFFF, 0, 0))


@api("GetMessageW", 4)
def _get_message(d, cpu, a):
    p = cpu.proc
    while True:
        m = d.take_message(p, a[1], True)
        if m is not None:
            _put_msg(d, cpu, a[0], m)
            return 0 if m[1] == H.WM_QUIT else 1
        d.block(p, "message")


@api("PeekMessageW", 5)
def _peek_message(d, cpu, a):
    m = d.take_message(cpu.proc, a[1], bool(a[4] & 1))
    if m is None:
        return 0
    _put_msg(d, cpu, a[0], m)
    return 1


@api("TranslateMessage", 1)
def _translate(d, cpu, a):
    return 0


@api("DispatchMessageW", 1)
def _dispatch(d, cpu, a):
    return _dispatch_message(d, cpu, struct.unpack("<4I", cpu.read(a[0], 16)))


def _dispatch_message(d, cpu, m):
    hwnd, message, wparam, lparam = m
    if message == H.WM_TIMER and lparam:
        return cpu.call(lparam, hwnd, message, wparam, d.now & 0xFFFFFFFF)
    w = d.window(hwnd)
    if w is None or w.owner != cpu.proc.pid:
        return 0
    if w.dialog:
        return d.dialog_message(cpu, w, message, wparam, lparam)
    if not w.proc:
        return d.control_message(cpu, w, message, wparam, lparam)
    return cpu.call(w.proc, hwnd, message, wparam, lparam)


@api("SendMessageW", 4)
def _send(d, cpu, a):
    return d.send(cpu, *a)


@api("PostMessageW", 4)
def _post_message(d, cpu, a):
    if a[0] == H.HWND_BROADCAST:
        d.emit_hidden = getattr(d, "emit_hidden", []) + [(d.now, a[1], a[2])]
        return 1
    return 1 if d.post(a[0], a[1], a[2], a[3], sender=cpu.proc) else 0


@api("PostQuitMessage", 1)
def _post_quit(d, cpu, a):
    cpu.proc.quit = a[0]


@api("SetTimer", 4)
def _set_timer(d, cpu, a):
    w = d.window(a[0])
    if w is None or w.owner != cpu.proc.pid:
        return 0
    period = max(1, a[2])
    cpu.proc.timers[(a[0], a[1])] = [period, d.now + period, a[3]]
    return a[1]


@api("KillTimer", 2)
def _kill_timer(d, cpu, a):
    return 1 if cpu.proc.timers.pop((a[0], a[1]), None) else 0


# ---------------------------------------------------------------- hot keys and input

@api("RegisterHotKey", 4)
def _register_hotkey(d, cpu, a):
    w = d.window(a[0])
    if w is None or w.owner != cpu.proc.pid:
        return 0
    mods, vk = a[2] & 0xFFFF, a[3] & 0xFF
    # One owner for each combination: the first to register it keeps it.
    if any(h[2] & 0x0F == mods & 0x0F and h[3] == vk for h in d.hotkeys):
        _set_error(d, cpu, 1409)  # ERROR_HOTKEY_ALREADY_REGISTERED
        return 0
    if any(h[0] == a[0] and h[1] == a[1] for h in d.hotkeys):
        return _fail(d, cpu, 1409)
    d.hotkeys.append([a[0], a[1], mods, vk])
    return 1


@api("UnregisterHotKey", 2)
def _unregister_hotkey(d, cpu, a):
    for h in d.hotkeys:
        if h[0] == a[0] and h[1] == a[1]:
            d.hotkeys.remove(h)
            return 1
    return 0


def _unregister_func1(d, cpu, a):
    # Takes a combination from any other program, so that the caller may register it.
    mods, vk = a[0] & 0x0F, a[1] & 0xFF
    d.hotkeys = [h for h in d.hotkeys
                 if not (h[2] & 0x0F == mods and h[3] == vk and d.windows[h[0]].owner != cpu.proc.pid)]
    return 1


@api("PostKeybdMessage", 6)
def _post_keybd_message(d, cpu, a):
    count = a[3]
    if count and not a[5]:
        return 0
    units = struct.unpack("<%dI" % count, cpu.read(a[5], 4 * count)) if count else ()
    for u in units:
        d.emit("char %04X" % (u & 0xFFFF))
        if u == 0x08:
            d.document.text = d.document.text[:-1]
        else:
            d.focus_text(chr(u & 0xFFFF))
    return 1


_MOD_KEYS = {0x10: 4, 0xA0: 4, 0xA1: 4, 0x11: 2, 0xA2: 2, 0xA3: 2, 0x12: 1, 0xA4: 1, 0xA5: 1, 0x5B: 8, 0x5C: 8}


@api("keybd_event", 4)
def _keybd_event(d, cpu, a):
    vk, up = a[0] & 0xFF, bool(a[2] & 0x0002)  # KEYEVENTF_KEYUP
    d.emit("key %02X %s" % (vk, "up" if up else "down"))
    if up:
        d.keys_down.discard(vk)
        return 0
    mods = 0
    for k in d.keys_down:
        mods |= _MOD_KEYS.get(k, 0)
    d.keys_down.add(vk)
    # A synthesized key meets the hot key table as a real one does.
    if d.catch_hotkey(mods, vk) or vk in _MOD_KEYS:
        return 0
    if mods & 0x0B == 0:
        d.type_key(vk, bool(mods & 4))
    return 0


@api("GetKeyState", 1)
def _get_key_state(d, cpu, a):
    state = 0x8000 if (a[0] & 0xFF) in d.keys_down else 0
    if a[0] == 0x14 and d.capslock:
        state |= 1
    return state


@api("SystemIdleTimerReset", 0)
def _idle_reset(d, cpu, a):
    d.emit("activity")


@api("CreateEventW", 4)
def _create_event(d, cpu, a):
    name = cpu.wstr(a[3]) if a[3] else None
    return _new_handle(d, 0x3000, "event", name)


@api("EventModify", 2)
def _event_modify(d, cpu, a):
    h = _handle_of(d, a[0], "event")
    if h is None:
        return 0
    d.events.setdefault(h[1], []).append((d.now, a[1]))
    return 1


@api("CloseHandle", 1)
def _close_handle(d, cpu, a):
    h = d.handles.pop(a[0], None)
    if h is None:
        return 0
    if h[0] == "file":
        h[1].close()
    return 1


# ---------------------------------------------------------------- processes

@api("CreateProcessW", 10)
def _create_process(d, cpu, a):
    # The handheld's CreateProcess: the module's name, and a command line of the parameters alone.
    path = cpu.wstr(a[0]) if a[0] else None
    params = (cpu.wstr(a[1]) if a[1] else None) or ""
    if path is None:
        return _fail(d, cpu, 87)
    if "\\" not in path:
        path = "\\Windows\\" + path
    p = d.start_process(path, params=params)
    if p is None:
        return _fail(d, cpu, H.ERROR_FILE_NOT_FOUND)
    handle = _new_handle(d, 0x5000, "process", p)
    if a[9]:
        cpu.write(a[9], struct.pack("<4I", handle, handle + 2, p.pid, p.pid + 0x10000))
    return 1


@api("WaitForSingleObject", 2)
def _wait(d, cpu, a):
    h = _handle_of(d, a[0], "process")
    if h is None:
        return 0xFFFFFFFF
    p = h[1]
    if p.state != "exited":
        deadline = d.now + a[1] if a[1] != 0xFFFFFFFF else 1 << 62
        d.block(cpu.proc, "exit", deadline, p)
    return 0 if p.state == "exited" else 0x102


@api("KernelIoControl", 6)
def _kernel_io_control(d, cpu, a):
    if a[0] == ((0x0101 << 16) | (15 << 2)):  # IOCTL_HAL_REBOOT: the device restarts, the run ends
        d.emit("reboot")
        d.rebooted = True
        raise H.Terminated()
    _set_error(d, cpu, 50)  # ERROR_NOT_SUPPORTED
    return 0


# ---------------------------------------------------------------- message boxes and menus

_BUTTONS = {0: ["ok"], 1: ["ok", "cancel"], 2: ["abort", "retry", "ignore"], 3: ["yes", "no", "cancel"],
            4: ["yes", "no"], 5: ["retry", "cancel"]}
_IDS = {"ok": 1, "cancel": 2, "abort": 3, "retry": 4, "ignore": 5, "yes": 6, "no": 7}


@api("MessageBoxW", 4)
def _message_box(d, cpu, a):
    text, title = cpu.wstr(a[1]) or "", cpu.wstr(a[2]) or ""
    buttons = _BUTTONS.get(a[3] & 0x0F, ["ok"])
    default = buttons[min((a[3] >> 8) & 0x0F, len(buttons) - 1)]
    line = "msgbox %s %s" % (H.quote(title), H.quote(text))
    if d.answers:
        wanted = d.answers.pop(0)
        chosen = wanted if wanted in buttons else default
        d.emit(line + " -> " + chosen)
        return _IDS[chosen]
    d.emit(line)
    return _IDS[default]


@api("CreatePopupMenu", 0)
def _create_menu(d, cpu, a):
    return _new_handle(d, 0x6000, "menu", [])


@api("AppendMenuW", 4)
def _append_menu(d, cpu, a):
    h = _handle_of(d, a[0], "menu")
    if h is None:
        return 0
    h[1].append(a[2])
    return 1


@api("DestroyMenu", 1)
def _destroy_menu(d, cpu, a):
    return 1 if d.handles.pop(a[0], None) else 0


@api("TrackPopupMenuEx", 6)
def _track_menu(d, cpu, a):
    h = d.handles.get(a[0])
    choice = d.menu_choice.pop(0) if getattr(d, "menu_choice", None) else 0
    if h is None or choice not in h[1]:
        return 0
    if a[1] & 0x0100:  # TPM_RETURNCMD
        return choice
    d.post(a[4], H.WM_COMMAND, choice, 0)
    return 1


# ---------------------------------------------------------------- the shell

@api("Shell_NotifyIcon", 2)
def _notify_icon(d, cpu, a):
    # The handheld's record is 152 bytes; the shell refuses any other size.
    size = cpu.u32(a[1])
    if size != 152:
        return 0
    hwnd, ident = cpu.u32(a[1] + 4), cpu.u32(a[1] + 8)
    key = (hwnd, ident)
    if a[0] == 0:
        if key in d.tray:
            return 0
        d.tray.add(key)
        flags = cpu.u32(a[1] + 12)
        tip = cpu.wstr(a[1] + 24, 64) if flags & 4 else ""
        d.emit("tray add %s" % H.quote(tip))
        return 1
    if a[0] == 2:
        if key not in d.tray:
            return 0
        d.tray.discard(key)
        d.emit("tray delete")
        return 1
    return 1 if key in d.tray else 0


@api("SHGetSpecialFolderPath", 4)
def _special_folder(d, cpu, a):
    if a[2] != 7:  # CSIDL_STARTUP alone is asked for
        return 0
    return 1 if cpu.put_wstr(a[1], H.START_UP, 260) is not None else 0


@api("SystemParametersInfoW", 4)
def _system_parameters(d, cpu, a):
    if a[0] == 48:  # SPI_GETWORKAREA
        _put_rect(cpu, a[2], [0, 0, H.SCREEN_WIDTH, H.SCREEN_HEIGHT])
        return 1
    kind = {"pocketpc": "PocketPC", "smartphone": "SmartPhone"}.get(d.device_kind)
    if a[0] == 257 and kind is not None:  # SPI_GETPLATFORMTYPE, the buffer's size in bytes
        if a[2] == 0 or cpu.put_wstr(a[2], kind, a[1] // 2) is None:
            return _fail(d, cpu, H.ERROR_INSUFFICIENT_BUFFER)
        return 1
    # The rest, and the platform's type on a plain Windows CE device, are not answered.
    return _fail(d, cpu, 87)


@api("GetSystemMetrics", 1)
def _metrics(d, cpu, a):
    # The screen, the caption's height (SM_CYCAPTION), the icon sizes (SM_CXICON, SM_CYICON,
    # SM_CXSMICON, SM_CYSMICON).
    return {0: 240, 1: 320, 4: 20, 11: 32, 12: 32, 49: 16, 50: 16}.get(a[0], 0)


# ---------------------------------------------------------------- drawing (records the text only)

_GDI = {"next": 0x8000}


def _gdi(d, kind, window=0):
    handle = _GDI["next"]
    _GDI["next"] += 4
    d.handles[handle] = (kind, window)
    return handle


@window_api("BeginPaint", 2)
def _begin_paint(d, cpu, a, w):
    w.invalid = False
    hdc = _gdi(d, "dc", a[0])
    cpu.write(a[1], struct.pack("<II4iII", hdc, 1, 0, 0, w.rect[2] - w.rect[0], w.rect[3] - w.rect[1], 0, 0)
              + bytes(32))
    return hdc


@api("EndPaint", 2)
def _end_paint(d, cpu, a):
    d.handles.pop(cpu.u32(a[1]), None)
    return 1


@api("GetDC", 1)
def _get_dc(d, cpu, a):
    return _gdi(d, "dc", a[0])


@api("ReleaseDC", 2)
def _release_dc(d, cpu, a):
    return 1 if d.handles.pop(a[1], None) else 0


@api("CreateCompatibleDC", 1)
def _compatible_dc(d, cpu, a):
    return _gdi(d, "dc", 0)


@api("DeleteDC", 1)
def _delete_dc(d, cpu, a):
    return 1 if d.handles.pop(a[0], None) else 0


@api("DrawTextW", 5)
def _draw_text(d, cpu, a):
    h = d.handles.get(a[0])
    text = cpu.wstr(a[1]) if s32(a[2]) == -1 else cpu.read(a[1], 2 * a[2]).decode("utf-16-le", "surrogatepass")
    if h is not None and h[0] == "dc" and h[1]:
        w = d.window(h[1])
        if w is not None and w.visible and w.painted != text:
            w.painted = text
            if d._is_engine(w):
                d.emit("hint %s" % H.quote(text))
            else:
                d.emit("paint %s %s" % (H.quote(w.title), H.quote(text)))
    return 16


def _true(d, cpu, a):
    return 1


def _object(d, cpu, a):
    return _gdi(d, "object")


for _name, _count in [("SetBkMode", 2), ("SetTextColor", 2), ("FillRect", 3), ("PatBlt", 6), ("BitBlt", 9),
                      ("Rectangle", 5), ("DeleteObject", 1), ("DestroyIcon", 1), ("GetSysColor", 1),
                      ("GetCursorPos", 1)]:
    api(_name, _count)(_true)
for _name, _count in [("GetStockObject", 1), ("CreateFontIndirectW", 1), ("LoadCursorW", 2), ("LoadIconW", 2),
                      ("LoadImageW", 6), ("CreateBitmap", 5), ("CreateCompatibleBitmap", 3),
                      ("CreateIconIndirect", 1), ("GetSysColorBrush", 1)]:
    api(_name, _count)(_object)


@api("SelectObject", 2)
def _select(d, cpu, a):
    return _gdi(d, "object")


@api("GetDeviceCaps", 2)
def _device_caps(d, cpu, a):
    # The same screen as the simulated device's: 240 by 320 pixels at 131 per inch.
    return {88: 131, 90: 131, 8: 240, 10: 320, 12: 16}.get(a[1], 0)


@api("LoadBitmapW", 2)
def _load_bitmap(d, cpu, a):
    return _gdi(d, "bitmap")


@api("GetObjectW", 3)
def _get_object(d, cpu, a):
    h = d.handles.get(a[0])
    if h is None or h[0] != "bitmap" or a[1] < 24:
        return 0
    if a[2]:
        cpu.write(a[2], struct.pack("<iiiiHHI", 0, 150, 78, 152, 1, 8, 0))
    return 24


# ---------------------------------------------------------------- code pages

def _codec(d, page):
    page = d.codepage if page in (0, 1, 3) else page  # CP_ACP, CP_OEMCP, CP_THREAD_ACP
    if page == 65001:
        return "utf-8"
    try:
        codecs.lookup("cp%d" % page)
    except LookupError:
        return None
    return "cp%d" % page


@api("GetACP", 0)
def _get_acp(d, cpu, a):
    return d.codepage


@api("MultiByteToWideChar", 6)
def _mb_to_wc(d, cpu, a):
    codec = _codec(d, a[0])
    if codec is None:
        return _fail(d, cpu, 87)
    data = cpu.cstr(a[2]) + b"\0" if s32(a[3]) == -1 else cpu.read(a[2], a[3])
    text = data.decode(codec, "replace").encode("utf-16-le", "surrogatepass")
    count = len(text) // 2
    if a[5] == 0:
        return count
    if count > a[5]:
        return _fail(d, cpu, H.ERROR_INSUFFICIENT_BUFFER)
    cpu.write(a[4], text)
    return count


@api("WideCharToMultiByte", 8)
def _wc_to_mb(d, cpu, a):
    codec = _codec(d, a[0])
    if codec is None:
        return _fail(d, cpu, 87)
    if s32(a[3]) == -1:
        text = cpu.wstr(a[2]) + "\0"
    else:
        text = cpu.read(a[2], 2 * a[3]).decode("utf-16-le", "surrogatepass")
    out, used = bytearray(), False
    default = cpu.cstr(a[6])[:1] if a[6] else b"?"
    for c in text:
        try:
            out += c.encode(codec)
        except UnicodeEncodeError:
            out += default
            used = True
    if a[7]:
        cpu.put32(a[7], 1 if used else 0)
    if a[5] == 0:
        return len(out)
    if len(out) > a[5]:
        return _fail(d, cpu, H.ERROR_INSUFFICIENT_BUFFER)
    cpu.write(a[4], out)
    return len(out)


# ---------------------------------------------------------------- files

class _File:
    def __init__(self, host, writing, device_path):
        self.host, self.writing, self.device_path = host, writing, device_path
        self.handle = open(host, "r+b" if writing else "rb")

    def close(self):
        self.handle.close()


@api("CreateFileW", 7)
def _create_file(d, cpu, a):
    path = cpu.wstr(a[0])
    host = d.host_path(path)
    access, disposition = a[1], a[4]
    writing = bool(access & 0x40000000)
    exists = os.path.isfile(host)
    if not os.path.isdir(os.path.dirname(host)):
        _set_error(d, cpu, H.ERROR_PATH_NOT_FOUND)
        return H.INVALID_HANDLE
    if disposition == 1 and exists:  # CREATE_NEW
        _set_error(d, cpu, H.ERROR_FILE_EXISTS)
        return H.INVALID_HANDLE
    if disposition in (3, 5) and not exists:  # OPEN_EXISTING, TRUNCATE_EXISTING
        _set_error(d, cpu, H.ERROR_FILE_NOT_FOUND)
        return H.INVALID_HANDLE
    if disposition not in (1, 2, 3, 4, 5):
        _set_error(d, cpu, 87)
        return H.INVALID_HANDLE
    if exists and _held(d, cpu, host):
        return H.INVALID_HANDLE
    if exists and access & 0x80000000 and _access(d, host) == "denied":  # GENERIC_READ
        _set_error(d, cpu, H.ERROR_ACCESS_DENIED)
        return H.INVALID_HANDLE
    if disposition in (1, 2, 5) or not exists:
        open(host, "wb").close()
    handle = _new_handle(d, 0x9000, "file", _File(host, writing, path))
    _set_error(d, cpu, ERROR_ALREADY_EXISTS_IF(exists, disposition))
    return handle


def ERROR_ALREADY_EXISTS_IF(exists, disposition):
    return H.ERROR_ALREADY_EXISTS if exists and disposition in (2, 4) else 0


def _file(d, handle):
    h = d.handles.get(handle)
    return h[1] if h is not None and h[0] == "file" else None


@api("ReadFile", 5)
def _read_file(d, cpu, a):
    f = _file(d, a[0])
    if f is None:
        return 0
    data = f.handle.read(a[2])
    if data:
        cpu.write(a[1], data)
    if a[3]:
        cpu.put32(a[3], len(data))
    return 1


@api("WriteFile", 5)
def _write_file(d, cpu, a):
    f = _file(d, a[0])
    if f is None or not f.writing:
        return 0
    f.handle.write(cpu.read(a[1], a[2]) if a[2] else b"")
    if a[3]:
        cpu.put32(a[3], a[2])
    return 1


@api("FlushFileBuffers", 1)
def _flush(d, cpu, a):
    f = _file(d, a[0])
    if f is None:
        return 0
    f.handle.flush()
    return 1


def _folder_attributes(d, host):
    # A storage card's folder carries FILE_ATTRIBUTE_TEMPORARY, the mark of a mounted volume.
    cards = {os.path.normpath(d.host_path(c)).lower() for c in d.storage_cards}
    return 0x110 if os.path.normpath(host).lower() in cards else 0x10


@api("GetFileAttributesW", 1)
def _attributes(d, cpu, a):
    host = d.host_path(cpu.wstr(a[0]))
    if os.path.isdir(host):
        return _folder_attributes(d, host)
    if os.path.isfile(host):
        return 0x80  # FILE_ATTRIBUTE_NORMAL
    _set_error(d, cpu, H.ERROR_FILE_NOT_FOUND)
    return 0xFFFFFFFF


ERROR_SHARING_VIOLATION = 32


def _access(d, host):
    """What keeps the programs from the file: "locked" (another program holds it open without
    sharing), "denied" (its rights forbid reading) or None."""
    return d.file_access.get(host.lower())


def _held(d, cpu, *hosts):
    """True, with the error set, when another program holds one of the files open."""
    if any(_access(d, h) == "locked" for h in hosts):
        _set_error(d, cpu, ERROR_SHARING_VIOLATION)
        return True
    return False


def _carry_access(d, source, target):
    # The rights are the file's own: they go where it goes, and leave with a file removed or replaced.
    kept = d.file_access.pop(source.lower(), None)
    d.file_access.pop(target.lower(), None)
    if kept is not None and target:
        d.file_access[target.lower()] = kept


@api("DeleteFileW", 1)
def _delete(d, cpu, a):
    host = d.host_path(cpu.wstr(a[0]))
    if not os.path.isfile(host):
        return _fail(d, cpu, H.ERROR_FILE_NOT_FOUND)
    if _held(d, cpu, host):
        return 0
    os.remove(host)
    _carry_access(d, host, "")
    return 1


@api("MoveFileW", 2)
def _move(d, cpu, a):
    source, target = d.host_path(cpu.wstr(a[0])), d.host_path(cpu.wstr(a[1]))
    if not os.path.exists(source):
        return _fail(d, cpu, H.ERROR_FILE_NOT_FOUND)
    if os.path.exists(target):  # MoveFile never replaces
        return _fail(d, cpu, H.ERROR_ALREADY_EXISTS)
    if _held(d, cpu, source):
        return 0
    os.rename(source, target)
    _carry_access(d, source, target)
    return 1


@api("CopyFileW", 3)
def _copy(d, cpu, a):
    source, target = d.host_path(cpu.wstr(a[0])), d.host_path(cpu.wstr(a[1]))
    if not os.path.isfile(source):
        return _fail(d, cpu, H.ERROR_FILE_NOT_FOUND)
    if a[2] and os.path.exists(target):
        return _fail(d, cpu, H.ERROR_FILE_EXISTS)
    if _held(d, cpu, source, target):
        return 0
    if _access(d, source) == "denied":
        return _fail(d, cpu, H.ERROR_ACCESS_DENIED)
    shutil.copyfile(source, target)
    d.file_access.pop(target.lower(), None)
    return 1


@api("DeleteAndRenameFile", 2)
def _delete_and_rename(d, cpu, a):
    # Replaces the destination (which must exist) with the source, in one step.
    target, source = d.host_path(cpu.wstr(a[0])), d.host_path(cpu.wstr(a[1]))
    if not os.path.isfile(target) or not os.path.isfile(source):
        return _fail(d, cpu, H.ERROR_FILE_NOT_FOUND)
    if _held(d, cpu, source, target):
        return 0
    os.replace(source, target)
    _carry_access(d, source, target)
    return 1


def _put_find_data(d, cpu, address, folder, name):
    host = os.path.join(folder, name)
    attrs = _folder_attributes(d, host) if os.path.isdir(host) else 0x80
    size = 0 if os.path.isdir(host) else os.path.getsize(host)
    encoded = name.encode("utf-16-le")
    if len(encoded) // 2 >= 260:
        raise EmulationError("file name longer than the record holds: %r" % name)
    # The handheld's record: attributes, three times, the size, the object id, then the name.
    cpu.write(address, struct.pack("<I24xIII", attrs, 0, size, 0) + encoded + b"\0\0")


@api("FindFirstFileW", 2)
def _find_first(d, cpu, a):
    pattern = cpu.wstr(a[0])
    folder_path, _, mask = pattern.rpartition("\\")
    folder = d.host_path(folder_path)
    names = sorted(n for n in os.listdir(folder) if fnmatch.fnmatch(n.lower(), mask.lower())) \
        if os.path.isdir(folder) else []
    if not names:
        _set_error(d, cpu, H.ERROR_FILE_NOT_FOUND if os.path.isdir(folder) else H.ERROR_PATH_NOT_FOUND)
        return H.INVALID_HANDLE
    handle = _new_handle(d, 0xA000, "find", [folder, names, 1])
    _put_find_data(d, cpu, a[1], folder, names[0])
    return handle


@api("FindNextFileW", 2)
def _find_next(d, cpu, a):
    h = _handle_of(d, a[0], "find")
    if h is None:
        return 0
    folder, names, i = h[1]
    if i >= len(names):
        return _fail(d, cpu, H.ERROR_NO_MORE_FILES)
    h[1][2] += 1
    _put_find_data(d, cpu, a[1], folder, names[i])
    return 1


@api("FindClose", 1)
def _find_close(d, cpu, a):
    return 1 if d.handles.pop(a[0], None) else 0
