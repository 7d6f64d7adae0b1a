// TCurveFit: entering, removing and flipping pairs, the running sums, and the
// descriptive and rank statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/Orvo_univconst.h"
#include "numerics/analysis/Orvo_math2.h"

namespace orvo {
namespace {

using Pairs = std::vector<std::pair<double, double>>;

// Checks the data side of TCurveFit: what entering, removing and flipping pairs does to the stored
// rows, the running sums, the extremes and the recorded fit errors, and which statistics follow
// from them. Make enters the pairs in the order given, and that order fixes the 1-based index used
// by GetDataX, GetDataY and RemoveStatValue. AllSums takes a snapshot of the sums for comparing
// states before and after a change. Expected values come from hand calculation, a mirrored
// accumulator or a matrix holding the same numbers.
std::unique_ptr<TCurveFit> Make(const Pairs& pairs) {
  auto cf = std::make_unique<TCurveFit>(nullptr);
  cf->SetName("CF");
  for (const auto& [x, y] : pairs) cf->EnterStatValue(x, y);
  return cf;
}

// The sums are kept as long double so that the snapshot loses no digits before it is compared.
std::vector<long double> AllSums(const TCurveFit& cf) {
  std::vector<long double> s;
  for (int32_t i = 0; i < kCurveFitNumSums; ++i) s.push_back(cf.Sum(static_cast<TCurveFitSum>(i)));
  return s;
}

// An empty accumulator has to answer every query used here without dividing by its count of zero,
// so means, percentiles and quartiles come back as 0.
TEST(CurveFitData, CreateStartsEmpty) {
  auto cf = Make({});
  EXPECT_EQ(cf->NumData(), 0);
  EXPECT_EQ(cf->Capacity(), 1000);
  EXPECT_TRUE(cf->Natural1());
  EXPECT_TRUE(cf->NaturalN());
  EXPECT_EQ(cf->Y1Dash(), 0.0);
  EXPECT_EQ(cf->SplineSmoothing(), 0.5);
  // The extremes start at the far ends of the range, so that the first pair entered replaces both.
  EXPECT_EQ(cf->MinX(), 1.7e308);
  EXPECT_EQ(cf->MaxY(), -1.7e308);
  EXPECT_TRUE(cf->FitErrors().Empty());
  EXPECT_EQ(cf->Model(), rmNone);
  for (long double s : AllSums(*cf)) EXPECT_EQ(s, 0.0L);
  EXPECT_EQ(cf->GetMeanX(), 0.0);
  EXPECT_EQ(cf->GetRMSDiff(), 0.0);
  EXPECT_EQ(cf->PercentileX(50), 0.0);
  // The quartiles start at 1 to show that the call overwrites the median with 0 even though it
  // returns false.
  double q1 = 1, med = 1, q3 = 1;
  EXPECT_FALSE(cf->QuartilesY(q1, med, q3));
  EXPECT_EQ(med, 0.0);
}

// With y = 2x the correlation is exactly 1 and the differences x - y are -1, -2 and -3, which
// gives the mean of -2.
TEST(CurveFitData, ThreePairsMeansCorrelationAndRemoval) {
  auto cf = Make({{1, 2}, {2, 4}, {3, 6}});
  EXPECT_EQ(cf->NumData(), 3);
  EXPECT_DOUBLE_EQ(cf->GetMeanX(), 2.0);
  EXPECT_DOUBLE_EQ(cf->GetMeanY(), 4.0);
  EXPECT_DOUBLE_EQ(cf->GetRxy(), 1.0);
  EXPECT_DOUBLE_EQ(cf->GetStdDevX(), 1.0);
  EXPECT_DOUBLE_EQ(cf->GetStdDevY(), 2.0);
  EXPECT_DOUBLE_EQ(cf->GetMeanDiff(), -2.0);
  // x - y = -1, -2, -3: RMS sqrt(14/3), standard deviation 1.
  EXPECT_DOUBLE_EQ(cf->GetRMSDiff(), std::sqrt(14.0 / 3.0));
  EXPECT_DOUBLE_EQ(cf->GetStdDevDiff(), 1.0);
  EXPECT_EQ(cf->MinX(), 1.0);
  EXPECT_EQ(cf->MaxY(), 6.0);

  // Removing (2, 4) takes its share out of the sums: x leaves 1 + 3 = 4 and y² leaves 4 + 36 = 40.
  // The third pair moves to index 2, and reading index 3 or 0 gives 0.
  cf->RemoveStatValue(2);
  EXPECT_EQ(cf->NumData(), 2);
  EXPECT_EQ(cf->Sum(cfsX), 4.0L);
  EXPECT_EQ(cf->Sum(cfsY2), 40.0L);
  EXPECT_EQ(cf->GetDataX(1), 1.0);
  EXPECT_EQ(cf->GetDataX(2), 3.0);
  EXPECT_EQ(cf->GetDataY(2), 6.0);
  EXPECT_EQ(cf->GetDataX(3), 0.0);
  EXPECT_EQ(cf->GetDataX(0), 0.0);
  // Two pairs are too few for a standard deviation or a correlation.
  EXPECT_EQ(cf->GetStdDevX(), 0.0);
  EXPECT_EQ(cf->GetRxy(), 0.0);
  // The extremes stay.
  EXPECT_EQ(cf->MinX(), 1.0);

  // Indices outside 1 to NumData are ignored, so the count stays at 2.
  cf->RemoveStatValue(5);
  cf->RemoveStatValue(0);
  EXPECT_EQ(cf->NumData(), 2);
}

// Reference values computed independently (double precision) for the pairs
// (2, 0.5), (4, 3), (0.5, 8), in the order of TCurveFitSum.
TEST(CurveFitData, EveryRunningSum) {
  // The entries follow the order of the enumeration. The first is the sum of x, 2 + 4 + 0.5 = 6.5,
  // and the fifth is the sum of x - y, 1.5 + 1 - 7.5 = -5. No entry is zero, which the relative
  // tolerance below relies on: a zero entry would demand an exact match.
  const double want[kCurveFitNumSums] = {6.5,
                                         11.5,
                                         20.25,
                                         73.25,
                                         -5.0,
                                         59.5,
                                         17.0,
                                         52.0,
                                         68.5,
                                         72.125,
                                         539.125,
                                         272.0625,
                                         4177.0625,
                                         2.4583333333333335,
                                         1.3333333333333333,
                                         4.126736111111111,
                                         5.395833333333333,
                                         17.0,
                                         2.75,
                                         4.3125,
                                         1.3862943611198904,
                                         -0.39881203483518757,
                                         2.8827180835092086,
                                         19.58479560916304,
                                         -1.039720770839918,
                                         6.58489821531948,
                                         1.7617490839231942,
                                         4.0869625652467265,
                                         2.4849066497880004,
                                         6.011479099994595,
                                         4.047875564392466,
                                         15.325068281869934,
                                         -31.711483510617498};
  auto cf = Make({{2, 0.5}, {4, 3}, {0.5, 8}});
  for (int32_t i = 0; i < kCurveFitNumSums; ++i)
    EXPECT_NEAR(static_cast<double>(cf->Sum(static_cast<TCurveFitSum>(i))), want[i],
                1e-13 * std::fabs(want[i]))
        << "sum " << i;
  // All values are positive, so no reciprocal or logarithm needed a substitute.
  EXPECT_TRUE(cf->FitErrors().Empty());
}

TEST(CurveFitData, ZeroAndNegativeValuesAreRecordedAndSubstituted) {
  // A zero x sets both the equal-to-zero and the less-or-equal record, while y = 5 sets neither.
  auto cf = Make({{0, 5}});
  EXPECT_TRUE(cf->FitErrors().Contains(cfeXEQ0));
  EXPECT_TRUE(cf->FitErrors().Contains(cfeXLE0));
  EXPECT_FALSE(cf->FitErrors().Contains(cfeYEQ0));
  EXPECT_FALSE(cf->FitErrors().Contains(cfeYLE0));
  // uc_MaxReal stands in for 1/0, and the combined terms are built from it: y/x becomes uc_MaxReal
  // times 5, and 1/(xy) becomes uc_MaxReal divided by 5.
  EXPECT_EQ(cf->Sum(cfsRecX), uc_MaxReal);
  EXPECT_EQ(cf->Sum(cfsRecX2), uc_MaxReal * uc_MaxReal);
  EXPECT_EQ(cf->Sum(cfsYdivX), uc_MaxReal * 5);
  EXPECT_EQ(cf->Sum(cfsRecXY), uc_MaxReal / 5);
  EXPECT_EQ(cf->Sum(cfsLnX), 0.0L);  // ln 0 left out
  EXPECT_NEAR(static_cast<double>(cf->Sum(cfsLnY)), std::log(5.0), 1e-15);

  // Taking the pair out again restores every sum; the record stays.
  cf->RemoveStatValue(1);
  // Exact zeros are possible only if removal subtracts the very terms that entry added,
  // substitutes included.
  for (long double s : AllSums(*cf)) EXPECT_EQ(s, 0.0L);
  EXPECT_TRUE(cf->FitErrors().Contains(cfeXEQ0));

  // Here y = -1 sets only the less-or-equal record and y = 0 sets both. The reciprocal of -1 is an
  // ordinary value, so that sum is -1 plus the substitute for 1/0. No y has a logarithm, which
  // leaves the sum of ln y at 0.
  auto neg = Make({{2, -1}, {3, 0}});
  EXPECT_TRUE(neg->FitErrors().Contains(cfeYLE0));
  EXPECT_TRUE(neg->FitErrors().Contains(cfeYEQ0));
  EXPECT_FALSE(neg->FitErrors().Contains(cfeXLE0));
  EXPECT_FALSE(neg->FitErrors().Contains(cfeXEQ0));
  EXPECT_EQ(neg->Sum(cfsRecY), -1.0L + uc_MaxReal);
  EXPECT_EQ(neg->Sum(cfsLnY), 0.0L);
  // ln x / y and ln x ln y are left out for y = 0; ln x / y is kept for y = -1.
  EXPECT_NEAR(static_cast<double>(neg->Sum(cfsLnXdivY)), -std::log(2.0), 1e-15);
  EXPECT_EQ(neg->Sum(cfsLnXLnY), 0.0L);
  // The sum of ln x does not depend on y: ln 2 + ln 3 = ln 6.
  EXPECT_NEAR(static_cast<double>(neg->Sum(cfsLnX)), std::log(6.0), 1e-15);
}

// Adding and then subtracting a term can leave a rounding error, hence a tolerance. It is relative
// for large sums and has a floor of 1e-12 for sums near zero.
TEST(CurveFitData, RemovingAPairRestoresTheOtherSums) {
  auto cf = Make({{2, 0.5}, {4, 3}});
  const auto before = AllSums(*cf);
  cf->EnterStatValue(1.5, 7);
  cf->RemoveStatValue(3);
  const auto after = AllSums(*cf);
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_NEAR(static_cast<double>(after[i]), static_cast<double>(before[i]),
                1e-12 * (1 + std::fabs(before[i])))
        << "sum " << i;
  // Removing the first pair moves the second one up.
  cf->RemoveStatValue(1);
  EXPECT_EQ(cf->GetDataX(1), 4.0);
  EXPECT_NEAR(static_cast<double>(cf->Sum(cfsX)), 4.0, 1e-15);
}

TEST(CurveFitData, StorageGrowsInSteps) {
  auto cf = Make({});
  // The initial capacity is 1000 rows, so the 1001st pair forces one growth step to 2000. The rows
  // entered earlier must survive it, which the mean of 1 to 1001, 501, confirms.
  for (int32_t i = 1; i <= 1001; ++i) cf->EnterStatValue(i, 2.0 * i);
  EXPECT_EQ(cf->Capacity(), 2000);
  EXPECT_EQ(cf->GetDataX(1001), 1001.0);
  EXPECT_EQ(cf->GetDataY(1001), 2002.0);
  EXPECT_DOUBLE_EQ(cf->GetMeanX(), 501.0);
  // Init forgets the pairs and sums but keeps the enlarged storage. Row 1 reads as 0 because it
  // now lies beyond the count.
  cf->Init();
  EXPECT_EQ(cf->NumData(), 0);
  EXPECT_EQ(cf->Capacity(), 2000);
  EXPECT_EQ(cf->GetDataX(1), 0.0);
  EXPECT_EQ(cf->Sum(cfsX), 0.0L);
}

// The flip works in place, so the statistics are saved first and compared crosswise afterwards.
// Only the mean difference changes its sign, since x - y turns into y - x.
TEST(CurveFitData, FlipXYExchangesTheRoles) {
  auto cf = Make({{2, 0.5}, {4, 3}, {-1, 8}});
  auto mirror = Make({{0.5, 2}, {3, 4}, {8, -1}});
  const double mx = cf->GetMeanX(), my = cf->GetMeanY();
  const double sx = cf->GetStdDevX(), sy = cf->GetStdDevY();
  const double md = cf->GetMeanDiff();
  cf->FlipXY();
  EXPECT_DOUBLE_EQ(cf->GetMeanX(), my);
  EXPECT_DOUBLE_EQ(cf->GetMeanY(), mx);
  EXPECT_DOUBLE_EQ(cf->GetStdDevX(), sy);
  EXPECT_DOUBLE_EQ(cf->GetStdDevY(), sx);
  EXPECT_DOUBLE_EQ(cf->GetMeanDiff(), -md);
  // The extremes change sides as well: the y values 0.5, 3 and 8 now give the smallest and largest
  // x.
  EXPECT_EQ(cf->MinX(), 0.5);
  EXPECT_EQ(cf->MaxX(), 8.0);
  EXPECT_EQ(cf->MinY(), -1.0);
  EXPECT_EQ(cf->GetDataX(3), 8.0);
  EXPECT_EQ(cf->GetDataY(3), -1.0);
  // Every sum equals the one of the mirrored pairs entered directly.
  for (int32_t i = 0; i < kCurveFitNumSums; ++i) {
    // Sums that are symmetric in x and y keep their value, and the others must trade places with
    // their counterparts. Comparing with the mirrored accumulator covers both kinds without
    // listing them.
    const auto s = static_cast<TCurveFitSum>(i);
    EXPECT_NEAR(static_cast<double>(cf->Sum(s)), static_cast<double>(mirror->Sum(s)),
                1e-12 * (1 + std::fabs(static_cast<double>(mirror->Sum(s)))))
        << "sum " << i;
  }
  // x = -1 was recorded for x; after the flip it is a y value.
  EXPECT_EQ(cf->FitErrors(), mirror->FitErrors());
  EXPECT_TRUE(cf->FitErrors().Contains(cfeYLE0));
  EXPECT_FALSE(cf->FitErrors().Contains(cfeXLE0));
}

TEST(CurveFitData, ColumnStatisticsUseOnlyThePairs) {
  // The storage holds 1000 rows; its unused rows (0) must not take part.
  auto cf = Make({{10, -3}, {20, -1}, {30, -7}, {40, -2}, {50, -30}});
  // An unused zero row would show up here: it would become the minimum of the positive x values
  // and the maximum of the negative y values.
  EXPECT_EQ(cf->PercentileX(0), 10.0);
  EXPECT_EQ(cf->PercentileX(100), 50.0);
  EXPECT_EQ(cf->PercentileY(100), -1.0);
  double q1 = 0, med = 0, q3 = 0;
  EXPECT_TRUE(cf->QuartilesX(q1, med, q3));
  EXPECT_EQ(med, 30.0);
  EXPECT_TRUE(cf->QuartilesY(q1, med, q3));
  // Sorted, the y values are -30, -7, -3, -2 and -1, so the median is -3.
  EXPECT_EQ(med, -3.0);

  // A matrix of one column and five rows holds the y values alone, so its sample skewness and
  // kurtosis are the reference for the accumulator's.
  auto ref = std::make_unique<TMatrix>(nullptr);
  ref->Resize(1, 5);
  const double ys[] = {-3, -1, -7, -2, -30};
  for (int32_t r = 1; r <= 5; ++r) ref->SetVal(1, r, ys[r - 1]);
  double skew = 0, kurt = 0;
  ref->SkewKurtSample(1, 1, 1, 5, skew, kurt);
  // A skewness of zero on both sides would make the comparison below meaningless.
  EXPECT_NE(skew, 0.0);
  EXPECT_DOUBLE_EQ(cf->GetSkewnessY(), skew);
  EXPECT_DOUBLE_EQ(cf->GetKurtosisY(), kurt);
  // Symmetric x values: no skewness.
  EXPECT_NEAR(cf->GetSkewnessX(), 0.0, 1e-12);
}

TEST(CurveFitData, CalcStatisticsByNumberOfPairs) {
  int32_t n = -1;
  // Every output starts at 9, a value that none of the calls produces, so one left unset would be
  // noticed.
  double mx = 9, my = 9, sx = 9, sy = 9, md = 9, sd = 9, r = 9;
  auto cf = Make({});
  cf->CalcStatistics(n, mx, my, sx, sy, md, sd, r);
  EXPECT_EQ(n, 0);
  for (double v : {mx, my, sx, sy, md, sd, r}) EXPECT_EQ(v, 0.0);

  // Two pairs are enough for the means, (1 + 3) / 2 = 2 and (5 + 1) / 2 = 3, but the standard
  // deviation and the correlation stay at 0 until there are three.
  cf->EnterStatValue(1, 5);
  cf->EnterStatValue(3, 1);
  cf->CalcStatistics(n, mx, my, sx, sy, md, sd, r);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(mx, 2.0);
  EXPECT_EQ(my, 3.0);
  EXPECT_EQ(md, -1.0);
  EXPECT_EQ(sx, 0.0);
  EXPECT_EQ(r, 0.0);

  // The third pair makes x = 1, 3, 5 and y = 5, 1, -3, so y falls by 4 for every step of 2 in x
  // and the correlation is -1.
  cf->EnterStatValue(5, -3);
  cf->CalcStatistics(n, mx, my, sx, sy, md, sd, r);
  EXPECT_EQ(n, 3);
  EXPECT_DOUBLE_EQ(sx, 2.0);
  EXPECT_DOUBLE_EQ(sy, 4.0);
  EXPECT_DOUBLE_EQ(r, -1.0);
  // x - y = -4, 2, 8: standard deviation 6.
  EXPECT_DOUBLE_EQ(sd, 6.0);
}

// Angles have to be averaged as directions. For 330 and 30 the arithmetic mean would be 180, the
// opposite of the correct direction 0.
TEST(CurveFitData, CircularMeanOfDegrees) {
  struct Case {
    std::vector<double> values;
    double mean;
  };
  const Case cases[] = {
      {{170, 190}, 180}, {{10, 20, 30}, 20}, {{200, 220}, 210}, {{300, 320}, 310},
      {{90}, 90},        {{270}, 270},       {{330, 30}, 0},    {{100, 140}, 120},
  };
  for (const auto& c : cases) {
    auto cf = Make({});
    for (double v : c.values) cf->EnterStatValue(v, -v);
    const double got = cf->GetMeanXDegrees();
    // The remainder brings the difference into -180 to 180 degrees, so a result just below 360
    // still counts as equal to 0.
    EXPECT_NEAR(std::remainder(got - c.mean, 360.0), 0.0, 1e-9) << c.values[0];
    EXPECT_GE(got, 0.0);
    EXPECT_LT(got, 360.0 + 1e-9);
    // y = -x: the mirrored direction.
    EXPECT_NEAR(std::remainder(cf->GetMeanYDegrees() + c.mean, 360.0), 0.0, 1e-9) << c.values[0];
  }
  // The argument selects the column, with 1 for x. Column 3 does not exist and gives 0, and so
  // does an empty accumulator.
  auto cf = Make({{350, 0}, {10, 0}});
  EXPECT_NEAR(std::remainder(cf->CalcMeanDegrees(1), 360.0), 0.0, 1e-9);
  EXPECT_EQ(cf->CalcMeanDegrees(3), 0.0);
  EXPECT_EQ(Make({})->CalcMeanDegrees(1), 0.0);
}

TEST(CurveFitData, KendallAndGamma) {
  auto up = Make({{1, 1}, {2, 3}, {3, 4}, {4, 8}, {5, 9}});
  double prob = -1;
  // All 10 pairings of the five points rise together, so tau is 1.
  EXPECT_DOUBLE_EQ(up->KendallsTau(prob), 1.0);
  // z = 1 / sqrt(30 / 180) = sqrt(6); two-sided p = erfc(sqrt(3)).
  EXPECT_NEAR(prob, 0.014305878435429647, 2e-7);
  EXPECT_EQ(up->GetKruskalGamma(), 1.0);
  EXPECT_EQ(up->Concordant(), 10);

  // The first two points share y = 1 and the other two pairings are concordant. Tau divides by
  // sqrt((2 + 0)(2 + 1)) = sqrt(6) and so falls below 1, whereas gamma leaves ties out and stays
  // at 1.
  auto tie = Make({{1, 1}, {2, 1}, {3, 2}});
  EXPECT_EQ(tie->TiesY(), 1);
  EXPECT_EQ(tie->TiesX(), 0);
  EXPECT_EQ(tie->Concordant(), 2);
  EXPECT_DOUBLE_EQ(tie->KendallsTau(prob), 2.0 / std::sqrt(6.0));
  EXPECT_EQ(tie->GetKruskalGamma(), 1.0);

  auto down = Make({{1, 3}, {2, 2}, {3, 1}, {1, 5}});
  // Pairs: (1,2) D, (1,3) D, (1,4) tied in x, (2,3) D, (2,4) D, (3,4) D.
  EXPECT_EQ(down->Discordant(), 5);
  EXPECT_EQ(down->TiesX(), 1);
  EXPECT_EQ(down->TiesY(), 0);
  // Five discordant pairings and one tie in x give the factors 5 and 6 under the root.
  EXPECT_DOUBLE_EQ(down->KendallsTau(prob), -5.0 / std::sqrt(5.0 * 6.0));
  EXPECT_EQ(down->GetKruskalGamma(), -1.0);

  // The counts follow the pairs: a new pair is counted in.
  up->EnterStatValue(6, 0);
  EXPECT_EQ(up->Concordant(), 10);
  EXPECT_EQ(up->Discordant(), 5);
  // A pair tied in both counts nowhere.
  auto both = Make({{1, 1}, {1, 1}, {2, 2}});
  // Of the three pairings, the one between the two equal points is dropped, and the other two are
  // concordant.
  EXPECT_EQ(both->Concordant() + both->Discordant() + both->TiesX() + both->TiesY(), 2);

  // Fewer than three pairs give 0 for both coefficients, and the probability is set to 0 too.
  auto two = Make({{1, 1}, {2, 2}});
  EXPECT_EQ(two->KendallsTau(prob), 0.0);
  EXPECT_EQ(prob, 0.0);
  EXPECT_EQ(two->GetKruskalGamma(), 0.0);
}

TEST(CurveFitData, Spearman) {
  // Only ranks matter, so rising values give 1 and falling ones -1, whatever their spacing.
  EXPECT_DOUBLE_EQ(Make({{1, 10}, {2, 20}, {3, 30}})->GetSpearman(), 1.0);
  EXPECT_DOUBLE_EQ(Make({{3, 10}, {2, 20}, {1, 30}})->GetSpearman(), -1.0);
  // D = 4 over n = 5: 1 - 24/120.
  EXPECT_DOUBLE_EQ(Make({{1, 2}, {2, 1}, {3, 4}, {4, 3}, {5, 5}})->GetSpearman(), 0.8);
  // Ties in x: the Pearson correlation of the mid-ranks (1, 2.5, 2.5, 4, 5)
  // and (1, 3, 2, 4, 5).
  EXPECT_NEAR(Make({{4, 4}, {2, 3}, {2, 2}, {1, 1}, {5, 5}})->GetSpearman(), 0.9746794344808964, 1e-14);
  // As with the other correlations, two pairs are too few and give 0 although they rise together.
  EXPECT_EQ(Make({{1, 1}, {2, 2}})->GetSpearman(), 0.0);
  // All x equal: 12 Tx equals n(n^2 - 1).
  EXPECT_EQ(Make({{1, 1}, {1, 2}, {1, 3}})->GetSpearman(), 0.0);
}

}  // namespace
}  // namespace orvo
