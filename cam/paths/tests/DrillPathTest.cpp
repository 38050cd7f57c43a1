// Drilling cycles: the moves, dwells, spindle commands and cycle records of
// the mill and lathe forms, peck levels, origin changes between holes, the
// clear-plane and no-lead options, tapping dwell limits, a stopped run, and
// drilling or moving at one point across the CLDIST plane, and a point
// that memory running out kept from the list.
#include "PathTestSupport.h"
#include "testing/FailingInserts.h"

namespace pathtest {
namespace {

using DrillTest = PathFixture;

TEST_F(DrillTest, ClearPlaneOptionStartsAndEndsEveryHoleThere) {
  machine.position = C3dPoint(0, 0, 10);
  machine.lead = 1.0;
  AddHoles({C3dPoint(10, 0), C3dPoint(20, 5)});
  engine.Drill(2.0, -10.0, 2.0, 0.0, DRILLPATH_CLEAR_PLANE, 1);
  // The lead of 1 deepens -10 to -11 in both the record and the feed. The record's last two values
  // are the option flags (2) and the peck count (1). The traverse to the second hole runs at 50,
  // not at the R plane.
  EXPECT_EQ(machine.log, (Log{"Z 50", "DRILL 50 2 -11 2 0 2 1", "LEVEL 1", "R 10,0,50", "R 10,0,2", "LEVEL 0",
                              "F! 10,0,-11", "LEVEL 1", "R 10,0,50", "R 20,5,50", "R 20,5,2", "LEVEL 0",
                              "F! 20,5,-11", "LEVEL 1", "R 20,5,50", "LEVEL 0", "END"}));
  // The cycle itself empties and releases the hole list. Tests that run several cycles depend on
  // this, or the next AddHoles would add to the old holes.
  EXPECT_TRUE(engine.m_lstContour.IsEmpty());
  EXPECT_FALSE(engine.m_lstContour.m_bInUse);
}

TEST_F(DrillTest, DeepDrillingPecksBackToTheRPlane) {
  machine.position = C3dPoint(0, 0, 10);
  machine.lead = 1.0;  // ignored: no-lead option
  AddHoles({C3dPoint(0, 0)});
  engine.DeepDrill(2.0, -12.0, 2.0, 0.0, DRILLPATH_NO_LEAD, 3);
  // Three pecks split 12 into steps of 4 from Z 0, which is the R plane 2 less the clearance 2.
  // The brackets hold only the levels above the bottom; the final depth is reached by the forced
  // feed "F!", between LEVEL 0 and LEVEL 1.
  EXPECT_EQ(machine.log, (Log{"DEEP 2 2 -12 2 0 128 3 [-4 -8]", "LEVEL 1", "R 0,0,2", "F 0,0,-4", "R 0,0,2",
                              "F 0,0,-8", "R 0,0,2", "LEVEL 0", "F! 0,0,-12", "LEVEL 1", "R 0,0,2", "LEVEL 0",
                              "END"}));
}

TEST_F(DrillTest, DeepDrillingWithRapidBackStopsAboveTheLastPeck) {
  machine.position = C3dPoint(0, 0, 10);
  AddHoles({C3dPoint(0, 0)});
  engine.DeepDrill(2.0, -12.0, 2.0, 0.0, DRILLPATH_NO_LEAD | DRILLPATH_RAPID_BACK, 3);
  // Flags 192 are no-lead (128) plus rapid back (64). After clearing to the R plane, the tool
  // returns by rapid to 2 above the depth already cut: -4 + 2 = -2, then -8 + 2 = -6.
  EXPECT_EQ(machine.log, (Log{"DEEP 2 2 -12 2 0 192 3 [-4 -8]", "LEVEL 1", "R 0,0,2", "F 0,0,-4", "R 0,0,2",
                              "R 0,0,-2", "F 0,0,-8", "R 0,0,2", "R 0,0,-6", "LEVEL 0", "F! 0,0,-12", "LEVEL 1",
                              "R 0,0,2", "LEVEL 0", "END"}));
}

TEST_F(DrillTest, LatheDeepDrillingFeedsBackAboveTheLastPeckAlongX) {
  machine.machineType = 2;
  machine.position = C3dPoint(10, 0, 0);
  AddHoles({C3dPoint(0, 0)});
  engine.DeepDrill(2.0, -12.0, 2.0, 0.0, DRILLPATH_NO_LEAD, 3);
  // Depths lie along X on the lathe. The return to 2 above the last peck is a feed here, even
  // though the rapid-back option is not set.
  EXPECT_EQ(machine.log, (Log{"DEEP 10 2 -12 2 0 128 3 [-4 -8]", "LEVEL 1", "R 2,0,0", "F -4,0,0", "R 2,0,0",
                              "F -2,0,0", "F -8,0,0", "R 2,0,0", "F -6,0,0", "LEVEL 0", "F! -12,0,0", "LEVEL 1",
                              "R 2,0,0", "LEVEL 0", "END"}));
}

TEST_F(DrillTest, PeckDrillingBreaksChipsAboveEachLevel) {
  machine.position = C3dPoint(0, 0, 10);
  AddHoles({C3dPoint(0, 0)});
  engine.PeckDrill(2.0, -12.0, 2.0, 0.0, DRILLPATH_NO_LEAD, 3);
  // Between pecks the tool backs off only 2, to -2 and -6, and does not leave the hole; it rises
  // to the R plane once, after the final depth.
  EXPECT_EQ(machine.log, (Log{"PECK 2 2 -12 2 0 128 3 [-4 -8]", "LEVEL 1", "R 0,0,2", "F 0,0,-4", "R 0,0,-2",
                              "F 0,0,-8", "R 0,0,-6", "LEVEL 0", "F! 0,0,-12", "LEVEL 1", "R 0,0,2", "LEVEL 0",
                              "END"}));
}

TEST_F(DrillTest, OnePeckIsAPlainFeedToDepth) {
  machine.position = C3dPoint(0, 0, 10);
  AddHoles({C3dPoint(0, 0)});
  engine.PeckDrill(2.0, -12.0, 2.0, 0.0, DRILLPATH_NO_LEAD, 1);
  // With a single peck there are no levels above the bottom, so the record has no bracketed list
  // and the forced feed is the only cut.
  EXPECT_EQ(machine.log, (Log{"PECK 2 2 -12 2 0 128 1", "LEVEL 1", "R 0,0,2", "LEVEL 0", "F! 0,0,-12", "LEVEL 1",
                              "R 0,0,2", "LEVEL 0", "END"}));
}

// The steps at the bottom and on the way out, one hole per form.
TEST_F(DrillTest, BottomAndRetractOfEachForm) {
  using Routine = void (CPathEngine::*)(double, double, double, double, int, int);
  // One table can drive all the cycles because they share a signature; the type and position of
  // the machine choose between Z and X drilling.
  struct Case {
    const char* name;
    int machineType;
    Routine routine;
    int flags;
    double dwell;
    Log tail;  // after the forced feed to depth
  };
  // Boring and tapping put a spindle command before and after the feed out, and the no-reversal
  // option drops both. A dwell of 150 is still output, but as 0. Reaming to the clear plane feeds
  // only as far as the R plane and goes on by rapid.
  const Case cases[] = {
      {"mill drill", 1, &CPathEngine::Drill, DRILLPATH_DWELL, 1.5, {"DWELL 1.5", "R 0,0,2"}},
      {"mill ream", 1, &CPathEngine::Ream, 0, 0.0, {"F 0,0,2"}},
      {"mill ream to clear plane", 1, &CPathEngine::Ream, DRILLPATH_CLEAR_PLANE, 0.0, {"F 0,0,2", "R 0,0,50"}},
      {"mill bore", 1, &CPathEngine::Bore, DRILLPATH_DWELL, 1.0,
       {"DWELL 1", "SPINDLE 4", "F 0,0,2", "SPINDLE 1"}},
      {"mill tap", 1, &CPathEngine::Tap, DRILLPATH_DWELL, 2.0, {"DWELL 2", "SPINDLE 2", "F 0,0,2", "SPINDLE 3"}},
      {"mill tap, dwell out of range", 1, &CPathEngine::Tap, DRILLPATH_DWELL, 150.0,
       {"DWELL 0", "SPINDLE 2", "F 0,0,2", "SPINDLE 3"}},
      {"mill tap without reversal", 1, &CPathEngine::Tap, DRILLPATH_NO_REVERSAL, 0.0, {"F 0,0,2"}},
      {"lathe drill", 2, &CPathEngine::Drill, DRILLPATH_DWELL, 1.0, {"DWELL 1", "R 2,0,0"}},
      {"lathe ream", 2, &CPathEngine::Ream, 0, 0.0, {"F 2,0,0"}},
      {"lathe bore", 2, &CPathEngine::Bore, 0, 0.0, {"SPINDLE 4", "F 2,0,0", "SPINDLE 1"}},
      {"lathe tap never dwells", 2, &CPathEngine::Tap, DRILLPATH_DWELL, 2.0,
       {"SPINDLE 2", "F 2,0,0", "SPINDLE 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine.log.clear();
    machine.machineType = c.machineType;
    // The start lies outside the hole along the drilling axis: X for the lathe, Z for the mill.
    machine.position = c.machineType == 2 ? C3dPoint(10, 0, 0) : C3dPoint(0, 0, 10);
    // Resets the global level so that a row does not inherit it from the one before.
    g_RecordLevel = 0;
    AddHoles({C3dPoint(0, 0)});
    (engine.*c.routine)(2.0, -10.0, 2.0, c.dwell, c.flags | DRILLPATH_NO_LEAD, 1);
    Log tail;
    bool after = false;
    for (const std::string& line : machine.log) {
      // The forced feed opens the tail but is not part of it. If it never came, the tail would
      // stay empty and the row would fail, since all rows expect at least one line.
      if (line.rfind("F!", 0) == 0) {
        after = true;
      } else if (after && line.rfind("LEVEL", 0) != 0 && line != "END") {
        tail.push_back(line);
      }
    }
    EXPECT_EQ(tail, c.tail);
  }
}

TEST_F(DrillTest, OutOfRangeTappingDwellIsZeroAtEveryHoleAndInTheRecord) {
  machine.position = C3dPoint(0, 0, 10);
  AddHoles({C3dPoint(0, 0), C3dPoint(10, 0)});
  engine.Tap(2.0, -10.0, 2.0, 150.0, DRILLPATH_DWELL, 1);
  // Two holes show that the limit holds beyond the first one. The record below agrees: its dwell
  // is 0 while the dwell flag (4) stays set.
  EXPECT_EQ(machine.Lines("DWELL"), (Log{"DWELL 0", "DWELL 0"}));
  EXPECT_EQ(machine.Lines("TAP"), (Log{"TAP 2 2 -10 2 0 4 1"}));
}

TEST_F(DrillTest, OriginChangesCloseTheRecordAndNeverLeaveAnEmptyOne) {
  machine.position = C3dPoint(0, 0, 2);
  AddHoles({C3dPoint(1, 1)});
  AddOrigin(C3dPoint(100, 0), 2);
  AddOrigin(C3dPoint(200, 0), 3);
  AddHoles({C3dPoint(2, 2)});
  AddOrigin(C3dPoint(300, 0), 4);
  AddHoles({C3dPoint(3, 3)});
  engine.Drill(2.0, -10.0, 2.0, 0.0, 0, 1);
  Log records;
  for (const std::string& line : machine.log) {
    // Drops rapids and feeds by their first letter, leaving the cycle, level, origin and end
    // lines.
    if (line[0] != 'R' && line[0] != 'F') records.push_back(line);
  }
  // A record closes before an origin is output, and the next opens only when a hole follows.
  // Origins 2 and 3 therefore stand together with no record between them.
  EXPECT_EQ(records, (Log{"DRILL 2 2 -10 2 0 0 1", "LEVEL 1", "LEVEL 0", "LEVEL 1", "LEVEL 0", "END",
                          "ORIGIN 100,0,0 #2", "ORIGIN 200,0,0 #3", "DRILL 2 2 -10 2 0 0 1", "LEVEL 1", "LEVEL 0",
                          "LEVEL 1", "LEVEL 0", "END", "ORIGIN 300,0,0 #4", "DRILL 2 2 -10 2 0 0 1", "LEVEL 1",
                          "LEVEL 0", "LEVEL 1", "LEVEL 0", "END"}));
}

TEST_F(DrillTest, HolesArePlacedByTheWorkTransform) {
  machine.position = C3dPoint(0, 0, 2);
  g_WorkTransform->Translate(100.0, 50.0);
  AddHoles({C3dPoint(1, 2)});
  engine.Drill(2.0, -10.0, 2.0, 0.0, 0, 1);
  // The transform shifts the hole to 1 + 100 and 2 + 50; the depth stays -10.
  EXPECT_EQ(machine.Lines("F!"), (Log{"F! 101,52,-10"}));
}

TEST_F(DrillTest, EmptyHoleListMakesOnlyTheFirstMove) {
  machine.position = C3dPoint(0, 0, 10);
  engine.Drill(2.0, -10.0, 2.0, 0.0, DRILLPATH_CLEAR_PLANE, 1);
  // No record is opened without a hole, so neither a level nor an end line appears.
  EXPECT_EQ(machine.log, (Log{"Z 50"}));
  machine.log.clear();
  machine.machineType = 2;
  engine.Drill(20.0, -10.0, 2.0, 0.0, 0, 1);
  // The lathe moves out in X to its R plane, 20. The position is not reset between the two calls.
  EXPECT_EQ(machine.log, (Log{"R 20,0,50"}));
}

TEST_F(DrillTest, StoppedRunEndsTheWalkButClosesTheRecordAndClearsTheList) {
  machine.position = C3dPoint(0, 0, 2);
  // The hook clears the run flag during the first hole's forced feed, so the stop arrives with the
  // tool at full depth.
  machine.onNote = [](const std::string& line) {
    if (line.rfind("F!", 0) == 0) g_Running = 0;
  };
  AddHoles({C3dPoint(1, 1), C3dPoint(2, 2)});
  engine.Drill(2.0, -10.0, 2.0, 0.0, 0, 1);
  // The hole in progress is still retracted to the R plane before the record closes; only the
  // second hole is skipped.
  EXPECT_EQ(machine.log, (Log{"DRILL 2 2 -10 2 0 0 1", "LEVEL 1", "R 1,1,2", "LEVEL 0", "F! 1,1,-10", "LEVEL 1",
                              "R 1,1,2", "LEVEL 0", "END"}));
  EXPECT_TRUE(engine.m_lstContour.IsEmpty());
}

TEST_F(DrillTest, DrillAtPointGoesFromTheClearPlaneToTheSurfaceDepth) {
  machine.position = C3dPoint(0, 0, 10);
  machine.workSurface = 1.0;
  machine.cldist = 5.0;
  // A named variable is needed because CycleAtPoint takes the point by reference and can change
  // it. Its Z is relative to the work surface: -8 + 1 gives the depth -7.
  C3dPoint point(10, 20, -8);
  engine.CycleAtPoint(point, 1, 1);
  EXPECT_EQ(machine.log, (Log{"Z 50", "DRILL 50 5 -7 4 0 2 1", "LEVEL 1", "R 10,20,50", "R 10,20,5", "LEVEL 0",
                              "F! 10,20,-7", "LEVEL 1", "R 10,20,50", "LEVEL 0", "END"}));
  EXPECT_TRUE(engine.m_lstContour.IsEmpty());

  machine.log.clear();
  engine.CycleAtPoint(point, 1, 4);
  // More than one peck turns the same request into a peck cycle. From the surface at 1 down to -7
  // is 8, so four pecks step by 2. The depth is again -7, so the surface offset was not written
  // back to the point.
  EXPECT_EQ(machine.Lines("PECK"), (Log{"PECK 50 5 -7 4 0 2 4 [-1 -3 -5]"}));

  // With no memory for its point the cycle says so and moves nowhere.
  machine.log.clear();
  // Clears earlier messages so that the count below belongs to this call alone.
  messages.Clear();
  {
    // The limit lasts only for this block, so the checks after it run without it.
    const CInsertLimit limit(0);
    engine.CycleAtPoint(point, 1, 1);
  }
  EXPECT_TRUE(machine.log.empty());
  EXPECT_EQ(messages.Ids().size(), 1u);
  EXPECT_NE(engine.m_nError, 0);
}

TEST_F(DrillTest, MoveToPointChangesBetweenRapidAndFeedAtTheCldistPlane) {
  struct Case {
    const char* name;
    C3dPoint current;
    C3dPoint point;  // Z relative to the work surface (0)
    Log moves;
  };
  // The crossing is interpolated along the line to the plane at 5. From Z 10 to -5 it lies a third
  // of the way, at X 3.333; from -2 to 8 it lies at 0.7, giving 7,14. A start on the plane itself
  // adds no zero-length rapid.
  const Case cases[] = {
      {"above to below", C3dPoint(0, 0, 10), C3dPoint(10, 0, -5), {"R 3.333,0,5", "F 10,0,-5"}},
      {"below to above", C3dPoint(0, 0, -2), C3dPoint(10, 20, 8), {"F 7,14,5", "R 10,20,8"}},
      {"both above", C3dPoint(0, 0, 10), C3dPoint(10, 0, 6), {"R 10,0,6"}},
      {"both below", C3dPoint(0, 0, 2), C3dPoint(10, 0, -3), {"F 10,0,-3"}},
      {"from the plane itself", C3dPoint(0, 0, 5), C3dPoint(10, 0, -5), {"F 10,0,-5"}},
      {"straight down", C3dPoint(10, 0, 10), C3dPoint(10, 0, -5), {"R 10,0,5", "F 10,0,-5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine.log.clear();
    machine.position = c.current;
    // The table is const and the call needs a point it may modify, so it gets a copy.
    C3dPoint point = c.point;
    engine.CycleAtPoint(point, 2, 1);
    EXPECT_EQ(machine.log, c.moves);
  }
}

TEST_F(DrillTest, CycleAtPointMapsThePointThroughTheOperationTransform) {
  g_OperationTransform->Translate(5.0, 0.0);
  C3dPoint point(1, 2, 3);
  engine.CycleAtPoint(point, 7, 1);
  // The mapped point is handed back to the caller, 1 + 5 = 6 in X, even for type 7, which logs no
  // move.
  EXPECT_EQ(Pt(point), "6,2,3");
  EXPECT_TRUE(machine.log.empty());
}

}  // namespace
}  // namespace pathtest
