// Array routines: means and standard deviations of index boxes, element-wise
// and scalar arithmetic, reciprocals, traces, squared differences and counts
// of true cells.
#include <utility>
#include <vector>

#include "numerics/elementary/Orvo_openarrays.h"
#include "numerics/elementary/Orvo_openarrays_nd.h"
#include "platform/rtl_statistics.h"

namespace orvo {
namespace detail {
namespace {

// Summation order of MeanArray: 2-D column by column; 3-D third index
// outermost, then first and second; 4-D fourth, third, first, second.
template <std::size_t N>
constexpr LoopOrder<N> MeanOrder() {
  // Rounding makes a floating-point sum depend on the order of its terms, so changing these lists
  // can change the last digits of a mean. The entries are zero-based dimension numbers with the
  // outermost loop first; ranks 1 and 2 fall through to StorageOrder.
  if constexpr (N == 3)
    return {2, 0, 1};
  else if constexpr (N == 4)
    return {3, 2, 0, 1};
  else
    return StorageOrder<N>();
}

// Gate shared by Mean and StdDevOf. The shape status is returned first, and the box is compared
// with the extents only once the shape has been accepted.
template <class A>
int32_t CheckedBox(const A& a, const Index<RankOf<A>>& lo, const Index<RankOf<A>>& hi) {
  const auto shape = Inspect(a);
  if (shape.status != 0) return shape.status;
  return CheckBox(lo, hi, shape.ext);  // reversed pairs are not swapped
}

// Returns a status and delivers the result through the reference. Cells 2, 4 and 9 give sum 15
// over 3 cells, so mean becomes 5.
template <class A>
int32_t Mean(const A& a, const Index<RankOf<A>>& lo, const Index<RankOf<A>>& hi, double& mean) {
  // Cleared before validation, so a rejected array or box leaves 0.0 instead of the caller's
  // previous value.
  mean = 0.0;
  if (const int32_t st = CheckedBox(a, lo, hi); st != 0) return st;
  // The guard must exist before the first addition, because the sum and the division below are
  // what it has to cover.
  rtl::TFPGuard guard;
  double sum = 0.0;
  double cells = 0.0;
  // The explicit order matters here; StdDevOf only gathers values and takes WalkBox's default
  // order.
  WalkBox(lo, hi, MeanOrder<RankOf<A>>(), [&](const auto& ix) {
    // Integer cells are widened before they are added: two cells of 2,000,000,000 sum to
    // 4,000,000,000, which a double holds exactly but an int32_t cannot.
    sum = sum + static_cast<double>(At(a, ix));
    // Counted per visited cell, so the divisor always matches the cells that were summed and no
    // separate box-size product is needed.
    cells = cells + 1.0;
  });
  // The assignment happens after Checked returns, so a fault surfacing there leaves mean at the
  // 0.0 set above.
  mean = guard.Checked(sum / cells);
  return 0;
}

// Copies the box into one flat series because rtl::StdDev takes all values at once. The extra
// memory grows with the box: 1000 by 1000 cells need a million doubles, about 8 MB, even when the
// source holds integers.
template <class A>
int32_t StdDevOf(const A& a, const Index<RankOf<A>>& lo, const Index<RankOf<A>>& hi,
                 double& stdDev) {
  // As in Mean, every early return leaves the caller with 0.0.
  stdDev = 0.0;
  if (const int32_t st = CheckedBox(a, lo, hi); st != 0) return st;
  std::vector<double> work;
  WalkBox(lo, hi, [&](const auto& ix) { work.push_back(static_cast<double>(At(a, ix))); });
  // A single value has no spread, so the 0.0 already stored is the answer. Returning here also
  // keeps one-element series away from rtl::StdDev.
  if (work.size() == 1) return 0;
  rtl::TFPGuard guard;
  stdDev = guard.Checked(static_cast<double>(rtl::StdDev(work)));
  return 0;
}

// C := A op B cell by cell; C is replaced only when complete.
template <class A, class Op>
int32_t Combine(const A& a, const A& b, A& c, Op op) {
  // Status -1 is tested on both inputs before anything else, so it outranks -2: if a has status -2
  // and b has status -1, the result is -1.
  const auto sa = Inspect(a);
  if (sa.status == -1) return -1;
  const auto sb = Inspect(b);
  if (sb.status == -1) return -1;
  // Any other nonzero status and any difference in extents end up as -2. A 2 by 3 array and a 3 by
  // 2 array are refused although both hold six cells.
  if (sa.status != 0 || sb.status != 0 || sa.ext != sb.ext) return -2;
  // Building into a separate array lets c be the same object as a or b. AddArrays(X, Y, X) still
  // reads the original cells of X throughout.
  A out;
  ResizeTo(out, sa.ext);
  rtl::TFPGuard guard;
  WalkAll(sa.ext, [&](const auto& ix) { At(out, ix) = op(At(a, ix), At(b, ix)); });
  // Must stay ahead of the move; otherwise a fault would surface after c had already lost its old
  // contents.
  guard.Check();
  c = std::move(out);
  return 0;
}

// Dest := Source op s cell by cell.
template <class A, class Op>
int32_t WithScalar(const A& src, CellOf<A> s, A& dest, Op op) {
  // Unlike Combine, the status of the single input is passed on unchanged, and dest is not touched
  // on that path.
  const auto shape = Inspect(src);
  if (shape.status != 0) return shape.status;
  // The separate result allows src and dest to be the same array, and it keeps dest intact until
  // the whole pass has been checked.
  A out;
  ResizeTo(out, shape.ext);
  rtl::TFPGuard guard;
  WalkAll(shape.ext, [&](const auto& ix) { At(out, ix) = op(At(src, ix), s); });
  guard.Check();
  dest = std::move(out);
  return 0;
}

// In place; a fault surfaces after the pass.
template <class A, class Op>
int32_t InPlace(A& a, Op op) {
  // Checked before the first write, so a rejected array comes back unmodified.
  const auto shape = Inspect(a);
  if (shape.status != 0) return shape.status;
  rtl::TFPGuard guard;
  WalkAll(shape.ext, [&](const auto& ix) {
    // The reference is essential: a plain auto would modify a copy and leave the array as it was.
    auto& x = At(a, ix);
    x = op(x);
  });
  // No backup is kept, so when a fault surfaces here the cells have already been overwritten.
  // Callers that need the old values after a fault should use the forms with a separate
  // destination.
  guard.Check();
  return 0;
}

// The factor is held by value, so it stays fixed during the pass even if the caller passed a cell
// of the same array: {2, 3} scaled by its own first cell gives {4, 6}.
template <class A>
int32_t Scale(A& a, CellOf<A> f) {
  return InPlace(a, [f](CellOf<A> x) { return CellMul(x, f); });
}
// Uses the same CellAdd as the Add wrapper, so adding in place and adding into a separate
// destination follow one cell rule.
template <class A>
int32_t Increment(A& a, CellOf<A> v) {
  return InPlace(a, [v](CellOf<A> x) { return CellAdd(x, v); });
}
// The lambda works on double, and the public overloads instantiate it for double arrays only.
template <class A>
int32_t Reciprocal(A& a, double valueForZero) {
  return InPlace(a, [valueForZero](double x) {
    // Both +0.0 and -0.0 compare equal to zero and take the substitute, so no division by zero
    // occurs. With valueForZero 9, {4, 0, -2} becomes {0.25, 9, -0.5}. The quotient is formed in
    // long double and then rounded to double.
    return x == 0.0 ? valueForZero : static_cast<double>(1.0L / x);
  });
}

// Adds the main diagonal: {{1, 2}, {3, 4}} gives 1 + 4 = 5. Failure is reported by the return
// value, and trace then holds zero.
template <class T>
int32_t Trace(const std::vector<std::vector<T>>& a, T& trace) {
  trace = T{0};
  const auto shape = Inspect(a);
  if (shape.status != 0) return shape.status;
  // The loop uses one index for both levels, which stays in range only for a square array; a 2 by
  // 3 array therefore returns -2.
  if (shape.ext[0] != shape.ext[1]) return -2;
  rtl::TFPGuard guard;
  T sum{0};
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Signed overflow with plain + is undefined behaviour in C++, so integer cells go through
    // WrapAdd while floating-point cells use ordinary addition under the guard.
    if constexpr (IsIntCell<T>)
      sum = WrapAdd(sum, a[i][i]);
    else
      sum = sum + a[i][i];
  }
  trace = guard.Checked(sum);
  return 0;
}

// Sum of (x[i] - y(i))^2 in double precision, index order.
template <class Y>
double SquaredDiffs(const TDoubleArray& x, Y y) {
  // The length of x alone drives the loop, so callers must make sure beforehand that y can deliver
  // a value for each index. With x = {1, 4} and y giving 3 and 1, the differences -2 and 3 yield 4
  // + 9 = 13.
  rtl::TFPGuard guard;
  double sum = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double d = x[i] - y(i);
    sum = sum + d * d;
  }
  return guard.Checked(sum);
}

// Error codes share the return value with the result. This works because a sum of squares cannot
// be below zero, so callers test for a negative result first.
double SSD(const TDoubleArray& a, const TDoubleArray& b) {
  if (a.empty() || b.empty()) return -1.0;
  if (a.size() != b.size()) return -2.0;
  return SquaredDiffs(a, [&](std::size_t i) { return b[i]; });
}

// Compares a with one inner vector of m, the first index being the column. It adds code -3 for a
// bad column to the codes of SSD.
double SSDColumn(const TDoubleArray& a, const TDouble2DArray& m, int32_t col) {
  if (a.empty() || m.empty()) return -1.0;
  const auto shape = Inspect(m);
  // The second extent is the column length: a matrix of 3 columns with 5 rows needs 5 values in a.
  // The signed 64-bit cast avoids a mixed-sign comparison.
  if (shape.status == -2 || static_cast<int64_t>(a.size()) != shape.ext[1]) return -2.0;
  // Has to precede the cast below, where -1 would turn into a huge index. With 3 columns, 2 is
  // accepted and 3 returns -3.
  if (col < 0 || col >= shape.ext[0]) return -3.0;
  const TDoubleArray& column = m[static_cast<std::size_t>(col)];
  return SquaredDiffs(a, [&](std::size_t i) { return column[i]; });
}

// The count and the status share one return value, so a caller must rule out an error code before
// using the number as a count.
template <class A>
int32_t CountTrue(const A& a) {
  const auto shape = Inspect(a);
  if (shape.status != 0) return shape.status;
  int32_t count = 0;
  // Any nonzero cell counts as one, so a stored 2 adds 1 and not 2.
  WalkAll(shape.ext, [&](const auto& ix) { count += At(a, ix) != 0 ? 1 : 0; });
  return count;
}

// The box is given as (first, last) column, then (first, last) row; (0, 0)
// stands for the whole extent and reversed pairs are exchanged.
int32_t CountTrueBox(const TBool2DArray& a, Index<2> lo, Index<2> hi) {
  // The corners arrive by value, so expanding and swapping them below never reaches the caller.
  const auto shape = Inspect(a);
  if (shape.status != 0) return shape.status;
  // Runs first so that the later steps see real bounds. As a result, (0, 0) cannot be used to ask
  // for column 0 or row 0 alone when the extent is larger.
  ZeroPairMeansWhole(lo, hi, shape.ext);
  // Comes before the exchange, so this test has to cope with pairs in either order.
  if (!BoundsInside(lo, hi, shape.ext)) return -2;
  SwapReversed(lo, hi);
  int32_t count = 0;
  // The walk needs ordered corners. Columns (3, 1) therefore count the same cells as (1, 3),
  // whereas MeanArray and StdDevArray do not reorder their bounds.
  WalkBox(lo, hi, [&](const Index<2>& ix) { count += At(a, ix) != 0 ? 1 : 0; });
  return count;
}

// These wrappers fix the cell type, so that one name such as Mul<int32_t> can be passed as the op
// argument of Combine and WithScalar.
template <class T>
T Mul(T a, T b) { return CellMul(a, b); }
template <class T>
T Add(T a, T b) { return CellAdd(a, b); }
// Operand order matters here: Combine passes the cell of its first array first, so {5, 7} minus
// {2, 10} gives {3, -3}.
template <class T>
T Sub(T a, T b) { return CellSub(a, b); }

}  // namespace
}  // namespace detail

