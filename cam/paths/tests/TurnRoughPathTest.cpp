// Turning and facing roughing: pass counts and steps (an exact multiple of
// the depth of cut takes one pass more), box turning inside its record
// with the finishing allowances and the tool's retract, the last pass just
// beyond the finish line, facing past the centre line, inside turning,
// passes stretched to a raw-material boundary without a record, a start
// point inside the raw material, a cancelled run, and memory running out.
#include "LathePathTestSupport.h"
#include "paths/PathGeometry.h"
#include "testing/FailingInserts.h"

namespace pathtest {
namespace {

TEST(TurnSizes, PassCountsAndSteps) {
  struct Case {
    double distance, depth;
    int count;
    double step;
  } cases[] = {
      {19.5, 2.0, 10, 1.95},
      {10.0, 2.0, 6, 10.0 / 6.0},  // an exact multiple takes one more
      {10.0, 12.0, 1, 10.0},
      {10.0, 10.0, 2, 5.0},
      {-10.0, 2.0, 6, -10.0 / 6.0},
  };
  for (const Case& c : cases) {
    const CGrooveSteps p = RoughingPasses(c.distance, c.depth);
    EXPECT_EQ(p.count, c.count) << c.distance << " / " << c.depth;
    EXPECT_DOUBLE_EQ(p.step, c.step) << c.distance << " / " << c.depth;
  }
}

class TurnRoughTest : public LatheFixture {
 protected:
  void SetUp() override {
    LatheFixture::SetUp();
    lathe.toolType = 6;
    // Edge bisector straight up: the retract lifts off the surface.
    lathe.primaryAngle = 45.0;
    lathe.includedAngle = 90.0;
    engine.m_dTurnValue = 1.0;
    lathe.position = C3dPoint(60, 50, 0);
  }
  void Turn(C3dPoint start, C3dPoint end, double allowZ, double allowX, int external = 1, int type = 1) {
    ReportEngineStatus(engine.TurnRoughing(start, end, allowZ, allowX, external, type, nullptr));
  }
  // A closed rectangle of raw material in the first work list.
  void Stock(double x1, double y1, double x2, double y2) {
    SetRectangle(engine.m_lstContour, "Stock", x1, y1, x2, y2);
  }
};

TEST_F(TurnRoughTest, BoxTurningCutsItsPassesInsideTheRecord) {
  Turn(C3dPoint(50, 40, 0), C3dPoint(10, 20, 0), 0.2, 0.5);
  const Log& log = lathe.log;
  ASSERT_GE(log.size(), 7u);
  EXPECT_EQ(Log(log.begin(), log.begin() + 7),
            (Log{"R 50,40,0", "BOXTURN 50,40,0 10.2,20.5,0 1", "LEVEL 1", "F 50,38.05,0", "F 10.2,38.05,0",
                 "R 10.2,39.05,0", "R 50,39.05,0"}));
  EXPECT_EQ(lathe.Lines("F 10.2,").size(), 10u);
  EXPECT_DOUBLE_EQ(engine.m_dPassStep, 1.95);
  // The last pass lies just beyond the finish radius.
  double lowest = 1e9;
  for (const C3dPoint& p : lathe.ends) lowest = std::min(lowest, p.y);
  EXPECT_NEAR(lowest, 20.5 - 2e-5, 1e-9);
  EXPECT_EQ(Log(log.end() - 4, log.end()), (Log{"R 50,40,0", "LEVEL 0", "R! 50,40,0", "END"}));
  EXPECT_FALSE(engine.m_lstContour.m_bInUse);
  EXPECT_FALSE(engine.m_lstPasses.m_bInUse);
}

TEST_F(TurnRoughTest, RapidInfeedAndInsideTurning) {
  engine.m_bRapidInfeed = 1;
  Turn(C3dPoint(30, 20, 0), C3dPoint(0, 10, 0), 0.0, 0.0, 0);
  ASSERT_GE(lathe.log.size(), 5u);
  EXPECT_EQ(lathe.log[1], "BOXTURN 30,-10,0 0,-20,0 0");
  EXPECT_EQ(lathe.log[3], "R 30,-11.667,0");
}

TEST_F(TurnRoughTest, FacingRunsPastTheCentreLine) {
  Turn(C3dPoint(20, 30, 0), C3dPoint(0, -1, 0), 0.0, 0.0, 1, 0);
  const Log& log = lathe.log;
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log[1], "BOXFACE 20,30,0 0,-1,0 1");
  EXPECT_EQ(log[3], "F 18.182,30,0");
  EXPECT_EQ(log[4], "F 18.182,-1,0");
  EXPECT_EQ(lathe.Lines("F ").size(), 22u);  // 11 passes
  double leftmost = 1e9;
  for (const C3dPoint& p : lathe.ends) leftmost = std::min(leftmost, p.x);
  EXPECT_NEAR(leftmost, -2e-5, 1e-9);
}

TEST_F(TurnRoughTest, RawMaterialEndsThePassesAndWritesNoRecord) {
  Stock(30, 20, 50, 40);
  Turn(C3dPoint(50, 40, 0), C3dPoint(10, 20, 0), 0.2, 0.5);
  const Log& log = lathe.log;
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(Log(log.begin(), log.begin() + 3), (Log{"R 50,40,0", "F 50,38.05,0", "F 30,38.05,0"}));
  EXPECT_TRUE(lathe.Lines("BOX").empty());
  EXPECT_TRUE(lathe.Lines("END").empty());
  EXPECT_TRUE(lathe.Lines("LEVEL").empty());
  EXPECT_EQ(log.back(), "R 50,40,0");
  EXPECT_FALSE(engine.m_lstContour.m_bInUse);
}

TEST_F(TurnRoughTest, StartInsideTheRawMaterialIsRefused) {
  Stock(5, 15, 60, 45);
  Turn(C3dPoint(50, 40, 0), C3dPoint(10, 20, 0), 0.2, 0.5);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_PATH_TURN_START_IN_STOCK});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(lathe.log, (Log{"R 50,40,0"}));
}

