// Matrix inversion, transposition, monotony and two-value tests, bounding
// rectangles, thresholding and discretisation of arrays.
#include <cmath>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "numerics/elementary/Orvo_openarrays.h"
#include "platform/rtl_math.h"
#include "numerics/elementary/Orvo_openarrays_nd.h"

namespace orvo {
namespace {

// True when every column is as long as the first one.
template <class T>
bool IsRectangular2D(const std::vector<std::vector<T>>& a) {
  return detail::IsRectangular(a, detail::Extents(a));
}

// ---- inversion ----

// Rows of the matrix are the second index: A(i, j) = a[j][i].
struct MatrixView {
  // Held by reference, so a write through the view changes the caller's array in place.
  TDouble2DArray& a;
  double& operator()(size_t i, size_t j) const { return a[j][i]; }
};

// A pivot of smaller magnitude marks the matrix as singular. The same value then stands in for
// that pivot, so the division below it has a non-zero divisor.
constexpr double kTinyPivot = 1e-100;

// Factors the matrix in place into lower and upper triangles with row exchanges, then solves one
// system per unit vector. Returns 0 on success, -1 for an empty or non-square array, -2 for a
// ragged array, lack of memory, NaN or an arithmetic fault, -3 for a singular matrix and -4 when
// aborted. Once the decomposition has begun, a failure leaves partial factors in arr, so a caller
// that still needs the input must pass a copy.
int32_t InvertDouble(TDouble2DArray& arr) {
  if (arr.empty() || arr[0].empty()) return -1;
  if (!IsRectangular2D(arr)) return -2;
  const size_t n = arr.size();
  if (arr[0].size() != n) return -1;

  std::vector<size_t> perm;
  TDoubleArray scale;
  TDoubleArray x;
  TDouble2DArray result;
  // All buffers are obtained before the first write to arr, so running out of memory leaves the
  // matrix as it was.
  try {
    perm.resize(n);
    scale.resize(n);
    x.resize(n);
    result.assign(n, TDoubleArray(n));
  } catch (const std::bad_alloc&) {
    return -2;
  } catch (const std::length_error&) {
    return -2;
  }

  // Arithmetic faults end the routine with -2; they are read from the flags
  // after each stage and column instead of being raised.
  const rtl::TFPGuard guard;
  const MatrixView A{arr};
  int32_t status = 0;

  // Implicit scaling: the largest magnitude of each row.
  for (size_t i = 0; i < n; ++i) {
    if (AbortMathProc) return -4;
    perm[i] = i;
    double big = 0.0;
    for (size_t j = 0; j < n; ++j) {
      const double v = A(i, j);
      // NaN does not reliably raise the invalid flag in a comparison.
      if (std::isnan(v)) return -2;
      const double m = std::fabs(v);
      if (m > big) big = m;
    }
    // A row of zeros makes the matrix singular and has no reciprocal. The status is only noted
    // here, so that a NaN in a later row or a raised fault flag still wins with -2.
    if (big == 0.0)
      status = -3;
    else
      scale[i] = rtl::FPBarrier(1.0 / big);  // a local buffer: computed before the flag test
  }
  if (guard.Faulted()) return -2;
  if (status == -3) return -3;

  // Crout decomposition, column by column.
  for (size_t j = 0; j < n; ++j) {
    if (ReportProgress()) return -4;
    // Cells above the diagonal: subtract the products of the multipliers and upper cells already
    // found. The rows must run downwards, because row i uses the finished cells of rows 0 to i-1
    // in this column.
    for (size_t i = 0; i < j; ++i) {
      double s = A(i, j);
      for (size_t k = 0; k < i; ++k) s -= A(i, k) * A(k, j);
      A(i, j) = s;
    }
    double big = 0.0;
    size_t p = j;  // a column of NaNs must not exchange with an unset row
    // Cells on and below the diagonal get the same reduction and are the pivot candidates. Rows
    // (2, 1) and (4, 3) have scales 0.5 and 0.25, so column 0 gives 1 for both; the tie goes to
    // row 1 and the rows are exchanged.
    for (size_t i = j; i < n; ++i) {
      double s = A(i, j);
      for (size_t k = 0; k < j; ++k) s -= A(i, k) * A(k, j);
      A(i, j) = s;
      // Weighting by the row scale keeps a row from winning the pivot merely because all its
      // numbers are large.
      const double d = scale[i] * std::fabs(s);
      if (std::isgreaterequal(d, big)) {  // the last of equal candidates wins
        big = d;
        p = i;
      }
    }
    if (p != j) {
      // The whole row moves, including the multipliers left of the diagonal, so that both
      // triangles stay in step with the exchange.
      for (size_t k = 0; k < n; ++k) std::swap(A(p, k), A(j, k));
      // Only one direction is needed: row j is finished and its scale is not read again.
      scale[p] = scale[j];
    }
    // Records the exchange made at step j, not a final row order; the substitution must replay
    // these entries in the same sequence.
    perm[j] = p;
    if (std::isless(std::fabs(A(j, j)), kTinyPivot)) {
      status = -3;
      A(j, j) = kTinyPivot;
    }
    if (j + 1 < n) {
      // Turns the cells below the diagonal into multipliers. With rows (4, 3) and (2, 1) the
      // multiplier is 2 / 4 = 0.5, and the next column reduces 1 to 1 - 0.5 * 3 = -0.5.
      const double pivot = A(j, j);
      for (size_t i = j + 1; i < n; ++i) A(i, j) /= pivot;
    }
    if (guard.Faulted()) return -2;
  }
  // Tested only after all columns are done, so a fault raised in a later column is reported as -2
  // instead.
  if (status == -3) return -3;

  // One forward and back substitution per unit vector.
  constexpr size_t kNone = static_cast<size_t>(-1);
  for (size_t j = 0; j < n; ++j) {
    if (ReportProgress()) return -4;
    for (size_t i = 0; i < n; ++i) x[i] = (i == j) ? 1.0 : 0.0;
    size_t first = kNone;  // row 0 is a valid first non-zero row
    for (size_t i = 0; i < n; ++i) {
      // Replays exchange i on the right-hand side while solving downwards. The multipliers have an
      // implied diagonal of 1, so this pass needs no division.
      const size_t p = perm[i];
      double s = x[p];
      x[p] = x[i];
      // Leading zeros of the unit vector contribute nothing, so the sum starts at the first
      // non-zero row and the work above it is saved.
      if (first != kNone) {
        for (size_t k = first; k < i; ++k) s -= A(i, k) * x[k];
      } else if (s != 0.0) {
        first = i;
      }
      x[i] = s;
    }
    // Back substitution from the last row up; the test comes before the decrement, so the unsigned
    // index ends cleanly after row 0. In the example above, unit vector 0 becomes (0, 1) after the
    // forward pass, then x[1] = 1 / -0.5 = -2 and x[0] = (0 + 3 * 2) / 4 = 1.5.
    for (size_t i = n; i-- > 0;) {
      double s = x[i];
      for (size_t k = i + 1; k < n; ++k) s -= A(i, k) * x[k];
      x[i] = s / A(i, i);
    }
    result[j] = x;
    if (guard.Faulted()) return -2;
  }
  // result[j][i] holds inverse(i, j), the array's own layout.
  for (size_t j = 0; j < n; ++j) arr[j].swap(result[j]);
  return 0;
}

// Logical negation: zero becomes 1 and any other value becomes 0, so negating twice reduces each
// cell to 0 or 1.
template <class Cell>
int32_t NegateCells(std::vector<Cell>& a) {
  if (a.empty()) return -1;
  for (auto& v : a) v = v ? 0 : 1;
  return 0;
}

template <class Cell>
int32_t NegateCells(std::vector<std::vector<Cell>>& a) {
  if (a.empty() || a[0].empty()) return -1;
  if (!IsRectangular2D(a)) return -2;
  for (auto& col : a)
    for (auto& v : col) v = v ? 0 : 1;
  return 0;
}

// Builds the result in a second array because the shape changes: 2 columns of 3 cells become 3
// columns of 2. On -1 or -2 the array is left untouched.
template <class Cell>
int32_t Transpose(std::vector<std::vector<Cell>>& a) {
  if (a.empty() || a[0].empty()) return -1;
  if (!IsRectangular2D(a)) return -2;
  const size_t cols = a.size();
  const size_t rows = a[0].size();
  std::vector<std::vector<Cell>> work(rows, std::vector<Cell>(cols));
  for (size_t i = 0; i < cols; ++i)
    for (size_t j = 0; j < rows; ++j) work[j][i] = a[i][j];
  a = std::move(work);
  return 0;
}

// ---- tests of one-dimensional arrays ----

// Sign of a[i] - a[i+1], taken from the comparison: the same whenever the
// difference is representable, and free of integer overflow.
template <class T>
int Step(T a, T b) {
  // A NaN fails both comparisons and would look like a tie, which is why the callers run HasNaN
  // before relying on the result.
  if (a > b) return 1;
  if (a < b) return -1;
  return 0;
}

template <class T>
bool HasNaN(const std::vector<T>& a) {
  // For integer types the loop is discarded at compile time and the answer is false.
  if constexpr (std::is_floating_point_v<T>) {
    for (T v : a)
      if (std::isnan(v)) return true;
  }
  return false;
}

// The first unequal pair fixes the direction and ties are skipped: 1, 1, 2, 5 passes, 1, 2, 1
// fails, and a constant array passes because no direction is ever set.
template <class T>
bool Monotone(const std::vector<T>& a) {
  const size_t n = a.size();
  if (n <= 2) return true;
  if (HasNaN(a)) return false;
  int dir = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    const int s = Step(a[i], a[i + 1]);
    if (s == 0) continue;
    if (dir == 0)
      dir = s;
    else if (s != dir)
      return false;
  }
  return true;
}

template <class T>
bool StrictlyMonotone(const std::vector<T>& a) {
  const size_t n = a.size();
  if (n <= 2) return true;
  if (HasNaN(a)) return false;
  // The first pair sets the direction for all others, and a tie anywhere breaks it: 4, 3, 1
  // passes, but 4, 3, 3 fails at its last pair.
  const int dir = Step(a[0], a[1]);
  if (dir == 0) return false;
  for (size_t i = 1; i + 1 < n; ++i)
    if (Step(a[i], a[i + 1]) != dir) return false;
  return true;
}

// Tests whether the array holds two distinct values and returns them in ascending order: 7, 3, 7
// gives 3 and 7. Both outputs are 0 when the result is false.
template <class T>
bool Dichotomous(const std::vector<T>& a, T& outFirst, T& outSecond) {
  outFirst = 0;
  outSecond = 0;
  const size_t n = a.size();
  if (n < 2 || HasNaN(a)) return false;
  T first = a[0];
  T second = first;
  size_t i = 1;
  while (i < n && a[i] == first) ++i;
  if (i < n) {
    second = a[i];
    for (++i; i < n; ++i)
      if (a[i] != first && a[i] != second) return false;
  }
  // In a constant array second still equals first. Floating-point arrays are rejected in that
  // case, while integer arrays are accepted and return the value twice.
  if constexpr (std::is_floating_point_v<T>) {
    if (first == second) return false;
  }
  if (first > second) std::swap(first, second);
  outFirst = first;
  outSecond = second;
  return true;
}

// Finds the smallest index ranges, both ends inclusive, that enclose all non-zero cells. All four
// outputs stay -1 for empty, ragged or all-zero input. A NaN differs from 0 and so counts as
// non-zero.
template <class T>
void Bounds(const std::vector<std::vector<T>>& a, int32_t& firstCol, int32_t& lastCol,
            int32_t& firstRow, int32_t& lastRow) {
  firstCol = lastCol = firstRow = lastRow = -1;
  if (a.empty() || a[0].empty() || !IsRectangular2D(a)) return;
  const size_t cols = a.size();
  const size_t rows = a[0].size();
  auto colHas = [&](size_t c) {
    for (size_t r = 0; r < rows; ++r)
      if (a[c][r] != 0) return true;
    return false;
  };
  auto rowHas = [&](size_t r) {
    for (size_t c = 0; c < cols; ++c)
      if (a[c][r] != 0) return true;
    return false;
  };
  for (size_t c = 0; c < cols; ++c)
    if (colHas(c)) { firstCol = static_cast<int32_t>(c); break; }
  if (firstCol < 0) return;  // no non-zero cell at all
  for (size_t c = cols; c-- > 0;)
    if (colHas(c)) { lastCol = static_cast<int32_t>(c); break; }
  // A non-zero cell is known to exist by now, so both row searches are sure to find one.
  for (size_t r = 0; r < rows; ++r)
    if (rowHas(r)) { firstRow = static_cast<int32_t>(r); break; }
  for (size_t r = rows; r-- > 0;)
    if (rowHas(r)) { lastRow = static_cast<int32_t>(r); break; }
}

// ---- thresholds ----

template <class T, class Pred>
int32_t MaskOf(const std::vector<T>& a, TBoolArray& mask, Pred pred) {
  if (a.empty()) return -1;
  // Filled locally and moved at the end, so mask keeps its old content when the input is refused.
  TBoolArray m(a.size());
  for (size_t i = 0; i < a.size(); ++i) m[i] = pred(static_cast<double>(a[i])) ? 1 : 0;
  mask = std::move(m);
  return 0;
}

template <class T, class Pred>
int32_t MaskOf(const std::vector<std::vector<T>>& a, TBool2DArray& mask, Pred pred) {
  if (a.empty() || a[0].empty()) return -1;
  if (!IsRectangular2D(a)) return -2;
  TBool2DArray m(a.size());
  for (size_t c = 0; c < a.size(); ++c) {
    m[c].resize(a[c].size());
    for (size_t r = 0; r < a[c].size(); ++r) m[c][r] = pred(static_cast<double>(a[c][r])) ? 1 : 0;
  }
  mask = std::move(m);
  return 0;
}

// The comparison is strict: with a threshold of 2.5, 2 gives 0 and 3 gives 1, and a value equal to
// the threshold gives 0. NaN gives 0 as well.
template <class A, class M>
int32_t Threshold(const A& a, double threshold, M& mask) {
  return MaskOf(a, mask, [threshold](double v) { return std::isgreater(v, threshold); });
}

// Marks values between the limits, both included. The limits may come in either order: 5 and 2
// select the same cells as 2 and 5.
template <class A, class M>
int32_t Band(const A& a, double limit1, double limit2, M& mask) {
  if (limit1 > limit2) std::swap(limit1, limit2);
  return MaskOf(a, mask, [limit1, limit2](double v) {
    return std::islessequal(limit1, v) && std::islessequal(v, limit2);
  });
}

}  // namespace

