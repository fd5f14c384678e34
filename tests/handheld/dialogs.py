"""Dialog boxes and their controls on the emulated handheld, as the Windows CE documentation gives
them: resources found and locked, a modal dialog built from a standard DLGTEMPLATE in memory (its
controls child windows with their ids), the dialog procedure called with WM_SETFONT, WM_INITDIALOG
and what its modal loop takes, EndDialog, and the messages of the buttons, edits, combo boxes, list
boxes and up-down controls the programs send. A message that no stand-in here knows fails the run,
so that a program never silently gets a zero the device would not give."""
import struct
import sys

from emulator import EmulationError
from unicorn import UcError
import handheld as H
from standins import api, s32, _set_error

WM_SETFONT, WM_GETFONT = 0x30, 0x31
RT_DIALOG = 5
DS_SETFONT = 0x40
WS_VISIBLE, WS_DISABLED = 0x10000000, 0x08000000
CB_ERR = 0xFFFFFFFF
MAX_CONTROLS = 255           # what one template may describe here; more is taken as a broken template
MAX_TEMPLATE_TEXT = 256      # units of one name or text in a template

# The predefined classes a template names by atom.
_ATOM_CLASSES = {0x80: "BUTTON", 0x81: "EDIT", 0x82: "STATIC", 0x83: "LISTBOX", 0x84: "SCROLLBAR",
                 0x85: "COMBOBOX"}
UPDOWN_CLASS = "msctls_updown32"


# ---------------------------------------------------------------- resources

@api("FindResourceW", 3)
def _find_resource(d, cpu, a):
    module, name, kind = a
    image = _module_image(cpu, module)
    if image is None or name >= 0x10000 or kind >= 0x10000:
        # Resources named by string: the programs name theirs by number.
        _set_error(d, cpu, 1813 if image is not None else 6)  # ERROR_RESOURCE_TYPE_NOT_FOUND, INVALID_HANDLE
        return 0
    found = image.resource(kind, name)
    if found is None:
        _set_error(d, cpu, 1814)  # ERROR_RESOURCE_NAME_NOT_FOUND
        return 0
    return _new_handle(d, 0xB000, ("resource",) + found)


@api("LoadResource", 2)
def _load_resource(d, cpu, a):
    h = d.handles.get(a[1])
    if h is None or h[0] != "resource":
        _set_error(d, cpu, 6)
        return 0
    return _new_handle(d, 0xB000, ("resource data", h[1], h[2]))


@api("LockResource", 1)
def _lock_resource(d, cpu, a):
    h = d.handles.get(a[0])
    return h[1] if h is not None and h[0] == "resource data" else 0


@api("InitCommonControlsEx", 1, dll="commctrl.dll")
def _init_common_controls(d, cpu, a):
    if a[0] == 0 or cpu.u32(a[0]) != 8:  # INITCOMMONCONTROLSEX is two DWORDs, its size first
        return 0
    cpu.common_controls = getattr(cpu, "common_controls", 0) | cpu.u32(a[0] + 4)
    return 1


def _module_image(cpu, module):
    modules = getattr(cpu, "modules", {})
    if module == 0 and modules:
        module = min(modules)
    entry = modules.get(module)
    return entry[1] if entry else None


def _new_handle(d, base, value):
    handle = base + 4 * len(d.handles)
    while handle in d.handles:
        handle += 4
    d.handles[handle] = value
    return handle


# ---------------------------------------------------------------- controls

def make_control(w):
    """Gives a child window of a predefined class the state its messages act on."""
    cls = w.cls.upper()
    style = w.style
    if cls == "BUTTON":
        w.kind = "checkbox" if style & 0x0F in (2, 3, 5, 6) else "button"  # BS_(AUTO)CHECKBOX, BS_(AUTO)3STATE
    elif cls == "EDIT":
        w.kind = "edit"
    elif cls == "STATIC":
        w.kind = "static"
    elif cls == "COMBOBOX":
        w.kind = "combo"
    elif cls == "LISTBOX":
        w.kind = "list"
    elif cls == UPDOWN_CLASS.upper():
        w.kind = "spinner"
    else:
        w.kind = None
        return
    w.enabled = not style & WS_DISABLED
    w.checked = 0
    w.entries = []       # [text, item data]
    w.selected = -1
    w.limit = 0
    w.buddy = 0
    # CBS_SORT and LBS_SORT: entries are kept in order of their text.
    w.sorted = bool(style & 0x0100) if w.kind == "combo" else bool(style & 0x0002) if w.kind == "list" else False


def _insert_at(w, text):
    if not w.sorted:
        return len(w.entries)
    key = text.casefold()
    i = 0
    while i < len(w.entries) and w.entries[i][0].casefold() <= key:
        i += 1
    return i


