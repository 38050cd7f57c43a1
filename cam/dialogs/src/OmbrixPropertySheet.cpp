/*
 * A property sheet without help that passes its page messages to OnSheetMessage and picks its tab
 * layout from the caption. ClearPageHelp works on the pages already added, so RunFormSheet calls
 * it after adding them.
 */
#include "dialogs/OmbrixPropertySheet.h"

#include "operations/OperationDocument.h"

namespace {

enum : UINT { IDS_SHEET_GOROUND = 34193, IDS_SHEET_PROTURN = 34262, IDS_SHEET_TURNING = 34307 };

}  // namespace

COmbrixPropertySheet::COmbrixPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage), m_nIDCaption(nIDCaption) {
  m_psh.dwFlags &= ~PSH_HASHELP;
  for (UINT message : {WM_SHEET_END, WM_SHEET_SHOWPAGE, WM_SHEET_HIDEPAGE, WM_SHEET_ACTIVATEPAGE}) {
    // Captures message by value, because the loop variable is gone when the handler runs. The
    // reply is 0 unless OnSheetMessage sets another.
    MapMessage(message, [this, message](WPARAM wParam, LPARAM /*lParam*/) {
      LRESULT result = 0;
      OnSheetMessage(message, wParam, result);
      return result;
    });
  }
}

void COmbrixPropertySheet::ClearPageHelp() {
  for (structPAGEDATA& record : m_pages) record.pPage->m_psp.dwFlags &= ~PSP_HASHELP;
}

BOOL COmbrixPropertySheet::IsStackedFor(UINT nIDCaption) {
  switch (nIDCaption) {
    case IDS_SHEET_GOROUND: return FALSE;
    case IDS_SHEET_PROTURN:
    case IDS_SHEET_TURNING: return TRUE;
    // Captions without a fixed layout follow the user's operation settings.
    default: return GetOperationSettings().GetStackedTabs() != 0;
  }
}

void COmbrixPropertySheet::ChooseTabLayout() { EnableStackedTabs(IsStackedFor(m_nIDCaption)); }

