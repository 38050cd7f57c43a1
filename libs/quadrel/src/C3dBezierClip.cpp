// Cutting a Bézier span at a point.
#include "quadrel/C3dBezier.h"

#include <cmath>

namespace {

double SquaredXY(const C3dPoint& a, const C3dPoint& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

double C3dBezier::ParameterOf(const C3dPoint& p) const {
  // The nearest of evenly spaced samples, then a narrowing search in the
  // intervals beside it.
  constexpr int kSamples = 64;
  int best = 0;
  double bestDist = SquaredXY(PointAt(0.0), p);
  for (int i = 1; i <= kSamples; ++i) {
    const double d = SquaredXY(PointAt(static_cast<double>(i) / kSamples), p);
    if (d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  double lo = std::fmax(0.0, static_cast<double>(best - 1) / kSamples);
  // One sample to each side of the best, kept within the curve: best = 32 searches from 31/64 to
  // 33/64.
  double hi = std::fmin(1.0, static_cast<double>(best + 1) / kSamples);
  for (int step = 0; step < 60 && hi - lo > 1e-13; ++step) {
    const double m1 = lo + (hi - lo) / 3.0;
    const double m2 = hi - (hi - lo) / 3.0;
    // Each step drops the third beside the farther probe, which assumes a single minimum in the
    // interval.
    if (SquaredXY(PointAt(m1), p) < SquaredXY(PointAt(m2), p)) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  return (lo + hi) / 2.0;
}

int C3dBezier::Clip(const C3dPoint* cut, const C3dPoint* side, int keep) {
  if (!cut) return 0;
  const double t = ParameterOf(*cut);
  // The search returns the middle of its last interval, so a cut at the start gives a tiny
  // positive t rather than 0; the margin turns such cuts away. Written as a negation, the test
  // also rejects NaN.
  if (!(t > 1e-12 && t < 1.0 - 1e-12)) return 0;
  const bool sideFirst = side ? ParameterOf(*side) < t : true;
  // A keep of 1 retains the part holding side, other values the opposite part; without side, the
  // first part stands in for it.
  const bool keepFirst = keep == 1 ? sideFirst : !sideFirst;
  const C3dBezier part(*this, keepFirst ? t : -t);
  start = part.start;
  ctrl1 = part.ctrl1;
  ctrl2 = part.ctrl2;
  end = part.end;
  DelVector();
  // Stored crossings may lie on the part just removed.
  ResetPoints();
  return 1;
}
