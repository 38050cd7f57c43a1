/*
 * Shows progress in a modeless window that acts like a modal one by disabling its owner while it
 * is up. The work runs in the caller's code, so the position calls and CheckCancelButton process
 * waiting events first, which lets the window paint and a click on cancel arrive. Cancelling just
 * raises a flag that the caller has to poll.
 */
#include "dialogs/ProgressDlg.h"

#include <QCoreApplication>

#include "core/StringTable.h"
#include "dialogs/DialogHost.h"

CProgressDlg::CProgressDlg(UINT nCaptionID) : m_nCaptionID(nCaptionID != 0 ? nCaptionID : IDS_PROGRESS_TITLE) {
  RegisterCamDialogs();
}

// Has to happen here: once the base destructor runs, the override of DestroyWindow that enables
// the owner is out of reach.
CProgressDlg::~CProgressDlg() {
  if (IsWindow()) DestroyWindow();
}

DlgTemplate CProgressDlg::Template() {
  DlgTemplate t;
  t.id = IDD_PROGRESS;
  t.caption = "Postęp";
  t.cx = 330;
  t.cy = 116;
  t.items = {
      {DlgItemKind::Static, IDC_PROGRESS_STATUS, "", RECT{12, 10, 318, 28}, WS_VISIBLE},
      {DlgItemKind::Progress, IDC_PROGRESS_BAR, "", RECT{12, 36, 262, 54}, WS_VISIBLE},
      {DlgItemKind::Static, IDC_PROGRESS_PERCENT, " 0 %", RECT{270, 36, 318, 54}, WS_VISIBLE},
      {DlgItemKind::Button, IDCANCEL, "Anuluj", RECT{124, 76, 206, 102}},
  };
  return t;
}

BOOL CProgressDlg::Create(CWnd* pParent) {
  m_pOwnerWnd = CWnd::GetSafeOwner(pParent);
  // An owner that is already disabled is left alone, and ReEnableOwner will then not enable it on
  // somebody else's behalf.
  if (m_pOwnerWnd && m_pOwnerWnd->IsWindowEnabled()) {
    m_pOwnerWnd->EnableWindow(FALSE);
    m_bParentDisabled = TRUE;
  }
  if (!CDialog::Create(IDD_PROGRESS, pParent)) {
    ReEnableOwner();
    return FALSE;
  }
  return TRUE;
}

void CProgressDlg::ReEnableOwner() {
  if (m_bParentDisabled && m_pOwnerWnd && m_pOwnerWnd->IsWindow()) m_pOwnerWnd->EnableWindow(TRUE);
  m_bParentDisabled = FALSE;
}

BOOL CProgressDlg::DestroyWindow() {
  // The owner comes back first, since a disabled window cannot take the activation when this one
  // goes.
  ReEnableOwner();
  return CDialog::DestroyWindow();
}

BOOL CProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Progress.SubclassDlgItem(IDC_PROGRESS_BAR, this);
  // Applies the members, so a range or step set before the window existed still counts.
  m_Progress.SetRange32(m_nLower, m_nUpper);
  m_Progress.SetStep(m_nStep);
  m_Progress.SetPos(m_nLower);
  SetWindowText(LoadResString(m_nCaptionID));
  return TRUE;
}

void CProgressDlg::SetRange(int nLower, int nUpper) {
  m_nLower = nLower;
  m_nUpper = nUpper;
  m_Progress.SetRange32(nLower, nUpper);
}

int CProgressDlg::SetStep(int nStep) {
  m_nStep = nStep;
  return m_Progress.SetStep(nStep);
}

int CProgressDlg::SetPos(int nPos) {
  PumpMessages();
  const int previous = m_Progress.SetPos(nPos);
  UpdatePercent(nPos);
  return previous;
}

int CProgressDlg::OffsetPos(int nPos) {
  PumpMessages();
  const int previous = m_Progress.OffsetPos(nPos);
  UpdatePercent(previous + nPos);
  return previous;
}

int CProgressDlg::StepIt() {
  PumpMessages();
  const int previous = m_Progress.StepIt();
  UpdatePercent(previous + m_nStep);
  return previous;
}

BOOL CProgressDlg::CheckCancelButton() {
  PumpMessages();
  const BOOL cancel = m_bCancel;
  // Reading clears the flag, so a press is reported once and the caller must act on that answer.
  m_bCancel = FALSE;
  return cancel;
}

void CProgressDlg::SetStatus(LPCSTR lpszMessage) {
  if (IsWindow()) SetDlgItemText(IDC_PROGRESS_STATUS, lpszMessage);
}

void CProgressDlg::OnCancel() { m_bCancel = TRUE; }

void CProgressDlg::UpdatePercent(int nNewPos) {
  if (!IsWindow()) return;
  int percent = 0;
  if (m_nUpper > m_nLower) {
    // The wider type keeps the multiplication by 100 from overflowing an int on large ranges.
    const long long span = static_cast<long long>(m_nUpper) - m_nLower;
    percent = static_cast<int>((static_cast<long long>(nNewPos) - m_nLower) * 100 / span);
    // Past the end the figure starts again: in a range of 0 to 200, position 200 shows 100, while
    // 210 gives 105 and shows 5.
    if (percent != 100) percent %= 100;
  }
  CString text;
  text.Format("%d%c", percent, '%');
  CString shown;
  GetDlgItemText(IDC_PROGRESS_PERCENT, shown);
  if (shown != text) SetDlgItemText(IDC_PROGRESS_PERCENT, text);
}

void CProgressDlg::PumpMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }
