#!/usr/bin/env python3
"""Draws the desktop installer's icons: main.ico (MAINICON, the program's icon: a handheld with the
arrow of an installation into it) and setup.ico (SETUP_ICO, beside the main dialog's heading: the
product's key cap with that arrow), each at 16, 32 and 48 pixels.

Shapes, rendering and the icon file format are the device pictures' own (resources/make_pictures.py),
so the installer looks like the product it installs, and no library beyond Python's is needed.
The same script always writes the same bytes, so the committed files can be checked against a fresh
run:  python3 make_icons.py --check
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing left behind in the device pictures' folder
sys.path.insert(0, os.path.join(HERE, '..', '..', 'resources'))
import make_pictures as pic  # noqa: E402

HANDHELD_BODY = (58, 66, 80)
HANDHELD_EDGE = (34, 40, 50)
SCREEN_TOP = (214, 230, 248)
SCREEN_BOTTOM = (176, 202, 232)
BUTTON = (150, 160, 174)


def arrow_down(cx, top, bottom, width):
    """A thick downward arrow: a shaft and a head, centred on cx."""
    head = width * 0.95
    shaft_end = bottom - head * 0.9
    return pic.union(pic.stroke(cx, top, cx, shaft_end, width * 0.22),
                     pic.triangle(cx - head, shaft_end - head * 0.1, cx + head, shaft_end - head * 0.1, cx, bottom))


def arrow_width(size):
    """Wide enough that the head still reads as one at 16 pixels."""
    return max(size * 0.13, 2.8)


def arrow_layers(cx, top, bottom, width):
    """The arrow with a dark outline, so that it stands out on any picture below it."""
    outline = pic.union(pic.stroke(cx, top, cx, bottom - width * 0.9, width * 0.22 + width * 0.16),
                        pic.triangle(cx - width * 1.3, bottom - width * 1.05, cx + width * 1.3,
                                     bottom - width * 1.05, cx, bottom + width * 0.3))
    return [(outline, HANDHELD_EDGE), (arrow_down(cx, top, bottom, width), pic.ARROW)]


def handheld_layers(size):
    """A handheld seen from the front: body, screen with the Cyrillic EF on it, a row of buttons, and
    the arrow coming down into it from the top right."""
    s = size
    left, right = s * 0.12, s * 0.70
    top, bottom = s * 0.10, s * 0.97
    layers = [
        (pic.rounded_rect(left, top, right, bottom, s * 0.09), HANDHELD_EDGE),
        (pic.rounded_rect(left + s * 0.03, top + s * 0.03, right - s * 0.03, bottom - s * 0.03, s * 0.07),
         HANDHELD_BODY),
    ]
    screen = (left + s * 0.08, top + s * 0.09, right - s * 0.08, top + s * 0.55)
    band = (screen[3] - screen[1]) / 2
    layers.append((pic.rounded_rect(*screen, s * 0.02), SCREEN_BOTTOM))
    layers.append((pic.rounded_rect(screen[0], screen[1], screen[2], screen[1] + band, s * 0.02), SCREEN_TOP))
    glyph = (screen[3] - screen[1]) * 0.78
    gx = (screen[0] + screen[2] - glyph) / 2
    gy = (screen[1] + screen[3] - glyph) / 2
    layers.append((pic.letter_ef(gx, gy, glyph, max(s * 0.035, 0.8)), pic.KEY_BODY))
    # Buttons below the screen: the keyboard the product remaps.
    row_top = screen[3] + s * 0.08
    keys = 3
    gap = s * 0.035
    width = (screen[2] - screen[0] - gap * (keys - 1)) / keys
    for row in range(2):
        y = row_top + row * (s * 0.12)
        for i in range(keys):
            x = screen[0] + i * (width + gap)
            layers.append((pic.rounded_rect(x, y, x + width, y + s * 0.08, s * 0.02), BUTTON))
    layers += arrow_layers(s * 0.78, s * 0.04, s * 0.56, arrow_width(s))
    return layers


def setup_layers(size):
    """The device icon's key cap, a little smaller, with the installation arrow at its right."""
    s = size
    layers = pic.key(0.5, s * 0.22, s * 0.74, pic.KEY_BODY, pic.KEY_FACE, pic.letter_ef, pic.INK_LIGHT)
    layers += arrow_layers(s * 0.80, s * 0.04, s * 0.62, arrow_width(s))
    return layers


def icon(layers_of):
    return pic.icon_file([(size, pic.icon_image(pic.render(size, size, layers_of(size), None)))
                          for size in (16, 32, 48)])


def pictures():
    return {'main.ico': icon(handheld_layers), 'setup.ico': icon(setup_layers)}


def main():
    return pic.write_or_check(pictures, HERE, __doc__.split('\n\n')[0])


if __name__ == '__main__':
    sys.exit(main())
