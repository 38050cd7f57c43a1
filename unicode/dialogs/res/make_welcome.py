#!/usr/bin/env python3
"""Draws the welcome dialogs' background (bitmap 130) and writes it as
welcome130.png beside this script: a soft blue-grey shading from top to
bottom with a faint drawing grid, light enough for the painted texts. Run it
after changing the picture and commit the PNG; the build compiles it in.

    python3 make_welcome.py
"""
import os
import struct
import zlib

WIDTH, HEIGHT = 720, 520
GRID = 40


def pixel(x, y):
    t = y / (HEIGHT - 1)
    r = int(236 - 30 * t)
    g = int(240 - 26 * t)
    b = int(246 - 14 * t)
    if x % GRID == 0 or y % GRID == 0:
        r, g, b = r - 10, g - 8, b - 4
    return r, g, b


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            row.extend(pixel(x, y))
        rows.append(row)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "welcome130.png")
    with open(path, "wb") as f:
        f.write(png(WIDTH, HEIGHT, rows))


if __name__ == "__main__":
    main()
