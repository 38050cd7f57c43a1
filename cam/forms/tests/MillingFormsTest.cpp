// The milling sheets run headless: area clearance (the finishing rule, the
// contour and island names, the pre-drill page following the style, the
// spins, the pick buttons keeping what was typed), the chamfer's and the
// profile's contour, lead and options pages and the arc move dialog.
#include <vector>

#include "core/MessageService.h"
#include "forms/CamForms.h"
#include "forms/FieldExchange.h"
#include "forms/MillingPages.h"
#include "forms/ScriptedFormHost.h"
#include "FormsTestSupport.h"
#include "model/UnitFormat.h"
#include "ncops/NcMotion.h"
#include "operations/AreaClear.h"
#include "operations/Chamfer.h"
#include "operations/Goround.h"
#include "testing/OperationTestDocument.h"

namespace {

// Plays scripts against the milling sheets on a document with one pocket contour and two islands.
// A test sets up a fields object, Run shows it through the scripted host, and the script moves
// between tabs, types and clicks before the test reads the fields back. Page checks run both on OK
// and on a change of tab, so a refusal shows up either as a sheet that has not ended or as an
// active page that did not change. The contours are added in a fixed order, and the list positions
// used in the scripts depend on it.
class MillingForms : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    formstest::Units(kUnitsMillimetres, 1, false);
    RegisterCamForms();
    // Five points make four closed spans. The 3.0 and -12.0 are the levels that the reset button
    // is later expected to load into the level fields.
    doc.AddContour("KIESZEN", {{0, 0, 0}, {50, 0, 0}, {50, 40, 0}, {0, 40, 0}, {0, 0, 0}}, 3.0, -12.0);
    doc.AddContour("WYSPA1", {{10, 10, 0}, {20, 10, 0}, {20, 20, 0}, {10, 10, 0}});
    doc.AddContour("WYSPA2", {{30, 10, 0}, {40, 10, 0}, {40, 20, 0}, {30, 10, 0}});
  }

  // Runs the sheet of the fields with the script; its end code.
  int Run(CNcDialogFields& fields, NcFormScript script) {
    host.QueueScript(std::move(script));
    return host.RunDialog(&doc, fields);
  }

  CScriptedFormHost host;
  // Has to follow host, which it refers to and must not outlive.
  CScopedNcEditHost scopedHost{host};
  OpsTestDocument doc;
};

// Gives the dialog ids in tab order, so one comparison covers both which pages are present and
// where they stand.
std::vector<UINT> TabIds(CScriptedSheet& sheet) {
  std::vector<UINT> ids;
  for (int i = 0; i < sheet.GetTabCount(); ++i) ids.push_back(sheet.GetTab(i)->nDialogId);
  return ids;
}

// ---- area clearance --------------------------------------------------------------

TEST_F(MillingForms, AreaClearFinishingRule) {
  struct Case {
    const char *xy, *z;
    int flags;                      // the three finishing flags as stored
    bool pass, reverse;             // 1024 and 1027/1028 enabled when the page comes up
    int savedFlags;                 // after OK
  };
  // The finishing pass needs an allowance above zero in XY or Z, and either one is enough. A
  // negative allowance counts as none. The options of the pass also need the pass itself, which is
  // why the second row has 1024 enabled but 1027 and 1028 not.
  const Case cases[] = {
      {"0", "0", 1, false, false, 0},   // no allowance clears every finishing flag
      {"0.1", "0", 0, true, false, 0},  // an allowance lets the pass be chosen
      {"0", "0.5", 1, true, true, 1},
      {"-1", "0", 1, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.xy << " " << c.z << " " << c.flags);
    CAreaClearSheetFields f;
    f.contour = "KIESZEN";
    f.finishXY = textnum::ToDouble(c.xy);
    f.finishZ = textnum::ToDouble(c.z);
    // All three flags get the same value, so each row shows that they are cleared or kept
    // together.
    f.finishPasses = f.finishReverse = f.finishFullDepth = c.flags;
    EXPECT_EQ(Run(f, [&](CScriptedUser& user) {
                CFormState& s = user.State();
                EXPECT_EQ(s.IsItemEnabled(1024), c.pass);
                EXPECT_EQ(s.IsItemEnabled(1027), c.reverse);
                EXPECT_EQ(s.IsItemEnabled(1028), c.reverse);
                user.PressOK();
              }),
              IDOK);
    EXPECT_EQ(f.finishPasses, c.savedFlags);
    EXPECT_EQ(f.finishReverse, c.savedFlags);
    EXPECT_EQ(f.finishFullDepth, c.savedFlags);
  }

  // Checking the pass enables its options; an allowance typed away
  // disables all three again.
  CAreaClearSheetFields f;
  f.contour = "KIESZEN";
  f.finishXY = 0.1;
  Run(f, [](CScriptedUser& user) {
    CFormState& s = user.State();
    // The allowance of 0.1 makes the box available, and checking it opens up the two options
    // without leaving the page.
    user.Click(1024);
    EXPECT_TRUE(s.IsItemEnabled(1027));
    EXPECT_TRUE(s.IsItemEnabled(1028));
    // The rule is applied again when the field is left, not just when the page opens. With XY at 0
    // and no Z allowance nothing remains to finish.
    user.Type(1055, "0");
    user.Leave();
    EXPECT_FALSE(s.IsItemEnabled(1024));
    EXPECT_FALSE(s.IsItemEnabled(1027));
  });
}

