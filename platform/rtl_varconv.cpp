/*
 * Converts scalar variants to text, choosing the formatter by type code. VarToStr passes currency
 * on as its scaled integer and dates as a day count, so neither goes through the general float
 * format. The calendar work is done in integers once the day and the time of day are split.
 */
#include "platform/rtl_varconv.h"

#include <cmath>
#include <cstdint>

namespace rtl {

namespace {

// Four-decimal fixed point (value * 10000) as decimal text without trailing zeros.
std::string CurrencyText(int64_t scaled) {
  const bool negative = scaled < 0;
  // Negating in unsigned arithmetic also covers the lowest int64_t, whose magnitude has no signed
  // form.
  const uint64_t mag = negative ? uint64_t{0} - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  std::string s(negative ? 1 : 0, '-');
  s.append(std::to_string(mag / 10000));
  std::string frac = std::to_string(mag % 10000);
  // Restores leading zeros lost by to_string: 10500 leaves 500, padded to "0500" and trimmed to
  // "05", giving "1.05".
  frac.insert(0, 4 - frac.size(), '0');
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  if (!frac.empty()) s.append(1, '.').append(frac);
  return s;
}

void AppendTwoDigits(std::string& s, char sep, int64_t v) {
  s.push_back(sep);
  s.push_back(static_cast<char>('0' + v / 10 % 10));
  s.push_back(static_cast<char>('0' + v % 10));
}

}  // namespace

std::string DateTimeToText(double days) {
  // 0001-01-01 is day -693593, 9999-12-31 day 2958465.
  if (!(days > -693594.0 && days < 2958466.0)) return "";
  // The fraction counts forward even for negative days: -1.25 is day -1 at 06:00, 1899-12-29.
  const auto day = static_cast<int64_t>(std::trunc(days));
  int64_t ms = std::llround(std::fabs(days - static_cast<double>(day)) * 86400000.0);
  // Rounding can reach a full day, which would print as hour 24.
  if (ms >= 86400000) ms = 86399999;
  // Civil date from the days since 1970-01-01 (proleptic Gregorian calendar).
  const int64_t z = day - 25569 + 719468;
  // Counts in 400-year eras of 146097 days, with years starting on 1 March so that a leap day
  // comes last. Day 0 gives z 693899, era 4, yoe 299, doy 304 and mp 9: 30 December 1899.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so they belong to the next calendar year.
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  std::string s = std::to_string(y);
  s.insert(0, s.size() < 4 ? 4 - s.size() : 0, '0');
  const int64_t secs = ms / 1000;
  AppendTwoDigits(s, '-', m);
  AppendTwoDigits(s, '-', d);
  AppendTwoDigits(s, ' ', secs / 3600);
  AppendTwoDigits(s, ':', secs / 60 % 60);
  AppendTwoDigits(s, ':', secs % 60);
  return s;
}

std::string VarToStr(const Variant& v) {
  switch (v.VarType()) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      return IntToStr(v.AsInt64());
    case varDouble:
      return FloatToStr(v.AsDouble());
    case varSingle:
      // Seven digits hide the binary tail of a single: 0.1 would otherwise show as
      // 0.100000001490116.
      return FloatToStr(v.AsDouble(), 7);
    case varCurrency:
      return CurrencyText(v.AsInt64());
    case varBoolean:
      return v.AsBool() ? "True" : "False";
    case varDate:
      return DateTimeToText(v.AsDouble());
    case varString:
    case varOleStr:
      return v.AsString();
    // varError also ends here, although AsInt64 accepts it.
    default:
      return "";
  }
}

}  // namespace rtl
