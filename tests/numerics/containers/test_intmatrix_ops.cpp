// TIntMatrix operations: counting, copies, fills, searches, statistics,
// wrapping arithmetic, products, sorting, mirroring, edge vectors, the
// checksum and the storage each operation accepts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "container_test_support.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_sysutils.h"

namespace orvo {
namespace {

using testing::EventRecorder;
using Columns = std::vector<std::vector<int32_t>>;

// The ends of the int32_t range. The arithmetic tests use them to pin down wrapping modulo 2^32,
// where kMax + 1 is kMin.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The outer index is the column and the inner one the row, both zero-based, while GetVal counts
// from 1. An expected value {{1, 2}, {3, 4}} therefore means column 1 holds 1, 2, which reads as
// the transpose of the usual row layout. Reading through GetVal makes this work for sparse
// matrices too, whose absent cells come back as 0.
Columns CellsOf(const TIntMatrix& m) {
  Columns a(static_cast<size_t>(m.NrOfColumns()));
  for (int32_t c = 1; c <= m.NrOfColumns(); ++c)
    for (int32_t r = 1; r <= m.NrOfRows(); ++r) a[static_cast<size_t>(c - 1)].push_back(m.GetVal(c, r));
  return a;
}

// Sizes the matrix to the columns given and stores them.
void Load(TIntMatrix& m, const Columns& cols) {
  // The first column fixes the number of rows, so cols must not be empty and its columns should be
  // equally long. Sizing has to come before the writes, since a dense matrix ignores a write
  // beyond its size.
  m.Resize(static_cast<int32_t>(cols.size()), static_cast<int32_t>(cols[0].size()));
  for (size_t c = 0; c < cols.size(); ++c)
    for (size_t r = 0; r < cols[c].size(); ++r)
      m.SetVal(static_cast<int32_t>(c + 1), static_cast<int32_t>(r + 1), cols[c][r]);
}

std::vector<int32_t> ElemsOf(const TIntVector& v) {
  std::vector<int32_t> e;
  for (int32_t i = 1; i <= v.NrOfElem(); ++i) e.push_back(v.GetVal(i));
  return e;
}

std::vector<double> ElemsOf(const TVector& v) {
  std::vector<double> e;
  for (int32_t i = 1; i <= v.NrOfElem(); ++i) e.push_back(v.GetVal(i));
  return e;
}

// Supplies one dense and one sparse matrix, named differently so that an exception message shows
// which of them raised it. The recorder is not attached here: a test attaches it after its setup
// writes, which keeps their events out of the log.
class IntMatrixOps : public ::testing::Test {
 protected:
  IntMatrixOps() {
    m.SetName("M");
    s.SetName("S");
  }
  TIntMatrix m{nullptr};
  // The second constructor argument selects sparse storage and gives the step by which the entry
  // list grows.
  TIntMatrix s{nullptr, 4};  // sparse
  EventRecorder rec;
};

// ---------------------------------------------------------------- storage

TEST_F(IntMatrixOps, DenseOnlyOperationsRaiseOnSparseStorage) {
  s.SetVal(2, 2, 3);
  TIntVector v(nullptr);
  TVector dv(nullptr);
  TIntMatrix res(nullptr);
  TBool2DArray mask;
  TInt2DArray ia(2, TIntArray(2, 0));
  TDouble2DArray da(2, TDoubleArray(2, 0.0));
  // Each lambda captures by reference and runs later, inside the loop, so all operations act on
  // the same s. An operation that changed s before raising would be noticed by the two checks
  // after the loop.
  const std::vector<std::pair<const char*, std::function<void()>>> ops = {
      {"CountValues", [&] { s.CountValues(0, 0, 0, 0, 0, 1); }},
      {"CountMaskedZeros", [&] { s.CountMaskedZeros(0, 0, 0, 0, 1); }},
      {"Dichotomize", [&] { s.Dichotomize(0, mask); }},
      {"MeanVec", [&] { s.MeanVec(dimX, &dv); }},
      {"CRCofData", [&] { s.CRCofData(); }},
      {"CopyRowToVec/DestIx", [&] { s.CopyRowToVec(&v, 1, 0, 0, 1); }},
      {"CopyColToVec/DestIx", [&] { s.CopyColToVec(&v, 1, 0, 0, 1); }},
      {"CopyToArray int", [&] { s.CopyToArray(ia, 0, 0, 0, 0, 0, 0); }},
      {"CopyToArray double", [&] { s.CopyToArray(da, 0, 0, 0, 0, 0, 0); }},
      {"DuplicateDataAsArray", [&] { s.DuplicateDataAsArray(ia); }},
      {"FillSerial", [&] { s.FillSerial(1, 1); }},
      {"FindInSortedColumn", [&] { s.FindInSortedColumn(1, true, 1); }},
      {"Subtract", [&] { s.Subtract(&m); }},
      {"SMult", [&] { s.SMult(2); }},
      {"SAdd", [&] { s.SAdd(2); }},
      {"Multiply", [&] { s.Multiply(&m, &res); }},
      {"Multiply by a sparse B", [&] { m.Multiply(&s, &res); }},
      {"EMult by a sparse B", [&] { m.EMult(&s, &res); }},
      {"Multiply vector", [&] { s.Multiply(&v, &v); }},
      {"SortRows", [&] { s.SortRows(1, true, 0, 0, 0, 0); }},
      {"MirrorRows", [&] { s.MirrorRows(); }},
      {"ExchangeColumns", [&] { s.ExchangeColumns(1, 2); }},
  };
  for (const auto& [name, op] : ops) {
    SCOPED_TRACE(name);
    // The message names the matrix the method was called on, not the one with the wrong storage.
    // For the two entries where s is passed to a method of m, the expected name is therefore M.
    const bool byOperand = std::string(name).find("sparse B") != std::string::npos;
    try {
      op();
      // A non-fatal failure, so the remaining operations are still tried; SCOPED_TRACE tells which
      // one did not raise.
      ADD_FAILURE() << "no exception";
    } catch (const EOrvoMatrixError& e) {
      EXPECT_EQ(e.Message, std::string("Component \"") + (byOperand ? "M" : "S") +
                               "\": operation requires dense storage");
    }
  }
  // Nothing was changed on the way.
  EXPECT_EQ(s.NrOfEntries(), 1);
  // Reading the cell back complements the count: an overwritten value would leave the number of
  // entries at 1.
  EXPECT_EQ(s.GetVal(2, 2), 3);
}

// The counterpart of the test above: these operations do not raise on sparse storage but return
// without effect or with a zero result.
TEST_F(IntMatrixOps, GuardedOperationsGiveNeutralResultsOnSparseStorage) {
  s.SetVal(2, 3, 5);
  rec.Attach(s);
  // This is the overload with a cell range. The overload taking just a value does work on sparse
  // storage, where it changes the stored entries.
  s.Fill(0, 0, 0, 0, 9);
  s.FillDiag(9);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(s.GetVal(2, 3), 5);

  // Starting at 7 shows that Find writes both outputs, and does not merely leave them alone when
  // it finds nothing.
  int32_t col = 7, row = 7;
  s.Find(0, 0, 0, 0, 5, col, row);
  EXPECT_EQ(col, 0);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(s.GeometricMean(0, 0, 0, 0), 0.0);
  EXPECT_EQ(s.HarmonicMean(0, 0, 0, 0), 0.0);
  double q1 = 1, q2 = 1, q3 = 1;
  EXPECT_FALSE(s.Quartiles(0, 0, 0, 0, q1, q2, q3));
  // All three started at 1, so a sum of 0 shows that the failing call has reset them.
  EXPECT_EQ(q1 + q2 + q3, 0.0);
  EXPECT_EQ(s.Percentile(50, 0, 0, 0, 0), 0.0);
  EXPECT_EQ(s.Percentile(50, 0, 0, 0, 0, 2), 0.0);
  TVector edge(nullptr);
  edge.Resize(3);
  EXPECT_EQ(s.EdgeVector(orHoriz, eopSum, &edge), -1);
  // The refused call returns -1 and leaves the length of the result vector as it was.
  EXPECT_EQ(edge.NrOfElem(), 3);
}

// ---------------------------------------------------------------- counting, masks, means

TEST_F(IntMatrixOps, CountingTakesColumnPairFirst) {
  // Columns (1, 2), (3, 4), (5, 6).
  Load(m, {{1, 2}, {3, 4}, {5, 6}});
  // A pair of zeros stands for the full range, and the value limits are inclusive: 2, 3, 4 and 5
  // lie within 2..5, which makes four cells.
  EXPECT_EQ(m.CountValues(0, 0, 0, 0, 2, 5), 4);
  EXPECT_EQ(m.CountValues(2, 3, 1, 1, 0, 10), 2);  // cells (2, 1) and (3, 1)
  EXPECT_EQ(m.CountValues(0, 0, 0, 0, 7, 9), 0);
  // Bit 0 clear: the even cells 2, 4, 6.
  EXPECT_EQ(m.CountMaskedZeros(0, 0, 0, 0, 1u), 3);
  // Columns 1..2 of row 2: of 2 and 4 only 2 lacks bit 2.
  EXPECT_EQ(m.CountMaskedZeros(1, 2, 2, 2, 4u), 1);
  // A mask with the sign bit: -1 has every bit set.
  m.SetVal(1, 1, -1);
  EXPECT_EQ(m.CountMaskedZeros(1, 1, 1, 1, 0x80000000u), 0);
}

TEST_F(IntMatrixOps, DichotomizeMarksCellsAboveThreshold) {
  Load(m, {{-1}, {0}, {2}});
  // The mask starts with a wrong size and a 1 in it, so the 3 x 1 result shows that it is resized
  // and rewritten. The comparison is strict: 0 is not above the threshold 0, which leaves the cell
  // 2 as the one marked and counted.
  TBool2DArray mask(1, TBoolArray(1, 1));
  EXPECT_EQ(m.Dichotomize(0, mask), 1);
  EXPECT_EQ(mask, (TBool2DArray{{0}, {0}, {1}}));
}

TEST_F(IntMatrixOps, MeanVecOfColumnsAndRows) {
  Load(m, {{1, 2, 6}, {3, 4, 5}});
  TVector v(nullptr);
  m.MeanVec(dimX, &v);
  // dimX gives one mean per column: (1 + 2 + 6) / 3 = 3 and (3 + 4 + 5) / 3 = 4.
  EXPECT_EQ(ElemsOf(v), (std::vector<double>{3.0, 4.0}));
  m.MeanVec(dimY, &v);
  // dimY gives one mean per row, and the vector grows from 2 to 3 elements: (1 + 3) / 2, (2 + 4) /
  // 2 and (6 + 5) / 2.
  EXPECT_EQ(ElemsOf(v), (std::vector<double>{2.0, 3.0, 5.5}));
  m.MeanVec(dimL, &v);  // not a matrix dimension: nothing
  EXPECT_EQ(v.NrOfElem(), 3);
  // A null result vector must be tolerated; the test passes if the call returns.
  m.MeanVec(dimX, nullptr);
}

// ---------------------------------------------------------------- checksum

TEST_F(IntMatrixOps, CRCofDataHasFourLanes) {
  // The expected text consists of four equal groups of eight digits, one for each lane.
  EXPECT_EQ(m.CRCofData(), "D202EF8DD202EF8DD202EF8DD202EF8D");
  // Column by column, the same bytes as a vector of the cells in that order.
  Load(m, {{1, -2}, {70000, 3}});
  TIntVector v(nullptr);
  v.Resize(4);
  const std::vector<int32_t> order = {1, -2, 70000, 3};
  for (int32_t i = 1; i <= 4; ++i) v.SetVal(i, order[static_cast<size_t>(i - 1)]);
  // Comparing with the vector's checksum fixes the order in which cells are fed in. Going row by
  // row would give 1, 70000, -2, 3 instead.
  EXPECT_EQ(m.CRCofData(), v.CRCofData());
  EXPECT_EQ(m.CRCofData().size(), 32u);
}

// ---------------------------------------------------------------- copies out

TEST_F(IntMatrixOps, CopyLinesToVectorsFromEitherStorage) {
  s.SetVal(1, 2, 4);
  s.SetVal(3, 2, 6);
  TIntVector v(nullptr);
  v.Resize(5);
  // The 9s reveal what the copy does with elements it has no cell for: they become 0 and do not
  // keep their old value.
  v.Fill(9);
  s.CopyRowToVec(&v, 2, 0, 0);
  // The two writes made s 3 columns by 2 rows. Row 2 supplies 4, 0, 6, with the absent cell (2, 2)
  // read as 0, and elements 4 and 5 are cleared.
  EXPECT_EQ(ElemsOf(v), (std::vector<int32_t>{4, 0, 6, 0, 0}));
  s.CopyColToVec(&v, 3, 0, 0);
  EXPECT_EQ(ElemsOf(v), (std::vector<int32_t>{0, 6, 0, 0, 0}));
  // Cut to the vector's length.
  Load(m, {{1, 2, 3}});
  v.Resize(2);
  m.CopyColToVec(&v, 1, 0, 0);
  EXPECT_EQ(ElemsOf(v), (std::vector<int32_t>{1, 2}));
  // From DestIx on; a destination past the vector does nothing.
  v.Resize(4);
  m.CopyColToVec(&v, 1, 2, 3, 3);
  // Rows 2..3 land at elements 3 and 4. Elements 1 and 2, which held 1 and 2 from the copy before,
  // are cleared as well, so the part before DestIx is not preserved.
  EXPECT_EQ(ElemsOf(v), (std::vector<int32_t>{0, 0, 2, 3}));
  m.CopyColToVec(&v, 1, 0, 0, 5);
  EXPECT_EQ(ElemsOf(v), (std::vector<int32_t>{0, 0, 2, 3}));
}

TEST_F(IntMatrixOps, CopyLinesToArraysKeepTheirLength) {
  s.SetVal(2, 1, 8);
  TIntArray a(3, 5);
  s.CopyRowTo1DArray(a, 1, 0, 0, 1);
  // For arrays the destination index counts from 0. Row 1 of s is 0, 8 and goes to a[1] and a[2];
  // a[0] loses its 5 and becomes 0.
  EXPECT_EQ(a, (TIntArray{0, 0, 8}));
  Load(m, {{1, 2, 3}});
  m.CopyColTo1DArray(a, 1, 0, 0, -1);
  // With destination -1 the first value would fall at index -1 and is dropped. The values 2 and 3
  // land at indices 0 and 1, and the last element is cleared.
  EXPECT_EQ(a, (TIntArray{2, 3, 0}));
  m.CopyColTo1DArray(a, 1, 0, 0, 3);  // past the end: untouched
  EXPECT_EQ(a, (TIntArray{2, 3, 0}));
}

TEST_F(IntMatrixOps, CopyToArrayStatusesAndValues) {
  Load(m, {{1, 2}, {3, kMax}});
  TInt2DArray ia(3, TIntArray(3, -1));
  EXPECT_EQ(m.CopyToArray(ia, 0, 0, 0, 0, 1, 1), 0);
  // Unlike the copies to vectors and one-dimensional arrays, this one leaves the elements outside
  // the block alone, as the -1 border shows.
  EXPECT_EQ(ia, (TInt2DArray{{-1, -1, -1}, {-1, 1, 2}, {-1, 3, kMax}}));
  TDouble2DArray da(1, TDoubleArray(1, 0.0));
  EXPECT_EQ(m.CopyToArray(da, 2, 2, 2, 2, 0, 0), 0);
  // A double represents each 32-bit integer exactly, so an exact comparison is right here.
  EXPECT_EQ(da[0][0], 2147483647.0);
  TInt2DArray empty;
  EXPECT_EQ(m.CopyToArray(empty, 0, 0, 0, 0, 0, 0), -1);
  // The bounds run column, row, column, row here, unlike the column pair first of CountValues.
  // Columns 1..3 are asked for, but m has two, and the clamping is reported as -2.
  EXPECT_EQ(m.CopyToArray(ia, 1, 0, 3, 0, 0, 0), -2);  // column bound clamped
  EXPECT_EQ(m.CopyToArray(ia, 0, 2, 0, 1, 0, 0), -3);  // reversed row pair
  EXPECT_EQ(m.CopyToArray(ia, 0, 0, 0, 0, 3, 0), -4);
  TInt2DArray ragged{{0, 0}, {0}};
  // The second array column has room for one of the two rows. A copy cut by the destination gives
  // the same status as a clamped bound.
  EXPECT_EQ(m.CopyToArray(ragged, 0, 0, 0, 0, 0, 0), -2);

  TInt2DArray dup;
  EXPECT_EQ(m.DuplicateDataAsArray(dup), -1);
  // An array with no elements is refused, but one of the wrong shape is not: 1 x 7 is replaced by
  // the 2 x 2 shape of the matrix.
  dup.assign(1, TIntArray(7, 0));
  EXPECT_EQ(m.DuplicateDataAsArray(dup), 0);
  EXPECT_EQ(dup, (TInt2DArray{{1, 2}, {3, kMax}}));
}

// ---------------------------------------------------------------- copies in

TEST_F(IntMatrixOps, CopyFromDoubleArrayRoundsHalvesToEvenAndKeepsLow32Bits) {
  m.Resize(1, 6);
  const TDoubleArray a = {2.5, 3.5, -2.5, 2147483648.0, 4294967297.0, -0.5};
  EXPECT_EQ(m.CopyFromArray(a, 0, 0, 1, 1, true), 0);
  // 2.5 and -2.5 go to the even neighbours 2 and -2, while 3.5 goes to 4. 2147483648 is 2^31,
  // whose low 32 bits read as kMin, and 4294967297 is 2^32 + 1, which leaves 1.
  EXPECT_EQ(CellsOf(m), (Columns{{2, 4, -2, kMin, 1, 0}}));
}

TEST_F(IntMatrixOps, CopyFromArrayWithANaNWritesNothing) {
  m.Resize(3, 1);
  rec.Attach(m);
  // The valid 1.0 stands before the NaN, so the unchanged cells below show that the values are
  // converted before the first one is written.
  EXPECT_THROW(m.CopyFromArray(TDoubleArray{1.0, std::nan(""), 2.0}, 0, 0, 1, 1, false), rtl::EInvalidOp);
  // 1e300 is finite but beyond a 64-bit integer too, so it raises, whereas 2^32 + 1 in the test
  // above is reduced to its low bits.
  EXPECT_THROW(m.CopyFromArray(TDouble2DArray{{1.0}, {1e300}}, 0, 0, 0, 0, 1, 1), rtl::EInvalidOp);
  EXPECT_EQ(CellsOf(m), (Columns{{0}, {0}, {0}}));
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(IntMatrixOps, CopyFromArrayPlacesPositionZeroAtTheDestination) {
  m.Resize(2, 5);
  rec.Attach(m);
  // The reversed pair 4, 2 is put in order and selects positions 2..4. Position 0 corresponds to
  // row 1, so position 2 goes to row 3 and not to the destination cell itself. Each written cell
  // fires one event.
  EXPECT_EQ(m.CopyFromArray(TIntArray{10, 11, 12, 13, 14}, 4, 2, 1, 1, true), 0);
  EXPECT_EQ(CellsOf(m), (Columns{{0, 0, 12, 13, 14}, {0, 0, 0, 0, 0}}));
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "change", "change"}));
  EXPECT_EQ(m.CopyFromArray(TIntArray{}, 0, 0, 1, 1, true), -1);
  // Position 2 does not exist in an array of two elements, so the source range is refused with -4.
  // In the next line the destination column 3 lies outside the two columns, which gives -5.
  EXPECT_EQ(m.CopyFromArray(TIntArray{1, 2}, 0, 2, 1, 1, true), -4);
  EXPECT_EQ(m.CopyFromArray(TIntArray{1, 2}, 0, 0, 3, 1, true), -5);
  // 2-D: cell [c][r] to (DestCol + c, DestRow + r); what falls outside is dropped.
  EXPECT_EQ(m.CopyFromArray(TDouble2DArray{{1.5, 2.5}, {3.4, 4.6}}, 0, 0, 0, 0, 2, 4), 0);
  // 1.5 and 2.5 both round to the even 2 and fill (2, 4) and (2, 5). The second source column
  // would need column 3 and is dropped without affecting the status.
  EXPECT_EQ(CellsOf(m), (Columns{{0, 0, 12, 13, 14}, {0, 0, 0, 2, 2}}));
  EXPECT_EQ(m.CopyFromArray(TInt2DArray{{1}, {2, 3}}, 0, 0, 0, 0, 1, 1), -2);
  EXPECT_EQ(m.CopyFromArray(TInt2DArray{{1, 2}}, 0, 0, 0, 2, 1, 1), -3);
}