# Combo box and list box messages differ in number, not in meaning.
_CB = {0x143: "add", 0x144: "delete", 0x146: "count", 0x147: "getcursel", 0x148: "gettext", 0x149: "gettextlen",
       0x14A: "insert", 0x14B: "reset", 0x14C: "find", 0x158: "findexact", 0x14E: "setcursel", 0x150: "getdata",
       0x151: "setdata", 0x141: "limit", 0x15F: "getdropwidth", 0x160: "setdropwidth", 0x14F: "showdropdown"}
_LB = {0x180: "add", 0x182: "delete", 0x18B: "count", 0x188: "getcursel", 0x189: "gettext", 0x18A: "gettextlen",
       0x181: "insert", 0x184: "reset", 0x18F: "find", 0x1A2: "findexact", 0x186: "setcursel", 0x199: "getdata",
       0x19A: "setdata"}


def control_message(d, cpu, w, message, wparam, lparam):
    """A message to one of the predefined controls; None when w is not one."""
    kind = getattr(w, "kind", None)
    if kind is None:
        return None
    if message == H.WM_PAINT:
        w.invalid = False
        return 0
    if message in (H.WM_SETTEXT, H.WM_GETTEXT, H.WM_GETTEXTLENGTH):
        return d.plain_text_message(cpu, w, message, wparam, lparam)
    if message in (WM_SETFONT, WM_GETFONT, 0x0B):  # and WM_SETREDRAW: nothing to draw here
        return 0
    if kind in ("button", "checkbox"):
        if message == 0xF0:  # BM_GETCHECK
            return w.checked
        if message == 0xF1:  # BM_SETCHECK
            w.checked = wparam if kind == "checkbox" else 0
            return 0
        if message == 0xF4:  # BM_SETSTYLE
            return 0
    if kind == "edit" and message == 0xC5:  # EM_LIMITTEXT: 0 is the largest the control takes
        w.limit = wparam
        return 0
    if kind == "spinner":
        if message == 0x469:  # UDM_SETBUDDY
            old, w.buddy = w.buddy, wparam
            return old
        if message == 0x46A:  # UDM_GETBUDDY
            return w.buddy
    table = _CB if kind == "combo" else _LB if kind == "list" else {}
    if message in table:
        return _list_message(cpu, w, table[message], wparam, lparam)
    raise EmulationError("message 0x%X to a %s control (%d): no stand-in acts on it" % (message, kind, w.ident))


def _list_message(cpu, w, what, wparam, lparam):
    n = len(w.entries)
    index = s32(wparam)
    if what in ("add", "insert"):
        text = cpu.wstr(lparam) or ""
        i = _insert_at(w, text) if what == "add" else (n if index == -1 else index)
        if i > n:
            return CB_ERR
        w.entries.insert(i, [text, 0])
        if w.selected >= i:
            w.selected += 1
        return i
    if what == "count":
        return n
    if what == "reset":
        w.entries, w.selected = [], -1
        return 0
    if what == "getcursel":
        return w.selected & 0xFFFFFFFF
    if what == "setcursel":
        # -1 clears the selection; an index past the end clears it too and reports the error.
        w.selected = index if 0 <= index < n else -1
        return index if 0 <= index < n else CB_ERR
    if what in ("find", "findexact"):
        wanted = (cpu.wstr(lparam) or "").casefold()
        start = index + 1 if 0 <= index < n else 0
        for k in list(range(start, n)) + list(range(0, start)):
            text = w.entries[k][0].casefold()
            if text == wanted or (what == "find" and text.startswith(wanted)):
                return k
        return CB_ERR
    if what in ("limit", "showdropdown", "setdropwidth"):
        return 1
    if what == "getdropwidth":
        return w.rect[2] - w.rect[0]
    if not 0 <= index < n:
        return CB_ERR
    if what == "delete":
        del w.entries[index]
        if w.selected == index:
            w.selected = -1
        elif w.selected > index:
            w.selected -= 1
        return n - 1
    if what == "gettextlen":
        return len(w.entries[index][0].encode("utf-16-le")) // 2
    if what == "gettext":
        # The caller's buffer must hold the text and its terminator: the message takes no size.
        text = w.entries[index][0]
        cpu.put_wstr(lparam, text, len(text) + 1)
        return len(text.encode("utf-16-le")) // 2
    if what == "getdata":
        return w.entries[index][1]
    if what == "setdata":
        w.entries[index][1] = lparam
        return 0
    raise EmulationError("list message %s has no stand-in" % what)


def controls_of(d, dialog):
    """The dialog's controls in the order they were made."""
    return [w for w in d.windows.values() if w.parent == dialog.handle and not w.destroyed
            and getattr(w, "kind", None)]


# ---------------------------------------------------------------- dialog templates

