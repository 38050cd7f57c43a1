// The picture of a window as it is shown: its whole area, as a bitmap the
// caller releases with DeleteBitmap (gui/Bitmap.h).
#pragma once

#include "gui/Bitmap.h"

class CWnd;

// Null for a window not made yet or of no size.
HBITMAP CaptureWindowBitmap(CWnd* pWnd);
