// Multivariate operations on data tables held in two-dimensional arrays:
// normalisation, mean centring, column correlation, object distances, the hat
// matrix, row and column removal and flattening.
#include <cmath>
#include <cstddef>
#include <utility>

#include "numerics/elementary/Orvo_openarrays.h"
#include "numerics/elementary/Orvo_openarrays_multivar_internal.h"
#include "numerics/elementary/Orvo_openarrays_nd.h"

namespace orvo {
namespace {

// True when every column is as long as the first one.
template <class T>
bool IsRectangular2D(const std::vector<std::vector<T>>& a) {
  return detail::IsRectangular(a, detail::Extents(a));
}

}  // namespace

namespace detail {

// Matrix product with the column as first index: product[c][r] combines row r of a with column c
// of b. Returns -1 for an empty operand and -2 for ragged or mismatched ones, in both cases
// leaving product unchanged.
int32_t MultiplyArrays(const TDouble2DArray& a, const TDouble2DArray& b, TDouble2DArray& product) {
  if (a.empty() || a[0].empty() || b.empty() || b[0].empty()) return -1;
  if (!IsRectangular2D(a) || !IsRectangular2D(b)) return -2;
  const size_t inner = a.size();
  // The columns of a must match the rows of b; the result takes its rows from a and its columns
  // from b.
  if (b[0].size() != inner) return -2;
  const size_t rows = a[0].size();
  const size_t cols = b.size();
  TDouble2DArray p(cols, TDoubleArray(rows));
  for (size_t c = 0; c < cols; ++c)
    for (size_t r = 0; r < rows; ++r) {
      double s = 0.0;
      for (size_t k = 0; k < inner; ++k) s += a[k][r] * b[c][k];
      p[c][r] = s;
    }
  // Assigned only after the last read of a and b, so product may be one of the operands.
  product = std::move(p);
  return 0;
}

}  // namespace detail

namespace {


// Dividing by sqrt(s) with s and the quotient in extended precision keeps
// columns of 1e200 from overflowing and columns of 1e-200 from underflowing
// to an apparent zero; each cell is rounded once.
template <class Cells>
bool ScaleToUnitLength(Cells cells, size_t count) {
  // The accessor hands out cells by reference, so the same code serves columns and rows. Cells 3
  // and 4 have length 5 and become 0.6 and 0.8.
  long double s = 0.0L;
  for (size_t i = 0; i < count; ++i) {
    const long double v = cells(i);
    s += v * v;
  }
  // Cells that are all zero have no direction to keep; they stay unchanged and the caller is told.
  if (s == 0.0L) return false;
  const long double len = std::sqrt(s);
  for (size_t i = 0; i < count; ++i) cells(i) = static_cast<double>(cells(i) / len);
  return true;
}

}  // namespace

// Scales each column to length 1. A zero column yields -1 but does not stop the loop, so the
// remaining columns are still normalised.
int32_t NormalizeColumns(TDouble2DArray& a) {
  if (a.empty()) return 0;
  if (!IsRectangular2D(a)) return -2;
  int32_t status = 0;
  for (auto& col : a)
    if (!ScaleToUnitLength([&col](size_t r) -> double& { return col[r]; }, col.size()))
      status = -1;
  return status;
}

// Same contract as NormalizeColumns, with the accessor stepping across the columns at a fixed row.
int32_t NormalizeRows(TDouble2DArray& a) {
  if (a.empty() || a[0].empty()) return 0;
  if (!IsRectangular2D(a)) return -2;
  int32_t status = 0;
  for (size_t r = 0; r < a[0].size(); ++r)
    if (!ScaleToUnitLength([&a, r](size_t c) -> double& { return a[c][r]; }, a.size()))
      status = -1;
  return status;
}

// Subtracts from each column its own mean: 1, 2, 6 has mean 3 and becomes -2, -1, 3. The means are
// returned only if the caller passes a non-empty vector, whose old size does not matter.
void MeanCenterColumnsOfArray(TDouble2DArray& a, TDoubleArray& means) {
  if (a.empty() || !IsRectangular2D(a)) return;
  const size_t cols = a.size();
  const size_t rows = a[0].size();
  if (!means.empty()) means.assign(cols, 0.0);
  if (rows == 0) return;  // every mean is 0 and there is no cell to change
  for (size_t c = 0; c < cols; ++c) {
    double s = 0.0;
    for (double v : a[c]) s += v;
    const double mean = s / static_cast<double>(rows);
    for (double& v : a[c]) v -= mean;
    if (!means.empty()) means[c] = mean;
  }
}

// Row counterpart of MeanCenterColumnsOfArray; means, if passed non-empty, ends up with one entry
// per row.
void MeanCenterRowsOfArray(TDouble2DArray& a, TDoubleArray& means) {
  if (a.empty() || !IsRectangular2D(a)) return;
  const size_t cols = a.size();
  const size_t rows = a[0].size();
  if (!means.empty()) means.assign(rows, 0.0);
  for (size_t r = 0; r < rows; ++r) {
    double s = 0.0;
    for (size_t c = 0; c < cols; ++c) s += a[c][r];
    const double mean = s / static_cast<double>(cols);
    for (size_t c = 0; c < cols; ++c) a[c][r] -= mean;
    if (!means.empty()) means[r] = mean;
  }
}

// Correlation from running sums in a single pass. For 1, 2, 3 against 2, 4, 6 the spreads are 14 -
// 36 / 3 = 2 and 56 - 144 / 3 = 8, the numerator is 28 - 72 / 3 = 4, and 4 / sqrt(16) = 1. Refused
// input also returns 0.0, so a caller cannot tell it from a true zero correlation.
double PearsonCorrCoeffColsOfArray(const TDouble2DArray& a, int32_t col1, int32_t col2) {
  if (a.empty() || a[0].empty() || !IsRectangular2D(a)) return 0.0;
  const int64_t cols = static_cast<int64_t>(a.size());
  if (col1 < 0 || col1 >= cols || col2 < 0 || col2 >= cols) return 0.0;
  const TDoubleArray& x = a[static_cast<size_t>(col1)];
  const TDoubleArray& y = a[static_cast<size_t>(col2)];
  const size_t rows = x.size();
  if (rows < 3) return 0.0;
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (size_t r = 0; r < rows; ++r) {
    sx += x[r];
    sy += y[r];
    sxx += x[r] * x[r];
    syy += y[r] * y[r];
    sxy += x[r] * y[r];
  }
  // The negated form also turns away NaN sums.
  if (!(sxx > 0.0) || !(syy > 0.0)) return 0.0;
  const double n = static_cast<double>(rows);
  const double qx = sxx - sx * sx / n;
  const double qy = syy - sy * sy / n;
  // A constant column has no spread and would lead to a division by zero.
  if (qx == 0.0 || qy == 0.0) return 0.0;
  // Rounding can push a tiny spread below zero; the absolute value keeps the square root defined.
  return (sxy - sx * sy / n) / std::sqrt(std::fabs(qx * qy));
}

// Compares two rows (objects) over the columns firstVar to lastVar, both included. The checks run
// in sequence and a later one overwrites an earlier one, so with several errors the last status is
// returned; distance is then 0.
int32_t DistanceOfObjects(const TDouble2DArray& a, TDistMode mode, int32_t obj1, int32_t obj2,
                          int32_t firstVar, int32_t lastVar, double& distance) {
  distance = 0.0;
  // An empty array skips the shape test and gets zero rows and columns, so the range checks below
  // refuse it without reading a[0].
  const bool rectangular = a.empty() || IsRectangular2D(a);
  const int64_t cols = static_cast<int64_t>(a.size());
  const int64_t rows = a.empty() ? 0 : static_cast<int64_t>(a[0].size());
  int32_t status = 0;
  if (mode == dmUserDef) status = -1;
  if (!rectangular || obj1 < 0 || obj1 >= rows || obj2 < 0 || obj2 >= rows) status = -2;
  if (firstVar < 0 || firstVar >= cols || lastVar < 0 || lastVar >= cols) status = -3;
  if (firstVar > lastVar) status = -4;
  if (status != 0) return status;

  const auto r1 = static_cast<size_t>(obj1);
  const auto r2 = static_cast<size_t>(obj2);
  // One pass gathers the sums for every mode; the switch then picks what it needs.
  double sxy = 0, sxx = 0, syy = 0, sabs = 0, ssq = 0;
  for (auto c = static_cast<size_t>(firstVar); c <= static_cast<size_t>(lastVar); ++c) {
    const double x = a[c][r1];
    const double y = a[c][r2];
    sxy += x * y;
    sxx += x * x;
    syy += y * y;
    sabs += std::fabs(x - y);
    ssq += (x - y) * (x - y);
  }
  switch (mode) {
    // Grows with likeness: equal non-zero rows give 1. Rows (1, 1, 0) and (1, 0, 0) give 1 / (2 +
    // 1 - 1) = 0.5. The denominator is zero when both rows are all zero.
    case dmJaccard: {
      const double den = sxx + syy - sxy;
      distance = (den == 0.0) ? 0.0 : sxy / den;
      break;
    }
    case dmManhattan: distance = sabs; break;
    case dmEuclid: distance = std::sqrt(ssq); break;
    case dmEuclidSqr: distance = ssq; break;
    // Also a likeness measure, with the shared part counted twice: the same two rows give 2 * 1 /
    // (2 + 1) = 0.67.
    case dmDice: {
      const double den = sxx + syy;
      distance = (den == 0.0) ? 0.0 : 2.0 * sxy / den;
      break;
    }
    default: return -1;  // a value outside the enumeration is not computed, like dmUserDef
  }
  return 0;
}

// Computes x * inverse(xt * x) * xt, a square matrix with one row and column per row of x. For a
// single column (1, 1) the inner product is 2, its inverse 0.5, and each cell of hat is 0.5.
int32_t CalcHatMatrix(const TDouble2DArray& x, TDouble2DArray& hat) {
  // Everything is built in locals, so that hat may be x itself and a failure
  // leaves hat as it was.
  TDouble2DArray xt;
  if (const int32_t s = CloneArray(x, xt); s != 0) return s;
  TransposeArray(xt);
  TDouble2DArray p;
  // The status can be ignored: after a failure p is still empty, and InvertArray then returns -1.
  detail::MultiplyArrays(xt, x, p);
  const int32_t status = InvertArray(p);
  // Linearly dependent columns in x make p singular, which normally shows up here as -3.
  if (status != 0) return status;
  TDouble2DArray q;
  detail::MultiplyArrays(x, p, q);
  TDouble2DArray h;
  detail::MultiplyArrays(q, xt, h);
  hat = std::move(h);
  return 0;
}

namespace {

template <class T>
bool RemoveRowOf(std::vector<std::vector<T>>& a, int32_t row) {
  if (a.empty() || !IsRectangular2D(a)) return false;
  if (row < 0 || static_cast<size_t>(row) >= a[0].size()) return false;
  // A row is spread over all columns, so each loses one cell. The rectangular check above ensures
  // that the index is valid in each of them.
  for (auto& col : a) col.erase(col.begin() + row);
  return true;
}

template <class T>
bool RemoveColumnOf(std::vector<std::vector<T>>& a, int32_t col) {
  if (a.empty() || !IsRectangular2D(a)) return false;
  if (col < 0 || static_cast<size_t>(col) >= a.size()) return false;
  // A column is one inner vector, so a single erase removes it; taking out the last one leaves an
  // empty array.
  a.erase(a.begin() + col);
  return true;
}

// Flattens the table column after column or row after row. Empty or ragged input leaves result as
// it was.
template <class T>
void Serialize(const std::vector<std::vector<T>>& a, bool columnWise, std::vector<T>& result) {
  if (a.empty() || a[0].empty() || !IsRectangular2D(a)) return;
  const size_t cols = a.size();
  const size_t rows = a[0].size();
  std::vector<T> out(cols * rows);
  // With 2 columns and 3 rows, cell c = 1, r = 0 goes to 1 * 3 + 0 = 3 column-wise and to 0 * 2 +
  // 1 = 1 row-wise.
  for (size_t c = 0; c < cols; ++c)
    for (size_t r = 0; r < rows; ++r) out[columnWise ? c * rows + r : r * cols + c] = a[c][r];
  result = std::move(out);
}

}  // namespace

bool RemoveRow(TDouble2DArray& a, int32_t row) { return RemoveRowOf(a, row); }
bool RemoveRow(TInt2DArray& a, int32_t row) { return RemoveRowOf(a, row); }
bool RemoveColumn(TDouble2DArray& a, int32_t col) { return RemoveColumnOf(a, col); }
bool RemoveColumn(TInt2DArray& a, int32_t col) { return RemoveColumnOf(a, col); }

void SerializeArray(const TDouble2DArray& a, bool columnWise, TDoubleArray& result) {
  Serialize(a, columnWise, result);
}
void SerializeArray(const TInt2DArray& a, bool columnWise, TIntArray& result) {
  Serialize(a, columnWise, result);
}

}  // namespace orvo
