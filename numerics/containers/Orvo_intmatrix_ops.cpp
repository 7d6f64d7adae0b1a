// TIntMatrix: counting, copies between the matrix, vectors and arrays,
// filling, searches, statistics, arithmetic, products, reordering, edge
// vectors and the data checksum. The rules that the integer matrix shares
// with TMatrix live in Orvo_matrix_internal.h; what is written here is what
// differs: 32-bit wrapping arithmetic, the sparse paths and the storage
// checks.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_matrix_internal.h"
#include "numerics/elementary/Orvo_math1.h"
#include "numerics/elementary/Orvo_openarrays_nd.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

// Text for failed allocations: it is handed to detail::BuildOrRaise together with the matrix that
// was called, and it is raised directly where a block holds more cells than a 32-bit count can
// express.
constexpr std::string_view kNoMemoryOnHeap = "not enough memory on heap";
// Text raised by both RequireDense overloads. Methods that meet a sparse matrix without raising
// return false, -1, 0 or leave their outputs cleared, so a caller has to know which convention a
// method follows.
constexpr std::string_view kNeedsDense = "operation requires dense storage";

using detail::WrapAdd;
using detail::WrapMul;
using detail::WrapSub;

// A double rounded to the nearest integer (halves to even), of which the low
// 32 bits are kept. NaN, infinities and values beyond the 64-bit range raise
// EInvalidOp.
int32_t RoundLow32(double x) {
  const int64_t r = rtl::Round(static_cast<long double>(x));
  // The unsigned casts reduce modulo 2^64 and then 2^32, and the last one reinterprets the bit
  // pattern as signed. 4294967297.0 (2^32 + 1) gives 1, and -1.0 stays -1; for the rounding before
  // it, 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(r)));
}

// Identity converter for the copy helpers, which take a per-value conversion; RoundLow32 and
// AsDouble fill the same place when the element types differ.
int32_t Same(int32_t x) { return x; }

double AsDouble(int32_t x) { return static_cast<double>(x); }

// A cols x rows block of wrapping products, columns outer, computed before any
// result is written.
template <class Cell>
std::vector<int32_t> ProductBlock(const TIntMatrix& owner, int32_t cols, int32_t rows, Cell&& cell) {
  // The sizes are widened before multiplying, because 50000 x 50000 = 2500000000 no longer fits
  // int32_t. A failed allocation is raised on owner before any result has been touched.
  std::vector<int32_t> b = detail::BuildOrRaise<EOrvoMatrixError>(owner, kNoMemoryOnHeap, [&] {
    return std::vector<int32_t>(static_cast<size_t>(cols) * static_cast<size_t>(rows));
  });
  // Cell (c, r) lands at index (c - 1) * rows + (r - 1): with 2 rows, cell (2, 1) is element 2.
  // WriteBlock and WriteVector read the block back in this order, so the loops must stay in step.
  size_t k = 0;
  for (int32_t c = 1; c <= cols; ++c)
    for (int32_t r = 1; r <= rows; ++r) b[k++] = cell(c, r);
  return b;
}

// Resizes Res to the block and writes it through SetVal (OnChange per cell;
// handlers may resize Res meanwhile, SetVal drops what falls outside).
void WriteBlock(TIntMatrix& Res, const std::vector<int32_t>& b, int32_t cols, int32_t rows) {
  // The new size must be set before the writes, since SetVal ignores cells outside the current
  // bounds.
  Res.Resize(cols, rows);
  size_t k = 0;
  for (int32_t c = 1; c <= cols; ++c)
    for (int32_t r = 1; r <= rows; ++r) Res.SetVal(c, r, b[k++]);
}

// Writes a one-column ProductBlock into a vector. The block counts from 0 and SetVal from 1, hence
// i + 1; each SetVal notifies through Changed(), so a handler runs while later elements still hold
// their old values.
void WriteVector(TIntVector& Res, const std::vector<int32_t>& v) {
  Res.SetNrOfElem(static_cast<int32_t>(v.size()));
  for (size_t i = 0; i < v.size(); ++i) Res.SetVal(static_cast<int32_t>(i + 1), v[i]);
}

}  // namespace

// Guard for methods that index FCells directly, which is where a dense matrix keeps its values; a
// sparse one keeps them in FEntries. It is called first, so nothing has been modified when it
// raises.
void TIntMatrix::RequireDense() const {
  if (FSparse) RaiseComponentError<EOrvoMatrixError>(*this, kNeedsDense);
}

