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
  IDB_WELCOME = 130,  // the welcome dialogs' background
  IDD_NCENGRAVE_PAGE1 = 132,
  IDD_NCENGRAVE_PAGE2 = 133,
  IDD_NCENGRAVE_PAGE3 = 134,
  IDD_PRECISION_TEXT = 135,
  IDD_PRECISION_TEXT_ADV = 136,
  IDD_WELCOME_CAD = 137,
  IDD_WELCOME_CAM = 138,
  IDS_FONT_BUTTONS = 139,  // "height,weight" of the welcome buttons
  IDS_FONT_CHARSET = 140,
  IDS_FONT_FACE = 141,
  IDS_FONT_TEXT = 142,     // of the footnote and side text
  IDS_FONT_HEADING = 143,
  IDB_PICK = 143,
  IDD_CHARSET = 209,
  IDD_ENGRAVE = 224,
  IDS_CHARSET_FIRST = 33200,  // the eighteen character-set names
  IDS_NO_TEXT = 34213,
  IDS_NO_OUTPUT_KIND = 34215,
  IDS_WIDTH_AND_HEIGHT_ZERO = 34216,
  IDS_NO_CONTOUR_NAME = 34217,
  IDS_NOT_A_CONTOUR_NAME = 34218,  // %1 the name
  IDS_NC_ENGRAVE_TEXT = 34224,     // what the NC engraving text opens with
  IDS_WELCOME_SIDE_TEXT = 34462,
};

void RegisterGlypheryStrings();
// The strings, the dialog templates and the pictures.
void RegisterGlypheryResources();

}  // namespace glyphery
