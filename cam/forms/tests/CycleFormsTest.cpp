// The cycle dialogs run headless: the pocket's contour checks, the
// counterbore's fixed values, the pattern's automatic end angle and name
// checks, the slot's type rule and width, the face mill's limits and pass
// count, the thread mill's checks and the drilling cycle's rules, with the
// pick buttons keeping what was typed.
#include <memory>
#include <vector>

#include "core/DataExchange.h"
#include "core/MessageService.h"
#include "forms/CamForms.h"
#include "forms/CycleForms.h"
#include "forms/MillingPages.h"
#include "forms/NumberFields.h"
#include "forms/ScriptedFormHost.h"
#include "FormsTestSupport.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "operations/DrillCycle.h"
#include "operations/Pattern.h"
#include "operations/PocketCycle.h"
#include "operations/Skimcut.h"
#include "operations/Slot.h"
#include "operations/ThreadMill.h"
#include "testing/OperationTestDocument.h"
#include "toolpath/Geometry.h"

namespace {

// Gives each test a new document with three contours followed by two hole patterns. The order is
// part of the data, because tests pick list entries by index: TROJKAT is contour 2, OTWORY is
// pattern 0 and geometries[3], SRUBY is pattern 1. A new shape belongs at the end.
class CycleForms : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    formstest::Units(kUnitsMillimetres, 1, false);
    RegisterCamForms();
    doc.AddContour("PROSTOKAT", {{0, 0, 0}, {50, 0, 0}, {50, 40, 0}, {0, 40, 0}, {0, 0, 0}}, 3.0, -12.0);
    // The corner at (70, 10) turns inward, so this is the one contour of the three that is not
    // convex; the pocket test relies on its refusal.
    doc.AddContour("LITERA_L", {{60, 0, 0}, {80, 0, 0}, {80, 10, 0}, {70, 10, 0}, {70, 20, 0}, {60, 20, 0}, {60, 0, 0}});
    // Reaches below 0 in X and Y, so a union with PROSTOKAT takes its minimum from here and its
    // maximum from the other contour. The different levels show which of the two a dialog loaded.
    doc.AddContour("TROJKAT", {{-20, -10, 0}, {10, -10, 0}, {-5, 5, 0}, {-20, -10, 0}}, 1.0, -4.0);
    AddPattern("OTWORY", 2.0, -8.0);
    AddPattern("SRUBY", 0.5, -3.0);
  }

  void AddPattern(const char* name, double surface, double depth) {
    auto g = std::make_unique<CGeometry>();
    g->m_strName = name;
    g->m_nType = CGeometry::kGrid;
    g->m_dWorkSurface = surface;
    g->m_dDepth = depth;
    g->AddTail(new C3dPoint(10, 10, 0));
    doc.geometries.push_back(std::move(g));
  }

  // The script is queued before the dialog opens, since RunDialog plays it and returns only when
  // the dialog is over. A script that leaves the dialog open ends as a cancel, as the refused
  // thread mill cases show.
  int Run(CNcDialogFields& fields, NcFormScript script) {
    host.QueueScript(std::move(script));
    return host.RunDialog(&doc, fields);
  }

  CScriptedFormHost host;
  // Built from host, so it has to be declared after it. Through it an operation's own Edit reaches
  // this host without being handed one.
  CScopedNcEditHost scopedHost{host};
  OpsTestDocument doc;
};

double Length(CFormState& s, int id) {
  double value = 0;
  GetLengthField(s, id, value);
  return value;
}

double Angle(CFormState& s, int id) {
  double value = 0;
  GetAngleField(s, id, value);
  return value;
}

// ---- pocket and counterbore ---------------------------------------------------------------

