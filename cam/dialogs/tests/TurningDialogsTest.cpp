// The turning forms in windows: the turning cycle dialog worked by control
// id (a pick with a refused field keeps it open, a pick after that ends it
// with the code), and pictures of the profile-turning sheet, the dialog and
// the turning cycle's sheet for a look.
#include <QApplication>

#include "core/MessageService.h"
#include "dialogs/DialogHost.h"
#include "dialogs/OmbrixPropertySheet.h"
#include "DialogsTestSupport.h"
#include "FormWindowSupport.h"
#include "forms/CamForms.h"
#include "forms/FieldExchange.h"
#include "forms/TurningPages.h"
#include "model/UnitFormat.h"
#include "operations/Proturn.h"
#include "operations/TurnCycle.h"
#include "testing/OperationTestDocument.h"

namespace {

using namespace formwindow;

// Runs the turning cycle dialog and the two turning sheets over a document holding two contours,
// WALEK and SUROWKA, which the fields refer to by name. Lambdas given to WhenShown work the window
// while RunNcDialog blocks, and the fields are compared after it returns. Messages go to a
// headless service that records their ids, so a refused value can be checked without a message box
// to answer.
class TurningDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCamDialogs();
    SetUnitSettings(1.0, false, kUnitsMillimetres, 3, "mm", 3, "deg", 4, "mm/obr", 3, "mm/min", 0, "obr/min", 3, "m/min");
    doc.AddContour("WALEK", {{0, 10, 0}, {-20, 10, 0}, {-20, 15, 0}, {-40, 15, 0}}).m_nType = CGeometry::kProfile;
    doc.AddContour("SUROWKA", {{5, 0, 0}, {5, 20, 0}, {-45, 20, 0}, {-45, 0, 0}}).m_nType = CGeometry::kProfile;
  }
  void TearDown() override { ResetUnitSettings(); }

  static COmbrixPropertySheet* Sheet(QWidget* window) {
    return dynamic_cast<COmbrixPropertySheet*>(CWnd::FromWidget(window));
  }
  // Events are processed after the page change so that the new page is laid out and painted before
  // it is grabbed or its controls are read.
  static void Show(COmbrixPropertySheet* sheet, int tab) {
    sheet->SetActivePage(tab);
    QApplication::processEvents();
  }

  COmbrixDialogHost m_host;
  CScopedNcEditHost m_scope{m_host};
  CHeadlessMessageService m_messages;
  CScopedMessageService m_scopedMessages{m_messages};
  OpsTestDocument doc;
};

TEST_F(TurningDialogsTest, TurnDialogByControlId) {
  CTurnCycleFields fields;
  // Expression mode is what the caption reports below as "Using variables".
  fields.expressionMode = true;
  fields.cycleType = 2;
  fields.rawProfile = "SUROWKA";
  fields.startZ = CExprString(2.0, 0);
  fields.startX = CExprString(22.0, 1);
  fields.endZ = CExprString(-42.0, 0);
  fields.endX = CExprString(0.0, 1);
  fields.retract = 1;
  fields.cutDepth = 2;
  WhenShown([this] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "Cykl toczenia / planowania : Using variables");
    EXPECT_TRUE(Control(window, 1027)->isEnabled());
    Grab(window, "turn-cycle.png");
    Type(window, 1059, "40");  // the retract is refused, the pick with it
    Click(window, 1018);
    // Exactly one message is expected: the refused 40 stops the pick before the dialog can close,
    // so the window is still visible and the same control can be clicked again later.
    EXPECT_EQ(m_messages.Ids(), std::vector<UINT>({IDS_NUMBER_RANGE}));
    EXPECT_TRUE(window->isVisible());
    Click(window, 1085);
    EXPECT_FALSE(Control(window, 1027)->isEnabled());
    Click(window, 1086);
    Type(window, 1059, "3");
    Click(window, 1018);
  });
  EXPECT_EQ(RunNcDialog(&doc, fields), NC_DIALOG_PICK);
  EXPECT_EQ(fields.nPickCode, PICK_TURN_PROFILE);
  // A pick also writes the fields back: the 3 typed just before it replaces the retract of 1,
  // although the dialog ended with NC_DIALOG_PICK and not with OK.
  EXPECT_DOUBLE_EQ(fields.retract, 3.0);
  EXPECT_EQ(fields.rawProfile, "SUROWKA");
}

TEST_F(TurningDialogsTest, SheetPictures) {
  CProturnSheetFields proturn;
  proturn.withMoves = true;
  proturn.profile = "WALEK";
  // WALEK has four points and so three spans, which makes 3 its last span.
  proturn.endSpan = 3;
  proturn.moves.useFrom = 1;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    COmbrixPropertySheet* sheet = Sheet(window);
    ASSERT_NE(sheet, nullptr);
    // The count goes with withMoves set above; the page at index 2 is the one grabbed as the moves
    // picture.
    EXPECT_EQ(sheet->GetPageCount(), 3);
    Grab(window, "proturn-profile.png");
    Show(sheet, 1);
    Grab(window, "proturn-options.png");
    Show(sheet, 2);
    // With useFrom set to 1, control 1054 must be off and 1087 on as soon as the page is shown,
    // without a click.
    EXPECT_FALSE(Control(window, 1054)->isEnabled());
    EXPECT_TRUE(Control(window, 1087)->isEnabled());
    Grab(window, "proturn-moves.png");
    Click(window, IDOK);
  });
  EXPECT_EQ(RunNcDialog(&doc, proturn), NC_DIALOG_OK);

  CTurnCycleSheetFields turn;
  turn.retract = 1;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    COmbrixPropertySheet* sheet = Sheet(window);
    ASSERT_NE(sheet, nullptr);
    Grab(window, "turn-sheet-limits.png");
    Show(sheet, 1);
    EXPECT_FALSE(Control(window, 1027)->isEnabled());
    Grab(window, "turn-sheet-options.png");
    Click(window, IDCANCEL);
  });
  EXPECT_EQ(RunNcDialog(&doc, turn), NC_DIALOG_CANCEL);
}

}  // namespace
