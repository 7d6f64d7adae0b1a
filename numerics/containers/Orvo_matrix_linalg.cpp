// TMatrix linear algebra: products, element-wise and scalar arithmetic, the
// cross-product matrix, inversion, the hat matrix, determinant, LU and
// Cholesky decompositions, norms, trace, balancing, differencing and the
// singular value decomposition.
#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_matrix_linalg_internal.h"
#include "numerics/elementary/Orvo_openarrays.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

constexpr std::string_view kNoMemoryOnHeap = "not enough memory on heap";

// A column-major block of doubles: the values of a result before it is
// written into its container.
struct TBlock {
  int32_t cols = 0;
  int32_t rows = 0;
  std::vector<double> v;
  double& at(int32_t c, int32_t r) {
    return v[static_cast<size_t>(c - 1) * static_cast<size_t>(rows) + static_cast<size_t>(r - 1)];
  }
};

// Fills a cols x rows block with cell(c, r), columns outer, and raises for
// the floating-point faults of that computation before anything is written.
template <class Cell>
TBlock ComputeBlock(const rtl::TComponent& owner, int32_t cols, int32_t rows, Cell&& cell) {
  TBlock b{cols, rows, {}};
  b.v = detail::BuildOrRaise<EOrvoMatrixError>(owner, kNoMemoryOnHeap, [&] {
    return std::vector<double>(static_cast<size_t>(cols) * static_cast<size_t>(rows));
  });
  rtl::TFPGuard guard;
  for (int32_t c = 1; c <= cols; ++c)
    for (int32_t r = 1; r <= rows; ++r) b.at(c, r) = cell(c, r);
  guard.Check();
  return b;
}

// Resizes Result to the block and writes it through SetVal (OnChange per
// cell; handlers may resize Result meanwhile, SetVal drops what falls outside).
void WriteBlock(TMatrix& Result, TBlock& b) {
  Result.Resize(b.cols, b.rows);
  for (int32_t c = 1; c <= b.cols; ++c)
    for (int32_t r = 1; r <= b.rows; ++r) Result.SetVal(c, r, b.at(c, r));
}

void WriteVector(TVector& Result, const std::vector<double>& v) {
  Result.SetNrOfElem(static_cast<int32_t>(v.size()));
  for (size_t i = 0; i < v.size(); ++i) Result.SetVal(static_cast<int32_t>(i + 1), v[i]);
}

// Raises the invalid-operation fault when a value is a NaN. A comparison with
// a NaN faults or not depending on the instructions the compiler picks, so
// the routines that compare data check for NaNs up front instead.
template <class Values>
void RaiseOnNaN(const Values& values) {
  for (double x : values)
    if (std::isnan(x)) {
      const rtl::TFPGuard guard;
      std::feraiseexcept(FE_INVALID);
      guard.Check();
    }
}

// SIGN(a, b): |a| carrying the sign of b (b = 0 counts as positive).
double Sign(double a, double b) { return std::isgreaterequal(b, 0.0) ? std::fabs(a) : -std::fabs(a); }

// sqrt(a^2 + b^2), formed directly in extended precision so that the squares
// of large values do not overflow.
double Hypot(double a, double b) {
  const long double x = a;
  const long double y = b;
  return static_cast<double>(std::sqrt(x * x + y * y));
}

// The square matrix A(r, c) of n x n, column-major like the cells.
struct TSquare {
  size_t n;
  std::vector<double>& v;
  double& operator()(size_t r, size_t c) const { return v[c * n + r]; }
};