TEST_F(CycleForms, PocketTakesOnlyContoursItCanCut) {
  CPocketFields f;
  f.contour = "PROSTOKAT";
  // Differs from the 2 that a list change loads into field 1042, so a 9 found there later proves
  // that the refused list changed nothing.
  f.feedPlane = 9;
  EXPECT_EQ(Run(f, [&](CScriptedUser& user) {
              CFormState& s = user.State();
              // The check goes on past the first refusal: PROSTOKAT passes, LITERA_L is not convex
              // and BRAK does not exist, which gives two messages in list order.
              user.Type(1035, "PROSTOKAT, LITERA_L, BRAK");
              user.Click(IDOK);
              ASSERT_EQ(messages.Ids(), std::vector<UINT>({IDS_POCKET_NOT_A_SHAPE, IDS_CONTOUR_NAME}));
              EXPECT_EQ(messages.Calls()[0].text, "LITERA_L Is does not define a Circular or a Rectangular pocket.");
              EXPECT_FALSE(user.Form().IsEnded());
              EXPECT_DOUBLE_EQ(Length(s, 1042), 9.0);  // a refused list loads nothing
              messages.Clear();
              // A convex contour is cut as well; its levels come with the new list.
              user.Choose(1035, 2);
              EXPECT_TRUE(messages.Ids().empty());
              EXPECT_DOUBLE_EQ(Length(s, 1042), 2.0);
              EXPECT_DOUBLE_EQ(Length(s, 1053), 1.0);
              EXPECT_DOUBLE_EQ(Length(s, 1054), -4.0);
              // Typed after the list has loaded -4. If OK loaded the levels again, the stored
              // depth would be -4 instead of -6.
              user.Type(1054, "-6");
              user.Click(IDOK);
            }),
            IDOK);
  EXPECT_EQ(f.contour, "TROJKAT");
  EXPECT_DOUBLE_EQ(f.depth, -6.0);  // the list did not change again on OK
}

TEST_F(CycleForms, PocketResetSpinAndPick) {
  CPocketFields f;
  f.contour = "prostokat";
  f.passes = 1;
  EXPECT_EQ(Run(f, [&](CScriptedUser& user) {
              CFormState& s = user.State();
              EXPECT_EQ(s.GetItemSelection(1035), 0);
              // The blanks around the names do not hinder the lookup. The click on 1016 then loads
              // PROSTOKAT's work surface of 3, not TROJKAT's 1.
              user.Type(1035, " PROSTOKAT , TROJKAT");
              user.Click(1016);
              EXPECT_DOUBLE_EQ(Length(s, 1053), 3.0);
              user.Spin(1093, 1);  // down from 1: a beep, no 0
              EXPECT_EQ(s.GetItemText(1057), "1");
              EXPECT_EQ(s.Beeps().size(), 1u);
              // A negative delta counts up, so the passes go from 1 to 2.
              user.Spin(1093, -1);
              user.Type(1058, "0.5");
              // Pick ends the dialog with its own code but stores the fields as OK does; otherwise
              // the typed values would be gone when the dialog is opened again.
              user.Click(1008);
            }),
            NC_DIALOG_PICK);
  EXPECT_EQ(f.passes, 2);
  EXPECT_DOUBLE_EQ(f.widthOfCut, 0.5);
  EXPECT_DOUBLE_EQ(f.workSurface, 3.0);
}

TEST_F(CycleForms, CounterboreOkFixesAllowancesAndWidth) {
  CNC_PocketCycle op;
  op.m_bCounterbore = 1;
  // The allowances and the width start at values that OK has to replace: 0.4 and 0.2 become 0, and
  // 0.3 becomes 0.75, though the script touches none of them.
  op.m_dFinishXY = 0.4;
  op.m_dFinishZ = 0.2;
  op.m_dWidthOfCut = 0.3;
  host.QueueScript([](CScriptedUser& user) {
    EXPECT_EQ(user.State().GetItemCheck(1075), 1);
    user.Type(1057, "16");
    user.Click(1083);
    user.Click(IDOK);
  });
  int pick = 0, prompt = 0;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_OK);
  EXPECT_DOUBLE_EQ(op.m_dDiameter, 16.0);
  EXPECT_EQ(op.m_nCutDirection, 0);
  EXPECT_DOUBLE_EQ(op.m_dFinishXY, 0.0);
  EXPECT_DOUBLE_EQ(op.m_dFinishZ, 0.0);
  EXPECT_DOUBLE_EQ(op.m_dWidthOfCut, 0.75);
}

