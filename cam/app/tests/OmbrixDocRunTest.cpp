// Program regeneration: the runs refuse a pending operation or an unknown
// machine, stop on a failing operation with it current, keep to a range,
// step one operation; the pending operation's edit results and where new
// operations go; which tool definitions count as used.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AppTestSupport.h"
#include "camapp/Hint.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/AbortFlag.h"
#include "model/RunFlags.h"
#include "ncops/NcSubroutine.h"
#include "ncops/NcToolOps.h"
#include "operations/Digitise.h"

namespace {

// Keeps each broadcast in arrival order, so a test can check the sequence of hints as well as
// their payloads. The number is copied out of the hint object, so a record stays readable after
// the notification has returned.
class RunHintView : public CView {
 public:
  struct Update {
    LPARAM hint;
    uintptr_t first;
  };
  std::vector<Update> updates;
  void OnUpdate(CView*, LPARAM hint, CObject* object) override {
    const auto* h = dynamic_cast<CHint*>(object);
    // The cast yields null both for a missing object and for one that is no CHint, so either is
    // stored as 0.
    updates.push_back({hint, h ? h->m_first : 0});
  }
  // Arrival order is kept. Comparing the whole result therefore also checks how often the hint
  // came, and back() is the latest one.
  std::vector<uintptr_t> Positions(LPARAM hint) const {
    std::vector<uintptr_t> out;
    for (const Update& u : updates)
      if (u.hint == hint) out.push_back(u.first);
    return out;
  }
};

// An operation that notes its runs in a shared log, may fail (abort flag)
// and answers its edit with a fixed result.
class LoggingOp : public CNC_Data {
 public:
  // The log may be null; such an operation runs without leaving a trace. Otherwise the pointer is
  // only borrowed and must stay valid for as long as the operation can run.
  LoggingOp(int type, int id, std::vector<int>* log) : m_type(type), m_id(id), m_log(log) {}
  int GetType() const override { return m_type; }
  // The id is noted before the failure is raised, so a failing operation still appears in the log:
  // with 2 failing among 1, 2, 3 the log reads 1, 2.
  void Execute(CNcDocument*) override {
    if (m_log) m_log->push_back(m_id);
    if (m_fails) g_AbortFlag = true;
  }
  // The pick request and prompt are filled in whatever the result, so that the tests can tell that
  // the document takes them over for result 4 alone. In the state table below, 1 is accepted, 2
  // cancelled and 4 a request for a pick.
  int Edit(CNcDocument*, int& pickRequest, int& promptId, BOOL bNew) override {
    ++m_edits;
    m_editedAsNew = bNew;
    pickRequest = 7;
    promptId = 34424;
    return m_editResult;
  }
  // Id 9 gives "Op9", the text the refusal test searches for in the question about the pending
  // operation.
  void GetOpName(CString& name) override { name = CString::Formatted("Op%d", m_id); }
  int m_type;
  int m_id;
  std::vector<int>* m_log;
  bool m_fails = false;
  int m_editResult = 1;
  int m_edits = 0;
  BOOL m_editedAsNew = FALSE;
};

// Puts a headless shell and a recording view round a milling document. The run state lives in
// globals, so it is cleared on the way out, and the abort flag on the way in as well; otherwise
// one test's failure would stop the next test's run.
class OmbrixDocRunTest : public apptest::AppFixture {
 protected:
  OmbrixDocRunTest() : previousShell(SetOmbrixShell(&shell)) {
    doc.AddView(&view);
    doc.SetMachineType(1);
    g_AbortFlag = false;
  }
  // The view is detached here, while it still exists: members are destroyed in reverse order, so
  // the view goes before the document that would otherwise still list it.
  ~OmbrixDocRunTest() override {
    g_AbortFlag = false;
    g_Running = g_StepOperations = 0;
    doc.RemoveView(&view);
    SetOmbrixShell(previousShell);
  }

