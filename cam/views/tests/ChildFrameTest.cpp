// The document window: its panes and their stored sizes, the NC pane, the
// four-way split, the commands it routes to the document, its private
// messages, the notes window, and a document open in the main window.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QPixmap>
#include <QWidget>

#include <utility>

#include "CamViewsFixture.h"
#include "core/Settings.h"
#include "gui/DocTemplateWnd.h"
#include "model/RunFlags.h"
#include "ncops/NcMotion.h"
#include "ncops/NcToolOps.h"
#include "views/ChildFrame.h"
#include "views/GeomView.h"
#include "views/FrameCommands.h"
#include "views/MainFrame.h"
#include "views/NotexDlg.h"
#include "views/ProgView.h"
#include "views/ProgramTreeView.h"
#include "views/TextView.h"

namespace {

// The shell's file dialog answered by the test, each request kept.
class FileShell : public CHeadlessOmbrixShell {
 public:
  BOOL ShowFileDialog(COmbrixFileRequest& request) override {
    requests.push_back(request);
    if (answer.IsEmpty()) return FALSE;
    request.file = answer;
    return TRUE;
  }
  std::vector<COmbrixFileRequest> requests;
  CString answer;
};

class ChildFrameTest : public CamViewsTest {
 protected:
  ChildFrameTest() : CamViewsTest("childframe"), fileShell(), previous(SetOmbrixShell(&fileShell)) {
    app.m_nCmdShow = CWinApp::kShowHidden;
    doc.SetTitle("Korpus");
    main.LoadFrame();
    main.ShowWindow(SW_SHOW);
    main.MoveWindow(0, 0, 1100, 760);
  }
  ~ChildFrameTest() override {
    g_Running = 0;
    if (frame && frame->IsWindow()) frame->DestroyWindow();
    frame.reset();
    main.DestroyWindow();
    SetOmbrixShell(previous);
  }
  CChildFrame& Open() {
    frame = std::make_unique<CChildFrame>();
    EXPECT_TRUE(frame->LoadFrame(&doc, &main));
    Settle();
    return *frame;
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
  }
  void AddBox(double x0, double y0, double x1, double y1, COmbrixDoc* target = nullptr) {
    auto* g = new CGeometry;
    g->m_strName = "Kontur";
    g->m_nType = CGeometry::kProfile;
    g->m_nFlags |= 1;
    const C3dPoint p[5] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
    for (int i = 0; i < 4; ++i) g->AddSpan(CSpan(p[i], p[i + 1]));
    (target ? *target : doc).AddGeometry(g);
  }
  int Row(CSplitterWnd& s, int row) {
    int cur = 0, min = 0;
    s.GetRowInfo(row, cur, min);
    return cur;
  }
  int Column(CSplitterWnd& s, int col) {
    int cur = 0, min = 0;
    s.GetColumnInfo(col, cur, min);
    return cur;
  }
  BOOL Enabled(UINT id) {
    CCmdUI ui(id);
    ui.m_bEnabled = false;
    if (!frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui)) return FALSE;
    return ui.m_bEnabled ? TRUE : FALSE;
  }

  FileShell fileShell;
  COmbrixShell* previous;
  CMainFrame main;
  std::unique_ptr<CChildFrame> frame;
};

// ---------------------------------------------------------------------------
// Pane sizes

