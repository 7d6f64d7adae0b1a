// Line styles of the component framework's pens.
#pragma once

#include <cstdint>

namespace rtl {

// How a pen draws its lines; psSolid is the first (and a fresh pen's) style.
enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

}  // namespace rtl
