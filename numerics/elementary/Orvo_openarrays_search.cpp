// Array routines: extremes, searches, counts, percentiles, frequency
// distributions and reordering.
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/Orvo_univconst.h"
#include "numerics/elementary/Orvo_math1.h"
#include "numerics/elementary/Orvo_openarrays.h"
#include "numerics/elementary/Orvo_openarrays_nd.h"

namespace orvo {
namespace detail {
namespace {

// One out pointer per dimension, outermost level first. A value-initialised OutPos<N>{} holds null
// pointers, which is how the overloads without position parameters say that no position is wanted.
template <std::size_t N>
using OutPos = std::array<int32_t*, N>;

template <std::size_t N>
void StorePos(const OutPos<N>& out, const Index<N>& ix) {
  // Null entries are skipped, so one scan routine serves callers with and without position
  // parameters.
  for (std::size_t d = 0; d < N; ++d)
    if (out[d] != nullptr) *out[d] = ix[d];
}

// The value MaxArray / MinArray return for an empty array: the 32-bit integer
// limits, as doubles for 1-D and 2-D double arrays; -+uc_MaxDouble for 3-D
// and 4-D double arrays.
template <class T, std::size_t N, bool Max>
T EmptyExtreme() {
  // Extreme returns this value for a ragged array too. It carries no error mark: a 1-D double
  // array whose largest cell is -2147483648 gives the same result as an empty one.
  if constexpr (std::is_floating_point_v<T> && N >= 3)
    return Max ? -static_cast<T>(uc_MaxDouble) : static_cast<T>(uc_MaxDouble);
  else
    return Max ? static_cast<T>(-2147483648.0) : static_cast<T>(2147483647);
}

// First occurrence of the largest (smallest) value in scan order.
template <bool Max, class A>
CellOf<A> Extreme(const A& a, const OutPos<RankOf<A>>& pos) {
  using T = CellOf<A>;
  // Starts from the cell at index zero and replaces it on a strictly better value, so the earliest
  // of equal cells wins: for {3, 7, 7} the maximum is 7 at index 1. In a 2-D array "earliest"
  // means column by column, rows ascending.
  constexpr std::size_t N = RankOf<A>;
  const auto shape = Inspect(a);
  // Leaves before StorePos, so the caller's position variables keep their old values when the
  // array is empty or ragged.
  if (shape.status != 0) return EmptyExtreme<T, N, Max>();
  Index<N> best{};
  // Reading index zero is valid here because Inspect has ruled out a zero extent on every level.
  T value = At(a, best);
  WalkAll(shape.ext, [&](const Index<N>& ix) {
    const T x = At(a, ix);
    // The quiet comparisons are false for NaN, so a NaN met later in the scan does not displace
    // the current value.
    if (Max ? Greater(x, value) : Less(x, value)) {
      value = x;
      best = ix;
    }
  });
  StorePos(pos, best);
  return value;
}

// The out values of MinMaxArray before the scan.
template <class In, class Out>
constexpr std::pair<Out, Out> MinMaxStart() {
  // The minimum starts at the largest value and the maximum at the smallest, so Min > Max after a
  // call shows that no cell was taken. The limit follows the input cell type, not the out type:
  // single cells reported in doubles start from uc_MaxSingle.
  if constexpr (std::is_same_v<In, float>)
    return {static_cast<Out>(uc_MaxSingle), -static_cast<Out>(uc_MaxSingle)};
  else if constexpr (std::is_floating_point_v<In>)
    return {static_cast<Out>(uc_MaxDouble), -static_cast<Out>(uc_MaxDouble)};
  else
    return {2147483647, -2147483647 - 1};
}

// Without a range: the start values, then the first cell, then the scan.
template <class A, class Out>
int32_t MinMax(const A& a, Out& mn, Out& mx) {
  // Set before the shape test, so a call that returns -1 or -2 leaves the start values behind and
  // not stale results.
  std::tie(mn, mx) = MinMaxStart<CellOf<A>, Out>();
  const auto shape = Inspect(a);
  if (shape.status != 0) return shape.status;
  // Seeds both results from a real cell, which the status test guarantees to exist. Cells are
  // converted to Out before they are compared, so singles are compared as doubles.
  Out lo = static_cast<Out>(At(a, Index<RankOf<A>>{}));
  Out hi = lo;
  WalkAll(shape.ext, [&](const auto& ix) {
    const Out x = static_cast<Out>(At(a, ix));
    if (Less(x, lo)) lo = x;
    if (Greater(x, hi)) hi = x;
  });
  mn = lo;
  mx = hi;
  return 0;
}

// Flat counterpart of MinMax for contiguous integers. A span has no inner levels to be ragged, so
// the statuses are 0 and -1; on -1 the start values stay in mn and mx.
int32_t MinMaxSpan(std::span<const int32_t> a, int32_t& mn, int32_t& mx) {
  std::tie(mn, mx) = MinMaxStart<int32_t, int32_t>();
  if (a.empty()) return -1;
  mn = mx = a[0];
  for (int32_t x : a) {
    if (x < mn) mn = x;
    if (x > mx) mx = x;
  }
  return 0;
}

// With a range: start values and zero positions, then the checks, then the
// box; a reversed pair scans nothing and succeeds.
template <class A, class Out>
int32_t MinMaxBox(const A& a, const Index<RankOf<A>>& lo, const Index<RankOf<A>>& hi, Out& mn,
                  Out& mx, const OutPos<RankOf<A>>& minPos, const OutPos<RankOf<A>>& maxPos) {
  // Unlike MinMax, the scan is seeded with the start values and not with a cell, because the box
  // may be empty. The status comes from the shape and then the bounds: -1 empty, -2 ragged or a
  // bound outside the array.
  constexpr std::size_t N = RankOf<A>;
  std::tie(mn, mx) = MinMaxStart<CellOf<A>, Out>();
  StorePos(minPos, Index<N>{});
  StorePos(maxPos, Index<N>{});
  const auto shape = Inspect(a);
  if (shape.status != 0) return shape.status;
  // Tests the bounds alone and not their order. With 10 cells, First = 5 and Last = 2 pass here,
  // WalkBox visits nothing, and the call returns 0 with Min > Max and both positions 0.
  if (!BoundsInside(lo, hi, shape.ext)) return -2;
  Out curMin = mn;
  Out curMax = mx;
  Index<N> minAt{};
  Index<N> maxAt{};
  // Strict comparisons again keep the first occurrence. The recorded positions are indices into
  // the whole array, not offsets from the low corner of the box.
  WalkBox(lo, hi, [&](const Index<N>& ix) {
    const Out x = At(a, ix);
    if (Less(x, curMin)) {
      curMin = x;
      minAt = ix;
    }
    if (Greater(x, curMax)) {
      curMax = x;
      maxAt = ix;
    }
  });
  mn = curMin;
  mx = curMax;
  StorePos(minPos, minAt);
  StorePos(maxPos, maxAt);
  return 0;
}

// Linear scan for the first equal cell. Results from 0 up are positions; -1 means an empty array
// and -2 means not found, so callers must test the sign before indexing.
int32_t FindInt(int32_t value, const TIntArray& a) {
  if (a.empty()) return -1;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] == value) return static_cast<int32_t>(i);
  return -2;
}

int32_t FindText(const std::string& text, const TStrArray& a, bool ignoreCase, bool substring) {
  if (a.empty()) return -1;
  // The search text is folded once, ahead of the loop; each element is folded into a temporary, so
  // the caller's array is not altered.
  const std::string wanted = ignoreCase ? rtl::LowerCase(text) : text;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::string elem = ignoreCase ? rtl::LowerCase(a[i]) : a[i];
    // Pos gives 0 for an empty search text: it never matches as a substring.
    const bool match = substring ? rtl::Pos(wanted, elem) > 0 : elem == wanted;
    if (match) return static_cast<int32_t>(i);
  }
  return -2;
}

