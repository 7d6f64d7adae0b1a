// Association, agreement and estimation routines of the statistics module.
//
// Expected values are worked examples checked by hand or values from
// tools/statis_tests_reference.py (mpmath, exact fractions, Python's
// sorted()); none is output of the library. p-values rest on the incomplete
// beta function (relative stop 1e-8) and are checked to 1e-7 relative; sums,
// ratios and order statistics to 1e-12.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "numerics/analysis/Orvo_statis.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_math.h"
#include "tests/numerics/analysis/statis_tests_reference.h"

namespace {

using namespace orvo;
namespace ref = statis_tests_ref;

// Relative error, except that an expected value of 0 falls back to the absolute error, since the
// quotient would divide by zero. A NaN in actual gives NaN, and the comparison in EXPECT_REL then
// fails.
double Rel(double actual, double expected) {
  return expected == 0.0 ? std::fabs(actual) : std::fabs(actual - expected) / std::fabs(expected);
}

// The expansion ends in an open stream without a semicolon, so a caller can append more context
// with <<, as the loops below do with the case or index. Both arguments appear twice in it, so
// they should be free of side effects.
#define EXPECT_REL(actual, expected, tol) \
  EXPECT_LE(Rel((actual), (expected)), (tol)) << "actual " << (actual) << ", expected " << (expected)

// Each inner list becomes a row of its own length, which is what lets the status tests build
// ragged tables.
TInt2DArray Table(std::initializer_list<std::initializer_list<int32_t>> rows) {
  TInt2DArray t;
  for (const auto& r : rows) t.emplace_back(r);
  return t;
}

// Takes the fixed-size reference arrays. R and C are deduced from the argument, so the result is
// rectangular by construction.
template <size_t R, size_t C>
TInt2DArray Table(const int (&cells)[R][C]) {
  TInt2DArray t;
  for (const auto& r : cells) t.emplace_back(std::begin(r), std::end(r));
  return t;
}

// ------------------------------------------------------------ correlation

TEST(StatisCorrelation, PearsonCoefficient) {
  // 9.0 lies outside the range of a correlation, so it shows whether a call wrote r or left it
  // alone.
  double r = 9.0;
  EXPECT_EQ(PearsonCorrCoeff(TDoubleArray{1, 2, 3}, TDoubleArray{2, 4, 6}, r), 0);
  EXPECT_NEAR(r, 1.0, 1e-15);
  // A constant sample has no spread, so the quotient would be 0 / 0. This counts as success with r
  // = 0, not as an error.
  EXPECT_EQ(PearsonCorrCoeff(TDoubleArray{2, 2, 2}, TDoubleArray{1, 5, 3}, r), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(PearsonCorrCoeff(TDoubleArray{0, 0, 0}, TDoubleArray{1, 5, 3}, r), 0);  // Sxx = 0
  EXPECT_EQ(r, 0.0);
  r = 9.0;
  // Two pairs are too few and three are enough. A rejected call must leave r as it was, hence the
  // fresh 9.0 before it.
  EXPECT_EQ(PearsonCorrCoeff(TDoubleArray{1, 2}, TDoubleArray{2, 4}, r), -1);
  EXPECT_EQ(r, 9.0);
  EXPECT_EQ(PearsonCorrCoeff(TDoubleArray{1, 2, 3}, TDoubleArray{1, 2, 3, 4}, r), -2);
  EXPECT_EQ(PearsonCorrCoeff(TDoubleArray{1, 2}, TDoubleArray{1, 2, 3}, r), -2);  // -2 before -1
  EXPECT_EQ(r, 9.0);
  const TDoubleArray X(std::begin(ref::kCorrX), std::end(ref::kCorrX));
  const TDoubleArray Y(std::begin(ref::kCorrY), std::end(ref::kCorrY));
  EXPECT_EQ(PearsonCorrCoeff(X, Y, r), 0);
  EXPECT_REL(r, ref::kCorrR, 1e-13);
  // Y falls by one per element, so r is -1 provided kCorrX holds eight evenly spaced, rising
  // values. Changing the reference data breaks this line as well as the comparison above.
  EXPECT_EQ(PearsonCorrCoeff(X, TDoubleArray{8, 7, 6, 5, 4, 3, 2, 1}, r), 0);
  EXPECT_NEAR(r, -1.0, 1e-15);
}

TEST(StatisCorrelation, CorrTestWorkedExample) {
  double r = 0.0, p = 0.0;
  EXPECT_EQ(CorrTest(TDoubleArray{1, 2, 3, 4}, TDoubleArray{1, 3, 2, 4}, 0.0, r, p), 0);
  // The deviations from the mean 2.5 give Sxy = 2.25 - 0.25 - 0.25 + 2.25 = 4 and Sxx = Syy = 5,
  // so r = 4 / 5.
  EXPECT_NEAR(r, 0.8, 1e-15);
  // t = 0.8 * sqrt(2 / (1 - 0.64)) = 1.886. The expected 0.1 is the area of one tail; a two-sided
  // test would give 0.2.
  EXPECT_REL(p, 0.1, 1e-7);  // t = 1.886 with 2 degrees of freedom
}

TEST(StatisCorrelation, CorrTestAgainstReference) {
  const TDoubleArray X(std::begin(ref::kCorrX), std::end(ref::kCorrX));
  const TDoubleArray Y(std::begin(ref::kCorrY), std::end(ref::kCorrY));
  const struct {
    double rho, p;
  } cases[] = {{0.0, ref::kCorrP0}, {0.5, ref::kCorrP05}, {0.99, ref::kCorrP099}};
  // The same data is tested against three hypothetical correlations, so r stays the same and p
  // alone depends on Rho.
  for (const auto& c : cases) {
    double r = 0.0, p = 0.0;
    EXPECT_EQ(CorrTest(X, Y, c.rho, r, p), 0);
    EXPECT_REL(p, c.p, 1e-7) << c.rho;
  }
}

TEST(StatisCorrelation, CorrTestEdges) {
  double r = 0.0, p = 7.0;
  // Perfect correlation against Rho 0: rejected with certainty.
  EXPECT_EQ(CorrTest(TDoubleArray{1, 2, 3}, TDoubleArray{2, 4, 6}, 0.0, r, p), 0);
  EXPECT_EQ(p, 0.0);
  // r equal to Rho: t = 0 and p the half tail.
  EXPECT_EQ(CorrTest(TDoubleArray{1, 2, 3}, TDoubleArray{2, 2, 2}, 0.0, r, p), 0);
  EXPECT_REL(p, 0.5, 1e-12);
  // Rho = 1 against any other r: t would be infinite, p = 0.
  EXPECT_EQ(CorrTest(TDoubleArray{1, 2, 3, 4}, TDoubleArray{1, 3, 2, 4}, 1.0, r, p), 0);
  EXPECT_EQ(p, 0.0);
  EXPECT_EQ(CorrTest(TDoubleArray{1, 2, 3, 4}, TDoubleArray{1, 3, 2, 4}, -1.0, r, p), 0);
  EXPECT_EQ(p, 0.0);
  p = 7.0;
  // Rho must lie within -1 to 1. The value 7.0 set before the call has to survive, as p is not
  // written on an error.
  EXPECT_EQ(CorrTest(TDoubleArray{1, 2, 3, 4}, TDoubleArray{1, 3, 2, 4}, 1.5, r, p), -3);
  EXPECT_EQ(p, 7.0);
  EXPECT_NEAR(r, 0.8, 1e-15);  // r is still computed
  EXPECT_EQ(CorrTest(TDoubleArray{1, 2}, TDoubleArray{1, 3}, 0.0, r, p), -1);
  EXPECT_EQ(CorrTest(TDoubleArray{1, 2}, TDoubleArray{1, 3}, 2.0, r, p), -3);  // -3 wins
  EXPECT_EQ(p, 7.0);
}

// ------------------------------------------------------- contingency tables

TEST(StatisFisher, WorkedExample) {
  double l = 0.0, r = 0.0, two = 0.0;
  // With all margins 4, the top left cell can be 0 to 4 with weights 1, 16, 36, 16 and 1 out of
  // 70. The observed 3 gives the left tail 1 + 16 + 36 + 16 = 69 and the right tail 16 + 1 = 17.
  // The two-sided value adds the tables no more likely than the observed one: 1 + 16 + 16 + 1 =
  // 34.
  EXPECT_EQ(FisherExactTest(Table({{3, 1}, {1, 3}}), l, r, two), 0);
  EXPECT_NEAR(l, 69.0 / 70.0, 1e-12);
  EXPECT_NEAR(r, 17.0 / 70.0, 1e-12);
  EXPECT_NEAR(two, 34.0 / 70.0, 1e-12);
}

TEST(StatisFisher, AgainstExactEnumeration) {
  double l = 0.0, r = 0.0, two = 0.0;
  EXPECT_EQ(FisherExactTest(Table(ref::kFisherTable), l, r, two), 0);
  EXPECT_REL(l, ref::kFisherLeft, 1e-11);
  EXPECT_REL(r, ref::kFisherRight, 1e-11);
  EXPECT_REL(two, ref::kFisherTwo, 1e-11);
  // Each margin as the smallest one enumerates the same tables: the
  // transposed and mirrored tables give the mirrored tails.
  const TInt2DArray variants[] = {Table({{2, 8}, {7, 3}}), Table({{7, 2}, {3, 8}}), Table({{8, 3}, {2, 7}})};
  // The value expected in one of the two tails for each variant. Swapping the rows or the columns
  // of a table exchanges its tails, while transposing keeps them.
  const double lefts[] = {ref::kFisherLeft, ref::kFisherRight, ref::kFisherRight};
  for (size_t i = 0; i < std::size(variants); ++i) {
    EXPECT_EQ(FisherExactTest(variants[i], l, r, two), 0);
    EXPECT_REL(two, ref::kFisherTwo, 1e-11) << i;
    // Both tails include the observed table, so their sum is 1 plus its probability, whichever way
    // round the tails are. In the worked example that is 69/70 + 17/70 = 1 + 16/70.
    EXPECT_REL(l + r, ref::kFisherLeft + ref::kFisherRight, 1e-11) << i;
    EXPECT_TRUE(Rel(l, lefts[i]) < 1e-11 || Rel(r, lefts[i]) < 1e-11) << i;
  }
}

TEST(StatisFisher, Status) {
  // Unlike the correlation routines, a rejected table sets the outputs to 0, so the 5.0 must
  // disappear.
  double l = 5.0, r = 5.0, two = 5.0;
  EXPECT_EQ(FisherExactTest(Table({{1, 2, 3}, {1, 2, 3}}), l, r, two), -1);
  EXPECT_EQ(l, 0.0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(two, 0.0);
  EXPECT_EQ(FisherExactTest(Table({{1, 2}, {1}}), l, r, two), -1);
  EXPECT_EQ(FisherExactTest(Table({{1, 2}}), l, r, two), -1);
  // The cell total is limited: 1001 is refused here and 1000 is accepted on the next line, even
  // with an empty row.
  EXPECT_EQ(FisherExactTest(Table({{500, 500}, {1, 0}}), l, r, two), -2);
  EXPECT_EQ(FisherExactTest(Table({{500, 500}, {0, 0}}), l, r, two), 0);
  EXPECT_EQ(FisherExactTest(Table({{-1, 2}, {3, 4}}), l, r, two), -3);
  // The cells sum to 1004 and one is negative. The negative cell takes precedence, so the status
  // is -3 and not -2.
  EXPECT_EQ(FisherExactTest(Table({{-1, 2}, {3, 1000}}), l, r, two), -3);
}

TEST(StatisLambda, BothDirections) {
  double a = 9.0, b = 9.0;
  // The last row and column hold the margins. The row maxima give 3 + 3 = 6, the largest column
  // margin is 4 and the total 8, so lambda is (6 - 4) / (8 - 4) = 0.5. The table is symmetric, so
  // both directions agree.
  EXPECT_EQ(Lambda(Table({{3, 1, 4}, {1, 3, 4}, {4, 4, 8}}), a, b), 0);
  EXPECT_NEAR(a, 0.5, 1e-15);
  EXPECT_NEAR(b, 0.5, 1e-15);
  // Asymmetric: rows i (first classification) by columns j.
  // LambdaA = (5 + 4 + 6 - 9) / (20 - 9) with 9 the largest column margin;
  // LambdaB = (5 + 4 + 6 - 8) / (20 - 8) with 8 the largest row margin.
  EXPECT_EQ(Lambda(Table({{5, 1, 0, 6}, {1, 4, 3, 8}, {0, 0, 6, 6}, {6, 5, 9, 20}}), a, b), 0);
  EXPECT_NEAR(a, 6.0 / 11.0, 1e-15);
  EXPECT_NEAR(b, 7.0 / 12.0, 1e-15);
}

TEST(StatisLambda, StatusAndDegenerateMargins) {
  double a = 9.0, b = 9.0;
  // The first row sums to 4 but its margin says 5. An inconsistent margin is refused and both
  // results are set to 0.
  EXPECT_EQ(Lambda(Table({{3, 1, 5}, {1, 3, 4}, {4, 4, 8}}), a, b), -1);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);
  // Here the second column sums to 4 against a margin of 5, so column margins are checked as well
  // as row margins.
  EXPECT_EQ(Lambda(Table({{3, 1, 4}, {1, 3, 4}, {4, 5, 8}}), a, b), -1);
  EXPECT_EQ(Lambda(Table({{3, 1, 4}, {1, 3, 4}, {4, 4, 99}}), a, b), 0);  // total not checked
  EXPECT_EQ(Lambda(Table({{3, 1}, {1, 3, 4}}), a, b), -1);                // ragged
  EXPECT_EQ(Lambda(Table({{3}}), a, b), -1);
  // Everything in one column: nothing to predict in that direction (8 - 8
  // over 8 - 8); the other direction is (5 + 0 - 5) / (8 - 5).
  a = b = 9.0;
  EXPECT_EQ(Lambda(Table({{3, 0, 3}, {5, 0, 5}, {8, 0, 8}}), a, b), 0);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);
}

TEST(StatisAdjustedRand, Index) {
  // The table carries its margins like those for Lambda. Each row has one filled cell in a column
  // of its own, so the partitions are identical and the index is 1.
  EXPECT_NEAR(AdjustedRandIx(Table({{2, 0, 2}, {0, 2, 2}, {2, 2, 4}})), 1.0, 1e-15);
  EXPECT_NEAR(AdjustedRandIx(Table(ref::kAriTable)), ref::kAri, 1e-14);
  // Both partitions a single class, or both all singletons: equal, 1.
  EXPECT_EQ(AdjustedRandIx(Table({{5, 5}, {5, 5}})), 1.0);
  EXPECT_EQ(AdjustedRandIx(Table({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 3}})), 1.0);
  EXPECT_EQ(AdjustedRandIx(Table({{1, 2}, {3}})), 0.0);  // ragged
}

