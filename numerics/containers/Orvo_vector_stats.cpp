// TVector: moments, quantiles, histogram, in-place transformations, operations
// with a second vector, searches and numerical integration.
#include <algorithm>
#include <cmath>
#include <span>

#include "base/Orvo_univconst.h"
#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/containers/Orvo_vector.h"
#include "numerics/containers/Orvo_vector_internal.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {
constexpr std::string_view kNoMemoryOnHeap = detail::kVecNoMemoryOnHeap;
constexpr std::string_view kDimensions = detail::kVecDimensions;
}  // namespace

// Applies f(index from 0, old value) to a full copy of the elements and installs the copy only
// after the floating-point check. A fault, or a failed allocation, therefore leaves FData as it
// was. FData also stays unmodified while f runs, so f may read it, as happens when a vector is
// added to itself.
template <class F>
void TVector::TransformAll(F&& f) {
  TDoubleArray data = detail::BuildOrRaise<EOrvoVectorError>(*this, kNoMemoryOnHeap, [&] { return FData; });
  rtl::TFPGuard guard;
  for (size_t i = 0; i < data.size(); ++i) data[i] = f(i, data[i]);
  guard.Check();
  FData = std::move(data);
}

// ---------------------------------------------------------------- moments and sums

void TVector::MeanVar(int32_t LoIx, int32_t HiIx, double& Mean, double& Variance) const {
  // Turns the caller's bounds into a valid range of element numbers from 1. That is why the loops
  // in this group read FData at i - 1.
  MakeValidElemRange(LoIx, HiIx);
  const int32_t n = HiIx - LoIx + 1;
  rtl::TFPGuard guard;
  double s = 0.0, ss = 0.0;
  for (int32_t i = LoIx; i <= HiIx; ++i) {
    const double x = FData[static_cast<size_t>(i - 1)];
    s += x;
    ss += x * x;
  }
  // The guard is handed on still open, so faults in the loop above and in the closing arithmetic
  // fall under the same one. For the elements 1, 2, 3 the call receives s = 6, ss = 14 and n = 3.
  detail::MeanVarOfSums(guard, s, ss, n, Mean, Variance);
}

double TVector::Sum(int32_t LoIx, int32_t HiIx) const {
  MakeValidElemRange(LoIx, HiIx);
  rtl::TFPGuard guard;
  double s = 0.0;
  for (int32_t i = LoIx; i <= HiIx; ++i) s += FData[static_cast<size_t>(i - 1)];
  return guard.Checked(s);
}

double TVector::GeometricMean(int32_t LoIx, int32_t HiIx) const {
  MakeValidElemRange(LoIx, HiIx);
  // The helper gets the element count and a callback that feeds it the elements one by one, so the
  // range logic stays here and the averaging there. HarmonicMean works the same way.
  return detail::GeometricMeanOf<EOrvoVectorError>(*this, HiIx - LoIx + 1, [&](auto&& add) {
    for (int32_t i = LoIx; i <= HiIx; ++i) add(FData[static_cast<size_t>(i - 1)]);
  });
}

double TVector::HarmonicMean(int32_t LoIx, int32_t HiIx) const {
  MakeValidElemRange(LoIx, HiIx);
  return detail::HarmonicMeanOf<EOrvoVectorError>(*this, HiIx - LoIx + 1, [&](auto&& add) {
    for (int32_t i = LoIx; i <= HiIx; ++i) add(FData[static_cast<size_t>(i - 1)]);
  });
}

// Shared by SkewKurt and SkewKurtSample. N hands back the element count, which the sample
// correction needs and which the caller cannot work out from its own bounds, because they are
// normalised only in here.
void TVector::SkewKurtIntern(int32_t LoIx, int32_t HiIx, double& Skew, double& Kurt, int32_t& N) const {
  MakeValidElemRange(LoIx, HiIx);
  detail::SkewKurtOf(FData, LoIx, HiIx, Skew, Kurt, N);
}

