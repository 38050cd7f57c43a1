// The visual-interface panes: the dispatcher of both views, ready and not,
// the page message's modes, navigation rules, the main window's page and
// tip messages and the shared tool tip.
#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTextBrowser>
#include <QUrl>

#include "CamViewsFixture.h"
#include "core/StringTable.h"
#include "views/HtmlViews.h"
#include "views/MainFrame.h"
#include "views/MyToolTip.h"
#include "views/StatusView.h"

namespace {

const CString kPages = TESSALY_VISUAL_PAGES;

CString Page(const char* name) { return kPages + "/" + name; }

// The main window as the views see it: answers whether the active document
// is ready and records what reaches it.
class CMainStandIn : public CWnd {
 public:
  CMainStandIn() {
    MapMessage(CHtmlPaneView::WM_CAN_RUN_VISUAL_COMMAND, [this](WPARAM, LPARAM) -> LRESULT { return ready ? 1 : 0; });
    MapMessage(WM_COMMAND, [this](WPARAM wParam, LPARAM) -> LRESULT {
      got.push_back({WM_COMMAND, static_cast<UINT>(wParam & 0xFFFF), ""});
      return 0;
    });
    for (UINT message : {UINT(CHtmlPaneView::WM_SHOW_HTML_PAGE), UINT(CHtmlPaneView::WM_INSERT_EXTERNAL_COMMAND)})
      MapMessage(message, [this, message](WPARAM wParam, LPARAM) -> LRESULT {
        got.push_back({message, 0, reinterpret_cast<const char*>(wParam)});
        return 1;
      });
    MapMessage(WM_RELAY_TIP_EVENT, [this](WPARAM, LPARAM lParam) -> LRESULT {
      relayed.push_back(reinterpret_cast<const CTipRelayEvent*>(lParam)->message);
      return 1;
    });
    MapMessage(WM_SHOW_TIP, [this](WPARAM, LPARAM) -> LRESULT {
      ++tips;
      return 1;
    });
  }
  std::vector<UINT> relayed;
  int tips = 0;
  struct Got {
    UINT message;
    UINT command;
    CString text;
    bool operator==(const Got&) const = default;
  };
  bool ready = false;
  std::vector<Got> got;
};

// A tab view that counts its navigations.
class CCountingTabView : public CHtmlTabView {
 public:
  void OnNavigateComplete2(const char* address) override {
    ++navigations;
    CHtmlTabView::OnNavigateComplete2(address);
  }
  int navigations = 0;
};

class HtmlViewsTest : public CamViewsTest {
 protected:
  HtmlViewsTest() : CamViewsTest("htmlviews") {
    app.WriteProfileString("Folders", "VisualInterface", kPages.GetString());
    main.Create("", WS_POPUP, RECT{0, 0, 600, 400}, nullptr);
    previousMain = AfxGetMainWnd();
    AfxSetMainWnd(&main);
    tab.Create("", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 400}, &main, 1);
    bar.Create("", WS_CHILD | WS_VISIBLE, RECT{300, 0, 600, 400}, &main, 2);
    messageService.Clear();
  }
  ~HtmlViewsTest() override { AfxSetMainWnd(previousMain); }

  CMainStandIn main;
  CWnd* previousMain = nullptr;
  CCountingTabView tab;
  CHtmlToolBarView bar;
};

