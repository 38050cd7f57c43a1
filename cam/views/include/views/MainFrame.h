// CMainFrame: the CAM program's main window. A multiple-document frame with
// the program's menu bar and keys, four tool bars (main, operations,
// miscellaneous, browser) that follow the machine kind, the status bar with
// its label, message, insert-mode, coordinate and progress panes, a tabbed
// panel on the right (visual menu, status panel, variables panel) and the
// floating HTML panel; the window's placement and bar layout are kept in
// the settings.
//
// A frame made for an automation or embedded start has no bars; every
// operation on them then does nothing.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "forms/JobForms.h"
#include "gui/FrameWnd.h"
#include "gui/ProgressCtrl.h"
#include "norvatui/ExtStatusBar.h"
#include "norvatui/SizingBars.h"
#include "norvatui/ToolBarEx.h"
#include "views/ScriptToolBar.h"

class CAttributeFormView;
class CMyToolTip;
struct CPopupItem;

// The label of the status bar's first pane.
class CExtStatusBarLabel : public CExtLabel {};

// The progress bar of the status bar's progress pane.
class CExtStatusBarProgressCtrl : public CProgressCtrl {
 protected:
  void OnSize(UINT nType, int cx, int cy) override;
};

// What the frame asks of the status panel on its tabs (the panel's class
// answers it once it exists).
class IStatusPanelLink {
 public:
  // A run of the range with its text (empty: none).
  virtual void BeginProgress(int range, const char* text) = 0;
  virtual void StepProgress() = 0;
  virtual void SetMachineType(int kind) = 0;
  virtual void SelectTurret(int turret) = 0;
  virtual void Clear() = 0;

 protected:
  ~IStatusPanelLink() = default;
};

// Every Norvat tool bar of the program, in the order made.
std::vector<CToolBarEx*>& OmbrixToolBars();

class CMainFrame : public CMDIFrameWnd, public CToolBarSet {
 public:
  // Resource, bar, pane and message ids.
  enum : UINT {
    IDR_MAINFRAME = 129,
    IDR_OMBRIXTYPE = 130,
    IDR_RUN_MENU = 356,
    IDR_ZOOM_MENU = 360,
    IDW_MAIN_BAR = 59424,
    IDW_OPERATIONS_BAR = 59425,
    IDW_MISC_BAR = 59426,
    IDW_BROWSER_BAR = 59427,
    IDW_TAB_BAR = 59428,
    IDW_HTML_BAR = 59431,
    ID_STATUS_LABEL = 34336,
    ID_STATUS_PROGRESS = 34337,
    IDS_APPEND = 378,
    IDS_INSERT = 379,
    // To the visual-menu panel: wParam the page or command text (a
    // const char* valid during the call), lParam the mode.
    WM_VISUAL_PAGE = 0x7813,
    WM_CAN_RUN_VISUAL_COMMAND = 0x7814,
    WM_INSERT_EXTERNAL_COMMAND = 0x781B,
    WM_OLD_VERSION_LOADED = 0x7821,
    ID_DISABLE_TAB_VIEWS = 32944,
    ID_ENABLE_TAB_VIEWS = 32945,
    ID_START_DIALOG = 33208,
    IDS_NO_POPUP_MENU = 34769,
    IDS_NO_TRACK_POPUP_MENU = 34768,
  };
  // The frame's own commands (MainFrameCommands.cpp).
  enum : UINT {
    ID_REPLAY_FASTER = 32881,
    ID_REPLAY_SLOWER = 32891,
    ID_FEED_SCALE_UP = 32882,
    ID_FEED_SCALE_DOWN = 32883,
    ID_TICK_COUNT_UP = 32893,
    ID_TICK_COUNT_DOWN = 32894,
    ID_DISTRIBUTOR_PAGE = 32930,
    ID_QUICK_HELP = 32934,
    ID_SHOW_ALL_TOOLBARS = 33168,
    ID_TOOLBARS = 33171,
    ID_LARGE_ICONS = 33173,
    ID_CUSTOMISE = 33210,
    ID_ICONS_LARGE = 33211,
    ID_ICONS_SMALL = 33214,
    ID_TEXT_NONE = 33213,
    ID_TEXT_LABELS = 33215,
    ID_MAIN_BAR = 59392,
    ID_OPERATIONS_BAR = 33195,
    ID_MISC_BAR = 33193,
    ID_SCRIPT_BAR = 33212,
    ID_BROWSER_BAR = 33209,
    ID_TAB_BAR = 33205,
    ID_TABBED_TOOLBARS = 33207,
    ID_LANGUAGE = 33191,
    ID_PREFERENCES = 33200,
    ID_TOOL_TIPS = 33220,
    ID_ADDIN_FIRST = 31745,
    ID_ADDIN_LAST = 31794,
    ID_TUTORIAL_FIRST = 31795,
    ID_TUTORIAL_LAST = 31844,
    ID_AUTOSAVE_TIMER = 4660,
    IDS_ADDINS = 32784,
    IDS_HELP_MENU = 33872,
    IDS_TUTORIAL = 33890,
    IDS_MACHINING_MENU = 33968,
    IDS_TOOLS_MENU = 34599,
    IDS_TUTORIAL_MISSING = 33705,
    IDS_LANGUAGE_NEXT_START = 34043,
  };
  // At most this many add-ins and tutorial pages are listed.
  static constexpr int kMaxMenuFiles = 50;
  // Kinds of the tabbed panels.
  enum : int { kVisualMenuTab = 0, kStatusTab = 1, kVariablesTab = 2 };
  static constexpr const char* kBarStateProfile = "Toolbars\\BarStatus";

