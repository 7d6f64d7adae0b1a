// Signed-rank, sign, Friedman, Levene, Bartlett, analysis-of-variance and
// runs tests.
//
// Expected values are worked examples checked by hand, entries of the
// published signed-rank table, exact enumerations of all arrangements (runs)
// or values computed independently with mpmath (least-squares parabolas,
// F, chi-square and normal tails); none is output of the library. p-values
// rest on the incomplete gamma and beta functions and are checked to 1e-7
// relative; sums and ratios to 1e-12.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/Orvo_dstruct.h"
#include "base/Orvo_univconst.h"
#include "numerics/analysis/Orvo_statis.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"

namespace {

using namespace orvo;

void ExpectRel(double expected, double actual, double rel = 1e-7) {
  EXPECT_NEAR(expected, actual, rel * std::fabs(expected)) << "expected " << expected;
}

// A vector with the given values.
struct TVec {
  TVector v{nullptr};
  explicit TVec(const std::vector<double>& x) {
    v.Resize(static_cast<int32_t>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) v.SetVal(static_cast<int32_t>(i) + 1, x[i]);
  }
};
struct TIVec {
  TIntVector v{nullptr};
  explicit TIVec(const std::vector<int32_t>& x) {
    v.Resize(static_cast<int32_t>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) v.SetVal(static_cast<int32_t>(i) + 1, x[i]);
  }
};

// ---- signed-rank critical values ----

TEST(WilcoxonSRQuantile, TableParabolaAndNormalApproximation) {
  struct Case {
    int32_t n;
    double alpha;
    bool two;
    int32_t expected;
  };
  // Parabola values (mpmath least squares): 52.195, 3.753, 10.752, 449.353,
  // 1578.245; normal approximation: 1996.936 and 8143.423.
  const Case cases[] = {{8, 0.05, true, 3},       {8, 0.025, false, 3},    {20, 0.05, true, 52},
                        {9, 0.03, true, 4},       {15, 0.002, false, 11},  {50, 0.07, true, 449},
                        {100, 0.001, true, 1578}, {101, 0.05, true, 1997}, {200, 0.01, false, 8143}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, WilcoxonSRQuantile(c.n, c.alpha, c.two)) << c.n << " " << c.alpha;
  }
}

TEST(WilcoxonSRQuantile, OutOfRange) {
  EXPECT_EQ(-1, WilcoxonSRQuantile(7, 0.05, true));
  EXPECT_EQ(-1, WilcoxonSRQuantile(1000001, 0.05, true));
  EXPECT_EQ(-1, WilcoxonSRQuantile(20, 0.3, true));
  EXPECT_EQ(-1, WilcoxonSRQuantile(20, 0.0004, true));
  EXPECT_NE(-1, WilcoxonSRQuantile(20, 0.2, true));
}

// ---- signed-rank test ----

TEST(WilcoxonSignedRankTest, RanksSumAndCriticalValues) {
  // Differences 1..7 and -8, plus an equal pair that is dropped.
  const TDoubleArray X = {11, 12, 13, 14, 15, 16, 17, 2, 5};
  const TDoubleArray Y = {10, 10, 10, 10, 10, 10, 10, 10, 5};
  double med = 9, w = 9, lo = 9, hi = 9;
  EXPECT_EQ(0, WilcoxonSignedRankTest(X, Y, 0.05, false, med, w, lo, hi));
  EXPECT_DOUBLE_EQ(28.0, w);
  EXPECT_DOUBLE_EQ(3.5, med);
  EXPECT_DOUBLE_EQ(3.0, lo);
  EXPECT_DOUBLE_EQ(33.0, hi);
}

TEST(WilcoxonSignedRankTest, TiedMagnitudesShareRanks) {
  // |d| = 1, 1, 2, 2, 2, 3, 4, 5 -> ranks 1.5, 1.5, 4, 4, 4, 6, 7, 8; the
  // positive ones are d = 1, 2, 2, 4, 5: W = 1.5 + 4 + 4 + 7 + 8.
  const TDoubleArray X = {1, -1, 2, 2, -2, -3, 4, 5};
  const TDoubleArray Y(8, 0.0);
  double med = 0, w = 0, lo = 0, hi = 0;
  EXPECT_EQ(0, WilcoxonSignedRankTest(X, Y, 0.05, true, med, w, lo, hi));
  EXPECT_DOUBLE_EQ(24.5, w);
  EXPECT_DOUBLE_EQ(WilcoxonSRQuantile(8, 0.05, false), lo);
  EXPECT_DOUBLE_EQ(36.0 - lo, hi);
}

