// CListCtrl: the list control in report view. Rows (items) carry a text
// per column (sub-items), an icon index, state bits and a number of the
// program's (item data); columns have a heading, a width and an alignment.
// The control paints itself: a header strip, the rows, scroll bars.
//
// In list mode (LVS_LIST) there is no header and the items show only their
// names (icon and label), top to bottom and then in further columns of one
// width (the widest name), scrolled sideways.
//
// Rows of an owner-drawn list (LVS_OWNERDRAWFIXED) are drawn by DrawItem,
// which a derived class overrides; the base draws the standard row.
//
// Setting an image list and the colours goes through the control's
// messages (LVM_SETIMAGELIST, LVM_SETTEXTCOLOR, LVM_SETTEXTBKCOLOR,
// LVM_SETBKCOLOR), so that a derived class can see them in WindowProc.
//
// Notifications (WM_NOTIFY to the parent, offered to the control itself
// first through OnNotifyReflect): LVN_ITEMCHANGED, LVN_BEGINLABELEDIT
// (answer TRUE refuses the editing), LVN_ENDLABELEDIT (answer TRUE takes
// the new text), NM_CLICK (an NMITEMACTIVATE with the clicked item, -1 off
// the items), NM_DBLCLK.
#pragma once

#include <QPointer>

#include <memory>
#include <vector>

#include "core/CString.h"
#include "gui/CommonControls.h"
#include "gui/Wnd.h"

class CImageList;
class QScrollBar;
class QLineEdit;

// List styles (the low word of the window style).
constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_EDITLABELS = 0x0200;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;

// Extended list styles.
constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
constexpr DWORD LVS_EX_TRACKSELECT = 0x0008;
constexpr DWORD LVS_EX_ONECLICKACTIVATE = 0x0040;
constexpr DWORD LVS_EX_UNDERLINEHOT = 0x0800;

// Item state bits.
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_CUT = 0x0004;
constexpr UINT LVIS_DROPHILITED = 0x0008;
constexpr UINT LVIS_OVERLAYMASK = 0x0F00;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }

// LVITEM and LVCOLUMN masks.
constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
// SetColumnWidth: the width of the column's widest text (the first
// column's with the rows' pictures)...
constexpr int LVSCW_AUTOSIZE = -1;
// ...or of its heading; the last column takes what the others leave of the
// row area, at least its heading.
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

// Column alignment.
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
constexpr int LVCFMT_JUSTIFYMASK = 3;

// Image lists of the control.
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

// Item rectangles.
constexpr UINT LVIR_BOUNDS = 0;
constexpr UINT LVIR_ICON = 1;
constexpr UINT LVIR_LABEL = 2;
constexpr UINT LVIR_SELECTBOUNDS = 3;

// GetNextItem flags.
constexpr UINT LVNI_ALL = 0;
constexpr UINT LVNI_FOCUSED = 1;
constexpr UINT LVNI_SELECTED = 2;

// Hit-test results.
constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
constexpr UINT LVHT_ABOVE = 0x0008 << 1;
constexpr UINT LVHT_BELOW = 0x0008 << 2;

// The control's messages.
constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;

// Notification codes.
constexpr int LVN_FIRST = -100;
constexpr int LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr int LVN_BEGINLABELEDIT = LVN_FIRST - 5;
constexpr int LVN_ENDLABELEDIT = LVN_FIRST - 6;

struct LVITEM {
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  UINT stateMask = 0;
  CString text;  // with LVIF_TEXT
  int iImage = 0;
  LPARAM lParam = 0;
};

struct LVCOLUMN {
  UINT mask = 0;
  int fmt = LVCFMT_LEFT;
  int cx = 0;
  CString text;
  int iSubItem = 0;
};

struct LVHITTESTINFO {
  POINT pt;
  UINT flags = 0;
  int iItem = -1;
  int iSubItem = -1;
};

