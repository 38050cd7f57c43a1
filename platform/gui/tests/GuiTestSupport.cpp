// The application object of the GUI tests and the helpers of
// GuiTestSupport.h.
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include "gui/Wnd.h"

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(EnsureWidgetApplication()); }
};

// Registered before main runs, so it is set up before the first test.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return done();
}

void PumpPending() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

bool AnyPixelOtherThan(const QImage& image, int x0, int y0, int x1, int y1, unsigned rgb) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) != (rgb & 0xFFFFFF)) return true;
    }
  }
  return false;
}