  CMainFrame();
  ~CMainFrame() override;

  // Makes the window with the frame resource's title, menu and keys.
  BOOL LoadFrame(DWORD dwStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* pParentWnd = nullptr);

  // The panels on the tabs; null when the tab bar has no window or no such
  // panel.
  CWnd* GetStatusView() const;
  CWnd* GetHtmlTabView() const;
  CAttributeFormView* GetVariablesView() const;
  int GetTabIndex(int kind) const;
  void EnableTabViews();
  void DisableTabViews();

  void SetStatusText(LPCSTR lpszText);
  void SetStatusText(UINT nID);
  void ShowInsertMode(bool bInsert);
  void ShowPosition(double a, double b, double c);
  void BeginProgress(int nRange, UINT nStringID);
  // A run whose text is given (an empty text: none).
  void BeginProgressText(int nRange, LPCSTR lpszText);
  void StepProgress();
  void SetMachineType(int nKind);
  int GetToolBarMachineKind() const { return m_nToolBarMachineKind; }

  void CreateStatusLabel();
  void RemoveStatusLabel();
  void CreateProgressPane();
  void RemoveProgressPane();
  bool HasProgressPane() const { return m_pProgress != nullptr; }

  static bool LoadWindowPlacement(WINDOWPLACEMENT& placement);
  static void SaveWindowPlacement(const WINDOWPLACEMENT& placement);
  void DockControlBarLeftOf(CControlBar* pBar, CControlBar* pLeftOf);
  void DockControlBarBelow(CControlBar* pBar, CControlBar* pAbove);
  bool IsBarStateValid(const char* lpszProfileName) const;

  // Pop-up menus of the graphics view at a screen point.
  void ShowDigitiseMenu(int x, int y);
  void ShowViewMenu(int x, int y);

  BOOL DestroyWindow() override;

  // Menus (MainFrameCommands.cpp): on every opening, the Add-ins and
  // Tutorial sub-menus, then the machining and tools menus when the tool
  // bars' machine kind has changed since.
  void OnInitMenu(CMenu* pMenu) override;
  int GetMenuMachineKind() const { return m_nMenuMachineKind; }
  // The add-in list (stored names, "name.dll") and the tutorial pages,
  // read once per run; Forget makes the next menu opening read them again.
  static const std::vector<CString>& GetAddinList();
  static const std::vector<CString>& GetTutorialList();
  static void ForgetMenuFiles();
  // The text and icon options of every tool bar; the operations and
  // miscellaneous bars keep them for each machine kind.
  void SetToolbarTextOptions(int option);
  void SetToolbarIconOptions(int option);
  // Command 33208: the start dialog, when the application asks for it.
  void ShowStartDialog();
  // The autosave timer: each tick saves the backups, then follows the
  // settings.
  void OnTimer(UINT_PTR nIDEvent) override;
  UINT_PTR GetAutosaveTimer() const { return m_nAutosaveTimer; }
  UINT GetAutosaveInterval() const { return m_nAutosaveInterval; }

