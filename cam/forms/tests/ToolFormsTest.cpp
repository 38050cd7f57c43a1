// The tool dialogs run headless: the milling tool's kind rules,
// description and checks, the turning tool's inserts, mirroring and
// approach code, and the tool change dialogs' feed coupling, registers and
// constant surface speed.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/DataExchange.h"
#include "core/TempFile.h"
#include "forms/CamForms.h"
#include "forms/FieldExchange.h"
#include "forms/NumberFields.h"
#include "forms/ScriptedFormHost.h"
#include "forms/ToolForms.h"
#include "FormsTestSupport.h"
#include "machine/MachineTools.h"
#include "ncops/NcToolOps.h"
#include "testing/OperationTestDocument.h"

namespace {

// Supplies the document that the tool dialogs ask for machine kind, units, geometry and tool list,
// and that the tests adjust before a run. A test fills a fields structure or a tool definition,
// queues a script, and runs the dialog on this document; the script checks the controls, and the
// code after the run checks what was stored. The machine kind is read at the time of the call, so
// changing machine.nMachineType before the run is enough. Tools defined on the machine appear in
// the tool change lists.
class ToolFormsDocument : public OpsTestDocument, public CNcToolDocument {
 public:
  bool hasExtent = false;
  C3dRect extent;
  int units = 0;

  ToolFormsDocument() { tool = &machine; }
  CGeometry* FindGeometry(const char* name, int mask) override { return OpsTestDocument::FindGeometry(name, mask); }
  int GetMachineKind() const override { return machine.nMachineType; }
  // As the program's document: the new units apply to every field.
  void SetUnits(int u) override {
    // Recorded so that a test can see the units both during the dialog and after it has closed.
    units = u;
    formstest::Units(u, 1, true);
  }
  bool GetGeometryExtents(C3dRect& out) override {
    // Without an extent, out is left untouched and only the return value tells the caller.
    if (hasExtent) out = extent;
    return hasExtent;
  }
};

// Reads a control back as a length through the forms' own parser, so that checks compare numbers
// and don't depend on the unit suffix or the number of decimals.
double Number(const CFormState& s, int id) {
  double value = 0.0;
  GetLengthField(s, id, value);
  return value;
}

// The same for values that are not lengths; the tests also read the thread value and the spindle
// speed with it.
double Angle(const CFormState& s, int id) {
  double value = 0.0;
  GetAngleField(s, id, value);
  return value;
}

// Fixture for the milling, turning and tool change dialogs. It starts as a milling machine, type
// 1; tests that need a lathe set type 2 themselves. The machine tool classes are registered along
// with the forms, and the scoped host makes RunNcDialog and Edit play the queued script.
class ToolForms : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    formstest::Units(kUnitsMillimetres, 1, true);
    RegisterCamForms();
    RegisterMachineToolClasses();
    doc.machine.nMachineType = 1;
  }

  // The second value goes into m_dRadius, whose meaning depends on the kind: a tip radius for an
  // end mill, the smallest diameter for the chamfer kind 13, the thread value for a thread mill.
  static CDefineToolFields MillingTool(int kind, double diameter, double lead = 0.0, double second = 0.0) {
    CDefineToolFields f;
    f.bTurning = FALSE;
    f.tool.m_nKind = kind;
    f.tool.m_dDiameter = diameter;
    f.tool.m_dLead = lead;
    f.tool.m_dRadius = second;
    f.tool.m_strDescription = "Narzędzie";
    f.nToolNumber = 1;
    return f;
  }

  // The hand is not set here, because the dialog works out side and hand from the approach code.
  static CDefineToolFields TurningTool(int turret, int approach) {
    CDefineToolFields f;
    f.bTurning = TRUE;
    f.bNotLathe = FALSE;
    f.tool.m_nKind = 6;
    f.nToolNumber = 3;
    f.nTurret = turret;
    f.nApproach = approach;
    return f;
  }

  CScriptedFormHost host;
  CScopedNcEditHost scopedHost{host};
  ToolFormsDocument doc;
};

// ---- milling tool ---------------------------------------------------------------

