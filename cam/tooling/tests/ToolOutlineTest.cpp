// Tool outlines built from the tool data: the key points of every milling
// and turning kind, the values the builder writes back, the quarter turn of
// a milling tool on a lathe, a tool without a machine, and the extent of
// the drawings after a transform.
#include <gtest/gtest.h>

#include <cmath>

#include "ToolTestSupport.h"
#include "model/MachineTool.h"
#include "toolpath/Affine.h"

namespace {

using namespace tooltest;

// These match the dir values stored in C3dArc. Seg reserves 0 for lines, so an arc's direction
// must stay non-zero.
constexpr int CW = 1;
constexpr int CCW = 2;
const double kRoot2 = std::sqrt(2.0);

class ToolOutline : public testing::Test {
 protected:
  // RegisterOnce guards itself with a static, so several fixtures in one program can call it and
  // the classes are still registered once.
  static void SetUpTestSuite() { RegisterOnce(); }
  void SetUp() override {
    m_mill.nMachineType = 1;
    m_lathe.nMachineType = 2;
  }

  // Tools are given the address of a machine, so the machines live in the fixture and outlast the
  // tools local to each test.
  CMachineTool m_mill;
  CMachineTool m_lathe;
};

// An end mill of diameter 10 whose length 15 is below its cut depth 20.
CTool ShortEndMill(CMachineTool& machine) {
  // With length 15 below cut depth 20, the builder uses 1.5 times the cut depth, 30, as the
  // length. Tests that use this tool therefore expect its top at 30, not 15.
  CTool tool;
  tool.SetMachineTool(&machine);
  tool.m_nKind = TOOL_EndMill;
  tool.m_dDiameter = 10;
  tool.m_dLength = 15;
  tool.m_dCutDepth = 20;
  return tool;
}

// Input values of one milling tool and the spans its tip drawing must then hold, in drawing order.
// No holder is listed because every milling kind must leave that drawing empty.
struct MillCase {
  const char* what;
  int kind;
  double diameter, radius, lead, length, cutDepth;
  std::vector<Seg> tip;
};

TEST_F(ToolOutline, MillingKinds) {
  // The cone joins diameter 10 to the pilot diameter 4, which the radius field holds. Half the
  // difference, 3, over tan 30 degrees is about 5.196, so the cone starts at 12 - 5.196 = 6.804.
  const double h = 12.0 - 6.0 / (2.0 * std::tan(30.0 * 0.017453292519943));  // centre drill cone start
  // Half the diameter less lead times tan 30 degrees: 5 - 2 * 0.57735 = 3.8453.
  const double e = 3.8452994616207485;  // single-point insert
  // The neck lies 1.2 times as deep as the insert flank: 5 - 1.2 * 1.1547 = 3.61436.
  const double f = 3.6143593539448986;  // single-point neck
  // Y runs along the tool axis from the tip at 0, X is half the diameter. The radius field changes
  // meaning with the kind: a corner radius on an end mill, the width of the flat on a chamfer tool
  // (4 gives corners at -2 and 2). A ball-nosed mill ignores it and takes half the diameter, so
  // diameter 8 with radius 1 still gives a ball of radius 4.
  const MillCase cases[] = {
      {"end mill, sharp corners, too short", TOOL_EndMill, 10, 0, 0, 15, 20,
       Chain({{5, 0}, {5, 20}, {5, 30}, {-5, 30}, {-5, 20}, {-5, 0}, {5, 0}})},
      {"end mill, corner radius", TOOL_EndMill, 10, 2, 7, 50, 20,
       Join({Chain({{5, 2}, {5, 22}, {5, 50}, {-5, 50}, {-5, 22}, {-5, 2}}),
             {A(CCW, {-5, 2}, {-3, 2}, {-3, 0}), L({-3, 0}, {3, 0}), A(CCW, {3, 0}, {3, 2}, {5, 2})}})},
      {"end mill, radius beyond the diameter", TOOL_EndMill, 10, 6, 0, 50, 20,
       Join({Chain({{5, 5}, {5, 25}, {5, 50}, {-5, 50}, {-5, 25}, {-5, 5}}), {A(CCW, {-5, 5}, {0, 5}, {5, 5})}})},
      {"ball-nosed end mill", TOOL_BallEndMill, 8, 1, 1, 40, 10,
       Join({Chain({{4, 4}, {4, 14}, {4, 40}, {-4, 40}, {-4, 14}, {-4, 4}}), {A(CCW, {-4, 4}, {0, 4}, {4, 4})}})},
      {"drill, flat end", TOOL_Drill, 10, 0, 0, 50, 20,
       Chain({{5, 0}, {5, 20}, {5, 50}, {-5, 50}, {-5, 20}, {-5, 0}, {5, 0}})},
      {"drill, pointed end", TOOL_Drill, 10, 0, 2, 50, 20,
       Chain({{5, 2}, {5, 22}, {5, 50}, {-5, 50}, {-5, 22}, {-5, 2}, {0, 0}, {5, 2}})},
      {"slot drill", TOOL_SlotDrill, 6, 0, 0.5, 40, 12,
       Chain({{3, 0.5}, {3, 12.5}, {3, 40}, {-3, 40}, {-3, 12.5}, {-3, 0.5}, {0, 0}, {3, 0.5}})},
      {"reamer", TOOL_Reamer, 6, 0, 0, 40, 12, Chain({{3, 0}, {3, 12}, {3, 40}, {-3, 40}, {-3, 12}, {-3, 0}, {3, 0}})},
      {"tap, short", TOOL_Tap, 8, 0, 1.25, 10, 10,
       Chain({{4, 1.25}, {4, 11.25}, {4, 15}, {-4, 15}, {-4, 11.25}, {-4, 1.25}, {0, 0}, {4, 1.25}})},
      {"chamfer tool", TOOL_Chamfer, 10, 4, 3, 50, 5,
       Chain({{5, 3}, {5, 8}, {5, 50}, {-5, 50}, {-5, 8}, {-5, 3}, {-2, 0}, {2, 0}, {5, 3}})},
      {"chamfer tool, sharp point", TOOL_Chamfer, 10, 0, 3, 50, 5,
       Chain({{5, 3}, {5, 8}, {5, 50}, {-5, 50}, {-5, 8}, {-5, 3}, {0, 0}, {5, 3}})},
      {"thread mill", TOOL_ThreadMill, 10, 45, 1, 50, 4,
       Join({Chain({{3, 1}, {5, 5}, {5, 50}, {-5, 50}, {-5, 5}, {-3, 1}, {0, 0}, {3, 1}}), {L({5, 4}, {-5, 4})}})},
      {"thread mill, no lead, length kept", TOOL_ThreadMill, 10, 45, 0, 3, 4,
       Join({Chain({{3, 0}, {5, 4}, {5, 3}, {-5, 3}, {-5, 4}, {-3, 0}, {3, 0}}), {L({5, 4}, {-5, 4})}})},
      {"centre drill", TOOL_CentreDrill, 10, 4, 1, 50, 12,
       Chain({{5, 12}, {5, 50}, {-5, 50}, {-5, 12}, {-2, h}, {-2, 1}, {0, 0}, {2, 1}, {2, h}, {5, 12}})},
      {"single-point thread mill", TOOL_SinglePointThreadMill, 10, 0, 2, 50, 20,
       Join({Chain({{5, 0}, {e, 1}, {-e, 1}, {-5, 0}, {-e, -1}, {e, -1}, {5, 0}}),
             Chain({{6, 20}, {6, 50}, {-6, 50}, {-6, 20}, {6, 20}}), {L({f, 20}, {f, 1}), L({-f, 20}, {-f, 1})}})},
  };
  for (const MillCase& c : cases) {
    // A new tool for each case, because the builder writes corrected values back and they would
    // leak into the next case.
    CTool tool;
    tool.SetMachineTool(&m_mill);
    tool.m_nKind = c.kind;
    tool.m_dDiameter = c.diameter;
    tool.m_dRadius = c.radius;
    tool.m_dLead = c.lead;
    tool.m_dLength = c.length;
    tool.m_dCutDepth = c.cutDepth;
    // A set flag and a stray holder line go in first, so the checks below prove that the rebuild
    // clears both and does not merely leave them untouched.
    tool.m_nDrawingPresent = 1;
    tool.m_HolderDrawing.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(1, 1)));
    tool.RebuildDrawing(APPROACH_RIGHT);
    // The comparison is by position, so the starting point and the order of the spans are pinned
    // as well as the shape. A mismatch in count ends only the helper, and the remaining cases
    // still run.
    ExpectSpans(tool.m_TipDrawing, c.tip, c.what);
    EXPECT_TRUE(tool.m_HolderDrawing.IsEmpty()) << c.what;
    EXPECT_EQ(tool.m_nDrawingPresent, 0) << c.what;
  }
}

