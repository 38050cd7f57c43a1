// The bar feeder and the chuck: the order of the records around the push,
// a stopped spindle left alone, the pause in seconds, the chuck state the
// machine tool is left in, expression failures, the archive records, the
// older records and the dialogs' fields.
#include <cstring>
#include <memory>

#include "LatheOpsTestSupport.h"
#include "SheetHostSupport.h"
#include "core/AbortFlag.h"
#include "model/ClSetup.h"
#include "model/ClTool.h"
#include "ncops/NcOperation.h"
#include "operations/Barfeed.h"

namespace {

class BarfeedTest : public LatheOpsTest {
 protected:
  BarfeedTest() {
    RegisterBarfeedMessages();
    StartLathe();
  }
  std::vector<int> ChuckStates() const {
    std::vector<int> out;
    for (const CCL_Chuck* r : Records<CCL_Chuck>()) out.push_back(r->m_bOpen);
    return out;
  }
};

TEST_F(BarfeedTest, AllOptionsWithARunningSpindle) {
  CNC_Barfeed op(25.0);
  op.m_nBarfeedFlags = BARFEED_SPINDLE | BARFEED_PAUSE | BARFEED_CHUCK;
  op.m_nDwellMs = 2500;
  op.SetMachineTool(&mt);
  op.Execute(&doc);
  EXPECT_FALSE(g_AbortFlag);
  const std::vector<std::string> expected = {"SPINDLE", "CHUCK", "BARFEED", "DWELL", "CHUCK", "SPINDLE"};
  EXPECT_EQ(Keywords(), expected);
  EXPECT_EQ(ChuckStates(), (std::vector<int>{1, 0}));
  ASSERT_EQ(Records<CCL_Barfeed>().size(), 1u);
  EXPECT_DOUBLE_EQ(Records<CCL_Barfeed>()[0]->m_dDistance, 25.0);
  ASSERT_EQ(Records<CCL_Dwell>().size(), 1u);
  EXPECT_DOUBLE_EQ(Records<CCL_Dwell>()[0]->m_dTime, 2.5);
  EXPECT_EQ(mt.nChuck, 0);
  EXPECT_DOUBLE_EQ(mt.dblSpindleSpeed, 1000.0);  // restarted at the kept speed
  EXPECT_TRUE(CheckClList(mt.clList).empty());
}

TEST_F(BarfeedTest, StoppedSpindleIsNeitherStoppedNorRestarted) {
  mt.SpindleCommand(SPINDLE_STOP);
  DeleteClList(mt.clList);
  CNC_Barfeed op(10.0);  // the spindle option alone, as a new operation has it
  op.SetMachineTool(&mt);
  op.Execute(&doc);
  EXPECT_EQ(Keywords(), (std::vector<std::string>{"BARFEED"}));
}

TEST_F(BarfeedTest, ChuckOperationsAndTheirTexts) {
  // A new chuck operation does the opposite of the machine tool's chuck.
  mt.nChuck = 1;
  std::unique_ptr<CNC_Chuck> toggle(CNC_Chuck::CreateToggle(mt));
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->m_nChuckState, 0);
  CString text;
  toggle->GetOpParameters(text);
  EXPECT_STREQ(text.GetString(), "Close");
  CNC_Chuck open(1);
  open.GetOpDescription(text);
  EXPECT_STREQ(text.GetString(), "Otwórz/Zamknij uchwyt Otwórz");
  open.SetMachineTool(&mt);
  mt.nChuck = 0;
  open.Execute(&doc);
  EXPECT_EQ(ChuckStates(), (std::vector<int>{1}));
  EXPECT_EQ(mt.nChuck, 1);
}

TEST_F(BarfeedTest, LengthExpression) {
  doc.variables.SetVariable("L", 12.0);
  CNC_BarfeedExpr op(0.0);
  op.m_exBarLength = CExprString("L*2", 0);
  op.SetMachineTool(&mt);
  op.Execute(&doc);
  ASSERT_EQ(Records<CCL_Barfeed>().size(), 1u);
  EXPECT_DOUBLE_EQ(Records<CCL_Barfeed>()[0]->m_dDistance, 24.0);

  // A failed expression: message 33740, the abort flag, no records; the
  // executable copy is still made with the document marked.
  DeleteClList(mt.clList);
  CNC_BarfeedExpr bad(7.0);
  bad.m_exBarLength = CExprString("nothing+1", 0);
  bad.SetMachineTool(&mt);
  bad.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33740});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_TRUE(mt.clList.IsEmpty());
  int more = 1;
  std::unique_ptr<CNC_Data> copy(bad.CreateExecutable(&doc, more));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetRuntimeClass(), RUNTIME_CLASS(CNC_Barfeed));
  EXPECT_EQ(more, 0);
  EXPECT_TRUE(doc.exprError);
}

