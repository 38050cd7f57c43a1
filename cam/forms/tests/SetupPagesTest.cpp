// The machine set-up sheet headless: the milling and turning tool-change
// pages swapped by the machine radios, the safe position following the
// tool-change position, the Z-plane checks and their one question, the
// range checks, the lathe labels of the origin page and its pick.
#include <vector>

#include "core/DataExchange.h"
#include "core/MessageService.h"
#include "forms/CamForms.h"
#include "forms/FieldExchange.h"
#include "forms/ScriptedFormHost.h"
#include "forms/SetupPages.h"
#include "FormsTestSupport.h"
#include "model/UnitFormat.h"
#include "testing/OperationTestDocument.h"

namespace {

// Drives the set-up sheet through queued scripts that type, click and change tabs, then compares
// the fields once the sheet has closed. SetUp gives f values the sheet accepts on OK, with the
// safe position equal to the tool-change position, and a test alters only what it needs. Control
// texts, visibility and tabs are checked inside the script while the sheet is open; stored values
// are checked after the run. Control ids repeat between pages, so a script selects its tab before
// it types.
class SetupPages : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    formstest::Units(kUnitsMillimetres, 1, true);
    RegisterCamForms();
    f.toolChange = C3dPoint(0, 0, 100);
    f.safe = C3dPoint(0, 0, 100);
    f.dRetractPlane = 50;
    f.dFeedPlane = 3;
    f.dVectorTolerance = 0.001;
  }

  // The script is queued first because the host plays it during RunDialog. It has finished when
  // Run returns, so scripts may capture the test's locals by reference.
  int Run(NcFormScript script) {
    host.QueueScript(std::move(script));
    return host.RunDialog(&doc, f);
  }

  // Gives the dialog ids in tab order, so a comparison covers the position of a page as well as
  // its presence.
  static std::vector<UINT> Tabs(CScriptedSheet& sheet) {
    std::vector<UINT> ids;
    for (int i = 0; i < sheet.GetTabCount(); ++i) ids.push_back(sheet.GetTab(i)->nDialogId);
    return ids;
  }

  CSetupSheetFields f;
  CScriptedFormHost host;
  // Declared after host because members are built in that order and this one binds to host; it is
  // also destroyed first.
  CScopedNcEditHost scopedHost{host};
  OpsTestDocument doc;
};

TEST_F(SetupPages, MachineRadiosSwapTheToolChangePage) {
  std::vector<int> units;
  f.onUnits = [&](int u) { units.push_back(u); };
  const int result = Run([&](CScriptedUser& user) {
    CScriptedSheet& sheet = *user.Sheet();
    EXPECT_EQ(Tabs(sheet), std::vector<UINT>({IDD_SETUP_MACHINE, IDD_SETUP_PROGRAM, IDD_SETUP_TOOLCHANGE,
                                              IDD_SETUP_ORIGIN, IDD_SETUP_EXTRA, IDD_SETUP_TOLERANCE}));
    // The tool-change page leaves index 2 and the turrets page is added at the end, so the pages
    // between them move up by one.
    user.Click(1083);
    EXPECT_EQ(Tabs(sheet), std::vector<UINT>({IDD_SETUP_MACHINE, IDD_SETUP_PROGRAM, IDD_SETUP_ORIGIN,
                                              IDD_SETUP_EXTRA, IDD_SETUP_TOLERANCE, IDD_SETUP_TURRETS}));
    EXPECT_TRUE(user.State().IsItemVisible(1035));
    user.Click(1075);
    // Coming back, the tool-change page goes to the end and not to its old index 2.
    EXPECT_EQ(sheet.GetTab(sheet.GetTabCount() - 1)->nDialogId, IDD_SETUP_TOOLCHANGE);
    EXPECT_FALSE(user.State().IsItemVisible(1087));
    EXPECT_FALSE(user.State().IsItemVisible(1035));
    user.Click(1085);  // inches, switched at once
    user.PressOK();
  });
  EXPECT_EQ(result, NC_DIALOG_OK);
  EXPECT_EQ(f.nMachineType, 1);
  EXPECT_EQ(f.bMillingShown, 1);
  EXPECT_EQ(f.nUnits, 1);
  // A single entry shows that the callback ran once for the whole run: neither opening the sheet
  // nor OK reported the units again.
  EXPECT_EQ(units, std::vector<int>{1});
}

TEST_F(SetupPages, SafePositionFollowsTheToolChangeZ) {
  Run([&](CScriptedUser& user) {
    user.SelectTab(2);
    user.Type(1054, "200");
    // Moving the focus leaves 1054, and that is when its value is formatted and copied to 1057.
    user.Focus(1057);
    EXPECT_EQ(user.State().GetItemText(1057), "200.0 mm");
    user.Type(1057, "150");
    user.Leave();
    // The copy goes one way: a safe Z of 150 leaves the tool-change Z at 200.
    EXPECT_EQ(user.State().GetItemText(1054), "200.0 mm");
    user.PressOK();
  });
  EXPECT_DOUBLE_EQ(f.toolChange.z, 200.0);
  EXPECT_DOUBLE_EQ(f.safe.z, 150.0);
}

TEST_F(SetupPages, ToolChangeBelowTheRetractPlaneIsAskedOnce) {
  messages.QueueAnswer(IDNO);
  Run([&](CScriptedUser& user) {
    user.SelectTab(2);
    // The retract plane is 50 as well, so an equal height already raises the question.
    user.Type(1054, "50");
    user.PressOK();
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_SETUP_TOOLCHANGE_Z});
    EXPECT_FALSE(user.Sheet()->IsEnded());
    // The answer No kept the sheet open; the second OK passes with the same 50, and the list of
    // messages still holds one entry afterwards.
    user.PressOK();
  });
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_SETUP_TOOLCHANGE_Z});
  EXPECT_DOUBLE_EQ(f.toolChange.z, 50.0);
}

