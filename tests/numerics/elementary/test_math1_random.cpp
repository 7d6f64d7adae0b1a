#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace {

// One step of the run-time generator, as documented for RandSeed.
int32_t NextSeed(int32_t seed) { return static_cast<int32_t>(static_cast<uint32_t>(seed) * 134775813u + 1u); }

// Number of generator steps from `from` to `to` (-1 when not within `limit`).
int DrawsBetween(int32_t from, int32_t to, int limit = 1000) {
  for (int n = 0; n <= limit; ++n, from = NextSeed(from)) {
    if (from == to) return n;
  }
  return -1;
}

TEST(LongRand, ReseedingAndSequence) {
  // Seed 1: states 1, 257, 65537, stepped to 1187, 252631, 58591.
  EXPECT_EQ(orvo::LongRand(1), 0.2979690208513005);
  // The next value follows from those states: 407966, 605523, 949834.
  EXPECT_EQ(orvo::LongRand(0), 0.6968748289645017);
  // Seed -1: the same s1 as seed 1, but states 255 and 65535 for the others.
  EXPECT_EQ(orvo::LongRand(-1), 0.29415270847754954);
  // Reseeding with 1 again restarts the sequence.
  EXPECT_EQ(orvo::LongRand(1), 0.2979690208513005);
}

TEST(LongRand, MultipleOfTheModulusStaysAtZero) {
  for (int32_t seed : {990923, -990923, 2 * 990923}) {
    EXPECT_EQ(orvo::LongRand(seed), 0.0) << seed;
    EXPECT_EQ(orvo::LongRand(0), 0.0);
    EXPECT_EQ(orvo::LongRand(0), 0.0);
  }
}

TEST(LongRand, StaysInTheUnitIntervalForExtremeSeeds) {
  for (int32_t seed : {2147483647, -2147483647 - 1, 990922, -990922, 65536, 12345}) {
    double v = orvo::LongRand(seed);
    for (int i = 0; i < 100; ++i, v = orvo::LongRand(0)) {
      ASSERT_GE(v, 0.0) << seed;
      ASSERT_LT(v, 1.0) << seed;
    }
  }
}

TEST(BRandom, DrawsOnlyBelowCertainty) {
  rtl::RandSeed = 777;
  EXPECT_TRUE(orvo::BRandom(1.0));
  EXPECT_TRUE(orvo::BRandom(2.0));
  EXPECT_EQ(rtl::RandSeed, 777);
  EXPECT_FALSE(orvo::BRandom(0.0));
  EXPECT_EQ(rtl::RandSeed, NextSeed(777));
  EXPECT_FALSE(orvo::BRandom(-1.0));
  EXPECT_EQ(rtl::RandSeed, NextSeed(NextSeed(777)));
  // The draw decides: u < p.
  rtl::RandSeed = 5;
  const long double u = static_cast<long double>(static_cast<uint32_t>(NextSeed(5))) * 0x1p-32L;
  EXPECT_EQ(orvo::BRandom(static_cast<double>(u) + 1e-9), true);
  rtl::RandSeed = 5;
  EXPECT_EQ(orvo::BRandom(static_cast<double>(u) - 1e-9), false);
}

TEST(GRandom, PairsShareOneAcceptedDraw) {
  rtl::RandSeed = 2024;
  // Empty the cache: a call that leaves RandSeed unchanged returned the spare.
  for (int i = 0; i < 3; ++i) {
    const int32_t before = rtl::RandSeed;
    orvo::GRandom();
    if (rtl::RandSeed == before) break;
  }
  for (int pair = 0; pair < 50; ++pair) {
    const int32_t start = rtl::RandSeed;
    orvo::GRandom();
    const int draws = DrawsBetween(start, rtl::RandSeed);
    ASSERT_GE(draws, 2);
    ASSERT_EQ(draws % 2, 0);
    // Reseeding does not clear the cache: the second call draws nothing.
    rtl::RandSeed = start ^ 0x5A5A;
    const int32_t reseeded = rtl::RandSeed;
    orvo::GRandom();
    ASSERT_EQ(rtl::RandSeed, reseeded);
  }
}

TEST(GRandom, StandardNormalMoments) {
  rtl::RandSeed = 99;
  const int n = 40000;
  double sum = 0, sumSq = 0;
  int beyond2 = 0;
  for (int i = 0; i < n; ++i) {
    const double g = orvo::GRandom();
    sum += g;
    sumSq += g * g;
    if (std::fabs(g) > 2) ++beyond2;
  }
  const double mean = sum / n;
  const double var = sumSq / n - mean * mean;
  EXPECT_NEAR(mean, 0.0, 0.03);
  EXPECT_NEAR(var, 1.0, 0.05);
  EXPECT_NEAR(static_cast<double>(beyond2) / n, 0.0455, 0.01);
}

TEST(CRandom, QuartilesSitAtLocationPlusMinusScale) {
  rtl::RandSeed = 4711;
  std::vector<double> v(20001);
  for (double& x : v) x = orvo::CRandom(3.0, 2.0);
  std::sort(v.begin(), v.end());
  EXPECT_NEAR(v[10000], 3.0, 0.1);
  EXPECT_NEAR(v[5000], 1.0, 0.15);
  EXPECT_NEAR(v[15000], 5.0, 0.15);
}

TEST(CRandom, OverflowRaises) {
  rtl::RandSeed = 1;
  int raised = 0;
  for (int i = 0; i < 40; ++i) {
    try {
      orvo::CRandom(0.0, 1e308);
    } catch (const rtl::EMathError&) {
      ++raised;
    }
  }
  EXPECT_GT(raised, 0);
  EXPECT_LT(raised, 40);
}

}  // namespace
