// The CAM program's forms run headless: the recorded pages of a sheet, the
// merge sheet from an operation's Edit to its end code, the feed
// conversions, the turning spindle's enable rule, mirror, index and the
// subroutine sheet's informing messages.
#include <vector>

#include "core/DataExchange.h"
#include "core/StringTable.h"
#include "forms/FieldExchange.h"
#include "forms/CamForms.h"
#include "forms/ScriptedFormHost.h"
#include "FormsTestSupport.h"
#include "ncops/NcProgramControl.h"
#include "ncops/NcSubroutine.h"
#include "ncops/NcToolOps.h"
#include "ncops/NcTransformOps.h"
#include "testing/NcTestDocument.h"

namespace {

// Contours by name, an open subroutine, the pick of the view.
class FormsDocument : public NcTestDocument, public CNcToolDocument, public CNcProgramDocument, public CNcPickSource {
 public:
  // FindGeometry hands out pointers into this vector, so adding a contour can invalidate a pointer
  // found earlier. Add the contours before a dialog runs.
  std::vector<CGeometry> contours;
  std::vector<CString> subroutines;
  // An empty name means that no subroutine is open. GetSubroutineState derives its flag from the
  // name, so the two cannot disagree.
  CString openSubroutine;
  DWORD pickState = 0;
  CString pickText;

  // Type 2 is the bit that FindGeometry and GetGeometryNames test against their mask: a mask of 2
  // or 3 finds the contour, a mask of 1 passes over it.
  void AddContour(const char* name) {
    contours.emplace_back();
    contours.back().m_strName = name;
    contours.back().m_nType = 2;
  }

  int GetMachineKind() const override { return machine.nMachineType; }
  void SetUnits(int) override {}
  // Takes the first contour whose type shares a bit with the mask and whose name matches whatever
  // its case, so "gora" finds "GORA". With duplicate names the one added first wins; no match
  // gives null.
  const CGeometry* FindGeometry(const char* name, int typeMask) override {
    for (const CGeometry& g : contours)
      if ((g.m_nType & typeMask) && g.m_strName.CompareNoCase(name) == 0) return &g;
    return nullptr;
  }
  void GetGeometryNames(int typeMask, std::vector<CString>& names) override {
    // Cleared first, so a caller reusing its vector gets just the names of this call, in the order
    // the contours were added.
    names.clear();
    for (const CGeometry& g : contours)
      if (g.m_nType & typeMask) names.push_back(g.m_strName);
  }

  void GetSubroutineState(CString& name, BOOL& open) const override {
    name = openSubroutine;
    open = !openSubroutine.IsEmpty();
  }
  // Closing forgets the name, whichever name is passed with it; opening replaces a name that is
  // already held.
  void SetSubroutineState(const CString& name, BOOL open) override { openSubroutine = open ? name : CString(); }
  // Answers FALSE even for the names in subroutines and leaves the index untouched. A test that
  // needs a name to be known puts it in the list GetSubroutineNames copies out.
  BOOL FindSubroutine(const CString&, int&) override { return FALSE; }
  void GetSubroutineNames(std::vector<CString>& names) override { names = subroutines; }
  void ApplyDatumShift() override {}
  void SetCurrentItem(POSITION) override {}
  POSITION GetCurrentItem() const override { return nullptr; }
  void ReportFailedItem(POSITION) override {}

  DWORD GetPickState() const override { return pickState; }
  C3dPoint GetPickPoint() const override { return C3dPoint(); }
  CString GetPickText() const override { return pickText; }
  void SetPickSnapMode(int) override {}
};

class CamForms : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    // The texts the tests expect, such as "200.0 mm/min" and "0.2 mm/obr", rest on these units, so
    // changing them here breaks those checks.
    formstest::Units(kUnitsMillimetres, 1, false);
    RegisterCamForms();
  }
  CScriptedFormHost host;
  // Must stay declared after host: it is bound to host when constructed, and members are destroyed
  // in reverse order, so it is gone before the host it refers to.
  CScopedNcEditHost scopedHost{host};
  FormsDocument doc;
};