TEST_F(SetupPages, ZPlanesAndRangesRefuseBadValues) {
  // One value typed into one field of one tab, with the first message that OK must raise. The same
  // -1 in 1058 is refused or accepted depending on negativeZ.
  struct Case {
    int tab;
    int field;
    const char* text;
    int negativeZ;
    UINT message;  // 0: accepted
  };
  const Case cases[] = {
      {2, 1058, "-1", 0, IDS_SETUP_Z_POSITIVE}, {2, 1058, "0", 0, 0},
      {2, 1058, "-1", 1, 0},                    {2, 1059, "0", 0, IDS_SETUP_FEED_PLANE},
      {3, 1055, "11", 0, AFX_IDP_PARSE_INT_RANGE}, {3, 1055, "10", 0, 0},
      {5, 1042, "11", 0, IDS_NUMBER_RANGE},     {5, 1042, "0.0001", 0, IDS_NUMBER_RANGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CString::Formatted("%d %s %d", c.field, c.text, c.negativeZ).GetString());
    messages.Clear();
    // Fresh fields for each case, so a value stored by an accepted case can't affect the next one.
    CSetupSheetFields fields;
    fields.toolChange = fields.safe = C3dPoint(0, 0, 100);
    fields.dFeedPlane = 3;
    fields.dVectorTolerance = 0.001;
    fields.bNegativeZplane = c.negativeZ;
    host.QueueScript([&](CScriptedUser& user) {
      user.SelectTab(c.tab);
      user.Type(c.field, c.text);
      user.PressOK();
      // After a refusal the sheet must still show the tab that holds the bad field.
      if (!user.Sheet()->IsEnded()) {
        EXPECT_EQ(user.Sheet()->GetActiveIndex(), c.tab);
      }
    });
    const int result = host.RunDialog(&doc, fields);
    // A refused case ends its script with the sheet still open, which the host reports as a
    // cancel.
    EXPECT_EQ(result, c.message ? NC_DIALOG_CANCEL : NC_DIALOG_OK);
    if (c.message) {
      ASSERT_FALSE(messages.Ids().empty());
      EXPECT_EQ(messages.Ids().front(), c.message);
    } else {
      EXPECT_TRUE(messages.Ids().empty());
    }
  }
}

TEST_F(SetupPages, TurretsPageCopiesRearToFrontAndChecksItsRanges) {
  f.nMachineType = 2;
  f.bMillingShown = 0;
  Run([&](CScriptedUser& user) {
    user.SelectTab(2);
    // Opened as a lathe, the sheet has the turrets page at index 2, unlike the swap by radio,
    // which adds it at the end. The assertion leaves the script early if another page is there,
    // since the ids below exist on other pages too.
    ASSERT_EQ(user.Sheet()->GetActivePage()->nDialogId, IDD_SETUP_TURRETS);
    user.Type(1042, "100");
    user.Type(1053, "50");
    user.Focus(1055);
    EXPECT_EQ(user.State().GetItemText(1055), "100.0 mm");
    // Compared with the text of 1053 and not with a literal, so the check doesn't depend on how an
    // X value is displayed.
    EXPECT_EQ(user.State().GetItemText(1056), user.State().GetItemText(1053));
    user.Type(1055, "80");
    user.Type(1056, "40");
    user.Type(1054, "30000");
    user.PressOK();
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_NUMBER_RANGE});
    user.Type(1054, "3000");
    user.PressOK();
  });
  // The rear values stay at 100 and 50 although the front ones were typed over: the copy doesn't
  // run backwards.
  EXPECT_DOUBLE_EQ(f.dRearZ, 100.0);
  EXPECT_DOUBLE_EQ(f.dRearX, 50.0);
  EXPECT_DOUBLE_EQ(f.dFrontZ, 80.0);
  EXPECT_DOUBLE_EQ(f.dFrontX, 40.0);
  EXPECT_DOUBLE_EQ(f.dMaxSpindle, 3000.0);
}

TEST_F(SetupPages, OriginPageOfALatheAndItsPick) {
  f.nMachineType = 2;
  f.bMillingShown = 0;
  f.nStartPage = kSetupPageOrigin;
  const int result = Run([&](CScriptedUser& user) {
    ASSERT_EQ(user.Sheet()->GetActivePage()->nDialogId, IDD_SETUP_ORIGIN);
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemText(1002), "Z");
    EXPECT_EQ(s.GetItemText(1003), "X");
    EXPECT_FALSE(s.IsItemVisible(1054));
    EXPECT_FALSE(s.IsItemVisible(1056));
    // This click shows 1056 and is stored as bRotate.
    user.Click(1027);
    EXPECT_TRUE(s.IsItemVisible(1056));
    user.Type(1042, "12");
    user.Click(1008);
  });
  // The pick button closes the sheet with its own result and code, yet the typed 12 is stored just
  // as with OK.
  EXPECT_EQ(result, NC_DIALOG_PICK);
  EXPECT_EQ(f.nPickCode, static_cast<int>(kSetupOriginPick));
  EXPECT_DOUBLE_EQ(f.start.x, 12.0);
  EXPECT_EQ(f.bRotate, 1);
}

}  // namespace
