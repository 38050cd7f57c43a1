// Checks the subroutine and repeat operations in a small program run: the
// refusals of subroutine definitions and calls, the body's records inside
// the subroutine record and the records of a call; the records of a 3 x 2
// grid repeat per copy with its moves placed, the refusals of mismatched
// repeat operations, a repeat without its closing operation that still
// runs the last operation, stepping; Edit through the property sheets'
// fields; and the stored layout of a repeat with the arc centre and shift
// of older documents and its bounded copy counts.
#include <algorithm>
#include <cmath>

#include "NcOpsTestSupport.h"
#include "core/UiSeams.h"
#include "ncops/NcMotion.h"
#include "ncops/NcSubroutine.h"

namespace {

// A value as the records show it: what is left of a cosine of 90 degrees
// is 0.
double Shown(double v) { return std::fabs(v) < 1e-9 ? 0.0 : v; }

// The program list with its subroutine state, datum shift and current
// item, as the CAM document keeps them.
class ProgramDocument : public NcOpsTestDocument, public CNcProgramDocument {
 public:
  CNcOperationList program;  // owned
  CString openName;
  BOOL open = FALSE;
  POSITION current = nullptr;
  std::vector<POSITION> failed;
  int datumShifts = 0;

  ~ProgramDocument() override {
    for (POSITION pos = program.GetHeadPosition(); pos;) delete program.GetNext(pos);
  }

  void GetSubroutineState(CString& name, BOOL& isOpen) const override {
    name = openName;
    isOpen = open;
  }
  void SetSubroutineState(const CString& name, BOOL isOpen) override {
    openName = name;
    open = isOpen;
  }
  BOOL FindSubroutine(const CString& name, int& number) override {
    for (POSITION pos = program.GetHeadPosition(); pos;) {
      const auto* sub = dynamic_cast<const CNC_Subroutine*>(program.GetNext(pos));
      if (sub && sub->nKind == SUBROUTINE_START && sub->strName.CompareNoCase(name) == 0) {
        number = sub->nNumber;
        return TRUE;
      }
    }
    return FALSE;
  }
  void ApplyDatumShift() override { ++datumShifts; }
  void SetCurrentItem(POSITION pos) override { current = pos; }
  POSITION GetCurrentItem() const override { return current; }
  void ReportFailedItem(POSITION pos) override { failed.push_back(pos); }
};

// Notes the contour rotation that each run of it finds.
class AngleProbe : public CNC_Data {
 public:
  std::vector<double> angles;
  void Execute(CNcDocument*) override { angles.push_back(g_RepeatAngle); }
};

class NcSubroutineTest : public NcOpsTest {
 protected:
  NcSubroutineTest() {
    StartMachine(MACHINE_MILL, C3dPoint(0, 0, 50));
    program.machine.SetMachineType(MACHINE_MILL);
    g_Running = 1;
  }
  ~NcSubroutineTest() override {
    g_Running = 0;
    g_StepOperations = 0;
  }

  // Empties the program and its subroutine state.
  void ClearProgram() {
    for (POSITION pos = program.program.GetHeadPosition(); pos;) delete program.program.GetNext(pos);
    program.program.RemoveAll();
    program.open = FALSE;
    program.openName.Empty();
  }

  CNC_Data* Add(CNC_Data* op) {
    program.program.AddTail(op);
    return op;
  }

  // The document's run: each operation in order until an abort; a repeat
  // operation takes over its range and the run goes on where it says.
  void RunProgram() {
    CMachineTool& machine = program.machine;
    machine.Reset(FALSE, TRUE);
    machine.SetMachineType(MACHINE_MILL);
    machine.SetSpindleAndFeed(1000.0, 0, 1000.0, 0, 200.0, 100.0, 1, 0.0);
    machine.ptCurrent = machine.ptTurret[0] = C3dPoint(0, 0, 50);
    machine.dblClearPlane = 100.0;
    DeleteClList(machine.clList);
    g_Running = 1;  // the run's entry point sets it after the reset
    for (POSITION pos = program.program.GetHeadPosition(); pos && !g_AbortFlag;) {
      const POSITION here = pos;
      CNC_Data* op = program.program.GetNext(pos);
      op->SetMachineTool(&machine);
      if (auto* repeat = dynamic_cast<CNC_RepeatOp*>(op)) {
        repeat->SetRunState(&program.program, here, 0);
        repeat->Execute(&program);
        pos = repeat->GetResumePosition();
        continue;
      }
      op->Execute(&program);
    }
  }