  CExtStatusControlBar& GetStatusBar() { return m_wndStatusBar; }
  CToolBarEx& GetMainToolBar() { return m_wndMainBar; }
  CToolBarEx& GetOperationsToolBar() { return m_wndOperationsBar; }
  CToolBarEx& GetMiscToolBar() { return m_wndMiscBar; }
  CToolBarEx& GetBrowserToolBar() { return m_wndBrowserBar; }
  CSizingTabCtrlBar& GetTabBar() { return m_wndTabBar; }
  CSizingViewBar& GetHtmlBar() { return m_wndHtmlBar; }

  // Shown over the frame at the end of an interactive creation (the dialog
  // library's splash window).
  static void SetSplashHook(std::function<void(CWnd*)> hook);
  // Shows the start dialog modally (the dialog library's, through the
  // program's shell); without a hook the command shows nothing.
  static void SetStartDialogHook(std::function<void(const struct CStartDialogRequest&)> hook);

  // The customising dialog's view of the tool bars.
  int GetToolBarCount() const override;
  CString GetToolBarText(int index) const override;
  void Customize(int index) override;
  int GetIconOption() const override;
  int GetTextOption() const override;
  void SendCommand(UINT id) override;

 protected:
  int OnCreate(CREATESTRUCT* lpCreateStruct) override;
  void OnClose() override;

  // The autosave timer set at creation (MainFrameCommands.cpp).
  void ArmAutosaveTimer();

 public:
  // The shared tool tip (MainFramePanels.cpp): made at creation when tips
  // are on, remade or destroyed by the tips dialog.
  void CreateToolTip();
  void DestroyToolTip();
  CMyToolTip* GetToolTip() const { return m_pToolTip.get(); }

  // Scripts (MainFramePanels.cpp).
  BOOL CreateScriptBars();
  void DockScriptBars(int toolbarLayout);
  void ResetScriptEngine();
  void FillScriptList();
  void EmptyScriptList();
  // Runs the file for the document (added to the engine when it is a CAM
  // document); FALSE when the file could not be read or the script failed.
  BOOL RunScriptFile(CDocument* pDoc, const char* lpszPath);
  void RunCurrentScript();
  void ReportScriptError();
  const CString& GetCurrentScript() const { return m_strCurrentScript; }
  void SelectScript(const char* lpszName);
  CScriptToolBar& GetScriptToolBar() { return m_wndScriptBar; }
  CScriptHostBar& GetScriptHostBar() { return m_wndScriptHost; }
  // Scripts larger than this many bytes run only when the user agrees.
  static constexpr long long kScriptSizeLimit = 131072;

 private:
  bool CreateToolBars();
  bool CreateTabBars();
  void SetIndicators(int kind);
  void ReloadToolBars(int kind);
  void ShowCommandMenu(const std::vector<CPopupItem>& table, int x, int y);
  IStatusPanelLink* GetStatusPanelLink() const;
  CWnd* GetTabView(const char* className) const;
  // The messages and commands of the panels, tips and scripts.
  void MapPanelMessages();
  LRESULT OnShowTip(CWnd* pWnd, const struct CTipRequest* request);
  LRESULT OnShowHtmlPage(const char* name);
  void OnBrowseScriptFolder();
  void OnEditScript();
  // The frame's commands (MainFrameCommands.cpp).
  void MapFrameCommands();
  void MapToolBarCommands();
  void RebuildMachineMenus(CMenu& bar, bool kindChanged);
  void ApplyToolBarOption(bool text, int option);
  void ReexamineAutosave();
  void OnToolTipsDialog();
  void OnLanguage();
  void OnTutorial(UINT id);
  void OnDistributorPage();

  CExtStatusControlBar m_wndStatusBar;
  CExtStatusBarLabel* m_pLabel = nullptr;
  CExtStatusBarProgressCtrl* m_pProgress = nullptr;
  CToolBarEx m_wndMainBar;
  CToolBarEx m_wndOperationsBar;
  CToolBarEx m_wndMiscBar;
  CToolBarEx m_wndBrowserBar;
  CSizingTabCtrlBar m_wndTabBar;
  CSizingViewBar m_wndHtmlBar;
  CScriptToolBar m_wndScriptBar;
  CScriptHostBar m_wndScriptHost;
  CString m_strCurrentScript;
  CString m_strScriptFolderText;
  std::unique_ptr<CMyToolTip> m_pToolTip;
  int m_nTabKinds[3] = {-1, -1, -1};
  int m_nToolBarMachineKind = -1;
  int m_nMenuMachineKind = -1;
  UINT_PTR m_nAutosaveTimer = 0;
  UINT m_nAutosaveInterval = 0;
};
