#include "display/TessalyFontEx.h"

#include <cmath>
#include <cstring>

#include <string>

#include "core/CodePage.h"
#include "core/Folders.h"
#include "display/C3dView.h"
#include "quadrel/GeomConst.h"

IMPLEMENT_DYNAMIC(CTessalyFontEx, CTessalyFont)

namespace {

// A name from a document is only ever a file of the font folder: anything
// that could lead out of it is refused like an empty name.
bool IsBareFileName(const char* name) {
  if (!name || !*name) return false;
  if (std::strchr(name, '/') || std::strchr(name, '\\')) return false;
  return std::strcmp(name, ".") != 0 && std::strstr(name, "..") == nullptr;
}

// Turns world points about a centre by an angle in radians.
class CRotation {
 public:
  CRotation(const C3dPoint& centre, double radians)
      : m_centre(centre), m_cos(std::cos(radians)), m_sin(std::sin(radians)) {}
  C3dPoint operator()(double x, double y) const {
    const double dx = x - m_centre.x, dy = y - m_centre.y;
    return C3dPoint(m_centre.x + dx * m_cos - dy * m_sin, m_centre.y + dx * m_sin + dy * m_cos, 0.0);
  }

 private:
  C3dPoint m_centre;
  double m_cos, m_sin;
};

}  // namespace

CTessalyFontEx::~CTessalyFontEx() = default;

int CTessalyFontEx::LoadFont(const char* name) {
  if (!IsBareFileName(name)) return FONT_NOT_OPENED;
  // Names come back from the dialogs with their letter case changed
  // ("Rowmand.strk"); the file is found whatever its case.
  const CString path = folders::ResolvePath(folders::JoinPath(folders::AppDataFolder("Fonts").str(), name).str());
  return CTessalyFont::LoadFont(path.GetString());
}

void CTessalyFontEx::Attribute(double height, double width, int angle, int style, int align, int valign,
                               int colour) {
  // The character spacing is the font's own; the views do not set it.
  const int spacing = static_cast<int>(std::lround(m_dSpacing * 10.0));
  CTessalyFont::Attribute(height, width, spacing, static_cast<COLORREF>(colour), align,
                          (style & kStyleBold) != 0, (style & kStyleItalic) != 0);
  m_dAngle = angle / 10.0;
  m_nVAlign = valign;
}

// A stroke font holds its characters under their codes in the suite's
// 8-bit code page; the text is UTF-8. A character the code page lacks is
// a "?".
C3dPoint CTessalyFontEx::GetTextExtent(const CString& text) {
  const std::string codes = codepage::ToAnsi(text.GetString());
  return CTessalyFont::GetTextExtent(codes.c_str(), static_cast<int>(codes.size()));
}

void CTessalyFontEx::DrawText(C3dView& view, const C3dPoint& at, const CString& text) {
  const int oldMode = view.SetROP2(R2_COPYPEN);
  int penWidth = view.WorldToPixels(m_dHeight / 50.0);
  if (m_bBold) penWidth *= 2;
  CPen* oldPen = view.SetPen(PS_SOLID, penWidth, m_crColour);

  double sx = 0, sy = 0;
  GetXYscale(sx, sy);
  const CRotation turn(at, m_dAngle * quadrel::kPi / 180.0);
  const C3dPoint extent = GetTextExtent(text);
  double dx = 0;
  switch (((m_nAlign % 3) + 3) % 3) {
    case 0: dx = -extent.x; break;
    case 2: dx = -extent.x / 2.0; break;
    default: break;
  }
  const double dy = m_nVAlign == kHangBelow ? -(m_dBoxHeight * sy) : 0.0;
  const double gap = (m_bBold ? 1.1 : 1.0) * m_dCharGap;
  const double slant = m_bItalic ? m_dSlant : 0.0;

  double x = 0;
  view.MoveTo(turn(at.x + dx, at.y));
  int previousWidth = 0;
  bool afterBlank = true;  // the first character does not advance
  const std::string codes = codepage::ToAnsi(text.GetString());
  for (const char byte : codes) {
    const int code = static_cast<unsigned char>(byte);
    if (!afterBlank) {
      x += (gap + previousWidth) * sx;
      view.MoveTo(turn(at.x + dx + x, at.y));
    }
    if (code == ' ') {
      x += m_dSpaceAdvance * sx;
      view.MoveTo(turn(at.x + dx + x, at.y));
      afterBlank = true;
      continue;
    }
    afterBlank = false;
    auto place = [&](double u, double v) {
      return turn(at.x + dx + x + u * sx + v * slant * sy, at.y + dy + v * sy);
    };
    CTessalyChar* glyph = GetChar(code);
    if (!glyph) {
      // A box for a character the font does not have.
      previousWidth = static_cast<int>(std::lround(m_dMissingAdvance));
      const double w = m_dMissingAdvance, h = m_dBoxHeight / 2.0;
      view.MoveTo(place(0, 0));
      view.LineTo(place(w, 0));
      view.LineTo(place(w, h));
      view.LineTo(place(0, h));
      view.LineTo(place(0, 0));
      continue;
    }
    TESSALYCHARMETRICS metrics;
    glyph->GetMetrics(metrics);
    previousWidth = metrics.nWidth;
    C3dPoint curve[4];
    int count = 0;
    for (int n = 0; n < glyph->EnumPoints(); ++n) {
      BYTE flag = 0;
      POINT uv;
      glyph->GetPoint(n, flag, uv);
      const C3dPoint q = place(uv.x, uv.y);
      if (flag == quadrel::kStrokeLineTo) {
        view.LineTo(q);
      } else if (flag == quadrel::kStrokeMoveTo) {
        view.MoveTo(q);
      } else if (flag == quadrel::kStrokeBezier) {
        if (count == 0) curve[count++] = view.GetCurrentPosition();
        curve[count++] = q;
        if (count == 4) {
          view.DrawBezier(curve[0], curve[1], curve[2], curve[3]);
          view.MoveTo(q);
          curve[0] = q;
          count = 1;
        }
      }
    }
  }
  view.SelectPen(oldPen);
  view.SetROP2(oldMode);
}

CViewStrokeFont* MakeTessalyFontEx() { return new CTessalyFontEx; }

void InstallTessalyFontEx() {
  const StrokeFontFactory previous = SetStrokeFontFactory(&MakeTessalyFontEx);
  if (previous) SetStrokeFontFactory(previous);
}
