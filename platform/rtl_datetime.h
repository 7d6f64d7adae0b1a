// Run-time library stand-in: date-time values and their text form.
//
// A TDateTime counts days since 1899-12-30 00:00 (the integer part) plus the
// fraction of the day; dates before that day are negative, and the fraction
// always counts forward from midnight (its absolute value is used).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

using TDateTime = double;

// The local date and time of the system clock, to the millisecond.
TDateTime Now();

// Year 1..9999, month 1..12, day within the month; anything else raises
// EConvertError "Invalid argument to date encode".
TDateTime EncodeDate(int32_t Year, int32_t Month, int32_t Day);
// Hour 0..23, minute and second 0..59, millisecond 0..999; anything else
// raises EConvertError "Invalid argument to time encode".
TDateTime EncodeTime(int32_t Hour, int32_t Min, int32_t Sec, int32_t MSec);

struct TDateTimeParts {
  int32_t Year = 0, Month = 0, Day = 0;
  int32_t Hour = 0, Min = 0, Sec = 0, MSec = 0;
  int32_t DayOfWeek = 0;  // 1 = Sunday .. 7 = Saturday
};
// The parts of a value, rounded to the millisecond. Values outside the years
// 1..9999 (and NaN or infinities) give all parts 0.
TDateTimeParts DecodeDateTime(TDateTime Value);

// Text of a date-time value by a pattern (English names, "/" and ":" as the
// date and time separators). Specifiers, letters in either case:
//   d dd       day of month without / with a leading zero
//   ddd dddd   short / long weekday name ("Sun", "Sunday"); more d as dddd
//   m mm       month without / with a leading zero; right after an h or hh
//              (literals in between allowed) the minutes instead
//   mmm mmmm   short / long month name ("Jan", "January"); more m as mmmm
//   y yy       two-digit year; yyy or more: four digits
//   h hh       hour without / with a leading zero (12-hour with am/pm below)
//   n nn       minutes; s ss seconds; z zzz milliseconds (1 / 3 digits)
//   am/pm a/p ampm  12-hour clock: "am"/"pm", "a"/"p" in the case written;
//              ampm gives "AM" or "PM"
//   /  :       the date and time separators
//   "..." '...'  literal text
// Every other character is copied. An empty pattern gives the empty text.
std::string FormatDateTime(std::string_view Pattern, TDateTime Value);

}  // namespace rtl
