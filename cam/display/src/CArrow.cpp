/*
 * Builds small line and arc figures, such as arrowheads, circles and crosses, at a tip point and
 * draws, measures or invalidates them in a view. The constructors settle the kind and Build fills
 * m_spans once, in world coordinates. Both Draw methods set pen and brush, leave the strokes to
 * DrawParts and then select the old tools again. The slots in m_spans have fixed uses that Build,
 * GetExtent and DrawParts must agree on: straight sides start at 0, half circles sit in 3 and 4.
 * ARROW_NONE turns drawing and invalidating into no-ops.
 */
#include "display/CArrow.h"

#include <cmath>

#include "display/C3dView.h"
#include "display/ScreenStyle.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dRect.h"
#include "quadrel/GeomConst.h"

IMPLEMENT_DYNAMIC(CArrow, CObject)

CArrow::CArrow(const C3dPoint& tip, double length, double width, double angle, int kind) {
  // A kind out of range becomes ARROW_NONE. The test relies on the valid kinds lying without gaps
  // between these two values.
  m_nKind = (kind >= ARROW_TRIANGLE && kind <= ARROW_SLASH) ? kind : ARROW_NONE;
  Build(tip, length, width, angle, 0.0);
}

CArrow::CArrow(const C3dPoint& tip, double length, double width, double angle, double lineWidth,
               unsigned kind, COLORREF colour)
    : m_color(colour) {
  m_nKind = (kind >= ARROW_TRIANGLE && kind <= ARROW_SLASH) ? static_cast<int>(kind) : ARROW_NONE;
  Build(tip, length, width, angle, lineWidth);
}

void CArrow::Build(const C3dPoint& tip, double length, double width, double angle, double lineWidth) {
  const C3dPoint& T = tip;
  // The figure opens from the tip in the direction of the angle, so an arrowhead points the other
  // way. Length 12 and width 6 give alpha = atan(3 / 12), about 14 degrees, and L = sqrt(180),
  // about 13.4.
  const double alpha = std::atan2(width / 2, length);
  const double L = std::sqrt(length * length + width * width);
  auto along = [&](double a, double d) { return T + C3dPoint(d * std::cos(a), d * std::sin(a), 0); };
  try {
    switch (m_nKind) {
      case ARROW_TRIANGLE:
      case ARROW_FILLED_TRIANGLE: {
        const C3dPoint p1 = along(angle + alpha, L);
        const C3dPoint p2 = along(angle - alpha, L);
        // With a line width the tip is cut flat: for a width of 2 the sides start 1 to either side
        // of T, the barbs move out by the same amount, and slot 3 closes the tip.
        if (lineWidth > 0) {
          const double h = lineWidth / 2;
          const C3dPoint left(h * std::cos(angle + quadrel::kHalfPi), h * std::sin(angle + quadrel::kHalfPi), 0);
          const C3dPoint tipLeft = T + left, tipRight = T - left;
          const C3dPoint barbLeft = p1 + left, barbRight = p2 - left;
          m_spans[0] = std::make_unique<C3dLine>(tipLeft, barbLeft);
          m_spans[1] = std::make_unique<C3dLine>(barbLeft, barbRight);
          m_spans[2] = std::make_unique<C3dLine>(barbRight, tipRight);
          m_spans[3] = std::make_unique<C3dLine>(tipRight, tipLeft);
          break;
        }
        m_spans[0] = std::make_unique<C3dLine>(T, p1);
        m_spans[1] = std::make_unique<C3dLine>(p1, p2);
        m_spans[2] = std::make_unique<C3dLine>(p2, T);
        break;
      }
      case ARROW_CIRCLE:
      case ARROW_FILLED_CIRCLE: {
        const C3dPoint a = T - C3dPoint(length / 2, 0, 0);
        const C3dPoint b = T + C3dPoint(length / 2, 0, 0);
        // Two half circles of radius length / 2; angle and width play no part. DrawParts takes
        // centre and radius from slot 3, while slot 4 serves the extent.
        m_spans[3] = std::make_unique<C3dArc>(quadrel::kArcCW, a, T, b);
        m_spans[4] = std::make_unique<C3dArc>(quadrel::kArcCW, b, T, a);
        break;
      }
      case ARROW_CROSS:
      case ARROW_SLASH: {
        const double h = L / 2;
        m_spans[0] = std::make_unique<C3dLine>(along(angle + alpha, h), along(angle + alpha, -h));
        if (m_nKind == ARROW_CROSS) {
          m_spans[1] = std::make_unique<C3dLine>(along(angle - alpha, h), along(angle - alpha, -h));
        }
        break;
      }
      default: break;
    }
  } catch (...) {
    // If an allocation throws, the half-built figure is dropped and the arrow acts as ARROW_NONE.
    for (auto& span : m_spans) span.reset();
    m_nKind = ARROW_NONE;
  }
}