// Doolittle decomposition of the n x n column-major matrix a without row
// exchanges: L unit lower triangular, U upper triangular, A = L U. Status 0;
// -2 when a zero pivot sits above a non-zero cell (no such decomposition).
int32_t LUDecompose(const std::vector<double>& a, size_t n, std::vector<double>& l,
                    std::vector<double>& u) {
  u = a;
  l.assign(n * n, 0.0);
  const TSquare U{n, u};
  const TSquare L{n, l};
  for (size_t k = 0; k < n; ++k) {
    L(k, k) = 1.0;
    const double pivot = U(k, k);
    for (size_t i = k + 1; i < n; ++i) {
      if (U(i, k) == 0.0) continue;
      if (pivot == 0.0) return -2;
      const double f = U(i, k) / pivot;
      L(i, k) = f;
      U(i, k) = 0.0;
      for (size_t j = k + 1; j < n; ++j) U(i, j) -= f * U(k, j);
    }
  }
  return 0;
}

}  // namespace

// ---------------------------------------------------------------- products

bool TMatrix::Multiply(const TMatrix* B, TMatrix* Result) {
  if (B == nullptr || Result == nullptr || FNrOfColumns != B->FNrOfRows) return false;
  TBlock p = ComputeBlock(*this, B->FNrOfColumns, FNrOfRows, [&](int32_t c, int32_t r) {
    double s = 0.0;
    for (int32_t k = 1; k <= FNrOfColumns; ++k)
      s += FCells[CellIndex(k, r)] * B->FCells[B->CellIndex(c, k)];
    return s;
  });
  WriteBlock(*Result, p);
  Changed();
  return true;
}

bool TMatrix::MultiplyTransposed(const TMatrix* B, TMatrix* Result) {
  if (B == nullptr || Result == nullptr || FNrOfColumns != B->FNrOfColumns) return false;
  TBlock p = ComputeBlock(*this, B->FNrOfRows, FNrOfRows, [&](int32_t c, int32_t r) {
    double s = 0.0;
    for (int32_t k = 1; k <= FNrOfColumns; ++k)
      s += FCells[CellIndex(k, r)] * B->FCells[B->CellIndex(k, c)];
    return s;
  });
  WriteBlock(*Result, p);
  Changed();
  return true;
}

bool TMatrix::TransposeAndMultiply(const TMatrix* B, TMatrix* Result) const {
  if (B == nullptr || Result == nullptr || FNrOfRows != B->FNrOfRows) return false;
  TBlock p = ComputeBlock(*this, B->FNrOfColumns, FNrOfColumns, [&](int32_t c, int32_t r) {
    double s = 0.0;
    for (int32_t k = 1; k <= FNrOfRows; ++k)
      s += FCells[CellIndex(r, k)] * B->FCells[B->CellIndex(c, k)];
    return s;
  });
  WriteBlock(*Result, p);
  return true;
}

bool TMatrix::EMult(const TMatrix* B, TMatrix* Result) {
  if (B == nullptr || Result == nullptr || FNrOfColumns != B->FNrOfColumns ||
      FNrOfRows != B->FNrOfRows)
    return false;
  TBlock p = ComputeBlock(*this, FNrOfColumns, FNrOfRows, [&](int32_t c, int32_t r) {
    return FCells[CellIndex(c, r)] * B->FCells[B->CellIndex(c, r)];
  });
  WriteBlock(*Result, p);
  Changed();
  return true;
}

bool TMatrix::Multiply(const TVector* Vec, TVector* Result) {
  if (Vec == nullptr || Result == nullptr || FNrOfColumns != Vec->NrOfElem()) return false;
  const TBlock p = ComputeBlock(*this, 1, FNrOfRows, [&](int32_t, int32_t r) {
    double s = 0.0;
    for (int32_t k = 1; k <= FNrOfColumns; ++k) s += FCells[CellIndex(k, r)] * Vec->GetVal(k);
    return s;
  });
  WriteVector(*Result, p.v);
  Changed();
  return true;
}

bool TMatrix::TransposeAndMultiply(const TVector* Vec, TVector* Result) const {
  if (Vec == nullptr || Result == nullptr || FNrOfRows != Vec->NrOfElem()) return false;
  const TBlock p = ComputeBlock(*this, 1, FNrOfColumns, [&](int32_t, int32_t r) {
    double s = 0.0;
    for (int32_t k = 1; k <= FNrOfRows; ++k) s += FCells[CellIndex(r, k)] * Vec->GetVal(k);
    return s;
  });
  WriteVector(*Result, p.v);
  return true;
}

