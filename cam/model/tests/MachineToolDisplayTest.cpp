// Checks the machine tool's move display on a recording device: the pens,
// colours, widths and raster modes of rapid, feed and solid moves, the
// mirrored front turret, the setting that hides rapid moves, the tool
// outline's colours and placement, a cancelled animation, the rectangles
// of the turning routines, and the pure functions of the band width and
// the depth colour.
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/RecordingDC.h"
#include "display/C3dView.h"
#include "display/ScreenStyle.h"
#include "model/ClSetup.h"
#include "model/Tailstock.h"
#include "model/ToolLibrarySeams.h"
#include "quadrel/C3dRect.h"
#include "testing/MachineToolTestSupport.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Stands in for the tool library: a fixed shape, and an outline that is a
// cross of two lines of the shape's diameter through the point.
class FakeToolDisplay : public CToolDisplaySeam {
 public:
  CToolShape shape;
  struct Call {
    C3dPoint point;
    int flags;
  };
  mutable std::vector<Call> calls;

  CToolShape GetShape(const CDefinedTool&) const override { return shape; }
  void Draw(const CDefinedTool&, C3dView& view, const C3dPoint& p, int flags) const override {
    calls.push_back({p, flags});
    const double h = shape.diameter / 2;
    view.DrawLine(C3dPoint(p.x - h, p.y, p.z), C3dPoint(p.x + h, p.y, p.z));
  }
};

class MachineToolDisplayTest : public MachineToolTest {
 protected:
  MachineToolDisplayTest() {
    mt.Reset(FALSE, TRUE);
    view.m_pDC = &dc;
    view.SetViewport(0, 0, 1000, 1000);
    // World (-500, -500)..(500, 500) at one logical unit per millimetre.
    view.SetWorldWindow(-500, -500, 500, 500);
    view.SetClipRect(0, 0, 1000, 1000);
    mt.SetView(&view);
    mt.ptCurrent = mt.ptTurret[0] = C3dPoint(0, 0, 10);
    tool.shape.type = 0;
    tool.shape.diameter = 10;
    SetToolDisplaySeam(&tool);
    g_AnimationTicks = 0;
  }
  ~MachineToolDisplayTest() override {
    SetToolDisplaySeam(nullptr);
    g_DrawRapidMoves = 1;
    g_AnimationTicks = 20;
    g_UserCancel = 0;
  }

  // A loaded tool for the display: the fake seam never looks inside it.
  void LoadTool(int turret = 0) {
    mt.nTurret = turret;
    mt.pCurrentTool[turret] = reinterpret_cast<CDefinedTool*>(&m_toolStandIn);
  }
  static POINT At(double x, double y) { return POINT{static_cast<LONG>(x + 500), static_cast<LONG>(y + 500)}; }

  CRecordingDC dc{1000, 1000, 96};
  C3dView view;
  FakeToolDisplay tool;

 private:
  int m_toolStandIn = 0;
};

}  // namespace

TEST_F(MachineToolDisplayTest, FeedMovesAreSolidInTheToolColourRapidsDashedInTheRapidColour) {
  mt.colTool = RGB(0, 0, 200);
  mt.colRapid = RGB(200, 0, 0);
  mt.Goto(C3dPoint(100, 0, 10), 0);
  auto lines = dc.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].from, At(0, 0));
  EXPECT_EQ(lines[0].to, At(100, 0));
  EXPECT_EQ(lines[0].pen.lopnColor, RGB(0, 0, 200));
  EXPECT_EQ(lines[0].pen.lopnWidth, 0);
  EXPECT_EQ(lines[0].rop, R2_COPYPEN);

  dc.Clear();
  mt.Goto(C3dPoint(100, 100, 10), 1);
  lines = dc.Lines();
  ASSERT_GT(lines.size(), 5u);  // dash, dot, dot, ... over 100 mm
  for (const auto& line : lines) {
    EXPECT_EQ(line.pen.lopnColor, RGB(200, 0, 0));
    EXPECT_EQ(line.from.x, At(100, 0).x);
  }
  EXPECT_EQ(lines.front().from, At(100, 0));
  EXPECT_EQ(lines.front().to, At(100, 5));  // the first dash of the rapid line type
}

