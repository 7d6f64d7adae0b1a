// TIntVector, the integer twin of TVector, and the histograms of TVector and
// TMatrix into an integer vector. The rules both vectors share live in
// Orvo_vector_internal.h and Orvo_container_internal.h.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>

#include "base/Orvo_streams.h"
#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"
#include "numerics/containers/Orvo_vector_internal.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace orvo {

// The class rests on one invariant: FNrOfElem equals the length of FData. Element indices run from
// 1 to FNrOfElem while FData counts from 0, hence the Ix - 1 throughout. Methods that read a range
// first correct it with MakeValidElemRange, apart from Histogram, and those that build new data do
// so in a separate array before replacing FData.
RTL_IMPLEMENT_COMPONENT(TIntVector, rtl::TComponent)

namespace {

// 32-bit wrap-around arithmetic, computed unsigned (signed overflow is a defect).
int32_t WrapAdd(int32_t a, int32_t b) {
  // The sum is taken modulo 2^32 and read back as signed, so 2147483647 + 1 gives -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t WrapMul(int32_t a, int32_t b) {
  // Keeps the low 32 bits of the product: 65536 * 65536 = 2^32 gives 0.
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Gives Histo one element per bin and the counts (CopyFrom, with its events).
void FillHistogramVector(TIntVector* Histo, const TIntArray& counts) {
  // A null Histo means that the caller wants only the underflow, overflow and maximum counts, so
  // nothing is copied.
  if (Histo == nullptr) return;
  Histo->SetNrOfElem(static_cast<int32_t>(counts.size()));
  Histo->CopyFrom(counts, 0, 0, 1);
}

// Turns the failure flag of ReadLongintFromStream into a success result, the form LoadVectorValues
// expects. Ix is assigned even when the read fails, so it counts only after true.
bool ReadLongintIndex(rtl::TStream& Stream, int32_t& Ix) {
  bool failed = false;
  Ix = ReadLongintFromStream(Stream, failed);
  return !failed;
}

void WriteLongint(rtl::TStream& Stream, int32_t x) { WriteLongintToStream(Stream, x); }

}  // namespace

// ---------------------------------------------------------------- life cycle and size

TIntVector::TIntVector(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  // A new vector has one element with the value 0, not none. The count is set after the allocation
  // has succeeded, so the two agree.
  FData = detail::BuildOrRaise<EOrvoVectorError>(*this, detail::kVecNoMemoryOnHeap,
                                                 [] { return TIntArray(1, 0); });
  FNrOfElem = 1;
}

TIntVector::~TIntVector() = default;

void TIntVector::SetIntVecSize(int32_t n) {
  // Sizes below 1 and the present size are ignored, so setting the same size again does not reach
  // Resize. The result of Resize is dropped, as a setter has no way to return it.
  if (n < 1 || n == FNrOfElem) return;
  Resize(n);
}

bool TIntVector::Resize(int32_t n) {
  return detail::ResizeVectorStorage<EOrvoVectorError>(*this, FData, FNrOfElem, n);
}

int32_t TIntVector::GetVal(int32_t Ix) const noexcept {
  // Reading outside the vector gives 0, which cannot be told from a stored 0. Histogram relies on
  // this when its range reaches past the elements.
  if (Ix < 1 || Ix > FNrOfElem) return 0;
  return FData[static_cast<size_t>(Ix - 1)];
}

void TIntVector::SetVal(int32_t Ix, int32_t Value) {
  // Writes outside the vector are dropped without an event. The products in the matrix class
  // depend on this if a change handler shrinks the result while it is being filled.
  if (Ix < 1 || Ix > FNrOfElem) return;
  FData[static_cast<size_t>(Ix - 1)] = Value;
  Changed();
}

// Corrects both bounds in place. Callers pass their own by-value parameters, so the caller further
// up keeps its arguments.
bool TIntVector::MakeValidElemRange(int32_t& LoIx, int32_t& HiIx) const noexcept {
  return detail::MakeValidRange(LoIx, HiIx, FNrOfElem, false);
}

// ---------------------------------------------------------------- assignment

void TIntVector::Assign(const rtl::TPersistent* Source) {
  if (Source != nullptr && Source->InheritsFrom(TIntVector::StaticClass())) {
    const TIntVector& src = static_cast<const TIntVector&>(*Source);
    // Assigning a vector to itself would only copy its data and events back, so it ends here.
    if (&src == this) return;
    // The copy is made before anything changes: if memory runs out, this vector still has its old
    // data and count. The move and the new count then follow together.
    TIntArray data =
        detail::BuildOrRaise<EOrvoVectorError>(*this, detail::kVecNoMemory, [&] { return src.FData; });
    FData = std::move(data);
    FNrOfElem = src.FNrOfElem;
    CopyEventsFrom(src);
    return;
  }
  // A source of another class, or a null one, is left to the base class.
  rtl::TComponent::Assign(Source);
}

void TIntVector::AssignTo(rtl::TPersistent* Dest) const {
  // The base class is asked only when the helper reports that Dest is not a target it can serve.
  if (!detail::AssignToSameKind(*this, Dest)) rtl::TComponent::AssignTo(Dest);
}

void TIntVector::Clone(const TIntVector* Source) { detail::CloneVector(*this, Source); }

// ---------------------------------------------------------------- filling and reordering

template <class F>
void TIntVector::TransformAll(F&& f) {
  TIntArray data =
      detail::BuildOrRaise<EOrvoVectorError>(*this, detail::kVecNoMemoryOnHeap, [&] { return FData; });
  for (size_t i = 0; i < data.size(); ++i) data[i] = f(i, data[i]);
  FData = std::move(data);
  Changed();
}

void TIntVector::Fill(int32_t Value) {
  std::fill(FData.begin(), FData.end(), Value);
  Changed();
}

// Sets the values to 0 but keeps the number of elements.
void TIntVector::Clear() { Fill(0); }

void TIntVector::FillSerial(int32_t FirstValue, int32_t Increment) {
  int32_t v = FirstValue;
  for (int32_t& x : FData) {
    x = v;
    // The value is advanced once more after the last element, so the addition must wrap even if
    // every stored value fits: from 2147483647 it moves on to -2147483648.
    v = WrapAdd(v, Increment);
  }
  Changed();
}

void TIntVector::SortElems(bool Ascending, int32_t LoIx, int32_t HiIx) {
  detail::SortVectorElements(*this, FData, Ascending, LoIx, HiIx);
}

void TIntVector::Mirror() {
  std::reverse(FData.begin(), FData.end());
  Changed();
}

void TIntVector::ShuffleElems() { detail::ShuffleElements(FData); }

std::string TIntVector::CRCofData() const {
  // Only the values enter the checksum, in index order. A matrix whose storage holds the same
  // sequence gives the same text.
  detail::TLaneCRC<4> crc;
  for (int32_t x : FData) crc.Add(x);
  return crc.Text();
}

// ---------------------------------------------------------------- moments and sums

void TIntVector::MeanVar(int32_t LoIx, int32_t HiIx, double& Mean, double& Variance) const {
  MakeValidElemRange(LoIx, HiIx);
  rtl::TFPGuard guard;
  // Sums in double, so neither total wraps as Sum does. The guard spans the accumulation and is
  // then handed to MeanVarOfSums with the count HiIx - LoIx + 1.
  double s = 0.0, ss = 0.0;
  for (int32_t i = LoIx; i <= HiIx; ++i) {
    const double x = FData[static_cast<size_t>(i - 1)];
    s += x;
    ss += x * x;
  }
  detail::MeanVarOfSums(guard, s, ss, HiIx - LoIx + 1, Mean, Variance);
}

int32_t TIntVector::Sum(int32_t LoIx, int32_t HiIx) const {
  MakeValidElemRange(LoIx, HiIx);
  int32_t s = 0;
  for (int32_t i = LoIx; i <= HiIx; ++i) s = WrapAdd(s, FData[static_cast<size_t>(i - 1)]);
  return s;
}

double TIntVector::GeometricMean(int32_t LoIx, int32_t HiIx) const {
  MakeValidElemRange(LoIx, HiIx);
  // The helper drives the loop: it gets the count and calls the lambda with its own add function,
  // to which the elements are fed as doubles.
  return detail::GeometricMeanOf<EOrvoVectorError>(*this, HiIx - LoIx + 1, [&](auto&& add) {
    for (int32_t i = LoIx; i <= HiIx; ++i) add(static_cast<double>(FData[static_cast<size_t>(i - 1)]));
  });
}

double TIntVector::HarmonicMean(int32_t LoIx, int32_t HiIx) const {
  MakeValidElemRange(LoIx, HiIx);
  return detail::HarmonicMeanOf<EOrvoVectorError>(*this, HiIx - LoIx + 1, [&](auto&& add) {
    for (int32_t i = LoIx; i <= HiIx; ++i) add(static_cast<double>(FData[static_cast<size_t>(i - 1)]));
  });
}

// Returns the count in N along with the raw figures, because SkewKurtSample needs it for its
// correction while SkewKurt discards it.
void TIntVector::SkewKurtIntern(int32_t LoIx, int32_t HiIx, double& Skew, double& Kurt, int32_t& N) const {
  MakeValidElemRange(LoIx, HiIx);
  detail::SkewKurtOf(FData, LoIx, HiIx, Skew, Kurt, N);
}

void TIntVector::SkewKurt(int32_t LoIx, int32_t HiIx, double& Skew, double& Kurt) const {
  int32_t n = 0;
  SkewKurtIntern(LoIx, HiIx, Skew, Kurt, n);
}

void TIntVector::SkewKurtSample(int32_t LoIx, int32_t HiIx, double& Skew, double& Kurt) const {
  int32_t count = 0;
  // Both figures are corrected in locals first, so the caller's variables receive only the final
  // values.
  double skew = 0.0, kurt = 0.0;
  SkewKurtIntern(LoIx, HiIx, skew, kurt, count);
  detail::SampleSkewKurt(count, skew, kurt);
  Skew = skew;
  Kurt = kurt;
}

void TIntVector::MinMax(int32_t LoIx, int32_t HiIx, int32_t& MinVal, int32_t& MaxVal, int32_t& MinIx,
                        int32_t& MaxIx) const {
  MakeValidElemRange(LoIx, HiIx);
  detail::MinMaxOf<int32_t>(FData, LoIx, HiIx, 2147483647, -2147483647, MinVal, MaxVal, MinIx, MaxIx);
}

void TIntVector::MinMax(int32_t LoIx, int32_t HiIx, int32_t& MinVal, int32_t& MaxVal) const {
  int32_t minIx = 0, maxIx = 0;
  MinMax(LoIx, HiIx, MinVal, MaxVal, minIx, maxIx);
}

// ---------------------------------------------------------------- quantiles and frequencies

bool TIntVector::Quartiles(int32_t LoIx, int32_t HiIx, double& Q1, double& Median, double& Q3) const {
  Q1 = Median = Q3 = 0.0;
  MakeValidElemRange(LoIx, HiIx);
  // Sorting happens on a copy of the range, so the elements keep their order. The result is always
  // true; the matrix version can return false, for sparse storage.
  const TIntArray s = detail::SortedCopy<EOrvoVectorError>(*this, FData, LoIx, HiIx);
  detail::QuartilesOfSorted(std::span<const int32_t>(s), Q1, Median, Q3);
  return true;
}

double TIntVector::Percentile(double p, int32_t LoIx, int32_t HiIx) const {
  // Values outside 0 to 100 are moved to the nearest end: -5 is treated as 0 and 130 as 100.
  // Unlike TIntMatrix::Percentile, which picks a ranked element, the result is interpolated and
  // need not be an element of the vector.
  if (p < 0.0) p = 0.0;
  if (p > 100.0) p = 100.0;
  MakeValidElemRange(LoIx, HiIx);
  const TIntArray s = detail::SortedCopy<EOrvoVectorError>(*this, FData, LoIx, HiIx);
  return detail::InterpolatedPercentileOfSorted(std::span<const int32_t>(s), p);
}

int32_t TIntVector::Mode(int32_t LoIx, int32_t HiIx) const {
  MakeValidElemRange(LoIx, HiIx);
  // Sorting puts equal values next to each other, so ModeOfSorted can find the most frequent one
  // by the length of its run.
  const TIntArray s = detail::SortedCopy<EOrvoVectorError>(*this, FData, LoIx, HiIx);
  return detail::ModeOfSorted(std::span<const int32_t>(s));
}

bool TIntVector::Histogram(int32_t LoIx, int32_t HiIx, int32_t FirstBin, int32_t LastBin, int32_t BinWidth,
                           TIntArray& Histo, int32_t& Underflow, int32_t& Overflow, int32_t& MaxCnt) const {
  // A BinWidth of 0 or less becomes 1, which rules out a division by zero. The bin arithmetic is
  // in 64 bits because LastBin - FirstBin can exceed the 32-bit range.
  const int64_t width = std::max(BinWidth, 1);
  const int64_t first = FirstBin;
  // LastBin is the start of the last bin, not its end, hence the + 1. FirstBin 0, LastBin 9 and
  // BinWidth 3 give 9 / 3 + 1 = 4 bins, covering 0-2, 3-5, 6-8 and 9-11.
  const int64_t nb = std::llabs(int64_t{LastBin} - first) / width + 1;
  // The counters below are a fixed array of 500, so the limit must be checked before any index is
  // formed. Bins 0 to 499 of width 1 pass; 0 to 500 raise.
  if (nb > 500) {
    RaiseComponentMethodError<EOrvoVectorError>(*this, "Histogram", "invalid number of bins");
  }
  std::array<int64_t, 500> bins{};
  int64_t under = 0, over = 0;
  const int64_t beyond = int64_t{LastBin} + width;
  // The range is read as given (64-bit counter: HiIx may be the largest index).
  for (int64_t i = LoIx; i <= HiIx; ++i) {
    // Indices outside the vector read as 0 and are counted as such: three elements with the range
    // 1 to 5 add two zeros to the histogram.
    const int64_t x = GetVal(static_cast<int32_t>(i));
    // Low values must be sorted out before the division, which truncates towards zero: with first
    // 0 and width 3, the value -1 would otherwise give -1 / 3 = 0 and fall into the first bin.
    if (x < first) {
      ++under;
    } else if (x < beyond) {
      // When the span is no multiple of the width, an index can still pass the last bin. For 0 to
      // 10 in steps of 3 there are 4 bins and beyond is 13; the value 12 gives 12 / 3 = 4, which
      // is not below 4, and counts as overflow.
      const int64_t ix = (x - first) / width;
      if (ix < nb)
        ++bins[static_cast<size_t>(ix)];
      else
        ++over;
    } else {
      ++over;
    }
  }
  // The index range can span more than 2147483647 positions, so the 64-bit counts are capped on
  // the way to the 32-bit outputs.
  auto clamp32 = [](int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)); };
  // The caller's array is touched only after counting is complete. An array of the right length is
  // reused, since the loop below overwrites each of its elements.
  if (static_cast<int64_t>(Histo.size()) != nb) Histo.assign(static_cast<size_t>(nb), 0);
  int32_t maxCnt = 0;
  for (int64_t i = 0; i < nb; ++i) {
    Histo[static_cast<size_t>(i)] = clamp32(bins[static_cast<size_t>(i)]);
    maxCnt = std::max(maxCnt, Histo[static_cast<size_t>(i)]);
  }
  Underflow = clamp32(under);
  Overflow = clamp32(over);
  MaxCnt = maxCnt;
  return true;
}

