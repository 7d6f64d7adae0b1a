// TIntMatrix: life cycle, both storage modes, element access, size, index
// ranges, filling, conversion between the modes, cloning, block copies and
// transposition.
//
// Sparse storage keeps the entries in use in one sorted vector. The capacity
// is bookkeeping: it grows in steps of the increment as the entries arrive,
// while memory is taken only for the entries actually stored, so a large
// increment costs nothing up front and the memory held stays proportional to
// the number of entries.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>

#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/containers/Orvo_matrix.h"

namespace orvo {

// Implements an integer matrix that is either dense, with its cells in one column-major vector, or
// sparse, with entries ordered by column and then row. Sparse reads and writes find their entry by
// binary search and rely on a box that encloses the entries, so code that moves or drops entries
// must keep both the order and the box right. The mode conversions, the dense resize and the dense
// transposition build their new storage first and swap it in afterwards, so a failed allocation
// changes nothing. Changed and Resized follow once the fields agree again, because handlers may
// use the matrix.
RTL_IMPLEMENT_COMPONENT(TIntMatrix, rtl::TComponent)

namespace {

constexpr std::string_view kNoMemoryOnHeap = "not enough memory on heap";
constexpr int64_t kMaxInt32 = std::numeric_limits<int32_t>::max();

// Column decides first, row second, so (2, 9) comes before (3, 1). This is also the order in which
// dense cells lie in memory.
bool EntryLess(const TSparseEntry& e, int32_t Col, int32_t Row) noexcept {
  return e.Col < Col || (e.Col == Col && e.Row < Row);
}

// The empty range (1, 0) for a dimension of no cells: false only for (0, 0).
bool MakeEmptyRange(int32_t& Lo, int32_t& Hi) noexcept {
  const bool all = Lo == 0 && Hi == 0;
  Lo = 1;
  Hi = 0;
  return !all;
}

}  // namespace

// Only ever enlarges the box, which is why Resize has to narrow the bounds itself.
void TIntMatrix::TBox::Widen(int32_t Col, int32_t Row) noexcept {
  LoCol = std::min(LoCol, Col);
  LoRow = std::min(LoRow, Row);
  HiCol = std::max(HiCol, Col);
  HiRow = std::max(HiRow, Row);
}

// ---------------------------------------------------------------- life cycle

TIntMatrix::TIntMatrix(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  FCells = NewCells(1, 1);
}

TIntMatrix::TIntMatrix(rtl::TComponent* AOwner, int32_t Increment) : rtl::TComponent(AOwner) {
  FSparse = true;
  // With an increment below 1 the capacity could never grow in CapacityForOneMore.
  FIncrement = std::max(Increment, 1);
  FCapacity = FIncrement;
  FNrOfColumns = 0;
  FNrOfRows = 0;
}

TIntMatrix::~TIntMatrix() = default;

std::vector<int32_t> TIntMatrix::NewCells(int64_t NCols, int64_t NRows) const {
  // Both counts are below 2^31, so the product fits in 64 bits.
  const auto cells = static_cast<uint64_t>(NCols) * static_cast<uint64_t>(NRows);
  // Compares a number of cells rather than bytes, so the test itself cannot wrap. It matters where
  // size_t is narrower than 64 bits and the cast below would cut the count.
  if (cells > std::numeric_limits<size_t>::max() / sizeof(int32_t))
    RaiseComponentError<EOrvoMatrixError>(*this, kNoMemoryOnHeap);
  return detail::BuildOrRaise<EOrvoMatrixError>(
      *this, kNoMemoryOnHeap, [&] { return std::vector<int32_t>(static_cast<size_t>(cells), 0); });
}

void TIntMatrix::PercDone(rtl::TObject* /*Sender*/, int32_t Percent) {
  if (OnPercentDone) {
    // The call goes through a copy, so a handler that reassigns OnPercentDone does not replace the
    // callable that is running.
    const TOnPercentDoneEvent handler = OnPercentDone;
    handler(this, Percent);
  }
}

// ---------------------------------------------------------------- entries

std::vector<TSparseEntry>::const_iterator TIntMatrix::FindEntry(int32_t Col,
                                                                int32_t Row) const noexcept {
  // Yields the first entry not ordered before the key: the match if there is one, otherwise the
  // insertion point. With (1, 2) and (3, 1) stored, a search for (2, 5) stops at (3, 1), so
  // callers must compare both coordinates.
  return std::lower_bound(FEntries.begin(), FEntries.end(), std::pair{Col, Row},
                          [](const TSparseEntry& e, const std::pair<int32_t, int32_t>& key) {
                            return EntryLess(e, key.first, key.second);
                          });
}

int32_t TIntMatrix::CapacityForOneMore() const {
  const auto count = static_cast<int64_t>(FEntries.size());
  if (count >= kMaxInt32) RaiseComponentError<EOrvoMatrixError>(*this, kNoMemoryOnHeap);
  if (count + 1 <= FCapacity) return FCapacity;
  // The sum is formed in 64 bits and capped, since capacity plus increment may exceed 32 bits.
  // With capacity and increment both 10, the 11th entry gives 20. The result is only returned;
  // SetVal stores it after the insertion has succeeded.
  return static_cast<int32_t>(std::min<int64_t>(int64_t{FCapacity} + FIncrement, kMaxInt32));
}

TSparseEntry TIntMatrix::Entry(int32_t Ix) const noexcept {
  if (Ix < 1 || Ix > NrOfEntries()) return {0, 0, 0};
  return FEntries[static_cast<size_t>(Ix - 1)];
}

// ---------------------------------------------------------------- element access

int32_t TIntMatrix::GetVal(int32_t Col, int32_t Row) const noexcept {
  if (FSparse) {
    // Cells outside the box are answered without a search. An entry lying outside it would
    // therefore read as 0 although it is stored.
    if (!FBox.Holds(Col, Row)) return 0;
    const auto it = FindEntry(Col, Row);
    return it != FEntries.end() && it->Col == Col && it->Row == Row ? it->Value : 0;
  }
  if (FCells.empty() || !Inside(Col, Row)) return 0;
  return FCells[CellIndex(Col, Row)];
}

void TIntMatrix::SetVal(int32_t Col, int32_t Row, int32_t Value) {
  if (!FSparse) {
    if (FCells.empty() || !Inside(Col, Row)) return;
    FCells[CellIndex(Col, Row)] = Value;
    Changed();
    return;
  }
  // There is no upper bound to test here: a sparse matrix grows to take the cell, whereas the
  // dense branch ignores writes outside its size. A Value of 0 is stored as an entry like any
  // other.
  if (Col < 1 || Row < 1) return;
  const auto it = FindEntry(Col, Row);
  const auto pos = it - FEntries.begin();
  if (it != FEntries.end() && it->Col == Col && it->Row == Row) {
    FEntries[static_cast<size_t>(pos)].Value = Value;
    Changed();
    return;
  }
  // May raise, so it runs before the insertion, while nothing has changed yet.
  const int32_t capacity = CapacityForOneMore();
  // A failed insertion leaves the vector as it was (strong guarantee).
  detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    FEntries.insert(FEntries.begin() + pos, TSparseEntry{Col, Row, Value});
  });
  FCapacity = capacity;
  FBox.Widen(Col, Row);
  // After an insertion the size follows the upper corner of the box, even if Resize had set a
  // larger one.
  FNrOfColumns = FBox.HiCol;
  FNrOfRows = FBox.HiRow;
  Changed();
}

