// The numeric and angle helpers, the parallelogram map of turned bitmaps
// and the recording path animator.
#include <gtest/gtest.h>

#include <cmath>

#include "cadmodel/NumericHelpers.h"
#include "cadmodel/ParallelogramMap.h"
#include "cadmodel/PathAnimator.h"
#include "cadmodel/VelderData.h"
#include "core/RecordingDC.h"
#include "quadrel/Quadrel.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTol = 1e-9;

// The step counts units of the last kept decimal place, so places 2 with step 5 rounds to
// multiples of 0.05: 1.2345 is 24.69 steps and goes to 1.25, 1.221 is 24.42 steps and goes to 1.2.
TEST(Helpers, RoundToIncrement) {
  struct Case {
    double x;
    int places, step;
    double expected;
  } cases[] = {
      {2.344, 1, 1, 2.3},    {2.345, 1, 1, 2.4},  // the remainder 0.45 reaches 0.4445
      {-2.345, 1, 1, -2.4},  {2.0, 2, 5, 2.0},    {1.2345, 2, 5, 1.25},
      {1.221, 2, 5, 1.2},    {0.0, 3, 1, 0.0},    {7.5, 1, 0, 7.5},  // no step: unchanged
  };
  for (const Case& c : cases)
    EXPECT_NEAR(RoundToIncrement(c.x, c.places, c.step), c.expected, kTol) << c.x << " " << c.places << " " << c.step;
}

TEST(Helpers, RoundingAndUnits) {
  // A negative half goes away from zero, where adding 0.5 and truncating would give 0.
  EXPECT_EQ(RoundToInt(-0.5), -1);
  EXPECT_EQ(RoundToInt(0.49), 0);
  // The limit itself still counts as tiny, on both sides of zero; the first value kept here is
  // 0.000011.
  EXPECT_EQ(ZeroIfTiny(0.00001), 0.0);
  EXPECT_EQ(ZeroIfTiny(-0.00001), 0.0);
  EXPECT_EQ(ZeroIfTiny(0.000011), 0.000011);
  EXPECT_EQ(MmToPoints(25.4), 72);
  EXPECT_EQ(MmToPoints(3.0), 9);  // 8.50 points
  EXPECT_NEAR(PointsToMm(72), 25.4, kTol);
  // The way back is not rounded, so a round trip need not return its input: 3 mm becomes 9 points,
  // which are 3.175 mm.
  EXPECT_NEAR(PointsToMm(10), 3.527777777777778, kTol);
}

