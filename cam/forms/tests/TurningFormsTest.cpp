// The turning forms run headless: the profile-turning sheet (the profile
// check and the reset of the partial machining it brings, the spins, the
// From/Goto page's enables and picks, the boring forced for a
// face-grooving tool), the turning cycle dialog and its sheet.
#include <vector>

#include "core/DataExchange.h"
#include "core/MessageService.h"
#include "forms/CamForms.h"
#include "forms/FieldExchange.h"
#include "forms/MillingPages.h"
#include "forms/ScriptedFormHost.h"
#include "forms/TurningPages.h"
#include "FormsTestSupport.h"
#include "machine/MachineTools.h"
#include "model/UnitFormat.h"
#include "operations/Proturn.h"
#include "operations/TurnCycle.h"
#include "testing/OperationTestDocument.h"
#include "tooling/Tool.h"

namespace {

class TurningForms : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    formstest::Units(kUnitsMillimetres, 1, false);
    RegisterCamForms();
    Profile("WALEK", {{0, 10, 0}, {-20, 10, 0}, {-20, 15, 0}, {-40, 15, 0}});
    Profile("TULEJA", {{0, 5, 0}, {-5, 5, 0}, {-5, 8, 0}, {-10, 8, 0}, {-10, 12, 0}, {-30, 12, 0}});
    doc.AddContour("KIESZEN", {{0, 0, 0}, {50, 0, 0}, {50, 40, 0}, {0, 0, 0}});
  }

  void Profile(const char* name, std::vector<C3dPoint> points) {
    doc.AddContour(name, std::move(points)).m_nType = CGeometry::kProfile;
  }

  int Run(CNcDialogFields& fields, NcFormScript script) {
    host.QueueScript(std::move(script));
    return host.RunDialog(&doc, fields);
  }

  // A profile-turning sheet over WALEK's spans 2 .. 3.
  static CProturnSheetFields Proturn(bool withMoves = false) {
    CProturnSheetFields f;
    f.withMoves = withMoves;
    f.profile = "WALEK";
    f.startSpan = 2;
    f.endSpan = 3;
    f.startPos = 0.5;
    f.endPos = 0.75;
    f.startDist = 1;
    return f;
  }

  CScriptedFormHost host;
  CScopedNcEditHost scopedHost{host};
  OpsTestDocument doc;
};

std::vector<CString> Entries(const CFormState& s, int id) {
  std::vector<CString> entries;
  for (int i = 0; i < s.GetItemStringCount(id); ++i) entries.push_back(s.GetItemString(id, i));
  return entries;
}

// ---- profile turning ---------------------------------------------------------------