using detail::Index;

// Bounds are inclusive and zero-based, so First 1 and Last 3 average three cells. In the higher
// ranks all lower bounds come first, followed by all upper bounds.
int32_t MeanArray(const TDoubleArray& A, int32_t First, int32_t Last, double& Mean) { return detail::Mean(A, Index<1>{First}, Index<1>{Last}, Mean); }
int32_t MeanArray(const TDouble2DArray& A, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Mean) { return detail::Mean(A, Index<2>{LoCol, LoRow}, Index<2>{HiCol, HiRow}, Mean); }
int32_t MeanArray(const TDouble3DArray& A, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Hi1, int32_t Hi2, int32_t Hi3, double& Mean) { return detail::Mean(A, Index<3>{Lo1, Lo2, Lo3}, Index<3>{Hi1, Hi2, Hi3}, Mean); }
int32_t MeanArray(const TDouble4DArray& A, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Lo4, int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4, double& Mean) { return detail::Mean(A, Index<4>{Lo1, Lo2, Lo3, Lo4}, Index<4>{Hi1, Hi2, Hi3, Hi4}, Mean); }
// Integer input still yields an unrounded double: cells 1 and 2 average to 1.5.
int32_t MeanArray(const TIntArray& A, int32_t First, int32_t Last, double& Mean) { return detail::Mean(A, Index<1>{First}, Index<1>{Last}, Mean); }
int32_t MeanArray(const TInt2DArray& A, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Mean) { return detail::Mean(A, Index<2>{LoCol, LoRow}, Index<2>{HiCol, HiRow}, Mean); }
int32_t MeanArray(const TInt3DArray& A, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Hi1, int32_t Hi2, int32_t Hi3, double& Mean) { return detail::Mean(A, Index<3>{Lo1, Lo2, Lo3}, Index<3>{Hi1, Hi2, Hi3}, Mean); }
int32_t MeanArray(const TInt4DArray& A, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Lo4, int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4, double& Mean) { return detail::Mean(A, Index<4>{Lo1, Lo2, Lo3, Lo4}, Index<4>{Hi1, Hi2, Hi3, Hi4}, Mean); }

