// Names fitted to a fixed width and kept unique.
#include <gtest/gtest.h>

#include <string>

#include "cadmodel/ConvertName.h"

namespace {

using velder::ConvertName;

TEST(ConvertName, SingleNames) {
  // With fixedUpper the result is in capitals and padded with blanks to the width. Otherwise it
  // has no padding, and a name that is too long keeps width - 4 characters and a number: at width
  // 8 Mixed_Case becomes Mixe01.
  struct Case {
    int width;
    const char* text;
    bool fixedUpper, startWithLetter;
    const char* result;
  } cases[] = {
      {8, "   ", true, false, "UNNAMED "},
      {8, "", false, false, "UNNAMED"},
      {8, "  layer 1  ", true, false, "LAYER1  "},
      {8, "Mixed_Case", false, false, "Mixe01"},
      {32, "#!?", false, false, ""},
      {32, "#!?", false, true, "A_"},
      {32, "3D", false, true, "A_3D"},
      {32, "Kontur", false, true, "Kontur"},
      {32, "Żółw", false, false, "w"},
      {32, "abcdefghijabcdefghijabcdefghijabcdefghij", false, false, "abcdefghijabcdefghijabcdefgh01"},
      {6, "3D", true, true, "A_3D  "},
  };
  for (const Case& c : cases) {
    // ConvertName is not handed the converter: it works with the width and the names of the one
    // alive at the time, so this variable is needed although nothing reads it.
    CConvertName converter(c.width);
    EXPECT_EQ(std::string(ConvertName(c.text, c.fixedUpper, false, c.startWithLetter)), c.result)
        << c.text << " at width " << c.width;
  }
}

TEST(ConvertName, RememberedNamesAreNumbered) {
  CConvertName converter(8);
  EXPECT_STREQ(ConvertName(" layer 1 ", true, true, false), "LAYER1  ");
  // The hyphen is dropped, which gives LAYER1 again. The name is then cut to four characters to
  // make room for the number.
  EXPECT_STREQ(ConvertName("Layer-1", true, true, false), "LAYE02  ");
  EXPECT_STREQ(ConvertName("LAYER1", true, true, false), "LAYE03  ");
  EXPECT_STREQ(ConvertName("layer1", true, false, false), "LAYE04  ") << "taken in another case";
  EXPECT_STREQ(ConvertName("layer1", true, false, false), "LAYE04  ") << "not remembered: free again";
  EXPECT_STREQ(ConvertName("Abc", false, true, false), "Abc");
  EXPECT_STREQ(ConvertName("aBC", false, true, false), "aBC02");
}

TEST(ConvertName, NumberNinetyEightIsUsedWhenEverythingIsTaken) {
  CConvertName converter(8);
  EXPECT_STREQ(ConvertName("X", false, true, false), "X");
  // X itself and then X02 to X98 are given out, 98 different names. After that the last one is
  // repeated, so uniqueness ends there without an error.
  for (int n = 2; n <= 98; ++n) {
    char expected[8];
    std::snprintf(expected, sizeof expected, "X%.2d", n);
    ASSERT_STREQ(ConvertName("X", false, true, false), expected);
  }
  EXPECT_STREQ(ConvertName("X", false, true, false), "X98");
}

TEST(ConvertName, ConverterEndForgetsTheNames) {
  {
    CConvertName converter(8);
    ConvertName("A", false, true, false);
  }
  CConvertName next(8);
  EXPECT_STREQ(ConvertName("A", false, true, false), "A");
}

}  // namespace
