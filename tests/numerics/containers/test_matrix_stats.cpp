// TMatrix statistics: moments, quantiles, histograms, counting,
// dichotomisation, column- and row-wise transformations, mean vectors,
// correlation, edge vectors, searches, distances and resampling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "base/Orvo_orvobase.h"
#include "container_test_support.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_sysutils.h"

namespace orvo {
namespace {

using testing::EventRecorder;

// A matrix given as its columns: Cols[c][r] is cell (c + 1, r + 1).
using Cols = std::vector<std::vector<double>>;

struct Mat {
  Mat(std::initializer_list<std::initializer_list<double>> cols) : Mat(Cols(cols.begin(), cols.end())) {}
  explicit Mat(const Cols& cols) : m(nullptr) {
    m.SetName("M");
    m.Resize(static_cast<int32_t>(cols.size()), static_cast<int32_t>(cols[0].size()));
    for (size_t c = 0; c < cols.size(); ++c)
      for (size_t r = 0; r < cols[c].size(); ++r)
        m.SetVal(static_cast<int32_t>(c + 1), static_cast<int32_t>(r + 1), cols[c][r]);
  }
  Cols Cells() const {
    Cols a(static_cast<size_t>(m.NrOfColumns()), std::vector<double>(static_cast<size_t>(m.NrOfRows())));
    for (int32_t c = 1; c <= m.NrOfColumns(); ++c)
      for (int32_t r = 1; r <= m.NrOfRows(); ++r)
        a[static_cast<size_t>(c - 1)][static_cast<size_t>(r - 1)] = m.GetVal(c, r);
    return a;
  }
  TMatrix m;
};

std::vector<double> ElemsOf(const TVector& v) {
  std::vector<double> e;
  for (int32_t i = 1; i <= v.NrOfElem(); ++i) e.push_back(v.GetVal(i));
  return e;
}

template <class F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const EOrvoMatrixError& e) {
    return e.what();
  }
  return "(no exception)";
}

// ---------------------------------------------------------------- moments

struct Block {
  int32_t loCol, loRow, hiCol, hiRow;
};

TEST(MatrixMoments, MeanVarOverBlocks) {
  // Columns (1, 2, 3) and (4, 5, 6).
  Mat x({{1, 2, 3}, {4, 5, 6}});
  struct Case {
    Block b;
    double mean, var;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 3.5, 3.5},         // all six cells: 17.5 / 5
      {{2, 1, 2, 3}, 5, 1},             // column 2
      {{1, 2, 2, 3}, 4, 10.0 / 3.0},    // cells 2, 3, 5, 6
      {{2, 3, 1, 2}, 4, 10.0 / 3.0},    // the same block given reversed
      {{0, 2, 9, 3}, 4, 10.0 / 3.0},    // bounds clamped to the matrix
      {{1, 1, 1, 1}, 1, 1},             // one cell: variance 1
      {{1, 2, 2, 2}, 3.5, 1},           // two cells: variance 1
  };
  for (const Case& c : cases) {
    double mean = -1, var = -1;
    x.m.MeanVar(c.b.loCol, c.b.loRow, c.b.hiCol, c.b.hiRow, mean, var);
    EXPECT_DOUBLE_EQ(mean, c.mean) << c.b.loCol << c.b.loRow << c.b.hiCol << c.b.hiRow;
    EXPECT_DOUBLE_EQ(var, c.var) << c.b.loCol << c.b.loRow << c.b.hiCol << c.b.hiRow;
  }
  double mean = -1, var = -1;
  Mat({{3, 3, 3}}).m.MeanVar(0, 0, 0, 0, mean, var);
  EXPECT_EQ(mean, 3);
  EXPECT_EQ(var, 0);
  EXPECT_EQ(x.m.Sum(0, 0, 0, 0), 21);
  EXPECT_EQ(x.m.Sum(2, 2, 2, 3), 11);
}

TEST(MatrixMoments, OverflowRaisesWithTheOutputsCleared) {
  Mat x({{1e300, 1e300, 1e300}});
  double mean = -1, var = -1;
  EXPECT_THROW(x.m.MeanVar(0, 0, 0, 0, mean, var), rtl::EMathError);
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(var, 0);
  EXPECT_THROW((void)Mat({{1e308}, {1e308}}).m.Sum(0, 0, 0, 0), rtl::EOverflow);
}

