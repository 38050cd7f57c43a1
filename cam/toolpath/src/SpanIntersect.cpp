// Operations on pairs of contour spans: intersections, contact, overlap and
// merging, and the constructions that join spans (extensions, corner arcs,
// tangent lines, fillets).
#include <algorithm>
#include <cmath>

#include "quadrel/C3dArc.h"
#include "quadrel/C3dPoint.h"
#include "toolpath/Span.h"

namespace {

constexpr double kTol = CSpan::kTol;

int OppositeDir(int dir) { return dir == quadrel::kArcCCW ? quadrel::kArcCW : quadrel::kArcCCW; }

// The crossing of the lines a1·x + b1·y + c1 = 0 and a2·x + b2·y + c2 = 0,
// at height z; 0 when they are parallel within kTol.
int CrossLines(double a1, double b1, double c1, double a2, double b2, double c2, double z,
               C3dPoint& p) {
  const double det = a1 * b2 - b1 * a2;
  if (std::fabs(det) <= kTol) return 0;
  p = C3dPoint((b1 * c2 - c1 * b2) / det, (c1 * a2 - c2 * a1) / det, z);
  return 1;
}

// The foot of the perpendicular from c on the line, at the line's start
// height (the crossing with CSpan::Perpendicular's line through c).
int FootOnLine(const CSpan& line, const C3dPoint& c, C3dPoint& foot) {
  return CrossLines(line.m_dA, line.m_dB, line.m_dC, line.m_dB, -line.m_dA, line.m_dA * c.y - line.m_dB * c.x,
                    line.m_ptStart.z, foot);
}

// The crossings of a line and a circle; with bTouching, a line within kTol
// of a tangent touches it at one point, and beside (where given) tells the
// crossings either side of it.
template <bool bTouching>
int LineCircle(const CSpan& line, const CSpan& arc, C3dPoint& p1, C3dPoint& p2, CSpan::Beside* beside = nullptr) {
  C3dPoint foot;
  if (FootOnLine(line, arc.m_ptCentre, foot) == 0) return 0;
  foot.z = line.m_ptStart.z;
  const double r = arc.m_dRadius;
  // A line that surely misses the circle needs no square root.
  if (foot.CompareDistance(arc.m_ptCentre, r + kTol) > 0) return 0;
  const double d = foot.Distance(arc.m_ptCentre);
  if (!bTouching && !(d < r)) return 0;
  if (d - r > kTol) return 0;
  if (bTouching && std::fabs(d - r) < kTol) {
    p1 = p2 = foot;
    if (beside && d < r) {
      const double h = std::sqrt(std::max(0.0, r * r - d * d));
      *beside = CSpan::Beside{true, h * line.m_dB, h * line.m_dA};
    }
    return 1;
  }
  const double h = std::sqrt(std::max(0.0, r * r - d * d));
  p1 = C3dPoint(foot.x - h * line.m_dB, foot.y + h * line.m_dA, foot.z);
  p2 = C3dPoint(foot.x + h * line.m_dB, foot.y - h * line.m_dA, foot.z);
  return 2;
}

// Two circles of radii ra and rb whose centres lie √dd apart. Their
// tolerances are lengths: taken on the squares and fourth powers of the
// sizes instead, every crossing of two arcs of radius under 0.04 mm counted
// as a touch (an arc fitted to moved ends was left off its own circle),
// large circles a hair apart counted as missing each other, and circles
// whose centres lie under 3 um apart as concentric, though the offsets of
// two small fillets at a corner cross there at a third of a degree.
struct CCirclePair {
  CCirclePair(double ra, double rb, double dd)
      : q(rb * rb - ra * ra),
        // dd times the square of the chord between the crossings; negative
        // where the circles miss each other.
        disc(2.0 * (ra * ra + rb * rb) * dd - dd * dd - q * q),
        d(std::sqrt(dd)),
        bNested(std::fabs(ra - rb) - d >= d - (ra + rb)),
        gap(bNested ? std::fabs(ra - rb) - d : d - (ra + rb)) {}
  // Apart (side by side, or one inside the other) by more than kTol.
  bool Apart() const { return gap > kTol; }
  // Crossing at two points: deeper than kTol, or (large circles nearer
  // touching) with the chord between the points long enough that dd times
  // its square reaches kTol. Circles that touch but for the rounding of
  // their centres (far from the origin) cross by far less than kTol.
  bool CrossAtTwo() const { return disc >= kTol || gap < -kTol; }
  double q;
  double disc;
  double d;      // between the centres
  bool bNested;  // nearer touching one inside the other than side by side
  double gap;    // how far apart, negative where they cross
};

// The crossings of two circles; with bTouching, circles that miss each
// other by no more than kTol, or cross by no more than that at points
// close together, touch at one point, and beside (where given) tells the
// crossings either side of it.
template <bool bTouching>
int CircleCircle(const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2, CSpan::Beside* beside = nullptr) {
  const double dx = b.m_ptCentre.x - a.m_ptCentre.x;
  const double dy = b.m_ptCentre.y - a.m_ptCentre.y;
  const double dd = dx * dx + dy * dy;
  if (dd < kTol * kTol) return 0;  // concentric
  const CCirclePair pair(a.m_dRadius, b.m_dRadius, dd);
  if (!bTouching && !(pair.disc > 0.0)) return 0;
  if (bTouching && pair.Apart()) return 0;
  const double f = 0.5 - pair.q * 0.5 / dd;
  const C3dPoint m(a.m_ptCentre.x + f * dx, a.m_ptCentre.y + f * dy, a.m_ptStart.z);
  if (!bTouching || pair.CrossAtTwo()) {
    const double h = std::sqrt(std::max(0.0, pair.disc)) * 0.5 / dd;
    p1 = C3dPoint(m.x - h * dy, m.y + h * dx, m.z);
    p2 = C3dPoint(m.x + h * dy, m.y - h * dx, m.z);
    return 2;
  }
  if (pair.disc > 0.0) {
    // Crossing by a hair at points close together: the middle of their
    // chord.
    p1 = p2 = m;
    if (beside) {
      const double h = std::sqrt(std::max(0.0, pair.disc)) * 0.5 / dd;
      *beside = CSpan::Beside{true, h * dy, h * dx};
    }
    return 1;
  }
  // A hair apart: halfway across the gap, on the line of the centres (the
  // foot of the chord lies off the smaller of two circles, one inside the
  // other, by more than the gap).
  double along = a.m_dRadius + pair.gap / 2.0;  // side by side
  if (pair.bNested) along = a.m_dRadius >= b.m_dRadius ? a.m_dRadius - pair.gap / 2.0 : -along;
  p1 = p2 = C3dPoint(a.m_ptCentre.x + along * dx / pair.d, a.m_ptCentre.y + along * dy / pair.d, a.m_ptStart.z);
  return 1;
}

}  // namespace

