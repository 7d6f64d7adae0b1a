// TIntMatrix in dense storage, and the operations that work on either
// storage: life cycle, size and its events, ranges, filling, cloning, block
// copies (also into a TMatrix) and transposition.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "container_test_support.h"
#include "numerics/containers/Orvo_matrix.h"

namespace orvo {
namespace {

using testing::EventRecorder;

using Columns = std::vector<std::vector<int32_t>>;

// The outer index is the column, so a literal such as {{11, 12}, {21, 22}} lists two columns and
// not two rows. Reading through GetVal makes it work for dense and sparse storage alike, and cells
// without an entry come out as 0.
Columns CellsOf(const TIntMatrix& m) {
  Columns a(static_cast<size_t>(m.NrOfColumns()));
  for (int32_t c = 1; c <= m.NrOfColumns(); ++c)
    for (int32_t r = 1; r <= m.NrOfRows(); ++r) a[static_cast<size_t>(c - 1)].push_back(m.GetVal(c, r));
  return a;
}

// Cells 10c + r, so that every cell names its place.
void LoadPlaces(TIntMatrix& m, int32_t cols, int32_t rows) {
  // A false result for an unchanged size does not matter, since every cell is written below. Both
  // steps fire events, so the event tests clear the log after loading.
  m.Resize(cols, rows);
  for (int32_t c = 1; c <= cols; ++c)
    for (int32_t r = 1; r <= rows; ++r) m.SetVal(c, r, 10 * c + r);
}

const std::string kNoMemory = "Component \"M\": not enough memory on heap";

// Gives each test a dense matrix named M whose change, resize and exchange events land in rec.
// Tests load their cells first, clear the log, and then compare just the events of the call under
// test.
class IntMatrixEvents : public ::testing::Test {
 protected:
  IntMatrixEvents() {
    m.SetName("M");
    rec.Attach(m);
  }
  std::vector<std::string> Names() const { return rec.Names(); }

  TIntMatrix m{nullptr};
  EventRecorder rec;
};

// The constructor without a second argument gives a dense matrix with one zero cell. NrOfEntries
// stays 0 although that cell exists, and reads outside the matrix return 0.
TEST(IntMatrixCore, NewDenseMatrix) {
  TIntMatrix m(nullptr);
  EXPECT_FALSE(m.IsSparse());
  EXPECT_EQ(m.NrOfColumns(), 1);
  EXPECT_EQ(m.NrOfRows(), 1);
  EXPECT_EQ(m.NrOfEntries(), 0);
  EXPECT_EQ(m.GetVal(1, 1), 0);
  EXPECT_EQ(m.GetVal(0, 1), 0);
  EXPECT_EQ(m.GetVal(1, 2), 0);
  EXPECT_EQ(m.DataID(), "");
  EXPECT_FALSE(m.OnChange || m.OnResize || m.OnSortExchange || m.OnPercentDone);
}

TEST(IntMatrixCore, CreatedByClassReferenceIsDense) {
  rtl::TComponent owner(nullptr);
  // The new matrix belongs to owner, as the component count of 1 shows, so the test does not
  // delete it.
  rtl::TComponent* c = rtl::CreateComponent(TIntMatrix::StaticClass(), &owner);
  auto* m = dynamic_cast<TIntMatrix*>(c);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(c->ClassName(), "TIntMatrix");
  EXPECT_FALSE(m->IsSparse());
  EXPECT_EQ(m->NrOfColumns(), 1);
}

TEST(IntMatrixCore, AssignFollowsTheFrameworkAndFails) {
  TIntMatrix a(nullptr), b(nullptr);
  TMatrix d(nullptr);
  LoadPlaces(a, 2, 2);
  // The message names the source first and the destination second. Neither two integer matrices
  // nor a mix with TMatrix can be assigned; Clone and CopyFrom are the ways to move cells.
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { b.Assign(&a); }, "Cannot assign a TIntMatrix to a TIntMatrix"},
      {[&] { d.Assign(&a); }, "Cannot assign a TIntMatrix to a TMatrix"},
      {[&] { a.Assign(&d); }, "Cannot assign a TMatrix to a TIntMatrix"},
  };
  for (const auto& [op, message] : cases) {
    try {
      op();
      FAIL() << "no exception for " << message;
    } catch (const rtl::EConvertError& e) {
      EXPECT_EQ(e.Message, message);
    }
  }
  // The failed Assign left b with its initial single zero cell.
  EXPECT_EQ(CellsOf(b), (Columns{{0}}));
}

