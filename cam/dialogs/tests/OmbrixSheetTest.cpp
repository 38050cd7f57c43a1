// The operation property sheet: recorded pages hidden and shown by the
// pages' messages, a page ending the sheet for a pick, the tab layouts of
// its users (grabbed to pictures to look at), and the edit host running a
// sheet registered under its first page's template.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DialogsTestSupport.h"
#include "core/DataExchange.h"
#include "core/StringTable.h"
#include "dialogs/DialogHost.h"
#include "dialogs/OmbrixPropertySheet.h"
#include "operations/OperationDocument.h"

namespace {

enum : UINT { IDD_TEST_PAGE = 9301, IDC_TEST_VALUE = 1001, IDC_TEST_PICK = 1002, IDS_TEST_SHEET = 47200 };

const char* const kCaptions[] = {"Kontur", "From", "Wejście w materiał", "Wyjście z materiału",
                                 "Opcje",  "oś Z  ", "Wykończenie"};

void RegisterPages() {
  for (UINT i = 0; i < 7; ++i) {
    DlgTemplate t;
    t.id = IDD_TEST_PAGE + i;
    t.caption = kCaptions[i];
    t.cx = 300;
    t.cy = 150;
    t.items = {{DlgItemKind::Static, 0, "Wartość", RECT{10, 12, 90, 30}, WS_VISIBLE},
               {DlgItemKind::Edit, IDC_TEST_VALUE, "", RECT{100, 10, 200, 32}},
               {DlgItemKind::Button, IDC_TEST_PICK, "Wskaż", RECT{210, 10, 290, 32}}};
    RegisterDialogTemplate(t);
  }
  [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource("47200 \"Profil testowy\"\n");
}

// A page with one number; its pick button reads the page and ends the
// sheet with 4, as the operations' pages do.
class CValuePage : public CPropertyPage {
 public:
  CValuePage(UINT id, std::vector<std::string>* log = nullptr) : CPropertyPage(id), m_log(log) {
    MapCommand(IDC_TEST_PICK, [this] {
      if (!UpdateData(TRUE)) return;
      m_nPick = 0x10020;
      GetParent()->SendMessage(WM_SHEET_END, 4);
    });
  }

  int m_nValue = 0;
  int m_nPick = 0;

  void OnOK() override { Log(":ok"); }
  void OnCancel() override { Log(":cancel"); }

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_TEST_VALUE, m_nValue); }

 private:
  void Log(const char* what) {
    if (m_log) m_log->push_back(GetCaption().GetString() + std::string(what));
  }
  std::vector<std::string>* m_log;
};

std::vector<std::string> TabCaptions(const CPropertySheet& sheet) {
  std::vector<std::string> captions;
  for (int i = 0; i < sheet.GetPageCount(); ++i) captions.push_back(sheet.GetPage(i)->GetCaption().GetString());
  return captions;
}

class OmbrixSheetTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterPages(); }

  // Saves a picture of the sheet beside the test's scratch files.
  static void Grab(CWnd& sheet, const char* name) {
    const char* folder = std::getenv("TEST_TMPDIR");
    const QImage image = sheet.GetSafeHwnd()->grab().toImage();
    EXPECT_FALSE(image.isNull());
    if (folder) image.save(QString::fromUtf8(folder) + "/" + name);
  }
};

