// The view's print loop: the hooks in their order, the pages from the
// dialog's range into a PDF, a view that stops after its first page, a
// cancelled dialog that begins nothing, and the file dialog's filters and
// default extension.
#include <gtest/gtest.h>


#include <cstdlib>
#include <string>
#include <vector>

#include "core/TempFile.h"
#include "testing/PdfText.h"
#include "gui/FileDialog.h"
#include "gui/ViewPrint.h"

namespace {

// A dialog answered at once: into the PDF, or cancelled.
class AnsweringDialog : public CPrintDialog {
 public:
  explicit AnsweringDialog(const CString& pdf) { m_strPdfPath = pdf; }
  // The path decides the answer, so a test cancels simply by leaving the view's pdf empty.
  int DoModal() override { return m_strPdfPath.IsEmpty() ? IDCANCEL : IDOK; }
};

// Each hook appends its name, and the page where there is one, to a single string. One comparison
// then checks which hooks ran, how often and in what order.
class LoggingView : public CPrintableView {
 public:
  CString pdf;
  UINT lastPage = 3;
  // The default lies far above the pages used here, so a run ends by its range unless a test
  // lowers it.
  UINT stopAfter = 0xFFFF;
  std::string log;

 protected:
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
    log += "prepare ";
    // The dialog and the last page have to be in pInfo before DoPreparePrinting, whose result
    // decides whether printing begins.
    pInfo->SetPrintDialog(std::make_unique<AnsweringDialog>(pdf));
    pInfo->SetMaxPage(lastPage);
    return DoPreparePrinting(pInfo);
  }
  void OnBeginPrinting(CDC*, CPrintInfo*) override { log += "begin "; }
  void OnPrepareDC(CDC*, CPrintInfo* pInfo) override {
    log += "dc" + std::to_string(pInfo->m_nCurPage) + " ";
    // This hook runs before OnPrint for the same page, so clearing the flag ends the run with that
    // page unprinted. With stopAfter = 1, page 2 logs "dc2" but no "print2".
    if (pInfo->m_nCurPage > stopAfter) pInfo->m_bContinuePrinting = FALSE;
  }
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
    log += "print" + std::to_string(pInfo->m_nCurPage) + " ";
    EXPECT_GT(pInfo->m_rectDraw.right, 0);
    // A position taken as a fraction of the drawing area stays on the page whatever the
    // resolution.
    pDC->TextOut(pInfo->m_rectDraw.right / 4, pInfo->m_rectDraw.bottom / 4,
                 CString::Formatted("Strona %u", pInfo->m_nCurPage));
  }
  void OnEndPrinting(CDC*, CPrintInfo*) override { log += "end"; }
  CString GetPrintTitle() const override { return "Wydruk"; }
};

}  // namespace

TEST(ViewPrint, PagesOfTheRangeInOrder) {
  CTempFolder folder("viewprint", std::getenv("TEST_TMPDIR"));
  LoggingView view;
  view.pdf = folder.Child("three.pdf");
  ASSERT_TRUE(view.OnFilePrint()) << view.GetPrintError().GetString();
  EXPECT_EQ(view.log, "prepare begin dc1 print1 dc2 print2 dc3 print3 end");
  const QStringList pages = PdfPages(view.pdf);
  ASSERT_EQ(pages.size(), 3);
  // Indexes start at 0 and printed pages at 1, so pages[0] must hold "Strona 1".
  for (int p = 0; p < 3; ++p) EXPECT_TRUE(pages[p].contains(QString("Strona %1").arg(p + 1))) << p;
}

TEST(ViewPrint, OnPrepareDCEndsTheRunAndACancelBeginsNothing) {
  CTempFolder folder("viewprint", std::getenv("TEST_TMPDIR"));
  LoggingView one;
  one.pdf = folder.Child("one.pdf");
  one.stopAfter = 1;
  ASSERT_TRUE(one.OnFilePrint());
  EXPECT_EQ(one.log, "prepare begin dc1 print1 dc2 end");
  EXPECT_EQ(PdfPages(one.pdf).size(), 1);

  LoggingView cancelled;  // no file: the dialog cancels
  EXPECT_FALSE(cancelled.OnFilePrint());
  // OnEndPrinting runs even though OnBeginPrinting did not, so an override must not count on
  // anything set up there.
  EXPECT_EQ(cancelled.log, "prepare end");
  // A cancel and a failure both return FALSE; only the empty error text tells the cancel apart.
  EXPECT_TRUE(cancelled.GetPrintError().IsEmpty());

  // An output that cannot be written is reported.
  LoggingView unwritable;
  // The folder "missing" is never created, so the file cannot be opened.
  unwritable.pdf = folder.Child("missing/x.pdf");
  EXPECT_FALSE(unwritable.OnFilePrint());
  EXPECT_FALSE(unwritable.GetPrintError().IsEmpty());
}

TEST(FileDialog, FiltersAndDefaultExtension) {
  // Labels and patterns alternate between the bars, and the double bar ends the list. The pattern
  // is added in parentheses even when the label already shows one, and semicolons between patterns
  // become spaces.
  const std::vector<CString> filters = CFileDialog::ParseFilter("Pliki obrazów (.bmp)|*.bmp|Wszystkie|*.bmp;*.dib||");
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0], "Pliki obrazów (.bmp) (*.bmp)");
  EXPECT_EQ(filters[1], "Wszystkie (*.bmp *.dib)");
  EXPECT_TRUE(CFileDialog::ParseFilter("").empty());
  struct Case {
    const char* path;
    const char* expect;
  };
  // Only the last part of the path counts: the dot in "/a.b/" is no extension, and neither is the
  // leading dot of ".ukryty". An empty path stays empty instead of becoming ".bmp".
  const Case cases[] = {{"/a/rysunek", "/a/rysunek.bmp"},
                        {"/a/rysunek.bmp", "/a/rysunek.bmp"},
                        {"/a.b/rysunek", "/a.b/rysunek.bmp"},
                        {"/a/.ukryty", "/a/.ukryty.bmp"},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(CFileDialog::AddDefaultExtension(c.path, "bmp"), c.expect) << c.path;
}