TEST_F(ChildFrameTest, PanePositionsAreReadOnlyWhenAllEightNumbersAre) {
  const struct {
    const char* stored;
    bool read;
  } cases[] = {
      {"", false},
      {"32,200,200,59,200,200,550", false},  // seven numbers
      {"32,300,700,80,150,250,500,40", true},
      {"32,300,x,80,150,250,500,40", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    app.WriteProfileString("Settings", "PanePos", c.stored);
    CPanePositions record = CChildFrame::kDefaultPanePositions;
    EXPECT_EQ(CChildFrame::LoadPanePositions(record), c.read);
    if (c.read) {
      EXPECT_EQ(record, (CPanePositions{32, 300, 700, 80, 150, 250, 500, 40}));
    }
  }
}

TEST_F(ChildFrameTest, StoredSizesAreAppliedAndTheClosedFrameWritesItsOwn) {
  app.WriteProfileString("Settings", "PanePos", "32,250,700,70,150,250,500,40");
  CChildFrame& f = Open();
  EXPECT_EQ(Column(f.GetMainSplitter(), 0), 250);
  EXPECT_EQ(Row(f.GetListSplitter(), 0), 70);
  EXPECT_EQ(Row(f.GetListSplitter(), 1), 150);
  const CPanePositions now = f.GetPanePositions();
  f.DestroyWindow();
  CPanePositions saved{};
  ASSERT_TRUE(CChildFrame::LoadPanePositions(saved));
  EXPECT_EQ(saved, now);
  EXPECT_EQ(saved[0], 32);
  EXPECT_EQ(saved[1], 250);
  EXPECT_EQ(saved[7], 0);  // the NC pane hidden

  // A minimised window writes nothing.
  app.WriteProfileString("Settings", "PanePos", "32,1,2,3,4,5,6,7");
  Open();
  frame->GetSafeHwnd()->parentWidget()->showMinimized();
  frame->DestroyWindow();
  EXPECT_EQ(app.GetProfileString("Settings", "PanePos", ""), "32,1,2,3,4,5,6,7");

  // Seven numbers stored: the default sizes.
  app.WriteProfileString("Settings", "PanePos", "32,250,700,70,150,250,500");
  Open();
  EXPECT_EQ(Column(frame->GetMainSplitter(), 0), 200);
  EXPECT_EQ(Row(frame->GetListSplitter(), 0), 59);
}

TEST_F(ChildFrameTest, ThirdListPaneIsTheProgramTreeForBit256) {
  Open();
  EXPECT_NE(dynamic_cast<CProgView*>(frame->GetListPane(2)), nullptr);
  frame->DestroyWindow();
  app.SetSetupFileOption(113 | 256);
  Open();
  EXPECT_NE(dynamic_cast<CProgramTreeView*>(frame->GetListPane(2)), nullptr);
  // The geometry list on top, made by its class name for the document.
  auto* geometries = dynamic_cast<CGeomView*>(frame->GetListPane(0));
  ASSERT_NE(geometries, nullptr);
  EXPECT_TRUE(geometries->IsWindow());
  EXPECT_EQ(geometries->GetDocument(), &doc);
  EXPECT_EQ(geometries->GetColumnCount(), 1);
}

// ---------------------------------------------------------------------------
// NC pane and four views

TEST_F(ChildFrameTest, NcPaneTakesAFifthAndKeepsTheUsersDivider) {
  CChildFrame& f = Open();
  CEditSplitterWnd& edit = f.GetEditSplitter();
  RECT client;
  edit.GetClientRect(&client);
  const int h = client.Height();
  EXPECT_FALSE(edit.IsNcPaneShown());
  EXPECT_EQ(Row(edit, 1), 0);
  // The hidden pane's bar cannot be dragged.
  edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, h - 1));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);

  f.SendMessage(WM_COMMAND, CChildFrame::ID_SHOW_NC_PANE);
  EXPECT_TRUE(edit.IsNcPaneShown());
  EXPECT_EQ(Row(edit, 0), h * 4 / 5);
  EXPECT_EQ(edit.GetSplitterBarWidth(), 5);
  // The user drags the divider; a second show keeps it.
  edit.SetRowInfo(0, h / 2, 0);
  edit.RecalcLayout();
  edit.ShowNcPane(true);
  EXPECT_EQ(Row(edit, 0), h / 2);

  // The text pane asks to be shown or hidden; another window's request is
  // ignored.
  CWnd other;
  f.SendMessage(CChildFrame::WM_TEXT_LOADED, 0, reinterpret_cast<LPARAM>(&other));
  EXPECT_TRUE(edit.IsNcPaneShown());
  EXPECT_EQ(f.SendMessage(CChildFrame::WM_TEXT_LOADED, 0, reinterpret_cast<LPARAM>(f.GetNcPane())), 1);
  EXPECT_FALSE(edit.IsNcPaneShown());
  EXPECT_EQ(Row(edit, 0), h);
  EXPECT_EQ(edit.GetSplitterBarWidth(), 0);
}