TEST_F(IntMatrixOps, CopyFromArrayGrowsASparseMatrix) {
  // A sparse matrix without size has no destination cell.
  EXPECT_EQ(s.CopyFromArray(TIntArray{7, 8, 9}, 0, 0, 1, 1, true), -5);
  s.SetVal(1, 1, 1);
  EXPECT_EQ(s.CopyFromArray(TIntArray{7, 8, 9}, 0, 0, 1, 1, true), 0);
  EXPECT_EQ(s.NrOfRows(), 3);
  // After one stored cell the destination (1, 1) is valid, and the writes below it extend the
  // sparse matrix to three rows.
  EXPECT_EQ(CellsOf(s), (Columns{{7, 8, 9}}));
  // The source cell 0 goes to (1, 3) and replaces the 9; the 5 goes to (2, 3) and adds the second
  // column.
  EXPECT_EQ(s.CopyFromArray(TInt2DArray{{0}, {5}}, 0, 0, 0, 0, 1, 3), 0);
  EXPECT_EQ(s.NrOfColumns(), 2);
  EXPECT_EQ(s.GetVal(2, 3), 5);
}

// ---------------------------------------------------------------- filling

TEST_F(IntMatrixOps, FillBlockDiagonalAndSerial) {
  m.Resize(3, 2);
  rec.Attach(m);
  m.Fill(2, 3, 2, 2, 7);  // columns 2..3 of row 2
  EXPECT_EQ(CellsOf(m), (Columns{{0, 0}, {0, 7}, {0, 7}}));
  // The matrix has 3 columns and 2 rows, so its diagonal ends at (2, 2). The cell (3, 2) keeps its
  // 7.
  m.FillDiag(1);
  EXPECT_EQ(CellsOf(m), (Columns{{1, 0}, {0, 1}, {0, 7}}));
  // Block and diagonal fills fire one event per call, not one per cell.
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "change"}));
  rec.log.clear();
  m.Resize(2, 2);
  // Drops the events of the Resize above, so that the empty log at the end speaks for FillSerial
  // alone.
  rec.log.clear();
  m.FillSerial(1, 1);
  EXPECT_EQ(CellsOf(m), (Columns{{1, 2}, {3, 4}}));
  m.FillSerial(kMax - 1, 1);
  // The series runs down each column and continues at the top of the next. After kMax it wraps to
  // kMin without raising.
  EXPECT_EQ(CellsOf(m), (Columns{{kMax - 1, kMax}, {kMin, kMin + 1}}));
  EXPECT_TRUE(rec.log.empty());
}

