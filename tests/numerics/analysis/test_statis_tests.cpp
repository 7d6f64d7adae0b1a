// Outlier, normality, chi-square and Durbin-Watson tests.
//
// Expected values are worked examples checked by hand, entries of the
// published critical-value tables, or values from
// tools/statis_tests_reference.py (mpmath, exact fractions) and
// tools/gen_statis_tables.py (exact quadrature of the Dixon and
// Durbin-Watson distributions); none is output of the library. Tolerances:
// p-values rest on the incomplete gamma and beta functions, which stop at a
// relative change of 1e-8, so they are checked to 1e-7 relative; plain sums
// and ratios to 1e-13.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Orvo_orvobase.h"
#include "numerics/analysis/Orvo_statis.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_math.h"
#include "tests/numerics/analysis/statis_tables_reference.h"
#include "tests/numerics/analysis/statis_tests_reference.h"

namespace {

using namespace orvo;
namespace ref = statis_tests_ref;
namespace tab = statis_tables_ref;

constexpr double kPTol = 1e-7;

double Rel(double actual, double expected) {
  return expected == 0.0 ? std::fabs(actual) : std::fabs(actual - expected) / std::fabs(expected);
}

#define EXPECT_REL(actual, expected, tol) \
  EXPECT_LE(Rel((actual), (expected)), (tol)) << "actual " << (actual) << ", expected " << (expected)

template <class E>
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message;
  }
  return "<no exception>";
}

std::unique_ptr<TVector> VectorOf(const std::vector<double>& v) {
  auto vec = std::make_unique<TVector>(nullptr);
  vec->Resize(static_cast<int32_t>(v.size()));
  for (size_t i = 0; i < v.size(); ++i) vec->SetVal(static_cast<int32_t>(i) + 1, v[i]);
  return vec;
}

TInt2DArray Table(std::initializer_list<std::initializer_list<int32_t>> rows) {
  TInt2DArray t;
  for (const auto& r : rows) t.emplace_back(r);
  return t;
}

// ------------------------------------------------------------ Dean-Dixon

TEST(StatisDeanDixon, CriticalValuesHoldTheQuotedRows) {
  struct Row {
    int32_t n;
    double values[9];
  };
  const Row rows[] = {
      {3, {0.999, 0.998, 0.994, 0.988, 0.976, 0.941, 0.886, 0.782, 0.501}},
      {7, {0.763, 0.731, 0.681, 0.636, 0.587, 0.507, 0.433, 0.344, 0.184}},
      {8, {0.799, 0.769, 0.724, 0.682, 0.633, 0.554, 0.480, 0.386, 0.211}},
      {10, {0.713, 0.683, 0.637, 0.597, 0.551, 0.477, 0.409, 0.325, 0.174}},
      {11, {0.770, 0.746, 0.708, 0.674, 0.636, 0.575, 0.518, 0.445, 0.304}},
      {13, {0.713, 0.687, 0.649, 0.617, 0.580, 0.522, 0.467, 0.399, 0.269}},
      {14, {0.732, 0.708, 0.672, 0.640, 0.603, 0.546, 0.491, 0.422, 0.287}},
      {30, {0.539, 0.517, 0.484, 0.456, 0.425, 0.376, 0.332, 0.278, 0.179}},
      {100, {0.387, 0.368, 0.341, 0.317, 0.292, 0.253, 0.219, 0.179, 0.111}},
  };
  for (const Row& r : rows)
    for (int lv = Dot001; lv <= Dot500; ++lv)
      EXPECT_EQ(DeanDixonCriticalValues(r.n, static_cast<TSignifLevelEx>(lv)), r.values[lv])
          << "n " << r.n << " level " << lv;
  EXPECT_EQ(DeanDixonCriticalValues(4, Dot050), 0.766);
  EXPECT_EQ(DeanDixonCriticalValues(4, Dot010), 0.889);
  for (int32_t n : {-1, 0, 2, 101, 1000}) EXPECT_EQ(DeanDixonCriticalValues(n, Dot050), -1.0) << n;
  EXPECT_EQ(DeanDixonCriticalValues(10, static_cast<TSignifLevelEx>(9)), -1.0);
}

