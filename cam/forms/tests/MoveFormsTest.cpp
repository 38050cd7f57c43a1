// The move dialogs run headless: home fills the current turret's home
// position and the switch back brings what was typed, the enables by mode,
// the mirrored height fields, the incremental swap while nothing was typed
// and the lathe move's axis order and expression fields.
#include <array>

#include "core/MessageService.h"
#include "forms/CamForms.h"
#include "forms/NumberFields.h"
#include "forms/ScriptedFormHost.h"
#include "FormsTestSupport.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "ncops/NcMotion.h"
#include "testing/OperationTestDocument.h"

namespace {

// Millimetres at scale 1 with the radius flag off, so X fields show diameters. The three home
// points differ in each coordinate they share a meaning for, so reading the wrong turret's entry
// changes the numbers shown.
class MoveForms : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    formstest::Units(kUnitsMillimetres, 1, false);
    RegisterCamForms();
    machine.ptHome[0] = C3dPoint(100, 200, 300);
    machine.ptHome[1] = C3dPoint(110, 210, 310);
    machine.ptHome[2] = C3dPoint(120, 60, 0);
  }

  // The script has to be queued before the dialog starts, because it is played while RunDialog
  // runs. The return value is the dialog's closing code.
  int Run(CNcDialogFields& fields, NcFormScript script) {
    host.QueueScript(std::move(script));
    return host.RunDialog(&doc, fields);
  }

  CMachineTool machine;
  CScriptedFormHost host;
  // Holds a reference to host, so it must be declared after it: members are built in this order
  // and destroyed in reverse.
  CScopedNcEditHost scopedHost{host};
  OpsTestDocument doc;
};

// Returns x, y, z and the retract height in that order, read back through the length reader and
// therefore as numbers, without unit text.
std::array<double, 4> Shown(CFormState& s) {
  std::array<double, 4> v{};
  const int ids[] = {1053, 1054, 1055, 1042};
  for (int i = 0; i < 4; ++i) GetLengthField(s, ids[i], v[i]);
  return v;
}

TEST_F(MoveForms, MillHomeAndBackBringWhatWasTyped) {
  // Turret 1 selects ptHome[1], which is where 110, 210 and 310 come from later.
  machine.nTurret = 1;
  CGotoMillFields f;
  f.x = 1;
  f.y = 2;
  f.z = f.dRetractZ = 3;
  f.pMcn = &machine;
  EXPECT_EQ(Run(f,
                [&](CScriptedUser& user) {
                  CFormState& s = user.State();
                  EXPECT_FALSE(s.IsItemEnabled(1042));
                  user.Type(1053, "7");
                  user.Type(1055, "9");
                  // Moves the focus off 1055, so its focus-loss handling has run before the four
                  // fields are compared.
                  user.Focus(1054);
                  EXPECT_EQ(Shown(s), (std::array<double, 4>{7, 2, 9, 9}));  // 1042 follows 1055
                  user.Click(1075);
                  // The home Z of 310 fills both height fields.
                  EXPECT_EQ(Shown(s), (std::array<double, 4>{110, 210, 310, 310}));
                  for (int id : {1042, 1053, 1054, 1055, 1024, 1027}) EXPECT_FALSE(s.IsItemEnabled(id)) << id;
                  // Going back restores the typed 7 and 9 together with the loaded y of 2, so what
                  // is kept is the fields' last contents and not the values the dialog opened
                  // with.
                  user.Click(1084);
                  EXPECT_EQ(Shown(s), (std::array<double, 4>{7, 2, 9, 9}));
                  EXPECT_TRUE(s.IsItemEnabled(1053));
                  user.PressEnter();
                }),
            NC_DIALOG_OK);
  EXPECT_EQ(f.nMoveMode, GOTO_POINT);
  EXPECT_DOUBLE_EQ(f.x, 7);
  EXPECT_DOUBLE_EQ(f.z, 9);
}

