// Machinery shared by the array routines of Orvo_openarrays: rank and cell
// traits of the nested std::vector types, extents and the rectangularity test,
// sizing, a cell walker over an index box, element conversion, 32-bit wrapping
// arithmetic and the box checks the routines differ in. Private to the module.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl_math.h"

namespace orvo::detail {

// ---- traits ----

template <class A>
struct NdTraits {
  static constexpr std::size_t rank = 0;
  using Cell = A;
};
template <class T, class Alloc>
struct NdTraits<std::vector<T, Alloc>> {
  static constexpr std::size_t rank = NdTraits<T>::rank + 1;
  using Cell = typename NdTraits<T>::Cell;
};

template <class A>
inline constexpr std::size_t RankOf = NdTraits<A>::rank;
template <class A>
using CellOf = typename NdTraits<A>::Cell;

// The nested vector type of rank N over cells of type T.
template <class T, std::size_t N>
struct NestedOf {
  using type = std::vector<typename NestedOf<T, N - 1>::type>;
};
template <class T>
struct NestedOf<T, 0> {
  using type = T;
};
template <class T, std::size_t N>
using Nested = typename NestedOf<T, N>::type;

template <std::size_t N>
using Index = std::array<int32_t, N>;

template <class T>
inline constexpr bool IsIntCell = std::is_same_v<T, int32_t>;

// ---- extents and shape ----

namespace nd_impl {
template <std::size_t D, std::size_t N, class A>
void CollectExtents(const A& a, Index<N>& e) {
  e[D] = static_cast<int32_t>(a.size());
  if constexpr (D + 1 < N) {
    if (!a.empty()) CollectExtents<D + 1, N>(a[0], e);
  }
}
template <std::size_t D, std::size_t N, class A>
bool Rectangular(const A& a, const Index<N>& e) {
  if (static_cast<int64_t>(a.size()) != e[D]) return false;
  if constexpr (D + 1 < N) {
    for (const auto& sub : a)
      if (!Rectangular<D + 1, N>(sub, e)) return false;
  }
  return true;
}
template <std::size_t D, std::size_t N, class A>
void Resize(A& a, const Index<N>& e) {
  a.resize(static_cast<std::size_t>(e[D]));
  if constexpr (D + 1 < N) {
    for (auto& sub : a) Resize<D + 1, N>(sub, e);
  }
}
}  // namespace nd_impl

// Extents from the first element of each level; the levels below an empty one
// count as 0.
template <class A>
Index<RankOf<A>> Extents(const A& a) {
  Index<RankOf<A>> e{};
  nd_impl::CollectExtents<0, RankOf<A>>(a, e);
  return e;
}

// True when any of the first `levels` extents is 0.
template <std::size_t N>
bool AnyEmpty(const Index<N>& e, std::size_t levels = N) {
  for (std::size_t d = 0; d < levels && d < N; ++d)
    if (e[d] == 0) return true;
  return false;
}

// True when every sub-array has the length of the first one of its level.
template <class A>
bool IsRectangular(const A& a, const Index<RankOf<A>>& e) {
  return nd_impl::Rectangular<0, RankOf<A>>(a, e);
}

// Extents together with the status of the array as input: -1 when an extent
// is 0 (tested outermost first, over the first `levels` levels), -2 when the
// array is ragged, 0 otherwise.
template <std::size_t N>
struct Shape {
  Index<N> ext;
  int32_t status;
};
template <class A>
Shape<RankOf<A>> Inspect(const A& a, std::size_t levels = RankOf<A>) {
  Shape<RankOf<A>> s{Extents(a), 0};
  if (AnyEmpty(s.ext, levels))
    s.status = -1;
  else if (!IsRectangular(a, s.ext))
    s.status = -2;
  return s;
}

// Sizes every level of `a` to the extents (existing cells keep their values).
template <class A>
void ResizeTo(A& a, const Index<RankOf<A>>& e) {
  nd_impl::Resize<0, RankOf<A>>(a, e);
}

// The cell at the index tuple.
template <std::size_t D = 0, class A, std::size_t N>
auto& At(A& a, const Index<N>& ix) {
  if constexpr (D == N)
    return a;
  else
    return At<D + 1>(a[static_cast<std::size_t>(ix[D])], ix);
}

// ---- cell walker ----

template <std::size_t N>
using LoopOrder = std::array<std::size_t, N>;

// Dimensions in storage order: the last index runs fastest.
template <std::size_t N>
constexpr LoopOrder<N> StorageOrder() {
  LoopOrder<N> o{};
  for (std::size_t d = 0; d < N; ++d) o[d] = d;
  return o;
}

// Calls fn(index) for every index of the box lo..hi (inclusive), order[0]
// being the outermost loop. A reversed pair gives an empty walk.
template <std::size_t N, class F>
void WalkBox(const Index<N>& lo, const Index<N>& hi, const LoopOrder<N>& order, F&& fn) {
  for (std::size_t d = 0; d < N; ++d)
    if (hi[d] < lo[d]) return;
  Index<N> ix = lo;
  for (;;) {
    fn(static_cast<const Index<N>&>(ix));
    std::size_t k = N;
    while (k > 0) {
      const std::size_t d = order[k - 1];
      if (ix[d] < hi[d]) {
        ++ix[d];
        break;
      }
      ix[d] = lo[d];
      --k;
    }
    if (k == 0) return;
  }
}

template <std::size_t N, class F>
void WalkBox(const Index<N>& lo, const Index<N>& hi, F&& fn) {
  WalkBox(lo, hi, StorageOrder<N>(), std::forward<F>(fn));
}

// Every index of an array with the given extents, in storage order.
template <std::size_t N, class F>
void WalkAll(const Index<N>& ext, F&& fn) {
  Index<N> lo{};
  Index<N> hi{};
  for (std::size_t d = 0; d < N; ++d) hi[d] = ext[d] - 1;
  WalkBox(lo, hi, StorageOrder<N>(), std::forward<F>(fn));
}

// ---- element conversion ----

// A double stored into a 32-bit integer is clamped to the integer range and
// then rounded, halves to even (NaN raises EInvalidOp through Round32). Singles
// and integers widen exactly; a double stored into a single rounds to nearest
// (callers guard for overflow).
template <class To, class From>
To Convert(From x) {
  if constexpr (std::is_same_v<To, From>) {
    return x;
  } else if constexpr (IsIntCell<To> && std::is_floating_point_v<From>) {
    long double v = x;
    if (std::isgreater(v, 2147483647.0L))
      v = 2147483647.0L;
    else if (std::isless(v, -2147483648.0L))
      v = -2147483648.0L;
    return rtl::Round32(v);
  } else {
    return static_cast<To>(x);
  }
}

// ---- quiet comparisons (NaN compares false without raising) ----

template <class T>
bool Less(T a, T b) {
  if constexpr (std::is_floating_point_v<T>)
    return std::isless(a, b);
  else
    return a < b;
}
template <class T>
bool LessEqual(T a, T b) {
  if constexpr (std::is_floating_point_v<T>)
    return std::islessequal(a, b);
  else
    return a <= b;
}
template <class T>
bool Greater(T a, T b) {
  if constexpr (std::is_floating_point_v<T>)
    return std::isgreater(a, b);
  else
    return a > b;
}

// ---- cell arithmetic: integers wrap in 32 bits, doubles are computed in
// extended precision and stored rounded ----

inline int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t WrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

template <class T>
T CellAdd(T a, T b) {
  if constexpr (IsIntCell<T>)
    return WrapAdd(a, b);
  else
    return static_cast<T>(static_cast<long double>(a) + static_cast<long double>(b));
}
template <class T>
T CellSub(T a, T b) {
  if constexpr (IsIntCell<T>)
    return WrapSub(a, b);
  else
    return static_cast<T>(static_cast<long double>(a) - static_cast<long double>(b));
}
template <class T>
T CellMul(T a, T b) {
  if constexpr (IsIntCell<T>)
    return WrapMul(a, b);
  else
    return static_cast<T>(static_cast<long double>(a) * static_cast<long double>(b));
}

// ---- box checks ----

// Every bound at least 0 and below the extent of its dimension.
template <std::size_t N>
bool BoundsInside(const Index<N>& lo, const Index<N>& hi, const Index<N>& ext) {
  for (std::size_t d = 0; d < N; ++d)
    if (lo[d] < 0 || hi[d] < 0 || lo[d] >= ext[d] || hi[d] >= ext[d]) return false;
  return true;
}

// True when some pair has its low bound above its high bound.
template <std::size_t N>
bool AnyReversed(const Index<N>& lo, const Index<N>& hi) {
  for (std::size_t d = 0; d < N; ++d)
    if (lo[d] > hi[d]) return true;
  return false;
}

// The common rule: -2 for a bound outside the array or a reversed pair.
template <std::size_t N>
int32_t CheckBox(const Index<N>& lo, const Index<N>& hi, const Index<N>& ext) {
  return (BoundsInside(lo, hi, ext) && !AnyReversed(lo, hi)) ? 0 : -2;
}

// Exchanges the bounds of every reversed pair.
template <std::size_t N>
void SwapReversed(Index<N>& lo, Index<N>& hi) {
  for (std::size_t d = 0; d < N; ++d)
    if (lo[d] > hi[d]) std::swap(lo[d], hi[d]);
}

// Moves every bound into 0 .. extent - 1.
template <std::size_t N>
void ClampBox(Index<N>& lo, Index<N>& hi, const Index<N>& ext) {
  for (std::size_t d = 0; d < N; ++d) {
    lo[d] = std::clamp(lo[d], 0, ext[d] - 1);
    hi[d] = std::clamp(hi[d], 0, ext[d] - 1);
  }
}

// A pair (0, 0) stands for the whole extent of its dimension.
template <std::size_t N>
void ZeroPairMeansWhole(const Index<N>& lo, Index<N>& hi, const Index<N>& ext) {
  for (std::size_t d = 0; d < N; ++d)
    if (lo[d] == 0 && hi[d] == 0) hi[d] = ext[d] - 1;
}

// The box of the whole array.
template <std::size_t N>
Index<N> LastIndex(const Index<N>& ext) {
  Index<N> hi{};
  for (std::size_t d = 0; d < N; ++d) hi[d] = ext[d] - 1;
  return hi;
}

// ---- cell formulas of the random fills, as functions of the draw r ----

// Uniform double in [low, high): (high - low) * r + low in extended precision;
// a result that rounds up to high becomes the next double below it.
double UniformCell(double low, double high, double r);
// Uniform integer in low .. high - 1: Floor((high - low) * r + low), the
// difference taken in 64 bits.
int32_t UniformIntCell(int32_t low, int32_t high, double r);

}  // namespace orvo::detail