TEST(MatrixMoments, GeometricAndHarmonicMeans) {
  EXPECT_DOUBLE_EQ(Mat({{2}, {8}}).m.GeometricMean(0, 0, 0, 0), 4);
  EXPECT_DOUBLE_EQ(Mat({{1, 3}, {9, 100}}).m.GeometricMean(1, 1, 2, 1), 3);  // row 1: 1 and 9
  EXPECT_EQ(Mat({{2, 0}, {8, 5}}).m.GeometricMean(0, 0, 0, 0), 0);
  EXPECT_DOUBLE_EQ(Mat({{1, 2, 4}}).m.HarmonicMean(0, 0, 0, 0), 12.0 / 7.0);
  // The block only: the negative cell outside it does not count.
  EXPECT_DOUBLE_EQ(Mat({{1, 4}, {-1, -1}}).m.GeometricMean(1, 0, 1, 0), 2);

  EXPECT_EQ(MessageOf([] { (void)Mat({{2, 0, -1}}).m.GeometricMean(0, 0, 0, 0); }),
            "Component \"M\": negative argument passed to GeometricMean");
  EXPECT_EQ(MessageOf([] { (void)Mat({{2, 0}}).m.HarmonicMean(0, 0, 0, 0); }),
            "Component \"M\": negative or zero argument passed to HarmonicMean");
}

TEST(MatrixMoments, SkewnessAndKurtosis) {
  double skew = -1, kurt = -1;
  int32_t n = -1;
  // The two cells 1 and 3: deviations -1, 1, sd = sqrt 2.
  Mat two({{1}, {3}});
  two.m.SkewKurtIntern(0, 0, 0, 0, skew, kurt, n);
  EXPECT_EQ(skew, 0);
  EXPECT_DOUBLE_EQ(kurt, -2.75);
  EXPECT_EQ(n, 2);
  two.m.SkewKurtSample(0, 0, 0, 0, skew, kurt);
  EXPECT_EQ(skew, 0);
  EXPECT_EQ(kurt, 0);

  Mat one({{5}});
  one.m.SkewKurtIntern(0, 0, 0, 0, skew, kurt, n);
  EXPECT_EQ(skew, 0);
  EXPECT_EQ(kurt, 0);
  EXPECT_EQ(n, 1);

  // Constant cells: sd = 0 keeps the (zero) sums of third and fourth powers.
  Mat flat({{2, 2}, {2, 2}});
  flat.m.SkewKurtIntern(0, 0, 0, 0, skew, kurt, n);
  EXPECT_EQ(skew, 0);
  EXPECT_EQ(kurt, 0);
  EXPECT_EQ(n, 4);

  // 1, 2, 3, 10 across two columns: mean 4, deviations -3, -2, -1, 6, so
  // s2 = 50, s3 = 180, s4 = 1394 and sd^2 = 50/3.
  Mat x({{1, 2}, {3, 10}});
  const double var = 50.0 / 3.0;
  const double g1 = 180.0 / 4.0 / std::pow(var, 1.5);
  const double g2 = 1394.0 / 4.0 / (var * var) - 3.0;
  x.m.SkewKurt(0, 0, 0, 0, skew, kurt);
  EXPECT_NEAR(skew, g1, 1e-14);
  EXPECT_NEAR(kurt, g2, 1e-14);
  x.m.SkewKurtSample(0, 0, 0, 0, skew, kurt);
  EXPECT_NEAR(skew, g1 * 16.0 / 6.0, 1e-14);
  EXPECT_NEAR(kurt, (g2 + 3.0) * 16.0 * 5.0 / 6.0 - 3.0 * 9.0 / 2.0, 1e-13);
}

TEST(MatrixMoments, MinMaxStartsAtTheRealRange) {
  double lo = 0, hi = 0;
  Mat({{1e100}}).m.MinMax(0, 0, 0, 0, lo, hi);
  EXPECT_EQ(lo, 1.7e38);
  EXPECT_EQ(hi, 1e100);
  Mat({{-1e100}}).m.MinMax(0, 0, 0, 0, lo, hi);
  EXPECT_EQ(lo, -1e100);
  EXPECT_EQ(hi, -1.7e38);
  Mat x({{4, -2, 7}, {9, 0, -5}});
  x.m.MinMax(0, 0, 0, 0, lo, hi);
  EXPECT_EQ(lo, -5);
  EXPECT_EQ(hi, 9);
  x.m.MinMax(1, 2, 2, 3, lo, hi);  // -2, 7, 0, -5
  EXPECT_EQ(lo, -5);
  EXPECT_EQ(hi, 7);
  x.m.MinMax(1, 1, 1, 3, lo, hi);  // column 1 only
  EXPECT_EQ(lo, -2);
  EXPECT_EQ(hi, 7);
}

