// The design commands through a shell that answers their questions: what
// each command asks (texts, first values, limits), what an answer changes,
// the hints the views get, and that a cancelled question changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/StringTable.h"
#include "gears/GearDesigner.h"
#include "gearsdoc/GearCommands.h"
#include "gearsdoc/GearFields.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsdoc/GearsShell.h"
#include "quadrel/C3dLine.h"

using namespace zovor;

namespace {

// Answers every question by the test's function (none set: cancelled) and
// keeps what was asked.
struct AnsweringShell : CGearsShell {
  std::function<bool(GearValueRequest&)> value;
  std::function<bool(GearPairRequest&)> pair;
  std::function<bool(GearSpanRequest&)> span;
  std::function<bool(int&)> segments;
  std::function<bool(double&)> angle;
  std::function<bool(int&)> units;
  std::function<bool(GearWizardValues&)> wizard;
  std::vector<UINT> errors;
  bool radius = false;
  bool lineTypes = true;

  // An unset std::function tests as false, so the question counts as cancelled; calling it while
  // empty would throw. The other questions work the same way.
  bool AskValue(GearValueRequest& r) override { return value && value(r); }
  bool AskPair(GearPairRequest& r) override { return pair && pair(r); }
  bool AskSpan(GearSpanRequest& r) override { return span && span(r); }
  bool AskArcSegments(int& n) override { return segments && segments(n); }
  bool AskFirstAngle(double& a) override { return angle && angle(a); }
  bool AskUnits(int& u) override { return units && units(u); }
  bool RunNewGearWizard(GearWizardValues& w) override { return wizard && wizard(w); }
  // Keeps the id instead of opening a message box, so a test can check that no error was raised.
  void ShowError(UINT id, const char*) override { errors.push_back(id); }
  bool UseRadius() const override { return radius; }
  void SetUseRadius(bool r) override { radius = r; }
  bool UseVelderLineTypes() const override { return lineTypes; }
  void SetUseVelderLineTypes(bool u) override { lineTypes = u; }
};

struct HintView : CView {
  std::vector<LPARAM> hints;
  void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(hint); }
};

using Hints = std::vector<LPARAM>;

class GearCommandsTest : public ::testing::Test {
 protected:
  // The shell is installed before the design is made, and the view is added last, so no hint from
  // the setup reaches it.
  void SetUp() override {
    RegisterGearEngineClasses();
    RegisterGearFieldMessages();
    SetGearsShell(&shell);
    SetGearDisplayFormat(1);
    // Module 2, 20 teeth, 20 degrees: a nominal metric gear.
    ASSERT_TRUE(doc.ApplyNewDesign(kGivenModule | kGivenTeeth, 2.0, 0, 0, 0, 20, 20.0, 1, 1, 1).Succeeded());
    // The tests read IsModified() as the effect of a command, so the design made here must not
    // leave it set.
    doc.SetModifiedFlag(FALSE);
    doc.AddView(&view);
  }
  void TearDown() override {
    // The view is declared after the document and so destroyed before it; it has to leave the
    // document's list first.
    doc.RemoveView(&view);
    // The shell in force is a process-wide pointer to a member of this fixture, and it would
    // dangle once the fixture is gone. The display format is shared in the same way and goes back
    // to 1.
    SetGearsShell(nullptr);
    SetGearDisplayFormat(1);
  }
  void Run(UINT id) {
    // Leaves in the view just the hints of this command, so a test can compare the whole list.
    view.hints.clear();
    ASSERT_TRUE(doc.OnCmdMsg(id, CN_COMMAND, nullptr)) << id;
  }

  AnsweringShell shell;
  CGearsDoc doc;
  HintView view;
};

