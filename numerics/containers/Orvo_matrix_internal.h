// Rules shared by the two matrices, TMatrix (doubles) and TIntMatrix (32-bit
// integers): copies to vectors and arrays, copies from arrays, sorting,
// mirroring and exchanging of rows and columns, filling of blocks, counting,
// searches, skewness and kurtosis, the sampled percentile and edge vectors.
// Each rule is written once over the cell type; the matrices pass themselves
// and, for the rules that work in place, their dense cells.
//
// A matrix type M used here offers the public members NrOfColumns(),
// NrOfRows(), GetVal(c, r), SetVal(c, r, v), MakeValidColRange(lo, hi),
// MakeValidRowRange(lo, hi), Changed() and SortExchange(...). Dense cells are
// a std::vector stored column by column: cell (c, r) at (c-1) * NrOfRows + (r-1).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Orvo_orvobase.h"
#include "base/Orvo_univconst.h"
#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/containers/Orvo_vector.h"
#include "numerics/elementary/Orvo_math1.h"
#include "numerics/elementary/Orvo_openarrays_nd.h"
#include "platform/rtl_math.h"

namespace orvo::detail {

inline constexpr std::string_view kMatNoMemoryOnHeap = "not enough memory on heap";

// The dense cell (c, r) of a matrix with `rows` rows.
template <class T>
T& DenseCell(std::vector<T>& cells, int32_t rows, int32_t c, int32_t r) {
  return cells[static_cast<size_t>(c - 1) * static_cast<size_t>(rows) + static_cast<size_t>(r - 1)];
}

// The number of cells of a normalised block (0 when a pair is empty).
inline int64_t BlockCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) {
  if (HiCol < LoCol || HiRow < LoRow) return 0;
  return (int64_t{HiCol} - LoCol + 1) * (int64_t{HiRow} - LoRow + 1);
}

// Quiet comparisons: a NaN compares false without raising.
template <class T>
bool QuietLess(T a, T b) {
  if constexpr (std::is_floating_point_v<T>)
    return std::isless(a, b);
  else
    return a < b;
}
template <class T>
bool QuietGreater(T a, T b) {
  return QuietLess(b, a);
}
template <class T>
bool QuietLessEqual(T a, T b) {
  if constexpr (std::is_floating_point_v<T>)
    return std::islessequal(a, b);
  else
    return a <= b;
}

// ===================================================================== copies out of the matrix

// A row (Row true: cells (Lo..Hi, Fixed)) or a column (cells (Fixed, Lo..Hi))
// to elements 1, 2, ... of Vec after Vec.Fill(0): the pair normalised, the
// fixed index clamped, the range shortened to the vector's size. Nothing for
// a nil Vec.
template <class M, class V>
void CopyLineToVec(const M& m, V* Vec, bool Row, int32_t Fixed, int32_t Lo, int32_t Hi) {
  if (Vec == nullptr) return;
  if (Row) {
    m.MakeValidColRange(Lo, Hi);
    Fixed = ClampIndex(Fixed, 1, std::max(m.NrOfRows(), 1));
  } else {
    m.MakeValidRowRange(Lo, Hi);
    Fixed = ClampIndex(Fixed, 1, std::max(m.NrOfColumns(), 1));
  }
  const int64_t hi = std::min<int64_t>(Hi, int64_t{Lo} + Vec->NrOfElem() - 1);
  Vec->Fill(0);
  for (int64_t i = Lo; i <= hi; ++i) {
    const auto k = static_cast<int32_t>(i);
    Vec->SetVal(static_cast<int32_t>(i - Lo + 1), Row ? m.GetVal(k, Fixed) : m.GetVal(Fixed, k));
  }
}

