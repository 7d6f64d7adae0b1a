// TVector: copies between vectors and one- and two-dimensional arrays (the
// rules are shared with TIntVector, Orvo_vector_internal.h).
#include <algorithm>

#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/containers/Orvo_vector.h"
#include "numerics/containers/Orvo_vector_internal.h"

namespace orvo {

// Moves values between the vector, counted from 1, and arrays, counted from 0. Copies in buffer
// the source range before writing through SetVal, so change handlers cannot disturb values still
// to come. Copies out normalise the range first, because they index the storage directly.
int32_t TVector::CopyFrom(const TVector* Source, int32_t SrcLo, int32_t SrcHi, int32_t DestIx) {
  if (Source == nullptr) return -1;
  return detail::CopyFromStorage<EOrvoVectorError>(*this, Source->FData, 1, SrcLo, SrcHi, DestIx);
}

int32_t TVector::CopyFrom(const TDoubleArray& Source, int32_t SrcLo, int32_t SrcHi, int32_t DestIx) {
  // With base 0 the pair (0, 0) still means the whole array, not its first value.
  return detail::CopyFromStorage<EOrvoVectorError>(*this, Source, 0, SrcLo, SrcHi, DestIx);
}

void TVector::CopyFrom2DArrayRow(const TDouble2DArray& Data, int32_t Row, int32_t LoCol, int32_t HiCol,
                                 int32_t DestIx) {
  // DestIx -1 with columns 0..3 drops two values; columns 2 and 3 reach elements 1 and 2.
  detail::CopyFrom2D<EOrvoVectorError>(*this, Data, true, Row, LoCol, HiCol, DestIx);
}

void TVector::CopyFrom2DArrayColumn(const TDouble2DArray& Data, int32_t Col, int32_t LoRow, int32_t HiRow,
                                    int32_t DestIx) {
  detail::CopyFrom2D<EOrvoVectorError>(*this, Data, false, Col, LoRow, HiRow, DestIx);
}

void TVector::CopyToArray(TDoubleArray& Dest, int32_t LoIx, int32_t HiIx, int32_t Offset) const {
  MakeValidElemRange(LoIx, HiIx);
  detail::CopyToArray1D<EOrvoVectorError>(*this, FData, LoIx, HiIx, Offset, Dest);
}

void TVector::CopyToArray(TDouble2DArray& Dest, int32_t LoIx, int32_t HiIx, int32_t Col, int32_t Row,
                          bool DownColumn) const {
  // Must come first: the copy clamps Col and Row against Dest[0].
  if (!detail::IsRectangular2D(Dest)) return;
  MakeValidElemRange(LoIx, HiIx);
  detail::CopyToArray2D(FData, LoIx, HiIx, Dest, Col, Row, DownColumn);
}

}  // namespace orvo
