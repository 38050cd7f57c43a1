/*
 * Keeps a line both as a span from start to end and as the unbounded equation a·x + b·y + c = 0,
 * with (a, b) a unit normal pointing right of the direction of travel. Angles rebuilds angle and
 * equation from the ends, so changes to an end are followed by it, except in OffsetLine, which
 * adjusts c directly. LntoLn and LntoCr solve on the unbounded line; the Intersect methods then
 * keep only the points within the spans.
 */
#include "quadrel/C3dLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "quadrel/C3dArc.h"
#include "quadrel/C3dRect.h"
#include "quadrel/GeomHelpers.h"

using namespace quadrel;

// Lines whose directions differ by less than this (as the sine of the
// angle between them) count as parallel.
static constexpr double kParallelSine = 1e-12;

C3dLine::C3dLine(const C3dPoint& s, const C3dPoint& e) : start(s), end(e) { Angles(); }

C3dLine::C3dLine(const C3dPoint& p, double angleRad) : C3dLine(p, angleRad, 1.0, 0) {}

// A length that is not positive keeps what Angles derived from the two points; for zero that is
// angle 0.
C3dLine::C3dLine(const C3dPoint& p, double angleRad, double length, int /*flag*/)
    : start(p), end(p) {
  end.OffsetPoint(angleRad, length);
  Angles();
  // Keep the angle as given rather than as recovered from the rounded end.
  if (length > 0.0) {
    angle = NormaliseAngle(angleRad);
    a = std::sin(angle);
    b = -std::cos(angle);
    // The offset term is recomputed from the new normal so that start still satisfies the
    // equation.
    c = -(a * start.x + b * start.y);
  }
}

void C3dLine::Angles() {
  const double dx = end.x - start.x, dy = end.y - start.y;
  const double len = std::hypot(dx, dy);
  // A zero or non-finite length has no usable direction, so the angle falls back to 0 and
  // SetEquation is told of it.
  const bool flat = len == 0.0 || !std::isfinite(len);
  angle = flat ? 0.0 : NormaliseAngle(std::atan2(dy, dx));
  SetEquation(dx, dy, len, flat);
}

// Refreshes only the equation and leaves angle as it was, unlike Angles.
void C3dLine::Equation() {
  const double dx = end.x - start.x, dy = end.y - start.y;
  const double len = std::hypot(dx, dy);
  SetEquation(dx, dy, len, len == 0.0 || !std::isfinite(len));
}

// Signed, and measured to the unbounded line: for a line from (0, 0) to (10, 0), the point (3, -2)
// gives 2 and (3, 2) gives -2. Callers wanting a plain distance take the absolute value.
double C3dLine::Distance(const C3dPoint& p) const { return a * p.x + b * p.y + c; }

int C3dLine::WhichSide(const C3dPoint& p) const { return SignWithTolerance(Distance(p)); }

bool C3dLine::PointOnLine(const C3dPoint& p) const {
  const double len = SpanLength();
  if (len == 0.0) return start.Distance(p) <= kTolerance;
  if (std::fabs(Distance(p)) > kTolerance) return false;
  // Position along the line, measured from the start.
  const double u = ((p.x - start.x) * (end.x - start.x) + (p.y - start.y) * (end.y - start.y)) / len;
  // Both ends are widened by the tolerance, so a crossing computed at an end is not lost to
  // rounding.
  return u >= -kTolerance && u <= len + kTolerance;
}

void C3dLine::Normal(const C3dPoint& p, const C3dLine& to) {
  *this = C3dLine(p, to.angle - kHalfPi);
}

void C3dLine::Parallel(const C3dPoint& p, const C3dLine& to) {
  // A reference without length offers no displacement to copy, so its angle is used with the
  // default length of 1.
  if (to.SpanLength() == 0.0) {
    *this = C3dLine(p, to.angle);
    return;
  }
  C3dPoint e(p.x + (to.end.x - to.start.x), p.y + (to.end.y - to.start.y), p.z + (to.end.z - to.start.z));
  *this = C3dLine(p, e);
}

