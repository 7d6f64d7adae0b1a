// Clustering and nearest neighbours: mean neighbour distances, centre
// finding, k-means with its renumbering and seeds, nearest rows, the
// k-nearest-neighbour estimator and agglomerative clustering. Expected values
// are worked out by hand in the comments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Orvo_orvobase.h"
#include "numerics/analysis/Orvo_math2.h"
#include "numerics/analysis/matrix_test_support.h"
#include "platform/rtl_math.h"
#include "platform/rtl_sysutils.h"

namespace orvo {
namespace {

using test_support::Load;
using test_support::Rows;

// One column holding the values.
void LoadColumn(TMatrix& m, const std::vector<double>& values) {
  Rows rows;
  for (const double v : values) rows.push_back({v});
  Load(m, rows);
}

std::vector<double> Elements(const TVector& v) {
  std::vector<double> e;
  for (int32_t i = 1; i <= v.NrOfElem(); ++i) e.push_back(v.GetVal(i));
  return e;
}

std::vector<int32_t> Elements(const TIntVector& v) {
  std::vector<int32_t> e;
  for (int32_t i = 1; i <= v.NrOfElem(); ++i) e.push_back(v.GetVal(i));
  return e;
}

std::vector<std::vector<int32_t>> RowsOf(const TIntMatrix& m) {
  std::vector<std::vector<int32_t>> rows;
  for (int32_t r = 1; r <= m.NrOfRows(); ++r) {
    std::vector<int32_t> row;
    for (int32_t c = 1; c <= m.NrOfColumns(); ++c) row.push_back(m.GetVal(c, r));
    rows.push_back(row);
  }
  return rows;
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, double tol = 1e-12) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "element " << i + 1;
}

// Restores the process-wide progress hooks after each test.
class ClusterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AbortMathProc = false;
    MathFeedBackProc = nullptr;
  }
  void TearDown() override {
    AbortMathProc = false;
    MathFeedBackProc = nullptr;
  }
  TMatrix data{nullptr};
};

// ------------------------------------------------------------------ MeanDistanceKNN

TEST_F(ClusterTest, MeanDistanceKNNAveragesTheNearestDistancesIncludingTheRowItself) {
  LoadColumn(data, {0, 1, 3, 7});
  // Distances from each row, sorted: row 1 (0 1 3 7), row 2 (0 1 2 6),
  // row 3 (0 2 3 4), row 4 (0 4 6 7).
  struct Case {
    int32_t K;
    std::vector<double> want;
  };
  const Case cases[] = {
      {1, {0, 0, 0, 0}},
      {0, {0, 0, 0, 0}},  // clamped to 1
      {2, {0.5, 0.5, 1, 2}},
      {3, {4.0 / 3, 1, 5.0 / 3, 10.0 / 3}},
      {99, {11.0 / 4, 9.0 / 4, 9.0 / 4, 17.0 / 4}},  // 50, then the row count
  };
  for (const Case& c : cases) {
    TVector mean(nullptr);
    Load(mean, {-1, -1, -1, -1, -1});
    MeanDistanceKNN(data, c.K, 1, 4, mean);
    std::vector<double> want = c.want;
    want.push_back(-1);  // not resized, nothing beyond the rows written
    ExpectNear(Elements(mean), want);
  }
}

TEST_F(ClusterTest, MeanDistanceKNNKeepsFiftyNeighboursAndClampsTheRowRange) {
  std::vector<double> values;
  for (int32_t i = 0; i < 60; ++i) values.push_back(i);
  LoadColumn(data, values);
  // Row 1 has the distances 0..59: K = 99 and K = 50 both take 0..49.
  for (const int32_t K : {50, 99}) {
    TVector mean(nullptr);
    mean.Resize(60);
    MeanDistanceKNN(data, K, 1, 60, mean);
    EXPECT_DOUBLE_EQ(mean.GetVal(1), 1225.0 / 50) << K;
  }
  // A reversed range beyond the matrix: rows 58..60 only.
  TVector mean(nullptr);
  mean.Resize(60);
  mean.Fill(-1);
  MeanDistanceKNN(data, 2, 70, 58, mean);
  EXPECT_DOUBLE_EQ(mean.GetVal(57), -1);
  EXPECT_DOUBLE_EQ(mean.GetVal(58), 0.5);
  EXPECT_DOUBLE_EQ(mean.GetVal(60), 0.5);
}