// ---------------------------------------------------------------- element-wise

bool TMatrix::Add(const TMatrix* B) {
  if (B == nullptr || B->FNrOfColumns != FNrOfColumns || B->FNrOfRows != FNrOfRows) return false;
  TBlock s = ComputeBlock(*this, FNrOfColumns, FNrOfRows, [&](int32_t c, int32_t r) {
    return FCells[CellIndex(c, r)] + B->FCells[CellIndex(c, r)];
  });
  FCells.swap(s.v);
  Changed();
  return true;
}

bool TMatrix::Subtract(const TMatrix* B) {
  if (B == nullptr || B->FNrOfColumns != FNrOfColumns || B->FNrOfRows != FNrOfRows) return false;
  TBlock s = ComputeBlock(*this, FNrOfColumns, FNrOfRows, [&](int32_t c, int32_t r) {
    return FCells[CellIndex(c, r)] - B->FCells[CellIndex(c, r)];
  });
  FCells.swap(s.v);
  Changed();
  return true;
}

void TMatrix::SMult(double Factor) {
  TBlock s = ComputeBlock(*this, FNrOfColumns, FNrOfRows, [&](int32_t c, int32_t r) {
    return FCells[CellIndex(c, r)] * Factor;
  });
  FCells.swap(s.v);
  Changed();
}

void TMatrix::SAdd(double Value) {
  TBlock s = ComputeBlock(*this, FNrOfColumns, FNrOfRows, [&](int32_t c, int32_t r) {
    return FCells[CellIndex(c, r)] + Value;
  });
  FCells.swap(s.v);
  Changed();
}

// ---------------------------------------------------------------- square, inverse, hat

bool TMatrix::Square(TMatrix* Result, double Divisor) const { return Square(Result, Divisor, 1); }

bool TMatrix::Square(TMatrix* Result, double Divisor, int32_t /*Mode*/) const {
  if (Result == nullptr) return false;
  const int32_t n = FNrOfColumns;
  const int32_t m = FNrOfRows;
  // The data as they are now: Result may be this matrix, and its resize
  // handlers may touch this one.
  const std::vector<double> x =
      detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] { return FCells; });
  auto X = [&](int32_t c, int32_t r) {
    return x[static_cast<size_t>(c - 1) * static_cast<size_t>(m) + static_cast<size_t>(r - 1)];
  };
  Result->Resize(n, n);
  std::vector<double> col(static_cast<size_t>(n));
  for (int32_t i = 1; i <= n; ++i) {
    if (AbortMathProc) return true;
    ReportProgress();
    {
      rtl::TFPGuard guard;
      for (int32_t j = i; j <= n; ++j) {
        double s = 0.0;
        for (int32_t r = 1; r <= m; ++r) s += X(i, r) * X(j, r);
        col[static_cast<size_t>(j - 1)] = rtl::FPBarrier(s / Divisor);
      }
      guard.Check();
    }
    // Straight into the cells, no event; the size is checked again because
    // a feedback procedure may have resized Result.
    for (int32_t j = i; j <= n; ++j) {
      const double v = col[static_cast<size_t>(j - 1)];
      if (Result->Inside(i, j)) Result->FCells[Result->CellIndex(i, j)] = v;
      if (Result->Inside(j, i)) Result->FCells[Result->CellIndex(j, i)] = v;
    }
  }
  return true;
}

bool TMatrix::Invert() {
  TDouble2DArray a = CellsToArray();
  const int32_t status = InvertArray(a);
  // In place: a failed inversion leaves the state the routine reached.
  CellsFromArray(a);
  return status == 0;
}

