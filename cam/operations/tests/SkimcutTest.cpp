#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "CycleOpsTestSupport.h"
#include "model/ClMillCycle.h"
#include "operations/Skimcut.h"

namespace {

class SkimcutTest : public CycleOpsTest {
 protected:
  SkimcutTest() {
    doc.AddContour("A", {C3dPoint(0, 0), C3dPoint(40, 0), C3dPoint(40, 20), C3dPoint(0, 20), C3dPoint(0, 0)});
    doc.AddContour("B", {C3dPoint(30, 10), C3dPoint(60, 10), C3dPoint(60, 50), C3dPoint(30, 10)});
  }

  // Bounds mode over 0..40 x 0..20 from Z 5 down to Z 2.
  CNC_Skimcut Op(int passes = 3, double top = 5.0, double bottom = 2.0) {
    CNC_Skimcut op(2.0, top, bottom);
    op.m_bUseContours = 0;
    op.m_dMaxX = 40.0;
    op.m_dMaxY = 20.0;
    op.m_nPasses = passes;
    op.SetMachineTool(&mt);
    return op;
  }
  std::vector<double> Distinct(std::vector<double> values) const {
    std::vector<double> out;
    for (double v : values)
      if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    return out;
  }
  std::vector<double> FeedLevels() const {
    std::vector<double> z;
    for (const C3dPoint& p : FeedMoves()) z.push_back(p.z);
    return Distinct(z);
  }
  std::vector<double> ExpansionRapidLevels() const {
    std::vector<double> z;
    for (const CCL_Skimcut* cycle : Records<CCL_Skimcut>())
      for (CCLdata* record : cycle->m_listExpansion)
        if (const auto* go = dynamic_cast<const CCL_Goto*>(record); go && go->m_bRapid) z.push_back(go->m_ptEnd.z);
    return Distinct(z);
  }
};

}  // namespace

TEST_F(SkimcutTest, LevelsStepDownToTheFinalSurfaceInOneCycle) {
  StartMill(TOOL_EndMill, 10.0);
  CNC_Skimcut op = Op();
  op.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  const auto cycles = Records<CCL_Skimcut>();
  ASSERT_EQ(cycles.size(), 1u);
  EXPECT_EQ(cycles[0]->m_ptFirst, C3dPoint(0, 0, 3));
  EXPECT_EQ(cycles[0]->m_ptSecond, C3dPoint(40, 20, 5));
  EXPECT_EQ(cycles[0]->m_nPasses, 3);
  EXPECT_DOUBLE_EQ(cycles[0]->m_dSwath, 0.7);
  EXPECT_EQ(FeedLevels(), (std::vector<double>{4, 3, 2}));
  // Each level is reached from the feed-change plane above the level before.
  const std::vector<double> rapids = ExpansionRapidLevels();
  for (double z : {7.0, 6.0, 5.0}) EXPECT_NE(std::find(rapids.begin(), rapids.end(), z), rapids.end()) << z;
  EXPECT_EQ(g_RecordLevel, 0);
  EXPECT_TRUE(CheckClList(mt.clList).empty());

  // Equal surfaces are accepted: every level lies there.
  StartMill(TOOL_EndMill, 10.0);
  CNC_Skimcut flat = Op(2, 2.0, 2.0);
  flat.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  EXPECT_EQ(FeedLevels(), (std::vector<double>{2}));
}

TEST_F(SkimcutTest, BoundsAreOrderedAndKept) {
  StartMill(TOOL_EndMill, 10.0);
  CNC_Skimcut op = Op(1);
  op.m_dMinX = 100.0;
  op.m_dMaxX = 0.0;
  op.m_dMinY = 20.0;
  op.m_dMaxY = -5.0;
  op.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  EXPECT_EQ(op.m_dMinX, 0.0);
  EXPECT_EQ(op.m_dMaxX, 100.0);
  EXPECT_EQ(op.m_dMinY, -5.0);
  EXPECT_EQ(op.m_dMaxY, 20.0);
  CString text;
  op.GetOpParameters(text);
  EXPECT_EQ(text.Find("from X0"), 0) << text.GetString();
  EXPECT_NE(text.Find(" to  X100"), -1) << text.GetString();
}