// ---------------------------------------------------------------- quantiles

TEST(MatrixQuantiles, Quartiles) {
  struct Case {
    Cols cols;
    Block b;
    double q1, med, q3;
  };
  const Case cases[] = {
      {{{1}, {2}, {3}}, {0, 0, 0, 0}, 1, 2, 3},                // 3 x 1 holding 1, 2, 3
      {{{3, 1, 2}}, {0, 0, 0, 0}, 1, 2, 3},                    // 1 x 3, unsorted
      {{{4, 1}, {3, 2}}, {0, 0, 0, 0}, 1.25, 2.5, 3.75},        // 1, 2, 3, 4
      {{{1, 2}, {3, 40}}, {1, 1, 2, 1}, 1, 2, 3},               // row 1 only: 1, 3
      {{{1, 2}, {3, 4}}, {2, 0, 1, 0}, 1.25, 2.5, 3.75},        // reversed columns
      {{{7}}, {0, 0, 0, 0}, 7, 7, 7},
  };
  for (const Case& c : cases) {
    Mat x(c.cols);
    double q1 = -1, med = -1, q3 = -1;
    EXPECT_TRUE(x.m.Quartiles(c.b.loCol, c.b.loRow, c.b.hiCol, c.b.hiRow, q1, med, q3));
    EXPECT_DOUBLE_EQ(q1, c.q1);
    EXPECT_DOUBLE_EQ(med, c.med);
    EXPECT_DOUBLE_EQ(q3, c.q3);
  }
}

TEST(MatrixQuantiles, QuartilesReportThroughTheSort) {
  Mat x({{5, 3, 1}, {4, 2, 6}});
  const double before = ProcStat;
  double q1 = 0, med = 0, q3 = 0;
  x.m.Quartiles(0, 0, 0, 0, q1, med, q3);
  EXPECT_GT(ProcStat, before);
  EXPECT_DOUBLE_EQ(med, 3.5);
}

TEST(MatrixQuantiles, NearestRankPercentile) {
  // Cells 1, 2, 3, 4 (in two columns, out of order).
  Mat x({{4, 1}, {3, 2}});
  struct Case {
    double p, want;
  };
  const Case cases[] = {
      {0, 1},   {100, 4},  {150, 4}, {-5, 1},
      {50, 3},              // rank Round(2) = 2: no interpolation
      {25, 2},              // rank 1
      {12.5, 1},            // rank Round(0.5) = 0: halves to even
      {37.5, 3},            // rank Round(1.5) = 2
      {87.5, 4},            // rank Round(3.5) = 4, capped at 3
  };
  for (const Case& c : cases) EXPECT_EQ(x.m.Percentile(c.p, 0, 0, 0, 0), c.want) << c.p;
  // A block: column 2 holds 3 and 2.
  EXPECT_EQ(x.m.Percentile(0, 2, 0, 2, 0), 2);
  EXPECT_EQ(x.m.Percentile(100, 2, 0, 2, 0), 3);
  EXPECT_THROW((void)x.m.Percentile(std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0),
               rtl::EInvalidOp);
  // The matrix itself is not reordered.
  EXPECT_EQ(x.Cells(), (Cols{{4, 1}, {3, 2}}));
}

TEST(MatrixQuantiles, SampledPercentile) {
  Mat x({{4, 1}, {3, 2}});
  // A sample not smaller than the block, or none, gives the exact result.
  for (int32_t size : {0, -3, 4, 100}) {
    EXPECT_EQ(x.m.Percentile(50, 0, 0, 0, 0, size), 3) << size;
    EXPECT_EQ(x.m.Percentile(0, 0, 0, 0, 0, size), 1) << size;
  }

  // 20 x 20: columns 1..10 hold -1, columns 11..20 hold +1.
  TMatrix big(nullptr);
  big.Resize(20, 20);
  big.Fill(1, 10, 0, 0, -1.0);
  big.Fill(11, 20, 0, 0, 1.0);
  // 60 draws: all of one sign has probability 2^-59.
  EXPECT_EQ(big.Percentile(1, 0, 0, 0, 0, 60), -1);
  EXPECT_EQ(big.Percentile(99, 0, 0, 0, 0, 60), 1);
  // Draws stay inside the block.
  EXPECT_EQ(big.Percentile(0, 11, 0, 20, 0, 60), 1);
  EXPECT_EQ(big.Percentile(100, 1, 0, 10, 0, 60), -1);

  // A quarter below 0, half zeros, a quarter above: the median is a zero.
  big.Fill(1, 5, 0, 0, -1.0);
  big.Fill(6, 15, 0, 0, 0.0);
  big.Fill(16, 20, 0, 0, 1.0);
  EXPECT_EQ(big.Percentile(50, 0, 0, 0, 0, 200), 0);
  EXPECT_EQ(big.Percentile(0, 0, 0, 0, 0, 200), -1);
}

