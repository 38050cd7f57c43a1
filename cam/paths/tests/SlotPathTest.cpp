// Slots: one cut along the middle when the tool fills the slot, the narrow
// loop with its lead point and the arcs round the ends, the rings of a wide
// slot, through slots run off both ends, arc slots and their radius check,
// levels, cancelling, and the refusals including a level count below 1.
#include "PathTestSupport.h"

namespace pathtest {
namespace {

class SlotTest : public PathFixture {
 protected:
  void SetUp() override {
    PathFixture::SetUp();
    machine.position = C3dPoint(0, 0, 10);
    engine.SetCutterComp(1);
  }
  // A slot from (0, 0) to (30, 0), top 0, to the floor in the levels given.
  void Straight(double width, int levels, double floor, int climb = 0, int narrow = 0) {
    C3dPoint start(0, 0), end(30, 0);
    ReportEngineStatus(engine.StraightSlot(2.0, floor, 2.0, start, end, width, levels, climb, 1, narrow));
  }
  void Through(double width) {
    C3dPoint start(0, 0), end(30, 0);
    ReportEngineStatus(engine.ThroughSlot(2.0, -3.0, 2.0, start, end, width, 1, 0, 1, 0));
  }
  // An anticlockwise quarter from (20, 0) to (0, endY) about the origin.
  void Arc(double width, double endY = 20.0) {
    C3dPoint start(20, 0), centre(0, 0), end(0, endY);
    ReportEngineStatus(engine.ArcSlot(2.0, -3.0, 2.0, start, centre, end, 2, width, 1, 0, 1, 0));
  }
};

TEST_F(SlotTest, SlotAsWideAsTheToolIsOneCutPerLevel) {
  Straight(10.0, 2, -6.0);
  EXPECT_EQ(machine.log, (Log{"R 0,0,2", "F 0,0,-3", "F 30,0,-3", "F 30,0,2", "R 0,0,2", "F 0,0,-6", "F 30,0,-6",
                              "F 30,0,2", "Z! 2"}));
}

// Width 1.5 D: side excess 2.5, the lead point 3/16 D ahead of the start,
// arcs round the start turning past its far side.
TEST_F(SlotTest, NarrowSlotIsOneLoopRoundTheWalls) {
  Straight(15.0, 1, -3.0);
  EXPECT_EQ(machine.log, (Log{"R 0,0,2", "F 0,0,-3", "CUTCOM 1", "F 1.875,0,-3", "F 1.875,-1.654,-3",
                              "A1 0,0 0,2.5,-3", "F 30,2.5,-3", "A1 30,0 30,-2.5,-3", "F 0,-2.5,-3",
                              "A1 0,0 1.875,1.654,-3", "F 1.875,0,-3", "CUTCOM 0", "F 0,0,-3", "Z! 2"}));
  EXPECT_TRUE(machine.badArcs.empty());
}

TEST_F(SlotTest, ClimbMillingRunsTheLoopTheOtherWay) {
  Straight(15.0, 1, -3.0, 1);
  EXPECT_EQ(machine.log, (Log{"R 0,0,2", "F 0,0,-3", "CUTCOM -1", "F 1.875,0,-3", "F 1.875,1.654,-3",
                              "A2 0,0 0,-2.5,-3", "F 30,-2.5,-3", "A2 30,0 30,2.5,-3", "F 0,2.5,-3",
                              "A2 0,0 1.875,-1.654,-3", "F 1.875,0,-3", "CUTCOM 0", "F 0,0,-3", "Z! 2"}));
}

TEST_F(SlotTest, WideSlotRingsGrowToTheWalls) {
  struct Case {
    double width;
    Log walls;  // the first wall of each ring, at the slot's end
  };
  const Case cases[] = {
      {20.0, {"F 30,3.75,-3", "F 30,5,-3"}},
      {50.0, {"F 30,3.75,-3", "F 30,11.875,-3", "F 30,20,-3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    machine.log.clear();
    machine.position = C3dPoint(0, 0, 10);
    Straight(c.width, 1, -3.0);
    Log walls;
    for (const std::string& line : machine.log) {
      if (line.rfind("F 30,", 0) == 0 && line[5] != '-') walls.push_back(line);
    }
    EXPECT_EQ(walls, c.walls);
    // Compensation only round the last ring, which ends back at the start.
    EXPECT_EQ(machine.Lines("CUTCOM"), (Log{"CUTCOM 1", "CUTCOM 0"}));
    const auto on = std::find(machine.log.begin(), machine.log.end(), "CUTCOM 1");
    EXPECT_GT(std::find(machine.log.begin(), machine.log.end(), c.walls.back()), on);
    EXPECT_LT(std::find(machine.log.begin(), machine.log.end(), c.walls[c.walls.size() - 2]), on);
    EXPECT_EQ(machine.log[machine.log.size() - 2], "F 0,0,-3");
    EXPECT_TRUE(machine.badArcs.empty());
  }
}

TEST_F(SlotTest, NarrowOptionKeepsAWideSlotToOneLoop) {
  Straight(20.0, 1, -3.0, 0, 1);
  EXPECT_EQ(machine.Lines("F 30,"), (Log{"F 30,5,-3"}));
}

TEST_F(SlotTest, ThroughSlotRunsOffBothEnds) {
  Through(10.0);
  EXPECT_EQ(machine.log, (Log{"Z 50", "R -6,0,50", "R -6,0,2", "F -6,0,-3", "F 36,0,-3", "F 36,0,2", "Z! 2"}));

  machine.log.clear();
  machine.position = C3dPoint(-6, 0, 2);
  Through(15.0);
  EXPECT_EQ(machine.log, (Log{"F -6,0,-3", "CUTCOM 1", "F -6,2.5,-3", "F 36,2.5,-3", "F 36,-2.5,-3",
                              "F -6,-2.5,-3", "CUTCOM 0", "F -6,0,-3", "Z! 2"}));
}

TEST_F(SlotTest, WideThroughSlotReturnsToTheStartAfterEveryRing) {
  machine.position = C3dPoint(-6, 0, 2);
  Through(20.0);
  EXPECT_EQ(machine.log,
            (Log{"F -6,0,-3", "F -6,3.75,-3", "F 36,3.75,-3", "F 36,-3.75,-3", "F -6,-3.75,-3", "F -6,0,-3",
                 "CUTCOM 1", "F -6,5,-3", "F 36,5,-3", "F 36,-5,-3", "F -6,-5,-3", "CUTCOM 0", "F -6,0,-3",
                 "Z! 2"}));
}

TEST_F(SlotTest, ArcSlotFollowsItsArc) {
  Arc(10.0);
  EXPECT_EQ(machine.log, (Log{"Z 50", "R 20,0,50", "R 20,0,2", "F 20,0,-3", "A2 0,0 0,20,-3", "F 0,20,2", "Z! 2"}));
}

TEST_F(SlotTest, ArcSlotLoopsAndRingsKeepEveryArcOnItsCircle) {
  for (double width : {15.0, 20.0, 50.0}) {
    SCOPED_TRACE(width);
    machine.log.clear();
    machine.badArcs.clear();
    machine.position = C3dPoint(20, 0, 2);
    Arc(width);
    EXPECT_TRUE(machine.badArcs.empty()) << machine.badArcs.front();
    EXPECT_EQ(machine.Lines("CUTCOM"), (Log{"CUTCOM 1", "CUTCOM 0"}));
  }
  // The inner wall of the narrow loop runs with the slot, the outer against it.
  machine.log.clear();
  machine.position = C3dPoint(20, 0, 2);
  Arc(15.0);
  EXPECT_EQ(machine.Lines("A2 0,0 "), (Log{"A2 0,0 0,17.5,-3"}));
  EXPECT_EQ(machine.Lines("A1 0,0 "), (Log{"A1 0,0 22.5,0,-3"}));
}

TEST_F(SlotTest, ArcSlotEndsMustLieOnOneArc) {
  Arc(10.0, 20.001);
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_FALSE(machine.log.empty());

  machine.log.clear();
  Arc(10.0, 20.01);
  ExpectRefused(IDS_PATH_SLOT_RADIUS);
}

TEST_F(SlotTest, CancelStopsTheLevelsButTheRetractFollows) {
  machine.cancelAtWait = 2;
  Straight(10.0, 3, -6.0);
  EXPECT_EQ(machine.log, (Log{"R 0,0,2", "F 0,0,-2", "F 30,0,-2", "F 30,0,2", "R 0,0,2", "Z! 2"}));
}

TEST_F(SlotTest, RefusalsComeBeforeAnyMove) {
  struct Case {
    const char* name;
    double width, diameter, speed;
    int spindle, levels;
    UINT id;
  };
  const Case cases[] = {
      {"narrower than the tool", 9.99, 10, 1000, 0, 1, IDS_PATH_SLOT_TOOL_TOO_BIG},
      {"no tool diameter", 5, 0, 1000, 0, 1, IDS_PATH_SLOT_ZERO_DIAMETER},
      {"spindle stopped", 10, 10, 1000, 2, 1, IDS_PATH_SLOT_SPINDLE_STOPPED},
      {"spindle speed 0", 10, 10, 0, 0, 1, IDS_PATH_SLOT_SPINDLE_STOPPED},
      {"no levels", 10, 10, 1000, 0, 0, IDS_PATH_SLOT_NO_LEVELS},
      {"negative levels", 10, 10, 1000, 0, -2, IDS_PATH_SLOT_NO_LEVELS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartCase();
    machine.diameter = c.diameter;
    machine.spindleSpeed = c.speed;
    machine.spindleDir = c.spindle;
    Straight(c.width, c.levels, -6.0);
    ExpectRefused(c.id);
  }
}

}  // namespace
}  // namespace pathtest
