// Least-squares solvers on the singular value decomposition, shared by the
// fits of the modelling module (k-nearest-neighbour estimation, polynomial
// fits); not part of the public API.
#pragma once

#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"

namespace orvo::detail {

// The back-substitution x = V diag(1/w) U' b of a decomposed system: U with
// n columns and m rows (as CalcSingVal leaves it), V n x n, W the n singular
// values (0 for discarded ones, which contribute nothing), B the m right-hand
// values. X receives the solution at elements 1..n; StdDev, when given, the
// standard error of each component for an error variance of 1 in B (the
// roots of the diagonal of V diag(1/w^2) V'). Neither is resized (elements
// beyond their size are dropped); both are written through SetVal. All sums
// in double, in index order. True; false only when U, V, W, B or X is nil.
// Floating-point faults (a tiny singular value) raise rtl::EMathError before
// anything is written.
bool SingValBackSubst(const TMatrix* U, const TMatrix* V, const TVector* W, const TVector* B, TVector* X,
                      TVector* StdDev);

// Solves A x = B in the least-squares sense (minimum norm for a rank-deficient
// A): A (n columns, m rows) is overwritten by U; singular values below
// 1e-14 times the largest are discarded, which sets Zeroed (false otherwise).
// X and StdDev as for SingValBackSubst. False when the decomposition did not
// converge (X and StdDev then untouched) or A, B or X is nil.
bool SingValLinSolve(TMatrix* A, const TVector* B, TVector* X, TVector* StdDev, bool& Zeroed);

}  // namespace orvo::detail
