#!/usr/bin/env python3
"""Draws the engraving plug-in's pictures:

  Engraving134.png   the main dialog's background: grey panel, title band,
                     green colour-key border
  Engraving131.png   the engraving tool of the tool page: a shank that
                     narrows to a thin tip, with the overall length (L)
                     beside the long arrow, the tip length (S) and the tip
                     diameter (D) below

The drawing helpers are the contour plug-ins' generator's. Run after
changing a picture and commit what it writes:

    python3 make_pictures.py
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location(
    "rimway_pictures", os.path.join(HERE, "..", "..", "rimway", "res", "make_pictures.py"))
rim = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(rim)
cam = rim.cam
rim.HERE = HERE

MAIN_W, MAIN_H = 700, 640
TOOL_W, TOOL_H = 190, 220


def tool():
    c = cam.Canvas(TOOL_W, TOOL_H)
    for y in range(TOOL_H):
        for x in range(TOOL_W):
            c.rows[y][x] = "p"
    left, right, top, neck, tip_top, bottom = 70, 120, 12, 120, 150, 190
    c.line(left, top, right, top, "k", 2)
    c.line(left, top, left, neck, "k", 2)
    c.line(right, top, right, neck, "k", 2)
    # The cone down to the thin tip.
    c.line(left, neck, 90, tip_top, "k", 2)
    c.line(right, neck, 100, tip_top, "k", 2)
    c.line(90, tip_top, 90, bottom, "k", 2)
    c.line(100, tip_top, 100, bottom, "k", 2)
    c.line(90, bottom, 100, bottom, "k", 2)
    for y in range(top + 10, neck, 14):
        c.line(left + 4, y + 8, right - 4, y, "s", 1)
    rim.dimension(c, 150, top, 150, bottom)
    rim.text(c, 156, 28, "L")
    rim.dimension(c, 150, tip_top, 150, bottom)
    rim.text(c, 156, 160, "S")
    rim.dimension(c, 86, 208, 104, 208)
    rim.text(c, 40, 204, "D")
    return c


def main():
    rim.write_png("Engraving134.png", rim.panel(MAIN_W, MAIN_H))
    rim.write_png("Engraving131.png", tool())


if __name__ == "__main__":
    main()
