#include "dialogs/StartDialog.h"

#include "core/MessageService.h"
#include "norvat/Folder.h"

CStartDialog::CStartDialog(CWnd* pParent) : CButtonDialog(IDD_START_DIALOG, kStartDialogButtons, pParent) {}

CStartDialog::~CStartDialog() = default;

CString CStartDialog::CommonFile() { return AutorunFile("Start.INI"); }

BOOL CStartDialog::SetStrIniFile(LPCSTR path) {
  m_strIniFile = path ? path : "";
  if (CFolder::Exists(m_strIniFile) != CFolder::NotFound) return TRUE;
  AfxMessageBox(CString::Formatted("The file \"%s\" is missing from\n\t\"%s\"\nCannot display the Start dialog",
                                   CFolder::GetNameEx(m_strIniFile).c_str(),
                                   CFolder::GetParentFolder(m_strIniFile).c_str()),
                MB_ICONEXCLAMATION);
  return FALSE;
}

BOOL CStartDialog::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  Initialise();
  return TRUE;
}

BOOL CStartDialog::Initialise() {
  const CString common = CommonFile();
  CheckAutorunFile(common, "Start.ini");
  EnableEasyMove(TRUE);
  InitGraphics();
  InitTitle(common);
  InitCopyright(common);
  InitButtons();
  return TRUE;
}

// The common file when it exists, else the program's INF file.
BOOL CStartDialog::InitTitle(LPCSTR commonFile) { return ApplyTitle(commonFile, m_strIniFile); }

BOOL CStartDialog::InitCopyright(LPCSTR commonFile) { return ApplyCopyright(commonFile, m_strIniFile); }

BOOL CStartDialog::InitButtons() {
  SetUpButtons(m_strIniFile, true);
  Invalidate(TRUE);
  return TRUE;
}

void CStartDialog::DoButtonTask(int n) {
  Dispatch(n, ButtonDialogKind::Start, reinterpret_cast<ButtonCommandHandler>(m_pHandler));
}

void CStartDialogEx::Start() {
  if (!EnsureWidgetApplication()) return;
  CStartDialog dlg;
  dlg.SetExternalButtonCmnd(m_pHandler);
  const BOOL show = dlg.SetStrIniFile(m_pszIniFile);
  dlg.SetAppName(m_pszAppName);
  dlg.SetSoftwareVersion(m_dwSoftwareVersion);
  dlg.SetAppVersion(m_dwAppVersion);
  if (show) dlg.DoModal();
}
