// Area clearance passes: helical entries and the helix that does not fit,
// concentric roughing ordered inwards or from the centre out, the stepover
// narrowed for a sharp corner, the corner measure, the nearest-piece search
// with its link check, pre-drill points, closed-pass detection, the
// linked passes of a convex pocket, and memory running out at any insert.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "OffsetEmitSupport.h"
#include "offset/CornerAngle.h"

using namespace offsettest;
using Log = std::vector<std::string>;

namespace {

class ClearTest : public OffsetFixture {
 protected:
  void SetUp() override {
    OffsetFixture::SetUp();
    engine.m_pMachine = &machine;
    engine.m_bNoProgress = 1;
  }
  void MarkOutput(CLinkList& list) {
    int line = 1;
    for (CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) {
      n->pSpan->m_nState = COffsetEngine::kOutput;
      n->pSpan->m_nLine = static_cast<int16_t>(line++);
    }
  }
  // Largest of |x - cx|, |y - cy| of each cutting move's end.
  std::vector<double> RingsOfCuts(double cx, double cy) const {
    std::vector<double> rings;
    for (const Move& m : machine.Cuts()) rings.push_back(std::max(std::fabs(m.to.x - cx), std::fabs(m.to.y - cy)));
    return rings;
  }

  CMovingMachine machine;
  COffsetEngine engine;
};

TEST_F(ClearTest, HelixOfTwoAndAHalfTurns) {
  AddSquare(engine.m_lstContour, -20, -20, 40, 1);
  MarkOutput(engine.m_lstContour);
  engine.m_dToolDiameter = 4.0;
  C3dPoint out;
  EXPECT_EQ(engine.HelicalEntry(C3dPoint(0, 0, 0), 1.0, 1.0, 0.0, -2.5, out), 1);
  // Two ramped turns, a half turn down to the bottom, a flat circle there
  // and, the helix being too small to clear inside, a line to the centre.
  EXPECT_EQ(machine.log, (Log{"R 1,0,50", "Z 5", "Z 0", "A1 0,0 1,0,-1", "A1 0,0 1,0,-2", "A1 0,0 -1,0,-2.5",
                              "A1 0,0 -1,0,-2.5", "F 0,0,-2.5"}));
  EXPECT_EQ(Pt(out), "0,0,-2.5");
}

TEST_F(ClearTest, WideHelixClearsItsInsideBySpiralHalfCircles) {
  AddSquare(engine.m_lstContour, -20, -20, 40, 1);
  MarkOutput(engine.m_lstContour);
  engine.m_dToolDiameter = 4.0;
  engine.m_bConventional = 1;
  C3dPoint out;
  EXPECT_EQ(engine.HelicalEntry(C3dPoint(0, 0, 0), 5.0, 2.0, 0.0, -2.0, out), 1);
  const std::vector<Move> cuts = machine.Cuts();
  // One ramped turn, the flat circle, then 2·trunc(3 / 1.8) + 2 = 4 half
  // circles, each 5/4 nearer the centre, all anticlockwise.
  ASSERT_EQ(cuts.size(), 6u);
  for (const Move& m : cuts) {
    EXPECT_EQ(m.dir, quadrel::kArcCCW);
    EXPECT_NEAR(m.centre.Distance(m.from), m.centre.Distance(m.to), 1e-9);
  }
  const double expected[] = {3.75, 2.5, 1.25, 0.0};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(cuts[2 + i].to.Distance(C3dPoint(0, 0, 0)), expected[i], 1e-9) << i;
  EXPECT_EQ(Pt(out), "0,0,-2");
}

TEST_F(ClearTest, HelixThatDoesNotFitIsRefusedOrQuietlySkipped) {
  AddSquare(engine.m_lstContour, -2.5, -2.5, 5, 1);
  MarkOutput(engine.m_lstContour);
  engine.m_dToolDiameter = 4.0;
  C3dPoint out;
  EXPECT_EQ(engine.HelicalEntry(C3dPoint(0, 0, 0), 1.0, 1.0, 0.0, -2.0, out), 0);
  EXPECT_EQ(engine.m_nError, COffsetEngine::kErrHelix);
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{33511}));
  EXPECT_TRUE(machine.log.empty());

  engine.m_nError = 0;
  engine.m_bQuietHelix = 1;
  out = C3dPoint(9, 9, 9);
  EXPECT_EQ(engine.HelicalEntry(C3dPoint(1, 0, 0), 1.0, 1.0, 0.0, -2.0, out), 0);
  EXPECT_EQ(engine.m_nError, 0);
  EXPECT_EQ(messages.Ids().size(), 1u);
  EXPECT_EQ(Pt(out), "1,0,0");
}