int32_t TMatrix::CalcHatMatrix(TMatrix* Hat) const {
  if (Hat == nullptr) return -1;
  const TDouble2DArray x = CellsToArray();
  const int32_t rows = FNrOfRows;
  Hat->Resize(rows, rows);
  TDouble2DArray h;
  const int32_t status = orvo::CalcHatMatrix(x, h);
  if (status == 0) Hat->CellsFromArray(h);  // nothing when a handler changed Hat's size
  return status;
}

// ---------------------------------------------------------------- decompositions

double TMatrix::Determinant() const {
  if (FNrOfColumns != FNrOfRows) return 0.0;
  const auto n = static_cast<size_t>(FNrOfColumns);
  std::vector<double> u =
      detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] { return FCells; });
  RaiseOnNaN(u);
  const TSquare U{n, u};
  // Gaussian elimination with partial pivoting: a matrix that needs row
  // exchanges (a permutation, say) still gets its determinant.
  rtl::TFPGuard guard;
  double det = 1.0;
  for (size_t k = 0; k < n; ++k) {
    size_t p = k;
    for (size_t i = k + 1; i < n; ++i)
      if (std::isgreater(std::fabs(U(i, k)), std::fabs(U(p, k)))) p = i;
    if (p != k) {
      for (size_t j = k; j < n; ++j) std::swap(U(k, j), U(p, j));
      det = -det;
    }
    const double pivot = U(k, k);
    det *= pivot;
    if (pivot == 0.0) break;  // singular: the product is 0 whatever follows
    for (size_t i = k + 1; i < n; ++i) {
      const double f = U(i, k) / pivot;
      if (f == 0.0) continue;
      for (size_t j = k + 1; j < n; ++j) U(i, j) -= f * U(k, j);
    }
  }
  return guard.Checked(det);
}

bool TMatrix::LUdecomposition(TMatrix* L, TMatrix* U) const {
  if (L == nullptr || U == nullptr || FNrOfColumns != FNrOfRows) return false;
  const auto n = static_cast<size_t>(FNrOfColumns);
  std::vector<double> l, u;
  int32_t status = 0;
  {
    rtl::TFPGuard guard;
    status = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap,
                                                    [&] { return LUDecompose(FCells, n, l, u); });
    guard.Check();
  }
  if (status != 0) return false;
  auto toArray = [&](const std::vector<double>& v) {
    TDouble2DArray a(n);
    for (size_t c = 0; c < n; ++c)
      a[c].assign(v.begin() + static_cast<ptrdiff_t>(c * n),
                  v.begin() + static_cast<ptrdiff_t>((c + 1) * n));
    return a;
  };
  const TDouble2DArray la = toArray(l);
  const TDouble2DArray ua = toArray(u);
  L->Resize(FNrOfColumns, FNrOfColumns);
  L->CopyFromArray(la, 0, 0, 0, 0, 1, 1);
  U->Resize(FNrOfColumns, FNrOfColumns);
  U->CopyFromArray(ua, 0, 0, 0, 0, 1, 1);
  return true;
}

bool TMatrix::CholeskyDecomp(TMatrix* L) {
  if (L == nullptr || FNrOfColumns != FNrOfRows) return false;
  const auto n = static_cast<size_t>(FNrOfColumns);
  // Factorised on a copy and committed only when it succeeded.
  std::vector<double> w =
      detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] { return FCells; });
  RaiseOnNaN(w);
  std::vector<double> p(n, 0.0);
  const TSquare a{n, w};  // a(row, column), 0-based
  {
    rtl::TFPGuard guard;
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = i; j < n; ++j) {
        double s = a(j, i);
        for (size_t k = i; k-- > 0;) s -= a(k, i) * a(k, j);
        if (j == i) {
          // A further step would divide by the missing pivot: stop here.
          if (!std::isgreater(s, 0.0)) return false;
          p[i] = std::sqrt(s);
        } else {
          a(i, j) = s / p[i];
        }
      }
    }
    guard.Check();
  }
  FCells.swap(w);
  L->Resize(FNrOfColumns, FNrOfColumns);
  // Below and on L's diagonal only; a handler may have resized L.
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i; j < n; ++j) {
      const auto col = static_cast<int32_t>(i + 1);
      const auto row = static_cast<int32_t>(j + 1);
      if (!L->Inside(col, row)) continue;
      L->FCells[L->CellIndex(col, row)] = (j == i) ? p[i] : FCells[CellIndex(row, col)];
    }
  return true;
}

