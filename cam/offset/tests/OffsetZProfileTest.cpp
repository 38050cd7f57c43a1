// Z-profile steps: the chord step on arcs from the corner radius and the
// tolerance, floors at 1.6 × the flat of the cutter, walls at the vector
// step, the unit step without any radius, the shift from corner centre to
// tip, and a profile moved to start at the origin.
#include <gtest/gtest.h>

#include "OffsetTurnSupport.h"

using namespace offsettest;

namespace {

class OffsetZProfileTest : public OffsetFixture {
 protected:
  void SetUp() override {
    OffsetFixture::SetUp();
    engine.m_bNoProgress = 1;
    engine.m_lstPasses.Init("Pass4.tmp");
  }
  COffsetEngine engine;
  CArray<C3dPoint> points;
};

TEST_F(OffsetZProfileTest, StepsOnWallsFloorsAndArcs) {
  engine.m_dVectorStep = 2.5;
  struct Case {
    const char* name;
    CSpan span;
    size_t count;
    double gap;  // between the first two points; 0: the chord step
  } cases[] = {
      {"wall", CSpan(C3dPoint(0, 0), C3dPoint(0, -10)), 5, 2.5},
      {"floor", CSpan(C3dPoint(0, 0), C3dPoint(10, 0)), 4, 4.8},
      {"arc", CSpan(quadrel::kArcCW, C3dPoint(0, 2), C3dPoint(0, 0), C3dPoint(2, 0)), 17,
       0.0},
  };
  const double chord = std::sqrt(2.0 * 2.0 * 0.01 - 0.0001);
  cases[2].count = static_cast<size_t>(std::ceil((3.14159265358979 - 5e-5) / chord)) + 1;
  for (const Case& c : cases) {
    engine.m_lstPasses.RemoveAll();
    engine.m_lstPasses.AddTail(c.span);
    ASSERT_TRUE(engine.SampleProfilePoints(points, 5.0, 2.0, 0.01, false, false, false)) << c.name;
    ASSERT_EQ(static_cast<size_t>(points.GetSize()), c.count) << c.name;
    // Every point is moved from the corner centre to the tip: (+3, −2).
    ExpectPoint(points[0], c.span.m_ptStart.x + 3.0, c.span.m_ptStart.y - 2.0);
    ExpectPoint(points[points.GetSize() - 1], c.span.m_ptEnd.x + 3.0, c.span.m_ptEnd.y - 2.0);
    EXPECT_NEAR(points[0].Distance(points[1]), c.gap > 0.0 ? c.gap : chord, 1e-3) << c.name;
  }
}

TEST_F(OffsetZProfileTest, UnitStepWithoutRadiiAndFirstPointOnly) {
  engine.m_lstPasses.AddTail(CSpan(C3dPoint(0, 0), C3dPoint(3, 3)));
  ASSERT_TRUE(engine.SampleProfilePoints(points, 0.0, 0.0, 0.01, false, false, false));
  EXPECT_EQ(points.GetSize(), 6);  // 0, 1, 2, 3, 4 along 4.24, then the end
  ASSERT_TRUE(engine.SampleProfilePoints(points, 0.0, 0.0, 0.01, true, false, false));
  EXPECT_EQ(points.GetSize(), 2);
  engine.m_lstPasses.RemoveAll();
  EXPECT_FALSE(engine.SampleProfilePoints(points, 0.0, 0.0, 0.01, false, false, false));
  EXPECT_EQ(points.GetSize(), 0);
}

TEST_F(OffsetZProfileTest, WallWithoutAVectorStepStillEnds) {
  engine.m_dVectorStep = 0.0;
  engine.m_lstPasses.AddTail(CSpan(C3dPoint(0, 0), C3dPoint(0, -3)));
  ASSERT_TRUE(engine.SampleProfilePoints(points, 0.0, 0.0, 0.01, false, true, false));
  EXPECT_EQ(points.GetSize(), 4);
}

TEST_F(OffsetZProfileTest, ProfileIsTakenFromTheOriginWithoutOffset) {
  engine.m_dVectorStep = 5.0;
  engine.m_lstContour.Init("Pass1.tmp");
  AddPath(engine.m_lstContour, {C3dPoint(10, 5), C3dPoint(10, -5), C3dPoint(20, -5)});
  EXPECT_EQ(engine.ZProfileSteps(points, 1, 0.0, 0.0, 5.0, 2.0, 0.01, false, true, false), 0);
  ASSERT_GE(points.GetSize(), 3);
  ExpectPoint(points[0], 0, 0);
  ExpectPoint(points[1], 0, -5);
  ExpectPoint(points[points.GetSize() - 1], 10, -10);
  EXPECT_TRUE(engine.m_lstContour.IsEmpty());
  EXPECT_TRUE(engine.m_lstPasses.IsEmpty());
}

TEST_F(OffsetZProfileTest, CornerCentreToTip) {
  C3dPoint p(1, 1, 7);
  COffsetEngine::CornerCentreToTip(p, 5.0, 2.0);
  EXPECT_EQ(p, C3dPoint(4, -1, 7));
}

}  // namespace