class _Reader:
    """Reads a template from the program's memory; a template running into unmapped memory or
    without terminators is refused, never read past."""

    def __init__(self, cpu, address):
        self.cpu, self.start, self.at = cpu, address, address

    def take(self, fmt):
        size = struct.calcsize(fmt)
        try:
            values = struct.unpack(fmt, self.cpu.read(self.at, size))
        except UcError:
            raise EmulationError("the dialog template at 0x%X runs into unmapped memory" % self.start)
        self.at += size
        return values

    def align(self, n):
        self.at += (-(self.at - self.start)) % n

    def text(self):
        units = []
        while True:
            (u,) = self.take("<H")
            if u == 0:
                return "".join(map(chr, units))
            units.append(u)
            if len(units) > MAX_TEMPLATE_TEXT:
                raise EmulationError("a text of the dialog template at 0x%X has no terminator" % self.start)

    def name_or_ordinal(self):
        """An array that is empty (0), an ordinal (0xFFFF then the number) or a string."""
        (first,) = self.take("<H")
        if first == 0:
            return ""
        if first == 0xFFFF:
            return self.take("<H")[0]
        self.at -= 2
        return self.text()


def parse_template(cpu, address):
    r = _Reader(cpu, address)
    version, signature = r.take("<HH")
    if version == 1 and signature == 0xFFFF:
        raise EmulationError("an extended dialog template (DLGTEMPLATEEX): only the standard one is read here")
    r.at = address
    style, exstyle, count, x, y, cx, cy = r.take("<IIHhhhh")
    if count > MAX_CONTROLS:
        raise EmulationError("the dialog template at 0x%X claims %d controls" % (address, count))
    dialog = {"style": style, "exstyle": exstyle, "rect": (x, y, cx, cy)}
    dialog["menu"] = r.name_or_ordinal()
    dialog["class"] = r.name_or_ordinal()
    dialog["title"] = r.text()
    if style & DS_SETFONT:
        dialog["font"] = (r.take("<H")[0], r.text())
    items = []
    for _ in range(count):
        r.align(4)  # every DLGITEMTEMPLATE starts on a DWORD boundary
        istyle, iex, ix, iy, icx, icy, ident = r.take("<IIhhhhH")
        cls = r.name_or_ordinal()
        if isinstance(cls, int):
            if cls not in _ATOM_CLASSES:
                raise EmulationError("a control of class atom 0x%X in the dialog template" % cls)
            cls = _ATOM_CLASSES[cls]
        title = r.name_or_ordinal()
        if isinstance(title, int):
            raise EmulationError("control %d's text is a resource ordinal: no stand-in loads one" % ident)
        # Creation data: a first word of 0, or its size in bytes, that word included.
        (extra,) = r.take("<H")
        if extra == 1:
            raise EmulationError("control %d's creation data is one byte long, less than its own size word" % ident)
        r.at += max(0, extra - 2)
        items.append({"style": istyle, "exstyle": iex, "rect": (ix, iy, icx, icy), "id": ident, "class": cls,
                      "title": title})
    dialog["items"] = items
    return dialog


# The handheld's system font makes a dialog unit 1.5 pixels across and down, as on the simulated
# device; a caption adds its 20 pixels above the client area.
CAPTION_HEIGHT = 20


def _px(units):
    return (3 * units + (1 if units >= 0 else -1)) // 2


def _pixels(rect, caption=0):
    x, y, cx, cy = rect
    return [_px(x), _px(y), _px(x) + _px(cx), _px(y) + _px(cy) + caption]


# ---------------------------------------------------------------- modal dialogs

