// The replay status panel: the pictures and the go button by the run
// state, the speed spin's limits, the blink, positions by machine kind and
// turret, both layouts and the tip request.
#include <QDir>
#include <QImage>
#include <QWidget>

#include "CamViewsFixture.h"
#include "core/StringTable.h"
#include "gui/CommonControls.h"
#include "model/RunFlags.h"
#include "model/UnitFormat.h"
#include "views/MyToolTip.h"
#include "views/StatusView.h"

namespace {

// Stands in for the main window: records the commands and tip requests it
// gets.
class CMainRecorder : public CWnd {
 public:
  CMainRecorder() {
    // The command's id is the low word of wParam; the high word, which may carry a notification
    // code, is masked off.
    MapMessage(WM_COMMAND, [this](WPARAM wParam, LPARAM) -> LRESULT {
      commands.push_back(static_cast<UINT>(wParam & 0xFFFF));
      return 0;
    });
    // Text and flags are noted while the message is being handled, so the tests need not follow
    // the request's pointer after the sender has returned.
    MapMessage(WM_SHOW_TIP, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
      const auto* request = reinterpret_cast<const CTipRequest*>(lParam);
      tips.push_back({reinterpret_cast<CWnd*>(wParam), request->text, request->flags});
      return 1;
    });
  }
  struct Tip {
    CWnd* window;
    CString text;
    UINT flags;
  };
  std::vector<UINT> commands;
  std::vector<Tip> tips;
};

// Places the status view in a recording main window and clears the global run state around each
// test.
class StatusViewTest : public CamViewsTest {
 protected:
  StatusViewTest() : CamViewsTest("statusview") {
    // These flags are shared by the whole process, so they are cleared before each test and again
    // after it; otherwise the result would depend on the order of the tests.
    g_Running = g_UserCancel = g_Paused = g_CoolantState = g_AnimationSpeed = 0;
    main.Create("", WS_POPUP, RECT{0, 0, 900, 400}, nullptr);
    previousMain = AfxGetMainWnd();
    AfxSetMainWnd(&main);
    view.Create(&main, RECT{0, 0, 900, 100}, 1);
  }
  ~StatusViewTest() override {
    // The recorder is a member and is destroyed right after this body, so the main window pointer
    // must stop referring to it first.
    AfxSetMainWnd(previousMain);
    g_Running = g_UserCancel = g_Paused = g_CoolantState = g_AnimationSpeed = 0;
  }
  // Sends the notification an up-down control gives before it changes; a negative delta is the up
  // arrow.
  void Spin(int delta) {
    NMUPDOWN nm;
    nm.hdr.idFrom = CStatusView::IDC_SPEED_SPIN;
    nm.hdr.code = UDN_DELTAPOS;
    nm.iDelta = delta;
    view.SendMessage(WM_NOTIFY, CStatusView::IDC_SPEED_SPIN, reinterpret_cast<LPARAM>(&nm));
  }
  RECT ControlRect(int id) {
    RECT r;
    QWidget* w = view.GetDlgItem(id)->GetSafeHwnd();
    // Right and bottom are exclusive, as RECT has them: x 10 and width 20 give right 30, where
    // QRect::right() would say 29.
    r = RECT{w->x(), w->y(), w->x() + w->width(), w->y() + w->height()};
    return r;
  }

  // Declared before the view so that the parent window is destroyed last.
  CMainRecorder main;
  CWnd* previousMain = nullptr;
  CStatusView view;
};

TEST_F(StatusViewTest, PicturesFollowTheRunState) {
  struct Case {
    int speed, coolant, running, halted;
    int speedPicture, coolantPicture, goPicture;
    bool goEnabled;
  };
  // The speed picture is 150 plus the speed, so -3 gives 147 and 3 gives 153; the coolant picture
  // is 144 or 145. For the go button running wins and shows 164 even when halted. Otherwise halted
  // shows 162 and idle 163. The button is enabled only when not halted.
  const Case cases[] = {
      {-3, 0, 0, 0, 147, 144, 163, true}, {0, 1, 0, 0, 150, 145, 163, true}, {3, 0, 1, 0, 153, 144, 164, true},
      {1, 1, 0, 1, 151, 145, 162, false}, {2, 0, 1, 1, 152, 144, 164, false},
  };
  for (const Case& c : cases) {
    g_AnimationSpeed = c.speed;
    g_CoolantState = c.coolant;
    g_Running = c.running;
    g_UserCancel = c.halted;
    view.UpdateState();
    EXPECT_EQ(view.GetSpeedPicture(), c.speedPicture) << c.speed;
    EXPECT_EQ(view.GetCoolantPicture(), c.coolantPicture);
    EXPECT_EQ(view.GetGoPicture(), c.goPicture) << c.running << c.halted;
    // Compares the control's own image with the picture the view reports, so the two cannot drift
    // apart.
    EXPECT_EQ(view.GetItemImage(CStatusView::IDC_GO), static_cast<UINT>(c.goPicture));
    EXPECT_EQ(view.IsItemEnabled(CStatusView::IDC_GO), c.goEnabled);
  }
}

