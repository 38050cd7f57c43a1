// The screen colours and the screen font that the picture of the CAM program
// is drawn with. The application copies them from its display settings at
// start-up and after the preferences change them; until then they hold the
// first-run defaults.
#pragma once

#include "core/DeviceContext.h"
#include "core/Types.h"

// Indexes of the screen colour table.
enum : int {
  SCREEN_BACKGROUND = 0,
  SCREEN_CONTOURS = 1,
  SCREEN_TOOLS = 2,
  SCREEN_RAPID_MOVES = 3,
  SCREEN_FEED_MOVES = 4,
  SCREEN_MARKERS = 5,
  SCREEN_ARROWS = 6,
  SCREEN_SEGMENT_NUMBERS = 7,
  SCREEN_SEGMENT_NAMES = 8,
  SCREEN_AXES = 9,
  SCREEN_STOCK = 10,
  SCREEN_HOT_CONTOUR = 11,
  SCREEN_COLOR_COUNT = 12,
};

class CScreenStyle {
 public:
  // Colour of the index; 0 for an index outside the table.
  static COLORREF GetColor(int index);
  static void SetColor(int index, COLORREF color);
  // The screen font, height in points.
  static const LOGFONT& GetFont();
  static void SetFont(const LOGFONT& font);
  // Builds the screen font from a face, a size in points and the style
  // bits 1 italic, 2 bold, 4 underline, 8 strike-out.
  static LOGFONT MakeFont(const char* face, int points, int flags);
  // Back to the first-run colours and font.
  static void Reset();
};
