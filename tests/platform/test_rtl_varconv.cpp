// Variant texts and the general number text with a chosen precision.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl_varconv.h"

using namespace rtl;

TEST(VarToStr, EveryKind) {
  struct Case {
    Variant v;
    const char* text;
  };
  // Currency values are held in units of 1/10000, so 25000 reads 2.5 and trailing zeros are
  // dropped. Dates count days from 1899-12-30 with the time in the fraction. For negative dates
  // the fraction still counts forward: -1.25 is one day back, then 0.25 of a day, giving 06:00.
  // Dates outside the years 1 to 9999, and NaN, give an empty text.
  const Case cases[] = {
      {Variant(), ""},
      {Variant::Null(), ""},
      {Variant(int32_t{-42}), "-42"},
      {Variant(int64_t{5000000000}), "5000000000"},
      {Variant::SmallInt(-7), "-7"},
      {Variant::Byte(200), "200"},
      {Variant::LongWord(4000000000u), "4000000000"},
      {Variant(0.1), "0.1"},
      {Variant(1e20), "1E20"},
      {Variant(0.1f), "0.1"},  // 7 digits for a single
      {Variant(1234567.0f), "1234567"},
      {Variant(12345678.0f), "1.234568E7"},
      {Variant::CurrencyScaled(25000), "2.5"},
      {Variant::CurrencyScaled(12345678), "1234.5678"},
      {Variant::CurrencyScaled(-10000), "-1"},
      {Variant::CurrencyScaled(-1), "-0.0001"},
      {Variant(true), "True"},
      {Variant(false), "False"},
      {Variant::Date(0), "1899-12-30 00:00:00"},
      {Variant::Date(36526.5), "2000-01-01 12:00:00"},
      {Variant::Date(45000.75), "2023-03-15 18:00:00"},
      {Variant::Date(-1.25), "1899-12-29 06:00:00"},
      {Variant::Date(-693593), "0001-01-01 00:00:00"},
      {Variant::Date(2958465.99999), "9999-12-31 23:59:59"},
      {Variant::Date(3e6), ""},
      {Variant::Date(std::numeric_limits<double>::quiet_NaN()), ""},
      {Variant("text"), "text"},
      {Variant::OleStr("wide"), "wide"},
      {Variant::Error(5), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(VarToStr(c.v), c.text) << c.text;
}

TEST(FloatToStrPrecision, GeneralForm) {
  EXPECT_EQ(FloatToStr(2.0L / 3.0L, 7), "0.6666667");
  EXPECT_EQ(FloatToStr(1234567.0L, 7), "1234567");
  EXPECT_EQ(FloatToStr(12345678.0L, 7), "1.234568E7");
  // The precision counts significant digits, not decimals: three digits of 0.00001234 give
  // 0.0000123. One power of ten lower, the exponent form takes over.
  EXPECT_EQ(FloatToStr(0.00001234L, 3), "0.0000123");
  EXPECT_EQ(FloatToStr(0.000001234L, 3), "1.23E-6");
  EXPECT_EQ(FloatToStr(0.0001234L, 3), "0.000123");
  // Leaving the precision out must mean 15 digits.
  EXPECT_EQ(FloatToStr(2.0L / 3.0L), FloatToStr(2.0L / 3.0L, 15));
}
