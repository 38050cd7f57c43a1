#include "quadrel/GeomHelpers.h"

#include <cmath>
#include <cstdint>

#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"

using namespace quadrel;

int SignWithTolerance(double x) {
  if (x > kTolerance) return 1;
  if (x < -kTolerance) return -1;
  return 0;
}

double SweepAngle(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction) {
  const double a1 = centre.Absang(start), a2 = centre.Absang(end);
  if (direction == kArcCCW) return a1 < a2 ? a2 - a1 : a2 - a1 + kFullTurn13;
  return a1 > a2 ? a2 - a1 : a2 - a1 - kFullTurn13;
}

int RoundToInt(double x) {
  const double t = x < 0.0 ? x - 0.5 : x + 0.5;
  const double r = t - std::fmod(t, 1.0);
  // Out of range (and not a number) has no int; clamp instead of the
  // undefined conversion.
  if (!(r >= -2147483648.0)) return std::isnan(r) ? 0 : INT32_MIN;
  if (r > 2147483647.0) return INT32_MAX;
  return static_cast<int>(r);
}

BOOL IsWithinTolerance(double a, double b, double tolerance) {
  return std::fabs(a - b) <= tolerance ? TRUE : FALSE;
}

BOOL NearlyEqual(double a, double b, double tolerance) { return IsWithinTolerance(a, b, tolerance); }

BOOL MakeArcCentreEquidistant(int direction, const C3dPoint& start, C3dPoint& centre, const C3dPoint& end) {
  if (start.Distance(end) < kTolerance) return FALSE;
  const double d1 = start.Distance(centre), d2 = end.Distance(centre);
  if (std::fabs(d1 - d2) < kTolerance) return FALSE;
  const double r = (d1 + d2) * 0.5;
  C3dPoint q1, q2;
  const int n = C3dArc(direction, r, start).CrtoCr(C3dArc(direction, r, end), &q1, &q2);
  C3dPoint chosen;
  if (n == 0) {
    chosen = C3dPoint::MidPointXYZ(start, end);
  } else if (n == 1) {
    chosen = q1;
  } else {
    chosen = q2.Distance(centre) < q1.Distance(centre) ? q2 : q1;
  }
  centre.SetXYZ(chosen.x, chosen.y, centre.z);
  return TRUE;
}

BOOL FitArcCentre(int direction, const C3dPoint& start, C3dPoint& centre, const C3dPoint& end) {
  return MakeArcCentreEquidistant(direction, start, centre, end);
}

int ArcCentreFromRadius(const C3dPoint& start, const C3dPoint& end, double radius, int direction,
                        C3dPoint& centre) {
  const double dx = std::fabs(end.x - start.x), dy = std::fabs(end.y - start.y);
  if (dx <= kTolerance && dy <= kTolerance) return 0;
  if (std::fabs(dx * dx + dy * dy - 4.0 * radius * radius) <= kTolerance) {
    centre = C3dPoint::MidPointXYZ(start, end);
    return 1;
  }
  const double r = std::fabs(radius);
  C3dPoint q1, q2;
  const int n = C3dArc(direction, r, start).CrtoCr(C3dArc(direction, r, end), &q1, &q2);
  if (n == 0) return 0;
  if (n == 1) {
    centre = q1;
    return 1;
  }
  // The centre of the arc of at most a half turn lies right of the chord
  // for a clockwise arc and left of it for an anticlockwise one (the line
  // distance is positive on the right); a negative radius asks for the
  // other centre.
  const double s = C3dLine(start, end).Distance(q1);
  const bool ccw = direction == kArcCCW;
  const bool takeSecond = radius > 0.0 ? (ccw ? s > 0.0 : s < 0.0) : (ccw ? s < 0.0 : s > 0.0);
  centre = takeSecond ? q2 : q1;
  return 2;
}
