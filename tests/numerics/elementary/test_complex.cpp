/*
 * Checks complex arithmetic, comparison and polar conversion in extended precision, with expected
 * values worked out by hand. The comparisons depend on the process-wide CpxNearZero, which some
 * tests change, so the tests run in a fixture that saves and restores it. Results pass through
 * ExpectComplex when a rounding to double may be forgiven and are compared directly when the
 * extended digits matter. Floating-point errors surface as rtl exceptions, except in division,
 * which turns them into the module's own error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "numerics/elementary/Orvo_complex.h"
#include "platform/rtl_math.h"

namespace {

using orvo::Cpx;
using orvo::TComplex;
constexpr long double kPi = std::numbers::pi_v<long double>;

// Restores the process-wide tolerance after each test.
class Complex : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = orvo::CpxNearZero; }
  void TearDown() override { orvo::CpxNearZero = saved_; }

 private:
  long double saved_ = 0;
};

// Both parts are rounded to double before comparing, so the default tolerance 0 asks for equal
// doubles, not equal extended values.
void ExpectComplex(const TComplex& z, long double re, long double im, long double tol = 0) {
  EXPECT_NEAR(static_cast<double>(z.re), static_cast<double>(re), static_cast<double>(tol));
  EXPECT_NEAR(static_cast<double>(z.im), static_cast<double>(im), static_cast<double>(tol));
}

TEST_F(Complex, StartUpTolerance) { EXPECT_EQ(orvo::CpxNearZero, 1e-15L); }

TEST_F(Complex, Arithmetic) {
  const TComplex a = Cpx(1, 2), b = Cpx(3, 4);
  ExpectComplex(orvo::CpxAdd(a, b), 4, 6);
  ExpectComplex(orvo::CpxSub(a, b), -2, -2);
  ExpectComplex(orvo::CpxMult(a, b), -5, 10);
  ExpectComplex(orvo::CpxMult(Cpx(0, 1), Cpx(0, 1)), -1, 0);
  // (1 + 2i)(3 - 4i) / 25 = (11 + 2i) / 25.
  ExpectComplex(orvo::CpxDiv(a, b), 0.44L, 0.08L, 1e-18L);
  ExpectComplex(orvo::CpxConj(a), 1, -2);
  ExpectComplex(orvo::CpxNeg(a), -1, -2);
  EXPECT_EQ(orvo::CpxAbs(b), 5.0L);
  EXPECT_EQ(orvo::CpxAbsSqr(b), 25.0L);
  EXPECT_EQ(orvo::COMPLEX_1.re, 1.0L);
  EXPECT_EQ(orvo::COMPLEX_0.im, 0.0L);
}

TEST_F(Complex, ExtendedPrecisionIsKept) {
  // 1 + 1e-16 is not representable as a double next to 1; in extended it is.
  const TComplex a = Cpx(1, 1), b = Cpx(1 + 1e-16L, 1);
  EXPECT_FALSE(orvo::CpxIsEqual(a, b));
  EXPECT_TRUE(orvo::CpxIsNearEqual(a, b));
  EXPECT_TRUE(orvo::CpxIsEqual(a, Cpx(1, 1)));
  // Overflow beyond the double range stays finite in extended.
  EXPECT_LT(std::fabs(orvo::CpxAbs(Cpx(3e2000L, 4e2000L)) / 5e2000L - 1), 1e-18L);
}

TEST_F(Complex, DivisionFaultsBecomeTheModulesError) {
  auto message = [](const TComplex& a, const TComplex& b) -> std::string {
    try {
      orvo::CpxDiv(a, b);
    } catch (const orvo::EOrvoComplexError& e) {
      return e.Message;
    }
    return "(nothing raised)";
  };
  EXPECT_EQ(message(Cpx(1, 2), orvo::COMPLEX_0), "CpxDiv: division by zero");
  // 0 / 0 is an invalid operation and not a zero divide, yet the caller sees the same message.
  EXPECT_EQ(message(orvo::COMPLEX_0, orvo::COMPLEX_0), "CpxDiv: division by zero");
  EXPECT_EQ(message(Cpx(1, 0), Cpx(1e3000L, 0)), "CpxDiv: division by zero");  // overflow of |b|^2
}

TEST_F(Complex, OtherFaultsPassAsMathErrors) {
  EXPECT_THROW(orvo::CpxMult(Cpx(1e3000L, 0), Cpx(1e3000L, 0)), rtl::EOverflow);
  // Either operand fits the extended range, which ends near 1.19e4932, but their sum does not.
  EXPECT_THROW(orvo::CpxAdd(Cpx(1e4932L, 0), Cpx(1e4932L, 0)), rtl::EMathError);
  EXPECT_THROW(orvo::CpxAbsSqr(Cpx(1e3000L, 0)), rtl::EMathError);
}

TEST_F(Complex, ZeroAndNearEquality) {
  EXPECT_TRUE(orvo::CpxIsZero(Cpx(1e-16L, -1e-16L)));
  EXPECT_FALSE(orvo::CpxIsZero(Cpx(1e-15L, 0)));  // strict, and an extended tolerance
  EXPECT_FALSE(orvo::CpxIsZero(Cpx(0, 2e-15L)));
  EXPECT_FALSE(orvo::CpxIsNearEqual(Cpx(0, 0), Cpx(1e-15L, 0)));
  // With tolerance 0 a strict comparison alone would reject zero itself, so CpxIsZero must accept
  // an exact zero separately.
  orvo::CpxNearZero = 0;
  EXPECT_TRUE(orvo::CpxIsZero(orvo::COMPLEX_0));
  EXPECT_FALSE(orvo::CpxIsZero(Cpx(1e-300L, 0)));
  // Near-equality has no exemption for exact equality: with 0 nothing passes.
  EXPECT_FALSE(orvo::CpxIsNearEqual(Cpx(1, 1), Cpx(1, 1)));
  orvo::CpxNearZero = 0.5L;
  // The parts are compared one by one: both differ by 0.4, below 0.5, although the distance
  // between the points is about 0.57.
  EXPECT_TRUE(orvo::CpxIsNearEqual(Cpx(1, 1), Cpx(1.4L, 0.6L)));
  EXPECT_FALSE(orvo::CpxIsNearEqual(Cpx(1, 1), Cpx(1.5L, 1)));
}

TEST_F(Complex, PolarForms) {
  const orvo::TComplexPolar i = orvo::ConvertRectToPolar(Cpx(0, 1));
  EXPECT_EQ(i.magnitude, 1.0L);
  EXPECT_EQ(i.angle, kPi / 2);
  // The angle lies between -pi and pi, with the negative real axis at +pi.
  EXPECT_EQ(orvo::ConvertRectToPolar(Cpx(-1, 0)).angle, kPi);
  EXPECT_EQ(orvo::ConvertRectToPolar(Cpx(0, -1)).angle, -kPi / 2);
  const orvo::TComplexPolar zero = orvo::ConvertRectToPolar(orvo::COMPLEX_0);
  // Zero has no direction; its angle is set to 0.
  EXPECT_EQ(zero.magnitude, 0.0L);
  EXPECT_EQ(zero.angle, 0.0L);
  // kPi is itself rounded, so its sine is tiny but not 0 and the imaginary part needs a tolerance.
  ExpectComplex(orvo::ConvertPolarToRect({2, kPi}), -2, 0, 1e-18L);
  const TComplex back = orvo::ConvertPolarToRect(orvo::ConvertRectToPolar(Cpx(3, -4)));
  ExpectComplex(back, 3, -4, 1e-17L);
  EXPECT_THROW(orvo::ConvertPolarToRect({1, std::numeric_limits<long double>::infinity()}), rtl::EMathError);
}

}  // namespace
