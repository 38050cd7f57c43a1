// Checks expression parameters: evaluation of numbers, unit words, empty
// texts, bare variable names, expressions and assignments against a
// program's variables; failures keep the old value; the archive form.
#include <gtest/gtest.h>

#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "model/CamModelClasses.h"
#include "model/ExprString.h"
#include "testing/ExprTestDocument.h"

namespace {

std::vector<BYTE> Store(CExprString& e) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    e.Serialize(ar);
    // Closing flushes the archive's buffer into the file; the bytes can be detached only after
    // that.
    ar.Close();
  }
  return file.Detach();
}

// The bytes are taken by value because the file consumes them, so a caller can reuse its own
// vector. An exception from a short record passes through to the test.
void Load(CExprString& e, std::vector<BYTE> bytes) {
  CMemFile file(std::move(bytes));
  CArchive ar(&file, CArchive::load);
  e.Serialize(ar);
}

}  // namespace

TEST(ExprString, Construction) {
  CExprString plain(1);
  EXPECT_EQ(plain.m_strText, "0.0");
  EXPECT_EQ(plain.GetValue(), 0.0);
  EXPECT_EQ(plain.m_dwStatus, 0u);
  EXPECT_TRUE(plain.IsXValue());

  CExprString value(2.5, 0);
  EXPECT_EQ(value.m_strText, "2.500000");
  EXPECT_EQ(value.GetValue(), 2.5);

  // Construction from text does not evaluate it. Until Evaluate succeeds, the value is the marker
  // kUnsetValue, which is 1e64 as the copy below shows.
  CExprString text("depth/2", 0);
  EXPECT_EQ(text.GetValue(), CExprString::kUnsetValue);
  EXPECT_EQ(text.m_dwStatus, 0u);

  // Creation by name finds only registered classes, so this must come first. The caller owns the
  // created object.
  RegisterCamModelClasses();
  CObject* made = CRuntimeClass::CreateObject("CExprString");
  ASSERT_NE(made, nullptr);
  ASSERT_TRUE(made->IsKindOf(RUNTIME_CLASS(CExprString)));
  EXPECT_EQ(static_cast<CExprString*>(made)->m_strText, "0.0");
  EXPECT_EQ(static_cast<CExprString*>(made)->m_nKind, 0);
  delete made;

  CExprString copy(0);
  copy = text;
  EXPECT_EQ(copy.m_strText, "depth/2");
  EXPECT_EQ(copy.GetValue(), 1e64);
}

TEST(ExprString, EvaluatesTexts) {
  struct Case {
    const char* text;
    bool inch;
    const char* resultText;
    double value;
    DWORD status;
  };
  // The status is a sum of bits: 1 for empty, 2 for an evaluated expression, 16 for an inch
  // document, so 18 is an expression in inches. The inch bit does not convert the value: 12.5 mm
  // stays 12.5. Plain numbers are rewritten in a short form with a decimal point, while
  // expressions keep their text, unit word included. The document supplies depth = 12.5 and R = 4.
  const Case cases[] = {
      {"12.5 mm", false, "12.5", 12.5, 0},
      {"12.5 mm", true, "12.5", 12.5, 16},
      {"10", false, "10.0", 10, 0},
      {"0.50000", false, "0.5", 0.5, 0},
      {"12,5", false, "12.5", 12.5, 0},
      {"", false, "0.0", 0, 1},
      {"   ", false, "0.0", 0, 1},
      {"", true, "0.0", 0, 17},
      {"cale", false, "0.0", 0, 1},  // a unit word only
      {"depth", false, "0.0", 0, 1},  // a bare name ends in letters: cut away
      {"depth*2", false, "depth*2", 25, 2},
      {"(depth)", false, "(depth)", 12.5, 2},
      {"10/4 mm", false, "10/4 mm", 2.5, 2},
      {"sqrt(R)*3", true, "sqrt(R)*3", 6, 18},
  };
  for (const Case& c : cases) {
    TestExprDocument doc;
    doc.inch = c.inch;
    CExprString e(c.text, 0);
    EXPECT_EQ(e.Evaluate(&doc), 1);
    EXPECT_EQ(e.m_strText, c.resultText) << c.text;
    EXPECT_DOUBLE_EQ(e.GetValue(), c.value) << c.text;
    EXPECT_EQ(e.m_dwStatus, c.status) << c.text;
    EXPECT_FALSE(e.IsError()) << c.text;
    // An empty text never reaches the evaluator, so no document is set
    // (the one of the case before has gone with its scope).
    EXPECT_EQ(g_ExprDocument, (c.status & CExprString::kEmpty) ? nullptr : &doc) << c.text;
  }
}

