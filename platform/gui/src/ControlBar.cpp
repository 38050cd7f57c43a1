/*
 * Puts tool bars and status bars into a frame window, and keeps records of bar positions in the
 * program's profile. Creating a bar makes its widget first; AttachToFrame then sets id and style
 * and hands the bar to the frame, which is told to drop it again on destruction. Tool-bar buttons
 * are actions with command ids, and both their clicks and their state updates route to the docking
 * frame. Status-bar panes are labels in a list, and changes that can affect their widths end in
 * LayoutPanes, which shares out the room anew.
 */
#include "gui/ControlBar.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <map>

#include "core/Settings.h"
#include "core/StringTable.h"
#include "core/WinApp.h"
#include "gui/CmdRouting.h"
#include "gui/FrameWnd.h"

// ---------------------------------------------------------------------------
// CControlBar

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() {
  // Takes the bar out of the frame also when the object goes without a WM_DESTROY before it.
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
}

void CControlBar::SetBarStyle(DWORD dwStyle) {
  m_dwStyle = dwStyle;
  if (auto* bar = qobject_cast<QToolBar*>(GetPlacedWidget())) {
    // Docking sides set earlier keep the bar movable even when the new style has no gripper.
    bar->setMovable((dwStyle & CBRS_GRIPPER) != 0 || m_dwDockStyle != 0);
  }
}

void CControlBar::EnableDocking(DWORD dwDockStyle) {
  // The sides are stored even while there is no tool-bar widget; SetBarStyle reads them later.
  m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
  if (auto* bar = qobject_cast<QToolBar*>(GetPlacedWidget())) {
    Qt::ToolBarAreas areas;
    if (m_dwDockStyle & CBRS_ALIGN_TOP) areas |= Qt::TopToolBarArea;
    if (m_dwDockStyle & CBRS_ALIGN_BOTTOM) areas |= Qt::BottomToolBarArea;
    if (m_dwDockStyle & CBRS_ALIGN_LEFT) areas |= Qt::LeftToolBarArea;
    if (m_dwDockStyle & CBRS_ALIGN_RIGHT) areas |= Qt::RightToolBarArea;
    bar->setAllowedAreas(areas);
    bar->setMovable(m_dwDockStyle != 0);
  }
}

BOOL CControlBar::IsVisible() const {
  const QWidget* w = GetPlacedWidget();
  // Asks whether the bar was hidden, not whether it is on screen: a bar in a frame not shown yet
  // counts as visible.
  return w && !w->isHidden();
}

void CControlBar::SetBarCaption(LPCSTR text) {
  SetWindowText(text);
  if (QWidget* w = GetPlacedWidget()) w->setWindowTitle(QString::fromUtf8(text ? text : ""));
}

// By default the bar's own window sits in the frame. CStatusBar answers with the QStatusBar around
// it, so that visibility and caption act on the outer widget.
QWidget* CControlBar::GetPlacedWidget() const { return GetSafeHwnd(); }

void CControlBar::AttachToFrame(CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
  SetDlgCtrlID(static_cast<int>(nID));
  // The two window bits are taken out, so code that needs WS_VISIBLE must read it from the
  // creation argument.
  m_dwStyle = dwStyle & ~(WS_CHILD | WS_VISIBLE);
  // Under a parent that is not a frame the bar remains a plain child window without a dock site.
  if (auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd)) frame->AddControlBar(this);
}

void CControlBar::OnDestroy() {
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
  CWnd::OnDestroy();
}

// ---------------------------------------------------------------------------
// Tool-bar resources

namespace {

// A static inside the function is built on first use, so registration also works from static
// initialisers of other files.
std::map<UINT, CToolBarResource>& ToolBarResources() {
  static std::map<UINT, CToolBarResource> resources;
  return resources;
}

// The strip with its top left colour left out.
QImage Transparent(const QImage& strip) {
  QImage image = strip.convertToFormat(QImage::Format_ARGB32);
  // A null strip has no pixel to read the mask from, so it is returned before the next step.
  if (image.isNull()) return image;
  // The top left pixel names the background. If it is opaque grey 0xFFC0C0C0, each pixel of
  // exactly that value becomes 0, which is fully transparent; a slightly different grey stays.
  const QRgb mask = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (line[x] == mask) line[x] = 0;
  }
  return image;
}

}  // namespace

void RegisterToolBarResource(UINT nIDResource, CToolBarResource resource) {
  ToolBarResources()[nIDResource] = std::move(resource);
}

