// List printing: the column strips of a list wider than the page, each
// repeating column 0, printed into a PDF file and read back with
// pdftotext; the page-setup margins; a failed print.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <cstdlib>
#include <vector>

#include "core/TempFile.h"
#include "norvatui/ListCtrlPrintJob.h"
#include "testing/PdfText.h"

namespace {

using Strips = std::vector<std::pair<int, int>>;

// A strip is a pair of first and last column, with column 0 left out of the pair though its width
// counts in each strip. The column that passes the usable width still belongs to the strip, and
// the next strip starts after it.
TEST(ListPrintTest, ColumnStripsRepeatColumnZeroUpToTheUsableWidth) {
  struct Case {
    std::vector<int> widths;
    double usable;
    Strips strips;
  };
  // In the twelve-column case 80 for column 0 and four more columns make 400, the fifth makes 480
  // and passes 433.1, so the strip ends at 5. The pair {1, 0} is an empty range: column 0 prints
  // by itself.
  const Case cases[] = {
      {{}, 400, {}},
      {{120}, 400, {{1, 0}}},                              // one column: one page of it
      {{100, 50, 50, 50}, 180, {{1, 2}, {3, 3}}},          // 100+50+50 > 180 ends at column 2
      {{100, 50, 50}, 1000, {{1, 2}}},                     // the last column ends the strip
      {{100, 300, 50}, 180, {{1, 1}, {2, 2}}},             // a column wider than the page alone
      {std::vector<int>(12, 80), 433.1, {{1, 5}, {6, 10}, {11, 11}}},
  };
  for (const Case& c : cases) EXPECT_EQ(CListCtrlPrintJobEx::ColumnStrips(c.widths, c.usable), c.strips);
}

// No heading is contained in another one, so a plain text search on a page tells them apart.
const char* const kHeadings[] = {"Name",    "Alpha", "Bravo", "Charlie", "Delta", "Echo",
                                 "Foxtrot", "Golf",  "Hotel", "India",   "Juliett", "Kilo"};

// Twelve columns of 80 and five rows. Each cell outside column 0 names its row and column, v3_7
// for instance, so a page's text shows which cells were printed on it.
struct PrintFixture : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, "print", WS_POPUP, 0, 0, 400, 200, nullptr));
    ASSERT_TRUE(list.Create(LVS_REPORT, RECT{0, 0, 400, 200}, &parent, 1066));
    for (int c = 0; c < 12; ++c) list.InsertColumn(c, kHeadings[c], LVCFMT_LEFT, 80);
    for (int r = 0; r < 5; ++r) {
      CString text;
      text.Format("Row%d", r + 1);
      list.InsertItem(r, text);
      for (int c = 1; c < 12; ++c) {
        text.Format("v%d_%d", r + 1, c);
        list.SetItemText(r, c, text);
      }
    }
  }

  CWnd parent;
  CListCtrl list;
  CTempFolder folder{"listprint", std::getenv("TEST_TMPDIR")};
};

TEST_F(PrintFixture, TwelveColumnsPrintInStripsRepeatingColumnZero) {
  const CString path = folder.Child("strips.pdf");
  std::vector<bool> printing;
  // The callback notes the printing state each time it is called; three entries afterwards mean
  // one call for each page.
  CListCtrlPrintJobEx job(&list, 1, "Program 4711", [&](CDC* pDC) { printing.push_back(pDC->IsPrinting()); });
  job.SetOutputFile(path);
  // 25.4 mm left, 12.7 mm elsewhere at 300 dots per inch.
  job.SetPageSetupMargins(RECT{300, 150, 150, 150});
  ASSERT_TRUE(job.Print());

  const QStringList pages = PdfPages(path);
  ASSERT_EQ(pages.size(), 3);
  EXPECT_EQ(printing, std::vector<bool>(3, true));
  // The same strips as the 433.1 case above: the page less its margins holds column 0 and four
  // columns, and the fifth ends the strip.
  const std::vector<std::pair<int, int>> strips{{1, 5}, {6, 10}, {11, 11}};
  for (int p = 0; p < 3; ++p) {
    const QString& page = pages[p];
    EXPECT_TRUE(page.contains("Program 4711")) << p;
    EXPECT_TRUE(page.contains(QString::number(p + 1))) << p;
    EXPECT_TRUE(page.contains("Name")) << p;
    for (int r = 1; r <= 5; ++r) EXPECT_TRUE(page.contains(QString("Row%1").arg(r))) << p;
    for (int c = 1; c < 12; ++c) {
      const bool inStrip = c >= strips[p].first && c <= strips[p].second;
      EXPECT_EQ(page.contains(kHeadings[c]), inStrip) << "page " << p << " column " << c;
      // The word boundaries keep v3_1 from being found in v3_10 or v3_11.
      EXPECT_EQ(page.contains(QRegularExpression(QString("\\bv3_%1\\b").arg(c))), inStrip)
          << "page " << p << " cell " << c;
    }
  }
}

