// Screw cutting: infeed depth tables of the vee tool's square-root rule and
// the form tool's equal steps, the pitch from lead or threads per inch,
// form-tool positions across the width (a tool at least as wide as the
// thread still cuts once), the moves of one pass with a straight or flank
// infeed and a plain or run-out retract, multi-start records, the side flip,
// a cancelled run that still closes its record, and the record's levels on
// the document's machine tool.
#include "LathePathTestSupport.h"
#include "model/ClCycle.h"
#include "paths/MachineToolLink.h"
#include "paths/PathGeometry.h"
#include "testing/MachineTestSupport.h"

namespace pathtest {
namespace {

TEST(ThreadSizes, InfeedDepthsFollowTheToolsRule) {
  struct Case {
    int toolType, rough, finish;
    std::vector<double> depths;
  } cases[] = {
      {8, 4, 2, {0.5, 0.70711, 0.86603, 1.0, 1.0, 1.0}},
      {9, 3, 2, {0.25, 0.5, 0.75, 0.875, 1.0}},
      {9, 3, 0, {0.25, 0.5, 0.75}},
      {8, 0, 0, {1.0}},  // at least one roughing pass
  };
  for (const Case& c : cases) {
    const std::vector<double> got = ThreadDepths(c.toolType, 1.0, c.rough, c.finish);
    ASSERT_EQ(got.size(), c.depths.size()) << c.toolType << " " << c.rough << " " << c.finish;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.depths[i], 1e-5) << i;
  }
}

TEST(ThreadSizes, PitchAndWidthPositions) {
  EXPECT_DOUBLE_EQ(ThreadPitch(3.0, 2, 2), 1.5);  // lead shared by the starts
  EXPECT_DOUBLE_EQ(ThreadPitch(25.4, 4, 3), 1.0);  // threads per inch
  EXPECT_DOUBLE_EQ(ThreadPitch(1.25, 0, 2), 1.25);

  struct Case {
    double width, toolWidth;
    int count;
    double spacing;
  } cases[] = {
      {5.0, 2.0, 3, 1.5},
      {4.0, 2.0, 3, 1.0},
      {2.0, 2.0, 1, 0.0},  // as wide as the thread
      {1.0, 2.0, 1, 0.0},  // wider than the thread
      {0.0, 2.0, 1, 0.0},
      {3.0, 0.0, 1, 0.0},  // a tool of no width
  };
  for (const Case& c : cases) {
    const CWidthPositions p = ThreadWidthPositions(c.width, c.toolWidth);
    EXPECT_EQ(p.count, c.count) << c.width << " / " << c.toolWidth;
    EXPECT_DOUBLE_EQ(p.spacing, c.spacing) << c.width << " / " << c.toolWidth;
  }
}

class ScrewTest : public LatheFixture {
 protected:
  void SetUp() override {
    LatheFixture::SetUp();
    lathe.toolType = 8;
    engine.m_dCycleRetract = 2.0;
  }
  // A thread from X 10 to X -20 on radius 10 (end radius endY), depth 1,
  // one roughing pass unless told.
  void Cut(double W, double FA, double RD, int NR, int NF, int NS, double FR, int FT, int EX, double endY = 10.0) {
    C3dPoint start(10, 10, 0), end(-20, endY, 0);
    engine.ScrewCycle(start, end, 1.0, W, FA, RD, NR, NF, NS, FR, FT, EX);
  }
};

TEST_F(ScrewTest, OnePassFeedsInThreadsAndRetracts) {
  Cut(0, 0, 0, 1, 0, 1, 1.5, 0, 1);
  EXPECT_EQ(lathe.log, (Log{"R 10,12,0", "THREAD 10,10,0 -20,10,0 1 0 0 0 1 0 1 1.5 0 1", "LEVEL 1", "R 10,10,0",
                            "F 10,9,0", "S -20,9,0", "R -20,12,0", "LEVEL 0", "R! 10,12,0", "END"}));
}

TEST_F(ScrewTest, FlankInfeedThreadsAlongTheFlank) {
  Cut(0, 30, 0, 1, 0, 1, 1.5, 0, 1);
  // d tan 30 = 0.577 back along X, as a threading move.
  EXPECT_EQ(lathe.Lines("S "), (Log{"S 9.423,9,0", "S -20,9,0"}));
  EXPECT_TRUE(lathe.Lines("F ").empty());
}

TEST_F(ScrewTest, RunOutKeepsThreadingWhilePullingOutOfATaper) {
  // Taper 3 over -30: run-out to X -22 at 15 - 3 x 2 / -30 = 15.2.
  Cut(0, 0, 2, 1, 0, 1, 1.5, 0, 1, 13.0);
  EXPECT_EQ(lathe.Lines("S "), (Log{"S -20,12,0", "S -22,15.2,0"}));
}

TEST_F(ScrewTest, EveryStartHasItsOwnRecordOnePitchFurtherAlong) {
  Cut(0, 0, 0, 2, 1, 2, 3.0, 2, 1);
  EXPECT_EQ(lathe.Lines("THREAD"), (Log{"THREAD 10,10,0 -20,10,0 1 0 0 0 2 1 2 3 2 1",
                                        "THREAD 11.5,10,0 -20,10,0 1 0 0 0 2 1 2 3 2 1"}));
  EXPECT_EQ(lathe.Lines("END").size(), 2u);
  // Square-root depths, the finishing pass at full depth, for each start.
  EXPECT_EQ(lathe.Lines("S "), (Log{"S -20,9.293,0", "S -20,9,0", "S -20,9,0", "S -20,9.293,0", "S -20,9,0",
                                    "S -20,9,0"}));
}

TEST_F(ScrewTest, FormToolStepsAcrossTheWidthAndCutsOnceWhenAsWide) {
  lathe.toolType = 9;
  lathe.toolWidth = 2.0;
  struct Case {
    double W;
    Log starts;
  } cases[] = {
      {5.0, {"R 10,12,0", "R 11.5,12,0", "R 13,12,0"}},
      {2.0, {"R 10,12,0"}},
      {1.0, {"R 10,12,0"}},
      {0.0, {"R 10,12,0"}},
  };
  for (const Case& c : cases) {
    StartCase();
    Cut(c.W, 0, 0, 1, 0, 1, 1.5, 0, 1);
    Log opens;
    for (size_t i = 1; i < lathe.log.size(); ++i) {
      if (lathe.log[i].rfind("THREAD", 0) == 0) opens.push_back(lathe.log[i - 1]);
    }
    EXPECT_EQ(opens, c.starts) << "W " << c.W;
    // Form tool, one roughing pass: half the depth.
    EXPECT_EQ(lathe.Lines("S ").front().substr(0, 10), "S -20,9.5,") << "W " << c.W;
  }
}

TEST_F(ScrewTest, SideAndFlip) {
  // Tool side 0 cuts below the axis.
  lathe.toolSide = 0;
  lathe.approachZ = 1;
  Cut(0, 0, 0, 1, 0, 1, 1.5, 0, 1);
  EXPECT_EQ(lathe.log.front(), "R 10,-12,0");
  EXPECT_EQ(lathe.Lines("S "), (Log{"S -20,-9,0"}));

  // Turret 1 with a positive axial approach flips the radii; the record
  // keeps them as given.
  StartCase();
  lathe.toolSide = 1;
  Cut(0, 0, 0, 1, 0, 1, 1.5, 0, 0);
  EXPECT_EQ(lathe.log.front(), "R 10,-8,0");
  EXPECT_EQ(lathe.Lines("THREAD"), (Log{"THREAD 10,10,0 -20,10,0 -1 0 0 0 1 0 1 1.5 0 0"}));
  EXPECT_EQ(lathe.Lines("S "), (Log{"S -20,-11,0"}));

  // The flag EX keeps the side as given.
  StartCase();
  Cut(0, 0, 0, 1, 0, 1, 1.5, 0, 1);
  EXPECT_EQ(lathe.log.front(), "R 10,12,0");
}

TEST_F(ScrewTest, CancelEndsThePassesButClosesTheRecord) {
  lathe.onNote = [](const std::string& line) {
    if (line.rfind("S ", 0) == 0) g_UserCancel = 1;
  };
  Cut(0, 0, 0, 4, 0, 2, 1.5, 0, 1);
  EXPECT_EQ(lathe.Lines("THREAD").size(), 1u);
  EXPECT_EQ(lathe.log.back(), "END");
  EXPECT_EQ(g_RecordLevel, 0);
}

}  // namespace
}  // namespace pathtest

