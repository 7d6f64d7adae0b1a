// The memory-based learner: roles, column statistics, distances, neighbour
// lists, the local models and the neighbour contingency table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "numerics/analysis/Orvo_membl.h"

namespace {

using namespace orvo;

// A learner whose model data holds the given columns (each a vector of row
// values) with the given roles.
class MemblTest : public ::testing::Test {
 protected:
  void Fill(const std::vector<std::vector<double>>& cols, const std::vector<TMBLVarType>& roles) {
    TDataTable* t = L.ModelData();
    t->Resize(static_cast<int32_t>(cols.size()), static_cast<int32_t>(cols[0].size()));
    for (std::size_t c = 0; c < cols.size(); ++c) {
      for (std::size_t r = 0; r < cols[c].size(); ++r)
        t->SetElem(static_cast<int32_t>(c + 1), static_cast<int32_t>(r + 1), cols[c][r]);
      L.SetVarType(static_cast<int32_t>(c + 1), roles[c]);
    }
  }
  TMemBasedLearner L{nullptr};
};

TEST_F(MemblTest, DefaultsAfterCreate) {
  EXPECT_EQ(L.ModelName(), "undefined");
  EXPECT_EQ(L.Comment, "");
  EXPECT_EQ(L.NumNearestNb(), 3);
  EXPECT_EQ(L.LocalModel, mblLMAverage);
  EXPECT_EQ(L.DistMode, mblDistEuclid);
  EXPECT_EQ(L.ScalingMode, mblUnscaled);
  EXPECT_EQ(L.ModelData()->NrOfColumns(), 1);
  EXPECT_EQ(L.ModelData()->NrOfRows(), 1);
  EXPECT_EQ(L.VarStats()->NrOfColumns(), 1);
  EXPECT_EQ(L.VarStats()->NrOfRows(), 1);
  EXPECT_TRUE(L.NNIndex().empty());
  EXPECT_EQ(L.GetkNNofModelData(1, 1), -1);
  EXPECT_EQ(L.GetkNNDistofModelData(1, 1), -1.0);
  EXPECT_EQ(MBLLocalModelID[mblLMWgtGauss], "Weighted Average");
}

TEST_F(MemblTest, NumNearestNbIsLimitedByRowsAndCapacity) {
  struct Case {
    int32_t rows, value, expected;
  };
  for (const Case& c :
       {Case{1000, 500, 100}, Case{20, 500, 20}, Case{20, 0, 1}, Case{20, -7, 1}, Case{20, 5, 5}}) {
    L.ModelData()->Resize(1, c.rows);
    L.SetNumNearestNb(c.value);
    EXPECT_EQ(L.NumNearestNb(), c.expected) << c.rows << " rows, value " << c.value;
  }
}

TEST_F(MemblTest, RolesAreColumnAttributes) {
  Fill({{1, 2}, {3, 4}, {5, 6}, {7, 8}}, {mblVarIndep, mblVarTarget, mblVarIndep, mblVarIgnore});
  EXPECT_EQ(L.CountIndependentVars(), 2);
  EXPECT_EQ(L.CountTargetVars(), 1);
  L.ModelData()->SetColAttrib(4, 7);  // neither role
  EXPECT_EQ(L.GetVarType(4), mblVarIgnore);
  EXPECT_EQ(L.GetVarType(0), mblVarIgnore);
  EXPECT_EQ(L.GetVarType(5), mblVarIgnore);
  L.SetVarType(9, mblVarTarget);  // outside: nothing
  EXPECT_EQ(L.CountTargetVars(), 1);
  L.SetAllVars(mblVarTarget);
  EXPECT_EQ(L.CountTargetVars(), 4);
  EXPECT_EQ(L.CountIndependentVars(), 0);
}

TEST_F(MemblTest, ColumnStatisticsFollowTheModelData) {
  Fill({{1, 2, 3, 4}, {-1, 5, 5, 0}}, {mblVarIndep, mblVarTarget});
  const TMatrix* s = L.VarStats();
  ASSERT_EQ(s->NrOfColumns(), 2);
  ASSERT_EQ(s->NrOfRows(), 4);
  EXPECT_DOUBLE_EQ(s->GetVal(1, 1), 2.5);
  EXPECT_DOUBLE_EQ(s->GetVal(1, 2), 5.0 / 3.0);  // sample variance
  EXPECT_DOUBLE_EQ(s->GetVal(1, 3), 1.0);
  EXPECT_DOUBLE_EQ(s->GetVal(1, 4), 4.0);
  EXPECT_DOUBLE_EQ(s->GetVal(2, 1), 2.25);
  EXPECT_DOUBLE_EQ(s->GetVal(2, 3), -1.0);
  EXPECT_DOUBLE_EQ(s->GetVal(2, 4), 5.0);
  // Fewer than three rows: variance 1.0, so standardising divides by 1.
  Fill({{2, 10}, {0, 0}}, {mblVarIndep, mblVarTarget});
  EXPECT_DOUBLE_EQ(L.VarStats()->GetVal(1, 2), 1.0);
  L.ScalingMode = mblStandardized;
  EXPECT_DOUBLE_EQ(L.CalcDist({4, 0}, 1), 2.0);
}

TEST_F(MemblTest, DistancesOverIndependentColumns) {
  // Columns: x (indep), y (indep), ignored, target.
  Fill({{0, 3, 1}, {0, 4, 1}, {100, -100, 5}, {9, 9, 9}},
       {mblVarIndep, mblVarIndep, mblVarIgnore, mblVarTarget});
  const TDoubleArray origin{0, 0, 55, 77};
  EXPECT_DOUBLE_EQ(L.CalcDist(origin, 2), 5.0);
  L.DistMode = mblDistManhattan;
  EXPECT_DOUBLE_EQ(L.CalcDist(origin, 2), 7.0);
  L.DistMode = mblDistMahalanobis;  // no covariance enters: Euclidean
  EXPECT_DOUBLE_EQ(L.CalcDist(origin, 2), 5.0);
  L.SetAllVars(mblVarIgnore);
  EXPECT_EQ(L.CalcDist(origin, 2), 0.0);
}

TEST_F(MemblTest, StandardizedDistanceAndConstantColumn) {
  // x varies (values 0, 2, 4: mean 2, variance 4), z is constant 7.
  Fill({{0, 2, 4}, {7, 7, 7}, {1, 2, 3}}, {mblVarIndep, mblVarIndep, mblVarTarget});
  L.ScalingMode = mblStandardized;
  // x: (6-2)/2 - (0-2)/2 = 3; z: (10-7) - (7-7) = 3, unscaled difference.
  EXPECT_DOUBLE_EQ(L.CalcDist({6, 10, 0}, 1), std::sqrt(18.0));
}

TEST_F(MemblTest, NeighbourListsOfTheModelData) {
  // Rows 1 and 2 have equal independent values: the later one stands first.
  Fill({{0, 0, 1, 3, 10}, {1, 2, 3, 4, 5}}, {mblVarIndep, mblVarTarget});
  EXPECT_EQ(L.GetkNNofModelData(1, 1), -1);  // before the first calculation
  L.CalcNNOfModelData();
  EXPECT_EQ(L.GetkNNofModelData(1, 1), 2);
  EXPECT_EQ(L.GetkNNofModelData(2, 1), 1);
  EXPECT_EQ(L.GetkNNofModelData(3, 1), 3);
  EXPECT_DOUBLE_EQ(L.GetkNNDistofModelData(3, 1), 1.0);
  EXPECT_EQ(L.GetkNNofModelData(1, 4), 4);
  EXPECT_EQ(L.GetkNNofModelData(2, 4), 3);
  EXPECT_DOUBLE_EQ(L.GetkNNDistofModelData(5, 4), 7.0);
  EXPECT_EQ(L.GetkNNofModelData(6, 1), 0);
  EXPECT_EQ(L.GetkNNDistofModelData(6, 1), 1.7e308);
  EXPECT_EQ(L.GetkNNofModelData(101, 1), -1);
  EXPECT_EQ(L.GetkNNofModelData(0, 1), -1);
  EXPECT_EQ(L.GetkNNofModelData(1, 6), -1);
  EXPECT_EQ(L.GetkNNDistofModelData(1, 6), -1.0);
  ASSERT_EQ(L.NNIndex().size(), 100u);
  EXPECT_EQ(L.NNIndex()[0].size(), 5u);
}

TEST_F(MemblTest, ApplyModelStatusesAndEvent) {
  Fill({{0, 1, 2}, {5, 6, 7}}, {mblVarIndep, mblVarTarget});
  int32_t fired = 0, lastErr = 99;
  TIntArray rows;
  TDoubleArray dists;
  L.OnModelApplied = [&](rtl::TObject* s, int32_t tag, const TIntArray& r, const TDoubleArray& d, int32_t e) {
    EXPECT_EQ(s, &L);
    EXPECT_EQ(tag, 42);
    ++fired;
    lastErr = e;
    rows = r;
    dists = d;
  };
  TDoubleArray shortData{1.0};
  EXPECT_EQ(L.ApplyModel(shortData, 0, 42), -3);
  EXPECT_EQ(shortData, TDoubleArray{0.0});
  EXPECT_EQ(fired, 0);

  L.SetNumNearestNb(3);  // equal to the number of rows
  TDoubleArray data{0.9, 8.0};
  EXPECT_EQ(L.ApplyModel(data, 0, 42), -2);
  EXPECT_EQ(data, (TDoubleArray{0.0, 0.0}));
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(lastErr, -2);
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_EQ(rows[0], 2);
  EXPECT_EQ(rows[1], 1);
  EXPECT_EQ(rows[2], 3);
  EXPECT_EQ(rows[3], 0);
  EXPECT_EQ(dists[3], 1.7e308);

  L.SetNumNearestNb(2);
  data = {0.9, 8.0};
  EXPECT_EQ(L.ApplyModel(data, 0, 42), 0);
  EXPECT_DOUBLE_EQ(data[0], 0.9);  // not a target: kept
  EXPECT_DOUBLE_EQ(data[1], 5.5);  // mean of rows 2 and 1
  EXPECT_EQ(lastErr, 0);
}

TEST_F(MemblTest, LeaveOutFindsTheNearestOtherRow) {
  Fill({{0, 1, 3, 7}, {10, 20, 30, 40}}, {mblVarIndep, mblVarTarget});
  L.SetNumNearestNb(1);
  struct Case {
    int32_t row;
    double withoutSelf;
  };
  for (const Case& c : {Case{1, 20}, Case{2, 10}, Case{3, 20}, Case{4, 30}}) {
    TDoubleArray data;
    L.ModelData()->CopyDataRowToArray(c.row, data);
    TDoubleArray copy = data;
    EXPECT_EQ(L.ApplyModel(data, c.row, 0), 0);
    EXPECT_DOUBLE_EQ(data[1], c.withoutSelf) << "row " << c.row;
    EXPECT_EQ(L.ApplyModel(copy, 0, 0), 0);
    EXPECT_DOUBLE_EQ(copy[1], 10.0 * c.row) << "row " << c.row;
  }
}

TEST_F(MemblTest, MahalanobisGivesTheEuclideanEstimates) {
  Fill({{0, 1, 3, 7, 2}, {4, 0, 1, 2, 9}, {10, 20, 30, 40, 50}}, {mblVarIndep, mblVarIndep, mblVarTarget});
  L.LocalModel = mblLMWgtGauss;
  TDoubleArray a{1.5, 1.5, 0}, b = a;
  L.DistMode = mblDistEuclid;
  ASSERT_EQ(L.ApplyModel(a, 0, 0), 0);
  L.DistMode = mblDistMahalanobis;
  ASSERT_EQ(L.ApplyModel(b, 0, 0), 0);
  EXPECT_EQ(a, b);
}

TEST_F(MemblTest, GaussianWeightsUseTheSpreadOfAllDistances) {
  Fill({{0, 1, 2, 3}, {0, 10, 20, 30}}, {mblVarIndep, mblVarTarget});
  L.LocalModel = mblLMWgtGauss;
  L.SetNumNearestNb(2);
  TDoubleArray data{0.2, 0};
  ASSERT_EQ(L.ApplyModel(data, 0, 0), 0);
  const double d[] = {0.2, 0.8, 1.8, 2.8};
  double sum = 0, sq = 0;
  for (double x : d) {
    sum += x;
    sq += x * x;
  }
  const double s = std::sqrt((sq - sum * sum / 4) / 3);
  const double w1 = std::exp(-(0.2 / s) * (0.2 / s)), w2 = std::exp(-(0.8 / s) * (0.8 / s));
  EXPECT_NEAR(data[1], (w1 * 0 + w2 * 10) / (w1 + w2), 1e-12);
}

TEST_F(MemblTest, MajorityVote) {
  // Query x = 0 finds rows 1, 2, 3 in this order; the target column's spread
  // is 2 in every case (values with row 4 added: sample variance 4).
  struct Case {
    std::vector<double> targets;
    double expected;
  };
  const Case cases[] = {{{1, 1, 5, 1}, 1}, {{5, 1, 1, 1}, 1}, {{5, 3, 9, 5}, 5}, {{1, 5, 5, 1}, 5}};
  for (const Case& c : cases) {
    Fill({{1, 2, 3, 100}, c.targets}, {mblVarIndep, mblVarTarget});
    L.LocalModel = mblLMMajority;
    L.SetNumNearestNb(3);
    TDoubleArray data{0, 0};
    ASSERT_EQ(L.ApplyModel(data, 0, 0), 0);
    EXPECT_DOUBLE_EQ(data[1], c.expected) << c.targets[0] << " " << c.targets[1] << " " << c.targets[2];
  }
  // {5, 3, 9, 5}: spread sqrt(6.33) = 2.52; counts 2, 2, 1; the first wins.
  // {1, 5, 5, 1}: spread 2.31; counts 1, 2, 2; the second wins.
}

TEST_F(MemblTest, LocalRegressionFitsThePlane) {
  // y = 2 x1 - 3 x2 + 1 on a small grid.
  std::vector<double> x1, x2, y;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) {
      x1.push_back(i);
      x2.push_back(j * 1.5 + (i % 2) * 0.25);
      y.push_back(2.0 * i - 3.0 * x2.back() + 1.0);
    }
  Fill({x1, x2, y}, {mblVarIndep, mblVarIndep, mblVarTarget});
  L.LocalModel = mblLMRegress;
  L.SetNumNearestNb(6);
  TDoubleArray data{1.3, 1.1, 0};
  ASSERT_EQ(L.ApplyModel(data, 0, 0), 0);
  EXPECT_NEAR(data[2], 2.0 * 1.3 - 3.0 * 1.1 + 1.0, 1e-9);
}

