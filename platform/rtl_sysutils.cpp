/*
 * Provides string helpers with 1-based positions, case mapping, comparison, and conversion between
 * numbers and text. Floating-point output expands the value into its exact decimal digits, rounds
 * those digits once, and then lays them out as fixed, exponent or general text. Floating-point
 * input has its syntax checked here first, and strtold then computes the value under the C locale.
 * Failed conversions return false, raise EConvertError or, in Val, yield the position of the
 * offending character.
 */
#include "platform/rtl_sysutils.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

#include "platform/rtl_cp1252.h"

namespace rtl {

// ---------------------------------------------------------------- strings

std::string Copy(std::string_view s, int64_t index, int64_t count) {
  const int64_t len = static_cast<int64_t>(s.size());
  // A low index is raised to 1 without shortening count, so Copy("hello", 0, 2) gives "he".
  if (index < 1) index = 1;
  if (count <= 0 || index > len) return {};
  // Limits count to what is left from index on: index 4 of a 5-character text leaves 2. Comparing
  // this way also avoids overflow in index + count for huge counts.
  count = std::min(count, len - index + 1);
  return std::string(s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

int32_t Pos(std::string_view sub, std::string_view s) { return PosEx(sub, s, 1); }

int32_t PosEx(std::string_view sub, std::string_view s, int32_t offset) {
  // An empty sub counts as not found, although find would report a match for it.
  if (sub.empty() || offset < 1 || static_cast<size_t>(offset) > s.size()) return 0;
  // The result counts from the start of s, not from offset: searching "a" in "banana" from 3 gives
  // 4.
  const size_t at = s.find(sub, static_cast<size_t>(offset - 1));
  return at == std::string_view::npos ? 0 : static_cast<int32_t>(at + 1);
}

void Delete(std::string& s, int64_t index, int64_t count) {
  const int64_t len = static_cast<int64_t>(s.size());
  // Unlike Copy, an index below 1 is not adjusted; nothing is deleted.
  if (index < 1 || index > len || count <= 0) return;
  count = std::min(count, len - index + 1);
  s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

void Insert(std::string_view source, std::string& s, int64_t index) {
  const int64_t len = static_cast<int64_t>(s.size());
  // An out-of-range index inserts at the nearer end; len + 1 appends.
  index = std::clamp<int64_t>(index, 1, len + 1);
  s.insert(static_cast<size_t>(index - 1), source);
}

std::string StringOfChar(char ch, int64_t count) {
  return count > 0 ? std::string(static_cast<size_t>(count), ch) : std::string();
}

namespace {
// Covers the blank and all control characters below it. Without the unsigned cast, bytes above 127
// could be negative and would be trimmed too.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }
}  // namespace

std::string TrimLeft(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && IsTrimmed(s[b])) ++b;
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && IsTrimmed(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

std::string Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

// Only a to z change here; bytes above 127 need the table-based AnsiUpCaseChar.
char UpCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

namespace {
char LowCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

template <class F>
std::string MapChars(std::string_view s, F f) {
  std::string r(s);
  for (char& c : r) c = f(c);
  return r;
}
}  // namespace

std::string UpperCase(std::string_view s) { return MapChars(s, UpCase); }
std::string LowerCase(std::string_view s) { return MapChars(s, LowCase); }
char AnsiUpCaseChar(char c) { return static_cast<char>(cp1252::Upper[static_cast<unsigned char>(c)]); }
char AnsiLowCaseChar(char c) { return static_cast<char>(cp1252::Lower[static_cast<unsigned char>(c)]); }
std::string AnsiUpperCase(std::string_view s) { return MapChars(s, AnsiUpCaseChar); }
std::string AnsiLowerCase(std::string_view s) { return MapChars(s, AnsiLowCaseChar); }

int32_t CompareStr(std::string_view a, std::string_view b) {
  // compare promises only a sign, so the result is reduced to -1, 0 or 1.
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int32_t CompareText(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Folding to upper case decides where the characters between Z and a fall: "_" (95) sorts
    // after "a", which counts as 65.
    const auto ca = static_cast<unsigned char>(UpCase(a[i]));
    const auto cb = static_cast<unsigned char>(UpCase(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(std::string_view a, std::string_view b) { return CompareText(a, b) == 0; }

// ---------------------------------------------------------------- integers

std::string IntToStr(int64_t value) {
  // The longest value has 19 digits and a sign, so 24 bytes suffice. to_chars writes no
  // terminator, hence the end pointer below.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

namespace {
template <class T>
bool ParseInt(std::string_view s, T& value) {
  // Accepts surrounding blanks, one sign, and a $ or 0x prefix for hexadecimal. value is written
  // only on success, so callers keep their old value after a failure.
  std::string_view t = s;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return false;
  int base = 10;
  // The prefix follows the sign, so "-$10" is -16.
  if (t.front() == '$') { base = 16; t.remove_prefix(1); }
  else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) { base = 16; t.remove_prefix(2); }
  if (t.empty()) return false;
  uint64_t magnitude = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), magnitude, base);
  // Trailing characters and overflow of 64 bits both fail. A second sign fails too, since
  // from_chars takes none for an unsigned type.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  using U = std::make_unsigned_t<T>;
  // The negative side reaches one further: for 32 bits, 2147483648 passes only with a minus sign.
  // The limit applies to hexadecimal as well, so $FFFFFFFF does not become -1.
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<T>::max()) + (negative ? 1u : 0u);
  if (magnitude > limit) return false;
  // Negating in the unsigned type avoids signed overflow for the smallest value.
  value = negative ? static_cast<T>(U(0) - static_cast<U>(magnitude)) : static_cast<T>(magnitude);
  return true;
}
}  // namespace

bool TryStrToInt(std::string_view s, int32_t& value) { return ParseInt(s, value); }

int32_t StrToInt(std::string_view s) {
  int32_t v = 0;
  if (!ParseInt(s, v)) throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
  return v;
}

int64_t StrToInt64(std::string_view s) {
  int64_t v = 0;
  if (!ParseInt(s, v)) throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
  return v;
}

// ---------------------------------------------------------------- exact decimal digits

namespace {

// |x| = 0.d1 d2 d3 ... * 10^Point, digits without leading zeros ("" for 0).
struct Decimal {
  // 12.5 is held as "125" with point 2, and 0.0625 as "625" with point -1. Trailing zeros are not
  // stored either.
  std::string digits;
  int32_t point = 0;
};

// The exact decimal expansion of a finite value (every binary fraction has one).
Decimal ExactDecimal(long double x) {
  Decimal d;
  x = std::fabs(x);
  if (x == 0.0L) return d;
  int e2 = 0;
  const long double f = std::frexp(x, &e2);  // x = f * 2^e2, f in [0.5, 1)
  // Scaling f by 2^64 turns the mantissa into an integer with its top bit set, which just fits in
  // 64 bits.
  auto mant = static_cast<uint64_t>(std::ldexp(f, 64));
  // The exponent of the lowest set bit of x. For 0.75, e2 is 0 and mant is 3 * 2^62, so lsb is -2.
  const int lsb = e2 - 64 + std::countr_zero(mant);
  // A fraction with n binary places needs exactly n decimal places, so 0.75 gets 2 and to_chars
  // has nothing to round.
  const int fracDigits = lsb < 0 ? -lsb : 0;
  std::string buf(static_cast<size_t>(4960 + fracDigits), '\0');
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, fracDigits);
  buf.resize(static_cast<size_t>(r.ptr - buf.data()));
  const size_t dot = buf.find('.');
  std::string all = dot == std::string::npos ? buf : buf.substr(0, dot) + buf.substr(dot + 1);
  // The point is first counted from the start of the text and then reduced by the leading zeros:
  // "0.0625" becomes "00625" with point 1, then "625" with point -1.
  int32_t point = static_cast<int32_t>(dot == std::string::npos ? buf.size() : dot);
  size_t lead = 0;
  while (lead < all.size() && all[lead] == '0') ++lead;
  point -= static_cast<int32_t>(lead);
  all.erase(0, lead);
  while (!all.empty() && all.back() == '0') all.pop_back();
  d.digits = std::move(all);
  d.point = point;
  return d;
}

// Rounds to `keep` digits counted from the first digit of d (keep may be <= 0:
// the rounding position lies before the first digit). Ties go away from zero,
// which with exact digits means: the first dropped digit is 5 or more.
void RoundToDigits(Decimal& d, int32_t keep) {
  if (keep >= static_cast<int32_t>(d.digits.size())) return;
  // The value is below a tenth of the rounding unit, so it becomes zero. point is left as it was,
  // so callers must test for empty digits first.
  if (keep < 0) { d.digits.clear(); return; }
  const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    // The carry runs left through the nines. 9.96875 kept to 2 digits turns "99" into "00", then
    // "100" with point 2, and finally "1". With keep 0 there is nothing to run through, and 0.75
    // becomes "1" with point 1.
    int32_t i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

// Digit k (0-based, counted from the first digit) or '0' beyond the stored digits.
char DigitAt(const Decimal& d, int32_t k) {
  return (k >= 0 && k < static_cast<int32_t>(d.digits.size())) ? d.digits[static_cast<size_t>(k)] : '0';
}

std::string PadLeft(std::string s, int32_t width) {
  if (width > static_cast<int32_t>(s.size())) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

std::string FixedText(long double x, int32_t decimals) {
  Decimal d = ExactDecimal(x);
  // Converts decimal places into digits counted from the first one. 12.5 with 0 decimals keeps 2
  // digits, drops the 5 and gives 13.
  RoundToDigits(d, d.point + decimals);
  std::string s;
  if (std::signbit(x) && x != 0.0L) s += '-';
  if (d.digits.empty() || d.point <= 0) {
    s += '0';
  } else {
    for (int32_t k = 0; k < d.point; ++k) s += DigitAt(d, k);
  }
  if (decimals > 0) {
    s += '.';
    // A negative position yields the zeros right after the decimal point: 0.0625 has point -1, so
    // its first decimal is '0' and "625" follows.
    for (int32_t k = 0; k < decimals; ++k) s += DigitAt(d, d.point + k);
  }
  return s;
}

// Mantissa digits and decimal exponent of x rounded to `digits` significant digits.
Decimal Significant(long double x, int32_t digits, int32_t& exponent) {
  Decimal d = ExactDecimal(x);
  RoundToDigits(d, digits);
  // One digit stands before the point in exponent form, so 12.5 with point 2 has exponent 1. It is
  // read after rounding because a carry can raise it.
  exponent = d.digits.empty() ? 0 : d.point - 1;
  return d;
}

std::string ExponentText(long double x, int32_t width) {
  // Sign, first digit, point, E, exponent sign and four exponent digits take 9 characters; the
  // decimals fill the rest. Width 17 gives 8 decimals, and a width below 10 still gives one, so
  // the text is then longer than width.
  const int32_t decimals = std::max(1, width - 9);
  int32_t exponent = 0;
  const Decimal d = Significant(x, decimals + 1, exponent);
  std::string s(1, x < 0.0L ? '-' : ' ');
  s += DigitAt(d, 0);
  s += '.';
  for (int32_t k = 1; k <= decimals; ++k) s += DigitAt(d, k);
  s += 'E';
  s += exponent < 0 ? '-' : '+';
  const std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
  s += std::string(e.size() < 4 ? 4 - e.size() : 0, '0') + e;
  return PadLeft(std::move(s), width);
}

std::string NonFiniteText(long double x) {
  // NaN must be tested first, since it compares false with 0 and would otherwise come out as INF.
  if (std::isnan(x)) return "NAN";
  return x < 0 ? "-INF" : "INF";
}

}  // namespace

std::string Str(long double x, int32_t width, int32_t decimals) {
  if (!std::isfinite(x)) return PadLeft(NonFiniteText(x), width);
  // A negative decimals selects exponent form. The width only pads on the left and never cuts the
  // text.
  if (decimals >= 0) return PadLeft(FixedText(x, decimals), width);
  return ExponentText(x, width);
}

std::string FloatToStr(long double value) { return FloatToStr(value, 15); }

std::string FloatToStr(long double value, int32_t precision) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0.0L) return "0";
  precision = std::clamp(precision, 1, 18);
  int32_t exponent = 0;
  const Decimal d = Significant(value, precision, exponent);
  std::string s = value < 0 ? "-" : "";
  const auto n = static_cast<int32_t>(d.digits.size());
  // Plain notation is used while the exponent lies in -5..precision-1. With precision 15, 0.00001
  // stays as it is, 0.000001 becomes 1E-6 and 1E15 keeps its exponent.
  if (exponent >= -5 && exponent < precision) {
    if (exponent < 0) {
      s.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(d.digits);
    } else {
      // DigitAt restores the trailing zeros of the integer part, as 1200 is stored as "12".
      for (int32_t k = 0; k <= exponent; ++k) s += DigitAt(d, k);
      if (n > exponent + 1) s.append(1, '.').append(d.digits, static_cast<size_t>(exponent + 1));
    }
    return s;
  }
  // There is at least one digit here, because zero returned earlier and precision is at least 1.
  s += d.digits[0];
  if (n > 1) s.append(1, '.').append(d.digits, 1);
  s.append(1, 'E').append(std::to_string(exponent));
  return s;
}

// ---------------------------------------------------------------- parsing

namespace {
locale_t CLocale() {
  // Created once on first use and kept for the life of the program. It makes '.' the decimal
  // separator whatever the global locale says.
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// Checks the syntax [blanks][sign]digits[.digits][(E|e)[sign]digits] and returns
// the index of the first offending character, or npos when the text is valid.
size_t SyntaxError(std::string_view s, size_t start) {
  size_t i = start;
  auto digit = [&](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  // One digit on either side of the point is enough, so "5." and ".5" pass while "." fails.
  bool any = false;
  while (digit(i)) { ++i; any = true; }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (digit(i)) { ++i; any = true; }
  }
  if (!any) return i;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // An exponent mark needs digits: "1E" fails at index 2, just past its end.
    if (!digit(i)) return i;
    while (digit(i)) ++i;
  }
  return i == s.size() ? std::string_view::npos : i;
}
}  // namespace

void Val(std::string_view s, long double& value, int32_t& code) {
  size_t start = 0;
  while (start < s.size() && s[start] == ' ') ++start;
  const size_t bad = SyntaxError(s, start);
  if (bad != std::string_view::npos) {
    value = 0.0L;
    // Positions are 1-based and include leading blanks: "12x" gives 3, and an empty text gives 1.
    code = static_cast<int32_t>(bad + 1);
    return;
  }
  // strtold_l needs a terminated string, which a view does not guarantee. The syntax check has
  // already ruled out forms that it would accept, such as "inf", "nan" and hexadecimal.
  const std::string text(s.substr(start));
  value = strtold_l(text.c_str(), nullptr, CLocale());  // saturates to +-HUGE_VALL = +-inf
  code = 0;
}

bool TryStrToFloat(std::string_view s, long double& value) {
  // Trimming first allows trailing blanks, which Val rejects.
  const std::string t = Trim(s);
  long double v = 0;
  int32_t code = 0;
  Val(t, v, code);
  if (code != 0 || t.empty()) return false;
  value = v;
  return true;
}

bool TryStrToFloat(std::string_view s, double& value) {
  long double v = 0;
  if (!TryStrToFloat(s, v)) return false;
  value = static_cast<double>(v);
  return true;
}

long double StrToFloat(std::string_view s) {
  long double v = 0;
  // The message quotes the text as passed in, before trimming.
  if (!TryStrToFloat(s, v)) throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
  return v;
}

}  // namespace rtl