// ---- hole pattern -------------------------------------------------------------------------

TEST_F(CycleForms, PatternEndAngleFollowsUntilTyped) {
  CPatternFields f;
  f.pitchCircle = 1;
  f.name = "KOLO";
  Run(f, [&](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_TRUE(s.IsItemEnabled(1043));
    EXPECT_FALSE(s.IsItemEnabled(1048));
    user.Type(1059, "30");
    user.Type(1043, "6");
    // The automatic end angle is that of the last hole, one step short of the full circle: 30 +
    // 360 / 6 * 5 = 330.
    EXPECT_DOUBLE_EQ(Angle(s, 1060), 330.0);
    user.Spin(1093, -1);  // seven holes
    EXPECT_EQ(s.GetItemText(1043), "7");
    EXPECT_NEAR(Angle(s, 1060), 30 + 360.0 / 7 * 6, 1e-3);
    user.Type(1060, "200");
    user.Leave();  // a typed end angle stays
    user.Type(1043, "3");
    // Three holes would give 30 + 240 = 270 if the automatic angle were still running.
    EXPECT_DOUBLE_EQ(Angle(s, 1060), 200.0);
    user.Click(1083);  // the grid's fields take over
    EXPECT_FALSE(s.IsItemEnabled(1043));
    EXPECT_TRUE(s.IsItemEnabled(1049));
    user.Spin(1095, 1);
    EXPECT_EQ(s.GetItemText(1049), "0");  // below 1 only beeps
    EXPECT_EQ(s.Beeps().size(), 1u);
  });

  // A laid-out circle keeps its own angles.
  CPatternFields laid;
  laid.pitchCircle = 1;
  laid.circleCount = 4;
  // Four holes from 0 end at 270 by the formula as well, so the value alone does not tell a stored
  // angle from an automatic one. Five holes from 0 would give 288, and the unchanged 270 proves
  // that the angle does not follow.
  laid.endAngle = 270;
  Run(laid, [&](CScriptedUser& user) {
    user.Type(1043, "5");
    EXPECT_DOUBLE_EQ(Angle(user.State(), 1060), 270.0);
  });
}

TEST_F(CycleForms, PatternNameMustBeGivenAndFreeForANewPattern) {
  CPatternFields f;
  f.pitchCircle = 1;
  f.circleCount = 3;
  f.diameter = 40;
  EXPECT_EQ(Run(f, [&](CScriptedUser& user) {
              // The dialog stays open after each refusal, so one script goes through an empty
              // name, a used one and a free one. OTWORY is found in another letter case, while the
              // message quotes the name as typed.
              user.Click(IDOK);
              user.Type(1042, "otwory");
              user.Click(IDOK);
              ASSERT_EQ(messages.Ids(), std::vector<UINT>({IDS_PATTERN_UNNAMED, IDS_PATTERN_NAME_USED}));
              EXPECT_EQ(messages.Calls()[1].text, "\"otwory\" is already in use, please choose a unique name");
              EXPECT_EQ(user.State().GetFocusItem(), 1042);
              user.Type(1042, "NOWY");
              user.Click(IDOK);
            }),
            IDOK);
  EXPECT_EQ(f.name, "NOWY");

  // Editing a pattern already in the program may keep its name.
  CNC_Pattern existing("OTWORY", 2.0, 0.0, 0.0);
  // The pending target is the operation being edited, and its name does not count as used. Without
  // that, OK on an unchanged pattern would be refused, because its own geometry is already in the
  // list.
  struct EditingDocument : OpsTestDocument {
    CNC_Data* GetPendingTarget() const override { return pending; }
  } editing;
  editing.geometries.push_back(std::make_unique<CGeometry>(*doc.geometries[3]));
  editing.geometries.back()->m_strName = "OTWORY";
  editing.pending = &existing;
  CPatternFields again;
  again.name = "OTWORY";
  host.QueueScript([](CScriptedUser& user) { user.Click(IDOK); });
  // Calls the host directly, because Run would pass the fixture's doc.
  EXPECT_EQ(host.RunDialog(&editing, again), IDOK);
}

