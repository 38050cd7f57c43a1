// Construction, derived values, measures and single-span operations of the
// contour spans.
#include "toolpath/Span.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/CString.h"
#include "core/BlockCache.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dRect.h"
#include "toolpath/Affine.h"
#include "toolpath/SpanOffset.h"

double g_dArcTolerance = 0.001;

namespace {

constexpr double kPi = quadrel::kPi;
constexpr double kTwoPi = quadrel::kTwoPi;
constexpr double kHalfPi = quadrel::kHalfPi;

int OppositeDir(int dir) { return dir == quadrel::kArcCCW ? quadrel::kArcCW : quadrel::kArcCCW; }

// Tangent angles are kept in [0, 2π].
double WrapTangent(double a) {
  if (a < 0.0) a += kTwoPi;
  if (a > kTwoPi) a -= kTwoPi;
  return a;
}

// Quick answers for the on-span test of an arc. Each one decides only when
// its squared distances or cross products clear the exact test's limit by a
// wide margin, where the rounding of hypot and atan2 cannot change the
// outcome, and answers "undecided" otherwise so that the exact test runs.

// Squares of lengths from 1e-50 to 1e50: their products neither overflow
// nor lose precision below the normal range.
bool NormalSquare(double s) { return s > 1e-100 && s < 1e100; }

// 1 when pt is surely within kTol of the circle of radius r about c, −1
// when surely farther, 0 when only hypot can tell (the exact test compares
// hypot with r).
int CircleBand(const C3dPoint& c, double r, const C3dPoint& pt) {
  // Radii well above kTol keep the margin far above the rounding of r − kTol.
  if (!(r > 10.0 * CSpan::kTol && r < 1e40)) return 0;
  const double dx = pt.x - c.x, dy = pt.y - c.y;
  const double dd = dx * dx + dy * dy;
  const double outer = r + CSpan::kTol, inner = r - CSpan::kTol;
  const double outer2 = outer * outer, inner2 = inner * inner;
  if (dd > outer2 * (1.0 + 1e-9) || dd < inner2 * (1.0 - 1e-9)) return -1;
  if (dd < outer2 * (1.0 - 1e-9) && dd > inner2 * (1.0 + 1e-9)) return 1;
  return 0;
}

// Whether the direction from c to p lies within the anticlockwise sweep
// from the direction of a to that of b: 1 inside, −1 outside, 0 when two of
// the three directions are within about 1e-6 rad of each other or of
// opposite ones (or a length is out of range), where the angles decide.
int WithinSweep(const C3dPoint& c, const C3dPoint& a, const C3dPoint& b, const C3dPoint& p) {
  const double ux = a.x - c.x, uy = a.y - c.y;
  const double vx = b.x - c.x, vy = b.y - c.y;
  const double wx = p.x - c.x, wy = p.y - c.y;
  const double nu = ux * ux + uy * uy, nv = vx * vx + vy * vy, nw = wx * wx + wy * wy;
  if (!NormalSquare(nu) || !NormalSquare(nv) || !NormalSquare(nw)) return 0;
  const double uv = ux * vy - uy * vx;
  const double uw = ux * wy - uy * wx;
  const double wv = wx * vy - wy * vx;
  constexpr double kSin2 = 1e-12;
  if (!(uv * uv > kSin2 * nu * nv && uw * uw > kSin2 * nu * nw && wv * wv > kSin2 * nw * nv)) {
    return 0;
  }
  // A sweep under a half turn holds the directions left of a and right of
  // b; a longer one all but those right of a and left of b.
  const bool inside = uv > 0.0 ? (uw > 0.0 && wv > 0.0) : !(uw < 0.0 && wv < 0.0);
  return inside ? 1 : -1;
}

// The signed sweep of an arc whose ends lie at alpha and beta from its
// centre (Absang), clockwise for dir kArcCW, else anticlockwise.
double SweepBetween(double alpha, double beta, int dir) {
  if (dir == quadrel::kArcCW) {
    if (alpha <= beta) alpha += kTwoPi;
    return beta - alpha;
  }
  return alpha < beta ? beta - alpha : beta + kTwoPi - alpha;
}

// The length of the arc of radius r from alpha to beta, anticlockwise for
// dir kArcCCW, else clockwise; a whole circle when its ends are one point.
double LengthBetween(double alpha, double beta, double r, bool bWhole, int dir) {
  double sweep = dir == quadrel::kArcCCW ? beta - alpha : alpha - beta;
  if (sweep <= 0.0) sweep += kTwoPi;
  if (bWhole) return r * kTwoPi;
  return r * sweep;
}

}  // namespace

