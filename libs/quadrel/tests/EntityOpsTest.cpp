// The operations the drawing entities forward to their geometry: moving a
// point onto a line or an arc, the end-point and quadrant snaps, cutting at
// a point, lengthening a line, making an arc whole after a grip moved,
// major and minor arcs, and measuring along a Bézier.
#include <gtest/gtest.h>

#include <cmath>

#include "quadrel/Quadrel.h"

namespace {

using namespace quadrel;

constexpr double kTol = 1e-9;

// Compares axis by axis without stopping the test, and what names the table row in a failure.
void ExpectPoint(const C3dPoint& p, const C3dPoint& q, const char* what) {
  EXPECT_NEAR(p.x, q.x, kTol) << what;
  EXPECT_NEAR(p.y, q.y, kTol) << what;
  EXPECT_NEAR(p.z, q.z, kTol) << what;
}

TEST(EntityOps, AdjustPointOntoLineAndArc) {
  // Height rises with x here, so the expected z shows that it is taken from the line at the foot:
  // x = 4 gives z = 4, and x = 12, past the end, gives z = 12.
  const C3dLine line(C3dPoint(0, 0, 0), C3dPoint(10, 0, 10));
  const C3dArc arc(kArcCCW, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 5, 0));
  // On an arc the point moves along its ray from the centre and keeps its own z: (-6, -8, 1) is 10
  // away, so it is halved to (-3, -4, 1) for radius 5, even though that lies outside the quarter.
  // The centre itself has no ray and takes the start's x and y.
  struct Case {
    const char* what;
    const C3dBase* span;
    C3dPoint p, moved;
  } cases[] = {
      {"line: foot", &line, {4, 3, 0}, {4, 0, 4}},
      {"line: beyond the end stays on the line", &line, {12, -1, 0}, {12, 0, 12}},
      {"arc: along the ray", &arc, {3, 4, 7}, {3, 4, 7}},
      {"arc: outside the sweep", &arc, {-6, -8, 1}, {-3, -4, 1}},
      {"arc: the centre goes to the start", &arc, {0, 0, 2}, {5, 0, 2}},
  };
  for (const Case& c : cases) {
    C3dPoint p = c.p;
    // AdjustPoint is called on the concrete class. The fallback cast relies on the table holding
    // only lines and arcs, so a row with another class needs its own branch.
    if (auto* l = dynamic_cast<const C3dLine*>(c.span))
      l->AdjustPoint(p);
    else
      static_cast<const C3dArc*>(c.span)->AdjustPoint(p);
    ExpectPoint(p, c.moved, c.what);
  }
  C3dPoint p(3, 3, 3);
  // A line without length sends every point to its start, z included: 3 becomes 0.
  C3dLine(C3dPoint(1, 1, 0), C3dPoint(1, 1, 0)).AdjustPoint(p);
  EXPECT_EQ(p, C3dPoint(1, 1, 0));  // a point of a line
}

TEST(EntityOps, EndPointSnap) {
  const C3dLine line(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0));
  const C3dArc arc(kArcCCW, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 5, 0));
  // The distance goes both ways: on entry it is the limit to beat, and after a hit it holds the
  // distance found. The value 1e64 amounts to no limit, and it must be set again before an
  // unrelated query.
  double distance = 1e64;
  C3dPoint found;
  // The last argument 1 allows only the ends as targets, 0 the whole span. Both ends are √26,
  // about 5.099, from the cursor.
  EXPECT_EQ(line.NearPoint(distance, C3dPoint(5, 1, 0), found, 1), 1);
  EXPECT_EQ(found, C3dPoint(10, 0, 0));  // equal distances: the end
  EXPECT_NEAR(distance, std::hypot(5.0, 1.0), kTol);
  EXPECT_EQ(line.NearPoint(distance, C3dPoint(5, 1, 0), found, 1), 0);  // not strictly nearer
  distance = 1e64;
  EXPECT_EQ(line.NearPoint(distance, C3dPoint(2, 2, 0), found, 0), 1);  // any point of the span
  EXPECT_EQ(found, C3dPoint(2, 0, 0));
  distance = 10;
  EXPECT_EQ(arc.EndPointNearCursor(distance, C3dPoint(4, 0.5, 0), found), 1);
  EXPECT_EQ(found, C3dPoint(5, 0, 0));
  distance = 10;
  EXPECT_EQ(arc.PointNearArc(C3dPoint(3, 3, 0), distance), 1);
  EXPECT_NEAR(distance, 5 - std::hypot(3.0, 3.0), kTol);
  // The limit is still the 0.757 left by the arc query, so a point 3 away from the line is not
  // near.
  EXPECT_EQ(line.PointNearLine(C3dPoint(5, 3, 0), distance), 0);
  C3dPoint centre;
  EXPECT_EQ(arc.CntrPoint(centre), 1);
  EXPECT_EQ(centre, C3dPoint(0, 0, 0));
}