// ---------------------------------------------------------------- size

bool TIntMatrix::Resize(int32_t NCols, int32_t NRows) {
  if (NCols < 1 || NRows < 1) return false;
  if (NCols == FNrOfColumns && NRows == FNrOfRows) return false;
  if (FSparse) {
    // Crop: narrow the box (an empty one becomes the cell (1, 1)) and drop
    // the entries outside; the capacity stays.
    FNrOfColumns = NCols;
    FNrOfRows = NRows;
    FBox.HiCol = std::min(FBox.HiCol, NCols);
    FBox.HiRow = std::min(FBox.HiRow, NRows);
    // The lowered upper bound may now lie below the lower one: columns 5..8 cropped to 3 would
    // give 5..3, and this makes it 3..3.
    FBox.LoCol = std::min(FBox.LoCol, FBox.HiCol);
    FBox.LoRow = std::min(FBox.LoRow, FBox.HiRow);
    // Erasing keeps the remaining entries in their relative order, so no new sort is needed.
    std::erase_if(FEntries,
                  [&](const TSparseEntry& e) { return e.Col > NCols || e.Row > NRows; });
    return true;
  }
  std::vector<int32_t> cells = NewCells(NCols, NRows);
  // Columns must be moved one by one because their offsets depend on the row count: going from 2
  // to 3 rows shifts column 2 from offset 2 to 3. The old counts are still needed here, so the
  // fields change afterwards.
  detail::CopyColumnMajorOverlap(FCells, FNrOfColumns, FNrOfRows, cells, NCols, NRows);
  FCells.swap(cells);
  FNrOfColumns = NCols;
  FNrOfRows = NRows;
  Resized();
  Changed();
  return true;
}

