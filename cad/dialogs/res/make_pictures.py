#!/usr/bin/env python3
"""Draws the CAD program's bitmaps and writes them as PNG files beside this
script, named by their bitmap resource id.

Each bitmap is a strip of 16 x 16 images drawn here as rows of characters,
one a pixel, looked up in the strip's palette; the strip's mask colour
(white for the layer icons, red for the layer marks) is left out when the
images are drawn. Run it after changing a picture and commit the PNG files
it writes; the build compiles them in (qt_add_resources).

    python3 make_pictures.py
"""
import os
import struct
import zlib

SIZE = 16

COLOURS = {
    "k": (0, 0, 0),
    "g": (128, 128, 128),
    "l": (192, 192, 192),
    "w": (255, 255, 255),
    "r": (210, 20, 20),
    "b": (30, 80, 200),
    "c": (120, 180, 240),
    "y": (240, 200, 40),
    "G": (20, 150, 40),
    "o": (230, 130, 20),
    "m": (255, 0, 0),
}

BLANK = ["." * SIZE] * SIZE

# ---- bitmap 151: the gallery's icons, white left out ------------------------------

LAYER = [
    "................",
    "................",
    "......kkkk......",
    "....kkccccc.....",
    "..kkcccccccck...",
    "kkccccccccccckk.",
    ".kkccccccccckk..",
    "...kkcccccckk...",
    "..kk.kkcckk.kk..",
    "kkbbbb.kk.bbbbkk",
    ".kkbbbbbbbbbbkk.",
    "...kkbbbbbbkk...",
    ".....kkbbkk.....",
    ".......kk.......",
    "................",
    "................",
]

PRINTER = [
    "................",
    ".....kkkkkkk....",
    ".....kwwwwwk....",
    ".....kwkkkwk....",
    ".....kwwwwwk....",
    "..kkkkkkkkkkkkk.",
    ".kllllllllllllk.",
    ".kllllllllllGlk.",
    ".kllllllllllllk.",
    ".kgggggggggggggk",
    ".kkkkkkkkkkkkkk.",
    "...kwwwwwwwwk...",
    "...kwkkkkkkwk...",
    "...kwwwwwwwwk...",
    "...kkkkkkkkkk...",
    "................",
]

EYE_OPEN = [
    "................",
    "................",
    "................",
    "......kkkk......",
    "...kkk....kkk...",
    "..k...kkkk...k..",
    ".k...kbbbbk...k.",
    "k...kbbkkbbk...k",
    "k...kbbkkbbk...k",
    ".k...kbbbbk...k.",
    "..k...kkkk...k..",
    "...kkk....kkk...",
    "......kkkk......",
    "................",
    "................",
    "................",
]

EYE_CLOSED = [
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "k..............k",
    ".k............k.",
    "..kkk......kkk..",
    ".k..kkkkkkkk..k.",
    "...k..k..k..k...",
    "..k...k..k...k..",
    "................",
    "................",
    "................",
    "................",
]

LOCK_OPEN = [
    "..........kkkk..",
    ".........k....k.",
    "........k......k",
    "........k......k",
    "........k......k",
    "........k.......",
    "..kkkkkkkkkk....",
    "..kyyyyyyyyk....",
    "..kyyyyyyyyk....",
    "..kyyykkyyyk....",
    "..kyyykkyyyk....",
    "..kyyyykyyyk....",
    "..kyyyyyyyyk....",
    "..kyyyyyyyyk....",
    "..kkkkkkkkkk....",
    "................",
]

LOCK_CLOSED = [
    "................",
    ".....kkkkk......",
    "....k.....k.....",
    "...k.......k....",
    "...k.......k....",
    "...k.......k....",
    "..kkkkkkkkkkk...",
    "..kyyyyyyyyyk...",
    "..kyyyyyyyyyk...",
    "..kyyyykyyyyk...",
    "..kyyykkkyyyk...",
    "..kyyyykyyyyk...",
    "..kyyyykyyyyk...",
    "..kyyyyyyyyyk...",
    "..kkkkkkkkkkk...",
    "................",
]

def crossed(picture):
    """The picture with a red cross over it."""
    rows = [list(row) for row in picture]
    for i in range(1, SIZE - 1):
        rows[i][i] = rows[i][i + 1] = "r"
        rows[i][SIZE - 1 - i] = rows[i][SIZE - 2 - i] = "r"
    return ["".join(row) for row in rows]

NONE = [
    "................",
    "................",
    "................",
    "......gggg......",
    "....gg....gg....",
    "...g.......gg...",
    "...g......g.g...",
    "..g......g...g..",
    "..g.....g....g..",
    "..g....g.....g..",
    "...g..g.....g...",
    "...gg......g....",
    "....gg....gg....",
    "......gggg......",
    "................",
    "................",
]

POINTS = [
    "................",
    "................",
    "..b.............",
    ".bbb............",
    "..b.............",
    "...........b....",
    "..........bbb...",
    "...........b....",
    "................",
    "......b.........",
    ".....bbb........",
    "......b.........",
    "............b...",
    "...........bbb..",
    "............b...",
    "................",
]

