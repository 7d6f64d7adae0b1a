// Number texts and number scanners.
#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Orvo_stringl.h"
#include "base/Orvo_stringl_internal.h"
#include "base/Orvo_univconst.h"

namespace orvo {

namespace {

// Field widths are computed in 64 bits so that abs(Width) and Width + 6 cannot
// overflow; the run-time form takes a 32-bit width.
int32_t ClampWidth(int64_t w) {
  return static_cast<int32_t>(std::clamp<int64_t>(w, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A text of blanks alone gives its full length, so callers compare the result with s.size() before
// they index behind the blanks.
size_t LeadingBlanks(const std::string& s) {
  size_t n = 0;
  while (n < s.size() && s[n] == ' ') ++n;
  return n;
}

// The exponential form with a two-digit exponent in a field of W characters
// (8 when W is smaller): the four-digit form of width W + 2 with the first two
// exponent digits deleted; every character becomes "*" when those were not "00".
std::string ShortExponentText(long double value, int64_t w) {
  // Two extra characters are requested because two exponent digits are deleted below, which brings
  // the field back to w.
  std::string s = rtl::Str(value, ClampWidth(w + 2), -1);
  const size_t at = s.size() - 4;  // first of the four exponent digits
  // Tested before the deletion, which removes these two digits: "E+0012" becomes "E+12", while
  // "E+0100" has "01" here and turns the text into stars.
  const bool small = s[at] == '0' && s[at + 1] == '0';
  s.erase(at, 2);
  if (!small) std::fill(s.begin(), s.end(), '*');
  return s;
}

}  // namespace

// A negative Width asks for zero padding in a field of abs(Width) characters, and Decimals == -2
// selects the two-digit exponent form. Other values of Decimals go to rtl::Str as they are.
std::string strff(long double Value, int32_t Width, int32_t Decimals) {
  const int64_t w = Width < 0 ? -int64_t{Width} : int64_t{Width};
  // Returns before the padding step, so NaN and infinities keep their blanks even when Width is
  // negative.
  if (!std::isfinite(Value)) return rtl::Str(Value, ClampWidth(w), 0);
  std::string s = Decimals == -2 ? ShortExponentText(Value, w) : rtl::Str(Value, ClampWidth(w), Decimals);
  if (Width < 0) {
    const size_t blanks = LeadingBlanks(s);
    std::fill_n(s.begin(), blanks, '0');
    // The padding now stands in front of the minus sign, so the sign trades places with the first
    // zero. For -5 with Width -6 and one decimal, "  -5.0" becomes "00-5.0" and then "-005.0".
    // Without padding the sign is already in front.
    if (blanks > 0 && blanks < s.size() && s[blanks] == '-') {
      s[blanks] = '0';
      s[0] = '-';
    }
  }
  return s;
}

// Takes the finished text of strff and fits a plus sign into its padding where there is some, so
// that the field width is kept.
std::string strffForcePlus(long double Value, int32_t Width, int32_t Decimals) {
  std::string s = strff(Value, Width, Decimals);
  // The negated test also catches NaN, which fails every comparison and so gets no sign, like a
  // negative value.
  if (!(Value >= 0)) return s;
  const size_t blanks = LeadingBlanks(s);
  if (blanks > 0) {
    // The last blank before the number gives way to the sign: "   5.0" becomes "  +5.0" with the
    // same length.
    s[blanks - 1] = '+';
  } else if (s.size() > 1 && s[0] == '0' && s[1] != '.') {
    // A padding zero of a zero-padded text; a lone "0" is the number itself.
    s[0] = '+';
  } else {
    // There is no padding to give up, so the text grows by one character: "12.5" becomes "+12.5"
    // and "0.5" becomes "+0.5".
    s.insert(0, 1, '+');
  }
  return s;
}

// Writes fixed notation while the magnitude lies in a range chosen by Decimals, and exponential
// notation otherwise.
std::string FormatData(double Value, int32_t Width, int32_t Decimals) {
  // Largest magnitude written in fixed notation, indexed by Decimals. With 2 decimals 999999.99
  // still qualifies, while 1234567.5 goes to the exponential form.
  static constexpr long double kUpper[9] = {999999999.0L, 9999999.9L, 999999.99L,  99999.999L, 9999.9999L,
                                            999.99999L,   99.999999L, 9.9999999L, 0.99999999L};
  // Smallest non-zero magnitude for fixed notation, one unit of the last decimal. With 2 decimals
  // 0.005 is written exponentially instead of being rounded to two places.
  static constexpr long double kLower[9] = {1.0L,    0.1L,     0.01L,     0.001L,     0.0001L,
                                            0.00001L, 0.000001L, 0.0000001L, 0.00000001L};
  if (Decimals >= 0 && Decimals <= 8) {
    const long double a = std::fabs(static_cast<long double>(Value));
    const auto d = static_cast<size_t>(Decimals);
    // Zero lies below every entry of kLower and needs its own exception. NaN and infinities fail
    // the first comparison and fall through.
    if (a <= kUpper[d] && (Value == 0 || a >= kLower[d])) return rtl::Str(Value, Width, Decimals);
  }
  // Also reached when Decimals is outside 0 to 8. The field is six characters wider here, so
  // columns of mixed notation do not line up by Width alone.
  return strff(Value, ClampWidth(int64_t{Width} + 6), -2);
}

// Picks the number of decimals from the magnitude so that about SigDig digits are shown, and
// strips the padding from the result.
std::string AutoFormatData(double Value, int32_t SigDig) {
  const int32_t s = std::clamp(SigDig, 2, 16);
  // Zero has no logarithm, so it is written directly: SigDig 4 gives "0.000".
  if (Value == 0) return StripLTBlanks(strff(0, 1, s - 1));
  // l is the decimal logarithm. Its truncated value plus one is the number of digits in front of
  // the point for magnitudes from 1 upwards.
  const long double l = std::log(std::fabs(static_cast<long double>(Value))) / uc_ln10;
  // NaN and infinities fail both tests and take the exponential branch.
  if (l < s - 1 && l > -1) return StripLTBlanks(strff(Value, 1, s - static_cast<int32_t>(l) - 1));
  // The field follows the digit count: SigDig 6 asks for 12 characters. For SigDig 6, 1234.5 has l
  // = 3.09 and took the fixed branch with 6 - 3 - 1 = 2 decimals, while 123456 has l = 5.09 and
  // arrives here, as does 0.05 with l = -1.3.
  return StripLTBlanks(strff(Value, s + 6, -2));
}

std::string AutoFormatData(double Value, int32_t SigDig, bool DecimalComma) {
  std::string s = AutoFormatData(Value, SigDig);
  // The swap works on the finished text, so the digits and the choice of notation are those of the
  // two-argument form.
  if (DecimalComma) std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// Chooses between fixed and exponential notation by whether the fixed text with SigDig digits
// would fit Width.
std::string SigDigStr(double Value, int32_t Width, int32_t SigDig) {
  // Zero and the non-finite values must leave before the logarithm below, whose result could not
  // be converted to an integer for them.
  if (Value == 0) return rtl::Str(0, Width, SigDig > 0 ? SigDig - 1 : 0);
  if (!std::isfinite(Value)) return rtl::Str(Value, Width, 0);
  // Digits before the point; negative below 0.1. Finite non-zero doubles keep
  // this within -323..309.
  const auto e = static_cast<int64_t>(std::floor(std::log10(std::fabs(static_cast<long double>(Value))) + 1));
  bool exponential;
  int64_t decimals = 0;
  // More integer digits than SigDig: they are written in full without decimals, provided they fit
  // beside a sign. With SigDig 3 and Width 8, 123456 has e = 6 and stays fixed because 7 < 6 is
  // false.
  if (SigDig < e) {
    exponential = int64_t{Width} - 1 < e;
  } else {
    // For a value below 1 the fixed text needs a sign, "0." and SigDig - e decimals, that is
    // SigDig - e + 3 characters, and this is true when that exceeds Width. With SigDig 4 and Width
    // 8, 0.05 has e = -1 and just fits with 5 decimals; 0.00012 has e = -3 and does not.
    exponential = int64_t{SigDig} - Width + 3 > e;
    decimals = SigDig - e;
  }
  if (!exponential) return rtl::Str(Value, Width, static_cast<int32_t>(decimals));
  // The field may become wider than Width, because a narrow exponential field would cost
  // significant digits.
  return strff(Value, ClampWidth(std::max<int64_t>(Width, int64_t{SigDig} + 6)), -2);
}

std::string SigDigStr(double Value, int32_t Width, int32_t SigDig, bool Strip) {
  std::string s = SigDigStr(Value, Width, SigDig);
  return Strip ? StripLTBlanks(s) : s;
}

// Builds the text backwards, lowest digit first, and reverses it at the end, so that groups of
// three are counted from the right.
std::string IntToStrGrouped(int64_t Value, char Sep) {
  // Magnitude in unsigned arithmetic so that the most negative value is handled.
  uint64_t v = Value < 0 ? uint64_t{0} - static_cast<uint64_t>(Value) : static_cast<uint64_t>(Value);
  std::string s;
  int digits = 0;
  do {
    // The separator is written just before a further digit, so it cannot end up in front of the
    // number: 1234567 is collected as "765,432,1".
    if (digits > 0 && digits % 3 == 0) s += Sep;
    s += static_cast<char>('0' + v % 10);
    v /= 10;
    ++digits;
  } while (v != 0);
  // Appended last so that the reversal puts the sign first.
  if (Value < 0) s += '-';
  std::reverse(s.begin(), s.end());
  return s;
}

// Writes the two's complement bits in exactly n characters, n being Digits held to 1 to 16. Higher
// digits that do not fit are dropped: 0x1234 with 2 digits gives "34".
std::string Hex(int32_t Value, uint8_t Digits) {
  const int n = Digits == 0 ? 1 : (Digits > 16 ? 16 : Digits);
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s(static_cast<size_t>(n), '0');
  uint32_t v = static_cast<uint32_t>(Value);
  // A 32-bit value has eight hex digits, so further positions keep their "0": -1 with 10 digits is
  // "00FFFFFFFF", without sign extension.
  for (int i = n - 1, k = 0; i >= 0 && k < 8; --i, ++k, v >>= 4) s[static_cast<size_t>(i)] = kDigits[v & 0xF];
  return s;
}

// Pads with zeros to the given number of digits and puts a minus sign in front as an extra
// character: -42 with 5 digits gives "-00042". Digits that do not fit are dropped from the left,
// so 12345 with 3 digits gives "345".
std::string Decimal(int32_t Value, uint8_t Digits) {
  const int n = Digits == 0 ? 1 : Digits;
  // Magnitude in 64 bits so that the most negative value is handled.
  uint64_t v = Value < 0 ? uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(Value))
                         : static_cast<uint64_t>(Value);
  std::string s(static_cast<size_t>(n), '0');
  for (int i = n - 1; i >= 0 && v != 0; --i, v /= 10) s[static_cast<size_t>(i)] = static_cast<char>('0' + v % 10);
  return Value < 0 ? "-" + s : s;
}

// ---------------------------------------------------------------- truth texts

std::string BoolToStr(bool Value, int32_t Style) {
  // The two tables are read with the same index, so the texts of one style must stand at the same
  // place in both. Style 0 also serves as the fallback for a Style out of range.
  static constexpr std::string_view kTrue[] = {"TRUE", "T", ".T.", "1", "-1", "FF", "YES", "GOOD"};
  static constexpr std::string_view kFalse[] = {"FALSE", "F", ".F.", "0", "0", "00", "NO", "BAD"};
  static_assert(std::size(kTrue) == 8 && std::size(kFalse) == 8);
  const auto k = (Style >= 0 && Style < 8) ? static_cast<size_t>(Style) : 0;
  return std::string(Value ? kTrue[k] : kFalse[k]);
}

std::string BinString(bool Value, std::string_view TrueText, std::string_view FalseText) {
  return std::string(Value ? TrueText : FalseText);
}

// Ignores case and surrounding blanks. "-1" means false here, although BoolToStr writes it for
// true in style 4, so texts of that style must not be read back with this function. Unlisted
// texts, among them "0" and the empty one, give tsUndefined.
TTriState StrToTriState(std::string_view Text) {
  const std::string t = StripLTBlanks(rtl::LowerCase(Text));
  if (t == "true" || t == "1" || t == "+1" || t == "yes") return tsTrue;
  if (t == "false" || t == "-1" || t == "no") return tsFalse;
  return tsUndefined;
}

std::string TriStateToStr(TTriState Value, int32_t Style) {
  // The tables are indexed by the numeric value of TTriState and depend on the order of its
  // enumerators. The texts of styles 1 and 2 are read back by StrToTriState as "-1" and "no" for
  // false, "1" and "yes" for true.
  static constexpr std::string_view kStyle1[] = {"-1", "1", "0"};
  static constexpr std::string_view kStyle2[] = {"no", "yes", "unknown"};
  static constexpr std::string_view kStyle0[] = {"false", "true", ""};
  // A value outside the enumeration takes the third text; a negative one becomes very large in the
  // cast and fails the same test.
  const auto k = static_cast<size_t>(Value) < 3 ? static_cast<size_t>(Value) : size_t{2};
  const std::string_view* table = Style == 1 ? kStyle1 : (Style == 2 ? kStyle2 : kStyle0);
  return std::string(table[k]);
}

// ---------------------------------------------------------------- durations

namespace {

// Truncation toward zero of a non-negative value; false when it does not fit 64 bits.
bool TruncFits(long double x, int64_t& out) {
  // The limit is 2^63, the first value too large for int64_t. The negated comparison also refuses
  // NaN, so the cast below has a defined result.
  if (!(x < 9223372036854775808.0L)) return false;
  out = static_cast<int64_t>(x);
  return true;
}

// Right-aligned in two characters (longer numbers whole), optionally zero-padded.
std::string Two(int64_t v, bool zeroPad) {
  std::string s = rtl::IntToStr(v);
  if (s.size() < 2) s.insert(0, 1, zeroPad ? '0' : ' ');
  return s;
}

}  // namespace

// Splits the seconds into hours, minutes, seconds and hundredths by truncation, so 59.999 shows as
// 59 seconds and 99 hundredths and nothing is carried upwards.
std::string TimeString(double Seconds, uint8_t Format) {
  // One text for each Format, shown when a part does not fit 64 bits. A new format needs an entry
  // here, in the range check and in the switch.
  static constexpr std::string_view kOverflow[] = {"**:**:**.**", "**:**:**", "**h**", "**h**'**\"",
                                                   "**:**", "**:***"};
  static_assert(std::size(kOverflow) == 6);
  if (Format > 5) return {};
  // Negative durations count as zero. NaN is not below zero, so it passes on and is refused by the
  // first TruncFits.
  long double x = Seconds < 0 ? 0.0L : static_cast<long double>(Seconds);
  int64_t hFull = 0, m = 0, sec = 0, c = 0;
  if (!TruncFits(x / 3600, hFull)) return std::string(kOverflow[Format]);
  const int64_t h = static_cast<uint16_t>(static_cast<uint64_t>(hFull));  // kept as unsigned 16-bit
  // Minutes are taken from what the kept h leaves over, so beyond 65535 hours the part missing
  // from h shows up in the minutes.
  if (!TruncFits((x - 3600.0L * h) / 60, m)) return std::string(kOverflow[Format]);
  // Whatever remains of x after the hours and minutes is below 60 s up to rounding.
  if (!TruncFits(std::max(0.0L, x - 3600.0L * h - 60.0L * m), sec)) return std::string(kOverflow[Format]);
  // Uses the fraction of the whole duration, independent of h, m and sec: 3661.5 gives 1, 1, 1 and
  // 50, in format 0 "01:01:01.50".
  c = static_cast<int64_t>((x - std::trunc(x)) * 100);
  switch (Format) {
    case 0: return Two(h, true) + ":" + Two(m, true) + ":" + Two(sec, true) + "." + Two(c, true);
    case 1: return Two(h, true) + ":" + Two(m, true) + ":" + Two(sec, true);
    case 2: return Two(h, false) + "h" + Two(m, true);
    case 3: return Two(h, false) + "h" + Two(m, true) + "'" + Two(sec, true) + "\"";
    case 4: return Two(h, true) + ":" + Two(m, true);
    default: {
      const char suffix = h >= 12 ? 'p' : 'a';
      // Midnight is written as 12 with "a", noon stays 12 with "p", and 13 becomes 1.
      const int64_t h12 = h == 0 ? 12 : (h > 12 ? h - 12 : h);
      return Two(h12, false) + ":" + Two(m, true) + suffix;
    }
  }
}

// ---------------------------------------------------------------- lists

namespace {

using detail::ParList;

std::string IntText(int32_t v) { return rtl::IntToStr(v); }
template <class B>
std::string BoolText(B v) { return BoolToStr(v != 0, 0); }

}  // namespace

// The CreateParList overloads differ in the element type and its text function; the brackets, the
// cut and the commas come from ParList.
std::string CreateParList(const TIntArray& Data, bool TrailingComma, int32_t MaxCount, bool Brackets) {
  return ParList(std::span<const int32_t>(Data), TrailingComma, MaxCount, Brackets, IntText);
}
std::string CreateParList(std::span<const int32_t> Data, bool TrailingComma, int32_t MaxCount, bool Brackets) {
  return ParList(Data, TrailingComma, MaxCount, Brackets, IntText);
}
std::string CreateParList(std::initializer_list<int32_t> Data, bool TrailingComma, int32_t MaxCount,
                          bool Brackets) {
  // The span refers to the list's own elements, which live until the call is over; ParList has
  // built its string by then.
  return ParList(std::span<const int32_t>(Data.begin(), Data.size()), TrailingComma, MaxCount, Brackets, IntText);
}

std::string CreateParList(const TBoolArray& Data, bool TrailingComma, int32_t MaxCount, bool Brackets) {
  // The elements are bytes here, and any non-zero byte is written as "TRUE".
  return ParList(std::span<const uint8_t>(Data), TrailingComma, MaxCount, Brackets, BoolText<uint8_t>);
}
std::string CreateParList(std::span<const bool> Data, bool TrailingComma, int32_t MaxCount, bool Brackets) {
  return ParList(Data, TrailingComma, MaxCount, Brackets, BoolText<bool>);
}
std::string CreateParList(std::initializer_list<bool> Data, bool TrailingComma, int32_t MaxCount,
                          bool Brackets) {
  return ParList(std::span<const bool>(Data.begin(), Data.size()), TrailingComma, MaxCount, Brackets,
                 BoolText<bool>);
}

std::string CreateParList(const TDoubleArray& Data, bool TrailingComma, int32_t MaxCount, int32_t SigDig,
                          bool Brackets) {
  return CreateParList(std::span<const double>(Data), TrailingComma, MaxCount, SigDig, Brackets);
}
std::string CreateParList(std::span<const double> Data, bool TrailingComma, int32_t MaxCount,
                          int32_t SigDig, bool Brackets) {
  // SigDig has the range and notation rules of AutoFormatData: 1.5 and 2.0 with SigDig 3 give
  // "[1.50,2.00]". The texts use a decimal point, so the comma remains free as separator.
  return ParList(Data, TrailingComma, MaxCount, Brackets,
                 [SigDig](double v) { return AutoFormatData(v, SigDig); });
}
std::string CreateParList(std::initializer_list<double> Data, bool TrailingComma, int32_t MaxCount,
                          int32_t SigDig, bool Brackets) {
  return CreateParList(std::span<const double>(Data.begin(), Data.size()), TrailingComma, MaxCount, SigDig,
                       Brackets);
}

// ---------------------------------------------------------------- variants

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Text of one element: scalars by kind; arrays and kinds without a text give
// "(unknown type: <code>)".
std::string ScalarText(const rtl::Variant& v) {
  switch (v.VarType()) {
    case rtl::varNull: return "NULL";
    case rtl::varSmallint: case rtl::varInteger: case rtl::varShortInt: case rtl::varByte:
    case rtl::varWord: case rtl::varLongWord: case rtl::varInt64:
      // Taken as a 32-bit integer: the low 32 bits.
      return rtl::IntToStr(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v.AsInt64()))));
    // The text is not stripped, so any leading blanks of the 12-character field stay in the
    // output.
    case rtl::varSingle: case rtl::varDouble: return strff(v.AsDouble(), 12, -2);
    case rtl::varBoolean: return v.AsBool() ? "TRUE" : "FALSE";
    case rtl::varString: return v.AsString();
    default: return "(unknown type: " + rtl::IntToStr(v.VarType()) + ")";
  }
}

// Inclusive index range of an array variant; high below low means no elements. The members are 64
// bits wide so that low + limit - 1 cannot overflow. Construct it from arrays only.
struct Bounds {
  int64_t low, high;
  explicit Bounds(const rtl::Variant& a) : low(a.LowBound()), high(a.HighBound()) {}
  // The last index written when at most `limit` are.
  int64_t Last(int64_t limit) const { return std::min(high, low + limit - 1); }
  // For bounds 0 to 19 and a limit of 12, Last gives 11 and Cut is true.
  bool Cut(int64_t limit) const { return high > low + limit - 1; }
  bool operator==(const Bounds&) const = default;
};

std::string BoundsText(const Bounds& b) {
  std::string s(1, '[');
  s += rtl::IntToStr(b.low);
  s += ',';
  s += rtl::IntToStr(b.high);
  s += ']';
  return s;
}

// Every element of `a` is an array with the bounds `inner`.
bool AllArraysWith(const rtl::Variant& a, const Bounds& inner) {
  const Bounds b(a);
  for (int64_t i = b.low; i <= b.high; ++i) {
    const rtl::Variant& e = a.Elem(static_cast<int32_t>(i));
    // IsArray is asked first because Bounds needs an array. An empty outer array passes the whole
    // test.
    if (!e.IsArray() || !(Bounds(e) == inner)) return false;
  }
  return true;
}

// Rows of a two-level block: element (column c, row r) is cell(c, r).
template <class Cell>
void WriteRows(std::string& s, const Bounds& cols, const Bounds& rows, Cell cell, bool& rowsCut) {
  // The outer index of the variant is the column, yet one line is written for each row, so the row
  // loop is the outer one. At most 10 rows and 12 columns are written.
  for (int64_t r = rows.low; r <= rows.Last(10); ++r) {
    for (int64_t c = cols.low; c <= cols.Last(12); ++c) {
      if (c > cols.low) s += ',';
      s += ScalarText(cell(static_cast<int32_t>(c), static_cast<int32_t>(r)));
    }
    if (cols.Cut(12)) s += "...";
    s += kCrLf;
  }
  // Reported to the caller, which writes its own mark for missing rows.
  rowsCut = rows.Cut(10);
}

}  // namespace

