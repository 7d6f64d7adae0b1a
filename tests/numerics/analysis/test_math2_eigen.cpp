// Ranks with ties, covariance-type matrices, the Jacobi eigen solver with its
// retained result, and principal components. Expected values are worked out
// by hand (noted beside each case) or checked through identities that do not
// depend on the solver: A v = lambda v, orthonormal eigenvectors, V diag V' = A.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "numerics/analysis/Orvo_math2.h"
#include "numerics/analysis/matrix_test_support.h"
#include "numerics/elementary/Orvo_calcora_startup_internal.h"
#include "platform/rtl_sysutils.h"

namespace orvo {
namespace {

using test_support::Load;
using test_support::Rows;

std::vector<double> Elems(const TVector& v) {
  std::vector<double> e;
  for (int32_t i = 1; i <= v.NrOfElem(); ++i) e.push_back(v.GetVal(i));
  return e;
}

// Cell (c, r) of a square matrix given as rows.
double At(const Rows& a, int32_t c, int32_t r) {
  return a[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)];
}

// Checks the retained eigen result against the matrix A it came from:
// A v_k = lambda_k v_k for every eigenvector, V'V = I and V diag(lambda) V' = A.
void ExpectEigenSystemOf(const Rows& a, double tol) {
  const auto n = static_cast<int32_t>(a.size());
  ASSERT_EQ(GetEigenSize(), n);
  for (int32_t k = 1; k <= n; ++k) {
    const double lambda = GetEigenResult(k, 0);
    for (int32_t r = 1; r <= n; ++r) {
      double av = 0.0;
      for (int32_t c = 1; c <= n; ++c) av += At(a, c, r) * GetEigenResult(k, c);
      EXPECT_NEAR(av, lambda * GetEigenResult(k, r), tol) << "eigenvector " << k << ", row " << r;
    }
    for (int32_t l = 1; l <= n; ++l) {
      double dot = 0.0;
      for (int32_t r = 1; r <= n; ++r) dot += GetEigenResult(k, r) * GetEigenResult(l, r);
      EXPECT_NEAR(dot, k == l ? 1.0 : 0.0, tol) << "eigenvectors " << k << " and " << l;
    }
  }
  for (int32_t r = 1; r <= n; ++r)
    for (int32_t c = 1; c <= n; ++c) {
      double s = 0.0;
      for (int32_t k = 1; k <= n; ++k)
        s += GetEigenResult(k, r) * GetEigenResult(k, 0) * GetEigenResult(k, c);
      EXPECT_NEAR(s, At(a, c, r), tol) << "reconstruction at column " << c << ", row " << r;
    }
}

std::vector<double> EigenValues() {
  std::vector<double> d;
  for (int32_t k = 1; k <= GetEigenSize(); ++k) d.push_back(GetEigenResult(k, 0));
  return d;
}

// ---------------------------------------------------------------- progress hooks

// Counts MathFeedBackProc calls and can set the abort flag at a given call
// or act on a matrix at every call.
int32_t gCalls = 0;
int32_t gAbortAtCall = 0;
TMatrix* gDisturb = nullptr;

void CountingFeedback(double /*procStat*/) {
  ++gCalls;
  if (gCalls == gAbortAtCall) AbortMathProc = true;
  if (gDisturb != nullptr) gDisturb->SetVal(2, 1, 1.0);
}

void ThrowingFeedback(double /*procStat*/) { throw std::runtime_error("from the feedback"); }

// Restores the hooks after each test.
class Hooks : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls = 0;
    gAbortAtCall = 0;
    gDisturb = nullptr;
    AbortMathProc = false;
    MathFeedBackProc = nullptr;
  }
  void TearDown() override {
    AbortMathProc = false;
    MathFeedBackProc = nullptr;
    gDisturb = nullptr;
  }
};

// ---------------------------------------------------------------- CalcRanks

struct RankCase {
  std::vector<double> data;
  std::vector<double> ranks;
  double correction;
};