TEST(MatrixQuantiles, HistogramOverTheBlock) {
  // Columns (0.5, 1.5, 2.5) and (-1, 1.2, 9).
  Mat x({{0.5, 1.5, 2.5}, {-1, 1.2, 9}});
  TIntArray histo{7, 7};
  int32_t under = -1, over = -1, maxCnt = -1;
  ASSERT_TRUE(x.m.Histogram(0, 0, 0, 0, 0, 2, 1, histo, under, over, maxCnt));
  EXPECT_EQ(histo, (TIntArray{1, 2, 1}));
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(maxCnt, 2);
  // Rows 2..3 of column 2: 1.2 and 9.
  ASSERT_TRUE(x.m.Histogram(2, 2, 2, 3, 0, 2, 1, histo, under, over, maxCnt));
  EXPECT_EQ(histo, (TIntArray{0, 1, 0}));
  EXPECT_EQ(under, 0);
  EXPECT_EQ(over, 1);
  // More than 500 bins: false, nothing touched.
  EXPECT_FALSE(x.m.Histogram(0, 0, 0, 0, 0, 1000, 1, histo, under, over, maxCnt));
  EXPECT_EQ(histo, (TIntArray{0, 1, 0}));
  EXPECT_EQ(over, 1);
}

TEST(MatrixQuantiles, CountValuesTakesColumnsThenRows) {
  // Columns (1, 2, 3), (1.5, 5, 2), (0, 2, 1).
  Mat x({{1, 2, 3}, {1.5, 5, 2}, {0, 2, 1}});
  EXPECT_EQ(x.m.CountValues(0, 0, 0, 0, 1, 2), 6);  // inclusive at both ends
  // (LoCol, HiCol, LoRow, HiRow): columns 2..3, row 1 only: 1.5 and 0.
  EXPECT_EQ(x.m.CountValues(2, 3, 1, 1, 1, 2), 1);
  EXPECT_EQ(x.m.CountValues(2, 3, 1, 1, -1, 9), 2);
  EXPECT_EQ(x.m.CountValues(0, 0, 0, 0, 10, 20), 0);
}

TEST(MatrixQuantiles, Dichotomize) {
  Mat x({{-1, 0, 2}});
  TBool2DArray mask{{1}, {1}, {1}};
  EXPECT_EQ(x.m.Dichotomize(0, mask), 1);
  EXPECT_EQ(mask, (TBool2DArray{{0, 0, 1}}));

  Mat y({{1, 5}, {3, 4}, {6, 0}});
  EXPECT_EQ(y.m.Dichotomize(3, mask), 3);
  EXPECT_EQ(mask, (TBool2DArray{{0, 1}, {0, 1}, {1, 0}}));
}

// ---------------------------------------------------------------- transformations

TEST(MatrixTransform, StandardizeColumns) {
  // Column 1 (1, 2, 3): mean 2, sd 1; column 2 constant.
  Mat x({{1, 2, 3}, {5, 5, 5}});
  EventRecorder rec;
  rec.Attach(x.m);
  TVector means(nullptr), sds(nullptr);
  x.m.StandardizeColumns(&means, &sds);
  EXPECT_EQ(x.Cells(), (Cols{{-1, 0, 1}, {5, 5, 5}}));
  EXPECT_EQ(ElemsOf(means), (std::vector<double>{2, 5}));
  EXPECT_EQ(ElemsOf(sds), (std::vector<double>{1, 0}));
  EXPECT_EQ(rec.log, (std::vector{EventRecorder::Change(&x.m)}));

  // Fewer than 3 rows: variance 1, so the cells are only centred.
  Mat y({{1, 3}, {10, 20}});
  y.m.StandardizeColumns(nullptr, &sds);
  EXPECT_EQ(y.Cells(), (Cols{{-1, 1}, {-5, 5}}));
  EXPECT_EQ(ElemsOf(sds), (std::vector<double>{1, 1}));
}