TEST_F(ClearTest, PocketPassesRunInwardsOrFromTheCentreOut) {
  for (const bool centreOut : {false, true}) {
    machine.log.clear();
    machine.moves.clear();
    AddSquare(engine.m_lstContour, 0, 0, 40, 1);
    engine.m_dToolDiameter = 10.0;
    engine.m_dStepover = 0.5;
    ASSERT_EQ(engine.CheckContour(), 0);
    EXPECT_EQ(engine.ContourRoughing(-5.0, -1000.0, centreOut), 0);
    std::vector<double> rings = RingsOfCuts(20, 20);
    ASSERT_FALSE(rings.empty());
    // Rings of 15, 10 and 5 from the centre, and the half-step pass at 2.5.
    std::vector<double> expected = {15, 15, 15, 15, 10, 10, 10, 10, 5, 5, 5, 5, 2.5, 2.5, 2.5, 2.5};
    if (centreOut) std::reverse(expected.begin(), expected.end());
    ASSERT_EQ(rings.size(), expected.size()) << centreOut;
    for (size_t i = 0; i < rings.size(); ++i) EXPECT_NEAR(rings[i], expected[i], 1e-9) << centreOut << " " << i;
    EXPECT_TRUE(engine.m_lstContour.IsEmpty());
    EXPECT_TRUE(engine.m_lstPasses.IsEmpty());
    EXPECT_EQ(engine.m_bCentreOut, 0);
  }
}

TEST_F(ClearTest, RoughingWithNoPassReportsTheToolTooBig) {
  AddSquare(engine.m_lstContour, 0, 0, 10, 1);
  engine.m_dToolDiameter = 12.0;
  ASSERT_EQ(engine.CheckContour(), 0);
  EXPECT_EQ(engine.ContourRoughing(-6.0, -1000.0, false), COffsetEngine::kErrFailed);
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{33512}));
  EXPECT_TRUE(machine.log.empty());
}

TEST_F(ClearTest, SharpCornerNarrowsTheStepover) {
  struct Case {
    const char* name;
    std::vector<C3dPoint> points;
    double stepover;
  } cases[] = {
      // A 60-degree corner: sin 30° = 0.5.
      {"triangle", {{0, 0}, {40, 0}, {20, 40 * std::sin(kPi / 3)}}, 0.5},
      // Right angles: sin 45° is above 0.7, which stays.
      {"square", {{0, 0}, {40, 0}, {40, 40}, {0, 40}}, 0.7},
  };
  for (const Case& c : cases) {
    COffsetEngine e;
    for (size_t i = 0; i < c.points.size(); ++i) {
      e.m_lstContour.AddTail(CSpan(c.points[i], c.points[(i + 1) % c.points.size()]))->pSpan->m_nID = 1;
    }
    e.m_nClearStyle = 3;
    e.m_dToolDiameter = 2.0;
    e.m_bNoCornerCap = 0;
    e.m_bNoProgress = 1;
    ASSERT_EQ(e.CheckContour(), 0) << c.name;
    e.ContourRoughing(-1.0, -1000.0, false);
    EXPECT_NEAR(e.m_dStepover, c.stepover, 1e-9) << c.name;
  }
}