// Takes the same bound layout as MeanArray, so both can be called with identical arguments for one
// box.
int32_t StdDevArray(const TDoubleArray& A, int32_t First, int32_t Last, double& StdDev) { return detail::StdDevOf(A, Index<1>{First}, Index<1>{Last}, StdDev); }
int32_t StdDevArray(const TDouble2DArray& A, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& StdDev) { return detail::StdDevOf(A, Index<2>{LoCol, LoRow}, Index<2>{HiCol, HiRow}, StdDev); }
int32_t StdDevArray(const TDouble3DArray& A, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Hi1, int32_t Hi2, int32_t Hi3, double& StdDev) { return detail::StdDevOf(A, Index<3>{Lo1, Lo2, Lo3}, Index<3>{Hi1, Hi2, Hi3}, StdDev); }
int32_t StdDevArray(const TDouble4DArray& A, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Lo4, int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4, double& StdDev) { return detail::StdDevOf(A, Index<4>{Lo1, Lo2, Lo3, Lo4}, Index<4>{Hi1, Hi2, Hi3, Hi4}, StdDev); }
int32_t StdDevArray(const TIntArray& A, int32_t First, int32_t Last, double& StdDev) { return detail::StdDevOf(A, Index<1>{First}, Index<1>{Last}, StdDev); }
int32_t StdDevArray(const TInt2DArray& A, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& StdDev) { return detail::StdDevOf(A, Index<2>{LoCol, LoRow}, Index<2>{HiCol, HiRow}, StdDev); }
int32_t StdDevArray(const TInt3DArray& A, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Hi1, int32_t Hi2, int32_t Hi3, double& StdDev) { return detail::StdDevOf(A, Index<3>{Lo1, Lo2, Lo3}, Index<3>{Hi1, Hi2, Hi3}, StdDev); }
int32_t StdDevArray(const TInt4DArray& A, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Lo4, int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4, double& StdDev) { return detail::StdDevOf(A, Index<4>{Lo1, Lo2, Lo3, Lo4}, Index<4>{Hi1, Hi2, Hi3, Hi4}, StdDev); }