void TIntMatrix::SetNCols(int32_t Value) { Resize(std::max(Value, 0), FNrOfRows); }

void TIntMatrix::SetNRows(int32_t Value) { Resize(FNrOfColumns, std::max(Value, 0)); }

bool TIntMatrix::ResizeAndClear(int32_t NCols, int32_t NRows) {
  // A size that Resize refuses, including the present one, leaves the contents uncleared.
  if (!Resize(NCols, NRows)) return false;
  Fill(0);
  Changed();
  Resized();
  return true;
}

bool TIntMatrix::RemoveColumn(int32_t Col) {
  if (FSparse || Col < 1 || Col > FNrOfColumns || FNrOfColumns < 2) return false;
  // Compacting in place allocates nothing, so it cannot fail half-way.
  const auto first = FCells.begin() + static_cast<ptrdiff_t>(CellIndex(Col, 1));
  // A column is one contiguous run of cells, so a single erase closes the gap.
  FCells.erase(first, first + FNrOfRows);
  --FNrOfColumns;
  Resized();
  Changed();
  return true;
}

bool TIntMatrix::RemoveRow(int32_t Row) {
  if (FSparse || Row < 1 || Row > FNrOfRows || FNrOfRows < 2) return false;
  size_t to = 0;
  // The write position never passes the read position, so no cell is overwritten before it is
  // read. Removing row 2 of 3 from two columns moves indices 0, 2, 3, 5 to 0..3. FNrOfRows must
  // keep its old value until the loop ends, as the indexing depends on it.
  for (int32_t c = 1; c <= FNrOfColumns; ++c)
    for (int32_t r = 1; r <= FNrOfRows; ++r)
      if (r != Row) FCells[to++] = FCells[CellIndex(c, r)];
  FCells.resize(to);
  --FNrOfRows;
  Resized();
  Changed();
  return true;
}

bool TIntMatrix::MakeValidColRange(int32_t& Lo, int32_t& Hi) const noexcept {
  // MakeValidRange needs at least one item, so a dimension without cells is handled apart.
  if (FNrOfColumns < 1) return MakeEmptyRange(Lo, Hi);
  return detail::MakeValidRange(Lo, Hi, FNrOfColumns, false);
}

bool TIntMatrix::MakeValidRowRange(int32_t& Lo, int32_t& Hi) const noexcept {
  if (FNrOfRows < 1) return MakeEmptyRange(Lo, Hi);
  // A reversed pair counts as corrected for rows but not for columns: (4, 2) of 5 gives true here
  // and false in MakeValidColRange.
  return detail::MakeValidRange(Lo, Hi, FNrOfRows, true);
}

// ---------------------------------------------------------------- contents

void TIntMatrix::Fill(int32_t Value) {
  if (!FSparse) {
    if (FCells.empty()) return;
    std::fill(FCells.begin(), FCells.end(), Value);
  } else if (Value != 0) {
    // Only stored entries take the value; cells without an entry still read 0.
    for (TSparseEntry& e : FEntries) e.Value = Value;
  } else {
    // Empty the matrix and give its memory back; the size stays.
    std::vector<TSparseEntry>().swap(FEntries);
    FCapacity = FIncrement;
    FBox = TBox{};
  }
  Changed();
}

