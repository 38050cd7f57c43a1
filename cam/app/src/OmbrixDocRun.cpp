// Regeneration of the program: the runs of the whole program, of a range,
// of one step, of the digitise operations and of the set-up list; the
// machine tool's preparation before a run; and the pending operation that
// an insert command or an edit creates before it goes into a list.
//
// The CL data is never stored: every run rebuilds it by executing the
// operations against the document's machine tool. A failing operation sets
// g_AbortFlag and the run stops on it; the Stop command clears g_Running.
#include <unordered_set>

#include "camapp/Hint.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/AbortFlag.h"
#include "core/MessageHelpers.h"
#include "core/OutOfMemory.h"
#include "core/StringTable.h"
#include "model/RunFlags.h"
#include "ncops/NcSubroutine.h"
#include "ncops/NcToolOps.h"
#include "operations/Digitise.h"
#include "operations/Engrave.h"
#include "toolpath/Span.h"

namespace {

// The current item may be the place of a geometry (the geometry list makes
// a clicked row's geometry current); only a place in the program list is a
// program step or an insertion point.
template <class List>
bool IsPlaceIn(const List& list, POSITION pos) {
  for (POSITION at = list.GetHeadPosition(); at;) {
    if (at == pos) return true;
    list.GetNext(at);
  }
  return false;
}

enum : UINT {
  IDS_RUN_WIRE_NOT_SUPPORTED = 33490,
  IDS_RUN_UNKNOWN_MACHINE = 33500,
  IDS_RUN_NOTHING_TO_STEP = 33501,
  IDS_RUN_DIGITISE_PICK = 33880,
  IDS_RUN_PENDING_TASK = 34436,
  IDS_RUN_STEP_FROM_FIRST = 34437,
};

// View hints of the program and set-up lists.
enum : LPARAM {
  HINT_RUN_APPENDED = 12,
  HINT_RUN_INSERTED = 14,
  HINT_RUN_SETUP_APPENDED = 20,
};

// The option block's int that holds the repeat marker.
constexpr int kRepeatMarkerSlot = 3;

void RegisterRunMessages() {
  static const bool done = [] {
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33490 \"Przepraszamy, ta wersja Tessaly obsługuje tylko Frezowanie i Toczenie\"\n"
        "33500 \"The machine tool type is not known.\\nPlease select \\\"Setup/Machine Type\\\"\\nand specify "
        "the target machine tool type.\"\n"
        "33501 \"The program does not contain any executable operations\\n(Other than tool definitions)\"\n"
        "33880 \"FREZOWANIE: Wskaż nową pozycję XY za pomocą wskaźnika myszy. Kliknij LEWY przycisk, aby wykonać "
        "czynność, lub PRAWY przycisk, aby uzyskać opcje.\"\n"
        "34436 \"You have an uncompleted %1 task\\nExecuting the program will cause it to be deleted.\\nDo you want "
        "to execute the program anyway ?\"\n"
        "34437 \"There is no current operation (or end of program)\\nDo you want to Single Step from the first "
        "operation.\"\n");
    return true;
  }();
  (void)done;
}

// A pending operation is lost by a run: the user is asked first (No is the
// default). False when the run must not start.
bool ConfirmDropPending(COmbrixDoc& doc) {
  if (!doc.HasPendingOperation()) return true;
  CString name;
  doc.m_pPendingOp->GetOpName(name);
  if (AskQuestionArg(IDS_RUN_PENDING_TASK, name.GetString(), MB_YESNO | MB_DEFBUTTON2) != IDYES) return false;
  doc.DiscardPendingOperation();
  return true;
}

// Milling and turning programs run; a wire program or an unknown type is
// refused with its message.
bool CanRunMachineType(int type) {
  if (type == 3) {
    ShowErrorMessage(IDS_RUN_WIRE_NOT_SUPPORTED);
    return false;
  }
  if (type < 1 || type > 3) {
    ShowErrorMessage(IDS_RUN_UNKNOWN_MACHINE);
    return false;
  }
  return true;
}

void BeginRunFlags() {
  g_UserCancel = 0;
  g_Running = 1;
  g_DrawMoves = 1;
  g_Paused = 0;
  GetOmbrixShell().UpdateStatusPanel();
}

