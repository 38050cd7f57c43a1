// Projection half of the drawing layer: world box, world window, viewport,
// view planes, conversions and clipping.
#include "display/C3dView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "display/StrokeFont.h"
#include "quadrel/GeomConst.h"

namespace {

constexpr double kDegree = 0.017453292519943;

// Stores the rectangle (a1, b1)-(a2, b2) as min a, min b, max a, max b: the
// order of viewport and clip rectangle (left, top, right, bottom) and of the
// world window (left, bottom, right, top).
template <class T>
void StoreNormalised(T (&out)[4], T a1, T b1, T a2, T b2) {
  out[0] = std::min(a1, a2);
  out[1] = std::min(b1, b2);
  out[2] = std::max(a1, a2);
  out[3] = std::max(b1, b2);
}

}  // namespace

// Each call replaces what the one before set up: the final window is −50..50 on both axes in a 100
// by 100 viewport, so the scale is 1. SetViewport makes the viewport the clip rectangle, so the
// clip flag has to be cleared after it; until it is set again ClipLine rejects every line.
C3dView::C3dView(const void* /*pCreator*/) {
  m_dIsoCos = std::cos(30 * kDegree);
  m_dIsoSin = std::sin(30 * kDegree);
  m_dPlacementAngle = 45 * kDegree;
  SetViewport(0, 0, 100, 100);
  SetWorldExtents(-50, -50, -50, 50, 50, 50);
  SetViewPlane(1);
  // Nothing is drawn until the caller gives a viewport or a clip rectangle.
  m_bClipValid = false;
}

C3dView::~C3dView() {
  m_bWindowValid = false;
  m_pen.DeleteObject();
  m_brush.DeleteObject();
  m_font.DeleteObject();
}

// ---------------------------------------------------------------------------
// Set-up

CDC* C3dView::SetDC(CDC* pDC) {
  // The context is borrowed, not owned. The last device point belongs to the old context, so it is
  // forgotten and the next line starts with a MoveTo. The previous pointer is returned so that a
  // caller can put it back.
  CDC* previous = m_pDC;
  m_pDC = pDC;
  m_lastPoint[0] = m_lastPoint[1] = kNoDevicePoint;
  return previous;
}

int C3dView::SetMapMode(int nMapMode) { return m_pDC ? m_pDC->SetMapMode(nMapMode) : 0; }

void C3dView::DeviceToLogical(RECT& rect) const {
  if (m_pDC) m_pDC->DPtoLP(&rect);
}

int C3dView::SetViewport(int left, int top, int right, int bottom) {
  // The window is fitted to the world box again and the clip rectangle becomes the viewport, so a
  // window from SetWorldWindow or a rectangle from SetClipRect has to be set after this call.
  // Without a valid window the box is zeroed first; FitAspect then returns 1 and leaves the scale
  // as it was.
  StoreNormalised(m_viewport, left, top, right, bottom);
  m_bHelix = false;
  if (!m_bWindowValid) {
    std::fill(std::begin(m_box), std::end(m_box), 0.0);
    m_current = C3dPoint();
    m_bVerticalArcs = false;
    m_bWindowValid = true;
    m_lastPoint[0] = m_lastPoint[1] = kNoDevicePoint;
  }
  FitWindowToBox();
  int result = FitAspect();
  std::copy(std::begin(m_viewport), std::end(m_viewport), std::begin(m_clip));
  m_bClipValid = true;
  return result;
}

