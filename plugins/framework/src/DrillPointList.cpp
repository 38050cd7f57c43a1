/*
 * Shows hole positions as a numbered list that can be edited from a context menu, the Insert and
 * Delete keys, and by dragging rows, with a small dialog for typing in one position. The points in
 * m_points are the data and the rows are a view of them; each row's item value is the index of its
 * point. Insertions and deletions change both sides and then renumber. A drag moves only rows, and
 * the points are put in row order at the drop.
 */
#include "plugin/DrillPointList.h"

#include <new>

#include "core/Clipboard.h"
#include "core/DataExchange.h"
#include "core/StringTable.h"
#include "gui/Menu.h"
#include "plugin/DrillPages.h"
#include "plugin/NumberFields.h"
#include "plugin/Wizard.h"

namespace tessaly_plugin {

namespace {

// Dragging starts once the mouse has moved this far with the button down.
constexpr int kDragDistance = 4;

// The edit ids 1014 and 1015 are the ones CXYdialog::DoDataExchange binds to X and Y, so they have
// to change together.
DlgTemplate PointTemplate() {
  DlgTemplate t;
  t.id = IDD_XY_POINT;
  t.caption = "Enter XY position";
  t.cx = 300;
  t.cy = 130;
  t.items.push_back(DlgItem(DlgItemKind::Static, 1100, "X position", 16, 18, 110, 20, WS_VISIBLE));
  t.items.push_back(DlgItem(DlgItemKind::Edit, 1014, "", 130, 16, 150, 22));
  t.items.push_back(DlgItem(DlgItemKind::Static, 1101, "Y position", 16, 48, 110, 20, WS_VISIBLE));
  t.items.push_back(DlgItem(DlgItemKind::Edit, 1015, "", 130, 46, 150, 22));
  t.items.push_back(DlgItem(DlgItemKind::DefButton, IDOK, "OK", 60, 86, 100, 30));
  t.items.push_back(DlgItem(DlgItemKind::Button, IDCANCEL, "Anuluj", 180, 86, 100, 30));
  return t;
}

}  // namespace

CEditListCtrl::CEditListCtrl() {
  m_nClipFormat = CClipboard::RegisterFormat("Tessaly_DrillReamTapRandom_dll");
}

CEditListCtrl::~CEditListCtrl() = default;

int CEditListCtrl::OnCreate(CREATESTRUCT* lpCreateStruct) {
  if (CListCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  m_pTip = std::make_unique<CToolTipEx>(this);
  m_pTip->AddTool("Right click to add / delete items");
  return 0;
}

// Reads m_points[row], so the point must be in the vector before its row is written. The leading
// space in the number is the place DragOver overwrites with its mark.
void CEditListCtrl::SetRow(int row, bool insert) {
  const CString number = CString::Formatted(" %d", row + 1);
  if (insert) InsertItem(row, number);
  else SetItemText(row, 0, number);
  const HolePoint& p = m_points[static_cast<size_t>(row)];
  // RebuildFromRows depends on this index to find the point again after rows have moved.
  SetItemData(row, static_cast<uintptr_t>(row));
  SetItemText(row, 1, FormatValueText(p.x, 0));
  SetItemText(row, 2, FormatValueText(p.y, 0));
}

// The copy is made before anything is cleared, so running out of memory leaves both rows and
// points untouched. Loading counts as an unmodified state.
void CEditListCtrl::SetPoints(const std::vector<HolePoint>& points) {
  std::vector<HolePoint> copy;
  try {
    copy = points;
  } catch (const std::bad_alloc&) {
    return;  // the list stays as it was
  }
  DeleteAllItems();
  m_points.swap(copy);
  SetItemCountEx(static_cast<int>(m_points.size()));
  for (int i = 0; i < GetPointCount(); ++i) SetRow(i, true);
  m_bModified = FALSE;
}

bool CEditListCtrl::GetPoint(int n, HolePoint& out) const {
  if (n < 0 || n >= GetPointCount()) return false;
  out = m_points[static_cast<size_t>(n)];
  return true;
}

void CEditListCtrl::InsertPoint() {
  CXYdialog dlg(GetParent());
  HolePoint point;
  if (dlg.DoModal() == IDOK) point = {dlg.m_dblX, dlg.m_dblY};
  InsertPointAt(point);
}

// The new point goes below the focused row, or at the end when no row has the focus: with four
// points and focus on row 1, it becomes row 2.
void CEditListCtrl::InsertPointAt(const HolePoint& point) {
  const int focused = GetNextItem(-1, LVNI_FOCUSED);
  const int row = focused >= 0 && focused < GetPointCount() ? focused + 1 : GetPointCount();
  try {
    m_points.insert(m_points.begin() + row, point);
  } catch (const std::bad_alloc&) {
    return;
  }
  SetRow(row, true);
  // A new point is a change to save, and the rows after it move down.
  m_bModified = TRUE;
  Renumber();
}

// Walking down from the last row keeps the indexes of the rows still to be tested valid after each
// DeleteItem.
void CEditListCtrl::DeleteSelected() {
  if (GetSelectedCount() == 0) return;
  // Rows and points go from the end, so the points keep one pass.
  std::vector<char> gone(m_points.size(), 0);
  bool deleted = false;
  for (int row = GetItemCount() - 1; row >= 0; --row) {
    if (!(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) continue;
    if (row < GetPointCount()) gone[static_cast<size_t>(row)] = 1;
    DeleteItem(row);
    deleted = true;
  }
  if (!deleted) return;
  // Survivors slide forward in their old order: with rows 1 and 2 of A, B, C, D deleted, D is
  // copied to slot 1 and the vector is cut to A, D.
  size_t kept = 0;
  for (size_t i = 0; i < m_points.size(); ++i)
    if (!gone[i]) m_points[kept++] = m_points[i];
  m_points.resize(kept);
  m_bModified = TRUE;
  Renumber();
}

void CEditListCtrl::Renumber() {
  const int rows = std::min(GetItemCount(), GetPointCount());
  for (int row = 0; row < rows; ++row) SetRow(row, false);
}

// Builds the new order from the item values: rows holding 1, 2, 0 give the points p1, p2, p0.
// Nothing is swapped unless each index is in range and the counts agree, and Renumber then makes
// the item values match the positions again.
void CEditListCtrl::RebuildFromRows() {
  std::vector<HolePoint> ordered;
  try {
    ordered.reserve(m_points.size());
    for (int row = 0; row < GetItemCount(); ++row) {
      const auto from = static_cast<size_t>(GetItemData(row));
      if (from >= m_points.size()) return;  // the old order stays
      ordered.push_back(m_points[from]);
    }
  } catch (const std::bad_alloc&) {
    return;
  }
  if (ordered.size() != m_points.size()) return;
  m_points.swap(ordered);
  Renumber();
}

// The capture keeps mouse messages coming here when the pointer leaves the list, so the button
// release is still seen.
void CEditListCtrl::BeginDrag(int row) {
  if (!IsValidItem(row)) return;
  m_nDragRow = row;
  SetCapture();
}

void CEditListCtrl::DragOver(int row) {
  if (m_nDragRow < 0 || !IsValidItem(row) || row == m_nDragRow) return;
  // The row moves with its number (marked) and item value; its coordinates
  // show again at the drop.
  CString number = GetItemText(m_nDragRow, 0);
  const uintptr_t data = GetItemData(m_nDragRow);
  // Only a leading space is replaced, so " 2" becomes "*2" on the first move and stays so on later
  // ones.
  if (number.GetLength() > 0 && number[0] == ' ') number = "*" + number.Mid(1);
  DeleteItem(m_nDragRow);
  InsertItem(row, number);
  SetItemData(row, data);
  SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // The next move must start from where the row is now.
  m_nDragRow = row;
}

void CEditListCtrl::EndDrag() {
  if (m_nDragRow < 0) return;
  m_nDragRow = -1;
  RebuildFromRows();
  ReleaseCapture();
}

void CEditListCtrl::ShowMenu(POINT point) {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  const CString texts = LoadResString(IDS_DRILL_POINT_MENU);
  menu.AppendMenu(MF_STRING, ID_DRILL_INSERT_POINT, GetStringLine(texts, 0));
  const bool canDelete = GetSelectedCount() > 0 && GetItemCount() > 0;
  menu.AppendMenu(MF_STRING | (canDelete ? 0u : UINT{MF_GRAYED}), ID_DRILL_DELETE_POINT, GetStringLine(texts, 1));
  // The mouse message gives client coordinates, while TrackPopupMenu takes screen coordinates.
  ClientToScreen(&point);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

BOOL CEditListCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case ID_DRILL_INSERT_POINT: InsertPoint(); return TRUE;
    case ID_DRILL_DELETE_POINT: DeleteSelected(); return TRUE;
    default: return CListCtrl::OnCommand(wParam, lParam);
  }
}

LRESULT CEditListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Decoded for every message but meaningful only for mouse messages. The macros keep the sign,
  // which matters for negative positions during capture.
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_RBUTTONDOWN: ShowMenu(point); return 0;
    case WM_KEYDOWN:
      if (wParam == VK_INSERT) {
        InsertPoint();
        return 0;
      }
      if (wParam == VK_DELETE) {
        DeleteSelected();
        return 0;
      }
      break;
    // A press is only remembered here; the base class still handles it, so normal selection works.
    case WM_LBUTTONDOWN:
      m_nPressRow = HitTest(point);
      m_ptPress = point;
      break;
    case WM_MOUSEMOVE:
      if (std::abs(point.x - m_nTipX) >= 3) m_nTipX = point.x;
      if (m_nDragRow >= 0) {
        DragOver(HitTest(point));
        return 0;
      }
      // The horizontal and vertical distances are added: 2 across and 2 down start a drag, 3
      // across alone does not.
      if ((wParam & MK_LBUTTON) && m_nPressRow >= 0 &&
          std::abs(point.y - m_ptPress.y) + std::abs(point.x - m_ptPress.x) >= kDragDistance) {
        BeginDrag(m_nPressRow);
        return 0;
      }
      break;
    case WM_LBUTTONUP:
      m_nPressRow = -1;
      if (m_nDragRow >= 0) {
        EndDrag();
        return 0;
      }
      break;
    default: break;
  }
  return CListCtrl::WindowProc(message, wParam, lParam);
}

// ---- The point editor ----

CXYdialog::CXYdialog(CWnd* pParent) : CPluginDialog(PointTemplate(), pParent) {}

void CXYdialog::DoDataExchange(CDataExchange* pDX) {
  CPluginDialog::DoDataExchange(pDX);
  DDX_Length(pDX, 1014, &m_dblX);
  DDX_Length(pDX, 1015, &m_dblY);
}

// Leaving an edit field rewrites its text in the standard number form before the base class sees
// the command.
BOOL CXYdialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == EN_KILLFOCUS) ReformatEditField(*this, LOWORD(wParam), 0);
  return CPluginDialog::OnCommand(wParam, lParam);
}

}  // namespace tessaly_plugin