TEST_F(HtmlViewsTest, DispatcherOfBothViewsReadyAndNot) {
  using G = CMainStandIn::Got;
  constexpr UINT C = WM_COMMAND;
  constexpr UINT kPage = CHtmlPaneView::WM_SHOW_HTML_PAGE;
  constexpr UINT kExtern = CHtmlPaneView::WM_INSERT_EXTERNAL_COMMAND;
  struct Outcome {
    UINT box;  // message id shown, 0 none
    std::vector<G> got;
  };
  struct Case {
    const char* text;
    bool ready;
    Outcome tab, bar;
  };
  const Case cases[] = {
      {"area_clear", true, {0, {{C, 32976, ""}}}, {0, {{C, 32976, ""}}}},
      {"AREA_CLEAR", false, {33500, {}}, {33500, {}}},
      {"machine_setup", false, {0, {{C, 32875, ""}}}, {0, {{C, 32875, ""}}}},
      {"Import_Geometry", false, {0, {{C, 32902, ""}}}, {0, {{C, 32902, ""}}}},
      {"engrave", true, {0, {{C, 32983, ""}}}, {33706, {}}},
      {"engrave_text", true, {33706, {}}, {0, {{C, 32983, ""}}}},
      {"help", true, {0, {{C, 32934, ""}}}, {33706, {}}},
      {"HELPme", false, {0, {{C, 32934, ""}}}, {33706, {}}},
      {"GoBack", true, {0, {}}, {33706, {}}},
      {"open:MillingTools.htm", true, {0, {{kPage, 0, "MillingTools.htm"}}}, {0, {{kPage, 0, "MillingTools.htm"}}}},
      {"Open:MillingTools.htm", false, {33500, {}}, {33500, {}}},
      {"Open:", true, {0, {}}, {0, {}}},
      {"EXTERN:Kerfline1", true, {0, {{kExtern, 0, "Kerfline1"}}}, {0, {{kExtern, 0, "Kerfline1"}}}},
      {"nonsense", true, {33706, {}}, {33706, {}}},
  };
  for (const Case& c : cases) {
    for (CHtmlPaneView* view : {static_cast<CHtmlPaneView*>(&tab), static_cast<CHtmlPaneView*>(&bar)}) {
      const Outcome& want = view == &tab ? c.tab : c.bar;
      main.ready = c.ready;
      main.got.clear();
      messageService.Clear();
      EXPECT_TRUE(view->DispatchCommand(c.text)) << c.text;
      EXPECT_EQ(main.got, want.got) << c.text << (view == &tab ? " tab" : " bar");
      EXPECT_EQ(messageService.Ids(), want.box ? std::vector<UINT>{want.box} : std::vector<UINT>{})
          << c.text << (view == &tab ? " tab" : " bar");
    }
  }
  // The unknown name is in the message.
  messageService.Clear();
  tab.DispatchCommand("frobnicate");
  ASSERT_EQ(messageService.Calls().size(), 1u);
  EXPECT_EQ(messageService.Calls()[0].text, "Cannot execute\n\"frobnicate\"\nUnknown command");
  // Without a main window nothing is handled.
  AfxSetMainWnd(nullptr);
  EXPECT_FALSE(tab.DispatchCommand("area_clear"));
}

TEST_F(HtmlViewsTest, PageMessageModesOfTheTab) {
  const CString milling = Page("IndexMilling.htm");
  const CString turning = Page("IndexTurn.htm");
  const auto send = [&](const char* text, int mode) {
    return tab.SendMessage(CHtmlPaneView::WM_VISUAL_PAGE, reinterpret_cast<WPARAM>(text), mode);
  };
  EXPECT_EQ(send(milling.GetString(), 0), 1);
  EXPECT_EQ(tab.GetCurrentAddress(), milling);
  EXPECT_EQ(tab.navigations, 1);
  // The page already shown is not loaded again.
  EXPECT_EQ(send(milling.GetString(), 0), 1);
  EXPECT_EQ(tab.navigations, 1);
  // Mode 1 only stores; a later mode 2 goes to the stored address whatever
  // its own text.
  std::string buffer = turning.GetString();
  EXPECT_EQ(send(buffer.c_str(), 1), 1);
  EXPECT_EQ(tab.GetCurrentAddress(), milling);
  buffer.assign("overwritten");
  EXPECT_EQ(send(buffer.c_str(), 2), 1);
  EXPECT_EQ(tab.GetCurrentAddress(), turning);
  // Windows-style separators, as the main frame joins its pages.
  const CString backslashed = kPages + "\\IndexMilling.htm";
  EXPECT_EQ(send(backslashed.GetString(), 0), 1);
  EXPECT_EQ(tab.GetCurrentAddress(), backslashed);
  // A missing page is reported and nothing is shown.
  messageService.Clear();
  EXPECT_EQ(send(Page("Missing.htm").GetString(), 0), 0);
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{33734});
  EXPECT_EQ(tab.GetCurrentAddress(), backslashed);
  // A command is dispatched.
  main.ready = true;
  EXPECT_EQ(send("Ombrix:post_process", 0), 1);
  EXPECT_EQ(main.got, (std::vector<CMainStandIn::Got>{{WM_COMMAND, 32885, ""}}));
}