TEST_F(ToolForms, MillingKindChoiceSetsLeadAndSecondValue) {
  // Expected state after clicking one kind radio on a 10 mm drill. slotShown tells whether the
  // second value's control 1058 stays visible.
  struct Case {
    int radio;
    double lead, second, cutDepth;
    bool slotShown;
  };
  for (const Case& c : {Case{1083, 5.0, 5.0, 60.0, true},     // ball-nosed: D/2 and D/2
                        Case{1075, 0.0, 0.0, 60.0, true},     // end mill
                        Case{1087, 2.0, 4.0, 10.0, true},     // centre drill: cut depth D
                        Case{1085, 0.0, 0.0, 60.0, false}}) {  // reamer
    SCOPED_TRACE(c.radio);
    // The starting lead of 3 differs from the lead expected in each case, so an unchanged control
    // would fail the check.
    CDefineToolFields f = MillingTool(3, 10.0, 3.0);
    f.tool.m_dCutDepth = 60.0;
    EXPECT_EQ(NcFormTemplateId(f), static_cast<UINT>(IDD_DEFINE_MILLING_TOOL));
    host.QueueScript([&](CScriptedUser& user) {
      CFormState& s = user.State();
      EXPECT_FALSE(s.IsItemVisible(1059));  // no turret on a milling machine
      user.Click(c.radio);
      // Read before Enter: the click itself rewrites the controls, and OK then stores them.
      EXPECT_NEAR(Number(s, 1053), c.lead, 1e-9);
      EXPECT_NEAR(Number(s, 1058), c.second, 1e-9);
      EXPECT_EQ(s.IsItemVisible(1058), c.slotShown);
      user.PressEnter();
    });
    ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
    EXPECT_NEAR(f.tool.m_dLead, c.lead, 1e-9);
    // The reamer hides the second value, and the stored one must be 0 all the same.
    EXPECT_NEAR(f.tool.m_dRadius, c.second, 1e-9);
    EXPECT_NEAR(f.tool.m_dCutDepth, c.cutDepth, 1e-9);
  }
}

