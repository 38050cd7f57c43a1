#include <gtest/gtest.h>

#include <cstring>

#include "OpsTestSupport.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "operations/Chamfer.h"

namespace {

class ChamferTest : public OpsTest {
 protected:
  // A chamfering tool of diameter 8, lead 4 and no tip: a 90-degree cone.
  void StartChamferTool(double diameter = 8.0, double lead = 4.0) { StartMill(TOOL_Chamfer, diameter, 30, lead); }

  CNC_Chamfer Chamfer(double depth) {
    CNC_Chamfer op("BOX", 2.0, 0.0, depth);
    op.m_nLeadInType = op.m_nLeadOutType = 0;
    op.m_nEndSpan = 4;
    op.SetMachineTool(&mt);
    return op;
  }
  void AddBox() {
    doc.AddContour("BOX", {C3dPoint(0, 0), C3dPoint(40, 0), C3dPoint(40, 30), C3dPoint(0, 30), C3dPoint(0, 0)});
  }
  // The DEPTH values of the passes, in order.
  std::vector<double> Depths() const {
    std::vector<double> out;
    for (CCLdata* record : mt.clList)
      if (const auto* d = dynamic_cast<const CCL_Depth*>(record)) out.push_back(d->m_dValue);
    return out;
  }
};

}  // namespace

TEST_F(ChamferTest, LevelsTimesBands) {
  AddBox();
  const struct {
    double depth;
    std::vector<double> tips;  // the tip depth of every pass
  } cases[] = {
      {1, {2.5}},
      {6, {3.5, 3.5, 6.5}},
      {8, {4, 4, 8}},
  };
  for (const auto& c : cases) {
    StartChamferTool();
    g_AbortFlag = false;
    CNC_Chamfer op = Chamfer(c.depth);
    op.Execute(&doc);
    ASSERT_FALSE(g_AbortFlag) << c.depth << ::testing::PrintToString(messages.Ids());
    EXPECT_EQ(Depths(), c.tips) << c.depth;
    EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{});
  }
}

TEST_F(ChamferTest, RefusesOtherToolsAndInconsistentCones) {
  AddBox();
  const struct {
    int tool;
    double diameter, lead;
    UINT id;
  } cases[] = {{TOOL_EndMill, 8, 4, 33611}, {TOOL_Chamfer, 0, 4, 33709}, {TOOL_Chamfer, 8, 0, 33709}};
  for (const auto& c : cases) {
    StartMill(c.tool, c.diameter, 30, c.lead);
    messages.Clear();
    g_AbortFlag = false;
    CNC_Chamfer op = Chamfer(2.0);
    op.Execute(&doc);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{c.id});
    EXPECT_TRUE(g_AbortFlag);
    EXPECT_TRUE(mt.clList.IsEmpty());
  }
  // A depth of 0 runs nothing and says nothing.
  StartChamferTool();
  messages.Clear();
  g_AbortFlag = false;
  CNC_Chamfer none = Chamfer(0.0);
  none.Execute(&doc);
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_EQ(Depths().size(), 0u);
}

TEST_F(ChamferTest, FlagWordAndPointInTheRecord) {
  CNC_Chamfer op = Chamfer(2.0);
  op.m_bLeadToPoint = 1;
  op.m_ptFrom = C3dPoint(3, 4, 0);
  EXPECT_EQ(op.MakeFlagWord(), (1u << 2) | (1u << 10));  // bit 10 is the lead-to-point flag here
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    op.Serialize(ar);
  }
  // "BOX", 4 doubles, word, 2 doubles, 12 ints, 4 doubles, point.
  EXPECT_EQ(file.GetLength(), static_cast<ULONGLONG>(4 + 32 + 4 + 16 + 48 + 32 + 24));
  file.SeekToBegin();
  CNC_Chamfer back;
  {
    CArchive ar(&file, CArchive::load);
    back.Serialize(ar);
  }
  EXPECT_EQ(back.m_bLeadToPoint, 1);
  EXPECT_EQ(back.m_bUseFromPoint, 0);
  EXPECT_EQ(back.m_ptFrom.y, 4.0);
  EXPECT_EQ(back.m_bTraverseAtFeedPlane, 0);
  // Neither point flag: no point.
  CNC_Chamfer plain = Chamfer(2.0);
  CMemFile plainFile;
  {
    CArchive ar(&plainFile, CArchive::store);
    plain.Serialize(ar);
  }
  EXPECT_EQ(plainFile.GetLength(), static_cast<ULONGLONG>(4 + 32 + 4 + 16 + 48 + 32));
}