TEST(CalcRanks, MeanRanksOfTiesAndTheTieCorrection) {
  const std::vector<RankCase> cases = {
      {{3, 1, 3, 2}, {3.5, 1, 3.5, 2}, 6},  // one pair: 2^3 - 2
      {{5, 2, 9, -1}, {3, 2, 4, 1}, 0},
      {{7, 7, 7}, {2, 2, 2}, 24},                  // 3^3 - 3
      {{2, 1, 2, 1, 2}, {4, 1.5, 4, 1.5, 4}, 30},  // 6 + 24
      {{0.5, 0.25, 0.5, 0.75, 0.25, 0.5}, {4, 1.5, 4, 6, 1.5, 4}, 30},
      {{4}, {1}, 0},
  };
  for (const auto& tc : cases) {
    TVector data(nullptr), ranks(nullptr);
    Load(data, tc.data);
    EXPECT_EQ(CalcRanks(&data, &ranks), tc.correction);
    EXPECT_EQ(Elems(ranks), tc.ranks);
    EXPECT_EQ(Elems(data), tc.data) << "the data must stay as it was";
  }
}

TEST(CalcRanks, RanksIntoTheDataVectorItselfAndNilVectors) {
  TVector v(nullptr);
  Load(v, {10, 30, 20, 30});
  EXPECT_EQ(CalcRanks(&v, &v), 6.0);
  EXPECT_EQ(Elems(v), (std::vector<double>{1, 3.5, 2, 3.5}));
  EXPECT_EQ(CalcRanks(nullptr, &v), 0.0);
  EXPECT_EQ(CalcRanks(&v, nullptr), 0.0);
  EXPECT_EQ(Elems(v), (std::vector<double>{1, 3.5, 2, 3.5}));
}

// ---------------------------------------------------------------- CalcCovar

// Three variables over four objects: x1 = (1, 2, 3, 4), x2 = (1, 3, 2, 6) and
// a constant x3 = 5. By hand: means 2.5, 3, 5; deviations (-1.5, -0.5, 0.5,
// 1.5) and (-2, 0, -1, 3); var1 = 5/3, var2 = 14/3, cov12 = 7/3,
// r12 = 7 / sqrt(70).
const Rows kData = {{1, 1, 5}, {2, 3, 5}, {3, 2, 5}, {4, 6, 5}};

struct CovarCase {
  int32_t mode;
  Rows want;
};

class Covar : public Hooks {};