@api("DialogBoxIndirectParamW", 5)
def _dialog_box_indirect_param(d, cpu, a):
    _, template, owner, dialog_proc, init_param = a
    if template == 0 or dialog_proc == 0:
        _set_error(d, cpu, 87)
        return 0xFFFFFFFF
    t = parse_template(cpu, template)
    if t["class"] != "" or t["menu"] != "":
        raise EmulationError("a dialog template with its own class or menu: not played here")
    p = cpu.proc
    dialog = d._new_window(p.pid, "Dialog", t["title"], 0, 0, t["style"] & ~WS_VISIBLE, t["exstyle"])
    dialog.owner_window = owner
    dialog.dialog = True
    dialog.dialog_proc = dialog_proc
    dialog.ended = None
    dialog.caption = CAPTION_HEIGHT if t["style"] & 0x00C00000 == 0x00C00000 else 0  # WS_CAPTION
    dialog.rect = _pixels(t["rect"], dialog.caption)
    focus = 0
    for item in t["items"]:
        c = d._new_window(p.pid, item["class"], item["title"], 0, dialog.handle, item["style"] & ~WS_VISIBLE,
                          item["exstyle"], item["id"])
        c.rect = _pixels(item["rect"])
        make_control(c)
        if c.kind is None:
            raise EmulationError("control %d of the dialog template is of class %s, which no stand-in makes"
                                 % (item["id"], item["class"]))
        if item["style"] & WS_VISIBLE:
            d.set_visible(c, True)
        if not focus and item["style"] & 0x00010000 and c.enabled:  # the first WS_TABSTOP control
            focus = c.handle
    # The font of the template is given first, then the dialog is told to set itself up.
    if "font" in t:
        cpu.call(dialog_proc, dialog.handle, WM_SETFONT, 0x8000, 0)
    cpu.call(dialog_proc, dialog.handle, H.WM_INITDIALOG, focus, init_param)
    # Shown whatever the template's style says, unless it ended while it set itself up.
    if dialog.ended is None and d.window(dialog.handle) is not None:
        d.set_visible(dialog, True)
        d.foreground = dialog.handle  # a dialog shown is the active window
        # The owner takes no input while its modal dialog is up.
        parent = d.window(owner)
        was_disabled = parent.longs.get("disabled", False) if parent is not None else False
        if parent is not None:
            parent.longs["disabled"] = True
        try:
            _modal_loop(d, cpu, dialog)
        finally:
            if parent is not None and d.window(owner) is not None:
                parent.longs["disabled"] = was_disabled
    result = dialog.ended if dialog.ended is not None else 0
    if d.window(dialog.handle) is not None:
        from standins import _destroy_window
        _destroy_window(d, cpu, [dialog.handle])
    return result


def _modal_loop(d, cpu, dialog):
    from standins import _dispatch_message
    p = cpu.proc
    while dialog.ended is None and d.window(dialog.handle) is not None:
        m = d.take_message(p, 0, True)
        if m is None:
            d.block(p, "message")
            continue
        if m[1] == H.WM_QUIT:
            raise EmulationError("a quit reached the modal loop of dialog %s: not played here" % H.quote(dialog.title))
        _dispatch_message(d, cpu, m)


@api("EndDialog", 2)
def _end_dialog(d, cpu, a):
    w = d.window(a[0])
    if w is None or not w.dialog or w.owner != cpu.proc.pid or w.ended is not None:
        _set_error(d, cpu, 1400)  # ERROR_INVALID_WINDOW_HANDLE
        return 0
    w.ended = a[1]
    return 1


def dialog_message(d, cpu, w, message, wparam, lparam):
    """A message to a dialog: its procedure first, then what the system does when it declines."""
    handled = cpu.call(w.dialog_proc, w.handle, message, wparam, lparam)
    if handled:
        return handled
    if message == H.WM_PAINT:
        w.invalid = False
    elif message == H.WM_CLOSE:
        d.post(w.handle, H.WM_COMMAND, 2, 0)  # closing a dialog is its Cancel
    elif message in (H.WM_SETTEXT, H.WM_GETTEXT, H.WM_GETTEXTLENGTH):
        return d.plain_text_message(cpu, w, message, wparam, lparam)
    return 0


# ---------------------------------------------------------------- the user at a dialog

def user_command(d, title, ident, notify, act):
    """The user works control ident of the window titled title: act(control) changes it and says
    whether it may; the dialog is then told with WM_COMMAND as the control would tell it."""
    w = d.find_window(title=title)
    if w is None:
        raise ValueError("no window titled %s" % H.quote(title))
    if w.longs.get("disabled"):
        sys.stderr.write("note: %s is disabled\n" % H.quote(title))
        return
    control = next((c for c in controls_of(d, w) if c.ident == ident), None)
    if control is None:
        # The dialog's frame: its close button, which is Cancel, and the shell's Done button, OK.
        if w.dialog and (ident == 2 or (ident == 1 and getattr(w, "done_button", False))):
            d.post(w.handle, H.WM_COMMAND, ident, 0)
            return
        raise ValueError("the window has no control %d" % ident)
    if w.longs.get("disabled") or not control.enabled:
        # As on the simulated device: the user's click on a disabled control comes to nothing.
        sys.stderr.write("note: control %d of %s is disabled\n" % (ident, H.quote(title)))
        return
    act(control)
    d.post(w.handle, H.WM_COMMAND, ident | (notify << 16), control.handle)


def show_line(c):
    line = "control %d %s %s" % (c.ident, c.kind, H.quote(c.title))
    if not c.enabled:
        line += " disabled"
    if c.checked:
        line += " checked"
    if 0 <= c.selected < len(c.entries):
        line += " selected %d" % s32(c.entries[c.selected][1])
    if c.entries:
        line += " entries" + "".join(" %d %s" % (s32(data), H.quote(text)) for text, data in c.entries)
    return line
