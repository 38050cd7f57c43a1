// The DXF import options dialog worked as a user would: units, the
// inverted printable box, the template check on OK, and a picture.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTimer>

#include <fstream>
#include <functional>
#include <string>

#include "caddialogs/DxfAdvancedDlg.h"
#include "core/MessageService.h"

namespace {

// Nothing closes a dialog left open here, so each action has to end it, or DoModal would not
// return.
void WhenShown(std::function<void()> action) { QTimer::singleShot(0, [action] { action(); }); }

QWidget* Widget(CDialog& dlg, int id) {
  CWnd* item = dlg.GetDlgItem(id);
  return item ? item->GetSafeHwnd() : nullptr;
}

// A control that is absent or not a button reads as unchecked.
bool Checked(CDialog& dlg, int id) {
  auto* button = qobject_cast<QAbstractButton*>(Widget(dlg, id));
  return button && button->isChecked();
}

void Click(CDialog& dlg, int id) {
  auto* button = qobject_cast<QAbstractButton*>(Widget(dlg, id));
  ASSERT_NE(button, nullptr) << id;
  button->click();
}

void Type(CDialog& dlg, int id, const std::string& text) {
  auto* edit = qobject_cast<QLineEdit*>(Widget(dlg, id));
  ASSERT_NE(edit, nullptr) << id;
  edit->setText(QString::fromStdString(text));
  // Set after setText, which clears the flag.
  edit->setModified(true);
}

class DxfAdvancedDlgTest : public testing::Test {
 protected:
  DxfAdvancedDlgTest() { m_boxes.SetEcho(nullptr); }
  CHeadlessMessageService m_boxes;
  // Declared after the service it refers to, so it is destroyed first.
  CScopedMessageService m_scope{m_boxes};
};

TEST_F(DxfAdvancedDlgTest, UnitsCountWithoutOkAndNeitherIsShownForTheDrawingsOwn) {
  CDxfAdvancedDlg dlg;
  EXPECT_EQ(dlg.m_nUnits, -1);
  bool neither = false;
  WhenShown([&] {
    neither = !Checked(dlg, CDxfAdvancedDlg::IDC_UNITS_MM) && !Checked(dlg, CDxfAdvancedDlg::IDC_UNITS_INCH);
    // The click writes the units at once, so the 1 for inches survives Cancel. -1 stands for the
    // drawing's own units and shows as neither button checked.
    Click(dlg, CDxfAdvancedDlg::IDC_UNITS_INCH);
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(neither);
  EXPECT_EQ(dlg.m_nUnits, 1);

  CDxfAdvancedDlg kept;
  WhenShown([&] { kept.EndDialog(IDOK); });
  kept.DoModal();
  EXPECT_EQ(kept.m_nUnits, -1);
}

TEST_F(DxfAdvancedDlgTest, OptionsShowAndComeBackWithThePrintableBoxInverted) {
  CDxfImportOptions options;
  options.units = 0;
  options.layersPrintable = 1;
  options.expandPolylines = 0;
  CDxfAdvancedDlg dlg;
  dlg.SetOptions(options);
  bool shown = false;
  WhenShown([&] {
    // Taken before the clicks below. Printable 1 shows as an unchecked "not printed" box, so
    // clicking that box brings back 0; the polyline box is not inverted and goes from 0 to 1.
    shown = Checked(dlg, CDxfAdvancedDlg::IDC_UNITS_MM) && !Checked(dlg, CDxfAdvancedDlg::IDC_NOT_PRINTED) &&
            !Checked(dlg, CDxfAdvancedDlg::IDC_EXPAND_POLYLINES) && Checked(dlg, CDxfAdvancedDlg::IDC_FITTED);
    QDir().mkpath(TESSALY_SCREENSHOTS);
    EXPECT_TRUE(dlg.GetSafeHwnd()->window()->grab().toImage().save(QString(TESSALY_SCREENSHOTS) +
                                                                     "/dxf-advanced.png"));
    Click(dlg, CDxfAdvancedDlg::IDC_NOT_PRINTED);
    Click(dlg, CDxfAdvancedDlg::IDC_EXPAND_POLYLINES);
    Click(dlg, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(shown);
  CDxfImportOptions back;
  dlg.GetOptions(back);
  EXPECT_EQ(back.layersPrintable, 0);
  EXPECT_EQ(back.expandPolylines, 1);
  EXPECT_EQ(back.units, 0);
}

TEST_F(DxfAdvancedDlgTest, AMissingTemplateKeepsTheDialogOpenOnlyWhenItIsApplied) {
  const std::string existing = testing::TempDir() + "template.dra";
  // The temporary stream closes at the end of this statement, so the file is on disk before a
  // dialog looks for it.
  std::ofstream(existing) << "x";
  struct Case {
    int apply;
    std::string path;
    bool refused;
  } cases[] = {{1, "/nonexistent/none.dra", true}, {0, "", false}, {0, "/nonexistent/none.dra", false},
               {1, existing, false}, {1, testing::TempDir(), true}};
  for (const Case& c : cases) {
    // The ids add up over the cases; a message left from the one before would make the action
    // cancel a dialog that was accepted.
    m_boxes.Clear();
    CDxfAdvancedDlg dlg;
    dlg.m_bApplyTemplate = c.apply;
    WhenShown([&] {
      Type(dlg, CDxfAdvancedDlg::IDC_TEMPLATE, c.path);
      Click(dlg, IDOK);
      // Refused: the message was shown and the dialog is still up.
      if (!m_boxes.Ids().empty()) dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), c.refused ? IDCANCEL : IDOK) << c.path;
    // The test for an empty list comes first, because back() on an empty vector is undefined.
    EXPECT_EQ(!m_boxes.Ids().empty() && m_boxes.Ids().back() == 34268u, c.refused) << c.path;
  }
}

}  // namespace
