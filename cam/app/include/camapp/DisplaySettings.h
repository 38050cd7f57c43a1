// The display and input settings the CAM program reads too often to go to
// the settings store each time: loaded once at start (COmbrixApp::
// LoadSettings), changed in place by the preferences, saved at exit.
#pragma once

#include "core/CString.h"
#include "core/DeviceContext.h"
#include "core/Types.h"

struct DisplaySettings {
  static constexpr int kColorCount = 12;
  static constexpr int kCustomColorCount = 16;

  // 0 background, 1 contours, 2 tools, 3 rapid moves, 4 feed moves,
  // 5 markers, 6 direction arrows, 7 span numbers, 8 contour names,
  // 9 axes, 10 billet, 11 the contour under the pointer.
  COLORREF colors[kColorCount] = {};
  COLORREF rulerBackground = 0;
  COLORREF rulerText = 0;
  COLORREF customColors[kCustomColorCount] = {};
  CString screenFontName;
  int screenFontSize = 0;
  int screenFontFlags = 0;  // 1 italic, 2 bold, 4 underline, 8 strike-out
  CString printerFontName;
  int printerFontSize = 0;
  int printerFontFlags = 0;
  LOGFONT screenFont;
  LOGFONT printerFont;
  int jobOptions = 0;
  int approach = 0;
  int drawRapidMoves = 0;
};

// The process's settings.
DisplaySettings& TheDisplaySettings();

// The colours a first run starts with.
COLORREF FirstRunScreenColor(int index);

// A font record from a name, size and style bits (1 italic, 2 bold, 4
// underline, 8 strike-out).
void BuildDisplayFont(LOGFONT& font, const CString& name, int size, int flags);
// Rebuilds the two fonts from their names, sizes and style bits.
void BuildDisplayFonts(DisplaySettings& settings);
void BuildDisplayFonts();

// The colours page's defaults: index 1 to 11 the colours 0 to 10, 12 the
// ruler background, 13 the ruler text, 14 colour 11; 0 for any other.
COLORREF GetDefaultScreenColor(int index);

// The keys of the digitising mode: rows of (action bit, key), the end row
// with action 0. One action may have more than one key.
struct DigitiseHitkey {
  DWORD action;
  int key;
};
constexpr int kDigitiseHitkeyRows = 20;
extern DigitiseHitkey DigitiseHitkeys[kDigitiseHitkeyRows];
// Puts back the built-in keys.
void ResetDigitiseHitkeys();
// The settings value name of an action; null for an action not in the table.
const char* DigitiseHitkeyName(DWORD action);
// The action of the first row holding the key (letters in either case);
// 0 when none.
DWORD FindDigitiseHitkeyAction(int key);
