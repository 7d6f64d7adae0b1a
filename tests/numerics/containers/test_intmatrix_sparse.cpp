// TIntMatrix in sparse storage: entries and their order, growth of the list,
// size and bounding box, cropping, filling, conversion to and from dense
// storage, cloning and transposition.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "container_test_support.h"
#include "numerics/containers/Orvo_matrix.h"

namespace orvo {
namespace {

using testing::EventRecorder;

// Lists the entries in storage order, so comparing the result checks the sorting along with the
// values. Entry counts from 1.
std::vector<TSparseEntry> EntriesOf(const TIntMatrix& m) {
  std::vector<TSparseEntry> e;
  for (int32_t i = 1; i <= m.NrOfEntries(); ++i) e.push_back(m.Entry(i));
  return e;
}

// Columns come first, as in the coordinates passed to SetVal.
std::pair<int32_t, int32_t> SizeOf(const TIntMatrix& m) { return {m.NrOfColumns(), m.NrOfRows()}; }

// A sparse matrix that grows in steps of 4, with the recorder attached from the start. Setup
// writes are logged too, so tests clear the log before the call they examine.
class SparseEvents : public ::testing::Test {
 protected:
  SparseEvents() {
    m.SetName("M");
    rec.Attach(m);
  }
  TIntMatrix m{nullptr, 4};
  EventRecorder rec;
};

TEST(IntMatrixSparse, NewSparseMatrix) {
  TIntMatrix m(nullptr, 8);
  EXPECT_TRUE(m.IsSparse());
  EXPECT_EQ(SizeOf(m), (std::pair{0, 0}));
  EXPECT_EQ(m.NrOfEntries(), 0);
  // One step of capacity is reserved at construction, before there is an entry.
  EXPECT_EQ(m.Capacity(), 8);
  EXPECT_EQ(m.Increment(), 8);
  EXPECT_EQ(m.GetVal(1, 1), 0);
  // An index beyond the list gives an all-zero entry, which cannot be mistaken for a stored one
  // because coordinates start at 1.
  EXPECT_EQ(m.Entry(1), (TSparseEntry{0, 0, 0}));
  EXPECT_FALSE(m.OnChange || m.OnResize || m.OnSortExchange || m.OnPercentDone);
}

TEST_F(SparseEvents, FirstWriteSetsTheSize) {
  m.SetVal(3, 5, 7);
  EXPECT_EQ(SizeOf(m), (std::pair{3, 5}));
  // The loops run one step past the matrix on every side, so reads outside it are covered and must
  // give 0.
  for (int32_t c = 0; c <= 4; ++c)
    for (int32_t r = 0; r <= 6; ++r) EXPECT_EQ(m.GetVal(c, r), c == 3 && r == 5 ? 7 : 0);
  // The size went from 0 x 0 to 3 x 5, yet a growing write fires a change event and no resize
  // event.
  EXPECT_EQ(rec.log, (std::vector{EventRecorder::Change(&m)}));
}

TEST_F(SparseEvents, WritingZeroStoresAnEntryAndOverwritingKeepsCountAndSize) {
  // A written zero is stored like any other value: it counts as an entry and sets the size. Absent
  // and stored zeros differ in this, though GetVal returns 0 for both.
  m.SetVal(2, 2, 0);
  EXPECT_EQ(m.NrOfEntries(), 1);
  m.SetVal(2, 2, 9);
  EXPECT_EQ(m.NrOfEntries(), 1);
  EXPECT_EQ(m.GetVal(2, 2), 9);
  EXPECT_EQ(SizeOf(m), (std::pair{2, 2}));
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "change"}));
}

TEST_F(SparseEvents, WritesBelowOneAreIgnored) {
  m.SetVal(0, 1, 5);
  m.SetVal(1, 0, 5);
  m.SetVal(-3, -3, 5);
  EXPECT_EQ(m.NrOfEntries(), 0);
  EXPECT_EQ(SizeOf(m), (std::pair{0, 0}));
  EXPECT_TRUE(rec.log.empty());
}

