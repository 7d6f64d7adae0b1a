// TMatrix copies: to and from vectors, arrays and matrices, with their
// status codes, bases and range rules.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "container_test_support.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_sysutils.h"

namespace orvo {
namespace {

using testing::EventRecorder;
using Columns = std::vector<std::vector<double>>;

// Checks which cells TMatrix copies move, and what happens at the edges of a range. Most tests
// load cells that name their own place, run a table of copy calls, and compare the whole
// destination with a literal, so stray writes show up as well as wrong values. Matrix and vector
// positions count from 1 while array positions count from 0, which is why the same offset means
// different things from table to table. Tables that share a matrix or vector reset it in the loop
// before the operation runs.
constexpr int32_t kMaxInt = 2147483647;

// The outer index is the column, so an expected literal such as {{11, 12}, {21, 22}} reads column
// by column, not as rows on a page. Columns shift from the matrix's 1-based numbers to 0-based
// slots here.
Columns CellsOf(const TMatrix& m) {
  Columns a(static_cast<size_t>(m.NrOfColumns()));
  for (int32_t c = 1; c <= m.NrOfColumns(); ++c)
    for (int32_t r = 1; r <= m.NrOfRows(); ++r) a[static_cast<size_t>(c - 1)].push_back(m.GetVal(c, r));
  return a;
}

// A cell holds 10 * column + row, so 32 can only have come from column 3, row 2. This stays
// unambiguous while there are fewer than 10 rows.
void LoadPlaces(TMatrix& m, int32_t cols, int32_t rows) {
  m.Resize(cols, rows);
  for (int32_t c = 1; c <= cols; ++c)
    for (int32_t r = 1; r <= rows; ++r) m.SetVal(c, r, 10 * c + r);
}

std::vector<double> Values(const TVector& v) {
  std::vector<double> r;
  for (int32_t i = 1; i <= v.NrOfElem(); ++i) r.push_back(v.GetVal(i));
  return r;
}

// The preset value separates two outcomes in the tables: 0 means that the copy cleared the
// element, the preset itself means that the copy never touched the vector.
void Preset(TVector& v, int32_t n, double value) {
  v.Resize(n);
  v.Fill(value);
}

TEST(MatrixCopyOut, RowsAndColumnsToVectors) {
  TMatrix m(nullptr);
  LoadPlaces(m, 3, 2);
  TVector v(nullptr);
  struct Case {
    std::string name;
    int32_t size;
    std::function<void()> op;
    std::vector<double> want;
  };
  // When at least one target lies inside the vector, the elements that receive nothing become 0;
  // when none does, all the 9s stay. With DestIx -1 the row 11, 21, 31 aims at elements -1, 0 and
  // 1, so just 31 arrives. With DestIx -2 the last target is 0, and the vector is left alone.
  const std::vector<Case> cases = {
      {"whole row into a longer vector", 5, [&] { m.CopyRowToVec(&v, 2, 0, 0); }, {12, 22, 32, 0, 0}},
      {"row shortened to the vector", 2, [&] { m.CopyRowToVec(&v, 2, 0, 0); }, {12, 22}},
      {"row clamped", 3, [&] { m.CopyRowToVec(&v, 9, 2, 3); }, {22, 32, 0}},
      {"column", 3, [&] { m.CopyColToVec(&v, 3, 0, 0); }, {31, 32, 0}},
      {"row at DestIx", 4, [&] { m.CopyRowToVec(&v, 1, 1, 3, 3); }, {0, 0, 11, 21}},
      {"row at a DestIx below 1", 4, [&] { m.CopyRowToVec(&v, 1, 1, 3, -1); }, {31, 0, 0, 0}},
      {"row past the vector", 4, [&] { m.CopyRowToVec(&v, 1, 1, 3, 5); }, {9, 9, 9, 9}},
      {"row ending before 1", 4, [&] { m.CopyRowToVec(&v, 1, 1, 3, -2); }, {9, 9, 9, 9}},
      {"column at DestIx", 3, [&] { m.CopyColToVec(&v, 2, 0, 0, 2); }, {0, 21, 22}},
      {"column at the largest DestIx", 3, [&] { m.CopyColToVec(&v, 2, 0, 0, kMaxInt); }, {9, 9, 9}},
      {"column at the smallest DestIx", 3,
       [&] { m.CopyColToVec(&v, 2, 0, 0, -kMaxInt - 1); }, {9, 9, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Preset(v, c.size, 9);
    c.op();
    EXPECT_EQ(Values(v), c.want);
  }
  // A null destination has to be tolerated in both forms; there is nothing to compare, so
  // returning normally is the whole check.
  m.CopyRowToVec(nullptr, 1, 0, 0);
  m.CopyColToVec(nullptr, 1, 0, 0, 1);
}

TEST(MatrixCopyOut, OneDimensionalArrays) {
  TMatrix m(nullptr);
  LoadPlaces(m, 3, 2);
  struct Case {
    std::string name;
    std::function<void(TDoubleArray&)> op;
    TDoubleArray before, after;
  };
  // DestIx is a 0-based array position here, so 0 is a valid start and -1 loses just the first
  // value: 11 aims at -1 and 12 lands in d[0]. At -2 the second value still aims at -1, so the 9s
  // survive. A reversed pair is put in order first: columns 3..2 of row 1 give 21, 31.
  const std::vector<Case> cases = {
      {"column", [&](TDoubleArray& d) { m.CopyColTo1DArray(d, 1, 1, 2, 1); }, {9, 9, 9, 9}, {0, 11, 12, 0}},
      {"column cut at the end", [&](TDoubleArray& d) { m.CopyColTo1DArray(d, 1, 0, 0, 3); },
       {9, 9, 9, 9}, {0, 0, 0, 11}},
      {"column from a negative DestIx", [&](TDoubleArray& d) { m.CopyColTo1DArray(d, 1, 0, 0, -1); },
       {9, 9, 9, 9}, {12, 0, 0, 0}},
      {"DestIx past the end", [&](TDoubleArray& d) { m.CopyColTo1DArray(d, 1, 0, 0, 4); },
       {9, 9, 9, 9}, {9, 9, 9, 9}},
      {"last target below 0", [&](TDoubleArray& d) { m.CopyColTo1DArray(d, 1, 0, 0, -2); },
       {9, 9, 9, 9}, {9, 9, 9, 9}},
      {"empty", [&](TDoubleArray& d) { m.CopyRowTo1DArray(d, 1, 0, 0, 0); }, {}, {}},
      {"row", [&](TDoubleArray& d) { m.CopyRowTo1DArray(d, 2, 0, 0, 0); }, {9, 9}, {12, 22}},
      {"row with reversed pair", [&](TDoubleArray& d) { m.CopyRowTo1DArray(d, 1, 3, 2, 1); },
       {9, 9, 9, 9}, {0, 21, 31, 0}},
      {"row at the largest DestIx", [&](TDoubleArray& d) { m.CopyRowTo1DArray(d, 1, 0, 0, kMaxInt); },
       {9, 9}, {9, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The operation writes into its argument, and the table is const, so it works on a copy.
    TDoubleArray d = c.before;
    c.op(d);
    EXPECT_EQ(d, c.after);
  }
}

TEST(MatrixCopyOut, DuplicateDataAsArray) {
  TMatrix m(nullptr);
  LoadPlaces(m, 2, 3);
  TDouble2DArray d;
  // An array without any column is refused with -1 and left empty. After the reassignment below,
  // the call succeeds and gives the array the matrix's full shape, 2 columns of 3 rows.
  EXPECT_EQ(m.DuplicateDataAsArray(d), -1);
  EXPECT_TRUE(d.empty());
  d = {{}};
  EXPECT_EQ(m.DuplicateDataAsArray(d), 0);
  EXPECT_EQ(d, (TDouble2DArray{{11, 12, 13}, {21, 22, 23}}));
}

TEST(MatrixCopyOut, CopyToArrayStatusTable) {
  TMatrix m(nullptr);
  LoadPlaces(m, 3, 3);
  // No loaded cell is -1, so a -1 left in the result marks a place that was not written.
  const TDouble2DArray blank(3, TDoubleArray(3, -1));
  struct Case {
    std::string name;
    TDouble2DArray dest;
    int32_t loCol, loRow, hiCol, hiRow, destCol, destRow;
    int32_t status;
    TDouble2DArray after;
  };
  // Four zero bounds select the whole matrix, but a 0 beside a nonzero partner is an error: rows
  // 0..1 give -3. Reversed columns are swapped, whereas reversed rows are refused. Source bounds
  // are judged before the destination, columns first, so the case with everything outside reports
  // -2. In the offset case column 1 goes to d[2] from index 1, and column 2 would need d[3], so it
  // is dropped with status 0.
  const std::vector<Case> cases = {
      {"whole", blank, 0, 0, 0, 0, 0, 0, 0, {{11, 12, 13}, {21, 22, 23}, {31, 32, 33}}},
      {"block at an offset, cut at the end", blank, 1, 1, 2, 2, 2, 1, 0,
       {{-1, -1, -1}, {-1, -1, -1}, {-1, 11, 12}}},
      {"reversed columns are swapped", blank, 3, 1, 2, 1, 0, 0, 0,
       {{21, -1, -1}, {31, -1, -1}, {-1, -1, -1}}},
      {"empty", {}, 0, 0, 0, 0, 0, 0, -1, {}},
      {"empty first column", {{}}, 0, 0, 0, 0, 0, 0, -1, {{}}},
      {"ragged", {{-1, -1}, {-1}}, 0, 0, 0, 0, 0, 0, -2, {{-1, -1}, {-1}}},
      {"column outside", blank, 1, 1, 4, 1, 0, 0, -2, blank},
      {"row outside", blank, 1, 0, 1, 1, 0, 0, -3, blank},
      {"reversed rows", blank, 1, 3, 1, 2, 0, 0, -3, blank},
      {"column and row outside: first wins", blank, 1, 1, 5, 5, 9, 9, -2, blank},
      {"DestCol outside", blank, 1, 1, 1, 1, 3, 0, -4, blank},
      {"DestRow negative", blank, 1, 1, 1, 1, 0, -1, -4, blank},
      {"DestCol at the largest int", blank, 1, 1, 1, 1, kMaxInt, 0, -4, blank},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDouble2DArray d = c.dest;
    EXPECT_EQ(m.CopyToArray(d, c.loCol, c.loRow, c.hiCol, c.hiRow, c.destCol, c.destRow), c.status);
    // Compared after failures too: a negative status must leave the array exactly as it was.
    EXPECT_EQ(d, c.after);
  }
}

TEST(MatrixCopyOut, CopyToIntegerArrayClampsAndRoundsHalvesToEven) {
  TMatrix m(nullptr);
  m.Resize(1, 6);
  const double values[] = {2.5, 3.5, -2.5, 1e12, -1e12, -0.4};
  for (int32_t r = 1; r <= 6; ++r) m.SetVal(1, r, values[r - 1]);
  TInt2DArray d(1, TIntArray(6, 7));
  EXPECT_EQ(m.CopyToArray(d, 0, 0, 0, 0, 0, 0), 0);
  // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and values beyond 32 bits
  // stop at the limits. The lower limit is written as a subtraction because 2147483648 does not
  // fit in an int and so cannot simply be negated.
  EXPECT_EQ(d[0], (TIntArray{2, 4, -2, 2147483647, -2147483647 - 1, 0}));

  // The NaN sits in the last row, behind five convertible cells. A copy that stored values while
  // converting would already have changed d[0] when the exception came.
  m.SetVal(1, 6, std::numeric_limits<double>::quiet_NaN());
  d = TInt2DArray(1, TIntArray(6, 7));
  EXPECT_THROW(m.CopyToArray(d, 0, 0, 0, 0, 0, 0), rtl::EInvalidOp);
  EXPECT_EQ(d[0], TIntArray(6, 7));  // nothing written before the fault
}

// ---------------------------------------------------------------- into the matrix

TEST(MatrixCopyIn, FromMatrices) {
  TMatrix m(nullptr), src(nullptr);
  EventRecorder rec;
  // A block of another matrix; bounds clamped (0 becomes 1) and ordered.
  LoadPlaces(src, 3, 3);
  m.Resize(3, 3);
  rec.Attach(m);
  // The bounds are column 3, row 3 to column 2, row 0, which become columns 2..3 and rows 1..3.
  // The block lands at column 2, row 1, the place it had in the source.
  m.CopyFrom(&src, 3, 3, 2, 0, 2, 1);
  EXPECT_EQ(CellsOf(m), (Columns{{0, 0, 0}, {21, 22, 23}, {31, 32, 33}}));
  EXPECT_EQ(rec.Names(), std::vector<std::string>(7, "change"));  // 6 cells, then 1 more

  // Targets near the end of the 32-bit range are dropped, not wrapped.
  rec.log.clear();
  m.CopyFrom(&src, 1, 1, 3, 3, kMaxInt, kMaxInt);
  m.CopyFrom(&src, 1, 1, 3, 3, -kMaxInt - 1, 1);
  EXPECT_EQ(CellsOf(m), (Columns{{0, 0, 0}, {21, 22, 23}, {31, 32, 33}}));
  // Both calls write no cell, yet each still fires its closing change event. The null source below
  // fires nothing, so the count stays at 2.
  EXPECT_EQ(rec.Names(), std::vector<std::string>(2, "change"));
  m.CopyFrom(static_cast<const TMatrix*>(nullptr), 1, 1, 1, 1, 1, 1);
  EXPECT_EQ(rec.log.size(), 2u);
}

TEST(MatrixCopyIn, FromItselfWithOverlappingBlocks) {
  TMatrix m(nullptr);
  m.Resize(1, 4);
  for (int32_t r = 1; r <= 4; ++r) m.SetVal(1, r, r);
  // The source must be read as it was before the call. Copying in place from the top would spread
  // the first value and give 1, 1, 1, 1.
  m.CopyFrom(&m, 1, 1, 1, 3, 1, 2);
  EXPECT_EQ(CellsOf(m), (Columns{{1, 1, 2, 3}}));
  for (int32_t r = 1; r <= 4; ++r) m.SetVal(1, r, r);
  // The opposite shift, where copying from the bottom up would give 4, 4, 4, 4. Neither fixed
  // direction passes both checks.
  m.CopyFrom(&m, 1, 2, 1, 4, 1, 1);
  EXPECT_EQ(CellsOf(m), (Columns{{2, 3, 4, 4}}));
  LoadPlaces(m, 3, 3);
  // Cell (2,2) is both source and target. If it were read after being overwritten with 11, cell
  // (3,3) would get 11 instead of 22.
  m.CopyFrom(&m, 1, 1, 2, 2, 2, 2);
  EXPECT_EQ(CellsOf(m), (Columns{{11, 12, 13}, {21, 11, 12}, {31, 21, 22}}));
}

TEST(MatrixCopyIn, FromVectors) {
  TMatrix m(nullptr);
  TVector v(nullptr);
  v.Resize(4);
  for (int32_t i = 1; i <= 4; ++i) v.SetVal(i, i);
  EventRecorder rec;
  struct Case {
    std::string name;
    std::function<void()> op;
    Columns after;
    size_t events;
  };
  // The event count is one per cell written plus a closing one: elements 2..3 give 3. Cells cut
  // off add none, so four elements along a row with room for two also give 3. dimL and dimT write
  // nothing but still fire the closing event; a null vector fires none.
  const std::vector<Case> cases = {
      {"down a column", [&] { m.CopyFromVec(&v, 2, 3, 2, 1); }, {{0, 0, 0}, {2, 3, 0}, {0, 0, 0}}, 3},
      {"along a row", [&] { m.CopyFromVec(&v, 0, 0, 2, 3, false); }, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, 3},
      {"dimY clamped range", [&] { m.CopyFromVec(dimY, &v, 3, 99, 1, 2); }, {{0, 3, 4}, {0, 0, 0}, {0, 0, 0}}, 3},
      {"dimX reversed", [&] { m.CopyFromVec(dimX, &v, 2, 1, 1, 1); }, {{1, 0, 0}, {2, 0, 0}, {0, 0, 0}}, 3},
      {"dimL", [&] { m.CopyFromVec(dimL, &v, 0, 0, 1, 1); }, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 1},
      {"dimT", [&] { m.CopyFromVec(dimT, &v, 0, 0, 1, 1); }, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 1},
      {"far outside", [&] { m.CopyFromVec(dimX, &v, 0, 0, kMaxInt - 1, 1); }, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 1},
      {"nil", [&] { m.CopyFromVec(dimX, nullptr, 0, 0, 1, 1); }, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m.Resize(3, 3);
    m.Fill(0);
    rec.Attach(m);
    // Resize and Fill may have logged events through the handlers attached in the previous pass,
    // so the log is emptied just before the operation.
    rec.log.clear();
    c.op();
    EXPECT_EQ(CellsOf(m), c.after);
    EXPECT_EQ(rec.log.size(), c.events);
  }
}

TEST(MatrixCopyIn, OneDimensionalArrayStatusTable) {
  TMatrix m(nullptr);
  const TDoubleArray five = {1, 2, 3, 4, 5};
  struct Case {
    std::string name;
    TDoubleArray source;
    int32_t lo, hi, destCol, destRow;
    bool columnWise;
    int32_t status;
    Columns after;
  };
  const Columns zero(2, std::vector<double>(5, 0));
  // Position i goes to the start cell plus i, even when the range begins later: positions 2..4
  // with DestRow 1 fill rows 3..5, not 1..3. The bounds are 0-based, so 5 is already outside an
  // array of five.
  const std::vector<Case> cases = {
      // The destination names where position 0 would go.
      {"positions 2..4 down column 1", five, 2, 4, 1, 1, true, 0, {{0, 0, 3, 4, 5}, {0, 0, 0, 0, 0}}},
      {"whole along row 2, cut at the end", five, 0, 0, 1, 2, false, 0, {{0, 1, 0, 0, 0}, {0, 2, 0, 0, 0}}},
      {"reversed pair is swapped", five, 1, 0, 2, 1, true, 0, {{0, 0, 0, 0, 0}, {1, 2, 0, 0, 0}}},
      {"cut at the end", five, 0, 0, 2, 3, true, 0, {{0, 0, 0, 0, 0}, {0, 0, 1, 2, 3}}},
      {"empty", {}, 0, 0, 1, 1, true, -1, zero},
      {"bound outside", five, 0, 5, 1, 1, true, -4, zero},
      {"negative bound", five, -1, 2, 1, 1, true, -4, zero},
      {"bound outside and DestCol outside: -4 first", five, 0, 9, 9, 1, true, -4, zero},
      {"DestCol outside", five, 0, 4, 3, 1, true, -5, zero},
      {"DestRow 0", five, 0, 4, 1, 0, true, -5, zero},
      {"DestCol at the largest int", five, 0, 4, kMaxInt, 1, false, -5, zero},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m.Resize(2, 5);
    m.Fill(0);
    EXPECT_EQ(m.CopyFromArray(c.source, c.lo, c.hi, c.destCol, c.destRow, c.columnWise), c.status);
    EXPECT_EQ(CellsOf(m), c.after);
  }
  m.Fill(0);
  // The integer form follows the same rule: position 0 goes to row 4 and position 1 to row 5.
  EXPECT_EQ(m.CopyFromArray(TIntArray{7, 8}, 0, 0, 1, 4, true), 0);
  EXPECT_EQ(CellsOf(m), (Columns{{0, 0, 0, 7, 8}, {0, 0, 0, 0, 0}}));
}

TEST(MatrixCopyIn, TwoDimensionalArrayStatusTable) {
  TMatrix m(nullptr);
  const TDouble2DArray src = {{1, 2, 3}, {4, 5, 6}};
  const Columns zero(3, std::vector<double>(3, 0));
  struct Case {
    std::string name;
    TDouble2DArray source;
    int32_t loCol, loRow, hiCol, hiRow, destCol, destRow;
    int32_t status;
    Columns after;
  };
  // Unlike the one-dimensional form, a reversed pair is not swapped here; it copies nothing and
  // still returns 0. Checks run in the order source columns, source rows, destination, so a call
  // that breaks several rules reports the first of them.
  const std::vector<Case> cases = {
      {"whole at the origin", src, 0, 0, 0, 0, 1, 1, 0, {{1, 2, 3}, {4, 5, 6}, {0, 0, 0}}},
      // Array cell [c][r] goes to (DestCol + c, DestRow + r).
      {"block aligned on the array origin", src, 1, 1, 1, 2, 1, 1, 0, {{0, 0, 0}, {0, 5, 6}, {0, 0, 0}}},
      {"cut at the matrix end", src, 0, 0, 0, 0, 2, 2, 0, {{0, 0, 0}, {0, 1, 2}, {0, 4, 5}}},
      {"reversed pair copies nothing", src, 1, 0, 0, 2, 1, 1, 0, zero},
      {"reversed rows copy nothing", src, 0, 2, 1, 1, 1, 1, 0, zero},
      {"empty", {}, 0, 0, 0, 0, 1, 1, -1, zero},
      {"empty first column", {{}}, 0, 0, 0, 0, 1, 1, -1, zero},
      {"ragged", {{1, 2}, {3}}, 0, 0, 0, 0, 1, 1, -2, zero},
      {"column outside", src, 0, 0, 2, 1, 1, 1, -2, zero},
      {"row outside", src, 0, 0, 1, 3, 1, 1, -3, zero},
      {"column and row outside: -2 first", src, -1, 5, 1, 1, 1, 1, -2, zero},
      {"row outside and DestCol outside: -3 first", src, 0, 7, 1, 1, 9, 1, -3, zero},
      {"DestCol outside", src, 0, 0, 0, 0, 4, 1, -5, zero},
      {"DestRow at the largest int", src, 0, 0, 0, 0, 1, kMaxInt, -5, zero},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m.Resize(3, 3);
    m.Fill(0);
    EXPECT_EQ(m.CopyFromArray(c.source, c.loCol, c.loRow, c.hiCol, c.hiRow, c.destCol, c.destRow),
              c.status);
    EXPECT_EQ(CellsOf(m), c.after);
  }
  m.Fill(0);
  // Two columns of one value each, starting at column 2, row 3, fill the last row of columns 2 and
  // 3.
  EXPECT_EQ(m.CopyFromArray(TInt2DArray{{7}, {8}}, 0, 0, 0, 0, 2, 3), 0);
  EXPECT_EQ(CellsOf(m), (Columns{{0, 0, 0}, {0, 0, 7}, {0, 0, 8}}));
}

}  // namespace
}  // namespace orvo
