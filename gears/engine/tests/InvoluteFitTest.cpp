// The involute arc fit: its edge cases (too few points, two points,
// straight runs, small turns, closed chains, the signs of the results, the
// fall-back when the solve runs away) and, measured from outside, how
// closely the fitted flank follows the involute.
#include "gears/InvoluteFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GearTestSupport.h"

using namespace zovor;
using namespace geartest;

namespace {

CArray<C3dPoint> Points(std::initializer_list<C3dPoint> list) {
  CArray<C3dPoint> points;
  for (const C3dPoint& p : list) points.Add(p);
  return points;
}

// Distance of q from the involute of base radius rb (leaving (rb, 0)
// anticlockwise), by Newton on the roll parameter of the nearest point.
double DistanceFromInvolute(const C3dPoint& q, double rb) {
  auto point = [rb](double t) {
    return C3dPoint(rb * (std::cos(t) + t * std::sin(t)), rb * (std::sin(t) - t * std::cos(t)));
  };
  const double r = std::hypot(q.x, q.y);
  double t = std::sqrt(std::max(r * r - rb * rb, 0.0)) / rb;
  for (int i = 0; i < 50; ++i) {
    // The tangent at t is (cos t, sin t); the nearest point has q − P(t)
    // normal to it.
    const C3dPoint p = point(t);
    const double f = (q.x - p.x) * std::cos(t) + (q.y - p.y) * std::sin(t);
    const double df = -rb * t + (-(q.x - p.x) * std::sin(t) + (q.y - p.y) * std::cos(t));
    if (df == 0.0) break;
    t -= f / df;
  }
  return q.Distance(point(t));
}

// The largest distance from the involute over 1000 points of every arc of
// the flank fitted from n samples of the metric default gear's flank.
double FlankError(int segments, InvoluteFitResult& fit) {
  const CGearDesigner d = Solved(1);
  const double rb = d.m_BaseDiameter / 2.0;
  const double rbPrime = std::cos(d.m_PressureAngle * kDegToRad) * d.m_PitchDiameter / 2.0;
  CArray<C3dPoint> samples;
  SampleInvoluteFlank(rbPrime, 0.0, d.m_TipRoll, segments, samples);
  SpanList spans;
  FitInvoluteArcs(samples, spans.list, rb, fit);
  double worst = 0.0;
  for (const C3dBase* span : spans.list) {
    EXPECT_EQ(span->Identify(), quadrel::kSpanArc);
    for (int i = 0; i <= 1000; ++i) worst = std::max(worst, DistanceFromInvolute(span->PointAt(i / 1000.0), rb));
  }
  return worst;
}

}  // namespace

TEST(InvoluteFitTest, TooFewAndTwoPoints) {
  InvoluteFitResult fit;
  SpanList none;
  EXPECT_EQ(FitInvoluteArcs(Points({{1, 1}}), none.list, 1.0, fit), 0);
  EXPECT_TRUE(none.list.IsEmpty());

  SpanList two;
  EXPECT_EQ(FitInvoluteArcs(Points({{1, 2}, {4, 6}}), two.list, 1.0, fit), -2);
  ASSERT_EQ(Kinds(two.list), "L");
  EXPECT_EQ(two.list.GetHead()->GetStartPoint(), C3dPoint(1, 2));
  EXPECT_EQ(two.list.GetHead()->GetEndPoint(), C3dPoint(4, 6));
}

