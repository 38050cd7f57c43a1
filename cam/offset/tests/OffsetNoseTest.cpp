// Tool-nose compensation: profiles the tool can follow come back merged and
// unchanged; a step into the leading edge's blocked sector becomes a shadow
// line (m_nID −1) trimmed back into the path made; a direction the trailing
// edge cannot take becomes a departure line (m_nID −2) to the profile it
// meets again; and the angle helpers.
#include <gtest/gtest.h>

#include "OffsetTurnSupport.h"

using namespace offsettest;

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// An outside turning tool: leading edge at 95°, trailing edge at 15°. With
// the tool right of travel it follows directions from 95° to 195°.
class OffsetNoseTest : public OffsetFixture {
 protected:
  void SetUp() override {
    OffsetFixture::SetUp();
    engine.m_pMachine = &machine;
    in.Init("Pass4_sorted.tmp");
    out.Init("Pass5");
  }
  int Compensate() { return engine.CompensateToolNose(in, out, 1, 95.0, -80.0, 1.0, 1.0); }
  CLatheMachine machine;
  COffsetEngine engine;
  CLinkList in, out;
};

TEST_F(OffsetNoseTest, FollowableProfileComesBackMergedAndUnchanged) {
  AddPath(in, {C3dPoint(40, 5), C3dPoint(30, 5), C3dPoint(20, 5), C3dPoint(15, 10), C3dPoint(0, 10)});
  ASSERT_EQ(Compensate(), 1);
  EXPECT_EQ(engine.m_nProfileFlag, 0);
  const auto spans = Spans(out);
  ASSERT_EQ(spans.size(), 3u);  // the two collinear lines merged
  ExpectPoint(spans[0]->m_ptStart, 40, 5);
  ExpectPoint(spans[0]->m_ptEnd, 20, 5);
  ExpectPoint(spans[1]->m_ptEnd, 15, 10);
  ExpectPoint(spans[2]->m_ptEnd, 0, 10);
}

TEST_F(OffsetNoseTest, StepIntoTheBlockedSectorBecomesAShadowLine) {
  AddPath(in, {C3dPoint(30, 5), C3dPoint(20, 5), C3dPoint(20, 10), C3dPoint(0, 10)});
  ASSERT_EQ(Compensate(), 1);
  EXPECT_EQ(engine.m_nProfileFlag, 1);
  const auto spans = Spans(out);
  ASSERT_EQ(spans.size(), 3u);
  // The ray from (20, 10) along 95° meets the first span at x = 20 + 5/tan 95°.
  const double x = 20.0 + 5.0 / std::tan(95.0 * kDeg) * -1.0;
  ExpectPoint(spans[0]->m_ptEnd, x, 5);
  ExpectPoint(spans[1]->m_ptStart, x, 5);
  ExpectPoint(spans[1]->m_ptEnd, 20, 10);
  EXPECT_EQ(spans[1]->m_nID, -1);
  EXPECT_EQ(spans[1]->m_nState, 1);
  ExpectPoint(spans[2]->m_ptEnd, 0, 10);
}

TEST_F(OffsetNoseTest, TrailingEdgeLeavesAlongItselfAndSkipsTheSpansBetween) {
  AddPath(in, {C3dPoint(30, 10), C3dPoint(20, 10), C3dPoint(15, 5), C3dPoint(12, 5), C3dPoint(0, 5)});
  ASSERT_EQ(Compensate(), 1);
  EXPECT_EQ(engine.m_nProfileFlag, 1);
  const auto spans = Spans(out);
  ASSERT_EQ(spans.size(), 3u);
  // The departure runs at 15° through (20, 10) down to y = 5.
  const double x = 20.0 - 5.0 / std::tan(15.0 * kDeg);
  ExpectPoint(spans[0]->m_ptEnd, 20, 10);
  ExpectPoint(spans[1]->m_ptEnd, x, 5);
  EXPECT_EQ(spans[1]->m_nID, -2);
  ExpectPoint(spans[2]->m_ptStart, x, 5);
  ExpectPoint(spans[2]->m_ptEnd, 0, 5);
}

TEST_F(OffsetNoseTest, ShadowThatMeetsNothingLeavesNothing) {
  AddPath(in, {C3dPoint(20, 5), C3dPoint(20, 10)});
  EXPECT_EQ(Compensate(), 0);
  EXPECT_TRUE(out.IsEmpty());
  CLinkList empty;
  CSpan ray(C3dPoint(0, 0), 0.0);
  EXPECT_FALSE(COffsetEngine::AddShadowLine(empty, ray));
}

TEST_F(OffsetNoseTest, FollowTestByDirection) {
  engine.m_dNoseEdge1 = 185.0 * kDeg;
  engine.m_dNoseEdge2 = 285.0 * kDeg;
  const struct {
    double direction;
    int lead, trail;
  } cases[] = {{180.0, 1, 1}, {95.5, 1, 1}, {195.0, 1, 1}, {90.0, 0, 1}, {0.0, 0, 1},
               {300.0, 0, 1}, {225.0, 1, 0}, {260.0, 1, 0}};
  for (const auto& c : cases) {
    int lead = -1, trail = -1;
    const int r =
        engine.CanToolFollow(95.0 * kDeg, -80.0 * kDeg, 1, 1, 1, c.direction * kDeg, lead, trail);
    EXPECT_EQ(lead, c.lead) << c.direction;
    EXPECT_EQ(trail, c.trail) << c.direction;
    EXPECT_EQ(r, c.lead && c.trail) << c.direction;
  }
}

TEST_F(OffsetNoseTest, NormalizeAngleWrapsOnceAndTurnsToRadians) {
  const struct {
    bool bWrap;
    double in, out;
  } cases[] = {{true, -90.0, 270.0}, {true, 450.0, 90.0}, {true, 360.0, 360.0}, {false, -90.0, -90.0},
               {true, -450.0, -90.0}};
  for (const auto& c : cases) {
    double a = c.in;
    COffsetEngine::NormalizeAngle(c.bWrap, a);
    EXPECT_NEAR(a, c.out * kDeg, 1e-12) << c.in;
  }
}

}  // namespace