TEST(EntityOps, QuadrantPointsOnTheArc) {
  const C3dArc quarter(kArcCCW, C3dPoint(5, 0, 1), C3dPoint(0, 0, 1), C3dPoint(0, 5, 1));
  const C3dArc circle(kArcCW, 2.0, C3dPoint(10, 0, 0));
  // Candidates are the four points a quarter turn apart, counted from startAngle, that lie on the
  // arc. For the cursor (0, -6) the closest would be (0, -5), but the quarter does not reach it,
  // so (5, 0) wins at 7.81 over (0, 5) at 11. The result takes the arc's z, 1, not the cursor's 0.
  struct Case {
    const char* what;
    const C3dArc* arc;
    double startAngle;
    C3dPoint cursor;
    int answer;
    C3dPoint found;
  } cases[] = {
      {"nearest of the two ends", &quarter, 0.0, {1, 4, 0}, 1, {0, 5, 1}},
      {"the one off the arc is not offered", &quarter, 0.0, {0, -6, 0}, 1, {5, 0, 1}},
      {"turned quadrants: only the middle lies on it", &quarter, kPi / 4, {9, 9, 0}, 1,
       {5 / std::sqrt(2.0), 5 / std::sqrt(2.0), 1}},
      {"circle above the centre", &circle, 0.0, {10, 4, 0}, 1, {10, 2, 0}},
  };
  for (const Case& c : cases) {
    // A value that no row expects, so a call that returns 1 without writing the point fails.
    C3dPoint found(-1, -1, -1);
    EXPECT_EQ(c.arc->QuadPoint(c.startAngle, c.cursor, found), c.answer) << c.what;
    ExpectPoint(found, c.found, c.what);
  }
  // This arc runs from about 11.3 to 36.9 degrees and passes no quadrant point; the answer is then
  // 0 and the output stays as it was.
  const C3dArc small(kArcCCW, C3dPoint(5, 1, 0), C3dPoint(0, 0, 0), C3dPoint(4, 3, 0));
  C3dPoint untouched(-1, -1, -1);
  EXPECT_EQ(small.QuadPoint(0.0, C3dPoint(), untouched), 0);
  EXPECT_EQ(untouched, C3dPoint(-1, -1, -1));
}

TEST(EntityOps, ClipKeepsTheChosenSide) {
  // With keep 1 the part holding the side point stays, with 0 the other one. A cut off the line is
  // first moved onto it, (4, 1) to (4, 0). A cut at or beyond an end leaves nothing to divide: the
  // answer is 0 and the line keeps both ends.
  struct Case {
    const char* what;
    C3dPoint cut, side;
    int keep, answer;
    C3dPoint start, end;
  } cases[] = {
      {"keep the side point's part, before the cut", {4, 1, 0}, {1, 0, 0}, 1, 1, {0, 0, 0}, {4, 0, 0}},
      {"keep the side point's part, after the cut", {4, 0, 0}, {9, 0, 0}, 1, 1, {4, 0, 0}, {10, 0, 0}},
      {"keep the other part", {4, 0, 0}, {9, 0, 0}, 0, 1, {0, 0, 0}, {4, 0, 0}},
      {"cut at an end", {10, 0, 0}, {9, 0, 0}, 1, 0, {0, 0, 0}, {10, 0, 0}},
      {"cut beyond the line", {12, 0, 0}, {9, 0, 0}, 1, 0, {0, 0, 0}, {10, 0, 0}},
  };
  for (const Case& c : cases) {
    C3dLine line(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0));
    EXPECT_EQ(line.Clip(c.cut, c.side, c.keep), c.answer) << c.what;
    ExpectPoint(line.start, c.start, c.what);
    ExpectPoint(line.end, c.end, c.what);
    EXPECT_NEAR(line.angle, 0.0, kTol) << c.what;  // direction kept
  }

  const C3dPoint mid(5 / std::sqrt(2.0), 5 / std::sqrt(2.0), 0);
  C3dArc arc(kArcCW, C3dPoint(0, 5, 0), C3dPoint(0, 0, 0), C3dPoint(5, 0, 0));
  // The cut lies at 5.05 from the centre and is pulled back to radius 5. The side point, at about
  // 79 degrees, falls in the first part, which runs clockwise from 90 to 45 degrees.
  EXPECT_EQ(arc.Clip(mid * 1.01, C3dPoint(1, 5, 0), 1), 1);
  ExpectPoint(arc.start, C3dPoint(0, 5, 0), "arc start part");
  ExpectPoint(arc.end, mid, "arc cut moved onto the circle");
  EXPECT_EQ(arc.dir, kArcCW);
  // A fresh arc is needed because the first Clip shortened the other one.
  C3dArc arc2(kArcCW, C3dPoint(0, 5, 0), C3dPoint(0, 0, 0), C3dPoint(5, 0, 0));
  EXPECT_EQ(arc2.Clip(mid, C3dPoint(1, 5, 0), 0), 1);
  ExpectPoint(arc2.start, mid, "arc other part");
  C3dArc circle(kArcCCW, 5.0, C3dPoint(0, 0, 0));
  // One cut does not divide a full circle into two parts, so it is refused.
  EXPECT_EQ(circle.Clip(C3dPoint(0, 5, 0), C3dPoint(-5, 0, 0), 1), 0);
}

