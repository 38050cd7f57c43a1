/*
 * Builds frame windows on Qt: the frame's own widget holds an inner QMainWindow that carries the
 * menu bar, the docked bars and the client widget. OnCreate makes that inner window, so menu
 * rebuilding, bar placement and layout do nothing before it has run. Docking takes two steps: the
 * stored rows of a side are changed first, then PlaceSide brings Qt's layout in line with them.
 * Callbacks handed to Qt check a shared alive flag before they touch the frame. The MDI classes
 * put document windows in an MDI area and offer commands to the active child before the frame.
 */
#include "gui/FrameWnd.h"

#include <QDockWidget>
#include <QIcon>
#include <QKeySequence>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <map>

#include "gui/CmdRouting.h"

namespace {

// The order matters: a bar docked without a named side goes to the first side here that fits, so
// top comes before bottom, left and right.
constexpr UINT kSides[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};

// A result of 0 doubles as the test for an ID that is no dock side, and the docking methods rely
// on it.
DWORD AlignOfSide(UINT side) {
  switch (side) {
    case AFX_IDW_DOCKBAR_TOP: return CBRS_ALIGN_TOP;
    case AFX_IDW_DOCKBAR_BOTTOM: return CBRS_ALIGN_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT: return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT: return CBRS_ALIGN_RIGHT;
    default: return 0;
  }
}

// Unknown IDs fall to the top area, so callers of PlaceSide check the side with AlignOfSide first.
Qt::ToolBarArea ToolBarArea(UINT side) {
  switch (side) {
    case AFX_IDW_DOCKBAR_BOTTOM: return Qt::BottomToolBarArea;
    case AFX_IDW_DOCKBAR_LEFT: return Qt::LeftToolBarArea;
    case AFX_IDW_DOCKBAR_RIGHT: return Qt::RightToolBarArea;
    default: return Qt::TopToolBarArea;
  }
}

Qt::DockWidgetArea DockArea(UINT side) {
  switch (side) {
    case AFX_IDW_DOCKBAR_BOTTOM: return Qt::BottomDockWidgetArea;
    case AFX_IDW_DOCKBAR_LEFT: return Qt::LeftDockWidgetArea;
    case AFX_IDW_DOCKBAR_RIGHT: return Qt::RightDockWidgetArea;
    default: return Qt::TopDockWidgetArea;
  }
}

}  // namespace

struct CFrameWnd::Rows {
  // Rows by side ID, with the bars of a row in order: {A, B}, {C} puts A and B on one line and C
  // on the next. The pointers do not own the bars.
  std::map<UINT, std::vector<std::vector<CControlBar*>>> sides;
  // Has no Qt parent, so the destructor must dispose of it; null until OnCreate.
  QTimer* cmdUiTimer = nullptr;
};

CFrameWnd::CFrameWnd() : m_pRows(std::make_unique<Rows>()) {}

CFrameWnd::~CFrameWnd() {
  if (m_pRows->cmdUiTimer) {
    m_pRows->cmdUiTimer->stop();
    // Deletion is left to the event loop, so a frame destroyed from within the timer's own
    // callback does not delete the sender under it.
    m_pRows->cmdUiTimer->deleteLater();
  }
  // The bars are not owned and may outlive the frame, so their way back to it is cut.
  for (CControlBar* bar : m_bars) bar->m_pDockSite = nullptr;
  m_bars.clear();
}

BOOL CFrameWnd::Create(LPCSTR lpszTitle, DWORD dwStyle, const RECT* lpRect, CWnd* pParentWnd) {
  SetTitle(lpszTitle);
  const RECT rect = lpRect ? *lpRect : RECT{40, 40, 40 + 1024, 40 + 768};
  // WS_VISIBLE is held back so that the frame is shown only once creation has succeeded, and
  // WS_CHILD is dropped because a frame made here is a window of its own.
  if (!CreateEx(0, lpszTitle, dwStyle & ~(WS_CHILD | WS_VISIBLE), rect.left, rect.top, rect.Width(), rect.Height(),
                pParentWnd, 0))
    return FALSE;
  if (dwStyle & WS_VISIBLE) ShowWindow(SW_SHOW);
  return TRUE;
}

QWidget* CFrameWnd::CreateClientWidget() { return new QWidget; }