TEST_F(ClearTest, CornerMeasure) {
  CLinkList list;
  EXPECT_EQ(COffsetEngine::GetCornerStepFactor(nullptr), 0.0);
  EXPECT_EQ(COffsetEngine::GetCornerStepFactor(&list), 1.0);
  // Straight on, a right angle, and straight back.
  list.AddTail(CSpan(C3dPoint(0, 0), C3dPoint(10, 0)));
  list.AddTail(CSpan(C3dPoint(10, 0), C3dPoint(20, 0)));
  list.AddTail(CSpan(C3dPoint(20, 0), C3dPoint(20, 10)));
  list.AddTail(CSpan(C3dPoint(20, 10), C3dPoint(20, 0)));
  const CLinkNode* n = list.GetHeadNode();
  EXPECT_NEAR(CornerAngle(n, n->pNext), kPi, 1e-6);
  EXPECT_NEAR(CornerAngle(n->pNext, n->pNext->pNext), kPi / 2, 1e-6);
  EXPECT_NEAR(CornerAngle(n->pNext->pNext, n->pNext->pNext->pNext), 0.0, 1e-6);
  // A corner of 0 caps nothing.
  EXPECT_EQ(COffsetEngine::GetCornerStepFactor(&list), 1.0);
  // One closed square per contour: the closing corners count too.
  CLinkList squares;
  AddPolygon(squares, {{0, 0}, {10, 0}, {10, 10}}, 1);
  EXPECT_NEAR(SharpestCornerAngle(squares), kPi / 4, 1e-6);
}

TEST_F(ClearTest, NearestPieceStartPrefersItsOwnContourOnTies) {
  engine.m_lstPasses.Init("Pass4.tmp");
  const int ids[] = {2, 1, 3};
  const C3dPoint starts[] = {{5, 0}, {0, 5}, {-5, 0}};
  for (int i = 0; i < 3; ++i) {
    engine.m_lstPasses.AddTail(OutputLine(starts[i], {starts[i].x, starts[i].y + 1}))->pSpan->m_nID =
        static_cast<int16_t>(ids[i]);
  }
  const C3dPoint origin(0, 0);
  EXPECT_EQ(engine.FindNearestPassStart(origin, 1, nullptr, 0)->pSpan->m_nID, 1);
  EXPECT_EQ(engine.FindNearestPassStart(origin, 3, nullptr, 0)->pSpan->m_nID, 3);
  // No piece of the wanted contour: the first met keeps a tie.
  EXPECT_EQ(engine.FindNearestPassStart(origin, 7, nullptr, 0)->pSpan->m_nID, 2);
  engine.m_lstPasses.RemoveAll();
  EXPECT_EQ(engine.FindNearestPassStart(origin, 1, nullptr, 0), nullptr);
}

TEST_F(ClearTest, LinkMoveIsCutOnlyWhenTheCutterStaysClear) {
  AddSquare(engine.m_lstContour, 0, 0, 40, 1);
  MarkOutput(engine.m_lstContour);
  engine.m_bMultiContour = 1;
  struct Case {
    C3dPoint from, to;
    double width;
    bool island;
    int state;
  } cases[] = {
      {{10, 10}, {30, 10}, 10, false, 1},
      // Passes half a cutter from the bottom side.
      {{10, 3}, {30, 10}, 10, false, 0},
      {{10, 10}, {30, 10}, 10, true, 0},
  };
  for (const Case& c : cases) {
    engine.m_aIslandRects.RemoveAll();
    if (c.island) engine.m_aIslandRects.Add(C3dRect(C3dPoint(18, 0), C3dPoint(22, 20)));
    engine.m_lstPasses.Init("Pass4.tmp");
    engine.m_lstPasses.AddTail(OutputLine(c.to, {c.to.x, c.to.y + 5}));
    CSpan link;
    ASSERT_NE(engine.FindNearestPassStart(c.from, 1, &link, c.width), nullptr);
    EXPECT_EQ(link.m_nState, c.state) << c.from.y << c.island;
  }
  // Without the avoid-retract switch no link is offered.
  engine.m_bAvoidRetract = 0;
  CSpan link;
  engine.FindNearestPassStart(C3dPoint(10, 10), 1, &link, 10);
  EXPECT_EQ(link.m_nState, 0);
}