// Binary search on positions counted from 1; the nearer of the last two
// positions wins, the higher one on a tie.
int32_t FindSorted(double value, const TDoubleArray& a, bool ascending) {
  // The array must already be sorted in the direction given by ascending; this is not checked. In
  // {1, 2, 4, 8} the value 5 narrows to the cells 4 and 8, at distances 1 and 3, and gives index
  // 2. The value 3 ties between 2 and 4 and also gives index 2.
  const int32_t n = static_cast<int32_t>(a.size());
  if (n == 0) return -1;
  const double first = a[0];
  const double last = a[static_cast<std::size_t>(n - 1)];
  // Nearest-cell matching applies inside the range of the array; a value beyond either end is
  // reported as -2 and is not matched to the end cell.
  if (ascending ? (std::isless(value, first) || std::isgreater(value, last))
                : (std::isgreater(value, first) || std::isless(value, last)))
    return -2;
  // With a single cell lo and hi are both 1, the loop is skipped and the result is index 0.
  int32_t lo = 1;
  int32_t hi = n;
  // Keeps the value between positions lo and hi. A gap of at least 2 puts m strictly between them,
  // so every turn shrinks the interval and the loop ends on neighbours.
  while (hi - lo >= 2) {
    const int32_t m = (lo + hi) / 2;
    const double am = a[static_cast<std::size_t>(m - 1)];
    // An exact hit ends the search at once, so among duplicates it need not be the first: in {1,
    // 2, 2, 2, 3} the value 2 gives index 2.
    if (am == value) return m - 1;
    // One test serves both directions. Ascending, a value below the middle cell lies in the lower
    // half; descending, the comparison with false sends it to the upper half.
    if (std::isless(value, am) == ascending)
      hi = m;
    else
      lo = m;
  }
  // The differences are taken in extended precision, so rounding to double does not create a false
  // tie between the two neighbours.
  const long double dLo = std::fabs(static_cast<long double>(value) - a[static_cast<std::size_t>(lo - 1)]);
  const long double dHi = std::fabs(static_cast<long double>(value) - a[static_cast<std::size_t>(hi - 1)]);
  return std::isless(dLo, dHi) ? lo - 1 : hi - 1;
}

