// TDataTable statistics: cell selections, counts, sums, moments, extremes,
// quantiles, geometric and harmonic means, standardisation and centring,
// attribute statistics, CalcCovar, contingency tables, level counts and the
// two checksums.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/Orvo_orvobase.h"
#include "numerics/analysis/Orvo_datatable.h"
#include "numerics/analysis/datatable_test_support.h"
#include "numerics/containers/Orvo_vector.h"

namespace orvo {
namespace {

using test::ColumnOf;
using test::Message;
using test::Names;
using test::RowOf;
using test::TableEvents;
using V = std::vector<double>;

// One column of the given values (scale stInterval).
void LoadColumn(TDataTable& t, const V& values) {
  t.Resize(1, static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) t.SetElem(1, static_cast<int32_t>(i + 1), values[i]);
}

// Three columns of three rows:
//   column 1, interval: 1, 2 (empty), 3
//   column 2, nominal:  10, 20, 30
//   column 3, ratio:    4 (mark 0x40), 5, 6 (excluded 0x01)
struct Mixed : ::testing::Test {
  void SetUp() override {
    t.Resize(3, 3);
    const double cells[3][3] = {{1, 2, 3}, {10, 20, 30}, {4, 5, 6}};
    for (int32_t c = 1; c <= 3; ++c)
      for (int32_t r = 1; r <= 3; ++r) t.SetElem(c, r, cells[c - 1][r - 1]);
    t.SetMScaleType(2, stNominal);
    t.SetMScaleType(3, stRatio);
    t.SetCellState(1, 2, 0x02);
    t.SetCellState(3, 3, 0x01);
    t.SetCellState(3, 1, 0x40);
    t.SetCellState(2, 2, 0x60);  // marked and imputed, in the nominal column
  }
  TDataTable t{nullptr};
};

// ---------------------------------------------------------------- selections

TEST_F(Mixed, CountsFollowScaleAndState) {
  EXPECT_EQ(t.CountNumCells(0, 0, 0, 0), 4);  // 1, 3, 4, 5
  EXPECT_EQ(t.CountValidCells(0, 0, 0, 0), 7);
  EXPECT_EQ(t.CountEmptyCells(0, 0, 0, 0), 1);
  EXPECT_EQ(t.CountImputedCells(0, 0, 0, 0), 1);
  EXPECT_EQ(t.CountNumCells(3, 1, 3, 3), 2);
  EXPECT_EQ(t.CountNumCells(2, 0, 2, 0), 0);  // a nominal column never counts
}

TEST_F(Mixed, SumsOfNumericAndMarkedCells) {
  int32_t n = -1;
  EXPECT_EQ(t.SumOfNumCells(0, 0, 0, 0, n), 13.0);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(t.SumOfSquaredNumCells(0, 0, 0, 0, n), 51.0);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(t.SumOfMarkedCells(0, 0, 0, 0, 0x40, n), 4.0);  // not the nominal 20
  EXPECT_EQ(n, 1);
  EXPECT_EQ(t.SumOfSquaredMarkedCells(0, 0, 0, 0, 0x43, n), 16.0);
  EXPECT_EQ(n, 1);
  // Bits 0x01 and 0x02 of a mask select nothing.
  EXPECT_EQ(t.SumOfMarkedCells(0, 0, 0, 0, 0x03, n), 0.0);
  EXPECT_EQ(n, 0);
}

TEST_F(Mixed, ExtremesOfTheThreeSelections) {
  double lo = 0, hi = 0;
  EXPECT_EQ(t.MinMaxOfNumCells(0, 0, 0, 0, lo, hi), 4);
  EXPECT_EQ(lo, 1.0);
  EXPECT_EQ(hi, 5.0);
  // Marked: valid cells of any scale, so the nominal 20 counts here.
  EXPECT_EQ(t.MinMaxOfMarkedCells(0, 0, 0, 0, 0x40, lo, hi), 2);
  EXPECT_EQ(lo, 4.0);
  EXPECT_EQ(hi, 20.0);
  t.SetElem(2, 3, 30.5);  // categorical: rounded to 30 (halves to even)
  EXPECT_EQ(t.MinMaxOfValidCells(2, 0, 2, 0, lo, hi), 3);
  EXPECT_EQ(lo, 10.0);
  EXPECT_EQ(hi, 30.0);
  EXPECT_EQ(t.MinMaxOfNumCells(2, 0, 2, 0, lo, hi), 0);
  EXPECT_DOUBLE_EQ(lo, 1.7e38);
  EXPECT_DOUBLE_EQ(hi, -1.7e38);
}

TEST_F(Mixed, CopyCellsToVector) {
  TVector v(nullptr);
  EXPECT_EQ(t.CopyCellsToVector(0, 0, 0, 0, 0xFF, &v), 7);
  EXPECT_EQ(v.NrOfElem(), 7);
  EXPECT_EQ(v.GetVal(1), 1.0);
  EXPECT_EQ(v.GetVal(2), 3.0);   // the empty cell is left out
  EXPECT_EQ(v.GetVal(4), 20.0);  // any scale
  EXPECT_EQ(v.GetVal(7), 5.0);
  EXPECT_EQ(t.CopyCellsToVector(0, 0, 0, 0, 0x40, &v), 2);
  EXPECT_EQ(v.NrOfElem(), 2);
  EXPECT_EQ(v.GetVal(1), 20.0);
  EXPECT_EQ(v.GetVal(2), 4.0);
  // Nothing selected: the vector keeps the size of the block.
  EXPECT_EQ(t.CopyCellsToVector(1, 1, 2, 2, 0x08, &v), 0);
  EXPECT_EQ(v.NrOfElem(), 4);
  EXPECT_EQ(t.CopyCellsToVector(0, 0, 0, 0, 0xFF, nullptr), 0);
}

// ---------------------------------------------------------------- moments

TEST(DataTableMoments, MeanAndVariance) {
  struct Case {
    V values;
    int32_t n;
    double mean, var;
  };
  const Case cases[] = {{{1, 3}, 2, 2, 1.0},
                        {{1, 2, 3}, 3, 2, 1},
                        {{2, 4, 4, 4, 5, 5, 7, 9}, 8, 5, 32.0 / 7.0},
                        {{7}, 1, 7, 1.0}};
  for (const Case& c : cases) {
    TDataTable t(nullptr);
    LoadColumn(t, c.values);
    double mean = -1, var = -1;
    EXPECT_EQ(t.MeanVarOfNumCells(0, 0, 0, 0, mean, var), c.n);
    EXPECT_DOUBLE_EQ(mean, c.mean);
    EXPECT_DOUBLE_EQ(var, c.var);
  }
  TDataTable t(nullptr);
  LoadColumn(t, {1, 2, 9});
  t.SetCellState(1, 3, 0xC0);
  double mean = -1, var = -1;
  EXPECT_EQ(t.MeanVarOfMarkedCells(0, 0, 0, 0, 0x80, mean, var), 1);
  EXPECT_EQ(mean, 9.0);
  t.SetMScaleType(1, stOrdinal);
  EXPECT_EQ(t.MeanVarOfNumCells(0, 0, 0, 0, mean, var), 0);
  EXPECT_EQ(mean, 0.0);
  EXPECT_EQ(var, 1.0);
}

TEST(DataTableQuantiles, QuartilesAndPercentiles) {
  struct Case {
    V values;
    double q1, median, q3;
  };
  const Case cases[] = {{{2, 1}, 1, 1.5, 2}, {{4, 1, 3, 2}, 1.25, 2.5, 3.75}, {{5}, 5, 5, 5}};
  for (const Case& c : cases) {
    TDataTable t(nullptr);
    LoadColumn(t, c.values);
    double q1 = -1, med = -1, q3 = -1;
    int32_t n = -1;
    EXPECT_TRUE(t.QuartilesOfNumCells(0, 0, 0, 0, q1, med, q3, n));
    EXPECT_EQ(n, static_cast<int32_t>(c.values.size()));
    EXPECT_DOUBLE_EQ(q1, c.q1);
    EXPECT_DOUBLE_EQ(med, c.median);
    EXPECT_DOUBLE_EQ(q3, c.q3);
  }
  TDataTable t(nullptr);
  LoadColumn(t, {4, 1, 3, 2});
  int32_t n = -1;
  EXPECT_DOUBLE_EQ(t.PercentileOfNumCells(50, 0, 0, 0, 0, n), 2.5);
  EXPECT_EQ(n, 4);
  EXPECT_DOUBLE_EQ(t.PercentileOfNumCells(120, 0, 0, 0, 0, n), 4.0);
  EXPECT_DOUBLE_EQ(t.PercentileOfNumCells(-5, 0, 0, 0, 0, n), 1.0);
  EXPECT_DOUBLE_EQ(t.PercentileOfNumCells(25, 0, 0, 0, 0, n), 1.75);
  // Marked cells only: 4 and 2 of the four.
  t.SetCellState(1, 1, 0x40);
  t.SetCellState(1, 4, 0x40);
  EXPECT_DOUBLE_EQ(t.PercentileOfMarkedCells(50, 0, 0, 0, 0, 0x40, n), 3.0);
  EXPECT_EQ(n, 2);
  double q1 = -1, med = -1, q3 = -1;
  EXPECT_TRUE(t.QuartilesOfMarkedCells(0, 0, 0, 0, q1, med, q3, 0x40, n));
  EXPECT_DOUBLE_EQ(med, 3.0);
  // No cell at all.
  t.SetMScaleType(1, stNominal);
  EXPECT_TRUE(t.QuartilesOfNumCells(0, 0, 0, 0, q1, med, q3, n));
  EXPECT_EQ(n, 0);
  EXPECT_EQ(q1, 0.0);
  EXPECT_EQ(med, 0.0);
  EXPECT_EQ(t.PercentileOfNumCells(50, 0, 0, 0, 0, n), 0.0);
}

TEST(DataTableMeans, GeometricAndHarmonic) {
  TDataTable t(nullptr);
  int32_t n = -1;
  LoadColumn(t, {1, 4});
  EXPECT_DOUBLE_EQ(t.GeometricMeanOfNumCells(0, 0, 0, 0, n), 2.0);
  EXPECT_EQ(n, 2);
  EXPECT_DOUBLE_EQ(t.HarmonicMeanOfNumCells(0, 0, 0, 0, n), 1.6);  // 2 / (1 + 1/4)
  EXPECT_EQ(n, 2);
  LoadColumn(t, {0, 4});
  EXPECT_EQ(t.GeometricMeanOfNumCells(0, 0, 0, 0, n), 0.0);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(Message([&] { t.HarmonicMeanOfNumCells(0, 0, 0, 0, n); }),
            "Component \"\": negative or zero argument passed to HarmonicMean");
  t.SetName("Tab");
  LoadColumn(t, {4, -1});
  n = 99;
  EXPECT_EQ(Message([&] { t.GeometricMeanOfNumCells(0, 0, 0, 0, n); }),
            "Component \"Tab\": negative argument passed to GeometricMean");
  EXPECT_EQ(n, 99);
  // No numeric cell: 0 with NumData 0.
  t.SetMScaleType(1, stNominal);
  EXPECT_EQ(t.GeometricMeanOfNumCells(0, 0, 0, 0, n), 0.0);
  EXPECT_EQ(n, 0);
  n = 5;
  EXPECT_EQ(t.HarmonicMeanOfNumCells(0, 0, 0, 0, n), 0.0);
  EXPECT_EQ(n, 0);
}

// ---------------------------------------------------------------- standardisation and centring

TEST_F(Mixed, StandardizeColumnsLeavesOtherScalesAndConstantColumns) {
  t.SetCellState(3, 3, 0);
  for (int32_t r = 1; r <= 3; ++r) t.SetElem(3, r, 4.0);
  TVector means(nullptr), sds(nullptr);
  means.SetVecSize(4);
  sds.SetVecSize(4);
  means.SetVal(4, 9.0);
  TableEvents ev(t);
  t.StandardizeNumCellColumns(&means, &sds);
  // Column 1: mean 2 and variance 1.0 of its two numeric cells 1 and 3; the
  // empty cell keeps its value.
  EXPECT_EQ(ColumnOf(t, 1), (V{-1, 2, 1}));
  EXPECT_EQ(ColumnOf(t, 2), (V{10, 20, 30}));
  EXPECT_EQ(ColumnOf(t, 3), (V{4, 4, 4}));
  EXPECT_EQ(means.GetVal(1), 2.0);
  EXPECT_EQ(sds.GetVal(1), 1.0);
  EXPECT_EQ(means.GetVal(3), 4.0);
  EXPECT_EQ(sds.GetVal(3), 0.0);
  EXPECT_EQ(means.GetVal(2), 0.0);  // not numeric: untouched
  EXPECT_EQ(means.GetVal(4), 9.0);
  EXPECT_EQ(ev.Names(), Names{"change"});
  t.StandardizeNumCellColumns(nullptr, nullptr);
  EXPECT_EQ(ColumnOf(t, 1), (V{-1, 2, 1}));  // mean 0, variance 1.0: the same again
}

TEST(DataTableRescale, StandardizeColumnWithThreeCells) {
  TDataTable t(nullptr);
  LoadColumn(t, {2, 4, 6});
  TableEvents ev(t);
  t.StandardizeNumCellColumns(nullptr, nullptr);
  EXPECT_EQ(ColumnOf(t, 1), (V{-1, 0, 1}));
  EXPECT_EQ(ev.Names(), Names{"change"});
  LoadColumn(t, {5, 5, 5});
  ev.Clear();
  t.StandardizeNumCellColumns(nullptr, nullptr);
  EXPECT_TRUE(ev.log.empty());  // no column changed
}

TEST_F(Mixed, RowOperationsRefuseCategoricalColumnsBeforeChangingAnything) {
  TableEvents ev(t);
  TVector means(nullptr);
  EXPECT_EQ(Message([&] { t.StandardizeNumCellRows(&means, nullptr); }),
            "standardization of rows is not possible with nominal or ordinal variables");
  EXPECT_EQ(Message([&] { t.MeanCenterNumCellRows(&means); }),
            "mean centering of rows is not possible with nominal or ordinal variables");
  EXPECT_EQ(ColumnOf(t, 1), (V{1, 2, 3}));
  EXPECT_EQ(means.GetVal(1), 0.0);
  EXPECT_TRUE(ev.log.empty());
  EXPECT_TRUE(t.DataMatrix()->OnChange);  // the table's hook is still there
}

TEST(DataTableRescale, RowsUseNumericCellsForTheMeanAndRewriteEveryValidCell) {
  TDataTable t(nullptr);
  t.Resize(3, 2);
  const double cells[3][2] = {{2, 1}, {4, 2}, {10, 3}};
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t r = 1; r <= 2; ++r) t.SetElem(c, r, cells[c - 1][r - 1]);
  t.SetMScaleType(3, stUnknown);  // not numeric, not categorical
  TVector means(nullptr), sds(nullptr);
  means.SetVecSize(2);
  sds.SetVecSize(2);
  TableEvents ev(t);
  t.StandardizeNumCellRows(&means, &sds);
  // Row 1: mean 3 and variance 1.0 of 2 and 4; the unknown column's 10 is
  // rewritten with them too.
  EXPECT_EQ(RowOf(t, 1), (V{-1, 1, 7}));
  EXPECT_EQ(RowOf(t, 2), (V{-0.5, 0.5, 1.5}));
  EXPECT_EQ(means.GetVal(1), 3.0);
  EXPECT_EQ(sds.GetVal(2), 1.0);
  EXPECT_EQ(ev.Names(), Names{"change"});
  t.SetCellState(3, 1, 0x02);
  t.MeanCenterNumCellRows(&means);
  EXPECT_EQ(RowOf(t, 1), (V{-1, 1, 7}));  // mean 0 of -1 and 1; the empty cell stays
  EXPECT_EQ(RowOf(t, 2), (V{-0.5, 0.5, 1.5}));
}

TEST(DataTableRescale, MeanCenterColumns) {
  TDataTable t(nullptr);
  LoadColumn(t, {1, 2, 3});
  t.SetCellState(1, 3, 0x01);
  TVector means(nullptr);
  TableEvents ev(t);
  t.MeanCenterNumCellColumns(&means);
  EXPECT_EQ(ColumnOf(t, 1), (V{-0.5, 0.5, 3}));
  EXPECT_EQ(means.GetVal(1), 1.5);
  EXPECT_EQ(ev.Names(), Names{"change"});
}

// ---------------------------------------------------------------- attributes

TEST(DataTableAttributes, ExtremesAndLevels) {
  TDataTable t(nullptr);
  t.Resize(3, 4);
  const int32_t rows[] = {5, -2, 9, 9};
  for (int32_t r = 1; r <= 4; ++r) t.SetRowAttrib(r, rows[r - 1]);
  int32_t ix = 0;
  EXPECT_EQ(t.MaxRowAttrib(0, 0, ix), 9);
  EXPECT_EQ(ix, 3);  // the first row holding it
  EXPECT_EQ(t.MinRowAttrib(0, 0, ix), -2);
  EXPECT_EQ(ix, 2);
  EXPECT_EQ(t.MinRowAttrib(3, 1, ix), -2);  // reversed: normalised
  EXPECT_EQ(t.MaxRowAttrib(1, 1, ix), 5);
  EXPECT_EQ(t.RowAttribLevels(), 2);  // 5 and 9; -2 lies outside 0..255
  t.SetColAttrib(3, 7);
  EXPECT_EQ(t.ColAttribLevels(), 2);  // 0, 0, 7
  EXPECT_EQ(t.MaxColAttrib(0, 0, ix), 7);
  EXPECT_EQ(ix, 3);
  EXPECT_EQ(t.MinColAttrib(0, 0, ix), 0);
  EXPECT_EQ(ix, 1);
  t.SetColAttrib(1, 256);
  EXPECT_EQ(t.ColAttribLevels(), 2);
}

// ---------------------------------------------------------------- CalcCovar

// Columns (1, 2, 3) and (2, 4, 6).
struct Covar : ::testing::Test {
  void SetUp() override {
    t.Resize(2, 3);
    for (int32_t r = 1; r <= 3; ++r) {
      t.SetElem(1, r, r);
      t.SetElem(2, r, 2 * r);
    }
    m.Resize(2, 2);
  }
  // CovMat as rows of cells (i, j).
  std::vector<V> Cells() const {
    return {{m.GetVal(1, 1), m.GetVal(2, 1)}, {m.GetVal(1, 2), m.GetVal(2, 2)}};
  }
  TDataTable t{nullptr};
  TMatrix m{nullptr};
};

TEST_F(Covar, ModesOnTwoColumns) {
  struct Case {
    int32_t mode;
    std::vector<V> cells;
  };
  const Case cases[] = {{0, {{7, 14}, {14, 28}}},  // sum xy / (m - 1)
                        {1, {{1, 2}, {2, 4}}},     // covariances
                        {2, {{1, 1}, {1, 1}}},    {3, {{1, 1}, {1, 1}}},
                        {4, {{0, 7}, {7, 0}}},  // sum (x - y)^2 / (m - 1)
                        {9, {{0, 0}, {0, 0}}}};
  for (const Case& c : cases) {
    m.Fill(-1.0);
    EXPECT_TRUE(t.CalcCovar(&m, 1, 2, 1, 3, c.mode));
    const std::vector<V> got = Cells();
    for (size_t i = 0; i < 2; ++i)
      for (size_t j = 0; j < 2; ++j) EXPECT_DOUBLE_EQ(got[i][j], c.cells[i][j]) << c.mode << " " << i << j;
  }
}

TEST_F(Covar, FewerThanThreeSharedRowsGiveNoCorrelation) {
  t.SetIsEmpty(2, 2, true);
  EXPECT_TRUE(t.CalcCovar(&m, 1, 2, 1, 3, 2));
  EXPECT_EQ(Cells(), (std::vector<V>{{1, 0}, {0, 1}}));
  // Each pair uses the rows where both of its cells are valid. The pair of
  // columns 1 and 2 now shares row 1 only: with m - 1 = 0 the result is 0.
  t.SetIsEmpty(1, 3, true);
  EXPECT_TRUE(t.CalcCovar(&m, 1, 2, 1, 3, 0));
  EXPECT_EQ(m.GetVal(2, 1), 0.0);
  EXPECT_EQ(m.GetVal(1, 2), 0.0);
  EXPECT_EQ(m.GetVal(1, 1), 5.0);   // rows 1, 2: (1 + 4) / 1
  EXPECT_EQ(m.GetVal(2, 2), 40.0);  // rows 1, 3: (4 + 36) / 1
}

double progressSeen = 0;
void AbortOnFirstStep(double p) {
  progressSeen = p;
  AbortMathProc = true;
}

TEST_F(Covar, ProgressAbortAndTooSmallMatrix) {
  const double before = ProcStat;
  EXPECT_TRUE(t.CalcCovar(&m, 1, 2, 1, 3, 1));
  EXPECT_EQ(ProcStat, before + 4);  // two means, then two columns

  AbortMathProc = true;  // cleared by the routine
  EXPECT_TRUE(t.CalcCovar(&m, 1, 2, 1, 3, 0));

  m.Fill(-1.0);
  MathFeedBackProc = AbortOnFirstStep;
  const bool done = t.CalcCovar(&m, 1, 2, 1, 3, 0);
  MathFeedBackProc = nullptr;
  AbortMathProc = false;
  EXPECT_FALSE(done);
  EXPECT_EQ(progressSeen, ProcStat);
  EXPECT_EQ(m.GetVal(1, 1), 7.0);   // the first column was done
  EXPECT_EQ(m.GetVal(2, 2), -1.0);  // the second never started

  TMatrix small(nullptr);
  EXPECT_FALSE(t.CalcCovar(&small, 1, 2, 1, 3, 2));
  EXPECT_FALSE(t.CalcCovar(nullptr, 1, 2, 1, 3, 2));
}

// ---------------------------------------------------------------- categorical columns

// Two nominal columns holding the given level pairs.
void LoadLevels(TDataTable& t, const std::vector<std::pair<double, double>>& rows) {
  t.Resize(2, static_cast<int32_t>(rows.size()));
  t.SetMScaleType(1, stNominal);
  t.SetMScaleType(2, stOrdinal);
  for (size_t i = 0; i < rows.size(); ++i) {
    t.SetElem(1, static_cast<int32_t>(i + 1), rows[i].first);
    t.SetElem(2, static_cast<int32_t>(i + 1), rows[i].second);
  }
}

TEST(DataTableContingency, LevelsAndMargins) {
  TDataTable t(nullptr);
  LoadLevels(t, {{1, 1}, {1, 2}, {2, 2}});
  TInt2DArray tab;
  EXPECT_EQ(t.CreateContingencyTable(1, 2, 0, 0, tab), 0);
  EXPECT_EQ(tab, (TInt2DArray{{1, 1, 2}, {0, 1, 1}, {1, 2, 3}}));
  // A level outside 1..150 in either column: -3, the row left out.
  for (const auto& bad : {std::pair<double, double>{0, 1}, {1, 151}}) {
    LoadLevels(t, {{1, 1}, {1, 2}, {2, 2}, bad});
    EXPECT_EQ(t.CreateContingencyTable(1, 2, 0, 0, tab), -3);
    EXPECT_EQ(tab, (TInt2DArray{{1, 1, 2}, {0, 1, 1}, {1, 2, 3}}));
  }
  // Rows with an invalid cell are skipped quietly; values are rounded.
  LoadLevels(t, {{3, 1.4}, {1, 1}});
  t.SetCellState(2, 2, 0x01);
  EXPECT_EQ(t.CreateContingencyTable(1, 2, 0, 0, tab), 0);
  EXPECT_EQ(tab, (TInt2DArray{{0, 0}, {0, 0}, {1, 1}, {1, 1}}));
}

TEST(DataTableContingency, BadColumnsLeaveTheTableUntouched) {
  TDataTable t(nullptr);
  LoadLevels(t, {{1, 1}});
  TInt2DArray tab{{42}};
  EXPECT_EQ(t.CreateContingencyTable(1, 3, 0, 0, tab), -1);
  t.SetMScaleType(2, stInterval);
  EXPECT_EQ(t.CreateContingencyTable(1, 2, 0, 0, tab), -2);
  EXPECT_EQ(tab, (TInt2DArray{{42}}));
}

TEST(DataTableContingency, ScanForCatValues) {
  TDataTable t(nullptr);
  LoadColumn(t, {0, 2, 2.4, 151, -1, 150, 2});
  t.SetCellState(1, 7, 0x03);  // states do not matter
  TIntArray counts{7};
  EXPECT_EQ(t.ScanForCatValues(1, 0, 0, counts), -2);  // interval: untouched
  EXPECT_EQ(counts, TIntArray{7});
  t.SetMScaleType(1, stNominal);
  EXPECT_EQ(t.ScanForCatValues(1, 0, 0, counts), 2);
  ASSERT_EQ(counts.size(), 151u);
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[2], 3);
  EXPECT_EQ(counts[150], 1);
  EXPECT_EQ(t.ScanForCatValues(1, 2, 3, counts), 0);
  EXPECT_EQ(counts[2], 2);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(t.ScanForCatValues(2, 0, 0, counts), -1);
}

