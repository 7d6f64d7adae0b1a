// TKohonen: defaults and random start, sizes and data, the training
// schedule, neighbourhoods on the flat map and the torus, feedback and abort,
// and the mapping of input vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "numerics/analysis/Orvo_kohonen.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_math.h"
#include "platform/rtl_sysutils.h"

namespace orvo {
namespace {

// The next initial weight the run-time generator gives: (r - 0.5) * 0.2.
double DrawWeight() { return static_cast<double>((rtl::Random() - 0.5L) * 0.2L); }

// A matrix of the given columns (column = variable, row = object).
std::unique_ptr<TMatrix> Data(const std::vector<std::vector<double>>& columns) {
  auto m = std::make_unique<TMatrix>(nullptr);
  m->Resize(static_cast<int32_t>(columns.size()), static_cast<int32_t>(columns[0].size()));
  for (size_t c = 0; c < columns.size(); ++c)
    for (size_t r = 0; r < columns[c].size(); ++r)
      m->SetVal(static_cast<int32_t>(c + 1), static_cast<int32_t>(r + 1), columns[c][r]);
  return m;
}

std::unique_ptr<TVector> Vec(const std::vector<double>& values) {
  auto v = std::make_unique<TVector>(nullptr);
  v->Resize(static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) v->SetVal(static_cast<int32_t>(i + 1), values[i]);
  return v;
}

// A map of the given size with zero weights, trained on Data from a fresh
// epoch counter (0): one epoch with q = 1 when NrOfTrnSteps is 1, so the
// radius is InitialNeighbors and the rate InitialAlpha.
struct FirstEpoch {
  TKohonen map{nullptr};
  FirstEpoch(int32_t nx, int32_t ny, bool cyclic, int32_t neighbours, double alpha, const TMatrix& data) {
    map.SetSizeX(nx);
    map.SetSizeY(ny);
    map.SetCyclic(cyclic);
    map.SetInitialNeighbors(neighbours);
    map.SetInitialAlpha(alpha);
    map.SetNrOfTrnSteps(1);
    map.SetDataMat(&data);  // zero weights
    map.ContinueTraining();
  }
};

// --------------------------------------------------------- construction

TEST(TKohonen, DefaultsAndRandomStart) {
  rtl::RandSeed = 4711;
  const double first = DrawWeight();
  rtl::RandSeed = 4711;
  TKohonen k(nullptr);
  EXPECT_EQ(k.ClassName(), "TKohonen");
  EXPECT_EQ(k.InitialNeighbors(), 2);
  EXPECT_EQ(k.NrOfTrnSteps(), 200);
  EXPECT_EQ(k.InitialAlpha(), 1.0);
  EXPECT_FALSE(k.Cyclic());
  EXPECT_EQ(k.Comment(), "");
  EXPECT_EQ(k.SizeX(), 1);
  EXPECT_EQ(k.SizeY(), 1);
  EXPECT_EQ(k.NrOfInSens(), 1);
  EXPECT_EQ(k.NrOfObjects(), 1);
  EXPECT_FALSE(k.OnFeedback);
  // The one weight is drawn at creation (mean 0, standard deviation 1).
  EXPECT_EQ(k.GetWeight(1, 1, 1), first);
}

TEST(TKohonen, RandomWeightsInDrawOrder) {
  TKohonen k(nullptr);
  k.SetSizeX(2);
  k.SetSizeY(3);
  k.SetNumInsens(2);
  rtl::RandSeed = 12345;
  k.SetWeigtsToRandom();
  rtl::RandSeed = 12345;
  for (int32_t x = 1; x <= 2; ++x)
    for (int32_t y = 1; y <= 3; ++y)
      for (int32_t s = 1; s <= 2; ++s) {
        const double w = k.GetWeight(x, y, s);
        EXPECT_EQ(w, DrawWeight()) << x << "," << y << "," << s;
        EXPECT_GE(w, -0.1);
        EXPECT_LT(w, 0.1);
      }
}

TEST(TKohonen, OwnedByItsOwner) {
  auto owner = std::make_unique<rtl::TComponent>(nullptr);
  auto* k = new TKohonen(owner.get());
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Components(0), k);
  owner.reset();  // frees the map and its containers
}

// ------------------------------------------------------- sizes and data

TEST(TKohonen, SizesResetTheWeights) {
  TKohonen k(nullptr);
  k.SetSizeX(2);
  k.SetWeigtsToRandom();
  const double w = k.GetWeight(2, 1, 1);
  ASSERT_NE(w, 0.0);
  k.SetSizeX(0);
  k.SetSizeX(-3);
  k.SetSizeY(0);
  k.SetNumInsens(0);
  EXPECT_EQ(k.SizeX(), 2);
  EXPECT_EQ(k.SizeY(), 1);
  EXPECT_EQ(k.NrOfInSens(), 1);
  EXPECT_EQ(k.GetWeight(2, 1, 1), w);  // nothing changed

  k.SetSizeX(2);  // the same size still clears
  EXPECT_EQ(k.GetWeight(2, 1, 1), 0.0);
  k.SetWeigtsToRandom();
  k.SetSizeY(4);
  EXPECT_EQ(k.SizeY(), 4);
  for (int32_t y = 1; y <= 4; ++y) EXPECT_EQ(k.GetWeight(2, y, 1), 0.0);
}

TEST(TKohonen, DataCopyAndStandardisation) {
  auto data = Data({{1, 3, 5}, {4, 4, 4}});
  int changes = 0;
  data->OnChange = [&changes](rtl::TObject*) { ++changes; };
  TKohonen k(nullptr);
  k.SetSizeY(2);
  k.SetDataMat(data.get());
  EXPECT_EQ(k.NrOfInSens(), 2);
  EXPECT_EQ(k.NrOfObjects(), 3);
  k.SetDataMat(nullptr);  // ignored
  EXPECT_EQ(k.NrOfInSens(), 2);
  EXPECT_EQ(k.GetWeight(1, 2, 2), 0.0);  // zero map, mean 0, sd 1

  k.StandardizeData();
  EXPECT_EQ(changes, 0);  // the component works on its own copy
  EXPECT_EQ(data->GetVal(1, 3), 5.0);
  // Column 1: mean 3, standard deviation 2; column 2: mean 4, sd 0.
  EXPECT_DOUBLE_EQ(k.GetWeight(1, 1, 1), 3.0);
  EXPECT_DOUBLE_EQ(k.GetWeight(1, 1, 2), 4.0);
  EXPECT_EQ(k.GetWeight(1, 1, 3), 0.0);  // no such input
  EXPECT_EQ(k.GetWeight(9, 9, 1), 3.0);  // no such neuron: the mean alone

  // Standardised units: (5 - 3) / 2 = 1 and, with sd 0, 6 - 4 = 2.
  auto v = Vec({5, 6});
  int32_t x = -1, y = -1;
  double dist = 0;
  k.ApplyIt(v.get(), x, y, dist);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  EXPECT_DOUBLE_EQ(dist, 1.0 + 4.0);

  // A new input count resets means and deviations and keeps the object count.
  k.SetNumInsens(3);
  EXPECT_EQ(k.NrOfInSens(), 3);
  EXPECT_EQ(k.NrOfObjects(), 3);
  EXPECT_EQ(k.GetWeight(1, 1, 1), 0.0);
  EXPECT_EQ(k.GetWeight(1, 1, 3), 0.0);
}

// ------------------------------------------------------------ training

TEST(TKohonen, SingleNeuronMovesByAQuarter) {
  // N = 2: one epoch with q = 0.5, rate 0.25.
  TKohonen k(nullptr);
  auto data = Data({{0.6}, {-0.4}});
  k.SetDataMat(data.get());
  k.SetNrOfTrnSteps(2);
  std::vector<int32_t> percents;
  k.OnFeedback = [&](rtl::TObject* sender, int32_t p) {
    EXPECT_EQ(sender, &k);
    percents.push_back(p);
  };
  rtl::RandSeed = 99;
  const double w1 = DrawWeight();
  const double w2 = DrawWeight();
  rtl::RandSeed = 99;
  k.Trainit();
  EXPECT_DOUBLE_EQ(k.GetWeight(1, 1, 1), w1 + 0.25 * (0.6 - w1));
  EXPECT_DOUBLE_EQ(k.GetWeight(1, 1, 2), w2 + 0.25 * (-0.4 - w2));
  EXPECT_EQ(percents, std::vector<int32_t>{50});
}

TEST(TKohonen, NeighboursFurtherFromTheObjectLearnLess) {
  // 2 x 1 map, one input, one object D = 1; N = 2, InitialNeighbors 2:
  // q = 0.5, radius Round(1.25) = 1 (both neurons), rate 0.25 * 0.8.
  TKohonen k(nullptr);
  k.SetSizeX(2);
  k.SetInitialAlpha(0.8);
  k.SetNrOfTrnSteps(2);
  auto data = Data({{1.0}});
  k.SetDataMat(data.get());
  rtl::RandSeed = 2024;
  double w[2] = {DrawWeight(), DrawWeight()};
  rtl::RandSeed = 2024;
  k.Trainit();

  const double d[2] = {(w[0] - 1) * (w[0] - 1), (w[1] - 1) * (w[1] - 1)};
  const double best = std::min(d[0], d[1]);
  for (int i = 0; i < 2; ++i) {
    const double f = 1.0 / (std::sqrt(d[i] - best) + 1.0);
    const double expected = w[i] + (1.0 - w[i]) * (0.2 * f);
    EXPECT_NEAR(k.GetWeight(i + 1, 1, 1), expected, 1e-14) << i;
  }
  // The neuron that was further away really learned less.
  const int far = d[0] > d[1] ? 0 : 1;
  EXPECT_LT(k.GetWeight(far + 1, 1, 1) - w[far], k.GetWeight(2 - far, 1, 1) - w[1 - far]);
}

TEST(TKohonen, FlatMapClipsTheSquareAtACorner) {
  // Zero weights: every neuron ties and the first, (1, 1), wins.
  auto data = Data({{2.0}});
  FirstEpoch run(5, 5, false, 2, 0.5, *data);
  for (int32_t x = 1; x <= 5; ++x)
    for (int32_t y = 1; y <= 5; ++y) {
      const double expected = x <= 3 && y <= 3 ? 1.0 : 0.0;
      EXPECT_EQ(run.map.GetWeight(x, y, 1), expected) << x << "," << y;
    }
}

TEST(TKohonen, TorusCutsTheRadius) {
  // 10 x 10 torus, radius 7: cut to 10 div 2 - 1 = 4, so the square around
  // (1, 1) wraps to columns and rows 7..10 and 1..5 and misses 6.
  auto data = Data({{1.0}});
  FirstEpoch run(10, 10, true, 7, 1.0, *data);
  for (int32_t x = 1; x <= 10; ++x)
    for (int32_t y = 1; y <= 10; ++y) {
      const double expected = x != 6 && y != 6 ? 1.0 : 0.0;
      EXPECT_EQ(run.map.GetWeight(x, y, 1), expected) << x << "," << y;
    }
}

TEST(TKohonen, TorusRadiusOnNarrowMaps) {
  struct Case {
    int32_t size;
    int32_t neighbours;
    std::vector<double> row;  // weights of row 1 after the epoch
  };
  const std::vector<Case> cases = {
      {1, 3, {1}},                 // cut to -1, raised to 0
      {3, 1, {1, 0, 0}},           // 3 div 2 = 1: cut to 0, only the winner
      {4, 1, {1, 1, 0, 1}},        // radius 1 kept (4 div 2 - 1 = 1), wraps to 4
      {4, 9, {1, 1, 0, 1}},        // cut to 1
      {6, 0, {1, 0, 0, 0, 0, 0}},  // radius 0
  };
  auto data = Data({{1.0}});
  for (const Case& c : cases) {
    FirstEpoch run(c.size, 1, true, c.neighbours, 1.0, *data);
    std::vector<double> row;
    for (int32_t x = 1; x <= c.size; ++x) row.push_back(run.map.GetWeight(x, 1, 1));
    EXPECT_EQ(row, c.row) << c.size << " / " << c.neighbours;
  }
}

TEST(TKohonen, NegativeRadiusOnAFlatMapTrainsNothing) {
  auto data = Data({{1.0}});
  FirstEpoch run(3, 1, false, -1, 1.0, *data);
  for (int32_t x = 1; x <= 3; ++x) EXPECT_EQ(run.map.GetWeight(x, 1, 1), 0.0);
}

TEST(TKohonen, FeedbackPercentagesRoundHalfToEven) {
  TKohonen k(nullptr);
  k.SetNrOfTrnSteps(8);
  std::vector<int32_t> percents;
  k.OnFeedback = [&](rtl::TObject*, int32_t p) { percents.push_back(p); };
  k.Trainit();
  EXPECT_EQ(percents, (std::vector<int32_t>{12, 25, 38, 50, 62, 75, 88}));
}

TEST(TKohonen, AbortFromFeedbackAndContinue) {
  TKohonen k(nullptr);
  k.SetNrOfTrnSteps(10);
  std::vector<int32_t> percents;
  k.OnFeedback = [&](rtl::TObject*, int32_t p) {
    percents.push_back(p);
    if (p == 30) k.AbortTraining();
  };
  k.Trainit();
  EXPECT_EQ(percents, (std::vector<int32_t>{10, 20, 30}));
  percents.clear();
  k.ContinueTraining();
  EXPECT_EQ(percents, (std::vector<int32_t>{40, 50, 60, 70, 80, 90}));

  // A request made outside a training is cleared when the next one starts,
  // and then runs one epoch at the end of the schedule (alpha 0, 100 %).
  const double w = k.GetWeight(1, 1, 1);
  percents.clear();
  k.AbortTraining();
  k.ContinueTraining();
  EXPECT_EQ(percents, std::vector<int32_t>{100});
  EXPECT_EQ(k.GetWeight(1, 1, 1), w);
}

TEST(TKohonen, ScheduleBelowOneStepTrainsNothing) {
  for (const int32_t n : {0, -4}) {
    TKohonen k(nullptr);
    auto data = Data({{5.0}});
    k.SetDataMat(data.get());
    k.SetNrOfTrnSteps(n);
    int calls = 0;
    k.OnFeedback = [&](rtl::TObject*, int32_t) { ++calls; };
    rtl::RandSeed = 7;
    const double w = DrawWeight();
    rtl::RandSeed = 7;
    k.Trainit();
    EXPECT_EQ(calls, 0) << n;
    EXPECT_EQ(k.GetWeight(1, 1, 1), w) << n;  // the random start only
  }
}

TEST(TKohonen, OverflowingDistancesRaise) {
  TKohonen k(nullptr);
  auto data = Data({{1e200}});
  k.SetDataMat(data.get());
  k.SetNrOfTrnSteps(2);
  EXPECT_THROW(k.Trainit(), rtl::EOverflow);
  // The map trains normally afterwards.
  k.SetNrOfTrnSteps(3);
  std::vector<int32_t> percents;
  k.OnFeedback = [&](rtl::TObject*, int32_t p) { percents.push_back(p); };
  auto small = Data({{0.5}});
  k.SetDataMat(small.get());
  k.Trainit();
  EXPECT_EQ(percents, (std::vector<int32_t>{33, 67}));
}

// ------------------------------------------------------------- mapping

TEST(TKohonen, ApplyItFindsTheFirstNearestNeuron) {
  // After the corner epoch: 0.5 at x, y <= 3 and 0 elsewhere on a 5 x 5 map.
  auto data = Data({{1.0}});
  FirstEpoch run(5, 5, false, 2, 0.5, *data);
  struct Case {
    double value;
    int32_t x, y;
    double dist;
  };
  const std::vector<Case> cases = {
      {0.5, 1, 1, 0.0},
      {0.45, 1, 1, 0.05 * 0.05},
      {0.1, 1, 4, 0.1 * 0.1},  // the first zero neuron, x outer
      {-2.0, 1, 4, 4.0},
  };
  for (const Case& c : cases) {
    auto v = Vec({c.value});
    int32_t x = -1, y = -1;
    double dist = -1;
    run.map.ApplyIt(v.get(), x, y, dist);
    EXPECT_EQ(x, c.x) << c.value;
    EXPECT_EQ(y, c.y) << c.value;
    EXPECT_NEAR(dist, c.dist, 1e-15) << c.value;
  }

  // Nothing to map: Dist at its start value, X and Y unchanged.
  int32_t x = -1, y = -1;
  double dist = 0;
  run.map.ApplyIt(nullptr, x, y, dist);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  EXPECT_EQ(dist, 1.7e308);
}

}  // namespace
}  // namespace orvo