  // Appends directly to the list and so bypasses InsertOperation: no hint is sent and the insert
  // position plays no part. The pointer is returned for tests that change flags or look up the
  // position later.
  LoggingOp* AddProgram(int id, int type = NCT_Goto) {
    auto* op = new LoggingOp(type, id, &log);
    doc.m_ProgramList.AddTail(op);
    return op;
  }
  // The type says tool definition, but the object is no CNC_DefineTool and defines no tool. The
  // machine therefore holds none after the set-up has run, which the single step test depends on.
  LoggingOp* AddSetup(int id) {
    auto* op = new LoggingOp(NCT_DefineTool, id, &log);
    doc.m_SetupList.AddTail(op);
    return op;
  }
  // Null when the operation is not in the program list. The cast only satisfies the list's
  // non-const parameter; nothing is changed.
  POSITION PositionOf(const CNC_Data* op) const { return doc.m_ProgramList.Find(const_cast<CNC_Data*>(op)); }
  // Compares the whole recorded text, arguments included, so "SendMainCommand 33229" does not
  // match the same command with another number.
  bool ShellGot(const char* call) const {
    for (const CString& c : shell.m_calls)
      if (c == call) return true;
    return false;
  }

  // The declaration order matters: the shell must be constructed before previousShell's
  // initialiser installs it, and the document comes after both, so it is built with the headless
  // shell already in place.
  CHeadlessOmbrixShell shell;
  COmbrixShell* previousShell;
  COmbrixDoc doc;
  RunHintView view;
  std::vector<int> log;
};

TEST_F(OmbrixDocRunTest, RunsSetupThenProgramAndSkipsDisabled) {
  AddSetup(100);
  AddSetup(101)->bEnabled = FALSE;
  AddProgram(1);
  AddProgram(2)->bEnabled = FALSE;
  AddProgram(3);
  doc.ExecuteProgram(nullptr, TRUE);
  // Operations 101 and 2 are disabled and leave no entry; what remains also shows that the set-up
  // list comes before the program.
  EXPECT_EQ(log, (std::vector<int>{100, 1, 3}));
  EXPECT_EQ(doc.m_posCurrent, nullptr);  // past the last operation
  EXPECT_EQ(g_Running, 0);
  EXPECT_TRUE(ShellGot("UpdateStatusPanel"));
}

TEST_F(OmbrixDocRunTest, RunIsRefusedForPendingOperationOrUnknownMachine) {
  AddProgram(1);
  struct Case {
    int machineType;
    bool pending;
    // 0 queues no answer, so the message service replies with its default.
    int answer;
    UINT message;
    bool runs;
    bool stillPending;
  };
  const Case cases[] = {
      {1, true, 0, 34436, false, true},      // No is the default: nothing runs, nothing lost
      {1, true, IDNO, 34436, false, true},
      {1, true, IDYES, 34436, true, false},  // Yes drops the pending operation
      {0, false, 0, 33500, false, false},
      {7, false, 0, 33500, false, false},
      {3, false, 0, 33490, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.machineType << " answer " << c.answer);
    log.clear();
    messageService.Clear();
    doc.SetMachineType(c.machineType);
    // The pending operation has no log, so entries in the shared log can only come from the listed
    // operation 1.
    if (c.pending) doc.SetPendingOperation(new LoggingOp(NCT_Goto, 9, nullptr), nullptr);
    if (c.answer) messageService.QueueAnswer(c.answer);
    doc.ExecuteProgram(nullptr, TRUE);
    ASSERT_FALSE(messageService.Ids().empty());
    // Only the first message is pinned; a case that goes on to run may raise others.
    EXPECT_EQ(messageService.Ids().front(), c.message);
    if (c.pending) {
      EXPECT_NE(messageService.Calls().front().text.Find("Op9"), -1);
    }
    EXPECT_EQ(!log.empty(), c.runs);
    EXPECT_EQ(doc.HasPendingOperation() != FALSE, c.stillPending);
    // Refused cases leave their operation pending. Without this, the machine type cases that
    // follow would meet the pending question first.
    doc.DiscardPendingOperation();
  }
}

TEST_F(OmbrixDocRunTest, FailingOperationStopsTheRunAndStaysCurrent) {
  AddProgram(1);
  LoggingOp* failing = AddProgram(2);
  failing->m_fails = true;
  AddProgram(3);
  doc.ExecuteProgram(nullptr, TRUE);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  EXPECT_EQ(doc.m_posCurrent, PositionOf(failing));
  // Comparing the whole vector requires exactly one hint 25 in the run, carrying the failing
  // operation's position.
  EXPECT_EQ(view.Positions(25), (std::vector<uintptr_t>{reinterpret_cast<uintptr_t>(PositionOf(failing))}));
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(g_Running, 0);

  // The next run starts afresh: the reset clears the abort flag.
  failing->m_fails = false;
  log.clear();
  doc.ExecuteProgram(nullptr, TRUE);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST_F(OmbrixDocRunTest, RangeRunsFromFirstToLastOrOnToTheEnd) {
  LoggingOp* a = AddProgram(1);
  LoggingOp* b = AddProgram(2);
  LoggingOp* c = AddProgram(3);
  AddProgram(4);
  // Lives on the stack and is never put in a list, so the document has no position for it and must
  // not take it over.
  LoggingOp stranger(NCT_Goto, 99, &log);
  struct Case {
    CNC_Data* first;
    CNC_Data* last;
    std::vector<int> ran;
  };
  const Case cases[] = {
      {b, c, {2, 3}},
      {c, a, {3, 4}},           // last before first: on to the end
      {b, b, {2}},
      {b, &stranger, {1, 2, 3, 4}},  // one not in the program: the whole program
  };
  // For c to a the run starts at 3, and the stop at 1 already lies behind it, so it is never met
  // and 4 runs too. For b to b the start is also the stop, and just 2 runs.
  for (const Case& k : cases) {
    log.clear();
    doc.ExecuteRange(nullptr, k.first, k.last);
    EXPECT_EQ(log, k.ran);
    // Both limits must be gone after each run, or they would cut short a later run of the whole
    // program.
    EXPECT_EQ(doc.m_posRunStart, nullptr);
    EXPECT_EQ(doc.m_posRunStop, nullptr);
  }
}

TEST_F(OmbrixDocRunTest, SingleStepWithoutCurrentItem) {
  // An empty program has nothing to step.
  doc.ExecuteSingleStep(nullptr);
  EXPECT_EQ(messageService.Ids(), (std::vector<UINT>{33501}));

  AddSetup(100);
  LoggingOp* first = AddProgram(1);
  LoggingOp* second = AddProgram(2);
  // Without a current item the step has to ask first, which the two answers below try out.
  doc.SetCurrentItem(nullptr);
  messageService.Clear();
  messageService.QueueAnswer(IDNO);
  doc.ExecuteSingleStep(nullptr);
  EXPECT_EQ(messageService.Ids(), (std::vector<UINT>{34437}));
  EXPECT_EQ(log, (std::vector<int>{100}));  // the tool definitions, nothing of the program

  log.clear();
  messageService.QueueAnswer(IDYES);
  doc.ExecuteSingleStep(nullptr);
  // The machine tool holds no tool (these definitions define none), so the
  // set-up runs before the step and again after the fresh reset.
  EXPECT_EQ(log, (std::vector<int>{100, 100, 1}));
  // A successful step moves on to the following operation, so the next step would run 2.
  EXPECT_EQ(doc.m_posCurrent, PositionOf(second));
  // The step mode flag outlasts the step although the running flag does not; the fixture's
  // destructor clears it.
  EXPECT_EQ(g_StepOperations, 1);
  EXPECT_EQ(g_Running, 0);

  // A failing step stays on its operation.
  log.clear();
  second->m_fails = true;
  doc.ExecuteSingleStep(nullptr);
  // The set-up appears once here, not twice as before: the step starts from a current item and
  // needs no fresh reset, but the machine still holds no tool.
  EXPECT_EQ(log, (std::vector<int>{100, 2}));
  EXPECT_EQ(doc.m_posCurrent, PositionOf(second));
  EXPECT_EQ(view.Positions(25).back(), reinterpret_cast<uintptr_t>(PositionOf(second)));
  (void)first;
}

TEST_F(OmbrixDocRunTest, DigitiseRefreshRunsOnlySelectionsDigitiseAndRepeats) {
  AddSetup(100);
  AddProgram(1, NCT_SelectTool);
  AddProgram(2, NCT_Goto);
  AddProgram(3, NCT_Digitise);
  AddProgram(4, NCT_Digitise)->bEnabled = FALSE;
  AddProgram(5, NCT_Pattern);
  doc.ExecuteDigitiseOperations(nullptr);
  // Of the program, 1 passes as a tool selection and 3 as an enabled digitise. 2 and 5 are of
  // other types and 4 is disabled. The set-up still runs first, as for a full run.
  EXPECT_EQ(log, (std::vector<int>{100, 1, 3}));
  EXPECT_EQ(doc.m_posCurrent, nullptr);
  EXPECT_EQ(g_Running, 0);
}

TEST_F(OmbrixDocRunTest, RepeatGoesOnAfterItsRange) {
  // Start repeat, one operation, end repeat, one more: the copies run the
  // inside operation, the run then goes on after the closing repeat.
  auto* start = new CNC_RepeatOp(TRUE);
  doc.m_ProgramList.AddTail(start);
  AddProgram(1);
  doc.m_ProgramList.AddTail(new CNC_RepeatOp(FALSE));
  AddProgram(2);
  start->nXCount = 2;
  start->nFlags |= REPEAT_SHIFT;
  doc.ExecuteProgram(nullptr, TRUE);
  EXPECT_FALSE(g_AbortFlag);
  ASSERT_FALSE(log.empty());
  // How often 1 runs is left open. What counts is that 2 comes last and, by the next check, once:
  // the copies neither take in the operation after the closing repeat nor end the run before it.
  EXPECT_EQ(log.back(), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), 2), 1);
}