int C3dView::SetWorldExtents(double x1, double y1, double z1, double x2, double y2, double z2) {
  m_box[0] = std::min(x1, x2);
  m_box[3] = std::max(x1, x2);
  m_box[1] = std::min(y1, y2);
  m_box[4] = std::max(y1, y2);
  m_box[2] = std::min(z1, z2);
  m_box[5] = std::max(z1, z2);
  if (z1 == 0.0 && z2 == 0.0) {
    // A flat box keeps an inverted z range (1 over −1), so that the window
    // of a side view is centred on z = 0.
    m_box[2] = 1.0;
    // With this range the centred fit of a side view cancels out. If the width calls for a height
    // of 100, grow is |1 + 100 + 1| / 2 = 51, so the bottom becomes 1 − 51 = −50 and the top −1 +
    // 51 = 50.
    m_box[5] = -1.0;
  }
  m_current = C3dPoint();
  m_bVerticalArcs = false;
  m_bHelix = false;
  m_bWindowValid = true;
  m_lastPoint[0] = m_lastPoint[1] = kNoDevicePoint;
  FitWindowToBox();
  return FitAspect();
}

int C3dView::SetWorldExtents(const C3dPoint& p1, const C3dPoint& p2) {
  return SetWorldExtents(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z);
}

// Sets the window directly and leaves the world box alone. SetViewPlane, SetViewport,
// SetWorldExtents and RefitWindow derive the window from the box again and so discard what is set
// here.
void C3dView::SetWorldWindow(double x1, double y1, double x2, double y2) {
  StoreNormalised(m_window, x1, y1, x2, y2);
  m_bWindowValid = true;
  FitAspect();
}

void C3dView::SetWorldWindow(const C3dPoint& p1, const C3dPoint& p2) {
  SetWorldWindow(p1.x, p1.y, p2.x, p2.y);
}

int C3dView::SetViewPlane(int nPlane) {
  // Plane 1 shows x and y, 2 shows x and z, 3 shows y and z, and 4 is isometric. Any other number,
  // such as 0 or 5, gives plane 1.
  m_nViewPlane = (nPlane >= 1 && nPlane <= 4) ? nPlane : 1;
  return RefitWindow();
}

void C3dView::SetClipRect(int left, int top, int right, int bottom) {
  StoreNormalised(m_clip, left, top, right, bottom);
  m_bClipValid = true;
}

void C3dView::SetPlacement(const C3dPoint& origin) {
  m_placementOrigin = origin;
  m_bPlacement = true;
}

int C3dView::RefitWindow() {
  FitWindowToBox();
  return FitAspect();
}

void C3dView::FitWindowToBox() {
  if (!m_bWindowValid) return;
  const double xmin = m_box[0], ymin = m_box[1], zmin = m_box[2];
  const double xmax = m_box[3], ymax = m_box[4], zmax = m_box[5];
  double u = 0, v = 0;
  switch (m_nViewPlane) {
    case 2:
      m_window[0] = xmin, m_window[2] = xmax, m_window[1] = zmin, m_window[3] = zmax;
      break;
    case 3:
      m_window[0] = ymin, m_window[2] = ymax, m_window[1] = zmin, m_window[3] = zmax;
      break;
    case 4:
      // Each side of the window comes from the box corner that projects furthest that way: u grows
      // with x and falls with y, v grows with all three coordinates. A box of −50..50 on every
      // axis gives u from about −86.6 to 86.6 and v from −100 to 100.
      ProjectIsometric(xmin, ymax, zmin, u, v);
      m_window[0] = u;
      ProjectIsometric(xmax, ymin, zmin, u, v);
      m_window[2] = u;
      ProjectIsometric(xmin, ymin, zmin, u, v);
      m_window[1] = v;
      ProjectIsometric(xmax, ymax, zmax, u, v);
      m_window[3] = v;
      break;
    default:
      m_window[0] = xmin, m_window[2] = xmax, m_window[1] = ymin, m_window[3] = ymax;
      break;
  }
}

