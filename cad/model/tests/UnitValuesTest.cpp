// Numbers and unit values as the drawing program shows and reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cadmodel/UnitState.h"
#include "cadmodel/UnitValues.h"

namespace {

// Checks how numbers become display text and how typed text becomes numbers again. The conversions
// by kind depend on shared unit settings, so the fixture copies these into its members before a
// test and puts them back afterwards, which leaves a test free to call SetUnitSettings. The first
// test hands FormatNumber everything directly; the second sets a known scale and unit system,
// formats by kind and then reads text back.
struct UnitValues : ::testing::Test {
  double scale;
  int units, lengthPlaces, anglePlaces, densityPlaces;
  CString lengthText, angleText, densityText;
  void SetUp() override {
    GetUnitSettings(scale, units, lengthPlaces, lengthText, anglePlaces, angleText, densityPlaces, densityText);
  }
  void TearDown() override {
    SetUnitSettings(scale, units, lengthPlaces, lengthText, anglePlaces, angleText, densityPlaces, densityText);
  }
};

TEST_F(UnitValues, FormatNumberShowsAtLeastOneSignificantDigit) {
  struct Case {
    double value;
    int places;
    const char* suffix;
    // Passed on as the buffer's capacity, so it must not exceed the real 64 bytes. With 8,
    // "123456.0" would need nine bytes with its terminator, and the asterisks, which just fit,
    // appear instead.
    size_t size;
    const char* text;
  } cases[] = {
      {0.0001, 3, nullptr, 64, "0.0001"},
      {-0.0001, 3, nullptr, 64, "-0.0001"},
      {2.5, 3, nullptr, 64, "2.5"},
      {2.0, 3, nullptr, 64, "2.0"},
      {0.0, 3, nullptr, 64, "0.0"},
      {1e-12, 3, "mm", 64, "0.0 mm"},  // no digit shows even with nine places
      {12.0, 0, "", 64, "12"},
      {1.25, 2, "in", 64, "1.25 in"},
      {1e70, 3, nullptr, 64, "1.000e+70"},
      {123456.0, 3, nullptr, 8, "***.***"},
  };
  for (const Case& c : cases) {
    char buffer[64] = "";
    EXPECT_STREQ(FormatNumber(buffer, c.size, c.value, c.places, c.suffix), c.text) << c.value;
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST_F(UnitValues, KindsConvertWithScaleAndInches) {
  // Scale 2 with inches (units 1) tells the kinds apart: 25.4 of kind 1 gives 25.4 * 2 / 25.4 =
  // 2.0, while kind 2 leaves the scale out and gives 1.0.
  SetUnitSettings(2.0, 1, 3, "in", 2, "deg", 1, "lb/in3");
  struct Case {
    int kind;
    double value;
    const char* text;
  } cases[] = {
      {1, 25.4, "2.0 in"},        // scaled, in inches
      {2, 25.4, "1.0 in"},        // not scaled
      {3, 45.25, "45.25 deg"},
      {4, 7.8, "7.8 lb/in3"},     // shown unconverted
      {5, 1500, "1500.0 rpm"},
      {9, 1.5, "1.5"},
  };
  for (const Case& c : cases) EXPECT_STREQ(FormatUnitValue(c.value, c.kind), c.text) << c.kind;

  // Reading undoes both steps: 2.0 * 25.4 / 2 = 25.4.
  EXPECT_DOUBLE_EQ(StringToUnitValue("2.0 in", 1), 25.4);
  EXPECT_DOUBLE_EQ(StringToLength("2.0 in"), 25.4);
  EXPECT_DOUBLE_EQ(StringToUnitValue("1", 2), 25.4);
  EXPECT_DOUBLE_EQ(StringToUnitValue("30 deg", 3), 30.0);
  EXPECT_DOUBLE_EQ(StringToUnitValue("1", 4), 0.06342974);
  EXPECT_DOUBLE_EQ(StringToUnitValue("1500", 5), 0.0);
  EXPECT_DOUBLE_EQ(StringToUnitValue("letters", 2), 0.0);
  // Numbers only: an expression is not evaluated.
  EXPECT_DOUBLE_EQ(StringToUnitValue("2*3", 3), 2.0);

  SetUnitSettings(0.0, 0, 3, "mm", 2, "", 1, "");
  EXPECT_DOUBLE_EQ(StringToUnitValue("5", 1), 5.0);  // a zero scale divides by nothing
  EXPECT_STREQ(FormatUnitValue(25.4, 2), "25.4 mm");
}

}  // namespace
