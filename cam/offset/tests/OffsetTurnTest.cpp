// Turning profiles: which side of the spindle axis a profile lies on and in
// which sense the tool travels (referenced geometries included), the tool
// angle and span facing tests, the allowance and grooving-width shifts, the
// finish passes kept for the roughing, and memory running out at any insert
// of the finish passes and of the Z-profile steps.
#include <gtest/gtest.h>

#include "OffsetTurnSupport.h"
#include "core/AbortFlag.h"

using namespace offsettest;

namespace {

class OffsetTurnTest : public OffsetFixture {
 protected:
  void SetUp() override {
    OffsetFixture::SetUp();
    engine.m_pMachine = &machine;
    engine.m_pDoc = &document;
    g_AbortFlag = false;
  }
  void TearDown() override {
    g_AbortFlag = false;
    OffsetFixture::TearDown();
  }
  struct Side {
    int reverse = 0, mirror = -1, direction = 0;
    C3dRect extent;
  };
  Side TurningSide(const CGeometry& g, bool bOutside, int reverse = 0) {
    Side s;
    s.reverse = reverse;
    engine.GetTurningSide(g, bOutside, &s.reverse, &s.mirror, &s.direction, s.extent);
    return s;
  }
  CLatheMachine machine;
  CFinderDocument document;
  COffsetEngine engine;
};

TEST_F(OffsetTurnTest, ProfileCentredOnTheAxisIsRefused) {
  CGeometry g;
  ClosedProfile(g, "Wałek", {C3dPoint(0, -5), C3dPoint(10, -5), C3dPoint(10, 5), C3dPoint(0, 5)});
  TurningSide(g, true);
  EXPECT_EQ(engine.m_nError, 1);
  ASSERT_EQ(messages.Ids(), (std::vector<UINT>{33670}));
  EXPECT_NE(messages.Calls()[0].text.Find("\"Wałek\""), -1);
  EXPECT_TRUE(engine.m_lstContour.IsEmpty());
}

TEST_F(OffsetTurnTest, SideMirrorAndDirectionFollowHalfSenseAndTool) {
  // Anticlockwise squares above and below the axis.
  CGeometry above, below, clockwise;
  ClosedProfile(above, "A", {C3dPoint(0, 2), C3dPoint(10, 2), C3dPoint(10, 8), C3dPoint(0, 8)});
  ClosedProfile(below, "B", {C3dPoint(0, -8), C3dPoint(10, -8), C3dPoint(10, -2), C3dPoint(0, -2)});
  ClosedProfile(clockwise, "C", {C3dPoint(0, 2), C3dPoint(0, 8), C3dPoint(10, 8), C3dPoint(10, 2)});
  struct Case {
    const CGeometry* g;
    bool bOutside;
    int approachX, reverseIn;
    int mirror, reverse, direction;
  } cases[] = {
      {&above, true, 1, 0, 0, 0, 1},       // tool side 2 = anticlockwise
      {&above, true, 1, 1, 0, 1, -1},
      {&above, false, 1, 0, 1, 1, 1},      // mirrored: now clockwise
      {&below, true, 1, 0, 1, 1, 1},
      {&below, false, 1, 0, 0, 0, 1},
      {&clockwise, true, 1, 0, 0, 1, 1},
      {&above, true, -1, 0, 0, 1, -1},     // tool from the other side: side 1
      {&clockwise, true, -1, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    machine.approachX = c.approachX;
    const Side s = TurningSide(*c.g, c.bOutside, c.reverseIn);
    SCOPED_TRACE(std::string(c.g->m_strName) + (c.bOutside ? " outside" : " inside"));
    EXPECT_EQ(engine.m_nError, 0);
    EXPECT_EQ(s.mirror, c.mirror);
    EXPECT_EQ(s.reverse, c.reverse);
    EXPECT_EQ(s.direction, c.direction);
  }
  EXPECT_TRUE(messages.Ids().empty());
}

TEST_F(OffsetTurnTest, ReferencedGeometryIsUsedWhenItExists) {
  CGeometry worker, other;
  ClosedProfile(worker, "{{Rowek}OTHER}", {C3dPoint(0, -5), C3dPoint(10, -5), C3dPoint(10, 5), C3dPoint(0, 5)});
  ClosedProfile(other, "OTHER", {C3dPoint(0, 2), C3dPoint(10, 2), C3dPoint(10, 8), C3dPoint(0, 8)});
  document.geometries["OTHER"] = &other;
  const Side s = TurningSide(worker, true);
  EXPECT_EQ(engine.m_nError, 0);
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_DOUBLE_EQ(s.extent.low.y, 2.0);
  EXPECT_DOUBLE_EQ(s.extent.high.y, 8.0);

  // Without the other geometry the worker's own (centred) profile is used.
  document.geometries.clear();
  TurningSide(worker, true);
  EXPECT_EQ(engine.m_nError, 1);
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{33670}));
}

