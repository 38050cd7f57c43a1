// CListRowLook: how the owner-drawn report lists draw a row with full-row
// selection. A list class that draws its own rows derives from it next to
// the list and hands every row to DrawRow.
//
// The program look (CListViewEx's rows of the operation list) colours the
// row by its state image and icon; the plain look (CListCtrlEx) does not:
//   state image 1  greyed: the text colour or-ed with 0xCFCFCF
//   state image 3, 4  blue (0xFF0000) and bold; 5 red (0x0000FF) and bold
//   icon 1  bold; icon 17  magenta (0xFF00FF); the state colours win.
#pragma once

#include "core/CString.h"
#include "gui/ListCtrl.h"

class CListRowLook {
 public:
  CListRowLook(BOOL bClientWidthSel);
  virtual ~CListRowLook() = default;

  // The row of lpDrawItemStruct of the list.
  void DrawRow(CListCtrl& list, const DRAWITEMSTRUCT& dis, bool bProgramLook);
  // The text, or as many of its leading characters as fit followed by
  // "..." (one character and "..." at the least).
  static CString MakeShortString(CDC* pDC, const CString& text, int nColumnLen, int nOffset);

  // The list's messages that change what the rows are drawn with: stores
  // the new value (the caller then passes the message on).
  void TrackListMessage(CListCtrl& list, UINT message, WPARAM wParam, LPARAM lParam);
  // After creation: report view, owner-drawn rows, full-row selection.
  void SetUpList(CListCtrl& list);

  BOOL m_bFullRowSel = FALSE;
  BOOL m_bClientWidthSel = FALSE;
  int m_cxClient = 0;
  int m_cxStateImageOffset = 0;
  COLORREF m_clrText;
  COLORREF m_clrTextBk;
  COLORREF m_clrBkgnd;
};