TEST_F(ToolForms, ChamferAngleAndSmallestDiameterGoBothWays) {
  CDefineToolFields f = MillingTool(3, 20.0);
  host.QueueScript([](CScriptedUser& user) {
    CFormState& s = user.State();
    // Choosing the chamfer kind for D = 20 gives a smallest diameter of 10 and an angle of 90
    // degrees. The lead follows as (20 - 10) / 2 / tan(45°) = 5, which is what gets stored; the
    // angle itself is only shown.
    user.Click(1080);
    EXPECT_TRUE(s.IsItemVisible(1044));
    EXPECT_FALSE(s.IsItemVisible(1058));
    EXPECT_NEAR(Angle(s, 1044), 90.0, 1e-9);
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
  EXPECT_EQ(f.tool.m_nKind, 13);
  EXPECT_NEAR(f.tool.m_dLead, 5.0, 1e-9);
  EXPECT_NEAR(f.tool.m_dRadius, 10.0, 1e-9);

  // Reopened it shows 90 again; a lead of 0 shows 180; an angle below 10 is refused.
  for (double lead : {5.0, 0.0}) {
    CDefineToolFields again = MillingTool(13, 20.0, lead, 10.0);
    host.QueueScript([lead](CScriptedUser& user) {
      // The angle is worked out from the stored lead and the two diameters: 2 * atan(5 / 5) = 90
      // degrees. A lead of 0 makes the cone flat, which is 180.
      EXPECT_NEAR(Angle(user.State(), 1044), lead == 0.0 ? 180.0 : 90.0, 1e-9);
      user.Type(1044, "5");
      user.Leave();
      user.PressEnter();
    });
    // The refused angle keeps the dialog open, so the script runs out and the host cancels.
    EXPECT_EQ(RunNcDialog(&doc, again), IDCANCEL);
  }
  EXPECT_EQ(messages.Ids().back(), IDS_NUMBER_RANGE);
  // With the smallest diameter equal to the tool diameter there is no cone left, so the angle is
  // 0.
  EXPECT_NEAR(ChamferAngle(20.0, 5.0, 20.0), 0.0, 1e-12);
}

TEST_F(ToolForms, AutomaticDescriptions) {
  // One call of the description function: the kind picks the name and the diameter picks the form
  // of the size.
  struct Case {
    int kind;
    double diameter;
    bool fractions;
    const char* text;
  };
  for (const Case& c : {Case{1, 25.4, true, "Ball Nosed End Mill (1\" Dia)"},
                        Case{0, 34.925, true, "Frez trzpieniowy (1.3/8\" Dia)"},
                        Case{3, -6.35, true, "Twist Drill / Center Drill (-0.1/4\" Dia)"},
                        Case{0, 25.4, false, "Frez trzpieniowy (pole Dia)"},
                        Case{2, 12.0, true, "Slot Drill (12mm Dia)"},
                        Case{2, 12.4, false, "Slot Drill (12.4mm Dia)"},
                        Case{2, 12.3, true, "Slot Drill (pole Dia)"}}) {
    SCOPED_TRACE(c.text);
    // Inch sizes are written as whole part, point, fraction: 34.925 / 25.4 = 1.375 gives 1.3/8,
    // and -6.35 gives -0.1/4. With fractions off, 25.4 falls back to the text passed in, here
    // "pole", and 12.3 does so even with them on.
    EXPECT_EQ(MillingToolDescription(c.kind, c.diameter, "pole", c.fractions), c.text);
  }
  // "<>" is replaced when the dialog opens; a new diameter rewrites it.
  CDefineToolFields f = MillingTool(0, 12.0);
  f.tool.m_strDescription = "<>";
  host.QueueScript([](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemText(1056), "Frez trzpieniowy (12mm Dia)");
    user.Type(1042, "8");
    // Leaving the diameter field is what passes the new value on to the description.
    user.Leave();
    EXPECT_EQ(s.GetItemText(1056), "Frez trzpieniowy (8mm Dia)");
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
  EXPECT_EQ(f.tool.m_strDescription, "Frez trzpieniowy (8mm Dia)");
}

TEST_F(ToolForms, MillingChecksInOrderAndNumberSpin) {
  // A lathe needs a turret, after the tool number.
  doc.machine.nMachineType = 2;
  CDefineToolFields f = MillingTool(0, 10.0, 0.0, 6.0);  // tip radius over D/2 as well
  // Together with machine type 2 this makes the dialog show the turret choice.
  f.bNotLathe = FALSE;
  // Three things are wrong or at a limit from the start: the number is at its top, no turret is
  // chosen, and the tip radius 6 exceeds 10 / 2. Correcting them one at a time shows the order of
  // the checks.
  f.nToolNumber = 1024;
  host.QueueScript([&](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_TRUE(s.IsItemVisible(1059));
    // A spin step of -1 counts upwards. 1024 is the highest number, so the text stays and the form
    // beeps instead.
    user.Spin(1093, -1);
    EXPECT_EQ(s.GetItemText(1057), "1024");
    EXPECT_EQ(s.Beeps().size(), 1u);
    user.Type(1057, "2000");
    user.PressEnter();
    EXPECT_EQ(messages.Ids().back(), AFX_IDP_PARSE_INT_RANGE);
    user.Type(1057, "7");
    user.PressEnter();
    // The turret is asked for only once the number passes; the radius, still wrong, is not
    // reported yet.
    EXPECT_EQ(messages.Ids().back(), IDS_TOOL_NO_TURRET);
    user.Click(1078);
    user.PressEnter();
    EXPECT_EQ(messages.Ids().back(), IDS_NUMBER_RANGE);
    // The focus goes to the refused radius, so the user can correct it at once.
    EXPECT_EQ(s.GetFocusItem(), 1058);
    user.Type(1058, "2");
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
  EXPECT_EQ(f.nToolNumber, 7);
  EXPECT_EQ(f.nTurret, 1);
  EXPECT_NEAR(f.tool.m_dRadius, 2.0, 1e-9);
}

TEST_F(ToolForms, ThreadMillsKeepTheirThreadValue) {
  // The thread value shows for a thread mill (12) and is its second value,
  // checked to 0..30; a single-point thread mill (15) stores 0.
  struct Case {
    // The radio to click, the kind it stands for, whether 1051 is visible, and the second value
    // stored on OK.
    int radio, kind;
    bool shown;
    double stored;
  };
  for (const Case& c : {Case{1079, 12, true, 20.0}, Case{1081, 15, false, 0.0}}) {
    SCOPED_TRACE(c.kind);
    CDefineToolFields f = MillingTool(3, 10.0, 3.0);
    host.QueueScript([&](CScriptedUser& user) {
      CFormState& s = user.State();
      user.Click(c.radio);
      EXPECT_EQ(s.IsItemVisible(1051), c.shown);
      EXPECT_FALSE(s.IsItemVisible(1058));
      // The control holds 5 for both kinds, even where it is hidden. For kind 15 the stored 0
      // therefore shows that the hidden text is not taken over.
      EXPECT_NEAR(Angle(s, 1051), 5.0, 1e-9);
      if (c.shown) {
        user.Type(1051, "45");
        user.Leave();
        user.PressEnter();
        EXPECT_EQ(messages.Ids().back(), IDS_NUMBER_RANGE);
        EXPECT_EQ(s.GetFocusItem(), 1051);
        user.Type(1051, "20");
        user.Leave();
      }
      user.PressEnter();
    });
    ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
    EXPECT_EQ(f.tool.m_nKind, c.kind);
    // The lead of 3 from the drill must not survive the change to a thread mill.
    EXPECT_NEAR(f.tool.m_dLead, 0.0, 1e-9);
    EXPECT_NEAR(f.tool.m_dRadius, c.stored, 1e-9);
  }
}

// The user's "Drawings" folder with two holder drawings, for a test's
// lifetime.
class DrawingsFolder {
 public:
  // The environment variable directs the program's data folder to m_root, which is already built
  // when this body runs. The files are created out of order and with a text file among them, so
  // the list's sorting and filtering are tested too.
  DrawingsFolder() {
    ::setenv("TESSALY_DATA_DIR", m_root.GetPath().GetString(), 1);
    // Must come before the files, since an output stream doesn't create missing directories.
    std::filesystem::create_directories(m_root.Child("Drawings").GetString());
    for (const char* name : {"Uchwyt B.dra", "Uchwyt A.dra", "notatka.txt"})
      std::ofstream(m_root.Child((std::string("Drawings/") + name).c_str()).GetString()) << "x";
  }
  // This body runs before m_root is destroyed, so the variable stops naming the folder while the
  // folder object still exists.
  ~DrawingsFolder() { ::unsetenv("TESSALY_DATA_DIR"); }

 private:
  CTempFolder m_root{"tool-drawings"};
};

TEST_F(ToolForms, AnotherHolderDrawingStartsFromTheDefaultTool) {
  // Has to exist before the dialog opens, because the list of drawings is filled from this folder.
  DrawingsFolder drawings;
  // Milling: a new drill with the drawing; the same drawing again changes
  // nothing.
  CDefineToolFields f = MillingTool(1, 10.0, 5.0, 5.0);
  f.tool.m_strDrawingName = "Uchwyt B";
  host.QueueScript([](CScriptedUser& user) {
    CFormState& s = user.State();
    // One leading entry, then "Uchwyt A" at 1 and "Uchwyt B" at 2; the text file is left out.
    ASSERT_EQ(s.GetItemStringCount(1035), 3);
    EXPECT_EQ(s.GetItemSelection(1035), 2);
    user.Choose(1035, 2);
    // Still 10 and not the default 12, so choosing the current drawing again did not reset the
    // tool.
    EXPECT_NEAR(Number(s, 1042), 10.0, 1e-9);
    user.Choose(1035, 1);
    // 1084 is the radio of the drill, kind 3; the controls below hold that default tool's values,
    // replacing the ball-nosed mill's.
    EXPECT_EQ(s.GetItemCheck(1084), 1);
    EXPECT_NEAR(Number(s, 1042), 12.0, 1e-9);
    EXPECT_NEAR(Number(s, 1053), 3.0, 1e-9);
    EXPECT_NEAR(Number(s, 1054), 120.0, 1e-9);
    EXPECT_NEAR(Number(s, 1055), 60.0, 1e-9);
    EXPECT_EQ(s.GetItemText(1056), "Twist Drill / Center Drill");
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
  EXPECT_EQ(f.tool.m_nKind, 3);
  EXPECT_EQ(f.tool.m_strDrawingName, "Uchwyt A");
  EXPECT_NEAR(f.tool.m_dDiameter, 12.0, 1e-9);

  // Turning: the default insert with the drawing, the side by the kind.
  CDefineToolFields g = TurningTool(2, 2);
  g.tool.m_nKind = 7;
  g.tool.m_dPrimaryAngle = 95.0;
  // Angle, tip radius and X offset all start away from the defaults, so the script can see that
  // they were replaced.
  g.tool.m_dTipRadius = 0.4;
  g.tool.m_dXOffset = 0.4;
  host.QueueScript([](CScriptedUser& user) {
    CFormState& s = user.State();
    user.Choose(1035, 2);
    EXPECT_NEAR(Angle(s, 1053), 275.0, 1e-9);
    EXPECT_NEAR(Angle(s, 1054), 80.0, 1e-9);
    EXPECT_NEAR(Number(s, 1055), 0.8, 1e-9);
    EXPECT_NEAR(Number(s, 1057), -0.8, 1e-9);
    EXPECT_NEAR(Number(s, 1059), 5.0, 1e-9);
    EXPECT_EQ(s.GetItemCheck(1089), 1);  // X offset not positive: the front
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, g), IDOK);
  EXPECT_EQ(g.tool.m_strDrawingName, "Uchwyt B");
  EXPECT_NEAR(g.tool.m_dTipRadius, 0.8, 1e-9);
  EXPECT_EQ(g.tool.m_nHand, TOOL_HAND_RIGHT);
}

TEST_F(ToolForms, SwitchedUnitsLastWhileTheDialogIsOpen) {
  // Switch Units shows the fields in inches; however the dialog ends the
  // document is back in millimetres, and Cancel keeps the tool as it was.
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    // 12.7 mm is exactly 0.5 in, so the switched text has no rounding in it.
    CNC_DefineTool definition(3, 4, 12.7, 0.0, 120.0, 60.0, 0.0, "Wiertło", TRUE, 0);
    definition.SetMachineTool(&doc.machine);
    host.QueueScript([&](CScriptedUser& user) {
      CFormState& s = user.State();
      user.Click(IDC_SWITCH_UNITS);
      EXPECT_EQ(doc.units, kUnitsInches);
      EXPECT_EQ(s.GetItemText(1042), "0.5 in");
      user.Type(1042, "1");
      // The typed 1 is read in the units shown at this moment, so it means 25.4 mm.
      user.Leave();
      if (ok) user.PressOK();
      else user.PressCancel();
    });
    int pick = 0, option = 0;
    // Edit works on the definition itself, unlike the tests that hand a fields structure to
    // RunNcDialog.
    EXPECT_EQ(definition.Edit(&doc, pick, option, FALSE), ok ? NC_DIALOG_OK : NC_DIALOG_CANCEL);
    // The units apply to fields outside this dialog too, so they must be put back after Cancel as
    // well as after OK.
    EXPECT_EQ(doc.units, kUnitsMillimetres);
    EXPECT_NEAR(definition.m_Tool.m_dDiameter, ok ? 25.4 : 12.7, 1e-9);
  }
}

TEST_F(ToolForms, UntouchedFieldsKeepTheirExactValueThroughSwitchedUnits) {
  // Only what the user types is read from the shown text: a 12 mm end mill
  // shown as "0.472 in" stays 12 mm, and a length with more decimals than
  // shown stays as it was.
  struct Case {
    // switches counts the clicks on Switch Units before anything is typed; a null typed leaves the
    // diameter alone.
    const char* name;
    int switches;
    const char* typed;  // into the diameter, in the units then shown
    double diameter;
  };
  const Case cases[] = {
      {"untouched", 0, nullptr, 12.0},
      {"switched once", 1, nullptr, 12.0},
      {"switched twice", 2, nullptr, 12.0},
      {"typed in inches", 1, "0.5", 12.7},
      {"the shown text typed again", 1, "0.472", 0.472 * 25.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CNC_DefineTool definition(0, 4, 12.0, 0.0, 120.12345, 60.0, 0.0, "Frez", TRUE, 0);
    definition.SetMachineTool(&doc.machine);
    host.QueueScript([&](CScriptedUser& user) {
      CFormState& s = user.State();
      for (int i = 0; i < c.switches; ++i) user.Click(IDC_SWITCH_UNITS);
      // An even number of switches ends in millimetres, an odd one in inches. 12 / 25.4 = 0.47244
      // is shown as 0.472, and reading that text back would give 11.9888 mm.
      EXPECT_EQ(s.GetItemText(1042), c.switches % 2 ? "0.472 in" : "12.0 mm");
      if (c.typed) {
        // Typing counts as input even when the text equals the one shown, so "0.472" does store
        // 11.9888.
        user.Type(1042, c.typed);
        user.Leave();
      }
      user.PressOK();
    });
    int pick = 0, option = 0;
    ASSERT_EQ(definition.Edit(&doc, pick, option, FALSE), NC_DIALOG_OK);
    EXPECT_EQ(doc.units, kUnitsMillimetres);
    EXPECT_DOUBLE_EQ(definition.m_Tool.m_dDiameter, c.diameter);
    // Compared exactly, because an untouched length must not pass through its text, which has
    // fewer decimals.
    EXPECT_EQ(definition.m_Tool.m_dLength, 120.12345);
    EXPECT_EQ(definition.m_Tool.m_dCutDepth, 60.0);
  }
}

// ---- turning tool ----------------------------------------------------------------

TEST_F(ToolForms, TurningInsertFollowsTheTurret) {
  // What choosing the turning insert must fill in for each turret. The two rows mirror each other:
  // 85 is 360 - 275, and the included angle and X offset change sign.
  struct Case {
    int turret;
    double primary, included, x;
    int side;
  };
  for (const Case& c : {Case{1, 85.0, -80.0, 0.8, 2}, Case{2, 275.0, 80.0, -0.8, 1}}) {
    SCOPED_TRACE(c.turret);
    CDefineToolFields f = TurningTool(c.turret, 2);
    // Starts as kind 7, so the click on the radio for kind 6 is a real change.
    f.tool.m_nKind = 7;
    EXPECT_EQ(NcFormTemplateId(f), static_cast<UINT>(IDD_DEFINE_TURN_TOOL));
    host.QueueScript([&](CScriptedUser& user) {
      CFormState& s = user.State();
      user.Click(1075);
      EXPECT_NEAR(Angle(s, 1053), c.primary, 1e-9);
      EXPECT_NEAR(Angle(s, 1054), c.included, 1e-9);
      EXPECT_NEAR(Number(s, 1057), c.x, 1e-9);
      EXPECT_EQ(s.GetItemCheck(c.side == 1 ? 1089 : 1090), 1);
      EXPECT_EQ(s.GetItemText(1044), "Turning tool");
      user.PressEnter();
    });
    ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
    EXPECT_EQ(f.tool.m_nKind, 6);
    // The approach code is not a control; it is put together on OK from the side and the hand,
    // here the fixed hand 2.
    EXPECT_EQ(f.nApproach, ApproachFromSideAndHand(c.side, 2));
  }
}

TEST_F(ToolForms, HandAndSideMirrorTheInsertAndGiveTheApproach) {
  // Opened with code 7 on the rear side; a left hand turns 275 into 265.
  CDefineToolFields f = TurningTool(2, 7);
  // The hand mirrors the angle along Z: 180 - 275 = -95, which is 265 as a positive angle. The Z
  // offset changes sign with it.
  f.tool.m_dPrimaryAngle = 275.0;
  f.tool.m_dZOffset = 0.8;
  host.QueueScript([](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemCheck(1090), 1);
    user.Click(1087);
    EXPECT_NEAR(Angle(s, 1053), 265.0, 1e-9);
    EXPECT_NEAR(Number(s, 1056), -0.8, 1e-9);
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
  EXPECT_EQ(f.tool.m_nHand, TOOL_HAND_LEFT);
  // Code 7 is side 2 without a hand; with the left hand the same side gives 6.
  EXPECT_EQ(f.nApproach, 6);

  // The front side mirrors the X offset; no hand cannot be saved.
  CDefineToolFields g = TurningTool(2, 2);
  g.tool.m_dXOffset = -0.8;
  host.QueueScript([](CScriptedUser& user) {
    CFormState& s = user.State();
    // Changing the side mirrors X where changing the hand mirrored Z, so -0.8 becomes 0.8.
    user.Click(1090);
    EXPECT_NEAR(Number(s, 1057), 0.8, 1e-9);
    user.Click(1088);
    user.PressEnter();
    EXPECT_EQ(s.GetFocusItem(), 1086);
  });
  // The missing hand is refused on OK, and the script ends with the dialog open.
  EXPECT_EQ(RunNcDialog(&doc, g), IDCANCEL);
  EXPECT_EQ(messages.Ids().back(), IDS_TOOL_NO_HAND);

  struct Code {
    int side, hand, approach;
  };
  for (const Code& c : {Code{1, 0, 3}, Code{1, 1, 4}, Code{1, 2, 2}, Code{2, 0, 7}, Code{2, 1, 6}, Code{2, 2, 8}}) {
    EXPECT_EQ(ApproachFromSideAndHand(c.side, c.hand), c.approach);
    // The second argument is the side to use when the code doesn't tell. It is 0 here, so a match
    // must come from the code itself.
    EXPECT_EQ(SideFromApproach(c.approach, 0), c.side);
  }
  // Code 5 belongs to neither side, so the side passed in comes back.
  EXPECT_EQ(SideFromApproach(5, 2), 2);
}

TEST_F(ToolForms, TipRadiusSetsOffsetsAndButtonWidth) {
  CDefineToolFields f = TurningTool(2, 2);
  host.QueueScript([](CScriptedUser& user) {
    CFormState& s = user.State();
    user.Click(1079);  // button tool
    // A button tool is round, so its width is twice the tip radius and can't be typed.
    EXPECT_FALSE(s.IsItemEnabled(1058));
    user.Type(1055, "4");
    user.Leave();
    // A tip radius of 4 gives the width 8 and offsets of 4 in size; the X offset is negative for
    // this turret.
    EXPECT_NEAR(Number(s, 1058), 8.0, 1e-9);
    EXPECT_NEAR(Number(s, 1056), 4.0, 1e-9);
    EXPECT_NEAR(Number(s, 1057), -4.0, 1e-9);
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
  EXPECT_NEAR(f.tool.m_dWidth, 8.0, 1e-9);

  // A grooving tool's tip radius may not exceed half its width.
  CDefineToolFields g = TurningTool(2, 2);
  host.QueueScript([](CScriptedUser& user) {
    user.Click(1084);
    user.Type(1055, "3");
    user.Leave();
    user.PressEnter();
  });
  EXPECT_EQ(RunNcDialog(&doc, g), IDCANCEL);
  EXPECT_EQ(messages.Ids().back(), IDS_NUMBER_RANGE);
}

// ---- tool change ------------------------------------------------------------------

TEST_F(ToolForms, MillingToolChangeCouplesFeedsThroughTheSpeed) {
  // The speed to type and the text both feeds per minute must then show.
  struct Case {
    const char* speed;
    const char* perMinute;
  };
  for (const Case& c : {Case{"1000", "100.0 mm/min"}, Case{"0", "0.0 mm/min"}}) {
    SCOPED_TRACE(c.speed);
    CSelectMillingToolFields f;
    f.nFeedMode = 0;
    f.dFeedPerRev = 0.1;
    f.dPlungePerRev = 0.1;
    f.dSpeed = 500;
    f.nDirection = 2;
    host.QueueScript([&](CScriptedUser& user) {
      CFormState& s = user.State();
      EXPECT_EQ(s.GetItemCheck(1075), 1);  // a stored 2 shows clockwise
      // In feed mode 0 the feed per revolution is the input and the one per minute is derived, so
      // its control is disabled.
      EXPECT_FALSE(s.IsItemEnabled(1056));
      user.Type(1055, c.speed);
      user.Leave();
      // 0.1 mm per revolution at 1000 revolutions gives 100 mm/min; the stored 500 would give 50.
      // The plunge feed follows by the same rule.
      EXPECT_EQ(s.GetItemText(1056), c.perMinute);
      EXPECT_EQ(s.GetItemText(1058), c.perMinute);
      user.PressEnter();
    });
    const int result = RunNcDialog(&doc, f);
    // Wrapped in a string so that the texts are compared and not the pointers.
    if (std::string(c.speed) == "0") {
      EXPECT_EQ(result, IDCANCEL);  // no speed, no tool change
      EXPECT_EQ(messages.Ids().back(), IDS_NUMBER_ABOVE);
    } else {
      ASSERT_EQ(result, IDOK);
      EXPECT_NEAR(f.dFeed, 100.0, 1e-9);
    }
  }
}

TEST_F(ToolForms, PickedToolSetsBothRegisters) {
  CTool tool;
  tool.m_strDescription = "Frez";
  // Numbers 5 and 12 differ from the list positions 0 and 1, so a mix-up of position and tool
  // number would show.
  doc.machine.DefineTool(5, tool, 0, 0, 0, 0, 0);
  doc.machine.DefineTool(12, tool, 0, 0, 0, 0, 0);
  CSelectMillingToolFields f;
  f.nTool = 5;
  f.dSpeed = 1000;
  f.dFeed = f.dPlungeFeed = 100;
  host.QueueScript([](CScriptedUser& user) {
    CFormState& s = user.State();
    ASSERT_EQ(s.GetItemStringCount(1035), 2);
    EXPECT_EQ(s.GetItemSelection(1035), 0);
    user.Choose(1035, 1);
    EXPECT_EQ(s.GetItemText(1053), "12");
    EXPECT_EQ(s.GetItemText(1054), "12");
    // A step of +1 counts down, so one register goes from 12 to 11 while the tool number and the
    // other register stay at 12.
    user.Spin(1094, 1);
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
  EXPECT_EQ(f.nTool, 12);
  EXPECT_EQ(f.nRadiusOffset, 11);
  EXPECT_EQ(f.nLengthOffset, 12);
}

TEST_F(ToolForms, TurningToolChangeSetsRegistersAndCouplesFeeds) {
  CTool tool;
  tool.m_strDescription = "Nóż";
  doc.machine.nMachineType = 2;
  doc.machine.DefineTool(3, tool, 0, 0, 0, 0, 2);
  doc.machine.DefineTool(12, tool, 0, 0, 0, 0, 2);
  // A left field gives the other feed through the spindle speed; a speed of
  // 0 gives 0.
  struct Case {
    // The field that is left, its new text, and the other field with the value it must take. Feed
    // mode 0 keeps the feed per revolution and derives the one per minute; mode 1 does the
    // reverse.
    int feedMode, field;
    const char* text;
    int derived;
    double value;
  };
  for (const Case& c : {Case{0, 1054, "1000", 1055, 200.0},  // per revolution: F = f × S
                        Case{1, 1054, "500", 1057, 0.2},     // per minute: f = F / S
                        Case{1, 1054, "0", 1057, 0.0},
                        Case{1, 1055, "50", 1057, 0.05},
                        Case{0, 1057, "0.3", 1055, 300.0}}) {
    SCOPED_TRACE(c.text);
    CSelectTurningToolFields f;
    f.nTool = 3;
    f.dSpeed = 1000;
    f.nFeedMode = c.feedMode;
    f.dFeed = 100;
    f.dFeedPerRev = 0.2;
    host.QueueScript([&](CScriptedUser& user) {
      CFormState& s = user.State();
      EXPECT_EQ(s.GetItemSelection(1035), 0);
      user.Choose(1035, 1);
      EXPECT_EQ(s.GetItemText(1042), "12");
      EXPECT_EQ(s.GetItemText(1053), "12");
      user.Type(c.field, c.text);
      user.Leave();
      // From a speed of 1000, a typed 50 mm/min gives 50 / 1000 = 0.05, and a typed 0.3 per
      // revolution gives 300. A speed of 0 must give 0 and not a division by zero.
      EXPECT_NEAR(Number(s, c.derived), c.value, 1e-9);
      // Only the display is tested here, so the dialog is cancelled.
      user.PressCancel();
    });
    EXPECT_EQ(RunNcDialog(&doc, f), IDCANCEL);
  }
}

TEST_F(ToolForms, ConstantSurfaceSpeedShowsTheSpindleSpeed) {
  // The spindle speed is surface speed * 1000 / (pi * diameter). Without geometry the diameter is
  // 50, about 1273 rpm for 200; with it the centre at Y 20 is taken as the radius, so 40 and about
  // 1592 rpm.
  struct Case {
    bool geometry;
    double rpm;
  };
  for (const Case& c : {Case{false, 200.0 * 1000.0 / (50.0 * 3.1415926535898)},
                        Case{true, 200.0 * 1000.0 / (40.0 * 3.1415926535898)}}) {
    doc.hasExtent = c.geometry;
    doc.extent = C3dRect(C3dPoint(0, 10, 0), C3dPoint(100, 30, 0));  // centre at Y 20
    CSelectTurningToolFields f;
    f.dSpeed = 500;
    f.dFeed = 0.0;
    // Starts per revolution, so the switch to per minute below comes from choosing constant
    // surface speed.
    f.nFeedMode = 0;
    f.dFeedPerRev = 0.2;
    host.QueueScript([&](CScriptedUser& user) {
      CFormState& s = user.State();
      user.Click(1083);
      EXPECT_EQ(s.GetItemCheck(1086), 1);  // per minute with surface speed
      // The spindle speed is now a result of the surface speed and can't be typed.
      EXPECT_FALSE(s.IsItemEnabled(1054));
      user.Type(1056, "200");
      user.Leave();
      // The wide tolerance allows for the rounding of the shown speed.
      EXPECT_NEAR(Angle(s, 1054), c.rpm, 0.5);
      user.Type(1055, "50");
      user.PressEnter();
    });
    ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
    EXPECT_EQ(f.nSpindleMode, 1);
    EXPECT_EQ(f.nFeedMode, 1);
  }
}

TEST_F(ToolForms, ToolTipButtonsEndWithTheirMode) {
  for (int button : {1008, 1016, 1017}) {
    CToolTipsDlgFields f;
    host.QueueScript([button](CScriptedUser& user) { user.Click(button); });
    // The result of the run tells which button closed the dialog, and the function turns it into
    // the mode: 1008 gives 1, 1016 gives 2 and 1017 gives 0.
    EXPECT_EQ(ToolTipModeFromButton(RunNcDialog(&doc, f)), button == 1008 ? 1 : (button == 1016 ? 2 : 0));
  }
}

}  // namespace