namespace {

// The cycle on the document's machine tool with CL output on: the record
// holds the passes at level 1 and the final return at level 0.
class ScrewOnMachineTest : public MachineTest {};

TEST_F(ScrewOnMachineTest, ThreadRecordHoldsItsPasses) {
  RegisterPathMessages();
  StartOutput();
  mt.SetMachineType(2);
  CTool tool = TurnTool("Gwint");
  tool.m_nKind = TOOL_Threading;
  mt.DefineTool(1, tool, 0, 0, 0, 8, 1);
  mt.SelectTool(1, 0, 0, FALSE);
  g_Running = 1;
  g_RecordLevel = 0;
  CMachineToolLink link(mt);
  CPathEngine engine(&link);
  engine.m_dCycleRetract = 2.0;
  C3dPoint start(10, 10, 0), end(-20, 10, 0);
  engine.ScrewCycle(start, end, 1.0, 0.0, 0.0, 0.0, 1, 0, 1, 1.5, 0, 1);

  CCLdata* record = mt.clList.GetTail();
  ASSERT_STREQ(record->GetKeyword(), "SCRCUT");
  std::vector<std::string> levels;
  for (CCLdata* r : *GetClExpansion(*record)) levels.push_back(std::string(r->GetKeyword()) + " @" +
                                                               std::to_string(r->m_wLevel));
  ASSERT_EQ(levels.size(), 5u);
  EXPECT_EQ(levels.back(), "GOTO @0");
  for (size_t i = 0; i + 1 < levels.size(); ++i) EXPECT_EQ(levels[i].substr(levels[i].size() - 2), "@1") << i;
  EXPECT_EQ(mt.GetCurrentList(), &mt.clList);
  g_Running = 0;
}

}  // namespace
