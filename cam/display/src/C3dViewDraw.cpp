// Drawing half of the drawing layer: pen, brush and raster-operation caches,
// lines, dashed lines, arcs as chords, circles, Béziers, rectangles, markers
// and fill paths.
#include <algorithm>
#include <cmath>

#include "display/C3dView.h"
#include "display/CLineType.h"
#include "display/ScreenStyle.h"
#include "quadrel/GeomConst.h"
#include "quadrel/GeomHelpers.h"

namespace {

// Serves both as a length in world units and as an angle in radians.
constexpr double kTol = 1e-5;
// A dash pattern is drawn solid when a line would hold more periods than
// this: a period that small cannot show, and walking it would never end.
constexpr double kMaxDashPeriods = 100000;

double Length3d(const C3dPoint& d) { return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z); }

}  // namespace

// ---------------------------------------------------------------------------
// Pens, brushes, raster operation

namespace {

// The pen and brush that KeepGdiState remembers: one pair for the program,
// since one view at a time paints a printed page.
CPen* g_pKeptPen = nullptr;
CBrush* g_pKeptBrush = nullptr;

}  // namespace

int C3dView::SetROP2(int nMode) {
  // The mode is cached, so asking for the current one costs no call to the context. While
  // m_nPenChanges is not positive the request is ignored, as it is in SetPen, SetLinePen and
  // SetBrush.
  if (nMode == m_nRop2 || m_nPenChanges <= 0) return m_nRop2;
  int previous = m_pDC ? m_pDC->SetROP2(nMode) : m_nRop2;
  m_nRop2 = nMode;
  m_lastPoint[0] = m_lastPoint[1] = kNoDevicePoint;
  return previous;
}

CPen* C3dView::SelectIntoContext(CPen* pPen) {
  if (!m_pDC || !pPen) return nullptr;
  // The handles are compared because selecting the pen that is already there changes nothing. Only
  // a real change forgets the last point, which makes the next line start with a MoveTo.
  const DWORD before = m_pDC->GetCurrentPenHandle();
  CPen* previous = m_pDC->SelectObject(pPen);
  if (m_pDC->GetCurrentPenHandle() != before) m_lastPoint[0] = m_lastPoint[1] = kNoDevicePoint;
  return previous;
}

CPen* C3dView::SelectCachedPen(int nStyle, int nWidth, COLORREF color) {
  if (m_nPenChanges <= 0) return nullptr;
  if (m_bHairline) nWidth = 0;
  // The pen is rebuilt only when style, width or colour differs from the cached one. The valid
  // flag is set after CreatePen succeeds, so a failed creation is tried again on the next call
  // even with the same values.
  if (!(m_bPenValid && m_nPenStyle == nStyle && m_nPenWidth == nWidth && m_penColor == color)) {
    m_pen.DeleteObject();
    m_bPenValid = false;
    if (m_pen.CreatePen(nStyle, nWidth, color)) {
      m_nPenStyle = nStyle;
      m_nPenWidth = nWidth;
      m_penColor = color;
      m_bPenValid = true;
    }
  }
  return SelectIntoContext(&m_pen);
}

CPen* C3dView::SetPen(int nStyle, int nWidth, COLORREF color) {
  if (m_nPenChanges <= 0) return nullptr;
  // Clears the line type, so that lines drawn with this pen are solid as far as DrawLine and
  // DrawArc are concerned. SetLinePen is the call that brings a dash pattern in.
  m_pLineType = nullptr;
  return SelectCachedPen(nStyle, nWidth, color);
}

CPen* C3dView::SetLinePen(const CLineType* pLineType, double width, COLORREF color) {
  if (m_nPenChanges <= 0) return nullptr;
  // The pen itself is solid even for a dashed type; the dashes come from WalkDashes. The width is
  // in world units, so 0.4 at a scale of 1 rounds to 0, which GDI draws one pixel wide.
  CPen* previous = SelectCachedPen(PS_SOLID, WorldToPixels(width), color);
  // The pointer is kept, not the object, so the line type has to outlive its use here, until
  // SetPen or another SetLinePen replaces it.
  m_pLineType = pLineType;
  return previous;
}