TEST_F(SkimcutTest, RefusalsInTheirOrder) {
  struct Case {
    const char* what;
    std::function<void(CNC_Skimcut&, CMachineTool&)> change;
    UINT message;
  };
  const Case cases[] = {
      {"drill", [](CNC_Skimcut&, CMachineTool&) {}, 33611},
      {"plane 0", [](CNC_Skimcut& op, CMachineTool&) { op.m_dFeedPlane = 0.0; }, 33631},
      {"final above", [](CNC_Skimcut& op, CMachineTool&) { op.m_dFinalZ = 5.5; }, 33654},
      {"plane and final", [](CNC_Skimcut& op, CMachineTool&) { op.m_dFeedPlane = -1, op.m_dFinalZ = 9; }, 33631},
      {"above clear plane", [](CNC_Skimcut& op, CMachineTool&) { op.m_dWorkSurface = op.m_dFinalZ = 20.0; }, 33656},
      {"no feed", [](CNC_Skimcut&, CMachineTool& m) { m.dblFeed = 0.0; }, 33658},
  };
  for (const Case& c : cases) {
    StartMill(std::string(c.what) == "drill" ? TOOL_Drill : TOOL_EndMill, 10.0);
    messages.Clear();
    g_AbortFlag = false;
    CNC_Skimcut op = Op();
    c.change(op, mt);
    op.Execute(&doc);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{c.message}) << c.what;
    EXPECT_TRUE(g_AbortFlag) << c.what;
    EXPECT_TRUE(mt.clList.IsEmpty()) << c.what;
  }
  // The Z feed is not looked at.
  StartMill(TOOL_EndMill, 10.0);
  messages.Clear();
  g_AbortFlag = false;
  mt.dblPlungeFeed = 0.0;
  Op().Execute(&doc);
  EXPECT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
}

TEST_F(SkimcutTest, ContourModeTakesTheUnionOrMachinesNothing) {
  StartMill(TOOL_EndMill, 10.0);
  CNC_Skimcut op = Op(1);
  op.m_bUseContours = 1;
  op.m_strContour = "A, B";
  op.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  EXPECT_EQ(op.m_dMinX, 0.0);
  EXPECT_EQ(op.m_dMinY, 0.0);
  EXPECT_EQ(op.m_dMaxX, 60.0);
  EXPECT_EQ(op.m_dMaxY, 50.0);

  // A missing contour is named, each one; nothing at all goes out and the
  // run goes on.
  StartMill(TOOL_EndMill, 10.0);
  messages.Clear();
  CNC_Skimcut missing = Op(1);
  missing.m_bUseContours = 1;
  missing.m_strContour = "A, X, Y";
  missing.Execute(&doc);
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{33499, 33499}));
  EXPECT_NE(messages.Calls()[1].text.Find("\"Y\""), -1);
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_TRUE(mt.clList.IsEmpty());
  EXPECT_EQ(missing.m_dMaxX, 40.0);  // bounds untouched

  // No name at all is no rectangle: refused, and the run stops.
  StartMill(TOOL_EndMill, 10.0);
  messages.Clear();
  CNC_Skimcut unnamed = Op(1);
  unnamed.m_bUseContours = 1;
  unnamed.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33497});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_TRUE(mt.clList.IsEmpty());
}

TEST_F(SkimcutTest, RecordRoundTrips) {
  CNC_Skimcut op = Op(4, 7.5, 1.5);
  op.m_bAlongX = 0;
  op.m_bTwoWay = 1;
  op.m_nSwathe = 55;
  op.m_dMinY = -3.0;
  op.m_strContour = "A";
  const auto bytes = StoreRecord(op);
  ASSERT_EQ(bytes.size(), 5u * 4u + 7u * 8u + 1u + 1u);
  CNC_Skimcut back;
  LoadRecord(back, bytes);
  EXPECT_EQ(back.m_bAlongX, 0);
  EXPECT_EQ(back.m_bUseContours, 0);
  EXPECT_EQ(back.m_bTwoWay, 1);
  EXPECT_EQ(back.m_nSwathe, 55);
  EXPECT_EQ(back.m_nPasses, 4);
  EXPECT_EQ(back.m_dMinY, -3.0);
  EXPECT_EQ(back.m_dMaxX, 40.0);
  EXPECT_EQ(back.m_dWorkSurface, 7.5);
  EXPECT_EQ(back.m_dFinalZ, 1.5);
  EXPECT_STREQ(back.m_strContour.GetString(), "A");
}
