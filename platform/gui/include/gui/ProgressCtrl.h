// CProgressCtrl: a progress bar, made in code or taken over from a dialog
// (a Progress control of its template). The bar keeps its range, position
// and step itself, so any object over the same control sees one state.
//
// The range starts 0 to 100, the step at 10. StepIt past the upper bound
// starts again from the lower one.
#pragma once

#include "gui/Wnd.h"

class QProgressBar;

class CProgressCtrl : public CWnd {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
  void SetRange32(int nLower, int nUpper);
  void GetRange(int& nLower, int& nUpper) const;
  // The previous position; the new one is kept within the range.
  int SetPos(int nPos);
  int GetPos() const;
  int OffsetPos(int nPos);
  // The previous step.
  int SetStep(int nStep);
  // Advances by the step; the previous position.
  int StepIt();

 protected:
  int OnCreate(CREATESTRUCT* lpCreateStruct) override;

 private:
  QProgressBar* Bar() const;
};