TEST(WilcoxonSignedRankTest, StatusesAndFewNonZeroDifferences) {
  const TDoubleArray seven(7, 1.0), eight(8, 1.0), nine(9, 1.0);
  double med = 5, w = 5, lo = 5, hi = 5;
  EXPECT_EQ(-1, WilcoxonSignedRankTest(seven, seven, 0.05, false, med, w, lo, hi));
  EXPECT_EQ(0.0, med + w + lo + hi);
  EXPECT_EQ(-2, WilcoxonSignedRankTest(seven, eight, 0.05, false, med, w, lo, hi));
  EXPECT_EQ(-2, WilcoxonSignedRankTest(eight, nine, 0.05, false, med, w, lo, hi));
  EXPECT_EQ(-3, WilcoxonSignedRankTest(eight, eight, 0.0, false, med, w, lo, hi));
  EXPECT_EQ(-3, WilcoxonSignedRankTest(seven, eight, 1.5, false, med, w, lo, hi));
  // Only three pairs differ: the critical value is -1, the result stays 0.
  const TDoubleArray Y = {2, 3, 0, 1, 1, 1, 1, 1};
  EXPECT_EQ(0, WilcoxonSignedRankTest(eight, Y, 0.05, false, med, w, lo, hi));
  EXPECT_DOUBLE_EQ(-1.0, lo);
  EXPECT_DOUBLE_EQ(7.0, hi);
  EXPECT_DOUBLE_EQ(1.5, w);     // |d| = 1, 2, 1: only d = 1 (rank 1.5) is positive
  EXPECT_DOUBLE_EQ(-1.0, med);  // median of -1, -2, 1
}

// ---- sign test ----

TEST(BinomSignTest, ProbabilityAndStatuses) {
  EXPECT_NEAR(0.375, BinomSignTest({1, 1, 0}, 0.5), 1e-9);
  // C(10, 3) 0.3^3 0.7^7 (mpmath).
  ExpectRel(0.266827932, BinomSignTest({1, 0, 0, 1, 0, 0, 0, 1, 0, 0}, 0.3), 1e-8);
  EXPECT_EQ(-1.0, BinomSignTest({1, 0}, 0.5));
  EXPECT_EQ(-2.0, BinomSignTest({1, 0, 1}, 1.5));
  EXPECT_EQ(-2.0, BinomSignTest({1, 0, 1}, -0.1));
  EXPECT_EQ(-3.0, BinomSignTest({1, 0, 0}, 0.0));
  EXPECT_EQ(-3.0, BinomSignTest({1, 0, 0}, 1.0));
  EXPECT_NEAR(1.0, BinomSignTest({0, 0, 0}, 0.0), 1e-9);
}

// ---- median test ----

TEST(MedianTest, TwoByTwoAgainstThePooledMedian) {
  // Pooled median 5.5: sample 1 has 1 value above and 5 not, sample 2 has 6
  // and 2. Chi2 = 14 (2 - 30)^2 / (6 8 7 7) = 14/3, Yates 14 21^2 / 2352 =
  // 2.625; tails and Fisher's two-tailed 0.1025641026 (mpmath, exact sums).
  const TDoubleArray a = {1, 2, 3, 4, 5, 6};
  const TDoubleArray b = {4, 5, 6, 7, 8, 9, 10, 11};
  double chi2 = 0, p = 0, chi2y = 0, py = 0, pf = 0;
  EXPECT_EQ(0, MedianTest(a, b, chi2, p, chi2y, py, pf));
  EXPECT_NEAR(14.0 / 3, chi2, 1e-12);
  ExpectRel(0.03075356126, p);
  EXPECT_NEAR(2.625, chi2y, 1e-12);
  ExpectRel(0.1051925051, py);
  ExpectRel(0.1025641026, pf);
}

TEST(MedianTest, NoValueAboveTheMedian) {
  // All values equal: nothing lies above the median, a margin is 0 and the
  // Yates form fails; Fisher's test sees the single possible table.
  double chi2 = 3, p = 3, chi2y = 3, py = 3, pf = 3;
  EXPECT_EQ(-2, MedianTest({5, 5}, {5, 5, 5}, chi2, p, chi2y, py, pf));
  EXPECT_EQ(0.0, chi2y);
  EXPECT_EQ(0.0, py);
  EXPECT_NEAR(1.0, pf, 1e-12);
}

TEST(MedianTest, EmptySample) {
  double chi2 = 3, p = 3, chi2y = 3, py = 3, pf = 3;
  EXPECT_EQ(-1, MedianTest({1, 2, 3}, {}, chi2, p, chi2y, py, pf));
  EXPECT_EQ(0.0, chi2);
  EXPECT_EQ(0.0, p);
  EXPECT_EQ(-1.0, pf);
  EXPECT_EQ(3.0, chi2y + py - 3.0);
}

// ---- Friedman ----