// ---- slot ---------------------------------------------------------------------------------

TEST_F(CycleForms, SlotTypeRuleAndPoints) {
  CSlotFields f;
  f.slotType = 2;
  f.arcDir = 1;
  // The pick button checks the width too, so it has to be above 0 here; the next test shows the
  // refusal.
  f.width = 8;
  f.start = C3dPoint(1, 2, 0);
  f.centre = C3dPoint(5, 6, 0);
  f.end = C3dPoint(9, 10, 0);
  EXPECT_EQ(Run(f, [&](CScriptedUser& user) {
              CFormState& s = user.State();
              EXPECT_EQ(s.GetItemCheck(1083), 1);
              EXPECT_TRUE(s.IsItemVisible(1055));
              EXPECT_DOUBLE_EQ(Length(s, 1056), 6.0);
              // Type 3 has no centre: the centre's controls are hidden, another set is shown, and
              // the arc direction goes from 1 back to 0.
              user.Click(1085);  // "Rowek przelotowy"
              for (int id : {1115, 1105, 1106, 1055, 1056, 1016}) EXPECT_FALSE(s.IsItemVisible(id)) << id;
              for (int id : {1116, 1057, 1058, 1017}) EXPECT_TRUE(s.IsItemVisible(id)) << id;
              // Sent straight to the form, so the handler itself has to turn the command down
              // while its button is hidden.
              user.Form().OnCommand(1016, BN_CLICKED);  // no centre to pick: a beep
              EXPECT_EQ(s.Beeps().size(), 1u);
              EXPECT_FALSE(user.Form().IsEnded());
              user.Type(1057, "20");
              user.Click(1017);
            }),
            NC_DIALOG_PICK);
  EXPECT_EQ(f.nPickCode, 0x30010);
  EXPECT_EQ(f.slotType, 3);
  EXPECT_EQ(f.arcDir, 0);
  EXPECT_DOUBLE_EQ(f.end.x, 20.0);
  EXPECT_DOUBLE_EQ(f.centre.x, 5.0);  // not shown, not stored
}

TEST_F(CycleForms, SlotWidthAndZPasses) {
  CSlotFields f;
  f.width = 0;
  f.zPasses = 999;
  EXPECT_EQ(Run(f, [&](CScriptedUser& user) {
              CFormState& s = user.State();
              user.Spin(1093, -1);
              EXPECT_EQ(s.GetItemText(1044), "1000");
              user.Spin(1093, -1);  // past 1000: a beep
              EXPECT_EQ(s.GetItemText(1044), "1000");
              EXPECT_EQ(s.Beeps().size(), 1u);
              user.Type(1044, "4");
              // Pick is refused while the width is 0: the width field gets the focus and the
              // dialog stays open, so the 4 typed for the passes is still there at the later OK.
              user.Click(1008);
              ASSERT_EQ(messages.Ids(), std::vector<UINT>({IDS_SLOT_WIDTH}));
              EXPECT_EQ(s.GetFocusItem(), 1042);
              EXPECT_FALSE(user.Form().IsEnded());
              user.Type(1042, "6");
              user.Click(IDOK);
            }),
            IDOK);
  EXPECT_DOUBLE_EQ(f.width, 6.0);
  EXPECT_EQ(f.zPasses, 4);
}

