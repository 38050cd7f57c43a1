#!/usr/bin/env python3
"""Draws the main frame's status-panel and script-bar pictures with the CAM
program's picture generator (cam/dialogs/res/make_pictures.py) and writes
them as PNG files beside this script, named by their bitmap resource id:

  status144.png, status145.png   coolant off, on
  status147.png ... status153.png replay speed, slowest to fastest
  status162.png ... status164.png go button: halted, idle, running
  scripts361.png, scripts362.png  the script tool bar's strip, small
                                  (16 x 16 a button) and large (24 x 24)

Every picture gets the generator's one-pixel border of the background
colour, which a button leaves out. Run after changing a picture and commit
what it writes:

    python3 make_pictures.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "dialogs", "res"))
import make_pictures as cam  # noqa: E402

cam.PALETTE.update({
    "G": (20, 160, 50, 255),    # running green
    "L": (150, 210, 160, 255),  # idle green
    "R": (200, 30, 30, 255),    # halted red
    "B": (40, 120, 220, 255),   # coolant
    "Y": (240, 200, 40, 255),   # folder
    "W": (255, 255, 255, 255),
    "o": (230, 130, 20, 255),   # pencil
})

GO_W, GO_H = 30, 26
SPEED_W, SPEED_H = 44, 26


def fill_polygon(c, points, colour):
    ys = [p[1] for p in points]
    for y in range(int(min(ys)), int(max(ys)) + 1):
        xs = []
        for i, (x0, y0) in enumerate(points):
            x1, y1 = points[(i + 1) % len(points)]
            if (y0 <= y < y1) or (y1 <= y < y0):
                xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        for a, b in zip(xs[::2], xs[1::2]):
            c.line(a, y, b, y, colour)


def outline(c, points, colour):
    for i, (x0, y0) in enumerate(points):
        x1, y1 = points[(i + 1) % len(points)]
        c.line(x0, y0, x1, y1, colour)


def go(face):
    """The go button: a triangle pointing right in the colour of the state."""
    c = cam.Canvas(GO_W, GO_H)
    tri = [(9, 4), (23, 12.5), (9, 21)]
    fill_polygon(c, tri, face)
    outline(c, tri, "k")
    return c.picture()


def halted():
    """The halted run: two bars of a pause on red."""
    c = cam.Canvas(GO_W, GO_H)
    for x0 in (9, 17):
        fill_polygon(c, [(x0, 5), (x0 + 4, 5), (x0 + 4, 21), (x0, 21)], "R")
        outline(c, [(x0, 5), (x0 + 4, 5), (x0 + 4, 21), (x0, 21)], "k")
    return c.picture()


def coolant(on):
    """A nozzle; with the coolant on, drops below it."""
    c = cam.Canvas(GO_W, GO_H)
    nozzle = [(10, 2), (20, 2), (20, 7), (17, 11), (13, 11), (10, 7)]
    fill_polygon(c, nozzle, "d")
    outline(c, nozzle, "k")
    if on:
        for x, y in ((11, 15), (15, 14), (19, 15), (13, 20), (17, 20), (15, 24)):
            c.dot(x, y, "B", 2)
    else:
        c.line(8, 14, 22, 23, "R", 2)
        c.line(22, 14, 8, 23, "R", 2)
    return c.picture()


def speed(step):
    """A dial whose needle turns from the left (slowest, step -3) to the
    right (fastest, step 3)."""
    c = cam.Canvas(SPEED_W, SPEED_H)
    cx, cy, r = SPEED_W / 2 - 0.5, 21, 17
    c.arc(cx, cy, r, 0, 180, "k")
    c.line(cx - r, cy, cx + r, cy, "k")
    for k in range(7):
        a = math.radians(180 - k * 30)
        c.line(cx + (r - 3) * math.cos(a), cy - (r - 3) * math.sin(a), cx + r * math.cos(a), cy - r * math.sin(a),
               "G" if k > 3 else ("R" if k < 3 else "k"))
    a = math.radians(180 - (step + 3) * 30)
    c.line(cx, cy, cx + (r - 4) * math.cos(a), cy - (r - 4) * math.sin(a), "R", 2)
    c.dot(cx - 1, cy - 1, "k", 3)
    return c.picture()


# The script tool bar's buttons in the order of resource 361: browse, edit,
# run, the list's place (left empty) and export.
def folder(c, s):
    body = [(1 * s, 4 * s), (6 * s, 4 * s), (7 * s, 5 * s), (14 * s, 5 * s), (14 * s, 13 * s), (1 * s, 13 * s)]
    fill_polygon(c, body, "Y")
    outline(c, body, "k")


def button_browse(c, s):
    folder(c, s)
    for i in range(3):
        c.dot((5 + 3 * i) * s, 9 * s, "k", max(1, int(s)))


def button_edit(c, s):
    page = [(2 * s, 1 * s), (11 * s, 1 * s), (11 * s, 14 * s), (2 * s, 14 * s)]
    fill_polygon(c, page, "W")
    outline(c, page, "k")
    for y in (4, 7, 10):
        c.line(4 * s, y * s, 8 * s, y * s, "t")
    c.line(14 * s, 3 * s, 7 * s, 11 * s, "o", int(2 * s))
    c.dot(6 * s, 12 * s, "k", max(1, int(s)))


def button_run(c, s):
    page = [(1 * s, 1 * s), (9 * s, 1 * s), (9 * s, 14 * s), (1 * s, 14 * s)]
    fill_polygon(c, page, "W")
    outline(c, page, "k")
    tri = [(7 * s, 4 * s), (14 * s, 8 * s), (7 * s, 12 * s)]
    fill_polygon(c, tri, "G")
    outline(c, tri, "k")


def button_blank(c, s):
    pass


def button_export(c, s):
    page = [(1 * s, 1 * s), (9 * s, 1 * s), (9 * s, 14 * s), (1 * s, 14 * s)]
    fill_polygon(c, page, "W")
    outline(c, page, "k")
    c.line(6 * s, 8 * s, 14 * s, 8 * s, "b", max(1, int(s)))
    c.arrow(14 * s, 8 * s, 1, 0, "b")


SCRIPT_BUTTONS = [button_browse, button_edit, button_run, button_blank, button_export]


def strip(size):
    scale = size / 16.0
    rows = []
    cells = []
    for draw in SCRIPT_BUTTONS:
        c = cam.Canvas(size, size)
        draw(c, scale)
        cells.append(c.picture())
    for y in range(size):
        rows.append("".join(cell[y] for cell in cells))
    return rows


PICTURES = {
    "status144": coolant(False),
    "status145": coolant(True),
    "status162": halted(),
    "status163": go("L"),
    "status164": go("G"),
    "scripts361": strip(16),
    "scripts362": strip(24),
}
for _step in range(-3, 4):
    PICTURES["status%d" % (150 + _step)] = speed(_step)


def main():
    for name, rows in sorted(PICTURES.items()):
        with open(os.path.join(HERE, name + ".png"), "wb") as out:
            out.write(cam.png(rows))


if __name__ == "__main__":
    main()
