// The operation base: texts, the listing line, the enabled flag through
// execution, copying and loading.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/UiSeams.h"
#include "wedm/engine/MachineTool.h"
#include "wedm/engine/RunFlags.h"
#include "wedm/operations/NcData.h"

namespace wedm {

namespace {

// An operation that inserts its text.
class CTextOperation : public CNC_Data {
 public:
  CString m_strText = "hello";
  CTextOperation() = default;
  // Clone depends on this copy constructor. As it is defaulted, a field added later is copied
  // without further code.
  CTextOperation(const CTextOperation& other) = default;
  int GetType() const override { return WOP_Remark; }
  void GetOpName(CString& text) override { text = "Insert Text"; }
  void GetOpParameters(CString& text) override { text = m_strText; }
  void Execute(IWireDisplay*) override {
    // The work stays behind BeginExecute: with m_nEnabled at 0, neither a record nor a status text
    // may appear.
    if (BeginExecute()) GetCurrentMachine()->InsertText(m_strText);
  }
  CNC_Data* Clone(IWireProgramDocument*) override {
    return CloneWith([this] { return new CTextOperation(*this); });
  }
};

std::string TempPath(const char* name) {
  const char* dir = std::getenv("TEST_TMPDIR");
  // Falls back to /tmp when the test runner sets no TEST_TMPDIR.
  return std::string(dir ? dir : "/tmp") + "/" + name;
}

}  // namespace

TEST(WireOperationBase, TextsAndListingLine) {
  CNC_Data base;
  CString name, parameters, description;
  base.GetOpName(name);
  base.GetOpParameters(parameters);
  base.GetOpDescription(description);
  EXPECT_EQ(name, "Undefined");
  EXPECT_EQ(parameters, "Empty");
  EXPECT_EQ(description, "Empty");
  EXPECT_EQ(base.GetType(), -1);
  int mode = 9, prompt = 9;
  EXPECT_EQ(base.Edit(nullptr, mode, prompt, true), 0);
  // The base has no copy to give, so callers of Clone must be ready for null.
  EXPECT_EQ(base.Clone(nullptr), nullptr);

  const std::string path = TempPath("listing.txt");
  {
    // Binary mode keeps "\n" as one byte on each platform, and the enclosing block closes the file
    // before it is read back.
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    CTextOperation op;
    // An indent of 4 puts four spaces before the name; the name and the parameters are joined by "
    // - ".
    op.WriteListing(file, 4, 0);
    base.WriteListing(file, 0, 0);
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "    Insert Text - hello\nUndefined - Empty\n");
}

TEST(WireOperationBase, DisabledOperationsDoNothingAndCopiesAreEnabled) {
  CHeadlessStatusSink status;
  CScopedSeam<CStatusSink, SetStatusSink> scope(status);
  CMachineTool machine;
  // Without CL output the enabled copy would leave no record to count.
  GetWireRunFlags().clOutput = true;
  machine.Reset(C3dPoint(0, 0, 0));

  CTextOperation op;
  op.m_nEnabled = 0;
  op.Execute(nullptr);
  EXPECT_TRUE(machine.m_clList.IsEmpty());
  EXPECT_TRUE(status.Texts().empty());

  op.m_strText = "copied";
  // The caller owns the clone, hence the unique_ptr. The source is disabled at this point, so the
  // flag of 1 checked below cannot have come from it.
  std::unique_ptr<CNC_Data> copy(op.Clone(nullptr));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_nEnabled, 1);
  copy->Execute(nullptr);
  EXPECT_EQ(machine.m_clList.GetCount(), 1);
  EXPECT_EQ(status.Current(), "Insert Text copied");
  // The run flags are global and would otherwise carry over into the next test.
  GetWireRunFlags() = WireRunFlags{};
}

TEST(WireOperationBase, LoadedOperationsAreEnabled) {
  // Reading looks up the class named in the stream, so the classes must be registered before the
  // load.
  RegisterWireOperationClasses();
  CMemFile file;
  CNC_Data saved;
  saved.m_nEnabled = 0;
  {
    // The archive buffers its output; the block destroys it, and so flushes it, before the file is
    // rewound.
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(&saved);
  }
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  std::unique_ptr<CObject> loaded(ar.ReadObject(RUNTIME_CLASS(CNC_Data)));
  auto* op = dynamic_cast<CNC_Data*>(loaded.get());
  ASSERT_NE(op, nullptr);
  // The object was stored with the flag at 0, so the 1 is set by loading and not read back.
  EXPECT_EQ(op->m_nEnabled, 1);
}

}  // namespace wedm