bool TIntVector::Histogram(int32_t LoIx, int32_t HiIx, int32_t FirstBin, int32_t LastBin, int32_t BinWidth,
                           TIntVector* Histo, int32_t& Underflow, int32_t& Overflow, int32_t& MaxCnt) const {
  // The counts go to a plain array first, so the change events of Histo begin only when the
  // histogram is complete. The TVector and TMatrix versions below work in the same way.
  TIntArray counts;
  const bool ok = Histogram(LoIx, HiIx, FirstBin, LastBin, BinWidth, counts, Underflow, Overflow, MaxCnt);
  if (ok) FillHistogramVector(Histo, counts);
  return ok;
}

bool TVector::Histogram(int32_t LoIx, int32_t HiIx, double FirstBin, double LastBin, double BinWidth,
                        TIntVector* Histo, int32_t& Underflow, int32_t& Overflow, int32_t& MaxCnt) const {
  TIntArray counts;
  const bool ok = Histogram(LoIx, HiIx, FirstBin, LastBin, BinWidth, counts, Underflow, Overflow, MaxCnt);
  if (ok) FillHistogramVector(Histo, counts);
  return ok;
}

bool TMatrix::Histogram(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double FirstBin,
                        double LastBin, double BinWidth, TIntVector* Histo, int32_t& Underflow,
                        int32_t& Overflow, int32_t& MaxCnt) const {
  TIntArray counts;
  // The local array selects the overload that counts into a TIntArray; the range, bin and output
  // arguments pass through unchanged.
  const bool ok =
      Histogram(LoCol, LoRow, HiCol, HiRow, FirstBin, LastBin, BinWidth, counts, Underflow, Overflow, MaxCnt);
  if (ok) FillHistogramVector(Histo, counts);
  return ok;
}

