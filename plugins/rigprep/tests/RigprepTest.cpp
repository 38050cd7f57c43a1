// The machine set-up plug-in run through the program's external-command
// host: the tabs of each machine kind, the values the document holds after
// OK (and not after Cancel), the diameter and unit display, and the next CL
// header carrying what was set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/ClModal.h"
#include "model/RunFlags.h"
#include "rigprep/SetupDialog.h"
#include "testing/PluginHostTesting.h"

using namespace plugin_testing;
using namespace tessaly_rigprep;

namespace {

CSetupDlg& Main(CModalDialogRun& d) { return dynamic_cast<CSetupDlg&>(d.Items()); }
// The index counts visible tabs, not the rows in RunDialog: tab 0 is the safe position for milling
// but the tool change for turning. A wrong type makes the cast throw instead of passing unnoticed.
CDialog& Page(CSetupDlg& dlg, int tab) { return dynamic_cast<CDialog&>(*dlg.m_tabs.GetPageAt(tab)); }

void Screenshot(CWnd& wnd, const char* name) { plugin_testing::Screenshot(wnd, TESSALY_SCREENSHOTS, name); }

// The order follows the rows in RunDialog. Turning has no "Safe Position" because that page is
// added hidden.
const std::vector<std::string> kMillingTabs = {"Safe Position", "Tool change", "Clearplane", "Początek", "Extras"};
const std::vector<std::string> kTurningTabs = {"Tool change", "Clearplane", "Początek", "Tailstock", "Extras"};

class RigprepTest : public PluginHostTest {
 protected:
  RigprepTest() : PluginHostTest("rigprep", TESSALY_EXTERNAL_COMMANDS_DIR) {}
};

// Needs no dialog. The record crosses between plug-in and program as a raw block, so the block
// kind and size must agree on both sides.
TEST(RigprepRules, DriverIdsAndTheDrawingName) {
  ExpectDriverIds<COmbrixDoc>(tessaly_plugin::COmbrixDocDriver::kMembers);
  EXPECT_EQ(tessaly_plugin::COmbrixDocDriver::kSetupBlockKind, COmbrixDoc::kSetupBlockHandle);
  EXPECT_EQ(static_cast<int>(sizeof(SetupRecord)), COmbrixDoc::kSetupBlockSize);
  EXPECT_EQ(DrawingNameOf("/home/user/Setup/tail stock.dra"), "tail stock.dra");
  EXPECT_EQ(DrawingNameOf("tail.dra"), "tail.dra");
}

TEST_F(RigprepTest, MillingOriginAndClearPlaneReachTheNextClHeader) {
  CNC_Macro macro("Rigprep.dll");
  // The lambda runs while the dialog is open and has to end it with a button; Run comes back after
  // that.
  const int result = Run(macro, TRUE, {[](CModalDialogRun& d) {
    CSetupDlg& dlg = Main(d);
    EXPECT_EQ(Captions(dlg.m_tabs), kMillingTabs);
    EXPECT_FALSE(dlg.IsItemEnabled(IDC_SETUP_RADIUS));
    dlg.SetItemText(1010, "Plate 7");
    // A new document's program number 0 is outside 1 to 9999.
    dlg.SetItemText(1020, "1");
    // Changing tabs also stores the page being left: the 50 typed on tab 2 is checked in the
    // document below, although tab 3 is in front at OK.
    ASSERT_TRUE(dlg.m_tabs.ChooseTab(2));
    Page(dlg, 2).SetItemText(1010, "50");
    ASSERT_TRUE(dlg.m_tabs.ChooseTab(3));
    CDialog& origin = Page(dlg, 3);
    origin.SetItemText(1010, "5");
    origin.SetItemText(1020, "5");
    origin.SetItemText(1021, "0");
    Screenshot(dlg, "rigprep_milling_origin.png");
    // To turning and back: the typed values stay.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SETUP_LATHE, BN_CLICKED), 0);
    EXPECT_EQ(Captions(dlg.m_tabs), kTurningTabs);
    EXPECT_TRUE(dlg.IsItemEnabled(IDC_SETUP_RADIUS));
    Screenshot(dlg, "rigprep_turning_tabs.png");
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SETUP_MILL, BN_CLICKED), 0);
    EXPECT_EQ(Captions(dlg.m_tabs), kMillingTabs);
    ASSERT_TRUE(dlg.m_tabs.ChooseTab(3));
    // Just the start is compared, since the decimals and the unit after it depend on the display
    // format.
    EXPECT_EQ(Page(dlg, 3).GetItemText(1010).Left(2), "5.");
    d.PressButton(IDOK);
  }});
  EXPECT_EQ(result, 2) << ::testing::PrintToString(MessageIds());
  // No message box may have appeared, neither the incompatible-record text nor a failed range
  // check.
  EXPECT_TRUE(messages.Calls().empty()) << ::testing::PrintToString(MessageIds());
  // The plug-in works through the document's setters and leaves no command in the macro's list.
  EXPECT_TRUE(macro.m_commandList.IsEmpty());
  EXPECT_EQ(doc.m_ProgramOrigin.x, 5);
  EXPECT_EQ(doc.m_ProgramOrigin.y, 5);
  EXPECT_EQ(doc.m_ProgramOrigin.z, 0);
  EXPECT_EQ(doc.m_dClearPlane, 50);
  EXPECT_EQ(doc.GetSetupPartno(), "Plate 7");
  EXPECT_EQ(doc.GetSetupTailstockDwg(), "");

  doc.WriteClHeader();
  // The two flags are gathered differently: origin takes the result of the last origin record in
  // the list, while clear stays true once a CLEARP has been seen.
  bool origin = false, clear = false;
  for (CCLdata* record : doc.m_MachineTool.clList) {
    if (auto* o = dynamic_cast<CCL_Origin*>(record)) {
      origin = o->m_Point.x == 5 && o->m_Point.y == 5 && o->m_Point.z == 0;
    }
    clear = clear || Keyword(record) == "CLEARP";
  }
  EXPECT_TRUE(origin);
  EXPECT_TRUE(clear) << ::testing::PrintToString(Keywords(doc.m_MachineTool.clList));
  // The list holds plain pointers, so the test has to free the records itself.
  DeleteClList(doc.m_MachineTool.clList);
}