// Extends the window along one axis until it has the proportions of the viewport, then derives the
// scale. A window or viewport without width or height returns 1 and keeps both window and scale,
// which avoids a division by zero. A window not yet valid returns 0 and changes nothing.
int C3dView::FitAspect() {
  if (!m_bWindowValid) return 0;
  const double W = std::abs(static_cast<double>(m_viewport[2]) - m_viewport[0]);
  const double H = std::abs(static_cast<double>(m_viewport[1]) - m_viewport[3]);
  const double dx = std::abs(m_window[2] - m_window[0]);
  const double dy = std::abs(m_window[3] - m_window[1]);
  if (W == 0 || H == 0 || dx == 0 || dy == 0) return 1;
  double& left = m_window[0];
  double& bottom = m_window[1];
  double& right = m_window[2];
  double& top = m_window[3];
  // k is the width the window would need at its present height. For a 200 by 100 viewport and a
  // window of 0..100 both ways, k is 200 against dx 100, so the centred fit widens it to −50..150
  // and the scale becomes 200 / 200 = 1.
  const double k = dy * W / H;
  if (k < dx) {
    const double height = dx * H / W;
    if (m_bCentredFit) {
      const double grow = std::abs(bottom + height - top) / 2;
      bottom -= grow;
      top += grow;
    } else {
      top = bottom + height;
    }
  } else if (dx < k) {
    if (m_bCentredFit) {
      const double grow = std::abs(left + k - right) / 2;
      left -= grow;
      right += grow;
    } else {
      right = left + k;
    }
  }
  const double scale = W / std::abs(right - left);
  // The scale stays positive and finite whatever the window holds.
  if (std::isfinite(scale) && scale > 0) m_dScale = scale;
  return 0;
}

// ---------------------------------------------------------------------------
// Queries

bool C3dView::GetWorldWindow(double& left, double& bottom, double& right, double& top) const {
  if (!m_bWindowValid) return false;
  left = m_window[0];
  bottom = m_window[1];
  right = m_window[2];
  top = m_window[3];
  return true;
}

bool C3dView::GetWorldWindow(C3dPoint& lowLeft, C3dPoint& topRight) const {
  if (!m_bWindowValid) return false;
  lowLeft = C3dPoint(m_window[0], m_window[1], 0);
  topRight = C3dPoint(m_window[2], m_window[3], 0);
  return true;
}

void C3dView::GetWorldExtents(double& x1, double& y1, double& z1, double& x2, double& y2,
                              double& z2) const {
  // For a box that was set flat at z = 0 the stored inverted range comes back: z1 is 1 and z2 is
  // −1. Callers can't rely on z1 being the smaller value.
  x1 = m_box[0], y1 = m_box[1], z1 = m_box[2];
  x2 = m_box[3], y2 = m_box[4], z2 = m_box[5];
}

void C3dView::GetWorldExtents(C3dPoint& low, C3dPoint& high) const {
  low = C3dPoint(m_box[0], m_box[1], m_box[2]);
  high = C3dPoint(m_box[3], m_box[4], m_box[5]);
}

double C3dView::GetScale() const {
  // In the metric modes a logical unit is 0.1 mm or 0.01 mm, so the result there is millimetres
  // per world unit: a stored scale of 20 reads as 2 in MM_LOMETRIC. Other modes get logical units
  // per world unit.
  switch (GetMapMode()) {
    case MM_LOMETRIC: return m_dScale * 0.1;
    case MM_HIMETRIC: return m_dScale * 0.01;
    default: return m_dScale;
  }
}

int C3dView::GetMapMode() const { return m_pDC ? m_pDC->GetMapMode() : MM_TEXT; }

bool C3dView::IsPrinting() const { return m_pDC && m_pDC->IsPrinting(); }

// ---------------------------------------------------------------------------
// Conversions

void C3dView::ProjectPlane(const C3dPoint& p, double& a, double& b) const {
  switch (m_nViewPlane) {
    case 2: a = p.x, b = p.z; break;
    case 3: a = p.y, b = p.z; break;
    case 4: ProjectIsometric(p, a, b); break;
    default: a = p.x, b = p.y; break;
  }
}

