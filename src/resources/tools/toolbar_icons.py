"""The 16 x 16 button images of toolbar 111, in a flat style: a dark outline, flat fills."""

from pngcanvas import (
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
    ring,
)

OUT = hexcolor("37474f")
PAPER = hexcolor("ffffff")
SHADE = hexcolor("dfe5ea")
LINE = hexcolor("90a4ae")
BLUE = hexcolor("1e88e5")
BLUE_D = hexcolor("1565c0")
YELLOW = hexcolor("ffca28")
YELLOW_D = hexcolor("f0a30a")
GREEN = hexcolor("43a047")
RED = hexcolor("e53935")
CYAN = hexcolor("3fd4ee")
CYAN_D = hexcolor("00838f")
GREY = hexcolor("78909c")
LIGHT = hexcolor("cfd8dc")
LENS = hexcolor("bbdefb")
BROWN = hexcolor("a1887f")
BROWN_D = hexcolor("5d4037")
FAINT = hexcolor("b0bec5")


def page(c, x0, y0, x1, y1, fold=3, lines=()):
    """A sheet with a folded top-right corner and optional text lines (y, x-from, x-to)."""
    c.fill(polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]), OUT)
    c.fill(
        polygon([(x0 + 1, y0 + 1), (x1 - fold - 0.4, y0 + 1), (x1 - 1, y0 + fold + 0.4), (x1 - 1, y1 - 1), (x0 + 1, y1 - 1)]),
        PAPER,
    )
    c.fill(polygon([(x1 - fold - 1, y0), (x1, y0 + fold + 1), (x1 - fold - 1, y0 + fold + 1)]), OUT)
    c.fill(polygon([(x1 - fold, y0 + 2.4), (x1 - 2.4, y0 + fold), (x1 - fold, y0 + fold)]), SHADE)
    for y, a, b in lines:
        c.fill(rect(a, y, b, y + 1), LINE)


def icon_new():
    c = Canvas(16, 16)
    page(c, 2, 0, 14, 16, 4)
    c.fill(rect(5, 7, 11, 8), LINE)
    c.fill(rect(5, 10, 11, 11), LINE)
    c.fill(rect(5, 13, 9, 14), LINE)
    return c


def icon_open():
    c = Canvas(16, 16)
    c.fill(polygon([(1, 2), (6, 2), (8, 4), (14, 4), (14, 14), (1, 14)]), OUT)
    c.fill(polygon([(2, 3), (5.6, 3), (7.6, 5), (13, 5), (13, 13), (2, 13)]), YELLOW_D)
    c.fill(polygon([(3.5, 7), (16, 7), (13, 14), (0.5, 14)]), OUT)
    c.fill(polygon([(4.2, 8), (14.5, 8), (12.3, 13), (2, 13)]), YELLOW)
    return c


def icon_save():
    c = Canvas(16, 16)
    c.fill(rounded_rect(1, 1, 15, 15, 1.5), BLUE_D)
    c.fill(rect(2, 2, 14, 14), BLUE)
    c.fill(rect(4, 1, 12, 6), LIGHT)
    c.fill(rect(9, 2, 11, 5), BLUE_D)
    c.fill(rect(3, 8, 13, 15), PAPER)
    c.fill(rect(3, 8, 13, 9), BLUE_D)
    c.fill(rect(5, 10, 11, 11), LINE)
    c.fill(rect(5, 12, 11, 13), LINE)
    return c


def icon_placeholder():
    # No command answers this button: a faint dotted square that reads as disabled.
    c = Canvas(16, 16)
    for i in range(3, 13, 2):
        for x, y in ((i, 3), (i + 1, 12), (3, i + 1), (12, i)):
            c.blend(x, y, FAINT)
    return c


def icon_cut():
    c = Canvas(16, 16)
    c.fill(segment(4.5, 1, 10.2, 10.5, 1.8), GREY)
    c.fill(segment(11.5, 1, 5.8, 10.5, 1.8), OUT)
    c.fill(ring(4.5, 12.5, 3.4, 1.7), RED)
    c.fill(ring(11.5, 12.5, 3.4, 1.7), RED)
    c.fill(circle(8, 7.2, 0.9), LIGHT)
    return c


def icon_copy():
    c = Canvas(16, 16)
    page(c, 1, 0, 10, 12, 3, [(4, 3, 6), (6, 3, 8), (8, 3, 8)])
    page(c, 6, 4, 15, 16, 3, [(8, 8, 11), (10, 8, 13), (12, 8, 13)])
    return c


def icon_paste():
    c = Canvas(16, 16)
    c.fill(rounded_rect(1, 2, 13, 16, 1.5), BROWN_D)
    c.fill(rect(2, 3, 12, 15), BROWN)
    c.fill(rounded_rect(4, 0.5, 10, 4.5, 1), OUT)
    c.fill(rect(5, 1.5, 9, 3.5), LIGHT)
    page(c, 7, 6, 16, 16, 3, [(10, 9, 12), (12, 9, 14)])
    return c


def icon_undo():
    c = Canvas(16, 16)
    c.fill(segment(5.5, 6, 9.5, 6, 2.2), BLUE)
    c.fill(arc(9.5, 10.25, 4.25, 2.2, -75, 90), BLUE)
    c.fill(polygon([(0.5, 6), (6, 1.5), (6, 10.5)]), BLUE)
    return c


def icon_redo():
    return icon_undo().mirrored()


def icon_goto():
    c = Canvas(16, 16)
    for y in (2, 7, 12):
        c.fill(rect(8, y, 15, y + 2), LINE if y != 7 else OUT)
    c.fill(rect(0, 6.5, 3.5, 9.5), GREEN)
    c.fill(polygon([(3, 3), (8, 8), (3, 13)]), GREEN)
    return c


