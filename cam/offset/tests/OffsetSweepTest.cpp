// A seeded sweep over random star-shaped contours: every offset holds the
// offset invariants, and offsetting a contour by d gives the same passes as
// offsetting the reversed contour by −d (the two ways round the loop).
#include <gtest/gtest.h>

#include <random>

#include "OffsetTestSupport.h"

using namespace offsettest;

namespace {

class OffsetSweepTest : public OffsetFixture {};

struct Summary {
  int pieces = 0;
  double length = 0.0;
  C3dRect extent;
};

Summary OffsetOf(const std::vector<C3dPoint>& points, double d, bool bReverse, const std::string& name) {
  COffsetEngine e;
  e.m_bNoProgress = 1;
  for (size_t i = 0; i < points.size(); ++i) {
    const size_t j = (i + 1) % points.size();
    CSpan line = bReverse ? CSpan(points[j], points[i]) : CSpan(points[i], points[j]);
    line.m_nID = 1;
    if (bReverse) {
      e.m_lstContour.AddHead(line);
    } else {
      e.m_lstContour.AddTail(line);
    }
  }
  EXPECT_EQ(e.CheckContour(), 0);
  e.OffsetContour(d);
  Summary s;
  s.pieces = e.SplitAndSelect(d);
  ExpectOffsetInvariants(name, e.m_lstContour, e.m_lstPasses, d, true);
  for (const CSpan* piece : Spans(e.m_lstPasses)) s.length += piece->GetLength();
  s.extent = e.m_lstPasses.GetExtent();
  return s;
}

TEST_F(OffsetSweepTest, RandomStarsBothWaysRound) {
  std::mt19937 random(20261214);
  std::uniform_real_distribution<double> radius(8.0, 20.0);
  std::uniform_real_distribution<double> jitter(-0.2, 0.2);
  for (int shape = 0; shape < 20; ++shape) {
    const int n = 5 + shape % 8;
    std::vector<C3dPoint> points;
    for (int i = 0; i < n; ++i) {
      const double a = 2.0 * kPi * (i + 0.5 + jitter(random)) / n;
      const double r = radius(random);
      points.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    for (double d : {-3.0, -1.0, 1.0, 4.0}) {
      const std::string name = "star" + std::to_string(shape) + "_" + std::to_string(static_cast<int>(d));
      const Summary forward = OffsetOf(points, d, false, name);
      const Summary backward = OffsetOf(points, -d, true, name + "_reversed");
      EXPECT_NEAR(forward.length, backward.length, 1e-6) << name;
      if (forward.pieces == 0) continue;
      EXPECT_NEAR(forward.extent.low.x, backward.extent.low.x, 1e-6) << name;
      EXPECT_NEAR(forward.extent.high.y, backward.extent.high.y, 1e-6) << name;
      if (d > 0) {
        EXPECT_GT(forward.pieces, 0) << name;  // outside there is always room
      }
    }
  }
}

}  // namespace
