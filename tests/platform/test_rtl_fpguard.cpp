// The floating-point guard's non-raising fault test and its nesting.
#include <gtest/gtest.h>

#include <cfenv>

#include "platform/rtl_math.h"
#include "platform/rtl_sysutils.h"

namespace {

volatile double zero = 0.0;
volatile double one = 1.0;

TEST(FPGuardNesting, FaultedReportsWithoutRaisingOrClearing) {
  rtl::TFPGuard guard;
  EXPECT_FALSE(guard.Faulted());
  volatile double q = one / zero;
  (void)q;
  EXPECT_TRUE(guard.Faulted());
  EXPECT_TRUE(guard.Faulted());  // still set: Faulted clears nothing
  EXPECT_THROW(guard.Check(), rtl::EZeroDivide);
  EXPECT_FALSE(guard.Faulted());
}

TEST(FPGuardNesting, InnerGuardKeepsTheOuterFaultsAndDropsItsOwn) {
  rtl::TFPGuard outer;
  volatile double q = one / zero;  // pending in the outer guard
  (void)q;
  {
    rtl::TFPGuard inner;
    EXPECT_FALSE(inner.Faulted());  // opened clean
    volatile double nan = zero / zero;
    (void)nan;
    EXPECT_TRUE(inner.Faulted());
  }
  // The outer fault survived, the inner one is gone with its guard.
  EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
  EXPECT_FALSE(std::fetestexcept(FE_INVALID));
  EXPECT_THROW(outer.Check(), rtl::EZeroDivide);
}

}  // namespace