TEST_F(MillingForms, AreaClearNamesAreCheckedOnOk) {
  CAreaClearSheetFields f;
  f.contour = "kieszen";
  EXPECT_EQ(Run(f, [&](CScriptedUser& user) {
              CFormState& s = user.State();
              EXPECT_EQ(s.GetItemSelection(1035), 0);  // the stored name found whatever its case
              // The list is split at commas and the blanks around the names are dropped, so the
              // message quotes BRAK without its spaces.
              user.Type(1035, " KIESZEN, BRAK ,WYSPA1");
              user.PressOK();
              // ASSERT, because the next line reads the first recorded call and needs one to
              // exist.
              ASSERT_EQ(messages.Ids(), std::vector<UINT>({IDS_CONTOUR_MISSING}));
              EXPECT_EQ(messages.Calls()[0].text, "Contour \"BRAK\" cannot be found");
              EXPECT_FALSE(user.Sheet()->IsEnded());
              user.Type(1035, "KIESZEN, WYSPA1");
              user.PressOK();
            }),
            IDOK);
  // The list is saved as it was typed, including the blank after the comma.
  EXPECT_EQ(f.contour, "KIESZEN, WYSPA1");
}

TEST_F(MillingForms, AreaClearResetLoadsTheFirstContoursLevels) {
  CAreaClearSheetFields f;
  f.contour = "NIEZNANY";
  f.feedPlane = 7;
  Run(f, [&](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemText(1035), "NIEZNANY");  // not a contour: kept as the text
    // With no known contour there is nothing to load: the button reports the name and leaves the
    // feed plane at 7.
    user.Click(1016);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>({IDS_CONTOUR_NAME}));
    EXPECT_EQ(s.GetItemText(1042), "7.0 mm");
    // Only the first name of a list is used. The reset cuts the text down to it and then fills in
    // the levels, keeping the case that was typed.
    user.Type(1035, "kieszen,WYSPA1");
    user.Click(1016);
    EXPECT_EQ(s.GetItemText(1035), "kieszen");
    EXPECT_EQ(s.GetItemText(1042), "2.0 mm");  // the document's feed-change plane
    EXPECT_EQ(s.GetItemText(1053), "3.0 mm");
    EXPECT_EQ(s.GetItemText(1054), "-12.0 mm");
    user.PressOK();
  });
  EXPECT_EQ(f.contour, "kieszen");
  EXPECT_DOUBLE_EQ(f.workSurface, 3.0);
}

TEST_F(MillingForms, AreaClearIslandsJoinInListOrder) {
  CAreaClearSheetFields f;
  f.contour = "KIESZEN";
  Run(f, [](CScriptedUser& user) {
    user.SelectTab(1);
    CFormState& s = user.State();
    // Rows follow the order in which the contours were added, with KIESZEN at 0. Clicking 2 before
    // 1 shows that the joined text follows the list and not the clicks.
    user.ClickRow(1066, 2);
    user.ClickRow(1066, 1);
    EXPECT_EQ(s.GetItemText(1042), "WYSPA1, WYSPA2");
    // A second click on a selected row takes its name out again.
    user.ClickRow(1066, 2);
    EXPECT_EQ(s.GetItemText(1042), "WYSPA1");
    user.PressOK();
  });
  EXPECT_EQ(f.islands, "WYSPA1");
}

