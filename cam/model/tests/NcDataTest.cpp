// Checks the operation base: the machine kinds each type code may run on
// and the messages of a refusal, the shared start of Execute (enabled flag,
// refusal, cycle-time record, status text), the base behaviour of the
// virtual operations, the listing line and the helpers for records of the
// older program format.
#include <cstring>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/TempFile.h"
#include "core/UiSeams.h"
#include "testing/MachineToolTestSupport.h"
#include "testing/NcTestDocument.h"

namespace {

// An operation of a given type code that moves once when it executes.
class MoveOperation : public CNC_Data {
 public:
  explicit MoveOperation(int type) : m_type(type) {}
  int GetType() const override { return m_type; }
  void GetOpName(CString& name) override { name = "Ruch"; }
  void GetOpParameters(CString& text) override { text = "X10"; }
  CNC_Data* Clone() override { return new MoveOperation(*this); }
  void Execute(CNcDocument* pDoc) override {
    if (!BeginExecute(pDoc)) return;
    pMcn->Goto(C3dPoint(10, 0, 150), 0);
  }
  void WriteListing(CStdioFile& file, int indent, BOOL) override { WriteStandardListing(file, indent); }
  CNC_Data* CreateExecutable(CNcDocument*, int& more) override { return CreateCloneExecutable(more); }

 private:
  int m_type;
};

}  // namespace

class NcDataTest : public MachineToolTest {
 protected:
  NcTestDocument doc;

  // Runs the operations in order as the document does, stopping at an
  // abort.
  void Run(std::initializer_list<CNC_Data*> operations) {
    for (CNC_Data* op : operations) {
      if (g_AbortFlag) break;
      op->SetMachineTool(&doc.machine);
      op->Execute(&doc);
    }
  }
};

TEST_F(NcDataTest, MachineKindAdmission) {
  struct Case {
    int kind;
    int type;
    UINT message;  // 0: admitted
  };
  const Case cases[] = {
      {MACHINE_MILL, NCT_AreaClear, 0},
      {MACHINE_LATHE, NCT_AreaClear, 33679},
      {MACHINE_LATHE, NCT_Zprofile, 33679},
      {MACHINE_LATHE, NCT_ZprofileEx, 0},
      {MACHINE_LATHE, NCT_DrillCycle, 0},
      {MACHINE_MILL, NCT_DrillCycle, 0},
      {MACHINE_LATHE, NCT_Index, 0},
      {MACHINE_MILL, NCT_Index, 0},
      {MACHINE_LATHE, NCT_EngraveExW, 0},
      {MACHINE_LATHE, 6, 33679},
      {MACHINE_LATHE, 48, 33679},
      {MACHINE_MILL, NCT_TurnCycle, 33678},
      {MACHINE_MILL, 41, 33678},
      {MACHINE_LATHE, NCT_GrooveCycle, 0},
      {MACHINE_NONE, NCT_Goto, 0},
      {MACHINE_NONE, NCT_Slot, 33679},
      {MACHINE_NONE, NCT_Partoff, 33678},
      {MACHINE_MILL, 49, 0},
      {MACHINE_LATHE, 3, 0},
      {MACHINE_LATHE, NCT_Undefined, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SCOPED_TRACE(c.kind);
    messages.Clear();
    g_AbortFlag = false;
    mt.nMachineType = c.kind;
    MoveOperation op(c.type);
    op.SetMachineTool(&mt);
    EXPECT_EQ(op.CheckMachineType(&op), c.message ? 0 : 1);
    EXPECT_EQ(g_AbortFlag, c.message != 0);
    if (c.message)
      EXPECT_EQ(messages.Ids(), std::vector<UINT>{c.message});
    else
      EXPECT_TRUE(messages.Ids().empty());
  }
}

TEST_F(NcDataTest, RefusalMessagesNameTheOperation) {
  MoveOperation mill(NCT_Slot), lathe(NCT_Partoff);
  mill.SetMachineTool(&mt);
  lathe.SetMachineTool(&mt);
  mt.nMachineType = MACHINE_LATHE;
  mill.CheckMachineType(&mill);
  mt.nMachineType = MACHINE_MILL;
  lathe.CheckMachineType(&lathe);
  ASSERT_EQ(messages.Calls().size(), 2u);
  EXPECT_EQ(messages.Calls()[0].text, "\"Ruch\" : This operation is only available on Milling machines");
  EXPECT_EQ(messages.Calls()[1].text, "\"Ruch\" : This operation is only available on Lathes");
}

TEST_F(NcDataTest, ARefusedOperationStopsTheRun) {
  doc.machine.Reset(FALSE, TRUE);
  doc.machine.nMachineType = MACHINE_LATHE;
  g_ClOutputOn = 1;
  MoveOperation before(NCT_Goto), refused(NCT_Slot), after(NCT_Goto);
  Run({&before, &refused, &after});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33679});
  EXPECT_EQ(doc.machine.clList.GetCount(), 1);
  EXPECT_EQ(doc.estimates.GetCount(), 1);
}