TEST_F(MemblTest, FailedRegressionGivesStatusMinusOne) {
  // All neighbours share x: the regression has no unique solution.
  Fill({{1, 1, 1, 9}, {1, 2, 3, 4}, {5, 6, 7, 8}}, {mblVarIndep, mblVarTarget, mblVarTarget});
  L.LocalModel = mblLMRegress;
  L.SetNumNearestNb(3);
  int32_t err = 0;
  L.OnModelApplied = [&](rtl::TObject*, int32_t, const TIntArray&, const TDoubleArray&, int32_t e) {
    err = e;
  };
  TDoubleArray data{1, 0, 0};
  EXPECT_EQ(L.ApplyModel(data, 0, 0), -1);
  EXPECT_EQ(err, -1);
  // Both targets are still estimated (the neighbours' mean stands in).
  EXPECT_DOUBLE_EQ(data[1], 2.0);
  EXPECT_DOUBLE_EQ(data[2], 6.0);
}

TEST_F(MemblTest, OutOfRangeNeighbourCountIsTakenAtItsBound) {
  Fill({{0, 1, 2, 3}, {10, 20, 30, 40}}, {mblVarIndep, mblVarTarget});
  L.SetNumNearestNbUnchecked(-5);
  TDoubleArray data{0, 0};
  EXPECT_EQ(L.ApplyModel(data, 0, 0), 0);
  EXPECT_DOUBLE_EQ(data[1], 10.0);
  L.SetNumNearestNbUnchecked(5000);
  data = {0, 0};
  EXPECT_EQ(L.ApplyModel(data, 0, 0), -2);
}

