/*
 * Checks the multivariate array routines against small hand-computed examples: normalizing and
 * centering, correlation, distances, the hat matrix, products, removal of rows or columns, and
 * flattening. Arrays are stored column by column, so a[c][r] is row r of column c; for distances a
 * row is an object and a column a variable. Many outputs are prefilled with recognizable values,
 * which shows whether a failed call wrote to them. The hat matrix tests also touch the global
 * abort flag and have no fixture to reset it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "numerics/elementary/Orvo_openarrays.h"
#include "numerics/elementary/Orvo_openarrays_multivar_internal.h"

namespace orvo {
namespace {


// Each line is divided by its Euclidean length: 3, 4 has length 5 and becomes 0.6, 0.8. A line of
// zeros yields -1 but does not stop the others from being normalized, so -1 does not mean that the
// array is unchanged. Status -2 does.
TEST(NormalizeColumnsAndRows, PartCasesAndZeroLines) {
  TDouble2DArray a = {{3, 4}, {0, 0}};
  EXPECT_EQ(NormalizeColumns(a), -1);
  EXPECT_EQ(a, (TDouble2DArray{{0.6, 0.8}, {0, 0}}));

  TDouble2DArray b = {{3, 0}, {4, 0}};
  EXPECT_EQ(NormalizeRows(b), -1);
  EXPECT_EQ(b, (TDouble2DArray{{0.6, 0}, {0.8, 0}}));
  // Row 0 is 1, 2, 2 with length 3, spread over three columns.
  TDouble2DArray c = {{1, 0}, {2, 0}, {2, 0}};
  EXPECT_EQ(NormalizeRows(c), -1);
  EXPECT_DOUBLE_EQ(c[0][0], 1.0 / 3);
  EXPECT_DOUBLE_EQ(c[1][0], 2.0 / 3);
  EXPECT_DOUBLE_EQ(c[2][0], 2.0 / 3);

  TDouble2DArray none;
  EXPECT_EQ(NormalizeColumns(none), 0);
  EXPECT_EQ(NormalizeRows(none), 0);
  TDouble2DArray noRows = {{}, {}};
  EXPECT_EQ(NormalizeRows(noRows), 0);
  EXPECT_EQ(NormalizeColumns(noRows), -1);  // a column of length 0 sums to 0
  TDouble2DArray ragged = {{3, 4}, {1}};
  EXPECT_EQ(NormalizeColumns(ragged), -2);
  EXPECT_EQ(NormalizeRows(ragged), -2);
  EXPECT_EQ(ragged, (TDouble2DArray{{3, 4}, {1}}));
}

// Summing plain squares would fail here: 1e200 squared overflows to infinity, and 1e-200 squared
// underflows to 0, which would look like a line of zeros. Two equal entries must come out as the
// square root of 0.5 with the sign of the input.
TEST(NormalizeColumnsAndRows, ExtremeMagnitudesKeepTheirDirection) {
  const double half = std::sqrt(0.5);
  for (double v : {1e200, 1e-200, -1e200}) {
    SCOPED_TRACE(v);
    TDouble2DArray a = {{v, v}};
    EXPECT_EQ(NormalizeColumns(a), 0);
    EXPECT_NEAR(a[0][0], std::copysign(half, v), 1e-15);
    EXPECT_NEAR(a[0][1], std::copysign(half, v), 1e-15);
    TDouble2DArray b = {{v}, {v}};
    EXPECT_EQ(NormalizeRows(b), 0);
    EXPECT_NEAR(b[0][0], std::copysign(half, v), 1e-15);
    EXPECT_NEAR(b[1][0], std::copysign(half, v), 1e-15);
  }
}

// The size of means on entry acts as a switch: an empty array stays empty, while any other is
// resized to one mean per column or row. Its old contents do not matter, and the centering itself
// is the same in both cases.
TEST(MeanCenter, ColumnsAndRows) {
  TDouble2DArray a = {{1, 3}, {2, 6}};
  TDoubleArray means;
  MeanCenterColumnsOfArray(a, means);
  EXPECT_EQ(a, (TDouble2DArray{{-1, 1}, {-2, 2}}));
  EXPECT_TRUE(means.empty());

  a = {{1, 3}, {2, 6}};
  means = {99};
  MeanCenterColumnsOfArray(a, means);
  EXPECT_EQ(means, (TDoubleArray{2, 4}));

  a = {{1, 3}, {2, 6}};
  means = {0, 0, 0, 0};
  MeanCenterRowsOfArray(a, means);
  EXPECT_EQ(a, (TDouble2DArray{{-0.5, -1.5}, {0.5, 1.5}}));
  EXPECT_EQ(means, (TDoubleArray{1.5, 4.5}));

  // Columns without rows: means 0 and nothing to change.
  TDouble2DArray noRows = {{}, {}, {}};
  // Dividing a sum of 0 by 0 rows would give NaN, so the expected zeros pin down a special case.
  means = {7};
  MeanCenterColumnsOfArray(noRows, means);
  EXPECT_EQ(means, (TDoubleArray{0, 0, 0}));
  EXPECT_EQ(noRows.size(), 3u);

  // No columns, or ragged: nothing at all happens, means included.
  TDouble2DArray none;
  means = {7};
  MeanCenterColumnsOfArray(none, means);
  MeanCenterRowsOfArray(none, means);
  EXPECT_EQ(means, (TDoubleArray{7}));
  TDouble2DArray ragged = {{1, 2}, {3}};
  MeanCenterColumnsOfArray(ragged, means);
  MeanCenterRowsOfArray(ragged, means);
  EXPECT_EQ(ragged, (TDouble2DArray{{1, 2}, {3}}));
  EXPECT_EQ(means, (TDoubleArray{7}));
}

// The result 0 has several meanings: no correlation, a constant column, fewer than three rows, a
// column index outside or a ragged array. In the last case the deviations from 2.5 multiply to a
// sum of 3 and each column's squares sum to 5, hence 3 / 5 = 0.6.
TEST(PearsonCorrCoeffColsOfArray, Table) {
  struct Case {
    TDouble2DArray a;
    int32_t c1, c2;
    double r;
  };
  const std::vector<Case> cases = {
      {{{1, 2, 3}, {2, 4, 6}}, 0, 1, 1},
      {{{1, 2, 3}, {3, 2, 1}}, 0, 1, -1},
      {{{2, 2, 2}, {1, 2, 3}}, 0, 1, 0},
      {{{1, 2}, {2, 4}}, 0, 1, 0},         // two rows
      {{{1, 2, 3}, {2, 4, 6}}, 0, 2, 0},   // column outside
      {{{1, 2, 3}, {2, 4, 6}}, -1, 1, 0},
      {{}, 0, 0, 0},
      {{{1, 2, 3}, {2, 4}}, 0, 1, 0},      // ragged
      {{{1, 2, 3, 4}, {2, 1, 4, 3}}, 0, 1, 0.6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.a));
    EXPECT_NEAR(PearsonCorrCoeffColsOfArray(c.a, c.c1, c.c2), c.r, 1e-15);
  }
}

// Object 0 is (0, 0) and object 1 is (3, 4), giving 5, 25 and 3 + 4 = 7. Jaccard and Dice act as
// similarities: an object compared with itself gives 1, and rows of zeros give 0 instead of
// dividing by zero.
TEST(DistanceOfObjects, ModesAndStatusOrder) {
  const TDouble2DArray a = {{0, 3}, {0, 4}};
  struct Case {
    std::string name;
    TDistMode mode;
    int32_t o1, o2, v1, v2;
    int32_t status;
    double distance;
  };
  const std::vector<Case> cases = {
      {"Euclid", dmEuclid, 0, 1, 0, 1, 0, 5},
      {"squared", dmEuclidSqr, 0, 1, 0, 1, 0, 25},
      {"Manhattan", dmManhattan, 0, 1, 0, 1, 0, 7},
      {"Jaccard", dmJaccard, 0, 1, 0, 1, 0, 0},
      {"Dice", dmDice, 0, 1, 0, 1, 0, 0},
      {"Jaccard one variable", dmJaccard, 1, 1, 1, 1, 0, 1},
      {"Dice same object", dmDice, 1, 1, 0, 1, 0, 1},
      {"Jaccard zero rows", dmJaccard, 0, 0, 0, 1, 0, 0},
      {"Dice zero rows", dmDice, 0, 0, 0, 1, 0, 0},
      {"object", dmEuclid, 0, 2, 0, 1, -2, 0},
      {"negative object", dmEuclid, -1, 0, 0, 1, -2, 0},
      {"variable", dmEuclid, 0, 1, 0, 2, -3, 0},
      {"reversed", dmEuclid, 0, 1, 1, 0, -4, 0},
      {"user defined", dmUserDef, 0, 1, 0, 1, -1, 0},
      // The last failing check wins.
      {"user defined, bad object", dmUserDef, 0, 5, 0, 1, -2, 0},
      {"bad object and variable", dmEuclid, 0, 5, 0, 9, -3, 0},
      {"reversed beats all", dmUserDef, 9, 9, 1, 0, -4, 0},
      {"reversed and outside", dmEuclid, 0, 1, 5, -1, -4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double d = 99;
    EXPECT_EQ(DistanceOfObjects(a, c.mode, c.o1, c.o2, c.v1, c.v2, d), c.status);
    EXPECT_EQ(d, c.distance);
  }
  double d = 99;
  // With no columns both the object and the variable index are outside, and the later variable
  // check decides the status. The distance is set to 0 on failure as well.
  EXPECT_EQ(DistanceOfObjects(TDouble2DArray{}, dmEuclid, 0, 0, 0, 0, d), -3);
  EXPECT_EQ(d, 0);
  d = 99;
  EXPECT_EQ(DistanceOfObjects(TDouble2DArray{{1, 2}, {3}}, dmEuclid, 0, 1, 0, 1, d), -2);
  EXPECT_EQ(d, 0);
}

// The hat matrix of a full-rank design, checked by its defining properties.
TEST(CalcHatMatrix, FullRankDesign) {
  const TDouble2DArray x = {{1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 7}, {2, -1, 0, 3, 1, 1}};
  TDouble2DArray h;
  ASSERT_EQ(CalcHatMatrix(x, h), 0);
  ASSERT_EQ(h.size(), 6u);
  for (const auto& col : h) ASSERT_EQ(col.size(), 6u);
  double trace = 0;
  for (size_t i = 0; i < 6; ++i) {
    trace += h[i][i];
    for (size_t j = 0; j < 6; ++j) {
      EXPECT_NEAR(h[i][j], h[j][i], 1e-12);
      double hh = 0;  // (H H)(j, i)
      for (size_t k = 0; k < 6; ++k) hh += h[k][j] * h[i][k];
      EXPECT_NEAR(hh, h[i][j], 1e-12);
    }
  }
  // The trace of a projection equals its rank, here the three independent design columns.
  EXPECT_NEAR(trace, 3.0, 1e-12);
  // H X = X: the design's columns are fixed points.
  for (size_t c = 0; c < 3; ++c)
    for (size_t r = 0; r < 6; ++r) {
      double s = 0;
      for (size_t k = 0; k < 6; ++k) s += h[k][r] * x[c][k];
      EXPECT_NEAR(s, x[c][r], 1e-11);
    }
}

// For the single column 1, 1 the product X'X is 2, so each cell of the hat matrix is 1 / 2. The
// result takes one row and column per observation, whatever size h had before.
TEST(CalcHatMatrix, SmallCasesFailuresAndAliasing) {
  TDouble2DArray h = {{7}};
  ASSERT_EQ(CalcHatMatrix(TDouble2DArray{{1, 1}}, h), 0);
  EXPECT_EQ(h, (TDouble2DArray{{0.5, 0.5}, {0.5, 0.5}}));

  const TDouble2DArray prefilled = {{7, 8}, {9, 10}};
  h = prefilled;
  EXPECT_EQ(CalcHatMatrix(TDouble2DArray{}, h), -1);
  EXPECT_EQ(h, prefilled);
  EXPECT_EQ(CalcHatMatrix(TDouble2DArray{{1, 2}, {3}}, h), -2);
  EXPECT_EQ(h, prefilled);
  EXPECT_EQ(CalcHatMatrix(TDouble2DArray{{1, 2, 3}, {1, 2, 3}}, h), -3);  // equal columns
  EXPECT_EQ(h, prefilled);
  // Set by hand and cleared right after the call, because a flag left set would abort later
  // computations in the same process.
  AbortMathProc = true;
  EXPECT_EQ(CalcHatMatrix(TDouble2DArray{{1, 2, 3}}, h), -4);
  AbortMathProc = false;
  EXPECT_EQ(h, prefilled);

  // The design itself as the result.
  TDouble2DArray x = {{1, 1}};
  // Works only if the design is no longer needed once the result is written, since both share one
  // array.
  EXPECT_EQ(CalcHatMatrix(x, x), 0);
  EXPECT_EQ(x, (TDouble2DArray{{0.5, 0.5}, {0.5, 0.5}}));
}

// The inner sizes must agree: the columns of the first factor with the rows of the second. Cell
// (0, 2) is 1 * 2 + 2 * 1 = 4 and is stored as p[2][0]. Multiplying a by itself pairs 2 columns
// with 3 rows and is refused.
TEST(MultiplyArrays, ProductOrderAndMismatch) {
  // A = [[1, 2], [3, 4], [5, 6]] (3 rows, 2 columns), B = [[1, 0, 2], [0, 1, 1]].
  const TDouble2DArray a = {{1, 3, 5}, {2, 4, 6}};
  const TDouble2DArray b = {{1, 0}, {0, 1}, {2, 1}};
  TDouble2DArray p;
  ASSERT_EQ(detail::MultiplyArrays(a, b, p), 0);
  // A B = [[1, 2, 4], [3, 4, 10], [5, 6, 16]].
  EXPECT_EQ(p, (TDouble2DArray{{1, 3, 5}, {2, 4, 6}, {4, 10, 16}}));
  p = {{42}};
  EXPECT_EQ(detail::MultiplyArrays(a, a, p), -2);
  EXPECT_EQ(p, (TDouble2DArray{{42}}));
  EXPECT_EQ(detail::MultiplyArrays(a, TDouble2DArray{}, p), -1);
  EXPECT_EQ(p, (TDouble2DArray{{42}}));
}

// Indexes start at 0, and false means that nothing was removed. The column removal after the two
// refused calls also shows that those left the array intact.
TEST(RemoveRowAndColumn, Cases) {
  TDouble2DArray a = {{1, 2, 3}, {4, 5, 6}};
  EXPECT_TRUE(RemoveRow(a, 1));
  EXPECT_EQ(a, (TDouble2DArray{{1, 3}, {4, 6}}));
  a = {{1, 2, 3}, {4, 5, 6}};
  EXPECT_FALSE(RemoveRow(a, 3));
  EXPECT_FALSE(RemoveRow(a, -1));
  EXPECT_TRUE(RemoveColumn(a, 0));
  EXPECT_EQ(a, (TDouble2DArray{{4, 5, 6}}));

  TInt2DArray one = {{5}, {6}};
  // Removing the last row keeps the columns as empty lists, whereas removing the last column
  // leaves no array content at all. Either way, a further removal has no valid index.
  EXPECT_TRUE(RemoveRow(one, 0));
  EXPECT_EQ(one, (TInt2DArray{{}, {}}));
  EXPECT_FALSE(RemoveRow(one, 0));
  TInt2DArray col = {{1, 2}};
  EXPECT_TRUE(RemoveColumn(col, 0));
  EXPECT_TRUE(col.empty());
  EXPECT_FALSE(RemoveColumn(col, 0));
  EXPECT_FALSE(RemoveRow(col, 0));

  TInt2DArray ragged = {{1, 2}, {3}};
  EXPECT_FALSE(RemoveRow(ragged, 0));
  EXPECT_FALSE(RemoveColumn(ragged, 0));
  EXPECT_EQ(ragged, (TInt2DArray{{1, 2}, {3}}));
}

// True walks the storage order, column after column; false takes one cell from each column in
// turn, which is row after row. Three columns of two thus give 1, 3, 5 and then 2, 4, 6.
TEST(SerializeArray, BothOrders) {
  const TDouble2DArray a = {{1, 2, 3}, {4, 5, 6}};
  TDoubleArray s;
  SerializeArray(a, true, s);
  EXPECT_EQ(s, (TDoubleArray{1, 2, 3, 4, 5, 6}));
  SerializeArray(a, false, s);
  EXPECT_EQ(s, (TDoubleArray{1, 4, 2, 5, 3, 6}));
  TIntArray i = {9};
  SerializeArray(TInt2DArray{{1, 2}, {3, 4}, {5, 6}}, false, i);
  EXPECT_EQ(i, (TIntArray{1, 3, 5, 2, 4, 6}));
  // The old content survives input that is empty or ragged, so a caller cannot tell from the
  // output alone that nothing was serialized.
  i = {9};
  SerializeArray(TInt2DArray{{}, {}}, true, i);
  SerializeArray(TInt2DArray{}, true, i);
  SerializeArray(TInt2DArray{{1, 2}, {3}}, true, i);
  EXPECT_EQ(i, (TIntArray{9}));
}

}  // namespace
}  // namespace orvo