// ---------------------------------------------------------------------- FindCenters

TEST_F(ClusterTest, FindCentersMergesTheClosestPairsIntoWeightedMeans) {
  struct Case {
    std::vector<double> values;
    int32_t numCenters;
    std::vector<double> centres;
    double meanDist;
  };
  const Case cases[] = {
      // (1,2) at 1 merge to 0.5 and row 4 moves up: 0.5 12 10; then 12 and 10.
      {{0, 1, 10, 12}, 2, {0.5, 11}, 10.5},
      // (1,2) and (2,3) tie at 1: the first pair wins, giving 0.5 (weight 2),
      // 100, 2; then 0.5 and 2 merge to (2 * 0.5 + 2) / 3 = 1.
      {{0, 1, 2, 100}, 2, {1, 100}, 99},
      // No pair below 1e10: nothing merges; the only centre has no other
      // centre, so its distance is the start value's root.
      {{0, 1e6}, 1, {0}, 1e5},
      // Fewer rows than centres: the centres beyond them read as zeros.
      {{3, 5}, 3, {3, 5, 0}, (2.0 + 2 + 3) / 3},
  };
  for (const Case& c : cases) {
    LoadColumn(data, c.values);
    TMatrix centres(nullptr);
    centres.Resize(1, static_cast<int32_t>(c.centres.size()));
    double meanDist = -1;
    const double before = ProcStat;
    FindCenters(data, 1, data.NrOfRows(), c.numCenters, centres, meanDist);
    std::vector<double> got;
    for (int32_t m = 1; m <= centres.NrOfRows(); ++m) got.push_back(centres.GetVal(1, m));
    ExpectNear(got, c.centres);
    EXPECT_NEAR(meanDist, c.meanDist, 1e-12);
    const auto rows = static_cast<double>(c.values.size());
    EXPECT_EQ(ProcStat - before, std::max(0.0, rows - c.numCenters));  // one step per merge
    for (int32_t r = 1; r <= data.NrOfRows(); ++r)
      EXPECT_EQ(data.GetVal(1, r), c.values[static_cast<size_t>(r - 1)]);  // data untouched
  }
}

TEST_F(ClusterTest, FindCentersWorksOnTheRangeIgnoresTheAbortFlagAndKeepsCentresSize) {
  Load(data, {{100, 0}, {0, 0}, {0, 1}, {4, 4}, {100, 100}});
  TMatrix centres(nullptr);
  centres.Resize(3, 2);
  centres.Fill(-1);
  AbortMathProc = true;
  double meanDist = 0;
  // Rows 2..4: (0,0) and (0,1) merge to (0, 0.5); (4, 4) stays.
  FindCenters(data, 2, 4, 2, centres, meanDist);
  EXPECT_DOUBLE_EQ(centres.GetVal(1, 1), 0);
  EXPECT_DOUBLE_EQ(centres.GetVal(2, 1), 0.5);
  EXPECT_DOUBLE_EQ(centres.GetVal(3, 1), 0);  // beyond Data's columns
  EXPECT_DOUBLE_EQ(centres.GetVal(1, 2), 4);
  EXPECT_DOUBLE_EQ(centres.GetVal(2, 2), 4);
  EXPECT_EQ(centres.NrOfColumns(), 3);
  EXPECT_EQ(centres.NrOfRows(), 2);
  EXPECT_DOUBLE_EQ(meanDist, std::sqrt(16 + 3.5 * 3.5));
}

// ------------------------------------------------------------------------- k-means