// ---- face mill ----------------------------------------------------------------------------

TEST_F(CycleForms, FaceMillLimitsFromTheContoursUnion) {
  CSkimcutFields f;
  f.contour = "PROSTOKAT";
  f.useContours = 0;
  EXPECT_EQ(Run(f, [&](CScriptedUser& user) {
              CFormState& s = user.State();
              EXPECT_FALSE(s.IsItemEnabled(1035));
              EXPECT_TRUE(s.IsItemEnabled(1055));
              user.Click(1086);
              EXPECT_TRUE(s.IsItemEnabled(1016));
              EXPECT_FALSE(s.IsItemEnabled(1055));
              user.Type(1035, "");
              user.Click(IDOK);
              user.Type(1035, "PROSTOKAT, NIC");
              user.Click(IDOK);
              EXPECT_EQ(messages.Ids(), std::vector<UINT>({IDS_SKIM_NO_CONTOUR, IDS_SKIM_CONTOUR_MISSING}));
              user.Type(1035, "PROSTOKAT, TROJKAT");
              user.Click(1016);
              EXPECT_DOUBLE_EQ(Length(s, 1042), 2.0);
              EXPECT_DOUBLE_EQ(Length(s, 1053), 3.0);  // both surfaces from the first contour
              EXPECT_DOUBLE_EQ(Length(s, 1054), 3.0);
              user.Type(1054, "-1");
              user.Click(IDOK);
            }),
            IDOK);
  // The triangle spans X -20 to 10 and Y -10 to 5, the rectangle X 0 to 50 and Y 0 to 40. The
  // union takes the smallest minimum and the largest maximum of each axis.
  EXPECT_DOUBLE_EQ(f.minX, -20.0);
  EXPECT_DOUBLE_EQ(f.maxX, 50.0);
  EXPECT_DOUBLE_EQ(f.minY, -10.0);
  EXPECT_DOUBLE_EQ(f.maxY, 40.0);
  EXPECT_DOUBLE_EQ(f.finalZ, -1.0);  // OK loads no levels
  EXPECT_EQ(f.contour, "PROSTOKAT, TROJKAT");
}

TEST_F(CycleForms, FaceMillCountsPassesUntilTheCountIsSpun) {
  CMachineTool machine;
  machine.dblCutDepth = 2.0;
  // The document keeps the address, so setting dblCutDepth to 0 further down reaches the next
  // dialog without another assignment.
  doc.tool = &machine;
  CSkimcutFields f;
  f.useContours = 0;
  f.passes = 1;
  Run(f, [&](CScriptedUser& user) {
    CFormState& s = user.State();
    user.Type(1053, "0");
    user.Type(1054, "-5");
    user.Leave();
    // From 0 down to -5 is 5, and 5 / 2 = 2.5 is rounded up to 3; two passes would have to cut
    // deeper than 2.
    EXPECT_EQ(s.GetItemText(1059), "3");
    user.Spin(1093, -1);
    EXPECT_EQ(s.GetItemText(1059), "4");
    // A depth of 9 would need 4.5, so 5 passes. The count stays at 4 because the spin has taken it
    // over.
    user.Type(1054, "-9");
    user.Leave();
    EXPECT_EQ(s.GetItemText(1059), "4");
  });

  // Without a cut depth the count stays as it is.
  machine.dblCutDepth = 0;
  // The first script never pressed OK, so f still holds the single pass it began with.
  Run(f, [&](CScriptedUser& user) {
    user.Type(1054, "-9");
    user.Leave();
    EXPECT_EQ(user.State().GetItemText(1059), "1");
  });
}

// ---- thread mill --------------------------------------------------------------------------