TEST_F(StatusViewTest, GoButtonHaltsResumesStartsOrDoesNothing) {
  struct Case {
    int running, paused, halted;
    int runningAfter, pausedAfter, haltedAfter;
    bool runCommand;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 0, 1, false},  // running: halt after the current step
      {1, 1, 0, 1, 0, 0, false},  // paused: go on
      {0, 0, 0, 0, 0, 0, true},   // idle: run the program
      {0, 0, 1, 0, 0, 1, false},  // halted: nothing
  };
  for (const Case& c : cases) {
    g_Running = c.running;
    g_Paused = c.paused;
    g_UserCancel = c.halted;
    // The recorder keeps adding, so without this the idle row's command would still be there in
    // the halted row.
    main.commands.clear();
    view.SendMessage(WM_COMMAND, CStatusView::IDC_GO, 0);
    EXPECT_EQ(g_Running, c.runningAfter);
    EXPECT_EQ(g_Paused, c.pausedAfter);
    EXPECT_EQ(g_UserCancel, c.haltedAfter);
    EXPECT_EQ(main.commands, c.runCommand ? std::vector<UINT>{32888} : std::vector<UINT>{});
  }
  // Resuming a blinking run puts the running picture back and stops the blink.
  g_Running = 1;
  g_Paused = 1;
  g_UserCancel = 0;
  view.StartBlink();
  view.SendMessage(WM_TIMER, CStatusView::ID_BLINK_TIMER);
  // One tick must first have changed the picture to 162; otherwise the 164 below would prove
  // nothing about resuming.
  ASSERT_EQ(view.GetGoPicture(), 162);
  view.SendMessage(WM_COMMAND, CStatusView::IDC_GO, 0);
  EXPECT_EQ(view.GetGoPicture(), 164);
  EXPECT_FALSE(view.IsBlinking());
}

TEST_F(StatusViewTest, SpinChangesTheSpeedWithinItsLimits) {
  // Up arrow (negative step) faster, down arrow slower; -3 and 3 hold.
  const struct {
    // The step is subtracted and the result held to -3..3: from -2 a delta of 1 gives -3, and from
    // -3 the same delta stays at -3.
    int from, delta, to;
  } cases[] = {{0, -1, 1}, {3, -1, 3}, {0, 1, -1}, {-3, 1, -3}, {-2, 1, -3}, {2, -1, 3}};
  for (const auto& c : cases) {
    g_AnimationSpeed = c.from;
    Spin(c.delta);
    EXPECT_EQ(g_AnimationSpeed, c.to) << c.from << " " << c.delta;
    EXPECT_EQ(view.GetSpeedPicture(), 150 + c.to);
  }
}

TEST_F(StatusViewTest, BlinkAlternatesUntilTheRunEnds) {
  g_Running = 1;
  // Puts up the running picture 164 first, which is why the first tick shows 162.
  view.UpdateState();
  view.StartBlink();
  EXPECT_TRUE(view.IsBlinking());
  std::vector<int> shown;
  for (int i = 0; i < 3; ++i) {
    // The timer message is sent by hand, so the test does not wait for real time.
    view.SendMessage(WM_TIMER, CStatusView::ID_BLINK_TIMER);
    shown.push_back(view.GetGoPicture());
  }
  EXPECT_EQ(shown, (std::vector<int>{162, 164, 162}));
  g_Running = 0;
  // The tick that finds the run ended stops the blinking and leaves 162 showing, not the 163 that
  // UpdateState gives an idle program.
  view.SendMessage(WM_TIMER, CStatusView::ID_BLINK_TIMER);
  EXPECT_FALSE(view.IsBlinking());
  EXPECT_EQ(view.GetGoPicture(), 162);
}