TEST(StatisDeanDixon, OtherRowsAgreeWithTheExactDistribution) {
  // Rounded to three decimals from the exact distribution of the ratio.
  for (const auto& c : tab::kDixonExact)
    EXPECT_NEAR(DeanDixonCriticalValues(c.n, static_cast<TSignifLevelEx>(c.level)), c.value, 5.01e-4)
        << "n " << c.n << " level " << c.level;
}

TEST(StatisDeanDixon, TablesDecreaseWithSizeAndLevel) {
  // Within each ratio's block the critical value falls as n grows, and in
  // every row as the level grows; a mistyped entry breaks the order.
  const int32_t blocks[][2] = {{3, 7}, {8, 10}, {11, 13}, {14, 100}};
  for (const auto& b : blocks)
    for (int32_t n = b[0]; n <= b[1]; ++n)
      for (int lv = Dot001; lv <= Dot500; ++lv) {
        const auto level = static_cast<TSignifLevelEx>(lv);
        if (n < b[1]) {
          EXPECT_GE(DeanDixonCriticalValues(n, level), DeanDixonCriticalValues(n + 1, level)) << n;
        }
        if (lv < Dot500) {
          EXPECT_GT(DeanDixonCriticalValues(n, level),
                    DeanDixonCriticalValues(n, static_cast<TSignifLevelEx>(lv + 1)))
              << n;
        }
      }
}

TEST(StatisDeanDixon, FindsTheHighOutlierOfTheWorkedExample) {
  const TDoubleArray data = {1, 2, 3, 10};
  double Q = -5.0;
  EXPECT_EQ(DeanDixonTest(data, Dot050, Q), 3);
  EXPECT_NEAR(Q, 7.0 / 9.0, 1e-15);
  EXPECT_EQ(DeanDixonTest(data, Dot010, Q), -1);
  EXPECT_NEAR(Q, 7.0 / 9.0, 1e-15);
  const TDoubleArray unchanged = {1, 2, 3, 10};
  EXPECT_EQ(data, unchanged);
  // The vector form answers with the 1-based position.
  auto v = VectorOf({10, 1, 2, 3});
  EXPECT_EQ(DeanDixonTest(v.get(), Dot050, Q), 1);
  EXPECT_NEAR(Q, 7.0 / 9.0, 1e-15);
}

TEST(StatisDeanDixon, RatiosOfEachSizeBlock) {
  // Q by hand from the sorted values x1..xn of each block's ratio; the lower
  // end wins ties and the first value equal to the outlier is reported.
  struct Case {
    TDoubleArray data;
    double Q;
    int32_t ix;
  };
  const Case cases[] = {
      // r11, n = 8: low ratio (x2 - x1)/(x7 - x1) = 9/14 > 0.554.
      {{10, 11, 12, 1, 13, 14, 15, 16}, 9.0 / 14.0, 3},
      // r21, n = 11: high ratio (x11 - x9)/(x11 - x2) = 20/27.
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 29}, 20.0 / 27.0, 10},
      // r22, n = 14: low ratio (x3 - x1)/(x12 - x1) with a low outlier.
      {{-30, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 32.0 / 41.0, 0},
      // r22 with the outlier twice: (x3 - x1)/(x12 - x1) = 31/40, and the
      // lowest index holding it is reported.
      {{5, -30, 1, 2, 3, 4, -30, 6, 7, 8, 9, 10, 11, 12}, 31.0 / 40.0, 1},
      // r11 with a repeated top value: the high ratio is 0/8.
      {{9, 1, 1, 1, 1, 1, 1, 9}, 0.0, -1},
      // r11: the low ratio is 0/0, taken as 0; the high one is 8/8.
      {{1, 1, 1, 1, 1, 1, 1, 9}, 1.0, 7},
      // Symmetric data: the ratios tie and the lower end is the candidate.
      {{0, 5, 6, 7, 12}, 5.0 / 12.0, -1},
  };
  for (const Case& c : cases) {
    double Q = -1.0;
    EXPECT_EQ(DeanDixonTest(c.data, Dot050, Q), c.ix);
    EXPECT_NEAR(Q, c.Q, 1e-15);
  }
}

