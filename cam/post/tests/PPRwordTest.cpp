// Checks the number formats of address words: parsing the format text,
// rounding to the last-digit step, degrees-minutes-seconds and the text
// that FormatValue writes, including overflow and huge values.
#include "post/PPRword.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "post/PPBytes.h"

namespace {

struct FormatCase {
  const char* format;
  double value;
  const char* text;
  bool fits;
};

// The format column holds the whole format text; the address letter is the
// quoted part.
const FormatCase kFormatCases[] = {
    {"\"X\"+DDDD.ddd", 12.34, "X+12.34", true},
    {"\"X\"+DDDD.ddd", -0.5, "X-0.5", true},
    {"\"X\"-ZDDDD.ddd", 7.1, "X+0007.1", true},
    {"\"X\"DDD.ddd", 12.5, "X12.5", true},
    {"\"X\"DDD.ddd", 12.0, "X12.0", true},
    {"\"X\"DDD.ddd", 0.0, "X0.0", true},
    {"\"X\"DDD.ddd*", 12.0, "X12.", true},
    {"\"X\"DDD.dddz", 12.5, "X12.500", true},
    {"\"X\"DDD.ddds", 12.5, "X12.5  ", true},
    {"\"N\"ZDDDD", 10, "N0010", true},
    {"\"N\"ZDDDD", 123456, "N****", false},
    {"\"F\"DDDDI.dd", 1500, "F1500", true},
    {"\"F\"DDDDI.dd", 1500.25, "F1500.25", true},
    {"\"X\"0+DD.dd", 0.0, "X+0.0", true},
    {"\"X\"DDD.ddd", 2e10, "X***.0", false},
    {"\"X\"DDD.ddd", 3.2e20, "X#INFINITE#.0", true},
    {"\"A\"DDD.ddA", 10.5, "A10.3", true},    // 10 degrees 30 minutes
    {"\"A\"DDD.ddA", 10.995, "A10.6", true},  // 59'42": seconds carry into minutes only
    // Further paths: space padding, fill to width, the rounding step, -0.
    {"\"X\"SDDDD.dd", -3.25, "X   -3.25", true},
    {"\"X\"FDDD.dd\"/\"", 1.5, "X1.5/   ", true},
    {"\"X\"DDD.ddd5", 0.123, "X0.125", true},
    {"\"X\"DDD.ddd", -0.0, "X0.0", true},
    {"\"J\"DDD.ddd", -1e-9, "J0.0", true},  // an arc centre a rounding error below the start
    {"\"X\"0+DD.dd", -0.001, "X+0.0", true},
    // The sign of an overflowing or huge value goes before the stars or the
    // text, not after them.
    {"\"X\"DDD.ddd", -2e10, "X-***.0", false},
    {"\"X\"DDD.ddd", -3.2e20, "X-#INFINITE#.0", true},
    {"\"X\".ddd", 0.5, "X.5", true},
};

TEST(PPRwordFormat, FormatValueTable) {
  for (const FormatCase& c : kFormatCases) {
    CPPRword word("X", c.format, c.format);
    ASSERT_TRUE(word.ParseFormat(word.m_Format1, c.format)) << c.format;
    CString out;
    EXPECT_EQ(word.FormatValue(out, c.value, 0), c.fits) << c.format << " " << c.value;
    EXPECT_EQ(out, c.text) << c.format << " " << c.value;
  }
}

// A word reads its format once and keeps what it read: a later change of
// the text or of the descriptor alone is followed, as a new word with the
// same text and descriptor writes.
TEST(PPRwordFormat, FormatFollowsChangesOfItsTextAndDescriptor) {
  CPPRword word("X", "\"X\"DDD.ddd", "\"X\"DDD.ddd");
  CString out;
  ASSERT_TRUE(word.FormatValue(out, 12.5, 0));
  ASSERT_EQ(out, "X12.5");
  const auto expectAsNew = [&word](double value, const char* text) {
    CPPRword fresh("X", "", "");
    fresh.m_strFormat1 = word.m_strFormat1;
    fresh.m_Format1 = word.m_Format1;
    CString got, want;
    EXPECT_EQ(word.FormatValue(got, value, 0), fresh.FormatValue(want, value, 0));
    EXPECT_EQ(got, want);
    EXPECT_STREQ(got.c_str(), text);
  };
  // The text alone: another letter, a literal and one decimal place less
  // (the counts are the descriptor's, so all three decimals stay).
  word.m_strFormat1 = "\"Y\"DDD.dd\"/\"";
  expectAsNew(12.5, "Y12.5/");
  word.m_Format1.intDigits = 1;  // the descriptor alone: too few digits now
  expectAsNew(12.5, "Y*.5/");
  word.m_Format1.flags |= PPFMT_FILL;  // filled to its width and literals
  expectAsNew(1.5, "Y1.5/    ");
}

TEST(PPRwordFormat, SelectorChoosesMetricOrInchFormat) {
  CPPRword word("X", "\"X\"DDD.d", "\"X\"DDD.dddd");
  CString out;
  EXPECT_TRUE(word.FormatValue(out, 1.23456, 0));
  EXPECT_EQ(out, "X1.2");
  EXPECT_TRUE(word.FormatValue(out, 1.23456, 7));
  EXPECT_EQ(out, "X1.2346");
}

TEST(PPRwordFormat, ParseFillsDescriptor) {
  CPPRword word;
  CPPRformat format;
  ASSERT_TRUE(word.ParseFormat(format, "\"X\" -ZDDDD.ddd2F"));
  EXPECT_EQ(format.intDigits, 4);
  EXPECT_EQ(format.decDigits, 3);
  EXPECT_EQ(format.width, 9);  // sign, point and seven digits
  EXPECT_EQ(format.step, 2);
  EXPECT_EQ(format.signChar, '-');
  EXPECT_EQ(format.flags, PPFMT_SIGNED | PPFMT_ZEROPAD | PPFMT_FITS | PPFMT_FILL | PPFMT_POINTZERO);
}

TEST(PPRwordFormat, LaterPaddingLetterWins) {
  CPPRword word;
  CPPRformat format;
  ASSERT_TRUE(word.ParseFormat(format, "ZSzsDD.dd"));
  EXPECT_EQ(format.flags & (PPFMT_ZEROPAD | PPFMT_SPACEPAD | PPFMT_KEEPTRAIL | PPFMT_SPACETRAIL),
            PPFMT_SPACEPAD | PPFMT_SPACETRAIL);
}

TEST(PPRwordFormat, IllegalCharacterNamesItsPlace) {
  CPPRword word;
  CPPRformat format;
  EXPECT_FALSE(word.ParseFormat(format, "X+DD.d"));
  EXPECT_EQ(word.m_strFormatError, "Illegal format character \"X\" \nat position 1\nIn Word \"X+DD.d\" ");
  EXPECT_FALSE(word.ParseFormat(format, "\"G\"DDQ"));
  EXPECT_EQ(word.m_strFormatError, "Illegal format character \"Q\" \nat position 6\nIn Word \"\"G\"DDQ\" ");
  EXPECT_EQ(format.intDigits, 2);  // left as parsed so far
}

TEST(PPRwordFormat, FormatEndingInsideQuotesIsValid) {
  CPPRword word;
  CPPRformat format;
  EXPECT_TRUE(word.ParseFormat(format, "DD.d\"mm"));
}

TEST(PPRwordFormat, RunTimeWordSkipsFormat2AfterBadFormat1) {
  CPPRword word("X", "Q", "DD.d");
  EXPECT_EQ(word.m_Format2.intDigits, 0);
  EXPECT_FALSE(word.m_strFormatError.IsEmpty());
}

TEST(PPRwordFormat, DamagedDescriptorStaysBounded) {
  CPPRword word("X", "\"X\"DDD.dddF", "DD");
  word.m_Format1.intDigits = 2000000000;
  word.m_Format1.decDigits = 2000000000;
  word.m_Format1.width = 2000000000;
  word.m_Format1.step = 0;
  CString out;
  word.FormatValue(out, 123.456, 0);
  EXPECT_LT(out.GetLength(), 1000);
}

TEST(PPRwordRounding, StepsAndThreshold) {
  EXPECT_DOUBLE_EQ(RoundToStep(0.123, 3, 5), 0.125);
  EXPECT_DOUBLE_EQ(RoundToStep(2.45, 0, 1), 3.0);
  EXPECT_DOUBLE_EQ(RoundToStep(2.44, 0, 1), 2.0);
  EXPECT_DOUBLE_EQ(RoundToStep(-1.236, 2, 2), -1.24);
}

// The word's own number printer against the C library's "%.6f": exact
// halves in binary (which go to the even digit), values a hair either side
// of a half, the smallest and largest values it prints itself, and many
// values of the sizes and step roundings that words write.
TEST(PPRwordRounding, SixDecimalsAsPrintf) {
  auto expectAsPrintf = [](double value) {
    char ours[400];
    const std::string text(ours, WriteSixDecimals(ours, ours + sizeof ours, value));
    char theirs[400];
    std::snprintf(theirs, sizeof theirs, "%.6f", value);
    EXPECT_EQ(text, theirs) << "value " << value;
  };
  const double kCases[] = {0.0, 1.0, 0.0000005, 0.0000015, 0.0000025, 0.0078125, 0.0234375, 1.0 / 1024,
                           3.0 / 2048, 2.5e-7, 4.9e-324, 1e-300, 0.1, 0.7, 1.4999995, 12.3455, 999999.9999995,
                           9999999999.9999995, 123456789.0078125, 4503599627370495.5, 1e11 + 0.0000005,
                           std::nextafter(0.0000005, 1.0), std::nextafter(0.0000005, 0.0), 1e12, 3.2e20, 1e300};
  for (double value : kCases) expectAsPrintf(value);
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> coordinate(0.0, 100000.0);
  std::uniform_int_distribution<int> exponent(-30, 40);
  for (int i = 0; i < 20000; ++i) {
    const double value = coordinate(random);
    expectAsPrintf(value);
    expectAsPrintf(RoundToStep(value, 3, 1));
    expectAsPrintf(RoundToStep(value, 4, 5));
    expectAsPrintf(std::ldexp(std::floor(coordinate(random)) + 0.5, exponent(random)));
  }
}

// A word writes the digits "%.6f" prints of the value rounded to its step,
// to the decimals it shows, whichever way it reaches them: values at and a
// hair either side of the rounding threshold, rests that carry into the
// units, both sides of the largest value written from integers, and many
// coordinates, for every count of decimals a word can show and each step.
TEST(PPRwordRounding, WrittenDigitsAsRoundedPrintf) {
  auto expected = [](double value, int decimals, int step) {
    const double rounded = RoundToStep(std::fabs(value), decimals, step);
    char printed[400];
    std::snprintf(printed, sizeof printed, "%.6f", rounded);
    std::string text(printed);
    text.resize(text.find('.') + (decimals > 0 ? 1 + decimals : 0));
    return (value < 0 && rounded != 0.0 ? "-" : "") + text;
  };
  std::mt19937_64 random(20261221);
  std::uniform_real_distribution<double> coordinate(-20000.0, 20000.0);
  std::uniform_int_distribution<int> units(0, 2000);
  for (int decimals = 0; decimals <= 6; ++decimals) {
    for (int step : {1, 2, 5}) {
      const std::string format = "DDDDDDDDDDDD" + std::string(decimals > 0 ? "." : "") +
                                 std::string(static_cast<size_t>(decimals), 'd') + "z" + std::to_string(step);
      CPPRword word("X", format.c_str(), format.c_str());
      ASSERT_TRUE(word.m_strFormatError.IsEmpty()) << format;
      const double unit = std::pow(10.0, -decimals) * step;
      std::vector<double> values = {0.0, -0.0, 0.4445 * unit, 0.4444 * unit, -0.4445 * unit, 0.99999999, 9.9996,
                                    2147483647.9999, 2147483648.0, 2147483648.25, 4294967295.75, 9999999999.4};
      for (int i = 0; i < 3000; ++i) {
        values.push_back(coordinate(random));
        // Whole steps plus a rest at the threshold, a hair below and above.
        const double base = units(random) * unit + 0.4445 * unit;
        values.insert(values.end(), {base, std::nextafter(base, 0.0), std::nextafter(base, 1e9), -base});
      }
      for (double value : values) {
        CString out;
        word.FormatValue(out, value, 0);
        ASSERT_EQ(std::string(out.GetString()), expected(value, decimals, step))
            << "format " << format << " value " << value;
      }
    }
  }
}

// The common formats (a literal, the integer digits, the point and the
// decimals, no flag but the point's '0') are written the short way. Each
// gives what the walk of the whole plan gives for the same format with a
// '0' in front, which takes it off the short way and, without a sign in
// the format, changes nothing.
TEST(PPRwordFormat, CommonFormatsAsTheWholeWalk) {
  const std::string longLiteral = "\"" + std::string(48, 'L') + "\"";
  const std::vector<std::string> formats = {
      "\"X\"DDDD.ddd", "\"N\"DDDD", "\"X\"DDD.dddd", "DDDD.ddd", "\"X\"D.d", "\"X\"DD,dd", "\"X\"DDDD.ddd*",
      "\"X\"DDDDDDDDDD.dddddd", "\"X\"DDDD.ddd5", "\"X\"DDDD.dd2", "\"Q\"" + std::string(64, 'D') + ".ddd",
      "\"X\"DDD", "\"X\"DD.", "\"XY\"DDDD.ddd", longLiteral + "DDD.dd", "\"" + std::string(49, 'L') + "\"DDD.dd", "\"X\".ddd"};
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> coordinate(-20000.0, 20000.0);
  std::uniform_real_distribution<double> small(-2.0, 2.0);
  std::vector<double> values = {0.0,    -0.0,      1e-9,     -1e-9,   0.0004445, -0.0004444, 0.5,    -0.5,
                                9.9996, 99.99995,  999.9996, 9999.9996, 10000.0,  123456.0,  -123456.0, 2147483647.0,
                                2147483648.0, 3e9, 1e10,   2e10,     -2e10,    3.2e20,  std::nan(""), HUGE_VAL};
  for (int i = 0; i < 2000; ++i) values.insert(values.end(), {coordinate(random), small(random)});
  for (const std::string& format : formats) {
    CPPRword plain("X", format.c_str(), format.c_str());
    const std::string walked = "0" + format;
    CPPRword whole("X", walked.c_str(), walked.c_str());
    ASSERT_TRUE(plain.m_strFormatError.IsEmpty()) << format;
    for (double value : values) {
      CString a, b;
      const bool fitsA = plain.FormatValue(a, value, 0);
      const bool fitsB = whole.FormatValue(b, value, 0);
      ASSERT_EQ(std::string(a.GetString()), std::string(b.GetString())) << "format " << format << " value " << value;
      ASSERT_EQ(fitsA, fitsB) << "format " << format << " value " << value;
    }
  }
}

// The short copies and comparisons of words' texts and names: every
// length up to past the library's threshold, a difference at every place.
TEST(PPRwordBytes, CopiesAndComparesEveryLength) {
  for (size_t n = 0; n <= 40; ++n) {
    std::string from(n, 'a');
    for (size_t i = 0; i < n; ++i) from[i] = static_cast<char>('a' + i % 26);
    std::string to(n + 2, '#');
    CopyBytes(to.data() + 1, from.data(), n);
    EXPECT_EQ(to, "#" + from + "#") << n;
    EXPECT_TRUE(SameText(from, to.substr(1, n))) << n;
    for (size_t i = 0; i < n; ++i) {
      std::string other = from;
      other[i] = '*';
      EXPECT_FALSE(SameText(from, other)) << n << " at " << i;
    }
    EXPECT_FALSE(SameText(from, from + "x")) << n;
  }
}

TEST(PPRwordRounding, DegreesMinutesSeconds) {
  EXPECT_NEAR(DegreesToDms(10.5, 4), 10.30, 1e-12);
  EXPECT_NEAR(DegreesToDms(-1.2578125, 4), -1.1528, 1e-12);   // 1 degree 15 minutes 28 seconds
  EXPECT_NEAR(DegreesToDms(1.2578125, 2), 1.1528, 1e-12);     // under half a minute: kept
  EXPECT_NEAR(DegreesToDms(1.259765625, 2), 1.1551, 1e-12);   // 35 seconds carry when rounded
  EXPECT_NEAR(DegreesToDms(1.259765625, 4), 1.1535, 1e-12);   // shown as they are
}

}  // namespace
