// Hatch clearance: the corner hatching starts from at each angle, lines
// through a vertex or touching the boundary, the stepover retry when the
// crossings cannot be paired and the failure after the last try, the area
// too narrow for any pass, zig-zag passes joined along the boundary the
// shorter way round, one-way passes all cut the same way, and memory
// running out at any insert.
#include <gtest/gtest.h>

#include "OffsetEmitSupport.h"
#include "core/AbortFlag.h"
#include "core/UiSeams.h"

using namespace offsettest;

namespace {

class CToolpathRuns : public CProgressSink {
 public:
  int runs = 0;
  void BeginProgress(int count, const char* text) override {
    if (count > 0 && std::string(text) == "Obliczanie ścieżki narzędzia") ++runs;
  }
  void StepProgress() override {}
};

std::string Describe(const CSpan& s) { return Num(s.m_ptStart.x) + "," + Num(s.m_ptStart.y) + ">" +
                                              Num(s.m_ptEnd.x) + "," + Num(s.m_ptEnd.y); }

std::vector<std::string> Describe(const CLinkList& list) {
  std::vector<std::string> out;
  for (const CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) out.push_back(Describe(*n->pSpan));
  return out;
}

class HatchTest : public OffsetFixture {
 protected:
  void SetUp() override {
    OffsetFixture::SetUp();
    g_AbortFlag = false;
    engine.m_pMachine = &machine;
    engine.m_bNoProgress = 1;
    engine.m_dToolDiameter = 10.0;
    engine.m_dStepover = 0.4;
    engine.m_nClearStyle = 1;
    engine.m_lstPasses.Init("Pass4.tmp");
    out.Init("out");
  }
  void TearDown() override {
    g_AbortFlag = false;
    OffsetFixture::TearDown();
  }
  // The cutter-centre boundary: the square 5..25 inside a part of 0..30.
  void SquareBoundary() {
    AddSquare(engine.m_lstPasses, 5, 5, 20, 1);
    AddSquare(engine.m_lstContour, 0, 0, 30, 1);
    Mark(engine.m_lstPasses);
    Mark(engine.m_lstContour);
  }
  static void Mark(CLinkList& list) {
    for (CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) n->pSpan->m_nState = COffsetEngine::kOutput;
  }
  // Clears the rectangle; a refusal is reported as the operation would.
  bool Clear(const C3dRect& rect) { return ReportEngineStatus(engine.LinearClear(rect, engine.m_lstContour, &out)); }

