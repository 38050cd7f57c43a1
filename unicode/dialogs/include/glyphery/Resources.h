// Glyphery's resources: its strings, its dialog templates and its pictures,
// put into the process's tables once.
#pragma once

#include "core/Types.h"

namespace glyphery {

enum : UINT {
  IDD_ABOUTBOX = 100,
  IDS_ABOUTBOX = 101,
  IDD_GLYPHERY_DIALOG = 102,
  IDS_CLIPBOARD_DATA = 106,  // "Failed to get Clipboard data!"
  IDS_CLIPBOARD_OPEN = 107,  // "Failed to open Clipboard!"
  IDR_MAINFRAME = 128,
  IDB_PICK = 143,
  IDD_CHARSET = 209,
  IDD_ENGRAVE = 224,
  IDS_CHARSET_FIRST = 33200,  // the eighteen character-set names
  IDS_WIDTH_AND_HEIGHT_ZERO = 34216,
  IDS_NO_CONTOUR_NAME = 34217,
  IDS_NOT_A_CONTOUR_NAME = 34218,  // %1 the name
};

void RegisterGlypheryStrings();
// The strings, the dialog templates and the pictures.
void RegisterGlypheryResources();

}  // namespace glyphery
