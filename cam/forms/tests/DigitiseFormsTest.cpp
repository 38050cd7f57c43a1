// The digitise dialogs run headless from the operation's Edit: the name
// check, the copy of another sequence, the sequence editor's clipboard,
// cell and column edits, and the spins' lower limits.
#include <array>
#include <vector>

#include "FormsTestSupport.h"
#include "forms/CamForms.h"
#include "forms/DigitiseForms.h"
#include "forms/ScriptedFormHost.h"
#include "testing/OperationTestDocument.h"

namespace {

// A program list of operations (not owned) and the target of the pending
// copy.
class DigitiseDocument : public OpsTestDocument {
 public:
  std::vector<CNC_Data*> program;
  // Null means that no operation is being replaced, so a name found in the program is refused
  // whichever operation has it.
  CNC_Data* target = nullptr;
  int GetOperationCount() const override { return static_cast<int>(program.size()); }
  CNC_Data* GetOperationAt(int index) override { return program[static_cast<size_t>(index)]; }
  CNC_Data* GetPendingTarget() const override { return target; }
};

using Points = std::vector<std::array<double, 5>>;  // x, y, z, kind, count

// Flattens the points so that one comparison covers the order and the values of a whole sequence.
// The kinds appear as numbers: kDrill is 1 and kMove is 2 in the expected rows.
Points PointsOf(const CNC_Digitise& op) {
  Points out;
  for (CDigPoint* p : op.m_lstPoints)
    out.push_back({p->m_pt.x, p->m_pt.y, p->m_pt.z, double(p->m_nKind), double(p->m_nCount)});
  return out;
}

// Runs the dialogs against a program of two named operations: Alpha at index 0, without points,
// and Src at index 1, with a drill point and a move. Choosing entry 1 in the copy dialog therefore
// means Src.
class DigitiseForms : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    formstest::Units(kUnitsMillimetres, 1, false);
    RegisterCamForms();
    source.AddPoint(C3dPoint(1, 2, 0), CDigPoint::kDrill, 2);
    source.AddPoint(C3dPoint(3, 4, -1), CDigPoint::kMove, 0);
    doc.program = {&other, &source};
  }
  int Edit(CNC_Digitise& op) {
    int pick = 0, prompt = 0;
    return op.Edit(&doc, pick, prompt, FALSE);
  }
  // The sequence editor of the script's dialog.
  static CDigitiseEditForm& Editor(CScriptedUser& user) { return dynamic_cast<CDigitiseEditForm&>(user.Form()); }

  CScriptedFormHost host;
  CScopedNcEditHost scopedHost{host};
  DigitiseDocument doc;
  CNC_Digitise other{"Alpha", 2, 0, 1};
  CNC_Digitise source{"Src", 2, 0, 1};
};

}  // namespace

TEST_F(DigitiseForms, NameInUseIsRefusedInAnyCaseButNotAgainstTheReplacedOperation) {
  CNC_Digitise op("", 2, 0, 0);
  host.QueueScript([](CScriptedUser& user) {
    user.Type(1055, "ALPHA");
    user.PressEnter();
    EXPECT_FALSE(user.Form().IsEnded());
    EXPECT_EQ(user.State().GetFocusItem(), 1055);
    user.Type(1055, "Beta");
    user.Type(1056, "12.5");
    user.PressEnter();
  });
  EXPECT_EQ(Edit(op), NC_DIALOG_OK);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33585});
  EXPECT_NE(messages.Calls()[0].text.Find("ALPHA"), -1);
  EXPECT_EQ(op.m_strName, CString("Beta"));
  EXPECT_EQ(op.m_dStartX, 12.5);

  // Editing a copy of Alpha keeps its name.
  messages.Clear();
  CNC_Digitise copy(other);
  // With Alpha as the target its own name does not count as used, so the spelling alpha is
  // accepted and stored as typed.
  doc.target = &other;
  host.QueueScript([](CScriptedUser& user) {
    user.Type(1055, "alpha");
    user.PressEnter();
  });
  EXPECT_EQ(Edit(copy), NC_DIALOG_OK);
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_EQ(copy.m_strName, CString("alpha"));
}

