"""A handheld for the emulated ARM programs: the system calls they import, acting as Windows CE
does by its documentation, on a virtual millisecond clock, with the user's actions of a script.

Every program is an emulated process on a thread of its own; exactly one runs at a time. A program
that waits (GetMessageW with an empty queue, Sleep, WaitForSingleObject) hands over to the next
ready one, the lowest-numbered first and the script's driver last, so that everything due at one
instant happens before the driver's next line; when nothing is ready the clock moves on to the
next due event. The effects are logged in the simulated device's form: "TIME KIND ...".
"""
import fnmatch
import os
import struct
import threading
import traceback

import emulator
from emulator import Cpu, EmulationError, ProgramExit

PROGRAM_FOLDER = "\\Program Files\\Tarvin"
START_UP = "\\Windows\\StartUp"
PRODUCT_PROGRAMS = ("Tarvin.exe", "TarvinSettings.exe", "TarvinScan.exe")
SCREEN_WIDTH, SCREEN_HEIGHT = 240, 320
EXE_BASE = 0x00400000     # not the images' own 0x10000: the relocations must move them
DLL_BASE = 0x20000000     # not the library's own 0x10000000

WM_CREATE, WM_DESTROY, WM_PAINT, WM_CLOSE, WM_QUIT = 0x01, 0x02, 0x0F, 0x10, 0x12
WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH = 0x0C, 0x0D, 0x0E
WM_TIMER, WM_HOTKEY, WM_COMMAND, WM_INITDIALOG = 0x113, 0x312, 0x111, 0x110
HWND_BROADCAST = 0xFFFF
INVALID_HANDLE = 0xFFFFFFFF
ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED = 2, 3, 5
ERROR_FILE_EXISTS, ERROR_INSUFFICIENT_BUFFER, ERROR_MOD_NOT_FOUND, ERROR_NO_MORE_FILES = 80, 122, 126, 18
ERROR_ALREADY_EXISTS = 183


class Terminated(BaseException):
    """Ends a program that still runs when the script is over."""


def quote(text):
    out = []
    for c in text:
        if c == '"':
            out.append('\\"')
        elif c == "\\":
            out.append("\\\\")
        elif c == "\r":
            out.append("\\r")
        elif c == "\n":
            out.append("\\n")
        elif ord(c) < 0x20 or 0x7F <= ord(c) <= 0x9F:
            out.append("\\u%04X" % ord(c))
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


class Window:
    def __init__(self, handle, owner, cls, title, proc, parent, style, exstyle, ident=0):
        self.handle, self.owner, self.cls, self.title = handle, owner, cls, title
        self.proc, self.parent, self.style, self.exstyle, self.ident = proc, parent, style, exstyle, ident
        self.visible = bool(style & 0x10000000)
        self.invalid = self.visible
        self.destroyed = False
        self.longs = {}
        self.rect = [0, 0, 0, 0]
        self.painted = None
        self.dialog = False


class Proc:
    def __init__(self, pid, path):
        self.pid, self.path = pid, path
        self.name = path.rsplit("\\", 1)[-1]
        self.state = "new"
        self.wait, self.deadline, self.target = None, 0, None
        self.queue, self.quit, self.timers = [], None, {}
        self.exit_code = None
        self.cpu = None
        self.thread = None
        self.run = None


