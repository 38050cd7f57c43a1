// The tip a window asks the main window to show (message 0x781C: wParam
// the window, lParam this record, valid during the call): the mouse point in
// the window's client coordinates, the text and the flags.
#pragma once

#include "core/CString.h"
#include "gui/Wnd.h"

struct CTipRequest {
  enum : UINT { kOnlyWithoutDocument = 4 };  // shown only while no document is open
  const POINT* point = nullptr;
  CString text;
  UINT flags = 0;
};