TEST_F(HtmlViewsTest, LinksAndNavigationRules) {
  main.ready = true;
  tab.SendMessage(CHtmlPaneView::WM_VISUAL_PAGE, reinterpret_cast<WPARAM>(Page("IndexMilling.htm").GetString()), 0);
  // A command link is not followed; a page link is, relative to the page.
  emit tab.GetBrowser()->anchorClicked(QUrl("Ombrix:simulate_machine"));
  EXPECT_EQ(main.got, (std::vector<CMainStandIn::Got>{{WM_COMMAND, 32889, ""}}));
  EXPECT_EQ(tab.GetCurrentAddress(), Page("IndexMilling.htm"));
  emit tab.GetBrowser()->anchorClicked(QUrl("MillingCycles.htm"));
  EXPECT_EQ(tab.GetCurrentAddress(), Page("MillingCycles.htm"));
  EXPECT_TRUE(tab.GetBrowser()->toPlainText().contains("Cykle frezowania"));
  // The current address (any case) is cancelled; others go ahead.
  CString upper = Page("MillingCycles.htm");
  upper.MakeUpper();
  EXPECT_TRUE(tab.OnBeforeNavigate2(upper.GetString()));
  EXPECT_FALSE(tab.OnBeforeNavigate2(Page("IndexTurn.htm").GetString()));

  // The tool bar shows the address first, and its window text follows the
  // page while its current address stays empty.
  messageService.Clear();
  EXPECT_EQ(bar.SendMessage(CHtmlPaneView::WM_VISUAL_PAGE,
                            reinterpret_cast<WPARAM>(Page("MillingTools.htm").GetString()), 0),
            1);
  EXPECT_EQ(bar.GetWindowText(), Page("MillingTools.htm"));
  EXPECT_TRUE(bar.GetCurrentAddress().IsEmpty());
  emit bar.GetBrowser()->anchorClicked(QUrl("Ombrix:engrave_text"));
  ASSERT_EQ(messageService.Calls().size(), 1u);
  EXPECT_EQ(messageService.Calls()[0].style & MB_ICONEXCLAMATION, UINT(MB_ICONEXCLAMATION));
  EXPECT_EQ(main.got.back(), (CMainStandIn::Got{WM_COMMAND, 32983, ""}));
  messageService.Clear();
  EXPECT_EQ(bar.SendMessage(CHtmlPaneView::WM_VISUAL_PAGE, reinterpret_cast<WPARAM>("/nowhere/page.htm"), 0), 1);
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{33735});
  EXPECT_EQ(bar.GetWindowText(), Page("MillingTools.htm"));
  // The tab hands the page's mouse to the tip window first and offers its
  // tip on a move; the tool bar only offers the tip.
  app.SetShowTips(1);
  for (QTextBrowser* browser : {tab.GetBrowser(), bar.GetBrowser()}) {
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), QPointF(20, 20), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(browser->viewport(), &move);
    QCoreApplication::sendEvent(browser->viewport(), &press);
  }
  EXPECT_EQ(main.relayed, (std::vector<UINT>{WM_MOUSEMOVE, 0x0204}));
  EXPECT_EQ(main.tips, 2);
#ifdef TESSALY_SCREENSHOTS
  QDir().mkpath(TESSALY_SCREENSHOTS);
  tab.SendMessage(CHtmlPaneView::WM_VISUAL_PAGE, reinterpret_cast<WPARAM>(Page("IndexMilling.htm").GetString()), 0);
  tab.GetSafeHwnd()->grab().save(QString(TESSALY_SCREENSHOTS) + "/cam_visual_menu.png");
#endif
}

// ---------------------------------------------------------------------------
// The main frame's side

class FramePanelsTest : public CamViewsTest {
 protected:
  FramePanelsTest() : CamViewsTest("framepanels") {
    app.WriteProfileString("Folders", "VisualInterface", kPages.GetString());
    app.SetVisualMenu(1);
    app.SetShowTips(1);
  }
  std::unique_ptr<CMainFrame> MakeFrame() {
    auto frame = std::make_unique<CMainFrame>();
    EXPECT_TRUE(frame->LoadFrame());
    return frame;
  }
};

TEST_F(FramePanelsTest, PanelsAreFoundAndPagesOpenInTheHtmlBar) {
  auto frame = MakeFrame();
  auto* status = dynamic_cast<CStatusView*>(frame->GetStatusView());
  ASSERT_NE(status, nullptr);
  // The frame's progress runs show on the panel with their text.
  frame->BeginProgress(5, CMainFrame::IDS_APPEND);
  frame->StepProgress();
  auto* progress = qobject_cast<QProgressBar*>(status->GetDlgItem(CStatusView::IDC_PROGRESS)->GetSafeHwnd());
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->maximum(), 5);
  EXPECT_EQ(progress->value(), 1);
  EXPECT_EQ(status->GetItemText(CStatusView::IDC_PROGRESS_TEXT), LoadResString(CMainFrame::IDS_APPEND));
  auto* visual = dynamic_cast<CHtmlTabView*>(frame->GetHtmlTabView());
  ASSERT_NE(visual, nullptr);
  // The machine kind sends the start page to the tab.
  frame->SetMachineType(2);
  EXPECT_EQ(visual->GetCurrentAddress(), kPages + "\\IndexTurn.htm");
  // A page for the HTML bar: the bar is shown and its view goes there.
  EXPECT_EQ(frame->SendMessage(CHtmlPaneView::WM_SHOW_HTML_PAGE, reinterpret_cast<WPARAM>("")), 0);
  CScopedMessageService quiet(messageService);
  EXPECT_EQ(frame->SendMessage(CHtmlPaneView::WM_SHOW_HTML_PAGE, reinterpret_cast<WPARAM>("MillingTools.htm")), 1);
  EXPECT_TRUE(frame->GetHtmlBar().IsVisible());
  EXPECT_EQ(frame->GetHtmlBar().GetView()->GetWindowText(), Page("MillingTools.htm"));
  frame->DestroyWindow();
}