void TVector::SkewKurt(int32_t LoIx, int32_t HiIx, double& Skew, double& Kurt) const {
  int32_t n = 0;
  SkewKurtIntern(LoIx, HiIx, Skew, Kurt, n);
}

void TVector::SkewKurtSample(int32_t LoIx, int32_t HiIx, double& Skew, double& Kurt) const {
  int32_t count = 0;
  double skew = 0.0, kurt = 0.0;
  SkewKurtIntern(LoIx, HiIx, skew, kurt, count);
  // The correction works on locals, so the caller's Skew and Kurt are written only once both steps
  // have succeeded.
  detail::SampleSkewKurt(count, skew, kurt);
  Skew = skew;
  Kurt = kurt;
}

void TVector::MinMax(int32_t LoIx, int32_t HiIx, double& MinVal, double& MaxVal, int32_t& MinIx,
                     int32_t& MaxIx) const {
  MakeValidElemRange(LoIx, HiIx);
  detail::MinMaxOf(FData, LoIx, HiIx, 1.7e308, -1.7e308, MinVal, MaxVal, MinIx, MaxIx);
}

void TVector::MinMax(int32_t LoIx, int32_t HiIx, double& MinVal, double& MaxVal) const {
  // The positions are required by the long form and dropped here.
  int32_t minIx = 0, maxIx = 0;
  MinMax(LoIx, HiIx, MinVal, MaxVal, minIx, maxIx);
}

// ---------------------------------------------------------------- quantiles and frequencies

namespace {
// The normalised range copied and sorted ascending through SortArray.
TDoubleArray SortedRange(const TVector& v, const TDoubleArray& data, int32_t LoIx, int32_t HiIx) {
  // LoIx and HiIx are this function's own copies, so normalising them does not reach the caller.
  // Sorting a copy keeps the element order of the vector itself.
  v.MakeValidElemRange(LoIx, HiIx);
  return detail::SortedCopy<EOrvoVectorError>(v, data, LoIx, HiIx);
}
}  // namespace

bool TVector::Quartiles(int32_t LoIx, int32_t HiIx, double& Q1, double& Median, double& Q3) const {
  // Cleared before the sort, so the outputs hold 0 rather than old values if the sort raises.
  Q1 = Median = Q3 = 0.0;
  const TDoubleArray s = SortedRange(*this, FData, LoIx, HiIx);
  detail::QuartilesOfSorted(std::span<const double>(s), Q1, Median, Q3);
  return true;
}

double TVector::Percentile(double p, int32_t LoIx, int32_t HiIx) const {
  // p is in percent, not a fraction: -5 is treated as 0 and 150 as 100.
  if (p < 0.0) p = 0.0;
  if (p > 100.0) p = 100.0;
  const TDoubleArray s = SortedRange(*this, FData, LoIx, HiIx);
  return detail::InterpolatedPercentileOfSorted(std::span<const double>(s), p);
}

double TVector::Mode(int32_t LoIx, int32_t HiIx) const {
  // The helper relies on sorted input, where equal values stand next to each other.
  const TDoubleArray s = SortedRange(*this, FData, LoIx, HiIx);
  return detail::ModeOfSorted(std::span<const double>(s));
}

bool TVector::Histogram(int32_t LoIx, int32_t HiIx, double FirstBin, double LastBin, double BinWidth,
                        TIntArray& Histo, int32_t& Underflow, int32_t& Overflow, int32_t& MaxCnt) const {
  // The range is read as given (64-bit counter: HiIx may be the largest index).
  return detail::DoubleHistogram(FirstBin, LastBin, BinWidth, Histo, Underflow, Overflow, MaxCnt,
                                 [&](auto&& add) {
                                   // With LoIx above HiIx the loop does not run and no value is
                                   // added.
                                   for (int64_t i = LoIx; i <= HiIx; ++i) add(GetVal(static_cast<int32_t>(i)));
                                 });
}

bool TVector::IsDichotomous(double& Value1, double& Value2) const {
  return detail::IsDichotomousOf(FData, Value1, Value2);
}