// Turns a scalar into its text, or an array of up to three levels into a header with the bounds
// followed by its elements. Large arrays are cut to 12 columns, 10 rows and 3 layers.
std::string ConvertVariant(const rtl::Variant& V) {
  if (!V.IsArray()) return ScalarText(V);
  const Bounds cols(V);
  if (cols.high < 0) return "undefined array";
  // The depth is judged by the first element of each level; the AllArraysWith checks further down
  // confirm it for the rest.
  int depth = 1;
  if (cols.high >= cols.low) {
    const rtl::Variant& first = V.Elem(static_cast<int32_t>(cols.low));
    if (first.IsArray()) {
      depth = 2;
      const Bounds rows(first);
      // Without rows there is no element to look at, so the depth stays 2 and the block is written
      // without lines.
      if (rows.high >= rows.low && first.Elem(static_cast<int32_t>(rows.low)).IsArray()) depth = 3;
    }
  }
  std::string s = "Array" + BoundsText(cols);
  if (depth == 1) {
    s += ":";
    s += kCrLf;
    for (int64_t c = cols.low; c <= cols.Last(12); ++c) {
      const rtl::Variant& e = V.Elem(static_cast<int32_t>(c));
      if (e.VarType() == rtl::varVariant) continue;
      s += ScalarText(e);
      s += ',';
    }
    // Each written element left a comma behind, and the last one goes. If nothing was written, the
    // text ends with the line break and stays whole.
    if (s.back() == ',') s.pop_back();
    if (cols.Cut(12)) s += "...";
    return s;
  }
  const rtl::Variant& first = V.Elem(static_cast<int32_t>(cols.low));
  const Bounds rows(first);
  // From here on elements are fetched by column and row with one set of bounds, so columns of
  // different extent, or a scalar among them, end the conversion.
  if (!AllArraysWith(V, rows)) return "undefined array";
  s += BoundsText(rows);
  bool rowsCut = false;
  if (depth == 2) {
    s += ":";
    s += kCrLf;
    WriteRows(s, cols, rows, [&V](int32_t c, int32_t r) -> const rtl::Variant& { return V.Elem(c).Elem(r); },
              rowsCut);
    if (rowsCut) s += " ......";
    return s;
  }
  const Bounds layers(first.Elem(static_cast<int32_t>(rows.low)));
  // Checks the columns beyond the printed 12 as well, so a ragged third level is reported wherever
  // it occurs.
  for (int64_t c = cols.low; c <= cols.high; ++c)
    if (!AllArraysWith(V.Elem(static_cast<int32_t>(c)), layers)) return "undefined array";
  s += BoundsText(layers);
  s += ":";
  s += kCrLf;
  for (int64_t l = layers.low; l <= layers.Last(3); ++l) {
    s += "layer " + rtl::IntToStr(l) + ":";
    s += kCrLf;
    const auto layer = static_cast<int32_t>(l);
    WriteRows(s, cols, rows,
              [&V, layer](int32_t c, int32_t r) -> const rtl::Variant& { return V.Elem(c).Elem(r).Elem(layer); },
              rowsCut);
    if (rowsCut) {
      s += " ......";
      s += kCrLf;
    }
  }
  if (layers.Cut(3)) s += " ... more layers";
  return s;
}