// ---------------------------------------------------------------- checksums

// CRC-32 (IEEE 802.3, reflected), bit by bit, seeded with $FFFFFFFF and
// inverted at the end; a lane that received no byte prints 00000000.
std::string Lane(const std::string& bytes) {
  if (bytes.empty()) return "00000000";
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  crc ^= 0xFFFFFFFFu;
  static const char* hex = "0123456789ABCDEF";
  std::string s;
  for (int k = 7; k >= 0; --k) s += hex[(crc >> (4 * k)) & 0xF];
  return s;
}

std::string Lanes(const std::vector<std::string>& lanes) {
  std::string s;
  for (const std::string& l : lanes) s += Lane(l);
  return s;
}

TEST(DataTableChecksums, CellStates) {
  TDataTable t(nullptr);
  EXPECT_EQ(t.CRCofCellStates(), "00000000D202EF8D" + std::string(48, '0'));
  // Cell (c, r) goes to lane r mod 8: rows 8 and 9 wrap to lanes 0 and 1.
  t.Resize(2, 9);
  t.SetCellState(1, 8, 0x40);
  t.SetCellState(2, 9, 0x02);
  std::vector<std::string> lanes(8);
  for (int32_t c = 1; c <= 2; ++c)
    for (int32_t r = 1; r <= 9; ++r)
      lanes[static_cast<size_t>(r % 8)] += static_cast<char>(t.GetCellState(c, r));
  EXPECT_EQ(t.CRCofCellStates(), Lanes(lanes));
  EXPECT_EQ(lanes[0], std::string("\x40\x00", 2));
}

TEST(DataTableChecksums, NamesAndAttributes) {
  TDataTable t(nullptr);
  // Default 1 x 1 table: "C-1", attribute 0, "R-1", attribute 0, scale 3.
  std::vector<std::string> lanes(8);
  lanes[1] = std::string("C\0R\0\x03", 5);
  lanes[2] = "--";
  lanes[3] = "11";
  EXPECT_EQ(t.CRCofNamesAndAttributes(), Lanes(lanes));

  t.SetFComment("ab");
  t.SetColAttrib(1, 0x1234);  // only the low byte counts
  t.SetMScaleType(1, stNominal);
  t.SetNominalID(1, 3, "xy");
  lanes[1] = std::string("aC\x34R\0\x01x", 7);
  lanes[2] = "b--y";
  EXPECT_EQ(t.CRCofNamesAndAttributes(), Lanes(lanes));
}

}  // namespace
}  // namespace orvo
