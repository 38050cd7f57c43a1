// The CAM program's main window: creation and its bars, the status panes
// through progress runs and machine kinds, the placement and bar layout
// in the settings, the relayed messages, the pop-up menus and the
// variables panel.
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

#include "CamViewsFixture.h"
#include "core/Settings.h"
#include "gui/Menu.h"
#include "model/RunFlags.h"
#include "model/UnitFormat.h"
#include "views/AttributeFormView.h"
#include "views/MainFrame.h"

namespace {

// Shared setup for the tests below. The start command is hidden, so destroying a frame writes
// neither placement nor bar layout to the settings; a test that needs them written sets m_nCmdShow
// to kShowNormal itself. Each test makes its own frame and destroys its window before returning.
class MainFrameTest : public CamViewsTest {
 protected:
  MainFrameTest() : CamViewsTest("mainframe") { app.m_nCmdShow = CWinApp::kShowHidden; }

  // A frame made the way the program makes it.
  std::unique_ptr<CMainFrame> MakeFrame() {
    // EXPECT, not ASSERT: a failing ASSERT returns without a value, which a function returning a
    // pointer cannot do. After a failed load the caller still gets the frame, so the test goes on
    // and may report further errors.
    auto frame = std::make_unique<CMainFrame>();
    EXPECT_TRUE(frame->LoadFrame());
    return frame;
  }
  // All pane texts in pane order. Comparing two such lists shows a change in any pane, not just in
  // the one a test would think of.
  static std::vector<CString> PaneTexts(CMainFrame& frame) {
    std::vector<CString> texts;
    for (int i = 0; i < frame.GetStatusBar().GetCount(); ++i) texts.push_back(frame.GetStatusBar().GetPaneText(i));
    return texts;
  }
  // The ids in pane order. The tests address panes by index, so this order decides what an index
  // such as 4 means.
  static std::vector<UINT> PaneIds(CMainFrame& frame) {
    std::vector<UINT> ids;
    for (int i = 0; i < frame.GetStatusBar().GetCount(); ++i) ids.push_back(frame.GetStatusBar().GetItemID(i));
    return ids;
  }
};

TEST_F(MainFrameTest, CreationMakesTheBarsDockedAndTheLabelFirst) {
  auto frame = MakeFrame();
  EXPECT_EQ(frame->GetWindowText(), "Tessaly CAM (" + COmbrixApp::GetVersionString() + ")");
  // These positions are the base for the indexes used further down: 0 is the label, 1 the message
  // pane (id 0), 2 the insert mode (378), and the coordinates are written to 4, 6 and 8 (381, 383,
  // 385).
  EXPECT_EQ(PaneIds(*frame), (std::vector<UINT>{34336, 0, 378, 380, 381, 382, 383, 384, 385}));
  // The cast gives null both for a missing control and for one of another class, so the one
  // assertion covers both.
  auto* label = dynamic_cast<CExtLabel*>(frame->GetStatusBar().GetPaneControl(CMainFrame::ID_STATUS_LABEL));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetText(), "Tessaly");
  // The main tool bar on top with the browser bar in the row below, the
  // operations and miscellaneous bars in two rows on the left, the tabs on
  // the right, the HTML panel floating and hidden.
  const auto top = frame->GetDockRows(AFX_IDW_DOCKBAR_TOP);
  // Stops the test here if the count is wrong, as the lines below index both rows.
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0], (std::vector<CControlBar*>{&frame->GetMainToolBar(), &frame->GetScriptToolBar()}));
  EXPECT_EQ(top[1], std::vector<CControlBar*>{&frame->GetBrowserToolBar()});
  const auto left = frame->GetDockRows(AFX_IDW_DOCKBAR_LEFT);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].front(), &frame->GetOperationsToolBar());
  EXPECT_EQ(left[1].front(), &frame->GetMiscToolBar());
  EXPECT_EQ(frame->GetDockRows(AFX_IDW_DOCKBAR_RIGHT).front().front(), &frame->GetTabBar());
  EXPECT_TRUE(frame->GetHtmlBar().IsFloating());
  EXPECT_FALSE(frame->GetHtmlBar().IsVisible());
  EXPECT_FALSE(frame->GetBrowserToolBar().IsVisible());
  EXPECT_TRUE(frame->GetMiscToolBar().IsVisible());
  // The milling bars with the main bar's drop-down buttons.
  EXPECT_EQ(frame->GetOperationsToolBar().GetResourceID(), 366u);
  EXPECT_EQ(frame->GetMainToolBar().GetResourceID(), 352u);
  // A button without a drop-down menu and a command missing from the bar are kept apart: the
  // action must exist before its menu is asked for.
  ASSERT_NE(frame->GetMainToolBar().GetButtonAction(frame->GetMainToolBar().CommandToIndex(32888)), nullptr);
  EXPECT_NE(frame->GetMainToolBar().GetButtonAction(frame->GetMainToolBar().CommandToIndex(32888))->menu(), nullptr);
  EXPECT_EQ(frame->GetToolBarCount(), 5);
  // The status panel on the first tab, the script host at the bottom,
  // hidden.
  EXPECT_EQ(frame->GetTabIndex(CMainFrame::kStatusTab), 0);
  // No variables tab, because the variables menu was not switched on before the frame was made;
  // the variables panel test does that first and finds the tab at index 1.
  EXPECT_EQ(frame->GetTabIndex(CMainFrame::kVariablesTab), -1);
  EXPECT_NE(frame->GetStatusView(), nullptr);
  EXPECT_EQ(frame->GetScriptHostBar().GetDockBarID(), UINT(AFX_IDW_DOCKBAR_BOTTOM));
  EXPECT_FALSE(frame->GetScriptHostBar().IsVisible());
  EXPECT_EQ(frame->GetVariablesView(), nullptr);
  // Destroys only the window. The C++ object still belongs to the unique_ptr and goes at the end
  // of the scope.
  frame->DestroyWindow();
}

