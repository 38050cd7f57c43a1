// Face milling: pass counts and spacing, one-way and zigzag passes, one pass
// through the middle, passes along Y, the ball-nose swath, an empty area,
// and the refusals of a stopped spindle and of a tool or step-over that
// leaves no swath.
#include "PathTestSupport.h"

namespace pathtest {
namespace {

class FaceTest : public PathFixture {
 protected:
  void SetUp() override {
    PathFixture::SetUp();
    machine.position = C3dPoint(0, 0, 10);
  }
  // One depth pass at Z -1 from the plane 2, along X unless told.
  void Face(const C3dRect& rect, int bidirectional, int axis = 1) {
    C3dRect area = rect;
    ReportEngineStatus(engine.Skimcut(2.0, -1.0, 2.0, area, axis, bidirectional, 1));
  }
};

// A 10 mm flat end mill at 70 %: swath 7, passes 5.5 beyond the ends.
TEST_F(FaceTest, OneWayPassesRiseAndReturnBetweenCuts) {
  Face(C3dRect(C3dPoint(0, 0), C3dPoint(50, 14)), 0);
  EXPECT_EQ(machine.log, (Log{"R 55.5,3.5,10", "R 55.5,3.5,2", "F 55.5,3.5,-1", "F -5.5,3.5,-1", "R -5.5,3.5,2",
                              "R 55.5,3.5,2", "R 55.5,10.5,2", "F 55.5,10.5,-1", "F -5.5,10.5,-1",
                              "R -5.5,10.5,2"}));
}

TEST_F(FaceTest, ZigzagPassesStepOverAtTheEnds) {
  Face(C3dRect(C3dPoint(0, 0), C3dPoint(50, 21)), 1);
  EXPECT_EQ(machine.log, (Log{"R 55.5,3.5,10", "R 55.5,3.5,2", "F 55.5,3.5,-1", "F -5.5,3.5,-1", "F -5.5,10.5,-1",
                              "F 55.5,10.5,-1", "F 55.5,17.5,-1", "F -5.5,17.5,-1", "R -5.5,17.5,2"}));
}

TEST_F(FaceTest, AreaAsNarrowAsTheSwathTakesOnePassThroughTheMiddle) {
  Face(C3dRect(C3dPoint(0, 0), C3dPoint(50, 7)), 1);
  EXPECT_EQ(machine.log,
            (Log{"R 55.5,3.5,10", "R 55.5,3.5,2", "F 55.5,3.5,-1", "F -5.5,3.5,-1", "R -5.5,3.5,2"}));
}

TEST_F(FaceTest, PassesAlongYAreSpacedEvenlyAcrossX) {
  // Stepping extent 40 - 7 = 33: 6 passes 6.6 apart.
  Face(C3dRect(C3dPoint(0, 0), C3dPoint(40, 100)), 0, 0);
  Log cuts;
  for (const std::string& line : machine.log) {
    if (line.rfind("F ", 0) == 0 && line.find(",105.5,-1") != std::string::npos) cuts.push_back(line);
  }
  EXPECT_EQ(cuts, (Log{"F 3.5,105.5,-1", "F 10.1,105.5,-1", "F 16.7,105.5,-1", "F 23.3,105.5,-1",
                       "F 29.9,105.5,-1", "F 36.5,105.5,-1"}));
}

TEST_F(FaceTest, BallNoseSwathIsItsScallopWidthWhateverTheStepover) {
  machine.toolType = 1;
  machine.cornerRadius = 5.0;
  engine.m_dStepover = 0.3;
  // q = 0.99: swath 0.995, passes 0.547 beyond the ends.
  Face(C3dRect(C3dPoint(0, 0.0025), C3dPoint(10, 10)), 0);
  EXPECT_DOUBLE_EQ(engine.m_dStepover, 1.0);
  ASSERT_FALSE(machine.log.empty());
  EXPECT_EQ(machine.log.front(), "R 10.547,0.5,10");
}

TEST_F(FaceTest, EmptyAreaCutsNothingButZigzagStillRises) {
  machine.position = C3dPoint(0, 0, -1);
  Face(C3dRect(C3dPoint(0, 0), C3dPoint(50, 0)), 0);
  EXPECT_TRUE(machine.log.empty());
  Face(C3dRect(C3dPoint(0, 0), C3dPoint(50, 0)), 1);
  EXPECT_EQ(machine.log, (Log{"R 0,0,2"}));
}

TEST_F(FaceTest, RefusalsComeBeforeAnyMove) {
  struct Case {
    const char* name;
    int toolType;
    double diameter, cornerRadius, stepover;
    int spindle;
    UINT id;
  };
  const Case cases[] = {
      {"spindle stopped", 0, 10, 0, 0.7, 2, IDS_PATH_FACE_SPINDLE_STOPPED},
      {"corner radius half the diameter", 0, 10, 5, 0.7, 0, IDS_PATH_ZERO_STEPOVER},
      {"chamfer tool without a point", 13, 10, 5, 0.7, 0, IDS_PATH_ZERO_STEPOVER},
      {"no diameter", 0, 0, 0, 0.7, 0, IDS_PATH_ZERO_STEPOVER},
      {"0 % step-over", 0, 10, 0, 0.0, 0, IDS_PATH_ZERO_STEPOVER},
      {"corner radius beyond the diameter", 0, 10, 6, 0.7, 0, IDS_PATH_ZERO_STEPOVER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartCase();
    machine.toolType = c.toolType;
    machine.diameter = c.diameter;
    machine.cornerRadius = c.cornerRadius;
    machine.spindleDir = c.spindle;
    engine.m_dStepover = c.stepover;
    Face(C3dRect(C3dPoint(0, 0), C3dPoint(50, 21)), 1);
    ExpectRefused(c.id);
  }
}

}  // namespace
}  // namespace pathtest
