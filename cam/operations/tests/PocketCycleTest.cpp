#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "OpsTestSupport.h"
#include "model/ClMillCycle.h"
#include "model/UnitFormat.h"
#include "quadrel/C3dArc.h"
#include "operations/PocketCycle.h"
#include "offset/OffsetEngine.h"
#include "testing/FailingInserts.h"
#include "testing/MachineToolTestSupport.h"

namespace {

class PocketCycleTest : public OpsTest {
 protected:
  PocketCycleTest() {
    doc.AddContour("RECT", {C3dPoint(0, 0), C3dPoint(40, 0), C3dPoint(40, 20), C3dPoint(0, 20), C3dPoint(0, 0)});
    // A convex pentagon, and an L that is not convex.
    doc.AddContour("PENT", {C3dPoint(0, 0), C3dPoint(60, 0), C3dPoint(70, 30), C3dPoint(30, 50), C3dPoint(-10, 30),
                            C3dPoint(0, 0)});
    doc.AddContour("ELL", {C3dPoint(0, 0), C3dPoint(60, 0), C3dPoint(60, 20), C3dPoint(20, 20), C3dPoint(20, 60),
                           C3dPoint(0, 60), C3dPoint(0, 0)});
    auto circle = std::make_unique<CGeometry>();
    circle->m_strName = "CIRC";
    circle->AddTail(new C3dArc(2, 10.0, C3dPoint(50, 50)));
    doc.geometries.push_back(std::move(circle));
  }

  CNC_PocketCycle Op(const char* contours, double depth = 6.0) {
    CNC_PocketCycle op(contours, 2.0, 0.0, depth);
    op.SetMachineTool(&mt);
    return op;
  }

  template <class R>
  std::vector<const R*> Records() const {
    std::vector<const R*> out;
    for (CCLdata* record : mt.clList)
      if (const auto* r = dynamic_cast<const R*>(record)) out.push_back(r);
    return out;
  }
  std::vector<double> Depths() const {
    std::vector<double> out;
    for (const CCL_Depth* d : Records<CCL_Depth>()) out.push_back(d->m_dValue);
    return out;
  }
};

}  // namespace

TEST_F(PocketCycleTest, CyclesLoseTwiceTheWallAllowance) {
  StartMill(TOOL_EndMill, 6);
  CNC_PocketCycle rect = Op("RECT");
  rect.m_dFinishXY = 1.0;
  rect.m_dFinishZ = 0.5;
  rect.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  const auto rects = Records<CCL_Rectpocket>();
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_NEAR(std::max(rects[0]->m_dWidth, rects[0]->m_dHeight), 38.0, 1e-9);
  EXPECT_NEAR(std::min(rects[0]->m_dWidth, rects[0]->m_dHeight), 18.0, 1e-9);
  EXPECT_NEAR(rects[0]->m_dDepthPlane, -5.5, 1e-9);

  StartMill(TOOL_EndMill, 6);
  CNC_PocketCycle circ = Op("CIRC");
  circ.m_dFinishXY = 1.0;
  circ.m_nPasses = 0;  // the cycle still machines one pass
  circ.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  const auto circles = Records<CCL_Circpocket>();
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_NEAR(circles[0]->m_dRadius, 8.0, 1e-9);
  EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{});
}

TEST_F(PocketCycleTest, FreeShapeInEqualDepthPasses) {
  StartMill(TOOL_EndMill, 10);
  CNC_PocketCycle op = Op("PENT");
  op.m_nPasses = 3;
  op.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  // The operation's own DEPTH first, then one group per pass.
  EXPECT_EQ(Depths(), (std::vector<double>{6, 2, 4, 6}));
  EXPECT_EQ(Count("ACLEAR"), 3);
  EXPECT_EQ(Count("CLDIST"), 4);
  EXPECT_GT(Count("GOTO"), 6);
  EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{});

  // Not convex: each pass says so and cuts nothing; no passes, nothing.
  const struct {
    const char* contour;
    int passes, messages;
  } cases[] = {{"ELL", 3, 3}, {"PENT", 0, 0}};
  for (const auto& c : cases) {
    StartMill(TOOL_EndMill, 10);
    messages.Clear();
    CNC_PocketCycle other = Op(c.contour);
    other.m_nPasses = c.passes;
    other.Execute(&doc);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>(static_cast<size_t>(c.messages), 33720)) << c.contour;
    EXPECT_FALSE(g_AbortFlag) << c.contour;
    int feeds = 0;
    for (const CCL_Goto* go : Records<CCL_Goto>()) feeds += !go->m_bRapid;
    EXPECT_EQ(feeds, 0) << c.contour;
  }
}