// Executes the enabled set-up operations until one fails.
void ExecuteSetupList(COmbrixDoc& doc, bool attachMachine) {
  for (CNC_Data* op : doc.m_SetupList) {
    if (g_AbortFlag) break;
    if (!op || !op->bEnabled) continue;
    if (attachMachine) op->SetMachineTool(&doc.m_MachineTool);
    op->Execute(&doc);
  }
}

void ClearEstimates(COmbrixDoc& doc) {
  doc.DeleteEstimateData();
  doc.m_MachineTool.pEstimate = nullptr;
}

// The program loop shared by the program run and the digitise refresh. Each
// element in turn becomes current; an enabled one that the filter takes is
// executed. A failing operation stops the run with the current item on it;
// a repeat goes on where its copies ended (after itself unless it ran
// copies). Stops after the element at stop. Returns where the run ended:
// the element after the last one run, null at the end of the program.
template <class Filter, class Execute>
POSITION RunProgramLoop(COmbrixDoc& doc, C3dView* view, POSITION pos, POSITION stop, bool numberOperations,
                        Filter takes, Execute execute) {
  int counter = 0;
  while (pos && !g_AbortFlag && g_Running) {
    doc.SetCurrentItem(pos);
    const POSITION here = pos;
    CNC_Data* op = doc.m_ProgramList.GetNext(pos);
    ++counter;
    if (op && op->bEnabled && takes(op)) {
      CNC_RepeatOp* repeat = op->GetType() == NCT_RepeatOp ? dynamic_cast<CNC_RepeatOp*>(op) : nullptr;
      if (repeat)
        repeat->SetRunState(&doc.m_ProgramList, here, reinterpret_cast<INT_PTR>(view));
      else if (numberOperations)
        doc.m_MachineTool.OperationNumber(counter, TRUE);
      execute(op);
      if (g_AbortFlag) {
        doc.ReportFailedItem(doc.m_posCurrent);
        break;
      }
      if (repeat) pos = repeat->GetResumePosition();
    }
    if (here == stop) break;
  }
  return pos;
}

void EndRun(COmbrixDoc& doc, POSITION final) {
  if (!g_AbortFlag) doc.SetCurrentItem(final);
  g_Running = 0;
  g_UserCancel = 0;
  GetOmbrixShell().UpdateStatusPanel();
  doc.UpdatePrompt();
}

void ExecuteAttached(COmbrixDoc& doc, CNC_Data* op) {
  op->SetMachineTool(&doc.m_MachineTool);
  op->Execute(&doc);
}

}  // namespace

// ---------------------------------------------------------------------------
// Runs

void COmbrixDoc::ExecuteProgram(C3dView* view, BOOL reset) {
  RegisterRunMessages();
  m_bLastRunStarted = FALSE;
  if (!ConfirmDropPending(*this) || !CanRunMachineType(m_nMachineType)) return;
  m_bLastRunStarted = TRUE;
  if (reset) ResetMachineTool(view, TRUE);
  BeginRunFlags();
  ExecuteSetupList(*this, true);
  ClearEstimates(*this);

  const POSITION start = m_posRunStart ? m_posRunStart : m_ProgramList.GetHeadPosition();
  const POSITION final = RunProgramLoop(*this, view, start, m_posRunStop, true, [](CNC_Data*) { return true; },
                                        [this](CNC_Data* op) { ExecuteAttached(*this, op); });
  m_posRunStart = m_posRunStop = nullptr;
  EndRun(*this, final);
}

void COmbrixDoc::ExecuteRange(C3dView* view, CNC_Data* first, CNC_Data* last) {
  m_posRunStart = m_posRunStop = nullptr;
  for (POSITION pos = m_ProgramList.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    CNC_Data* op = m_ProgramList.GetNext(pos);
    if (!m_posRunStart && op == first) m_posRunStart = here;
    if (!m_posRunStop && op == last) m_posRunStop = here;
    if (m_posRunStart && m_posRunStop) break;
  }
  if (!m_posRunStart || !m_posRunStop) m_posRunStart = m_posRunStop = nullptr;
  // A last operation before the first is never reached: the run goes on to
  // the end of the program.
  ExecuteProgram(view, TRUE);
  m_posRunStart = m_posRunStop = nullptr;
}