TEST_F(OffsetTurnTest, ToolAngleClassification) {
  const struct {
    double angle;
    int kind;
  } cases[] = {{0.0, 1},    {180.0, 1},  {360.0, 1}, {0.0009, 1}, {179.9995, 1}, {90.0, 0}, {270.0, 0},
               {90.0009, 0}, {0.002, -1}, {45.0, -1}, {89.99, -1}, {135.0, -1},   {-90.0, -1}};
  for (const auto& c : cases) EXPECT_EQ(COffsetEngine::ClassifyToolAngle(c.angle), c.kind) << c.angle;
}

TEST_F(OffsetTurnTest, PlungeAxisAngles) {
  const double h = 3.14159265358979 / 2.0;
  EXPECT_TRUE(COffsetEngine::IsToolAxisAngle(9, h));
  EXPECT_TRUE(COffsetEngine::IsToolAxisAngle(9, 3.0 * h + 0.0005));
  EXPECT_FALSE(COffsetEngine::IsToolAxisAngle(9, 0.0));
  EXPECT_TRUE(COffsetEngine::IsToolAxisAngle(10, 0.0));
  EXPECT_TRUE(COffsetEngine::IsToolAxisAngle(10, 2.0 * h));
  EXPECT_FALSE(COffsetEngine::IsToolAxisAngle(10, h));
  EXPECT_FALSE(COffsetEngine::IsToolAxisAngle(6, h));
}