TEST(StatisGini, Coefficient) {
  EXPECT_EQ(GiniCoeff(TDoubleArray{1, 1, 1, 1}), 0.0);
  // One of n = 4 values holds the whole sum, which gives 1 - 1/n = 0.75, the largest value for
  // this size.
  EXPECT_NEAR(GiniCoeff(TDoubleArray{0, 0, 0, 1}), 0.75, 1e-15);
  EXPECT_EQ(GiniCoeff(TDoubleArray{}), 0.0);
  EXPECT_EQ(GiniCoeff(TDoubleArray{0, 0, 0}), 0.0);
  EXPECT_NEAR(GiniCoeff(TDoubleArray(std::begin(ref::kGiniData), std::end(ref::kGiniData))), ref::kGini,
              1e-15);
  // The sum is zero although the values are not, so the division raises. The all-zero array above
  // also sums to zero but returns 0.
  EXPECT_THROW(GiniCoeff(TDoubleArray{-1, 1}), rtl::EZeroDivide);
}

// ------------------------------------------------------------- estimation

TEST(StatisTheilSen, ExactLine) {
  TDoubleArray X, Y;
  for (int i = 1; i <= 10; ++i) {
    X.push_back(i);
    Y.push_back(2.0 * i + 1.0);
  }
  double s = 0, i0 = 0, sl = 0, sh = 0, il = 0, ih = 0;
  // Every pair of points on y = 2 x + 1 has slope 2, so the confidence limits collapse onto the
  // estimates.
  EXPECT_EQ(TheilSenEstimator(X, Y, s, i0, sl, sh, il, ih), 0);
  EXPECT_EQ(s, 2.0);
  EXPECT_EQ(i0, 1.0);
  EXPECT_EQ(sl, 2.0);
  EXPECT_EQ(sh, 2.0);
  EXPECT_EQ(il, 1.0);
  EXPECT_EQ(ih, 1.0);
  X.resize(5);
  Y.resize(5);
  // With five points the status is -4, yet slope and intercept count as valid results. Callers
  // must not treat -4 like the other negative codes.
  EXPECT_EQ(TheilSenEstimator(X, Y, s, i0, sl, sh, il, ih), -4);
  EXPECT_EQ(s, 2.0);
  EXPECT_EQ(i0, 1.0);
  // Decreasing X is monotone too.
  EXPECT_EQ(TheilSenEstimator(TDoubleArray{3, 2, 1}, TDoubleArray{0, 1, 2}, s, i0, sl, sh, il, ih), -4);
  // All three pairs have slope -1, and y + x = 3 at each point gives the intercept.
  EXPECT_EQ(s, -1.0);
  EXPECT_EQ(i0, 3.0);
}