TEST_F(MachineToolDisplayTest, HiddenRapidMovesAreStillTracked) {
  g_DrawRapidMoves = 0;
  mt.Goto(C3dPoint(50, 60, 10), 1);
  EXPECT_EQ(dc.Records().size(), 0u);
  EXPECT_EQ(mt.ptCurrent, C3dPoint(50, 60, 10));
  EXPECT_TRUE(mt.rcExtents.Contains(C3dPoint(50, 60, 10)));
  EXPECT_EQ(status.Last("pos"), "pos 50 60 10");
}

TEST_F(MachineToolDisplayTest, FrontTurretMovesAreDrawnMirroredAndShownAsTheMachineMoves) {
  mt.nMachineType = MACHINE_LATHE;
  mt.nTurret = 2;
  mt.ptCurrent = C3dPoint(0, 20, 0);
  mt.Goto(C3dPoint(-30, 20, 0), 0);
  auto lines = dc.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].from, At(0, -20));
  EXPECT_EQ(lines[0].to, At(-30, -20));
  EXPECT_EQ(mt.nDisplaySign, 1);  // only while the move is drawn

  // The animation's steps show the machine's own coordinates, not the
  // mirrored ones they are drawn at.
  dc.Clear();
  mt.nDisplayOptions = DISPLAY_ANIMATE;
  status.calls.clear();
  mt.Goto(C3dPoint(-30, 25, 0), 0);
  int shown = 0;
  for (const std::string& call : status.calls) {
    double x = 0, y = 0, z = 0;
    if (std::sscanf(call.c_str(), "frame %lf %lf %lf", &x, &y, &z) != 3) continue;
    ++shown;
    EXPECT_GE(y, 20.0);
  }
  EXPECT_GT(shown, 2);
  lines = dc.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().to, At(-30, -25));
}

TEST_F(MachineToolDisplayTest, AnArcOnTheFrontTurretTurnsTheOtherWay) {
  mt.nMachineType = MACHINE_LATHE;
  mt.nTurret = 2;
  mt.ptCurrent = C3dPoint(10, 0, 0);
  // Clockwise from (10, 0) about the origin to (0, -10): a quarter below the axis.
  mt.GoCirc(1, C3dPoint(0, 0, 0), C3dPoint(0, -10, 0));
  const auto lines = dc.Lines();
  ASSERT_GT(lines.size(), 2u);
  for (const auto& line : lines) EXPECT_GE(line.to.y, 500);  // drawn above the axis
  EXPECT_EQ(lines.back().to, At(0, 10));
}

TEST_F(MachineToolDisplayTest, TheToolOutlineIsDrawnAtTheEndInTheOutlineColour) {
  LoadTool();
  CScreenStyle::SetColor(SCREEN_TOOLS, RGB(0, 0, 0));
  mt.Goto(C3dPoint(100, 50, 10), 0);
  ASSERT_EQ(tool.calls.size(), 1u);
  EXPECT_EQ(tool.calls[0].point, C3dPoint(100, 50, 10));
  const auto lines = dc.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].from, At(95, 50));
  EXPECT_EQ(lines[1].to, At(105, 50));
  EXPECT_EQ(lines[1].pen.lopnColor, RGB(0, 0, 0));
  EXPECT_EQ(lines[1].brush, RGB(255, 255, 0));
  EXPECT_EQ(lines[1].rop, R2_COPYPEN);

  dc.Clear();
  tool.calls.clear();
  mt.nDisplayOptions = DISPLAY_NO_TOOL_OUTLINE;
  mt.Goto(C3dPoint(0, 50, 10), 0);
  EXPECT_TRUE(tool.calls.empty());
}

