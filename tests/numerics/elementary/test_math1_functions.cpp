/*
 * Pins down the elementary integer, rounding, scaling and summation functions, largely through
 * tables of inputs and expected results. The tables concentrate on the limits: the smallest int32,
 * which has no positive counterpart, ties in rounding, arguments outside a lookup table, and NaN
 * or infinity. Some groups check functions against each other, such as the prime table against the
 * primality test and the factors against both primality and their product. Invalid input is
 * expected either as an rtl exception or as a reserved return value, depending on the function.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "base/Orvo_univconst.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();

// Returns the text of the exception that f raises, or a fixed text if it raises none. It catches
// the base class, so tests that care about the exact type check it separately.
template <class F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const rtl::Exception& e) {
    return e.Message;
  }
  return "(nothing raised)";
}

// ------------------------------------------------------------------ divisors

// Two reals without the decimals argument must not silently take the integer form.
template <class A, class B>
concept GcdCallable = requires(A a, B b) { orvo::GreatestCommonDivisor(a, b); };
static_assert(GcdCallable<int32_t, int32_t>);
static_assert(!GcdCallable<double, double>);

TEST(GreatestCommonDivisor, Reals) {
  // The third argument is the number of decimals that count, which is why the tolerance is 1e-3.
  // The steps are 1.5 = 2 * 0.6 + 0.3 and 0.6 = 2 * 0.3.
  EXPECT_NEAR(orvo::GreatestCommonDivisor(1.5, 0.6, 3), 0.3, 1e-3);
  EXPECT_NEAR(orvo::GreatestCommonDivisor(-1.5, 0.6, 3), 0.3, 1e-3);
  EXPECT_EQ(orvo::GreatestCommonDivisor(12.0, 18.0, 0), 6.0);
  EXPECT_EQ(orvo::GreatestCommonDivisor(0.0, 7.0, 2), 7.0);
  EXPECT_EQ(orvo::GreatestCommonDivisor(0.0, 0.0, 2), 0.0);
  // Quotients beyond the 32-bit range: 10^15 leaves 1 after division by 3.
  EXPECT_EQ(orvo::GreatestCommonDivisor(1e15, 3.0, 0), 1.0);
  for (double bad : {kNaN, kInf, -kInf}) {
    EXPECT_THROW(orvo::GreatestCommonDivisor(bad, 1.0, 2), rtl::EInvalidOp);
    EXPECT_THROW(orvo::GreatestCommonDivisor(1.0, bad, 2), rtl::EInvalidOp);
  }
}

TEST(GreatestCommonDivisor, QuotientRoundedUpDoesNotHang) {
  // x / y rounds up to an integer here, so x - Floor(x / y) * y is a tiny
  // negative number, which would make the pair cycle for ever.
  const double x = 1938043209699467.8, y = 3482264.2375716376;
  const double g = orvo::GreatestCommonDivisor(x, y, 12);
  // Returning at all is the main point; the exact divisor is left open within these bounds.
  EXPECT_GE(g, 0.0);
  EXPECT_LE(g, y);
}

TEST(GreatestCommonDivisor, IntegersAndArrays) {
  struct Case {
    int32_t a, b, gcd;
  };
  // The divisor is positive except where it would be 2^31, which an int32 cannot hold; there
  // kMinInt itself comes back. The loop runs both argument orders.
  const Case cases[] = {{12, -18, 6}, {0, 7, 7}, {0, 0, 0}, {-7, 0, 7}, {17, 5, 1},
                        {kMinInt, 0, kMinInt}, {kMinInt, kMinInt, kMinInt}, {kMinInt, 6, 2},
                        {2147483647, kMinInt, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(orvo::GreatestCommonDivisor(c.a, c.b), c.gcd) << c.a << " " << c.b;
    EXPECT_EQ(orvo::GreatestCommonDivisor(c.b, c.a), c.gcd) << c.b << " " << c.a;
  }
  EXPECT_EQ(orvo::GreatestCommonDivisor(orvo::TIntArray{12, 18, -30}), 6);
  EXPECT_EQ(orvo::GreatestCommonDivisor(orvo::TIntArray{-4}), -4);  // one element: unchanged
  EXPECT_EQ(orvo::GreatestCommonDivisor(orvo::TIntArray{}), 0);
  EXPECT_EQ(orvo::GreatestCommonDivisor(orvo::TDoubleArray{12, 18, 30}, 2), 6.0);
  EXPECT_EQ(orvo::GreatestCommonDivisor(orvo::TDoubleArray{-2.5}, 2), -2.5);
  EXPECT_EQ(orvo::GreatestCommonDivisor(orvo::TDoubleArray{}, 2), 0.0);
}

TEST(Modr, TruncatedRemainderWithTheSignOfX) {
  // The quotient is cut towards zero: 5.5 / 2 = 2.75 becomes 2 and leaves 1.5, and -2.75 becomes
  // -2 and leaves -1.5. The sign of the divisor has no influence.
  EXPECT_EQ(orvo::modr(5.5, 2), 1.5);
  EXPECT_EQ(orvo::modr(-5.5, 2), -1.5);
  EXPECT_EQ(orvo::modr(5.5, -2), 1.5);
  EXPECT_NEAR(orvo::modr(7, 3), 1.0, 1e-15);
  EXPECT_THROW(orvo::modr(1, 0), rtl::EMathError);
  EXPECT_THROW(orvo::modr(0, 0), rtl::EMathError);
}

TEST(ProductConsecInts, Table) {
  struct Case {
    int32_t a, b;
    int64_t product;
  };
  // The product runs over the integers from the smaller to the larger argument, both included: 3 *
  // 4 * 5 = 60. Negative results are codes: -2 for a negative argument, -1 when the product
  // exceeds int64, as 25! does, while 20! still fits. Equal arguments at the int32 limit must not
  // step the loop index past it.
  const Case cases[] = {{5, 3, 60}, {3, 5, 60}, {0, 4, 0}, {-1, 3, -2}, {3, -1, -2}, {1, 25, -1},
                        {1, 20, 2432902008176640000LL}, {7, 7, 7}, {2147483647, 2147483647, 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(orvo::ProductConsecInts(c.a, c.b), c.product) << c.a << " " << c.b;
}

TEST(Factorial, RangeAndMessages) {
  EXPECT_EQ(orvo::Factorial(0), 1.0L);
  EXPECT_EQ(orvo::Factorial(1), 1.0L);
  EXPECT_EQ(orvo::Factorial(10), 3628800.0L);
  EXPECT_EQ(orvo::Factorial(20), 2432902008176640000.0L);
  // The constant table holds ln(n!) to 15 significant digits.
  EXPECT_NEAR(static_cast<double>(std::log(orvo::Factorial(1000))), orvo::uc_LnFactorial[1000], 1e-10);
  EXPECT_NEAR(static_cast<double>(std::log(orvo::Factorial(170))), orvo::uc_LnFactorial[170], 1e-11);
  EXPECT_EQ(MessageOf([] { orvo::Factorial(-1); }), "Factorial: negative argument");
  EXPECT_EQ(MessageOf([] { orvo::Factorial(1001); }), "Factorial: argument too big");
  EXPECT_THROW(orvo::Factorial(1001), orvo::EOrvoMath1Error);
}

// ------------------------------------------------------------------ primes

TEST(Primes, TableAndPrimalityAgree) {
  EXPECT_EQ(orvo::ListOfPrimes(1), 2);
  EXPECT_EQ(orvo::ListOfPrimes(2), 3);
  // The table is indexed from 1 and ends with the largest prime whose square fits an int32, so
  // trial division by its entries decides every int32. Indices outside it give 0.
  EXPECT_EQ(orvo::ListOfPrimes(4792), 46337);
  EXPECT_EQ(orvo::ListOfPrimes(0), 0);
  EXPECT_EQ(orvo::ListOfPrimes(4793), 0);
  // Walks along the table while n runs through the integers, moving on when n equals the current
  // entry. A missing, extra or misplaced entry therefore fails at that n, and the final index 4793
  // shows that the 4792 entries were all met.
  int32_t index = 1;
  for (int32_t n = 0; n <= 46337; ++n) {
    const bool inTable = orvo::ListOfPrimes(index) == n;
    ASSERT_EQ(orvo::IsPrime(n), inTable) << n;
    ASSERT_EQ(orvo::IsPrime(-n), inTable) << -n;
    if (inTable) ++index;
  }
  EXPECT_EQ(index, 4793);
  EXPECT_TRUE(orvo::IsPrime(2147483647));
  // Negative numbers are judged by their magnitude, which for this one cannot be formed in an
  // int32.
  EXPECT_FALSE(orvo::IsPrime(kMinInt));
  EXPECT_FALSE(orvo::IsPrime(2147117569));  // 46337 squared
}

TEST(Primes, FactorsAscendArePrimeAndMultiplyToN) {
  // A fixed seed gives the same numbers in each run, so a failure can be repeated.
  std::mt19937 gen(11);
  // Includes a pure power of two, the largest int32, which is prime, the square of the last table
  // prime, the product of the first nine primes, and 46338, just past the table.
  std::vector<int32_t> numbers{2, 3, 4, 360, 1 << 30, 2147483647, 2147117569, 223092870, 2147483646, 46338};
  for (int i = 0; i < 300; ++i) numbers.push_back(static_cast<int32_t>(gen() >> 1) + 2);
  for (int32_t n : numbers) {
    const orvo::TIntArray f = orvo::FindPrimeFactors(n);
    ASSERT_FALSE(f.empty()) << n;
    // Held in 64 bits so that the factors of a wrong list are less likely to wrap round to n.
    int64_t product = 1;
    for (size_t k = 0; k < f.size(); ++k) {
      ASSERT_TRUE(orvo::IsPrime(f[k])) << n;
      if (k > 0) {
        ASSERT_LE(f[k - 1], f[k]) << n;
      }
      product *= f[k];
    }
    ASSERT_EQ(product, n);
  }
  EXPECT_EQ(orvo::FindPrimeFactors(360), (orvo::TIntArray{2, 2, 2, 3, 3, 5}));
  EXPECT_EQ(orvo::FindPrimeFactors(2147483647), (orvo::TIntArray{2147483647}));
  // Numbers below 2 have no prime factors; the result is an empty list, not an error.
  EXPECT_TRUE(orvo::FindPrimeFactors(1).empty());
  EXPECT_TRUE(orvo::FindPrimeFactors(-12).empty());
}

TEST(CancelFraction, Table) {
  struct Case {
    int32_t n, d, n2, d2;
  };
  // Both parts are divided by the positive divisor and keep their signs: 12 / -18 becomes 2 / -3.
  // A zero on either side leaves the fraction alone. kMinInt over itself must give -1 / -1, so the
  // divisor has to be the magnitude 2^31; dividing by kMinInt would give 1 / 1.
  const Case cases[] = {{-6, 4, -3, 2},        {0, 5, 0, 5},   {1, 7, 1, 7},       {6, 0, 6, 0},
                        {12, -18, 2, -3},      {6, 1, 6, 1},   {-360, -84, -30, -7},
                        {kMinInt, kMinInt, -1, -1}, {kMinInt, 2, -1073741824, 1},
                        {2147483646, 2147483647, 2147483646, 2147483647}};
  for (const Case& c : cases) {
    int32_t n = c.n, d = c.d;
    orvo::CancelFraction(n, d);
    EXPECT_EQ(n, c.n2) << c.n << "/" << c.d;
    EXPECT_EQ(d, c.d2) << c.n << "/" << c.d;
  }
}

// ------------------------------------------------------------------ bits

TEST(Bits, TablesAndCodes) {
  // Zero passes as a power of two, so a caller that needs a non-zero value has to test for that
  // itself.
  EXPECT_TRUE(orvo::CheckPowerOfTwo(0));
  EXPECT_TRUE(orvo::CheckPowerOfTwo(1));
  EXPECT_TRUE(orvo::CheckPowerOfTwo(0x80000000u));
  EXPECT_FALSE(orvo::CheckPowerOfTwo(6));
  // Runs through the 256 byte values: bit k must reappear at position 7 - k, and the bit count is
  // recomputed by hand.
  for (int b = 0; b < 256; ++b) {
    const uint8_t r = orvo::BitReversal(static_cast<uint8_t>(b));
    for (int bit = 0; bit < 8; ++bit) ASSERT_EQ((b >> bit) & 1, (r >> (7 - bit)) & 1) << b;
    int count = 0;
    for (int bit = 0; bit < 8; ++bit) count += (b >> bit) & 1;
    ASSERT_EQ(orvo::CountBits(static_cast<uint8_t>(b)), count);
  }
  EXPECT_EQ(orvo::DecodeBit(0), 1);
  EXPECT_EQ(orvo::DecodeBit(7), 128);
  // Bit numbers outside 0 to 7 give 0, not a wrapped shift; DecodeLong does the same beyond 31.
  EXPECT_EQ(orvo::DecodeBit(8), 0);
  EXPECT_EQ(orvo::DecodeBit(-1), 0);
  EXPECT_EQ(orvo::DecodeLong(31), kMinInt);
  EXPECT_EQ(orvo::DecodeLong(4), 16);
  EXPECT_EQ(orvo::DecodeLong(32), 0);
  EXPECT_EQ(orvo::EncodeLong(8), 3);
  // The lowest set bit decides: 12 is binary 1100 and gives 2. Zero gives 31, the same as kMinInt,
  // so the result alone cannot tell the two apart.
  EXPECT_EQ(orvo::EncodeLong(12), 2);
  EXPECT_EQ(orvo::EncodeLong(0x40000000), 30);
  EXPECT_EQ(orvo::EncodeLong(0), 31);
  EXPECT_EQ(orvo::EncodeLong(kMinInt), 31);
}

// ------------------------------------------------------------------ logarithms and functions

TEST(Logarithms, DoubleQuotients) {
  // Compared without tolerance: exact powers have to give whole numbers despite the rounding of
  // the logarithm.
  EXPECT_EQ(orvo::lg(1000), 3.0);
  EXPECT_EQ(orvo::lg(1e-20), -20.0);
  EXPECT_EQ(orvo::lg(1e-6), -6.0);
  EXPECT_EQ(orvo::ld(8), 3.0);
  EXPECT_EQ(orvo::ld(0.5), -1.0);
  EXPECT_EQ(MessageOf([] { orvo::lg(0); }), "logarithm: invalid argument");
  EXPECT_THROW(orvo::lg(-1), rtl::EMathError);
  EXPECT_THROW(orvo::ld(0), rtl::EMathError);
}

TEST(Hyperbolic, ValuesAndFaults) {
  EXPECT_NEAR(orvo::sinh(1), 1.1752011936438014, 1e-15);
  EXPECT_NEAR(orvo::cosh(1), 1.5430806348152437, 1e-15);
  EXPECT_EQ(orvo::cosh(0), 1.0);
  EXPECT_THROW(orvo::sinh(1000), rtl::EMathError);   // Exp overflows the double
  EXPECT_THROW(orvo::cosh(-800), rtl::EMathError);   // Exp underflows to 0: 1/0
  // Large arguments saturate at 1 or -1, although sinh and cosh would raise an error there. At 40
  // the distance to 1 is about 4e-35, far below double precision.
  EXPECT_EQ(orvo::tgh(1e6), 1.0);
  EXPECT_EQ(orvo::tgh(-1e6), -1.0);
  EXPECT_EQ(orvo::tgh(40), 1.0);
  EXPECT_NEAR(orvo::tgh(0.5), std::tanh(0.5), 1e-16);
}

TEST(Trigonometric, TangentAndCotangent) {
  EXPECT_NEAR(orvo::tg(0.7853981633974483), 1.0, 1e-15);
  EXPECT_NEAR(orvo::cot(0.7853981633974483), 1.0, 1e-15);
  EXPECT_EQ(orvo::tg(0), 0.0);
  EXPECT_EQ(MessageOf([] { orvo::cot(0); }), "cotangens overflow");
}

TEST(Squash, LimiterShape) {
  // The second argument is the centre, the third the slope there and the fourth the limit, as the
  // tanh formula below shows. The function is 0 at the centre and reaches the limit far from it.
  EXPECT_EQ(orvo::Squash(3, 3, 2, 5), 0.0);
  EXPECT_EQ(orvo::Squash(1e6, 3, 2, 5), 5.0);
  EXPECT_EQ(orvo::Squash(-1e6, 3, 2, 5), -5.0);
  for (double x : {-2.0, 0.5, 4.0, 10.0}) {
    EXPECT_NEAR(orvo::Squash(x, 1, 2, 5), 5 * std::tanh(2 * (x - 1) / 5), 1e-14) << x;
  }
  // A limit of 0 means a division by zero. A NaN argument, in contrast, passes through without an
  // exception.
  EXPECT_THROW(orvo::Squash(1, 0, 1, 0), rtl::EMathError);
  EXPECT_TRUE(std::isnan(orvo::Squash(kNaN, 0, 1, 1)));
}

// ------------------------------------------------------------------ sign and integer rounding

TEST(IntegerRounding, SignumCeilingFloorAndLimits) {
  EXPECT_EQ(orvo::Signum(-0.5), -1);
  // Zero counts as positive, so the result is never 0 in these cases.
  EXPECT_EQ(orvo::Signum(0), 1);
  EXPECT_EQ(orvo::Signum(3), 1);
  struct Case {
    double x;
    int32_t ceil, floor;
  };
  // IntPos rounds up and IntNeg down, also for negatives: -2.5 gives -2 and -3. The last two
  // inputs are fractions whose rounded values just reach the int32 limits; 2147483647.5 below
  // would round up past them.
  const Case cases[] = {{2.5, 3, 2}, {-2.5, -2, -3}, {3, 3, 3}, {2.4, 3, 2}, {-0.1, 0, -1}, {3.5, 4, 3},
                        {2147483646.5, 2147483647, 2147483646}, {-2147483647.5, -2147483647, kMinInt}};
  for (const Case& c : cases) {
    EXPECT_EQ(orvo::IntPos(c.x), c.ceil) << c.x;
    EXPECT_EQ(orvo::IntNeg(c.x), c.floor) << c.x;
  }
  EXPECT_THROW(orvo::IntPos(2147483647.5), rtl::EInvalidOp);
  EXPECT_THROW(orvo::IntNeg(kNaN), rtl::EInvalidOp);

  // Ties go to the even number, so 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(orvo::RoundLimit(2.5, 0, 10), 2);
  EXPECT_EQ(orvo::RoundLimit(3.5, 0, 10), 4);
  // 1e30 fits no int64, so the limits have to be applied before the conversion. With the full
  // int64 range the result must be the exact maximum, which a double cannot represent.
  EXPECT_EQ(orvo::RoundLimit(1e30, 0, 100), 100);
  EXPECT_EQ(orvo::RoundLimit(-1e30, -5, 5), -5);
  EXPECT_EQ(orvo::RoundLimit(1e30, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()),
            std::numeric_limits<int64_t>::max());
  EXPECT_EQ(orvo::RoundLimit(7, 10, 5), 10);  // low is tested first
  EXPECT_THROW(orvo::RoundLimit(kNaN, 0, 1), rtl::EInvalidOp);
}

TEST(Series125, RoundingTable) {
  struct Case {
    double x, neg, pos, nearest;
  };
  // neg and pos are the neighbours in the series 1, 2, 5, 10 at or below and at or above x, so -3
  // lies between -5 and -2. Members of the series stay unchanged. nearest does not go by distance
  // alone: 3 goes up to 5 although 2 is closer, while 250 goes down to 200.
  const Case cases[] = {
      {0, 0, 0, 0},         {1, 1, 1, 1},           {100, 100, 100, 100}, {3, 2, 5, 5},
      {-3, -5, -2, -5},     {2, 2, 2, 2},           {-2, -2, -2, -2},     {5, 5, 5, 5},
      {-5, -5, -5, -5},     {20, 20, 20, 20},       {-20, -20, -20, -20}, {50, 50, 50, 50},
      {-50, -50, -50, -50}, {7, 5, 10, 5},          {1.4, 1, 2, 1},       {250, 200, 500, 200},
      {0.3, 0.2, 0.5, 0.2}, {12, 10, 20, 10},       {0.002, 0.002, 0.002, 0.002},
      {9.5, 5, 10, 10},     {-7, -10, -5, -5},      {2e6, 2e6, 2e6, 2e6},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(orvo::RoundNeg125(c.x), c.neg) << c.x;
    EXPECT_DOUBLE_EQ(orvo::RoundPos125(c.x), c.pos) << c.x;
    EXPECT_DOUBLE_EQ(orvo::Round125(c.x), c.nearest) << c.x;
  }
  EXPECT_EQ(orvo::Round125(1.5), 2.0);
  EXPECT_EQ(orvo::RoundPos125(5), 5.0);  // not 10
  EXPECT_EQ(orvo::RoundPos125(20), 20.0);
  EXPECT_EQ(orvo::RoundNeg125(50), 50.0);
  EXPECT_EQ(orvo::RoundNeg125(-20), -20.0);
}

// ------------------------------------------------------------------ scale parameters

struct Scale {
  long double start = 0, step = 0;
  uint16_t minor = 0;
};

Scale ScaleOf(int32_t ticks, long double from, long double to) {
  Scale s;
  // The last three arguments are filled in by the call; the struct lets the tests handle them as
  // one result.
  orvo::CalcScalePars(ticks, from, to, s.start, s.step, s.minor);
  return s;
}

void ExpectNearRel(long double got, long double want, const char* what) {
  // The small absolute part is needed where the expected value is 0 and a relative tolerance would
  // allow no deviation.
  EXPECT_LE(std::fabs(got - want), 1e-12L * std::fabs(want) + 1e-15L) << what << ": " << static_cast<double>(got);
}

TEST(CalcScalePars, Examples) {
  struct Case {
    int32_t ticks;
    long double from, to, start, step;
    uint16_t minor;
  };
  // The step is the 1-2-5 number at or below the range divided by the ticks: 1200 / 3 = 400 gives
  // 200. The start is the first multiple of it inside the range, 0.2 for 0.13 with step 0.1. If
  // from is above to, the step is negative. With zero or negative ticks the cases expect a step of
  // 1. Steps of 2 have 4 minor divisions, those of 1 or 5 usually 5.
  const Case cases[] = {
      {10, 0, 100, 0, 10, 5},       {5, 0.13L, 0.87L, 0.2L, 0.1L, 5}, {4, 10, 0, 10, -2, 4},
      {0, 0.5L, 3.7L, 1, 1, 5},     {0, 0, 50, 0, 1, 1},             {-3, 0.5L, 3.7L, 1, 1, 5},
      {3, 0, 1200, 0, 200, 4},      {3, 0, 2000, 0, 500, 5},      {2, 0, 50, 0, 20, 4},
  };
  for (const Case& c : cases) {
    const Scale s = ScaleOf(c.ticks, c.from, c.to);
    ExpectNearRel(s.start, c.start, "start");
    ExpectNearRel(s.step, c.step, "step");
    EXPECT_EQ(s.minor, c.minor) << c.ticks << " " << static_cast<double>(c.from);
  }
  // An empty range has no usable step; it returns the start with step 0.
  const Scale same = ScaleOf(5, 3, 3);
  EXPECT_EQ(same.start, 3.0L);
  EXPECT_EQ(same.step, 0.0L);
  EXPECT_EQ(same.minor, 1);
}

TEST(CalcScalePars, StepsTooSmallForTheStartReturn) {
  // Start + Step rounds back to Start in both cases; the start stays near From.
  const Scale a = ScaleOf(277, 7.28e21L, 7.28e21L + 1e4L);
  EXPECT_LE(std::fabs(a.start - 7.28e21L), 1e4L);
  // From 2^64 on, neighbouring extended values are 2 apart, so a step of 1 is half that spacing.
  const long double from = 0x1p64L + 2;
  const Scale b = ScaleOf(0, from, from + 100);
  EXPECT_LE(std::fabs(b.start - from), 2.0L);
}

// ------------------------------------------------------------------ TKahanSum

TEST(TKahanSum, CompensatesLostLowOrderParts) {
  auto sum = std::make_unique<orvo::TKahanSum>(nullptr);
  EXPECT_EQ(sum->ClassName(), "TKahanSum");
  EXPECT_EQ(sum->Sum(), 0.0);
  sum->Add(5);
  // The 5 added before must leave no trace, neither in the sum nor in the stored correction.
  sum->Reset();
  sum->Add(1);
  double plain = 1;
  // 1e-16 is less than half the spacing of doubles just above 1, so the plain sum stays at 1. Ten
  // million of them add up to 1e-9, which the compensated sum has to show.
  for (int i = 0; i < 10000000; ++i) {
    sum->Add(1e-16);
    plain += 1e-16;
  }
  EXPECT_DOUBLE_EQ(sum->Sum(), 1.000000001);
  EXPECT_EQ(plain, 1.0);
}

TEST(TKahanSum, OwnedByItsOwner) {
  auto owner = std::make_unique<rtl::TComponent>(nullptr);
  // The owner destroys its components, so the raw pointer is not deleted here.
  auto* sum = new orvo::TKahanSum(owner.get());
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Components(0), sum);
  // Creates the object from its class reference instead of its constructor; it must have the right
  // type and be registered with the owner as well.
  rtl::TComponent* made = rtl::CreateComponent(orvo::TKahanSum::StaticClass(), owner.get());
  EXPECT_EQ(made->ClassName(), "TKahanSum");
  EXPECT_EQ(owner->ComponentCount(), 2);
}

}  // namespace