// Radius 6 exceeds half of diameter 10, so it is cut to 5. The end is then a full ball, which also
// changes the kind and sets the lead to 5, while the short length becomes 30.
TEST_F(ToolOutline, EndMillValuesAreWrittenBack) {
  CTool tool = ShortEndMill(m_mill);
  tool.m_dRadius = 6;
  tool.RebuildDrawing(0);
  EXPECT_EQ(tool.m_nKind, TOOL_BallEndMill);
  EXPECT_EQ(tool.m_dRadius, 5.0);
  EXPECT_EQ(tool.m_dLead, 5.0);
  EXPECT_EQ(tool.m_dLength, 30.0);

  // The first rebuild turned the kind into a ball-nosed mill, so it must be set back before the
  // sharp-cornered case. A negative radius becomes 0, and the lead of 9 goes to 0 with it.
  tool.m_nKind = TOOL_EndMill;
  tool.m_dRadius = -1;
  tool.m_dLead = 9;
  tool.RebuildDrawing(0);
  EXPECT_EQ(tool.m_dRadius, 0.0);
  EXPECT_EQ(tool.m_dLead, 0.0);

  // Other kinds keep their length; only the outline is longer.
  tool.m_nKind = TOOL_Drill;
  // Length 10 is below the cut depth of 20 still held by the tool, so the outline reaches 30 while
  // the field stays at 10.
  tool.m_dLength = 10;
  tool.RebuildDrawing(0);
  EXPECT_EQ(tool.m_dLength, 10.0);
  EXPECT_NEAR(tool.GetExtent().high.y, 30.0, kTol);
}

