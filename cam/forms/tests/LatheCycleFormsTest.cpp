// The lathe cycle dialogs run headless: the thread's lead, pitch and
// threads per inch kept together, their limits, the part-off's limit
// checks and dwell spin, the groove's details against the tool width, the
// bar feeder's pause, the part catcher, the chuck and the tailstock's
// drawing list.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/MessageService.h"
#include "core/TempFile.h"
#include "forms/CamForms.h"
#include "forms/LatheCycleForms.h"
#include "forms/NumberFields.h"
#include "forms/PartSurfaceWarning.h"
#include "forms/ScriptedFormHost.h"
#include "machine/MachineTools.h"
#include "FormsTestSupport.h"
#include "model/UnitFormat.h"
#include "ncops/NcOperation.h"
#include "norvat/Folder.h"
#include "operations/Barfeed.h"
#include "operations/GrooveCycle.h"
#include "operations/Partoff.h"
#include "operations/ScrewCycle.h"
#include "operations/Tailstock.h"
#include "testing/OperationTestDocument.h"
#include "tooling/Tool.h"
#include "toolpath/Geometry.h"

namespace {

// Drives lathe dialogs without a window: a test fills a fields object, Run hands it to the
// scripted host together with a script, and the script types, clicks and presses Enter by control
// id. The test then compares the end code and what the dialog wrote back into the same fields
// object. Warnings raised on the way collect in the base fixture's messages, so a test that runs
// several rows and looks at them has to clear them in between. SetUp fixes the units to
// millimetres because the expected numbers below are metric.
class LatheCycleForms : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    formstest::Units(kUnitsMillimetres, 1, false);
    RegisterCamForms();
  }

  // The script has to be queued first: RunDialog plays it while the dialog is up and returns when
  // it is over. The scripts can therefore capture the test's locals by reference.
  int Run(CNcDialogFields& fields, NcFormScript script) {
    host.QueueScript(std::move(script));
    return host.RunDialog(&doc, fields);
  }

  CScriptedFormHost host;
  // Declared after host because it is built from it. Members are destroyed in reverse order, so
  // the registration ends while host still exists.
  CScopedNcEditHost scopedHost{host};
  OpsTestDocument doc;
};

// Reads the field through the forms' own length reader, so a unit suffix in the text does not
// matter. A field the reader leaves unset compares as 0.
double Length(CFormState& s, int id) {
  double value = 0;
  GetLengthField(s, id, value);
  return value;
}

// For fields holding a bare number, such as threads per inch. strtod stops at the first character
// that is not part of a number and gives 0 when there is none.
double Real(CFormState& s, int id) { return std::strtod(s.GetItemText(id).GetString(), nullptr); }

// ---- thread cutting ---------------------------------------------------------------------

TEST_F(LatheCycleForms, ThreadLeadPitchAndTpiFollowEachOther) {
  CScrewcutFields f;
  // In this mode f.pitch holds the lead. A lead of 3.0 over 2 starts is a pitch of 1.5, which is
  // 25.4 / 1.5 = 16.93 threads per inch.
  f.pitchMode = SCREW_PITCH_LEAD;
  f.pitch = 3.0;
  f.starts = 2;
  EXPECT_EQ(Run(f,
                [&](CScriptedUser& user) {
                  CFormState& s = user.State();
                  EXPECT_DOUBLE_EQ(Length(s, 1051), 1.5);
                  EXPECT_NEAR(Real(s, 1052), 25.4 / 1.5, 1e-9);
                  // The mode decides which of the three fields takes input; the other two show
                  // derived values.
                  EXPECT_TRUE(s.IsItemEnabled(1057));
                  EXPECT_FALSE(s.IsItemEnabled(1051));
                  EXPECT_FALSE(s.IsItemEnabled(1052));
                  user.Click(1085);  // "Skok"
                  EXPECT_TRUE(s.IsItemEnabled(1051));
                  EXPECT_FALSE(s.IsItemEnabled(1057));
                  user.PressEnter();
                }),
            NC_DIALOG_OK);
  // Changing the mode changes what f.pitch means: the same thread went in as a lead of 3.0 and
  // comes out as a pitch of 1.5.
  EXPECT_EQ(f.pitchMode, SCREW_PITCH_PITCH);
  EXPECT_DOUBLE_EQ(f.pitch, 1.5);
}

