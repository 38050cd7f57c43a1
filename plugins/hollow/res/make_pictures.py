#!/usr/bin/env python3
"""Draws the pocket plug-ins' dialog pictures and writes the layout of the
fields that sit on them, so that the pictures and the dialogs agree:

  Hollow<name>143.png   each plug-in's dialog: the shape with its dimension
                        marks, hatched as the pocket, and the end mill with
                        its three dimensions, a green colour-key border
  PocketLayouts.inc     the unlabelled fields of each dialog, one row a
                        field: plug-in, control id, x, y, width, height and
                        a label for the few fields that carry one

The shapes, marks and tool are the contour plug-ins' (their picture
generator draws them). Run after changing a picture or a field and commit
what it writes:

    python3 make_pictures.py
"""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
# The contour plug-ins' generator, under a name of its own (it imports the
# CAM program's generator as make_pictures).
_spec = importlib.util.spec_from_file_location(
    "rimway_pictures", os.path.join(HERE, "..", "..", "rimway", "res", "make_pictures.py"))
rimway = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(rimway)

PLUGINS = [("HollowBoxa", "diagonal"), ("HollowBoxb", "centre"), ("HollowBoxc", "lowerleft"),
           ("HollowOrb", "circle"), ("HollowOval", "ellipse")]
LABELS = {("HollowBoxb", 1023): "Angle of major axis", ("HollowOval", 1023): "Angle of major axis"}


def inside(shape, x, y):
    """Whether a pixel lies inside the drawn shape (a little within it)."""
    cx, cy = (rimway.LEFT + rimway.RIGHT) / 2, (rimway.TOP + rimway.BOTTOM) / 2
    if shape == "circle":
        return math.hypot(x - cx, y - cy) < 54
    if shape == "ellipse":
        return ((x - cx) / 91) ** 2 + ((y - cy) / 48) ** 2 < 1
    return rimway.LEFT + 4 < x < rimway.RIGHT - 4 and rimway.TOP + 4 < y < rimway.BOTTOM - 4


def hatch(c, shape):
    """Thin diagonal lines over the pocket's area."""
    for y in range(rimway.TOP, rimway.BOTTOM):
        for x in range(rimway.LEFT, rimway.RIGHT):
            if (x + y) % 14 == 0 and inside(shape, x, y) and c.rows[y][x] == "p":
                c.rows[y][x] = "s"


def main():
    rows = []
    for plugin, shape in PLUGINS:
        canvas, fields = rimway.page_143(shape)
        hatch(canvas, shape)
        rimway.write_png(os.path.join(HERE, "%s143.png" % plugin), canvas)
        for control, (x, y, w, h) in fields:
            label = LABELS.get((plugin, control), "")
            rows.append('{"%s", %d, %d, %d, %d, %d, "%s"},' % (plugin, control, x + 1, y + 1, w, h, label))
    with open(os.path.join(HERE, "PocketLayouts.inc"), "w") as out:
        out.write("// Written by make_pictures.py: the unlabelled fields of the pocket dialogs,\n"
                  "// placed beside their marks on the dialogs' pictures.\n")
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