int CFrameWnd::OnCreate(CREATESTRUCT* lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // As a child of the frame's widget the inner window is destroyed along with it.
  m_pMain = new QMainWindow(GetSafeHwnd());
  // A main window always starts as a window of its own; this one is the
  // frame's client.
  m_pMain->setWindowFlags(Qt::Widget);
  m_pMain->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
  m_pMain->setCentralWidget(CreateClientWidget());
  m_pMain->setGeometry(0, 0, std::max(lpCreateStruct->cx, 0), std::max(lpCreateStruct->cy, 0));
  m_pMain->show();
  // The tool-bar buttons follow their update-UI answers while the frame
  // is up.
  m_pRows->cmdUiTimer = new QTimer;
  // The callback holds its own share of the flag, so the flag can still be read when the frame is
  // gone; only then is it known whether the captured this may be used.
  const std::shared_ptr<bool> alive = m_alive;
  QObject::connect(m_pRows->cmdUiTimer, &QTimer::timeout, m_pRows->cmdUiTimer, [this, alive] {
    if (*alive && IsWindow() && GetSafeHwnd()->isVisible()) UpdateControlBarsCmdUI();
  });
  m_pRows->cmdUiTimer->start(300);
  return 0;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A size change can come before OnCreate has made the inner window.
  if (m_pMain) m_pMain->setGeometry(0, 0, cx, cy);
}

void CFrameWnd::OnDestroy() {
  if (m_pRows->cmdUiTimer) m_pRows->cmdUiTimer->stop();
  CWnd::OnDestroy();
}

void CFrameWnd::OnInitMenu(CMenu* /*pMenu*/) {}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  return CWnd::OnCmdMsg(nID, nCode, pCmdUI);
}

// ---- Menus and accelerators

void CFrameWnd::SetMenu(const CMenu* pMenu) {
  m_menu.m_data = pMenu ? pMenu->m_data : nullptr;
  RebuildMenuBar();
}

CMenu* CFrameWnd::GetMenu() const { return m_menu.IsMenu() ? const_cast<CMenu*>(&m_menu) : nullptr; }

void CFrameWnd::DrawMenuBar() { RebuildMenuBar(); }

// Makes the bar anew from m_menu. Popups start out empty and are filled whenever they are about to
// show, so their items and states are those of the moment of opening.
void CFrameWnd::RebuildMenuBar() {
  if (!m_pMain) return;
  QMenuBar* bar = m_pMain->menuBar();
  bar->clear();
  // Kept so that the popup handler can tell whether the menu has changed since this build.
  m_nMenuChanges = m_menu.GetChangeCount();
  const std::shared_ptr<bool> alive = m_alive;
  // Targets are worked out when a command is used, not when the menu is built; a dead frame gives
  // an empty list.
  const CommandRoute route = [this, alive]() -> std::vector<CCmdTarget*> {
    if (!*alive) return {};
    return {this};
  };
  for (int i = 0; i < m_menu.GetMenuItemCount(); ++i) {
    CString text;
    m_menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    if (m_menu.GetSubMenu(i)) {
      QMenu* menu = bar->addMenu(QString::fromUtf8(text.GetString()));
      QObject::connect(menu, &QMenu::aboutToShow, menu, [this, alive, menu, i, route] {
        if (!*alive) return;
        OnInitMenu(&m_menu);
        // OnInitMenu may run code that destroys the frame, hence the second check.
        if (!*alive) return;
        // Looked up again by position, since OnInitMenu may have replaced or removed the submenu.
        // Filling comes before the walk below, which needs the finished actions.
        if (CMenu* sub = m_menu.GetSubMenu(i)) sub->FillQtMenu(*menu);
        const std::vector<CCmdTarget*> targets = route();
        // Walks nested popups as well; a std::function is used because the lambda has to call
        // itself.
        std::function<void(QMenu*)> connect = [&](QMenu* m) {
          for (QAction* action : m->actions()) {
            if (action->menu()) connect(action->menu());
            else if (GetActionCommandId(action)) {
              ConnectActionCommand(action, route);
              UpdateActionCmdUI(action, targets);
            }
          }
        };
        connect(menu);
        // Items of the menu bar itself changed: shown once the menu closes.
        if (m_menu.GetChangeCount() != m_nMenuChanges) {
          // Rebuilding here would clear the bar while one of its popups is opening, so a zero
          // timer puts it off until the event loop runs again.
          QTimer::singleShot(0, m_pMain, [this, alive] {
            if (*alive) RebuildMenuBar();
          });
        }
      });
    } else if (m_menu.GetMenuItemID(i) != 0) {
      QAction* action = bar->addAction(QString::fromUtf8(text.GetString()));
      SetActionCommandId(action, m_menu.GetMenuItemID(i));
      ConnectActionCommand(action, route);
    }
  }
  bar->setVisible(m_menu.GetMenuItemCount() > 0);
}

