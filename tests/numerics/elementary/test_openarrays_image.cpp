/*
 * Tests the array functions used on images and masks: drawing shapes, local statistics, flood
 * fill, edge profiles, position lists, colour lookup, masked sums and linearity checks. Most tests
 * walk a table of inputs and expected results and name the failing entry through SCOPED_TRACE.
 * Two-dimensional arrays are addressed as column, then row, which is why literals read as lists of
 * columns. Output parameters are preset to marker values such as 99, 42 or -7, so that a function
 * which resizes, resets or leaves them alone can be told apart. Status codes do not mean the same
 * in each function, so they are pinned function by function.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/Orvo_orvobase.h"
#include "base/Orvo_orvocolors.h"
#include "base/Orvo_univconst.h"
#include "numerics/elementary/Orvo_openarrays.h"

using namespace orvo;

namespace {

constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();
constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();
// EdgeVector reports this value as the minimum, and its negative as the maximum, when the index
// list names no usable cell.
const double kMaxDouble = static_cast<double>(uc_MaxDouble);

// The mask drawn row by row, '#' for True (column c is character c of row r).
std::vector<std::string> Picture(const TBool2DArray& mask) {
  // The number of text rows is taken from the first column, so no later column may be longer.
  // mask[2][0] becomes the third character of the first string.
  std::vector<std::string> rows(mask.empty() ? 0 : mask[0].size(), std::string(mask.size(), '.'));
  for (size_t c = 0; c < mask.size(); ++c)
    for (size_t r = 0; r < mask[c].size(); ++r)
      if (mask[c][r]) rows[r][c] = '#';
  return rows;
}

TBool2DArray EmptyMask(size_t cols, size_t rows) { return TBool2DArray(cols, TBoolArray(rows, 0)); }

// ---------------------------------------------------------------- CreateMaskShape

TEST(CreateMaskShape, Shapes) {
  using Rows = std::vector<std::string>;
  // A circle takes centre column, centre row and radius; a ring takes the centre and two radii,
  // both inclusive. Ellipse and rectangle take left, top, right and bottom, all inclusive. The box
  // {0, 0, 4, 2} has its centre at (2, 1) and half axes 2 and 1: cell (1, 0) gives 0.25 + 1 and
  // stays out. The radius 2147483647 has a square near 4.6e18, far beyond 32 bits, yet must cover
  // the whole mask.
  const struct {
    TShapeKind shape;
    TIntArray params;
    Rows expected;
  } cases[] = {
      {skCircle, {2, 2, 1}, {".....", "..#..", ".###.", "..#..", "....."}},
      // Squared distances 1, 2 and 4 from the centre; the centre stays False.
      {skRing, {2, 2, 2, 1}, {"..#..", ".###.", "##.##", ".###.", "..#.."}},
      {skRing, {2, 2, 0, 0}, {".....", ".....", "..#..", ".....", "....."}},
      {skEllipse, {0, 0, 4, 2}, {"..#..", "#####", "..#..", ".....", "....."}},
      // A box of zero width: the line of cells along the other axis.
      {skEllipse, {2, 0, 2, 4}, {"..#..", "..#..", "..#..", "..#..", "..#.."}},
      {skEllipse, {1, 3, 1, 3}, {".....", ".....", ".....", ".#...", "....."}},
      {skRectangle, {1, 1, 3, 2}, {".....", ".###.", ".###.", ".....", "....."}},
      {skRectangle, {3, 0, 1, 2}, {".....", ".....", ".....", ".....", "....."}},
      // Cells outside the mask are skipped, also for extreme coordinates.
      {skRectangle, {-2, -2, 1, 0}, {"##...", ".....", ".....", ".....", "....."}},
      {skRectangle, {kMinInt, 4, kMaxInt, kMaxInt}, {".....", ".....", ".....", ".....", "#####"}},
      {skCircle, {0, 0, kMaxInt}, {"#####", "#####", "#####", "#####", "#####"}},
      {skCircle, {kMaxInt, kMaxInt, kMaxInt}, {".....", ".....", ".....", ".....", "....."}},
      {skRing, {kMinInt, 0, kMaxInt, kMaxInt}, {".....", ".....", ".....", ".....", "....."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << int(c.shape) << " params "
                                    << testing::PrintToString(c.params));
    TBool2DArray mask = EmptyMask(5, 5);
    // A shape that misses the mask, or a rectangle with crossed sides, is no error: the status is
    // still 0.
    EXPECT_EQ(CreateMaskShape(mask, c.shape, c.params), 0);
    EXPECT_EQ(Picture(mask), c.expected);
  }
}

TEST(CreateMaskShape, AddsToTheMaskWithoutClearingOrResizing) {
  TBool2DArray mask = EmptyMask(4, 3);
  mask[0][0] = 1;
  // The rectangle is clipped at the last column 3 and row 2. The cell set beforehand survives, so
  // shapes can be combined by repeated calls.
  EXPECT_EQ(CreateMaskShape(mask, skRectangle, {2, 1, 9, 9}), 0);
  EXPECT_EQ(Picture(mask), (std::vector<std::string>{"#...", "..##", "..##"}));
}

TEST(CreateMaskShape, Failures) {
  // A wrong number of parameters gives -1 and a negative radius -2. The ring {2, 2, -1} has both
  // faults and yields -1, so the count is tested first.
  const struct {
    TShapeKind shape;
    TIntArray params;
    int32_t status;
  } cases[] = {
      {skCircle, {2, 2}, -1},      {skCircle, {2, 2, 1, 1}, -1}, {skRectangle, {0, 0, 1}, -1},
      {skEllipse, {}, -1},         {skRing, {2, 2, -1}, -1},     {skCircle, {2, 2, -1}, -2},
      {skRing, {2, 2, -1, 2}, -2}, {skRing, {2, 2, 2, -3}, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.params));
    TBool2DArray mask = EmptyMask(5, 5);
    EXPECT_EQ(CreateMaskShape(mask, c.shape, c.params), c.status);
    EXPECT_EQ(mask, EmptyMask(5, 5));
  }
  TBool2DArray ragged{TBoolArray(3, 0), TBoolArray(2, 0)};
  EXPECT_EQ(CreateMaskShape(ragged, skRectangle, {0, 0, 2, 2}), -2);
  EXPECT_EQ(ragged, (TBool2DArray{TBoolArray(3, 0), TBoolArray(2, 0)}));
  TBool2DArray none;
  // An empty mask has nothing to draw on and counts as success, unlike a ragged one.
  EXPECT_EQ(CreateMaskShape(none, skCircle, {0, 0, 3}), 0);
  EXPECT_TRUE(none.empty());
}

// ---------------------------------------------------------------- LocalMean, LocalMedian

TEST(LocalMeanAndMedian, Windows) {
  // The centre value counts once regardless of the limits, and neighbours are added if their index
  // lies within lo..hi. In "low limit" that leaves 3 and 4, mean 3.5. In "clamped limits" cell 0
  // counts twice, as centre and as neighbour: 5 + 5 + 1 + 4 + 2 = 17 over 5 values. An even number
  // of values takes the mean of the middle two as its median.
  const struct {
    const char* what;
    std::vector<int32_t> data;
    int32_t center, half, lo, hi;
    double mean, median;
  } cases[] = {
      {"whole window", {1, 2, 3, 4, 5}, 2, 1, 0, 4, 3.0, 3.0},
      {"low limit", {1, 2, 3, 4, 5}, 2, 1, 2, 4, 3.5, 3.5},
      {"no neighbours", {1, 2, 3, 4, 5}, 2, 0, 0, 4, 3.0, 3.0},
      // The centre value is read at index 4; only the neighbour 7 - 3 = 4 lies in 0..4.
      {"centre beyond the end", {1, 2, 3, 4, 5}, 7, 3, 0, 4, 5.0, 5.0},
      {"median of five", {5, 1, 4, 2, 3}, 2, 2, 0, 4, 3.0, 3.0},
      {"median of three", {5, 1, 4, 2, 3}, 2, 1, 0, 4, 7.0 / 3.0, 2.0},
      {"median of two", {5, 1, 4, 2, 3}, 2, 1, 2, 4, 3.0, 3.0},
      // Limits and half width are clamped to the array; the centre value is read
      // at index 0, the neighbours counted from -1: indices 0, 1, 2 and 3.
      {"clamped limits", {5, 1, 4, 2, 3}, -1, 50, -10, 10, 17.0 / 5.0, 4.0},
      {"limits crossed", {5, 1, 4, 2, 3}, 2, 2, 4, 0, 4.0, 4.0},
      {"extreme centre", {5, 1, 4, 2, 3}, kMinInt, kMaxInt, kMinInt, kMaxInt, 5.0, 5.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The same numbers go through both element types, which must agree, although the integer sums
    // need not divide evenly (7 / 3).
    const TIntArray ints(c.data.begin(), c.data.end());
    const TDoubleArray doubles(c.data.begin(), c.data.end());
    EXPECT_DOUBLE_EQ(LocalMean(ints, c.center, c.half, c.lo, c.hi), c.mean);
    EXPECT_DOUBLE_EQ(LocalMean(doubles, c.center, c.half, c.lo, c.hi), c.mean);
    EXPECT_DOUBLE_EQ(LocalMedian(ints, c.center, c.half, c.lo, c.hi), c.median);
    EXPECT_DOUBLE_EQ(LocalMedian(doubles, c.center, c.half, c.lo, c.hi), c.median);
  }
  // An empty array gives 0.0 and no error, so a caller cannot tell it from a true mean of 0.
  EXPECT_EQ(LocalMean(TIntArray{}, 0, 1, 0, 0), 0.0);
  EXPECT_EQ(LocalMedian(TDoubleArray{}, 0, 1, 0, 0), 0.0);
}

TEST(LocalMeanAndMedian, OnlyTheMedianMakesProgressSteps) {
  const TDoubleArray a{5, 1, 4, 2, 3};
  // ProcStat is global and may already have been advanced, so the test compares with a snapshot
  // instead of a fixed value.
  const double before = ProcStat;
  LocalMean(a, 2, 2, 0, 4);
  EXPECT_EQ(ProcStat, before);
  LocalMedian(a, 2, 2, 0, 4);
  EXPECT_GT(ProcStat, before);
}

TEST(LocalMeanAndMedian, OverflowRaises) {
  const TDoubleArray a{1e308, 1e308, 1e308};
  // The sum of 3e308 exceeds the double range, although the mean itself would fit.
  EXPECT_THROW(LocalMean(a, 1, 1, 0, 2), rtl::EMathError);
  // The low limit 1 leaves two values, so the median has to add them and overflows at 2e308.
  EXPECT_THROW(LocalMedian(a, 1, 1, 1, 2), rtl::EMathError);  // the mean of the middle two
}

// ---------------------------------------------------------------- FloodFillArray

struct Bounds {
  // The members stand in the order of the output parameters, rows before columns and the maximum
  // row first. -7 is no possible index, so an output that was not written can be recognised.
  int32_t maxRow = -7, minRow = -7, minCol = -7, maxCol = -7;
};

// 3 x 3 zeros with ones on the diagonal.
TInt2DArray Diagonal() { return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; }

TEST(FloodFillArray, IntegerRegions) {
  // With four set, cells connect through their sides; otherwise diagonal contact counts too. From
  // (0, 0) the first rule reaches one cell and the second the whole diagonal of three. The result
  // is the number of cells changed, and the bounds enclose exactly those cells.
  const struct {
    int32_t col, row;
    bool four;
    int32_t count;
    TInt2DArray after;
    Bounds bounds;
  } cases[] = {
      {0, 0, true, 1, {{5, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0, 0}},
      {0, 0, false, 3, {{5, 0, 0}, {0, 5, 0}, {0, 0, 5}}, {2, 0, 0, 2}},
      {1, 0, true, 3, {{1, 0, 0}, {5, 1, 0}, {5, 5, 1}}, {1, 0, 1, 2}},
      {1, 0, false, 6, {{1, 5, 5}, {5, 1, 5}, {5, 5, 1}}, {2, 0, 0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.col << "," << c.row << " four " << c.four);
    // The fill works in place, so each case starts from a fresh array.
    TInt2DArray a = Diagonal();
    Bounds b;
    EXPECT_EQ(FloodFillArray(c.col, c.row, 5, c.four, a, b.maxRow, b.minRow, b.minCol, b.maxCol), c.count);
    EXPECT_EQ(a, c.after);
    EXPECT_EQ(b.maxRow, c.bounds.maxRow);
    EXPECT_EQ(b.minRow, c.bounds.minRow);
    EXPECT_EQ(b.minCol, c.bounds.minCol);
    EXPECT_EQ(b.maxCol, c.bounds.maxCol);
  }
}

TEST(FloodFillArray, FailuresChangeNothing) {
  // Filling with the value the seed already has gives -2, because filled and unfilled cells could
  // not be told apart. A seed outside the array gives -1.
  const struct {
    int32_t col, row, value;
    int32_t status;
  } cases[] = {{0, 0, 1, -2}, {3, 0, 5, -1}, {0, 3, 5, -1}, {-1, 0, 5, -1}, {0, kMinInt, 5, -1}};
  for (const auto& c : cases) {
    TInt2DArray a = Diagonal();
    Bounds b;
    EXPECT_EQ(FloodFillArray(c.col, c.row, c.value, true, a, b.maxRow, b.minRow, b.minCol, b.maxCol),
              c.status);
    EXPECT_EQ(a, Diagonal());
    EXPECT_EQ(b.maxRow, -7);
    EXPECT_EQ(b.minCol, -7);
  }
  Bounds b;
  TInt2DArray empty;
  // An empty array contains no seed cell, so it is reported like a seed outside.
  EXPECT_EQ(FloodFillArray(0, 0, 5, true, empty, b.maxRow, b.minRow, b.minCol, b.maxCol), -1);
  TInt2DArray ragged{{0, 0}, {0}};
  EXPECT_EQ(FloodFillArray(0, 0, 5, true, ragged, b.maxRow, b.minRow, b.minCol, b.maxCol), -2);
  EXPECT_EQ(ragged, (TInt2DArray{{0, 0}, {0}}));
}

TEST(FloodFillArray, DoubleToleranceBand) {
  Bounds b;
  // Four columns of one row each. The last value, -0.5, also lies within 0.5 of the seed, but the
  // 0.6 before it blocks the way, so it is not filled.
  TDouble2DArray a{{0.0}, {0.4}, {0.6}, {-0.5}};
  // The new value lies within the band around the seed's value.
  EXPECT_EQ(FloodFillArray(0, 0, 0.5, 0.2, true, a, b.maxRow, b.minRow, b.minCol, b.maxCol), -2);
  // A negative tolerance counts by its size: 0.0 and 0.4 lie within 0.5 of the seed, 0.6 does not.
  EXPECT_EQ(FloodFillArray(0, 0, -0.5, 9.0, true, a, b.maxRow, b.minRow, b.minCol, b.maxCol), 2);
  EXPECT_EQ(a, (TDouble2DArray{{9.0}, {9.0}, {0.6}, {-0.5}}));
  EXPECT_EQ(b.minCol, 0);
  EXPECT_EQ(b.maxCol, 1);
  // The band is taken around the seed's old value, not around the cells filled so far.
  TDouble2DArray chain{{0.0}, {0.3}, {0.6}, {0.9}};
  // Each step of 0.3 is within the tolerance of 0.35, so comparing neighbours with each other
  // would fill all four cells. Measured from 0.0, the fill stops before 0.6.
  EXPECT_EQ(FloodFillArray(0, 0, 0.35, 7.0, true, chain, b.maxRow, b.minRow, b.minCol, b.maxCol), 2);
  EXPECT_EQ(chain, (TDouble2DArray{{7.0}, {7.0}, {0.6}, {0.9}}));
}

TEST(FloodFillArray, LongThinRegionsNeedNoDeepRecursion) {
  // A single column: every scan line is one cell.
  TInt2DArray column(1, TIntArray(1000000, 0));
  Bounds b;
  // A fill that called itself for each cell would nest up to a million calls here and could
  // exhaust the stack.
  EXPECT_EQ(FloodFillArray(0, 0, 3, true, column, b.maxRow, b.minRow, b.minCol, b.maxCol), 1000000);
  EXPECT_EQ(b.maxRow, 999999);
  EXPECT_EQ(b.minRow, 0);
  EXPECT_EQ(column[0][999999], 3);
  // A serpentine path through walls of 1 that leave a gap at alternating ends.
  const int32_t n = 301;
  TInt2DArray maze(n, TIntArray(n, 0));
  // Odd rows are walls. Row 1 is open at the last column, row 3 at column 0, and so on, so the
  // path has to cross the full width between two walls.
  for (int32_t r = 1; r < n; r += 2)
    for (int32_t c = 0; c < n; ++c)
      if (c != ((r / 2) % 2 == 0 ? n - 1 : 0)) maze[c][r] = 1;
  // Of 301 * 301 = 90601 cells, 150 walls take 300 each, which leaves 45601. Reaching that count
  // proves that each gap was passed.
  const int32_t open = n * n - (n / 2) * (n - 1);
  EXPECT_EQ(FloodFillArray(0, 0, 2, true, maze, b.maxRow, b.minRow, b.minCol, b.maxCol), open);
  EXPECT_EQ(b.maxRow, n - 1);
  EXPECT_EQ(b.maxCol, n - 1);
}

// ---------------------------------------------------------------- EdgeVector

TEST(EdgeVector, OperationsOrientationsAndIndexLists) {
  // Two columns of three rows. orVert combines the columns and gives one result per row; orHoriz
  // combines the rows and gives one result per column.
  const TInt2DArray ia{{1, 2, 3}, {4, 5, 6}};
  const TDouble2DArray da{{1, 2, 3}, {4, 5, 6}};
  // The index list picks the cells along the combined axis, and an empty list takes them all.
  // Repeated entries count again: {2, 2, 0} sums 3 + 3 + 1 = 7. Entries out of range are skipped
  // and reported as -2, but the result is still written. The two means differ for orHoriz alone:
  // for orVert the list {1} gives 4 / 2 = 2 in both types, so both divide by the number of
  // columns.
  const struct {
    TOrientation orient;
    TEdgeOp op;
    TIntArray index;
    TDoubleArray intResult, doubleResult;
    int32_t status;
  } cases[] = {
      {orVert, eopSum, {}, {5, 7, 9}, {5, 7, 9}, 0},
      {orHoriz, eopSum, {}, {6, 15}, {6, 15}, 0},
      {orHoriz, eopMean, {}, {2, 5}, {2, 5}, 0},
      {orVert, eopMean, {}, {2.5, 3.5, 4.5}, {2.5, 3.5, 4.5}, 0},
      {orHoriz, eopStdDev, {}, {1, 1}, {1, 1}, 0},
      {orVert, eopStdDev, {}, {0, 0, 0}, {0, 0, 0}, 0},  // two cells per row
      {orHoriz, eopMin, {}, {1, 4}, {1, 4}, 0},
      {orVert, eopMax, {}, {4, 5, 6}, {4, 5, 6}, 0},
      // The integer mean divides by all rows, the double one by the rows used.
      {orHoriz, eopMean, {0, 2}, {4.0 / 3.0, 10.0 / 3.0}, {2, 5}, 0},
      {orVert, eopMean, {1}, {2, 2.5, 3}, {2, 2.5, 3}, 0},
      {orHoriz, eopSum, {2, 2, 0}, {7, 16}, {7, 16}, 0},
      {orVert, eopMin, {5}, {kMaxDouble, kMaxDouble, kMaxDouble}, {kMaxDouble, kMaxDouble, kMaxDouble}, -2},
      {orVert, eopMax, {-1, 0}, {1, 2, 3}, {1, 2, 3}, -2},
      {orHoriz, eopMax, {7}, {-kMaxDouble, -kMaxDouble}, {-kMaxDouble, -kMaxDouble}, -2},
      // No usable row: the double mean of no cell is 0.
      {orHoriz, eopMean, {3}, {0, 0}, {0, 0}, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "orient " << int(c.orient) << " op " << int(c.op) << " index "
                                    << testing::PrintToString(c.index));
    // One cell of 99 has the wrong size and value, so each result must have been resized and
    // written, also when the status is -2.
    TDoubleArray ri{99}, rd{99};
    EXPECT_EQ(EdgeVector(ia, c.orient, c.op, c.index, ri), c.status);
    EXPECT_EQ(EdgeVector(da, c.orient, c.op, c.index, rd), c.status);
    ASSERT_EQ(ri.size(), c.intResult.size());
    ASSERT_EQ(rd.size(), c.doubleResult.size());
    for (size_t k = 0; k < ri.size(); ++k) {
      EXPECT_DOUBLE_EQ(ri[k], c.intResult[k]) << k;
      EXPECT_DOUBLE_EQ(rd[k], c.doubleResult[k]) << k;
    }
    // The overload without an index list must match an empty list exactly.
    if (c.index.empty()) {
      TDoubleArray shortForm;
      EXPECT_EQ(EdgeVector(ia, c.orient, c.op, shortForm), c.status);
      EXPECT_EQ(shortForm, ri);
    }
  }
}

TEST(EdgeVector, IntegerSquaresWrapIn32Bits) {
  // Sample deviation of 50000, 0, 0 is sqrt(2.5e9 / 3); the 32-bit square of
  // 50000 wraps to a negative number and the variance is then taken as 0.
  TDoubleArray r;
  // 50000 squared is 2500000000, which wraps to -1794967296.
  EXPECT_EQ(EdgeVector(TInt2DArray{{50000, 0, 0}}, orHoriz, eopStdDev, r), 0);
  EXPECT_EQ(r, TDoubleArray{0.0});
  EXPECT_EQ(EdgeVector(TDouble2DArray{{50000, 0, 0}}, orHoriz, eopStdDev, r), 0);
  // In double the variance is (2.5e9 - 2.5e9 / 3) / 2 = 2.5e9 / 3, with a root near 28867.5. The
  // tolerance allows for rounding in the sums.
  EXPECT_NEAR(r[0], std::sqrt(2.5e9 / 3.0), 1e-8);
}

TEST(EdgeVector, EmptyOrRaggedLeavesTheResult) {
  const TInt2DArray arrays[] = {{}, {{}, {}}, {{1, 2}, {3}}};
  // No columns at all and columns without cells give the same status; unequal lengths give the
  // other.
  const int32_t status[] = {-1, -1, -2};
  for (size_t k = 0; k < 3; ++k) {
    TDoubleArray r{42};
    EXPECT_EQ(EdgeVector(arrays[k], orVert, eopSum, r), status[k]);
    EXPECT_EQ(r, TDoubleArray{42});
  }
  TDoubleArray r{42};
  // 1e200 squared exceeds the double range. The result is handed over after the calculation has
  // succeeded, so r keeps its 42.
  EXPECT_THROW(EdgeVector(TDouble2DArray{{1e200, 1e200, 1e200}}, orHoriz, eopStdDev, r), rtl::EMathError);
  EXPECT_EQ(r, TDoubleArray{42});
}

// ---------------------------------------------------------------- ListCellPositions

TEST(ListCellPositions, OneDimension) {
  const TBoolArray a{0, 1, 1, 0, 1};
  // A limit of zero or less, or one above the number of hits, returns all hits. The offset is
  // added to each zero-based index: True sits at 1, 2 and 4, so offset 10 gives 11, 12 and 14.
  const struct {
    bool value;
    int32_t maxCount, offset;
    TIntArray expected;
  } cases[] = {
      {true, 2, 10, {11, 12}},  {true, 0, 10, {11, 12, 14}},
      {true, 99, 0, {1, 2, 4}}, {false, -1, 0, {0, 3}},
      {false, 1, -5, {-5}},     {true, 1, kMaxInt, {kMinInt}},  // the position wraps in 32 bits
  };
  for (const auto& c : cases) {
    // Longer than any expected list, so the function has to shrink it to the number of hits.
    TIntArray pos{7, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(ListCellPositions(a, c.value, c.maxCount, c.offset, pos),
              static_cast<int32_t>(c.expected.size()));
    EXPECT_EQ(pos, c.expected);
  }
  TIntArray pos{7};
  EXPECT_EQ(ListCellPositions(TBoolArray{}, true, 0, 0, pos), -1);
  EXPECT_EQ(pos, TIntArray{7});
  // No hit is a success that empties the list, whereas an empty source keeps the old one.
  EXPECT_EQ(ListCellPositions(TBoolArray{0, 0}, true, 0, 0, pos), 0);
  EXPECT_TRUE(pos.empty());
}

TEST(ListCellPositions, TwoDimensionsColumnByColumn) {
  const TBool2DArray a{{0, 1}, {1, 1}};
  TInt2DArray pos;
  // pos[0] holds the columns and pos[1] the rows of the hits. True cells are (0, 1), (1, 0) and
  // (1, 1), each raised by the offset 1.
  EXPECT_EQ(ListCellPositions(a, true, 0, 1, pos), 3);
  EXPECT_EQ(pos, (TInt2DArray{{1, 2, 2}, {2, 1, 2}}));
  // The limit stops the scan order, not a sorted selection: the first column is searched to its
  // end before the second.
  EXPECT_EQ(ListCellPositions(a, true, 2, 0, pos), 2);
  EXPECT_EQ(pos, (TInt2DArray{{0, 1}, {1, 0}}));
  EXPECT_EQ(ListCellPositions(a, false, 0, 0, pos), 1);
  EXPECT_EQ(pos, (TInt2DArray{{0}, {0}}));

  TInt2DArray kept{{5}};
  EXPECT_EQ(ListCellPositions(TBool2DArray{}, true, 0, 0, kept), -1);
  EXPECT_EQ(ListCellPositions(TBool2DArray{{1, 1}, {1}}, true, 0, 0, kept), -2);
  EXPECT_EQ(kept, (TInt2DArray{{5}}));
}

// ---------------------------------------------------------------- ConvertToColorMap

TEST(ConvertToColorMap, ClampsClassNumbersToTheTable) {
  TColorArray colors(nullptr);
  colors.Resize(3);
  colors.SetColorElem(1, 0x0000FF);
  colors.SetColorElem(2, 0x00FF00);
  // Colour elements are numbered from 1. This value exceeds the signed range and must arrive in
  // the integer cell with the same bits, as a negative number.
  colors.SetColorElem(3, 0xFF000005);
  TInt2DArray a{{0, 1, 2}, {3, 4, kMinInt}};
  EXPECT_EQ(ConvertToColorMap(a, &colors), 0);
  const int32_t last = static_cast<int32_t>(0xFF000005u);
  // Class 0 and the most negative class take the first colour, and class 4 takes the third and
  // last.
  EXPECT_EQ(a, (TInt2DArray{{0x0000FF, 0x0000FF, 0x00FF00}, {last, last, 0x0000FF}}));

  TInt2DArray b{{2}};
  EXPECT_EQ(ConvertToColorMap(b, nullptr), -2);
  EXPECT_EQ(b, (TInt2DArray{{2}}));
  TInt2DArray none;
  EXPECT_EQ(ConvertToColorMap(none, &colors), -1);
  // The empty array is reported before the missing colour table.
  EXPECT_EQ(ConvertToColorMap(none, nullptr), -1);
  TInt2DArray ragged{{1, 2}, {3}};
  EXPECT_EQ(ConvertToColorMap(ragged, &colors), -2);
  EXPECT_EQ(ragged, (TInt2DArray{{1, 2}, {3}}));
}

// ---------------------------------------------------------------- SumArrayMasked, FillArrayMasked

TEST(MaskedSumAndFill, Sum) {
  const TDouble2DArray da{{1, 2}, {3, 4}};
  const TInt2DArray ia{{1, 2}, {3, 4}};
  // True excludes a cell. Here the 2 at (0, 1) is left out, so three cells add up to 1 + 3 + 4 =
  // 8.
  const TBool2DArray mask{{0, 1}, {0, 0}};
  // A result of zero or more is the number of cells used; a negative one is a status. An empty
  // mask means no mask, but any other mask must match the extents of the data exactly.
  const struct {
    const char* what;
    TBool2DArray mask;
    int32_t result;
    double sum;
  } cases[] = {
      {"mask", mask, 3, 8},
      {"no mask", {}, 4, 10},
      {"mask of 2 x 3", {{0, 0, 0}, {0, 0, 0}}, -1, 0},
      {"mask of 1 x 2", {{0, 0}}, -1, 0},
      {"ragged mask", {{0, 0}, {0}}, -1, 0},
      {"all masked", {{1, 1}, {1, 1}}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The preset 99 shows that the sum is reset to 0 on failure too, unlike the outputs of many
    // other functions here.
    double sum = 99;
    EXPECT_EQ(SumArrayMasked(da, c.mask, sum), c.result);
    EXPECT_EQ(sum, c.sum);
    sum = 99;
    EXPECT_EQ(SumArrayMasked(ia, c.mask, sum), c.result);
    EXPECT_EQ(sum, c.sum);
  }
  double sum = 99;
  // The codes are swapped compared with most functions above: -2 stands for empty data and -1 for
  // a ragged array or a mask that does not match.
  EXPECT_EQ(SumArrayMasked(TDouble2DArray{}, mask, sum), -2);
  EXPECT_EQ(sum, 0.0);
  sum = 99;
  EXPECT_EQ(SumArrayMasked(TInt2DArray{{}, {}}, TBool2DArray{}, sum), -2);
  EXPECT_EQ(sum, 0.0);
  EXPECT_EQ(SumArrayMasked(TInt2DArray{{1, 2}, {3}}, TBool2DArray{}, sum), -1);
}

TEST(MaskedSumAndFill, Fill) {
  const TBool2DArray mask{{0, 1}, {0, 0}};
  TDouble2DArray da{{1, 2}, {3, 4}};
  // Returns the number of cells written; the masked cell keeps its 2.
  EXPECT_EQ(FillArrayMasked(da, 9.5, mask), 3);
  EXPECT_EQ(da, (TDouble2DArray{{9.5, 2}, {9.5, 9.5}}));
  EXPECT_EQ(FillArrayMasked(da, 0.0, TBool2DArray{}), 4);
  EXPECT_EQ(da, (TDouble2DArray{{0, 0}, {0, 0}}));

  TInt2DArray ia{{1, 2}, {3, 4}};
  EXPECT_EQ(FillArrayMasked(ia, 7, mask), 3);
  EXPECT_EQ(ia, (TInt2DArray{{7, 2}, {7, 7}}));
  // The mask is checked before the first write, so a mismatch leaves the data as they were.
  EXPECT_EQ(FillArrayMasked(ia, 0, TBool2DArray{{0, 0, 0}, {0, 0, 0}}), -1);
  EXPECT_EQ(ia, (TInt2DArray{{7, 2}, {7, 7}}));
  TInt2DArray empty;
  EXPECT_EQ(FillArrayMasked(empty, 1, mask), -2);
  EXPECT_TRUE(empty.empty());
}

// ---------------------------------------------------------------- CheckLinearity

TEST(CheckLinearity, Breaks) {
  // A break is an inner index where the step after it differs from the step before it. {0, 1, 2,
  // 4, 6, 7} has steps 1, 1, 2, 2, 1, which change at index 2 and again at index 4. The integer
  // overload takes no tolerance and marks any change: {0, 2, 3} has steps 2 and 1 and breaks at 1,
  // while the double form with tolerance 1.0 does not.
  const struct {
    std::vector<int32_t> data;
    double tolerance;
    TIntArray doubleBreaks, intBreaks;
  } cases[] = {
      {{0, 1, 2, 4, 6, 7}, 0.1, {2, 4}, {2, 4}},
      {{0, 1, 2, 3}, 0.0, {}, {}},
      {{0, 1, 2, 3}, -1.0, {1, 2}, {}},  // a negative tolerance marks every position
      {{5, 5, 5, 6}, 0.5, {2}, {2}},
      {{0, 2, 3}, 1.0, {}, {1}},  // a step change of exactly the tolerance is no break
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.data));
    const TDoubleArray d(c.data.begin(), c.data.end());
    const TIntArray i(c.data.begin(), c.data.end());
    TIntArray b{99};
    EXPECT_EQ(CheckLinearity(d, c.tolerance, b), static_cast<int32_t>(c.doubleBreaks.size()));
    // The list is replaced even when there is no break, so the 99 must be gone.
    EXPECT_EQ(b, c.doubleBreaks);
    b = {99};
    EXPECT_EQ(CheckLinearity(i, b), static_cast<int32_t>(c.intBreaks.size()));
    EXPECT_EQ(b, c.intBreaks);
  }
}

TEST(CheckLinearity, EdgesAndLongRuns) {
  TIntArray b{99};
  // Two values have a single step and nothing to compare it with. In this case the list is left
  // alone instead of being emptied.
  EXPECT_EQ(CheckLinearity(TDoubleArray{0, 1}, 0.1, b), 0);
  EXPECT_EQ(b, TIntArray{99});
  // Steps that wrap in 32 bits stay equal.
  EXPECT_EQ(CheckLinearity(TIntArray{kMaxInt - 1, kMaxInt, kMinInt}, b), 0);
  EXPECT_TRUE(b.empty());
  // The same array as data and breaks: the data are read as they were.
  TIntArray a{0, 1, 2, 4, 6, 7};
  // Emptying or writing the list before the data have been read would destroy the input, because
  // both are one array.
  EXPECT_EQ(CheckLinearity(a, a), 2);
  EXPECT_EQ(a, (TIntArray{2, 4}));
  // Squares change their step everywhere: far more than 100 breaks.
  TIntArray squares;
  // The steps are 1, 3, 5 and so on, so each of the 300 - 2 = 298 inner positions is a break, from
  // index 1 to index 298.
  for (int32_t k = 0; k < 300; ++k) squares.push_back(k * k);
  EXPECT_EQ(CheckLinearity(squares, b), 298);
  ASSERT_EQ(b.size(), 298u);
  EXPECT_EQ(b.front(), 1);
  EXPECT_EQ(b.back(), 298);
}

}  // namespace