// ---------------------------------------------------------------- allocation

void* CSpan::operator new(std::size_t size) { return CBlockCache<sizeof(CSpan)>::New(size); }

void CSpan::operator delete(void* p, std::size_t size) noexcept {
  CBlockCache<sizeof(CSpan)>::Delete(p, size);
}

// ---------------------------------------------------------------- construction

CSpan::CSpan(const C3dPoint& point)
    : m_nType(kPoint), m_nState(1), m_ptStart(point), m_ptCentre(point), m_ptEnd(point) {
  CalcAngles();
}

CSpan::CSpan(const C3dPoint& start, const C3dPoint& end)
    : m_nType(kLine), m_nState(1), m_ptStart(start), m_ptCentre(start), m_ptEnd(end) {
  CalcAngles();
}

CSpan::CSpan(const C3dPoint& point, double angle)
    : m_nType(kLine),
      m_nState(1),
      m_ptStart(point),
      m_ptCentre(point),
      m_ptEnd(point),
      m_dStartAngle(angle),
      m_dEndAngle(angle) {
  CalcLineEquation();
}

CSpan::CSpan(int dir, const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end)
    : m_nType(kArc),
      m_nDir(static_cast<uint16_t>(dir)),
      m_nState(1),
      m_ptStart(start),
      m_ptCentre(centre),
      m_ptEnd(end),
      m_dRadius((centre.Distance(end) + centre.Distance(start)) / 2.0) {
  CalcAngles();
}

CSpan::CSpan(int dir, double radius, const C3dPoint& centre)
    : m_nType(kArc),
      m_nDir(static_cast<uint16_t>(dir)),
      m_nState(1),
      m_ptStart(centre.x + radius, centre.y, centre.z),
      m_ptCentre(centre),
      m_ptEnd(m_ptStart),
      m_dRadius(radius) {
  // Its start lies on the centre's line along +X, at the direction 0 from
  // it as Absang gives it (a difference of +0 in y, one of at least 0 in x,
  // or NaN, which Absang takes as 0): the angles CalcAngles works out,
  // without the arc tangents.
  SetArcAngles(0.0, 0.0);
}

CSpan::CSpan(const C3dPoint& start, const C3dPoint& control1, const C3dPoint& control2,
             const C3dPoint& end)
    : m_nType(kBezier),
      m_nState(1),
      m_ptStart(start),
      m_ptCentre(control1),
      m_ptEnd(end),
      m_dA(control2.x),
      m_dB(control2.y),
      m_dC(control2.z) {
  CalcAngles();
}

CSpan::CSpan(const C3dBase& base) {
  switch (base.Identify()) {
    case quadrel::kSpanPoint:
      *this = CSpan(static_cast<const C3dPoint&>(base));
      break;
    case quadrel::kSpanLine: {
      const auto& line = static_cast<const C3dLine&>(base);
      *this = CSpan(line.start, line.end);
      break;
    }
    case quadrel::kSpanArc: {
      const auto& arc = static_cast<const C3dArc&>(base);
      *this = CSpan(arc.dir, arc.start, arc.centre, arc.end);
      break;
    }
    case quadrel::kSpanBezier: {
      const auto& bez = static_cast<const C3dBezier&>(base);
      *this = CSpan(bez.start, bez.ctrl1, bez.ctrl2, bez.end);
      break;
    }
    default:
      break;
  }
}

void CSpan::Serialize(CArchive& /*ar*/) {}