// ---------------------------------------------------------------- intersections

int CSpan::IntersectLineLine(const CSpan& a, const CSpan& b, C3dPoint& p) {
  return CrossLines(a.m_dA, a.m_dB, a.m_dC, b.m_dA, b.m_dB, b.m_dC, a.m_ptStart.z, p);
}

int CSpan::IntersectLineArc(const CSpan& line, const CSpan& arc, C3dPoint& p1, C3dPoint& p2) {
  return LineCircle<true>(line, arc, p1, p2);
}

int CSpan::IntersectArcArc(const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2) {
  return CircleCircle<true>(a, b, p1, p2);
}

int CSpan::IntersectLineBezier(const CSpan& /*line*/, const CSpan& /*bezier*/, C3dPoint& /*p1*/,
                               C3dPoint& /*p2*/) {
  return 0;
}

namespace {

// Intersect, with beside where given.
inline int IntersectBeside(const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2, CSpan::Beside* beside) {
  if (a.IsLine() && b.IsLine()) {
    const int n = CSpan::IntersectLineLine(a, b, p1);
    if (n) p2 = p1;
    return n;
  }
  if (a.IsLine() && b.IsArc()) return LineCircle<true>(a, b, p1, p2, beside);
  if (a.IsArc() && b.IsLine()) return LineCircle<true>(b, a, p1, p2, beside);
  if (a.IsArc() && b.IsArc()) return CircleCircle<true>(a, b, p1, p2, beside);
  return 0;
}

}  // namespace

