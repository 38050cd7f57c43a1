#!/usr/bin/env python3
"""Draws the drilling plug-ins' pictures and writes the places of the
fields that sit on the grid and pitch-circle backgrounds, so that the
pictures and the dialogs agree:

  Pointbore130.png ... 136   the tools of the cycle pages: counter bore
                             (130), centre drill (131), drill (132), second
                             counter bore (133), reamer (135), tap (136),
                             each with its length (L), cutting length (S)
                             and diameter (D)
  <plug-in>134.png           the main dialog's background: grey panel,
                             title band, green colour-key border, and for
                             the grid and the pitch circle the layout with
                             its dimensions
  ../../framework/src/DrillLayouts.inc
                             the unlabelled layout fields, one row a field:
                             plug-in, control id, x, y, width, height, label

The drawing helpers are the contour plug-ins' generator's (and through it
the CAM program's). Run after changing a picture or a field and commit what
it writes:

    python3 make_pictures.py
"""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location(
    "rimway_pictures", os.path.join(HERE, "..", "..", "rimway", "res", "make_pictures.py"))
rim = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(rim)
cam = rim.cam
rim.HERE = HERE  # the pictures go beside this script

rim.GLYPHS.update({
    "P": ["mmmm.", "m...m", "m...m", "mmmm.", "m....", "m....", "m...."],
    "N": ["m...m", "mm..m", "m.m.m", "m..mm", "m...m", "m...m", "m...m"],
    "1": ["..m..", ".mm..", "..m..", "..m..", "..m..", "..m..", ".mmm."],
    "2": [".mmm.", "m...m", "....m", "...m.", "..m..", ".m...", "mmmmm"],
})

MAIN_W, MAIN_H = 700, 664
TOOL_W, TOOL_H = 190, 220
FIELD_W, FIELD_H = 76, 22
FIELD_X = 44
FIELD_TOP = 60
FIELD_STEP = 28


def field(n):
    return (FIELD_X, FIELD_TOP + FIELD_STEP * n, FIELD_W, FIELD_H)


def hole(c, x, y, r=7):
    c.arc(x, y, r, 0, 360, "k", 2)
    c.line(x - r - 4, y, x + r + 4, y, "m")
    c.line(x, y - r - 4, x, y + r + 4, "m")


