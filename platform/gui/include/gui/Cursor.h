// Cursors: pictures registered under a numeric id at start-up with their
// hot spot (the pixel that points, from the top-left corner), loaded once
// and kept for the program's life. A window shows a cursor while the mouse
// is over it (CWnd::SetCursor).
#pragma once

#include "core/Types.h"

struct CursorObject;
using HCURSOR = const CursorObject*;

// path: a picture file or a Qt resource path; the picture's transparent
// pixels are left out.
void RegisterCursorResource(UINT id, const char* path, POINT hotSpot);
// The cursor registered under the id, the same handle every time; null when
// none is registered or its picture cannot be read.
HCURSOR LoadCursorResource(UINT id);
// The hot spot and size of a cursor; (0, 0) for null.
POINT GetCursorHotSpot(HCURSOR cursor);
SIZE GetCursorSize(HCURSOR cursor);
