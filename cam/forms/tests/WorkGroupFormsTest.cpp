// The work-group dialogs run headless over a small document: the list and
// its columns, adding, editing (with the question after the edit),
// deleting several groups with one answer, releasing members, the edit
// dialog's members, spin and checks, and the fixture-offset dialog.
#include <memory>
#include <vector>

#include "FormsTestSupport.h"
#include "forms/CamForms.h"
#include "forms/JobForms.h"
#include "forms/LocalOriginPrompt.h"
#include "forms/ScriptedFormHost.h"
#include "forms/WorkGroupForms.h"
#include "model/UnitFormat.h"
#include "model/WorkGroup.h"
#include "ncops/NcTransformOps.h"
#include "testing/WorkGroupTestDocument.h"

namespace {

class WorkGroupForms : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    formstest::Units(kUnitsMillimetres, 1, false);
    RegisterCamForms();
  }

  // Runs the list of work groups; the script works on its form.
  void RunList(std::function<void(CScriptedUser&, CWorkGroupForm&)> script) {
    host.QueueScript([script](CScriptedUser& user) { script(user, dynamic_cast<CWorkGroupForm&>(user.Form())); });
    CNcDialogFields fields(IDD_WORK_GROUPS);
    RunNcDialog(&doc, fields);
  }

  std::vector<CString> Names() const {
    std::vector<CString> names;
    for (auto& g : doc.groups) names.push_back(g ? g->strName : CString("(null)"));
    return names;
  }

  CScriptedFormHost host;
  CScopedNcEditHost scopedHost{host};
  WorkGroupTestDocument doc;
};

TEST_F(WorkGroupForms, ListShowsGroupsWithMembersAndPurgesNullEntries) {
  doc.AddGroup(1, "G54");
  doc.groups.push_back(nullptr);
  doc.AddGroup(2, "G55");
  doc.AddMember("A", 1);
  doc.AddMember("B", 0);
  doc.AddMember("C", 1);
  RunList([](CScriptedUser&, CWorkGroupForm& form) {
    CFormListRowMemory& rows = form.MemoryRows();
    EXPECT_EQ(rows.GetExtendedStyle(), 0x829u);
    // 420 wide: a third, half of that, the rest less 20.
    EXPECT_EQ(rows.GetColumnWidth(0), 140);
    EXPECT_EQ(rows.GetColumnWidth(1), 70);
    EXPECT_EQ(rows.GetColumnWidth(2), 190);
    EXPECT_EQ(rows.GetColumnHeading(0), "Nazwa");
    ASSERT_EQ(rows.GetRowCount(), 2);
    EXPECT_EQ(rows.GetCell(0, 0), "G54");
    EXPECT_EQ(rows.GetCell(0, 1), "1");
    EXPECT_EQ(rows.GetCell(0, 2), "A, C");
    EXPECT_EQ(rows.GetRowStateImage(0), 2);
    EXPECT_EQ(rows.GetCell(1, 0), "G55");
    EXPECT_EQ(rows.GetCell(1, 2), "");
    EXPECT_EQ(rows.GetRowStateImage(1), 1);
    EXPECT_EQ(rows.GetRowImage(1), 4);
    EXPECT_EQ(rows.GetRowData(1), 1u);
  });
  EXPECT_EQ(doc.groups.size(), 2u);
}

TEST_F(WorkGroupForms, AddProposesTheNextNameAndRefusesRegisterBelowOne) {
  doc.AddGroup(1, "G54");
  doc.AddGroup(2, "G55");
  doc.AddGroup(3, "G56");
  host.QueueScript([](CScriptedUser& user) {
    user.Click(1008);
    EXPECT_EQ(dynamic_cast<CWorkGroupForm&>(user.Form()).MemoryRows().GetRowCount(), 4);
  });
  host.QueueScript([this](CScriptedUser& user) {
    EXPECT_EQ(user.State().GetItemText(1056), "NowaGrupa_4");
    EXPECT_EQ(user.State().GetItemText(1042), "-1");
    user.PressEnter();
    EXPECT_FALSE(user.Form().IsEnded());
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{33620});
    EXPECT_EQ(user.State().GetFocusItem(), 1042);
    user.Type(1042, "7");
    user.PressEnter();
  });
  CNcDialogFields fields(IDD_WORK_GROUPS);
  RunNcDialog(&doc, fields);
  ASSERT_EQ(doc.groups.size(), 4u);
  EXPECT_EQ(doc.groups[3]->strName, "NowaGrupa_4");
  EXPECT_EQ(doc.groups[3]->nNumber, 7);
  EXPECT_TRUE(doc.modified);
}