TEST(StatisTheilSen, ScatteredPointsAgainstReference) {
  const TDoubleArray X(std::begin(ref::kTheilX), std::end(ref::kTheilX));
  const TDoubleArray Y(std::begin(ref::kTheilY), std::end(ref::kTheilY));
  double s = 0, i0 = 0, sl = 0, sh = 0, il = 0, ih = 0;
  EXPECT_EQ(TheilSenEstimator(X, Y, s, i0, sl, sh, il, ih), 0);
  EXPECT_NEAR(s, ref::kTheilSlope, 1e-12);
  EXPECT_NEAR(i0, ref::kTheilIntercept, 1e-12);
  EXPECT_NEAR(sl, ref::kTheilSlopeLow, 1e-12);
  EXPECT_NEAR(sh, ref::kTheilSlopeHigh, 1e-12);
  EXPECT_NEAR(il, ref::kTheilInterceptLow, 1e-12);
  EXPECT_NEAR(ih, ref::kTheilInterceptHigh, 1e-12);
}

TEST(StatisTheilSen, StatusLeavesOutputsAlone) {
  double s = 7, i0 = 7, sl = 7, sh = 7, il = 7, ih = 7;
  EXPECT_EQ(TheilSenEstimator(TDoubleArray{1, 2}, TDoubleArray{1, 2}, s, i0, sl, sh, il, ih), -1);
  // The samples differ in length and the first is also too short. The length mismatch is reported,
  // as in PearsonCorrCoeff.
  EXPECT_EQ(TheilSenEstimator(TDoubleArray{1, 2}, TDoubleArray{1, 2, 3}, s, i0, sl, sh, il, ih), -2);
  // X rises from 1 to 3 and then falls to 2, and X that is not monotone is refused.
  EXPECT_EQ(TheilSenEstimator(TDoubleArray{1, 3, 2}, TDoubleArray{1, 2, 3}, s, i0, sl, sh, il, ih), -3);
  for (double v : {s, i0, sl, sh, il, ih}) EXPECT_EQ(v, 7.0);
  // Equal X values give the slope 1e99 and are allowed.
  EXPECT_EQ(TheilSenEstimator(TDoubleArray{1, 1, 2}, TDoubleArray{1, 2, 3}, s, i0, sl, sh, il, ih), -4);
  // The median of the three slopes is 2, so the placeholder for the vertical pair shifts the order
  // but does not become the estimate.
  EXPECT_EQ(s, 2.0);  // slopes 1, 2, 1e99
  EXPECT_EQ(sh, 1e99);
}