TEST_F(Covar, EveryModeOverTheWholeMatrix) {
  const double r12 = 7.0 / std::sqrt(70.0);
  const std::vector<CovarCase> cases = {
      // Raw cross products / 3: x1.x1 = 30, x1.x2 = 37, x2.x2 = 50, x1.x3 = 50,
      // x2.x3 = 60, x3.x3 = 100.
      {0, {{10, 37.0 / 3, 50.0 / 3}, {37.0 / 3, 50.0 / 3, 20}, {50.0 / 3, 20, 100.0 / 3}}},
      {1, {{5.0 / 3, 7.0 / 3, 0}, {7.0 / 3, 14.0 / 3, 0}, {0, 0, 0}}},
      {2, {{1, r12, 0}, {r12, 1, 0}, {0, 0, 1}}},
      {3, {{1, 0.7, 0}, {0.7, 1, 0}, {0, 0, 0}}},
      // Squared differences / 3: (x1 - x2) = (0, -1, 1, -2) gives 6; x1 - x3
      // and x2 - x3 give 30 each.
      {4, {{0, 2, 10}, {2, 0, 10}, {10, 10, 0}}},
      {7, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
  };
  TMatrix in(nullptr);
  Load(in, kData);
  for (const auto& tc : cases) {
    TMatrix cov(nullptr);
    cov.Resize(3, 3);
    cov.Fill(-1.0);
    ASSERT_TRUE(CalcCovar(&in, &cov, 0, 0, 0, 0, tc.mode)) << "mode " << tc.mode;
    for (int32_t r = 1; r <= 3; ++r)
      for (int32_t c = 1; c <= 3; ++c)
        EXPECT_NEAR(cov.GetVal(c, r), At(tc.want, c, r), 1e-14)
            << "mode " << tc.mode << ", cell (" << c << ", " << r << ")";
    if (tc.mode == 2) {
      for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(cov.GetVal(i, i), 1.0) << "diagonal " << i;
    }
  }
}

TEST_F(Covar, WindowIsPlacedAtTheTopLeftOfALargerResult) {
  // kData shifted by one column and one row; the window picks x1 and x2.
  TMatrix in(nullptr);
  Load(in, {{9, 9, 9, 9}, {9, 1, 1, 5}, {9, 2, 3, 5}, {9, 3, 2, 5}, {9, 4, 6, 5}});
  TMatrix cov(nullptr);
  cov.Resize(3, 4);
  cov.Fill(-1.0);
  ASSERT_TRUE(CalcCovar(&in, &cov, 2, 3, 2, 5, 1));
  const Rows want = {{5.0 / 3, 7.0 / 3, -1}, {7.0 / 3, 14.0 / 3, -1}, {-1, -1, -1}, {-1, -1, -1}};
  for (int32_t r = 1; r <= 4; ++r)
    for (int32_t c = 1; c <= 3; ++c) EXPECT_NEAR(cov.GetVal(c, r), At(want, c, r), 1e-14);
}

TEST_F(Covar, BoundsPastTheMatrixReadZeros) {
  // Rows 1..5 of the four-row x1 add a 0: mean 2, var = (30 - 100/5) / 4.
  TMatrix in(nullptr);
  Load(in, kData);
  TMatrix cov(nullptr);
  ASSERT_TRUE(CalcCovar(&in, &cov, 1, 1, 1, 5, 1));
  EXPECT_NEAR(cov.GetVal(1, 1), 2.5, 1e-15);
}

TEST_F(Covar, TooSmallResultComputesNothing) {
  TMatrix in(nullptr);
  Load(in, kData);
  for (const auto& [cols, rows] : std::vector<std::pair<int32_t, int32_t>>{{3, 2}, {2, 3}}) {
    TMatrix cov(nullptr);
    cov.Resize(cols, rows);
    cov.Fill(9.0);
    const double before = ProcStat;
    EXPECT_FALSE(CalcCovar(&in, &cov, 0, 0, 0, 0, 1));
    EXPECT_EQ(ProcStat, before);
    for (int32_t r = 1; r <= rows; ++r)
      for (int32_t c = 1; c <= cols; ++c) EXPECT_EQ(cov.GetVal(c, r), 9.0);
  }
  TMatrix cov(nullptr);
  EXPECT_FALSE(CalcCovar(nullptr, &cov, 0, 0, 0, 0, 1));
  EXPECT_FALSE(CalcCovar(&in, nullptr, 0, 0, 0, 0, 1));
}

TEST_F(Covar, ProgressCountsRowsThenObjectsPerPair) {
  TMatrix in(nullptr);
  Load(in, kData);
  TMatrix cov(nullptr);
  cov.Resize(3, 3);
  MathFeedBackProc = CountingFeedback;
  // Mode 1: 4 row steps, then 6 pairs adding 4 each.
  double before = ProcStat;
  ASSERT_TRUE(CalcCovar(&in, &cov, 0, 0, 0, 0, 1));
  EXPECT_EQ(ProcStat - before, 4.0 + 6 * 4.0);
  EXPECT_EQ(gCalls, 10);
  // Mode 0 has no first pass.
  gCalls = 0;
  before = ProcStat;
  ASSERT_TRUE(CalcCovar(&in, &cov, 0, 0, 0, 0, 0));
  EXPECT_EQ(ProcStat - before, 6 * 4.0);
  EXPECT_EQ(gCalls, 6);
}

TEST_F(Covar, AbortFlag) {
  TMatrix in(nullptr);
  Load(in, kData);
  TMatrix cov(nullptr);
  cov.Resize(3, 3);
  // Set before the call: cleared, no effect.
  AbortMathProc = true;
  EXPECT_TRUE(CalcCovar(&in, &cov, 0, 0, 0, 0, 1));
  EXPECT_FALSE(AbortMathProc);

  MathFeedBackProc = CountingFeedback;
  // Set during the first pass (not tested there): the second pass stops
  // before its first variable.
  cov.Fill(-1.0);
  gCalls = 0;
  gAbortAtCall = 2;
  EXPECT_FALSE(CalcCovar(&in, &cov, 0, 0, 0, 0, 1));
  EXPECT_EQ(gCalls, 4);
  EXPECT_EQ(cov.GetVal(1, 1), -1.0);

  // Set at the pair (1, 1): variable 1 is finished, variable 2 never starts.
  cov.Fill(-1.0);
  AbortMathProc = false;
  gCalls = 0;
  gAbortAtCall = 5;
  EXPECT_FALSE(CalcCovar(&in, &cov, 0, 0, 0, 0, 1));
  EXPECT_EQ(gCalls, 5);
  EXPECT_NEAR(cov.GetVal(1, 1), 5.0 / 3, 1e-15);
  EXPECT_EQ(cov.GetVal(1, 2), -1.0);
  EXPECT_EQ(cov.GetVal(2, 2), -1.0);
}

TEST_F(Covar, FewerThanTwoObjectsIsAFloatingPointFault) {
  TMatrix in(nullptr);
  Load(in, kData);
  TMatrix cov(nullptr);
  cov.Resize(3, 3);
  cov.Fill(-1.0);
  for (const int32_t mode : {0, 1, 2, 4}) {
    EXPECT_THROW(CalcCovar(&in, &cov, 0, 0, 2, 2, mode), rtl::EMathError) << "mode " << mode;
    EXPECT_EQ(cov.GetVal(1, 1), -1.0) << "mode " << mode;
  }
}

// ---------------------------------------------------------------- CalcEigVec

class EigVec : public Hooks {};

TEST_F(EigVec, TwoByTwoByHand) {
  // [[2, 1], [1, 2]]: one rotation with theta = 0, t = 1: d = (1, 3), the
  // eigenvectors (1, -1)/sqrt 2 and (1, 1)/sqrt 2. Progress: pass 1 and its
  // pair, then pass 2 finds the matrix diagonal.
  TMatrix m(nullptr);
  Load(m, {{2, 1}, {1, 2}});
  const double before = ProcStat;
  ASSERT_TRUE(CalcEigVec(&m));
  EXPECT_EQ(ProcStat - before, 3.0);
  const double h = 1.0 / std::sqrt(2.0);
  EXPECT_NEAR(GetEigenResult(1, 0), 1.0, 1e-15);
  EXPECT_NEAR(GetEigenResult(2, 0), 3.0, 1e-15);
  EXPECT_NEAR(GetEigenResult(1, 1), h, 1e-15);
  EXPECT_NEAR(GetEigenResult(1, 2), -h, 1e-15);
  EXPECT_NEAR(GetEigenResult(2, 1), h, 1e-15);
  EXPECT_NEAR(GetEigenResult(2, 2), h, 1e-15);
  // Above the diagonal destroyed, the rest kept.
  EXPECT_EQ(m.GetVal(2, 1), 0.0);
  EXPECT_EQ(m.GetVal(1, 2), 1.0);
  EXPECT_EQ(m.GetVal(1, 1), 2.0);
  EXPECT_EQ(m.GetVal(2, 2), 2.0);
}

TEST_F(EigVec, DiagonalMatrixTakesOnePass) {
  TMatrix m(nullptr);
  Load(m, {{4, 0, 0}, {0, -1, 0}, {0, 0, 2.5}});
  const double before = ProcStat;
  ASSERT_TRUE(CalcEigVec(&m));
  EXPECT_EQ(ProcStat - before, 1.0);
  EXPECT_EQ(EigenValues(), (std::vector<double>{4, -1, 2.5}));
  for (int32_t k = 1; k <= 3; ++k)
    for (int32_t r = 1; r <= 3; ++r) EXPECT_EQ(GetEigenResult(k, r), k == r ? 1.0 : 0.0);
}

TEST_F(EigVec, TridiagonalThreeByThree) {
  // The second-difference matrix: eigenvalues 2 - sqrt 2, 2, 2 + sqrt 2 with
  // eigenvectors (1, sqrt 2, 1)/2, (1, 0, -1)/sqrt 2, (1, -sqrt 2, 1)/2.
  const Rows a = {{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}};
  TMatrix m(nullptr);
  Load(m, a);
  ASSERT_TRUE(CalcEigVec(&m));
  ExpectEigenSystemOf(a, 1e-14);
  const double s2 = std::sqrt(2.0);
  const std::vector<std::pair<double, std::vector<double>>> known = {
      {2 - s2, {0.5, s2 / 2, 0.5}}, {2, {1 / s2, 0, -1 / s2}}, {2 + s2, {0.5, -s2 / 2, 0.5}}};
  for (const auto& [lambda, vec] : known) {
    int32_t k = 1;
    while (k <= 3 && std::fabs(GetEigenResult(k, 0) - lambda) > 1e-12) ++k;
    ASSERT_LE(k, 3) << "eigenvalue " << lambda << " missing";
    const double sign = GetEigenResult(k, 1) < 0 ? -1.0 : 1.0;
    for (int32_t r = 1; r <= 3; ++r)
      EXPECT_NEAR(sign * GetEigenResult(k, r), vec[static_cast<size_t>(r - 1)], 1e-14);
  }
  for (int32_t c = 2; c <= 3; ++c)
    for (int32_t r = 1; r < c; ++r) EXPECT_EQ(m.GetVal(c, r), 0.0);
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t r = c; r <= 3; ++r) EXPECT_EQ(m.GetVal(c, r), At(a, c, r));
}

