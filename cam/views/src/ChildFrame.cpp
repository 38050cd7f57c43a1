/*
 * Builds and runs the window of one CAM document. Nested splitters hold three lists on the left
 * and, on the right, a ruler-framed group of four graphics views above the NC text. LoadFrame
 * creates the window and calls OnCreateClient, which makes the panes from the outside in and gives
 * each the document and this frame before its first update. Commands and messages are mapped in
 * the constructor; OnCmdMsg then offers a command to the frame, the command table, the active
 * graphics view and the document, in that order. Pane sizes are read from the settings at creation
 * and written back when the window is destroyed.
 */
#include "views/ChildFrame.h"
#include "views/MainFrame.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <cstdio>
#include <new>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixInsert.h"
#include "camapp/OmbrixShell.h"
#include "core/CObject.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "gui/DocTemplateWnd.h"
#include "views/FrameCommands.h"
#include "views/GeomView.h"
#include "views/MyToolTip.h"
#include "views/NotexDlg.h"
#include "views/ProgView.h"
#include "views/ProgramTreeView.h"
#include "views/TextView.h"
#include "views/ToolView.h"

namespace {

constexpr int kBar = 5;

COmbrixApp* App() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

// The static makes the strings register once, however many document windows are opened.
void RegisterChildFrameStrings() {
  static const bool registered = [] {
    (void)AppStringTable().AddResource(
        "34042 \"Wskazana opcja (Status/Zmienne/Menu Wizualne) zostanie wyświetlona przy następnym uruchomieniu "
        "programu Ombrix.\"\n"
        "34753 \"Moduł toczenia zmienił się znacznie od czasu ostatniego zapisu tego pliku.\\nPrzejrzyj pracę przed "
        "wygenerowaniem programu, zwłaszcza każdą operację z nożami do rowków.\\nEdytuj te narzędzia i sprawdź ich "
        "wymiary.\"\n"
        "34620 \"Displays X axis position\"\n"
        "34625 \"Displays Y axis position\"\n");
    return true;
  }();
  (void)registered;
}

}  // namespace

// ---------------------------------------------------------------------------
// C4WaySplitterWnd

C4WaySplitterWnd::C4WaySplitterWnd() {
  SetSplitterBars(0, 0);
  SetSplitterGaps(1, 1);
}

// All four views are made at once, also for the unsplit state, so that SetSplit only has to change
// sizes. On FALSE the panes already made stay, and the caller has to tear the window down.
BOOL C4WaySplitterWnd::Create(CWnd* pParent, UINT nID, CCreateContext* pContext) {
  if (!CreateStatic(pParent, 2, 2, WS_CHILD | WS_VISIBLE, nID)) return FALSE;
  const CRuntimeClass* viewClass = pContext ? pContext->m_pNewViewClass : nullptr;
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col)
      if (!CreateView(row, col, viewClass, SIZE{0, 0}, pContext)) return FALSE;
  SetSplit(false);
  return TRUE;
}

// Unsplit, row 0 and column 0 get size 0, so pane (1, 1) fills the area and becomes the active
// one. Split, each row and column gets half, rounded down (a height of 401 gives 200 and 200), and
// pane (0, 0) becomes active. GetGraphicsView follows the active pane, so a switch also changes
// which view receives commands and feeds the rulers.
void C4WaySplitterWnd::SetSplit(bool split) {
  m_bSplit = split;
  RECT client{0, 0, 0, 0};
  if (IsWindow()) GetClientRect(&client);
  if (split) {
    SetSplitterBars(kBar, kBar);
    SetSplitterGaps(kBar, kBar);
    for (int i = 0; i < 2; ++i) {
      SetRowInfo(i, client.Height() / 2, 0);
      SetColumnInfo(i, client.Width() / 2, 0);
    }
    SetActivePane(0, 0);
  } else {
    SetSplitterBars(0, 0);
    SetSplitterGaps(1, 1);
    SetRowInfo(0, 0, 0);
    SetColumnInfo(0, 0, 0);
    SetActivePane(1, 1);
  }
  RecalcLayout();
}

// Unsplit, the mouse is kept from the base class, so the collapsed panes cannot be dragged open.
void C4WaySplitterWnd::OnLButtonDown(UINT nFlags, POINT point) {
  if (m_bSplit) CSplitterWnd::OnLButtonDown(nFlags, point);
}