void C3dView::WorldToLogical(const C3dPoint& p, double& x, double& y) const {
  if (!m_bWindowValid) {
    x = y = 0;
    return;
  }
  // Projects onto the view plane first, then shifts and scales. With the window at −50, the
  // viewport at 0 and a scale of 1, world (10, 20) in plane 1 becomes (60, 70), or (60, −70) when
  // printing. The result stays in doubles so that clipping can run before rounding.
  double a = 0, b = 0;
  ProjectPlane(p, a, b);
  x = (a - m_window[0]) * m_dScale + m_viewport[0];
  y = (b - m_window[1]) * m_dScale + m_viewport[1];
  if (IsPrinting()) y = -y;
}

void C3dView::WorldToLogicalInClip(const C3dPoint& p, int xy[2]) const {
  if (!m_bWindowValid) return;
  // This value in both places marks a point outside the clip rectangle. The negated test below
  // also sends NaN here, since every comparison with NaN fails. Points inside are truncated, not
  // rounded: 60.9 gives 60.
  xy[0] = xy[1] = 2000000000;
  double x = 0, y = 0;
  WorldToLogical(p, x, y);
  if (!(x >= m_clip[0] && x <= m_clip[2] && y >= m_clip[1] && y <= m_clip[3])) return;
  xy[0] = static_cast<int>(x);
  xy[1] = static_cast<int>(y);
}

void C3dView::WorldToDevice(const C3dPoint& p, int xy[2]) const {
  double x = 0, y = 0;
  WorldToLogical(p, x, y);
  POINT pt{Round(x), Round(y)};
  if (m_pDC) m_pDC->LPtoDP(&pt);
  xy[0] = pt.x;
  xy[1] = pt.y;
}

void C3dView::LogicalToWorld(int x, int y, C3dPoint& out) const {
  if (!m_bWindowValid) {
    out = C3dPoint();
    return;
  }
  // The result lies in the window plane: x and y are the horizontal and vertical window
  // coordinates, whichever world axes the view plane shows. DeviceToWorld moves them to the right
  // axes.
  out.SetXYZ((x - m_viewport[0]) / m_dScale + m_window[0], (y - m_viewport[1]) / m_dScale + m_window[1], 0);
}

void C3dView::DeviceToWorld(POINT p, C3dPoint& out) const {
  if (m_pDC) m_pDC->DPtoLP(&p);
  C3dPoint uv;
  LogicalToWorld(p.x, p.y, uv);
  // The coordinate along the line of sight is set to 0. In the isometric view the window
  // coordinates are returned as they are, because one screen point does not fix a world point; the
  // overload with a depth resolves it.
  switch (m_nViewPlane) {
    case 2: out.SetXYZ(uv.x, 0, uv.y); break;
    case 3: out.SetXYZ(0, uv.x, uv.y); break;
    default: out = uv; break;
  }
}

void C3dView::DeviceToLogicalPoints(POINT* pts, int count) const {
  if (m_pDC && pts && count > 0) m_pDC->DPtoLP(pts, count);
}

double C3dView::GetPickTolerance(int pixels) const { return PixelSizeToWorld(pixels ? pixels : 12); }

void C3dView::Rotate90(C3dPoint* p) {
  if (!p) return;
  // A quarter turn counter-clockwise about the origin, with z kept: (3, 4) becomes (−4, 3). The
  // old x is saved because the next line overwrites it.
  const double x = p->x;
  p->x = -p->y;
  p->y = x;
}

void C3dView::DeviceToWorld(POINT p, double depth, C3dPoint& out) const {
  if (m_pDC) m_pDC->DPtoLP(&p);
  double a = 0, b = 0;
  if (m_bWindowValid) {
    a = (p.x - m_viewport[0]) / m_dScale + m_window[0];
    b = (p.y - m_viewport[1]) / m_dScale + m_window[1];
  }
  // The depth is the world coordinate the screen can't supply: y in plane 2, x in plane 3, z in
  // planes 1 and 4. Without a valid window a and b stay 0.
  switch (m_nViewPlane) {
    case 2: out.SetXYZ(a, depth, b); break;
    case 3: out.SetXYZ(depth, a, b); break;
    case 4: {
      double x = 0, y = 0;
      UnprojectIsometric(a, b, depth, x, y);
      out.SetXYZ(x, y, depth);
      break;
    }
    default: out.SetXYZ(a, b, depth); break;
  }
}

