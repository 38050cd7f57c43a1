/*
 * A report list whose cells are edited in place, and a variant that draws its own rows. A click on
 * a cell of the row that already has the focus opens a CInPlaceEdit over it. The editor reports
 * back with LVN_ENDLABELEDIT, upon which OnNotifyReflect stores the text and sends WM_VALIDATE to
 * the parent. Clicks and scrolling first go through TakeFocus, which closes an open editor and
 * accepts its text.
 */
#include "norvatui/ComboListCtrl.h"

#include <algorithm>

#include "norvatui/InPlaceEdit.h"

CComboListCtrl::CComboListCtrl() = default;

CComboListCtrl::~CComboListCtrl() {
  // An editor still open reports to no list.
  if (CInPlaceEdit* editor = GetInPlaceEdit()) {
    // Has to come before End, which sends its notification at once.
    editor->ForgetList();
    editor->End(false);
  }
}

void CComboListCtrl::SetReadOnlyColumn(int nColumn, BOOL bReadOnly) {
  auto it = std::find(m_ReadOnlyColumnsList.begin(), m_ReadOnlyColumnsList.end(), nColumn);
  if (bReadOnly && it == m_ReadOnlyColumnsList.end()) m_ReadOnlyColumnsList.push_back(nColumn);
  if (!bReadOnly && it != m_ReadOnlyColumnsList.end()) m_ReadOnlyColumnsList.erase(it);
}

bool CComboListCtrl::IsReadOnlyColumn(int nColumn) const {
  return std::find(m_ReadOnlyColumnsList.begin(), m_ReadOnlyColumnsList.end(), nColumn) != m_ReadOnlyColumnsList.end();
}

// An ended editor lives on until its queued destruction, so m_pEditor alone does not tell whether
// one is open.
CInPlaceEdit* CComboListCtrl::GetInPlaceEdit() const { return m_pEditor && !m_pEditor->IsEnded() ? m_pEditor : nullptr; }

// Adds up the column widths from the row's left edge, which is negative once the list is scrolled.
// With left -30 and widths 100 and 80, x = 90 falls in column 1 (70 to 149). Row and column stay
// -1 when the result is false.
bool CComboListCtrl::HitTestCell(POINT point, int& nRow, int& nColumn) const {
  nRow = nColumn = -1;
  if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT) return false;
  const int row = HitTest(point);
  RECT bounds;
  if (row < 0 || !GetItemRect(row, &bounds, LVIR_BOUNDS) || !bounds.PtInRect(point)) return false;
  int x = bounds.left;
  for (int c = 0; c < GetColumnCount(); ++c) {
    const int width = GetColumnWidth(c);
    if (point.x >= x && point.x < x + width) {
      nRow = row;
      nColumn = c;
      return true;
    }
    x += width;
  }
  return false;
}

void CComboListCtrl::TakeFocus() {
  if (!HasFocus()) SetFocus();
  // Without a focus change (a window not active) the editor is closed here.
  if (CInPlaceEdit* editor = GetInPlaceEdit()) editor->End(true);
}

// The first click on a row goes to the base class; a later one on the focused row edits the cell.
// Clicks left of the icon, with Shift or Ctrl, or on a read-only column go to the base class too.
void CComboListCtrl::OnLButtonDown(UINT nFlags, POINT point) {
  const int focused = GetNextItem(-1, LVNI_FOCUSED);
  int row = -1, column = -1;
  const bool onCell = HitTestCell(point, row, column);
  RECT icon;
  const bool allowed = onCell && GetItemRect(row, &icon, LVIR_ICON) && point.x >= icon.left &&
                       !(nFlags & (MK_SHIFT | MK_CONTROL));
  if (!allowed || row != focused || IsReadOnlyColumn(column)) {
    TakeFocus();
    CListCtrl::OnLButtonDown(nFlags, point);
    return;
  }
  TakeFocus();
  // Closing the previous editor sends WM_VALIDATE, and the parent's handler may have removed rows.
  if (!IsValidItem(row)) return;
  ShowInPlaceEdit(row, column, GetItemText(row, column));
}