TEST(StatisDeanDixon, ConstantDataAndSizeLimits) {
  double Q = 1.0;
  EXPECT_EQ(DeanDixonTest(TDoubleArray{4, 4, 4}, Dot050, Q), -1);
  EXPECT_EQ(Q, 0.0);
  Q = 1.0;
  EXPECT_EQ(MessageOf<EOrvoStatisError>([&] {
              DeanDixonTest(TDoubleArray{1, 2}, Dot050, Q);
            }),
            "DeanDixonTest: number of data points is too low");
  EXPECT_EQ(Q, 0.0);
  EXPECT_EQ(MessageOf<EOrvoStatisError>([&] { DeanDixonTest(TDoubleArray(101, 1.0), Dot050, Q); }),
            "DeanDixonTest: number of data points is too high");
  EXPECT_EQ(
      MessageOf<EOrvoStatisError>([&] { DeanDixonTest(static_cast<const TVector*>(nullptr), Dot050, Q); }),
      "DeanDixonTest: number of data points is too low");
  TDoubleArray hundred(100);
  for (size_t i = 0; i < hundred.size(); ++i) hundred[i] = static_cast<double>(i);
  hundred[99] = 1000.0;
  EXPECT_EQ(DeanDixonTest(hundred, Dot001, Q), 99);
}

// ---------------------------------------------------------------- Grubbs

TEST(StatisGrubbs, CriticalValuesAgainstReference) {
  for (const auto& c : ref::kGrubbsCrit)
    EXPECT_REL(GrubbsCriticalValues(c.n, c.alpha, c.twoSided), c.value, 1e-7) << c.n << " " << c.alpha;
  EXPECT_EQ(GrubbsCriticalValues(2, 0.05, true), -1.0);
  EXPECT_EQ(GrubbsCriticalValues(10, 0.0, true), -1.0);
  EXPECT_EQ(GrubbsCriticalValues(10, 1.0, true), -1.0);
}

TEST(StatisGrubbs, FindsTheOutlierAndReportsG) {
  const TDoubleArray data(std::begin(ref::kGrubbsData), std::end(ref::kGrubbsData));
  double G = 0.0;
  int32_t ix = 0;
  EXPECT_EQ(GrubbsTest(data, 0.05, G, ix), 0);
  EXPECT_REL(G, ref::kGrubbsG, 1e-13);
  EXPECT_EQ(ix, 9);  // G = 2.79 > 2.29
  auto v = VectorOf(data);
  EXPECT_EQ(GrubbsTest(v.get(), 0.05, G, ix), 0);
  EXPECT_REL(G, ref::kGrubbsG, 1e-13);
  EXPECT_EQ(ix, 10);
  // Below the critical value: G is reported, no outlier.
  EXPECT_EQ(GrubbsTest(TDoubleArray{1, 2, 3, 4, 5, 6}, 0.05, G, ix), 0);
  EXPECT_REL(G, 2.5 / std::sqrt(3.5), 1e-13);
  EXPECT_EQ(ix, -1);
}

