#include "platform/rtl_random.h"

#include "platform/rtl_math.h"

namespace rtl {

int64_t Random64(int64_t n) {
  // Random() is the new state times 2^-32, exactly; scaling back recovers it.
  const uint64_t state = static_cast<uint64_t>(Random() * 0x1p32L);
  if (n <= 0) return 0;
  if (n > (int64_t{1} << 32)) n = int64_t{1} << 32;
  return static_cast<int64_t>((state * static_cast<uint64_t>(n)) >> 32);
}

}  // namespace rtl