bool FindToolBarResource(UINT nIDResource, CToolBarResource& out) {
  auto it = ToolBarResources().find(nIDResource);
  if (it == ToolBarResources().end()) return false;
  // The caller gets a copy, which a later registration under the same id does not change.
  out = it->second;
  return true;
}

// ---------------------------------------------------------------------------
// CToolBar

CToolBar::CToolBar() = default;
CToolBar::~CToolBar() = default;

QToolBar* CToolBar::GetToolBarWidget() const { return qobject_cast<QToolBar*>(GetSafeHwnd()); }

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD /*dwCtrlStyle*/, DWORD dwStyle, RECT /*rcBorders*/, UINT nID) {
  if (IsWindow() || !pParentWnd || !pParentWnd->IsWindow()) return FALSE;
  auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd);
  QWidget* parent = frame && frame->GetMainWindowWidget() ? frame->GetMainWindowWidget() : pParentWnd->GetSafeHwnd();
  auto* bar = new QToolBar(parent);
  // Qt's saveState and restoreState know tool bars by object name, so the name is made from the
  // id: id 7 gives "bar7".
  bar->setObjectName(QString("bar%1").arg(nID));
  bar->setIconSize(QSize(16, 15));
  bar->setFloatable(false);
  if (!SubclassWidget(bar)) {
    // A widget that was not taken over has no object to look after it, so it is deleted here.
    delete bar;
    return FALSE;
  }
  AttachToFrame(pParentWnd, nID, dwStyle);
  // AttachToFrame sets only the style field; this call makes the widget follow it.
  SetBarStyle(GetBarStyle());
  if (!(dwStyle & WS_VISIBLE)) bar->hide();
  return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
  QToolBar* bar = GetToolBarWidget();
  CToolBarResource resource;
  // Both checks come before the old buttons are removed, so an unknown resource leaves the bar as
  // it was.
  if (!bar || !FindToolBarResource(nIDResource, resource)) return FALSE;
  for (QAction* action : bar->actions()) {
    bar->removeAction(action);
    // Deletion is put off because the load may have been started by one of these very actions,
    // whose signal is still running.
    action->deleteLater();
  }
  m_actions.clear();
  CFrameWnd* frame = GetDockingFrame();
  // Each button's route holds this flag and gives no targets once the bar object is gone.
  const std::shared_ptr<bool> alive = m_alive;
  for (UINT id : resource.commands) {
    // Separators take a place in m_actions as well, so button indexes count them.
    if (id == 0) {
      m_actions.push_back(bar->addSeparator());
      continue;
    }
    QAction* action = bar->addAction(QString());
    SetActionCommandId(action, id);
    // The tip is the second line of the command's prompt.
    const CString prompt = LoadResString(id);
    // The prompt "Opens a file\nOpen" gives the tip "Open"; a prompt without a line break is used
    // whole.
    const int newline = prompt.Find('\n');
    const CString tip = newline >= 0 ? prompt.Mid(newline + 1) : prompt;
    action->setText(QString::fromUtf8(tip.GetString()));
    action->setToolTip(QString::fromUtf8(tip.GetString()));
    // The frame is taken at load time, so a bar must be docked before LoadToolBar for its buttons
    // to send commands.
    if (frame) {
      ConnectActionCommand(action, [frame, alive]() -> std::vector<CCmdTarget*> {
        if (!*alive) return {};
        return {frame};
      });
    }
    m_actions.push_back(action);
  }
  m_nResource = nIDResource;
  // Comes last, since it hands the pictures to the actions collected above.
  SetButtonPictures(resource.strip, resource.cx, resource.cy);
  return TRUE;
}

void CToolBar::SetButtonPictures(const QImage& strip, int cx, int cy) {
  QToolBar* bar = GetToolBarWidget();
  if (!bar || cx <= 0 || cy <= 0) return;
  const QImage image = Transparent(strip);
  // Counts pictures, not actions, because the strip has none for separators.
  int picture = 0;
  for (QAction* action : m_actions) {
    if (action->isSeparator()) continue;
    // A strip 40 wide with cx 16 holds two whole pictures, up to 32. The third button would need
    // 48 and keeps the icon it had.
    if (!image.isNull() && (picture + 1) * cx <= image.width())
      action->setIcon(QIcon(QPixmap::fromImage(image.copy(picture * cx, 0, cx, cy))));
    ++picture;
  }
  bar->setIconSize(QSize(cx, cy));
}

UINT CToolBar::GetItemID(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return 0;
  // A separator was given no command id, so the answer for it is 0, as for an index out of range.
  return GetActionCommandId(m_actions[static_cast<size_t>(nIndex)]);
}