TEST_F(GearCommandsTest, OneValueCommandsAskWithTheirTextsAndLimits) {
  const CGearDesigner& g = doc.m_Designer;
  // The cases without a limit expect a maximum of 0; a fillet limit of 0 could not be told from
  // them.
  ASSERT_GT(g.m_MaxRootFillet, 0.0);
  ASSERT_GT(g.m_MaxTipFillet, 0.0);
  struct Case {
    UINT id;
    const char* title;
    const char* prompt;
    double first, minimum;
    const double* maximum;  // read just before the command: earlier changes move it
    double answer;
    Hints hints;
    std::function<double()> field;
  };
  const Case cases[] = {
      {ID_GEAR_ADDENDUM, "Wysokość głowy zęba", "Wprowadź nową wysokość głowy zęba", 2.0, 0, nullptr, 1.8,
       {kHintDataList, kHintDataValues}, [&] { return g.m_Addendum; }},
      {ID_GEAR_DEDENDUM, "Wysokość stopy zęba", "Wprowadź nową wysokość stopy zęba", 2.5, 0, nullptr, 2.7,
       {kHintDataList, kHintDataValues}, [&] { return g.m_Dedendum; }},
      {ID_GEAR_ROOT_FILLET, "Root fillet", "Enter new root fillet rad", 0.0, 0, &g.m_MaxRootFillet, 0.3,
       {kHintDrawing, kHintDataList}, [&] { return g.m_RootFillet; }},
      {ID_GEAR_TIP_FILLET, "Tip fillet", "Enter new tip fillet rad", 0.0, 0, &g.m_MaxTipFillet, 0.2,
       {kHintDrawing, kHintDataList}, [&] { return g.m_TipFillet; }},
  };
  // The cases run in order on one document, so each starts from the design that the earlier
  // answers left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const double maximum = c.maximum ? *c.maximum : 0.0;
    GearValueRequest asked;
    shell.value = [&](GearValueRequest& r) {
      // Copied before the answer is written, so asked.value still holds the value first offered.
      asked = r;
      r.value = c.answer;
      return true;
    };
    doc.SetModifiedFlag(FALSE);
    Run(c.id);
    EXPECT_EQ(asked.title, c.title);
    EXPECT_EQ(asked.prompt, c.prompt);
    EXPECT_NEAR(asked.value, c.first, 1e-12);
    EXPECT_DOUBLE_EQ(asked.minimum, c.minimum);
    EXPECT_DOUBLE_EQ(asked.maximum, maximum);
    EXPECT_NEAR(c.field(), c.answer, 1e-12);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.hints, c.hints);
    EXPECT_FALSE(doc.m_ProfileList.IsEmpty());
  }
  // The previous profile stays what the wizard defined.
  EXPECT_FALSE(CGearsDoc::ProfilesEqual(doc.m_ProfileList, doc.m_PreviousProfile));
  EXPECT_TRUE(shell.errors.empty());
}

// Three commands in a row: a fillet, a relief that must clear it, then a fillet that must clear
// both relief values.
TEST_F(GearCommandsTest, TipFilletAndReliefClearEachOther) {
  const CGearDesigner& g = doc.m_Designer;
  GearPairRequest relief;
  shell.pair = [&](GearPairRequest& r) {
    relief = r;
    r.value1 = 0.4;
    r.value2 = 0.5;
    return true;
  };
  shell.value = [](GearValueRequest& r) {
    r.value = 0.2;
    return true;
  };
  Run(ID_GEAR_TIP_FILLET);
  EXPECT_DOUBLE_EQ(g.m_TipFillet, 0.2);
  // Read after the fillet is set, because the relief question is compared with the limit in force
  // when it is asked.
  const double maxTip = g.m_MaxTipFillet;
  Run(ID_GEAR_TIP_RELIEF);
  EXPECT_EQ(relief.title, "Tip releif");
  EXPECT_EQ(relief.prompt2, "Enter dist from tip circle");
  EXPECT_DOUBLE_EQ(relief.maximum1, maxTip);
  EXPECT_DOUBLE_EQ(relief.maximum2, 2.0);  // the addendum
  EXPECT_DOUBLE_EQ(g.m_TipFillet, 0.0);
  EXPECT_DOUBLE_EQ(g.m_TipRelief, 0.4);
  EXPECT_DOUBLE_EQ(g.m_ReliefDistance, 0.5);
  Run(ID_GEAR_TIP_FILLET);
  EXPECT_DOUBLE_EQ(g.m_TipFillet, 0.2);
  EXPECT_DOUBLE_EQ(g.m_TipRelief, 0.0);
  EXPECT_DOUBLE_EQ(g.m_ReliefDistance, 0.0);
}

