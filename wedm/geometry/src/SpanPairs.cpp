// Operations on pairs of wire-EDM spans: parallel and tangent tests,
// intersections, and the constructions that join spans (extensions, corner
// arcs, tangent lines, fillets). The line and circle formulas are the CAM
// span's; the kind rules are this program's.
#include <cmath>

#include "quadrel/C3dRect.h"
#include "toolpath/Span.h"
#include "wedm/geometry/Span.h"

namespace wedm {

namespace {

constexpr double kTol = CSpan::kTol;

// Any value other than counter-clockwise, 0 included, gives counter-clockwise.
uint16_t OppositeDir(int dir) { return dir == quadrel::kArcCCW ? quadrel::kArcCW : quadrel::kArcCCW; }

}  // namespace

// Compares the normals by their cross product, so lines running in opposite directions also count
// as parallel: (0,1) and (0,-1) give 0.
int CSpan::IsParallel(const CSpan& line1, const CSpan& line2) {
  return std::fabs(line1.m_dA * line2.m_dB - line1.m_dB * line2.m_dA) <= kTol ? 1 : 0;
}

int CSpan::IsTangentTo(const CSpan& span, const CSpan& arc) {
  const double tol = g_dTangentTolerance;
  const double r2 = arc.m_dRadius;
  // The low bit of the type marks a line; for a line the test is whether the arc's centre lies one
  // radius away from it.
  if (span.m_nType & 1) {
    const double d = std::fabs(span.m_dA * arc.m_ptCentre.x + span.m_dB * arc.m_ptCentre.y + span.m_dC);
    return std::fabs(d - r2) <= tol ? 1 : 0;
  }
  const double r1 = span.m_dRadius;
  const double dx = arc.m_ptCentre.x - span.m_ptCentre.x;
  const double dy = arc.m_ptCentre.y - span.m_ptCentre.y;
  const double dd = dx * dx + dy * dy;
  if (dd < tol) {
    // One centre: tangent where a continuation of one circle meets the arc.
    return std::fabs(r1 - r2) <= tol && span.m_ptEnd == arc.m_ptStart ? 1 : 0;
  }
  // This is sixteen times the squared area of a triangle with sides r1, r2 and the centre
  // distance, which is flat when the circles touch. Radii 2 and 3 at distance 5 give 650 - 625 -
  // 25 = 0, tangent; at distance 4 they give 416 - 256 - 25 = 135, not tangent.
  const double q = r2 * r2 - r1 * r1;
  return 2.0 * (r1 * r1 + r2 * r2) * dd - dd * dd - q * q < tol ? 1 : 0;
}

// ---------------------------------------------------------------- intersections

int CSpan::IntersectLines(const CSpan& line1, const CSpan& line2, C3dPoint& p) {
  return ::CSpan::IntersectLineLine(line1.Carrier(::CSpan::kLine), line2.Carrier(::CSpan::kLine), p);
}

int CSpan::IntersectCircles(const CSpan& arc1, const CSpan& arc2, C3dPoint& p1, C3dPoint& p2) {
  return ::CSpan::IntersectArcArc(arc1.Carrier(::CSpan::kArc), arc2.Carrier(::CSpan::kArc), p1, p2);
}

int CSpan::IntersectLineCircle(const CSpan& line, const CSpan& arc, C3dPoint& p1, C3dPoint& p2) {
  return ::CSpan::IntersectLineArc(line.Carrier(::CSpan::kLine), arc.Carrier(::CSpan::kArc), p1, p2);
}

// Returns the number of points where the carriers meet, wherever the spans themselves end.
// Intersect narrows that down to the spans, while Fillet only asks whether there is a meeting at
// all.
int CSpan::IntersectCarriers(const CSpan* span1, const CSpan* span2, C3dPoint& p1, C3dPoint& p2) {
  if (!span1 || !span2 || span1->IsPoint() || span2->IsPoint()) return 0;
  const bool line1 = (span1->m_nType & 1) != 0;
  const bool line2 = (span2->m_nType & 1) != 0;
  if (line1 && line2) {
    const int n = IntersectLines(*span1, *span2, p1);
    // Two lines meet once, so both outputs get the same point and the second is not left unset.
    if (n) p2 = p1;
    return n;
  }
  // The line must be the first argument, so the spans are swapped here. The order of the two
  // points is then that of the line and circle routine, not of the caller's spans.
  if (line2) return IntersectLineCircle(*span2, *span1, p1, p2);
  if (line1) return IntersectLineCircle(*span1, *span2, p1, p2);
  return IntersectCircles(*span1, *span2, p1, p2);
}

int CSpan::Intersect(const CSpan* span1, const CSpan* span2, C3dPoint& p) {
  if (!span1 || !span2 || span1->IsPoint() || span2->IsPoint()) return 0;
  // A shared end point needs no computing.
  if (span1->m_ptEnd.Distance(span2->m_ptStart) < kTol || span1->m_ptEnd.Distance(span2->m_ptEnd) < kTol) {
    p = span1->m_ptEnd;
    return 1;
  }
  if (span1->m_ptStart.Distance(span2->m_ptEnd) < kTol ||
      span1->m_ptStart.Distance(span2->m_ptStart) < kTol) {
    p = span1->m_ptStart;
    return 1;
  }
  C3dPoint q1, q2;
  const int n = IntersectCarriers(span1, span2, q1, q2);
  // A carrier runs on past its span, so a meeting point counts only if it lies on both. The lines
  // (0,0)-(1,0) and (2,-1)-(2,1) have carriers that meet at (2,0), which is off the first, so the
  // answer is 0.
  const auto onBoth = [&](const C3dPoint& q) {
    return span1->IsPointOnSpan(q) != 0 && span2->IsPointOnSpan(q) != 0;
  };
  // When both points lie on both spans, the first one wins.
  if (n >= 1 && onBoth(q1)) {
    p = q1;
    return 1;
  }
  if (n == 2 && onBoth(q2)) {
    p = q2;
    return 1;
  }
  return 0;
}

// --------------------------------------------------------------- constructions

CSpan& CSpan::MakeExtension(CSpan& result, const CSpan& source, int atEnd) {
  C3dPoint from, to;
  double angle = 0.0;
  if (atEnd) {
    angle = source.IsLine() ? source.m_dStartAngle : source.m_dEndAngle;
    from = to = source.m_ptEnd;
    to.OffsetPoint(angle, kExtension);
  } else {
    angle = source.m_dStartAngle;
    from = to = source.m_ptStart;
    // Half a turn is added to step backwards from the start, so the extension still ends where the
    // source begins.
    from.OffsetPoint(angle + quadrel::kPi, kExtension);
  }
  result = CSpan(from, to);
  result.m_nState = 0;
  result.m_nID = source.m_nID;
  result.m_nLine = static_cast<int16_t>(source.m_nLine + (atEnd ? 1 : -1));
  return result;
}

// Start, centre and end are one point; only the two angles hold the turn from prev to next.
// Returns 0 and leaves result alone for a point span, a gap above kCornerGap or a smooth join.
int CSpan::MakeCornerArc(const CSpan& prev, const CSpan& next, CSpan& result) {
  if (prev.IsPoint() || next.IsPoint()) return 0;
  if (prev.m_ptEnd.Distance(next.m_ptStart) > kCornerGap) return 0;
  if (IsSameAngle(prev.m_dEndAngle, next.m_dStartAngle)) return 0;
  CSpan corner;
  corner.Reset();
  corner.m_nType = kArc;
  corner.m_nState = 1;
  corner.m_nID = prev.m_nID;
  corner.m_ptStart = corner.m_ptCentre = corner.m_ptEnd = prev.m_ptEnd;
  corner.m_dStartAngle = prev.m_dEndAngle;
  corner.m_dEndAngle = next.m_dStartAngle;
  int dir = GetTurnDirection(prev.m_dEndAngle, next.m_dStartAngle);
  if (dir == 0) {
    // A reversal: the way round follows the kinds that meet; only the
    // plain kind 1 counts as a line here.
    const bool lineIn = prev.m_nType == kLine;
    const bool lineOut = next.m_nType == kLine;
    if (lineIn && lineOut) {
      // Two lines that reverse give no side to turn to, so the corner becomes a point with
      // direction 0.
      corner.m_nType = kPoint;
    } else if (lineOut) {
      dir = OppositeDir(prev.m_nDir);
    } else if (lineIn) {
      dir = OppositeDir(next.m_nDir);
    } else {
      // Arcs of opposite directions keep the first one's direction; arcs of the same direction
      // take the other. Counter-clockwise then clockwise gives counter-clockwise, while two
      // counter-clockwise arcs give clockwise.
      dir = prev.m_nDir != next.m_nDir ? prev.m_nDir : OppositeDir(prev.m_nDir);
    }
  }
  corner.m_nDir = static_cast<uint16_t>(dir);
  result = corner;
  return 1;
}

// The line travels the way the circle turns, from p to the circle or from the circle to p. Returns
// 0 when p is at the centre or inside the circle, where no tangent exists.
int CSpan::MakeTangentLine(const C3dPoint& p, const CSpan& circle, int toCircle, CSpan& result) {
  const double dx = circle.m_ptCentre.x - p.x;
  const double dy = circle.m_ptCentre.y - p.y;
  const double dd = dx * dx + dy * dy;
  const double r = circle.m_dRadius;
  const double s = dd - r * r;
  if (dd < kTol || s < -kTol) return 0;
  CSpan line;
  line.Reset();
  line.m_nType = kLine;
  line.m_nState = 1;
  const bool onCircle = s < kTol;
  // With p on the circle the normal points along the radius, and since dd is about r squared its
  // length is about 1.
  if (onCircle) {
    line.m_dA = -r * dx / dd;
    line.m_dB = -r * dy / dd;
  } else {
    // The sign of k picks one of the two tangents. From p (0,0) to a counter-clockwise circle at
    // (5,0) with radius 3, root is 4 and k is -3, so the normal is (0.6,0.8) and the line touches
    // at (3.2,-2.4).
    double k = circle.m_nDir != quadrel::kArcCCW ? -r : r;
    if (toCircle) k = -k;
    const double root = std::sqrt(s);
    line.m_dA = (-root * dy - k * dx) / dd;
    line.m_dB = (root * dx - k * dy) / dd;
  }
  line.m_dC = -(line.m_dA * p.x + line.m_dB * p.y);
  // The tangent point: the foot of the perpendicular from the centre.
  C3dPoint touch;
  if (!IntersectLines(line, line.MakePerpendicular(circle.m_ptCentre), touch)) touch = p;
  touch.z = p.z;
  line.m_ptStart = toCircle ? p : touch;
  line.m_ptEnd = toCircle ? touch : p;
  line.m_ptCentre = line.m_ptStart;
  line.m_dStartAngle = line.m_dEndAngle = line.m_ptStart.Absang(line.m_ptEnd);
  // The normal found above may point to the left of travel; the span keeps
  // it to the right as every line does.
  if (!onCircle) line.CalcLineEquation();
  result = line;
  return 1;
}

// The arc brings the radius in and takes the fillet out. It is changed only on success, so a
// caller can try again with the same arc after a 0.
int CSpan::Fillet(const CSpan& span1, const CSpan& span2, CSpan& arc) {
  const double r = arc.m_dRadius;
  if (r == 0.0) return 0;
  C3dPoint q1, q2;
  if (IntersectCarriers(&span1, &span2, q1, q2) == 0) return 0;
  // A fillet's centre lies one radius from both spans, so each pair of sides is tried and the
  // first that works is taken. For lines (0,0)-(10,0) and (10,0)-(10,10) with radius 2, the
  // offsets cross at (8,2) and the fillet runs from (8,0) to (10,2).
  for (const double s1 : {-1.0, 1.0}) {
    for (const double s2 : {-1.0, 1.0}) {
      CSpan off1, off2;
      if (span1.Offset(s1 * r, off1) != 0 || span2.Offset(s2 * r, off2) != 0) continue;
      C3dPoint centre;
      if (!Intersect(&off1, &off2, centre)) continue;
      const CSpan circle(quadrel::kArcCCW, r, centre);
      C3dPoint t1, t2;
      // The touching points must lie on the spans themselves, which drops centres that only suit
      // their extensions.
      if (!Intersect(&span1, &circle, t1) || !Intersect(&span2, &circle, t2)) continue;
      // Touching points that coincide leave no arc to make.
      if (t1.Distance(t2) <= kTol) continue;
      CSpan made(arc);
      made.m_nType = kArc;
      made.m_ptStart = t1;
      made.m_ptCentre = centre;
      made.m_ptEnd = t2;
      made.m_nDir = static_cast<uint16_t>(GetShortArcDirection(t1, centre, t2));
      made.SetZ(span1.m_ptEnd.z);
      made.m_nLine = 0;
      made.m_nState = 1;
      made.m_nID = 0;
      // Comes after the points and direction are set, because the copy still carries values from
      // the arc passed in.
      made.Recalculate();
      arc = made;
      return 1;
    }
  }
  return 0;
}

}  // namespace wedm