TEST_F(MachineToolDisplayTest, ToolOutlineColoursInXorEraseAndPrinting) {
  LoadTool();
  CScreenStyle::SetColor(SCREEN_BACKGROUND, kWhite);
  CScreenStyle::SetColor(SCREEN_TOOLS, RGB(0, 0, 0));
  struct Case {
    int mode;
    BOOL erase;
    COLORREF pen;
    COLORREF brush;
  } cases[] = {
      {R2_COPYPEN, FALSE, RGB(0, 0, 0), RGB(255, 255, 0)},
      {R2_COPYPEN, TRUE, kWhite, kWhite},
      {R2_XORPEN, FALSE, kWhite, RGB(0, 0, 255)},  // both XORed with the background
      {R2_XORPEN, TRUE, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.erase);
    dc.Clear();
    mt.DrawTool(C3dPoint(0, 0, 0), c.mode, c.erase, FALSE);
    ASSERT_EQ(dc.Lines().size(), 1u);
    EXPECT_EQ(dc.Lines()[0].pen.lopnColor, c.pen);
    EXPECT_EQ(dc.Lines()[0].brush, c.brush);
    EXPECT_EQ(dc.Lines()[0].rop, c.mode);
  }
  EXPECT_EQ(view.SetROP2(R2_COPYPEN), R2_COPYPEN);  // the mode is put back

  dc.Clear();
  dc.SetPrinting(true);
  mt.DrawTool(C3dPoint(0, 0, 0), R2_XORPEN, FALSE, FALSE);  // no XOR on paper
  EXPECT_TRUE(dc.Lines().empty());
  dc.SetPrinting(false);
}

TEST_F(MachineToolDisplayTest, LatheOutlinesTakeTheOffsetsAndTheMirrorFlag) {
  LoadTool(1);
  mt.nMachineType = MACHINE_LATHE;
  tool.shape.zOffset = 0.8;
  tool.shape.xOffset = -0.4;
  mt.nDisplayOptions = 0x8;
  mt.DrawTool(C3dPoint(10, 20, 0), R2_COPYPEN, FALSE, TRUE);
  ASSERT_EQ(tool.calls.size(), 1u);
  EXPECT_NEAR(tool.calls[0].point.x, 9.2, 1e-12);
  EXPECT_NEAR(tool.calls[0].point.y, -20.4, 1e-12);
  EXPECT_EQ(tool.calls[0].flags, 0x8 + 0x10000);
}

TEST_F(MachineToolDisplayTest, NothingIsDrawnWithoutAViewOrWithoutATool) {
  mt.DrawTool(C3dPoint(), R2_COPYPEN, FALSE, FALSE);  // no tool loaded
  EXPECT_TRUE(tool.calls.empty());
  mt.SetView(nullptr);
  LoadTool();
  mt.Goto(C3dPoint(10, 10, 10), 0);
  EXPECT_TRUE(tool.calls.empty());
  EXPECT_TRUE(dc.Records().empty());
}

TEST_F(MachineToolDisplayTest, SolidCutInThePlanViewIsABandOfTheCutWidthInTheDepthColour) {
  LoadTool();
  mt.nMachineType = MACHINE_MILL;
  mt.nDisplayOptions = DISPLAY_SOLID_CUT;
  mt.colTool = RGB(0, 0, 255);
  mt.dblZsurf = 0;
  mt.SetDepth(10);  // Z range 0 .. -10
  tool.shape.type = 3;  // a drill with a 2 mm point
  tool.shape.lead = 2;
  mt.ptCurrent = C3dPoint(0, 0, -1);
  mt.Goto(C3dPoint(100, 0, -1), 0);

  const auto lines = dc.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].pen.lopnWidth, 5);  // half the point is in the material
  EXPECT_EQ(lines[0].pen.lopnColor, mt.DepthColour(-1));
  EXPECT_EQ(lines[0].rop, R2_COPYPEN);
  EXPECT_EQ(mt.bSolidCut, 1);
  EXPECT_TRUE(tool.calls.empty());  // no outline over the band in the plan view

  dc.Clear();
  mt.ptCurrent = C3dPoint(0, 0, 5);
  mt.Goto(C3dPoint(100, 0, 5), 0);  // above the work surface
  EXPECT_TRUE(dc.Lines().empty());
}

