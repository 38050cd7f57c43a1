// Measuring along a Bézier curve: whether a point lies on it, the length up
// to a point, and whether two curves join without a corner.
#include "quadrel/C3dBezier.h"

#include <algorithm>
#include <cmath>

using namespace quadrel;

namespace {

// First and second derivative of the curve at t, in XY.
void Derivatives(const C3dBezier& bez, double t, double d1[2], double d2[2]) {
  const double s = 1.0 - t;
  const C3dPoint& p0 = bez.start;
  const C3dPoint& p1 = bez.ctrl1;
  const C3dPoint& p2 = bez.ctrl2;
  const C3dPoint& p3 = bez.end;
  d1[0] = 3.0 * (s * s * (p1.x - p0.x) + 2.0 * s * t * (p2.x - p1.x) + t * t * (p3.x - p2.x));
  d1[1] = 3.0 * (s * s * (p1.y - p0.y) + 2.0 * s * t * (p2.y - p1.y) + t * t * (p3.y - p2.y));
  d2[0] = 6.0 * (s * (p2.x - 2.0 * p1.x + p0.x) + t * (p3.x - 2.0 * p2.x + p1.x));
  d2[1] = 6.0 * (s * (p2.y - 2.0 * p1.y + p0.y) + t * (p3.y - 2.0 * p2.y + p1.y));
}

// Parameter of the point of the curve nearest p: the best of a fine
// sampling, then refined by Newton steps on (B(t) − p)·B'(t) = 0, since the
// flattening alone is only as close as its chord tolerance.
double NearestParameter(const C3dBezier& bez, const C3dPoint& p) {
  constexpr int kSamples = 64;
  double bestT = 0.0, bestD = bez.start.Distance(p);
  for (int i = 1; i <= kSamples; ++i) {
    const double t = static_cast<double>(i) / kSamples;
    const double d = bez.PointAt(t).Distance(p);
    if (d < bestD) {
      bestD = d;
      bestT = t;
    }
  }
  double t = bestT;
  for (int step = 0; step < 16; ++step) {
    const C3dPoint b = bez.PointAt(t);
    double d1[2], d2[2];
    Derivatives(bez, t, d1, d2);
    const double ex = b.x - p.x, ey = b.y - p.y;
    const double g = ex * d1[0] + ey * d1[1];
    const double dg = d1[0] * d1[0] + d1[1] * d1[1] + ex * d2[0] + ey * d2[1];
    if (!(dg > 0.0)) break;  // not a minimum here: keep the sample
    const double next = std::clamp(t - g / dg, 0.0, 1.0);
    if (std::fabs(next - t) < 1e-14) break;
    t = next;
  }
  // Newton may wander to a farther local minimum; never answer worse than
  // the sample.
  return bez.PointAt(t).Distance(p) <= bestD ? t : bestT;
}

}  // namespace

bool C3dBezier::PointOnBezier(const C3dPoint& p) const {
  return PointAt(NearestParameter(*this, p)).Distance(p) <= kTolerance;
}

double C3dBezier::LengthTo(const C3dPoint& p) const {
  const double t = NearestParameter(*this, p);
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return SpanLength();
  return C3dBezier(*this, t).SpanLength();
}

bool C3dBezier::IsTangent(const C3dBezier& next) const {
  double delta = std::fabs(GetEndAngle() - next.GetStartAngle());
  if (delta > kPi) delta = kTwoPi - delta;
  return delta <= kTolerance;
}