TEST_F(OffsetTurnTest, SpanFacingByNormal) {
  // Tool right of travel (side 1): the normal is the direction less 90°.
  const CSpan left(C3dPoint(20, 10), C3dPoint(10, 10));   // normal 90
  const CSpan down(C3dPoint(10, 10), C3dPoint(10, 0));    // normal 180
  const CSpan right(C3dPoint(0, 0), C3dPoint(10, 0));     // normal 270
  const CSpan up(C3dPoint(0, 0), C3dPoint(0, 10));        // normal 0
  const CSpan arc(quadrel::kArcCW, C3dPoint(0, 10), C3dPoint(0, 0), C3dPoint(10, 0));  // mid normal 225
  const struct {
    const CSpan* s;
    int sign;
    bool bFlag;
    bool facing, facingUp;
  } cases[] = {
      {&left, -1, false, false, false}, {&down, -1, false, false, false}, {&right, -1, false, true, true},
      {&up, -1, false, true, true},     {&left, 1, false, false, false},  {&down, 1, false, true, true},
      {&left, 1, true, false, true},    {&down, 1, true, true, false},    {&up, 1, true, false, false},
      {&right, 1, true, true, false},   {&arc, 1, true, true, false},     {&arc, -1, false, true, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(COffsetEngine::IsSpanFacing(*c.s, 1, c.sign, c.bFlag), c.facing) << i;
    EXPECT_EQ(COffsetEngine::IsSpanFacingUp(*c.s, 1, c.sign, c.bFlag), c.facingUp) << i;
  }
  // Tool left of travel: the normal is the direction plus 90°.
  EXPECT_FALSE(COffsetEngine::IsSpanFacing(right, -1, 1, true));  // normal 90
  EXPECT_TRUE(COffsetEngine::IsSpanFacing(left, -1, 1, true));    // normal 270
}

TEST_F(OffsetTurnTest, AxisAllowanceMovesFacesAndJoinsThem) {
  engine.m_nSide = 1;
  CLinkList list;
  list.Init("Pass3.tmp");
  AddPath(list, {C3dPoint(20, 10), C3dPoint(10, 10), C3dPoint(10, 0)});
  // Along X: the face (normal 180) moves back by 2, the diameter forward.
  ASSERT_EQ(engine.AddAxisAllowance(list, -2.0, true), 1);
  auto spans = Spans(list);
  ASSERT_EQ(spans.size(), 3u);
  ExpectPoint(spans[0]->m_ptStart, 22, 10);
  ExpectPoint(spans[0]->m_ptEnd, 12, 10);
  EXPECT_EQ(spans[0]->m_nID, 1);
  ExpectPoint(spans[1]->m_ptStart, 12, 10);  // the joining line
  ExpectPoint(spans[1]->m_ptEnd, 8, 10);
  EXPECT_EQ(spans[1]->m_nID, -1);
  ExpectPoint(spans[2]->m_ptStart, 8, 10);
  EXPECT_EQ(spans[2]->m_nID, -1);

  // Along the radius only spans facing up move.
  list.RemoveAll();
  AddPath(list, {C3dPoint(20, 10), C3dPoint(10, 10), C3dPoint(10, 0)});
  ASSERT_EQ(engine.AddAxisAllowance(list, 1.5, false), 1);
  spans = Spans(list);
  ASSERT_EQ(spans.size(), 3u);
  ExpectPoint(spans[0]->m_ptEnd, 10, 11.5);
  EXPECT_EQ(spans[0]->m_nID, 1);
  ExpectPoint(spans[1]->m_ptEnd, 10, 10);
  ExpectPoint(spans[2]->m_ptStart, 10, 10);
  EXPECT_EQ(spans[2]->m_nID, -1);

  list.RemoveAll();
  EXPECT_EQ(engine.AddAxisAllowance(list, 1.0, true), 0);
}

// Memory running out at any one insert of the Z-profile steps (the
// allowance's joins, the offsets): the points are those made with no
// limit, or none, with the engine's memory message.
// With a blade narrower than its corner the steps also shift the grooving
// faces, whose joins are inserts of their own.
TEST_F(OffsetTurnTest, ZProfileStepsGiveNoPointsWhereMemoryRunsOut) {
  engine.m_nSide = 1;
  engine.m_bNoProgress = 1;
  engine.m_dVectorStep = 1.0;
  struct Outcome {
    int error = 0;
    std::vector<C3dPoint> points;
    std::vector<UINT> messages;
  };
  const struct {
    int toolType;
    double primary, width, tipRadius, toolRadius, cornerRadius;
  } cases[] = {
      {6, 95.0, 0.0, 0.0, 2.0, 2.0},
      {9, 90.0, 3.0, 0.5, 1.5, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "corner " << c.cornerRadius);
    machine.toolType = c.toolType;
    machine.primary = c.primary;
    machine.width = c.width;
    machine.tipRadius = c.tipRadius;
    CArray<C3dPoint> points;
    const auto run = [&](long inserts) {
      engine.m_nError = 0;
      engine.m_lstContour.Init("Pass1.tmp");
      AddPath(engine.m_lstContour, {C3dPoint(20, 10), C3dPoint(10, 10), C3dPoint(10, 0)});
      messages.Clear();
      Outcome o;
      {
        const CInsertLimit limit(inserts);
        o.error = engine.ZProfileSteps(points, 1, 2.0, 0.5, c.toolRadius, c.cornerRadius, 0.01, false, false,
                                       false);
      }
      for (int i = 0; i < points.GetSize(); ++i) o.points.push_back(points[i]);
      o.messages = messages.Ids();
      return o;
    };
    const Outcome whole = run(-1);
    ASSERT_EQ(whole.error, 0);
    ASSERT_TRUE(whole.messages.empty());
    ASSERT_GT(whole.points.size(), 2u);
    const long lost = FailEachInsertInTurn(
        run,
        [](const Outcome& o) {
          EXPECT_NE(o.error, 0);
          EXPECT_EQ(o.messages, std::vector<UINT>{IDS_OFFSET_NO_MEMORY});
          EXPECT_TRUE(o.points.empty());
        },
        [&](const Outcome& o) {
          EXPECT_EQ(o.error, 0);
          EXPECT_TRUE(o.points == whole.points);
        });
    EXPECT_GT(lost, 0);
  }
}

TEST_F(OffsetTurnTest, AxisAllowanceCutsTheLoopItMakes) {
  // A groove: its left wall moves right past its right wall's new place.
  engine.m_nSide = 1;
  machine.approachX = -1;
  CLinkList list;
  list.Init("Pass3.tmp");
  AddPath(list, {C3dPoint(30, 10), C3dPoint(12, 10), C3dPoint(12, 5), C3dPoint(10, 5), C3dPoint(10, 10),
                 C3dPoint(0, 10)});
  ASSERT_EQ(engine.AddAxisAllowance(list, 3.0, true), 1);
  // No two spans of the result cross each other.
  const auto spans = Spans(list);
  for (size_t i = 0; i < spans.size(); ++i) {
    for (size_t j = i + 2; j < spans.size(); ++j) {
      C3dPoint p1, p2;
      bool f1 = false, f2 = false;
      const int n = CSpan::IntersectOnSpans(*spans[i], *spans[j], p1, p2, f1, f2);
      EXPECT_FALSE(n > 0 && f1 && p1.Distance(spans[i]->m_ptEnd) > 1e-5) << i << " crosses " << j;
    }
  }
  for (size_t i = 0; i + 1 < spans.size(); ++i) EXPECT_LT(spans[i]->m_ptEnd.Distance(spans[i + 1]->m_ptStart), 1e-5);
}

TEST_F(OffsetTurnTest, EqualAllowancesGiveThePlainOffset) {
  COffsetEngine plain;
  for (COffsetEngine* e : {&engine, &plain}) {
    e->m_nSide = 1;
    e->m_lstContour.Init("Pass1.tmp");
    AddPath(e->m_lstContour, {C3dPoint(30, 5), C3dPoint(20, 5), C3dPoint(20, 10), C3dPoint(0, 10)});
  }
  ASSERT_EQ(engine.OffsetTwoAllowances(0.5, 0.5), 1);
  plain.OffsetContour(0.5);
  const auto a = Spans(engine.m_lstOffset), b = Spans(plain.m_lstOffset);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(*a[i] == *b[i]) << i;
}

TEST_F(OffsetTurnTest, LargerAllowanceIsAddedAlongItsAxis) {
  // A shoulder: the face at x 20 gets the axial allowance 1, the diameters
  // the radial allowance 0.5, and the other way round.
  const struct {
    double z, x;
    double face, low, high;
  } cases[] = {{1.0, 0.5, 21.0, 5.5, 10.5}, {0.5, 1.0, 20.5, 6.0, 11.0}};
  for (const auto& c : cases) {
    engine.m_nSide = 1;
    engine.m_lstContour.Init("Pass1.tmp");
    AddPath(engine.m_lstContour, {C3dPoint(30, 5), C3dPoint(20, 5), C3dPoint(20, 10), C3dPoint(0, 10)});
    ASSERT_EQ(engine.OffsetTwoAllowances(c.z, c.x), 1);
    bool bFace = false, bLow = false, bHigh = false;
    for (const CSpan* s : Spans(engine.m_lstOffset)) {
      if (!s->IsLine()) continue;
      if (std::fabs(s->m_ptStart.x - s->m_ptEnd.x) < 1e-9) bFace |= std::fabs(s->m_ptStart.x - c.face) < 1e-6;
      if (std::fabs(s->m_ptStart.y - s->m_ptEnd.y) < 1e-9) {
        bLow |= std::fabs(s->m_ptStart.y - c.low) < 1e-6;
        bHigh |= std::fabs(s->m_ptStart.y - c.high) < 1e-6;
      }
    }
    EXPECT_TRUE(bFace && bLow && bHigh) << c.z << " " << c.x;
  }
}

TEST_F(OffsetTurnTest, GroovingToolAtAnOddAngleIsRefusedOnce) {
  machine.toolType = 9;
  machine.primary = 45.0;
  machine.width = 3.0;
  CLinkList list;
  list.Init("Groove&Trepan");
  AddPath(list, {C3dPoint(20, 10), C3dPoint(10, 10), C3dPoint(10, 0)});
  EXPECT_FALSE(ReportEngineStatus(engine.CompensateGrooveWidth(list)));
  ASSERT_EQ(messages.Ids(), (std::vector<UINT>{33611}));
  EXPECT_NE(messages.Calls()[0].text.Find("Groove : aktualne"), -1);
  EXPECT_NE(messages.Calls()[0].text.Find("Grooving tool, Partoff blade"), -1);
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(list.GetCount(), 2);
}

// The refusal comes back with both inserts; the engine itself shows nothing
// and leaves the run going.
TEST_F(OffsetTurnTest, GroovingRefusalIsReturnedWithItsInserts) {
  machine.toolType = 10;
  machine.primary = 30.0;
  CLinkList list;
  list.Init("Groove&Trepan");
  AddPath(list, {C3dPoint(20, 10), C3dPoint(10, 10), C3dPoint(10, 0)});
  const CEngineStatus status = engine.CompensateGrooveWidth(list);
  EXPECT_EQ(status.GetMessageId(), 33611u);
  ASSERT_EQ(status.GetInsertCount(), 2);
  EXPECT_EQ(status.GetInsert1(), "Groove");
  EXPECT_EQ(status.GetInsert2(), "Grooving tool, Partoff blade, Button node Turn tool.");
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_FALSE(g_AbortFlag);
}

TEST_F(OffsetTurnTest, GroovingWidthShiftsTheFacesOfAPlungingBlade) {
  machine.toolType = 9;
  machine.primary = 90.0;
  machine.width = 3.0;
  machine.tipRadius = 0.5;
  engine.m_nSide = 1;
  CLinkList list;
  list.Init("Groove&Trepan");
  AddPath(list, {C3dPoint(20, 10), C3dPoint(10, 10), C3dPoint(10, 0)});
  ASSERT_TRUE(engine.CompensateGrooveWidth(list).Succeeded());
  // The face (normal 180) moves back by width − 2 × tip radius.
  const auto spans = Spans(list);
  ASSERT_EQ(spans.size(), 3u);
  ExpectPoint(spans[2]->m_ptStart, 8, 10);
  ExpectPoint(spans[2]->m_ptEnd, 8, 0);
  EXPECT_EQ(spans[2]->m_nID, -1);
  EXPECT_EQ(spans[0]->m_nID, 1);
}

TEST_F(OffsetTurnTest, KeptFinishPassesStayInTheirList) {
  engine.m_nSide = 1;
  struct {
    int type;
    double primary, included;
    const char* name;
  } cases[] = {{6, 95.0, -80.0, "Pass5"}, {9, 90.0, 0.0, "Groove&Trepan"}};
  for (const auto& c : cases) {
    machine.toolType = c.type;
    machine.primary = c.primary;
    machine.included = c.included;
    engine.m_lstContour.Init("Pass1.tmp");
    AddPath(engine.m_lstContour, {C3dPoint(30, 5), C3dPoint(20, 5), C3dPoint(20, 10), C3dPoint(0, 10)});
    machine.log.clear();
    EXPECT_EQ(engine.TurnFinishPasses(0.4, 0.4, true, false, false, false, 0), 0) << c.name;
    EXPECT_EQ(engine.m_lstPasses.m_strName, c.name);
    EXPECT_FALSE(engine.m_lstPasses.IsEmpty()) << c.name;
    EXPECT_TRUE(engine.m_lstContour.IsEmpty());
    EXPECT_TRUE(machine.log.empty());
  }
}

}  // namespace