TEST_F(OmbrixDocRunTest, PendingOperationStates) {
  LoggingOp* listed = AddProgram(1);
  struct Case {
    const char* name;
    int type;
    bool copy;  // an edited copy of the listed operation
    int result;
    bool pending;
    int programCount;
    int setupCount;
    bool executed;
    bool fitsView;
  };
  // A new operation joins the list for its type and is executed at once; an accepted copy takes
  // its target's place without being executed, so the count stays at 1. Cancelling leaves the
  // lists as they were, and a pick keeps the operation pending outside them.
  const Case cases[] = {
      {"new, accepted", NCT_Goto, false, 1, false, 2, 0, true, false},
      {"new pattern", NCT_Pattern, false, 1, false, 2, 0, true, true},
      {"new tool definition", NCT_DefineTool, false, 1, false, 1, 1, true, false},
      {"copy, accepted", NCT_Goto, true, 1, false, 1, 0, false, false},
      {"new, cancelled", NCT_Goto, false, 2, false, 1, 0, false, false},
      {"copy, cancelled", NCT_Goto, true, 2, false, 1, 0, false, false},
      {"new, pick", NCT_Goto, false, 4, true, 1, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.DeleteOperations();
    // The delete above has emptied the lists, so the pointer from the previous case no longer
    // serves and a new listed operation is needed as the copy's target.
    listed = AddProgram(1);
    shell.m_calls.clear();
    log.clear();
    doc.SetModifiedFlag(FALSE);
    auto* op = new LoggingOp(c.type, 5, &log);
    op->m_editResult = c.result;
    doc.SetPendingOperation(op, c.copy ? listed : nullptr);
    // The machine tool is attached as soon as the operation becomes pending, before its edit is
    // called.
    EXPECT_EQ(op->pMcn, &doc.m_MachineTool);
    EXPECT_EQ(doc.EditPendingOperation(), c.result);
    EXPECT_EQ(op->m_editedAsNew, c.copy ? FALSE : TRUE);
    EXPECT_EQ(doc.HasPendingOperation() != FALSE, c.pending);
    EXPECT_EQ(doc.m_ProgramList.GetCount(), c.programCount);
    EXPECT_EQ(doc.m_SetupList.GetCount(), c.setupCount);
    EXPECT_EQ(!log.empty(), c.executed);
    EXPECT_EQ(ShellGot("SendMainCommand 33229"), c.fitsView);
    if (c.result == 1) {
      EXPECT_TRUE(doc.IsModified());
    }
    if (c.copy && c.result == 1) {
      EXPECT_EQ(doc.m_ProgramList.GetHead(), op);  // in the target's place
    }
    if (c.copy && c.result != 1) {
      EXPECT_EQ(doc.m_ProgramList.GetHead(), listed);
    }
    if (c.result == 4) {
      EXPECT_EQ(doc.m_nPickMode, 7);
      EXPECT_EQ(doc.m_nPromptId, 34424u);
    } else {
      // The edit did ask for pick mode 7, but the request counts only when the result is 4.
      EXPECT_EQ(doc.m_nPickMode, 0);
    }
    doc.DiscardPendingOperation();
  }

  // Nothing pending: 2, and nothing changes.
  const int count = static_cast<int>(doc.m_ProgramList.GetCount());
  EXPECT_EQ(doc.EditPendingOperation(), 2);
  EXPECT_EQ(doc.m_ProgramList.GetCount(), count);

  // A new pending operation replaces (deletes) the one before; the target
  // goes with it.
  doc.SetPendingOperation(new LoggingOp(NCT_Goto, 6, nullptr), listed);
  auto* next = new LoggingOp(NCT_Goto, 7, nullptr);
  doc.SetPendingOperation(next, nullptr);
  EXPECT_EQ(doc.m_pPendingOp, next);
  EXPECT_EQ(doc.m_pPendingTarget, nullptr);
}

TEST_F(OmbrixDocRunTest, NewRepeatStoresItsMarker) {
  // Accepts at once, so the test reaches what the document does after a successful edit of a real
  // repeat operation.
  class AcceptedRepeat : public CNC_RepeatOp {
   public:
    using CNC_RepeatOp::CNC_RepeatOp;
    int Edit(CNcDocument*, int&, int&, BOOL) override { return 1; }
  };
  doc.SetPendingOperation(new AcceptedRepeat(TRUE), nullptr);
  EXPECT_EQ(doc.EditPendingOperation(), 1);
  EXPECT_EQ(doc.m_OptionBlock[3], 1);
  doc.SetPendingOperation(new AcceptedRepeat(FALSE), nullptr);
  EXPECT_EQ(doc.EditPendingOperation(), 1);
  // The start repeat went first and set the marker to 1, so the 0 shows that the end repeat really
  // writes it.
  EXPECT_EQ(doc.m_OptionBlock[3], 0);
}

TEST_F(OmbrixDocRunTest, CopyWhoseTargetIsNotInItsListLeavesTheListsAlone) {
  LoggingOp* tool = AddSetup(100);
  // A copy of a program type that names a set-up operation as its target.
  doc.SetPendingOperation(new LoggingOp(NCT_Goto, 5, nullptr), tool);
  doc.m_pPendingOp->bEnabled = TRUE;
  static_cast<LoggingOp*>(doc.m_pPendingOp)->m_editResult = 1;
  // The edit still reports acceptance and the pending state ends, though the target is not found
  // in the program list and nothing is replaced.
  EXPECT_EQ(doc.EditPendingOperation(), 1);
  EXPECT_FALSE(doc.HasPendingOperation());
  ASSERT_EQ(doc.m_SetupList.GetCount(), 1);
  EXPECT_EQ(doc.m_SetupList.GetHead(), tool);  // still there, not deleted
  EXPECT_TRUE(doc.m_ProgramList.IsEmpty());
}

TEST_F(OmbrixDocRunTest, WhereNewOperationsGo) {
  doc.m_bInsertBeforeCurrent = TRUE;
  LoggingOp* first = new LoggingOp(NCT_Goto, 1, nullptr);
  ASSERT_TRUE(doc.InsertOperation(first));  // empty program: appended
  EXPECT_EQ(view.updates.back().hint, 12);

  doc.SetCurrentItem(PositionOf(first));
  LoggingOp* before = new LoggingOp(NCT_Goto, 2, nullptr);
  doc.InsertOperation(before);
  EXPECT_EQ(view.updates.back().hint, 14);
  EXPECT_EQ(doc.m_ProgramList.GetHead(), before);

  doc.SetCurrentItem(nullptr);  // no current item: appended
  LoggingOp* last = new LoggingOp(NCT_Goto, 3, nullptr);
  doc.InsertOperation(last);
  EXPECT_EQ(view.updates.back().hint, 12);
  EXPECT_EQ(doc.m_ProgramList.GetTail(), last);

  // The type decides the list before any insert position is considered: a tool definition goes to
  // the set-up and has a hint of its own.
  doc.InsertOperation(new LoggingOp(NCT_DefineTool, 4, nullptr));
  EXPECT_EQ(view.updates.back().hint, 20);
  EXPECT_EQ(doc.m_SetupList.GetCount(), 1);

  // A digitise operation without points starts its pick; another
  // operation ends it.
  auto* digitise = new CNC_Digitise("Dig", 3.0, 0.0, -1.0);
  doc.InsertOperation(digitise);
  EXPECT_EQ(doc.m_pDigitisePick, digitise);
  EXPECT_EQ(doc.m_nPickMode, 1);
  EXPECT_EQ(doc.m_nPromptId, 33880u);
  EXPECT_EQ(doc.m_nDigitiseState, 2);
  doc.InsertOperation(new LoggingOp(NCT_Goto, 5, nullptr));
  EXPECT_EQ(doc.m_pDigitisePick, nullptr);

  EXPECT_EQ(doc.GetProgramIndex(before), 0);
  // Null stands for the last operation. With five in the program the index is 4, and with none the
  // same count minus one gives the -1 checked below.
  EXPECT_EQ(doc.GetProgramIndex(nullptr), static_cast<int>(doc.m_ProgramList.GetCount()) - 1);
  doc.DeleteProgramOperations();
  EXPECT_EQ(doc.GetProgramIndex(nullptr), -1);
}

TEST_F(OmbrixDocRunTest, UsedToolDefinitionsAreMarkedThroughTheWholeList) {
  for (int number : {1, 2, 3, 4}) {
    auto* define = new CNC_DefineTool;
    define->nToolNumber = number;
    doc.m_SetupList.AddTail(define);
  }
  // The selections run against the order of the definitions, so marking must match by number and
  // not by walking both lists in step.
  for (int number : {3, 1}) {
    auto* select = new CNC_SelectTool;
    select->nTool = number;
    doc.m_ProgramList.AddTail(select);
  }
  const auto enabled = [&] {
    std::vector<int> out;
    for (CNC_Data* op : doc.m_SetupList) out.push_back(op->bEnabled ? 1 : 0);
    return out;
  };
  // TRUE also disables what no selection names, here tools 2 and 4; FALSE enables every definition
  // again.
  doc.MarkUsedToolDefinitions(TRUE);
  EXPECT_EQ(enabled(), (std::vector<int>{1, 0, 1, 0}));  // tool 4 after the used ones too
  g_AbortFlag = true;                                    // the enabling pass ignores an abort
  doc.MarkUsedToolDefinitions(FALSE);
  EXPECT_EQ(enabled(), (std::vector<int>{1, 1, 1, 1}));

  // Tool 3 is the third definition, hence list index 2: the lookup goes by tool number and returns
  // a position.
  EXPECT_EQ(doc.FindToolDefinition(3), doc.m_SetupList.FindIndex(2));
  EXPECT_EQ(doc.FindToolDefinition(9), nullptr);
  doc.RemoveToolDefinition(3);
  EXPECT_EQ(doc.m_SetupList.GetCount(), 3);
  EXPECT_EQ(view.updates.back().hint, 17);
  EXPECT_EQ(doc.FindToolDefinition(3), nullptr);
}

}  // namespace
