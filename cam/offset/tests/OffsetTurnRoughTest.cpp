// Turning roughing passes: a pass outside the part cut whole after a
// two-leg approach and a retract across the grown box; a pass that starts
// inside the part and meets nothing cuts nothing; a pass that meets the
// finish profile climbs along it and cuts the profile list back.
#include <gtest/gtest.h>

#include "OffsetTurnSupport.h"
#include "toolpath/ClipPolygon.h"

using namespace offsettest;

namespace {

class OffsetTurnRoughTest : public OffsetFixture {
 protected:
  void SetUp() override {
    OffsetFixture::SetUp();
    engine.m_pMachine = &machine;
    engine.m_lstPasses.Init("Pass5");
    // A stepped part: Ø8 (radius 4) from x 20 to 40, radius 10 below x 20.
    const C3dPoint outline[] = {C3dPoint(0, 0),  C3dPoint(40, 0),  C3dPoint(40, 4),
                                C3dPoint(20, 4), C3dPoint(20, 10), C3dPoint(0, 10)};
    part.AddPoints(outline, 6);
    AddPath(engine.m_lstPasses, {C3dPoint(40, 4), C3dPoint(20, 4), C3dPoint(20, 10), C3dPoint(0, 10)});
    extent.Invalidate();
  }
  CLatheMachine machine;
  COffsetEngine engine;
  CClipPolygon part;
  C3dRect extent;
};

TEST_F(OffsetTurnRoughTest, PassOutsideThePartIsCutWhole) {
  // The retract crosses the top edge of the grown box (tool side 1), the
  // right edge (approach code 2, 3, 7 or 8; here parallel to the retract,
  // so none) or the left edge.
  const struct {
    bool bXFirst, bCode2378;
    C3dPoint retract;
    std::vector<std::string> log;
  } cases[] = {
      {true, true, C3dPoint(0, 2), {"R 45,30,0", "F 45,20,0", "F 0,20,0", "R 0,21,0"}},
      {false, true, C3dPoint(0, 2), {"R 50,20,0", "F 45,20,0", "F 0,20,0"}},
      {false, false, C3dPoint(-2, 2), {"R 50,20,0", "F 45,20,0", "F 0,20,0", "R -1,21,0"}},
  };
  for (const auto& c : cases) {
    machine.position = C3dPoint(50, 30, 0);
    machine.code2378 = c.bCode2378;
    machine.log.clear();
    EXPECT_TRUE(engine.TurnRoughPass(C3dPoint(45, 20), C3dPoint(0, 20), c.retract, 1.0, 0.0, 0, c.bXFirst, part,
                                     extent));
    EXPECT_EQ(machine.log, c.log) << c.bXFirst;
  }
  // The caller's extent holds the cut grown by the retract distance.
  EXPECT_DOUBLE_EQ(extent.low.x, -1.0);
  EXPECT_DOUBLE_EQ(extent.high.x, 46.0);
  EXPECT_EQ(engine.m_lstPasses.GetCount(), 3);
}

TEST_F(OffsetTurnRoughTest, RapidInfeedMakesBothLegsRapid) {
  engine.m_bRapidInfeed = 1;
  EXPECT_TRUE(engine.TurnRoughPass(C3dPoint(45, 20), C3dPoint(0, 20), C3dPoint(0, 2), 1.0, 0.0, 0, true, part,
                                   extent));
  ASSERT_GE(machine.log.size(), 2u);
  EXPECT_EQ(machine.log[0], "R 45,30,0");
  EXPECT_EQ(machine.log[1], "R 45,20,0");
}

TEST_F(OffsetTurnRoughTest, PassInsideThePartThatMeetsNothingCutsNothing) {
  EXPECT_FALSE(engine.TurnRoughPass(C3dPoint(15, 2), C3dPoint(5, 2), C3dPoint(0, 2), 1.0, 0.0, 0, true, part,
                                    extent));
  EXPECT_TRUE(machine.log.empty());
  EXPECT_TRUE(extent.IsInvalid());
  EXPECT_EQ(engine.m_lstPasses.GetCount(), 3);
}

TEST_F(OffsetTurnRoughTest, PassThatMeetsTheProfileClimbsAlongIt) {
  EXPECT_TRUE(engine.TurnRoughPass(C3dPoint(45, 6), C3dPoint(0, 6), C3dPoint(2, 2), 0.5, 0.0, 0, true, part,
                                   extent));
  const std::vector<std::string> cuts(machine.log.begin(), machine.log.begin() + 5);
  EXPECT_EQ(cuts, (std::vector<std::string>{"R 45,30,0", "F 45,6,0", "F 20,6,0", "F 20,10,0", "F 0,10,0"}));
  // The profile list ends where this pass left it.
  const auto spans = Spans(engine.m_lstPasses);
  ASSERT_EQ(spans.size(), 2u);
  ExpectPoint(spans[1]->m_ptEnd, 20, 6);
}

TEST_F(OffsetTurnRoughTest, OnlySpansOfStateOneAreEmitted) {
  CSpan s(C3dPoint(10, 10), C3dPoint(0, 10));
  s.m_ptStart.z = s.m_ptEnd.z = 3.0;
  int first = 1, count = 0;
  C3dPoint end;
  s.m_nState = 3;
  EXPECT_EQ(engine.EmitTurnSpan(s, true, end, &first, &count), 0);
  s.m_nState = 1;
  EXPECT_EQ(engine.EmitTurnSpan(s, true, end, &first, &count), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(s.m_ptEnd.z, 0.0);
  EXPECT_EQ(end, C3dPoint(0, 10, 3));
}

}  // namespace
