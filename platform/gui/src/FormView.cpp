/*
 * Creates form views from their dialog templates and makes view windows from a runtime class,
 * putting a plain child window in place when that class yields no working view.
 */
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

std::unique_ptr<CWnd> CreateViewWindow(const CRuntimeClass* pViewClass, CWnd* pParent, const RECT& rect, UINT nID,
                                       bool* pMade) {
  std::unique_ptr<CWnd> view;
  if (CObject* object = pViewClass ? pViewClass->CreateObject() : nullptr) {
    // An object that is no window is deleted at once, as nothing else holds it.
    if (auto* wnd = dynamic_cast<CWnd*>(object)) view.reset(wnd);
    else delete object;
  }
  bool made = false;
  if (auto* form = dynamic_cast<CFormView*>(view.get())) made = form->Create(pParent, rect, nID) != FALSE;
  else if (view) made = view->Create("", WS_CHILD | WS_VISIBLE, rect, pParent, nID) != FALSE;
  if (pMade) *pMade = made;
  if (made) return view;
  view = std::make_unique<CWnd>();
  if (!view->Create("", WS_CHILD | WS_VISIBLE, rect, pParent, nID)) return nullptr;
  return view;
}