const char* CSpan::GetTypeName() const {
  switch (m_nType) {
    case kPoint:
      return "Point ";
    case kLine:
      return "Line  ";
    case kArc:
      return "Arc   ";
    case kBezier:
      return "Bezier";
    case kOffset:
      return "Offset";
    default:
      return "Undef ";
  }
}

void CSpan::Dump(const char* path, bool bClear) const {
  if (!path) return;
  if (bClear) {
    std::remove(path);
    if (std::FILE* f = std::fopen(path, "w")) std::fclose(f);
  }
  std::FILE* f = std::fopen(path, "a");
  if (!f) return;
  const char* dir = m_nDir == quadrel::kArcCW ? "CLW" : m_nDir == quadrel::kArcCCW ? "ACL" : "   ";
  const CString line = CString::Formatted(
      "Type=%s Dir=%s State=%d ID=%d Line=%d  XS=%8.3f YS=%8.3f ZS=%8.3f;XC=%8.3f YC=%8.3f "
      "ZC=%8.3f;XE=%8.3f YE=%8.3f ZE=%8.3f\n",
      GetTypeName(), dir, m_nState, m_nID, m_nLine, m_ptStart.x, m_ptStart.y, m_ptStart.z,
      m_ptCentre.x, m_ptCentre.y, m_ptCentre.z, m_ptEnd.x, m_ptEnd.y, m_ptEnd.z);
  std::fputs(line.GetString(), f);
  std::fclose(f);
}

// --------------------------------------------------------------- derived values

void CSpan::SetZ(double z) {
  m_ptStart.z = z;
  m_ptCentre.z = z;
  m_ptEnd.z = z;
  if (m_nType == kBezier) m_dC = z;
}

void CSpan::CalcLineEquation() {
  const double theta = m_dStartAngle;
  double a = std::sin(theta);
  double b = -std::cos(theta);
  // Axis-parallel lines get exact coefficients, not 6e-17.
  if (std::fabs(a) < kSquaredCoefficient) {
    a = 0.0;
    b = b >= 0.0 ? 1.0 : -1.0;
  }
  if (std::fabs(b) < kSquaredCoefficient) {
    b = 0.0;
    a = a >= 0.0 ? 1.0 : -1.0;
  }
  m_dA = a;
  m_dB = b;
  m_dC = -(a * m_ptStart.x + b * m_ptStart.y);
  m_dEndAngle = theta;
}

namespace {

// The tangent of arc s at its point p (an end), as the arc runs.
double TangentAtDirection(double direction, int dir) {
  const double turn = dir == quadrel::kArcCW ? -kHalfPi : kHalfPi;
  return WrapTangent(direction + turn);
}

double ArcTangentAt(const CSpan& s, const C3dPoint& p) { return TangentAtDirection(s.m_ptCentre.Absang(p), s.m_nDir); }

}  // namespace

bool CSpan::CalcAngles() {
  switch (m_nType) {
    case kPoint:
      return false;
    case kLine:
      m_dStartAngle = m_ptStart.Absang(m_ptEnd);
      m_dEndAngle = m_dStartAngle;
      CalcLineEquation();
      return true;
    case kArc:
      return SetArcAngles(m_ptCentre.Absang(m_ptStart), m_ptCentre.Absang(m_ptEnd));
    default:
      m_dStartAngle = m_ptStart.Absang(m_ptCentre);
      m_dEndAngle = GetControl2().Absang(m_ptEnd);
      return true;
  }
}

bool CSpan::CalcAngleAt(bool bEnd) {
  if (m_nType != kArc) return CalcAngles();
  if (!(m_dRadius > 0.0)) return false;
  (bEnd ? m_dEndAngle : m_dStartAngle) = ArcTangentAt(*this, bEnd ? m_ptEnd : m_ptStart);
  m_dA = m_dB = m_dC = 0.0;
  return true;
}

// --------------------------------------------------------------------- measures

bool CSpan::SetArcAngles(double startDirection, double endDirection) {
  if (!(m_dRadius > 0.0)) return false;
  m_dEndAngle = TangentAtDirection(endDirection, m_nDir);
  m_dStartAngle = TangentAtDirection(startDirection, m_nDir);
  m_dA = m_dB = m_dC = 0.0;
  return true;
}