int32_t InvertArray(TDouble2DArray& a) { return InvertDouble(a); }
// For the Boolean arrays inversion means negating each cell, not a matrix inverse, so these need
// not be square.
int32_t InvertArray(TBoolArray& a) { return NegateCells(a); }
int32_t InvertArray(TBool2DArray& a) { return NegateCells(a); }

int32_t TransposeArray(TDouble2DArray& a) { return Transpose(a); }
int32_t TransposeArray(TInt2DArray& a) { return Transpose(a); }
int32_t TransposeArray(TBool2DArray& a) { return Transpose(a); }

bool IsMonotone(const TDoubleArray& a) { return Monotone(a); }
bool IsMonotone(const TIntArray& a) { return Monotone(a); }
bool IsStrictlyMonotone(const TDoubleArray& a) { return StrictlyMonotone(a); }
bool IsStrictlyMonotone(const TIntArray& a) { return StrictlyMonotone(a); }

bool IsDichotomous(const TDoubleArray& a, double& first, double& second) {
  return Dichotomous(a, first, second);
}
bool IsDichotomous(const TIntArray& a, int32_t& first, int32_t& second) {
  return Dichotomous(a, first, second);
}

void BoundingRect(const TInt2DArray& a, int32_t& firstCol, int32_t& lastCol, int32_t& firstRow,
                  int32_t& lastRow) {
  Bounds(a, firstCol, lastCol, firstRow, lastRow);
}
void BoundingRect(const TDouble2DArray& a, int32_t& firstCol, int32_t& lastCol, int32_t& firstRow,
                  int32_t& lastRow) {
  Bounds(a, firstCol, lastCol, firstRow, lastRow);
}