CBrush* C3dView::SetBrush(COLORREF color) {
  if (m_nPenChanges <= 0) return nullptr;
  if (!(m_bBrushValid && m_brushColor == color)) {
    m_brush.DeleteObject();
    m_bBrushValid = false;
    if (m_brush.CreateSolidBrush(color)) {
      m_brushColor = color;
      m_bBrushValid = true;
    }
  }
  return m_pDC ? m_pDC->SelectObject(&m_brush) : nullptr;
}

void C3dView::SelectPen(CPen* pPen) {
  // While KeepGdiState is on, putting an old pen back does nothing. SetPen and SetLinePen do not
  // pass through here and still take effect.
  if (m_bKeepGdi) return;
  SelectIntoContext(pPen);
}

void C3dView::SelectBrush(CBrush* pBrush) {
  if (m_pDC && pBrush && !m_bKeepGdi) m_pDC->SelectObject(pBrush);
}

// Brackets a stretch of drawing: TRUE notes the pen and brush of the context, FALSE selects them
// again. The brackets do not nest, because a second TRUE overwrites the remembered pair.
void C3dView::KeepGdiState(BOOL bKeep) {
  if (!m_pDC) return;
  if (bKeep) {
    // Selecting the view's own objects and the previous ones back reads
    // out what the context holds without changing it.
    g_pKeptPen = m_pDC->SelectObject(&m_pen);
    m_pDC->SelectObject(g_pKeptPen);
    g_pKeptBrush = m_pDC->SelectObject(&m_brush);
    m_pDC->SelectObject(g_pKeptBrush);
    m_bKeepGdi = true;
    return;
  }
  // The flag has to be cleared first, since SelectPen and SelectBrush do nothing while it is set.
  m_bKeepGdi = false;
  SelectPen(g_pKeptPen);
  SelectBrush(g_pKeptBrush);
  g_pKeptPen = nullptr;
  g_pKeptBrush = nullptr;
}

// ---------------------------------------------------------------------------
// Lines

void C3dView::BridgeTo(int x, int y) {
  // Reaches the point by one horizontal and one vertical step. From (10, 10) to (20, 30) the
  // corner is (20, 10); to (20, 5) it is (10, 5). If the points already share a coordinate, a
  // single line is enough.
  const int lx = m_lastPoint[0], ly = m_lastPoint[1];
  if ((x < lx && y < ly) || (x > lx && y > ly)) {
    m_pDC->LineTo(x, ly);
  } else if ((x > lx && y < ly) || (x < lx && y > ly)) {
    m_pDC->LineTo(lx, y);
  }
  m_pDC->LineTo(x, y);
}

void C3dView::LineTo(const C3dPoint& target) {
  C3dPoint a = m_current;
  C3dPoint b = target;
  // The current point moves before any of the early returns, so the next segment starts in the
  // right place even when this one is clipped away or there is no context. It is kept without the
  // placement, which is applied to both ends anew for each segment.
  m_current = target;
  if (!m_pDC) return;
  if (m_bPlacement) {
    a = PlacePoint(a);
    b = PlacePoint(b);
  }
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  WorldToLogical(a, x1, y1);
  WorldToLogical(b, x2, y2);
  // A point that did not project to a number cannot be clipped or drawn.
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  if (!ClipLine(x1, y1, x2, y2)) return;
  const int ix1 = Round(x1), iy1 = Round(y1), ix2 = Round(x2), iy2 = Round(y2);
  // The margin of 2 gives a level or upright line a box with some area; RectVisible would
  // otherwise be asked about an empty rectangle.
  RECT box{std::min(ix1, ix2) - 2, std::min(iy1, iy2) - 2, std::max(ix1, ix2) + 2,
           std::max(iy1, iy2) + 2};
  if (!m_pDC->RectVisible(box)) return;
  // The last point counts only while the context's pen still stands on it:
  // m_pDC may have been pointed at another context since.
  const POINT at = m_pDC->GetCurrentPosition();
  const bool valid = (m_lastPoint[0] != kNoDevicePoint || m_lastPoint[1] != kNoDevicePoint) &&
                     at.x == m_lastPoint[0] && at.y == m_lastPoint[1];
  // A segment that starts where the last one ended needs no MoveTo. Inside a path this matters,
  // because MoveTo would begin a new figure.
  const bool joined = valid && m_lastPoint[0] == ix1 && m_lastPoint[1] == iy1;
  if (m_nPathMode == 2 && valid) {
    // Inside a fill the figure goes on: a gap is stepped over along the
    // axes rather than opening a new figure.
    if (!joined) BridgeTo(ix1, iy1);
  } else if (!joined) {
    m_pDC->MoveTo(ix1, iy1);
  }
  // Mode 1 means the fill was begun but has no segment yet. The first segment turns it into 2, the
  // mode in which gaps are bridged.
  if (m_nPathMode == 1) m_nPathMode = 2;
  if (m_nPathMode != 0) m_bPathHasContent = true;
  m_pDC->LineTo(ix2, iy2);
  m_lastPoint[0] = ix2;
  m_lastPoint[1] = iy2;
}