TEST_F(MainFrameTest, AutomationFrameHasNoBarsAndEveryOperationDoesNothing) {
  // Has to be set before MakeFrame, since creation decides whether there are any bars.
  app.m_bRunAutomated = true;
  // A marker standing in for the user's saved layout: if closing wrote a layout, the 7 would be
  // replaced.
  app.WriteProfileInt("Toolbars\\BarStatus-Summary", "Bars", 7);
  auto frame = MakeFrame();
  EXPECT_FALSE(frame->GetStatusBar().IsWindow());
  EXPECT_TRUE(frame->GetControlBars().empty());
  // With no status bar there are no panes to write to, so each of these calls must return without
  // touching one. BeginProgress gets a nonzero text id, which in a frame with bars would add the
  // progress pane.
  frame->SetStatusText("x");
  frame->ShowInsertMode(true);
  frame->ShowPosition(1, 2, 3);
  frame->BeginProgress(10, 378);
  frame->StepProgress();
  frame->SetMachineType(2);
  EXPECT_FALSE(frame->HasProgressPane());
  EXPECT_EQ(frame->GetStatusView(), nullptr);
  // A hidden start alone would keep the layout from being saved. With a normal start, only the
  // automated run can be the reason that the 7 survives.
  app.m_nCmdShow = CWinApp::kShowNormal;
  frame->DestroyWindow();
  // The user's layout stays as it was.
  EXPECT_EQ(app.GetProfileInt("Toolbars\\BarStatus-Summary", "Bars", 0), 7u);
}