// Turns the table's entries into shortcuts that send WM_COMMAND while the frame's window is
// active. The window must exist, as the shortcuts are attached to its widget; an empty table
// counts as failure.
BOOL CFrameWnd::LoadAccelTable(UINT nIDResource) {
  const std::vector<ACCEL> table = FindAcceleratorTable(nIDResource);
  if (table.empty() || !IsWindow()) return FALSE;
  const std::shared_ptr<bool> alive = m_alive;
  for (const ACCEL& accel : table) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromUtf8(accel.keys)), GetSafeHwnd());
    shortcut->setContext(Qt::WindowShortcut);
    const UINT cmd = accel.cmd;
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [this, alive, cmd] {
      if (*alive) SendMessage(WM_COMMAND, cmd, 0);
    });
  }
  return TRUE;
}

// ---- Bars

void CFrameWnd::AddControlBar(CControlBar* pBar) {
  // Adding a bar twice is ignored, so m_bars holds no duplicates.
  if (!pBar || std::find(m_bars.begin(), m_bars.end(), pBar) != m_bars.end()) return;
  m_bars.push_back(pBar);
  pBar->m_pDockSite = this;
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
  // Runs first so that no row keeps a pointer to a bar that may be about to go. The bar must not
  // be null.
  Undock(pBar);
  std::erase(m_bars, pBar);
  pBar->m_pDockSite = nullptr;
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
  for (UINT side : kSides) {
    // Sides that already have a dock bar are skipped, so repeated calls only add sides.
    // GetControlBar later finds these objects, which is how a side is known to accept bars.
    if (!(dwDockStyle & AlignOfSide(side)) || GetControlBar(side)) continue;
    m_dockBars.push_back(std::make_unique<CDockBar>(side));
  }
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const {
  // Dock bars are searched first, so a side's ID wins over a control bar with the same number.
  for (const auto& dock : m_dockBars)
    if (dock->GetBarID() == nID) return dock.get();
  for (CControlBar* bar : m_bars)
    if (static_cast<UINT>(bar->GetDlgCtrlID()) == nID) return bar;
  return nullptr;
}

std::vector<std::vector<CControlBar*>> CFrameWnd::GetDockRows(UINT nDockBarID) const {
  auto it = m_pRows->sides.find(nDockBarID);
  return it == m_pRows->sides.end() ? std::vector<std::vector<CControlBar*>>() : it->second;
}

// Changes the stored rows only; the widgets stay where they are until PlaceSide runs. Emptied rows
// are dropped, and row indexes found earlier no longer hold.
void CFrameWnd::Undock(CControlBar* pBar) {
  for (auto& [side, rows] : m_pRows->sides) {
    for (auto& row : rows) std::erase(row, pBar);
    std::erase_if(rows, [](const std::vector<CControlBar*>& row) { return row.empty(); });
  }
}

// All tool bars of the side are taken out and then added back in row order, because addToolBar
// puts a bar at the end of its area.
void CFrameWnd::PlaceSide(UINT side) {
  if (!m_pMain) return;
  auto& rows = m_pRows->sides[side];
  // Tool bars go in rows; the panels stack beside the client area.
  for (const auto& row : rows) {
    for (CControlBar* bar : row) {
      if (auto* tool = qobject_cast<QToolBar*>(bar->GetPlacedWidget())) {
        // Removing a tool bar hides it, so the state is saved and put back. isHidden is asked
        // rather than isVisible, which is also false while the frame itself is not on screen.
        const bool hidden = tool->isHidden();
        m_pMain->removeToolBar(tool);
        tool->setVisible(!hidden);
      }
    }
  }
  bool first = true;
  for (const auto& row : rows) {
    bool rowHasTools = false;
    for (CControlBar* bar : row) {
      QWidget* placed = bar->GetPlacedWidget();
      if (auto* tool = qobject_cast<QToolBar*>(placed)) {
        // A break goes before the first tool bar of a row, except for the first row that has any:
        // {A, B}, {C} gives A, B, break, C. Rows holding only panels do not count.
        if (!rowHasTools && !first) m_pMain->addToolBarBreak(ToolBarArea(side));
        const bool hidden = tool->isHidden();
        m_pMain->addToolBar(ToolBarArea(side), tool);
        tool->setOrientation(side == AFX_IDW_DOCKBAR_LEFT || side == AFX_IDW_DOCKBAR_RIGHT ? Qt::Vertical
                                                                                           : Qt::Horizontal);
        tool->setVisible(!hidden);
        rowHasTools = true;
      } else if (auto* dock = qobject_cast<QDockWidget*>(placed)) {
        const bool hidden = dock->isHidden();
        dock->setFloating(false);
        m_pMain->addDockWidget(DockArea(side), dock);
        dock->setVisible(!hidden);
      }
    }
    if (rowHasTools) first = false;
  }
}

// Docks the bar in a new last row of a side; it must have been added to this frame before. Side 0
// picks the first side that the bar's style allows and that has a dock bar. If none fits, side
// stays 0 and the check below ends the call with nothing changed.
void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID) {
  if (!pBar || pBar->m_pDockSite != this) return;
  UINT side = nDockBarID;
  if (side == 0) {
    for (UINT candidate : kSides) {
      if ((pBar->GetDockStyle() & AlignOfSide(candidate)) && GetControlBar(candidate)) {
        side = candidate;
        break;
      }
    }
  }
  if (AlignOfSide(side) == 0) return;
  Undock(pBar);
  m_pRows->sides[side].push_back({pBar});
  pBar->m_nDockBarID = side;
  pBar->m_bFloating = FALSE;
  PlaceSide(side);
}