  // Records of the program's machine: repeat records with their values,
  // subroutine records with their name and number, moves with their end.
  Strings ProgramRecords(const CCLdataList& list) const {
    Strings out;
    for (CCLdata* record : list) {
      std::string text = record->GetKeyword();
      if (const auto* r = dynamic_cast<const CCL_RepeatOp*>(record)) {
        if (r->m_nEntry == CCL_RepeatOp::kStart)
          text += CString::Formatted(" start %d %d %d dir %d", r->m_nCountX, r->m_nCountY, r->m_nCountC,
                                     r->m_nDirection).str();
        else if (r->m_nEntry == CCL_RepeatOp::kCopy)
          text += CString::Formatted(" copy %d %d %d", r->m_nCountX, r->m_nCountY, r->m_nCountC).str();
        else if (r->m_nEntry == CCL_RepeatOp::kEnd)
          text += " end";
        else
          text += CString::Formatted(" shift %g %g %g %g", Shown(r->m_dXDX), Shown(r->m_dYDX), Shown(r->m_dXDY),
                                     Shown(r->m_dYDY)).str();
      } else if (const auto* go = dynamic_cast<const CCL_Goto*>(record)) {
        text += CString::Formatted(" %g %g %g", Shown(go->m_ptEnd.x), Shown(go->m_ptEnd.y), go->m_ptEnd.z).str();
      } else if (const auto* sub = dynamic_cast<const CCL_Subroutine*>(record)) {
        text += CString::Formatted(" %s %d {", sub->m_strName.GetString(), sub->m_nSubId).str();
        for (const std::string& inner : ProgramRecords(sub->m_lstRecords)) text += " " + inner;
        text += " }";
      } else if (const auto* call = dynamic_cast<const CCL_Subcall*>(record)) {
        text += CString::Formatted(" %s %d x%d", call->m_strName.GetString(), call->m_nSubId, call->m_nRepeat).str();
      } else if (const auto* fn = dynamic_cast<const CCL_PPFun*>(record)) {
        text += CString::Formatted(" %d %g", fn->m_nFunction, fn->m_dValue).str();
      }
      out.push_back(text);
    }
    return out;
  }
  Strings ProgramRecords() const { return ProgramRecords(program.machine.clList); }

  static CNC_Subroutine* Sub(const char* name, int kind, int number = 100) {
    auto* sub = new CNC_Subroutine(CString(name), kind);
    sub->nNumber = number;
    return sub;
  }
  static CNC_RepeatOp* Repeat(BOOL start) { return new CNC_RepeatOp(start); }