TEST_F(ClearTest, PreDrillModeCollectsOnePointPerPlungeAndCutsNothing) {
  engine.m_lstPasses.Init("Pass4.tmp");
  AddSquare(engine.m_lstPasses, 0, 0, 10, 1);
  AddSquare(engine.m_lstPasses, 30, 0, 10, 2);
  MarkOutput(engine.m_lstPasses);
  engine.m_bPreDrill = 1;
  EXPECT_EQ(engine.MachinePasses(false, 0.0, 4.0, nullptr, false, false), 8);
  ASSERT_EQ(engine.m_lstSpare.GetCount(), 2);
  EXPECT_EQ(Pt(engine.m_lstSpare.GetHeadNode()->pSpan->m_ptStart), "0,0,0");
  EXPECT_EQ(Pt(engine.m_lstSpare.GetTailNode()->pSpan->m_ptStart), "30,0,0");
  EXPECT_TRUE(machine.log.empty());
  EXPECT_TRUE(engine.m_lstPasses.IsEmpty());
}

TEST_F(ClearTest, ClosedPassesAreToldApart) {
  struct Case {
    bool closed;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    engine.m_lstPasses.Init("Pass4.tmp");
    if (c.closed) {
      AddSquare(engine.m_lstPasses, 0, 0, 10, 1);
    } else {
      AddPolygon(engine.m_lstPasses, {{0, 0}, {10, 0}, {10, 10}}, 1, false);
    }
    MarkOutput(engine.m_lstPasses);
    engine.MachinePasses(false, 0.0, 4.0, nullptr, false, false);
    EXPECT_EQ(engine.m_bClosedPasses, c.closed ? 1 : 0);
  }
}

TEST_F(ClearTest, ChainingMergesPiecesAndLinksThemAtDepth) {
  // Two collinear pieces become one move; a second contour is reached by a
  // link cut at depth, without a lift.
  AddSquare(engine.m_lstContour, 0, 0, 40, 1);
  MarkOutput(engine.m_lstContour);
  engine.m_bMultiContour = 1;
  engine.m_lstPasses.Init("Pass4.tmp");
  engine.m_lstPasses.AddTail(OutputLine({10, 10, -1}, {15, 10, -1}))->pSpan->m_nID = 1;
  engine.m_lstPasses.AddTail(OutputLine({25, 20, -1}, {30, 20, -1}))->pSpan->m_nID = 2;
  engine.m_lstPasses.AddTail(OutputLine({15, 10, -1}, {20, 10, -1}))->pSpan->m_nID = 1;
  machine.position = C3dPoint(10, 10, 5);
  EXPECT_EQ(engine.MachinePasses(false, 0.0, 4.0, nullptr, false, false), 3);
  EXPECT_EQ(machine.log, (Log{"Z -1", "F 20,10,-1", "F 25,20,-1", "F 30,20,-1"}));
}