TEST_F(MainFrameTest, PanesMoveWhenTheProgressPaneComes) {
  auto frame = MakeFrame();
  frame->SetMachineType(1);
  frame->SetStatusText("before");
  frame->ShowPosition(1.5, 2.5, 3.5);
  EXPECT_EQ(frame->GetStatusBar().GetPaneText(1), "before");
  EXPECT_EQ(frame->GetStatusBar().GetPaneText(4), FormatLength(1.5));
  EXPECT_EQ(frame->GetStatusBar().GetPaneText(6), FormatLength(2.5));
  EXPECT_EQ(frame->GetStatusBar().GetPaneText(8), FormatLength(3.5));

  // A run without a text empties the message pane and makes no pane.
  frame->BeginProgress(10, 0);
  EXPECT_FALSE(frame->HasProgressPane());
  EXPECT_EQ(frame->GetStatusBar().GetPaneText(1), "");

  // 70000 lies above 65535; cut to 16 bits it would become 4464, and the bar would be full far too
  // early. The nonzero text id is what makes the pane appear.
  frame->BeginProgress(70000, CMainFrame::IDS_INSERT);
  ASSERT_TRUE(frame->HasProgressPane());
  // The progress pane (34337) goes in at index 1 and pushes everything after the label up by one:
  // message 1 to 2, insert mode 2 to 3, first coordinate 4 to 5, last 8 to 9.
  EXPECT_EQ(PaneIds(*frame), (std::vector<UINT>{34336, 34337, 0, 378, 380, 381, 382, 383, 384, 385}));
  EXPECT_EQ(frame->GetStatusBar().GetPaneText(2), "Wstaw");
  // The range is capped, not cut to its low bits.
  auto* progress = dynamic_cast<CProgressCtrl*>(frame->GetStatusBar().GetPaneControl(CMainFrame::ID_STATUS_PROGRESS));
  ASSERT_NE(progress, nullptr);
  int lower = -1, upper = -1;
  progress->GetRange(lower, upper);
  EXPECT_EQ(upper, 65535);
  frame->StepProgress();
  // One step moves the position by one, from a start at 0.
  EXPECT_EQ(progress->GetPos(), 1);

  // Written while the progress pane is there, so the texts must land on the shifted indexes. A
  // fixed index would put "after" into the progress pane's place.
  frame->SetStatusText("after");
  frame->ShowPosition(4, 5, 6);
  frame->ShowInsertMode(true);
  EXPECT_EQ(frame->GetStatusBar().GetPaneText(2), "after");
  EXPECT_EQ(frame->GetStatusBar().GetPaneText(3), "Wstaw");
  EXPECT_EQ(frame->GetStatusBar().GetPaneText(5), FormatLength(4));
  EXPECT_EQ(frame->GetStatusBar().GetPaneText(9), FormatLength(6));
  frame->DestroyWindow();
}

TEST_F(MainFrameTest, InsertModeIsShownWithoutAProgressPaneToo) {
  auto frame = MakeFrame();
  frame->ShowInsertMode(true);
  // Index 2 here, against 3 in the test above, where the progress pane sits in front.
  EXPECT_EQ(frame->GetStatusBar().GetPaneText(2), "Wstaw");
  frame->ShowInsertMode(false);
  EXPECT_EQ(frame->GetStatusBar().GetPaneText(2), "Append");
  frame->DestroyWindow();
}

