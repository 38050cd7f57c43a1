#!/usr/bin/env python3
"""Draws the contour plug-ins' page pictures and writes the layout of the
fields that sit on them, so that the pictures and the pages agree:

  Rimway<name>143.png   the main page of each plug-in: the shape with its
                        dimension marks, the start point and the end mill
                        with its three dimensions, a green colour-key border
  Rimway144.png         the options page's panel
  Rimway133.png ...     the lead pictures: lead-in kinds 1 to 5 (133-137),
  Rimway142.png         lead-out kinds 1 to 5 (138-142)
  ContourLayouts.inc    the unlabelled fields of each main page, one row a
                        field: plug-in, control id, x, y, width, height and
                        a label for the few fields that carry one

The drawing helpers (Canvas, the lead pictures and the PNG writer) are the
CAM program's picture generator's. Run after changing a picture or a field
and commit what it writes:

    python3 make_pictures.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "cam", "dialogs", "res"))
import make_pictures as cam  # noqa: E402

# The page colours: the colour key, the panel, the title band, sketches.
cam.PALETTE.update({
    "G": (0, 255, 0, 255),      # colour key (the dialog's transparent colour)
    "p": (192, 192, 192, 255),  # panel
    "t": (172, 188, 214, 255),  # title band
    "d": (64, 64, 64, 255),     # frame
    "m": (0, 90, 0, 255),       # dimension marks
    "s": (150, 150, 150, 255),  # hatching of the tool's flutes
})

MAIN_W, MAIN_H = 680, 620
OPTIONS_W, OPTIONS_H = 600, 520
TITLE_H = 40
FIELD_W, FIELD_H = 76, 22

# 5 x 7 letters for the marks.
GLYPHS = {
    "X": ["m...m", "m...m", ".m.m.", "..m..", ".m.m.", "m...m", "m...m"],
    "Y": ["m...m", "m...m", ".m.m.", "..m..", "..m..", "..m..", "..m.."],
    "R": ["mmmm.", "m...m", "m...m", "mmmm.", "m.m..", "m..m.", "m...m"],
    "D": ["mmm..", "m..m.", "m...m", "m...m", "m...m", "m..m.", "mmm.."],
    "W": ["m...m", "m...m", "m...m", "m.m.m", "m.m.m", "mm.mm", "m...m"],
    "H": ["m...m", "m...m", "m...m", "mmmmm", "m...m", "m...m", "m...m"],
    "L": ["m....", "m....", "m....", "m....", "m....", "m....", "mmmmm"],
    "A": ["..m..", ".m.m.", "m...m", "m...m", "mmmmm", "m...m", "m...m"],
    "S": [".mmmm", "m....", "m....", ".mmm.", "....m", "....m", "mmmm."],
    "B": ["mmmm.", "m...m", "m...m", "mmmm.", "m...m", "m...m", "mmmm."],
}


def text(c, x, y, word, colour="m"):
    for n, letter in enumerate(word):
        for dy, row in enumerate(GLYPHS[letter]):
            for dx, pixel in enumerate(row):
                if pixel == "m":
                    c.dot(x + n * 7 + dx, y + dy, colour)


def panel(width, height):
    """The page: grey panel, title band, dark frame, green key border."""
    c = cam.Canvas(width, height)
    for y in range(height):
        for x in range(width):
            c.rows[y][x] = "t" if y < TITLE_H else "p"
    for x in range(width):
        c.rows[0][x] = c.rows[height - 1][x] = "G"
        c.rows[1][x] = c.rows[height - 2][x] = "d"
        c.rows[TITLE_H][x] = "d"
    for y in range(height):
        c.rows[y][0] = c.rows[y][width - 1] = "G"
        c.rows[y][1] = c.rows[y][width - 2] = "d"
    return c


def dimension(c, x0, y0, x1, y1):
    """A dimension line with arrow heads at both ends."""
    c.line(x0, y0, x1, y1, "m")
    c.arrow(x1, y1, x1 - x0, y1 - y0, "m")
    c.arrow(x0, y0, x0 - x1, y0 - y1, "m")


def leader(c, field, x, y):
    """A thin line from a field's nearer edge to the point it gives."""
    fx, fy, fw, fh = field
    sx = fx + fw if x > fx + fw else fx
    c.line(sx, fy + fh / 2, x, y, "m")


