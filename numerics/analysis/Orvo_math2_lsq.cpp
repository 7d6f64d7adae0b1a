// Least squares through the singular value decomposition, the pseudo-inverse
// and the Mahalanobis distance.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "numerics/analysis/Orvo_math2.h"
#include "numerics/analysis/Orvo_math2_lsq_internal.h"
#include "numerics/containers/Orvo_matrix_linalg_internal.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

// The largest element of W (1..n), starting from 0.
double LargestOf(const TVector& W, int32_t n) {
  // With no positive element the result stays 0, and NaN is passed over because its comparison is
  // false.
  double wmax = 0.0;
  for (int32_t j = 1; j <= n; ++j)
    if (W.GetVal(j) > wmax) wmax = W.GetVal(j);
  return wmax;
}

}  // namespace

namespace detail {

// Computes x = V diag(1/w) U' b from a finished decomposition; matrix elements are addressed as
// (column, row). StdDev is optional, while a null in another argument returns false. Results are
// gathered in local vectors and written only after the check, so X may be the same object as B.
bool SingValBackSubst(const TMatrix* U, const TMatrix* V, const TVector* W, const TVector* B, TVector* X,
                      TVector* StdDev) {
  if (U == nullptr || V == nullptr || W == nullptr || B == nullptr || X == nullptr) return false;
  const int32_t n = U->NrOfColumns();
  const int32_t m = U->NrOfRows();
  const auto nn = static_cast<size_t>(n);
  std::vector<double> t(nn, 0.0), x(nn, 0.0), sd;
  {
    rtl::TFPGuard guard;
    // t = diag(1/w) U' b, then x = V t.
    for (int32_t j = 1; j <= n; ++j) {
      double s = 0.0;
      const double w = W->GetVal(j);
      // The test is for exact zero, so the caller must have set negligible values to 0 beforehand.
      // Such a direction then adds nothing to x, which gives the solution of smallest norm.
      if (w != 0.0) {
        for (int32_t i = 1; i <= m; ++i) s += U->GetVal(j, i) * B->GetVal(i);
        s /= w;
      }
      t[static_cast<size_t>(j - 1)] = s;
    }
    for (int32_t j = 1; j <= n; ++j) {
      double s = 0.0;
      for (int32_t k = 1; k <= n; ++k) s += V->GetVal(k, j) * t[static_cast<size_t>(k - 1)];
      x[static_cast<size_t>(j - 1)] = s;
    }
    if (StdDev != nullptr) {
      sd.assign(nn, 0.0);
      for (int32_t k = 1; k <= n; ++k) {
        const double w = W->GetVal(k);
        // t can be reused since x is finished. StdDev becomes the root of the summed (v / w)^2,
        // not scaled by any residual: w = 2 and 0 with V = identity give 0.5 and 0.
        t[static_cast<size_t>(k - 1)] = w != 0.0 ? 1.0 / (w * w) : 0.0;
      }
      for (int32_t j = 1; j <= n; ++j) {
        double s = 0.0;
        for (int32_t k = 1; k <= n; ++k) {
          const double v = V->GetVal(k, j);
          s += v * v * t[static_cast<size_t>(k - 1)];
        }
        sd[static_cast<size_t>(j - 1)] = std::sqrt(s);
      }
    }
    guard.Check();
  }
  for (int32_t j = 1; j <= n; ++j) X->SetVal(j, x[static_cast<size_t>(j - 1)]);
  if (StdDev != nullptr)
    for (int32_t j = 1; j <= n; ++j) StdDev->SetVal(j, sd[static_cast<size_t>(j - 1)]);
  return true;
}

// Decomposes A, drops negligible singular values and solves by back substitution. A itself is
// handed to CalcSingVal and afterwards read as the factor U, so a caller who still needs the
// matrix must pass a copy.
bool SingValLinSolve(TMatrix* A, const TVector* B, TVector* X, TVector* StdDev, bool& Zeroed) {
  Zeroed = false;
  if (A == nullptr || B == nullptr || X == nullptr) return false;
  const int32_t n = A->NrOfColumns();
  // Work containers without owner, released on every way out.
  const auto V = std::make_unique<TMatrix>(nullptr);
  const auto W = std::make_unique<TVector>(nullptr);
  V->Resize(n, n);
  W->Resize(n);
  if (!CalcSingVal(A, V.get(), W.get())) return false;
  // The factor is an extended constant; the threshold itself is a double.
  const auto threshold = static_cast<double>(1e-14L * LargestOf(*W, n));
  // The limit is relative to the largest singular value: 1000 gives 1e-11. Zeroed reports that
  // values were dropped, but the solution is still computed.
  for (int32_t j = 1; j <= n; ++j)
    if (W->GetVal(j) < threshold) {
      W->SetVal(j, 0.0);
      Zeroed = true;
    }
  return SingValBackSubst(A, V.get(), W.get(), B, X, StdDev);
}

}  // namespace detail

