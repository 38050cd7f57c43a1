// The preferences sheet and the tuning dialog in windows: the sheet's
// buttons and tabs, the colour buttons shaded and their dialog writing the
// custom colours back, the folder browser and font dialog filling the
// pages, and pictures of every page and of the two dialogs for a look.
#include <QApplication>

#include <cstring>

#include "DialogsTestSupport.h"
#include "FormWindowSupport.h"
#include "camapp/DisplaySettings.h"
#include "core/MessageService.h"
#include "dialogs/DialogHost.h"
#include "dialogs/OmbrixPropertySheet.h"
#include "dialogs/PreferenceDialogs.h"
#include "forms/CamForms.h"
#include "forms/PartSurfaceWarning.h"
#include "gui/ColorDialog.h"
#include "gui/FolderDialog.h"
#include "gui/FontDialog.h"
#include "model/UnitFormat.h"
#include "pelmis/PelmisButton.h"

namespace {

using namespace formwindow;

// SetUp fills the preference fields with known values, and each test runs a dialog modally while a
// callback queued beforehand with WhenShown works its controls. The colour, folder and font
// dialogs are answered by chooser functions, so no nested window has to be driven. Those choosers
// are static and are cleared in TearDown. What the sheet accepts is checked in two places: the
// fields struct itself and the display settings it points to.
class PreferenceDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCamDialogs();
    RegisterCamForms();
    SetUnitSettings(1.0, false, kUnitsMillimetres, 3, "mm", 3, "deg", 4, "mm/obr", 3, "mm/min", 0, "obr/min", 3, "m/min");
    // Gives each index its own colour, so a mix-up shows. Index 12 starts as RGB(240, 100, 80),
    // which differs from the RGB(250, 250, 0) that the colour chooser returns later.
    for (int i = 0; i < CPreferencesFields::kColourCount; ++i) fields.colors[i] = RGB(20 * i, 100, 200 - 10 * i);
    // The fields hold only a pointer; both objects are members of the fixture, so the settings
    // live as long as the fields that use them.
    fields.pDisplay = &display;
    fields.stackedTabs = FALSE;
    fields.screenFontName = "Arial";
    fields.screenFontSize = 10;
    fields.importFolder = "/tmp";
    fields.angles = {3, "Deg"};
    fields.distance = {3, "mm", "cal", 4};
    fields.feedPerMin = {1, "mm/min", "cal/min", 2};
    fields.feedPerRev = {3, "mm/obr", "cal/obr", 4};
    fields.spindle = {0, "obr/min"};
  }
  void TearDown() override {
    // The choosers outlast a test unless cleared. The folder chooser captures a local string by
    // reference, so a call after its test had ended would write to a dead object.
    CColorDialog::SetChooser(nullptr);
    CFolderDialog::SetChooser(nullptr);
    CFontDialog::SetChooser(nullptr);
    ResetUnitSettings();
  }
  static void Show(COmbrixPropertySheet* sheet, int tab) {
    sheet->SetActivePage(tab);
    QApplication::processEvents();
  }

  COmbrixDialogHost m_host;
  CScopedNcEditHost m_scope{m_host};
  CHeadlessMessageService m_messages;
  CScopedMessageService m_scopedMessages{m_messages};
  DisplaySettings display;
  CPreferencesFields fields;
};

