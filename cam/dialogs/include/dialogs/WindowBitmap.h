// A window's picture as a device-independent bitmap: converted at a colour
// depth and compression, written as a .bmp file, or captured straight into
// a CDib through a private temporary file.
#pragma once

#include <memory>

#include "core/Types.h"
#include "gui/Bitmap.h"

class CDib;
class CWnd;

// A new packed bitmap of the picture (header, colour table, pixels) at 1, 4
// or 8 bits on the fixed palettes (black and white, the 16 standard
// colours, 256 colours), 16, 24 or 32 bits; RLE4 at 4 bits and RLE8 at 8
// bits when asked. Null for no picture or another depth or compression.
std::unique_ptr<BYTE[]> BitmapToDib(HBITMAP bitmap, int bitCount, DWORD compression);
// Captures, converts and writes the window into a new file (an existing
// file is not written over); false when any step failed.
bool SaveWindowBitmap(CWnd* pWnd, int bitCount, DWORD compression, const char* lpszPath);

// The depth and compression of an export capture mode: 0 1 bit, 2 4 bits,
// 3 4 bits RLE4, 4 8 bits, 5 8 bits RLE8, 6 16 bits, 8 24 bits, 10 32 bits.
// False for any other mode.
bool CaptureModeFormat(int mode, int& bitCount, DWORD& compression);
// Captures the window at the mode into a file in a private temporary
// folder, loads it into dib and removes the folder. False (dib empty) when
// any step failed.
bool CaptureWindowDib(CWnd* pWnd, int mode, CDib& dib);
