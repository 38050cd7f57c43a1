// Post-processor functions and remarks: what reaches the CL data, the
// line splitting and the texts.
#include "OperationsFixture.h"
#include "wedm/operations/TextOperations.h"

namespace wedm {

TEST_F(OperationsTest, PpfunSkipsRowsOfNumberZero) {
  CNC_Ppfun op;
  const int numbers[] = {0, 7, 0, 9, 0};
  for (int i = 0; i < CNC_Ppfun::kRows; ++i) {
    op.m_nFunction[i] = numbers[i];
    op.m_dValue[i] = i + 0.5;
  }
  op.Execute(&view);
  EXPECT_EQ(Records(), (Lines{"PPFUN 7 1.5", "PPFUN 9 3.5"}));

  CString parameters, description;
  op.GetOpParameters(parameters);
  op.GetOpDescription(description);
  EXPECT_EQ(parameters, "");
  EXPECT_EQ(description, "Post-processor function No 0 =     0.5000");
  op.m_nFunction[0] = 12;
  op.GetOpParameters(parameters);
  EXPECT_EQ(parameters, "Fn12 =     0.5000");
}

TEST_F(OperationsTest, RemarkSendsTrimmedNonBlankLines) {
  struct Case {
    const char* text;
    Lines expected;
  } cases[] = {
      {"  A  \r\n\r\n  B  ", {"PPRINT A", "PPRINT B"}},
      {"one\r\ntwo\r\n", {"PPRINT one", "PPRINT two"}},
      {"lf\nalone\rcr", {"PPRINT lf", "PPRINT alone", "PPRINT cr"}},
      {" \t \r\n", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    m.ClearClList();
    CNC_Remark op;
    op.m_strText = c.text;
    op.Execute(&view);
    EXPECT_EQ(Records(), c.expected);
  }
  CNC_Remark empty;
  CString description;
  empty.GetOpDescription(description);
  EXPECT_EQ(description, "Insert Text \"\"");
}

TEST_F(OperationsTest, PpfunAndRemarkKeepTheirFieldsWhenCancelled) {
  CNC_Ppfun fn;
  fn.m_nFunction[0] = 5;
  CNC_Remark remark;
  remark.m_strText = "kept";
  int pickMode = 9, prompt = 0;
  EXPECT_EQ(fn.Edit(&doc, pickMode, prompt, true), NC_DIALOG_CANCEL);
  EXPECT_EQ(remark.Edit(&doc, pickMode, prompt, true), NC_DIALOG_CANCEL);
  EXPECT_EQ(fn.m_nFunction[0], 5);
  EXPECT_EQ(remark.m_strText, "kept");
}

TEST_F(OperationsTest, DestructionRecordDoesNothing) {
  CNC_Destruction op;
  op.m_strText = "cycle";
  op.Execute(&view);
  EXPECT_TRUE(m.m_clList.IsEmpty());
  EXPECT_TRUE(status.Texts().empty());
  EXPECT_EQ(op.Clone(&doc), nullptr);
  CString name, parameters;
  op.GetOpName(name);
  op.GetOpParameters(parameters);
  EXPECT_EQ(name, "Undefined");
  EXPECT_EQ(parameters, "Empty");
  EXPECT_EQ(op.GetType(), -1);
}

}  // namespace wedm
