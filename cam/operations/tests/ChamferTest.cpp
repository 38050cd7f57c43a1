#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "OpsTestSupport.h"
#include "SheetHostSupport.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "model/UnitFormat.h"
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

// The edit road over its pick cycles: a new chamfer takes the document's
// first contour, asks for another contour, then for the From point, and
// each pick comes back into the fields it belongs to.
TEST_F(ChamferTest, EditTakesPicksBackOverItsCycles) {
  doc.AddContour("FIRST", {C3dPoint(0, 0), C3dPoint(10, 0), C3dPoint(10, 10)}, 1.0, 0.5);
  doc.AddContour("SECOND", {C3dPoint(0, 0), C3dPoint(5, 0), C3dPoint(5, 5), C3dPoint(0, 5)}, -2.0, 1.5);
  RecordingSheetHost<CChamferSheetFields> host;
  CScopedNcEditHost scope(host);
  CNC_Chamfer op("", 0.0, 0.0, 0.0);
  op.m_nStartSpan = 2;
  op.m_dStartPos = 0.5;
  doc.secondPick = 7;
  int pick = 0, prompt = 0;

  // New: the first contour; no lead distances, so no lead types.
  host.result = NC_DIALOG_PICK;
  host.user = [](CChamferSheetFields& f) {
    EXPECT_EQ(f.contour, "FIRST");
    EXPECT_EQ(f.endSpan, 2);
    EXPECT_EQ(f.startSpan, 1);
    EXPECT_EQ(f.leadInType, 0);
    EXPECT_EQ(f.leadOutType, 0);
    EXPECT_EQ(f.traverseAtClearPlane, 1);
    f.contourPick = 0x10020;
  };
  EXPECT_EQ(op.Edit(&doc, pick, prompt, TRUE), NC_DIALOG_PICK);
  EXPECT_EQ(host.shown, 199u);
  EXPECT_EQ(pick, 0x10020);
  EXPECT_EQ(prompt, 33875);
  EXPECT_EQ(doc.pickFilter, 16);
  EXPECT_EQ(doc.secondPick, 0u);
  EXPECT_EQ(op.m_dWorkSurface, 1.0);
  EXPECT_EQ(op.m_dDepth, 0.5);
  EXPECT_EQ(op.m_dFeedPlane, 2.0);

  // The contour picked: its levels and span count; then the From point asked.
  doc.pickWord = 1u << 16;
  doc.pickedText = " SECOND";
  op.m_nStartSpan = 3;
  host.user = [](CChamferSheetFields& f) {
    EXPECT_EQ(f.contour, " SECOND");
    EXPECT_EQ(f.endSpan, 3);
    EXPECT_EQ(f.startSpan, 1);
    f.fromPick = 0x50010;
  };
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_PICK);
  EXPECT_EQ(pick, 0x50010);
  EXPECT_EQ(prompt, 33882);
  EXPECT_EQ(doc.pickFilter, 0);
  EXPECT_EQ(op.m_dWorkSurface, -2.0);
  EXPECT_EQ(op.m_dDepth, 1.5);

  // The point picked; OK with the box of the clear plane cleared: the
  // traverse goes to the feed-change plane and the point keeps no Z.
  doc.pickWord = 5u << 16;
  doc.pickedText = "x";
  doc.pickedPoint = C3dPoint(7, 8, 9);
  host.result = NC_DIALOG_OK;
  host.user = [](CChamferSheetFields& f) {
    EXPECT_EQ(f.fromX, 7.0);
    EXPECT_EQ(f.fromY, 8.0);
    f.traverseAtClearPlane = 0;
    f.useFromPoint = 1;
  };
  pick = prompt = 0;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(pick, 0);
  EXPECT_EQ(op.m_bTraverseAtFeedPlane, 1);
  EXPECT_EQ(op.m_bUseFromPoint, 1);
  EXPECT_EQ(op.m_ptFrom.x, 7.0);
  EXPECT_EQ(op.m_ptFrom.z, 0.0);

  // Cancel: what the user changed in the sheet stays out.
  doc.pickedText.Empty();
  host.result = NC_DIALOG_CANCEL;
  host.user = [](CChamferSheetFields& f) {
    f.depth = 99;
    f.side = 1;
  };
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_CANCEL);
  EXPECT_EQ(op.m_dDepth, 1.5);
  EXPECT_EQ(op.m_nSide, -1);
  SetExpressionDocument(nullptr);
}

// With finishing passes the last level alternates: roughing band 1 (the
// allowance left), its finishing pass (none left), roughing band 2, its
// finishing pass; the earlier levels have no finishing pass.
TEST_F(ChamferTest, FinishingPassesFollowEachBandOfTheLastLevel) {
  AddBox();
  StartChamferTool();
  CNC_Chamfer op = Chamfer(6);
  op.m_dFinishXY = 0.2;
  op.m_bFinishPasses = 1;
  op.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  std::vector<std::pair<double, double>> passes;  // (tip depth, allowance)
  double allowance = 0.0;
  for (CCLdata* record : mt.clList) {
    if (const auto* f = dynamic_cast<const CCL_Fincut*>(record)) allowance = std::round(f->m_dXY * 1e9) / 1e9;
    if (const auto* d = dynamic_cast<const CCL_Depth*>(record)) passes.emplace_back(d->m_dValue, allowance);
  }
  EXPECT_EQ(passes, (std::vector<std::pair<double, double>>{
                        {3.5, -3.3}, {3.5, -6.3}, {3.5, -6.5}, {6.5, -3.3}, {6.5, -3.5}}));
  EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{});
}

// A closed contour keeps the tool down from pass to pass and lifts it only
// as the chamfer's own retract asks after the very last; an open one lifts
// it after every pass.
TEST_F(ChamferTest, RetractsBetweenPassesOnlyOnOpenContours) {
  AddBox();
  doc.AddContour("EDGE", {C3dPoint(0, 0), C3dPoint(40, 0), C3dPoint(40, 30)});
  const struct {
    const char* contour;
    int retract;
    int lifts;  // rapid moves up to the clear plane from below it
  } cases[] = {{"BOX", 1, 1}, {"BOX", 0, 0}, {"EDGE", 1, 3}, {"EDGE", 0, 2}};
  for (const auto& c : cases) {
    StartChamferTool();
    g_AbortFlag = false;
    CNC_Chamfer op = Chamfer(6);  // three passes
    op.m_strContour = c.contour;
    op.m_nEndSpan = c.contour == std::string("BOX") ? 4 : 2;
    op.m_bRetract = c.retract;
    op.Execute(&doc);
    ASSERT_FALSE(g_AbortFlag) << c.contour << ::testing::PrintToString(messages.Ids());
    int lifts = 0;
    C3dPoint last(0, 0, 1e9);
    for (CCLdata* record : mt.clList) {
      if (const auto* go = dynamic_cast<const CCL_Goto*>(record)) {
        lifts += go->m_bRapid && go->m_ptEnd.z == 20.0 && last.z < 20.0;
        last = go->m_ptEnd;
      }
      if (const auto* arc = dynamic_cast<const CCL_Gocirc*>(record)) last = arc->m_Arc.end;
    }
    EXPECT_EQ(lifts, c.lifts) << c.contour << " retract " << c.retract;
    EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{}) << c.contour;
  }
}