// Multiplies matching cells and is not a matrix product: {{1, 2}, {3, 4}} times itself gives {{1,
// 4}, {9, 16}}.
int32_t MultiplyArraysElemw(const TDoubleArray& A, const TDoubleArray& B, TDoubleArray& C) { return detail::Combine(A, B, C, detail::Mul<double>); }
int32_t MultiplyArraysElemw(const TDouble2DArray& A, const TDouble2DArray& B, TDouble2DArray& C) { return detail::Combine(A, B, C, detail::Mul<double>); }
int32_t MultiplyArraysElemw(const TIntArray& A, const TIntArray& B, TIntArray& C) { return detail::Combine(A, B, C, detail::Mul<int32_t>); }
int32_t MultiplyArraysElemw(const TInt2DArray& A, const TInt2DArray& B, TInt2DArray& C) { return detail::Combine(A, B, C, detail::Mul<int32_t>); }

int32_t MultiplyArrayByScalar(const TDoubleArray& Source, double Factor, TDoubleArray& Dest) { return detail::WithScalar(Source, Factor, Dest, detail::Mul<double>); }
int32_t MultiplyArrayByScalar(const TDouble2DArray& Source, double Factor, TDouble2DArray& Dest) { return detail::WithScalar(Source, Factor, Dest, detail::Mul<double>); }
int32_t MultiplyArrayByScalar(const TDouble3DArray& Source, double Factor, TDouble3DArray& Dest) { return detail::WithScalar(Source, Factor, Dest, detail::Mul<double>); }
int32_t MultiplyArrayByScalar(const TDouble4DArray& Source, double Factor, TDouble4DArray& Dest) { return detail::WithScalar(Source, Factor, Dest, detail::Mul<double>); }
// The factor is an integer here, so a fractional argument is truncated at the call: 0.5 arrives as
// 0.
int32_t MultiplyArrayByScalar(const TIntArray& Source, int32_t Factor, TIntArray& Dest) { return detail::WithScalar(Source, Factor, Dest, detail::Mul<int32_t>); }
int32_t MultiplyArrayByScalar(const TInt2DArray& Source, int32_t Factor, TInt2DArray& Dest) { return detail::WithScalar(Source, Factor, Dest, detail::Mul<int32_t>); }
int32_t MultiplyArrayByScalar(const TInt3DArray& Source, int32_t Factor, TInt3DArray& Dest) { return detail::WithScalar(Source, Factor, Dest, detail::Mul<int32_t>); }
int32_t MultiplyArrayByScalar(const TInt4DArray& Source, int32_t Factor, TInt4DArray& Dest) { return detail::WithScalar(Source, Factor, Dest, detail::Mul<int32_t>); }
// The two-argument forms overwrite A through InPlace, without the protection against faults that a
// separate destination gives.
int32_t MultiplyArrayByScalar(TDoubleArray& A, double Factor) { return detail::Scale(A, Factor); }
int32_t MultiplyArrayByScalar(TDouble2DArray& A, double Factor) { return detail::Scale(A, Factor); }
int32_t MultiplyArrayByScalar(TDouble3DArray& A, double Factor) { return detail::Scale(A, Factor); }
int32_t MultiplyArrayByScalar(TDouble4DArray& A, double Factor) { return detail::Scale(A, Factor); }
int32_t MultiplyArrayByScalar(TIntArray& A, int32_t Factor) { return detail::Scale(A, Factor); }
int32_t MultiplyArrayByScalar(TInt2DArray& A, int32_t Factor) { return detail::Scale(A, Factor); }
int32_t MultiplyArrayByScalar(TInt3DArray& A, int32_t Factor) { return detail::Scale(A, Factor); }
int32_t MultiplyArrayByScalar(TInt4DArray& A, int32_t Factor) { return detail::Scale(A, Factor); }

