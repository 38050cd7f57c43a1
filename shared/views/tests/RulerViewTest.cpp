// The rulers: labels, tick spacing and positions, the ranges a record
// gives, the cursor mark, showing and hiding, and the focus going back to
// the graphics pane.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cmath>
#include <limits>

#include "sharedviews/RulerView.h"

namespace {

// The cases run with the default limit, which 10000 still meets and 10000.5 passes.
TEST(RulerLabel, MillimetresAndInches) {
  struct Case {
    double value;
    bool metric;
    bool fractions;
    const char* label;
  } cases[] = {
      {5, true, false, "5."},
      {2.5, true, false, "2.5"},
      {0, true, false, "0."},
      {-12.25, true, false, "-12.25"},
      {10000, true, false, "10000."},
      {10000.5, true, false, ""},
      {-10000.5, true, false, ""},
      {1.0 / 64, false, true, "1/64"},
      {2, false, true, "2"},
      {-0.75, false, true, "-3/4"},
      {1.5, false, true, "1.1/2"},
      {0.5, false, true, "1/2"},
      {2 - 1.0 / 200, false, true, "2"},
      {0, false, true, "0"},
      {1.5, false, false, "1.5"},  // inches without fractions read as decimals
      {20000, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_STREQ(CRulerView::FormatRulerLabel(c.value, c.metric, c.fractions).GetString(), c.label);
  }
}

// For a label distance of 200, scale 0.0006 gives 0.12, so 1.2 with exponent -1 and a step of 0.1;
// scale 3 gives 600, so 6 and a step of 500.
TEST(RulerTicks, SpacingIsOneTwoOrFiveTimesAPowerOfTen) {
  struct Case {
    double scale;  // world units per pixel
    double step;   // the major world step
    int kind;
  } cases[] = {
      {0.05, 10, 1}, {0.1, 20, 2}, {0.2, 50, 5}, {0.25, 50, 5}, {1.0, 200, 2}, {0.0006, 0.1, 1}, {3.0, 500, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    const CRulerView::Spacing s = CRulerView::TickSpacing(CRulerView::kLabelDistance, c.scale);
    EXPECT_EQ(s.kind, c.kind);
    // The distance is in pixels; times the scale it is the world step.
    EXPECT_NEAR(s.distance * c.scale, c.step, c.step * 1e-9);
  }
  // A scale that is not positive and finite gives no ticks rather than an
  // endless search for its decade.
  for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_EQ(CRulerView::TickSpacing(CRulerView::kLabelDistance, bad).distance, 0.0);
    // The zero distance goes on to TickPositions, which answers it with no positions, so a bad
    // scale draws no ticks.
    EXPECT_TRUE(CRulerView::TickPositions(10, CRulerView::TickSpacing(200, bad).distance, 300).empty());
  }
}

TEST(RulerTicks, PositionsStartFromTheOriginSteppedToTheStart) {
  // 130 leaves 30, and one step back is -20, which lies before pixel 0 and is dropped; 230 would
  // be past the length.
  EXPECT_EQ(CRulerView::TickPositions(130, 50, 200), (std::vector<double>{30, 80, 130, 180}));
  EXPECT_EQ(CRulerView::TickPositions(-70, 50, 100), (std::vector<double>{30, 80}));
  // A position equal to the length is kept.
  EXPECT_EQ(CRulerView::TickPositions(0, 100, 200), (std::vector<double>{0, 100, 200}));
  // A tick half a pixel before the start rounds onto it.
  const std::vector<double> start = CRulerView::TickPositions(99.6, 50, 60);
  // The line below needs an entry to read. The two are -0.4 and 49.6; 99.6 lies past the length of
  // 60.
  ASSERT_EQ(start.size(), 2u);
  EXPECT_NEAR(start[0], -0.4, 1e-9);
}

// Puts a ruler splitter in a 400 by 300 parent, with a plain window as the graphics pane. Each
// test calls Create first, as the constructor only prepares the style and the parent.
class RulerSplitterTest : public ::testing::Test {
 protected:
  RulerSplitterTest() {
    CRulerStyle style;
    style.background = 0xFFFFFF;
    style.colourMessage = 0x7815;
    style.fractionsMessage = 0x7816;
    // The fixture owns the pane, and the callback registers it with the splitter itself. The comma
    // drops what SetPane gives, so creating the window alone decides the result.
    style.createPane = [this](CRulerSplitterWnd& splitter, CCreateContext*) {
      return graphics.Create("", WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, &splitter,
                             static_cast<UINT>(splitter.IdFromRowCol(1, 1))) &&
             (splitter.SetPane(1, 1, &graphics), true);
    };
    parent.CreateEx(0, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr);
    rulers.SetStyle(style);
  }
  // Children go first: the graphics window before the splitter that holds it, and the splitter
  // before the parent.
  ~RulerSplitterTest() override {
    graphics.DestroyWindow();
    rulers.DestroyWindow();
    parent.DestroyWindow();
  }
  // Kept out of the constructor because ASSERT_TRUE returns from the function it stands in, which
  // a constructor does not allow.
  void Create() {
    ASSERT_TRUE(rulers.CreateRulers(&parent, AFX_IDW_PANE_FIRST, nullptr));
    rulers.MoveWindow(0, 0, 400, 300);
  }
  // Goes through screen coordinates to give the pane's rectangle in the client area of the
  // splitter.
  RECT PaneRect(CWnd* pane) {
    RECT r;
    pane->GetWindowRect(&r);
    POINT p{r.left, r.top};
    rulers.ScreenToClient(&p);
    return RECT{p.x, p.y, p.x + r.Width(), p.y + r.Height()};
  }

  CWnd parent;
  CWnd graphics;
  CRulerSplitterWnd rulers;
};

TEST_F(RulerSplitterTest, RulersStartHiddenAndShowSixteenPixelsWithGapsOfThree) {
  Create();
  EXPECT_EQ(rulers.GetActivePane(), &graphics);
  EXPECT_FALSE(rulers.GetHorizontalRuler()->IsWindowVisible());
  // Hidden rulers take no room, so only the gap of 1 is left.
  EXPECT_EQ(PaneRect(&graphics).left, 1);
  EXPECT_EQ(PaneRect(&graphics).top, 1);

  rulers.ShowRulers(true);
  int height = 0, min = 0;
  rulers.GetRowInfo(0, height, min);
  EXPECT_EQ(height, 16);
  EXPECT_EQ(rulers.GetSplitterGapWidth(), 3);
  // 16 of ruler and 3 of gap.
  EXPECT_EQ(PaneRect(&graphics).left, 19);
  EXPECT_EQ(PaneRect(rulers.GetHorizontalRuler()).left, 19);
  EXPECT_EQ(PaneRect(rulers.GetVerticalRuler()).Width(), 16);
  EXPECT_TRUE(rulers.GetHorizontalRuler()->IsHorizontal());
  EXPECT_FALSE(rulers.GetVerticalRuler()->IsHorizontal());

  rulers.ShowRulers(false);
  EXPECT_EQ(PaneRect(&graphics).left, 1);
  EXPECT_EQ(rulers.GetSplitterGapWidth(), 1);
}

TEST_F(RulerSplitterTest, RangesSetScaleAndOriginAndABadRangeChangesNothing) {
  Create();
  rulers.ShowRulers(true);
  CRulerInfo info;
  info.code = CRulerInfo::kDrawBoth;
  info.hStart = -10;
  info.hEnd = 371;  // 381 pixels wide
  info.vStart = 0;
  info.vEnd = 281;  // 281 pixels high
  rulers.UpdateRulers(info);
  CRulerView& h = *rulers.GetHorizontalRuler();
  CRulerView& v = *rulers.GetVerticalRuler();
  EXPECT_NEAR(h.GetScale(), 1.0, 1e-12);
  // The origin is 381 - 371 / 1 = 10, the pixel of world 0; the vertical one is 281 / 1, counted
  // from the top.
  EXPECT_NEAR(h.GetOrigin(), 10, 1e-9);
  EXPECT_NEAR(v.GetScale(), 1.0, 1e-12);
  EXPECT_NEAR(v.GetOrigin(), 281, 1e-9);

  // An empty and a reversed horizontal range, while the vertical one stays good.
  for (auto [hs, he] : {std::pair{5.0, 5.0}, std::pair{9.0, 2.0}}) {
    CRulerInfo bad = info;
    bad.hStart = hs;
    bad.hEnd = he;
    bad.metric = 0;
    rulers.UpdateRulers(bad);
    EXPECT_EQ(h.GetRangeEnd(), 371);
    EXPECT_EQ(v.GetRangeEnd(), 281);  // either range bad: both rulers stay
  }
}

TEST_F(RulerSplitterTest, CursorMarkInvertsTheOldOneAway) {
  Create();
  rulers.ShowRulers(true);
  CRulerView& h = *rulers.GetHorizontalRuler();
  // Paints now, because a paint after the mark would wipe it and reset its position.
  h.UpdateWindow();
  const QImage before = h.GetBackingImage().copy();
  CRulerInfo mark;
  mark.code = CRulerInfo::kCursorMark;
  mark.x = 40;
  mark.y = 50;
  rulers.UpdateRulers(mark);
  EXPECT_EQ(h.GetMark(), 40);
  EXPECT_EQ(rulers.GetVerticalRuler()->GetMark(), 50);
  EXPECT_NE(h.GetBackingImage().pixel(40, 0), before.pixel(40, 0));
  // With a depth of 16 the middle line covers rows 0 to 10.
  EXPECT_EQ(h.GetBackingImage().pixel(40, 12), before.pixel(40, 12));  // the middle line is 5 short
  mark.x = 100;
  rulers.UpdateRulers(mark);
  // The second inversion has brought the old pixels back.
  EXPECT_EQ(h.GetBackingImage().pixel(40, 0), before.pixel(40, 0));
  EXPECT_NE(h.GetBackingImage().pixel(100, 0), before.pixel(100, 0));
}

TEST_F(RulerSplitterTest, MessagesSetColoursAndFractions) {
  Create();
  rulers.ShowRulers(true);
  // The splitter and its panes are descendants of the parent, so one call reaches both rulers.
  parent.SendMessageToDescendants(0x7816, 1, 0);
  EXPECT_TRUE(rulers.GetHorizontalRuler()->GetFractions());
  // Red sits in the lowest byte of a COLORREF, hence 255, 0, 0 below.
  parent.SendMessageToDescendants(0x7815, 0x0000FF, 0);
  EXPECT_EQ(rulers.GetCorner()->GetSafeHwnd()->grab().toImage().pixel(2, 2), QColor(255, 0, 0).rgb());
}

TEST_F(RulerSplitterTest, AClickOnARulerGivesTheFocusBackToTheGraphicsPane) {
  Create();
  rulers.ShowRulers(true);
  // Makes the ruler active first, so that the last check cannot pass merely because the graphics
  // pane was active from the start.
  rulers.SetActivePane(0, 1);
  EXPECT_EQ(rulers.GetActivePane(), rulers.GetHorizontalRuler());
  rulers.GetHorizontalRuler()->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(rulers.GetActivePane(), &graphics);
}

}  // namespace
