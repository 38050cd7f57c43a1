// A program document over an operation list and the run loop of a program
// run, for tests: operations taken in list order, each made current and
// counted, a repeat start given its run context and the walk resumed after
// its end, every other operation numbered; the walk stops on abort or when
// the running flag is cleared, and unless aborted the wire goes back to the
// start point in rapid.
#pragma once

#include "core/AbortFlag.h"
#include "toolpath/Affine.h"
#include "wedm/engine/MachineTool.h"
#include "wedm/engine/RunFlags.h"
#include "wedm/operations/MoveOperations.h"
#include "wedm/operations/NcData.h"
#include "wedm/operations/RepeatOperations.h"
#include "wedm/testing/RecordingProgramDocument.h"

namespace wedm::testing {

class CProgramRunDocument : public CRecordingProgramDocument {
 public:
  CWireOperationList operations;

  ~CProgramRunDocument() override {
    while (!operations.IsEmpty()) delete operations.RemoveHead();
  }
  // Appends an operation the document then owns.
  template <class Operation>
  Operation* Add(Operation* op) {
    operations.AddTail(op);
    return op;
  }

  int FindSubroutine(const CString& name, int& number) const override {
    for (CNC_Data* op : operations) {
      const auto* sub = dynamic_cast<const CNC_Subroutine*>(op);
      if (sub && sub->m_nKind == CNC_Subroutine::kStart && sub->m_strName.CompareNoCase(name) == 0) {
        number = sub->m_nNumber;
        return 1;
      }
    }
    return 0;
  }
};

// The run: the machine is reset at the start point with no subroutine
// open and both repeat transforms cleared.
inline void RunWireProgram(CProgramRunDocument& doc, IWireDisplay* view) {
  CMachineTool& machine = *GetCurrentMachine();
  WireRunFlags& run = GetWireRunFlags();
  machine.Reset(doc.GetStartPoint());
  doc.SetSubroutineState(CString(), 0);
  RepeatShapeTransform().SetIdentity();
  RepeatCopyTransform().SetIdentity();
  run.running = true;

  int count = 0;
  POSITION pos = doc.operations.GetHeadPosition();
  while (pos) {
    if (g_AbortFlag || !run.running) break;
    const POSITION here = pos;
    CNC_Data* op = doc.operations.GetNext(pos);
    doc.SetCurrentPosition(here);
    ++count;
    if (!op->m_nEnabled) continue;
    auto* repeat = op->GetType() == WOP_RepeatOp ? dynamic_cast<CNC_RepeatOp*>(op) : nullptr;
    if (repeat)
      repeat->SetRunContext(&doc.operations, here, view);
    else
      machine.SetOperationNumber(count, true);
    op->Execute(view);
    if (g_AbortFlag) {
      doc.UpdateAllViews(IWireProgramDocument::kHintAborted, doc.GetCurrentPosition());
      break;
    }
    if (repeat && repeat->GetEndPosition()) {
      pos = repeat->GetEndPosition();
      doc.SetCurrentPosition(pos);
      doc.operations.GetNext(pos);
      if (pos) doc.SetCurrentPosition(pos);
    }
  }
  if (!g_AbortFlag) {
    CNC_Goto back(doc.GetStartPoint(), 1);
    RepeatShapeTransform().SetIdentity();
    RepeatCopyTransform().SetIdentity();
    machine.SetOperationNumber(count, true);
    back.Execute(view);
    doc.SetCurrentPosition(nullptr);
  }
  run.running = false;
}

}  // namespace wedm::testing
