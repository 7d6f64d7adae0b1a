// The cell records of XML-like documents: ProcessXmlTag of the four matrix
// classes, which take in the tags of one matrix record (the counts of the
// dimensions, then the cells with their indices and values).
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "base/Orvo_stringl.h"
#include "numerics/containers/Orvo_matrix.h"

namespace orvo {

namespace {

// The index named Name of a cell tag: ScanIntAt from right behind the first
// occurrence of Name="; when that is absent, from position 4 of Attributes.
int32_t CellIndexAttr(const std::string& Attributes, std::string_view Name) {
  std::string key(Name);
  key += "=\"";
  const size_t found = Attributes.find(key);
  const size_t start = (found == std::string::npos ? 0 : found + 1) + key.size();
  if (start > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return 0;
  int32_t pos = static_cast<int32_t>(start);
  return ScanIntAt(Attributes, pos);
}

// The tag handling shared by the four classes, whose dimensions (N of them,
// in the order columns, rows, layers, time slots) have the pending counts
// Pending and the index attributes Names. resize() applies the pending
// counts; store(indices, Content) reads the value and stores it.
template <size_t N, class Resize, class Store>
int32_t TakeMatXmlTag(TMatXmlTag Tag, const std::string& Attributes, const std::string& Content,
                      const std::array<int32_t*, N>& Pending, bool& FirstCell,
                      const std::array<std::string_view, N>& Names, Resize&& resize, Store&& store) {
  switch (Tag) {
    case xmlMatNumCols:
    case xmlMatNumRows:
    case xmlMatNumLayers:
    case xmlMatNumTimeSlots: {
      const size_t dim = static_cast<size_t>(Tag - xmlMatNumCols);
      if (dim < N) {
        int32_t pos = 1;
        *Pending[dim] = ScanIntAt(Content, pos);
      }
      return 0;
    }
    case xmlMatCell: {
      if (FirstCell) {
        FirstCell = false;
        // Counts too large for memory: the record cannot be taken in.
        try {
          resize();
        } catch (const EOrvoMatrixError&) {
          return -1;
        }
      }
      std::array<int32_t, N> ix{};
      for (size_t d = 0; d < N; ++d) ix[d] = CellIndexAttr(Attributes, Names[d]);
      store(ix, Content);
      return 0;
    }
    case xmlMatBegin:
      return 0;
    case xmlMatEnd:
      return 1;
    case xmlInvalid:
      break;
  }
  return -1;
}

double CellValue(const std::string& Content) {
  int32_t pos = 1;
  return ScanFloatAt(Content, true, dsDot, pos);
}

}  // namespace

int32_t TMatrix::ProcessXmlTag(TMatXmlTag Tag, const std::string& Attributes, const std::string& Content) {
  return TakeMatXmlTag<2>(
      Tag, Attributes, Content, {&FPendingColumns, &FPendingRows}, FResizeAtFirstCell, {"ix", "iy"},
      [&] { Resize(FPendingColumns, FPendingRows); },
      [&](const std::array<int32_t, 2>& ix, const std::string& text) {
        SetVal(ix[0], ix[1], CellValue(text));
      });
}

int32_t TIntMatrix::ProcessXmlTag(TMatXmlTag Tag, const std::string& Attributes, const std::string& Content) {
  return TakeMatXmlTag<2>(
      Tag, Attributes, Content, {&FPendingColumns, &FPendingRows}, FResizeAtFirstCell, {"ix", "iy"},
      [&] { Resize(FPendingColumns, FPendingRows); },
      [&](const std::array<int32_t, 2>& ix, const std::string& text) {
        int32_t pos = 1;
        SetVal(ix[0], ix[1], ScanIntAt(text, pos));
      });
}

int32_t TMat3D::ProcessXmlTag(TMatXmlTag Tag, const std::string& Attributes, const std::string& Content) {
  return TakeMatXmlTag<3>(
      Tag, Attributes, Content, {&FPendingColumns, &FPendingRows, &FPendingLayers}, FResizeAtFirstCell,
      {"ix", "iy", "iz"}, [&] { Resize(FPendingColumns, FPendingRows, FPendingLayers); },
      [&](const std::array<int32_t, 3>& ix, const std::string& text) {
        SetVal(ix[0], ix[1], ix[2], CellValue(text));
      });
}

int32_t TMat4D::ProcessXmlTag(TMatXmlTag Tag, const std::string& Attributes, const std::string& Content) {
  return TakeMatXmlTag<4>(
      Tag, Attributes, Content, {&FPendingColumns, &FPendingRows, &FPendingLayers, &FPendingTSlots},
      FResizeAtFirstCell, {"ix", "iy", "il", "it"},
      [&] { Resize(FPendingColumns, FPendingRows, FPendingLayers, FPendingTSlots); },
      [&](const std::array<int32_t, 4>& ix, const std::string& text) {
        SetVal(ix[0], ix[1], ix[2], ix[3], CellValue(text));
      });
}

}  // namespace orvo