TEST_F(StatusViewTest, PositionsGoWhereTheMachineKindAndTurretSay) {
  // a, b and c as lengths, b as a diameter, nothing.
  const CString a = FormatLength(1.0), b = FormatLength(2.0), c3 = FormatLength(3.0), d = FormatDiameter(2.0), _;
  struct Case {
    int kind, turret;
    CString expected[4];  // 1042, 1053, 1054, 1055
  };
  // Kind 1 fills the first three fields whatever the turret. Kind 2 shows two values, the second
  // as a diameter: turrets 0 and 1 use the first pair of fields, turret 2 the second pair, and -1
  // none. Kind 3 shows nothing.
  const Case cases[] = {
      {1, -1, {a, b, c3, _}}, {2, 0, {a, d, _, _}}, {2, 1, {a, d, _, _}},
      {2, 2, {_, _, a, d}},   {2, -1, {_, _, _, _}}, {3, 0, {_, _, _, _}},
  };
  for (const Case& c : cases) {
    // Without clearing, texts from the row before could stay in fields this row expects to be
    // empty.
    view.Clear();
    view.SetMachineType(c.kind);
    view.SelectTurret(c.turret);
    // Three different values, so a swapped field is noticed. Kind and turret are set first because
    // they decide where the values go.
    view.SetPosition(1.0, 2.0, 3.0);
    const int ids[] = {CStatusView::IDC_VALUE_A, CStatusView::IDC_VALUE_B, CStatusView::IDC_VALUE_C,
                       CStatusView::IDC_VALUE_D};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(view.GetItemText(ids[i]), c.expected[i]) << c.kind << "/" << c.turret << " " << i;
    }
  }
  view.SetTool("Frez 10", 7);
  // A single digit is padded on the left to two characters.
  EXPECT_EQ(view.GetItemText(CStatusView::IDC_TOOL_NUMBER), " 7");
  view.Clear();
  EXPECT_EQ(view.GetItemText(CStatusView::IDC_TOOL_TEXT), "");
}

TEST_F(StatusViewTest, LayoutsByOrientationInDialogUnits) {
  // The wide window puts the go button and the progress bar to the right of the rates group, the
  // tall one puts them below it. The go button stays 27 by 25 units in both.
  const struct {
    int cx, cy;
    SIZE scrollUnits;
    RECT go, progress, rates;  // dialog units
  } cases[] = {
      {900, 100, {590, 60}, {490, 8, 517, 33}, {490, 44, 585, 56}, {297, 4, 485, 56}},
      {200, 600, {109, 278}, {7, 216, 34, 241}, {7, 256, 101, 270}, {7, 140, 102, 212}},
  };
  for (const auto& c : cases) {
    view.MoveWindow(0, 0, c.cx, c.cy);
    // Hands the view its new size directly, so the layout is done before the controls are
    // measured.
    view.SendMessage(WM_SIZE, 0, MAKELPARAM(c.cx, c.cy));
    // Dialog units depend on the font, so the expected values go through the view's own conversion
    // instead of being fixed in pixels.
    const RECT scroll = view.MapDialogRect(RECT{0, 0, c.scrollUnits.cx, c.scrollUnits.cy});
    EXPECT_EQ(view.GetScrollSize(), (SIZE{scroll.right, scroll.bottom}));
    EXPECT_EQ(ControlRect(CStatusView::IDC_GO), view.MapDialogRect(c.go));
    EXPECT_EQ(ControlRect(CStatusView::IDC_PROGRESS), view.MapDialogRect(c.progress));
    EXPECT_EQ(ControlRect(CStatusView::IDC_RATES_GROUP), view.MapDialogRect(c.rates));
    // The spin sits at the speed button's right end.
    EXPECT_EQ(ControlRect(CStatusView::IDC_SPEED_SPIN).left, ControlRect(CStatusView::IDC_SPEED).right);
  }
#ifdef TESSALY_SCREENSHOTS
  QDir().mkpath(TESSALY_SCREENSHOTS);
  g_Running = 1;
  view.SetMachineType(1);
  view.SetTool("Frez walcowo-czołowy D10", 3);
  view.SetPosition(12.5, -4.25, 30.0);
  view.SetCycleTime("00:02:17");
  view.UpdateState();
  for (const auto& [cx, cy, name] : {std::tuple{1080, 110, "cam_status_landscape"}, {200, 500, "cam_status_portrait"}}) {
    view.MoveWindow(0, 0, cx, cy);
    view.SendMessage(WM_SIZE, 0, MAKELPARAM(cx, cy));
    view.GetSafeHwnd()->grab().save(QString(TESSALY_SCREENSHOTS) + "/" + name + ".png");
  }
#endif
}

TEST_F(StatusViewTest, TipsOnlyWhenTheSettingIsExactlyOne) {
  // A setting of 2 is non-zero yet must send nothing, so a plain truth test in the view would fail
  // here.
  for (const auto& [setting, sent] : {std::pair{1, true}, {2, false}, {0, false}}) {
    app.SetShowTips(setting);
    main.tips.clear();
    view.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 30));
    // Stops the test on a wrong count, so tips[0] below is never read from an empty list.
    ASSERT_EQ(main.tips.size(), sent ? 1u : 0u) << setting;
    if (sent) {
      EXPECT_EQ(main.tips[0].window, &view);
      EXPECT_EQ(main.tips[0].flags, 0u);
      EXPECT_EQ(main.tips[0].text, LoadResString(CStatusView::IDS_STATUS_TIP));
    }
  }
}

}  // namespace