// Checks the storage of an operand but raises on this matrix, so the error names the component
// whose method was called.
void TIntMatrix::RequireDense(const TIntMatrix& Operand) const {
  if (Operand.FSparse) RaiseComponentError<EOrvoMatrixError>(*this, kNeedsDense);
}

// ---------------------------------------------------------------- counting, masks, means

int32_t TIntMatrix::CountValues(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LowLim,
                                int32_t HighLim) const {
  RequireDense();
  return detail::CountCellsInRange(*this, LoCol, HiCol, LoRow, HiRow, LowLim, HighLim);
}

// Counts the cells in which no bit of Mask is set. With Mask 1 the value 6 counts (binary 110,
// lowest bit clear), with Mask 2 it does not; with Mask 0 every visited cell counts.
int32_t TIntMatrix::CountMaskedZeros(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                                     uint32_t Mask) const {
  RequireDense();
  int64_t count = 0;
  detail::VisitMatrixBlock(*this, LoCol, LoRow, HiCol, HiRow, [&](int32_t, int32_t, int32_t x) {
    // The cast makes a negative value take part as its 32-bit pattern: -1 has all bits set and so
    // counts only for Mask 0.
    if ((static_cast<uint32_t>(x) & Mask) == 0) ++count;
  });
  // A block can hold more cells than int32_t can express, so the count runs in 64 bits and is
  // capped at 2147483647 instead of wrapping.
  return static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
}

int32_t TIntMatrix::Dichotomize(int32_t Threshold, TBool2DArray& Mask) const {
  RequireDense();
  return detail::DichotomizeCells<EOrvoMatrixError>(*this, Threshold, Mask);
}

// Writes one mean per row for dimY and one per column for dimX. A null Vec or another Dims value
// ends the call silently, but only after the storage check, so a sparse matrix raises even then.
void TIntMatrix::MeanVec(TDims Dims, TVector* Vec) const {
  RequireDense();
  if (Vec == nullptr || (Dims != dimX && Dims != dimY)) return;
  const bool rows = Dims == dimY;
  const int32_t lines = rows ? FNrOfRows : FNrOfColumns;
  const int32_t across = rows ? FNrOfColumns : FNrOfRows;
  // All means are collected before Vec is resized: a failed allocation leaves Vec as it was, and
  // its change handlers run only once the matrix has been read completely.
  std::vector<double> means = detail::BuildOrRaise<EOrvoMatrixError>(
      *this, kNoMemoryOnHeap, [&] { return std::vector<double>(static_cast<size_t>(lines)); });
  for (int32_t i = 1; i <= lines; ++i) {
    // The sum is a double and does not wrap as Sum does: two cells of 2147483647 have the mean
    // 2147483647, whereas their 32-bit sum would be -2.
    double s = 0.0;
    // The roles of i and j swap with the direction: i is the line being averaged, j runs across
    // it. CellIndex takes the column first, so a row mean reads (j, i) and a column mean (i, j).
    for (int32_t j = 1; j <= across; ++j)
      s += static_cast<double>(rows ? FCells[CellIndex(j, i)] : FCells[CellIndex(i, j)]);
    means[static_cast<size_t>(i - 1)] = s / across;
  }
  Vec->Resize(lines);
  for (int32_t i = 1; i <= lines; ++i) Vec->SetVal(i, means[static_cast<size_t>(i - 1)]);
}

std::string TIntMatrix::CRCofData() const {
  RequireDense();
  // Only cell values are fed in, not the dimensions: a 2 x 3 and a 3 x 2 matrix with the same
  // storage sequence give the same text, as does a TIntVector holding that sequence.
  detail::TLaneCRC<4> crc;
  for (int32_t v : FCells) crc.Add(v);  // storage order: column by column
  return crc.Text();
}

// ---------------------------------------------------------------- copies out of the matrix

void TIntMatrix::CopyRowToVec(TIntVector* Vec, int32_t Row, int32_t LoCol, int32_t HiCol) const {
  detail::CopyLineToVec(*this, Vec, true, Row, LoCol, HiCol);
}

// Unlike the overload without DestIx, this one refuses sparse storage with an exception before the
// copy begins. The true passed on selects a row; the column copies pass false.
void TIntMatrix::CopyRowToVec(TIntVector* Vec, int32_t Row, int32_t LoCol, int32_t HiCol,
                              int32_t DestIx) const {
  RequireDense();
  detail::CopyLineToVec(*this, Vec, true, Row, LoCol, HiCol, DestIx);
}

