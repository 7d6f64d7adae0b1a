/*
 * Checks arithmetic on arrays of one to four dimensions: means, deviations, elementwise and scalar
 * operations, reciprocals, traces, squared differences and counts. Faulty input is reported
 * through codes, -1 for empty and -2 for a bad shape or range, while floating-point overflow
 * raises EOverflow and integer results wrap. Much of the file pins what an output holds after a
 * fault, which differs between copying, in-place and statistical routines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "numerics/elementary/Orvo_openarrays.h"
#include "platform/rtl_math.h"

namespace {

using namespace orvo;

// Integer members accept integer scalars only.
template <class A, class S>
concept CanScaleInPlace = requires(A& a, S s) { orvo::MultiplyArrayByScalar(a, s); };
// A requires expression turns a call that does not compile into false, so the assertions below can
// state that an overload must not exist.
template <class A, class S>
concept CanScaleCopy = requires(const A& a, S s, A& d) { orvo::MultiplyArrayByScalar(a, s, d); };
template <class A, class S>
concept CanInc = requires(A& a, S s) { orvo::IncArray(a, s); };
template <class A, class S>
concept CanAddScalar = requires(const A& a, S s, A& d) { orvo::AddScalarToArray(a, s, d); };
static_assert(!CanScaleInPlace<TIntArray, double>);
static_assert(!CanScaleInPlace<TInt3DArray, float>);
static_assert(!CanScaleCopy<TInt2DArray, double>);
static_assert(!CanInc<TInt4DArray, double>);
static_assert(!CanAddScalar<TIntArray, long double>);
static_assert(CanScaleInPlace<TIntArray, int32_t>);
static_assert(CanScaleInPlace<TDoubleArray, double>);
static_assert(CanScaleCopy<TDouble2DArray, double>);
// The restriction works one way: double arrays do accept integer scalars.
static_assert(CanInc<TDouble4DArray, int32_t>);

TEST(MeanArray, BoxesAndStatuses) {
  const TDoubleArray v{1, 2, 3, 4};
  double mean = 7.0;
  // Bounds are inclusive, so indices 1 to 2 average 2 and 3.
  EXPECT_EQ(MeanArray(v, 1, 2, mean), 0);
  EXPECT_EQ(mean, 2.5);
  mean = 7.0;
  // Reversed bounds are a fault here, not exchanged, and the old mean is overwritten with 0.
  EXPECT_EQ(MeanArray(v, 2, 1, mean), -2);
  EXPECT_EQ(mean, 0.0);
  EXPECT_EQ(MeanArray(v, 0, 4, mean), -2);
  EXPECT_EQ(MeanArray(TDoubleArray{}, 0, 0, mean), -1);
  const TInt2DArray m{{1, 2, 3}, {4, 5, 6}};
  // Bounds come as two corners, all lower indices first: (0, 1) to (1, 2) covers both rows and the
  // last two columns.
  EXPECT_EQ(MeanArray(m, 0, 1, 1, 2, mean), 0);
  EXPECT_EQ(mean, 4.0);  // 2, 3, 5, 6
  // A ragged array is refused even though the requested cell exists.
  EXPECT_EQ(MeanArray(TInt2DArray{{1, 2}, {3}}, 0, 0, 0, 0, mean), -2);
  const TIntArray big{INT32_MAX, INT32_MAX};
  EXPECT_EQ(MeanArray(big, 0, 1, mean), 0);  // converted, not wrapped
  EXPECT_EQ(mean, 2147483647.0);
}

TEST(MeanArray, SummationOrderOfThreeAndFourDimensions) {
  // Third index outermost: 1e16 + 1 rounds back to 1e16, then -1e16 + 1 gives 1.
  TDouble3DArray c(2, TDouble2DArray(1, TDoubleArray(2)));
  // Adding in storage order would cancel 1e16 first and give 2 / 4 = 0.5. The expected 0.25 also
  // needs each partial sum rounded to double, as extended precision would keep the first 1.
  c[0][0][0] = 1e16;
  c[1][0][0] = 1;
  c[0][0][1] = -1e16;
  c[1][0][1] = 1;
  double mean = 0;
  EXPECT_EQ(MeanArray(c, 0, 0, 0, 1, 0, 1, mean), 0);
  EXPECT_EQ(mean, 0.25);
  TDouble4DArray h(2, TDouble3DArray(1, TDouble2DArray(1, TDoubleArray(2))));
  h[0][0][0][0] = 1e16;
  h[1][0][0][0] = 1;
  h[0][0][0][1] = -1e16;
  h[1][0][0][1] = 1;
  EXPECT_EQ(MeanArray(h, 0, 0, 0, 0, 1, 0, 0, 1, mean), 0);
  EXPECT_EQ(mean, 0.25);
}

TEST(MeanArray, OverflowRaisesWithMeanZero) {
  double mean = 3.0;
  // The mean, 1e308, would fit in a double; it is the sum 2e308 that overflows.
  EXPECT_THROW(MeanArray(TDoubleArray{1e308, 1e308}, 0, 1, mean), rtl::EOverflow);
  EXPECT_EQ(mean, 0.0);
}

TEST(StdDevArray, SampleDeviation) {
  const TDoubleArray v{2, 4, 4, 4, 5, 5, 7, 9};
  double sd = -1;
  EXPECT_EQ(StdDevArray(v, 0, 7, sd), 0);
  // The mean is 5 and the squared deviations add up to 32, divided by n - 1 = 7.
  const double expected = std::sqrt(32.0 / 7.0);
  EXPECT_NEAR(sd, expected, 4 * std::numeric_limits<double>::epsilon() * expected);
  const TInt2DArray m{{2, 4, 4, 4}, {5, 5, 7, 9}};
  EXPECT_EQ(StdDevArray(m, 0, 0, 1, 3, sd), 0);
  EXPECT_NEAR(sd, expected, 4 * std::numeric_limits<double>::epsilon() * expected);
  sd = -1;
  // For a single element n - 1 is 0, yet the result is status 0 and deviation 0.
  EXPECT_EQ(StdDevArray(v, 3, 3, sd), 0);
  EXPECT_EQ(sd, 0.0);
  sd = -1;
  EXPECT_EQ(StdDevArray(v, 3, 2, sd), -2);
  EXPECT_EQ(sd, 0.0);
  // The outer level has one member, but the level below has none, which still counts as empty.
  TInt3DArray empty(1, TInt2DArray{});
  EXPECT_EQ(StdDevArray(empty, 0, 0, 0, 0, 0, 0, sd), -1);
}

TEST(StdDevArray, DeviationBeyondDoubleOverflows) {
  // Mean 0, deviation 1.7e308 * sqrt(2): in range only in extended precision.
  volatile double big = 1.7e308;
  double sd = -1;
  EXPECT_THROW(StdDevArray(TDoubleArray{big, -big}, 0, 1, sd), rtl::EOverflow);
  EXPECT_EQ(sd, 0.0);
}

TEST(CombineArrays, SizesAndFaultsLeaveTheResultAlone) {
  // The 42 is a marker: the failing calls, including the one that raises, must leave it in place.
  TDouble2DArray c{{42}};
  // 2 by 3 and 3 by 2 hold equally many cells, so comparing totals would not be enough.
  EXPECT_EQ(AddArrays(TDouble2DArray(2, TDoubleArray(3, 1)), TDouble2DArray(3, TDoubleArray(2, 1)), c), -2);
  EXPECT_EQ(AddArrays(TDouble2DArray{}, TDouble2DArray{{1}}, c), -1);
  EXPECT_EQ(SubtractArrays(TDouble2DArray{{1}}, TDouble2DArray{{}}, c), -1);
  EXPECT_EQ(MultiplyArraysElemw(TDouble2DArray{{1, 2}, {3}}, TDouble2DArray{{1, 2}, {3}}, c), -2);
  EXPECT_THROW(AddArrays(TDouble2DArray{{1e308, 1}}, TDouble2DArray{{1e308, 1}}, c), rtl::EOverflow);
  EXPECT_EQ(c, TDouble2DArray{{42}});

  TDouble3DArray a{{{1, 2}}, {{3, 4}}};
  EXPECT_EQ(AddArrays(a, a, a), 0);  // the output may be an input
  EXPECT_EQ(a, (TDouble3DArray{{{2, 4}}, {{6, 8}}}));
  TIntArray i;
  EXPECT_EQ(AddArrays(TIntArray{INT32_MAX, 1}, TIntArray{1, 2}, i), 0);
  EXPECT_EQ(i, (TIntArray{INT32_MIN, 3}));
  EXPECT_EQ(SubtractArrays(TIntArray{INT32_MIN, 1}, TIntArray{1, 2}, i), 0);
  EXPECT_EQ(i, (TIntArray{INT32_MAX, -1}));
  TInt2DArray p;
  // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits.
  EXPECT_EQ(MultiplyArraysElemw(TInt2DArray{{65536, 3}}, TInt2DArray{{65536, -4}}, p), 0);
  EXPECT_EQ(p, (TInt2DArray{{0, -12}}));
}

TEST(ScalarArithmetic, CopyingAndInPlace) {
  TIntArray i;
  // Twice INT32_MAX is 4294967294, which wraps to -2.
  EXPECT_EQ(MultiplyArrayByScalar(TIntArray{INT32_MAX, -3}, 2, i), 0);
  EXPECT_EQ(i, (TIntArray{-2, -6}));
  TInt4DArray h{{{{INT32_MAX}}}};
  EXPECT_EQ(IncArray(h, 1), 0);
  EXPECT_EQ(h[0][0][0][0], INT32_MIN);
  TDouble2DArray d{{1, 2}, {3, 4}};
  EXPECT_EQ(MultiplyArrayByScalar(d, 0.5), 0);
  EXPECT_EQ(d, (TDouble2DArray{{0.5, 1}, {1.5, 2}}));
  TDouble2DArray e;
  EXPECT_EQ(AddScalarToArray(d, 1.0, e), 0);
  EXPECT_EQ(e, (TDouble2DArray{{1.5, 2}, {2.5, 3}}));
  EXPECT_EQ(AddScalarToArray(TDouble2DArray{{}}, 1.0, e), -1);
  EXPECT_EQ(e, (TDouble2DArray{{1.5, 2}, {2.5, 3}}));
  TDoubleArray empty;
  EXPECT_EQ(IncArray(empty, 1.0), -1);
  // In place: the whole pass runs, then the fault is raised.
  TDoubleArray v{1e308, 1};
  // The overflow at index 0 does not stop the pass, so index 1 already holds 10 when the exception
  // arrives. The copying form below leaves its output untouched instead.
  EXPECT_THROW(MultiplyArrayByScalar(v, 10.0), rtl::EOverflow);
  EXPECT_EQ(v[1], 10.0);
  TDoubleArray out{5};
  EXPECT_THROW(MultiplyArrayByScalar(TDoubleArray{1e308}, 10.0, out), rtl::EOverflow);
  EXPECT_EQ(out, TDoubleArray{5});
}

TEST(ReciprocalArray, ZerosOfEitherSignAndOverflow) {
  TDoubleArray v{0, -0.0, 2, -4};
  // The second argument replaces the reciprocal of zero, and -0.0 counts as zero.
  EXPECT_EQ(ReciprocalArray(v, 99), 0);
  EXPECT_EQ(v, (TDoubleArray{99, 99, 0.5, -0.25}));
  // 5e-324 is the smallest positive double, and its reciprocal exceeds the double range.
  TDoubleArray tiny{5e-324, 4};
  EXPECT_THROW(ReciprocalArray(tiny, 0), rtl::EOverflow);
  EXPECT_EQ(tiny[1], 0.25);
  TDouble3DArray empty;
  EXPECT_EQ(ReciprocalArray(empty, 1), -1);
}

TEST(TraceOfArray, SquareOnly) {
  double t = -1;
  EXPECT_EQ(TraceOfArray(TDouble2DArray{{1, 2}, {3, 4}}, t), 0);
  EXPECT_EQ(t, 5.0);
  // Given a nonzero value again so that the reset to 0 on a fault can be seen.
  t = 5;
  EXPECT_EQ(TraceOfArray(TDouble2DArray{{1, 2, 3}, {3, 4, 5}}, t), -2);
  EXPECT_EQ(t, 0.0);
  EXPECT_EQ(TraceOfArray(TDouble2DArray{}, t), -1);
  int32_t it = 1;
  EXPECT_EQ(TraceOfArray(TInt2DArray{{INT32_MAX, 0}, {0, 1}}, it), 0);
  EXPECT_EQ(it, INT32_MIN);
}

TEST(SumOfSquaredDiffs, ValuesAndCodes) {
  // Codes share the return value with the sum, which works because a sum of squares is never
  // negative.
  EXPECT_EQ(SumOfSquaredDiffs(TDoubleArray{1, 2}, TDoubleArray{1, 2, 3}), -2.0);
  EXPECT_EQ(SumOfSquaredDiffs(TDoubleArray{}, TDoubleArray{1}), -1.0);
  EXPECT_EQ(SumOfSquaredDiffs(TDoubleArray{1, 2, 3}, TDoubleArray{2, 0, 3}), 5.0);
  const TDouble2DArray m{{0, 0}, {1, 5}};
  // Compares with row 1, {1, 5}: 0 + 9 = 9. A row index outside the matrix gives -3.
  EXPECT_EQ(SumOfSquaredDiffs(TDoubleArray{1, 2}, m, 1), 9.0);
  EXPECT_EQ(SumOfSquaredDiffs(TDoubleArray{1, 2}, m, 2), -3.0);
  EXPECT_EQ(SumOfSquaredDiffs(TDoubleArray{1, 2}, m, -1), -3.0);
  EXPECT_EQ(SumOfSquaredDiffs(TDoubleArray{1}, m, 0), -2.0);
  EXPECT_EQ(SumOfSquaredDiffs(TDoubleArray{1, 2}, TDouble2DArray{}, 0), -1.0);
  EXPECT_EQ(SumOfSquaredDiffs(TDoubleArray{1, 2}, TDouble2DArray{{1, 2}, {3}}, 0), -2.0);
}

TEST(CountTrueCellsOfArray, WholeAndRanged) {
  const TBool2DArray b{{1, 0, 1}, {0, 0, 1}, {1, 1, 1}, {1, 0, 0}};
  EXPECT_EQ(CountTrueCellsOfArray(b), 7);
  EXPECT_EQ(CountTrueCellsOfArray(TBoolArray{1, 1, 0}), 2);
  EXPECT_EQ(CountTrueCellsOfArray(TBoolArray{}), -1);
  // Unlike the corners of MeanArray, bounds come in pairs per dimension: first index 1 to 3,
  // second 0 to 2, with 1 + 3 + 1 true cells.
  EXPECT_EQ(CountTrueCellsOfArray(b, 1, 3, 0, 2), 5);
  EXPECT_EQ(CountTrueCellsOfArray(b, 3, 1, 0, 2), 5);  // reversed columns are exchanged
  // As a result, the pair (0, 0) cannot select index 0 alone.
  EXPECT_EQ(CountTrueCellsOfArray(b, 0, 0, 0, 0), 7);  // (0, 0) = whole extent
  EXPECT_EQ(CountTrueCellsOfArray(b, 0, 0, 2, 2), 3);
  EXPECT_EQ(CountTrueCellsOfArray(b, 0, 4, 0, 0), -2);
  EXPECT_EQ(CountTrueCellsOfArray(b, 0, 1, -1, 0), -2);
  EXPECT_EQ(CountTrueCellsOfArray(TBool2DArray{{1}, {1, 1}}, 0, 0, 0, 0), -2);
}

}  // namespace
