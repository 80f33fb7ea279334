"""A small RGBA canvas with anti-aliased shapes, written as PNG with the standard library only."""

import struct
import zlib


def hexcolor(s, a=1.0):
    s = s.lstrip("#")
    return (int(s[0:2], 16) / 255.0, int(s[2:4], 16) / 255.0, int(s[4:6], 16) / 255.0, a)


class Canvas:
    """Pixels hold premultiplied RGBA floats; pixel (i, j) covers [i, i+1) x [j, j+1)."""

    def __init__(self, width, height, background=None):
        self.width = width
        self.height = height
        bg = (0.0, 0.0, 0.0, 0.0)
        if background is not None:
            r, g, b, a = background
            bg = (r * a, g * a, b * a, a)
        self.px = [list(bg) for _ in range(width * height)]

    def blend(self, x, y, color, coverage=1.0):
        if not (0 <= x < self.width and 0 <= y < self.height) or coverage <= 0:
            return
        r, g, b, a = color
        a *= min(coverage, 1.0)
        p = self.px[y * self.width + x]
        k = 1.0 - a
        p[0] = r * a + p[0] * k
        p[1] = g * a + p[1] * k
        p[2] = b * a + p[2] * k
        p[3] = a + p[3] * k

    def fill(self, shape, color, bbox=None, ss=4):
        """Fills every pixel by the share of its ss x ss sample points inside shape(x, y)."""
        x0, y0, x1, y1 = bbox if bbox else (0, 0, self.width, self.height)
        x0, y0 = max(0, int(x0) - 1), max(0, int(y0) - 1)
        x1, y1 = min(self.width, int(x1) + 2), min(self.height, int(y1) + 2)
        offs = [(i + 0.5) / ss for i in range(ss)]
        n = float(ss * ss)
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for oy in offs:
                    for ox in offs:
                        if shape(x + ox, y + oy):
                            hits += 1
                if hits:
                    c = color(x + 0.5, y + 0.5) if callable(color) else color
                    self.blend(x, y, c, hits / n)

    def fill_pixels(self, pixels, color):
        for x, y in pixels:
            self.blend(x, y, color)

    def mirrored(self):
        """A copy flipped left to right."""
        m = Canvas(self.width, self.height)
        for y in range(self.height):
            for x in range(self.width):
                m.px[y * self.width + x] = list(self.px[y * self.width + self.width - 1 - x])
        return m

    def paste(self, other, dx, dy):
        for y in range(other.height):
            for x in range(other.width):
                r, g, b, a = other.px[y * other.width + x]
                if a > 0:
                    self.blend(x + dx, y + dy, (r / a, g / a, b / a, a))

    def write_png(self, path, transparent_rgb=(255, 255, 255)):
        """Writes 8-bit RGBA; fully transparent pixels carry transparent_rgb so that a reader
        that masks by colour sees them as the mask colour too."""
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            for x in range(self.width):
                r, g, b, a = self.px[y * self.width + x]
                ia = int(round(a * 255))
                if ia <= 0:
                    raw += bytes(transparent_rgb) + b"\x00"
                else:
                    raw += bytes(
                        [min(255, int(round(c / a * 255))) for c in (r, g, b)] + [min(ia, 255)]
                    )
        write_png_rgba(path, self.width, self.height, bytes(raw))


def write_png_rgba(path, width, height, filtered_rows):
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(filtered_rows, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# Shapes: functions (x, y) -> bool.


def circle(cx, cy, r):
    r2 = r * r
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r2


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def rounded_rect(x0, y0, x1, y1, rad):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + rad), x1 - rad)
        cy = min(max(y, y0 + rad), y1 - rad)
        return (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad

    return inside


def polygon(points):
    n = len(points)

    def inside(x, y):
        c = False
        j = n - 1
        for i in range(n):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c

    return inside


def segment(ax, ay, bx, by, width):
    """A stroke from a to b with round caps."""
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9
    h2 = (width / 2.0) ** 2

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= h2

    return inside


def polyline(points, width):
    segs = [segment(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return union(*segs)


def arc(cx, cy, r, width, a0, a1):
    """A ring stroke between angles a0 and a1 (degrees, counter-clockwise, y pointing down
    means angles run clockwise on screen)."""
    import math

    lo, hi = (r - width / 2.0) ** 2, (r + width / 2.0) ** 2

    def inside(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        if not (lo <= d <= hi):
            return False
        ang = math.degrees(math.atan2(-(y - cy), x - cx)) % 360
        s, e = a0 % 360, a1 % 360
        return s <= ang <= e if s <= e else ang >= s or ang <= e

    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def difference(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def intersect(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def ring(cx, cy, r_out, r_in):
    return difference(circle(cx, cy, r_out), circle(cx, cy, r_in))
