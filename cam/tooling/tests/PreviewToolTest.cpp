// The milling-tool dialog's preview tool: values taken over and the outline
// rebuilt, unless the outline came from a drawing.
#include <gtest/gtest.h>

#include "ToolTestSupport.h"
#include "tooling/PreviewTool.h"

namespace {

// The tests check that UpdatePreviewTool copies the dialog's values and rebuilds the outline once,
// but changes nothing on a tool whose outline came from a drawing; the recording subclass notes
// each rebuild's approach and then runs the real one.
class RecordingTool : public CTool {
 public:
  void RebuildDrawing(int approach) override {
    rebuilds.push_back(approach);
    CTool::RebuildDrawing(approach);
  }
  std::vector<int> rebuilds;
};

// In order: kind, diameter, lead, length, cut depth, radius and colour.
const MillingToolValues kValues{TOOL_EndMill, 12.0, 1.5, 80.0, 25.0, 2.0, RGB(1, 2, 3)};

TEST(PreviewTool, ValuesAreTakenOverAndTheOutlineRebuilt) {
  tooltest::RegisterOnce();
  RecordingTool tool;
  UpdatePreviewTool(tool, kValues);
  EXPECT_EQ(tool.rebuilds, std::vector<int>{0});
  EXPECT_EQ(tool.m_nKind, TOOL_EndMill);
  EXPECT_EQ(tool.m_dDiameter, 12.0);
  EXPECT_EQ(tool.m_dLead, 1.5);
  EXPECT_EQ(tool.m_dLength, 80.0);
  EXPECT_EQ(tool.m_dCutDepth, 25.0);
  EXPECT_EQ(tool.m_dRadius, 2.0);
  EXPECT_EQ(tool.m_crColour, RGB(1, 2, 3));
}

TEST(PreviewTool, OutlineReadFromADrawingIsLeftAlone) {
  tooltest::RegisterOnce();
  RecordingTool tool;
  tool.m_nKind = TOOL_BallEndMill;
  tool.m_dDiameter = 6.0;
  // This flag marks the outline as read from a drawing; kind and diameter differ from kValues so
  // that any takeover would show.
  tool.m_nDrawingPresent = 1;
  tool.m_TipDrawing.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(1, 1)));
  UpdatePreviewTool(tool, kValues);
  EXPECT_TRUE(tool.rebuilds.empty());
  EXPECT_EQ(tool.m_nKind, TOOL_BallEndMill);
  EXPECT_EQ(tool.m_dDiameter, 6.0);
  EXPECT_EQ(tool.m_TipDrawing.GetCount(), 1);
  EXPECT_EQ(tool.m_nDrawingPresent, 1);
}

}  // namespace