TEST_F(ChildFrameTest, FourViewsSplitInHalvesAndBackToPaneOneOne) {
  doc.SetMachineType(1);
  app.SetRulerVisible(0);  // the isometric pane would hide them, resizing the area
  CChildFrame& f = Open();
  C4WaySplitterWnd& four = f.GetFourWaySplitter();
  int row = -1, col = -1;
  four.GetActivePane(&row, &col);
  EXPECT_EQ((std::pair{row, col}), (std::pair{1, 1}));
  EXPECT_EQ(Row(four, 0), 0);
  EXPECT_EQ(f.GetGraphicsView(), four.GetPane(1, 1));

  f.SendMessage(WM_COMMAND, COmbrixView::ID_VIEW_FOUR);
  ASSERT_TRUE(four.IsSplit());
  RECT client;
  four.GetClientRect(&client);
  EXPECT_EQ(Row(four, 0), client.Height() / 2);
  EXPECT_EQ(Column(four, 0), client.Width() / 2);
  EXPECT_EQ(four.GetSplitterGapWidth(), 5);
  // A plane per pane: plan, end, front, isometric.
  const int planes[2][2] = {{1, 3}, {2, 4}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c)
      EXPECT_EQ(dynamic_cast<COmbrixView*>(four.GetPane(r, c))->GetViewPlane(), planes[r][c]) << r << c;
  EXPECT_FALSE(Enabled(CChildFrame::ID_SHOW_RULERS));  // rulers only for one view

  f.SendMessage(WM_COMMAND, COmbrixView::ID_VIEW_FOUR);
  EXPECT_FALSE(four.IsSplit());
  EXPECT_EQ(four.GetActivePane(), four.GetPane(1, 1));
  EXPECT_EQ(f.GetGraphicsView()->GetViewPlane(), 1);
  EXPECT_EQ(Row(four, 0), 0);
}

// ---------------------------------------------------------------------------
// Commands and messages

TEST_F(ChildFrameTest, DocumentCommandsRunThroughTheirRowsAndRules) {
  Open();
  // The program export: the document's save dialog, from the frame's row.
  EXPECT_TRUE(Enabled(32898));
  main.SendMessage(WM_COMMAND, 32898);
  ASSERT_EQ(fileShell.requests.size(), 1u);
  EXPECT_FALSE(fileShell.requests.back().open);
  main.SendMessage(WM_COMMAND, 32903);
  ASSERT_EQ(fileShell.requests.size(), 2u);
  EXPECT_TRUE(fileShell.requests.back().open);
  // A run in progress disables them and they do nothing.
  g_Running = 1;
  EXPECT_FALSE(Enabled(32898));
  main.SendMessage(WM_COMMAND, 32898);
  EXPECT_EQ(fileShell.requests.size(), 2u);
  g_Running = 0;

  const struct {
    UINT id;
    BOOL enabled;
  } rules[] = {
      {32868, FALSE},  // reset: never
      {32865, FALSE},  // fixture offsets: no geometry
      {33073, TRUE},   // billet: always
      {33080, FALSE},  // renumbering: no tool definitions
      {32824, FALSE},  // no row yet
  };
  for (const auto& r : rules) EXPECT_EQ(Enabled(r.id), r.enabled) << r.id;
  AddBox(0, 0, 10, 10);
  EXPECT_TRUE(Enabled(32865));

  // The ruler switches: the setting, and the fractions told to every ruler.
  app.SetRulerVisible(1);
  CRulerSplitterWnd& rulers = frame->GetEditSplitter().GetRulers();
  main.SendMessage(WM_COMMAND, CChildFrame::ID_SHOW_RULERS);
  EXPECT_EQ(app.GetRulerVisible(), 0);
  EXPECT_FALSE(rulers.AreRulersShown());
  main.SendMessage(WM_COMMAND, CChildFrame::ID_RULER_FRACTIONS);
  EXPECT_EQ(app.GetRulerFractions(), 1);
  EXPECT_TRUE(rulers.GetVerticalRuler()->GetFractions());
  EXPECT_NE(FindFrameCommand(32992), nullptr);
  EXPECT_EQ(FindFrameCommand(32984), nullptr);  // the frame's own dialog
}

