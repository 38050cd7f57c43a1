#include "gui/FormView.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CFormView, CCmdTarget)

BOOL CFormView::Create(CWnd* pParentWnd, const RECT& rect, UINT nID) {
  if (IsWindow() || !pParentWnd || !pParentWnd->IsWindow()) return FALSE;
  if (!CreateFromTemplate(pParentWnd, WS_CHILD | WS_VISIBLE)) return FALSE;
  SetDlgCtrlID(static_cast<int>(nID));
  if (rect.Width() > 0 && rect.Height() > 0) MoveWindow(rect.left, rect.top, rect.Width(), rect.Height());
  OnInitDialog();
  OnInitialUpdate();
  return TRUE;
}