TEST(ExprString, FailuresKeepTheOldValueAndText) {
  TestExprDocument doc;
  CExprString e(3.0, 0);
  // Writing the text directly leaves the old value 3.0 in place, which shows whether a failed
  // evaluation overwrites it.
  e.m_strText = "unknown + 1";
  e.Evaluate(&doc);
  EXPECT_EQ(e.m_dwStatus, 4u);
  EXPECT_TRUE(e.IsError());
  EXPECT_EQ(e.GetValue(), 3.0);
  EXPECT_EQ(e.m_strText, "unknown + 1");

  e.m_strText = "1/0";
  doc.inch = true;
  e.Evaluate(&doc);
  // Division by zero sets bit 8 on top of the general failure bit 4, and the inch bit is reported
  // even on failure.
  EXPECT_EQ(e.m_dwStatus, 4u | 8u | 16u);
  EXPECT_EQ(e.GetValue(), 3.0);

  // The *1 matters: a bare name would be cut away as a unit word and count as empty, not as a
  // failure.
  CExprString noDoc("depth*1", 0);
  noDoc.Evaluate(nullptr);
  EXPECT_TRUE(noDoc.IsError());
  EXPECT_EQ(noDoc.GetValue(), CExprString::kUnsetValue);
}

TEST(ExprString, AssignmentsReachTheDocument) {
  TestExprDocument doc;
  // An assignment yields the assigned value as its result, 12.5 + 1 = 13.5, and also stores it in
  // the document's variables.
  CExprString e("width = depth + 1", 0);
  e.Evaluate(&doc);
  EXPECT_EQ(e.m_dwStatus, 2u);
  EXPECT_EQ(e.GetValue(), 13.5);
  EXPECT_EQ(doc.vars["width"], 13.5);
  double v = 0;
  // The callback has no document parameter and looks names up through this global. It returns 0
  // for an unknown name, for request code 3 and when no document is set.
  g_ExprDocument = &doc;
  EXPECT_EQ(ExprVariableCallback(1, "width", &v), 1);
  EXPECT_EQ(v, 13.5);
  EXPECT_EQ(ExprVariableCallback(1, "none", &v), 0);
  EXPECT_EQ(ExprVariableCallback(3, "width", &v), 0);
  // The global must not keep pointing at a local document after the test ends.
  g_ExprDocument = nullptr;
  EXPECT_EQ(ExprVariableCallback(1, "width", &v), 0);
}

TEST(ExprString, ArchiveForm) {
  CExprString e("a+b", 1);
  // The fields are set by hand so that the stored bytes depend on no evaluation.
  e.m_dValue = 2.5;
  e.m_dwStatus = 2;
  // Numbers are little-endian and the text has a one-byte length in front, giving 8 + 4 + 4 + 4 =
  // 20 bytes. The field order is part of the format.
  const std::vector<BYTE> expected = {
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40,  // value 2.5
      0x03, 'a',  '+',  'b',                           // text
      0x02, 0x00, 0x00, 0x00,                          // status
      0x01, 0x00, 0x00, 0x00,                          // kind
  };
  EXPECT_EQ(Store(e), expected);

  CExprString back(0);
  Load(back, expected);
  EXPECT_EQ(back.GetValue(), 2.5);
  EXPECT_EQ(back.m_strText, "a+b");
  EXPECT_EQ(back.m_dwStatus, 2u);
  EXPECT_EQ(back.m_nKind, 1);

  // A cut record throws and leaves the parameter as it was.
  CExprString keep(7.0, 0);
  // Fourteen bytes hold the full value and text but only half of the status. Loading must
  // therefore read the whole record before it assigns any member, or value and text would already
  // have changed.
  EXPECT_THROW(Load(keep, std::vector<BYTE>(expected.begin(), expected.begin() + 14)), CArchiveException);
  EXPECT_EQ(keep.GetValue(), 7.0);
  EXPECT_EQ(keep.m_strText, "7.000000");
}
