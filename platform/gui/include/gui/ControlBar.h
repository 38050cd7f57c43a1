// Control bars: the tool bars, the status bar and the docking panels round
// a frame window's client area (gui/FrameWnd.h). A bar has an id, a bar
// style (its side, borders, tips, gripper) and the sides it may dock on.
// The frame keeps the bars in rows on each side; the layout of every bar
// (side, row, visibility, floating) can be saved to and loaded from the
// settings store as a dock state.
#pragma once

#include <QImage>

#include <vector>

#include "core/CString.h"
#include "gui/Wnd.h"

class CFrameWnd;
class QAction;
class QLabel;
class QToolBar;

// Bar styles.
enum : DWORD {
  CBRS_FLOATING = 0x0001,
  CBRS_SIZE_DYNAMIC = 0x0004,
  CBRS_TOOLTIPS = 0x0010,
  CBRS_FLYBY = 0x0020,
  CBRS_BORDER_LEFT = 0x0100,
  CBRS_BORDER_TOP = 0x0200,
  CBRS_BORDER_RIGHT = 0x0400,
  CBRS_BORDER_BOTTOM = 0x0800,
  CBRS_BORDER_ANY = 0x0F00,
  CBRS_ALIGN_LEFT = 0x1000,
  CBRS_ALIGN_TOP = 0x2000,
  CBRS_ALIGN_RIGHT = 0x4000,
  CBRS_ALIGN_BOTTOM = 0x8000,
  CBRS_ALIGN_ANY = 0xF000,
  CBRS_GRIPPER = 0x00400000,
  CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM,
  CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP,
  CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT,
  CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT,
};

// Tool-bar control styles.
enum : DWORD { TBSTYLE_FLAT = 0x0800, TBSTYLE_TRANSPARENT = 0x8000 };

// The standard ids of the frame's bars and of its four dock sides.
enum : UINT {
  AFX_IDW_TOOLBAR = 0xE800,
  AFX_IDW_STATUS_BAR = 0xE801,
  AFX_IDW_DOCKBAR_TOP = 0xE81B,
  AFX_IDW_DOCKBAR_LEFT = 0xE81C,
  AFX_IDW_DOCKBAR_RIGHT = 0xE81D,
  AFX_IDW_DOCKBAR_BOTTOM = 0xE81E,
  AFX_IDW_DOCKBAR_FLOAT = 0xE81F,
};

class CControlBar : public CWnd {
 public:
  CControlBar();
  ~CControlBar() override;

  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD dwStyle);
  // The sides (CBRS_ALIGN_*) the bar may dock on; 0: it stays where it is.
  void EnableDocking(DWORD dwDockStyle);
  DWORD GetDockStyle() const { return m_dwDockStyle; }
  // The dock side's id (AFX_IDW_DOCKBAR_*); 0 while floating or not docked.
  UINT GetDockBarID() const { return m_nDockBarID; }
  BOOL IsFloating() const { return m_bFloating; }
  // Shown (not hidden by the user or the program).
  BOOL IsVisible() const;
  CFrameWnd* GetDockingFrame() const { return m_pDockSite; }
  // The caption of the bar when it floats.
  void SetBarCaption(LPCSTR text);
  CString GetBarCaption() const { return GetWindowText(); }

  // The widget the frame places: the bar's own window unless a bar kind
  // wraps it.
  virtual QWidget* GetPlacedWidget() const;
  // A docking panel (it docks beside the client area, not in tool-bar rows).
  virtual bool IsPanel() const { return false; }
  // A record of a dock side only, without a window.
  virtual bool IsDockBar() const { return false; }

 protected:
  // Joins the frame's bars; called by the bar kinds once made.
  void AttachToFrame(CWnd* pParentWnd, UINT nID, DWORD dwStyle);
  void OnDestroy() override;

 private:
  friend class CFrameWnd;
  DWORD m_dwStyle = 0;
  DWORD m_dwDockStyle = 0;
  UINT m_nDockBarID = 0;
  BOOL m_bFloating = FALSE;
  POINT m_ptFloat{0, 0};
  CFrameWnd* m_pDockSite = nullptr;
};

// A dock side of a frame, found among its bars by its id.
class CDockBar : public CControlBar {
 public:
  explicit CDockBar(UINT nID) : m_nID(nID) {}
  bool IsDockBar() const override { return true; }
  UINT GetBarID() const { return m_nID; }

 private:
  UINT m_nID;
};