TEST_F(GearCommandsTest, PairCommandsAskTheirRanges) {
  const CGearDesigner& g = doc.m_Designer;
  const double db = g.m_BaseDiameter, dout = g.m_TipDiameter, z = g.m_Teeth;
  // The circumference per tooth less the tooth's arc leaves the width of the gap, at the base
  // circle here and at the tip circle below. With a tip diameter of 44 and 20 teeth, the share at
  // the tip is 44 pi / 20, about 6.91.
  const double eb = db * kPi / z - g.m_ArcThickness[1];
  const double eo = kPi * dout / z - g.m_ArcThickness[2];
  const double pitchChord = g.m_ChordThickness[0];
  std::vector<GearPairRequest> asked;
  shell.pair = [&](GearPairRequest& r) {
    asked.push_back(r);
    // Cancelling leaves the design as it was, so all three questions can be checked against the
    // numbers read above.
    return false;
  };
  Run(ID_GEAR_NOMINAL);
  Run(ID_GEAR_OVER_PINS);
  Run(ID_GEAR_TOOTH_THICKNESS);
  // Stops the test before asked[0] to asked[2] are read from a shorter list.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].title, "Nominal Tooth");
  EXPECT_DOUBLE_EQ(asked[0].value1, 2.0);
  EXPECT_DOUBLE_EQ(asked[0].value2, 2.5);
  EXPECT_DOUBLE_EQ(asked[0].maximum1, 4.0);
  EXPECT_DOUBLE_EQ(asked[0].maximum2, 4.0);

  EXPECT_EQ(asked[1].prompt1, "Measuring pin dia.");
  // The middle of the pin's range, rounded to a half: limits that add up to 5.3 round to 5 and
  // give 2.5.
  EXPECT_DOUBLE_EQ(asked[1].value1, std::lround(eo + eb) * 0.5);
  EXPECT_DOUBLE_EQ(asked[1].minimum1, eb);
  EXPECT_DOUBLE_EQ(asked[1].maximum1, eo);
  EXPECT_DOUBLE_EQ(asked[1].value2, 0.0);
  // The range pairs the smallest pin with the base circle and the largest pin with the tip circle.
  EXPECT_DOUBLE_EQ(asked[1].minimum2, db + eb);
  EXPECT_DOUBLE_EQ(asked[1].maximum2, dout + eo);

  EXPECT_EQ(asked[2].prompt1, "Radius at measurement");
  // The first radius offered is the pitch radius, 2 * 20 / 2.
  EXPECT_DOUBLE_EQ(asked[2].value1, 20.0);
  EXPECT_DOUBLE_EQ(asked[2].minimum1, db / 2);
  EXPECT_DOUBLE_EQ(asked[2].maximum1, dout / 2);
  EXPECT_DOUBLE_EQ(asked[2].value2, pitchChord);
  EXPECT_DOUBLE_EQ(asked[2].minimum2, 0.0);
  EXPECT_DOUBLE_EQ(asked[2].maximum2, 9999.0);
}

TEST_F(GearCommandsTest, CancelledQuestionsChangeNothing) {
  // A value other than 0 shows whether a cancelled fillet question has cleared the relief anyway.
  doc.m_Designer.m_TipRelief = 0.3;
  const CGearDesigner kept = doc.m_Designer;
  const int units = doc.m_Units;
  CSpanObList profile;
  // Takes the document's own pointers and not copies, so that the check below can tell a rebuilt
  // profile from an untouched one even if the shapes are equal.
  for (POSITION pos = doc.m_ProfileList.GetHeadPosition(); pos;) profile.AddTail(doc.m_ProfileList.GetNext(pos));
  // Every question is asked and cancelled (the shell's functions are unset).
  for (UINT id : {ID_GEAR_ADDENDUM, ID_GEAR_DEDENDUM, ID_GEAR_NOMINAL, ID_GEAR_OVER_PINS, ID_GEAR_OVER_TEETH,
                  ID_GEAR_ARC_SEGMENTS, ID_GEAR_ROOT_FILLET, ID_GEAR_TIP_FILLET, ID_GEAR_TIP_RELIEF,
                  ID_GEAR_TOOTH_THICKNESS, ID_GEAR_FIRST_ANGLE, ID_GEAR_UNITS}) {
    SCOPED_TRACE(id);
    Run(id);
    EXPECT_TRUE(view.hints.empty());
  }
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.m_Units, units);
  EXPECT_EQ(doc.m_Designer.m_Addendum, kept.m_Addendum);
  EXPECT_EQ(doc.m_Designer.m_ChordThickness[0], kept.m_ChordThickness[0]);
  EXPECT_EQ(doc.m_Designer.m_TipRelief, 0.3);
  EXPECT_EQ(doc.m_Designer.m_ArcSegments, kept.m_ArcSegments);
  // The very same spans: nothing was rebuilt.
  ASSERT_EQ(profile.GetCount(), doc.m_ProfileList.GetCount());
  // Only a ends the loop; the equal counts asserted above keep b from running past its list.
  for (POSITION a = profile.GetHeadPosition(), b = doc.m_ProfileList.GetHeadPosition(); a;)
    EXPECT_EQ(profile.GetNext(a), doc.m_ProfileList.GetNext(b));
  profile.RemoveAll();
}