TEST_F(MainFrameTest, MachineKindSetsBarsOnceAndPanesEveryTime) {
  auto frame = MakeFrame();
  frame->SetMachineType(2);
  EXPECT_EQ(frame->GetOperationsToolBar().GetResourceID(), 372u);
  EXPECT_EQ(frame->GetMiscToolBar().GetResourceID(), 374u);
  EXPECT_EQ(frame->GetMainToolBar().GetResourceID(), 354u);
  // Seven panes in another order, yet 381 and 383 still stand at indexes 4 and 6. The second value
  // is now written as a diameter instead of a length.
  EXPECT_EQ(PaneIds(*frame), (std::vector<UINT>{34336, 0, 378, 384, 381, 380, 383}));
  frame->ShowPosition(10, 20, 30);
  EXPECT_EQ(frame->GetStatusBar().GetPaneText(4), FormatLength(10));
  EXPECT_EQ(frame->GetStatusBar().GetPaneText(6), FormatDiameter(20));

  // The same kind again: the bars stay as they are, the panes are made anew
  // (the progress pane goes).
  CToolBarEx& ops = frame->GetOperationsToolBar();
  // Loading the bar's buttons again would replace this text, so it tells whether the bar was
  // rebuilt. It survives the second SetMachineType(2) and is gone after the change to kind 7
  // below.
  ops.SetButtonText(0, "marked");
  frame->BeginProgress(5, CMainFrame::IDS_APPEND);
  ASSERT_TRUE(frame->HasProgressPane());
  frame->SetMachineType(2);
  EXPECT_EQ(ops.GetButtonText(0), "marked");
  EXPECT_FALSE(frame->HasProgressPane());
  // Seven again, not eight: the progress pane added just above went with the old panes.
  EXPECT_EQ(frame->GetStatusBar().GetCount(), 7);

  // Wire keeps the panes and writes no position; a kind outside 1 to 3
  // counts as milling.
  frame->BeginProgress(5, CMainFrame::IDS_APPEND);
  frame->SetMachineType(3);
  EXPECT_TRUE(frame->HasProgressPane());
  EXPECT_EQ(frame->GetOperationsToolBar().GetResourceID(), 372u);
  // Taken after the change to kind 3, so that any difference afterwards comes from ShowPosition
  // alone.
  const std::vector<CString> before = PaneTexts(*frame);
  frame->ShowPosition(7, 8, 9);
  EXPECT_EQ(PaneTexts(*frame), before);
  frame->SetMachineType(7);
  // The kind is stored as 1, not as the 7 passed in, and the bars and the nine panes follow from
  // that.
  EXPECT_EQ(frame->GetToolBarMachineKind(), 1);
  EXPECT_EQ(frame->GetOperationsToolBar().GetResourceID(), 366u);
  EXPECT_EQ(frame->GetStatusBar().GetCount(), 9);
  EXPECT_NE(ops.GetButtonText(0), "marked");
  frame->DestroyWindow();
}

TEST_F(MainFrameTest, PlacementTakesTenNumbersOnly) {
  // One stored text and whether it must be accepted. The ten numbers are flags, show command,
  // minimised x and y, maximised x and y, then left, top, right and bottom of the normal
  // rectangle.
  struct Case {
    const char* text;
    bool read;
  };
  const Case cases[] = {
      {"0,1,-1,-1,-8,-8,10,20,810,620", true},
      {"2,3,0,0,0,0,1,2,3,4", true},
      {"0,1,-1,-1,-8,-8,10,20,810", false},
      {"", false},
      {"a,b,c", false},
  };
  for (const Case& c : cases) {
    app.WriteProfileString("Settings", "WindowPos", c.text);
    WINDOWPLACEMENT placement;
    // The text is added to the message because all the cases share this line; without it a failure
    // would not tell which one broke.
    EXPECT_EQ(CMainFrame::LoadWindowPlacement(placement), c.read) << c.text;
  }
  WINDOWPLACEMENT placement;
  placement.flags = 2;
  placement.showCmd = 3;
  placement.ptMinPosition = POINT{-1, -1};
  placement.ptMaxPosition = POINT{-8, -8};
  placement.rcNormalPosition = RECT{10, 20, 810, 620};
  CMainFrame::SaveWindowPlacement(placement);
  // The fields in their stored order: 2 and 3 are flags and showCmd, then the two points, then the
  // rectangle. Swapping any of them would make settings saved earlier load wrongly.
  EXPECT_EQ(app.GetProfileString("Settings", "WindowPos"), "2,3,-1,-1,-8,-8,10,20,810,620");
  WINDOWPLACEMENT back;
  ASSERT_TRUE(CMainFrame::LoadWindowPlacement(back));
  EXPECT_EQ(back.showCmd, 3u);
  EXPECT_EQ(back.rcNormalPosition.right, 810);
}