void COmbrixDoc::ExecuteSingleStep(C3dView* view) {
  RegisterRunMessages();
  ClearEstimates(*this);
  if (!ConfirmDropPending(*this) || !CanRunMachineType(m_nMachineType)) return;
  if (m_MachineTool.GetMachineType() == 0) ResetMachineTool(view, TRUE);
  if (!m_MachineTool.HasTools()) ExecuteSetupList(*this, true);

  COmbrixShell& shell = GetOmbrixShell();
  if (m_posCurrent && !IsPlaceIn(m_ProgramList, m_posCurrent)) m_posCurrent = nullptr;
  if (!m_posCurrent) {
    if (m_ProgramList.IsEmpty()) {
      ShowErrorMessage(IDS_RUN_NOTHING_TO_STEP);
      return;
    }
    if (AskQuestion(IDS_RUN_STEP_FROM_FIRST, MB_YESNO) != IDYES) return;
    ResetMachineTool(view, TRUE);
    g_AbortFlag = false;
    ExecuteSetupList(*this, false);
    g_StepOperations = 1;
    shell.UpdateStatusPanel();
    SetCurrentItem(m_ProgramList.GetHeadPosition());
  }

  m_MachineTool.SetView(view);
  g_DrawMoves = 1;
  g_Running = 1;
  g_UserCancel = 0;
  shell.UpdateStatusPanel();
  g_AbortFlag = false;

  if (POSITION pos = m_posCurrent) {
    if (CNC_Data* op = m_ProgramList.GetNext(pos)) ExecuteAttached(*this, op);
    if (g_AbortFlag)
      ReportFailedItem(m_posCurrent);
    else
      SetCurrentItem(pos);
  }
  g_Running = 0;
  g_UserCancel = 0;
  shell.UpdateStatusPanel();
  UpdatePrompt();
}

void COmbrixDoc::ExecuteDigitiseOperations(C3dView* view) {
  RegisterRunMessages();
  if (!CanRunMachineType(m_nMachineType)) return;
  ResetMachineTool(view, FALSE);
  BeginRunFlags();
  ExecuteSetupList(*this, true);
  const auto takes = [](CNC_Data* op) {
    const int type = op->GetType();
    return type == NCT_SelectTool || type == NCT_Digitise || type == NCT_RepeatOp;
  };
  const auto execute = [this](CNC_Data* op) {
    auto* picking = op == m_pDigitisePick ? dynamic_cast<CNC_Digitise*>(op) : nullptr;
    if (picking) {
      picking->SetMachineTool(&m_MachineTool);
      picking->ExecuteWithFlagCleared(this);
    } else {
      ExecuteAttached(*this, op);
    }
  };
  const POSITION final = RunProgramLoop(*this, view, m_ProgramList.GetHeadPosition(), nullptr, false, takes, execute);
  EndRun(*this, final);
}

void COmbrixDoc::RunSetupOperations() {
  if (m_nMachineType >= 0 && m_nMachineType <= 3) m_MachineTool.SetMachineType(m_nMachineType);
  if (m_nMachineType == 1 || m_nMachineType == 2) {
    g_DrawMoves = 1;
    g_UserCancel = 0;
    g_Running = 1;
    g_AbortFlag = false;
  }
  for (CNC_Data* op : m_SetupList) {
    if (g_AbortFlag) break;
    if (op) ExecuteAttached(*this, op);
  }
  g_UserCancel = 0;
  g_Running = 0;
  g_AbortFlag = false;
}