int CSpan::Intersect(const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2) {
  return IntersectBeside(a, b, p1, p2, nullptr);
}

int CSpan::Intersect(const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2, Beside& beside) {
  beside = Beside{};
  return IntersectBeside(a, b, p1, p2, &beside);
}

int CSpan::IntersectCrossing(const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2) {
  if (a.IsLine() && b.IsArc()) return LineCircle<false>(a, b, p1, p2);
  if (a.IsArc() && b.IsLine()) return LineCircle<false>(b, a, p1, p2);
  if (a.IsArc() && b.IsArc()) return CircleCircle<false>(a, b, p1, p2);
  return 0;
}

int CSpan::IntersectOnSpans(const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2,
                            bool& bOn1, bool& bOn2) {
  bOn1 = bOn2 = false;
  int n = Intersect(a, b, p1, p2);
  if (n == 0) return 0;
  if (n == 2 && p1 == p2) n = 1;
  bOn1 = IsOnBoth(a, b, p1);
  if (n == 2) {
    bOn2 = IsOnBoth(a, b, p2);
    if (!bOn1 && bOn2) {
      std::swap(p1, p2);
      bOn1 = true;
      bOn2 = false;
    }
  }
  return n;
}

bool CSpan::FindContactPoint(const CSpan* a, const CSpan* b, C3dPoint& p) {
  if (!a || !b || a->IsPoint() || b->IsPoint()) return false;
  if (a->m_ptEnd.Distance(b->m_ptStart) < kTol || a->m_ptEnd.Distance(b->m_ptEnd) < kTol) {
    p = a->m_ptEnd;
    return true;
  }
  if (a->m_ptStart.Distance(b->m_ptEnd) < kTol || a->m_ptStart.Distance(b->m_ptStart) < kTol) {
    p = a->m_ptStart;
    return true;
  }
  C3dPoint p1, p2;
  const int n = Intersect(*a, *b, p1, p2);
  const auto onBoth = [&](const C3dPoint& q) { return a->IsOnSpan(q) && b->IsOnSpan(q); };
  if (n >= 1 && onBoth(p1)) {
    p = p1;
    return true;
  }
  if (n == 2 && onBoth(p2)) {
    p = p2;
    return true;
  }
  return false;
}

bool CSpan::TouchesCircle(const CSpan& s, const CSpan& circle) {
  if (s.IsLine()) {
    return std::fabs(s.SignedDistance(circle.m_ptCentre)) - circle.m_dRadius <= kTol;
  }
  if (!s.IsArc()) return false;
  const double dx = circle.m_ptCentre.x - s.m_ptCentre.x;
  const double dy = circle.m_ptCentre.y - s.m_ptCentre.y;
  const double dd = dx * dx + dy * dy;
  if (dd < kTol * kTol) return false;
  return !CCirclePair(s.m_dRadius, circle.m_dRadius, dd).CrossAtTwo();
}

// ------------------------------------------------------------- overlap, merge

