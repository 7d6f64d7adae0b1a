// TMatrix linear algebra: products, arithmetic, Square, inversion, hat
// matrix, determinant, LU and Cholesky, norms, trace, balancing,
// differences and the singular value decomposition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "container_test_support.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_matrix_linalg_internal.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_sysutils.h"

namespace orvo {
namespace {

using testing::EventRecorder;

// A matrix written as its rows, the usual way on paper: Rows[i][j] is the
// element in row i + 1 and column j + 1, that is cell (j + 1, i + 1).
using Rows = std::vector<std::vector<double>>;

void Load(TMatrix& m, const Rows& rows) {
  const auto nr = static_cast<int32_t>(rows.size());
  const auto nc = static_cast<int32_t>(rows[0].size());
  m.Resize(nc, nr);
  for (int32_t r = 1; r <= nr; ++r)
    for (int32_t c = 1; c <= nc; ++c)
      m.SetVal(c, r, rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)]);
}

Rows RowsOf(const TMatrix& m) {
  Rows a(static_cast<size_t>(m.NrOfRows()), std::vector<double>(static_cast<size_t>(m.NrOfColumns())));
  for (int32_t r = 1; r <= m.NrOfRows(); ++r)
    for (int32_t c = 1; c <= m.NrOfColumns(); ++c)
      a[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)] = m.GetVal(c, r);
  return a;
}

std::vector<double> ElemsOf(const TVector& v) {
  std::vector<double> e;
  for (int32_t i = 1; i <= v.NrOfElem(); ++i) e.push_back(v.GetVal(i));
  return e;
}

void Load(TVector& v, const std::vector<double>& e) {
  v.SetNrOfElem(static_cast<int32_t>(e.size()));
  for (size_t i = 0; i < e.size(); ++i) v.SetVal(static_cast<int32_t>(i + 1), e[i]);
}

void ExpectNear(const Rows& got, const Rows& want, double tol) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    ASSERT_EQ(got[i].size(), want[i].size());
    for (size_t j = 0; j < want[i].size(); ++j)
      EXPECT_NEAR(got[i][j], want[i][j], tol) << "row " << i + 1 << ", column " << j + 1;
  }
}

// Saves and restores the global progress hooks around each test.
class HooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedStat_ = ProcStat;
    savedProc_ = MathFeedBackProc;
    savedAbort_ = AbortMathProc;
    MathFeedBackProc = nullptr;
    AbortMathProc = false;
  }
  void TearDown() override {
    ProcStat = savedStat_;
    MathFeedBackProc = savedProc_;
    AbortMathProc = savedAbort_;
  }

 private:
  double savedStat_ = 0.0;
  TMathFeedBackProc savedProc_ = nullptr;
  bool savedAbort_ = false;
};

// A feedback procedure that requests an abort at its first call.
int gFeedbackCalls = 0;
void AbortAtFirstStep(double) {
  ++gFeedbackCalls;
  AbortMathProc = true;
}

// ============================================================== products

// A = [[1,2],[3,4],[5,6]] (2 columns, 3 rows), B = [[1,2,3,4],[5,6,7,8]]
// (4 columns, 2 rows): A x B worked out by hand.
const Rows kA = {{1, 2}, {3, 4}, {5, 6}};
const Rows kB = {{1, 2, 3, 4}, {5, 6, 7, 8}};
const Rows kAB = {{11, 14, 17, 20}, {23, 30, 37, 44}, {35, 46, 57, 68}};

Rows Transposed(const Rows& a) {
  Rows t(a[0].size(), std::vector<double>(a.size()));
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < a[0].size(); ++j) t[j][i] = a[i][j];
  return t;
}

TEST(MatrixProducts, ThreeFormsGiveTheSameProduct) {
  TMatrix a(nullptr), b(nullptr), r(nullptr);
  Load(a, kA);
  Load(b, kB);
  ASSERT_TRUE(a.Multiply(&b, &r));
  EXPECT_EQ(r.NrOfColumns(), 4);
  EXPECT_EQ(r.NrOfRows(), 3);
  EXPECT_EQ(RowsOf(r), kAB);

  // A x (B')' and (A')' x B.
  TMatrix bt(nullptr), at(nullptr), r2(nullptr), r3(nullptr);
  Load(bt, Transposed(kB));
  Load(at, Transposed(kA));
  ASSERT_TRUE(a.MultiplyTransposed(&bt, &r2));
  EXPECT_EQ(RowsOf(r2), kAB);
  ASSERT_TRUE(at.TransposeAndMultiply(&b, &r3));
  EXPECT_EQ(RowsOf(r3), kAB);
  // The operands are never changed.
  EXPECT_EQ(RowsOf(a), kA);
  EXPECT_EQ(RowsOf(b), kB);
}