void COmbrixDoc::ResetMachineTool(C3dView* view, BOOL clearPick) {
  m_Tailstock.Reset();
  if (view) GetOmbrixShell().RedrawViewNow(view);
  if (clearPick) {
    m_nPickMode = m_nPickModeRequested = 0;
    m_nPromptId = 0;
    m_bPickActive = FALSE;
    m_strPickText.Empty();
  }
  m_strSubroutineName.Empty();
  m_nSubroutineNumber = 0;
  ApplyGeometryTransform();

  m_MachineTool.Reset(TRUE, FALSE);
  m_MachineTool.SetView(view);
  m_MachineTool.SetMachineType(m_nMachineType);
  m_MachineTool.SetClearPlane(m_dClearPlane);
  m_MachineTool.dblSetupCldist = m_dFeedPlane;
  m_MachineTool.SetArctol(g_dArcTolerance);
  for (int t = 0; t < CMachineTool::kTurrets; ++t) {
    m_MachineTool.ptToolChange[t] = m_ToolChangePos[t];
    m_MachineTool.ptHome[t] = m_SafePos[t];
  }
}

void COmbrixDoc::PrepareLoadedOperations() {
  // Engravings of the older kind become the current kind in place.
  for (POSITION pos = m_ProgramList.GetHeadPosition(); pos;) {
    POSITION at = pos;
    CNC_Data* op = m_ProgramList.GetNext(pos);
    if (!op || op->GetRuntimeClass() != RUNTIME_CLASS(CNC_Engrave)) continue;
    auto* engrave = new CNC_EngraveEx(*static_cast<CNC_Engrave*>(op));
    m_ProgramList.SetAt(at, engrave);
    if (m_pPendingTarget == op) m_pPendingTarget = engrave;
    if (m_pDigitisePick == op) m_pDigitisePick = nullptr;
    delete op;
  }
  for (CNC_Data* op : m_ProgramList)
    if (op) op->SetMachineTool(&m_MachineTool);
  for (CNC_Data* op : m_SetupList)
    if (op) op->SetMachineTool(&m_MachineTool);
}

BOOL COmbrixDoc::RegenerateForOutput(C3dView* view, BOOL toolImages) {
  g_ClOutputOn = 1;
  ResetMachineTool(view, TRUE);
  m_bToolImages = toolImages;
  WriteClHeader();
  ExecuteProgram(view, FALSE);
  g_ClOutputOn = 0;
  // A run that never started (declined, unknown machine) left a header
  // without a program: that is no output either.
  return m_bLastRunStarted && !g_AbortFlag;
}

// ---------------------------------------------------------------------------
// The pending operation

void COmbrixDoc::SetPendingOperation(CNC_Data* operation, CNC_Data* target) {
  if (operation != m_pPendingOp) DiscardPendingOperation();
  if (operation) operation->SetMachineTool(&m_MachineTool);
  m_pPendingOp = operation;
  m_pPendingTarget = operation ? target : nullptr;
}

int COmbrixDoc::EditPendingOperation() {
  CNC_Data* op = m_pPendingOp;
  if (!op) return 2;
  const BOOL isNew = m_pPendingTarget == nullptr;
  int pickMode = 0, promptId = 0;
  const int result = op->Edit(this, pickMode, promptId, isNew);
  switch (result) {
    case 1:
      if (!CommitPendingOperation() || !isNew) break;
      g_DrawMoves = 1;
      g_Running = 1;
      g_AbortFlag = false;
      op->Execute(this);
      g_Running = 0;
      if (op->GetType() == NCT_Pattern) GetOmbrixShell().SendMainCommand(ID_VIEW_FIT);
      if (op->GetType() == NCT_RepeatOp)
        if (const auto* repeat = dynamic_cast<const CNC_RepeatOp*>(op))
          m_OptionBlock[kRepeatMarkerSlot] = (repeat->nFlags & REPEAT_START) ? 1 : 0;
      break;
    case 2:
      DiscardPendingOperation();
      break;
    case 4:
      SetSelectMode(pickMode, static_cast<UINT>(promptId));
      break;
    default:
      break;
  }
  return result;
}

BOOL COmbrixDoc::CommitPendingOperation() {
  CNC_Data* op = m_pPendingOp;
  if (!op) return FALSE;
  if (!m_pPendingTarget) {
    // Out of memory the operation stays pending rather than lost.
    if (!InsertOperation(op)) return FALSE;
    m_pPendingOp = nullptr;
    SetModifiedFlag();
    return TRUE;
  }
  CNC_Data* target = m_pPendingTarget;
  CNcDataList& list = op->GetType() == NCT_DefineTool ? m_SetupList : m_ProgramList;
  POSITION at = list.Find(target);
  if (!at) {
    // The target is not where the copy belongs: replacing nothing and
    // deleting an operation another list may still hold would lose both.
    DiscardPendingOperation();
    return FALSE;
  }
  list.SetAt(at, op);
  m_pPendingOp = nullptr;
  m_pPendingTarget = nullptr;
  if (m_pDigitisePick == target) m_pDigitisePick = op;
  delete target;
  SetModifiedFlag();
  return TRUE;
}

