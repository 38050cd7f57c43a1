// Path sizes: peck levels, rectangular pocket rings, circular pocket half
// circles, face pass counts and spacing, slot rings and side excess.
#include <gtest/gtest.h>

#include "paths/PathGeometry.h"

namespace {

constexpr double kExact = 1e-9;

TEST(PathGeometryTest, PeckLevelsStepEvenlyAndLeaveTheLastFeedToTheDepth) {
  EXPECT_EQ(PeckLevels(0.0, -12.0, 3), (std::vector<double>{-4.0, -8.0}));
  EXPECT_EQ(PeckLevels(10.0, 0.0, 2), (std::vector<double>{5.0}));
  EXPECT_TRUE(PeckLevels(0.0, -12.0, 1).empty());
  EXPECT_TRUE(PeckLevels(0.0, -12.0, 0).empty());
  EXPECT_TRUE(PeckLevels(0.0, -12.0, -3).empty());
}

TEST(PathGeometryTest, RectanglePocketRings) {
  // 40 x 20 with a 10 mm tool and 70 % step-over.
  const CRectPocketRings rings = RectPocketRings(40.0, 20.0, 10.0, 7.0, 1);
  EXPECT_EQ(rings.count, 2);
  EXPECT_NEAR(rings.step, 10.0 / 3.0, kExact);
  EXPECT_NEAR(rings.centreLine, 30.0 - 20.0 / 3.0, kExact);
  // The last ring touches the walls: half-extents ((L - D) / 2, (S - D) / 2).
  EXPECT_NEAR(rings.centreLine / 2 + (rings.count - 1) * rings.step, 15.0, kExact);
  EXPECT_NEAR(rings.step / 2 + (rings.count - 1) * rings.step, 5.0, kExact);
  EXPECT_NEAR(RectPocketRings(40.0, 20.0, 10.0, 7.0, -1).centreLine, -(30.0 - 20.0 / 3.0), kExact);
  // A pocket just wider than the tool has one ring.
  EXPECT_EQ(RectPocketRings(30.0, 12.0, 10.0, 7.0, 1).count, 1);
}

TEST(PathGeometryTest, CirclePocketHalfCircles) {
  const CCircPocketRings rings = CircPocketRings(20.0, 10.0, 7.0);
  EXPECT_DOUBLE_EQ(rings.radius, 15.0);
  EXPECT_EQ(rings.count, 3);
  EXPECT_DOUBLE_EQ(rings.step, 5.0);
}

TEST(PathGeometryTest, FacePassCountsAndSpacing) {
  struct Case {
    double extent, swath;
    int count;
    double spacing;
  };
  const Case cases[] = {
      {33.0, 7.0, 6, 6.6},  // 5.71 rounded up
      {14.0, 7.0, 3, 7.0},  // exactly 3
      {0.0, 7.0, 1, 0.0},   // one pass through the middle
      {-3.0, 7.0, 1, 0.0},
      {-7.0, 7.0, 0, 0.0},  // an empty area: no passes
      {-20.0, 7.0, -1, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extent);
    const CFacePasses passes = FacePasses(c.extent, c.swath);
    EXPECT_EQ(passes.count, c.count);
    EXPECT_NEAR(passes.spacing, c.spacing, kExact);
  }
}

TEST(PathGeometryTest, SlotRingsAndSideExcess) {
  const double d = 8.0;
  struct Case {
    double width;
    int count;
    double step;
    std::vector<double> excess;
  };
  const Case cases[] = {
      {2 * d, 2, 0.125 * d, {0.375 * d, 0.5 * d}},
      {5 * d, 3, 3.25 * d / 4, {0.375 * d, 19.0 / 16 * d, 2 * d}},
      {2.5 * d, 2, 0.375 * d, {0.375 * d, 0.75 * d}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const CSlotRings rings = SlotRings(c.width, d);
    EXPECT_EQ(rings.count, c.count);
    EXPECT_NEAR(rings.step, c.step, kExact);
    for (int k = 1; k <= rings.count; ++k) EXPECT_NEAR(SlotRingExcess(c.width, d, rings, k), c.excess[k - 1], kExact);
  }
  EXPECT_DOUBLE_EQ(SlotExcess(1.5 * d, d), 0.25 * d);
  EXPECT_DOUBLE_EQ(SlotExcess(d, d), 0.0);
  EXPECT_DOUBLE_EQ(SlotExcess(d + 1e-6, d), 0.0);
}

}  // namespace
