// The byte matrix component.
#include <algorithm>
#include <new>
#include <stdexcept>

#include "base/Orvo_dstruct.h"
#include "base/Orvo_dstruct_internal.h"

namespace orvo {

// Holds a grid of bytes as a vector of columns, addressed from 1 in both directions and never
// smaller than 1 by 1. Reads outside the grid give FDefaultValue and writes there are ignored.
// Resizing and the editing methods for cells, fills and mirroring finish by calling Changed, which
// passes the news to OnChange.
RTL_IMPLEMENT_COMPONENT(TByteMatrix, rtl::TComponent)

namespace {
constexpr const char* kNoMemory = "not enough memory on heap";
}

TByteMatrix::TByteMatrix(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  try {
    FData.assign(1, std::vector<uint8_t>(1, 0));
  } catch (const std::bad_alloc&) {
    RaiseComponentError<EOrvoDStructError>(*this, kNoMemory);
  }
}

// Returns false, without an event, for a size below 1 or equal to the present one. Going from 3
// columns by 4 rows to 5 by 2 keeps rows 1 and 2 of the three columns; the two new columns are
// filled with 0, not with FDefaultValue.
bool TByteMatrix::Resize(int32_t NrColumns, int32_t NrRows) {
  if (NrColumns < 1 || NrRows < 1 || (NrColumns == FNrCols && NrRows == FNrRows)) return false;
  // Build the new columns aside, so that a failed allocation changes nothing.
  std::vector<std::vector<uint8_t>> fresh;
  try {
    fresh.resize(static_cast<size_t>(NrColumns));
    const size_t keepRows = static_cast<size_t>(std::min(NrRows, FNrRows));
    for (int32_t c = 0; c < NrColumns; ++c) {
      auto& col = fresh[static_cast<size_t>(c)];
      col.assign(static_cast<size_t>(NrRows), 0);
      if (c < FNrCols) std::copy_n(FData[static_cast<size_t>(c)].begin(), keepRows, col.begin());
    }
  } catch (const std::bad_alloc&) {
    RaiseComponentError<EOrvoDStructError>(*this, kNoMemory);
  } catch (const std::length_error&) {
    RaiseComponentError<EOrvoDStructError>(*this, kNoMemory);
  }
  // Data and both counts change together before Changed runs, so a handler sees a consistent
  // matrix.
  FData.swap(fresh);
  FNrCols = NrColumns;
  FNrRows = NrRows;
  Changed();
  return true;
}

// A value below 1 is raised to 1 here, whereas Resize called directly refuses it.
void TByteMatrix::SetNrCols(int32_t Value) { Resize(std::max(Value, 1), FNrRows); }

void TByteMatrix::SetNrRows(int32_t Value) { Resize(FNrCols, std::max(Value, 1)); }

uint8_t TByteMatrix::GetByte(int32_t Col, int32_t Row) const {
  if (!Inside(Col, Row)) return FDefaultValue;
  return FData[static_cast<size_t>(Col - 1)][static_cast<size_t>(Row - 1)];
}

void TByteMatrix::SetByte(int32_t Col, int32_t Row, uint8_t Value) {
  if (!Inside(Col, Row)) return;
  Cell(Col, Row) = Value;
  Changed();
}

bool TByteMatrix::GetBit(int32_t Col, int32_t Row, int32_t Bit) const {
  if (Bit < 0 || Bit > 7) return false;
  // Outside the grid this reads the bit from FDefaultValue: with a default of 5, bits 0 and 2 are
  // true there.
  return (GetByte(Col, Row) >> Bit) & 1u;
}

void TByteMatrix::SetBit(int32_t Col, int32_t Row, int32_t Bit, bool Value) {
  if (!Inside(Col, Row) || Bit < 0 || Bit > 7) return;
  const uint8_t mask = static_cast<uint8_t>(1u << Bit);
  uint8_t& cell = Cell(Col, Row);
  cell = Value ? (cell | mask) : (cell & static_cast<uint8_t>(~mask));
  // The event fires even if the bit already had this value.
  Changed();
}

void TByteMatrix::ToggleBit(int32_t Col, int32_t Row, int32_t Bit) {
  if (!Inside(Col, Row) || Bit < 0 || Bit > 7) return;
  Cell(Col, Row) ^= static_cast<uint8_t>(1u << Bit);
  Changed();
}

void TByteMatrix::Fill(uint8_t Value) {
  for (auto& col : FData) std::fill(col.begin(), col.end(), Value);
  Changed();
}

void TByteMatrix::MirrorColumns() {
  // Swaps whole column vectors, so no cell is copied; MirrorRows has to reverse the bytes within
  // each column instead.
  std::reverse(FData.begin(), FData.end());
  Changed();
}

void TByteMatrix::MirrorRows() {
  for (auto& col : FData) std::reverse(col.begin(), col.end());
  Changed();
}

void TByteMatrix::CombineWith(const TByteMatrix* Other, TLogicOp Op) {
  // Both dimensions must match, because the loops index Other with this matrix's bounds.
  if (Other == nullptr || Other->FNrCols != FNrCols || Other->FNrRows != FNrRows) return;
  for (size_t c = 0; c < FData.size(); ++c)
    for (size_t r = 0; r < FData[c].size(); ++r) FData[c][r] = detail::CombineBytes(FData[c][r], Other->FData[c][r], Op);
}

void TByteMatrix::Changed() {
  if (OnChange) OnChange(this);
}

void TByteMatrix::Assign(const rtl::TPersistent* Source) {
  if (Source != nullptr && Source->InheritsFrom(TByteMatrix::StaticClass())) {
    const auto* src = static_cast<const TByteMatrix*>(Source);
    if (src == this) return;
    // Copied aside first, so that a failed allocation leaves this matrix untouched.
    std::vector<std::vector<uint8_t>> copy = src->FData;
    FData.swap(copy);
    FNrCols = src->FNrCols;
    FNrRows = src->FNrRows;
    FDefaultValue = src->FDefaultValue;
    // The handler is taken over too: later changes to this matrix call the source's handler.
    OnChange = src->OnChange;
    return;
  }
  rtl::TComponent::Assign(Source);
}

void TByteMatrix::AssignTo(rtl::TPersistent* Dest) const {
  // Dest does the copying if this object is of its class or a descendant.
  if (Dest != nullptr && InheritsFrom(Dest->ClassType())) {
    Dest->Assign(this);
    return;
  }
  rtl::TComponent::AssignTo(Dest);
}

}  // namespace orvo