TEST_F(PrintFixture, RowsGoOnOnTheNextPageUnderTheHeadingsAgain) {
  // Adds rows 6 to 150, with text in column 0 alone, to get past one page. Two columns are kept
  // below so that the width needs a single strip.
  for (int r = 5; r < 150; ++r) {
    CString text;
    text.Format("Row%d", r + 1);
    list.InsertItem(r, text);
  }
  while (list.GetColumnCount() > 2) list.DeleteColumn(2);
  const CString path = folder.Child("long.pdf");
  CListCtrlPrintJob job(&list, 1, "Tools");
  job.SetOutputFile(path);
  ASSERT_TRUE(job.Print());
  const QStringList pages = PdfPages(path);
  ASSERT_GE(pages.size(), 2);
  for (const QString& page : pages) EXPECT_TRUE(page.contains("Alpha"));
  // Bounded as a word, since Row10 and Row100 contain Row1 as well.
  EXPECT_TRUE(pages.front().contains(QRegularExpression("\\bRow1\\b")));
  EXPECT_TRUE(pages.back().contains("Row150"));
  EXPECT_FALSE(pages.front().contains("Row150"));
}

// The data page's cell texts as it prints them.
class CDataPageProbe : public CListCtrlDataPageEx {
 public:
  using CListCtrlDataPageEx::CListCtrlDataPageEx;
  using CListCtrlDataPageEx::GetCellText;
};

TEST_F(PrintFixture, ColumnZeroPrintsAtMostTwoHundredCharacters) {
  CString longText;
  // The first letter takes two bytes in UTF-8 and the second one, so the limit of 200 characters
  // falls at byte 300. A cut at 200 bytes would leave 133 characters.
  for (int i = 0; i < 150; ++i) longText += "Żx";  // 300 characters, 450 bytes
  list.SetItemText(0, 0, longText);
  list.SetItemText(0, 3, longText);
  CListCtrlPrintJobEx job(&list, 1, "x");
  CDataPageProbe page(&job, &list, 3, 4);
  // Given the strip 3 to 4, the page puts column 0 in front by itself.
  EXPECT_EQ(page.GetColumns(), (std::vector<int>{0, 3, 4}));
  const CString cut = page.GetCellText(0, 0);
  EXPECT_EQ(QString::fromUtf8(cut.GetString()).size(), 200);
  // The cut text is an unchanged beginning of the long one, with no dots added.
  EXPECT_EQ(longText.Left(cut.GetLength()), cut);
  EXPECT_EQ(page.GetCellText(0, 3), longText);  // the other columns whole
}

TEST_F(PrintFixture, AFailedPrintLeavesNoFileAndMarginsWiderThanThePageFail) {
  CListCtrlPrintJobEx job(&list, 1, "x");
  // The parent folders do not exist, so the output file cannot be opened.
  job.SetOutputFile(folder.Child("no/such/folder.pdf"));
  EXPECT_FALSE(job.Print());
  const CString path = folder.Child("margins.pdf");
  job.SetOutputFile(path);
  // Left and right add up to 4000 dots, more than 13 inches at 300 dots per inch, which leaves no
  // width to print on.
  job.SetPageSetupMargins(RECT{2000, 0, 2000, 0});
  EXPECT_FALSE(job.Print());
  EXPECT_FALSE(QFile::exists(QString::fromUtf8(path.GetString())));
}

}  // namespace
