// The static splitter's layout and bar dragging, and the document windows
// of a multiple-document template.
#include <gtest/gtest.h>

#include <QMdiArea>

#include "core/MessageService.h"
#include "gui/DocTemplateWnd.h"
#include "gui/Splitter.h"
#include "GuiTestSupport.h"

namespace {

// Hands back the current size alone, since the minimum that GetColumnInfo also fills in plays no
// part in the checks.
int Column(const CSplitterWnd& s, int col) {
  int cur = 0, min = 0;
  s.GetColumnInfo(col, cur, min);
  return cur;
}

TEST(SplitterTest, IdealSizesFirstTheLastTakesTheRestAndBarsDrag) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr));
  CSplitterWnd splitter;
  ASSERT_TRUE(splitter.CreateStatic(&parent, 1, 3));
  splitter.MoveWindow(0, 0, 300, 100);
  // Every cell needs a pane before the table runs, as each round asks GetPane(0, 0) for its
  // visibility.
  for (int c = 0; c < 3; ++c) ASSERT_TRUE(splitter.CreateView(0, c, nullptr, SIZE{0, 0}, nullptr));
  // Three columns have two gaps between them, so 8 of the 300 pixels go to the gaps when all
  // columns fit.
  splitter.SetSplitterGaps(4, 4);
  // The third column never gets an ideal size; it is expected to take what is left. In the second
  // row the hidden column still costs its gap: 300 - 0 - 4 - 50 - 4 = 242. In the third, 300 - 250
  // - 4 leaves 46 of the 80 pixels wanted for column 1. In the last, 400 is cut to the full width
  // of 300.
  const struct {
    int ideal0, min0, ideal1;
    int cur0, cur1, cur2;
  } cases[] = {
      {100, 0, 50, 100, 50, 142},  // 300 - 100 - 4 - 50 - 4
      {100, 120, 50, 0, 50, 242},  // below its minimum: hidden
      {250, 0, 80, 250, 46, 0},    // nothing left for the last
      {400, 0, 80, 300, 0, 0},
  };
  for (const auto& c : cases) {
    splitter.SetColumnInfo(0, c.ideal0, c.min0);
    splitter.SetColumnInfo(1, c.ideal1, 0);
    splitter.RecalcLayout();
    EXPECT_EQ(Column(splitter, 0), c.cur0);
    EXPECT_EQ(Column(splitter, 1), c.cur1);
    EXPECT_EQ(Column(splitter, 2), c.cur2);
    // The second row hides the pane and the third must show it again, so visibility has to follow
    // the size in both directions.
    EXPECT_EQ(splitter.GetPane(0, 0)->IsWindowVisible(), c.cur0 > 0);
  }
  // A nested splitter is the pane its id names.
  CSplitterWnd nested;
  // CreateView has already filled cell (0, 1), so GetPane has to find the window created last
  // under that id.
  ASSERT_TRUE(nested.CreateStatic(&splitter, 2, 1, WS_CHILD | WS_VISIBLE, static_cast<UINT>(splitter.IdFromRowCol(0, 1))));
  EXPECT_EQ(splitter.GetPane(0, 1), &nested);
  EXPECT_EQ(CSplitterWnd::FromPane(&nested), &splitter);

  // Dragging the bar after column 0 sets its size.
  splitter.SetColumnInfo(0, 100, 0);
  // The last table row left column 0 with the whole width, so both columns go back to 100 and 50
  // to give the bar a known place.
  splitter.SetColumnInfo(1, 50, 0);
  splitter.RecalcLayout();
  // Column 0 covers 0 to 99 and the bar 100 to 103, so the press at 101 lands one pixel inside the
  // bar. The result is 130, the pointer's position at release, and not 100 + 29 = 129.
  splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(101, 10));
  splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(130, 10));
  splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(130, 10));
  EXPECT_EQ(Column(splitter, 0), 130);
  // With gaps of one pixel there is no bar to drag.
  splitter.SetSplitterGaps(1, 1);
  splitter.RecalcLayout();
  // The press is on the single gap pixel right after column 0, the place where a wider bar would
  // be caught.
  splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(130, 10));
  splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(160, 10));
  splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(160, 10));
  EXPECT_EQ(Column(splitter, 0), 130);
  nested.DestroyWindow();
  splitter.DestroyWindow();
}