bool TIntVector::IsDichotomous(int32_t& Value1, int32_t& Value2) const {
  return detail::IsDichotomousOf(FData, Value1, Value2);
}

// ---------------------------------------------------------------- in-place arithmetic

void TIntVector::SMult(int32_t Factor) {
  TransformAll([Factor](size_t, int32_t x) { return WrapMul(x, Factor); });
}

void TIntVector::AbsVal() {
  // The negation wraps: -5 becomes 5, but -2147483648 has no positive counterpart in 32 bits and
  // stays as it is.
  TransformAll([](size_t, int32_t x) { return x < 0 ? WrapSub(0, x) : x; });
}

void TIntVector::Add(const TIntVector* Other) {
  // A null operand changes nothing and raises no error, while a different length raises. Subtract
  // follows the same rule.
  if (Other == nullptr) return;
  if (Other->FNrOfElem != FNrOfElem) RaiseComponentError<EOrvoVectorError>(*this, detail::kVecDimensions);
  const TIntArray& y = Other->FData;
  // y refers to the operand's live data. Adding a vector to itself still works, because
  // TransformAll writes to a copy and replaces FData only afterwards: [1, 2] becomes [2, 4].
  TransformAll([&y](size_t i, int32_t x) { return WrapAdd(x, y[i]); });
}