LINES_ARCS = [
    "................",
    "..kkkkkk........",
    "k.......kk......",
    "..........k.....",
    "...........k....",
    "............k...",
    ".............k..",
    "..............k.",
    "..............k.",
    "...............k",
    ".b..............",
    "..b.............",
    "...bb...........",
    ".....bbb........",
    "........bbbbbb..",
    "................",
]

CURVE = [
    "................",
    "...........kkk..",
    ".........kk...k.",
    "........k.......",
    ".......k........",
    ".......k........",
    "......k.........",
    "......k.........",
    ".....k..........",
    ".....k..........",
    "....k...........",
    "....k...........",
    "...k............",
    ".kk.............",
    "k...............",
    "................",
]

TEXT = [
    "................",
    "................",
    "......kkkk......",
    "......kkkk......",
    ".....kk..kk.....",
    ".....kk..kk.....",
    "....kk....kk....",
    "....kk....kk....",
    "...kkkkkkkkkk...",
    "...kkkkkkkkkk...",
    "..kk........kk..",
    "..kk........kk..",
    ".kkk........kkk.",
    "................",
    "................",
    "................",
]

DIMENSION = [
    "................",
    "k..............k",
    "k..............k",
    "k..............k",
    "k..............k",
    "k.r..........r.k",
    "krr..........rrk",
    "krrrrrrrrrrrrrrk",
    "krr..........rrk",
    "k.r..........r.k",
    "k..............k",
    "k..............k",
    "k..............k",
    "kkkk........kkkk",
    "................",
    "................",
]

CONTOUR = [
    "................",
    "..kkkkkkkkkk....",
    "..k.........k...",
    "..k..........k..",
    "..k...........k.",
    "..k...........k.",
    "..k..GGGGGG...k.",
    "..k..G....G...k.",
    "..k..G....G...k.",
    "..k..GGGGGG...k.",
    "..k...........k.",
    "..k...........k.",
    "..kkkkkkkkkkkkk.",
    "o...............",
    ".oo.............",
    "...ooooooooooooo",
]

NOTE = [
    "................",
    "....kkkkkkkkkkk.",
    "....k.........k.",
    "....k.kkkkkkk.k.",
    "....k.........k.",
    "....k.kkkkk...k.",
    "....k.........k.",
    "....kkkkkkkkkkk.",
    "...k............",
    "..k.............",
    ".k..............",
    "kk..............",
    "kkk.............",
    "................",
    "................",
    "................",
]

HATCH = [
    "................",
    ".kkkkkkkkkkkkkk.",
    ".k..b...b...b.k.",
    ".k.b...b...b..k.",
    ".kb...b...b...k.",
    ".k...b...b...bk.",
    ".k..b...b...b.k.",
    ".k.b...b...b..k.",
    ".kb...b...b...k.",
    ".k...b...b...bk.",
    ".k..b...b...b.k.",
    ".k.b...b...b..k.",
    ".kb...b...b...k.",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................",
]

# Image index -> picture: 0 the row's layer, 1 printable, 4 visible,
# 5 editable, 6 not printed, 7 none, 9 hidden, 10 locked, 11-18 the entity
# kinds a layer can be chosen for automatically.
LAYER_ICONS = [
    LAYER, PRINTER, BLANK, BLANK, EYE_OPEN, LOCK_OPEN, None, NONE, BLANK, EYE_CLOSED, LOCK_CLOSED,
    POINTS, LINES_ARCS, CURVE, TEXT, DIMENSION, CONTOUR, NOTE, HATCH,
]
LAYER_ICONS[6] = crossed(PRINTER)

# ---- bitmap 157: the gallery's layer marks, red left out --------------------------

OTHER_LAYER = [
    "................",
    "................",
    "................",
    "................",
    "................",
    "......gggg......",
    ".....g....g.....",
    ".....g....g.....",
    ".....g....g.....",
    ".....g....g.....",
    "......gggg......",
    "................",
    "................",
    "................",
    "................",
    "................",
]

CURRENT_LAYER = [
    "................",
    "................",
    "...kk...........",
    "...kGk..........",
    "...kGGk.........",
    "...kGGGk........",
    "...kGGGGk.......",
    "...kGGGGGk......",
    "...kGGGGGGk.....",
    "...kGGGGGk......",
    "...kGGGGk.......",
    "...kGGGk........",
    "...kGGk.........",
    "...kGk..........",
    "...kk...........",
    "................",
]

# State image 1 marks every other layer, 2 the current one.
LAYER_MARKS = [OTHER_LAYER, CURRENT_LAYER]

STRIPS = {
    151: ("layericons", LAYER_ICONS, "w"),
    157: ("layermarks", LAYER_MARKS, "m"),
}


def strip_png(pictures, background):
    """The pictures side by side as one RGBA PNG; '.' is the background."""
    palette = dict(COLOURS)
    palette["."] = COLOURS[background]
    for picture in pictures:
        assert len(picture) == SIZE and all(len(row) == SIZE for row in picture), "every picture is 16 x 16"
    raw = bytearray()
    for y in range(SIZE):
        raw.append(0)
        for picture in pictures:
            for ch in picture[y]:
                raw.extend(palette[ch] + (255,))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE * len(pictures), SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for number, (name, pictures, background) in sorted(STRIPS.items()):
        with open(os.path.join(folder, "%s%d.png" % (name, number)), "wb") as out:
            out.write(strip_png(pictures, background))


if __name__ == "__main__":
    main()