TEST_F(ClearTest, ConvexPocketRunsFromTheCentreOutWithoutLifting) {
  AddSquare(engine.m_lstContour, 0, 0, 40, 1);
  MarkOutput(engine.m_lstContour);
  engine.m_dToolDiameter = 10.0;
  engine.m_dStepover = 0.5;
  EXPECT_EQ(engine.ConvexPocket(0.0, -1, nullptr), 1);
  // R = 20: five rings, 3 apart, from 3 to 15 off the centre.
  std::vector<double> rings = RingsOfCuts(20, 20);
  ASSERT_FALSE(rings.empty());
  EXPECT_NEAR(rings.front(), 3.0, 1e-6);
  EXPECT_NEAR(rings.back(), 15.0, 1e-6);
  EXPECT_TRUE(std::is_sorted(rings.begin(), rings.end(), [](double a, double b) { return a < b - 1e-6; }));
  const auto lifts = std::count_if(machine.moves.begin(), machine.moves.end(),
                                   [](const Move& m) { return m.kind == 'Z' && m.to.z > m.from.z; });
  EXPECT_EQ(lifts, 0);
  EXPECT_TRUE(engine.m_lstContour.IsEmpty());
}

TEST_F(ClearTest, ConvexPocketRefusesAShapeThatIsNotConvex) {
  AddPolygon(engine.m_lstContour, {{0, 0}, {40, 0}, {40, 20}, {20, 20}, {20, 40}, {0, 40}}, 1);
  MarkOutput(engine.m_lstContour);
  engine.m_dToolDiameter = 10.0;
  EXPECT_EQ(engine.ConvexPocket(0.0, -1, nullptr), 0);
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{33720}));
  EXPECT_EQ(engine.m_nError, 0);
  EXPECT_TRUE(engine.m_lstContour.IsEmpty());
}

TEST_F(ClearTest, SingleOffsetRoutinesHandBackOrMachineAndEmptyTheirLists) {
  CLinkList out;
  out.Init("out");
  const auto load = [&] {
    engine.m_lstContour.RemoveAll();
    AddSquare(engine.m_lstContour, 0, 0, 20, 1);
    ASSERT_EQ(engine.CheckContour(), 0);
  };
  load();
  EXPECT_EQ(engine.OffsetToList(-2.0, &out), 0);
  ASSERT_EQ(out.GetCount(), 4);
  for (const CLinkNode* n = out.GetHeadNode(); n->pNext; n = n->pNext) {
    EXPECT_LT(n->pSpan->m_ptEnd.Distance(n->pNext->pSpan->m_ptStart), 1e-9);
  }
  EXPECT_TRUE(engine.m_lstContour.IsEmpty());
  EXPECT_TRUE(engine.m_lstPasses.IsEmpty());
  EXPECT_TRUE(engine.m_lstOffset.IsEmpty());
  EXPECT_TRUE(machine.log.empty());

  // Handed back with leads: a straight lead-in and lead-out of 3.
  load();
  out.RemoveAll();
  engine.m_nSide = -1;
  engine.SetLeadInOut(1, 3, 0, 0, 1, 3, 0, 0, 0, 0);
  EXPECT_EQ(engine.ClearArea(-2.0, &out, false, true), 0);
  EXPECT_EQ(out.GetCount(), 6);
  EXPECT_EQ(out.GetHeadNode()->pSpan->m_nState, 5);
  EXPECT_EQ(out.GetTailNode()->pSpan->m_nState, 9);
  EXPECT_FALSE(engine.m_lstContour.IsEmpty());

  // Machined, the contour kept for the next level.
  machine.position = C3dPoint(2, 2, 10);
  engine.SetLeadInOut(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(engine.ProfilePass(-2.0, true, false), 0);
  EXPECT_EQ(machine.Cuts().size(), 4u);
  EXPECT_EQ(engine.m_bClosedPasses, 1);
  EXPECT_FALSE(engine.m_lstContour.IsEmpty());
  EXPECT_TRUE(engine.m_lstPasses.IsEmpty());
}

TEST_F(ClearTest, PassChainsAreRenumberedByContinuity) {
  engine.m_lstPasses.Init("Pass4.tmp");
  AddSquare(engine.m_lstPasses, 0, 0, 10, 5);
  AddSquare(engine.m_lstPasses, 30, 0, 10, 5);
  MarkOutput(engine.m_lstPasses);
  // Shuffle: the second square's first side to the front.
  CLinkNode* moved = engine.m_lstPasses.GetHeadNode()->pNext->pNext->pNext->pNext;
  const CSpan side = *moved->pSpan;
  CLinkList::DeleteNode(moved);
  engine.m_lstPasses.AddHead(side);
  EXPECT_EQ(engine.RenumberPassChains(), 0);
  std::vector<int> ids;
  for (const CSpan* s : Spans(engine.m_lstPasses)) ids.push_back(s->m_nID);
  EXPECT_EQ(ids, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2}));
  EXPECT_EQ(Pt(engine.m_lstPasses.GetHeadNode()->pSpan->m_ptStart), "30,0,0");
}

