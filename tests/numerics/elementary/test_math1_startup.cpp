// Start-up state of the numerics library, seen from a fresh process: nothing
// in this program draws from the run-time generator before these checks.
#include <gtest/gtest.h>

#include <cmath>

#include "base/Orvo_startup_internal.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace {

constexpr uint32_t kMultiplier = 134775813u;

// Multiplicative inverse of an odd number modulo 2^32 (Newton's iteration).
constexpr uint32_t InverseMod32(uint32_t a) {
  uint32_t x = a;
  for (int i = 0; i < 5; ++i) x *= 2u - a * x;
  return x;
}
static_assert(InverseMod32(kMultiplier) * kMultiplier == 1u);

uint32_t PreviousSeed(uint32_t seed) { return (seed - 1u) * InverseMod32(kMultiplier); }

// The first LongRand(0) for start-up draws d1, d2, d3: each state is
// Round(draw * 990000), then one step of each generator.
double FirstLongRand(uint32_t d1, uint32_t d2, uint32_t d3) {
  auto state = [](uint32_t d) {
    return static_cast<int64_t>(std::nearbyint(static_cast<long double>(d) * 0x1p-32L * 990000.0L));
  };
  const int64_t s1 = state(d1) * 1187 % 1001003;
  const int64_t s2 = state(d2) * 983 % 990923;
  const int64_t s3 = state(d3) * 1283 % 1400423;
  const auto x = static_cast<double>(static_cast<long double>(s1) / 1001003.0L +
                                     static_cast<long double>(s2) / 990923.0L +
                                     static_cast<long double>(s3) / 1400423.0L);
  return x - std::trunc(x);
}

TEST(CalcoraStartup, LongRandStatesFollowTheScramblerDraws) {
  EXPECT_EQ(orvo::MathFeedBackProc, nullptr);
  // Replay the base library's start-up: the fixed seed, then the draws of the
  // scrambler's permutation (Random(255) + 1 until an unused byte comes up).
  uint32_t seed = static_cast<uint32_t>(orvo::detail::BuiltInScrambleSeed());
  auto next = [&seed] { return seed = seed * kMultiplier + 1u; };
  bool used[256] = {};
  for (int i = 1; i <= 255; ++i) {
    uint32_t r = 0;
    do {
      r = static_cast<uint32_t>((static_cast<uint64_t>(next()) * 255u) >> 32) + 1u;
    } while (used[r]);
    used[r] = true;
  }
  // Then this library's start-up draws exactly three, and nothing draws after.
  const uint32_t d1 = next(), d2 = next(), d3 = next();
  EXPECT_EQ(static_cast<uint32_t>(rtl::RandSeed), d3);
  EXPECT_EQ(PreviousSeed(d3), d2);
  EXPECT_EQ(orvo::LongRand(0), FirstLongRand(d1, d2, d3));
}

TEST(CalcoraStartup, GRandomStartsWithAnEmptyCache) {
  const int32_t before = rtl::RandSeed;
  orvo::GRandom();
  EXPECT_NE(rtl::RandSeed, before);
}

}  // namespace
