// CFormView: a view whose window is made from a dialog template, as a
// child of a frame, a pane or a panel. Enter and Escape do not end it.
#pragma once

#include <memory>

#include "core/CObject.h"
#include "gui/Dialog.h"

class CFormView : public CDialog {
  DECLARE_DYNAMIC(CFormView)

 public:
  explicit CFormView(UINT nIDTemplate) : CDialog(nIDTemplate) {}

  // The window and its controls from the template, at the rectangle
  // (empty: the template's size); FALSE when the template is missing.
  BOOL Create(CWnd* pParentWnd, const RECT& rect, UINT nID = 0);
  // The view's first fill, once made.
  virtual void OnInitialUpdate() {}

 protected:
  void OnOK() override {}
  void OnCancel() override {}
};

// A view window made from its run-time class as a child of the parent
// (a form from its template); a class that is not registered, or whose
// object makes no window, gets an empty window that keeps its place, and
// made says which. Null when not even that could be made.
std::unique_ptr<CWnd> CreateViewWindow(const CRuntimeClass* pViewClass, CWnd* pParent, const RECT& rect, UINT nID,
                                       bool* pMade = nullptr);