// ---------------------------------------------------------------- scanners

namespace {

// Positions are 1-based, and the one just behind the last character is accepted, so a scan can be
// resumed at the end of the text.
bool PosValid(std::string_view s, int32_t chPos) {
  return chPos >= 1 && static_cast<size_t>(chPos) <= s.size() + 1;
}

// Skips blanks, never the last character.
void SkipBlanks(std::string_view s, int32_t& chPos) {
  while (static_cast<size_t>(chPos) < s.size() && s[static_cast<size_t>(chPos) - 1] == ' ') ++chPos;
}

// Character at a 1-based position, upper-cased; "Z" past the end.
char UpperAt(std::string_view s, int32_t chPos) {
  // "Z" is no digit, hex digit, sign, separator or exponent letter, so the scanners stop at the
  // end without a separate length test.
  return static_cast<size_t>(chPos) <= s.size() ? rtl::UpCase(s[static_cast<size_t>(chPos) - 1]) : 'Z';
}

}  // namespace

// Reads an integer and leaves ChPos on the first character not taken: " -12a" from position 1
// gives -12 and ChPos 5. With an invalid position the result is 0 and ChPos stays.
int32_t ScanIntAt(std::string_view Instring, int32_t& ChPos) {
  if (Instring.empty() || !PosValid(Instring, ChPos)) return 0;
  SkipBlanks(Instring, ChPos);
  const char sign = UpperAt(Instring, ChPos);
  // The sign is consumed even when no digit follows; the result is then 0.
  if (sign == '-' || sign == '+') ++ChPos;
  uint32_t value = 0;  // wraps modulo 2^32 by design
  for (char c = UpperAt(Instring, ChPos); c >= '0' && c <= '9'; c = UpperAt(Instring, ++ChPos))
    value = value * 10u + static_cast<uint32_t>(c - '0');
  // Negating the unsigned value keeps "-2147483648" free of signed overflow.
  if (sign == '-') value = 0u - value;
  return static_cast<int32_t>(value);
}