// Forms V diag(1/w) U' on a clone, leaving A as it was. A Threshold of exactly 0 requests the
// default limit. AInv is resized before the decomposition, so it has already changed when that
// fails and false is returned.
bool PseudoInverse(const TMatrix* A, TMatrix* AInv, double Threshold) {
  if (A == nullptr || AInv == nullptr) return false;
  const int32_t n = A->NrOfColumns();
  const int32_t m = A->NrOfRows();
  const auto U = std::make_unique<TMatrix>(nullptr);
  const auto V = std::make_unique<TMatrix>(nullptr);
  const auto W = std::make_unique<TVector>(nullptr);
  U->Clone(A);
  V->Resize(n, n);
  W->Resize(n);
  AInv->Resize(m, n);
  if (!CalcSingVal(U.get(), V.get(), W.get())) return false;
  // For 4 columns, 10 rows and a largest singular value of 5 the default is 10 * 5 * 1.2e-16 =
  // 6e-15.
  if (Threshold == 0.0)
    Threshold = static_cast<double>(static_cast<long double>(n > m ? n : m) * LargestOf(*W, n) * 1.2e-16L);
  {
    // V diag(1/w): columns of negligible singular values become 0.
    rtl::TFPGuard guard;
    std::vector<double> col(static_cast<size_t>(n));
    for (int32_t j = 1; j <= n; ++j) {
      const double w = W->GetVal(j);
      // Equality counts as negligible, so a zero matrix, whose limit is also 0, does not lead to a
      // division by zero.
      const bool zero = std::fabs(w) <= Threshold;
      for (int32_t r = 1; r <= n; ++r) col[static_cast<size_t>(r - 1)] = zero ? 0.0 : V->GetVal(j, r) / w;
      guard.Check();
      for (int32_t r = 1; r <= n; ++r) V->SetVal(j, r, col[static_cast<size_t>(r - 1)]);
    }
  }
  // The transposed U has n rows and m columns, so the product with the n x n matrix V fits the
  // size given to AInv.
  U->Transpose();
  V->Multiply(U.get(), AInv);
  return true;
}

// Root of the quadratic form (Vec1 - Vec2)' InvCov (Vec1 - Vec2). With the identity matrix this is
// the Euclidean distance: a difference of (3, 4) gives 5.
double MahalanobisDistance(const TVector* Vec1, const TVector* Vec2, const TMatrix* InvCov) {
  constexpr std::string_view kRoutine = "MahalanobisDistance";
  // Must stay the first test, as the following ones dereference the pointers.
  if (Vec1 == nullptr || Vec2 == nullptr || InvCov == nullptr)
    RaiseRoutineError<EOrvoVectorError>(kRoutine, "vector or matrix is undefined");
  if (Vec1->NrOfElem() != Vec2->NrOfElem())
    RaiseRoutineError<EOrvoVectorError>(kRoutine, "dimensions of vectors do not match");
  if (InvCov->NrOfColumns() != InvCov->NrOfRows())
    RaiseRoutineError<EOrvoVectorError>(kRoutine, "inverse covariance matrix is not quadratric");
  if (Vec1->NrOfElem() != InvCov->NrOfColumns())
    RaiseRoutineError<EOrvoVectorError>(kRoutine,
                                        "dimension of vectors and inverse covariance matrix do not match");
  const int32_t n = Vec1->NrOfElem();
  double d2 = 0.0;
  {
    rtl::TFPGuard guard;
    for (int32_t i = 1; i <= n; ++i) {
      double s = 0.0;
      for (int32_t j = 1; j <= n; ++j) s += InvCov->GetVal(j, i) * (Vec1->GetVal(j) - Vec2->GetVal(j));
      d2 += (Vec1->GetVal(i) - Vec2->GetVal(i)) * s;
    }
    guard.Check();
  }
  // The negated comparison also catches NaN, which d2 < 0 would let through to the square root.
  if (!(d2 >= 0.0))
    RaiseRoutineError<EOrvoVectorError>(
        kRoutine, "the inverse covariance matrix must be symmetric and positive definite");
  return std::sqrt(d2);
}

}  // namespace orvo
