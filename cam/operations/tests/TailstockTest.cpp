// The tailstock operation: its record and the document's tailstock after a
// run, the refusal without an outline, the drawing choice of an edit, the
// expression form and the archive records.
#include <memory>

#include "LatheOpsTestSupport.h"
#include "SheetHostSupport.h"
#include "core/AbortFlag.h"
#include "machine/LatheRecords.h"
#include "model/ClSetup.h"
#include "operations/Tailstock.h"

namespace {

// A document with a tailstock; its drawings load as one line each, except
// the drawing "EMPTY", which gives no spans.
class TailstockDocument : public OpsTestDocument {
 public:
  CTailstock tailstock;
  CTailstock* GetTailstock() override { return &tailstock; }
};

class OneLineLoader : public ITailstockDrawingLoader {
 public:
  BOOL LoadTailstockDrawing(const CString& name, CGeometry& outline) override {
    if (name == "EMPTY") return FALSE;
    outline.AddSpan(CSpan(C3dPoint(0, 0, 0), C3dPoint(10, 5, 0)));
    return TRUE;
  }
};

class TailstockTest : public LatheOpsTest {
 protected:
  TailstockTest() {
    RegisterTailstockMessages();
    StartLathe();
    tdoc.tool = &mt;
    m_previous = SetTailstockDrawingLoader(&loader);
  }
  ~TailstockTest() override { SetTailstockDrawingLoader(m_previous); }

  TailstockDocument tdoc;
  OneLineLoader loader;
  ITailstockDrawingLoader* m_previous = nullptr;
};

TEST_F(TailstockTest, AdvanceAndRetractMoveTheDocumentTailstock) {
  tdoc.tailstock.SetDrawing("KONIK");
  ASSERT_EQ(tdoc.tailstock.m_Outline.GetCount(), 1);
  CNC_Tailstock advance(1);
  advance.m_dPosition = 120.0;
  advance.SetMachineTool(&mt);
  advance.Execute(&tdoc);
  CNC_Tailstock retract(0);
  retract.m_dPosition = 50.0;
  retract.SetMachineTool(&mt);
  retract.Execute(&tdoc);
  EXPECT_FALSE(g_AbortFlag);
  const auto records = Records<CCL_Tailstock>();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]->m_bForward, 1);
  EXPECT_DOUBLE_EQ(records[0]->m_dValue, 120.0);
  EXPECT_EQ(records[1]->m_bForward, 0);
  EXPECT_EQ(tdoc.tailstock.m_nAdvanced, 0);
  EXPECT_DOUBLE_EQ(tdoc.tailstock.m_dZPosition, 50.0);

  CString text;
  retract.GetOpDescription(text);
  EXPECT_STREQ(text.GetString(), "Konik Wycofaj");
  advance.GetOpDescription(text);
  EXPECT_STREQ(text.GetString(), "Konik Do przodu");
}

TEST_F(TailstockTest, NoOutlineRefusesWithoutARecord) {
  // No drawing at all, a drawing that gives no spans, and a document that
  // has no tailstock.
  for (const char* drawing : {"", "EMPTY"}) {
    g_AbortFlag = false;
    messages.Clear();
    tdoc.tailstock.SetDrawing(drawing);
    CNC_Tailstock op(1);
    op.SetMachineTool(&mt);
    op.Execute(&tdoc);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{33766}) << drawing;
    EXPECT_TRUE(g_AbortFlag);
    EXPECT_TRUE(mt.clList.IsEmpty());
  }
  g_AbortFlag = false;
  CNC_Tailstock op(1);
  op.SetMachineTool(&mt);
  op.Execute(&doc);
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_TRUE(mt.clList.IsEmpty());
}