void TIntMatrix::CopyColToVec(TIntVector* Vec, int32_t Col, int32_t LoRow, int32_t HiRow) const {
  detail::CopyLineToVec(*this, Vec, false, Col, LoRow, HiRow);
}

void TIntMatrix::CopyColToVec(TIntVector* Vec, int32_t Col, int32_t LoRow, int32_t HiRow,
                              int32_t DestIx) const {
  RequireDense();
  detail::CopyLineToVec(*this, Vec, false, Col, LoRow, HiRow, DestIx);
}

void TIntMatrix::CopyColTo1DArray(TIntArray& Arr, int32_t Col, int32_t LoRow, int32_t HiRow,
                                  int32_t DestIx) const {
  detail::CopyLineTo1DArray(*this, Arr, false, Col, LoRow, HiRow, DestIx);
}

void TIntMatrix::CopyRowTo1DArray(TIntArray& Arr, int32_t Row, int32_t LoCol, int32_t HiCol,
                                  int32_t DestIx) const {
  detail::CopyLineTo1DArray(*this, Arr, true, Row, LoCol, HiCol, DestIx);
}

// Each cell passes through AsDouble, which is exact, since a double represents every 32-bit
// integer.
int32_t TIntMatrix::CopyToArray(TDouble2DArray& Arr, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                                int32_t HiRow, int32_t DestCol, int32_t DestRow) const {
  RequireDense();
  return detail::CopyBlockToArray(*this, Arr, LoCol, LoRow, HiCol, HiRow, DestCol, DestRow, AsDouble);
}

int32_t TIntMatrix::CopyToArray(TInt2DArray& Arr, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                int32_t DestCol, int32_t DestRow) const {
  RequireDense();
  return detail::CopyBlockToArray(*this, Arr, LoCol, LoRow, HiCol, HiRow, DestCol, DestRow, Same);
}

// An empty Arr is answered with -1 and stays empty. Any other Arr is replaced as a whole, so its
// previous shape does not matter; the result has the column as first index and the row as second,
// both from 0.
int32_t TIntMatrix::DuplicateDataAsArray(TInt2DArray& Arr) const {
  RequireDense();
  if (Arr.empty()) return -1;
  TInt2DArray a = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    TInt2DArray r(static_cast<size_t>(FNrOfColumns));
    for (int32_t c = 0; c < FNrOfColumns; ++c) {
      // Columns lie one after another in FCells, so column c (from 0) starts at c * FNrOfRows:
      // with 4 rows, column 2 starts at element 8. The widening to ptrdiff_t keeps that product
      // out of 32 bits.
      const auto from = FCells.begin() + static_cast<ptrdiff_t>(c) * FNrOfRows;
      r[static_cast<size_t>(c)].assign(from, from + FNrOfRows);
    }
    return r;
  });
  // The copy is built aside and moved in at the end, so Arr keeps its old content if memory runs
  // out halfway.
  Arr = std::move(a);
  return 0;
}

// ---------------------------------------------------------------- copies into the matrix

int32_t TIntMatrix::CopyFromArray(const TDoubleArray& Arr, int32_t Lo, int32_t Hi, int32_t DestCol,
                                  int32_t DestRow, bool ColumnWise) {
  // RoundLow32 converts each copied value, so a NaN or a value beyond the 64-bit range raises
  // EInvalidOp out of this call, while one beyond only the 32-bit range is reduced to its low 32
  // bits.
  return detail::CopyFrom1DArrayInto(*this, Arr, Lo, Hi, DestCol, DestRow, ColumnWise, RoundLow32);
}

int32_t TIntMatrix::CopyFromArray(const TIntArray& Arr, int32_t Lo, int32_t Hi, int32_t DestCol,
                                  int32_t DestRow, bool ColumnWise) {
  return detail::CopyFrom1DArrayInto(*this, Arr, Lo, Hi, DestCol, DestRow, ColumnWise, Same);
}

int32_t TIntMatrix::CopyFromArray(const TDouble2DArray& Arr, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                                  int32_t HiRow, int32_t DestCol, int32_t DestRow) {
  return detail::CopyFrom2DArrayInto(*this, Arr, LoCol, LoRow, HiCol, HiRow, DestCol, DestRow, RoundLow32);
}

