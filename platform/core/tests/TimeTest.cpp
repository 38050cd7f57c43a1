// CTime and CTimeSpan: local parts round trip through the constructor,
// formatting that ignores the user's locale, and span arithmetic.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/CTime.h"

namespace {

TEST(TimeTest, LocalPartsRoundTrip) {
  // The parts go in and come out as local time, so the checks don't depend on the machine's time
  // zone.
  const CTime t(2007, 2, 15, 16, 50, 0);
  EXPECT_EQ(t.GetYear(), 2007);
  EXPECT_EQ(t.GetMonth(), 2);
  EXPECT_EQ(t.GetDay(), 15);
  EXPECT_EQ(t.GetHour(), 16);
  EXPECT_EQ(t.GetMinute(), 50);
  EXPECT_EQ(t.GetSecond(), 0);
  // Days count from Sunday as 1, which makes Thursday 5.
  EXPECT_EQ(t.GetDayOfWeek(), 5);  // a Thursday
  EXPECT_EQ(t.Format("%Y-%m-%d %H:%M:%S"), "2007-02-15 16:50:00");
  EXPECT_LT(CTime(2001, 6, 28, 10, 30, 0), t);
  EXPECT_GT(CTime::GetCurrentTime(), t);
}

TEST(TimeTest, FormatIgnoresTheUserLocale) {
  // setlocale returns null when a locale isn't installed, hence the second choice; either one has
  // day and month names that differ from the English text expected below.
  const char* set = std::setlocale(LC_ALL, "pl_PL.UTF-8");
  if (!set) set = std::setlocale(LC_ALL, "de_DE.UTF-8");
  const CTime epoch(0);
  EXPECT_EQ(epoch.FormatGmt("%A %d %B %Y %H:%M:%S"), "Thursday 01 January 1970 00:00:00");
  // One day before the epoch: negative times are valid.
  EXPECT_EQ(CTime(-86400).FormatGmt("%Y-%m-%d"), "1969-12-31");
  EXPECT_EQ(epoch.FormatGmt(""), "");
  // A result longer than the first buffer.
  EXPECT_EQ(epoch.FormatGmt(std::string(300, 'x').append("%Y").c_str()).GetLength(), 304);
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_ALL, "C");
}

TEST(TimeTest, LongFormsAreSpeltOutLocaleFree) {
  const char* set = std::setlocale(LC_ALL, "pl_PL.UTF-8");
  if (!set) set = std::setlocale(LC_ALL, "de_DE.UTF-8");
  // 259200 seconds are three days, taking Thursday 1 January to Sunday the 4th; the rest adds
  // 09:05:07.
  const CTime t(259200 + 9 * 3600 + 5 * 60 + 7);  // 1970-01-04, a Sunday
  const struct {
    const char* format;
    const char* text;
  } cases[] = {
      {"%#x", "Sunday, January 4, 1970"},
      {"%#X", "09:05:07"},
      {"%#c", "Sunday, January 4, 1970 09:05:07"},
      {"[%#x|%Y]", "[Sunday, January 4, 1970|1970]"},
      {"%%#x", "%#x"},  // a literal percent sign before "#x"
  };
  for (const auto& c : cases) EXPECT_EQ(t.FormatGmt(c.format), c.text) << c.format;
  std::setlocale(LC_ALL, "C");
}

TEST(TimeTest, SpansAndArithmetic) {
  const CTimeSpan span(1, 2, 3, 4);
  // 86400 + 2 * 3600 + 3 * 60 + 4 = 93784.
  EXPECT_EQ(span.GetTotalSeconds(), 93784);
  EXPECT_EQ(span.GetDays(), 1);
  EXPECT_EQ(span.GetHours(), 2);
  EXPECT_EQ(span.GetMinutes(), 3);
  EXPECT_EQ(span.GetSeconds(), 4);
  // The total counts the day as well, 24 + 2 = 26, while GetHours gives only the 2 left after
  // whole days.
  EXPECT_EQ(span.GetTotalHours(), 26);
  const CTime a(1000);
  EXPECT_EQ((a + span).GetTime(), 94784);
  EXPECT_EQ((a + span) - a, span);
  // 1000 - 2000 goes below zero and isn't clamped.
  EXPECT_EQ((a - CTimeSpan(2000)).GetTime(), -1000);
}

}  // namespace