// ---------------------------------------------------------------- in-place transformations

void TVector::Standardize(double& Mean, double& StdDev) {
  double var = 0.0;
  MeanVar(0, 0, Mean, var);
  StdDev = std::sqrt(var);
  // A vector of equal elements has no spread to divide by. It stays unchanged, but Mean and StdDev
  // are still reported.
  if (StdDev > 0.0) {
    const double m = Mean, sd = StdDev;
    TransformAll([m, sd](size_t, double x) { return (x - m) / sd; });
  }
}

void TVector::QNormalize(double p, double& Median, double& Spread) {
  Median = Percentile(50.0, 0, 0);
  // The spread is the distance from the median to the p-th percentile, on whichever side that
  // lies. With median 3 and spread 2 an element 7 becomes (7 - 3) / 2 = 2. With p = 50 both
  // percentiles coincide, the spread is 0 and the elements stay as they are.
  Spread = std::fabs(Median - Percentile(p, 0, 0));
  if (Spread > 0.0) {
    const double m = Median, sp = Spread;
    TransformAll([m, sp](size_t, double x) { return (x - m) / sp; });
  }
}

double TVector::MeanCenter() {
  double mean = 0.0, var = 0.0;
  // MeanVar is used for the mean alone; the variance is discarded. The mean is returned so that
  // the caller can undo the shift.
  MeanVar(0, 0, mean, var);
  TransformAll([mean](size_t, double x) { return x - mean; });
  return mean;
}

void TVector::SMult(double Factor) {
  TransformAll([Factor](size_t, double x) { return x * Factor; });
  // Reached only when the transformation succeeded, since a fault leaves through an exception.
  Changed();
}

void TVector::AbsVal() {
  TransformAll([](size_t, double x) { return std::fabs(x); });
  Changed();
}

double TVector::CalcVecLeng() const {
  rtl::TFPGuard guard;
  double s = 0.0;
  for (double x : FData) s += x * x;
  return guard.Checked(std::sqrt(s));
}

void TVector::SetVecLeng(double Leng) {
  const double len = CalcVecLeng();
  // A zero vector has no direction to scale, so it is left alone and Changed is not called.
  // Written as a negation, the test also stops a NaN length.
  if (!(len > 0.0)) return;
  rtl::TFPGuard guard;
  // The vector (3, 4) has length 5, so Leng = 10 gives the factor 2 and the result (6, 8). A
  // negative Leng also reverses the direction. The barrier keeps the division from being done
  // before the guard opens.
  const double factor = guard.Checked(rtl::FPBarrier(Leng) / len);
  TransformAll([factor](size_t, double x) { return x * factor; });
  Changed();
}

// ---------------------------------------------------------------- operations with a second vector

void TVector::Add(const TVector* Other) {
  // A null vector is a silent no-op here and in Subtract, whereas a different length raises.
  if (Other == nullptr) return;
  if (Other->FNrOfElem != FNrOfElem) RaiseComponentError<EOrvoVectorError>(*this, kDimensions);
  // A reference is enough even when Other is this vector, because TransformAll writes to a copy
  // until the loop is over.
  const TDoubleArray& y = Other->FData;
  TransformAll([&y](size_t i, double x) { return x + y[i]; });
  Changed();
}

void TVector::Subtract(const TVector* Other) {
  if (Other == nullptr) return;
  if (Other->FNrOfElem != FNrOfElem) RaiseComponentError<EOrvoVectorError>(*this, kDimensions);
  const TDoubleArray& y = Other->FData;
  TransformAll([&y](size_t i, double x) { return x - y[i]; });
  Changed();
}

double TVector::DotProduct(const TVector* Other) const {
  if (Other == nullptr) return 0.0;
  if (Other->FNrOfElem != FNrOfElem) RaiseComponentError<EOrvoVectorError>(*this, kDimensions);
  rtl::TFPGuard guard;
  double s = 0.0;
  for (size_t i = 0; i < FData.size(); ++i) s += FData[i] * Other->FData[i];
  return guard.Checked(s);
}

