// Fonts from LOGFONT records. The suite's dialogs and pictures name the
// Windows faces (Arial, Times New Roman, Courier New, MS Shell Dlg); they
// are drawn with the Liberation faces, which have the same metrics.
#pragma once

#include "core/DeviceContext.h"

class QFont;

// lfQuality value that asks for text without antialiasing.
constexpr BYTE NONANTIALIASED_QUALITY = 3;

// Registers the metric stand-ins with Qt; later calls do nothing.
void EnsureFontSubstitutes();

// The font of a request whose lfHeight is in logical units, pixelsPerUnit
// pixels each: below 0 the character (em) height, above 0 the cell height
// (ascent plus descent), 0 the default GUI height. An empty face is the
// default GUI face.
QFont QFontFromLogFont(const LOGFONT& lf, double pixelsPerUnit = 1.0);

// The stock DEFAULT_GUI_FONT: MS Shell Dlg, 8 points at 96 pixels per inch.
LOGFONT DefaultGuiLogFont();