// LVN_BEGINLABELEDIT and LVN_ENDLABELEDIT: the row, the column and, at the
// end, the new text (LVIF_TEXT in item.mask; without it the editing was
// cancelled).
struct NMLVDISPINFO {
  NMHDR hdr;
  LVITEM item;
};

// LVN_ITEMCHANGED.
struct NMLISTVIEW {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
};

// NM_CLICK: the item under the mouse (-1 when none), its column, the point
// and the keys held (LVKF_*).
constexpr UINT LVKF_ALT = 0x0001;
constexpr UINT LVKF_CONTROL = 0x0002;
constexpr UINT LVKF_SHIFT = 0x0004;
struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = -1;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
  UINT uKeyFlags = 0;
};

class CListCtrl : public CWnd {
 public:
  CListCtrl();
  ~CListCtrl() override;

  // A child control with the list styles in the low word of dwStyle.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Styles. GetStyle gives the window style with the list's own bits.
  DWORD GetStyle() const;
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd);
  DWORD GetExtendedStyle() const { return m_dwExStyle; }
  DWORD SetExtendedStyle(DWORD dwNewStyle);

  // Columns.
  int InsertColumn(int nCol, const LVCOLUMN& column);
  int InsertColumn(int nCol, LPCSTR lpszHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
  BOOL DeleteColumn(int nCol);
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  BOOL GetColumn(int nCol, LVCOLUMN& column) const;
  int GetColumnWidth(int nCol) const;
  // cx in pixels, LVSCW_AUTOSIZE or LVSCW_AUTOSIZE_USEHEADER.
  BOOL SetColumnWidth(int nCol, int cx);

  // Items.
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  // The row's index, -1 when it could not be inserted.
  int InsertItem(int nItem, LPCSTR lpszItem, int nImage = 0);
  int InsertItem(const LVITEM& item);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  BOOL SetItem(const LVITEM& item);
  BOOL GetItem(LVITEM& item) const;
  // FALSE for a row or column that does not exist.
  BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
  CString GetItemText(int nItem, int nSubItem) const;
  BOOL SetItemData(int nItem, uintptr_t dwData);
  uintptr_t GetItemData(int nItem) const;
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  UINT GetItemState(int nItem, UINT nMask) const;
  // Whether the row exists.
  bool IsValidItem(int nItem) const { return nItem >= 0 && nItem < GetItemCount(); }
  // Capacity for a list about to be filled.
  void SetItemCountEx(int nItems);
  // The next row after nItem (-1: from the start) with the flags, -1 when none.
  int GetNextItem(int nItem, UINT nFlags) const;
  UINT GetSelectedCount() const;

  // Image lists: the previous one of the kind. The list is not owned.
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  CImageList* GetImageList(int nImageListType) const;

  // Colours.
  BOOL SetTextColor(COLORREF cr);
  COLORREF GetTextColor() const { return m_crText; }
  BOOL SetTextBkColor(COLORREF cr);
  COLORREF GetTextBkColor() const { return m_crTextBk; }
  BOOL SetBkColor(COLORREF cr);
  COLORREF GetBkColor() const { return m_crBk; }

  // Font of the rows (the default GUI font at start).
  void SetFont(const LOGFONT& lf);
  const LOGFONT& GetFont() const { return m_font; }

  // Geometry, in client coordinates.
  BOOL GetItemRect(int nItem, RECT* lpRect, UINT nCode) const;
  BOOL GetSubItemRect(int nItem, int nSubItem, UINT nArea, RECT& rect) const;
  int HitTest(POINT pt, UINT* pFlags = nullptr) const;
  int SubItemHitTest(LVHITTESTINFO* pInfo) const;
  int GetTopIndex() const { return m_nTop; }
  int GetCountPerPage() const;
  int GetRowHeight() const { return m_cyRow; }
  int GetHeaderHeight() const;
  // The horizontal scroll position in pixels.
  int GetScrollX() const { return m_xScroll; }
  // Scrolls by size.cx pixels and size.cy pixels' worth of rows.
  BOOL Scroll(SIZE size);
  BOOL EnsureVisible(int nItem, BOOL bPartialOK);
  // The client area left for the rows (without header and scroll bars).
  void GetRowArea(RECT* lpRect) const;

  // Label editing of column 0 (LVN_BEGINLABELEDIT, then an edit field over
  // the label); false when refused or the row does not exist.
  bool EditLabel(int nItem);
  // Whether the list itself has the keyboard focus.
  bool HasFocus() const;
  // Whether the list or one of its own child windows (an editor over a
  // cell) has it: the rows are drawn as in a focused list then.
  bool IsFocusWithin() const;

  // Sends a notification: first to OnNotifyReflect, then, when that did not
  // handle it, to the parent. The answer.
  LRESULT SendNotify(NMHDR& nm, int code);

  // Draws one row; the base draws the standard row.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OnCreate(CREATESTRUCT* lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnPaint() override;
  bool OnWidgetEvent(QEvent* event) override;

  virtual void OnHScroll(UINT nSBCode, UINT nPos);
  virtual void OnVScroll(UINT nSBCode, UINT nPos);
  virtual void OnSetFocus(CWnd* pOldWnd);
  virtual void OnKillFocus(CWnd* pNewWnd);
  virtual void OnKeyDown(UINT nChar);
  // A notification of the control offered to itself; TRUE when handled
  // (with the answer in *pResult).
  virtual BOOL OnNotifyReflect(NMHDR& nm, LRESULT* pResult);

  // Paints the rows, header and gridlines into the context.
  void PaintList(CDC* pDC);

 private:
  struct Column {
    CString text;
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    int subItem = 0;
  };
  struct Item {
    std::vector<CString> texts;
    int image = 0;
    UINT state = 0;
    LPARAM data = 0;
  };

  void ClickItem(UINT nFlags, POINT point);
  // NM_CLICK or NM_DBLCLK with the item hit (MK_* keys in nFlags).
  void NotifyClick(int code, UINT nFlags, const LVHITTESTINFO& hit);
  void ChangeState(int nItem, UINT nState, UINT nMask);
  void SetFocusRow(int nItem, bool bSelectOnly);
  void UpdateScrollBars();
  void ScheduleScrollBars();
  void InvalidateRows();
  void ScrollTo(int nTop, int xScroll);
  int TotalWidth() const;
  bool IsListMode() const { return (m_dwListStyle & LVS_TYPEMASK) == LVS_LIST; }
  // List mode: the width of a column of names, the items in one column of
  // a row area of the height, and the width all columns take.
  int ListColumnWidth() const;
  int ItemsPerColumn(int height) const;
  int ListWidth(int height) const;
  void InvalidateListWidth() { m_cxList = -1; }
  void DrawHeader(CDC* pDC);
  void DrawStandardRow(const DRAWITEMSTRUCT& dis);
  void EndLabelEdit(bool bAccept);

  DWORD m_dwListStyle = 0;
  DWORD m_dwExStyle = 0;
  std::vector<Column> m_columns;
  std::vector<Item> m_items;
  CImageList* m_pImageLists[3] = {nullptr, nullptr, nullptr};
  COLORREF m_crText;
  COLORREF m_crTextBk;
  COLORREF m_crBk;
  LOGFONT m_font;
  int m_cyRow = 18;
  mutable int m_cxList = -1;  // ListColumnWidth, -1 until measured
  int m_nTop = 0;
  int m_xScroll = 0;
  int m_nAnchor = -1;
  int m_nFocused = -1;
  QScrollBar* m_pVScroll = nullptr;
  QScrollBar* m_pHScroll = nullptr;
  bool m_bSyncingBars = false;
  bool m_bBarsScheduled = false;
  bool m_bRowsInvalid = false;
  // The label editor of EditLabel and its row.
  QPointer<QLineEdit> m_pLabelEdit;
  int m_nEditItem = -1;
};
