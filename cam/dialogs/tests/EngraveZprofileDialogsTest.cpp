// The engraving dialog and the Z-profile sheet in windows: the preview of
// both font kinds painted on its button, the placement rule on the real
// controls (read-only fields), the shared angle across the sheet's pages,
// with pictures of them for a look.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/TempFile.h"
#include "dialogs/DialogHost.h"
#include "dialogs/OmbrixPropertySheet.h"
#include "DialogsTestSupport.h"
#include "FormWindowSupport.h"
#include "model/UnitFormat.h"
#include "operations/Engrave.h"
#include "operations/Zprofile.h"
#include "quadrel/StrokeFontFiles.h"
#include "testing/OperationTestDocument.h"
#include "toolpath/Geometry.h"

namespace {

using namespace formwindow;

// Fixture shared by both tests. SetUp points the data directory at a temporary folder, installs
// the stroke fonts there and fills doc with the two contours; TearDown puts the environment and
// unit settings back. Each test hands WhenShown its window steps before calling Edit, because Edit
// returns only once the dialog has ended, and then checks what was written into op. m_host is
// declared before m_scope, which is built on it and so is destroyed first.
class EngraveZprofileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied before setenv runs, since the pointer from getenv may not outlive a
    // change. hadOld tells a variable set to an empty string from one not set at all.
    if (const char* old = std::getenv("TESSALY_DATA_DIR")) saved = old, hadOld = true;
    ::setenv("TESSALY_DATA_DIR", data.GetPath().GetString(), 1);
    // The shipped stroke fonts lie beside the screenshots in the build tree.
    const std::filesystem::path shipped = std::filesystem::path(TESSALY_SCREENSHOTS).parent_path() / "fonts";
    std::string error;
    quadrel::InstallStrokeFonts(data.Child("Fonts"), shipped.c_str(), error);
    RegisterCamDialogs();
    SetUnitSettings(1.0, true, kUnitsMillimetres, 3, "mm", 3, "deg", 4, "mm/obr", 3, "mm/min", 0, "obr/min", 3, "m/min");
    doc.AddContour("NAPIS", {{0, 0, 0}, {80, 0, 0}, {80, 20, 0}});
    // The later Z-profile test refers to this contour by name, and its type is changed from the
    // one AddContour gave it.
    doc.AddContour("PROFIL", {{0, 0, 0}, {10, -5, 0}, {20, 0, 0}}).m_nType = CGeometry::kProfile;
  }
  void TearDown() override {
    ResetUnitSettings();
    if (hadOld) ::setenv("TESSALY_DATA_DIR", saved.c_str(), 1);
    else ::unsetenv("TESSALY_DATA_DIR");
  }

  CTempFolder data{"engrave"};
  std::string saved;
  bool hadOld = false;
  COmbrixDialogHost m_host;
  CScopedNcEditHost m_scope{m_host};
  OpsTestDocument doc;
};

// False also covers an id with no visible line edit, so only a true result proves that the field
// is there.
bool ReadOnly(QWidget* window, int id) {
  auto* edit = qobject_cast<QLineEdit*>(Control(window, id));
  return edit && edit->isReadOnly();
}

TEST_F(EngraveZprofileDialogs, EngravingWithBothFontKinds) {
  CNC_EngraveEx op(5, 0, -0.3);
  op.m_strText = "TESSALY 2026";
  op.m_strFont = "dejavu sans";
  op.m_bTrueType = 1;
  op.m_dHeight = 8;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(ReadOnly(window, 1060));
    EXPECT_TRUE(ReadOnly(window, 1054));
    Click(window, 1086);  // on an arc: the diameter opens, the angle closes
    EXPECT_FALSE(ReadOnly(window, 1054));
    EXPECT_TRUE(ReadOnly(window, 1060));
    Type(window, 1054, "120");
    Click(window, 1085);
    QApplication::processEvents();
    Grab(window, "engrave-truetype.png");
    Click(window, 1029);  // stroke fonts
    auto* fonts = qobject_cast<QComboBox*>(Control(window, 1035));
    ASSERT_NE(fonts, nullptr);
    EXPECT_GE(fonts->count(), 1);
    // findText matches case by default and gives -1 for a missing entry, so the lower-case
    // spelling is needed here although op ends up with a capital R.
    const int rowmand = fonts->findText("rowmand.strk");
    ASSERT_GE(rowmand, 0);
    fonts->setCurrentIndex(rowmand);
    // setCurrentIndex alone does not emit activated, so a handler bound to that signal would miss
    // the choice.
    emit fonts->activated(rowmand);  // the user's choice
    QApplication::processEvents();
    EXPECT_FALSE(Control(window, 1030)->isEnabled());
    Grab(window, "engrave-stroke.png");
    Click(window, IDOK);
  });
  int pick = 0, prompt = 0;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(op.m_bTrueType, 0);
  EXPECT_EQ(op.m_strFont, "Rowmand.strk");  // as the preview wrote it
}

TEST_F(EngraveZprofileDialogs, ZprofileSheetSharesTheAngle) {
  CNC_ZprofileEx op("PROFIL", 10, 0, 0, 0.01);
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    auto* sheet = dynamic_cast<COmbrixPropertySheet*>(CWnd::FromWidget(window));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetPageCount(), 5);
    QApplication::processEvents();
    Grab(window, "zprofile-profile.png");
    sheet->SetActivePage(1);
    QApplication::processEvents();
    // Control skips hidden widgets, so page 1 has to be active before its field can be found, and
    // page 3 before the angle is read back below.
    Type(window, 1042, "30");
    sheet->SetActivePage(3);
    QApplication::processEvents();
    // Compared as a number, so the field's decimals do not matter: 30 typed on page 1 must read as
    // 30 here and reach m_dSlotAngle after OK.
    EXPECT_DOUBLE_EQ(textnum::ToDouble(Text(window, 1056).str()), 30.0);
    sheet->SetActivePage(2);
    QApplication::processEvents();
    Grab(window, "zprofile-surface.png");
    Click(window, IDOK);
  });
  int pick = 0, prompt = 0;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_OK);
  EXPECT_DOUBLE_EQ(op.m_dSlotAngle, 30.0);
}

}  // namespace
