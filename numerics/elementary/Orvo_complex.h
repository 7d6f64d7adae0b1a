// Complex numbers in 80-bit extended precision: construction, absolute value,
// the four operations, conjugation and negation, exact and tolerant
// comparisons, and conversion between rectangular and polar form.
// Floating-point faults raise rtl::EMathError (CpxDiv raises EOrvoComplexError).
#pragma once

#include "base/Orvo_orvobase.h"

namespace orvo {

class EOrvoComplexError : public EOrvoError {
  using EOrvoError::EOrvoError;
};

struct TComplex {
  long double re = 0.0L;
  long double im = 0.0L;
};

struct TComplexPolar {
  long double magnitude = 0.0L;
  long double angle = 0.0L;  // radians
};

inline constexpr TComplex COMPLEX_0{0.0L, 0.0L};
inline constexpr TComplex COMPLEX_1{1.0L, 0.0L};

// Tolerance of CpxIsNearEqual and CpxIsZero; 1e-15 after start-up.
// Process-wide and unsynchronised.
extern long double CpxNearZero;

TComplex Cpx(const long double& Re, const long double& Im);
// Sqrt(re^2 + im^2) and re^2 + im^2.
long double CpxAbs(const TComplex& Z);
long double CpxAbsSqr(const TComplex& Z);
TComplex CpxAdd(const TComplex& A, const TComplex& B);
TComplex CpxSub(const TComplex& A, const TComplex& B);
TComplex CpxMult(const TComplex& A, const TComplex& B);
// A / B. Any floating-point fault (a zero divisor, an overflow) raises
// EOrvoComplexError "CpxDiv: division by zero".
TComplex CpxDiv(const TComplex& A, const TComplex& B);
TComplex CpxConj(const TComplex& Z);
TComplex CpxNeg(const TComplex& Z);
// Both parts exactly equal.
bool CpxIsEqual(const TComplex& A, const TComplex& B);
// Both parts differ by less than CpxNearZero (so with 0 nothing is near-equal).
bool CpxIsNearEqual(const TComplex& A, const TComplex& B);
// Each part is exactly 0 or smaller in magnitude than CpxNearZero.
bool CpxIsZero(const TComplex& Z);
// Magnitude CpxAbs and angle ArcTan2(im, re) in -pi..pi.
TComplexPolar ConvertRectToPolar(const TComplex& Z);
TComplex ConvertPolarToRect(const TComplexPolar& P);

}  // namespace orvo