// The pick buttons save the page first: what was typed is kept, and a
// value a check refuses keeps the sheet open.
TEST_F(MillingForms, AreaClearPicksKeepWhatWasTyped) {
  struct Case {
    int tab, field;
    const char* text;
    int pick;
  };
  // The three pages share the button id 1008, so the active tab decides which pick code is set:
  // the codes differ from page to page.
  const Case cases[] = {{0, 1042, "12.5", 0x10020}, {1, 1042, "WYSPA2", 0x30020}, {2, 1053, "4", 0x70010}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    CAreaClearSheetFields f;
    f.contour = "KIESZEN";
    // Switches the from point on, for the row that types one and then picks it.
    f.useFromPoint = 1;
    EXPECT_EQ(Run(f, [&](CScriptedUser& user) {
                user.SelectTab(c.tab);
                user.Type(c.field, c.text);
                user.Click(1008);
              }),
              NC_PICK_END);
    // Joining the three codes with OR also catches a page that sets its code when another page's
    // button was clicked.
    EXPECT_EQ(f.contourPick | f.islandsPick | f.fromPick, c.pick);
    // One of the two numbers is typed at most, so the sum identifies it: 12.5 on the first tab, 4
    // on the third and 0 on the second. These values are exact in binary and can be compared
    // directly.
    EXPECT_EQ(f.feedPlane + f.fromX, c.tab == 0 ? 12.5 : c.tab == 2 ? 4.0 : 0.0);
    if (c.tab == 1) {
      EXPECT_EQ(f.islands, "WYSPA2");
    }
  }
}

TEST_F(MillingForms, AreaClearStyleShowsAndHidesThePreDrillPage) {
  CAreaClearSheetFields f;
  f.contour = "KIESZEN";
  f.style = 1;
  f.preDrill = 1;
  // The style does not use pre-drilling although its flag is set, so the sheet opens with six tabs
  // and without page 191.
  f.preDrillPage = false;
  Run(f, [](CScriptedUser& user) {
    CScriptedSheet& sheet = *user.Sheet();
    EXPECT_EQ(TabIds(sheet), std::vector<UINT>({186, 188, 192, 187, 189, 190}));
    // Tab 4 is page 189, which holds the style buttons and the pre-drill box.
    user.SelectTab(4);
    CFormState& s = user.State();
    EXPECT_TRUE(s.IsItemEnabled(1031));
    EXPECT_FALSE(s.IsItemEnabled(1032));
    EXPECT_FALSE(s.IsItemEnabled(1034));
    user.Click(1075);  // contour-parallel with pre-drilling checked: the page is back, last
    EXPECT_EQ(TabIds(sheet), std::vector<UINT>({186, 188, 192, 187, 189, 190, 191}));
    // The page returns because of the style, and the user stays on 189. Checking the box itself,
    // further down, moves to the new page.
    EXPECT_EQ(sheet.GetActivePage()->nDialogId, 189u);
    EXPECT_FALSE(s.IsItemEnabled(1031));
    user.Click(1032);  // unchecked: gone
    EXPECT_EQ(sheet.GetTabCount(), 6);
    user.Click(1032);  // checked: back and up
    EXPECT_EQ(sheet.GetTabCount(), 7);
    EXPECT_EQ(sheet.GetActivePage()->nDialogId, 191u);
    // Checking the box left page 191 active, so the script has to go back before it can click a
    // style.
    user.SelectTab(4);
    user.Click(1084);  // two-way passes: gone again
    EXPECT_EQ(sheet.GetTabCount(), 6);
    EXPECT_TRUE(user.State().IsItemEnabled(1034));
    user.PressOK();
  });
  EXPECT_EQ(f.style, 2);
  EXPECT_EQ(f.preDrill, 1);  // a disabled box keeps its value
}