TEST_F(WorkGroupForms, CommandsWithoutSelectionReportNothingSelected) {
  doc.AddGroup(1, "G54");
  for (int button : {1016, 1017, 1018}) {
    messages.Clear();
    RunList([button](CScriptedUser& user, CWorkGroupForm&) { user.Click(button); });
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{33491}) << button;
  }
  EXPECT_EQ(doc.groups.size(), 1u);
}

TEST_F(WorkGroupForms, YesToAllDeletesTheFurtherSelectedGroupsWithoutAsking) {
  doc.AddGroup(1, "G54");
  doc.AddGroup(2, "G55");
  doc.AddGroup(3, "G56");
  RunList([this](CScriptedUser& user, CWorkGroupForm& form) {
    form.Rows().SelectRow(0, true);
    form.Rows().SelectRow(2, true);
    host.QueueScript([](CScriptedUser& ask) {
      // The last selected row is asked first.
      EXPECT_EQ(ask.State().GetItemText(1042), "Ok to delete : \"G56\"");
      ask.Click(1016);  // "Tak dla wszystkich"
    });
    user.Click(1016);
    EXPECT_EQ(form.MemoryRows().GetRowCount(), 1);
  });
  EXPECT_EQ(Names(), std::vector<CString>{"G55"});
}

TEST_F(WorkGroupForms, NoAfterEditKeepsNameRegisterAndOriginButNotTheMembers) {
  doc.AddGroup(2, "G55", C3dPoint(5, 5, 0));
  CGeometry& a = doc.AddMember("A", 2, C3dPoint(5, 5, 0));
  RunList([this](CScriptedUser& user, CWorkGroupForm& form) {
    form.Rows().SelectRow(0, true);
    host.QueueScript([](CScriptedUser& edit) {
      EXPECT_EQ(edit.State().GetItemStringCount(1067), 1);
      edit.Type(1056, "Nowa");
      edit.Type(1042, "4");
      edit.Type(1042, "2");
      edit.Click(1018);  // every member back to the available list
      edit.PressEnter();
    });
    messages.QueueAnswer(IDNO);
    user.Click(1017);
    // The released group shows no members.
    EXPECT_EQ(form.MemoryRows().GetCell(0, 2), "");
    EXPECT_EQ(form.MemoryRows().GetRowStateImage(0), 1);
  });
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{34445});
  EXPECT_EQ(doc.groups[0]->strName, "G55");
  EXPECT_EQ(doc.groups[0]->nNumber, 2);
  EXPECT_EQ(doc.groups[0]->ptOrigin, C3dPoint(5, 5, 0));
  EXPECT_EQ(a.m_nFixtureOffset, 0);
  EXPECT_EQ(a.m_ptDatum, C3dPoint());
}

TEST_F(WorkGroupForms, EditWalksTheSelectedRowsUntilTheFirstRefusal) {
  struct Case {
    int answer;
    std::vector<CString> names;
    int edits;
  };
  // The refusal comes last: its unused script must not reach a later run.
  for (const Case& c : {Case{IDYES, {"A", "B"}, 2}, Case{IDNO, {"G54", "G55"}, 1}}) {
    doc.groups.clear();
    doc.AddGroup(1, "G54");
    doc.AddGroup(2, "G55");
    const int before = host.RunCount();
    RunList([&](CScriptedUser& user, CWorkGroupForm& form) {
      form.Rows().SelectRow(0, true);
      form.Rows().SelectRow(1, true);
      for (const char* name : {"A", "B"}) {
        host.QueueScript([name](CScriptedUser& edit) {
          edit.Type(1056, name);
          edit.PressEnter();
        });
      }
      messages.QueueAnswer(c.answer);
      messages.QueueAnswer(c.answer);
      user.Click(1017);
    });
    EXPECT_EQ(host.RunCount() - before, 1 + c.edits);
    EXPECT_EQ(Names(), c.names);
  }
}

