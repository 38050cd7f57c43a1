// Contour spans: line equations and side tests, sweeps and lengths by
// direction, extents, on-span tests, intersections (counts and points),
// offsets including arcs that flip direction, corner arcs, tangent lines,
// fillets, overlap and merging, and the span's text forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "quadrel/Quadrel.h"
#include "SpanTestSupport.h"
#include "toolpath/Affine.h"
#include "toolpath/Span.h"

namespace {

using namespace spantest;
using quadrel::kArcCCW;
using quadrel::kArcCW;

const C3dPoint kOrigin(0, 0, 0);

CSpan Arc(int dir, double x1, double y1, double cx, double cy, double x2, double y2) {
  return CSpan(dir, C3dPoint(x1, y1), C3dPoint(cx, cy), C3dPoint(x2, y2));
}

CSpan Line(double x1, double y1, double x2, double y2) {
  return CSpan(C3dPoint(x1, y1), C3dPoint(x2, y2));
}

TEST(Span, LineEquationIsExactOnTheAxesAndPositiveToTheRight) {
  struct Case {
    double x2, y2;  // end of a line from the origin
    double a, b;
    C3dPoint right;  // a point one unit to the right of travel
  };
  const double s = std::sqrt(0.5);
  const Case cases[] = {
      {5, 0, 0, -1, C3dPoint(2, -1)},   {0, 5, 1, 0, C3dPoint(1, 2)},
      {-5, 0, 0, 1, C3dPoint(-2, 1)},   {0, -5, -1, 0, C3dPoint(-1, -2)},
      {3, 3, s, -s, C3dPoint(1 + s, 1 - s)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "end " << c.x2 << "," << c.y2);
    const CSpan line = Line(0, 0, c.x2, c.y2);
    if (c.a == 0 || c.b == 0) {  // exact, not 6e-17
      EXPECT_EQ(line.m_dA, c.a);
      EXPECT_EQ(line.m_dB, c.b);
    }
    EXPECT_NEAR(line.m_dA, c.a, kExact);
    EXPECT_NEAR(line.m_dB, c.b, kExact);
    EXPECT_EQ(line.m_dStartAngle, line.m_dEndAngle);
    EXPECT_NEAR(line.SignedDistance(c.right), 1.0, kExact);
    EXPECT_EQ(line.SideOf(c.right), 1);
    EXPECT_EQ(line.SideOf(C3dPoint(c.x2 * 0.5, c.y2 * 0.5)), 0);
  }
  const CSpan east = Line(0, 0, 10, 0);
  EXPECT_EQ(east.SideOf(C3dPoint(5, 2)), -1);
  EXPECT_EQ(east.SideOf(C3dPoint(5, -0.5e-5)), 0);
  EXPECT_EQ(Arc(kArcCCW, 5, 0, 0, 0, 0, 5).SignedDistance(kOrigin), 1e32);
}

TEST(Span, SweepAndLengthFollowTheDirection) {
  struct Case {
    int dir;
    double x1, y1, x2, y2;
    double sweep, length;
  };
  const Case cases[] = {
      {kArcCCW, 2, 0, 0, 2, kPi / 2, kPi},      {kArcCW, 2, 0, 0, 2, -3 * kPi / 2, 3 * kPi},
      {kArcCCW, 0, 2, 2, 0, 3 * kPi / 2, 3 * kPi}, {kArcCW, 0, 2, 2, 0, -kPi / 2, kPi},
      {kArcCW, 2, 0, 2, 0, -2 * kPi, 4 * kPi},  {kArcCCW, 2, 0, 2, 0, 2 * kPi, 4 * kPi},
      // Across the direction −X, where the arc tangent jumps from π to −π.
      {kArcCCW, -2, 0, 0, -2, kPi / 2, kPi},     {kArcCW, 0, -2, -2, 0, -kPi / 2, kPi},
      {kArcCCW, 0, -2, 0, 2, kPi, 2 * kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dir " << c.dir << " from " << c.x1 << "," << c.y1);
    const CSpan arc = Arc(c.dir, c.x1, c.y1, 0, 0, c.x2, c.y2);
    EXPECT_NEAR(arc.GetSweepAngle(), c.sweep, kExact);
    EXPECT_NEAR(arc.GetLength(), c.length, kExact);
  }
  // GetArcMeasures gives the start's direction as atan2 does and the same
  // sweep and length, bit for bit, whichever way the arc runs (an arc with
  // no direction included, which the sweep takes as anticlockwise and the
  // length as clockwise) and however little it turns. So do ArcLengthFrom
  // and SetArcAngles, from the ends' directions as Absang gives them.
  for (const int dir : {static_cast<int>(kArcCCW), static_cast<int>(kArcCW), 0}) {
    for (const Case& c : cases) {
      for (const double tilt : {0.0, 1e-13, -3e-9}) {
        SCOPED_TRACE(testing::Message() << "dir " << dir << " from " << c.x1 << "," << c.y1 << " tilt " << tilt);
        CSpan arc = Arc(dir == 0 ? kArcCCW : dir, c.x1 + tilt, c.y1 - tilt, 0.25 * tilt, 0, c.x2, c.y2 + tilt);
        arc.m_nDir = static_cast<uint16_t>(dir);
        double start = 0.0, sweep = 0.0, length = 0.0;
        arc.GetArcMeasures(start, sweep, length);
        EXPECT_EQ(start, std::atan2(arc.m_ptStart.y - arc.m_ptCentre.y, arc.m_ptStart.x - arc.m_ptCentre.x));
        EXPECT_EQ(sweep, arc.GetSweepAngle());
        EXPECT_EQ(length, arc.GetLength());
        const double alpha = arc.m_ptCentre.Absang(arc.m_ptStart), beta = arc.m_ptCentre.Absang(arc.m_ptEnd);
        EXPECT_EQ(CSpan::ArcLengthFrom(alpha, beta, arc.m_ptCentre.Distance(arc.m_ptStart),
                                       arc.m_ptStart == arc.m_ptEnd, arc.m_nDir),
                  arc.GetLength());
        CSpan set = arc;
        set.m_dStartAngle = set.m_dEndAngle = -1.0;
        ASSERT_TRUE(set.SetArcAngles(alpha, beta));
        ASSERT_TRUE(arc.CalcAngles());
        EXPECT_EQ(set.m_dStartAngle, arc.m_dStartAngle);
        EXPECT_EQ(set.m_dEndAngle, arc.m_dEndAngle);
      }
    }
  }
  EXPECT_NEAR(Line(0, 0, 3, 4).GetLength(), 5.0, kExact);
  EXPECT_EQ(Line(0, 0, 3, 4).GetSweepAngle(), 0.0);
}

TEST(Span, ArcAnglesAreTheTangentsAtBothEnds) {
  const CSpan ccw = Arc(kArcCCW, 5, 0, 0, 0, 0, 5);
  EXPECT_NEAR(ccw.m_dStartAngle, kPi / 2, kExact);
  EXPECT_NEAR(ccw.m_dEndAngle, kPi, kExact);
  const CSpan cw = Arc(kArcCW, 0, 5, 0, 0, 5, 0);
  EXPECT_NEAR(cw.m_dStartAngle, 0.0, kExact);
  EXPECT_NEAR(cw.m_dEndAngle, 3 * kPi / 2, kExact);
  CSpan zero = Arc(kArcCCW, 1, 1, 1, 1, 1, 1);
  EXPECT_FALSE(zero.CalcAngles());
  EXPECT_FALSE(zero.SetArcAngles(0.0, 1.0));
  EXPECT_FALSE(CSpan(C3dPoint(1, 2)).CalcAngles());
}

TEST(Span, FullCircleIsWholeAndItsMidPointIsOpposite) {
  const CSpan circle(kArcCW, 3.0, C3dPoint(1, 1, 2));
  ExpectPoint3(circle.m_ptStart, 4, 1, 2);
  EXPECT_EQ(circle.m_ptStart, circle.m_ptEnd);
  for (int deg = 0; deg < 360; deg += 15) {
    const double a = deg * kPi / 180;
    EXPECT_TRUE(circle.IsOnSpan(C3dPoint(1 + 3 * std::cos(a), 1 + 3 * std::sin(a)))) << deg;
  }
  EXPECT_FALSE(circle.IsOnSpan(C3dPoint(1, 1)));
  ExpectPoint3(circle.GetMidPoint(), -2, 1, 2);
  // Its angles are those CalcAngles works out from its points, bit for
  // bit, wherever its centre lies and whatever its radius.
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  for (const int dir : {static_cast<int>(kArcCCW), static_cast<int>(kArcCW)}) {
    for (const double r : {3.0, 1e-300, 1e300, 0.0, -2.0, inf, nan}) {
      for (const C3dPoint& c : {C3dPoint(1, 1), C3dPoint(-7.25, -0.0), C3dPoint(1e17, 3), C3dPoint(inf, 1),
                                C3dPoint(2, nan)}) {
        SCOPED_TRACE(testing::Message() << "dir " << dir << " r " << r << " at " << c.x << "," << c.y);
        const CSpan made(dir, r, c);
        CSpan afresh = made;
        afresh.CalcAngles();
        EXPECT_EQ(std::memcmp(&made.m_dStartAngle, &afresh.m_dStartAngle, sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(&made.m_dEndAngle, &afresh.m_dEndAngle, sizeof(double)), 0);
      }
    }
  }
}

TEST(Span, ArcOnSpanAcrossTheZeroAngle) {
  const double r = 5, c = r * std::sqrt(0.5);
  // Anticlockwise from 315° to 45° and clockwise from 45° to 315°: both pass 0°.
  for (const CSpan& arc : {Arc(kArcCCW, c, -c, 0, 0, c, c), Arc(kArcCW, c, c, 0, 0, c, -c)}) {
    EXPECT_TRUE(arc.IsOnSpan(C3dPoint(5, 0)));
    EXPECT_TRUE(arc.IsOnSpan(arc.m_ptStart));
    EXPECT_TRUE(arc.IsOnSpan(arc.m_ptEnd));
    EXPECT_FALSE(arc.IsOnSpan(C3dPoint(-5, 0)));
    EXPECT_FALSE(arc.IsOnSpan(C3dPoint(0, 5)));
    EXPECT_FALSE(arc.IsOnSpan(C3dPoint(5.1, 0)));
  }
  const CSpan line = Line(0, 0, 10, 0);
  EXPECT_TRUE(line.IsOnSpan(C3dPoint(10 + 1e-5, 0)));
  EXPECT_FALSE(line.IsOnSpan(C3dPoint(10.001, 0)));
  EXPECT_FALSE(CSpan(C3dPoint(1, 1)).IsOnSpan(C3dPoint(1, 1)));
}

// Points on the circle inside and outside both ends, by a clear angle and
// by a hair, and points just on and just off the circle; arcs of both
// directions, shorter and longer than a half turn, across 0°, and arcs
// whose ends are within the tolerance of each other (whole circles).
TEST(Span, ArcOnSpanNearItsEndsAndItsCircle) {
  const double r = 5;
  const auto at = [](double rad, double radius) {
    return C3dPoint(radius * std::cos(rad), radius * std::sin(rad));
  };
  struct Case {
    int dir;
    double from, sweep;  // radians, anticlockwise positive
  };
  const Case cases[] = {
      {kArcCCW, 0.3, 0.9},       {kArcCW, 1.2, -0.9},       {kArcCCW, 1.2, 2 * kPi - 0.9},
      {kArcCW, 0.3, 0.9 - 2 * kPi}, {kArcCCW, -0.4, 0.8},      {kArcCW, 2.0, -(2 * kPi - 4.0)},
      {kArcCCW, 0.0, kPi},       {kArcCW, kPi / 2, -kPi},   {kArcCCW, 1.0, 1e-4},
      {kArcCCW, 1.0, 2.2e-6},    {kArcCW, -3.0, -3e-6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " sweep " << c.sweep);
    const CSpan arc(c.dir, at(c.from, r), kOrigin, at(c.from + c.sweep, r));
    const double along = c.sweep > 0 ? 1.0 : -1.0;
    const double to = c.from + c.sweep;
    for (const double step : {1e-2, 1e-5, 1e-7, 1e-10}) {
      if (step >= std::fabs(c.sweep) / 2) continue;
      SCOPED_TRACE(testing::Message() << "step " << step);
      EXPECT_TRUE(arc.IsOnSpan(at(c.from + along * step, r)));
      EXPECT_FALSE(arc.IsOnSpan(at(c.from - along * step, r)));
      EXPECT_TRUE(arc.IsOnSpan(at(to - along * step, r)));
      EXPECT_FALSE(arc.IsOnSpan(at(to + along * step, r)));
    }
    const double mid = c.from + c.sweep / 2;
    EXPECT_TRUE(arc.IsOnSpan(arc.m_ptStart));
    EXPECT_TRUE(arc.IsOnSpan(arc.m_ptEnd));
    EXPECT_TRUE(arc.IsOnSpan(at(mid, r)));
    EXPECT_FALSE(arc.IsOnSpan(at(mid + kPi, r)));
    for (const double off : {0.9e-5, 0.99999e-5}) {
      EXPECT_TRUE(arc.IsOnSpan(at(mid, r + off))) << off;
      EXPECT_TRUE(arc.IsOnSpan(at(mid, r - off))) << off;
    }
    for (const double off : {1.00001e-5, 1.1e-5}) {
      EXPECT_FALSE(arc.IsOnSpan(at(mid, r + off))) << off;
      EXPECT_FALSE(arc.IsOnSpan(at(mid, r - off))) << off;
    }
    EXPECT_FALSE(arc.IsOnSpan(at(mid, 2 * r)));
    EXPECT_FALSE(arc.IsOnSpan(kOrigin));
  }
  // Ends closer than the tolerance: every point of the circle is on it,
  // also when the distance of the ends falls short of it by 2e-7 of it.
  for (const double sweep : {0.0, 1e-7, 1.9e-6, 1.9999996e-6}) {
    SCOPED_TRACE(testing::Message() << "sweep " << sweep);
    for (const int dir : {kArcCCW, kArcCW}) {
      const CSpan arc(dir, at(1.0, r), kOrigin, at(1.0 + sweep, r));
      EXPECT_TRUE(arc.IsOnSpan(at(1.0 + kPi, r)));
      EXPECT_TRUE(arc.IsOnSpan(at(-2.0, r)));
      EXPECT_FALSE(arc.IsOnSpan(at(-2.0, r + 2e-5)));
    }
  }
  // A circle of radius below the tolerance holds its centre.
  EXPECT_TRUE(CSpan(kArcCCW, 5e-6, C3dPoint(1, 1)).IsOnSpan(C3dPoint(1, 1)));
}

// Directions along an axis, a hair off it and clearly off it: the quadrant
// is that of the direction's angle (an axis belongs to the quadrant it
// starts), also where the angle is within rounding of an axis.
TEST(Span, QuadrantsOfDirectionsNearTheAxes) {
  const auto byAngle = [](double a) {
    return a < kPi / 2 ? 1 : a < kPi ? 2 : a < 1.5 * kPi ? 3 : 4;
  };
  const C3dPoint from(3, -7);
  const C3dPoint axes[] = {C3dPoint(1, 0), C3dPoint(0, 1), C3dPoint(-1, 0), C3dPoint(0, -1)};
  for (int k = 0; k < 4; ++k) {
    const C3dPoint& axis = axes[k];
    EXPECT_EQ(from.Quadra(C3dPoint(from.x + axis.x, from.y + axis.y)), k + 1);
    for (const double off : {1e-300, 1e-17, 1e-12, 1e-7, 1e-6, 1.0000001e-6, 2e-6, 0.3}) {
      for (const double side : {-1.0, 1.0}) {
        // Turned off the axis by about off rad, to the left or the right.
        const C3dPoint p(from.x + axis.x - side * off * axis.y, from.y + axis.y + side * off * axis.x);
        SCOPED_TRACE(testing::Message() << "axis " << k << " off " << side * off);
        EXPECT_EQ(from.Quadra(p), byAngle(from.Absang(p)));
        if (off >= 1e-12) {
          EXPECT_EQ(from.Quadra(p), side > 0 ? k + 1 : (k + 3) % 4 + 1);
        }
      }
    }
  }
  EXPECT_EQ(from.Quadra(from), 1);
  for (const double a : {0.1, 1.4, 1.7, 3.0, 3.3, 4.6, 4.8, 6.2}) {
    EXPECT_EQ(from.Quadra(C3dPoint(from.x + 1e-3 * std::cos(a), from.y + 1e-3 * std::sin(a))),
              byAngle(a))
        << a;
  }
}

TEST(Span, ArcExtentAddsTheAxisExtremesItPasses) {
  const double r = 2;
  const auto at = [&](double deg) {
    return C3dPoint(r * std::cos(deg * kPi / 180), r * std::sin(deg * kPi / 180));
  };
  struct Case {
    int dir;
    double from, to;  // degrees
    double xl, yl, xh, yh;
  };
  const double c30 = r * std::cos(kPi / 6), s30 = r * 0.5, s45 = r * std::sqrt(0.5);
  const Case cases[] = {
      {kArcCCW, 0, 90, 0, 0, 2, 2},
      {kArcCW, 90, 0, 0, 0, 2, 2},
      {kArcCCW, 30, 45, s45, s30, c30, s45},
      {kArcCCW, 45, 30, -2, -2, 2, 2},  // the long way round, within one quadrant
      {kArcCW, 270, 90, -2, -2, 0, 2},
      {kArcCCW, 315, 45, s45, -s45, 2, s45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " dir " << c.dir);
    const CSpan arc(c.dir, at(c.from), kOrigin, at(c.to));
    const C3dRect box = arc.GetExtent();
    EXPECT_NEAR(box.low.x, c.xl, kExact);
    EXPECT_NEAR(box.low.y, c.yl, kExact);
    EXPECT_NEAR(box.high.x, c.xh, kExact);
    EXPECT_NEAR(box.high.y, c.yh, kExact);
    // The plain sides are the rectangle's, bit for bit.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(arc.GetArcExtentXY(x0, y0, x1, y1));
    EXPECT_EQ(x0, box.low.x);
    EXPECT_EQ(y0, box.low.y);
    EXPECT_EQ(x1, box.high.x);
    EXPECT_EQ(y1, box.high.y);
  }
  // An end that is no number leaves the plain sides untold, and the
  // rectangle starts from the other end.
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  const CSpan broken(kArcCCW, C3dPoint(std::nan(""), 0), kOrigin, at(90));
  EXPECT_FALSE(broken.GetArcExtentXY(x0, y0, x1, y1));
  EXPECT_NEAR(broken.GetExtent().high.y, 2, kExact);
  EXPECT_FALSE(CSpan(at(0), at(90)).GetArcExtentXY(x0, y0, x1, y1));
  // Nearly a full circle whose end lies a little inside the circle: still
  // the whole circle's box, not the box of its two ends.
  const C3dPoint end = at(9.9999) * (1.0 - 5e-6);
  const C3dRect box = CSpan(kArcCCW, at(10), kOrigin, end).GetExtent();
  EXPECT_NEAR(box.low.x, -2, 1e-4);
  EXPECT_NEAR(box.low.y, -2, 1e-4);
  EXPECT_NEAR(box.high.x, 2, 1e-4);
  EXPECT_NEAR(box.high.y, 2, 1e-4);
}

TEST(Span, PointsAlongLinesAndArcs) {
  const CSpan arc(kArcCCW, C3dPoint(5, 0, -2), kOrigin, C3dPoint(0, 5, -2));
  const double h = 5 * std::sqrt(0.5);
  ExpectPoint(arc.PointAt(0.5), h, h);
  ExpectPoint(arc.PointAt(-1), 5, 0);
  ExpectPoint(arc.PointAt(2), 0, 5);
  const double length = arc.GetLength();
  const C3dPoint mid = arc.PointAtDistance(length, length / 2);
  ExpectPoint3(mid, h, h, -2);
  ExpectPoint(arc.GetMidPoint(), h, h);
  ExpectPoint(Arc(kArcCW, 5, 0, 0, 0, 0, 5).GetMidPoint(), -h, -h);

  const CSpan line(C3dPoint(0, 0, 1), C3dPoint(10, 0, 3));
  ExpectPoint3(line.PointAt(0.25), 2.5, 0, 1.5);
  ExpectPoint3(line.PointAtDistance(10, 4), 4, 0, 1);
  ExpectPoint(line.PointAtDistance(10, 11), 10, 0);
  ExpectPoint3(line.GetMidPoint(), 5, 0, 2);
  EXPECT_EQ(CSpan().PointAt(0.5).x, 1e32);
}

TEST(Span, LineLineIntersection) {
  C3dPoint p, q;
  ASSERT_EQ(CSpan::Intersect(Line(0, 0, 10, 10), Line(0, 10, 10, 0), p, q), 1);
  ExpectPoint(p, 5, 5);
  EXPECT_EQ(p, q);
  EXPECT_EQ(CSpan::Intersect(Line(0, 0, 10, 0), Line(10, 2, 0, 2), p, q), 0);
}

TEST(Span, LineArcIntersectionCountsAndPoints) {
  const CSpan circle(kArcCCW, 5.0, kOrigin);
  C3dPoint p1, p2;
  ASSERT_EQ(CSpan::Intersect(Line(-10, 3, 10, 3), circle, p1, p2), 2);
  ExpectPoint(p1, 4, 3);  // ahead along the line first
  ExpectPoint(p2, -4, 3);
  ASSERT_EQ(CSpan::Intersect(circle, Line(-10, 5, 10, 5), p1, p2), 1);
  ExpectPoint(p1, 0, 5);
  EXPECT_EQ(p1, p2);
  EXPECT_EQ(CSpan::Intersect(Line(-10, 6, 10, 6), circle, p1, p2), 0);
}

TEST(Span, ArcArcIntersectionCountsAndPoints) {
  const CSpan a(kArcCCW, 5.0, kOrigin);
  C3dPoint p1, p2;
  ASSERT_EQ(CSpan::Intersect(a, CSpan(kArcCW, 5.0, C3dPoint(6, 0)), p1, p2), 2);
  ExpectPoint(p1, 3, 4);
  ExpectPoint(p2, 3, -4);
  ASSERT_EQ(CSpan::Intersect(a, CSpan(kArcCW, 5.0, C3dPoint(10, 0)), p1, p2), 1);
  ExpectPoint(p1, 5, 0);
  EXPECT_EQ(CSpan::Intersect(a, CSpan(kArcCW, 2.0, kOrigin), p1, p2), 0);  // concentric
  EXPECT_EQ(CSpan::Intersect(a, CSpan(kArcCW, 5.0, C3dPoint(20, 0)), p1, p2), 0);
}

// The tolerance of a touch is a length at every size: small circles that
// plainly cross meet at two points and small circles plainly apart do not
// meet; large circles within kTol of touching meet at one point, but
// those crossing by a hair at two points well apart still at both;
// circles are concentric only when their centres lie within kTol.
TEST(Span, ArcArcIntersectionTolerancesAreLengths) {
  const struct {
    const char* name;
    double ra, rb, d;  // radii, distance of the centres along x
    int count;
  } cases[] = {
      {"small, crossing", 0.01, 0.01, 0.015, 2},
      {"small, 0.1 um apart", 0.01, 0.01, 0.0201, 0},
      {"small, one 0.5 um inside the other", 0.02, 0.01, 0.0095, 0},
      {"small, 5 nm apart", 0.01, 0.01, 0.02 + 5e-6, 1},
      {"large, 5 nm apart", 50.0, 50.0, 100.0 + 5e-6, 1},
      {"large, crossing by 1 nm", 50.0, 50.0, 100.0 - 1e-6, 2},
      {"large, one inside the other, 5 nm from touching", 50.0, 30.0, 20.0 - 5e-6, 1},
      // The offsets of two small fillets either side of a kink: centres
      // 1.9 um apart, crossing at a third of a degree.
      {"nearly concentric, crossing", 0.308645, 0.308228, 0.001856, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CSpan a(kArcCCW, c.ra, kOrigin), b(kArcCW, c.rb, C3dPoint(c.d, 0));
    C3dPoint p1, p2;
    ASSERT_EQ(CSpan::Intersect(a, b, p1, p2), c.count);
    EXPECT_EQ(CSpan::TouchesCircle(a, b), c.count != 2);
    if (c.count == 0) continue;
    for (const C3dPoint& p : {p1, p2}) {
      EXPECT_NEAR(p.Distance(kOrigin), c.ra, 1e-5);
      EXPECT_NEAR(p.Distance(C3dPoint(c.d, 0)), c.rb, 1e-5);
    }
    if (c.count == 2) {
      EXPECT_GT(p1.Distance(p2), 1e-5);
    }
  }
}

// Where Intersect takes two crossings for one touching point, the
// crossings it tells beside that point are IntersectCrossing's, bit for
// bit; elsewhere it tells none, and its own answer is the plain one's.
TEST(Span, CrossingsBesideATouchAreTheCrossingsThemselves) {
  const CSpan circle(kArcCCW, 5.0, kOrigin);
  const struct {
    const char* name;
    CSpan a, b;
    int beside;  // crossings told beside the point found
  } cases[] = {
      {"line a hair inside the tangent", Line(-10, 5.0 - 1e-7, 10, 5.0 - 1e-7), circle, 2},
      {"arc, then line a hair inside", circle, Line(10, 5.0 - 2e-7, -10, 5.0 - 2e-7), 2},
      {"line a hair outside the tangent", Line(-10, 5.0 + 1e-7, 10, 5.0 + 1e-7), circle, 0},
      {"line through the circle", Line(-10, 3, 10, 3), circle, 0},
      {"circles crossing by a hair", circle, CSpan(kArcCW, 5.0, C3dPoint(10.0 - 4e-9, 0)), 2},
      {"circles a hair apart", circle, CSpan(kArcCW, 5.0, C3dPoint(10.0 + 1e-7, 0)), 0},
      {"circles crossing plainly", circle, CSpan(kArcCW, 5.0, C3dPoint(6, 0)), 0},
      {"two lines", Line(0, 0, 10, 10), Line(0, 10, 10, 0), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    C3dPoint p1, p2, q1, q2;
    CSpan::Beside beside;
    const int n = CSpan::Intersect(c.a, c.b, p1, p2, beside);
    ASSERT_EQ(n, CSpan::Intersect(c.a, c.b, q1, q2));
    EXPECT_TRUE(p1 == q1 && p2 == q2);
    C3dPoint b1(7, 7), b2(7, 7);
    ASSERT_EQ(CSpan::CrossingsBeside(p1, beside, b1, b2), c.beside);
    if (c.beside == 0) {
      EXPECT_TRUE(b1 == C3dPoint(7, 7) && b2 == C3dPoint(7, 7));
      continue;
    }
    EXPECT_EQ(n, 1);
    C3dPoint x1, x2;
    ASSERT_EQ(CSpan::IntersectCrossing(c.a, c.b, x1, x2), 2);
    EXPECT_TRUE(b1 == x1 && b2 == x2);
    EXPECT_EQ(b1.z, x1.z);
  }
}

TEST(Span, IntersectionsWithBeziersAndPointsAreEmpty) {
  const CSpan bez(C3dPoint(-5, -5), C3dPoint(-5, 5), C3dPoint(5, 5), C3dPoint(5, -5));
  C3dPoint p1, p2;
  EXPECT_EQ(CSpan::Intersect(Line(-10, 0, 10, 0), bez, p1, p2), 0);
  EXPECT_EQ(CSpan::Intersect(bez, CSpan(kArcCCW, 3.0, kOrigin), p1, p2), 0);
  EXPECT_EQ(CSpan::Intersect(CSpan(kOrigin), Line(-1, 0, 1, 0), p1, p2), 0);
}

TEST(Span, IntersectOnSpansPutsThePointOnBothFirst) {
  const CSpan quarter = Arc(kArcCCW, 5, 0, 0, 0, 0, 5);
  for (const CSpan& line : {Line(-10, 3, 10, 3), Line(10, 3, -10, 3)}) {
    C3dPoint p1, p2;
    bool on1 = false, on2 = true;
    EXPECT_EQ(CSpan::IntersectOnSpans(line, quarter, p1, p2, on1, on2), 2);
    EXPECT_TRUE(on1);
    EXPECT_FALSE(on2);
    ExpectPoint(p1, 4, 3);
  }
  C3dPoint p1, p2;
  bool on1 = true, on2 = true;
  EXPECT_EQ(CSpan::IntersectOnSpans(Line(0, 0, 1, 0), Line(5, -1, 5, 1), p1, p2, on1, on2), 1);
  EXPECT_FALSE(on1);
  EXPECT_FALSE(on2);
}

TEST(Span, FindContactPointPrefersSharedEnds) {
  C3dPoint p;
  const CSpan a = Line(0, 0, 10, 0);
  const CSpan up = Line(10, 0, 10, 10);
  ASSERT_TRUE(CSpan::FindContactPoint(&a, &up, p));
  ExpectPoint(p, 10, 0);
  const CSpan cross = Line(4, -5, 4, 5);
  ASSERT_TRUE(CSpan::FindContactPoint(&a, &cross, p));
  ExpectPoint(p, 4, 0);
  const CSpan apart = Line(20, -5, 20, 5);
  EXPECT_FALSE(CSpan::FindContactPoint(&a, &apart, p));
  EXPECT_FALSE(CSpan::FindContactPoint(&a, nullptr, p));
  const CSpan dot(C3dPoint(10, 0));
  EXPECT_FALSE(CSpan::FindContactPoint(&a, &dot, p));
}

TEST(Span, OffsetsOfLinesAndArcs) {
  CSpan out;
  CSpan line = Line(0, 0, 10, 0);
  line.m_nID = 7;
  line.m_nLine = 3;
  EXPECT_EQ(line.Offset(2.0, out), 0);
  ExpectPoint(out.m_ptStart, 0, -2);  // right of travel east is south
  ExpectPoint(out.m_ptEnd, 10, -2);
  EXPECT_EQ(out.m_nID, 7);
  EXPECT_EQ(out.m_nLine, 3);

  const CSpan ccw = Arc(kArcCCW, 5, 0, 0, 0, 0, 5);
  EXPECT_EQ(ccw.Offset(1.0, out), 0);  // anticlockwise arcs grow
  EXPECT_NEAR(out.m_dRadius, 6, kExact);
  ExpectPoint(out.m_ptStart, 6, 0);
  EXPECT_EQ(out.m_nDir, kArcCCW);

  const CSpan cw = Arc(kArcCW, 0, 5, 0, 0, 5, 0);
  EXPECT_EQ(cw.Offset(1.0, out), 0);  // clockwise arcs shrink
  EXPECT_NEAR(out.m_dRadius, 4, kExact);
  ExpectPoint(out.m_ptEnd, 4, 0);

  EXPECT_EQ(ccw.Offset(0.0, out), 0);
  EXPECT_EQ(out, ccw);
  EXPECT_EQ(CSpan(kOrigin).Offset(0.0, out), 1);
  EXPECT_EQ(CSpan(kOrigin).Offset(1.0, out), 1);
  const CSpan bez(C3dPoint(0, 0), C3dPoint(1, 1), C3dPoint(2, 1), C3dPoint(3, 0));
  EXPECT_EQ(bez.Offset(1.0, out), 1);
  EXPECT_EQ(out, bez);
}

// A long line a few millionths of a radian off an axis keeps an equation
// through both its ends, and so does its offset: squared to the axis, the
// equation of a line 80 mm long 9.4e-6 rad off it missed its far end by
// 0.75 um, and every clearance test against it was that much out.
TEST(Span, LinesJustOffAnAxisPassThroughBothEnds) {
  const struct {
    double x0, y0, x1, y1;
  } cases[] = {
      {20.566361121, 0.703741179, 100.864341018, 0.702989190},
      {0, 0, 100, 1e-4},
      {0, 0, -100, 9e-4},
      {0, 0, 1e-4, 100},
      {5, 0, 5 - 9e-4, -100},
  };
  for (const auto& c : cases) {
    const CSpan line = Line(c.x0, c.y0, c.x1, c.y1);
    EXPECT_NEAR(line.SignedDistance(line.m_ptStart), 0.0, 1e-12) << c.x1 << ", " << c.y1;
    EXPECT_NEAR(line.SignedDistance(line.m_ptEnd), 0.0, 1e-12) << c.x1 << ", " << c.y1;
    const CSpan moved = line.OffsetLine(2.17);
    EXPECT_NEAR(moved.SignedDistance(moved.m_ptEnd), 0.0, 1e-12) << c.x1 << ", " << c.y1;
    EXPECT_NEAR(moved.SignedDistance(line.m_ptEnd), -2.17, 1e-12) << c.x1 << ", " << c.y1;
  }
}

// A line cut or run on along itself, or offset, keeps its direction and
// normal bit for bit; one turned round, moved off its line or beside an
// axis its normal was squared to does not move.
TEST(Span, LinesMovedAlongThemselvesKeepTheirDirection) {
  const struct {
    CSpan line;
    C3dPoint start, end;
    bool bMoved;
  } cases[] = {
      {Line(0, 0, 3, 4), C3dPoint(0, 0), C3dPoint(1.5, 2), true},
      {Line(0, 0, 3, 4), C3dPoint(-3, -4), C3dPoint(6, 8), true},
      {Line(0, 0, 3, 4), C3dPoint(0, 0), C3dPoint(-3, -4), false},  // turned round
      {Line(0, 0, 3, 4), C3dPoint(0, 0), C3dPoint(3, 4.001), false},
      {Line(0, 0, 3, 4), C3dPoint(1, 1), C3dPoint(1, 1), false},
      {Line(0, 0, 10, 0), C3dPoint(5, 0), C3dPoint(7, 0), true},
      {Line(0, 0, 10, 1e-7), C3dPoint(0, 0), C3dPoint(5, 5e-8), true},  // its own normal
      {Line(0, 0, 10, 1e-15), C3dPoint(0, 0), C3dPoint(5, 5e-16), false},  // normal squared
      {Arc(kArcCCW, 5, 0, 0, 0, 0, 5), C3dPoint(5, 0), C3dPoint(0, 5), false},
  };
  for (const auto& c : cases) {
    CSpan s = c.line;
    EXPECT_EQ(s.MoveAlongLine(c.start, c.end), c.bMoved) << c.end.x << ", " << c.end.y;
    if (!c.bMoved) {
      EXPECT_EQ(s, c.line);
      continue;
    }
    EXPECT_EQ(s.m_ptStart, c.start);
    EXPECT_EQ(s.m_ptEnd, c.end);
    EXPECT_EQ(s.m_ptCentre, c.start);
    EXPECT_EQ(s.m_dStartAngle, c.line.m_dStartAngle);
    EXPECT_EQ(s.m_dEndAngle, c.line.m_dEndAngle);
    EXPECT_EQ(s.m_dA, c.line.m_dA);
    EXPECT_EQ(s.m_dB, c.line.m_dB);
    EXPECT_NEAR(s.SignedDistance(c.line.m_ptStart), 0.0, kExact);
  }
  const CSpan line = Line(0, 0, 3, 4);
  const CSpan moved = line.OffsetLine(1.0);
  ExpectPoint(moved.m_ptStart, 0.8, -0.6);
  ExpectPoint(moved.m_ptEnd, 3.8, 3.4);
  EXPECT_EQ(moved.m_dStartAngle, line.m_dStartAngle);
  EXPECT_NEAR(moved.SignedDistance(C3dPoint(0, 0)), -1.0, kExact);
  // Arcs keep their tangent angles: one that grows, one turned round past
  // its centre, and a corner's arc of no radius offset outside its turn
  // and inside it.
  CSpan corner;
  ASSERT_TRUE(CSpan::MakeCorner(Line(0, 0, 10, 0), Line(10, 0, 10, 10), corner));
  const struct {
    CSpan arc;
    double d;
    C3dPoint start, end;
    double radius;
    int dir;
  } arcs[] = {
      {Arc(kArcCCW, 5, 0, 0, 0, 0, 5), 1.0, C3dPoint(6, 0), C3dPoint(0, 6), 6, kArcCCW},
      {Arc(kArcCW, 0, 5, 0, 0, 5, 0), 7.0, C3dPoint(0, -2), C3dPoint(-2, 0), 2, kArcCCW},
      // Ends off the axes move along their rays from the centre.
      {Arc(kArcCCW, 3, 4, 0, 0, -4, 3), 0.5, C3dPoint(3.3, 4.4), C3dPoint(-4.4, 3.3), 5.5, kArcCCW},
      {Arc(kArcCW, -4, 3, 0, 0, 3, 4), 1.0, C3dPoint(-3.2, 2.4), C3dPoint(2.4, 3.2), 4, kArcCW},
      {Arc(kArcCW, -4, 3, 0, 0, 3, 4), -1.0, C3dPoint(-4.8, 3.6), C3dPoint(3.6, 4.8), 6, kArcCW},
      {corner, 2.0, C3dPoint(10, -2), C3dPoint(12, 0), 2, kArcCCW},
      {corner, -2.0, C3dPoint(10, 2), C3dPoint(8, 0), 2, kArcCW},
  };
  for (const auto& c : arcs) {
    const CSpan out = c.arc.OffsetArc(c.d);
    ExpectPoint(out.m_ptStart, c.start.x, c.start.y);
    ExpectPoint(out.m_ptEnd, c.end.x, c.end.y);
    EXPECT_NEAR(out.m_dRadius, c.radius, kExact);
    EXPECT_EQ(out.m_nDir, c.dir);
    EXPECT_EQ(out.m_dStartAngle, c.arc.m_dStartAngle);
    EXPECT_EQ(out.m_dEndAngle, c.arc.m_dEndAngle);
    CSpan again = out;
    ASSERT_TRUE(again.CalcAngles());
    EXPECT_TRUE(CSpan::AnglesEqual(again.m_dStartAngle, out.m_dStartAngle));
    EXPECT_TRUE(CSpan::AnglesEqual(again.m_dEndAngle, out.m_dEndAngle));
  }
}

TEST(Span, OffsetThroughTheCentreReversesTheArcAndIsDegenerate) {
  const CSpan cw = Arc(kArcCW, 0, 5, 0, 0, 5, 0);
  CSpan out;
  EXPECT_EQ(cw.Offset(7.0, out), 1);
  EXPECT_EQ(out.m_nDir, kArcCCW);
  EXPECT_NEAR(out.m_dRadius, 2, kExact);
  ExpectPoint(out.m_ptStart, 0, -2);
  ExpectPoint(out.m_ptEnd, -2, 0);
  // Offset to exactly the centre leaves no radius.
  EXPECT_EQ(cw.Offset(5.0, out), 1);
}

TEST(Span, CornerArcsTurnTheWayTheContourTurns) {
  const CSpan east = Line(0, 0, 10, 0);
  CSpan corner;
  ASSERT_TRUE(CSpan::MakeCorner(east, Line(10, 0, 10, 10), corner));
  EXPECT_EQ(corner.m_nType, CSpan::kArc);
  EXPECT_EQ(corner.m_dRadius, 0.0);
  EXPECT_EQ(corner.m_nDir, kArcCCW);  // a left turn
  ExpectPoint(corner.m_ptCentre, 10, 0);
  EXPECT_NEAR(corner.m_dStartAngle, 0, kExact);
  EXPECT_NEAR(corner.m_dEndAngle, kPi / 2, kExact);

  ASSERT_TRUE(CSpan::MakeCorner(east, Line(10, 0, 10, -10), corner));
  EXPECT_EQ(corner.m_nDir, kArcCW);

  ASSERT_TRUE(CSpan::MakeCorner(east, Line(10, 0, 0, 0), corner));
  EXPECT_EQ(corner.m_nType, CSpan::kPoint);  // a reversal between two lines

  // An arc heading west at its end, then a line back east: the opposite of
  // the arc's direction.
  ASSERT_TRUE(CSpan::MakeCorner(Arc(kArcCCW, 5, 0, 0, 0, 0, 5), Line(0, 5, 10, 5), corner));
  EXPECT_EQ(corner.m_nDir, kArcCW);

  EXPECT_FALSE(CSpan::MakeCorner(east, Line(10, 0, 20, 0), corner));  // straight on
  EXPECT_FALSE(CSpan::MakeCorner(east, Line(10.0001, 0, 10, 10), corner));
  EXPECT_TRUE(CSpan::MakeCorner(east, Line(10.00004, 0, 10, 10), corner));
}

// A corner's offset inside its turn is one Offset turns round and gives 1
// for, told without making it; outside it the offset starts where the
// caller says it does (the end of the offset before it) and keeps its own
// end.
TEST(Span, CornerOffsetsInsideTheirTurnAndFromAGivenStart) {
  CSpan left, right;
  ASSERT_TRUE(CSpan::MakeCorner(Line(0, 0, 10, 0), Line(10, 0, 10, 10), left));
  ASSERT_TRUE(CSpan::MakeCorner(Line(0, 0, 10, 0), Line(10, 0, 10, -10), right));
  const CSpan arc = Arc(kArcCCW, 5, 0, 0, 0, 0, 5);
  const CSpan line = Line(0, 0, 10, 0);
  for (const double d : {-2.0, -1e-3, 1e-3, 2.0}) {
    SCOPED_TRACE(d);
    for (const CSpan* s : {&left, &right}) {
      CSpan out;
      EXPECT_EQ(s->CornerTurnsInside(d), s->Offset(d, out) != 0);
      if (s->CornerTurnsInside(d)) continue;
      const C3dPoint from(out.m_ptStart.x + 1e-13, out.m_ptStart.y - 1e-13, 7.0);
      CSpan given;
      ASSERT_EQ(s->Offset(d, given, &from), 0);
      EXPECT_EQ(given.m_ptStart.x, from.x);
      EXPECT_EQ(given.m_ptStart.y, from.y);
      EXPECT_EQ(given.m_ptStart.z, out.m_ptStart.z);
      EXPECT_EQ(given.m_ptEnd, out.m_ptEnd);
      EXPECT_EQ(given.m_dRadius, out.m_dRadius);
    }
    EXPECT_FALSE(arc.CornerTurnsInside(d));
    EXPECT_FALSE(line.CornerTurnsInside(d));
    // Spans other than corners make their own starts.
    CSpan out, given;
    const C3dPoint from(1, 1);
    ASSERT_EQ(arc.Offset(d, out), 0);
    ASSERT_EQ(arc.Offset(d, given, &from), 0);
    EXPECT_EQ(given, out);
  }
}

TEST(Span, TurnDirection) {
  struct Case {
    double from, to;
    int turn;
  };
  const Case cases[] = {
      {0, kPi / 2, kArcCCW},      {0, 3 * kPi / 2, kArcCW}, {0, kPi, 0},
      {3 * kPi / 2, 0, kArcCCW},  {kPi / 2, 0, kArcCW},     {kPi / 4, 5 * kPi / 4, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CSpan::TurnDirection(c.from, c.to), c.turn) << c.from << " to " << c.to;
  }
  EXPECT_EQ(C3dArc::MinorArcDirection(C3dPoint(1, 0), kOrigin, C3dPoint(0, 1)), kArcCCW);
  EXPECT_EQ(C3dArc::MinorArcDirection(C3dPoint(0, 1), kOrigin, C3dPoint(1, 0)), kArcCW);
  EXPECT_TRUE(CSpan::AnglesEqual(0.0005, 2 * kPi - 0.0003));
  EXPECT_FALSE(CSpan::AnglesEqual(0.0, 0.002));
}

TEST(Span, ZeroLengthLineKeepsItsDirection) {
  const CSpan dot(C3dPoint(2, 3), kPi / 2);
  EXPECT_EQ(dot.m_dA, 1.0);
  EXPECT_EQ(dot.m_dB, 0.0);
  EXPECT_EQ(dot.m_dC, -2.0);
  const CSpan moved = dot.OffsetLine(1.0);
  ExpectPoint(moved.m_ptStart, 3, 3);
  EXPECT_NEAR(moved.m_dStartAngle, kPi / 2, kExact);
  EXPECT_EQ(moved.SideOf(C3dPoint(4, 0)), 1);
}

TEST(Span, TouchingCircles) {
  const CSpan circle(kArcCCW, 2.0, C3dPoint(0, 4));
  EXPECT_TRUE(CSpan::TouchesCircle(Line(-5, 2, 5, 2), circle));
  EXPECT_TRUE(CSpan::TouchesCircle(Line(-5, 3, 5, 3), circle));  // crossing counts too
  EXPECT_FALSE(CSpan::TouchesCircle(Line(-5, 1, 5, 1), circle));
  EXPECT_TRUE(CSpan::TouchesCircle(CSpan(kArcCW, 2.0, C3dPoint(0, 0)), circle));
  // For arcs it tells a touch from a crossing.
  EXPECT_FALSE(CSpan::TouchesCircle(CSpan(kArcCW, 3.0, C3dPoint(0, 0)), circle));
  EXPECT_FALSE(CSpan::TouchesCircle(CSpan(kArcCW, 2.0, C3dPoint(0, 4)), circle));  // concentric
}

TEST(Span, TangentLinesMeetTheArcAlongItsTravel) {
  const CSpan circle(kArcCCW, 6.0, C3dPoint(10, 0));
  const C3dPoint p(0, 0, 3);
  CSpan in, out;
  ASSERT_TRUE(CSpan::TangentLine(p, circle, true, in));
  ExpectPoint3(in.m_ptStart, 0, 0, 3);
  ExpectPoint3(in.m_ptEnd, 6.4, -4.8, 3);
  ASSERT_TRUE(CSpan::TangentLine(p, circle, false, out));
  ExpectPoint(out.m_ptStart, 6.4, 4.8);
  ExpectPoint(out.m_ptEnd, 0, 0);
  for (const CSpan* line : {&in, &out}) {
    const C3dPoint& touch = line == &in ? line->m_ptEnd : line->m_ptStart;
    // Tangent: the centre lies one radius away, on the arc's side (left for
    // an anticlockwise arc), and the travel matches the arc's at the touch.
    EXPECT_NEAR(line->SignedDistance(circle.m_ptCentre), -6.0, kExact);
    EXPECT_NEAR(line->SignedDistance(p), 0.0, kExact);
    const double arcTangent = circle.m_ptCentre.Absang(touch) + kPi / 2;
    EXPECT_TRUE(CSpan::AnglesEqual(line->m_dStartAngle, std::fmod(arcTangent, 2 * kPi)));
  }
  EXPECT_FALSE(CSpan::TangentLine(C3dPoint(9, 0), circle, true, in));  // inside
  EXPECT_FALSE(CSpan::TangentLine(C3dPoint(10, 0), circle, true, in));
}

TEST(Span, FilletOfTwoLines) {
  CSpan arc;
  arc.m_dRadius = 1.0;
  ASSERT_TRUE(CSpan::Fillet(Line(-10, 0, 0, 0), Line(0, 0, 0, 10), arc));
  EXPECT_EQ(arc.m_nType, CSpan::kArc);
  ExpectPoint(arc.m_ptCentre, -1, 1);
  ExpectPoint(arc.m_ptStart, -1, 0);
  ExpectPoint(arc.m_ptEnd, 0, 1);
  EXPECT_EQ(arc.m_nDir, kArcCCW);
  EXPECT_NEAR(arc.m_dRadius, 1.0, kExact);
  EXPECT_EQ(arc.m_nState, 1);

  CSpan none;
  none.m_dRadius = 1.0;
  EXPECT_FALSE(CSpan::Fillet(Line(0, 0, 10, 0), Line(10, 2, 0, 2), none));  // parallel
  EXPECT_EQ(none.m_nType, CSpan::kPoint);
}

TEST(Span, OverlapOfSpansOnOneLineOrCircle) {
  C3dPoint p1, p2;
  EXPECT_EQ(CSpan::FindOverlap(Line(0, 0, 10, 0), Line(5, 0, 15, 0), p1, p2), 6);
  ExpectPoint(p1, 10, 0);
  ExpectPoint(p2, 5, 0);
  EXPECT_EQ(CSpan::FindOverlap(Line(0, 0, 10, 0), Line(2, 0, 4, 0), p1, p2), 12);
  EXPECT_EQ(CSpan::FindOverlap(Line(0, 0, 5, 0), Line(5, 0, 10, 0), p1, p2), 0);  // one point
  EXPECT_EQ(CSpan::FindOverlap(Line(0, 0, 10, 0), Line(0, 1, 10, 1), p1, p2), 0);
  const CSpan upper = Arc(kArcCCW, 5, 0, 0, 0, -5, 0);
  const CSpan lower = Arc(kArcCCW, -5, 0, 0, 0, 5, 0);
  EXPECT_EQ(CSpan::FindOverlap(upper, lower, p1, p2), 0);
  EXPECT_EQ(CSpan::FindOverlap(upper, upper, p1, p2), 15);
  EXPECT_EQ(CSpan::FindOverlap(upper, Line(5, 0, -5, 0), p1, p2), 0);
}

TEST(Span, MergeExtendsSpansThatContinueEachOther) {
  CSpan a = Line(0, 0, 5, 0);
  ASSERT_TRUE(CSpan::Merge(a, Line(5, 0, 10, 0), true));
  ExpectPoint(a.m_ptEnd, 10, 0);
  EXPECT_FALSE(CSpan::Merge(a, Line(10, 0, 15, 0), false));
  CSpan other = Line(10, 0, 15, 0);
  other.m_nState = 4;
  EXPECT_FALSE(CSpan::Merge(a, other, true));
  EXPECT_FALSE(CSpan::Merge(a, Line(10, 0, 15, 1), true));
  ExpectPoint(a.m_ptEnd, 10, 0);

  CSpan arc = Arc(kArcCCW, 5, 0, 0, 0, 0, 5);
  ASSERT_TRUE(CSpan::Merge(arc, Arc(kArcCCW, 0, 5, 0, 0, -5, 0), true));
  ExpectPoint(arc.m_ptEnd, -5, 0);
  EXPECT_NEAR(arc.m_dEndAngle, 3 * kPi / 2, kExact);
  EXPECT_FALSE(CSpan::Merge(arc, Arc(kArcCW, -5, 0, 0, 0, 0, -5), true));
}

TEST(Span, ExtensionsRunAlongTheEndTangents) {
  CSpan line = Line(0, 0, 10, 0);
  line.m_nID = 4;
  line.m_nLine = 2;
  const CSpan after = CSpan::MakeExtension(line, true);
  ExpectPoint(after.m_ptStart, 10, 0);
  ExpectPoint(after.m_ptEnd, 1010, 0);
  EXPECT_EQ(after.m_nState, 0);
  EXPECT_EQ(after.m_nID, 4);
  EXPECT_EQ(after.m_nLine, 3);
  const CSpan before = CSpan::MakeExtension(Arc(kArcCCW, 5, 0, 0, 0, 0, 5), false);
  ExpectPoint(before.m_ptStart, 5, -1000, 1e-6);
  ExpectPoint(before.m_ptEnd, 5, 0);
  EXPECT_NEAR(before.m_dStartAngle, kPi / 2, kExact);
  EXPECT_EQ(before.m_nLine, -1);
}

TEST(Span, ReverseTransformAndEquality) {
  CSpan arc = Arc(kArcCCW, 5, 0, 0, 0, 0, 5);
  CSpan back = arc;
  back.Reverse();
  EXPECT_EQ(back.m_nDir, kArcCW);
  ExpectPoint(back.m_ptStart, 0, 5);
  EXPECT_NEAR(back.m_dStartAngle, 0.0, kExact);
  // The same points with the other direction still compare equal.
  EXPECT_EQ(Arc(kArcCW, 5, 0, 0, 0, 0, 5), arc);
  EXPECT_NE(Line(0, 0, 1, 0), Line(0, 0, 2, 0));
  EXPECT_NE(Line(0, 0, 1, 0), CSpan(C3dPoint(0, 0)));

  CSpan bez(C3dPoint(0, 0), C3dPoint(1, 2), C3dPoint(3, 4), C3dPoint(5, 0));
  bez.Reverse();
  ExpectPoint(bez.m_ptStart, 5, 0);
  ExpectPoint(bez.m_ptCentre, 3, 4);
  ExpectPoint(bez.GetControl2(), 1, 2);

  CAffine mirror;
  mirror.Mirror(kOrigin, 1);
  arc.Transform(mirror);
  EXPECT_EQ(arc.m_nDir, kArcCW);
  ExpectPoint(arc.m_ptStart, -5, 0);
  EXPECT_NEAR(arc.m_dStartAngle, kPi / 2, kExact);

  // Scaling takes the radius along, so the arc stays on its own circle.
  CAffine twice;
  ASSERT_TRUE(twice.ScaleAbout(kOrigin, 2, 2));
  arc.Transform(twice);
  EXPECT_NEAR(arc.m_dRadius, 10, kExact);
  ExpectPoint(arc.m_ptStart, -10, 0);
}

TEST(Span, MadeFromGeometryValues) {
  const CSpan line{C3dLine(C3dPoint(1, 2), C3dPoint(3, 4))};
  EXPECT_EQ(line.m_nType, CSpan::kLine);
  EXPECT_EQ(line.m_nState, 1);
  const CSpan arc{C3dArc(kArcCW, C3dPoint(5, 0), kOrigin, C3dPoint(0, 5))};
  EXPECT_EQ(arc.m_nType, CSpan::kArc);
  EXPECT_EQ(arc.m_nDir, kArcCW);
  EXPECT_NEAR(arc.m_dRadius, 5, kExact);
  const CSpan bez{C3dBezier(C3dPoint(0, 0), C3dPoint(1, 1), C3dPoint(2, 1), C3dPoint(3, 0))};
  EXPECT_EQ(bez.m_nType, CSpan::kBezier);
  ExpectPoint(bez.GetControl2(), 2, 1);
  const CSpan point{C3dPoint(7, 8)};
  EXPECT_EQ(point.m_nType, CSpan::kPoint);
  const CSpan rect{C3dRect(C3dPoint(0, 0), C3dPoint(1, 1))};
  EXPECT_EQ(rect.m_nType, CSpan::kPoint);
  EXPECT_EQ(rect.m_ptStart.x, 1e32);
}

TEST(Span, TypeNamesAndDumpLines) {
  CSpan s;
  const struct {
    int type;
    const char* name;
  } names[] = {{0, "Point "}, {1, "Line  "}, {2, "Arc   "}, {4, "Bezier"}, {8, "Offset"}, {3, "Undef "}};
  for (const auto& n : names) {
    s.m_nType = n.type;
    EXPECT_STREQ(s.GetTypeName(), n.name);
  }
  const std::string path = testing::TempDir() + "span_dump.txt";
  const CSpan line(C3dPoint(1, 2, 3), C3dPoint(4, 5, -6));
  line.Dump(path.c_str(), true);
  CSpan arc = Arc(kArcCW, 5, 0, 0, 0, 0, 5);
  arc.m_nID = -1;
  arc.Dump(path.c_str(), false);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "Type=Line   Dir=    State=1 ID=0 Line=0  XS=   1.000 YS=   2.000 ZS=   3.000;"
            "XC=   1.000 YC=   2.000 ZC=   3.000;XE=   4.000 YE=   5.000 ZE=  -6.000\n"
            "Type=Arc    Dir=CLW State=1 ID=-1 Line=0  XS=   5.000 YS=   0.000 ZS=   0.000;"
            "XC=   0.000 YC=   0.000 ZC=   0.000;XE=   0.000 YE=   5.000 ZE=   0.000\n");
  line.Dump(path.c_str(), true);
  std::ifstream again(path);
  std::string first;
  std::getline(again, first);
  std::string rest;
  EXPECT_FALSE(std::getline(again, rest));
  std::remove(path.c_str());
}

}  // namespace
