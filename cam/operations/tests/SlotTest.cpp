/*
 * Checks a slot-cutting operation at three levels: the parameters it works out for its roughing
 * and finishing calls, the motion a full run leaves behind, and the outlines used for chamfering.
 * The tests share one sample slot and change single fields on it before calling the operation.
 * Full runs need a mill started first, and their moves and messages are then read back from state
 * shared through the fixture. The record test needs no run, because it stores the operation and
 * loads it into a second object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CycleOpsTestSupport.h"
#include "operations/Slot.h"

namespace {

class SlotTest : public CycleOpsTest {
 protected:
  // A straight slot 12 wide and 6 deep from (0, 0) to (50, 0).
  CNC_Slot Op(int type = CNC_Slot::kStraight) {
    // With these values the expected calls have their top at 2 and, without a floor allowance,
    // their floor at -6.
    CNC_Slot op(2.0, 0.0, 6.0);
    op.m_dWidth = 12.0;
    op.m_nZPasses = 3;
    op.m_nSlotType = type;
    op.m_ptEnd = C3dPoint(50, 0, 0);
    // The centre is equally far from (0, 0) and (50, 0), so the same points also describe a valid
    // arc slot.
    op.m_ptCentre = C3dPoint(25, -25, 0);
    // Each operation writes to the fixture's machine tool, which is where the tests read the
    // cutter records.
    op.SetMachineTool(&mt);
    return op;
  }
  double LowestFeed() const {
    // With no feed moves the result stays at 1e9, so a run that cut nothing fails the floor check.
    double z = 1e9;
    for (const C3dPoint& p : FeedMoves()) z = std::min(z, p.z);
    return z;
  }
};

}  // namespace

// Allowances of 0.2 and 0.1 give a roughing width of 12 - 0.2 = 11.8 and a floor of -6 + 0.1 =
// -5.9. Roughing retracts only when no finishing call follows it. A finishing call goes to full
// size, in one pass at full depth or otherwise in the slot's three, and reversing it turns climb
// off.
TEST_F(SlotTest, RoughingAndFinishingCallsFollowTheAllowances) {
  struct Case {
    const char* what;
    double finishXY, finishZ;
    int finishPasses, fullDepth, reverse, finishOnly;
    bool rough;
    CSlotCall roughCall;
    bool finish;
    CSlotCall finishCall;
  };
  // {top, floor, clearance, width, passes, climb, retract, wide}
  const Case cases[] = {
      {"no allowances", 0, 0, 1, 1, 0, 0, true, {2, -6, 2, 12, 3, 1, 1, 0}, false, {}},
      {"allowances, full depth", 0.2, 0.1, 1, 1, 0, 0, true, {2, -5.9, 2, 11.8, 3, 1, 0, 0}, true,
       {2, -6, 2, 12, 1, 1, 1, 0}},
      {"allowances, in passes", 0.2, 0.1, 1, 0, 0, 0, true, {2, -5.9, 2, 11.8, 3, 1, 0, 0}, true,
       {2, -6, 2, 12, 3, 1, 1, 0}},
      {"reversed finish", 0.2, 0.0, 1, 1, 1, 0, true, {2, -6, 2, 11.8, 3, 1, 0, 0}, true, {2, -6, 2, 12, 1, 0, 1, 0}},
      {"no finishing pass", 0.2, 0.1, 0, 1, 0, 0, true, {2, -5.9, 2, 11.8, 3, 1, 1, 0}, false, {}},
      {"finishing only", 0, 0, 0, 1, 0, 1, false, {}, true, {2, -6, 2, 12, 1, 1, 1, 1}},
  };
  // Top, floor and width come from arithmetic such as -6 + 0.1, so they get a tolerance; the other
  // fields must match exactly.
  auto same = [](const CSlotCall& a, const CSlotCall& b) {
    return std::abs(a.top - b.top) < 1e-9 && std::abs(a.floor - b.floor) < 1e-9 && a.clearance == b.clearance &&
           std::abs(a.width - b.width) < 1e-9 && a.passes == b.passes && a.climb == b.climb &&
           a.retract == b.retract && a.wide == b.wide;
  };
  for (const Case& c : cases) {
    CNC_Slot op = Op();
    op.m_dFinishXY = c.finishXY;
    op.m_dFinishZ = c.finishZ;
    op.m_bFinishPasses = c.finishPasses;
    op.m_bFinishFullDepth = c.fullDepth;
    op.m_bFinishReverse = c.reverse;
    op.m_bFinishOnly = c.finishOnly;
    const auto rough = op.RoughingCall();
    const auto finish = op.FinishingCall();
    // These stop the test on a mismatch, so the comparisons below run only where the table holds
    // an expected call.
    ASSERT_EQ(rough.has_value(), c.rough) << c.what;
    ASSERT_EQ(finish.has_value(), c.finish) << c.what;
    if (rough) {
      EXPECT_TRUE(same(*rough, c.roughCall)) << c.what;
    }
    if (finish) {
      EXPECT_TRUE(same(*finish, c.finishCall)) << c.what;
    }
  }
}

TEST_F(SlotTest, EachKindCutsToTheFloorAndStaysAboveBetweenPasses) {
  for (int type : {CNC_Slot::kStraight, CNC_Slot::kArc, CNC_Slot::kThrough}) {
    StartMill(TOOL_SlotDrill, 8.0);
    messages.Clear();
    g_AbortFlag = false;
    CNC_Slot op = Op(type);
    op.m_ptStart = C3dPoint(0, 0, 0);
    op.m_dFinishXY = 0.2;
    op.m_dFinishZ = 0.1;
    op.Execute(&doc);
    ASSERT_FALSE(g_AbortFlag) << type << ::testing::PrintToString(messages.Ids());
    // Roughing stops at -5.9 here, so reaching -6 shows that the finishing call ran too.
    EXPECT_NEAR(LowestFeed(), -6.0, 1e-9) << type;
    // The stored points are untouched by the two calls.
    EXPECT_EQ(op.m_ptEnd, C3dPoint(50, 0, 0));
    EXPECT_TRUE(CheckClList(mt.clList).empty()) << type << ::testing::PrintToString(CheckClList(mt.clList));
  }
  // A damaged type makes no call: only the planes and the final retract.
  StartMill(TOOL_SlotDrill, 8.0);
  Op(0).Execute(&doc);
  EXPECT_EQ(Keywords(), (std::vector<std::string>{"WSURF", "DEPTH", "CLDIST", "GOTO"}));
}

TEST_F(SlotTest, RecordRoundTripsWithItsFlagWord) {
  CNC_Slot op = Op(CNC_Slot::kArc);
  // Climb is cleared and finishing-only set, while the finish-passes flag is left alone and must
  // come back as 1.
  op.m_bClimb = 0;
  op.m_bFinishOnly = 1;
  op.m_nArcDir = 1;
  op.m_ptStart = C3dPoint(1, 2, 3);
  const auto bytes = StoreRecord(op);
  CNC_Slot back;
  LoadRecord(back, bytes);
  EXPECT_EQ(back.m_bClimb, 0);
  EXPECT_EQ(back.m_bFinishOnly, 1);
  EXPECT_EQ(back.m_bFinishPasses, 1);
  EXPECT_EQ(back.m_nArcDir, 1);
  EXPECT_EQ(back.m_nSlotType, CNC_Slot::kArc);
  EXPECT_EQ(back.m_nZPasses, 3);
  EXPECT_EQ(back.m_dWidth, 12.0);
  EXPECT_EQ(back.m_ptStart, C3dPoint(1, 2, 3));
  EXPECT_EQ(back.m_ptCentre, C3dPoint(25, -25, 0));
  EXPECT_EQ(back.m_ptEnd, C3dPoint(50, 0, 0));
  // Resetting restores climb, type and width but keeps the slot's points.
  back.SetDefaults();
  EXPECT_EQ(back.m_bClimb, 1);
  EXPECT_EQ(back.m_nSlotType, CNC_Slot::kStraight);
  EXPECT_EQ(back.m_dWidth, 0.0);
  EXPECT_EQ(back.m_ptEnd, C3dPoint(50, 0, 0));
}

namespace {

// Twice the signed area of the outline, sampled along its spans: positive
// when it runs anticlockwise.
double OutlineArea(const CGeometry& g) {
  std::vector<C3dPoint> points;
  for (POSITION pos = g.GetHeadPosition(); pos;) {
    const C3dBase* span = g.GetNext(pos);
    // Sampling inside the span lets arcs count with their bulge. The end point is left out because
    // the next span starts there.
    for (int i = 0; i < 16; ++i) points.push_back(span->PointAt(i / 16.0));
  }
  double area = 0.0;
  for (size_t i = 0; i < points.size(); ++i) {
    const C3dPoint& a = points[i];
    // The modulo joins the last point to the first, closing the polygon.
    const C3dPoint& b = points[(i + 1) % points.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area;
}

}  // namespace

TEST_F(SlotTest, OutlinesRunAnticlockwiseFromWhereTheChamferEnters) {
  struct Case {
    int type, arcDir;
    C3dPoint lead;  // the point P the chamfer leads to
  };
  // The centre arc has radius sqrt(25² + 25²) = 35.355339, so its middle lies at y = -25 +
  // 35.355339 on the short way round (direction 1) and at -25 - 35.355339 on the long way
  // (direction 2).
  const Case cases[] = {
      {CNC_Slot::kStraight, 0, C3dPoint(25, 0, 0)},   // the middle of the centre line
      {CNC_Slot::kThrough, 0, C3dPoint(0, 0, 0)},     // the start
      {CNC_Slot::kArc, 1, C3dPoint(25, 10.355339, 0)},  // the middle of the centre arc
      {CNC_Slot::kArc, 2, C3dPoint(25, -60.355339, 0)},
  };
  for (const Case& c : cases) {
    CNC_Slot op = Op(c.type);
    op.m_nArcDir = c.arcDir;
    CGeometry outline;
    C3dPoint P;
    switch (c.type) {
      case CNC_Slot::kStraight: op.BuildStraightOutline(outline, P); break;
      case CNC_Slot::kArc: op.BuildArcOutline(outline, P); break;
      default: op.BuildThroughOutline(outline, P); break;
    }
    ASSERT_EQ(outline.GetCount(), 5) << c.type << " " << c.arcDir;
    EXPECT_GT(OutlineArea(outline), 0.0) << c.type << " " << c.arcDir;
    // The expected coordinates are rounded to six decimals, hence the wider tolerance.
    EXPECT_NEAR(P.x, c.lead.x, 1e-5) << c.type << " " << c.arcDir;
    EXPECT_NEAR(P.y, c.lead.y, 1e-5) << c.type << " " << c.arcDir;
  }
  // No width, no outline.
  CNC_Slot thin = Op();
  thin.m_dWidth = 0.0;
  CGeometry none;
  C3dPoint P;
  thin.BuildStraightOutline(none, P);
  EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(SlotTest, ChamferingToolMachinesTheOutlineAndRemovesIt) {
  for (int type : {CNC_Slot::kStraight, CNC_Slot::kArc, CNC_Slot::kThrough}) {
    StartMill(TOOL_Chamfer, 8.0, 30.0, 4.0);
    messages.Clear();
    g_AbortFlag = false;
    CNC_Slot op = Op(type);
    op.m_dDepth = 1.0;
    op.Execute(&doc);
    EXPECT_FALSE(g_AbortFlag) << type << ::testing::PrintToString(messages.Ids());
    // A run that did nothing would also leave the document empty, so cutting moves are required
    // first.
    EXPECT_FALSE(FeedMoves().empty()) << type;
    EXPECT_EQ(doc.FindGeometry("$$Slot$$", CGeometry::kContour), nullptr) << type;
    EXPECT_TRUE(doc.geometries.empty()) << type;
    EXPECT_TRUE(CheckClList(mt.clList).empty()) << type << ::testing::PrintToString(CheckClList(mt.clList));
  }
  // A refused chamfer removes the outline as well.
  StartMill(TOOL_Chamfer, 8.0, 30.0, 4.0);
  g_AbortFlag = false;
  CNC_Slot deep = Op();
  deep.m_dDepth = 50.0;
  deep.Execute(&doc);
  EXPECT_TRUE(doc.geometries.empty());
}