TEST(StatisEstimation, AkaikeAndConfidenceInterval) {
  // The criterion is n * ln(RSS / n) + 2 * p. Here RSS / n = 1, so the logarithm vanishes and 2 *
  // 2 = 4 remains.
  EXPECT_EQ(AkaikeInfCrit(10, 2, 10.0), 4.0);
  EXPECT_NEAR(AkaikeInfCrit(20, 3, 5.0), 20.0 * std::log(0.25) + 6.0, 1e-13);
  // The logarithm of zero raises a zero divide, that of a negative number an invalid operation.
  // With n = 0 the quotient itself fails.
  EXPECT_THROW(AkaikeInfCrit(10, 2, 0.0), rtl::EZeroDivide);
  EXPECT_THROW(AkaikeInfCrit(10, 2, -1.0), rtl::EInvalidOp);
  EXPECT_THROW(AkaikeInfCrit(0, 2, 1.0), rtl::EZeroDivide);
  // The half width is z * sigma / sqrt(n). With sigma = 2 and n = 4 the factor is 1, which leaves
  // the 97.5 % quantile of the normal distribution.
  EXPECT_NEAR(ConfidenceInterval(0.05, 2.0, 4), 1.959963984540054, 1e-7);
  EXPECT_THROW(ConfidenceInterval(0.05, 2.0, 0), rtl::EZeroDivide);
  EXPECT_THROW(ConfidenceInterval(0.05, 2.0, -4), rtl::EInvalidOp);
}

