"""Plays a script of the simulated device's language on the emulated handheld; returns the log.

Only the commands the emulated runs need are known here; any other line is refused, so that a
script never silently does less on the emulated handheld than on the simulated one."""
import os
import shutil

from emulator import EmulationError
from handheld import DLL_BASE, Handheld, PROGRAM_FOLDER, quote
from dialogs import controls_of, show_line, user_command
from keynames import parse_word


def tokens(line):
    out, i = [], 0
    while i < len(line):
        c = line[i]
        if c.isspace():
            i += 1
        elif c == "#":
            break
        elif c == '"':
            text, i = [], i + 1
            while i < len(line) and line[i] != '"':
                if line[i] == "\\" and i + 1 < len(line):
                    text.append({"n": "\n", "r": "\r"}.get(line[i + 1], line[i + 1]))
                    i += 2
                else:
                    text.append(line[i])
                    i += 1
            if i >= len(line):
                raise ValueError("unterminated string: %r" % line)
            out.append(("s", "".join(text)))
            i += 1
        else:
            j = i
            while j < len(line) and not line[j].isspace():
                j += 1
            out.append(("w", line[i:j]))
            i = j
    return out


def play(script, folder, bin_dir, root, model, codepage=1252, device_kind="windowsce", program_folder=PROGRAM_FOLDER,
         storage_cards=()):
    """Runs Tarvin.exe from the program folder (a copy of folder) at time 0, then the script;
    returns the log lines and the device (for its files). storage_cards are first-level folders
    that carry the mark of a mounted volume."""
    if not os.path.isdir(bin_dir):
        raise FileNotFoundError("no handheld build at %s: build it first (scripts/build.sh)" % bin_dir)
    for card in storage_cards:
        if not card.startswith("\\") or "\\" in card[1:] or len(card) < 2:
            raise ValueError("a storage card is a first-level folder such as \\Storage Card, not %r" % card)
        os.makedirs(os.path.join(root, card[1:]), exist_ok=True)
    if not program_folder.startswith("\\") or any(p in ("", ".", "..") for p in program_folder[1:].split("\\")):
        raise ValueError("the program folder is a device path such as \\Program Files\\Tarvin, not %r"
                         % program_folder)
    program = os.path.join(root, *program_folder[1:].split("\\"))
    shutil.copytree(folder, program)
    for name in ("Tarvin.exe", "TarvinSettings.exe", "TarvinScan.exe"):
        if not os.path.isfile(os.path.join(bin_dir, name)):
            raise FileNotFoundError("%s is missing from %s" % (name, bin_dir))
        if not os.path.exists(os.path.join(program, name)):
            shutil.copyfile(os.path.join(bin_dir, name), os.path.join(program, name))
    device = Handheld(bin_dir, root, model, codepage, device_kind=device_kind, program_folder=program_folder,
                      storage_cards=storage_cards)
    lines = [tokens(x) for x in script.splitlines()]
    lines = [t for t in lines if t]
    for t in lines:
        if t[0][1] not in COMMANDS:
            raise ValueError("not a command the emulated handheld plays: %r" % t[0][1])
    try:
        device.start_process(device.program_folder + "\\Tarvin.exe")
        device.settle()
        for t in lines:
            COMMANDS[t[0][1]](device, [v for _, v in t[1:]])
            device.settle()
            if device.rebooted:
                break
        if not device.rebooted:
            device.settle(1000)
    finally:
        device.shut_down()
    if not device.rebooted:
        device.log.append("%d text %s" % (device.now, quote(device.document.text)))
    return device.log, device


def _word(text):
    word = parse_word(text)
    if word is None:
        raise ValueError("press needs a key word of four hex digits or a key name such as Shift+A, not %r" % text)
    return word


def _press(d, a):
    d.press(_word(a[0]))


def _wait(d, a):
    d.settle(int(a[0]))


def _post(d, a):
    w = d.engine_window()
    if w is not None:
        d.post(w.handle, int(a[0]), int(a[1]) if len(a) > 1 else 0, 0)


def _hotkeys(d, a):
    if a:
        w = d.find_window(title=a[0])
        count = sum(1 for h in d.hotkeys if w is not None and h[0] == w.handle)
        d.emit("holds %s %d" % (quote(a[0]), count))
        return
    w = d.engine_window()
    for h in sorted((h for h in d.hotkeys if w is not None and h[0] == w.handle), key=lambda h: h[1]):
        d.emit("hotkey %04X %d %02X" % (h[1], h[2], h[3]))


def _start(d, a):
    d.start_process(d.program_folder + "\\Tarvin.exe")


def _run(d, a):
    d.start_process(d.program_folder + "\\" + a[0])


def _answer(d, a):
    if len(a) > 1 and int(a[1]) != 0:
        raise ValueError("a message box answered later than at once is not played here")
    d.answers.append(a[0])