void TIntVector::Subtract(const TIntVector* Other) {
  if (Other == nullptr) return;
  if (Other->FNrOfElem != FNrOfElem) RaiseComponentError<EOrvoVectorError>(*this, detail::kVecDimensions);
  const TIntArray& y = Other->FData;
  TransformAll([&y](size_t i, int32_t x) { return WrapSub(x, y[i]); });
}

// ---------------------------------------------------------------- lengths and pairs

double TIntVector::CalcVecLeng() const {
  // Each square exactly in 64 bits, the sum as a double.
  double s = 0.0;
  // A 32-bit product would overflow from 46341 upwards, while the largest possible square, 2^62,
  // fits int64_t. The vector [3, 4] gives 9 + 16 = 25 and the length 5.
  for (int32_t x : FData) s += static_cast<double>(int64_t{x} * x);
  return std::sqrt(s);
}

double TIntVector::EuclideanDistance(const TIntVector* Other) const {
  // nil is a mismatch too: 0 would claim the vectors were identical.
  if (Other == nullptr || Other->FNrOfElem != FNrOfElem)
    RaiseRoutineError<EOrvoVectorError>("EuclideanDistance", "dimensions of vectors do not match");
  double s = 0.0;
  for (size_t i = 0; i < FData.size(); ++i) {
    // The difference is formed in 64 bits, since two elements can lie 4294967295 apart. That still
    // converts to double exactly, so rounding begins only with the square.
    const auto d = static_cast<double>(int64_t{FData[i]} - Other->FData[i]);
    s += d * d;
  }
  return std::sqrt(s);
}

