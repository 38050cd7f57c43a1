// The milling sheets in windows: an area clearance edited end to end by
// control id in the stacked sheet, the profile's lead-in page with its
// picture and the arc move dialog, with pictures of them for a look.
#include <QApplication>

#include "dialogs/DialogHost.h"
#include "dialogs/OmbrixPropertySheet.h"
#include "DialogsTestSupport.h"
#include "FormWindowSupport.h"
#include "forms/CamForms.h"
#include "gui/Bitmap.h"
#include "model/UnitFormat.h"
#include "ncops/NcMotion.h"
#include "operations/AreaClear.h"
#include "operations/Goround.h"
#include "testing/OperationTestDocument.h"

namespace {

using namespace formwindow;

class MillingSheetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCamDialogs();
    SetUnitSettings(1.0, true, kUnitsMillimetres, 3, "mm", 3, "deg", 4, "mm/obr", 3, "mm/min", 0, "obr/min", 3, "m/min");
    doc.AddContour("KIESZEN", {{0, 0, 0}, {50, 0, 0}, {50, 40, 0}, {0, 40, 0}, {0, 0, 0}}, 3.0, -12.0);
    doc.AddContour("WYSPA", {{10, 10, 0}, {20, 10, 0}, {20, 20, 0}, {10, 10, 0}});
  }
  void TearDown() override { ResetUnitSettings(); }

  static COmbrixPropertySheet* Sheet(QWidget* window) {
    return dynamic_cast<COmbrixPropertySheet*>(CWnd::FromWidget(window));
  }
  static void Show(COmbrixPropertySheet* sheet, int tab) {
    sheet->SetActivePage(tab);
    QApplication::processEvents();
  }

  COmbrixDialogHost m_host;
  CScopedNcEditHost m_scope{m_host};
  OpsTestDocument doc;
};

TEST_F(MillingSheetsTest, AreaClearEditedByControlId) {
  CNC_AreaClear op;
  op.m_strContour = "KIESZEN";
  op.m_dFinishXY = 0.2;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    COmbrixPropertySheet* sheet = Sheet(window);
    ASSERT_NE(sheet, nullptr);
    sheet->EnableStackedTabs(true);
    EXPECT_EQ(sheet->GetPageCount(), 6);  // no pre-drilling, no pre-drill page
    QApplication::processEvents();
    EXPECT_TRUE(Control(window, 1024)->isEnabled());
    EXPECT_FALSE(Control(window, 1027)->isEnabled());
    Click(window, 1024);
    EXPECT_TRUE(Control(window, 1027)->isEnabled());
    Type(window, 1042, "6");
    Grab(window, "area-clear-contour.png");
    Show(sheet, 4);
    Click(window, 1032);  // pre-drilling brings its page up
    QApplication::processEvents();
    EXPECT_EQ(sheet->GetPageCount(), 7);
    Grab(window, "area-clear-predrill.png");
    Click(window, IDOK);
  });
  int pick = 0, prompt = 0;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(op.m_bFinishPasses, 1);
  EXPECT_DOUBLE_EQ(op.m_dFeedPlane, 6.0);
  EXPECT_EQ(op.m_bPreDrill, 1);
}

TEST_F(MillingSheetsTest, LeadInPageAndArcMovePictures) {
  CGoroundSheetFields fields;
  fields.contour = "KIESZEN";
  fields.leadInDist = 2;
  fields.leadInType = 2;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    COmbrixPropertySheet* sheet = Sheet(window);
    ASSERT_NE(sheet, nullptr);
    Show(sheet, 2);
    EXPECT_FALSE(Control(window, 1053)->isEnabled());  // an arc has no width of its own
    Grab(window, "profile-lead-in.png");
    Click(window, IDCANCEL);
  });
  EXPECT_EQ(RunNcDialog(&doc, fields), NC_DIALOG_CANCEL);

  CGoCircFields arc;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Control(window, IDOK)->isEnabled());
    Grab(window, "arc-move.png");
    Click(window, IDCANCEL);
  });
  EXPECT_EQ(RunNcDialog(&doc, arc), NC_DIALOG_CANCEL);

  // Every lead kind's picture, in and out, is there to show.
  for (UINT id : {138u, 139u, 140u, 141u, 142u, 165u, 166u, 167u, 168u, 169u}) {
    HBITMAP picture = LoadBitmapResource(id);
    EXPECT_NE(picture, nullptr) << id;
    DeleteBitmap(picture);
  }
}

}  // namespace
