// The plain matrix product behind the hat matrix; not part of the public API.
#pragma once

#include <cstdint>

#include "base/Orvo_orvobase.h"

namespace orvo::detail {

// product := A times B in the module's [column][row] order: as many columns as
// B, as many rows as A, cell [c][r] = sum over k ascending of A[k][r] B[c][k]
// in double. Status 0; -1 an empty factor; -2 ragged factors or inner extents
// that differ (A's columns against B's rows). product is written only on success.
int32_t MultiplyArrays(const TDouble2DArray& a, const TDouble2DArray& b, TDouble2DArray& product);

}  // namespace orvo::detail