double TVector::EuclideanDistance(const TVector* Other) const {
  // nil is a mismatch too: 0 would claim the vectors were identical.
  if (Other == nullptr || Other->FNrOfElem != FNrOfElem)
    RaiseRoutineError<EOrvoVectorError>("EuclideanDistance", "dimensions of vectors do not match");
  rtl::TFPGuard guard;
  double s = 0.0;
  for (size_t i = 0; i < FData.size(); ++i) {
    const double d = FData[i] - Other->FData[i];
    s += d * d;
  }
  return guard.Checked(std::sqrt(s));
}

double TVector::PearsonCorrCoeff(const TVector* Other) const {
  // Unlike DotProduct, a length mismatch gives 0 here instead of an exception, as do a null vector
  // and fewer than two elements.
  if (Other == nullptr || Other->FNrOfElem != FNrOfElem || FNrOfElem <= 1) return 0.0;
  const int32_t n = FNrOfElem;
  rtl::TFPGuard guard;
  double sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
  for (size_t i = 0; i < FData.size(); ++i) {
    const double x = FData[i], y = Other->FData[i];
    sx += x;
    sy += y;
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
  }
  // One pass collects all five sums, so the means need not be known beforehand.
  return guard.Checked(detail::PearsonOfSums(n, sx, sy, sxx, syy, sxy));
}

double TVector::Correlate(const TVector* Other, int32_t Lag) const {
  if (Other == nullptr) return 0.0;
  const int64_t lag = Lag;
  // Element i is paired with element i - lag of Other, and lo..hi keeps both inside their vectors.
  // With 5 and 4 elements, Lag 2 gives 3..5 and the pairs (3,1), (4,2), (5,3); Lag -1 gives 1..3
  // and the pairs (1,2), (2,3), (3,4). The 64-bit type keeps lag + 1 from overflowing at the
  // largest Lag.
  const int64_t lo = std::max<int64_t>(1, lag + 1);
  const int64_t hi = std::min<int64_t>(FNrOfElem, Other->FNrOfElem + lag);
  if (hi - lo + 1 < 2) return 0.0;
  rtl::TFPGuard guard;
  double s = 0.0;
  for (int64_t i = lo; i <= hi; ++i)
    s += FData[static_cast<size_t>(i - 1)] * Other->FData[static_cast<size_t>(i - lag - 1)];
  // The plain sum of products, neither divided by the number of pairs nor normalised.
  return guard.Checked(s);
}

// ---------------------------------------------------------------- searches

int32_t TVector::Find(int32_t LoIx, int32_t HiIx, double Value) const {
  MakeValidElemRange(LoIx, HiIx);
  return detail::FindNearestOf(FData, LoIx, HiIx, [Value](double x) { return std::fabs(x - Value); });
}

int32_t TVector::FindExact(int32_t LoIx, int32_t HiIx, double Value) const {
  MakeValidElemRange(LoIx, HiIx);
  return detail::FindExactOf(FData, LoIx, HiIx, Value);
}

int32_t TVector::FindInSortedVector(bool Ascending, double Value) const {
  // Bisection needs the whole vector sorted in the direction Ascending states; this is not checked
  // here.
  return detail::BisectSorted(FNrOfElem, Ascending, Value, [this](int32_t i) { return GetVal(i); });
}

// ---------------------------------------------------------------- integration