TEST_F(IntMatrixEvents, DenseResizeFiresResizeThenChange) {
  LoadPlaces(m, 2, 2);
  rec.log.clear();
  EXPECT_TRUE(m.Resize(3, 3));
  EXPECT_EQ(rec.log, (std::vector{EventRecorder::Resize(&m), EventRecorder::Change(&m)}));
  // Cells in the common part keep their place and the added ones are 0.
  EXPECT_EQ(CellsOf(m), (Columns{{11, 12, 0}, {21, 22, 0}, {0, 0, 0}}));
  rec.log.clear();
  // An unchanged size, a zero and a negative count all return false and fire nothing, so a false
  // result does not tell which of them it was.
  EXPECT_FALSE(m.Resize(3, 3));
  EXPECT_FALSE(m.Resize(0, 5));
  EXPECT_FALSE(m.Resize(4, -1));
  EXPECT_TRUE(rec.log.empty());
  EXPECT_TRUE(m.Resize(1, 2));
  EXPECT_EQ(CellsOf(m), (Columns{{11, 12}}));
}

TEST_F(IntMatrixEvents, SettersOfTheCounts) {
  m.SetNCols(4);
  m.SetNRows(3);
  EXPECT_EQ(m.NrOfColumns(), 4);
  EXPECT_EQ(m.NrOfRows(), 3);
  rec.log.clear();
  // Counts below 1 and the current count are ignored silently; the setters return nothing, so only
  // the counts and the log show it.
  m.SetNCols(-2);
  m.SetNRows(0);
  m.SetNrOfColumns(4);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(m.NrOfColumns(), 4);
  EXPECT_EQ(m.NrOfRows(), 3);
}

TEST_F(IntMatrixEvents, ResizeAndClear) {
  LoadPlaces(m, 2, 2);
  rec.log.clear();
  // With an unchanged size the call returns false and clears nothing, so the old cells stay. A
  // caller who wants zeros at the same size has to use Fill(0).
  EXPECT_FALSE(m.ResizeAndClear(2, 2));
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(CellsOf(m), (Columns{{11, 12}, {21, 22}}));
  EXPECT_TRUE(m.ResizeAndClear(2, 3));
  // A successful call fires resize twice with three changes between, so a listener cannot take the
  // first resize as the end of the work.
  EXPECT_EQ(Names(), (std::vector<std::string>{"resize", "change", "change", "change", "resize"}));
  EXPECT_EQ(CellsOf(m), (Columns{{0, 0, 0}, {0, 0, 0}}));
}

// Only the first write lies inside the 2 x 2 cells. The others are dropped without an event, and a
// dense matrix does not grow to take them.
TEST_F(IntMatrixEvents, SetValFiresPerWriteInsideOnly) {
  LoadPlaces(m, 2, 2);
  rec.log.clear();
  m.SetVal(2, 1, -7);
  m.SetVal(0, 1, 5);
  m.SetVal(3, 1, 5);
  m.SetVal(1, 3, 5);
  EXPECT_EQ(rec.log, (std::vector{EventRecorder::Change(&m)}));
  EXPECT_EQ(CellsOf(m), (Columns{{11, 12}, {-7, 22}}));
}

TEST_F(IntMatrixEvents, RemoveColumnAndRow) {
  EXPECT_FALSE(m.RemoveColumn(1));  // a single column stays
  LoadPlaces(m, 3, 3);
  rec.log.clear();
  EXPECT_FALSE(m.RemoveColumn(0));
  EXPECT_FALSE(m.RemoveColumn(4));
  EXPECT_FALSE(m.RemoveRow(4));
  EXPECT_TRUE(rec.log.empty());
  EXPECT_TRUE(m.RemoveColumn(1));
  EXPECT_EQ(Names(), (std::vector<std::string>{"resize", "change"}));
  EXPECT_EQ(CellsOf(m), (Columns{{21, 22, 23}, {31, 32, 33}}));
  // Rows 1 and 3 close up to rows 1 and 2, so the second RemoveRow(2) takes what was row 3. The
  // row then left is the last one and cannot be removed.
  EXPECT_TRUE(m.RemoveRow(2));
  EXPECT_EQ(CellsOf(m), (Columns{{21, 23}, {31, 33}}));
  EXPECT_TRUE(m.RemoveRow(2));
  EXPECT_FALSE(m.RemoveRow(1));
  EXPECT_EQ(CellsOf(m), (Columns{{21}, {31}}));
}