TEST_F(ClusterTest, KMeansFromTheFirstRowsConvergesAndRanksClustersBySize) {
  LoadColumn(data, {0, 1, 10, 11, 12});
  // Start 0 and 1: pass 1 gives {0} and {1, 10, 11, 12} (centre 8.5), pass 2
  // moves 1 over: {0, 1} (0.5) and {10, 11, 12} (11); pass 3 changes nothing.
  // The larger cluster becomes cluster 1.
  TMatrix centres(nullptr);
  TIntVector classes(nullptr), sizes(nullptr);
  const double before = ProcStat;
  const double ssq = kMeansClustering(data, 0, 0, 2, 0, centres, classes, sizes);
  EXPECT_DOUBLE_EQ(ssq, 0.25 + 0.25 + 1 + 0 + 1);
  EXPECT_EQ(ProcStat - before, 3);
  EXPECT_EQ(Elements(classes), (std::vector<int32_t>{2, 2, 1, 1, 1}));
  EXPECT_EQ(Elements(sizes), (std::vector<int32_t>{3, 2}));
  ASSERT_EQ(centres.NrOfColumns(), 1);
  ASSERT_EQ(centres.NrOfRows(), 2);
  EXPECT_DOUBLE_EQ(centres.GetVal(1, 1), 11);
  EXPECT_DOUBLE_EQ(centres.GetVal(1, 2), 0.5);

  // The short form: seed 0, the same clustering.
  TMatrix centres2(nullptr);
  TIntVector classes2(nullptr);
  EXPECT_DOUBLE_EQ(kMeansClustering(data, 7, 9, 2, centres2, classes2), ssq);
  EXPECT_EQ(Elements(classes2), Elements(classes));
}

TEST_F(ClusterTest, KMeansRenumbersTiesInTheOrderTheCombSortLeavesThem) {
  // Start centres 0, 100, 200, 300; one pass gives the sizes 1, 2, 2, 3.
  // The descending comb sort of (1, 2, 2, 3) (gaps 2, 1, 1) ends with the
  // old clusters 4, 3, 2, 1: the equal sizes come out exchanged.
  LoadColumn(data, {0, 100, 200, 300, 101, 201, 301, 302});
  TMatrix centres(nullptr);
  TIntVector classes(nullptr), sizes(nullptr);
  const double ssq = kMeansClustering(data, 0, 0, 4, 0, centres, classes, sizes);
  EXPECT_DOUBLE_EQ(ssq, 0.5 + 0.5 + 2);
  EXPECT_EQ(Elements(sizes), (std::vector<int32_t>{3, 2, 2, 1}));
  EXPECT_EQ(Elements(classes), (std::vector<int32_t>{4, 3, 2, 1, 3, 2, 1, 1}));
  const double want[] = {301, 200.5, 100.5, 0};
  for (int32_t m = 1; m <= 4; ++m) EXPECT_DOUBLE_EQ(centres.GetVal(1, m), want[m - 1]);
}

TEST_F(ClusterTest, KMeansResultDoesNotDependOnStaleClasses) {
  LoadColumn(data, {0, 1, 10, 11, 12});
  TMatrix centres(nullptr);
  TIntVector classes(nullptr), sizes(nullptr);
  kMeansClustering(data, 0, 0, 2, 0, centres, classes, sizes);
  // Classes that already match the first assignment of a new run: sizes and
  // centres are still computed, and a second run gives the same outputs.
  const std::vector<int32_t> c1 = Elements(classes);
  classes.SetVal(1, 1);
  classes.SetVal(2, 2);
  for (int32_t i = 3; i <= 5; ++i) classes.SetVal(i, 2);
  sizes.Fill(0);
  kMeansClustering(data, 0, 0, 2, 0, centres, classes, sizes);
  EXPECT_EQ(Elements(classes), c1);
  EXPECT_EQ(Elements(sizes), (std::vector<int32_t>{3, 2}));
  EXPECT_DOUBLE_EQ(centres.GetVal(1, 1), 11);
}

// The run-time generator: state := state * 134775813 + 1, draw = high 32 bits
// of state * n.
int32_t LcgStep(uint32_t& state, uint32_t n) {
  state = state * 134775813u + 1u;
  return static_cast<int32_t>((uint64_t{state} * n) >> 32);
}

TEST_F(ClusterTest, KMeansWithASeedDrawsStartRowsAndEmptiesAClusterToZeros) {
  // Seed 20 draws row 3 twice for 4 rows (checked here against the
  // generator's definition). Pass 1 puts everything into centre 1 (the first
  // centre wins ties) at 28; centre 2, without members, becomes 0; pass 2
  // splits {50, 51} and {5, 6}.
  uint32_t state = 20;
  ASSERT_EQ(LcgStep(state, 4) + 1, 3);
  ASSERT_EQ(LcgStep(state, 4) + 1, 3);
  LoadColumn(data, {5, 6, 50, 51});
  TMatrix centres(nullptr);
  TIntVector classes(nullptr), sizes(nullptr);
  const double ssq = kMeansClustering(data, 0, 0, 2, 20, centres, classes, sizes);
  EXPECT_EQ(static_cast<uint32_t>(rtl::RandSeed), state);  // set from the seed, two draws
  EXPECT_DOUBLE_EQ(ssq, 1.0);
  EXPECT_EQ(Elements(classes), (std::vector<int32_t>{2, 2, 1, 1}));  // equal sizes keep their order
  EXPECT_EQ(Elements(sizes), (std::vector<int32_t>{2, 2}));
  EXPECT_DOUBLE_EQ(centres.GetVal(1, 1), 50.5);
  EXPECT_DOUBLE_EQ(centres.GetVal(1, 2), 5.5);
}