double TVector::Integrate(double LowLim, double HighLim, TIntegMethod Method) const {
  // The elements are taken as samples at the positions 1..n, one unit apart. Limits outside are
  // clamped, and reversed limits are exchanged without changing the sign, so 5..2 gives the same
  // result as 2..5.
  const long double n = FNrOfElem;
  long double a = LowLim, b = HighLim;
  if (a < 1.0L) a = 1.0L;
  if (a > n) a = n;
  if (b < 1.0L) b = 1.0L;
  if (b > n) b = n;
  if (a > b) std::swap(a, b);
  const long double h = b - a;
  // k1..k2 are the whole positions inside a..b. When both limits lie between the same two
  // neighbours there are none: 2.3..2.7 gives k1 = 3 and k2 = 2, which is the k2 < k1 case below.
  const int64_t k1 = rtl::Ceil(a);
  const int64_t k2 = rtl::Trunc(b);
  auto x = [this](int64_t i) -> long double { return GetVal(static_cast<int32_t>(i)); };
  // Linear interpolation between the elements j and j+1.
  auto y = [&](long double t, int64_t j) { return x(j) + (x(j + 1) - x(j)) * (t - static_cast<long double>(j)); };
  // End terms: only when their length is above 0 (no element outside is read).
  auto endTerms = [&] {
    long double t = 0.0L;
    const long double la = static_cast<long double>(k1) - a;
    if (la > 0.0L) t += (y(a, k1 - 1) + x(k1)) / 2.0L * la;
    const long double lb = b - static_cast<long double>(k2);
    if (lb > 0.0L) t += (y(b, k2) + x(k2)) / 2.0L * lb;
    return t;
  };
  // For the elements 10, 20, 40, 80 and the limits 1.5..3.25, the end terms are (15 + 20) / 2 *
  // 0.5 = 8.75 and (50 + 40) / 2 * 0.25 = 11.25, the middle is 30, and the total is 50.
  auto trapezoidal = [&] {
    if (k2 < k1) return (y(a, k2) + y(b, k2)) / 2.0L * h;
    long double s = endTerms();
    for (int64_t i = k1; i < k2; ++i) s += (x(i) + x(i + 1)) / 2.0L;
    return s;
  };

  rtl::TFPGuard guard;
  long double r = 0.0L;
  switch (Method) {
    case imSimple:
      if (k2 < k1) {
        r = (x(k2) + x(k1)) / 2.0L * h;
      } else {
        long double s = 0.0L;
        for (int64_t i = k1; i <= k2; ++i) s += x(i);
        // The mean of the whole-position elements times the full length: 30 * 1.75 = 52.5 in the
        // same example.
        r = s / static_cast<long double>(k2 - k1 + 1) * h;
      }
      break;
    case imTrapezoidal:
      r = trapezoidal();
      break;
    case imSimpson: {
      // p counts the whole positions and picks the rule: Simpson's 1/3 for 3, the 3/8 rule for 4,
      // Boole's for 5 and end-corrected weights from 6 on. The fractional ends are added as
      // trapezoids in each case.
      const int64_t p = k2 < k1 ? 0 : k2 - k1 + 1;
      if (p <= 2) {
        r = trapezoidal();
      } else if (p == 3) {
        r = endTerms() + (x(k1) + 4.0L * x(k1 + 1) + x(k1 + 2)) / 3.0L;
      } else if (p == 4) {
        r = endTerms() + 3.0L / 8.0L * (x(k1) + 3.0L * x(k1 + 1) + 3.0L * x(k1 + 2) + x(k1 + 3));
      } else if (p == 5) {
        r = endTerms() + 2.0L / 45.0L *
                             (7.0L * x(k1) + 32.0L * x(k1 + 1) + 12.0L * x(k1 + 2) + 32.0L * x(k1 + 3) + 7.0L * x(k2));
      } else {
        // The three weights at each end add up to 2.5 and those between are 1, so the total is p -
        // 1, the length covered. At p = 6 the two end groups meet and the loop is empty.
        long double s = 3.0L / 8.0L * x(k1) + 7.0L / 6.0L * x(k1 + 1) + 23.0L / 24.0L * x(k1 + 2);
        for (int64_t i = k1 + 3; i <= k2 - 3; ++i) s += x(i);
        s += 23.0L / 24.0L * x(k2 - 2) + 7.0L / 6.0L * x(k2 - 1) + 3.0L / 8.0L * x(k2);
        r = endTerms() + s;
      }
      break;
    }
    default:
      return 0.0;
  }
  // The narrowing to double happens before the check, so an overflow in it is noticed too.
  return guard.Checked(static_cast<double>(r));
}

}  // namespace orvo