// The same to elements DestIx, DestIx+1, ...: nothing unless DestIx <=
// Vec.NrOfElem and the last target is at least 1; targets outside the vector
// are dropped.
template <class M, class V>
void CopyLineToVec(const M& m, V* Vec, bool Row, int32_t Fixed, int32_t Lo, int32_t Hi, int32_t DestIx) {
  if (Vec == nullptr) return;
  if (Row) {
    m.MakeValidColRange(Lo, Hi);
    Fixed = ClampIndex(Fixed, 1, std::max(m.NrOfRows(), 1));
  } else {
    m.MakeValidRowRange(Lo, Hi);
    Fixed = ClampIndex(Fixed, 1, std::max(m.NrOfColumns(), 1));
  }
  if (DestIx > Vec->NrOfElem() || int64_t{DestIx} + Hi - Lo < 1) return;
  Vec->Fill(0);
  for (int64_t i = Lo; i <= Hi; ++i) {
    const int64_t t = DestIx + i - Lo;
    const auto k = static_cast<int32_t>(i);
    if (t >= 1 && t <= Vec->NrOfElem())
      Vec->SetVal(static_cast<int32_t>(t), Row ? m.GetVal(k, Fixed) : m.GetVal(Fixed, k));
  }
}

// A row or column into an array the caller has sized (0-based DestIx):
// nothing when Dest is empty, DestIx is past its end or the last target below
// 0; otherwise Dest is first set to 0 and the cells land wherever they fall
// inside it.
template <class M, class T>
void CopyLineTo1DArray(const M& m, std::vector<T>& Dest, bool Row, int32_t Fixed, int32_t Lo, int32_t Hi,
                       int32_t DestIx) {
  if (Row) {
    m.MakeValidColRange(Lo, Hi);
    Fixed = ClampIndex(Fixed, 1, std::max(m.NrOfRows(), 1));
  } else {
    m.MakeValidRowRange(Lo, Hi);
    Fixed = ClampIndex(Fixed, 1, std::max(m.NrOfColumns(), 1));
  }
  const auto n = static_cast<int64_t>(Dest.size());
  if (n == 0 || DestIx > n - 1 || int64_t{DestIx} + Hi - Lo < 0) return;
  std::fill(Dest.begin(), Dest.end(), T{});
  for (int64_t i = Lo; i <= Hi; ++i) {
    const int64_t t = DestIx + i - Lo;
    const auto k = static_cast<int32_t>(i);
    if (t >= 0 && t < n)
      Dest[static_cast<size_t>(t)] = static_cast<T>(Row ? m.GetVal(k, Fixed) : m.GetVal(Fixed, k));
  }
}

// The cell block to Dest[DestCol + c - LoCol][DestRow + r - LoRow] of an
// array the caller has sized, each value through convert. Status, first
// failing check wins, nothing written unless 0: -1 Dest empty; -2 Dest
// ragged, or a column bound clamped; -3 a row bound clamped or a reversed row
// pair; -4 DestCol or DestRow outside Dest. The block is shortened at the
// array's end and converted in full before the first write, so a conversion
// that raises leaves Dest untouched.
template <class M, class Cell, class Convert>
int32_t CopyBlockToArray(const M& m, std::vector<std::vector<Cell>>& Dest, int32_t LoCol, int32_t LoRow,
                         int32_t HiCol, int32_t HiRow, int32_t DestCol, int32_t DestRow, Convert&& convert) {
  if (Dest.empty() || Dest[0].empty()) return -1;
  if (!IsRectangular(Dest, Extents(Dest))) return -2;
  if (m.MakeValidColRange(LoCol, HiCol)) return -2;
  if (m.MakeValidRowRange(LoRow, HiRow)) return -3;
  const auto cols = static_cast<int64_t>(Dest.size());
  const auto rows = static_cast<int64_t>(Dest[0].size());
  if (DestCol < 0 || DestCol >= cols || DestRow < 0 || DestRow >= rows) return -4;
  const int64_t hiCol = std::min<int64_t>(HiCol, LoCol + (cols - 1 - DestCol));
  const int64_t hiRow = std::min<int64_t>(HiRow, LoRow + (rows - 1 - DestRow));
  std::vector<Cell> block;
  if (hiCol >= LoCol && hiRow >= LoRow)
    block.reserve(static_cast<size_t>((hiCol - LoCol + 1) * (hiRow - LoRow + 1)));
  for (int64_t c = LoCol; c <= hiCol; ++c)
    for (int64_t r = LoRow; r <= hiRow; ++r)
      block.push_back(convert(m.GetVal(static_cast<int32_t>(c), static_cast<int32_t>(r))));
  size_t k = 0;
  for (int64_t c = LoCol; c <= hiCol; ++c)
    for (int64_t r = LoRow; r <= hiRow; ++r)
      Dest[static_cast<size_t>(DestCol + c - LoCol)][static_cast<size_t>(DestRow + r - LoRow)] = block[k++];
  return 0;
}

