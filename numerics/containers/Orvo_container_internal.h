// Parts shared by the container classes (vectors, matrices, 3-D and 4-D arrays,
// data table): index-range validation, the comb-sort driver, the allocation
// guard, the guarded AssignTo, the quantile, moment, correlation, bisection
// and histogram rules and the multi-lane data checksum. Each class keeps its
// own event order, return values and status codes; only the rules that really
// are the same live here.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Orvo_orvobase.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_classes.h"
#include "platform/rtl_math.h"

namespace orvo::detail {

// ---------------------------------------------------------------- index ranges

// Normalises the pair (Lo, Hi) that selects items Lo..Hi of N (N >= 1): (0, 0)
// means all of them (result false); otherwise each bound outside 1..N is clamped
// and sets the result true; a reversed pair is then exchanged, which sets the
// result only when countSwap is true (the matrices' row validators count it).
bool MakeValidRange(int32_t& Lo, int32_t& Hi, int32_t N, bool countSwap) noexcept;

// Clamps v into lo..hi (lo <= hi).
constexpr int32_t ClampIndex(int32_t v, int32_t lo, int32_t hi) noexcept {
  return v < lo ? lo : (v > hi ? hi : v);
}

// --------------------------------------------------------------- allocation guard

// Runs build() (which creates new storage) and returns its result; an allocation
// failure is raised again as the container's exception E with the component
// message `message`. The caller commits the new storage only after this returns,
// so a failure leaves the container as it was.
template <class E, class Build>
auto BuildOrRaise(const rtl::TComponent& owner, std::string_view message, Build&& build)
    -> decltype(build()) {
  try {
    return build();
  } catch (const std::bad_alloc&) {
    RaiseComponentError<E>(owner, message);
  } catch (const std::length_error&) {
    RaiseComponentError<E>(owner, message);
  }
}

// ------------------------------------------------------------ column-major cells

// Copies the overlap of two column-major cell blocks (oldRows rows per column
// in from, newRows in to): what a resize that keeps the overlapping values does.
template <class T>
void CopyColumnMajorOverlap(const std::vector<T>& from, int32_t oldCols, int32_t oldRows,
                            std::vector<T>& to, int32_t newCols, int32_t newRows) {
  const int32_t keepCols = std::min(newCols, oldCols);
  const int32_t keepRows = std::min(newRows, oldRows);
  for (int32_t c = 0; c < keepCols; ++c) {
    const auto src = from.begin() + static_cast<ptrdiff_t>(c) * oldRows;
    std::copy(src, src + keepRows, to.begin() + static_cast<ptrdiff_t>(c) * newRows);
  }
}

// ------------------------------------------------------------------- assignment

// The guarded AssignTo of the container classes. Hands the copy to
// Dest->Assign(self) only when Dest is itself a Self (or derived) and self is an
// instance of Dest's class, and returns true; otherwise returns false and the
// caller runs the inherited AssignTo (the framework's conversion error). A
// plain TComponent or TPersistent destination would otherwise send the request
// straight back to us. A nil Dest raises the conversion error.
void RaiseAssignToNil(const rtl::TPersistent& self);

template <class Self>
bool AssignToSameKind(const Self& self, rtl::TPersistent* Dest) {
  if (Dest == nullptr) RaiseAssignToNil(self);
  if (!Dest->InheritsFrom(Self::StaticClass()) || !self.InheritsFrom(Dest->ClassType())) return false;
  Dest->Assign(&self);
  return true;
}

// -------------------------------------------------------------------- comb sort

// The comb sort of the containers over the items lo..hi. key(i) reads the sort
// key of item i; swap(i, j) exchanges items i and j and returns whether it could
// (false when a handler has shrunk the container meanwhile, which then counts
// as no exchange); exchanged(i, j) is called after each exchange (the place to
// fire the sort-exchange event). The gap starts at startGap and each pass
// divides it by 1.3 (truncated, at least 1); passes repeat until a pass with
// gap 1 exchanged nothing. Equal keys are never exchanged. No progress hooks.
template <class Key, class Swap, class Exchanged>
void CombSort(int64_t lo, int64_t hi, int64_t startGap, bool ascending, Key&& key, Swap&& swap,
              Exchanged&& exchanged) {
  int64_t gap = startGap;
  bool swapped = false;
  do {
    // Trunc(gap / 1.3) equals 10*gap/13 for every gap of 32 bits.
    gap = gap * 10 / 13;
    if (gap < 1) gap = 1;
    swapped = false;
    for (int64_t i = lo; i + gap <= hi; ++i) {
      const auto a = key(i);
      const auto b = key(i + gap);
      if ((ascending && a > b) || (!ascending && a < b)) {
        if (swap(i, i + gap)) {
          swapped = true;
          exchanged(i, i + gap);
        }
      }
    }
  } while (gap > 1 || swapped);
}

// The comb sort of a container that reports each exchange through its
// SortExchange(ExchgWhat, i, j, first, last): vectors pass 0 with (0, 0), the
// matrices' SortRows 2 with (LoCol, HiCol) and SortCols 1 with (LoRow, HiRow).
template <class Container, class Key, class Swap>
void CombSortReporting(Container& c, int64_t lo, int64_t hi, int64_t startGap, bool ascending,
                       uint8_t ExchgWhat, int32_t first, int32_t last, Key&& key, Swap&& swap) {
  CombSort(lo, hi, startGap, ascending, std::forward<Key>(key), std::forward<Swap>(swap),
           [&](int64_t i, int64_t j) {
             c.SortExchange(ExchgWhat, static_cast<int32_t>(i), static_cast<int32_t>(j), first, last);
           });
}

// ---------------------------------------------------------------------- quantiles

// The quartile rule of the vectors and matrices on the ascending values s
// (not empty): pos = (n+1)p for p = 1/4, 1/2, 3/4; below 1 gives s1, at or
// beyond n gives sn, otherwise s_k + f (s_k+1 - s_k).
template <class T>
void QuartilesOfSorted(std::span<const T> s, double& Q1, double& Median, double& Q3) {
  const int64_t n = static_cast<int64_t>(s.size());
  auto at = [&](int64_t k) { return static_cast<long double>(s[static_cast<size_t>(k - 1)]); };
  if (n == 1) {
    Q1 = Median = Q3 = static_cast<double>(at(1));
    return;
  }
  auto quartile = [&](long double p) {
    const long double pos = static_cast<long double>(n + 1) * p;
    const int64_t k = static_cast<int64_t>(std::trunc(pos));
    const long double f = pos - static_cast<long double>(k);
    if (k == 0) return static_cast<double>(at(1));
    if (k >= n) return static_cast<double>(at(n));
    return static_cast<double>(at(k) + f * (at(k + 1) - at(k)));
  };
  Q1 = quartile(0.25L);
  Median = quartile(0.5L);
  Q3 = quartile(0.75L);
}

// The interpolating percentile of the vectors on the ascending values t (not
// empty), p already clamped to 0..100: pos = (n-1) p/100, t_k + f (t_k+1 - t_k).
// A NaN p raises EInvalidOp.
template <class T>
double InterpolatedPercentileOfSorted(std::span<const T> t, double p) {
  const int64_t n = static_cast<int64_t>(t.size());
  auto at = [&](int64_t k) { return static_cast<long double>(t[static_cast<size_t>(k)]); };
  if (n == 1) return static_cast<double>(at(0));
  if (p == 100.0) return static_cast<double>(at(n - 1));
  const long double pos = static_cast<long double>(n - 1) * p / 100.0L;
  const int64_t k = rtl::Trunc(pos);
  if (k >= n - 1) return static_cast<double>(at(n - 1));
  const long double f = pos - static_cast<long double>(k);
  return static_cast<double>(at(k) + f * (at(k + 1) - at(k)));
}

// The nearest-rank percentile of the matrices: the 0-based rank Round(n p /
// 100) (halves to even) of n values (n >= 1), p clamped to 0..100 and the
// rank capped at n - 1 (a rank of n would lie beyond the values; the largest
// is meant). A NaN p raises EInvalidOp.
inline int64_t NearestPercentileRank(int64_t n, double p) {
  const int64_t k = rtl::Round(static_cast<long double>(n) * std::clamp(p, 0.0, 100.0) / 100.0L);
  return std::min(k, n - 1);
}

// ----------------------------------------------------------------------- moments

// The mean and variance rule of the double containers from the double sums s
// and ss of n values (n >= 1): Mean = s/n; Variance 1.0 for n < 3, otherwise
// (ss - s^2/n)/(n - 1). guard (opened before the sums were taken) is checked,
// so a fault of the data raises with the out-parameters untouched; a negative
// or NaN variance (NaN data) then gives 0.
inline void MeanVarOfSums(const rtl::TFPGuard& guard, double s, double ss, int64_t n, double& Mean,
                          double& Variance) {
  const auto nd = static_cast<double>(n);
  const double mean = rtl::FPBarrier(s / nd);
  double var = 1.0;
  if (n >= 3) var = rtl::FPBarrier((ss - s * s / nd) / (nd - 1.0));
  guard.Check();
  if (!std::isgreaterequal(var, 0.0)) var = 0.0;
  Mean = mean;
  Variance = var;
}

// exp(mean of ln x) over the n values that feed(add) passes to add. A
// negative value raises E with the component message "negative argument
// passed to GeometricMean"; a zero makes the result 0 (ln 0 is never taken,
// the remaining values are still tested).
template <class E, class Feed>
double GeometricMeanOf(const rtl::TComponent& owner, int64_t n, Feed&& feed) {
  rtl::TFPGuard guard;
  bool zero = false;
  double sumLn = 0.0;
  feed([&](double x) {
    if (x < 0.0) RaiseComponentError<E>(owner, "negative argument passed to GeometricMean");
    if (x == 0.0)
      zero = true;
    else if (!zero)
      sumLn += std::log(x);
  });
  if (zero) return 0.0;
  return guard.Checked(std::exp(sumLn / static_cast<double>(n)));
}

// n / sum(1/x) over the n values that feed(add) passes to add. A value <= 0
// raises E with the component message "negative or zero argument passed to
// HarmonicMean".
template <class E, class Feed>
double HarmonicMeanOf(const rtl::TComponent& owner, int64_t n, Feed&& feed) {
  rtl::TFPGuard guard;
  double s = 0.0;
  feed([&](double x) {
    if (x <= 0.0) RaiseComponentError<E>(owner, "negative or zero argument passed to HarmonicMean");
    s += 1.0 / x;
  });
  return guard.Checked(static_cast<double>(n) / s);
}

// The sample corrections of skewness and kurtosis for N values, applied to
// the population values Skew and Kurt: both 0 for N < 4, otherwise
// Kurt := (Kurt + 3) N^2 (N + 1) / ((N - 1)(N - 2)(N - 3)) - 3 (N - 1)^2 /
// ((N - 2)(N - 3)) and Skew := Skew N^2 / ((N - 1)(N - 2)), in floating point
// (N^2 (N + 1) overflows 32 bits beyond N of about 1290). A fault raises with
// both untouched.
inline void SampleSkewKurt(int64_t N, double& Skew, double& Kurt) {
  if (N < 4) {
    Skew = 0.0;
    Kurt = 0.0;
    return;
  }
  rtl::TFPGuard guard;
  const auto n = static_cast<long double>(N);
  const long double k = rtl::FPBarrier(Kurt);
  const long double kurt = (k + 3.0L) * n * n * (n + 1.0L) / ((n - 1.0L) * (n - 2.0L) * (n - 3.0L)) -
                           3.0L * (n - 1.0L) * (n - 1.0L) / ((n - 2.0L) * (n - 3.0L));
  const long double skew = rtl::FPBarrier(Skew) * n * n / ((n - 1.0L) * (n - 2.0L));
  // Rounded to double (where an overflow shows) before the check.
  const double kurtD = rtl::FPBarrier(static_cast<double>(kurt));
  const double skewD = rtl::FPBarrier(static_cast<double>(skew));
  guard.Check();
  Skew = skewD;
  Kurt = kurtD;
}

// The Pearson correlation from the double sums of n pairs: 0 unless both raw
// sums of squares are > 0 and both centred sums of squares are non-zero;
// otherwise (sxy - sx sy / n) / sqrt(|SSx SSy|). The caller tests its own
// lower bound on n and holds the floating-point guard.
inline double PearsonOfSums(int64_t n, double sx, double sy, double sxx, double syy, double sxy) {
  if (!(sxx > 0.0 && syy > 0.0)) return 0.0;
  const auto nd = static_cast<double>(n);
  const double ssx = sxx - sx * sx / nd;
  const double ssy = syy - sy * sy / nd;
  if (ssx == 0.0 || ssy == 0.0) return 0.0;
  return (sxy - sx * sy / nd) / std::sqrt(std::fabs(ssx * ssy));
}

// ----------------------------------------------------------------------- searches

// The bisection of the sorted vectors and matrix columns over the items 1..n
// (n >= 1) that the caller has sorted in the given direction; at(i) reads
// item i. The item of an exact match, otherwise the nearer of the two
// bracketing items (a tie gives the higher one). Every step narrows the
// bracket, also for a value that compares neither way (NaN), so the search
// always ends.
template <class At>
int32_t BisectSorted(int32_t n, bool Ascending, double Value, At&& at) {
  int32_t lo = 1, hi = n;
  while (hi - lo >= 2) {
    const int32_t mid = lo + (hi - lo) / 2;
    const double x = at(mid);
    if (x == Value) return mid;
    if (Ascending == (Value < x))
      hi = mid;
    else
      lo = mid;
  }
  return std::fabs(at(hi) - Value) > std::fabs(at(lo) - Value) ? lo : hi;
}

// --------------------------------------------------------------------- histogram

// The histogram rule of the double containers. The number of bins is
// Round(|LastBin - FirstBin| / BinWidth) + 1; it is decided on the quotient, so
// that fewer than 1 or more than 500 bins return false with Histo and the
// counters untouched (a negative BinWidth can give fewer than 1). A BinWidth of
// 0 raises the floating-point exception before anything changes. Otherwise
// feed(add) must call add(x) for every value; x below FirstBin counts as
// Underflow, x at or beyond LastBin + BinWidth or in a bin index at or beyond
// the number of bins as Overflow. Counts are committed only at the end.
template <class Feed>
bool DoubleHistogram(double FirstBin, double LastBin, double BinWidth, TIntArray& Histo,
                     int32_t& Underflow, int32_t& Overflow, int32_t& MaxCnt, Feed&& feed) {
  long double q;
  {
    rtl::TFPGuard guard;
    const long double width = rtl::FPBarrier(static_cast<long double>(BinWidth));
    const long double span = std::fabs(static_cast<long double>(LastBin) - static_cast<long double>(FirstBin));
    q = guard.Checked(span / width);
  }
  // Round(q) + 1 within 1..500; halves go to the even neighbour.
  if (!(q >= -0.5L && q < 499.5L)) return false;
  const int64_t nb = rtl::Round(q) + 1;

  std::array<int64_t, 500> bins{};
  int64_t under = 0, over = 0;
  const long double first = FirstBin;
  const long double width = BinWidth;
  const long double beyond = static_cast<long double>(LastBin) + width;
  feed([&](double x) {
    if (x < FirstBin) {
      ++under;
    } else if (x >= beyond) {
      ++over;
    } else {
      const int64_t ix = rtl::Floor((static_cast<long double>(x) - first) / width);
      if (ix < 0 || ix >= nb)
        ++over;
      else
        ++bins[static_cast<size_t>(ix)];
    }
  });

  auto clamp32 = [](int64_t v) {
    return static_cast<int32_t>(std::min<int64_t>(v, std::numeric_limits<int32_t>::max()));
  };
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

// ------------------------------------------------------------ random cell values

// One value of the uniform random fills of the double containers: Low + r
// (High - Low), r a fresh draw of the run-time generator, formed in extended
// precision and rounded once. Each container draws its cells in its stated
// order, so equal seeds give equal sequences across the containers.
inline double RandomUniformValue(double Low, double High) {
  const long double low = Low;
  return static_cast<double>(low + rtl::Random() * (static_cast<long double>(High) - low));
}

// One value of the Gaussian random fills: g StdDev + Mean, g from GRandom.
inline double RandomGaussValue(double Mean, double StdDev) { return GRandom() * StdDev + Mean; }

// ---------------------------------------------------------------- data checksum

// One step of CRC-32 (IEEE 802.3, reflected) on crc.
uint32_t NextCRC32(uint8_t b, uint32_t crc) noexcept;

// Eight upper-case hexadecimal digits of a lane (Hex of its bit pattern).
std::string LaneHex(uint32_t v);

// The multi-lane data checksum: L running CRC-32 values, each seeded with
// $FFFFFFFF, among which the bytes of the data are dealt; the text is each
// lane inverted, as 8 upper-case hexadecimal digits, in lane order. Byte k of
// a value (k = 0 the least significant) goes to lane k, independent of the
// host's byte order; a lane that received nothing prints 00000000.
template <int L>
class TLaneCRC {
  static_assert(L >= 1);

 public:
  TLaneCRC() noexcept { lanes_.fill(0xFFFFFFFFu); }
  void AddByte(int lane, uint8_t b) noexcept {
    uint32_t& c = lanes_[static_cast<size_t>(lane)];
    c = NextCRC32(b, c);
  }
  // The 8 bytes of a double (bit for bit: -0.0 and NaN payloads count) to lanes 0..7.
  void Add(double x) noexcept
    requires(L >= 8)
  {
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    for (int k = 0; k < 8; ++k) AddByte(k, static_cast<uint8_t>((bits >> (8 * k)) & 0xFF));
  }
  // The 4 bytes of a 32-bit integer to lanes 0..3.
  void Add(int32_t v) noexcept
    requires(L >= 4)
  {
    const uint32_t bits = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) AddByte(k, static_cast<uint8_t>((bits >> (8 * k)) & 0xFF));
  }
  std::string Text() const {
    std::string s;
    s.reserve(8 * L);
    for (uint32_t c : lanes_) s += LaneHex(c ^ 0xFFFFFFFFu);
    return s;
  }

 private:
  std::array<uint32_t, L> lanes_;
};

}  // namespace orvo::detail