def marker(c, x, y):
    c.line(x - 7, y, x + 7, y, "r", 2)
    c.line(x, y - 7, x, y + 7, "r", 2)


# Where the fields sit; the same places in every plug-in.
REF_X, REF_Y = (28, 200, FIELD_W, FIELD_H), (28, 228, FIELD_W, FIELD_H)
ANGLE = (28, 150, FIELD_W, FIELD_H)
WIDTH = (167, 244, FIELD_W, FIELD_H)
HEIGHT = (326, 144, FIELD_W, FIELD_H)
UPPER_X, UPPER_Y = (326, 60, FIELD_W, FIELD_H), (326, 88, FIELD_W, FIELD_H)
RADIUS = (326, 222, FIELD_W, FIELD_H)
TOOL_LENGTH = (418, 151, FIELD_W, FIELD_H)
TOOL_CUT = (598, 195, FIELD_W, FIELD_H)
TOOL_DIAMETER = (507, 280, FIELD_W, FIELD_H)

LEFT, TOP, RIGHT, BOTTOM = 110, 100, 300, 215


def tool(c):
    """The end mill: shank, fluted body, its length, cutting length and
    diameter."""
    c.line(515, 62, 575, 62, "k", 2)
    c.line(515, 62, 515, 150, "k", 2)
    c.line(575, 62, 575, 150, "k", 2)
    c.line(520, 150, 570, 150, "k", 2)
    c.line(520, 150, 520, 262, "k", 2)
    c.line(570, 150, 570, 262, "k", 2)
    c.line(520, 262, 570, 262, "k", 2)
    for y in range(158, 262, 12):
        c.line(522, y + 8, 568, y, "s", 1)
    dimension(c, 500, 62, 500, 262)
    text(c, 486, 54, "L")
    dimension(c, 590, 150, 590, 262)
    text(c, 594, 180, "S")
    dimension(c, 520, 272, 570, 272)
    text(c, 489, 283, "D")


def start_point(c, x, y):
    """The start of the outline and its direction (anticlockwise: to the
    left along a top edge)."""
    marker(c, x, y)
    c.arrow(x - 30, y, -1, 0, "r")
    c.line(x - 30, y, x - 8, y, "r", 2)


def rectangle(c, radius_corner=True):
    r = 16
    c.line(LEFT, TOP, RIGHT - (0 if not radius_corner else 0), TOP, "k", 2)
    c.line(LEFT, TOP, LEFT, BOTTOM, "k", 2)
    c.line(LEFT, BOTTOM, RIGHT - r, BOTTOM, "k", 2)
    c.line(RIGHT, TOP, RIGHT, BOTTOM - r, "k", 2)
    c.arc(RIGHT - r, BOTTOM - r, r, 270, 360, "k", 2)
    # The corner radius.
    c.line(RIGHT - r, BOTTOM - r, RIGHT - r + 11, BOTTOM - r + 11, "m")
    leader(c, RADIUS, RIGHT - 4, BOTTOM - 4)
    text(c, RADIUS[0] - 10, RADIUS[1] + 7, "R")
    start_point(c, (LEFT + RIGHT) // 2, TOP)


def angle_mark(c, x, y):
    """The rotation: a line at about 25° from the corner and the arc from
    the X direction to it."""
    c.line(x, y, x + 80, y - 37, "m")
    c.arc(x, y, 50, 0, 25, "m", 1)
    text(c, x + 54, y - 18, "A")
    leader(c, ANGLE, x + 48, y - 10)


def reference(c, x, y):
    marker(c, x, y)
    leader(c, REF_X, x, y)
    leader(c, REF_Y, x, y)
    text(c, 14, 207, "X")
    text(c, 14, 235, "Y")


def ellipse(c, cx, cy, a, b):
    """An ellipse of half axes a (along X) and b, as short chords."""
    points = [(cx + a * math.cos(math.pi * k / 48), cy - b * math.sin(math.pi * k / 48)) for k in range(97)]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        c.line(int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1)), "k", 2)


