// TVector: copies between vectors and one- and two-dimensional arrays.
#include <algorithm>

#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/containers/Orvo_vector.h"

namespace orvo {

namespace {
constexpr std::string_view kNoMemoryOnHeap = "not enough memory on heap";

// A two-dimensional array the copies can use: columns, a non-empty first
// column and every column of that length.
bool IsRectangular(const TDouble2DArray& a) {
  if (a.empty() || a[0].empty()) return false;
  const size_t rows = a[0].size();
  return std::all_of(a.begin(), a.end(), [rows](const TDoubleArray& c) { return c.size() == rows; });
}
}  // namespace

void TVector::WriteFrom(const TDoubleArray& values, int64_t DestIx) {
  // Handlers run after every write and may resize the vector; SetVal drops
  // what no longer fits.
  for (size_t k = 0; k < values.size(); ++k) {
    const int64_t target = DestIx + static_cast<int64_t>(k);
    if (target >= 1 && target <= FNrOfElem) SetVal(static_cast<int32_t>(target), values[k]);
  }
  Changed();
}

int32_t TVector::CopyFrom(const TVector* Source, int32_t SrcLo, int32_t SrcHi, int32_t DestIx) {
  if (Source == nullptr) return -1;
  const int32_t n = Source->NrOfElem();
  if (SrcLo == 0 && SrcHi == 0) {
    SrcLo = 1;
    SrcHi = n;
  } else {
    int32_t status = 0;
    if (SrcLo < 1 || SrcLo > n || SrcHi < 1 || SrcHi > n) status = -2;
    if (DestIx < 1 || DestIx > FNrOfElem) status = -3;
    if (status != 0) return status;
    if (SrcLo > SrcHi) std::swap(SrcLo, SrcHi);
  }
  // A snapshot of the source range first: the source may be this vector with
  // an overlapping target range.
  const TDoubleArray values = detail::BuildOrRaise<EOrvoVectorError>(*this, kNoMemoryOnHeap, [&] {
    return TDoubleArray(Source->FData.begin() + (SrcLo - 1), Source->FData.begin() + SrcHi);
  });
  WriteFrom(values, DestIx);
  return 0;
}

int32_t TVector::CopyFrom(const TDoubleArray& Source, int32_t SrcLo, int32_t SrcHi, int32_t DestIx) {
  if (Source.empty()) return -1;
  const int64_t len = static_cast<int64_t>(Source.size());
  int64_t lo = SrcLo, hi = SrcHi;
  if (SrcLo == 0 && SrcHi == 0) {
    hi = len - 1;
  } else {
    int32_t status = 0;
    if (lo < 0 || lo > len - 1 || hi < 0 || hi > len - 1) status = -2;
    if (DestIx < 1 || DestIx > FNrOfElem) status = -3;
    if (status != 0) return status;
    if (lo > hi) std::swap(lo, hi);
  }
  const TDoubleArray values = detail::BuildOrRaise<EOrvoVectorError>(
      *this, kNoMemoryOnHeap, [&] { return TDoubleArray(Source.begin() + lo, Source.begin() + hi + 1); });
  WriteFrom(values, DestIx);
  return 0;
}

void TVector::CopyFrom2DArrayRow(const TDouble2DArray& Data, int32_t Row, int32_t LoCol, int32_t HiCol,
                                 int32_t DestIx) {
  if (!IsRectangular(Data)) return;
  const int32_t lastCol = static_cast<int32_t>(std::min<size_t>(Data.size() - 1, INT32_MAX));
  const int32_t lastRow = static_cast<int32_t>(std::min<size_t>(Data[0].size() - 1, INT32_MAX));
  Row = detail::ClampIndex(Row, 0, lastRow);
  LoCol = detail::ClampIndex(LoCol, 0, lastCol);
  HiCol = detail::ClampIndex(HiCol, 0, lastCol);
  if (LoCol > HiCol) std::swap(LoCol, HiCol);
  if (!(DestIx <= FNrOfElem && int64_t{DestIx} + HiCol - LoCol >= 1)) return;
  const TDoubleArray values = detail::BuildOrRaise<EOrvoVectorError>(*this, kNoMemoryOnHeap, [&] {
    TDoubleArray v;
    v.reserve(static_cast<size_t>(HiCol - LoCol + 1));
    for (int32_t c = LoCol; c <= HiCol; ++c) v.push_back(Data[static_cast<size_t>(c)][static_cast<size_t>(Row)]);
    return v;
  });
  WriteFrom(values, DestIx);
}

void TVector::CopyFrom2DArrayColumn(const TDouble2DArray& Data, int32_t Col, int32_t LoRow, int32_t HiRow,
                                    int32_t DestIx) {
  if (!IsRectangular(Data)) return;
  const int32_t lastCol = static_cast<int32_t>(std::min<size_t>(Data.size() - 1, INT32_MAX));
  const int32_t lastRow = static_cast<int32_t>(std::min<size_t>(Data[0].size() - 1, INT32_MAX));
  Col = detail::ClampIndex(Col, 0, lastCol);
  LoRow = detail::ClampIndex(LoRow, 0, lastRow);
  HiRow = detail::ClampIndex(HiRow, 0, lastRow);
  if (LoRow > HiRow) std::swap(LoRow, HiRow);
  if (!(DestIx <= FNrOfElem && int64_t{DestIx} + HiRow - LoRow >= 1)) return;
  const TDoubleArray& column = Data[static_cast<size_t>(Col)];
  const TDoubleArray values = detail::BuildOrRaise<EOrvoVectorError>(
      *this, kNoMemoryOnHeap, [&] { return TDoubleArray(column.begin() + LoRow, column.begin() + HiRow + 1); });
  WriteFrom(values, DestIx);
}

void TVector::CopyToArray(TDoubleArray& Dest, int32_t LoIx, int32_t HiIx, int32_t Offset) const {
  MakeValidElemRange(LoIx, HiIx);
  const int64_t offset = std::max<int32_t>(Offset, 0);
  const int64_t count = int64_t{HiIx} - LoIx + 1;
  detail::BuildOrRaise<EOrvoVectorError>(*this, kNoMemoryOnHeap,
                                         [&] { Dest.resize(static_cast<size_t>(offset + count), 0.0); });
  std::copy(FData.begin() + (LoIx - 1), FData.begin() + HiIx, Dest.begin() + offset);
}

void TVector::CopyToArray(TDouble2DArray& Dest, int32_t LoIx, int32_t HiIx, int32_t Col, int32_t Row,
                          bool DownColumn) const {
  if (!IsRectangular(Dest)) return;
  MakeValidElemRange(LoIx, HiIx);
  const int64_t cols = static_cast<int64_t>(Dest.size());
  const int64_t rows = static_cast<int64_t>(Dest[0].size());
  const int64_t col = std::clamp<int64_t>(Col, 0, cols - 1);
  const int64_t row = std::clamp<int64_t>(Row, 0, rows - 1);
  for (int64_t i = LoIx; i <= HiIx; ++i) {
    const int64_t step = i - LoIx;
    const double v = FData[static_cast<size_t>(i - 1)];
    if (DownColumn) {
      if (row + step < rows) Dest[static_cast<size_t>(col)][static_cast<size_t>(row + step)] = v;
    } else {
      if (col + step < cols) Dest[static_cast<size_t>(col + step)][static_cast<size_t>(row)] = v;
    }
  }
}

}  // namespace orvo
