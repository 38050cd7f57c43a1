#include "gearsui/GearsFrames.h"

#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

#include "core/StringTable.h"
#include "gearsdoc/GearsApp.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsui/DataView.h"
#include "gui/DocTemplateWnd.h"

namespace zovor {

namespace {

constexpr DWORD kToolBarStyle =
    WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
constexpr UINT kIndicators[] = {0, 59137, 59138, 59139};  // separator, CAP, NUM, SCRL

// The rulers of the gear drawing: decimals of any size, 32802 for the
// colours, no tips.
constexpr UINT kRulerColourMessage = 32802;

}  // namespace

// ---------------------------------------------------------------------------
// CChildFrame

CChildFrame::CChildFrame() { RegisterGearsResources(); }

CChildFrame::~CChildFrame() {
  if (m_pDataView && m_pDataView->IsWindow()) m_pDataView->DestroyWindow();
  if (m_pGearsView && m_pGearsView->IsWindow()) m_pGearsView->DestroyWindow();
}

std::unique_ptr<CMDIChildWnd> CChildFrame::CreateFor(CDocument& doc, CMDIFrameWnd& main) {
  auto* gear = dynamic_cast<CGearsDoc*>(&doc);
  if (!gear) return nullptr;
  auto frame = std::make_unique<CChildFrame>();
  if (!frame->LoadFrame(gear, &main)) return nullptr;
  return frame;
}

BOOL CChildFrame::LoadFrame(CGearsDoc* pDoc, CMDIFrameWnd* pMainFrame) {
  if (!pDoc || !pMainFrame) return FALSE;
  m_pDoc = pDoc;
  if (!Create(pDoc->GetTitle().GetString(), WS_CHILD | WS_VISIBLE | WS_CAPTION | FWS_ADDTOTITLE, nullptr, pMainFrame))
    return FALSE;
  if (QMainWindow* client = GetMainWindowWidget()) client->hide();
  CCreateContext context;
  context.m_pCurrentDoc = pDoc;
  if (!OnCreateClient(&context)) {
    DestroyWindow();
    return FALSE;
  }
  SetActiveDocument(pDoc);
  MDIMaximize();
  m_pDataView->OnInitialUpdate();
  m_pGearsView->OnInitialUpdate();
  return TRUE;
}

BOOL CChildFrame::OnCreateClient(CCreateContext* pContext) {
  // 1: one row, two columns.
  if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
  RECT client;
  GetClientRect(&client);
  m_wndSplitter.MoveWindow(0, 0, client.Width(), client.Height());
  const auto fail = [this] {
    m_wndSplitter.DestroyWindow();
    return FALSE;
  };
  // 2: the drawing with its rulers on the right.
  CRulerStyle style;
  if (CGearsApp* app = GearsApp()) {
    style.background = app->GetRulerBgColor();
    style.text = app->GetRulerFgColor();
  }
  style.fractions = false;
  style.labelLimit = 1e300;
  style.colourMessage = kRulerColourMessage;
  style.tips = false;
  style.createPane = [this](CRulerSplitterWnd& rulers, CCreateContext*) {
    m_pGearsView = std::make_unique<CGearsView>();
    m_pGearsView->SetDocument(m_pDoc);
    m_pGearsView->SetFrame(this);
    if (!m_pGearsView->Create(RECT{0, 0, 0, 0}, &rulers, static_cast<UINT>(rulers.IdFromRowCol(1, 1)))) return FALSE;
    rulers.SetPane(1, 1, m_pGearsView.get());
    return TRUE;
  };
  m_wndRulers.SetStyle(style);
  if (!m_wndRulers.CreateRulers(&m_wndSplitter, static_cast<UINT>(m_wndSplitter.IdFromRowCol(0, 1)), pContext))
    return fail();
  m_wndSplitter.SetPane(0, 1, &m_wndRulers);
  // 3: the data list on the left, 250 wide.
  m_pDataView = std::make_unique<CDataView>();
  m_pDataView->SetDocument(m_pDoc);
  if (!m_pDataView->Create(RECT{0, 0, kDataWidth, 100}, &m_wndSplitter,
                           static_cast<UINT>(m_wndSplitter.IdFromRowCol(0, 0))))
    return fail();
  m_wndSplitter.SetPane(0, 0, m_pDataView.get());
  m_wndSplitter.SetColumnInfo(0, kDataWidth, 0);
  m_wndSplitter.RecalcLayout();
  // 4: the drawing is the active pane.
  m_wndSplitter.SetActivePane(0, 1);
  return TRUE;
}

void CChildFrame::OnSize(UINT nType, int cx, int cy) {
  CMDIChildWnd::OnSize(nType, cx, cy);
  if (m_wndSplitter.IsWindow()) m_wndSplitter.MoveWindow(0, 0, cx, cy);
}

void CChildFrame::UpdateRulers(const CRulerInfo& info) {
  if (m_wndRulers.IsWindow()) m_wndRulers.UpdateRulers(info);
}

void CChildFrame::ShowRulers(bool show, bool remember) {
  if (!m_wndRulers.IsWindow()) return;
  m_wndRulers.ShowRulers(show);
  if (remember) m_bRulersVisible = show;
}

BOOL CChildFrame::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  // The frame's own commands, then the document's.
  if (CWnd::OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  return m_pDoc ? m_pDoc->OnCmdMsg(nID, nCode, pCmdUI) : FALSE;
}

void CChildFrame::OnClose() {
  CMDIFrameWnd* main = GetMDIFrame();
  CGearsApp* app = GearsApp();
  auto* docTemplate = app ? dynamic_cast<CMultiDocTemplate*>(app->GetGearTemplate()) : nullptr;
  if (docTemplate && main) {
    docTemplate->CloseDocumentWindow(this);
    return;
  }
  CMDIChildWnd::OnClose();
}

// ---------------------------------------------------------------------------
// CMainFrame

CMainFrame::CMainFrame() {
  RegisterGearsResources();
  MapFrameCommands();
}

CMainFrame::~CMainFrame() {
  auto& bars = ToolBars();
  bars.erase(std::remove(bars.begin(), bars.end(), &m_wndToolBar), bars.end());
}

std::vector<CToolBarEx*>& CMainFrame::ToolBars() {
  static std::vector<CToolBarEx*> bars;
  return bars;
}

BOOL CMainFrame::LoadFrame() {
  RegisterGearsResources();
  const CString title = LoadResString(IDR_MAINFRAME);
  if (!Create(title.IsEmpty() ? "Zovor" : title.GetString(), WS_OVERLAPPEDWINDOW, nullptr, nullptr)) return FALSE;
  CMenu menu;
  if (menu.LoadMenu(IDR_MAINFRAME)) SetMenu(&menu);
  LoadAccelTable(IDR_MAINFRAME);
  return TRUE;
}

int CMainFrame::OnCreate(CREATESTRUCT* lpCreateStruct) {
  if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // 1: the tool bar.
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, kToolBarStyle, RECT{0, 0, 0, 0}, kToolBarId) ||
      !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
    return -1;
  // 2: the caption with the version.
  if (!GetTitle().IsEmpty()) {
    SetTitle(CString::Formatted("%s (%s)", GetTitle().GetString(), CGearsApp::GetVersionText().GetString()));
    SetWindowText(GetTitle().GetString());
  }
  // 3: small and large pictures, the bar's name, the list of bars.
  m_wndToolBar.DoDefaultSetup(IDR_MAINFRAME, IDR_LARGE_BAR);
  m_wndToolBar.SetWindowText("Zovor options Toolbar");
  ToolBars().push_back(&m_wndToolBar);
  // 4: the status bar.
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusBarId) ||
      !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
    return -1;
  // The program's icon (129).
  if (QWidget* window = GetSafeHwnd()) window->setWindowIcon(QIcon(":/gearsui/icon129.png"));
  // 5: docking.
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndToolBar);
  return 0;
}

