// Run-time generator: the integer draw for ranges beyond the 32-bit signed form.
#pragma once

#include <cstdint>

namespace rtl {

// One draw of the run-time generator giving 0 .. n - 1 for n up to 2^32: the
// high 32 bits of (unsigned state * n). Equal to Random(n) for n below 2^31;
// 0 for n <= 0 (the state still steps).
int64_t Random64(int64_t n);

}  // namespace rtl