void C4WaySplitterWnd::OnMouseMove(UINT nFlags, POINT point) {
  if (m_bSplit) CSplitterWnd::OnMouseMove(nFlags, point);
}

// ---------------------------------------------------------------------------
// CEditSplitterWnd

CEditSplitterWnd::CEditSplitterWnd() {
  SetSplitterBars(0, 0);
  SetSplitterGaps(1, 1);
}

void CEditSplitterWnd::ShowNcPane(bool show) {
  RECT client{0, 0, 0, 0};
  if (IsWindow()) GetClientRect(&client);
  const int height = client.Height();
  if (show) {
    int nc = 0;
    int min = 0;
    GetRowInfo(1, nc, min);
    // A pane already open keeps the height the user dragged it to. One marked as shown but without
    // height, for instance because it was opened while the window had none, is sized anew.
    if (nc >= 1 && m_bNcShown) return;
    // Four fifths for the graphics, the rest for the text: a height of 603 gives 482 and 121.
    // Taking the second as a difference keeps the rounding loss out of the sum.
    SetRowInfo(0, height * 4 / 5, 0);
    SetRowInfo(1, height - height * 4 / 5, 0);
    SetSplitterBars(kBar, kBar);
    SetSplitterGaps(kBar, kBar);
  } else {
    SetRowInfo(0, height, 0);
    SetRowInfo(1, 0, 0);
    SetSplitterBars(0, 0);
    SetSplitterGaps(1, 1);
  }
  // Must be set before RecalcLayout, which reads it: with the old value false, the row just opened
  // would be set back to 0.
  m_bNcShown = show;
  RecalcLayout();
}

// While the NC pane is hidden, each layout gives the whole height to row 0 again, so resizing the
// window cannot bring the pane back.
void CEditSplitterWnd::RecalcLayout() {
  if (!m_bNcShown && IsWindow()) {
    RECT client;
    GetClientRect(&client);
    SetRowInfo(0, client.Height(), 0);
    SetRowInfo(1, 0, 0);
  }
  CSplitterWnd::RecalcLayout();
}

void CEditSplitterWnd::OnLButtonDown(UINT nFlags, POINT point) {
  if (m_bNcShown) CSplitterWnd::OnLButtonDown(nFlags, point);
}

void CEditSplitterWnd::OnMouseMove(UINT nFlags, POINT point) {
  if (m_bNcShown) CSplitterWnd::OnMouseMove(nFlags, point);
}

// ---------------------------------------------------------------------------
// CChildFrame: creation

CChildFrame::CChildFrame() {
  RegisterChildFrameStrings();
  RegisterGeomView();
  MapFrameCommands();
  MapFrameMessages();
}

// The panes made directly by this class, not by a splitter's CreateView, are owned here, so their
// windows are destroyed here while the objects still exist.
CChildFrame::~CChildFrame() {
  if (m_pNotes) m_pNotes->Close();
  for (auto& pane : m_pListPanes)
    if (pane && pane->IsWindow()) pane->DestroyWindow();
  if (m_pNcPane && m_pNcPane->IsWindow()) m_pNcPane->DestroyWindow();
}

// FALSE on a null argument or when any part could not be made; the caller then drops the frame.
// The document pointer is stored first because the pane callbacks below use it.
BOOL CChildFrame::LoadFrame(COmbrixDoc* pDoc, CMDIFrameWnd* pMainFrame) {
  if (!pDoc || !pMainFrame) return FALSE;
  m_pDoc = pDoc;
  // A visible, maximised child captioned with the document's title.
  if (!Create(pDoc->GetTitle().GetString(), WS_CHILD | WS_VISIBLE | WS_CAPTION | FWS_ADDTOTITLE, nullptr,
              pMainFrame))
    return FALSE;
  // The splitters fill the frame; it has no bars of its own.
  if (QMainWindow* client = GetMainWindowWidget()) client->hide();
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(COmbrixView);
  context.m_pCurrentDoc = pDoc;
  // Gives each view made through CreateView its document and frame. The lists get their first
  // update right here; the graphics views wait until the end of OnCreateClient, when the rulers
  // that update may switch exist.
  context.m_initView = [this](CWnd& view) {
    if (auto* graphics = dynamic_cast<COmbrixView*>(&view)) {
      graphics->SetDocument(m_pDoc);
      graphics->SetFrame(this);
    } else if (auto* geometries = dynamic_cast<CGeomView*>(&view)) {
      geometries->SetDocument(m_pDoc);
      geometries->SetFrame(this);
      geometries->OnInitialUpdate();
    }
    if (auto* tools = dynamic_cast<CToolView*>(&view)) {
      tools->SetDocument(m_pDoc);
      tools->SetFrame(this);
      tools->OnInitialUpdate();
    }
  };
  if (!OnCreateClient(&context)) {
    // m_bClientMade is still false at this point, so a half-built window does not overwrite the
    // stored pane sizes.
    DestroyWindow();
    return FALSE;
  }
  SetActiveDocument(pDoc);
  MDIMaximize();
  return TRUE;
}

