#!/usr/bin/env python3
"""Draws the program's pictures into src/resources/images/ (and the desktop icon SVG).

Run from anywhere:  python3 src/resources/tools/make_images.py [margin|cursor|toolbar|art ...]
Only the standard library is needed, except for the splash text, which is rendered with
ImageMagick's `convert` and the DejaVu fonts when they are present (the pixel font otherwise).

Margin cursor (cursor_22900.png): hot spot at (11, 0), the arrow's tip. Keep it equal to
kMarginCursorHotSpotX/Y in src/resources/Images.h.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pngcanvas import (  # noqa: E402
    Canvas,
    hexcolor,
    circle,
    rect,
    rounded_rect,
    polygon,
    segment,
    polyline,
    arc,
    union,
    difference,
    intersect,
    ring,
)
import pixelfont  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.dirname(HERE)
IMAGES = os.path.join(RES, "images")

BLACK = hexcolor("000000")
WHITE = hexcolor("ffffff")


# ---------------------------------------------------------------------------------------
# Margin strip 22902: 14 images of 16 x 16; white is the mask colour.

CYAN = hexcolor("3fd4ee")
RED = hexcolor("e53935")
DARK_RED = hexcolor("8e1010")


def disc(c, ox, fill, outline):
    c.fill(circle(ox + 7.5, 7.5, 7.0), outline, (ox, 0, ox + 16, 16))
    c.fill(circle(ox + 7.5, 7.5, 6.0), fill, (ox, 0, ox + 16, 16))


def digit(c, ox, ch, color):
    # Digits are drawn pixel for pixel, with no smoothing, so that they stay crisp.
    c.fill_pixels(pixelfont.glyph_pixels(ch, ox + 5, 4), color)


def margin_strip():
    c = Canvas(14 * 16, 16)
    # 0: an arrow pointing right.
    ox = 0
    arrow = polygon([(1.5, 5.5), (7.5, 5.5), (7.5, 1.5), (14.5, 8.0), (7.5, 14.5), (7.5, 10.5), (1.5, 10.5)])
    c.fill(lambda x, y: arrow(x - ox, y), BLACK)
    inner = polygon([(2.5, 6.5), (8.5, 6.5), (8.5, 3.8), (13.1, 8.0), (8.5, 12.2), (8.5, 9.5), (2.5, 9.5)])
    c.fill(inner, hexcolor("ffd54f"), (0, 0, 16, 16))
    # 1: a red disc.
    disc(c, 16, RED, DARK_RED)
    # 2: a second disc carrying 1.
    disc(c, 32, RED, DARK_RED)
    digit(c, 32, "1", WHITE)
    # 3..11: the digits 1..9; 12: the 0.
    for n in range(10):
        ox = (3 + n) * 16
        disc(c, ox, CYAN, BLACK)
        digit(c, ox, "0123456789"[(n + 1) % 10], BLACK)
    # 13: a rounded square without a digit.
    ox = 13 * 16
    c.fill(rounded_rect(ox + 1, 1, ox + 15, 15, 3.5), BLACK, (ox, 0, ox + 16, 16))
    c.fill(rounded_rect(ox + 2, 2, ox + 14, 14, 2.5), CYAN, (ox, 0, ox + 16, 16))
    c.write_png(os.path.join(IMAGES, "bitmap_22902.png"))


# ---------------------------------------------------------------------------------------
# Margin cursor 22900: 32 x 32, an arrow pointing up and to the right, black with a white
# outline. "B" is outline, "W" the body (drawn in black), before mirroring.

CURSOR_ROWS = [
    "B",
    "BB",
    "BWB",
    "BWWB",
    "BWWWB",
    "BWWWWB",
    "BWWWWWB",
    "BWWWWWWB",
    "BWWWWWWWB",
    "BWWWWWWWWB",
    "BWWWWWWWWWB",
    "BWWWWWWBBBBB",
    "BWWWBWWB",
    "BWWB.BWWB",
    "BWB..BWWB",
    "BB....BWWB",
    "B.....BWWB",
    ".......BWWB",
    ".......BWWB",
    "........BB",
]
CURSOR_HOTSPOT = (11, 0)


def margin_cursor():
    c = Canvas(32, 32)
    for y, row in enumerate(CURSOR_ROWS):
        for i, ch in enumerate(row):
            x = 11 - i  # mirrored: the tip moves to the right
            if ch == "B":
                c.blend(x, y, WHITE)
            elif ch == "W":
                c.blend(x, y, BLACK)
    c.write_png(os.path.join(IMAGES, "cursor_22900.png"), transparent_rgb=(0, 0, 0))


def toolbar():
    import toolbar_icons

    toolbar_icons.toolbar_strip().write_png(os.path.join(IMAGES, "toolbar_111.png"))


def art():
    import app_art

    app_art.background_tile().write_png(os.path.join(IMAGES, "bitmap_131.png"))
    app_art.emblem(36).write_png(os.path.join(IMAGES, "bitmap_132.png"))
    app_art.emblem(256).write_png(os.path.join(IMAGES, "icon_111.png"))
    app_art.emblem(48).write_png(os.path.join(IMAGES, "icon_111_48.png"))
    app_art.emblem_svg(os.path.join(RES, "tarnel.svg"))
    app_art.splash(os.path.join(IMAGES, "bitmap_136.png"))


STEPS = {"margin": margin_strip, "cursor": margin_cursor, "toolbar": toolbar, "art": art}


def main():
    os.makedirs(IMAGES, exist_ok=True)
    for name in sys.argv[1:] or list(STEPS):
        STEPS[name]()


if __name__ == "__main__":
    main()
