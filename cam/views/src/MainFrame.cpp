#include "views/MainFrame.h"

#include <QProgressBar>
#include <QWidget>

#include <algorithm>
#include <cstdio>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "model/RunFlags.h"
#include "model/UnitFormat.h"
#include "views/AttributeFormView.h"
#include "views/FrameCommands.h"
#include "views/MyToolTip.h"
#include "MainFrameResources.h"

namespace {

enum : UINT {
  IDR_BROWSER_BAR = 363,
  IDR_BROWSER_BAR_LARGE = 364,
  ID_RUN_PROGRAM = 32888,
  ID_ZOOM_MENU = 33226,
  IDS_X = 380,
  IDS_X_VALUE = 381,
  IDS_Y = 382,
  IDS_Y_VALUE = 383,
  IDS_Z = 384,
  IDS_Z_VALUE = 385,
  IDS_OPERATIONS_BAR = 34595,
  IDS_MAIN_BAR = 34593,
  IDS_MISC_BAR = 34596,
  IDS_BROWSER_BAR = 34597,
};

constexpr UINT kMillingIndicators[] = {0, CMainFrame::IDS_APPEND, IDS_X, IDS_X_VALUE, IDS_Y, IDS_Y_VALUE, IDS_Z, IDS_Z_VALUE};
constexpr UINT kTurningIndicators[] = {0, CMainFrame::IDS_APPEND, IDS_Z, IDS_X_VALUE, IDS_X, IDS_Y_VALUE};
constexpr int kValueWidth = 60;
constexpr int kLabelPaneWidth = 100;
constexpr int kProgressPaneWidth = 100;

constexpr DWORD kToolBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                CBRS_SIZE_DYNAMIC;

std::function<void(CWnd*)>& SplashHook() {
  static std::function<void(CWnd*)> hook;
  return hook;
}

COmbrixApp* App() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

bool ShowCommandIsHidden() {
  const CWinApp* app = AfxGetApp();
  return app && app->m_nCmdShow == CWinApp::kShowHidden;
}

}  // namespace

std::vector<CToolBarEx*>& OmbrixToolBars() {
  static std::vector<CToolBarEx*> bars;
  return bars;
}

void CExtStatusBarProgressCtrl::OnSize(UINT nType, int cx, int cy) {
  CProgressCtrl::OnSize(nType, cx, cy);
  if (QWidget* w = GetSafeHwnd())
    if (auto* bar = w->findChild<QProgressBar*>()) bar->setGeometry(0, 0, cx, cy);
}

void CMainFrame::SetSplashHook(std::function<void(CWnd*)> hook) { SplashHook() = std::move(hook); }

CMainFrame::CMainFrame() {
  RegisterMainFrameResources();
  MapCommand(ID_DISABLE_TAB_VIEWS, [this] { DisableTabViews(); });
  MapCommand(ID_ENABLE_TAB_VIEWS, [this] { EnableTabViews(); });
  MapMessage(WM_CAN_RUN_VISUAL_COMMAND, [this](WPARAM, LPARAM) -> LRESULT {
    auto* doc = dynamic_cast<COmbrixDoc*>(GetActiveDocument());
    return doc && doc->m_MachineTool.GetMachineType() != 0 && NoRunInProgress() ? 1 : 0;
  });
  const auto relay = [this](UINT message) {
    return [this, message](WPARAM wParam, LPARAM) -> LRESULT {
      SendMessageToDescendants(message, wParam, reinterpret_cast<LPARAM>(MDIGetActive()));
      return 1;
    };
  };
  MapMessage(WM_INSERT_EXTERNAL_COMMAND, relay(WM_INSERT_EXTERNAL_COMMAND));
  MapMessage(WM_OLD_VERSION_LOADED, relay(WM_OLD_VERSION_LOADED));
  MapPanelMessages();
  MapFrameCommands();
}