TEST_F(LatheCycleForms, ThreadRecalculatesOnLeavingEachField) {
  struct Case {
    int mode, field;
    const char* text;
    double lead, pitch, tpi;
  };
  // Lead is pitch times starts, and threads per inch is 25.4 over pitch. So 20 per inch gives 25.4
  // / 20 = 1.27, a lead of 4 over 2 starts gives pitch 2 and 12.7 per inch, and pitch 0.5 with 2
  // starts gives lead 1 and 50.8 per inch.
  const Case cases[] = {
      {SCREW_PITCH_TPI, 1052, "20", 1.27, 1.27, 20},
      {SCREW_PITCH_LEAD, 1057, "4", 4, 2, 12.7},
      {SCREW_PITCH_PITCH, 1051, "0.5", 1, 0.5, 50.8},
      {SCREW_PITCH_PITCH, 1044, "3", 6, 2, 12.7},  // starts: through the pitch of the mode
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    CScrewcutFields f;
    f.pitchMode = c.mode;
    f.pitch = 2.0;
    // The starts row begins at 1 so that typing 3 is a real change: the pitch of 2 stays and the
    // lead grows to 6. The threads-per-inch row uses one start, which makes lead and pitch equal.
    f.starts = c.field == 1044 ? 1 : (c.mode == SCREW_PITCH_TPI ? 1 : 2);
    Run(f, [&](CScriptedUser& user) {
      CFormState& s = user.State();
      user.Type(c.field, c.text);
      // The three values are brought into line when the field loses the focus, so the checks have
      // to come after this call.
      user.Leave();
      EXPECT_NEAR(Length(s, 1057), c.lead, 1e-9);
      EXPECT_NEAR(Length(s, 1051), c.pitch, 1e-9);
      EXPECT_NEAR(Real(s, 1052), c.tpi, 1e-9);
      user.PressEnter();
    });
    // The saved number is the one the mode names: 4 for the lead row, 20 for the threads-per-inch
    // row, otherwise the pitch.
    EXPECT_NEAR(f.pitch, c.mode == SCREW_PITCH_LEAD ? c.lead : c.mode == SCREW_PITCH_TPI ? c.tpi : c.pitch, 1e-9);
  }
}