// ===================================================================== copies into the matrix

// Writes value to (tc, tr) through SetVal when both lie in 1..2147483647;
// the matrix itself drops or takes what lies beyond its size.
template <class M, class T>
void SetValAt(M& m, int64_t tc, int64_t tr, T value) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  if (tc < 1 || tc > kMax || tr < 1 || tr > kMax) return;
  m.SetVal(static_cast<int32_t>(tc), static_cast<int32_t>(tr), value);
}

// Array positions Lo..Hi ((0, 0) all, a reversed pair swapped) through
// convert; position i to (DestCol, DestRow + i) when ColumnWise, else
// (DestCol + i, DestRow). Status: -1 empty, -4 a bound outside the array, -5
// DestCol or DestRow outside the matrix; 0. The run is converted before the
// first write.
template <class M, class Cell, class Convert>
int32_t CopyFrom1DArrayInto(M& m, const std::vector<Cell>& Source, int32_t Lo, int32_t Hi, int32_t DestCol,
                            int32_t DestRow, bool ColumnWise, Convert&& convert) {
  if (Source.empty()) return -1;
  const auto n = static_cast<int64_t>(Source.size());
  int64_t lo = Lo, hi = Hi;
  if (lo == 0 && hi == 0) hi = n - 1;
  if (lo < 0 || lo >= n || hi < 0 || hi >= n) return -4;
  if (DestCol < 1 || DestCol > m.NrOfColumns() || DestRow < 1 || DestRow > m.NrOfRows()) return -5;
  if (lo > hi) std::swap(lo, hi);
  using V = std::remove_cvref_t<decltype(convert(Source[0]))>;
  std::vector<V> values;
  values.reserve(static_cast<size_t>(hi - lo + 1));
  for (int64_t i = lo; i <= hi; ++i) values.push_back(convert(Source[static_cast<size_t>(i)]));
  for (int64_t i = lo; i <= hi; ++i) {
    const V v = values[static_cast<size_t>(i - lo)];
    if (ColumnWise)
      SetValAt(m, DestCol, DestRow + i, v);
    else
      SetValAt(m, DestCol + i, DestRow, v);
  }
  return 0;
}

// Array cells [c][r] of the block ((0, 0) per pair: all) through convert to
// (DestCol + c, DestRow + r). Status: -1 empty; -2 ragged or a column bound
// outside; -3 a row bound outside; -5 DestCol or DestRow outside the matrix;
// 0 (a reversed pair copies nothing). The block is converted before the
// first write.
template <class M, class Cell, class Convert>
int32_t CopyFrom2DArrayInto(M& m, const std::vector<std::vector<Cell>>& Source, int32_t LoCol, int32_t LoRow,
                            int32_t HiCol, int32_t HiRow, int32_t DestCol, int32_t DestRow,
                            Convert&& convert) {
  if (Source.empty() || Source[0].empty()) return -1;
  if (!IsRectangular(Source, Extents(Source))) return -2;
  const auto cols = static_cast<int64_t>(Source.size());
  const auto rows = static_cast<int64_t>(Source[0].size());
  int64_t loC = LoCol, hiC = HiCol, loR = LoRow, hiR = HiRow;
  if (loC == 0 && hiC == 0) hiC = cols - 1;
  if (loR == 0 && hiR == 0) hiR = rows - 1;
  if (loC < 0 || loC >= cols || hiC < 0 || hiC >= cols) return -2;
  if (loR < 0 || loR >= rows || hiR < 0 || hiR >= rows) return -3;
  if (DestCol < 1 || DestCol > m.NrOfColumns() || DestRow < 1 || DestRow > m.NrOfRows()) return -5;
  if (loC > hiC || loR > hiR) return 0;
  using V = std::remove_cvref_t<decltype(convert(Source[0][0]))>;
  std::vector<V> block;
  block.reserve(static_cast<size_t>((hiC - loC + 1) * (hiR - loR + 1)));
  for (int64_t c = loC; c <= hiC; ++c)
    for (int64_t r = loR; r <= hiR; ++r)
      block.push_back(convert(Source[static_cast<size_t>(c)][static_cast<size_t>(r)]));
  size_t k = 0;
  for (int64_t c = loC; c <= hiC; ++c)
    for (int64_t r = loR; r <= hiR; ++r) SetValAt(m, DestCol + c, DestRow + r, block[k++]);
  return 0;
}

