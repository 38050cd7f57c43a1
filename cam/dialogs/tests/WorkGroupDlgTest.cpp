// The work-group list and the tool renumbering in windows, worked by
// control id, and pictures of them, of the repeat sheet and of the local
// origin dialog.
#include <QApplication>

#include <vector>

#include "DialogsTestSupport.h"
#include "FormWindowSupport.h"
#include "core/MessageService.h"
#include "dialogs/DialogHost.h"
#include "dialogs/OmbrixPropertySheet.h"
#include "dialogs/WorkGroupDlg.h"
#include "model/UnitFormat.h"
#include "ncops/NcTransformOps.h"
#include "ncops/NcSubroutine.h"
#include "ncops/NcToolOps.h"
#include "testing/WorkGroupTestDocument.h"

namespace {

using namespace formwindow;

// Works the work-group, renumbering, repeat and origin dialogs in their windows and checks what
// they write back to the document or the operation. The fixture gives the document two groups and
// three geometries: KIESZEN and WYSPA belong to group 1, ROWEK has 0 and belongs to neither. Tests
// queue a lambda with WhenShown, then start the dialog, which blocks until the lambda clicks OK or
// Cancel. The headless message service answers questions from a queue, so an answer has to be
// queued before the click that asks.
class WorkGroupDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCamDialogs();
    SetUnitSettings(1.0, true, kUnitsMillimetres, 3, "mm", 3, "deg", 4, "mm/obr", 3, "mm/min", 0, "obr/min", 3, "m/min");
    doc.AddGroup(1, "Imadło", C3dPoint(0, 0, 0));
    doc.AddGroup(2, "Stół obrotowy", C3dPoint(100, 0, 0));
    doc.AddMember("KIESZEN", 1);
    doc.AddMember("WYSPA", 1);
    doc.AddMember("ROWEK", 0);
  }
  void TearDown() override { ResetUnitSettings(); }

  // Host and message service each stand before the scope object built from them, so that they are
  // still alive when the scopes are destroyed.
  COmbrixDialogHost host;
  CScopedNcEditHost scopedHost{host};
  CHeadlessMessageService messages;
  CScopedMessageService scopedMessages{messages};
  WorkGroupTestDocument doc;
};

}  // namespace

TEST_F(WorkGroupDlgTest, ListByControlIdDeletesTheSelectedGroup) {
  WhenShown([this] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    auto* dlg = dynamic_cast<CWorkGroupDlg*>(CWnd::FromWidget(window));
    ASSERT_NE(dlg, nullptr);
    auto* list = dynamic_cast<CListCtrl*>(dlg->GetDlgItem(IDC_WORK_GROUP_LIST));
    // The control found by id and the one the dialog hands out must be the same object, not two
    // wrappers of one list.
    ASSERT_EQ(list, &dlg->List());
    EXPECT_EQ(list->GetExtendedStyle() & 0x829u, 0x829u);
    ASSERT_EQ(list->GetColumnCount(), 3);
    EXPECT_EQ(list->GetColumnWidth(0), 420 / 3);
    ASSERT_EQ(list->GetItemCount(), 2);
    // The third column joins the names of the group's members; ROWEK, with 0, must not appear.
    EXPECT_EQ(list->GetItemText(0, 2), "KIESZEN, WYSPA");
    EXPECT_EQ(list->GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(list->GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    EXPECT_NE(list->GetImageList(LVSIL_STATE), nullptr);
    QApplication::processEvents();
    Grab(window, "work-groups.png");
    // The delete button works on the selected row, so the second group is selected before the
    // click.
    list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    messages.QueueAnswer(IDYES);
    Click(window, 1016);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{34454});
    EXPECT_EQ(list->GetItemCount(), 1);
    Click(window, IDOK);
  });
  CNcDialogFields fields(IDD_WORK_GROUPS);
  EXPECT_EQ(RunNcDialog(&doc, fields), NC_DIALOG_OK);
  // The removal has to reach the document, not just the list: "Stół obrotowy" is gone and "Imadło"
  // remains.
  ASSERT_EQ(doc.groups.size(), 1u);
  EXPECT_EQ(doc.groups[0]->strName, "Imadło");
}