BOOL COmbrixDoc::InsertOperation(CNC_Data* operation) {
  if (!operation) return FALSE;
  return operation->GetType() == NCT_DefineTool ? AddSetupOperation(operation) : InsertProgramOperation(operation);
}

BOOL COmbrixDoc::InsertProgramOperation(CNC_Data* operation) {
  RegisterRunMessages();
  POSITION pos = nullptr;
  const bool before =
      m_bInsertBeforeCurrent && !m_ProgramList.IsEmpty() && m_posCurrent && IsPlaceIn(m_ProgramList, m_posCurrent);
  if (!ReportOutOfMemory([&] {
        pos = before ? m_ProgramList.InsertBefore(m_posCurrent, operation) : m_ProgramList.AddTail(operation);
      }))
    return FALSE;
  CHint hint(pos, operation);
  UpdateAllViews(nullptr, before ? HINT_RUN_INSERTED : HINT_RUN_APPENDED, &hint);
  auto* digitise = operation->GetType() == NCT_Digitise ? dynamic_cast<CNC_Digitise*>(operation) : nullptr;
  if (digitise && digitise->GetPointCount() == 0) {
    m_pDigitisePick = operation;
    SetSelectMode(1, IDS_RUN_DIGITISE_PICK);
    m_nDigitiseState = 2;
  } else {
    m_pDigitisePick = nullptr;
  }
  SetModifiedFlag();
  return TRUE;
}

BOOL COmbrixDoc::AddSetupOperation(CNC_Data* operation) {
  POSITION pos = nullptr;
  if (!ReportOutOfMemory([&] { pos = m_SetupList.AddTail(operation); })) return FALSE;
  CHint hint(pos, operation);
  UpdateAllViews(nullptr, HINT_RUN_SETUP_APPENDED, &hint);
  SetModifiedFlag();
  return TRUE;
}

POSITION COmbrixDoc::FindToolDefinition(int toolNumber) const {
  for (POSITION pos = m_SetupList.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    CNC_Data* op = m_SetupList.GetNext(pos);
    const auto* define = op && op->GetType() == NCT_DefineTool ? dynamic_cast<const CNC_DefineTool*>(op) : nullptr;
    if (define && define->GetToolNumber() == toolNumber) return here;
  }
  return nullptr;
}

void COmbrixDoc::RemoveToolDefinition(int toolNumber) {
  // Deleting the set-up item sends hint 17 and frees the number in the
  // machine tool's table.
  if (POSITION pos = FindToolDefinition(toolNumber))
    DeleteSetupItem(pos);
  else
    m_MachineTool.RemoveTool(toolNumber);
  SetModifiedFlag();
}

void COmbrixDoc::MarkUsedToolDefinitions(BOOL mark) {
  if (!mark) {
    // Every definition comes back, abort or not: a definition left
    // disabled would drop its tool from every later run.
    for (CNC_Data* op : m_SetupList)
      if (op) op->bEnabled = TRUE;
    return;
  }
  std::unordered_set<int> selected;
  for (CNC_Data* op : m_ProgramList)
    if (const auto* select = op && op->GetType() == NCT_SelectTool ? dynamic_cast<const CNC_SelectTool*>(op) : nullptr)
      selected.insert(select->nTool);
  // Every definition is decided on its own: the walk goes through the whole
  // list, so an unused tool after a used one gets no image either.
  for (CNC_Data* op : m_SetupList) {
    auto* define = op && op->GetType() == NCT_DefineTool ? dynamic_cast<CNC_DefineTool*>(op) : nullptr;
    if (define) define->bEnabled = selected.count(define->GetToolNumber()) ? TRUE : FALSE;
  }
}
