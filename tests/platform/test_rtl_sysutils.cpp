/*
 * Pins down the text forms of numbers, their parsing and the string helpers that count positions
 * from 1. Str is driven by a table of parameters, while the other groups call their functions
 * directly. Failures come back in two ways: Val reports a position in its code argument, and the
 * StrTo functions throw EConvertError.
 */
#include "platform/rtl_sysutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct StrCase;
// GoogleTest calls PrintTo to show a parameter in its output; without it the struct would appear
// as raw bytes.
void PrintTo(const StrCase& c, std::ostream* os);

struct StrCase {
  long double x;
  int32_t width, decimals;
  const char* text;
};

void PrintTo(const StrCase& c, std::ostream* os) {
  *os << "Str(" << static_cast<double>(c.x) << ", " << c.width << ", " << c.decimals << ")";
}

class StrForms : public ::testing::TestWithParam<StrCase> {};

TEST_P(StrForms, MatchesRunTimeTextForm) {
  const StrCase& c = GetParam();
  EXPECT_EQ(rtl::Str(c.x, c.width, c.decimals), c.text);
}

// With decimals at -1 the width sets the number of digits: 12 columns leave three decimals, so
// 9.9996 rounds to 10.000 and is shown as 1.000E+0001. A width that is too small never cuts the
// number, as 123456789 in 5 columns shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrForms,
    ::testing::Values(
        StrCase{1234.5L, 12, -1, " 1.235E+0003"}, StrCase{0.0L, 12, -1, " 0.000E+0000"},
        StrCase{2.5L, 0, 0, "3"}, StrCase{0.125L, 0, 2, "0.13"}, StrCase{-2.5L, 0, 0, "-3"},
        StrCase{3.5L, 0, 0, "4"}, StrCase{-1.0L, 3, 0, " -1"}, StrCase{12.5L, 8, 2, "   12.50"},
        StrCase{0.000123L, 12, -1, " 1.230E-0004"}, StrCase{9.9996L, 12, -1, " 1.000E+0001"},
        StrCase{-0.001L, 0, 2, "-0.00"}, StrCase{123456789.0L, 5, 0, "123456789"},
        StrCase{1e4000L, 12, -1, " 1.000E+4000"}, StrCase{-7.0L, 4, -1, "-7.0E+0000"},
        StrCase{0.1L, 0, 20, "0.10000000000000000000"}));

TEST(StrForms, NonFiniteValues) {
  EXPECT_EQ(rtl::Str(std::numeric_limits<long double>::quiet_NaN(), 5, 2), "  NAN");
  EXPECT_EQ(rtl::Str(std::numeric_limits<long double>::infinity(), 0, 2), "INF");
  EXPECT_EQ(rtl::Str(-std::numeric_limits<long double>::infinity(), 0, -1), "-INF");
}

TEST(FloatToStr, GeneralForm) {
  EXPECT_EQ(rtl::FloatToStr(1e20L), "1E20");
  EXPECT_EQ(rtl::FloatToStr(1.5e-10L), "1.5E-10");
  EXPECT_EQ(rtl::FloatToStr(0.5L), "0.5");
  EXPECT_EQ(rtl::FloatToStr(-123.25L), "-123.25");
  EXPECT_EQ(rtl::FloatToStr(0.1), "0.1");
  // 1e14 has 15 digits and is still written out; one digit more switches to the exponent form.
  EXPECT_EQ(rtl::FloatToStr(1e14L), "100000000000000");
  EXPECT_EQ(rtl::FloatToStr(1e15L), "1E15");
  EXPECT_EQ(rtl::FloatToStr(0.00001L), "0.00001");
  EXPECT_EQ(rtl::FloatToStr(0.000001L), "1E-6");
  EXPECT_EQ(rtl::FloatToStr(0.0L), "0");
}

TEST(Val, AcceptsBlanksAndSignAndSaturates) {
  long double v = 0;
  int32_t code = -1;
  rtl::Val("  -12.5e3", v, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(v, -12500.0L);
  rtl::Val("1E99999", v, code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(std::isinf(v));
  rtl::Val("12x", v, code);
  // The code is the position, from 1, of the character that stopped the parse. For "1E" that is 3,
  // just behind the text, where an exponent digit was due.
  EXPECT_EQ(code, 3);
  rtl::Val("1E", v, code);
  EXPECT_EQ(code, 3);
}

TEST(Conversions, IntegersAndErrors) {
  EXPECT_EQ(rtl::IntToStr(-2147483648LL), "-2147483648");
  EXPECT_EQ(rtl::StrToInt(" -17 "), -17);
  EXPECT_EQ(rtl::StrToInt("$1F"), 31);
  EXPECT_EQ(rtl::StrToInt("-2147483648"), INT32_MIN);
  EXPECT_THROW(rtl::StrToInt("2147483648"), rtl::EConvertError);
  try {
    rtl::StrToInt("abc");
    FAIL();
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message, "'abc' is not a valid integer value");
  }
  EXPECT_EQ(rtl::StrToFloat("2.5"), 2.5L);
  EXPECT_THROW(rtl::StrToFloat("2,5"), rtl::EConvertError);
}

TEST(Strings, OneBasedHelpers) {
  EXPECT_EQ(rtl::Copy("abcdef", 2, 3), "bcd");
  // The count may run past the end: from position 3 one character is left, although 10 are asked
  // for.
  EXPECT_EQ(rtl::Copy("abc", 3, 10), "c");
  EXPECT_EQ(rtl::Copy("abc", 4, 1), "");
  EXPECT_EQ(rtl::Pos("", "abc"), 0);
  EXPECT_EQ(rtl::Pos("c", "abcabc"), 3);
  // The search starts at position 4, but the result still counts from the start of the string.
  EXPECT_EQ(rtl::PosEx("c", "abcabc", 4), 6);
  std::string s = "abcdef";
  rtl::Delete(s, 2, 2);
  EXPECT_EQ(s, "adef");
  rtl::Insert("XY", s, 2);
  EXPECT_EQ(s, "aXYdef");
  EXPECT_EQ(rtl::Trim(" \t x \r\n"), "x");
  EXPECT_EQ(rtl::UpperCase("ab\xE9"), "AB\xE9");
  // E9 becomes C9 by subtracting 0x20, but FF becomes 9F and 9A becomes 8A, so one fixed offset
  // would not do.
  EXPECT_EQ(rtl::AnsiUpperCase("ab\xE9\xFF\x9A"), "AB\xC9\x9F\x8A");
  EXPECT_EQ(rtl::AnsiLowerCase("\xD7\xC0"), "\xD7\xE0");
}

}  // namespace