// Counts the cells in the closed interval low .. high within an inclusive box. The result doubles
// as the status: 0 or more is a count, -1 an empty array, -2 a ragged one, a bad box or low above
// high.
template <class A>
int32_t Count(const A& a, const Index<RankOf<A>>& first, const Index<RankOf<A>>& last,
              CellOf<A> low, CellOf<A> high) {
  const auto shape = Inspect(a);
  if (shape.status != 0) return shape.status;
  if (CheckBox(first, last, shape.ext) != 0 || Greater(low, high)) return -2;
  int32_t count = 0;
  WalkBox(first, last, [&](const auto& ix) {
    const auto v = At(a, ix);
    // Both limits are included. A NaN cell fails both comparisons and is not counted.
    if (LessEqual(low, v) && LessEqual(v, high)) ++count;
  });
  return count;
}

// ---- percentiles ----

// The k-th smallest of the cells of the box, k = Round(m * p / 100) (halves to
// even, at most m - 1), found by selection on a copy. Bounds are clamped into
// the array and reversed pairs exchanged; empty or ragged input gives 0.
template <class A>
double Percentile(double p, const A& a, Index<RankOf<A>> lo, Index<RankOf<A>> hi) {
  // Worked ranks, counted from 0: 4 cells at p = 50 give k = 2, the third smallest; 5 cells give
  // 2.5, which rounds to the even 2; 4 cells at p = 100 give 4, cut to 3. No interpolation takes
  // place, so the result is a cell value.
  const auto shape = Inspect(a);
  if (shape.status != 0) return 0.0;
  if (std::isless(p, 0.0))
    p = 0.0;
  else if (std::isgreater(p, 100.0))
    p = 100.0;
  // Needs extents of at least 1, which the status test ensures; with an extent of 0 the upper
  // clamp limit would be -1, below the lower one.
  ClampBox(lo, hi, shape.ext);
  // WalkBox visits nothing for a reversed pair, so without this exchange work would be empty and k
  // would become -1.
  SwapReversed(lo, hi);
  std::vector<double> work;
  WalkBox(lo, hi, [&](const auto& ix) { work.push_back(static_cast<double>(At(a, ix))); });
  const int32_t m = static_cast<int32_t>(work.size());
  // A NaN p raises EInvalidOp here.
  int64_t k = rtl::Round(static_cast<long double>(m) * p / 100.0L);
  // Reached when p is near 100, where the rounded rank equals the number of cells.
  if (k > m - 1) k = m - 1;
  return QuickSelect(work, static_cast<int32_t>(k), 0, m - 1);
}

