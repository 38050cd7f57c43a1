// Checks the tapered thread-milling helix: consecutive arcs from the start
// point, the radius one turn later, the Z advance per turn, arcs whose
// centres keep both of their ends at one radius, the direction of travel,
// and the requests that make no spans.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "bendrik/CurveFit.h"

namespace {

double Dist(const C3dPoint& a, const C3dPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(CurveFitTest, TaperedHelixIsAContinuousRunOfArcs) {
  CCurveFit fit;
  const C3dPoint axis(10, 20, 0);
  const int n = fit.CreateTaperedThreadMill(axis, std::numbers::pi, 2.0, 2.1, -15.0, 1.5, 8, 2, CCurveFit::kAnticlockwise,
                                            1, 1);
  ASSERT_EQ(n, 16);
  C3dPoint previous(8.0, 20.0, -15.0);  // start angle π at radius 2
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    const C3dArc* arc = fit.GetSpanTaperedThreadMill(i);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->dir, CCurveFit::kAnticlockwise);
    EXPECT_NEAR(Dist(arc->GetStartPoint(), previous), 0.0, 1e-12);
    EXPECT_NEAR(Dist(arc->GetStartPoint(), arc->GetCenterPoint()), Dist(arc->GetEndPoint(), arc->GetCenterPoint()),
                1e-9);
    const C3dPoint end = arc->GetEndPoint();
    EXPECT_NEAR(end.z, -15.0 + 1.5 * (i + 1) / 8.0, 1e-12);
    EXPECT_NEAR(Dist(end, axis), 2.0 + 0.1 * (i + 1) / 8.0, 1e-12);
    previous = end;
  }
  // One turn later the helix is back on the start direction, 0.1 further out.
  EXPECT_NEAR(fit.GetSpanTaperedThreadMill(7)->GetEndPoint().x, 10.0 - 2.1, 1e-12);
  // A quarter turn anticlockwise from π is straight below the axis.
  EXPECT_LT(fit.GetSpanTaperedThreadMill(1)->GetEndPoint().y, 20.0 - 2.0);
  EXPECT_EQ(fit.GetSpanTaperedThreadMill(16), nullptr);
  EXPECT_EQ(fit.GetSpanTaperedThreadMill(-1), nullptr);
}

TEST(CurveFitTest, ClockwiseDescendingHelix) {
  CCurveFit fit;
  ASSERT_EQ(fit.CreateTaperedThreadMill(C3dPoint(0, 0, 0), 0.0, 3.0, 2.8, 0.0, -1.0, 4, 1, CCurveFit::kClockwise, 1, 0),
            4);
  const C3dPoint quarter = fit.GetSpanTaperedThreadMill(0)->GetEndPoint();
  EXPECT_NEAR(quarter.x, 0.0, 1e-12);
  EXPECT_NEAR(quarter.y, -2.95, 1e-12);  // clockwise from angle 0 goes to -y
  EXPECT_NEAR(quarter.z, -0.25, 1e-12);
  EXPECT_EQ(fit.GetSpanTaperedThreadMill(3)->dir, CCurveFit::kClockwise);
}

TEST(CurveFitTest, RequestsThatMakeNoSpans) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    double r0, r1, turns;
    int segments, direction;
  };
  const Case cases[] = {
      {"no turns", 2, 2.1, 0, 8, 2},          {"no segments", 2, 2.1, 1, 0, 2},
      {"zero start radius", 0, 1, 1, 8, 2},   {"radius shrinks through zero", 1, 0.2, 2, 8, 2},
      {"unknown direction", 2, 2, 1, 8, 3},   {"infinite radius", inf, 2, 1, 8, 2},
      {"too many spans", 2, 2, 1e9, 8, 2},
  };
  CCurveFit fit;
  ASSERT_GT(fit.CreateTaperedThreadMill(C3dPoint(0, 0, 0), 0, 2, 2, 0, 1, 8, 1, CCurveFit::kClockwise, 1, 0), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(fit.CreateTaperedThreadMill(C3dPoint(0, 0, 0), 0, c.r0, c.r1, 0, 1, c.segments, c.turns,
                                          static_cast<CCurveFit::ArcDir>(c.direction), 1, 0),
              0);
    EXPECT_EQ(fit.GetSpanCount(), 0);  // an earlier helix does not survive a refused request
  }
}

}  // namespace
