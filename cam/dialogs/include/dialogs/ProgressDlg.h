// CProgressDlg (dialog 104): a modeless progress window with a Cancel
// button, for long work on the user-interface thread. While it exists its
// owner window is disabled; StepIt and CheckCancelButton dispatch the
// waiting messages so that the program stays responsive, and Cancel only
// records a request that the work asks for.
//
// The percentage shown is (pos - lower) * 100 / (upper - lower) in whole
// numbers, taken modulo 100 unless it is 100 (the bar wraps and the text
// with it); a range whose upper bound is not above the lower shows 0 %.
#pragma once

#include "core/CString.h"
#include "gui/Dialog.h"
#include "gui/ProgressCtrl.h"

enum : UINT {
  IDD_PROGRESS = 104,
  IDC_PROGRESS_PERCENT = 101,
  IDC_PROGRESS_BAR = 102,
  IDC_PROGRESS_STATUS = 103,
  IDS_PROGRESS_TITLE = 113,  // "Post Processing"
};

class CProgressDlg : public CDialog {
 public:
  // The caption's string id (0: 113).
  explicit CProgressDlg(UINT nCaptionID = 0);
  ~CProgressDlg() override;

  // Disables the owner of the parent (the main window without one) when
  // it is enabled, and shows the dialog; on failure the owner is enabled
  // again and the answer is FALSE.
  BOOL Create(CWnd* pParent = nullptr);
  // Enables the owner again when this dialog disabled it, then destroys.
  BOOL DestroyWindow() override;

  void SetRange(int nLower, int nUpper);
  int SetStep(int nStep);
  int SetPos(int nPos);
  int OffsetPos(int nPos);
  // Dispatches the waiting messages, steps the bar and shows the
  // percentage of the new position; the previous position.
  int StepIt();
  // Dispatches the waiting messages; whether Cancel was pressed since the
  // last question (the request is cleared).
  BOOL CheckCancelButton();
  // The status line.
  void SetStatus(LPCSTR lpszMessage);

  static DlgTemplate Template();

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;

 private:
  void UpdatePercent(int nNewPos);
  void ReEnableOwner();
  static void PumpMessages();

  UINT m_nCaptionID;
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nStep = 1;
  BOOL m_bCancel = FALSE;
  BOOL m_bParentDisabled = FALSE;
  CWnd* m_pOwnerWnd = nullptr;
  CProgressCtrl m_Progress;
};
