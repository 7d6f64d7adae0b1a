// TVector: life cycle, size, element access, index ranges, assignment and
// cloning, filling, reordering and the data checksum.
#include "numerics/containers/Orvo_vector.h"

#include <algorithm>
#include <utility>

#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/containers/Orvo_vector_internal.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace orvo {

// Holds the doubles in FData and their count in FNrOfElem. The two must agree, because index
// checks use the count while whole-vector loops walk the storage. Resizing hands both to a shared
// helper, and Assign replaces both itself. The serial and random fills work on a copy under a
// floating-point guard and move it into place only after the check, so a fault leaves the old
// values. OnChange comes last, once the new state is complete, because a handler may call back
// into the vector.
RTL_IMPLEMENT_COMPONENT(TVector, rtl::TComponent)

namespace {
constexpr std::string_view kNoMemory = detail::kVecNoMemory;
constexpr std::string_view kNoMemoryOnHeap = detail::kVecNoMemoryOnHeap;
}  // namespace

TVector::TVector(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  // Starts with one element, since a vector is never empty; FNrOfElem is set only once the storage
  // exists.
  FData = detail::BuildOrRaise<EOrvoVectorError>(*this, kNoMemoryOnHeap, [] { return TDoubleArray(1, 0.0); });
  FNrOfElem = 1;
}

TVector::~TVector() = default;

// ---------------------------------------------------------------- size

void TVector::SetVecSize(int32_t n) {
  if (n < 1 || n == FNrOfElem) return;
  Resize(n);
}

bool TVector::Resize(int32_t n) {
  return detail::ResizeVectorStorage<EOrvoVectorError>(*this, FData, FNrOfElem, n);
}

// ---------------------------------------------------------------- element access

double TVector::GetVal(int32_t Ix) const noexcept {
  // The test must precede the cast: index 0 would give -1, which becomes a huge size_t position.
  if (Ix < 1 || Ix > FNrOfElem) return 0.0;
  return FData[static_cast<size_t>(Ix - 1)];
}

void TVector::SetVal(int32_t Ix, double Value) {
  if (Ix < 1 || Ix > FNrOfElem) return;
  FData[static_cast<size_t>(Ix - 1)] = Value;
  Changed();
}

bool TVector::MakeValidElemRange(int32_t& LoIx, int32_t& HiIx) const noexcept {
  return detail::MakeValidRange(LoIx, HiIx, FNrOfElem, false);
}

// ---------------------------------------------------------------- assignment

void TVector::Assign(const rtl::TPersistent* Source) {
  if (Source != nullptr && Source->InheritsFrom(TVector::StaticClass())) {
    const TVector& src = static_cast<const TVector&>(*Source);
    if (&src == this) return;
    // Assign bypasses Resize: copy first, then commit size, values and handlers.
    TDoubleArray data = detail::BuildOrRaise<EOrvoVectorError>(*this, kNoMemory, [&] { return src.FData; });
    FData = std::move(data);
    // The count has to follow the storage: when 3 elements take over a source of 5, a stale count
    // would hide elements 4 and 5 from GetVal.
    FNrOfElem = src.FNrOfElem;
    CopyEventsFrom(src);
    return;
  }
  rtl::TComponent::Assign(Source);
}

void TVector::AssignTo(rtl::TPersistent* Dest) const {
  if (!detail::AssignToSameKind(*this, Dest)) rtl::TComponent::AssignTo(Dest);
}

void TVector::Clone(const TVector* Source) { detail::CloneVector(*this, Source); }

// ---------------------------------------------------------------- filling

void TVector::Fill(double Value) {
  std::fill(FData.begin(), FData.end(), Value);
  Changed();
}

void TVector::Clear() { Fill(0.0); }

void TVector::FillSerial(double FirstValue, double Increment) {
  // A running double sum, not FirstValue + (i-1)*Increment afresh.
  TDoubleArray data = detail::BuildOrRaise<EOrvoVectorError>(*this, kNoMemoryOnHeap, [&] { return FData; });
  rtl::TFPGuard guard;
  double v = FirstValue;
  for (double& x : data) {
    // Stores before adding, so 2 with increment 0.5 over three elements gives 2, 2.5, 3.
    x = v;
    v += Increment;
  }
  guard.Check();
  FData = std::move(data);
  Changed();
}

void TVector::FillRandomUniform(double RangeLow, double RangeHigh) {
  TDoubleArray data = detail::BuildOrRaise<EOrvoVectorError>(*this, kNoMemoryOnHeap, [&] { return FData; });
  rtl::TFPGuard guard;
  for (double& x : data) x = detail::RandomUniformValue(RangeLow, RangeHigh);
  guard.Check();
  FData = std::move(data);
  Changed();
}

void TVector::FillRandomGauss(double Mean, double StdDev) {
  TDoubleArray data = detail::BuildOrRaise<EOrvoVectorError>(*this, kNoMemoryOnHeap, [&] { return FData; });
  rtl::TFPGuard guard;
  for (double& x : data) x = detail::RandomGaussValue(Mean, StdDev);
  guard.Check();
  FData = std::move(data);
  Changed();
}

// ---------------------------------------------------------------- reordering

void TVector::SortElems(bool Ascending, int32_t LoIx, int32_t HiIx) {
  detail::SortVectorElements(*this, FData, Ascending, LoIx, HiIx);
}

void TVector::Mirror() {
  // Swaps in the storage rather than through SetVal, so 1, 2, 3 becomes 3, 2, 1 with a single
  // event.
  std::reverse(FData.begin(), FData.end());
  Changed();
}

void TVector::ShuffleElems() { detail::ShuffleElements(FData); }

// ---------------------------------------------------------------- checksum

std::string TVector::CRCofData() const {
  detail::TLaneCRC<8> crc;
  // Feeds the elements in index order; the count and the component's name do not enter the
  // checksum.
  for (double x : FData) crc.Add(x);
  return crc.Text();
}

}  // namespace orvo
