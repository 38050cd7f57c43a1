#include "quadrel/C3dArc.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "quadrel/C3dRect.h"
#include "quadrel/GeomHelpers.h"

using namespace quadrel;

C3dArc::C3dArc(int direction, const C3dPoint& s, const C3dPoint& ctr, const C3dPoint& e)
    : dir(direction), radius(ctr.Distance(s)), start(s), centre(ctr), end(e) {}

C3dArc::C3dArc(int direction, double r, const C3dPoint& ctr)
    : dir(direction), radius(r), start(ctr.x + r, ctr.y, ctr.z), centre(ctr), end(start) {}

C3dArc::C3dArc(const C3dPoint& s, const C3dPoint& mid, const C3dPoint& e)
    : dir(kArcCCW), start(s), end(e) {
  // Circumcentre of the three points in XY.
  const double bx = mid.x - s.x, by = mid.y - s.y;
  const double cx = e.x - s.x, cy = e.y - s.y;
  const double d = 2.0 * (bx * cy - by * cx);
  const double scale = std::max({std::fabs(bx), std::fabs(by), std::fabs(cx), std::fabs(cy)});
  // Points on one line (to a relative 1e-10) have no circle.
  if (scale == 0.0 || std::fabs(d) <= 1e-10 * scale * scale) {
    radius = 0.0;
    centre = C3dPoint::MidPointXYZ(s, e);
    return;
  }
  const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  centre.SetXYZ(s.x + (cy * b2 - by * c2) / d, s.y + (bx * c2 - cx * b2) / d, s.z);
  radius = centre.Distance(s);
  // Turning left on the way through the middle point is anticlockwise.
  dir = d > 0.0 ? kArcCCW : kArcCW;
}

C3dArc::C3dArc(const C3dPoint& s, const C3dPoint& e, double r, int direction)
    : dir(direction), start(s), end(e) {
  centre = C3dPoint::MidPointXYZ(s, e);
  if (ArcCentreFromRadius(s, e, r, direction, centre) == 0) {
    radius = 0.0;
    return;
  }
  radius = centre.Distance(s);
}

bool C3dArc::IsFullCircle() const { return start.Distance(end) <= kTolerance; }

namespace {

// Sweep of a part circle from the directions of its ends, (0, 2π].
double SweepBetween(int dir, double a1, double a2) {
  const double sweep = NormaliseAngle(dir == kArcCW ? a1 - a2 : a2 - a1);
  return sweep == 0.0 ? kTwoPi : sweep;
}

}  // namespace

double C3dArc::GetIncAngle() const {
  if (IsFullCircle()) return kTwoPi;
  return SweepBetween(dir, centre.Absang(start), centre.Absang(end));
}

double C3dArc::IncAngleFrom(double a1, double a2) const { return IsFullCircle() ? kTwoPi : SweepBetween(dir, a1, a2); }

double C3dArc::ArcAngle() const { return dir == kArcCW ? -GetIncAngle() : GetIncAngle(); }

int C3dArc::CrtoCr(const C3dArc& other, C3dPoint* p1, C3dPoint* p2) const {
  const double d = centre.Distance(other.centre);
  const double r1 = radius, r2 = other.radius;
  if (d <= kTolerance) return 0;  // concentric: none or infinitely many
  if (d > r1 + r2 + kTolerance || d < std::fabs(r1 - r2) - kTolerance) return 0;
  const double ux = (other.centre.x - centre.x) / d, uy = (other.centre.y - centre.y) / d;
  // Distance from this centre to the chord through the crossings.
  const double along = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
  const double h2 = r1 * r1 - along * along;
  const double bx = centre.x + along * ux, by = centre.y + along * uy;
  const bool tangent = std::fabs(d - (r1 + r2)) <= kTolerance || std::fabs(d - std::fabs(r1 - r2)) <= kTolerance;
  if (tangent || h2 <= 0.0) {
    if (p1) p1->SetXYZ(bx, by, centre.z);
    return 1;
  }
  const double h = std::sqrt(h2);
  // The first crossing lies left of the line from this centre to the other.
  if (p1) p1->SetXYZ(bx - h * uy, by + h * ux, centre.z);
  if (p2) p2->SetXYZ(bx + h * uy, by - h * ux, centre.z);
  return 2;
}

// Sweep from the start to the direction of p, in the arc's direction, [0, 2π).
static double SweepTo(const C3dArc& arc, const C3dPoint& p) {
  const double a1 = arc.centre.Absang(arc.start), a = arc.centre.Absang(p);
  return NormaliseAngle(arc.dir == kArcCW ? a1 - a : a - a1);
}