// The result wraps to 32 bits like the matrix products. A null operand gives 0, but a different
// length raises.
int32_t TIntVector::DotProduct(const TIntVector* Other) const {
  if (Other == nullptr) return 0;
  if (Other->FNrOfElem != FNrOfElem) RaiseComponentError<EOrvoVectorError>(*this, detail::kVecDimensions);
  int32_t s = 0;
  for (size_t i = 0; i < FData.size(); ++i) s = WrapAdd(s, WrapMul(FData[i], Other->FData[i]));
  return s;
}

double TIntVector::PearsonCorrCoeff(const TIntVector* Other) const {
  // Cases without a defined coefficient give 0.0 and do not raise: a null operand, different
  // lengths, or fewer than two pairs.
  if (Other == nullptr || Other->FNrOfElem != FNrOfElem || FNrOfElem <= 1) return 0.0;
  rtl::TFPGuard guard;
  double sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
  for (size_t i = 0; i < FData.size(); ++i) {
    const int64_t x = FData[i], y = Other->FData[i];
    sx += static_cast<double>(x);
    sy += static_cast<double>(y);
    // Each square and cross product is exact in 64 bits and is rounded at most once on conversion,
    // before it joins the running sum.
    sxx += static_cast<double>(x * x);
    syy += static_cast<double>(y * y);
    sxy += static_cast<double>(x * y);
  }
  // The sums alone determine the coefficient, so no second pass over the data is needed. The
  // result goes through the guard that was opened before the accumulation.
  return guard.Checked(detail::PearsonOfSums(FNrOfElem, sx, sy, sxx, syy, sxy));
}

