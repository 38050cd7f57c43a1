// Text output over pictures: plain text and text lifted by a white shade,
// for the skins and the splash window. Line breaks in a text start new
// lines, one line height apart.
#pragma once

#include "core/DeviceContext.h"

// Draws the text with its top-left corner at (x, y) in the colour, on a
// transparent background; the context's colours and background mode are
// restored. FALSE when nothing was drawn.
BOOL PlainTextOut(CDC* pDC, int x, int y, const char* text, int length, COLORREF colour);
// As PlainTextOut, with a white copy one pixel right and down beneath.
BOOL WhiteTextOut(CDC* pDC, int x, int y, const char* text, int length, COLORREF colour);