// A quarter turn clockwise takes (x, y) to (y, -x): the corner (5, 20) of the upright end mill
// becomes (20, -5), and the tool axis lies along X.
TEST_F(ToolOutline, MillingToolOnALatheIsTurnedAQuarterClockwise) {
  CTool tool = ShortEndMill(m_lathe);
  tool.RebuildDrawing(0);
  ExpectSpans(tool.m_TipDrawing, Chain({{0, -5}, {20, -5}, {30, -5}, {30, 5}, {20, 5}, {0, 5}, {0, -5}}), "lathe");

  tool.m_nKind = TOOL_BallEndMill;
  tool.RebuildDrawing(0);
  // The ball is the last span added. The cast is made before the kind is known, so the assertion
  // must come before any arc member is read.
  const auto* arc = static_cast<const C3dArc*>(tool.m_TipDrawing.GetTail());
  ASSERT_EQ(arc->Identify(), quadrel::kSpanArc);
  // A rotation does not mirror, so the arc keeps its direction while its centre moves from (0, 5)
  // to (5, 0).
  EXPECT_EQ(arc->dir, CCW);
  ExpectNear(arc->centre, C3dPoint(5, 0), "ball centre");
}

TEST_F(ToolOutline, ToolWithoutMachineGetsNoMillingOutline) {
  CTool tool;
  tool.m_nKind = TOOL_EndMill;
  // Beyond half the diameter, this radius would turn the kind into a ball-nosed mill if the end
  // mill builder ran. The unchanged kind below shows that it did not, although the old tip line is
  // still removed.
  tool.m_dRadius = 6;
  tool.m_TipDrawing.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(1, 1)));
  tool.RebuildDrawing(0);
  EXPECT_TRUE(tool.m_TipDrawing.IsEmpty());
  EXPECT_EQ(tool.m_nKind, TOOL_EndMill);

  // A tool that names a drawing file that cannot be read gets the outline.
  tool.SetMachineTool(&m_mill);
  // This relies on no readable drawing called EM10 being present where the test runs.
  tool.m_strDrawingName = "EM10";
  tool.RebuildDrawing(0);
  EXPECT_EQ(tool.m_TipDrawing.GetCount(), 6);  // five lines and the ball
}

// Unlike the milling cases, turning tools may also have a holder drawing. An empty list demands
// that it has no spans.
struct TurnCase {
  const char* what;
  int kind;
  int approach;
  double tipRadius, zOffset, xOffset, primary, included, width, cutDepth;
  std::vector<Seg> tip;
  std::vector<Seg> holder;
};