TEST_F(NcDataTest, ADisabledOperationDoesNothingEvenOnTheWrongMachine) {
  doc.machine.Reset(FALSE, TRUE);
  doc.machine.nMachineType = MACHINE_LATHE;
  g_ClOutputOn = 1;
  CHeadlessStatusSink statusBar;
  CScopedStatusSink scoped(statusBar);
  MoveOperation refused(NCT_Slot);
  refused.bEnabled = 0;
  Run({&refused});
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_TRUE(doc.machine.clList.IsEmpty());
  EXPECT_TRUE(doc.estimates.IsEmpty());
  EXPECT_TRUE(statusBar.Texts().empty());
}

TEST_F(NcDataTest, ExecuteStartsTheRecordAndShowsTheOperation) {
  doc.machine.Reset(FALSE, TRUE);
  doc.machine.nMachineType = MACHINE_MILL;
  doc.machine.dblFeed = 100;
  CHeadlessStatusSink statusBar;
  CScopedStatusSink scoped(statusBar);
  MoveOperation op(NCT_Goto);
  Run({&op});
  EXPECT_EQ(statusBar.Current(), "Ruch X10");
  ASSERT_EQ(doc.estimates.GetCount(), 1);
  EXPECT_DOUBLE_EQ(doc.estimates.GetHead()->dblFeedLength, 10.0);
  EXPECT_DOUBLE_EQ(doc.estimates.GetHead()->dblTime, 0.1);
}

TEST_F(NcDataTest, BaseOperationDefaults) {
  CNC_Data base;
  EXPECT_EQ(base.GetType(), -1);
  EXPECT_EQ(base.bEnabled, 1);
  EXPECT_EQ(base.GetMachineTool(), nullptr);
  EXPECT_EQ(base.SetMachineTool(&mt), &mt);
  CString text;
  base.GetOpName(text);
  EXPECT_EQ(text, "Undefined");
  base.GetOpParameters(text);
  EXPECT_EQ(text, "Empty");
  base.GetOpDescription(text);
  EXPECT_EQ(text, "Empty");
  EXPECT_EQ(base.Clone(), nullptr);
  int more = 7;
  EXPECT_EQ(base.CreateExecutable(&doc, more), nullptr);
  int pick1 = 0, pick2 = 0;
  EXPECT_EQ(base.Edit(&doc, pick1, pick2, TRUE), 0);

  CNC_Data copy(base);
  EXPECT_EQ(copy.GetMachineTool(), &mt);

  // Nothing of the base goes into an archive.
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    base.Serialize(ar);
    ar.Close();
  }
  EXPECT_TRUE(file.Detach().empty());
  std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CNC_Data"));
  EXPECT_NE(dynamic_cast<CNC_Data*>(made.get()), nullptr);
}

TEST_F(NcDataTest, CommonExecutableIsAClone) {
  MoveOperation op(NCT_Goto);
  op.bEnabled = 0;
  int more = 1;
  std::unique_ptr<CNC_Data> copy(op.CreateExecutable(&doc, more));
  EXPECT_EQ(more, 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetType(), NCT_Goto);
  EXPECT_EQ(copy->bEnabled, 0);
}

TEST_F(NcDataTest, ListingLine) {
  const CString path = CreateTempFile("ncdata", ".txt");
  {
    CStdioFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    MoveOperation op(NCT_Goto);
    op.WriteListing(file, 3, FALSE);
    op.WriteListing(file, 0, FALSE);
  }
  CStdioFile in(path, CFile::modeRead | CFile::typeText);
  CString line;
  ASSERT_TRUE(in.ReadString(line));
  EXPECT_EQ(line, "   Ruch - X10");
  ASSERT_TRUE(in.ReadString(line));
  EXPECT_EQ(line, "Ruch - X10");
  in.Close();
  RemovePath(path);
}

TEST(NcLegacyTest, NamesLoseOnlyTheirTrailingBlanks) {
  struct Case {
    const char* source;
    const char* name;
  };
  const Case cases[] = {
      {"AB CD   ", "AB CD"},
      {"        ", ""},
      {"ABCDEFGH", "ABCDEFGH"},
      {"ABCDEFGHIJ", "ABCDEFGH"},
      {"A B", "A B"},
      {"  LEAD  ", "  LEAD"},
  };
  for (const Case& c : cases) EXPECT_STREQ(LegacyNameToString(c.source), c.name) << c.source;
  const char* first = LegacyNameToString("ONE     ");
  LegacyNameToString("TWO     ");
  EXPECT_STREQ(first, "TWO");  // one buffer for every call
}

TEST(NcLegacyTest, WordsByIndex) {
  const WORD words[] = {5, 0xFFFF, 42};
  EXPECT_EQ(GetLegacyWord(0, words), 5);
  EXPECT_EQ(GetLegacyWord(2, words), 42);
}