// ---------------------------------------------------------------- searches

TEST_F(IntMatrixOps, FindInSortedColumnTakesTheHigherRowOnATie) {
  // Column 1 is a decoy: a search in the wrong column would meet equal values. In column 2 the
  // value 4 is as far from 3 as from 5 and yields row 3, the higher of rows 2 and 3. Values beyond
  // either end yield the first or last row.
  Load(m, {{9, 9, 9, 9}, {1, 3, 5, 7}});
  const std::vector<std::pair<int32_t, int32_t>> cases = {{5, 3}, {4, 3}, {6, 4}, {2, 2}, {-10, 1}, {100, 4}};
  for (const auto& [value, row] : cases) EXPECT_EQ(m.FindInSortedColumn(2, true, value), row) << value;
  Load(m, {{7, 5, 3, 1}});
  // In descending order 4 lies between 5 in row 2 and 3 in row 3, and the tie again goes to the
  // higher row.
  EXPECT_EQ(m.FindInSortedColumn(1, false, 4), 3);
  EXPECT_EQ(m.FindInSortedColumn(1, false, 3), 3);
  EXPECT_EQ(m.FindInSortedColumn(0, true, 3), 0);
  EXPECT_EQ(m.FindInSortedColumn(2, true, 3), 0);
}

TEST_F(IntMatrixOps, FindUsesTheExactDistance) {
  Load(m, {{4, 8}, {6, 5}});
  int32_t c = -1, r = -1;
  m.Find(0, 0, 0, 0, 5, c, r);  // 4 and 6 are farther than 5 itself
  EXPECT_EQ(std::pair(c, r), std::pair(2, 2));
  m.Find(0, 0, 0, 0, 7, c, r);  // 6 and 8 tie: the first in column order
  EXPECT_EQ(std::pair(c, r), std::pair(1, 2));
  m.Find(2, 2, 0, 0, 7, c, r);  // column 2 only (column pair first)
  EXPECT_EQ(std::pair(c, r), std::pair(2, 1));
  // A 32-bit difference would wrap -2147483647 - 2147483647 to 2 and pick the
  // far cell.
  Load(m, {{-kMax, 100}});
  // The exact distances are 4294967294 for the first cell and 2147483547 for the second, so row 2
  // is nearer.
  m.Find(0, 0, 0, 0, kMax, c, r);
  EXPECT_EQ(std::pair(c, r), std::pair(1, 2));
}