TEST_F(DigitiseForms, CopyMirrorsAndReversesAtOnceEvenWhenTheDialogIsCancelled) {
  CNC_Digitise op("Mine", 2, 0, 0);
  // This script drives the outer dialog; the next one drives the copy dialog, which opens inside
  // the click on 1008. Scripts are taken in the order they were queued, so the outer one must come
  // first.
  host.QueueScript([](CScriptedUser& user) {
    user.Type(1056, "7");
    user.Click(1008);
    user.Click(IDCANCEL);
  });
  host.QueueScript([](CScriptedUser& user) {
    // Every digitise operation of the program, in list order.
    EXPECT_EQ(user.State().GetItemStringCount(1035), 2);
    EXPECT_EQ(user.State().GetItemText(1035), CString("Alpha"));
    user.Choose(1035, 1);
    user.Click(1024);
    user.Click(1028);
    user.PressEnter();
  });
  // The cancel drops the 7 typed as start X, but the copied points are already in the operation.
  EXPECT_EQ(Edit(op), NC_DIALOG_CANCEL);
  // Src holds (1, 2, 0) and (3, 4, -1). Reversing puts the second point first and mirroring turns
  // the sign of X, so the result starts with (-3, 4, -1). Kind and count move with their point.
  EXPECT_EQ(PointsOf(op), (Points{{-3, 4, -1, 2, 0}, {-1, 2, 0, 1, 2}}));
  EXPECT_EQ(op.m_dStartX, 0.0);  // the fields stay
  EXPECT_EQ(PointsOf(source), (Points{{1, 2, 0, 1, 2}, {3, 4, -1, 2, 0}}));
}

TEST_F(DigitiseForms, CopyRefusalsLeaveThePointsAlone) {
  struct Case {
    const char* name;
    int answer;  // to the replace question, 0 when none comes
    std::vector<UINT> messages;
  };
  // The check for a copy onto itself comes before the replace question, so the first row gets its
  // refusal alone.
  const Case cases[] = {
      {"src", 0, {33586}},  // onto itself, in another letter case
      {"Mine", IDNO, {34451}},
  };
  for (const Case& c : cases) {
    messages.Clear();
    if (c.answer) messages.QueueAnswer(c.answer);
    CNC_Digitise op(c.name, 2, 0, 0);
    // A point is already there, so a copy would replace it and the question has to come.
    op.AddPoint(C3dPoint(9, 9, 9), CDigPoint::kMove, 0);
    host.QueueScript([](CScriptedUser& user) {
      user.Click(1008);
      user.Click(IDCANCEL);
    });
    host.QueueScript([](CScriptedUser& user) {
      user.Choose(1035, 1);
      user.PressEnter();
    });
    EXPECT_EQ(Edit(op), NC_DIALOG_CANCEL) << c.name;
    EXPECT_EQ(messages.Ids(), c.messages) << c.name;
    EXPECT_EQ(PointsOf(op), (Points{{9, 9, 9, 2, 0}})) << c.name;
  }
}

TEST_F(DigitiseForms, EditSequenceWorksOnACopyTakenOnlyOnOk) {
  // The outer dialog is cancelled in both rounds, so the fate of the 5 typed for X depends on the
  // editor's button alone: OK puts the changed copy into the operation, Cancel leaves 1.
  for (const bool ok : {false, true}) {
    CNC_Digitise op(source);
    host.QueueScript([](CScriptedUser& user) {
      user.Click(1016);
      user.Click(IDCANCEL);
    });
    host.QueueScript([ok](CScriptedUser& user) {
      CDigitiseEditForm& editor = Editor(user);
      ASSERT_EQ(editor.Rows().GetRowCount(), 2);
      EXPECT_EQ(editor.Rows().GetCell(0, 0), CString("1      Wiercenie"));
      EXPECT_EQ(editor.Rows().GetCell(1, 0), CString("2      Frezowanie"));
      EXPECT_EQ(editor.Rows().GetRowImage(0), 4);
      EXPECT_EQ(editor.Rows().GetCell(1, 4), CString("0"));
      editor.OnEndCellEdit(0, 1, "5");
      user.Click(ok ? IDOK : IDCANCEL);
    });
    Edit(op);
    EXPECT_EQ(op.m_lstPoints.GetHead()->m_pt.x, ok ? 5.0 : 1.0);
  }
}

