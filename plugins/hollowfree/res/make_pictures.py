#!/usr/bin/env python3
"""Draws the free-shape plug-ins' pictures:

  hollowfree/res/HollowFree143.png        the pocket's main page: a free
                                          contour hatched as the pocket with
                                          an island left standing, and the
                                          end mill with its three dimensions
  hollowfree/res/HollowFree144.png        the options page's panel
  hollowfree/res/HollowFree17034..17037   the strategies: contouring
                                          inwards, one-way and two-way
                                          linear, contouring outwards
  rimwayfree/res/RimwayFree143.png        the contour's main page: the free
                                          contour with the tool's path
  skimcut/res/Skimcut5002.png             the face mill's dialog: the cutter
                                          over the skimmed surface

The panels, marks and end mill are the contour plug-ins' (their picture
generator draws them). Run after changing a picture and commit what it
writes:

    python3 make_pictures.py
"""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PLUGINS = os.path.join(HERE, "..", "..")
_spec = importlib.util.spec_from_file_location(
    "rimway_pictures", os.path.join(PLUGINS, "rimway", "res", "make_pictures.py"))
rimway = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(rimway)
cam = rimway.cam

# The free contour in the page's lower left, under the contour name and
# hints: straight sides and one rounded end, and a square island.
OUTLINE = [(60, 300), (60, 236), (250, 222), (330, 240)]
ISLAND = (150, 250, 190, 286)


def free_shape(c):
    for (x0, y0), (x1, y1) in zip(OUTLINE, OUTLINE[1:]):
        c.line(x0, y0, x1, y1, "k", 2)
    c.arc(330, 270, 30, 90, -90, "k", 2)
    c.line(330, 300, 60, 300, "k", 2)


def inside(x, y):
    if not 62 < x < 358 or not 238 < y < 298:
        return False
    top = 236 - (x - 60) * 14 / 190 if x < 250 else 222 + (x - 250) * 18 / 80
    return y > top + 3 and (x < 330 or math.hypot(x - 330, y - 270) < 27)


def island(c):
    x0, y0, x1, y1 = ISLAND
    for a, b in (((x0, y0), (x1, y0)), ((x1, y0), (x1, y1)), ((x1, y1), (x0, y1)), ((x0, y1), (x0, y0))):
        c.line(a[0], a[1], b[0], b[1], "k", 2)


def page_pocket():
    c = rimway.panel(rimway.MAIN_W, rimway.MAIN_H)
    rimway.tool(c)
    free_shape(c)
    island(c)
    x0, y0, x1, y1 = ISLAND
    for y in range(210, 312):
        for x in range(60, 362):
            if (x + y) % 12 == 0 and inside(x, y) and not (x0 - 2 <= x <= x1 + 2 and y0 - 2 <= y <= y1 + 2):
                c.rows[y][x] = "s"
    return c


def page_contour():
    c = rimway.panel(rimway.MAIN_W, rimway.MAIN_H)
    rimway.tool(c)
    free_shape(c)
    # The tool's path a little outside, with its direction.
    path = [(52, 308), (52, 230), (250, 214), (330, 232)]
    for (x0, y0), (x1, y1) in zip(path, path[1:]):
        c.line(x0, y0, x1, y1, "b")
    c.arc(330, 270, 38, 90, -90, "b")
    c.line(330, 308, 52, 308, "b")
    c.arrow(160, 222, 1, -0.07, "b")
    rimway.start_point(c, 52, 270)
    return c


def strategy(kind):
    """A pocket 160 x 110 with the cutter's path: 0 inwards, 1 outwards,
    2 one-way linear, 3 two-way linear."""
    c = cam.Canvas(160, 110)
    for y in range(110):
        for x in range(160):
            c.rows[y][x] = "w"
    c.line(8, 8, 151, 8, "k", 2)
    c.line(151, 8, 151, 101, "k", 2)
    c.line(151, 101, 8, 101, "k", 2)
    c.line(8, 101, 8, 8, "k", 2)
    if kind in (0, 1):
        for i, d in enumerate(range(18, 52, 11)):
            x0, y0, x1, y1 = 8 + d, 8 + d * 0.65, 151 - d, 101 - d * 0.65
            c.line(x0, y0, x1, y0, "b")
            c.line(x1, y0, x1, y1, "b")
            c.line(x1, y1, x0, y1, "b")
            c.line(x0, y1, x0, y0, "b")
        if kind == 0:
            c.arrow(70, 35, 1, 1, "r")
        else:
            c.arrow(35, 22, -1, -1, "r")
    else:
        for i, y in enumerate(range(20, 96, 12)):
            c.line(18, y, 141, y, "b")
            if kind == 2:
                c.arrow(141, y, 1, 0, "b")
            else:
                c.arrow(141 if i % 2 == 0 else 18, y, 1 if i % 2 == 0 else -1, 0, "b")
                if y + 12 < 96:
                    c.line(141 if i % 2 == 0 else 18, y, 141 if i % 2 == 0 else 18, y + 12, "b")
    return c


def skimcut():
    c = rimway.panel(780, 640)
    # The face mill: shank, body, inserts; the skimmed layer below it.
    c.line(555, 60, 615, 60, "k", 2)
    c.line(555, 60, 555, 150, "k", 2)
    c.line(615, 60, 615, 150, "k", 2)
    c.line(500, 150, 660, 150, "k", 2)
    c.line(500, 150, 500, 240, "k", 2)
    c.line(660, 150, 660, 240, "k", 2)
    c.line(500, 240, 660, 240, "k", 2)
    for x in range(508, 660, 22):
        c.line(x, 228, x + 10, 240, "s", 2)
    c.line(440, 240, 760, 240, "m")
    for x in range(440, 760, 10):
        c.line(x, 250, x + 10, 240, "s")
    rimway.dimension(c, 486, 60, 486, 240)
    rimway.text(c, 474, 52, "L")
    rimway.dimension(c, 672, 200, 672, 240)
    rimway.text(c, 676, 186, "S")
    rimway.dimension(c, 500, 256, 660, 256)
    rimway.text(c, 520, 268, "D")
    return c


def write(folder, name, canvas):
    target = os.path.join(PLUGINS, folder, "res")
    here = rimway.HERE
    rimway.HERE = target
    try:
        rimway.write_png(name, canvas)
    finally:
        rimway.HERE = here


def main():
    write("hollowfree", "HollowFree143.png", page_pocket())
    write("hollowfree", "HollowFree144.png", rimway.panel(640, 560))
    for kind, number in ((0, 17034), (2, 17035), (3, 17036), (1, 17037)):
        write("hollowfree", "HollowFree%d.png" % number, strategy(kind))
    write("rimwayfree", "RimwayFree143.png", page_contour())
    write("skimcut", "Skimcut5002.png", skimcut())


if __name__ == "__main__":
    main()