namespace {

class OffsetTurnOutputTest : public OffsetTurnTest {
 protected:
  void Profile(std::initializer_list<C3dPoint> points) {
    engine.m_nSide = 1;
    engine.m_lstContour.Init("Pass1.tmp");
    AddPath(engine.m_lstContour, points);
  }
};

TEST_F(OffsetTurnOutputTest, ProfileTheToolCannotCutIsReported) {
  Profile({C3dPoint(20, 5), C3dPoint(20, 10)});
  EXPECT_EQ(engine.TurnFinishPasses(0.4, 0.4, false, false, false, false, 0), 1);
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{33697}));
  EXPECT_TRUE(engine.m_lstPasses.IsEmpty());
  EXPECT_TRUE(engine.m_lstContour.IsEmpty());
  EXPECT_TRUE(machine.log.empty());
}

TEST_F(OffsetTurnOutputTest, FinishPassIsCutThroughTheLatheOutput) {
  machine.zOffset = machine.xOffset = 0.0;
  Profile({C3dPoint(30, 5), C3dPoint(20, 5), C3dPoint(15, 10), C3dPoint(0, 10)});
  EXPECT_EQ(engine.TurnFinishPasses(0.5, 0.5, false, true, false, false, 0), 0);
  const auto cuts = machine.Cuts();
  ASSERT_FALSE(cuts.empty());
  // The first move is the rapid to the start; the cut ends at the
  // profile's end raised by the allowance.
  EXPECT_EQ(machine.moves[0].kind, 'R');
  ExpectPoint(cuts.back().to, 0, 10.5, 1e-4);
  EXPECT_TRUE(engine.m_lstPasses.IsEmpty());
}