TEST_F(OmbrixSheetTest, PagesHideAndShowByRecordedIndexAndActivateByTab) {
  CValuePage a(IDD_TEST_PAGE), b(IDD_TEST_PAGE + 1), c(IDD_TEST_PAGE + 2), d(IDD_TEST_PAGE + 3);
  COmbrixPropertySheet sheet(IDS_TEST_SHEET);
  EXPECT_FALSE(sheet.m_psh.dwFlags & PSH_HASHELP);
  EXPECT_EQ(sheet.m_pDocument, nullptr);
  for (CValuePage* page : {&a, &b, &c, &d}) sheet.AddPage(page);
  using Tabs = std::vector<std::string>;
  struct Step {
    UINT message;
    WPARAM index;
    LRESULT result;
    Tabs tabs;
    const CPropertyPage* active;
  };
  const Step steps[] = {
      {WM_SHEET_HIDEPAGE, 2, 1, {"Kontur", "From", "Wyjście z materiału"}, &a},
      {WM_SHEET_HIDEPAGE, 2, 1, {"Kontur", "From", "Wyjście z materiału"}, &a},  // hidden already
      {WM_SHEET_HIDEPAGE, 4, 0, {"Kontur", "From", "Wyjście z materiału"}, &a},
      {WM_SHEET_HIDEPAGE, static_cast<WPARAM>(-1), 0, {"Kontur", "From", "Wyjście z materiału"}, &a},
      {WM_SHEET_SHOWPAGE, 7, 0, {"Kontur", "From", "Wyjście z materiału"}, &a},
      // Shown again: the last tab.
      {WM_SHEET_SHOWPAGE, 2, 1, {"Kontur", "From", "Wyjście z materiału", "Wejście w materiał"}, &a},
      {WM_SHEET_SHOWPAGE, 2, 1, {"Kontur", "From", "Wyjście z materiału", "Wejście w materiał"}, &a},
      // Tab 3 is recorded page 2 now.
      {WM_SHEET_ACTIVATEPAGE, 3, 1, {"Kontur", "From", "Wyjście z materiału", "Wejście w materiał"}, &c},
      {WM_SHEET_HIDEPAGE, 0, 1, {"From", "Wyjście z materiału", "Wejście w materiał"}, &c},
      {WM_SHEET_ACTIVATEPAGE, 0, 1, {"From", "Wyjście z materiału", "Wejście w materiał"}, &b},
      // The active page hidden: the next one comes up.
      {WM_SHEET_HIDEPAGE, 1, 1, {"Wyjście z materiału", "Wejście w materiał"}, &d},
  };
  WhenShown([&] {
    for (const Step& step : steps) {
      SCOPED_TRACE(testing::Message() << std::hex << step.message << " " << std::dec << static_cast<intptr_t>(step.index));
      EXPECT_EQ(sheet.SendMessage(step.message, step.index), step.result);
      EXPECT_EQ(TabCaptions(sheet), step.tabs);
      EXPECT_EQ(sheet.GetActivePage(), step.active);
      EXPECT_TRUE(sheet.GetActivePage()->IsWindowVisible());
    }
    sheet.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  // Recorded indexes never change; only the flags do.
  ASSERT_EQ(sheet.m_pages.size(), 4u);
  const CPropertyPage* recorded[] = {&a, &b, &c, &d};
  const BOOL inSheet[] = {FALSE, FALSE, TRUE, TRUE};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sheet.m_pages[i].pPage, recorded[i]);
    EXPECT_EQ(sheet.m_pages[i].bInSheet, inSheet[i]) << i;
  }
}

TEST_F(OmbrixSheetTest, APageEndsTheSheetForAPickWithoutOk) {
  std::vector<std::string> log;
  CValuePage a(IDD_TEST_PAGE, &log), b(IDD_TEST_PAGE + 1, &log), hidden(IDD_TEST_PAGE + 2, &log);
  COmbrixPropertySheet sheet(IDS_TEST_SHEET);
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  sheet.AddPage(&hidden);
  sheet.RemovePage(&hidden);  // before the window: never made
  sheet.SetActivePage(1);
  WhenShown([&] {
    b.SetDlgItemText(IDC_TEST_VALUE, "17");
    ClickItem(b, IDC_TEST_PICK);
  });
  EXPECT_EQ(sheet.DoModal(), 4);
  // What the page read before it ended the sheet is there to copy back.
  EXPECT_EQ(b.m_nValue, 17);
  EXPECT_EQ(b.m_nPick, 0x10020);
  EXPECT_FALSE(hidden.IsWindow());
  const std::vector<std::string> expected = {"From:cancel"};
  EXPECT_EQ(log, expected);
}

