// The repeat sheet run from the operation's Edit, the rotary axis dialog's
// axis rule, and the tool renumbering dialog over a small program.
#include <memory>
#include <vector>

#include "FormsTestSupport.h"
#include "forms/CamForms.h"
#include "forms/RepeatForms.h"
#include "forms/ScriptedFormHost.h"
#include "ncops/NcMotion.h"
#include "ncops/NcSubroutine.h"
#include "ncops/NcToolOps.h"
#include "testing/OperationTestDocument.h"

namespace {

// Tool definitions in the set-up list and tool changes in the program,
// with the hints the views were sent.
class RenumberTestDocument : public OpsTestDocument {
 public:
  // The document owns the operations; GetSetupAt and GetOperationAt hand out plain pointers that
  // stay valid while these vectors keep the entries.
  std::vector<std::unique_ptr<CNC_Data>> setup, program;
  std::vector<int> hints;

  void DefineTool(int number) {
    auto tool = std::make_unique<CNC_DefineTool>();
    tool->SetToolNumber(number);
    setup.push_back(std::move(tool));
  }
  // The number serves as the tool and as both offsets, so a test can see whether the offsets
  // follow a renumbering. The returned reference survives later additions, because growing the
  // vector moves the pointers and not the operations.
  CNC_SelectTool& ChangeTool(int number) {
    program.push_back(std::make_unique<CNC_SelectTool>(number, number, number, 1000, 100, 50, 0, 0, 0));
    return static_cast<CNC_SelectTool&>(*program.back());
  }
  // The unchecked cast relies on the program holding nothing but tool changes, which is what
  // ChangeTool adds.
  std::vector<int> ToolChanges() const {
    std::vector<int> numbers;
    for (auto& op : program) numbers.push_back(static_cast<CNC_SelectTool&>(*op).GetToolNumber());
    return numbers;
  }
  std::vector<int> ToolNumbers() const {
    std::vector<int> numbers;
    for (auto& op : setup) numbers.push_back(static_cast<CNC_DefineTool&>(*op).GetToolNumber());
    return numbers;
  }

  int GetSetupCount() const override { return static_cast<int>(setup.size()); }
  // The index must be from 0 to GetSetupCount() - 1, since the vector does not check it.
  CNC_Data* GetSetupAt(int index) override { return setup[static_cast<size_t>(index)].get(); }
  int GetOperationCount() const override { return static_cast<int>(program.size()); }
  CNC_Data* GetOperationAt(int index) override { return program[static_cast<size_t>(index)].get(); }
  // Records each hint in place of redrawing, so a test sees how often the views were told and with
  // what.
  void UpdateViews(int hint) override { hints.push_back(hint); }
};

class RepeatForms : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    formstest::Units(kUnitsMillimetres, 1, false);
    RegisterCamForms();
  }

  CScriptedFormHost host;
  // Declared after host because it keeps a reference to it.
  CScopedNcEditHost scopedHost{host};
  RenumberTestDocument doc;
};

TEST_F(RepeatForms, ScaleBitOnlyForAFactorOtherThanOne) {
  for (const char* factor : {"1", "2"}) {
    CNC_RepeatOp op;
    host.QueueScript([factor](CScriptedUser& user) {
      // Control ids repeat across the sheet's pages: 1042 is the scale factor here and the X count
      // on the grid page. The tab must be selected before anything is typed.
      user.SelectTab(3);
      EXPECT_EQ(user.Sheet()->GetActivePage()->nDialogId, IDD_REPEAT_SCALE);
      user.Click(1024);
      user.Type(1042, factor);
      user.PressOK();
    });
    int pick = 0, option = 0;
    ASSERT_EQ(op.Edit(&doc, pick, option, FALSE), NC_DIALOG_OK);
    // The box is ticked for both factors. With 1 the bit 0x40 still ends up clear, with 2 it is
    // set and dScale holds 2.
    EXPECT_EQ((op.nFlags & 0x40) != 0, factor[0] == '2') << factor;
    EXPECT_EQ(op.dScale, factor[0] == '2' ? 2.0 : 1.0);
  }
}

