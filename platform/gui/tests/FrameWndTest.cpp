// Frame windows: menus built in code and tracked, the status bar's panes
// with controls over them, tool bars from their resources, bars docked in
// rows and the layout saved and loaded again.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "GuiTestSupport.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "core/WinApp.h"
#include "gui/ControlBar.h"
#include "gui/FrameWnd.h"
#include "gui/Menu.h"

namespace {

// Drives menus, tool bars, a status bar and a frame window through their public calls, and looks
// at the Qt widgets behind them where the effect must show there. The menu tests need no frame.
// The frame tests share a fixture that turns the settings to a temporary folder and registers one
// tool bar resource, so a layout saved by one frame can be loaded by a second within the same
// test. Each frame is destroyed by an explicit call while the bars attached to it are still alive.
TEST(MenuTest, ItemsBySubMenuPositionAndCommand) {
  CMenu bar;
  ASSERT_TRUE(bar.CreateMenu());
  CMenu file;
  ASSERT_TRUE(file.CreatePopupMenu());
  file.AppendMenu(MF_STRING, 100, "&New");
  file.AppendMenu(MF_SEPARATOR);
  file.AppendMenu(MF_STRING, 102, "E&xit");
  ASSERT_TRUE(bar.AppendMenu(MF_POPUP, &file, "&File"));
  file.DestroyMenu();  // the bar keeps the sub-menu

  CMenu* sub = bar.GetSubMenu(0);
  ASSERT_NE(sub, nullptr);
  // An item that opens a sub-menu has no command of its own and answers -1 as a UINT, while a
  // separator answers 0.
  EXPECT_EQ(bar.GetMenuItemID(0), static_cast<UINT>(-1));
  EXPECT_EQ(sub->GetMenuItemCount(), 3);
  EXPECT_EQ(sub->GetMenuItemID(1), 0u);
  EXPECT_TRUE(sub->InsertMenu(102, MF_BYCOMMAND, 101, "&Open"));
  // Position 99 lies past the end, so the item is appended. The order is now &New, separator,
  // &Open, E&xit, Last, with 101 at index 2 and 103 at index 4.
  EXPECT_TRUE(sub->InsertMenu(99, MF_BYPOSITION, 103, "Last"));
  EXPECT_EQ(sub->GetMenuItemID(2), 101u);
  EXPECT_EQ(sub->GetMenuItemID(4), 103u);
  CString text;
  // The result is the length of the text with its ampersand: 5 for "&Open".
  EXPECT_EQ(sub->GetMenuString(101, text, MF_BYCOMMAND), 5);
  EXPECT_EQ(text, "&Open");
  EXPECT_TRUE(sub->DeleteMenu(0, MF_BYPOSITION));
  EXPECT_FALSE(sub->DeleteMenu(555, MF_BYCOMMAND));
  EXPECT_EQ(bar.GetSubMenu(0)->GetMenuItemCount(), 4);
  // A menu cannot hold itself, however deep.
  CMenu inner;
  inner.CreatePopupMenu();
  ASSERT_TRUE(sub->AppendMenu(MF_POPUP, &inner, "Inner"));
  // After the deletion four items hold positions 0 to 3, so "Inner" is at 4. The bar already holds
  // this menu through "File", and adding the bar here would close a circle.
  EXPECT_FALSE(sub->GetSubMenu(4)->AppendMenu(MF_POPUP, &bar, "Loop"));
  EXPECT_FALSE(bar.AppendMenu(MF_POPUP, nullptr, "None"));
}

TEST(MenuTest, TrackedMenuSendsTheChosenCommandToItsOwner) {
  class COwner : public CWnd {
   public:
    // Counts the commands that reach the owner, which tells a sent command from one that is only
    // returned.
    COwner() { MapCommand(200, [this] { ++chosen; }); }
    int chosen = 0;
  } owner;
  ASSERT_TRUE(owner.Create("", WS_POPUP, RECT{0, 0, 10, 10}, nullptr));
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 200, "Two hundred");
  UINT answer = 200;
  // The tracker stands in for the popup on the screen, so no user has to choose. It reads answer
  // by reference, and a later assignment changes the choice without installing it again.
  PopupMenuTracker previous = SetPopupMenuTracker([&](const CMenu&, POINT) { return answer; });
  EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 5, 5, &owner));
  EXPECT_EQ(owner.chosen, 1);
  // With TPM_RETURNCMD the chosen id is the return value and nothing is sent, so the count stays
  // at 1.
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 5, 5, &owner), 200);
  EXPECT_EQ(owner.chosen, 1);
  // 0 means the menu was closed without a choice: the tracking still succeeds, but no command goes
  // out.
  answer = 0;
  EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 5, 5, &owner));
  EXPECT_EQ(owner.chosen, 1);
  // No owner window, or a menu bar: nothing to track.
  EXPECT_FALSE(menu.TrackPopupMenu(TPM_LEFTALIGN, 5, 5, nullptr));
  CMenu bar;
  bar.CreateMenu();
  EXPECT_FALSE(bar.TrackPopupMenu(TPM_LEFTALIGN, 5, 5, &owner));
  // The tracker is not tied to this menu, and the installed one refers to a local variable, so the
  // previous one must be back before the test ends.
  SetPopupMenuTracker(std::move(previous));
  owner.DestroyWindow();
}