TEST(IntMatrixSparse, EntriesStaySortedByColumnThenRow) {
  TIntMatrix m(nullptr, 2);
  m.SetVal(1, 2, 12);
  m.SetVal(1, 1, 11);
  m.SetVal(2, 1, 21);
  EXPECT_EQ(EntriesOf(m), (std::vector<TSparseEntry>{{1, 1, 11}, {1, 2, 12}, {2, 1, 21}}));

  // A scattered set written in a shuffled order reads back sorted.
  TIntMatrix s(nullptr, 3);
  std::set<std::pair<int32_t, int32_t>> cells;
  // A fixed seed makes the scattered cells the same on each run.
  uint32_t x = 12345;
  for (int k = 0; k < 300; ++k) {
    x = x * 1103515245u + 12345u;
    const auto c = static_cast<int32_t>((x >> 8) % 40) + 1;
    const auto r = static_cast<int32_t>((x >> 20) % 40) + 1;
    // The value follows from the coordinates, so drawing a cell twice rewrites the same number,
    // and the set and the entry list keep equal counts.
    s.SetVal(c, r, c * 100 + r);
    cells.insert({c, r});
  }
  ASSERT_EQ(s.NrOfEntries(), static_cast<int32_t>(cells.size()));
  int32_t i = 1;
  // A set of pairs iterates by column and then row, which is the order the entry list must have.
  for (auto [c, r] : cells) EXPECT_EQ(s.Entry(i++), (TSparseEntry{c, r, c * 100 + r}));
  EXPECT_EQ(s.NrOfColumns(), cells.rbegin()->first);
}

TEST(IntMatrixSparse, ListGrowsByTheIncrement) {
  struct Case {
    int32_t increment, stepWanted;
  };
  // Steps below 1 are raised to 1; otherwise the list could not grow.
  for (const Case& k : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{100, 100}}) {
    SCOPED_TRACE(k.increment);
    TIntMatrix m(nullptr, k.increment);
    EXPECT_EQ(m.Increment(), k.stepWanted);
    for (int32_t n = 1; n <= 250; ++n) {
      m.SetVal(n, 1, n);
      // The smallest multiple of the step that holds n entries.
      const int32_t want = (n + k.stepWanted - 1) / k.stepWanted * k.stepWanted;
      ASSERT_EQ(m.Capacity(), want) << n;
    }
    m.SetVal(5, 1, 0);  // overwriting does not grow
    EXPECT_EQ(m.NrOfEntries(), 250);
  }
}

TEST_F(SparseEvents, ResizeCropsWithoutEvents) {
  m.SetVal(1, 1, 1);
  m.SetVal(3, 3, 3);
  rec.log.clear();
  EXPECT_TRUE(m.Resize(2, 2));
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(EntriesOf(m), (std::vector<TSparseEntry>{{1, 1, 1}}));
  EXPECT_EQ(SizeOf(m), (std::pair{2, 2}));
  EXPECT_EQ(m.Capacity(), 4);
  EXPECT_FALSE(m.Resize(2, 2));
  // A size with a zero dimension is refused, as is the current size in the line before.
  EXPECT_FALSE(m.Resize(0, 3));
  m.SetVal(1, 2, 4);
  // The remaining entries reach just column 1 and row 2. The size stays 2 x 2 because cropping cut
  // the bounding box to the new size instead of shrinking it to the entries.
  EXPECT_EQ(SizeOf(m), (std::pair{2, 2}));
}

