// The forms in windows: the merge sheet shown by the edit host and worked
// by control id (a pick ends it with the bottom contour's code), the feed
// dialog's conversion on leaving a field, the subroutine sheet's spin, and
// pictures of them for a look.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QToolButton>

#include <cstdlib>

#include "dialogs/DialogHost.h"
#include "dialogs/FormDialog.h"
#include "dialogs/OmbrixPropertySheet.h"
#include "DialogsTestSupport.h"
#include "FormWindowSupport.h"
#include "forms/CamForms.h"
#include "model/UnitFormat.h"
#include "ncops/NcSubroutine.h"
#include "ncops/NcToolOps.h"
#include "ncops/NcTransformOps.h"

namespace {

// Fixture that registers the dialogs, installs the edit host for RunNcDialog and sets metric
// units, which TearDown resets. The tests pass their window steps to WhenShown first, then call
// RunNcDialog, and compare the fields structure once the dialog has closed.
class FormDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCamDialogs();
    SetUnitSettings(1.0, true, kUnitsMillimetres, 3, "mm", 3, "deg", 4, "mm/obr", 3, "mm/min", 0, "obr/min", 3, "m/min");
  }
  void TearDown() override { ResetUnitSettings(); }
  COmbrixDialogHost m_host;
  CScopedNcEditHost m_scope{m_host};
};

// Leaves the sheet by its pick button instead of OK, and checks that the values come back all the
// same: the -3 typed just before the click is in dBottomZ, and the untouched top name is kept.
TEST_F(FormDialogTest, MergeSheetPickEndsWithTheBottomCode) {
  CMergeFields fields;
  fields.strTop = "GORA";
  fields.dTopZ = 5;
  fields.bConstantZ = 1;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    auto* sheet = dynamic_cast<COmbrixPropertySheet*>(CWnd::FromWidget(window));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetPageCount(), 2);
    EXPECT_EQ(Text(window, 1042), "5.0 mm");
    auto* pick = qobject_cast<QAbstractButton*>(Control(window, 1016));
    ASSERT_NE(pick, nullptr);
    EXPECT_FALSE(pick->icon().isNull());  // the pick picture
    Grab(window, "merge-contours.png");
    sheet->SetActivePage(1);
    QApplication::processEvents();
    // The options page must be active first: Control returns null for a hidden widget, and the
    // call would go through that null.
    EXPECT_FALSE(Control(window, 1075)->isEnabled());  // constant Z
    Grab(window, "merge-options.png");
    // Back to the first page, as the Z field and the pick button can be found only while they are
    // visible.
    sheet->SetActivePage(0);
    QApplication::processEvents();
    Type(window, 1053, "-3");
    Click(window, 1016);
  });
  EXPECT_EQ(RunNcDialog(nullptr, fields), NC_DIALOG_PICK);
  EXPECT_EQ(fields.nPickCode, CMergeFields::kPickBottom);
  EXPECT_DOUBLE_EQ(fields.dBottomZ, -3);
  EXPECT_EQ(fields.strTop, "GORA");
}

TEST_F(FormDialogTest, FeedDialogConvertsOnLeavingAField) {
  CFeedFields fields;
  fields.dSpindleSpeed = 1000;
  fields.bFlag = 1;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    Type(window, 1056, "200");
    // The field loses the focus.
    CWnd::FromWidget(window)->SendMessage(WM_COMMAND, MAKEWPARAM(1056, EN_KILLFOCUS));
    // 200 mm/min at 1000 rev/min is 200 / 1000 = 0.2 mm per revolution.
    EXPECT_EQ(Text(window, 1057), "0.2 mm/obr");
    EXPECT_EQ(Text(window, 1058), "200.0 mm/min");
    Grab(window, "feed.png");
    Click(window, IDOK);
  });
  EXPECT_EQ(RunNcDialog(nullptr, fields), NC_DIALOG_OK);
  EXPECT_DOUBLE_EQ(fields.dFeedPerMin, 200);
  // The plunge feed was never typed; its 0.2 follows from the one value entered.
  EXPECT_DOUBLE_EQ(fields.dPlungePerRev, 0.2);
}

TEST_F(FormDialogTest, SubroutineSheetSpinsAndTabLayouts) {
  for (const bool stacked : {true, false}) {
    // Declared inside the loop so that each layout starts at 7 again and one click on the arrow
    // gives 8.
    CSubroutineFields fields;
    fields.nNumber = 7;
    WhenShown([stacked] {
      QWidget* window = QApplication::activeModalWidget();
      ASSERT_NE(window, nullptr);
      auto* sheet = dynamic_cast<COmbrixPropertySheet*>(CWnd::FromWidget(window));
      ASSERT_NE(sheet, nullptr);
      sheet->EnableStackedTabs(stacked);
      QWidget* spin = Control(window, 1094);
      ASSERT_NE(spin, nullptr);
      // The up arrow adds one.
      for (QToolButton* arrow : spin->findChildren<QToolButton*>()) {
        // The spin holds its arrows as child tool buttons, so the direction is what picks the
        // right one.
        if (arrow->arrowType() == Qt::UpArrow) arrow->click();
      }
      EXPECT_EQ(Text(window, 1053), "8");
      Grab(window, stacked ? "subroutine-stacked.png" : "subroutine-scrolling.png");
      Click(window, IDOK);
    });
    EXPECT_EQ(RunNcDialog(nullptr, fields), NC_DIALOG_OK);
    EXPECT_EQ(fields.nNumber, 8);
  }
}

}  // namespace
