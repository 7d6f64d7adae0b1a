#include "platform/rtl_roundto.h"

#include <cmath>

namespace rtl {

long double SimpleRoundTo(long double X, int32_t Digits) {
  if (!std::isfinite(X)) return X;
  long double r = 0;
  if (Digits > 0) {
    // Rounding to tens, hundreds...: divide by the exact power instead of
    // multiplying by an inexact 10^-Digits.
    const long double unit = std::pow(10.0L, static_cast<long double>(Digits));
    r = std::floor(std::fabs(X) / unit + 0.5L) * unit;
  } else {
    const long double scale = std::pow(10.0L, static_cast<long double>(-Digits));
    r = std::floor(std::fabs(X) * scale + 0.5L) / scale;
  }
  return std::signbit(X) ? -r : r;
}

}  // namespace rtl
