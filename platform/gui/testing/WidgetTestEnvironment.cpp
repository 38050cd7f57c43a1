// The widget application of a window library's tests, made before the first
// test (tessaly_tests(... WIDGETS) links it in).
#include <gtest/gtest.h>

#include "gui/Wnd.h"

namespace {

class WidgetApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(EnsureWidgetApplication()); }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new WidgetApplicationEnvironment);

}  // namespace
