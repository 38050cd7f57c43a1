// The eight small dialogs by control id: the limits each one checks, the
// messages of a refusal, the re-formatting of a left field, the spin of
// the arc segments, the radio groups and the properties' note.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "GearUiTestSupport.h"
#include "core/DataExchange.h"
#include "gearsdoc/GearFields.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsui/GearDialogs.h"
#include "gearsui/GearsUiShell.h"
#include "gui/CommonControls.h"

using namespace zovor;
using namespace gearui;

namespace {

// The display format is shared by the whole process, so it is set back to 1 (millimetres) on both
// sides of each test. The recorder lives as long as one test and takes the message boxes in place
// of the screen.
class GearDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetGearDisplayFormat(1); }
  void TearDown() override { SetGearDisplayFormat(1); }
  MessageRecorder messages;
};

TEST_F(GearDialogsTest, OneValueChecksItsLimitsInTheWorkingUnits) {
  // Limits and stored values are in millimetres whatever the units: with units 2, typing "1"
  // stores 25.4, and "1.5" is 38.1 mm, above the limit of 25.4 that the message shows as 1.0 IN.
  // Limits of 0 and 0 leave the general range, where 9999 passes and 10000 does not. An empty
  // field reads as 0.
  struct Case {
    int units;
    double minimum, maximum;
    const char* typed;
    bool accepted;
    double stored;
    UINT message;
    const char* text;  // the message as shown
  };
  const Case cases[] = {
      {1, 0.5, 2.0, "2.5", false, 0, IDS_GEAR_VALUE_RANGE,
       "The value entered is outside of the acceptable range.\nEnter a value between 0.5 mm and 2.0 mm"},
      {1, 0.5, 2.0, "2", true, 2.0, 0, ""},
      {1, 0.0, 0.0, "9999", true, 9999.0, 0, ""},
      {1, 0.0, 0.0, "10000", false, 0, IDS_GEAR_VALUE_RANGE,
       "The value entered is outside of the acceptable range.\nEnter a value between 0.0 mm and 9999.0 mm"},
      {1, 0.0, 0.0, "abc", false, 0, IDS_GEAR_BAD_LENGTH, "Nieprawidłowa długość / odległość / szerokość"},
      {1, 0.0, 0.0, "", true, 0.0, 0, ""},
      {2, 0.0, 0.0, "1", true, 25.4, 0, ""},
      {2, 12.7, 25.4, "1.5", false, 0, IDS_GEAR_VALUE_RANGE,
       "The value entered is outside of the acceptable range.\nEnter a value between 0.5 IN and 1.0 IN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetGearDisplayFormat(c.units);
    messages.Clear();
    CDialog1 dlg;
    dlg.m_Title = "Root fillet";
    dlg.m_Prompt = "Enter new root fillet rad";
    dlg.m_Value = 1.0;
    dlg.m_Minimum = c.minimum;
    dlg.m_Maximum = c.maximum;
    CString caption, prompt, shown;
    bool stayed = false;
    // Queued before DoModal, which blocks until the dialog closes; the action then runs inside the
    // modal loop. It captures locals by reference, so they must live until DoModal returns.
    WhenShown([&] {
      caption = dlg.GetDialogCaption();
      prompt = dlg.GetItemText(CDialog1::IDC_PROMPT);
      shown = dlg.GetItemText(CDialog1::IDC_VALUE);
      Type(dlg, CDialog1::IDC_VALUE, c.typed);
      Click(dlg, IDOK);
      // A result of -1 means the dialog is still running, so OK was refused. It must then be
      // cancelled here, or DoModal would not return.
      if (dlg.GetModalResult() == -1) {
        stayed = true;
        EXPECT_EQ(dlg.GetFocusItem(), CDialog1::IDC_VALUE);
        Click(dlg, IDCANCEL);
      }
    });
    const int result = dlg.DoModal();
    EXPECT_EQ(caption, "Root fillet");
    EXPECT_EQ(prompt, "Enter new root fillet rad");
    // The preset 1.0 is in millimetres, so inches show 1 / 25.4 = 0.03937.
    EXPECT_EQ(shown, c.units == 1 ? "1.0 mm" : "0.03937 IN");
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
    EXPECT_EQ(stayed, !c.accepted);
    if (c.accepted) {
      EXPECT_NEAR(dlg.m_Value, c.stored, 1e-9);
      EXPECT_TRUE(messages.Ids().empty());
    } else {
      // Compares the whole list, so a second message for the same refusal would fail too.
      EXPECT_EQ(messages.Ids(), std::vector<UINT>{c.message});
      EXPECT_EQ(messages.LastText(), c.text);
    }
  }
}

TEST_F(GearDialogsTest, EachValueOfAPairIsCheckedRightAfterIt) {
  CDialog2 dlg;
  dlg.m_Title = "Tip releif";
  dlg.m_Prompt1 = "Enter new releif rad";
  dlg.m_Prompt2 = "Enter dist from tip circle";
  dlg.m_Value1 = 0.1;
  dlg.m_Maximum1 = 0.8;
  dlg.m_Value2 = 0.0;
  dlg.m_Maximum2 = 2.0;
  int focusFirst = 0, focusSecond = 0;
  WhenShown([&] {
    // Both values start out of range, 0.9 above 0.8 and 5 above 2.0, yet the first OK reports only
    // the first one. Once that is mended, the second OK stops at the other field, so three presses
    // of OK give two messages.
    Type(dlg, CDialog2::IDC_VALUE1, "0.9");
    Type(dlg, CDialog2::IDC_VALUE2, "5");
    Click(dlg, IDOK);
    focusFirst = dlg.GetFocusItem();
    Type(dlg, CDialog2::IDC_VALUE1, "0.75");
    Click(dlg, IDOK);
    focusSecond = dlg.GetFocusItem();
    Type(dlg, CDialog2::IDC_VALUE2, "1.25");
    Grab(dlg.GetSafeHwnd(), "gear-dialog2.png");
    Click(dlg, IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(focusFirst, CDialog2::IDC_VALUE1);
  EXPECT_EQ(focusSecond, CDialog2::IDC_VALUE2);
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{IDS_GEAR_VALUE_RANGE, IDS_GEAR_VALUE_RANGE}));
  EXPECT_DOUBLE_EQ(dlg.m_Value1, 0.75);
  EXPECT_DOUBLE_EQ(dlg.m_Value2, 1.25);
}

TEST_F(GearDialogsTest, LeftFieldsShowTheirFormat) {
  CAngleDlg angle;
  CString shown;
  WhenShown([&] {
    Type(angle, CAngleDlg::IDC_ANGLE, "30");
    // Leaving the field is what rewrites "30" as "30.0 Deg". The text is read before OK, which
    // then has to turn the text with its unit back into 30.
    FocusTo(angle, IDOK);
    shown = angle.GetItemText(CAngleDlg::IDC_ANGLE);
    Click(angle, IDOK);
  });
  ASSERT_EQ(angle.DoModal(), IDOK);
  EXPECT_EQ(shown, "30.0 Deg");
  EXPECT_DOUBLE_EQ(angle.m_Angle, 30.0);

  CDialog3 span;
  span.m_Title = "Dimension over teeth";
  span.m_Count = 3;
  span.m_MinCount = 2;
  span.m_MaxCount = 12;
  span.m_MaxMeasurement = 9999;
  CString measured;
  int refusedFocus = 0;
  WhenShown([&] {
    Type(span, CDialog3::IDC_MEASUREMENT, "15.321");
    FocusTo(span, CDialog3::IDC_COUNT);
    measured = span.GetItemText(CDialog3::IDC_MEASUREMENT);
    // 13 is one above m_MaxCount and is refused with the framework's own integer range message;
    // 12, the limit itself, is accepted.
    Type(span, CDialog3::IDC_COUNT, "13");
    Click(span, IDOK);
    refusedFocus = span.GetFocusItem();
    Type(span, CDialog3::IDC_COUNT, "12");
    Click(span, IDOK);
  });
  ASSERT_EQ(span.DoModal(), IDOK);
  EXPECT_EQ(measured, "15.321 mm");
  EXPECT_EQ(refusedFocus, CDialog3::IDC_COUNT);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{AFX_IDP_PARSE_INT_RANGE});
  EXPECT_EQ(span.m_Count, 12);
  EXPECT_DOUBLE_EQ(span.m_Measurement, 15.321);
}

TEST_F(GearDialogsTest, ArcSegmentsTakeUpTo150WhileTheSpinReaches200) {
  for (const char* typed : {"150", "151"}) {
    SCOPED_TRACE(typed);
    messages.Clear();
    CDialog4 dlg;
    dlg.m_Segments = 20;
    WhenShown([&] {
      Type(dlg, CDialog4::IDC_SEGMENTS, typed);
      Click(dlg, IDOK);
      if (dlg.GetModalResult() == -1) Click(dlg, IDCANCEL);
    });
    const bool ok = dlg.DoModal() == IDOK;
    // The third character tells the two inputs apart: "150" ends in 0 and must pass, "151" must
    // not.
    EXPECT_EQ(ok, typed[2] == '0');
    if (ok) {
      EXPECT_EQ(dlg.m_Segments, 150);
    } else {
      EXPECT_EQ(messages.Ids(), std::vector<UINT>{AFX_IDP_PARSE_INT_RANGE});
    }
  }

  // The spin's arrows: up adds one, and past 3 ... 200 only a beep.
  CDialog4 dlg;
  std::vector<CString> steps;
  // Sends the notification an arrow press would cause. A negative iDelta stands for the up arrow,
  // and the field's text is noted after each press.
  auto arrow = [&](bool up) {
    NMUPDOWN nm;
    nm.hdr.code = UDN_DELTAPOS;
    nm.hdr.idFrom = CDialog4::IDC_SPIN;
    nm.iDelta = up ? -1 : 1;
    dlg.SendMessage(WM_NOTIFY, CDialog4::IDC_SPIN, reinterpret_cast<LPARAM>(&nm));
    steps.push_back(dlg.GetItemText(CDialog4::IDC_SEGMENTS));
  };
  // One step below the top: the first press gives 200 and the second changes nothing. The same is
  // done at the bottom, from 4 to 3 and no further.
  dlg.m_Segments = 199;
  WhenShown([&] {
    arrow(true);
    arrow(true);
    Grab(dlg.GetSafeHwnd(), "gear-dialog4.png");
    dlg.SetItemText(CDialog4::IDC_SEGMENTS, "4");
    arrow(false);
    arrow(false);
    Click(dlg, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(steps, (std::vector<CString>{"200", "200", "3", "3"}));
}

TEST_F(GearDialogsTest, RadioDialogsShowAndSetTheirChoice) {
  // The ids 1011 to 1015 stand for choices 0 to 4, so preset 3 checks 1014 and a click on 1015
  // gives 4. Preset -1 shows the first button and comes back as 0 even without a click.
  const struct {
    int preset, checked, click, result;
  } formats[] = {{-1, 1011, 0, 0}, {3, 1014, 0, 3}, {0, 1011, 1015, 4}};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.preset);
    CFormatDlg dlg;
    dlg.m_Choice = f.preset;
    int checked = 0;
    WhenShown([&] {
      // Stays 0 if no button is checked, which matches no row.
      for (int id = 1011; id <= 1015; ++id)
        if (dlg.GetItemCheck(id)) checked = id;
      if (f.preset == 3) Grab(dlg.GetSafeHwnd(), "gear-format.png");
      if (f.click) Click(dlg, f.click);
      Click(dlg, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(checked, f.checked);
    EXPECT_EQ(dlg.m_Choice, f.result);
  }

  for (int units : {1, 2}) {
    SCOPED_TRACE(units);
    CUnitsDlg dlg;
    dlg.m_Units = units;
    int mm = -1, inch = -1;
    WhenShown([&] {
      mm = dlg.GetItemCheck(CUnitsDlg::IDC_MM);
      inch = dlg.GetItemCheck(CUnitsDlg::IDC_INCH);
      // Clicks the unit that is not set; as the units are 1 and 2, the result is 3 - units.
      Click(dlg, units == 1 ? CUnitsDlg::IDC_INCH : CUnitsDlg::IDC_MM);
      Click(dlg, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(mm, units == 1 ? 1 : 0);
    EXPECT_EQ(inch, units == 2 ? 1 : 0);
    EXPECT_EQ(dlg.m_Units, 3 - units);
  }
}

TEST_F(GearDialogsTest, PropertiesShowTheUnitsAndReportANoteEdit) {
  for (const bool edit : {false, true}) {
    SCOPED_TRACE(edit);
    CPropertiesDlg dlg;
    dlg.m_FileName = "koło";
    dlg.m_Folder = "/rysunki";
    dlg.m_Note = "stara";
    dlg.m_Units = 2;
    dlg.m_Modified = TRUE;
    int inch = -1, mm = -1, modified = -1;
    WhenShown([&] {
      inch = dlg.GetItemCheck(CPropertiesDlg::IDC_INCH);
      mm = dlg.GetItemCheck(CPropertiesDlg::IDC_MM);
      modified = dlg.GetItemCheck(CPropertiesDlg::IDC_MODIFIED);
      // Filling the note as the dialog opens must not count as an edit.
      EXPECT_FALSE(dlg.m_NoteChanged);
      // The units are shown but cannot be changed here: even with the box forced on and clicked,
      // m_Units must still be 2 after OK.
      dlg.CheckDlgButton(CPropertiesDlg::IDC_MM, 1);  // as a click on "mm" would
      Click(dlg, CPropertiesDlg::IDC_MM);
      // Set on the widget directly, because Type works on single-line fields and the note is a
      // QPlainTextEdit.
      if (edit) qobject_cast<QPlainTextEdit*>(Widget(dlg, CPropertiesDlg::IDC_NOTE))->setPlainText("nowa");
      if (edit) Grab(dlg.GetSafeHwnd(), "gear-properties.png");
      Click(dlg, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(inch, 1);
    EXPECT_EQ(mm, 0);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(dlg.m_Units, 2);
    EXPECT_EQ(dlg.m_NoteChanged, edit ? TRUE : FALSE);
    EXPECT_EQ(dlg.m_Note, edit ? "nowa" : "stara");
  }
}

// The document's properties command through the windowed shell: the note
// is taken only when it was edited.
TEST_F(GearDialogsTest, TheDocumentTakesOnlyAnEditedNote) {
  CGearsUiShell shell;
  // The shell is a local of this test, so the global pointer to it is cleared at the end, before
  // it goes out of scope.
  SetGearsShell(&shell);
  for (const bool edit : {false, true}) {
    SCOPED_TRACE(edit);
    CGearsDoc doc;
    doc.m_NoteText = "stara";
    doc.m_Units = 2;
    WhenShown([&] {
      // The document makes the dialog inside its command, so the test has no object to hold and
      // finds it through the active modal widget.
      auto* dlg = dynamic_cast<CPropertiesDlg*>(CWnd::FromWidget(QApplication::activeModalWidget()));
      ASSERT_NE(dlg, nullptr);
      EXPECT_EQ(dlg->GetItemCheck(CPropertiesDlg::IDC_INCH), 1);
      if (edit) qobject_cast<QPlainTextEdit*>(Widget(*dlg, CPropertiesDlg::IDC_NOTE))->setPlainText("nowa");
      Click(*dlg, IDOK);
    });
    ASSERT_TRUE(doc.OnCmdMsg(ID_GEAR_PROPERTIES, CN_COMMAND, nullptr));
    EXPECT_EQ(doc.m_NoteText, edit ? "nowa" : "stara");
    // OK without an edit must leave the document unmodified as well as keep the old note.
    EXPECT_EQ(doc.IsModified() != FALSE, edit);
  }
  SetGearsShell(nullptr);
}

}  // namespace
