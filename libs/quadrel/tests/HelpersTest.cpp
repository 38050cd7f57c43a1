// The numeric and arc-centre helpers: tolerance signs, sweeps by direction,
// rounding of halves, tolerance comparison, centres from a radius of either
// sign (a positive radius gives at most a half turn) and equidistant centres.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "quadrel/Quadrel.h"

namespace {

using namespace quadrel;

constexpr double kTol = 1e-9;
using quadrel::kFullTurn13;
using quadrel::kPi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Helpers, SignWithTolerance) {
  struct Case {
    double x;
    int sign;
  } cases[] = {{0.00001, 0}, {-0.00001, 0}, {0.0000101, 1}, {-0.0000101, -1}, {0.0, 0}, {5.0, 1}, {-3.0, -1}};
  for (const Case& c : cases) EXPECT_EQ(SignWithTolerance(c.x), c.sign) << c.x;
}

TEST(Helpers, SweepAngleByDirection) {
  const C3dPoint c(0, 0, 0), a0(1, 0, 0), a90(0, 1, 0), a180(-1, 0, 0);
  struct Case {
    C3dPoint s, e;
    int dir;
    double sweep;
  } cases[] = {
      {a0, a0, kArcCCW, kFullTurn13},         {a0, a0, kArcCW, -kFullTurn13},
      {a0, a90, kArcCCW, kPi / 2},            {a0, a90, kArcCW, kPi / 2 - kFullTurn13},
      {a90, a0, kArcCCW, -kPi / 2 + kFullTurn13}, {a90, a0, kArcCW, -kPi / 2},
      {a0, a180, 0, kPi - kFullTurn13},       // any direction but 2 is clockwise
  };
  for (const Case& k : cases) EXPECT_NEAR(SweepAngle(k.s, c, k.e, k.dir), k.sweep, kTol);
}

// Angles near the range skip the division; they must come back exactly as
// the division gives them, sign of zero included.
TEST(Helpers, NormalisedAngleMatchesTheRemainder) {
  const double turn = quadrel::kTwoPi;
  auto byRemainder = [turn](double a) {
    if (!std::isfinite(a)) return 0.0;
    a = std::fmod(a, turn);
    if (a < 0.0) a += turn;
    return a >= turn ? 0.0 : a;
  };
  std::vector<double> angles = {0.0,  -0.0, turn, -turn, std::nextafter(turn, 0.0), std::nextafter(-turn, 0.0),
                                -1e-300, 1e-300, 3 * turn, -3.5 * turn, kPi, -kPi, kNaN,
                                std::numeric_limits<double>::infinity(), -1e-17};
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> spread(-3 * turn, 3 * turn);
  for (int i = 0; i < 10000; ++i) angles.push_back(spread(random));
  for (double a : angles) {
    const double got = NormaliseAngle(a), want = byRemainder(a);
    EXPECT_EQ(std::signbit(got), std::signbit(want)) << a;
    EXPECT_EQ(got, want) << a;
  }
}

TEST(Helpers, RoundToInt) {
  struct Case {
    double x;
    int n;
  } cases[] = {{0.49999, 0}, {0.5, 1},  {-0.5, -1}, {-1.49, -1}, {2.5, 3},
               {-2.5, -3},   {0.0, 0},  {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {kNaN, 0}};
  for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.x), c.n) << c.x;
}

TEST(Helpers, WithinTolerance) {
  EXPECT_EQ(IsWithinTolerance(1.0, 1.0, 0.0), TRUE);
  EXPECT_EQ(IsWithinTolerance(1.0, 2.0, 0.5), FALSE);
  EXPECT_EQ(IsWithinTolerance(1.0, 1.5, 0.5), TRUE);
  EXPECT_EQ(IsWithinTolerance(kNaN, 1.0, 1e9), FALSE);
  EXPECT_EQ(NearlyEqual(3.0, 3.25, 0.25), TRUE);
}

