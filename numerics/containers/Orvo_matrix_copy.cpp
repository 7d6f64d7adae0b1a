// TMatrix: copies between the matrix and vectors, arrays and other matrices.
// Every target position is computed in 64 bits, so that a destination near
// the end of the 32-bit range drops the cells instead of wrapping around.
#include <algorithm>
#include <string_view>
#include <type_traits>
#include <utility>

#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_matrix_internal.h"
#include "numerics/elementary/Orvo_openarrays_nd.h"

namespace orvo {

namespace {

// Moves cells between a matrix and vectors, arrays or other matrices. Row, column and array
// transfers only fix an orientation or a converter and leave the work to shared templates in
// detail. Matrix sources all pass through CopyBlock, vector sources through the CopyFromVec that
// takes a TDims. Those two test each target with Inside, write it with SetVal and call Changed
// once at the end; the array-to-matrix templates call SetVal per cell and no Changed themselves.
constexpr std::string_view kNoMemoryOnHeap = "not enough memory on heap";

}  // namespace

// ---------------------------------------------------------------- to vectors

void TMatrix::CopyRowToVec(TVector* Vec, int32_t Row, int32_t LoCol, int32_t HiCol) const {
  // The flag true fixes the row and lets the column run. The range is cut to the vector's length:
  // columns 3..7 into 3 elements copy only 3..5, since 3 + 3 - 1 = 5.
  detail::CopyLineToVec(*this, Vec, true, Row, LoCol, HiCol);
}

void TMatrix::CopyRowToVec(TVector* Vec, int32_t Row, int32_t LoCol, int32_t HiCol,
                           int32_t DestIx) const {
  // With DestIx, targets below 1 are skipped one by one: columns 1..4 at DestIx -1 put columns 3
  // and 4 into elements 1 and 2. If DestIx lies past the end, Vec keeps its old contents instead
  // of being zeroed.
  detail::CopyLineToVec(*this, Vec, true, Row, LoCol, HiCol, DestIx);
}

void TMatrix::CopyColToVec(TVector* Vec, int32_t Col, int32_t LoRow, int32_t HiRow) const {
  detail::CopyLineToVec(*this, Vec, false, Col, LoRow, HiRow);
}

void TMatrix::CopyColToVec(TVector* Vec, int32_t Col, int32_t LoRow, int32_t HiRow,
                           int32_t DestIx) const {
  detail::CopyLineToVec(*this, Vec, false, Col, LoRow, HiRow, DestIx);
}

// ---------------------------------------------------------------- to arrays

void TMatrix::CopyColTo1DArray(TDoubleArray& Dest, int32_t Col, int32_t LoRow, int32_t HiRow,
                               int32_t DestIx) const {
  // DestIx counts from 0 here, whereas the vector copies count from 1.
  detail::CopyLineTo1DArray(*this, Dest, false, Col, LoRow, HiRow, DestIx);
}

void TMatrix::CopyRowTo1DArray(TDoubleArray& Dest, int32_t Row, int32_t LoCol, int32_t HiCol,
                               int32_t DestIx) const {
  detail::CopyLineTo1DArray(*this, Dest, true, Row, LoCol, HiCol, DestIx);
}

int32_t TMatrix::DuplicateDataAsArray(TDouble2DArray& Dest) const {
  // An empty Dest is refused with -1; otherwise the assignment replaces it whole, so its old
  // extents don't matter.
  if (Dest.empty()) return -1;
  Dest = CellsToArray();
  return 0;
}

int32_t TMatrix::CopyToArray(TDouble2DArray& Dest, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                             int32_t HiRow, int32_t DestCol, int32_t DestRow) const {
  // The block is cut at the array's edge: columns 1..5 into a Dest of 4 columns at DestCol 2 copy
  // only columns 1 and 2.
  return detail::CopyBlockToArray(*this, Dest, LoCol, LoRow, HiCol, HiRow, DestCol, DestRow,
                                  [](double v) { return v; });
}

int32_t TMatrix::CopyToArray(TInt2DArray& Dest, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                             int32_t HiRow, int32_t DestCol, int32_t DestRow) const {
  return detail::CopyBlockToArray(*this, Dest, LoCol, LoRow, HiCol, HiRow, DestCol, DestRow,
                                  [](double v) { return detail::Convert<int32_t>(v); });
}

// ---------------------------------------------------------------- from matrices

template <bool Snapshot, class Read>
void TMatrix::CopyBlock(int32_t srcCols, int32_t srcRows, Read&& read, int32_t LoCol,
                        int32_t LoRow, int32_t HiCol, int32_t HiRow, int32_t DestCol,
                        int32_t DestRow) {
  // Each bound is clamped separately, so a block wholly outside still yields an edge cell: columns
  // 8..9 of a 5-column source become 5..5. The pair (0, 0) therefore means the first column, not
  // all of them as in the array copies.
  LoCol = detail::ClampIndex(LoCol, 1, srcCols);
  HiCol = detail::ClampIndex(HiCol, 1, srcCols);
  LoRow = detail::ClampIndex(LoRow, 1, srcRows);
  HiRow = detail::ClampIndex(HiRow, 1, srcRows);
  if (LoCol > HiCol) std::swap(LoCol, HiCol);
  if (LoRow > HiRow) std::swap(LoRow, HiRow);
  const int64_t nRows = int64_t{HiRow} - LoRow + 1;
  // Source may be this very matrix. Copying columns 1..2 onto column 2 without a snapshot would
  // overwrite column 2 before it is read, and column 3 would receive column 1's values.
  std::vector<double> snapshot;
  if constexpr (Snapshot) {
    snapshot = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
      std::vector<double> s;
      // The product is formed in 64 bits: 100000 x 100000 cells already exceed the 32-bit range.
      s.reserve(static_cast<size_t>((int64_t{HiCol} - LoCol + 1) * nRows));
      for (int32_t c = LoCol; c <= HiCol; ++c)
        for (int32_t r = LoRow; r <= HiRow; ++r) s.push_back(read(c, r));
      return s;
    });
  }
  for (int32_t c = LoCol; c <= HiCol; ++c)
    for (int32_t r = LoRow; r <= HiRow; ++r) {
      const int64_t tc = int64_t{DestCol} + c - LoCol;
      const int64_t tr = int64_t{DestRow} + r - LoRow;
      // The test must precede the narrowing casts below; a cell outside is skipped and later ones
      // may still land.
      if (!Inside(tc, tr)) continue;
      // The snapshot index follows the order of filling, rows innermost: with LoCol 2, LoRow 3 and
      // nRows 4, cell (3, 5) sits at 1 * 4 + 2 = 6.
      double v;
      if constexpr (Snapshot)
        v = snapshot[static_cast<size_t>((int64_t{c} - LoCol) * nRows + (r - LoRow))];
      else
        v = read(c, r);
      SetVal(static_cast<int32_t>(tc), static_cast<int32_t>(tr), v);
    }
  // Reached even when every target was dropped.
  Changed();
}