TEST_F(MainFrameTest, ClosingKeepsPlacementAndLayoutOnlyForAUserStart) {
  // The hidden start has to come first. The settings last through both rounds, so after a normal
  // start the entries would exist and the check for their absence would fail.
  for (const int show : {CWinApp::kShowHidden, CWinApp::kShowNormal}) {
    app.m_nCmdShow = show;
    auto frame = MakeFrame();
    // Goes through the close message instead of calling DestroyWindow directly. The frame object
    // outlives its window, so it can still be asked afterwards.
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(frame->IsWindow());
    const bool kept = show != CWinApp::kShowHidden;
    EXPECT_EQ(!app.GetProfileString("Settings", "WindowPos").IsEmpty(), kept) << show;
    EXPECT_EQ(app.GetProfileInt("Toolbars\\BarStatus-Summary", "Bars", 0) > 0, kept) << show;
  }
}

TEST_F(MainFrameTest, SavedLayoutLoadsOnlyWhenEveryBarItNamesExists) {
  {
    auto frame = MakeFrame();
    // The user moves the operations bar to the top, beside the main bar.
    frame->DockControlBarLeftOf(&frame->GetOperationsToolBar(), &frame->GetMainToolBar());
    // Switched only now, just before the window goes, so that this frame saves its changed layout.
    app.m_nCmdShow = CWinApp::kShowNormal;
    frame->DestroyWindow();
  }
  // Back to hidden: the frames below load the layout but do not write it on closing, so they
  // cannot overwrite the entries the test edits by hand.
  app.m_nCmdShow = CWinApp::kShowHidden;
  {
    auto frame = MakeFrame();
    EXPECT_TRUE(frame->IsBarStateValid(CMainFrame::kBarStateProfile));
    const auto top = frame->GetDockRows(AFX_IDW_DOCKBAR_TOP);
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top[0], (std::vector<CControlBar*>{&frame->GetMainToolBar(), &frame->GetOperationsToolBar(),
                                                 &frame->GetScriptToolBar()}));
    frame->DestroyWindow();
  }
  // Ids above 16 bits name the bar of their low word; a bar that is not
  // there makes the whole layout invalid.
  CDockState state;
  state.LoadState(CMainFrame::kBarStateProfile);
  ASSERT_FALSE(state.m_arrBarInfo.empty());
  // Above 16 bits, but the low word is the id of a bar that exists, so the layout must still count
  // as valid.
  state.m_arrBarInfo[0].arrBarID.insert(state.m_arrBarInfo[0].arrBarID.begin(), 0x10000u | CMainFrame::IDW_MISC_BAR);
  state.SaveState(CMainFrame::kBarStateProfile);
  {
    auto frame = MakeFrame();
    EXPECT_TRUE(frame->IsBarStateValid(CMainFrame::kBarStateProfile));
    frame->DestroyWindow();
  }
  // 59999 fits in 16 bits, so taking the low word leaves it as it is, and no bar has it. The id
  // added before is still in the state, but the frame above accepted it, so only this one can
  // cause the refusal.
  state.m_arrBarInfo[0].arrBarID.insert(state.m_arrBarInfo[0].arrBarID.begin(), 59999u);
  state.SaveState(CMainFrame::kBarStateProfile);
  {
    auto frame = MakeFrame();
    EXPECT_FALSE(frame->IsBarStateValid(CMainFrame::kBarStateProfile));
    // The default layout stays.
    EXPECT_EQ(frame->GetDockRows(AFX_IDW_DOCKBAR_TOP).front(),
              (std::vector<CControlBar*>{&frame->GetMainToolBar(), &frame->GetScriptToolBar()}));
    frame->DestroyWindow();
  }
}

