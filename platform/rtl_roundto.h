// Run-time library stand-in: rounding to a number of decimal places.
#pragma once

#include <cstdint>

namespace rtl {

// X rounded to a multiple of 10^Digits (Digits -2: to hundredths), in extended
// precision: sign(X) * Floor(|X| * 10^-Digits + 0.5) / 10^-Digits. Ties go
// away from zero; the floating-point rounding mode is never touched. For
// Digits > 0 the exact power 10^Digits divides and multiplies instead. NaN and
// infinities pass through.
long double SimpleRoundTo(long double X, int32_t Digits = -2);

}  // namespace rtl