CMainFrame::~CMainFrame() {
  for (CToolBarEx* bar : {&m_wndMainBar, &m_wndOperationsBar, &m_wndMiscBar, &m_wndBrowserBar,
                          static_cast<CToolBarEx*>(&m_wndScriptBar)})
    std::erase(OmbrixToolBars(), bar);
  delete m_pLabel;
  delete m_pProgress;
}

BOOL CMainFrame::LoadFrame(DWORD dwStyle, CWnd* pParentWnd) {
  const CString title = LoadResString(IDR_MAINFRAME);
  const int newline = title.Find('\n');
  if (!Create(newline >= 0 ? title.Left(newline).GetString() : title.GetString(), dwStyle & ~WS_VISIBLE, nullptr,
              pParentWnd))
    return FALSE;
  CMenu menu;
  if (menu.LoadMenu(IDR_MAINFRAME)) SetMenu(&menu);
  LoadAccelTable(IDR_MAINFRAME);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Creation

int CMainFrame::OnCreate(CREATESTRUCT* lpCreateStruct) {
  // 1-2: the frame itself; an automation or embedded start has no bars.
  if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (AfxGetApp() && AfxGetApp()->m_bRunAutomated) return 0;
  // 3: the caption with the version.
  if (!GetTitle().IsEmpty()) {
    SetTitle(CString::Formatted("%s (%s)", GetTitle().GetString(), COmbrixApp::GetVersionString().GetString()));
    SetWindowText(GetTitle().GetString());
  }
  // 4-5: the tool tip, the stored placement.
  if (App() && App()->GetShowTips()) CreateToolTip();
  WINDOWPLACEMENT placement;
  if (LoadWindowPlacement(placement)) SetWindowPlacement(&placement);
  // 6: the status bar with the milling panes.
  if (!m_wndStatusBar.Create(this)) return -1;
  SetIndicators(1);
  // 7: the tool bars.
  if (!CreateToolBars() || !CreateScriptBars()) return -1;
  // 8-9: the label; the replay speed starts in the middle.
  CreateStatusLabel();
  g_AnimationSpeed = 0;
  // 10-12: the tabbed panels and the HTML panel.
  if (!CreateTabBars()) return -1;
  // 13: captions.
  m_wndOperationsBar.SetBarCaption(LoadResString(IDS_OPERATIONS_BAR).GetString());
  m_wndMainBar.SetBarCaption(LoadResString(IDS_MAIN_BAR).GetString());
  m_wndMiscBar.SetBarCaption(LoadResString(IDS_MISC_BAR).GetString());
  m_wndBrowserBar.SetBarCaption(LoadResString(IDS_BROWSER_BAR).GetString());
  // 14: docking anywhere; floating panels in the Norvat frame.
  for (CControlBar* bar : std::initializer_list<CControlBar*>{&m_wndMainBar, &m_wndOperationsBar, &m_wndMiscBar,
                                                              &m_wndBrowserBar, &m_wndTabBar, &m_wndHtmlBar})
    bar->EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  m_pFloatingFrameClass = RUNTIME_CLASS(CSCBMiniDockFrameWnd);
  // 15: the default layout.
  DockControlBar(&m_wndTabBar, AFX_IDW_DOCKBAR_RIGHT);
  FloatControlBar(&m_wndHtmlBar, POINT{100, 100}, CBRS_ALIGN_TOP);
  const int layout = App() ? App()->GetToolbarLayout() : 0;
  DockControlBar(&m_wndMainBar, AFX_IDW_DOCKBAR_TOP);
  DockScriptBars(layout);
  DockControlBar(&m_wndOperationsBar, AFX_IDW_DOCKBAR_LEFT);
  DockControlBar(&m_wndMiscBar, AFX_IDW_DOCKBAR_LEFT);
  DockControlBarBelow(&m_wndBrowserBar, &m_wndMainBar);
  // 16: what shows at first.
  ShowControlBar(&m_wndBrowserBar, FALSE);
  ShowControlBar(&m_wndHtmlBar, FALSE);
  ShowControlBar(&m_wndMiscBar, TRUE);
  // 17: the user's layout, when every bar it names is here.
  if (IsBarStateValid(kBarStateProfile)) LoadBarState(kBarStateProfile);
  // 18-21: autosave, scripts, the start dialog and splash.
  ArmAutosaveTimer();
  ResetScriptEngine();
  if (!ShowCommandIsHidden()) {
    PostMessage(WM_COMMAND, ID_START_DIALOG, 0);
    if (SplashHook()) SplashHook()(this);
  }
  FillScriptList();
  return 0;
}

bool CMainFrame::CreateToolBars() {
  const MachineBarResources milling = MachineBarsOf(1);
  struct BarSetup {
    CToolBarEx& bar;
    UINT id;
    UINT resource;
    UINT large;
  };
  const BarSetup setups[] = {
      {m_wndMainBar, IDW_MAIN_BAR, milling.main, milling.mainLarge},
      {m_wndOperationsBar, IDW_OPERATIONS_BAR, milling.operations, milling.operationsLarge},
      {m_wndMiscBar, IDW_MISC_BAR, milling.misc, milling.miscLarge},
      {m_wndBrowserBar, IDW_BROWSER_BAR, IDR_BROWSER_BAR, IDR_BROWSER_BAR_LARGE},
  };
  for (const BarSetup& s : setups) {
    if (!s.bar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT, kToolBarStyle, RECT{0, 0, 0, 0}, s.id) ||
        !s.bar.LoadToolBar(s.resource))
      return false;
    s.bar.DoDefaultSetup(s.resource, s.large);
    OmbrixToolBars().push_back(&s.bar);
  }
  m_wndMainBar.AddDropDownButton(ID_RUN_PROGRAM, IDR_RUN_MENU);
  m_wndMainBar.AddDropDownButton(ID_ZOOM_MENU, IDR_ZOOM_MENU);
  return true;
}

