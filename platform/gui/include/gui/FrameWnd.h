// Frame windows: a top-level window with a menu bar, keyboard accelerators,
// control bars docked in rows on its four sides or floating, and a client
// area (gui/ControlBar.h). The multiple-document frame's client area holds
// the document windows (CMDIChildWnd). Commands of the menus, tool bars and
// accelerators go to the frame, which offers them to the active document
// window first, then handles them itself.
#pragma once

#include <memory>
#include <vector>

#include "core/CString.h"
#include "gui/ControlBar.h"
#include "gui/Menu.h"
#include "gui/Wnd.h"

class QMainWindow;
class QMdiArea;
class CMDIChildWnd;
class CDocument;

enum : UINT { WM_INITMENU = 0x0116 };
enum : UINT { WPF_RESTORETOMAXIMIZED = 0x0002 };
enum : int { SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3, SW_MINIMIZE = 6, SW_RESTORE = 9 };

// Where a top-level window is: its show command and its normal rectangle
// in screen coordinates.
struct WINDOWPLACEMENT {
  UINT length = 0;
  UINT flags = 0;
  UINT showCmd = SW_SHOWNORMAL;
  POINT ptMinPosition{0, 0};
  POINT ptMaxPosition{0, 0};
  RECT rcNormalPosition{0, 0, 0, 0};
};

// Frame styles.
enum : DWORD { FWS_ADDTOTITLE = 0x00008000, WS_OVERLAPPEDWINDOW = 0x00CF0000 };

class CFrameWnd : public CWnd {
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  // A top-level frame of 1024 × 768 unless the rectangle says otherwise.
  BOOL Create(LPCSTR lpszTitle, DWORD dwStyle = WS_OVERLAPPEDWINDOW, const RECT* lpRect = nullptr,
              CWnd* pParentWnd = nullptr);

  void SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : ""; }
  const CString& GetTitle() const { return m_strTitle; }

  // The menu bar: the frame shows the menu it is given (shared, not
  // copied); DrawMenuBar shows changes made to it since.
  void SetMenu(const CMenu* pMenu);
  CMenu* GetMenu() const;
  void DrawMenuBar();
  // Keys of the registered accelerator table send their commands to the
  // frame; FALSE when no table has the id.
  BOOL LoadAccelTable(UINT nIDResource);

  // Docking: the sides (CBRS_ALIGN_*) on which the frame takes bars.
  void EnableDocking(DWORD dwDockStyle);
  // On the side of nDockBarID (0: the first side both bar and frame allow:
  // top, bottom, left, right), in a row of its own below the others.
  void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0);
  // On the side and in the row of the reference bar: right after it
  // (sameRow) or in a new row right after its row.
  void DockControlBarNextTo(CControlBar* pBar, CControlBar* pReference, bool bSameRow);
  // Floating with its top left corner at the point (screen coordinates).
  void FloatControlBar(CControlBar* pBar, POINT point, DWORD dwStyle = CBRS_ALIGN_TOP);
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay = FALSE);
  // A bar of the frame by its id (dock sides included); null when none.
  CControlBar* GetControlBar(UINT nID) const;
  const std::vector<CControlBar*>& GetControlBars() const { return m_bars; }
  // The rows of a dock side (its AFX_IDW_DOCKBAR_* id), top to bottom or
  // left to right.
  std::vector<std::vector<CControlBar*>> GetDockRows(UINT nDockBarID) const;
  void RecalcLayout(BOOL bNotify = TRUE);
  // The class of the floating frames of docking panels (recorded for the
  // bars' own use).
  const CRuntimeClass* m_pFloatingFrameClass = nullptr;

  void GetDockState(CDockState& state) const;
  void SetDockState(const CDockState& state);
  void SaveBarState(const char* lpszProfileName) const;
  void LoadBarState(const char* lpszProfileName);

  BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);
  BOOL IsIconic() const;

  // The frame's own client-area window, inside the bars.
  QMainWindow* GetMainWindowWidget() const { return m_pMain; }
  // Updates the buttons of every tool bar along the command route.
  void UpdateControlBarsCmdUI();

  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

  // The document of the frame's active view; null when there is none.
  virtual CDocument* GetActiveDocument() const { return m_pActiveDocument; }
  void SetActiveDocument(CDocument* pDoc) { m_pActiveDocument = pDoc; }

 protected:
  int OnCreate(CREATESTRUCT* lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnDestroy() override;
  // Each time a menu of the menu bar opens, before its items are shown.
  virtual void OnInitMenu(CMenu* pMenu);
  // The window that fills the area inside the bars; the frame's own
  // widget by default.
  virtual QWidget* CreateClientWidget();

 private:
  friend class CControlBar;
  void AddControlBar(CControlBar* pBar);
  void RemoveControlBar(CControlBar* pBar);
  void PlaceSide(UINT nDockBarID);
  void Undock(CControlBar* pBar);
  void RebuildMenuBar();
  CString m_strTitle;
  QMainWindow* m_pMain = nullptr;
  std::vector<CControlBar*> m_bars;
  std::vector<std::unique_ptr<CDockBar>> m_dockBars;
  struct Rows;
  std::unique_ptr<Rows> m_pRows;
  CMenu m_menu;
  unsigned m_nMenuChanges = 0;
  CDocument* m_pActiveDocument = nullptr;
};

// The multiple-document frame: its client area holds the document windows.
class CMDIFrameWnd : public CFrameWnd {
 public:
  // The active document window; null when there is none.
  CMDIChildWnd* MDIGetActive() const;
  QMdiArea* GetMdiArea() const { return m_pArea; }
  // The active document window's document.
  CDocument* GetActiveDocument() const override;
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

 protected:
  QWidget* CreateClientWidget() override;

 private:
  QMdiArea* m_pArea = nullptr;
};

// A document window inside a multiple-document frame.
class CMDIChildWnd : public CFrameWnd {
 public:
  BOOL Create(LPCSTR lpszTitle, DWORD dwStyle, const RECT* lpRect, CMDIFrameWnd* pParentWnd);
  CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
  void MDIActivate();
  // Fills the document area with the window.
  void MDIMaximize();
  BOOL DestroyWindow() override;

 private:
  CMDIFrameWnd* m_pMDIFrame = nullptr;
  QWidget* m_pSubWindow = nullptr;
};
