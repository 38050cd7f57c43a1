// The engine object: defaults and tuning parameters, parameter setters,
// cutter compensation kept in step with the machine, the list utilities and
// the placement transforms of the contour.
#include <gtest/gtest.h>

#include "OffsetTestSupport.h"
#include "core/Settings.h"
#include "core/TempFile.h"

using namespace offsettest;

namespace {

// Checks the engine's stored state directly, or through the counts and compensation sides that a
// fake machine collects. The engine starts with no machine, so a test that expects output must
// attach one first. Placement tests set the global transforms or the repeat angle, call
// TransformContour and read the spans back from the contour list, which is changed in place.
class OffsetEngineTest : public OffsetFixture {
 protected:
  COffsetEngine engine;
  CFakeMachine machine;
};

TEST_F(OffsetEngineTest, NewEngineHasItsDefaultsAndTheTuningParameters) {
  COffsetTuning tuning;
  tuning.gapTolerance = 0.01;
  tuning.minSpanLength = 0.001;
  tuning.pointCoincident = 0.002;
  tuning.offsetTolerance = 0.00002;
  SetOffsetTuning(tuning);
  // A second engine is needed because the tuning is taken over at construction, and the fixture's
  // engine was built before SetOffsetTuning was called.
  COffsetEngine e;
  EXPECT_EQ(e.m_dStepover, 0.7);
  EXPECT_EQ(e.m_dArcTolerance, 0.1);
  EXPECT_EQ(e.m_dFactor, 1.0);
  EXPECT_EQ(e.m_bAvoidRetract, 1);
  EXPECT_EQ(e.m_bNoCornerCap, 1);
  EXPECT_EQ(e.m_bRollCorners, 1);
  EXPECT_EQ(e.m_nError, 0);
  EXPECT_EQ(e.m_dGapTolerance, 0.01);
  EXPECT_EQ(e.m_dMinSpanLength, 0.001);
  EXPECT_EQ(e.m_dPointCoincident, 0.002);
  EXPECT_EQ(e.m_dOffsetTolerance, 0.00002);
  EXPECT_EQ(e.m_pMachine, nullptr);
  EXPECT_TRUE(e.m_lstContour.IsEmpty());
}

TEST_F(OffsetEngineTest, TuningParametersAreReadWithTheirDefaultsAndMended) {
  CTempFolder folder("offset-tuning");
  // An empty folder holds no stored parameters, so the first Read shows the built-in defaults.
  SetSettingsFolder(folder.GetPath());
  CAppProfile profile("CAM");
  COffsetTuning read;
  read.Read(profile);
  EXPECT_EQ(read.gapTolerance, 0.005);
  EXPECT_EQ(read.minSpanLength, 0.0005);
  EXPECT_EQ(read.pointCoincident, 0.005);
  EXPECT_EQ(read.offsetTolerance, 0.00001);
  EXPECT_EQ(read.zero, 0.00001);
  EXPECT_EQ(read.autoCorrect, 1);

  profile.WriteProfileString("Tuning Parameters", "GapTolerance", "0.00040000");
  profile.WriteProfileString("Tuning Parameters", "PointCoincident", "-1");
  profile.WriteProfileString("Tuning Parameters", "OffsetTolerance", "nonsense");
  profile.WriteProfileInt("Tuning Parameters", "AutoCorrect", 0);
  // The same object is read again. A negative distance or text that is no number falls back to the
  // default, while 0 for AutoCorrect is a valid value and is taken. The shortest span's default of
  // 0.0005 exceeds the new gap tolerance of 0.0004, so it becomes 0.0004 / 2 = 0.0002.
  read.Read(profile);
  EXPECT_EQ(read.gapTolerance, 0.0004);
  EXPECT_EQ(read.minSpanLength, 0.0002);  // not below the gap tolerance: halved
  EXPECT_EQ(read.pointCoincident, 0.005);
  EXPECT_EQ(read.offsetTolerance, 0.00001);
  EXPECT_EQ(read.autoCorrect, 0);
  // The settings folder is global and this one is temporary, so it is unset before the test ends.
  SetSettingsFolder(nullptr);
}

TEST_F(OffsetEngineTest, SetUpEmitsNothingUntilAMachineIsAttached) {
  engine.SetDefaults();
  engine.SetFincut(0.2, 0.1);
  EXPECT_EQ(engine.m_dFincutXY, 0.2);
  engine.m_pMachine = &machine;
  engine.SetFincut(0.3, 0.1);
  engine.SetArctol(0.01);
  // One, not two: the value set before the machine was attached is stored in the engine but not
  // sent later.
  EXPECT_EQ(machine.fincuts, 1);
  EXPECT_EQ(machine.arctols, 1);
  EXPECT_EQ(engine.m_dArcTolerance, 0.01);
}

TEST_F(OffsetEngineTest, LeadOfNoSizeKeepsItsValuesButHasNoKind) {
  // The first number after each kind decides whether the lead exists. Here the lead-in has 0.0 and
  // loses its kind 2, while its second value 3.0 is still stored; the lead-out has 5.0 and keeps
  // kind 3.
  engine.SetLeadInOut(2, 0.0, 3.0, 4.0, 3, 5.0, 6.0, 7.0, 1, 1);
  EXPECT_EQ(engine.m_nLeadInType, 0);
  EXPECT_EQ(engine.m_adLeadIn[1], 3.0);
  EXPECT_EQ(engine.m_nLeadOutType, 3);
  EXPECT_EQ(engine.m_adLeadOut[2], 7.0);
  EXPECT_EQ(engine.m_bLeadsInAir, 1);
  // A negative size counts as no size, so the lead-out loses its kind, while a lead-in of 1.0
  // needs no other values to keep its own.
  engine.SetLeadInOut(2, 1.0, 0, 0, 3, -1.0, 0, 0, 0, 0);
  EXPECT_EQ(engine.m_nLeadInType, 2);
  EXPECT_EQ(engine.m_nLeadOutType, 0);
}

TEST_F(OffsetEngineTest, CutterCompensationIsSwitchedOnAndOffOnce) {
  engine.m_pMachine = &machine;
  engine.m_nSide = -1;
  engine.UpdateCutterComp(1);
  EXPECT_TRUE(machine.cutcoms.empty());  // not enabled
  engine.SetCutterComp(1);
  engine.UpdateCutterComp(1);
  // The side is sent only on a change, so this repeat adds nothing; the same holds for the second
  // SetCutterComp(0) below.
  engine.UpdateCutterComp(1);
  engine.SetCutterComp(0);
  engine.SetCutterComp(0);
  EXPECT_EQ(machine.cutcoms, (std::vector<int>{-1, 0}));
}

TEST_F(OffsetEngineTest, LatheCompensationSideFollowsToolSideAndTurret) {
  struct Case {
    int keep, toolSide, turret, expected;
  } cases[] = {
      {1, 0, 1, -1},  // kept
      {0, 1, 1, -1},  // tool side 1: as it is
      {0, 0, 1, 1},   // tool side 0: inverted
      {0, 0, 2, -1},  // and swapped back on turret 2
      {1, 1, 2, 1},   // turret 2 alone swaps
  };
  // Every row starts from side -1. Tool side 0 inverts it unless the side is kept, then turret 2
  // inverts the result: row four goes -1, 1, -1, and the last row, with the side kept, goes -1, 1.
  // Engine and lathe are new for each row, because an engine that has already switched on would
  // send nothing.
  for (const Case& c : cases) {
    CFakeMachine lathe;
    lathe.machineType = 2;
    lathe.toolSide = c.toolSide;
    lathe.turret = c.turret;
    COffsetEngine e;
    e.m_pMachine = &lathe;
    e.m_nSide = -1;
    e.m_bKeepCompSide = c.keep;
    e.SetCutterComp(1);
    e.UpdateCutterComp(1);
    ASSERT_EQ(lathe.cutcoms.size(), 1u);
    EXPECT_EQ(lathe.cutcoms[0], c.expected) << c.keep << c.toolSide << c.turret;
  }
}

TEST_F(OffsetEngineTest, ContourIsClosedOnlyWithinOneContourNumber) {
  EXPECT_FALSE(engine.IsContourClosed());
  AddPolygon(engine.m_lstContour, {{0, 0}, {10, 0}, {10, 10}, {0, 0.004}}, 1, false);
  EXPECT_TRUE(engine.IsContourClosed());  // within the coincident-point distance
  // The geometry is unchanged; only the last span's contour number now differs from the first's,
  // and that alone makes the contour open.
  engine.m_lstContour.GetTailNode()->pSpan->m_nID = 2;
  EXPECT_FALSE(engine.IsContourClosed());
}

TEST_F(OffsetEngineTest, ReverseSpanRangeTurnsOrderAndDirection) {
  // One span covers a range whose first and last node are the same; two to four cover even and odd
  // lengths, with and without a middle span. For 3, the chain 0-1-2-3 must read 3-2, 2-1, 1-0.
  for (int count : {1, 2, 3, 4}) {
    CLinkList list;
    list.Init("test");
    for (int i = 0; i < count; ++i) list.AddTail(CSpan(C3dPoint(i, 0), C3dPoint(i + 1, 0)));
    COffsetEngine::ReverseSpanRange(list.GetHeadNode(), list.GetTailNode());
    int i = count;
    for (const CSpan* s : Spans(list)) {
      EXPECT_EQ(s->m_ptStart, C3dPoint(i, 0)) << count;
      EXPECT_EQ(s->m_ptEnd, C3dPoint(i - 1, 0)) << count;
      --i;
    }
  }
}

TEST_F(OffsetEngineTest, PassListAndClipListMoves) {
  AddSquare(engine.m_lstContour, 0, 0, 10, 1);
  AddSquare(engine.m_lstSpare, 20, 0, 5, 2);
  EXPECT_TRUE(engine.TakePassList());
  EXPECT_EQ(engine.m_lstContour.GetCount(), 4);  // the old contour is gone
  EXPECT_EQ(engine.m_lstContour.m_strName, "Pass1.tmp");
  EXPECT_TRUE(engine.m_lstSpare.IsEmpty());
  // The spare list was used up by the first call, so there is no pass left to take and the result
  // is false.
  EXPECT_FALSE(engine.TakePassList());

  AddSquare(engine.m_lstContour, 0, 0, 10, 1);
  engine.m_lstContour.GetHeadNode()->pSpan->m_nState = 0;
  // Of the square's four spans, the first has no output bit and the last is a lead-out. Neither
  // goes to the clip list, which leaves two.
  engine.m_lstContour.GetTailNode()->pSpan->m_nState = COffsetEngine::kOutput | COffsetEngine::kLeadOut;
  EXPECT_TRUE(engine.MoveContourToClipList());
  EXPECT_EQ(engine.m_lstClip.GetCount(), 2);
  EXPECT_TRUE(engine.m_lstContour.IsEmpty());

  AddSquare(engine.m_lstContour, 5, 5, 10, 1);
  // The square from 5 with side 10 reaches 15. With true, the contour is also emptied once it has
  // been measured.
  engine.UpdateExtent(true);
  EXPECT_EQ(engine.m_rcExtent.high.x, 15.0);
  EXPECT_TRUE(engine.m_lstContour.IsEmpty());
}

TEST_F(OffsetEngineTest, PlacementMovesTheContourAndMirrorTurnsItsArcs) {
  g_OperationTransform->Mirror(C3dPoint(0, 0), 1);
  engine.m_bLeadFromPoint = 1;
  engine.m_ptLead = C3dPoint(3, 4);
  engine.m_lstContour.AddTail(CSpan(quadrel::kArcCCW, C3dPoint(10, 0), C3dPoint(0, 0), C3dPoint(0, 10)));
  // The mirror negates x: the arc's start (10,0) goes to (-10,0) and its sense must turn with it,
  // or it would run the long way round. The lead point (3,4) moves along to (-3,4).
  engine.TransformContour();
  const CSpan& arc = *engine.m_lstContour.GetHeadNode()->pSpan;
  EXPECT_EQ(arc.m_ptStart, C3dPoint(-10, 0));
  EXPECT_EQ(arc.m_nDir, quadrel::kArcCW);
  EXPECT_EQ(engine.m_ptLead, C3dPoint(-3, 4));
}

TEST_F(OffsetEngineTest, ScaledPlacementScalesArcRadii) {
  g_OperationTransform->ScaleAbout(C3dPoint(0, 0), 2.0, 2.0);
  engine.m_lstContour.AddTail(CSpan(quadrel::kArcCCW, C3dPoint(5, 0), C3dPoint(0, 0), C3dPoint(0, 5)));
  engine.TransformContour();
  const CSpan& arc = *engine.m_lstContour.GetHeadNode()->pSpan;
  EXPECT_EQ(arc.m_ptEnd, C3dPoint(0, 10));
  // The radius is stored apart from the points and has to be scaled with them: 5 becomes 10, and
  // the quarter turn is then 10 · π/2 = 5π long.
  EXPECT_NEAR(arc.m_dRadius, 10.0, kExact);
  EXPECT_NEAR(arc.GetLength(), 5.0 * kPi, 1e-9);
}

TEST_F(OffsetEngineTest, ZProfileUnderATurnedPlacementIsOnlyScaled) {
  g_OperationTransform->Rotate(C3dPoint(0, 0), kPi / 2);
  g_OperationTransform->ScaleAbout(C3dPoint(0, 0), 2.0, 2.0);
  g_RepeatAngle = 0.5;
  engine.m_bZProfile = 1;
  AddPolygon(engine.m_lstContour, {{1, -1}, {3, -2}}, 1, false);
  // Only the factor 2 may show: (1,-1) becomes (2,-2). With the quarter turn applied as well it
  // would land on (2,2), and the repeat angle of 0.5 must leave no trace either.
  engine.TransformContour();
  const CSpan& s = *engine.m_lstContour.GetHeadNode()->pSpan;
  EXPECT_NEAR(s.m_ptStart.Distance(C3dPoint(2, -2)), 0.0, kExact);
  EXPECT_NEAR(s.m_ptEnd.Distance(C3dPoint(6, -4)), 0.0, kExact);
}

TEST_F(OffsetEngineTest, RotationAngleTurnsTheContourAboutItsStart) {
  g_RepeatAngle = kPi / 2;
  AddPolygon(engine.m_lstContour, {{1, 1}, {3, 1}}, 1, false);
  // The pivot is the contour's first point, not the origin. The end lies (2,0) from it, which a
  // quarter turn makes (0,2), so (3,1) goes to (1,3) while the start stays.
  engine.TransformContour();
  const CSpan& s = *engine.m_lstContour.GetHeadNode()->pSpan;
  EXPECT_NEAR(s.m_ptStart.Distance(C3dPoint(1, 1)), 0.0, kExact);
  EXPECT_NEAR(s.m_ptEnd.Distance(C3dPoint(1, 3)), 0.0, kExact);
}

}  // namespace
