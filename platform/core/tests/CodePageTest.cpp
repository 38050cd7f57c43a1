// Checks the Windows-1250 <-> UTF-8 conversion used at every file boundary.
#include "core/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, PolishLettersRoundTrip) {
  const std::string text = "ĄĆĘŁŃÓŚŹŻ ąćęłńóśźż";
  const std::string ansi = codepage::ToAnsi(text);
  EXPECT_EQ(ansi, "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF \xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF");
  EXPECT_EQ(codepage::FromAnsi(ansi), text);
}

TEST(CodePage, UnmappableBecomesQuestionMark) {
  EXPECT_EQ(codepage::ToAnsi("a€b\xE2\x88\x9E"), "a\x80" "b?");  // the euro sign maps, infinity does not
  EXPECT_EQ(codepage::ToAnsi("\xFF\xC3"), "??");                  // malformed UTF-8
  EXPECT_EQ(codepage::FromAnsi("\x81"), "\xEF\xBF\xBD");           // unassigned byte
}

TEST(CodePage, Utf16) {
  const std::u16string units = u"Żółw \U0001F600";
  EXPECT_EQ(codepage::FromUtf16(units), "Żółw \xF0\x9F\x98\x80");
  EXPECT_EQ(codepage::ToUtf16("Żółw \xF0\x9F\x98\x80"), units);
  EXPECT_EQ(codepage::FromUtf16(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}
