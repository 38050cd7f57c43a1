// The checks a contour passes before it is cut, as one table of cases
// (tool fit, ball-nose fit, boundary and islands, Z-axis profiles) with the
// error code and message each raises; then the orientation the checks give
// boundaries, islands and Z profiles, and the island boxes of narrow islands.
#include <gtest/gtest.h>

#include <functional>

#include "OffsetTestSupport.h"
#include "model/MachineCodes.h"

using namespace offsettest;

namespace {

// Feeds small contours to the engine's checks and compares the returned code, the message raised
// and what the check changed in the contour. One table drives CheckContour, each row on its own
// engine; the other tests call the boundary, Z-profile and orientation checks directly on the
// fixture's engine, usually with a second local engine for the contrasting case. Messages land in
// a recorder shared by the whole test, so a count of calls holds only from the last clear.
// GetSpanRangeDirection answers 1 for clockwise and 2 for anticlockwise.
class ChainCheckTest : public OffsetFixture {
 protected:
  COffsetEngine engine;
  CFakeMachine machine;
};

// A row's setUp receives a fresh engine and machine and has to set every flag it relies on. Error
// 0 stands for a contour that passes, and those rows expect no message.
struct ChainCase {
  const char* what;
  std::function<void(COffsetEngine&, CFakeMachine&)> setUp;
  int error;
  UINT message;      // 0: no message
  const char* text;  // the shown text, or null when not checked
};

constexpr double kTool = 10.0;
// A width of 10.00002 is still refused for a tool of 10, so a limit at the bare diameter would
// fail the rows that use it. The row with 10.001 marks the accepted side.
const double kExactFit = kTool + 2e-5;

// The tool of 10 is what the widths in the boundary and island rows are measured against; these
// rows give the boundary ID 1 and the island ID 2.
void Multi(COffsetEngine& e) {
  e.m_bMultiContour = 1;
  e.m_dToolDiameter = kTool;
}

void ZProfile(COffsetEngine& e) { e.m_bZProfile = 1; }

const ChainCase kCases[] = {
    {"cut inside, extent exactly the tool + 2e-5",
     [](COffsetEngine& e, CFakeMachine&) {
       e.m_dToolDiameter = kTool;
       e.m_nSide = -1;
       AddSquare(e.m_lstContour, 0, 0, kExactFit, 1);
     },
     17, IDS_OFFSET_TOOL_TOO_BIG, "The tool is too big for the task."},
    {"cut inside, a little larger",
     [](COffsetEngine& e, CFakeMachine&) {
       e.m_dToolDiameter = kTool;
       e.m_nSide = -1;
       AddSquare(e.m_lstContour, 0, 0, kTool + 1e-3, 1);
     },
     0, 0, nullptr},
    {"clockwise contour cut on its right is inside too",
     [](COffsetEngine& e, CFakeMachine&) {
       e.m_dToolDiameter = kTool;
       // Direction and side are both reversed against the first row, so the cut is again inside. A
       // check reading m_nSide alone would take this for the outside cut of the next row.
       e.m_nSide = 1;
       AddSquare(e.m_lstContour, 0, 0, 5, 1, true);
     },
     17, IDS_OFFSET_TOOL_TOO_BIG, nullptr},
    {"small contour cut outside",
     [](COffsetEngine& e, CFakeMachine&) {
       e.m_dToolDiameter = kTool;
       e.m_nSide = 1;
       AddSquare(e.m_lstContour, 0, 0, 5, 1);
     },
     0, 0, nullptr},
    {"open contour is not sized",
     [](COffsetEngine& e, CFakeMachine&) {
       e.m_dToolDiameter = kTool;
       e.m_nSide = -1;
       // Only 5 by 5 against a tool of 10, so it would be refused if open contours were sized.
       AddPolygon(e.m_lstContour, {{0, 0}, {5, 0}, {5, 5}}, 1, false);
     },
     0, 0, nullptr},
    {"the second contour is checked too",
     [](COffsetEngine& e, CFakeMachine&) {
       e.m_dToolDiameter = kTool;
       e.m_nSide = -1;
       AddSquare(e.m_lstContour, 0, 0, 50, 1);
       // The first square fits easily, so only this one can cause the error; a check that stopped
       // after one contour would return 0.
       AddSquare(e.m_lstContour, 100, 0, 5, 2);
     },
     17, IDS_OFFSET_TOOL_TOO_BIG, nullptr},
    {"ball nose: half the ball radius is the limit",
     [](COffsetEngine& e, CFakeMachine& m) {
       m.toolType = TOOL_Chamfer;
       // Radius 8 puts the limit at 4: the square of 4.5 passes, and the one of exactly 4.0 in the
       // next row is refused.
       m.ballRadius = 8.0;
       e.m_pMachine = &m;
       e.m_dToolDiameter = 100.0;  // not consulted
       e.m_nSide = -1;
       AddSquare(e.m_lstContour, 0, 0, 4.5, 1);
     },
     0, 0, nullptr},
    {"ball nose too big",
     [](COffsetEngine& e, CFakeMachine& m) {
       m.toolType = TOOL_Chamfer;
       m.ballRadius = 8.0;
       e.m_pMachine = &m;
       e.m_nSide = -1;
       AddSquare(e.m_lstContour, 0, 0, 4.0, 1);
     },
     17, IDS_OFFSET_TOOL_TOO_BIG, nullptr},
    {"outer boundary open",
     [](COffsetEngine& e, CFakeMachine&) {
       Multi(e);
       AddPolygon(e.m_lstContour, {{0, 0}, {50, 0}, {50, 50}, {0, 50}}, 1, false);
     },
     12, IDS_OFFSET_OUTER_OPEN, "The outer boundary is not a closed shape."},
    {"first island open",
     [](COffsetEngine& e, CFakeMachine&) {
       Multi(e);
       AddSquare(e.m_lstContour, 0, 0, 50, 1);
       // Island numbers in the messages leave out the boundary, so the contour with ID 2 is
       // reported as island 1.
       AddPolygon(e.m_lstContour, {{20, 20}, {30, 20}, {30, 30}}, 2, false);
     },
     12, IDS_OFFSET_ISLAND_OPEN, "Island number 1 is not a closed shape"},
    {"tool too big for the outer boundary",
     [](COffsetEngine& e, CFakeMachine&) {
       Multi(e);
       // The same width as in the first row, but with a boundary the code is 13 instead of 17.
       AddSquare(e.m_lstContour, 0, 0, kExactFit, 1);
     },
     13, IDS_OFFSET_OUTER_TOO_SMALL, nullptr},
    {"island wider than the boundary",
     [](COffsetEngine& e, CFakeMachine&) {
       Multi(e);
       AddSquare(e.m_lstContour, 0, 0, 50, 1);
       // 70 wide against a boundary of 50. The outlines cross as well, yet the size error 14 is
       // expected rather than the overlap error 15.
       AddPolygon(e.m_lstContour, {{-10, 20}, {60, 20}, {60, 30}, {-10, 30}}, 2);
     },
     14, IDS_OFFSET_ISLAND_TOO_BIG, nullptr},
    {"island overlapping the boundary",
     [](COffsetEngine& e, CFakeMachine&) {
       Multi(e);
       AddSquare(e.m_lstContour, 0, 0, 50, 1);
       // Small enough by size, but it spans 40 to 60 and so crosses the boundary's side at 50.
       AddSquare(e.m_lstContour, 40, 40, 20, 2);
     },
     15, IDS_OFFSET_ISLAND_OVERLAP, nullptr},
    {"island of no direction",
     [](COffsetEngine& e, CFakeMachine&) {
       Multi(e);
       AddSquare(e.m_lstContour, 0, 0, 50, 1);
       // Runs to (30, 30) and back on the same line: closed, but with no area from which to tell a
       // direction.
       AddPolygon(e.m_lstContour, {{20, 20}, {30, 30}, {20, 20}}, 2);
     },
     16, IDS_OFFSET_ISLAND_DIRECTION, "The direction of Island number 1 cannot be determined"},
    {"boundary with one island",
     [](COffsetEngine& e, CFakeMachine&) {
       Multi(e);
       AddSquare(e.m_lstContour, 0, 0, 50, 1);
       AddSquare(e.m_lstContour, 20, 20, 12, 2);
     },
     0, 0, nullptr},
    {"Z profile closed",
     [](COffsetEngine& e, CFakeMachine&) {
       ZProfile(e);
       AddSquare(e.m_lstContour, 0, 0, 10, 1);
     },
     20, IDS_OFFSET_ZPROFILE_CLOSED, "The Z axis profile must NOT be a closed shape"},
    {"Z profile vertical",
     [](COffsetEngine& e, CFakeMachine&) {
       ZProfile(e);
       AddPolygon(e.m_lstContour, {{0, 0}, {0, -10}}, 1, false);
     },
     1, IDS_OFFSET_PROFILE_VERTICAL, nullptr},
    {"Z profile horizontal",
     [](COffsetEngine& e, CFakeMachine&) {
       ZProfile(e);
       AddPolygon(e.m_lstContour, {{0, 0}, {10, 0}}, 1, false);
     },
     1, IDS_OFFSET_PROFILE_HORIZONTAL, nullptr},
    {"Z profile curling back",
     [](COffsetEngine& e, CFakeMachine&) {
       ZProfile(e);
       // X runs 5, 0, 10, 8, so it changes direction twice.
       AddPolygon(e.m_lstContour, {{5, 0}, {0, -4}, {10, -4}, {8, 0}}, 1, false);
     },
     1, IDS_OFFSET_PROFILE_CURLS, nullptr},
    {"Z profile ending at its start X",
     [](COffsetEngine& e, CFakeMachine&) {
       ZProfile(e);
       // X turns back here too, but the message expected is the one for equal start and end X.
       AddPolygon(e.m_lstContour, {{0, 0}, {10, -4}, {0, -8}}, 1, false);
     },
     1, IDS_OFFSET_PROFILE_SAME_X, nullptr},
    {"two Z profiles",
     [](COffsetEngine& e, CFakeMachine&) {
       ZProfile(e);
       AddPolygon(e.m_lstContour, {{0, 0}, {5, -4}}, 1, false);
       // The two pieces meet at (5, -4) and have the same shape as the single profile in the next
       // row; only the second ID makes them two profiles.
       AddPolygon(e.m_lstContour, {{5, -4}, {10, 0}}, 2, false);
     },
     22, IDS_OFFSET_ZPROFILE_MULTIPLE, "Multiple Z axis profiles are illegal"},
    {"one Z profile",
     [](COffsetEngine& e, CFakeMachine&) {
       ZProfile(e);
       AddPolygon(e.m_lstContour, {{0, 0}, {5, -4}, {10, 0}}, 1, false);
     },
     0, 0, nullptr},
};

TEST_F(ChainCheckTest, TableOfChecks) {
  for (const ChainCase& c : kCases) {
    COffsetEngine e;
    CFakeMachine m;
    // The engine and machine are new for each row but the recorder is not, so an earlier row's
    // message would be counted again without this.
    messages.Clear();
    c.setUp(e, m);
    EXPECT_EQ(e.CheckContour(), c.error) << c.what;
    EXPECT_EQ(e.m_nError, c.error) << c.what;
    if (c.message == 0) {
      EXPECT_TRUE(messages.Calls().empty()) << c.what;
      continue;
    }
    // Must stop the test on a mismatch, because the next lines read the first call. The rows after
    // it are then not run.
    ASSERT_EQ(messages.Calls().size(), 1u) << c.what;
    EXPECT_EQ(messages.Calls()[0].id, c.message) << c.what;
    if (c.text) {
      EXPECT_EQ(messages.Calls()[0].text, c.text) << c.what;
    }
  }
}

TEST_F(ChainCheckTest, BoundaryRunsAnticlockwiseAndIslandsTheOtherWay) {
  // A clockwise boundary and an anticlockwise island, climb cutting.
  engine.m_bMultiContour = 1;
  engine.m_bConventional = 1;
  engine.m_dToolDiameter = 5;
  AddSquare(engine.m_lstContour, 0, 0, 50, 1, true);
  AddSquare(engine.m_lstContour, 20, 20, 10, 2);
  ASSERT_EQ(engine.CheckBoundaryByID(), 0);
  EXPECT_EQ(engine.m_nSide, -1);
  int32_t closed = 0;
  C3dRect box;
  CLinkNode* head = engine.m_lstContour.GetHeadNode();
  // The boundary has four sides, reversed or not, so the fifth span is the island's first.
  CLinkNode* islandFirst = head->pNext->pNext->pNext->pNext;
  EXPECT_EQ(GetSpanRangeDirection(head, islandFirst->pPrev, closed, box), 2);
  EXPECT_EQ(GetSpanRangeDirection(islandFirst, engine.m_lstContour.GetTailNode(), closed, box), 1);

  // Conventional cutting wants the boundary clockwise.
  COffsetEngine other;
  // With m_bConventional left alone the expected results flip: side 1 and direction 1, where the
  // flag above gave side -1 and direction 2.
  other.m_bMultiContour = 1;
  other.m_dToolDiameter = 5;
  AddSquare(other.m_lstContour, 0, 0, 50, 1);
  ASSERT_EQ(other.CheckBoundaryByID(), 0);
  EXPECT_EQ(other.m_nSide, 1);
  EXPECT_EQ(GetSpanRangeDirection(other.m_lstContour.GetHeadNode(), other.m_lstContour.GetTailNode(), closed, box), 1);
}

TEST_F(ChainCheckTest, NarrowIslandGetsABoxOnlyWithTheNumberedChecks) {
  // Both engines get the same spans and tool, an island 3 wide under a cutter of 5, so the
  // differing box counts come from the check that was called.
  const auto load = [](COffsetEngine& e) {
    e.m_bMultiContour = 1;
    e.m_dToolDiameter = 5;
    AddSquare(e.m_lstContour, 0, 0, 100, 1);
    AddSquare(e.m_lstContour, 40, 40, 3, 2);
  };
  load(engine);
  ASSERT_EQ(engine.CheckBoundaryByID(), 0);
  ASSERT_EQ(engine.m_aIslandRects.GetSize(), 1);
  // Centroid (41.5, 41.5), farthest point 1.5√2 away, plus half the tool.
  const double r = 1.5 * std::sqrt(2.0) + 2.5;
  // r is about 4.62, so the box runs from about 36.88 to 46.12 on both axes. The link at y 41 goes
  // through it and the one at y 10 passes well below.
  EXPECT_NEAR(engine.m_aIslandRects[0].low.x, 41.5 - r, 1e-6);
  EXPECT_NEAR(engine.m_aIslandRects[0].high.y, 41.5 + r, 1e-6);
  EXPECT_TRUE(engine.LinkCrossesIsland(CSpan(C3dPoint(10, 41), C3dPoint(90, 41))));
  EXPECT_FALSE(engine.LinkCrossesIsland(CSpan(C3dPoint(10, 10), C3dPoint(90, 10))));

  COffsetEngine connected;
  load(connected);
  ASSERT_EQ(connected.CheckBoundaryByConnection(), 0);
  EXPECT_EQ(connected.m_aIslandRects.GetSize(), 0);
}

TEST_F(ChainCheckTest, ConnectionNumberingFollowsTheGaps) {
  // Spans all numbered 1, but two separate outlines.
  AddSquare(engine.m_lstContour, 0, 0, 50, 1);
  // Starts away from the end of the first square, and this gap alone separates the outlines, as
  // the IDs are equal.
  AddSquare(engine.m_lstContour, 20, 20, 10, 1);
  AddPolygon(engine.m_lstContour, {{35, 35}, {40, 35}, {40, 40}}, 1, false);
  engine.m_dToolDiameter = 1;
  EXPECT_EQ(engine.CheckBoundaryByConnection(), 12);
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].text, "Island number 2 is not a closed shape");
  // The new numbers stay in the list although the check failed. The open outline is the third,
  // hence ID 3 and island number 2.
  EXPECT_EQ(engine.m_lstContour.GetHeadNode()->pSpan->m_nID, 1);
  EXPECT_EQ(engine.m_lstContour.GetTailNode()->pSpan->m_nID, 3);
}