TEST_F(DigitiseForms, EditorClipboardCutAndPaste) {
  CDigitiseEditFields f;
  f.operation = source;
  // With the rows called A, B and C, the steps below run like this: pasting A before C gives A B A
  // C, pasting at the end gives A B A C A, and cutting rows 1 and 2 leaves A C A.
  f.operation.AddPoint(C3dPoint(5, 6, 0), CDigPoint::kDrill, 1);
  host.QueueScript([this](CScriptedUser& user) {
    CDigitiseEditForm& editor = Editor(user);
    CDigitiseRows& rows = editor.Rows();
    // Paste stays disabled until a row has been copied.
    EXPECT_FALSE(user.State().IsItemEnabled(1017));
    // Nothing selected.
    user.Click(1016);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{33491});
    rows.SelectRow(0, true);
    user.Click(1016);
    EXPECT_TRUE(user.State().IsItemEnabled(1017));
    // Two rows selected: refused, nothing inserted.
    rows.SelectRow(2, true);
    user.Click(1017);
    EXPECT_EQ(messages.Ids(), (std::vector<UINT>{33491, 33493}));
    EXPECT_EQ(rows.GetRowCount(), 3);
    // One row with the focus: before it, after the question.
    rows.SelectRow(0, false);
    rows.SetFocusRow(2);
    messages.QueueAnswer(IDYES);
    user.Click(1017);
    EXPECT_EQ(rows.GetRowCount(), 4);
    EXPECT_EQ(rows.GetCell(2, 1), CString("1.0 mm"));
    EXPECT_EQ(rows.GetCell(3, 0), CString("4      Wiercenie"));
    // None selected: appended without a question.
    rows.SelectRow(2, false);
    // Counted before the paste, because the messages of the earlier steps are still in the list.
    const size_t asked = messages.Calls().size();
    user.Click(1017);
    EXPECT_EQ(messages.Calls().size(), asked);
    EXPECT_EQ(rows.GetRowCount(), 5);
    // Cut of rows 1 and 2 after Yes; the numbers follow.
    rows.SelectRow(1, true);
    rows.SelectRow(2, true);
    messages.QueueAnswer(IDYES);
    user.Click(1008);
    EXPECT_EQ(rows.GetRowCount(), 3);
    EXPECT_EQ(rows.GetCell(1, 0), CString("2      Wiercenie"));
    user.Click(IDOK);
  });
  EXPECT_EQ(RunNcDialog(&doc, f), NC_DIALOG_OK);
  EXPECT_EQ(PointsOf(f.operation), (Points{{1, 2, 0, 1, 2}, {5, 6, 0, 1, 1}, {1, 2, 0, 1, 2}}));
}

TEST_F(DigitiseForms, CellAndColumnEdits) {
  CDigitiseEditFields f;
  f.operation = source;
  host.QueueScript([this](CScriptedUser& user) {
    CDigitiseEditForm& editor = Editor(user);
    // A typed count of 0 is kept as it is.
    editor.OnEndCellEdit(0, 4, "0");
    EXPECT_EQ(editor.Operation().m_lstPoints.GetHead()->m_nCount, 0);
    EXPECT_EQ(editor.Rows().GetCell(0, 4), CString("0"));
    // Headers of the action and pecks columns open nothing.
    const int runs = host.RunCount();
    // A header that opened a dialog would raise the run count, and would also use up the script
    // queued for the Z column.
    editor.OnColumnClick(0);
    editor.OnColumnClick(4);
    EXPECT_EQ(host.RunCount(), runs);
    // Z for every row when none is selected.
    editor.OnColumnClick(3);
    user.Click(IDOK);
  });
  // Played by the dialog that the click on column 3 opens; the one value typed here goes into both
  // rows.
  host.QueueScript([](CScriptedUser& user) {
    EXPECT_EQ(user.State().GetItemText(1042), CString("0.0 mm"));  // the first row's Z
    user.Type(1042, "-4");
    user.PressEnter();
  });
  EXPECT_EQ(RunNcDialog(&doc, f), NC_DIALOG_OK);
  EXPECT_EQ(PointsOf(f.operation), (Points{{1, 2, -4, 1, 0}, {3, 4, -4, 2, 0}}));
}