TEST_F(PreferenceDialogsTest, SheetWithoutApplyOrHelpShadesItsColourButtonsAndAsksThePagesDialogs) {
  // Stands in for the user: returning true accepts the dialog. It changes both the colour and one
  // custom slot, so the test can follow each of them back into the settings.
  CColorDialog::SetChooser([](COLORREF& colour, COLORREF* custom) {
    custom[3] = RGB(9, 8, 7);
    colour = RGB(250, 250, 0);
    return true;
  });
  CString browseTitle;
  // Keeps the title it was called with, so the test can check after the sheet has closed which
  // prompt the page passed.
  CFolderDialog::SetChooser([&browseTitle](const CString& title, CString& folder) {
    browseTitle = title;
    folder = "/var";
    return true;
  });
  CFontDialog::SetChooser([](LOGFONT& lf) {
    std::strcpy(lf.lfFaceName, "Courier");
    // At 96 pixels per inch, 16 * 72 / 96 = 12, the size expected in control 1053 below.
    lf.lfHeight = -16;  // 12 points
    lf.lfWeight = FW_BOLD;
    return true;
  });
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    auto* sheet = dynamic_cast<COmbrixPropertySheet*>(CWnd::FromWidget(window));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "Preferencje użytkownika");
    EXPECT_EQ(sheet->GetPageCount(), 15);
    EXPECT_FALSE(sheet->IsStackedTabs());
    EXPECT_EQ(Control(window, ID_APPLY_NOW), nullptr);
    EXPECT_EQ(Control(window, IDHELP), nullptr);
    // Goes through all the tabs; pictures are numbered from one, so tab 0 becomes
    // preferences-01.png and tab 14 preferences-15.png.
    for (int tab = 0; tab < sheet->GetPageCount(); ++tab) {
      Show(sheet, tab);
      Grab(window, CString::Formatted("preferences-%02d.png", tab + 1).GetString());
    }
    Show(sheet, 4);
    auto* colours = dynamic_cast<CPreferencePage*>(sheet->GetPage(4));
    ASSERT_NE(colours, nullptr);
    for (int id : CPrefPage7::kButtons) EXPECT_NE(colours->FindShadedButton(id), nullptr) << id;
    ASSERT_NE(colours->FindShadedButton(1010), nullptr);
    EXPECT_FALSE(colours->FindShadedButton(1013)->GetImages().normal.isNull());
    // The colour chooser answers this click, and its colour must end up in colors[12] once the
    // sheet is accepted.
    Click(window, 1014);
    // The page is switched before each click because control ids repeat: 1054 holds the folder on
    // this page and the font style on tab 5.
    Show(sheet, 3);
    Click(window, 1017);
    EXPECT_EQ(Text(window, 1054), CString("/var"));
    Show(sheet, 5);
    Click(window, 1008);
    EXPECT_EQ(Text(window, 1042), CString("Courier"));
    EXPECT_EQ(Text(window, 1053), CString("12"));
    EXPECT_EQ(Text(window, 1054), CString("Bold"));
    Click(window, IDOK);
  });
  EXPECT_EQ(RunNcDialog(nullptr, fields), NC_DIALOG_OK);
  EXPECT_EQ(browseTitle, CString("Postprocesory są przechowywane w tym folderze"));
  EXPECT_EQ(fields.colors[12], RGB(250, 250, 0));
  EXPECT_EQ(display.rulerText, RGB(250, 250, 0));  // the colours page's apply
  EXPECT_EQ(display.customColors[3], RGB(9, 8, 7));
  EXPECT_EQ(fields.postProcessorsFolder, CString("/var"));
  // The bold weight set by the font chooser, with nothing else added, comes back as flag value 2.
  EXPECT_EQ(fields.screenFontFlags, 2);
}

TEST_F(PreferenceDialogsTest, SheetStacksItsTabsWhenTheSettingSaysSo) {
  fields.stackedTabs = TRUE;
  // Filled through references while the window exists and checked after the run, when the sheet
  // can no longer be asked.
  bool stacked = false;
  int rows = 0;
  WhenShown([&] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    auto* sheet = dynamic_cast<COmbrixPropertySheet*>(CWnd::FromWidget(window));
    ASSERT_NE(sheet, nullptr);
    stacked = sheet->IsStackedTabs() != FALSE;
    rows = sheet->GetTabRowCount();
    Grab(window, "preferences-stacked.png");
    Click(window, IDCANCEL);
  });
  EXPECT_EQ(RunNcDialog(nullptr, fields), NC_DIALOG_CANCEL);
  EXPECT_TRUE(stacked);
  EXPECT_GT(rows, 1);
}

TEST_F(PreferenceDialogsTest, TuningDialogAndWarningPictures) {
  CTuningFields tuning;
  tuning.gapTolerance = 0.005;
  tuning.zero = 0.00001;
  // With the three decimals from SetUp, values such as 0.00001 and the 0.0005 expected below could
  // not be shown exactly.
  SetLengthDecimals(8);  // as the turning page opens it
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    Grab(window, "tuning.png");
    // This button writes a value into 1042 by itself. The text must read 0.0005 mm, without
    // trailing zeros although eight decimals are allowed.
    Click(window, 1008);
    EXPECT_EQ(Text(window, 1042), CString("0.0005 mm"));
    Click(window, IDCANCEL);
  });
  EXPECT_EQ(RunNcDialog(nullptr, tuning), NC_DIALOG_CANCEL);

  CPSPWarningFields warning;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    Grab(window, "part-surface-warning.png");
    // Ticked before OK, and expected back as dontShowAgain equal to 1.
    Click(window, 1024);
    Click(window, IDOK);
  });
  EXPECT_EQ(RunNcDialog(nullptr, warning), NC_DIALOG_OK);
  EXPECT_EQ(warning.dontShowAgain, 1);
}

}  // namespace
