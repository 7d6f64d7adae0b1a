// Least squares through the singular value decomposition: back-substitution,
// the solver with discarded singular values, the pseudo-inverse and the
// Mahalanobis distance; and the module's start-up work.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "numerics/analysis/Orvo_math2.h"
#include "numerics/analysis/matrix_test_support.h"
#include "numerics/analysis/Orvo_math2_lsq_internal.h"
#include "numerics/containers/Orvo_matrix_linalg_internal.h"
#include "numerics/elementary/Orvo_calcora_startup_internal.h"

namespace orvo {
namespace {

using test_support::Load;
using test_support::Rows;

void ExpectMatrixNear(const TMatrix& m, const Rows& want, double tol) {
  ASSERT_EQ(m.NrOfRows(), static_cast<int32_t>(want.size()));
  ASSERT_EQ(m.NrOfColumns(), static_cast<int32_t>(want[0].size()));
  for (int32_t r = 1; r <= m.NrOfRows(); ++r)
    for (int32_t c = 1; c <= m.NrOfColumns(); ++c)
      EXPECT_NEAR(m.GetVal(c, r), want[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)], tol)
          << "row " << r << ", column " << c;
}

// ---------------------------------------------------------------- back-substitution

// A decomposition built by hand: U = the first two unit vectors of R^3, V the
// rotation with rows (0.6, -0.8) and (0.8, 0.6), B = (1, 2, 3).
class BackSubst : public ::testing::Test {
 protected:
  void SetUp() override {
    Load(U, {{1, 0}, {0, 1}, {0, 0}});
    Load(V, {{0.6, -0.8}, {0.8, 0.6}});
    Load(B, {1, 2, 3});
    X.Resize(2);
    SD.Resize(2);
  }
  TMatrix U{nullptr}, V{nullptr};
  TVector W{nullptr}, B{nullptr}, X{nullptr}, SD{nullptr};
};

TEST_F(BackSubst, SolvesWithAllSingularValues) {
  Load(W, {2, 5});
  // t = (1/2, 2/5); x = V t.
  ASSERT_TRUE(detail::SingValBackSubst(&U, &V, &W, &B, &X, &SD));
  EXPECT_NEAR(X.GetVal(1), 0.6 * 0.5 - 0.8 * 0.4, 1e-15);
  EXPECT_NEAR(X.GetVal(2), 0.8 * 0.5 + 0.6 * 0.4, 1e-15);
  // Roots of the diagonal of V diag(1/w^2) V'.
  EXPECT_NEAR(SD.GetVal(1), std::sqrt(0.36 / 4 + 0.64 / 25), 1e-15);
  EXPECT_NEAR(SD.GetVal(2), std::sqrt(0.64 / 4 + 0.36 / 25), 1e-15);
}

TEST_F(BackSubst, ZeroSingularValueContributesNothing) {
  Load(W, {2, 0});
  ASSERT_TRUE(detail::SingValBackSubst(&U, &V, &W, &B, &X, &SD));
  EXPECT_DOUBLE_EQ(X.GetVal(1), 0.3);
  EXPECT_DOUBLE_EQ(X.GetVal(2), 0.4);
  EXPECT_DOUBLE_EQ(SD.GetVal(1), 0.3);
  EXPECT_DOUBLE_EQ(SD.GetVal(2), 0.4);
}

TEST_F(BackSubst, WritesOnlyTheElementsThatExist) {
  Load(W, {2, 0});
  TVector shortX(nullptr), longX(nullptr);
  Load(longX, {-1, -1, 7});
  EXPECT_TRUE(detail::SingValBackSubst(&U, &V, &W, &B, &shortX, nullptr));
  EXPECT_EQ(shortX.NrOfElem(), 1);
  EXPECT_DOUBLE_EQ(shortX.GetVal(1), 0.3);
  EXPECT_TRUE(detail::SingValBackSubst(&U, &V, &W, &B, &longX, nullptr));
  EXPECT_EQ(longX.NrOfElem(), 3);
  EXPECT_DOUBLE_EQ(longX.GetVal(3), 7);  // beyond n: untouched
}

TEST_F(BackSubst, NilRequiredContainerGivesFalse) {
  Load(W, {2, 5});
  EXPECT_FALSE(detail::SingValBackSubst(nullptr, &V, &W, &B, &X, &SD));
  EXPECT_FALSE(detail::SingValBackSubst(&U, &V, &W, &B, nullptr, &SD));
}

// ---------------------------------------------------------------- linear solver

TEST(SingValLinSolve, StraightLineFitMatchesNormalEquations) {
  // y = a + b t through (0, 1), (1, 3), (2, 4), (3, 8): A'A = [[4, 6], [6, 14]],
  // A'y = (16, 35), so a = 0.7, b = 2.2; (A'A)^-1 has the diagonal 0.7, 0.2.
  TMatrix A(nullptr);
  Load(A, {{1, 0}, {1, 1}, {1, 2}, {1, 3}});
  TVector B(nullptr), X(nullptr), SD(nullptr);
  Load(B, {1, 3, 4, 8});
  X.Resize(2);
  SD.Resize(2);
  bool zeroed = true;
  ASSERT_TRUE(detail::SingValLinSolve(&A, &B, &X, &SD, zeroed));
  EXPECT_FALSE(zeroed);
  EXPECT_NEAR(X.GetVal(1), 0.7, 1e-13);
  EXPECT_NEAR(X.GetVal(2), 2.2, 1e-13);
  EXPECT_NEAR(SD.GetVal(1), std::sqrt(0.7), 1e-13);
  EXPECT_NEAR(SD.GetVal(2), std::sqrt(0.2), 1e-13);
}

TEST(SingValLinSolve, RankDeficientGivesMinimumNormSolution) {
  // Column 2 = 2 * column 1 = 2c: A x = c (x1 + 2 x2); least squares needs
  // x1 + 2 x2 = c.b / c.c = 17/14, and the shortest such x is (1, 2) 17/70.
  TMatrix A(nullptr);
  Load(A, {{1, 2}, {2, 4}, {3, 6}});
  TVector B(nullptr), X(nullptr);
  Load(B, {1, 2, 4});
  X.Resize(2);
  bool zeroed = false;
  ASSERT_TRUE(detail::SingValLinSolve(&A, &B, &X, nullptr, zeroed));
  EXPECT_TRUE(zeroed);
  EXPECT_NEAR(X.GetVal(1), 17.0 / 70, 1e-13);
  EXPECT_NEAR(X.GetVal(2), 34.0 / 70, 1e-13);
}

TEST(SingValLinSolve, NilContainerGivesFalseAndClearsZeroed) {
  TMatrix A(nullptr);
  TVector B(nullptr), X(nullptr);
  bool zeroed = true;
  EXPECT_FALSE(detail::SingValLinSolve(&A, nullptr, &X, nullptr, zeroed));
  EXPECT_FALSE(zeroed);
  EXPECT_FALSE(detail::SingValLinSolve(nullptr, &B, &X, nullptr, zeroed));
}

// ---------------------------------------------------------------- pseudo-inverse

TEST(PseudoInverse, FullColumnRankEqualsNormalEquationsInverse) {
  // A with rows (1, 0), (0, 1), (1, 1): (A'A)^-1 A' = [[2, -1, 1], [-1, 2, 1]] / 3.
  TMatrix A(nullptr), AInv(nullptr);
  const Rows a = {{1, 0}, {0, 1}, {1, 1}};
  Load(A, a);
  ASSERT_TRUE(PseudoInverse(&A, &AInv, 0));
  EXPECT_EQ(AInv.NrOfColumns(), 3);
  EXPECT_EQ(AInv.NrOfRows(), 2);
  ExpectMatrixNear(AInv, {{2.0 / 3, -1.0 / 3, 1.0 / 3}, {-1.0 / 3, 2.0 / 3, 1.0 / 3}}, 1e-14);
  ExpectMatrixNear(A, a, 0);  // the input survives
}

TEST(PseudoInverse, RankOneMatrixGivesTransposeOverSquaredNorm) {
  // A = s u v' has A+ = A' / s^2, and s^2 is the sum of squares of A.
  TMatrix A(nullptr), AInv(nullptr);
  Load(A, {{1, 2}, {3, 6}});
  ASSERT_TRUE(PseudoInverse(&A, &AInv, 0));
  ExpectMatrixNear(AInv, {{1.0 / 50, 3.0 / 50}, {2.0 / 50, 6.0 / 50}}, 1e-15);
}

TEST(PseudoInverse, SingularValueEqualToThresholdCountsAsZero) {
  // Threshold set to the decomposition's own singular value 3 of diag(3, 4).
  TMatrix A(nullptr), AInv(nullptr), U(nullptr), V(nullptr);
  TVector W(nullptr);
  const Rows a = {{3, 0}, {0, 4}};
  Load(A, a);
  U.Clone(&A);
  V.Resize(2, 2);
  W.Resize(2);
  ASSERT_TRUE(CalcSingVal(&U, &V, &W));
  const double three = std::fabs(W.GetVal(1) - 3) < 1e-12 ? W.GetVal(1) : W.GetVal(2);
  ASSERT_NEAR(three, 3, 1e-12);
  ASSERT_TRUE(PseudoInverse(&A, &AInv, three));
  ExpectMatrixNear(AInv, {{0, 0}, {0, 0.25}}, 1e-15);
  // Just below it, the value counts again.
  ASSERT_TRUE(PseudoInverse(&A, &AInv, std::nextafter(three, 0.0)));
  ExpectMatrixNear(AInv, {{1.0 / 3, 0}, {0, 0.25}}, 1e-15);
}

TEST(PseudoInverse, WideMatrixSatisfiesPenroseConditions) {
  // Two rows, three columns: A A+ A = A and A+ A A+ = A+.
  TMatrix A(nullptr), AInv(nullptr), T1(nullptr), T2(nullptr);
  Load(A, {{1, 2, 0}, {0, 1, 1}});
  ASSERT_TRUE(PseudoInverse(&A, &AInv, 0));
  ASSERT_EQ(AInv.NrOfColumns(), 2);
  ASSERT_EQ(AInv.NrOfRows(), 3);
  ASSERT_TRUE(A.Multiply(&AInv, &T1));
  ASSERT_TRUE(T1.Multiply(&A, &T2));
  ExpectMatrixNear(T2, {{1, 2, 0}, {0, 1, 1}}, 1e-14);
  // For full row rank A A+ is the identity.
  ExpectMatrixNear(T1, {{1, 0}, {0, 1}}, 1e-14);
}

TEST(PseudoInverse, NilContainerGivesFalse) {
  TMatrix A(nullptr), AInv(nullptr);
  AInv.Resize(2, 2);
  EXPECT_FALSE(PseudoInverse(nullptr, &AInv, 0));
  EXPECT_FALSE(PseudoInverse(&A, nullptr, 0));
  EXPECT_EQ(AInv.NrOfColumns(), 2);
}

// ---------------------------------------------------------------- Mahalanobis

TEST(MahalanobisDistance, HandComputedValues) {
  TVector a(nullptr), b(nullptr);
  TMatrix inv(nullptr);
  Load(a, {4, 6});
  Load(b, {1, 2});
  Load(inv, {{1, 0}, {0, 1}});
  EXPECT_DOUBLE_EQ(MahalanobisDistance(&a, &b, &inv), 5.0);  // the Euclidean distance
  Load(inv, {{0.25, 0}, {0, 1}});
  Load(a, {3, 1});
  Load(b, {1, 0});
  EXPECT_DOUBLE_EQ(MahalanobisDistance(&a, &b, &inv), std::sqrt(2.0));  // (2, 1): 4/4 + 1
  Load(inv, {{2, 1}, {1, 2}});
  Load(a, {1, 0});
  Load(b, {0, 1});
  EXPECT_DOUBLE_EQ(MahalanobisDistance(&a, &b, &inv), std::sqrt(2.0));  // (1, -1): 2 - 1 - 1 + 2
}

TEST(MahalanobisDistance, ContractViolationsInOrder) {
  struct Case {
    std::vector<double> v1, v2;
    Rows inv;
    const char* message;
  };
  const Case cases[] = {
      // Mismatched vectors win over a non-square matrix.
      {{1, 2}, {1, 2, 3}, {{1, 0, 0}, {0, 1, 0}}, "MahalanobisDistance: dimensions of vectors do not match"},
      {{1, 2},
       {3, 4},
       {{1, 0, 0}, {0, 1, 0}},
       "MahalanobisDistance: inverse covariance matrix is not quadratric"},
      {{1, 2},
       {3, 4},
       {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
       "MahalanobisDistance: dimension of vectors and inverse covariance matrix do not match"},
      {{1, 2},
       {3, 4},
       {{-1, 0}, {0, -1}},
       "MahalanobisDistance: the inverse covariance matrix must be symmetric and positive definite"},
  };
  for (const Case& c : cases) {
    TVector a(nullptr), b(nullptr);
    TMatrix inv(nullptr);
    Load(a, c.v1);
    Load(b, c.v2);
    Load(inv, c.inv);
    try {
      MahalanobisDistance(&a, &b, &inv);
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const EOrvoVectorError& e) {
      EXPECT_EQ(e.Message, c.message);
    }
  }
  TVector a(nullptr);
  EXPECT_THROW(MahalanobisDistance(&a, nullptr, nullptr), EOrvoVectorError);
}

// ---------------------------------------------------------------- start-up

TEST(Math2Startup, ClearsTheAbortFlag) {
  AbortMathProc = true;
  detail::Math2Startup();
  EXPECT_FALSE(AbortMathProc);
}

}  // namespace
}  // namespace orvo
