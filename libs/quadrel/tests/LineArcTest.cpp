// Lines and arcs: the line equation's side convention (right is positive),
// crossings with lines and circles, arc sweeps by direction, points along a
// span, extents, three-point arcs and sideways offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "quadrel/Quadrel.h"

namespace {

using namespace quadrel;

// Covers rounding in computed values only. WhichSide has a far wider tolerance of its own, 1e-5,
// which the table in the first test pins down.
constexpr double kTol = 1e-9;
using quadrel::kPi;
using quadrel::kTwoPi;

// Leaves z out; tests that care about height check it themselves.
void ExpectXY(const C3dPoint& p, double x, double y) {
  EXPECT_NEAR(p.x, x, kTol);
  EXPECT_NEAR(p.y, y, kTol);
}

TEST(Line, SideAndSignedDistance) {
  const C3dLine line(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0));
  EXPECT_NEAR(line.Distance(C3dPoint(5, -2, 0)), 2.0, kTol);  // right of travel
  EXPECT_NEAR(line.Distance(C3dPoint(5, 3, 0)), -3.0, kTol);
  // The tolerance includes its limit: 1e-5 to either side still counts as on the line, 1.01e-5
  // does not. Left of travel gives -1, matching the negative sign of Distance.
  struct Case {
    double y;
    int side;
  } cases[] = {{-1, 1}, {1, -1}, {0, 0}, {1e-5, 0}, {-1e-5, 0}, {1.01e-5, -1}};
  for (const Case& c : cases) EXPECT_EQ(line.WhichSide(C3dPoint(3, c.y, 0)), c.side) << c.y;
}

TEST(Line, DerivedDataFollowsPoints) {
  C3dLine line(C3dPoint(1, 1, 0), C3dPoint(1, 5, 0));
  EXPECT_NEAR(line.angle, kPi / 2, kTol);
  // The coefficients satisfy a·x + b·y + c = 0 for points on the line, tried here with its start
  // (1, 1).
  EXPECT_NEAR(line.a * 1 + line.b * 1 + line.c, 0.0, kTol);
  line.end.SetXYZ(-3, 1, 0);
  // Changing a point directly leaves the angle and the line equation at their old values; Angles
  // must run before either is used again.
  line.Angles();
  EXPECT_NEAR(line.angle, kPi, kTol);
  line.OffsetLine(2);  // to the right of travel towards −X is +Y
  ExpectXY(line.start, 1, 3);
  // OffsetLine has to refresh the equation as well as the points: a point at y = 3 now measures 0.
  EXPECT_NEAR(line.Distance(C3dPoint(0, 3, 0)), 0.0, kTol);
  // A line can also be made from a point and a direction; the angle is brought into the range from
  // 0 to 2π, so -π/4 is kept as 1.75π.
  const C3dLine unbounded(C3dPoint(0, 0, 0), -kPi / 4);
  EXPECT_NEAR(unbounded.angle, 1.75 * kPi, kTol);
}

TEST(Line, PointOnSegment) {
  const C3dLine line(C3dPoint(0, 0, 0), C3dPoint(4, 4, 0));
  EXPECT_TRUE(line.PointOnLine(C3dPoint(2, 2, 0)));
  EXPECT_TRUE(line.PointOnLine(C3dPoint(4, 4, 0)));
  // On the unbounded line but past the end, so the segment test refuses it, while the end itself,
  // one line up, counts.
  EXPECT_FALSE(line.PointOnLine(C3dPoint(5, 5, 0)));
  EXPECT_FALSE(line.PointOnLine(C3dPoint(2, 2.1, 0)));
}

TEST(Line, CrossingsWithLines) {
  const C3dLine l1(C3dPoint(0, 0, 0), C3dPoint(2, 0, 0));
  const C3dLine l2(C3dPoint(5, -1, 0), C3dPoint(5, 1, 0));
  C3dPoint p;
  EXPECT_EQ(l1.LntoLn(l2, &p), 1);  // unbounded lines meet beyond the segment
  ExpectXY(p, 5, 0);
  // The same pair as for LntoLn, but Intersect wants the crossing on both segments, and x = 5 lies
  // beyond the end of l1 at x = 2.
  EXPECT_EQ(l1.Intersect(l2, &p), 0);
  EXPECT_EQ(l1.LntoLn(C3dLine(C3dPoint(0, 1, 0), C3dPoint(-3, 1, 0)), &p), 0);  // parallel
  const C3dLine l3(C3dPoint(1, -1, 0), C3dPoint(1, 1, 0));
  EXPECT_EQ(l1.Intersect(l3, &p), 1);
  ExpectXY(p, 1, 0);
  C3dLine n;
  // Builds the perpendicular to l1 through (1, 0). The points (0, 0) and (2, 0) lie on opposite
  // sides of it whichever way it runs, so the check leaves its direction open.
  n.Normal(C3dPoint(1, 0, 0), l1);
  EXPECT_EQ(n.WhichSide(C3dPoint(0, 0, 0)), -n.WhichSide(C3dPoint(2, 0, 0)));
}