// Sets a root fillet, changes the tooth by a pin measurement, then resets: the thickness must
// return to nominal while the fillet stays.
TEST_F(GearCommandsTest, PinsMeasurementThenResetKeepsTheFillets) {
  CGearDesigner& g = doc.m_Designer;
  const double nominal = g.m_ChordThickness[0];
  shell.value = [](GearValueRequest& r) {
    r.value = 0.25;
    return true;
  };
  Run(ID_GEAR_ROOT_FILLET);
  shell.pair = [&](GearPairRequest& r) {
    r.value1 = 3.5;
    r.value2 = 46.0;
    return true;
  };
  Run(ID_GEAR_OVER_PINS);
  EXPECT_EQ(view.hints, (Hints{kHintDrawing, kHintDataList}));
  EXPECT_TRUE(shell.errors.empty());
  EXPECT_NE(g.m_ChordThickness[0], nominal);

  doc.SetModifiedFlag(FALSE);
  // Moved away from its normal place, so that the check for kHalfPi proves the reset has set it
  // again.
  g.m_FirstAngle = 0.5;
  Run(ID_GEAR_RESET);
  EXPECT_NEAR(g.m_ChordThickness[0], nominal, 1e-12);
  EXPECT_DOUBLE_EQ(g.m_RootFillet, 0.25);
  EXPECT_DOUBLE_EQ(g.m_FirstAngle, kHalfPi);  // a rebuilt gear shows its first tooth at twelve
  EXPECT_EQ(doc.m_HasDesign, 1);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(view.hints, (Hints{kHintDrawing, kHintDataList}));
}

TEST_F(GearCommandsTest, OverTeethArcSegmentsAndNominal) {
  CGearDesigner& g = doc.m_Designer;
  GearSpanRequest asked;
  const double nominal = g.m_ChordThickness[0];
  // The span over 3 teeth of the nominal tooth: m cos a ((k - 0.5) pi + z inv a).
  const double a = 20 * kDegToRad;
  // For k = 3, m = 2 and z = 20 this is 1.8794 * (7.8540 + 0.2981), about 15.321.
  const double span3 = 2.0 * std::cos(a) * (2.5 * kPi + 20 * (std::tan(a) - a));
  shell.span = [&](GearSpanRequest& r) {
    asked = r;
    r.count = 3;
    r.measurement = span3;
    return true;
  };
  Run(ID_GEAR_OVER_TEETH);
  EXPECT_EQ(asked.title, "Dimension over teeth");
  EXPECT_EQ(asked.count, 3);
  EXPECT_EQ(asked.minCount, 2);
  EXPECT_EQ(asked.maxCount, 12);
  EXPECT_DOUBLE_EQ(asked.measurement, 0.0);
  EXPECT_DOUBLE_EQ(asked.maxMeasurement, 9999.0);
  EXPECT_EQ(view.hints, (Hints{kHintDrawing, kHintDataList}));
  // The answer was the span of a nominal tooth, so solving for the thickness must lead back to
  // where it started, within the tolerance of the calculation.
  EXPECT_NEAR(g.m_ChordThickness[0], nominal, 1e-6);
  EXPECT_TRUE(shell.errors.empty());

  shell.segments = [](int& n) {
    // This check counts only if the question is asked; the 7 found in the design afterwards proves
    // that it was.
    EXPECT_EQ(n, 20);
    n = 7;
    return true;
  };
  Run(ID_GEAR_ARC_SEGMENTS);
  EXPECT_EQ(g.m_ArcSegments, 7);

  shell.pair = [](GearPairRequest& r) {
    r.value1 = 1.5;
    r.value2 = 3.0;
    return true;
  };
  Run(ID_GEAR_NOMINAL);
  EXPECT_DOUBLE_EQ(g.m_Addendum, 1.5);
  EXPECT_DOUBLE_EQ(g.m_Dedendum, 3.0);
  // Pitch diameter 2 * 20 = 40, plus the new addendum of 1.5 on both sides.
  EXPECT_DOUBLE_EQ(g.m_TipDiameter, 43.0);
  EXPECT_EQ(view.hints, (Hints{kHintDrawing, kHintDataList}));
}