int CSpan::FindOverlap(const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2) {
  if (a.m_nType != b.m_nType) return 0;
  if (a.IsLine()) {
    if (a.m_dA * b.m_dB - a.m_dB * b.m_dA != 0.0) return 0;
  } else if (!(a.m_ptCentre.Distance(b.m_ptCentre) < kTol &&
               std::fabs(a.m_dRadius - b.m_dRadius) < kTol)) {
    return 0;
  }
  int flags = 0;
  if (b.IsOnSpan(a.m_ptStart)) flags |= 1;
  if (b.IsOnSpan(a.m_ptEnd)) flags |= 2;
  if (a.IsOnSpan(b.m_ptStart)) flags |= 4;
  if (a.IsOnSpan(b.m_ptEnd)) flags |= 8;
  switch (flags) {
    case 3:
    case 7:
    case 11:
      p1 = a.m_ptStart;
      p2 = a.m_ptEnd;
      break;
    case 5:
      p1 = a.m_ptStart;
      p2 = b.m_ptStart;
      break;
    case 6:
      p1 = a.m_ptEnd;
      p2 = b.m_ptStart;
      break;
    case 9:
      p1 = a.m_ptStart;
      p2 = b.m_ptEnd;
      break;
    case 10:
      p1 = a.m_ptEnd;
      p2 = b.m_ptEnd;
      break;
    case 12:
    case 13:
    case 14:
    case 15:
      p1 = b.m_ptStart;
      p2 = b.m_ptEnd;
      // Two arcs of one circle may share both ends and still lie on opposite
      // sides of it.
      if (a.IsArc() && a.GetMidPoint().Distance(b.GetMidPoint()) >= kTol) flags = 0;
      break;
    default:
      flags = 0;
      break;
  }
  // A single shared point is no overlap.
  if (flags != 0 && p1.Distance(p2) < kTol) flags = 0;
  return flags;
}

bool CSpan::Merge(CSpan& a, const CSpan& b, bool bEnabled) {
  if (!bEnabled || a.IsBezier() || b.IsBezier()) return false;
  if (a.m_nState != b.m_nState || a.m_nType != b.m_nType) return false;
  if (a.m_ptEnd.Distance(b.m_ptStart) >= kTol) return false;
  if (a.IsLine()) {
    if (std::fabs(a.m_dA * b.m_dB - a.m_dB * b.m_dA) >= kTol) return false;
    if (std::fabs(a.m_dA - b.m_dA) >= kTol || std::fabs(a.m_dB - b.m_dB) >= kTol) return false;
  } else if (a.IsArc()) {
    if (!SamePointXY(a.m_ptCentre, b.m_ptCentre)) return false;
    if (std::fabs(a.m_dRadius - b.m_dRadius) >= kTol || a.m_nDir != b.m_nDir) return false;
  } else {
    return false;  // points and markers do not continue one another
  }
  a.m_ptEnd = b.m_ptEnd;
  a.m_dEndAngle = b.m_dEndAngle;
  return true;
}

// --------------------------------------------------------------- constructions

CSpan CSpan::MakeExtension(const CSpan& s, bool bAtEnd) {
  C3dPoint from, to;
  double angle = 0.0;
  if (bAtEnd) {
    angle = s.IsLine() ? s.m_dStartAngle : s.m_dEndAngle;
    from = s.m_ptEnd;
    to = from;
    to.OffsetPoint(angle, kExtension);
  } else {
    angle = s.m_dStartAngle;
    to = s.m_ptStart;
    from = to;
    from.OffsetPoint(angle - quadrel::kPi, kExtension);
  }
  CSpan ext(from, to);
  ext.m_dStartAngle = angle;
  ext.CalcAngles();
  ext.m_nState = 0;
  ext.m_nID = s.m_nID;
  ext.m_nLine = static_cast<int16_t>(s.m_nLine + (bAtEnd ? 1 : -1));
  return ext;
}

