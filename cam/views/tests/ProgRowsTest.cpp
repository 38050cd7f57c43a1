// The operation list's rows: labels, hints, drag and drop, and the
// operations' clipboard block with copy and paste.
#include <gtest/gtest.h>

#include <cstring>

#include "CamViewsFixture.h"
#include "camapp/Hint.h"
#include "camapp/NcMacro.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Clipboard.h"
#include "core/Exceptions.h"
#include "core/MessageService.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "ncops/NcOperation.h"
#include "ncops/NcProgramControl.h"
#include "ncops/NcToolOps.h"
#include "operations/GrooveCycle.h"
#include "operations/TurnCycle.h"
#include "toolpath/Geometry.h"
#include "views/ProgRows.h"

namespace {

// Drives a CProgRows object against a document filled with short remarks, so "abc" is a program of
// three operations and Order() reads the result back as the same letters. A test fills the
// program, sets the selected flags of the rows directly, calls the command and compares two things
// that have to agree: the rows, which hold their own label and state, and the document's operation
// list. Code that changes the document directly calls Fill() again before it looks at the rows.
// Questions to the user get their answers in advance through messageService or a callback, and the
// last message id tells one refusal from another.
class ProgRowsTest : public CamViewsTest {
 protected:
  ProgRowsTest() : CamViewsTest("cam-prog-rows") {}
  // Remarks "a", "b", ... in the program, listed.
  void Program(const char* texts) {
    AddRemarks(texts);
    rows.Fill();
  }
  // Clears the old selection first, so {} means nothing selected. The indices go straight into
  // Rows() and must be below GetCount().
  void Select(std::initializer_list<int> selected) {
    for (auto& r : rows.Rows()) r.selected = false;
    for (int i : selected) rows.Rows()[i].selected = true;
  }
  // Gives 0 when no message was shown, since back() on an empty list is undefined.
  UINT LastMessage() const { return messageService.Calls().empty() ? 0 : messageService.Calls().back().id; }