TEST(Line, CrossingsWithCircle) {
  const C3dArc circle(kArcCCW, 5.0, C3dPoint(0, 0, 0));
  C3dPoint p1, p2;
  // Close to tangency the two crossings merge into one: at y = 4.999999 they would be only about
  // 0.0063 apart, and the count is 1.
  struct Case {
    double y;
    int n;
  } cases[] = {{0, 2}, {5, 1}, {4.999999, 1}, {5.1, 0}, {-3, 2}};
  for (const Case& c : cases) {
    const C3dLine line(C3dPoint(-10, c.y, 0), C3dPoint(10, c.y, 0));
    EXPECT_EQ(line.LntoCr(circle, &p1, &p2), c.n) << c.y;
  }
  const C3dLine line(C3dPoint(-10, 3, 0), C3dPoint(10, 3, 0));
  ASSERT_EQ(line.LntoCr(circle, &p1, &p2), 2);
  ExpectXY(p1, -4, 3);  // in the order of travel
  ExpectXY(p2, 4, 3);
  const C3dArc upperHalf(kArcCCW, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(-5, 0, 0));
  const C3dLine vertical(C3dPoint(3, -10, 0), C3dPoint(3, 10, 0));
  // The line meets the full circle at (3, -4) and then (3, 4). The first is not on the upper half,
  // so the remaining crossing moves up into p1.
  ASSERT_EQ(vertical.Intersect(upperHalf, &p1, &p2), 1);
  ExpectXY(p1, 3, 4);
}

TEST(Arc, IncludedAngleByDirection) {
  const C3dPoint c(0, 0, 0), e0(1, 0, 0), e90(0, 1, 0), e270(0, -1, 0);
  // The included angle is a size without sign, measured in the arc's own direction: from 0 to 90
  // degrees is a quarter turn anticlockwise but three quarters clockwise. Equal ends mean a full
  // turn, not an empty arc.
  struct Case {
    int dir;
    C3dPoint s, e;
    double inc;
  } cases[] = {
      {kArcCCW, e0, e90, kPi / 2},   {kArcCW, e0, e90, 1.5 * kPi}, {kArcCCW, e90, e0, 1.5 * kPi},
      {kArcCW, e90, e0, kPi / 2},    {kArcCCW, e0, e0, kTwoPi},    {kArcCW, e0, e0, kTwoPi},
      {kArcCCW, e90, e270, kPi},     {kArcCW, e0, e270, kPi / 2},
  };
  for (const Case& k : cases) {
    const C3dArc arc(k.dir, k.s, c, k.e);
    EXPECT_NEAR(arc.GetIncAngle(), k.inc, kTol);
    // ArcAngle carries the direction as its sign, negative for clockwise.
    EXPECT_NEAR(arc.ArcAngle(), k.dir == kArcCW ? -k.inc : k.inc, kTol);
    // The radius is 1, so the length equals the angle.
    EXPECT_NEAR(arc.SpanLength(), k.inc, kTol);
    // From the directions of the ends taken once: the very same values.
    const double toStart = arc.centre.Absang(arc.start), toEnd = arc.centre.Absang(arc.end);
    // Compared without tolerance: callers that already hold the end directions must get the same
    // result to the last bit.
    EXPECT_EQ(arc.IncAngleFrom(toStart, toEnd), arc.GetIncAngle());
    EXPECT_EQ(arc.TangentFrom(toStart), arc.GetStartAngle());
    if (!arc.IsFullCircle()) {
      EXPECT_EQ(arc.TangentFrom(toEnd), arc.GetEndAngle());
    }
  }
}

