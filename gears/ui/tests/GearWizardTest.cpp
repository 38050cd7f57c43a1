// The new-gear wizard by control id: what each page shows and enables, the
// derived values appearing as a field is left, the pairs that cannot make
// a gear refused on page 2, and the wizard run for a document through the
// windowed shell.
#include <gtest/gtest.h>

#include <QApplication>

#include "GearUiTestSupport.h"
#include "gears/GearDesigner.h"
#include "gearsdoc/GearFields.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsui/GearWizard.h"
#include "gearsui/GearsUiShell.h"

using namespace zovor;
using namespace gearui;

namespace {

using P2 = CToothDesignPage2;

// The defaults a new metric document offers.
GearWizardValues MetricDefaults() {
  CGearDesigner g;
  g.SetDefaults(1);
  GearWizardValues v;
  // Module and teeth are the starting pair, which page 1 shows as radio button 1011.
  v.code = kGivenModule | kGivenTeeth;
  v.module = g.m_Module;
  v.diametralPitch = g.m_DiametralPitch;
  v.circularPitch = g.m_CircularPitch;
  v.pitchDiameter = g.m_PitchDiameter;
  v.pressureAngle = g.m_PressureAngle;
  v.teeth = g.m_Teeth;
  v.units = 1;
  return v;
}

class GearWizardTest : public ::testing::Test {
 protected:
  void SetUp() override { SetGearDisplayFormat(1); }
  // The wizard itself switches the shared display format when inches are clicked, so it has to be
  // put back for the next test.
  void TearDown() override { SetGearDisplayFormat(1); }

  // The edits of page 2 that are enabled.
  static std::vector<int> EnabledEdits(CGearsPropertySheet& sheet) {
    // The ids come back in the order of the list below, so expected lists must follow it: module,
    // teeth, diametral pitch, pitch diameter, circular pitch.
    std::vector<int> on;
    for (int id : {P2::IDC_MODULE, P2::IDC_TEETH, P2::IDC_DIAMETRAL_PITCH, P2::IDC_PITCH_DIAMETER,
                   P2::IDC_CIRCULAR_PITCH})
      if (sheet.m_Page2.IsItemEnabled(id)) on.push_back(id);
    return on;
  }

