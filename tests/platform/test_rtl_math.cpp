/*
 * Checks the floating-point guard, the checked arithmetic helpers, rounding and truncation, and
 * the pseudo-random generator. The guard tests run an operation that sets a processor status flag
 * and then call Check, which turns the flag into an exception. The rounding tests concentrate on
 * ties and on the edges of the integer types. The generator tests set the global RandSeed first,
 * since each draw replaces it and the sequence depends on nothing else.
 */
#include "platform/rtl_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/rtl_sysutils.h"

namespace {

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

// ---- floating-point guard ----
// Volatile operands keep the compiler from folding the faulting operations.

volatile double vZero = 0.0;
// Storing results in the volatile vSink also keeps the operations from being dropped as unused.
volatile double vOne = 1.0;
volatile double vBig = 1e308;
volatile double vTiny = 1e-308;
volatile double vSink = 0.0;

TEST(FPGuard, RaisesForTheFaultThatOccurred) {
  {
    rtl::TFPGuard guard;
    vSink = vOne / vZero;
    EXPECT_THROW(guard.Check(), rtl::EZeroDivide);
  }
  {
    rtl::TFPGuard guard;
    // 0/0 is an invalid operation, not a division by zero, so it raises a different class from 1/0
    // above.
    vSink = vZero / vZero;
    EXPECT_THROW(guard.Check(), rtl::EInvalidOp);
  }
  {
    rtl::TFPGuard guard;
    // 1e308 squared is about 1e616, far above the largest double of about 1.8e308.
    vSink = vBig * vBig;
    EXPECT_THROW(guard.Check(), rtl::EOverflow);
  }
  {
    rtl::TFPGuard guard;
    vSink = std::sqrt(-vOne);
    EXPECT_THROW(guard.Check(), rtl::EInvalidOp);
  }
}

TEST(FPGuard, IgnoresInexactAndUnderflowAndClearsOnEntryAndAfterACheck) {
  vSink = vOne / vZero;  // a fault before the guard opens does not count
  rtl::TFPGuard guard;
  vSink = vOne / 3.0;         // inexact
  vSink = vTiny * vTiny;      // underflow
  EXPECT_NO_THROW(guard.Check());

  vSink = vOne / vZero;
  EXPECT_THROW(guard.Check(), rtl::EZeroDivide);
  EXPECT_NO_THROW(guard.Check());  // the flag was cleared by the check that raised it
}

TEST(FPGuard, FaultsAreMathErrors) {
  rtl::TFPGuard guard;
  vSink = vBig * vBig;
  // EXPECT_THROW also accepts derived classes, so this shows that code catching EMathError sees an
  // overflow too.
  EXPECT_THROW(guard.Check(), rtl::EMathError);
}

TEST(CheckedHelpers, RaiseOnBadOperands) {
  // No guard is open here: the helpers raise by themselves.
  EXPECT_THROW(rtl::FDiv(1.0L, 0.0L), rtl::EZeroDivide);
  EXPECT_THROW(rtl::FDiv(0.0L, 0.0L), rtl::EInvalidOp);
  EXPECT_EQ(rtl::FDiv(1.0L, 4.0L), 0.25L);
  // The logarithm has a pole at 0, which counts as a division by zero; negative operands and NaN
  // are invalid.
  EXPECT_THROW(rtl::FLn(0.0L), rtl::EZeroDivide);
  EXPECT_THROW(rtl::FLn(-1.0L), rtl::EInvalidOp);
  EXPECT_THROW(rtl::FLn(kNaN), rtl::EInvalidOp);
  EXPECT_EQ(rtl::FLn(1.0L), 0.0L);
  EXPECT_THROW(rtl::FSqrt(-1.0L), rtl::EInvalidOp);
  EXPECT_EQ(rtl::FSqrt(6.25L), 2.5L);
}

// ---- rounding and truncation ----

TEST(Round, HalvesGoToTheEvenNeighbour) {
  struct Case {
    long double x;
    int64_t expected;
  };
  const Case cases[] = {
      {2.5L, 2},   {3.5L, 4},   {-2.5L, -2}, {-3.5L, -4}, {0.5L, 0},   {-0.5L, 0},
      {1.5L, 2},   {2.4999L, 2}, {2.5001L, 3}, {-2.6L, -3}, {0.0L, 0},
      {4503599627370497.5L, 4503599627370498},  // beyond double precision, exact in extended
      {-9223372036854775808.0L, std::numeric_limits<int64_t>::min()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rtl::Round(c.x), c.expected) << static_cast<double>(c.x);
  // The range check applies to the rounded value. 2147483647.4 rounds down to the maximum, and the
  // tie -2147483648.5 goes to the even minimum.
  EXPECT_EQ(rtl::Round32(2147483647.4L), 2147483647);
  EXPECT_EQ(rtl::Round32(-2147483648.5L), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(rtl::Round32(-2.5L), -2);
}

TEST(Round, NaNAndOutOfRangeRaiseInvalidOp) {
  // 9223372036854775808 is 2^63, one above the largest int64_t. The last value is -(2^63 + 2048),
  // the nearest double below the minimum.
  for (long double x : {kNaN, kInf, -kInf, 9223372036854775808.0L, -9223372036854777856.0L})
    EXPECT_THROW(rtl::Round(x), rtl::EInvalidOp) << static_cast<double>(x);
  // 2147483647.5 is a tie whose even neighbour is 2147483648, already out of range, unlike
  // 2147483647.4 in the test above.
  for (long double x : {kNaN, 2147483647.5L, 2147483648.0L, -2147483649.0L, 1e10L})
    EXPECT_THROW(rtl::Round32(x), rtl::EInvalidOp) << static_cast<double>(x);
}

TEST(Truncation, TruncFracIntFloorCeil) {
  EXPECT_EQ(rtl::Trunc(2.7L), 2);
  EXPECT_EQ(rtl::Trunc(-2.7L), -2);
  // Dropping the fraction first gives -2147483648, which still fits, although the operand itself
  // lies below the minimum.
  EXPECT_EQ(rtl::Trunc32(-2147483648.9L), std::numeric_limits<int32_t>::min());
  EXPECT_THROW(rtl::Trunc32(2147483648.0L), rtl::EInvalidOp);
  EXPECT_THROW(rtl::Trunc(kNaN), rtl::EInvalidOp);
  EXPECT_THROW(rtl::Trunc(1e19L), rtl::EInvalidOp);

  EXPECT_EQ(rtl::Int(-2.75L), -2.0L);
  EXPECT_EQ(rtl::Int(2.75L), 2.0L);
  // Frac keeps the sign of its operand, so Int and Frac add up to it: -2.0 + -0.75 = -2.75.
  EXPECT_EQ(rtl::Frac(-2.75L), -0.75L);
  EXPECT_EQ(rtl::Frac(2.75L), 0.75L);
  EXPECT_EQ(rtl::Int(1e30L), 1e30L);  // beyond the integer types, still exact
  EXPECT_EQ(rtl::Frac(1e30L), 0.0L);

  EXPECT_EQ(rtl::Floor(2.5L), 2);
  // Floor goes towards minus infinity and so differs from Trunc for negative fractions: -2.5 gives
  // -3, not -2.
  EXPECT_EQ(rtl::Floor(-2.5L), -3);
  EXPECT_EQ(rtl::Floor(-3.0L), -3);
  EXPECT_EQ(rtl::Ceil(2.5L), 3);
  EXPECT_EQ(rtl::Ceil(-2.5L), -2);
  EXPECT_EQ(rtl::Ceil(4.0L), 4);
  EXPECT_THROW(rtl::Floor(kNaN), rtl::EInvalidOp);
  EXPECT_THROW(rtl::Ceil(kInf), rtl::EInvalidOp);
}

// ---- run-time generator ----
// Expected values computed independently with Python integers:
//   seed = (seed * 134775813 + 1) % 2**32
//   Random()  = seed / 2**32          (exact in a double)
//   Random(n) = (seed * n) >> 32
// seeds printed as signed 32-bit values.

struct GeneratorCase {
  int32_t start;
  int32_t seeds[5];
  double randoms[5];
  int32_t random100[5];
};

// From seed 0 the first step gives 0 * 134775813 + 1 = 1, and Random() returns 1 / 2^32. The
// second gives 134775814, so Random(100) is 13477581400 >> 32 = 3. Negative seeds are states of
// 2^31 or more: -596792289 stands for 3698175007.
const GeneratorCase kGenerator[] = {
    {0,
     {1, 134775814, -596792289, 870078620, 1172187917},
     {2.3283064365386963e-10, 0.031379939522594213, 0.8610484672244638, 0.20258096512407064,
      0.2729212671983987},
     {0, 3, 86, 20, 27}},
    {123456789,
     {-1959668374, 1699992339, 1678830432, 145889505, -816414618},
     {0.5437291511334479, 0.39581031049601734, 0.390883170068264, 0.03396754735149443,
      0.8099136590026319},
     {54, 39, 39, 3, 80}},
};

TEST(Generator, RawSeedsArePinned) {
  for (const GeneratorCase& c : kGenerator) {
    rtl::RandSeed = c.start;
    for (int32_t expected : c.seeds) {
      rtl::Random();
      EXPECT_EQ(rtl::RandSeed, expected) << "start " << c.start;
    }
  }
}

TEST(Generator, RandomValuesArePinned) {
  for (const GeneratorCase& c : kGenerator) {
    rtl::RandSeed = c.start;
    for (double expected : c.randoms) {
      const long double r = rtl::Random();
      EXPECT_EQ(static_cast<double>(r), expected) << "start " << c.start;
      EXPECT_GE(r, 0.0L);
      EXPECT_LT(r, 1.0L);
    }
  }
}

TEST(Generator, RandomRangeValuesArePinned) {
  for (const GeneratorCase& c : kGenerator) {
    rtl::RandSeed = c.start;
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(rtl::Random(100), c.random100[i]) << "start " << c.start;
      // A ranged draw moves the seed exactly as Random() does, so both kinds can be mixed without
      // shifting the sequence.
      EXPECT_EQ(rtl::RandSeed, c.seeds[i]);
    }
  }
}

// The draw must still happen, or a range that turns out empty would change the values that follow
// it.
TEST(Generator, NonPositiveRangeGivesZeroButStillDraws) {
  rtl::RandSeed = 0;
  EXPECT_EQ(rtl::Random(0), 0);
  EXPECT_EQ(rtl::RandSeed, 1);
  EXPECT_EQ(rtl::Random(-5), 0);
  EXPECT_EQ(rtl::RandSeed, 134775814);
}

}  // namespace
