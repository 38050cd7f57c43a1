// Pocket clearing: rectangular rings joined by half circles and their sizes,
// the sense of the rings by spindle and climb, the circular spiral of half
// circles, levels, the pocket record, cancelling, and the refusals of a tool
// too big or without diameter, a stopped spindle and a zero step-over.
#include "PathTestSupport.h"

namespace pathtest {
namespace {

constexpr double kHalfPi = 1.57079632679489661923;

class PocketTest : public PathFixture {
 protected:
  void SetUp() override {
    PathFixture::SetUp();
    machine.position = C3dPoint(0, 0, 10);
    engine.SetCutterComp(1);
  }
};

TEST_F(PocketTest, RectangleIsCutAsRingsJoinedByHalfCircles) {
  C3dPoint centre(0, 0);
  ReportEngineStatus(engine.RectPocket(2.0, -5.0, 2.0, centre, 40.0, 20.0, 0.0, 1, 0));
  // Ring 1 is 23.333 x 3.333, ring 2 the wall path 30 x 10.
  EXPECT_EQ(machine.log,
            (Log{"Z 50", "R 0,0,2", "RECTPOCKET 2 -5 2 0,0,0 40 20 0 1 0", "LEVEL 1", "F 0,0,-5", "CUTCOM 1",
                 "F 0,1.667,-5", "F 11.667,1.667,-5", "F 11.667,-1.667,-5", "F -11.667,-1.667,-5",
                 "F -11.667,1.667,-5", "F 0,1.667,-5", "A1 0,0.833 0,0,-5", "A1 0,2.5 0,5,-5", "F 15,5,-5",
                 "F 15,-5,-5", "F -15,-5,-5", "F -15,5,-5", "F 0,5,-5", "A1 0,3.333 0,1.667,-5", "CUTCOM 0",
                 "F 0,0,-5", "LEVEL 0", "Z! 2", "END"}));
  EXPECT_TRUE(machine.badArcs.empty());
}

// The first corner of ring 1 and the sense of the half circles show which
// way the rings run: clockwise (first corner to the right along the top, or
// down the right side) for conventional milling with the spindle clockwise.
TEST_F(PocketTest, RingSenseFollowsClimbSpindleAndShape) {
  struct Case {
    const char* name;
    double width, height, angle;
    int spindle, climb;
    std::string firstCorner;
    const char* arcs;
  };
  const Case cases[] = {
      {"wide, conventional", 40, 20, 0, 0, 0, "F 11.667,1.667,-5", "A1"},
      {"wide, climb", 40, 20, 0, 0, 1, "F -11.667,1.667,-5", "A2"},
      {"wide, spindle anticlockwise", 40, 20, 0, 1, 0, "F -11.667,1.667,-5", "A2"},
      {"tall, conventional", 20, 40, 0, 0, 0, "F 1.667,-11.667,-5", "A1"},
      {"square along X", 30, 30, 0, 0, 0, "F 3.333,3.333,-5", "A1"},
      {"turned a quarter", 40, 20, kHalfPi, 0, 0, "F -1.667,11.667,-5", "A1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine.log.clear();
    machine.position = C3dPoint(0, 0, 10);
    machine.spindleDir = c.spindle;
    C3dPoint centre(0, 0);
    ReportEngineStatus(engine.RectPocket(2.0, -5.0, 2.0, centre, c.width, c.height, c.angle, 1, c.climb));
    const auto first = std::find(machine.log.begin(), machine.log.end(), "CUTCOM " + std::to_string(engine.m_nSide));
    ASSERT_NE(first, machine.log.end());
    ASSERT_LT(first + 2, machine.log.end());
    EXPECT_EQ(*(first + 2), c.firstCorner);
    EXPECT_EQ(machine.Lines("A").size(), machine.Lines(c.arcs).size());
    EXPECT_TRUE(machine.badArcs.empty());
  }
}

TEST_F(PocketTest, CompensationSideFollowsSpindleAndClimb) {
  const int sides[2][2] = {{1, -1}, {-1, 1}};  // [spindle][climb]
  for (int spindle = 0; spindle < 2; ++spindle) {
    for (int climb = 0; climb < 2; ++climb) {
      machine.spindleDir = spindle;
      C3dPoint centre(0, 0);
      ReportEngineStatus(engine.RectPocket(2.0, -5.0, 2.0, centre, 40.0, 20.0, 0.0, 1, climb));
      EXPECT_EQ(engine.m_nSide, sides[spindle][climb]) << spindle << climb;
    }
  }
}

TEST_F(PocketTest, CircleIsASpiralOfHalfCircles) {
  C3dPoint centre(0, 0);
  ReportEngineStatus(engine.CircPocket(2.0, -5.0, 2.0, centre, 20.0, 1, 0));
  // Half circles of radius 2.5, 5 ... 15, the closing one of 15 and the
  // return of 7.5.
  EXPECT_EQ(machine.log, (Log{"R 0,0,2", "CIRCPOCKET 2 -5 2 0,0,0 20 1 0", "LEVEL 1", "F 0,0,-5", "CUTCOM 1",
                              "A1 2.5,0 5,0,-5", "A1 0,0 -5,0,-5", "A1 2.5,0 10,0,-5", "A1 0,0 -10,0,-5",
                              "A1 2.5,0 15,0,-5", "A1 0,0 -15,0,-5", "A1 0,0 15,0,-5", "CUTCOM 0",
                              "A1 7.5,0 0,0,-5", "LEVEL 0", "Z! 2", "END"}));
  EXPECT_TRUE(machine.badArcs.empty());
}

TEST_F(PocketTest, CircleClimbRunsAnticlockwiseTheOtherWay) {
  C3dPoint centre(0, 0);
  ReportEngineStatus(engine.CircPocket(2.0, -5.0, 2.0, centre, 20.0, 1, 1));
  const Log arcs = machine.Lines("A");
  ASSERT_EQ(arcs.size(), 8u);
  EXPECT_EQ(arcs.front(), "A2 -2.5,0 -5,0,-5");
  EXPECT_EQ(arcs.back(), "A2 -7.5,0 0,0,-5");
  EXPECT_TRUE(machine.badArcs.empty());
}

TEST_F(PocketTest, LevelsStepDownToTheFloorAndTheRecordKeepsTheCountGiven) {
  C3dPoint centre(5, 5);
  ReportEngineStatus(engine.CircPocket(2.0, -10.0, 2.0, centre, 20.0, 2, 0));
  EXPECT_EQ(machine.Lines("F"), (Log{"F 5,5,-5", "F 5,5,-10"}));

  machine.log.clear();
  machine.position = C3dPoint(0, 0, 10);
  centre = C3dPoint(0, 0);
  ReportEngineStatus(engine.RectPocket(2.0, -5.0, 2.0, centre, 40.0, 20.0, 0.0, 0, 0));
  EXPECT_EQ(machine.Lines("RECTPOCKET"), (Log{"RECTPOCKET 2 -5 2 0,0,0 40 20 0 0 0"}));
  EXPECT_EQ(machine.Lines("F 0,0,"), (Log{"F 0,0,-5", "F 0,0,-5"}));
}

TEST_F(PocketTest, CentreIsLeftPlacedByBothTransforms) {
  g_OperationTransform->Translate(10.0, 0.0);
  g_WorkTransform->Translate(0.0, 100.0);
  C3dPoint centre(1, 2);
  ReportEngineStatus(engine.CircPocket(2.0, -5.0, 2.0, centre, 20.0, 1, 0));
  EXPECT_EQ(Pt(centre), "11,102,0");
  EXPECT_EQ(machine.Lines("CIRCPOCKET"), (Log{"CIRCPOCKET 2 -5 2 11,102,0 20 1 0"}));
}

TEST_F(PocketTest, CancelEndsTheRingsButTheLevelStillReturnsToTheCentre) {
  g_UserCancel = 1;
  C3dPoint centre(0, 0);
  ReportEngineStatus(engine.RectPocket(2.0, -5.0, 2.0, centre, 40.0, 20.0, 0.0, 1, 0));
  EXPECT_EQ(machine.log, (Log{"Z 50", "R 0,0,2", "RECTPOCKET 2 -5 2 0,0,0 40 20 0 1 0", "LEVEL 1", "F 0,0,-5",
                              "CUTCOM 1", "CUTCOM 0", "LEVEL 0", "Z! 2", "END"}));
}

TEST_F(PocketTest, RefusalsComeBeforeAnyMove) {
  struct Case {
    const char* name;
    bool circle;
    double width, height;  // a circle's radius in width
    double diameter;
    int spindle;
    double stepover;
    UINT id;
  };
  const Case cases[] = {
      {"as wide as the tool", false, 10, 20, 10, 0, 0.7, IDS_PATH_POCKET_TOOL_TOO_BIG},
      {"lower than the tool", false, 40, 8, 10, 0, 0.7, IDS_PATH_POCKET_TOOL_TOO_BIG},
      {"circle a hair too small", true, 5.000004, 0, 10, 0, 0.7, IDS_PATH_POCKET_TOOL_TOO_BIG},
      {"no tool diameter", false, 40, 20, 0, 0, 0.7, IDS_PATH_POCKET_ZERO_DIAMETER},
      {"circle, no tool diameter", true, 20, 0, 0, 0, 0.7, IDS_PATH_POCKET_ZERO_DIAMETER},
      {"spindle stopped", false, 40, 20, 10, 2, 0.7, IDS_PATH_POCKET_SPINDLE_STOPPED},
      {"circle, spindle stopped", true, 20, 0, 10, 2, 0.7, IDS_PATH_POCKET_SPINDLE_STOPPED},
      {"no step-over", false, 40, 20, 10, 0, 0.0, IDS_PATH_ZERO_STEPOVER},
      {"circle, no step-over", true, 20, 0, 10, 0, 0.0, IDS_PATH_ZERO_STEPOVER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartCase();
    machine.diameter = c.diameter;
    machine.spindleDir = c.spindle;
    engine.m_dStepover = c.stepover;
    C3dPoint centre(0, 0);
    if (c.circle) {
      ReportEngineStatus(engine.CircPocket(2.0, -5.0, 2.0, centre, c.width, 1, 0));
    } else {
      ReportEngineStatus(engine.RectPocket(2.0, -5.0, 2.0, centre, c.width, c.height, 0.0, 1, 0));
    }
    ExpectRefused(c.id);
  }
}

}  // namespace
}  // namespace pathtest
