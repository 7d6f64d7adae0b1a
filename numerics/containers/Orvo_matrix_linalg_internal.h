// The singular value decomposition of the matrix module, shared with the
// least-squares and multivariate routines of the analysis modules; not part
// of the public API.
#pragma once

#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"

namespace orvo {

// Golub-Reinsch decomposition A = U diag(W) V' of the m x n matrix A (n
// columns, m rows): A is overwritten by U (n columns), W receives the n
// singular values (non-negative, in the order in which they converged, not
// sorted) and V the n x n orthogonal factor. W must hold at least n elements
// and V at least n x n cells; neither is resized. Every read and write goes
// through GetVal and SetVal, so the containers' OnChange fires per written
// value. For m < n the missing rows of A read as 0 and writes to them are
// dropped: U then has n - m zero columns (or columns of zero singular values).
//
// Four phases (bidiagonal reduction, right-hand and left-hand accumulation,
// diagonalisation) of n outer steps each; every step first reports progress,
// then tests AbortMathProc and, when it is set, returns true at once with the
// outputs partly transformed. False when a singular value has not converged
// within 30 QR iterations (the outputs hold the state reached), and, with
// nothing touched, when A, V or W is nil or V or W is too small.
// Floating-point faults raise rtl::EMathError.
bool CalcSingVal(TMatrix* A, TMatrix* V, TVector* W);

}  // namespace orvo
