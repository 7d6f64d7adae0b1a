// Date-time values and their pattern text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl_datetime.h"
#include "platform/rtl_sysutils.h"

using namespace rtl;

TEST(DateTime, EncodeDecode) {
  // Day numbers of the spreadsheet convention from 1900-03-01 on.
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
  EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
  EXPECT_EQ(EncodeDate(2024, 3, 5), 45356.0);
  // Day 0 is 1899-12-30, so earlier dates get negative numbers; this one is the first day of year
  // 1.
  EXPECT_EQ(EncodeDate(1, 1, 1), -693593.0);
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
  EXPECT_THROW(EncodeDate(1900, 2, 29), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  // The sum holds date and time in one double, where 23:59:59.999 is a fraction just below 1.
  // Decoding has to recover the exact millisecond without slipping to 998 or into March 6.
  const TDateTimeParts p = DecodeDateTime(EncodeDate(2024, 3, 5) + EncodeTime(23, 59, 59, 999));
  EXPECT_EQ(p.Year, 2024);
  EXPECT_EQ(p.Month, 3);
  EXPECT_EQ(p.Day, 5);
  EXPECT_EQ(p.Hour, 23);
  EXPECT_EQ(p.Min, 59);
  EXPECT_EQ(p.Sec, 59);
  EXPECT_EQ(p.MSec, 999);
  EXPECT_EQ(p.DayOfWeek, 3);  // a Tuesday
  // Before the zero day the fraction still counts forward from midnight.
  const TDateTimeParts q = DecodeDateTime(-1.25);
  // The whole part -1 is 1899-12-29 and 0.25 of a day is 06:00. Flooring -1.25 to -2 would give
  // the 28th at 18:00 instead.
  EXPECT_EQ(q.Day, 29);
  EXPECT_EQ(q.Hour, 6);
  // Values without a calendar date, NaN here and a day number far beyond the supported years
  // below, decode to Year 0 instead of raising.
  EXPECT_EQ(DecodeDateTime(std::numeric_limits<double>::quiet_NaN()).Year, 0);
  EXPECT_EQ(DecodeDateTime(1e9).Year, 0);
}

TEST(DateTime, Patterns) {
  const TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
  const std::pair<const char*, const char*> cases[] = {
      {"yyyy-mm-dd hh:nn:ss.zzz", "2024-03-05 14:07:09.045"},
      {"d/m/yy", "5/3/24"},
      {"dddd d mmmm yyyy", "Tuesday 5 March 2024"},
      {"ddd, mmm d", "Tue, Mar 5"},
      {"hh:mm", "14:07"},  // m right after an hour is the minute
      {"h:nn am/pm", "2:07 pm"},
      {"h:nn AM/PM", "2:07 PM"},
      {"h:nn a/p", "2:07 p"},
      {"hh ampm", "02 PM"},
      {"'day' d \"of\" m", "day 5 of 3"},
      {"s z", "9 45"},
      {"", ""},
      {"x#", "x#"},
  };
  for (const auto& [pattern, text] : cases) EXPECT_EQ(FormatDateTime(pattern, t), text) << pattern;
  // On the 12-hour clock hour 0 is written as 12 am and hour 12 as 12 pm.
  EXPECT_EQ(FormatDateTime("h am/pm", EncodeTime(0, 30, 0, 0)), "12 am");
  EXPECT_EQ(FormatDateTime("h am/pm", EncodeTime(12, 0, 0, 0)), "12 pm");
}

TEST(DateTime, NowIsToday) {
  const TDateTime now = Now();
  EXPECT_GT(now, EncodeDate(2020, 1, 1));
  EXPECT_LT(now, EncodeDate(2200, 1, 1));
}