void TIntMatrix::SparseToArray() {
  if (!FSparse) return;
  // The dense size comes from the box, so columns or rows that Resize added beyond it are not
  // carried over. Every entry lies inside the box, which keeps the indices below within the new
  // cells.
  const int32_t cols = FBox.HiCol;
  const int32_t rows = FBox.HiRow;
  std::vector<int32_t> cells = NewCells(cols, rows);
  for (const TSparseEntry& e : FEntries)
    cells[static_cast<size_t>(e.Col - 1) * static_cast<size_t>(rows) +
          static_cast<size_t>(e.Row - 1)] = e.Value;
  FSparse = false;
  FNrOfColumns = cols;
  FNrOfRows = rows;
  FCells.swap(cells);
  std::vector<TSparseEntry>().swap(FEntries);
  FCapacity = 0;
  FBox = TBox{};
  Resized();
}

void TIntMatrix::ArrayToSparse(int32_t Increment) {
  if (FSparse) return;
  const int32_t increment = std::max(Increment, 1);
  // Counting first allows one exact reservation, so the push_back calls in the scan never
  // reallocate.
  const auto nonZero =
      static_cast<uint64_t>(std::count_if(FCells.begin(), FCells.end(), [](int32_t v) { return v != 0; }));
  if (nonZero > static_cast<uint64_t>(kMaxInt32))
    RaiseComponentError<EOrvoMatrixError>(*this, kNoMemoryOnHeap);
  std::vector<TSparseEntry> entries =
      detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
        std::vector<TSparseEntry> v;
        v.reserve(static_cast<size_t>(nonZero));
        return v;
      });
  // The scan in column order yields the sorted order. The capacity grows the
  // way a list grown before each cell would.
  int64_t capacity = increment;
  TBox box;
  for (int32_t c = 1; c <= FNrOfColumns; ++c)
    for (int32_t r = 1; r <= FNrOfRows; ++r) {
      // Tested before the cell is looked at, so a zero cell can raise the capacity too: with
      // increment 2 and two entries stored, the next cell makes it 4 whatever its value.
      if (static_cast<int64_t>(entries.size()) + 1 > capacity)
        capacity = std::min<int64_t>(capacity + increment, kMaxInt32);
      const int32_t v = FCells[CellIndex(c, r)];
      if (v != 0) {
        entries.push_back(TSparseEntry{c, r, v});
        box.Widen(c, r);
      }
    }
  FSparse = true;
  FIncrement = increment;
  FCapacity = static_cast<int32_t>(capacity);
  FBox = box;
  FEntries.swap(entries);
  std::vector<int32_t>().swap(FCells);
  Resized();
}

void TIntMatrix::CopyStorageFrom(const TIntMatrix& Source) {
  // Both copies are complete before the first field is assigned, so a failure in either leaves
  // this matrix unchanged.
  std::vector<TSparseEntry> entries =
      detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] { return Source.FEntries; });
  std::vector<int32_t> cells =
      detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] { return Source.FCells; });
  FSparse = Source.FSparse;
  FNrOfColumns = Source.FNrOfColumns;
  FNrOfRows = Source.FNrOfRows;
  FCapacity = Source.FCapacity;
  FIncrement = Source.FIncrement;
  FBox = Source.FBox;
  FEntries.swap(entries);
  FCells.swap(cells);
}

void TIntMatrix::Clone(const TIntMatrix* Source) {
  // Cloning never converts: a source in the other storage mode is ignored, as is a null one.
  if (Source == nullptr || Source->FSparse != FSparse) return;
  if (FSparse) {
    if (Source != this) CopyStorageFrom(*Source);
    Changed();
    Resized();
    return;
  }
  // The counts are read once, so the loops keep their limits even if a handler resizes the source.
  const int32_t cols = Source->NrOfColumns();
  const int32_t rows = Source->NrOfRows();
  Resize(cols, rows);
  // Handlers run after every write and may resize either matrix: checked access only.
  for (int32_t c = 1; c <= cols; ++c)
    for (int32_t r = 1; r <= rows; ++r) SetVal(c, r, Source->GetVal(c, r));
  Changed();
}