bool CMainFrame::CreateTabBars() {
  if (!m_wndTabBar.Create("Visual Tessaly", this, IDW_TAB_BAR, WS_CHILD | WS_VISIBLE | CBRS_TOP)) return false;
  m_wndTabBar.SetBarStyle((m_wndTabBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC) & ~0x80000u);
  std::fill(std::begin(m_nTabKinds), std::end(m_nTabKinds), -1);
  int tab = 0;
  if (App() && App()->GetVisualMenu()) {
    m_wndTabBar.AddView("Visual Menu", "CHtmlTabView");
    m_nTabKinds[tab++] = kVisualMenuTab;
  }
  m_wndTabBar.AddView("Status", "CStatusView");
  m_nTabKinds[tab++] = kStatusTab;
  if (App() && App()->GetVariablesMenu()) {
    m_wndTabBar.AddView("Variables", RUNTIME_CLASS(CAttributeFormView));
    m_nTabKinds[tab++] = kVariablesTab;
  }
  if (!m_wndHtmlBar.Create("HtmlToolbarView", this, IDW_HTML_BAR)) return false;
  m_wndHtmlBar.AddView("HtmlToolbarView", "CHtmlToolBarView");
  m_wndHtmlBar.SetBarStyle(m_wndHtmlBar.GetBarStyle() | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  return true;
}

// ---------------------------------------------------------------------------
// Panels

CWnd* CMainFrame::GetTabView(const char* className) const {
  if (!m_wndTabBar.IsWindow()) return nullptr;
  const CRuntimeClass* cls = CRuntimeClass::FromName(className);
  return cls ? m_wndTabBar.GetView(cls) : nullptr;
}

CWnd* CMainFrame::GetStatusView() const { return GetTabView("CStatusView"); }
CWnd* CMainFrame::GetHtmlTabView() const { return GetTabView("CHtmlTabView"); }

CAttributeFormView* CMainFrame::GetVariablesView() const {
  return m_wndTabBar.IsWindow() ? static_cast<CAttributeFormView*>(m_wndTabBar.GetView(RUNTIME_CLASS(CAttributeFormView)))
                                : nullptr;
}

IStatusPanelLink* CMainFrame::GetStatusPanelLink() const { return dynamic_cast<IStatusPanelLink*>(GetStatusView()); }

int CMainFrame::GetTabIndex(int kind) const {
  for (int tab = 0; tab < 3; ++tab)
    if (m_nTabKinds[tab] == kind) return tab;
  return -1;
}

void CMainFrame::EnableTabViews() {
  for (CWnd* view : {GetHtmlTabView(), GetStatusView(), static_cast<CWnd*>(GetVariablesView())})
    if (view && view->IsWindow()) view->EnableWindow(TRUE);
}

void CMainFrame::DisableTabViews() {
  for (CWnd* view : {GetHtmlTabView(), GetStatusView(), static_cast<CWnd*>(GetVariablesView())})
    if (view && view->IsWindow()) view->EnableWindow(FALSE);
}

// ---------------------------------------------------------------------------
// Status bar

void CMainFrame::SetStatusText(LPCSTR lpszText) {
  if (!m_wndStatusBar.IsWindow()) return;
  m_wndStatusBar.SetPaneText(m_pProgress ? 2 : 1, lpszText ? lpszText : "");
}

void CMainFrame::SetStatusText(UINT nID) { SetStatusText(LoadResString(nID).GetString()); }

void CMainFrame::ShowInsertMode(bool bInsert) {
  // The insert-mode pane is found by its id, wherever the label and the
  // progress pane have put it.
  if (!m_wndStatusBar.IsWindow()) return;
  const int index = m_wndStatusBar.CommandToIndex(IDS_APPEND);
  if (index >= 0) m_wndStatusBar.SetPaneText(index, LoadResString(bInsert ? IDS_INSERT : IDS_APPEND).GetString());
}

void CMainFrame::ShowPosition(double a, double b, double c) {
  if (!m_wndStatusBar.IsWindow()) return;
  const int first = m_pProgress ? 5 : 4;
  switch (m_nToolBarMachineKind) {
    case 2:
      m_wndStatusBar.SetPaneText(first, FormatLength(a).GetString());
      m_wndStatusBar.SetPaneText(first + 2, FormatDiameter(b).GetString());
      break;
    case 3:
      break;
    default:
      m_wndStatusBar.SetPaneText(first, FormatLength(a).GetString());
      m_wndStatusBar.SetPaneText(first + 2, FormatLength(b).GetString());
      m_wndStatusBar.SetPaneText(first + 4, FormatLength(c).GetString());
      break;
  }
}

void CMainFrame::BeginProgress(int nRange, UINT nStringID) {
  BeginProgressText(nRange, nStringID ? LoadResString(nStringID).GetString() : "");
}

void CMainFrame::BeginProgressText(int nRange, LPCSTR lpszText) {
  if (IStatusPanelLink* panel = GetStatusPanelLink()) panel->BeginProgress(nRange, lpszText ? lpszText : "");
  if (lpszText && *lpszText) {
    SetStatusText(lpszText);
    if (!m_pProgress) CreateProgressPane();
  } else {
    SetStatusText("");
  }
  if (m_pProgress && m_pProgress->IsWindow()) {
    // The bar counts to 65535 at most.
    m_pProgress->SetRange32(0, std::clamp(nRange, 0, 0xFFFF));
    m_pProgress->SetStep(1);
    m_pProgress->SetPos(0);
  }
}

void CMainFrame::StepProgress() {
  if (IStatusPanelLink* panel = GetStatusPanelLink()) panel->StepProgress();
  if (m_pProgress && m_pProgress->IsWindow()) m_pProgress->StepIt();
}

void CMainFrame::SetIndicators(int kind) {
  const bool turning = kind == 2;
  const UINT* ids = turning ? kTurningIndicators : kMillingIndicators;
  const int count = turning ? static_cast<int>(std::size(kTurningIndicators)) : static_cast<int>(std::size(kMillingIndicators));
  m_wndStatusBar.SetIndicators(ids, count);
  m_wndStatusBar.SetPaneInfo(1, IDS_APPEND, SBPS_NORMAL, kValueWidth);
  for (int i = 2; i < count; i += 2) {
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    m_wndStatusBar.GetPaneInfo(i, id, style, width);
    m_wndStatusBar.SetPaneInfo(i, id, SBPS_NOBORDERS, width);
    m_wndStatusBar.GetPaneInfo(i + 1, id, style, width);
    m_wndStatusBar.SetPaneInfo(i + 1, id, style, kValueWidth);
  }
}

void CMainFrame::CreateStatusLabel() {
  if (!m_wndStatusBar.IsWindow() || m_pLabel) return;
  auto* label = new (std::nothrow) CExtStatusBarLabel;
  if (!label) return;
  if (!label->Create(LoadResString(ID_STATUS_LABEL).GetString(), WS_CHILD | WS_VISIBLE | SS_CENTER,
                     RECT{0, 0, kLabelPaneWidth, 16}, &m_wndStatusBar, ID_STATUS_LABEL)) {
    delete label;
    return;
  }
  label->SetDefaultGuiFont();
  if (!m_wndStatusBar.AddPane(ID_STATUS_LABEL, 0)) {
    AfxMessageBox("Pane index out of range\nor pane with same ID already exists in the status bar", MB_ICONERROR);
    delete label;
    return;
  }
  m_pLabel = label;
  m_wndStatusBar.SetPaneStyle(0, SBPS_POPOUT);
  m_wndStatusBar.SetPaneWidth(0, kLabelPaneWidth);
  m_wndStatusBar.AddPaneControl(m_pLabel, ID_STATUS_LABEL);
}

void CMainFrame::RemoveStatusLabel() {
  if (m_wndStatusBar.IsWindow()) m_wndStatusBar.RemovePane(ID_STATUS_LABEL);
  delete m_pLabel;
  m_pLabel = nullptr;
}

void CMainFrame::CreateProgressPane() {
  if (!m_wndStatusBar.IsWindow() || m_pProgress) return;
  auto* progress = new (std::nothrow) CExtStatusBarProgressCtrl;
  if (!progress) return;
  if (!progress->Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, kProgressPaneWidth, 16}, &m_wndStatusBar,
                        ID_STATUS_PROGRESS) ||
      !m_wndStatusBar.AddPane(ID_STATUS_PROGRESS, 1)) {
    delete progress;
    return;
  }
  m_pProgress = progress;
  m_wndStatusBar.SetPaneWidth(1, kProgressPaneWidth);
  m_wndStatusBar.AddPaneControl(m_pProgress, ID_STATUS_PROGRESS);
}