void CMainFrame::OnClose() {
  // The documents are asked first; one that refuses keeps the program.
  if (CGearsApp* app = GearsApp(); app && app->GetGearTemplate()) {
    auto* docTemplate = dynamic_cast<CMultiDocTemplate*>(app->GetGearTemplate());
    if (docTemplate) {
      if (!docTemplate->SaveAllModified()) return;
      docTemplate->CloseAllDocuments();
    }
  }
  DestroyWindow();
}

CGearsView* CMainFrame::GetActiveGearsView() const {
  auto* child = dynamic_cast<CChildFrame*>(MDIGetActive());
  if (!child) return nullptr;
  CDocument* doc = child->GetActiveDocument();
  if (!doc) return nullptr;
  for (CView* view : doc->GetViews())
    if (CGearsView* gears = CGearsView::FromDocumentView(view)) return gears;
  return nullptr;
}

void CMainFrame::MapFrameCommands() {
  // The view commands go to the active gear drawing; none: disabled.
  static constexpr UINT kViewCommands[] = {
      CGearsView::ID_REDRAW,     CGearsView::ID_ZOOM_CURSOR,      CGearsView::ID_ZOOM_IN_OR_OUT,
      CGearsView::ID_ZOOM_DYNAMIC, CGearsView::ID_ENTIRE_GEAR,    CGearsView::ID_ZOOM_IN,
      CGearsView::ID_ZOOM_OUT,   CGearsView::ID_PAN,              CGearsView::ID_SHOW_ONE_TOOTH,
      CGearsView::ID_SINGLE_TOOTH, CGearsView::ID_EDIT_COPY,      CGearsView::ID_EDIT_CUT,
      CGearsView::ID_EDIT_PASTE, CGearsView::ID_EDIT_UNDO,        CGearsView::ID_FILE_PRINT,
      CGearsView::ID_FILE_PRINT_DIRECT, CGearsView::ID_FILE_PRINT_PREVIEW};
  for (UINT id : kViewCommands) {
    MapCommand(id, [this, id] {
      if (CGearsView* view = GetActiveGearsView()) view->RunCommand(id);
    });
    MapUpdateCommandUI(id, [this, id](CCmdUI* pCmdUI) {
      BOOL enabled = FALSE, checked = FALSE;
      if (CGearsView* view = GetActiveGearsView()) view->GetCommandState(id, enabled, checked);
      pCmdUI->Enable(enabled);
      pCmdUI->SetCheck(checked ? 1 : 0);
    });
  }
  MapCommand(ID_FILE_NEW, [] {
    if (CGearsApp* app = GearsApp(); app && app->GetGearTemplate()) app->GetGearTemplate()->OpenDocumentFile(nullptr);
  });
  MapCommand(ID_FILE_OPEN, [] {
    if (CGearsApp* app = GearsApp()) app->OnFileOpen();
  });
  MapCommand(ID_APP_ABOUT, [] {
    if (CGearsApp* app = GearsApp()) app->OnAppAbout();
  });
  MapCommand(ID_APP_EXIT, [this] { OnClose(); });
  MapCommand(ID_TEXT_LABELS, [this] { SetToolBarText(CToolBarEx::toTextLabels); });
  MapCommand(ID_TEXT_RIGHT, [this] { SetToolBarText(CToolBarEx::toTextOnRight); });
  MapCommand(ID_TEXT_NONE, [this] { SetToolBarText(CToolBarEx::toNoTextLabels); });
  MapCommand(ID_ICONS_LARGE, [this] { SetToolBarIcons(CToolBarEx::ioLargeIcons); });
  MapCommand(ID_ICONS_SMALL, [this] { SetToolBarIcons(CToolBarEx::ioSmallIcons); });
  const auto anyLarge = [] {
    const auto& bars = ToolBars();
    return std::any_of(bars.begin(), bars.end(), [](CToolBarEx* b) { return b->HasLargeIcons(); });
  };
  MapCommand(ID_LARGE_BARS, [this, anyLarge] {
    SetToolBarIcons(anyLarge() ? CToolBarEx::ioSmallIcons : CToolBarEx::ioLargeIcons);
  });
  MapUpdateCommandUI(ID_LARGE_BARS, [anyLarge](CCmdUI* pCmdUI) {
    const auto& bars = ToolBars();
    pCmdUI->SetCheck(anyLarge() ? 1 : 0);
    pCmdUI->Enable(std::any_of(bars.begin(), bars.end(), [](CToolBarEx* b) { return b->IsWindowVisible(); }));
  });
}

void CMainFrame::AfterToolBarChange() {
  for (CToolBarEx* bar : ToolBars()) bar->SaveState();
  RecalcLayout();
}

void CMainFrame::SetToolBarText(int option) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (CToolBarEx* bar : ToolBars()) bar->SetTextOptions(option);
  AfterToolBarChange();
  QApplication::restoreOverrideCursor();
}

void CMainFrame::SetToolBarIcons(int option) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (CToolBarEx* bar : ToolBars()) bar->SetIconOptions(option);
  AfterToolBarChange();
  QApplication::restoreOverrideCursor();
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) { return CMDIFrameWnd::OnCmdMsg(nID, nCode, pCmdUI); }

}  // namespace zovor