TEST(StatisGrubbs, StatusAndConstantData) {
  double G = 7.0;
  int32_t ix = 7;
  EXPECT_EQ(GrubbsTest(TDoubleArray{1, 2, 3, 4}, 1.0, G, ix), -1);
  EXPECT_EQ(G, 0.0);
  EXPECT_EQ(ix, -1);
  EXPECT_EQ(GrubbsTest(TDoubleArray{1, 2, 3}, 0.05, G, ix), -2);
  EXPECT_EQ(GrubbsTest(TDoubleArray{1, 2, 3}, 0.0, G, ix), -2);  // -2 wins
  G = 7.0;
  ix = 7;
  EXPECT_EQ(GrubbsTest(TDoubleArray{3, 3, 3, 3, 3}, 0.05, G, ix), 0);
  EXPECT_EQ(G, 0.0);
  EXPECT_EQ(ix, -1);
  EXPECT_EQ(GrubbsTest(static_cast<const TVector*>(nullptr), 0.05, G, ix), -2);
}

// -------------------------------------------------------------- normality

TEST(StatisNormality, KolmogorovSmirnovDistance) {
  TDoubleArray single = {0.0};
  EXPECT_EQ(PerformKSNormalityTest(single, false), 0.5);
  TDoubleArray none;
  EXPECT_EQ(PerformKSNormalityTest(none, false), 0.0);

  TDoubleArray data(std::begin(ref::kKSData), std::end(ref::kKSData));
  const double before = ProcStat;
  EXPECT_REL(PerformKSNormalityTest(data, false), ref::kKSDistance, 1e-8);
  EXPECT_GT(ProcStat, before);  // sorted by the comb sort, with its steps
  EXPECT_TRUE(std::is_sorted(data.begin(), data.end()));
  // Declared sorted: used as it stands.
  TDoubleArray shuffled = {2.0, -2.0};
  EXPECT_REL(PerformKSNormalityTest(shuffled, true), nDistriIntegral(2.0), 1e-12);
  EXPECT_EQ(shuffled[0], 2.0);

  auto v = VectorOf(std::vector<double>(std::begin(ref::kKSData), std::end(ref::kKSData)));
  int exchanges = 0;
  v->OnSortExchange = [&](rtl::TObject*, uint8_t, int32_t, int32_t, int32_t, int32_t) { ++exchanges; };
  EXPECT_REL(PerformKSNormalityTest(v.get(), false), ref::kKSDistance, 1e-8);
  EXPECT_GT(exchanges, 0);
  EXPECT_EQ(PerformKSNormalityTest(static_cast<TVector*>(nullptr), false), 0.0);
}

TEST(StatisNormality, LillieforsStandardisesInPlace) {
  TDoubleArray data(std::begin(ref::kLillieData), std::end(ref::kLillieData));
  EXPECT_REL(PerformLillieforsTest(data, false), ref::kLillieDistance, 1e-8);
  ASSERT_EQ(data.size(), std::size(ref::kLillieSortedStandardised));
  for (size_t i = 0; i < data.size(); ++i) EXPECT_NEAR(data[i], ref::kLillieSortedStandardised[i], 1e-14);

  auto v = VectorOf(std::vector<double>(std::begin(ref::kLillieData), std::end(ref::kLillieData)));
  EXPECT_REL(PerformLillieforsTest(v.get(), false), ref::kLillieDistance, 1e-8);
  EXPECT_NEAR(v->GetVal(12), ref::kLillieSortedStandardised[11], 1e-13);  // double sums

  // Constant data: the spread 0 is taken as 1, so only the mean is removed.
  TDoubleArray constant = {2.0, 2.0, 2.0, 2.0};
  EXPECT_EQ(PerformLillieforsTest(constant, false), 0.5);
  EXPECT_EQ(constant, TDoubleArray(4, 0.0));
  TDoubleArray none;
  EXPECT_EQ(PerformLillieforsTest(none, false), 0.0);
}

// ------------------------------------------------------------ chi-square

TEST(StatisChi2, ContingencyTableAgainstReference) {
  TInt2DArray t;
  for (const auto& r : ref::kChi2Table) t.emplace_back(std::begin(r), std::end(r));
  double chi2 = -1.0;
  double p = -1.0;
  EXPECT_EQ(Chi2OfContTab(t, chi2, p), 0);
  EXPECT_REL(chi2, ref::kChi2TableChi2, 1e-13);
  EXPECT_REL(p, ref::kChi2TableP, kPTol);
}

