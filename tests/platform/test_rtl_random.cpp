/*
 * Compares the 64-bit ranged draw with the 32-bit one and with the plain formula, then checks the
 * sample standard deviation. The draws depend on the global RandSeed, so it is set before each
 * comparison.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/rtl_math.h"
#include "platform/rtl_random.h"
#include "platform/rtl_statistics.h"

namespace {

TEST(Random64, MatchesTheThirtyTwoBitFormBelowTwoToThe31) {
  for (int32_t n : {1, 2, 7, 1000, 1 << 30, INT32_MAX}) {
    rtl::RandSeed = 424242;
    const int32_t narrow = rtl::Random(n);
    const int32_t seedAfter = rtl::RandSeed;
    // The first draw advanced the seed, so it is put back to let both forms start from the same
    // state.
    rtl::RandSeed = 424242;
    EXPECT_EQ(rtl::Random64(n), narrow) << n;
    EXPECT_EQ(rtl::RandSeed, seedAfter);
  }
}

TEST(Random64, FullThirtyTwoBitRange) {
  rtl::RandSeed = 5;
  const uint32_t next = 5u * 134775813u + 1u;
  // For n = 2^32 the draw is the new state itself.
  EXPECT_EQ(rtl::Random64(int64_t{1} << 32), static_cast<int64_t>(next));
  rtl::RandSeed = -1;
  const uint32_t state = static_cast<uint32_t>(-1) * 134775813u + 1u;
  // Just above 2^31, so it does not fit an int32_t. Both factors stay below 2^32, which keeps the
  // unsigned 64-bit product from overflowing.
  const int64_t n = (int64_t{1} << 31) + 12345;
  EXPECT_EQ(rtl::Random64(n), static_cast<int64_t>((uint64_t{state} * static_cast<uint64_t>(n)) >> 32));
  EXPECT_EQ(rtl::Random64(0), 0);
}

TEST(StdDev, SampleFormula) {
  const double data[] = {2, 4, 4, 4, 5, 5, 7, 9};
  // The mean is 5 and the squared deviations add up to 32; divided by 8 - 1 that is 4.571, whose
  // root is 2.138.
  EXPECT_NEAR(static_cast<double>(rtl::StdDev(data)), 2.1380899352993950, 1e-15);
  const double one[] = {3};
  // With one value the divisor n - 1 would be 0, so the result is defined as 0.
  EXPECT_EQ(rtl::StdDev(one), 0.0L);
  // Two passes: a large common offset does not cancel the spread.
  const double shifted[] = {1e9 + 1, 1e9 + 2, 1e9 + 3};
  EXPECT_NEAR(static_cast<double>(rtl::StdDev(shifted)), 1.0, 1e-12);
}

}  // namespace
