// COmbrixPropertySheet: the tabbed sheet in which the multi-page operations
// and the machine set-up are edited. Beyond the standard sheet it records
// every page ever added, so that pages can be hidden and shown again while
// it runs (a page's recorded index never changes), carries the document of
// the operation being edited, and answers the pages' four messages:
//
//   WM_SHEET_END (wParam: end code)   ends DoModal with that code as the
//                                     sheet's Cancel would (no page gets
//                                     OK); 0
//   WM_SHEET_SHOWPAGE (recorded index) shows the page again, as the last
//                                     tab; 1, or 0 for a bad index
//   WM_SHEET_HIDEPAGE (recorded index) hides the page; 1, or 0 for a bad
//                                     index
//   WM_SHEET_ACTIVATEPAGE (tab index) brings up the page at that position
//                                     of the present tabs; 1
//
// Pages send them to their parent window, the sheet.
#pragma once

#include <vector>

#include "core/Types.h"
#include "forms/RecordedPages.h"
#include "gui/PropertySheet.h"

class CNcDocument;

// One page ever added to the sheet.
using structPAGEDATA = CRecordedPages<CPropertyPage>::Record;

class COmbrixPropertySheet : public CPropertySheet, public CRecordedPages<CPropertyPage> {
 public:
  // The Help button is off.
  explicit COmbrixPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

  // Records the page and adds it as the last tab.
  void AddPage(CPropertyPage* pPage) { RecordPage(pPage); }
  // Hides the first recorded entry of the page; nothing when it has none
  // or is hidden already.
  void RemovePage(CPropertyPage* pPage) { HideRecordedPage(pPage); }
  // Shows it again as the last tab; nothing when it has no entry or is
  // shown already.
  void RestorePage(CPropertyPage* pPage) { ShowRecordedPage(pPage); }

  // Every page's PSP_HASHELP off, so that no Help button shows.
  void ClearPageHelp();
  // The tab layout of the sheet's caption: the contour-milling sheet
  // (34193) always one row, profile turning (34262) and the turning cycle
  // (34307) always stacked, the others as the setting "Dialogs" "Stacked
  // Tabs" says.
  void ChooseTabLayout();
  static BOOL IsStackedFor(UINT nIDCaption);

  UINT GetCaptionId() const { return m_nIDCaption; }

  CNcDocument* m_pDocument = nullptr;

 protected:
  void InsertTab(CPropertyPage* pPage) override { CPropertySheet::AddPage(pPage); }
  void EraseTab(CPropertyPage* pPage) override { CPropertySheet::RemovePage(pPage); }
  int GetTabCount() const override { return GetPageCount(); }
  void ActivateTab(int nTab) override { SetActivePage(nTab); }
  void EndSheet(int nCode) override { EndDialog(nCode); }
  void Repaint() override { Invalidate(TRUE); }

 private:
  UINT m_nIDCaption;
};