TEST(IntMatrixCore, RangeValidation) {
  TIntMatrix m(nullptr);
  m.Resize(9, 9);
  struct Case {
    int32_t lo, hi, wantLo, wantHi;
    bool colResult, rowResult;
  };
  // Bounds are put in order and clamped to 1..9, and 0, 0 stands for the whole range without
  // counting as a correction. The result tells whether a bound had to be corrected; 3, 99 becomes
  // 3, 9 and returns true.
  const std::vector<Case> cases = {
      {5, 2, 2, 5, false, true},  // a swap counts only for rows
      {0, 0, 1, 9, false, false}, {0, 3, 1, 3, true, true},  {3, 99, 3, 9, true, true},
      {-4, 12, 1, 9, true, true}, {4, 4, 4, 4, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lo << ".." << c.hi);
    int32_t lo = c.lo, hi = c.hi;
    EXPECT_EQ(m.MakeValidColRange(lo, hi), c.colResult);
    EXPECT_EQ(lo, c.wantLo);
    EXPECT_EQ(hi, c.wantHi);
    // Both calls change their arguments in place, so the bounds are restored before the row check.
    lo = c.lo;
    hi = c.hi;
    EXPECT_EQ(m.MakeValidRowRange(lo, hi), c.rowResult);
    EXPECT_EQ(lo, c.wantLo);
    EXPECT_EQ(hi, c.wantHi);
  }
}

// With zero columns and rows the upper bound drops to 0 while the lower stays at 1, so a loop from
// lo to hi does not run. Even 1, 1 is corrected here and returns true.
TEST(IntMatrixCore, RangesOfASparseMatrixWithoutSizeAreEmpty) {
  TIntMatrix m(nullptr, 4);
  for (auto [lo0, hi0, result] : {std::tuple{0, 0, false}, {3, 5, true}, {1, 1, true}}) {
    int32_t lo = lo0, hi = hi0;
    EXPECT_EQ(m.MakeValidColRange(lo, hi), result);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 0);
    lo = lo0;
    hi = hi0;
    EXPECT_EQ(m.MakeValidRowRange(lo, hi), result);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 0);
  }
}

TEST_F(IntMatrixEvents, DenseFill) {
  LoadPlaces(m, 2, 3);
  rec.log.clear();
  m.Fill(-3);
  // Fill reports one change for all six cells, whereas SetVal reports each write.
  EXPECT_EQ(rec.log, (std::vector{EventRecorder::Change(&m)}));
  EXPECT_EQ(CellsOf(m), (Columns{{-3, -3, -3}, {-3, -3, -3}}));
}

TEST_F(IntMatrixEvents, DenseTranspose) {
  LoadPlaces(m, 2, 3);
  rec.log.clear();
  EXPECT_TRUE(m.Transpose());
  // The order is the reverse of Resize: change comes before resize. Cell (2, 1) with 21 moves to
  // (1, 2), and two columns of three become three columns of two.
  EXPECT_EQ(rec.log, (std::vector{EventRecorder::Change(&m), EventRecorder::Resize(&m)}));
  EXPECT_EQ(CellsOf(m), (Columns{{11, 21}, {12, 22}, {13, 23}}));
}

