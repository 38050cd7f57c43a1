// The operations read the program's stored settings once the application
// installs them, and the built-in answers again after it is gone.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "camapp/OperationSettings.h"

namespace {

using OperationSettingsTest = apptest::AppFixture;

TEST_F(OperationSettingsTest, InstalledSettingsAnswerFromTheStore) {
  StoreInt("CAM", "Defaults", "Approach", 5);
  StoreInt("CAM", "Defaults", "SetupFile", 113 | 64);
  EXPECT_EQ(GetOperationSettings().GetApproach(), 2);  // not installed yet
  app.InstallOperationSettings();
  IOperationSettings& settings = GetOperationSettings();
  EXPECT_EQ(settings.GetApproach(), 5);
  EXPECT_EQ(settings.GetOptionWord(), 3u);  // 113 holds 32
  settings.SetEngraveFont("1,Courier,2.000000,7.500000,4,238");
  EXPECT_EQ(settings.GetEngraveFont(), "1,Courier,2.000000,7.500000,4,238");
  settings.SetPspWarning(0);
  EXPECT_EQ(app.GetPspWarning(), 0);
}

TEST(OperationSettingsLifetime, DefaultsReturnWhenTheApplicationGoes) {
  {
    COmbrixApp app;
    app.InstallOperationSettings();
    EXPECT_NE(dynamic_cast<COmbrixOperationSettings*>(&GetOperationSettings()), nullptr);
  }
  EXPECT_EQ(dynamic_cast<COmbrixOperationSettings*>(&GetOperationSettings()), nullptr);
}

}  // namespace