template <class A>
double PercentileWhole(double p, const A& a) {
  // For an empty array LastIndex yields -1 bounds; they do no harm because Percentile returns 0 on
  // the shape status before it uses them.
  const auto ext = Extents(a);
  return Percentile(p, a, Index<RankOf<A>>{}, LastIndex(ext));
}

// ---- frequency distributions ----

// Status and bin count of the bins low, low + w, ...: -3 low >= high, -4 w <= 0,
// -5 more than 1000 bins (or a ratio that is not finite).
int32_t BinCount(double low, double high, double w, int32_t& nb, bool checkBins) {
  // The bin count is Round((high - low) / w) + 1: 0 .. 10 with width 4 gives 2.5, rounded to 2, so
  // 3 bins. With checkBins false the function stops after the -3 and -4 tests and leaves nb unset.
  if (std::isgreaterequal(low, high)) return -3;
  if (std::islessequal(w, 0.0)) return -4;
  if (!checkBins) return 0;
  const long double ratio = std::fabs(static_cast<long double>(high) - low) / w;
  // Round(ratio) + 1 > 1000 exactly when ratio >= 999.5; this also keeps Round
  // away from ratios it cannot represent.
  if (!std::isfinite(ratio) || ratio >= 999.5L) return -5;
  nb = static_cast<int32_t>(rtl::Round(ratio)) + 1;
  return 0;
}

// Collects a distribution locally. The callers' out parameters are written by Deliver at the end,
// so a call that returns an error status leaves them as they were.
struct FreqResult {
  TIntArray counts;
  int32_t below = 0;
  int32_t above = 0;
  // Largest count among the bins; below and above do not enter into it.
  int32_t maxCount = 0;
};

// Adds x to the distribution. A NaN x raises EInvalidOp through Floor.
void Tally(FreqResult& r, double x, double low, double w) {
  // The upper limit is the end of the last bin, not the caller's high. With low 0, high 10 and
  // width 4 there are 3 bins up to 12: x = 11.5 falls into bin 2, x = 12 counts as above.
  if (std::isless(x, low)) {
    ++r.below;
    return;
  }
  const long double bin = (static_cast<long double>(x) - low) / w;
  // Compared in floating point: a huge x (or +inf) lies above the range
  // without ever becoming a bin number.
  if (std::isgreaterequal(bin, static_cast<long double>(r.counts.size()))) {
    ++r.above;
    return;
  }
  // The index is in range: x >= low and w > 0 keep bin from being negative, and the test above
  // keeps it below the size of counts.
  const std::size_t b = static_cast<std::size_t>(rtl::Floor(bin));
  if (++r.counts[b] > r.maxCount) r.maxCount = r.counts[b];
}

// Moves the counts out, so r must not be used for tallying afterwards.
void Deliver(FreqResult& r, TIntArray& counts, int32_t& below, int32_t& above, int32_t& maxCount) {
  counts = std::move(r.counts);
  below = r.below;
  above = r.above;
  maxCount = r.maxCount;
}

int32_t FrequDist1D(const TDoubleArray& a, int32_t first, int32_t last, double low, double high,
                    double w, TIntArray& counts, int32_t& below, int32_t& above, int32_t& maxCount) {
  const int64_t n = static_cast<int64_t>(a.size());
  // Covers the empty array as well, since first >= 0 always holds when n is 0. Note the codes: -1
  // is a bound outside the array, -2 a reversed pair.
  if (first < 0 || last < 0 || first >= n || last >= n) return -1;
  if (last < first) return -2;
  int32_t nb = 0;
  if (const int32_t st = BinCount(low, high, w, nb, true); st != 0) return st;
  // The pair (0, 0) selects the whole array, so cell 0 of a longer array cannot be tallied alone.
  if (first == 0 && last == 0) last = static_cast<int32_t>(n - 1);
  FreqResult r;
  r.counts.assign(static_cast<std::size_t>(nb), 0);
  for (int32_t i = first; i <= last; ++i) Tally(r, a[static_cast<std::size_t>(i)], low, w);
  Deliver(r, counts, below, above, maxCount);
  return 0;
}