TEST_F(EigVec, LargerMatricesSatisfyTheEigenEquations) {
  // A dense matrix with distinct eigenvalues and one with a repeated one
  // (J - I, J all ones: eigenvalues 3 and -1 three times).
  const std::vector<Rows> mats = {
      {{4, 1, -2, 2, 0.5}, {1, 2, 0, 1, -1}, {-2, 0, 3, -2, 0.25}, {2, 1, -2, -1, 3}, {0.5, -1, 0.25, 3, 6}},
      {{0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}},
  };
  for (const auto& a : mats) {
    TMatrix m(nullptr);
    Load(m, a);
    ASSERT_TRUE(CalcEigVec(&m));
    ExpectEigenSystemOf(a, 1e-13);
    double trace = 0.0, sum = 0.0;
    for (int32_t k = 1; k <= GetEigenSize(); ++k) {
      trace += At(a, k, k);
      sum += GetEigenResult(k, 0);
    }
    EXPECT_NEAR(sum, trace, 1e-13);
  }
  std::vector<double> d = EigenValues();
  std::sort(d.begin(), d.end());
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(d[k], -1.0, 1e-14);
  EXPECT_NEAR(d[3], 3.0, 1e-14);
}

TEST_F(EigVec, OrderAboveTheLimitLeavesTheResultAlone) {
  TMatrix m(nullptr);
  Load(m, {{2, 1}, {1, 2}});
  ASSERT_TRUE(CalcEigVec(&m));
  TMatrix big(nullptr);
  big.Resize(10001, 1);
  EXPECT_FALSE(CalcEigVec(&big));
  EXPECT_FALSE(CalcEigVec(nullptr));
  EXPECT_EQ(GetEigenSize(), 2);
  EXPECT_NEAR(GetEigenResult(2, 0), 3.0, 1e-15);
}

