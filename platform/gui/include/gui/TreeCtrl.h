// CTreeCtrl: the tree control. Items carry a text, an icon index into the
// normal image list, a state image (1-based into the state image list,
// drawn left of the icon), a number of the program's (item data) and the
// bold and drop-highlight states.
//
// Notifications (WM_NOTIFY to the parent, offered to the control itself
// first through OnNotifyReflect): NM_CLICK and NM_RCLICK after a button
// press, NM_DBLCLK, and TVN_BEGINDRAG (an NMTREEVIEW with the item and the
// point) when the left button moves an item further than the drag
// distance. Mouse moves and button releases arrive as the window's own
// messages in client coordinates (OnMouseMove, OnLButtonUp, OnRButtonUp).
//
// CTreeView: a view that is a tree control filling its pane.
#pragma once

#include <memory>

#include "core/CString.h"
#include "gui/CommonControls.h"
#include "gui/Wnd.h"

class CImageList;
class QTreeWidget;
class QTreeWidgetItem;

struct TreeItemHandle;
using HTREEITEM = TreeItemHandle*;
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(-0x10000);
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(-0xFFFF);
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(-0xFFFE);

// Tree styles.
constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
constexpr DWORD TVS_TRACKSELECT = 0x0200;

// Item states.
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;

// Image lists.
constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;

// Hit-test results.
constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;

// Notifications and messages.
constexpr int NM_RCLICK = -5;
constexpr int TVN_BEGINDRAG = -456;

struct NMTREEVIEW {
  NMHDR hdr;
  HTREEITEM hItem = nullptr;
  POINT ptDrag;
};

class CTreeCtrl : public CWnd {
 public:
  CTreeCtrl();
  ~CTreeCtrl() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Items. An insertion under a parent that is not an item fails (null).
  HTREEITEM InsertItem(LPCSTR lpszItem, int nImage, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
  // Deletes the item with all items below it.
  BOOL DeleteItem(HTREEITEM hItem);
  BOOL DeleteAllItems();
  UINT GetCount() const;
  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM hItem) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetParentItem(HTREEITEM hItem) const;
  bool ItemHasChildren(HTREEITEM hItem) const { return GetChildItem(hItem) != nullptr; }

  CString GetItemText(HTREEITEM hItem) const;
  BOOL SetItemText(HTREEITEM hItem, LPCSTR lpszItem);
  intptr_t GetItemData(HTREEITEM hItem) const;
  BOOL SetItemData(HTREEITEM hItem, intptr_t dwData);
  int GetItemImage(HTREEITEM hItem) const;
  BOOL SetItemImage(HTREEITEM hItem, int nImage);
  // TVIS_BOLD, TVIS_DROPHILITED, TVIS_SELECTED and the state image
  // (INDEXTOSTATEIMAGEMASK in TVIS_STATEIMAGEMASK).
  BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
  UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;

  BOOL SelectItem(HTREEITEM hItem);
  HTREEITEM GetSelectedItem() const;
  // Null clears the drop highlight.
  BOOL SelectDropTarget(HTREEITEM hItem);
  HTREEITEM GetDropHilightItem() const { return m_hDrop; }
  BOOL Expand(HTREEITEM hItem);
  BOOL EnsureVisible(HTREEITEM hItem);

  // Image lists (not owned); the previous one of the kind.
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  CImageList* GetImageList(int nImageListType) const;

  // Geometry, in client coordinates. bTextOnly: the label alone, else the
  // whole row of the item.
  BOOL GetItemRect(HTREEITEM hItem, RECT* lpRect, BOOL bTextOnly) const;
  HTREEITEM HitTest(POINT pt, UINT* pFlags = nullptr) const;
  // A one-image list showing the item as the tree draws it (its pictures
  // and its text) for dragging; null for no item.
  std::unique_ptr<CImageList> CreateDragImage(HTREEITEM hItem) const;

  LRESULT SendNotify(NMHDR& nm, int code);
  // Where the mouse was when the last click notification was sent (client
  // coordinates).
  POINT GetNotifyPoint() const { return m_ptNotify; }
  // The tree widget (tests send it the mouse).
  QTreeWidget* GetTreeWidget() const { return m_pTree; }

 protected:
  int OnCreate(CREATESTRUCT* lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // A notification of the control offered to itself; TRUE when handled.
  virtual BOOL OnNotifyReflect(NMHDR& nm, LRESULT* pResult);
  virtual void OnRButtonUp(UINT nFlags, POINT point);

 private:
  class CRelay;
  friend class CRelay;
  QTreeWidgetItem* Item(HTREEITEM hItem) const;
  static HTREEITEM Handle(QTreeWidgetItem* item) { return reinterpret_cast<HTREEITEM>(item); }
  void UpdateIcon(QTreeWidgetItem* item) const;
  void RefreshIcons();
  // The left of the picture area of a row, in client coordinates.
  int IconLeft(HTREEITEM hItem) const;

  DWORD m_dwTreeStyle = 0;
  QTreeWidget* m_pTree = nullptr;
  std::unique_ptr<CRelay> m_pRelay;
  CImageList* m_pImageLists[3] = {nullptr, nullptr, nullptr};
  HTREEITEM m_hDrop = nullptr;
  POINT m_ptNotify{0, 0};
};

class CTreeView : public CTreeCtrl {
 public:
  CTreeCtrl& GetTreeCtrl() { return *this; }
  const CTreeCtrl& GetTreeCtrl() const { return *this; }
  virtual void OnInitialUpdate() {}
};
