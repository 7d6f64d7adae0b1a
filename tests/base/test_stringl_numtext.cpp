/*
 * Checks the conversions from numbers, truth values, times, lists and variants to text, and the
 * scanners that read numbers back out of text. Many tests run a table of inputs through one
 * function and compare the whole result, so padding, signs and line ends count as much as digits.
 * The scanners take their position by reference, and the tests compare where it ends up as well as
 * the value returned. No test leaves state for another; they share only constants, case types and
 * small builders for variant arrays.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/Orvo_stringl.h"
#include "base/Orvo_univconst.h"

namespace {

using namespace orvo;

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

// ---------------------------------------------------------------- strff

struct FmtCase {
  long double value;
  // For strff a negative width pads with zeros up to its absolute value. Decimals from 0 up ask
  // for fixed notation with that many places; -2 asks for exponential notation with two exponent
  // digits and -1 for four.
  int32_t width, decimals;
  const char* text;
};

TEST(Strff, FixedExponentialAndZeroPadded) {
  // In exponential form the mantissa gets what the width leaves: of 10 places for 1234.5 the sign
  // takes one and "E+03" four, so five remain for "1.235". 1e150 needs a third exponent digit and
  // turns into stars. Zero padding goes between sign and digits, as in "-0012.50".
  const FmtCase cases[] = {
      {1234.5L, 10, -2, " 1.235E+03"},
      {1e150L, 10, -2, "**********"},
      {1e-150L, 10, -2, "**********"},
      {-12.5L, -8, 2, "-0012.50"},
      {3, -5, 1, "003.0"},
      {0.000123L, 10, -2, " 1.230E-04"},
      {-1, 3, 0, " -1"},
      {-1, -3, 0, "-01"},
      {-1234.5L, -11, -2, "-1.2345E+03"},
      {1234.5L, -10, -2, "01.235E+03"},
      {1234.5L, 12, -1, " 1.235E+0003"},
      {0, 12, -1, " 0.000E+0000"},
      {0, 10, -2, " 0.000E+00"},
      {12.5L, 3, 2, "12.50"},  // never cut
      // Ties round away from zero.
      {2.5L, 0, 0, "3"},
      {-2.5L, 0, 0, "-3"},
      {0.125L, 0, 2, "0.13"},
      {0.125L, 0, -2, " 1.3E-01"},
      // Below width 8 the short exponential form is 8 characters wide.
      {1234.5L, 4, -2, " 1.2E+03"},
      {-7, 0, -2, "-7.0E+00"},
      {1e200L, 3, -2, "********"},
      // Non-finite values: right-aligned with blanks, never zero-padded or starred.
      {kNaN, 5, 2, "  NAN"},
      {kInf, -5, -2, "  INF"},
      {-kInf, 0, 0, "-INF"},
  };
  for (const FmtCase& c : cases)
    EXPECT_EQ(strff(c.value, c.width, c.decimals), c.text)
        << static_cast<double>(c.value) << " " << c.width << " " << c.decimals;
}

TEST(StrffForcePlus, PlusBeforeNonNegativeValues) {
  // The plus uses up a padding place where there is one: "  5.00" becomes " +5.00" and "005.00"
  // becomes "+05.00", both still 6 wide. With no padding left the text grows, so 5 at width 4
  // takes 5 characters.
  const FmtCase cases[] = {
      {5, 6, 2, " +5.00"},
      {5, -6, 2, "+05.00"},
      {5, 4, 2, "+5.00"},
      {-5, 6, 2, " -5.00"},
      {0, 4, 2, "+0.00"},
      {1234.5L, -10, -2, "+1.235E+03"},
      // A lone "0" is the number, not a padding zero.
      {0, 1, 0, "+0"},
      {0, -1, 0, "+0"},
  };
  for (const FmtCase& c : cases)
    EXPECT_EQ(strffForcePlus(c.value, c.width, c.decimals), c.text)
        << static_cast<double>(c.value) << " " << c.width << " " << c.decimals;
}

// ---------------------------------------------------------------- FormatData

TEST(FormatData, FixedWithinTheBoundsElseExponential) {
  // Fixed notation has to leave a place for the sign. Width 10 with 4 decimals keeps 10 - 4 - 2 =
  // 4 digits before the point, so 9999.9998 still fits; with no decimals 9 digits do. The lower
  // limit is one unit of the last decimal: 0.1 at one decimal, 0.00000001 at eight. Zero stays
  // fixed.
  const FmtCase cases[] = {
      {0.05L, 8, 1, " 5.0000000E-02"},  // below 0.1: exponential
      {0, 8, 3, "   0.000"},
      {1.5L, 8, 9, " 1.5000000E+00"},  // decimals above 8: exponential
      {1.5L, 8, -1, " 1.5000000E+00"},
      {999999999, 10, 0, " 999999999"},
      {1000000000, 10, 0, " 1.000000000E+09"},
      {1, 4, 0, "   1"},
      {-0.5L, 6, 0, "-5.00000E-01"},
      {0.1L, 6, 1, "   0.1"},
      {0.099L, 6, 1, " 9.90000E-02"},
      {-9999.9998L, 10, 4, "-9999.9998"},
      // The bounds are extended constants: the double nearest 9999.9999 lies above.
      {-9999.9999L, 10, 4, "-9.999999900E+03"},
      {0.99999999L, 10, 8, "0.99999999"},
      {1.0L, 10, 8, " 1.000000000E+00"},
      {0.00000001L, 10, 8, "0.00000001"},
  };
  for (const FmtCase& c : cases)
    EXPECT_EQ(FormatData(static_cast<double>(c.value), c.width, c.decimals), c.text)
        << static_cast<double>(c.value) << " " << c.width << " " << c.decimals;
}

// ---------------------------------------------------------------- AutoFormatData, SigDigStr

TEST(AutoFormatData, SignificantDigitsWithoutBlanks) {
  struct Case {
    double value;
    int32_t sigDig;
    const char* text;
  };
  // A zero before the point counts as one of the digits: 0.5 with 4 gives three decimals. 12345
  // has more than 4 whole digits and 0.05 lies too low, so both go exponential with 4 mantissa
  // digits.
  const Case cases[] = {
      {0, 4, "0.000"},       {0.5, 4, "0.500"},      {123.4, 4, "123.4"},
      {12345, 4, "1.235E+04"}, {0.05, 4, "5.000E-02"}, {-123.4, 4, "-123.4"},
      {0.5, 1, "0.5"},        // clamped to 2
      {0.5, 40, "0.500000000000000"},  // clamped to 16
      {std::nan(""), 4, "NAN"}, {HUGE_VAL, 4, "INF"}, {-HUGE_VAL, 4, "-INF"},
  };
  for (const Case& c : cases) EXPECT_EQ(AutoFormatData(c.value, c.sigDig), c.text) << c.value;
  for (double v : {0.0, 0.5, 123.4, 12345.0, 0.05, 7e-9})
    EXPECT_EQ(AutoFormatData(v, -3), AutoFormatData(v, 2)) << v;
  for (double v : {0.0, 0.5, 123.4, 12345.0, 0.05, 7e-9})
    EXPECT_EQ(AutoFormatData(v, 40), AutoFormatData(v, 16)) << v;
  EXPECT_EQ(AutoFormatData(0.5, 4, true), "0,500");
  EXPECT_EQ(AutoFormatData(12345, 4, true), "1,235E+04");
  EXPECT_EQ(AutoFormatData(12345, 4, false), "1.235E+04");
}

TEST(SigDigStr, FixedWhereItFitsElseExponential) {
  struct Case {
    double value;
    int32_t width, sigDig;
    const char* text;
  };
  // Decimals are what the digits before the point leave over: 123.456 with 4 keeps one. Whole
  // digits are not rounded away, so 123456 with 3 stays complete if the width allows. Otherwise
  // the exponential form is used, even when it is wider than asked: 9 characters for width 5.
  const Case cases[] = {
      {0, 8, 3, "    0.00"},
      {0, 4, 0, "   0"},
      {0, 4, -3, "   0"},  // negative SigDig: 0 decimals
      {123.456, 10, 4, "     123.5"},
      {123456, 10, 3, "    123456"},
      {123456, 5, 3, " 1.23E+05"},
      {0.00123, 10, 3, "   0.00123"},
      {0.00123, 6, 3, " 1.23E-03"},
      {100, 10, 3, "       100"},  // log10 of a power of ten is exact
      {0.1, 10, 2, "      0.10"},
      {-2.5, 8, 1, "      -3"},
      {std::nan(""), 6, 3, "   NAN"},
      {-HUGE_VAL, 6, 3, "  -INF"},
  };
  for (const Case& c : cases) EXPECT_EQ(SigDigStr(c.value, c.width, c.sigDig), c.text) << c.value;
  EXPECT_EQ(SigDigStr(123.456, 10, 4, true), "123.5");
  EXPECT_EQ(SigDigStr(123456, 5, 3, true), "1.23E+05");
  EXPECT_EQ(SigDigStr(123.456, 10, 4, false), "     123.5");
}

// ---------------------------------------------------------------- integer texts

TEST(IntToStrGrouped, GroupsOfThreeFromTheRight) {
  struct Case {
    int64_t value;
    char sep;
    const char* text;
  };
  // The sign is not grouped with the digits, so -123456 has no separator right after the minus.
  // The smallest int64_t is a special case because its magnitude does not fit the type, so simply
  // negating it would overflow.
  const Case cases[] = {
      {1234, ',', "1,234"},
      {123456, ',', "123,456"},
      {-1234, ',', "-1,234"},
      {-123456, ',', "-123,456"},
      {12, ',', "12"},
      {0, ',', "0"},
      {999, ',', "999"},
      {1000, ',', "1,000"},
      {1234567, '.', "1.234.567"},
      {-2147483647 - 1, ',', "-2,147,483,648"},
      {std::numeric_limits<int64_t>::min(), ',', "-9,223,372,036,854,775,808"},
      {std::numeric_limits<int64_t>::max(), ' ', "9 223 372 036 854 775 807"},
  };
  for (const Case& c : cases) EXPECT_EQ(IntToStrGrouped(c.value, c.sep), c.text) << c.value;
}

TEST(HexAndDecimal, FixedDigitCounts) {
  // The count is exact: missing digits are filled with zeros and surplus high digits are cut, so
  // 4096, hexadecimal 1000, at 2 digits is "00". The value is 32 bits wide, which puts zeros
  // rather than F in front of -1. Counts are held between 1 and 16.
  EXPECT_EQ(Hex(255, 4), "00FF");
  EXPECT_EQ(Hex(-1, 8), "FFFFFFFF");
  EXPECT_EQ(Hex(4096, 2), "00");
  EXPECT_EQ(Hex(5, 0), "5");
  EXPECT_EQ(Hex(-1, 12), "0000FFFFFFFF");
  EXPECT_EQ(Hex(-1, 200), "00000000FFFFFFFF");
  EXPECT_EQ(Hex(0xABCDEF, 6), "ABCDEF");
  // The minus is not part of the count, so -42 with 3 has four characters. Cutting keeps the low
  // digits, 345 of 12345, and the sign survives it.
  EXPECT_EQ(Decimal(42, 5), "00042");
  EXPECT_EQ(Decimal(-42, 3), "-042");
  EXPECT_EQ(Decimal(12345, 3), "345");
  EXPECT_EQ(Decimal(7, 0), "7");
  EXPECT_EQ(Decimal(-2147483647 - 1, 10), "-2147483648");
  EXPECT_EQ(Decimal(-2147483647 - 1, 3), "-648");
  EXPECT_EQ(Decimal(2147483647, 12), "002147483647");
}

// ---------------------------------------------------------------- truth texts

TEST(TruthTexts, BoolToStrStyles) {
  const std::array<std::pair<const char*, const char*>, 8> styles = {{{"TRUE", "FALSE"},
                                                                     {"T", "F"},
                                                                     {".T.", ".F."},
                                                                     {"1", "0"},
                                                                     {"-1", "0"},
                                                                     {"FF", "00"},
                                                                     {"YES", "NO"},
                                                                     {"GOOD", "BAD"}}};
  for (int32_t s = 0; s < 8; ++s) {
    EXPECT_EQ(BoolToStr(true, s), styles[static_cast<size_t>(s)].first) << s;
    EXPECT_EQ(BoolToStr(false, s), styles[static_cast<size_t>(s)].second) << s;
  }
  for (int32_t s : {-1, 8, 1000}) {
    EXPECT_EQ(BoolToStr(true, s), "TRUE");
    EXPECT_EQ(BoolToStr(false, s), "FALSE");
  }
  EXPECT_EQ(BinString(true, "on", "off"), "on");
  EXPECT_EQ(BinString(false, "on", "off"), "off");
}

TEST(TruthTexts, TriStates) {
  struct Case {
    const char* text;
    TTriState state;
  };
  // Blanks around the word and letter case do not matter, but a blank inside does: "+ 1" is
  // undefined. Among numbers -1 is false and 0 undefined, the same coding that TriStateToStr
  // writes in style 1.
  const Case cases[] = {
      {"true", tsTrue},   {" TRUE ", tsTrue},  {"1", tsTrue},     {"+1", tsTrue},       {"Yes", tsTrue},
      {"false", tsFalse}, {"False  ", tsFalse}, {"-1", tsFalse},   {" no", tsFalse},     {"", tsUndefined},
      {"maybe", tsUndefined}, {"+ 1", tsUndefined}, {"0", tsUndefined}, {"y", tsUndefined},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToTriState(c.text), c.state) << c.text;
  EXPECT_EQ(TriStateToStr(tsFalse, 1), "-1");
  EXPECT_EQ(TriStateToStr(tsTrue, 1), "1");
  EXPECT_EQ(TriStateToStr(tsUndefined, 1), "0");
  EXPECT_EQ(TriStateToStr(tsFalse, 2), "no");
  EXPECT_EQ(TriStateToStr(tsTrue, 2), "yes");
  EXPECT_EQ(TriStateToStr(tsUndefined, 2), "unknown");
  for (int32_t s : {0, 3, -1}) {
    EXPECT_EQ(TriStateToStr(tsFalse, s), "false");
    EXPECT_EQ(TriStateToStr(tsTrue, s), "true");
    EXPECT_EQ(TriStateToStr(tsUndefined, s), "");
  }
}

// ---------------------------------------------------------------- TimeString

TEST(TimeString, Formats) {
  struct Case {
    double seconds;
    uint8_t format;
    const char* text;
  };
  // 3725.5 s is 1 h, 2 min and 5.5 s; formats without hundredths cut the half second instead of
  // rounding. Hours run on past a day, 90000 s being 25:00, while format 5 works on a 12-hour
  // clock, so 0 h and 12 h both read 12. Negative times count as zero.
  const Case cases[] = {
      {3725.5, 0, "01:02:05.50"},
      {3725.5, 1, "01:02:05"},
      {3725.5, 2, " 1h02"},
      {3725.5, 3, " 1h02'05\""},
      {3725.5, 4, "01:02"},
      {3725.5, 5, " 1:02a"},
      {3725.5, 6, ""},
      {3725.5, 255, ""},
      {-5, 1, "00:00:00"},
      {90000, 4, "25:00"},
      {0, 5, "12:00a"},
      {43200, 5, "12:00p"},
      {46800, 5, " 1:00p"},
      {0.25, 0, "00:00:00.25"},
      {360000, 1, "100:00:00"},
      // Hours are kept as an unsigned 16-bit number: 65536 h wrap to 0 and
      // the minutes take up the rest, written whole.
      {65536.0 * 3600, 4, "00:3932160"},
      // NaN, +infinity and durations beyond 64-bit minutes: every field "*".
      {std::nan(""), 1, "**:**:**"},
      {std::nan(""), 0, "**:**:**.**"},
      {HUGE_VAL, 4, "**:**"},
      {1e300, 2, "**h**"},
      {1e300, 3, "**h**'**\""},
      {std::nan(""), 5, "**:***"},
      {-HUGE_VAL, 1, "00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeString(c.seconds, c.format), c.text) << c.seconds << " " << int(c.format);
}

// ---------------------------------------------------------------- CreateParList

TEST(CreateParList, ShapeOfTheList) {
  const TIntArray data = {1, 2, 3};
  struct Case {
    bool trailingComma;
    int32_t maxCount;
    bool brackets;
    const char* text;
  };
  // A limit of 0 or less means no limit, and "..." appears only if elements were left out, so 3 of
  // 3 has none. The trailing comma goes behind the closing bracket.
  const Case cases[] = {
      {false, 0, true, "[1,2,3]"},   {false, 2, true, "[1,2,...]"}, {false, 0, false, "1,2,3"},
      {true, 0, false, "1,2,3,"},    {false, 2, false, "1,2,..."},  {true, 1, true, "[1,...],"},
      {false, 3, true, "[1,2,3]"},   {false, -1, true, "[1,2,3]"},  {false, 99, false, "1,2,3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CreateParList(data, c.trailingComma, c.maxCount, c.brackets), c.text);
    EXPECT_EQ(CreateParList(std::span<const int32_t>(data), c.trailingComma, c.maxCount, c.brackets), c.text);
  }
  EXPECT_EQ(CreateParList(TIntArray{}, false, 0, true), "[]");
  EXPECT_EQ(CreateParList(TIntArray{}, false, 0, false), "");
  EXPECT_EQ(CreateParList(TIntArray{}, true, 0, false), ",");
  EXPECT_EQ(CreateParList({-7, 2147483647}, false, 0, false), "-7,2147483647");
}

TEST(CreateParList, BooleansAndDoubles) {
  EXPECT_EQ(CreateParList({true, false}, false, 0, true), "[TRUE,FALSE]");
  const std::array<bool, 3> flags = {false, true, true};
  EXPECT_EQ(CreateParList(std::span<const bool>(flags), false, 2, false), "FALSE,TRUE,...");
  EXPECT_EQ(CreateParList(TBoolArray{1, 0, 2}, false, 0, false), "TRUE,FALSE,TRUE");
  // For doubles the digit count stands before the bracket flag, and the elements look like
  // AutoFormatData with that count: 12345 at 4 is "1.235E+04".
  EXPECT_EQ(CreateParList({0.5, 12345.0}, false, 0, 4, true), "[0.500,1.235E+04]");
  const TDoubleArray values = {0.05, 123.4, 0};
  EXPECT_EQ(CreateParList(values, true, 0, 4, false), "5.000E-02,123.4,0.000,");
  EXPECT_EQ(CreateParList(std::span<const double>(values), false, 1, 2, true), "[5.0E-02,...]");
  EXPECT_EQ(CreateParList(TDoubleArray{}, false, 0, 4, true), "[]");
}

// ---------------------------------------------------------------- ConvertVariant

using rtl::Variant;

// Builds a one-level variant array whose indexes start at low. VarArrayCreate takes inclusive
// bounds, so the upper one is low + size - 1; an empty list would give low - 1.
Variant IntArray(int32_t low, std::initializer_list<int32_t> values) {
  Variant a = rtl::VarArrayCreate(low, low + static_cast<int32_t>(values.size()) - 1);
  int32_t i = low;
  for (int32_t v : values) a.SetElem(i++, Variant(v));
  return a;
}

TEST(ConvertVariant, Scalars) {
  struct Case {
    Variant v;
    const char* text;
  };
  // Whole numbers pass through 32 bits: 4294967295 reads as -1, and 2^32 + 7 leaves 7. Floating
  // values take 12 places with a two-digit exponent, so 1e200 becomes stars. Types without a
  // conversion print their type number instead of a value.
  const Case cases[] = {
      {Variant::Null(), "NULL"},
      {Variant(int32_t{42}), "42"},
      {Variant::SmallInt(-5), "-5"},
      {Variant::ShortInt(-128), "-128"},
      {Variant::Byte(200), "200"},
      {Variant::Word(65535), "65535"},
      {Variant::LongWord(4294967295u), "-1"},              // taken as 32-bit
      {Variant((int64_t{1} << 32) + 7), "7"},             // low 32 bits
      {Variant(1234.5), " 1.23450E+03"},                  // strff(v, 12, -2)
      {Variant(0.5f), " 5.00000E-01"},
      {Variant(1e200), "************"},
      {Variant(true), "TRUE"},
      {Variant(false), "FALSE"},
      {Variant("abc"), "abc"},
      {Variant(), "(unknown type: 0)"},
      {Variant::CurrencyScaled(10000), "(unknown type: 6)"},
      {Variant::Date(1.0), "(unknown type: 7)"},
      {Variant::OleStr("w"), "(unknown type: 8)"},
      {Variant::Opaque(rtl::varDispatch), "(unknown type: 9)"},
      {Variant::Error(1), "(unknown type: 10)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertVariant(c.v), c.text) << rtl::VarType(c.v);
}

TEST(ConvertVariant, OneLevel) {
  // The header gives both bounds, then at most 12 elements follow: 12 print without a mark, a 13th
  // is replaced by "...".
  EXPECT_EQ(ConvertVariant(IntArray(0, {1, 2, 3, 4, 5})), "Array[0,4]:\r\n1,2,3,4,5");
  EXPECT_EQ(ConvertVariant(IntArray(1, {7})), "Array[1,1]:\r\n7");
  EXPECT_EQ(ConvertVariant(IntArray(0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})),
            "Array[0,11]:\r\n0,1,2,3,4,5,6,7,8,9,10,11");
  EXPECT_EQ(ConvertVariant(IntArray(0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})),
            "Array[0,12]:\r\n0,1,2,3,4,5,6,7,8,9,10,11...");
  // A negative bound on either side makes the array undefined. Bounds 5 and 4 are just an empty
  // array, so the header is still written.
  EXPECT_EQ(ConvertVariant(IntArray(-3, {1, 2})), "undefined array");
  EXPECT_EQ(ConvertVariant(rtl::VarArrayCreate(0, -1)), "undefined array");
  EXPECT_EQ(ConvertVariant(rtl::VarArrayCreate(5, 4)), "Array[5,4]:\r\n");
  // Elements of the variant type itself are skipped; the last comma always goes.
  Variant a = IntArray(0, {1, 2, 3});
  a.SetElem(1, Variant::Opaque(rtl::varVariant));
  EXPECT_EQ(ConvertVariant(a), "Array[0,2]:\r\n1,3");
  a.SetElem(2, Variant::Opaque(rtl::varVariant));
  EXPECT_EQ(ConvertVariant(a), "Array[0,2]:\r\n1");
  // An array further down than the first element is an element of unknown type.
  Variant mixed = IntArray(0, {1, 2});
  mixed.SetElem(1, IntArray(0, {5}));
  EXPECT_EQ(ConvertVariant(mixed), "Array[0,1]:\r\n1,(unknown type: 8204)");
}

// A columns x rows array of arrays with element (c, r) = 100 c + r.
Variant Grid(int32_t colLow, int32_t cols, int32_t rowLow, int32_t rows) {
  // The outer array holds the columns and each inner one the rows of a column. Element values
  // carry their own indexes, so in the output 302 is column 3, row 2, and a swapped order would
  // show.
  Variant g = rtl::VarArrayCreate(colLow, colLow + cols - 1);
  for (int32_t c = colLow; c < colLow + cols; ++c) {
    Variant col = rtl::VarArrayCreate(rowLow, rowLow + rows - 1);
    for (int32_t r = rowLow; r < rowLow + rows; ++r) col.SetElem(r, Variant(100 * c + r));
    g.SetElem(c, col);
  }
  return g;
}

TEST(ConvertVariant, TwoLevels) {
  // The text runs row by row although storage is by column, so each line collects one element from
  // every column. The header names the column bounds first.
  EXPECT_EQ(ConvertVariant(Grid(0, 5, 1, 3)),
            "Array[0,4][1,3]:\r\n"
            "1,101,201,301,401\r\n"
            "2,102,202,302,402\r\n"
            "3,103,203,303,403\r\n");
  // 13 columns and 11 rows: 12 columns, 10 rows and both markers.
  std::string expected = "Array[0,12][0,10]:\r\n";
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 12; ++c) {
      if (c > 0) expected += ',';
      expected += std::to_string(100 * c + r);
    }
    expected += "...\r\n";
  }
  expected += " ......";
  EXPECT_EQ(ConvertVariant(Grid(0, 13, 0, 11)), expected);
  // Not rectangular: a column with other bounds, or a column that is no array.
  Variant ragged = Grid(0, 3, 0, 2);
  ragged.SetElem(2, IntArray(0, {1}));
  EXPECT_EQ(ConvertVariant(ragged), "undefined array");
  ragged.SetElem(2, Variant(1));
  EXPECT_EQ(ConvertVariant(ragged), "undefined array");
}

// columns x rows x layers with element (c, r, l) = 100 c + 10 r + l.
Variant Cube(int32_t cols, int32_t rows, int32_t layers) {
  // Columns hold rows and rows hold layers. Each inner array is filled before it is stored, so the
  // result does not depend on whether SetElem copies.
  Variant v = rtl::VarArrayCreate(0, cols - 1);
  for (int32_t c = 0; c < cols; ++c) {
    Variant col = rtl::VarArrayCreate(0, rows - 1);
    for (int32_t r = 0; r < rows; ++r) {
      Variant cell = rtl::VarArrayCreate(0, layers - 1);
      for (int32_t l = 0; l < layers; ++l) cell.SetElem(l, Variant(100 * c + 10 * r + l));
      col.SetElem(r, cell);
    }
    v.SetElem(c, col);
  }
  return v;
}

TEST(ConvertVariant, ThreeLevels) {
  EXPECT_EQ(ConvertVariant(Cube(2, 2, 2)),
            "Array[0,1][0,1][0,1]:\r\n"
            "layer 0:\r\n0,100\r\n10,110\r\n"
            "layer 1:\r\n1,101\r\n11,111\r\n");
  EXPECT_EQ(ConvertVariant(Cube(1, 1, 4)),
            "Array[0,0][0,0][0,3]:\r\n"
            "layer 0:\r\n0\r\nlayer 1:\r\n1\r\nlayer 2:\r\n2\r\n ... more layers");
  std::string expected = "Array[0,0][0,10][0,0]:\r\nlayer 0:\r\n";
  for (int r = 0; r < 10; ++r) {
    expected += std::to_string(10 * r);
    expected += "\r\n";
  }
  expected += " ......\r\n";
  EXPECT_EQ(ConvertVariant(Cube(1, 11, 1)), expected);
  Variant ragged = Cube(2, 2, 2);
  Variant col = ragged.Elem(1);
  // Only the last cell differs, with 3 layers instead of 2, so a check of the first column or row
  // alone would miss it.
  col.SetElem(1, IntArray(0, {1, 2, 3}));
  ragged.SetElem(1, col);
  EXPECT_EQ(ConvertVariant(ragged), "undefined array");
}

// ---------------------------------------------------------------- scanners

struct ScanCase {
  std::string text;
  int32_t from;
  // A double holds each 32-bit integer exactly, so the cast back in the tests loses nothing. The
  // end field is the expected position after the call, counted from 1.
  double value;
  int32_t end;
};

std::ostream& operator<<(std::ostream& os, const ScanCase& c) {
  return os << "\"" << c.text.substr(0, 40) << "\" from " << c.from;
}

TEST(ScanIntAt, DigitsSignsAndPositions) {
  // Reading stops on the first character that does not belong: "+17a" gives 17 and position 4. A
  // sign alone is consumed although the value is 0. Blanks alone leave the position on the last
  // blank, 3 and not 4. A start at Length + 1 is allowed and reads nothing.
  const ScanCase cases[] = {
      {"   ", 1, 0, 3},          {"+17a", 1, 17, 4},     {"-42", 1, -42, 4},
      {"  12 ", 1, 12, 5},       {"abc", 1, 0, 1},       {"-x", 1, 0, 2},
      {"x12", 2, 12, 4},         {"12", 3, 0, 3},        {"7", 1, 7, 2},
      // 32-bit wrap-around.
      {"4294967295", 1, -1, 11}, {"2147483648", 1, -2147483648.0, 11},
      {"-2147483648", 1, -2147483648.0, 12}, {"4294967296", 1, 0, 11},
      // Outside 1..Length+1: nothing read.
      {"12", 0, 0, 0},           {"12", -5, 0, -5},      {"12", 4, 0, 4},
      {"", 1, 0, 1},
  };
  for (const ScanCase& c : cases) {
    int32_t pos = c.from;
    EXPECT_EQ(ScanIntAt(c.text, pos), static_cast<int32_t>(c.value)) << c;
    EXPECT_EQ(pos, c.end) << c;
  }
}

TEST(ScanHexAt, DigitsAndDollar) {
  // A "$" is accepted at position 1 only; at position 2 or behind blanks it ends the scan with 0.
  // With nine digits the leading one is shifted out of the 32 bits, so "100000000" gives 0.
  const ScanCase cases[] = {
      {"$1f", 1, 31, 4},  {"x$1f", 2, 0, 2},        {"ff", 1, 255, 3},    {"FFFFFFFF", 1, -1, 9},
      {"100000000", 1, 0, 10}, {" 1A ", 1, 26, 4},  {"  $1f", 1, 0, 3},   {"12g", 1, 18, 3},
      {"$", 1, 0, 2},     {"ab", 3, 0, 3},          {"ab", 4, 0, 4},      {"ab", 0, 0, 0},
      {"", 1, 0, 1},
  };
  for (const ScanCase& c : cases) {
    int32_t pos = c.from;
    EXPECT_EQ(ScanHexAt(c.text, pos), static_cast<int32_t>(c.value)) << c;
    EXPECT_EQ(pos, c.end) << c;
  }
}

// Input and expected outcome of one scan. allowExp decides whether "E" belongs to the number or
// ends it; mode selects the decimal separator, with dsBoth taking either point or comma.
struct FloatCase {
  std::string text;
  bool allowExp;
  int32_t mode;
  int32_t from;
  double value;
  int32_t end;
};

TEST(ScanFloatAt, StateMachine) {
  const double maxD = static_cast<double>(uc_MaxDouble);
  // Some characters end the number and some spoil it. In "12 34" the blank ends it, value 12; in
  // "1E 5" a blank where exponent digits are due gives 0. In both the position rests on the blank
  // itself. The first case traced: two blanks, "-12.5e3", then "x" at 10.
  const FloatCase cases[] = {
      {"  -12.5e3x", true, dsBoth, 1, -12500, 10},
      {"1,5;2", true, dsComma, 1, 1.5, 4},
      {"1,5;2", true, dsDot, 1, 1, 2},
      {"1,25", false, dsBoth, 1, 1.25, 5},
      {"5.", true, dsDot, 1, 5, 3},
      {"-", true, dsDot, 1, 0, 2},
      {"1e5", false, dsDot, 1, 1, 2},
      {"1e5", true, dsDot, 1, 100000, 4},
      {"1E99999", true, dsDot, 1, maxD, 8},
      {"-1E99999", true, dsDot, 1, -maxD, 9},
      {"1E-99999", true, dsDot, 1, 0, 9},
      {"1.5", true, dsSystem, 1, 1, 2},  // mode 0: no decimal separator
      {"1.5", true, 7, 1, 1, 2},
      {"1.5,3", true, dsBoth, 1, 0, 4},  // a second separator is an error
      {"   ", true, dsDot, 1, 0, 4},
      {"- 5", true, dsDot, 1, 0, 2},
      {"12 34", true, dsDot, 1, 12, 3},
      {"+5", true, dsDot, 1, 5, 3},
      {".5", true, dsDot, 1, 0.5, 3},
      {"-.5", true, dsDot, 1, -0.5, 4},
      {".", true, dsDot, 1, 0, 2},
      {"ab3.5", true, dsDot, 3, 3.5, 6},
      {"1.5E3.2", true, dsDot, 1, 1500, 6},
      {"2.5e-7", true, dsDot, 1, 2.5e-7, 7},
      {"1E 5", true, dsDot, 1, 0, 3},
      {"1E+-5", true, dsDot, 1, 0, 4},
      {"1EE", true, dsDot, 1, 0, 3},
      {"E5", true, dsDot, 1, 0, 1},
      // A dangling "E" or exponent sign: the mantissa's value.
      {"1E", true, dsDot, 1, 1, 3},
      {"2.5e-x", true, dsDot, 1, 2.5, 6},
      {"5.E+", true, dsDot, 1, 5, 5},
      // No mantissa digits before the exponent: the conversion fails, 0.
      {".E5", true, dsDot, 1, 0, 4},
      // Outside 1..Length+1: nothing read.
      {"12", true, dsDot, 3, 0, 3},
      {"12", true, dsDot, 4, 0, 4},
      {"12", true, dsDot, 0, 0, 0},
      {"12", true, dsDot, -1, 0, -1},
      {"", true, dsDot, 1, 0, 1},
  };
  for (const FloatCase& c : cases) {
    int32_t pos = c.from;
    EXPECT_EQ(ScanFloatAt(c.text, c.allowExp, c.mode, pos), c.value) << "\"" << c.text << "\" mode " << c.mode;
    EXPECT_EQ(pos, c.end) << "\"" << c.text << "\" mode " << c.mode;
  }
}

TEST(ScanFloatAt, ExponentDigitsAreKeptUpTo4200) {
  // 1 followed by 4300 zeros is 1e4300, within the 80-bit range only with a
  // negative exponent of at least 4300 - 4932.
  const std::string mantissa = "1" + std::string(4300, '0');
  int32_t pos = 1;
  // 1e4300 * 1e-4200 = 1e100; EXPECT_DOUBLE_EQ leaves room for rounding in the scaling. The
  // position is 4301 mantissa characters plus 6 for "E-4200" plus 1.
  EXPECT_DOUBLE_EQ(ScanFloatAt(mantissa + "E-4200", true, dsDot, pos), 1e100);
  EXPECT_EQ(pos, static_cast<int32_t>(mantissa.size()) + 7);
  // The digit that would make 4201 is consumed but not kept: 1e4300 * 1e-420.
  pos = 1;
  // The product 1e3880 is far above the range of double and is clamped; keeping the fourth digit
  // would have given 1e99 instead.
  EXPECT_EQ(ScanFloatAt(mantissa + "E-4201", true, dsDot, pos), static_cast<double>(uc_MaxDouble));
  EXPECT_EQ(pos, static_cast<int32_t>(mantissa.size()) + 7);
}

TEST(ScanFloatAt, SaturatesAndClamps) {
  const double maxD = static_cast<double>(uc_MaxDouble);
  // The exponent accumulator saturates instead of overflowing.
  const std::string nines(40, '9');
  int32_t pos = 1;
  EXPECT_EQ(ScanFloatAt("1E" + nines, true, dsDot, pos), maxD);
  EXPECT_EQ(pos, 43);
  pos = 1;
  EXPECT_EQ(ScanFloatAt("1E-" + nines, true, dsDot, pos), 0.0);
  // A mantissa beyond the 80-bit range clamps to +-uc_MaxDouble.
  const std::string huge = "1" + std::string(5000, '0');
  pos = 1;
  EXPECT_EQ(ScanFloatAt(huge, false, dsDot, pos), maxD);
  EXPECT_EQ(pos, 5002);
  pos = 1;
  EXPECT_EQ(ScanFloatAt("-" + huge + ".5", false, dsDot, pos), -maxD);
  // Between uc_MaxDouble and the largest double: clamped too.
  pos = 1;
  EXPECT_EQ(ScanFloatAt("1.75e308", true, dsDot, pos), maxD);
  pos = 1;
  // 1.7e308 passes unchanged while 1.75e308 above is clamped, so the two cases enclose the limit
  // from both sides.
  EXPECT_EQ(ScanFloatAt("1.7e308", true, dsDot, pos), 1.7e308);
}

}  // namespace