// ---------------------------------------------------------------- norms, trace

double TMatrix::Norm(TNormType NormType) const {
  switch (NormType) {
    case ntColwise:
    case ntRowwise: {
      const bool cols = NormType == ntColwise;
      const int32_t outer = cols ? FNrOfColumns : FNrOfRows;
      const int32_t inner = cols ? FNrOfRows : FNrOfColumns;
      RaiseOnNaN(FCells);
      rtl::TFPGuard guard;
      double best = 0.0;
      for (int32_t o = 1; o <= outer; ++o) {
        double s = 0.0;
        for (int32_t i = 1; i <= inner; ++i)
          s += std::fabs(cols ? FCells[CellIndex(o, i)] : FCells[CellIndex(i, o)]);
        if (std::isgreater(s, best)) best = s;
      }
      return guard.Checked(best);
    }
    case ntSpectral: {
      const auto work = std::make_unique<TMatrix>(nullptr);
      const auto v = std::make_unique<TMatrix>(nullptr);
      const auto w = std::make_unique<TVector>(nullptr);
      work->Clone(this);
      v->Resize(FNrOfColumns, FNrOfColumns);
      w->SetNrOfElem(FNrOfColumns);
      if (!CalcSingVal(work.get(), v.get(), w.get()))
        throw EOrvoMatrixError("near singular covariance matrix");
      double best = 0.0;
      for (int32_t i = 1; i <= w->NrOfElem(); ++i)
        if (std::isgreater(w->GetVal(i), best)) best = w->GetVal(i);
      return best;
    }
    case ntFrobenius: {
      rtl::TFPGuard guard;
      double s = 0.0;
      for (double x : FCells) s += x * x;
      return guard.Checked(std::sqrt(s));
    }
  }
  return 0.0;
}

double TMatrix::Trace() const {
  if (FNrOfColumns != FNrOfRows) return 0.0;
  rtl::TFPGuard guard;
  double s = 0.0;
  for (int32_t i = 1; i <= FNrOfColumns; ++i) s += FCells[CellIndex(i, i)];
  return guard.Checked(s);
}

// ---------------------------------------------------------------- balance, differences

bool TMatrix::Balance(double Precision) {
  if (std::isless(Precision, 1.000001)) Precision = 1.000001;
  if (std::isgreater(Precision, 1.05)) Precision = 1.05;
  if (FNrOfColumns != FNrOfRows) return false;
  const auto n = static_cast<size_t>(FNrOfColumns);
  std::vector<double> w =
      detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] { return FCells; });
  RaiseOnNaN(w);
  const TSquare a{n, w};
  double largest = 2.1;
  int32_t sweeps = 0;
  {
    rtl::TFPGuard guard;
    while (std::isgreater(largest, Precision) && sweeps < 100) {
      ++sweeps;
      largest = 0.0;
      for (size_t i = 0; i < n; ++i) {
        double r = 0.0;
        double c = 0.0;
        for (size_t j = 0; j < n; ++j) {
          if (j == i) continue;
          r += std::fabs(a(i, j));
          c += std::fabs(a(j, i));
        }
        // A row (column) without off-diagonal mass cannot be balanced; its
        // factor would be 0 and turn the row into 0/0.
        if (c == 0.0 || r == 0.0) continue;
        const double f = std::sqrt(r / c);
        if (std::isgreater(f, largest)) largest = f;
        for (size_t j = 0; j < n; ++j) {
          if (j == i) continue;
          a(i, j) /= f;
          a(j, i) *= f;
        }
      }
      guard.Check();
    }
  }
  FCells.swap(w);
  return sweeps < 100;
}