// ===================================================================== filling and reordering (dense cells)

// The block (LoCol, HiCol, LoRow, HiRow), normalised, set to Value; OnChange.
template <class M, class T>
void FillDenseBlock(M& m, std::vector<T>& cells, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                    T Value) {
  m.MakeValidColRange(LoCol, HiCol);
  m.MakeValidRowRange(LoRow, HiRow);
  const int32_t rows = m.NrOfRows();
  for (int32_t c = LoCol; c <= HiCol; ++c)
    for (int32_t r = LoRow; r <= HiRow; ++r) DenseCell(cells, rows, c, r) = Value;
  m.Changed();
}

// Cells (i, i) for i = 1..min(columns, rows) set to Value; OnChange.
template <class M, class T>
void FillDenseDiag(M& m, std::vector<T>& cells, T Value) {
  const int32_t n = std::min(m.NrOfColumns(), m.NrOfRows());
  for (int32_t i = 1; i <= n; ++i) DenseCell(cells, m.NrOfRows(), i, i) = Value;
  m.Changed();
}

// Exchanges two whole columns (rows); an index outside does nothing, else OnChange.
template <class M, class T>
void ExchangeDenseColumns(M& m, std::vector<T>& cells, int32_t Col1, int32_t Col2) {
  const int32_t cols = m.NrOfColumns(), rows = m.NrOfRows();
  if (Col1 < 1 || Col1 > cols || Col2 < 1 || Col2 > cols) return;
  if (Col1 != Col2) {
    const auto a = cells.begin() + static_cast<ptrdiff_t>(Col1 - 1) * rows;
    const auto b = cells.begin() + static_cast<ptrdiff_t>(Col2 - 1) * rows;
    std::swap_ranges(a, a + rows, b);
  }
  m.Changed();
}

template <class M, class T>
void ExchangeDenseRows(M& m, std::vector<T>& cells, int32_t Row1, int32_t Row2) {
  const int32_t cols = m.NrOfColumns(), rows = m.NrOfRows();
  if (Row1 < 1 || Row1 > rows || Row2 < 1 || Row2 > rows) return;
  for (int32_t c = 1; c <= cols; ++c)
    std::swap(DenseCell(cells, rows, c, Row1), DenseCell(cells, rows, c, Row2));
  m.Changed();
}

// Reverses the order of the columns (rows); OnChange, also for a single one.
template <class M, class T>
void MirrorDenseColumns(M& m, std::vector<T>& cells) {
  const int32_t rows = m.NrOfRows();
  for (int32_t c = 1, d = m.NrOfColumns(); c < d; ++c, --d) {
    const auto a = cells.begin() + static_cast<ptrdiff_t>(c - 1) * rows;
    const auto b = cells.begin() + static_cast<ptrdiff_t>(d - 1) * rows;
    std::swap_ranges(a, a + rows, b);
  }
  m.Changed();
}

template <class M, class T>
void MirrorDenseRows(M& m, std::vector<T>& cells) {
  const int32_t rows = m.NrOfRows();
  for (int32_t c = 1; c <= m.NrOfColumns(); ++c) {
    const auto a = cells.begin() + static_cast<ptrdiff_t>(c - 1) * rows;
    std::reverse(a, a + rows);
  }
  m.Changed();
}

