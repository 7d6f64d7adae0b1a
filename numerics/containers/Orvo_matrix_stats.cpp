// TMatrix: moments, quantiles and histograms of a block of cells, counting,
// dichotomisation, column- and row-wise transformations, mean vectors, the
// correlation of two matrices, edge vectors, searches, distances between
// rows and the random resampling of another matrix.
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Orvo_univconst.h"
#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_matrix_internal.h"
#include "numerics/elementary/Orvo_math1.h"
#include "numerics/elementary/Orvo_openarrays.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

constexpr std::string_view kNoMemoryOnHeap = "not enough memory on heap";
constexpr std::string_view kNoMatch = "matrices do not match";

// The largest span that one draw without replacement of the array routines
// can cover.
constexpr int64_t kMaxDistinctDraw = 1000000;

// Writes values to elements 1.. of Vec after resizing it to their number
// (nothing for a nil Vec).
void WriteVector(TVector* Vec, const std::vector<double>& values) {
  // Elements of a TVector count from 1, so values[0] lands in element 1.
  if (Vec == nullptr) return;
  Vec->Resize(static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) Vec->SetVal(static_cast<int32_t>(i + 1), values[i]);
}

}  // namespace

// ---------------------------------------------------------------- block access

template <class Visit>
int64_t TMatrix::VisitBlock(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                            Visit&& visit) const {
  // The bounds are by-value parameters that these calls adjust in place, so the caller's variables
  // keep their values. Column-wise callers such as StandardizeColumns pass 0 for both row bounds
  // to cover the whole column, and row-wise callers do the same with the column bounds.
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  for (int32_t c = LoCol; c <= HiCol; ++c) {
    // Cells are stored column by column, so the index is computed once per column and row r lies r
    // - 1 places after it. The visit order is therefore down each column, then on to the next, and
    // visit must not resize the matrix while the loop runs.
    const size_t base = CellIndex(c, 1);
    for (int32_t r = LoRow; r <= HiRow; ++r) visit(c, r, FCells[base + static_cast<size_t>(r - 1)]);
  }
  // The count is formed in 64 bits because the product of two 32-bit extents can overflow. Columns
  // 2 to 4 and rows 1 to 10 give 3 * 10 = 30.
  return (int64_t{HiCol} - LoCol + 1) * (int64_t{HiRow} - LoRow + 1);
}

std::vector<double> TMatrix::BlockCopy(int32_t LoCol, int32_t LoRow, int32_t HiCol,
                                       int32_t HiRow) const {
  // The ranges are settled here as well as in VisitBlock, because the cell count is needed before
  // the copy is allocated.
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  const int64_t n = (int64_t{HiCol} - LoCol + 1) * (int64_t{HiRow} - LoRow + 1);
  // The selections and sorts count in 32 bits: a larger copy cannot be used.
  if (n > std::numeric_limits<int32_t>::max()) RaiseComponentError<EOrvoMatrixError>(*this, kNoMemoryOnHeap);
  // The whole capacity is reserved inside BuildOrRaise, so a failed allocation surfaces as
  // EOrvoMatrixError with the heap message. The push_back calls below then never reallocate.
  std::vector<double> copy = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    std::vector<double> w;
    w.reserve(static_cast<size_t>(n));
    return w;
  });
  VisitBlock(LoCol, LoRow, HiCol, HiRow, [&](int32_t, int32_t, double x) { copy.push_back(x); });
  return copy;
}

// ---------------------------------------------------------------- moments and extremes

void TMatrix::MeanVar(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Mean,
                      double& Variance) const {
  // Cleared before any work, so a caller does not find stale results if the pass over the cells
  // raises.
  Mean = 0.0;
  Variance = 0.0;
  rtl::TFPGuard guard;
  double s = 0.0, ss = 0.0;
  // One pass collects the sum and the sum of squares. VisitBlock returns the number of cells after
  // the bounds were adjusted, which is the n the moments need.
  const int64_t n = VisitBlock(LoCol, LoRow, HiCol, HiRow, [&](int32_t, int32_t, double x) {
    s += x;
    ss += x * x;
  });
  detail::MeanVarOfSums(guard, s, ss, n, Mean, Variance);
}

