#!/usr/bin/env python3
"""Draws the set-up plug-in's pictures:

  Rigprep5004.png   the dialog's background: grey panel, title band, green
                    colour-key border
  Rigprep5005.png   the milling machine beside the machine kind: column,
                    spindle head, tool and table with a workpiece
  Rigprep5006.png   the lathe: headstock with its chuck, the bar, the
                    tail-stock and a tool on the turret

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

MAIN_W, MAIN_H = 700, 600
PIC_W, PIC_H = 200, 150


def blank():
    c = cam.Canvas(PIC_W, PIC_H)
    for y in range(PIC_H):
        for x in range(PIC_W):
            c.rows[y][x] = "p"
    return c


def box(c, x0, y0, x1, y1, colour="k", width=2):
    c.line(x0, y0, x1, y0, colour, width)
    c.line(x1, y0, x1, y1, colour, width)
    c.line(x1, y1, x0, y1, colour, width)
    c.line(x0, y1, x0, y0, colour, width)


def mill():
    c = blank()
    box(c, 20, 10, 50, 135)      # column
    box(c, 50, 14, 130, 44)      # head
    box(c, 95, 44, 115, 70)      # spindle
    box(c, 102, 70, 108, 92)     # tool
    box(c, 40, 110, 180, 122)    # table
    box(c, 80, 94, 150, 110, "m")  # workpiece
    box(c, 10, 135, 190, 142)    # base
    return c


def lathe():
    c = blank()
    box(c, 10, 30, 50, 110)      # headstock
    box(c, 50, 50, 66, 90)       # chuck
    box(c, 66, 62, 150, 78, "m")  # bar
    box(c, 160, 56, 190, 110)    # tail-stock
    c.line(150, 70, 160, 62, "k", 2)
    c.line(150, 70, 160, 78, "k", 2)
    box(c, 100, 96, 116, 120)    # turret tool
    c.line(108, 96, 108, 80, "k", 2)
    box(c, 5, 110, 195, 120)     # bed
    return c


def main():
    rim.write_png("Rigprep5004.png", rim.panel(MAIN_W, MAIN_H))
    rim.write_png("Rigprep5005.png", mill())
    rim.write_png("Rigprep5006.png", lathe())


if __name__ == "__main__":
    main()