// Splits a length into the pieces of the line type and reports the end of each as a fraction of
// the length, with true for a dash and false for a gap. The size of a position is its distance
// within the period, its sign says dash or gap. Callers check with Dashed first, which ensures a
// positive period and at least one position.
template <class Emit>
void C3dView::WalkDashes(double length, Emit&& emit) const {
  const CLineType& lt = *m_pLineType;
  const double period = lt.GetPeriod();
  const int count = lt.GetCount();
  // Counts the whole periods; the rest is handled after the loop. For positions 5 and −8, period 8
  // and length 20, n is 2 and the loop reports 0.25, 0.4, 0.65 and 0.8. The next dash would end at
  // 21 / 20, so it is cut to 1.
  const int n = static_cast<int>(length / period);
  double t = 0;
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < count; ++k) {
      const double pos = lt.GetPosition(k);
      t = (std::abs(pos) + i * period) / length;
      emit(t, pos > 0);
    }
  }
  // The last whole period ended exactly on the end of the line, as with length 16 and period 8, so
  // no rest remains.
  if (n > 0 && t >= 1) return;
  const double base = n * period;
  for (int k = 0; k < count; ++k) {
    const double pos = lt.GetPosition(k);
    t = (std::abs(pos) + base) / length;
    const bool last = t >= 1;
    if (last) t = 1;
    // The final piece is drawn even when the pattern has a gap there, so the end of the line is
    // visible.
    emit(t, pos > 0 || last);
    if (last) return;
  }
  emit(1.0, true);  // rounding left the end short: the end is always reached
}

namespace {

// True when the line type asks for dashes that can be walked over length.
bool Dashed(const CLineType* lt, double length) {
  if (!lt || lt->IsSolid() || lt->GetCount() <= 0) return false;
  const double period = lt->GetPeriod();
  // The limit also keeps the period count in WalkDashes within int. A period of 0.001 over a
  // length of 1000 would be a million periods, so that line is drawn solid.
  return period > 0 && length / period <= kMaxDashPeriods;
}

}  // namespace

void C3dView::DrawLine(const C3dPoint& start, const C3dPoint& end) {
  MoveTo(start);
  const C3dPoint d = end - start;
  const double length = Length3d(d);
  if (!m_pLineType || m_pLineType->IsSolid()) {
    LineTo(end);
    return;
  }
  // A dashed line this short draws nothing and leaves the current point at the start.
  if (length < kTol) return;
  if (!Dashed(m_pLineType, length)) {
    LineTo(end);
    return;
  }
  // Dashes are measured in world units along the line, so they grow and shrink with the scale. A
  // gap just moves the current point, and the next dash starts from there.
  WalkDashes(length, [&](double t, bool dash) {
    const C3dPoint p = start + d * t;
    if (dash) {
      LineTo(p);
    } else {
      MoveTo(p);
    }
  });
}