TEST(IntMatrixSparse, SizeFollowsTheBoxAfterAnEnlargingResize) {
  TIntMatrix m(nullptr, 1);
  m.SetVal(1, 1, 1);
  EXPECT_TRUE(m.Resize(10, 10));
  EXPECT_EQ(SizeOf(m), (std::pair{10, 10}));
  m.SetVal(2, 2, 1);
  // Enlarging does not widen the bounding box, which still covers (1, 1) alone. The next new entry
  // extends it to (2, 2), and the size follows the box back down from 10 x 10.
  EXPECT_EQ(SizeOf(m), (std::pair{2, 2}));

  // An empty box becomes the cell (1, 1).
  TIntMatrix e(nullptr, 1);
  EXPECT_TRUE(e.Resize(5, 5));
  e.SetVal(3, 1, 1);
  EXPECT_EQ(SizeOf(e), (std::pair{3, 1}));
}

TEST_F(SparseEvents, FillChangesEntriesOrEmpties) {
  m.SetVal(2, 1, 3);
  m.SetVal(1, 3, 4);
  for (int32_t c = 5; c <= 9; ++c) m.SetVal(c, 1, c);
  // Seven entries need two steps of 4.
  EXPECT_EQ(m.Capacity(), 8);
  rec.log.clear();
  // A non-zero fill changes the stored entries and leaves absent cells at 0, so the count stays 7.
  m.Fill(5);
  EXPECT_EQ(m.NrOfEntries(), 7);
  EXPECT_EQ(m.GetVal(2, 1), 5);
  EXPECT_EQ(m.GetVal(1, 3), 5);
  EXPECT_EQ(m.GetVal(1, 1), 0);
  // Filling with zero drops the entries and returns the list to one step of capacity, while the
  // size remains.
  m.Fill(0);
  EXPECT_EQ(m.NrOfEntries(), 0);
  EXPECT_EQ(m.Capacity(), 4);
  EXPECT_EQ(SizeOf(m), (std::pair{9, 3}));
  EXPECT_EQ(m.GetVal(2, 1), 0);
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "change"}));
  // The emptied box starts afresh: the next write sets the size.
  m.SetVal(2, 2, 1);
  EXPECT_EQ(SizeOf(m), (std::pair{2, 2}));
}

TEST_F(SparseEvents, ResizeAndClear) {
  m.SetVal(2, 2, 8);
  rec.log.clear();
  // An unchanged size means that nothing is done at all; the cells are not cleared either.
  EXPECT_FALSE(m.ResizeAndClear(2, 2));
  EXPECT_EQ(m.GetVal(2, 2), 8);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_TRUE(m.ResizeAndClear(3, 3));
  EXPECT_EQ(m.NrOfEntries(), 0);
  EXPECT_EQ(SizeOf(m), (std::pair{3, 3}));
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "change", "resize"}));
}

TEST(IntMatrixSparse, RemovingColumnsAndRowsNeedsDenseStorage) {
  TIntMatrix m(nullptr, 1);
  m.SetVal(3, 3, 1);
  EXPECT_FALSE(m.RemoveColumn(1));
  EXPECT_FALSE(m.RemoveRow(1));
  EXPECT_EQ(SizeOf(m), (std::pair{3, 3}));
  EXPECT_EQ(m.GetVal(3, 3), 1);
}

// ---------------------------------------------------------------- conversion

TEST(IntMatrixSparse, ZeroMatrixToSparseAndBack) {
  TIntMatrix m(nullptr);
  m.Resize(3, 2);
  EventRecorder rec;
  rec.Attach(m);
  m.ArrayToSparse(5);
  EXPECT_TRUE(m.IsSparse());
  EXPECT_EQ(m.NrOfEntries(), 0);
  EXPECT_EQ(SizeOf(m), (std::pair{3, 2}));
  EXPECT_EQ(m.Increment(), 5);
  m.SparseToArray();
  EXPECT_FALSE(m.IsSparse());
  // The 3 x 2 size is lost on the way back: the dense size comes from the bounding box, and
  // without entries that yields a single cell.
  EXPECT_EQ(SizeOf(m), (std::pair{1, 1}));
  EXPECT_EQ(m.GetVal(1, 1), 0);
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"resize", "resize"}));
  m.SparseToArray();  // already dense: nothing
  EXPECT_EQ(rec.log.size(), 2u);
}