TEST(MatrixProducts, MismatchOrNilChangesNothing) {
  TMatrix a(nullptr), wrong(nullptr), r(nullptr);
  Load(a, kA);
  Load(wrong, {{1, 2}, {3, 4}, {5, 6}});  // 2 columns, 3 rows
  Load(r, {{7}});
  EventRecorder ra, rr;
  ra.Attach(a);
  rr.Attach(r);
  TVector v3(nullptr), vr(nullptr);
  Load(v3, {1, 2, 3});
  const Rows other = {{1, 2, 3}};  // 3 columns, 1 row
  TMatrix o(nullptr);
  Load(o, other);

  EXPECT_FALSE(a.Multiply(&wrong, &r));              // 2 columns against 3 rows
  EXPECT_FALSE(a.MultiplyTransposed(&o, &r));        // 2 columns against 3 columns
  EXPECT_FALSE(a.TransposeAndMultiply(&o, &r));      // 3 rows against 1 row
  EXPECT_FALSE(a.EMult(&o, &r));
  EXPECT_FALSE(a.Multiply(&v3, &vr));                // 2 columns against 3 elements
  EXPECT_FALSE(a.TransposeAndMultiply(&vr, &vr));    // 3 rows against 1 element
  EXPECT_FALSE(a.Multiply(static_cast<TMatrix*>(nullptr), &r));
  EXPECT_FALSE(a.Multiply(&wrong, nullptr));
  EXPECT_FALSE(a.MultiplyTransposed(nullptr, &r));
  EXPECT_FALSE(a.TransposeAndMultiply(static_cast<TMatrix*>(nullptr), &r));
  EXPECT_FALSE(a.EMult(&a, nullptr));
  EXPECT_FALSE(a.Multiply(static_cast<TVector*>(nullptr), &vr));
  EXPECT_FALSE(a.TransposeAndMultiply(&v3, nullptr));
  EXPECT_EQ(RowsOf(r), (Rows{{7}}));
  EXPECT_TRUE(ra.log.empty());
  EXPECT_TRUE(rr.log.empty());
  EXPECT_EQ(ElemsOf(vr), (std::vector<double>{0}));
}

TEST(MatrixProducts, EventsOfResultAndLeftOperand) {
  TMatrix a(nullptr), b(nullptr), r(nullptr);
  Load(a, kA);
  Load(b, kB);
  EventRecorder rec;  // one log for all three, to see the order
  rec.Attach(a);
  rec.Attach(b);
  rec.Attach(r);
  ASSERT_TRUE(a.Multiply(&b, &r));
  std::vector<testing::EventEntry> want = {EventRecorder::Change(&r), EventRecorder::Resize(&r)};
  for (int i = 0; i < 12; ++i) want.push_back(EventRecorder::Change(&r));
  want.push_back(EventRecorder::Change(&a));
  EXPECT_EQ(rec.log, want);

  // Self' x B fires nothing on Self; the result already has its size.
  TMatrix at(nullptr), r3(nullptr);
  Load(at, Transposed(kA));
  Load(r3, kAB);
  rec.Attach(at);
  rec.Attach(r3);
  rec.log.clear();
  ASSERT_TRUE(at.TransposeAndMultiply(&b, &r3));
  EXPECT_EQ(rec.log, std::vector<testing::EventEntry>(12, EventRecorder::Change(&r3)));
}

TEST(MatrixProducts, ElementwiseAndVectorProducts) {
  TMatrix a(nullptr), r(nullptr);
  Load(a, kA);
  ASSERT_TRUE(a.EMult(&a, &r));
  EXPECT_EQ(RowsOf(r), (Rows{{1, 4}, {9, 16}, {25, 36}}));

  TVector x(nullptr), y(nullptr), res(nullptr);
  Load(x, {1, -1});
  Load(y, {1, 1, 1});
  EventRecorder ra;
  ra.Attach(a);
  ASSERT_TRUE(a.Multiply(&x, &res));
  EXPECT_EQ(ElemsOf(res), (std::vector<double>{-1, -1, -1}));
  EXPECT_EQ(ra.Names(), (std::vector<std::string>{"change"}));
  ASSERT_TRUE(a.TransposeAndMultiply(&y, &res));
  EXPECT_EQ(ElemsOf(res), (std::vector<double>{9, 12}));
  EXPECT_EQ(ra.log.size(), 1u);  // no event on the matrix
}

TEST(MatrixProducts, ResultMayBeAnOperand) {
  TMatrix a(nullptr);
  Load(a, {{1, 2}, {3, 4}});
  ASSERT_TRUE(a.Multiply(&a, &a));
  EXPECT_EQ(RowsOf(a), (Rows{{7, 10}, {15, 22}}));

  TMatrix b(nullptr);
  Load(b, kA);
  TVector v(nullptr);
  Load(v, {1, 1, 1});
  ASSERT_TRUE(b.TransposeAndMultiply(&v, &v));
  EXPECT_EQ(ElemsOf(v), (std::vector<double>{9, 12}));
}

TEST(MatrixProducts, OverflowRaisesBeforeTheResultChanges) {
  TMatrix a(nullptr), r(nullptr);
  Load(a, {{1e200, 1e200}});
  Load(r, {{5}});
  TMatrix b(nullptr);
  Load(b, {{1e200}, {1e200}});
  EXPECT_THROW(a.Multiply(&b, &r), rtl::EOverflow);
  EXPECT_EQ(RowsOf(r), (Rows{{5}}));
}

