// The character-set table: eighteen names and codes in a fixed order, names
// from the program's strings, lookups without regard to case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StringTable.h"
#include "norvat/Charset.h"

namespace {

struct NameSink {
  std::vector<std::string> names;
  void AddString(const char* name) { names.push_back(name); }
};

TEST(CharsetTest, EighteenNamesAndCodesInTableOrder) {
  const char* const names[] = {"ANSI",    "Baltic",  "Chinese Big 5", "Domyślne", "Eastern Europe", "GB2312",
                               "Greek",   "Hangul",  "MAC",           "OEM",      "Russian",        "Shift JIS",
                               "Symbol",  "Turkish", "Korean Johab",  "Hebrew",   "Arabic",         "Thai"};
  const int codes[] = {0, 186, 136, 1, 238, 134, 161, 129, 77, 255, 204, 128, 2, 162, 130, 177, 178, 222};
  CCharset charset;
  NameSink list;
  charset.FillList(list);
  ASSERT_EQ(list.names.size(), 18u);
  for (int i = 0; i < 18; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(list.names[i], names[i]);
    EXPECT_EQ(charset.GetCode(names[i]), codes[i]);
    EXPECT_STREQ(charset.GetName(codes[i]), names[i]);
    EXPECT_TRUE(charset.IsKnown(codes[i]));
  }
}

TEST(CharsetTest, LookupsIgnoreCaseAndUnknownsAreMarked) {
  CCharset charset;
  EXPECT_EQ(charset.GetCode("ansi"), 0);
  EXPECT_EQ(charset.GetCode("DOMYŚLNE"), 1);
  EXPECT_EQ(charset.GetCode("shift jis"), 128);
  EXPECT_EQ(charset.GetCode("ANSI_CHARSET"), 255);  // no such name: the OEM code
  EXPECT_EQ(charset.GetCode(""), 255);
  EXPECT_EQ(charset.GetName(3), nullptr);
  EXPECT_FALSE(charset.IsKnown(3));
  EXPECT_FALSE(charset.IsKnown(-1));
}

TEST(CharsetTest, LoadTakesTheNamesFromTheProgramsStrings) {
  // A program keeps its own names (one of them missing here).
  ASSERT_TRUE(AppStringTable().AddResource("47100 \"ANSI\"\n47101 \"Bałtycki\"\n47103 \"Default\"\n"));
  CCharset charset;
  charset.Load(47100);
  EXPECT_EQ(charset.GetNameAt(1), "Bałtycki");
  EXPECT_EQ(charset.GetCode("default"), 1);
  EXPECT_EQ(charset.GetCode("Domyślne"), 255);
  EXPECT_EQ(charset.GetNameAt(2), "Chinese Big 5");  // its string is missing
  EXPECT_EQ(charset.GetCode("Thai"), 222);
}

// A font of the settings: face 141, character set by the name of 140 (a
// text that is no name gives 255), height and weight as "h,w"; what the
// text does not give stays as preset.
TEST(CharsetTest, FontSettingsComeFromTheStrings) {
  ASSERT_TRUE(AppStringTable().AddResource("140 \"ANSI_CHARSET\"\n141 \"Arial\"\n47200 \"60, 600\"\n"
                                           "47201 \"22\"\n47202 \"tall,bold\"\n"));
  CCharset charset;
  struct Case {
    UINT id;
    int height, weight;
  };
  const Case cases[] = {{47200, 60, 600}, {47201, 22, 500}, {47202, 40, 500}, {47299, 40, 500}};
  for (const Case& c : cases) {
    CString face;
    BYTE code = 0;
    int height = 40, weight = 500;
    charset.GetFontSettings(c.id, face, code, height, weight);
    EXPECT_EQ(face, "Arial");
    EXPECT_EQ(code, 255);
    EXPECT_EQ(height, c.height) << c.id;
    EXPECT_EQ(weight, c.weight) << c.id;
  }
}

}  // namespace