TEST(StatisEstimation, PercentileOfArray) {
  const TDoubleArray data = {5, 1, 4, 2, 3};
  // lo and hi are zero-based, inclusive bounds of the part of the array to examine. value is what
  // the output must hold afterwards, which is 0 for a rejected call.
  struct Case {
    double pct;
    int32_t lo, hi, result;
    double value;
  };
  // The rank is Round(pct / 100 * count), with halves going to the even number: 25 % of the two
  // values 1 and 4 gives Round(0.5) = 0, the smaller one. At 100 % the rank equals the count and
  // has to be held to the last element. When several arguments are wrong, -2 comes before -3, and
  // -3 before -1.
  const Case cases[] = {
      {50, 0, 4, 0, 3},   {100, 0, 4, 0, 5}, {0, 0, 4, 0, 1},   {30, 0, 4, 0, 3},  // Round(1.5) = 2: the
                                                                                   // third smallest
      {50, 1, 2, 0, 4},   {25, 1, 2, 0, 1},  {50, 3, 1, -3, 0}, {101, 0, 4, -2, 0}, {50, 0, 5, -1, 0},
      {50, -1, 2, -1, 0}, {-1, 3, 1, -2, 0}, {50, 5, 1, -3, 0},
  };
  for (const Case& c : cases) {
    double v = 99.0;
    EXPECT_EQ(PercentileOfArray(data, c.pct, c.lo, c.hi, v), c.result) << c.pct << " " << c.lo << " " << c.hi;
    EXPECT_EQ(v, c.value) << c.pct << " " << c.lo << " " << c.hi;
  }
  // Finding the order statistic must not rearrange the caller's array.
  EXPECT_EQ(data, (TDoubleArray{5, 1, 4, 2, 3}));
  double v = 9.0;
  // An empty array has no valid index, so even the bounds 0 to 0 are out of range.
  EXPECT_EQ(PercentileOfArray(TDoubleArray{}, 50, 0, 0, v), -1);
}