TEST_F(ToolOutline, TurningKinds) {
  // The button's circle of radius 2 starts and ends at 45 degrees, where both coordinates are 2 /
  // root 2 = root 2.
  const double r2 = kRoot2;
  // The holder of a grooving or face-grooving tool is three times as long as its tip: a tip to 10
  // has a holder to 40. Without a cut depth the tip length comes from the width, 4 * 2 = 8 for
  // grooving and 5 * 3 = 15 for face-grooving. A rear right approach puts the width of a grooving
  // tool on the negative side, but that of a face-grooving tool on the positive side.
  const TurnCase cases[] = {
      {"turning tool, front right, no cut depth", TOOL_Turning, APPROACH_FRONT_RIGHT, 1, 1, 1, 0, 90, 0, 0,
       Join({Chain({{1, 0}, {16, 0}, {0, 0}, {0, 16}, {0, 1}}), {A(CCW, {0, 1}, {1, 1}, {1, 0})}}), {}},
      {"boring bar, rear right", TOOL_BoringBar, APPROACH_REAR_RIGHT, 1, 1, 1, 0, 90, 0, 2,
       Join({Chain({{1, 2}, {7, 2}, {2, 2}, {2, 7}, {2, 1}}), {A(CW, {2, 1}, {1, 1}, {1, 2})}}), {}},
      {"button", TOOL_Button, APPROACH_FRONT, 2, 0, 0, 0, 80, 9, 5,
       {A(CW, {r2, r2}, {0, 0}, {r2, r2})}, Chain({{r2, r2}, {r2 + 4, r2}, {r2 + 4, -r2}, {r2, -r2}})},
      {"threading tool", TOOL_Threading, APPROACH_FRONT_RIGHT, 0.5, 0, 0, 0, 60, 0, 2,
       {L({0, -0.5}, {2, -0.5}), L({2, -0.5}, {0.566987298, 1.982050808}),
        L({0.566987298, 1.982050808}, {-0.433012702, 0.25}), A(CCW, {-0.433012702, 0.25}, {0, 0}, {0, -0.5})},
       Chain({{2, -0.5}, {7.196152423, 2.5}, {2.763139721, 10.178203230}, {-2.433012702, 7.178203230},
              {0.566987298, 1.982050808}})},
      {"grooving tool, sharp", TOOL_Grooving, APPROACH_FRONT_RIGHT, 0, 0, 0, 270, 0, 3, 10,
       Chain({{0, 0}, {0, -10}, {3, -10}, {3, 0}, {0, 0}}), Chain({{0, -10}, {0, -40}, {3, -40}, {3, -10}, {0, -10}})},
      {"grooving tool, no cut depth", TOOL_Grooving, APPROACH_RIGHT, 0, 0, 0, 0, 0, 2, 0,
       Chain({{0, 0}, {8, 0}, {8, 2}, {0, 2}, {0, 0}}), Chain({{8, 0}, {32, 0}, {32, 2}, {8, 2}, {8, 0}})},
      {"grooving tool, rear left", TOOL_Grooving, APPROACH_REAR_LEFT, 0, 0, 0, 0, 0, 2, 5,
       Chain({{0, 0}, {5, 0}, {5, 2}, {0, 2}, {0, 0}}), Chain({{5, 0}, {20, 0}, {20, 2}, {5, 2}, {5, 0}})},
      {"grooving tool, rear right", TOOL_Grooving, APPROACH_REAR_RIGHT, 0, 0, 0, 0, 0, 2, 5,
       Chain({{0, 0}, {5, 0}, {5, -2}, {0, -2}, {0, 0}}), Chain({{5, 0}, {20, 0}, {20, -2}, {5, -2}, {5, 0}})},
      {"grooving tool, rounded corners", TOOL_Grooving, APPROACH_FRONT_RIGHT, 0.5, 0.5, 0.5, 0, 0, 3, 10,
       {L({0.5, 0}, {10, 0}), L({10, 0}, {10, 3}), L({10, 3}, {0.5, 3}), A(CCW, {0.5, 3}, {0.5, 2.5}, {0, 2.5}),
        L({0, 2.5}, {0, 0.5}), A(CCW, {0, 0.5}, {0.5, 0.5}, {0.5, 0})},
       Chain({{10, 0}, {40, 0}, {40, 3}, {10, 3}, {10, 0}})},
      {"face-grooving tool", TOOL_FaceGrooving, APPROACH_FRONT_RIGHT, 0, 0, 0, 0, 0, 3, 10,
       Chain({{0, 0}, {11, 0}, {11, -3}, {0, -3}, {0, 0}}), Chain({{11, 0}, {44, 0}, {44, -3}, {11, -3}, {11, 0}})},
      {"face-grooving tool, no cut depth, rear right", TOOL_FaceGrooving, APPROACH_REAR_RIGHT, 0, 0, 0, 0, 0, 3, 0,
       Chain({{0, 0}, {15, 0}, {15, 3}, {0, 3}, {0, 0}}), Chain({{15, 0}, {60, 0}, {60, 3}, {15, 3}, {15, 0}})},
      {"face-grooving tool, rounded, rear right", TOOL_FaceGrooving, APPROACH_REAR_RIGHT, 0.5, 0.5, 0.5, 0, 0, 3,
       10,
       {L({0.5, 0}, {11, 0}), L({11, 0}, {11, 3}), L({11, 3}, {0.5, 3}), A(CCW, {0.5, 3}, {0.5, 2.5}, {0, 2.5}),
        L({0, 2.5}, {0, 0.5}), A(CCW, {0, 0.5}, {0.5, 0.5}, {0.5, 0})},
       Chain({{11, 0}, {44, 0}, {44, 3}, {11, 3}, {11, 0}})},
  };
  for (const TurnCase& c : cases) {
    CTool tool;  // no machine needed
    tool.m_nKind = c.kind;
    tool.m_dTipRadius = c.tipRadius;
    tool.m_dZOffset = c.zOffset;
    tool.m_dXOffset = c.xOffset;
    tool.m_dPrimaryAngle = c.primary;
    tool.m_dIncludedAngle = c.included;
    tool.m_dWidth = c.width;
    tool.m_dCutDepth = c.cutDepth;
    // A datum away from the origin shows that the rebuild resets it.
    tool.m_TipDrawing.m_ptDatum = C3dPoint(7, 7);
    tool.RebuildDrawing(c.approach);
    EXPECT_EQ(tool.m_TipDrawing.m_ptDatum, C3dPoint(0, 0)) << c.what;
    ExpectSpans(tool.m_TipDrawing, c.tip, c.what);
    ExpectSpans(tool.m_HolderDrawing, c.holder, c.what);
  }
}