TEST(FriedmanTest, IdenticalRowsAndTies) {
  TMatrix m(nullptr);
  m.Resize(3, 2);
  for (int32_t r = 1; r <= 2; ++r) {
    for (int32_t c = 1; c <= 3; ++c) m.SetVal(c, r, c);
  }
  double chi2 = 0;
  ExpectRel(std::exp(-2.0), FriedmanTest(m, chi2));
  EXPECT_NEAR(4.0, chi2, 1e-12);

  // Five blocks of four treatments with ties (mpmath: tie-corrected
  // statistic 2.454545..., p 0.4835617713).
  const double rows[5][4] = {{1, 2, 3, 4}, {2, 2, 1, 3}, {4, 1, 3, 3}, {1, 1, 1, 2}, {3, 2, 4, 1}};
  TMatrix t(nullptr);
  t.Resize(4, 5);
  for (int32_t r = 0; r < 5; ++r) {
    for (int32_t c = 0; c < 4; ++c) t.SetVal(c + 1, r + 1, rows[r][c]);
  }
  ExpectRel(0.4835617713, FriedmanTest(t, chi2));
  EXPECT_NEAR(2.4545454545454545, chi2, 1e-12);

  TMatrix two(nullptr);
  two.Resize(2, 4);
  chi2 = 7;
  EXPECT_EQ(-1.0, FriedmanTest(two, chi2));
  EXPECT_EQ(7.0, chi2);
}

// ---- Levene and one-way analysis of variance ----

TEST(Anova1F, WorkedExample) {
  TVec d({1, 2, 3, 4});
  TIVec g({1, 1, 2, 2});
  double ssb = 0, ssw = 0, sst = 0, f = 0;
  int32_t dfb = 0, dfw = 0, dft = 0;
  ExpectRel(0.105572809, Anova1F(d.v, g.v, ssb, ssw, sst, dfb, dfw, dft, f));
  EXPECT_NEAR(4.0, ssb, 1e-12);
  EXPECT_NEAR(1.0, ssw, 1e-12);
  EXPECT_NEAR(5.0, sst, 1e-12);
  EXPECT_EQ(1, dfb);
  EXPECT_EQ(2, dfw);
  EXPECT_EQ(3, dft);
  EXPECT_NEAR(8.0, f, 1e-12);
}

// Three unequal groups, the labels interleaved (mpmath).
TEST(LeveneAndAnova, ThreeGroups) {
  TVec d({2, 1, 4, 3, 9, 5, 8, 13});
  TIVec g({7, 2, 7, 2, 7, 4, 4, 4});
  double f = 0;
  ExpectRel(0.4377642282, LeveneTest(d.v, g.v, f));
  EXPECT_NEAR(0.978915662650602, f, 1e-12);
  double ssb = 0, ssw = 0, sst = 0;
  int32_t dfb = 0, dfw = 0, dft = 0;
  ExpectRel(0.1983357329, Anova1F(d.v, g.v, ssb, ssw, sst, dfb, dfw, dft, f));
  EXPECT_NEAR(55.208333333333333, ssb, 1e-11);
  EXPECT_NEAR(60.666666666666667, ssw, 1e-11);
  EXPECT_NEAR(2.275068681318681, f, 1e-12);
}

TEST(LeveneAndAnova, DegenerateSpreads) {
  double f = 5, ssb = 0, ssw = 0, sst = 0;
  int32_t dfb = 0, dfw = 0, dft = 0;
  TVec same({3, 3, 3, 3});
  TVec apart({1, 1, 2, 2});
  TIVec g({1, 1, 2, 2});
  EXPECT_EQ(-3.0, LeveneTest(same.v, g.v, f));
  EXPECT_EQ(0.0, f);
  EXPECT_EQ(-3.0, Anova1F(same.v, g.v, ssb, ssw, sst, dfb, dfw, dft, f));
  EXPECT_EQ(0.0, f);
  EXPECT_EQ(0.0, Anova1F(apart.v, g.v, ssb, ssw, sst, dfb, dfw, dft, f));
  EXPECT_EQ(static_cast<double>(uc_MaxReal), f);
}