def grid(c, fields):
    """Three by two holes from the first hole (X, Y), the pitches P1 and P2
    and the counts N1 and N2."""
    x0, y0, p1, p2 = 180, 250, 100, 90
    for j in range(2):
        for i in range(3):
            hole(c, x0 + p1 * i, y0 - p2 * j)
    rim.marker(c, x0, y0)
    rim.dimension(c, x0, 282, x0 + p1, 282)
    rim.dimension(c, 408, y0, 408, y0 - p2)
    labels = ["X", "Y", "P1", "P2", "N1", "N2"]
    for n, word in enumerate(labels):
        rim.text(c, 16 if len(word) == 1 else 12, FIELD_TOP + FIELD_STEP * n + 7, word)
        fields.append((1014 + n, field(n)))
    rim.leader(c, field(0), x0 - 2, y0)
    rim.leader(c, field(1), x0 - 2, y0)
    rim.text(c, x0 + p1 // 2 - 7, 288, "P1")
    rim.text(c, 414, y0 - p2 // 2 - 4, "P2")
    rim.text(c, x0 + p1 - 7, y0 - p2 - 24, "N1")
    rim.text(c, x0 + 12, y0 - p2 // 2 - 4, "N2")  # clear of the leaders from X and Y


def ring(c, fields):
    """Eight holes on the pitch circle D about the centre (X, Y), the angle
    A to the first hole and the count N."""
    cx, cy, r = 300, 176, 100
    c.arc(cx, cy, r, 0, 360, "m", 1)
    for i in range(8):
        a = math.radians(20 + 45 * i)
        hole(c, cx + r * math.cos(a), cy - r * math.sin(a))
    rim.marker(c, cx, cy)
    rim.dimension(c, cx - r, cy + r + 14, cx + r, cy + r + 14)
    c.line(cx, cy, cx + r + 20, cy, "m")
    c.line(cx, cy, cx + r * math.cos(math.radians(20)), cy - r * math.sin(math.radians(20)), "m")
    c.arc(cx, cy, 60, 0, 20, "m", 1)
    rim.text(c, cx + 66, cy - 16, "A")
    rim.text(c, cx - 4, cy + r + 20, "D")
    for n, word in enumerate(["D", "X", "Y", "A", "N"]):
        rim.text(c, 16, FIELD_TOP + FIELD_STEP * n + 7, word)
        fields.append((1014 + n, field(n)))
    rim.leader(c, field(1), cx - 2, cy)
    rim.leader(c, field(2), cx - 2, cy)


def background(layout):
    c = rim.panel(MAIN_W, MAIN_H)
    fields = []
    if layout == "grid":
        grid(c, fields)
    elif layout == "ring":
        ring(c, fields)
    return c, fields


def tool(kind):
    """A tool of a cycle page with its three dimensions: L the overall
    length beside the long arrow, S the cutting length at the tip, D the
    diameter below."""
    c = cam.Canvas(TOOL_W, TOOL_H)
    for y in range(TOOL_H):
        for x in range(TOOL_W):
            c.rows[y][x] = "p"
    left, right, top, bottom = 70, 120, 12, 190
    cut = 120
    shank = 62 if kind in ("bore", "bore2") else 70
    c.line(left + 6, top, right - 6, top, "k", 2)
    c.line(left + 6, top, left + 6, cut, "k", 2)
    c.line(right - 6, top, right - 6, cut, "k", 2)
    c.line(left, cut, right, cut, "k", 2)
    c.line(left, cut, left, bottom, "k", 2)
    c.line(right, cut, right, bottom, "k", 2)
    if kind in ("drill", "centre"):
        tip = bottom + 14 if kind == "drill" else bottom + 8
        c.line(left, bottom, (left + right) / 2, tip, "k", 2)
        c.line(right, bottom, (left + right) / 2, tip, "k", 2)
    else:
        c.line(left, bottom, right, bottom, "k", 2)
    if kind == "tap":
        for y in range(cut + 6, bottom, 8):
            c.line(left - 4, y, right + 4, y + 4, "s", 1)
    elif kind in ("bore", "bore2"):
        c.line(left - 14, bottom - 30, right + 14, bottom - 30, "k", 2)
        c.line(left - 14, bottom - 30, left - 14, bottom, "k", 2)
        c.line(right + 14, bottom - 30, right + 14, bottom, "k", 2)
        c.line(left - 14, bottom, right + 14, bottom, "k", 2)
    elif kind == "ream":
        for x in range(left + 8, right, 10):
            c.line(x, cut + 4, x, bottom - 4, "s", 1)
    else:
        for y in range(cut + 8, bottom, 12):
            c.line(left + 2, y + 8, right - 2, y, "s", 1)
    rim.dimension(c, 150, top, 150, bottom)
    rim.text(c, 156, 28, "L")
    rim.dimension(c, 150, cut, 150, bottom)
    rim.text(c, 156, 150, "S")
    rim.dimension(c, left, 208, right, 208)
    rim.text(c, 40, 204, "D")
    return c


TOOLS = [(130, "bore"), (131, "centre"), (132, "drill"), (133, "bore2"), (135, "ream"), (136, "tap")]
PLUGINS = [("PointboreScatter", "points"), ("PointboreArray", "grid"), ("PointboreRing", "ring")]


def main():
    rows = []
    for plugin, layout in PLUGINS:
        canvas, fields = background(layout)
        rim.write_png("%s134.png" % plugin, canvas)
        for control, (x, y, w, h) in sorted(fields):
            rows.append('{"%s", %d, %d, %d, %d, %d, ""},' % (plugin, control, x, y, w, h))
    for number, kind in TOOLS:
        rim.write_png("Pointbore%d.png" % number, tool(kind))
    target = os.path.join(HERE, "..", "..", "framework", "src", "DrillLayouts.inc")
    with open(target, "w") as out:
        out.write("// Written by make_pictures.py: the unlabelled fields of the grid and\n"
                  "// pitch-circle dialogs, placed beside their marks on the background.\n")
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