void CMainFrame::RemoveProgressPane() {
  if (m_wndStatusBar.IsWindow()) m_wndStatusBar.RemovePane(ID_STATUS_PROGRESS);
  delete m_pProgress;
  m_pProgress = nullptr;
}

// ---------------------------------------------------------------------------
// Machine kind

void CMainFrame::ReloadToolBars(int kind) {
  const MachineBarResources bars = MachineBarsOf(kind);
  if (m_wndOperationsBar.IsWindow() && bars.operations && m_wndOperationsBar.LoadToolBar(bars.operations)) {
    m_wndOperationsBar.DoDefaultSetup(bars.operations, bars.operationsLarge);
    m_wndOperationsBar.Invalidate();
  }
  if (m_wndMiscBar.IsWindow() && bars.misc && m_wndMiscBar.LoadToolBar(bars.misc))
    m_wndMiscBar.DoDefaultSetup(bars.misc, bars.miscLarge);
  m_nToolBarMachineKind = kind;
  if (m_wndMainBar.IsWindow() && bars.main && m_wndMainBar.LoadToolBar(bars.main)) {
    m_wndMainBar.DoDefaultSetup(bars.main, bars.mainLarge);
    m_wndMainBar.AddDropDownButton(ID_RUN_PROGRAM, IDR_RUN_MENU);
    m_wndMainBar.AddDropDownButton(ID_ZOOM_MENU, IDR_ZOOM_MENU);
  }
}