// ---------------------------------------------------------------- statistics

TEST_F(IntMatrixOps, SumOfASparseRangeAddsTheEntriesInside) {
  s.SetVal(1, 1, 5);
  s.SetVal(3, 2, 7);
  // The bounds are two corners, column before row: columns 2..3 and rows 1..2. The entry 5 in
  // column 1 is left out.
  EXPECT_EQ(s.Sum(2, 1, 3, 2), 7);
  EXPECT_EQ(s.Sum(0, 0, 0, 0), 12);
  Load(m, {{kMax, 1}, {2, 3}});
  // kMax + 1 + 2 + 3 is 6 past kMax; the first step reaches kMin and the other five give kMin + 5.
  EXPECT_EQ(m.Sum(0, 0, 0, 0), kMin + 5);  // wraps
  EXPECT_EQ(m.Sum(2, 0, 2, 0), 5);
}

TEST_F(IntMatrixOps, TraceOfBothStorages) {
  Load(m, {{1, 2}, {3, 4}});
  EXPECT_EQ(m.Trace(), 5);
  Load(m, {{1, 2, 9}, {3, 4, 9}});
  // Two columns and three rows have no trace, and the result is 0 rather than an exception.
  EXPECT_EQ(m.Trace(), 0);
  Load(m, {{kMax, 0}, {0, 2}});
  EXPECT_EQ(m.Trace(), kMin + 1);
  EXPECT_EQ(s.Trace(), 0);  // no entry
  s.SetVal(1, 1, 5);
  s.SetVal(2, 2, 6);
  s.SetVal(1, 2, 9);
  EXPECT_EQ(s.Trace(), 11);
  s.SetVal(3, 2, 1);  // bounding box 3 x 2: not square
  EXPECT_EQ(s.Trace(), 0);
}