int32_t AddArrays(const TDoubleArray& A, const TDoubleArray& B, TDoubleArray& C) { return detail::Combine(A, B, C, detail::Add<double>); }
int32_t AddArrays(const TDouble2DArray& A, const TDouble2DArray& B, TDouble2DArray& C) { return detail::Combine(A, B, C, detail::Add<double>); }
int32_t AddArrays(const TDouble3DArray& A, const TDouble3DArray& B, TDouble3DArray& C) { return detail::Combine(A, B, C, detail::Add<double>); }
int32_t AddArrays(const TDouble4DArray& A, const TDouble4DArray& B, TDouble4DArray& C) { return detail::Combine(A, B, C, detail::Add<double>); }
int32_t AddArrays(const TIntArray& A, const TIntArray& B, TIntArray& C) { return detail::Combine(A, B, C, detail::Add<int32_t>); }
int32_t AddArrays(const TInt2DArray& A, const TInt2DArray& B, TInt2DArray& C) { return detail::Combine(A, B, C, detail::Add<int32_t>); }
int32_t AddArrays(const TInt3DArray& A, const TInt3DArray& B, TInt3DArray& C) { return detail::Combine(A, B, C, detail::Add<int32_t>); }
int32_t AddArrays(const TInt4DArray& A, const TInt4DArray& B, TInt4DArray& C) { return detail::Combine(A, B, C, detail::Add<int32_t>); }