TEST_F(LatheCycleForms, ThreadLimitsKeepTheDialogOpen) {
  struct Case {
    int mode, field;
    const char* text;
  };
  // Both values lie above what their field accepts. Enter must then leave the dialog open, raise a
  // message and put the focus on the refused field.
  const Case cases[] = {{SCREW_PITCH_LEAD, 1057, "300"}, {SCREW_PITCH_PITCH, 1058, "46"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    CScrewcutFields f;
    f.pitchMode = c.mode;
    f.pitch = 1.0;
    Run(f, [&](CScriptedUser& user) {
      user.Type(c.field, c.text);
      user.PressEnter();
      EXPECT_FALSE(user.Form().IsEnded());
      EXPECT_EQ(user.State().GetFocusItem(), c.field);
      EXPECT_FALSE(messages.Ids().empty());
    });
    // Without this the first row's message would satisfy the second row's check that something was
    // reported.
    messages.Clear();
  }
}

TEST_F(LatheCycleForms, ThreadTaperAndSpins) {
  CScrewcutFields f;
  // Points hold the radius in y. Start and end share 10, a straight thread, so check box 1087 is
  // clear when the dialog opens.
  f.start = C3dPoint(0, 10, 0);
  f.end = C3dPoint(-20, 10, 0);
  f.roughCuts = 1;
  EXPECT_EQ(Run(f,
                [&](CScriptedUser& user) {
                  CFormState& s = user.State();
                  EXPECT_EQ(s.GetItemCheck(1087), 0);
                  // Typed as a diameter: 22 becomes the radius 11 in f.end.y. That differs from
                  // the start's 10, and leaving the field checks 1087 by itself.
                  user.Type(1055, "22");
                  user.Leave();
                  EXPECT_EQ(s.GetItemCheck(1087), 1);
                  // A delta of 1 counts down. The first step takes the rough cuts from 1 to 0 and
                  // the second must stay there instead of going negative.
                  user.Spin(1093, 1);
                  user.Spin(1093, 1);
                  EXPECT_EQ(s.GetItemText(1060), "0");
                  // A delta of -1 counts up, here to 2 starts.
                  user.Spin(1095, -1);
                  EXPECT_EQ(s.GetItemText(1044), "2");
                  // A pick button ends the dialog with its own end code, but the fields are saved
                  // first. That is why the diameter and both spin results are compared after the
                  // run.
                  user.Click(1016);
                }),
            NC_DIALOG_PICK);
  EXPECT_EQ(f.nPickCode, 0x20010);
  EXPECT_DOUBLE_EQ(f.end.y, 11.0);
  EXPECT_EQ(f.roughCuts, 0);
  EXPECT_EQ(f.starts, 2);
}

// ---- part-off ------------------------------------------------------------------------------

TEST_F(LatheCycleForms, PartoffChecksEndAndReduction) {
  // A message of 0 marks a row that OK accepts; focus has a meaning only where a message is
  // expected.
  struct Case {
    const char* endX;
    const char* fromX;  // null: no reduction
    UINT message;
    int focus;
  };
  // The limits are diameters against the start radius of 20, so 40 is the edge. An end of exactly
  // 40 passes and 41 does not; a reduction from 20 lies inside the bar and one from 45 outside it.
  const Case cases[] = {
      {"40", nullptr, 0, 0},
      {"41", nullptr, IDS_PARTOFF_END_OUTSIDE, 1055},
      {"0", "20", 0, 0},
      {"0", "45", IDS_PARTOFF_REDUCE_OUTSIDE, 1058},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endX);
    CPartoffFields f;
    f.startZ = -30;
    f.startX = 20;  // diameter 40
    messages.Clear();
    const int result = Run(f, [&](CScriptedUser& user) {
      user.Type(1055, c.endX);
      // Rows without a reduction diameter leave the box alone, so they exercise the end check by
      // itself.
      if (c.fromX) {
        user.Click(1029);
        user.Type(1058, c.fromX);
      }
      user.PressEnter();
      if (c.message) {
        EXPECT_EQ(messages.Ids(), std::vector<UINT>({c.message}));
        EXPECT_EQ(user.State().GetFocusItem(), c.focus);
      }
    });
    // A refused OK leaves the dialog open, the script runs out, and the host then reports a
    // cancel. The end code thus tells a refusal from an acceptance.
    EXPECT_EQ(result, c.message ? NC_DIALOG_CANCEL : NC_DIALOG_OK);
  }
}

TEST_F(LatheCycleForms, PartoffExpressionsMirrorStartZ) {
  CPartoffFields f;
  f.bExpression = true;
  // Z expressions are built with 0 and X expressions with 1. The X fields are typed as diameters:
  // the 40 entered below is saved as startX 20.
  f.exStartZ = CExprString(-12.0, 0);
  f.exStartX = CExprString(20.0, 1);
  f.exEndX = CExprString(0.0, 1);
  EXPECT_EQ(Run(f,
                [&](CScriptedUser& user) {
                  CFormState& s = user.State();
                  EXPECT_EQ(s.GetDialogCaption(), "Przecinanie : Using variables");
                  user.Type(1042, "-15");
                  user.Leave();
                  // A part-off runs at a single Z, so the end's Z field repeats the start's as
                  // soon as that field is left.
                  EXPECT_EQ(s.GetItemText(1054), s.GetItemText(1042));
                  user.Type(1053, "40");
                  user.PressEnter();
                }),
            NC_DIALOG_OK);
  EXPECT_DOUBLE_EQ(f.startZ, -15.0);
  EXPECT_DOUBLE_EQ(f.startX, 20.0);
}

