/*
 * Divides a window into a grid of panes with bars between them that the user can drag. Rows and
 * columns are tracks with a wanted, a least and a current size; setters and dragging change the
 * wanted size, and RecalcLayout derives the current sizes and places the panes. CreateStatic must
 * come first, as it sets up the grid that the other methods check their indexes against. Panes are
 * held by plain pointer, and only views made by CreateView are owned as well.
 */
#include "gui/Splitter.h"

#include <QWidget>

#include <algorithm>

#include "gui/FormView.h"

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd() {
  // Owned panes go before the splitter's own window.
  for (auto& pane : m_owned)
    if (pane && pane->IsWindow()) pane->DestroyWindow();
  m_owned.clear();
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
  // Sixteen each way is the limit of the pane ids, which hold row * 16 + column above
  // AFX_IDW_PANE_FIRST. In a nested splitter, an offset of 18 means row 1, column 2.
  if (IsWindow() || !pParentWnd || !pParentWnd->IsWindow() || nRows < 1 || nCols < 1 || nRows > 16 || nCols > 16)
    return FALSE;
  m_nRows = nRows;
  m_nCols = nCols;
  m_rows.assign(static_cast<size_t>(nRows), Track{});
  m_cols.assign(static_cast<size_t>(nCols), Track{});
  m_panes.assign(static_cast<size_t>(nRows * nCols), nullptr);
  RECT client{0, 0, 0, 0};
  pParentWnd->GetClientRect(&client);
  if (!Create("", dwStyle | WS_CHILD, client, pParentWnd, nID)) return FALSE;
  // Nested in a splitter: this window is the pane its id names.
  if (auto* outer = dynamic_cast<CSplitterWnd*>(pParentWnd)) {
    const int index = static_cast<int>(nID) - static_cast<int>(AFX_IDW_PANE_FIRST);
    if (index >= 0) outer->SetPane(index / 16, index % 16, this);
  }
  return TRUE;
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                              CCreateContext* pContext) {
  if (!IsWindow() || row < 0 || col < 0 || row >= m_nRows || col >= m_nCols) return FALSE;
  const UINT id = static_cast<UINT>(IdFromRowCol(row, col));
  bool made = false;
  std::unique_ptr<CWnd> view = CreateViewWindow(pViewClass, this, RECT{0, 0, sizeInit.cx, sizeInit.cy}, id, &made);
  if (!view) return FALSE;
  // The initialiser runs only when CreateViewWindow reports through the flag, and before the view
  // takes its place in the grid.
  if (made && pContext && pContext->m_initView) pContext->m_initView(*view);
  SetPane(row, col, view.get());
  m_owned.push_back(std::move(view));
  return TRUE;
}

// Panes are stored row by row: in a grid of 2 rows and 3 columns, pane (1, 2) is at 1 * 3 + 2 = 5.
// Indexes outside the grid are ignored.
void CSplitterWnd::SetPane(int row, int col, CWnd* pWnd) {
  if (row < 0 || col < 0 || row >= m_nRows || col >= m_nCols) return;
  m_panes[static_cast<size_t>(row * m_nCols + col)] = pWnd;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
  if (row < 0 || col < 0 || row >= m_nRows || col >= m_nCols) return nullptr;
  return m_panes[static_cast<size_t>(row * m_nCols + col)];
}

// Only records the sizes; the panes move at the next RecalcLayout.
void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) {
  if (row < 0 || row >= m_nRows) return;
  m_rows[static_cast<size_t>(row)].ideal = std::max(cyIdeal, 0);
  m_rows[static_cast<size_t>(row)].min = std::max(cyMin, 0);
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
  if (col < 0 || col >= m_nCols) return;
  m_cols[static_cast<size_t>(col)].ideal = std::max(cxIdeal, 0);
  m_cols[static_cast<size_t>(col)].min = std::max(cxMin, 0);
}

// The current size is the one from the last layout, not the wanted one, and is 0 for a row that
// has been collapsed.
void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
  cyCur = cyMin = 0;
  if (row < 0 || row >= m_nRows) return;
  cyCur = m_rows[static_cast<size_t>(row)].cur;
  cyMin = m_rows[static_cast<size_t>(row)].min;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
  cxCur = cxMin = 0;
  if (col < 0 || col >= m_nCols) return;
  cxCur = m_cols[static_cast<size_t>(col)].cur;
  cxMin = m_cols[static_cast<size_t>(col)].min;
}

// A window found in the grid overrides the given row and column; one that is not found leaves them
// in force. An empty cell changes nothing, so the earlier active pane stays.
void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd) {
  if (pWnd) {
    for (int r = 0; r < m_nRows; ++r)
      for (int c = 0; c < m_nCols; ++c)
        if (GetPane(r, c) == pWnd) row = r, col = c;
  }
  CWnd* pane = GetPane(row, col);
  if (!pane) return;
  m_nActiveRow = row;
  m_nActiveCol = col;
  if (pane->IsWindow()) pane->SetFocus();
}

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol) const {
  if (pRow) *pRow = m_nActiveRow;
  if (pCol) *pCol = m_nActiveCol;
  return GetPane(m_nActiveRow, m_nActiveCol);
}