TEST_F(RigprepTest, LatheDiameterDisplayFlagsAndTailstock) {
  doc.SetMachineType(2);
  doc.m_MachineTool.SetMachineType(2);
  // Radius programming off makes the dialog start with diameter factor 2.
  app.SetRadiusProgramming(0);
  // The first point is the rear turret: its y of 50 is the lathe's X and its x of -20 the lathe's
  // Z.
  doc.SetLatheTurrets(C3dPoint(-20, 50, 0), C3dPoint(-30, 40, 0));
  doc.m_dFeedPlane = 2.5;
  // All five flags are set, so the check after OK shows which ones the turning mask lets through.
  g_ToolChangeOptions = 0x1F;
  CNC_Macro macro("Rigprep.dll");
  const int result = Run(macro, FALSE, {[](CModalDialogRun& d) {
    CSetupDlg& dlg = Main(d);
    EXPECT_EQ(Captions(dlg.m_tabs), kTurningTabs);
    CDialog& change = Page(dlg, 0);
    // Rear turret X 50 shown as a diameter, then as a radius.
    EXPECT_EQ(change.GetItemText(1010).Left(4), "100.");
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SETUP_RADIUS, BN_CLICKED), 0);
    EXPECT_EQ(change.GetItemText(1010).Left(3), "50.");
    // Z is a plain length, so the radius switch must leave it at -20.
    EXPECT_EQ(change.GetItemText(1020).Left(4), "-20.");
    Screenshot(dlg, "rigprep_turning_toolchange.png");
    // The clearance page shows the record's planes.
    ASSERT_TRUE(dlg.m_tabs.ChooseTab(1));
    EXPECT_EQ(Page(dlg, 1).GetItemText(1020).Left(3), "2.5");
    ASSERT_TRUE(dlg.m_tabs.ChooseTab(3));
    Page(dlg, 3).SetItemText(1010, "chuck.dra");
    // A valid program number is needed for OK to be accepted, as in the milling test.
    dlg.SetItemText(1020, "12");
    Screenshot(dlg, "rigprep_tailstock.png");
    d.PressButton(IDOK);
  }});
  EXPECT_EQ(result, 2);
  EXPECT_TRUE(macro.m_commandList.IsEmpty());
  // Bits 2 to 4 cleared; the pull-off distance kept; the drawing named.
  EXPECT_EQ(g_ToolChangeOptions, 0x03);
  EXPECT_EQ(doc.m_dFeedPlane, 2.5);
  EXPECT_EQ(doc.GetSetupTailstockDwg(), "chuck.dra");
  // The display went from 100 to 50, yet the stored value is still 50: the switch changed how it
  // is shown, not what is held.
  EXPECT_EQ(doc.GetToolchangePosition(1).y, 50);
  // The box was ticked once, starting from 0, and that choice reaches the program with the record.
  EXPECT_EQ(app.GetRadiusProgramming(), 1);
}

TEST_F(RigprepTest, UnitsSwitchTheDisplayAndCancelWritesNothing) {
  // The second point is the safe position; its 25.4 is exactly one inch, so the switch gives a
  // round number.
  doc.SetMillingTurrets(C3dPoint(0, 0, 100), C3dPoint(25.4, 0, 50));
  // A copy taken before the run, to compare with after Cancel.
  const C3dPoint origin = doc.m_ProgramOrigin;
  CNC_Macro macro("Rigprep.dll");
  const int result = Run(macro, TRUE, {[](CModalDialogRun& d) {
    CSetupDlg& dlg = Main(d);
    CDialog& safe = Page(dlg, 0);
    // The blank after the digits is part of the check: it proves the number ends there, so 25.40
    // would not pass.
    EXPECT_EQ(safe.GetItemText(1010).Left(5), "25.4 ");
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SETUP_INCHES, BN_CLICKED), 0);
    EXPECT_EQ(safe.GetItemText(1010).Left(3), "1. ");
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SETUP_MM, BN_CLICKED), 0);
    // Going to inches and back must give the same text, which shows that storing and reloading the
    // page loses nothing visible.
    EXPECT_EQ(safe.GetItemText(1010).Left(5), "25.4 ");
    ASSERT_TRUE(dlg.m_tabs.ChooseTab(3));
    // Typed but never accepted: this 99 lives in the page until Cancel drops it, and the
    // document's origin must not show it.
    Page(dlg, 3).SetItemText(1010, "99");
    d.PressButton(IDCANCEL);
  }});
  // Cancel gives the same result as OK, so the unchanged origin below is what tells them apart.
  EXPECT_EQ(result, 2);
  EXPECT_EQ(doc.m_ProgramOrigin.x, origin.x);
  EXPECT_TRUE(macro.m_commandList.IsEmpty());
}

}  // namespace