// The output and replay rows: enabled and checked by the run flags, the
// lists and the NC file.
TEST_F(ChildFrameTest, OutputAndReplayRowsFollowTheRunFlags) {
  const auto state = [&](UINT id) {
    const CFrameCommandRow* row = FindFrameCommand(id);
    EXPECT_NE(row, nullptr) << id;
    if (!row) return std::pair<bool, bool>{};
    return std::pair<bool, bool>{row->enabled(doc, id), row->checked && row->checked(doc, id)};
  };
  using S = std::pair<bool, bool>;
  EXPECT_EQ(state(32885), S(false, false));  // nothing to post
  EXPECT_EQ(state(32870), S(false, false));  // no NC file
  EXPECT_EQ(state(32873), S(true, false));
  doc.m_ProgramList.AddTail(new CNC_Goto(C3dPoint(1, 2, 3), 0));
  doc.m_strNcFile = "part.pun";
  for (UINT id : {32824u, 32885u, 32889u, 32888u, 32890u, 32870u, 32874u}) EXPECT_EQ(state(id), S(true, false)) << id;
  EXPECT_EQ(state(32880), S(true, false));
  EXPECT_EQ(state(32892), S(false, true));
  g_Running = 1;
  for (UINT id : {32885u, 32890u, 32870u}) EXPECT_FALSE(state(id).first) << id;
  EXPECT_EQ(state(32888), S(false, true));
  EXPECT_EQ(state(32880), S(false, true));
  EXPECT_EQ(state(32892), S(true, false));
  g_Running = 0;
  g_StepOperations = g_StepMoves = 1;
  EXPECT_TRUE(state(32890).second);
  EXPECT_EQ(state(32884), S(true, true));
  g_StepOperations = g_StepMoves = 0;
}

TEST_F(ChildFrameTest, ExternalCommandDialogHandsOnTheStoredName) {
  doc.SetMachineType(1);
  Open();
  main.SendMessage(WM_COMMAND, CChildFrame::ID_EXTERNAL_MILLING);  // cancelled: nothing
  ASSERT_EQ(fileShell.requests.size(), 1u);
  EXPECT_EQ(fileShell.requests[0].filter, "Ombrix external commands (*.dll)|*.so|");
  EXPECT_TRUE(doc.m_ProgramList.IsEmpty());
}

TEST_F(ChildFrameTest, PrivateMessagesAnswerForTheirOwnFrameAndDocument) {
  CChildFrame& f = Open();
  const LPARAM self = reinterpret_cast<LPARAM>(static_cast<CMDIChildWnd*>(&f));
  CMDIChildWnd other;
  const LPARAM elsewhere = reinterpret_cast<LPARAM>(&other);
  const auto name = reinterpret_cast<WPARAM>("Kerfline1.dll");
  // External command: a wire document or another frame get nothing.
  doc.SetMachineType(3);
  EXPECT_EQ(f.SendMessage(CChildFrame::WM_INSERT_EXTERNAL_COMMAND, name, self), 0);
  doc.SetMachineType(1);
  EXPECT_EQ(f.SendMessage(CChildFrame::WM_INSERT_EXTERNAL_COMMAND, name, elsewhere), 0);
  // The old lathe file warning shows in its own frame only.
  const auto document = reinterpret_cast<WPARAM>(&doc);
  EXPECT_EQ(f.SendMessage(CChildFrame::WM_OLD_VERSION_LOADED, document, elsewhere), 0);
  EXPECT_TRUE(messageService.Ids().empty());
  EXPECT_EQ(f.SendMessage(CChildFrame::WM_OLD_VERSION_LOADED, document, self), 1);
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{34753});
  // The start dialog asks whether the document has geometry.
  EXPECT_EQ(f.SendMessage(CChildFrame::WM_HAS_NO_GEOMETRY), 1);
  AddBox(0, 0, 5, 5);
  EXPECT_EQ(f.SendMessage(CChildFrame::WM_HAS_NO_GEOMETRY), 0);
}

// ---------------------------------------------------------------------------
// Notes