TEST(LeveneAndAnova, StatusesLeaveOutputsAlone) {
  TVec d({1, 2, 3, 4});
  TIVec three({1, 1, 2});
  TIVec one({5, 5, 5, 5});
  TIVec all({1, 2, 3, 4});
  double f = 9, ssb = 9, ssw = 9, sst = 9;
  int32_t dfb = 9, dfw = 9, dft = 9;
  EXPECT_EQ(-4.0, LeveneTest(d.v, three.v, f));
  EXPECT_EQ(-1.0, LeveneTest(d.v, one.v, f));
  EXPECT_EQ(-2.0, LeveneTest(d.v, all.v, f));
  EXPECT_EQ(-4.0, Anova1F(d.v, three.v, ssb, ssw, sst, dfb, dfw, dft, f));
  EXPECT_EQ(-1.0, Anova1F(d.v, one.v, ssb, ssw, sst, dfb, dfw, dft, f));
  EXPECT_EQ(-2.0, Anova1F(d.v, all.v, ssb, ssw, sst, dfb, dfw, dft, f));
  EXPECT_EQ(9.0, f + ssb + ssw + sst - 27.0);
  EXPECT_EQ(27, dfb + dfw + dft);
}

// ---- Bartlett ----

TEST(BartlettTest, ThreeGroupsAndStatuses) {
  // The third group holds a spare value beyond its count (mpmath: 13.10198145,
  // p 0.001428699448).
  const TDouble2DArray data = {{1, 2, 4, 3, 5, 6}, {2, 8, 1, 9, 3, 7, 4}, {5, 5.5, 6, 5.2, 4.9, 5.1, 100}};
  double chi2 = 0;
  ExpectRel(0.001428699448, BartlettTest(data, {6, 7, 6}, chi2));
  ExpectRel(13.10198145062, chi2, 1e-9);

  chi2 = 3;
  EXPECT_EQ(-1.0, BartlettTest(data, {6, 7}, chi2));
  EXPECT_EQ(-2.0, BartlettTest(data, {6, 5, 6}, chi2));
  EXPECT_EQ(-1.0, BartlettTest(data, {6, 8, 6}, chi2));  // more values than held
  EXPECT_EQ(-1.0, BartlettTest({data[0]}, {6}, chi2));   // a single group
  EXPECT_EQ(3.0, chi2);
}

// ---- runs ----

TEST(ExactRunsTest, MatchesEnumeration) {
  struct Case {
    int32_t c1, c2, runs;
    double expected;  // count of arrangements with at most runs runs / C(n, a)
  };
  const Case cases[] = {{2, 2, 2, 1.0 / 3},   {2, 2, 4, 1.0},         {5, 3, 1, 0.0},      {5, 3, 3, 1.0 / 7},
                        {4, 6, 5, 17.0 / 42}, {7, 7, 6, 179.0 / 858}, {8, 3, 4, 13.0 / 55}};
  for (const Case& c : cases) {
    EXPECT_NEAR(c.expected, ExactRunsTest(c.c1, c.c2, c.runs), 1e-13) << c.c1 << " " << c.c2 << " " << c.runs;
  }
}

TEST(RunsTest, ExactAndNormalApproximation) {
  double p = 0;
  EXPECT_FALSE(RunsTest(TBoolArray{1, 1, 0, 0}, p));
  EXPECT_NEAR(1.0 / 3, p, 1e-13);

  // 30 true and 20 false in 41 runs: z = 4.767036572, upper tail (mpmath).
  TBoolArray seq;
  for (int i = 0; i < 20; ++i) {
    seq.push_back(1);
    seq.push_back(0);
  }
  seq.insert(seq.end(), 10, 1);
  EXPECT_TRUE(RunsTest(seq, p));
  ExpectRel(9.34776917718e-7, p, 1e-6);

  // 30 true then 30 false: z = -7.552041667, lower tail.
  TBoolArray blocks(60, 0);
  for (int i = 0; i < 30; ++i) blocks[static_cast<size_t>(i)] = 1;
  EXPECT_TRUE(RunsTest(blocks, p));
  ExpectRel(2.1424367379e-14, p, 1e-6);

  // The same sequence as a bit field (bits 0..Size).
  TBitFld bits(nullptr);
  bits.SetSize(3);
  bits.SetBit(0, true);
  bits.SetBit(1, true);
  EXPECT_FALSE(RunsTest(bits, p));
  EXPECT_NEAR(1.0 / 3, p, 1e-13);

  EXPECT_FALSE(RunsTest(TBoolArray{}, p));
  EXPECT_EQ(1.0, p);
}

TEST(RunsTestSerial, VectorAndArraySplitAtTheirMedians) {
  double p = 0;
  TVec v({1, 2, 3, 4});
  EXPECT_FALSE(RunsTestSerial(v.v, p));
  EXPECT_NEAR(1.0 / 3, p, 1e-13);  // split at 2.5: F F T T
  EXPECT_FALSE(RunsTestSerial(TDoubleArray{1, 2, 3, 4}, p));
  EXPECT_NEAR(0.5, p, 1e-13);  // split at 3: F F F T, ExactRunsTest(1, 3, 2)

  EXPECT_FALSE(RunsTestSerial(TDoubleArray{}, p));
  EXPECT_EQ(-1.0, p);
}

}  // namespace