def _menu(d, a):
    w = d.find_window(title=a[0])
    if w is not None:
        d.post(w.handle, 0x111, int(a[1]), 0)


def _ornitap(d, a):
    d.ornitap = d.ornitap if getattr(d, "ornitap", None) else d._new_window(0, "OrnitapWndClass", "Ornitap Window",
                                                                             0, 0, 0, 0)


def _installer(d, program, exports):
    """The cabinet installer's program: loads the setup hook library and calls two of its exports
    with the setup library interface's arguments, each result logged."""
    def run(p):
        cpu = d.new_cpu(p)
        path = os.path.join(d.bin_dir, "TarvinSetupDLL.dll")
        image = cpu.load(path, DLL_BASE)
        cpu.modules = {DLL_BASE: (d.program_folder + "\\TarvinSetupDLL.dll", image)}
        missing = {"Install_Init", "Install_Exit", "Uninstall_Init", "Uninstall_Exit"} - set(image.exports)
        if missing:
            raise EmulationError("the setup hook library lacks %s" % ", ".join(sorted(missing)))
        if cpu.call(image.entry, DLL_BASE, 1, 0) == 0:  # DLL_PROCESS_ATTACH
            raise EmulationError("the setup hook library refused to load")
        folder = cpu.alloc(2 * len(d.program_folder) + 2)
        cpu.put_wstr(folder, d.program_folder, len(d.program_folder) + 1)
        for name in exports:
            # Install_Init(parent, first call, installed before, folder); Install_Exit(parent, folder,
            # five counts of what failed); Uninstall_Init(parent, folder); Uninstall_Exit(parent).
            arguments = {"Install_Init": (0, 1, 0, folder), "Install_Exit": (0, folder, 0, 0, 0, 0, 0),
                         "Uninstall_Init": (0, folder), "Uninstall_Exit": (0,)}[name]
            result = cpu.call(image.exports[name], *arguments)
            d.emit("hook %s %d" % (name, result - (1 << 32) if result & 0x80000000 else result))
        cpu.call(image.entry, DLL_BASE, 0, 0)  # DLL_PROCESS_DETACH
        return 0
    d.start_process(program, run=run)


def _install(d, a):
    _installer(d, "\\Windows\\wceload.exe", ("Install_Init", "Install_Exit"))


def _uninstall(d, a):
    _installer(d, "\\Windows\\unload.exe", ("Uninstall_Init", "Uninstall_Exit"))


def _show(d, a):
    w = d.find_window(title=a[0])
    if w is None:
        raise ValueError("no window titled %s" % quote(a[0]))
    for c in controls_of(d, w):
        d.emit(show_line(c))


def _click(d, a):
    def act(c):
        if c.kind not in ("button", "checkbox"):
            raise ValueError("control %s is not of that kind" % a[1])
        if c.style & 0x0F == 3:  # BS_AUTOCHECKBOX: the button checks and clears itself
            c.checked = 0 if c.checked else 1
        elif c.style & 0x0F == 6:  # BS_AUTO3STATE: checked, indeterminate, cleared in turn
            c.checked = (c.checked + 1) % 3
    user_command(d, a[0], int(a[1]), 0, act)  # BN_CLICKED


def _choose(d, a):
    data = int(a[2])

    def act(c):
        if c.kind not in ("combo", "list"):
            raise ValueError("control %s is not of that kind" % a[1])
        found = next((i for i, e in enumerate(c.entries) if e[1] == data), None)
        if found is None:
            raise ValueError("control %s has no entry with item data %d" % (a[1], data))
        c.selected = found
    user_command(d, a[0], int(a[1]), 1, act)  # CBN_SELCHANGE, LBN_SELCHANGE


def _edit(d, a):
    def act(c):
        if c.kind != "edit":
            raise ValueError("control %s is not of that kind" % a[1])
        # What the user types stops at the control's limit.
        c.title = a[2][:c.limit] if c.limit else a[2]
    user_command(d, a[0], int(a[1]), 0x0300, act)  # EN_CHANGE


def _file_access(state):
    def command(d, a):
        # A device path, or the name of a file in the program folder.
        path = a[0] if a[0].startswith("\\") else d.program_folder + "\\" + a[0]
        host = d.host_path(path).lower()
        if state == "open":
            d.file_access.pop(host, None)
        else:
            d.file_access[host] = state
        d.emit("file %s %s" % (quote(path), state))
    return command


COMMANDS = {"lock": _file_access("locked"), "deny": _file_access("denied"), "unlock": _file_access("open"), "show": _show, "click": _click, "choose": _choose, "edit": _edit, "install": _install, "uninstall": _uninstall, "ornitap": _ornitap, "press": _press, "wait": _wait, "post": _post, "hotkeys": _hotkeys, "start": _start, "run": _run,
            "answer": _answer, "menu": _menu}