// Comb sort of the rows LoRow..HiRow by column SortCol, moving the cells of
// the columns LoCol..HiCol (and SortCol's own); OnSortExchange(2, i, j, LoCol,
// HiCol) per exchange, then OnChange. A key column outside the matrix, or a
// range of one row, does nothing. Handlers may shrink the matrix: an exchange
// whose places have gone does not happen.
template <class M, class T>
void SortDenseRows(M& m, std::vector<T>& cells, int32_t SortCol, bool Ascending, int32_t LoCol, int32_t LoRow,
                   int32_t HiCol, int32_t HiRow) {
  if (SortCol < 1 || SortCol > m.NrOfColumns()) return;
  m.MakeValidColRange(LoCol, HiCol);
  m.MakeValidRowRange(LoRow, HiRow);
  if (HiRow - LoRow < 1) return;
  const bool keyOutside = SortCol < LoCol || SortCol > HiCol;
  CombSortReporting(
      m, LoRow, HiRow, HiRow - LoRow, Ascending, 2, LoCol, HiCol,
      [&](int64_t i) { return m.GetVal(SortCol, static_cast<int32_t>(i)); },
      [&](int64_t i, int64_t j) {
        const int32_t rows = m.NrOfRows();
        if (j > rows || SortCol > m.NrOfColumns()) return false;
        const auto r1 = static_cast<int32_t>(i);
        const auto r2 = static_cast<int32_t>(j);
        for (int32_t c = LoCol; c <= std::min(HiCol, m.NrOfColumns()); ++c)
          std::swap(DenseCell(cells, rows, c, r1), DenseCell(cells, rows, c, r2));
        if (keyOutside) std::swap(DenseCell(cells, rows, SortCol, r1), DenseCell(cells, rows, SortCol, r2));
        return true;
      });
  m.Changed();
}

// The same for the columns LoCol..HiCol by row SortRow;
// OnSortExchange(1, i, j, LoRow, HiRow).
template <class M, class T>
void SortDenseCols(M& m, std::vector<T>& cells, int32_t SortRow, bool Ascending, int32_t LoCol, int32_t LoRow,
                   int32_t HiCol, int32_t HiRow) {
  if (SortRow < 1 || SortRow > m.NrOfRows()) return;
  m.MakeValidColRange(LoCol, HiCol);
  m.MakeValidRowRange(LoRow, HiRow);
  if (HiCol - LoCol < 1) return;
  const bool keyOutside = SortRow < LoRow || SortRow > HiRow;
  CombSortReporting(
      m, LoCol, HiCol, HiCol - LoCol, Ascending, 1, LoRow, HiRow,
      [&](int64_t i) { return m.GetVal(static_cast<int32_t>(i), SortRow); },
      [&](int64_t i, int64_t j) {
        const int32_t rows = m.NrOfRows();
        if (j > m.NrOfColumns() || SortRow > rows) return false;
        const auto c1 = static_cast<int32_t>(i);
        const auto c2 = static_cast<int32_t>(j);
        for (int32_t r = LoRow; r <= std::min(HiRow, rows); ++r)
          std::swap(DenseCell(cells, rows, c1, r), DenseCell(cells, rows, c2, r));
        if (keyOutside) std::swap(DenseCell(cells, rows, c1, SortRow), DenseCell(cells, rows, c2, SortRow));
        return true;
      });
  m.Changed();
}

// ===================================================================== counting and searches

// Calls visit(c, r, value) for every cell of the normalised block
// (LoCol, LoRow, HiCol, HiRow), columns outer, reading through GetVal;
// returns the number of cells.
template <class M, class Visit>
int64_t VisitMatrixBlock(const M& m, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                         Visit&& visit) {
  m.MakeValidColRange(LoCol, HiCol);
  m.MakeValidRowRange(LoRow, HiRow);
  for (int32_t c = LoCol; c <= HiCol; ++c)
    for (int32_t r = LoRow; r <= HiRow; ++r) visit(c, r, m.GetVal(c, r));
  return BlockCells(LoCol, LoRow, HiCol, HiRow);
}

// The number of cells of the block with Low <= value <= High (NaN never counts).
template <class M, class T>
int32_t CountCellsInRange(const M& m, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, T Low,
                          T High) {
  int64_t count = 0;
  VisitMatrixBlock(m, LoCol, LoRow, HiCol, HiRow, [&](int32_t, int32_t, T x) {
    if (QuietLessEqual(Low, x) && QuietLessEqual(x, High)) ++count;
  });
  return static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
}

