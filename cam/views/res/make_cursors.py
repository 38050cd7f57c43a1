#!/usr/bin/env python3
"""Draws the graphics view's cursors and writes them as PNG files beside this
script, named by their cursor resource id (cursor176.png ... cursor182.png).

Each cursor is a 32 x 32 two-colour picture: black strokes with a white
edge so that they show on any background, everything else transparent. The
hot spots are not stored in the pictures; the view registers each picture
with its hot spot. Run it after changing a cursor and commit the PNG files;
the build compiles them in (qt_add_resources).

    python3 make_cursors.py
"""
import math
import os
import struct
import zlib

SIZE = 32


class Canvas:
    def __init__(self):
        self.ink = [[False] * SIZE for _ in range(SIZE)]

    def dot(self, x, y):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.ink[y][x] = True

    def line(self, x0, y0, x1, y1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.dot(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n))

    def circle(self, cx, cy, r):
        steps = int(8 * r) + 8
        for i in range(steps):
            a = 2 * math.pi * i / steps
            self.dot(round(cx + r * math.cos(a)), round(cy + r * math.sin(a)))

    def fill(self, points):
        """Fills a polygon (scan lines through pixel centres)."""
        for y in range(SIZE):
            xs = []
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(math.ceil(a), math.floor(b) + 1):
                    self.dot(x, y)

    def rgba(self):
        """Black ink, a white edge one pixel round it, the rest transparent."""
        rows = []
        for y in range(SIZE):
            row = bytearray()
            for x in range(SIZE):
                if self.ink[y][x]:
                    row += bytes((0, 0, 0, 255))
                elif any(self.ink[j][i] for j in range(max(0, y - 1), min(SIZE, y + 2))
                         for i in range(max(0, x - 1), min(SIZE, x + 2))):
                    row += bytes((255, 255, 255, 255))
                else:
                    row += bytes((0, 0, 0, 0))
            rows.append(bytes(row))
        return rows


def arrow_head(c, tip, direction, length=4):
    x, y = tip
    dx, dy = direction
    px, py = -dy, dx
    c.fill([(x, y), (x - dx * length + px * length, y - dy * length + py * length),
            (x - dx * length - px * length, y - dy * length - py * length)])


def pan_176():
    c = Canvas()
    c.line(16, 3, 16, 27)
    c.line(3, 15, 29, 15)
    arrow_head(c, (16, 2), (0, -1))
    arrow_head(c, (16, 28), (0, 1))
    arrow_head(c, (2, 15), (-1, 0))
    arrow_head(c, (30, 15), (1, 0))
    return c


def arrow_177():
    c = Canvas()
    c.fill([(1, 1), (1, 18), (5, 14), (8, 21), (10, 20), (7, 13), (12, 13)])
    return c


def cross_hair(c, x, y, reach=12):
    c.line(x, y - reach, x, y - 2)
    c.line(x, y + 2, x, y + reach)
    c.line(x - reach, y, x - 2, y)
    c.line(x + 2, y, x + reach, y)


def circle_178():
    c = Canvas()
    cross_hair(c, 16, 15)
    c.circle(16, 15, 6)
    return c


def iso_lines(c, x, y, reach=12):
    """The three axes of the isometric view through a point."""
    c.line(x, y - reach, x, y - 2)
    dx, dy = round(reach * math.cos(math.radians(30))), round(reach * math.sin(math.radians(30)))
    c.line(x + 2, y + 1, x + dx, y + dy)
    c.line(x - 2, y + 1, x - dx, y + dy)


def diamond_179():
    c = Canvas()
    iso_lines(c, 16, 16)
    for (a, b) in (((16, 10), (22, 16)), ((22, 16), (16, 22)), ((16, 22), (10, 16)), ((10, 16), (16, 10))):
        c.line(*a, *b)
    return c


def cross_180():
    c = Canvas()
    cross_hair(c, 16, 16, 14)
    return c


def iso_cross_181():
    c = Canvas()
    iso_lines(c, 15, 18)
    c.line(9, 12, 13, 16)
    c.line(21, 12, 17, 16)
    c.line(9, 24, 13, 20)
    c.line(21, 24, 17, 20)
    return c


def magnifier_182():
    c = Canvas()
    c.circle(10, 10, 8)
    c.line(7, 10, 13, 10)      # minus
    c.line(10, 7, 10, 13)      # plus (the minus through it)
    c.line(16, 16, 28, 28)
    c.line(17, 16, 29, 28)
    c.line(16, 17, 28, 29)
    return c


CURSORS = {176: pan_176, 177: arrow_177, 178: circle_178, 179: diamond_179,
           180: cross_180, 181: iso_cross_181, 182: magnifier_182}


def write_png(path, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for cursor_id, draw in CURSORS.items():
        write_png(os.path.join(here, "cursor%d.png" % cursor_id), draw().rgba())