bool CSpan::MakeCorner(const CSpan& prev, const CSpan& next, CSpan& out) {
  if (prev.IsPoint() || next.IsPoint()) return false;
  if (prev.m_ptEnd.Distance(next.m_ptStart) > kCornerGap) return false;
  const double in = prev.IsArc() ? prev.m_dEndAngle : prev.m_dStartAngle;
  const double outAngle = next.m_dStartAngle;
  if (AnglesEqual(in, outAngle)) return false;
  CSpan corner;
  corner.m_nType = kArc;
  corner.m_dRadius = 0.0;
  corner.m_nState = 1;
  corner.m_ptStart = corner.m_ptCentre = corner.m_ptEnd = prev.m_ptEnd;
  corner.m_dStartAngle = in;
  corner.m_dEndAngle = outAngle;
  corner.m_nID = prev.m_nID;
  int dir = TurnDirection(in, outAngle);
  if (dir == 0) {
    // A reversal: which way round depends on the kinds that meet.
    if (prev.IsLine() && next.IsLine()) {
      corner.m_nType = kPoint;
    } else if (prev.IsArc() && next.IsLine()) {
      dir = OppositeDir(prev.m_nDir);
    } else if (prev.IsLine() && next.IsArc()) {
      dir = OppositeDir(next.m_nDir);
    } else if (prev.IsArc() && next.IsArc()) {
      dir = prev.m_nDir != next.m_nDir ? prev.m_nDir : OppositeDir(prev.m_nDir);
    }
  }
  corner.m_nDir = static_cast<uint16_t>(dir);
  out = corner;
  return true;
}

bool CSpan::TangentLine(const C3dPoint& p, const CSpan& k, bool bFlag, CSpan& out) {
  const double dx = k.m_ptCentre.x - p.x;
  const double dy = k.m_ptCentre.y - p.y;
  const double dd = dx * dx + dy * dy;
  if (dd < kTol) return false;
  const double r = k.m_dRadius;
  const double kk = dd - r * r;
  if (kk < -kTol) return false;  // p inside the circle
  CSpan line(out);
  line.m_nType = kLine;
  const bool onCircle = kk < kTol;
  if (onCircle) {
    line.m_dA = -r * dx / dd;
    line.m_dB = -r * dy / dd;
  } else {
    double s = k.m_nDir == quadrel::kArcCCW ? r : -r;
    if (bFlag) s = -s;
    const double q = std::sqrt(kk);
    line.m_dA = (-q * dy - s * dx) / dd;
    line.m_dB = (q * dx - s * dy) / dd;
  }
  line.m_dC = -(line.m_dA * p.x + line.m_dB * p.y);
  C3dPoint touch;
  if (FootOnLine(line, k.m_ptCentre, touch) == 0) touch = p;
  touch.z = p.z;
  line.m_ptStart = bFlag ? p : touch;
  line.m_ptEnd = bFlag ? touch : p;
  line.m_ptCentre = line.m_ptStart;
  line.m_dStartAngle = line.m_ptStart.Absang(line.m_ptEnd);
  line.m_dEndAngle = line.m_dStartAngle;
  // The coefficients found above point to the left of travel for the line
  // that runs into the arc; the span keeps its normal to the right.
  if (!onCircle) line.CalcLineEquation();
  out = line;
  return true;
}

bool CSpan::Fillet(const CSpan& a, const CSpan& b, CSpan& arc) {
  C3dPoint q1, q2;
  if (Intersect(a, b, q1, q2) == 0) return false;
  const double r = arc.m_dRadius;
  for (const double sa : {-1.0, 1.0}) {
    for (const double sb : {-1.0, 1.0}) {
      CSpan offA, offB;
      if (a.Offset(sa * r, offA) != 0 || b.Offset(sb * r, offB) != 0) continue;
      C3dPoint c;
      if (!FindContactPoint(&offA, &offB, c)) continue;
      const CSpan circle(quadrel::kArcCCW, r, c);
      C3dPoint t1, t2;
      if (!FindContactPoint(&a, &circle, t1) || !FindContactPoint(&b, &circle, t2)) continue;
      if (t1.Distance(t2) <= kTol) continue;
      CSpan result(arc);
      result.m_nType = kArc;
      result.m_ptStart = t1;
      result.m_ptEnd = t2;
      result.m_ptCentre = c;
      result.m_nDir = static_cast<uint16_t>(C3dArc::MinorArcDirection(t1, c, t2));
      result.m_dRadius = (c.Distance(t2) + c.Distance(t1)) / 2.0;
      result.SetZ(a.m_ptEnd.z);
      result.m_nState = 1;
      result.m_nID = 0;
      result.m_nLine = 0;
      result.CalcAngles();
      arc = result;
      return true;
    }
  }
  return false;
}