TEST_F(RepeatForms, GridPageStartRadiosAndCopiesLimit) {
  CNC_RepeatOp op;
  host.QueueScript([](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemCheck(1083), 1);
    // 1000 is the highest count. A step up from it beeps and leaves the text as it was.
    user.Type(1042, "1000");
    user.Spin(1093, -1);
    EXPECT_EQ(s.Beeps(), std::vector<UINT>{MB_ICONASTERISK});
    EXPECT_EQ(s.GetItemText(1042), "1000");
    user.Type(1055, "0");
    // A step down from 0 is refused too, which makes the second beep. The following step up gives
    // the 1 that is stored as nYCount.
    user.Spin(1094, 1);
    EXPECT_EQ(s.Beeps().size(), 2u);
    user.Spin(1094, -1);
    EXPECT_EQ(s.GetItemText(1055), "1");
    // Moves the start choice away from 1083, which was checked on opening. This sets bit 8 in
    // nFlags.
    user.Click(1075);
    user.PressOK();
  });
  int pick = 0, option = 0;
  ASSERT_EQ(op.Edit(&doc, pick, option, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(op.nXCount, 1000);
  EXPECT_EQ(op.nYCount, 1);
  EXPECT_EQ(op.nFlags & 8, 8);
}

TEST_F(RepeatForms, AngleLimitsKeepTheSheetOpen) {
  CNC_RepeatOp op;
  host.QueueScript([](CScriptedUser& user) {
    user.Type(1057, "181");  // the skew: 0 to 180
    user.PressOK();
    // OK is refused for 181 and the focus goes to the offending field. The script ends there with
    // the sheet open, so Edit returns cancel.
    EXPECT_FALSE(user.Sheet()->IsEnded());
    EXPECT_EQ(user.State().GetFocusItem(), 1057);
  });
  int pick = 0, option = 0;
  EXPECT_EQ(op.Edit(&doc, pick, option, FALSE), NC_DIALOG_CANCEL);
}

TEST_F(RepeatForms, RotaryAxisLabelFollowsTheAxis) {
  CRotaxisFields f;
  // Axis B opens with 1083 checked and the X label, and with 1084 not available.
  f.nAxis = 'B';
  host.QueueScript([](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemText(1002), "Oś obrotowa \"X\"");
    EXPECT_EQ(s.GetItemCheck(1083), 1);
    EXPECT_FALSE(s.IsItemEnabled(1084));
    user.Click(1075);
    EXPECT_EQ(s.GetItemText(1002), "Oś obrotowa \"Y\"");
    // Without a rotary axis both value fields are locked and nAxis becomes 0. The label keeps the
    // Y of the last axis chosen.
    user.Click(1085);
    EXPECT_FALSE(s.IsItemEnabled(1042));
    EXPECT_FALSE(s.IsItemEnabled(1053));
    EXPECT_EQ(s.GetItemText(1002), "Oś obrotowa \"Y\"");
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, f), NC_DIALOG_OK);
  EXPECT_EQ(f.nAxis, 0);
}

TEST_F(RepeatForms, RenameTakesThePlainText) {
  CRenameDlgFields f;
  f.strName = "Kontur1";
  host.QueueScript([](CScriptedUser& user) {
    EXPECT_EQ(user.State().GetItemText(1042), "Kontur1");
    user.Type(1042, "  Nowy, 2 ");
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, f), NC_DIALOG_OK);
  // The name is taken as typed: the spaces at both ends and the comma are kept.
  EXPECT_EQ(f.strName, "  Nowy, 2 ");
}

// ---- tool renumbering -------------------------------------------------------------------

class Renumbering : public RepeatForms {
 protected:
  // Runs the dialog with the new numbers typed into the rows, then OK.
  int Renumber(std::vector<const char*> numbers, std::function<void(CScriptedUser&, CRenumberToolsForm&)> check = {}) {
    // The new numbers go straight into column 1 of the rows, one per tool in set-up order. The
    // check runs after Enter, when a refused dialog is still open and can be inspected.
    host.QueueScript([numbers, check](CScriptedUser& user) {
      auto& form = dynamic_cast<CRenumberToolsForm&>(user.Form());
      for (size_t row = 0; row < numbers.size(); ++row)
        form.MemoryRows().SetCell(static_cast<int>(row), 1, numbers[row]);
      user.PressEnter();
      if (check) check(user, form);
    });
    CRenumberToolsDlgFields f;
    // A script that ends on a refusal leaves the dialog unfinished, which comes back as cancel.
    // The result thus tells accepted numbers from refused ones.
    return RunNcDialog(&doc, f);
  }
};

