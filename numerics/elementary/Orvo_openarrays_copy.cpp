// Array routines: copying whole arrays, blocks, columns and rows into
// existing arrays.
#include <cstddef>
#include <utility>
#include <vector>

#include "numerics/elementary/Orvo_openarrays.h"
#include "numerics/elementary/Orvo_openarrays_nd.h"

namespace orvo {
namespace detail {
namespace {

// Source and destination both non-empty (-1) and rectangular (-2).
template <class A>
int32_t InspectPair(const A& src, const A& dest, Shape<RankOf<A>>& s, Shape<RankOf<A>>& d) {
  // Both shapes are taken before either status is judged, and the callers reuse s.ext and d.ext
  // afterwards for their range checks. An empty array on either side is reported ahead of a ragged
  // one, so an empty source with a ragged destination gives -1 and not -2.
  s = Inspect(src);
  d = Inspect(dest);
  if (s.status == -1 || d.status == -1) return -1;
  if (s.status != 0 || d.status != 0) return -2;
  return 0;
}

// The block lo..hi of src, moved to start at pos in dest. The destination is
// never resized. The block is read completely before anything is written, so
// the source may be the destination itself, with overlapping blocks.
template <class A>
int32_t CopyBox(const A& src, const Index<RankOf<A>>& lo, const Index<RankOf<A>>& hi,
                const Index<RankOf<A>>& pos, A& dest) {
  constexpr std::size_t N = RankOf<A>;
  // The values wait here in the order of the first WalkBox. The second walk covers the same lo..hi
  // and so meets them in the same order, which is what lets the plain counter k pair each value
  // with its cell.
  std::vector<CellOf<A>> block;
  WalkBox(lo, hi, [&](const Index<N>& ix) { block.push_back(At(src, ix)); });
  std::size_t k = 0;
  WalkBox(lo, hi, [&](const Index<N>& ix) {
    // The offset inside the block is carried over to pos in each dimension. In one dimension with
    // lo = 2, hi = 4 and pos = 3 the cells 2, 3, 4 go to 3, 4, 5. Copying cell by cell within one
    // array would overwrite cell 3 before it had been read.
    Index<N> to{};
    for (std::size_t d = 0; d < N; ++d) to[d] = pos[d] + (ix[d] - lo[d]);
    At(dest, to) = block[k++];
  });
  return 0;
}

// Destination position inside the destination and the run (hi - lo + 1 per
// dimension) ending within it.
template <std::size_t N>
bool FitsAt(const Index<N>& lo, const Index<N>& hi, const Index<N>& pos, const Index<N>& dext) {
  // Only the destination is tested here. A reversed run has a length of zero or less and would
  // slip through, so lo and hi must be known to be in order before the call.
  for (std::size_t d = 0; d < N; ++d) {
    if (pos[d] < 0 || pos[d] >= dext[d]) return false;
    // Widened to 64 bits because pos plus the run length can pass the 32-bit range. With lo = 2,
    // hi = 4 and pos = 3 the sum is 3 + 3 = 6, so the destination needs at least 6 cells in that
    // dimension.
    if (static_cast<int64_t>(hi[d]) - lo[d] + 1 + pos[d] > dext[d]) return false;
  }
  return true;
}

// Copies the entire source so that its first cell lands on pos. The copy is all or nothing: a
// source that would stick out of the destination in any dimension gives -2 and no cell is changed.
// The same -2 also stands for a ragged array, so a caller cannot tell the two apart.
template <class A>
int32_t CopyWhole(const A& src, const Index<RankOf<A>>& pos, A& dest) {
  Shape<RankOf<A>> s{}, d{};
  if (const int32_t st = InspectPair(src, dest, s, d); st != 0) return st;
  // Value-initialised, so the block starts at index 0 in every dimension. InspectPair has already
  // turned empty arrays away, so there is a last index to take.
  const Index<RankOf<A>> lo{};
  const auto hi = LastIndex(s.ext);
  if (!FitsAt(lo, hi, pos, d.ext)) return -2;
  return CopyBox(src, lo, hi, pos, dest);
}

// Copies the inclusive block lo..hi of the source to pos. It differs from CopyWhole only in that
// the corners come from the caller and must pass CheckBox against the source extents.
template <class A>
int32_t CopyBlock(const A& src, const Index<RankOf<A>>& lo, const Index<RankOf<A>>& hi,
                  const Index<RankOf<A>>& pos, A& dest) {
  Shape<RankOf<A>> s{}, d{};
  if (const int32_t st = InspectPair(src, dest, s, d); st != 0) return st;
  // Has to come before FitsAt, which does not notice a reversed range. CopyBox relies on both
  // tests, as it indexes the two arrays without checks of its own.
  if (CheckBox(lo, hi, s.ext) != 0) return -2;  // a reversed range is not swapped
  if (!FitsAt(lo, hi, pos, d.ext)) return -2;
  return CopyBox(src, lo, hi, pos, dest);
}

// A run of the 2-D source along one column (AlongColumn) or one row: the
// checks of CopyArrayColumn / CopyArrayRow. Fills `run` on success.
template <class T>
int32_t ReadRun(const std::vector<std::vector<T>>& src, bool alongColumn, int32_t line,
                int32_t first, int32_t last, std::vector<T>& run) {
  // Empty and ragged sources return the status of Inspect unchanged. Codes from -3 on are left for
  // the position errors below and in CopyLineInto.
  const auto s = Inspect(src);
  if (s.status != 0) return s.status;
  // The first index of a 2-D array is the column and the second the row. A run along a column
  // therefore moves through ext[1] while its line number is limited by ext[0]; along a row the two
  // change places.
  const int32_t runExtent = alongColumn ? s.ext[1] : s.ext[0];
  const int32_t lineExtent = alongColumn ? s.ext[0] : s.ext[1];
  // The range is judged before the line number, so a call with both wrong returns -2. Reversed
  // ranges are refused rather than read backwards.
  if (last < first || first < 0 || last < 0 || first >= runExtent || last >= runExtent) return -2;
  if (line < 0 || line >= lineExtent) return -3;
  // Reached only after all checks have passed, so a failing call leaves run as it was.
  run.clear();
  // Both ends are included: first = 2 and last = 4 give three values. Since last is below
  // runExtent, the closing ++k cannot overflow.
  for (int32_t k = first; k <= last; ++k)
    run.push_back(alongColumn ? src[static_cast<std::size_t>(line)][static_cast<std::size_t>(k)]
                              : src[static_cast<std::size_t>(k)][static_cast<std::size_t>(line)]);
  return 0;
}

// Replaces dest with the run, so its size becomes last - first + 1 whatever it was before. On an
// error dest keeps its old contents and size.
template <class T>
int32_t CopyLine(const std::vector<std::vector<T>>& src, bool alongColumn, int32_t line,
                 int32_t first, int32_t last, std::vector<T>& dest) {
  // The run is collected apart from dest, because dest may itself be one of the columns of src and
  // must not change while it is being read.
  std::vector<T> run;
  const int32_t st = ReadRun(src, alongColumn, line, first, last, run);
  if (st == 0) dest = std::move(run);
  return st;
}

// Writes the run into an existing vector from destIx on, without resizing it. Contrast CopyLine,
// which replaces the whole vector.
template <class T>
int32_t CopyLineInto(const std::vector<std::vector<T>>& src, bool alongColumn, int32_t line,
                     int32_t first, int32_t last, std::vector<T>& dest, int32_t destIx) {
  std::vector<T> run;
  const int32_t st = ReadRun(src, alongColumn, line, first, last, run);
  if (st != 0) return st;
  // An empty dest fails here for every destIx. The source errors have been returned by then, so -4
  // means that the run itself was valid.
  if (destIx < 0 || destIx >= static_cast<int64_t>(dest.size())) return -4;
  const std::size_t room = dest.size() - static_cast<std::size_t>(destIx);
  // With 10 cells in dest, destIx = 7 and a run of 5, room is 3 and only the first three values
  // are written. The result is still 0, so the caller is not told that the run was cut.
  const std::size_t count = run.size() < room ? run.size() : room;  // cut to fit
  for (std::size_t k = 0; k < count; ++k) dest[static_cast<std::size_t>(destIx) + k] = run[k];
  return 0;
}

// A run of a 1-D source into one column (AlongColumn) or row of a 2-D
// destination; (0, 0) takes the whole source, the part past the end is dropped.
template <class T>
int32_t WriteLine(const std::vector<T>& src, int32_t first, int32_t last, int32_t destCol,
                  int32_t destRow, bool alongColumn, std::vector<std::vector<T>>& dest) {
  // Kept in 64 bits so that the signed comparisons with first and last below hold for every vector
  // size.
  const int64_t n = static_cast<int64_t>(src.size());
  int32_t status = 0;
  // The pair (0, 0) is taken as "everything", so it cannot select the first element alone when the
  // source is longer. For an empty source last becomes -1, the run is empty, and the call returns
  // 0 without writing, provided that the destination is valid.
  if (first == 0 && last == 0)
    last = static_cast<int32_t>(n - 1);
  else if (first < 0 || last < 0 || first >= n || last >= n)
    status = -1;
  const auto d = Inspect(dest);
  // Tested even when the source range has already failed, and it overwrites that status: with both
  // sides wrong the caller sees -2. The status test stands first so that the extents are compared
  // only for a proper rectangle.
  if (d.status != 0 || destCol < 0 || destRow < 0 || destCol >= d.ext[0] || destRow >= d.ext[1])
    status = -2;
  if (status != 0) return status;
  // Read first: the source may be one of the destination's columns.
  const std::vector<T> run(first <= last ? src.begin() + first : src.end(),
                           first <= last ? src.begin() + last + 1 : src.end());
  // Only one of the two counters moves in the loop. A run of 5 put into a column of 6 rows from
  // row 3 fills rows 3, 4 and 5, and the loop stops there with two values left over.
  int64_t col = destCol;
  int64_t row = destRow;
  for (const T& v : run) {
    if (col >= d.ext[0] || row >= d.ext[1]) break;
    dest[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)] = v;
    if (alongColumn)
      ++row;
    else
      ++col;
  }
  return 0;
}

// Marked noreturn so that the functions below, which promise an int32_t, can consist of this call
// alone.
[[noreturn]] void Deprecated() { throw EOrvoError("deprecated function, see help for details"); }

}  // namespace
}  // namespace detail