  CMovingMachine machine;
  COffsetEngine engine;
  CLinkList out;
};

const C3dRect kPart(C3dPoint(0, 0), C3dPoint(30, 30));

TEST_F(HatchTest, HatchingStartsFromTheCornerOfItsAngle) {
  struct Case {
    double angle;
    C3dPoint corner;  // of the boundary, nearest the first pass
  } cases[] = {
      {0, {25, 25}}, {45, {5, 25}}, {90, {25, 25}}, {135, {5, 5}}, {225, {25, 5}}, {315, {25, 25}},
  };
  for (const Case& c : cases) {
    out.RemoveAll();
    engine.m_lstPasses.RemoveAll();
    engine.m_lstContour.RemoveAll();
    SquareBoundary();
    engine.m_dClearAngle = c.angle;
    ASSERT_TRUE(Clear(kPart)) << c.angle;
    ASSERT_FALSE(out.IsEmpty()) << c.angle;
    const CSpan& first = *out.GetHeadNode()->pSpan;
    const CSpan& last = *out.GetTailNode()->pSpan;
    const C3dPoint mid = first.GetMidPoint();
    EXPECT_LT(first.GetMidPoint().Distance(c.corner), last.GetMidPoint().Distance(c.corner)) << c.angle;
    // The first pass is the one nearest that corner.
    for (const CLinkNode* n = out.GetHeadNode()->pNext; n; n = n->pNext) {
      EXPECT_LE(mid.Distance(c.corner), n->pSpan->GetMidPoint().Distance(c.corner) + 1e-9) << c.angle;
    }
  }
  EXPECT_TRUE(messages.Ids().empty());
}

TEST_F(HatchTest, OneWayPassesAllRunTheSameWay) {
  SquareBoundary();
  ASSERT_TRUE(Clear(kPart));
  // Lines 4 apart from the top of the part: 30 and 26 miss the boundary.
  EXPECT_EQ(Describe(out), (std::vector<std::string>{"5,22>25,22", "5,18>25,18", "5,14>25,14", "5,10>25,10",
                                                     "5,6>25,6"}));
}

TEST_F(HatchTest, ZigZagPassesAreJoinedAlongTheBoundary) {
  SquareBoundary();
  engine.m_nClearStyle = 2;
  ASSERT_TRUE(Clear(kPart));
  EXPECT_EQ(Describe(out), (std::vector<std::string>{"5,22>25,22", "25,22>25,18", "25,18>5,18", "5,18>5,14",
                                                     "5,14>25,14", "25,14>25,10", "25,10>5,10", "5,10>5,6",
                                                     "5,6>25,6"}));
}

TEST_F(HatchTest, FollowingTheBoundaryTakesTheShorterWayRound) {
  SquareBoundary();
  CLinkNode* bottom = engine.m_lstPasses.GetHeadNode();
  CLinkNode* right = bottom->pNext;
  CLinkNode* top = right->pNext;
  engine.FollowBoundary(engine.m_lstPasses, right, top, C3dPoint(25, 22), C3dPoint(20, 25), &out);
  EXPECT_EQ(Describe(out), (std::vector<std::string>{"25,22>25,25", "25,25>20,25"}));
  out.RemoveAll();
  engine.FollowBoundary(engine.m_lstPasses, right, bottom, C3dPoint(25, 22), C3dPoint(20, 5), &out);
  EXPECT_EQ(Describe(out), (std::vector<std::string>{"25,22>25,5", "25,5>20,5"}));
  out.RemoveAll();
  engine.FollowBoundary(engine.m_lstPasses, right, nullptr, C3dPoint(25, 22), C3dPoint(20, 5), &out);
  EXPECT_TRUE(out.IsEmpty());
}

TEST_F(HatchTest, LineThroughVerticesCountsEachOnceAndATouchCutsNothing) {
  // A diamond: the line at y 15 meets two vertices, the lines at 25 and 5
  // only touch a vertex.
  AddPolygon(engine.m_lstPasses, {{15, 5}, {25, 15}, {15, 25}, {5, 15}}, 1);
  Mark(engine.m_lstPasses);
  engine.m_dStepover = 0.5;
  ASSERT_TRUE(Clear(kPart));
  EXPECT_EQ(Describe(out), (std::vector<std::string>{"10,20>20,20", "5,15>25,15", "10,10>20,10"}));
}

TEST_F(HatchTest, UnpairedCrossingsRetryWithASmallerStepover) {
  // A notch whose bottom vertex lies on the line at y 10: three crossings
  // there, so the hatch is redone with 95 % of the stepover: lines at 25,
  // 20.25 (above the shape), 15.5 ...
  AddPolygon(engine.m_lstPasses, {{0, 0}, {20, 0}, {20, 20}, {10, 10}, {0, 20}}, 1);
  Mark(engine.m_lstPasses);
  engine.m_dStepover = 0.5;
  ASSERT_TRUE(Clear(C3dRect(C3dPoint(-5, -5), C3dPoint(25, 25))));
  std::vector<double> ys;
  for (const CLinkNode* n = out.GetHeadNode(); n; n = n->pNext) {
    if (ys.empty() || std::fabs(ys.back() - n->pSpan->m_ptStart.y) > 1e-9) ys.push_back(n->pSpan->m_ptStart.y);
  }
  ASSERT_EQ(ys.size(), 4u);
  for (size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], 15.5 - 4.75 * static_cast<double>(i), 1e-9) << i;
}