TEST_F(MoveForms, MillRetractTakesTheHeightTyped) {
  CGotoMillFields f;
  f.z = f.dRetractZ = 3;
  f.pMcn = &machine;
  Run(f, [&](CScriptedUser& user) {
    CFormState& s = user.State();
    // In retract mode 1042 is the one coordinate field left open, and OK stores its 25 in f.z in
    // place of the loaded 3.
    user.Click(1083);
    EXPECT_TRUE(s.IsItemEnabled(1042));
    for (int id : {1053, 1054, 1055, 1024, 1027}) EXPECT_FALSE(s.IsItemEnabled(id)) << id;
    user.Type(1042, "25");
    user.PressEnter();
  });
  EXPECT_EQ(f.nMoveMode, GOTO_RETRACT);
  EXPECT_DOUBLE_EQ(f.z, 25);
}

TEST_F(MoveForms, MillIncrementalSwapsZerosOnlyUntilTyped) {
  CGotoMillFields f;
  f.x = 4;
  f.y = 5;
  f.z = f.dRetractZ = 6;
  f.pMcn = &machine;
  Run(f, [&](CScriptedUser& user) {
    CFormState& s = user.State();
    user.Click(1027);
    EXPECT_EQ(Shown(s), (std::array<double, 4>{0, 0, 0, 0}));
    // A second click with nothing typed brings the loaded 4, 5 and 6 back, so the zeros replace
    // the display without losing the values.
    user.Click(1027);
    EXPECT_EQ(Shown(s), (std::array<double, 4>{4, 5, 6, 6}));
    user.Type(1053, "8");
    user.Click(1027);  // typed: the box toggles, the fields stay
    EXPECT_EQ(Shown(s), (std::array<double, 4>{8, 5, 6, 6}));
    user.PressEnter();
  });
  // Three clicks starting from off leave the box on.
  EXPECT_EQ(f.bIncremental, 1);
  EXPECT_DOUBLE_EQ(f.x, 8);
}

TEST_F(MoveForms, TurnHomeBackAndAxisOrder) {
  // Turret 2 has home (120, 60, 0). The lathe takes Z from the first coordinate and X from the
  // second.
  machine.nTurret = 2;
  CGotoTurnFields f;
  f.z = -5;
  f.x = 10;
  f.nAxisOrder = GOTO_X_FIRST;
  f.pMcn = &machine;
  EXPECT_EQ(Run(f,
                [&](CScriptedUser& user) {
                  CFormState& s = user.State();
                  EXPECT_EQ(s.GetItemCheck(1085), 1);
                  user.Type(1053, "30");
                  user.Click(1075);
                  double z = 0, x = 0;
                  GetLengthField(s, 1042, z);
                  GetDiameterField(s, 1053, x);
                  EXPECT_DOUBLE_EQ(z, 120);
                  // The diameter reader returns the stored radius, so home X compares as 60
                  // although the field displays twice that.
                  EXPECT_DOUBLE_EQ(x, 60);
                  EXPECT_FALSE(s.IsItemEnabled(1042));
                  // Home locks the coordinates but leaves the axis order selectable, and the order
                  // chosen here survives the switch back.
                  EXPECT_TRUE(s.IsItemEnabled(1086));
                  user.Click(1086);
                  // On the lathe dialog 1083 returns to the typed point, whereas on the mill
                  // dialog the same id selects retract.
                  user.Click(1083);
                  GetDiameterField(s, 1053, x);
                  EXPECT_DOUBLE_EQ(x, 15);  // 30 typed as a diameter
                  user.PressEnter();
                }),
            NC_DIALOG_OK);
  EXPECT_EQ(f.nAxisOrder, GOTO_Y_FIRST);
  EXPECT_DOUBLE_EQ(f.x, 15);
  EXPECT_DOUBLE_EQ(f.z, -5);
}

TEST_F(MoveForms, TurnExpressionFieldsAndPick) {
  CGotoTurnFields f;
  f.bExpressionMode = TRUE;
  f.exprZ = CExprString(-5.0, 0);
  // The second argument marks the expression as an X value.
  f.exprX = CExprString(10.0, 1);
  f.pMcn = &machine;
  EXPECT_EQ(Run(f,
                [&](CScriptedUser& user) {
                  user.Type(1053, "2*12");
                  user.Leave();
                  user.Click(1008);
                }),
            NC_DIALOG_PICK);
  // Picking closes the dialog with its own code, yet the typed expression is stored as well. The
  // text is searched for 2*12 so that the check does not depend on unit text around it.
  EXPECT_EQ(f.nPickCode, 0x10010);
  EXPECT_NE(f.exprX.m_strText.Find("2*12"), -1);
}

}  // namespace
