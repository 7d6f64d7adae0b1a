// TMatrix: copies between the matrix and vectors, arrays and other matrices.
// Every target position is computed in 64 bits, so that a destination near
// the end of the 32-bit range drops the cells instead of wrapping around.
#include <algorithm>
#include <string_view>
#include <type_traits>
#include <utility>

#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/elementary/Orvo_openarrays_nd.h"

namespace orvo {

namespace {

constexpr std::string_view kNoMemoryOnHeap = "not enough memory on heap";

template <class T>
bool Rectangular(const std::vector<std::vector<T>>& a) {
  return detail::IsRectangular(a, detail::Extents(a));
}

}  // namespace

// ---------------------------------------------------------------- to vectors

void TMatrix::CopyRowToVec(TVector* Vec, int32_t Row, int32_t LoCol, int32_t HiCol) const {
  if (Vec == nullptr) return;
  MakeValidColRange(LoCol, HiCol);
  Row = detail::ClampIndex(Row, 1, FNrOfRows);
  const int64_t hi = std::min<int64_t>(HiCol, int64_t{LoCol} + Vec->NrOfElem() - 1);
  Vec->Fill(0.0);
  for (int64_t c = LoCol; c <= hi; ++c)
    Vec->SetVal(static_cast<int32_t>(c - LoCol + 1), GetVal(static_cast<int32_t>(c), Row));
}

void TMatrix::CopyRowToVec(TVector* Vec, int32_t Row, int32_t LoCol, int32_t HiCol,
                           int32_t DestIx) const {
  if (Vec == nullptr) return;
  MakeValidColRange(LoCol, HiCol);
  Row = detail::ClampIndex(Row, 1, FNrOfRows);
  if (DestIx > Vec->NrOfElem() || int64_t{DestIx} + HiCol - LoCol < 1) return;
  Vec->Fill(0.0);
  for (int64_t c = LoCol; c <= HiCol; ++c) {
    const int64_t t = DestIx + c - LoCol;
    if (t >= 1 && t <= Vec->NrOfElem())
      Vec->SetVal(static_cast<int32_t>(t), GetVal(static_cast<int32_t>(c), Row));
  }
}

void TMatrix::CopyColToVec(TVector* Vec, int32_t Col, int32_t LoRow, int32_t HiRow) const {
  if (Vec == nullptr) return;
  MakeValidRowRange(LoRow, HiRow);
  Col = detail::ClampIndex(Col, 1, FNrOfColumns);
  const int64_t hi = std::min<int64_t>(HiRow, int64_t{LoRow} + Vec->NrOfElem() - 1);
  Vec->Fill(0.0);
  for (int64_t r = LoRow; r <= hi; ++r)
    Vec->SetVal(static_cast<int32_t>(r - LoRow + 1), GetVal(Col, static_cast<int32_t>(r)));
}

void TMatrix::CopyColToVec(TVector* Vec, int32_t Col, int32_t LoRow, int32_t HiRow,
                           int32_t DestIx) const {
  if (Vec == nullptr) return;
  MakeValidRowRange(LoRow, HiRow);
  Col = detail::ClampIndex(Col, 1, FNrOfColumns);
  if (DestIx > Vec->NrOfElem() || int64_t{DestIx} + HiRow - LoRow < 1) return;
  Vec->Fill(0.0);
  for (int64_t r = LoRow; r <= HiRow; ++r) {
    const int64_t t = DestIx + r - LoRow;
    if (t >= 1 && t <= Vec->NrOfElem())
      Vec->SetVal(static_cast<int32_t>(t), GetVal(Col, static_cast<int32_t>(r)));
  }
}

// ---------------------------------------------------------------- to arrays

void TMatrix::CopyColTo1DArray(TDoubleArray& Dest, int32_t Col, int32_t LoRow, int32_t HiRow,
                               int32_t DestIx) const {
  MakeValidRowRange(LoRow, HiRow);
  Col = detail::ClampIndex(Col, 1, FNrOfColumns);
  const auto n = static_cast<int64_t>(Dest.size());
  if (n == 0 || DestIx > n - 1 || int64_t{DestIx} + HiRow - LoRow < 0) return;
  std::fill(Dest.begin(), Dest.end(), 0.0);
  for (int64_t r = LoRow; r <= HiRow; ++r) {
    const int64_t t = DestIx + r - LoRow;
    if (t >= 0 && t < n) Dest[static_cast<size_t>(t)] = GetVal(Col, static_cast<int32_t>(r));
  }
}

void TMatrix::CopyRowTo1DArray(TDoubleArray& Dest, int32_t Row, int32_t LoCol, int32_t HiCol,
                               int32_t DestIx) const {
  MakeValidColRange(LoCol, HiCol);
  Row = detail::ClampIndex(Row, 1, FNrOfRows);
  const auto n = static_cast<int64_t>(Dest.size());
  if (n == 0 || DestIx > n - 1 || int64_t{DestIx} + HiCol - LoCol < 0) return;
  std::fill(Dest.begin(), Dest.end(), 0.0);
  for (int64_t c = LoCol; c <= HiCol; ++c) {
    const int64_t t = DestIx + c - LoCol;
    if (t >= 0 && t < n) Dest[static_cast<size_t>(t)] = GetVal(static_cast<int32_t>(c), Row);
  }
}

int32_t TMatrix::DuplicateDataAsArray(TDouble2DArray& Dest) const {
  if (Dest.empty()) return -1;
  Dest = CellsToArray();
  return 0;
}

template <class Cell>
int32_t TMatrix::CopyToArrayOf(std::vector<std::vector<Cell>>& Dest, int32_t LoCol, int32_t LoRow,
                               int32_t HiCol, int32_t HiRow, int32_t DestCol,
                               int32_t DestRow) const {
  if (Dest.empty() || Dest[0].empty()) return -1;
  if (!Rectangular(Dest)) return -2;
  if (MakeValidColRange(LoCol, HiCol)) return -2;
  if (MakeValidRowRange(LoRow, HiRow)) return -3;
  const auto cols = static_cast<int64_t>(Dest.size());
  const auto rows = static_cast<int64_t>(Dest[0].size());
  if (DestCol < 0 || DestCol >= cols || DestRow < 0 || DestRow >= rows) return -4;
  // The block, shortened at the array's last column and row.
  const int64_t hiCol = std::min<int64_t>(HiCol, LoCol + (cols - 1 - DestCol));
  const int64_t hiRow = std::min<int64_t>(HiRow, LoRow + (rows - 1 - DestRow));
  // Convert the whole block before writing: a NaN raises with Dest untouched.
  std::vector<Cell> block;
  block.reserve(static_cast<size_t>((hiCol - LoCol + 1) * (hiRow - LoRow + 1)));
  for (int64_t c = LoCol; c <= hiCol; ++c)
    for (int64_t r = LoRow; r <= hiRow; ++r) {
      const double v = FCells[CellIndex(static_cast<int32_t>(c), static_cast<int32_t>(r))];
      if constexpr (std::is_same_v<Cell, double>)
        block.push_back(v);
      else
        block.push_back(detail::Convert<Cell>(v));
    }
  size_t k = 0;
  for (int64_t c = LoCol; c <= hiCol; ++c)
    for (int64_t r = LoRow; r <= hiRow; ++r)
      Dest[static_cast<size_t>(DestCol + c - LoCol)][static_cast<size_t>(DestRow + r - LoRow)] =
          block[k++];
  return 0;
}

int32_t TMatrix::CopyToArray(TDouble2DArray& Dest, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                             int32_t HiRow, int32_t DestCol, int32_t DestRow) const {
  return CopyToArrayOf(Dest, LoCol, LoRow, HiCol, HiRow, DestCol, DestRow);
}

int32_t TMatrix::CopyToArray(TInt2DArray& Dest, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                             int32_t HiRow, int32_t DestCol, int32_t DestRow) const {
  return CopyToArrayOf(Dest, LoCol, LoRow, HiCol, HiRow, DestCol, DestRow);
}

// ---------------------------------------------------------------- from matrices

template <bool Snapshot, class Read>
void TMatrix::CopyBlock(int32_t srcCols, int32_t srcRows, Read&& read, int32_t LoCol,
                        int32_t LoRow, int32_t HiCol, int32_t HiRow, int32_t DestCol,
                        int32_t DestRow) {
  LoCol = detail::ClampIndex(LoCol, 1, srcCols);
  HiCol = detail::ClampIndex(HiCol, 1, srcCols);
  LoRow = detail::ClampIndex(LoRow, 1, srcRows);
  HiRow = detail::ClampIndex(HiRow, 1, srcRows);
  if (LoCol > HiCol) std::swap(LoCol, HiCol);
  if (LoRow > HiRow) std::swap(LoRow, HiRow);
  const int64_t nRows = int64_t{HiRow} - LoRow + 1;
  std::vector<double> snapshot;
  if constexpr (Snapshot) {
    snapshot = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
      std::vector<double> s;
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
      if (!Inside(tc, tr)) continue;
      double v;
      if constexpr (Snapshot)
        v = snapshot[static_cast<size_t>((int64_t{c} - LoCol) * nRows + (r - LoRow))];
      else
        v = read(c, r);
      SetVal(static_cast<int32_t>(tc), static_cast<int32_t>(tr), v);
    }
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
  CopyBlock<false>(
      Source->NrOfColumns(), Source->NrOfRows(),
      [Source](int32_t c, int32_t r) { return static_cast<double>(Source->GetVal(c, r)); }, LoCol,
      LoRow, HiCol, HiRow, DestCol, DestRow);
}

// ---------------------------------------------------------------- from vectors

void TMatrix::CopyFromVec(TDims Dims, const TVector* Vec, int32_t LoIx, int32_t HiIx,
                          int32_t DestCol, int32_t DestRow) {
  if (Vec == nullptr) return;
  Vec->MakeValidElemRange(LoIx, HiIx);
  if (Dims == dimX || Dims == dimY) {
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
  CopyFromVec(dimY, Vec, LoIx, HiIx, DestCol, DestRow);
}

void TMatrix::CopyFromVec(const TVector* Vec, int32_t LoIx, int32_t HiIx, int32_t DestCol,
                          int32_t DestRow, bool ColumnWise) {
  CopyFromVec(ColumnWise ? dimY : dimX, Vec, LoIx, HiIx, DestCol, DestRow);
}

// ---------------------------------------------------------------- from arrays

template <class Cell>
int32_t TMatrix::CopyFrom1DArrayOf(const std::vector<Cell>& Source, int32_t Lo, int32_t Hi,
                                   int32_t DestCol, int32_t DestRow, bool ColumnWise) {
  if (Source.empty()) return -1;
  const auto n = static_cast<int64_t>(Source.size());
  int64_t lo = Lo, hi = Hi;
  if (lo == 0 && hi == 0) hi = n - 1;
  if (lo < 0 || lo >= n || hi < 0 || hi >= n) return -4;
  if (!Inside(DestCol, DestRow)) return -5;
  if (lo > hi) std::swap(lo, hi);
  // Read the run first: the handlers fired per cell must not see it half-read.
  const std::vector<double> values(Source.begin() + lo, Source.begin() + hi + 1);
  for (int64_t i = lo; i <= hi; ++i) {
    const int64_t tc = ColumnWise ? DestCol : DestCol + i;
    const int64_t tr = ColumnWise ? DestRow + i : DestRow;
    if (Inside(tc, tr))
      SetVal(static_cast<int32_t>(tc), static_cast<int32_t>(tr), values[static_cast<size_t>(i - lo)]);
  }
  return 0;
}

int32_t TMatrix::CopyFromArray(const TDoubleArray& Source, int32_t Lo, int32_t Hi, int32_t DestCol,
                               int32_t DestRow, bool ColumnWise) {
  return CopyFrom1DArrayOf(Source, Lo, Hi, DestCol, DestRow, ColumnWise);
}

int32_t TMatrix::CopyFromArray(const TIntArray& Source, int32_t Lo, int32_t Hi, int32_t DestCol,
                               int32_t DestRow, bool ColumnWise) {
  return CopyFrom1DArrayOf(Source, Lo, Hi, DestCol, DestRow, ColumnWise);
}

template <class Cell>
int32_t TMatrix::CopyFrom2DArrayOf(const std::vector<std::vector<Cell>>& Source, int32_t LoCol,
                                   int32_t LoRow, int32_t HiCol, int32_t HiRow, int32_t DestCol,
                                   int32_t DestRow) {
  if (Source.empty() || Source[0].empty()) return -1;
  if (!Rectangular(Source)) return -2;
  const auto cols = static_cast<int64_t>(Source.size());
  const auto rows = static_cast<int64_t>(Source[0].size());
  int64_t loC = LoCol, hiC = HiCol, loR = LoRow, hiR = HiRow;
  if (loC == 0 && hiC == 0) hiC = cols - 1;
  if (loR == 0 && hiR == 0) hiR = rows - 1;
  if (loC < 0 || loC >= cols || hiC < 0 || hiC >= cols) return -2;
  if (loR < 0 || loR >= rows || hiR < 0 || hiR >= rows) return -3;
  if (!Inside(DestCol, DestRow)) return -5;
  if (loC > hiC || loR > hiR) return 0;  // a reversed pair copies nothing
  std::vector<double> block;
  block.reserve(static_cast<size_t>((hiC - loC + 1) * (hiR - loR + 1)));
  for (int64_t c = loC; c <= hiC; ++c)
    for (int64_t r = loR; r <= hiR; ++r)
      block.push_back(static_cast<double>(Source[static_cast<size_t>(c)][static_cast<size_t>(r)]));
  size_t k = 0;
  for (int64_t c = loC; c <= hiC; ++c)
    for (int64_t r = loR; r <= hiR; ++r) {
      const double v = block[k++];
      const int64_t tc = DestCol + c;
      const int64_t tr = DestRow + r;
      if (Inside(tc, tr)) SetVal(static_cast<int32_t>(tc), static_cast<int32_t>(tr), v);
    }
  return 0;
}

int32_t TMatrix::CopyFromArray(const TDouble2DArray& Source, int32_t LoCol, int32_t LoRow,
                               int32_t HiCol, int32_t HiRow, int32_t DestCol, int32_t DestRow) {
  return CopyFrom2DArrayOf(Source, LoCol, LoRow, HiCol, HiRow, DestCol, DestRow);
}

int32_t TMatrix::CopyFromArray(const TInt2DArray& Source, int32_t LoCol, int32_t LoRow,
                               int32_t HiCol, int32_t HiRow, int32_t DestCol, int32_t DestRow) {
  return CopyFrom2DArrayOf(Source, LoCol, LoRow, HiCol, HiRow, DestCol, DestRow);
}

}  // namespace orvo