TEST(MatrixTransform, StandardizeRows) {
  // Rows (2, 4, 6) and (1, 1, 1) over three columns.
  Mat x({{2, 1}, {4, 1}, {6, 1}});
  TVector means(nullptr), sds(nullptr);
  x.m.StandardizeRows(&means, &sds);
  EXPECT_EQ(x.Cells(), (Cols{{-1, 1}, {0, 1}, {1, 1}}));
  EXPECT_EQ(ElemsOf(means), (std::vector<double>{4, 1}));
  EXPECT_EQ(ElemsOf(sds), (std::vector<double>{2, 0}));
}

TEST(MatrixTransform, FaultLeavesEverythingUnchanged) {
  Mat x({{1e300, -1e300, 1e300}, {1, 2, 3}});
  EventRecorder rec;
  rec.Attach(x.m);
  TVector means(nullptr);
  EXPECT_THROW(x.m.StandardizeColumns(&means, nullptr), rtl::EMathError);
  EXPECT_EQ(x.Cells(), (Cols{{1e300, -1e300, 1e300}, {1, 2, 3}}));
  EXPECT_EQ(means.NrOfElem(), 1);
  EXPECT_TRUE(rec.log.empty());
}

TEST(MatrixTransform, QNormalize) {
  // Column (4, 1, 3, 2): median (nearest rank) 3, Percentile(25) 2, spread 1.
  Mat x({{4, 1, 3, 2}, {7, 7, 7, 7}});
  TVector med(nullptr), spread(nullptr);
  x.m.QNormalizeColumns(25, &med, &spread);
  EXPECT_EQ(x.Cells(), (Cols{{1, -2, 0, -1}, {7, 7, 7, 7}}));
  EXPECT_EQ(ElemsOf(med), (std::vector<double>{3, 7}));
  EXPECT_EQ(ElemsOf(spread), (std::vector<double>{1, 0}));

  // 2 columns, 3 rows: per row the median of two cells is the larger one and
  // Percentile(0) the smaller, so each row maps to (a - max) / (max - min).
  Mat y({{1, 5, 2}, {3, 5, 8}});
  y.m.QNormalizeRows(0, &med, &spread);
  EXPECT_EQ(med.NrOfElem(), 3);
  EXPECT_EQ(spread.NrOfElem(), 3);
  EXPECT_EQ(ElemsOf(med), (std::vector<double>{3, 5, 8}));
  EXPECT_EQ(ElemsOf(spread), (std::vector<double>{2, 0, 6}));
  EXPECT_EQ(y.Cells(), (Cols{{-1, 5, -1}, {0, 5, 0}}));
}

TEST(MatrixTransform, MeanCenter) {
  Mat x({{1, 2, 6}, {4, 4, 4}});
  TVector means(nullptr);
  x.m.MeanCenterColumns(&means);
  EXPECT_EQ(x.Cells(), (Cols{{-2, -1, 3}, {0, 0, 0}}));
  EXPECT_EQ(ElemsOf(means), (std::vector<double>{3, 4}));

  Mat y({{1, 2, 6}, {3, 4, 4}});
  EventRecorder rec;
  rec.Attach(y.m);
  y.m.MeanCenterRows(nullptr);
  EXPECT_EQ(y.Cells(), (Cols{{-1, -1, 1}, {1, 1, -1}}));
  EXPECT_EQ(rec.log, (std::vector{EventRecorder::Change(&y.m)}));
}

TEST(MatrixTransform, MeanVec) {
  Mat x({{1, 2, 6}, {4, 4, 4}});
  EventRecorder rec;
  rec.Attach(x.m);
  TVector means(nullptr);
  x.m.MeanVec(dimX, &means);
  EXPECT_EQ(ElemsOf(means), (std::vector<double>{3, 4}));
  x.m.MeanVec(dimY, &means);
  EXPECT_EQ(ElemsOf(means), (std::vector<double>{2.5, 3, 5}));
  x.m.MeanVec(dimL, &means);
  EXPECT_EQ(ElemsOf(means), (std::vector<double>{2.5, 3, 5}));
  x.m.MeanVec(dimX, nullptr);
  EXPECT_TRUE(rec.log.empty());
}

// ---------------------------------------------------------------- correlation and edge vectors