// Mask := NrOfColumns x NrOfRows with Mask[c-1][r-1] = cell (c, r) > Threshold;
// the number of true cells. The mask is built before it replaces Mask.
template <class E, class M, class T>
int32_t DichotomizeCells(const M& m, T Threshold, TBool2DArray& Mask) {
  TBool2DArray mask = BuildOrRaise<E>(m, kMatNoMemoryOnHeap, [&] {
    return TBool2DArray(static_cast<size_t>(m.NrOfColumns()),
                        TBoolArray(static_cast<size_t>(m.NrOfRows()), 0));
  });
  int64_t count = 0;
  VisitMatrixBlock(m, 0, 0, 0, 0, [&](int32_t c, int32_t r, T x) {
    const bool above = QuietGreater(x, Threshold);
    mask[static_cast<size_t>(c - 1)][static_cast<size_t>(r - 1)] = above ? 1 : 0;
    if (above) ++count;
  });
  Mask = std::move(mask);
  return static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
}

// The first cell (columns outer) whose distance |value - Value|, formed in
// double, is smallest; FoundCol and FoundRow are 0 first and stay so when no
// distance is below uc_MaxDouble. Integer cells give their exact distance.
template <class M, class T>
void FindNearestCell(const M& m, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, T Value,
                     int32_t& FoundCol, int32_t& FoundRow) {
  FoundCol = 0;
  FoundRow = 0;
  double best = static_cast<double>(uc_MaxDouble);
  int32_t bc = 0, br = 0;
  VisitMatrixBlock(m, LoCol, LoRow, HiCol, HiRow, [&](int32_t c, int32_t r, T x) {
    const double d = std::fabs(static_cast<double>(x) - static_cast<double>(Value));
    if (std::isless(d, best)) {
      best = d;
      bc = c;
      br = r;
    }
  });
  FoundCol = bc;
  FoundRow = br;
}

// ===================================================================== moments and percentiles

// Skewness and kurtosis of the n values that feed(add) passes to add (feed
// is called twice): the double mean, then the double sums s1..s4 of the
// deviations; Skew and Kurt keep s3 and s4 for a single value or sd = 0,
// otherwise Skew = s3/n/sd^3 and Kurt = s4/n/sd^4 - 3 with sd = sqrt((s2 -
// s1^2/n)/(n - 1)). No values give 0, 0 and N = 0. A floating-point fault
// raises with the outputs at 0.
template <class Feed>
void SkewKurtOfValues(int64_t n, Feed&& feed, double& Skew, double& Kurt, int32_t& N) {
  Skew = 0.0;
  Kurt = 0.0;
  N = 0;
  if (n < 1) return;
  rtl::TFPGuard guard;
  double s = 0.0;
  feed([&](double x) { s += x; });
  const auto nd = static_cast<double>(n);
  const double mean = s / nd;
  double s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0;
  feed([&](double x) {
    const double d = x - mean;
    s1 += d;
    s2 += d * d;
    s3 += d * d * d;
    s4 += d * d * d * d;
  });
  double skew = s3, kurt = s4;
  if (n >= 2) {
    // A radicand below 0 can only be rounding on (nearly) constant data: sd 0.
    const double v = (s2 - s1 * s1 / nd) / (nd - 1.0);
    const double sd = std::isgreater(v, 0.0) ? std::sqrt(v) : 0.0;
    if (sd != 0.0) {
      skew = s3 / nd / (sd * sd * sd);
      kurt = s4 / nd / (sd * sd * sd * sd) - 3.0;
    }
  }
  guard.Check();
  Skew = skew;
  Kurt = kurt;
  N = static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
}