TEST_F(ClearTest, EachPlungeOfMultiContourClearanceIsAHelix) {
  AddSquare(engine.m_lstContour, 0, 0, 40, 1);
  MarkOutput(engine.m_lstContour);
  engine.m_lstPasses.Init("Pass4.tmp");
  AddSquare(engine.m_lstPasses, 10, 10, 4, 1);
  AddSquare(engine.m_lstPasses, 26, 10, 4, 2);
  MarkOutput(engine.m_lstPasses);
  engine.SetContourZ(-2.0);
  for (CLinkNode* n = engine.m_lstPasses.GetHeadNode(); n; n = n->pNext) n->pSpan->SetZ(-2.0);
  engine.m_bMultiContour = 1;
  engine.m_bAvoidRetract = 0;
  engine.m_nClearStyle = 3;
  engine.m_dToolDiameter = 4.0;
  engine.m_dHelixPitch = 1.0;
  engine.m_dHelixRadius = 1.0;
  EXPECT_EQ(engine.MachinePasses(false, 2.0, 4.0, nullptr, true, false), 8);
  // At each square's start: two turns down from one step above, a flat
  // circle, back to the start, then the square.
  const std::vector<std::string> helix = {"A1 10,10 11,10,-1", "A1 10,10 11,10,-2", "A1 10,10 11,10,-2",
                                          "F 10,10,-2", "F 14,10,-2"};
  const auto at = std::find(machine.log.begin(), machine.log.end(), helix.front());
  ASSERT_NE(at, machine.log.end());
  EXPECT_EQ(std::vector<std::string>(at, at + 5), helix);
  EXPECT_NE(std::find(machine.log.begin(), machine.log.end(), "A1 26,10 27,10,-1"), machine.log.end());
  EXPECT_EQ(engine.m_nError, 0);
}

// Seeded sweep of random star-shaped pockets roughed with link moves: every
// cutting move keeps the cutter radius from the contour.
TEST_F(ClearTest, RoughingSweepKeepsTheCutterClearOfTheContour) {
  constexpr double kLinkClearance = 1e-3;
  std::mt19937 random(20261214);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int seed = 0; seed < 16; ++seed) {
    CMovingMachine m;
    COffsetEngine e;
    e.m_pMachine = &m;
    const int corners = 5 + seed % 5;
    std::vector<double> angles;
    for (int i = 0; i < corners; ++i) angles.push_back(unit(random) * 2.0 * kPi);
    std::sort(angles.begin(), angles.end());
    std::vector<C3dPoint> points;
    for (const double a : angles) {
      const double r = 15.0 + 10.0 * unit(random);
      points.emplace_back(r * std::cos(a), r * std::sin(a), 0.0);
    }
    for (size_t i = 0; i < points.size(); ++i) {
      e.m_lstContour.AddTail(CSpan(points[i], points[(i + 1) % points.size()]))->pSpan->m_nID = 1;
    }
    CLinkList contour;
    contour.AppendCopies(e.m_lstContour);
    MarkOutput(contour);
    e.m_dToolDiameter = 4.0;
    e.m_dStepover = 0.6;
    e.m_bMultiContour = 1;
    if (e.CheckContour() != 0) continue;
    EXPECT_EQ(e.ContourRoughing(-2.0, -1000.0, seed % 2 == 1), 0) << seed;
    const std::vector<Move> cuts = m.Cuts();
    EXPECT_FALSE(cuts.empty()) << seed;
    for (const Move& move : cuts) {
      const CSpan span = move.kind == 'A' ? CSpan(move.dir, move.from, move.centre, move.to) : CSpan(move.from, move.to);
      for (const double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const C3dPoint p = span.PointAt(t);
        for (const CSpan* k : Spans(contour)) {
          ASSERT_GE(DistanceTo(*k, p), 2.0 - kLinkClearance) << "seed " << seed << " at " << Pt(p);
        }
      }
    }
  }
}

}  // namespace