double CSpan::GetLength() const {
  switch (m_nType) {
    case kLine:
      return m_ptStart.Distance(m_ptEnd);
    case kArc:
      return ArcLength(m_ptStart, m_ptCentre, m_ptEnd, m_nDir);
    case kBezier:
      return C3dBezier(m_ptStart, m_ptCentre, GetControl2(), m_ptEnd).SpanLength();
    default:
      return 0.0;
  }
}

double CSpan::GetSweepAngle() const {
  if (m_nType != kArc) return 0.0;
  return SweepBetween(m_ptCentre.Absang(m_ptStart), m_ptCentre.Absang(m_ptEnd), m_nDir);
}

double CSpan::SweepFrom(double alpha, double beta, int dir) { return SweepBetween(alpha, beta, dir); }

void CSpan::GetArcMeasures(double& startDirection, double& sweep, double& length) const {
  startDirection = std::atan2(m_ptStart.y - m_ptCentre.y, m_ptStart.x - m_ptCentre.x);
  const double alpha = C3dPoint::LiftAngle(startDirection);
  const double beta = m_ptCentre.Absang(m_ptEnd);
  sweep = SweepBetween(alpha, beta, m_nDir);
  length = LengthBetween(alpha, beta, m_ptCentre.Distance(m_ptStart), m_ptStart == m_ptEnd, m_nDir);
}

C3dPoint CSpan::PointAt(double t) const {
  if (t < 0.0) t = 0.0;
  if (t > 1.0) t = 1.0;
  switch (m_nType) {
    case kPoint:
      return m_ptStart;
    case kLine:
      return m_ptStart + (m_ptEnd - m_ptStart) * t;
    case kArc: {
      C3dPoint p = C3dArc(m_nDir, m_ptStart, m_ptCentre, m_ptEnd).PointAt(t);
      // Put the point back on the span's own circle: the span's radius is
      // the mean of both ends' distances, the value arc's that of the start.
      const double d = m_ptCentre.Distance(p);
      if (d > 0.0 && m_dRadius > 0.0) {
        p.x = m_ptCentre.x + (p.x - m_ptCentre.x) * m_dRadius / d;
        p.y = m_ptCentre.y + (p.y - m_ptCentre.y) * m_dRadius / d;
      }
      return p;
    }
    case kBezier:
      return C3dBezier(m_ptStart, m_ptCentre, GetControl2(), m_ptEnd).PointAt(t);
    default:
      return C3dPoint(kUnset, kUnset, kUnset);
  }
}

C3dPoint CSpan::PointAtDistance(double length, double d) const {
  if (d <= 0.0) return m_ptStart;
  if (d >= length) return m_ptEnd;
  // Interior points take the Z of the start: contours are flat, and a Z of 0
  // would drop a span below or above its level.
  C3dPoint p = m_ptStart;
  if (m_nType == kLine) {
    p.x += (m_ptEnd.x - m_ptStart.x) * d / length;
    p.y += (m_ptEnd.y - m_ptStart.y) * d / length;
    return p;
  }
  if (m_nType != kArc || m_dRadius == 0.0) return m_ptStart;
  const double step = d / m_dRadius;
  const double phi =
      m_ptCentre.Absang(m_ptStart) + (m_nDir == quadrel::kArcCCW ? step : -step);
  p.x = m_ptCentre.x + m_dRadius * std::cos(phi);
  p.y = m_ptCentre.y + m_dRadius * std::sin(phi);
  return p;
}

C3dPoint CSpan::GetMidPoint() const {
  if (m_nType == kLine) return MidPointOf(m_ptStart, m_ptEnd);
  if (m_nType == kBezier) return PointAt(0.5);
  if (m_ptStart.Distance(m_ptEnd) < kTol) {
    return C3dPoint(2.0 * m_ptCentre.x - m_ptStart.x, 2.0 * m_ptCentre.y - m_ptStart.y,
                    (m_ptStart.z + m_ptEnd.z) / 2.0);
  }
  const CSpan chord(m_ptStart, m_ptEnd);
  const CSpan normal = chord.Perpendicular(m_ptCentre);
  C3dPoint p1, p2;
  if (IntersectLineArc(normal, *this, p1, p2) == 0) return MidPointOf(m_ptStart, m_ptEnd);
  return IsOnSpan(p1) ? p1 : p2;
}

