/*
 * Checks decimal rounding where the digit argument is the power of ten that is kept: -2 keeps
 * hundredths, so 12.344 gives 12.34, and 2 keeps hundreds, so 1250 gives 1300.
 */
#include "platform/rtl_roundto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(SimpleRoundTo, DecimalPlacesWithTiesAwayFromZero) {
  struct Case {
    long double x;
    int32_t digits;
    long double result;
  };
  const Case cases[] = {
      {2.5L, 0, 3.0L},      {-2.5L, 0, -3.0L},   {3.5L, 0, 4.0L},     {0.125L, -2, 0.13L},
      {-0.125L, -2, -0.13L}, {1234.5L, 2, 1200.0L}, {1250.0L, 2, 1300.0L}, {12.344L, -2, 12.34L},
      {0.0L, -3, 0.0L},     {7.0L, 0, 7.0L},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rtl::SimpleRoundTo(c.x, c.digits), c.result) << static_cast<double>(c.x) << " " << c.digits;
  }
  EXPECT_EQ(rtl::SimpleRoundTo(0.125L), 0.13L);  // default: hundredths
  // -0.001 rounds to zero but keeps its sign; signbit is needed because -0.0 == 0.0 would hide the
  // difference.
  EXPECT_TRUE(std::signbit(rtl::SimpleRoundTo(-0.001L, -2)));
  EXPECT_TRUE(std::isnan(rtl::SimpleRoundTo(std::numeric_limits<long double>::quiet_NaN(), -2)));
  EXPECT_EQ(rtl::SimpleRoundTo(std::numeric_limits<long double>::infinity(), 0),
            std::numeric_limits<long double>::infinity());
}

}  // namespace
