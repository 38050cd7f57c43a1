// Norvat's bars: panes added and removed by id, the label control, the
// tabbed panel's views by class (a class not known here gets an empty
// window no lookup finds), and the tool bar's options kept in the settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QToolBar>

#include "core/Settings.h"
#include "core/TempFile.h"
#include "core/WinApp.h"
#include "gui/FormView.h"
#include "gui/FrameWnd.h"
#include "gui/Menu.h"
#include "norvatui/ExtStatusBar.h"
#include "norvatui/SizingBars.h"
#include "norvatui/ToolBarEx.h"

namespace {

// Made by the panel through its runtime class, which needs the dynamic creation macros and a
// constructor without arguments. Its dialog template 7100 is registered by the test that uses it.
class CPanelView : public CFormView {
  DECLARE_DYNCREATE(CPanelView)

 public:
  CPanelView() : CFormView(7100) {}
};
IMPLEMENT_DYNCREATE(CPanelView, CFormView)

class NorvatBarsTest : public ::testing::Test {
 protected:
  // The settings are pointed at the temporary folder before the application gets its key and
  // profile name, so what the tests write ends up there.
  NorvatBarsTest() {
    SetSettingsFolder(folder.GetPath());
    app.SetRegistryKey("Corvane Tessaly");
    app.SetProfileName("Test");
    EXPECT_TRUE(frame.Create("Frame"));
  }
  // Runs before the members are destroyed, so the frame window and the settings let go of the
  // folder while it still exists.
  ~NorvatBarsTest() override {
    frame.DestroyWindow();
    SetSettingsFolder(nullptr);
  }
  CTempFolder folder;
  CWinApp app;
  CFrameWnd frame;
};

TEST_F(NorvatBarsTest, PanesAreAddedByIndexAndRemovedById) {
  CExtStatusControlBar status;
  ASSERT_TRUE(status.Create(&frame));
  const UINT ids[] = {0, 300};
  status.SetIndicators(ids, 2);
  // With two panes the valid positions are 0 to 2, where 2 appends; -1 and 3 are refused.
  EXPECT_FALSE(status.AddPane(400, -1));
  EXPECT_FALSE(status.AddPane(400, 3));
  EXPECT_FALSE(status.AddPane(300, 0));  // the id is there already
  ASSERT_TRUE(status.AddPane(400, 2));
  ASSERT_TRUE(status.AddPane(401, 0));
  // The panes went from 0, 300 to 0, 300, 400 and then to 401, 0, 300, 400, which puts 400 at
  // index 3.
  EXPECT_EQ(status.CommandToIndex(400), 3);
  status.SetPaneWidth(0, 100);
  UINT id = 0, style = 0;
  int width = 0;
  status.GetPaneInfo(0, id, style, width);
  EXPECT_EQ(width, 100);

  CExtLabel label;
  ASSERT_TRUE(label.Create("Label", WS_CHILD | WS_VISIBLE | SS_CENTER, RECT{0, 0, 50, 16}, &status));
  // A control needs a pane that is there: no pane has id 999.
  EXPECT_FALSE(status.AddPaneControl(&label, 999));
  ASSERT_TRUE(status.AddPaneControl(&label, 401));
  EXPECT_EQ(status.GetPaneControl(401), &label);
  EXPECT_EQ(label.GetText(), "Label");
  EXPECT_TRUE(status.RemovePane(401));
  EXPECT_FALSE(status.RemovePane(401));
  EXPECT_EQ(status.GetCount(), 3);
}

TEST_F(NorvatBarsTest, TabbedPanelMakesViewsByClass) {
  // Registered ahead of the bar, because CPanelView is built on template 7100 when AddView creates
  // it.
  DlgTemplate t;
  t.id = 7100;
  t.cx = 200;
  t.cy = 100;
  RegisterDialogTemplate(t);
  CSizingTabCtrlBar bar;
  ASSERT_TRUE(bar.Create("Panels", &frame, 600));
  ASSERT_TRUE(bar.AddView("Known", RUNTIME_CLASS(CPanelView)));
  ASSERT_TRUE(bar.AddView("Unknown", "CNoSuchView"));
  EXPECT_EQ(bar.GetViewCount(), 2);
  EXPECT_EQ(bar.GetViewLabel(1), "Unknown");
  EXPECT_NE(dynamic_cast<CPanelView*>(bar.GetView(RUNTIME_CLASS(CPanelView))), nullptr);
  // No view was added with this class, and the placeholder for the unknown name is not offered
  // instead.
  EXPECT_EQ(bar.GetView(RUNTIME_CLASS(CSCBMiniDockFrameWnd)), nullptr);
  EXPECT_TRUE(bar.GetViewAt(1)->IsWindow());
  // Closing the panel hides it; the panel stays.
  bar.SendMessage(WM_CLOSE);
  EXPECT_TRUE(bar.IsWindow());
  EXPECT_FALSE(bar.IsVisible());
}

TEST_F(NorvatBarsTest, ToolBarOptionsAndHiddenButtonsAreKept) {
  QImage strip(32, 16, QImage::Format_ARGB32);
  strip.fill(Qt::white);
  // Two buttons, 20 and 21, need two pictures: 32 by 16 holds two of 16, and the scaled 48 by 24
  // holds two of 24.
  RegisterToolBarResource(7200, CToolBarResource{{20, 21}, strip, 16, 16});
  RegisterToolBarResource(7201, CToolBarResource{{20, 21}, strip.scaled(48, 24), 24, 24});
  // The popup sits inside a menu bar because AddDropDownButton takes the first submenu of the
  // resource, not the resource's top level.
  RegisterMenuResource(7300, [](CMenu& bar) {
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, 30, "Thirty");
    bar.AppendMenu(MF_POPUP, &popup, "Drop");
  });
  {
    // The block ends the first bar's life, so the second one with the same id 700 can know the
    // options from the settings alone.
    CToolBarEx bar;
    ASSERT_TRUE(bar.CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0}, 700));
    ASSERT_TRUE(bar.LoadToolBar(7200));
    EXPECT_FALSE(bar.DoDefaultSetup(9998, 9999));
    ASSERT_TRUE(bar.DoDefaultSetup(7200, 7201));
    // Refused for want of a button 99, and in the next line for want of a menu 9999.
    EXPECT_FALSE(bar.AddDropDownButton(99, 7300));
    EXPECT_FALSE(bar.AddDropDownButton(20, 9999));
    ASSERT_TRUE(bar.AddDropDownButton(20, 7300));
    EXPECT_EQ(bar.GetButtonAction(0)->menu()->actions().size(), 1);
    bar.SetIconOptions(CToolBarEx::ioLargeIcons);
    // The size comes from the large strip's resource, which shows that the pictures were exchanged
    // and not just the option stored.
    EXPECT_EQ(qobject_cast<QToolBar*>(bar.GetSafeHwnd())->iconSize(), QSize(24, 24));
    bar.SetTextOptions(CToolBarEx::toTextOnRight);
    bar.HideButton(21, true);
    EXPECT_FALSE(bar.GetButtonAction(1)->isVisible());
    bar.SaveState();
  }
  CToolBarEx bar;
  ASSERT_TRUE(bar.CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0}, 700));
  ASSERT_TRUE(bar.LoadToolBar(7200));
  ASSERT_TRUE(bar.DoDefaultSetup(7200, 7201));
  EXPECT_TRUE(bar.HasLargeIcons());
  EXPECT_EQ(bar.GetTextOptions(), CToolBarEx::toTextOnRight);
  EXPECT_TRUE(bar.IsButtonHidden(21));
  EXPECT_FALSE(bar.IsButtonHidden(20));
  // A damaged entry in the settings falls back to what the bar can show.
  app.WriteProfileInt("Toolbars\\Bar700", "TextOptions", 9);
  // "x" is no number, the empty part is skipped and 70000 exceeds 65535, so 20 is the one id left.
  app.WriteProfileString("Toolbars\\Bar700", "Hidden", "x,,70000,20");
  bar.RestoreState();
  // The stored 9 is clamped to 2, the value for no labels.
  EXPECT_EQ(bar.GetTextOptions(), CToolBarEx::toNoTextLabels);
  EXPECT_TRUE(bar.IsButtonHidden(20));
  // Hidden until now; restoring empties the list first, so ids missing from the entry become
  // visible again.
  EXPECT_FALSE(bar.IsButtonHidden(21));
}

}  // namespace