namespace {

// The points an arc's extent is made of, as the arc runs anticlockwise from
// P to Q: add(x, y, z) for P, then Q, then every axis extreme of its circle
// it passes (at P's height).
template <class Add>
void ForArcExtent(const CSpan& s, Add&& add) {
  const bool ccw = s.m_nDir != quadrel::kArcCW;
  const C3dPoint& p = ccw ? s.m_ptStart : s.m_ptEnd;
  const C3dPoint& q = ccw ? s.m_ptEnd : s.m_ptStart;
  add(p.x, p.y, p.z);
  add(q.x, q.y, q.z);
  const double r = s.m_dRadius;
  const C3dPoint& c = s.m_ptCentre;
  const int qp = c.Quadra(p);
  int qq = c.Quadra(q);
  if (qp == qq) {
    // Both ends in one quadrant: the arc stays in it when Q lies
    // anticlockwise of P there. The turn from P to Q decides it, whatever
    // the ends' distances from the centre (an end a little off the circle
    // must not turn a nearly full circle into a short arc).
    const double turn = (p.x - c.x) * (q.y - c.y) - (p.y - c.y) * (q.x - c.x);
    if (turn > 0.0) return;
    qq += 4;
  } else if (qq < qp) {
    qq += 4;
  }
  // Axis extreme met when leaving quadrant k anticlockwise: +Y, −X, −Y, +X.
  for (int k = qp; k < qq; ++k) {
    switch ((k - 1) % 4) {
      case 0:
        add(c.x, c.y + r, p.z);
        break;
      case 1:
        add(c.x - r, c.y, p.z);
        break;
      case 2:
        add(c.x, c.y - r, p.z);
        break;
      default:
        add(c.x + r, c.y, p.z);
        break;
    }
  }
}

// Where P and Q are numbers in x and y, a rectangle holds P from the first
// and from there only takes the least and the most of each side, point by
// point: the same sides, on plain numbers.
bool PlainEnds(const CSpan& s) {
  return !std::isnan(s.m_ptStart.x) && !std::isnan(s.m_ptStart.y) && !std::isnan(s.m_ptEnd.x) &&
         !std::isnan(s.m_ptEnd.y);
}

}  // namespace

bool CSpan::GetArcExtentXY(double& x0, double& y0, double& x1, double& y1) const {
  if (m_nType != kArc || !PlainEnds(*this)) return false;
  bool bFirst = true;
  ForArcExtent(*this, [&](double x, double y, double) {
    if (bFirst) {
      x0 = x1 = x;
      y0 = y1 = y;
      bFirst = false;
      return;
    }
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  });
  return true;
}

C3dRect CSpan::GetExtent() const {
  C3dRect box;
  switch (m_nType) {
    case kBezier:
      return C3dBezier(m_ptStart, m_ptCentre, GetControl2(), m_ptEnd).BoxSpan();
    case kPoint:
      box += m_ptStart;
      return box;
    case kArc:
      break;
    default:
      box += m_ptStart;
      box += m_ptEnd;
      return box;
  }
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
  if (GetArcExtentXY(x0, y0, x1, y1)) {
    // The axis extremes lie at P's height: the heights are P's and Q's.
    const bool ccw = m_nDir != quadrel::kArcCW;
    const double pz = ccw ? m_ptStart.z : m_ptEnd.z, qz = ccw ? m_ptEnd.z : m_ptStart.z;
    box.low = C3dPoint(x0, y0, std::min(pz, qz));
    box.high = C3dPoint(x1, y1, std::max(pz, qz));
    return box;
  }
  ForArcExtent(*this, [&](double x, double y, double z) { box += C3dPoint(x, y, z); });
  return box;
}

