// CListViewEx: the report-style list view that draws its own rows with
// full-row selection in the program look (greyed disabled rows, blue and
// bold current rows, red and bold stopped rows, bold tool selections,
// magenta remarks); the base of the operation list.
#pragma once

#include "core/Document.h"
#include "gui/ListView.h"
#include "norvatui/ListRowLook.h"

class CListViewEx : public CListView, public CListRowLook {
 public:
  CListViewEx() : CListRowLook(FALSE) {}

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override { DrawRow(*this, *lpDrawItemStruct, true); }

 protected:
  int OnCreate(CREATESTRUCT* lpCreateStruct) override {
    if (CListView::OnCreate(lpCreateStruct) == -1) return -1;
    SetUpList(*this);
    return 0;
  }
  void OnSize(UINT nType, int cx, int cy) override {
    m_cxClient = cx;
    CListView::OnSize(nType, cx, cy);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    TrackListMessage(*this, message, wParam, lParam);
    return CListView::WindowProc(message, wParam, lParam);
  }
};

// The member of a list that joins its document's views: updates and tip
// refreshes go to the owning list.
template <class Owner>
class CListViewObserver : public CView {
 public:
  explicit CListViewObserver(Owner& owner) : m_owner(owner) {}
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override { m_owner.OnUpdate(pSender, lHint, pHint); }
  void RefreshTip() override { m_owner.ShowTip(); }

 private:
  Owner& m_owner;
};
