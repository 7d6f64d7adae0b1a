/*
 * Measures how far a set of doubles spreads around its mean, doing the arithmetic in long double.
 */
#include "platform/rtl_statistics.h"

#include <cmath>

namespace rtl {

long double StdDev(std::span<const double> data) {
  const std::size_t n = data.size();
  // Also keeps n - 1 from becoming zero in the final division.
  if (n < 2) return 0.0L;
  long double sum = 0.0L;
  for (double x : data) sum += x;
  const long double mean = sum / static_cast<long double>(n);
  long double squares = 0.0L;
  for (double x : data) {
    const long double d = x - mean;
    squares += d * d;
  }
  return std::sqrt(squares / static_cast<long double>(n - 1));
}

}  // namespace rtl