TEST_F(GearCommandsTest, FirstToothAngleTurnsTheProfileWithoutRebuilding) {
  // The pointer is kept to show that the span object survives, while start is a copy of the point
  // from before the turn.
  const C3dBase* first = doc.m_ProfileList.GetHead();
  const C3dPoint start = first->GetStartPoint();
  // A new gear stands at twelve o'clock; 0 turns it to three.
  shell.angle = [](double& a) {
    // The question works in degrees, but the design stores radians: 90 here is the kHalfPi of a
    // new gear.
    EXPECT_NEAR(a, 90.0, 1e-9);
    a = 0.0;
    return true;
  };
  Run(ID_GEAR_FIRST_ANGLE);
  EXPECT_EQ(doc.m_ProfileList.GetHead(), first);  // the same span, turned
  EXPECT_EQ(doc.m_Designer.m_FirstAngle, 0.0);
  // A turn from 90 to 0 degrees is a quarter turn clockwise, which takes (x, y) to (y, -x): (0,
  // 22) goes to (22, 0).
  EXPECT_NEAR(first->GetStartPoint().x, start.y, 1e-9);
  EXPECT_NEAR(first->GetStartPoint().y, -start.x, 1e-9);
  EXPECT_EQ(view.hints, Hints{kHintDrawing});
  EXPECT_TRUE(doc.IsModified());
  shell.angle = [](double& a) {
    EXPECT_EQ(a, 0.0);
    a = 90.0;
    return true;
  };
  Run(ID_GEAR_FIRST_ANGLE);
  // The factor is rounded to 15 decimals, so the result differs from kHalfPi by about 2.7e-14. The
  // tolerance of 1e-15 is tighter than that, and so this exact factor matters.
  EXPECT_NEAR(doc.m_Designer.m_FirstAngle, 90.0 * 0.017453292519943, 1e-15);
  EXPECT_NEAR(first->GetStartPoint().x, start.x, 1e-9);
  EXPECT_NEAR(first->GetStartPoint().y, start.y, 1e-9);
}

TEST_F(GearCommandsTest, UnitsChangeOnlyTheDisplayAndTogglesTurnOver) {
  const double tip = doc.m_Designer.m_TipDiameter;
  shell.units = [](int& u) {
    EXPECT_EQ(u, 1);
    u = 2;
    return true;
  };
  Run(ID_GEAR_UNITS);
  EXPECT_EQ(doc.m_Units, 2);
  EXPECT_EQ(GearLengthText(), "IN");
  EXPECT_EQ(GearLengthDecimals(), 6);
  // Compared for equality: new units change how lengths are shown, and the stored diameter is not
  // converted.
  EXPECT_EQ(doc.m_Designer.m_TipDiameter, tip);
  EXPECT_EQ(view.hints, Hints{kHintDataList});

  const struct {
    UINT id;
    bool* setting;
    Hints hints;
  } toggles[] = {{ID_GEAR_USE_RADIUS, &shell.radius, {kHintRadiusMode}},
                 {ID_GEAR_USE_VELDER_LINE_TYPES, &shell.lineTypes, {}}};
  for (const auto& t : toggles) {
    SCOPED_TRACE(t.id);
    // Two rounds turn each setting over and back, so both directions are checked and the shell
    // ends as it began.
    for (int i = 0; i < 2; ++i) {
      const bool before = *t.setting;
      Run(t.id);
      EXPECT_EQ(*t.setting, !before);
      EXPECT_EQ(view.hints, t.hints);
      // Asks for the menu state after the command, so the check mark must follow the new setting.
      CCmdUI ui(t.id);
      ASSERT_TRUE(doc.OnCmdMsg(t.id, CN_UPDATE_COMMAND_UI, &ui));
      EXPECT_EQ(ui.m_nCheck, *t.setting ? 1 : 0);
    }
  }
}

