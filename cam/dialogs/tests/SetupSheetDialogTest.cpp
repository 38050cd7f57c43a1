// The machine set-up sheet in a window, for a milling machine and a lathe:
// the pages it holds, the safe position following the tool-change position
// on the real controls, and pictures of both for a look.
#include <QApplication>

#include "dialogs/DialogHost.h"
#include "dialogs/OmbrixPropertySheet.h"
#include "DialogsTestSupport.h"
#include "FormWindowSupport.h"
#include "forms/SetupPages.h"
#include "model/UnitFormat.h"
#include "testing/OperationTestDocument.h"

namespace {

using namespace formwindow;

// The same fields struct drives the sheet for both machine kinds: SetUp leaves a milling set-up,
// and the lathe test changes the machine type and adds turret values before the run. A callback
// queued with WhenShown turns the pages and closes the sheet while RunNcDialog is still running.
// Events are processed after a page change so that the page is up to date before it is grabbed or
// typed into.
class SetupSheetDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCamDialogs();
    SetUnitSettings(1.0, true, kUnitsMillimetres, 3, "mm", 3, "deg", 4, "mm/obr", 3, "mm/min", 0, "obr/min", 3,
                    "m/min");
    // Both positions start at the same point, so a safe Z of 200 at the end can only have come
    // from the tool-change edit.
    f.toolChange = f.safe = C3dPoint(0, 0, 100);
    f.dRetractPlane = 50;
    f.dFeedPlane = 3;
    f.dVectorTolerance = 0.001;
    f.tailstockDrawings = {"Konik-MT3.dra", "Konik-MT4.dra"};
  }
  void TearDown() override { ResetUnitSettings(); }

  // Gives null when no modal window is up or when it is not a property sheet, so the callbacks
  // assert on it first.
  static COmbrixPropertySheet* Sheet() {
    QWidget* window = QApplication::activeModalWidget();
    return window ? dynamic_cast<COmbrixPropertySheet*>(CWnd::FromWidget(window)) : nullptr;
  }

  CSetupSheetFields f;
  COmbrixDialogHost m_host;
  CScopedNcEditHost m_scope{m_host};
  OpsTestDocument doc;
};

TEST_F(SetupSheetDialog, MillingSheetCopiesTheToolChangeZ) {
  WhenShown([] {
    COmbrixPropertySheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    QWidget* window = QApplication::activeModalWidget();
    EXPECT_EQ(sheet->GetPageCount(), 6);
    QApplication::processEvents();
    Grab(window, "cd11-setup-mill-machine.png");
    sheet->SetActivePage(2);
    QApplication::processEvents();
    Type(window, 1054, "200");
    // Moving the focus away ends the edit in 1054. Only the tool-change Z was typed, yet safe.z
    // must be 200 as well after OK.
    Control(window, 1057)->setFocus();
    QApplication::processEvents();
    Grab(window, "cd11-setup-mill-toolchange.png");
    Click(window, IDOK);
  });
  EXPECT_EQ(RunNcDialog(&doc, f), NC_DIALOG_OK);
  EXPECT_DOUBLE_EQ(f.toolChange.z, 200.0);
  EXPECT_DOUBLE_EQ(f.safe.z, 200.0);
}

TEST_F(SetupSheetDialog, LatheSheetShowsTheTurretsAndLatheOrigin) {
  // Type 2 makes this a lathe, and page index 2 then holds the turrets, where the milling sheet
  // has the tool-change position.
  f.nMachineType = 2;
  f.bMillingShown = 0;
  f.dRearZ = 100;
  f.dRearX = 50;
  f.dFrontZ = 80;
  f.dFrontX = 40;
  f.dMaxSpindle = 3500;
  f.dRetractDistance = 2;
  WhenShown([] {
    COmbrixPropertySheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    QWidget* window = QApplication::activeModalWidget();
    QApplication::processEvents();
    Grab(window, "cd11-setup-lathe-machine.png");
    sheet->SetActivePage(2);
    QApplication::processEvents();
    Grab(window, "cd11-setup-lathe-turrets.png");
    sheet->SetActivePage(3);
    QApplication::processEvents();
    Grab(window, "cd11-setup-lathe-origin.png");
    // Cancelled, since this test is only after the pictures and the cancel code.
    Click(window, IDCANCEL);
  });
  EXPECT_EQ(RunNcDialog(&doc, f), NC_DIALOG_CANCEL);
}

}  // namespace