TEST_F(ChildFrameTest, NotesWindowMarksItsOpeningAndAsksOnlyAboutEdits) {
  doc.m_strNotes = "Mocowanie w imadle";
  doc.SetModifiedFlag(FALSE);
  CChildFrame& f = Open();
  // The document's message opens it for its own document only.
  COmbrixDoc stranger;
  f.SendMessage(CChildFrame::WM_SHOW_NOTES, reinterpret_cast<WPARAM>(&stranger));
  EXPECT_EQ(f.GetNotesWindow(), nullptr);
  f.SendMessage(CChildFrame::WM_SHOW_NOTES, reinterpret_cast<WPARAM>(&doc));
  CNotexDlg* notes = f.GetNotesWindow();
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->GetWindowText(), "Notes : Korpus");
  EXPECT_EQ(notes->GetItemText(CNotexDlg::IDC_NOTES), "Mocowanie w imadle");
  EXPECT_TRUE(doc.IsModified());  // opened with the flag clear
  EXPECT_TRUE(GetNotesShown(doc));
  f.SendMessage(CChildFrame::WM_TITLE_CHANGE, reinterpret_cast<WPARAM>(&doc), reinterpret_cast<LPARAM>("Pokrywa"));
  EXPECT_EQ(notes->GetWindowText(), "Notes : Pokrywa");
  QDir().mkpath(TESSALY_SCREENSHOTS);
  notes->GetSafeHwnd()->grab().save(QString(TESSALY_SCREENSHOTS) + "/cam_notes_window.png");

  // A save with unedited notes asks nothing; with edited ones No keeps
  // the old notes, Yes takes the new.
  f.SendMessage(CChildFrame::WM_TITLE_CHANGE, reinterpret_cast<WPARAM>(&doc), 0);
  EXPECT_TRUE(messageService.Ids().empty());
  notes->SetItemText(CNotexDlg::IDC_NOTES, "Mocowanie w uchwycie");
  notes->SetItemModify(CNotexDlg::IDC_NOTES, true);
  messageService.QueueAnswer(IDNO);
  f.SendMessage(CChildFrame::WM_TITLE_CHANGE, reinterpret_cast<WPARAM>(&doc), 0);
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{CNotexDlg::IDS_SAVE_NOTES});
  EXPECT_EQ(doc.m_strNotes, "Mocowanie w imadle");
  messageService.QueueAnswer(IDYES);
  f.SendMessage(CChildFrame::WM_TITLE_CHANGE, reinterpret_cast<WPARAM>(&doc), 0);
  EXPECT_EQ(doc.m_strNotes, "Mocowanie w uchwycie");

  // Closed unedited: no question, the flag cleared, the frame forgets it.
  notes->Close();
  EXPECT_EQ(f.GetNotesWindow(), nullptr);
  EXPECT_EQ(messageService.Ids().size(), 2u);
  EXPECT_FALSE(GetNotesShown(doc));
  // The command opens it again.
  f.SendMessage(WM_COMMAND, CChildFrame::ID_NOTES);
  EXPECT_NE(f.GetNotesWindow(), nullptr);
}

// ---------------------------------------------------------------------------
// A document in the main window

TEST_F(ChildFrameTest, TemplateOpensEachDocumentInADocumentWindowWithTheProgramMenu) {
  CMultiDocTemplate programs(CChildFrame::IDR_OMBRIXTYPE, "\nOmbrix\n",
                             [] { return std::unique_ptr<CDocument>(std::make_unique<COmbrixDoc>()); },
                             &CChildFrame::CreateFor);
  programs.SetMainFrame(&main, CMainFrame::IDR_MAINFRAME);
  const int mainItems = main.GetMenu()->GetMenuItemCount();
  CDocument* opened = programs.OpenDocumentWindow(nullptr);
  ASSERT_NE(opened, nullptr);
  auto* window = dynamic_cast<CChildFrame*>(programs.GetFrameOf(opened));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetFrameDocument(), opened);
  EXPECT_EQ(main.GetActiveDocument(), opened);
  CMenu programMenu;
  ASSERT_TRUE(programMenu.LoadMenu(CChildFrame::IDR_OMBRIXTYPE));
  ASSERT_NE(programMenu.GetMenuItemCount(), mainItems);
  EXPECT_EQ(main.GetMenu()->GetMenuItemCount(), programMenu.GetMenuItemCount());

  // Closing the window asks a modified document first; Cancel keeps it.
  opened->SetModifiedFlag(TRUE);
  messageService.QueueAnswer(IDCANCEL);
  window->SendMessage(WM_CLOSE);
  EXPECT_EQ(messageService.Calls().size(), 1u);
  EXPECT_EQ(programs.GetFrameCount(), 1u);
  opened->SetModifiedFlag(FALSE);
  window->SendMessage(WM_CLOSE);
  EXPECT_EQ(programs.GetFrameCount(), 0u);
  EXPECT_TRUE(programs.GetDocuments().empty());
  EXPECT_EQ(main.GetMenu()->GetMenuItemCount(), mainItems);
  Settle();
}