int32_t FrequDist2D(const TDouble2DArray& a, const TBool2DArray* mask, Index<2> lo, Index<2> hi,
                    double low, double high, double w, TIntArray& counts, int32_t& below,
                    int32_t& above, int32_t& maxCount) {
  // The order of the tests decides which status wins: empty or out of bounds (-1), ragged or
  // reversed (-2), limits and width (-3, -4), mask (-6), and last the number of bins (-5).
  const auto shape = Inspect(a);
  if (shape.status == -1 || !BoundsInside(lo, hi, shape.ext)) return -1;
  if (shape.status != 0) return -2;
  if (AnyReversed(lo, hi)) return -2;
  int32_t nb = 0;
  // First of two BinCount calls. This one checks the limits and the width alone, so that a mask
  // mismatch is reported ahead of too many bins; the second call computes nb.
  if (const int32_t st = BinCount(low, high, w, nb, false); st != 0) return st;
  if (mask != nullptr) {
    const auto ms = Inspect(*mask);
    // The mask must match the extents of the whole array, not those of the box, because both are
    // read with the same index.
    if (ms.status != 0 || ms.ext != shape.ext) return -6;
  }
  if (const int32_t st = BinCount(low, high, w, nb, true); st != 0) return st;
  // All four bounds must be 0 for this to apply. A box from (0, 0) to (0, 5) keeps its meaning:
  // column 0, rows 0 to 5.
  if (lo == Index<2>{} && hi == Index<2>{}) hi = LastIndex(shape.ext);
  FreqResult r;
  r.counts.assign(static_cast<std::size_t>(nb), 0);
  WalkBox(lo, hi, [&](const Index<2>& ix) {
    if (mask != nullptr && At(*mask, ix) != 0) return;  // masked cells count nowhere
    Tally(r, At(a, ix), low, w);
  });
  Deliver(r, counts, below, above, maxCount);
  return 0;
}

// ---- reordering ----

int32_t SortUnique(TIntArray& a, bool ascending) {
  // Sorts a copy, keeps the first of each run of equal values and returns how many were dropped:
  // {3, 1, 3, 2} ascending becomes {1, 2, 3} with result 1. Fewer than two cells give -1 and leave
  // the array alone.
  if (a.size() < 2) return -1;
  TIntArray sorted = a;
  SortArray(std::span<int32_t>(sorted), ascending);
  TIntArray kept;
  kept.push_back(sorted[0]);
  // Comparing neighbours is enough because sorting, in either direction, puts equal values side by
  // side.
  for (std::size_t i = 1; i < sorted.size(); ++i)
    if (sorted[i] != sorted[i - 1]) kept.push_back(sorted[i]);
  const int32_t removed = static_cast<int32_t>(sorted.size() - kept.size());
  a = std::move(kept);
  return removed;
}

template <class T>
int32_t Shuffle(std::vector<T>& a) {
  // Also protects the loop start below: a.size() - 1 on an empty array would wrap to a huge
  // unsigned value.
  if (a.size() < 2) return -1;
  // Runs from the last cell down to 1. Stopping at 1 keeps the unsigned i from passing below 0 and
  // the argument of Random at 1 or more.
  for (std::size_t i = a.size() - 1; i >= 1; --i) {
    const std::size_t j = static_cast<std::size_t>(rtl::Random(static_cast<int32_t>(i)));
    std::swap(a[i], a[j]);
  }
  return 0;
}

// Comb sort that carries the index array along. The gap starts at n - 1, and
// the abort flag (cleared on entry) is tested after every progress step.
template <class T>
int32_t IndexSort(bool ascending, std::vector<T>& data, TIntArray& index) {
  AbortMathProc = false;
  const std::size_t n = data.size();
  index.resize(n);
  // Positions are counted from 1: after the sort, index[i] - 1 is where data[i] stood at the
  // start. The array is filled before the size test, so it is valid even when -1 is returned.
  for (std::size_t i = 0; i < n; ++i) index[i] = static_cast<int32_t>(i + 1);
  if (n < 2) return -1;
  std::size_t gap = n - 1;
  bool exchanged = true;
  // Ends after a pass at gap 1 without an exchange, which shows that neighbours are in order. The
  // initial true lets two cells, whose gap is already 1, enter the loop.
  while (gap > 1 || exchanged) {
    // On an abort the data may be partly sorted, but data and index still correspond, since they
    // are exchanged together.
    if (ReportProgress()) return -2;
    // The gap shrinks before the pass, so n - 1 itself is not used as a gap for longer arrays. For
    // 10 cells the passes use 6, 4, 3, 2, 1 and then 1 until nothing moves.
    gap = static_cast<std::size_t>(static_cast<long double>(gap) / 1.3L);
    if (gap == 0) gap = 1;
    exchanged = false;
    for (std::size_t i = 0; i + gap <= n - 1; ++i) {
      // Strict comparison: exchanging equal cells would keep setting exchanged and the loop would
      // not end. Comb sort is not stable, so the indices of equal values may come out in any
      // order.
      const bool out = ascending ? Greater(data[i], data[i + gap]) : Less(data[i], data[i + gap]);
      if (out) {
        std::swap(data[i], data[i + gap]);
        std::swap(index[i], index[i + gap]);
        exchanged = true;
      }
    }
  }
  return 0;
}

}  // namespace
}  // namespace detail

