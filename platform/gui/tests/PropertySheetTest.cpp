// Property sheets: pages made when first shown, leaving a page that fails
// its checks refused, OK applying only the pages made, Cancel and EndDialog
// reaching the pages as cancel, tabs stacked or in one row, a page without
// a template failing the sheet; the progress bar's range and step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "core/DataExchange.h"
#include "core/MessageService.h"
#include "gui/ProgressCtrl.h"
#include "gui/PropertySheet.h"

namespace {

// Runs sheets modally and judges them by what they show while up and by a shared log of page
// callbacks. The fixture registers seven page templates under consecutive ids, so a test picks a
// page by its offset from the first. DoModal blocks, so code that must see a live sheet goes
// through RunWith, which queues it for the modal loop; that code has to end the sheet itself. Its
// results leave through captured locals, and the log and page values are compared after DoModal
// returns. The progress bar test at the end uses neither the fixture nor a sheet.
enum : UINT { IDD_PAGE_FIRST = 9101, IDC_PAGE_VALUE = 1001 };

void RegisterPageTemplate(UINT id, const char* caption, int cx = 240, int cy = 120) {
  DlgTemplate t;
  t.id = id;
  t.caption = caption;
  t.cx = cx;
  t.cy = cy;
  // The page's data exchange looks this edit box up by IDC_PAGE_VALUE, so each registered template
  // needs it.
  t.items = {{DlgItemKind::Edit, IDC_PAGE_VALUE, "", RECT{10, 10, 110, 30}}};
  RegisterDialogTemplate(t);
}

// A page with one number (1 to 99) that logs what the sheet tells it.
class CLogPage : public CPropertyPage {
 public:
  CLogPage(UINT id, std::vector<std::string>& log, const char* name) : CPropertyPage(id), m_log(log), m_name(name) {}

  // The start value lies inside the range, so an untouched page passes its checks; a 5 at the end
  // of a test shows that nothing was taken from the edit box.
  int m_nValue = 5;

  BOOL OnSetActive() override {
    m_log.push_back(m_name + ":set");
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    // Logged before the base class runs the checks, so a refused leave appears in the log too.
    m_log.push_back(m_name + ":kill");
    return CPropertyPage::OnKillActive();
  }
  // Only logs, without calling the base class; the value is therefore taken when the page is
  // killed, not here.
  void OnOK() override { m_log.push_back(m_name + ":ok"); }
  void OnCancel() override { m_log.push_back(m_name + ":cancel"); }

 protected:
  BOOL OnInitDialog() override {
    m_log.push_back(m_name + ":init");
    return CPropertyPage::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* pDX) override {
    // DDX_Text has to come first: on the way out of the control it fills m_nValue, which
    // DDV_MinMaxInt then checks.
    DDX_Text(pDX, IDC_PAGE_VALUE, m_nValue);
    DDV_MinMaxInt(pDX, m_nValue, 1, 99);
  }

 private:
  // Shared by the pages of a test, so the entries of different pages stand in call order. The
  // vector must outlive the pages, as the fixture's member does.
  std::vector<std::string>& m_log;
  std::string m_name;
};

class PropertySheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bound has to match the number of captions. The ids run from 9101 to 9107.
    for (UINT i = 0; i < 7; ++i) {
      static const char* const kCaptions[] = {"Kontur", "Wejście w materiał", "Wyjście z materiału", "Opcje",
                                              "oś Z", "Wykończenie", "Przejścia"};
      RegisterPageTemplate(IDD_PAGE_FIRST + i, kCaptions[i]);
    }
    m_messages.SetEcho(nullptr);
  }

  // Runs the sheet; once it is up, action runs.
  static int RunWith(CPropertySheet& sheet, std::function<void()> action) {
    // Armed before DoModal blocks; a zero timer fires only once an event loop runs, here the
    // sheet's own. The lambda copies action, but what action captured by reference is still the
    // caller's, which stays alive while DoModal runs.
    QTimer::singleShot(0, [action] { action(); });
    return sheet.DoModal();
  }

  // The id must belong to an existing push button, since the cast result is used unchecked. Qt's
  // click() does nothing on a disabled button, which the wizard test relies on.
  static void Click(CWnd* wnd, int id) { qobject_cast<QPushButton*>(wnd->GetDlgItem(id)->GetSafeHwnd())->click(); }

  std::vector<std::string> m_log;
  CHeadlessMessageService m_messages;
  // Declared after m_messages because members are built in order and destroyed in reverse: the
  // scope ends while the service still exists.
  CScopedMessageService m_scope{m_messages};
};

