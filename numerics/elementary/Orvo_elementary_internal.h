// Helpers shared by the implementation files of the elementary numerics.
#pragma once

#include "platform/rtl_math.h"

namespace orvo::detail {

using rtl::FPBarrier;

}  // namespace orvo::detail