TEST(MatrixCompare, Correlate) {
  Mat a({{1, 2}, {3, 4}});
  Mat up({{2, 4}, {6, 8}}), down({{4, 3}, {2, 1}}), mixed({{2, 1}, {4, 3}}), flat({{5, 5}, {5, 5}});
  EXPECT_DOUBLE_EQ(a.m.Correlate(&up.m), 1);
  EXPECT_DOUBLE_EQ(a.m.Correlate(&down.m), -1);
  // x = 1, 2, 3, 4 and y = 2, 1, 4, 3: 3 / sqrt(5 * 5).
  EXPECT_DOUBLE_EQ(a.m.Correlate(&mixed.m), 0.6);
  EXPECT_EQ(a.m.Correlate(&flat.m), 0);  // constant side
  Mat p({{1}, {2}}), q({{1}, {2}});
  EXPECT_EQ(p.m.Correlate(&q.m), 0);  // 2 x 1: too few cells
  Mat other({{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(MessageOf([&] { (void)a.m.Correlate(&other.m); }),
            "Component \"M\": matrices do not match");
  EXPECT_EQ(MessageOf([&] { (void)a.m.Correlate(nullptr); }), "Component \"M\": matrices do not match");
}

TEST(MatrixCompare, EdgeVector) {
  // 3 columns x 4 rows: columns (1, 2, 3, 4), (10, 0, 5, -5), (7, 7, 7, 7).
  Mat x({{1, 2, 3, 4}, {10, 0, 5, -5}, {7, 7, 7, 7}});
  struct Case {
    TOrientation orient;
    TEdgeOp op;
    TIntArray idx;
    int32_t status;
    std::vector<double> want;
  };
  const double sd1 = std::sqrt(5.0 / 3.0);  // of 1, 2, 3, 4
  const Case cases[] = {
      {orHoriz, eopMean, {1}, 0, {0.25, 2.5, 1.75}},  // the first cell divided by 4 rows
      {orHoriz, eopSum, {}, 0, {10, 10, 28}},
      {orHoriz, eopMin, {}, 0, {1, -5, 7}},
      {orHoriz, eopMax, {2, 3}, 0, {3, 5, 7}},
      {orHoriz, eopStdDev, {}, 0, {sd1, std::sqrt(125.0 / 3.0), 0}},
      {orHoriz, eopStdDev, {1, 2}, 0, {0, 0, 0}},       // fewer than 3 cells
      {orHoriz, eopSum, {0, 1, 5}, -2, {1, 10, 7}},     // 0 and 5 skipped
      {orVert, eopSum, {}, 0, {18, 9, 15, 6}},
      {orVert, eopMean, {1, 3}, 0, {8.0 / 3, 3, 10.0 / 3, 11.0 / 3}},  // divided by 3 columns
      {orVert, eopMax, {4}, -2, {-1.7e308, -1.7e308, -1.7e308, -1.7e308}},
  };
  for (const Case& c : cases) {
    TVector edge(nullptr);
    EXPECT_EQ(x.m.EdgeVector(c.orient, c.op, c.idx, &edge), c.status);
    const std::vector<double> got = ElemsOf(edge);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], c.want[i]) << c.op << " " << i;
  }
  // The form without indices uses all of them.
  TVector edge(nullptr);
  EventRecorder rec;
  rec.Attach(edge);
  EXPECT_EQ(x.m.EdgeVector(orVert, eopMin, &edge), 0);
  EXPECT_EQ(ElemsOf(edge), (std::vector<double>{1, 0, 3, -5}));
  // Resized (OnChange, OnResize), then one OnChange per element.
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "resize", "change", "change", "change", "change"}));
  EXPECT_EQ(x.m.EdgeVector(orVert, eopMin, nullptr), -1);
}

// ---------------------------------------------------------------- searches

TEST(MatrixSearch, Find) {
  // Columns (5, 1, 9) and (8, 7, 3).
  Mat x({{5, 1, 9}, {8, 7, 3}});
  int32_t col = -1, row = -1;
  x.m.Find(0, 0, 0, 0, 2, col, row);  // 1 and 3 are both 1 away; column 1 comes first
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 2);
  x.m.Find(0, 0, 0, 0, 7.9, col, row);
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 1);
  // (LoCol, HiCol, LoRow, HiRow): columns 1..2, row 1 only (5 and 8).
  x.m.Find(1, 2, 1, 1, 2, col, row);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 1);
  x.m.Find(2, 2, 2, 3, 2, col, row);
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 3);
  // Nothing nearer than uc_MaxDouble.
  Mat far({{-1.7e308}});
  far.m.Find(0, 0, 0, 0, 1e308, col, row);
  EXPECT_EQ(col, 0);
  EXPECT_EQ(row, 0);
}