TEST_F(MachineToolDisplayTest, ClipToZLevelShortensMovesAtTheWorkSurface) {
  struct Case {
    double z1, z2;
    int code;
    C3dPoint start, end;
  } cases[] = {
      {5, 6, 0, {0, 0, 5}, {10, 0, 6}},     // above
      {-1, -1, 1, {0, 0, -1}, {10, 0, -1}},  // in the material
      {4, -6, 2, {4, 0, 0}, {10, 0, -6}},    // entering
      {-6, 4, 3, {0, 0, -6}, {6, 0, 0}},     // leaving
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    C3dPoint s(0, 0, c.z1), e(10, 0, c.z2);
    EXPECT_EQ(mt.ClipToZLevel(DISPLAY_SOLID_CUT, 0, 1, 0, 0.0, 0.0, s, C3dPoint(), e, 0), c.code);
    if (c.code == 0) continue;
    EXPECT_NEAR(s.x, c.start.x, 1e-12);
    EXPECT_NEAR(s.z, c.start.z, 1e-12);
    EXPECT_NEAR(e.x, c.end.x, 1e-12);
    EXPECT_NEAR(e.z, c.end.z, 1e-12);
  }
  C3dPoint s(0, 0, -1), e(10, 0, -1);
  EXPECT_EQ(mt.ClipToZLevel(DISPLAY_SOLID_CUT, 0, 1, 1, 0.0, 0.0, s, C3dPoint(), e, 0), 0);  // rapid
  EXPECT_EQ(mt.ClipToZLevel(0, 0, 1, 0, 0.0, 0.0, s, C3dPoint(), e, 0), 0);                  // not solid
  EXPECT_EQ(mt.ClipToZLevel(DISPLAY_SOLID_CUT, 0, 2, 0, 0.0, 0.0, s, C3dPoint(), e, 0), 0);  // side view
}

TEST(MachineToolCutWidth, CutWidthAtHeightByToolType) {
  struct Case {
    int type;
    double diameter, lead, top, bottom, width;
  } cases[] = {
      {0, 10, 0, 0, -3, 10},     // flat end mill
      {3, 10, 2, 0, -1, 5},      // drill point half in
      {3, 10, 2, 0, -4, 10},     // drill point all in
      {1, 10, 0, 0, -1, 6},      // ball: chord 2·√(25 − 16)
      {1, 10, 0, 0, -5, 10},     // ball at its centre
      {1, 10, 0, 0, -7, 10},
      {0, 10, 0, 0, 1, 0},       // tip above the level
      {13, 8, 3, 0, -1, 8},      // other types: the diameter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CToolShape shape;
    shape.type = c.type;
    shape.diameter = c.diameter;
    shape.lead = c.lead;
    EXPECT_NEAR(CMachineTool::CutWidthAtHeight(c.top, c.bottom, shape), c.width, 1e-12);
  }
}

TEST_F(MachineToolDisplayTest, DepthColourFadesTheToolColourByTheOperationLevel) {
  mt.colTool = RGB(0, 100, 255);
  EXPECT_EQ(mt.DepthColour(-3), RGB(0, 100, 255));  // no Z range yet

  mt.dblZsurf = 0;
  mt.SetDepth(10);  // range 0 .. -10
  EXPECT_EQ(mt.DepthColour(0.01), CMachineTool::kHiddenDepth);
  mt.dblZsurf = 5;
  mt.dblDepth = 0;
  EXPECT_EQ(mt.DepthColour(4), RGB(220, 220, 220));  // above the recorded range

  mt.dblZsurf = 0;
  mt.dblDepth = 10;  // f = 1: the tool colour at the deepest level
  EXPECT_EQ(mt.DepthColour(-10), RGB(0, 100, 255));
  mt.dblDepth = 0;  // f = 1 - 10 / 11
  const double f = 1 - 10.0 / 11.0;
  EXPECT_EQ(mt.DepthColour(-1), RGB(255 - static_cast<int>(255 * f), 255 - static_cast<int>(155 * f), 255));
}