// ============================================================== arithmetic

TEST(MatrixArithmetic, AddSubtractAndScalars) {
  TMatrix a(nullptr), b(nullptr), wrong(nullptr);
  Load(a, {{1, 2}, {3, 4}});
  Load(b, {{10, 20}, {30, 40}});
  Load(wrong, {{1, 2, 3}});
  EventRecorder rec;
  rec.Attach(a);
  ASSERT_TRUE(a.Add(&b));
  EXPECT_EQ(RowsOf(a), (Rows{{11, 22}, {33, 44}}));
  ASSERT_TRUE(a.Subtract(&b));
  ASSERT_TRUE(a.Subtract(&b));
  EXPECT_EQ(RowsOf(a), (Rows{{-9, -18}, {-27, -36}}));
  a.SMult(-0.5);
  EXPECT_EQ(RowsOf(a), (Rows{{4.5, 9}, {13.5, 18}}));
  a.SAdd(0.5);
  EXPECT_EQ(RowsOf(a), (Rows{{5, 9.5}, {14, 18.5}}));
  EXPECT_EQ(rec.log.size(), 5u);  // one OnChange per operation

  EXPECT_FALSE(a.Add(&wrong));
  EXPECT_FALSE(a.Subtract(nullptr));
  EXPECT_EQ(rec.log.size(), 5u);
  EXPECT_EQ(RowsOf(a), (Rows{{5, 9.5}, {14, 18.5}}));

  ASSERT_TRUE(a.Subtract(&a));  // an operand that is the matrix itself
  EXPECT_EQ(RowsOf(a), (Rows{{0, 0}, {0, 0}}));
}

TEST(MatrixArithmetic, OverflowLeavesTheMatrixUnchanged) {
  TMatrix a(nullptr);
  Load(a, {{1, 1e300}});
  EXPECT_THROW(a.SMult(1e10), rtl::EOverflow);
  EXPECT_EQ(RowsOf(a), (Rows{{1, 1e300}}));
}

// ============================================================== Square

using MatrixSquare = HooksTest;

TEST_F(MatrixSquare, CrossProductMatrix) {
  TMatrix x(nullptr), r(nullptr);
  Load(x, {{1, 3}, {2, 4}});  // columns (1, 2) and (3, 4)
  EventRecorder rec;
  rec.Attach(r);
  const double before = ProcStat;
  ASSERT_TRUE(x.Square(&r, 1));
  EXPECT_EQ(RowsOf(r), (Rows{{5, 11}, {11, 25}}));
  EXPECT_EQ(ProcStat, before + 2);
  // The resize only: no OnChange per cell.
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "resize"}));

  // Mode has no effect; the divisor divides every cell.
  ASSERT_TRUE(x.Square(&r, 2, 7));
  EXPECT_EQ(RowsOf(r), (Rows{{2.5, 5.5}, {5.5, 12.5}}));
  EXPECT_EQ(rec.log.size(), 2u);

  EXPECT_FALSE(x.Square(nullptr, 1));
}

TEST_F(MatrixSquare, NonSquareDataAndResultIsSelf) {
  // 3 rows, 2 columns: X'X is 2 x 2.
  TMatrix x(nullptr);
  Load(x, kA);
  ASSERT_TRUE(x.Square(&x, 1));
  EXPECT_EQ(RowsOf(x), (Rows{{35, 44}, {44, 56}}));
}