BOOL CChildFrame::OnCreateClient(CCreateContext* pContext) {
  // 1: the main splitter.
  if (!m_wndMain.CreateStatic(this, 1, 2)) return FALSE;
  RECT client;
  GetClientRect(&client);
  m_wndMain.MoveWindow(0, 0, client.Width(), client.Height());
  // 2: the stored sizes.
  CPanePositions record = kDefaultPanePositions;
  if (!LoadPanePositions(record)) record = kDefaultPanePositions;
  // Places in the record: 1 and 2 are the widths of the main columns, 3 to 5 the heights of the
  // three lists, 6 and 7 those of graphics and NC text. The last two are saved but not applied
  // here, since the NC pane starts hidden.
  m_wndMain.SetColumnInfo(0, record[1], 0);
  m_wndMain.SetColumnInfo(1, record[2], 0);
  // Everything made so far lies inside the main splitter, so each later failure destroys that one
  // window and reports FALSE.
  const auto fail = [this] {
    m_wndMain.DestroyWindow();
    return FALSE;
  };
  // 3: the lists on the left.
  if (!m_wndList.CreateStatic(&m_wndMain, 3, 1, WS_CHILD | WS_VISIBLE,
                              static_cast<UINT>(m_wndMain.IdFromRowCol(0, 0))))
    return fail();
  // The loop below finds its view classes by name, so this class has to be registered before it.
  CRuntimeClass::Register(RUNTIME_CLASS(CToolView));
  const char* listClasses[2] = {"CGeomView", "CToolView"};
  for (int row = 0; row < 2; ++row) {
    if (!m_wndList.CreateView(row, 0, CRuntimeClass::FromName(listClasses[row]), SIZE{record[1], record[3 + row]},
                              pContext))
      return fail();
  }
  const UINT operationsId = static_cast<UINT>(m_wndList.IdFromRowCol(2, 0));
  const RECT none{0, 0, record[1], record[5]};
  const int options = App() ? App()->GetSetupFileOption() : 113;
  // A generic lambda, as the setting picks one of two classes for the same place. These views are
  // made without CreateView, so m_initView does not serve them and the same three calls are
  // repeated here. Ownership moves to m_pListPanes only after the window was created; on failure
  // the view is freed with the argument.
  const auto makeOperations = [&](auto view) {
    if (!view->Create(none, &m_wndList, operationsId)) return false;
    view->SetDocument(m_pDoc);
    view->SetFrame(this);
    view->OnInitialUpdate();
    m_pListPanes[2] = std::move(view);
    return true;
  };
  if (!((options & kProgramTreeBit) ? makeOperations(std::make_unique<CProgramTreeView>())
                                    : makeOperations(std::make_unique<CProgView>())))
    return fail();
  // The splitter did not create this pane itself and has to be told about it.
  m_wndList.SetPane(2, 0, m_pListPanes[2].get());
  for (int row = 0; row < 3; ++row) m_wndList.SetRowInfo(row, record[3 + row], 0);
  // 4: the graphics area with its rulers over the NC pane.
  if (!m_wndEdit.CreateStatic(&m_wndMain, 2, 1, WS_CHILD | WS_VISIBLE, static_cast<UINT>(m_wndMain.IdFromRowCol(0, 1))))
    return fail();
  CRulerStyle style;
  // Without the application object the style keeps its own defaults. Only the value 1 turns the
  // tips on.
  if (COmbrixApp* app = App()) {
    style.background = app->GetRulerBgColor();
    style.text = app->GetRulerFgColor();
    style.fractions = app->GetRulerFractions() != 0;
    style.tips = app->GetShowTips() == 1;
  }
  style.colourMessage = WM_RULER_COLOURS;
  style.fractionsMessage = WM_RULER_FRACTIONS;
  style.tipMessage = WM_SHOW_TIP;
  style.horizontalTip = IDS_HORIZONTAL_RULER_TIP;
  style.verticalTip = IDS_VERTICAL_RULER_TIP;
  // The ruler splitter calls this for its inner place (1, 1), which puts the four graphics views
  // inside the rulers.
  style.createPane = [this](CRulerSplitterWnd& rulers, CCreateContext* context) {
    return m_wndFourWay.Create(&rulers, static_cast<UINT>(rulers.IdFromRowCol(1, 1)), context);
  };
  CRulerSplitterWnd& rulers = m_wndEdit.GetRulers();
  rulers.SetStyle(style);
  if (!rulers.CreateRulers(&m_wndEdit, static_cast<UINT>(m_wndEdit.IdFromRowCol(0, 0)), pContext)) return fail();
  m_pNcPane = std::make_unique<CTextView>();
  if (!m_pNcPane->Create(RECT{0, 0, 0, 0}, &m_wndEdit, static_cast<UINT>(m_wndEdit.IdFromRowCol(1, 0)))) return fail();
  m_pNcPane->SetDocument(m_pDoc);
  m_pNcPane->SetFrame(this);
  m_wndEdit.SetPane(1, 0, m_pNcPane.get());
  // Outer splitter first: ShowNcPane works from the client height of m_wndEdit, which is known
  // only once the main splitter has placed it.
  m_wndMain.RecalcLayout();
  m_wndList.RecalcLayout();
  m_wndEdit.ShowNcPane(false);
  m_wndEdit.SetActivePane(0, 0);
  // The graphics views' first update shows the rulers by the setting.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col)
      if (auto* view = dynamic_cast<COmbrixView*>(m_wndFourWay.GetPane(row, col))) view->OnInitialUpdate();
  m_pNcPane->OnInitialUpdate();
  // Set last: from here on the pane sizes are real ones, and DestroyWindow may store them.
  m_bClientMade = true;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Panes

std::unique_ptr<CMDIChildWnd> CChildFrame::CreateFor(CDocument& doc, CMDIFrameWnd& main) {
  auto* program = dynamic_cast<COmbrixDoc*>(&doc);
  if (!program) return nullptr;
  auto frame = std::make_unique<CChildFrame>();
  if (!frame->LoadFrame(program, &main)) return nullptr;
  return frame;
}

CChildFrame* CChildFrame::FindFrame(const CMDIFrameWnd& main, const CDocument* pDoc) {
  QMdiArea* area = main.GetMdiArea();
  if (!area || !pDoc) return nullptr;
  for (QMdiSubWindow* sub : area->subWindowList()) {
    // The MDI area also holds windows of other kinds, such as script editors; the cast gives null
    // for them and they are passed over.
    auto* frame = dynamic_cast<CChildFrame*>(CWnd::FromWidget(sub->widget()));
    if (frame && frame->m_pDoc == pDoc) return frame;
  }
  return nullptr;
}

// Without an active pane the answer is (1, 1), the one that fills the area when unsplit. Null is
// possible before the views exist, and callers here test for it.
COmbrixView* CChildFrame::GetGraphicsView() const {
  CWnd* pane = m_wndFourWay.GetActivePane();
  if (!pane) pane = m_wndFourWay.GetPane(1, 1);
  return dynamic_cast<COmbrixView*>(pane);
}

COmbrixDoc* CChildFrame::GetFrameDocument() const {
  COmbrixView* view = GetGraphicsView();
  return view ? view->GetDocument() : m_pDoc;
}

CWnd* CChildFrame::GetListPane(int row) const { return m_wndList.GetPane(row, 0); }
CTextView* CChildFrame::GetNcPane() const { return m_pNcPane.get(); }

// All or nothing: a text such as "32,200,600" yields three numbers, not eight, and returns false
// with record untouched. The values themselves are not checked for range.
bool CChildFrame::LoadPanePositions(CPanePositions& record) {
  const CWinApp* app = AfxGetApp();
  if (!app) return false;
  const CString text = app->GetProfileString("Settings", "PanePos", "");
  if (text.IsEmpty()) return false;
  CPanePositions read{};
  if (std::sscanf(text.GetString(), "%d,%d,%d,%d,%d,%d,%d,%d", &read[0], &read[1], &read[2], &read[3], &read[4],
                  &read[5], &read[6], &read[7]) != 8)
    return false;
  record = read;
  return true;
}

CPanePositions CChildFrame::GetPanePositions() const {
  // Place 0 is written as the constant 32, and OnCreateClient does not use it. The minimum sizes
  // are fetched only because the calls deliver them.
  CPanePositions record{32, 0, 0, 0, 0, 0, 0, 0};
  int min = 0;
  m_wndMain.GetColumnInfo(0, record[1], min);
  m_wndMain.GetColumnInfo(1, record[2], min);
  for (int row = 0; row < 3; ++row) m_wndList.GetRowInfo(row, record[3 + static_cast<size_t>(row)], min);
  m_wndEdit.GetRowInfo(0, record[6], min);
  m_wndEdit.GetRowInfo(1, record[7], min);
  return record;
}

void CChildFrame::SavePanePositions(const CPanePositions& record) {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  app->WriteProfileString("Settings", "PanePos",
                          CString::Formatted("%d,%d,%d,%d,%d,%d,%d,%d", record[0], record[1], record[2], record[3],
                                             record[4], record[5], record[6], record[7])
                              .GetString());
}

BOOL CChildFrame::DestroyWindow() {
  if (m_pNotes) m_pNotes->Close();
  // A minimised document window keeps the sizes of the last one shown.
  const QWidget* sub = IsWindow() ? GetSafeHwnd()->parentWidget() : nullptr;
  // The minimised state may belong to the MDI sub window around the frame's widget, so both are
  // asked.
  const bool minimised = IsIconic() || (sub && sub->isMinimized());
  // Has to come before the base class destroys the window, since the sizes are read from the live
  // splitters.
  if (IsWindow() && m_bClientMade && !minimised) SavePanePositions(GetPanePositions());
  // A second call then finds nothing to save.
  m_bClientMade = false;
  return CMDIChildWnd::DestroyWindow();
}

void CChildFrame::OnSize(UINT nType, int cx, int cy) {
  CMDIChildWnd::OnSize(nType, cx, cy);
  if (m_wndMain.IsWindow()) m_wndMain.MoveWindow(0, 0, cx, cy);
}

void CChildFrame::OnClose() {
  // Closing the window closes the document once it agrees.
  if (auto* docTemplate = m_pDoc ? dynamic_cast<CMultiDocTemplate*>(m_pDoc->GetDocTemplate()) : nullptr;
      docTemplate && docTemplate->GetFrameOf(m_pDoc) == this) {
    // The template closes the document together with this window, so the base handler must not run
    // as well. The branch is taken only if this frame is the one the template lists for the
    // document.
    docTemplate->CloseDocumentWindow(this);
    return;
  }
  // Without such a template the save question is asked here; a refusal leaves the window open.
  if (m_pDoc && !m_pDoc->SaveModified()) return;
  CMDIChildWnd::OnClose();
}

// ---------------------------------------------------------------------------
// Rulers

void CChildFrame::ShowRulers(bool show) {
  if (m_wndEdit.GetRulers().IsWindow()) m_wndEdit.GetRulers().ShowRulers(show);
}

void CChildFrame::UpdateRulerInfo(const COmbrixView& sender, const CRulerInfo& info) {
  // Each of the four views may report, but only the active one moves the rulers; otherwise a
  // redraw of another pane would replace its scale.
  if (&sender == GetGraphicsView() && m_wndEdit.GetRulers().IsWindow()) m_wndEdit.GetRulers().UpdateRulers(info);
}

// ---------------------------------------------------------------------------
// Notes

void CChildFrame::OpenNotes() {
  // One notes window per frame: a second request only brings the focus back to it.
  if (m_pNotes) {
    m_pNotes->SetFocus();
    return;
  }
  auto* notes = new (std::nothrow) CNotexDlg(this);
  if (!notes) return;
  POINT at{20, 20};
  if (COmbrixView* view = GetGraphicsView(); view && view->IsWindow()) {
    RECT r;
    view->GetWindowRect(&r);
    at = POINT{r.left, r.top};
  }
  notes->m_x = at.x;
  notes->m_y = at.y;
  notes->SetDocument(m_pDoc);
  // Stored before Create and taken back if that fails, so that the member does not keep pointing
  // at the deleted dialog.
  m_pNotes = notes;
  if (!notes->Create()) {
    m_pNotes = nullptr;
    delete notes;
  }
}

// ---------------------------------------------------------------------------
// Commands

void CChildFrame::MapFrameCommands() {
  MapCommand(ID_SHOW_NC_PANE, [this] { m_wndEdit.ShowNcPane(!m_wndEdit.IsNcPaneShown()); });
  MapUpdateCommandUI(ID_SHOW_NC_PANE, [this](CCmdUI* ui) {
    ui->Enable(NoRunInProgress());
    ui->SetCheck(m_wndEdit.IsNcPaneShown() ? 1 : 0);
  });
  MapCommand(ID_SHOW_RULERS, [this] {
    if (COmbrixApp* app = App()) {
      app->SetRulerVisible(app->GetRulerVisible() ? 0 : 1);
      COmbrixView* view = GetGraphicsView();
      // The setting is switched in any case, but in view plane 4 the rulers stay hidden even when
      // it is on. Only this window's rulers follow at once.
      ShowRulers(app->GetRulerVisible() != 0 && !(view && view->GetViewPlane() == 4));
    }
  });
  MapUpdateCommandUI(ID_SHOW_RULERS, [this](CCmdUI* ui) {
    ui->Enable(!m_wndFourWay.IsSplit() && NoRunInProgress());
    ui->SetCheck(App() && App()->GetRulerVisible() ? 1 : 0);
  });
  MapCommand(ID_RULER_FRACTIONS, [this] {
    COmbrixApp* app = App();
    if (!app) return;
    const int on = app->GetRulerFractions() ? 0 : 1;
    app->SetRulerFractions(on);
    // Unlike the ruler switch, this goes to every window under the main frame, so the rulers of
    // all open documents change together.
    if (CWnd* main = GetMDIFrame()) main->SendMessageToDescendants(WM_RULER_FRACTIONS, static_cast<WPARAM>(on), 0);
  });
  MapUpdateCommandUI(ID_RULER_FRACTIONS, [](CCmdUI* ui) {
    ui->Enable(NoRunInProgress());
    ui->SetCheck(App() && App()->GetRulerFractions() ? 1 : 0);
  });
  // The panels of the main window are built at start-up: a change shows
  // at the next start.
  struct Option {
    UINT id;
    int (COmbrixApp::*get)() const;
    BOOL (COmbrixApp::*set)(int);
  };
  static constexpr Option kOptions[] = {
      {ID_STATUS_MENU, &COmbrixApp::GetStatusMenu, &COmbrixApp::SetStatusMenu},
      {ID_VARIABLES_MENU, &COmbrixApp::GetVariablesMenu, &COmbrixApp::SetVariablesMenu},
      {ID_VISUAL_MENU, &COmbrixApp::GetVisualMenu, &COmbrixApp::SetVisualMenu},
  };
  for (const Option& option : kOptions) {
    // The option is captured by value, since the handler runs long after the loop. The two member
    // pointers let one handler serve three settings: read, invert, store.
    MapCommand(option.id, [option] {
      COmbrixApp* app = App();
      if (!app) return;
      const int on = (app->*option.get)() ? 0 : 1;
      (app->*option.set)(on);
      // The notice about the next start comes only when an option is switched on.
      if (on) AfxMessageBox(IDS_NEXT_START, MB_ICONINFORMATION);
    });
  }
  // Shown as ticked and greyed whatever the stored setting says.
  MapUpdateCommandUI(ID_STATUS_MENU, [](CCmdUI* ui) {
    ui->SetCheck(1);
    ui->Enable(FALSE);
  });
  MapUpdateCommandUI(ID_VARIABLES_MENU, [](CCmdUI* ui) {
    ui->SetCheck(App() && App()->GetVariablesMenu() ? 1 : 0);
    ui->Enable(NoRunInProgress());
  });
  MapUpdateCommandUI(ID_VISUAL_MENU, [](CCmdUI* ui) {
    COmbrixApp* app = App();
    ui->SetCheck(app && app->GetVisualMenu() ? 1 : 0);
    // The command is offered only if the start page of the visual menu exists on disk, which is
    // looked up at every update.
    const bool page = app && QFileInfo::exists(QString::fromUtf8(
                                 (app->GetVisualInterfaceFolder() + "/IndexMilling.htm").GetString()));
    ui->Enable(page && NoRunInProgress());
  });
  MapCommand(ID_NOTES, [this] { OpenNotes(); });
  MapUpdateCommandUI(ID_NOTES, [](CCmdUI* ui) { ui->Enable(TRUE); });
  for (UINT id : {UINT{ID_EXTERNAL_MILLING}, UINT{ID_EXTERNAL_TURNING}}) {
    MapCommand(id, [this, id] {
      CString name;
      if (ChooseExternalCommand(name)) InsertExternalCommand(id, name);
    });
    MapUpdateCommandUI(id, [this, id](CCmdUI* ui) { ui->Enable(m_pDoc && m_pDoc->IsInsertCommandEnabled(id)); });
  }
}

// FALSE on cancel or when the chosen file has no base name; name is then unchanged. Just the last
// suffix is replaced: "Drill.v2.so" becomes "Drill.v2.dll". The folder is dropped.
BOOL CChildFrame::ChooseExternalCommand(CString& name) {
  COmbrixFileRequest request;
  request.open = TRUE;
  request.defaultExtension = "*.so";
  request.filter = "Ombrix external commands (*.dll)|*.so|";
  const CString folder = App() ? App()->GetExternalCommandsFolder() : CString();
  request.file = folder.IsEmpty() ? CString("*.so") : folder + "/*.so";
  request.placesFolder = folder;
  if (!GetOmbrixShell().ShowFileDialog(request)) return FALSE;
  // The program keeps the module's name in its stored form.
  QFileInfo chosen(QString::fromUtf8(request.file.GetString()));
  const CString base = chosen.completeBaseName().toUtf8().constData();
  if (base.IsEmpty()) return FALSE;
  name = base + ".dll";
  return TRUE;
}

// Without a graphics view the command is still inserted, with a null drawing layer.
void CChildFrame::InsertExternalCommand(UINT id, const CString& name) {
  if (!m_pDoc) return;
  COmbrixView* view = GetGraphicsView();
  m_pDoc->InsertCommand(id, view ? &view->GetDrawingLayer() : nullptr, name.GetString());
}

// 0 means no external command fits the machine type, and the message handler below then refuses
// the request.
UINT CChildFrame::ExternalCommandOfKind() const {
  if (!m_pDoc) return 0;
  switch (m_pDoc->m_nMachineType) {
    case 1: return ID_EXTERNAL_MILLING;
    case 2: return ID_EXTERNAL_TURNING;
    default: return 0;
  }
}

BOOL CChildFrame::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  // The frame's own commands, then the document's rows, then the graphics
  // view, then the document itself.
  if (CWnd::OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  // A command found in the table ends here even when disabled, so neither the view nor the
  // document can carry it out instead. Rows without a checked function leave the tick mark as it
  // is.
  if (const CFrameCommandRow* row = FindFrameCommand(nID); row && m_pDoc) {
    const bool enabled = row->enabled(*m_pDoc, nID);
    if (nCode == CN_UPDATE_COMMAND_UI && pCmdUI) {
      pCmdUI->Enable(enabled);
      if (row->checked) pCmdUI->SetCheck(row->checked(*m_pDoc, nID) ? 1 : 0);
    } else if (nCode == CN_COMMAND && enabled) row->run(*m_pDoc, row->passesView ? GetGraphicsView() : nullptr, nID);
    return TRUE;
  }
  if (COmbrixView* view = GetGraphicsView()) {
    BOOL enabled = FALSE;
    BOOL checked = FALSE;
    // The view first says whether it knows the command; false passes it on to the document. A
    // known but disabled one is used up here, as with the table.
    if (view->GetCommandState(nID, enabled, checked)) {
      if (nCode == CN_UPDATE_COMMAND_UI && pCmdUI) {
        pCmdUI->Enable(enabled);
        pCmdUI->SetCheck(checked ? 1 : 0);
      } else if (nCode == CN_COMMAND && enabled) {
        view->RunCommand(nID);
      }
      return TRUE;
    }
  }
  return m_pDoc ? m_pDoc->OnCmdMsg(nID, nCode, pCmdUI) : FALSE;
}

// ---------------------------------------------------------------------------
// Messages

void CChildFrame::MapFrameMessages() {
  MapMessage(WM_TEXT_LOADED, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    // The message names the pane that loaded its text, and a frame reacts only to its own. wParam
    // 0 hides the pane, anything else shows it.
    if (m_wndEdit.IsWindow() && reinterpret_cast<CWnd*>(lParam) == m_wndEdit.GetPane(1, 0))
      m_wndEdit.ShowNcPane(wParam != 0);
    return 1;
  });
  MapMessage(WM_SHOW_NOTES, [this](WPARAM wParam, LPARAM) -> LRESULT {
    if (m_pDoc && reinterpret_cast<CDocument*>(wParam) == m_pDoc) OpenNotes();
    return 1;
  });
  MapMessage(WM_TITLE_CHANGE, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    // Only an open notes window of this very document reacts. With a text in lParam the window is
    // renamed; with null the notes are saved into the document.
    if (!m_pNotes || reinterpret_cast<CDocument*>(wParam) != m_pDoc) return 1;
    if (lParam) m_pNotes->SetTitle(reinterpret_cast<const char*>(lParam));
    else m_pNotes->SaveNotes(m_pDoc);
    return 1;
  });
  MapMessage(WM_INSERT_EXTERNAL_COMMAND, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    // lParam must be the frame's address as a CMDIChildWnd pointer. The class has more than one
    // base, so the address converted to another base may differ and the comparison would fail. 0
    // tells the sender that this frame did not take the request.
    if (lParam != reinterpret_cast<LPARAM>(static_cast<CMDIChildWnd*>(this))) return 0;
    const UINT id = ExternalCommandOfKind();
    if (id == 0 || !wParam) return 0;
    InsertExternalCommand(id, reinterpret_cast<const char*>(wParam));
    return 1;
  });
  MapMessage(WM_OLD_VERSION_LOADED, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (lParam != reinterpret_cast<LPARAM>(static_cast<CMDIChildWnd*>(this))) return 0;
    // The 1 returned below says that the message reached the right frame, also when the document
    // did not match and no warning was shown.
    if (m_pDoc && reinterpret_cast<CDocument*>(wParam) == m_pDoc) AfxMessageBox(IDS_OLD_LATHE_FILE, MB_ICONWARNING);
    return 1;
  });
  MapMessage(WM_HAS_NO_GEOMETRY, [this](WPARAM, LPARAM) -> LRESULT {
    // A frame without a document answers 0, the same as one that has geometry.
    return m_pDoc && m_pDoc->m_GeometryList.IsEmpty() ? 1 : 0;
  });
}