// A text that does not evaluate keeps the dialog open, though the field
// reader alone would have taken it as 0.
TEST_F(LatheCycleForms, PartoffExpressionsMustEvaluate) {
  struct Case {
    int field;
    const char* text;
    int focus;  // 0: accepted
  };
  // A failure in 1055 sends the focus to 1042, the first of the corner fields, while 1058 gets the
  // focus itself. The last row evaluates to 2 * -10 = -20 and is saved as startZ.
  const Case cases[] = {
      {1042, "unknown+1", 1042}, {1055, "1/0", 1042}, {1058, "nope*2", 1058}, {1042, "2*-10", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CPartoffFields f;
    f.bExpression = true;
    f.exStartZ = CExprString(-12.0, 0);
    f.exStartX = CExprString(20.0, 1);
    f.exEndX = CExprString(0.0, 1);
    // The reduction is switched on just for the row that types into 1058, so that its expression
    // takes part in the check.
    f.bReduceSpeed = c.field == 1058;
    f.exReduceFromX = CExprString(10.0, 1);
    const int result = Run(f, [&](CScriptedUser& user) {
      user.Type(c.field, c.text);
      user.PressEnter();
      if (c.focus) {
        EXPECT_EQ(user.State().GetFocusItem(), c.focus);
      }
    });
    EXPECT_EQ(result, c.focus ? NC_DIALOG_CANCEL : NC_DIALOG_OK);
    if (!c.focus) {
      EXPECT_DOUBLE_EQ(f.startZ, -20.0);
    }
  }
}

TEST_F(LatheCycleForms, PartoffDwellSpinsByWholeSeconds) {
  CPartoffFields f;
  // Starting between two whole seconds shows the rounding: the step up lands on 2, not 2.5, and
  // the step down leaves the text as it was.
  f.dwell = 1.5;
  Run(f, [&](CScriptedUser& user) {
    CFormState& s = user.State();
    const CString shown = s.GetItemText(1056);
    user.Spin(1093, 1);
    EXPECT_EQ(s.GetItemText(1056), shown);
    user.Spin(1093, -1);
    EXPECT_EQ(s.GetItemText(1056), "2.000000");
    // Six seconds is over the limit, so Enter does not close the dialog.
    user.Type(1056, "6");
    user.PressEnter();
    EXPECT_FALSE(user.Form().IsEnded());
  });
}

// ---- groove ----------------------------------------------------------------------------

// A lathe with a grooving tool 3 wide and one profile.
class GrooveForms : public LatheCycleForms {
 protected:
  // The base SetUp comes first. The dialog finds the tool width through the document, so the
  // machine has to have its tool defined, selected and attached before a test opens the form.
  void SetUp() override {
    LatheCycleForms::SetUp();
    RegisterToolingClasses();
    RegisterMachineToolClasses();
    machine.SetMachineType(MACHINE_LATHE);
    CTool tool;
    tool.m_nKind = TOOL_Grooving;
    tool.m_dWidth = 3.0;
    machine.DefineTool(1, tool, 0, 0, 0, 0, 1);
    machine.SelectTool(1, 1, 1, FALSE);
    doc.tool = &machine;
    // Marked as a profile so that the groove's profile combo offers it.
    doc.AddContour("WALEK", {{0, 10, 0}, {-20, 10, 0}}).m_nType = CGeometry::kProfile;
  }

  // A radial groove from Z 0 to Z -width at X 20 down to X 16 (radii).
  static CGrooveFields Groove(double width) {
    CGrooveFields f;
    f.start = C3dPoint(0, 20, 0);
    f.end = C3dPoint(-width, 16, 0);
    // Plunge starts off, so a checked plunge box in a test comes from the dialog's own decision
    // about the width.
    f.plunge = 0;
    return f;
  }

  CMachineTool machine;
};

TEST_F(GrooveForms, ChamferStoredNegativeAndShownAgain) {
  CGrooveFields f = Groove(10);
  // ASSERT, because the second run opens from what this one saved.
  ASSERT_EQ(Run(f,
                [&](CScriptedUser& user) {
                  user.Click(1088);  // first lip "Fazowanie"
                  EXPECT_TRUE(user.State().IsItemEnabled(1056));
                  user.Type(1056, "0.5");
                  user.Click(1078);  // first root "Zaokrąglenie"
                  user.Type(1058, "1");
                  user.PressEnter();
                }),
            NC_DIALOG_OK);
  // The sign tells the two corner kinds apart: a chamfer typed as 0.5 is stored as -0.5, a
  // rounding of 1 as +1. Opening again turns -0.5 back into a checked chamfer box and a positive
  // 0.5.
  EXPECT_DOUBLE_EQ(f.lip1, -0.5);
  EXPECT_DOUBLE_EQ(f.root1, 1.0);
  Run(f, [&](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemCheck(1088), 1);
    EXPECT_EQ(s.GetItemText(1088), "Fazowanie");
    EXPECT_DOUBLE_EQ(Length(s, 1056), 0.5);
    EXPECT_EQ(s.GetItemCheck(1078), 1);
    user.Type(1058, "3.5");  // above the tool's width
    user.PressEnter();
    EXPECT_FALSE(user.Form().IsEnded());
    // The refused value is in 1058, yet the focus goes to 1056, the first of the detail fields.
    EXPECT_EQ(s.GetFocusItem(), 1056);
  });
}