CSplitterWnd* CSplitterWnd::FromPane(const CWnd* pPane) {
  return pPane ? dynamic_cast<CSplitterWnd*>(pPane->GetParent()) : nullptr;
}

// Hands out the length from first to last, and the last track takes what is left whatever its own
// ideal and minimum. A length of 300 with a gap of 4 and two ideals of 100 gives 100, 100 and 92.
void CSplitterWnd::Layout(std::vector<Track>& tracks, int length, int gap) {
  int left = length;
  for (size_t i = 0; i < tracks.size(); ++i) {
    Track& t = tracks[i];
    if (i + 1 == tracks.size()) {
      t.cur = std::max(left, 0);
      break;
    }
    int size = std::min(t.ideal, std::max(left, 0));
    // A track that cannot have its minimum collapses to 0 instead of being squeezed, but its gap
    // is still used up, so the bar remains to pull it open again.
    if (size < t.min) size = 0;
    t.cur = size;
    left -= size + gap;
  }
}

void CSplitterWnd::RecalcLayout() {
  if (!IsWindow() || m_nRows == 0) return;
  RECT client;
  GetClientRect(&client);
  Layout(m_cols, client.Width() - 2 * m_cxBorder, m_cxSplitterGap);
  Layout(m_rows, client.Height() - 2 * m_cyBorder, m_cySplitterGap);
  int y = m_cyBorder;
  for (int r = 0; r < m_nRows; ++r) {
    const int height = m_rows[static_cast<size_t>(r)].cur;
    int x = m_cxBorder;
    for (int c = 0; c < m_nCols; ++c) {
      const int width = m_cols[static_cast<size_t>(c)].cur;
      if (CWnd* pane = GetPane(r, c); pane && pane->IsWindow()) {
        // A pane in a collapsed track is hidden and not resized to nothing; it is shown again once
        // both sizes are above 0.
        const bool shown = width > 0 && height > 0;
        if (shown) pane->MoveWindow(x, y, width, height, TRUE);
        pane->ShowWindow(shown ? SW_SHOW : SW_HIDE);
      }
      x += width + m_cxSplitterGap;
    }
    y += height + m_cySplitterGap;
  }
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout();
}

// Finds the bars under the pointer. Where a row bar and a column bar cross, both are taken and
// dragged together. Gaps of one pixel or less cannot be dragged, and the last track has no bar.
void CSplitterWnd::OnLButtonDown(UINT nFlags, POINT point) {
  m_nDragRow = m_nDragCol = -1;
  // The bar is the gap after a row or column.
  int y = m_cyBorder;
  for (int r = 0; r + 1 < m_nRows; ++r) {
    y += m_rows[static_cast<size_t>(r)].cur;
    if (m_cySplitterGap > 1 && point.y >= y && point.y < y + m_cySplitterGap) m_nDragRow = r;
    y += m_cySplitterGap;
  }
  // With a border of 2, a first column of 100 and a gap of 4, x from 102 to 105 takes the bar of
  // column 0.
  int x = m_cxBorder;
  for (int c = 0; c + 1 < m_nCols; ++c) {
    x += m_cols[static_cast<size_t>(c)].cur;
    if (m_cxSplitterGap > 1 && point.x >= x && point.x < x + m_cxSplitterGap) m_nDragCol = c;
    x += m_cxSplitterGap;
  }
  if (m_nDragRow >= 0 || m_nDragCol >= 0) SetCapture();
  else CWnd::OnLButtonDown(nFlags, point);
}

void CSplitterWnd::OnMouseMove(UINT nFlags, POINT point) {
  if (m_nDragRow < 0 && m_nDragCol < 0) {
    CWnd::OnMouseMove(nFlags, point);
    return;
  }
  // The new wanted size is the distance from the start of the dragged track to the pointer. It is
  // kept even below the minimum: the layout then collapses the track, and dragging back out
  // reopens it.
  if (m_nDragRow >= 0) {
    int top = m_cyBorder;
    for (int r = 0; r < m_nDragRow; ++r) top += m_rows[static_cast<size_t>(r)].cur + m_cySplitterGap;
    m_rows[static_cast<size_t>(m_nDragRow)].ideal = std::max(point.y - top, 0);
  }
  if (m_nDragCol >= 0) {
    int left = m_cxBorder;
    for (int c = 0; c < m_nDragCol; ++c) left += m_cols[static_cast<size_t>(c)].cur + m_cxSplitterGap;
    m_cols[static_cast<size_t>(m_nDragCol)].ideal = std::max(point.x - left, 0);
  }
  RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT nFlags, POINT point) {
  if (m_nDragRow < 0 && m_nDragCol < 0) {
    CWnd::OnLButtonUp(nFlags, point);
    return;
  }
  // The drag is cleared before the capture is released, so that a message caused by the release no
  // longer finds a drag in progress.
  m_nDragRow = m_nDragCol = -1;
  ReleaseCapture();
}