// With rows {A}, {B}, docking C next to A gives {A, C}, {B} in the same row, or else {A}, {C},
// {B}. If the reference is not docked, the bar goes to its default side.
void CFrameWnd::DockControlBarNextTo(CControlBar* pBar, CControlBar* pReference, bool bSameRow) {
  if (!pBar || !pReference || pBar == pReference || pBar->m_pDockSite != this) return;
  const UINT side = pReference->GetDockBarID();
  if (AlignOfSide(side) == 0) {
    DockControlBar(pBar);
    return;
  }
  // Must come before the search, as it can remove a row and shift the indexes.
  Undock(pBar);
  auto& rows = m_pRows->sides[side];
  for (size_t r = 0; r < rows.size(); ++r) {
    auto at = std::find(rows[r].begin(), rows[r].end(), pReference);
    if (at == rows[r].end()) continue;
    if (bSameRow) rows[r].insert(at + 1, pBar);
    else rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(r) + 1, std::vector<CControlBar*>{pBar});
    // The insertion may have moved the storage that the iterator points into, so the loop must not
    // go on.
    break;
  }
  pBar->m_nDockBarID = side;
  pBar->m_bFloating = FALSE;
  PlaceSide(side);
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, POINT point, DWORD /*dwStyle*/) {
  if (!pBar || pBar->m_pDockSite != this) return;
  // Read before the state is reset, so that the side left behind can be laid out again.
  const UINT side = pBar->GetDockBarID();
  Undock(pBar);
  if (AlignOfSide(side)) PlaceSide(side);
  pBar->m_nDockBarID = 0;
  pBar->m_bFloating = TRUE;
  pBar->m_ptFloat = point;
  if (auto* dock = qobject_cast<QDockWidget*>(pBar->GetPlacedWidget())) {
    const bool hidden = dock->isHidden();
    // Only a panel that belongs to the main window can float off it, so one in no area yet is
    // first added on the right.
    if (m_pMain && m_pMain->dockWidgetArea(dock) == Qt::NoDockWidgetArea)
      m_pMain->addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->setFloating(true);
    dock->move(point.x, point.y);
    dock->setVisible(!hidden);
  }
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL /*bDelay*/) {
  if (QWidget* w = pBar ? pBar->GetPlacedWidget() : nullptr) w->setVisible(bShow != FALSE);
}

void CFrameWnd::RecalcLayout(BOOL /*bNotify*/) {
  if (m_pMain && m_pMain->layout()) m_pMain->layout()->activate();
}

void CFrameWnd::UpdateControlBarsCmdUI() {
  for (CControlBar* bar : m_bars)
    if (auto* tool = dynamic_cast<CToolBar*>(bar)) tool->UpdateButtonsCmdUI();
}

// ---- Bar state