def magnifier(c, cx, cy, r, handle_to, width):
    c.fill(circle(cx, cy, r - 1.2), LENS)
    c.fill(ring(cx, cy, r, r - 1.5), OUT)
    k = 0.7071 * (r - 0.5)
    c.fill(segment(cx + k, cy + k, handle_to[0], handle_to[1], width), OUT)


def find_with_arrow(up):
    c = Canvas(16, 16)
    magnifier(c, 5.5, 5.5, 4.5, (9.2, 9.2), 2.4)
    if up:
        c.fill(polygon([(9.5, 9), (16, 9), (12.75, 4)]), GREEN)
        c.fill(rect(11.5, 8.5, 14, 16), GREEN)
    else:
        c.fill(polygon([(9.5, 11), (16, 11), (12.75, 16)]), GREEN)
        c.fill(rect(11.5, 4, 14, 11.5), GREEN)
    return c


def icon_find_prev():
    return find_with_arrow(True)


def icon_find_next():
    return find_with_arrow(False)


def icon_find():
    c = Canvas(16, 16)
    magnifier(c, 6.5, 6.5, 5.5, (14.3, 14.3), 3.0)
    return c


def icon_print():
    c = Canvas(16, 16)
    c.fill(rect(4, 1, 12, 7), OUT)
    c.fill(rect(5, 2, 11, 7), PAPER)
    c.fill(rounded_rect(1, 5, 15, 13, 1.5), OUT)
    c.fill(rounded_rect(2, 6, 14, 12, 0.8), GREY)
    c.fill(rect(4, 10, 12, 16), OUT)
    c.fill(rect(5, 11, 11, 15), PAPER)
    c.fill(rect(6, 12, 10, 13), LINE)
    c.fill(rect(11, 7, 13, 8), hexcolor("76ff03"))
    return c


def icon_print_preview():
    c = Canvas(16, 16)
    page(c, 1, 0, 12, 15, 3, [(4, 3, 7), (6, 3, 9), (8, 3, 6)])
    c.fill(circle(10, 10, 3.6), PAPER)
    magnifier(c, 10, 10, 3.6, (15, 15), 2.2)
    return c


def ribbon(c, x0, x1, fill=CYAN, edge=CYAN_D):
    mid = (x0 + x1) / 2.0
    c.fill(polygon([(x0, 0), (x1, 0), (x1, 16), (mid, 11.2), (x0, 16)]), edge)
    c.fill(polygon([(x0 + 1, 1), (x1 - 1, 1), (x1 - 1, 13.6), (mid, 9.6), (x0 + 1, 13.6)]), fill)


def icon_bookmark_toggle():
    c = Canvas(16, 16)
    ribbon(c, 3, 13)
    return c


def badge_background(c, shape):
    c.fill(shape, PAPER)


def icon_bookmark_clear():
    c = Canvas(16, 16)
    ribbon(c, 1, 10)
    halo = union(segment(9.5, 9.5, 14.5, 14.5, 3.6), segment(14.5, 9.5, 9.5, 14.5, 3.6))
    c.fill(halo, PAPER)
    c.fill(union(segment(9.5, 9.5, 14.5, 14.5, 1.9), segment(14.5, 9.5, 9.5, 14.5, 1.9)), RED)
    return c


def arrow_badge(c, down):
    # A green arrow in the lower right corner, on a white halo.
    if down:
        tri = [(8.5, 11), (15.5, 11), (12, 15.5)]
        stem = (10.75, 7, 13.25, 11.5)
    else:
        tri = [(8.5, 12), (15.5, 12), (12, 7.5)]
        stem = (10.75, 11.5, 13.25, 16)
    c.fill(rounded_rect(7.5, 6.5, 16, 16, 2), PAPER)
    c.fill(polygon(tri), GREEN)
    c.fill(rect(*stem), GREEN)


def icon_bookmark_next():
    c = Canvas(16, 16)
    ribbon(c, 1, 10)
    arrow_badge(c, True)
    return c


def icon_bookmark_prev():
    c = Canvas(16, 16)
    ribbon(c, 1, 10)
    arrow_badge(c, False)
    return c


QUESTION = [
    ".####.",
    "##..##",
    "....##",
    "...##.",
    "..##..",
    "..##..",
    "......",
    "..##..",
    "..##..",
]


def icon_about():
    c = Canvas(16, 16)
    c.fill(circle(8, 8, 7.5), BLUE_D)
    c.fill(circle(8, 8, 6.5), BLUE)
    for j, row in enumerate(QUESTION):
        for i, ch in enumerate(row):
            if ch == "#":
                c.blend(5 + i, 3 + j, PAPER)
    return c


# In the order of the toolbar's buttons that are not separators.
ICONS = [
    ("New", icon_new),
    ("Open", icon_open),
    ("Save", icon_save),
    ("(none)", icon_placeholder),
    ("Cut", icon_cut),
    ("Copy", icon_copy),
    ("Paste", icon_paste),
    ("Undo", icon_undo),
    ("Redo", icon_redo),
    ("Go To", icon_goto),
    ("Find Previous String", icon_find_prev),
    ("Find Next String", icon_find_next),
    ("Find", icon_find),
    ("Print", icon_print),
    ("Print Preview", icon_print_preview),
    ("Toggle Bookmark", icon_bookmark_toggle),
    ("Clear All Bookmarks", icon_bookmark_clear),
    ("Next Bookmark", icon_bookmark_next),
    ("Previous Bookmark", icon_bookmark_prev),
    ("About", icon_about),
]


def toolbar_strip():
    strip = Canvas(16 * len(ICONS), 16)
    for i, (_, draw) in enumerate(ICONS):
        strip.paste(draw(), i * 16, 0)
    return strip