// With a = 0 the equation is solved as linear, and a single root is written to both outputs. A
// discriminant close to zero counts as zero: 4 * 0.00000125 = 0.000005 gives the one root 0
// instead of two near ±0.0011.
TEST(Helpers, SolveQuadratic) {
  struct Case {
    const char* what;
    double a, b, c;
    int count;
    double r1, r2;
  } cases[] = {
      {"no equation", 0, 0, 5, 0, 0, 0},
      {"linear", 0, 2, -4, 1, 2, 2},
      {"two roots, larger first for a > 0", 1, -3, 2, 2, 2, 1},
      {"double root", 1, -2, 1, 1, 1, 1},
      {"discriminant of half the tolerance", 1, 0, -0.00000125, 1, 0, 0},
      {"no real root", 1, 0, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // No case has -99 as a root, so finding it afterwards proves that the solver wrote nothing.
    double r1 = -99, r2 = -99;
    EXPECT_EQ(SolveQuadratic(c.a, c.b, c.c, r1, r2), c.count) << c.what;
    if (c.count == 0) {
      EXPECT_EQ(r1, -99) << c.what;  // outputs untouched
      continue;
    }
    EXPECT_NEAR(r1, c.r1, kTol) << c.what;
    EXPECT_NEAR(r2, c.r2, kTol) << c.what;
  }
}

TEST(Helpers, AngleQuadrantAndTurnSense) {
  // An angle on an axis belongs to the quadrant that ends there, so π/2 is still in 1 and π in 2.
  // Negative angles are not wrapped: -1.0 answers 1, although the same direction as 5.28 lies in
  // quadrant 4.
  struct Quadrant {
    double angle;
    int quadrant;
  } quadrants[] = {{0, 1}, {kPi / 2, 1}, {1.6, 2}, {kPi, 2}, {4.0, 3}, {3 * kPi / 2, 3}, {5.0, 4}, {-1.0, 1}};
  for (const Quadrant& q : quadrants) EXPECT_EQ(AngleQuadrant(q.angle), q.quadrant) << q.angle;

  // The sense is 1 when the shorter way from a to b runs clockwise, -1 when it runs anticlockwise
  // and 0 for equal angles. Opposite quadrants need the difference compared with π: from 0.1 to
  // 3.5 is 3.4, so the short way is backwards, while 3.1 to 3.2 stays forwards.
  struct Turn {
    double a, b;
    int sense;
  } turns[] = {
      {1.0, 1.0, 0},  {1.0, 0.5, 1},  {0.5, 1.0, -1},  // same quadrant
      {2.0, 1.0, 1},  {0.2, 6.0, 1},                   // b in the quadrant before
      {1.0, 2.0, -1}, {6.0, 0.2, -1},                  // b in the quadrant after
      {0.1, 3.5, 1},  {0.1, 3.2, -1},                  // opposite quadrants
      {3.5, 0.1, -1}, {3.2, 0.1, 1},
  };
  for (const Turn& t : turns) EXPECT_EQ(AngleTurnSense(t.a, t.b), t.sense) << t.a << " to " << t.b;
}

TEST(Helpers, ArcSweepIsTheGeometryLibrarys) {
  const C3dPoint centre(0, 0, 0), p(1, 0, 0), q(0, 1, 0);
  // Equal start and end points mean a full turn in the asked direction, not an empty arc.
  EXPECT_NEAR(SweepAngle(p, centre, p, quadrel::kArcCCW), 6.2831853071796, kTol);
  EXPECT_NEAR(SweepAngle(p, centre, p, quadrel::kArcCW), -6.2831853071796, kTol);
  EXPECT_NEAR(SweepAngle(p, centre, q, quadrel::kArcCCW), kPi / 2, kTol);
  EXPECT_NEAR(SweepAngle(p, centre, q, quadrel::kArcCW), -3 * kPi / 2, 1e-6);
}

TEST(Helpers, ArcCentreFromBulge) {
  // A bulge is the tangent of a quarter of the swept angle, positive for anticlockwise: a sweep of
  // π/2 gives tan(π/8), and a half turn gives 1.
  const double quarter = std::tan(kPi / 8);  // a quarter turn
  struct Case {
    const char* what;
    C3dPoint p1, p2;
    double bulge;
    C3dPoint centre;
  } cases[] = {
      {"half turn", {0, 0, 0}, {10, 0, 4}, 1.0, {5, 0, 2}},
      {"quarter turn anticlockwise: centre left", {10, 0, 0}, {0, 10, 0}, quarter, {0, 0, 0}},
      {"quarter turn clockwise: centre right", {0, 10, 0}, {10, 0, 0}, -quarter, {0, 0, 0}},
      {"three quarters anticlockwise", {10, 0, 0}, {0, -10, 0}, std::tan(3 * kPi / 8), {0, 0, 0}},
      {"points together", {1, 2, 3}, {1, 2.000001, 9}, 0.5, {1, 2, 3}},
      {"no bulge: no centre", {0, 0, 0}, {4, 0, 2}, 0.0, {1e32, 1e32, 1}},
  };
  // The centre's z is the mean of the two ends, as 0 and 4 give 2. Points that nearly coincide in
  // x and y return p1 whole, its z included, whatever the bulge.
  for (const Case& c : cases) {
    C3dPoint out(-1, -1, -1);
    const C3dPoint& r = ArcCentreFromBulge(out, c.p1, c.p2, c.bulge);
    EXPECT_EQ(&r, &out) << c.what;
    EXPECT_NEAR(out.x, c.centre.x, 1e-9) << c.what;
    EXPECT_NEAR(out.y, c.centre.y, 1e-9) << c.what;
    EXPECT_NEAR(out.z, c.centre.z, 1e-9) << c.what;
  }
}

TEST(Helpers, LogicalRectToHiMetric) {
  // 960 × 480 pixels at 96 dpi: a device of 254 × 127 mm.
  CRecordingDC dc(960, 480, 96);
  RECT rect{0, 0, 96, 48};
  LogicalRectToHiMetric(dc, rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 2540);  // one inch
  EXPECT_EQ(rect.bottom, 1270);
  // Far coordinates stay in range.
  RECT wide{0, 0, 2000000, 10};
  // 2000000 * 25400 / 960 rounds to 52916667; the product before the division is about 5.1e10, too
  // large for 32 bits.
  LogicalRectToHiMetric(dc, wide);
  EXPECT_EQ(wide.right, 52916667);
}

TEST(Helpers, ParallelogramMap) {
  // Three corners are given and the fourth follows as (10, 2) + (-3, 5) - (0, 0) = (7, 7). The
  // bounds take it in too, which is why m_maxY is 7 and not 5.
  CParallelogramMap map(0, 0, 10, 2, -3, 5);
  ASSERT_TRUE(map.MapToRect(100, 200, 20, 10));
  C3dPoint corner(10, 2, 0);
  map.m_map.TransformPoint(corner);
  EXPECT_NEAR(corner.x, 120, kTol);
  EXPECT_NEAR(corner.y, 200, kTol);
  C3dPoint last(7, 7, 0);  // corner 3
  map.m_map.TransformPoint(last);
  EXPECT_NEAR(last.x, 120, kTol);
  EXPECT_NEAR(last.y, 210, kTol);
  EXPECT_EQ(map.m_minX, -3);
  EXPECT_EQ(map.m_maxX, 10);
  EXPECT_EQ(map.m_minY, 0);
  EXPECT_EQ(map.m_maxY, 7);

  // All three corners lie on y = 0, so the parallelogram has no area and no map onto a rectangle
  // exists.
  CParallelogramMap flat(0, 0, 10, 0, 20, 0);
  EXPECT_FALSE(flat.MapToRect(0, 0, 10, 10));
}

TEST(Helpers, RecordingAnimator) {
  CRecordingPathAnimator animator;
  CAffine shift(5, 0);
  C3dPoint p(1, 1, 2);
  animator.SetPoint(p);
  EXPECT_EQ(p, C3dPoint(1, 1, 2));  // no transform attached
  animator.m_pTransform = &shift;
  animator.SetPoint(p);
  EXPECT_EQ(p, C3dPoint(6, 1, 2));

  animator.m_nStopAfter = 2;
  animator.MoveTo(C3dPoint(0, 0, 5));
  EXPECT_FALSE(animator.IsStopped());
  // This second call reaches the limit and is still recorded. The shift by 5 remains attached, yet
  // the stored points and the current point are the ones passed in, since only SetPoint applies
  // the transform here.
  animator.ArcTo(C3dPoint(1, 0, 0), C3dPoint(2, 0, 0), 1);
  EXPECT_TRUE(animator.IsStopped());
  EXPECT_EQ(animator.m_ptCurrent, C3dPoint(2, 0, 0));
  ASSERT_EQ(animator.m_calls.size(), 2u);
  EXPECT_EQ(animator.m_calls[1].op, CRecordingPathAnimator::Op::arcTo);
  EXPECT_EQ(animator.m_calls[1].points[0], C3dPoint(1, 0, 0));
  EXPECT_EQ(animator.m_calls[1].direction, 1);
}

}  // namespace
