// Text of the drawing layer: the cached point font with its colour and
// alignment, and text measured in world units and drawn at a world point.
#include <cmath>
#include <cstring>

#include "display/C3dView.h"
#include "display/StrokeFont.h"
#include "quadrel/GeomConst.h"

namespace {

// Shared by all views. Without a factory SelectStrokeFont returns null; without a hook a failed
// load goes unreported.
StrokeFontFactory g_strokeFontFactory = nullptr;
StrokeFontMessageHook g_strokeFontMessageHook = nullptr;

// The offset from a text line to the one above it, at right angles to the
// writing (angle in tenths of a degree).
void LineStep(double h, int angle, double& dx, double& dy) {
  // Angle 0 gives 90 degrees and a step of (0, h), straight up; angle 900 gives 180 degrees and a
  // step of (-h, 0).
  const double a = (angle / 10.0 + 90.0) * quadrel::kPi / 180.0;
  dx = h * std::cos(a);
  dy = h * std::sin(a);
}

}  // namespace

StrokeFontMessageHook SetStrokeFontMessageHook(StrokeFontMessageHook hook) {
  StrokeFontMessageHook previous = g_strokeFontMessageHook;
  g_strokeFontMessageHook = hook;
  return previous;
}

// A new factory has no effect on a view that already holds a stroke font, as SelectStrokeFont
// calls it just when there is none.
StrokeFontFactory SetStrokeFontFactory(StrokeFontFactory factory) {
  StrokeFontFactory previous = g_strokeFontFactory;
  g_strokeFontFactory = factory;
  return previous;
}

CFont* C3dView::SelectPointFont(const LOGFONT& font, COLORREF color, UINT alignment) {
  m_bStrokeFont = false;
  LOGFONT request = font;
  request.lfHeight *= 10;  // tenths of a point
  return SelectCachedFont(request, true, color, alignment | TA_BOTTOM);
}

// Holds one font at a time and makes a new one when the request differs from the stored key. The
// key is written after success alone and m_bFontValid is cleared before the attempt, so a failed
// creation is tried again next time.
CFont* C3dView::SelectCachedFont(const LOGFONT& request, bool bPoints, COLORREF color, UINT align) {
  if (!m_bFontValid || !SameLogFont(&request, m_pFontKey.get())) {
    if (!m_pFontKey) m_pFontKey = std::make_unique<LOGFONT>();
    if (m_bFontValid) m_font.DeleteObject();
    m_bFontValid = false;
    if (bPoints ? m_font.CreatePointFontIndirect(request, m_pDC) : m_font.CreateFontIndirect(request)) {
      m_bFontValid = true;
      *m_pFontKey = request;
    }
  }
  if (!m_pDC) return nullptr;
  CFont* previous = m_pDC->SelectObject(&m_font);
  // There is one slot for each saved setting, so selections do not nest: a second one before
  // RestoreFont would overwrite the caller's colour and background mode.
  m_savedTextColor = m_pDC->SetTextColor(color);
  // The outlines in DrawText depend on this too: in opaque mode GDI adds the character boxes to
  // the path.
  m_nSavedBkMode = m_pDC->SetBkMode(TRANSPARENT);
  m_pDC->SetTextAlign(align);
  return previous;
}

// The font object comes from the factory once and is then reused. m_bStrokeFont is set last, so a
// failure leaves text on the device font and the three line values unwritten. The view owns the
// returned object, which lives until ReleaseStrokeFont or a failed load.
CViewStrokeFont* C3dView::SelectStrokeFont(double height, double width, int angle, int style,
                                           int value1, int value2, int value3, const char* name,
                                           double& lineHeight, double& lineOffsetX,
                                           double& lineOffsetY) {
  m_bStrokeFont = false;
  if (!m_pStrokeFont && g_strokeFontFactory) m_pStrokeFont.reset(g_strokeFontFactory());
  if (!m_pStrokeFont) return nullptr;
  const int error = m_pStrokeFont->LoadFont(name);
  if (error != 0) {
    m_pStrokeFont.reset();
    if (g_strokeFontMessageHook && (error == 1 || error == 2))
      g_strokeFontMessageHook(error == 1 ? kStrokeFontMissing : kStrokeFontUnusable, name ? name : "");
    return nullptr;
  }
  m_pStrokeFont->Attribute(height, width, angle, style, value1, value2, value3);
  const double h = m_pStrokeFont->GetTextExtent("Gg").y;
  lineHeight = h;
  LineStep(h, angle, lineOffsetX, lineOffsetY);
  m_bStrokeFont = true;
  return m_pStrokeFont.get();
}

void C3dView::ReleaseStrokeFont() {
  m_pStrokeFont.reset();
  m_bStrokeFont = false;
}

CFont* C3dView::SelectTrueTypeFont(double height, int angle, COLORREF color, int alignment,
                                   LOGFONT* pFont, double* pLineHeight, double* pDx, double* pDy) {
  m_bStrokeFont = false;
  UINT align = TA_LEFT;
  if (alignment >= 1 && alignment <= 12) {
    // The numbers run in rows of three, left, centre, right: 5 gives (5 - 1) % 3 = 1, centre. The
    // row itself is not used; the text stands on its bottom edge in every case.
    const int column = (alignment - 1) % 3;
    align = column == 1 ? TA_CENTER : column == 2 ? TA_RIGHT : TA_LEFT;
  }
  LOGFONT request = pFont ? *pFont : LOGFONT{};
  // A height of 2.5 at a scale of 100 asks for -250. GDI takes a negative lfHeight as character
  // height, a positive one as cell height.
  request.lfHeight = -Round(m_dScale * height);  // character height, logical units
  request.lfEscapement = request.lfOrientation = -angle;
  // The caller's font gets the negated angle back, but not the computed height.
  if (pFont) pFont->lfEscapement = pFont->lfOrientation = -angle;
  CFont* previous = SelectCachedFont(request, false, color, align | TA_BOTTOM);
  if (!m_pDC) return nullptr;
  const double h = m_pDC->GetTextExtent("Gg").cy / m_dScale;
  double dx = 0, dy = 0;
  LineStep(h, angle, dx, dy);
  if (pLineHeight) *pLineHeight = h;
  if (pDx) *pDx = dx;
  if (pDy) *pDy = dy;
  return previous;
}