// ---------------------------------------------------------------------------
// Arcs

void C3dView::ArcTo(const C3dPoint& centre, const C3dPoint& end, int direction) {
  // The start is copied because every LineTo below changes m_current.
  const C3dPoint S = m_current;
  const C3dPoint& O = centre;
  const C3dPoint& E = end;
  // The radius is taken from the end point. For a helix z is left out, since there the height
  // difference is the rise and not part of the radius. The negated test that follows also rejects
  // NaN.
  const double r = m_bHelix ? std::hypot(E.x - O.x, E.y - O.y) : Length3d(E - O);
  if (!(r >= kTol)) return;
  // An arc whose start or end is off the centre's height is taken to stand upright. A helix is
  // exempt because its ends differ in height anyway.
  const bool vertical = !m_bHelix && (m_bVerticalArcs || std::abs(S.z - O.z) > kTol ||
                                      std::abs(E.z - O.z) > kTol);
  if (S == E) {
    // A full circle seen edge-on is a line across it.
    auto edgeOn = [&](const C3dPoint& a, const C3dPoint& b) {
      MoveTo(a);
      LineTo(b);
      // The diameter ends on the far side of the circle, so the current point is set back to the
      // arc's own end for whatever is drawn next.
      m_current = E;
    };
    if (m_nViewPlane == 1 && vertical) {
      if (O.x == S.x) return edgeOn(C3dPoint(O.x, O.y + r, O.z), C3dPoint(O.x, O.y - r, O.z));
      if (O.y == S.y) return edgeOn(C3dPoint(O.x - r, O.y, O.z), C3dPoint(O.x + r, O.y, O.z));
    } else if (m_nViewPlane == 2 && !vertical) {
      return edgeOn(C3dPoint(O.x - r, O.y, O.z), C3dPoint(O.x + r, O.y, O.z));
    } else if (m_nViewPlane == 3 && !vertical) {
      return edgeOn(C3dPoint(O.x, O.y - r, O.z), C3dPoint(O.x, O.y + r, O.z));
    }
  }
  enum { XY, YZ, XZ } kind = XY;
  double a0 = 0, a1 = 0;
  if (!vertical) {
    a0 = VectorAngle(O.x, O.y, S.x, S.y);
    a1 = VectorAngle(O.x, O.y, E.x, E.y);
  } else if (O.x == S.x && S.x == E.x) {
    kind = YZ;
    a0 = VectorAngle(O.y, O.z, S.y, S.z);
    a1 = VectorAngle(O.y, O.z, E.y, E.z);
  } else {
    kind = XZ;
    a0 = VectorAngle(O.x, O.z, S.x, S.z);
    a1 = VectorAngle(O.x, O.z, E.x, E.z);
  }
  // Chords whose sagitta is at most 0.1 logical unit.
  double w = 1 - (0.1 / m_dScale) / r;
  // A radius under 0.1 logical unit would make w negative; at 0 the step is half a turn. For
  // radius 50 at scale 1, w is 0.998 and the step about 0.1265, so a full circle takes 50 chords.
  if (!(w > 0)) w = 0;
  const double step = 2 * std::acos(w);
  double delta = 0;
  if (direction == quadrel::kArcCCW) {
    delta = a1 - a0;
    // Equal angles become a full turn here, and a negative difference is brought round: from 3π/2
    // to π/2 it is −π, which becomes π.
    if (delta < kTol) delta += quadrel::kTwoPi;
  } else {
    // The other direction needs a negative delta, so the start is raised by a turn when it isn't
    // clearly beyond the end. From 0 to π/2 the start becomes 2π and delta −3π/2.
    if (a0 - a1 < kTol) a0 += quadrel::kTwoPi;
    delta = a1 - a0;
  }
  // For a huge radius w rounds to 1 and the step to 0, so the cap is used instead of a division by
  // zero. The comparison is made in double before the cast to int.
  const double chords = step > 0 ? std::abs(delta / step) : kMaxArcChords;
  const int n = chords >= kMaxArcChords ? kMaxArcChords : static_cast<int>(chords) + 1;
  const double da = delta / n;
  const double dz = m_bHelix ? (E.z - S.z) / n : 0.0;
  MoveTo(S);
  for (int i = 1; i <= n; ++i) {
    a0 += da;
    const double c = r * std::cos(a0);
    const double s = r * std::sin(a0);
    switch (kind) {
      case XY: LineTo(C3dPoint(O.x + c, O.y + s, S.z + i * dz)); break;
      case YZ: LineTo(C3dPoint(S.x, O.y + c, O.z + s)); break;
      case XZ: LineTo(C3dPoint(O.x + c, S.y, O.z + s)); break;
    }
  }
  // Finishes exactly on the given end, whatever rounding the added angles have gathered, and
  // leaves it as the current point.
  LineTo(E);
}