void CMainFrame::SetMachineType(int nKind) {
  if (nKind < 1 || nKind > 3) nKind = 1;
  if (CWnd* visual = GetHtmlTabView(); visual && App()) {
    const CString page = CString::Formatted("%s\\%s.%s", App()->GetVisualInterfaceFolder().GetString(),
                                            nKind == 2 ? "IndexTurn" : "IndexMilling", "htm");
    visual->SendMessage(WM_VISUAL_PAGE, reinterpret_cast<WPARAM>(page.GetString()), 0);
  }
  if (nKind != m_nToolBarMachineKind) ReloadToolBars(nKind);
  if (m_wndStatusBar.IsWindow() && m_nToolBarMachineKind != 3) {
    RemoveStatusLabel();
    RemoveProgressPane();
    SetIndicators(m_nToolBarMachineKind);
    CreateStatusLabel();
  }
  if (IStatusPanelLink* panel = GetStatusPanelLink()) {
    panel->SetMachineType(nKind);
    CWnd* view = GetStatusView();
    if (nKind == 2 || nKind == 1) {
      const char* turning[] = {"Z rear", "X rear", "Z front", "X front"};
      const char* milling[] = {"X", "Y", "Z", ""};
      for (int i = 0; i < 4; ++i) view->SetDlgItemText(1002 + i, nKind == 2 ? turning[i] : milling[i]);
      for (int id : {1005, 1055})
        if (CWnd* control = view->GetDlgItem(id)) control->ShowWindow(nKind == 2 ? SW_SHOW : SW_HIDE);
      panel->SelectTurret(0);
    }
    panel->Clear();
  }
}