TEST_F(OffsetTurnOutputTest, GroovingToolCutsEachContourFromItsPlungePosition) {
  machine.toolType = 9;
  machine.primary = 90.0;
  machine.width = 3.0;
  machine.tipRadius = 0.5;
  machine.zOffset = machine.xOffset = 0.0;
  machine.position = C3dPoint(25, 30, 0);
  Profile({C3dPoint(40, 10), C3dPoint(30, 10), C3dPoint(30, 4), C3dPoint(20, 4), C3dPoint(20, 10),
           C3dPoint(0, 10)});
  EXPECT_EQ(engine.TurnFinishPasses(0.5, 0.5, false, false, false, false, 0), 0);
  // The offset groove has its left wall at 29.5, moved 3 − 2 × 0.5 back to
  // 27.5 for the blade's width. Contours of number 1 are cut backwards from
  // the plunge height; the bottom, cut back from the right wall, stops the
  // width less the tip radius short of the left wall.
  const std::vector<std::string> expected = {
      "R 30,30,0",   "F 30,10.5,0", "F 40,10.5,0",   // the diameter right of the groove
      "R 40,30,0",   "F 30,30,0",   "F 30,10.5,0",  "F 27.5,10,0", "F 27.5,4.5,0",  // left wall
      "R 27.5,30,0", "R 20.5,30,0", "F 20.5,10,0",  "F 20.5,4.5,0", "F 25,4.5,0",   // right wall, bottom
      "R 25,30,0",   "F 20.5,30,0", "F 20.5,10,0",  "F 20,10.5,0",                   // corner chamfer
      "R 20,30,0",   "R 0,30,0",    "F 0,10.5,0",   "F 20,10.5,0",  "R 20,30,0"};   // the diameter left
  EXPECT_EQ(machine.log, expected);
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_TRUE(messages.Ids().empty());
}

}  // namespace

