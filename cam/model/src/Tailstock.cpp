#include "model/Tailstock.h"

#include "display/C3dView.h"
#include "display/ScreenStyle.h"
#include "model/ClSetup.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "quadrel/C3dRect.h"

namespace {

// The outline: the quill and body reaching away from the part along +X,
// symmetric about the axis.
constexpr double kOutlineLength = 40.0;
constexpr double kOutlineHalfHeight = 15.0;
constexpr COLORREF kTailstockColour = RGB(128, 128, 128);

}  // namespace

void CTailstock::Draw(CMachineTool& machine, C3dView* view, BOOL bErase) const {
  if (!view || machine.GetMachineType() != MACHINE_LATHE || m_nState == 0) return;
  const COLORREF colour = bErase ? CScreenStyle::GetColor(SCREEN_BACKGROUND) : kTailstockColour;
  C3dView* saved = machine.GetView();
  machine.SetView(view);
  machine.DrawRect(C3dRect(C3dPoint(m_dPosition, -kOutlineHalfHeight, 0.0),
                          C3dPoint(m_dPosition + kOutlineLength, kOutlineHalfHeight, 0.0)),
                   colour, 0, FALSE);
  machine.SetView(saved);
}

void CMachineTool::SetTailstock(CTailstock* tailstock, int state, double position) {
  if (IsOutputOn()) Emit(new CCL_Tailstock(state, position));
  if (!tailstock) return;
  // Withdrawing: the engaged outline is erased first.
  if (state == 0) tailstock->Draw(*this, pView, TRUE);
  tailstock->m_nState = state;
  tailstock->m_dPosition = position;
  tailstock->Draw(*this, pView, FALSE);
}