double CSpan::SignedDistance(const C3dPoint& pt) const {
  if (m_nType != kLine) return kUnset;
  return m_dA * pt.x + m_dB * pt.y + m_dC;
}

int CSpan::SideOf(const C3dPoint& pt) const {
  const double d = SignedDistance(pt);
  if (d > kTol) return 1;
  if (d < -kTol) return -1;
  return 0;
}

bool CSpan::IsOnCurve(const C3dPoint& pt) const {
  switch (m_nType) {
    case kArc: {
      const int band = CircleBand(m_ptCentre, m_dRadius, pt);
      if (band < 0) return false;
      if (band == 0 && std::fabs(m_ptCentre.Distance(pt) - m_dRadius) > kTol) return false;
      const int closed = m_ptStart.CompareDistance(m_ptEnd, kTol);
      if (closed < 0) return true;
      if (closed == 0 && m_ptStart.Distance(m_ptEnd) <= kTol) return true;
      const int within = m_nDir == quadrel::kArcCW
                             ? WithinSweep(m_ptCentre, m_ptEnd, m_ptStart, pt)
                             : WithinSweep(m_ptCentre, m_ptStart, m_ptEnd, pt);
      if (within != 0) return within > 0;
      double a1 = m_ptCentre.Absang(m_ptStart);
      double a2 = m_ptCentre.Absang(m_ptEnd);
      if (m_nDir == quadrel::kArcCW) std::swap(a1, a2);
      double ap = m_ptCentre.Absang(pt);
      if (a2 < a1) {
        // Turn everything so that the range starts at 0.
        a2 = a2 - a1 + kTwoPi;
        ap -= a1;
        if (ap < 0.0) ap += kTwoPi;
        a1 = 0.0;
      }
      return a1 <= ap && ap <= a2;
    }
    case kBezier: {
      double tol = g_dArcTolerance;
      return C3dBezier(m_ptStart, m_ptCentre, GetControl2(), m_ptEnd).SpanNear(pt, tol);
    }
    default:
      return false;
  }
}

bool CSpan::IsEndPoint(const C3dPoint& pt) const {
  return SamePointXY(pt, m_ptStart) || SamePointXY(pt, m_ptEnd);
}

CSpan CSpan::Perpendicular(const C3dPoint& pt) const {
  CSpan out;
  out.m_nType = kLine;
  out.m_nState = 1;
  out.m_dA = m_dB;
  out.m_dB = -m_dA;
  out.m_dC = m_dA * pt.y - m_dB * pt.x;
  out.m_ptStart = pt;
  out.m_ptCentre = pt;
  out.m_ptEnd = C3dPoint(pt.x + 100.0 * m_dA, pt.y + 100.0 * m_dB, pt.z);
  out.m_dStartAngle = out.m_ptStart.Absang(out.m_ptEnd);
  return out;
}

// ------------------------------------------------------------------ operations

void CSpan::Reverse() {
  std::swap(m_ptStart, m_ptEnd);
  if (m_nType == kBezier) {
    const C3dPoint c1 = m_ptCentre;
    m_ptCentre = GetControl2();
    m_dA = c1.x;
    m_dB = c1.y;
    m_dC = c1.z;
  } else if (m_nType == kArc) {
    m_nDir = static_cast<uint16_t>(OppositeDir(m_nDir));
  }
  CalcAngles();
}

void CSpan::Transform(const CAffine& affine) {
  affine.TransformPoint(m_ptStart);
  affine.TransformPoint(m_ptCentre);
  affine.TransformPoint(m_ptEnd);
  if (m_nType == kBezier) {
    C3dPoint c2 = GetControl2();
    affine.TransformPoint(c2);
    m_dA = c2.x;
    m_dB = c2.y;
    m_dC = c2.z;
  }
  if (m_nType == kArc && affine.ReversesDirection()) {
    m_nDir = static_cast<uint16_t>(OppositeDir(m_nDir));
  }
  // A scaling transform changes the radius too; corner arcs keep their 0.
  if (m_nType == kArc && m_dRadius > 0.0) m_dRadius = m_ptCentre.Distance(m_ptStart);
  CalcAngles();
}