TEST_F(ClusterTest, KMeansWithTheSameSeedRepeatsAndSizesNeverIncrease) {
  Rows rows;
  for (int32_t i = 0; i < 40; ++i) rows.push_back({std::sin(i * 1.7) * 10, std::cos(i * 0.3) * 5 + i % 3});
  Load(data, rows);
  TMatrix c1(nullptr), c2(nullptr);
  TIntVector k1(nullptr), k2(nullptr), s1(nullptr), s2(nullptr);
  const double r1 = kMeansClustering(data, 0, 0, 5, 12345, c1, k1, s1);
  const double r2 = kMeansClustering(data, 0, 0, 5, 12345, c2, k2, s2);
  EXPECT_EQ(r1, r2);
  EXPECT_EQ(Elements(k1), Elements(k2));
  EXPECT_EQ(Elements(s1), Elements(s2));
  int32_t total = 0;
  for (int32_t m = 1; m <= 5; ++m) {
    total += s1.GetVal(m);
    if (m > 1) {
      EXPECT_LE(s1.GetVal(m), s1.GetVal(m - 1));
    }
  }
  EXPECT_EQ(total, 40);
  // Every object sits in the cluster of its nearest centre.
  for (int32_t r = 1; r <= 40; ++r) {
    auto d2 = [&](int32_t m) {
      const double a = data.GetVal(1, r) - c1.GetVal(1, m), b = data.GetVal(2, r) - c1.GetVal(2, m);
      return a * a + b * b;
    };
    for (int32_t m = 1; m <= 5; ++m) EXPECT_LE(d2(k1.GetVal(r)), d2(m));
  }
}

void AbortOnFirstPass(double) { AbortMathProc = true; }

TEST_F(ClusterTest, KMeansAbortedKeepsTheLastPassWithoutRenumbering) {
  // The data of the renumbering test: after pass 1 the sizes are 1, 2, 2, 3.
  LoadColumn(data, {0, 100, 200, 300, 101, 201, 301, 302});
  MathFeedBackProc = AbortOnFirstPass;
  TMatrix centres(nullptr);
  TIntVector classes(nullptr), sizes(nullptr);
  const double before = ProcStat;
  const double ssq = kMeansClustering(data, 0, 0, 4, 0, centres, classes, sizes);
  EXPECT_EQ(ProcStat - before, 1);
  EXPECT_DOUBLE_EQ(ssq, 3.0);
  EXPECT_EQ(Elements(classes), (std::vector<int32_t>{1, 2, 3, 4, 2, 3, 4, 4}));
  EXPECT_EQ(Elements(sizes), (std::vector<int32_t>{1, 2, 2, 3}));
  EXPECT_DOUBLE_EQ(centres.GetVal(1, 4), 301);
}