using detail::Index;
using detail::OutPos;

int32_t MaxArray(const TIntArray& A) { return detail::Extreme<true>(A, OutPos<1>{}); }
int32_t MaxArray(const TIntArray& A, int32_t& Ix) { return detail::Extreme<true>(A, OutPos<1>{&Ix}); }
double MaxArray(const TDoubleArray& A) { return detail::Extreme<true>(A, OutPos<1>{}); }
double MaxArray(const TDoubleArray& A, int32_t& Ix) { return detail::Extreme<true>(A, OutPos<1>{&Ix}); }
int32_t MaxArray(const TInt2DArray& A) { return detail::Extreme<true>(A, OutPos<2>{}); }
// In the 2-D overloads Col receives the first index and Row the second, following the
// [column][row] layout.
int32_t MaxArray(const TInt2DArray& A, int32_t& Col, int32_t& Row) { return detail::Extreme<true>(A, OutPos<2>{&Col, &Row}); }
double MaxArray(const TDouble2DArray& A) { return detail::Extreme<true>(A, OutPos<2>{}); }
double MaxArray(const TDouble2DArray& A, int32_t& Col, int32_t& Row) { return detail::Extreme<true>(A, OutPos<2>{&Col, &Row}); }
int32_t MaxArray(const TInt3DArray& A) { return detail::Extreme<true>(A, OutPos<3>{}); }
int32_t MaxArray(const TInt4DArray& A) { return detail::Extreme<true>(A, OutPos<4>{}); }
double MaxArray(const TDouble3DArray& A) { return detail::Extreme<true>(A, OutPos<3>{}); }
double MaxArray(const TDouble4DArray& A) { return detail::Extreme<true>(A, OutPos<4>{}); }

int32_t MinArray(const TIntArray& A) { return detail::Extreme<false>(A, OutPos<1>{}); }
int32_t MinArray(const TIntArray& A, int32_t& Ix) { return detail::Extreme<false>(A, OutPos<1>{&Ix}); }
double MinArray(const TDoubleArray& A) { return detail::Extreme<false>(A, OutPos<1>{}); }
double MinArray(const TDoubleArray& A, int32_t& Ix) { return detail::Extreme<false>(A, OutPos<1>{&Ix}); }
int32_t MinArray(const TInt2DArray& A) { return detail::Extreme<false>(A, OutPos<2>{}); }
int32_t MinArray(const TInt2DArray& A, int32_t& Col, int32_t& Row) { return detail::Extreme<false>(A, OutPos<2>{&Col, &Row}); }
double MinArray(const TDouble2DArray& A) { return detail::Extreme<false>(A, OutPos<2>{}); }
double MinArray(const TDouble2DArray& A, int32_t& Col, int32_t& Row) { return detail::Extreme<false>(A, OutPos<2>{&Col, &Row}); }
int32_t MinArray(const TInt3DArray& A) { return detail::Extreme<false>(A, OutPos<3>{}); }
int32_t MinArray(const TInt4DArray& A) { return detail::Extreme<false>(A, OutPos<4>{}); }
double MinArray(const TDouble3DArray& A) { return detail::Extreme<false>(A, OutPos<3>{}); }
double MinArray(const TDouble4DArray& A) { return detail::Extreme<false>(A, OutPos<4>{}); }

