// Combinations, permutations and the nearest array value.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "base/Orvo_dstruct.h"

using namespace orvo;

namespace {

// Skips element 0, which holds the count and not a member. Values are joined without a separator,
// so the text is unambiguous for values up to 9.
std::string Digits(const TBytes& a) {
  std::string s;
  for (size_t i = 1; i < a.size(); ++i) s += std::to_string(a[i]);
  return s;
}

// The ascending start order that NextPermutation steps on from, in the layout it expects: n in
// element 0, the values from element 1.
TBytes Identity(int n) {
  TBytes p(static_cast<size_t>(n) + 1);
  p[0] = static_cast<uint8_t>(n);
  for (int i = 1; i <= n; ++i) p[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  return p;
}

// All k-subsets of 1..N in lexicographic order, from the bit masks.
std::vector<std::vector<int>> Subsets(int k, int n) {
  std::vector<std::vector<int>> all;
  for (unsigned mask = 0; mask < (1u << n); ++mask) {
    if (std::popcount(mask) != static_cast<int>(k)) continue;
    std::vector<int> s;
    for (int i = 0; i < n; ++i)
      if (mask & (1u << i)) s.push_back(i + 1);
    all.push_back(s);
  }
  // Mask order is not lexicographic: {2, 3} is mask 6 and comes before {1, 4} with mask 9.
  std::sort(all.begin(), all.end());
  return all;
}

// True when the call compiles for the two types. The static_asserts can thus also check that a
// pair is rejected.
template <class X, class A>
concept NearestCallable = requires(X x, const A& a) { IndexOfNearestArrayValue(x, a); };

}  // namespace

static_assert(NearestCallable<double, TDoubleArray>);
static_assert(NearestCallable<int32_t, TIntArray>);
static_assert(!NearestCallable<double, TIntArray>, "a double must not silently search an integer array");

TEST(Combination, KTwoOfFour) {
  // Element 0 is k = 2 and {1, 2} is the first subset. The loop records results after a step, so
  // "12" is not in the list.
  TBytes c{2, 1, 2};
  std::vector<std::string> seen;
  while (NextCombination(c, 4)) seen.push_back(Digits(c));
  EXPECT_EQ(seen, (std::vector<std::string>{"13", "14", "23", "24", "34"}));
  EXPECT_EQ(c, (TBytes{2, 3, 4}));
  // With k equal to N there is one subset, so the first call already returns false and leaves it
  // unchanged.
  TBytes full{3, 1, 2, 3};
  EXPECT_FALSE(NextCombination(full, 3));
  EXPECT_EQ(full, (TBytes{3, 1, 2, 3}));
}

TEST(Combination, EveryKUpToSevenMatchesLexicographicOrder) {
  for (int n = 1; n <= 7; ++n)
    for (int k = 1; k <= n; ++k) {
      SCOPED_TRACE(std::to_string(k) + " of " + std::to_string(n));
      const auto expected = Subsets(k, n);
      TBytes c(static_cast<size_t>(k) + 1);
      c[0] = static_cast<uint8_t>(k);
      for (int i = 1; i <= k; ++i) c[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
      size_t idx = 0;
      do {
        // Stops before reading past the expected list if too many subsets come; the count after
        // the loop catches too few.
        ASSERT_LT(idx, expected.size());
        EXPECT_EQ(std::vector<int>(c.begin() + 1, c.end()), expected[idx]);
        ++idx;
      } while (NextCombination(c, n));
      EXPECT_EQ(idx, expected.size());
    }
}

TEST(Combination, HighestValuesDoNotWrap) {
  // Place i can hold at most N - k + i, here 254 and 255. The last place goes to 255 first, then
  // the first one moves to 254. Stepping a byte beyond 255 would wrap to 0.
  TBytes c{2, 253, 254};
  EXPECT_TRUE(NextCombination(c, 255));
  EXPECT_EQ(c, (TBytes{2, 253, 255}));
  EXPECT_TRUE(NextCombination(c, 255));
  EXPECT_EQ(c, (TBytes{2, 254, 255}));
  EXPECT_FALSE(NextCombination(c, 255));
}

TEST(Combination, InputOutsideTheModelIsRefused) {
  struct Case {
    TBytes c;
    int32_t n;
  };
  const Case cases[] = {
      {{}, 4},            // no k
      {{0, 1, 2}, 4},     // k = 0
      {{3, 1, 2}, 4},     // fewer than k + 1 entries
      {{2, 1, 2}, 256},   // N above 255
      {{2, 1, 2}, 1000},
  };
  // Refused input has to come back unchanged, not only with a false result.
  for (const Case& c : cases) {
    TBytes a = c.c;
    EXPECT_FALSE(NextCombination(a, c.n));
    EXPECT_EQ(a, c.c);
  }
}

TEST(Permutation, DocumentedOrders) {
  TBytes p = Identity(3);
  std::vector<std::string> seen{Digits(p)};
  while (NextPermutation(p)) seen.push_back(Digits(p));
  // The order is not lexicographic. The 1 moves right through the others, 123, 213, 231; then it
  // returns to the front and the rest takes its own next step, from 23 to 32.
  EXPECT_EQ(seen, (std::vector<std::string>{"123", "213", "231", "132", "312", "321"}));
  EXPECT_EQ(Digits(p), "321");

  p = Identity(4);
  seen = {Digits(p)};
  // Nine steps go past two returns of the 1, so the rest is seen stepping from 234 to 324 and on
  // to 342.
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(NextPermutation(p));
    seen.push_back(Digits(p));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1234", "2134", "2314", "2341", "1324", "3124", "3214", "3241", "1342",
                                            "3142"}));
}

