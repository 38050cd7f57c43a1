// CColoredEdit: a one-line edit field with its own text and background
// colours. It keeps one background brush for the colour set; setting
// another colour replaces (and frees) it.
#pragma once

#include "core/DeviceContext.h"
#include "gui/Wnd.h"

class CColoredEdit : public CWnd {
 public:
  CColoredEdit();

  // A new edit field; or take over a dialog's edit with SubclassEdit.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL SubclassEdit(UINT nID, CWnd* pParent);

  void SetColors(COLORREF clrText, COLORREF clrBack);
  COLORREF GetTextColor() const { return m_clrText; }
  COLORREF GetBackColor() const { return m_clrBack; }

  // The colour request: sets the colours into the context and gives the
  // background brush (owned by the control).
  CBrush* CtlColor(CDC* pDC, UINT nCtlColor);

 protected:
  bool OnWidgetEvent(QEvent* event) override;

 private:
  void ApplyColors();
  COLORREF m_clrText;
  COLORREF m_clrBack;
  CBrush m_brush;
};