TEST_F(MemblTest, ProgressOfTheModelDataIsPassedOn) {
  rtl::TObject* sender = nullptr;
  int32_t percent = -1;
  L.OnPercentDone = [&](rtl::TObject* s, int32_t p) {
    sender = s;
    percent = p;
  };
  L.ModelData()->OnPercentDone(L.ModelData(), 37);
  EXPECT_EQ(sender, &L);
  EXPECT_EQ(percent, 37);
}

TEST_F(MemblTest, ContingencyOfNeighbours) {
  // Two well separated groups; each row's nearest other row is of its class.
  Fill({{1, 2, 10, 11, 12}, {1, 1, 2, 2, 2}}, {mblVarIndep, mblVarIgnore});
  TInt2DArray table{{7}};
  EXPECT_EQ(L.CalcContingencyTable(2, 1, table), -2);  // interval column
  EXPECT_EQ(L.CalcContingencyTable(3, 1, table), -1);
  EXPECT_EQ(L.CalcContingencyTable(-1, 1, table), -1);
  EXPECT_EQ(L.CalcContingencyTable(0, 1, table), -2);
  EXPECT_EQ(table, TInt2DArray{{7}});
  L.ModelData()->SetMScaleType(2, stNominal);
  ASSERT_EQ(L.CalcContingencyTable(2, 1, table), 0);
  EXPECT_EQ(table, (TInt2DArray{{2, 0, 2}, {0, 3, 3}, {2, 3, 5}}));
  // Second neighbours: rows 1 and 2 reach row 3 (class 2); row 4 has rows 3
  // and 5 at equal distance, row 5 (entered later) first, so its second is
  // row 3; rows 3 and 5 have second neighbours 5 and 3.
  ASSERT_EQ(L.CalcContingencyTable(2, 2, table), 0);
  EXPECT_EQ(table, (TInt2DArray{{2, 2, 4}, {0, 6, 6}, {2, 8, 10}}));
}