void C3dView::DrawArc(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end,
                      int direction) {
  MoveTo(start);
  if (!m_pLineType || m_pLineType->IsSolid()) {
    ArcTo(centre, end, direction);
    return;
  }
  const double r = centre.Distance(start);
  const double a0 = centre.Absang(start);
  const double sweep = SweepAngle(start, centre, end, direction);
  const double length = std::abs(sweep * r);
  if (!Dashed(m_pLineType, length)) {
    ArcTo(centre, end, direction);
    return;
  }
  const double dz = end.z - start.z;
  double previous = 0;
  // Each piece ends at the same fraction of the sweep and of the rise, so a dashed helix climbs
  // evenly. ArcTo starts from the current point, which the previous dash or gap has left in place.
  WalkDashes(length, [&](double t, bool dash) {
    const double a = a0 + sweep * t;
    const C3dPoint p(centre.x + r * std::cos(a), centre.y + r * std::sin(a), start.z + dz * t);
    if (!dash) {
      MoveTo(p);
    } else if (std::abs(sweep * (t - previous)) < kTol) {
      // An arc whose ends (nearly) meet is a full circle to ArcTo; a dash
      // of (almost) no length is a point.
      LineTo(p);
    } else {
      ArcTo(centre, p, direction);
    }
    previous = t;
  });
}

void C3dView::DrawHelixArc(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end,
                           int direction) {
  const bool saved = m_bHelix;
  // With the flag set ArcTo reads the height difference as a rise and not as an upright arc. The
  // former value is put back afterwards.
  m_bHelix = true;
  DrawArc(start, centre, end, direction);
  m_bHelix = saved;
}

void C3dView::DrawCircle(const C3dPoint& centre, double radius) {
  // Start and end are the same point, which ArcTo draws as a full turn.
  const C3dPoint p = centre + C3dPoint(radius, 0, 0);
  DrawArc(p, centre, p, quadrel::kArcCCW);
}

// ---------------------------------------------------------------------------
// Béziers

void C3dView::DrawBezier(const C3dPoint& p0, const C3dPoint& p1, const C3dPoint& p2,
                         const C3dPoint& p3) {
  // Every piece carries the start's Z (the split points take it); only the
  // curve's end keeps its own. A context on which one pixel is no logical
  // unit asks for more pixels until the tolerance is positive.
  double tolerance = 0;
  for (int i = 1; i < 100 && !(tolerance > 0); ++i) tolerance = PixelsToWorld(i) / (i * m_dScale);
  DrawBezierSegment(p0, p1, p2, p3, tolerance, 0);
}

void C3dView::DrawBezierSegment(double x0, double y0, double x1, double y1, double x2, double y2,
                                double x3, double y3, double tolerance) {
  DrawBezierSegment(C3dPoint(x0, y0, 0), C3dPoint(x1, y1, 0), C3dPoint(x2, y2, 0),
                    C3dPoint(x3, y3, 0), tolerance, 0);
}

