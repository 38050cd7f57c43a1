// Two small choice dialogs of the operation list: the yes / yes-to-all /
// no question of a delete of several items, and the state to give the
// selected operations.
#pragma once

#include "core/CString.h"
#include "gui/Dialog.h"

class CYesNoAllDlg : public CDialog {
 public:
  static constexpr UINT IDD = 340;
  enum : UINT { IDC_MESSAGE = 1042, IDC_YES = 1008, IDC_YES_TO_ALL = 1016, IDC_NO = 1017, IDI_QUESTION = 349 };
  // The answers: IDYES, IDNO and this one.
  static constexpr int IDYESTOALL = 33248;

  explicit CYesNoAllDlg(const CString& text, CWnd* pParent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CString m_strText;
};

class CStateDlg : public CDialog {
 public:
  static constexpr UINT IDD = 321;
  enum : UINT { IDC_DISABLE = 1008 };
  explicit CStateDlg(CWnd* pParent = nullptr);

  // 1 enable ("Włącz"), 0 disable ("Wyłącz"), -1 cancelled.
  int Ask();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