namespace {

// Memory running out at any one insert of a routine, first to last: span
// lists catch it and give no node, and a routine that went on without that
// span would cut or hand back a toolpath with a gap. Each run either is the
// run with no limit, move for move, or fails with the engine's memory
// message, cutting nothing and handing nothing back.
TEST_F(ClearTest, MemoryRunningOutAtAnyInsertCutsNothing) {
  // Each routine's lists are made first; its run is the one under test.
  struct Routine {
    const char* name;
    std::function<void(COffsetEngine&)> make;
    std::function<void(COffsetEngine&, CLinkList&)> run;
  };
  const auto square = [](double side) {
    return [side](COffsetEngine& e) {
      AddSquare(e.m_lstContour, 0, 0, side, 1);
      ASSERT_EQ(e.CheckContour(), 0);
    };
  };
  const auto withLeads = [](COffsetEngine& e) {
    e.m_nSide = -1;
    e.SetLeadInOut(1, 3, 0, 0, 1, 3, 0, 0, 0, 0);
  };
  const auto output = [](CLinkList& list) {
    for (CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) n->pSpan->m_nState = COffsetEngine::kOutput;
  };
  const Routine routines[] = {
      {"roughing", square(40), [](COffsetEngine& e, CLinkList&) { e.ContourRoughing(-5.0, -1000.0, false); }},
      {"roughing from the centre", square(40),
       [](COffsetEngine& e, CLinkList&) { e.ContourRoughing(-5.0, -1000.0, true); }},
      {"offset handed back", square(20), [](COffsetEngine& e, CLinkList& out) { e.OffsetToList(-2.0, &out); }},
      {"offset with leads handed back", square(20),
       [&](COffsetEngine& e, CLinkList& out) {
         withLeads(e);
         e.ClearArea(-2.0, &out, true, true);
       }},
      {"profile with leads", square(20),
       [&](COffsetEngine& e, CLinkList&) {
         withLeads(e);
         e.ProfilePass(-2.0, false, false);
       }},
      {"convex pocket",
       [&](COffsetEngine& e) {
         AddSquare(e.m_lstContour, 0, 0, 40, 1);
         output(e.m_lstContour);
       },
       [](COffsetEngine& e, CLinkList&) { e.ConvexPocket(0.0, -1, nullptr); }},
      {"pre-drill points",
       [&](COffsetEngine& e) {
         e.m_lstPasses.Init("Pass4.tmp");
         AddSquare(e.m_lstPasses, 0, 0, 10, 1);
         AddSquare(e.m_lstPasses, 30, 0, 10, 2);
         output(e.m_lstPasses);
         e.m_bPreDrill = 1;
       },
       [](COffsetEngine& e, CLinkList&) { e.MachinePasses(false, 0.0, 4.0, nullptr, false, false); }},
  };
  for (const Routine& routine : routines) {
    SCOPED_TRACE(routine.name);
    ExpectEachLostInsertToFailTheRun([&](long inserts) {
      EngineOnMachine run(10.0, 0.5);
      CLinkList out;
      out.Init("out");
      routine.make(run.engine);
      messages.Clear();
      {
        const CInsertLimit limit(inserts);
        routine.run(run.engine, out);
      }
      return run.Outcome(&out, messages.Ids());
    });
  }
}

}  // namespace
