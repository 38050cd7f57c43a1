// The machine tool's program-structure records: subroutine bodies, their
// calls, and the records that frame repeated copies of operations.
#include "model/ClProgram.h"
#include "model/MachineTool.h"

// The record goes into the list that is open now, and only then is its own list pushed. Records
// emitted after that belong to the body until Subend pops it.
void CMachineTool::Subroutine(const char* name, int number) {
  if (!IsOutputOn()) return;
  auto* record = new CCL_Subroutine(CString(name ? name : ""), number);
  Emit(record);
  PushClList(&record->m_lstRecords);
}

// Emitted before the pop, so the end record closes the body it belongs to.
void CMachineTool::Subend(const char* name, int number) {
  if (!IsOutputOn()) return;
  Emit(new CCL_Subend(CString(name ? name : ""), number));
  PopClList();
}

// Parameters precede the call record. Three values give the codes kFirstCallParameter + 0, + 1 and
// + 2, and a null array gives none.
void CMachineTool::Subcall(const char* name, int a, int b, const double* values, int count) {
  if (!IsOutputOn()) return;
  for (int i = 0; values && i < count; ++i) Emit(new CCL_PPFun(CCL_PPFun::kFirstCallParameter + i, values[i]));
  Emit(new CCL_Subcall(CString(name ? name : ""), a, b));
}

void CMachineTool::RepeatOp(int entry, int x, int y, int c, int direction) {
  if (IsOutputOn()) Emit(new CCL_RepeatOp(entry, x, y, c, direction));
}

void CMachineTool::RepeatAffine(double xdx, double ydx, double xdy, double ydy, double xc, double yc,
                                double angle) {
  if (IsOutputOn()) Emit(new CCL_RepeatOp(xdx, ydx, xdy, ydy, xc, yc, angle));
}

void CMachineTool::RepeatEnd() {
  if (IsOutputOn()) Emit(new CCL_RepeatOp(CCL_RepeatOp::kEnd));
}