TEST(MatrixSearch, FindInSortedColumn) {
  Mat x({{9, 9, 9, 9}, {1, 2, 3, 4}, {4, 3, 2, 1}});
  EXPECT_EQ(x.m.FindInSortedColumn(2, true, 2.5), 3);  // a tie goes to the higher row
  EXPECT_EQ(x.m.FindInSortedColumn(2, true, 2), 2);
  EXPECT_EQ(x.m.FindInSortedColumn(2, true, 3.9), 4);
  EXPECT_EQ(x.m.FindInSortedColumn(2, true, -7), 1);
  EXPECT_EQ(x.m.FindInSortedColumn(3, false, 3.2), 2);
  EXPECT_EQ(x.m.FindInSortedColumn(3, false, 0), 4);
  EXPECT_EQ(x.m.FindInSortedColumn(0, true, 1), 0);
  EXPECT_EQ(x.m.FindInSortedColumn(4, true, 1), 0);
  EXPECT_EQ(Mat({{5}}).m.FindInSortedColumn(1, true, 0), 1);
}

// ---------------------------------------------------------------- distances

TEST(MatrixDistance, DistanceOfObjects) {
  // Rows (0, 0), (3, 4), (1, 1), (1, 0) over two columns.
  Mat x({{0, 3, 1, 1}, {0, 4, 1, 0}});
  EXPECT_EQ(x.m.DistanceOfObjects(dmEuclid, 1, 2), 5);
  EXPECT_EQ(x.m.DistanceOfObjects(dmEuclidSqr, 1, 2), 25);
  EXPECT_EQ(x.m.DistanceOfObjects(dmManhattan, 1, 2), 7);
  // (1, 1) and (1, 0): Sxy 1, Sxx 2, Syy 1.
  EXPECT_DOUBLE_EQ(x.m.DistanceOfObjects(dmJaccard, 3, 4), 1.0 / 2.0);
  EXPECT_DOUBLE_EQ(x.m.DistanceOfObjects(dmDice, 3, 4), 2.0 / 3.0);
  // A row outside the matrix reads as zeros.
  EXPECT_EQ(x.m.DistanceOfObjects(dmEuclid, 2, 99), 5);
  // Two zero rows: 0/0.
  EXPECT_THROW((void)x.m.DistanceOfObjects(dmJaccard, 1, 99), rtl::EInvalidOp);
  EXPECT_THROW((void)x.m.DistanceOfObjects(dmDice, 1, 1), rtl::EInvalidOp);

  EXPECT_EQ(x.m.DistanceOfObjects(dmUserDef, 1, 2), 0);
  std::vector<std::vector<int32_t>> calls;
  x.m.OnCalcDistance = [&](rtl::TObject* sender, int32_t r1, int32_t r2, double& d) {
    EXPECT_EQ(sender, &x.m);
    calls.push_back({r1, r2});
    d = r1 * 10 + r2;
  };
  EXPECT_EQ(x.m.DistanceOfObjects(dmUserDef, 2, 3), 23);
  EXPECT_EQ(calls, (std::vector<std::vector<int32_t>>{{2, 3}}));
  EXPECT_EQ(x.m.DistanceOfObjects(dmEuclid, 1, 2), 5);  // the handler is only for dmUserDef
}

TEST(MatrixDistance, CalcDistMat) {
  // Rows (0, 0), (3, 4), (6, 8).
  Mat x({{0, 3, 6}, {0, 4, 8}});
  TMatrix d(nullptr);
  d.Resize(3, 3);
  d.Fill(-1);
  EventRecorder rec;
  rec.Attach(d);
  EXPECT_EQ(x.m.CalcDistMat(dmEuclid, &d), 0);
  Cols got(3, std::vector<double>(3));
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t r = 1; r <= 3; ++r) got[c - 1][r - 1] = d.GetVal(c, r);
  EXPECT_EQ(got, (Cols{{0, 5, 10}, {5, 0, 5}, {10, 5, 0}}));
  EXPECT_EQ(rec.log.size(), 9u);  // one OnChange per written cell

  Mat four({{1, 2, 3, 4}});
  EXPECT_EQ(four.m.CalcDistMat(dmEuclid, &d), -2);  // 3 x 3 for 4 rows
  TMatrix wide(nullptr);
  wide.Resize(2, 3);
  EXPECT_EQ(four.m.CalcDistMat(dmEuclid, &wide), -2);              // columns differ from the rows too
  EXPECT_EQ(Mat({{1, 2}}).m.CalcDistMat(dmEuclid, &wide), -1);     // 2 columns fit, not square
  EXPECT_EQ(x.m.CalcDistMat(dmEuclid, nullptr), -1);

  // The matrix may be its own distance matrix: rows are read first.
  Mat self({{0, 3, 6}, {0, 4, 8}, {0, 0, 0}});
  EXPECT_EQ(self.m.CalcDistMat(dmEuclid, &self.m), 0);
  EXPECT_EQ(self.Cells(), (Cols{{0, 5, 10}, {5, 0, 5}, {10, 5, 0}}));
}