using detail::Index;

// The CopyArray overloads pack their loose position arguments into an Index of the array's rank.
// Those without a range go to CopyWhole, those with one to CopyBlock, and neither ever resizes
// Dest.
int32_t CopyArray(const TBoolArray& Source, int32_t DestIx, TBoolArray& Dest) { return detail::CopyWhole(Source, Index<1>{DestIx}, Dest); }
int32_t CopyArray(const TBool2DArray& Source, int32_t DestCol, int32_t DestRow, TBool2DArray& Dest) { return detail::CopyWhole(Source, Index<2>{DestCol, DestRow}, Dest); }
int32_t CopyArray(const TDoubleArray& Source, int32_t DestIx, TDoubleArray& Dest) { return detail::CopyWhole(Source, Index<1>{DestIx}, Dest); }
int32_t CopyArray(const TDoubleArray& Source, int32_t First, int32_t Last, int32_t DestIx, TDoubleArray& Dest) { return detail::CopyBlock(Source, Index<1>{First}, Index<1>{Last}, Index<1>{DestIx}, Dest); }
int32_t CopyArray(const TDouble2DArray& Source, int32_t DestCol, int32_t DestRow, TDouble2DArray& Dest) { return detail::CopyWhole(Source, Index<2>{DestCol, DestRow}, Dest); }
// The corners are passed as (column, row) pairs, in the order in which the array is indexed. Both
// corners belong to the block, so LoCol = HiCol copies a single column.
int32_t CopyArray(const TDouble2DArray& Source, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, int32_t DestCol, int32_t DestRow, TDouble2DArray& Dest) { return detail::CopyBlock(Source, Index<2>{LoCol, LoRow}, Index<2>{HiCol, HiRow}, Index<2>{DestCol, DestRow}, Dest); }
int32_t CopyArray(const TDouble3DArray& Source, int32_t Dest1, int32_t Dest2, int32_t Dest3, TDouble3DArray& Dest) { return detail::CopyWhole(Source, Index<3>{Dest1, Dest2, Dest3}, Dest); }
int32_t CopyArray(const TDouble3DArray& Source, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Dest1, int32_t Dest2, int32_t Dest3, TDouble3DArray& Dest) { return detail::CopyBlock(Source, Index<3>{Lo1, Lo2, Lo3}, Index<3>{Hi1, Hi2, Hi3}, Index<3>{Dest1, Dest2, Dest3}, Dest); }
int32_t CopyArray(const TDouble4DArray& Source, int32_t Dest1, int32_t Dest2, int32_t Dest3, int32_t Dest4, TDouble4DArray& Dest) { return detail::CopyWhole(Source, Index<4>{Dest1, Dest2, Dest3, Dest4}, Dest); }
int32_t CopyArray(const TDouble4DArray& Source, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Lo4, int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4, int32_t Dest1, int32_t Dest2, int32_t Dest3, int32_t Dest4, TDouble4DArray& Dest) { return detail::CopyBlock(Source, Index<4>{Lo1, Lo2, Lo3, Lo4}, Index<4>{Hi1, Hi2, Hi3, Hi4}, Index<4>{Dest1, Dest2, Dest3, Dest4}, Dest); }
int32_t CopyArray(const TIntArray& Source, int32_t DestIx, TIntArray& Dest) { return detail::CopyWhole(Source, Index<1>{DestIx}, Dest); }
int32_t CopyArray(const TIntArray& Source, int32_t First, int32_t Last, int32_t DestIx, TIntArray& Dest) { return detail::CopyBlock(Source, Index<1>{First}, Index<1>{Last}, Index<1>{DestIx}, Dest); }
int32_t CopyArray(const TInt2DArray& Source, int32_t DestCol, int32_t DestRow, TInt2DArray& Dest) { return detail::CopyWhole(Source, Index<2>{DestCol, DestRow}, Dest); }
int32_t CopyArray(const TInt2DArray& Source, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, int32_t DestCol, int32_t DestRow, TInt2DArray& Dest) { return detail::CopyBlock(Source, Index<2>{LoCol, LoRow}, Index<2>{HiCol, HiRow}, Index<2>{DestCol, DestRow}, Dest); }
int32_t CopyArray(const TInt3DArray& Source, int32_t Dest1, int32_t Dest2, int32_t Dest3, TInt3DArray& Dest) { return detail::CopyWhole(Source, Index<3>{Dest1, Dest2, Dest3}, Dest); }
int32_t CopyArray(const TInt3DArray& Source, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Dest1, int32_t Dest2, int32_t Dest3, TInt3DArray& Dest) { return detail::CopyBlock(Source, Index<3>{Lo1, Lo2, Lo3}, Index<3>{Hi1, Hi2, Hi3}, Index<3>{Dest1, Dest2, Dest3}, Dest); }
int32_t CopyArray(const TInt4DArray& Source, int32_t Dest1, int32_t Dest2, int32_t Dest3, int32_t Dest4, TInt4DArray& Dest) { return detail::CopyWhole(Source, Index<4>{Dest1, Dest2, Dest3, Dest4}, Dest); }
int32_t CopyArray(const TInt4DArray& Source, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Lo4, int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4, int32_t Dest1, int32_t Dest2, int32_t Dest3, int32_t Dest4, TInt4DArray& Dest) { return detail::CopyBlock(Source, Index<4>{Lo1, Lo2, Lo3, Lo4}, Index<4>{Hi1, Hi2, Hi3, Hi4}, Index<4>{Dest1, Dest2, Dest3, Dest4}, Dest); }