TEST_F(TailstockTest, EditChoosesTheDrawing) {
  tdoc.tailstock.SetDrawing("KONIK");
  tdoc.tailstock.SetTailstockState(1, 80.0);
  RecordingSheetHost<CTailstockFields> host;
  CScopedNcEditHost scope(host);
  CString shownName;
  bool shownTicked = false;
  host.user = [&](CTailstockFields& f) {
    shownName = f.drawingName;
    shownTicked = f.bUseDrawing;
    f.advance = 0;
    f.exPosition = CExprString("15+5", 0);
    f.bUseDrawing = false;
  };
  CNC_TailstockExpr op(1);
  int pick = 7, prompt = 0;

  // Cancel changes neither the operation nor the document's tailstock.
  host.result = NC_DIALOG_CANCEL;
  EXPECT_EQ(op.Edit(&tdoc, pick, prompt, TRUE), NC_DIALOG_CANCEL);
  EXPECT_EQ(op.m_bAdvance, 1);
  EXPECT_STREQ(op.m_exPosition.m_strText.GetString(), "0.0");
  EXPECT_EQ(tdoc.tailstock.m_Outline.GetCount(), 1);
  EXPECT_EQ(tdoc.tailstock.m_nAdvanced, 1);

  // OK with the box cleared drops the drawing, so a run then stops.
  host.result = NC_DIALOG_OK;
  EXPECT_EQ(op.Edit(&tdoc, pick, prompt, TRUE), NC_DIALOG_OK);
  EXPECT_EQ(host.shown, 326u);
  EXPECT_STREQ(shownName.GetString(), "KONIK");
  EXPECT_TRUE(shownTicked);
  EXPECT_EQ(pick, 0);
  EXPECT_EQ(op.m_bAdvance, 0);
  EXPECT_STREQ(op.m_exPosition.m_strText.GetString(), "15+5");
  EXPECT_TRUE(tdoc.tailstock.GetDrawingName().IsEmpty());
  EXPECT_EQ(tdoc.tailstock.m_Outline.GetCount(), 0);
  EXPECT_EQ(tdoc.tailstock.m_nAdvanced, 0);
  op.SetMachineTool(&mt);
  op.Execute(&tdoc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33766});

  // A ticked box loads the chosen drawing.
  host.user = [](CTailstockFields& f) {
    f.drawingName = "OTHER";
    f.bUseDrawing = true;
  };
  CNC_Tailstock plain(1);
  EXPECT_EQ(plain.Edit(&tdoc, pick, prompt, FALSE), NC_DIALOG_OK);
  EXPECT_STREQ(tdoc.tailstock.GetDrawingName().GetString(), "OTHER");
  EXPECT_EQ(tdoc.tailstock.m_Outline.GetCount(), 1);
}

TEST_F(TailstockTest, PositionExpression) {
  tdoc.tailstock.SetDrawing("KONIK");
  tdoc.variables.SetVariable("Z", 40.0);
  CNC_TailstockExpr op(1);
  op.m_exPosition = CExprString("Z*2", 0);
  op.SetMachineTool(&mt);
  op.Execute(&tdoc);
  ASSERT_EQ(Records<CCL_Tailstock>().size(), 1u);
  EXPECT_DOUBLE_EQ(Records<CCL_Tailstock>()[0]->m_dValue, 80.0);

  // A failed expression: 33740 and the abort flag, no record; the plain
  // copy is still made with the document marked.
  DeleteClList(mt.clList);
  CNC_TailstockExpr bad(1);
  bad.m_exPosition = CExprString("missing+1", 0);
  bad.SetMachineTool(&mt);
  bad.Execute(&tdoc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33740});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_TRUE(mt.clList.IsEmpty());
  int more = 1;
  std::unique_ptr<CNC_Data> copy(bad.CreateExecutable(&tdoc, more));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetRuntimeClass(), RUNTIME_CLASS(CNC_Tailstock));
  EXPECT_TRUE(tdoc.exprError);
}

TEST_F(TailstockTest, ArchiveRecords) {
  CNC_Tailstock op(1);
  op.m_dPosition = 95.5;
  const std::vector<unsigned char> bytes = StoreRecord(op, &tdoc);
  EXPECT_EQ(bytes.size(), 12u);
  CNC_Tailstock back(0);
  LoadRecord(back, bytes, &tdoc);
  EXPECT_EQ(back.m_bAdvance, 1);
  EXPECT_DOUBLE_EQ(back.m_dPosition, 95.5);

  // The expression keeps its text; the plain copy carries its value.
  tdoc.variables.SetVariable("Z", 30.0);
  CNC_TailstockExpr expr(0);
  expr.m_exPosition = CExprString("Z+1", 0);
  const std::vector<unsigned char> exprBytes = StoreRecord(expr, &tdoc);
  CNC_TailstockExpr exprBack;
  LoadRecord(exprBack, exprBytes, &tdoc);
  EXPECT_EQ(StoreRecord(exprBack, &tdoc), exprBytes);
  EXPECT_STREQ(exprBack.m_exPosition.m_strText.GetString(), "Z+1");
  int more = 0;
  std::unique_ptr<CNC_Data> copy(exprBack.CreateExecutable(&tdoc, more));
  ASSERT_NE(copy, nullptr);
  EXPECT_DOUBLE_EQ(static_cast<CNC_Tailstock*>(copy.get())->m_dPosition, 31.0);
}

}  // namespace