TEST_F(EigVec, AbortFlag) {
  const Rows a = {{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}};
  TMatrix m(nullptr);
  Load(m, a);
  AbortMathProc = true;
  EXPECT_TRUE(CalcEigVec(&m));
  ExpectEigenSystemOf(a, 1e-14);

  // Set at the first pair of the first pass: that pair is still rotated,
  // the sweep stops before the next one.
  Load(m, a);
  MathFeedBackProc = CountingFeedback;
  gAbortAtCall = 2;
  EXPECT_FALSE(CalcEigVec(&m));
  EXPECT_EQ(gCalls, 2);
  EXPECT_EQ(GetEigenSize(), 3);
  EXPECT_EQ(m.GetVal(2, 1), 0.0);
  // a_23 rotated once with c = s = 1/sqrt 2: -1 + s tau = -c; not yet zeroed.
  EXPECT_NEAR(m.GetVal(3, 2), -1.0 / std::sqrt(2.0), 1e-15);
}

TEST_F(EigVec, GivesUpAfterOneHundredPasses) {
  // The feedback puts the off-diagonal cell back at every step, so no pass
  // ever finds the matrix diagonal: 100 passes of one pair each.
  TMatrix m(nullptr);
  Load(m, {{1, 1}, {1, 2}});
  gDisturb = &m;
  MathFeedBackProc = CountingFeedback;
  const double before = ProcStat;
  EXPECT_FALSE(CalcEigVec(&m));
  EXPECT_EQ(ProcStat - before, 200.0);
  EXPECT_EQ(gCalls, 200);
}

