// The widget application of the view's tests, made before the first test.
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