TEST_F(ChainCheckTest, ZProfileSideFollowsItsTemporaryClosure) {
  // 0 → 10 over a dip to Y −4: closed below through (10, −14) and (0, −14),
  // which runs clockwise.
  engine.m_bZProfile = 1;
  AddPolygon(engine.m_lstContour, {{0, 0}, {5, -4}, {10, 0}}, 1, false);
  const int count = engine.m_lstContour.GetCount();
  // The closed loop has a signed area of -120, which is clockwise and gives side -1. Running the
  // same profile from 10 to 0 below makes it +120 and side 1.
  ASSERT_EQ(engine.CheckZProfile(), 0);
  EXPECT_EQ(engine.m_nSide, -1);
  EXPECT_EQ(engine.m_lstContour.GetCount(), count);  // closure removed again

  COffsetEngine reversed;
  reversed.m_bZProfile = 1;
  AddPolygon(reversed.m_lstContour, {{10, 0}, {5, -4}, {0, 0}}, 1, false);
  ASSERT_EQ(reversed.CheckZProfile(), 0);
  EXPECT_EQ(reversed.m_nSide, 1);
}

TEST_F(ChainCheckTest, OrientContourTurnsAClosedListTheWantedWay) {
  AddSquare(engine.m_lstContour, 0, 0, 10, 1);
  // The square was added anticlockwise, so the list has to be turned round and the side set to
  // match; the direction is measured again below to show that the spans themselves changed.
  EXPECT_EQ(engine.OrientContour(), 1);  // conventional off: clockwise wanted
  EXPECT_EQ(engine.m_nSide, 1);
  int32_t closed = 0;
  C3dRect box;
  EXPECT_EQ(GetSpanRangeDirection(engine.m_lstContour.GetHeadNode(), engine.m_lstContour.GetTailNode(), closed, box), 1);

  COffsetEngine open;
  // 7 is neither of the two sides, so any write to m_nSide for an open contour would show.
  open.m_nSide = 7;
  AddPolygon(open.m_lstContour, {{0, 0}, {10, 0}, {10, 10}}, 1, false);
  EXPECT_EQ(open.OrientContour(), 0);
  EXPECT_EQ(open.m_nSide, 7);
}

}  // namespace