TEST(Helpers, ArcCentreFromRadiusFixedCases) {
  C3dPoint centre(7, 7, 7);
  EXPECT_EQ(ArcCentreFromRadius(C3dPoint(0, 0, 0), C3dPoint(10, 0, 2), 5.0, kArcCCW, centre), 1);
  EXPECT_EQ(centre, C3dPoint(5, 0, 1));  // the chord is a diameter
  centre = C3dPoint(7, 7, 7);
  EXPECT_EQ(ArcCentreFromRadius(C3dPoint(0, 0, 0), C3dPoint(0, 0, 0), 5.0, kArcCCW, centre), 0);
  EXPECT_EQ(centre, C3dPoint(7, 7, 7));
  EXPECT_EQ(ArcCentreFromRadius(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0), 4.0, kArcCCW, centre), 0);
  EXPECT_EQ(centre, C3dPoint(7, 7, 7));
  // Chord along +X, radius 10: anticlockwise with a positive radius has its
  // centre on the left (above), clockwise on the right (below).
  struct Case {
    int dir;
    double r, cy;
  } cases[] = {{kArcCCW, 10, 1}, {kArcCW, 10, -1}, {kArcCCW, -10, -1}, {kArcCW, -10, 1}};
  for (const Case& c : cases) {
    ASSERT_EQ(ArcCentreFromRadius(C3dPoint(-6, 0, 0), C3dPoint(6, 0, 0), c.r, c.dir, centre), 2);
    EXPECT_NEAR(centre.x, 0.0, kTol);
    EXPECT_NEAR(centre.y, 8.0 * c.cy, kTol) << c.dir << " " << c.r;
  }
}

TEST(Helpers, ArcCentreFromRadiusSweepInvariant) {
  // Any chord, direction and radius sign: the centre is at the radius from
  // both ends, and the sign of the radius picks the short or the long arc.
  std::mt19937 rng(20261214);
  std::uniform_real_distribution<double> coord(-100.0, 100.0), factor(0.51, 5.0);
  for (int i = 0; i < 500; ++i) {
    const C3dPoint s(coord(rng), coord(rng), 0), e(coord(rng), coord(rng), 0);
    const double r = s.Distance(e) * factor(rng);
    for (int dir : {kArcCW, kArcCCW}) {
      for (double signedR : {r, -r}) {
        C3dPoint centre;
        ASSERT_EQ(ArcCentreFromRadius(s, e, signedR, dir, centre), 2);
        EXPECT_NEAR(centre.Distance(s), r, 1e-6 * r);
        EXPECT_NEAR(centre.Distance(e), r, 1e-6 * r);
        const double sweep = std::fabs(SweepAngle(s, centre, e, dir));
        if (signedR > 0)
          EXPECT_LE(sweep, kPi + 1e-9);
        else
          EXPECT_GE(sweep, kPi - 1e-9);
      }
    }
  }
}

TEST(Helpers, EquidistantCentre) {
  const C3dPoint s(0, 0, 0), e(10, 0, 0);
  C3dPoint centre(5, 0.1, 3);
  EXPECT_EQ(MakeArcCentreEquidistant(kArcCCW, s, centre, e), FALSE);  // already equidistant
  centre = C3dPoint(6, 4, 3);
  EXPECT_EQ(MakeArcCentreEquidistant(kArcCCW, s, centre, e), TRUE);
  EXPECT_NEAR(centre.Distance(s), centre.Distance(e), kTol);
  EXPECT_NEAR(centre.x, 5.0, kTol);
  EXPECT_GT(centre.y, 0.0);  // the candidate nearer the old centre
  EXPECT_EQ(centre.z, 3.0);
  C3dPoint c2(1, 1, 0);
  EXPECT_EQ(FitArcCentre(kArcCW, s, c2, s), FALSE);  // no chord
  EXPECT_EQ(c2, C3dPoint(1, 1, 0));
}

}  // namespace
