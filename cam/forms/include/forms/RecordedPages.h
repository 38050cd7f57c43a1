// The page records of a tabbed sheet of operation pages, and the four
// messages by which the pages end the sheet, hide or show a sibling page,
// or bring one up:
//
//   WM_SHEET_END (wParam: end code)    ends the sheet with that code as its
//                                      Cancel would (no page gets OK); 0
//   WM_SHEET_SHOWPAGE (recorded index) shows the page again, as the last
//                                      tab; 1, or 0 for a bad index
//   WM_SHEET_HIDEPAGE (recorded index) hides the page; 1, or 0 for a bad
//                                      index
//   WM_SHEET_ACTIVATEPAGE (tab index)  brings up the page at that position
//                                      of the present tabs; 1 (a position
//                                      outside the tabs changes nothing)
//
// Every page ever added keeps its record, in order of addition: its
// recorded index never changes, whatever is hidden or shown. The window
// sheet and the headless one derive from this and give it their tabs.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Types.h"

enum : UINT {
  WM_SHEET_END = 0x7804,
  WM_SHEET_SHOWPAGE = 0x7808,
  WM_SHEET_HIDEPAGE = 0x7809,
  WM_SHEET_ACTIVATEPAGE = 0x780A,
};

template <class Page>
class CRecordedPages {
 public:
  struct Record {
    Page* pPage = nullptr;  // the caller's
    BOOL bInSheet = FALSE;  // added and not hidden
  };

  virtual ~CRecordedPages() = default;

  // Records the page and adds it as the last tab.
  void RecordPage(Page* pPage) {
    m_pages.push_back(Record{pPage, TRUE});
    InsertTab(pPage);
  }
  // Hides the first record of the page; nothing when it has none or is
  // hidden already.
  void HideRecordedPage(Page* pPage) {
    Record* record = FindRecord(pPage);
    if (!record || !record->bInSheet) return;
    record->bInSheet = FALSE;
    EraseTab(pPage);
  }
  // Shows it again as the last tab; nothing when it has no record or is
  // shown already.
  void ShowRecordedPage(Page* pPage) {
    Record* record = FindRecord(pPage);
    if (!record || record->bInSheet) return;
    record->bInSheet = TRUE;
    InsertTab(pPage);
  }

  // The four messages; false (and result untouched) for any other.
  bool OnSheetMessage(UINT message, uintptr_t wParam, intptr_t& result) {
    switch (message) {
      case WM_SHEET_END:
        EndSheet(static_cast<int>(wParam));
        result = 0;
        return true;
      case WM_SHEET_SHOWPAGE:
        result = wParam < m_pages.size() ? 1 : 0;
        if (result) ShowRecordedPage(m_pages[wParam].pPage);
        return true;
      case WM_SHEET_HIDEPAGE:
        result = wParam < m_pages.size() ? 1 : 0;
        if (result) {
          HideRecordedPage(m_pages[wParam].pPage);
          Repaint();
        }
        return true;
      case WM_SHEET_ACTIVATEPAGE:
        if (wParam < static_cast<uintptr_t>(GetTabCount())) ActivateTab(static_cast<int>(wParam));
        result = 1;
        return true;
      default: return false;
    }
  }

  std::vector<Record> m_pages;

 protected:
  virtual void InsertTab(Page* pPage) = 0;
  virtual void EraseTab(Page* pPage) = 0;
  virtual int GetTabCount() const = 0;
  virtual void ActivateTab(int nTab) = 0;
  virtual void EndSheet(int nCode) = 0;
  virtual void Repaint() {}

 private:
  Record* FindRecord(const Page* pPage) {
    for (Record& record : m_pages) {
      if (record.pPage == pPage) return &record;
    }
    return nullptr;
  }
};
