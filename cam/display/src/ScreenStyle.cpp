#include "display/ScreenStyle.h"

#include <array>

namespace {

constexpr std::array<COLORREF, SCREEN_COLOR_COUNT> kFirstRunColors = {
    0xFFFFFF,  // background
    0x000000,  // contours and profiles
    0x000000,  // tools
    0x0000FF,  // rapid moves
    0xFF0000,  // feed moves
    0x0000FF,  // markers
    0xFF0000,  // direction arrows
    0xC000C0,  // segment numbers
    0xFF00FF,  // segment names
    0xC0C000,  // axes
    0xC0C0C0,  // stock
    0xFF0000,  // contour under the pointer
};

struct Style {
  std::array<COLORREF, SCREEN_COLOR_COUNT> colors = kFirstRunColors;
  LOGFONT font = CScreenStyle::MakeFont("MS Sans Serif", 10, 0);
};

Style& TheStyle() {
  static Style style;
  return style;
}

}  // namespace

COLORREF CScreenStyle::GetColor(int index) {
  if (index < 0 || index >= SCREEN_COLOR_COUNT) return 0;
  return TheStyle().colors[static_cast<size_t>(index)];
}

void CScreenStyle::SetColor(int index, COLORREF color) {
  if (index < 0 || index >= SCREEN_COLOR_COUNT) return;
  TheStyle().colors[static_cast<size_t>(index)] = color & 0x00FFFFFF;
}

const LOGFONT& CScreenStyle::GetFont() { return TheStyle().font; }

void CScreenStyle::SetFont(const LOGFONT& font) { TheStyle().font = font; }

LOGFONT CScreenStyle::MakeFont(const char* face, int points, int flags) {
  LOGFONT lf;
  lf.lfHeight = points;
  lf.lfWeight = (flags & 2) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (flags & 1) ? 1 : 0;
  lf.lfUnderline = (flags & 4) ? 1 : 0;
  lf.lfStrikeOut = (flags & 8) ? 1 : 0;
  SetFaceName(lf, face);
  return lf;
}

void CScreenStyle::Reset() { TheStyle() = Style(); }
