/*
 * Builds dockable panels on QDockWidget: a base bar with an empty client area, a bar that holds
 * its views in tabs and a bar that holds a single view. Create has to succeed before AddView,
 * which puts a view made by MakeView into the client's layout. The bars keep the view objects,
 * while the layout holds their Qt widgets. GlobalSaveState writes the sizes of a frame's panels to
 * the application profile.
 */
#include "norvatui/SizingBars.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/WinApp.h"
#include "gui/FormView.h"
#include "gui/FrameWnd.h"

IMPLEMENT_DYNCREATE(CSCBMiniDockFrameWnd, CCmdTarget)

namespace {
constexpr int kPanelWidth = 260;
}

// ---------------------------------------------------------------------------
// CSizingControlBar

CSizingControlBar::CSizingControlBar() = default;
CSizingControlBar::~CSizingControlBar() = default;

// Fails if the bar already has a window or the parent has none. The dock goes under the frame's
// main window widget if there is one, else under the parent's own widget.
BOOL CSizingControlBar::Create(LPCSTR lpszWindowName, CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
  if (IsWindow() || !pParentWnd || !pParentWnd->IsWindow()) return FALSE;
  auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd);
  QWidget* parent = frame && frame->GetMainWindowWidget() ? frame->GetMainWindowWidget() : pParentWnd->GetSafeHwnd();
  auto* dock = new QDockWidget(QString::fromUtf8(lpszWindowName ? lpszWindowName : ""), parent);
  // QMainWindow saves and restores dock positions by object name, so nID should be unique within a
  // frame.
  dock->setObjectName(QString("panel%1").arg(nID));
  dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                    QDockWidget::DockWidgetFloatable);
  m_pClient = new QWidget;
  m_pClient->setMinimumWidth(kPanelWidth - 40);
  auto* layout = new QVBoxLayout(m_pClient);
  layout->setContentsMargins(2, 2, 2, 2);
  dock->setWidget(m_pClient);
  dock->resize(kPanelWidth, 400);
  if (!SubclassWidget(dock)) {
    // m_pClient is a child of the dock and is deleted with it, hence the reset.
    delete dock;
    m_pClient = nullptr;
    return FALSE;
  }
  SetWindowText(lpszWindowName);
  AttachToFrame(pParentWnd, nID, dwStyle);
  if (!(dwStyle & WS_VISIBLE)) dock->hide();
  return TRUE;
}

// Closing just hides the panel, so its views live on and it can be shown again.
void CSizingControlBar::OnClose() { ShowWindow(SW_HIDE); }

std::unique_ptr<CWnd> CSizingControlBar::MakeView(const CRuntimeClass* pViewClass, UINT nID) {
  // A panel not (yet) known here: an empty window keeps its place.
  return CreateViewWindow(pViewClass, this, RECT{0, 0, kPanelWidth, 300}, nID);
}

// A panel's section is, for profile Main and id 120, Main-SCBar-120. One of three key pairs is
// written, for floating, docked at top or bottom, or otherwise, so sizes stored earlier for the
// other two stay as they were. Bars of other kinds or without a widget are skipped.
void CSizingControlBar::GlobalSaveState(const CFrameWnd* pFrame, const char* lpszProfileName) {
  CWinApp* app = AfxGetApp();
  if (!pFrame || !app || !lpszProfileName) return;
  for (CControlBar* bar : pFrame->GetControlBars()) {
    auto* panel = dynamic_cast<CSizingControlBar*>(bar);
    QWidget* w = panel ? panel->GetSafeHwnd() : nullptr;
    if (!w) continue;
    const CString section = CString::Formatted("%s-SCBar-%d", lpszProfileName, panel->GetDlgCtrlID());
    const char* s = section.GetString();
    const bool across = panel->GetDockBarID() == AFX_IDW_DOCKBAR_TOP || panel->GetDockBarID() == AFX_IDW_DOCKBAR_BOTTOM;
    const char* cx = panel->IsFloating() ? "sizeFloatCX" : across ? "sizeHorzCX" : "sizeVertCX";
    const char* cy = panel->IsFloating() ? "sizeFloatCY" : across ? "sizeHorzCY" : "sizeVertCY";
    app->WriteProfileInt(s, cx, w->width());
    app->WriteProfileInt(s, cy, w->height());
  }
}

// ---------------------------------------------------------------------------
// CSizingTabCtrlBar

CSizingTabCtrlBar::CSizingTabCtrlBar() {
  MapMessage(WM_SELECT_TAB, [this](WPARAM wParam, LPARAM) -> LRESULT {
    SetActiveView(static_cast<int>(wParam));
    return 0;
  });
}
CSizingTabCtrlBar::~CSizingTabCtrlBar() = default;

BOOL CSizingTabCtrlBar::AddView(LPCSTR lpszLabel, const CRuntimeClass* pViewClass) {
  QWidget* client = GetClientArea();
  if (!client) return FALSE;
  if (!m_pTabs) {
    m_pTabs = new QTabWidget(client);
    m_pTabs->setTabPosition(QTabWidget::South);
    m_pTabs->setDocumentMode(true);
    client->layout()->addWidget(m_pTabs);
  }
  std::unique_ptr<CWnd> view = MakeView(pViewClass, static_cast<UINT>(m_views.size() + 1));
  if (!view) return FALSE;
  // Tab and view are added together, so tab i shows m_views[i]; lookups by index count on that.
  m_pTabs->addTab(view->GetSafeHwnd(), QString::fromUtf8(lpszLabel ? lpszLabel : ""));
  m_views.push_back(std::move(view));
  return TRUE;
}

// Returns the first view of the class or of one derived from it. A view that reports plain
// CCmdTarget is passed over, even if that is the class asked for.
CWnd* CSizingTabCtrlBar::GetView(const CRuntimeClass* pViewClass) const {
  if (!pViewClass) return nullptr;
  for (const auto& view : m_views)
    if (view->GetRuntimeClass()->IsDerivedFrom(pViewClass) && view->GetRuntimeClass() != RUNTIME_CLASS(CCmdTarget))
      return view.get();
  return nullptr;
}

CWnd* CSizingTabCtrlBar::GetViewAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetViewCount() ? m_views[static_cast<size_t>(nIndex)].get() : nullptr;
}

CString CSizingTabCtrlBar::GetViewLabel(int nIndex) const {
  if (!m_pTabs || nIndex < 0 || nIndex >= m_pTabs->count()) return CString();
  return CString(m_pTabs->tabText(nIndex).toUtf8().constData());
}

void CSizingTabCtrlBar::SetActiveView(int nIndex) {
  if (m_pTabs && nIndex >= 0 && nIndex < m_pTabs->count()) m_pTabs->setCurrentIndex(nIndex);
}

// Gives -1 until a view has been added.
int CSizingTabCtrlBar::GetActiveView() const { return m_pTabs ? m_pTabs->currentIndex() : -1; }

// ---------------------------------------------------------------------------
// CSizingViewBar

CSizingViewBar::CSizingViewBar() = default;
CSizingViewBar::~CSizingViewBar() = default;

BOOL CSizingViewBar::AddView(LPCSTR /*lpszLabel*/, const CRuntimeClass* pViewClass) {
  QWidget* client = GetClientArea();
  // One view per bar: a second call fails, but after a failed MakeView m_view is still null and
  // the call can be repeated.
  if (!client || m_view) return FALSE;
  m_view = MakeView(pViewClass, 1);
  if (!m_view) return FALSE;
  client->layout()->addWidget(m_view->GetSafeHwnd());
  return TRUE;
}