TEST_F(PropertySheetTest, PagesAreMadeWhenShownAndALeavingPageMustPassItsChecks) {
  CLogPage a(IDD_PAGE_FIRST, m_log, "a"), b(IDD_PAGE_FIRST + 1, m_log, "b"), c(IDD_PAGE_FIRST + 2, m_log, "c");
  CPropertySheet sheet("Arkusz");
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  sheet.AddPage(&c);
  bool refused = false;
  const int result = RunWith(sheet, [&] {
    EXPECT_TRUE(a.IsWindow());
    EXPECT_FALSE(b.IsWindow());
    EXPECT_EQ(a.GetSheet(), &sheet);
    EXPECT_EQ(a.GetParent(), &sheet);
    ASSERT_TRUE(sheet.SetActivePage(1));
    b.SetDlgItemText(IDC_PAGE_VALUE, "500");
    // 500 is above 99, so the leave is refused and b has to stay in front. The result is kept in a
    // local and checked after the sheet has closed.
    refused = !sheet.SetActivePage(&a) && sheet.GetActivePage() == &b;
    b.SetDlgItemText(IDC_PAGE_VALUE, "42");
    a.SetDlgItemText(IDC_PAGE_VALUE, "7");  // read when the sheet ends with OK
    Click(&sheet, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(refused);
  EXPECT_EQ(m_messages.Calls().size(), 1u);  // the range message of the refused leave
  EXPECT_EQ(b.m_nValue, 42);
  // Page a was left before its text changed, and took nothing afterwards.
  EXPECT_EQ(a.m_nValue, 5);
  // The first b:kill is the refused leave with 500, the second is the check made by OK with 42.
  // Page a is not killed again, and the ok calls come only after the active page has passed.
  const std::vector<std::string> expected = {"a:init", "a:set",  "a:kill", "b:init", "b:set",
                                             "b:kill", "b:kill", "a:ok",   "b:ok"};
  EXPECT_EQ(m_log, expected);  // c was never made, so it gets no OK
  EXPECT_FALSE(a.IsWindow());
  EXPECT_FALSE(b.IsWindow());
}

TEST_F(PropertySheetTest, CancelAndEndDialogReachTheMadePagesAsCancel) {
  // 4 is a code other than IDCANCEL, to show that DoModal returns what EndDialog was given while
  // the pages still hear cancel.
  for (const int code : {static_cast<int>(IDCANCEL), 4}) {
    SCOPED_TRACE(code);
    m_log.clear();
    CLogPage a(IDD_PAGE_FIRST, m_log, "a"), b(IDD_PAGE_FIRST + 1, m_log, "b");
    // The last argument is the index of the first page shown, so b is made and a never is.
    CPropertySheet sheet("Arkusz", nullptr, 1);
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    const int result = RunWith(sheet, [&] {
      EXPECT_EQ(sheet.GetActivePage(), &b);
      if (code == IDCANCEL) Click(&sheet, IDCANCEL);
      else sheet.EndDialog(code);
    });
    EXPECT_EQ(result, code);
    // No b:kill comes before the cancel: closing this way does not run the page's checks.
    const std::vector<std::string> expected = {"b:init", "b:set", "b:cancel"};
    EXPECT_EQ(m_log, expected);
  }
}

TEST_F(PropertySheetTest, EnterAndEscapeInAPageAreTheSheets) {
  for (const auto& [key, code] : {std::pair{Qt::Key_Return, static_cast<int>(IDOK)}, std::pair{Qt::Key_Escape, static_cast<int>(IDCANCEL)}}) {
    SCOPED_TRACE(code);
    CLogPage a(IDD_PAGE_FIRST, m_log, "a");
    CPropertySheet sheet("Arkusz");
    sheet.AddPage(&a);
    // The init capture turns the structured binding into an ordinary variable, as C++17 does not
    // let a lambda capture a binding directly.
    const int result = RunWith(sheet, [&, key = key] {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      // The key goes to the edit box, not to the sheet, so it has to travel up through the page to
      // end the dialog. sendEvent delivers at once, so the event may live on the stack.
      QApplication::sendEvent(a.GetDlgItem(IDC_PAGE_VALUE)->GetSafeHwnd(), &press);
    });
    EXPECT_EQ(result, code);
  }
}

TEST_F(PropertySheetTest, ApplyAndHelpFollowTheFlags) {
  CLogPage a(IDD_PAGE_FIRST, m_log, "a"), b(IDD_PAGE_FIRST + 1, m_log, "b");
  // Cleared on b only, so Help has to follow the page in front: enabled on a, disabled once b is
  // shown.
  b.m_psp.dwFlags &= ~PSP_HASHELP;
  CPropertySheet sheet("Arkusz");
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  RunWith(sheet, [&] {
    EXPECT_TRUE(sheet.IsItemVisible(IDHELP));
    EXPECT_TRUE(sheet.IsItemEnabled(IDHELP));
    EXPECT_FALSE(sheet.IsItemEnabled(ID_APPLY_NOW));
    a.SetModified();
    EXPECT_TRUE(sheet.IsItemEnabled(ID_APPLY_NOW));
    Click(&sheet, ID_APPLY_NOW);
    EXPECT_FALSE(sheet.IsItemEnabled(ID_APPLY_NOW));
    EXPECT_TRUE(sheet.IsWindow());
    sheet.SetActivePage(1);
    EXPECT_FALSE(sheet.IsItemEnabled(IDHELP));
    sheet.EndDialog(IDCANCEL);
  });
  // The sheet was ended with IDCANCEL, so this entry can only come from Apply.
  EXPECT_NE(std::find(m_log.begin(), m_log.end(), "a:ok"), m_log.end());

  CPropertySheet bare("Arkusz");
  // Assigned, not or-ed, so any other flag the sheet held is dropped too. The buttons must then be
  // absent, not merely disabled.
  bare.m_psh.dwFlags = PSH_NOAPPLYNOW;
  bare.AddPage(&a);
  RunWith(bare, [&] {
    EXPECT_FALSE(bare.HasItem(IDHELP));
    EXPECT_FALSE(bare.HasItem(ID_APPLY_NOW));
    bare.EndDialog(IDCANCEL);
  });
}

TEST_F(PropertySheetTest, StackedTabsShowEveryTabAndOneRowScrolls) {
  std::vector<std::unique_ptr<CLogPage>> pages;
  // The pages are made once and shown by two sheets in turn, so each must be usable again after
  // its first sheet has ended.
  for (UINT i = 0; i < 7; ++i) pages.push_back(std::make_unique<CLogPage>(IDD_PAGE_FIRST + i, m_log, "p"));
  for (const BOOL stacked : {TRUE, FALSE}) {
    SCOPED_TRACE(stacked);
    CPropertySheet sheet("Arkusz");
    for (auto& page : pages) sheet.AddPage(page.get());
    sheet.EnableStackedTabs(stacked);
    int rows = 0;
    bool scrolls = false;
    RunWith(sheet, [&] {
      rows = sheet.GetTabRowCount();
      auto* bar = sheet.GetSafeHwnd()->findChild<QTabBar*>();
      // Tabs that want more width than the bar has must scroll. Without a QTabBar the answer is
      // false.
      scrolls = bar && bar->sizeHint().width() > bar->width();
      // Another tab in front keeps every tab where it can be clicked.
      sheet.SetActivePage(6);
      if (stacked) {
        EXPECT_EQ(sheet.GetTabRowCount(), rows);
      }
      sheet.EndDialog(IDCANCEL);
    });
    if (stacked) {
      EXPECT_GT(rows, 1);
      EXPECT_FALSE(scrolls);
    } else {
      EXPECT_EQ(rows, 1);
      EXPECT_TRUE(scrolls);
    }
  }
}

// Each tab shows its whole label, in order and on the window, whether the
// tabs are stacked, in one row from the start or put in one row while the
// sheet is up, and whichever tab is in front.
TEST_F(PropertySheetTest, EveryTabShowsItsWholeLabel) {
  struct Case {
    BOOL stacked;
    bool rowWhileUp;
    int start;
  };
  const Case cases[] = {{TRUE, false, 1}, {FALSE, false, 0}, {FALSE, false, 2}, {TRUE, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stacked " << c.stacked << " row while up " << c.rowWhileUp << " start " << c.start);
    // Three short captions (offsets 0, 3 and 4) fit in one row, so the row count is 1 even when
    // stacked.
    CLogPage a(IDD_PAGE_FIRST, m_log, "a"), b(IDD_PAGE_FIRST + 3, m_log, "b"), d(IDD_PAGE_FIRST + 4, m_log, "d");
    CPropertySheet sheet("Arkusz", nullptr, c.start);
    for (CLogPage* page : {&a, &b, &d}) sheet.AddPage(page);
    sheet.EnableStackedTabs(c.stacked);
    RunWith(sheet, [&] {
      if (c.rowWhileUp) sheet.EnableStackedTabs(FALSE);
      QWidget* window = sheet.GetSafeHwnd();
      auto* bar = window->findChild<QTabBar*>();
      if (!sheet.IsStackedTabs()) {
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible());
      }
      EXPECT_EQ(sheet.GetTabRowCount(), 1);
      int right = 0;
      for (int i = 0; i < sheet.GetPageCount(); ++i) {
        const RECT r = sheet.GetTabRect(i);
        // A RECT leaves out its right and bottom edge while a QRect built from two points includes
        // both, hence the minus one: left 0 and right 60 become pixels 0 to 59.
        const QRect rect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
        ASSERT_FALSE(rect.isEmpty()) << i;
        EXPECT_GE(rect.left(), right) << i;
        EXPECT_GE(rect.top(), 0) << i;
        EXPECT_LE(rect.right(), window->width()) << i;
        right = rect.right();
        // The room the style leaves the label within the tab.
        QStyleOptionTab opt;
        // Takes font metrics and state from the widget that shows the tabs, or from the window
        // when there is no QTabBar, so the label is measured in the font in use.
        opt.initFrom(bar ? static_cast<QWidget*>(bar) : window);
        opt.shape = QTabBar::RoundedNorth;
        opt.text = QString::fromUtf8(sheet.GetPage(i)->GetCaption().GetString());
        opt.rect = rect;
        const QRect label = window->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
        EXPECT_GE(label.width(), opt.fontMetrics.horizontalAdvance(opt.text)) << i;
      }
      sheet.EndDialog(IDCANCEL);
    });
  }
}

TEST_F(PropertySheetTest, WizardStepsThroughThePagesWithoutTabs) {
  CLogPage a(IDD_PAGE_FIRST, m_log, "a"), b(IDD_PAGE_FIRST + 1, m_log, "b");
  CPropertySheet sheet("Kreator");
  sheet.SetWizardMode();
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  bool stayed = false;
  const int result = RunWith(sheet, [&] {
    EXPECT_EQ(sheet.GetDlgItem(IDOK), nullptr);
    // Until a page asks, no wizard button works.
    Click(&sheet, ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &a);
    // The call replaces the whole set of enabled buttons: naming Next alone leaves Back and Finish
    // disabled.
    sheet.SetWizardButtons(PSWIZB_NEXT);
    EXPECT_FALSE(sheet.IsItemEnabled(ID_WIZBACK));
    EXPECT_FALSE(sheet.IsItemEnabled(ID_WIZFINISH));
    // Next lets the page check what it holds.
    a.SetDlgItemText(IDC_PAGE_VALUE, "500");
    Click(&sheet, ID_WIZNEXT);
    stayed = sheet.GetActivePage() == &a;
    a.SetDlgItemText(IDC_PAGE_VALUE, "8");
    Click(&sheet, ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &b);
    // Back does not ask the page.
    sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    b.SetDlgItemText(IDC_PAGE_VALUE, "500");
    Click(&sheet, ID_WIZBACK);
    EXPECT_EQ(sheet.GetActivePage(), &a);
    sheet.SetWizardButtons(PSWIZB_FINISH);
    Click(&sheet, ID_WIZFINISH);
  });
  EXPECT_EQ(result, ID_WIZFINISH);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(a.m_nValue, 8);
  EXPECT_EQ(b.m_nValue, 5);
  // The two a:kill entries are Next with 500, refused, and Next with 8, accepted. Back logs no
  // b:kill, so b keeps 5 despite the 500 in its box, and a is set again without a second init.
  // Finish adds no entry.
  const std::vector<std::string> expected = {"a:init", "a:set", "a:kill", "a:kill", "b:init", "b:set", "a:set"};
  EXPECT_EQ(m_log, expected);
}

TEST_F(PropertySheetTest, APageWithoutTemplateFailsTheSheet) {
  // Id 9151 lies beyond the seven registered templates.
  CLogPage a(IDD_PAGE_FIRST, m_log, "a"), missing(IDD_PAGE_FIRST + 50, m_log, "x");
  CPropertySheet sheet("Arkusz");
  sheet.AddPage(&a);
  sheet.AddPage(&missing);
  sheet.RemovePage(&missing);  // a hidden page can come back, so it counts too
  // Called without RunWith, since the sheet fails before any page is made and there is nothing to
  // probe.
  EXPECT_EQ(sheet.DoModal(), -1);
  EXPECT_TRUE(m_log.empty());
  CPropertySheet empty("Arkusz");
  EXPECT_EQ(empty.DoModal(), -1);
}

TEST(ProgressCtrlTest, KeepsItsRangeAndWrapsWhenSteppedPastTheEnd) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "okno", 0, 0, 0, 200, 50, nullptr));
  CProgressCtrl bar;
  ASSERT_TRUE(bar.Create(WS_VISIBLE, RECT{0, 0, 150, 20}, &parent, 77));
  int lower = -1, upper = -1;
  bar.GetRange(lower, upper);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 100);
  bar.SetRange32(10, 20);
  // SetPos returns the previous position: the new range had already moved the bar from 0 up to 10.
  EXPECT_EQ(bar.SetPos(50), 10);
  EXPECT_EQ(bar.GetPos(), 20);  // kept within the range
  bar.SetPos(12);
  EXPECT_EQ(bar.SetStep(4), 10);
  EXPECT_EQ(bar.StepIt(), 12);
  EXPECT_EQ(bar.StepIt(), 16);
  // StepIt also returns the position before the step: 12, 16, then 20, which is still inside the
  // range. The next step would reach 24, 4 past the end, and the bar stands at 14, 4 above the
  // lower limit.
  EXPECT_EQ(bar.StepIt(), 20);
  EXPECT_EQ(bar.GetPos(), 14);  // past the end the bar starts over
  EXPECT_EQ(bar.OffsetPos(3), 14);
  EXPECT_EQ(bar.GetPos(), 17);
  parent.DestroyWindow();
}

}  // namespace
