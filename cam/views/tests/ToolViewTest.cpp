// The tool list: its rows and hints, the busy guard, deleting with "Yes to
// all", the tool's file name, and the tool edited through its XML file by
// a stand-in editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <sys/stat.h>
#include <utime.h>

#include <functional>
#include <vector>

#include "camapp/Hint.h"
#include "CamViewsFixture.h"
#include "forms/JobForms.h"
#include "model/RunFlags.h"
#include "ncops/NcToolOps.h"
#include "norvat/Folder.h"
#include "testing/PdfText.h"
#include "tooling/ToolXml.h"
#include "views/ChildFrame.h"
#include "views/MainFrame.h"
#include "views/ToolView.h"

namespace {

class TestToolView : public CToolView {
 public:
  std::vector<std::pair<UINT, CString>> menu;
  bool menuShown = false;
  std::vector<CString> questions;
  std::vector<int> answers;  // of the questions, in turn
  int editChoice = kEditInNotepad;
  std::function<void(const CString&)> editor;  // what the editor does to the file
  std::vector<std::pair<CString, std::vector<CString>>> started;
  CString importPath;  // the file chosen in the open dialog

 protected:
  int TrackMenu(const std::vector<std::pair<UINT, CString>>& items, POINT) override {
    menuShown = true;
    menu = items;
    return 0;
  }
  int Answer(const CString& text) {
    questions.push_back(text);
    return questions.size() <= answers.size() ? answers[questions.size() - 1] : IDNO;
  }
  int AskYesNoAll(const CString& text) override { return Answer(text); }
  int AskYesNo(const CString& text) override { return Answer(text); }
  bool AskXmlPath(bool save, CString& path) override {
    if (!save) path = importPath;
    return true;
  }
  int AskEditToolData() override { return editChoice; }
  void RunAndWait(const CString& program, const std::vector<CString>& arguments) override {
    started.emplace_back(program, arguments);
    if (started.size() == 1 && editor) editor(arguments.front());
  }
};

class ToolViewTest : public CamViewsTest {
 protected:
  ToolViewTest() : CamViewsTest("cam-tool-view") {
    parent.CreateEx(0, "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 220, nullptr);
    // As the document window's splitter makes its panes.
    static_cast<CWnd&>(view).Create("", WS_CHILD | WS_VISIBLE, RECT{0, 0, 320, 220}, &parent, 1);
    view.SetDocument(&doc);
  }
  ~ToolViewTest() override { g_Running = 0; }

  CNC_DefineTool* AddTool(int number, const char* description, double diameter = 10.0) {
    auto* tool = new CNC_DefineTool(0, number, diameter, 0.0, 80.0, 30.0, 0.0, description, TRUE, 0);
    tool->SetMachineTool(&doc.m_MachineTool);
    tool->m_Tool.RebuildDrawing(0);
    doc.m_SetupList.AddTail(tool);
    return tool;
  }
  void SelectAll() {
    for (int row = 0; row < view.GetItemCount(); ++row) view.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
  void RightClick() {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(20, 30), view.GetSafeHwnd()->mapToGlobal(QPointF(20, 30)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(view.GetSafeHwnd(), &event);
  }

  CWnd parent;
  TestToolView view;
};

TEST_F(ToolViewTest, RowsFollowTheSetUpListAndTheHints) {
  view.OnInitialUpdate();
  RightClick();
  EXPECT_FALSE(view.menuShown);  // an empty list shows no menu
  AddTool(1, "Frez A");
  AddTool(2, "Frez B");
  view.OnInitialUpdate();
  ASSERT_EQ(view.GetItemCount(), 2);
  EXPECT_EQ(view.GetColumnCount(), 1);
  EXPECT_EQ(view.GetColumnWidth(0), CToolView::kColumnWidth);
  EXPECT_EQ(view.GetItemText(1, 0).Right(6), CString("Frez B"));
  EXPECT_EQ(view.GetItemData(1), reinterpret_cast<uintptr_t>(doc.m_SetupList.GetTailPosition()));

  // A definition added by the document arrives by hint 20, selected.
  auto* added = new CNC_DefineTool(0, 3, 6.0, 0.0, 50.0, 20.0, 0.0, "Frez C", TRUE, 0);
  ASSERT_TRUE(doc.AddSetupOperation(added));
  ASSERT_EQ(view.GetItemCount(), 3);
  EXPECT_EQ(view.GetItemState(2, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
  EXPECT_EQ(view.GetItemState(0, LVIS_SELECTED), 0u);
  added->m_Tool.m_strDescription = "Frez D";
  doc.UpdateAllViews(nullptr, 22);
  EXPECT_EQ(view.GetItemText(2, 0).Right(6), CString("Frez D"));
  CHint first(doc.m_SetupList.GetHeadPosition(), nullptr);
  doc.UpdateAllViews(nullptr, 101, &first);
  EXPECT_EQ(view.GetItemState(0, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
  CHint second(doc.m_SetupList.FindIndex(1), nullptr);
  doc.UpdateAllViews(nullptr, 17, &second);  // a definition about to go
  EXPECT_EQ(view.GetItemState(1, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
  EXPECT_EQ(view.GetItemState(0, LVIS_SELECTED), 0u);

  // Hint 31 prints the list under the document's title.
  const CString pdf = folder.Child("tools.pdf");
  view.SetPrintFile(pdf);
  doc.UpdateAllViews(nullptr, 31);
  const QStringList pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 1);
  for (const char* text : {"Definicje narzędzi", "Frez A", "Frez D"})
    EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text;

  // While the program runs nothing changes and the menu is greyed.
  g_Running = 1;
  doc.UpdateAllViews(nullptr, 18);
  EXPECT_EQ(view.GetItemCount(), 3);
  RightClick();
  ASSERT_TRUE(view.menuShown);
  ASSERT_EQ(view.menu.size(), 7u);
  EXPECT_EQ(view.menu[0], std::make_pair(static_cast<UINT>(33123), CString("Dodaj")));
  for (const auto& item : view.menu) EXPECT_FALSE(view.IsCommandEnabled(item.first)) << item.first;
  SelectAll();
  view.DeleteSelection();
  EXPECT_EQ(doc.m_SetupList.GetCount(), 3);
  g_Running = 0;
  doc.UpdateAllViews(nullptr, 18);
  EXPECT_EQ(view.GetItemCount(), 0);
  doc.UpdateAllViews(nullptr, 19);
  EXPECT_EQ(view.GetItemCount(), 3);
  doc.UpdateAllViews(nullptr, 11);  // the contents are going
  EXPECT_EQ(view.GetItemCount(), 0);
}


TEST_F(ToolViewTest, EditingAToolGoesThroughThePendingOperation) {
  // The dialog shows the definition's tool; the user's change, when there
  // is one, is taken with OK.
  CAnsweringEditHost<CDefineToolFields> host;
  double shownDiameter = 0.0;
  int shownNumber = -1;
  host.seen = [&](const CDefineToolFields& f) {
    shownDiameter = f.tool.m_dDiameter;
    shownNumber = f.nToolNumber;
  };
  CScopedNcEditHost scoped(host);
  doc.SetMachineType(1);
  AddTool(1, "Frez A");
  CNC_DefineTool* original = AddTool(2, "Frez B", 8.0);
  doc.m_MachineTool.DefineTool(2, original->m_Tool, 0, 0, 0, 0, 0);
  view.OnInitialUpdate();
  const POSITION at = doc.m_SetupList.GetTailPosition();
  const auto toolLines = [&] {
    CStringArray lines;
    doc.m_MachineTool.FillToolCombo(lines);
    return lines;
  };

  // Cancelled: the definition, its row and the machine's tool stay, and no
  // operation is left pending.
  view.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  view.RunCommand(CToolView::ID_TOOL_EDIT);
  EXPECT_DOUBLE_EQ(shownDiameter, 8.0);
  EXPECT_EQ(shownNumber, 2);
  EXPECT_EQ(doc.m_SetupList.GetAt(at), original);
  EXPECT_FALSE(doc.HasPendingOperation());
  EXPECT_FALSE(doc.IsModified());

  // OK: the edited copy takes the definition's place, the row shows it, the
  // machine tool knows the new tool and no moves are drawn for it.
  g_DrawMoves = 1;
  host.answer = [](CDefineToolFields& f) {
    f.tool.m_dDiameter = 9.5;
    f.tool.m_strDescription = "Frez nowy";
  };
  view.EditRow(1);
  ASSERT_EQ(doc.m_SetupList.GetCount(), 2);
  auto* edited = dynamic_cast<CNC_DefineTool*>(doc.m_SetupList.GetAt(at));
  ASSERT_NE(edited, nullptr);
  EXPECT_DOUBLE_EQ(edited->m_Tool.m_dDiameter, 9.5);
  EXPECT_EQ(edited->nToolNumber, 2);
  EXPECT_FALSE(doc.HasPendingOperation());
  EXPECT_EQ(g_DrawMoves, 0);
  EXPECT_EQ(view.GetItemText(1, 0).Right(9), CString("Frez nowy"));
  EXPECT_EQ(view.GetItemText(0, 0).Right(6), CString("Frez A"));
  EXPECT_TRUE(doc.IsModified());
  bool known = false;
  const CStringArray lines = toolLines();
  for (int i = 0; i < lines.GetSize(); ++i) known = known || lines.GetAt(i).Find("Frez nowy") >= 0;
  EXPECT_TRUE(known);
  g_DrawMoves = 1;
}

TEST_F(ToolViewTest, DeletingSeveralRowsWithYesToAllAsksOnce) {
  AddTool(1, "Frez A");
  AddTool(2, "Frez B");
  AddTool(3, "Frez C");
  view.OnInitialUpdate();
  SelectAll();
  view.answers = {ID_YES_TO_ALL};
  view.DeleteSelection();
  ASSERT_EQ(view.questions.size(), 1u);
  EXPECT_EQ(view.questions[0].Left(25), CString("OK to delete Operation : "));
  EXPECT_NE(view.questions[0].Find("Frez C"), -1);  // asked from the last row up
  EXPECT_EQ(doc.m_SetupList.GetCount(), 0);
  EXPECT_EQ(view.GetItemCount(), 0);
  EXPECT_TRUE(doc.IsModified());

  // Nothing selected: the message, nothing asked.
  AddTool(4, "Frez D");
  view.OnInitialUpdate();
  view.DeleteSelection();
  EXPECT_EQ(messageService.Ids().back(), static_cast<UINT>(CToolView::IDS_NOTHING_SELECTED));
  EXPECT_EQ(doc.m_SetupList.GetCount(), 1);
}

TEST_F(ToolViewTest, ToolFileNamesStayInTheirFolder) {
  struct Case {
    const char* drawing;
    const char* description;
    const char* name;
  };
  for (const Case& c : {Case{"", "Slot Drill (12.5 Dia)", "Slot Drill"}, Case{"Uchwyt", "Frez (10.0 Dia)", "Uchwyt"},
                        Case{"", "Drill 1/4\"", "4\""}, Case{"../../etc/passwd", "", "passwd"},
                        Case{"", "..", ""}, Case{"", "", ""}}) {
    SCOPED_TRACE(c.name);
    CTool tool;
    tool.m_strDrawingName = c.drawing;
    tool.m_strDescription = c.description;
    EXPECT_EQ(CToolView::ToolFileName(tool), CString(c.name));
  }
}

TEST_F(ToolViewTest, ToolEditedThroughItsXmlFile) {
  doc.SetPathName(folder.Child("program.cnc").GetString(), FALSE);
  CNC_DefineTool* tool = AddTool(5, "Slot Drill (12.5 Dia)", 12.5);
  view.OnInitialUpdate();
  view.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);

  // The editor leaves the file alone: nothing changes, no CAD program.
  view.EditToolDrawing();
  ASSERT_EQ(view.started.size(), 1u);
  EXPECT_TRUE(view.started[0].first.IsEmpty());  // Notepad
  const CString xml = view.started[0].second.front();
  EXPECT_EQ(xml, folder.Child("Slot Drill.xml"));
  EXPECT_DOUBLE_EQ(tool->m_Tool.m_dDiameter, 12.5);

  // The editor writes a new diameter: the tool takes it and the CAD program
  // rebuilds its drawing from the file.
  view.started.clear();
  view.editor = [&](const CString& path) {
    CTool edited = tool->m_Tool;
    edited.m_dDiameter = 16.0;
    ASSERT_TRUE(WriteToolXml(path.GetString(), edited, FALSE, edited.m_crColour));
    const struct utimbuf later{0, 100};
    utime(path.GetString(), &later);
  };
  view.EditToolDrawing();
  tool = dynamic_cast<CNC_DefineTool*>(doc.m_SetupList.GetHead());
  ASSERT_NE(tool, nullptr);
  EXPECT_DOUBLE_EQ(tool->m_Tool.m_dDiameter, 16.0);
  EXPECT_TRUE(doc.IsModified());
  ASSERT_EQ(view.started.size(), 2u);
  EXPECT_EQ(CFolder::GetNameEx(view.started[1].first.GetString()), CString("Velder.exe"));
  ASSERT_EQ(view.started[1].second.size(), 2u);
  EXPECT_EQ(view.started[1].second[0], CString("/XML=") + xml);
  const CString drawing = view.started[1].second[1];
  EXPECT_EQ(drawing.Right(15), CString("/Slot Drill.dra"));
  // The temporary file goes after the CAD program had it.
  struct stat info{};
  EXPECT_NE(stat(xml.GetString(), &info), 0);

  // A tool without name or description cannot be exported.
  tool->m_Tool.m_strDescription.Empty();
  view.started.clear();
  view.EditToolDrawing();
  EXPECT_TRUE(view.started.empty());
  EXPECT_EQ(messageService.Calls().back().text, CString("There is no name or description for this tool"));
}

TEST_F(ToolViewTest, MirrorUnlockAndImportChangeOnlyTheSelectedTool) {
  CNC_DefineTool* tool = AddTool(6, "Frez M", 20.0);
  view.OnInitialUpdate();
  // Nothing selected: nothing happens.
  view.RunCommand(CToolView::ID_TOOL_MIRROR_X);
  EXPECT_TRUE(messageService.Calls().empty());
  EXPECT_FALSE(doc.IsModified());

  view.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  const auto extent = [&] {
    C3dRect r;
    tool->m_Tool.m_HolderDrawing.GetExtent(r);
    return r;
  };
  const C3dRect before = extent();
  view.RunCommand(CToolView::ID_TOOL_MIRROR_Y);
  const C3dRect mirrored = extent();
  EXPECT_NEAR(mirrored.low.y, -before.high.y, 1e-9);
  EXPECT_NEAR(mirrored.high.y, -before.low.y, 1e-9);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(messageService.Calls().back().text, CString("The current tool has been modified"));
  view.RunCommand(CToolView::ID_TOOL_MIRROR_Y);
  EXPECT_NEAR(extent().low.y, before.low.y, 1e-9);

  // The lock of a tool drawn from its file comes off.
  tool->m_Tool.m_nDrawingPresent = 1;
  view.RunCommand(CToolView::ID_TOOL_UNLOCK);
  EXPECT_EQ(tool->m_Tool.m_nDrawingPresent, 0);

  // A file that cannot be read leaves the tool and says so.
  const CString bad = folder.Child("zly.xml");
  Write(bad.GetString(), "<Tool><Diameter>nie</Diameter");
  view.importPath = bad;
  view.RunCommand(CToolView::ID_TOOL_IMPORT_XML);
  EXPECT_DOUBLE_EQ(tool->m_Tool.m_dDiameter, 20.0);
  EXPECT_EQ(messageService.Calls().back().text.Left(18), CString("The current tool\n "));
  EXPECT_NE(messageService.Calls().back().text.Find("\"zly.xml\""), -1);

  // A good one replaces it.
  CTool edited = tool->m_Tool;
  edited.m_dDiameter = 25.0;
  const CString good = folder.Child("dobry.xml");
  ASSERT_TRUE(WriteToolXml(good.GetString(), edited, FALSE, edited.m_crColour));
  view.importPath = good;
  view.RunCommand(CToolView::ID_TOOL_IMPORT_XML);
  EXPECT_DOUBLE_EQ(tool->m_Tool.m_dDiameter, 25.0);
  EXPECT_EQ(messageService.Calls().back().text, CString("The tool has been modified"));
  EXPECT_NE(view.GetItemText(0, 0).Find("25"), -1);
}

TEST_F(ToolViewTest, TipsNameTheRowUnderTheMouse) {
  struct TipFrame : IOmbrixViewFrame {
    std::vector<std::pair<CString, UINT>> tips;
    void ShowTip(const CString& text, POINT, UINT flags) override { tips.emplace_back(text, flags); }
  } frame;
  view.SetFrame(&frame);
  AddTool(1, "Frez A");
  view.OnInitialUpdate();
  const auto move = [&](int x, int y) {
    QMouseEvent event(QEvent::MouseMove, QPointF(x, y), view.GetSafeHwnd()->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.GetSafeHwnd(), &event);
  };
  RECT row{};
  view.GetItemRect(0, &row, LVIR_BOUNDS);
  app.SetShowTips(1);
  move(row.left + 5, (row.top + row.bottom) / 2);
  ASSERT_FALSE(frame.tips.empty());
  EXPECT_EQ(frame.tips.back(), std::make_pair(view.GetItemText(0, 0), 0u));
  move(row.left + 5, 200);
  EXPECT_EQ(frame.tips.back().first.Find("Tutaj są wyświetlane"), 0);
  app.SetShowTips(2);  // geometry names only: none here
  frame.tips.clear();
  move(row.left + 5, (row.top + row.bottom) / 2);
  EXPECT_TRUE(frame.tips.empty());
  view.SetFrame(nullptr);
}

TEST_F(ToolViewTest, TheDocumentWindowMakesTheToolList) {
  AddTool(7, "Frez Z");
  app.m_nCmdShow = CWinApp::kShowHidden;
  CMainFrame main;
  main.LoadFrame();
  auto frame = std::make_unique<CChildFrame>();
  ASSERT_TRUE(frame->LoadFrame(&doc, &main));
  auto* list = dynamic_cast<CToolView*>(frame->GetListPane(1));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetDocument(), &doc);
  ASSERT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(list->GetItemText(0, 0).Right(6), CString("Frez Z"));
  // The clean-up of unused tools is the document window's: a box under the
  // list's own caption.
  frame->SendMessage(WM_COMMAND, CToolView::ID_TOOL_REMOVE_UNUSED, 0);
  ASSERT_FALSE(messageService.Calls().empty());
  EXPECT_EQ(messageService.Calls().back().caption, CString("Defined Tools"));
  EXPECT_EQ(messageService.Calls().back().text.Left(20), CString("Remove all tools tha"));
  frame->DestroyWindow();
  frame.reset();
  main.DestroyWindow();
}

}  // namespace
