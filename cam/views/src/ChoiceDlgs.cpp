/*
 * Builds the templates of two modal questions in code and turns the button pressed into a result
 * code. Either constructor registers both templates, so they are in place before DoModal runs. The
 * command handlers end the dialog, and Ask translates the state question's code for its caller.
 */
#include "views/ChoiceDlgs.h"

namespace {
void RegisterChoiceTemplates() {
  // The initialiser of this static runs once, at the first construction of either dialog; later
  // calls register nothing.
  static const bool registered = [] {
    DlgTemplate yesNoAll;
    yesNoAll.id = CYesNoAllDlg::IDD;
    yesNoAll.caption = "Ombrix";
    yesNoAll.cx = 360;
    yesNoAll.cy = 130;
    yesNoAll.items = {
        {DlgItemKind::MultiEdit, CYesNoAllDlg::IDC_MESSAGE, "", RECT{12, 12, 348, 76}, WS_VISIBLE | ES_READONLY},
        {DlgItemKind::DefButton, CYesNoAllDlg::IDC_YES, "Tak", RECT{12, 92, 112, 118}},
        {DlgItemKind::Button, CYesNoAllDlg::IDC_YES_TO_ALL, "Tak dla wszystkich", RECT{122, 92, 248, 118}},
        {DlgItemKind::Button, CYesNoAllDlg::IDC_NO, "Nie", RECT{258, 92, 348, 118}},
    };
    RegisterDialogTemplate(yesNoAll);

    DlgTemplate state;
    state.id = CStateDlg::IDD;
    state.caption = "Set Selected item state";
    state.cx = 300;
    state.cy = 90;
    state.items = {
        {DlgItemKind::Static, 0xFFFF, "Set new item state for selected operations ", RECT{12, 12, 288, 36}},
        {DlgItemKind::DefButton, IDOK, "Włącz", RECT{12, 52, 96, 78}},
        {DlgItemKind::Button, CStateDlg::IDC_DISABLE, "Wyłącz", RECT{108, 52, 192, 78}},
        {DlgItemKind::Button, IDCANCEL, "Anuluj", RECT{204, 52, 288, 78}},
    };
    RegisterDialogTemplate(state);
    return true;
  }();
  (void)registered;
}
}  // namespace

CYesNoAllDlg::CYesNoAllDlg(const CString& text, CWnd* pParent) : CDialog(IDD, pParent), m_strText(text) {
  RegisterChoiceTemplates();
}

BOOL CYesNoAllDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetItemText(IDC_MESSAGE, m_strText.GetString());
  return TRUE;
}

// Cancelling ends with IDNO, the same answer as the No button, so callers need no separate case
// for it.
BOOL CYesNoAllDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(static_cast<DWORD>(wParam))) {
    case IDC_YES: EndDialog(IDYES); return TRUE;
    case IDC_YES_TO_ALL: EndDialog(IDYESTOALL); return TRUE;
    case IDC_NO:
    case IDCANCEL: EndDialog(IDNO); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

CStateDlg::CStateDlg(CWnd* pParent) : CDialog(IDD, pParent) { RegisterChoiceTemplates(); }

// Returns 1 for IDOK, 0 for IDC_DISABLE and -1 for any other result, cancel included. Compare with
// -1 explicitly, since it also counts as true in a plain condition.
int CStateDlg::Ask() {
  switch (DoModal()) {
    case IDOK: return 1;
    case IDC_DISABLE: return 0;
    default: return -1;
  }
}

BOOL CStateDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(static_cast<DWORD>(wParam)) == IDC_DISABLE) {
    EndDialog(IDC_DISABLE);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}