  ProgramDocument program;
};

// ---------------------------------------------------------------------------
// Subroutines

TEST_F(NcSubroutineTest, RefusedDefinitionsAndCalls) {
  struct Case {
    const char* what;
    std::vector<CNC_Subroutine*> (*ops)();
    UINT message;
    Strings inserts;
    Strings records;  // the refused operation, last, adds none
  };
  const Case cases[] = {
      {"empty name", [] { return std::vector{Sub("", SUBROUTINE_START)}; }, IDS_OP_SUB_NO_NAME, {}, {}},
      {"nested definition",
       [] { return std::vector{Sub("A", SUBROUTINE_START), Sub("B", SUBROUTINE_START)}; },
       IDS_OP_SUB_NESTED,
       {"B", "A"},
       {"SUBROUTINE A 100 { }"}},
      {"end without a start", [] { return std::vector{Sub("A", SUBROUTINE_END)}; }, IDS_OP_SUB_NOT_OPEN, {},
       {}},
      {"call of no definition", [] { return std::vector{Sub("KIESZEN", SUBROUTINE_CALL)}; }, IDS_OP_SUB_UNDEFINED,
       {"KIESZEN"}, {}},
      {"call inside its own definition",
       [] { return std::vector{Sub("Otwory", SUBROUTINE_START), Sub("OTWORY", SUBROUTINE_CALL)}; },
       IDS_OP_SUB_CALLS_ITSELF,
       {"OTWORY"},
       {"SUBROUTINE Otwory 100 { }"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearProgram();
    for (CNC_Subroutine* op : c.ops()) Add(op);
    messages.Clear();
    g_AbortFlag = false;
    RunProgram();
    EXPECT_TRUE(g_AbortFlag);
    ASSERT_EQ(messages.Calls().size(), 1u);
    EXPECT_EQ(messages.Calls()[0].id, c.message);
    for (const std::string& insert : c.inserts)
      EXPECT_NE(messages.Calls()[0].text.str().find("\"" + insert + "\""), std::string::npos) << insert;
    EXPECT_EQ(ProgramRecords(), c.records);
  }
}

TEST_F(NcSubroutineTest, BodyInsideTheDefinitionAndACallByAnyCase) {
  Add(Sub("Otwory", SUBROUTINE_START, 7));
  Add(new CNC_Goto(C3dPoint(10, 20, 50), 1));
  Add(Sub("Otwory", SUBROUTINE_END, 7));
  auto* call = static_cast<CNC_Subroutine*>(Add(Sub("OTWORY", SUBROUTINE_CALL, 0)));
  call->nRepeat = 3;
  call->dCallPoint[0] = 40;
  call->dCallPoint[1] = 30;
  call->dCallPoint[2] = 2;
  call->bDatumShift = 1;
  for (int i = 0; i < CNC_Subroutine::kParameters; ++i) call->dParameter[i] = i + 1;
  RunProgram();
  ASSERT_FALSE(g_AbortFlag);
  EXPECT_EQ(call->nNumber, 7);  // from the definition
  EXPECT_EQ(ProgramRecords(), (Strings{
                                                                    "SUBROUTINE Otwory 7 { GOTO 10 20 50 END }",
                                  "GOTO 10 20 100",  // up to the clear plane
                                  "GOTO 40 30 100",  // over the call point
                                  "GOTO 40 30 2",    // down to it
                                  "ORIGIN",          // the call point as the origin
                                  "PPFUN 136 1",
                                  "PPFUN 137 2",
                                  "PPFUN 138 3",
                                  "PPFUN 139 4",
                                  "PPFUN 140 5",
                                  "PPFUN 141 6",
                                  "WORK OTWORY 7 x3",
                                  "ORIGIN",  // and back
                              }));
  EXPECT_FALSE(program.open);
}

TEST_F(NcSubroutineTest, Texts) {
  CNC_Subroutine call(CString("Otwory"), SUBROUTINE_CALL);
  call.nRepeat = 4;
  CString text;
  call.GetOpDescription(text);
  EXPECT_EQ(text.str(), "Wywołaj podprogram \"Otwory\", powtórz 4 razy");
  call.nKind = SUBROUTINE_START;
  call.GetOpDescription(text);
  EXPECT_EQ(text.str(), "Rozpocznij definicję podprogramu \"Otwory\"");
  text = "kept";
  call.nKind = 9;
  call.GetOpDescription(text);
  EXPECT_EQ(text.str(), "kept");

  CNC_RepeatOp start(TRUE);
  start.GetOpDescription(text);
  EXPECT_EQ(text.str(), "Start Repeat sequence");
}

TEST_F(NcSubroutineTest, EditTakesTheSheetsValues) {
  ScriptedEditHost host;
  CScopedNcEditHost scoped(host);
  int pick = 9, option = 9;
  CNC_Subroutine call(CString("A"), SUBROUTINE_START);
  host.user = [](CNcDialogFields& f) {
    auto& fields = dynamic_cast<CSubroutineFields&>(f);
    fields.nKind = SUBROUTINE_CALL;
    fields.strCallName = "Otwory";
    fields.nRepeat = 2;
  };
  EXPECT_EQ(call.Edit(&program, pick, option, TRUE), NC_DIALOG_OK);
  EXPECT_EQ(call.strName.str(), "Otwory");  // a call names the chosen definition
  EXPECT_EQ(call.nRepeat, 2);
  EXPECT_EQ(pick, 0);

  CNC_RepeatOp repeat(FALSE);
  host.user = [](CNcDialogFields& f) {
    auto& fields = dynamic_cast<CRepeatFields&>(f);
    fields.bStart = 1;
    fields.bMirrorX = 1;
    fields.bScale = 1;  // a factor of 1 is no scale
    fields.bShift = 1;
    fields.dShiftX = 5;
  };
  EXPECT_EQ(repeat.Edit(&program, pick, option, TRUE), NC_DIALOG_OK);
  EXPECT_EQ(repeat.nFlags, REPEAT_EDITED | REPEAT_START | REPEAT_MIRROR | REPEAT_MIRROR_X | REPEAT_SHIFT);
  EXPECT_EQ(repeat.ptShift, C3dPoint(5, 0, 0));

  host.result = NC_DIALOG_CANCEL;
  host.user = [](CNcDialogFields& f) { dynamic_cast<CRepeatFields&>(f).bStart = 0; };
  EXPECT_EQ(repeat.Edit(&program, pick, option, FALSE), NC_DIALOG_CANCEL);
  EXPECT_TRUE(repeat.nFlags & REPEAT_START);
}

// ---------------------------------------------------------------------------
// Repeats

TEST_F(NcSubroutineTest, GridOfThreeByTwoRunsTheRangeOncePerCopy) {
  auto* start = static_cast<CNC_RepeatOp*>(Add(Repeat(TRUE)));
  start->nXCount = 3;
  start->nYCount = 2;
  start->dXStep = 10;
  start->dYStep = 20;
  Add(new CNC_Goto(C3dPoint(5, 5, 50), 1));
  const POSITION endPos = program.program.AddTail(Repeat(FALSE));
  auto* after = static_cast<CNC_Goto*>(Add(new CNC_Goto(C3dPoint(0, 0, 80), 1)));
  RunProgram();
  ASSERT_FALSE(g_AbortFlag);

  Strings expected = {"REPEAT start 3 2 1 dir 0"};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i) {
      expected.push_back(CString::Formatted("REPEAT copy %d %d 0", i, j).str());
      expected.push_back(CString::Formatted("REPEAT shift %g 0 0 %g", i * 10.0, j * 20.0).str());
      expected.push_back(CString::Formatted("GOTO %g %g 50", 5 + i * 10.0, 5 + j * 20.0).str());
    }
  expected.push_back("REPEAT end");
  expected.push_back("GOTO 0 0 80");  // the run goes on after the closing repeat
  EXPECT_EQ(ProgramRecords(), expected);
  EXPECT_EQ(start->GetEndPosition(), endPos);
  EXPECT_EQ(after->GetType(), NCT_Goto);
  EXPECT_FALSE(g_WorkTransform->HasEffect());
  EXPECT_FALSE(g_OperationTransform->HasEffect());
}

TEST_F(NcSubroutineTest, CountsBelowOneActAsOneAndArcCopiesKeepTheirOrientation) {
  auto* start = static_cast<CNC_RepeatOp*>(Add(Repeat(TRUE)));
  start->nXCount = 0;
  start->nYCount = -2;
  start->nArcCount = 2;
  start->dArcStep = 90;
  start->ptArcCentre = C3dPoint(0, 0, 0);
  Add(new CNC_Goto(C3dPoint(10, 0, 50), 1));
  Add(Repeat(FALSE));
  RunProgram();
  // The second copy's move turned a quarter round the arc centre.
  EXPECT_EQ(ProgramRecords(), (Strings{"REPEAT start 1 1 2 dir 2", "REPEAT copy 0 0 0", "REPEAT shift 0 0 0 0",
                                       "GOTO 10 0 50", "REPEAT copy 0 0 1", "REPEAT shift 0 0 0 0", "GOTO 0 10 50",
                                       "REPEAT end"}));

  // Contours are turned back by the copy's angle unless the copies turn
  // with the arc.
  for (const bool turnWithArc : {false, true}) {
    SCOPED_TRACE(turnWithArc);
    ClearProgram();
    auto* repeat = static_cast<CNC_RepeatOp*>(Add(Repeat(TRUE)));
    repeat->nArcCount = 2;
    repeat->dArcStep = -90;
    if (turnWithArc) repeat->nFlags |= REPEAT_ROTATE_COPIES;
    auto* probe = static_cast<AngleProbe*>(Add(new AngleProbe));
    RunProgram();
    ASSERT_EQ(probe->angles.size(), 2u);
    EXPECT_EQ(probe->angles[0], 0.0);
    EXPECT_DOUBLE_EQ(probe->angles[1], turnWithArc ? 0.0 : 90 * 0.017453292519943);
  }
  EXPECT_EQ(g_RepeatAngle, 0.0);
}

TEST_F(NcSubroutineTest, MismatchedRepeatsAreRefused) {
  struct Case {
    const char* what;
    std::vector<BOOL> starts;
    UINT message;
  };
  const Case cases[] = {
      {"end before a start", {FALSE}, IDS_OP_REPEAT_END_FIRST},
      {"two starts", {TRUE, TRUE, FALSE}, IDS_OP_REPEAT_TWO_STARTS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearProgram();
    Add(new CNC_Goto(C3dPoint(1, 1, 50), 1));
    for (BOOL start : c.starts) Add(Repeat(start));
    messages.Clear();
    g_AbortFlag = false;
    RunProgram();
    EXPECT_TRUE(g_AbortFlag);
    EXPECT_EQ(MessageIds(), (std::vector<UINT>{c.message}));
    EXPECT_EQ(ProgramRecords(), (Strings{"GOTO 1 1 50"}));
  }
}

TEST_F(NcSubroutineTest, RepeatWithoutItsEndRunsTheLastOperationToo) {
  auto* start = static_cast<CNC_RepeatOp*>(Add(Repeat(TRUE)));
  start->nXCount = 2;
  start->dXStep = 10;
  Add(new CNC_Goto(C3dPoint(1, 1, 50), 1));
  Add(new CNC_Goto(C3dPoint(2, 2, 50), 1));
  RunProgram();
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_EQ(ProgramRecords(), (Strings{"REPEAT start 2 1 1 dir 0", "REPEAT copy 0 0 0",
                                       "REPEAT shift 0 0 0 0", "GOTO 1 1 50", "GOTO 2 2 50", "REPEAT copy 1 0 0",
                                       "REPEAT shift 10 0 0 0", "GOTO 11 1 50", "GOTO 12 2 50", "REPEAT end"}));
  EXPECT_EQ(start->GetEndPosition(), nullptr);
  EXPECT_EQ(start->GetResumePosition(), nullptr);  // nothing is left for the run

  // A start as the program's last operation has nothing to repeat.
  ClearProgram();
  Add(Repeat(TRUE));
  RunProgram();
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_EQ(ProgramRecords(), Strings{});
}

TEST_F(NcSubroutineTest, AnAbortInsideACopyStopsItsOperationsButNotTheCopyRecords) {
  auto* start = static_cast<CNC_RepeatOp*>(Add(Repeat(TRUE)));
  start->nXCount = 2;
  const POSITION failing = program.program.AddTail(new CNC_GoCirc(1, 0.0, C3dPoint(0, 0, 50)));
  Add(new CNC_Goto(C3dPoint(1, 1, 50), 1));
  Add(Repeat(FALSE));
  RunProgram();
  EXPECT_TRUE(g_AbortFlag);
  const Strings records = ProgramRecords();
  EXPECT_EQ(std::count(records.begin(), records.end(), "REPEAT copy 1 0 0"), 1);
  EXPECT_EQ(std::count(records.begin(), records.end(), "GOTO 1 1 50"), 0);
  ASSERT_FALSE(program.failed.empty());
  EXPECT_EQ(program.failed.front(), failing);
}

TEST_F(NcSubroutineTest, SteppingOperationsLeavesTheRepeatAlone) {
  CNC_RepeatOp start(TRUE);
  Add(new CNC_Goto(C3dPoint(1, 1, 50), 1));
  g_StepOperations = 1;
  start.SetRunState(&program.program, program.program.GetHeadPosition(), 0);
  start.SetMachineTool(&program.machine);
  CHeadlessStatusSink status;
  CScopedStatusSink scoped(status);
  start.Execute(&program);
  EXPECT_TRUE(status.Texts().empty());
  EXPECT_FALSE(g_AbortFlag);
}

TEST_F(NcSubroutineTest, StoredLayoutCarriesArcCentreAndShift) {
  CNC_RepeatOp repeat(TRUE);
  repeat.nFlags |= REPEAT_ROTATE_COPIES | REPEAT_SHIFT;
  repeat.ptArcCentre = C3dPoint(1, 2, 0);
  repeat.ptShift = C3dPoint(3, 4, 0);
  const Bytes good = Store(repeat);
  EXPECT_TRUE(repeat.nFlags & REPEAT_CENTRE_AND_SHIFT_STORED);
  constexpr size_t kFlagsAt = 4 * 8 + 4 * 4;
  constexpr size_t kHead = kFlagsAt + 4 + 4 * 8;
  const size_t point = (good.size() - kHead) / 5;
  ASSERT_EQ(good[kFlagsAt + 1], 0x11);  // 4096 | 256

  struct Case {
    const char* what;
    int32_t flags;      // the flags an older document stored
    size_t points;      // points it holds after the mirror centre
    C3dPoint arc, shift;
  };
  const Case cases[] = {
      {"arc centre and shift", REPEAT_START | REPEAT_ROTATE_COPIES | REPEAT_SHIFT, 2, {1, 2, 0}, {3, 4, 0}},
      {"arc centre only", REPEAT_START | REPEAT_ROTATE_COPIES, 1, {1, 2, 0}, {0, 0, 0}},
      {"neither", REPEAT_START, 0, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes older(good.begin(), good.begin() + static_cast<long>(kHead + 3 * point + c.points * point));
    for (int b = 0; b < 4; ++b) older[kFlagsAt + b] = static_cast<BYTE>(c.flags >> (8 * b));
    CNC_RepeatOp read;
    ASSERT_TRUE(Load(read, older));
    EXPECT_EQ(read.ptArcCentre, c.arc);
    EXPECT_EQ(read.ptShift, c.shift);
  }
  // Reads that fail leave the operation as it was: a short one, and counts
  // of more copies than a run can make (X count 2000 times arc count 1000).
  Bytes huge = good;
  const Bytes x2000 = {0xD0, 0x07, 0, 0}, arc1000 = {0xE8, 0x03, 0, 0};
  std::copy(x2000.begin(), x2000.end(), huge.begin() + 32);
  std::copy(arc1000.begin(), arc1000.end(), huge.begin() + 44);
  for (const Bytes& bad : {Bytes(good.begin(), good.end() - 1), huge}) {
    CNC_RepeatOp kept(TRUE);
    EXPECT_FALSE(Load(kept, bad));
    EXPECT_EQ(kept.nFlags, REPEAT_START);
    EXPECT_EQ(kept.nXCount, 1);
  }
}

}  // namespace
