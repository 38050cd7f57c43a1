// The document's work groups as the work-group dialogs reach them, its
// set-up list for the tool dialogs, and the work-groups command.
#include "camapp/OmbrixDoc.h"
#include "core/StringTable.h"
#include "model/NcEditor.h"
#include "model/WorkGroup.h"

namespace {

// The dialog that lists the work groups; it works on the document alone.
constexpr UINT kWorkGroupsDialog = 339;
constexpr UINT kDoubleClickPrompt = 33877;

}  // namespace

CWorkGroup* COmbrixDoc::GetWorkGroupAt(int index) {
  if (index < 0 || index >= m_WorkGroupList.GetCount()) return nullptr;
  return m_WorkGroupList.GetAt(m_WorkGroupList.FindIndex(index));
}

void COmbrixDoc::RemoveWorkGroup(CWorkGroup* group) {
  if (!group) return;
  if (POSITION pos = m_WorkGroupList.Find(group)) DeleteWorkGroup(pos);
}

CNC_Data* COmbrixDoc::GetSetupAt(int index) {
  if (index < 0 || index >= m_SetupList.GetCount()) return nullptr;
  return m_SetupList.GetAt(m_SetupList.FindIndex(index));
}

void COmbrixDoc::OnFixtureOffsets() {
  if (m_WorkGroupList.IsEmpty()) {
    for (CGeometry* g : m_GeometryList) {
      if (!g) continue;
      g->m_ptDatum = C3dPoint();
      g->m_nFixtureOffset = 0;
    }
  }
  [[maybe_unused]] static const StringTableResult added =
      AppStringTable().AddResource("33877 \"Kliknij dwukrotnie wpis, aby edytować\"\n");
  // The pick mode stays as it is; only the prompt changes.
  SetSelectMode(m_nPickMode, kDoubleClickPrompt);
  CNcDialogFields fields(kWorkGroupsDialog);
  RunNcDialog(this, fields);
  SetSelectMode(m_nPickMode, 0);
  UpdateAllViews(nullptr);
}
