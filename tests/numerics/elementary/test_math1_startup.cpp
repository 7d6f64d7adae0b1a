// Start-up state of the numerics library, seen from a fresh process: nothing
// in this program draws from the run-time generator before these checks.
#include <gtest/gtest.h>

#include <cmath>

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

TEST(CalcoraStartup, LongRandStatesAreTheLastThreeStartUpDraws) {
  EXPECT_EQ(orvo::MathFeedBackProc, nullptr);
  // The generator state now is the third of the start-up draws; walking the
  // generator back gives the other two. Each state is Round(draw * 990000).
  const uint32_t d3 = static_cast<uint32_t>(rtl::RandSeed);
  const uint32_t d2 = PreviousSeed(d3);
  const uint32_t d1 = PreviousSeed(d2);
  auto state = [](uint32_t d) {
    return static_cast<int64_t>(std::nearbyint(static_cast<long double>(d) * 0x1p-32L * 990000.0L));
  };
  const int64_t s1 = state(d1) * 1187 % 1001003;
  const int64_t s2 = state(d2) * 983 % 990923;
  const int64_t s3 = state(d3) * 1283 % 1400423;
  const auto x = static_cast<double>(static_cast<long double>(s1) / 1001003.0L +
                                     static_cast<long double>(s2) / 990923.0L +
                                     static_cast<long double>(s3) / 1400423.0L);
  EXPECT_EQ(orvo::LongRand(0), x - std::trunc(x));
}

TEST(CalcoraStartup, GRandomStartsWithAnEmptyCache) {
  const int32_t before = rtl::RandSeed;
  orvo::GRandom();
  EXPECT_NE(rtl::RandSeed, before);
}

}  // namespace
