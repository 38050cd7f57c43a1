// CSplitterWnd: a static splitter, a window divided into a fixed grid of
// panes. Each row and column has an ideal and a minimum size; the layout
// gives every row but the last its ideal size (0 when that is below the
// minimum or nothing is left) and the last row the rest, the same across.
// Panes are separated by gaps; a gap wider than one pixel is a splitter bar
// the user drags with the left button. A splitter inside another splitter
// is that splitter's pane (its id names the row and column).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "gui/Wnd.h"

class CDocument;
struct CRuntimeClass;

// What the panes of a new window are made with: the view class, the
// document, and a step that binds each new view (document, frame) once its
// window exists.
struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  std::function<void(CWnd& view)> m_initView;
};

enum : UINT { AFX_IDW_PANE_FIRST = 59648 };

class CSplitterWnd : public CWnd {
 public:
  CSplitterWnd();
  ~CSplitterWnd() override;

  // A grid of rows × columns (each at most 16) as a child of the parent.
  BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                    UINT nID = AFX_IDW_PANE_FIRST);
  // A pane made from a class: its window a child of the splitter with the
  // pane's id, bound by the context's step. A class that is not registered
  // (or makes no window) gets an empty window in its place.
  BOOL CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);
  // A pane made elsewhere (a child of this splitter); not owned.
  void SetPane(int row, int col, CWnd* pWnd);
  CWnd* GetPane(int row, int col) const;
  int IdFromRowCol(int row, int col) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col; }
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }

  // Sizes: the ideal and minimum of a row or column; the current one is
  // what the last layout gave.
  void SetRowInfo(int row, int cyIdeal, int cyMin);
  void SetColumnInfo(int col, int cxIdeal, int cxMin);
  void GetRowInfo(int row, int& cyCur, int& cyMin) const;
  void GetColumnInfo(int col, int& cxCur, int& cxMin) const;

  // Bar and gap widths, in pixels.
  void SetSplitterBars(int cxBar, int cyBar) { m_cxSplitter = cxBar; m_cySplitter = cyBar; }
  void SetSplitterGaps(int cxGap, int cyGap) { m_cxSplitterGap = cxGap; m_cySplitterGap = cyGap; }
  int GetSplitterBarWidth() const { return m_cxSplitter; }
  int GetSplitterGapWidth() const { return m_cxSplitterGap; }
  int GetSplitterGapHeight() const { return m_cySplitterGap; }

  // The pane that gets the focus; GetActivePane gives it with its row and
  // column (null when none was made active).
  virtual void SetActivePane(int row, int col, CWnd* pWnd = nullptr);
  virtual CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr) const;

  // Places the panes by the sizes and gaps.
  virtual void RecalcLayout();
  // The splitter a pane (or a splitter nested as a pane) sits in; null
  // when its parent is no splitter.
  static CSplitterWnd* FromPane(const CWnd* pPane);

 protected:
  void OnSize(UINT nType, int cx, int cy) override;
  // A press on a bar wider than a pixel starts dragging it; the moves
  // resize the row or column before it; the release ends the drag.
  void OnLButtonDown(UINT nFlags, POINT point) override;
  void OnMouseMove(UINT nFlags, POINT point) override;
  void OnLButtonUp(UINT nFlags, POINT point) override;

  int m_cxSplitter = 0;
  int m_cySplitter = 0;
  int m_cxSplitterGap = 1;
  int m_cySplitterGap = 1;
  int m_cxBorder = 0;
  int m_cyBorder = 0;

 private:
  struct Track {
    int ideal = 0;
    int min = 0;
    int cur = 0;
  };
  // The sizes of one direction for the total length.
  static void Layout(std::vector<Track>& tracks, int length, int gap);
  int m_nRows = 0;
  int m_nCols = 0;
  std::vector<Track> m_rows;
  std::vector<Track> m_cols;
  std::vector<CWnd*> m_panes;
  std::vector<std::unique_ptr<CWnd>> m_owned;
  int m_nActiveRow = -1;
  int m_nActiveCol = -1;
  // Dragging: the bar after row or column n (-1 none), and which way.
  int m_nDragRow = -1;
  int m_nDragCol = -1;
};
