"""The dialog stand-ins against templates and lists made here, where the programs' own runs would
not show a fault: a template's arrays and alignment read as the documentation lays them out, a
broken template refused rather than read past, and a list's selection following its entries."""
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dialogs  # noqa: E402
from emulator import Cpu, EmulationError, HEAP_BASE, HEAP_SIZE  # noqa: E402
from handheld import Handheld  # noqa: E402


def units(text):
    return text.encode("utf-16-le") + b"\0\0"


def item(style, ident, cls, title, rect=(1, 2, 30, 10), extra=b""):
    data = struct.pack("<IIhhhhH", style, 0, *rect, ident)
    data += struct.pack("<HH", 0xFFFF, cls) if isinstance(cls, int) else units(cls)
    data += units(title) + struct.pack("<H", len(extra) + 2 if extra else 0) + extra
    return data


def template(style, title, items, font=None):
    data = struct.pack("<IIHhhhh", style, 0, len(items), 0, 0, 137, 100) + b"\0\0" + b"\0\0" + units(title)
    if font is not None:
        data += struct.pack("<H", font[0]) + units(font[1])
    for one in items:
        data += b"\0" * (-len(data) % 4) + one
    return data


class Template(unittest.TestCase):
    def setUp(self):
        self.cpu = Cpu("armv4t", lambda dll, name: None)

    def put(self, data):
        address = self.cpu.alloc(len(data))
        self.cpu.write(address, data)
        return address

    def test_arrays_fonts_and_alignment(self):
        # A title of odd length and creation data put the next item off a DWORD boundary, unless
        # the reader aligns it.
        for font in (None, (8, "System")):
            with self.subTest(font=font):
                style = 0x80C80000 | (dialogs.DS_SETFONT if font else 0)
                data = template(style, "Odd", [item(0x50010000, 1024, 0x80, "Save", extra=b"\x07"),
                                               item(0x50000003, 1018, 0x80, "Run on startup"),
                                               item(0x50000000, 2000, "COMBOBOX", "")], font)
                t = dialogs.parse_template(self.cpu, self.put(data))
                self.assertEqual(t["title"], "Odd")
                self.assertEqual(t.get("font"), font)
                self.assertEqual([(i["id"], i["class"], i["title"]) for i in t["items"]],
                                 [(1024, "BUTTON", "Save"), (1018, "BUTTON", "Run on startup"),
                                  (2000, "COMBOBOX", "")])
                self.assertEqual(t["items"][0]["rect"], (1, 2, 30, 10))

    def test_broken_templates_are_refused(self):
        extended = struct.pack("<HHIII", 1, 0xFFFF, 0, 0, 0) + bytes(32)
        no_terminator = template(0, "x", [])[:-2] + b"A\0" * (dialogs.MAX_TEMPLATE_TEXT + 1)
        too_many = bytearray(template(0, "x", []))
        struct.pack_into("<H", too_many, 8, dialogs.MAX_CONTROLS + 1)
        cases = [("extended", extended, "extended"), ("no terminator", no_terminator, "terminator"),
                 ("too many controls", bytes(too_many), "claims")]
        for name, data, says in cases:
            with self.subTest(name):
                with self.assertRaisesRegex(EmulationError, says):
                    dialogs.parse_template(self.cpu, self.put(data))
        with self.subTest("runs off the end of memory"):
            data = template(0, "title", [item(0, 1, 0x80, "a long enough title")])
            address = HEAP_BASE + HEAP_SIZE - len(data) // 2
            self.cpu.write(address, data[:len(data) // 2])
            with self.assertRaisesRegex(EmulationError, "unmapped"):
                dialogs.parse_template(self.cpu, address)


class Lists(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.TemporaryDirectory()
        self.device = Handheld(self.root.name, self.root.name, "armv4t")
        self.cpu = Cpu("armv4t", lambda dll, name: None)

    def tearDown(self):
        self.root.cleanup()

    def control(self, cls, style):
        w = self.device._new_window(1, cls, "", 0, 0x10, style, 0, 7)
        dialogs.make_control(w)
        return w

    def send(self, w, message, wparam=0, text=None):
        lparam = 0
        if text is not None:
            lparam = self.cpu.alloc(2 * len(text) + 2)
            self.cpu.write(lparam, units(text))
        return self.device.control_message(self.cpu, w, message, wparam, lparam)

    def test_sorted_and_unsorted_adds(self):
        # CB_ADDSTRING of a sorted combo box (CBS_SORT) and of a sorted list box (LBS_SORT) places by
        # text whatever the case; without the style, at the end.
        for cls, style, add, expected in [("COMBOBOX", 0x0100, 0x143, ["<b>", "alpha", "Mike", "zulu"]),
                                          ("LISTBOX", 0x0002, 0x180, ["<b>", "alpha", "Mike", "zulu"]),
                                          ("COMBOBOX", 0, 0x143, ["zulu", "alpha", "<b>", "Mike"])]:
            with self.subTest(cls=cls, style=style):
                w = self.control(cls, style)
                for text in ("zulu", "alpha", "<b>", "Mike"):
                    self.send(w, add, text=text)
                self.assertEqual([e[0] for e in w.entries], expected)

    def test_selection_follows_its_entry(self):
        w = self.control("COMBOBOX", 0x0100)
        for text in ("b", "d"):
            self.send(w, 0x143, text=text)
        self.assertEqual(self.send(w, 0x14E, 1), 1)        # CB_SETCURSEL on "d"
        self.send(w, 0x143, text="a")                     # lands before it
        self.assertEqual(self.send(w, 0x147), 2)           # CB_GETCURSEL
        self.send(w, 0x144, 0)                             # CB_DELETESTRING before it
        self.assertEqual(self.send(w, 0x147), 1)
        self.send(w, 0x144, 1)                             # the selected entry itself
        self.assertEqual(self.send(w, 0x147), dialogs.CB_ERR)
        self.assertEqual(self.send(w, 0x14E, 0), 0)
        self.assertEqual(self.send(w, 0x14E, 1), dialogs.CB_ERR)  # past the end: the error, nothing chosen
        self.assertEqual(self.send(w, 0x147), dialogs.CB_ERR)

    def test_unknown_message_fails_the_run(self):
        w = self.control("COMBOBOX", 0)
        with self.assertRaisesRegex(EmulationError, "0x1234"):
            self.send(w, 0x1234)


if __name__ == "__main__":
    unittest.main()
