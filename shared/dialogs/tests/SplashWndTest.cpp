// The splash window: shown only when enabled and once at a time, closed by
// its own timer after one or five seconds, its picture chosen by the
// distributor and its text lines centred above the bottom edge.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include "dialogs/SplashWnd.h"
#include "gui/Wnd.h"

namespace {

bool WaitUntilClosed(int timeoutMs, qint64* elapsed) {
  QElapsedTimer clock;
  clock.start();
  while (CSplashWnd::IsVisible() && clock.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  *elapsed = clock.elapsed();
  return !CSplashWnd::IsVisible();
}

class SplashWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnsureWidgetApplication());
    CSplashWnd::SetLongTime(FALSE);
    CSplashWnd::SetTextDisplay("");
  }
  void TearDown() override { CSplashWnd::EnableSplashScreen(FALSE); }
};

TEST_F(SplashWndTest, DistributorPictures) {
  EXPECT_EQ(CSplashWnd::BitmapIdOf(0), 7010u);
  EXPECT_EQ(CSplashWnd::BitmapIdOf(1), 7013u);
  EXPECT_EQ(CSplashWnd::BitmapIdOf(2), 7012u);
  EXPECT_EQ(CSplashWnd::BitmapIdOf(3), 7011u);
  EXPECT_EQ(CSplashWnd::BitmapIdOf(4), 0u);
  EXPECT_EQ(CSplashWnd::BitmapIdOf(-1), 0u);
}

TEST_F(SplashWndTest, ShowsOnlyWhenEnabledAndClosesAfterItsTimer) {
  CSplashWnd::ShowSplashScreen(nullptr);
  EXPECT_FALSE(CSplashWnd::IsVisible());

  CSplashWnd::EnableSplashScreen(TRUE);
  CSplashWnd::ShowSplashScreen(nullptr);
  ASSERT_TRUE(CSplashWnd::IsVisible());
  CSplashWnd* first = CSplashWnd::c_pSplashWnd;
  QWidget* window = first->GetSafeHwnd();
  EXPECT_EQ(window->size(), QSize(400, 260));  // the picture of distributor 1
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  CSplashWnd::ShowSplashScreen(nullptr);
  EXPECT_EQ(CSplashWnd::c_pSplashWnd, first);

  qint64 elapsed = 0;
  ASSERT_TRUE(WaitUntilClosed(4000, &elapsed));
  EXPECT_GE(elapsed, 900);
  EXPECT_EQ(CSplashWnd::c_pSplashWnd, nullptr);

  // After it closed a new one can be shown; the long time keeps it 5 s.
  CSplashWnd::SetLongTime(TRUE);
  CSplashWnd::ShowSplashScreen(nullptr);
  ASSERT_TRUE(CSplashWnd::IsVisible());
  ASSERT_TRUE(WaitUntilClosed(8000, &elapsed));
  EXPECT_GE(elapsed, 4800);
}

TEST_F(SplashWndTest, TextLinesAreCentredAndEndFivePixelsAboveTheBottom) {
  CSplashWnd::EnableSplashScreen(TRUE);
  CSplashWnd::SetTextDisplay("Tessaly CAD/CAM\nWersja 4.7\nLicencja: warsztat");
  CSplashWnd::ShowSplashScreen(nullptr);
  ASSERT_TRUE(CSplashWnd::IsVisible());
  const QImage shot = CSplashWnd::c_pSplashWnd->GetSafeHwnd()->grab().toImage();
  // Rows and columns holding the text colour.
  int top = shot.height(), bottom = -1;
  std::vector<std::pair<int, int>> rows(shot.height(), {shot.width(), -1});
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if ((shot.pixel(x, y) & 0xFFFFFF) == 0x1F298F) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        rows[y] = {std::min(rows[y].first, x), std::max(rows[y].second, x)};
      }
  ASSERT_GE(bottom, 0);
  EXPECT_LT(bottom, shot.height() - 5);
  EXPECT_GT(bottom, shot.height() - 5 - 16);
  EXPECT_GT(top, shot.height() - 5 - 3 * 20);
  // Each line's ink is centred.
  for (int y = top; y <= bottom; ++y) {
    if (rows[y].second < 0) continue;
    EXPECT_NEAR((rows[y].first + rows[y].second) / 2.0, shot.width() / 2.0, 60.0);
  }
  qint64 elapsed = 0;
  EXPECT_TRUE(WaitUntilClosed(4000, &elapsed));
}

}  // namespace