// The nearest-rank percentile of the matrices estimated from SampleSize
// (>= 1) cells of the normalised block (nCols x nRows cells from (LoCol,
// LoRow)) drawn with replacement after reseeding the run-time generator from
// the clock: per draw the column first, then the row; read(c, r) gives the
// cell as a double. 0 when the rank falls among the zeros of the sample.
template <class E, class Read>
double SampledPercentile(const rtl::TComponent& owner, double p, int32_t LoCol, int32_t nCols, int32_t LoRow,
                         int32_t nRows, int32_t SampleSize, Read&& read) {
  const auto rank = static_cast<int32_t>(NearestPercentileRank(SampleSize, p));
  const double q = std::clamp(p, 0.0, 100.0) / 100.0;
  std::vector<double> work = BuildOrRaise<E>(
      owner, kMatNoMemoryOnHeap, [&] { return std::vector<double>(static_cast<size_t>(SampleSize)); });
  rtl::Randomize();
  int64_t zeros = 0, negatives = 0;
  for (double& x : work) {
    const int32_t c = LoCol + rtl::Random(nCols);
    const int32_t r = LoRow + rtl::Random(nRows);
    x = read(c, r);
    if (x == 0.0)
      ++zeros;
    else if (std::isless(x, 0.0))
      ++negatives;
  }
  // A rank among the zeros needs no selection (typical of sparse data).
  const double fNeg = static_cast<double>(negatives) / SampleSize;
  const double fNonPos = static_cast<double>(negatives + zeros) / SampleSize;
  if (q > fNeg && q < fNonPos) return 0.0;
  return QuickSelect(std::span<double>(work), rank, 0, SampleSize - 1);
}

// ===================================================================== edge vectors

// One statistic per column (orHoriz, over the listed rows) or per row
// (orVert, over the listed columns) of a cols x rows matrix; read(c, r) gives
// the cell as a double. The listed indices count from base (1 for TMatrix, 0
// for TIntMatrix); an empty list means all, in order. Edge is resized to the
// number of columns (rows) and written through SetVal. eopMin and eopMax
// start at +-uc_MaxDouble; eopMean divides by the number of rows (columns)
// whatever the number listed; eopStdDev is 0 for fewer than 3 used cells,
// else sqrt((SS - S^2/k)/(k - 1)), a negative variance as 0. Status 0; -2
// when a listed index lies outside (it is skipped); -1, Edge untouched, for
// a nil Edge, an unknown orientation or a matrix without cells.
template <class E, class Read>
int32_t EdgeVectorOf(const rtl::TComponent& owner, int32_t cols, int32_t rows, TOrientation Orientation,
                     TEdgeOp Op, const TIntArray& Indices, int32_t base, TVector* Edge, Read&& read) {
  if (Edge == nullptr || (Orientation != orHoriz && Orientation != orVert) || cols < 1 || rows < 1) return -1;
  const bool horiz = Orientation == orHoriz;
  const int32_t lines = horiz ? cols : rows;
  const int32_t across = horiz ? rows : cols;
  const bool all = Indices.empty();
  const auto listed = all ? static_cast<size_t>(across) : Indices.size();
  auto inside = [&](int32_t j) { return j >= base && int64_t{j} - base < across; };
  int32_t status = 0;
  for (size_t k = 0; !all && k < listed; ++k)
    if (!inside(Indices[k])) status = -2;

  std::vector<double> values = BuildOrRaise<E>(
      owner, kMatNoMemoryOnHeap, [&] { return std::vector<double>(static_cast<size_t>(lines)); });
  {
    rtl::TFPGuard guard;
    for (int32_t line = 1; line <= lines; ++line) {
      double mn = static_cast<double>(uc_MaxDouble), mx = -static_cast<double>(uc_MaxDouble);
      double s = 0.0, ss = 0.0;
      int64_t used = 0;
      for (size_t k = 0; k < listed; ++k) {
        const int32_t j = all ? static_cast<int32_t>(k) + base : Indices[k];
        if (!inside(j)) continue;
        const int32_t other = j - base + 1;
        const double x = horiz ? read(line, other) : read(other, line);
        ++used;
        if (std::isless(x, mn)) mn = x;
        if (std::isgreater(x, mx)) mx = x;
        s += x;
        ss += x * x;
      }
      double v = 0.0;
      switch (Op) {
        case eopMin:
          v = mn;
          break;
        case eopMax:
          v = mx;
          break;
        case eopSum:
          v = s;
          break;
        case eopMean:
          v = s / across;
          break;
        case eopStdDev:
          if (used >= 3) {
            const auto k = static_cast<double>(used);
            const double var = (ss - s * s / k) / (k - 1.0);
            v = std::sqrt(std::isless(var, 0.0) ? 0.0 : var);
          }
          break;
      }
      values[static_cast<size_t>(line - 1)] = v;
    }
    guard.Check();
  }
  Edge->Resize(static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) Edge->SetVal(static_cast<int32_t>(i + 1), values[i]);
  return status;
}

}  // namespace orvo::detail