int32_t TIntMatrix::CopyFromArray(const TInt2DArray& Arr, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                                  int32_t HiRow, int32_t DestCol, int32_t DestRow) {
  return detail::CopyFrom2DArrayInto(*this, Arr, LoCol, LoRow, HiCol, HiRow, DestCol, DestRow, Same);
}

// ---------------------------------------------------------------- filling and searching

void TIntMatrix::Fill(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t Value) {
  // Sparse storage is left untouched without an error, here and in FillDiag, whereas FillSerial
  // raises.
  if (FSparse) return;
  detail::FillDenseBlock(*this, FCells, LoCol, HiCol, LoRow, HiRow, Value);
}

void TIntMatrix::FillDiag(int32_t Value) {
  if (FSparse) return;
  detail::FillDenseDiag(*this, FCells, Value);
}

// Numbers the cells in storage order, down each column and then on to the next. First 1 and Step 1
// on a 2 x 2 matrix put 1, 2 into column 1 and 3, 4 into column 2.
void TIntMatrix::FillSerial(int32_t First, int32_t Step) {
  RequireDense();
  int32_t v = First;
  for (int32_t& x : FCells) {
    x = v;
    // The step is also taken after the last cell, so even a series that just fits may pass the
    // 32-bit limit here; WrapAdd keeps that defined, going from 2147483647 to -2147483648.
    v = WrapAdd(v, Step);
  }
}

int32_t TIntMatrix::FindInSortedColumn(int32_t Col, bool Ascending, int32_t Value) const {
  RequireDense();
  // Rows count from 1, so 0 cannot be mistaken for a position in the column.
  if (Col < 1 || Col > FNrOfColumns) return 0;
  // A column is contiguous in FCells, so its first index is computed once and row r is found at
  // base + r - 1. The column must already be sorted in the direction given by Ascending, or
  // bisection can miss the value.
  const size_t base = CellIndex(Col, 1);
  // Integers convert to double exactly, and so do their differences: the
  // bisection decides as integer comparisons would.
  return detail::BisectSorted(FNrOfRows, Ascending, static_cast<double>(Value), [&](int32_t r) {
    return static_cast<double>(FCells[base + static_cast<size_t>(r - 1)]);
  });
}

void TIntMatrix::Find(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t Value, int32_t& Col,
                      int32_t& Row) const {
  // Both outputs are cleared first, so a sparse matrix leaves 0, 0, which names no cell because
  // indices start at 1.
  Col = 0;
  Row = 0;
  if (FSparse) return;
  detail::FindNearestCell(*this, LoCol, HiCol, LoRow, HiRow, Value, Col, Row);
}

// ---------------------------------------------------------------- statistics