// The typed name is trimmed and looked up among the profiles; only another
// profile than the stored one (letter case aside) resets the partial
// machining, to the whole of the new profile.
TEST_F(TurningForms, ProturnProfileNameAndItsReset) {
  struct Case {
    const char* typed;
    bool accepted;
    const char* profile;
    int startSpan, endSpan;
    double startPos, endPos, startDist;
  };
  const Case cases[] = {
      {"walek", true, "WALEK", 2, 3, 0.5, 0.75, 1},  // another letter case: no reset
      {" TULEJA ", true, "TULEJA", 1, 5, 0, 1, 0},    // another profile: all of it
      {"KIESZEN", false, "KIESZEN", 0, 0, 0, 1, 0},   // a contour is no profile
      {"", false, "", 0, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    messages.Clear();
    CProturnSheetFields f = Proturn();
    const int result = Run(f, [&](CScriptedUser& user) {
      EXPECT_EQ(user.State().GetItemText(1035), "WALEK");
      user.Type(1035, c.typed);
      user.PressOK();
      if (!c.accepted) {
        EXPECT_FALSE(user.Sheet()->IsEnded());
        EXPECT_EQ(user.State().GetFocusItem(), 1035);
      }
    });
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
    if (c.accepted) {
      EXPECT_TRUE(messages.Ids().empty());
    } else {
      ASSERT_EQ(messages.Ids(), std::vector<UINT>({IDS_TURN_NOT_PROFILE_NAME}));
      EXPECT_EQ(messages.Calls()[0].text, CString::Formatted("\"%s\" :  is not a valid Profile name", c.profile));
    }
    EXPECT_EQ(f.profile, c.profile);
    EXPECT_EQ(f.startSpan, c.startSpan);
    EXPECT_EQ(f.endSpan, c.endSpan);
    EXPECT_DOUBLE_EQ(f.startPos, c.startPos);
    EXPECT_DOUBLE_EQ(f.endPos, c.endPos);
    EXPECT_DOUBLE_EQ(f.startDist, c.startDist);
  }
}

// The second page shows the reset range once the first page is left; the
// stored name in another case is selected, one no profile has selects none.
TEST_F(TurningForms, ProturnOptionsPageFollowsANewProfile) {
  CProturnSheetFields f = Proturn();
  f.profile = "tuleja";
  Run(f, [&](CScriptedUser& user) {
    EXPECT_EQ(Entries(user.State(), 1035), std::vector<CString>({"WALEK", "TULEJA"}));
    EXPECT_EQ(user.State().GetItemSelection(1035), 1);
    user.Choose(1035, 0);
    user.SelectTab(1);
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemText(1056), "1");
    EXPECT_EQ(s.GetItemText(1059), "3");
    EXPECT_EQ(s.GetItemText(1060), "1");
    user.Type(1059, "4");  // past the last span
    user.PressOK();
    EXPECT_EQ(messages.Ids(), std::vector<UINT>({AFX_IDP_PARSE_INT_RANGE}));
    EXPECT_FALSE(user.Sheet()->IsEnded());
    messages.Clear();
    user.Type(1059, "3");
    user.Type(1060, "1.5");
    user.PressOK();
    EXPECT_EQ(messages.Ids(), std::vector<UINT>({AFX_IDP_PARSE_REAL_RANGE}));
    user.Type(1060, "0.25");
    user.PressOK();
  });
  EXPECT_EQ(f.profile, "WALEK");
  EXPECT_DOUBLE_EQ(f.endPos, 0.25);

  CProturnSheetFields gone = Proturn();
  gone.profile = "USUNIETY";
  Run(gone, [](CScriptedUser& user) {
    EXPECT_EQ(user.State().GetItemSelection(1035), -1);
    EXPECT_EQ(user.State().GetItemText(1035), "");
  });
}

// Positions go to the nearest quarter before the step; spans stop at 0.
TEST_F(TurningForms, ProturnSpins) {
  struct Case {
    int spin, field;
    const char* text;
    int delta;  // -1 up, 1 down
    const char* shown;
  };
  const Case cases[] = {
      {1098, 1057, "0.3", -1, "0.50"},  {1098, 1057, "0.00", 1, "0.00"}, {1100, 1060, "1.00", -1, "1.00"},
      {1100, 1060, "0.7", 1, "0.50"},   // 0.7 is nearer three quarters than two
      {1098, 1057, "7", 1, "1.00"},     {1097, 1056, "0", 1, "0"},       {1099, 1059, "2", -1, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " " << c.text << " " << c.delta);
    CProturnSheetFields f = Proturn();
    Run(f, [&](CScriptedUser& user) {
      user.SelectTab(1);
      user.Type(c.field, c.text);
      user.Spin(c.spin, c.delta);
      EXPECT_EQ(user.State().GetItemText(c.field), c.shown);
    });
  }
}