// Scrolls the cell into view and opens the editor over it. With a client area from 0 to 300, a
// column at 250 of width 100 scrolls by 50; one at 100 of width 400 scrolls by min(200, 100) =
// 100, and its editor is cut at the right edge.
CInPlaceEdit* CComboListCtrl::ShowInPlaceEdit(int nRow, int nColumn, const CString& strText) {
  if (!IsValidItem(nRow) || nColumn < 0 || nColumn >= GetColumnCount()) return nullptr;
  EnsureVisible(nRow, TRUE);
  RECT bounds, client;
  GetItemRect(nRow, &bounds, LVIR_BOUNDS);
  GetRowArea(&client);
  int offset = 0;
  for (int c = 0; c < nColumn; ++c) offset += GetColumnWidth(c);
  const int width = GetColumnWidth(nColumn);
  const int start = bounds.left + offset;
  // A column left of the visible part scrolls to its start; one that ends
  // beyond the right edge scrolls by its overhang (never past its start).
  int shift = 0;
  if (start < client.left) shift = start - client.left;
  else if (start + width > client.right) shift = std::min(start + width - client.right, start - client.left);
  if (shift != 0) {
    Scroll(SIZE{shift, 0});
    GetItemRect(nRow, &bounds, LVIR_BOUNDS);
  }
  RECT cell{bounds.left + offset, bounds.top, bounds.left + offset + width, bounds.bottom};
  cell.right = std::min(cell.right, client.right);
  // The editor deletes itself, so this pointer does not own it. One still open ends as the new one
  // takes the focus, while m_pEditor still names the old one.
  m_pEditor = CInPlaceEdit::Open(this, nRow, nColumn, cell, m_dwEditCtrlStyle, m_strValidEditCtrlChars, strText);
  return m_pEditor;
}

void CComboListCtrl::OnHScroll(UINT nSBCode, UINT nPos) {
  TakeFocus();
  CListCtrl::OnHScroll(nSBCode, nPos);
}

void CComboListCtrl::OnVScroll(UINT nSBCode, UINT nPos) {
  TakeFocus();
  CListCtrl::OnVScroll(nSBCode, nPos);
}

BOOL CComboListCtrl::OnNotifyReflect(NMHDR& nm, LRESULT* pResult) {
  if (nm.code == LVN_BEGINLABELEDIT) {
    const auto& info = reinterpret_cast<const NMLVDISPINFO&>(nm);
    *pResult = IsReadOnlyColumn(info.item.iSubItem) ? TRUE : FALSE;
    return TRUE;
  }
  if (nm.code == LVN_ENDLABELEDIT) {
    auto& info = reinterpret_cast<NMLVDISPINFO&>(nm);
    // The editor is destroyed soon after this message, so the pointer must be dropped here.
    if (m_pEditor && m_pEditor->GetItem() == info.item.iItem && m_pEditor->GetSubItem() == info.item.iSubItem)
      m_pEditor = nullptr;
    *pResult = 0;
    // A row or column that went away while the editor was open: nothing.
    if (!IsValidItem(info.item.iItem) || info.item.iSubItem < 0 || info.item.iSubItem >= GetColumnCount())
      return TRUE;
    // A cancelled edit comes without LVIF_TEXT and leaves the cell as it is. The parent is told
    // either way, after the text is stored, and can tell the cases apart by the mask.
    if (info.item.mask & LVIF_TEXT) SetItemText(info.item.iItem, info.item.iSubItem, info.item.text);
    if (CWnd* parent = GetParent())
      parent->SendMessage(WM_VALIDATE, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info));
    return TRUE;
  }
  return CListCtrl::OnNotifyReflect(nm, pResult);
}

CListCtrlEx::CListCtrlEx() : CListRowLook(TRUE) {}

int CListCtrlEx::OnCreate(CREATESTRUCT* lpCreateStruct) {
  if (CComboListCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  SetUpList(*this);
  return 0;
}

void CListCtrlEx::OnSize(UINT nType, int cx, int cy) {
  m_cxClient = cx;
  CComboListCtrl::OnSize(nType, cx, cy);
}

// The row look sees the message before the list acts on it.
LRESULT CListCtrlEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  TrackListMessage(*this, message, wParam, lParam);
  return CComboListCtrl::WindowProc(message, wParam, lParam);
}

void CListCtrlEx::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) { DrawRow(*this, *lpDrawItemStruct, false); }
