// Crossings, pair tests and fillets between lines, arcs and circles.
#include <gtest/gtest.h>

#include <cmath>

#include "cadmodel/EntityIntersections.h"
#include "cadmodel/FilletConstruction.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderLine.h"

namespace {

constexpr double kEps = 1e-6;

// z is compared exactly: the answers lie at z = 0 even where an input does not, as across with its
// z of 5.
void ExpectPoint(const C3dPoint& p, double x, double y) {
  EXPECT_NEAR(p.x, x, kEps);
  EXPECT_NEAR(p.y, y, kEps);
  EXPECT_EQ(p.z, 0.0);
}

TEST(Intersections, PairsOfLinesArcsAndCircles) {
  const CVelderLine across(C3dPoint(-20, 0, 5), C3dPoint(-10, 0, 5));
  const CVelderLine up(C3dPoint(0, 1), C3dPoint(0, 2));
  const CVelderLine level(C3dPoint(-20, 3), C3dPoint(-10, 3));
  // The second argument is the diameter, so this circle has radius 5 and crosses the x axis at -5
  // and 5.
  const CVelderCircle circle(C3dPoint(0, 0), 10.0);
  const CVelderArc upperArc(2, C3dPoint(5, 0), C3dPoint(0, 0), C3dPoint(-5, 0));  // through (0, 5)
  // Centres 6 apart with radii of 5 cross at x = 3 and y = 4 or -4, since 25 - 9 = 16.
  const CVelderCircle shifted(C3dPoint(6, 0), 10.0);
  C3dPoint out(99, 99);

  struct Case {
    const CVelderData* e1;
    const CVelderData* e2;
    // One pick for each entity, in the order of the arguments; a default point where the pick
    // plays no part.
    C3dPoint p1, p2;
    int onSpan;
    // The count of crossings that qualify, not the index of the chosen one. The vertical line
    // meets the full circle of upperArc twice, which gives 2, but with onSpan set just (0, 5)
    // remains and the result is 1.
    int result;
    double x, y;
  };
  const Case cases[] = {
      // the unbounded lines cross, off both segments; z of the answer is 0
      {&across, &up, C3dPoint(), C3dPoint(), 0, 1, 0, 0},
      {&across, &up, C3dPoint(), C3dPoint(), 1, 0, 99, 99},
      {&across, &level, C3dPoint(), C3dPoint(), 0, 0, 99, 99},
      // the pick on the circle chooses, whichever entity comes first
      {&across, &circle, C3dPoint(), C3dPoint(4, 1), 0, 2, 5, 0},
      {&circle, &across, C3dPoint(-4, 1), C3dPoint(), 0, 2, -5, 0},
      // on the span: only (0, 5) of the vertical line lies on the upper arc
      {&up, &upperArc, C3dPoint(), C3dPoint(0, -4), 1, 1, 0, 5},
      {&up, &upperArc, C3dPoint(), C3dPoint(0, -4), 0, 2, 0, -5},
      // two circles: the side of the first pick against the line of centres
      {&circle, &shifted, C3dPoint(3, -3), C3dPoint(), 0, 2, 3, -4},
      {&circle, &shifted, C3dPoint(3, 3), C3dPoint(), 0, 2, 3, 4},
  };
  for (const Case& c : cases) {
    // Set afresh for each case; otherwise the answer of the case before could hide a write to out
    // by a call that returns 0.
    out = C3dPoint(99, 99);
    // The index of the case, which works because c is a reference into the array and not a copy.
    EXPECT_EQ(IntersectEntities(c.e1, c.e2, c.p1, c.p2, out, c.onSpan), c.result) << &c - cases;
    if (c.result) ExpectPoint(out, c.x, c.y);
    else EXPECT_EQ(out, C3dPoint(99, 99)) << "left as it was";
  }
  EXPECT_EQ(IntersectEntities(nullptr, &circle, C3dPoint(), C3dPoint(), out, 0), 0);

  C3dPoint x1, x2;
  // The line counts as unbounded here: across stops at x = -10, yet both ends of the arc, at -5
  // and 5, are found.
  EXPECT_EQ(IntersectSpans(&across, &upperArc, x1, x2), 2);
  EXPECT_EQ(IntersectSpans(&across, &circle, x1, x2), 0) << "no circle case";
}

TEST(Intersections, ParallelPairsAndNearestPoints) {
  const CVelderLine a(C3dPoint(0, 0), C3dPoint(10, 0));
  // Runs against the direction of a, which still counts as parallel.
  const CVelderLine b(C3dPoint(5, 3), C3dPoint(-5, 3));
  const CVelderLine c(C3dPoint(0, 0), C3dPoint(10, 1));
  const CVelderCircle circle(C3dPoint(1, 1), 10.0);
  // Radius 2 against the circle's 5: for round entities a shared centre is what makes the pair
  // parallel. The next arc has its centre one unit higher and fails.
  const CVelderArc concentric(2, C3dPoint(3, 1), C3dPoint(1, 1), C3dPoint(1, 3));
  const CVelderArc other(2, C3dPoint(3, 2), C3dPoint(1, 2), C3dPoint(1, 4));
  EXPECT_EQ(IsParallelPair(&a, &b), 1);
  EXPECT_EQ(IsParallelPair(&a, &c), 0);
  EXPECT_EQ(IsParallelPair(&circle, &concentric), 1);
  EXPECT_EQ(IsParallelPair(&circle, &other), 0);
  EXPECT_EQ(IsParallelPair(&a, &circle), 0);

  C3dPoint out;
  ASSERT_EQ(NearestPointOnEntity(C3dPoint(4, 7), &a, C3dPoint(), out), 1);
  ExpectPoint(out, 4, 0);
  ASSERT_EQ(NearestPointOnEntity(C3dPoint(1, 3), &circle, C3dPoint(1, 3), out), 1);
  ExpectPoint(out, 1, 6);
  // The line from the centre (1, 1) through the point meets the circle of radius 5 at y = 6 and y
  // = -4. The third argument chooses between them, so a pick at y = -9 gives the crossing farther
  // from the point.
  ASSERT_EQ(NearestPointOnEntity(C3dPoint(1, 3), &circle, C3dPoint(1, -9), out), 1);
  ExpectPoint(out, 1, -4);
  EXPECT_EQ(NearestPointOnEntity(C3dPoint(1, 1), &circle, C3dPoint(), out), 0) << "at the centre";
}

TEST(Intersections, SmoothJoinWithinTheAngle) {
  const CVelderLine line(C3dPoint(-10, 0), C3dPoint(0, 0));
  // An anticlockwise arc from the origin whose start direction is delta.
  const auto arcLeaving = [](double delta) {
    // The centre lies 10 to the left of the start direction, at a right angle to it. With the end
    // at angle delta as seen from the centre, the arc makes a quarter turn.
    const C3dPoint centre(-10 * std::sin(delta), 10 * std::cos(delta));
    return CVelderArc(2, C3dPoint(0, 0), centre, C3dPoint(centre.x + 10 * std::cos(delta), centre.y + 10 * std::sin(delta)));
  };
  struct Case {
    double delta;
    int smooth;
  };
  // 0.001 rad still joins and 0.002 does not, so the limit on the angle lies between them.
  for (const Case c : {Case{0.0, 1}, Case{0.001, 1}, Case{0.002, 0}, Case{0.5, 0}}) {
    const CVelderArc arc = arcLeaving(c.delta);
    EXPECT_EQ(IsSmoothJoin(&line, &arc), c.smooth) << c.delta;
  }
  // Same direction as line, so the gap of 0.0001 is the one reason to refuse the join.
  const CVelderLine apart(C3dPoint(0.0001, 0), C3dPoint(5, 0));
  EXPECT_EQ(IsSmoothJoin(&line, &apart), 0) << "ends apart";
  const CVelderCircle circle(C3dPoint(0, 5), 5.0);
  EXPECT_EQ(IsSmoothJoin(&line, &circle), 0) << "no direction for a circle";
}

TEST(Fillets, LinesArcsAndTheirFailures) {
  const CVelderLine bottom(C3dPoint(0, 0), C3dPoint(10, 0));
  const CVelderLine side(C3dPoint(10, 0), C3dPoint(10, 10));
  // The arc goes in with the wanted radius and direction and comes back as the fillet.
  // FilletEntities returns 0 when it succeeds, otherwise a message number; its last argument asks
  // for trimming.
  CVelderArc arc(2, 2.0, C3dPoint());
  ASSERT_EQ(FilletEntities(&bottom, &side, C3dPoint(5, 0), C3dPoint(10, 5), arc, 1), 0);
  // A radius of 2 puts the centre 2 above y = 0 and 2 left of x = 10. The fillet runs from the
  // first entity to the second, here anticlockwise.
  ExpectPoint(arc.GetArc().centre, 8, 2);
  ExpectPoint(arc.GetStartPoint(), 8, 0);
  ExpectPoint(arc.GetEndPoint(), 10, 2);
  EXPECT_EQ(arc.GetArc().dir, 2);

  const CVelderLine parallel(C3dPoint(0, 5), C3dPoint(10, 5));
  EXPECT_EQ(FilletEntities(&bottom, &parallel, C3dPoint(5, 0), C3dPoint(5, 5), arc, 0), velder::kMsgLinesDoNotMeet);
  // Two different picks on one line do not make it two entities.
  EXPECT_EQ(FilletEntities(&bottom, &bottom, C3dPoint(1, 0), C3dPoint(9, 0), arc, 0), velder::kMsgSameEntity);

  // Arc picked first, line second: the fillet still starts on the arc.
  const CVelderCircle circle(C3dPoint(5, 4), 6.0);
  CVelderArc fillet(1, 1.0, C3dPoint());
  ASSERT_EQ(FilletEntities(&circle, &bottom, C3dPoint(3, 3), C3dPoint(2, 0), fillet, 0), 0);
  EXPECT_NEAR(fillet.GetStartPoint().Distance(C3dPoint(5, 4)), 3.0, kEps);
  EXPECT_NEAR(fillet.GetEndPoint().y, 0.0, kEps);
  EXPECT_NEAR(fillet.GetArc().centre.y, 1.0, kEps);
  // Touching from outside: 3 + 1 between the centres. With the fillet's centre at y = 1 this
  // leaves one place on each side of the circle.
  EXPECT_NEAR(fillet.GetArc().centre.Distance(C3dPoint(5, 4)), 4.0, kEps);
  EXPECT_EQ(fillet.GetArc().dir, 1) << "without trimming the arc keeps its direction";
  // The circle misses the line: trimming needs a crossing.
  EXPECT_EQ(FilletEntities(&circle, &bottom, C3dPoint(3, 3), C3dPoint(2, 0), fillet, 1), velder::kMsgNoIntersection);

  // Two circles side by side get an outer fillet nearest the picks.
  const CVelderCircle left(C3dPoint(0, 0), 4.0), right(C3dPoint(6, 0), 4.0);  // diameters
  CVelderArc bridge(2, 2.0, C3dPoint());
  ASSERT_EQ(FilletEntities(&left, &right, C3dPoint(1, 2), C3dPoint(5, 2), bridge, 0), 0);
  // The centre is 2 + 2 = 4 from both circle centres and halfway between them at x = 3, so y is
  // the root of 16 - 9. The picks at y = 2 choose the upper of the two solutions.
  ExpectPoint(bridge.GetArc().centre, 3, std::sqrt(7.0));
  EXPECT_NEAR(bridge.GetStartPoint().Distance(C3dPoint(0, 0)), 2.0, kEps);
  EXPECT_NEAR(bridge.GetEndPoint().Distance(C3dPoint(6, 0)), 2.0, kEps);

}

}  // namespace