// Positive d moves the line to the right of its travel. As (a, b) has unit length, the shift
// lowers c by exactly d.
void C3dLine::OffsetLine(double d) {
  start.x += a * d;
  start.y += b * d;
  end.x += a * d;
  end.y += b * d;
  c -= d;  // same direction, so only the offset term moves
}

int C3dLine::LntoLn(const C3dLine& other, C3dPoint* out) const {
  const double dx1 = end.x - start.x, dy1 = end.y - start.y;
  // Directions from the unit normals, so unbounded lines of any length work.
  const double ux1 = -b, uy1 = a;
  const double ux2 = -other.b, uy2 = other.a;
  const double cross = ux1 * uy2 - uy1 * ux2;
  // Both directions are unit vectors, so cross is the sine of the angle between them. It also
  // equals the divisor below, which this test keeps away from zero.
  if (std::fabs(cross) < kParallelSine) return 0;
  // Solve start + t·u1 on the other line: other.a·x + other.b·y + other.c = 0.
  const double t = -other.Distance(start) / (other.a * ux1 + other.b * uy1);
  if (out) {
    const double len = std::hypot(dx1, dy1);
    // t is a length, so it is divided by the span length to interpolate Z on this line. A span of
    // length 10 rising from Z 0 to 5 and crossed at t = 4 gives Z 2.
    const double zt = len > 0.0 ? t / len : 0.0;
    out->SetXYZ(start.x + t * ux1, start.y + t * uy1, start.z + zt * (end.z - start.z));
  }
  return 1;
}

// Treats the arc as a full circle and the line as unbounded. Two points come out in the order of
// travel; for a tangent p2 is left untouched.
int C3dLine::LntoCr(const C3dArc& arc, C3dPoint* p1, C3dPoint* p2) const {
  const double d = Distance(arc.centre);
  const double r = arc.radius;
  if (std::fabs(d) > r + kTolerance) return 0;
  // Foot of the perpendicular from the centre, and the direction of travel.
  const C3dPoint foot(arc.centre.x - d * a, arc.centre.y - d * b, start.z);
  const double ux = -b, uy = a;
  // Handled before the root, since |d| may exceed r by up to the tolerance and make r² - d²
  // negative.
  if (std::fabs(std::fabs(d) - r) <= kTolerance) {
    if (p1) *p1 = foot;
    return 1;
  }
  // Half the chord: r = 5 and d = 3 give h = 4.
  const double h = std::sqrt(r * r - d * d);
  if (p1) p1->SetXYZ(foot.x - h * ux, foot.y - h * uy, start.z);
  if (p2) p2->SetXYZ(foot.x + h * ux, foot.y + h * uy, start.z);
  return 2;
}

int C3dLine::Intersect(const C3dLine& other, C3dPoint* out) const {
  C3dPoint p;
  if (!LntoLn(other, &p)) return 0;
  if (!PointOnLine(p) || !other.PointOnLine(p)) return 0;
  if (out) *out = p;
  return 1;
}

int C3dLine::Intersect(const C3dArc& arc, C3dPoint* p1, C3dPoint* p2) const {
  C3dPoint q[2];
  const int n = LntoCr(arc, &q[0], &q[1]);
  C3dPoint* outs[2] = {p1, p2};
  int found = 0;
  for (int i = 0; i < n; ++i) {
    if (!PointOnLine(q[i]) || !arc.PointOnArc(q[i])) continue;
    // Indexed by found, not i, so a lone accepted crossing lands in p1 even when it was the second
    // candidate.
    if (outs[found]) *outs[found] = q[i];
    ++found;
  }
  return found;
}

bool C3dLine::FitBetween(const C3dLine& first, const C3dLine& second) {
  C3dPoint s, e;
  // Both corners are solved before either end moves, so a failure leaves the line unchanged.
  if (!LntoLn(first, &s) || !LntoLn(second, &e)) return false;
  start = s;
  end = e;
  Angles();
  return true;
}

bool C3dLine::EndAt(const C3dLine& other) {
  C3dPoint e;
  if (!LntoLn(other, &e)) return false;
  end = e;
  Angles();
  return true;
}