int32_t ScanHexAt(std::string_view Instring, int32_t& ChPos) {
  if (Instring.empty() || !PosValid(Instring, ChPos)) return 0;
  SkipBlanks(Instring, ChPos);
  uint32_t value = 0;  // wraps modulo 2^32 by design
  for (;; ++ChPos) {
    const char c = UpperAt(Instring, ChPos);
    // A "$" is skipped only as the first character of the whole string, not after blanks or at a
    // later starting position.
    if (c == '$' && ChPos == 1) continue;
    if (c >= '0' && c <= '9') value = value * 16u + static_cast<uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F') value = value * 16u + static_cast<uint32_t>(c - 'A' + 10);
    else break;
  }
  // Eight digits may set the sign bit: "FFFFFFFF" gives -1.
  return static_cast<int32_t>(value);
}

// Runs a state machine over the characters, collects a cleaned copy in text and lets rtl::Val
// convert it. ChPos ends on the first character not taken, or on the offending one after an error.
double ScanFloatAt(std::string_view Instring, bool AllowExp, int32_t DecPMode, int32_t& ChPos) {
  if (!PosValid(Instring, ChPos)) return 0;
  // The order of the classes is the order of the columns in kNext; change both together.
  enum Class { kSep, kSign, kBlank, kDigit, kExp, kOther };
  // kEnd accepts what was read so far and leaves the current character to the caller, while kError
  // makes the result 0.
  constexpr int kEnd = 0, kError = -1, kExpIfAllowed = -2;
  // Next state by current state (1..8) and character class.
  static constexpr int kNext[8][6] = {
      {4, 2, 1, 3, kError, kError},                   // 1 start
      {4, kError, kError, 3, kError, kError},         // 2 after sign
      {4, kEnd, kEnd, 3, kExpIfAllowed, kEnd},        // 3 integer digits
      {kError, kEnd, kEnd, 5, kExpIfAllowed, kEnd},   // 4 after separator
      {kError, kEnd, kEnd, 5, kExpIfAllowed, kEnd},   // 5 fraction digits
      {kError, 7, kError, 8, kError, kEnd},           // 6 after "E"
      {kError, kError, kError, 8, kError, kEnd},      // 7 after exponent sign
      {kEnd, kEnd, kEnd, 8, kEnd, kEnd},              // 8 exponent digits
  };
  // A separator that DecPMode does not allow falls into kOther and ends the number: "1,5" with
  // dsDot gives 1 and ChPos 2. An allowed second separator is an error, so "1.2.3" gives 0.
  const bool dot = DecPMode == dsDot || DecPMode == dsBoth;
  const bool comma = DecPMode == dsComma || DecPMode == dsBoth;
  std::string text;
  int64_t exponent = 0;  // saturates far above the limit of kept digits
  int state = 1;
  for (;;) {
    const char c = UpperAt(Instring, ChPos);
    Class k = kOther;
    if ((c == '.' && dot) || (c == ',' && comma)) k = kSep;
    else if (c == '-' || c == '+') k = kSign;
    else if (c == ' ') k = kBlank;
    else if (c >= '0' && c <= '9') k = kDigit;
    else if (c == 'E') k = kExp;
    int next = kNext[state - 1][k];
    // Without AllowExp the number ends in front of the "E", so "1E5" gives 1.
    if (next == kExpIfAllowed) next = AllowExp ? 6 : kEnd;
    if (next == kError) return 0;
    if (next == kEnd) break;
    if (next == 8) {
      // Exponent digits are kept while the exponent including them is at most
      // 4200; later ones are consumed only.
      exponent = std::min<int64_t>(exponent * 10 + (c - '0'), 1000000);
      if (exponent <= 4200) text += c;
    } else {
      // rtl::Val gets a point as separator whichever one the input used.
      text += k == kSep ? '.' : c;
    }
    state = next;
    ++ChPos;
  }
  // A dangling "E" or exponent sign has no digits to apply: the mantissa counts.
  if (state == 7) text.pop_back();
  // For "2E+X" the line above removed the sign and this one removes the "E", leaving "2". ChPos
  // stays behind the consumed characters.
  if (state == 6 || state == 7) text.pop_back();
  if (!text.empty() && text.back() == '.') text += '0';
  long double value = 0;
  int32_t code = 0;
  rtl::Val(text, value, code);
  if (code != 0) return 0;  // no mantissa digits, e.g. ".E5"
  // The conversion runs in long double, and a result beyond the range of double is held at plus or
  // minus uc_MaxDouble instead of becoming infinite.
  return static_cast<double>(std::clamp(value, -uc_MaxDouble, uc_MaxDouble));
}

}  // namespace orvo