// Computes A minus B; swapping the inputs flips the sign of the result.
int32_t SubtractArrays(const TDoubleArray& A, const TDoubleArray& B, TDoubleArray& C) { return detail::Combine(A, B, C, detail::Sub<double>); }
int32_t SubtractArrays(const TDouble2DArray& A, const TDouble2DArray& B, TDouble2DArray& C) { return detail::Combine(A, B, C, detail::Sub<double>); }
int32_t SubtractArrays(const TDouble3DArray& A, const TDouble3DArray& B, TDouble3DArray& C) { return detail::Combine(A, B, C, detail::Sub<double>); }
int32_t SubtractArrays(const TDouble4DArray& A, const TDouble4DArray& B, TDouble4DArray& C) { return detail::Combine(A, B, C, detail::Sub<double>); }
int32_t SubtractArrays(const TIntArray& A, const TIntArray& B, TIntArray& C) { return detail::Combine(A, B, C, detail::Sub<int32_t>); }
int32_t SubtractArrays(const TInt2DArray& A, const TInt2DArray& B, TInt2DArray& C) { return detail::Combine(A, B, C, detail::Sub<int32_t>); }
int32_t SubtractArrays(const TInt3DArray& A, const TInt3DArray& B, TInt3DArray& C) { return detail::Combine(A, B, C, detail::Sub<int32_t>); }
int32_t SubtractArrays(const TInt4DArray& A, const TInt4DArray& B, TInt4DArray& C) { return detail::Combine(A, B, C, detail::Sub<int32_t>); }