C3dPoint C3dLine::ClosestPoint(const C3dPoint& p) const {
  const double dx = end.x - start.x, dy = end.y - start.y, l2 = dx * dx + dy * dy;
  if (l2 == 0.0) return start;
  // PointAt clamps its parameter, so a foot beyond the span becomes the nearer end.
  return PointAt(((p.x - start.x) * dx + (p.y - start.y) * dy) / l2);
}

void C3dLine::Scale(double fx, double fy) {
  start.Scale(fx, fy);
  end.Scale(fx, fy);
  Angles();
}

C3dRect C3dLine::BoxSpan() const { return C3dRect(start, end); }

// Picking asks every span of a drawing; most are far from the cursor.
bool C3dLine::SpanNear(const C3dPoint& p, double& distance) const {
  if (IsBeyondBox(p, std::min(start.x, end.x), std::max(start.x, end.x), std::min(start.y, end.y),
                  std::max(start.y, end.y), distance))
    return false;
  return C3dBase::SpanNear(p, distance);
}

C3dPoint C3dLine::PointAt(double t) const {
  if (t <= 0.0) return start;
  if (t >= 1.0) return end;
  return C3dPoint(start.x + t * (end.x - start.x), start.y + t * (end.y - start.y),
                  start.z + t * (end.z - start.z));
}

double C3dLine::SpanLength() const { return start.Distance(end); }

void C3dLine::Translate(double dx, double dy, double dz) {
  start.Translate(dx, dy, dz);
  end.Translate(dx, dy, dz);
  Angles();
}

void C3dLine::Rotate(double angleRad, const C3dPoint& centre) {
  start.Rotate(angleRad, centre);
  end.Rotate(angleRad, centre);
  Angles();
}

void C3dLine::MirrorX() {
  start.MirrorX();
  end.MirrorX();
  Angles();
}

void C3dLine::MirrorY() {
  start.MirrorY();
  end.MirrorY();
  Angles();
}

void C3dLine::Reverse() {
  std::swap(start, end);
  // Turning the line round also flips its normal, so Distance and WhichSide change sign.
  Angles();
}

int C3dLine::Offset(double d) {
  if (SpanLength() == 0.0) return 0;
  OffsetLine(d);
  return 1;
}

void C3dLine::SetStartPoint(const C3dPoint& p) {
  start = p;
  Angles();
}

void C3dLine::SetEndPoint(const C3dPoint& p) {
  end = p;
  Angles();
}

// ---- Drawing-entity operations ----

// Position of the foot of p along the line, as a length from the start
// (negative before it).
static double Along(const C3dLine& line, const C3dPoint& p) {
  const double len = line.SpanLength();
  if (len == 0.0) return 0.0;
  return ((p.x - line.start.x) * (line.end.x - line.start.x) + (p.y - line.start.y) * (line.end.y - line.start.y)) /
         len;
}

void C3dLine::AdjustPoint(C3dPoint& p) const {
  const double len = SpanLength();
  if (len == 0.0) {
    p = start;
    return;
  }
  // Not clamped: the foot may lie beyond either end, with Z extrapolated to match.
  const double t = Along(*this, p) / len;
  p.SetXYZ(start.x + t * (end.x - start.x), start.y + t * (end.y - start.y), start.z + t * (end.z - start.z));
}

int C3dLine::Clip(const C3dPoint& cut, const C3dPoint& side, int keep) {
  C3dPoint onLine = cut;
  AdjustPoint(onLine);
  // cut is first dropped onto the line, and both positions are passed as lengths from the start,
  // the same unit as SpanLength.
  return ClipAt(onLine, Along(*this, onLine), Along(*this, side), SpanLength(), keep);
}

// Both ends move outwards, so a line of length 10 extended by 2 becomes 14 long.
void C3dLine::Extend(double length) {
  const double len = SpanLength();
  if (len == 0.0) return;  // no direction to lengthen along
  const double ux = (end.x - start.x) / len, uy = (end.y - start.y) / len;
  start.OffsetXY(-length * ux, -length * uy);
  end.OffsetXY(length * ux, length * uy);
  Angles();
}