TEST_F(WorkGroupDlgTest, RenumberingEditsNumbersInTheList) {
  auto tool = std::make_unique<CNC_DefineTool>();
  tool->SetToolNumber(3);
  // A document with a single setup, whatever index is asked for. It borrows the tool through def,
  // while the unique_ptr above keeps ownership and outlives the dialog.
  struct ToolDoc : WorkGroupTestDocument {
    CNC_Data* def = nullptr;
    int GetSetupCount() const override { return 1; }
    CNC_Data* GetSetupAt(int) override { return def; }
  } tools;
  tools.def = tool.get();
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    auto* dlg = dynamic_cast<CRenumberToolsDlg*>(CWnd::FromWidget(window));
    ASSERT_NE(dlg, nullptr);
    CListCtrlEx& list = dlg->List();
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_TRUE(list.IsReadOnlyColumn(0));
    EXPECT_EQ(list.GetValidEditChars(), "0123456789");
    EXPECT_EQ(list.GetItemText(0, 1), "3");
    // Written into the cell directly, without opening the cell editor; the tool itself is expected
    // to carry the 9 once OK has closed the dialog.
    list.SetItemText(0, 1, "9");
    QApplication::processEvents();
    Grab(window, "renumber-tools.png");
    Click(window, IDOK);
  });
  CRenumberToolsDlgFields fields;
  EXPECT_EQ(RunNcDialog(&tools, fields), NC_DIALOG_OK);
  EXPECT_EQ(tool->GetToolNumber(), 9);
}

TEST_F(WorkGroupDlgTest, RepeatSheetPictures) {
  CNC_RepeatOp op;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    auto* sheet = dynamic_cast<COmbrixPropertySheet*>(CWnd::FromWidget(window));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetPageCount(), 6);
    QApplication::processEvents();
    Grab(window, "repeat-grid.png");
    sheet->SetActivePage(3);
    QApplication::processEvents();
    Click(window, 1024);
    Type(window, 1042, "2");
    Grab(window, "repeat-scale.png");
    Click(window, IDOK);
  });
  int pick = 0, option = 0;
  // The operation opens its own sheet here, so the test goes through Edit instead of RunNcDialog.
  EXPECT_EQ(op.Edit(&doc, pick, option, FALSE), NC_DIALOG_OK);
  // The mask tests one bit and leaves the other flags out of the comparison.
  EXPECT_EQ(op.nFlags & 0x40, 0x40);
}

TEST_F(WorkGroupDlgTest, EditFixtureOffsetAndLocalOriginPictures) {
  CWorkGroupEditDlgFields edit;
  edit.strName = "Imadło";
  edit.nId = 1;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    Grab(window, "work-group-edit.png");
    Click(window, 1018);  // every member back to the available list
    Click(window, IDOK);
  });
  EXPECT_EQ(RunNcDialog(&doc, edit), NC_DIALOG_OK);
  EXPECT_FALSE(edit.bHasMembers);
  // KIESZEN started with offset 1; taken out of the group it falls back to 0, the value ROWEK has
  // without a group.
  EXPECT_EQ(doc.geometries[0]->m_nFixtureOffset, 0);

  COriginFields origin;
  origin.nRegister = 2;
  // With this set, the origin comes from the work group numbered by nRegister: group 2 was added
  // at (100, 0, 0), which is the point expected after OK.
  origin.bUseWorkGroup = 1;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    Grab(window, "fixture-offset.png");
    Click(window, IDOK);
  });
  EXPECT_EQ(RunNcDialog(&doc, origin), NC_DIALOG_OK);
  EXPECT_EQ(origin.ptOrigin, C3dPoint(100, 0, 0));

  CLocalOriginDlgFields local;
  local.strName = "Enter Local origin for XML geometry";
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    Grab(window, "local-origin.png");
    Click(window, IDCANCEL);
  });
  EXPECT_EQ(RunNcDialog(&doc, local), NC_DIALOG_CANCEL);
}