// ---------------------------------------------------------------------------
// Tips of the graphics view

void CChildFrame::ShowTip(const CString& text, POINT point, UINT flags) {
  CWnd* main = AfxGetMainWnd();
  COmbrixView* view = GetGraphicsView();
  if (!main || !view) return;
  // The request and the point it refers to live on the stack, so the message has to be sent, which
  // waits for the handler; posted, it would arrive with dead pointers.
  const CTipRequest request{&point, text, flags};
  main->SendMessage(WM_SHOW_TIP, reinterpret_cast<WPARAM>(static_cast<CWnd*>(view)),
                    reinterpret_cast<LPARAM>(&request));
}

void CChildFrame::RemoveTips() {
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_REMOVE_TIPS, 0, 0);
}

void CChildFrame::RelayToolTipEvent(UINT message, POINT point) {
  CWnd* main = AfxGetMainWnd();
  COmbrixView* view = GetGraphicsView();
  if (!main || !view) return;
  // The point travels as in a mouse message, x in the low 16 bits and y in the high ones: (3, 2)
  // becomes 0x00020003. The event is a local too and must be sent, not posted.
  const CTipRelayEvent event{view, message, 0, MAKELPARAM(point.x, point.y)};
  main->SendMessage(WM_RELAY_TIP_EVENT, 0, reinterpret_cast<LPARAM>(&event));
}

// ---------------------------------------------------------------------------
// Add-ins

bool CChildFrame::GetAddinName(int index, CString& name) const {
  const std::vector<CString>& addins = CMainFrame::GetAddinList();
  // False marks the end of the list, so a caller can count up from 0 until it is refused; the
  // negative test comes first because the cast would turn -1 into a huge index.
  if (index < 0 || static_cast<size_t>(index) >= addins.size()) return false;
  name = addins[static_cast<size_t>(index)];
  return true;
}

// The text pointer is valid only during the call, which is enough as SendMessage returns after the
// handler has finished. Without a main frame nothing happens.
void CChildFrame::RunAddin(const CString& name) {
  if (CMDIFrameWnd* main = GetMDIFrame())
    main->SendMessage(CMainFrame::WM_INSERT_EXTERNAL_COMMAND, reinterpret_cast<WPARAM>(name.GetString()), 0);
}