TEST(IntMatrixSparse, DenseToSparseKeepsTheNonZeroCellsInOrder) {
  TIntMatrix m(nullptr);
  m.Resize(3, 2);
  m.SetVal(2, 2, -4);
  m.SetVal(1, 2, 6);
  m.SetVal(3, 1, 9);
  m.ArrayToSparse(0);
  EXPECT_EQ(EntriesOf(m), (std::vector<TSparseEntry>{{1, 2, 6}, {2, 2, -4}, {3, 1, 9}}));
  // Grown by one before each cell whose entry would not fit: before the
  // cells (2, 1), (3, 1) and (3, 2).
  EXPECT_EQ(m.Capacity(), 4);
  m.ArrayToSparse(7);  // already sparse: nothing
  EXPECT_EQ(m.Increment(), 1);
  // The box is the tight one here: (1..3, 1..2).
  m.SparseToArray();
  EXPECT_EQ(SizeOf(m), (std::pair{3, 2}));
  EXPECT_EQ(m.GetVal(1, 2), 6);
  EXPECT_EQ(m.GetVal(2, 2), -4);
  EXPECT_EQ(m.GetVal(3, 1), 9);
  EXPECT_EQ(m.GetVal(1, 1), 0);
}

TEST(IntMatrixSparse, SparseToDenseTakesTheBoxAsSize) {
  TIntMatrix m(nullptr, 2);
  m.SetVal(2, 3, 5);
  m.SetVal(1, 1, 2);
  m.SparseToArray();
  EXPECT_EQ(SizeOf(m), (std::pair{2, 3}));
  EXPECT_EQ(m.NrOfEntries(), 0);
  // The entry list is released once the cells are in dense storage.
  EXPECT_EQ(m.Capacity(), 0);
  EXPECT_EQ(m.GetVal(2, 3), 5);
  EXPECT_EQ(m.GetVal(1, 1), 2);
  EXPECT_EQ(m.GetVal(1, 3), 0);
  // Now dense: a write beyond the size is ignored.
  m.SetVal(4, 4, 1);
  EXPECT_EQ(SizeOf(m), (std::pair{2, 3}));
}

TEST(IntMatrixSparse, DenseCopyTooLargeForMemoryFails) {
  TIntMatrix m(nullptr, 1);
  m.SetName("M");
  // One entry is enough for this size in sparse form, while a dense copy would need about 2^62
  // cells of 4 bytes.
  m.SetVal(2147483647, 2147483647, 3);
  EXPECT_EQ(SizeOf(m), (std::pair{2147483647, 2147483647}));
  EXPECT_EQ(m.GetVal(2147483647, 2147483647), 3);
  try {
    m.SparseToArray();
    FAIL() << "no exception";
  } catch (const EOrvoMatrixError& e) {
    EXPECT_EQ(e.Message, "Component \"M\": not enough memory on heap");
  }
  // The failed conversion must leave the matrix usable, so the entry list may not be given up
  // before the dense storage has been obtained.
  EXPECT_TRUE(m.IsSparse());
  EXPECT_EQ(EntriesOf(m), (std::vector<TSparseEntry>{{2147483647, 2147483647, 3}}));
}

// ---------------------------------------------------------------- cloning