class FrameTest : public ::testing::Test {
 protected:
  FrameTest() {
    SetSettingsFolder(folder.GetPath());
    app.SetRegistryKey("Corvane Tessaly");
    app.SetProfileName("Test");
    // Four ids need only three pictures: id 0 is a separator and takes none from the strip.
    RegisterToolBarResource(7001, CToolBarResource{{10, 0, 11, 12}, Strip(3), 16, 16});
  }
  // The body runs before the members are destroyed, so the settings let go of the folder while it
  // still exists.
  ~FrameTest() override { SetSettingsFolder(nullptr); }
  static QImage Strip(int count) {
    QImage strip(16 * count, 16, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    return strip;
  }
  // Gives the bars the ids 500 to 502, so the bars of a second frame carry the same ids as those
  // of the first. A failed ASSERT leaves only this helper, not the test that called it.
  void MakeBars(CFrameWnd& frame, CToolBar (&bars)[3]) {
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(bars[i].CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0},
                                   static_cast<UINT>(500 + i)));
      ASSERT_TRUE(bars[i].LoadToolBar(7001));
      bars[i].EnableDocking(CBRS_ALIGN_ANY);
    }
  }
  CTempFolder folder;
  CWinApp app;
};

TEST_F(FrameTest, ToolBarShowsItsResource) {
  CFrameWnd frame;
  ASSERT_TRUE(frame.Create("Frame"));
  CToolBar bar;
  ASSERT_TRUE(bar.CreateEx(&frame));
  EXPECT_FALSE(bar.LoadToolBar(9999));
  ASSERT_TRUE(bar.LoadToolBar(7001));
  EXPECT_EQ(bar.GetCount(), 4);
  // The separator counts as a button with an index but has no action, which puts command 12 at
  // index 3.
  EXPECT_EQ(bar.GetItemID(1), 0u);
  EXPECT_EQ(bar.CommandToIndex(12), 3);
  EXPECT_EQ(bar.GetButtonAction(1), nullptr);
  // A command nothing handles is disabled.
  bar.UpdateButtonsCmdUI();
  EXPECT_FALSE(bar.GetButtonAction(0)->isEnabled());
  // Created without an id, the bar is found under AFX_IDW_TOOLBAR.
  EXPECT_EQ(frame.GetControlBar(AFX_IDW_TOOLBAR), &bar);
  frame.DestroyWindow();
}

TEST_F(FrameTest, StatusBarPanesStretchAndCarryControls) {
  CFrameWnd frame;
  ASSERT_TRUE(frame.Create("Frame"));
  CStatusBar status;
  ASSERT_TRUE(status.Create(&frame));
  const UINT ids[] = {0, 300, 301};
  ASSERT_TRUE(status.SetIndicators(ids, 3));
  status.SetPaneInfo(1, 300, SBPS_NORMAL, 60);
  // A fixed width makes the pane sizes predictable: two narrow panes leave the first more than 300
  // of the 500 pixels.
  status.GetSafeHwnd()->resize(500, 22);
  EXPECT_EQ(status.CommandToIndex(301), 2);
  EXPECT_EQ(status.CommandToIndex(302), -1);
  RECT message, second;
  status.GetItemRect(0, &message);
  status.GetItemRect(1, &second);
  EXPECT_GT(message.Width(), 300);  // the message pane takes the room left
  EXPECT_GE(second.Width(), 60);
  EXPECT_FALSE(status.SetPaneText(3, "none"));
  EXPECT_TRUE(status.SetPaneText(0, "Ready"));
  EXPECT_EQ(status.GetPaneText(0), "Ready");
  frame.DestroyWindow();
}