CArrow::~CArrow() = default;

void CArrow::Draw(C3dView& view, int plane) const {
  if (m_nKind == ARROW_NONE) return;
  const COLORREF color = CScreenStyle::GetColor(SCREEN_ARROWS) ^ 0xFFFFFF;
  CPen* oldPen = view.SetPen(PS_SOLID, 0, color);
  CBrush* oldBrush = view.SetBrush(color);
  DrawParts(view, plane);
  view.SelectPen(oldPen);
  view.SelectBrush(oldBrush);
}

int CArrow::Draw(C3dView* pView, int mode) const {
  if (m_nKind == ARROW_NONE || !pView) return 0;
  // Mode 1 draws in XOR, so the same call again removes the arrow; mode 2 is magenta; other values
  // use the arrow's own colour. The former raster mode is returned, or 0 if nothing was drawn.
  const COLORREF color = mode == 1 ? pView->m_crXor : mode == 2 ? RGB(255, 0, 255) : m_color;
  const int oldRop = pView->SetROP2(mode == 1 ? R2_XORPEN : R2_COPYPEN);
  CPen* oldPen = pView->SetPen(PS_SOLID, 0, color);
  CBrush* oldBrush = pView->SetBrush(color);
  DrawParts(*pView, 1);
  pView->SelectBrush(oldBrush);
  pView->SelectPen(oldPen);
  pView->SetROP2(oldRop);
  return oldRop;
}

void CArrow::GetExtent(C3dRect& rect) const {
  rect = C3dRect(C3dPoint(), C3dPoint());
  if (m_nKind == ARROW_NONE) return;
  // Circles: the two half circles; arrowheads: their three sides (the flat
  // tip lies within them); crosses and slashes: their lines.
  const int last = (m_nKind == ARROW_TRIANGLE || m_nKind == ARROW_FILLED_TRIANGLE) ? 2 : 4;
  // Starting from the zero rectangle would pull the origin into the extent.
  rect.Invalidate();
  for (int i = 0; i <= last; ++i)
    if (m_spans[static_cast<size_t>(i)]) rect += m_spans[static_cast<size_t>(i)]->BoxSpan();
  if (rect.IsInvalid()) rect = C3dRect(C3dPoint(), C3dPoint());
}

void CArrow::InvalidateExtent(C3dView* pView) const {
  if (m_nKind == ARROW_NONE || !pView) return;
  C3dRect rect;
  GetExtent(rect);
  pView->InvalidateWorldRect(rect.low, rect.high);
}

void CArrow::DrawParts(C3dView& view, int plane) const {
  // Maps copies, so the stored spans stay as built. An empty slot is skipped, which lets a pointed
  // triangle ask for side 3 as well.
  auto line = [&](int i) {
    const auto* span = static_cast<const C3dLine*>(m_spans[static_cast<size_t>(i)].get());
    if (!span) return;
    C3dPoint s = span->start;
    C3dPoint e = span->end;
    s.Map(plane);
    e.Map(plane);
    view.DrawLine(s, e);
  };
  auto circle = [&]() {
    const auto* arc = static_cast<const C3dArc*>(m_spans[3].get());
    if (!arc) return;
    C3dPoint centre = arc->centre;
    centre.Map(plane);
    view.DrawCircle(centre, arc->radius);
  };
  switch (m_nKind) {
    case ARROW_TRIANGLE:
      line(0), line(1), line(2), line(3);
      break;
    case ARROW_FILLED_TRIANGLE:
      // The sides between BeginFill and EndFill form the outline that FillPath paints, so they
      // have to follow one another in a closed loop, as Build lays them.
      view.BeginFill();
      line(0), line(1), line(2), line(3);
      view.EndFill();
      view.FillPath(false);
      break;
    case ARROW_CIRCLE:
      circle();
      break;
    case ARROW_FILLED_CIRCLE:
      view.BeginFill();
      circle();
      view.EndFill();
      view.FillPath(false);
      break;
    case ARROW_CROSS:
      line(0), line(1);
      break;
    case ARROW_SLASH:
      line(0);
      break;
    default: break;
  }
}