TEST_F(MemblTest, ContingencyLevelChecks) {
  std::vector<double> x, cls;
  for (int i = 1; i <= 101; ++i) {
    x.push_back(i);
    cls.push_back(i);
  }
  Fill({x, cls}, {mblVarIndep, mblVarIgnore});
  L.ModelData()->SetMScaleType(2, stOrdinal);
  TInt2DArray table;
  EXPECT_EQ(L.CalcContingencyTable(2, 1, table), -3);  // 101 levels
  L.ModelData()->SetElem(2, 101, 1.0);
  L.ModelData()->SetElem(2, 100, 1.0);
  L.ModelData()->SetElem(2, 1, 0.0);
  EXPECT_EQ(L.CalcContingencyTable(2, 1, table), -4);  // levels 0..99
  Fill({{1, 2, 3}, {0, 0, 0}}, {mblVarIndep, mblVarIgnore});
  L.ModelData()->SetMScaleType(2, stNominal);
  EXPECT_EQ(L.CalcContingencyTable(2, 1, table), -3);  // one level only: -3 wins over -4
  EXPECT_TRUE(table.empty());
}

TEST_F(MemblTest, ContingencyWithLevelsStartingAboveOne) {
  Fill({{1, 2, 10, 11}, {3, 3, 4, 4}}, {mblVarIndep, mblVarIgnore});
  L.ModelData()->SetMScaleType(2, stNominal);
  TInt2DArray table;
  ASSERT_EQ(L.CalcContingencyTable(2, 1, table), 0);
  EXPECT_EQ(table, (TInt2DArray{{2, 0, 2}, {0, 2, 2}, {2, 2, 4}}));
  // A row whose excluded cell holds a level outside the valid ones is left
  // out of the counts.
  L.ModelData()->SetElem(2, 4, 50.0);
  L.ModelData()->SetCellState(2, 4, TDataTable::StateExcluded);
  ASSERT_EQ(L.CalcContingencyTable(2, 1, table), 0);
  EXPECT_EQ(table, (TInt2DArray{{2, 0, 2}, {0, 0, 0}, {2, 0, 2}}));
  L.ModelData()->SetElem(2, 4, 4.0);
  L.ModelData()->SetCellState(2, 4, 0);
  // More neighbours than other rows: only real rows are counted.
  ASSERT_EQ(L.CalcContingencyTable(2, 50, table), 0);
  EXPECT_EQ(table[2][2], 12);
}

}  // namespace
