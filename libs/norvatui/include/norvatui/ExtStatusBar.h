// Norvat's status bar, whose panes are added and removed at run time and
// may hold controls, and the label control made for such a pane.
#pragma once

#include "gui/ControlBar.h"

class QLabel;

class CExtStatusControlBar : public CStatusBar {
 public:
  // A new pane of the id before index (0 to the pane count); FALSE for an
  // index out of range or an id a pane has already.
  BOOL AddPane(UINT nID, int nIndex);
  // FALSE when no pane has the id. A control of the pane stays its owner's.
  BOOL RemovePane(UINT nID);
  // Shows the control over the pane of the id; FALSE when there is none.
  BOOL AddPaneControl(CWnd* pWnd, UINT nID, BOOL bAutoDestroy = FALSE);
  CWnd* GetPaneControl(UINT nID) const;
  void SetPaneWidth(int nIndex, int cxWidth);
};

// Label styles.
enum : DWORD { SS_LEFT = 0x0000, SS_CENTER = 0x0001, SS_RIGHT = 0x0002 };

// A static text control.
class CExtLabel : public CWnd {
 public:
  BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
  void SetText(LPCSTR lpszText);
  CString GetText() const;
  // The stock GUI font.
  void SetDefaultGuiFont();

 protected:
  void OnSize(UINT nType, int cx, int cy) override;

 private:
  QLabel* m_pLabel = nullptr;  // a child of the window, gone with it
};
