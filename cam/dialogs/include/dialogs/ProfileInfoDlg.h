// CProfileInfoDlg (dialog 210 "Informacje o profilu"): asked when turning
// profiles cross the part's centre line. m_nChoice (-1 until the user picks
// one) is the radio group from 1075: 0 leave the profiles, 1 keep the upper
// half, 2 the lower half, 3 both halves, 4 move the geometry to the centre
// line. The caption gets " : " and the profile name when the dialog first
// sizes.
#pragma once

#include "core/CString.h"
#include "gui/Dialog.h"

enum : UINT {
  IDD_PROFILE_INFO = 210,
  IDC_PROFILE_LEAVE = 1075,
  IDC_PROFILE_UPPER = 1083,
  IDC_PROFILE_LOWER = 1084,
  IDC_PROFILE_BOTH = 1085,
  IDC_PROFILE_MOVE = 1086,
};

class CProfileInfoDlg : public CDialog {
 public:
  explicit CProfileInfoDlg(CWnd* pParent = nullptr);

  int m_nChoice = -1;
  CString m_strProfileName;

  static DlgTemplate Template();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnSize(UINT nType, int cx, int cy) override;

 private:
  bool m_bTitled = false;
};