TEST_F(GrooveForms, WidthDecidesPlungeAndDetails) {
  struct Case {
    double width;
    const char* profile;  // chosen in the combo, null none
    int plunge;
    bool roots, lips, finish;
  };
  // The tool is 3 wide. With a profile chosen the corner details are switched off and the finish
  // field on, whatever the width; the other rows depend on the width alone.
  const Case cases[] = {
      {10, nullptr, 0, true, true, false},  // tool fits, plunge left alone
      {3, nullptr, 1, true, true, false},   // exactly the tool: plunge
      {2, nullptr, 0, false, true, false},  // too narrow: no roots
      {10, "WALEK", 0, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    CGrooveFields f = Groove(c.width);
    // A stored chamfer makes 1088 come up checked wherever lips are allowed, so the clear box in
    // the profile row is the profile's doing.
    f.lip1 = -0.5;
    Run(f, [&](CScriptedUser& user) {
      CFormState& s = user.State();
      // Index 1 is the fixture's one profile; the entry before it is not a profile.
      if (c.profile) user.Choose(1035, 1);
      EXPECT_EQ(s.GetItemCheck(1024), c.plunge);
      EXPECT_EQ(s.IsItemEnabled(1077), c.roots);
      EXPECT_EQ(s.IsItemEnabled(1086), c.lips);
      EXPECT_EQ(s.IsItemEnabled(1060), c.finish);
      EXPECT_EQ(s.GetItemCheck(1088), c.lips ? 1 : 0);
      user.PressEnter();
    });
    EXPECT_EQ(f.plunge, c.plunge);
    EXPECT_EQ(f.profile, c.profile ? c.profile : "");
  }
}

TEST_F(GrooveForms, TrepanForcesOutsideAndSwitchesCaptions) {
  CGrooveFields f = Groove(10);
  // Starts on the other side, so the 1 read back at the end shows that the trepan forced it.
  f.side = 0;
  EXPECT_EQ(Run(f,
                [&](CScriptedUser& user) {
                  CFormState& s = user.State();
                  EXPECT_EQ(s.GetItemText(1063), "Lewy");
                  EXPECT_EQ(s.GetItemText(1064), "Prawy");
                  EXPECT_TRUE(s.IsItemEnabled(1083));
                  // An axial trepan has a fixed side: 1075 is checked and locked, its alternative
                  // is locked too, and the two corner captions change from left and right to
                  // outside and inside.
                  user.Click(1085);  // "Axial Trepan"
                  EXPECT_EQ(s.GetItemCheck(1075), 1);
                  EXPECT_FALSE(s.IsItemEnabled(1075));
                  EXPECT_FALSE(s.IsItemEnabled(1083));
                  EXPECT_EQ(s.GetItemText(1063), "Outside");
                  EXPECT_EQ(s.GetItemText(1064), "Inside");
                  user.Click(1017);
                }),
            NC_DIALOG_PICK);
  EXPECT_EQ(f.nPickCode, GROOVE_PICK_PROFILE);
  EXPECT_EQ(f.radial, 0);
  EXPECT_EQ(f.side, 1);
}

// In expression mode a corner that does not evaluate is told once on
// leaving it and does not block OK.
TEST_F(GrooveForms, UnknownCornerIsToldAndDoesNotBlock) {
  CGrooveFields f = Groove(10);
  f.bExpression = true;
  f.exStartZ = CExprString(0.0, 0);
  f.exStartX = CExprString(20.0, 1);
  f.exEndZ = CExprString(-10.0, 0);
  f.exEndX = CExprString(16.0, 1);
  EXPECT_EQ(Run(f,
                [&](CScriptedUser& user) {
                  // All four stored corners evaluate, so opening is silent. The exact comparison
                  // below then proves that one bad corner gives one message.
                  EXPECT_TRUE(messages.Ids().empty());
                  user.Type(1054, "depth*2");
                  user.Leave();
                  EXPECT_EQ(messages.Ids(), std::vector<UINT>({IDS_OP_EXPRESSION_FAILED}));
                  user.PressEnter();
                }),
            NC_DIALOG_OK);
}

// ---- bar feeder and part catcher -------------------------------------------------------------

TEST_F(LatheCycleForms, BarfeedPauseLimits) {
  struct Case {
    const char* ms;
    bool pause;
    int result;
  };
  // The upper limit of 10000 is inclusive and holds with the pause off as well. Zero is refused
  // only when a pause is asked for, as the last two rows show.
  const Case cases[] = {{"10000", true, NC_DIALOG_OK}, {"10001", false, NC_DIALOG_CANCEL},
                        {"0", true, NC_DIALOG_CANCEL}, {"0", false, NC_DIALOG_OK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    CBarfeedFields f;
    const int result = Run(f, [&](CScriptedUser& user) {
      user.Type(1053, c.ms);
      if (c.pause) user.Click(1028);
      user.PressEnter();
    });
    EXPECT_EQ(result, c.result);
    // The flag is compared just for accepted rows, since a refused dialog ends as cancelled.
    if (result == NC_DIALOG_OK) {
      EXPECT_EQ(f.bPause, c.pause);
    }
  }
}

TEST_F(LatheCycleForms, PartCatcherRadios) {
  CPartCatcherFields f;
  f.open = 0;
  EXPECT_EQ(Run(f,
                [&](CScriptedUser& user) {
                  // 1083 stands for the value 0 and 1075 for 1. The chuck dialog below uses the
                  // same pair and is tried in the opposite direction.
                  EXPECT_EQ(user.State().GetItemCheck(1083), 1);
                  user.Click(1075);
                  user.PressEnter();
                }),
            NC_DIALOG_OK);
  EXPECT_EQ(f.open, 1);
}

TEST_F(LatheCycleForms, ChuckRadios) {
  CChuckFields f;
  f.state = 1;
  EXPECT_EQ(Run(f,
                [&](CScriptedUser& user) {
                  EXPECT_EQ(user.State().GetItemCheck(1075), 1);
                  user.Click(1083);
                  user.PressEnter();
                }),
            NC_DIALOG_OK);
  EXPECT_EQ(f.state, 0);
}

TEST_F(LatheCycleForms, TailstockDrawingList) {
  CTempFolder folder{"tailstockform"};
  const char* saved = std::getenv("TESSALY_DATA_DIR");
  // Copied into a string at once, because setenv may invalidate the pointer that getenv returned.
  const std::string previous = saved ? saved : "";
  ASSERT_EQ(::setenv("TESSALY_DATA_DIR", folder.GetPath().GetString(), 1), 0);
  ASSERT_EQ(CFolder::Create(folder.Child("Drawings").GetString()), CFolder::Created);
  // Three names end in .dra and one in .xml; the list must hold 3 entries, so the last is left
  // out.
  for (const char* name : {"A.dra", "KONIK_1.dra", "KONIK_2.dra", "KONIK_3.xml"})
    std::ofstream(folder.Child((std::string("Drawings/") + name).c_str()).GetString()) << "x";

  CTailstockFields f;
  // Lower case and without an ending: the match is by beginning and ignores case. A.dra takes
  // index 0, which puts KONIK_1.dra at 1.
  f.drawingName = "konik";
  f.advance = 0;
  f.position = 200;
  EXPECT_EQ(Run(f,
                [&](CScriptedUser& user) {
                  CFormState& s = user.State();
                  EXPECT_EQ(s.GetItemStringCount(1035), 3);
                  EXPECT_EQ(s.GetItemSelection(1035), 1);  // the first beginning with the name
                  EXPECT_FALSE(s.IsItemEnabled(1035));
                  EXPECT_EQ(s.GetItemCheck(1083), 1);
                  // The list stays locked until the drawing is switched on here; the stored name
                  // is shown as selected even before that.
                  user.Click(1024);
                  EXPECT_TRUE(s.IsItemEnabled(1035));
                  user.Choose(1035, 2);
                  user.Click(1075);
                  user.Type(1042, "150");
                  user.PressEnter();
                }),
            NC_DIALOG_OK);
  EXPECT_TRUE(f.bUseDrawing);
  // The chosen entry is saved as the full file name, replacing the shorter name the dialog was
  // opened with.
  EXPECT_EQ(f.drawingName, "KONIK_2.dra");
  EXPECT_EQ(f.advance, 1);
  EXPECT_DOUBLE_EQ(f.position, 150);
  // The variable belongs to the whole process, so it is put back for tests that run later.
  if (previous.empty()) {
    ::unsetenv("TESSALY_DATA_DIR");
  } else {
    ::setenv("TESSALY_DATA_DIR", previous.c_str(), 1);
  }
}

}  // namespace

namespace {

// ---- part-surface warning ---------------------------------------------------------------

TEST_F(LatheCycleForms, PartSurfaceWarningTakesItsBoxOnlyOnOk) {
  CPSPWarningFields f;
  EXPECT_EQ(Run(f, [](CScriptedUser& user) {
              EXPECT_EQ(user.State().GetItemCheck(1024), 0);
              EXPECT_EQ(user.State().GetItemImage(IDI_PSP_WARNING), static_cast<UINT>(IDI_PSP_WARNING));
              user.Click(1024);
              user.Click(IDCANCEL);
            }),
            IDCANCEL);
  EXPECT_EQ(f.dontShowAgain, 0);
  // Opens from the same fields. Had the cancelled tick been kept, this single click would clear
  // the box and the result would be 0 instead of 1.
  EXPECT_EQ(Run(f, [](CScriptedUser& user) {
              user.Click(1024);
              user.PressEnter();
            }),
            IDOK);
  EXPECT_EQ(f.dontShowAgain, 1);
}

}  // namespace