TEST(EntityOps, ExtendLengthensBothEnds) {
  C3dLine line(C3dPoint(1, 1, 0), C3dPoint(4, 5, 0));
  // Each end moves by the full amount: the direction is (3, 4) / 5, so 5 units shift the start by
  // (-3, -4) and the end by (3, 4), and the length grows from 5 to 15.
  line.Extend(5);
  ExpectPoint(line.start, C3dPoint(-2, -3, 0), "start");
  ExpectPoint(line.end, C3dPoint(7, 9, 0), "end");
  EXPECT_NEAR(line.SpanLength(), 15, kTol);
  C3dLine point(C3dPoint(1, 1, 0), C3dPoint(1, 1, 0));
  point.Extend(5);
  EXPECT_EQ(point.end, C3dPoint(1, 1, 0));  // no direction
}

TEST(EntityOps, ResolveArcAfterAMovedPoint) {
  const C3dArc quarter(kArcCCW, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 5, 0));
  // The code in moved is 1 for the start, 2 for the end and 4 for the centre. A moved end is
  // pulled along its ray back to the old radius 5: (10, 10) becomes about (3.54, 3.54). A moved
  // centre takes its new radius from the start, 5 - 1 = 4, and the end, √26 away, is scaled to
  // that radius.
  struct Case {
    const char* what;
    int moved;
    C3dPoint start, centre, end;  // after the move
    double radius;
    C3dPoint resolvedStart, resolvedEnd;
  } cases[] = {
      {"start moved out", 1, {10, 10, 0}, {0, 0, 0}, {0, 5, 0}, 5, {5 / std::sqrt(2.0), 5 / std::sqrt(2.0), 0}, {0, 5, 0}},
      {"end moved in", 2, {5, 0, 0}, {0, 0, 0}, {-1, 0, 0}, 5, {5, 0, 0}, {-5, 0, 0}},
      {"centre moved", 4, {5, 0, 0}, {1, 0, 0}, {0, 5, 0}, 4, {5, 0, 0}, {1 - 4 / std::sqrt(26.0), 20 / std::sqrt(26.0), 0}},
  };
  for (const Case& c : cases) {
    C3dArc arc = quarter;
    // Writing the fields directly leaves the old radius in place, with the points no longer on one
    // circle; ResolveArc has to restore that.
    arc.start = c.start;
    arc.centre = c.centre;
    arc.end = c.end;
    EXPECT_EQ(arc.ResolveArc(c.moved), 1) << c.what;
    EXPECT_NEAR(arc.radius, c.radius, kTol) << c.what;
    ExpectPoint(arc.start, c.resolvedStart, c.what);
    ExpectPoint(arc.end, c.resolvedEnd, c.what);
    EXPECT_NEAR(arc.centre.Distance(arc.start), arc.centre.Distance(arc.end), kTol) << c.what;
  }
  C3dArc arc = quarter;
  arc.start = arc.centre;
  // A start on the centre has no ray to follow, so the call answers 0 and keeps the radius.
  EXPECT_EQ(arc.ResolveArc(1), 0);  // no direction for the moved start
  EXPECT_EQ(arc.radius, 5);
}