TEST(InvoluteFitTest, StraightRunsBecomeOneLine) {
  struct Case {
    const char* what;
    CArray<C3dPoint> points;
  } cases[] = {
      {"collinear", Points({{2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}})},
      {"a repeated point", Points({{2, 0}, {3, 0}, {3, 0}, {5, 0}})},
      // Turns of sine 2e-5 between straight pieces, adding up to 4e-5.
      {"small turns", Points({{2, 0}, {3, 0}, {4, 0.00002}, {5, 0.00006}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InvoluteFitResult fit;
    SpanList spans;
    FitInvoluteArcs(c.points, spans.list, 1.0, fit);
    ASSERT_EQ(Kinds(spans.list), "L");
    EXPECT_EQ(spans.list.GetHead()->GetStartPoint(), c.points[0]);
    EXPECT_EQ(spans.list.GetHead()->GetEndPoint(), c.points[c.points.GetSize() - 1]);
    for (double r : fit.result) EXPECT_EQ(r, 0.0);
  }
  // Small turns that add up to more than the tolerance are kept.
  InvoluteFitResult fit;
  SpanList spans;
  FitInvoluteArcs(Points({{2, 0}, {3, 0}, {4, 0.00004}, {5, 0.00012}, {6, 0.00024}}), spans.list, 1.0, fit);
  EXPECT_NE(Kinds(spans.list), "L");
}

TEST(InvoluteFitTest, ClosedChainOfACircle) {
  CArray<C3dPoint> points;
  for (int i = 0; i <= 24; ++i) points.Add(C3dPoint(5.0 * std::cos(i * kTwoPi / 24), 5.0 * std::sin(i * kTwoPi / 24)));
  InvoluteFitResult fit;
  SpanList spans;
  FitInvoluteArcs(points, spans.list, 1.0, fit);
  ASSERT_FALSE(spans.list.IsEmpty());
  for (const C3dBase* span : spans.list) {
    ASSERT_EQ(span->Identify(), quadrel::kSpanArc);
    EXPECT_NEAR(static_cast<const C3dArc*>(span)->radius, 5.0, 1e-6);
  }
  // The chain closes on itself.
  spans.list.AddTail(new C3dLine(spans.list.GetTail()->GetEndPoint(), spans.list.GetHead()->GetStartPoint()));
  std::string why;
  EXPECT_TRUE(FormsClosedChains(spans.list, 1e-9, &why)) << why;
  EXPECT_LT(spans.list.GetTail()->SpanLength(), 1e-9);
}

TEST(InvoluteFitTest, ResultsKeepTheirSigns) {
  const double rb = 10.0;
  struct Case {
    const char* what;
    double radius;  // points on this circle about the origin, the involute's base circle inside
  } cases[] = {{"outside the base circle", 14.0}, {"inside the base circle", 8.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CArray<C3dPoint> points;
    for (int i = 0; i <= 10; ++i) points.Add(C3dPoint(c.radius * std::cos(0.05 * i), c.radius * std::sin(0.05 * i)));
    InvoluteFitResult fit;
    SpanList spans;
    FitInvoluteArcs(points, spans.list, rb, fit);
    EXPECT_GE(fit.result[0], 0.0);
    EXPECT_LE(fit.result[1], 0.0);
    if (c.radius < rb) {
      for (double r : fit.result) EXPECT_EQ(r, 0.0);
    } else {
      // The circle turns anticlockwise past the involute: it lies on the
      // gap side first, then on the tooth side.
      EXPECT_GT(fit.result[0], 0.0);
      EXPECT_LT(fit.result[1], 0.0);
    }
  }
  EXPECT_EQ(InvoluteDeviation(C3dPoint(5, 0), 10.0), 0.0);
  EXPECT_EQ(InvoluteDeviation(C3dPoint(10, 0), 10.0), 0.0);
}

// A solve that runs away to non-finite values, or does not settle within
// its bound (a zigzag far sharper than any flank), ends as lines through
// the samples, measured at their middles.
TEST(InvoluteFitTest, RunawaySolveGivesLinesThroughTheSamples) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CArray<C3dPoint> zigzag;
  for (int i = 0; i < 12; ++i) zigzag.Add(C3dPoint(2.0 + i, i % 2 ? 10.0 : -10.0));
  struct Case {
    const char* what;
    CArray<C3dPoint> points;
    std::string kinds;
  } cases[] = {
      {"not a number", Points({{10, 0}, {10.5, 0.2}, {11, nan}, {11.5, 1.0}, {12, 1.6}}), "LLLL"},
      {"zigzag", zigzag, std::string(11, 'L')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InvoluteFitResult fit;
    SpanList spans;
    FitInvoluteArcs(c.points, spans.list, 1.0, fit);
    EXPECT_EQ(Kinds(spans.list), c.kinds);
    EXPECT_GE(fit.result[0], 0.0);
    EXPECT_LE(fit.result[1], 0.0);
  }
  // The zigzag's middles lie on the x axis, on the gap side of the
  // involute of base radius 1: the largest is the last one, at x = 12.5.
  InvoluteFitResult fit;
  SpanList spans;
  FitInvoluteArcs(zigzag, spans.list, 1.0, fit);
  EXPECT_NEAR(fit.result[0], InvoluteDeviation(C3dPoint(12.5, 0.0), 1.0), 1e-12);
}

// Outside check: the fitted flank against the analytic involute.
TEST(InvoluteFitTest, FittedFlankFollowsTheInvolute) {
  InvoluteFitResult fit20;
  const double at20 = FlankError(20, fit20);
  EXPECT_LT(at20, 0.00002);
  // The fit's own measure agrees with the outside one.
  EXPECT_LE(std::max(fit20.result[0], -fit20.result[1]), at20 + 1e-9);
  double previous = at20;
  for (int segments : {40, 80, 160}) {
    SCOPED_TRACE(segments);
    InvoluteFitResult fit;
    const double error = FlankError(segments, fit);
    EXPECT_LT(error, previous);
    previous = error;
  }
}
