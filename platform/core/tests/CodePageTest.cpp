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

// A letter anywhere in a long ASCII run (before, on and after the eight-
// byte steps), two letters side by side, and a NUL, which is text too.
TEST(CodePage, LettersInsideLongAsciiRuns) {
  const std::string ascii = "N1000 G01 X123.456 Y-7";
  for (size_t at = 0; at <= ascii.size(); ++at) {
    const std::string ansi = ascii.substr(0, at) + "\xB3" + ascii.substr(at);
    EXPECT_EQ(codepage::FromAnsi(ansi), ascii.substr(0, at) + "ł" + ascii.substr(at)) << at;
  }
  EXPECT_EQ(codepage::FromAnsi("12345678\xB3\xF3"), "12345678łó");
  EXPECT_EQ(codepage::FromAnsi(std::string("ab\0cdefghij", 11)), std::string("ab\0cdefghij", 11));
}

TEST(CodePage, Utf16) {
  const std::u16string units = u"Żółw \U0001F600";
  EXPECT_EQ(codepage::FromUtf16(units), "Żółw \xF0\x9F\x98\x80");
  EXPECT_EQ(codepage::ToUtf16("Żółw \xF0\x9F\x98\x80"), units);
  EXPECT_EQ(codepage::FromUtf16(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}
