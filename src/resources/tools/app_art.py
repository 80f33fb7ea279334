"""The program's emblem (icon, About picture, splash) and the background tile.

The emblem on a 256 x 256 grid: a blue rounded tile with four lines of coloured "code" and a
pearl. `emblem` draws it at any size; `emblem_svg` writes the same drawing as SVG.
"""

import math
import os
import shutil
import subprocess

from pngcanvas import Canvas, hexcolor, circle, rect, rounded_rect

TILE = (16, 16, 240, 240, 48)
TILE_TOP = hexcolor("2f67ad")
TILE_BOTTOM = hexcolor("173761")
BARS = [  # x0, y, x1, colour
    (52, 64, 124, "ffcf5c"),
    (52, 104, 188, "8cc8ff"),
    (76, 144, 118, "7fe0b0"),
    (52, 184, 104, "8cc8ff"),
]
BAR_HEIGHT = 22
PEARL = (176, 178, 46)
PEARL_STOPS = [(0.0, "ffffff"), (0.45, "dcedf6"), (1.0, "7fa6c0")]


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def gradient(stops, t):
    t = max(0.0, min(1.0, t))
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(hexcolor(c0), hexcolor(c1), (t - t0) / (t1 - t0))
    return hexcolor(stops[-1][1])


def emblem(size, background=None):
    s = size / 256.0
    c = Canvas(size, size, background)
    x0, y0, x1, y1, r = TILE
    top = TILE[1] * s
    span = (TILE[3] - TILE[1]) * s
    c.fill(
        rounded_rect(x0 * s, y0 * s, x1 * s, y1 * s, r * s),
        lambda x, y: mix(TILE_TOP, TILE_BOTTOM, (y - top) / span),
    )
    for bx0, by, bx1, col in BARS:
        h = BAR_HEIGHT * s
        c.fill(rounded_rect(bx0 * s, by * s, bx1 * s, by * s + h, h / 2), hexcolor(col))
    px, py, pr = (v * s for v in PEARL)
    # A soft shadow under the pearl, then the pearl lit from the top left.
    c.fill(circle(px + 4 * s, py + 8 * s, pr), (0.0, 0.05, 0.15, 0.35))
    hx, hy = px - pr * 0.38, py - pr * 0.42
    c.fill(
        circle(px, py, pr),
        lambda x, y: gradient(PEARL_STOPS, math.hypot(x - hx, y - hy) / (pr * 1.35)),
    )
    return c


def emblem_svg(path):
    x0, y0, x1, y1, r = TILE
    bars = "\n".join(
        f'  <rect x="{bx0}" y="{by}" width="{bx1 - bx0}" height="{BAR_HEIGHT}" rx="{BAR_HEIGHT / 2}" fill="#{col}"/>'
        for bx0, by, bx1, col in BARS
    )
    px, py, pr = PEARL
    stops = "\n".join(f'      <stop offset="{t}" stop-color="#{col}"/>' for t, col in PEARL_STOPS)
    svg = f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#2f67ad"/>
      <stop offset="1" stop-color="#173761"/>
    </linearGradient>
    <radialGradient id="pearl" cx="{px - pr * 0.38:g}" cy="{py - pr * 0.42:g}" r="{pr * 1.35:g}" gradientUnits="userSpaceOnUse">
{stops}
    </radialGradient>
  </defs>
  <rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{r}" fill="url(#tile)"/>
{bars}
  <circle cx="{px + 4}" cy="{py + 8}" r="{pr}" fill="#000d26" fill-opacity="0.35"/>
  <circle cx="{px}" cy="{py}" r="{pr}" fill="url(#pearl)"/>
</svg>
"""
    with open(path, "w") as f:
        f.write(svg)


def background_tile():
    """72 x 72, seamless: a quiet slate ground with a diagonal grid of faint dots."""
    c = Canvas(72, 72, hexcolor("56697e"))
    dot = hexcolor("63788f")
    small = hexcolor("5d7187")
    for gy in range(-12, 85, 12):
        for gx in range(-12, 85, 12):
            c.fill(circle(gx + 0.5, gy + 0.5, 1.7), dot, (gx - 3, gy - 3, gx + 4, gy + 4))
            c.fill(circle(gx + 6.5, gy + 6.5, 1.0), small, (gx + 3, gy + 3, gx + 10, gy + 10))
    return c


def splash(path):
    """288 x 123: the emblem, the name and a tagline on a deep blue ground."""
    w, h = 288, 123
    top, bottom = hexcolor("1d4477"), hexcolor("0f2340")
    c = Canvas(w, h)
    for y in range(h):
        col = mix(top, bottom, y / (h - 1))
        for x in range(w):
            c.blend(x, y, col)
    c.fill(rect(0, h - 3, w, h), hexcolor("3fd4ee"))
    c.paste(emblem(88), 12, 15)
    base = path + ".base.png"
    c.write_png(base)
    convert = shutil.which("convert") or shutil.which("magick")
    if not convert:
        os.remove(base)
        print("splash: ImageMagick not found; kept the existing", path)
        return
    subprocess.run(
        [
            convert,
            base,
            "-font", "DejaVu-Sans-Bold", "-pointsize", "42", "-fill", "#ffffff",
            "-annotate", "+112+64", "Tarnel",
            "-font", "DejaVu-Sans", "-pointsize", "15", "-fill", "#bcd7f2",
            "-annotate", "+114+88", "The Perl editor",
            "-alpha", "off", "-strip", "-define", "png:exclude-chunk=date,time",
            "PNG24:" + path,
        ],
        check=True,
    )
    os.remove(base)
