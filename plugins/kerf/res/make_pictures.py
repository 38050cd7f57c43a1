#!/usr/bin/env python3
"""Draws the slot plug-ins' dialog pictures and writes the layout of the
fields that sit on them, so that the pictures and the dialogs agree:

  <name>5002.png    the dialog of each plug-in (500 x 490): the slot with
                    its reference points and dimensions, the end mill with
                    its cut depth, length and diameter, a green colour-key
                    border
  SlotLayouts.inc   the fields drawn on each picture, one row a field:
                    plug-in, control id, x, y, width, height and a label
                    for the few fields that carry one

The page helpers (panel, marks, letters) are the contour plug-ins' and the
drawing helpers the CAM program's picture generator's. Run after changing
a picture or a field and commit what it writes:

    python3 make_pictures.py
"""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location(
    "rimway_pictures", os.path.join(HERE, "..", "..", "rimway", "res", "make_pictures.py"))
rimway = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(rimway)
cam = rimway.cam

WIDTH, HEIGHT = 500, 490
FW, FH = 64, 22

# Field places: a column right of the sketch, two beside the sketch's
# reference point, and the tool's three.
A, B, C, D, E = (256, 62), (256, 86), (256, 128), (256, 152), (256, 192)
P1, P2 = (14, 168), (14, 192)
HOLLOW1, HOLLOW2 = (62, 150), (62, 174)
TOOL_CUT, TOOL_DIAMETER, TOOL_LENGTH = (356, 56), (340, 186), (420, 186)


def field_box(place):
    return (place[0], place[1], FW, FH)


def mark(c, place, letter):
    """The letter that names a field, left of it."""
    rimway.text(c, place[0] - 10, place[1] + 7, letter)


def lead(c, place, x, y):
    rimway.leader(c, field_box(place), x, y)


def tool(c):
    """The end mill lying along X: fluted body, shank, and its cut depth
    (S), length (L) and diameter (D)."""
    axis, r = 120, 18
    c.line(352, axis - r, 428, axis - r, "k", 2)
    c.line(352, axis + r, 428, axis + r, "k", 2)
    c.line(352, axis - r, 352, axis + r, "k", 2)
    for x in range(356, 428, 12):
        c.line(x, axis + r - 2, x + 8, axis - r + 2, "s", 1)
    c.line(428, axis - 15, 488, axis - 15, "k", 2)
    c.line(428, axis + 15, 488, axis + 15, "k", 2)
    c.line(488, axis - 15, 488, axis + 15, "k", 2)
    c.line(428, axis - r, 428, axis + r, "k", 2)
    rimway.dimension(c, 352, 92, 428, 92)
    rimway.text(c, 434, 88, "S")
    lead(c, TOOL_CUT, 390, 92)
    rimway.dimension(c, 344, axis - r, 344, axis + r)
    mark(c, TOOL_DIAMETER, "D")
    lead(c, TOOL_DIAMETER, 344, axis + r)
    rimway.dimension(c, 352, 152, 488, 152)
    mark(c, TOOL_LENGTH, "L")
    lead(c, TOOL_LENGTH, 440, 152)


def polar(cx, cy, r, degrees):
    a = math.radians(degrees)
    return cx + r * math.cos(a), cy - r * math.sin(a)


def arc_slot(c):
    """An arc slot about C from S (80°) to E (10°), with its round ends."""
    cx, cy, r, w = 40, 200, 120, 24
    c.arc(cx, cy, r + w / 2, 10, 80, "k", 2)
    c.arc(cx, cy, r - w / 2, 10, 80, "k", 2)
    for degrees, a0 in ((80, 80), (10, -170)):
        ex, ey = polar(cx, cy, r, degrees)
        c.arc(ex, ey, w / 2, a0, a0 + 180, "k", 2)
    c.arc(cx, cy, r, 10, 80, "g", 1)
    points = {"C": (cx, cy), "S": polar(cx, cy, r, 80), "E": polar(cx, cy, r, 10)}
    for x, y in points.values():
        rimway.marker(c, x, y)
    return cx, cy, r, w, points


def straight_slot(c, through):
    """A slot from S at 25° to E, its middle M; a through slot crosses the
    part (drawn thin) and has square ends."""
    sx, sy, length, w, degrees = 40, 150, 170, 30, 25
    ex, ey = polar(sx, sy, length, degrees)
    ux, uy = (ex - sx) / length, (ey - sy) / length
    nx, ny = -uy * w / 2, ux * w / 2
    c.line(sx + nx, sy + ny, ex + nx, ey + ny, "k", 2)
    c.line(sx - nx, sy - ny, ex - nx, ey - ny, "k", 2)
    if through:
        c.line(sx + nx, sy + ny, sx - nx, sy - ny, "k", 2)
        c.line(ex + nx, ey + ny, ex - nx, ey - ny, "k", 2)
        for x0, y0, x1, y1 in ((62, 66, 180, 66), (62, 206, 180, 206), (62, 66, 62, 206), (180, 66, 180, 206)):
            c.line(x0, y0, x1, y1, "d", 1)
    else:
        back = math.degrees(math.atan2(-uy, ux))
        c.arc(ex, ey, w / 2, back - 90, back + 90, "k", 2)
        c.arc(sx, sy, w / 2, back + 90, back + 270, "k", 2)
    c.line(sx, sy, ex, ey, "g", 1)
    points = {"S": (sx, sy), "E": (ex, ey), "M": ((sx + ex) / 2, (sy + ey) / 2)}
    for x, y in points.values():
        rimway.marker(c, x, y)
    # The angle to the X axis at the start.
    c.line(sx, sy, sx + 70, sy, "m")
    c.arc(sx, sy, 50, 0, degrees, "m", 1)
    return sx, sy, ex, ey, w, points


