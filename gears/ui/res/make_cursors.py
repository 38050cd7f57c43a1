#!/usr/bin/env python3
"""Draws the gear drawing's cursors and the program's icon with the CAM
view's cursor generator (cam/views/res/make_cursors.py) and writes them as
PNG files beside this script: cursor133.png (pan), cursor134.png (zoom
window), cursor139.png (dynamic zoom) and icon129.png. The hot spots are
registered by the view. Run it after changing a picture and commit the
PNG files; the build compiles them in (qt_add_resources).

    python3 make_cursors.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "cam", "views", "res"))
import make_cursors as cam  # noqa: E402


def zoom_window_134():
    c = cam.Canvas()
    cam.cross_hair(c, 16, 16, 14)
    for (a, b) in (((20, 20), (28, 20)), ((28, 20), (28, 28)), ((28, 28), (20, 28)), ((20, 28), (20, 20))):
        c.line(*a, *b)
    return c


def gear_129():
    """A gear wheel: rim with eight teeth round a hub."""
    c = cam.Canvas()
    c.circle(16, 16, 9)
    c.circle(16, 16, 3)
    for i in range(8):
        a = 2 * math.pi * i / 8
        for r in (10, 11, 12, 13):
            for da in (-0.12, 0.0, 0.12):
                c.dot(round(16 + r * math.cos(a + da)), round(16 + r * math.sin(a + da)))
    return c


PICTURES = {"cursor133.png": cam.pan_176, "cursor134.png": zoom_window_134,
            "cursor139.png": cam.magnifier_182, "icon129.png": gear_129}


if __name__ == "__main__":
    for name, draw in PICTURES.items():
        cam.write_png(os.path.join(HERE, name), draw().rgba())