TEST(Arc, PointsAndTangentsAlong) {
  const C3dArc cw(kArcCW, C3dPoint(0, 2, 0), C3dPoint(0, 0, 0), C3dPoint(2, 0, 4));
  ExpectXY(cw.PointAt(0.5), std::sqrt(2.0), std::sqrt(2.0));
  // Height runs evenly along the sweep, from 0 at the start to 4 at the end.
  EXPECT_NEAR(cw.PointAt(0.5).z, 2.0, kTol);
  EXPECT_EQ(cw.PointAt(1.0), cw.end);
  // Clockwise over the top the arc heads along +X, angle 0; a quarter turn later, at (2, 0), it
  // heads straight down, 1.5π.
  EXPECT_NEAR(cw.GetStartAngle(), 0.0, kTol);
  EXPECT_NEAR(cw.GetEndAngle(), 1.5 * kPi, kTol);
  EXPECT_TRUE(cw.PointOnArc(C3dPoint(std::sqrt(2.0), std::sqrt(2.0), 0)));
  EXPECT_FALSE(cw.PointOnArc(C3dPoint(-2, 0, 0)));
  EXPECT_NEAR(cw.Fraction(C3dPoint(std::sqrt(2.0), std::sqrt(2.0), 0)), 0.5, kTol);
  EXPECT_NEAR(cw.Distance(C3dPoint(3, 0, 0)), 1.0, kTol);
}

TEST(Arc, BoxTakesAxisExtremesInsideSweep) {
  // The sweep goes from 45 to 315 degrees, so the right edge of the box comes from the ends at x =
  // 1 and not from the circle's √2.
  const C3dArc ccw(kArcCCW, C3dPoint(1, 1, 0), C3dPoint(0, 0, 0), C3dPoint(1, -1, 0));
  const C3dRect box = ccw.BoxSpan();  // passes +Y, −X, −Y but not +X
  const double r = std::sqrt(2.0);
  EXPECT_NEAR(box.low.x, -r, kTol);
  EXPECT_NEAR(box.high.x, 1.0, kTol);
  EXPECT_NEAR(box.low.y, -r, kTol);
  EXPECT_NEAR(box.high.y, r, kTol);
  C3dArc cw = ccw;
  // Changing only the direction selects the other arc between the same ends, now 90 degrees
  // through +X: the right edge becomes √2 and the ends give the left edge.
  cw.dir = kArcCW;  // only the short way round through +X
  const C3dRect box2 = cw.BoxSpan();
  EXPECT_NEAR(box2.high.x, r, kTol);
  EXPECT_NEAR(box2.low.x, 1.0, kTol);
}

// Lines and arcs skip the exact near test for points beyond their box; the
// answer and the distance left behind must be those of the exact test, for
// points right at the box's edges and at the arcs' ends too.
TEST(Arc, NearTestsAgreeWithTheExactTest) {
  // The last line has no length and lies far from the origin, so its box is a single point.
  const C3dLine lines[] = {C3dLine(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)),
                           C3dLine(C3dPoint(3, -4, 0), C3dPoint(-6, 8, 0)),
                           C3dLine(C3dPoint(1e4, 1e4, 0), C3dPoint(1e4, 1e4, 0))};
  // The first two arcs share their ends and cover the quarter and the remaining three quarters;
  // the third has equal ends and is a full circle of radius 1.
  const C3dArc arcs[] = {C3dArc(kArcCCW, C3dPoint(10, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 10, 0)),
                         C3dArc(kArcCW, C3dPoint(10, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 10, 0)),
                         C3dArc(kArcCCW, C3dPoint(5, 1, 0), C3dPoint(4, 1, 0), C3dPoint(5, 1, 0))};
  std::vector<const C3dBase*> spans;
  for (const C3dLine& l : lines) spans.push_back(&l);
  for (const C3dArc& a : arcs) spans.push_back(&a);
  // Chosen around the limits used below: 1.0000001 and 0.9999999 above the first line fall just
  // outside and just inside the limit 1.
  std::vector<C3dPoint> points = {C3dPoint(10.5, 0.3, 0), C3dPoint(12, 0, 0), C3dPoint(5, 1.0000001, 0),
                                  C3dPoint(5, 0.9999999, 0), C3dPoint(-0.5, 10.2, 0), C3dPoint(0, 12, 0),
                                  C3dPoint(-7.07, -7.07, 0), C3dPoint(1e4 + 0.9, 1e4, 0)};
  // The fixed seed repeats the same points on each run, so a failure can be reproduced.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> spread(-15, 15);
  for (int i = 0; i < 2000; ++i) points.emplace_back(spread(random), spread(random), 0);
  for (const C3dBase* span : spans) {
    for (const C3dPoint& p : points) {
      for (double limit : {0.0, 0.5, 1.0, 3.0}) {
        // Each call gets its own copy, since SpanNear may overwrite the distance passed in.
        double fast = limit, exact = limit;
        const bool nearFast = span->SpanNear(p, fast);
        // The qualified name bypasses virtual dispatch and runs the base class's test on the same
        // object.
        const bool nearExact = span->C3dBase::SpanNear(p, exact);
        // ASSERT stops at the first mismatch; the loops make 6 × 2008 × 4 = 48192 comparisons.
        ASSERT_EQ(nearFast, nearExact) << p.x << "," << p.y << " within " << limit;
        ASSERT_EQ(fast, exact);
      }
    }
  }
}

