#include "dialogs/OmbrixPropertySheet.h"

#include "operations/OperationDocument.h"

namespace {

enum : UINT { IDS_SHEET_GOROUND = 34193, IDS_SHEET_PROTURN = 34262, IDS_SHEET_TURNING = 34307 };

}  // namespace

COmbrixPropertySheet::COmbrixPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage), m_nIDCaption(nIDCaption) {
  m_psh.dwFlags &= ~PSH_HASHELP;
  MapMessage(WM_SHEET_END, [this](WPARAM w, LPARAM l) { return OnEndSheet(w, l); });
  MapMessage(WM_SHEET_SHOWPAGE, [this](WPARAM w, LPARAM l) { return OnShowPage(w, l); });
  MapMessage(WM_SHEET_HIDEPAGE, [this](WPARAM w, LPARAM l) { return OnHidePage(w, l); });
  MapMessage(WM_SHEET_ACTIVATEPAGE, [this](WPARAM w, LPARAM l) { return OnActivatePage(w, l); });
}

structPAGEDATA* COmbrixPropertySheet::FindRecord(const CPropertyPage* pPage) {
  for (structPAGEDATA& record : m_pages) {
    if (record.pPage == pPage) return &record;
  }
  return nullptr;
}

void COmbrixPropertySheet::AddPage(CPropertyPage* pPage) {
  m_pages.push_back(structPAGEDATA{pPage, TRUE});
  CPropertySheet::AddPage(pPage);
}

void COmbrixPropertySheet::RemovePage(CPropertyPage* pPage) {
  structPAGEDATA* record = FindRecord(pPage);
  if (!record || !record->bInSheet) return;
  record->bInSheet = FALSE;
  CPropertySheet::RemovePage(pPage);
}

void COmbrixPropertySheet::RestorePage(CPropertyPage* pPage) {
  structPAGEDATA* record = FindRecord(pPage);
  if (!record || record->bInSheet) return;
  record->bInSheet = TRUE;
  CPropertySheet::AddPage(pPage);
}

void COmbrixPropertySheet::ClearPageHelp() {
  for (structPAGEDATA& record : m_pages) record.pPage->m_psp.dwFlags &= ~PSP_HASHELP;
}

BOOL COmbrixPropertySheet::IsStackedFor(UINT nIDCaption) {
  switch (nIDCaption) {
    case IDS_SHEET_GOROUND: return FALSE;
    case IDS_SHEET_PROTURN:
    case IDS_SHEET_TURNING: return TRUE;
    default: return GetOperationSettings().GetStackedTabs() != 0;
  }
}

void COmbrixPropertySheet::ChooseTabLayout() { EnableStackedTabs(IsStackedFor(m_nIDCaption)); }

LRESULT COmbrixPropertySheet::OnEndSheet(WPARAM wParam, LPARAM /*lParam*/) {
  EndDialog(static_cast<int>(wParam));
  return 0;
}

LRESULT COmbrixPropertySheet::OnShowPage(WPARAM wParam, LPARAM /*lParam*/) {
  if (wParam >= m_pages.size()) return 0;
  RestorePage(m_pages[wParam].pPage);
  return 1;
}

LRESULT COmbrixPropertySheet::OnHidePage(WPARAM wParam, LPARAM /*lParam*/) {
  if (wParam >= m_pages.size()) return 0;
  RemovePage(m_pages[wParam].pPage);
  Invalidate(TRUE);
  return 1;
}

LRESULT COmbrixPropertySheet::OnActivatePage(WPARAM wParam, LPARAM /*lParam*/) {
  SetActivePage(static_cast<int>(wParam));
  return 1;
}