TEST(Permutation, VisitsAllAndEndsDescending) {
  for (const int n : {1, 2, 4, 5, 6}) {
    SCOPED_TRACE(n);
    TBytes p = Identity(n);
    std::set<std::string> seen{Digits(p)};
    size_t steps = 1;
    while (NextPermutation(p)) {
      seen.insert(Digits(p));
      ++steps;
    }
    size_t factorial = 1;
    for (int i = 2; i <= n; ++i) factorial *= static_cast<size_t>(i);
    // n! arrangements counting the start, and equally many different ones, together show that none
    // is missing and none repeated.
    EXPECT_EQ(steps, factorial);
    EXPECT_EQ(seen.size(), factorial);
    TBytes descending(static_cast<size_t>(n) + 1);
    descending[0] = static_cast<uint8_t>(n);
    for (int i = 1; i <= n; ++i) descending[static_cast<size_t>(i)] = static_cast<uint8_t>(n + 1 - i);
    EXPECT_EQ(p, descending);
  }
}

TEST(Permutation, InputOutsideTheModelIsRefused) {
  // Besides the length, the values are checked: each of 1..n must occur exactly once.
  const TBytes cases[] = {
      {},                // no n
      {0},               // n = 0
      {3, 1, 2},         // too short
      {3, 1, 1, 2},      // a value twice
      {3, 1, 2, 4},      // a value out of 1..n
      {2, 0, 1},
  };
  for (const TBytes& c : cases) {
    TBytes p = c;
    EXPECT_FALSE(NextPermutation(p));
    EXPECT_EQ(p, c);
  }
}

TEST(NearestValue, Doubles) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x;
    TDoubleArray a;
    int32_t expected;
  };
  // For 1e308 against {-1e308, 5} the first distance is infinite and the second finite, so index 1
  // wins. A NaN distance never beats another one, but a non-empty array still gives index 0 when
  // no distance is usable.
  const Case cases[] = {
      {2.5, {1, 2, 3}, 1},          // equally near: the first wins
      {2.9, {1, 2, 3}, 2},
      {0, {}, -1},
      {-1e300, {7}, 0},
      {nan, {7}, 0},
      {1e308, {-1e308}, 0},         // the distance overflows to infinity
      {1e308, {-1e308, 5}, 1},
      {nan, {1, 2}, 0},             // every distance NaN: the first element
      {2, {nan, 3}, 1},
      {2, {inf, nan}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IndexOfNearestArrayValue(c.x, c.a), c.expected) << c.x;
}

TEST(NearestValue, Integers) {
  // The true distances are 2^32 - 1 and 2^31. In 32 bits the first would wrap to 1 and look
  // nearest, so the comparison needs a wider range.
  EXPECT_EQ(IndexOfNearestArrayValue(int32_t{-2147483647 - 1}, TIntArray{2147483647, 0}), 1);
  EXPECT_EQ(IndexOfNearestArrayValue(int32_t{2147483647}, TIntArray{-2147483647 - 1, 2147483647}), 1);
  EXPECT_EQ(IndexOfNearestArrayValue(int32_t{5}, TIntArray{}), -1);
  EXPECT_EQ(IndexOfNearestArrayValue(int32_t{5}, TIntArray{3, 7, 6}), 2);
  EXPECT_EQ(IndexOfNearestArrayValue(int32_t{5}, TIntArray{3, 7}), 0);  // a tie: the first wins
}