// "Resetuj" asks first; on Yes the range is the whole stored profile, and
// an unknown one is named and counts no spans. Such a page cannot be left.
TEST_F(TurningForms, ProturnResetAndAnUnknownStoredProfile) {
  CProturnSheetFields f = Proturn();
  Run(f, [&](CScriptedUser& user) {
    user.SelectTab(1);
    CFormState& s = user.State();
    messages.QueueAnswer(IDNO);
    user.Click(1016);
    EXPECT_EQ(s.GetItemText(1056), "2");
    messages.QueueAnswer(IDYES);
    user.Click(1016);
    ASSERT_EQ(messages.Ids(), std::vector<UINT>({IDS_RESET_SPANS, IDS_RESET_SPANS}));
    EXPECT_EQ(messages.Calls()[0].style, UINT{MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION});
    EXPECT_EQ(s.GetItemText(1056), "1");
    EXPECT_EQ(s.GetItemText(1057), "0");
    EXPECT_EQ(s.GetItemText(1058), "0.0 mm");
    EXPECT_EQ(s.GetItemText(1059), "3");
    EXPECT_EQ(s.GetItemText(1060), "1");
  });

  // The first page guards the name, so the page is run alone.
  CProturnSheetFields unknown = Proturn();
  unknown.profile = "USUNIETY";
  DlgTemplate options;
  ASSERT_TRUE(FindDialogTemplate(IDD_PROTURN_OPTIONS, options));
  CFormState state(options);
  std::unique_ptr<CNcForm> page = CreateNcForm(IDD_PROTURN_OPTIONS, state, unknown, &doc);
  ASSERT_NE(page, nullptr);
  page->OnInitDialog();
  messages.Clear();
  messages.QueueAnswer(IDYES);
  page->OnCommand(1016, BN_CLICKED);
  EXPECT_EQ(state.GetItemText(1056), "0");
  EXPECT_EQ(state.GetItemText(1059), "0");
  EXPECT_FALSE(page->OnKillActive());
  EXPECT_EQ(messages.Ids(), std::vector<UINT>({IDS_RESET_SPANS, IDS_TURN_NOT_PROFILE_NAME, IDS_TURN_NOT_PROFILE_NAME}));
}

// A face-grooving tool with no profile named bores: the side is forced
// inside and cannot be changed.
TEST_F(TurningForms, ProturnForcedInsideForAFaceGroovingTool) {
  CProturnSheetFields f = Proturn();
  f.faceGroovingTool = true;
  f.side = 1;
  EXPECT_EQ(Run(f, [](CScriptedUser& user) {
              CFormState& s = user.State();
              EXPECT_EQ(s.GetItemCheck(1080), 1);
              EXPECT_EQ(s.GetItemCheck(1079), 0);
              EXPECT_FALSE(s.IsItemEnabled(1079));
              EXPECT_FALSE(s.IsItemEnabled(1080));
              user.PressOK();
            }),
            IDOK);
  EXPECT_EQ(f.side, 0);
}

// Through the operation: a new profile turning in a document without
// profiles, with a face-grooving tool loaded.
TEST_F(TurningForms, NewProturnWithAFaceGroovingToolBores) {
  RegisterToolingClasses();
  RegisterMachineToolClasses();
  CMachineTool machine;
  machine.SetMachineType(MACHINE_LATHE);
  CTool tool;
  tool.m_nKind = TOOL_FaceGrooving;
  machine.DefineTool(1, tool, 0, 0, 0, 0, 1);
  machine.SelectTool(1, 1, 1, FALSE);
  OpsTestDocument empty;
  empty.tool = &machine;
  CNC_ProturnExpr op;
  bool shown = false;
  host.QueueScript([&](CScriptedUser& user) {
    shown = true;
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemCheck(1080), 1);
    EXPECT_FALSE(s.IsItemEnabled(1079));
    EXPECT_FALSE(s.IsItemEnabled(1080));
  });
  int pick = 0, prompt = 0;
  EXPECT_EQ(op.Edit(&empty, pick, prompt, TRUE), NC_DIALOG_CANCEL);
  EXPECT_TRUE(shown);
}

// The profile pick passes the name check; the plain form has no
// From/Goto page.
TEST_F(TurningForms, ProturnProfilePickAndPages) {
  CProturnSheetFields f = Proturn();
  EXPECT_EQ(Run(f, [](CScriptedUser& user) {
              EXPECT_EQ(user.Sheet()->GetTabCount(), 2);
              user.Type(1035, "NIEMA");
              user.Type(1042, "0.4");
              user.Click(1008);
            }),
            NC_PICK_END);
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_EQ(f.profilePickRequest, PICK_PROTURN_PROFILE);
  EXPECT_DOUBLE_EQ(f.allowanceZ, 0.4);
  EXPECT_EQ(f.profile, "WALEK");  // the pick will name it
}