int32_t TIntMatrix::Sum(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const {
  int32_t s = 0;
  if (FSparse) {
    // The bounds are by-value parameters and are corrected in place, so the comparisons below see
    // a valid range and the caller's variables do not change.
    MakeValidColRange(LoCol, HiCol);
    MakeValidRowRange(LoRow, HiRow);
    // Absent cells are 0 and add nothing, so the stored entries alone give the full sum. Each
    // entry is tested against the block, so their order does not matter.
    for (const TSparseEntry& e : FEntries)
      if (e.Col >= LoCol && e.Col <= HiCol && e.Row >= LoRow && e.Row <= HiRow) s = WrapAdd(s, e.Value);
    return s;
  }
  detail::VisitMatrixBlock(*this, LoCol, LoRow, HiCol, HiRow,
                           [&](int32_t, int32_t, int32_t x) { s = WrapAdd(s, x); });
  return s;
}

int32_t TIntMatrix::Trace() const {
  int32_t s = 0;
  if (FSparse) {
    // A sparse matrix is judged square by its bounding box: entries reaching column 3 but only row
    // 2 give 0. The same 0 stands for an empty or non-square matrix and for a diagonal that really
    // sums to 0.
    if (FEntries.empty() || FBox.HiCol != FBox.HiRow) return 0;
    for (const TSparseEntry& e : FEntries)
      if (e.Col == e.Row) s = WrapAdd(s, e.Value);
    return s;
  }
  if (FNrOfColumns != FNrOfRows || FNrOfColumns < 1) return 0;
  for (int32_t i = 1; i <= FNrOfColumns; ++i) s = WrapAdd(s, FCells[CellIndex(i, i)]);
  return s;
}

void TIntMatrix::MeanVar(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Mean,
                         double& Variance) const {
  Mean = 0.0;
  Variance = 0.0;
  // The ranges are corrected before BlockCells counts, so that n matches the cells visited below;
  // n is the divisor behind the mean, and a block without cells returns with both outputs at 0.
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  const int64_t n = detail::BlockCells(LoCol, LoRow, HiCol, HiRow);
  if (n == 0) return;
  rtl::TFPGuard guard;
  // Sums of values and of squares in one pass are all MeanVarOfSums needs. As doubles they do not
  // wrap, though large squares are rounded: the square of a 32-bit value can need more than the 53
  // bits a double holds.
  double s = 0.0, ss = 0.0;
  detail::VisitMatrixBlock(*this, LoCol, LoRow, HiCol, HiRow, [&](int32_t, int32_t, int32_t v) {
    const auto x = static_cast<double>(v);
    s += x;
    ss += x * x;
  });
  detail::MeanVarOfSums(guard, s, ss, n, Mean, Variance);
}

double TIntMatrix::GeometricMean(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const {
  if (FSparse) return 0.0;
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  // The helper owns the accumulation: it gets the number of cells and a callback, and calls that
  // callback with its own add function, through which the visitor passes each cell. Sparse storage
  // has already returned 0.0, here and in HarmonicMean.
  return detail::GeometricMeanOf<EOrvoMatrixError>(
      *this, detail::BlockCells(LoCol, LoRow, HiCol, HiRow), [&](auto&& add) {
        detail::VisitMatrixBlock(*this, LoCol, LoRow, HiCol, HiRow,
                                 [&](int32_t, int32_t, int32_t x) { add(static_cast<double>(x)); });
      });
}

double TIntMatrix::HarmonicMean(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const {
  if (FSparse) return 0.0;
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  return detail::HarmonicMeanOf<EOrvoMatrixError>(
      *this, detail::BlockCells(LoCol, LoRow, HiCol, HiRow), [&](auto&& add) {
        detail::VisitMatrixBlock(*this, LoCol, LoRow, HiCol, HiRow,
                                 [&](int32_t, int32_t, int32_t x) { add(static_cast<double>(x)); });
      });
}

// Shared by SkewKurt and SkewKurtSample. N is handed back besides the two results because the
// sample correction depends on the number of values.
void TIntMatrix::SkewKurtIntern(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Skew,
                                double& Kurt, int32_t& N) const {
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  detail::SkewKurtOfValues(
      detail::BlockCells(LoCol, LoRow, HiCol, HiRow),
      [&](auto&& add) {
        detail::VisitMatrixBlock(*this, LoCol, LoRow, HiCol, HiRow,
                                 [&](int32_t, int32_t, int32_t x) { add(static_cast<double>(x)); });
      },
      Skew, Kurt, N);
}

void TIntMatrix::SkewKurt(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Skew,
                          double& Kurt) const {
  int32_t n = 0;
  SkewKurtIntern(LoCol, LoRow, HiCol, HiRow, Skew, Kurt, n);
}

void TIntMatrix::SkewKurtSample(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Skew,
                                double& Kurt) const {
  int32_t n = 0;
  // The corrected values are formed in locals, so Skew and Kurt receive only the final figures and
  // never the uncorrected intermediate ones.
  double skew = 0.0, kurt = 0.0;
  SkewKurtIntern(LoCol, LoRow, HiCol, HiRow, skew, kurt, n);
  detail::SampleSkewKurt(n, skew, kurt);
  Skew = skew;
  Kurt = kurt;
}

bool TIntMatrix::Quartiles(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Q1, double& Q2,
                           double& Q3) const {
  // The outputs are cleared before the storage check, so a false result for a sparse matrix comes
  // with three zeros.
  Q1 = Q2 = Q3 = 0.0;
  if (FSparse) return false;
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  const int64_t n = detail::BlockCells(LoCol, LoRow, HiCol, HiRow);
  // The sort counts in 32 bits: a larger copy cannot be used.
  if (n > std::numeric_limits<int32_t>::max()) RaiseComponentError<EOrvoMatrixError>(*this, kNoMemoryOnHeap);
  // Only the room is reserved here, under the allocation guard; the vector stays empty. The
  // visitor then appends at most n values, so push_back needs no further memory.
  std::vector<int32_t> s = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    std::vector<int32_t> w;
    w.reserve(static_cast<size_t>(n));
    return w;
  });
  detail::VisitMatrixBlock(*this, LoCol, LoRow, HiCol, HiRow,
                           [&](int32_t, int32_t, int32_t x) { s.push_back(x); });
  // QuartilesOfSorted needs ordered input. The sort works on the copy, so the cells keep their
  // places.
  SortArray(std::span<int32_t>(s), true);
  detail::QuartilesOfSorted(std::span<const int32_t>(s), Q1, Q2, Q3);
  return true;
}

double TIntMatrix::Percentile(double P, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const {
  if (FSparse) return 0.0;
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  const int64_t n = detail::BlockCells(LoCol, LoRow, HiCol, HiRow);
  // A NaN P raises here, before any work.
  const auto rank = static_cast<int32_t>(detail::NearestPercentileRank(n, P));
  if (n > std::numeric_limits<int32_t>::max()) RaiseComponentError<EOrvoMatrixError>(*this, kNoMemoryOnHeap);
  std::vector<double> work = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    std::vector<double> w;
    w.reserve(static_cast<size_t>(n));
    return w;
  });
  detail::VisitMatrixBlock(*this, LoCol, LoRow, HiCol, HiRow,
                           [&](int32_t, int32_t, int32_t x) { work.push_back(static_cast<double>(x)); });
  // Only one ranked value is needed, so selection replaces a full sort. It rearranges what it
  // works on, which is why it gets the copy, with 0 and size - 1 as the inclusive bounds.
  return QuickSelect(std::span<double>(work), rank, 0, static_cast<int32_t>(work.size() - 1));
}

