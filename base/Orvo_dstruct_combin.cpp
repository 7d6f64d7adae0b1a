// Combinations, permutations and the nearest array value.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/Orvo_dstruct.h"

namespace orvo {

bool NextCombination(TBytes& C, int32_t N) {
  if (C.empty()) return false;
  const int32_t k = C[0];
  // Outside the data model the step would write past the array or wrap a byte.
  if (k < 1 || C.size() < static_cast<size_t>(k) + 1 || N > 255) return false;
  int32_t i = k;
  while (C[static_cast<size_t>(i)] >= N - k + i) {  // position i is at its highest value
    if (i == 1) return false;
    --i;
  }
  // Below N - k + i <= 255 - (k - i), so the following values stay below 256.
  uint8_t v = ++C[static_cast<size_t>(i)];
  for (int32_t j = i + 1; j <= k; ++j) C[static_cast<size_t>(j)] = ++v;
  return true;
}

namespace {

// P[0] = n >= 1 and P[1..n] holds each of 1..n once.
bool IsPermutation(const TBytes& P) {
  if (P.empty() || P[0] < 1 || P.size() < static_cast<size_t>(P[0]) + 1) return false;
  const size_t n = P[0];
  std::vector<uint8_t> seen(n + 1, 0);
  for (size_t i = 1; i <= n; ++i) {
    if (P[i] < 1 || P[i] > n || seen[P[i]]) return false;
    seen[P[i]] = 1;
  }
  return true;
}

}  // namespace

bool NextPermutation(TBytes& P) {
  if (!IsPermutation(P)) return false;
  const int32_t n = P[0];
  // Level m moves the value v = n + 1 - m. A level whose value stands at its
  // last place m hands over to level m - 1; once a deeper level has made its
  // move, each level handed over rotates its value from place m to place 1.
  int32_t m = n;
  for (;; --m) {
    if (m == 1) return false;
    const uint8_t v = static_cast<uint8_t>(n + 1 - m);
    int32_t j = 1;
    while (P[static_cast<size_t>(j)] != v) ++j;  // places m + 1..n hold smaller values, so j <= m
    if (j < m) {
      std::swap(P[static_cast<size_t>(j)], P[static_cast<size_t>(j) + 1]);
      break;
    }
  }
  for (int32_t level = m + 1; level <= n; ++level) {
    const uint8_t v = P[static_cast<size_t>(level)];
    for (int32_t i = level; i > 1; --i) P[static_cast<size_t>(i)] = P[static_cast<size_t>(i) - 1];
    P[1] = v;
  }
  return true;
}

namespace {

template <class T, class Distance>
int32_t NearestIndex(const std::vector<T>& data, Distance distance) {
  if (data.empty()) return -1;
  int32_t best = 0;
  auto bestDist = distance(data[0]);
  for (size_t i = 1; i < data.size(); ++i) {
    const auto d = distance(data[i]);
    if (d < bestDist) {
      bestDist = d;
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

}  // namespace

int32_t IndexOfNearestArrayValue(double x, const TDoubleArray& Data) {
  return NearestIndex(Data, [x](double a) {
    const double d = std::fabs(a - x);
    return std::isnan(d) ? std::numeric_limits<double>::infinity() : d;
  });
}

int32_t IndexOfNearestArrayValue(int32_t x, const TIntArray& Data) {
  return NearestIndex(Data, [x](int32_t a) { return std::llabs(int64_t{a} - int64_t{x}); });
}

}  // namespace orvo
