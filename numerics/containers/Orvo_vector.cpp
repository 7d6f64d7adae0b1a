// TVector: life cycle, size, element access, index ranges, assignment and
// cloning, filling, reordering and the data checksum.
#include "numerics/containers/Orvo_vector.h"

#include <algorithm>
#include <utility>

#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace orvo {

RTL_IMPLEMENT_COMPONENT(TVector, rtl::TComponent)

namespace {
constexpr std::string_view kNoMemory = "not enough memory";
constexpr std::string_view kNoMemoryOnHeap = "not enough memory on heap";
}  // namespace

TVector::TVector(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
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
  if (n == FNrOfElem) return true;
  if (n < 1) return false;
  TDoubleArray data = detail::BuildOrRaise<EOrvoVectorError>(*this, kNoMemory, [&] {
    TDoubleArray d(FData.begin(), FData.begin() + std::min(FNrOfElem, n));
    d.resize(static_cast<size_t>(n), 0.0);
    return d;
  });
  FData = std::move(data);
  FNrOfElem = n;
  Changed();
  Resized();
  return true;
}

// ---------------------------------------------------------------- element access

double TVector::GetVal(int32_t Ix) const noexcept {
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
    FNrOfElem = src.FNrOfElem;
    CopyEventsFrom(src);
    return;
  }
  rtl::TComponent::Assign(Source);
}

void TVector::AssignTo(rtl::TPersistent* Dest) const {
  if (!detail::AssignToSameKind(*this, Dest)) rtl::TComponent::AssignTo(Dest);
}

void TVector::Clone(const TVector* Source) {
  if (Source == nullptr) return;
  const int32_t n = Source->NrOfElem();
  Resize(n);
  // Handlers run after every write and may resize either vector: checked access only.
  for (int32_t i = 1; i <= n; ++i) SetVal(i, Source->GetVal(i));
  Changed();
}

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
  MakeValidElemRange(LoIx, HiIx);
  const int32_t gap = HiIx - LoIx;
  if (gap < 1) return;
  // OnSortExchange handlers may resize the vector: keys are read through
  // GetVal, and an exchange whose positions have gone does not happen.
  detail::CombSortReporting(
      *this, LoIx, HiIx, gap, Ascending, 0, 0, 0, [this](int64_t i) { return GetVal(static_cast<int32_t>(i)); },
      [this](int64_t i, int64_t j) {
        if (i < 1 || j < 1 || i > FNrOfElem || j > FNrOfElem) return false;
        std::swap(FData[static_cast<size_t>(i - 1)], FData[static_cast<size_t>(j - 1)]);
        return true;
      });
  Changed();
}

void TVector::Mirror() {
  std::reverse(FData.begin(), FData.end());
  Changed();
}

void TVector::ShuffleElems() {
  rtl::Randomize();
  const int32_t n = FNrOfElem;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t i = rtl::Random(n) + 1;
    const int32_t j = rtl::Random(n) + 1;
    std::swap(FData[static_cast<size_t>(i - 1)], FData[static_cast<size_t>(j - 1)]);
  }
}

// ---------------------------------------------------------------- checksum

std::string TVector::CRCofData() const {
  detail::TLaneCRC<8> crc;
  for (double x : FData) crc.Add(x);
  return crc.Text();
}

}  // namespace orvo
