// CComboListCtrl: a report list whose cells are edited in place. A second
// click on the focused row opens an edit field over the clicked cell
// unless its column is read-only; the edited text is written into the cell
// and the parent is told with WM_VALIDATE (the control's id, the
// NMLVDISPINFO record).
//
// CListCtrlEx: a CComboListCtrl that draws its rows itself with full-row
// selection reaching the right edge of the client area, in the plain look
// (see CListRowLook).
#pragma once

#include <vector>

#include "core/CString.h"
#include "gui/ListCtrl.h"
#include "norvatui/ListRowLook.h"

class CInPlaceEdit;

// To the parent after an in-place edit ended.
constexpr UINT WM_VALIDATE = WM_APP + 0x03FD;

class CComboListCtrl : public CListCtrl {
 public:
  CComboListCtrl();
  ~CComboListCtrl() override;

  // Adds (bReadOnly) or removes the column from the read-only columns.
  void SetReadOnlyColumn(int nColumn, BOOL bReadOnly = TRUE);
  bool IsReadOnlyColumn(int nColumn) const;
  // The characters the in-place edit accepts (empty: any).
  void SetValidEditChars(const CString& strValidChars) { m_strValidEditCtrlChars = strValidChars; }
  const CString& GetValidEditChars() const { return m_strValidEditCtrlChars; }

  // The open in-place editor, null when none.
  CInPlaceEdit* GetInPlaceEdit() const;
  // Row and column under the point (client coordinates); false when the
  // point is on no cell.
  bool HitTestCell(POINT point, int& nRow, int& nColumn) const;

 protected:
  void OnLButtonDown(UINT nFlags, POINT point) override;
  void OnHScroll(UINT nSBCode, UINT nPos) override;
  void OnVScroll(UINT nSBCode, UINT nPos) override;
  BOOL OnNotifyReflect(NMHDR& nm, LRESULT* pResult) override;

  // Opens the edit over the cell, scrolled into view.
  CInPlaceEdit* ShowInPlaceEdit(int nRow, int nColumn, const CString& strText);

  std::vector<int> m_ComboSupportColumnsList;
  std::vector<int> m_ReadOnlyColumnsList;
  CString m_strValidEditCtrlChars;
  DWORD m_dwEditCtrlStyle = 0x1C0;
  DWORD m_dwDropDownCtrlStyle = 0;

 private:
  // Takes the focus, closing an open editor.
  void TakeFocus();
  CInPlaceEdit* m_pEditor = nullptr;
};

class CListCtrlEx : public CComboListCtrl, public CListRowLook {
 public:
  CListCtrlEx();

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  int OnCreate(CREATESTRUCT* lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