int32_t MinMaxArray(const TSingleArray& A, double& Min, double& Max) { return detail::MinMax(A, Min, Max); }
int32_t MinMaxArray(const TDoubleArray& A, double& Min, double& Max) { return detail::MinMax(A, Min, Max); }
int32_t MinMaxArray(const TDouble2DArray& A, double& Min, double& Max) { return detail::MinMax(A, Min, Max); }
int32_t MinMaxArray(const TDouble3DArray& A, double& Min, double& Max) { return detail::MinMax(A, Min, Max); }
int32_t MinMaxArray(const TDouble4DArray& A, double& Min, double& Max) { return detail::MinMax(A, Min, Max); }
int32_t MinMaxArray(std::span<const int32_t> A, int32_t& Min, int32_t& Max) { return detail::MinMaxSpan(A, Min, Max); }
// The span views the list's own storage, which lives until the call is over; nothing may keep it
// beyond that.
int32_t MinMaxArray(std::initializer_list<int32_t> A, int32_t& Min, int32_t& Max) { return detail::MinMaxSpan(std::span<const int32_t>(A.begin(), A.size()), Min, Max); }
int32_t MinMaxArray(const TInt2DArray& A, int32_t& Min, int32_t& Max) { return detail::MinMax(A, Min, Max); }
int32_t MinMaxArray(const TInt3DArray& A, int32_t& Min, int32_t& Max) { return detail::MinMax(A, Min, Max); }
int32_t MinMaxArray(const TInt4DArray& A, int32_t& Min, int32_t& Max) { return detail::MinMax(A, Min, Max); }
int32_t MinMaxArray(const TDoubleArray& A, int32_t First, int32_t Last, double& Min, double& Max, int32_t& MinIx, int32_t& MaxIx) { return detail::MinMaxBox(A, Index<1>{First}, Index<1>{Last}, Min, Max, OutPos<1>{&MinIx}, OutPos<1>{&MaxIx}); }
// Bounds arrive as two corners, low column and row and then high column and row, and map directly
// onto the two index tuples.
int32_t MinMaxArray(const TDouble2DArray& A, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Min, double& Max, int32_t& MinCol, int32_t& MinRow, int32_t& MaxCol, int32_t& MaxRow) { return detail::MinMaxBox(A, Index<2>{LoCol, LoRow}, Index<2>{HiCol, HiRow}, Min, Max, OutPos<2>{&MinCol, &MinRow}, OutPos<2>{&MaxCol, &MaxRow}); }
int32_t MinMaxArray(const TIntArray& A, int32_t First, int32_t Last, int32_t& Min, int32_t& Max, int32_t& MinIx, int32_t& MaxIx) { return detail::MinMaxBox(A, Index<1>{First}, Index<1>{Last}, Min, Max, OutPos<1>{&MinIx}, OutPos<1>{&MaxIx}); }
int32_t MinMaxArray(const TInt2DArray& A, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, int32_t& Min, int32_t& Max, int32_t& MinCol, int32_t& MinRow, int32_t& MaxCol, int32_t& MaxRow) { return detail::MinMaxBox(A, Index<2>{LoCol, LoRow}, Index<2>{HiCol, HiRow}, Min, Max, OutPos<2>{&MinCol, &MinRow}, OutPos<2>{&MaxCol, &MaxRow}); }

int32_t FindInArray(int32_t Value, const TIntArray& A) { return detail::FindInt(Value, A); }
int32_t FindInArray(const std::string& Text, const TStrArray& A, bool IgnoreCase, bool Substring) { return detail::FindText(Text, A, IgnoreCase, Substring); }
int32_t FindInSortedArray(double Value, const TDoubleArray& A, bool Ascending) { return detail::FindSorted(Value, A, Ascending); }