TEST_F(BarfeedTest, ArchiveRecords) {
  CNC_Barfeed op(31.5);
  op.m_nBarfeedFlags = BARFEED_PAUSE | BARFEED_CHUCK;
  op.m_nDwellMs = 400;
  const std::vector<unsigned char> bytes = StoreRecord(op, &doc);
  EXPECT_EQ(bytes.size(), 14u);
  CNC_Barfeed back;
  LoadRecord(back, bytes, &doc);
  EXPECT_DOUBLE_EQ(back.m_dBarLength, 31.5);
  EXPECT_EQ(back.m_nBarfeedFlags, BARFEED_PAUSE | BARFEED_CHUCK);
  EXPECT_EQ(back.m_nDwellMs, 400);

  CNC_BarfeedExpr expr(3.0);
  expr.m_exBarLength = CExprString("L+1", 0);
  const std::vector<unsigned char> exprBytes = StoreRecord(expr, &doc);
  CNC_BarfeedExpr exprBack;
  LoadRecord(exprBack, exprBytes, &doc);
  EXPECT_EQ(StoreRecord(exprBack, &doc), exprBytes);
  EXPECT_STREQ(exprBack.m_exBarLength.m_strText.GetString(), "L+1");

  CNC_Chuck chuck(1), chuckBack(0);
  LoadRecord(chuckBack, StoreRecord(chuck, &doc), &doc);
  EXPECT_EQ(chuckBack.m_nChuckState, 1);

  // A short record leaves the operation as it was.
  CNC_Barfeed untouched(5.0);
  EXPECT_ANY_THROW(LoadRecord(untouched, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 9), &doc));
  EXPECT_DOUBLE_EQ(untouched.m_dBarLength, 5.0);
}

TEST_F(BarfeedTest, OlderRecords) {
  std::vector<WORD> words(16, 0);
  const float length = 2.5f;
  std::memcpy(&words[12], &length, sizeof length);  // the float at byte 24
  // The chuck reads flag word 9 (a word in position 9), not value word 9.
  std::vector<int16_t> flags(20, 0);
  flags[9] = 1;
  words[9] = 0;
  CNcLegacyRecord record;
  record.pWords = words.data();
  record.nWords = static_cast<int>(words.size());
  record.pFlags = flags.data();
  record.nFlags = static_cast<int>(flags.size());
  CNC_Barfeed feed(&doc, record, 10.0);
  EXPECT_DOUBLE_EQ(feed.m_dBarLength, 25.0);
  EXPECT_EQ(feed.m_nBarfeedFlags, BARFEED_SPINDLE);
  EXPECT_EQ(feed.m_nDwellMs, 0);
  EXPECT_EQ(CNC_Chuck(&doc, record, 1.0).m_nChuckState, 1);
  flags[9] = 0;
  words[9] = 1;
  EXPECT_EQ(CNC_Chuck(&doc, record, 1.0).m_nChuckState, 0);
}

TEST_F(BarfeedTest, DialogFieldsAndEdit) {
  CBarfeedFields f;
  f.bPause = true;
  f.dwellMs = 0;
  EXPECT_EQ(f.Check(), 33691u);
  f.dwellMs = 10000;
  EXPECT_EQ(f.Check(), 0u);
  f.bPause = false;
  f.dwellMs = 0;
  EXPECT_EQ(f.Check(), 0u);

  RecordingSheetHost<CBarfeedFields> host;
  CScopedNcEditHost scope(host);
  host.user = [](CBarfeedFields& fields) {
    fields.exLength = CExprString(40.0, 0);
    fields.bSpindle = false;
    fields.bPause = true;
    fields.bChuck = true;
    fields.dwellMs = 300;
  };
  CNC_BarfeedExpr op(0.0);
  int pick = 5, prompt = 0;
  host.result = NC_DIALOG_CANCEL;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, TRUE), NC_DIALOG_CANCEL);
  EXPECT_EQ(op.m_nBarfeedFlags, BARFEED_SPINDLE);
  host.result = NC_DIALOG_OK;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, TRUE), NC_DIALOG_OK);
  EXPECT_EQ(host.shown, 195u);
  EXPECT_EQ(pick, 0);
  EXPECT_EQ(op.m_nBarfeedFlags, BARFEED_PAUSE | BARFEED_CHUCK);
  EXPECT_EQ(op.m_nDwellMs, 300);
  EXPECT_DOUBLE_EQ(op.m_exBarLength.GetValue(), 40.0);
}

}  // namespace