int32_t TIntVector::Correlate(const TIntVector* Other, int32_t Lag) const {
  if (Other == nullptr) return 0;
  int32_t s = 0;
  for (int64_t i = 1; i <= FNrOfElem; ++i) {
    // Element i is paired with element i + Lag of Other, and pairs without a partner are skipped,
    // so the lengths may differ. [1, 2, 3] and [4, 5, 6] with Lag 1 give 1*5 + 2*6 = 17. The
    // 64-bit index keeps i + Lag from overflowing for an extreme Lag.
    const int64_t j = i + Lag;
    if (j < 1 || j > Other->FNrOfElem) continue;
    s = WrapAdd(s, WrapMul(FData[static_cast<size_t>(i - 1)], Other->FData[static_cast<size_t>(j - 1)]));
  }
  return s;
}

// ---------------------------------------------------------------- searches

int32_t TIntVector::Find(int32_t LoIx, int32_t HiIx, int32_t Value) const {
  MakeValidElemRange(LoIx, HiIx);
  // The distance is taken in 64 bits, because x - Value can reach 4294967295 in size; as a double
  // it remains exact, so close candidates are compared correctly.
  return detail::FindNearestOf(
      FData, LoIx, HiIx, [Value](int32_t x) { return static_cast<double>(std::llabs(int64_t{x} - Value)); });
}

int32_t TIntVector::FindExact(int32_t LoIx, int32_t HiIx, int32_t Value) const {
  MakeValidElemRange(LoIx, HiIx);
  return detail::FindExactOf(FData, LoIx, HiIx, Value);
}

int32_t TIntVector::FindInSortedVector(bool Ascending, int32_t Value) const {
  // Integers are exact as doubles, and so are their differences.
  return detail::BisectSorted(FNrOfElem, Ascending, Value,
                              [this](int32_t i) { return static_cast<double>(GetVal(i)); });
}

// ---------------------------------------------------------------- copies

int32_t TIntVector::CopyFrom(const TIntVector* Source, int32_t SrcLo, int32_t SrcHi, int32_t DestIx) {
  if (Source == nullptr) return -1;
  // The 1 is the index of the first source element: positions in a vector count from 1, whereas
  // the TIntArray overload passes 0. A null source is answered with -1.
  return detail::CopyFromStorage<EOrvoVectorError>(*this, Source->FData, 1, SrcLo, SrcHi, DestIx);
}