TEST_F(CycleForms, ThreadMillChecksInOrder) {
  // The checks run in the order pitch, diameters above 0, then how the diameters relate. An
  // internal thread must be larger than the start diameter and an external one smaller, so 10 with
  // 8 is refused as internal and accepted as external.
  struct Case {
    const char *pitch, *start, *thread;
    int internal;
    UINT message;  // 0: accepted
    int focus;
  };
  const Case cases[] = {
      {"0", "10", "12", 1, IDS_THREADMILL_PITCH, 1059},
      {"1.5", "0", "12", 1, IDS_THREADMILL_DIAMETERS, 1088},
      {"1.5", "10", "8", 1, IDS_THREADMILL_INTERNAL, 1088},
      {"1.5", "10", "8", 0, 0, 0},
      {"1.5", "8", "10", 0, IDS_THREADMILL_EXTERNAL, 1088},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pitch << " " << c.start << " " << c.thread << " " << c.internal);
    messages.Clear();
    CThreadMillFields f;
    f.patterns = "OTWORY";
    f.internal = c.internal;
    const int result = Run(f, [&](CScriptedUser& user) {
      user.Type(1059, c.pitch);
      user.Type(1055, c.start);
      user.Type(1058, c.thread);
      user.Click(IDOK);
      if (c.message) {
        EXPECT_EQ(user.State().GetFocusItem(), c.focus);
      }
    });
    EXPECT_EQ(result, c.message ? int{NC_DIALOG_CANCEL} : int{NC_DIALOG_OK});
    EXPECT_EQ(messages.Ids(), c.message ? std::vector<UINT>{c.message} : std::vector<UINT>{});
  }

  messages.Clear();
  CThreadMillFields angle;
  angle.pitch = 1.5;
  angle.startDia = 10;
  angle.threadDia = 12;
  EXPECT_EQ(Run(angle,
                [](CScriptedUser& user) {
                  user.Type(1060, "45");
                  user.Click(IDOK);
                }),
            NC_DIALOG_CANCEL);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>({IDS_NUMBER_RANGE}));
}

TEST_F(CycleForms, ThreadMillEnablesResetAndPickKeepsTyping) {
  CThreadMillFields f;
  f.patterns = "OTWORY, SRUBY";
  f.pitch = 1.5;
  f.startDia = 10;
  f.threadDia = 12;
  f.zPasses = 7;
  f.cutPasses = 98;
  EXPECT_EQ(Run(f, [&](CScriptedUser& user) {
              CFormState& s = user.State();
              EXPECT_EQ(s.GetItemText(1035), "OTWORY, SRUBY");  // a list stays whole
              EXPECT_FALSE(s.IsItemEnabled(1056));
              EXPECT_FALSE(s.IsItemEnabled(1043));
              user.Click(1027);
              EXPECT_TRUE(s.IsItemEnabled(1056));
              EXPECT_TRUE(s.IsItemEnabled(1046));
              user.Click(1029);
              EXPECT_TRUE(s.IsItemEnabled(1043));
              user.Spin(1093, -1);  // 99 is past what the spin gives
              EXPECT_EQ(s.GetItemText(1057), "98");
              EXPECT_EQ(s.Beeps().size(), 1u);
              user.Type(1035, "SRUBY, BRAK");
              // Leaving the combo reports the missing BRAK but still loads SRUBY's levels, 0.5 and
              // -3, whereas the pocket loads nothing from a refused list. The pick afterwards
              // takes the list as typed, BRAK included.
              user.Form().OnCommand(1035, EN_KILLFOCUS);  // the combo is left
              ASSERT_EQ(messages.Ids(), std::vector<UINT>({IDS_PATTERN_MISSING}));
              EXPECT_EQ(messages.Calls()[0].text, "Either \"SRUBY, BRAK\" does not exist, or is not a Pattern name");
              EXPECT_DOUBLE_EQ(Length(s, 1053), 0.5);
              user.Type(1059, "2");
              user.Click(1008);
            }),
            NC_DIALOG_PICK);
  EXPECT_DOUBLE_EQ(f.pitch, 2.0);  // typed before the pick
  EXPECT_DOUBLE_EQ(f.depth, -3.0);
  EXPECT_EQ(f.patterns, "SRUBY, BRAK");
  EXPECT_EQ(f.tapered, 1);
  EXPECT_EQ(f.useSubroutine, 1);
  EXPECT_EQ(f.zPasses, 7);
}