void C3dView::DrawBezierSegment(const C3dPoint& p0, const C3dPoint& p1, const C3dPoint& p2,
                                const C3dPoint& p3, double tolerance, int depth) {
  const double dx = p3.x - p0.x;
  const double dy = p3.y - p0.y;
  // The cross product of the chord with the line to q: the distance of q from the chord times the
  // chord's length. Both control points must come out small for the piece to be drawn as one line.
  auto e = [&](const C3dPoint& q) { return dy * (q.x - p0.x) - dx * (q.y - p0.y); };
  const double e1 = e(p1);
  const double e2 = e(p2);
  // The depth bound ends the subdivision of a curve that never becomes
  // flat in arithmetic (NaN or huge coordinates).
  if ((e1 * e1 < tolerance && e2 * e2 < tolerance) || depth >= kMaxBezierDepth ||
      !std::isfinite(e1) || !std::isfinite(e2)) {
    MoveTo(p0);
    LineTo(p3);
    return;
  }
  auto mid = [&](const C3dPoint& a, const C3dPoint& b) {
    return C3dPoint((a.x + b.x) / 2, (a.y + b.y) / 2, p0.z);
  };
  // Halves the curve by repeated midpoints. For (0, 0), (0, 4), (4, 4), (4, 0) the split point m
  // is (2, 3). The first half is drawn before the second, so the lines follow one another and
  // join.
  const C3dPoint m01 = mid(p0, p1);
  const C3dPoint m12 = mid(p1, p2);
  const C3dPoint m23 = mid(p2, p3);
  const C3dPoint m012 = mid(m01, m12);
  const C3dPoint m123 = mid(m12, m23);
  const C3dPoint m = mid(m012, m123);
  DrawBezierSegment(p0, m01, m012, m, tolerance, depth + 1);
  DrawBezierSegment(m, m123, m23, p3, tolerance, depth + 1);
}

// ---------------------------------------------------------------------------
// Rectangles, markers, fills

int C3dView::DrawRectangle(double x1, double y1, double x2, double y2) {
  if (!m_pDC) return 0;
  double ax = 0, ay = 0, bx = 0, by = 0;
  WorldToLogical(C3dPoint(x1, y1, 0), ax, ay);
  WorldToLogical(C3dPoint(x2, y2, 0), bx, by);
  if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return 0;
  double l = std::min(ax, bx), r = std::max(ax, bx);
  double t = std::min(ay, by), b = std::max(ay, by);
  // What sticks out is cut off, so a partly visible rectangle gets its outline along the clip
  // edge. The placement is not applied here as it is in LineTo.
  if (!ClipRect(l, t, r, b)) return 0;
  return m_pDC->Rectangle(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r),
                          static_cast<int>(b));
}

void C3dView::DrawGrip(const C3dPoint& p, int halfPixels) {
  // 0 stands for 2 pixels on each side of the point.
  const double h = PixelSizeToWorld(halfPixels ? halfPixels : 2);
  DrawRectangle(p.x - h, p.y - h, p.x + h, p.y + h);
}

void C3dView::DrawCross(const C3dPoint& p, int pixels) {
  // The pixel count is the full length of each stroke, so half of it goes to either side.
  const double h = PixelsToWorld(pixels) / 2;
  MoveTo(C3dPoint(p.x - h, p.y, p.z));
  LineTo(C3dPoint(p.x + h, p.y, p.z));
  MoveTo(C3dPoint(p.x, p.y - h, p.z));
  LineTo(C3dPoint(p.x, p.y + h, p.z));
}

void C3dView::DrawPointBox(const C3dPoint& p, COLORREF color, int size) {
  CPen* oldPen = SetPen(PS_SOLID, 0, color);
  CBrush* oldBrush = SetBrush(color);
  const double h = PixelsToWorld(size ? size : 2) / 2;
  DrawRectangle(p.x - h, p.y - h, p.x + h, p.y + h);
  SelectPen(oldPen);
  SelectBrush(oldBrush);
}

void C3dView::DrawCross(const C3dPoint& p) {
  const double width = IsPrinting() ? 0.5 : PixelsToWorld(1);
  // The null line type makes the strokes solid. At the end just the pen is put back; the solid
  // line type and R2_COPYPEN stay in force.
  CPen* oldPen = SetLinePen(nullptr, width, CScreenStyle::GetColor(SCREEN_CONTOURS));
  SetROP2(R2_COPYPEN);
  const double h = PixelsToWorld(6);
  DrawLine(p - C3dPoint(h, 0, 0), p + C3dPoint(h, 0, 0));
  DrawLine(p - C3dPoint(0, h, 0), p + C3dPoint(0, h, 0));
  SelectPen(oldPen);
}