def pair(c, fields, ids, places, x, y):
    for control, place, letter in zip(ids, places, "XY"):
        fields.append((control, place))
        mark(c, place, letter)
        lead(c, place, x, y)


def page(plugin):
    c = rimway.panel(WIDTH, HEIGHT)
    tool(c)
    fields = [(1012, TOOL_CUT), (1013, TOOL_DIAMETER), (1014, TOOL_LENGTH)]
    family, variant = plugin[:8], int(plugin[-1])
    if family == "Kerfbend":
        cx, cy, r, w, points = arc_slot(c)
        sx, sy = points["S"]
        ex, ey = points["E"]
        wx, wy = polar(cx, cy, r + w / 2, 10)
        angle_at = polar(cx, cy, 40, 45)
        c.arc(cx, cy, 40, 10, 80, "m", 1)
        if variant in (1, 2):
            pair(c, fields, (1010, 1020), (HOLLOW1, HOLLOW2), cx, cy)
        if variant == 1:
            pair(c, fields, (1021, 1022), (A, B), sx, sy)
            fields.append((1023, C))
            mark(c, C, "A")
            lead(c, C, *angle_at)
        elif variant == 2:
            fields += [(1021, A), (1022, C), (1023, D)]
            lead(c, A, *polar(cx, cy, r * 0.7, 45))
            c.line(cx, cy, *polar(cx, cy, r, 45), "m")
            lead(c, C, *polar(cx, cy, 30, 80))
            mark(c, D, "A")
            lead(c, D, *angle_at)
        else:
            fields += [(1021, A), (1022, B), (1010, C), (1020, D), (1023, E), (1039, HOLLOW1)]
            for place, letter in ((A, "X"), (B, "Y"), (C, "X"), (D, "Y")):
                mark(c, place, letter)
            lead(c, A, sx, sy)
            lead(c, C, ex, ey)
            c.line(cx, cy, *polar(cx, cy, r, 45), "m")
            lead(c, E, *polar(cx, cy, r * 0.7, 45))
            lead(c, HOLLOW1, wx, wy)
        if variant != 3:
            fields.append((1039, E))
            mark(c, E, "W")
            lead(c, E, wx, wy)
        return c, fields
    through = family == "Kerfthru"
    sx, sy, ex, ey, w, points = straight_slot(c, through)
    length_id, angle_id, width_id = (1022, 1023, 1021) if through else (1021, 1022, 1023)
    reference = points["M"] if variant == 3 else points["S"]
    pair(c, fields, (1010, 1020), (P1, P2), *reference)
    if variant == 2:
        pair(c, fields, (1021, 1022), (A, B), ex, ey)
        width_id = 1023
    else:
        fields += [(length_id, A), (angle_id, C)]
        mark(c, A, "L")
        lead(c, A, (sx + ex) / 2 + 10, (sy + ey) / 2 - 20)
        if through:
            mark(c, C, "A")
        lead(c, C, sx + 48, sy - 10)
    fields.append((width_id, E))
    mark(c, E, "W")
    lead(c, E, ex + 6, ey + 12)
    return c, fields


PLUGINS = ["Kerfbend1", "Kerfbend2", "Kerfbend3", "Kerfline1", "Kerfline2", "Kerfline3",
           "Kerfthru1", "Kerfthru2", "Kerfthru3"]
LABELS = {
    ("Kerfbend2", 1021): "Promień", ("Kerfbend2", 1022): "Kąt początkowy",
    ("Kerfbend3", 1021): "Początek", ("Kerfbend3", 1010): "Koniec", ("Kerfbend3", 1023): "Promień",
    ("Kerfbend3", 1039): "Szerokość",
    ("Kerfline1", 1022): "Kąt względem osi X", ("Kerfline3", 1022): "Kąt względem osi X",
}


def main():
    rows = []
    for plugin in PLUGINS:
        canvas, fields = page(plugin)
        rimway.write_png(os.path.join(HERE, "%s5002.png" % plugin), canvas)
        for control, (x, y) in sorted(fields):
            label = LABELS.get((plugin, control), "")
            rows.append('{"%s", %d, %d, %d, %d, %d, "%s"},' % (plugin, control, x, y, FW, FH, label))
    with open(os.path.join(HERE, "SlotLayouts.inc"), "w") as out:
        out.write("// Written by make_pictures.py: the fields drawn on the slot dialogs'\n"
                  "// pictures, placed beside their marks.\n")
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