void CFrameWnd::GetDockState(CDockState& state) const {
  state.Clear();
  for (UINT side : kSides) {
    if (!GetControlBar(side)) continue;
    CControlBarInfo info;
    info.nBarID = side;
    info.bDockBar = true;
    for (const auto& row : GetDockRows(side)) {
      // Rows are flattened with a 0 after each: bars 10 and 11 in one row and 12 in the next
      // become 10, 11, 0, 12, 0. SetDockState reads the same form.
      for (CControlBar* bar : row) info.arrBarID.push_back(static_cast<UINT>(bar->GetDlgCtrlID()));
      info.arrBarID.push_back(0);
    }
    state.m_arrBarInfo.push_back(std::move(info));
  }
  for (CControlBar* bar : m_bars) {
    if (bar->GetDockStyle() == 0 && !bar->IsFloating()) continue;
    CControlBarInfo info;
    info.nBarID = static_cast<UINT>(bar->GetDlgCtrlID());
    info.bVisible = bar->IsVisible() != FALSE;
    info.bFloating = bar->IsFloating() != FALSE;
    info.ptFloat = bar->m_ptFloat;
    // The user may have dragged a floating bar, so the widget's position replaces the stored one.
    if (QWidget* w = bar->GetPlacedWidget(); w && bar->IsFloating()) info.ptFloat = POINT{w->x(), w->y()};
    state.m_arrBarInfo.push_back(std::move(info));
  }
}

// Works in two passes: the sides' rows are restored first, then floating and visibility bar by
// bar. Entries for unknown bars or sides without a dock bar are skipped.
void CFrameWnd::SetDockState(const CDockState& state) {
  for (const CControlBarInfo& info : state.m_arrBarInfo) {
    if (!info.bDockBar) continue;
    const UINT side = info.nBarID;
    if (AlignOfSide(side) == 0 || !GetControlBar(side)) continue;
    std::vector<std::vector<CControlBar*>> rows(1);
    for (UINT id : info.arrBarID) {
      // Only the low 16 bits hold the ID, and 0 there ends a row. A new row is opened only after
      // one with bars, so repeated zeros leave no gaps.
      if ((id & 0xFFFF) == 0) {
        if (!rows.back().empty()) rows.emplace_back();
        continue;
      }
      CControlBar* bar = GetControlBar(id & 0xFFFF);
      if (!bar || bar->IsDockBar()) continue;
      const UINT before = bar->GetDockBarID();
      Undock(bar);
      // The side the bar leaves is laid out at once; the target side is done once, after its rows
      // are complete.
      if (AlignOfSide(before) && before != side) PlaceSide(before);
      bar->m_nDockBarID = side;
      bar->m_bFloating = FALSE;
      rows.back().push_back(bar);
    }
    // The closing 0 of a list such as 10, 11, 0 has opened a row that stays empty.
    if (rows.back().empty()) rows.pop_back();
    // Bars on the side the state does not name stay, in rows below.
    for (auto& row : m_pRows->sides[side]) rows.push_back(row);
    m_pRows->sides[side] = std::move(rows);
    PlaceSide(side);
  }
  for (const CControlBarInfo& info : state.m_arrBarInfo) {
    if (info.bDockBar) continue;
    CControlBar* bar = GetControlBar(info.nBarID & 0xFFFF);
    if (!bar || bar->IsDockBar()) continue;
    if (info.bFloating) FloatControlBar(bar, info.ptFloat);
    ShowControlBar(bar, info.bVisible);
  }
}

void CFrameWnd::SaveBarState(const char* lpszProfileName) const {
  CDockState state;
  GetDockState(state);
  state.SaveState(lpszProfileName);
}

void CFrameWnd::LoadBarState(const char* lpszProfileName) {
  CDockState state;
  state.LoadState(lpszProfileName);
  SetDockState(state);
}

// ---- Placement

BOOL CFrameWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const {
  QWidget* w = GetSafeHwnd();
  if (!w || !lpwndpl) return FALSE;
  lpwndpl->length = sizeof(WINDOWPLACEMENT);
  lpwndpl->flags = 0;
  lpwndpl->showCmd = static_cast<UINT>(w->isMinimized()   ? static_cast<int>(SW_SHOWMINIMIZED)
                                       : w->isMaximized() ? static_cast<int>(SW_SHOWMAXIMIZED)
                                                          : static_cast<int>(SW_SHOWNORMAL));
  QRect normal = w->normalGeometry();
  // Without a stored normal place the current geometry is used.
  if (!normal.isValid() || normal.isEmpty()) normal = w->geometry();
  // QRect's right() is the last pixel inside, while a RECT ends one past it: left 0 and width 100
  // give 99, stored as 100.
  lpwndpl->rcNormalPosition = RECT{normal.left(), normal.top(), normal.right() + 1, normal.bottom() + 1};
  return TRUE;
}