TEST_F(MatrixSquare, AbortIsTestedBeforeEachColumn) {
  TMatrix x(nullptr), r(nullptr);
  Load(x, {{1, 3, 5}, {2, 4, 6}});
  AbortMathProc = true;
  double before = ProcStat;
  ASSERT_TRUE(x.Square(&r, 1));
  EXPECT_EQ(ProcStat, before);  // stopped before reporting
  EXPECT_EQ(RowsOf(r), (Rows{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));

  // An abort requested from the feedback: column 1 is completed, then stop.
  AbortMathProc = false;
  MathFeedBackProc = AbortAtFirstStep;
  gFeedbackCalls = 0;
  TMatrix r2(nullptr);
  before = ProcStat;
  ASSERT_TRUE(x.Square(&r2, 1));
  EXPECT_EQ(gFeedbackCalls, 1);
  EXPECT_EQ(ProcStat, before + 1);
  EXPECT_EQ(RowsOf(r2), (Rows{{5, 11, 17}, {11, 0, 0}, {17, 0, 0}}));
}

TEST_F(MatrixSquare, ZeroDivisorRaises) {
  TMatrix x(nullptr), r(nullptr);
  Load(x, {{1, 3}, {2, 4}});
  EXPECT_THROW(x.Square(&r, 0), rtl::EZeroDivide);
}

// ============================================================== inverse, hat matrix

TEST(MatrixInverse, InvertInPlaceWithoutEvents) {
  TMatrix a(nullptr);
  Load(a, {{2, 0}, {0, 4}});
  EventRecorder rec;
  rec.Attach(a);
  ASSERT_TRUE(a.Invert());
  EXPECT_EQ(RowsOf(a), (Rows{{0.5, 0}, {0, 0.25}}));
  EXPECT_TRUE(rec.log.empty());

  TMatrix g(nullptr);
  Load(g, {{4, 7}, {2, 6}});  // inverse 1/10 [[6, -7], [-2, 4]]
  ASSERT_TRUE(g.Invert());
  ExpectNear(RowsOf(g), {{0.6, -0.7}, {-0.2, 0.4}}, 1e-15);

  TMatrix s(nullptr);
  Load(s, {{1, 2}, {2, 4}});
  EXPECT_FALSE(s.Invert());
  TMatrix ns(nullptr);
  Load(ns, kA);
  EXPECT_FALSE(ns.Invert());
  EXPECT_EQ(RowsOf(ns), kA);
}

TEST(MatrixHat, HatMatrixOfADesign) {
  TMatrix x(nullptr), hat(nullptr);
  Load(x, {{1}, {1}});
  EventRecorder rec;
  rec.Attach(hat);
  EXPECT_EQ(x.CalcHatMatrix(&hat), 0);
  EXPECT_EQ(RowsOf(hat), (Rows{{0.5, 0.5}, {0.5, 0.5}}));
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "resize"}));

  // Intercept and slope over x = 0, 1, 2: H = X (X'X)^-1 X' worked out by hand.
  TMatrix d(nullptr);
  Load(d, {{1, 0}, {1, 1}, {1, 2}});
  EXPECT_EQ(d.CalcHatMatrix(&hat), 0);
  ExpectNear(RowsOf(hat),
             {{5.0 / 6, 1.0 / 3, -1.0 / 6}, {1.0 / 3, 1.0 / 3, 1.0 / 3}, {-1.0 / 6, 1.0 / 3, 5.0 / 6}},
             1e-14);

  EXPECT_EQ(d.CalcHatMatrix(nullptr), -1);
  TMatrix collinear(nullptr);
  Load(collinear, {{1, 2}, {1, 2}, {1, 2}});
  EXPECT_EQ(collinear.CalcHatMatrix(&hat), -3);
}

// ============================================================== determinant, LU

TEST(MatrixDeterminant, KnownValues) {
  struct Case {
    Rows a;
    double det;
  };
  const std::vector<Case> cases = {
      {{{5}}, 5},
      {{{1, 2}, {3, 4}}, -2},
      {{{6, 1, 1}, {4, -2, 5}, {2, 8, 7}}, -306},
      {{{0, 1}, {1, 0}}, -1},                       // needs a row exchange
      {{{0, 0, 2}, {0, 3, 0}, {4, 0, 0}}, -24},     // anti-diagonal
      {{{1, 2}, {2, 4}}, 0},                        // singular
      {{{0, 0}, {0, 0}}, 0},
  };
  for (const Case& c : cases) {
    TMatrix m(nullptr);
    Load(m, c.a);
    EXPECT_NEAR(m.Determinant(), c.det, 1e-12 * std::max(1.0, std::fabs(c.det)));
  }
  TMatrix ns(nullptr);
  Load(ns, kA);
  EXPECT_EQ(ns.Determinant(), 0.0);
}

TEST(MatrixDeterminant, ProductBeyondDoubleOverflows) {
  volatile double big = 1e200;
  TMatrix m(nullptr);
  Load(m, {{big, 0}, {0, big}});
  EXPECT_THROW((void)m.Determinant(), rtl::EOverflow);
}

Rows Product(const Rows& a, const Rows& b) {
  Rows p(a.size(), std::vector<double>(b[0].size(), 0.0));
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b[0].size(); ++j)
      for (size_t k = 0; k < b.size(); ++k) p[i][j] += a[i][k] * b[k][j];
  return p;
}

TEST(MatrixLU, FactorsReproduceTheMatrix) {
  TMatrix a(nullptr), l(nullptr), u(nullptr);
  Load(a, {{4, 3}, {6, 3}});
  ASSERT_TRUE(a.LUdecomposition(&l, &u));
  EXPECT_EQ(RowsOf(l), (Rows{{1, 0}, {1.5, 1}}));
  EXPECT_EQ(RowsOf(u), (Rows{{4, 3}, {0, -1.5}}));

  const Rows m = {{2, -1, 0, 3}, {4, 1, 2, -2}, {-2, 5, 1, 1}, {6, 0, 3, 4}};
  Load(a, m);
  ASSERT_TRUE(a.LUdecomposition(&l, &u));
  const Rows lr = RowsOf(l), ur = RowsOf(u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(lr[i][i], 1.0);
    for (size_t j = i + 1; j < 4; ++j) {
      EXPECT_EQ(lr[i][j], 0.0);
      EXPECT_EQ(ur[j][i], 0.0);
    }
  }
  ExpectNear(Product(lr, ur), m, 1e-13);
  double diag = 1;
  for (size_t i = 0; i < 4; ++i) diag *= ur[i][i];
  EXPECT_NEAR(diag, a.Determinant(), 1e-11);
  EXPECT_EQ(RowsOf(a), m);
}