int32_t DichotomizeArray(const TDouble2DArray& a, double threshold, TBool2DArray& mask) {
  return Threshold(a, threshold, mask);
}
int32_t DichotomizeArray(const TInt2DArray& a, double threshold, TBool2DArray& mask) {
  return Threshold(a, threshold, mask);
}
int32_t DichotomizeArray(const TIntArray& a, double threshold, TBoolArray& mask) {
  return Threshold(a, threshold, mask);
}
int32_t DichotomizeArray(const TDouble2DArray& a, double limit1, double limit2, TBool2DArray& mask) {
  return Band(a, limit1, limit2, mask);
}
int32_t DichotomizeArray(const TInt2DArray& a, double limit1, double limit2, TBool2DArray& mask) {
  return Band(a, limit1, limit2, mask);
}
int32_t DichotomizeArray(const TIntArray& a, double limit1, double limit2, TBoolArray& mask) {
  return Band(a, limit1, limit2, mask);
}

// Replaces each value by one of levels evenly spaced outputs. With 5 levels, thresholds 0 and 9
// and outputs 0 to 100, the inner bands are 3 wide and the outputs 25 apart: 4 falls in band
// floor(4 / 3) + 1 = 2 and becomes 50.
int32_t DiscretizeArray(TDouble2DArray& a, int32_t levels, double lowThreshold,
                        double highThreshold, double lowOutput, double highOutput) {
  int32_t status = 0;
  if (levels < 3) status = -1;
  // Written as a negated test so that a NaN threshold is refused too. When levels is also too
  // small, this status replaces -1.
  if (!std::isless(lowThreshold, highThreshold)) status = -2;
  if (status != 0) return status;
  if (a.empty() || a[0].empty()) return 0;
  if (!IsRectangular2D(a)) return -2;
  // Two levels are taken by the values at or beyond the thresholds; the check for at least 3
  // levels keeps this divisor at 1 or more.
  const double inner = static_cast<double>(levels) - 2.0;
  const double step = (highThreshold - lowThreshold) / inner;
  const double outStep = (highOutput - lowOutput) / (static_cast<double>(levels) - 1.0);
  for (auto& col : a) {
    for (double& x : col) {
      // NaN cells belong to no band and stay as they are.
      if (std::isnan(x)) continue;
      if (x <= lowThreshold) {
        x = lowOutput;
      } else if (x >= highThreshold) {
        x = highOutput;
      } else {
        // Rounding can put the quotient on the top band just below the high
        // threshold; keep k within the inner levels 1..levels-2.
        double q = std::floor((x - lowThreshold) / step) + 1.0;
        if (q < 1.0) q = 1.0;
        if (q > inner) q = inner;
        const int32_t k = static_cast<int32_t>(q);
        x = lowOutput + k * outStep;
      }
    }
  }
  return 0;
}

}  // namespace orvo