int32_t CountValues(const TDoubleArray& A, int32_t First, int32_t Last, double Low, double High) { return detail::Count(A, Index<1>{First}, Index<1>{Last}, Low, High); }
// Bounds arrive here as a first/last pair per dimension, unlike the corner order of MinMaxArray,
// and are regrouped into corners. Swapping the two conventions still compiles, as the bounds are
// all int32_t.
int32_t CountValues(const TDouble2DArray& A, int32_t FirstCol, int32_t LastCol, int32_t FirstRow, int32_t LastRow, double Low, double High) { return detail::Count(A, Index<2>{FirstCol, FirstRow}, Index<2>{LastCol, LastRow}, Low, High); }
int32_t CountValues(const TDouble3DArray& A, int32_t First1, int32_t Last1, int32_t First2, int32_t Last2, int32_t First3, int32_t Last3, double Low, double High) { return detail::Count(A, Index<3>{First1, First2, First3}, Index<3>{Last1, Last2, Last3}, Low, High); }
int32_t CountValues(const TDouble4DArray& A, int32_t First1, int32_t Last1, int32_t First2, int32_t Last2, int32_t First3, int32_t Last3, int32_t First4, int32_t Last4, double Low, double High) { return detail::Count(A, Index<4>{First1, First2, First3, First4}, Index<4>{Last1, Last2, Last3, Last4}, Low, High); }
int32_t CountValues(const TIntArray& A, int32_t First, int32_t Last, int32_t Low, int32_t High) { return detail::Count(A, Index<1>{First}, Index<1>{Last}, Low, High); }
int32_t CountValues(const TInt2DArray& A, int32_t FirstCol, int32_t LastCol, int32_t FirstRow, int32_t LastRow, int32_t Low, int32_t High) { return detail::Count(A, Index<2>{FirstCol, FirstRow}, Index<2>{LastCol, LastRow}, Low, High); }
int32_t CountValues(const TInt3DArray& A, int32_t First1, int32_t Last1, int32_t First2, int32_t Last2, int32_t First3, int32_t Last3, int32_t Low, int32_t High) { return detail::Count(A, Index<3>{First1, First2, First3}, Index<3>{Last1, Last2, Last3}, Low, High); }
int32_t CountValues(const TInt4DArray& A, int32_t First1, int32_t Last1, int32_t First2, int32_t Last2, int32_t First3, int32_t Last3, int32_t First4, int32_t Last4, int32_t Low, int32_t High) { return detail::Count(A, Index<4>{First1, First2, First3, First4}, Index<4>{Last1, Last2, Last3, Last4}, Low, High); }

int32_t FrequDistOfArray(const TDoubleArray& A, int32_t First, int32_t Last, double Low, double High, double Width, TIntArray& Counts, int32_t& Below, int32_t& Above, int32_t& MaxCount) { return detail::FrequDist1D(A, First, Last, Low, High, Width, Counts, Below, Above, MaxCount); }
int32_t FrequDistOfArray(const TDouble2DArray& A, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double Low, double High, double Width, TIntArray& Counts, int32_t& Below, int32_t& Above, int32_t& MaxCount) { return detail::FrequDist2D(A, nullptr, Index<2>{LoCol, LoRow}, Index<2>{HiCol, HiRow}, Low, High, Width, Counts, Below, Above, MaxCount); }
// A nonzero mask cell excludes the array cell at the same index from the bins and from Below and
// Above.
int32_t FrequDistOfArray(const TDouble2DArray& A, const TBool2DArray& Mask, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double Low, double High, double Width, TIntArray& Counts, int32_t& Below, int32_t& Above, int32_t& MaxCount) { return detail::FrequDist2D(A, &Mask, Index<2>{LoCol, LoRow}, Index<2>{HiCol, HiRow}, Low, High, Width, Counts, Below, Above, MaxCount); }

double PercentileArray(double P, const TDoubleArray& A) { return detail::PercentileWhole(P, A); }
double PercentileArray(double P, const TDoubleArray& A, int32_t First, int32_t Last) { return detail::Percentile(P, A, Index<1>{First}, Index<1>{Last}); }
double PercentileArray(double P, const TIntArray& A) { return detail::PercentileWhole(P, A); }
double PercentileArray(double P, const TDouble2DArray& A, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) { return detail::Percentile(P, A, Index<2>{LoCol, LoRow}, Index<2>{HiCol, HiRow}); }

int32_t SortAndRemoveDuplicates(TIntArray& A, bool Ascending) { return detail::SortUnique(A, Ascending); }
int32_t ShuffleArray(TIntArray& A) { return detail::Shuffle(A); }
int32_t ShuffleArray(TDoubleArray& A) { return detail::Shuffle(A); }
// The parameter Index hides the index type of the same name inside this function. It is resized to
// the length of Data, so its previous contents do not matter.
int32_t SortArray(bool Ascending, TDoubleArray& Data, TIntArray& Index) { return detail::IndexSort(Ascending, Data, Index); }
int32_t SortArray(bool Ascending, TIntArray& Data, TIntArray& Index) { return detail::IndexSort(Ascending, Data, Index); }

}  // namespace orvo