TEST(MatrixLU, RefusedCases) {
  TMatrix a(nullptr), l(nullptr), u(nullptr);
  Load(l, {{9}});
  Load(u, {{9}});
  Load(a, {{0, 1}, {1, 0}});  // no decomposition without row exchanges
  EXPECT_FALSE(a.LUdecomposition(&l, &u));
  Load(a, kA);
  EXPECT_FALSE(a.LUdecomposition(&l, &u));
  Load(a, {{1, 2}, {3, 4}});
  EXPECT_FALSE(a.LUdecomposition(nullptr, &u));
  EXPECT_FALSE(a.LUdecomposition(&l, nullptr));
  EXPECT_EQ(RowsOf(l), (Rows{{9}}));
  EXPECT_EQ(RowsOf(u), (Rows{{9}}));
  // A singular matrix whose zero pivot has only zeros below it still factors.
  Load(a, {{0, 1}, {0, 1}});
  EXPECT_TRUE(a.LUdecomposition(&l, &u));
  ExpectNear(Product(RowsOf(l), RowsOf(u)), {{0, 1}, {0, 1}}, 0);
}

// ============================================================== Cholesky

TEST(MatrixCholesky, FactorAndWhereItGoes) {
  TMatrix a(nullptr), l(nullptr);
  Load(a, {{4, 2}, {2, 3}});
  ASSERT_TRUE(a.CholeskyDecomp(&l));
  ExpectNear(RowsOf(l), {{2, 0}, {1, std::sqrt(2.0)}}, 1e-15);

  // A classic 3 x 3 example; L's upper cells keep their values, and this
  // matrix keeps its lower triangle and diagonal while its strict upper
  // triangle receives the factor transposed. No cell events.
  Load(a, {{4, 12, -16}, {12, 37, -43}, {-16, -43, 98}});
  Load(l, {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
  EventRecorder ra, rl;
  ra.Attach(a);
  rl.Attach(l);
  ASSERT_TRUE(a.CholeskyDecomp(&l));
  ExpectNear(RowsOf(l), {{2, 9, 9}, {6, 1, 9}, {-8, 5, 3}}, 1e-14);
  ExpectNear(RowsOf(a), {{4, 6, -8}, {12, 37, 5}, {-16, -43, 98}}, 1e-14);
  EXPECT_TRUE(ra.log.empty());
  EXPECT_TRUE(rl.log.empty());
}

TEST(MatrixCholesky, RefusedCasesChangeNothing) {
  const std::vector<Rows> refused = {
      {{1, 2}, {2, 1}},                    // indefinite
      {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}},   // semi-definite
      {{1, 2}, {3, 4}, {5, 6}},            // not square
  };
  for (const Rows& m : refused) {
    TMatrix a(nullptr), l(nullptr);
    Load(a, m);
    Load(l, {{7}});
    EXPECT_FALSE(a.CholeskyDecomp(&l));
    EXPECT_EQ(RowsOf(a), m);
    EXPECT_EQ(RowsOf(l), (Rows{{7}}));
  }
  TMatrix a(nullptr);
  Load(a, {{4, 2}, {2, 3}});
  EXPECT_FALSE(a.CholeskyDecomp(nullptr));
  EXPECT_EQ(RowsOf(a), (Rows{{4, 2}, {2, 3}}));
}

// ============================================================== norms, trace

TEST(MatrixNorm, TheFourNorms) {
  TMatrix ones(nullptr);
  Load(ones, {{1, 1}, {1, 1}});
  EXPECT_EQ(ones.Norm(ntFrobenius), 2.0);
  EXPECT_EQ(ones.Norm(ntColwise), 2.0);
  EXPECT_EQ(ones.Norm(ntRowwise), 2.0);
  EXPECT_NEAR(ones.Norm(ntSpectral), 2.0, 1e-15);

  TMatrix a(nullptr);
  Load(a, {{1, -2}, {3, 4}, {0, -5}});
  EXPECT_EQ(a.Norm(ntColwise), 11.0);
  EXPECT_EQ(a.Norm(ntRowwise), 7.0);
  EXPECT_EQ(a.Norm(ntFrobenius), std::sqrt(55.0));
  // Singular values of [[3, 0], [4, 5]] are 3 sqrt 5 and sqrt 5.
  TMatrix b(nullptr);
  Load(b, {{3, 0}, {4, 5}});
  EXPECT_NEAR(b.Norm(ntSpectral), 3 * std::sqrt(5.0), 1e-14);
  EXPECT_EQ(RowsOf(b), (Rows{{3, 0}, {4, 5}}));  // the matrix is not touched
  EXPECT_EQ(b.Norm(static_cast<TNormType>(9)), 0.0);
}

// A NaN cannot be compared: the routines that compare data raise the
// invalid-operation fault for it (the same with every compiler), the others
// pass it on.
TEST(MatrixNaN, ComparingRoutinesRaiseOthersPropagate) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TMatrix a(nullptr), l(nullptr), u(nullptr);
  Load(a, {{nan, 1}, {2, 3}});
  EXPECT_THROW(a.Norm(ntSpectral), rtl::EInvalidOp);
  EXPECT_THROW(a.Norm(ntColwise), rtl::EInvalidOp);
  EXPECT_THROW(a.Norm(ntRowwise), rtl::EInvalidOp);
  EXPECT_THROW(a.Determinant(), rtl::EInvalidOp);
  EXPECT_THROW(a.CholeskyDecomp(&l), rtl::EInvalidOp);
  EXPECT_THROW(a.Balance(1.01), rtl::EInvalidOp);
  TVector w(nullptr);
  w.SetNrOfElem(2);
  u.Resize(2, 2);
  EXPECT_THROW(CalcSingVal(&a, &u, &w), rtl::EInvalidOp);
  EXPECT_TRUE(std::isnan(a.Norm(ntFrobenius)));
  EXPECT_TRUE(std::isnan(a.Trace()));
  a.SMult(2);
  EXPECT_EQ(a.GetVal(1, 2), 4.0);
  EXPECT_TRUE(std::isnan(a.GetVal(1, 1)));
}