TEST_F(GearCommandsTest, NewProfileStartsFromTheDefaultsOfTheUnits) {
  for (int units : {1, 2}) {
    SCOPED_TRACE(units);
    CGearsDoc fresh;
    shell.units = nullptr;
    fresh.m_Units = units;
    GearWizardValues shown;
    shell.wizard = [&](GearWizardValues& w) {
      shown = w;
      // 3 - units swaps 1 and 2, so the cancelled wizard leaves the wrong display format behind
      // for the document to put right.
      SetGearDisplayFormat(3 - units);  // the wizard's first page switched the units
      return false;
    };
    ASSERT_TRUE(fresh.OnCmdMsg(ID_GEAR_NEW_PROFILE, CN_COMMAND, nullptr));
    EXPECT_EQ(shown.code, units == 1 ? 9 : 10);
    EXPECT_EQ(shown.teeth, 14);
    EXPECT_DOUBLE_EQ(shown.pressureAngle, 20.0);
    // Units 1 offer a module of 1.0, units 2 a diametral pitch of 8.0; the other field is not
    // checked.
    EXPECT_DOUBLE_EQ(units == 1 ? shown.module : shown.diametralPitch, units == 1 ? 1.0 : 8.0);
    EXPECT_EQ(shown.units, units);
    EXPECT_EQ(shown.gearFlag + shown.externalFlag + shown.toothFlag, 3);
    // Cancelled: no design, and the numbers in the document's units again.
    EXPECT_EQ(fresh.m_HasDesign, 0);
    EXPECT_EQ(fresh.m_CanReset, 0);
    EXPECT_EQ(GearLengthText(), units == 1 ? "mm" : "IN");
  }

  CGearsDoc fresh;
  fresh.m_Units = 1;
  HintView v;
  fresh.AddView(&v);
  // Replaces the loop's function, which refers to locals that no longer exist.
  shell.wizard = [](GearWizardValues& w) {
    w.code = kGivenCircularPitch | kGivenTeeth;
    // The module is the circular pitch divided by pi, so 2 pi gives 2, and 30 teeth give a pitch
    // diameter of 60.
    w.circularPitch = 2 * kPi;
    w.teeth = 30;
    w.units = 2;
    w.toothFlag = 0;
    return true;
  };
  ASSERT_TRUE(fresh.OnCmdMsg(ID_GEAR_NEW_PROFILE, CN_COMMAND, nullptr));
  EXPECT_EQ(fresh.m_HasDesign, 1);
  EXPECT_EQ(fresh.m_CanReset, 1);
  EXPECT_EQ(fresh.m_Units, 2);
  EXPECT_EQ(fresh.m_Designer.m_ShowTooth, 0);
  EXPECT_NEAR(fresh.m_Designer.m_Module, 2.0, 1e-12);
  EXPECT_NEAR(fresh.m_Designer.m_PitchDiameter, 60.0, 1e-9);
  EXPECT_EQ(fresh.m_WizardPitchCode, kGivenCircularPitch | kGivenTeeth);
  // An accepted wizard makes the new profile the previous one too, unlike the single-value
  // commands, which leave the previous profile alone.
  EXPECT_TRUE(CGearsDoc::ProfilesEqual(fresh.m_ProfileList, fresh.m_PreviousProfile));
  EXPECT_EQ(v.hints, (Hints{kHintDrawing, kHintDataList}));
  // v is destroyed before fresh, so the document must let go of it here.
  fresh.RemoveView(&v);
}

TEST(GearCommandTextsTest, MenuAndStatusTexts) {
  // The texts read by LoadResString below have to be in the string table first.
  RegisterGearCommandStrings();
  const auto& menu = GearDesignMenu();
  // An assertion and not an expectation, because the entries are then read by position.
  ASSERT_EQ(menu.size(), 17u);
  EXPECT_EQ(menu.front().id, ID_GEAR_FIRST_ANGLE);
  EXPECT_EQ(menu[3].id, 0u);
  EXPECT_EQ(menu.back().id, ID_GEAR_RESET);
  EXPECT_STREQ(menu.back().text, "Zresetuj");
  // The newline parts the long status bar text from the short tooltip text.
  EXPECT_EQ(LoadResString(ID_GEAR_UNITS), "Change working units\nUnits");
  EXPECT_EQ(LoadResString(ID_GEAR_ADDENDUM),
            "Change the tooth Addndum (height of tooth above base circle)\nAddendum");
  EXPECT_EQ(LoadResString(IDS_GEAR_THICKNESS_TITLE), "Grubość zęba");
}

}  // namespace