TEST_F(IntMatrixOps, MeanVarCountsAbsentSparseCellsAsZero) {
  s.SetVal(1, 1, 4);
  // The single write left a 1 x 1 matrix. Enlarging it to 2 x 2 adds three absent cells, so n is
  // 4.
  s.Resize(2, 2);
  double mean = -1, var = -1;
  s.MeanVar(0, 0, 0, 0, mean, var);
  EXPECT_DOUBLE_EQ(mean, 1.0);
  EXPECT_DOUBLE_EQ(var, 4.0);  // (16 - 16/4) / 3
  Load(m, {{1, 3}});
  m.MeanVar(0, 0, 0, 0, mean, var);
  EXPECT_EQ(mean, 2.0);
  // The squared deviations of 1 and 3 add up to 2. The expected 1 is 2 / 2, not the 2 / 1 that a
  // divisor of n - 1 would give.
  EXPECT_EQ(var, 1.0);  // fewer than 3 cells
  TIntMatrix empty(nullptr, 1);
  mean = var = -1;
  empty.MeanVar(0, 0, 0, 0, mean, var);
  EXPECT_EQ(mean, 0.0);
  EXPECT_EQ(var, 0.0);
}

TEST_F(IntMatrixOps, GeometricAndHarmonicMeans) {
  Load(m, {{1, 2, 4}});
  // The cube root of 1 * 2 * 4 is 2. The harmonic mean is 3 / (1 + 1/2 + 1/4).
  EXPECT_NEAR(m.GeometricMean(0, 0, 0, 0), 2.0, 1e-15);
  EXPECT_NEAR(m.HarmonicMean(0, 0, 0, 0), 3.0 / 1.75, 1e-15);
  m.SetVal(1, 2, 0);
  // A zero makes the geometric mean 0 but is an error for the harmonic mean, which needs
  // reciprocals.
  EXPECT_EQ(m.GeometricMean(0, 0, 0, 0), 0.0);
  try {
    m.HarmonicMean(0, 0, 0, 0);
    ADD_FAILURE();
  } catch (const EOrvoMatrixError& e) {
    EXPECT_EQ(e.Message, "Component \"M\": negative or zero argument passed to HarmonicMean");
  }
  // The column is now 1, 0, -4. The zero in row 2 must not end the check early, or the negative
  // cell behind it would go unreported.
  m.SetVal(1, 3, -4);
  try {
    m.GeometricMean(0, 0, 0, 0);
    ADD_FAILURE();
  } catch (const EOrvoMatrixError& e) {
    EXPECT_EQ(e.Message, "Component \"M\": negative argument passed to GeometricMean");
  }
}