class CFlatTabsSettings : public IOperationSettings {
 public:
  int GetStackedTabs() const override { return 0; }
};

TEST_F(OmbrixSheetTest, TabLayoutsOfTheUsers) {
  struct Case {
    UINT caption;
    BOOL withDefault;  // "Stacked Tabs" 1
    BOOL withFlat;     // "Stacked Tabs" 0
  };
  const Case cases[] = {
      {34096, TRUE, FALSE},  // area clearance: as the setting says
      {34004, TRUE, FALSE},  // machine set-up
      {34193, FALSE, FALSE}, // chamfer and contour milling: one row always
      {34262, TRUE, TRUE},   // profile turning: stacked always
      {34307, TRUE, TRUE},   // turning cycle
  };
  CFlatTabsSettings flat;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(COmbrixPropertySheet::IsStackedFor(c.caption), c.withDefault);
    IOperationSettings* previous = SetOperationSettings(&flat);
    EXPECT_EQ(COmbrixPropertySheet::IsStackedFor(c.caption), c.withFlat);
    SetOperationSettings(previous);
  }
}

TEST_F(OmbrixSheetTest, SevenPagesStackedInRowsOrInOneScrollingRow) {
  std::vector<std::unique_ptr<CValuePage>> pages;
  for (UINT i = 0; i < 7; ++i) pages.push_back(std::make_unique<CValuePage>(IDD_TEST_PAGE + i));
  struct Case {
    UINT caption;
    const char* picture;
    bool stacked;
  };
  const Case cases[] = {{34096, "sheet-stacked.png", true}, {34193, "sheet-one-row.png", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    COmbrixPropertySheet sheet(c.caption);
    for (auto& page : pages) sheet.AddPage(page.get());
    sheet.ClearPageHelp();
    sheet.ChooseTabLayout();
    EXPECT_EQ(sheet.IsStackedTabs(), c.stacked ? TRUE : FALSE);
    WhenShown([&] {
      if (c.stacked) {
        EXPECT_GE(sheet.GetTabRowCount(), 2);
      } else {
        EXPECT_EQ(sheet.GetTabRowCount(), 1);
      }
      sheet.SendMessage(WM_SHEET_ACTIVATEPAGE, 5);
      Grab(sheet, c.picture);
      EXPECT_FALSE(sheet.HasItem(IDHELP));
      sheet.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  }
}

// ---- the edit host ---------------------------------------------------------

// The fields of a four-page test sheet, keyed by its first page.
struct CTestSheetFields : CNcDialogFields {
  CTestSheetFields() : CNcDialogFields(IDD_TEST_PAGE) {}
  int values[4] = {1, 2, 3, 4};
  int lastPageUsed = 1;
  int pick = 0;
};

std::function<void(COmbrixPropertySheet&, std::vector<CValuePage*>&)> g_user;

// The protocol of an operation's Edit over the sheet.
int RunTestSheet(CNcDocument* pDoc, CTestSheetFields& f) {
  COmbrixPropertySheet sheet(IDS_TEST_SHEET);
  sheet.m_pDocument = pDoc;
  std::vector<std::unique_ptr<CValuePage>> owned;
  std::vector<CValuePage*> pages;
  for (UINT i = 0; i < 4; ++i) {
    owned.push_back(std::make_unique<CValuePage>(IDD_TEST_PAGE + i));
    pages.push_back(owned.back().get());
    sheet.AddPage(pages.back());
  }
  sheet.ClearPageHelp();
  for (int i = 0; i < 4; ++i) pages[i]->m_nValue = f.values[i];
  if (!f.lastPageUsed) sheet.RemovePage(pages[3]);
  sheet.ChooseTabLayout();
  WhenShown([&] {
    if (g_user) g_user(sheet, pages);
  });
  const int result = sheet.DoModal();
  if (result == IDOK || result == 4) {
    for (int i = 0; i < 4; ++i) f.values[i] = pages[i]->m_nValue;
    for (CValuePage* page : pages) f.pick |= page->m_nPick;
  }
  return result;
}

class HostTest : public OmbrixSheetTest {
 protected:
  void SetUp() override {
    OmbrixSheetTest::SetUp();
    RegisterNcDialogFields<CTestSheetFields>(IDD_TEST_PAGE, RunTestSheet);
  }
  void TearDown() override {
    UnregisterNcDialog(IDD_TEST_PAGE);
    g_user = nullptr;
  }
  COmbrixDialogHost m_host;
  CScopedNcEditHost m_scope{m_host};
};

TEST_F(HostTest, RunsTheSheetRegisteredUnderItsFirstPage) {
  CTestSheetFields f;
  f.lastPageUsed = 0;
  g_user = [](COmbrixPropertySheet& sheet, std::vector<CValuePage*>& pages) {
    EXPECT_EQ(sheet.GetPageCount(), 3);
    EXPECT_EQ(pages[0]->GetDlgItemInt(IDC_TEST_VALUE), 1u);
    pages[0]->SetDlgItemText(IDC_TEST_VALUE, "10");
    sheet.SendMessage(WM_SHEET_SHOWPAGE, 3);
    sheet.SendMessage(WM_SHEET_ACTIVATEPAGE, 3);
    pages[3]->SetDlgItemText(IDC_TEST_VALUE, "40");
    ClickItem(sheet, IDOK);
  };
  EXPECT_EQ(RunNcDialog(nullptr, f), NC_DIALOG_OK);
  const int expected[] = {10, 2, 3, 40};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.values[i], expected[i]) << i;

  // A pick: the fields are copied back with the pick code.
  CTestSheetFields picked;
  g_user = [](COmbrixPropertySheet& sheet, std::vector<CValuePage*>& pages) {
    sheet.SendMessage(WM_SHEET_ACTIVATEPAGE, 2);
    pages[2]->SetDlgItemText(IDC_TEST_VALUE, "33");
    ClickItem(*pages[2], IDC_TEST_PICK);
  };
  EXPECT_EQ(RunNcDialog(nullptr, picked), NC_DIALOG_PICK);
  EXPECT_EQ(picked.values[2], 33);
  EXPECT_EQ(picked.pick, 0x10020);

  // Cancel leaves the fields as they were.
  CTestSheetFields cancelled;
  g_user = [](COmbrixPropertySheet& sheet, std::vector<CValuePage*>& pages) {
    pages[0]->SetDlgItemText(IDC_TEST_VALUE, "99");
    ClickItem(sheet, IDCANCEL);
  };
  EXPECT_EQ(RunNcDialog(nullptr, cancelled), NC_DIALOG_CANCEL);
  EXPECT_EQ(cancelled.values[0], 1);
}

TEST_F(HostTest, WhatNoDialogShowedIsCancelled) {
  // No function under the id, or a function over other fields.
  CNcDialogFields unknown(47999);
  EXPECT_EQ(RunNcDialog(nullptr, unknown), NC_DIALOG_CANCEL);
  CNcDialogFields wrongType(IDD_TEST_PAGE);
  EXPECT_EQ(RunNcDialog(nullptr, wrongType), NC_DIALOG_CANCEL);
  // A sheet whose page cannot be made: -1 becomes cancel and nothing is
  // copied back.
  RegisterNcDialogFields<CTestSheetFields>(IDD_TEST_PAGE, [](CNcDocument*, CTestSheetFields& f) {
    COmbrixPropertySheet sheet(IDS_TEST_SHEET);
    CValuePage good(IDD_TEST_PAGE), missing(47998);
    sheet.AddPage(&good);
    sheet.AddPage(&missing);
    good.m_nValue = 50;
    const int result = sheet.DoModal();
    if (result == IDOK || result == 4) f.values[0] = good.m_nValue;
    return result;
  });
  CTestSheetFields f;
  EXPECT_EQ(RunNcDialog(nullptr, f), NC_DIALOG_CANCEL);
  EXPECT_EQ(f.values[0], 1);
}

}  // namespace