TEST(StatisChi2, IndependentTableAndSkippedCells) {
  double chi2 = -1.0;
  double p = -1.0;
  EXPECT_EQ(Chi2OfContTab(Table({{5, 5, 10}, {5, 5, 10}, {10, 10, 20}}), chi2, p), 0);
  EXPECT_EQ(chi2, 0.0);
  EXPECT_EQ(p, 1.0);
  // An empty category has expected count 0 everywhere and is skipped; its
  // degree of freedom still counts: (3 - 1)(2 - 1) = 2.
  EXPECT_EQ(Chi2OfContTab(Table({{4, 0, 4}, {0, 4, 4}, {0, 0, 0}, {4, 4, 8}}), chi2, p), 0);
  EXPECT_NEAR(chi2, 8.0, 1e-15);
  EXPECT_REL(p, std::exp(-4.0), kPTol);
}

TEST(StatisChi2, ContingencyTableStatus) {
  double chi2 = -1.0;
  double p = -1.0;
  EXPECT_EQ(Chi2OfContTab(Table({{1, 1}, {1, 1}}), chi2, p), -1);
  EXPECT_EQ(chi2, 0.0);
  EXPECT_EQ(p, 0.0);
  EXPECT_EQ(Chi2OfContTab(Table({{1, 2, 3}, {1, 2}, {2, 4, 6}}), chi2, p), -1);  // ragged
  EXPECT_EQ(Chi2OfContTab(TInt2DArray{}, chi2, p), -1);
}

TEST(StatisChi2, YatesCorrection) {
  double chi2 = -1.0;
  double p = -1.0;
  EXPECT_EQ(Chi2OfContTabYates(Table({{5, 5, 10}, {5, 5, 10}, {10, 10, 20}}), chi2, p), 0);
  EXPECT_NEAR(chi2, 0.2, 1e-15);
  EXPECT_REL(p, 0.6547208460185770, kPTol);  // erfc(sqrt(0.1))

  TInt2DArray t;
  for (const auto& r : ref::kYatesTable) t.emplace_back(std::begin(r), std::end(r));
  EXPECT_EQ(Chi2OfContTabYates(t, chi2, p), 0);
  EXPECT_REL(chi2, ref::kYatesChi2, 1e-13);
  EXPECT_REL(p, ref::kYatesP, kPTol);

  // A zero margin: the numerator stays, p stays 0.
  EXPECT_EQ(Chi2OfContTabYates(Table({{3, 0, 3}, {2, 0, 2}, {5, 0, 5}}), chi2, p), -2);
  EXPECT_NEAR(chi2, 2.5 * 2.5 * 5, 1e-13);
  EXPECT_EQ(p, 0.0);
  // Wrong shape: both outputs cleared; an empty array leaves them alone.
  chi2 = p = 9.0;
  EXPECT_EQ(Chi2OfContTabYates(Table({{1, 1}, {1, 1}}), chi2, p), -1);
  EXPECT_EQ(chi2, 0.0);
  EXPECT_EQ(p, 0.0);
  chi2 = p = 9.0;
  EXPECT_EQ(Chi2OfContTabYates(TInt2DArray{}, chi2, p), -1);
  EXPECT_EQ(chi2, 9.0);
  EXPECT_EQ(p, 9.0);
}

