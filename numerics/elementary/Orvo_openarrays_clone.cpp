// Array routines: cloning with conversion, reversal, Boolean mapping,
// comparison, flipping a dimension and absolute values.
#include <cmath>
#include <utility>

#include "numerics/elementary/Orvo_openarrays.h"
#include "numerics/elementary/Orvo_openarrays_nd.h"

namespace orvo {
namespace detail {
namespace {

// Copies Source into a new array of Dest's type (converting every cell) and
// moves it into Dest only when complete, so a fault leaves Dest alone.
template <class D, class S>
int32_t Clone(const S& src, D& dest) {
  // The index built from the source extents also addresses the new array, so both must have the
  // same number of dimensions.
  static_assert(RankOf<D> == RankOf<S>);
  const auto shape = Inspect(src);
  if (shape.status != 0) return shape.status;
  D out;
  ResizeTo(out, shape.ext);
  // Conversion can fault too, for example when a double is too large for a single, so the guard
  // spans the whole pass.
  rtl::TFPGuard guard;
  WalkAll(shape.ext, [&](const auto& ix) { At(out, ix) = Convert<CellOf<D>>(At(src, ix)); });
  guard.Check();
  dest = std::move(out);
  return 0;
}

// One-dimensional only, since it indexes src directly and needs no shape inspection. An empty
// source returns -1 and leaves dest unchanged.
template <class D, class S>
int32_t CloneReversed(const S& src, D& dest) {
  if (src.empty()) return -1;
  const std::size_t n = src.size();
  D out(n);
  rtl::TFPGuard guard;
  // For {1, 2, 3}, i = 0 reads src[2] and i = 2 reads src[0], giving {3, 2, 1}. Writing to a
  // separate array lets Source and Dest be the same object; reversing straight into the source
  // would overwrite cells still to be read.
  for (std::size_t i = 0; i < n; ++i) out[i] = Convert<CellOf<D>>(src[n - 1 - i]);
  guard.Check();
  dest = std::move(out);
  return 0;
}

// Needs no floating-point guard, because each cell receives one of the two supplied values and
// nothing is computed.
template <class D, class S, class T>
int32_t BoolToNum(const S& src, T falseVal, T trueVal, D& dest) {
  const auto shape = Inspect(src);
  if (shape.status != 0) return shape.status;
  D out;
  ResizeTo(out, shape.ext);
  // Every nonzero cell maps to trueVal, not just 1.
  WalkAll(shape.ext, [&](const auto& ix) { At(out, ix) = At(src, ix) != 0 ? trueVal : falseVal; });
  dest = std::move(out);
  return 0;
}

// Equal extents (compared on the first elements, outermost first, stopping at
// an empty level) and equal cells; a ragged array equals nothing.
template <class A>
bool Equal(const A& a, const A& b) {
  // Uses Extents rather than the Inspect status, because empty arrays are legitimate operands here
  // and not errors.
  const auto ea = Extents(a);
  if (ea != Extents(b)) return false;
  // Must precede the walk. For {{1, 2}, {3}} the first elements suggest 2 by 2, and reading cell
  // (1, 1) would run past the short inner vector.
  if (!IsRectangular(a, ea) || !IsRectangular(b, ea)) return false;
  // With matching extents and no cells, there is nothing left that could differ.
  if (AnyEmpty(ea)) return true;
  bool same = true;
  WalkAll(ea, [&](const auto& ix) {
    // The callback cannot stop the walk, so after the first mismatch the remaining visits only
    // test the flag and skip the cell comparison.
    if (same && At(a, ix) != At(b, ix)) same = false;
  });
  return same;
}

// Mirrors the array in place along one dimension, numbered from 1 with 1 as the outermost level.
template <class A>
int32_t FlipDim(A& a, int32_t dim) {
  constexpr std::size_t N = RankOf<A>;
  const auto shape = Inspect(a);
  if (shape.status != 0) return shape.status;
  // Checked before the conversion to a zero-based size_t, where dim 0 would wrap to a huge value.
  if (dim < 1 || dim > static_cast<int32_t>(N)) return -2;
  const std::size_t d = static_cast<std::size_t>(dim - 1);
  const int32_t n = shape.ext[d];
  Index<N> lo{};
  Index<N> hi = LastIndex(shape.ext);
  // Going over the full extent would swap each pair twice and restore the original. With n = 5 the
  // bound is 1, so 0 swaps with 4, 1 with 3, and 2 stays. With n = 1 it is -1, so the walk must
  // treat an upper bound below the lower one as empty.
  hi[d] = n / 2 - 1;  // the first half along the dimension; its mirror is n-1-p
  WalkBox(lo, hi, [&](const auto& ix) {
    // Only the flipped coordinate changes; the others keep their value, so each swap stays within
    // one line along that dimension.
    Index<N> mirror = ix;
    mirror[d] = n - 1 - ix[d];
    std::swap(At(a, ix), At(a, mirror));
  });
  return 0;
}

// Success does not guarantee that integer cells are non-negative: INT32_MIN is kept as it is,
// since negating it would overflow.
template <class A>
int32_t AbsVal(A& a) {
  const auto shape = Inspect(a);
  if (shape.status != 0) return shape.status;
  WalkAll(shape.ext, [&](const auto& ix) {
    auto& x = At(a, ix);
    if constexpr (IsIntCell<CellOf<A>>) {
      if (x < 0 && x != INT32_MIN) x = -x;  // -2^31 has no positive counterpart
    } else {
      // Also clears the sign of -0.0, which a test for x < 0 would miss.
      x = std::fabs(x);
    }
  });
  return 0;
}

}  // namespace
}  // namespace detail

int32_t CloneArray(const TBoolArray& Source, TBoolArray& Dest) { return detail::Clone(Source, Dest); }
int32_t CloneArray(const TBool2DArray& Source, TBool2DArray& Dest) { return detail::Clone(Source, Dest); }
int32_t CloneArray(const TDoubleArray& Source, TDoubleArray& Dest) { return detail::Clone(Source, Dest); }
int32_t CloneArray(const TDouble2DArray& Source, TDouble2DArray& Dest) { return detail::Clone(Source, Dest); }
int32_t CloneArray(const TDouble3DArray& Source, TDouble3DArray& Dest) { return detail::Clone(Source, Dest); }
int32_t CloneArray(const TDouble4DArray& Source, TDouble4DArray& Dest) { return detail::Clone(Source, Dest); }
int32_t CloneArray(const TIntArray& Source, TIntArray& Dest) { return detail::Clone(Source, Dest); }
int32_t CloneArray(const TInt2DArray& Source, TInt2DArray& Dest) { return detail::Clone(Source, Dest); }
int32_t CloneArray(const TInt3DArray& Source, TInt3DArray& Dest) { return detail::Clone(Source, Dest); }
int32_t CloneArray(const TInt4DArray& Source, TInt4DArray& Dest) { return detail::Clone(Source, Dest); }
// The overloads from here on change the cell type; the element type of Dest selects the
// conversion.
int32_t CloneArray(const TSingleArray& Source, TDoubleArray& Dest) { return detail::Clone(Source, Dest); }
int32_t CloneArray(const TDoubleArray& Source, TSingleArray& Dest) { return detail::Clone(Source, Dest); }
int32_t CloneArray(const TDoubleArray& Source, TIntArray& Dest) { return detail::Clone(Source, Dest); }
int32_t CloneArray(const TDouble2DArray& Source, TInt2DArray& Dest) { return detail::Clone(Source, Dest); }
int32_t CloneArray(const TDouble3DArray& Source, TInt3DArray& Dest) { return detail::Clone(Source, Dest); }
int32_t CloneArray(const TDouble4DArray& Source, TInt4DArray& Dest) { return detail::Clone(Source, Dest); }
int32_t CloneArray(const TIntArray& Source, TDoubleArray& Dest) { return detail::Clone(Source, Dest); }
int32_t CloneArray(const TInt2DArray& Source, TDouble2DArray& Dest) { return detail::Clone(Source, Dest); }
int32_t CloneArray(const TInt3DArray& Source, TDouble3DArray& Dest) { return detail::Clone(Source, Dest); }
int32_t CloneArray(const TInt4DArray& Source, TDouble4DArray& Dest) { return detail::Clone(Source, Dest); }

// Source is read-only, and Dest takes on its length whatever size it had before.
int32_t CloneAndReverseArray(const TBoolArray& Source, TBoolArray& Dest) { return detail::CloneReversed(Source, Dest); }
int32_t CloneAndReverseArray(const TIntArray& Source, TIntArray& Dest) { return detail::CloneReversed(Source, Dest); }
int32_t CloneAndReverseArray(const TDoubleArray& Source, TDoubleArray& Dest) { return detail::CloneReversed(Source, Dest); }
int32_t CloneAndReverseArray(const TSingleArray& Source, TDoubleArray& Dest) { return detail::CloneReversed(Source, Dest); }
int32_t CloneAndReverseArray(const TDoubleArray& Source, TSingleArray& Dest) { return detail::CloneReversed(Source, Dest); }
int32_t CloneAndReverseArray(const TDoubleArray& Source, TIntArray& Dest) { return detail::CloneReversed(Source, Dest); }
int32_t CloneAndReverseArray(const TIntArray& Source, TDoubleArray& Dest) { return detail::CloneReversed(Source, Dest); }

// The type of the two values matches the cells of Dest, so no conversion takes place while
// mapping.
int32_t BoolToNumArray(const TBoolArray& Source, int32_t FalseVal, int32_t TrueVal, TIntArray& Dest) { return detail::BoolToNum(Source, FalseVal, TrueVal, Dest); }
int32_t BoolToNumArray(const TBoolArray& Source, double FalseVal, double TrueVal, TDoubleArray& Dest) { return detail::BoolToNum(Source, FalseVal, TrueVal, Dest); }
int32_t BoolToNumArray(const TBool2DArray& Source, int32_t FalseVal, int32_t TrueVal, TInt2DArray& Dest) { return detail::BoolToNum(Source, FalseVal, TrueVal, Dest); }
int32_t BoolToNumArray(const TBool2DArray& Source, double FalseVal, double TrueVal, TDouble2DArray& Dest) { return detail::BoolToNum(Source, FalseVal, TrueVal, Dest); }

// Offered for integer arrays only, where exact cell comparison has no rounding to consider.
bool EqualArrays(const TIntArray& A, const TIntArray& B) { return detail::Equal(A, B); }
bool EqualArrays(const TInt2DArray& A, const TInt2DArray& B) { return detail::Equal(A, B); }
bool EqualArrays(const TInt3DArray& A, const TInt3DArray& B) { return detail::Equal(A, B); }
bool EqualArrays(const TInt4DArray& A, const TInt4DArray& B) { return detail::Equal(A, B); }

// Dim 1 is the only valid choice for a vector; a matrix also accepts 2, and anything outside the
// rank returns -2.
int32_t FlipDimArray(TDoubleArray& A, int32_t Dim) { return detail::FlipDim(A, Dim); }
int32_t FlipDimArray(TDouble2DArray& A, int32_t Dim) { return detail::FlipDim(A, Dim); }
int32_t FlipDimArray(TDouble3DArray& A, int32_t Dim) { return detail::FlipDim(A, Dim); }
int32_t FlipDimArray(TDouble4DArray& A, int32_t Dim) { return detail::FlipDim(A, Dim); }
int32_t FlipDimArray(TIntArray& A, int32_t Dim) { return detail::FlipDim(A, Dim); }
int32_t FlipDimArray(TInt2DArray& A, int32_t Dim) { return detail::FlipDim(A, Dim); }
int32_t FlipDimArray(TInt3DArray& A, int32_t Dim) { return detail::FlipDim(A, Dim); }
int32_t FlipDimArray(TInt4DArray& A, int32_t Dim) { return detail::FlipDim(A, Dim); }

// Works in place, so callers that still need the signs must clone the array first.
int32_t AbsValArray(TDoubleArray& A) { return detail::AbsVal(A); }
int32_t AbsValArray(TDouble2DArray& A) { return detail::AbsVal(A); }
int32_t AbsValArray(TDouble3DArray& A) { return detail::AbsVal(A); }
int32_t AbsValArray(TDouble4DArray& A) { return detail::AbsVal(A); }
int32_t AbsValArray(TIntArray& A) { return detail::AbsVal(A); }
int32_t AbsValArray(TInt2DArray& A) { return detail::AbsVal(A); }
int32_t AbsValArray(TInt3DArray& A) { return detail::AbsVal(A); }
int32_t AbsValArray(TInt4DArray& A) { return detail::AbsVal(A); }

}  // namespace orvo