  // Bound to the fixture's doc, which as a base class member is built before rows and destroyed
  // after it.
  CProgRows rows{doc};
};

TEST_F(ProgRowsTest, RowsAreNumberedWithTheDescriptionAndTheEnabledState) {
  Program("ab");
  doc.m_ProgramList.GetTail()->bEnabled = FALSE;
  // The flag was changed in the operation itself, and the row still holds the state of the first
  // Fill().
  rows.Fill();
  ASSERT_EQ(rows.GetCount(), 2);
  CString description;
  doc.m_ProgramList.GetHead()->GetOpDescription(description);
  EXPECT_EQ(rows.Rows()[0].text, CString("  1, ") + description);
  EXPECT_EQ(rows.Rows()[0].state, PROG_STATE_ENABLED);
  EXPECT_EQ(rows.Rows()[1].state, PROG_STATE_DISABLED);
  EXPECT_EQ(rows.Rows()[0].image, 17);
  // From row 100 on the number takes one character more.
  CNC_Stop stop;
  // The number is padded to three characters and a blank follows the comma: " 100, " is six
  // characters, "  7, " five.
  EXPECT_EQ(FormatProgRow(100, stop).Left(6), CString(" 100, "));
  EXPECT_EQ(FormatProgRow(7, stop).Left(5), CString("  7, "));
}

TEST_F(ProgRowsTest, IconsFollowTheTypeAndTheMachine) {
  struct Case {
    CNC_Data* op;
    int machine;
    int icon;
  };
  CNC_Stop stop;
  CNC_Data unknown;
  CNC_Spindle spindle;
  // Two operations of one class that differ in the first constructor argument; on machine 2 that
  // alone separates icon 29 from 30.
  CNC_GrooveCycle radial(1, 0), face(0, 0);
  CNC_TurnCycle turning, facing;
  facing.m_nCycleType = 0;
  CNC_DefineTool millTool, turningTool;
  turningTool.m_Tool.m_nKind = 7;
  // The same operation can have a different icon on another machine: the spindle gives 14 on
  // machine 0 and 35 on machine 2.
  const Case cases[] = {{&stop, 0, 13},       {&unknown, 0, 47},    {&spindle, 0, 14},   {&spindle, 2, 35},
                        {&radial, 2, 29},     {&face, 2, 30},       {&turning, 2, 27},   {&facing, 2, 28},
                        {&millTool, 0, 0},    {&millTool, 2, 24},   {&turningTool, 2, 23}};
  for (const Case& c : cases) EXPECT_EQ(GetOperationImage(*c.op, c.machine), c.icon) << c.op->GetType();
}

TEST_F(ProgRowsTest, HintsOutsideTheListsRangeAreIgnored) {
  Program("abc");
  POSITION second = rows.Rows()[1].pos;
  CHint hint(second, nullptr);
  EXPECT_FALSE(rows.OnUpdate(10, &hint));
  EXPECT_FALSE(rows.OnUpdate(103, &hint));
  EXPECT_TRUE(rows.OnUpdate(HINT_DOC_NEW_CURRENT, &hint));
  EXPECT_EQ(rows.Rows()[1].state, PROG_STATE_CURRENT_ENABLED);
  EXPECT_TRUE(rows.OnUpdate(HINT_DOC_OLD_CURRENT, &hint));
  EXPECT_EQ(rows.Rows()[1].state, PROG_STATE_ENABLED);
  EXPECT_TRUE(rows.OnUpdate(HINT_PROG_STOPPED_AT, &hint));
  EXPECT_EQ(rows.Rows()[1].state, PROG_STATE_STOPPED);

  // 102 answers the first selected row, or none.
  CHint query(reinterpret_cast<void*>(1), nullptr);
  rows.OnUpdate(HINT_PROG_SELECTED, &query);
  EXPECT_EQ(query.m_first, 0u);
  // The order in the braces has no effect: the answer is the selected row nearest the top, here
  // row 1.
  Select({2, 1});
  rows.OnUpdate(HINT_PROG_SELECTED, &query);
  EXPECT_EQ(query.First<void>(), second);

  EXPECT_TRUE(rows.OnUpdate(HINT_DOC_DELETE_CONTENTS, nullptr));
  EXPECT_EQ(rows.GetCount(), 0);
}

TEST_F(ProgRowsTest, ADragRenumbersNothingUntilTheDrop) {
  Program("abcd");
  // The rows go from abcd to bacd to bcad. The dragged row keeps its old number and gets a star, "
  // 1,*", while b on top is still numbered 2.
  rows.MoveRow(0, 1);
  rows.MoveRow(1, 2);
  EXPECT_EQ(Order(), "abcd");
  EXPECT_EQ(rows.Rows()[2].text.Left(5), CString("  1,*"));
  EXPECT_EQ(rows.Rows()[0].text.Left(5), CString("  2, "));
  EXPECT_FALSE(doc.IsModified());
  ASSERT_TRUE(rows.CommitOrder());
  EXPECT_EQ(Order(), "bcad");
  EXPECT_TRUE(doc.IsModified());
  for (int i = 0; i < rows.GetCount(); ++i) {
    EXPECT_EQ(rows.GetOperation(i), doc.GetOperationAt(i));
    // Character 4 comes right after the comma, where the star stood during the drag.
    EXPECT_EQ(rows.Rows()[i].text.GetAt(4), ' ');
  }
  // A drop with nothing moved still commits.
  doc.SetModifiedFlag(FALSE);
  ASSERT_TRUE(rows.CommitOrder());
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(ProgRowsTest, TheCheckToggleDoesNotMarkTheDocument) {
  Program("ab");
  rows.ToggleEnabled(1);
  EXPECT_FALSE(doc.GetOperationAt(1)->bEnabled);
  EXPECT_EQ(rows.Rows()[1].state, PROG_STATE_DISABLED);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(ProgRowsTest, TheBlockOfTwoOperationsOfOneClassNamesTheClassOnce) {
  // Different arguments make the two distinguishable, so reading bCoolantOff from read[1] also
  // checks that the order survives.
  CNC_Stop first(1, 0), second(0, 1);
  const std::string block = StoreOperationsBlock(doc, {&first, &second});
  const std::string name = "CNC_Stop";
  // The length is given because the literal contains zero bytes; without it the string would end
  // at the first one.
  std::string head("\x02\x00\xFF\xFF\x01\x00\x08\x00", 8);
  ASSERT_GE(block.size(), head.size() + name.size());
  EXPECT_EQ(block.substr(0, 8), head);
  EXPECT_EQ(block.substr(8, name.size()), name);
  // Takes off the 16 bytes of head and name and the 2 bytes between the records, then halves the
  // rest, as both records are equally long. With records of 10 bytes the block has 38, and the
  // second record's tag starts at 26.
  const size_t record = (block.size() - 16 - 2) / 2;
  EXPECT_EQ(block.substr(16 + record, 2), std::string("\x01\x80", 2));
  EXPECT_EQ(block.find(name, 16), std::string::npos);

  const COperationCopies read = LoadOperationsBlock(doc, block);
  ASSERT_EQ(read.size(), 2u);
  auto* stop = dynamic_cast<CNC_Stop*>(read[1].get());
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->bCoolantOff, 1);
  // An address cannot travel in the block, so loading has to tie the copy to the machine tool of
  // the document it is given.
  EXPECT_EQ(stop->GetMachineTool(), &doc.m_MachineTool);
}

TEST_F(ProgRowsTest, ADamagedBlockFailsAndInsertsNothing) {
  CNC_Stop stop;
  const std::string block = StoreOperationsBlock(doc, {&stop, &stop});
  EXPECT_THROW(LoadOperationsBlock(doc, block.substr(0, block.size() - 3)), CArchiveException);
  // A class nobody knows, and a class that is no operation.
  std::string unknown = block;
  // The new name also has eight characters, so the stored length and all later offsets still fit
  // and the class lookup is what fails.
  unknown.replace(8, 8, "CNC_Xyz!");
  EXPECT_THROW(LoadOperationsBlock(doc, unknown), CArchiveException);
  CGeometry geometry;
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    // Written by hand to get a CGeometry in among the operations. CObList does not delete its
    // elements, so objects on the stack may go in.
    CObList mixed;
    mixed.AddTail(&stop);
    mixed.AddTail(&geometry);
    mixed.Serialize(ar);
    // Closing flushes the archive's buffer into the file, which has to happen before Detach()
    // takes the bytes.
    ar.Close();
  }
  const std::vector<BYTE> bytes = file.Detach();
  EXPECT_THROW(LoadOperationsBlock(doc, std::string(bytes.begin(), bytes.end())), CArchiveException);

  Program("ab");
  CClipboard clipboard;
  ASSERT_TRUE(clipboard.Open());
  // Five bytes end inside the eight-byte head. The paste must throw before it touches the program
  // or the rows.
  ASSERT_TRUE(clipboard.SetData(GetOperationsFormat(), block.substr(0, 5)));
  clipboard.Close();
  EXPECT_THROW(PasteOperations(rows), CArchiveException);
  EXPECT_EQ(Order(), "ab");
  EXPECT_EQ(rows.GetCount(), 2);
}

TEST_F(ProgRowsTest, PastingTwiceInsertsIndependentCopies) {
  Program("abc");
  Select({0, 2});
  ASSERT_TRUE(CopyOperations(rows));

  // Two rows selected: refused, nothing inserted.
  EXPECT_EQ(PasteOperations(rows), -1);
  EXPECT_EQ(LastMessage(), UINT{IDS_PROG_TOO_MANY_SELECTED});
  EXPECT_EQ(Order(), "abc");

  Select({1});
  // The copies go in before the selected row: a, then a and c, then b and c.
  EXPECT_EQ(PasteOperations(rows), 2);
  EXPECT_EQ(Order(), "aacbc");
  Select({});
  // With no row selected the copies go to the end.
  EXPECT_EQ(PasteOperations(rows), 2);
  EXPECT_EQ(Order(), "aacbcac");
  ASSERT_EQ(rows.GetCount(), 7);
  for (int i = 0; i < rows.GetCount(); ++i) EXPECT_EQ(rows.GetOperation(i), doc.GetOperationAt(i));
  // Indices 1 and 5 are the "a" of the first and the second paste. They must be separate objects,
  // or a change to one would show in the other.
  EXPECT_NE(doc.GetOperationAt(1), doc.GetOperationAt(5));
  EXPECT_EQ(rows.Rows()[6].text.Left(5), CString("  7, "));
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(ProgRowsTest, DeletingSeveralRowsAsksUntilYesToAll) {
  Program("abcdef");
  Select({0, 1, 2, 3, 5});
  std::vector<CString> asked;
  const int answers[] = {IDYES, IDNO, CProgRows::kYesToAll};
  // The text is stored before the answer is looked up, so the first question gets answers[0]. The
  // rows are gone through from the bottom up.
  rows.m_askYesNoAll = [&](const CString& text) {
    asked.push_back(text);
    return answers[asked.size() - 1];
  };
  EXPECT_EQ(rows.DeleteSelection(), 4);
  // Asked for f, d (kept) and c; b and a went without a question.
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_EQ(Order(), "de");
  ASSERT_EQ(rows.GetCount(), 2);
  EXPECT_EQ(rows.Rows()[1].text.Left(5), CString("  2, "));
  EXPECT_EQ(rows.GetOperation(1), doc.GetOperationAt(1));
  EXPECT_TRUE(doc.IsModified());

  // One row: Yes/No with No the default.
  Select({0});
  // A single row is asked about through the message service and not through m_askYesNoAll, so the
  // answer must be queued before the call.
  messageService.QueueAnswer(IDNO);
  EXPECT_EQ(rows.DeleteSelection(), 0);
  EXPECT_EQ(LastMessage(), UINT{IDS_PROG_DELETE_ONE});
  EXPECT_NE(messageService.Calls().back().style & MB_DEFBUTTON2, 0u);
  Select({});
  EXPECT_EQ(rows.DeleteSelection(), 0);
  EXPECT_EQ(LastMessage(), UINT{IDS_PROG_NOTHING_SELECTED});
  EXPECT_EQ(Order(), "de");
}

TEST_F(ProgRowsTest, InsertBeforeNeedsExactlyOneRow) {
  Program("abc");
  struct Case {
    std::initializer_list<int> selected;
    UINT message;
  };
  for (const Case& c : {Case{{}, IDS_PROG_INSERT_NEEDS_ROW}, Case{{0, 1}, IDS_PROG_TOO_MANY_SELECTED}}) {
    Select(c.selected);
    rows.ToggleInsertBefore();
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_FALSE(doc.m_bInsertBeforeCurrent);
  }
  Select({1});
  messageService.QueueAnswer(IDOK);
  rows.ToggleInsertBefore();
  EXPECT_EQ(LastMessage(), UINT{IDS_PROG_INSERT_BEFORE});
  // The message shows the row's number counted from 1, so row 1 appears as 2.
  EXPECT_NE(messageService.Calls().back().text.Find("2      "), -1);
  EXPECT_TRUE(doc.m_bInsertBeforeCurrent);
  // Switching on also makes the selected row the document's current item.
  EXPECT_EQ(doc.GetCurrentItem(), rows.Rows()[1].pos);
  // Off again without a question.
  const size_t calls = messageService.Calls().size();
  rows.ToggleInsertBefore();
  EXPECT_FALSE(doc.m_bInsertBeforeCurrent);
  EXPECT_EQ(messageService.Calls().size(), calls);
}

TEST_F(ProgRowsTest, AMacroExpandsBeforeItselfAndLeaves) {
  Program("ab");
  auto* empty = new CNC_Macro;
  auto* macro = new CNC_Macro;
  macro->m_commandList.AddTail(new CNC_Remark("x"));
  macro->m_commandList.AddTail(new CNC_Remark("y"));
  doc.m_ProgramList.InsertBefore(doc.m_ProgramList.FindIndex(1), empty);
  // The empty macro at index 1 has pushed b to index 2, so this one lands between the two.
  doc.m_ProgramList.InsertBefore(doc.m_ProgramList.FindIndex(2), macro);
  rows.Fill();  // a, empty, macro, b
  Select({1, 2});
  EXPECT_FALSE(rows.ExpandMacros());
  EXPECT_EQ(LastMessage(), UINT{IDS_PROG_TOO_MANY_SELECTED});

  Select({1});
  messageService.QueueAnswer(IDYES);
  EXPECT_FALSE(rows.ExpandMacros());
  EXPECT_EQ(LastMessage(), UINT{IDS_PROG_MACRO_EMPTY});
  // Even with Yes queued an empty macro stays in the program; expanding it would just delete it.
  EXPECT_EQ(doc.GetOperationCount(), 4);

  Select({2});
  messageService.QueueAnswer(IDYES);
  ASSERT_TRUE(rows.ExpandMacros());
  // Four operations less the macro plus its two commands make five, with x and y where the macro
  // stood and b moved to 4.
  ASSERT_EQ(doc.GetOperationCount(), 5);
  EXPECT_EQ(static_cast<CNC_Remark*>(doc.GetOperationAt(2))->strText, CString("x"));
  EXPECT_EQ(static_cast<CNC_Remark*>(doc.GetOperationAt(3))->strText, CString("y"));
  EXPECT_EQ(static_cast<CNC_Remark*>(doc.GetOperationAt(4))->strText, CString("b"));
  EXPECT_EQ(rows.GetCount(), 5);
  EXPECT_FALSE(doc.m_bInsertBeforeCurrent);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(ProgRowsTest, TheListTakesOnlyItsOwnBlockFromTheClipboard) {
  Program("ab");
  CProgRows other(doc);
  other.Fill();
  Select({0});
  ASSERT_TRUE(CopyOperations(rows));
  other.Rows()[1].selected = true;
  // This copy replaces the block that rows put on the clipboard, so the release by rows must leave
  // it there and the one by other removes it.
  ASSERT_TRUE(CopyOperations(other));
  rows.ReleaseClipboard();
  EXPECT_TRUE(CClipboard::IsFormatAvailable(GetOperationsFormat()));
  other.ReleaseClipboard();
  EXPECT_FALSE(CClipboard::IsFormatAvailable(GetOperationsFormat()));
}

TEST_F(ProgRowsTest, CopySkipsPlugInOperationsUnlessAllowed) {
  Program("a");
  EXPECT_FALSE(CopyOperations(rows));
  EXPECT_EQ(LastMessage(), UINT{IDS_PROG_NOTHING_SELECTED});

  doc.m_ProgramList.AddTail(new CNC_Macro);
  rows.Fill();
  Select({0, 1});
  // Still succeeds, as the remark is copied; the message reports the macro left out, and the paste
  // below inserts one operation.
  ASSERT_TRUE(CopyOperations(rows));
  EXPECT_EQ(LastMessage(), UINT{IDS_PROG_NO_MACRO_COPY});
  Select({});
  EXPECT_EQ(PasteOperations(rows), 1);

  app.SetCutPasteMacros(1);
  const size_t calls = messageService.Calls().size();
  Select({0, 1});
  ASSERT_TRUE(CopyOperations(rows));
  EXPECT_EQ(messageService.Calls().size(), calls);
  Select({});
  EXPECT_EQ(PasteOperations(rows), 2);
  // The program is now a, macro, a from the first paste, then a and macro from the second, which
  // puts the copied macro at index 4.
  EXPECT_EQ(doc.GetOperationAt(4)->GetType(), NCT_Macro);
}

}  // namespace