bool C3dArc::PointOnArc(const C3dPoint& p) const {
  if (std::fabs(centre.Distance(p) - radius) > kTolerance) return false;
  if (IsFullCircle()) return true;
  if (p.Distance(start) <= kTolerance || p.Distance(end) <= kTolerance) return true;
  return SweepTo(*this, p) <= GetIncAngle();
}

double C3dArc::Fraction(const C3dPoint& p) const {
  if (p.Distance(start) <= kTolerance) return 0.0;
  if (!IsFullCircle() && p.Distance(end) <= kTolerance) return 1.0;
  const double f = SweepTo(*this, p) / GetIncAngle();
  return std::clamp(f, 0.0, 1.0);
}

double C3dArc::LengthTo(const C3dPoint& p) const { return Fraction(p) * SpanLength(); }

// Moves p along its direction from centre onto the circle of radius r.
static void PutOnCircle(C3dPoint& p, const C3dPoint& centre, double r) {
  const double a = centre.Absang(p);
  p.x = centre.x + r * std::cos(a);
  p.y = centre.y + r * std::sin(a);
}

void C3dArc::SetRad(double r) {
  PutOnCircle(start, centre, r);
  PutOnCircle(end, centre, r);
  radius = r;
}

C3dPoint C3dArc::ClosestPoint(const C3dPoint& p) const {
  if (centre.Distance(p) == 0.0) return start;  // every point is as near
  const double inc = GetIncAngle();
  const double sweep = SweepTo(*this, p);
  if (sweep <= inc) return PointAt(sweep / inc);
  return start.Distance(p) <= end.Distance(p) ? start : end;
}

static int OtherDirection(int dir) { return dir == kArcCW ? kArcCCW : kArcCW; }

void C3dArc::Scale(double fx, double fy) {
  start.Scale(fx, fy);
  centre.Scale(fx, fy);
  end.Scale(fx, fy);
  radius = IsFullCircle() ? radius * std::fabs(fx) : centre.Distance(start);
  if (fx * fy < 0.0) dir = OtherDirection(dir);
}

double C3dArc::Distance(const C3dPoint& p) const { return centre.Distance(p) - radius; }

// The nearest point is an end or lies on the circle, so the circle's box
// with both ends bounds it.
bool C3dArc::SpanNear(const C3dPoint& p, double& distance) const {
  const double r = std::fabs(radius);
  const double lowX = std::min({centre.x - r, start.x, end.x}), highX = std::max({centre.x + r, start.x, end.x});
  const double lowY = std::min({centre.y - r, start.y, end.y}), highY = std::max({centre.y + r, start.y, end.y});
  if (IsBeyondBox(p, lowX, highX, lowY, highY, distance)) return false;
  return C3dBase::SpanNear(p, distance);
}

namespace {

// The cosines and sines of the four axis directions k * pi/2, worked out
// once by the library (the same values a call per arc gave).
struct AxisDirections {
  double cosine[4], sine[4];
  AxisDirections() {
    for (int k = 0; k < 4; ++k) {
      cosine[k] = std::cos(k * kHalfPi);
      sine[k] = std::sin(k * kHalfPi);
    }
  }
};

const AxisDirections& Axes() {
  static const AxisDirections axes;
  return axes;
}

}  // namespace

// The box is asked for every arc of a program whenever its extents are
// measured (each snap with the automatic distance does), so the start
// angle is found once and the axis directions come from a table.
C3dRect C3dArc::BoxSpan() const {
  C3dRect box(start, end);
  const double a1 = centre.Absang(start);
  double inc = kTwoPi;
  if (!IsFullCircle()) {
    const double a2 = centre.Absang(end);
    inc = NormaliseAngle(dir == kArcCW ? a1 - a2 : a2 - a1);
    if (inc == 0.0) inc = kTwoPi;
  }
  const AxisDirections& axes = Axes();
  for (int k = 0; k < 4; ++k) {
    const double axis = k * kHalfPi;
    const double sweep = NormaliseAngle(dir == kArcCW ? a1 - axis : axis - a1);
    if (sweep <= inc)
      box += C3dPoint(centre.x + radius * axes.cosine[k], centre.y + radius * axes.sine[k], start.z);
  }
  return box;
}