TEST_F(IntMatrixEvents, HugeDenseResizeFailsWithoutChangeOrEvent) {
  LoadPlaces(m, 2, 3);
  rec.log.clear();
  // Sizes beyond what any address space holds (a merely huge request would
  // stop a sanitizer build instead of failing the allocation).
  for (auto size : {std::pair{2147483647, 2147483647}, std::pair{1610612736, 2147483647}}) {
    // At four bytes per value the requests come to almost 2^64 and to 3 * 2^62 bytes. Both fit an
    // unsigned 64-bit size but not a signed one, and both must end in the component's own
    // exception.
    try {
      m.Resize(size.first, size.second);
      FAIL() << "no exception";
    } catch (const EOrvoMatrixError& e) {
      EXPECT_EQ(e.Message, kNoMemory);
    }
  }
  // The old cells must survive a failed allocation, so nothing may be released or resized before
  // the new memory is there.
  EXPECT_EQ(CellsOf(m), (Columns{{11, 12, 13}, {21, 22, 23}}));
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(IntMatrixEvents, PercDoneNamesTheMatrix) {
  std::vector<std::pair<rtl::TObject*, int32_t>> seen;
  m.PercDone(nullptr, 5);  // unassigned: nothing
  m.OnPercentDone = [&](rtl::TObject* s, int32_t p) { seen.emplace_back(s, p); };
  TIntMatrix other(nullptr);
  // The handler receives m as its sender, not the object passed in.
  m.PercDone(&other, 42);
  EXPECT_EQ(seen, (std::vector<std::pair<rtl::TObject*, int32_t>>{{&m, 42}}));
}

// ---------------------------------------------------------------- cloning

TEST_F(IntMatrixEvents, DenseCloneCopiesCellsNotIdentity) {
  TIntMatrix src(nullptr);
  LoadPlaces(src, 3, 2);
  src.SetDataID("source");
  m.SetDataID("mine");
  m.Clone(&src);
  EXPECT_EQ(CellsOf(m), CellsOf(src));
  EXPECT_EQ(m.DataID(), "mine");
  // Resize's events, one change per cell, one more change.
  std::vector<std::string> want{"resize", "change"};
  // Going from 1 x 1 to 3 x 2 gives the first resize and change; six cells and the closing change
  // add seven more, nine events in all.
  want.insert(want.end(), 6 + 1, "change");
  EXPECT_EQ(Names(), want);
  EXPECT_FALSE(src.OnChange);
}

TEST_F(IntMatrixEvents, CloneAcrossStorageModesDoesNothing) {
  LoadPlaces(m, 2, 2);
  TIntMatrix sparse(nullptr, 10);
  // Writing beyond the size makes a sparse matrix grow, here to 3 x 3 with a single entry.
  sparse.SetVal(3, 3, 9);
  rec.log.clear();
  m.Clone(&sparse);
  m.Clone(nullptr);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(CellsOf(m), (Columns{{11, 12}, {21, 22}}));
  // The other direction does nothing either: the sparse matrix keeps its one entry and its size.
  sparse.Clone(&m);
  EXPECT_EQ(sparse.NrOfEntries(), 1);
  EXPECT_EQ(sparse.NrOfColumns(), 3);
}

// ---------------------------------------------------------------- block copies

TEST_F(IntMatrixEvents, CopyFromClampsOrdersAndDropsOutside) {
  TIntMatrix src(nullptr);
  LoadPlaces(src, 3, 3);
  // CopyFrom takes the block as column, row, column, row, followed by the target column and row. A
  // dense target keeps its size, so it is sized before the copy.
  m.Resize(3, 3);
  rec.log.clear();
  // Columns (3, 2) and rows (9, 2) become the block 2..3 x 2..3, written
  // from (2, 2): four cells, four changes and one more.
  m.CopyFrom(&src, 3, 9, 2, 2, 2, 2);
  EXPECT_EQ(CellsOf(m), (Columns{{0, 0, 0}, {0, 22, 23}, {0, 32, 33}}));
  EXPECT_EQ(rec.log.size(), 4u + 1u);
  rec.log.clear();
  m.Fill(0);
  rec.log.clear();
  // A destination of (3, 3) keeps only the first source cell of the block.
  m.CopyFrom(&src, 1, 1, 3, 3, 3, 3);
  EXPECT_EQ(CellsOf(m), (Columns{{0, 0, 0}, {0, 0, 0}, {0, 0, 11}}));
  EXPECT_EQ(rec.log.size(), 2u);
  rec.log.clear();
  m.CopyFrom(nullptr, 1, 1, 1, 1, 1, 1);
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(IntMatrixEvents, CopyWithinTheMatrixReadsTheBlockAsItWas) {
  LoadPlaces(m, 4, 1);
  // Shift columns 1..3 one place to the right.
  m.CopyFrom(&m, 1, 1, 3, 1, 2, 1);
  EXPECT_EQ(CellsOf(m), (Columns{{11}, {11}, {21}, {31}}));
  TIntMatrix s(nullptr, 1);
  for (int32_t c = 1; c <= 3; ++c) s.SetVal(c, 1, c);
  // The sparse case also grows from three to four columns while it is being copied from.
  s.CopyFrom(&s, 1, 1, 3, 1, 2, 1);
  EXPECT_EQ(CellsOf(s), (Columns{{1}, {1}, {2}, {3}}));
}

TEST(IntMatrixCore, CopyFromAnEmptySparseMatrixWritesNothing) {
  TIntMatrix empty(nullptr, 4);
  TIntMatrix dense(nullptr);
  dense.SetVal(1, 1, 5);
  TMatrix real(nullptr);
  real.SetVal(1, 1, 2.5);
  int changes = 0;
  dense.OnChange = [&](rtl::TObject*) { ++changes; };
  real.OnChange = [&](rtl::TObject*) { ++changes; };
  // The block clamps to the empty range 1..0, so no cell is written and the closing change is not
  // fired either.
  dense.CopyFrom(&empty, 1, 1, 1, 1, 1, 1);
  real.CopyFrom(&empty, 1, 1, 1, 1, 1, 1);
  EXPECT_EQ(dense.GetVal(1, 1), 5);
  EXPECT_EQ(real.GetVal(1, 1), 2.5);
  EXPECT_EQ(changes, 0);
}

TEST(IntMatrixCore, CopyIntoASparseMatrixGrowsIt) {
  TIntMatrix src(nullptr, 2);
  src.SetVal(2, 2, 7);
  TIntMatrix dest(nullptr, 1);
  // The range 0..5 clamps to 1..2 both ways, so the block lands on columns 3..4 and rows 1..2.
  dest.CopyFrom(&src, 0, 0, 5, 5, 3, 1);
  // Every cell of the block is written, the zeros too.
  EXPECT_EQ(dest.NrOfEntries(), 4);
  EXPECT_EQ(dest.NrOfColumns(), 4);
  EXPECT_EQ(dest.NrOfRows(), 2);
  EXPECT_EQ(dest.GetVal(4, 2), 7);
  EXPECT_EQ(dest.Entry(1), (TSparseEntry{3, 1, 0}));
  // A target beyond the 32-bit range is dropped, not wrapped.
  TIntMatrix far(nullptr, 1);
  // Columns 1..2 of row 2 aim at 2147483647 and one past it. The first target takes the zero of
  // cell (1, 2), while the 7 has no valid column.
  far.CopyFrom(&src, 1, 2, 2, 2, 2147483647, 1);
  EXPECT_EQ(far.NrOfEntries(), 1);
  EXPECT_EQ(far.Entry(1), (TSparseEntry{2147483647, 1, 0}));
}

TEST(IntMatrixCore, RealMatrixCopiesFromAnIntegerMatrix) {
  TIntMatrix src(nullptr);
  LoadPlaces(src, 3, 2);
  // Written as a subtraction because 2147483648 does not fit an int. The smallest int32_t must
  // arrive unchanged as a real value.
  src.SetVal(1, 1, -2147483647 - 1);
  TMatrix dest(nullptr);
  dest.Resize(3, 3);
  std::vector<std::string> log;
  dest.OnChange = [&](rtl::TObject*) { log.push_back("change"); };
  dest.CopyFrom(&src, 0, 2, 9, 1, 2, 2);  // block (1..3, 1..2) from (2, 2)
  EXPECT_EQ(dest.GetVal(2, 2), -2147483648.0);
  EXPECT_EQ(dest.GetVal(2, 3), 12.0);
  EXPECT_EQ(dest.GetVal(3, 2), 21.0);
  EXPECT_EQ(dest.GetVal(3, 3), 22.0);
  EXPECT_EQ(dest.GetVal(1, 1), 0.0);
  // The block has six cells, but source column 3 would land in column 4 of a three-column target,
  // leaving four writes and the closing change.
  EXPECT_EQ(log.size(), 4u + 1u);

  TIntMatrix sparse(nullptr, 3);
  sparse.SetVal(2, 3, 4);
  dest.Fill(9.0);
  // Cells without an entry are copied as zeros and overwrite the 9.0 there; column 3 lies outside
  // the block and keeps it.
  dest.CopyFrom(&sparse, 1, 1, 2, 3, 1, 1);
  for (int32_t c = 1; c <= 2; ++c)
    for (int32_t r = 1; r <= 3; ++r) EXPECT_EQ(dest.GetVal(c, r), c == 2 && r == 3 ? 4.0 : 0.0);
  EXPECT_EQ(dest.GetVal(3, 1), 9.0);
  // The cast selects the version that takes an integer matrix, which a bare nullptr does not name.
  // A null source changes nothing.
  dest.CopyFrom(static_cast<const TIntMatrix*>(nullptr), 1, 1, 1, 1, 1, 1);
  EXPECT_EQ(dest.GetVal(3, 1), 9.0);
}

}  // namespace
}  // namespace orvo
