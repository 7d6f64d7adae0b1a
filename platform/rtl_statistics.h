// Run-time library statistics on plain arrays of doubles.
#pragma once

#include <span>

namespace rtl {

// Sample standard deviation (denominator n - 1), in two passes (mean, then the
// squared deviations) in extended precision. Fewer than two values give 0.
long double StdDev(std::span<const double> data);

}  // namespace rtl
