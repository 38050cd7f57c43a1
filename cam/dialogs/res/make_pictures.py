#!/usr/bin/env python3
"""Draws the CAM program's pictures (tool-bar and button bitmaps) and writes
them as PNG files beside this script, named by their bitmap resource id.

The pictures are drawn here in code, so that they can be remade and new ones
added: each picture is a function returning rows of characters, one a pixel,
looked up in PALETTE. A picture gets a border of background pixels, so that
its top left pixel names the colour a button leaves out. Run it after changing or adding a picture and commit
the PNG files it writes; the build compiles them in (qt_add_resources).

    python3 make_pictures.py
"""
import os
import struct
import zlib

PALETTE = {
    ".": (192, 192, 192, 255),  # background: the colour of the top left pixel is left out
    "k": (0, 0, 0, 255),        # outline
    "w": (255, 255, 255, 255),  # arrow face
    "r": (200, 30, 30, 255),    # target
    "g": (120, 120, 120, 255),  # cross hair
    "b": (40, 90, 190, 255),    # question disc
}


def pick_143():
    """The pick-on-screen button: an arrow pointing at a target."""
    return [
        "k...................",
        "kk..................",
        "kwk.................",
        "kwwk................",
        "kwwwk...............",
        "kwwwwk..............",
        "kwwwwwk.............",
        "kwwwwwwk............",
        "kwwwwkkkk...........",
        "kwkwwk..............",
        "kk.kwwk......g......",
        "k..kwwk......g......",
        "....kwwk...rrrrr....",
        "....kwwk..r..g..r...",
        ".....kk...r..g..r...",
        "........gggggggggggg",
        "..........r..g..r...",
        "..........r..g..r...",
        "...........rrrrr....",
        ".............g......",
    ]


QUESTION_MARK = [
    "..wwwwww..",
    ".wwwwwwww.",
    "www....www",
    "ww......ww",
    "........ww",
    ".......www",
    "......www.",
    ".....www..",
    "....www...",
    "....ww....",
    "....ww....",
    "..........",
    "....ww....",
    "....ww....",
]


def icon_349():
    """The question beside a Yes / No / Yes to all text: a white question
    mark on a blue disc."""
    size = 32
    rows = []
    for y in range(size):
        row = ""
        for x in range(size):
            dx, dy = x - 15.5, y - 15.5
            inside = dx * dx + dy * dy <= 15.0 * 15.0
            gy, gx = y - 9, x - 11
            mark = 0 <= gy < len(QUESTION_MARK) and 0 <= gx < 10 and QUESTION_MARK[gy][gx] == "w"
            row += ("w" if mark else "b") if inside else "."
        rows.append(row)
    return rows


PICTURES = {143: ("pick", pick_143), 349: ("question", icon_349)}


def png(rows):
    rows = ["." * (len(rows[0]) + 2)] + ["." + row + "." for row in rows] + ["." * (len(rows[0]) + 2)]
    height = len(rows)
    width = len(rows[0])
    raw = bytearray()
    for row in rows:
        assert len(row) == width, "every row of a picture is as wide as the first"
        raw.append(0)
        for pixel in row:
            raw.extend(PALETTE[pixel])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for number, (name, draw) in sorted(PICTURES.items()):
        path = os.path.join(folder, "%s%d.png" % (name, number))
        with open(path, "wb") as out:
            out.write(png(draw()))


if __name__ == "__main__":
    main()