TEST_F(TurnRoughTest, CancelStillClosesTheRecord) {
  lathe.onNote = [](const std::string& line) {
    if (line == "F 10.2,36.1,0") g_UserCancel = 1;
  };
  Turn(C3dPoint(50, 40, 0), C3dPoint(10, 20, 0), 0.2, 0.5);
  EXPECT_EQ(lathe.Lines("F 10.2,").size(), 2u);
  EXPECT_EQ(lathe.log.back(), "END");
  EXPECT_EQ(g_RecordLevel, 0);
}

}  // namespace
}  // namespace pathtest

namespace pathtest {
namespace {

class TurnProfileTest : public TurnRoughTest {
 protected:
  // The finished part: radius 30 right of X 30, radius 20 left of it.
  void SteppedProfile() {
    Profile({{55, 30}, {30, 30}, {30, 20}, {5, 20}});
  }
  void Profile(std::initializer_list<std::pair<double, double>> points) {
    CLinkList& list = engine.m_lstPasses;
    list.Init("Profile");
    const std::pair<double, double>* previous = nullptr;
    for (const auto& p : points) {
      if (previous) list.AddTail(CSpan(C3dPoint(previous->first, previous->second, 0), C3dPoint(p.first, p.second, 0)));
      previous = &p;
    }
  }
  void Cut() {
    const C3dRect limits(C3dPoint(10, 20, 0), C3dPoint(50, 40, 0));
    C3dPoint start(50, 40, 0), end(10, 20, 0);
    ReportEngineStatus(engine.TurnRoughing(start, end, 0.0, 0.0, 1, 1, &limits));
  }
};

TEST_F(TurnProfileTest, ProfileGoesIntoTheRecordAndThePassesKeepOutOfThePart) {
  SteppedProfile();
  Cut();
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_EQ(lathe.Lines("TURN"), (Log{"TURN 50,40,0 10,20,0 1"}));
  EXPECT_EQ(lathe.Lines("GEOM"), (Log{"GEOM first 50,30,0 30,30,0", "GEOM 30,30,0 30,20,0", "GEOM 30,20,0 10,20,0",
                                      "GEOM 10,20,0 10,40,0"}));
  bool belowStep = false;
  for (const C3dPoint& p : lathe.ends) {
    EXPECT_FALSE(p.x > 30.0 + 1e-6 && p.y < 30.0 - 1e-6) << p.x << "," << p.y;
    if (std::fabs(p.x - 10.0) < 1e-9 && p.y < 30.0 - 1e-6) belowStep = true;
  }
  EXPECT_TRUE(belowStep);  // the passes under radius 30 still reach the left end
  EXPECT_EQ(lathe.log.back(), "END");
  EXPECT_FALSE(engine.m_lstPasses.m_bInUse);
}

TEST_F(TurnProfileTest, RefusalsStillCloseTheRecordAndCutNothing) {
  struct Case {
    std::vector<std::pair<double, double>> points;
    UINT id;
  } cases[] = {
      {{{55, 45}, {30, 45}, {30, 20}, {5, 20}}, IDS_PATH_TURN_START_IN_PROFILE},
      {{{100, 30}, {80, 50}}, IDS_PATH_TURN_PROFILE_OUTSIDE},
  };
  for (const Case& c : cases) {
    StartCase();
    lathe.position = C3dPoint(60, 50, 0);
    CLinkList& list = engine.m_lstPasses;
    list.Init("Profile");
    for (size_t i = 1; i < c.points.size(); ++i) {
      list.AddTail(CSpan(C3dPoint(c.points[i - 1].first, c.points[i - 1].second, 0),
                         C3dPoint(c.points[i].first, c.points[i].second, 0)));
    }
    Cut();
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{c.id});
    EXPECT_TRUE(g_AbortFlag);
    EXPECT_TRUE(lathe.Lines("F ").empty());
    EXPECT_EQ(lathe.log.back(), "END");
  }
}

// Memory running out at any one insert of the run (the part polygon's
// copy, the clipped profile, its leads): the run is the one made with no
// limit, move for move, or refused with the memory message, cutting
// nothing and still closing its record.
TEST_F(TurnProfileTest, MemoryRunningOutIsRefusedBeforeAnyCut) {
  struct Outcome {
    Log log;
    std::vector<UINT> messages;
  };
  const auto run = [&](long inserts) {
    StartCase();
    lathe.position = C3dPoint(60, 50, 0);
    SteppedProfile();
    {
      const CInsertLimit limit(inserts);
      Cut();
    }
    return Outcome{lathe.log, messages.Ids()};
  };
  const Outcome whole = run(-1);
  ASSERT_TRUE(whole.messages.empty());
  ASSERT_FALSE(lathe.Lines("F ").empty());
  const long lost = FailEachInsertInTurn(
      run,
      [&](const Outcome& o) {
        EXPECT_EQ(o.messages, std::vector<UINT>{IDS_OFFSET_NO_MEMORY});
        EXPECT_TRUE(lathe.Lines("F ").empty());
        EXPECT_EQ(o.log.back(), "END");
      },
      [&](const Outcome& o) { EXPECT_EQ(o.log, whole.log); });
  EXPECT_GT(lost, 0);
  g_AbortFlag = false;
}

}  // namespace
}  // namespace pathtest