int CToolBar::CommandToIndex(UINT nIDFind) const {
  // Id 0 is refused, as it would otherwise match the first separator.
  for (int i = 0; i < GetCount(); ++i)
    if (nIDFind != 0 && GetItemID(i) == nIDFind) return i;
  return -1;
}

QAction* CToolBar::GetButtonAction(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
  QAction* action = m_actions[static_cast<size_t>(nIndex)];
  // Null for separators makes the text functions pass over them.
  return action->isSeparator() ? nullptr : action;
}

void CToolBar::SetButtonText(int nIndex, LPCSTR text) {
  if (QAction* action = GetButtonAction(nIndex)) action->setText(QString::fromUtf8(text ? text : ""));
}

CString CToolBar::GetButtonText(int nIndex) const {
  QAction* action = GetButtonAction(nIndex);
  return action ? CString(action->text().toUtf8().constData()) : CString();
}

void CToolBar::UpdateButtonsCmdUI() {
  CFrameWnd* frame = GetDockingFrame();
  if (!frame) return;
  const std::vector<CCmdTarget*> route{frame};
  for (QAction* action : m_actions)
    if (!action->isSeparator()) UpdateActionCmdUI(action, route);
}

// ---------------------------------------------------------------------------
// CStatusBar

namespace {
constexpr int kPaneGap = 2;
// Added on both sides of a pane's width, so a pane of cx 50 is 56 wide.
constexpr int kPaneBorder = 3;

int TextWidth(const QWidget* w, const CString& text) {
  const QFontMetrics metrics(w ? w->font() : QApplication::font());
  return metrics.horizontalAdvance(QString::fromUtf8(text.GetString()));
}
}  // namespace

CStatusBar::CStatusBar() = default;
CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  if (IsWindow() || !pParentWnd || !pParentWnd->IsWindow()) return FALSE;
  // The window is made with no size; the panes are laid out again in OnSize when it gets one.
  if (!CWnd::CreateEx(0, "", WS_CHILD | (dwStyle & WS_VISIBLE), 0, 0, 0, 0, pParentWnd, nID)) return FALSE;
  QWidget* w = GetSafeHwnd();
  w->setMinimumHeight(QFontMetrics(w->font()).height() + 8);
  if (auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd); frame && frame->GetMainWindowWidget()) {
    auto* holder = new QStatusBar;
    holder->setSizeGripEnabled(true);
    // Moves the bar's window into the QStatusBar with a stretch factor, so it fills the width
    // beside the size grip. The main window then owns the holder.
    holder->addWidget(w, 1);
    frame->GetMainWindowWidget()->setStatusBar(holder);
    // Set before AttachToFrame, so that the frame finds the holder when it asks for the placed
    // widget.
    m_pHolder = holder;
  }
  AttachToFrame(pParentWnd, nID, dwStyle);
  return TRUE;
}

QWidget* CStatusBar::GetPlacedWidget() const { return m_pHolder ? m_pHolder : GetSafeHwnd(); }

void CStatusBar::ApplyPaneLook(Pane& pane) {
  if (!pane.label) return;
  // SBPS_NOBORDERS wins over SBPS_POPOUT when both are set.
  if (pane.style & SBPS_NOBORDERS) pane.label->setFrameStyle(QFrame::NoFrame);
  else if (pane.style & SBPS_POPOUT) pane.label->setFrameStyle(QFrame::Panel | QFrame::Raised);
  else pane.label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pane.label->setEnabled(!(pane.style & SBPS_DISABLED));
  pane.label->setAlignment(Qt::AlignVCenter | ((pane.style & SBPS_STRETCH) ? Qt::AlignLeft : Qt::AlignHCenter));
  pane.label->setText(pane.control ? QString() : QString::fromUtf8(pane.text.GetString()));
}

void CStatusBar::InsertPaneAt(int nIndex, UINT nID) {
  QWidget* w = GetSafeHwnd();
  if (!w) return;
  // An index past the end appends the pane, and a negative one puts it first.
  nIndex = std::clamp(nIndex, 0, GetCount());
  Pane pane;
  pane.id = nID;
  if (nID != 0) pane.text = LoadResString(nID);
  // The width is taken from the id's text once; SetPaneText does not change it, only SetPaneInfo
  // does.
  pane.cx = TextWidth(w, pane.text);
  pane.label = new QLabel(w);
  pane.label->setMargin(1);
  pane.label->show();
  ApplyPaneLook(pane);
  m_panes.insert(m_panes.begin() + nIndex, pane);
  LayoutPanes();
}