TEST_F(MillingForms, AreaClearSmallPages) {
  CAreaClearSheetFields f;
  f.contour = "KIESZEN";
  // A stored style that can no longer be chosen must survive: its button is shown checked but
  // disabled, and 4 is saved again at the end.
  f.rampMode = 4;
  f.preDrillPage = true;
  f.preDrillCycle = 2;
  f.pecks = 0;
  f.profileMode = 7;
  Run(f, [&](CScriptedUser& user) {
    user.SelectTab(3);  // ramped entry: the unused styles stay disabled, a stored one shows
    CFormState& ramp = user.State();
    for (int id : {1085, 1086, 1087}) EXPECT_FALSE(ramp.IsItemEnabled(id)) << id;
    EXPECT_EQ(ramp.GetItemCheck(1086), 1);
    // An angle of 95 is out of range. Changing the tab saves the page first, so the sheet stays on
    // 187 until 30 replaces it.
    user.Type(1042, "95");
    user.SelectTab(5);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>({IDS_NUMBER_RANGE}));
    EXPECT_EQ(user.Sheet()->GetActivePage()->nDialogId, 187u);
    user.Type(1042, "30");
    user.SelectTab(5);  // Z axis: an unknown style is vertical walls
    CFormState& z = user.State();
    EXPECT_EQ(z.GetItemCheck(1075), 1);
    EXPECT_FALSE(z.IsItemEnabled(1053));
    EXPECT_TRUE(z.IsItemEnabled(1054));
    // 1083 opens field 1053 and is saved as mode 2, replacing the unknown 7.
    user.Click(1083);
    EXPECT_TRUE(z.IsItemEnabled(1053));
    user.SelectTab(6);  // pre-drilling
    CFormState& drill = user.State();
    EXPECT_EQ(drill.GetItemCheck(1083), 1);
    // Pecks are already 0 and a delta of 1 counts down, so the text stays and the form beeps once.
    // The two steps of -1 then count up to 2.
    user.Spin(1093, 1);
    EXPECT_EQ(drill.GetItemText(1042), "0");
    EXPECT_EQ(drill.Beeps().size(), 1u);
    user.Spin(1093, -1);
    user.Spin(1093, -1);
    EXPECT_EQ(drill.GetItemText(1042), "2");
    // Not a number, so OK must keep the sheet open until 0.5 is typed.
    user.Type(1053, "pół");
    user.PressOK();
    EXPECT_FALSE(user.Sheet()->IsEnded());
    user.Type(1053, "0.5");
    user.PressOK();
  });
  EXPECT_EQ(f.rampMode, 4);
  EXPECT_DOUBLE_EQ(f.rampAngle, 30.0);
  EXPECT_EQ(f.profileMode, 2);
  EXPECT_EQ(f.pecks, 2);
  EXPECT_DOUBLE_EQ(f.preDrillDwell, 0.5);
}

// From the operation's Edit to its fields: the travel box is the inverse of
// the operation's value both ways.
TEST_F(MillingForms, AreaClearEditEndToEnd) {
  CNC_AreaClear op;
  op.m_strContour = "KIESZEN";
  // The box shows the opposite of this flag: 0 comes up as checked, and clearing the box saves 1.
  op.m_bTraverseAtFeedPlane = 0;
  // Queued directly and not through Run, since the operation opens the sheet itself and reaches
  // the scripted host through the scoped registration.
  host.QueueScript([](CScriptedUser& user) {
    user.SelectTab(4);
    EXPECT_EQ(user.State().GetItemCheck(1033), 1);
    user.Click(1033);
    user.Type(1042, "55");
    user.PressOK();
  });
  int pick = 0, prompt = 0;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(op.m_bTraverseAtFeedPlane, 1);
  EXPECT_EQ(op.m_nSwathe, 55);
}

// ---- chamfer and profile ----------------------------------------------------------

// A changed contour starts the partial machining afresh with its spans.
TEST_F(MillingForms, ContourChangeResetsThePartialMachining) {
  // Eight points, hence seven spans, a count that differs from KIESZEN's four.
  doc.AddContour("SIEDEM", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}});
  CChamferSheetFields f;
  f.contour = "KIESZEN";
  // These values all differ from a fresh start, so each one that comes back reset was really
  // changed by the new contour.
  f.startSpan = 2;
  f.endSpan = 3;
  f.startPos = 0.5;
  f.endPos = 0.5;
  f.startDist = 1;
  Run(f, [](CScriptedUser& user) {
    // The new name takes effect when the page is left. Spans then run from 1 to 7, with the start
    // at position 0 of the first and the end at position 1 of the last, which covers the whole
    // contour.
    user.Type(1035, "siedem");
    user.SelectTab(3);
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemText(1042), "1");
    EXPECT_EQ(s.GetItemText(1054), "7");
    user.PressOK();
  });
  EXPECT_EQ(f.contour, "siedem");
  EXPECT_EQ(f.startSpan, 1);
  EXPECT_EQ(f.endSpan, 7);
  EXPECT_EQ(f.startPos, 0.0);
  EXPECT_EQ(f.endPos, 1.0);
  EXPECT_EQ(f.startDist, 0.0);
}