int32_t TMatrix::Diff(int32_t Order, TApplyColRow Direction) {
  if (Order < 1 || Order > 10) return -1;
  if (Direction != apColumns && Direction != apRows) return -1;
  const bool down = Direction == apColumns;
  const int32_t len = down ? FNrOfRows : FNrOfColumns;
  if (len <= Order) return -2;
  std::vector<double> w =
      detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] { return FCells; });
  const int32_t lines = down ? FNrOfColumns : FNrOfRows;
  auto at = [&](int32_t line, int32_t pos) -> double& {
    return down ? w[CellIndex(line, pos)] : w[CellIndex(pos, line)];
  };
  {
    rtl::TFPGuard guard;
    // Pass p leaves the p-th differences in positions 1..len-p; what lies
    // beyond is cut off by the final shrink, so no pass computes it.
    for (int32_t p = 1; p <= Order; ++p)
      for (int32_t line = 1; line <= lines; ++line)
        for (int32_t pos = 1; pos <= len - p; ++pos) at(line, pos) = at(line, pos + 1) - at(line, pos);
    guard.Check();
  }
  const int32_t newCols = down ? FNrOfColumns : FNrOfColumns - Order;
  const int32_t newRows = down ? FNrOfRows - Order : FNrOfRows;
  std::vector<double> cells = NewCells(newCols, newRows);
  for (int32_t c = 1; c <= newCols; ++c)
    for (int32_t r = 1; r <= newRows; ++r)
      cells[static_cast<size_t>(c - 1) * static_cast<size_t>(newRows) + static_cast<size_t>(r - 1)] =
          w[CellIndex(c, r)];
  FCells.swap(cells);
  FNrOfColumns = newCols;
  FNrOfRows = newRows;
  Changed();  // the shrink
  Resized();
  Changed();  // the new contents
  Resized();
  return 0;
}

// ---------------------------------------------------------------- singular values

