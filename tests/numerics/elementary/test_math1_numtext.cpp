/*
 * Google Test cases for the parts of the orvo math unit that turn numbers into text and back:
 * engineering and exponent notation, degree formats, Roman, octal and binary digits, and hex
 * images of floating-point values. Expected strings are compared exactly, padding included,
 * because field width is part of the result. Conversions that can be undone are also checked by
 * round trips. Small helpers wrap in-place conversion, tolerance checks and message capture so
 * that the cases stay short.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "base/Orvo_stringl.h"
#include "numerics/elementary/Orvo_math1.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Returns the message of an rtl::Exception thrown by the callable, or a fixed text that matches no
// expected message, so a call that fails to throw is reported as a mismatch.
template <class F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const rtl::Exception& e) {
    return e.Message;
  }
  return "(nothing raised)";
}

TEST(EEngStr, PrefixesAndStyles) {
  struct Case {
    double value;
    int32_t p;
    const char* text;
  };
  // The second argument is the number of significant digits, with at most 9 used; a negative one
  // puts the prefix in place of the decimal point, as in 4k7. Prefixes end at T and a, so 1e15
  // becomes 1000T and 1e-20 becomes 0.010a. The prefix is not changed after rounding: 999.96 gives
  // 1000, not 1.0k.
  const Case cases[] = {
      {4700, 2, "4.7k"},       {4700, -2, "4k7"},   {4700, 1, "5k"},       {0.047, 2, "47m"},
      {0.047, -2, "47m"},      {-2500000, 3, "-2.50M"}, {1e15, 2, "1000T"}, {0, 1, "0"},
      {0, 3, "0.00"},          {470, 3, "470"},     {1e-20, 2, "0.010a"},  {2500, 1, "3k"},
      {1e-6, 2, "1.0u"},       {4700, 9, "4.70000000k"}, {4700, 12, "4.70000000k"}, {-0.0022, -3, "-2m20"},
      {1.5e9, 2, "1.5G"},      {3.3e-12, 2, "3.3p"}, {999.96, 2, "1000"}, {kNaN, 2, "NAN"},
      {kInf, 2, "INF"},        {-kInf, -3, "-INF"},
  };
  for (const Case& c : cases) EXPECT_EQ(orvo::EEngStr(c.value, c.p), c.text) << c.value << " " << c.p;
}

TEST(Strf, FieldForms) {
  struct Case {
    double value;
    int32_t width, decimals;
    const char* text;
  };
  // Negative decimals select exponent form, where -2 gives two exponent digits and -1 gives four.
  // An exponent too long for its digits fills the field with asterisks, while a width that is too
  // small is exceeded, as with 1.5 in width 4. A negative width suppresses the padding. Ties go
  // away from zero, so 2.5 becomes 3.
  const Case cases[] = {
      {1.5, 10, -2, " 1.500E+00"}, {1e150, 10, -2, "**********"}, {-12.5, -8, 2, "-12.50"},
      {3.14159, 8, 2, "    3.14"}, {1234.5, 12, -1, " 1.235E+0003"}, {1.5, 4, -2, " 1.5E+00"},
      {2.5, 3, 0, "  3"},          {kNaN, 5, 2, "  NAN"},          {-kInf, -6, -2, "-INF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(orvo::strf(c.value, c.width, c.decimals), c.text) << c.value << " " << c.width << " " << c.decimals;
  }
}

TEST(MakeEFormat, LeadingZeroMantissa) {
  struct Case {
    double value;
    int32_t width, digits;
    std::string text;
  };
  // The mantissa lies between 0.1 and 1, so the exponent is one higher than in the usual form.
  // Rounding can push it over: 9.9996 is 0.99996E+01, which rounds up and must become 0.1000E+02.
  // Digits are held between 2 and 15, and the field is no wider than 40, as the last case shows:
  // 30 blanks plus 10 characters.
  const Case cases[] = {
      {1234.56, 12, 4, "  0.1235E+04"}, {1234.5, 12, 4, "  0.1235E+04"},  // the tie goes away from zero
      {0, 12, 4, "  0.0000E+00"},       {1e150, 12, 4, " 0.1000E+151"},
      {1e-150, 12, 4, " 0.1000E-149"}, {-0.5, 12, 4, " -0.5000E+00"},
      {1234.56, 3, 4, " 0.1235E+04"},   {1234.56, 12, 1, "    0.12E+04"},
      {9.9996, 12, 4, "  0.1000E+02"}, {0.01, 12, 3, "   0.100E-01"},
      {1.0 / 3, 20, 20, " 0.333333333333333E+00"}, {kNaN, 12, 4, "         NAN"},
      {1e300, 50, 2, std::string(30, ' ') + " 0.10E+301"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(orvo::MakeEFormat(c.value, c.width, c.digits), c.text) << c.value;
  }
}

TEST(DegreeToStr, Formats) {
  struct Case {
    double angle;
    orvo::TDegreeFormat format;
    int32_t decimals;
    std::string text;
  };
  // The sign survives when the whole degrees are zero, as in -0.25. Minutes that round up to 60
  // carry into the degrees, giving 60 and 0.00 rather than 59 and 60.00. Decimals stop at 8, whole
  // degrees may exceed 32 bits, and an unknown format yields an empty string.
  const Case cases[] = {
      {12.5, orvo::dfDegMin, 0, "12\xB0  30'"},
      {-0.25, orvo::dfDegMin, 1, "-0\xB0 15.0'"},
      {12.5125, orvo::dfDegMinSec, 0, "12\xB0 30'  45\""},
      {59.99999999999, orvo::dfDegMin, 2, "60\xB0  0.00'"},
      {-12.5, orvo::dfDegMinSec, 0, "-12\xB0 30'   0\""},
      {12.5, orvo::dfDeg, 2, "12.50\xB0"},
      {-3.25, orvo::dfDeg, 12, "-3.25000000\xB0"},
      {12.5, orvo::dfNumeric, 1, "12.5"},
      {3e9, orvo::dfDegMin, 0, "3000000000\xB0   0'"},
      {kNaN, orvo::dfDegMin, 0, "NAN"},
      {-kInf, orvo::dfDeg, 0, "-INF"},
      {12.5, static_cast<orvo::TDegreeFormat>(7), 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(orvo::DegreeToStr(c.angle, c.format, c.decimals), c.text) << c.angle;
  // The degree sign is the single byte B0, not a two-byte UTF-8 sequence.
  EXPECT_EQ(std::string("\xB0").size(), 1u);
}

struct Angle {
  double d, m, s;
};

// ConvertDegrees changes its arguments in place; taking the angle by value lets callers pass a
// temporary and compare the returned copy.
Angle Convert(Angle a, orvo::TDegreeFormat from, orvo::TDegreeFormat to) {
  orvo::ConvertDegrees(a.d, a.m, a.s, from, to);
  return a;
}

// The tolerance grows from degrees to seconds because splitting multiplies the degree fraction by
// 60 and then again by 60, along with its rounding error.
void ExpectAngle(const Angle& got, const Angle& want, const char* what) {
  EXPECT_NEAR(got.d, want.d, 1e-12) << what;
  EXPECT_NEAR(got.m, want.m, 1e-10) << what;
  EXPECT_NEAR(got.s, want.s, 1e-9) << what;
}

TEST(ConvertDegrees, TableOfConversions) {
  using orvo::dfDeg, orvo::dfDegMin, orvo::dfDegMinSec, orvo::dfNumeric;
  // Parts that the source format does not use are ignored and come back as zero.
  ExpectAngle(Convert({12.5, 7, 8}, dfDeg, dfDeg), {12.5, 0, 0}, "deg-deg");
  ExpectAngle(Convert({12.5, 0, 0}, dfDeg, dfDegMin), {12, 30, 0}, "deg-degmin");
  ExpectAngle(Convert({12.5125, 0, 0}, dfDeg, dfDegMinSec), {12, 30, 45}, "deg-degminsec");
  // Only the last unit of the source format may carry a fraction: 12.9 counts as 12 here, so with
  // 30 minutes the result is 12.5 and the 5 seconds are dropped.
  ExpectAngle(Convert({12.9, 30, 5}, dfDegMin, dfDeg), {12.5, 0, 0}, "degmin-deg");
  ExpectAngle(Convert({12, 30, 5}, dfDegMin, dfDegMin), {12, 30, 0}, "degmin-degmin");
  ExpectAngle(Convert({12, 30.5, 0}, dfDegMin, dfDegMinSec), {12, 30, 30}, "degmin-degminsec");
  ExpectAngle(Convert({12, 30.7, 45}, dfDegMinSec, dfDeg), {12.5125, 0, 0}, "degminsec-deg");
  ExpectAngle(Convert({12, 30, 45}, dfDegMinSec, dfDegMin), {12, 30.75, 0}, "degminsec-degmin");
  ExpectAngle(Convert({12, 30, 45}, dfDegMinSec, dfDegMinSec), {12, 30, 45}, "degminsec-degminsec");
  // With dfNumeric on either side nothing is converted, and the three values come back unchanged.
  ExpectAngle(Convert({12.5, 30, 45}, dfNumeric, dfDeg), {12.5, 30, 45}, "numeric");
  ExpectAngle(Convert({12.5, 30, 45}, dfDeg, dfNumeric), {12.5, 30, 45}, "to numeric");
}

TEST(ConvertDegrees, NegativeAnglesKeepTheirSign) {
  using orvo::dfDeg, orvo::dfDegMin, orvo::dfDegMinSec;
  // The sign applies to the whole angle, so 30 minutes move -12 to -12.5 and not to -11.5.
  EXPECT_EQ(Convert({-12, 30, 0}, dfDegMin, dfDeg).d, -12.5);
  // With zero degrees, only the sign bit of -0.0 can mark the angle as negative.
  const double minusQuarter = Convert({-0.0, 15, 0}, dfDegMin, dfDeg).d;
  EXPECT_EQ(minusQuarter, -0.25);
  EXPECT_DOUBLE_EQ(Convert({-12, 30, 45}, dfDegMinSec, dfDeg).d, -12.5125);
  ExpectAngle(Convert({-12.5, 0, 0}, dfDeg, dfDegMin), {-12, 30, 0}, "from decimal");
  // A round trip through degrees and minutes returns the angle.
  const Angle there = Convert({-7.75, 0, 0}, dfDeg, dfDegMinSec);
  EXPECT_DOUBLE_EQ(Convert(there, dfDegMinSec, dfDeg).d, -7.75);
}

TEST(ConvertDegrees, RangeChecksComeFirst) {
  double d = 12.5, m = 61, s = 0;
  // Minutes are checked even though dfDeg does not use them, and a rejected call must leave the
  // arguments unchanged.
  EXPECT_EQ(MessageOf([&] { orvo::ConvertDegrees(d, m, s, orvo::dfDeg, orvo::dfDeg); }),
            "ConvertDegrees: invalid range of minutes");
  EXPECT_EQ(d, 12.5);
  EXPECT_EQ(m, 61.0);
  m = 0;
  s = -1;
  EXPECT_EQ(MessageOf([&] { orvo::ConvertDegrees(d, m, s, orvo::dfNumeric, orvo::dfDeg); }),
            "ConvertDegrees: invalid range of seconds");
  m = kNaN;
  s = 70;  // minutes are tested first
  EXPECT_EQ(MessageOf([&] { orvo::ConvertDegrees(d, m, s, orvo::dfDegMin, orvo::dfDeg); }),
            "ConvertDegrees: invalid range of minutes");
  m = 60;
  s = 60;
  // The upper limit of 60 is allowed for both minutes and seconds.
  EXPECT_NO_THROW(orvo::ConvertDegrees(d, m, s, orvo::dfDegMinSec, orvo::dfDegMinSec));
  s = kNaN;
  EXPECT_THROW(orvo::ConvertDegrees(d, m, s, orvo::dfDegMinSec, orvo::dfDegMinSec), orvo::EOrvoMath1Error);
}

TEST(DigitStrings, RomanOctalBinary) {
  // Values outside 1 to 29999 give an empty string instead of raising. There is no numeral above
  // M, so 29999 starts with 29 of them.
  EXPECT_EQ(orvo::Roman(0), "");
  EXPECT_EQ(orvo::Roman(-5), "");
  EXPECT_EQ(orvo::Roman(30000), "");
  EXPECT_EQ(orvo::Roman(1994), "MCMXCIV");
  EXPECT_EQ(orvo::Roman(4), "IV");
  EXPECT_EQ(orvo::Roman(3888), "MMMDCCCLXXXVIII");
  EXPECT_EQ(orvo::Roman(29999), std::string(29, 'M') + "CMXCIX");
  // A negative number is shown as its 32-bit pattern, which fills 11 octal digits. The digit count
  // is held between 1 and 11, and a short count keeps only the lowest digits: 8 is 10 in octal, so
  // one digit leaves 0.
  EXPECT_EQ(orvo::Octal(-1, 11), "37777777777");
  EXPECT_EQ(orvo::Octal(8, 3), "010");
  EXPECT_EQ(orvo::Octal(8, 0), "0");
  EXPECT_EQ(orvo::Octal(8, 20), "00000000010");
  EXPECT_EQ(orvo::Bin(5, 0), "1");
  EXPECT_EQ(orvo::Bin(5, 4), "0101");
  EXPECT_EQ(orvo::Bin(-1, 40), std::string(32, '1'));
  // Hex and Decimal are the base library's routines.
  EXPECT_EQ(orvo::Hex(255, 4), "00FF");
  // The count covers digits only; the minus sign comes on top.
  EXPECT_EQ(orvo::Decimal(-42, 3), "-042");
}

// An integer argument does not pick one of the three image sizes silently.
template <class T>
concept ImageCallable = requires(T v) { orvo::FPNumToHex(v); };
static_assert(ImageCallable<float> && ImageCallable<double> && ImageCallable<long double>);
static_assert(!ImageCallable<int>);

TEST(HexImages, ExamplesAndMessages) {
  EXPECT_EQ(orvo::HexToDouble("3FF0000000000000"), 1.0);
  // With false, the text lists the bytes lowest first, so the pairs appear in reverse order.
  EXPECT_EQ(orvo::HexToDouble("000000000000F03F", false), 1.0);
  EXPECT_EQ(orvo::HexToDouble("3ff0000000000000"), 1.0);
  EXPECT_EQ(orvo::HexToSingle("3F800000"), 1.0f);
  EXPECT_EQ(orvo::HexToSingle("0000803F", false), 1.0f);
  EXPECT_EQ(orvo::HexToExtended("3FFF8000000000000000"), 1.0L);
  EXPECT_EQ(orvo::FPNumToHex(1.0f), "3F800000");
  EXPECT_EQ(orvo::FPNumToHex(1.0), "3FF0000000000000");
  // An extended image has 20 digits: 4 for sign and exponent, 16 for the mantissa with its
  // explicit leading bit. -2.5 is -1.25 * 2, giving exponent 4000 plus the sign bit, C000, and
  // mantissa A followed by zeros.
  EXPECT_EQ(orvo::FPNumToHex(-2.5L), "C000A000000000000000");
  EXPECT_EQ(MessageOf([] { orvo::HexToDouble("3FF000000000000G"); }),
            "HexToDouble: invalid hex string \"3FF000000000000G\"");
  // One digit is missing. The message must quote the text as passed, even when the byte order is
  // reversed.
  EXPECT_EQ(MessageOf([] { orvo::HexToDouble("3FF000000000000", false); }),
            "HexToDouble: invalid hex string \"3FF000000000000\"");
  EXPECT_EQ(MessageOf([] { orvo::HexToSingle("3F80000", false); }), "HexToSingle: invalid hex string \"3F80000\"");
  EXPECT_EQ(MessageOf([] { orvo::HexToExtended("3FFF80000000000000 0"); }),
            "HexToExtended: invalid hex string \"3FFF80000000000000 0\"");
  // Only the ASCII digits count, whatever the byte's sign.
  EXPECT_THROW(orvo::HexToSingle("3F8000\xC1\xE1"), orvo::EOrvoError);
  EXPECT_THROW(orvo::HexToSingle("3F8000 1"), orvo::EOrvoError);
  try {
    orvo::HexToDouble("xyz");
    FAIL() << "nothing raised";
  } catch (const orvo::EOrvoError& e) {
    EXPECT_EQ(dynamic_cast<const orvo::EOrvoMath1Error*>(&e), nullptr);  // the root class itself
  }
}

// Reverses the order of the two-digit bytes but not the digits within them, so 3FF0 becomes F03F.
// Stopping below 2 keeps the unsigned index from wrapping; an odd length would lose its first
// character.
std::string ReversedPairs(const std::string& s) {
  std::string r;
  for (size_t i = s.size(); i >= 2; i -= 2) r += s.substr(i - 2, 2);
  return r;
}

TEST(HexImages, EveryBitPatternRoundTrips) {
  // Covers both zeros, both infinities, signalling NaNs and subnormals. The hex text is compared
  // rather than the number, because NaN never equals itself and -0.0 equals 0.0.
  const char* doubles[] = {"0000000000000000", "8000000000000000", "7FF0000000000000", "FFF0000000000000",
                           "7FF0000000000001", "7FF4000000000000", "0000000000000001", "800FFFFFFFFFFFFF"};
  for (const std::string h : doubles) {
    EXPECT_EQ(orvo::FPNumToHex(orvo::HexToDouble(h)), h);
    EXPECT_EQ(orvo::FPNumToHex(orvo::HexToDouble(ReversedPairs(h), false)), h);
  }
  const char* singles[] = {"00000000", "80000000", "7F800000", "FF800000", "7F800001", "7FA00000", "00000001"};
  for (const std::string h : singles) {
    EXPECT_EQ(orvo::FPNumToHex(orvo::HexToSingle(h)), h);
    EXPECT_EQ(orvo::FPNumToHex(orvo::HexToSingle(ReversedPairs(h), false)), h);
  }
  // The last pattern is 1 + 2^-63, whose lowest bit would be lost if the value passed through a
  // double on the way.
  const char* extendeds[] = {"00000000000000000000", "80000000000000000000", "7FFF8000000000000000",
                             "FFFF8000000000000000", "7FFF8000000000000001", "7FFFA000000000000000",
                             "00000000000000000001", "3FFF8000000000000001"};
  for (const std::string h : extendeds) EXPECT_EQ(orvo::FPNumToHex(orvo::HexToExtended(h)), h);
  // The signalling NaN is still signalling after the trip (quiet bit clear).
  const double snan = orvo::HexToDouble("7FF0000000000001");
  EXPECT_TRUE(std::isnan(snan));
  EXPECT_EQ(std::bit_cast<uint64_t>(snan), 0x7FF0000000000001ull);
}

TEST(Conversions, IntegerTextsByteOrderAndGrayCode) {
  EXPECT_EQ(orvo::StrToIntDefault("12a", 7), 7);
  EXPECT_EQ(orvo::StrToIntDefault("", 7), 7);
  EXPECT_EQ(orvo::StrToIntDefault("-3", 7), -3);
  // One past the largest 32-bit integer counts as invalid and yields the default, while the
  // smallest one is still converted.
  EXPECT_EQ(orvo::StrToIntDefault("2147483648", 7), 7);
  EXPECT_EQ(orvo::StrToIntDefault("-2147483648", 7), -2147483647 - 1);
  EXPECT_EQ(orvo::ConvertEndian(uint16_t{0x1234}), 0x3412);
  EXPECT_EQ(orvo::ConvertEndian(int32_t{0x12345678}), 0x78563412);
  // The swapped bits form a subnormal number, so they must survive being returned as a double
  // without being flushed to zero.
  EXPECT_EQ(orvo::FPNumToHex(orvo::ConvertEndian(1.0)), "000000000000F03F");
  EXPECT_EQ(orvo::FPNumToHex(orvo::ConvertEndian(1.0f)), "0000803F");
  EXPECT_EQ(orvo::GrayCode(2), 3);
  EXPECT_EQ(orvo::GrayCode(0xFFFF), 0x8000);
  EXPECT_EQ(orvo::GrayCode(0), 0);
  // Neighbouring Gray codes differ in exactly one bit, so their XOR has one bit set. The loop
  // stops before 0xFFFF because v + 1 is converted too; ASSERT ends it at the first failure.
  for (uint32_t v = 0; v < 0xFFFF; ++v) {
    const auto a = orvo::GrayCode(static_cast<uint16_t>(v));
    const auto b = orvo::GrayCode(static_cast<uint16_t>(v + 1));
    ASSERT_EQ(std::popcount(static_cast<unsigned>(a ^ b)), 1) << v;
  }
}

}  // namespace