TEST_F(MillingForms, ContourPageRefusesAListWithoutContours) {
  CGoroundSheetFields f;
  f.contour = "KIESZEN";
  Run(f, [&](CScriptedUser& user) {
    // Not one name in the list is a contour, so the change of tab is refused and page 235 stays
    // active.
    user.Type(1035, "BRAK");
    user.SelectTab(1);
    EXPECT_EQ(user.Sheet()->GetActivePage()->nDialogId, 235u);
    EXPECT_EQ(messages.Ids().back(), IDS_CONTOUR_NAME);
    // Cleared so that the first recorded call below belongs to the second attempt.
    messages.Clear();
    user.Type(1035, "BRAK,WYSPA1");  // one found: the page may be left, the other is named
    user.SelectTab(1);
    EXPECT_EQ(user.Sheet()->GetActivePage()->nDialogId, 242u);
    EXPECT_EQ(messages.Calls().at(0).text, "Either \"BRAK\" does not exist, or it is not a valid Contour name");
  });
}

TEST_F(MillingForms, PartialMachiningSavesAndSpins) {
  struct Case {
    const char *startPos, *startDist, *endPos, *endDist;
    UINT message;  // 0: saved
    int focus;
  };
  // A distance is limited only where the position sits on the end of the span. At start position 0
  // it may not be below 0 and at end position 1 not above 0, while 0.25 with -1 and 0.75 with 2
  // are accepted. The last row fails earlier, since positions have to lie within 0 and 1.
  const Case cases[] = {
      {"0", "-1", "1", "0", IDS_NUMBER_AT_LEAST, 1056},
      {"0", "0", "1", "2", IDS_NUMBER_AT_MOST, 1057},
      {"0.25", "-1", "0.75", "2", 0, 0},
      {"1.5", "0", "1", "0", AFX_IDP_PARSE_REAL_RANGE, 1053},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startPos << " " << c.startDist << " " << c.endPos << " " << c.endDist);
    messages.Clear();
    CChamferSheetFields f;
    f.contour = "KIESZEN";
    Run(f, [&](CScriptedUser& user) {
      user.SelectTab(3);
      user.Type(1053, c.startPos);
      user.Type(1056, c.startDist);
      user.Type(1055, c.endPos);
      user.Type(1057, c.endDist);
      user.PressOK();
      EXPECT_EQ(user.Sheet()->IsEnded(), c.message == 0);
      // An accepted row has ended the sheet and left no message to look at.
      if (c.message == 0) return;
      ASSERT_EQ(messages.Ids(), std::vector<UINT>({c.message}));
      EXPECT_EQ(user.State().GetFocusItem(), c.focus);
      // The two distance messages end with the limit itself, 0.0; the range message for a position
      // has another form.
      if (c.message != AFX_IDP_PARSE_REAL_RANGE) {
        EXPECT_EQ(messages.Calls()[0].text.Right(3), "0.0");
      }
    });
  }

  // Positions move by quarters within 0..1.
  const struct {
    const char* text;
    int delta;
    const char* result;
  } spins[] = {{"0.60", -1, "0.75"}, {"0.60", 1, "0.25"}, {"1.00", -1, "1.00"}, {"0", 1, "0.00"}};
  CGoroundSheetFields f;
  f.contour = "KIESZEN";
  Run(f, [&](CScriptedUser& user) {
    // The partial machining page is tab 4 here, one further along than on the chamfer's sheet.
    user.SelectTab(4);
    CFormState& s = user.State();
    for (const auto& spin : spins) {
      // Set directly, so that each row starts from its own text and not from the previous result.
      s.SetItemText(1055, spin.text);
      user.Spin(1096, spin.delta);
      EXPECT_EQ(s.GetItemText(1055), spin.result) << spin.text << " " << spin.delta;
    }
  });
}

