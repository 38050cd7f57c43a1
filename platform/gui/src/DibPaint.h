// Painting a picture handed to CDC::StretchDIBits with a QPainter, for the
// contexts of this layer.
#pragma once

#include "core/DeviceContext.h"

class QPainter;

// Stretches the source part of the picture so that its top-left corner
// lands on device point from and its bottom-right on to (mirrored when to
// lies left of or above from). SRCINVERT XORs it onto the pixels, DSTINVERT
// inverts them. Returns the device rectangle painted, empty when nothing
// was (JPEG/PNG data Qt cannot read).
RECT PaintDibPicture(QPainter& painter, POINT from, POINT to, const RECT& source, const DIBPICTURE& picture,
                     DWORD dwRop);