TEST_F(Renumbering, SwappedNumbersRenumberEachToolChangeOnce) {
  doc.DefineTool(1);
  doc.DefineTool(2);
  doc.DefineTool(3);
  doc.ChangeTool(1);
  doc.ChangeTool(2);
  doc.ChangeTool(3);
  doc.ChangeTool(1);
  // 1 and 2 swap, 3 moves to 4.
  ASSERT_EQ(Renumber({"2", "1", "4"}), NC_DIALOG_OK);
  // The swap works because each change is mapped from its old number. Replacing 1 by 2 and then 2
  // by 1 across the program would turn both tools into 1; here 1, 2, 3, 1 becomes 2, 1, 4, 2.
  EXPECT_EQ(doc.ToolNumbers(), (std::vector<int>{2, 1, 4}));
  EXPECT_EQ(doc.ToolChanges(), (std::vector<int>{2, 1, 4, 2}));
  const auto& change = static_cast<CNC_SelectTool&>(*doc.program[0]);
  // Both offsets were 1 like the tool number and move to 2 with it.
  EXPECT_EQ(change.nRadiusOffset, 2);
  EXPECT_EQ(change.nLengthOffset, 2);
  // The views are told once for the whole renumbering, not once per tool change.
  EXPECT_EQ(doc.hints, std::vector<int>{22});
  EXPECT_TRUE(doc.modified);
}

TEST_F(Renumbering, RefusedNumbersKeepTheDialogOpenWithTheRowSelected) {
  struct Case {
    std::vector<const char*> numbers;
    UINT message;
    int row;
  };
  // The row is the one expected to be selected. For a duplicate it is the second of the two rows,
  // for a number outside 1 to 1024 or an empty cell it is the row holding it.
  const Case cases[] = {
      {{"5", "5"}, 33742, 1},
      {{"0", "2"}, 33502, 0},
      {{"1", "1025"}, 33502, 1},
      {{"1", ""}, 33502, 1},
  };
  doc.DefineTool(1);
  doc.DefineTool(2);
  doc.ChangeTool(1);
  // The cases share one document, so each relies on the refusals before it having left the tools
  // unchanged.
  for (const Case& c : cases) {
    messages.Clear();
    const int result = Renumber(c.numbers, [&c](CScriptedUser& user, CRenumberToolsForm& form) {
      EXPECT_FALSE(user.Form().IsEnded());
      EXPECT_TRUE(form.HasError());
      EXPECT_EQ(form.Rows().GetSelectedRows(), std::vector<int>{c.row});
      EXPECT_EQ(form.Rows().GetFocusRow(), c.row);
    });
    EXPECT_EQ(result, NC_DIALOG_CANCEL);
    ASSERT_EQ(messages.Ids(), std::vector<UINT>{c.message}) << c.numbers[0];
    if (c.message == 33742) {
      EXPECT_NE(messages.Calls()[0].text.Find("to new tool position 5"), -1) << messages.Calls()[0].text.GetString();
    } else {
      EXPECT_EQ(messages.Calls()[0].text, "Pozycja indeksu narzędzia musi wynosić od 1 do 1024");
    }
  }
  // A refusal changes nothing at all. Even the first 5 of the duplicate pair, acceptable by
  // itself, was not written to tool 1.
  EXPECT_EQ(doc.ToolNumbers(), (std::vector<int>{1, 2}));
  EXPECT_EQ(doc.ToolChanges(), std::vector<int>{1});
}

TEST_F(Renumbering, ColumnsShareTheListWidth) {
  doc.DefineTool(7);
  host.QueueScript([](CScriptedUser& user) {
    auto& form = dynamic_cast<CRenumberToolsForm&>(user.Form());
    CFormListRowMemory& rows = form.MemoryRows();
    // 420 wide, less 5: 415 - 2 x 83 and 83 - 5.
    EXPECT_EQ(rows.GetColumnWidth(0), 249);
    EXPECT_EQ(rows.GetColumnWidth(1), 78);
    EXPECT_EQ(rows.GetColumnHeading(1), "Nowy numer");
    // The old number in column 0 cannot be edited. Column 1 takes digits and starts with the old
    // number, so a tool left alone keeps its number.
    EXPECT_EQ(rows.GetReadOnlyColumn(), 0);
    EXPECT_EQ(rows.GetValidChars(1), "0123456789");
    EXPECT_EQ(rows.GetCell(0, 1), "7");
  });
  CRenumberToolsDlgFields f;
  RunNcDialog(&doc, f);
}

}  // namespace