double TIntMatrix::Percentile(double P, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                              int32_t SampleSize) const {
  if (FSparse) return 0.0;
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  const int32_t nCols = HiCol - LoCol + 1;
  const int32_t nRows = HiRow - LoRow + 1;
  const int64_t n = int64_t{nCols} * nRows;
  // Sampling pays only when the block is larger than the sample. For 10 x 20 = 200 cells a
  // SampleSize of 200 goes to the exact overload and 199 is sampled; a SampleSize below 1 also
  // means exact.
  if (SampleSize < 1 || n <= SampleSize) return Percentile(P, LoCol, LoRow, HiCol, HiRow);
  return detail::SampledPercentile<EOrvoMatrixError>(
      *this, P, LoCol, nCols, LoRow, nRows, SampleSize,
      [&](int32_t c, int32_t r) { return static_cast<double>(FCells[CellIndex(c, r)]); });
}

void TIntMatrix::MinMax(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, int32_t& Min,
                        int32_t& Max) const {
  // The search starts with the limits crossed, so the first ordinary value replaces both. If no
  // value is taken, as with a sparse matrix without entries in the block, Min stays 2147483647 and
  // Max -2147483647, and Min > Max shows it.
  int32_t lo = std::numeric_limits<int32_t>::max();
  int32_t hi = -std::numeric_limits<int32_t>::max();
  auto take = [&](int32_t x) {
    if (x < lo) lo = x;
    if (x > hi) hi = x;
  };
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  if (FSparse) {
    // Only the stored entries: the absent cells (0) take no part.
    for (const TSparseEntry& e : FEntries)
      if (e.Col >= LoCol && e.Col <= HiCol && e.Row >= LoRow && e.Row <= HiRow) take(e.Value);
  } else {
    detail::VisitMatrixBlock(*this, LoCol, LoRow, HiCol, HiRow,
                             [&](int32_t, int32_t, int32_t x) { take(x); });
  }
  Min = lo;
  Max = hi;
}

// ---------------------------------------------------------------- arithmetic

bool TIntMatrix::Add(const TIntMatrix* Other) {
  if (Other == nullptr || FSparse) return false;
  if (Other->FSparse) {
    // The sparse operand need not have the same size; its bounding box only has to fit. This check
    // also keeps every CellIndex below within FCells, so it must come before the loop.
    if (Other->FBox.HiCol > FNrOfColumns || Other->FBox.HiRow > FNrOfRows) return false;
    for (const TSparseEntry& e : Other->FEntries) {
      int32_t& x = FCells[CellIndex(e.Col, e.Row)];
      x = WrapAdd(x, e.Value);
    }
  } else {
    if (Other->FNrOfColumns != FNrOfColumns || Other->FNrOfRows != FNrOfRows) return false;
    // Equal dimensions mean equal storage order, so the cells pair up by plain index. Adding a
    // matrix to itself works too, since each element is read before it is replaced.
    for (size_t i = 0; i < FCells.size(); ++i) FCells[i] = WrapAdd(FCells[i], Other->FCells[i]);
  }
  // One notification after the whole update: handlers see the finished matrix, and the rejected
  // cases above return without any event.
  Changed();
  return true;
}