TEST(StatisChi2, DistributionComparisonGroupsSparseBins) {
  const TIntArray d1(std::begin(ref::kDist1), std::end(ref::kDist1));
  const TIntArray d2(std::begin(ref::kDist2), std::end(ref::kDist2));
  double chi2 = 0.0, p = 0.0;
  int32_t df = 0, s1 = 0, s2 = 0;
  EXPECT_EQ(PerformChi2DistComp(d1, d2, chi2, p, df, s1, s2), 0);
  EXPECT_EQ(s1, 38);
  EXPECT_EQ(s2, 38);
  EXPECT_EQ(df, ref::kDistDF);
  EXPECT_REL(chi2, ref::kDistChi2, 1e-13);
  EXPECT_REL(p, ref::kDistP, kPTol);
  // Equal distributions of different totals: the scaling makes them agree.
  EXPECT_EQ(PerformChi2DistComp(TIntArray{2, 4, 6, 8}, TIntArray{6, 12, 18, 24}, chi2, p, df, s1, s2), 0);
  EXPECT_NEAR(chi2, 0.0, 1e-13);
  EXPECT_EQ(df, 3);
  EXPECT_EQ(s1, 20);
  EXPECT_EQ(s2, 60);
}

TEST(StatisChi2, DistributionComparisonStatus) {
  double chi2 = 5.0, p = 5.0;
  int32_t df = 5, s1 = 5, s2 = 5;
  EXPECT_EQ(PerformChi2DistComp(TIntArray{1, 2, 3}, TIntArray{1, 2, 3, 4}, chi2, p, df, s1, s2), -1);
  EXPECT_EQ(chi2, 5.0);
  EXPECT_EQ(p, 5.0);
  EXPECT_EQ(df, 5);
  EXPECT_EQ(s1, 0);
  EXPECT_EQ(s2, 0);
  EXPECT_EQ(PerformChi2DistComp(TIntArray{}, TIntArray{1}, chi2, p, df, s1, s2), -2);
  EXPECT_EQ(PerformChi2DistComp(TIntArray{}, TIntArray{}, chi2, p, df, s1, s2), -2);
  EXPECT_EQ(PerformChi2DistComp(TIntArray{0, 0}, TIntArray{1, 2}, chi2, p, df, s1, s2), -3);
  EXPECT_EQ(s1, 0);
  EXPECT_EQ(s2, 3);
  // A single group has no degree of freedom: nothing to test, p = 1.
  EXPECT_EQ(PerformChi2DistComp(TIntArray{1, 2}, TIntArray{3, 2}, chi2, p, df, s1, s2), 0);
  EXPECT_EQ(df, 0);
  EXPECT_NEAR(chi2, 0.0, 1e-13);
  EXPECT_EQ(p, 1.0);
}

TEST(StatisChi2, FinalGroupWithoutCountsJoinsThePreviousOne) {
  // Dist2 = (6, 1, -1): the first bin closes a group (6 > 5, next bin not
  // empty); the rest sums to 0 in Dist2 and would divide by 0. It joins the
  // first group, which becomes (c1, c2) = (6 + 4, 6) = (10, 6).
  double chi2 = 0.0, p = 0.0;
  int32_t df = 0, s1 = 0, s2 = 0;
  EXPECT_EQ(PerformChi2DistComp(TIntArray{6, 2, 2}, TIntArray{6, 1, -1}, chi2, p, df, s1, s2), 0);
  EXPECT_EQ(df, 0);
  const double k1 = std::sqrt(6.0 / 10.0), k2 = std::sqrt(10.0 / 6.0);
  EXPECT_NEAR(chi2, std::pow(10 * k1 - 6 * k2, 2) / 6, 1e-13);
  EXPECT_EQ(p, 1.0);
}

// ----------------------------------------------------------- Durbin-Watson

TEST(StatisDurbinWatson, Statistic) {
  EXPECT_NEAR(DurbinWatson(TDoubleArray{1, -1, 1, -1}), 3.0, 1e-15);
  EXPECT_EQ(DurbinWatson(TDoubleArray{1, 2}), 2.0);
  EXPECT_EQ(DurbinWatson(TDoubleArray{}), 2.0);
  EXPECT_EQ(DurbinWatson(TDoubleArray{0, 0, 0, 0}), 0.0);
  EXPECT_NEAR(DurbinWatson(TDoubleArray{1, 2, 3}), 2.0 / 14.0, 1e-15);
}