TEST_F(MillingForms, PartialMachiningResetAndSeveralContours) {
  CChamferSheetFields f;
  f.contour = "KIESZEN";
  f.startSpan = 2;
  Run(f, [&](CScriptedUser& user) {
    user.SelectTab(3);
    CFormState& s = user.State();
    // The answer must be waiting before the click, because the question is asked while the click
    // is handled. No leaves the start span at 2.
    messages.QueueAnswer(IDNO);
    user.Click(1008);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>({IDS_RESET_SPANS}));
    EXPECT_EQ(s.GetItemText(1042), "2");
    messages.QueueAnswer(IDYES);
    user.Click(1008);
    EXPECT_EQ(s.GetItemText(1042), "1");
    EXPECT_EQ(s.GetItemText(1054), "4");  // KIESZEN has four spans
    user.PressOK();
  });
  EXPECT_EQ(f.endSpan, 4);

  // Several contours: no partial machining, no same-group box, but joining.
  f.contour = "KIESZEN, WYSPA1";
  // Stored as set, so the clear box and the saved 0 show that several contours switch it off.
  // Unlike the disabled pre-drill box, this one does not keep its value.
  f.sameGroup = 1;
  Run(f, [](CScriptedUser& user) {
    user.SelectTab(3);
    CFormState& s = user.State();
    for (int id : {1042, 1053, 1054, 1055, 1056, 1057}) EXPECT_FALSE(s.IsItemEnabled(id)) << id;
    EXPECT_FALSE(s.IsItemEnabled(1029));
    EXPECT_TRUE(s.IsItemEnabled(1032));
    EXPECT_EQ(s.GetItemCheck(1029), 0);
    user.PressOK();
  });
  EXPECT_EQ(f.sameGroup, 0);
}

// Supplies an approach setting of 4, which the lead-out page is expected to turn into its
// perpendicular type when a lead is switched on.
class ApproachSetting : public IOperationSettings {
 public:
  int GetApproach() const override { return 4; }
};

TEST_F(MillingForms, LeadInRules) {
  CGoroundSheetFields f;
  f.contour = "KIESZEN";
  // The distance outweighs the stored type: at 0 the lead-in box opens clear even though the type
  // is 3.
  f.leadInDist = 0;  // no distance: opens without a lead-in
  f.leadInType = 3;
  // A ramp is stored so that the 0 read back at the end can be put down to the choice of moving Z
  // afterwards.
  f.rampMode = 3;
  f.leadInWidth = 1;
  Run(f, [](CScriptedUser& user) {
    user.SelectTab(2);
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemCheck(1024), 0);
    EXPECT_EQ(s.GetItemImage(1001), 139u);
    user.Click(1024);  // the "Approach" default: an arc
    EXPECT_EQ(s.GetItemCheck(1085), 1);
    EXPECT_EQ(s.GetItemImage(1001), 138u);
    EXPECT_FALSE(s.IsItemEnabled(1053));
    EXPECT_FALSE(s.IsItemEnabled(1054));
    // For the arc, width and radius were locked. This type frees them, and it is saved as 4.
    user.Click(1087);  // perpendicular: width and radius are its own
    EXPECT_TRUE(s.IsItemEnabled(1053));
    EXPECT_TRUE(s.IsItemEnabled(1055));
    user.Click(1083);  // Z moves after: no ramp, and the lead-in box is fixed
    EXPECT_EQ(s.GetItemCheck(1027), 0);
    EXPECT_FALSE(s.IsItemEnabled(1024));
    for (int id : {1088, 1089, 1090, 1076, 1077}) EXPECT_FALSE(s.IsItemEnabled(id)) << id;
    // The ramp box is locked by now, so the click must have no effect.
    user.Click(1027);
    EXPECT_EQ(s.GetItemCheck(1027), 0);
    user.PressOK();
  });
  EXPECT_EQ(f.leadInType, 4);
  EXPECT_EQ(f.leadInZAfter, 1);
  EXPECT_EQ(f.rampMode, 0);

  // A local object is installed as the global setting, so the previous one has to be restored
  // before the test ends; otherwise the pointer would outlive the object.
  ApproachSetting approach;
  IOperationSettings* previous = SetOperationSettings(&approach);
  CGoroundSheetFields out;
  out.contour = "KIESZEN";
  Run(out, [](CScriptedUser& user) {
    user.SelectTab(3);
    // The first click on the same kind of box chose an arc earlier; with the setting in place it
    // selects 1087.
    user.Click(1024);
    EXPECT_EQ(user.State().GetItemCheck(1087), 1);
    EXPECT_EQ(user.State().GetItemImage(1001), 169u);
    user.PressOK();
  });
  SetOperationSettings(previous);
  EXPECT_EQ(out.leadOutType, 4);
}