int32_t AddScalarToArray(const TDoubleArray& Source, double Value, TDoubleArray& Dest) { return detail::WithScalar(Source, Value, Dest, detail::Add<double>); }
int32_t AddScalarToArray(const TDouble2DArray& Source, double Value, TDouble2DArray& Dest) { return detail::WithScalar(Source, Value, Dest, detail::Add<double>); }
int32_t AddScalarToArray(const TDouble3DArray& Source, double Value, TDouble3DArray& Dest) { return detail::WithScalar(Source, Value, Dest, detail::Add<double>); }
int32_t AddScalarToArray(const TDouble4DArray& Source, double Value, TDouble4DArray& Dest) { return detail::WithScalar(Source, Value, Dest, detail::Add<double>); }
int32_t AddScalarToArray(const TIntArray& Source, int32_t Value, TIntArray& Dest) { return detail::WithScalar(Source, Value, Dest, detail::Add<int32_t>); }
int32_t AddScalarToArray(const TInt2DArray& Source, int32_t Value, TInt2DArray& Dest) { return detail::WithScalar(Source, Value, Dest, detail::Add<int32_t>); }
int32_t AddScalarToArray(const TInt3DArray& Source, int32_t Value, TInt3DArray& Dest) { return detail::WithScalar(Source, Value, Dest, detail::Add<int32_t>); }
int32_t AddScalarToArray(const TInt4DArray& Source, int32_t Value, TInt4DArray& Dest) { return detail::WithScalar(Source, Value, Dest, detail::Add<int32_t>); }

int32_t IncArray(TDoubleArray& A, double Value) { return detail::Increment(A, Value); }
int32_t IncArray(TDouble2DArray& A, double Value) { return detail::Increment(A, Value); }
int32_t IncArray(TDouble3DArray& A, double Value) { return detail::Increment(A, Value); }
int32_t IncArray(TDouble4DArray& A, double Value) { return detail::Increment(A, Value); }
int32_t IncArray(TIntArray& A, int32_t Value) { return detail::Increment(A, Value); }
int32_t IncArray(TInt2DArray& A, int32_t Value) { return detail::Increment(A, Value); }
int32_t IncArray(TInt3DArray& A, int32_t Value) { return detail::Increment(A, Value); }
int32_t IncArray(TInt4DArray& A, int32_t Value) { return detail::Increment(A, Value); }

// Overwrites A; ValueForZero is stored as given and is not itself inverted.
int32_t ReciprocalArray(TDoubleArray& A, double ValueForZero) { return detail::Reciprocal(A, ValueForZero); }
int32_t ReciprocalArray(TDouble2DArray& A, double ValueForZero) { return detail::Reciprocal(A, ValueForZero); }
int32_t ReciprocalArray(TDouble3DArray& A, double ValueForZero) { return detail::Reciprocal(A, ValueForZero); }
int32_t ReciprocalArray(TDouble4DArray& A, double ValueForZero) { return detail::Reciprocal(A, ValueForZero); }

int32_t TraceOfArray(const TDouble2DArray& A, double& Trace) { return detail::Trace(A, Trace); }
int32_t TraceOfArray(const TInt2DArray& A, int32_t& Trace) { return detail::Trace(A, Trace); }

// A negative return is an error code: -1 for an empty input, -2 for differing lengths.
double SumOfSquaredDiffs(const TDoubleArray& A, const TDoubleArray& B) { return detail::SSD(A, B); }
double SumOfSquaredDiffs(const TDoubleArray& A, const TDouble2DArray& M, int32_t Col) { return detail::SSDColumn(A, M, Col); }

int32_t CountTrueCellsOfArray(const TBoolArray& A) { return detail::CountTrue(A); }
int32_t CountTrueCellsOfArray(const TBool2DArray& A) { return detail::CountTrue(A); }
// Regroups the column pair and the row pair into two corners: arguments 1, 3, 0, 2 become {1, 0}
// and {3, 2}, a box of nine cells.
int32_t CountTrueCellsOfArray(const TBool2DArray& A, int32_t FirstCol, int32_t LastCol, int32_t FirstRow, int32_t LastRow) { return detail::CountTrueBox(A, Index<2>{FirstCol, FirstRow}, Index<2>{LastCol, LastRow}); }

}  // namespace orvo