// The boolean chooses the direction of the run: true keeps the column fixed and moves through the
// rows, false does the opposite for CopyArrayRow. Swapping it would also swap which extent each
// argument is tested against.
int32_t CopyArrayColumn(const TDouble2DArray& Source, int32_t Col, int32_t FirstRow, int32_t LastRow, TDoubleArray& Dest) { return detail::CopyLine(Source, true, Col, FirstRow, LastRow, Dest); }
int32_t CopyArrayColumn(const TInt2DArray& Source, int32_t Col, int32_t FirstRow, int32_t LastRow, TIntArray& Dest) { return detail::CopyLine(Source, true, Col, FirstRow, LastRow, Dest); }
int32_t CopyArrayColumn(const TBool2DArray& Source, int32_t Col, int32_t FirstRow, int32_t LastRow, TBoolArray& Dest) { return detail::CopyLine(Source, true, Col, FirstRow, LastRow, Dest); }
int32_t CopyArrayRow(const TDouble2DArray& Source, int32_t Row, int32_t FirstCol, int32_t LastCol, TDoubleArray& Dest) { return detail::CopyLine(Source, false, Row, FirstCol, LastCol, Dest); }
int32_t CopyArrayRow(const TInt2DArray& Source, int32_t Row, int32_t FirstCol, int32_t LastCol, TIntArray& Dest) { return detail::CopyLine(Source, false, Row, FirstCol, LastCol, Dest); }
int32_t CopyArrayRow(const TBool2DArray& Source, int32_t Row, int32_t FirstCol, int32_t LastCol, TBoolArray& Dest) { return detail::CopyLine(Source, false, Row, FirstCol, LastCol, Dest); }