void TMatrix::CopyFrom(const TMatrix* Source, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                       int32_t HiRow, int32_t DestCol, int32_t DestRow) {
  if (Source == nullptr) return;
  CopyBlock<true>(
      Source->NrOfColumns(), Source->NrOfRows(),
      [Source](int32_t c, int32_t r) { return Source->GetVal(c, r); }, LoCol, LoRow, HiCol, HiRow,
      DestCol, DestRow);
}

void TMatrix::CopyFrom(const TMat3D* Source, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                       int32_t HiRow, int32_t Layer, int32_t DestCol, int32_t DestRow) {
  if (Source == nullptr) return;
  // A layer out of range selects the nearest existing one.
  const int32_t l = detail::ClampIndex(Layer, 1, Source->NrOfLayers());
  CopyBlock<true>(
      Source->NrOfColumns(), Source->NrOfRows(),
      [Source, l](int32_t c, int32_t r) { return Source->GetVal(c, r, l); }, LoCol, LoRow, HiCol,
      HiRow, DestCol, DestRow);
}

void TMatrix::CopyFrom(const TIntMatrix* Source, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                       int32_t HiRow, int32_t DestCol, int32_t DestRow) {
  // Read live (no snapshot): a sparse source may span far more cells than it
  // stores, and it can never be this matrix.
  if (Source == nullptr || Source->NrOfColumns() < 1 || Source->NrOfRows() < 1) return;
  // Both counts are at least 1 here, so the clamping has a valid range; each 32-bit integer
  // converts to double exactly.
  CopyBlock<false>(
      Source->NrOfColumns(), Source->NrOfRows(),
      [Source](int32_t c, int32_t r) { return static_cast<double>(Source->GetVal(c, r)); }, LoCol,
      LoRow, HiCol, HiRow, DestCol, DestRow);
}