TEST(StatisDurbinWatson, QuotedTableEntries) {
  struct Case {
    int32_t n, k;
    double dL, dU;
  };
  const Case cases[] = {{6, 1, 0.610, 1.400},   {10, 1, 0.879, 1.320},  {10, 2, 0.697, 1.641},
                        {10, 3, 0.525, 2.016},  {10, 4, 0.376, 2.414},  {10, 5, 0.243, 2.822},
                        {100, 1, 1.654, 1.694}, {100, 20, 1.229, 2.164}};
  for (const Case& c : cases) {
    double dL = 0.0, dU = 0.0;
    ASSERT_TRUE(DurbinWatsonCrit5pct(c.n, c.k, dL, dU)) << c.n << " " << c.k;
    EXPECT_EQ(dL, c.dL) << c.n << " " << c.k;
    EXPECT_EQ(dU, c.dU) << c.n << " " << c.k;
  }
  double dL = 0.0, dU = 0.0;
  ASSERT_TRUE(DurbinWatsonCrit5pct(150, 1, dL, dU));
  EXPECT_NEAR(dL, 1.720, 5e-4);
}

TEST(StatisDurbinWatson, BoundsAgreeWithTheExactDistribution) {
  // The table holds three decimals; the fitted curves beyond n = 100 follow
  // the exact bounds to better than 1e-4.
  for (const auto& c : tab::kDurbinWatsonExact) {
    double dL = 0.0, dU = 0.0;
    ASSERT_TRUE(DurbinWatsonCrit5pct(c.n, c.k, dL, dU)) << c.n << " " << c.k;
    const double tol = c.n <= 100 ? 5.01e-4 : 1e-4;
    EXPECT_NEAR(dL, c.dL, tol) << c.n << " " << c.k;
    EXPECT_NEAR(dU, c.dU, tol) << c.n << " " << c.k;
  }
}

TEST(StatisDurbinWatson, BoundsAreOrderedAndContinuous) {
  for (int32_t k = 1; k <= 20; ++k) {
    double prevL = 0.0, prevU = 0.0, stepL = 0.0, stepU = 0.0;
    for (int32_t n = k + 5; n <= 2000; ++n) {
      double dL = 0.0, dU = 0.0;
      ASSERT_TRUE(DurbinWatsonCrit5pct(n, k, dL, dU)) << n << " " << k;
      EXPECT_GT(dL, 0.0) << n << " " << k;
      EXPECT_LT(dL, dU) << n << " " << k;
      EXPECT_LT(dU, 4.0) << n << " " << k;
      // No jump where the table hands over to the fitted curves: the step
      // there stays within twice the step before it and the rounding of the
      // table.
      if (n == 101 || n == 201 || n == 501) {
        EXPECT_LE(std::fabs(dL - prevL), 2.0 * stepL + 1e-3) << n << " " << k;
        EXPECT_LE(std::fabs(dU - prevU), 2.0 * stepU + 1e-3) << n << " " << k;
      }
      stepL = std::fabs(dL - prevL);
      stepU = std::fabs(dU - prevU);
      prevL = dL;
      prevU = dU;
    }
  }
}

TEST(StatisDurbinWatson, OutsideTheTables) {
  double dL = -7.0, dU = -7.0;
  struct Case {
    int32_t n, k;
  };
  for (const Case c : {Case{8, 4}, Case{5, 1}, Case{100, 0}, Case{100, 21}, Case{2001, 1}, Case{4, -2}})
    EXPECT_FALSE(DurbinWatsonCrit5pct(c.n, c.k, dL, dU)) << c.n << " " << c.k;
  EXPECT_EQ(dL, -7.0);
  EXPECT_EQ(dU, -7.0);
  EXPECT_TRUE(DurbinWatsonCrit5pct(25, 20, dL, dU));
  EXPECT_TRUE(DurbinWatsonCrit5pct(2000, 20, dL, dU));
}

}  // namespace