TEST_F(FrameTest, BarsDockInRowsAndTheLayoutComesBack) {
  {
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create("Frame"));
    frame.EnableDocking(CBRS_ALIGN_ANY);
    CToolBar bars[3];
    MakeBars(frame, bars);
    frame.DockControlBar(&bars[0], AFX_IDW_DOCKBAR_TOP);
    frame.DockControlBar(&bars[1], AFX_IDW_DOCKBAR_LEFT);
    frame.DockControlBar(&bars[2], AFX_IDW_DOCKBAR_LEFT);
    // Docking without naming a neighbour opens a new row each time, so two bars make two rows.
    EXPECT_EQ(frame.GetDockRows(AFX_IDW_DOCKBAR_LEFT).size(), 2u);
    // Moved beside the first bar, in its row; the left side keeps one row.
    frame.DockControlBarNextTo(&bars[2], &bars[0], true);
    EXPECT_EQ(frame.GetDockRows(AFX_IDW_DOCKBAR_TOP),
              (std::vector<std::vector<CControlBar*>>{{&bars[0], &bars[2]}}));
    EXPECT_EQ(frame.GetDockRows(AFX_IDW_DOCKBAR_LEFT).size(), 1u);
    frame.ShowControlBar(&bars[1], FALSE);
    frame.SaveBarState("Layout");
    frame.DestroyWindow();
  }
  CFrameWnd frame;
  ASSERT_TRUE(frame.Create("Frame"));
  frame.EnableDocking(CBRS_ALIGN_ANY);
  CToolBar bars[3];
  MakeBars(frame, bars);
  // All bars start at the bottom, so whatever is found at the top or left afterwards can only come
  // from the loaded layout.
  for (CToolBar& bar : bars) frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
  frame.LoadBarState("Layout");
  EXPECT_EQ(frame.GetDockRows(AFX_IDW_DOCKBAR_TOP), (std::vector<std::vector<CControlBar*>>{{&bars[0], &bars[2]}}));
  EXPECT_EQ(frame.GetDockRows(AFX_IDW_DOCKBAR_LEFT), (std::vector<std::vector<CControlBar*>>{{&bars[1]}}));
  EXPECT_TRUE(frame.GetDockRows(AFX_IDW_DOCKBAR_BOTTOM).empty());
  EXPECT_FALSE(bars[1].IsVisible());
  // Asks Qt as well, since the frame's own list of rows could be right while the widget sits
  // elsewhere.
  EXPECT_EQ(frame.GetMainWindowWidget()->toolBarArea(qobject_cast<QToolBar*>(bars[2].GetSafeHwnd())),
            Qt::TopToolBarArea);
  // A layout that was never saved changes nothing.
  frame.LoadBarState("Never");
  EXPECT_EQ(frame.GetDockRows(AFX_IDW_DOCKBAR_TOP).front().size(), 2u);
  frame.DestroyWindow();
}

TEST_F(FrameTest, MenuBarAndPlacement) {
  CFrameWnd frame;
  ASSERT_TRUE(frame.Create("Frame", WS_OVERLAPPEDWINDOW, nullptr));
  CMenu bar;
  bar.CreateMenu();
  CMenu file;
  file.CreatePopupMenu();
  file.AppendMenu(MF_STRING, 100, "&New");
  bar.AppendMenu(MF_POPUP, &file, "&File");
  frame.SetMenu(&bar);
  EXPECT_EQ(frame.GetMainWindowWidget()->menuBar()->actions().size(), 1);
  bar.AppendMenu(MF_STRING, 101, "&Help");
  // The item was added after SetMenu; this call brings the widget's menu bar up to date.
  frame.DrawMenuBar();
  EXPECT_EQ(frame.GetMainWindowWidget()->menuBar()->actions().size(), 2);
  EXPECT_FALSE(frame.LoadAccelTable(424242));

  WINDOWPLACEMENT placement;
  placement.rcNormalPosition = RECT{50, 60, 650, 560};
  ASSERT_TRUE(frame.SetWindowPlacement(&placement));
  WINDOWPLACEMENT back;
  ASSERT_TRUE(frame.GetWindowPlacement(&back));
  EXPECT_EQ(back.rcNormalPosition.Width(), 600);
  EXPECT_EQ(back.rcNormalPosition.Height(), 500);
  // An empty rectangle leaves the window where it is.
  placement.rcNormalPosition = RECT{0, 0, 0, 0};
  ASSERT_TRUE(frame.SetWindowPlacement(&placement));
  ASSERT_TRUE(frame.GetWindowPlacement(&back));
  EXPECT_EQ(back.rcNormalPosition.Width(), 600);
  frame.DestroyWindow();
}

}  // namespace
