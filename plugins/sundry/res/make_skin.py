#!/usr/bin/env python3
"""Draws the skin of the one-command plug-ins' dialog (SundrySkin.png):
a light-grey panel with rounded corners, a blue-grey title band and a dark
frame; the pure green outside the corners is the dialog's colour key."""
import struct
import zlib

W, H = 380, 250
BAND = 56
RADIUS = 14
KEY = (0, 255, 0)


def inside(x, y):
    for cx, cy in ((RADIUS, RADIUS), (W - 1 - RADIUS, RADIUS), (RADIUS, H - 1 - RADIUS), (W - 1 - RADIUS, H - 1 - RADIUS)):
        if (x < RADIUS and y < RADIUS and cx == RADIUS and cy == RADIUS) or \
           (x > W - 1 - RADIUS and y < RADIUS and cx > RADIUS and cy == RADIUS) or \
           (x < RADIUS and y > H - 1 - RADIUS and cx == RADIUS and cy > RADIUS) or \
           (x > W - 1 - RADIUS and y > H - 1 - RADIUS and cx > RADIUS and cy > RADIUS):
            return (x - cx) ** 2 + (y - cy) ** 2 <= RADIUS ** 2
    return True


def pixel(x, y):
    if not inside(x, y):
        return KEY
    edge = not (inside(x - 2, y) and inside(x + 2, y) and inside(x, y - 2) and inside(x, y + 2))
    if edge or x < 2 or y < 2 or x > W - 3 or y > H - 3:
        return (64, 64, 64)
    if y < BAND:
        t = y / BAND
        return tuple(int(a + (b - a) * t) for a, b in zip((232, 238, 247), (170, 186, 212)))
    if y == BAND:
        return (112, 112, 112)
    return (192, 192, 192)


rows = b"".join(b"\0" + bytes(c for x in range(W) for c in pixel(x, y)) for y in range(H))


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) + \
    chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
with open(__file__.replace("make_skin.py", "SundrySkin.png"), "wb") as f:
    f.write(png)