TEST_F(IntMatrixOps, SkewAndKurtosisOfTwoCellsInBothStorages) {
  Load(m, {{1, 3}});
  s.SetVal(1, 1, 1);
  s.SetVal(2, 1, 3);
  for (const TIntMatrix* x : {&m, &s}) {
    double skew = 9, kurt = 9;
    int32_t n = 0;
    x->SkewKurtIntern(0, 0, 0, 0, skew, kurt, n);
    EXPECT_EQ(skew, 0.0);
    // The mean is 2 and the deviations are -1 and 1, so their fourth powers average 1. The
    // variance with divisor n - 1 is 2, its square 4, and 1/4 - 3 = -2.75. MeanVar would report a
    // variance of 1 for the same cells.
    EXPECT_DOUBLE_EQ(kurt, -2.75);
    EXPECT_EQ(n, 2);
    x->SkewKurtSample(0, 0, 0, 0, skew, kurt);
    EXPECT_EQ(skew, 0.0);
    // Two cells are too few for the sample version. It overwrites the -2.75 of the previous call
    // with 0.
    EXPECT_EQ(kurt, 0.0);
  }
  // Four cells 0, 0, 0, 4: mean 1, deviations -1, -1, -1, 3; s3 = 24, s4 = 84,
  // sd = 2: Skew = 24/4/8, Kurt = 84/4/16 - 3.
  Load(m, {{0, 0}, {0, 4}});
  double skew = 0, kurt = 0;
  m.SkewKurt(0, 0, 0, 0, skew, kurt);
  EXPECT_DOUBLE_EQ(skew, 0.75);
  EXPECT_DOUBLE_EQ(kurt, 84.0 / 64.0 - 3.0);
}

TEST_F(IntMatrixOps, QuartilesAndPercentiles) {
  Load(m, {{1, 2, 3}});
  double q1 = 0, q2 = 0, q3 = 0;
  EXPECT_TRUE(m.Quartiles(0, 0, 0, 0, q1, q2, q3));
  // With three cells the positions (n + 1)p are 1, 2 and 3, so each quartile is a cell and nothing
  // is interpolated.
  EXPECT_EQ(std::vector<double>({q1, q2, q3}), (std::vector<double>{1, 2, 3}));
  // Nine cells sorted 0 0 1 2 3 4 5 6 7: pos (n+1)p = 2.5, 5, 7.5.
  Load(m, {{7, 6, 5}, {4, 3, 2}, {1, 0, 0}});
  EXPECT_TRUE(m.Quartiles(0, 0, 0, 0, q1, q2, q3));
  // Position 2.5 lies between the second and third values, 0 and 1, giving 0.5; position 7.5 lies
  // between 5 and 6, giving 5.5.
  EXPECT_EQ(std::vector<double>({q1, q2, q3}), (std::vector<double>{0.5, 3, 5.5}));

  Load(m, {{4, 2}, {3, 1}});
  // Unlike the quartiles, a percentile is one of the cells: for 1, 2, 3, 4 the 50th is 3, not 2.5.
  // A percentage above 100 counts as 100.
  EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0), 3.0);
  EXPECT_EQ(m.Percentile(0, 0, 0, 0, 0), 1.0);
  EXPECT_EQ(m.Percentile(100, 0, 0, 0, 0), 4.0);
  EXPECT_EQ(m.Percentile(150, 0, 0, 0, 0), 4.0);
  EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 4), 3.0);  // sample as large as the block: exact
  EXPECT_EQ(m.Percentile(50, 2, 0, 2, 0), 3.0);     // column 2 holds 3 and 1
  // A sampled block of zeros gives 0 through the zero shortcut.
  m.Resize(10, 10);
  m.Fill(0, 0, 0, 0, 0);
  // The sample of 5 is smaller than the 100 cells, so sampling is in play. Equal cells make the
  // expected value independent of which ones are drawn.
  EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 5), 0.0);
}

TEST_F(IntMatrixOps, MinMaxStartsAtTheSymmetricLimits) {
  Load(m, {{kMin}});
  int32_t lo = 0, hi = 0;
  m.MinMax(0, 0, 0, 0, lo, hi);
  EXPECT_EQ(lo, kMin);
  // The search for the maximum starts at -kMax, and kMin is below that, so a matrix holding just
  // kMin reports a maximum that is not one of its cells.
  EXPECT_EQ(hi, -kMax);
  Load(m, {{3, -1}, {8, 2}});
  m.MinMax(0, 0, 0, 0, lo, hi);
  EXPECT_EQ(std::pair(lo, hi), std::pair(-1, 8));
  // Sparse: only the stored entries, absent zeros take no part.
  s.SetVal(1, 1, 5);
  s.SetVal(3, 3, 9);
  s.MinMax(0, 0, 0, 0, lo, hi);
  EXPECT_EQ(std::pair(lo, hi), std::pair(5, 9));
  s.MinMax(2, 1, 3, 2, lo, hi);
  // No entry lies in this range, so the starting values come back, with the minimum above the
  // maximum.
  EXPECT_EQ(std::pair(lo, hi), std::pair(kMax, -kMax));
}

// ---------------------------------------------------------------- arithmetic