void CStatusBar::RemovePaneAt(int nIndex) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  // Only the label belongs to the pane. A control laid over it is not deleted.
  delete m_panes[static_cast<size_t>(nIndex)].label;
  m_panes.erase(m_panes.begin() + nIndex);
  LayoutPanes();
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  // The arguments are checked before the old panes go, so a refused call keeps them.
  if (!IsWindow() || nIDCount < 0 || (nIDCount > 0 && !lpIDArray)) return FALSE;
  while (GetCount() > 0) RemovePaneAt(GetCount() - 1);
  bool stretched = false;
  for (int i = 0; i < nIDCount; ++i) {
    InsertPaneAt(i, lpIDArray[i]);
    if (lpIDArray[i] == 0 && !stretched) {
      // The first message pane takes the room the others leave.
      Pane& pane = m_panes[static_cast<size_t>(i)];
      // The style is changed after InsertPaneAt has already laid out the panes, which is why the
      // layout runs once more after the loop.
      pane.style |= SBPS_STRETCH | SBPS_NOBORDERS;
      ApplyPaneLook(pane);
      stretched = true;
    }
  }
  LayoutPanes();
  return TRUE;
}

// Unlike in the tool bar, id 0 can be looked up here and finds the first pane with that id.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_panes[static_cast<size_t>(i)].id == nIDFind) return i;
  return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].id : 0;
}

void CStatusBar::GetItemRect(int nIndex, RECT* lpRect) const {
  if (!lpRect) return;
  *lpRect = RECT{0, 0, 0, 0};
  if (nIndex < 0 || nIndex >= GetCount() || !m_panes[static_cast<size_t>(nIndex)].label) return;
  // QRect's right and bottom are inclusive: a label at 0 with width 50 has right() 49, which gives
  // 50 here.
  const QRect r = m_panes[static_cast<size_t>(nIndex)].label->geometry();
  *lpRect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL /*bUpdate*/) {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  Pane& pane = m_panes[static_cast<size_t>(nIndex)];
  pane.text = lpszNewText ? lpszNewText : "";
  // Under a control the text is only stored; LayoutPanes puts it on the label once the control is
  // taken away.
  if (pane.label && !pane.control) pane.label->setText(QString::fromUtf8(pane.text.GetString()));
  return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].text : CString();
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  Pane& pane = m_panes[static_cast<size_t>(nIndex)];
  pane.id = nID;
  // Replaces all flags, so a stretching pane stays one only if SBPS_STRETCH is passed again.
  pane.style = nStyle;
  pane.cx = std::max(cxWidth, 0);
  ApplyPaneLook(pane);
  LayoutPanes();
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  // Cleared first, so an index out of range gives zeros.
  nID = nStyle = 0;
  cxWidth = 0;
  if (nIndex < 0 || nIndex >= GetCount()) return;
  const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
  nID = pane.id;
  nStyle = pane.style;
  cxWidth = pane.cx;
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].style : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  Pane& pane = m_panes[static_cast<size_t>(nIndex)];
  pane.style = nStyle;
  ApplyPaneLook(pane);
  LayoutPanes();
}

void CStatusBar::SetPaneControl(int nIndex, CWnd* pControl) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  // The pane keeps a plain pointer that later layouts follow, so pass null here before the control
  // object is deleted.
  m_panes[static_cast<size_t>(nIndex)].control = pControl;
  LayoutPanes();
}

CWnd* CStatusBar::GetPaneControl(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].control : nullptr;
}

void CStatusBar::OnSize(UINT nType, int cx, int cy) {
  CControlBar::OnSize(nType, cx, cy);
  LayoutPanes();
}

// Gives fixed panes their width and shares the rest among the stretching ones. For a width of 300
// with one stretching pane and two of cx 50, fixed is 2 * (50 + 6 + 2) = 116 and room is 300 - 116
// - 2 = 182. The panes then start at 0, 184 and 242, and the last ends at 298.
void CStatusBar::LayoutPanes() {
  QWidget* w = GetSafeHwnd();
  if (!w) return;
  const int height = w->height();
  int fixed = 0;
  int stretching = 0;
  for (const Pane& pane : m_panes) {
    if (pane.style & SBPS_STRETCH) ++stretching;
    else fixed += pane.cx + 2 * kPaneBorder + kPaneGap;
  }
  // Never below 0: in a narrow bar the stretching panes shrink to nothing and the fixed ones run
  // past the edge.
  const int room = std::max(0, w->width() - fixed - kPaneGap);
  int x = 0;
  for (Pane& pane : m_panes) {
    const int width = (pane.style & SBPS_STRETCH) ? room / std::max(stretching, 1) : pane.cx + 2 * kPaneBorder;
    if (pane.label) {
      pane.label->setGeometry(x, 1, width, std::max(height - 2, 0));
      // A control over the pane shows the pane's text itself.
      pane.label->setText(pane.control ? QString() : QString::fromUtf8(pane.text.GetString()));
    }
    if (pane.control && pane.control->GetSafeHwnd()) {
      QWidget* control = pane.control->GetSafeHwnd();
      // The position is in the bar's client area, so the control should be a child of the bar's
      // window. It is inset by a pixel from the label, whose border stays in view.
      control->setGeometry(x + 1, 2, std::max(width - 2, 0), std::max(height - 4, 0));
      control->raise();
    }
    x += width + kPaneGap;
  }
}