// Unlike CopyArrayColumn, these two need a Dest that already has its size, and they cut the run to
// what fits behind DestIx.
int32_t Copy2DColTo1DArray(const TDouble2DArray& Source, int32_t Col, int32_t FirstRow, int32_t LastRow, TDoubleArray& Dest, int32_t DestIx) { return detail::CopyLineInto(Source, true, Col, FirstRow, LastRow, Dest, DestIx); }
int32_t Copy2DRowTo1DArray(const TDouble2DArray& Source, int32_t Row, int32_t FirstCol, int32_t LastCol, TDoubleArray& Dest, int32_t DestIx) { return detail::CopyLineInto(Source, false, Row, FirstCol, LastCol, Dest, DestIx); }

// DestCol and DestRow name the starting cell in this order for the row versions as well; only the
// flag decides whether the writing goes on down the column or along the row.
int32_t CopyToArrayColumn(const TDoubleArray& Source, int32_t First, int32_t Last, int32_t DestCol, int32_t DestRow, TDouble2DArray& Dest) { return detail::WriteLine(Source, First, Last, DestCol, DestRow, true, Dest); }
int32_t CopyToArrayColumn(const TIntArray& Source, int32_t First, int32_t Last, int32_t DestCol, int32_t DestRow, TInt2DArray& Dest) { return detail::WriteLine(Source, First, Last, DestCol, DestRow, true, Dest); }
int32_t CopyToArrayColumn(const TBoolArray& Source, int32_t First, int32_t Last, int32_t DestCol, int32_t DestRow, TBool2DArray& Dest) { return detail::WriteLine(Source, First, Last, DestCol, DestRow, true, Dest); }
int32_t CopyToArrayRow(const TDoubleArray& Source, int32_t First, int32_t Last, int32_t DestCol, int32_t DestRow, TDouble2DArray& Dest) { return detail::WriteLine(Source, First, Last, DestCol, DestRow, false, Dest); }
int32_t CopyToArrayRow(const TIntArray& Source, int32_t First, int32_t Last, int32_t DestCol, int32_t DestRow, TInt2DArray& Dest) { return detail::WriteLine(Source, First, Last, DestCol, DestRow, false, Dest); }
int32_t CopyToArrayRow(const TBoolArray& Source, int32_t First, int32_t Last, int32_t DestCol, int32_t DestRow, TBool2DArray& Dest) { return detail::WriteLine(Source, First, Last, DestCol, DestRow, false, Dest); }

// Kept so that callers still link, but each of the six throws EOrvoError at once, without looking
// at its arguments.
int32_t CopyVectorToArrayColumn(const TDoubleArray&, int32_t, int32_t, int32_t, int32_t, TDouble2DArray&) { detail::Deprecated(); }
int32_t CopyVectorToArrayColumn(const TIntArray&, int32_t, int32_t, int32_t, int32_t, TInt2DArray&) { detail::Deprecated(); }
int32_t CopyVectorToArrayColumn(const TBoolArray&, int32_t, int32_t, int32_t, int32_t, TBool2DArray&) { detail::Deprecated(); }
int32_t CopyVectorToArrayRow(const TDoubleArray&, int32_t, int32_t, int32_t, int32_t, TDouble2DArray&) { detail::Deprecated(); }
int32_t CopyVectorToArrayRow(const TIntArray&, int32_t, int32_t, int32_t, int32_t, TInt2DArray&) { detail::Deprecated(); }
int32_t CopyVectorToArrayRow(const TBoolArray&, int32_t, int32_t, int32_t, int32_t, TBool2DArray&) { detail::Deprecated(); }

}  // namespace orvo