TEST(EntityOps, MajorAndMinorArcs) {
  C3dArc arc(kArcCCW, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 5, 0));
  EXPECT_EQ(arc.MakeMajorArc(0), 0);
  // The argument 1 asks for the longer arc and 0 for the shorter; the answer is 1 only when
  // something changed. The ends stay and the direction flips, so 90 degrees anticlockwise become
  // 270 clockwise.
  EXPECT_EQ(arc.MakeMajorArc(1), 1);
  EXPECT_EQ(arc.dir, kArcCW);
  EXPECT_NEAR(arc.GetIncAngle(), 3 * kHalfPi, kTol);
  EXPECT_EQ(arc.MakeMajorArc(1), 0);
  EXPECT_EQ(arc.MakeMajorArc(0), 1);
  EXPECT_EQ(arc.dir, kArcCCW);
  C3dArc half(kArcCW, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(-5, 0, 0));
  EXPECT_EQ(half.MakeMajorArc(1) + half.MakeMajorArc(0), 0);  // a half turn is both

  // The last two rows cross the negative X axis, where an angle from atan2 jumps from π to -π:
  // from about 174.3 to 185.7 degrees the short way is 11.4 degrees anticlockwise.
  struct Case {
    C3dPoint p1, p2;
    int dir;
  } cases[] = {{{1, 0, 0}, {0, 1, 0}, kArcCCW}, {{0, 1, 0}, {1, 0, 0}, kArcCW},
               {{0, -1, 0}, {0, 1, 0}, kArcCCW},  // a half turn counts as minor anticlockwise
               {{-1, 0.1, 0}, {-1, -0.1, 0}, kArcCCW}, {{-1, -0.1, 0}, {-1, 0.1, 0}, kArcCW}};
  for (const Case& c : cases)
    EXPECT_EQ(C3dArc::MinorArcDirection(c.p1, C3dPoint(), c.p2), c.dir) << c.p1.x << "," << c.p1.y;
}

TEST(EntityOps, MeasuringAlongABezier) {
  const C3dBezier curve(C3dPoint(0, 0, 0), C3dPoint(0, 10, 0), C3dPoint(10, 10, 0), C3dPoint(10, 0, 0));
  for (const double t : {0.0, 0.13, 0.5, 0.87, 1.0}) {
    const C3dPoint on = curve.PointAt(t);
    EXPECT_TRUE(curve.PointOnBezier(on)) << t;
    // A shift of 0.001 in x and in y already counts as off the curve.
    EXPECT_FALSE(curve.PointOnBezier(on + C3dPoint(0.001, 0.001, 0))) << t;
    // The length up to a point must equal that of the first piece when the curve is split at the
    // same parameter.
    EXPECT_NEAR(curve.LengthTo(on), C3dBezier(curve, t).SpanLength(), 1e-9) << t;
  }
  // A point off the curve is measured at its nearest curve point, here (5, 7.5) at parameter 0.5.
  EXPECT_NEAR(curve.LengthTo(C3dPoint(5, 50, 0)), curve.SpanLength() / 2, 1e-3);  // the apex of a symmetric curve
  const C3dBezier straight(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0), C3dPoint(2, 0, 0), C3dPoint(3, 0, 0));
  // Evenly spaced control points make this a straight run along X, so the length to the foot of
  // (1.2, 4) is simply 1.2.
  EXPECT_NEAR(straight.LengthTo(C3dPoint(1.2, 4, 0)), 1.2, 1e-9);

  // The first curve ends at (10, 0) heading straight down. This one leaves the same point
  // downwards, while corner leaves it along +X, a turn of 90 degrees.
  const C3dBezier smooth(C3dPoint(10, 0, 0), C3dPoint(10, -10, 0), C3dPoint(20, -10, 0), C3dPoint(20, 0, 0));
  const C3dBezier corner(C3dPoint(10, 0, 0), C3dPoint(11, 0, 0), C3dPoint(20, -10, 0), C3dPoint(20, 0, 0));
  EXPECT_TRUE(curve.IsTangent(smooth));
  EXPECT_FALSE(curve.IsTangent(corner));
  // Directions just either side of 0 are one direction.
  const C3dBezier east(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0), C3dPoint(2, 1e-7, 0), C3dPoint(3, 0, 0));
  // The curve east arrives just below direction 0, which is almost 2π once normalised, and this
  // one leaves just above 0. The plain difference is nearly a full turn, the real one about 2e-7.
  const C3dBezier onward(C3dPoint(3, 0, 0), C3dPoint(4, 1e-7, 0), C3dPoint(5, 0, 0), C3dPoint(6, 0, 0));
  EXPECT_TRUE(east.IsTangent(onward));
}

}  // namespace
