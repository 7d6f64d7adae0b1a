// Helpers shared by the implementation files of the elementary numerics.
#pragma once

namespace orvo::detail {

// Passes a value through a volatile object. Reading the inputs of a guarded
// computation through it after the rtl::TFPGuard is opened, and storing the
// result through it before Check(), keeps the optimiser from moving the
// floating-point operations out of the guarded stretch.
template <class T>
inline T FPBarrier(T value) noexcept {
  volatile T held = value;
  return held;
}

}  // namespace orvo::detail