TEST_F(ToolOutline, ExtentFollowsTransform) {
  // Without spans there is nothing to measure, so the extent is invalid rather than a rectangle at
  // the origin.
  EXPECT_TRUE(CTool().GetExtent().IsInvalid());
  CTool tool = ShortEndMill(m_mill);
  tool.RebuildDrawing(0);
  // This arc bulges upwards from 30 by its radius 8. The expected top of 38 shows that the extent
  // follows the curve and not just its end points.
  tool.m_HolderDrawing.AddTail(new C3dArc(CCW, C3dPoint(8, 30), C3dPoint(0, 30), C3dPoint(-8, 30)));
  // Points are neither lines nor arcs: a transform leaves them.
  tool.m_HolderDrawing.AddTail(new C3dPoint(0, 0));

  C3dRect extent = tool.GetExtent();
  ExpectNear(extent.low, C3dPoint(-8, 0), "low");
  ExpectNear(extent.high, C3dPoint(8, 38), "high");

  // The tip and the arc move to X 92 to 108 and Y 50 to 88. The low corner is still (0, 0) because
  // the point in the holder drawing did not move.
  CAffine shift;
  shift.Translate(100, 50);
  tool.Transform(shift);
  extent = tool.GetExtent();
  ExpectNear(extent.low, C3dPoint(0, 0), "low after shift");  // the point stayed
  ExpectNear(extent.high, C3dPoint(108, 88), "high after shift");
  ExpectNear(tool.m_TipDrawing.GetHead()->GetStartPoint(), C3dPoint(105, 50), "first point");

  // Removing the holder spans also drops the point that stayed behind. What remains is the tip, X
  // 95 to 105 and Y 50 to 80, which a counter-clockwise quarter turn about (100, 50) takes to X 70
  // to 100 and Y 45 to 55.
  tool.m_HolderDrawing.RemoveAllSpans();
  CAffine quarter;
  quarter.Rotate(C3dPoint(100, 50), 3.14159265358979323846 / 2);
  tool.Transform(quarter);
  extent = tool.GetExtent();
  ExpectNear(extent.low, C3dPoint(70, 45), "low after turn");
  ExpectNear(extent.high, C3dPoint(100, 55), "high after turn");
}

}  // namespace