bool TIntMatrix::Subtract(const TIntMatrix* Other) {
  // The order of checks decides the outcome: sparse storage here raises even for a null Other, a
  // null Other returns false, and only then is the operand's storage examined.
  RequireDense();
  if (Other == nullptr) return false;
  RequireDense(*Other);
  if (Other->FNrOfColumns != FNrOfColumns || Other->FNrOfRows != FNrOfRows) return false;
  for (size_t i = 0; i < FCells.size(); ++i) FCells[i] = WrapSub(FCells[i], Other->FCells[i]);
  Changed();
  return true;
}

void TIntMatrix::SMult(int32_t Factor) {
  RequireDense();
  for (int32_t& x : FCells) x = WrapMul(x, Factor);
  Changed();
}

void TIntMatrix::SAdd(int32_t Value) {
  RequireDense();
  for (int32_t& x : FCells) x = WrapAdd(x, Value);
  Changed();
}

// ---------------------------------------------------------------- products

bool TIntMatrix::Multiply(const TIntMatrix* B, TIntMatrix* Res) {
  RequireDense();
  if (B == nullptr || Res == nullptr) return false;
  RequireDense(*B);
  if (FNrOfColumns != B->FNrOfRows) return false;
  // The result size is fixed before WriteBlock resizes Res, which matters when Res is one of the
  // operands.
  const int32_t cols = B->FNrOfColumns, rows = FNrOfRows;
  const std::vector<int32_t> p = ProductBlock(*this, cols, rows, [&](int32_t c, int32_t r) {
    int32_t s = 0;
    for (int32_t k = 1; k <= FNrOfColumns; ++k)
      s = WrapAdd(s, WrapMul(FCells[CellIndex(k, r)], B->FCells[B->CellIndex(c, k)]));
    return s;
  });
  WriteBlock(*Res, p, cols, rows);
  Changed();
  return true;
}

// Res = this * transpose(B), without building the transpose: B is read as (k, c), along its row c.
// The column counts must therefore agree, and Res gets one column per row of B.
bool TIntMatrix::MultiplyTransposed(const TIntMatrix* B, TIntMatrix* Res) {
  RequireDense();
  if (B == nullptr || Res == nullptr) return false;
  RequireDense(*B);
  if (FNrOfColumns != B->FNrOfColumns) return false;
  const int32_t cols = B->FNrOfRows, rows = FNrOfRows;
  const std::vector<int32_t> p = ProductBlock(*this, cols, rows, [&](int32_t c, int32_t r) {
    int32_t s = 0;
    for (int32_t k = 1; k <= FNrOfColumns; ++k)
      s = WrapAdd(s, WrapMul(FCells[CellIndex(k, r)], B->FCells[B->CellIndex(k, c)]));
    return s;
  });
  WriteBlock(*Res, p, cols, rows);
  Changed();
  return true;
}

// Res = transpose(this) * B: column r of this matrix runs against column c of B, so the row counts
// must agree. For 3 columns here and 2 in B, Res has 2 columns and 3 rows.
bool TIntMatrix::TransposeAndMultiply(const TIntMatrix* B, TIntMatrix* Res) const {
  RequireDense();
  if (B == nullptr || Res == nullptr) return false;
  RequireDense(*B);
  if (FNrOfRows != B->FNrOfRows) return false;
  const int32_t cols = B->FNrOfColumns, rows = FNrOfColumns;
  const std::vector<int32_t> p = ProductBlock(*this, cols, rows, [&](int32_t c, int32_t r) {
    int32_t s = 0;
    for (int32_t k = 1; k <= FNrOfRows; ++k)
      s = WrapAdd(s, WrapMul(FCells[CellIndex(r, k)], B->FCells[B->CellIndex(c, k)]));
    return s;
  });
  WriteBlock(*Res, p, cols, rows);
  return true;
}

// Multiplies cell by cell, not as a matrix product, so both dimensions must match and Res takes
// the same size.
bool TIntMatrix::EMult(const TIntMatrix* B, TIntMatrix* Res) {
  RequireDense();
  if (B == nullptr || Res == nullptr) return false;
  RequireDense(*B);
  if (FNrOfColumns != B->FNrOfColumns || FNrOfRows != B->FNrOfRows) return false;
  const std::vector<int32_t> p = ProductBlock(*this, FNrOfColumns, FNrOfRows, [&](int32_t c, int32_t r) {
    return WrapMul(FCells[CellIndex(c, r)], B->FCells[B->CellIndex(c, r)]);
  });
  WriteBlock(*Res, p, FNrOfColumns, FNrOfRows);
  Changed();
  return true;
}

