// Points: directions normalised to [0, 2π), quadrants including the axes,
// planar against 3-D distance, moves, turns, view-plane mapping and the
// huge-coordinate test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "quadrel/Quadrel.h"

namespace {

using namespace quadrel;

constexpr double kTol = 1e-12;
using quadrel::kPi;
using quadrel::kTwoPi;

TEST(Point, AbsangIsInHalfOpenTurn) {
  const C3dPoint o(1, 1, 0);
  // The case with dy = -1e-300 guards the open end of the range: adding 2π to so small a negative
  // angle rounds to 2π itself, which must come out as 0. Coincident points give 0 as well.
  struct Case {
    double dx, dy, angle;
  } cases[] = {
      {1, 0, 0},          {1, 1, kPi / 4},     {0, 1, kPi / 2},   {-1, 0, kPi},
      {0, -1, 1.5 * kPi}, {1, -1e-300, 0},     {0, 0, 0},         {-1, -1, 1.25 * kPi},
      {1, -1, 1.75 * kPi},
  };
  for (const Case& c : cases) {
    const double a = o.Absang(C3dPoint(o.x + c.dx, o.y + c.dy, 5));
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, kTwoPi);
    EXPECT_NEAR(a, c.angle, kTol) << c.dx << "," << c.dy;
  }
}

// Each half-axis belongs to the quadrant that follows it counter-clockwise, so +Y is already 2.
// There is no tolerance: y = -1e-9 is in quadrant 4.
TEST(Point, QuadrantsWithAxes) {
  const C3dPoint o(0, 0, 0);
  struct Case {
    double x, y;
    int q;
  } cases[] = {{1, 0, 1},  {1, 1, 1},   {0, 1, 2},   {-1, 1, 2},  {-1, 0, 3},
               {-1, -1, 3}, {0, -1, 4}, {1, -1, 4}, {1, -1e-9, 4}, {0, 0, 1}};
  for (const Case& c : cases) EXPECT_EQ(o.Quadra(C3dPoint(c.x, c.y, 0)), c.q) << c.x << "," << c.y;
}

TEST(Point, PlanarAndSpatialDistance) {
  const C3dPoint a(0, 0, 0), b(3, 4, 12);
  EXPECT_DOUBLE_EQ(a.Distance(b), 5.0);
  EXPECT_DOUBLE_EQ(a.DistanceXYZ(b), 13.0);
}

// The planar distance is the root of the sum of squares where that is
// within an ulp of hypot's, and hypot's own where the squares would
// underflow or overflow (points a hair apart, runaway coordinates).
TEST(Point, PlanarDistanceKeepsToHypot) {
  // A xorshift generator with a fixed start, so the points are the same on each run. The state
  // must not be zero, or it would stay zero. The top 53 bits divided by 2^53 give a value in [0,
  // 1).
  uint64_t state = 88172645463325252ull;
  const auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  for (int i = 0; i < 20000; ++i) {
    // The scale runs from 1e-140 to 1e140, so its square stays within the range of a double. The
    // extra factor on dy varies the ratio of the two legs.
    const double scale = std::pow(10.0, -140.0 + 280.0 * next());
    const double dx = (2.0 * next() - 1.0) * scale, dy = (2.0 * next() - 1.0) * scale * next();
    const double want = std::hypot(dx, dy);
    // The difference to the next double above is one ulp of the expected length.
    EXPECT_LE(std::fabs(PlanarLength(dx, dy) - want), std::nextafter(want, HUGE_VAL) - want) << dx << "," << dy;
  }
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const double extremes[][2] = {{0, 0},      {-0.0, 0},    {1e-200, 0},   {3e-170, 4e-170}, {5e-324, 5e-324},
                                {1e200, 1e200}, {-3e160, 4e160}, {1e308, 1e308}, {inf, 1},       {1, -inf}};
  for (const auto& e : extremes) {
    EXPECT_EQ(PlanarLength(e[0], e[1]), std::hypot(e[0], e[1])) << e[0] << "," << e[1];
    // The expected value repeats the rounding of the coordinates: 1 + 1e-200 is just 1, so the
    // distance there is 0 and not 1e-200.
    EXPECT_EQ(C3dPoint(1, 2).Distance(C3dPoint(1 + e[0], 2 + e[1])), std::hypot((1 + e[0]) - 1, (2 + e[1]) - 2));
  }
  EXPECT_TRUE(std::isnan(PlanarLength(nan, 1)));
  // As with hypot, an infinite leg wins over a NaN.
  EXPECT_EQ(PlanarLength(nan, inf), inf);
}

TEST(Point, OffsetRotateAndOperators) {
  C3dPoint p(1, 2, 3);
  p.OffsetPoint(kPi / 2, -2);  // backwards for a negative distance
  EXPECT_NEAR(p.x, 1, kTol);
  EXPECT_NEAR(p.y, 0, kTol);
  // A positive angle turns counter-clockwise: (1, 0) lies one below the centre (1, 1) and ends one
  // to its right, at (2, 1).
  p.RotatePoint(kPi / 2, C3dPoint(1, 1, 0));
  EXPECT_NEAR(p.x, 2, kTol);
  EXPECT_NEAR(p.y, 1, kTol);
  EXPECT_EQ(p.z, 3);
  p.OffsetXY(1, 1);
  EXPECT_NEAR(p.x, 3, kTol);
  C3dPoint q = (C3dPoint(2, 4, 6) - C3dPoint(1, 1, 1)) / 2.0;
  EXPECT_EQ(q, C3dPoint(0.5, 1.5, 2.5));
  q *= 2.0;
  EXPECT_NE(q, C3dPoint(1, 3, 5.0000001));
  EXPECT_EQ(C3dPoint::MidPointXYZ(C3dPoint(0, 0, 0), C3dPoint(2, 4, 6)), C3dPoint(1, 2, 3));
}

TEST(Point, MapIntoViewPlanes) {
  struct Case {
    int plane;
    C3dPoint out;
  } cases[] = {{0, {1, 2, 3}}, {1, {1, 2, 3}}, {2, {1, 3, 2}}, {3, {3, 1, 2}}, {4, {1, 2, 3}}};
  for (const Case& c : cases) {
    C3dPoint p(1, 2, 3);
    p.Map(c.plane);
    EXPECT_EQ(p, c.out) << "plane " << c.plane;
  }
}

TEST(Point, HugeCoordinates) {
  EXPECT_FALSE(C3dPoint(9.9e31, -9.9e31, 0).Is3dHuge());
  EXPECT_TRUE(C3dPoint(1e32, 0, 0).Is3dHuge());
  EXPECT_TRUE(C3dPoint(0, 0, -1e32).Is3dHuge());
  // NaN counts as huge, though a plain comparison of NaN with a limit would be false.
  EXPECT_TRUE(C3dPoint(0, std::numeric_limits<double>::quiet_NaN(), 0).Is3dHuge());
}

}  // namespace
