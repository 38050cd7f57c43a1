// Checks the tool outlines on a recording device: a milling tool's circle
// about its position in the plan view, the symbolic side form, a turning
// tool with its holder and filled tip and, mirrored, its tip alone with the
// stored drawings unchanged; and the outline the machine tool draws at the
// tool-change position.
#include <algorithm>
#include <limits>

#include "core/RecordingDC.h"
#include "display/C3dView.h"
#include "display/ScreenStyle.h"
#include "quadrel/C3dLine.h"
#include "testing/MachineTestSupport.h"

namespace {

struct Box {
  LONG left = std::numeric_limits<LONG>::max(), top = std::numeric_limits<LONG>::max();
  LONG right = std::numeric_limits<LONG>::min(), bottom = std::numeric_limits<LONG>::min();
};

Box BoxOf(const std::vector<CRecordingDC::Record>& lines) {
  Box box;
  for (const auto& line : lines) {
    for (const POINT& p : {line.from, line.to}) {
      box.left = std::min(box.left, p.x);
      box.right = std::max(box.right, p.x);
      box.top = std::min(box.top, p.y);
      box.bottom = std::max(box.bottom, p.y);
    }
  }
  return box;
}

class ToolDrawTest : public MachineTest {
 protected:
  ToolDrawTest() {
    view.m_pDC = &dc;
    view.SetViewport(0, 0, 1000, 1000);
    // World (-500, -500)..(500, 500) at one logical unit per millimetre.
    view.SetWorldWindow(-500, -500, 500, 500);
    view.SetClipRect(0, 0, 1000, 1000);
  }
  void SetPlane(int plane) {
    view.SetWorldExtents(-500, -500, -500, 500, 500, 500);
    view.SetViewPlane(plane);
    view.SetWorldWindow(-500, -500, 500, 500);
  }

  CRecordingDC dc{1000, 1000, 96};
  C3dView view;
};

}  // namespace

TEST_F(ToolDrawTest, AMillingToolIsItsCircleAboutThePositionInThePlanView) {
  mt.SetMachineType(MACHINE_MILL);
  for (int flags : {0, 0x20}) {  // with its drawing, and in the symbolic form
    SCOPED_TRACE(flags);
    CTool tool = MillTool(TOOL_EndMill, 20, "EM20");
    tool.SetMachineTool(&mt);
    tool.BuildMillingDrawing();
    ASSERT_FALSE(tool.m_TipDrawing.IsEmpty());
    dc.Clear();
    tool.Draw(view, C3dPoint(100, 50, 7), flags);
    const Box box = BoxOf(dc.Lines());
    EXPECT_EQ(box.left, 590);
    EXPECT_EQ(box.right, 610);
    EXPECT_EQ(box.top, 540);
    EXPECT_EQ(box.bottom, 560);
  }
}

TEST_F(ToolDrawTest, TheSymbolicSideFormStandsOnTheToolTip) {
  mt.SetMachineType(MACHINE_MILL);
  SetPlane(2);  // X across, Z up
  CTool tool = MillTool(TOOL_Drill, 20, "D20");
  tool.m_dLead = 6;
  tool.SetMachineTool(&mt);
  tool.Draw(view, C3dPoint(100, 50, 0), 0x40);
  double x = 0, y = 0;
  view.WorldToLogical(C3dPoint(100, 50, 0), x, y);
  const POINT tip{static_cast<LONG>(x), static_cast<LONG>(y)};
  view.WorldToLogical(C3dPoint(110, 50, 6), x, y);
  const POINT edge{static_cast<LONG>(x), static_cast<LONG>(y)};
  const auto lines = dc.Lines();
  ASSERT_GE(lines.size(), 3u);
  // The point: from the edge A down to the tip O.
  EXPECT_EQ(lines[0].from, edge);
  EXPECT_EQ(lines[0].to, tip);
}

TEST_F(ToolDrawTest, ATurningToolMirroredShowsOnlyItsTipOnTheOtherSide) {
  mt.SetMachineType(MACHINE_LATHE);
  CTool tool = TurnTool("T1");
  tool.SetMachineTool(&mt);
  tool.RebuildDrawing(8);
  ASSERT_FALSE(tool.m_TipDrawing.IsEmpty());
  tool.m_HolderDrawing.AddTail(new C3dLine(C3dPoint(0, 5), C3dPoint(0, 30)));
  const C3dRect tipBefore = tool.m_TipDrawing.GetExtent();

  tool.Draw(view, C3dPoint(0, 100, 0), 0);
  const auto plain = dc.Lines();
  EXPECT_EQ(dc.CountOf(CRecordingDC::Op::fill), 1);
  for (const auto& line : plain) EXPECT_GE(line.from.y, 500);  // above the axis

  dc.Clear();
  tool.Draw(view, C3dPoint(0, -100, 0), TOOLDRAW_MIRROR);
  const auto mirrored = dc.Lines();
  EXPECT_EQ(dc.CountOf(CRecordingDC::Op::fill), 1);
  EXPECT_LT(mirrored.size(), plain.size());  // no holder
  const Box box = BoxOf(mirrored);
  EXPECT_LT(box.bottom, 500);  // below the axis
  const C3dRect tipAfter = tool.m_TipDrawing.GetExtent();
  EXPECT_EQ(tipAfter.low, tipBefore.low);
  EXPECT_EQ(tipAfter.high, tipBefore.high);
}

TEST_F(ToolDrawTest, TheMachineToolDrawsTheNewToolAtTheChangePosition) {
  StartOutput();
  mt.SetMachineType(MACHINE_MILL);
  mt.SetView(&view);
  mt.ptToolChange[0] = C3dPoint(-200, 100, 300);
  g_ToolChangeOptions = 0;  // all three coordinates of the change position
  CScreenStyle::SetColor(SCREEN_BACKGROUND, RGB(255, 255, 255));
  CScreenStyle::SetColor(SCREEN_TOOLS, RGB(0, 0, 0));
  CTool tool = MillTool(TOOL_EndMill, 16, "EM16");
  tool.SetMachineTool(&mt);
  tool.BuildMillingDrawing();
  mt.DefineTool(1, tool, 0, 0, 0, 0, 0);
  mt.SelectTool(1, 0, 0, FALSE);

  const auto lines = dc.Lines();
  ASSERT_FALSE(lines.empty());
  const Box box = BoxOf(lines);
  EXPECT_EQ(box.left, 292);
  EXPECT_EQ(box.right, 308);
  EXPECT_EQ(box.top, 592);
  EXPECT_EQ(box.bottom, 608);
  for (const auto& line : lines) {
    EXPECT_EQ(line.rop, R2_XORPEN);
    EXPECT_EQ(line.pen.lopnColor, RGB(255, 255, 255));  // black XOR white
  }
}