// The From/Goto page: each point's fields follow its box, the order radios
// never; the picks carry the sheet's field numbers.
TEST_F(TurningForms, MovesPageEnablesAndPicks) {
  CProturnSheetFields f = Proturn(true);
  f.moves.useGoto = 1;
  f.moves.gotoFirstAxis = 6;
  f.moves.fromMoveKind = 0;
  f.moves.fromX.m_nKind = 0;
  Run(f, [](CScriptedUser& user) {
    user.SelectTab(2);
    CFormState& s = user.State();
    for (int id : {1042, 1053, 1024, 1027}) EXPECT_FALSE(s.IsItemEnabled(id)) << id;
    for (int id : {1054, 1055, 1029, 1030, 1084, 1085, 1086, 1087, 1088, 1089}) EXPECT_TRUE(s.IsItemEnabled(id)) << id;
    EXPECT_EQ(s.GetItemCheck(1084), 1);
    EXPECT_EQ(s.GetItemCheck(1088), 1);
    user.Click(1028);
    EXPECT_TRUE(s.IsItemEnabled(1053));
    user.Click(1031);
    EXPECT_FALSE(s.IsItemEnabled(1055));
    user.Click(1086);
    user.Type(1053, "40");
    user.PressOK();
  });
  EXPECT_EQ(f.moves.useFrom, 1);
  EXPECT_EQ(f.moves.useGoto, 0);
  EXPECT_EQ(f.moves.fromFirstAxis, 4);
  EXPECT_EQ(f.moves.fromMoveKind, 1);
  EXPECT_TRUE(f.moves.fromX.IsXValue());
  EXPECT_DOUBLE_EQ(f.moves.fromX.GetValue(), 20.0);  // a diameter typed, a radius kept

  struct Case {
    bool turnCycle;
    int button, code;
  };
  const Case cases[] = {
      {false, 1008, PICK_PROTURN_FROM}, {false, 1016, PICK_PROTURN_GOTO},
      {true, 1008, PICK_TURN_FROM},     {true, 1016, PICK_TURN_GOTO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CProturnSheetFields proturn = Proturn(true);
    CTurnCycleSheetFields turn;
    turn.retract = 1;
    CNcDialogFields& fields = c.turnCycle ? static_cast<CNcDialogFields&>(turn) : proturn;
    EXPECT_EQ(Run(fields, [&](CScriptedUser& user) {
                user.SelectTab(2);
                user.Click(c.button);
              }),
              NC_PICK_END);
    EXPECT_EQ((c.turnCycle ? turn.moves : proturn.moves).pickRequest, c.code);
  }
}

// ---- the turning cycle --------------------------------------------------------------

TEST_F(TurningForms, TurnDialogFillsItsCombosAndCaption) {
  struct Case {
    bool expressions;
    const char* caption;
  };
  for (const Case& c : {Case{false, "Cykl toczenia / planowania"},
                        Case{true, "Cykl toczenia / planowania : Using variables"}}) {
    CTurnCycleFields f;
    f.expressionMode = c.expressions;
    f.rawProfile = "tuleja";
    f.profile = "USUNIETY";
    f.start = C3dPoint(5, 20, 0);
    f.startX = CExprString(20.0, 1);
    Run(f, [&](CScriptedUser& user) {
      CFormState& s = user.State();
      EXPECT_EQ(s.GetDialogCaption(), c.caption);
      EXPECT_EQ(Entries(s, 1035), std::vector<CString>({"", "WALEK", "TULEJA"}));
      EXPECT_EQ(s.GetItemSelection(1035), 2);
      EXPECT_EQ(s.GetItemSelection(1036), -1);  // no longer there
      EXPECT_EQ(s.GetItemText(1053), "40.0 mm");
      user.Choose(1035, 0);  // the empty entry clears the stock profile
      user.Choose(1036, 1);
      user.PressOK();
    });
    EXPECT_EQ(f.rawProfile, "");
    EXPECT_EQ(f.profile, "WALEK");
  }
}

// The option boxes of profile turning follow the cycle type; a click on
// the type or side already chosen changes nothing, OK included.
TEST_F(TurningForms, TurnDialogCycleTypeRadios) {
  CTurnCycleFields f;
  f.profile = "WALEK";
  Run(f, [&](CScriptedUser& user) {
    CFormState& s = user.State();
    struct Step {
      int click;
      bool options, ok;
    };
    s.EnableItem(IDOK, false);
    for (const Step& step : {Step{1084, false, false}, Step{1075, false, false}, Step{1085, false, true},
                             Step{1086, true, true}, Step{1084, false, true}}) {
      SCOPED_TRACE(step.click);
      user.Click(step.click);
      EXPECT_EQ(s.IsItemEnabled(1027), step.options);
      EXPECT_EQ(s.IsItemEnabled(1029), step.options);
      EXPECT_EQ(s.IsItemEnabled(IDOK), step.ok);
    }
    user.Click(1083);
    user.Click(1086);
    user.PressOK();
  });
  EXPECT_EQ(f.cycleType, 2);
  EXPECT_EQ(f.side, 0);
}

// Profile turning needs the finished profile, unless a pick is to name it;
// a refused field keeps the dialog and stores no pick.
TEST_F(TurningForms, TurnDialogRefusalsAndPicks) {
  CTurnCycleFields f;
  f.cycleType = 2;
  f.retract = 2;
  EXPECT_EQ(Run(f, [&](CScriptedUser& user) {
              user.PressOK();
              EXPECT_EQ(messages.Ids(), std::vector<UINT>({IDS_TURN_PROFILE_NAME}));
              EXPECT_EQ(user.State().GetFocusItem(), 1036);
              EXPECT_FALSE(user.Form().IsEnded());
              messages.Clear();
              user.Type(1059, "30");
              user.Click(1018);
              EXPECT_EQ(messages.Ids(), std::vector<UINT>({IDS_NUMBER_RANGE}));
              EXPECT_FALSE(user.Form().IsEnded());
              EXPECT_EQ(f.nPickCode, 0);
              user.Type(1059, "5");
              user.Click(1018);
            }),
            NC_PICK_END);
  EXPECT_EQ(f.nPickCode, PICK_TURN_PROFILE);
  EXPECT_DOUBLE_EQ(f.retract, 5.0);

  const std::pair<int, int> picks[] = {
      {1008, PICK_TURN_START}, {1016, PICK_TURN_END}, {1017, PICK_TURN_RAW_PROFILE}, {1018, PICK_TURN_PROFILE}};
  for (auto [button, code] : picks) {
    CTurnCycleFields pick;
    pick.cycleType = 2;
    EXPECT_EQ(Run(pick, [&](CScriptedUser& user) { user.Click(button); }), NC_PICK_END);
    EXPECT_EQ(pick.nPickCode, code);
  }
}

// The retract may be 0 in the dialog; the sheet's page wants 0.25 mm.
TEST_F(TurningForms, RetractRangeOfDialogAndPage) {
  for (bool page : {false, true}) {
    SCOPED_TRACE(page);
    messages.Clear();
    CTurnCycleFields dialog;
    CTurnCycleSheetFields sheet;
    CTurnCycleFields& f = page ? static_cast<CTurnCycleFields&>(sheet) : dialog;
    f.retract = 0;
    const int result = Run(f, [](CScriptedUser& user) { user.PressOK(); });
    EXPECT_EQ(result, page ? IDCANCEL : IDOK);
    EXPECT_EQ(messages.Ids(), page ? std::vector<UINT>({IDS_NUMBER_RANGE}) : std::vector<UINT>());
  }
}

// In the sheet the first page only stores the cycle type; the options page
// enables its boxes by it each time it comes up.
TEST_F(TurningForms, TurnSheetOptionsFollowTheFirstPage) {
  CTurnCycleSheetFields f;
  f.retract = 1;
  f.profile = "WALEK";
  EXPECT_EQ(Run(f, [](CScriptedUser& user) {
              EXPECT_EQ(user.Sheet()->GetTabCount(), 3);
              user.Click(1085);
              user.SelectTab(1);
              EXPECT_FALSE(user.State().IsItemEnabled(1027));
              EXPECT_FALSE(user.State().IsItemEnabled(1029));
              EXPECT_TRUE(user.State().IsItemEnabled(1028));
              user.SelectTab(0);
              user.Click(1086);
              user.SelectTab(1);
              EXPECT_TRUE(user.State().IsItemEnabled(1027));
              EXPECT_TRUE(user.State().IsItemEnabled(1029));
              user.Click(1029);
              user.PressOK();
            }),
            IDOK);
  EXPECT_EQ(f.cycleType, 2);
  EXPECT_EQ(f.reverse, 1);
}

}  // namespace