TEST(MatrixTrace, SquareOnly) {
  TMatrix a(nullptr);
  Load(a, {{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(a.Trace(), 0.0);
  Load(a, {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}});
  EXPECT_EQ(a.Trace(), 16.0);
}

// ============================================================== balance

TEST(MatrixBalance, SweepsAndEdges) {
  TMatrix a(nullptr);
  Load(a, {{3, 0}, {0, 5}});
  EventRecorder rec;
  rec.Attach(a);
  EXPECT_TRUE(a.Balance(1.01));
  EXPECT_EQ(RowsOf(a), (Rows{{3, 0}, {0, 5}}));

  // Row 1 off-diagonal 100, column 1 off-diagonal 0.01: factor 100 in the
  // first step evens them out.
  Load(a, {{1, 100}, {0.01, 1}});
  rec.log.clear();
  EXPECT_TRUE(a.Balance(1.01));
  ExpectNear(RowsOf(a), {{1, 1}, {1, 1}}, 1e-13);
  EXPECT_TRUE(rec.log.empty());

  // A similarity transformation: trace and determinant stay.
  const Rows m = {{1, 1000, 3}, {0.001, 2, 0.5}, {7, 40, 3}};
  Load(a, m);
  const double tr = a.Trace(), det = a.Determinant();
  EXPECT_TRUE(a.Balance(0));  // a precision below the limit is raised to it
  EXPECT_NEAR(a.Trace(), tr, 1e-12);
  EXPECT_NEAR(a.Determinant(), det, 1e-9 * std::fabs(det));
  const Rows b = RowsOf(a);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(b[i][i], m[i][i]);

  // A triangular matrix: rows or columns without off-diagonal mass are left
  // alone instead of turning into 0/0.
  Load(a, {{1, 0}, {5, 1}});
  EXPECT_TRUE(a.Balance(1.01));
  EXPECT_EQ(RowsOf(a), (Rows{{1, 0}, {5, 1}}));

  Load(a, kA);
  EXPECT_FALSE(a.Balance(1.01));
  EXPECT_EQ(RowsOf(a), kA);
}

// ============================================================== differences

TEST(MatrixDiff, ColumnsRowsAndStatuses) {
  TMatrix a(nullptr);
  Load(a, {{1}, {4}, {9}});
  EventRecorder rec;
  rec.Attach(a);
  EXPECT_EQ(a.Diff(1, apColumns), 0);
  EXPECT_EQ(RowsOf(a), (Rows{{3}, {5}}));
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "resize", "change", "resize"}));

  Load(a, {{1}, {4}, {9}});
  rec.log.clear();
  EXPECT_EQ(a.Diff(3, apColumns), -2);
  EXPECT_EQ(a.Diff(0, apColumns), -1);
  EXPECT_EQ(a.Diff(11, apRows), -1);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(RowsOf(a), (Rows{{1}, {4}, {9}}));

  // Second differences of squares and cubes, down two columns.
  Load(a, {{1, 1}, {4, 8}, {9, 27}, {16, 64}, {25, 125}});
  EXPECT_EQ(a.Diff(2, apColumns), 0);
  EXPECT_EQ(RowsOf(a), (Rows{{2, 12}, {2, 18}, {2, 24}}));

  // Along the rows.
  Load(a, {{1, 4, 9, 16}, {0, 1, 8, 27}});
  EXPECT_EQ(a.Diff(2, apRows), 0);
  EXPECT_EQ(RowsOf(a), (Rows{{2, 2}, {6, 12}}));
  EXPECT_EQ(a.Diff(2, apRows), -2);
}

// ============================================================== singular values