void C3dView::BeginFill() {
  // Fills nest: only the outermost BeginFill opens a path and only its matching EndFill closes it,
  // so inner shapes add figures to the same path. FillPath or StrokePath must follow to paint it.
  if (++m_nFillDepth != 1) return;
  m_nPathMode = 1;
  m_bPathHasContent = false;
  m_lastPoint[0] = m_lastPoint[1] = kNoDevicePoint;
  if (!m_pDC) return;
  // With ALTERNATE a figure inside another one becomes a hole.
  m_pDC->SetPolyFillMode(ALTERNATE);
  m_pDC->BeginPath();
}

void C3dView::CloseFigure() {
  if (m_nPathMode == 0) return;
  m_nPathMode = 3;
  // The next segment opens a figure of its own.
  m_lastPoint[0] = m_lastPoint[1] = kNoDevicePoint;
  if (m_pDC) m_pDC->CloseFigure();
}

void C3dView::EndFill() {
  // An EndFill without a BeginFill is ignored, which keeps the depth from going negative.
  if (m_nFillDepth <= 0) return;
  if (--m_nFillDepth != 0) return;
  m_nPathMode = 4;
  m_lastPoint[0] = m_lastPoint[1] = kNoDevicePoint;
  if (!m_pDC) return;
  m_pDC->CloseFigure();
  m_pDC->EndPath();
}

void C3dView::FillPath(bool fillOnly) {
  // Inside an outer fill this does nothing; the outermost call paints everything collected.
  if (m_nFillDepth > 0) return;
  m_nPathMode = 0;
  if (!m_pDC) return;
  if (m_bPathHasContent) {
    if (fillOnly) {
      m_pDC->FillPath();
    } else {
      m_pDC->StrokeAndFillPath();
    }
  }
  m_bPathHasContent = false;
  // Discards whatever path is left, including one without content that was not painted above.
  m_pDC->AbortPath();
}

void C3dView::StrokePath() {
  if (m_nFillDepth > 0) return;
  m_nPathMode = 0;
  if (!m_pDC) return;
  if (m_bPathHasContent) m_pDC->StrokePath();
  m_bPathHasContent = false;
  m_pDC->AbortPath();
}

// ---------------------------------------------------------------------------
// Invalidation

void C3dView::InvalidateWorldRect(const C3dPoint& a, const C3dPoint& b) {
  if (!m_pInvalidation) return;
  double ax = 0, ay = 0, bx = 0, by = 0;
  WorldToLogical(a, ax, ay);
  WorldToLogical(b, bx, by);
  if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return;
  double l = std::min(ax, bx), r = std::max(ax, bx);
  double t = std::min(ay, by), btm = std::max(ay, by);
  if (!ClipRect(l, t, r, btm)) return;
  RECT rect{Round(l), Round(t), Round(r), Round(btm)};
  if (m_pDC) m_pDC->LPtoDP(&rect);
  // The mapping to device units can reverse an axis, as in the metric modes where y grows upwards,
  // so the corners are ordered again before the margin is added.
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
  rect.left -= 1;
  rect.top -= 1;
  rect.right += 1;
  rect.bottom += 1;
  m_pInvalidation->InvalidateDeviceRect(rect, true);
}

void C3dView::InvalidateAroundPoint(const C3dPoint& p, int pixels) {
  // Half the pixel size plus one world unit. For 10 pixels at one logical unit each and a scale of
  // 2, h is 5 * 0.5 + 1 = 3.5.
  const double h = PixelsToWorld(pixels) * 0.5 + 1;
  InvalidateWorldRect(C3dPoint(p.x - h, p.y - h, p.z), C3dPoint(p.x + h, p.y + h, p.z));
}