bool CSpan::MoveAlongLine(const C3dPoint& start, const C3dPoint& end) {
  if (m_nType != kLine) return false;
  const double dx = end.x - start.x, dy = end.y - start.y;
  const bool bAlongAxis = (dx == 0.0) != (dy == 0.0);
  const bool bSquared = std::fabs(m_dA) < kSquaredCoefficient || std::fabs(m_dB) < kSquaredCoefficient;
  // Within a billionth of a radian of the normal's direction, ahead.
  if ((bSquared && !bAlongAxis) || !(std::fabs(m_dA * m_dA + m_dB * m_dB - 1.0) < 1e-12) ||
      !(std::fabs(m_dA * dx + m_dB * dy) <= 1e-9 * (std::fabs(dx) + std::fabs(dy))) || !(m_dA * dy - m_dB * dx > 0.0)) {
    return false;
  }
  m_ptStart = start;
  m_ptEnd = end;
  m_ptCentre = start;
  m_dC = -(m_dA * start.x + m_dB * start.y);
  return true;
}

namespace {

// The offsets of s by d made in out (not s itself), which the offset
// passes fill a span at a time.
void OffsetLineInto(const CSpan& s, double d, CSpan& out) {
  out = s;
  C3dPoint start(s.m_ptStart), end(s.m_ptEnd);
  start.OffsetXY(d * s.m_dA, d * s.m_dB);
  end.OffsetXY(d * s.m_dA, d * s.m_dB);
  if (out.MoveAlongLine(start, end)) return;
  out = toolpath::OffsetLineSpan(s, d, [](CSpan& t) { t.CalcAngles(); });
}

void OffsetArcInto(const CSpan& s, double d, CSpan& out, const C3dPoint* pCornerStart = nullptr) {
  const C3dPoint& c = s.m_ptCentre;
  // The right of an anticlockwise arc's travel lies away from its centre.
  const double grown = s.m_nDir == quadrel::kArcCCW ? s.m_dRadius + d : s.m_dRadius - d;
  // A corner's arc of no radius about the contour point.
  const bool bCorner = s.m_dRadius == 0.0 && s.m_ptStart == c && s.m_ptEnd == c;
  if (s.m_nType == CSpan::kArc && (bCorner || s.m_dRadius > 0.0) && grown != 0.0) {
    // Ends that stay on their sides of the centre keep their directions
    // from it, and the arc its tangent angles. Ends that both pass the
    // centre turn the arc round, and it still runs the same way at each
    // end: the angles stay too. A corner becomes the arc of the distance
    // about its point, the same way round outside the turn, the other way
    // round inside it.
    out = s;
    // An end of an arc with a radius moves along its ray from the centre,
    // by d over its own distance from it: the same move as along the
    // tangent's normal, without a sine and cosine for each end. A corner's
    // ends lie on its centre and move along the normals of its angles.
    const double outward = s.m_nDir == quadrel::kArcCCW ? d : -d;
    const auto alongRay = [&](C3dPoint& p) {
      const double dx = p.x - c.x, dy = p.y - c.y;
      const double r = std::sqrt(dx * dx + dy * dy);
      if (!(r > 0.0)) return false;
      const double k = outward / r;
      p.OffsetXY(dx * k, dy * k);
      return true;
    };
    if (bCorner && pCornerStart) {
      out.m_ptStart.x = pCornerStart->x;
      out.m_ptStart.y = pCornerStart->y;
    } else if (bCorner || !alongRay(out.m_ptStart)) {
      out.m_ptStart.OffsetPoint(s.m_dStartAngle - kHalfPi, d);
    }
    if (bCorner || !alongRay(out.m_ptEnd)) out.m_ptEnd.OffsetPoint(s.m_dEndAngle - kHalfPi, d);
    const auto side = [&](const C3dPoint& from, const C3dPoint& to) {
      return (from.x - c.x) * (to.x - c.x) + (from.y - c.y) * (to.y - c.y);
    };
    const double atStart = bCorner ? grown : side(s.m_ptStart, out.m_ptStart);
    const double atEnd = bCorner ? grown : side(s.m_ptEnd, out.m_ptEnd);
    const bool bKept = grown > 0.0 && atStart > 0.0 && atEnd > 0.0;
    const bool bTurned = grown < 0.0 && atStart < 0.0 && atEnd < 0.0;
    if (bKept || bTurned) {
      if (bTurned) out.m_nDir = static_cast<uint16_t>(OppositeDir(s.m_nDir));
      // The end's distance from the centre, squared terms of plain sizes.
      const double ex = out.m_ptEnd.x - c.x, ey = out.m_ptEnd.y - c.y;
      const double radius = std::sqrt(ex * ex + ey * ey);
      out.m_dRadius = std::isfinite(radius) && radius > 1e-150 ? radius : c.Distance(out.m_ptEnd);
      return;
    }
  }
  out = toolpath::OffsetArcSpan(s, d, [](CSpan& t) { t.CalcAngles(); });
}

}  // namespace