class Handheld:
    def __init__(self, bin_dir, root, model, codepage=1252, log_names=None, device_kind="windowsce",
                 program_folder=PROGRAM_FOLDER, storage_cards=()):
        self.bin_dir, self.root, self.model, self.codepage = bin_dir, root, model, codepage
        self.program_folder = program_folder
        self.storage_cards = {c.lower() for c in storage_cards}
        if device_kind not in ("windowsce", "pocketpc", "smartphone"):
            raise ValueError("no device kind %r: windowsce, pocketpc or smartphone" % device_kind)
        self.device_kind = device_kind
        self.now = 0
        self.log = []
        self.cond = threading.Condition()
        self.running = None
        self.terminating = False
        self.error = None
        self.rebooted = False
        self.file_access = {}  # host path, lower case -> "locked" or "denied"
        self.procs = []
        self.ended = []
        driver = Proc(0, "driver")
        driver.state = "running"
        self.procs.append(driver)
        self.running = driver
        self.windows = {}
        self.next_handle = 0x1000
        self.classes = {}
        self.hotkeys = []  # [window, id, modifiers, key code]
        self.keys_down = set()
        self.capslock = False
        self.answers = []
        self.events = {}
        self.handles = {}
        self.tray = set()
        self.last_error = {}
        self.desktop = self._new_window(0, "DesktopExplorerWindow", "Desktop", 0, 0, 0, 0)
        self.document = self._new_window(0, "SimEdit", "Document", 0, 0, 0x10000000, 0)
        self.document.text = ""
        self.foreground = self.document.handle
        os.makedirs(self.host_path(START_UP), exist_ok=True)
        # The device's own programs that the runs may start.
        for name in ("notes.exe", "iexplore.exe", "fexplore.exe"):
            open(self.host_path("\\Windows\\" + name), "wb").close()
        self.api = build_api(self)

    # --- the log and the clock

    def emit(self, text):
        # After a soft reset nothing more happens on the device.
        if not self.rebooted:
            self.log.append("%d %s" % (self.now, text))

    # --- scheduling (called with no lock held by the running thread)

    def _ready(self, p):
        if p.state == "new":
            return True
        if p.state != "blocked":
            return False
        if p.wait == "time":
            return self.now >= p.deadline
        if p.wait == "message":
            return self.has_message(p)
        if p.wait == "exit":
            return p.target.state == "exited" or self.now >= p.deadline
        return True

    def _next_event(self, p):
        if p.state != "blocked":
            return None
        if p.wait in ("time", "exit"):
            return p.deadline
        if p.wait == "message":
            due = [t[1] for t in p.timers.values()]
            return min(due) if due else None
        return None

    def block(self, me, wait, deadline=0, target=None):
        with self.cond:
            me.state, me.wait, me.deadline, me.target = "blocked", wait, deadline, target
            self._schedule(me)
            me.state = "running"

    def _schedule(self, me):
        while True:
            nxt = next((p for p in self.procs[1:] if self._ready(p)), None)
            if nxt is None and self._ready(self.procs[0]):
                nxt = self.procs[0]
            if nxt is me:
                return
            if nxt is not None:
                self.running = nxt
                if nxt.state == "new":
                    nxt.state = "blocked"
                    nxt.wait = None
                    nxt.thread = threading.Thread(target=self._program_main, args=(nxt,), daemon=True)
                    nxt.thread.start()
                self.cond.notify_all()
                if me.state == "exited":
                    return
                self.cond.wait_for(lambda: self.running is me)
                if self.terminating and me is not self.procs[0]:
                    raise Terminated()
                continue
            times = [t for t in (self._next_event(p) for p in self.procs) if t is not None]
            if not times:
                raise EmulationError("every program waits forever")
            self.now = max(self.now, min(times))

    def _program_main(self, p):
        with self.cond:
            self.cond.wait_for(lambda: self.running is p)
        p.state = "running"
        code = None
        try:
            code = p.run(p)
        except ProgramExit as e:
            code = e.code
        except Terminated:
            pass
        except BaseException as e:  # noqa: B902 - carried to the driver, which fails the run
            if self.error is None:
                # Where in the stand-ins it broke, so that a failing run says which call to look at.
                where = traceback.extract_tb(e.__traceback__)[-1] if e.__traceback__ else None
                at = " (%s:%d in %s)" % (os.path.basename(where.filename), where.lineno, where.name) if where else ""
                self.error = EmulationError("%s: %s: %s%s" % (p.name, type(e).__name__, e, at))
        with self.cond:
            self._ended(p, code)
            p.state = "exited"
            self.procs.remove(p)
            self.ended.append(p)
            if self.terminating:
                self.running = self.procs[0]
                self.cond.notify_all()
            else:
                self._schedule(p)

    def _ended(self, p, code):
        if code is not None and not self.terminating:
            p.exit_code = code
            if p.name.lower() == "tarvin.exe":
                self.emit("exit %d" % code)
            elif p.name in PRODUCT_PROGRAMS:
                self.emit("exit %s %d" % (quote(p.name), code))
        # What a program still holds when it ends is its own fault, though the system takes it back.
        p.held_at_exit = 0 if code is None or self.terminating else \
            sum(1 for h in self.hotkeys if self.windows[h[0]].owner == p.pid)
        # The system takes back what the process held.
        for w in list(self.windows.values()):
            if w.owner == p.pid and not w.destroyed:
                self._window_gone(w)
        self.hotkeys = [h for h in self.hotkeys if self.windows[h[0]].owner != p.pid]

    def settle(self, ms=0):
        """The driver lets ms of device time pass; everything due by then happens."""
        self.block(self.procs[0], "time", self.now + ms)
        if self.error is not None:
            raise self.error

    def shut_down(self):
        self.terminating = True
        while len(self.procs) > 1:
            p = self.procs[1]
            with self.cond:
                self.running = p
                self.cond.notify_all()
                self.cond.wait_for(lambda: self.running is self.procs[0] and p not in self.procs)

    # --- processes

    def current(self):
        return self.running

    def start_process(self, device_path, run=None, params=""):
        """Starts the program at device_path; returns its Proc, or None when there is no file."""
        name = device_path.rsplit("\\", 1)[-1]
        host = self.host_path(device_path)
        p = Proc(max([q.pid for q in self.procs] + [getattr(self, "last_pid", 0)]) + 1, device_path)
        self.emit("start %s%s" % (quote(device_path), " " + quote(params) if params else ""))
        if run is None:
            if name in PRODUCT_PROGRAMS and os.path.isfile(host):
                path = os.path.join(self.bin_dir, name)
                run = lambda proc: self._run_program(proc, path)  # noqa: E731
            elif os.path.isfile(host):
                run = lambda proc: 0  # noqa: E731 - another program: ends at once
            else:
                return None
        self.last_pid = p.pid
        p.run = run
        self.procs.append(p)
        return p

    def new_cpu(self, p):
        cpu = Cpu(self.model, self.bind)
        cpu.set_process_id(p.pid)
        cpu.proc = p
        p.cpu = cpu
        return cpu

    def _run_program(self, p, path):
        cpu = self.new_cpu(p)
        image = cpu.load(path, EXE_BASE)
        cpu.image = image
        cpu.modules = {EXE_BASE: (p.path, image)}
        command_line = cpu.alloc(2)
        cpu.write(command_line, b"\0\0")
        # WinMain's four arguments: the instance, no previous instance, the command line, SW_SHOW.
        cpu.call(image.entry, EXE_BASE, 0, command_line, 5)
        raise EmulationError("the program's entry returned instead of ending its thread")

    def bind(self, dll, name):
        return self.api.get((dll, name))

    # --- files

    def host_path(self, device_path):
        parts = [x for x in device_path.replace("/", "\\").split("\\") if x]
        path = self.root
        for part in parts:
            if part in (".", ".."):
                raise EmulationError("relative part in device path %r" % device_path)
            found = None
            if os.path.isdir(path):
                for entry in os.listdir(path):
                    if entry.lower() == part.lower():
                        found = entry
                        break
            path = os.path.join(path, found or part)
        return path

    # --- windows and messages

    def _new_window(self, owner, cls, title, proc, parent, style, exstyle, ident=0):
        handle = self.next_handle
        self.next_handle += 4
        w = Window(handle, owner, cls, title, proc, parent, style, exstyle, ident)
        self.windows[handle] = w
        return w

    def window(self, handle):
        w = self.windows.get(handle)
        return w if w is not None and not w.destroyed else None

    def top_level(self):
        return [w for w in self.windows.values() if not w.destroyed and w.parent == 0 and w is not self.desktop]

    def find_window(self, cls=None, title=None):
        for w in reversed(self.top_level()):
            if (cls is None or w.cls == cls) and (title is None or w.title == title):
                return w
        return None

    def engine_window(self):
        return self.find_window("TarvinWndClass", "Tarvin Window")

    def set_visible(self, w, visible):
        if w.visible == visible:
            return
        w.visible = visible
        w.invalid = visible
        if visible and w.cls == "TarvinWndClass":
            w.painted = None
        if w.parent == 0 and w.owner != 0 and not self._is_engine(w):
            self.emit("window %s %s" % (quote(w.title), "open" if visible else "closed"))

    def _is_engine(self, w):
        return self.procs_by_pid(w.owner) is not None and self.procs_by_pid(w.owner).name.lower() == "tarvin.exe"

    def procs_by_pid(self, pid):
        return next((p for p in self.procs if p.pid == pid), None)

    def _window_gone(self, w):
        self.set_visible(w, False)
        w.destroyed = True
        self.hotkeys = [h for h in self.hotkeys if h[0] != w.handle]
        if self.foreground == w.handle:
            # A dialog's owner becomes active again when it goes; anything else gives way to the document.
            owner = self.window(getattr(w, "owner_window", 0)) if w.dialog else None
            self.foreground = owner.handle if owner is not None else self.document.handle

    def post(self, handle, message, wparam, lparam, sender=None):
        w = self.window(handle)
        if w is None:
            return False
        p = self.procs_by_pid(w.owner)
        if p is None and w.owner != 0:
            return False
        if sender is not None and sender.pid != w.owner:
            self.emit("post %s %d %d %d" % (quote(w.cls), message, wparam, lparam))
        if p is None:
            return True  # a window of the device's own, which takes the message and does nothing
        p.queue.append((handle, message, wparam & 0xFFFFFFFF, lparam & 0xFFFFFFFF))
        return True

    def has_message(self, p, filter_window=0):
        if any(filter_window in (0, m[0]) for m in p.queue):
            return True
        if p.quit is not None and filter_window == 0:
            return True
        if any(w.owner == p.pid and w.visible and w.invalid and not w.destroyed for w in self.windows.values()):
            return True
        return any(t[1] <= self.now for t in p.timers.values())

    def take_message(self, p, filter_window, remove):
        """The platform's order: posted messages, the quit request, painting, then timers."""
        for i, m in enumerate(p.queue):
            if filter_window in (0, m[0]):
                if remove:
                    del p.queue[i]
                return m
        if p.quit is not None and filter_window == 0:
            m = (0, WM_QUIT, p.quit, 0)
            if remove:
                p.quit = None
            return m
        for w in self.windows.values():
            if w.owner == p.pid and w.visible and w.invalid and not w.destroyed and filter_window in (0, w.handle):
                return (w.handle, WM_PAINT, 0, 0)
        due = [(t[1], key) for key, t in p.timers.items() if t[1] <= self.now and filter_window in (0, key[0])]
        if due:
            _, key = min(due)
            if remove:
                t = p.timers[key]
                t[1] += t[0]
                if t[1] <= self.now:
                    t[1] = self.now + t[0]
            return (key[0], WM_TIMER, key[1], p.timers[key][2])
        return None

    def send(self, cpu, handle, message, wparam, lparam):
        w = self.window(handle)
        if w is None:
            return 0
        if w.owner != cpu.proc.pid:
            raise EmulationError("a message sent to another program's window (%s): not supported here" % w.cls)
        if w.dialog:
            return self.dialog_message(cpu, w, message, wparam, lparam)
        if w.proc:
            return cpu.call(w.proc, handle, message, wparam, lparam)
        return self.control_message(cpu, w, message, wparam, lparam)

    def dialog_message(self, cpu, w, message, wparam, lparam):
        return dialogs.dialog_message(self, cpu, w, message, wparam, lparam)

    def control_message(self, cpu, w, message, wparam, lparam):
        result = dialogs.control_message(self, cpu, w, message, wparam, lparam)
        return self.plain_text_message(cpu, w, message, wparam, lparam) if result is None else result

    def plain_text_message(self, cpu, w, message, wparam, lparam):
        if message == WM_SETTEXT:
            w.title = cpu.wstr(lparam) or ""
            return 1
        if message == WM_GETTEXTLENGTH:
            return len(w.title)
        if message == WM_GETTEXT:
            text = w.title[:max(0, wparam - 1)]
            if wparam:
                cpu.put_wstr(lparam, text, wparam)
            return len(text)
        return 0

    # --- keys

    def press(self, word):
        vk = word & 0xFF
        mods = modifiers_of(word)
        if self.catch_hotkey(mods, vk):
            return
        self.emit("raw %04X" % word)
        if word & 0x0E00 == 0:
            self.type_key(vk, bool(word & 0x0100))

    def catch_hotkey(self, mods, vk):
        for h in self.hotkeys:
            if h[2] & 0x0F == mods and h[3] == vk:
                self.post(h[0], WM_HOTKEY, h[1], mods | (vk << 16))
                return True
        return False

    def type_key(self, vk, shift):
        if vk == 0x14:
            self.capslock = not self.capslock
            return
        c = None
        if 0x41 <= vk <= 0x5A:
            c = chr(vk) if shift != self.capslock else chr(vk).lower()
        elif 0x30 <= vk <= 0x39:
            c = ")!@#$%^&*("[vk - 0x30] if shift else chr(vk)
        elif vk in (0x20, 0x09, 0x0D):
            c = {0x20: " ", 0x09: "\t", 0x0D: "\r"}[vk]
        elif vk == 0x08:
            self.document.text = self.document.text[:-1]
        if c is not None:
            self.focus_text(c)

    def focus_text(self, c):
        if self.foreground == self.document.handle:
            self.document.text += c


def modifiers_of(word):
    mods = 0
    if word & 0x0100:
        mods |= 4
    if word & 0x0200:
        mods |= 2
    if word & 0x0400:
        mods |= 1
    if word & 0x0800:
        mods |= 8
    return mods


from standins import build_api  # noqa: E402  (the stand-ins need the classes above)
import dialogs  # noqa: E402  (registers the dialog stand-ins beside the others)


def make_control(w):
    dialogs.make_control(w)