TEST_F(WorkGroupForms, RemoveMembersAsksForEachAndNoEndsTheCommand) {
  doc.AddGroup(1, "G54");
  CGeometry& a = doc.AddMember("A", 1, C3dPoint(2, 0, 0));
  CGeometry& b = doc.AddMember("B", 1, C3dPoint(2, 0, 0));
  const C3dPoint start = a.GetStartPoint();
  messages.QueueAnswer(IDYES);
  messages.QueueAnswer(IDNO);
  RunList([](CScriptedUser& user, CWorkGroupForm& form) {
    form.Rows().SelectRow(0, true);
    user.Click(1018);
    EXPECT_EQ(form.MemoryRows().GetCell(0, 2), "B");
  });
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{34445, 34445}));
  EXPECT_EQ(a.m_nFixtureOffset, 0);
  EXPECT_EQ(a.GetStartPoint(), start - C3dPoint(2, 0, 0));
  EXPECT_EQ(b.m_nFixtureOffset, 1);
}

// ---- the edit dialog ----------------------------------------------------------------

class WorkGroupEdit : public WorkGroupForms {
 protected:
  int RunEdit(CWorkGroupEditDlgFields& f, NcFormScript script) {
    host.QueueScript(std::move(script));
    return RunNcDialog(&doc, f);
  }
};

TEST_F(WorkGroupEdit, MovingIntoTheGroupAdjustsThePositionOnlyWhenAsked) {
  struct Case {
    bool adjust;
    C3dPoint moved;
    C3dPoint datum;
  };
  for (const Case& c : {Case{true, C3dPoint(4, 3, 0), C3dPoint(5, 4, 0)}, Case{false, C3dPoint(), C3dPoint(1, 1, 0)}}) {
    WorkGroupTestDocument fresh;
    CGeometry& g = fresh.AddMember("A", 0, C3dPoint(1, 1, 0));
    const C3dPoint start = g.GetStartPoint();
    CWorkGroupEditDlgFields f;
    f.nId = 3;
    f.ptOrigin = C3dPoint(5, 4, 0);
    host.QueueScript([&](CScriptedUser& user) {
      user.ClickRow(1066, 0);
      user.Click(1008);
      EXPECT_EQ(user.State().GetItemStringCount(1067), 1);
      if (c.adjust) user.Click(1024);
      user.PressEnter();
    });
    ASSERT_EQ(RunNcDialog(&fresh, f), NC_DIALOG_OK);
    EXPECT_EQ(g.m_nFixtureOffset, 3);
    EXPECT_EQ(g.GetStartPoint() - start, c.moved) << c.adjust;
    EXPECT_EQ(g.m_ptDatum, c.datum) << c.adjust;
    EXPECT_TRUE(f.bHasMembers);
  }
}

TEST_F(WorkGroupEdit, SpinCountsFromZeroAndBeepsBelowOne) {
  doc.AddMember("A", 0);
  doc.AddMember("B", 5);
  CWorkGroupEditDlgFields f;
  f.nId = 1;
  RunEdit(f, [this](CScriptedUser& user) {
    user.Spin(1093, 1);  // 1 - 1 = 0
    EXPECT_EQ(user.State().Beeps(), std::vector<UINT>{MB_ICONASTERISK});
    EXPECT_EQ(user.State().GetItemText(1042), "1");
    user.Type(1042, "-4");
    user.Spin(1093, -1);
    EXPECT_EQ(user.State().GetItemText(1042), "1");
    // Every step fills the lists for the register: 5 has B.
    user.Type(1042, "4");
    user.Spin(1093, -1);
    EXPECT_EQ(user.State().GetItemStringCount(1067), 1);
    // Choosing what to assign with no register is warned about.
    user.Type(1042, "0");
    user.ClickRow(1066, 0);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{33621});
    // The move buttons for selected names beep when none is selected.
    user.ClickRow(1066, 0);
    user.Click(1008);
    EXPECT_EQ(user.State().Beeps().size(), 2u);
  });
}