CSpan CSpan::OffsetLine(double d) const {
  CSpan out;
  OffsetLineInto(*this, d, out);
  return out;
}

CSpan CSpan::OffsetArc(double d) const {
  CSpan out;
  OffsetArcInto(*this, d, out);
  return out;
}

int CSpan::Offset(double d, CSpan& out, const C3dPoint* pCornerStart) const {
  if (d == 0.0) {
    out = *this;
    return m_nType == kPoint ? 1 : 0;
  }
  int result = 1;
  switch (m_nType) {
    case kLine:
      if (&out == this) {
        out = OffsetLine(d);
      } else {
        OffsetLineInto(*this, d, out);
      }
      result = 0;
      break;
    case kArc:
      if (&out == this) {
        out = OffsetArc(d);
      } else {
        OffsetArcInto(*this, d, out, pCornerStart);
      }
      result = (out.m_dRadius > kTol && out.m_nDir == m_nDir) ? 0 : 1;
      break;
    default:
      out = *this;
      break;
  }
  out.m_nType = m_nType;
  out.m_nState = m_nState;
  out.m_nID = m_nID;
  out.m_nLine = m_nLine;
  return result;
}

bool CSpan::operator==(const CSpan& other) const {
  if (m_nType != other.m_nType || m_ptStart != other.m_ptStart) return false;
  if (m_nType == kPoint) return true;
  if (m_ptEnd != other.m_ptEnd) return false;
  if (m_nType == kLine) return true;
  if (m_ptCentre != other.m_ptCentre) return false;
  if (m_nType == kArc) return true;
  return m_dA == other.m_dA && m_dB == other.m_dB && m_dC == other.m_dC;
}

// ------------------------------------------------------------ point and angle helpers

bool CSpan::SamePointXY(const C3dPoint& p, const C3dPoint& q) {
  return std::fabs(p.x - q.x) <= kTol && std::fabs(p.y - q.y) <= kTol;
}

C3dPoint CSpan::MidPointOf(const C3dPoint& p, const C3dPoint& q) {
  return C3dPoint((p.x + q.x) / 2.0, (p.y + q.y) / 2.0, (p.z + q.z) / 2.0);
}

bool CSpan::AnglesEqual(double a, double b) {
  double delta = b - a;
  if (delta > kPi) delta -= kTwoPi;
  if (delta < -kPi) delta += kTwoPi;
  return std::fabs(delta) < kAngleTol;
}

int CSpan::TurnDirection(double a, double b) {
  if (std::fabs(std::fabs(a - b) - kPi) < kTol) return 0;
  double m = a + kPi;
  if (m > kTwoPi) m -= kTwoPi;
  if (b < m) b += kTwoPi;
  return std::fabs((b + m) / 2.0 - m) < kHalfPi ? quadrel::kArcCW : quadrel::kArcCCW;
}

double CSpan::ArcLength(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end,
                        int dir) {
  return LengthBetween(centre.Absang(start), centre.Absang(end), centre.Distance(start), start == end, dir);
}

double CSpan::ArcLengthFrom(double alpha, double beta, double radius, bool bSame, int dir) {
  return LengthBetween(alpha, beta, radius, bSame, dir);
}
