// CTabCtrl: a plain row of tabs over a display area that the owner fills
// (the tab control shows no pages of its own). Each tab has a text and an
// item value.
//
// A click on another tab (or the arrow keys while the tabs have the focus)
// first sends TCN_SELCHANGING: a non-zero answer refuses the change and the
// selection stays. Otherwise the selection moves and TCN_SELCHANGE follows.
// Both are offered to the control itself first (OnNotifyReflect), then sent
// to the parent as WM_NOTIFY. SetCurSel moves the selection without either.
//
// Styles: the tabs sit on top, at the bottom (TCS_BOTTOM), or on the left
// (TCS_VERTICAL) or right (TCS_VERTICAL | TCS_RIGHT) side.
#pragma once

#include <vector>

#include "core/CString.h"
#include "gui/CommonControls.h"
#include "gui/Wnd.h"

class QTabBar;

enum : DWORD { TCS_BOTTOM = 0x0002, TCS_RIGHT = 0x0002, TCS_VERTICAL = 0x0080 };
enum : UINT { TCIF_TEXT = 0x0001, TCIF_PARAM = 0x0008 };
constexpr int TCN_FIRST = -550;
constexpr int TCN_SELCHANGE = TCN_FIRST - 1;
constexpr int TCN_SELCHANGING = TCN_FIRST - 2;

struct TCITEM {
  UINT mask = 0;
  CString text;  // with TCIF_TEXT
  LPARAM lParam = 0;  // with TCIF_PARAM
};

class CTabCtrl : public CWnd {
 public:
  CTabCtrl();
  ~CTabCtrl() override;

  // A child control; the tab styles in the low word of dwStyle.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // The window style with the tab styles.
  DWORD GetStyle() const;

  // The new tab's index, -1 when it could not be inserted.
  int InsertItem(int nItem, const TCITEM& item);
  int InsertItem(int nItem, LPCSTR lpszItem);
  // FALSE for a tab that does not exist.
  BOOL GetItem(int nItem, TCITEM& item) const;
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  // -1 when there is no tab.
  int GetCurSel() const;
  // The previous selection, -1 for a tab that does not exist.
  int SetCurSel(int nItem);
  // Where the tab is, in client coordinates; FALSE for no such tab.
  BOOL GetItemRect(int nItem, RECT* lpRect) const;

  // The user picks a tab: TCN_SELCHANGING, then (unless refused) the
  // selection moves and TCN_SELCHANGE. TRUE when the tab is selected.
  BOOL ChooseTab(int nItem);

 protected:
  int OnCreate(CREATESTRUCT* lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  // A notification of the control offered to itself; TRUE when handled
  // (with the answer in *pResult).
  virtual BOOL OnNotifyReflect(NMHDR& nm, LRESULT* pResult);

 private:
  class CTabBar;
  friend class CTabBar;
  LRESULT Notify(int code);
  void Layout();

  struct Item {
    CString text;
    LPARAM data = 0;
  };
  DWORD m_dwTabStyle = 0;
  std::vector<Item> m_items;
  QTabBar* m_pBar = nullptr;  // owned by the control's widget
  bool m_bSyncing = false;
};