C3dPoint C3dArc::PointAt(double t) const {
  if (t <= 0.0) return start;
  if (t >= 1.0 && !IsFullCircle()) return end;
  // The start's direction is taken once, for the sweep as well.
  const double from = centre.Absang(start);
  const double a = from + (dir == kArcCW ? -t : t) * IncAngleFrom(from, centre.Absang(end));
  return C3dPoint(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a),
                  start.z + t * (end.z - start.z));
}

double C3dArc::TangentAt(double t) const {
  return TangentFrom(centre.Absang(PointAt(t)));
}

double C3dArc::TangentFrom(double a) const { return NormaliseAngle(dir == kArcCW ? a - kHalfPi : a + kHalfPi); }

double C3dArc::SpanLength() const { return radius * GetIncAngle(); }

void C3dArc::Translate(double dx, double dy, double dz) {
  start.Translate(dx, dy, dz);
  centre.Translate(dx, dy, dz);
  end.Translate(dx, dy, dz);
}

void C3dArc::Rotate(double angleRad, const C3dPoint& ctr) {
  start.Rotate(angleRad, ctr);
  centre.Rotate(angleRad, ctr);
  end.Rotate(angleRad, ctr);
}

void C3dArc::MirrorX() {
  start.MirrorX();
  centre.MirrorX();
  end.MirrorX();
  dir = OtherDirection(dir);
}

void C3dArc::MirrorY() {
  start.MirrorY();
  centre.MirrorY();
  end.MirrorY();
  dir = OtherDirection(dir);
}

void C3dArc::Reverse() {
  std::swap(start, end);
  dir = OtherDirection(dir);
}

int C3dArc::Offset(double d) {
  // Right of the travel is outwards on an anticlockwise arc.
  const double r = dir == kArcCW ? radius - d : radius + d;
  if (!(r > kDegenerateRadius)) return 0;
  SetRad(r);
  return 1;
}

bool C3dArc::Is3dHuge() const {
  return start.Is3dHuge() || centre.Is3dHuge() || end.Is3dHuge() || std::isnan(radius);
}

// ---- Drawing-entity operations ----

void C3dArc::AdjustPoint(C3dPoint& p) const {
  if (centre.Distance(p) == 0.0) {
    p.SetXYZ(start.x, start.y, p.z);
    return;
  }
  PutOnCircle(p, centre, radius);
}

int C3dArc::QuadPoint(double startAngle, const C3dPoint& cursor, C3dPoint& found) const {
  int answered = 0;
  double best = 0.0;
  for (int k = 0; k < 4; ++k) {
    const double a = startAngle + k * kHalfPi;
    const C3dPoint q(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), centre.z);
    if (!PointOnArc(q)) continue;
    const double d = q.Distance(cursor);
    if (answered && !(d < best)) continue;
    best = d;
    found = q;
    answered = 1;
  }
  return answered;
}

int C3dArc::Clip(const C3dPoint& cut, const C3dPoint& side, int keep) {
  if (IsFullCircle()) return 0;
  C3dPoint onArc = cut;
  AdjustPoint(onArc);
  const double length = SpanLength();
  // Positions as lengths along the sweep; the side point counts by its
  // direction from the centre.
  return ClipAt(onArc, SweepTo(*this, onArc) * radius, SweepTo(*this, side) * radius, length, keep);
}

int C3dArc::ResolveArc(int moved) {
  if (moved & 4) {
    const double r = centre.Distance(start);
    if (r == 0.0) return 0;
    radius = r;
    PutOnCircle(end, centre, r);
  }
  // The moved end keeps its direction from the centre, so it must not lie
  // on the centre; the other end gives the radius.
  if (moved & 1) {
    const double r = centre.Distance(end);
    if (r == 0.0 || centre.Distance(start) == 0.0) return 0;
    radius = r;
    PutOnCircle(start, centre, r);
  }
  if (moved & 2) {
    const double r = centre.Distance(start);
    if (r == 0.0 || centre.Distance(end) == 0.0) return 0;
    radius = r;
    PutOnCircle(end, centre, r);
  }
  return 1;
}

int C3dArc::MakeMajorArc(int major) {
  if (IsFullCircle()) return 0;
  const double inc = GetIncAngle();
  // A half turn is both; it keeps its direction.
  if (major ? inc >= kPi : inc <= kPi) return 0;
  dir = OtherDirection(dir);
  return 1;
}

int C3dArc::MinorArcDirection(const C3dPoint& p1, const C3dPoint& centre, const C3dPoint& p2) {
  const double a = centre.Absang(p1);
  const double b = centre.Absang(p2);
  double sweep = b - a;
  if (b < a) sweep += kTwoPi;
  return sweep <= kPi ? kArcCCW : kArcCW;
}
