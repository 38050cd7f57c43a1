// The free-points plug-in's point list: a report list of the pattern's
// points (number, X, Y as lengths in the display units) that the user
// edits with the right-button menu or the Insert and Delete keys and
// reorders by dragging rows; and the point editor it opens.
#pragma once

#include <vector>

#include "core/CString.h"
#include "gui/ListCtrl.h"
#include "plugin/DrillCycles.h"
#include "plugin/PluginDialog.h"

namespace tessaly_plugin {

class CToolTipEx;

class CEditListCtrl : public CListCtrl {
 public:
  CEditListCtrl();
  ~CEditListCtrl() override;

  // Replaces every point and row; clears the modified flag.
  void SetPoints(const std::vector<HolePoint>& points);
  // A copy of row n's point; false for no such row.
  bool GetPoint(int n, HolePoint& out) const;
  int GetPointCount() const { return static_cast<int>(m_points.size()); }
  const std::vector<HolePoint>& Points() const { return m_points; }
  BOOL IsModified() const { return m_bModified; }
  void SetModified(BOOL modified) { m_bModified = modified; }

  // Asks for a point and inserts it after the focused row (at the end when
  // none is focused).
  void InsertPoint();
  // Inserts the point after the focused row without asking.
  void InsertPointAt(const HolePoint& point);
  // Removes the selected rows and their points.
  void DeleteSelected();
  // Every row's number, item value and coordinates anew.
  void Renumber();
  // The points in the rows' order, renumbered.
  void RebuildFromRows();

  // Dragging a row: the row taken, the row it is moved over, the drop.
  void BeginDrag(int row);
  void DragOver(int row);
  void EndDrag();
  bool IsDragging() const { return m_nDragRow >= 0; }

  // The clipboard format the list registers (no data goes through it).
  UINT ClipboardFormat() const { return m_nClipFormat; }

 protected:
  int OnCreate(CREATESTRUCT* lpCreateStruct) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void SetRow(int row, bool insert);
  void ShowMenu(POINT point);

  std::vector<HolePoint> m_points;
  BOOL m_bModified = FALSE;
  UINT m_nClipFormat = 0;
  int m_nDragRow = -1;
  int m_nPressRow = -1;
  POINT m_ptPress{0, 0};
  int m_nTipX = 0;
  std::unique_ptr<CToolTipEx> m_pTip;
};

// The point editor: X and Y as lengths.
class CXYdialog : public CPluginDialog {
 public:
  explicit CXYdialog(CWnd* pParent = nullptr);
  double m_dblX = 0;
  double m_dblY = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

}  // namespace tessaly_plugin
