/*
 * Writes the record even without a tailstock object, then erases, updates and redraws it in that
 * order.
 */
#include "model/Tailstock.h"

#include "model/ClSetup.h"
#include "model/MachineTool.h"

void CMachineTool::SetTailstock(ITailstock* tailstock, int state, double position) {
  if (IsOutputOn()) Emit(new CCL_Tailstock(state, position));
  if (!tailstock) return;
  // Retracting: the advanced outline is erased first.
  if (state == 0) tailstock->Draw(*this, pView, TRUE);
  tailstock->SetTailstockState(state, position);
  tailstock->Draw(*this, pView, FALSE);
}
