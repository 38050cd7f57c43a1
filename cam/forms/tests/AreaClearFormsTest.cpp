// The area clearance sheet run headless: the finishing rule, the contour
// and island names, the pre-drill page following the style, the spins and
// the pick buttons keeping what was typed.
#include <vector>

#include "core/MessageService.h"
#include "forms/CamForms.h"
#include "forms/FieldExchange.h"
#include "forms/MillingPages.h"
#include "forms/ScriptedFormHost.h"
#include "FormsTestSupport.h"
#include "model/UnitFormat.h"
#include "operations/AreaClear.h"
#include "testing/OperationTestDocument.h"

namespace {

class MillingForms : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    formstest::Units(kUnitsMillimetres, 1, false);
    RegisterCamForms();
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
  CScopedNcEditHost scopedHost{host};
  OpsTestDocument doc;
};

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
    user.Click(1024);
    EXPECT_TRUE(s.IsItemEnabled(1027));
    EXPECT_TRUE(s.IsItemEnabled(1028));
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
              user.Type(1035, " KIESZEN, BRAK ,WYSPA1");
              user.PressOK();
              ASSERT_EQ(messages.Ids(), std::vector<UINT>({IDS_CONTOUR_MISSING}));
              EXPECT_EQ(messages.Calls()[0].text, "Contour \"BRAK\" cannot be found");
              EXPECT_FALSE(user.Sheet()->IsEnded());
              user.Type(1035, "KIESZEN, WYSPA1");
              user.PressOK();
            }),
            IDOK);
  EXPECT_EQ(f.contour, "KIESZEN, WYSPA1");
}

TEST_F(MillingForms, AreaClearResetLoadsTheFirstContoursLevels) {
  CAreaClearSheetFields f;
  f.contour = "NIEZNANY";
  f.feedPlane = 7;
  Run(f, [&](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemText(1035), "NIEZNANY");  // not a contour: kept as the text
    user.Click(1016);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>({IDS_CONTOUR_NAME}));
    EXPECT_EQ(s.GetItemText(1042), "7.0 mm");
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
    user.ClickRow(1066, 2);
    user.ClickRow(1066, 1);
    EXPECT_EQ(s.GetItemText(1042), "WYSPA1, WYSPA2");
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
  const Case cases[] = {{0, 1042, "12.5", 0x10020}, {1, 1042, "WYSPA2", 0x30020}, {2, 1053, "4", 0x70010}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    CAreaClearSheetFields f;
    f.contour = "KIESZEN";
    f.useFromPoint = 1;
    EXPECT_EQ(Run(f, [&](CScriptedUser& user) {
                user.SelectTab(c.tab);
                user.Type(c.field, c.text);
                user.Click(1008);
              }),
              NC_PICK_END);
    EXPECT_EQ(f.contourPick | f.islandsPick | f.fromPick, c.pick);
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
  f.preDrillPage = false;
  Run(f, [](CScriptedUser& user) {
    CScriptedSheet& sheet = *user.Sheet();
    EXPECT_EQ(TabIds(sheet), std::vector<UINT>({186, 188, 192, 187, 189, 190}));
    user.SelectTab(4);
    CFormState& s = user.State();
    EXPECT_TRUE(s.IsItemEnabled(1031));
    EXPECT_FALSE(s.IsItemEnabled(1032));
    EXPECT_FALSE(s.IsItemEnabled(1034));
    user.Click(1075);  // contour-parallel with pre-drilling checked: the page is back, last
    EXPECT_EQ(TabIds(sheet), std::vector<UINT>({186, 188, 192, 187, 189, 190, 191}));
    EXPECT_EQ(sheet.GetActivePage()->nDialogId, 189u);
    EXPECT_FALSE(s.IsItemEnabled(1031));
    user.Click(1032);  // unchecked: gone
    EXPECT_EQ(sheet.GetTabCount(), 6);
    user.Click(1032);  // checked: back and up
    EXPECT_EQ(sheet.GetTabCount(), 7);
    EXPECT_EQ(sheet.GetActivePage()->nDialogId, 191u);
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
    user.Click(1083);
    EXPECT_TRUE(z.IsItemEnabled(1053));
    user.SelectTab(6);  // pre-drilling
    CFormState& drill = user.State();
    EXPECT_EQ(drill.GetItemCheck(1083), 1);
    user.Spin(1093, 1);
    EXPECT_EQ(drill.GetItemText(1042), "0");
    EXPECT_EQ(drill.Beeps().size(), 1u);
    user.Spin(1093, -1);
    user.Spin(1093, -1);
    EXPECT_EQ(drill.GetItemText(1042), "2");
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
  op.m_bTraverseAtFeedPlane = 0;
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

}  // namespace