  MessageRecorder messages;
};

TEST_F(GearWizardTest, FirstPageShowsUnitsAndMethodAndEnablesOnlyNext) {
  CGearsPropertySheet sheet;
  sheet.m_Values = MetricDefaults();
  std::vector<int> buttons;
  int mm = -1, method = -1, noneChecked = -1;
  CString lengthText;
  WhenShown([&] {
    CToothDesignPage1& p1 = sheet.m_Page1;
    for (int id : std::vector<int>{ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, static_cast<int>(IDCANCEL)})
      buttons.push_back(sheet.IsItemEnabled(id) ? 1 : 0);
    mm = p1.GetItemCheck(CToothDesignPage1::IDC_MM);
    method = p1.GetItemCheck(1011);
    Grab(sheet.GetSafeHwnd(), "gear-wizard-page1.png");
    // Inches at once: the numbers follow before the page is left.
    Click(p1, CToothDesignPage1::IDC_INCH);
    // Read straight after the click, with page 1 still open, to show that the display format does
    // not wait for Next.
    lengthText = GearLengthText();
    // A circular-pitch method: page 2, then back shows none checked.
    Click(p1, 1018);
    Click(sheet, ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &sheet.m_Page2);
    Click(sheet, ID_WIZBACK);
    EXPECT_EQ(sheet.GetActivePage(), &sheet.m_Page1);
    // Starts as 1 and falls to 0 if even one method button is checked. The method is still kept in
    // the code, which must read circular pitch and teeth at the end.
    noneChecked = 1;
    for (int id : {1011, 1012, 1013, 1014, 1017, 1018, 1019})
      if (p1.GetItemCheck(id)) noneChecked = 0;
    EXPECT_EQ(p1.GetItemCheck(CToothDesignPage1::IDC_INCH), 1);
    Click(sheet, IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(buttons, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(mm, 1);
  EXPECT_EQ(method, 1);
  EXPECT_EQ(lengthText, "IN");
  // The sheet was cancelled, yet its values hold the clicked units and method: the pages write to
  // them as they go, so a caller must look at the result of DoModal before using them.
  EXPECT_EQ(sheet.m_Values.units, 2);
  EXPECT_EQ(sheet.m_Values.code, kGivenCircularPitch | kGivenTeeth);
  EXPECT_EQ(noneChecked, 1);
}

TEST_F(GearWizardTest, ModuleAndPitchDiameterRoundTheTeethWhenTheFieldIsLeft) {
  CGearsPropertySheet sheet;
  sheet.m_Values = MetricDefaults();
  sheet.m_Values.module = 2.0;
  std::vector<int> enabled;
  std::vector<int> buttons;
  CString teeth, diameter;
  int focus = 0;
  WhenShown([&] {
    Click(sheet.m_Page1, 1013);  // module and pitch diameter
    Click(sheet, ID_WIZNEXT);
    CToothDesignPage2& p2 = sheet.m_Page2;
    enabled = EnabledEdits(sheet);
    for (int id : {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH}) buttons.push_back(sheet.IsItemEnabled(id) ? 1 : 0);
    Type(p2, P2::IDC_PITCH_DIAMETER, "41");
    // The teeth are worked out when the edited field loses the focus, so the focus has to move
    // before the texts are read.
    FocusTo(p2, P2::IDC_PRESSURE_ANGLE);
    teeth = p2.GetItemText(P2::IDC_TEETH);
    diameter = p2.GetItemText(P2::IDC_PITCH_DIAMETER);
    // Rewriting the fields must not pull the focus back from where the user went.
    focus = p2.GetFocusItem();
    Click(p2, P2::IDC_RACK);
    Click(p2, P2::IDC_GAP);
    Grab(sheet.GetSafeHwnd(), "gear-wizard-page2.png");
    Click(sheet, ID_WIZFINISH);
  });
  ASSERT_EQ(sheet.DoModal(), ID_WIZFINISH);
  EXPECT_EQ(enabled, (std::vector<int>{P2::IDC_MODULE, P2::IDC_PITCH_DIAMETER}));
  EXPECT_EQ(buttons, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(teeth, "21");  // 41 / 2 = 20.5 rounds up
  // Whole teeth win over the typed diameter: 21 teeth of module 2.0 make 42 mm, which replaces the
  // 41.
  EXPECT_EQ(diameter, "42.0 mm");
  EXPECT_EQ(focus, P2::IDC_PRESSURE_ANGLE);
  EXPECT_EQ(sheet.m_Values.teeth, 21);
  EXPECT_DOUBLE_EQ(sheet.m_Values.pitchDiameter, 42.0);
  // The rack and gap clicks are expected as 0 in these two flags, while externalFlag, whose
  // control was not clicked, reads 1.
  EXPECT_EQ(sheet.m_Values.gearFlag, 0);
  EXPECT_EQ(sheet.m_Values.toothFlag, 0);
  EXPECT_EQ(sheet.m_Values.externalFlag, 1);
  EXPECT_TRUE(messages.Ids().empty());
}

TEST_F(GearWizardTest, EachMethodEnablesItsPair) {
  const struct {
    int radio;
    std::vector<int> enabled;
  } cases[] = {
      {1011, {P2::IDC_MODULE, P2::IDC_TEETH}},
      {1012, {P2::IDC_TEETH, P2::IDC_DIAMETRAL_PITCH}},
      {1014, {P2::IDC_TEETH, P2::IDC_PITCH_DIAMETER}},
      {1017, {P2::IDC_DIAMETRAL_PITCH, P2::IDC_PITCH_DIAMETER}},
      {1018, {P2::IDC_TEETH, P2::IDC_CIRCULAR_PITCH}},
      {1019, {P2::IDC_PITCH_DIAMETER, P2::IDC_CIRCULAR_PITCH}},
  };
  CGearsPropertySheet sheet;
  sheet.m_Values = MetricDefaults();
  std::vector<std::vector<int>> seen;
  WhenShown([&] {
    // One sheet goes through the six methods in turn, so a field left enabled by the method before
    // would show up in the next list. The pair of 1013 has its own test above.
    for (const auto& c : cases) {
      Click(sheet.m_Page1, c.radio);
      Click(sheet, ID_WIZNEXT);
      seen.push_back(EnabledEdits(sheet));
      Click(sheet, ID_WIZBACK);
    }
    Click(sheet, IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cases[i].enabled) << cases[i].radio;
}

TEST_F(GearWizardTest, CircularPitchAndTeethGiveTheModule) {
  CGearsPropertySheet sheet;
  sheet.m_Values = MetricDefaults();
  WhenShown([&] {
    Click(sheet.m_Page1, 1018);
    Click(sheet, ID_WIZNEXT);
    // Circular pitch is pi times the module, so 9.42477796 gives a module of about 3, and 30 teeth
    // give a pitch diameter of about 90 mm.
    Type(sheet.m_Page2, P2::IDC_CIRCULAR_PITCH, "9.42477796");
    Type(sheet.m_Page2, P2::IDC_TEETH, "30");
    // A click made by code does not move the focus, so Finish has to take in the teeth while their
    // field is still being edited.
    Click(sheet, ID_WIZFINISH);
  });
  ASSERT_EQ(sheet.DoModal(), ID_WIZFINISH);
  EXPECT_NEAR(sheet.m_Values.module, 9.42477796 / kPi, 1e-9);
  EXPECT_NEAR(sheet.m_Values.pitchDiameter, 30 * 9.42477796 / kPi, 1e-6);
  EXPECT_EQ(sheet.m_Values.teeth, 30);
}

TEST_F(GearWizardTest, PairsThatMakeNoGearAreRefusedWhereTheyWereTyped) {
  // Zero breaks each pair differently. With 1013 the module is given and diameter 0 leaves 0
  // teeth, a range error; with 1014 the teeth are given and the module becomes 0, a bad length. In
  // the last row the zero is typed as the circular pitch, but the focus goes to the pitch
  // diameter.
  const struct {
    int radio, field;
    const char* typed;
    UINT message;
    int focus;
  } cases[] = {
      {1013, P2::IDC_PITCH_DIAMETER, "0", IDS_GEAR_VALUE_RANGE, P2::IDC_PITCH_DIAMETER},  // no teeth
      {1014, P2::IDC_PITCH_DIAMETER, "0", IDS_GEAR_BAD_LENGTH, P2::IDC_PITCH_DIAMETER},   // module 0
      {1012, P2::IDC_DIAMETRAL_PITCH, "0", IDS_GEAR_BAD_LENGTH, P2::IDC_DIAMETRAL_PITCH},
      {1018, P2::IDC_CIRCULAR_PITCH, "0", IDS_GEAR_BAD_LENGTH, P2::IDC_CIRCULAR_PITCH},
      {1019, P2::IDC_CIRCULAR_PITCH, "0", IDS_GEAR_VALUE_RANGE, P2::IDC_PITCH_DIAMETER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radio);
    messages.Clear();
    CGearsPropertySheet sheet;
    sheet.m_Values = MetricDefaults();
    int focus = 0;
    bool stayed = false;
    CString text;
    WhenShown([&] {
      Click(sheet.m_Page1, c.radio);
      Click(sheet, ID_WIZNEXT);
      Type(sheet.m_Page2, c.field, c.typed);
      Click(sheet, ID_WIZFINISH);
      // Finish was refused only if the sheet is still running and page 2 is still in front.
      stayed = sheet.GetModalResult() == -1 && sheet.GetActivePage() == &sheet.m_Page2;
      focus = sheet.m_Page2.GetFocusItem();
      text = messages.LastText();
      Click(sheet, IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(stayed);
    ASSERT_FALSE(messages.Ids().empty());
    // Only the first message is compared by id, so the list must not be empty here.
    EXPECT_EQ(messages.Ids().front(), c.message);
    // This range is the number of teeth, hence 3 to 9999 without a unit.
    if (c.message == IDS_GEAR_VALUE_RANGE) {
      EXPECT_EQ(text, "The value entered is outside of the acceptable range.\nEnter a value between 3 and 9999");
    }
    EXPECT_EQ(focus, c.focus);
  }
}

TEST_F(GearWizardTest, TheDocumentsNewProfileRunsTheWizard) {
  CGearsUiShell shell;
  SetGearsShell(&shell);
  RegisterGearEngineClasses();
  for (const bool finish : {false, true}) {
    SCOPED_TRACE(finish);
    CGearsDoc doc;
    doc.m_Units = 1;
    WhenShown([&] {
      CPropertySheet* sheet = nullptr;
      // The document creates the wizard inside its command, so it is found among the visible
      // top-level windows by its title.
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == "Gear Design") {
          sheet = dynamic_cast<CPropertySheet*>(CWnd::FromWidget(w));
        }
      }
      ASSERT_NE(sheet, nullptr);
      // Page 1 is passed with the offered units and method, so Finish has to make a profile from
      // the defaults alone.
      Click(*sheet, ID_WIZNEXT);
      Click(*sheet, finish ? ID_WIZFINISH : static_cast<int>(IDCANCEL));
    });
    // The command counts as handled even when the wizard is cancelled; the difference lies in the
    // document, which then has no design, an empty profile list and nothing to reset.
    ASSERT_TRUE(doc.OnCmdMsg(ID_GEAR_NEW_PROFILE, CN_COMMAND, nullptr));
    EXPECT_EQ(doc.m_HasDesign, finish ? 1 : 0);
    EXPECT_EQ(doc.m_ProfileList.IsEmpty(), !finish);
    EXPECT_EQ(doc.m_CanReset, finish ? 1 : 0);
  }
  SetGearsShell(nullptr);
}

}  // namespace