// Checks A = U diag(W) V' for the original a, V'V = I, W >= 0, and that the
// columns of U belonging to non-negligible singular values are orthonormal
// (for m >= n all of them).
void CheckSvd(const Rows& a, const TMatrix& u, const TMatrix& v, const TVector& w, double tol) {
  const size_t m = a.size(), n = a[0].size();
  ASSERT_EQ(u.NrOfColumns(), static_cast<int32_t>(n));
  ASSERT_EQ(u.NrOfRows(), static_cast<int32_t>(m));
  double wmax = 0;
  for (size_t j = 1; j <= n; ++j) {
    EXPECT_GE(w.GetVal(static_cast<int32_t>(j)), 0.0);
    wmax = std::max(wmax, w.GetVal(static_cast<int32_t>(j)));
  }
  double anorm = 0;
  for (const auto& row : a)
    for (double x : row) anorm = std::max(anorm, std::fabs(x));
  auto U = [&](size_t i, size_t j) { return u.GetVal(static_cast<int32_t>(j), static_cast<int32_t>(i)); };
  auto V = [&](size_t i, size_t j) { return v.GetVal(static_cast<int32_t>(j), static_cast<int32_t>(i)); };
  for (size_t i = 1; i <= m; ++i)
    for (size_t j = 1; j <= n; ++j) {
      double s = 0;
      for (size_t k = 1; k <= n; ++k) s += U(i, k) * w.GetVal(static_cast<int32_t>(k)) * V(j, k);
      EXPECT_NEAR(s, a[i - 1][j - 1], tol * std::max(anorm, 1e-300)) << "cell " << i << "," << j;
    }
  for (size_t p = 1; p <= n; ++p)
    for (size_t q = 1; q <= n; ++q) {
      double s = 0;
      for (size_t k = 1; k <= n; ++k) s += V(k, p) * V(k, q);
      EXPECT_NEAR(s, p == q ? 1.0 : 0.0, tol) << "V'V " << p << "," << q;
    }
  auto significant = [&](size_t j) {
    return m >= n || w.GetVal(static_cast<int32_t>(j)) > 1e-10 * wmax;
  };
  for (size_t p = 1; p <= n; ++p)
    for (size_t q = 1; q <= n; ++q) {
      if (!significant(p) || !significant(q)) continue;
      double s = 0;
      for (size_t k = 1; k <= m; ++k) s += U(k, p) * U(k, q);
      EXPECT_NEAR(s, p == q ? 1.0 : 0.0, tol) << "U'U " << p << "," << q;
    }
}

struct Svd {
  explicit Svd(const Rows& a) : rows(a) {
    Load(u, a);
    v.Resize(u.NrOfColumns(), u.NrOfColumns());
    w.SetNrOfElem(u.NrOfColumns());
  }
  bool Run() { return CalcSingVal(&u, &v, &w); }
  std::vector<double> Sorted() const {
    std::vector<double> s = ElemsOf(w);
    std::sort(s.rbegin(), s.rend());
    return s;
  }
  Rows rows;
  TMatrix u{nullptr}, v{nullptr};
  TVector w{nullptr};
};

using MatrixSingVal = HooksTest;

TEST_F(MatrixSingVal, DiagonalWithNegativeEntry) {
  Svd s({{3, 0}, {0, -4}});
  const double before = ProcStat;
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(ProcStat, before + 8);  // four phases of n = 2 steps
  // Left in the order of convergence, which here is the diagonal's.
  EXPECT_EQ(ElemsOf(s.w), (std::vector<double>{3, 4}));
  CheckSvd(s.rows, s.u, s.v, s.w, 1e-15);
}

TEST_F(MatrixSingVal, KnownDecompositions) {
  struct Case {
    Rows a;
    std::vector<double> sv;  // descending
  };
  const double r5 = std::sqrt(5.0);
  const std::vector<Case> cases = {
      {{{7}}, {7}},
      {{{-2}}, {2}},
      {{{3, 0}, {4, 5}}, {3 * r5, r5}},
      {{{1, 1}, {1, 1}, {0, 0}}, {2, 0}},                      // tall, rank 1
      {{{1, 2, 2}}, {3, 0, 0}},                                // one row
      {{{2}, {3}, {6}}, {7}},                                  // one column
      // A wide 4 x 5 example with rank 3.
      {{{1, 0, 0, 0, 2}, {0, 0, 3, 0, 0}, {0, 0, 0, 0, 0}, {0, 2, 0, 0, 0}}, {3, r5, 2, 0, 0}},
      {{{0, 0}, {0, 0}, {0, 0}}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a.size() << " x " << c.a[0].size());
    Svd s(c.a);
    ASSERT_TRUE(s.Run());
    const std::vector<double> got = s.Sorted();
    ASSERT_EQ(got.size(), c.sv.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.sv[i], 1e-14 * c.sv[0] + 1e-300);
    CheckSvd(s.rows, s.u, s.v, s.w, 1e-14);
  }
}