TEST_F(HatchTest, CrossingsThatNeverPairFailAfterElevenTries) {
  for (const double x : {5.0, 10.0, 15.0}) {
    engine.m_lstPasses.AddTail(OutputLine({x, 0}, {x, 20}))->pSpan->m_nID = static_cast<int16_t>(x);
  }
  CToolpathRuns runs;
  CScopedProgressSink scoped(runs);
  engine.m_bNoProgress = 0;
  EXPECT_FALSE(Clear(C3dRect(C3dPoint(0, 0), C3dPoint(20, 20))));
  EXPECT_EQ(runs.runs, 11);
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{33663}));
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_TRUE(out.IsEmpty());
}

TEST_F(HatchTest, AreaTooNarrowForAnyPass) {
  AddPolygon(engine.m_lstPasses, {{10, 10.2}, {11, 10.2}, {11, 10.8}, {10, 10.8}}, 1);
  Mark(engine.m_lstPasses);
  EXPECT_FALSE(Clear(C3dRect(C3dPoint(0, 0), C3dPoint(20, 20))));
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{33512}));
  EXPECT_TRUE(g_AbortFlag);
}

TEST_F(HatchTest, RefusalIsReturnedWithoutBeingShown) {
  AddPolygon(engine.m_lstPasses, {{10, 10.2}, {11, 10.2}, {11, 10.8}, {10, 10.8}}, 1);
  Mark(engine.m_lstPasses);
  const CEngineStatus status = engine.LinearClear(C3dRect(C3dPoint(0, 0), C3dPoint(20, 20)), engine.m_lstContour, &out);
  EXPECT_EQ(status.GetMessageId(), 33512u);
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_FALSE(g_AbortFlag);
}

TEST_F(HatchTest, NoStepoverGivesOneLineAndEnds) {
  SquareBoundary();
  engine.m_dStepover = 0.0;
  EXPECT_TRUE(Clear(C3dRect(C3dPoint(0, 0), C3dPoint(30, 15))));
  EXPECT_EQ(Describe(out), (std::vector<std::string>{"5,15>25,15"}));
}

TEST_F(HatchTest, PassesAreCutThroughTheMachineWithoutAList) {
  SquareBoundary();
  engine.m_nSide = 1;
  engine.SetCutterComp(1);
  machine.position = C3dPoint(0, 0, 60);
  ASSERT_TRUE(engine.LinearClear(kPart, engine.m_lstContour, nullptr).Succeeded());
  // Five passes, each reached from the clear plane; no compensation.
  EXPECT_EQ(machine.Cuts().size(), 5u);
  for (const int side : machine.cutcoms) EXPECT_EQ(side, 0);
  EXPECT_EQ(engine.m_nSide, 0);
}

// Memory running out at any one insert of a hatch, first to last (the
// crossings, the passes handed back): a lost crossing would pair the wrong
// ones and cut across an island. Each run is the run with no limit or
// fails with the memory message, cutting and handing back nothing.
TEST_F(HatchTest, MemoryRunningOutAtAnyInsertCutsNothing) {
  for (const bool bList : {true, false}) {
    for (const int style : {1, 2}) {
      SCOPED_TRACE(testing::Message() << (bList ? "handed back" : "cut") << ", style " << style);
      ExpectEachLostInsertToFailTheRun([&](long inserts) {
        EngineOnMachine run(10.0, 0.4);
        COffsetEngine& e = run.engine;
        e.m_nClearStyle = style;
        e.m_lstPasses.Init("Pass4.tmp");
        // An island inside the square: each line crosses it twice.
        AddSquare(e.m_lstPasses, 5, 5, 20, 1);
        AddSquare(e.m_lstPasses, 12, 12, 6, 2);
        AddSquare(e.m_lstContour, 0, 0, 30, 1);
        Mark(e.m_lstPasses);
        Mark(e.m_lstContour);
        CLinkList list;
        list.Init("out");
        messages.Clear();
        {
          const CInsertLimit limit(inserts);
          ReportEngineStatus(e.LinearClear(kPart, e.m_lstContour, bList ? &list : nullptr));
        }
        g_AbortFlag = false;
        return run.Outcome(&list, messages.Ids());
      });
    }
  }
}

}  // namespace