TEST_F(ChildFrameTest, MillingDocumentOpenInTheMainWindow) {
  // A new program through the program's template, filled as a user would.
  CMultiDocTemplate programs(CChildFrame::IDR_OMBRIXTYPE, "\nOmbrix\n",
                             [] { return std::unique_ptr<CDocument>(std::make_unique<COmbrixDoc>()); },
                             &CChildFrame::CreateFor);
  programs.SetMainFrame(&main, CMainFrame::IDR_MAINFRAME);
  app.SetRulerVisible(1);
  auto* milling = static_cast<COmbrixDoc*>(programs.OpenDocumentWindow(nullptr));
  ASSERT_NE(milling, nullptr);
  milling->SetMachineType(1);
  AddBox(-40, -25, 60, 35, milling);
  milling->m_ProgramList.AddTail(new CNC_Feedrate(300, 100));
  milling->m_ProgramList.AddTail(new CNC_Goto(C3dPoint(-40, -25, 5), 1));
  milling->m_ProgramList.AddTail(new CNC_Goto(C3dPoint(60, 35, 5), 0));
  CChildFrame* found = CChildFrame::FindFrame(main, milling);
  ASSERT_NE(found, nullptr);
  CChildFrame& f = *found;
  auto* list = dynamic_cast<CProgView*>(f.GetListPane(2));
  ASSERT_NE(list, nullptr);
  list->OnInitialUpdate();
  // The box came after the window, as a drawing's hand-over does (30758).
  f.GetListPane(0)->SendMessage(CGeomView::WM_GEOMETRY_CHANGED, 1, 0);
  auto* geometries = dynamic_cast<CGeomView*>(f.GetListPane(0));
  ASSERT_NE(geometries, nullptr);
  EXPECT_EQ(geometries->GetItemCount(), 1);
  main.UpdateControlBarsCmdUI();
  Settle();
  const QImage shot = main.GetSafeHwnd()->grab().toImage();
  QDir().mkpath(TESSALY_SCREENSHOTS);
  shot.save(QString(TESSALY_SCREENSHOTS) + "/cam_document_window.png");

  EXPECT_EQ(main.GetActiveDocument(), milling);
  EXPECT_EQ(list->GetItemCount(), 3);
  // The rulers show round the graphics view and follow its window.
  CRulerSplitterWnd& rulers = f.GetEditSplitter().GetRulers();
  EXPECT_TRUE(rulers.AreRulersShown());
  EXPECT_TRUE(rulers.GetHorizontalRuler()->IsWindowVisible());
  EXPECT_GT(rulers.GetHorizontalRuler()->GetRangeEnd(), rulers.GetHorizontalRuler()->GetRangeStart());
  EXPECT_LE(rulers.GetHorizontalRuler()->GetRangeStart(), -40);
  EXPECT_GE(rulers.GetHorizontalRuler()->GetRangeEnd(), 60);
  // The NC pane is hidden.
  EXPECT_FALSE(f.GetNcPane()->IsWindowVisible());
  // The geometry is drawn in the graphics pane: its picture holds more
  // than the background and the axes.
  const QImage graphics = f.GetGraphicsView()->GetSafeHwnd()->grab().toImage();
  std::map<QRgb, int> colours;
  for (int y = 0; y < graphics.height(); ++y)
    for (int x = 0; x < graphics.width(); ++x) ++colours[graphics.pixel(x, y)];
  EXPECT_GE(colours.size(), 3u);

  // In the isometric plane the view sends the rulers nothing and they hide.
  COmbrixView* view = f.GetGraphicsView();
  view->SetViewPlane(4);
  EXPECT_FALSE(rulers.AreRulersShown());
  EXPECT_FALSE(view->UpdateRulers(CRulerInfo::kDrawBoth, 0, 0));
  view->SetViewPlane(1);
  EXPECT_TRUE(rulers.AreRulersShown());
  EXPECT_TRUE(view->UpdateRulers(CRulerInfo::kDrawBoth, 0, 0));
}

}  // namespace