// Stands in for a document with unsaved changes: the test sets the answer to the save question and
// counts how often it was asked.
class CountedDocument : public CDocument {
 public:
  BOOL SaveModified() override {
    ++asked;
    return answer;
  }
  int asked = 0;
  BOOL answer = TRUE;
};

TEST(DocTemplateWindowTest, EachDocumentGetsAWindowAndTheTemplatesMenu) {
  // The two menus differ in their number of items, so the item count alone tells which one the
  // main window shows.
  RegisterMenuResource(9129, [](CMenu& m) { m.AppendMenu(MF_STRING, 1, "Plik"); });
  RegisterMenuResource(9130, [](CMenu& m) {
    m.AppendMenu(MF_STRING, 1, "Plik");
    m.AppendMenu(MF_STRING, 2, "Widok");
  });
  CMDIFrameWnd main;
  ASSERT_TRUE(main.Create("Main"));
  CMenu mainMenu;
  ASSERT_TRUE(mainMenu.LoadMenu(9129));
  main.SetMenu(&mainMenu);
  bool refuseWindow = false;
  CMultiDocTemplate docTemplate(
      9130, "\nDoc\n", [] { return std::unique_ptr<CDocument>(std::make_unique<CountedDocument>()); },
      [&refuseWindow](CDocument& doc, CMDIFrameWnd& frame) -> std::unique_ptr<CMDIChildWnd> {
        // The flag is captured by reference, so the test can make window creation fail and work
        // again on the same template.
        if (refuseWindow) return nullptr;
        auto child = std::make_unique<CMDIChildWnd>();
        if (!child->Create(doc.GetTitle().GetString(), WS_CHILD | WS_VISIBLE, nullptr, &frame)) return nullptr;
        child->SetActiveDocument(&doc);
        return child;
      });
  docTemplate.SetMainFrame(&main, 9129);
  // The cast holds because the template's document factory makes nothing but CountedDocument.
  auto* first = static_cast<CountedDocument*>(docTemplate.OpenDocumentWindow(nullptr));
  ASSERT_NE(first, nullptr);
  CMDIChildWnd* window = docTemplate.GetFrameOf(first);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(main.GetMdiArea()->subWindowList().size(), 1);
  EXPECT_EQ(main.GetMenu()->GetMenuItemCount(), 2);

  // A window that cannot be made takes its document with it.
  refuseWindow = true;
  // The window factory takes a document, so one exists by the time it refuses. The list must be
  // back to the first document alone.
  EXPECT_EQ(docTemplate.OpenDocumentWindow(nullptr), nullptr);
  EXPECT_EQ(docTemplate.GetDocuments().size(), 1u);
  refuseWindow = false;

  // Closing asks the document; a refusal keeps both.
  first->answer = FALSE;
  EXPECT_FALSE(docTemplate.CloseDocumentWindow(window));
  EXPECT_EQ(first->asked, 1);
  EXPECT_EQ(docTemplate.GetFrameCount(), 1u);
  first->answer = TRUE;
  // Neither first nor window may be used after this close, as the template has let go of both.
  EXPECT_TRUE(docTemplate.CloseDocumentWindow(window));
  EXPECT_EQ(docTemplate.GetFrameCount(), 0u);
  EXPECT_TRUE(docTemplate.GetDocuments().empty());
  EXPECT_EQ(main.GetMenu()->GetMenuItemCount(), 1);  // the main window's own again
  PumpPending();
  main.DestroyWindow();
}

}  // namespace