double TMatrix::Sum(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const {
  rtl::TFPGuard guard;
  double s = 0.0;
  VisitBlock(LoCol, LoRow, HiCol, HiRow, [&](int32_t, int32_t, double x) { s += x; });
  // The guard must be created before the loop and asked after it, so that faults of the summation
  // are noticed before s is handed out.
  return guard.Checked(s);
}

double TMatrix::GeometricMean(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const {
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  const int64_t n = (int64_t{HiCol} - LoCol + 1) * (int64_t{HiRow} - LoRow + 1);
  // The helper wants the cell count up front and then pulls the values through the add callback,
  // so the block is never copied.
  return detail::GeometricMeanOf<EOrvoMatrixError>(*this, n, [&](auto&& add) {
    VisitBlock(LoCol, LoRow, HiCol, HiRow, [&](int32_t, int32_t, double x) { add(x); });
  });
}

double TMatrix::HarmonicMean(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const {
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  const int64_t n = (int64_t{HiCol} - LoCol + 1) * (int64_t{HiRow} - LoRow + 1);
  return detail::HarmonicMeanOf<EOrvoMatrixError>(*this, n, [&](auto&& add) {
    VisitBlock(LoCol, LoRow, HiCol, HiRow, [&](int32_t, int32_t, double x) { add(x); });
  });
}

void TMatrix::SkewKurtIntern(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                             double& Skew, double& Kurt, int32_t& N) const {
  // BlockCells computes the count from the bounds it is given, so they have to be adjusted before
  // the call and not only inside VisitBlock.
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  detail::SkewKurtOfValues(
      detail::BlockCells(LoCol, LoRow, HiCol, HiRow),
      [&](auto&& add) { VisitBlock(LoCol, LoRow, HiCol, HiRow, [&](int32_t, int32_t, double x) { add(x); }); },
      Skew, Kurt, N);
}

void TMatrix::SkewKurt(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Skew,
                       double& Kurt) const {
  // The count is needed only by the sample correction in SkewKurtSample and is dropped here.
  int32_t n = 0;
  SkewKurtIntern(LoCol, LoRow, HiCol, HiRow, Skew, Kurt, n);
}

void TMatrix::SkewKurtSample(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                             double& Skew, double& Kurt) const {
  int32_t n = 0;
  // Works on locals, so Skew and Kurt are assigned only after both the moments and the sample
  // correction have finished without raising.
  double skew = 0.0, kurt = 0.0;
  SkewKurtIntern(LoCol, LoRow, HiCol, HiRow, skew, kurt, n);
  detail::SampleSkewKurt(n, skew, kurt);
  Skew = skew;
  Kurt = kurt;
}

void TMatrix::MinMax(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& MinVal,
                     double& MaxVal) const {
  // The start values are inverted on purpose: the first ordinary cell replaces both. The quiet
  // comparisons are false for NaN, so NaN cells are skipped: 3, NaN, -1 gives -1 and 3. A block of
  // nothing but NaN returns the start values, with MinVal above MaxVal.
  const auto limit = static_cast<double>(uc_MaxReal);
  double lo = limit, hi = -limit;
  VisitBlock(LoCol, LoRow, HiCol, HiRow, [&](int32_t, int32_t, double x) {
    if (std::isless(x, lo)) lo = x;
    if (std::isgreater(x, hi)) hi = x;
  });
  MinVal = lo;
  MaxVal = hi;
}

// ---------------------------------------------------------------- quantiles and frequencies

bool TMatrix::Quartiles(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Q1,
                        double& Median, double& Q3) const {
  Q1 = Median = Q3 = 0.0;
  std::vector<double> s = BlockCopy(LoCol, LoRow, HiCol, HiRow);
  // Sorting acts on the copy, so the matrix keeps its order. The quartile helper relies on this
  // sort having been done.
  SortArray(std::span<double>(s), true);
  detail::QuartilesOfSorted(std::span<const double>(s), Q1, Median, Q3);
  return true;
}

double TMatrix::Percentile(double p, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                           int32_t HiRow) const {
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  const int64_t n = (int64_t{HiCol} - LoCol + 1) * (int64_t{HiRow} - LoRow + 1);
  // A NaN p raises here, before any work.
  const auto rank = static_cast<int32_t>(detail::NearestPercentileRank(n, p));
  // BlockCopy raises when the block has more cells than 32 bits can count, so a rank narrowed from
  // such a count is never used.
  std::vector<double> work = BlockCopy(LoCol, LoRow, HiCol, HiRow);
  // Selection finds the one value at the wanted rank without sorting everything. It may reorder
  // its input, hence the private copy; both limits are 0-based and inclusive.
  return QuickSelect(std::span<double>(work), rank, 0, static_cast<int32_t>(work.size() - 1));
}

double TMatrix::Percentile(double p, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                           int32_t SampleSize) const {
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  const int32_t nCols = HiCol - LoCol + 1;
  const int32_t nRows = HiRow - LoRow + 1;
  const int64_t n = int64_t{nCols} * nRows;
  // Sampling is used only when it would save work. A block of 3 columns and 100 rows with
  // SampleSize 500 goes to the exact overload, as does a SampleSize of 0 or less.
  if (SampleSize < 1 || n <= SampleSize) return Percentile(p, LoCol, LoRow, HiCol, HiRow);

  // The sampler receives the first column and row with the extents, not the upper bounds, and
  // reads single cells through the lambda, so no copy of the block is built here.
  return detail::SampledPercentile<EOrvoMatrixError>(
      *this, p, LoCol, nCols, LoRow, nRows, SampleSize,
      [&](int32_t c, int32_t r) { return FCells[CellIndex(c, r)]; });
}

bool TMatrix::Histogram(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                        double FirstBin, double LastBin, double BinWidth, TIntArray& Histo,
                        int32_t& Underflow, int32_t& Overflow, int32_t& MaxCnt) const {
  return detail::DoubleHistogram(FirstBin, LastBin, BinWidth, Histo, Underflow, Overflow, MaxCnt,
                                 [&](auto&& add) {
                                   VisitBlock(LoCol, LoRow, HiCol, HiRow,
                                              [&](int32_t, int32_t, double x) { add(x); });
                                 });
}

int32_t TMatrix::CountValues(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                             double Low, double High) const {
  // The bounds come as both columns, then both rows, unlike the statistics above, which take a low
  // corner and a high corner. All four are int32_t, so the compiler will not notice a mix-up; Find
  // uses the same order as this method.
  return detail::CountCellsInRange(*this, LoCol, HiCol, LoRow, HiRow, Low, High);
}

int32_t TMatrix::Dichotomize(double Threshold, TBool2DArray& Mask) const {
  return detail::DichotomizeCells<EOrvoMatrixError>(*this, Threshold, Mask);
}

// ---------------------------------------------------------------- column- and row-wise transformations

template <class Stat, class Shift>
void TMatrix::TransformLines(bool Rows, TVector* First, TVector* Second, Stat&& stat, Shift&& shift) {
  // Shared frame of the standardising, normalising and centring methods. stat(i) returns two
  // numbers for line i, and shift(x, first, second) turns each cell of that line into its new
  // value. The results go to a copy that replaces FCells only at the end.
  const int32_t lines = Rows ? FNrOfRows : FNrOfColumns;
  std::vector<double> firsts, seconds;
  // All three buffers are allocated together, before anything is modified, so running out of
  // memory leaves the matrix as it was.
  std::vector<double> cells = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    firsts.assign(static_cast<size_t>(lines), 0.0);
    seconds.assign(static_cast<size_t>(lines), 0.0);
    return FCells;
  });
  // The statistics are read from FCells, which still holds the original values; every line is
  // measured before any cell is replaced.
  for (int32_t i = 1; i <= lines; ++i) {
    const auto [a, b] = stat(i);
    firsts[static_cast<size_t>(i - 1)] = a;
    seconds[static_cast<size_t>(i - 1)] = b;
  }
  {
    // The guard has its own scope and is checked before the swap, so a fault in the arithmetic
    // raises while the matrix is still unchanged.
    rtl::TFPGuard guard;
    for (int32_t c = 1; c <= FNrOfColumns; ++c)
      for (int32_t r = 1; r <= FNrOfRows; ++r) {
        const auto line = static_cast<size_t>((Rows ? r : c) - 1);
        // The copy has the same layout as FCells, so CellIndex is valid for it too.
        double& x = cells[CellIndex(c, r)];
        x = shift(x, firsts[line], seconds[line]);
      }
    guard.Check();
  }
  // From here on the new values are in place. The change is announced once, after the optional
  // vectors are filled, not once per cell.
  FCells.swap(cells);
  WriteVector(First, firsts);
  WriteVector(Second, seconds);
  Changed();
}

namespace {
// x := (x - location) / scale when scale > 0, else x (also for a NaN scale).
double Rescale(double x, double location, double scale) {
  // A location of 5 and a scale of 2 turn 7 into 1. With scale 0 the cell is not even centred: a
  // constant column 4, 4, 4 stays 4, 4, 4.
  return std::isgreater(scale, 0.0) ? (x - location) / scale : x;
}
}  // namespace

void TMatrix::StandardizeColumns(TVector* Means, TVector* StdDevs) {
  TransformLines(
      false, Means, StdDevs,
      [this](int32_t c) {
        double mean = 0.0, var = 0.0;
        MeanVar(c, 0, c, 0, mean, var);
        // The standard deviation is the root of the variance from MeanVar. It is both the divisor
        // and the value reported in StdDevs.
        return std::pair{mean, std::sqrt(var)};
      },
      Rescale);
}

void TMatrix::StandardizeRows(TVector* Means, TVector* StdDevs) {
  TransformLines(
      true, Means, StdDevs,
      [this](int32_t r) {
        double mean = 0.0, var = 0.0;
        // Column bounds of 0 select the full width of row r.
        MeanVar(0, r, 0, r, mean, var);
        return std::pair{mean, std::sqrt(var)};
      },
      Rescale);
}

void TMatrix::QNormalizeColumns(double p, TVector* Medians, TVector* Spreads) {
  TransformLines(
      false, Medians, Spreads,
      [this, p](int32_t c) {
        const double median = Percentile(50.0, c, 0, c, 0);
        // The spread is the distance from the median to the p-th percentile. With median 10 and a
        // 25th percentile of 6 it is 4, so a cell of 14 becomes 1. With p = 50 the spread is 0 and
        // Rescale leaves the column as it is.
        return std::pair{median, std::fabs(median - Percentile(p, c, 0, c, 0))};
      },
      Rescale);
}

void TMatrix::QNormalizeRows(double p, TVector* Medians, TVector* Spreads) {
  TransformLines(
      true, Medians, Spreads,
      [this, p](int32_t r) {
        const double median = Percentile(50.0, 0, r, 0, r);
        // Each Percentile call copies the row and selects from that copy, so this costs two copies
        // per row.
        return std::pair{median, std::fabs(median - Percentile(p, 0, r, 0, r))};
      },
      Rescale);
}

void TMatrix::MeanCenterColumns(TVector* Means) {
  // The second number of each pair is a dummy and no vector receives it. Centring has no scale
  // test, so a constant column 4, 4, 4 becomes 0, 0, 0, where StandardizeColumns would leave it
  // alone.
  TransformLines(
      false, Means, nullptr,
      [this](int32_t c) {
        double mean = 0.0, var = 0.0;
        MeanVar(c, 0, c, 0, mean, var);
        return std::pair{mean, 0.0};
      },
      [](double x, double mean, double) { return x - mean; });
}

void TMatrix::MeanCenterRows(TVector* Means) {
  TransformLines(
      true, Means, nullptr,
      [this](int32_t r) {
        double mean = 0.0, var = 0.0;
        // The variance comes along with the mean and is discarded.
        MeanVar(0, r, 0, r, mean, var);
        return std::pair{mean, 0.0};
      },
      [](double x, double mean, double) { return x - mean; });
}

void TMatrix::MeanVec(TDims Dims, TVector* Means) const {
  // A nil vector or another dimension is ignored without an error.
  if (Means == nullptr || (Dims != dimX && Dims != dimY)) return;
  // dimY yields one mean per row, dimX one per column.
  const bool rows = Dims == dimY;
  const int32_t lines = rows ? FNrOfRows : FNrOfColumns;
  std::vector<double> means = detail::BuildOrRaise<EOrvoMatrixError>(
      *this, kNoMemoryOnHeap, [&] { return std::vector<double>(static_cast<size_t>(lines)); });
  for (int32_t i = 1; i <= lines; ++i) {
    double var = 0.0;
    if (rows)
      MeanVar(0, i, 0, i, means[static_cast<size_t>(i - 1)], var);
    else
      MeanVar(i, 0, i, 0, means[static_cast<size_t>(i - 1)], var);
  }
  // Means is resized and filled only after all lines are done, so a fault on the way leaves its
  // old contents.
  WriteVector(Means, means);
}

// ---------------------------------------------------------------- comparison and edge vectors

double TMatrix::Correlate(const TMatrix* B) const {
  if (B == nullptr || B->FNrOfColumns != FNrOfColumns || B->FNrOfRows != FNrOfRows)
    RaiseComponentError<EOrvoMatrixError>(*this, kNoMatch);
  const auto n = static_cast<int64_t>(FCells.size());
  // Fewer than three cell pairs give 0 and not an error.
  if (n < 3) return 0.0;
  rtl::TFPGuard guard;
  double sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
  // Equal dimensions mean equal storage layout, so the same index addresses the same cell in both
  // matrices, and the correlation runs over all cells as one long series of pairs.
  for (size_t i = 0; i < FCells.size(); ++i) {
    const double x = FCells[i], y = B->FCells[i];
    sx += x;
    sy += y;
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
  }
  return guard.Checked(detail::PearsonOfSums(n, sx, sy, sxx, syy, sxy));
}

int32_t TMatrix::EdgeVector(TOrientation Orientation, TEdgeOp Op, const TIntArray& Indices,
                            TVector* Edge) const {
  return detail::EdgeVectorOf<EOrvoMatrixError>(
      *this, FNrOfColumns, FNrOfRows, Orientation, Op, Indices, 1, Edge,
      [&](int32_t c, int32_t r) { return FCells[CellIndex(c, r)]; });
}

int32_t TMatrix::EdgeVector(TOrientation Orientation, TEdgeOp Op, TVector* Edge) const {
  return EdgeVector(Orientation, Op, TIntArray{}, Edge);
}

// ---------------------------------------------------------------- searches

void TMatrix::Find(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, double Value,
                   int32_t& FoundCol, int32_t& FoundRow) const {
  detail::FindNearestCell(*this, LoCol, HiCol, LoRow, HiRow, Value, FoundCol, FoundRow);
}

int32_t TMatrix::FindInSortedColumn(int32_t Col, bool Ascending, double Value) const {
  // An invalid column returns 0, which cannot be taken for a row because rows count from 1.
  if (Col < 1 || Col > FNrOfColumns) return 0;
  const size_t base = CellIndex(Col, 1);
  // The column must already be sorted in the direction given by Ascending; nothing here verifies
  // it. Row 1 is read at base itself.
  return detail::BisectSorted(FNrOfRows, Ascending, Value,
                              [&](int32_t r) { return FCells[base + static_cast<size_t>(r - 1)]; });
}

// ---------------------------------------------------------------- objects and distances

double TMatrix::DistanceOfObjects(TDistMode Mode, int32_t Obj1, int32_t Obj2) const {
  // Objects are rows and the columns are their variables. The user-defined mode is left entirely
  // to the handler, and without one the distance is 0.
  if (Mode == dmUserDef) {
    double distance = 0.0;
    if (OnCalcDistance) {
      // A copy, so that the handler may reassign the event meanwhile.
      const TOnCalcDistanceEvent handler = OnCalcDistance;
      // The event takes a non-const matrix, so a handler is able to modify it even though this
      // method is const.
      handler(const_cast<TMatrix*>(this), Obj1, Obj2, distance);
    }
    return distance;
  }
  rtl::TFPGuard guard;
  double sxy = 0.0, sxx = 0.0, syy = 0.0, sabs = 0.0, ssq = 0.0;
  for (int32_t c = 1; c <= FNrOfColumns; ++c) {
    // GetVal is used in place of direct cell access because Obj1 and Obj2 are not range-checked
    // here.
    const double x = GetVal(c, Obj1), y = GetVal(c, Obj2);
    sxy += x * y;
    sxx += x * x;
    syy += y * y;
    sabs += std::fabs(x - y);
    ssq += (x - y) * (x - y);
  }
  double d = 0.0;
  switch (Mode) {
    case dmJaccard:
      // For rows (1, 1, 0) and (1, 0, 1), sxy is 1 and both square sums are 2, giving 1 / (2 + 2 -
      // 1) = 1/3; identical non-zero rows give 1. Two all-zero rows lead to 0/0, which is why the
      // result passes through the guard.
      d = sxy / (sxx + syy - sxy);
      break;
    case dmManhattan:
      d = sabs;
      break;
    case dmEuclid:
      d = std::sqrt(ssq);
      break;
    case dmEuclidSqr:
      d = ssq;
      break;
    case dmDice:
      // The same two rows give 2 * 1 / (2 + 2) = 0.5.
      d = 2.0 * sxy / (sxx + syy);
      break;
    default:
      break;
  }
  return guard.Checked(d);
}

int32_t TMatrix::CalcDistMat(TDistMode Mode, TMatrix* DistMat) const {
  if (DistMat == nullptr) return -1;
  int32_t status = 0;
  if (DistMat->FNrOfColumns != DistMat->FNrOfRows) status = -1;
  // This test comes second and overrides the first. For 5 rows here, a 4 x 3 DistMat returns -2,
  // while one with 5 columns and 3 rows returns -1.
  if (DistMat->FNrOfColumns != FNrOfRows) status = -2;
  if (status != 0) return status;
  // All distances first: a fault (or DistMat being this matrix) then leaves
  // DistMat as it was.
  const int32_t n = FNrOfRows;
  // Each unordered pair is computed once: 4 rows need 4 * 3 / 2 = 6 distances. The factors are
  // widened first so the product does not overflow 32 bits.
  const auto pairs = static_cast<size_t>(n) * static_cast<size_t>(n - 1) / 2;
  std::vector<double> dist = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    std::vector<double> w;
    w.reserve(pairs);
    return w;
  });
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = i + 1; j <= n; ++j) dist.push_back(DistanceOfObjects(Mode, i, j));
  // k replays the order in which the distances were pushed, for 3 rows (1,2), (1,3), (2,3). Both
  // loop nests must keep the same order, or values land in the wrong cells.
  size_t k = 0;
  for (int32_t i = 1; i <= n; ++i) {
    DistMat->SetVal(i, i, 0.0);
    for (int32_t j = i + 1; j <= n; ++j) {
      const double d = dist[k++];
      DistMat->SetVal(i, j, d);
      DistMat->SetVal(j, i, d);
    }
  }
  return 0;
}