// ---- drilling -----------------------------------------------------------------------------

TEST_F(CycleForms, DrillingCycleRuleByType) {
  struct Case {
    int radio;
    bool dwellBox, tapBox, rapidBox, pecks, dwell;
  };
  const Case cases[] = {
      {1075, true, false, false, false, true},   // "Wiercenie"
      {1086, false, false, true, true, false},   // "Wiercenie gł. otworów"
      {1087, false, false, false, true, false},  // "Wiercenie z wycofaniem"
      {1083, true, false, false, false, true},   // "Rozwiercanie"
      {1084, true, false, false, false, true},   // "Wytaczanie"
      {1085, true, true, false, false, true},    // "Gwintowanie"
  };
  CCannedCycleFields f;
  f.patterns = "OTWORY";
  // Bit 2 belongs to box 1028. It starts set, so the dwell time is enabled for the types that
  // allow one; the click further down clears it, and the final options lack this bit.
  f.options = 1 << 2;
  Run(f, [&](CScriptedUser& user) {
    CFormState& s = user.State();
    // The types run in one open dialog, so each row also tests the change from the row before. The
    // row for 1085 must stay last: it alone enables box 1029, which the script clicks afterwards,
    // and it gives the stored cycle 5.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.radio);
      user.Click(c.radio);
      EXPECT_EQ(s.IsItemEnabled(1028), c.dwellBox);
      EXPECT_EQ(s.IsItemEnabled(1029), c.tapBox);
      EXPECT_EQ(s.IsItemEnabled(1030), c.rapidBox);
      EXPECT_EQ(s.IsItemEnabled(1057), c.pecks);
      EXPECT_EQ(s.IsItemEnabled(1056), c.dwell);
    }
    user.Click(1028);  // no dwell before the retract: no dwell time
    EXPECT_FALSE(s.IsItemEnabled(1056));
    user.Click(1024);
    user.Click(1029);
    user.Click(1031);
    user.Click(IDOK);
  });
  EXPECT_EQ(f.cycle, 5);
  EXPECT_EQ(f.options, (1 << 1) | (1 << 5) | (1 << 7));
}

TEST_F(CycleForms, DrillingOnALatheAndPickKeepsTyping) {
  CCannedCycleFields lathe;
  lathe.lathe = true;
  Run(lathe, [](CScriptedUser& user) {
    for (int id : {1035, 1008, 1024, 1027}) EXPECT_FALSE(user.State().IsItemEnabled(id)) << id;
  });

  CNC_DrillCycle op(1, 0, "OTWORY", 2.0, 0.0, 5.0, 0.0, 3);
  host.QueueScript([&](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemSelection(1035), 0);
    user.Choose(1035, 1);
    user.Form().OnCommand(1035, EN_KILLFOCUS);  // the combo is left
    EXPECT_DOUBLE_EQ(Length(s, 1054), 0.5);
    // Above the limit for pecks, so even the pick is refused. The dialog stays open, and the same
    // button works once 12 is typed.
    user.Type(1057, "101");
    user.Click(1008);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>({AFX_IDP_PARSE_INT_RANGE}));
    user.Type(1057, "12");
    user.Click(1008);
  });
  int pick = 0, prompt = 0;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_PICK);
  EXPECT_EQ(pick, 0x10040);
  EXPECT_EQ(op.m_nPecks, 12);
  EXPECT_EQ(op.m_strPatterns, "SRUBY");
  EXPECT_DOUBLE_EQ(op.m_dDepth, -3.0);
}

}  // namespace
