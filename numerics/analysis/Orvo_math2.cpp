// Start-up and shut-down work of the modelling module.
#include "numerics/analysis/Orvo_math2.h"
#include "base/Orvo_orvobase.h"
#include "numerics/elementary/Orvo_calcora_startup_internal.h"

namespace orvo::detail {

void Math2Startup() { AbortMathProc = false; }

// Releases the eigen result retained by CalcEigVec.
void Math2Shutdown() { RemoveEigenMatrix(); }

}  // namespace orvo::detail