// ---------------------------------------------------------------------------
// Placement and bar layout

bool CMainFrame::LoadWindowPlacement(WINDOWPLACEMENT& placement) {
  const CWinApp* app = AfxGetApp();
  if (!app) return false;
  const CString text = app->GetProfileString("Settings", "WindowPos", "");
  if (text.IsEmpty()) return false;
  WINDOWPLACEMENT read;
  unsigned flags = 0;
  unsigned show = 0;
  if (std::sscanf(text.GetString(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", &flags, &show, &read.ptMinPosition.x,
                  &read.ptMinPosition.y, &read.ptMaxPosition.x, &read.ptMaxPosition.y, &read.rcNormalPosition.left,
                  &read.rcNormalPosition.top, &read.rcNormalPosition.right, &read.rcNormalPosition.bottom) != 10)
    return false;
  read.flags = flags;
  read.showCmd = show;
  read.length = sizeof(WINDOWPLACEMENT);
  placement = read;
  return true;
}

void CMainFrame::SaveWindowPlacement(const WINDOWPLACEMENT& placement) {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  const CString text = CString::Formatted(
      "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", placement.flags, placement.showCmd, placement.ptMinPosition.x,
      placement.ptMinPosition.y, placement.ptMaxPosition.x, placement.ptMaxPosition.y, placement.rcNormalPosition.left,
      placement.rcNormalPosition.top, placement.rcNormalPosition.right, placement.rcNormalPosition.bottom);
  app->WriteProfileString("Settings", "WindowPos", text.GetString());
}

void CMainFrame::DockControlBarLeftOf(CControlBar* pBar, CControlBar* pLeftOf) {
  RecalcLayout(TRUE);
  DockControlBarNextTo(pBar, pLeftOf, true);
}

void CMainFrame::DockControlBarBelow(CControlBar* pBar, CControlBar* pAbove) {
  RecalcLayout(TRUE);
  DockControlBarNextTo(pBar, pAbove, false);
}

bool CMainFrame::IsBarStateValid(const char* lpszProfileName) const {
  CDockState state;
  state.LoadState(lpszProfileName);
  for (const CControlBarInfo& info : state.m_arrBarInfo) {
    for (UINT id : info.arrBarID) {
      const UINT barId = id & 0xFFFF;
      if (barId != 0 && !GetControlBar(barId)) return false;
    }
    if (!info.bFloating && !GetControlBar(info.nBarID & 0xFFFF)) return false;
  }
  return true;
}

void CMainFrame::OnClose() {
  if (!IsIconic() && !ShowCommandIsHidden()) {
    if (App()) App()->SetVersion(1);
    WINDOWPLACEMENT placement;
    if (GetWindowPlacement(&placement)) SaveWindowPlacement(placement);
  }
  DestroyToolTip();
  EmptyScriptList();
  if (m_nAutosaveTimer) KillTimer(ID_AUTOSAVE_TIMER);
  m_nAutosaveTimer = 0;
  CMDIFrameWnd::OnClose();
}

BOOL CMainFrame::DestroyWindow() {
  // A frame without bars (an automation start) leaves the user's layout.
  if (IsWindow() && !IsIconic() && !ShowCommandIsHidden() && m_wndStatusBar.IsWindow()) {
    CSizingControlBar::GlobalSaveState(this, kBarStateProfile);
    SaveBarState(kBarStateProfile);
  }
  return CMDIFrameWnd::DestroyWindow();
}

// ---------------------------------------------------------------------------
// Pop-up menus of the graphics view

void CMainFrame::ShowCommandMenu(const std::vector<CPopupItem>& table, int x, int y) {
  if (table.size() == 1) {
    if (CMDIChildWnd* child = MDIGetActive()) child->PostMessage(WM_COMMAND, table.front().command, 0);
    return;
  }
  CMenu menu;
  if (!menu.CreatePopupMenu()) {
    AfxMessageBox(IDS_NO_POPUP_MENU, MB_ICONERROR);
    return;
  }
  for (const CPopupItem& item : table) {
    if (item.command == 0) menu.AppendMenu(MF_SEPARATOR);
    else menu.AppendMenu(MF_STRING, item.command, item.text);
  }
  if (!menu.TrackPopupMenu(TPM_LEFTALIGN, x, y, this)) AfxMessageBox(IDS_NO_TRACK_POPUP_MENU, MB_ICONERROR);
  menu.DestroyMenu();
}

void CMainFrame::ShowDigitiseMenu(int x, int y) { ShowCommandMenu(DigitiseMenuTable(), x, y); }
void CMainFrame::ShowViewMenu(int x, int y) { ShowCommandMenu(ViewMenuTable(), x, y); }

// ---------------------------------------------------------------------------
// The customising dialog's view of the tool bars

int CMainFrame::GetToolBarCount() const { return static_cast<int>(OmbrixToolBars().size()); }

CString CMainFrame::GetToolBarText(int index) const {
  if (index < 0 || index >= GetToolBarCount()) return CString();
  return OmbrixToolBars()[static_cast<size_t>(index)]->GetBarCaption();
}

void CMainFrame::Customize(int index) {
  if (index >= 0 && index < GetToolBarCount()) OmbrixToolBars()[static_cast<size_t>(index)]->Customize();
}

int CMainFrame::GetIconOption() const {
  for (CToolBarEx* bar : OmbrixToolBars())
    if (bar->HasLargeIcons()) return CToolBarEx::ioLargeIcons;
  return CToolBarEx::ioSmallIcons;
}

int CMainFrame::GetTextOption() const {
  return OmbrixToolBars().empty() ? CToolBarEx::toNoTextLabels : OmbrixToolBars().front()->GetTextOptions();
}

void CMainFrame::SendCommand(UINT id) { SendMessage(WM_COMMAND, id, 0); }
