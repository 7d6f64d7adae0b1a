/*
 * Tests the functions that write generated values into arrays: constants, series, diagonals,
 * random draws and random samples of a matrix. Exact results are compared where they are
 * determined; for random output the tests check bounds, distinctness or a spread that chance alone
 * practically cannot miss. The mapping from a draw to a cell is tested directly through the detail
 * functions with the extreme draws. The generator's state is the global rtl::RandSeed, which two
 * tests set to a known value to see whether a call reseeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

#include "numerics/elementary/Orvo_openarrays.h"
#include "numerics/elementary/Orvo_openarrays_nd.h"
#include "platform/rtl_math.h"

namespace {

using namespace orvo;

// Written as 1 - 2^-32 in hexadecimal so that the constant is exact in double.
const double kBelowOne = 1.0 - 0x1p-32;  // the largest draw of the generator

TEST(FillArray, WholeAndRangeForms) {
  TInt2DArray m(3, TIntArray(4, 0));
  EXPECT_EQ(FillArray(m, 7), 0);
  for (const auto& col : m)
    for (int32_t v : col) EXPECT_EQ(v, 7);

  // After the value come low column, low row, high column and high row, all inclusive: columns
  // 1..2 and rows 2..3 are filled.
  EXPECT_EQ(FillArray(m, 1, 1, 2, 2, 3), 0);
  for (int32_t c = 0; c < 3; ++c)
    for (int32_t r = 0; r < 4; ++r)
      EXPECT_EQ(m[c][r], (c >= 1 && c <= 2 && r >= 2 && r <= 3) ? 1 : 7) << c << "," << r;

  TBoolArray b(3, 0);
  EXPECT_EQ(FillArray(b, true), 0);
  EXPECT_EQ(b, TBoolArray(3, 1));
  TDouble4DArray e;
  EXPECT_EQ(FillArray(e, 1.0), -1);
}

TEST(FillArray, RangeFailuresChangeNothing) {
  struct Case {
    int32_t loCol, loRow, hiCol, hiRow;
  };
  const Case cases[] = {
      {0, 3, 1, 2},   // reversed rows
      {2, 0, 1, 1},   // reversed columns
      {-1, 0, 1, 1},  // negative
      {0, 0, 3, 1},   // column past the end
      {0, 0, 1, 4},   // row past the end
  };
  for (const Case& c : cases) {
    // Rebuilt for each case, so a wrong write in one case cannot hide or cause a failure in the
    // next.
    TDouble2DArray m(3, TDoubleArray(4, 5.0));
    const TDouble2DArray before = m;
    EXPECT_EQ(FillArray(m, 9.0, c.loCol, c.loRow, c.hiCol, c.hiRow), -2);
    EXPECT_EQ(m, before);
  }
  TDouble2DArray ragged{{1, 2}, {3}};
  const TDouble2DArray before = ragged;
  // Even the form without a range checks for equal column lengths before it writes.
  EXPECT_EQ(FillArray(ragged, 0.0), -2);
  EXPECT_EQ(ragged, before);
  TInt3DArray cube(2, TInt2DArray(2, TIntArray(2, 0)));
  // Both corners are (1, 1, 1), so exactly one cell is filled.
  EXPECT_EQ(FillArray(cube, 4, 1, 1, 1, 1, 1, 1), 0);
  EXPECT_EQ(cube[1][1][1], 4);
  EXPECT_EQ(cube[0][1][1], 0);
}

TEST(FillArraySerial, IntegerColumnsInStorageOrder) {
  TInt2DArray m(2, TIntArray(3, 0));
  // The series runs down the first column and carries on in the next: cell (1, 0) is the fourth
  // value, 10 + 3 * 5 = 25.
  EXPECT_EQ(FillArraySerial(m, 10, 5), 0);
  EXPECT_EQ(m, (TInt2DArray{{10, 15, 20}, {25, 30, 35}}));
  TIntArray v(4);
  // Without arguments the series starts at 0 with step 1.
  EXPECT_EQ(FillArraySerial(v), 0);
  EXPECT_EQ(v, (TIntArray{0, 1, 2, 3}));
  // 32-bit arithmetic wraps.
  TIntArray w(2);
  EXPECT_EQ(FillArraySerial(w, INT32_MAX, 1), 0);
  EXPECT_EQ(w, (TIntArray{INT32_MAX, INT32_MIN}));
}

TEST(FillArraySerial, OneDimensionUsesTheProductOthersTheRunningSum) {
  TDoubleArray v(10);
  EXPECT_EQ(FillArraySerial(v, 0.0, 0.1), 0);
  // The sixth step is computed as 6 * 0.1, which rounds to 0.6000000000000001. Adding 0.1 six
  // times gives 0.6 instead, and ten times gives 0.9999999999999999. Exchanging the two methods
  // changes the last digits and fails these exact comparisons.
  EXPECT_EQ(v[6], 0.6000000000000001);
  TDouble2DArray m(1, TDoubleArray(11));
  EXPECT_EQ(FillArraySerial(m, 0.0, 0.1), 0);
  EXPECT_EQ(m[0][6], 0.6);
  EXPECT_EQ(m[0][10], 0.9999999999999999);
}

TEST(FillArraySerial, EmptyLevelsAndOverflow) {
  TInt3DArray cube(1, TInt2DArray(1, TIntArray{}));
  EXPECT_EQ(FillArraySerial(cube), -1);
  // The 4-D member looks at its outer three levels only.
  TDouble4DArray hyper(1, TDouble3DArray(1, TDouble2DArray(1, TDoubleArray{})));
  // The innermost level has no cells, so nothing is written and the call still reports success.
  EXPECT_EQ(FillArraySerial(hyper, 1.0, 1.0), 0);
  TDouble4DArray flat(1, TDouble3DArray(1, TDouble2DArray{}));
  EXPECT_EQ(FillArraySerial(flat, 1.0, 1.0), -1);
  // In place: the fault surfaces after the pass.
  TDoubleArray big(2);
  // The second cell would be 2e308, beyond the double range. The start value is already stored by
  // then: a caller that catches the exception holds a partly changed array.
  EXPECT_THROW(FillArraySerial(big, 1e308, 1e308), rtl::EMathError);
  EXPECT_EQ(big[0], 1e308);
}

TEST(FillDiagArray, SquareOnly) {
  TDouble2DArray m(3, TDoubleArray(4, 5.0));
  // 3 x 4 is not square, so the call is refused before the first cell is written.
  EXPECT_EQ(FillDiagArray(m, 1.0), -2);
  EXPECT_EQ(m[0][0], 5.0);
  TInt3DArray cube(3, TInt2DArray(3, TIntArray(3, 9)));
  // Cells off the main diagonal become 0, including those where just two of the three indices
  // agree.
  EXPECT_EQ(FillDiagArray(cube, 2), 0);
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 3; ++j)
      for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(cube[i][j][k], (i == j && j == k) ? 2 : 0);
  TInt2DArray empty;
  EXPECT_EQ(FillDiagArray(empty, 1), -1);
}

TEST(UniformCells, ExtremeDraws) {
  using detail::UniformCell;
  using detail::UniformIntCell;
  EXPECT_EQ(UniformCell(2.0, 5.0, 0.0), 2.0);
  // Rounding to double would reach high: the next double below it instead.
  EXPECT_EQ(UniformCell(1e10, 1e10 + 1, kBelowOne), 1e10 + 1 - 0x1p-19);
  EXPECT_LT(UniformCell(1e7, 1e7 + 1, kBelowOne), 1e7 + 1);
  // high - low beyond the double range.
  EXPECT_EQ(UniformCell(-1e308, 1e308, 0.0), -1e308);
  // high - low is 2e308 and would overflow to infinity, yet the middle of the range must come out
  // as 0.
  EXPECT_EQ(UniformCell(-1e308, 1e308, 0.5), 0.0);
  EXPECT_TRUE(std::isfinite(UniformCell(-1e308, 1e308, kBelowOne)));
  // With equal bounds the half-open range is empty, and the common bound is returned.
  EXPECT_EQ(UniformCell(3.0, 3.0, kBelowOne), 3.0);

  EXPECT_EQ(UniformIntCell(10000000, 10000001, kBelowOne), 10000000);
  EXPECT_EQ(UniformIntCell(0, 1, kBelowOne), 0);
  EXPECT_EQ(UniformIntCell(-5, 5, 0.0), -5);
  // -5 + 10 * kBelowOne is just under 5 and is rounded down, so the high bound itself is not
  // reached.
  EXPECT_EQ(UniformIntCell(-5, 5, kBelowOne), 4);
  // The full 32-bit range: its width does not fit in 32 bits.
  EXPECT_EQ(UniformIntCell(INT32_MIN, INT32_MAX, 0.0), INT32_MIN);
  EXPECT_EQ(UniformIntCell(INT32_MIN, INT32_MAX, kBelowOne), INT32_MAX - 1);
  // The width is 4294967295 and half of it 2147483647.5, which lands on -0.5. Rounding down gives
  // -1; cutting towards zero would give 0.
  EXPECT_EQ(UniformIntCell(INT32_MIN, INT32_MAX, 0.5), -1);
}

TEST(FillRandomUniform, UnflaggedForms) {
  TInt2DArray m(4, TIntArray(5, 7));
  // The high bound is exclusive in this form, so 0 is the one possible value.
  EXPECT_EQ(FillRandomUniform(m, 0, 1), 0);
  for (const auto& col : m)
    for (int32_t v : col) EXPECT_EQ(v, 0);

  TIntArray wide(2000);
  EXPECT_EQ(FillRandomUniform(wide, -2000000000, 2000000000), 0);
  for (int32_t v : wide) {
    EXPECT_GE(v, -2000000000);
    EXPECT_LT(v, 2000000000);
  }
  // The width of 4e9 does not fit in 32 bits. A quarter of the range lies above 1e9, so 2000
  // correct draws practically cannot miss it, while a wrapped width would keep the values away
  // from there.
  EXPECT_TRUE(std::any_of(wide.begin(), wide.end(), [](int32_t v) { return v > 1000000000; }));
  EXPECT_TRUE(std::any_of(wide.begin(), wide.end(), [](int32_t v) { return v < -1000000000; }));

  TDouble3DArray cube(3, TDouble2DArray(3, TDoubleArray(3)));
  EXPECT_EQ(FillRandomUniform(cube, -1.0, 1.0), 0);
  for (const auto& plane : cube)
    for (const auto& col : plane)
      for (double v : col) {
        EXPECT_GE(v, -1.0);
        EXPECT_LT(v, 1.0);
      }
  EXPECT_EQ(FillRandomUniform(cube, 1.0, -1.0), -2);
}

TEST(FillRandomUniform, UnflaggedReseedsEvenWhenFailing) {
  // A known seed makes the change visible: the call reseeds before it finds that the array is
  // empty.
  rtl::RandSeed = 12345;
  TIntArray empty;
  EXPECT_EQ(FillRandomUniform(empty, 0, 10), -1);
  EXPECT_NE(rtl::RandSeed, 12345);
}

TEST(FillRandomUniform, FlaggedDistinctDraw) {
  TIntArray a(5);
  // False forbids duplicates and the high bound is inclusive, so five cells drawn from 1..5 must
  // be a permutation of them.
  EXPECT_EQ(orvo::FillRandomUniform(a, 1, 5, false), 0);
  TIntArray sorted = a;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (TIntArray{1, 2, 3, 4, 5}));

  struct Case {
    std::size_t n;
    int32_t low, high;
    int32_t status;
  };
  // Six distinct values do not exist in 1..5, hence -3. The range 0..1000000 holds 1000001 values,
  // one more than a distinct draw accepts, hence -4 even for five cells.
  const Case failures[] = {
      {0, 1, 5, -1},
      {5, 5, 1, -2},
      {6, 1, 5, -3},
      {5, 0, 1000000, -4},
      {1000002, 0, 1000000, -4},  // -4 wins over -3
  };
  for (const Case& c : failures) {
    TIntArray x(c.n, 42);
    rtl::RandSeed = 777;
    EXPECT_EQ(orvo::FillRandomUniform(x, c.low, c.high, false), c.status) << c.n;
    EXPECT_EQ(rtl::RandSeed, 777) << "a failing call must not reseed";
    EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](int32_t v) { return v == 42; }));
  }
  // Exactly 1000000 candidates are still accepted.
  TIntArray exact(1000000);
  EXPECT_EQ(orvo::FillRandomUniform(exact, 1, 1000000, false), 0);
}

TEST(FillRandomUniform, FlaggedWithDuplicatesCoversWideRanges) {
  TIntArray a(2000);
  // With both bounds included this range holds 2^31 values, and the full range below holds 2^32.
  // Neither count fits in a signed 32-bit integer.
  EXPECT_EQ(orvo::FillRandomUniform(a, 0, INT32_MAX, true), 0);
  EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](int32_t v) { return v > (1 << 30); }));
  EXPECT_EQ(orvo::FillRandomUniform(a, INT32_MIN, INT32_MAX, true), 0);
  EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](int32_t v) { return v > 0; }));
  EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](int32_t v) { return v < -(1 << 30); }));
  TIntArray small(300);
  EXPECT_EQ(orvo::FillRandomUniform(small, 3, 4, true), 0);
  EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](int32_t v) { return v == 3 || v == 4; }));
  EXPECT_NE(std::count(small.begin(), small.end(), 4), 0);  // high itself is drawn
}

TEST(FillRandomNormal, StandardDeviationZeroAndNegative) {
  TDouble2DArray m(2, TDoubleArray(3));
  // A deviation of zero must return the mean exactly, without rounding noise.
  EXPECT_EQ(FillRandomNormal(m, 4.5, 0.0), 0);
  for (const auto& col : m)
    for (double v : col) EXPECT_EQ(v, 4.5);
  EXPECT_EQ(FillRandomNormal(m, 0.0, -1.0), -2);
  EXPECT_EQ(m[1][2], 4.5);
}

TDouble2DArray Encoded(int32_t cols, int32_t rows) {
  // A cell names its place as 100 * column + row, unique while there are at most 100 rows.
  TDouble2DArray m(static_cast<std::size_t>(cols), TDoubleArray(static_cast<std::size_t>(rows)));
  for (int32_t c = 0; c < cols; ++c)
    for (int32_t r = 0; r < rows; ++r) m[c][r] = 100.0 * c + r;
  return m;
}

TEST(Resample2DArray, CellsFollowTheIndexArrays) {
  const TDouble2DArray src = Encoded(6, 8);
  TDouble2DArray dest(1, TDoubleArray(1));
  TIntArray cols(1), rows(1);
  // 50 percent of 6 columns is 3 and 75 percent of 8 rows is 6. The output arrays are resized, but
  // they must not arrive empty.
  EXPECT_EQ(Resample2DArray(src, dest, 50.0, 75.0, true, cols, rows), 0);
  ASSERT_EQ(cols.size(), 3u);
  ASSERT_EQ(rows.size(), 6u);
  ASSERT_EQ(dest.size(), 3u);
  for (std::size_t i = 0; i < cols.size(); ++i) {
    ASSERT_EQ(dest[i].size(), 6u);
    // The index arrays count from 1, so each entry is reduced by one to address the source.
    for (std::size_t j = 0; j < rows.size(); ++j)
      EXPECT_EQ(dest[i][j], src[cols[i] - 1][rows[j] - 1]);
  }
  TIntArray distinct = cols;
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
}

TEST(Resample2DArray, AllColumnsInOrderAllRowsShuffled) {
  TDouble2DArray a = Encoded(4, 5);
  // The call overwrites a, so the check needs its own copy of the source.
  const TDouble2DArray src = a;
  TIntArray cols(9), rows(9);
  // The source may be the destination.
  EXPECT_EQ(Resample2DArray(a, a, 100.0, 100.0, false, cols, rows), 0);
  EXPECT_EQ(cols, (TIntArray{1, 2, 3, 4}));
  TIntArray sorted = rows;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (TIntArray{1, 2, 3, 4, 5}));
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = 0; j < 5; ++j) EXPECT_EQ(a[i][j], src[i][rows[j] - 1]);
}

TEST(Resample2DArray, StatusesLeaveOutputsAlone) {
  const TDouble2DArray src = Encoded(4, 5);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    bool emptySrc, emptyDest, emptyIndex;
    double colPct, rowPct;
    int32_t status;
  };
  // The order of the tests shows where several faults meet. Empty arrays are reported before bad
  // percentages, the source before the destination before the index arrays, and with both
  // percentages at 0 the row status -2 wins. NaN counts as a bad percentage. 10 percent of 4
  // columns is 0.4, which leaves no column.
  const Case cases[] = {
      {true, true, true, 50, 50, -3},   {false, true, true, 50, 50, -4},
      {false, false, true, 50, 50, -5}, {false, false, false, 0, 50, -1},
      {false, false, false, nan, 50, -1}, {false, false, false, 100.5, 50, -1},
      {false, false, false, 10, 50, -1},  // rounds to no column
      {false, false, false, 50, -3, -2},  {false, false, false, 0, 0, -2},
      {false, false, false, 50, nan, -2},
  };
  for (const Case& c : cases) {
    const TDouble2DArray s = c.emptySrc ? TDouble2DArray{} : src;
    TDouble2DArray dest = c.emptyDest ? TDouble2DArray{} : TDouble2DArray{{1.5}};
    TIntArray cols = c.emptyIndex ? TIntArray{} : TIntArray{7};
    TIntArray rows{8};
    const TDouble2DArray destBefore = dest;
    const TIntArray colsBefore = cols;
    EXPECT_EQ(Resample2DArray(s, dest, c.colPct, c.rowPct, false, cols, rows), c.status);
    EXPECT_EQ(dest, destBefore);
    EXPECT_EQ(cols, colsBefore);
    EXPECT_EQ(rows, TIntArray{8});
  }
}

TEST(Resample2DArray, DistinctDrawOverTooManyRows) {
  // One row more than a distinct draw can handle. The number of rows to choose from decides, not
  // the number requested.
  const TDouble2DArray src(1, TDoubleArray(1000001, 1.0));
  TDouble2DArray dest{{2.0}};
  TIntArray cols{1}, rows{1};
  EXPECT_EQ(Resample2DArray(src, dest, 100.0, 50.0, false, cols, rows), -6);
  EXPECT_EQ(dest, TDouble2DArray{{2.0}});
  EXPECT_EQ(rows, TIntArray{1});
  // With duplicates allowed that limit does not apply: 0.001 percent of 1000001 rows rounds to 10.
  EXPECT_EQ(Resample2DArray(src, dest, 100.0, 0.001, true, cols, rows), 0);
  EXPECT_EQ(rows.size(), 10u);
}

}  // namespace