int32_t TIntVector::CopyFrom(const TIntArray& Source, int32_t SrcLo, int32_t SrcHi, int32_t DestIx) {
  return detail::CopyFromStorage<EOrvoVectorError>(*this, Source, 0, SrcLo, SrcHi, DestIx);
}

void TIntVector::CopyFrom2DArrayRow(const TInt2DArray& Data, int32_t Row, int32_t LoCol, int32_t HiCol,
                                    int32_t DestIx) {
  // The true selects a row of Data; CopyFrom2DArrayColumn passes false and is otherwise the same
  // call.
  detail::CopyFrom2D<EOrvoVectorError>(*this, Data, true, Row, LoCol, HiCol, DestIx);
}

void TIntVector::CopyFrom2DArrayColumn(const TInt2DArray& Data, int32_t Col, int32_t LoRow, int32_t HiRow,
                                       int32_t DestIx) {
  detail::CopyFrom2D<EOrvoVectorError>(*this, Data, false, Col, LoRow, HiRow, DestIx);
}

void TIntVector::CopyToArray(TIntArray& Dest, int32_t LoIx, int32_t HiIx, int32_t Offset) const {
  MakeValidElemRange(LoIx, HiIx);
  detail::CopyToArray1D<EOrvoVectorError>(*this, FData, LoIx, HiIx, Offset, Dest);
}

void TIntVector::CopyToArray(TInt2DArray& Dest, int32_t LoIx, int32_t HiIx, int32_t Col, int32_t Row,
                             bool DownColumn) const {
  // A destination whose inner arrays differ in length is left untouched without an error, as one
  // pair of bounds could not describe it.
  if (!detail::IsRectangular2D(Dest)) return;
  MakeValidElemRange(LoIx, HiIx);
  detail::CopyToArray2D(FData, LoIx, HiIx, Dest, Col, Row, DownColumn);
}

// ---------------------------------------------------------------- file and stream transfer

int32_t TIntVector::ExportAsASC(const std::string& FileName, const std::string& Comment) const {
  return detail::ExportVectorASC(*this, FileName, Comment, "TIntVector",
                                 [](int32_t x) { return rtl::IntToStr(x); });
}

int32_t TIntVector::ImportASC(const std::string& FileName, std::string& Comment) {
  return detail::ImportVectorASC(*this, FileName, Comment);
}

bool TIntVector::StoreOnFile(int32_t LoIx, int32_t HiIx, const std::string& FileName) const {
  return detail::StoreVectorList(*this, LoIx, HiIx, FileName, [](int32_t x) { return rtl::IntToStr(x); });
}

bool TIntVector::LoadFromFile(const std::string& FileName, bool AdaptSize) {
  return detail::LoadVectorList(*this, FileName, AdaptSize);
}

void TIntVector::SaveToStream(rtl::TMemoryStream*& Stream, int32_t LoIx, int32_t HiIx) const {
  // A null pointer is replaced by a new stream, which the caller receives through the reference.
  // Nothing here deletes it, so it is the caller's to release.
  if (Stream == nullptr) Stream = new rtl::TMemoryStream();
  detail::SaveVectorValues(*this, *Stream, LoIx, HiIx, WriteLongint);
}

void TIntVector::SaveToStream(rtl::TStream* Stream, int32_t LoIx, int32_t HiIx) const {
  // This overload gets the pointer by value and could not hand back a new stream, so a null Stream
  // means that nothing is written.
  if (Stream == nullptr) return;
  detail::SaveVectorValues(*this, *Stream, LoIx, HiIx, WriteLongint);
}

bool TIntVector::LoadFromStream(rtl::TStream* Stream, bool AdaptSize) {
  // The elements are 32-bit integers like the index fields, so ReadLongintIndex serves for both,
  // once directly and once through the lambda as the reader of values.
  return detail::LoadVectorValues(*this, Stream, AdaptSize, ReadLongintIndex,
                                  [](rtl::TStream& s, int32_t& x) { return ReadLongintIndex(s, x); });
}

}  // namespace orvo