TEST_F(MillingForms, ZAxisPageChecks) {
  struct Case {
    int style;
    const char *taper, *tolerance, *profile;
    UINT message;
  };
  // Style 2 needs a taper above 0 and under 90. Style 3 ignores the taper but needs a profile and
  // a tolerance that is above 0 and not as large as 30.
  const Case cases[] = {
      {2, "0", "0.01", "", IDS_NUMBER_ABOVE},
      {2, "90", "0.01", "", IDS_NUMBER_RANGE},
      {3, "0", "0.01", "", IDS_PROFILE_NAME},
      {3, "0", "0", "PROFIL", IDS_PROFILE_TOLERANCE},
      {3, "0", "30", "PROFIL", IDS_NUMBER_RANGE},
      {3, "0", "0.01", "PROFIL", 0},
  };
  // Added once before the loop, because the rows share the document. It is a profile and the only
  // one, so it has index 0 in the combo.
  doc.AddContour("PROFIL", {{0, 0, 0}, {1, 0, -1}}).m_nType = CGeometry::kProfile;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.style << " " << c.taper << " " << c.profile);
    messages.Clear();
    CGoroundSheetFields f;
    f.contour = "KIESZEN";
    f.profileMode = c.style;
    f.profile = "NIEZNANY";
    Run(f, [&](CScriptedUser& user) {
      user.SelectTab(5);
      CFormState& s = user.State();
      EXPECT_EQ(s.GetItemText(1035), "");  // an unknown stored profile leaves the combo empty
      user.Type(1053, c.taper);
      user.Type(1042, c.tolerance);
      // Reading the first character is valid for an empty string too, where it is the terminator;
      // those rows leave the combo without a choice.
      const int index = c.profile[0] == 'P' ? 0 : -1;
      if (index >= 0) user.Choose(1035, index);
      user.PressOK();
      EXPECT_EQ(user.Sheet()->IsEnded(), c.message == 0);
      if (c.message) {
        EXPECT_EQ(messages.Ids(), std::vector<UINT>({c.message}));
      }
    });
  }
}

TEST_F(MillingForms, ArcMoveOkWaitsForAChange) {
  CGoCircFields f;
  f.nDirection = 2;
  EXPECT_EQ(Run(f, [](CScriptedUser& user) {
              CFormState& s = user.State();
              EXPECT_FALSE(s.IsItemEnabled(IDOK));
              EXPECT_EQ(s.GetItemCheck(1083), 1);
              // Visiting a field and leaving it unchanged is not an edit, so OK stays disabled.
              // The 5 typed into 1053 is what enables it.
              user.Focus(1042);
              user.Leave();
              EXPECT_FALSE(s.IsItemEnabled(IDOK));
              user.Type(1053, "5");
              user.Leave();
              EXPECT_TRUE(s.IsItemEnabled(IDOK));
              // 1083 came up checked for direction 2; this button is saved as 1.
              user.Click(1075);
              user.Click(IDOK);
            }),
            IDOK);
  EXPECT_EQ(f.x, 5.0);
  EXPECT_EQ(f.nDirection, 1);

  CGoCircFields picked;
  // A point that is already picked counts as a change, so OK is available from the start.
  picked.bPickPresent = TRUE;
  EXPECT_EQ(Run(picked, [](CScriptedUser& user) {
              EXPECT_TRUE(user.State().IsItemEnabled(IDOK));
              // The pick saves the form before it ends, so the radius of 7 is in the fields along
              // with the pick code.
              user.Type(1042, "7");
              user.Click(1008);
            }),
            NC_PICK_END);
  EXPECT_EQ(picked.nPickCode, 0x10010);
  EXPECT_EQ(picked.dRadius, 7.0);
}

}  // namespace