TEST_F(MainFrameTest, VisualCommandsNeedAMachineTypeAndNoRun) {
  auto frame = MakeFrame();
  // 0 because there is no child frame yet. The conditions are then added one at a time: a child
  // with a document still gives 0, a machine type gives 1, a run in progress gives 0 again.
  EXPECT_EQ(frame->SendMessage(CMainFrame::WM_CAN_RUN_VISUAL_COMMAND), 0);
  CMDIChildWnd child;
  ASSERT_TRUE(child.Create("Program", WS_CHILD | WS_VISIBLE, nullptr, frame.get()));
  child.SetActiveDocument(&doc);
  EXPECT_EQ(frame->SendMessage(CMainFrame::WM_CAN_RUN_VISUAL_COMMAND), 0);
  doc.SetMachineType(1);
  EXPECT_EQ(frame->SendMessage(CMainFrame::WM_CAN_RUN_VISUAL_COMMAND), 1);
  g_Running = 1;
  EXPECT_EQ(frame->SendMessage(CMainFrame::WM_CAN_RUN_VISUAL_COMMAND), 0);
  // A global, so it must be put back or it would carry over into whatever runs next.
  g_Running = 0;

  // Relayed to every window below with the active child frame.
  class CListener : public CWnd {
   public:
    CListener() {
      for (UINT message : {CMainFrame::WM_INSERT_EXTERNAL_COMMAND, CMainFrame::WM_OLD_VERSION_LOADED})
        MapMessage(message, [this, message](WPARAM w, LPARAM l) -> LRESULT {
          got.push_back({message, w, l});
          return 0;
        });
    }
    struct Got {
      UINT message;
      WPARAM w;
      LPARAM l;
    };
    std::vector<Got> got;
  } listener;
  // A child of the child frame, two levels below the main window, so getting the messages proves
  // that the relay goes deeper than the direct children.
  ASSERT_TRUE(listener.Create("", WS_CHILD, RECT{0, 0, 10, 10}, &child));
  EXPECT_EQ(frame->SendMessage(CMainFrame::WM_INSERT_EXTERNAL_COMMAND, 77), 1);
  EXPECT_EQ(frame->SendMessage(CMainFrame::WM_OLD_VERSION_LOADED, 88), 1);
  ASSERT_EQ(listener.got.size(), 2u);
  EXPECT_EQ(listener.got[0].w, 77u);
  // The sender gave only the first parameter, which arrives unchanged; the frame fills the second
  // with the active child frame.
  EXPECT_EQ(listener.got[0].l, reinterpret_cast<LPARAM>(&child));
  EXPECT_EQ(listener.got[1].message, CMainFrame::WM_OLD_VERSION_LOADED);
  // Taken down before the main window, while the child and the listener, both on the stack, still
  // exist.
  child.DestroyWindow();
  frame->DestroyWindow();
}

TEST_F(MainFrameTest, PopupMenusOfTheGraphicsView) {
  auto frame = MakeFrame();
  std::vector<std::pair<UINT, CString>> shown;
  // Replaces the real menu, which would wait for a user. It notes id and text of each item and
  // returns 0, as if nothing had been chosen.
  PopupMenuTracker previous = SetPopupMenuTracker([&](const CMenu& menu, POINT) -> UINT {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
      CString text;
      menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
      shown.emplace_back(menu.GetMenuItemID(i), text);
    }
    return 0;
  });
  frame->ShowViewMenu(10, 10);
  ASSERT_EQ(shown.size(), 9u);
  EXPECT_EQ(shown[0], (std::pair<UINT, CString>{33225, "Powiększ kursorem"}));
  // Id 0 marks a separator, so it counts among the nine items.
  EXPECT_EQ(shown[4].first, 0u);
  EXPECT_EQ(shown[8], (std::pair<UINT, CString>{33235, "Widok ZY"}));
  // The tracker only appends; without this the second menu would be counted on top of the first.
  shown.clear();
  frame->ShowDigitiseMenu(10, 10);
  EXPECT_EQ(shown.size(), 9u);
  // The tracker refers to the local list, so it must be taken out before that list goes out of
  // scope.
  SetPopupMenuTracker(std::move(previous));
  frame->DestroyWindow();
}

