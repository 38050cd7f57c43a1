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
import math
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
    "d": (128, 128, 128, 255),  # shadow edge
    "f": (236, 236, 236, 255),  # tab and page face
    "t": (70, 110, 200, 255),   # text lines on a tab
    "y": (250, 200, 20, 255),   # warning triangle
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


class Canvas:
    """A picture drawn with lines and arcs, one character a pixel."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rows = [["."] * width for _ in range(height)]

    def dot(self, x, y, colour, size=1):
        for dx in range(size):
            for dy in range(size):
                px, py = int(round(x)) + dx, int(round(y)) + dy
                if 0 <= px < self.width and 0 <= py < self.height:
                    self.rows[py][px] = colour

    def line(self, x0, y0, x1, y1, colour, size=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) * 2 + 1
        for i in range(steps + 1):
            t = i / steps
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, colour, size)

    def arc(self, cx, cy, r, a0, a1, colour, size=1):
        steps = int(abs(a1 - a0) * r / 20) + 8
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            self.dot(cx + r * math.cos(a), cy - r * math.sin(a), colour, size)

    def arrow(self, x, y, dx, dy, colour):
        """A head at (x, y) pointing along (dx, dy)."""
        length = math.hypot(dx, dy)
        ux, uy = dx / length, dy / length
        for side in (1, -1):
            self.line(x, y, x - 9 * ux + side * 5 * uy, y - 9 * uy - side * 5 * ux, colour, 2)

    def picture(self):
        return ["".join(row) for row in self.rows]


# The lead pictures: the part's wall along the bottom with its material
# hatched below, the tool's path along the wall (blue) and the lead that
# joins it (red). Kinds: 0 none, 1 normal (a slanted line), 2 arc,
# 3 parallel (in line with the path), 4 perpendicular (a straight move
# towards the wall and an arc of the given radius onto it).
WALL_Y = 110
PATH_Y = 96


def lead_picture(kind, leaving):
    c = Canvas(198, 148)
    for x in range(0, 198, 8):
        c.line(x, WALL_Y + 2, x - 30, 148, "g")
    c.line(0, WALL_Y, 197, WALL_Y, "k", 2)
    # The path runs left to right; a lead-in joins it at x = 80, a lead-out
    # leaves it there (the picture mirrored).
    join = 80 if not leaving else 118
    sign = 1 if not leaving else -1
    if not leaving:
        c.line(join, PATH_Y, 190, PATH_Y, "b", 2)
        c.arrow(190, PATH_Y, 1, 0, "b")
    else:
        c.line(8, PATH_Y, join, PATH_Y, "b", 2)
    start = None
    if kind == 0:
        start = (join, PATH_Y)
    elif kind == 1:
        start = (join - sign * 50, PATH_Y - 50)
        c.line(start[0], start[1], join, PATH_Y, "r", 2)
    elif kind == 3:
        start = (join - sign * 60, PATH_Y)
        c.line(start[0], start[1], join, PATH_Y, "r", 2)
    else:
        # A quarter arc onto the path, after a straight move down to it for
        # the perpendicular kind.
        r = 40 if kind == 2 else 24
        cx, cy = join, PATH_Y - r
        side = -sign
        c.arc(cx, cy, r, 180 if not leaving else 270, 270 if not leaving else 360, "r", 2)
        start = (cx + side * r, cy if kind == 2 else 20)
        if kind == 4:
            c.line(cx + side * r, 20, cx + side * r, cy, "r", 2)
    # The tool: a circle where the move begins (lead-in) or ends (lead-out).
    c.arc(start[0], start[1], 7, 0, 360, "k", 1)
    if leaving and kind != 0:
        tangent = (0, -1) if kind in (2, 4) else (start[0] - join, start[1] - PATH_Y)
        c.arrow(start[0], start[1], tangent[0], tangent[1], "r")
    return c.picture()


def lead_in(kind):
    return lambda: lead_picture(kind, False)


def lead_out(kind):
    return lambda: lead_picture(kind, True)


# The tabs page's pictures: a sheet's page with its tabs above it, either
# in stacked rows (every tab shown) or in one row that scrolls with two
# arrow buttons at its right end.
TAB_W = 46
TAB_H = 16


def tab(c, x, y, front):
    """One tab with its top at y: light face, white left and top edges,
    dark right edge, and a short line of text."""
    for yy in range(y + 2, y + TAB_H + (1 if front else 0)):
        c.line(x + 1, yy, x + TAB_W - 2, yy, "f")
    c.line(x, y + 2, x, y + TAB_H, "w")
    c.line(x + 2, y, x + TAB_W - 3, y, "w")
    c.dot(x + 1, y + 1, "w")
    c.line(x + TAB_W - 1, y + 2, x + TAB_W - 1, y + TAB_H, "k")
    c.dot(x + TAB_W - 2, y + 1, "k")
    c.line(x + 10, y + 8, x + TAB_W - 12, y + 8, "t")


def page(c, top):
    for yy in range(top + 1, c.height - 1):
        c.line(1, yy, c.width - 2, yy, "f")
    c.line(0, top, c.width - 1, top, "w")
    c.line(0, top, 0, c.height - 1, "w")
    c.line(c.width - 1, top, c.width - 1, c.height - 1, "k")
    c.line(0, c.height - 1, c.width - 1, c.height - 1, "k")
    for yy in range(top + 14, c.height - 10, 12):
        c.line(14, yy, c.width // 2, yy, "d")


def tabs_stacked():
    """Three rows of tabs, each row shifted, the row of the chosen tab
    against the page."""
    c = Canvas(232, 92)
    rows = 3
    top = rows * TAB_H
    page(c, top)
    for r in range(rows):
        y = r * TAB_H
        shift = (rows - 1 - r) * 12
        for i in range(4):
            tab(c, 2 + shift + i * TAB_W, y, r == rows - 1 and i == 1)
    # The chosen tab joins the page.
    c.line(2 + TAB_W + 1, top, 2 + 2 * TAB_W - 2, top, "f")
    return c.picture()


def tabs_scrolling():
    """One row of tabs, the last cut off at the arrows."""
    c = Canvas(232, 92)
    top = TAB_H + 8
    page(c, top)
    for i in range(5):
        x = 2 + i * TAB_W
        if x + TAB_W <= 192:
            tab(c, x, 8, i == 0)
        else:
            cut = Canvas(TAB_W, TAB_H + 1)
            tab(cut, 0, 0, False)
            for yy in range(TAB_H + 1):
                for xx in range(192 - x):
                    if cut.rows[yy][xx] != ".":
                        c.dot(x + xx, 8 + yy, cut.rows[yy][xx])
    c.line(3, top, TAB_W - 2, top, "f")
    # The two arrow buttons.
    for bx, direction in ((194, -1), (212, 1)):
        for yy in range(8, 8 + TAB_H):
            c.line(bx, yy, bx + 16, yy, "f")
        c.line(bx, 8, bx + 16, 8, "w")
        c.line(bx, 8, bx, 8 + TAB_H, "w")
        c.line(bx + 16, 8, bx + 16, 8 + TAB_H, "k")
        c.line(bx, 8 + TAB_H, bx + 16, 8 + TAB_H, "k")
        cx, cy = bx + 8, 8 + TAB_H // 2
        for k in range(5):
            c.line(cx + direction * (2 - k), cy - k, cx + direction * (2 - k), cy + k, "k")
    return c.picture()


def icon_348():
    """The warning: a black exclamation mark on a yellow triangle."""
    size = 32
    c = Canvas(size, size)
    for y in range(2, 30):
        half = (y - 2) * 15.0 / 28.0
        c.line(15.5 - half, y, 15.5 + half, y, "y")
    c.line(15.5, 1, 1, 30, "k")
    c.line(15.5, 1, 30, 30, "k")
    c.line(1, 30, 30, 30, "k")
    for y in range(10, 22):
        c.line(15, y, 16, y, "k")
    for y in range(24, 27):
        c.line(15, y, 16, y, "k")
    return c.picture()


PICTURES = {143: ("pick", pick_143), 349: ("question", icon_349), 170: ("tabs", tabs_stacked),
            171: ("tabs", tabs_scrolling), 348: ("warning", icon_348)}
# Lead-in pictures by kind 0..4, then lead-out pictures by kind.
for _kind, _number in enumerate((139, 140, 138, 141, 142)):
    PICTURES[_number] = ("leadin", lead_in(_kind))
for _kind, _number in enumerate((166, 167, 165, 168, 169)):
    PICTURES[_number] = ("leadout", lead_out(_kind))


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