TEST_F(EigVec, ExceptionsDuringTheRotationsBecomeTheMemoryMessage) {
  TMatrix m(nullptr);
  const auto expectMemoryMessage = [&] {
    try {
      CalcEigVec(&m);
      ADD_FAILURE() << "no exception";
    } catch (const EOrvoMath2Error& e) {
      EXPECT_EQ(std::string(e.what()), "CalcEigVec: not enough memory");
    }
  };
  Load(m, {{2, 1}, {1, 2}});
  MathFeedBackProc = ThrowingFeedback;
  expectMemoryMessage();
  MathFeedBackProc = nullptr;
  // A NaN in the data is an invalid operation.
  const double nan = std::nan("");
  Load(m, {{2, nan, 0}, {nan, 2, 1}, {0, 1, 3}});
  expectMemoryMessage();
}

TEST_F(EigVec, ReadingTheResult) {
  TMatrix m(nullptr);
  Load(m, {{2, 1}, {1, 2}});
  ASSERT_TRUE(CalcEigVec(&m));
  for (const auto& [ix, iy] :
       std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 1}, {3, 0}, {1, 3}, {1, -1}, {-1, 1}})
    EXPECT_EQ(GetEigenResult(ix, iy), 0.0) << ix << ", " << iy;
  EXPECT_NE(GetEigenResult(2, 0), 0.0);

  RemoveEigenMatrix();
  EXPECT_EQ(GetEigenSize(), 2);
  for (int32_t ix = 0; ix <= 2; ++ix)
    for (int32_t iy = 0; iy <= 2; ++iy) EXPECT_EQ(GetEigenResult(ix, iy), 0.0);

  // The module's shut-down releases the result as well.
  Load(m, {{2, 1}, {1, 2}});
  ASSERT_TRUE(CalcEigVec(&m));
  detail::Math2Shutdown();
  EXPECT_EQ(GetEigenResult(2, 0), 0.0);
  detail::Math2Startup();
}

// ---------------------------------------------------------------- CalcPrincComp

class PrincComp : public Hooks {};

TEST_F(PrincComp, SortedRelativeEigenvaluesOfTheCovariance) {
  // Covariance of x1, x2 of kData: C = [[5/3, 7/3], [7/3, 14/3]], trace 19/3,
  // determinant 7/3: lambda = (19 +- sqrt 277) / 6.
  TMatrix in(nullptr);
  Load(in, kData);
  const double root = std::sqrt(277.0);
  const Rows c = {{5.0 / 3, 7.0 / 3}, {7.0 / 3, 14.0 / 3}};
  ASSERT_TRUE(CalcPrincComp(&in, 1, 2, 0, 0, 1, false));
  EXPECT_NEAR(GetEigenResult(1, 0), (19 + root) / 6, 1e-14);
  EXPECT_NEAR(GetEigenResult(2, 0), (19 - root) / 6, 1e-14);
  ExpectEigenSystemOf(c, 1e-14);

  // Relative, through the six-argument form.
  ASSERT_TRUE(CalcPrincComp(&in, 1, 2, 0, 0, 1));
  EXPECT_NEAR(GetEigenResult(1, 0), (19 + root) / 38, 1e-15);
  EXPECT_NEAR(GetEigenResult(2, 0), (19 - root) / 38, 1e-15);
  EXPECT_NEAR(GetEigenResult(1, 0) + GetEigenResult(2, 0), 1.0, 1e-15);
  for (int32_t r = 1; r <= 2; ++r) {
    double cv = 0.0;
    for (int32_t k = 1; k <= 2; ++k) cv += At(c, k, r) * GetEigenResult(1, k);
    EXPECT_NEAR(cv, (19 + root) / 6 * GetEigenResult(1, r), 1e-14);
  }
}