// Random matrices of many shapes, rank-deficient ones and badly scaled ones,
// from a fixed seed.
TEST_F(MatrixSingVal, RandomShapesAndRanks) {
  std::mt19937 gen(20240611u);
  std::uniform_real_distribution<double> uni(-1.0, 1.0);
  auto random = [&](size_t m, size_t n) {
    Rows a(m, std::vector<double>(n));
    for (auto& row : a)
      for (double& x : row) x = uni(gen);
    return a;
  };
  const std::vector<std::pair<size_t, size_t>> shapes = {{2, 2}, {5, 3}, {3, 5}, {6, 6}, {10, 4},
                                                         {4, 10}, {1, 6}, {6, 1}, {25, 25}, {40, 17}};
  for (auto [m, n] : shapes) {
    SCOPED_TRACE(::testing::Message() << m << " x " << n);
    Svd s(random(m, n));
    ASSERT_TRUE(s.Run());
    CheckSvd(s.rows, s.u, s.v, s.w, 1e-13);
  }
  // Rank-deficient: products of an m x r and an r x n factor with
  // r = min(m, n) - 1, tall, wide and square.
  for (auto [m, n] : std::vector<std::pair<size_t, size_t>>{{8, 4}, {4, 6}, {5, 5}}) {
    SCOPED_TRACE(::testing::Message() << "rank-deficient " << m << " x " << n);
    const size_t r = std::min(m, n) - 1;
    Svd s(Product(random(m, r), random(r, n)));
    ASSERT_TRUE(s.Run());
    CheckSvd(s.rows, s.u, s.v, s.w, 1e-13);
    const std::vector<double> sv = s.Sorted();
    EXPECT_LT(sv[std::min(m, n) - 1], 1e-14 * sv[0]);
    EXPECT_GT(sv[std::min(m, n) - 2], 1e-3 * sv[0]);
  }
  // Rows of wildly different scale, and very large and very small data
  // (whose squares would leave the double range).
  for (double scale : {1.0, 1e150, 1e-150}) {
    SCOPED_TRACE(::testing::Message() << "scale " << scale);
    Rows a = random(7, 5);
    for (size_t i = 0; i < a.size(); ++i)
      for (double& x : a[i]) x *= scale * std::pow(10.0, static_cast<double>(i) - 3);
    Svd s(a);
    ASSERT_TRUE(s.Run());
    CheckSvd(s.rows, s.u, s.v, s.w, 1e-12);
  }
}

TEST_F(MatrixSingVal, IllConditionedHilbertMatrix) {
  const size_t n = 8;
  Rows a(n, std::vector<double>(n));
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j) a[i][j] = 1.0 / static_cast<double>(i + j + 1);
  Svd s(a);
  ASSERT_TRUE(s.Run());
  CheckSvd(s.rows, s.u, s.v, s.w, 1e-14);
  // Largest singular value (= largest eigenvalue) of the 8 x 8 Hilbert
  // matrix, and the product of all of them (= its determinant, known exactly:
  // 1 / 365356847125734485878112256000000).
  const std::vector<double> sv = s.Sorted();
  EXPECT_NEAR(sv[0], 1.6959389969219495, 1e-14);
  double prod = 1;
  for (double x : sv) prod *= x;
  EXPECT_NEAR(prod * 365356847125734485878112256000000.0, 1.0, 1e-4);
}

TEST_F(MatrixSingVal, ProgressAbortAndEvents) {
  Svd s({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}, {1, 0, 1}});
  EventRecorder ra, rv, rw;
  ra.Attach(s.u);
  rv.Attach(s.v);
  rw.Attach(s.w);
  const double before = ProcStat;
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(ProcStat, before + 12);
  // Every write goes through SetVal: OnChange only, never a resize.
  EXPECT_FALSE(ra.log.empty());
  EXPECT_FALSE(rv.log.empty());
  EXPECT_FALSE(rw.log.empty());
  for (const EventRecorder* r : {&ra, &rv, &rw})
    for (const std::string& e : r->Names()) EXPECT_EQ(e, "change");

  // An abort requested at the first step: true, after one step.
  Svd t({{1, 2}, {3, 4}});
  MathFeedBackProc = AbortAtFirstStep;
  gFeedbackCalls = 0;
  const double at = ProcStat;
  EXPECT_TRUE(t.Run());
  EXPECT_EQ(ProcStat, at + 1);
  EXPECT_EQ(gFeedbackCalls, 1);
}

TEST_F(MatrixSingVal, MissingOrTooSmallContainers) {
  TMatrix a(nullptr), v(nullptr), smallV(nullptr);
  TVector w(nullptr), smallW(nullptr);
  Load(a, kA);
  v.Resize(2, 2);
  w.SetNrOfElem(2);
  smallV.Resize(2, 1);
  const double before = ProcStat;
  EXPECT_FALSE(CalcSingVal(nullptr, &v, &w));
  EXPECT_FALSE(CalcSingVal(&a, nullptr, &w));
  EXPECT_FALSE(CalcSingVal(&a, &v, nullptr));
  EXPECT_FALSE(CalcSingVal(&a, &smallV, &w));
  EXPECT_FALSE(CalcSingVal(&a, &v, &smallW));
  EXPECT_EQ(RowsOf(a), kA);
  EXPECT_EQ(ProcStat, before);
  // Larger V and W are fine; their extra cells are not used.
  TMatrix bigV(nullptr);
  TVector bigW(nullptr);
  bigV.Resize(3, 3);
  bigW.SetNrOfElem(4);
  EXPECT_TRUE(CalcSingVal(&a, &bigV, &bigW));
  EXPECT_EQ(bigW.GetVal(3), 0.0);
}

}  // namespace
}  // namespace orvo
