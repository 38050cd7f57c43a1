// Grooving and trepanning: plunge counts across the width and depth steps,
// the tip compensation of lip and root details, outside and inside grooves,
// plunge and traverse moves
// with rapid or feed retracts, the finishing of the walls' chamfers and
// radii and the wall left out when the tool has no axial approach, plunges
// down to a loaded profile, the refusal of an empty profile, axial plunges
// and their mirror for a tool on the other side, and the trepanned walls'
// finishing.
#include <cmath>

#include "LathePathTestSupport.h"
#include "paths/PathGeometry.h"

namespace pathtest {
namespace {

TEST(GrooveSizes, PlungesAcrossAndStepsDown) {
  struct Case {
    double span, widthStep;
    int count;
    double step;
  } across[] = {
      {-10.0, -2.6, 5, -2.5},  // q = 4.85
      {10.0, 2.6, 5, 2.5},
      {0.0, 2.6, 1, 0.0},   // the tool fills the groove
      {-1.0, 2.6, 0, 0.0},  // a groove narrower than the tool is not cut
      {-3.0, 2.6, 0, 0.0},
  };
  for (const Case& c : across) {
    const CGrooveSteps s = GroovePlunges(c.span, c.widthStep);
    EXPECT_EQ(s.count, c.count) << c.span;
    EXPECT_DOUBLE_EQ(s.step, c.step) << c.span;
  }
  EXPECT_EQ(GrooveDepthSteps(-5.0, 2.0).count, 3);
  EXPECT_DOUBLE_EQ(GrooveDepthSteps(-5.0, 2.0).step, -5.0 / 3.0);
  EXPECT_EQ(GrooveDepthSteps(4.0, 2.0).count, 3);
}

TEST(GrooveSizes, DetailsGrowOrShrinkForTheTip) {
  const double m = (2.0 - std::sqrt(2.0)) * 0.4;
  EXPECT_NEAR(GrooveLipForTip(-1.0, 0.4), -1.0 - m, 1e-12);
  EXPECT_NEAR(GrooveLipForTip(1.0, 0.4), 1.4, 1e-12);
  EXPECT_NEAR(GrooveRootForTip(1.0, 0.4), 0.6, 1e-12);
  EXPECT_NEAR(GrooveRootForTip(-1.0, 0.4), -1.0 + m, 1e-12);
  EXPECT_EQ(GrooveLipForTip(0.0, 0.4), 0.0);
  EXPECT_EQ(GrooveRootForTip(-1.0, 0.0), -1.0);
}

class GrooveTest : public LatheFixture {
 protected:
  void SetUp() override {
    LatheFixture::SetUp();
    lathe.toolType = 9;
    lathe.toolWidth = 3.0;
    engine.m_dCycleRetract = 2.0;
  }
  // A groove from X 4 to 10 (or to the given X) into radius 20, 4 deep.
  void Radial(int plunge, int retractFeed, double x1 = 4.0, double lipL = 0, double lipR = 0, double rootL = 0,
              double rootR = 0) {
    C3dPoint start(10, 20, 0), end(x1, 16, 0);
    ReportEngineStatus(engine.RadialGroove(start, end, lipL, lipR, rootL, rootR, plunge, 1, 1, retractFeed));
  }
  // The log after the cycle record closed.
  Log AfterRecord() const {
    const auto end = std::find(lathe.log.begin(), lathe.log.end(), "END");
    return end == lathe.log.end() ? Log{} : Log(end + 1, lathe.log.end());
  }
};

TEST_F(GrooveTest, PlungeStepsDownBackingOffBetweenSteps) {
  Radial(1, 0, 7.0);
  EXPECT_EQ(lathe.log, (Log{"R 7,22,0", "GROOVE 7,22,0 7,16,0 1 1", "LEVEL 1", "F 7,20.5,0", "R 7,20.65,0",
                            "F 7,19,0", "R 7,19.15,0", "F 7,17.5,0", "R 7,17.65,0", "F 7,16,0", "R 7,22,0",
                            "LEVEL 0", "R! 7,22,0", "END"}));
  StartCase();
  Radial(1, 1, 7.0);
  EXPECT_EQ(lathe.Lines("R "), (Log{"R 7,22,0"}));
  EXPECT_EQ(lathe.Lines("F 7,2"), (Log{"F 7,20.5,0", "F 7,20.65,0", "F 7,22,0"}));
}

TEST_F(GrooveTest, InsideGrooveStepsAwayFromTheAxis) {
  // A bore of radius 16 grooved out to 20: surface -16, retract -14.
  C3dPoint start(10, 20, 0), end(7, 16, 0);
  ReportEngineStatus(engine.RadialGroove(start, end, 0, 0, 0, 0, 1, 0, 1, 0));
  ASSERT_GE(lathe.log.size(), 5u);
  EXPECT_EQ(Log(lathe.log.begin(), lathe.log.begin() + 5),
            (Log{"R 7,-14,0", "GROOVE 7,-14,0 7,-20,0 0 1", "LEVEL 1", "F 7,-15.5,0", "R 7,-15.35,0"}));
  EXPECT_EQ(lathe.Lines("F 7,-20"), (Log{"F 7,-20,0"}));
}

TEST_F(GrooveTest, PlungesSideBySideAcrossTheWidth) {
  Radial(1, 0);
  // Positive axial approach: from X 7 back to 4 in steps of 1.5.
  EXPECT_EQ(lathe.Lines("F 7,16"), (Log{"F 7,16,0"}));
  Log bottoms;
  for (const std::string& line : lathe.log) {
    if (line.rfind("F ", 0) == 0 && line.find(",16,0") != std::string::npos) bottoms.push_back(line);
  }
  EXPECT_EQ(bottoms, (Log{"F 7,16,0", "F 5.5,16,0", "F 4,16,0"}));
}

TEST_F(GrooveTest, TraverseCutsLayersAndRisesRapidEvenWithFeedRetracts) {
  Radial(0, 1);
  const Log& log = lathe.log;
  ASSERT_GE(log.size(), 9u);
  EXPECT_EQ(Log(log.begin() + 3, log.begin() + 8),
            (Log{"F 7,20.5,0", "F 4,20.5,0", "R 4,22.15,0", "F 6.85,22.15,0", "F 7,22.15,0"}));
  const auto end = std::find(log.begin(), log.end(), "LEVEL 0");
  ASSERT_NE(end, log.end());
  EXPECT_EQ(Log(end - 3, end), (Log{"F 7,16,0", "F 4,16,0", "F 4,22,0"}));
}

TEST_F(GrooveTest, WallsFinishTheirChamfersAndRadiiAfterTheRecord) {
  lathe.toolWidth = 2.0;
  Radial(1, 0, 4.0, -1.0, 1.0, 1.0, 0.0);
  EXPECT_EQ(lathe.Lines("GROOVE"), (Log{"GROOVE 8,22,0 5,16,0 1 1"}));
  EXPECT_EQ(AfterRecord(), (Log{"R 9,22,0", "F 9,20,0", "A2 9,19 8,19,0", "R 8,22,0", "R 3,22,0", "F 3,20,0",
                                "F 4,19,0", "F 4,17,0", "A2 5,17 5,16,0", "R 5,22,0"}));
  EXPECT_TRUE(lathe.badArcs.empty());

  // No axial approach: the first wall's details are left.
  StartCase();
  lathe.approachZ = 0;
  Radial(1, 0, 4.0, -1.0, 1.0, 1.0, 0.0);
  EXPECT_EQ(AfterRecord(), (Log{"R 10,22,0", "F 10,20,0", "A2 10,19 9,19,0", "R 9,22,0"}));
}

TEST_F(GrooveTest, ProfileModePlungesToTheProfileOnly) {
  engine.m_lstPasses.Init("Profile");
  engine.m_lstPasses.AddTail(CSpan(C3dPoint(3, 18, 0), C3dPoint(11, 18, 0)));
  lathe.toolWidth = 2.0;
  Radial(1, 0, 4.0, -1.0, 1.0, 0.0, 0.0);
  EXPECT_EQ(lathe.log, (Log{"R 8,22,0", "F 8,18,0", "R 8,22,0", "R 6.667,22,0", "F 6.667,18,0", "R 6.667,22,0",
                            "R 5.333,22,0", "F 5.333,18,0", "R 5.333,22,0", "R 4,22,0", "F 4,18,0", "R 4,22,0"}));
  EXPECT_FALSE(engine.m_lstPasses.m_bInUse);
}

TEST_F(GrooveTest, AnEmptyProfileIsRefused) {
  for (int axial = 0; axial < 2; ++axial) {
    StartCase();
    lathe.log.clear();
    engine.m_lstPasses.Init("Profile");
    C3dPoint start(10, 20, 0), end(4, 16, 0);
    if (axial) {
      ReportEngineStatus(engine.AxialTrepan(start, end, 0, 0, 0, 0, 1, 1, 0, 0));
    } else {
      ReportEngineStatus(engine.RadialGroove(start, end, 0, 0, 0, 0, 1, 1, 1, 0));
    }
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{axial ? IDS_PATH_TREPAN_NO_PROFILE : IDS_PATH_GROOVE_NO_PROFILE});
    EXPECT_TRUE(g_AbortFlag);
    EXPECT_TRUE(lathe.log.empty());
    EXPECT_FALSE(engine.m_lstPasses.m_bInUse);
  }
}

TEST_F(GrooveTest, TrepanPlungesAxiallyAcrossTheRadiiOnEitherSide) {
  // A face groove 5 deep between radii 20 and 30.
  for (int side = 1; side >= 0; --side) {
    StartCase();
    lathe.toolSide = side;
    C3dPoint start(0, 30, 0), end(-5, 20, 0);
    ReportEngineStatus(engine.AxialTrepan(start, end, 0, 0, 0, 0, 1, 1, 0, 0));
    const double s = side ? 1.0 : -1.0;
    ASSERT_GE(lathe.log.size(), 5u);
    EXPECT_EQ(lathe.log[1], "TREPAN 2," + Num(27 * s) + ",0 -5," + Num(20 * s) + ",0 1 1") << side;
    EXPECT_EQ(lathe.log[3], "F 0.25," + Num(27 * s) + ",0") << side;
    EXPECT_EQ(lathe.log[4], "R 0.425," + Num(27 * s) + ",0") << side;
    EXPECT_EQ(lathe.Lines("F -5,"), (Log{"F -5," + Num(27 * s) + ",0", "F -5," + Num(24.667 * s) + ",0",
                                         "F -5," + Num(22.333 * s) + ",0", "F -5," + Num(20 * s) + ",0"}))
        << side;
  }
}

TEST_F(GrooveTest, TrepanWallsFinishAtTheirFinalRadii) {
  // Outer wall at 30 - 3, inner at 20 + the root; lip at the outer wall,
  // root radius at the inner one.
  C3dPoint start(0, 30, 0), end(-5, 20, 0);
  ReportEngineStatus(engine.AxialTrepan(start, end, -1.0, 0.0, 0.0, 1.0, 1, 1, 0, 0));
  EXPECT_EQ(lathe.Lines("TREPAN"), (Log{"TREPAN 2,27,0 -5,21,0 1 1"}));
  EXPECT_EQ(AfterRecord(), (Log{"R 2,28,0", "F 0,28,0", "F -1,27,0", "R 2,27,0", "R 2,20,0", "F -4,20,0",
                                "A1 -4,21 -5,21,0", "R 2,21,0"}));
  EXPECT_TRUE(lathe.badArcs.empty());
}

}  // namespace
}  // namespace pathtest
