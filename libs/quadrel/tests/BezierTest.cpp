// Béziers: the flattening stays within its chord tolerance, the extents hold
// the whole curve, splitting keeps the curve, and crossings with a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "quadrel/Quadrel.h"

namespace {

using namespace quadrel;

constexpr double kTol = 1e-9;

const C3dBezier kS(C3dPoint(0, 0, 0), C3dPoint(10, 20, 0), C3dPoint(20, -20, 0), C3dPoint(30, 0, 0));

TEST(Bezier, ChordsStayNearTheCurve) {
  C3dBezier b = kS;
  const int n = b.Vector();
  ASSERT_EQ(b.EnumVector(), n);
  ASSERT_GE(n, quadrel::kBezierMinChords);
  EXPECT_EQ(b.GetVector(0).start, b.start);
  EXPECT_EQ(b.GetVector(n - 1).end, b.end);
  EXPECT_EQ(b.GetVector(n).SpanLength(), 0.0);  // out of range
  // Every curve point lies within the chord tolerance of the polyline.
  for (int i = 0; i <= 200; ++i) {
    const C3dPoint p = b.PointAt(i / 200.0);
    double best = 1e9;
    for (int k = 0; k < n; ++k) {
      const C3dLine chord = b.GetVector(k);
      const double u = std::clamp(((p.x - chord.start.x) * (chord.end.x - chord.start.x) +
                                   (p.y - chord.start.y) * (chord.end.y - chord.start.y)) /
                                      std::pow(chord.SpanLength(), 2),
                                  0.0, 1.0);
      best = std::min(best, chord.PointAt(u).Distance(p));
    }
    EXPECT_LE(best, quadrel::kBezierChordTolerance + kTol) << i;
  }
}

TEST(Bezier, BoxHoldsTheCurve) {
  const C3dRect box = kS.BoxSpan();
  double top = -1e9;
  for (int i = 0; i <= 1000; ++i) {
    const C3dPoint p = kS.PointAt(i / 1000.0);
    EXPECT_TRUE(box.Contains(p)) << i;
    top = std::max(top, p.y);
  }
  EXPECT_NEAR(box.high.y, top, 1e-4);  // tight, not just the control polygon
  EXPECT_LT(box.high.y, 20.0);
}

TEST(Bezier, SplitKeepsTheCurve) {
  const C3dBezier first(kS, 0.25), second(kS, -0.25);
  for (double t : {0.0, 0.3, 0.7, 1.0}) {
    EXPECT_LT(first.PointAt(t).DistanceXYZ(kS.PointAt(0.25 * t)), kTol);
    EXPECT_LT(second.PointAt(t).DistanceXYZ(kS.PointAt(0.25 + 0.75 * t)), kTol);
  }
  EXPECT_NEAR(first.SpanLength() + second.SpanLength(), kS.SpanLength(), 1e-3);
}

TEST(Bezier, CrossingsWithLine) {
  C3dBezier b = kS;
  const int n = b.Intersect(C3dLine(C3dPoint(-1, 0, 0), C3dPoint(31, 0, 0)));
  EXPECT_EQ(n, 3);  // both ends and the middle
  EXPECT_EQ(b.GetPointCount(), 3);
  EXPECT_NEAR(b.GetPoint(1).x, 15.0, 1e-3);
  EXPECT_EQ(b.Intersect(C3dLine(C3dPoint(0, 50, 0), C3dPoint(30, 50, 0))), 0);
  b.ResetPoints();
  EXPECT_EQ(b.GetPointCount(), 0);
  double angle;
  C3dPoint mid;
  kS.GetMidPointTangent(mid, angle);
  EXPECT_NEAR(mid.x, 15.0, kTol);
  EXPECT_GT(angle, 1.5 * quadrel::kPi);  // heading down through the middle
}

}  // namespace