// ---- the fixture-offset dialog ----------------------------------------------------------

TEST_F(WorkGroupForms, FixtureOffsetTakesTheChosenGroupAndRefusesAnUnknownName) {
  doc.AddGroup(3, "Imadło", C3dPoint(10, 20, 0));
  doc.AddGroup(7, "Stół", C3dPoint(1, 2, 3));
  COriginFields f;
  f.nRegister = 3;
  f.bUseWorkGroup = 1;
  host.QueueScript([this](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemSelection(1035), 0);
    EXPECT_EQ(s.GetItemText(1053), FormatLength(10.0));
    // Mode 1 leaves only the group list on.
    EXPECT_TRUE(s.IsItemEnabled(1035));
    for (int id : {1042, 1093, 1053, 1054, 1055}) EXPECT_FALSE(s.IsItemEnabled(id)) << id;
    user.Choose(1035, 1);
    EXPECT_EQ(s.GetItemText(1042), "7");
    EXPECT_EQ(s.GetItemText(1055), FormatLength(3.0));
    user.Click(1083);
    EXPECT_FALSE(s.IsItemEnabled(1035));
    EXPECT_TRUE(s.IsItemEnabled(1042));
    user.Type(1042, "0");
    user.Spin(1093, 1);
    EXPECT_EQ(s.Beeps(), std::vector<UINT>{MB_ICONASTERISK});
    user.Type(1042, "7");
    user.Click(1075);
    // The group named in the list is gone by OK.
    doc.groups[1]->strName = "Inny";
    user.PressEnter();
    EXPECT_FALSE(user.Form().IsEnded());
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{33547});
    user.Choose(1035, 0);
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, f), NC_DIALOG_OK);
  EXPECT_EQ(f.nRegister, 3);
  EXPECT_EQ(f.ptOrigin, C3dPoint(10, 20, 0));
  EXPECT_EQ(f.strWorkGroup, "Imadło");
}

TEST_F(WorkGroupForms, LocalOriginPromptGivesTheEnteredPointOnOkOnly) {
  C3dPoint origin(7, 7, 7);
  host.QueueScript([](CScriptedUser& user) {
    EXPECT_EQ(user.State().GetItemText(1055), "Enter Local origin for XML geometry");
    user.Type(1042, "12.5");
    user.Type(1053, "-4");
    user.PressOK();
  });
  EXPECT_TRUE(AskLocalOriginByDialog("Enter Local origin for XML geometry", origin, &doc));
  EXPECT_EQ(origin, C3dPoint(12.5, -4, 0));
  for (auto answer : {+[](CScriptedUser& user) { user.Form().OnCommand(1008, BN_CLICKED); },
                      +[](CScriptedUser& user) { user.PressCancel(); }}) {
    host.QueueScript(answer);
    EXPECT_FALSE(AskLocalOriginByDialog("p", origin, &doc));
    EXPECT_EQ(origin, C3dPoint(12.5, -4, 0));
  }
}

TEST_F(WorkGroupForms, LocalOriginPickEndsWithFour) {
  CLocalOriginDlgFields f;
  f.strName = "part.xml";
  host.QueueScript([](CScriptedUser& user) {
    EXPECT_EQ(user.State().GetItemText(1055), "part.xml");
    user.Form().OnCommand(1008, BN_CLICKED);
  });
  EXPECT_EQ(RunNcDialog(&doc, f), NC_DIALOG_PICK);
  EXPECT_TRUE(f.bPick);
}

}  // namespace
