/*
 * Converts between calendar fields and a day-count double, and writes such values as text by a
 * pattern. Encoding runs through DaysFromCivil and decoding through CivilFromDays, with
 * kDaysTo1970 shifting between their 1970 origin and the 1899 origin of TDateTime. The encoders
 * throw on bad fields, while DecodeDateTime answers an unusable value with all-zero parts.
 * FormatDateTime decodes once, then walks the pattern from left to right, so its name lookups have
 * to allow for those zero parts.
 */
#include "platform/rtl_datetime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/rtl_sysutils.h"

namespace rtl {

namespace {

constexpr int64_t kMSecPerDay = 86400000;
// The civil-day algorithm below counts from 1970-01-01.
constexpr int64_t kDaysTo1970 = 25569;  // 1899-12-30 .. 1970-01-01

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at its end.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to get the floor.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the March-based year, from 0: 1 April gives (153 * 1 + 2) / 5 + 1 - 1 = 31, the length
  // of March.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days. For 1970-01-01 the era is 4 and doe is 135080, so 584388 +
  // 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// Exact inverse of DaysFromCivil, with the same March-based year and 400-year eras.
void CivilFromDays(int64_t z, int32_t& y, int32_t& m, int32_t& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The leap days are taken out before dividing by 365; otherwise the last days of a long cycle
  // would land in the next year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
}

bool LeapYear(int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1..12, as it indexes the table unchecked.
int32_t DaysInMonth(int32_t y, int32_t m) {
  static constexpr int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && LeapYear(y) ? 29 : days[m - 1];
}

constexpr const char* kShortDay[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kLongDay[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kShortMonth[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kLongMonth[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Case-insensitive test for Word at position i of Pattern.
bool At(std::string_view pattern, size_t i, std::string_view word) {
  // The subtraction is unsigned, so i must not pass the end of the pattern. The word must be given
  // in lower case, since only the pattern side is folded.
  if (pattern.size() - i < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (Lower(pattern[i + k]) != word[k]) return false;
  return true;
}

// Pads with zeros but does not cut: 7 with two digits gives "07", 123 with one digit gives "123".
std::string Num(int32_t v, int32_t digits) {
  std::string s = std::to_string(v);
  if (static_cast<int32_t>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
  return s;
}

// True when the pattern holds an am/pm specifier outside quotes.
bool HasAmPm(std::string_view pattern) {
  // An unclosed quote hides the rest of the pattern, which matches how FormatDateTime treats it.
  char quote = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (At(pattern, i, "am/pm") || At(pattern, i, "a/p") || At(pattern, i, "ampm")) {
      return true;
    }
  }
  return false;
}

}  // namespace

TDateTime Now() {
  using namespace std::chrono;
  // One clock reading serves both the seconds and the milliseconds, so the two cannot come from
  // different moments.
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  // A leap second (60) is held at 59, because EncodeTime would throw on it.
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                    static_cast<int32_t>(ms < 0 ? ms + 1000 : ms));
}

TDateTime EncodeDate(int32_t Year, int32_t Month, int32_t Day) {
  // The month is tested before DaysInMonth is called, which relies on that range.
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInMonth(Year, Month))
    throw EConvertError("Invalid argument to date encode");
  return static_cast<double>(DaysFromCivil(Year, Month, Day) + kDaysTo1970);
}

TDateTime EncodeTime(int32_t Hour, int32_t Min, int32_t Sec, int32_t MSec) {
  if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 || MSec > 999)
    throw EConvertError("Invalid argument to time encode");
  // The sum is exact in integers and divided once: 06:00 is 21600000 ms, giving 0.25.
  const int64_t ms = ((static_cast<int64_t>(Hour) * 60 + Min) * 60 + Sec) * 1000 + MSec;
  return static_cast<double>(ms) / static_cast<double>(kMSecPerDay);
}

TDateTimeParts DecodeDateTime(TDateTime Value) {
  TDateTimeParts p;
  // 0001-01-01 is day -693593, 9999-12-31 day 2958465.
  if (!std::isfinite(Value) || Value <= -693594.0 || Value >= 2958466.0) return p;
  // Truncation and the absolute fraction go together: -1.25 is day -1 plus 0.25, which is 06:00 on
  // 1899-12-29.
  int64_t day = static_cast<int64_t>(std::trunc(Value));
  int64_t ms = std::llround(std::fabs(Value - static_cast<double>(day)) * static_cast<double>(kMSecPerDay));
  // Rounding can reach a full day, as 0.999999999 does; it then becomes midnight of the next day
  // rather than hour 24.
  if (ms >= kMSecPerDay) {
    ms -= kMSecPerDay;
    ++day;
  }
  CivilFromDays(day - kDaysTo1970, p.Year, p.Month, p.Day);
  // The carry above can push the last day of 9999 into year 10000, which is caught here.
  if (p.Year < 1 || p.Year > 9999) return TDateTimeParts{};
  p.Hour = static_cast<int32_t>(ms / 3600000);
  p.Min = static_cast<int32_t>(ms / 60000 % 60);
  p.Sec = static_cast<int32_t>(ms / 1000 % 60);
  p.MSec = static_cast<int32_t>(ms % 1000);
  // 1899-12-30 was a Saturday.
  const int64_t w = ((day + 6) % 7 + 7) % 7;  // 0 = Sunday
  // The second modulo step keeps negative days in 0..6. Day 0 gives 6, hence 7 for Saturday.
  p.DayOfWeek = static_cast<int32_t>(w) + 1;
  return p;
}

std::string FormatDateTime(std::string_view Pattern, TDateTime Value) {
  const TDateTimeParts p = DecodeDateTime(Value);
  // Looked up before the walk because the hour usually comes before the marker: 15:05 with "h:nn
  // am/pm" gives "3:05 pm".
  const bool twelve = HasAmPm(Pattern);
  std::string out;
  bool lastWasHour = false;  // an h specifier came last (literals aside)
  size_t i = 0;
  // Consumes the whole run of one letter and moves i past it, so each case must call it exactly
  // once.
  auto run = [&](char letter) {
    size_t n = 0;
    while (i + n < Pattern.size() && Lower(Pattern[i + n]) == letter) ++n;
    i += n;
    return static_cast<int32_t>(n);
  };
  while (i < Pattern.size()) {
    const char c = Pattern[i];
    const char l = Lower(c);
    if (c == '"' || c == '\'') {
      // Without a closing quote the rest of the pattern is literal. lastWasHour is left alone, so
      // an m after the literal can still mean minutes.
      const size_t end = Pattern.find(c, i + 1);
      const size_t stop = end == std::string_view::npos ? Pattern.size() : end;
      out.append(Pattern.substr(i + 1, stop - i - 1));
      i = end == std::string_view::npos ? Pattern.size() : end + 1;
      continue;
    }
    // The markers are tested before the switch, which would otherwise copy the "a" and read the
    // "m" as a month.
    if (At(Pattern, i, "am/pm")) {
      const std::string_view word = p.Hour >= 12 ? Pattern.substr(i + 3, 2) : Pattern.substr(i, 2);
      out.append(word);
      i += 5;
      lastWasHour = false;
      continue;
    }
    if (At(Pattern, i, "a/p")) {
      out += p.Hour >= 12 ? Pattern[i + 2] : Pattern[i];
      i += 3;
      lastWasHour = false;
      continue;
    }
    if (At(Pattern, i, "ampm")) {
      out += p.Hour >= 12 ? "PM" : "AM";
      i += 4;
      lastWasHour = false;
      continue;
    }
    switch (l) {
      case 'd': {
        // Zero parts have no weekday, so a name is written only for a nonzero DayOfWeek; otherwise
        // the index would be -1.
        const int32_t n = run('d');
        if (n == 1) out += Num(p.Day, 1);
        else if (n == 2) out += Num(p.Day, 2);
        else if (p.DayOfWeek != 0) out += (n == 3 ? kShortDay : kLongDay)[p.DayOfWeek - 1];
        lastWasHour = false;
        break;
      }
      case 'm': {
        const int32_t n = run('m');
        // In "hh:mm" the m run means minutes, but three or more letters give the month name even
        // after an hour.
        if (lastWasHour && n <= 2) out += Num(p.Min, n);
        else if (n <= 2) out += Num(p.Month, n);
        else if (p.Month != 0) out += (n == 3 ? kShortMonth : kLongMonth)[p.Month - 1];
        lastWasHour = false;
        break;
      }
      case 'y': {
        const int32_t n = run('y');
        out += n <= 2 ? Num(p.Year % 100, 2) : Num(p.Year, 4);
        lastWasHour = false;
        break;
      }
      case 'h': {
        const int32_t n = run('h');
        int32_t h = p.Hour;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        if (twelve) h = h % 12 == 0 ? 12 : h % 12;
        out += Num(h, n >= 2 ? 2 : 1);
        lastWasHour = true;
        break;
      }
      case 'n': out += Num(p.Min, run('n') >= 2 ? 2 : 1); lastWasHour = false; break;
      case 's': out += Num(p.Sec, run('s') >= 2 ? 2 : 1); lastWasHour = false; break;
      case 'z': out += Num(p.MSec, run('z') >= 3 ? 3 : 1); lastWasHour = false; break;
      // The separators leave lastWasHour set, which is what lets "h:m" reach the minutes.
      case '/': out += '/'; ++i; break;
      case ':': out += ':'; ++i; break;
      default: out += c; ++i; break;
    }
  }
  return out;
}

}  // namespace rtl