namespace {

// Memory running out at any one insert of a finish pass, first to last
// (the allowance joins, the nose moves, the groove shifts, the leads): the
// pass is either the one made with no limit, move for move, or fails with
// the engine's memory message, cutting and keeping nothing.
TEST_F(OffsetTurnOutputTest, MemoryRunningOutAtAnyInsertCutsNothing) {
  struct Case {
    const char* name;
    int type;
    double primary, included, zAllowance, xAllowance;
    bool bKeep;
  } cases[] = {{"turning", 6, 95.0, -80.0, 0.5, 0.8, false},
               {"turning kept", 6, 95.0, -80.0, 0.5, 0.8, true},
               {"grooving", 9, 90.0, 0.0, 0.5, 0.5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine.toolType = c.type;
    machine.primary = c.primary;
    machine.included = c.included;
    machine.width = 3.0;
    machine.tipRadius = 0.5;
    machine.zOffset = machine.xOffset = 0.0;
    ExpectEachLostInsertToFailTheRun([&](long inserts) {
      engine.m_lstContour.RemoveAll();
      Profile({C3dPoint(40, 10), C3dPoint(30, 10), C3dPoint(30, 4), C3dPoint(20, 4), C3dPoint(20, 10),
               C3dPoint(0, 10)});
      engine.m_lstPasses.RemoveAll();
      machine.log.clear();
      machine.moves.clear();
      machine.position = C3dPoint(25, 30, 0);
      messages.Clear();
      LimitedRun o;
      {
        const CInsertLimit limit(inserts);
        o.error = engine.TurnFinishPasses(c.zAllowance, c.xAllowance, c.bKeep, false, false, false, 0);
      }
      o.log = machine.log;
      o.cuts = machine.Cuts().size();
      for (const CSpan* s : Spans(engine.m_lstPasses)) o.spans.push_back(*s);
      o.messages = messages.Ids();
      return o;
    });
  }
}

}  // namespace