TEST_F(IntMatrixOps, AddTakesDenseOrSparseOperands) {
  Load(m, {{1, 2}, {3, 4}});
  TIntMatrix other(nullptr);
  Load(other, {{10, 20}, {30, 40}});
  rec.Attach(m);
  EXPECT_TRUE(m.Add(&other));
  EXPECT_EQ(CellsOf(m), (Columns{{11, 22}, {33, 44}}));
  // s is 2 x 1 and thus smaller than m. A sparse operand need not match in size as long as its
  // entries lie inside, whereas a dense one must.
  s.SetVal(2, 1, 100);
  EXPECT_TRUE(m.Add(&s));
  EXPECT_EQ(CellsOf(m), (Columns{{11, 22}, {133, 44}}));
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "change"}));
  // Sparse entries beyond this matrix, other sizes, nil, a sparse target: false.
  s.SetVal(3, 1, 1);
  rec.log.clear();
  // The entry (2, 1) would still fit, but (3, 1) does not. The unchanged cells checked below show
  // that nothing is added when one entry is outside.
  EXPECT_FALSE(m.Add(&s));
  other.Resize(3, 2);
  EXPECT_FALSE(m.Add(&other));
  EXPECT_FALSE(m.Add(nullptr));
  EXPECT_FALSE(s.Add(&m));
  EXPECT_EQ(CellsOf(m), (Columns{{11, 22}, {133, 44}}));
  EXPECT_TRUE(rec.log.empty());
  // An empty sparse matrix adds nothing and succeeds.
  TIntMatrix none(nullptr, 1);
  EXPECT_TRUE(m.Add(&none));
}

TEST_F(IntMatrixOps, ElementArithmeticWrapsIn32Bits) {
  Load(m, {{65536, 3}, {kMax, -5}});
  TIntMatrix other(nullptr);
  Load(other, {{1, 4}, {-1, 5}});
  EXPECT_TRUE(m.Subtract(&other));
  // kMax - (-1) is one past the upper limit and wraps to kMin; the other cells stay in range.
  EXPECT_EQ(CellsOf(m), (Columns{{65535, -1}, {kMin, -10}}));
  other.Resize(1, 1);
  EXPECT_FALSE(m.Subtract(&other));
  EXPECT_FALSE(m.Subtract(nullptr));
  Load(m, {{65536, 3}});
  m.SMult(65536);
  // 65536 * 65536 is 2^32, whose low 32 bits are 0.
  EXPECT_EQ(CellsOf(m), (Columns{{0, 196608}}));
  Load(m, {{kMax, 1}});
  m.SAdd(1);
  EXPECT_EQ(CellsOf(m), (Columns{{kMin, 2}}));
}

// ---------------------------------------------------------------- products

TEST_F(IntMatrixOps, MatrixProductsAndTheirEvents) {
  // A: 2 columns x 3 rows, rows (1 2), (3 4), (5 6); B: 4 columns x 2 rows,
  // rows (1 0 2 1), (0 1 1 -1).
  Load(m, {{1, 3, 5}, {2, 4, 6}});
  TIntMatrix b(nullptr), res(nullptr);
  Load(b, {{1, 0}, {0, 1}, {2, 1}, {1, -1}});
  EventRecorder resRec;
  resRec.Attach(res);
  rec.Attach(m);
  ASSERT_TRUE(m.Multiply(&b, &res));
  // Rows of A x B: (1 2 4 -1), (3 4 10 -1), (5 6 16 -1).
  EXPECT_EQ(CellsOf(res), (Columns{{1, 3, 5}, {2, 4, 6}, {4, 10, 16}, {-1, -1, -1}}));
  // The left operand fires a change event although its cells stay as they are.
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change"}));
  EXPECT_EQ(resRec.Names().size(), 2u + 12u);  // resize events, then one per cell
  EXPECT_EQ(resRec.Names().front(), "resize");

  TIntMatrix wrong(nullptr);
  Load(wrong, {{1, 2, 3}, {4, 5, 6}});
  rec.log.clear();
  // m has 2 columns and wrong has 3 rows, so the inner sizes differ and the product is refused
  // without an event.
  EXPECT_FALSE(m.Multiply(&wrong, &res));
  EXPECT_FALSE(m.Multiply(&b, nullptr));
  EXPECT_TRUE(rec.log.empty());

  // A x A': 3 x 3, (r, s) = row r . row s.
  ASSERT_TRUE(m.MultiplyTransposed(&m, &res));
  EXPECT_EQ(CellsOf(res), (Columns{{5, 11, 17}, {11, 25, 39}, {17, 39, 61}}));
  // A' x A: 2 x 2.
  ASSERT_TRUE(m.TransposeAndMultiply(&m, &res));
  EXPECT_EQ(CellsOf(res), (Columns{{35, 44}, {44, 56}}));
  // Cell-wise, with the result being the left operand.
  ASSERT_TRUE(m.EMult(&m, &m));
  EXPECT_EQ(CellsOf(m), (Columns{{1, 9, 25}, {4, 16, 36}}));
  EXPECT_FALSE(m.EMult(&b, &res));
}

TEST_F(IntMatrixOps, ProductSumsWrapIn32Bits) {
  Load(m, {{65536}, {65536}});  // one row (65536 65536)
  TIntMatrix b(nullptr), res(nullptr);
  Load(b, {{32768, 32768}});  // one column (32768, 32768)
  ASSERT_TRUE(m.Multiply(&b, &res));
  EXPECT_EQ(CellsOf(res), (Columns{{0}}));  // 2^31 + 2^31 wraps to 0
}

TEST_F(IntMatrixOps, MatrixTimesVector) {
  // 2 columns x 3 rows: rows (1 4), (2 5), (3 6).
  Load(m, {{1, 2, 3}, {4, 5, 6}});
  TIntVector vec(nullptr), res(nullptr);
  vec.Resize(2);
  vec.Fill(1);
  rec.Attach(m);
  ASSERT_TRUE(m.Multiply(&vec, &res));
  // The vector needs one element per column, and the result has one per row: 1 + 4, 2 + 5 and 3 +
  // 6.
  EXPECT_EQ(ElemsOf(res), (std::vector<int32_t>{5, 7, 9}));
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change"}));
  vec.Resize(3);
  vec.SetVal(1, 1);
  vec.SetVal(2, 0);
  vec.SetVal(3, -1);
  EXPECT_FALSE(m.Multiply(&vec, &res));
  rec.log.clear();
  // The transposed product needs one element per row, so the vector refused just before now fits:
  // 1 - 3 = -2 and 4 - 6 = -2.
  ASSERT_TRUE(m.TransposeAndMultiply(&vec, &res));
  EXPECT_EQ(ElemsOf(res), (std::vector<int32_t>{-2, -2}));
  // Unlike Multiply, the transposed product fires no event on the matrix.
  EXPECT_TRUE(rec.log.empty());
  EXPECT_FALSE(m.TransposeAndMultiply(nullptr, &res));
}