void TIntMatrix::CopyFrom(const TIntMatrix* Source, int32_t SrcLoCol, int32_t SrcLoRow,
                          int32_t SrcHiCol, int32_t SrcHiRow, int32_t DestCol, int32_t DestRow) {
  if (Source == nullptr) return;
  const int32_t srcCols = Source->NrOfColumns();
  const int32_t srcRows = Source->NrOfRows();
  if (srcCols < 1 || srcRows < 1) return;  // a sparse matrix without cells
  // Unlike in MakeValidRange, (0, 0) does not mean all here; it clamps to item 1 alone.
  SrcLoCol = detail::ClampIndex(SrcLoCol, 1, srcCols);
  SrcHiCol = detail::ClampIndex(SrcHiCol, 1, srcCols);
  SrcLoRow = detail::ClampIndex(SrcLoRow, 1, srcRows);
  SrcHiRow = detail::ClampIndex(SrcHiRow, 1, srcRows);
  if (SrcLoCol > SrcHiCol) std::swap(SrcLoCol, SrcHiCol);
  if (SrcLoRow > SrcHiRow) std::swap(SrcLoRow, SrcHiRow);
  // Copying within this matrix reads a frozen copy of its storage, so that an
  // overlapping block is not read after it has been overwritten.
  std::unique_ptr<TIntMatrix> frozen;
  if (Source == this) {
    // Built sparse because that constructor allocates no cells; CopyStorageFrom then gives it the
    // mode and contents of this matrix.
    frozen = std::make_unique<TIntMatrix>(nullptr, 1);
    frozen->CopyStorageFrom(*this);
    Source = frozen.get();
  }
  for (int32_t c = SrcLoCol; c <= SrcHiCol; ++c)
    for (int32_t r = SrcLoRow; r <= SrcHiRow; ++r) {
      // Formed in 64 bits because the target may pass the 32-bit limit. Cells that land outside
      // are skipped one by one: with DestCol 0 and SrcLoCol 3, column 3 is dropped and column 4
      // goes to column 1.
      const int64_t tc = int64_t{DestCol} + c - SrcLoCol;
      const int64_t tr = int64_t{DestRow} + r - SrcLoRow;
      if (tc < 1 || tc > kMaxInt32 || tr < 1 || tr > kMaxInt32) continue;
      SetVal(static_cast<int32_t>(tc), static_cast<int32_t>(tr), Source->GetVal(c, r));
    }
  Changed();
}

// ---------------------------------------------------------------- transposition

bool TIntMatrix::Transpose() {
  if (FSparse) {
    // Exchanging the coordinates breaks the column-first order, so the entries must be sorted
    // again before the next search.
    for (TSparseEntry& e : FEntries) std::swap(e.Col, e.Row);
    std::swap(FBox.LoCol, FBox.LoRow);
    std::swap(FBox.HiCol, FBox.HiRow);
    std::swap(FNrOfColumns, FNrOfRows);
    const auto n = static_cast<int64_t>(FEntries.size());
    if (n > 1) {
      auto at = [&](int64_t i) -> TSparseEntry& { return FEntries[static_cast<size_t>(i - 1)]; };
      // Sorts in place without extra storage. Pairs compare column first, as EntryLess does. For
      // 10 entries the gaps run 7, 5, 3, 2, 1, and gap 1 repeats until nothing moves.
      detail::CombSort(
          1, n, n, true, [&](int64_t i) { return std::pair{at(i).Col, at(i).Row}; },
          [&](int64_t i, int64_t j) {
            std::swap(at(i), at(j));
            return true;
          },
          [](int64_t, int64_t) {});
    }
    Changed();
    Resized();
    return true;
  }
  std::vector<int32_t> cells = NewCells(FNrOfRows, FNrOfColumns);
  // The old column count becomes the length of a new column. With 2 columns of 3 rows, cell (2, 1)
  // moves from index 3 to index 1.
  const auto newRows = static_cast<size_t>(FNrOfColumns);
  for (int32_t c = 1; c <= FNrOfColumns; ++c)
    for (int32_t r = 1; r <= FNrOfRows; ++r)
      cells[static_cast<size_t>(r - 1) * newRows + static_cast<size_t>(c - 1)] =
          FCells[CellIndex(c, r)];
  FCells.swap(cells);
  std::swap(FNrOfColumns, FNrOfRows);
  Changed();
  Resized();
  return true;
}

}  // namespace orvo