TEST_F(DigitiseForms, PointDialogNormalisesAndAddsARow) {
  CDigitiseEditFields f;
  host.QueueScript([](CScriptedUser& user) {
    user.Click(1018);
    EXPECT_EQ(Editor(user).Rows().GetRowCount(), 1);
    user.Click(IDOK);
  });
  host.QueueScript([](CScriptedUser& user) {
    EXPECT_EQ(user.State().GetItemCheck(1075), 1);
    // A new point starts as a move, and a move takes no count, so the field is off until drilling
    // is chosen.
    EXPECT_FALSE(user.State().IsItemEnabled(1055));
    user.Click(1083);
    EXPECT_TRUE(user.State().IsItemEnabled(1055));
    user.Type(1042, "3");
    // OK raises this to 1, the least a drill point gets from this dialog.
    user.Type(1055, "0");
    user.PressEnter();
  });
  EXPECT_EQ(RunNcDialog(&doc, f), NC_DIALOG_OK);
  EXPECT_EQ(PointsOf(f.operation), (Points{{3, 0, 0, 1, 1}}));
}

TEST_F(DigitiseForms, SpinsStopAtTheirLowerLimitsWithABeep) {
  struct Case {
    UINT dialog;
    int field;
    const char* start;
    int delta;
    const char* expected;
    bool beep;
  };
  // A positive delta counts down. The lower limit is 1 in the drill dialog and 0 in the point
  // dialog. Text without digits is read as 0, so one step up from abc gives 1.
  const Case cases[] = {
      {IDD_DIGITISE_DRILL, 1053, "1", 1, "1", true},   {IDD_DIGITISE_DRILL, 1053, "2", 1, "1", false},
      {IDD_DIGITISE_DRILL, 1053, "1", -1, "2", false}, {IDD_DIGITISE_POINT, 1055, "0", 1, "0", true},
      {IDD_DIGITISE_POINT, 1055, "1", 1, "0", false},  {IDD_DIGITISE_POINT, 1055, "abc", -1, "1", false},
  };
  for (const Case& c : cases) {
    host.QueueScript([&c](CScriptedUser& user) {
      // Has to come first, since the count field is disabled for a move.
      if (c.dialog == IDD_DIGITISE_POINT) user.Click(1083);
      user.Type(c.field, c.start);
      user.Spin(1093, c.delta);
      EXPECT_EQ(user.State().GetItemText(c.field), CString(c.expected)) << c.dialog << " " << c.start;
      EXPECT_EQ(user.State().Beeps().size(), c.beep ? 1u : 0u) << c.dialog << " " << c.start;
    });
    if (c.dialog == IDD_DIGITISE_DRILL) {
      CDigitiseDrillFields drill;
      RunNcDialog(&doc, drill);
    } else {
      CDigitisePointFields point;
      RunNcDialog(&doc, point);
    }
  }
}

TEST_F(DigitiseForms, ViewDialogsStoreTheirValues) {
  CDigitiseZMoveFields z;
  // The mode is a code, not the position of a radio button: 2 checks 1083, and choosing 1085
  // stores 8.
  z.mode = 2;
  host.QueueScript([](CScriptedUser& user) {
    EXPECT_EQ(user.State().GetItemCheck(1083), 1);
    user.Click(1085);
    user.Type(1042, "2.5");
    user.Click(1024);
    user.PressEnter();
  });
  EXPECT_EQ(RunNcDialog(&doc, z), NC_DIALOG_OK);
  EXPECT_EQ(z.mode, 8);
  EXPECT_EQ(z.value, 2.5);
  EXPECT_EQ(z.threeAxis, 1);

  CDigitiseDrillFields drill;
  host.QueueScript([](CScriptedUser& user) {
    user.Type(1042, "6");
    // One above the limit, so Enter is refused and the script can go on in the same dialog with 3.
    user.Type(1053, "101");
    user.PressEnter();
    EXPECT_FALSE(user.Form().IsEnded());  // pecks above 100
    user.Type(1053, "3");
    user.Click(1024);
    user.PressEnter();
  });
  EXPECT_EQ(RunNcDialog(&doc, drill), NC_DIALOG_OK);
  EXPECT_EQ(drill.depth, 6.0);
  EXPECT_EQ(drill.pecks, 3);
  EXPECT_EQ(drill.peckDrilling, 1);
}
