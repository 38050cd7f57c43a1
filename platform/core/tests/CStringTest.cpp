// Checks CString editing, searching and case folding on UTF-8 text, and that
// number formatting ignores the process locale.
#include "core/CString.h"

#include <gtest/gtest.h>

#include <clocale>

// Exercises extraction, editing, tokenizing, case folding, formatting and number parsing on
// literal strings, each test standing on its own. The formatting test switches the process locale
// and returns it to "C" before checking its results.
TEST(CString, ExtractAndSearch) {
  CString s("Frezowanie kieszeni");
  EXPECT_EQ(s.Left(4), "Frez");
  EXPECT_EQ(s.Right(8), "kieszeni");
  EXPECT_EQ(s.Mid(11), "kieszeni");
  EXPECT_EQ(s.Mid(11, 3), "kie");
  // Positions outside the text are not errors: a start past the end or a negative count gives an
  // empty string, and a search from there gives -1.
  EXPECT_EQ(s.Mid(50), "");
  EXPECT_EQ(s.Left(-3), "");
  EXPECT_EQ(s.Find('z'), 3);
  EXPECT_EQ(s.Find("kie"), 11);
  EXPECT_EQ(s.Find("kie", 12), -1);
  EXPECT_EQ(s.ReverseFind('e'), 16);
  EXPECT_EQ(s.Find('z', 99), -1);
}

TEST(CString, Modify) {
  CString s("  a,b,,c  ");
  s.Trim();
  EXPECT_EQ(s, "a,b,,c");
  // Replace returns the number of matches, 3 commas, and each becomes two semicolons, which is why
  // Remove then counts 6.
  EXPECT_EQ(s.Replace(",", ";;"), 3);
  EXPECT_EQ(s, "a;;b;;;;c");
  EXPECT_EQ(s.Remove(';'), 6);
  EXPECT_EQ(s, "abc");
  s.Insert(1, "XY");
  EXPECT_EQ(s, "aXYbc");
  s.Delete(1, 2);
  EXPECT_EQ(s, "abc");
  CString q("\"quoted\"");
  q.Trim('"');
  EXPECT_EQ(q, "quoted");
}

TEST(CString, TokenizeSkipsEmptyFields) {
  CString s("a|b||c");
  int pos = 0;
  std::vector<std::string> parts;
  // Tokenize moves pos past each field and sets it to -1 once none is left, so pos is tested after
  // the call and before the field is stored. The last field, "c", still comes with a valid pos.
  for (CString t = s.Tokenize("|", pos); pos != -1; t = s.Tokenize("|", pos)) parts.push_back(t.str());
  EXPECT_EQ(parts, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(CString, PolishCaseFolding) {
  CString s("Łódź Żółć");
  CString u = s;
  u.MakeUpper();
  EXPECT_EQ(u, "ŁÓDŹ ŻÓŁĆ");
  CString l = u;
  l.MakeLower();
  EXPECT_EQ(l, "łódź żółć");
  EXPECT_EQ(s.CompareNoCase("ŁÓDŹ żÓŁĆ"), 0);
  EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
  CString r("aż");
  // "ż" takes two bytes in UTF-8, so the reversal must go by letters; reversing bytes would leave
  // malformed text.
  r.MakeReverse();
  EXPECT_EQ(r, "ża");
}

TEST(CString, FormatIgnoresLocale) {
  // A locale with a decimal comma, when the machine has one.
  const char* names[] = {"pl_PL.UTF-8", "de_DE.UTF-8", "C.UTF-8"};
  for (const char* n : names)
    if (std::setlocale(LC_ALL, n)) break;
  CString s;
  s.Format("%.3f|%d|%s", 12.5, -7, "x");
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(s, "12.500|-7|x");
  CString big;
  // The width pads the number to 299 zeros and a 1, so the result must not be cut to a short
  // buffer.
  big.Format("%0300d", 1);
  EXPECT_EQ(big.GetLength(), 300);
}

TEST(CString, NumberParsing) {
  struct Case {
    const char* text;
    double value;
    bool ok;
  } cases[] = {{"12.5", 12.5, true}, {"  -3e2mm", -300.0, true}, {"+4", 4.0, true}, {"", 0.0, false}, {"abc", 0.0, false}};
  for (const auto& c : cases) {
    bool ok = false;
    // Parsing stops at the first character that cannot belong to the number: "  -3e2mm" gives
    // -300. The ok flag tells a real zero from text without a number, as both return 0.
    EXPECT_DOUBLE_EQ(textnum::ToDouble(c.text, &ok), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  EXPECT_EQ(textnum::ToInt(" 42x"), 42);
  // A value beyond the 32-bit range is held at the limit instead of wrapping.
  EXPECT_EQ(textnum::ToInt("99999999999"), INT32_MAX);
}