TEST_F(PrincComp, ReconstructsTheCovarianceOfThreeVariables) {
  // Five objects; the covariance matrix is computed here independently.
  const Rows data = {{1, 2, 0.5}, {2, 1, 1.5}, {4, 3, 1}, {3, 5, 2.5}, {6, 4, 3}};
  Rows cov(3, std::vector<double>(3, 0.0));
  std::vector<double> mean(3, 0.0);
  for (const auto& row : data)
    for (size_t j = 0; j < 3; ++j) mean[j] += row[j] / 5;
  for (const auto& row : data)
    for (size_t i = 0; i < 3; ++i)
      for (size_t j = 0; j < 3; ++j) cov[i][j] += (row[i] - mean[i]) * (row[j] - mean[j]) / 4;
  TMatrix in(nullptr);
  Load(in, data);
  ASSERT_TRUE(CalcPrincComp(&in, 1, 3, 1, 5, 1, false));
  ExpectEigenSystemOf(cov, 1e-13);
  EXPECT_GT(GetEigenResult(1, 0), GetEigenResult(2, 0));
  EXPECT_GT(GetEigenResult(2, 0), GetEigenResult(3, 0));
}

TEST_F(PrincComp, NegativeValuesStayBehindAndTiesKeepTheFirst) {
  // Squared differences of x1 and x2: [[0, 2], [2, 0]], eigenvalues -2 and 2;
  // relative +-0.5, the positive one first with eigenvector (1, 1)/sqrt 2.
  TMatrix in(nullptr);
  Load(in, kData);
  ASSERT_TRUE(CalcPrincComp(&in, 1, 2, 0, 0, 4, true));
  EXPECT_NEAR(GetEigenResult(1, 0), 0.5, 1e-15);
  EXPECT_NEAR(GetEigenResult(2, 0), -0.5, 1e-15);
  EXPECT_NEAR(GetEigenResult(1, 1), GetEigenResult(1, 2), 1e-15);
  EXPECT_NEAR(GetEigenResult(2, 1), -GetEigenResult(2, 2), 1e-15);
  ExpectEigenSystemOf({{0, 0.5}, {0.5, 0}}, 1e-15);

  // Orthogonal columns give a diagonal cross-product matrix (2/3, 4/3, 4/3):
  // the first of the tied 4/3 moves first, so the eigenvector columns end
  // as e2, e3, e1.
  Load(in, {{1, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 2}});
  ASSERT_TRUE(CalcPrincComp(&in, 1, 3, 0, 0, 0, false));
  EXPECT_EQ(EigenValues(), (std::vector<double>{4.0 / 3, 4.0 / 3, 2.0 / 3}));
  const std::vector<int32_t> unit = {2, 3, 1};
  for (int32_t k = 1; k <= 3; ++k)
    for (int32_t r = 1; r <= 3; ++r)
      EXPECT_EQ(GetEigenResult(k, r), r == unit[static_cast<size_t>(k - 1)] ? 1.0 : 0.0);
}

TEST_F(PrincComp, FailuresAndTheAbortFlag) {
  TMatrix in(nullptr);
  Load(in, kData);
  // The variable count is taken from the column bounds as given: (0, 0)
  // makes a 1 x 1 work matrix, too small for the three columns.
  EXPECT_FALSE(CalcPrincComp(&in, 0, 0, 0, 0, 1, false));
  EXPECT_FALSE(CalcPrincComp(nullptr, 1, 2, 0, 0, 1, false));
  // A flag set before the call is cleared.
  AbortMathProc = true;
  EXPECT_TRUE(CalcPrincComp(&in, 1, 3, 0, 0, 1, false));
  // Set during the covariance pass: False.
  MathFeedBackProc = CountingFeedback;
  gAbortAtCall = 1;
  EXPECT_FALSE(CalcPrincComp(&in, 1, 3, 0, 0, 1, false));
}

TEST(Math2, OffersFishersCriterion) {
  // (5 - 2)^2 / (1 + 4).
  EXPECT_DOUBLE_EQ(CalcFishQ(5.0, 2.0, 1.0, 2.0), 9.0 / 5.0);
}

}  // namespace
}  // namespace orvo