// ---------------------------------------------------------------- resampling

TEST(MatrixResample, StatusesChangeNothing) {
  Mat src({{1, 2}, {3, 4}});
  Mat dst({{9}});
  TIntArray ci{0}, ri{0}, none;
  struct Case {
    const TMatrix* source;
    double cp, rp;
    TIntArray* c;
    TIntArray* r;
    int32_t status;
  };
  const Case cases[] = {
      {nullptr, 100, 100, &ci, &ri, -3},
      {&src.m, 100, 100, &none, &ri, -5},
      {&src.m, 100, 100, &ci, &none, -5},
      {&src.m, 150, 100, &ci, &ri, -1},
      {&src.m, 10, 100, &ci, &ri, -1},    // Round(0.2) = 0 columns
      {&src.m, 100, 0, &ci, &ri, -2},
      {&src.m, 150, 0, &ci, &ri, -2},     // -2 over -1
      {&src.m, std::numeric_limits<double>::quiet_NaN(), 100, &ci, &ri, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dst.m.ResampleExtMat(c.source, c.cp, c.rp, false, *c.c, *c.r), c.status) << c.cp << " " << c.rp;
    EXPECT_EQ(dst.Cells(), (Cols{{9}}));
    EXPECT_EQ(ci, (TIntArray{0}));
    EXPECT_EQ(ri, (TIntArray{0}));
  }
}

TEST(MatrixResample, PicksColumnsAndRowsOfTheSource) {
  // 4 columns x 5 rows, cell (c, r) = 10 c + r.
  TMatrix src(nullptr);
  src.Resize(4, 5);
  for (int32_t c = 1; c <= 4; ++c)
    for (int32_t r = 1; r <= 5; ++r) src.SetVal(c, r, 10 * c + r);
  TMatrix dst(nullptr);
  EventRecorder rec;
  rec.Attach(dst);
  TIntArray ci{0}, ri{0};
  ASSERT_EQ(dst.ResampleExtMat(&src, 100, 100, false, ci, ri), 0);
  EXPECT_EQ(ci, (TIntArray{1, 2, 3, 4}));
  ASSERT_EQ(ri.size(), 5u);
  EXPECT_EQ(std::set<int32_t>(ri.begin(), ri.end()), (std::set<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(dst.NrOfColumns(), 4);
  EXPECT_EQ(dst.NrOfRows(), 5);
  for (int32_t c = 1; c <= 4; ++c)
    for (int32_t r = 1; r <= 5; ++r) EXPECT_EQ(dst.GetVal(c, r), 10 * ci[c - 1] + ri[r - 1]);
  // Resize (change, resize), one change per cell, then change and resize.
  std::vector<std::string> want{"change", "resize"};
  want.insert(want.end(), 20, "change");
  want.push_back("change");
  want.push_back("resize");
  EXPECT_EQ(rec.Names(), want);

  // Half the columns (distinct), 60 percent of the rows with replacement.
  ASSERT_EQ(dst.ResampleExtMat(&src, 50, 60, true, ci, ri), 0);
  ASSERT_EQ(ci.size(), 2u);
  EXPECT_NE(ci[0], ci[1]);
  ASSERT_EQ(ri.size(), 3u);
  for (int32_t c : ci) EXPECT_TRUE(c >= 1 && c <= 4);
  for (int32_t r : ri) EXPECT_TRUE(r >= 1 && r <= 5);
  for (int32_t c = 1; c <= 2; ++c)
    for (int32_t r = 1; r <= 3; ++r) EXPECT_EQ(dst.GetVal(c, r), 10 * ci[c - 1] + ri[r - 1]);

  // Source may be the matrix itself.
  TMatrix self(nullptr);
  self.Resize(3, 2);
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t r = 1; r <= 2; ++r) self.SetVal(c, r, 10 * c + r);
  ASSERT_EQ(self.ResampleExtMat(&self, 100, 100, true, ci, ri), 0);
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t r = 1; r <= 2; ++r) EXPECT_EQ(self.GetVal(c, r), 10 * c + ri[r - 1]);
}

}  // namespace
}  // namespace orvo