def page_143(shape):
    c = panel(MAIN_W, MAIN_H)
    tool(c)
    fields = []
    if shape == "ellipse":
        cx, cy, a, b = (LEFT + RIGHT) // 2, (TOP + BOTTOM) // 2, 95, 52
        ellipse(c, cx, cy, a, b)
        dimension(c, cx - a, 236, cx + a, 236)
        c.line(cx - a, cy, cx - a, 240, "m")
        c.line(cx + a, cy, cx + a, 240, "m")
        text(c, WIDTH[0] - 12, 251, "A")
        dimension(c, 316, cy - b, 316, cy + b)
        c.line(cx, cy - b, 320, cy - b, "m")
        c.line(cx, cy + b, 320, cy + b, "m")
        text(c, 309, 128, "B")
        start_point(c, cx, cy - b)
        reference(c, cx, cy)
        angle_mark(c, cx, cy)
        fields += [(1010, WIDTH), (1020, HEIGHT), (1023, ANGLE)]
    elif shape == "circle":
        cx, cy, r = (LEFT + RIGHT) // 2, (TOP + BOTTOM) // 2, 58
        c.arc(cx, cy, r, 0, 360, "k", 2)
        dimension(c, cx - r, 236, cx + r, 236)
        c.line(cx - r, cy, cx - r, 240, "m")
        c.line(cx + r, cy, cx + r, 240, "m")
        text(c, WIDTH[0] - 12, 251, "D")
        start_point(c, cx, cy - r)
        reference(c, cx, cy)
        fields += [(1010, WIDTH)]
    else:
        rectangle(c)
        if shape == "diagonal":
            marker(c, RIGHT, TOP)
            leader(c, UPPER_X, RIGHT, TOP)
            leader(c, UPPER_Y, RIGHT, TOP)
            text(c, UPPER_X[0] + FIELD_W + 4, 67, "X")
            text(c, UPPER_Y[0] + FIELD_W + 4, 95, "Y")
            fields += [(1010, UPPER_X), (1020, UPPER_Y)]
        else:
            dimension(c, LEFT, 236, RIGHT, 236)
            dimension(c, 316, TOP, 316, BOTTOM)
            text(c, WIDTH[0] - 12, 251, "W")
            text(c, 309, 128, "H")
            fields += [(1010, WIDTH), (1020, HEIGHT)]
        if shape == "centre":
            reference(c, (LEFT + RIGHT) // 2, (TOP + BOTTOM) // 2)
        else:
            reference(c, LEFT, BOTTOM)
        angle_mark(c, LEFT, BOTTOM)
        fields += [(1023, ANGLE), (1039, RADIUS)]
    fields += [(1021, REF_X), (1022, REF_Y), (1012, TOOL_CUT), (1013, TOOL_DIAMETER), (1014, TOOL_LENGTH)]
    return c, sorted(fields)


def page_144():
    c = panel(OPTIONS_W, OPTIONS_H)
    return c


PLUGINS = [("RimwayBoxa", "diagonal"), ("RimwayBoxb", "centre"), ("RimwayBoxc", "lowerleft"),
           ("RimwayOrb", "circle"), ("RimwayOval", "ellipse")]
LABELS = {("RimwayBoxb", 1023): "Angle of major axis", ("RimwayOval", 1023): "Angle of major axis"}


def write_png(name, canvas_or_rows):
    rows = canvas_or_rows.picture() if isinstance(canvas_or_rows, cam.Canvas) else canvas_or_rows
    # The CAM generator's writer adds a one-pixel border of "."; a page's
    # border is the colour key, a lead picture's the panel grey.
    grey = cam.PALETTE["."]
    if rows[0][0] == "G":
        cam.PALETTE["."] = cam.PALETTE["G"]
    try:
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(cam.png(rows))
    finally:
        cam.PALETTE["."] = grey


def main():
    rows = []
    for plugin, shape in PLUGINS:
        canvas, fields = page_143(shape)
        write_png("%s143.png" % plugin, canvas)
        for control, (x, y, w, h) in fields:
            label = LABELS.get((plugin, control), "")
            rows.append('{"%s", %d, %d, %d, %d, %d, "%s"},' % (plugin, control, x + 1, y + 1, w, h, label))
    write_png("Rimway144.png", page_144())
    for kind in range(5):
        write_png("Rimway%d.png" % (133 + kind), cam.lead_picture(kind, False))
        write_png("Rimway%d.png" % (138 + kind), cam.lead_picture(kind, True))
    with open(os.path.join(HERE, "ContourLayouts.inc"), "w") as out:
        out.write("// Written by make_pictures.py: the unlabelled fields of the main pages,\n"
                  "// placed beside their marks on the pages' pictures.\n")
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
