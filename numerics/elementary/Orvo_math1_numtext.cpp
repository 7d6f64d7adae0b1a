// Number texts of the numerics module: engineering notation, field formats,
// angles, Roman, octal and binary digits, hexadecimal images of floating-point
// values, byte order and Gray code.
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include "base/Orvo_stringl.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"
#include "platform/rtl_roundto.h"
#include "platform/rtl_sysutils.h"

namespace orvo {

namespace {

constexpr char kDegreeSign[] = "\xB0";  // the degree sign of the 8-bit character set

// NaN is tested first because every comparison with it is false, so it would otherwise come out as
// "INF".
std::string NonFiniteText(double x) {
  if (std::isnan(x)) return "NAN";
  return x < 0 ? "-INF" : "INF";
}

// Text longer than the width comes back uncut. The comparison is signed, so a zero or negative
// width adds nothing instead of turning into a huge unsigned count.
std::string PadLeft(std::string s, int32_t width) {
  if (width > static_cast<int32_t>(s.size())) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// SI prefixes for the powers 10^(3g), g = -6..4.
constexpr std::array<std::string_view, 11> kPrefixes = {"a", "f", "p", "n", "u", "m", "", "k", "M", "G", "T"};
// EEngStr indexes this table with g + 6, so g = -6 finds "a", g = 0 the empty text and g = 4 "T".
// Widening the table means changing the limits on g there as well.
static_assert(kPrefixes.size() == 11);

struct RomanPair {
  int32_t value;
  std::string_view letters;
};
// The order must stay descending with the subtractive pairs in their places, because Roman takes
// the first value that fits. With 9 listed after 5, for example, the value 9 would become "VIIII".
constexpr std::array<RomanPair, 13> kRomanPairs = {{{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"},
                                                    {100, "C"}, {90, "XC"}, {50, "L"}, {40, "XL"},
                                                    {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}}};
static_assert(kRomanPairs.size() == 13);

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Size of the memory image: the 80-bit extended value uses the low 10 bytes.
template <class T>
constexpr size_t ImageSize = std::is_same_v<T, long double> ? 10 : sizeof(T);

// Writes the bytes from the highest address down, so on a little-endian machine the text starts
// with the sign and exponent: the double 1.0 gives "3FF0000000000000".
template <class T>
std::string ImageToHex(T value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  std::string s;
  // The index is tested before it is decremented, so the unsigned counter reaches byte 0 and stops
  // there. For long double the start at 10 leaves out the padding bytes.
  for (size_t i = ImageSize<T>; i-- > 0;) {
    s += kHexDigits[bytes[i] >> 4];
    s += kHexDigits[bytes[i] & 0xF];
  }
  return s;
}

int HexDigit(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  return -1;
}

// Counterpart of ImageToHex. The text needs exactly two digits per image byte: 8 for float, 16 for
// double, 20 for the extended value. Prefixes, blanks and shorter texts are rejected, and both
// letter cases are accepted.
template <class T>
T HexToImage(std::string_view text, bool msbFirst, std::string_view routine) {
  constexpr size_t n = ImageSize<T>;
  auto fail = [&] { RaiseRoutineError<EOrvoError>(routine, "invalid hex string \"" + std::string(text) + "\""); };
  // This check must leave the function, since the loop below reads 2 * n characters without
  // testing the length again.
  if (text.size() != 2 * n) fail();
  // Zeroed so that the padding bytes of a long double, which the text does not supply, have a
  // defined content.
  unsigned char bytes[sizeof(T)] = {};
  for (size_t k = 0; k < n; ++k) {
    const int hi = HexDigit(text[2 * k]);
    const int lo = HexDigit(text[2 * k + 1]);
    if (hi < 0 || lo < 0) fail();
    // With msbFirst the first digit pair goes to the highest address: for a double starting "3F",
    // 3F lands in bytes[7]. Otherwise pairs are stored in memory order, and 3F lands in bytes[0].
    bytes[msbFirst ? n - 1 - k : k] = static_cast<unsigned char>(hi * 16 + lo);
  }
  // Copied, never converted, so that signalling NaNs keep their pattern.
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

template <class T>
T ReverseBytes(T value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  // The indices meet in the middle, so each pair is exchanged once: 0x1234 becomes 0x3412 after
  // one exchange, and a double takes four.
  for (size_t i = 0, j = sizeof(T) - 1; i < j; ++i, --j) ExChange(bytes[i], bytes[j]);
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

// Whole degrees of v, truncated toward zero; "-0" for a negative v above -1.
std::string DegreeText(long double v) {
  const long double d = std::trunc(v);
  // The callers print minutes and seconds from the absolute value, so the sign can show only here:
  // -0.5 degrees has to read as -0 degrees 30 minutes.
  if (d == 0 && v < 0) return "-0";
  return rtl::Str(d, 0, 0);
}

// v snapped to its nearest integer when it lies within 3E-12 of it.
long double Snapped(long double v) {
  // The callers truncate the result or take its fraction. A quotient that lands a hair below 30
  // would otherwise split into 29 and a remainder that prints as 60.
  const long double r = std::nearbyint(v);
  return std::fabs(v - r) < 3E-12L ? r : v;
}

}  // namespace

// ---------------------------------------------------------------- engineering notation and fields

std::string EEngStr(double Value, int32_t Precision) {
  if (!std::isfinite(Value)) return NonFiniteText(Value);
  const int32_t p = Clamp(Precision, -9, 9);
  // n is the number of decimals for a mantissa with one digit before the point, one less than the
  // size of p. Values of p from -1 to 1 give no decimals.
  const int32_t n = (p >= 2 || p <= -2) ? (p < 0 ? -p : p) - 1 : 0;
  // Zero has to leave here, because its logarithm below would not be finite.
  if (Value == 0) return strff(0, 1, n);
  const double a = std::fabs(Value);
  const double L = lg(a);  // the double quotient: lg(1e-20) is exactly -20
  const double e = std::floor(L);
  double g = std::floor(L / 3);
  // Beyond the table the outermost prefix is kept and the mantissa grows or shrinks instead: 1E16
  // has g = 5, is held at 4 and shows as 10000 with "T".
  g = g < -6 ? -6 : (g > 4 ? 4 : g);
  // Each extra digit before the point takes one decimal away. For 12345 with Precision 3, n = 2, e
  // = 4 and g = 1, so one decimal is left and the text is "12.3k".
  const double shown = n - (e - 3 * g);
  const auto decimals = static_cast<int32_t>(shown < 0 ? 0 : shown);
  std::string text = strff(a / std::pow(10.0L, static_cast<long double>(3 * g)), 1, decimals);
  if (g != 0) {
    const std::string_view letter = kPrefixes[static_cast<size_t>(g + 6)];
    const size_t point = text.find('.');
    // A Precision of -2 or below puts the prefix in place of the decimal point, as in "12k3".
    // Without a point in the text the letter goes to the end.
    if (p <= -2 && point != std::string::npos) {
      text.replace(point, 1, letter);
    } else {
      text += letter;
    }
  }
  return Value < 0 ? "-" + text : text;
}

std::string strf(double Value, int32_t Width, int32_t Decimals) {
  const int32_t width = Width < 0 ? 0 : Width;
  if (!std::isfinite(Value)) return PadLeft(NonFiniteText(Value), width);
  return strff(Value, width, Decimals);
}

// Turns the run-time library's d.ddd form into a 0.dddd mantissa with the exponent raised by one.
// With two digits, 1500 goes from " 1.5E+0003" to " 0.15E+04".
std::string MakeEFormat(double Value, int32_t Width, int32_t SigDigits) {
  const int32_t d = Clamp(SigDigits, 2, 15);
  const int32_t w = Clamp(Width, 8, 40);
  if (!std::isfinite(Value)) return PadLeft(NonFiniteText(Value), w);
  // " d.ddddE+dddd" with d significant digits.
  const std::string e = rtl::Str(Value, d + 8, -1);
  const size_t ePos = e.find('E');
  std::string text;
  text += e[0];
  text += "0.";
  text += e[1];
  // Starts at 3 to skip the old decimal point at index 2; the digit before it has already been
  // placed behind "0.".
  text += e.substr(3, ePos - 3);
  text += 'E';
  // The whole exponent is read, so that three-digit exponents stay right.
  int32_t x = 0;
  for (size_t i = ePos + 2; i < e.size(); ++i) x = x * 10 + (e[i] - '0');
  if (e[ePos + 1] == '-') x = -x;
  // Moving the point one place left is made up for here. Zero keeps exponent 0, because its
  // mantissa does not change.
  if (Value != 0) x += 1;
  text += x < 0 ? '-' : '+';
  const int32_t ax = x < 0 ? -x : x;
  if (ax < 10) text += '0';
  text += std::to_string(ax);
  return PadLeft(std::move(text), w);
}

// ---------------------------------------------------------------- angles

std::string DegreeToStr(double Angle, TDegreeFormat Format, int32_t Decimals) {
  if (!std::isfinite(Angle)) return NonFiniteText(Angle);
  const int32_t dec = Clamp(Decimals, 0, 8);
  switch (Format) {
    case dfDeg:
      return rtl::Str(Angle, 1, dec) + kDegreeSign;
    case dfNumeric:
      return rtl::Str(Angle, 1, dec);
    case dfDegMin: {
      // Rounds in the last shown unit before the split, so the carry reaches the degrees. With no
      // decimals, 1.99999 degrees is 119.9994 minutes, rounds to 120 and prints as 2 degrees 0
      // minutes, not 1 degree 60 minutes.
      const long double v = Snapped(rtl::SimpleRoundTo(60.0L * Angle, -dec) / 60.0L);
      const long double m = rtl::Frac(std::fabs(v)) * 60.0L;
      return DegreeText(v) + kDegreeSign + " " + rtl::Str(m, dec + 3, dec) + "'";
    }
    case dfDegMinSec: {
      const long double v = Snapped(rtl::SimpleRoundTo(3600.0L * Angle, -dec) / 3600.0L);
      // Snapped a second time because the multiplication by 60 can again leave a whole minute
      // slightly short, and the truncation below would lose it.
      const long double m = Snapped(rtl::Frac(std::fabs(v)) * 60.0L);
      const long double s = rtl::Frac(m) * 60.0L;
      return DegreeText(v) + kDegreeSign + " " + rtl::Str(std::trunc(m), 2, 0) + "' " + rtl::Str(s, dec + 3, dec) +
             "\"";
    }
  }
  return "";
}

void ConvertDegrees(double& Degrees, double& Minutes, double& Seconds, TDegreeFormat Source,
                    TDegreeFormat Target) {
  // The negated form also rejects NaN. Exactly 60 is accepted. Both checks run before anything is
  // written, and also when the source format does not use the value.
  if (!(Minutes >= 0 && Minutes <= 60)) {
    RaiseRoutineError<EOrvoMath1Error>("ConvertDegrees", "invalid range of minutes");
  }
  if (!(Seconds >= 0 && Seconds <= 60)) {
    RaiseRoutineError<EOrvoMath1Error>("ConvertDegrees", "invalid range of seconds");
  }
  if (Source == dfNumeric || Target == dfNumeric) return;
  // Into decimal degrees, minutes and seconds count in the direction of the
  // degrees' sign (the sign bit, so that -0 degrees keep it).
  const long double sign = std::signbit(Degrees) ? -1.0L : 1.0L;
  switch (Target) {
    case dfDeg:
      if (Source == dfDegMin) {
        // A fraction in Degrees is dropped, since the minutes carry it in this format: -1 degree
        // 30 minutes gives -1.5.
        Degrees = static_cast<double>(std::trunc(static_cast<long double>(Degrees)) + sign * (Minutes / 60.0L));
      } else if (Source == dfDegMinSec) {
        Degrees = static_cast<double>(std::trunc(static_cast<long double>(Degrees)) +
                                      sign * (std::trunc(static_cast<long double>(Minutes)) / 60.0L) +
                                      sign * (Seconds / 3600.0L));
      }
      Minutes = 0;
      Seconds = 0;
      break;
    case dfDegMin:
      if (Source == dfDeg) {
        // Must come before Degrees is truncated. Truncation leaves -0 for -0.5, which preserves
        // the sign for a later conversion back.
        Minutes = static_cast<double>(rtl::Frac(std::fabs(static_cast<long double>(Degrees))) * 60.0L);
        Degrees = std::trunc(Degrees);
      } else if (Source == dfDegMinSec) {
        Minutes = static_cast<double>(Minutes + Seconds / 60.0L);
      }
      Seconds = 0;
      break;
    case dfDegMinSec:
      if (Source == dfDeg) {
        const long double t = Degrees;
        const long double m = rtl::Frac(std::fabs(t)) * 60.0L;
        Degrees = static_cast<double>(std::trunc(t));
        Minutes = static_cast<double>(std::trunc(m));
        Seconds = static_cast<double>(rtl::Frac(m) * 60.0L);
      } else if (Source == dfDegMin) {
        // The seconds come from the fraction of the minutes, so they are taken before Minutes is
        // cut: 30.5 becomes 30 minutes 30 seconds.
        Seconds = static_cast<double>(rtl::Frac(std::fabs(static_cast<long double>(Minutes))) * 60.0L);
        Minutes = std::trunc(Minutes);
      }
      break;
    case dfNumeric:
      break;
  }
}

// ---------------------------------------------------------------- integer digit strings

std::string Roman(int32_t Value) {
  if (Value < 1 || Value > 29999) return "";
  std::string s;
  int32_t rest = Value;
  for (const RomanPair& pair : kRomanPairs) {
    // Repeats a pair while it fits: 1994 gives M, CM, XC and IV. Thousands have no larger letter,
    // so the upper limit allows up to 29 times M.
    while (rest >= pair.value) {
      s += pair.letters;
      rest -= pair.value;
    }
  }
  return s;
}

// Keeps the lowest digits and silently drops higher ones: 64 with two digits gives "00". Eleven
// digits hold all 32 bits, so -1 gives "37777777777".
std::string Octal(int32_t Value, uint8_t Digits) {
  const int32_t n = Clamp(Digits, 1, 11);
  std::string s(static_cast<size_t>(n), '0');
  uint32_t v = static_cast<uint32_t>(Value);
  for (int32_t i = n - 1; i >= 0; --i, v >>= 3) s[static_cast<size_t>(i)] = static_cast<char>('0' + (v & 7u));
  return s;
}

std::string Bin(int32_t Value, uint8_t Digits) {
  const int32_t n = Clamp(Digits, 1, 32);
  std::string s(static_cast<size_t>(n), '0');
  // The unsigned copy makes the right shift bring in zeros, so negative values show their two's
  // complement bits.
  uint32_t v = static_cast<uint32_t>(Value);
  for (int32_t i = n - 1; i >= 0; --i, v >>= 1) s[static_cast<size_t>(i)] = static_cast<char>('0' + (v & 1u));
  return s;
}

// ---------------------------------------------------------------- binary images

std::string FPNumToHex(double Value) { return ImageToHex(Value); }
std::string FPNumToHex(float Value) { return ImageToHex(Value); }
std::string FPNumToHex(long double Value) { return ImageToHex(Value); }

double HexToDouble(std::string_view Text, bool MsbFirst) {
  return HexToImage<double>(Text, MsbFirst, "HexToDouble");
}
float HexToSingle(std::string_view Text, bool MsbFirst) {
  return HexToImage<float>(Text, MsbFirst, "HexToSingle");
}
long double HexToExtended(std::string_view Text) { return HexToImage<long double>(Text, true, "HexToExtended"); }

int32_t StrToIntDefault(std::string_view Text, int32_t Default) {
  if (Text.empty()) return Default;
  try {
    return rtl::StrToInt(Text);  // raises on bad digits and on overflow
  } catch (const rtl::Exception&) {
    // Only run-time library exceptions are turned into the default; others pass through to the
    // caller.
    return Default;
  }
}

double ConvertEndian(double Value) { return ReverseBytes(Value); }
float ConvertEndian(float Value) { return ReverseBytes(Value); }
uint16_t ConvertEndian(uint16_t Value) { return ReverseBytes(Value); }
int32_t ConvertEndian(int32_t Value) { return ReverseBytes(Value); }

// Neighbouring values differ in one bit of the result: 3 gives binary 010 and 4 gives 110.
uint16_t GrayCode(uint16_t Value) { return static_cast<uint16_t>(Value ^ (Value >> 1)); }

}  // namespace orvo