TEST_F(MainFrameTest, VariablesPanelShowsLengthsInTheDocumentsUnits) {
  // Must come before MakeFrame: the panel and its tab are made with the frame.
  app.SetVariablesMenu(1);
  auto frame = MakeFrame();
  CAttributeFormView* panel = frame->GetVariablesView();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(frame->GetTabIndex(CMainFrame::kVariablesTab), 1);
  doc.SetVariable("depth", 2.0);
  doc.SetVariable("width", 0.5);
  struct Case {
    int units;
    // Despite its name it holds only the name of the units, used in failure messages.
    const char* depth;
  };
  for (const Case& c : {Case{0, "mm"}, Case{1, "inch"}}) {
    doc.m_nUnits = c.units;
    // Set again for each case, as the list has to be filled anew after the units change. The count
    // of 2 also shows that the old rows are removed first.
    panel->SetDocument(&doc);
    CListCtrl& list = panel->GetList();
    ASSERT_EQ(list.GetItemCount(), 2) << c.depth;
    EXPECT_EQ(list.GetItemText(0, 0), "depth");
    // In inches the stored 2.0 is turned into millimetres before it is formatted: 2.0 * 25.4 =
    // 50.8. With units 0 it is formatted as it is.
    EXPECT_EQ(list.GetItemText(0, 1), FormatLength(c.units == 1 ? 50.8 : 2.0)) << c.depth;
    EXPECT_EQ(list.GetColumnCount(), 2);
    RECT r;
    list.GetClientRect(&r);
    // Both columns share the client width less 5, with integer division: a width of 200 gives (200
    // - 5) / 2 = 97.
    EXPECT_EQ(list.GetColumnWidth(0), (r.Width() - 5) / 2);
  }
  // Hint 11 empties it; "Odśwież" fills it again; another document's
  // clearing leaves it.
  panel->OnUpdate(HINT_DOC_DELETE_CONTENTS);
  EXPECT_EQ(panel->GetList().GetColumnCount(), 0);
  // The refresh names no document, so the panel must still remember the one it had when it was
  // emptied.
  panel->SendMessage(WM_COMMAND, CAttributeFormView::IDC_REFRESH);
  EXPECT_EQ(panel->GetList().GetItemCount(), 2);
  COmbrixDoc other;
  // Clear acts only when it is given the document being shown, so closing one document does not
  // wipe the variables of another.
  panel->Clear(&other);
  EXPECT_EQ(panel->GetList().GetItemCount(), 2);
  panel->Clear(&doc);
  EXPECT_EQ(panel->GetList().GetItemCount(), 0);
  // The plug-in host disables and enables the panels.
  frame->SendMessage(WM_COMMAND, CMainFrame::ID_DISABLE_TAB_VIEWS);
  EXPECT_FALSE(panel->IsWindowEnabled());
  frame->SendMessage(WM_COMMAND, CMainFrame::ID_ENABLE_TAB_VIEWS);
  EXPECT_TRUE(panel->IsWindowEnabled());
  frame->DestroyWindow();
}

// The main window with no document, for a person to look at.
TEST_F(MainFrameTest, PictureOfTheMainWindow) {
  app.SetVariablesMenu(1);
  auto frame = MakeFrame();
  frame->SetMachineType(1);
  frame->SetStatusText("Gotowy");
  frame->ShowWindow(SW_SHOW);
  QWidget* w = frame->GetSafeHwnd();
  w->resize(1100, 720);
  // Lays the bars out for the new size before the window is grabbed.
  frame->RecalcLayout();
  const QImage picture = w->grab().toImage();
  EXPECT_FALSE(picture.isNull());
  EXPECT_GT(frame->GetMainWindowWidget()->menuBar()->actions().size(), 2);
#ifdef TESSALY_SCREENSHOTS
  // Saving an image does not create missing folders, so the path is made first.
  QDir().mkpath(TESSALY_SCREENSHOTS);
  picture.save(QString(TESSALY_SCREENSHOTS) + "/cam_main_window.png");
  // Added after the main picture was taken, so it shows only in the picture of the panel.
  doc.SetVariable("glebokosc", 12.5);
  frame->GetVariablesView()->SetDocument(&doc);
  // 1 is the index of the variables tab, behind the status tab at 0.
  frame->GetTabBar().SetActiveView(1);
  frame->GetTabBar().GetSafeHwnd()->grab().save(QString(TESSALY_SCREENSHOTS) + "/cam_variables_panel.png");
#endif
  frame->DestroyWindow();
}

}  // namespace