bool TIntMatrix::Multiply(const TIntVector* Vec, TIntVector* Res) {
  RequireDense();
  if (Vec == nullptr || Res == nullptr || FNrOfColumns != Vec->NrOfElem()) return false;
  // The result is handled as a block of one column: the first argument is always 1 and is ignored,
  // the second is the row. Vec is read completely before Res is written, so the two may be the
  // same vector.
  const std::vector<int32_t> p = ProductBlock(*this, 1, FNrOfRows, [&](int32_t, int32_t r) {
    int32_t s = 0;
    for (int32_t k = 1; k <= FNrOfColumns; ++k)
      s = WrapAdd(s, WrapMul(FCells[CellIndex(k, r)], Vec->GetVal(k)));
    return s;
  });
  WriteVector(*Res, p);
  Changed();
  return true;
}

bool TIntMatrix::TransposeAndMultiply(const TIntVector* Vec, TIntVector* Res) const {
  RequireDense();
  if (Vec == nullptr || Res == nullptr || FNrOfRows != Vec->NrOfElem()) return false;
  // Here the rows of the one-column block stand for the columns of this matrix, so the second
  // argument is used as a column index. Each result element is the product of one column with Vec.
  const std::vector<int32_t> p = ProductBlock(*this, 1, FNrOfColumns, [&](int32_t, int32_t c) {
    int32_t s = 0;
    for (int32_t k = 1; k <= FNrOfRows; ++k) s = WrapAdd(s, WrapMul(FCells[CellIndex(c, k)], Vec->GetVal(k)));
    return s;
  });
  WriteVector(*Res, p);
  return true;
}

// ---------------------------------------------------------------- reordering and edge vectors

void TIntMatrix::SortRows(int32_t KeyCol, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                          int32_t HiRow) {
  RequireDense();
  // The helper receives FCells beside the matrix because the reordering works on dense storage.
  // The other reordering methods follow the same pattern, each refusing a sparse matrix first.
  detail::SortDenseRows(*this, FCells, KeyCol, Ascending, LoCol, LoRow, HiCol, HiRow);
}

void TIntMatrix::SortCols(int32_t KeyRow, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                          int32_t HiRow) {
  RequireDense();
  detail::SortDenseCols(*this, FCells, KeyRow, Ascending, LoCol, LoRow, HiCol, HiRow);
}

void TIntMatrix::MirrorColumns() {
  RequireDense();
  detail::MirrorDenseColumns(*this, FCells);
}

void TIntMatrix::MirrorRows() {
  RequireDense();
  detail::MirrorDenseRows(*this, FCells);
}

void TIntMatrix::ExchangeColumns(int32_t C1, int32_t C2) {
  RequireDense();
  detail::ExchangeDenseColumns(*this, FCells, C1, C2);
}

void TIntMatrix::ExchangeRows(int32_t R1, int32_t R2) {
  RequireDense();
  detail::ExchangeDenseRows(*this, FCells, R1, R2);
}

int32_t TIntMatrix::EdgeVector(TOrientation Orientation, TEdgeOp EdgeOp, TVector* Vec) const {
  // The empty index array stands for a call without an explicit index list; both overloads thus
  // share one path and its return codes.
  return EdgeVector(Orientation, EdgeOp, TIntArray{}, Vec);
}

int32_t TIntMatrix::EdgeVector(TOrientation Orientation, TEdgeOp EdgeOp, const TIntArray& Index,
                               TVector* Vec) const {
  // Sparse storage is reported by the return value -1, not by an exception, because the cell
  // reader below goes straight to FCells.
  if (FSparse) return -1;
  // A square of a 32-bit value in double is its exact square rounded once,
  // so the double rule of TMatrix gives the exact sum of squares here.
  return detail::EdgeVectorOf<EOrvoMatrixError>(
      *this, FNrOfColumns, FNrOfRows, Orientation, EdgeOp, Index, 0, Vec,
      [&](int32_t c, int32_t r) { return static_cast<double>(FCells[CellIndex(c, r)]); });
}

}  // namespace orvo