// Memory running out at any one insert of a free-shape pocket, first to
// last (loading the contour, the passes, the joints between them): the
// operation is the one made with no limit, cut for cut, or stops with the
// engine's memory message, said once, with no level cut from the one it
// failed at on.
TEST_F(PocketCycleTest, MemoryRunningOutStopsTheOperation) {
  ExpectEachLostInsertToStopTheOperation(
      [&](long inserts) {
        StartMill(TOOL_EndMill, 10);
        messages.Clear();
        CNC_PocketCycle op = Op("PENT");
        op.m_nPasses = 3;
        {
          const CInsertLimit limit(inserts);
          op.Execute(&doc);
        }
        return LimitedOperation{g_AbortFlag, messages.Ids(), DescribeCuts(mt.clList)};
      },
      IDS_OFFSET_NO_MEMORY, false);
}

TEST_F(PocketCycleTest, MissingFirstContourSkipsTheRest) {
  StartMill(TOOL_EndMill, 6);
  CNC_PocketCycle op = Op("NONE, RECT");
  op.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33505});
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_EQ(Keywords(), (std::vector<std::string>{"WSURF", "DEPTH", "CLDIST"}));
}

TEST_F(PocketCycleTest, RefusalsAndShapes) {
  const struct {
    const char* what;
    int tool;
    double surface;
    const char* contour;
    UINT id;
  } cases[] = {
      {"drill", TOOL_Drill, 0, "RECT", 33611},
      {"surface above the clear plane", TOOL_EndMill, 25, "RECT", 33656},
  };
  for (const auto& c : cases) {
    StartMill(c.tool, 6);
    messages.Clear();
    g_AbortFlag = false;
    CNC_PocketCycle op = Op(c.contour);
    op.m_dWorkSurface = c.surface;
    op.Execute(&doc);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{c.id}) << c.what;
    EXPECT_TRUE(g_AbortFlag) << c.what;
    EXPECT_TRUE(mt.clList.IsEmpty()) << c.what;
  }
  // A contour without spans is no pocket.
  doc.AddContour("OPEN", {});
  StartMill(TOOL_EndMill, 6);
  messages.Clear();
  g_AbortFlag = false;
  CNC_PocketCycle open = Op("OPEN");
  open.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33557});
  EXPECT_TRUE(g_AbortFlag);
}

TEST_F(PocketCycleTest, CounterboreAlsoAfterSaving) {
  CNC_PocketCycle op = Op("");
  op.m_bCounterbore = 1;
  op.m_dDiameter = 20.0;
  op.m_ptCentre = C3dPoint(30, 40, 0);
  op.m_dFinishXY = 1.0;  // counterbores have no allowance
  op.m_dWidthOfCut = 0.4;
  const auto bytes = StoreRecord(op);
  EXPECT_EQ(op.m_dFinishXY, 1.0);  // storing changes nothing
  // Three doubles, passes, the diameter in the third value slot.
  double slot3 = 0;
  std::memcpy(&slot3, &bytes[5 * 8 + 4], 8);
  EXPECT_EQ(slot3, 20.0);
  for (int saved = 0; saved < 2; ++saved) {
    CNC_PocketCycle run = op;
    if (saved) {
      run = CNC_PocketCycle();
      run.SetMachineTool(&mt);
      LoadRecord(run, bytes);
      EXPECT_EQ(run.m_ptCentre.x, 30.0);
      EXPECT_EQ(run.m_dWidthOfCut, 0.75);
    }
    StartMill(TOOL_EndMill, 6);
    run.Execute(&doc);
    ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
    const auto circles = Records<CCL_Circpocket>();
    ASSERT_EQ(circles.size(), 1u) << saved;
    EXPECT_EQ(circles[0]->m_dRadius, 10.0) << saved;
    EXPECT_EQ(circles[0]->m_dDepthPlane, -6.0) << saved;
  }
}