bool CalcSingVal(TMatrix* A, TMatrix* V, TVector* W) {
  if (A == nullptr || V == nullptr || W == nullptr) return false;
  const int32_t m = A->NrOfRows();
  const int32_t n = A->NrOfColumns();
  if (V->NrOfColumns() < n || V->NrOfRows() < n || W->NrOfElem() < n) return false;

  for (int32_t c = 1; c <= n; ++c)
    for (int32_t r = 1; r <= m; ++r) RaiseOnNaN(std::array<double, 1>{A->GetVal(c, r)});

  // Element (row i, column j) of a matrix is cell (j, i).
  auto a = [&](int32_t i, int32_t j) { return A->GetVal(j, i); };
  auto setA = [&](int32_t i, int32_t j, double x) { A->SetVal(j, i, x); };
  auto v = [&](int32_t i, int32_t j) { return V->GetVal(j, i); };
  auto setV = [&](int32_t i, int32_t j, double x) { V->SetVal(j, i, x); };
  auto w = [&](int32_t i) { return W->GetVal(i); };
  auto setW = [&](int32_t i, double x) { W->SetVal(i, x); };
  // Negligible: adding it to the norm of the bidiagonal form changes nothing.
  double anorm = 0.0;
  auto negligible = [&](double x) {
    const double t = std::fabs(x) + anorm;
    return t == anorm;
  };

  std::vector<double> rv1 = detail::BuildOrRaise<EOrvoMatrixError>(
      *A, kNoMemoryOnHeap, [&] { return std::vector<double>(static_cast<size_t>(n) + 1, 0.0); });
  auto e = [&](int32_t i) -> double& { return rv1[static_cast<size_t>(i)]; };

  rtl::TFPGuard guard;
  bool result = true;
  double g = 0.0, scale = 0.0, s = 0.0, f = 0.0, h = 0.0;
  int32_t l = 1;

  // Householder reduction to bidiagonal form.
  for (int32_t i = 1; i <= n; ++i) {
    if (ReportProgress()) return true;
    l = i + 1;
    e(i) = scale * g;
    g = s = scale = 0.0;
    if (i <= m) {
      for (int32_t k = i; k <= m; ++k) scale += std::fabs(a(k, i));
      if (scale != 0.0) {
        for (int32_t k = i; k <= m; ++k) {
          setA(k, i, a(k, i) / scale);
          s += a(k, i) * a(k, i);
        }
        f = a(i, i);
        g = -Sign(std::sqrt(s), f);
        h = f * g - s;
        setA(i, i, f - g);
        for (int32_t j = l; j <= n; ++j) {
          s = 0.0;
          for (int32_t k = i; k <= m; ++k) s += a(k, i) * a(k, j);
          f = s / h;
          for (int32_t k = i; k <= m; ++k) setA(k, j, a(k, j) + f * a(k, i));
        }
        for (int32_t k = i; k <= m; ++k) setA(k, i, a(k, i) * scale);
      }
    }
    setW(i, scale * g);
    g = s = scale = 0.0;
    if (i <= m && i != n) {
      for (int32_t k = l; k <= n; ++k) scale += std::fabs(a(i, k));
      if (scale != 0.0) {
        for (int32_t k = l; k <= n; ++k) {
          setA(i, k, a(i, k) / scale);
          s += a(i, k) * a(i, k);
        }
        f = a(i, l);
        g = -Sign(std::sqrt(s), f);
        h = f * g - s;
        setA(i, l, f - g);
        for (int32_t k = l; k <= n; ++k) e(k) = a(i, k) / h;
        for (int32_t j = l; j <= m; ++j) {
          s = 0.0;
          for (int32_t k = l; k <= n; ++k) s += a(j, k) * a(i, k);
          for (int32_t k = l; k <= n; ++k) setA(j, k, a(j, k) + s * e(k));
        }
        for (int32_t k = l; k <= n; ++k) setA(i, k, a(i, k) * scale);
      }
    }
    const double bound = std::fabs(w(i)) + std::fabs(e(i));
    if (std::isgreater(bound, anorm)) anorm = bound;
    guard.Check();
  }

  // Accumulation of the right-hand transformations into V.
  for (int32_t i = n; i >= 1; --i) {
    if (ReportProgress()) return true;
    if (i < n) {
      if (g != 0.0) {
        // Two divisions, so that a tiny g cannot underflow the quotient.
        for (int32_t j = l; j <= n; ++j) setV(j, i, (a(i, j) / a(i, l)) / g);
        for (int32_t j = l; j <= n; ++j) {
          s = 0.0;
          for (int32_t k = l; k <= n; ++k) s += a(i, k) * v(k, j);
          for (int32_t k = l; k <= n; ++k) setV(k, j, v(k, j) + s * v(k, i));
        }
      }
      for (int32_t j = l; j <= n; ++j) {
        setV(i, j, 0.0);
        setV(j, i, 0.0);
      }
    }
    setV(i, i, 1.0);
    g = e(i);
    l = i;
    guard.Check();
  }

  // Accumulation of the left-hand transformations into A, over all n
  // columns: rows beyond m read as 0 and their writes are dropped.
  for (int32_t i = n; i >= 1; --i) {
    if (ReportProgress()) return true;
    l = i + 1;
    g = w(i);
    for (int32_t j = l; j <= n; ++j) setA(i, j, 0.0);
    if (g != 0.0) {
      g = 1.0 / g;
      for (int32_t j = l; j <= n; ++j) {
        s = 0.0;
        for (int32_t k = l; k <= m; ++k) s += a(k, i) * a(k, j);
        f = (s / a(i, i)) * g;
        for (int32_t k = i; k <= m; ++k) setA(k, j, a(k, j) + f * a(k, i));
      }
      for (int32_t j = i; j <= m; ++j) setA(j, i, a(j, i) * g);
    } else {
      for (int32_t j = i; j <= m; ++j) setA(j, i, 0.0);
    }
    setA(i, i, a(i, i) + 1.0);
    guard.Check();
  }

  // Diagonalisation of the bidiagonal form by implicitly shifted QR sweeps.
  for (int32_t k = n; k >= 1; --k) {
    if (ReportProgress()) return true;
    for (int32_t its = 1; its <= 30; ++its) {
      // Look for a split: a negligible superdiagonal value, or a negligible
      // diagonal value w(nm) whose row is then cancelled. The superdiagonal
      // value of row 1 is zero by construction.
      bool cancel = true;
      int32_t nm = 0;
      for (l = k; l >= 1; --l) {
        nm = l - 1;
        if (l == 1 || negligible(e(l))) {
          cancel = false;
          break;
        }
        if (negligible(w(nm))) break;
      }
      if (cancel) {
        double c = 0.0;
        s = 1.0;
        for (int32_t i = l; i <= k; ++i) {
          f = s * e(i);
          e(i) = c * e(i);
          if (negligible(f)) break;
          g = w(i);
          h = Hypot(f, g);
          setW(i, h);
          h = 1.0 / h;
          c = g * h;
          s = -f * h;
          for (int32_t j = 1; j <= m; ++j) {
            const double y = a(j, nm);
            const double z = a(j, i);
            setA(j, nm, y * c + z * s);
            setA(j, i, z * c - y * s);
          }
        }
      }
      double z = w(k);
      if (l == k) {
        // Converged; a negative value becomes positive with its column of V.
        if (std::isless(z, 0.0)) {
          setW(k, -z);
          for (int32_t j = 1; j <= n; ++j) setV(j, k, -v(j, k));
        }
        break;
      }
      if (its == 30) result = false;  // this last step is still carried out
      // Shift from the bottom 2 x 2 minor, formed in extended precision.
      double x = w(l);
      nm = k - 1;
      double y = w(nm);
      g = e(nm);
      h = e(k);
      {
        const long double Y = y, Z = z, G = g, H = h, X = x;
        const long double F = ((Y - Z) * (Y + Z) + (G - H) * (G + H)) / (2.0L * H * Y);
        const long double R = std::sqrt(F * F + 1.0L);
        const long double SG = std::isgreaterequal(F, 0.0L) ? R : -R;
        f = static_cast<double>(((X - Z) * (X + Z) + H * ((Y / (F + SG)) - H)) / X);
      }
      // Next QR transformation.
      double c = 1.0;
      s = 1.0;
      for (int32_t j = l; j <= nm; ++j) {
        const int32_t i = j + 1;
        g = e(i);
        y = w(i);
        h = s * g;
        g = c * g;
        z = Hypot(f, h);
        e(j) = z;
        if (z != 0.0) {
          c = f / z;
          s = h / z;
        } else {  // nothing left to rotate: the identity, not 0/0
          c = 1.0;
          s = 0.0;
        }
        f = x * c + g * s;
        g = g * c - x * s;
        h = y * s;
        y *= c;
        for (int32_t jj = 1; jj <= n; ++jj) {
          x = v(jj, j);
          z = v(jj, i);
          setV(jj, j, x * c + z * s);
          setV(jj, i, z * c - x * s);
        }
        z = Hypot(f, h);
        setW(j, z);
        if (z != 0.0) {
          z = 1.0 / z;
          c = f * z;
          s = h * z;
        }
        f = c * g + s * y;
        x = c * y - s * g;
        for (int32_t jj = 1; jj <= m; ++jj) {
          y = a(jj, j);
          z = a(jj, i);
          setA(jj, j, y * c + z * s);
          setA(jj, i, z * c - y * s);
        }
      }
      e(l) = 0.0;
      e(k) = f;
      setW(k, x);
    }
    guard.Check();
  }
  return result;
}

}  // namespace orvo