TEST_F(FramePanelsTest, TipRequests) {
  auto frame = MakeFrame();
  ASSERT_NE(frame->GetToolTip(), nullptr);
  CWnd* status = frame->GetStatusView();
  CWnd* visual = frame->GetHtmlTabView();
  POINT point{40, 60};
  CTipRequest request{&point, "first", 0};
  const auto ask = [&](CWnd* w) {
    return frame->SendMessage(WM_SHOW_TIP, reinterpret_cast<WPARAM>(w), reinterpret_cast<LPARAM>(&request));
  };
  EXPECT_EQ(ask(status), 1);
  const CMyToolTip& tip = *frame->GetToolTip();
  ASSERT_EQ(tip.GetRecords().size(), 1u);
  EXPECT_EQ(tip.GetRecords()[0].rect, (RECT{35, 55, 45, 65}));
  EXPECT_EQ(tip.GetMaxTipWidth(), 256);
  EXPECT_EQ(tip.GetInitialDelay(), 25);
  EXPECT_EQ(tip.GetAutoPopDelay(), 10000);
  EXPECT_EQ(tip.GetReshowDelay(), 100);
  // One tool a window: it follows the mouse; a text differing only in case
  // is kept.
  point = POINT{100, 10};
  request.text = "FIRST";
  EXPECT_EQ(ask(status), 1);
  ASSERT_EQ(tip.GetRecords().size(), 1u);
  EXPECT_EQ(tip.GetRecords()[0].rect, (RECT{95, 5, 105, 15}));
  EXPECT_EQ(tip.GetRecords()[0].text, "first");
  request.text = "second";
  EXPECT_EQ(ask(visual), 1);
  ASSERT_EQ(tip.GetRecords().size(), 2u);
  EXPECT_EQ(tip.GetRecords()[1].id, 2u);
  // Flag 4: only while no document is open.
  CDocTemplate* docTemplate = new CDocTemplate(130, "\nOmbrix\n", [] { return std::make_unique<COmbrixDoc>(); });
  app.AddDocTemplate(docTemplate);
  request.flags = CTipRequest::kOnlyWithoutDocument;
  EXPECT_EQ(ask(status), 1);
  docTemplate->AddDocument(&doc);
  EXPECT_EQ(ask(status), 0);
  docTemplate->RemoveDocument(&doc);
  // Removing all, and without the tip window nothing is shown.
  EXPECT_EQ(frame->SendMessage(WM_REMOVE_TIPS), 1);
  EXPECT_TRUE(tip.GetRecords().empty());
  frame->DestroyToolTip();
  request.flags = 0;
  EXPECT_EQ(ask(status), 0);
  CTipRelayEvent relay{status, WM_MOUSEMOVE, 0, 0};
  EXPECT_EQ(frame->SendMessage(WM_RELAY_TIP_EVENT, 0, reinterpret_cast<LPARAM>(&relay)), 1);
  frame->DestroyWindow();
}

TEST(ToolTipText, LongLinesWrapAtTheMaximumWidth) {
  CWnd owner;
  ASSERT_TRUE(owner.Create("", WS_POPUP, RECT{0, 0, 10, 10}, nullptr));
  CMyToolTip tip(&owner);
  tip.SetMaxTipWidth(256);
  const CString wrapped = tip.WrapText(LoadResString(CHtmlPaneView::IDS_HTML_TIP) + " " +
                                       CString("and a very long line of words that cannot stay on one line of the tip"));
  EXPECT_GT(wrapped.Find('\n'), 0);
  // Without an owner window every operation does nothing.
  CMyToolTip none(nullptr);
  none.SetTool(&owner, RECT{0, 0, 1, 1}, "x");
  EXPECT_TRUE(none.GetRecords().empty());
}

}  // namespace