// ---------------------------------------------------------------- reordering

TEST_F(IntMatrixOps, SortRowsReportsEachExchange) {
  Load(m, {{3, 1, 2}, {30, 10, 20}});
  rec.Attach(m);
  m.SortRows(1, true, 0, 0, 0, 0);
  EXPECT_EQ(CellsOf(m), (Columns{{1, 2, 3}, {10, 20, 30}}));
  // The key column 3 1 2 becomes 1 3 2 by exchanging rows 1 and 2, then 1 2 3 by exchanging rows 2
  // and 3. Column 2 follows its key, and a single change event closes the sort.
  EXPECT_EQ(rec.log, (std::vector<testing::EventEntry>{EventRecorder::Exchange(&m, 2, 1, 2, 1, 2),
                                                       EventRecorder::Exchange(&m, 2, 2, 3, 1, 2),
                                                       EventRecorder::Change(&m)}));
  // Descending by row 2, moving only row 1: the key row moves along.
  Load(m, {{1, 5}, {2, 9}, {3, 7}});
  rec.log.clear();
  // The keys 5, 9, 7 in descending order bring the columns into the order 2, 3, 1.
  m.SortCols(2, false, 0, 1, 0, 1);
  EXPECT_EQ(CellsOf(m), (Columns{{2, 9}, {3, 7}, {1, 5}}));
  EXPECT_EQ(rec.log.front().args[0], 1);
  m.SortRows(5, true, 0, 0, 0, 0);  // key outside: nothing
  EXPECT_EQ(CellsOf(m), (Columns{{2, 9}, {3, 7}, {1, 5}}));
}

TEST_F(IntMatrixOps, MirrorsAndExchanges) {
  Load(m, {{1, 2, 3}, {4, 5, 6}});
  rec.Attach(m);
  m.MirrorRows();
  EXPECT_EQ(CellsOf(m), (Columns{{3, 2, 1}, {6, 5, 4}}));
  m.MirrorColumns();
  EXPECT_EQ(CellsOf(m), (Columns{{6, 5, 4}, {3, 2, 1}}));
  m.ExchangeRows(1, 3);
  EXPECT_EQ(CellsOf(m), (Columns{{4, 5, 6}, {1, 2, 3}}));
  m.ExchangeColumns(1, 2);
  EXPECT_EQ(CellsOf(m), (Columns{{1, 2, 3}, {4, 5, 6}}));
  // Each of the four calls fired exactly one event, whatever the number of cells moved.
  EXPECT_EQ(rec.Names().size(), 4u);
  m.ExchangeColumns(1, 3);  // outside: nothing, no event
  EXPECT_EQ(rec.Names().size(), 4u);
  // One row: only OnChange.
  Load(m, {{7}, {8}});
  rec.log.clear();
  m.MirrorRows();
  EXPECT_EQ(CellsOf(m), (Columns{{7}, {8}}));
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change"}));
}

// ---------------------------------------------------------------- edge vectors

TEST_F(IntMatrixOps, EdgeVectorsTakeZeroBasedIndices) {
  // 3 columns x 2 rows: rows (2 4 6), (8 10 12).
  Load(m, {{2, 8}, {4, 10}, {6, 12}});
  TVector edge(nullptr);
  // One call and its outcome. A status of -2 means that some indices did not exist; they are
  // skipped and the others are still evaluated.
  struct Case {
    TOrientation orient;
    TEdgeOp op;
    TIntArray index;
    int32_t status;
    std::vector<double> expected;
  };
  // The mean divides by the full number of rows or columns, not by the number selected: row 0
  // alone gives 2/2, 4/2 and 6/2. In {1, 2} the row 2 does not exist, which leaves 8, 10, 12. In
  // {2, -1, 0} columns 0 and 2 remain, with the minima 2 and 8. An empty list selects everything.
  const std::vector<Case> cases = {
      {orHoriz, eopMean, {0}, 0, {1, 2, 3}},  // the first row over the 2 rows
      {orHoriz, eopSum, {}, 0, {10, 14, 18}},
      {orHoriz, eopMax, {1, 2}, -2, {8, 10, 12}},
      {orVert, eopMin, {2, -1, 0}, -2, {2, 8}},
      {orVert, eopMean, {1}, 0, {4.0 / 3, 10.0 / 3}},
      {orVert, eopStdDev, {}, 0, {2, 2}},
      {orHoriz, eopStdDev, {}, 0, {0, 0, 0}},  // fewer than 3 values
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.orient) << "/" << int(c.op));
    EXPECT_EQ(m.EdgeVector(c.orient, c.op, c.index, &edge), c.status);
    const std::vector<double> got = ElemsOf(edge);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], c.expected[i]);
  }
  EXPECT_EQ(m.EdgeVector(orVert, eopSum, nullptr), -1);
  // An orientation outside the enumeration is refused like a null result vector.
  EXPECT_EQ(m.EdgeVector(static_cast<TOrientation>(7), eopSum, &edge), -1);
}

TEST_F(IntMatrixOps, EdgeVectorStdDevOfLargeCellsIsExact) {
  // Squares beyond 32 bits: 100000, 200000, 300000 have a standard deviation
  // of exactly 100000.
  Load(m, {{100000, 200000, 300000}});
  TVector edge(nullptr);
  EXPECT_EQ(m.EdgeVector(orHoriz, eopStdDev, &edge), 0);
  // The squared deviations sum to 2 * 10^10; divided by n - 1 = 2 this is 10^10, whose root is
  // 100000.
  EXPECT_EQ(ElemsOf(edge), (std::vector<double>{100000.0}));
}

}  // namespace
}  // namespace orvo