BOOL CFrameWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) {
  QWidget* w = GetSafeHwnd();
  if (!w || !lpwndpl) return FALSE;
  const RECT& r = lpwndpl->rcNormalPosition;
  // An empty rectangle leaves the geometry alone, though the window state below is still applied.
  if (r.Width() > 0 && r.Height() > 0) w->setGeometry(r.left, r.top, r.Width(), r.Height());
  if (lpwndpl->showCmd == SW_SHOWMAXIMIZED) w->setWindowState(w->windowState() | Qt::WindowMaximized);
  else if (lpwndpl->showCmd == SW_SHOWMINIMIZED || lpwndpl->showCmd == SW_MINIMIZE)
    w->setWindowState(w->windowState() | Qt::WindowMinimized);
  return TRUE;
}

BOOL CFrameWnd::IsIconic() const {
  QWidget* w = GetSafeHwnd();
  return w && w->isMinimized();
}

// ---------------------------------------------------------------------------
// CMDIFrameWnd

QWidget* CMDIFrameWnd::CreateClientWidget() {
  m_pArea = new QMdiArea;
  m_pArea->setBackground(QBrush(QColor(128, 128, 128)));
  return m_pArea;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
  if (!m_pArea) return nullptr;
  QMdiSubWindow* sub = m_pArea->activeSubWindow();
  // With no active window the last one in the area's list stands in, so commands still reach a
  // document.
  if (!sub && !m_pArea->subWindowList().isEmpty()) sub = m_pArea->subWindowList().last();
  return sub ? dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(sub->widget())) : nullptr;
}

CDocument* CMDIFrameWnd::GetActiveDocument() const {
  CMDIChildWnd* child = MDIGetActive();
  return child ? child->GetActiveDocument() : nullptr;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  return CFrameWnd::OnCmdMsg(nID, nCode, pCmdUI);
}

// ---------------------------------------------------------------------------
// CMDIChildWnd

BOOL CMDIChildWnd::Create(LPCSTR lpszTitle, DWORD dwStyle, const RECT* lpRect, CMDIFrameWnd* pParentWnd) {
  if (!pParentWnd || !pParentWnd->GetMdiArea() || IsWindow()) return FALSE;
  SetTitle(lpszTitle);
  const RECT rect = lpRect ? *lpRect : RECT{0, 0, 640, 480};
  // The child stays hidden until it sits in its MDI subwindow, which is then shown.
  if (!CreateEx(0, lpszTitle, WS_CHILD | (dwStyle & ~WS_VISIBLE), rect.left, rect.top, rect.Width(), rect.Height(),
                pParentWnd, 0))
    return FALSE;
  m_pMDIFrame = pParentWnd;
  QMdiSubWindow* sub = pParentWnd->GetMdiArea()->addSubWindow(GetSafeHwnd());
  sub->setWindowTitle(QString::fromUtf8(lpszTitle ? lpszTitle : ""));
  // No picture of the toolkit in the document window's caption.
  QPixmap blank(16, 16);
  blank.fill(Qt::transparent);
  sub->setWindowIcon(QIcon(blank));
  sub->resize(rect.Width(), rect.Height());
  m_pSubWindow = sub;
  sub->show();
  return TRUE;
}

void CMDIChildWnd::MDIActivate() {
  if (m_pMDIFrame && m_pSubWindow) m_pMDIFrame->GetMdiArea()->setActiveSubWindow(static_cast<QMdiSubWindow*>(m_pSubWindow));
}

void CMDIChildWnd::MDIMaximize() {
  if (m_pSubWindow) m_pSubWindow->showMaximized();
}

BOOL CMDIChildWnd::DestroyWindow() {
  // The member is cleared first, so code run during destruction can no longer activate or maximize
  // this window. After the base call only locals are used, and the wrapper is deleted from the
  // event loop.
  QWidget* sub = m_pSubWindow;
  m_pSubWindow = nullptr;
  const BOOL done = CFrameWnd::DestroyWindow();
  if (sub) sub->deleteLater();
  return done;
}