TEST_F(PocketCycleTest, RecordSlotsFollowTheCounterboreBit) {
  CNC_PocketCycle op = Op("RECT, PENT");
  op.m_dFinishXY = 0.25;
  op.m_dFinishZ = 0.5;
  op.m_dWidthOfCut = 0.6;
  op.m_nCutDirection = 0;
  op.m_bCutterComp = 1;
  const auto bytes = StoreRecord(op);
  uint32_t flags = 0;
  std::memcpy(&flags, &bytes[bytes.size() - 4], 4);
  EXPECT_EQ(flags, 2u);
  CNC_PocketCycle back;
  LoadRecord(back, bytes);
  EXPECT_EQ(StoreRecord(back), bytes);
  EXPECT_EQ(back.m_strContour, "RECT, PENT");
  EXPECT_EQ(back.m_dFinishZ, 0.5);
  EXPECT_EQ(back.m_dWidthOfCut, 0.6);
  EXPECT_EQ(back.m_nCutDirection, 0);

  CString text;
  op.GetOpName(text);
  EXPECT_EQ(text, "Kieszeń");
  op.GetOpParameters(text);
  EXPECT_EQ(text, "in contour RECT, PENT");
}

TEST_F(PocketCycleTest, VersionFourRecord) {
  std::vector<WORD> words(30, 0);
  auto setFloat = [&](int i, float v) { std::memcpy(&words[static_cast<size_t>(2 * i)], &v, 4); };
  words[1] = 1;
  words[3] = 0xFFFE;  // signed: -2
  setFloat(4, 0.25f);
  setFloat(7, 0.5f);
  std::string names(80, ' ');
  names.replace(64, 5, "POCK1");
  CNcLegacyRecord record;
  record.pWords = words.data();
  record.nWords = static_cast<int>(words.size());
  record.pText = names.c_str();
  CNC_PocketCycle op(&doc, record, 25.4);
  EXPECT_EQ(op.m_bCutterComp, 1);
  EXPECT_EQ(op.m_nCutDirection, 1);
  EXPECT_EQ(op.m_nPasses, -2);
  EXPECT_NEAR(op.m_dDepth, 6.35, 1e-6);
  EXPECT_EQ(op.m_dWidthOfCut, 0.5);
  EXPECT_EQ(op.m_strContour, "POCK1");
}

namespace {

class PocketHost : public CNcEditHost {
 public:
  int result = NC_DIALOG_OK;
  UINT shown = 0;
  CString contour;
  int RunDialog(INcEditDocument*, CNcDialogFields& fields) override {
    shown = fields.nDialogId;
    if (auto* f = dynamic_cast<CPocketFields*>(&fields)) contour = f->contour;
    if (auto* f = dynamic_cast<CCounterboreFields*>(&fields)) f->diameter = 12.0;
    return result;
  }
};

}  // namespace

TEST_F(PocketCycleTest, EditTakesThePickAndAsksForAnother) {
  doc.geometries[0]->m_dWorkSurface = 3.0;
  doc.geometries[0]->m_dDepth = 4.0;
  PocketHost host;
  CScopedNcEditHost scope(host);
  CNC_PocketCycle op = Op("");
  doc.pickWord = 1u << 16;
  doc.pickedText = "RECT";
  host.result = NC_DIALOG_PICK;
  int pick = 0, prompt = 0;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_PICK);
  EXPECT_EQ(host.shown, 263u);
  EXPECT_EQ(host.contour, "RECT");
  EXPECT_EQ(op.m_dWorkSurface, 3.0);
  EXPECT_EQ(op.m_dDepth, 4.0);
  EXPECT_EQ(pick, 0x10020);
  EXPECT_EQ(prompt, 33875);
  EXPECT_EQ(doc.pickFilter, 16);

  // A counterbore edits in its own dialog and drops the allowances.
  doc.pickWord = 0;
  op.m_bCounterbore = 1;
  op.m_dFinishXY = 1.0;
  host.result = NC_DIALOG_OK;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(host.shown, 264u);
  EXPECT_EQ(pick, 0);
  EXPECT_EQ(op.m_dDiameter, 12.0);
  EXPECT_EQ(op.m_dFinishXY, 0.0);
  EXPECT_EQ(op.m_dWidthOfCut, 0.75);
  SetExpressionDocument(nullptr);
}
