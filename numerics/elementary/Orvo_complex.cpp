/*
 * Calculates with complex numbers in extended precision, compares them and converts them to and
 * from polar form. Operations that can fault run as lambdas inside Guarded or GuardedComplex,
 * which open a floating-point guard, compute, store the result and only then check the flags, so a
 * fault surfaces in the operation that caused it. Cpx, CpxConj and CpxNeg only copy parts or flip
 * signs and need no guard. The tolerant comparisons share CpxNearZero, which ComplexStartup must
 * set before they are of use.
 */
#include "numerics/elementary/Orvo_complex.h"

#include <cmath>

#include "numerics/elementary/Orvo_calcora_startup_internal.h"
#include "numerics/elementary/Orvo_elementary_internal.h"
#include "platform/rtl_math.h"

namespace orvo {

// Being constant-initialised, it cannot overwrite the value ComplexStartup assigns, whatever the
// order of static initialisation.
long double CpxNearZero = 0.0L;  // set by the start-up list

namespace {

using detail::FPBarrier;

// Evaluates f under a floating-point guard: its inputs are read after the
// guard opens and its result is stored before the flags are checked.
template <class F>
auto Guarded(F&& f) {
  rtl::TFPGuard guard;
  const auto result = FPBarrier(f());
  guard.Check();
  return result;
}

// Reads a complex argument through the barrier, after the guard has opened.
TComplex Load(const TComplex& z) { return {FPBarrier(z.re), FPBarrier(z.im)}; }

// The same for complex results, stored part by part.
template <class F>
TComplex GuardedComplex(F&& f) {
  rtl::TFPGuard guard;
  const TComplex z = f();
  const TComplex held{FPBarrier(z.re), FPBarrier(z.im)};
  guard.Check();
  return held;
}

}  // namespace

TComplex Cpx(const long double& Re, const long double& Im) { return {Re, Im}; }

long double CpxAbs(const TComplex& Z) {
  return Guarded([&] {
    const TComplex z = Load(Z);
    return std::sqrt(z.re * z.re + z.im * z.im);
  });
}

long double CpxAbsSqr(const TComplex& Z) {
  return Guarded([&] {
    const TComplex z = Load(Z);
    return z.re * z.re + z.im * z.im;
  });
}

TComplex CpxAdd(const TComplex& A, const TComplex& B) {
  return GuardedComplex([&] {
    const TComplex a = Load(A);
    const TComplex b = Load(B);
    return TComplex{a.re + b.re, a.im + b.im};
  });
}

TComplex CpxSub(const TComplex& A, const TComplex& B) {
  return GuardedComplex([&] {
    const TComplex a = Load(A);
    const TComplex b = Load(B);
    return TComplex{a.re - b.re, a.im - b.im};
  });
}

TComplex CpxMult(const TComplex& A, const TComplex& B) {
  return GuardedComplex([&] {
    const TComplex a = Load(A);
    const TComplex b = Load(B);
    return TComplex{a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
  });
}

TComplex CpxDiv(const TComplex& A, const TComplex& B) {
  try {
    return GuardedComplex([&] {
      const TComplex a = Load(A);
      const TComplex b = Load(B);
      // Multiplying by the conjugate of B leaves the real divisor d. For (1 + 2i) / (3 + 4i), d =
      // 25 and the result is 11/25 + 2/25 i = 0.44 + 0.08i.
      const long double d = b.re * b.re + b.im * b.im;
      return TComplex{(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
    });
  } catch (const rtl::EMathError&) {
    RaiseRoutineError<EOrvoComplexError>("CpxDiv", "division by zero");
  }
}

TComplex CpxConj(const TComplex& Z) { return {Z.re, -Z.im}; }
TComplex CpxNeg(const TComplex& Z) { return {-Z.re, -Z.im}; }

bool CpxIsEqual(const TComplex& A, const TComplex& B) {
  return Guarded([&] {
    const TComplex a = Load(A);
    const TComplex b = Load(B);
    return a.re == b.re && a.im == b.im;
  });
}

bool CpxIsNearEqual(const TComplex& A, const TComplex& B) {
  return Guarded([&] {
    const TComplex a = Load(A);
    const TComplex b = Load(B);
    // Each part is tested on its own, so the tolerance region is a square, not a circle.
    return std::fabs(a.re - b.re) < CpxNearZero && std::fabs(a.im - b.im) < CpxNearZero;
  });
}

bool CpxIsZero(const TComplex& Z) {
  return Guarded([&] {
    const TComplex z = Load(Z);
    const long double tol = CpxNearZero;
    // The separate test for exact 0 keeps true zeros accepted when the tolerance is 0, where the
    // strict comparison fails.
    return (z.re == 0 || std::fabs(z.re) < tol) && (z.im == 0 || std::fabs(z.im) < tol);
  });
}

TComplexPolar ConvertRectToPolar(const TComplex& Z) {
  const long double magnitude = CpxAbs(Z);
  // CpxAbs has closed its own guard by now, so the angle gets a new one.
  const long double angle = Guarded([&] { return std::atan2(FPBarrier(Z.im), Z.re); });
  return {magnitude, angle};
}

TComplex ConvertPolarToRect(const TComplexPolar& P) {
  return GuardedComplex([&] {
    const long double angle = FPBarrier(P.angle);
    return TComplex{std::cos(angle) * P.magnitude, std::sin(angle) * P.magnitude};
  });
}

namespace detail {
void ComplexStartup() { CpxNearZero = 1e-15L; }
void ComplexShutdown() {}
}  // namespace detail

}  // namespace orvo