// ---------------------------------------------------------------- from vectors

void TMatrix::CopyFromVec(TDims Dims, const TVector* Vec, int32_t LoIx, int32_t HiIx,
                          int32_t DestCol, int32_t DestRow) {
  if (Vec == nullptr) return;
  // Must run before the loop, because target offsets count from the corrected LoIx.
  Vec->MakeValidElemRange(LoIx, HiIx);
  // Any other Dims value copies nothing but still reaches Changed.
  if (Dims == dimX || Dims == dimY) {
    // The 64-bit counter lets the loop end even at HiIx 2147483647, and makes the target sums
    // below 64-bit too.
    for (int64_t i = LoIx; i <= HiIx; ++i) {
      const int64_t tc = Dims == dimX ? DestCol + i - LoIx : DestCol;
      const int64_t tr = Dims == dimY ? DestRow + i - LoIx : DestRow;
      if (Inside(tc, tr))
        SetVal(static_cast<int32_t>(tc), static_cast<int32_t>(tr),
               Vec->GetVal(static_cast<int32_t>(i)));
    }
  }
  Changed();
}

void TMatrix::CopyFromVec(const TVector* Vec, int32_t LoIx, int32_t HiIx, int32_t DestCol,
                          int32_t DestRow) {
  // Without a flag the elements run down column DestCol.
  CopyFromVec(dimY, Vec, LoIx, HiIx, DestCol, DestRow);
}

void TMatrix::CopyFromVec(const TVector* Vec, int32_t LoIx, int32_t HiIx, int32_t DestCol,
                          int32_t DestRow, bool ColumnWise) {
  CopyFromVec(ColumnWise ? dimY : dimX, Vec, LoIx, HiIx, DestCol, DestRow);
}

// ---------------------------------------------------------------- from arrays

namespace {
template <class Cell>
double ToDouble(Cell v) {
  return static_cast<double>(v);
}
}  // namespace

int32_t TMatrix::CopyFromArray(const TDoubleArray& Source, int32_t Lo, int32_t Hi, int32_t DestCol,
                               int32_t DestRow, bool ColumnWise) {
  // Offsets count from array position 0, not from Lo: with Lo 2 and DestRow 1, the first value
  // copied column-wise lands in row 3. CopyFromVec would put it in row 1.
  return detail::CopyFrom1DArrayInto(*this, Source, Lo, Hi, DestCol, DestRow, ColumnWise,
                                     ToDouble<double>);
}

int32_t TMatrix::CopyFromArray(const TIntArray& Source, int32_t Lo, int32_t Hi, int32_t DestCol,
                               int32_t DestRow, bool ColumnWise) {
  return detail::CopyFrom1DArrayInto(*this, Source, Lo, Hi, DestCol, DestRow, ColumnWise,
                                     ToDouble<int32_t>);
}

int32_t TMatrix::CopyFromArray(const TDouble2DArray& Source, int32_t LoCol, int32_t LoRow,
                               int32_t HiCol, int32_t HiRow, int32_t DestCol, int32_t DestRow) {
  // A reversed pair copies nothing and returns 0, while the one-dimensional copy swaps it.
  return detail::CopyFrom2DArrayInto(*this, Source, LoCol, LoRow, HiCol, HiRow, DestCol, DestRow,
                                     ToDouble<double>);
}

int32_t TMatrix::CopyFromArray(const TInt2DArray& Source, int32_t LoCol, int32_t LoRow,
                               int32_t HiCol, int32_t HiRow, int32_t DestCol, int32_t DestRow) {
  return detail::CopyFrom2DArrayInto(*this, Source, LoCol, LoRow, HiCol, HiRow, DestCol, DestRow,
                                     ToDouble<int32_t>);
}

}  // namespace orvo