// -------------------------------------------------------- density estimate

TEST(StatisDensity, AdaptiveKernelEstimate) {
  auto data = std::make_unique<TVector>(nullptr);
  data->Resize(static_cast<int32_t>(std::size(ref::kDensData)));
  // TVector elements count from 1, the reference array from 0, hence the shift by one.
  for (size_t i = 0; i < std::size(ref::kDensData); ++i)
    data->SetVal(static_cast<int32_t>(i) + 1, ref::kDensData[i]);
  auto density = std::make_unique<TVector>(nullptr);
  std::vector<int32_t> reports;
  int32_t ixMin = -1, ixMax = -1;
  // 16 steps from 0 to 8 place the grid points 0.5 apart. Both ends are included, so the density
  // has 17 elements.
  const int32_t r = EstimateProbDensity(data.get(), density.get(), 0.0, 8.0, 0.8, 1.0, 16, ixMin, ixMax,
                                        [&](rtl::TObject* sender, int32_t pct) {
                                          EXPECT_EQ(sender, nullptr);
                                          reports.push_back(pct);
                                        });
  ASSERT_EQ(r, 0);
  ASSERT_EQ(density->NrOfElem(), 17);
  for (int32_t t = 1; t <= 17; ++t) EXPECT_REL(density->GetVal(t), ref::kDensExpected[t - 1], 1e-12) << t;
  EXPECT_EQ(ixMax, ref::kDensIxMax);
  EXPECT_EQ(ixMin, ref::kDensIxMin);
  // A successful call sorts the data vector in place. A caller that needs the original order has
  // to keep a copy.
  for (int32_t i = 1; i < data->NrOfElem(); ++i) EXPECT_LE(data->GetVal(i), data->GetVal(i + 1));
  // One report per value and per step, rising to 100 and never past it.
  ASSERT_EQ(reports.size(), 6u + 17u);
  EXPECT_EQ(reports.front(), 5);  // Round(1 / 22 * 100)
  // The divisor is 6 values + 16 steps = 22, but there are 23 reports. The last would come to
  // Round(23 / 22 * 100) = 105 without the cap at 100.
  EXPECT_EQ(reports.back(), 100);
  for (size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i], reports[i - 1]);
}