// Both paths answer in world units: the device extent is divided by the scale, the stroke font's
// is taken as it is.
double C3dView::GetTextWidth(const char* text, int length) {
  if (!text || length <= 0) return 0;
  if (m_bStrokeFont && m_pStrokeFont) return m_pStrokeFont->GetTextExtent(CString(text, length)).x;
  if (!m_pDC) return 0;
  return m_pDC->GetTextExtent(text, length).cx / m_dScale;
}

double C3dView::GetStringWidth(const CString& text) {
  return GetTextWidth(text.c_str(), text.GetLength());
}

// Needs a context and a path already ended. The pen takes the text colour so that outlines match
// written text.
void C3dView::StrokeOutlinePath() {
  WithPixelPen(m_pDC->GetTextColor(), 0, [&] { m_pDC->StrokePath(); });
}

C3dPoint C3dView::DrawStrokeText(const C3dPoint& p, const CString& text, bool bDraw) {
  if (!m_pStrokeFont) return C3dPoint();
  // Empty text still returns the size of a sample with ascender and descender, so a caller
  // stepping through lines gets a height. DrawText does the same for the device font.
  if (text.IsEmpty()) return m_pStrokeFont->GetTextExtent("Gg");
  const C3dPoint size = m_pStrokeFont->GetTextExtent(text);
  if (bDraw) m_pStrokeFont->DrawText(*this, p, text);
  return size;
}

// Counterpart of SelectCachedFont. With a null font the colour and background mode are still put
// back.
void C3dView::RestoreFont(CFont* pFont) {
  if (!m_pDC) return;
  if (pFont) m_pDC->SelectObject(pFont);
  m_pDC->SetTextColor(m_savedTextColor);
  m_pDC->SetBkMode(m_nSavedBkMode);
}

C3dPoint C3dView::DrawText(const C3dPoint& p, const CString& text, bool bDraw, bool bOutline) {
  if (m_bStrokeFont && m_pStrokeFont) return DrawStrokeText(p, text, bDraw);
  if (!m_pDC) return C3dPoint();
  if (text.IsEmpty()) {
    SIZE gg = m_pDC->GetTextExtent("Gg");
    return C3dPoint(gg.cx / m_dScale, gg.cy / m_dScale, 0);
  }
  const SIZE size = m_pDC->GetTextExtent(text);
  if (bDraw) {
    double x = 0, y = 0;
    WorldToLogical(p, x, y);
    // The text extends towards larger x and y from its reference point (left,
    // bottom alignment in a y-up map mode).
    double x1 = x, y1 = y, x2 = x + size.cx, y2 = y + size.cy;
    // Clipping shrinks just the box for the visibility test. The text itself goes out whole at x,
    // y, and the returned size is that of the whole text.
    if (ClipRect(x1, y1, x2, y2)) {
      const RECT box{Round(x1), Round(y1), Round(x2), Round(y2)};
      // Outlines need a path of their own, so text inside a fill is written.
      const bool outline = (bOutline || m_bOutlineText) && !m_pDC->IsPathOpen();
      if (m_pDC->RectVisible(box)) {
        if (outline) m_pDC->BeginPath();
        m_pDC->TextOut(Round(x), Round(y), text);
        if (outline) {
          m_pDC->EndPath();
          StrokeOutlinePath();
        }
        if (m_nPathMode != 0) m_bPathHasContent = true;
      }
    }
  }
  return C3dPoint(size.cx / m_dScale, size.cy / m_dScale, 0);
}

// Goes field by field because the bytes behind the end of the face name may differ between equal
// fonts. The case of the name is ignored, and null matches nothing, not even null.
bool C3dView::SameLogFont(const LOGFONT* a, const LOGFONT* b) {
  if (!a || !b) return false;
  if (a->lfHeight != b->lfHeight || a->lfWidth != b->lfWidth || a->lfEscapement != b->lfEscapement ||
      a->lfOrientation != b->lfOrientation || a->lfWeight != b->lfWeight || a->lfItalic != b->lfItalic ||
      a->lfUnderline != b->lfUnderline || a->lfStrikeOut != b->lfStrikeOut ||
      a->lfCharSet != b->lfCharSet || a->lfOutPrecision != b->lfOutPrecision ||
      a->lfClipPrecision != b->lfClipPrecision || a->lfQuality != b->lfQuality ||
      a->lfPitchAndFamily != b->lfPitchAndFamily) {
    return false;
  }
  // A face name may fill its array without a terminator, so the length is bounded by the array.
  const CString faceA(a->lfFaceName, static_cast<int>(strnlen(a->lfFaceName, sizeof(a->lfFaceName))));
  const CString faceB(b->lfFaceName, static_cast<int>(strnlen(b->lfFaceName, sizeof(b->lfFaceName))));
  return faceA.CompareNoCase(faceB) == 0;
}

void C3dView::TextOutString(CDC* pDC, int x, int y, const CString& text) {
  if (pDC) pDC->TextOut(x, y, text);
}