TEST(Arc, CircleCrossings) {
  const C3dArc a(kArcCCW, 5.0, C3dPoint(0, 0, 0));
  C3dPoint p1, p2;
  // Two circles of radius 5 with centres 6 apart cross halfway, at x = 3, and 4 above and below,
  // since 3² + 4² = 5².
  EXPECT_EQ(a.CrtoCr(C3dArc(kArcCCW, 5.0, C3dPoint(6, 0, 0)), &p1, &p2), 2);
  ExpectXY(p1, 3, 4);  // left of the line between the centres first
  ExpectXY(p2, 3, -4);
  EXPECT_EQ(a.CrtoCr(C3dArc(kArcCCW, 5.0, C3dPoint(10, 0, 0)), &p1, &p2), 1);
  ExpectXY(p1, 5, 0);
  // The small circle lies wholly inside the large one, so there is no crossing.
  EXPECT_EQ(a.CrtoCr(C3dArc(kArcCCW, 1.0, C3dPoint(1, 0, 0)), &p1, &p2), 0);
  // Identical circles share all their points; with no single crossing to report, the answer is 0.
  EXPECT_EQ(a.CrtoCr(C3dArc(kArcCCW, 5.0, C3dPoint(0, 0, 0)), &p1, &p2), 0);  // concentric
}

TEST(Arc, ThreePointsAndFromRadius) {
  // The order of the three points sets the direction: the same half circle taken from the other
  // end, below, comes out clockwise.
  const C3dArc byThree(C3dPoint(2, 0, 0), C3dPoint(0, 2, 0), C3dPoint(-2, 0, 0));
  EXPECT_EQ(byThree.dir, kArcCCW);
  EXPECT_NEAR(byThree.radius, 2.0, kTol);
  ExpectXY(byThree.centre, 0, 0);
  const C3dArc cw(C3dPoint(-2, 0, 0), C3dPoint(0, 2, 0), C3dPoint(2, 0, 0));
  EXPECT_EQ(cw.dir, kArcCW);
  // Three points in a row have no circle through them; a radius of 0 marks that, as it does
  // further down for an impossible radius.
  EXPECT_EQ(C3dArc(C3dPoint(0, 0, 0), C3dPoint(1, 1, 0), C3dPoint(2, 2, 0)).radius, 0.0);
  const C3dArc byRadius(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0), 20.0, kArcCCW);
  EXPECT_LE(byRadius.GetIncAngle(), kPi);
  // A chord of 10 needs a radius of at least 5.
  EXPECT_EQ(C3dArc(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0), 2.0, kArcCW).radius, 0.0);  // no centre
}

TEST(Arc, OffsetSideAndMirror) {
  C3dArc ccw(kArcCCW, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 5, 0));
  EXPECT_EQ(ccw.Offset(1.0), 1);  // right of anticlockwise travel is outwards
  EXPECT_NEAR(ccw.radius, 6.0, kTol);
  ExpectXY(ccw.end, 0, 6);
  C3dArc cw(kArcCW, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, -5, 0));
  // For a clockwise arc the right side is the inside, so the radius would become 5 - 5 = 0. The
  // offset is refused and the arc keeps its size.
  EXPECT_EQ(cw.Offset(5.0), 0);  // would shrink to nothing
  EXPECT_NEAR(cw.radius, 5.0, kTol);
  // Mirroring negates y, which turns the sense of rotation around, so the direction has to flip
  // along with the points.
  cw.MirrorY();
  EXPECT_EQ(cw.dir, kArcCCW);
  ExpectXY(cw.end, 0, 5);
  // Reversing swaps the ends and flips the direction together, so the arc still covers the same
  // path; changing only one of them would select the rest of the circle.
  cw.Reverse();
  EXPECT_EQ(cw.dir, kArcCW);
  ExpectXY(cw.start, 0, 5);
}

}  // namespace