// ---- recorded pages ------------------------------------------------------------

constexpr UINT kTestSheet = 9400;

// One object serves all four pages of the sheet. Each page has its own slot in value, while
// okCount adds up over the pages.
struct CPagesFields : CNcDialogFields {
  CPagesFields() : CNcDialogFields(kTestSheet) {}
  int value[4] = {};
  int okCount = 0;
};

// A page with one number field of its own, 1001.
class CNumberPageForm : public CNcForm {
 public:
  // Keeps a reference to the fields, which must outlive the form. The index goes unchecked into
  // value, so it has to be 0 to 3.
  CNumberPageForm(CDialogItems& items, CPagesFields& f, CNcDocument* pDoc, int index)
      : CNcForm(items, f, pDoc), m_f(f), m_index(index) {}
  // Serves both directions: it fills the box from the page's slot, and on saving parses the box
  // into it. Text that is not an integer fails here, which is what the "siedem" script relies on.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1001, m_f.value[m_index]); }
  void OnPageOK() override { ++m_f.okCount; }
  BOOL OnCommand(UINT id, UINT code) override {
    // Button 1002 saves and ends the sheet for a pick.
    if (code == BN_CLICKED && id == 1002) {
      // Saving has to come before the end message, because a sheet ended this way does not call
      // OnPageOK. The number would otherwise be lost.
      UpdateData(TRUE);
      SendToSheet(WM_SHEET_END, NC_DIALOG_PICK);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

 private:
  CPagesFields& m_f;
  int m_index;
};

// Registers a sheet of four equal pages, so that the tests can tell a page's recorded index, its
// place in m_pages, from its current tab position.
class RecordedPages : public CamForms {
 protected:
  void SetUp() override {
    CamForms::SetUp();
    std::vector<UINT> pages;
    for (int i = 0; i < 4; ++i) {
      // The sheet itself has 9400, so the pages get 9401 to 9404.
      const UINT id = kTestSheet + 1 + static_cast<UINT>(i);
      DlgTemplate t;
      t.id = id;
      t.caption.Format("Strona %d", i);
      t.items = {{DlgItemKind::Edit, 1001, "", RECT(), WS_VISIBLE | WS_TABSTOP},
                 {DlgItemKind::Button, 1002, "Wybierz", RECT(), WS_VISIBLE | WS_TABSTOP}};
      RegisterDialogTemplate(t);
      // The index is captured by value because the factory is called long after the loop has
      // ended. The cast holds only while the sheet is run with CPagesFields.
      RegisterNcForm(id, [i](CDialogItems& items, CNcDialogFields& f, CNcDocument* pDoc) -> std::unique_ptr<CNcForm> {
        return std::make_unique<CNumberPageForm>(items, static_cast<CPagesFields&>(f), pDoc, i);
      });
      pages.push_back(id);
    }
    RegisterNcSheet(kTestSheet, CNcSheetInfo{0, pages});
  }

  // The recorded index of each tab.
  static std::vector<int> Tabs(CScriptedSheet& sheet) {
    // Matches each tab to its recorded page by pointer. A hidden page stays in m_pages but has no
    // tab, so its index is missing from the result: with page 2 hidden the result is 0, 1, 3.
    std::vector<int> tabs;
    for (int t = 0; t < sheet.GetTabCount(); ++t) {
      for (size_t r = 0; r < sheet.m_pages.size(); ++r)
        if (sheet.m_pages[r].pPage == sheet.GetTab(t)) tabs.push_back(static_cast<int>(r));
    }
    return tabs;
  }
};

TEST_F(RecordedPages, HideShowAndActivateKeepTheRecordedIndex) {
  struct Step {
    UINT message;
    // Hide and show take a recorded index, activate takes a tab position. The two differ as soon
    // as a page has been hidden and shown again.
    uintptr_t index;
    // Only a bad recorded index gives 0. A step that changes nothing still answers 1, so the
    // result alone does not tell whether the tabs moved; the tabs and the active page are compared
    // for that.
    intptr_t result;
    std::vector<int> tabs;  // recorded indices in tab order
    int active;             // recorded index of the page up
  };
  // All steps run on the same sheet, each starting from the state the one before left. Inserting
  // or moving a step changes what the later ones must expect.
  const std::vector<Step> steps = {
      {WM_SHEET_HIDEPAGE, 2, 1, {0, 1, 3}, 0},
      {WM_SHEET_HIDEPAGE, 2, 1, {0, 1, 3}, 0},  // hidden already: 1, nothing changes
      {WM_SHEET_SHOWPAGE, 2, 1, {0, 1, 3, 2}, 0},  // back as the last tab
      {WM_SHEET_SHOWPAGE, 2, 1, {0, 1, 3, 2}, 0},
      {WM_SHEET_ACTIVATEPAGE, 3, 1, {0, 1, 3, 2}, 2},  // tab 3 is recorded page 2
      {WM_SHEET_ACTIVATEPAGE, 9, 1, {0, 1, 3, 2}, 2},  // outside the tabs: nothing
      {WM_SHEET_HIDEPAGE, 4, 0, {0, 1, 3, 2}, 2},      // bad recorded index
      {WM_SHEET_SHOWPAGE, static_cast<uintptr_t>(-1), 0, {0, 1, 3, 2}, 2},
      {WM_SHEET_HIDEPAGE, 2, 1, {0, 1, 3}, 3},  // the page up hidden: the one at its place comes up
  };
  CPagesFields fields;
  // The script is only queued here and runs inside RunNcDialog below, so whatever it captures by
  // reference must still be alive then.
  host.QueueScript([&](CScriptedUser& user) {
    CScriptedSheet& sheet = *user.Sheet();
    for (const Step& step : steps) {
      // The index is printed as a signed number, so the show step with the wrapped index reads as
      // -1 in a failure.
      SCOPED_TRACE(testing::Message() << std::hex << step.message << std::dec << " " << static_cast<intptr_t>(step.index));
      EXPECT_EQ(sheet.SendSheetMessage(step.message, step.index), step.result);
      EXPECT_EQ(Tabs(sheet), step.tabs);
      EXPECT_EQ(sheet.GetActivePage(), sheet.m_pages[static_cast<size_t>(step.active)].pPage);
    }
    user.PressOK();
  });
  EXPECT_EQ(RunNcDialog(&doc, fields), IDOK);
  // Page 1 never came up, so its form was not made and is not counted. Page 2 was made and is
  // hidden when OK is pressed, yet it still gets its OnPageOK.
  EXPECT_EQ(fields.okCount, 3);  // the pages made: 0, 2 and 3
}

TEST_F(RecordedPages, EndWithFourGivesNoPageOkButKeepsWhatWasSaved) {
  CPagesFields fields;
  host.QueueScript([](CScriptedUser& user) {
    user.Type(1001, "7");
    user.Click(1002);
    EXPECT_TRUE(user.Sheet()->IsEnded());
    user.Type(1001, "8");  // the sheet is gone: nothing more is read
  });
  EXPECT_EQ(RunNcDialog(&doc, fields), NC_DIALOG_PICK);
  EXPECT_EQ(fields.value[0], 7);
  EXPECT_EQ(fields.okCount, 0);

  // A malformed number keeps the page up on OK and on a change of tab.
  CPagesFields other;
  host.QueueScript([&](CScriptedUser& user) {
    user.Type(1001, "siedem");
    user.SelectTab(1);
    EXPECT_EQ(user.Sheet()->GetActiveIndex(), 0);
    user.PressOK();
    EXPECT_FALSE(user.Sheet()->IsEnded());
    // One message comes from the refused change of tab, the other from the refused OK.
    EXPECT_EQ(messages.Ids(), std::vector<UINT>({AFX_IDP_PARSE_INT, AFX_IDP_PARSE_INT}));
  });
  // The script runs out while the sheet is still open, and the run then returns IDCANCEL.
  EXPECT_EQ(RunNcDialog(&doc, other), IDCANCEL);
}

// ---- merge ---------------------------------------------------------------------

TEST_F(CamForms, MergePickEndsTheSheetWithTheCodeAndKeepsTypedValues) {
  doc.AddContour("GORA");
  doc.AddContour("DOL");
  CNC_Merge op("gora", "INNY", 2.0, 10.0, 0.0);
  host.QueueScript([](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemSelection(1035), 0);  // found without regard to case
    EXPECT_EQ(s.GetItemText(1035), "GORA");
    EXPECT_EQ(s.GetItemSelection(1036), -1);  // not a contour: stands as the text
    EXPECT_EQ(s.GetItemText(1036), "INNY");
    EXPECT_EQ(s.GetItemImage(1008), IDB_PICK);
    user.Type(1042, "12.5");
    user.Click(1016);
  });
  // Both start at -1, so an Edit that left option alone would fail the check for 33875.
  int pick = -1, option = -1;
  EXPECT_EQ(op.Edit(&doc, pick, option, FALSE), NC_DIALOG_PICK);
  EXPECT_EQ(pick, CMergeFields::kPickBottom);
  EXPECT_EQ(option, 33875);
  EXPECT_DOUBLE_EQ(op.dTopZ, 12.5);
  // The operation was given "gora". The page showed the spelling of the contour it found, and
  // saving for the pick stored that text.
  EXPECT_EQ(op.strTop, "GORA");

  host.QueueScript([](CScriptedUser& user) {
    user.Type(1042, "99");
    user.PressCancel();
  });
  EXPECT_EQ(op.Edit(&doc, pick, option, FALSE), NC_DIALOG_CANCEL);
  // Still the value saved by the pick above: the 99 typed before Cancel does not reach the
  // operation.
  EXPECT_DOUBLE_EQ(op.dTopZ, 12.5);
}

TEST_F(CamForms, MergeOkShowsOneMessageTopFirstAndStillCloses) {
  doc.AddContour("GORA");
  doc.AddContour("DOL");
  struct Case {
    const char* top;
    const char* bottom;
    std::vector<UINT> ids;
    const char* text;  // the message shown, when one is
  };
  // In the second and third rows both names are bad and only the top one is reported. In the
  // fourth the top is good, so the bottom's two names are. The last row shows that an empty name
  // counts as a contour that does not exist, not as an allowed blank.
  const Case cases[] = {
      {"GORA", "DOL", {}, nullptr},
      {"GORA,DOL", "X,Y", {33541}, "Multiple contour names are not permitted"},
      {"NIEMA", "X,Y", {33499}, "Either \"NIEMA\" does not exist, or it is not a valid Contour name"},
      {"GORA", "A,B", {33541}, nullptr},
      {"GORA", "", {33499}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    // The message record is shared by all rows, so without this the ids of earlier rows would be
    // compared too.
    messages.Clear();
    CMergeFields fields;
    host.QueueScript([&](CScriptedUser& user) {
      user.State().SetItemText(1035, c.top);
      user.State().SetItemText(1036, c.bottom);
      user.PressOK();
    });
    EXPECT_EQ(RunNcDialog(&doc, fields), IDOK);
    EXPECT_EQ(messages.Ids(), c.ids);
    if (c.text) {
      EXPECT_EQ(messages.Calls().at(0).text, c.text);
    }
    EXPECT_EQ(fields.strTop, c.top);  // kept as typed
  }
}

TEST_F(CamForms, MergeOptionsPage) {
  CMergeFields fields;
  fields.bConstantZ = 1;
  fields.nDirectionMode = 1;
  host.QueueScript([&](CScriptedUser& user) {
    user.SelectTab(1);
    CFormState& s = user.State();
    EXPECT_FALSE(s.IsItemEnabled(1075));
    EXPECT_EQ(s.GetItemCheck(1083), 1);
    user.Type(1042, "7");
    user.Click(1027);  // constant Z off: the radios come on, the fields are written again
    EXPECT_TRUE(s.IsItemEnabled(1084));
    // The 7 was typed but not saved when the fields were written again, so the box returns to the
    // stored number.
    EXPECT_EQ(s.GetItemText(1042), "1");
    user.Click(1084);
    // The radio stores its choice at the click, without waiting for OK.
    EXPECT_EQ(fields.nDirectionMode, 2);
    user.Type(1053, "0");  // the maximum span length must be at least 0.01
    user.Type(1054, "0");  // the feed-change plane may be 0
    user.PressOK();
    EXPECT_FALSE(user.Sheet()->IsEnded());
    // Only the span length is reported here. That the zero in 1054 is accepted is shown by the
    // last OK, which stores it as dFeedPlane.
    EXPECT_EQ(messages.Ids(), std::vector<UINT>({IDS_NUMBER_RANGE}));
    EXPECT_EQ(s.GetFocusItem(), 1053);
    user.Type(1053, "0.5");
    // 1001 and 1000 lie on either side of the upper limit: the first is refused, the second is
    // stored.
    user.Type(1042, "1001");
    user.PressOK();
    EXPECT_EQ(messages.Ids().back(), AFX_IDP_PARSE_INT_RANGE);
    user.Type(1042, "1000");
    user.PressOK();
  });
  EXPECT_EQ(RunNcDialog(&doc, fields), IDOK);
  EXPECT_EQ(fields.nIntermediate, 1000);
  EXPECT_EQ(fields.bConstantZ, 0);
  EXPECT_DOUBLE_EQ(fields.dMaxSpan, 0.5);
  EXPECT_DOUBLE_EQ(fields.dFeedPlane, 0.0);
}

// ---- machine commands ------------------------------------------------------------

TEST_F(CamForms, FeedConversionsAndFillIns) {
  struct Case {
    double speed;
    const char* perRev;  // what 200 per minute gives
  };
  // Per revolution is the feed per minute divided by the spindle speed: 200 / 1000 = 0.2. A
  // stopped spindle gives 0.0 in place of a division by zero.
  for (const Case& c : {Case{1000, "0.2 mm/obr"}, Case{0, "0.0 mm/obr"}}) {
    SCOPED_TRACE(c.speed);
    CFeedFields fields;
    fields.dSpindleSpeed = c.speed;
    host.QueueScript([&](CScriptedUser& user) {
      CFormState& s = user.State();
      EXPECT_FALSE(s.IsItemVisible(1085));  // per revolution not allowed
      EXPECT_FALSE(s.IsItemEnabled(1057));
      user.Type(1056, "200");
      user.Leave();
      EXPECT_EQ(s.GetItemText(1057), c.perRev);
      EXPECT_EQ(s.GetItemText(1058), "200.0 mm/min");  // Z was 0
      EXPECT_EQ(s.GetItemText(1059), c.perRev);
      EXPECT_FALSE(s.GetItemModify(1056));
      user.PressEnter();
    });
    EXPECT_EQ(RunNcDialog(&doc, fields), IDOK);
    EXPECT_DOUBLE_EQ(fields.dFeedPerMin, 200);
    EXPECT_DOUBLE_EQ(fields.dPlungePerMin, 200);
  }

  // Per revolution in a set Z: the Z fields stay; per minute 0 is refused.
  CFeedFields fields;
  fields.dSpindleSpeed = 500;
  // With the defaults, the runs above found box 1057 disabled. These two settings let the script
  // type into it.
  fields.bFlag = 1;
  fields.nFeedMode = 0;
  fields.dPlungePerMin = 50;
  fields.dPlungePerRev = 0.1;
  host.QueueScript([&](CScriptedUser& user) {
    CFormState& s = user.State();
    // Converted the other way by multiplying: 0.4 per revolution at 500 revolutions a minute is
    // 200 per minute.
    user.Type(1057, "0.4");
    user.Leave();
    EXPECT_EQ(s.GetItemText(1056), "200.0 mm/min");
    EXPECT_EQ(s.GetItemText(1058), "50.0 mm/min");
    user.Click(1084);
    EXPECT_TRUE(s.IsItemEnabled(1056));
    user.Type(1056, "0");
    user.PressEnter();
    EXPECT_EQ(messages.Ids(), std::vector<UINT>({IDS_NUMBER_ABOVE}));
  });
  // The refused 0 leaves the dialog open when the script ends, hence IDCANCEL although Enter was
  // pressed.
  EXPECT_EQ(RunNcDialog(&doc, fields), IDCANCEL);
}

TEST_F(CamForms, TurningSpindleEnableRuleAndMachineMaximum) {
  CSpinTurnFields fields;
  fields.bOn = 1;
  fields.nSpindleMode = 1;
  fields.nDirection = 2;
  fields.dMaxSpeed = 3000;
  fields.bCssMachine = 1;
  host.QueueScript([](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_FALSE(s.IsItemEnabled(1042));
    EXPECT_TRUE(s.IsItemEnabled(1053));
    EXPECT_TRUE(s.IsItemEnabled(1054));
    EXPECT_EQ(s.GetItemText(1054), "3000 obr/min");
    EXPECT_EQ(s.GetItemCheck(1086), 1);  // direction 2 shows as clockwise
    user.Type(1054, "4000");
    user.PressEnter();  // above the machine's maximum
    EXPECT_FALSE(user.Form().IsEnded());
    user.Click(1083);  // off: everything but the on/off radios disabled, and no check
    EXPECT_FALSE(s.IsItemEnabled(1053));
    EXPECT_FALSE(s.IsItemEnabled(1086));
    // The 4000 refused before still stands in 1054. Enter is accepted now because the maximum is
    // not checked while the spindle is off.
    user.PressEnter();
  });
  EXPECT_EQ(RunNcDialog(&doc, fields), IDOK);
  // Switching off also drops the direction, from the 2 set above to 0.
  EXPECT_EQ(fields.nDirection, 0);
  EXPECT_EQ(fields.bOn, 0);
}

TEST_F(CamForms, MirrorCheckedThenClearedStoresNoFlags) {
  CNC_MirrorOp op;
  op.nFlags = 0;
  host.QueueScript([](CScriptedUser& user) {
    CFormState& s = user.State();
    // Box 1028 moves against 1024: checking 1024 clears it, and clearing 1024 brings it back.
    user.Click(1024);
    EXPECT_EQ(s.GetItemCheck(1028), 0);
    user.Click(1024);
    EXPECT_EQ(s.GetItemCheck(1028), 1);
    user.Type(1042, "5");
    user.PressEnter();
  });
  int pick = 0, option = 0;
  EXPECT_EQ(op.Edit(&doc, pick, option, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(op.nFlags, 0);
  // The stored centre shows that Enter did save the dialog, so the zero flags above are a saved
  // result and not just an untouched start value.
  EXPECT_DOUBLE_EQ(op.ptCentre.x, 5);
}

TEST_F(CamForms, SmallDialogsStoreTheirChoices) {
  CCoolantFields coolant;
  host.QueueScript([](CScriptedUser& user) {
    user.Click(1084);
    user.PressEnter();
  });
  EXPECT_EQ(RunNcDialog(&doc, coolant), IDOK);
  EXPECT_EQ(coolant.nState, 2);

  CDwellFields dwell;
  host.QueueScript([](CScriptedUser& user) {
    // 60 is the largest dwell accepted: 61 keeps the dialog open, 60 itself closes it.
    user.Type(1042, "61");
    user.PressEnter();
    EXPECT_FALSE(user.Form().IsEnded());
    user.Type(1042, "60");
    user.PressEnter();
  });
  EXPECT_EQ(RunNcDialog(&doc, dwell), IDOK);
  EXPECT_DOUBLE_EQ(dwell.dTime, 60);

  CStopFields stop;
  host.QueueScript([](CScriptedUser& user) {
    EXPECT_EQ(user.State().GetItemCheck(1075), 1);
    user.Click(1083);
    user.Click(1027);
    user.PressEnter();
  });
  EXPECT_EQ(RunNcDialog(&doc, stop), IDOK);
  EXPECT_EQ(stop.nStopKind, 0);
  EXPECT_EQ(stop.bCoolantOff, 1);

  // An index without absolute or incremental coordinates fails on its group.
  CIndexFields index;
  host.QueueScript([](CScriptedUser& user) {
    user.PressEnter();
    EXPECT_FALSE(user.Form().IsEnded());
    EXPECT_EQ(user.State().GetFocusItem(), 1085);
    user.Click(1086);
    user.PressEnter();
  });
  // Set after the script was queued but still in time, as the script runs only in the next line.
  // With -1 neither radio is checked, so the first Enter stops at 1085; choosing 1086 then stores
  // 2.
  index.nCoordinates = -1;
  EXPECT_EQ(RunNcDialog(&doc, index), IDOK);
  EXPECT_EQ(index.nCoordinates, 2);
}

// ---- subroutine ------------------------------------------------------------------

TEST_F(CamForms, SubroutineSheetModesSpinsAndMessages) {
  doc.subroutines = {"WIERCENIE", "Fazy"};
  doc.openSubroutine = "WIERCENIE";
  CNC_Subroutine op;
  op.strName = "NOWY";
  op.nKind = SUBROUTINE_START;
  op.nNumber = 1;
  host.QueueScript([](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_FALSE(s.IsItemEnabled(1035));
    EXPECT_FALSE(s.IsItemEnabled(1095));
    // The spin works against the sign of its step: -1 raises the number and 1 lowers it. Here it
    // goes from 1 to 2, back to 1, and the third spin is refused.
    user.Spin(1094, -1);
    EXPECT_EQ(s.GetItemText(1053), "2");
    user.Spin(1094, 1);
    user.Spin(1094, 1);  // below 1: only a beep
    EXPECT_EQ(s.GetItemText(1053), "1");
    EXPECT_EQ(s.Beeps().size(), 1u);
    user.PressOK();
  });
  int pick = 0, option = 0;
  EXPECT_EQ(op.Edit(&doc, pick, option, FALSE), NC_DIALOG_OK);
  // The message only informs: Edit has already returned NC_DIALOG_OK with the nested definition
  // accepted.
  ASSERT_EQ(messages.Ids(), std::vector<UINT>({IDS_SUBROUTINE_NESTED}));
  EXPECT_EQ(messages.Calls()[0].text, "Subroutine definitions cannot be nested\nSubroutine \"WIERCENIE\" is already open.");

  struct Case {
    int kind;
    const char* open;
    const char* typed;
    std::vector<UINT> ids;
  };
  // Names are compared whatever their case: "fazy" collides with the listed "Fazy", and
  // "wiercenie" closes "WIERCENIE". The start rows have nothing open, so the nesting message
  // cannot get in the way.
  const Case cases[] = {
      {SUBROUTINE_START, "", "fazy", {IDS_SUBROUTINE_EXISTS}},
      {SUBROUTINE_START, "", "NOWY", {}},
      {SUBROUTINE_END, "WIERCENIE", "wiercenie", {}},
      {SUBROUTINE_END, "WIERCENIE", "INNY", {IDS_SUBROUTINE_NAME}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    messages.Clear();
    // The document is shared by the rows, so the open name is set anew before each run; the empty
    // one closes what the row before had open.
    doc.openSubroutine = c.open;
    CSubroutineFields fields;
    fields.nKind = c.kind;
    fields.strName = c.typed;
    host.QueueScript([](CScriptedUser& user) { user.PressOK(); });
    EXPECT_EQ(RunNcDialog(&doc, fields), IDOK);
    EXPECT_EQ(messages.Ids(), c.ids);
  }

  // A call takes the name chosen in the list.
  CNC_Subroutine call;
  call.nKind = SUBROUTINE_CALL;
  call.strName = "fazy";
  host.QueueScript([](CScriptedUser& user) {
    // The stored "fazy" is found as the second name of the list, index 1. Choosing index 0
    // replaces it, so the call ends up with "WIERCENIE".
    EXPECT_EQ(user.State().GetItemSelection(1035), 1);
    user.Choose(1035, 0);
    user.Spin(1095, -1);
    user.SelectTab(1);
    user.Type(1055, "2.5");
    user.PressOK();
  });
  EXPECT_EQ(call.Edit(&doc, pick, option, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(call.strName, "WIERCENIE");
  EXPECT_EQ(call.nRepeat, 2);
  EXPECT_DOUBLE_EQ(call.dParameter[0], 2.5);
}

}  // namespace