TEST(StatisDensity, EstimateIntegratesToAboutOne) {
  auto data = std::make_unique<TVector>(nullptr);
  // The values span -1.2 to 3.1, while the grid runs from -10 to 12. The wide borders keep the
  // tails of the kernels inside, otherwise the sum would fall short of 1.
  const double values[] = {-1.2, -0.4, 0.0, 0.3, 0.9, 1.1, 1.8, 2.5, 3.0, 3.1};
  data->Resize(10);
  for (int32_t i = 0; i < 10; ++i) data->SetVal(i + 1, values[i]);
  auto density = std::make_unique<TVector>(nullptr);
  int32_t ixMin = 0, ixMax = 0;
  ASSERT_EQ(
      EstimateProbDensity(data.get(), density.get(), -10.0, 12.0, 1.0, 2.0, 2200, ixMin, ixMax, nullptr), 0);
  double sum = 0.0;
  // The step is 22 / 2200 = 0.01, so this is a rectangle sum over all 2201 grid points.
  for (int32_t t = 1; t <= 2201; ++t) sum += density->GetVal(t) * 0.01;
  EXPECT_NEAR(sum, 1.0, 1e-6);
}

TEST(StatisDensity, StatusLeavesDataUnsorted) {
  auto data = std::make_unique<TVector>(nullptr);
  data->Resize(3);
  data->SetVal(1, 3.0);
  data->SetVal(2, 1.0);
  data->SetVal(3, 2.0);
  auto density = std::make_unique<TVector>(nullptr);
  int32_t ixMin = 0, ixMax = 0;
  // The step count is limited on both sides: 5 is too few and 10001 too many, while the other
  // tests pass 16 and 2200.
  EXPECT_EQ(EstimateProbDensity(data.get(), density.get(), 0, 1, 1.0, 1.0, 5, ixMin, ixMax, nullptr), -1);
  EXPECT_EQ(EstimateProbDensity(data.get(), density.get(), 0, 1, 1.0, 1.0, 10001, ixMin, ixMax, nullptr), -1);
  EXPECT_EQ(EstimateProbDensity(data.get(), density.get(), 0, 1, 0.0, 1.0, 20, ixMin, ixMax, nullptr), -2);
  // Both the step count and the fifth argument are invalid here, and -2 takes precedence over -1.
  EXPECT_EQ(EstimateProbDensity(data.get(), density.get(), 0, 1, 0.0, 1.0, 5, ixMin, ixMax, nullptr), -2);
  EXPECT_EQ(EstimateProbDensity(nullptr, density.get(), 0, 1, 1.0, 1.0, 20, ixMin, ixMax, nullptr), -3);
  // The values still stand in the order 3, 1, 2, so the arguments are checked before the sort.
  EXPECT_EQ(data->GetVal(1), 3.0);
  EXPECT_EQ(data->GetVal(2), 1.0);
  // The density vector still has one element, since a rejected call does not resize it to the
  // grid.
  EXPECT_EQ(density->NrOfElem(), 1);
}

}  // namespace
