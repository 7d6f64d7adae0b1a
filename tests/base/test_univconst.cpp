/*
 * Checks the constants of base/Orvo_univconst.h in two ways: against decimal literals with a
 * tolerance of one representable step, and against std::numbers and std::numeric_limits, mostly
 * for exact equality. Further tests convert the smallest and largest values to double and float
 * and look at the stored bits. The table of ln n! is compared with a few literals and then, entry
 * by entry, with std::lgamma.
 */
#include "base/Orvo_univconst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

namespace {

using namespace orvo;

// True when a and b are equal or adjacent long double values.
bool WithinOneUlp(long double a, long double b) {
  // nextafter moves one step from a towards b, so the order of the arguments does not matter. A
  // NaN on either side gives false.
  return a == b || std::nextafter(a, b) == b;
}

struct ConstCase {
  const char* name;
  long double value;
  long double published;  // the published decimal, as the nearest long double
};

TEST(UnivConst, MatchPublishedDecimalsWithinOneUlp) {
  // The limits are rounded decimals, and their logarithms belong to those decimals: uc_lnMaxDouble
  // is ln(1.7e308) = 709.7268, not the logarithm of the largest double, 709.7827. Changing a limit
  // therefore means changing its logarithm too. The literals need the L suffix, because 1.1e4932
  // is far outside the range of double.
  const ConstCase cases[] = {
      {"uc_e", uc_e, 2.71828182845904523521L},
      {"uc_etom1", uc_etom1, 0.367879441171442321610L},
      {"uc_lg2", uc_lg2, 0.301029995663981195199L},
      {"uc_lg5", uc_lg5, 0.698970004336018804801L},
      {"uc_lge", uc_lge, 0.434294481903251827645L},
      {"uc_lgPi", uc_lgPi, 0.497149872694133854368L},
      {"uc_ln10", uc_ln10, 2.30258509299404568404L},
      {"uc_ln2", uc_ln2, 0.693147180559945309374L},
      {"uc_lnPi", uc_lnPi, 1.14472988584940017407L},
      {"uc_PiH", uc_PiH, 1.57079632679489661926L},
      {"uc_PiSqr", uc_PiSqr, 9.86960440108935861854L},
      {"uc_Pitom1", uc_Pitom1, 0.318309886183790671511L},
      {"uc_sqrt2", uc_sqrt2, 1.41421356237309504887L},
      {"uc_sqrt2pi", uc_sqrt2pi, 2.50662827463100050225L},
      {"uc_sqrt2pitom1", uc_sqrt2pitom1, 0.398942280401432677927L},
      {"uc_GoldenR", uc_GoldenR, 1.61803398874989484810L},
      {"uc_MinReal", uc_MinReal, 2.9e-39L},
      {"uc_MaxReal", uc_MaxReal, 1.7e38L},
      {"uc_MinSingle", uc_MinSingle, 1.5e-45L},
      {"uc_MaxSingle", uc_MaxSingle, 3.4e38L},
      {"uc_MinDouble", uc_MinDouble, 5.0e-324L},
      {"uc_MaxDouble", uc_MaxDouble, 1.7e308L},
      {"uc_MaxExtended", uc_MaxExtended, 1.1e4932L},
      {"uc_lnMinDouble", uc_lnMinDouble, -744.428132217636701284L},
      {"uc_lnMaxDouble", uc_lnMaxDouble, 709.726836893228241077L},
      {"uc_lnMaxExtended", uc_lnMaxExtended, 11356.4449888264376387L},
      {"uc_lnMinExtended", uc_lnMinExtended, -11398.8178615680581167L},
      {"uc_lnMaxInt64", uc_lnMaxInt64, 43.6682723752765544929L},
      {"uc_lnMinReal", uc_lnMinReal, -88.7361078897753533315L},
      {"uc_lnMaxReal", uc_lnMaxReal, 88.0288617848359063942L},
      {"uc_lnMinSingle", uc_lnMinSingle, -103.210864076623891401L},
      {"uc_lnMaxSingle", uc_lnMaxSingle, 88.7220089653958517012L},
  };
  for (const ConstCase& c : cases)
    EXPECT_TRUE(WithinOneUlp(c.value, c.published)) << c.name;
}

TEST(UnivConst, EqualTheCorrectlyRoundedStandardValues) {
  // std::numbers gives the long double nearest to each constant, and the
  // square root is correctly rounded, so these must match exactly.
  EXPECT_EQ(uc_e, std::numbers::e_v<long double>);
  EXPECT_EQ(uc_ln2, std::numbers::ln2_v<long double>);
  EXPECT_EQ(uc_ln10, std::numbers::ln10_v<long double>);
  EXPECT_EQ(uc_lge, std::numbers::log10e_v<long double>);
  EXPECT_EQ(uc_Pitom1, std::numbers::inv_pi_v<long double>);
  EXPECT_EQ(uc_PiH, std::numbers::pi_v<long double> / 2);  // halving is exact
  EXPECT_EQ(uc_sqrt2, std::numbers::sqrt2_v<long double>);
  EXPECT_EQ(uc_sqrt2, std::sqrt(2.0L));
  EXPECT_EQ(uc_GoldenR, std::numbers::phi_v<long double>);
  // The largest int64_t is 2^63 - 1, and 63 * ln 2 = 43.668 agrees with uc_lnMaxInt64 above.
  EXPECT_EQ(uc_MaxInt64, std::numeric_limits<int64_t>::max());
}

TEST(UnivConst, LimitsOfTheNumberTypes) {
  EXPECT_EQ(uc_MinExtended, std::numeric_limits<long double>::denorm_min());
  EXPECT_GT(uc_MinExtended, 0.0L);
  // The constant is a decimal rounded down from the true maximum, hence less and not equal.
  EXPECT_LT(uc_MaxExtended, std::numeric_limits<long double>::max());

  // As a double, uc_MinDouble is the smallest denormal: bit pattern 1. A build
  // that flushes denormals to zero fails here.
  const volatile double minDouble = static_cast<double>(uc_MinDouble);
  const double d = minDouble;
  uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  EXPECT_EQ(bits, 1u);
  EXPECT_EQ(std::fpclassify(d), FP_SUBNORMAL);

  // The same check for float: 1.5e-45 rounds to the smallest denormal, 2^-149, about 1.4e-45.
  const volatile float minSingle = static_cast<float>(uc_MinSingle);
  const float f = minSingle;
  uint32_t fbits = 0;
  std::memcpy(&fbits, &f, sizeof fbits);
  EXPECT_EQ(fbits, 1u);

  EXPECT_EQ(static_cast<double>(uc_MaxDouble), 1.7e308);
  EXPECT_EQ(static_cast<float>(uc_MaxSingle), 3.4e38f);
}

TEST(UnivConst, LnFactorialEntries) {
  // The index is n itself, so 0 to 1000 needs 1001 entries. ASSERT stops the test before a shorter
  // table is read out of bounds.
  ASSERT_EQ(uc_LnFactorial.size(), 1001u);
  EXPECT_EQ(uc_LnFactorial[0], 0.0);
  EXPECT_EQ(uc_LnFactorial[1], 0.0);
  EXPECT_EQ(uc_LnFactorial[2], 0.693147180559945);
  // ln 6 = 1.7917594692280550008...: rounding ln 6 through a double first
  // (1.79175946922805495...) would give ...805.
  EXPECT_EQ(uc_LnFactorial[3], 1.79175946922806);
  EXPECT_EQ(uc_LnFactorial[4], 3.17805383034795);
  EXPECT_EQ(uc_LnFactorial[1000], 5912.12817848816);
}

TEST(UnivConst, LnFactorialIsWithinHalfAUnitOfTheFifteenthDigit) {
  // Starts at 2 because ln 0! and ln 1! are 0, for which log10 has no finite value.
  for (int n = 2; n <= 1000; ++n) {
    // lgamma(n + 1) is ln n!, computed in long double so that its own error stays well below the
    // tolerance.
    const long double exact = std::lgamma(static_cast<long double>(n) + 1.0L);
    const long double entry = uc_LnFactorial[static_cast<size_t>(n)];
    // The value of the 15th significant digit: ln 3! = 1.79 has exponent 0 and gives 1e-14, ln
    // 1000! = 5912.1 has exponent 3 and gives 1e-11.
    const long double unit = std::pow(10.0L, std::floor(std::log10(exact)) - 14.0L);
    // Half a unit of the 15th digit, plus the double rounding of the literal.
    const long double slack = 0.5L * unit + std::abs(exact) * 1.2e-16L;
    EXPECT_LE(std::abs(entry - exact), slack) << "n = " << n;
  }
}

}  // namespace