TEST(IntMatrixSparse, CloneCopiesStorageAndFiresChangeThenResize) {
  TIntMatrix src(nullptr, 3);
  src.SetVal(4, 2, 1);
  src.SetVal(1, 5, 2);
  src.Resize(4, 4);  // crops (1, 5), box 1..4 x 2..4
  src.SetVal(2, 2, 6);
  src.SetDataID("src");
  TIntMatrix dest(nullptr, 10);
  dest.SetVal(9, 9, 9);
  EventRecorder rec;
  rec.Attach(dest);
  dest.Clone(&src);
  EXPECT_EQ(EntriesOf(dest), EntriesOf(src));
  EXPECT_EQ(SizeOf(dest), SizeOf(src));
  // The capacity and step of the source replace the destination's 10, and its old entry (9, 9) is
  // gone. The data ID is not taken over.
  EXPECT_EQ(dest.Capacity(), 3);
  EXPECT_EQ(dest.Increment(), 3);
  EXPECT_EQ(dest.DataID(), "");
  EXPECT_EQ(rec.log, (std::vector{EventRecorder::Change(&dest), EventRecorder::Resize(&dest)}));
  // The box came along: a write inside it keeps the size.
  dest.SetVal(1, 2, 1);
  // The entries alone reach column 4 and row 2. A box rebuilt from them would have reduced the
  // size to 4 x 2.
  EXPECT_EQ(SizeOf(dest), (std::pair{4, 4}));
}

// ---------------------------------------------------------------- transposition

TEST(IntMatrixSparse, TransposeSwapsAndResorts) {
  TIntMatrix m(nullptr, 2);
  m.SetVal(1, 3, 5);
  m.SetVal(2, 1, 6);
  EXPECT_EQ(SizeOf(m), (std::pair{2, 3}));
  EventRecorder rec;
  rec.Attach(m);
  EXPECT_TRUE(m.Transpose());
  // Swapping coordinates turns (1, 3) into (3, 1) and (2, 1) into (1, 2), which is out of order.
  // Lookups and this list rely on the entries being sorted again.
  EXPECT_EQ(EntriesOf(m), (std::vector<TSparseEntry>{{1, 2, 6}, {3, 1, 5}}));
  EXPECT_EQ(SizeOf(m), (std::pair{3, 2}));
  EXPECT_EQ(rec.log, (std::vector{EventRecorder::Change(&m), EventRecorder::Resize(&m)}));
  EXPECT_EQ(m.GetVal(3, 1), 5);
  EXPECT_EQ(m.GetVal(1, 3), 0);
}

TEST(IntMatrixSparse, TransposeOfManyEntriesMatchesTheTransposedSet) {
  TIntMatrix m(nullptr, 16);
  std::set<std::tuple<int32_t, int32_t, int32_t>> want;  // (row, col, value) after transposing
  uint32_t x = 777;
  for (int k = 0; k < 500; ++k) {
    x = x * 1664525u + 1013904223u;
    const auto c = static_cast<int32_t>((x >> 4) % 60) + 1;
    const auto r = static_cast<int32_t>((x >> 16) % 25) + 1;
    // Stored values start at 1, so a non-zero read means the cell is taken. Skipping it avoids two
    // tuples with different values for one cell.
    if (m.GetVal(c, r) != 0) continue;
    m.SetVal(c, r, k + 1);
    want.insert({r, c, k + 1});
  }
  const auto before = SizeOf(m);
  m.Transpose();
  EXPECT_EQ(SizeOf(m), (std::pair{before.second, before.first}));
  ASSERT_EQ(m.NrOfEntries(), static_cast<int32_t>(want.size()));
  int32_t i = 1;
  // The tuples begin with the original row, which is the column after transposing, so the set's
  // order equals the expected entry order.
  for (auto [c, r, v] : want) EXPECT_EQ(m.Entry(i++), (TSparseEntry{c, r, v}));
  // Transposing back restores every cell.
  m.Transpose();
  for (auto [r, c, v] : want) EXPECT_EQ(m.GetVal(c, r), v);
}

TEST(IntMatrixSparse, TransposeOfAnEmptyMatrix) {
  TIntMatrix m(nullptr, 1);
  EXPECT_TRUE(m.Transpose());
  EXPECT_EQ(SizeOf(m), (std::pair{0, 0}));
  m.SetVal(1, 4, 2);
  // Transposing with no entries must leave the bounding box empty, so that the first write still
  // sets the size.
  EXPECT_EQ(SizeOf(m), (std::pair{1, 4}));
}

}  // namespace
}  // namespace orvo