// A tool-bar resource: the command ids in order (0 a separator) and the
// picture strip with one cx × cy picture for each command; the colour of
// the strip's top left pixel is left out.
struct CToolBarResource {
  std::vector<UINT> commands;
  QImage strip;
  int cx = 16;
  int cy = 15;
};
void RegisterToolBarResource(UINT nIDResource, CToolBarResource resource);
// FALSE when no resource has the id.
bool FindToolBarResource(UINT nIDResource, CToolBarResource& out);

class CToolBar : public CControlBar {
 public:
  CToolBar();
  ~CToolBar() override;

  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, RECT rcBorders = RECT{0, 0, 0, 0},
                UINT nID = AFX_IDW_TOOLBAR);
  // Replaces the buttons with those of the resource; FALSE (buttons kept)
  // when there is none.
  BOOL LoadToolBar(UINT nIDResource);
  UINT GetResourceID() const { return m_nResource; }

  int GetCount() const { return static_cast<int>(m_actions.size()); }
  // 0 for a separator.
  UINT GetItemID(int nIndex) const;
  int CommandToIndex(UINT nIDFind) const;
  // The button's action; null for a separator or a bad index.
  QAction* GetButtonAction(int nIndex) const;
  void SetButtonText(int nIndex, LPCSTR text);
  CString GetButtonText(int nIndex) const;
  // Updates the buttons' enabled and checked states along the frame's route.
  void UpdateButtonsCmdUI();

 protected:
  QToolBar* GetToolBarWidget() const;
  // Puts the pictures of the strip (cx wide each) on the buttons in order.
  void SetButtonPictures(const QImage& strip, int cx, int cy);

 private:
  UINT m_nResource = 0;
  std::vector<QAction*> m_actions;
};

// Status-bar pane styles.
enum : UINT {
  SBPS_NORMAL = 0x0000,
  SBPS_NOBORDERS = 0x0100,
  SBPS_POPOUT = 0x0200,
  SBPS_DISABLED = 0x04000000,
  SBPS_STRETCH = 0x08000000,
};

// The status bar: panes in a row, each with an id, a style, a width and a
// text; the first pane of id 0 stretches. A pane may hold a control
// window, which is kept over the pane.
class CStatusBar : public CControlBar {
 public:
  CStatusBar();
  ~CStatusBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
  // Panes for the ids; a pane's first text is the string of its id. FALSE
  // without a window.
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
  int GetCount() const { return static_cast<int>(m_panes.size()); }
  // -1 when no pane has the id.
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  // In client coordinates; empty for a bad index.
  void GetItemRect(int nIndex, RECT* lpRect) const;
  BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
  CString GetPaneText(int nIndex) const;
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  UINT GetPaneStyle(int nIndex) const;
  void SetPaneStyle(int nIndex, UINT nStyle);

  QWidget* GetPlacedWidget() const override;

 protected:
  // A new pane of the id before index (the string of the id its text).
  void InsertPaneAt(int nIndex, UINT nID);
  void RemovePaneAt(int nIndex);
  // The control shown over the pane (null: none); the bar does not own it.
  void SetPaneControl(int nIndex, CWnd* pControl);
  CWnd* GetPaneControl(int nIndex) const;
  void OnSize(UINT nType, int cx, int cy) override;
  void LayoutPanes();

 private:
  struct Pane {
    UINT id = 0;
    UINT style = 0;
    int cx = 0;
    CString text;
    QLabel* label = nullptr;
    CWnd* control = nullptr;
  };
  void ApplyPaneLook(Pane& pane);
  std::vector<Pane> m_panes;
  QWidget* m_pHolder = nullptr;
};

// The saved layout of one bar, or of one dock side with the ids of the
// bars docked on it in order (0 ends a row).
struct CControlBarInfo {
  UINT nBarID = 0;
  bool bVisible = true;
  bool bFloating = false;
  bool bDockBar = false;
  POINT ptFloat{0, 0};
  std::vector<UINT> arrBarID;
};

// A frame's bar layout in the settings store: section "<profile>-Summary"
// holds the count, "<profile>-Bar<n>" each record.
class CDockState {
 public:
  std::vector<CControlBarInfo> m_arrBarInfo;
  void Clear() { m_arrBarInfo.clear(); }
  // Reads what the store holds (nothing: an empty state).
  void LoadState(const char* lpszProfileName);
  void SaveState(const char* lpszProfileName) const;
};