int C3dView::WorldToPixels(double length) const { return Round(m_dScale * length); }

int C3dView::WorldToDevicePixels(double length) const {
  int n = WorldToPixels(length);
  return LogicalToPixels(n);
}

int C3dView::LogicalToPixels(int length) const {
  if (!m_pDC) return length;
  SIZE s{length, length};
  m_pDC->LPtoDP(&s);
  return s.cx;
}

// The pixel count becomes a whole number of logical units before the division, so the result can
// be 0 on a context where one pixel is less than a logical unit. DrawBezier allows for this.
double C3dView::PixelsToWorld(int pixels) const {
  SIZE s{pixels, 0};
  if (m_pDC) m_pDC->DPtoLP(&s);
  return s.cx / m_dScale;
}

double C3dView::UnitsToWorld(int length) const { return length / m_dScale; }

int C3dView::Round(double x) {
  if (std::isnan(x)) return 0;
  // Halves go away from zero: 2.5 gives 3 and −2.5 gives −3. The limits are tested before the cast
  // because converting an out-of-range double to int is undefined.
  x = x < 0 ? x - 0.5 : x + 0.5;
  // Out-of-range values stop at the ends of int instead of overflowing.
  if (x >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (x <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(x);
}

// Direction from the first point to the second in radians, counted counter-clockwise from 0 to 2π.
// Differences under the tolerance snap to the axis, and coinciding points give 0. For (0, 0) to
// (−1, −1), atan2 returns −3π/4, which becomes 5π/4.
double C3dView::VectorAngle(double x1, double y1, double x2, double y2) {
  constexpr double kTol = 1e-5;
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (std::abs(dx) < kTol && std::abs(dy) < kTol) return 0;
  if (std::abs(dx) < kTol) return dy > 0 ? quadrel::kHalfPi : 3 * quadrel::kHalfPi;
  if (std::abs(dy) < kTol) return dx > 0 ? 0 : quadrel::kPi;
  double a = std::atan2(dy, dx);
  if (a < 0) a += quadrel::kTwoPi;
  return a;
}

void C3dView::ProjectIsometric(const C3dPoint& p, double& u, double& v) const {
  ProjectIsometric(p.x, p.y, p.z, u, v);
}

void C3dView::ProjectIsometric(double x, double y, double z, double& u, double& v) const {
  // World x runs up to the right, y up to the left and z straight up. The point (10, 0, 0) lands
  // at about u = 8.66, v = 5.
  u = (x - y) * m_dIsoCos;
  v = (x + y) * m_dIsoSin + z;
}

void C3dView::UnprojectIsometric(double u, double v, double z, double& x, double& y) const {
  // Solves the two projection equations for x and y, which needs z to be known. With z = 0, u =
  // 8.66 and v = 5 both quotients are 10, so x = 10 and y = 0.
  x = 0.5 * (u / m_dIsoCos + (v - z) / m_dIsoSin);
  y = 0.5 * ((v - z) / m_dIsoSin - u / m_dIsoCos);
}

// Moves a drawing made in flat x and y into the current view plane at the placement origin. In
// plane 2 the local y becomes world z: with the origin (100, 200, 300), the point (5, 7, 0) goes
// to (105, 200, 307).
C3dPoint C3dView::PlacePoint(const C3dPoint& p) const {
  const C3dPoint& o = m_placementOrigin;
  switch (m_nViewPlane) {
    case 2: return C3dPoint(o.x + p.x, o.y, o.z + p.y);
    case 3: return C3dPoint(o.x, o.y + p.x, o.z + p.y);
    case 4: {
      if (p.x == 0 && p.y == 0) return C3dPoint(o.x, o.y + p.z, o.z);
      const double r = std::hypot(p.x, p.z);
      // The turn by −45 degrees makes local x run level on the isometric screen: (10, 0, 0) moves
      // by about (7.07, −7.07), and since x + y does not change, v stays the same. Local y becomes
      // height.
      const double a = std::atan2(p.z, p.x) - m_dPlacementAngle;
      return C3dPoint(o.x + r * std::cos(a), o.y + r * std::sin(a), o.z + p.y);
    }
    default: return C3dPoint(o.x + p.x, o.y + p.y, o.z + p.z);
  }
}

// Cohen-Sutherland clipping: each end gets a bit for every edge it lies beyond, and points on an
// edge count as inside. When the result is false the coordinates may already have been moved, so
// callers must drop them.
bool C3dView::ClipLine(double& x1, double& y1, double& x2, double& y2) const {
  if (!m_bClipValid) return false;
  const double L = m_clip[0], T = m_clip[1], R = m_clip[2], B = m_clip[3];
  auto code = [&](double x, double y) {
    int c = 0;
    if (x < L) c |= 1;
    if (y > B) c |= 2;
    if (x > R) c |= 4;
    if (y < T) c |= 8;
    return c;
  };
  int c1 = code(x1, y1);
  int c2 = code(x2, y2);
  // The visible piece keeps the direction it was given.
  bool swapped = false;
  auto accept = [&] {
    if (swapped) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    return true;
  };
  // Each pass moves one end onto an edge; four passes per end settle any
  // segment, so more means the arithmetic went astray.
  for (int pass = 0; pass < 16; ++pass) {
    if ((c1 | c2) == 0) return accept();
    // A shared bit means both ends lie beyond the same edge, so nothing of the line can be
    // visible.
    if (c1 & c2) return false;
    if (c1 == 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      std::swap(c1, c2);
      swapped = !swapped;
    }
    // The divisor can't be zero: the other end does not have this bit, so it lies on the inner
    // side of the edge. With the left edge at 0, the line (−50, 0)-(50, 100) gets y1 = 0 + 50 *
    // 100 / 100 = 50 and x1 = 0.
    if (c1 & 1) {
      y1 += (L - x1) * (y2 - y1) / (x2 - x1);
      x1 = L;
    } else if (c1 & 2) {
      x1 += (B - y1) * (x2 - x1) / (y2 - y1);
      y1 = B;
    } else if (c1 & 4) {
      y1 += (R - x1) * (y2 - y1) / (x2 - x1);
      x1 = R;
    } else {
      x1 += (T - y1) * (x2 - x1) / (y2 - y1);
      y1 = T;
    }
    // Coordinates too large for the arithmetic leave no point to draw.
    if (!std::isfinite(x1) || !std::isfinite(y1)) return false;
    c1 = code(x1, y1);
  }
  return false;
}

bool C3dView::ClipRect(double& x1, double& y1, double& x2, double& y2) const {
  // Expects ordered corners, x1 <= x2 and y1 <= y2. A rectangle that just touches an edge counts
  // as visible. On false the coordinates are unchanged.
  const double L = m_clip[0], T = m_clip[1], R = m_clip[2], B = m_clip[3];
  if (x1 > R || x2 < L || y1 > B || y2 < T) return false;
  x1 = std::max(x1, L);
  x2 = std::min(x2, R);
  y1 = std::max(y1, T);
  y2 = std::min(y2, B);
  return true;
}

int C3dView::GetClipBox(RECT* lpRect) const {
  if (!m_pDC) {
    *lpRect = RECT{};
    return NULLREGION;
  }
  return m_pDC->GetClipBox(lpRect);
}

void C3dView::DrawDragRect(const RECT& rect, SIZE size, const RECT* lpRectLast, SIZE sizeLast) {
  if (m_pDC) m_pDC->DrawDragRect(rect, size, lpRectLast, sizeLast);
}
