// Windows: private messages sent at once, posted and sent to all
// descendants; timers; command routing with update-UI; the screen context
// of a window that XOR-draws outside painting.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QWidget>

#include <vector>

#include "GuiTestSupport.h"
#include "gui/CmdRouting.h"
#include "gui/ScreenDC.h"
#include "gui/Wnd.h"

namespace {

constexpr UINT WM_SETDEPTH = WM_USER + 101;

// Records the private message it gets.
class CProbeWnd : public CWnd {
 public:
  // The answer is twice wParam, so a test can tell that this handler ran and not a default that
  // returns 0.
  CProbeWnd() {
    MapMessage(WM_SETDEPTH, [this](WPARAM w, LPARAM l) {
      received.push_back({w, l});
      return static_cast<LRESULT>(w * 2);
    });
  }
  std::vector<std::pair<WPARAM, LPARAM>> received;
  std::vector<UINT_PTR> timers;

 protected:
  void OnTimer(UINT_PTR nIDEvent) override { timers.push_back(nIDEvent); }
};

TEST(WndTest, PrivateMessageReachesEveryDescendant) {
  CProbeWnd top;
  ASSERT_TRUE(top.CreateEx(0, "top", WS_POPUP, 0, 0, 200, 200, nullptr));
  CProbeWnd child;
  ASSERT_TRUE(child.CreateEx(0, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, &top, 10));
  // A plain widget between windows does not stop the message.
  auto* panel = new QWidget(child.GetSafeHwnd());
  CProbeWnd grandChild;
  // The window is attached to an existing widget, whose parent is a bare QWidget with no CWnd of
  // its own. The search for descendants must therefore walk the widgets, not just the wrapped
  // windows.
  ASSERT_TRUE(grandChild.SubclassWidget(new QWidget(panel)));
  CProbeWnd owned;  // another top-level window is no descendant
  // With WS_POPUP the window passed as parent is only its owner.
  ASSERT_TRUE(owned.CreateEx(0, "", WS_POPUP, 0, 0, 10, 10, &top));

  // FALSE as the last argument limits the message to the direct children, so the grandchild gets
  // nothing.
  top.SendMessageToDescendants(WM_SETDEPTH, 7, -3, FALSE);
  EXPECT_EQ(child.received.size(), 1u);
  EXPECT_TRUE(grandChild.received.empty());

  // Without that argument the message goes all the way down, and the child now has two messages
  // while the grandchild has its first.
  top.SendMessageToDescendants(WM_SETDEPTH, 8, 42);
  ASSERT_EQ(child.received.size(), 2u);
  EXPECT_EQ(child.received[1], (std::pair<WPARAM, LPARAM>{8, 42}));
  ASSERT_EQ(grandChild.received.size(), 1u);
  EXPECT_EQ(grandChild.received[0], (std::pair<WPARAM, LPARAM>{8, 42}));
  EXPECT_TRUE(top.received.empty());
  EXPECT_TRUE(owned.received.empty());
  EXPECT_EQ(top.GetDlgItem(10), &child);
}

TEST(WndTest, SentMessagesAnswerPostedOnesWaitForTheQueue) {
  CProbeWnd wnd;
  // The handler is mapped already, but without a window it must not run: the answer is 0 and not
  // 2, and nothing is recorded.
  EXPECT_EQ(wnd.SendMessage(WM_SETDEPTH, 1), 0);  // no window yet
  EXPECT_FALSE(wnd.PostMessage(WM_SETDEPTH, 1));
  ASSERT_TRUE(wnd.CreateEx(0, "", WS_POPUP, 0, 0, 10, 10, nullptr));
  EXPECT_EQ(wnd.SendMessage(WM_SETDEPTH, 21), 42);
  EXPECT_TRUE(wnd.PostMessage(WM_SETDEPTH, 5, 6));
  // Only the sent message has arrived; the posted one waits until the queue is pumped.
  EXPECT_EQ(wnd.received.size(), 1u);
  PumpPending();
  ASSERT_EQ(wnd.received.size(), 2u);
  EXPECT_EQ(wnd.received[1], (std::pair<WPARAM, LPARAM>{5, 6}));

  // A message posted to a window destroyed before delivery is dropped.
  auto* gone = new CProbeWnd;
  ASSERT_TRUE(gone->CreateEx(0, "", WS_POPUP, 0, 0, 10, 10, nullptr));
  gone->PostMessage(WM_SETDEPTH, 1);
  // The object is freed while its message is still queued, so the pumping below would reach freed
  // memory if delivery did not check for the window.
  delete gone;
  PumpPending();
}

TEST(WndTest, TimerSendsItsIdUntilKilled) {
  CProbeWnd wnd;
  // A timer needs a window, so before creation the call returns 0 in place of the id.
  EXPECT_EQ(wnd.SetTimer(3, 5), 0u);
  ASSERT_TRUE(wnd.CreateEx(0, "", WS_POPUP, 0, 0, 10, 10, nullptr));
  EXPECT_EQ(wnd.SetTimer(3, 5), 3u);
  // Waiting for two ticks shows that the timer repeats; the limit keeps a dead timer from hanging
  // the test.
  EXPECT_TRUE(PumpUntil([&] { return wnd.timers.size() >= 2; }, 2000));
  EXPECT_EQ(wnd.timers[0], 3u);
  EXPECT_TRUE(wnd.KillTimer(3));
  EXPECT_FALSE(wnd.KillTimer(3));
  const size_t count = wnd.timers.size();
  // The condition is never true, so the queue is pumped for the full 30, several periods of a 5
  // timer. One that survived KillTimer would have added ticks by then.
  PumpUntil([] { return false; }, 30);
  EXPECT_EQ(wnd.timers.size(), count);
}

// Opens the mapping calls to the tests. The handlers keep the raw hits pointer, so the counter
// must live as long as commands can be routed.
class CTarget : public CCmdTarget {
 public:
  void Handle(UINT id, int* hits) { MapCommand(id, [hits] { ++*hits; }); }
  void Update(UINT id, bool enable, int check) {
    MapUpdateCommandUI(id, [enable, check](CCmdUI* ui) {
      ui->Enable(enable);
      ui->SetCheck(check);
    });
  }
};

TEST(CmdRoutingTest, CommandGoesToTheFirstTargetOfTheRouteThatHandlesIt) {
  CTarget view, document, frame;
  int viewHits = 0, documentHits = 0, frameHits = 0;
  view.Handle(100, &viewHits);
  document.Handle(100, &documentHits);
  document.Handle(200, &documentHits);
  frame.Handle(300, &frameHits);
  // The null entry stands for a route with a target absent, such as no active view, and has to be
  // skipped without ending the search.
  const std::vector<CCmdTarget*> route{&view, &document, nullptr, &frame};
  EXPECT_TRUE(RouteCmdMsg(route, 100, CN_COMMAND, nullptr));
  EXPECT_TRUE(RouteCmdMsg(route, 200, CN_COMMAND, nullptr));
  EXPECT_TRUE(RouteCmdMsg(route, 300, CN_COMMAND, nullptr));
  EXPECT_FALSE(RouteCmdMsg(route, 400, CN_COMMAND, nullptr));
  EXPECT_EQ(viewHits, 1);
  // The document also handles 100, but the view comes first and takes it, so the single hit is
  // from 200.
  EXPECT_EQ(documentHits, 1);
  EXPECT_EQ(frameHits, 1);
  // The probe only asks whether some target handles the command; the count below shows that the
  // handler was not run.
  EXPECT_TRUE(RouteCmdMsg(route, 300, CN_PROBE_COMMAND, nullptr));
  EXPECT_EQ(frameHits, 1);
}

TEST(CmdRoutingTest, UpdateUiEnablesAndChecksActions) {
  CTarget view, frame;
  int hits = 0;
  view.Update(100, false, 0);
  frame.Handle(100, &hits);
  // Nothing handles 200, yet its update handler enables it: an explicit update decides before the
  // search for a command handler does.
  frame.Update(200, true, 1);
  frame.Handle(300, &hits);
  const std::vector<CCmdTarget*> route{&view, &frame};
  QAction disabled, checked, plain, orphan;
  SetActionCommandId(&disabled, 100);
  SetActionCommandId(&checked, 200);
  SetActionCommandId(&plain, 300);
  SetActionCommandId(&orphan, 400);
  for (QAction* a : {&disabled, &checked, &plain, &orphan}) UpdateActionCmdUI(a, route);
  EXPECT_FALSE(disabled.isEnabled());  // the view's update comes before the frame's handler
  EXPECT_TRUE(checked.isEnabled());
  EXPECT_TRUE(checked.isChecked());
  EXPECT_TRUE(plain.isEnabled());
  EXPECT_FALSE(plain.isChecked());
  EXPECT_FALSE(orphan.isEnabled());  // nothing handles it
}

TEST(CmdRoutingTest, MenuActionsAreUpdatedBeforeOpeningAndSendTheirIds) {
  CTarget view, frame;
  int hits = 0;
  frame.Handle(300, &hits);
  view.Update(300, true, 1);
  CTarget* active = &view;
  // The route is a function that reads active at each call, so the menu follows a change of view
  // without being connected again.
  const CommandRoute route = [&] { return std::vector<CCmdTarget*>{active, &frame}; };
  QMenu menu;
  QAction* action = menu.addAction("Wiercenie");
  SetActionCommandId(action, 300);
  ConnectActionCommand(action, route);
  ConnectMenuCmdUI(&menu, route);
  // Emitting the signal by hand runs the update without opening a popup, which would wait for the
  // user.
  emit menu.aboutToShow();
  EXPECT_TRUE(action->isChecked());
  action->trigger();
  EXPECT_EQ(hits, 1);
  // Without the view nothing updates the check: it stays as it was; the
  // frame's handler alone keeps the item enabled.
  active = nullptr;
  // Triggering a checkable action toggles its check, so it is set again here to show that the next
  // update leaves it alone.
  action->setChecked(true);
  emit menu.aboutToShow();
  EXPECT_TRUE(action->isEnabled());
  EXPECT_TRUE(action->isChecked());
}

// A view that paints a frame in OnPaint.
class CPaintedWnd : public CWnd {
 public:
  CPaintedWnd() { SetOwnPainting(true); }
  int paints = 0;