// ---------------------------------------------------------------------------
// CDockState

namespace {
// Profile "Main" and part "Bar0" give the section "Main-Bar0".
CString SectionOf(const char* profile, const char* part) { return CString::Formatted("%s-%s", profile, part); }
}  // namespace

void CDockState::LoadState(const char* lpszProfileName) {
  // Comes before the checks, so a load without a program object or name leaves an empty state, not
  // the old one.
  Clear();
  CWinApp* app = AfxGetApp();
  if (!app || !lpszProfileName) return;
  const CString summary = SectionOf(lpszProfileName, "Summary");
  const int count = static_cast<int>(app->GetProfileInt(summary.GetString(), "Bars", 0));
  // The limit keeps a damaged count in the profile from making the loop run for very long; the
  // inner list has the same one.
  for (int i = 0; i < count && i < 1000; ++i) {
    const CString section = SectionOf(lpszProfileName, CString::Formatted("Bar%d", i).GetString());
    const char* s = section.GetString();
    CControlBarInfo info;
    info.nBarID = app->GetProfileInt(s, "BarID", 0);
    // A missing value means visible, so an incomplete record does not hide its bar.
    info.bVisible = app->GetProfileInt(s, "Visible", 1) != 0;
    info.bFloating = app->GetProfileInt(s, "Floating", 0) != 0;
    info.bDockBar = app->GetProfileInt(s, "DockBar", 0) != 0;
    // The cast gives negative coordinates, which SaveState writes as int, their sign back.
    info.ptFloat.x = static_cast<int>(app->GetProfileInt(s, "FloatX", 0));
    info.ptFloat.y = static_cast<int>(app->GetProfileInt(s, "FloatY", 0));
    const int bars = static_cast<int>(app->GetProfileInt(s, "Bars", 0));
    for (int k = 0; k < bars && k < 1000; ++k)
      info.arrBarID.push_back(app->GetProfileInt(s, CString::Formatted("Bar#%d", k).GetString(), 0));
    m_arrBarInfo.push_back(std::move(info));
  }
}

void CDockState::SaveState(const char* lpszProfileName) const {
  CWinApp* app = AfxGetApp();
  if (!app || !lpszProfileName) return;
  for (size_t i = 0; i < m_arrBarInfo.size(); ++i) {
    const CControlBarInfo& info = m_arrBarInfo[i];
    const CString section = SectionOf(lpszProfileName, CString::Formatted("Bar%d", static_cast<int>(i)).GetString());
    const char* s = section.GetString();
    app->WriteProfileInt(s, "BarID", static_cast<int>(info.nBarID));
    app->WriteProfileInt(s, "Visible", info.bVisible ? 1 : 0);
    app->WriteProfileInt(s, "Floating", info.bFloating ? 1 : 0);
    app->WriteProfileInt(s, "DockBar", info.bDockBar ? 1 : 0);
    app->WriteProfileInt(s, "FloatX", info.ptFloat.x);
    app->WriteProfileInt(s, "FloatY", info.ptFloat.y);
    app->WriteProfileInt(s, "Bars", static_cast<int>(info.arrBarID.size()));
    for (size_t k = 0; k < info.arrBarID.size(); ++k)
      app->WriteProfileInt(s, CString::Formatted("Bar#%d", static_cast<int>(k)).GetString(),
                           static_cast<int>(info.arrBarID[k]));
  }
  // This count decides how many sections LoadState reads. Saving two bars after five leaves the
  // sections Bar2 to Bar4 in the profile, but they are not read again.
  app->WriteProfileInt(SectionOf(lpszProfileName, "Summary").GetString(), "Bars",
                       static_cast<int>(m_arrBarInfo.size()));
}
