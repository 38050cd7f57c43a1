// The small dialogs: the document properties (only the notes change), the
// profile question, the modeless progress window over a disabled owner,
// and the character-set dialog run by the edit host.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>

#include "DialogsTestSupport.h"
#include "dialogs/CharsetDlg.h"
#include "dialogs/DialogHost.h"
#include "dialogs/ProfileInfoDlg.h"
#include "dialogs/ProgressDlg.h"
#include "dialogs/PropertiesDlg.h"
#include "model/DocPropertiesFields.h"

namespace {

// Works each dialog in a running window. For the modal ones the test hands WhenShown a lambda
// first and then blocks in DoModal or RunNcDialog; the lambda reads the controls, makes its change
// and clicks the button that ends the dialog. What is expected after the call covers the return
// code and the values written back. Some tests set members on the dialog object directly, others
// go through the edit host and see only a fields structure. The progress window is modeless, so
// its tests call it straight through and read its percentage text after each step.
TEST(PropertiesDlgTest, OnlyTheNotesChangeAndAnEditIsReported) {
  for (const bool edit : {true, false}) {
    SCOPED_TRACE(edit);
    CPropertiesDlg dlg;
    dlg.m_strFileName = "Wałek.cnc";
    dlg.m_strFolder = "/prace";
    dlg.m_strNotes = "stare";
    dlg.m_bModified = TRUE;
    // Type 2 must tick the lathe box and leave the mill box clear, and units 1 must tick inch and
    // leave mm clear, as the checks below read back.
    dlg.m_nMachineType = 2;
    dlg.m_nUnits = 1;
    WhenShown([&] {
      EXPECT_EQ(dlg.GetItemText(IDC_PROP_FILENAME), "Wałek.cnc");
      EXPECT_EQ(dlg.GetItemText(IDC_PROP_NOTES), "stare");
      EXPECT_EQ(dlg.GetItemCheck(IDC_PROP_MODIFIED), 1);
      EXPECT_EQ(dlg.GetItemCheck(IDC_PROP_INCH), 1);
      EXPECT_EQ(dlg.GetItemCheck(IDC_PROP_MM), 0);
      EXPECT_EQ(dlg.GetItemCheck(IDC_PROP_MILL), 0);
      EXPECT_EQ(dlg.GetItemCheck(IDC_PROP_LATHE), 1);
      for (int id : {IDC_PROP_MODIFIED, IDC_PROP_INCH, IDC_PROP_MM, IDC_PROP_MILL, IDC_PROP_LATHE}) {
        EXPECT_FALSE(dlg.IsItemEnabled(id)) << id;
      }
      EXPECT_TRUE(dlg.IsItemEnabled(IDC_PROP_NOTES));
      EXPECT_FALSE(dlg.m_bNotesChanged);  // filling the field was no edit
      // The text goes straight into the Qt editor, so the dialog has to notice the edit through
      // the widget itself. The line break checks that notes of two lines come back unchanged.
      if (edit) qobject_cast<QPlainTextEdit*>(dlg.GetDlgItem(IDC_PROP_NOTES)->GetSafeHwnd())->setPlainText("nowe\nnotatki");
      ClickItem(dlg, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_bNotesChanged, edit ? TRUE : FALSE);
    EXPECT_EQ(dlg.m_strNotes, edit ? "nowe\nnotatki" : "stare");
    EXPECT_EQ(dlg.m_strFileName, "Wałek.cnc");
  }
}

// The program's properties through the edit host: the fields shown, the
// notes back only when edited and confirmed.
TEST(PropertiesDlgTest, TheHostRunsItOverTheDocumentsFields) {
  RegisterCamDialogs();
  COmbrixDialogHost host;
  CScopedNcEditHost scope(host);
  struct Case {
    bool edit;
    int button;
    int code;
    BOOL changed;
    const char* notes;
  };
  // The third row edits and then cancels: the typed text must be dropped, so the flag stays FALSE
  // and the notes stay "stare".
  const Case cases[] = {{true, IDOK, NC_DIALOG_OK, TRUE, "nowe"},
                        {false, IDOK, NC_DIALOG_OK, FALSE, "stare"},
                        {true, IDCANCEL, NC_DIALOG_CANCEL, FALSE, "stare"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    CDocPropertiesFields fields;
    fields.strFileName = "Wałek";
    fields.strFolder = "/prace";
    fields.strNotes = "stare";
    fields.nMachineType = 2;
    WhenShown([&] {
      // The host creates the dialog, so the test has no object of its own and finds it from the
      // active modal widget. The cast gives null for a window of another class, hence the check
      // before use.
      auto* dlg = dynamic_cast<CPropertiesDlg*>(CWnd::FromWidget(QApplication::activeModalWidget()));
      ASSERT_NE(dlg, nullptr);
      EXPECT_EQ(dlg->GetItemText(IDC_PROP_FILENAME), "Wałek");
      EXPECT_EQ(dlg->GetItemText(IDC_PROP_FOLDER), "/prace");
      EXPECT_EQ(dlg->GetItemCheck(IDC_PROP_LATHE), 1);
      if (c.edit) qobject_cast<QPlainTextEdit*>(dlg->GetDlgItem(IDC_PROP_NOTES)->GetSafeHwnd())->setPlainText("nowe");
      ClickItem(*dlg, c.button);
    });
    EXPECT_EQ(RunNcDialog(nullptr, fields), c.code);
    EXPECT_EQ(fields.bNotesChanged, c.changed);
    EXPECT_EQ(fields.strNotes, c.notes);
  }
}

TEST(ProfileInfoDlgTest, StartsWithoutAChoiceAndNamesTheProfile) {
  struct Case {
    int click;  // 0: none
    int choice;
  };
  // The choice is a number from 0, or -1 while no button is set: IDC_PROFILE_LOWER gives 2 and
  // IDC_PROFILE_MOVE gives 4. The first row confirms that OK closes the dialog without a choice.
  const Case cases[] = {{0, -1}, {IDC_PROFILE_LEAVE, 0}, {IDC_PROFILE_LOWER, 2}, {IDC_PROFILE_MOVE, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click);
    CProfileInfoDlg dlg;
    dlg.m_strProfileName = "P7";
    // Copied while the window is up, because it is compared after DoModal has returned.
    CString caption;
    WhenShown([&] {
      caption = dlg.GetWindowText();
      EXPECT_EQ(dlg.GetRadioIndex(IDC_PROFILE_LEAVE), -1);
      if (c.click) ClickItem(dlg, c.click);
      // The picture is saved for one case, and only where TEST_TMPDIR is set; otherwise the test
      // writes no file.
      if (const char* folder = std::getenv("TEST_TMPDIR"); folder && c.click == IDC_PROFILE_LOWER) {
        dlg.GetSafeHwnd()->grab().save(QString::fromUtf8(folder) + "/profile-info.png");
      }
      ClickItem(dlg, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(caption, "Informacje o profilu : P7");
    EXPECT_EQ(dlg.m_nChoice, c.choice);
  }
}

// Gives each test a fresh, visible owner window, since the dialog under test changes the owner's
// enabled state. A failed creation is fatal in SetUp, so the test body does not run without an
// owner.
class ProgressDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_owner.CreateEx(0, "Ombrix", WS_VISIBLE, 0, 0, 400, 300, nullptr)); }
  void TearDown() override { m_owner.DestroyWindow(); }
  CString Percent(CProgressDlg& dlg) { return dlg.GetItemText(IDC_PROGRESS_PERCENT); }
  CWnd m_owner;
};

TEST_F(ProgressDlgTest, DisablesTheOwnerWhileItLivesAndOnlyRecordsCancel) {
  CProgressDlg dlg;
  ASSERT_TRUE(dlg.Create(&m_owner));
  EXPECT_FALSE(m_owner.IsWindowEnabled());
  EXPECT_TRUE(dlg.IsWindowEnabled());  // usable over its disabled owner
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.GetWindowText(), "Post Processing");
  // The text at creation has spaces in it; once SetPos has run, the percentage is written without
  // them, as "0%".
  EXPECT_EQ(Percent(dlg), " 0 %");
  EXPECT_FALSE(dlg.CheckCancelButton());
  // The click must not close the window. It is kept until CheckCancelButton asks, and is then
  // reported once.
  ClickItem(dlg, IDCANCEL);
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_TRUE(dlg.CheckCancelButton());
  EXPECT_FALSE(dlg.CheckCancelButton());  // asking cleared it
  // A click waiting in the queue is seen by the next question.
  dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
  EXPECT_TRUE(dlg.CheckCancelButton());
  dlg.DestroyWindow();
  EXPECT_TRUE(m_owner.IsWindowEnabled());

  // An owner disabled already stays so.
  m_owner.EnableWindow(FALSE);
  CProgressDlg second(34009);
  ASSERT_TRUE(second.Create(&m_owner));
  second.DestroyWindow();
  EXPECT_FALSE(m_owner.IsWindowEnabled());
}

TEST_F(ProgressDlgTest, PercentageOfThePositionWrapsPastTheUpperBound) {
  CProgressDlg dlg;
  ASSERT_TRUE(dlg.Create(&m_owner));
  dlg.SetRange(100, 300);
  struct Case {
    int pos;
    const char* shown;
  };
  // The share of the range is cut to a whole number: 299 is 199 of 200, 99.5, shown as 99%.
  // Exactly 100 stays, but beyond it whole hundreds drop out, so 400 (150%) shows 50% and 500
  // (200%) shows 0%. Below the range the value goes negative without wrapping: 50 gives -25%.
  const Case cases[] = {{100, "0%"}, {150, "25%"}, {299, "99%"}, {300, "100%"}, {400, "50%"}, {500, "0%"}, {50, "-25%"}};
  for (const Case& c : cases) {
    dlg.SetPos(c.pos);
    EXPECT_EQ(Percent(dlg), c.shown) << c.pos;
  }
  // Stepping shows the new position.
  dlg.SetRange(0, 4);
  dlg.SetStep(1);
  dlg.SetPos(0);
  // StepIt returns the position before the step while the text shows the one after it. The fifth
  // call returns 4 and shows 25%, because the bar has wrapped to 1.
  const char* const stepped[] = {"25%", "50%", "75%", "100%", "25%"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(dlg.StepIt(), i) << i;
    EXPECT_EQ(Percent(dlg), stepped[i]) << i;
  }
  EXPECT_EQ(dlg.StepIt(), 1);  // the bar started over past its end
  // A range that is no range shows 0 %.
  for (const int upper : {10, 5}) {
    // An upper bound equal to the lower one would make the percentage divide by zero, and a
    // smaller one would turn its sign.
    dlg.SetRange(10, upper);
    dlg.SetPos(12);
    EXPECT_EQ(Percent(dlg), "0%") << upper;
  }
}

TEST(CharsetDlgTest, TheHostRunsItOverItsFieldsAndItOpensOnTheCurrentName) {
  RegisterCamDialogs();
  COmbrixDialogHost host;
  CScopedNcEditHost scope(host);
  struct Case {
    BYTE start;
    const char* shown;  // null: no name
    int choose;         // index chosen, -1 none
    int button;
    BYTE result;
    int code;
  };
  const Case cases[] = {
      {238, "Eastern Europe", 9, IDOK, 255, NC_DIALOG_OK},
      {0, "ANSI", 16, IDCANCEL, 0, NC_DIALOG_CANCEL},
      {3, nullptr, -1, IDOK, 3, NC_DIALOG_OK},  // an unknown code stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    CCharsetDlgFields fields;
    fields.nCharSet = c.start;
    WhenShown([&] {
      auto* dlg = dynamic_cast<CCharsetDlg*>(CWnd::FromWidget(QApplication::activeModalWidget()));
      ASSERT_NE(dlg, nullptr);
      auto* combo = qobject_cast<QComboBox*>(dlg->GetDlgItem(IDC_CHARSET_LIST)->GetSafeHwnd());
      EXPECT_EQ(combo->count(), 18);
      EXPECT_EQ(combo->currentText().toStdString(), c.shown ? c.shown : "");
      if (c.choose >= 0) {
        combo->setCurrentIndex(c.choose);
        // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the test
        // emits it by hand to act as a user picking the entry.
        emit combo->activated(c.choose);
      }
      ClickItem(*dlg, c.button);
    });
    EXPECT_EQ(RunNcDialog(nullptr, fields), c.code);
    EXPECT_EQ(fields.nCharSet, c.result);
  }
}

}  // namespace
