// The work-groups command: a document without work groups has its datums
// and groups cleared before the list opens, with its prompt shown while it
// is open; the document's work-group services the dialogs use.
#include <gtest/gtest.h>

#include <vector>

#include "AppTestSupport.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "model/NcEditor.h"
#include "model/WorkGroup.h"
#include "toolpath/Span.h"

namespace {

// Records the dialogs asked for and the document's prompt at that moment.
class FixtureDialogRecorder : public CNcEditHost {
 public:
  explicit FixtureDialogRecorder(COmbrixDoc& doc) : m_doc(doc) {}
  int RunDialog(INcEditDocument*, CNcDialogFields& fields) override {
    dialogs.push_back(fields.nDialogId);
    prompts.push_back(m_doc.m_nPromptId);
    return NC_DIALOG_OK;
  }
  std::vector<UINT> dialogs, prompts;

 private:
  COmbrixDoc& m_doc;
};

class WorkGroupCommand : public apptest::AppFixture {
 protected:
  WorkGroupCommand() : previousShell(SetOmbrixShell(&shell)) {}
  ~WorkGroupCommand() override { SetOmbrixShell(previousShell); }

  CGeometry* AddMember(const char* name, int group, C3dPoint datum) {
    auto* g = new CGeometry;
    g->m_strName = name;
    g->AddSpan(CSpan(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)));
    g->m_nFixtureOffset = group;
    g->m_ptDatum = datum;
    doc.AddGeometry(g);
    return g;
  }

  CHeadlessOmbrixShell shell;
  COmbrixShell* previousShell;
  COmbrixDoc doc;
  FixtureDialogRecorder host{doc};
  CScopedNcEditHost scopedHost{host};
};

TEST_F(WorkGroupCommand, WithoutGroupsDatumsAndGroupsAreClearedFirst) {
  CGeometry* g = AddMember("A", 3, C3dPoint(5, 5, 0));
  const C3dPoint start = g->GetStartPoint();
  doc.OnFixtureOffsets();
  EXPECT_EQ(host.dialogs, std::vector<UINT>{339});
  EXPECT_EQ(host.prompts, std::vector<UINT>{33877});
  EXPECT_EQ(doc.m_nPromptId, 0u);
  EXPECT_EQ(g->m_ptDatum, C3dPoint());
  EXPECT_EQ(g->m_nFixtureOffset, 0);
  // Only the bookkeeping is cleared; the geometry stays where it is.
  EXPECT_EQ(g->GetStartPoint(), start);
}

TEST_F(WorkGroupCommand, ExistingGroupsKeepTheirMembers) {
  CGeometry* g = AddMember("A", 3, C3dPoint(5, 5, 0));
  doc.AddWorkGroup(new CWorkGroup(3, "G56", C3dPoint(5, 5, 0)));
  doc.OnFixtureOffsets();
  EXPECT_EQ(g->m_ptDatum, C3dPoint(5, 5, 0));
  EXPECT_EQ(g->m_nFixtureOffset, 3);
}

TEST_F(WorkGroupCommand, GroupServicesReachTheListInOrder) {
  CGeometry* g = AddMember("A", 2, C3dPoint(1, 0, 0));
  const C3dPoint start = g->GetStartPoint();
  doc.AppendWorkGroup(new CWorkGroup(1, "G54", C3dPoint()));
  doc.AppendWorkGroup(new CWorkGroup(2, "G55", C3dPoint(1, 0, 0)));
  CNcOperationDocument& ops = doc;
  ASSERT_NE(ops.GetWorkGroupAt(1), nullptr);
  EXPECT_EQ(ops.GetWorkGroupAt(1)->strName, "G55");
  EXPECT_EQ(ops.GetWorkGroupAt(2), nullptr);
  EXPECT_EQ(ops.FindWorkGroupNamed("g54"), ops.GetWorkGroupAt(0));
  doc.SetModifiedFlag(FALSE);
  ops.RemoveWorkGroup(ops.GetWorkGroupAt(1));
  EXPECT_EQ(doc.m_WorkGroupList.GetCount(), 1);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(g->m_nFixtureOffset, 0);
  EXPECT_EQ(g->GetStartPoint(), start - C3dPoint(1, 0, 0));
}

}  // namespace