TEST_F(MachineToolDisplayTest, DrawRectPutsTheRectangleOnTheRequiredSide) {
  const C3dRect above(C3dPoint(0, 10), C3dPoint(20, 30));
  struct Case {
    int side;
    BOOL flag;
    bool mirrored;
  } cases[] = {{1, FALSE, true}, {-1, TRUE, true}, {-1, FALSE, false}, {1, TRUE, false}, {0, FALSE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side * 10 + c.flag);
    dc.Clear();
    mt.DrawRect(above, RGB(1, 2, 3), c.side, c.flag);
    const auto lines = dc.Lines();
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines) {
      EXPECT_EQ(line.pen.lopnColor, RGB(1, 2, 3));
      EXPECT_EQ(line.rop, R2_COPYPEN);
      EXPECT_EQ(line.from.y < 500, c.mirrored);
    }
  }
  dc.Clear();
  dc.SetPrinting(true);
  mt.DrawRect(above, 0, 0, FALSE);
  EXPECT_TRUE(dc.Lines().empty());
  dc.SetPrinting(false);
}

TEST_F(MachineToolDisplayTest, AnimationDrawsInStepsAndACancelStopsTheMove) {
  LoadTool();
  mt.nDisplayOptions = DISPLAY_ANIMATE;
  mt.Goto(C3dPoint(100, 0, 10), 0);
  // Erase and draw per step; the last step leaves the outline at the end.
  ASSERT_GT(tool.calls.size(), 4u);
  EXPECT_EQ(tool.calls.back().point, C3dPoint(100, 0, 10));
  EXPECT_EQ(dc.Lines().back().rop, R2_COPYPEN);  // the whole path once more

  // Every outline drawn in XOR is erased again except the one at the end
  // of the last move: no ghost outlines stay behind.
  mt.Goto(C3dPoint(100, 80, 10), 0);
  int atFirstEnd = 0, atSecondEnd = 0;
  for (const auto& call : tool.calls) {
    atFirstEnd += call.point == C3dPoint(100, 0, 10);
    atSecondEnd += call.point == C3dPoint(100, 80, 10);
  }
  EXPECT_EQ(atFirstEnd % 2, 0);
  EXPECT_EQ(atSecondEnd % 2, 1);

  tool.calls.clear();
  dc.Clear();
  g_UserCancel = 1;
  mt.Goto(C3dPoint(200, 0, 10), 0);
  EXPECT_EQ(tool.calls.size(), 2u);  // the first step only
  EXPECT_EQ(mt.ptCurrent, C3dPoint(200, 0, 10));  // the move itself is made
}

// The tailstock record goes out with the state; the tailstock takes the
// state and is drawn after it, and retracting erases it first.
TEST_F(MachineToolDisplayTest, TailstockRecordStateAndDrawing) {
  struct CFakeTailstock : ITailstock {
    void SetTailstockState(int advanced, double z) override {
      calls.push_back(CString::Formatted("state %d %g", advanced, z));
    }
    void Draw(CMachineTool&, C3dView*, BOOL bErase) const override {
      calls.push_back(bErase ? "erase" : "draw");
    }
    mutable std::vector<CString> calls;
  } tailstock;
  mt.SetMachineType(2);
  g_ClOutputOn = 1;
  mt.bOutput = TRUE;
  mt.SetTailstock(&tailstock, 1, 120.0);
  auto* record = dynamic_cast<const CCL_Tailstock*>(mt.clList.GetTail());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(tailstock.calls, (std::vector<CString>{"state 1 120", "draw"}));

  tailstock.calls.clear();
  mt.SetTailstock(&tailstock, 0, 120.0);
  EXPECT_EQ(tailstock.calls, (std::vector<CString>{"erase", "state 0 120", "draw"}));
  mt.SetTailstock(nullptr, 1, 5.0);  // no tailstock: the record alone
  g_ClOutputOn = 0;
}
