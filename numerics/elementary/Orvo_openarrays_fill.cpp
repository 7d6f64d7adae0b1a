// Array routines: filling with a value, a series, a diagonal or random
// numbers, and the random resampling of a 2-D array.
#include <cmath>
#include <limits>
#include <utility>

#include "numerics/elementary/Orvo_openarrays.h"
#include "numerics/elementary/Orvo_openarrays_nd.h"
#include "platform/rtl_random.h"

namespace orvo {
namespace detail {

// Maps r from [0, 1) onto [low, high). The step back below high is needed when the interval is
// narrow: with low = 1, high the next double above it and r = 0.75, the rounded value is high
// itself, and nextafter brings it back to 1. When low equals high the correction is skipped and
// low is returned.
double UniformCell(double low, double high, double r) {
  const long double x = (static_cast<long double>(high) - low) * r + low;
  double v = static_cast<double>(x);
  // The cells lie in [low, high): rounding to double must not reach high.
  if (std::isless(low, high) && !std::isless(v, high))
    v = std::nextafter(high, -std::numeric_limits<double>::infinity());
  return v;
}

// For r in [0, 1) the result runs from low to high - 1, and high itself appears only when it
// equals low. With low = 1, high = 6 and r = 0.9 the sum is 5.5 and the cell gets 5.
int32_t UniformIntCell(int32_t low, int32_t high, double r) {
  const int64_t range = static_cast<int64_t>(high) - low;  // may exceed 2^31 - 1
  // Floor and not a plain cast, which would round negative values towards zero: low = -3, high = 0
  // and r = 0.5 give -1.5, which must become -2 to keep the steps equally wide on both sides of
  // zero.
  return static_cast<int32_t>(rtl::Floor(static_cast<long double>(range) * r + low));
}

namespace {

// Writes value to every cell of an array of any rank. An empty or ragged array is refused with the
// status of Inspect before the first write.
template <class A>
int32_t Fill(A& a, CellOf<A> value) {
  const auto shape = Inspect(a);
  if (shape.status != 0) return shape.status;
  WalkAll(shape.ext, [&](const auto& ix) { At(a, ix) = value; });
  return 0;
}

// Fills the inclusive block lo..hi. The corners are checked against the extents before the walk,
// so a block that is partly outside is refused as a whole instead of being clipped.
template <class A>
int32_t FillBox(A& a, CellOf<A> value, const Index<RankOf<A>>& lo, const Index<RankOf<A>>& hi) {
  const auto shape = Inspect(a);
  if (shape.status != 0) return shape.status;
  if (CheckBox(lo, hi, shape.ext) != 0) return -2;  // a reversed pair is not swapped
  WalkBox(lo, hi, [&](const auto& ix) { At(a, ix) = value; });
  return 0;
}

// 1-D: start + i * step per element; more dimensions: a running sum in storage
// order. The 4-D member tests only its outer three levels for emptiness.
template <class A>
int32_t FillSerial(A& a, CellOf<A> start, CellOf<A> step) {
  using T = CellOf<A>;
  constexpr std::size_t N = RankOf<A>;
  const auto shape = Inspect(a, N == 4 ? 3 : N);
  if (shape.status != 0) return shape.status;
  // The guard spans the whole fill and is asked only at the end. Whatever it reports, the cells
  // have been written by then.
  rtl::TFPGuard guard;
  if constexpr (N == 1) {
    // Each value is computed afresh from its index, so rounding errors do not add up. With start 0
    // and step 0.1 the cell at index 10 becomes 1.0, while the running sum used for higher ranks
    // arrives at 0.9999999999999999. The integer branch uses WrapMul and WrapAdd because overflow
    // of the plain operators would be undefined.
    for (std::size_t i = 0; i < a.size(); ++i) {
      const int32_t k = static_cast<int32_t>(i);
      if constexpr (IsIntCell<T>)
        a[i] = WrapAdd(start, WrapMul(k, step));
      else
        a[i] = static_cast<double>(static_cast<long double>(start) +
                                   static_cast<long double>(k) * step);
    }
  } else {
    // A cell takes the sum before the step is added, so the first one receives start itself. For 2
    // columns of 3 rows with start 10 and step 5, column 0 gets 10, 15, 20 and column 1 goes on
    // with 25, 30, 35.
    T running = start;
    WalkAll(shape.ext, [&](const auto& ix) {
      At(a, ix) = running;
      if constexpr (IsIntCell<T>)
        running = WrapAdd(running, step);
      else
        running = running + step;  // double additions: the successive rounded sums
    });
  }
  guard.Check();
  return 0;
}

// Sets the cells whose indexes are all equal to value and every other cell to zero, so nothing of
// the old contents remains. All extents must agree, otherwise the result is -2 and the array is
// untouched. A 3 by 3 by 3 array ends up with 3 cells of value and 24 zeros.
template <class A>
int32_t FillDiag(A& a, CellOf<A> value) {
  constexpr std::size_t N = RankOf<A>;
  const auto shape = Inspect(a);
  if (shape.status != 0) return shape.status;
  for (std::size_t d = 1; d < N; ++d)
    if (shape.ext[d] != shape.ext[0]) return -2;
  WalkAll(shape.ext, [&](const auto& ix) {
    bool diagonal = true;
    // Comparing each index with the first one is enough, as equality with ix[0] makes all of them
    // equal to each other.
    for (std::size_t d = 1; d < N; ++d) diagonal = diagonal && ix[d] == ix[0];
    At(a, ix) = diagonal ? value : CellOf<A>{0};
  });
  return 0;
}

// Gives each cell its own draw from rtl::RandG. A negative stdDev returns -2, while 0 is accepted.
template <class A>
int32_t FillNormal(A& a, double mean, double stdDev) {
  // Runs before the checks, so even a call that ends in an error touches the generator's seed.
  // FillUniformFlagged does it the other way round.
  rtl::Randomize();
  const auto shape = Inspect(a);
  if (shape.status != 0) return shape.status;
  if (std::isless(stdDev, 0.0)) return -2;
  WalkAll(shape.ext, [&](const auto& ix) { At(a, ix) = rtl::RandG(mean, stdDev); });
  return 0;
}

// Draws one random number per cell and scales it with UniformIntCell or UniformCell, depending on
// the cell type. Low above high is refused with -2 and not swapped. As in FillNormal, the
// generator is randomized before the checks.
template <class A>
int32_t FillUniform(A& a, CellOf<A> low, CellOf<A> high) {
  rtl::Randomize();
  const auto shape = Inspect(a);
  if (shape.status != 0) return shape.status;
  if (Greater(low, high)) return -2;
  WalkAll(shape.ext, [&](const auto& ix) {
    const double r = static_cast<double>(rtl::Random());
    if constexpr (IsIntCell<CellOf<A>>)
      At(a, ix) = UniformIntCell(low, high, r);
    else
      At(a, ix) = UniformCell(low, high, r);
  });
  return 0;
}

// Bounds the size of the pool that FillUniformFlagged builds when no value may repeat. Resample
// tests against the same limit, so the two have to stay in step.
constexpr int64_t kMaxDistinctDraw = 1000000;

// Fills with integers from low to high, both included, whereas the version without the flag stops
// at high - 1. Without duplicates it shuffles a list of all candidates and takes the first n.
int32_t FillUniformFlagged(TIntArray& a, int32_t low, int32_t high, bool allowDuplicates) {
  const int64_t n = static_cast<int64_t>(a.size());
  if (n == 0) return -1;
  if (high < low) return -2;
  // Needs 64 bits: the full 32-bit range holds 4294967296 values.
  const int64_t count = static_cast<int64_t>(high) - low + 1;
  int32_t status = 0;
  if (!allowDuplicates) {
    // Too few candidates for n distinct values gives -3. The second test overwrites it, so a range
    // that is both too small for the array and above the limit returns -4.
    if (count < n) status = -3;
    if (count > kMaxDistinctDraw) status = -4;
  }
  if (status != 0) return status;  // a failing call leaves the seed alone
  rtl::Randomize();
  if (allowDuplicates) {
    // Random64 chooses an offset among count values and low shifts it into place. The cells are
    // drawn independently, so repeats may occur.
    for (auto& x : a) x = static_cast<int32_t>(low + rtl::Random64(count));
  } else {
    // Holds every candidate exactly once, and that alone rules out repeats. For low = 1, high = 5
    // and n = 3 the list 1..5 is shuffled and its first three entries are used. The cost depends
    // on the width of the range, not on n.
    TIntArray work(static_cast<std::size_t>(count));
    for (int64_t k = 0; k < count; ++k) work[static_cast<std::size_t>(k)] = static_cast<int32_t>(low + k);
    ShuffleArray(work);
    for (int64_t i = 0; i < n; ++i) a[static_cast<std::size_t>(i)] = work[static_cast<std::size_t>(i)];
  }
  return 0;
}

// Number of lines (columns or rows) to keep: -1 when the percentage is NaN, not
// above 0 or above 100, or when it selects nothing.
int32_t LinesToKeep(std::size_t lines, double percent, int32_t& count) {
  // The first test is written as a negation because isgreater is false for NaN, which therefore
  // ends up here as well.
  if (!std::isgreater(percent, 0.0) || std::isgreater(percent, 100.0)) return -1;
  // 24 percent of 10 lines is 2.4 and keeps 2; 4 percent is 0.4, rounds to 0 and is reported as an
  // error below. As percent is at most 100, count cannot exceed lines.
  count = static_cast<int32_t>(rtl::Round(static_cast<long double>(lines) * percent / 100.0));
  return count <= 0 ? -1 : 0;
}

// Builds a smaller table from randomly chosen columns and rows of src and reports which ones were
// taken, counted from 1. With 10 columns at 50 percent and 8 rows at 25 percent the result has 5
// columns of 2 rows. Columns are never repeated; rows may be when rowReplacement is set.
int32_t Resample(const TDouble2DArray& src, TDouble2DArray& dest, double colPercent,
                 double rowPercent, bool rowReplacement, TIntArray& colIndex, TIntArray& rowIndex) {
  if (src.empty()) return -3;
  if (dest.empty()) return -4;
  // The index arrays have to arrive non-empty, as dest does, although their contents are not read
  // and all three are replaced on success.
  if (colIndex.empty() || rowIndex.empty()) return -5;
  const std::size_t cols = src.size();
  const std::size_t rows = src[0].size();
  int32_t nc = 0;
  int32_t nr = 0;
  int32_t status = LinesToKeep(cols, colPercent, nc);
  // A bad row percentage overwrites the column error, so -2 wins over -1. A first column without
  // cells also ends here, since no percentage selects anything from 0 rows.
  if (LinesToKeep(rows, rowPercent, nr) != 0) status = -2;
  if (status != 0) return status;
  // The row count was taken from the first column alone, so the other columns must be shown to
  // have the same length before they are indexed with it.
  if (!IsRectangular(src, Extents(src))) return -2;
  // When all columns are kept they stay in their original order and nothing is drawn. Otherwise
  // they come out in shuffled order, not sorted.
  const bool drawColumns = static_cast<std::size_t>(nc) != cols;
  // The results of the FillUniformFlagged calls below are ignored, so the one failure they could
  // still meet, a pool above the limit, has to be caught here. Rows drawn with replacement need no
  // pool and are exempt.
  if ((drawColumns && cols > kMaxDistinctDraw) || (!rowReplacement && rows > kMaxDistinctDraw))
    return -6;
  TIntArray cix(static_cast<std::size_t>(nc));
  if (drawColumns)
    FillUniformFlagged(cix, 1, static_cast<int32_t>(cols), false);
  else
    for (int32_t i = 0; i < nc; ++i) cix[static_cast<std::size_t>(i)] = i + 1;
  TIntArray rix(static_cast<std::size_t>(nr));
  // Rows are drawn even at 100 percent. Without replacement this gives a permutation of all rows.
  FillUniformFlagged(rix, 1, static_cast<int32_t>(rows), rowReplacement);
  TDouble2DArray out(static_cast<std::size_t>(nc), TDoubleArray(static_cast<std::size_t>(nr)));
  for (std::size_t i = 0; i < out.size(); ++i)
    for (std::size_t j = 0; j < out[i].size(); ++j)
      out[i][j] = src[static_cast<std::size_t>(cix[i] - 1)][static_cast<std::size_t>(rix[j] - 1)];
  // The three outputs are replaced only now, after the last read of src. An error return therefore
  // leaves them unchanged, and src and dest may be the same array.
  dest = std::move(out);
  colIndex = std::move(cix);
  rowIndex = std::move(rix);
  return 0;
}

}  // namespace
}  // namespace detail

using detail::Index;

// The flag is stored as cell value 1 or 0.
int32_t FillArray(TBoolArray& A, bool Value) { return detail::Fill(A, Value ? 1 : 0); }
int32_t FillArray(TBool2DArray& A, bool Value) { return detail::Fill(A, Value ? 1 : 0); }
int32_t FillArray(TIntArray& A, int32_t Value) { return detail::Fill(A, Value); }
int32_t FillArray(TInt2DArray& A, int32_t Value) { return detail::Fill(A, Value); }
int32_t FillArray(TInt3DArray& A, int32_t Value) { return detail::Fill(A, Value); }
int32_t FillArray(TInt4DArray& A, int32_t Value) { return detail::Fill(A, Value); }
int32_t FillArray(TDoubleArray& A, double Value) { return detail::Fill(A, Value); }
int32_t FillArray(TDouble2DArray& A, double Value) { return detail::Fill(A, Value); }
int32_t FillArray(TDouble3DArray& A, double Value) { return detail::Fill(A, Value); }
int32_t FillArray(TDouble4DArray& A, double Value) { return detail::Fill(A, Value); }

// First and Last, like the Lo and Hi corners of the higher ranks, are zero-based and both belong
// to the filled block.
int32_t FillArray(TIntArray& A, int32_t Value, int32_t First, int32_t Last) { return detail::FillBox(A, Value, Index<1>{First}, Index<1>{Last}); }
int32_t FillArray(TInt2DArray& A, int32_t Value, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) { return detail::FillBox(A, Value, Index<2>{LoCol, LoRow}, Index<2>{HiCol, HiRow}); }
int32_t FillArray(TInt3DArray& A, int32_t Value, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Hi1, int32_t Hi2, int32_t Hi3) { return detail::FillBox(A, Value, Index<3>{Lo1, Lo2, Lo3}, Index<3>{Hi1, Hi2, Hi3}); }
int32_t FillArray(TInt4DArray& A, int32_t Value, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Lo4, int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4) { return detail::FillBox(A, Value, Index<4>{Lo1, Lo2, Lo3, Lo4}, Index<4>{Hi1, Hi2, Hi3, Hi4}); }
int32_t FillArray(TDoubleArray& A, double Value, int32_t First, int32_t Last) { return detail::FillBox(A, Value, Index<1>{First}, Index<1>{Last}); }
int32_t FillArray(TDouble2DArray& A, double Value, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) { return detail::FillBox(A, Value, Index<2>{LoCol, LoRow}, Index<2>{HiCol, HiRow}); }
int32_t FillArray(TDouble3DArray& A, double Value, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Hi1, int32_t Hi2, int32_t Hi3) { return detail::FillBox(A, Value, Index<3>{Lo1, Lo2, Lo3}, Index<3>{Hi1, Hi2, Hi3}); }
int32_t FillArray(TDouble4DArray& A, double Value, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Lo4, int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4) { return detail::FillBox(A, Value, Index<4>{Lo1, Lo2, Lo3, Lo4}, Index<4>{Hi1, Hi2, Hi3, Hi4}); }

// The type of A selects the method: 1-D arrays are computed per index, the others by a running sum
// in which the last index moves fastest.
int32_t FillArraySerial(TIntArray& A, int32_t Start, int32_t Step) { return detail::FillSerial(A, Start, Step); }
int32_t FillArraySerial(TInt2DArray& A, int32_t Start, int32_t Step) { return detail::FillSerial(A, Start, Step); }
int32_t FillArraySerial(TInt3DArray& A, int32_t Start, int32_t Step) { return detail::FillSerial(A, Start, Step); }
int32_t FillArraySerial(TDoubleArray& A, double Start, double Step) { return detail::FillSerial(A, Start, Step); }
int32_t FillArraySerial(TDouble2DArray& A, double Start, double Step) { return detail::FillSerial(A, Start, Step); }
int32_t FillArraySerial(TDouble3DArray& A, double Start, double Step) { return detail::FillSerial(A, Start, Step); }
int32_t FillArraySerial(TDouble4DArray& A, double Start, double Step) { return detail::FillSerial(A, Start, Step); }
// Without start and step the cells are simply numbered 0, 1, 2 and so on in storage order.
int32_t FillArraySerial(TIntArray& A) { return detail::FillSerial(A, 0, 1); }
int32_t FillArraySerial(TInt2DArray& A) { return detail::FillSerial(A, 0, 1); }
int32_t FillArraySerial(TInt3DArray& A) { return detail::FillSerial(A, 0, 1); }
int32_t FillArraySerial(TDoubleArray& A) { return detail::FillSerial(A, 0.0, 1.0); }
int32_t FillArraySerial(TDouble2DArray& A) { return detail::FillSerial(A, 0.0, 1.0); }
int32_t FillArraySerial(TDouble3DArray& A) { return detail::FillSerial(A, 0.0, 1.0); }

int32_t FillDiagArray(TInt2DArray& A, int32_t Value) { return detail::FillDiag(A, Value); }
int32_t FillDiagArray(TInt3DArray& A, int32_t Value) { return detail::FillDiag(A, Value); }
int32_t FillDiagArray(TInt4DArray& A, int32_t Value) { return detail::FillDiag(A, Value); }
int32_t FillDiagArray(TDouble2DArray& A, double Value) { return detail::FillDiag(A, Value); }
int32_t FillDiagArray(TDouble3DArray& A, double Value) { return detail::FillDiag(A, Value); }
int32_t FillDiagArray(TDouble4DArray& A, double Value) { return detail::FillDiag(A, Value); }

int32_t FillRandomNormal(TDoubleArray& A, double Mean, double StdDev) { return detail::FillNormal(A, Mean, StdDev); }
int32_t FillRandomNormal(TDouble2DArray& A, double Mean, double StdDev) { return detail::FillNormal(A, Mean, StdDev); }
int32_t FillRandomNormal(TDouble3DArray& A, double Mean, double StdDev) { return detail::FillNormal(A, Mean, StdDev); }
int32_t FillRandomNormal(TDouble4DArray& A, double Mean, double StdDev) { return detail::FillNormal(A, Mean, StdDev); }

int32_t FillRandomUniform(TDoubleArray& A, double Low, double High) { return detail::FillUniform(A, Low, High); }
int32_t FillRandomUniform(TDouble2DArray& A, double Low, double High) { return detail::FillUniform(A, Low, High); }
int32_t FillRandomUniform(TDouble3DArray& A, double Low, double High) { return detail::FillUniform(A, Low, High); }
int32_t FillRandomUniform(TDouble4DArray& A, double Low, double High) { return detail::FillUniform(A, Low, High); }
int32_t FillRandomUniform(TIntArray& A, int32_t Low, int32_t High) { return detail::FillUniform(A, Low, High); }
int32_t FillRandomUniform(TInt2DArray& A, int32_t Low, int32_t High) { return detail::FillUniform(A, Low, High); }
int32_t FillRandomUniform(TInt3DArray& A, int32_t Low, int32_t High) { return detail::FillUniform(A, Low, High); }
int32_t FillRandomUniform(TInt4DArray& A, int32_t Low, int32_t High) { return detail::FillUniform(A, Low, High); }
// AllowDuplicates does more than permit or forbid repeats: passing it at all makes High a possible
// value, even when it is true.
int32_t FillRandomUniform(TIntArray& A, int32_t Low, int32_t High, bool AllowDuplicates) { return detail::FillUniformFlagged(A, Low, High, AllowDuplicates); }

int32_t Resample2DArray(const TDouble2DArray& Source, TDouble2DArray& Dest, double ColPercent, double RowPercent, bool RowReplacement, TIntArray& ColIndex, TIntArray& RowIndex) { return detail::Resample(Source, Dest, ColPercent, RowPercent, RowReplacement, ColIndex, RowIndex); }

}  // namespace orvo