int32_t TMatrix::ResampleExtMat(const TMatrix* Source, double ColPercent, double RowPercent,
                                bool RowReplacement, TIntArray& ColIdx, TIntArray& RowIdx) {
  if (Source == nullptr) return -3;
  // The index arrays are tested only for being non-empty; their contents and lengths are replaced
  // on success.
  if (ColIdx.empty() || RowIdx.empty()) return -5;
  const int32_t srcCols = Source->FNrOfColumns;
  const int32_t srcRows = Source->FNrOfRows;
  // The number of lines kept, 0 when the percentage selects none, exceeds 100
  // or is NaN.
  auto keep = [](int32_t lines, double percent) -> int32_t {
    if (!std::isgreater(percent, 0.0) || std::isgreater(percent, 100.0)) return 0;
    // 200 lines at 12.5 percent keep 25. A small percentage can round to nothing: 3 lines at 10
    // percent give 0.3, hence 0 and an error status.
    return static_cast<int32_t>(rtl::Round(static_cast<long double>(lines) * percent / 100.0L));
  };
  const int32_t nc = keep(srcCols, ColPercent);
  const int32_t nr = keep(srcRows, RowPercent);
  int32_t status = 0;
  if (nc <= 0) status = -1;
  // When both percentages are unusable, the row status -2 replaces -1.
  if (nr <= 0) status = -2;
  if (status != 0) return status;
  // Decided by the rounded count, not the percentage: 99 percent of 10 columns rounds to 10, so
  // all columns are kept in their original order.
  const bool drawColumns = nc != srcCols;
  // Rows drawn with replacement are exempt from the limit, because repeats are allowed there.
  if ((drawColumns && srcCols > kMaxDistinctDraw) || (!RowReplacement && srcRows > kMaxDistinctDraw))
    return -6;

  TIntArray cix, rix;
  std::vector<double> cells = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    cix.assign(static_cast<size_t>(nc), 0);
    rix.assign(static_cast<size_t>(nr), 0);
    return std::vector<double>(static_cast<size_t>(nc) * static_cast<size_t>(nr));
  });
  if (drawColumns) {
    // A refused draw returns before this matrix or the caller's index arrays have been touched.
    if (orvo::FillRandomUniform(cix, 1, srcCols, false) != 0) return -6;
  } else {
    for (int32_t i = 0; i < nc; ++i) cix[static_cast<size_t>(i)] = i + 1;
  }
  // Rows are drawn even at 100 percent. With replacement, one source row may appear several times
  // and others not at all.
  if (orvo::FillRandomUniform(rix, 1, srcRows, RowReplacement) != 0) return -6;
  // The picks are read before this matrix changes, so Source may be this one.
  for (int32_t c = 0; c < nc; ++c)
    for (int32_t r = 0; r < nr; ++r)
      cells[static_cast<size_t>(c) * static_cast<size_t>(nr) + static_cast<size_t>(r)] =
          Source->FCells[Source->CellIndex(cix[static_cast<size_t>(c)], rix[static_cast<size_t>(r)])];

  Resize(nc, nr);
  // Entry i of the index arrays now holds the 1-based source line of new column or row i + 1.
  ColIdx = std::move(cix);
  RowIdx = std::move(rix);
  for (int32_t c = 0; c < nc; ++c)
    for (int32_t r = 0; r < nr; ++r)
      SetVal(c + 1, r + 1, cells[static_cast<size_t>(c) * static_cast<size_t>(nr) + static_cast<size_t>(r)]);
  Changed();
  Resized();
  return 0;
}

}  // namespace orvo