TEST_F(ClusterTest, KMeansRejectsTooManyOrNoClusters) {
  LoadColumn(data, {1, 2, 3, 4, 5});
  TMatrix centres(nullptr);
  TIntVector classes(nullptr), sizes(nullptr);
  struct Case {
    int32_t k;
    std::string message;
  };
  const Case cases[] = {
      {6, "kMeansClustering: number of clusters is greater than number of objects"},
      {0, "kMeansClustering: number of clusters must be at least 1"},
  };
  for (const Case& c : cases) {
    try {
      kMeansClustering(data, 0, 0, c.k, 0, centres, classes, sizes);
      ADD_FAILURE() << "no exception for " << c.k;
    } catch (const EOrvoMath2Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  EXPECT_EQ(centres.NrOfRows(), 1);  // nothing resized
  EXPECT_EQ(classes.NrOfElem(), 1);
}

TEST(ClusterSteps, EstimatedStepsFollowTheFittedFormula) {
  struct Case {
    int32_t a, b, c, want;
  };
  // 1811.0176, 28.905, below 20, and 100000 * 100000 wrapping to 1410065408
  // (6750.902).
  const Case cases[] = {
      {10000, 10000, 10, 1811}, {2000, 3000, 4000, 29}, {1000, 10, 5, 20}, {100000, 100000, 1, 6751}};
  for (const Case& c : cases) EXPECT_EQ(kMeansEstimatedSteps(c.a, c.b, c.c), c.want) << c.a;
  // 50000 * 50000 wraps to a negative product.
  EXPECT_THROW(kMeansEstimatedSteps(50000, 50000, 1), rtl::EMathError);
}

// ----------------------------------------------------------- FindNearestNeighbors

TEST_F(ClusterTest, NearestNeighborsOfARowPointFillAtMostOneHundredRows) {
  std::vector<double> values;
  for (int32_t i = 1; i <= 500; ++i) values.push_back(i);
  LoadColumn(data, values);
  TVector point(nullptr);
  Load(point, {7});
  TMatrix nb(nullptr);
  nb.Resize(2, 120);
  nb.Fill(-1);
  FindNearestNeighbors(150, data, 1, 500, point, nb, nullptr);
  // 7, then 8 before 6 (a new distance goes before the first entry that is
  // not below it, so of equal distances the later row comes first), ...,
  // 13 before 1, and from position 14 on row m.
  const int32_t wantRows[] = {7, 8, 6, 9, 5, 10, 4, 11, 3, 12, 2, 13, 1, 14};
  for (int32_t m = 1; m <= 14; ++m) {
    EXPECT_EQ(nb.GetVal(1, m), wantRows[m - 1]) << m;
    EXPECT_EQ(nb.GetVal(2, m), std::fabs(wantRows[m - 1] - 7.0)) << m;
  }
  EXPECT_EQ(nb.GetVal(1, 100), 100);
  EXPECT_EQ(nb.GetVal(2, 100), 93);
  EXPECT_EQ(nb.GetVal(1, 101), -1);
  EXPECT_EQ(nb.GetVal(2, 101), -1);
}

TEST_F(ClusterTest, NearestNeighborsUseThePointsColumnsAndADistanceFunction) {
  Load(data, {{0, 100}, {3, -50}, {1, 0}});
  TVector point(nullptr);
  Load(point, {0.5});  // only column 1 counts
  TMatrix nb(nullptr);
  nb.Resize(2, 3);
  FindNearestNeighbors(3, data, 1, 3, point, nb, nullptr);
  EXPECT_EQ(nb.GetVal(1, 1), 3);  // equal to row 1's distance, and later
  EXPECT_EQ(nb.GetVal(1, 2), 1);
  EXPECT_EQ(nb.GetVal(1, 3), 2);
  EXPECT_DOUBLE_EQ(nb.GetVal(2, 3), 2.5);

  // The rows are not clamped: rows -1 and 0 are asked for too; K is clamped
  // to the row count (3).
  std::vector<int32_t> asked;
  auto dist = [&](int32_t r) {
    asked.push_back(r);
    return (r - 1.0) * (r - 1.0);
  };
  nb.Resize(2, 4);
  nb.Fill(-7);
  FindNearestNeighbors(4, data, -1, 2, point, nb, dist);
  EXPECT_EQ(asked, (std::vector<int32_t>{-1, 0, 1, 2}));
  const double want[][2] = {{1, 0}, {2, 1}, {0, 1}, {-7, -7}};
  for (int32_t m = 1; m <= 4; ++m) {
    EXPECT_EQ(nb.GetVal(1, m), want[m - 1][0]) << m;
    EXPECT_EQ(nb.GetVal(2, m), want[m - 1][1]) << m;
  }

  // K below 1 writes nothing.
  FindNearestNeighbors(0, data, 1, 3, point, nb, nullptr);
  EXPECT_EQ(nb.GetVal(1, 1), 1);
  EXPECT_EQ(nb.GetVal(1, 4), -7);
}

// -------------------------------------------------------------------- EstimateByKNN

TEST_F(ClusterTest, EstimateByKNNWeightingModes) {
  LoadColumn(data, {0, 1, 2, 10});
  TVector target(nullptr), point(nullptr);
  Load(target, {1, 2, 6, 100});
  Load(point, {1});
  // Neighbours of 1 for K = 3: row 2 (0), row 1 (1), row 3 (1); mean 2/3.
  const double e = std::exp(-2.25);  // (1 * 1 / (2/3))^2
  struct Case {
    TKnnWMode mode;
    double param;
    double want;
  };
  const Case cases[] = {
      {kwmAverage, 0, (2.0 + 1 + 6) / 3},
      {kwmMedian, 0, 2},
      {kwmGauss, 1, (2 + e * 7) / (1 + 2 * e)},
      {kwmLinear, 2, (2 + 0.25 * 1 + 0.25 * 6) / 1.5},  // weights 1, 0.25, 0.25
  };
  for (const Case& c : cases) {
    double est = -99, meanDist = -99;
    EstimateByKNN(data, target, 3, c.mode, c.param, point, est, meanDist);
    EXPECT_NEAR(est, c.want, 1e-12) << int(c.mode);
    EXPECT_NEAR(meanDist, 2.0 / 3, 1e-15);
  }
  // An unknown mode leaves the estimate alone but gives the mean distance.
  double est = -99, meanDist = -99;
  EstimateByKNN(data, target, 3, static_cast<TKnnWMode>(9), 1, point, est, meanDist);
  EXPECT_EQ(est, -99);
  EXPECT_NEAR(meanDist, 2.0 / 3, 1e-15);
}

TEST_F(ClusterTest, EstimateByKNNLinearWithoutPositiveWeightsAndZeroMean) {
  LoadColumn(data, {0, 1, 2, 10});
  TVector target(nullptr), point(nullptr);
  Load(target, {1, 2, 6, 100});
  Load(point, {0.5});
  // Distances 0.5, 0.5, 1.5 (mean 5/6); Param 0.1: weights 1 - 12 d < 0.
  double est = -1, meanDist = 0;
  EstimateByKNN(data, target, 3, kwmLinear, 0.1, point, est, meanDist);
  EXPECT_EQ(est, 0);
  EXPECT_NEAR(meanDist, 2.5 / 3, 1e-15);

  // All neighbours at distance 0: the mean 0 counts as 0.001 for the weights.
  LoadColumn(data, {5, 5, 5});
  Load(target, {1, 2, 9});
  Load(point, {5});
  for (const TKnnWMode mode : {kwmGauss, kwmLinear}) {
    EstimateByKNN(data, target, 3, mode, 1, point, est, meanDist);
    EXPECT_DOUBLE_EQ(est, 4);
    EXPECT_EQ(meanDist, 0);
  }
  // K below 1 divides by zero.
  EXPECT_THROW(EstimateByKNN(data, target, 0, kwmAverage, 1, point, est, meanDist), rtl::EMathError);
}

TEST_F(ClusterTest, EstimateByKNNBiQuadReproducesAQuadraticSurface) {
  // y = 1 + x1 - 2 x2 + 0.5 x1^2 + x2^2 + 3 x1 x2 on the 3 x 3 grid; at
  // (0.5, 1.5): 1 + 0.5 - 3 + 0.125 + 2.25 + 2.25 = 3.125.
  Rows rows;
  std::vector<double> y;
  for (int32_t a = 0; a <= 2; ++a)
    for (int32_t b = 0; b <= 2; ++b) {
      rows.push_back({double(a), double(b)});
      y.push_back(1 + a - 2.0 * b + 0.5 * a * a + b * b + 3.0 * a * b);
    }
  Load(data, rows);
  TVector target(nullptr), point(nullptr);
  Load(target, y);
  Load(point, {0.5, 1.5});
  double est = 0, meanDist = 0;
  EstimateByKNN(data, target, 9, kwmBiQuad, 0, point, est, meanDist);
  EXPECT_NEAR(est, 3.125, 1e-9);

  // One variable: y = 1 + 2x + 3x^2 at 2.5 is 24.75.
  LoadColumn(data, {0, 1, 2, 3, 4});
  Load(target, {1, 6, 17, 34, 57});
  Load(point, {2.5});
  EstimateByKNN(data, target, 5, kwmBiQuad, 0, point, est, meanDist);
  EXPECT_NEAR(est, 24.75, 1e-9);
}

// ---------------------------------------------------------------- AgglomClustering

struct AgglomCase {
  const char* name;
  TClusterMethod method;
  double alpha;
  std::vector<double> values;
  std::vector<std::vector<int32_t>> dendrogram;
  std::vector<double> mergeDist;
  std::vector<double> nodePos;  // empty: not checked
};

TEST_F(ClusterTest, AgglomClusteringLinkageRules) {
  // Distances of 0, 1, 3, 7: d12 1, d13 3, d14 7, d23 2, d24 6, d34 4.
  const std::vector<double> v = {0, 1, 3, 7};
  const std::vector<std::vector<int32_t>> chain = {{1, 2, 5}, {5, 3, 6}, {6, 4, 7}};
  const AgglomCase cases[] = {
      {"single", cmSingleLink, 0, v, chain, {1, 2, 4}, {3, 2, 1, 4, 2.5, 1.75, 2.875}},
      // complete: after (1,2): 3 and 7; then (5,3) at 3, D(6,4) = max(7, 4).
      {"complete", cmCompleteLink, 0, v, chain, {1, 3, 7}, {}},
      // Ward: (2*3 + 2*2 - 1)/3 = 3, (2*7 + 2*6 - 1)/3 = 25/3; then
      // (3 * 25/3 + 2 * 4 - 3) / 4 = 7.5.
      {"ward", cmWard, 0, v, chain, {1, 3, 7.5}, {}},
      // average: 2.5 and 6.5, then (6.5 + 4) / 2.
      {"average", cmAvgLink, 0, v, chain, {1, 2.5, 5.25}, {}},
      // UPGMA: 2.5 and 6.5, then (2 * 6.5 + 4) / 3.
      {"upgma", cmUpgma, 0, v, chain, {1, 2.5, 17.0 / 3}, {}},
      // flexible, alpha 0.75: 0.75 * 5 - 0.5 = 3.25, 0.75 * 13 - 0.5 = 9.25;
      // then 0.75 * 13.25 - 0.5 * 3.25 = 8.3125.
      {"flex 0.75", cmFlexLink, 0.75, v, chain, {1, 3.25, 8.3125}, {}},
      // alpha -1 acts as 0.5: the average rule.
      {"flex -1", cmFlexLink, -1, v, chain, {1, 2.5, 5.25}, {}},
      // alpha 3 acts as 1: dpk + dqk - dpq gives 4 and 12; (2,3) and (3,4)
      // tie at 4 and the first pair in scan order wins; then 12 + 4 - 4.
      {"flex 3", cmFlexLink, 3, v, chain, {1, 4, 12}, {}},
      // 0, 10, 1, 11: (1,3) and (2,4) tie at 1, (1,3) first; the leaf order
      // unfolds 5 into 3, 1 and 6 into 4, 2.
      {"ties",
       cmSingleLink,
       0,
       {0, 10, 1, 11},
       {{1, 3, 5}, {2, 4, 6}, {5, 6, 7}},
       {1, 1, 9},
       {2, 4, 1, 3, 1.5, 3.5, 2.5}},
  };
  for (const AgglomCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoadColumn(data, c.values);
    TIntMatrix dendrogram(nullptr);
    TVector mergeDist(nullptr), nodePos(nullptr);
    Load(mergeDist, {9, 9, 9, 9, 9, 9, 9, 9});
    const int32_t rc = AgglomClustering(nullptr, data, dmEuclid, c.method, c.alpha, dendrogram, mergeDist,
                                        nodePos, nullptr, nullptr);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(RowsOf(dendrogram), c.dendrogram);
    ExpectNear(Elements(mergeDist), c.mergeDist);
    EXPECT_EQ(nodePos.NrOfElem(), 7);
    if (!c.nodePos.empty()) ExpectNear(Elements(nodePos), c.nodePos);
  }
}

TEST_F(ClusterTest, AgglomClusteringReportsThroughItsFeedbackAndClearsTheFlag) {
  LoadColumn(data, {0, 1, 3, 7});
  int mathFeedbackCalls = 0;
  static int* counter = nullptr;
  counter = &mathFeedbackCalls;
  MathFeedBackProc = [](double) { ++*counter; };
  AbortMathProc = true;  // set before the call: no effect
  std::vector<std::pair<double, double>> calls;
  TMatrix sender(nullptr);
  auto feedback = [&](rtl::TObject* s, double count, double percent) {
    EXPECT_EQ(s, &sender);
    calls.emplace_back(count, percent);
  };
  TIntMatrix dendrogram(nullptr);
  TVector mergeDist(nullptr), nodePos(nullptr);
  const double start = ProcStat;
  EXPECT_EQ(AgglomClustering(&sender, data, dmEuclid, cmSingleLink, 0, dendrogram, mergeDist, nodePos,
                             feedback, nullptr),
            0);
  const std::vector<std::pair<double, double>> want = {
      {start, 0}, {start + 1, 25}, {start + 2, 50}, {start + 3, 75}};
  EXPECT_EQ(calls, want);
  EXPECT_EQ(mathFeedbackCalls, 0);
  EXPECT_FALSE(AbortMathProc);
}

TEST_F(ClusterTest, AgglomClusteringAbortedClearsItsOutputs) {
  LoadColumn(data, {0, 1, 3, 7});
  int steps = 0;
  auto feedback = [&](rtl::TObject*, double, double percent) {
    if (percent > 0 && ++steps == 2) AbortMathProc = true;
  };
  TIntMatrix dendrogram(nullptr);
  TVector mergeDist(nullptr), nodePos(nullptr);
  EXPECT_EQ(AgglomClustering(nullptr, data, dmEuclid, cmSingleLink, 0, dendrogram, mergeDist, nodePos,
                             feedback, nullptr),
            -1);
  EXPECT_EQ(steps, 2);  // no third step
  EXPECT_EQ(RowsOf(dendrogram), (std::vector<std::vector<int32_t>>(3, std::vector<int32_t>(3, 0))));
  EXPECT_EQ(Elements(mergeDist), (std::vector<double>(3, 0.0)));
  EXPECT_EQ(Elements(nodePos), (std::vector<double>(7, 0.0)));
}

TEST_F(ClusterTest, AgglomClusteringAsksTheGivenDistanceHandler) {
  LoadColumn(data, {0, 0, 0});
  bool ownCalled = false;
  data.OnCalcDistance = [&](rtl::TObject*, int32_t, int32_t, double& d) {
    ownCalled = true;
    d = 1;
  };
  // Distances from the row numbers: d12 = 1, d13 = 4, d23 = 1.5.
  auto handler = [&](rtl::TObject* s, int32_t r1, int32_t r2, double& d) {
    EXPECT_EQ(s, &data);
    const int32_t key = r1 * 10 + r2;
    d = key == 12 || key == 21 ? 1 : key == 13 || key == 31 ? 4 : 1.5;
  };
  TIntMatrix dendrogram(nullptr);
  TVector mergeDist(nullptr), nodePos(nullptr);
  EXPECT_EQ(AgglomClustering(nullptr, data, dmUserDef, cmCompleteLink, 0, dendrogram, mergeDist, nodePos,
                             nullptr, handler),
            0);
  EXPECT_FALSE(ownCalled);
  // (1,2) at 1; then max(4, 1.5) = 4.
  EXPECT_EQ(RowsOf(dendrogram), (std::vector<std::vector<int32_t>>{{1, 2, 4}, {4, 3, 5}}));
  ExpectNear(Elements(mergeDist), {1, 4});
  // Data's own handler is back in place.
  ASSERT_TRUE(static_cast<bool>(data.OnCalcDistance));
  double d = 0;
  data.OnCalcDistance(nullptr, 1, 2, d);
  EXPECT_TRUE(ownCalled);
}

TEST_F(ClusterTest, AgglomClusteringOfASingleObject) {
  LoadColumn(data, {5});
  TIntMatrix dendrogram(nullptr);
  TVector mergeDist(nullptr), nodePos(nullptr);
  Load(nodePos, {7, 7, 7});
  EXPECT_EQ(
      AgglomClustering(nullptr, data, dmEuclid, cmWard, 0, dendrogram, mergeDist, nodePos, nullptr, nullptr),
      0);
  ExpectNear(Elements(nodePos), {1});
}

TEST(ClusterNames, MethodNamesInOrder) {
  EXPECT_EQ(ClusterMethodID[cmSingleLink], "single linkage");
  EXPECT_EQ(ClusterMethodID[cmWard], "Ward's method");
  EXPECT_EQ(ClusterMethodID[cmUpgma], "unweighted pair group");
}

}  // namespace
}  // namespace orvo