 protected:
  void OnPaint() override {
    ++paints;
    CPaintDC dc(this);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    dc.SelectObject(&pen);
    dc.Rectangle(5, 5, 60, 40);
  }
};

TEST(ScreenDCTest, XorDrawnTwiceOutsidePaintingLeavesTheBackingUnchanged) {
  CPaintedWnd view;
  ASSERT_TRUE(view.CreateEx(0, "", WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, nullptr));
  view.UpdateWindow();
  PumpPending();
  ASSERT_GE(view.paints, 1);
  // A deep copy, so the drawing below cannot change the image it is compared with.
  const QImage before = view.GetBackingImage().copy();
  // Makes sure the frame was painted, so that the XOR below runs over real content and not over a
  // blank image.
  ASSERT_TRUE(AnyPixelOtherThan(before, 0, 0, 120, 80, before.pixel(0, 0)));

  CPen pen(PS_SOLID, 1, RGB(255, 255, 0));
  // XOR undoes itself: yellow over a white pixel gives (0, 0, 255), and yellow over that gives
  // white again. InvertRect is its own inverse in the same way. The second pass has to repeat the
  // same shapes with the same pen and mode.
  for (int pass = 0; pass < 2; ++pass) {
    CDC* pDC = view.GetDC();
    pDC->SetROP2(R2_XORPEN);
    pDC->SelectObject(&pen);
    pDC->MoveTo(0, 10);
    pDC->LineTo(100, 30);
    pDC->Rectangle(20, 20, 50, 70);
    RECT band{10, 10, 30, 15};
    pDC->InvertRect(band);
    if (pass == 0) {
      // Without this check the test would also pass if nothing had reached the backing image at
      // all.
      EXPECT_NE(view.GetBackingImage(), before);
    }
    view.ReleaseDC(pDC);
  }
  EXPECT_EQ(view.GetBackingImage(), before);
  const int paints = view.paints;
  PumpPending();
  EXPECT_EQ(view.paints, paints);  // showing the drawing runs no new paint
}

TEST(ScreenDCTest, TouchedRectangleCoversWhatWasDrawn) {
  QImage image(100, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  CScreenDC dc(image);
  EXPECT_TRUE(dc.GetTouchedRect().IsRectEmpty());
  dc.MoveTo(10, 20);
  dc.LineTo(40, 20);
  // Right and bottom lie one past the last pixel, so a line at y = 20 needs a bottom of at least
  // 21. The bounds are one-sided because the rectangle may be larger than the drawing but never
  // smaller.
  const RECT line = dc.GetTouchedRect();
  EXPECT_LE(line.left, 10);
  EXPECT_LE(line.top, 20);
  EXPECT_GE(line.right, 40);
  EXPECT_GT(line.bottom, 20);
  dc.Rectangle(70, 70, 200, 200);  // clipped to the image
  EXPECT_EQ(dc.GetTouchedRect().right, 100);
  EXPECT_EQ(dc.GetTouchedRect().bottom, 100);
  EXPECT_EQ(dc.GetPixel(70, 70), RGB(0, 0, 0));
  HBITMAP bitmap = CreateBitmapFromImage(QImage(10, 10, QImage::Format_RGB32));
  QImage other(100, 100, QImage::Format_RGB32);
  CScreenDC blit(other);
  EXPECT_TRUE(blit.BitBlt(-5, 95, 20, 20, bitmap, 0, 0));  // only the bitmap, clipped to the image
  // The 10 by 10 bitmap is smaller than the 20 by 20 asked for, so it covers x from -5 to 5 and y
  // from 95 to 105. Cut to the image, that leaves 0 to 5 and 95 to 100.
  EXPECT_EQ(blit.GetTouchedRect(), (RECT{0, 95, 5, 100}));
  DeleteBitmap(bitmap);
}

}  // namespace
