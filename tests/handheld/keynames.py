"""Key combinations by name, as the simulated device's scripts and its --names log write them:
"Shift+A", "Ctrl+Alt+F4", "Key_E5", or a key word of four hex digits (low byte the key code, high
byte the flags 01 Shift, 02 Ctrl, 04 Alt, 08 Win)."""
import re

_NAMED = {0x08: "Backspace", 0x09: "Tab", 0x0C: "Clear", 0x0D: "Enter", 0x10: "Shift", 0x11: "Ctrl", 0x12: "Alt",
          0x13: "Pause", 0x14: "CapsLock", 0x1B: "Esc", 0x20: "Space", 0x21: "PageUp", 0x22: "PageDown",
          0x23: "End", 0x24: "Home", 0x25: "Left", 0x26: "Up", 0x27: "Right", 0x28: "Down", 0x2C: "PrintScreen",
          0x2D: "Insert", 0x2E: "Delete", 0x5B: "LWin", 0x5C: "RWin", 0x5D: "Apps", 0x6A: "NumMul",
          0x6B: "NumAdd", 0x6D: "NumSub", 0x6E: "NumDot", 0x6F: "NumDiv", 0x90: "NumLock", 0x91: "ScrollLock",
          0xA0: "LShift", 0xA1: "RShift", 0xA2: "LCtrl", 0xA3: "RCtrl", 0xA4: "LAlt", 0xA5: "RAlt", 0xBA: ";",
          0xBB: "=", 0xBC: ",", 0xBD: "-", 0xBE: ".", 0xBF: "/", 0xC0: "`", 0xDB: "[", 0xDC: "\\", 0xDD: "]",
          0xDE: "'"}
_BY_NAME = {name.lower(): code for code, name in _NAMED.items()}
# The order the flags are written in.
_FLAGS = ((0x0200, "Ctrl"), (0x0400, "Alt"), (0x0100, "Shift"), (0x0800, "Win"))


def code_name(code):
    if 0x41 <= code <= 0x5A or 0x30 <= code <= 0x39:
        return chr(code)
    if 0x70 <= code <= 0x87:
        return "F%d" % (code - 0x70 + 1)
    if 0x60 <= code <= 0x69:
        return "Num%d" % (code - 0x60)
    return _NAMED.get(code, "Key_%02X" % code)


def word_name(word):
    name = "".join(flag + "+" for bit, flag in _FLAGS if word & bit) + code_name(word & 0xFF)
    extra = (word >> 8) & 0xF0
    return name + (" (flags %02X)" % extra if extra else "")


def _code(name):
    if len(name) == 1 and (name.isascii() and name.upper() in "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"):
        return ord(name.upper())
    if name.lower() in _BY_NAME:
        return _BY_NAME[name.lower()]
    m = re.fullmatch(r"[Ff]([1-9][0-9]?)", name)
    if m and 1 <= int(m.group(1)) <= 24:
        return 0x70 + int(m.group(1)) - 1
    m = re.fullmatch(r"(?i:num)([0-9])", name)
    if m:
        return 0x60 + int(m.group(1))
    m = re.fullmatch(r"(?i:key_)([0-9A-Fa-f]{2})", name)
    if m:
        return int(m.group(1), 16)
    return None


def parse_word(text):
    """The key word text names; None when it names none (a word of key code 00 included)."""
    if re.fullmatch(r"[0-9A-Fa-f]{4}", text):
        word = int(text, 16)
        return word if word & 0xFF else None
    *modifiers, key = text.split("+")
    flags = 0
    for part in modifiers:
        bit = next((b for b, f in _FLAGS if f.lower() == part.lower()), None)
        if bit is None or flags & bit:  # unknown, or a modifier named twice
            return None
        flags |= bit
    code = _code(key) if key else None
    return flags | code if code else None


def _character(unit):
    # Half of a surrogate pair has no character of its own: its escape stands for it.
    if 0xD800 <= unit <= 0xDFFF:
        return '"\\u%04X"' % unit
    from handheld import quote
    return quote(chr(unit))


def with_names(line):
    """A log line as the --names log writes it: characters and keys named after their codes."""
    m = re.fullmatch(r"(\d+ char )([0-9A-F]{4})", line)
    if m:
        return line + " " + _character(int(m.group(2), 16))
    m = re.fullmatch(r"\d+ key ([0-9A-F]{2}) (?:down|up)", line)
    if m:
        return line + " " + code_name(int(m.group(1), 16))
    m = re.fullmatch(r"\d+ raw ([0-9A-F]{4})", line)
    if m:
        return line + " " + word_name(int(m.group(1), 16))
    return line
