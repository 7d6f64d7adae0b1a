// TMat4D layer, time-slot and pixel operations: statistics, percentiles,
// whole-layer operations, copies to and from matrices, 3-D arrays, vectors
// and arrays, the reductions of the layers, the mirrors and their progress
// reports, and the free copies between arrays and matrices.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/Orvo_orvobase.h"
#include "base/Orvo_univconst.h"
#include "container_test_support.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_math.h"

namespace orvo {
namespace {

using testing::EventRecorder;

using Counts = std::array<int32_t, 4>;

Counts CountsOf(const TMat4D& m) {
  return {m.NrOfColumns(), m.NrOfRows(), m.NrOfLayers(), m.NrOfTimeSlots()};
}

// Each cell names its place: 1000c + 100r + 10l + t.
double Place(int64_t c, int64_t r, int64_t l, int64_t t) {
  return 1000.0 * static_cast<double>(c) + 100.0 * static_cast<double>(r) + 10.0 * static_cast<double>(l) +
         static_cast<double>(t);
}

// Calls f(c, r, l, t) for every cell, columns outer, time slots inner.
template <class F>
void ForEachCell(const TMat4D& m, F&& f) {
  for (int32_t c = 1; c <= m.NrOfColumns(); ++c)
    for (int32_t r = 1; r <= m.NrOfRows(); ++r)
      for (int32_t l = 1; l <= m.NrOfLayers(); ++l)
        for (int32_t t = 1; t <= m.NrOfTimeSlots(); ++t) f(c, r, l, t);
}

void LoadPlaces(TMat4D& m, int32_t C, int32_t R, int32_t L, int32_t T) {
  const auto change = m.OnChange;
  m.OnChange = nullptr;
  m.Resize(C, R, L, T);
  ForEachCell(m,
              [&](int32_t c, int32_t r, int32_t l, int32_t t) { m.SetVal(c, r, l, t, Place(c, r, l, t)); });
  m.OnChange = change;
}

// True when every cell holds its place value.
bool HoldsPlaces(const TMat4D& m) {
  bool ok = true;
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    ok = ok && m.GetVal(c, r, l, t) == Place(c, r, l, t);
  });
  return ok;
}

// The generator state after n steps of RandSeed := RandSeed x 134775813 + 1.
int32_t SeedAfter(int32_t seed, int n) {
  uint32_t s = static_cast<uint32_t>(seed);
  for (int i = 0; i < n; ++i) s = s * 134775813u + 1u;
  return static_cast<int32_t>(s);
}

std::vector<double> feedback;
void RecordFeedBack(double stat) { feedback.push_back(stat); }

// A matrix named "M" with an event recorder; the global hooks are saved
// and put back.
class Mat4DOps : public ::testing::Test {
 protected:
  void SetUp() override {
    m.SetName("M");
    rec.Attach(m);
    savedStat_ = ProcStat;
    feedback.clear();
  }
  void TearDown() override {
    ProcStat = savedStat_;
    AbortMathProc = false;
    MathFeedBackProc = nullptr;
  }
  void Places(int32_t C, int32_t R, int32_t L, int32_t T) {
    LoadPlaces(m, C, R, L, T);
    rec.log.clear();
  }
  // Counts the progress steps of run(), with the abort flag set to show that
  // it is not tested.
  template <class F>
  double StepsOf(F&& run) {
    MathFeedBackProc = RecordFeedBack;
    AbortMathProc = true;
    ProcStat = 100;
    feedback.clear();
    run();
    AbortMathProc = false;
    MathFeedBackProc = nullptr;
    EXPECT_EQ(static_cast<double>(feedback.size()), ProcStat - 100);
    if (!feedback.empty()) {
      EXPECT_EQ(feedback.back(), ProcStat);
    }
    return ProcStat - 100;
  }
  void ExpectMessage(const std::function<void()>& run, const std::string& text) {
    try {
      run();
      ADD_FAILURE() << "no exception, expected " << text;
    } catch (const EOrvoMatrixError& e) {
      EXPECT_EQ(e.Message, "Component \"M\": " + text);
    }
  }

  TMat4D m{nullptr};
  EventRecorder rec;

 private:
  double savedStat_ = 0;
};

const std::vector<std::string> kChange{"change"};
const std::string kLayerBeyond = "specified layer beyond data range";
const std::string kTSlotBeyond = "specified time slot beyond data range";

// ---------------------------------------------------------------- statistics

TEST_F(Mat4DOps, StatisticsOverClampedRanges) {
  Places(3, 2, 3, 2);
  // Columns 2..3 (the 9 is clamped), rows 1..2, layer 2, time slots 2..1
  // (reversed): 8 cells.
  double s = 0, q = 0, lo = 1e9, hi = -1e9;
  for (int c = 2; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r)
      for (int t = 1; t <= 2; ++t) {
        const double v = Place(c, r, 2, t);
        s += v;
        q += v * v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
  EXPECT_EQ(m.Sum(2, 9, 1, 2, 2, 2, 2, 1), s);
  EXPECT_EQ(m.SquaredSum(2, 9, 1, 2, 2, 2, 2, 1), q);
  double mn = 0, mx = 0, mean = 0, var = 0;
  m.MinMax(2, 9, 1, 2, 2, 2, 2, 1, mn, mx);
  EXPECT_EQ(mn, 2121.0);
  EXPECT_EQ(mx, 3222.0);
  m.MeanVar(2, 9, 1, 2, 2, 2, 2, 1, mean, var);
  EXPECT_DOUBLE_EQ(mean, s / 8);
  EXPECT_DOUBLE_EQ(var, (q - s * s / 8) / 7);
  // (0, 0) everywhere: the whole matrix.
  EXPECT_EQ(m.Sum(0, 0, 0, 0, 0, 0, 0, 0), 36 * (2000.0 + 150 + 20 + 1.5));
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(Mat4DOps, MeanVarOfFewCellsAndKnownValues) {
  m.Resize(3, 1, 1, 1);
  m.SetVal(1, 1, 1, 1, 1);
  m.SetVal(2, 1, 1, 1, 2);
  m.SetVal(3, 1, 1, 1, 6);
  double mean = 0, var = 0;
  m.MeanVar(1, 2, 0, 0, 0, 0, 0, 0, mean, var);  // two cells: variance 1
  EXPECT_EQ(mean, 1.5);
  EXPECT_EQ(var, 1.0);
  m.MeanVar(0, 0, 0, 0, 0, 0, 0, 0, mean, var);  // (4 + 1 + 9) / 2
  EXPECT_EQ(mean, 3.0);
  EXPECT_DOUBLE_EQ(var, 7.0);
  m.Fill(5);
  m.MeanVar(0, 0, 0, 0, 0, 0, 0, 0, mean, var);
  EXPECT_EQ(var, 0.0);
}

TEST_F(Mat4DOps, MinMaxBeyondTheRealRangeAndOverNaN) {
  m.Resize(2, 1, 1, 2);
  m.Fill(1e300);
  m.SetVal(2, 1, 1, 2, 3e300);
  double mn = 0, mx = 0;
  m.MinMax(0, 0, 0, 0, 0, 0, 0, 0, mn, mx);
  EXPECT_EQ(mn, 1e300);
  EXPECT_EQ(mx, 3e300);
  m.SetVal(1, 1, 1, 1, std::nan(""));
  m.MinMax(0, 0, 0, 0, 0, 0, 0, 0, mn, mx);
  EXPECT_EQ(mn, 1e300);
  m.Fill(std::nan(""));
  m.MinMax(0, 0, 0, 0, 0, 0, 0, 0, mn, mx);
  EXPECT_EQ(mn, static_cast<double>(uc_MaxReal));
  EXPECT_EQ(mx, -static_cast<double>(uc_MaxReal));
}

TEST_F(Mat4DOps, OverflowingSumsRaise) {
  m.Resize(2, 1, 1, 1);
  m.Fill(1.5e308);
  double mean = 0, var = 0;
  EXPECT_THROW(m.Sum(0, 0, 0, 0, 0, 0, 0, 0), rtl::EOverflow);
  EXPECT_THROW(m.SquaredSum(0, 0, 0, 0, 0, 0, 0, 0), rtl::EOverflow);
  EXPECT_THROW(m.MeanVar(0, 0, 0, 0, 0, 0, 0, 0, mean, var), rtl::EMathError);
  m.Fill(1e200);
  EXPECT_EQ(m.Sum(0, 0, 0, 0, 0, 0, 0, 0), 2e200);
}

// ---------------------------------------------------------------- progress

TEST_F(Mat4DOps, StatisticsCopiesAndReductionsStepPerColumnRowPair) {
  // step = Trunc(columns x rows in range / 100) + 1; the abort flag is set
  // throughout and nothing stops.
  m.Resize(300, 1, 2, 2);
  m.Fill(1);
  TMat4D src(nullptr);
  src.Resize(150, 1, 1, 1);
  TMatrix mat(nullptr);
  double a = 0, b = 0;
  struct Case {
    const char* what;
    std::function<void()> run;
    double steps;
  };
  const std::vector<Case> cases = {
      {"MinMax 300 x 1", [&] { m.MinMax(0, 0, 0, 0, 0, 0, 0, 0, a, b); }, 75},
      {"MeanVar 50 x 1", [&] { m.MeanVar(1, 50, 0, 0, 0, 0, 0, 0, a, b); }, 50},
      {"Sum 150 x 1", [&] { EXPECT_EQ(m.Sum(1, 150, 0, 0, 0, 0, 0, 0), 600.0); }, 75},
      {"SquaredSum 99 x 1", [&] { m.SquaredSum(1, 99, 0, 0, 0, 0, 0, 0); }, 99},
      {"CopyFrom 150 x 1", [&] { m.CopyFrom(&src, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1); }, 75},
      {"Mean 300 x 1", [&] { m.MeanOfLayersToMatrix(&mat, 0, 0, 0, 0, 0, 0, 0, 0); }, 75},
      {"Maximum 200 x 1", [&] { m.MaximumOfLayersToMatrix(&mat, 1, 200, 0, 0, 0, 0, 0, 0, 7); }, 66},
      {"Minimum 10 x 1", [&] { m.MinimumOfLayersToMatrix(&mat, 1, 10, 0, 0, 0, 0, 0, 0); }, 10},
      {"StdDev 300 x 1", [&] { m.StdDevOfLayersToMatrix(&mat, 0, 0, 0, 0, 0, 0, 0, 0); }, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StepsOf(c.run), c.steps);
  }
  EXPECT_EQ(m.GetVal(150, 1, 1, 1), 0.0);  // CopyFrom ran to its end
  EXPECT_EQ(mat.NrOfColumns(), 300);       // so did the last reduction
}

TEST_F(Mat4DOps, MirrorsStepPerPairAndOuterIndices) {
  // step = Trunc(0.005 x C x R x K) + 1 with K the layers, or the time
  // slots for MirrorTimeSlots; one count per (pair, outer, outer).
  struct Case {
    const char* what;
    Counts size;
    void (TMat4D::*mirror)();
    double steps;
  };
  const std::vector<Case> cases = {
      // 4 x 50 x 1: step 2; 2 pairs x 50 rows x 1 layer = 100 counts.
      {"columns", {4, 50, 1, 3}, &TMat4D::MirrorColumns, 50},
      // 40 x 5 x 2: step Trunc(2) + 1 = 3; 2 pairs x 40 columns x 2 layers.
      {"rows", {40, 5, 2, 1}, &TMat4D::MirrorRows, 53},
      // 1 x 1 x 4: step 1; 2 pairs x 1 x 1.
      {"layers", {1, 1, 4, 5}, &TMat4D::MirrorLayers, 2},
      // 10 x 10 x 1 x 6: step Trunc(3) + 1 = 4 (the layers do not count);
      // 3 pairs x 10 x 10 = 300 counts.
      {"time slots", {10, 10, 1, 6}, &TMat4D::MirrorTimeSlots, 75},
      // A single column: no pair, no count.
      {"one column", {1, 300, 2, 2}, &TMat4D::MirrorColumns, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.Resize(c.size[0], c.size[1], c.size[2], c.size[3]);
    EXPECT_EQ(StepsOf([&] { (m.*c.mirror)(); }), c.steps);
  }
}

TEST_F(Mat4DOps, OtherOperationsReportNothing) {
  Places(20, 20, 2, 2);
  TMatrix mat(nullptr);
  TMat3D m3(nullptr);
  TDouble2DArray a2;
  EXPECT_EQ(StepsOf([&] {
              m.Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0);
              m.CopyLayerToMatrix(&mat, 0, 0, 0, 0, 1, 1);
              m.CopyTimeSlotToMat3D(&m3, 0, 0, 0, 0, 0, 0, 2);
              m.CopyMatrixToLayer(&mat, 0, 0, 0, 0, 2, 2, 1, 1);
              m.CopyLayerToArray(a2, 0, 0, 0, 0, 1, 1);
              m.FillLayer(1, 3.0);
            }),
            0);
}

// ---------------------------------------------------------------- percentiles

TEST_F(Mat4DOps, PercentileIsTheValueOfTheRoundedRank) {
  m.Resize(10, 1, 1, 1);
  m.FillSerial(1, 1);  // 1..10
  rec.log.clear();
  struct Case {
    double p;
    double expected;
  };
  // rank Round(10 P / 100), halves to even, capped at 9.
  const std::vector<Case> cases = {{-5, 1},  {0, 1},   {25, 3},   {35, 5},   {50, 6},
                                   {94, 10}, {95, 10}, {100, 10}, {250, 10}, {14, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    EXPECT_EQ(m.Percentile(c.p, 0, 0, 0, 0, 0, 0, 0, 0), c.expected);
  }
  // A sub-range: columns 4..7 hold 4..7; rank Round(4 x 0.6) = 2.
  EXPECT_EQ(m.Percentile(60, 7, 4, 0, 0, 0, 0, 0, 0), 6.0);
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(Mat4DOps, PercentileOfAllZerosIsZero) {
  m.Resize(4, 3, 2, 2);
  for (double p : {0.0, 10.0, 50.0, 99.0, 100.0}) EXPECT_EQ(m.Percentile(p, 0, 0, 0, 0, 0, 0, 0, 0), 0.0);
}

TEST_F(Mat4DOps, PercentileDrawsFifteenProbesWithoutReseeding) {
  m.Resize(3, 3, 2, 2);
  m.FillSerial(0, 1);
  rtl::RandSeed = 424242;
  m.Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0);
  // 15 probes of four draws each.
  EXPECT_EQ(rtl::RandSeed, SeedAfter(424242, 60));
}

TEST_F(Mat4DOps, AFrequentValueIsOnlyReturnedWhereItsRankLies) {
  // 17 cells of 5 and the values 1, 2 and 9: most probe sets find 5 at
  // least 7 times, but ranks 0 and 1 still belong to 1 and 2, and rank 19
  // to 9.
  m.Resize(5, 2, 1, 2);
  m.Fill(5);
  m.SetVal(3, 1, 1, 2, 1);
  m.SetVal(2, 2, 1, 1, 2);
  m.SetVal(4, 2, 1, 2, 9);
  for (int32_t seed : {1, 99, 12345, 777777, -5}) {
    SCOPED_TRACE(seed);
    rtl::RandSeed = seed;
    EXPECT_EQ(m.Percentile(0, 0, 0, 0, 0, 0, 0, 0, 0), 1.0);
    EXPECT_EQ(m.Percentile(5, 0, 0, 0, 0, 0, 0, 0, 0), 2.0);
    EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0), 5.0);
    EXPECT_EQ(m.Percentile(100, 0, 0, 0, 0, 0, 0, 0, 0), 9.0);
  }
}

TEST_F(Mat4DOps, SampledPercentiles) {
  m.Resize(10, 10, 5, 2);  // 1000 cells
  m.FillSerial(1, 1);
  // SampleSize 0, negative or not below the cell count: the exact form.
  for (int32_t size : {0, -3, 1000, 5000}) {
    EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0, size), 501.0);
    EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0, size, 77.0), 501.0);
  }
  // Half the cells 1, half 2: a sample of 500 holds both (all but surely),
  // whatever the clock seed; a split value, in the data or not, changes
  // nothing.
  for (int32_t t = 1; t <= 2; ++t)
    for (int32_t l = 1; l <= 5; ++l)
      for (int32_t r = 1; r <= 10; ++r)
        for (int32_t c = 1; c <= 10; ++c) m.SetVal(c, r, l, t, t == 1 ? 1.0 : 2.0);
  EXPECT_EQ(m.Percentile(0, 0, 0, 0, 0, 0, 0, 0, 0, 500), 1.0);
  EXPECT_EQ(m.Percentile(100, 0, 0, 0, 0, 0, 0, 0, 0, 500), 2.0);
  for (double split : {1.0, 2.0, 1.5, -4.0}) {
    SCOPED_TRACE(split);
    EXPECT_EQ(m.Percentile(0, 0, 0, 0, 0, 0, 0, 0, 0, 500, split), 1.0);
    EXPECT_EQ(m.Percentile(100, 0, 0, 0, 0, 0, 0, 0, 0, 500, split), 2.0);
  }
  // Only time slot 2 in range: every draw is 2.
  EXPECT_EQ(m.Percentile(0, 0, 0, 0, 0, 0, 0, 2, 2, 100), 2.0);
  EXPECT_EQ(m.Percentile(0, 0, 0, 0, 0, 0, 0, 2, 2, 100, 1.0), 2.0);
}

TEST_F(Mat4DOps, NaNPercentRaises) {
  m.Resize(4, 4, 1, 1);
  EXPECT_THROW(m.Percentile(std::nan(""), 0, 0, 0, 0, 0, 0, 0, 0), rtl::EInvalidOp);
  EXPECT_THROW(m.Percentile(std::nan(""), 0, 0, 0, 0, 0, 0, 0, 0, 5), rtl::EInvalidOp);
  EXPECT_THROW(m.Percentile(std::nan(""), 0, 0, 0, 0, 0, 0, 0, 0, 5, 0.0), rtl::EInvalidOp);
}

// ---------------------------------------------------------------- whole layers

TEST_F(Mat4DOps, AccumulateLayerStatusChangesNothing) {
  Places(3, 2, 2, 2);
  const TDouble2DArray good(3, TDoubleArray(2, 1.0));
  const TDouble2DArray small(2, TDoubleArray(2, 1.0));
  const TDouble2DArray ragged = {{1, 1}, {1, 1}, {1}};
  struct Case {
    int32_t layer, tslot;
    const TDouble2DArray* arr;
    int32_t status;
  };
  const std::vector<Case> cases = {
      {1, 1, &small, -1}, {1, 1, &ragged, -1}, {0, 1, &good, -2},  {3, 1, &good, -2},
      {1, 0, &good, -3},  {1, 3, &good, -3},   {0, 1, &small, -2}, {0, 3, &small, -3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.AccumulateLayer(c.layer, c.tslot, *c.arr), c.status) << c.layer << " " << c.tslot;
  }
  EXPECT_TRUE(HoldsPlaces(m));
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(Mat4DOps, AccumulateLayerAddsToOneLayerOfOneTimeSlot) {
  Places(3, 2, 2, 2);
  TDouble2DArray arr(3, TDoubleArray(2));
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) arr[c][r] = 0.5 + c + 10 * r;
  EXPECT_EQ(m.AccumulateLayer(2, 1, arr), 0);
  EXPECT_EQ(rec.Names(), kChange);
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    const double add = (l == 2 && t == 1) ? arr[c - 1][r - 1] : 0.0;
    EXPECT_EQ(m.GetVal(c, r, l, t), Place(c, r, l, t) + add);
  });
  // An overflowing sum raises with the layer unchanged.
  m.SetVal(1, 1, 1, 1, 1.7e308);
  TDouble2DArray big(3, TDoubleArray(2, 1.7e308));
  EXPECT_THROW(m.AccumulateLayer(1, 1, big), rtl::EOverflow);
  EXPECT_EQ(m.GetVal(1, 1, 1, 1), 1.7e308);
  EXPECT_EQ(m.GetVal(2, 1, 1, 1), Place(2, 1, 1, 1));
}

TEST_F(Mat4DOps, FillLayerInEveryTimeSlot) {
  Places(2, 2, 3, 2);
  m.FillLayer(2, -1.25);
  EXPECT_EQ(rec.Names(), kChange);
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    EXPECT_EQ(m.GetVal(c, r, l, t), l == 2 ? -1.25 : Place(c, r, l, t));
  });
  rec.log.clear();
  m.FillLayer(0, 9);
  m.FillLayer(4, 9);
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(Mat4DOps, FillLayerOfOneTimeSlotStatus) {
  Places(2, 2, 2, 2);
  struct Case {
    int32_t layer, tslot, mode, status;
  };
  const std::vector<Case> cases = {{2, 1, 3, -3}, {0, 1, 0, -1},  {3, 1, 0, -1}, {1, 0, 0, -2},
                                   {1, 3, 1, -2}, {1, 1, -1, -3}, {0, 0, 0, -2}, {0, 0, 5, -3}};
  for (const Case& c : cases)
    EXPECT_EQ(m.FillLayer(c.layer, c.tslot, c.mode, 0, 1), c.status)
        << c.layer << " " << c.tslot << " " << c.mode;
  EXPECT_TRUE(HoldsPlaces(m));
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(Mat4DOps, FillLayerOfOneTimeSlotModes) {
  Places(3, 2, 2, 2);
  EXPECT_EQ(m.FillLayer(1, 2, 0, 4.5, 99), 0);
  EXPECT_EQ(rec.Names(), kChange);
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    EXPECT_EQ(m.GetVal(c, r, l, t), (l == 1 && t == 2) ? 4.5 : Place(c, r, l, t));
  });

  // Uniform values, drawn columns outer.
  rtl::RandSeed = 31337;
  std::vector<double> expected;
  for (int i = 0; i < 6; ++i) {
    const long double r = rtl::Random();
    expected.push_back(static_cast<double>(-2.0L + r * (6.0L - -2.0L)));
  }
  rtl::RandSeed = 31337;
  EXPECT_EQ(m.FillLayer(2, 1, 1, -2, 6), 0);
  size_t k = 0;
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t r = 1; r <= 2; ++r) EXPECT_EQ(m.GetVal(c, r, 2, 1), expected[k++]);
  EXPECT_EQ(m.GetVal(1, 1, 2, 2), Place(1, 1, 2, 2));

  // Gaussian values with standard deviation 0 are the mean.
  EXPECT_EQ(m.FillLayer(2, 2, 2, 7.5, 0), 0);
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t r = 1; r <= 2; ++r) EXPECT_EQ(m.GetVal(c, r, 2, 2), 7.5);
}

TEST_F(Mat4DOps, MultiplyLayersByArrayStatus) {
  Places(4, 2, 2, 2);
  const TDouble2DArray good(4, TDoubleArray(2, 2.0));
  const TDouble2DArray ragged = {{1, 1}, {1, 1}, {1, 1}, {1}};
  struct Case {
    const TDouble2DArray* arr;
    std::array<int32_t, 8> ranges;
    int32_t status;
  };
  const std::vector<Case> cases = {
      {&good, {0, 5, 0, 0, 0, 0, 0, 0}, -2},   {&good, {0, 4, 0, 0, 0, 0, 0, 0}, -2},
      {&good, {5, 1, 0, 0, 0, 0, 0, 0}, -2},   {&good, {0, 0, 1, 3, 0, 0, 0, 0}, -3},
      {&good, {0, 0, 0, 0, 0, 3, 0, 0}, -4},   {&good, {0, 0, 0, 0, 0, 0, 2, -1}, -5},
      {&ragged, {0, 0, 0, 0, 0, 0, 0, 0}, -1}, {&ragged, {0, 9, 0, 0, 0, 0, 0, 0}, -2},
      {&good, {0, 9, 0, 0, 0, 0, 3, 3}, -5},
  };
  for (const Case& c : cases) {
    const auto& g = c.ranges;
    EXPECT_EQ(m.MultiplyLayersByArray(*c.arr, g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7]), c.status);
  }
  EXPECT_EQ(m.MultiplyLayersByArray(TDouble2DArray(3, TDoubleArray(2)), 0, 0, 0, 0, 0, 0, 0, 0), -1);
  EXPECT_TRUE(HoldsPlaces(m));
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(Mat4DOps, MultiplyLayersByArrayScalesEachPixel) {
  Places(4, 2, 3, 2);
  TDouble2DArray arr(4, TDoubleArray(2));
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 2; ++r) arr[c][r] = (c + 1) * 0.5 + r;
  // Columns 3..2 (ordered), all rows, layers 2..3, time slot 2.
  EXPECT_EQ(m.MultiplyLayersByArray(arr, 3, 2, 0, 0, 2, 3, 2, 2), 0);
  EXPECT_TRUE(rec.log.empty());
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    const bool in = c >= 2 && c <= 3 && l >= 2 && t == 2;
    EXPECT_EQ(m.GetVal(c, r, l, t), Place(c, r, l, t) * (in ? arr[c - 1][r - 1] : 1.0));
  });
  // An overflowing product raises with the matrix unchanged.
  const std::string before = m.CRCofData();
  EXPECT_THROW(m.MultiplyLayersByArray(TDouble2DArray(4, TDoubleArray(2, 1e306)), 0, 0, 0, 0, 0, 0, 0, 0),
               rtl::EOverflow);
  EXPECT_EQ(m.CRCofData(), before);
}

// ---------------------------------------------------------------- copies between 4-D matrices

TEST_F(Mat4DOps, CopyFromAnotherMatrix) {
  TMat4D src(nullptr);
  LoadPlaces(src, 3, 3, 2, 2);
  m.Resize(4, 4, 2, 2);
  rec.log.clear();
  // Source columns 2..3 (9 clamped), rows 3..2 (ordered), layers all, time
  // slot 2; to (3, 1, 2, 1): source layer 2 would land in layer 3, beyond
  // the target, and is dropped.
  m.CopyFrom(&src, 2, 9, 3, 2, 0, 0, 2, 2, 3, 1, 2, 1);
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    const bool in = c == 3 || c == 4 ? (r <= 2 && l == 2 && t == 1) : false;
    const double expected = in ? Place(c - 1, r + 1, 1, 2) : 0.0;
    EXPECT_EQ(m.GetVal(c, r, l, t), expected) << c << r << l << t;
  });
  // One change per written cell (2 columns x 2 rows), then one more.
  EXPECT_EQ(rec.log.size(), 5u);
  rec.log.clear();
  m.CopyFrom(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1);
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(Mat4DOps, CopyFromItselfReadsTheBlockFirst) {
  Places(4, 1, 1, 1);
  // Columns 1..3 shifted one to the right: 1, 1, 2, 3 (not 1, 1, 1, 1).
  m.CopyFrom(&m, 1, 3, 0, 0, 0, 0, 0, 0, 2, 1, 1, 1);
  EXPECT_EQ(m.GetVal(1, 1, 1, 1), Place(1, 1, 1, 1));
  EXPECT_EQ(m.GetVal(2, 1, 1, 1), Place(1, 1, 1, 1));
  EXPECT_EQ(m.GetVal(3, 1, 1, 1), Place(2, 1, 1, 1));
  EXPECT_EQ(m.GetVal(4, 1, 1, 1), Place(3, 1, 1, 1));
}

TEST_F(Mat4DOps, CopyFromSurvivesAHandlerThatShrinksTheTarget) {
  Places(3, 3, 2, 2);
  TMat4D src(nullptr);
  LoadPlaces(src, 3, 3, 2, 2);
  int calls = 0;
  m.OnChange = [&](rtl::TObject*) {
    if (++calls == 2) m.Resize(1, 1, 1, 1);
  };
  m.CopyFrom(&src, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1);
  EXPECT_EQ(CountsOf(m), (Counts{1, 1, 1, 1}));
  EXPECT_EQ(m.GetVal(1, 1, 1, 1), Place(1, 1, 1, 1));
}

// ---------------------------------------------------------------- copies out

TEST_F(Mat4DOps, CopyTimeSlotToArray) {
  Places(3, 3, 3, 2);
  TDouble3DArray arr{{{42}}};
  EXPECT_EQ(m.CopyTimeSlotToArray(arr, 0, 0, 0, 0, 0, 0, 3), -1);
  EXPECT_EQ(m.CopyTimeSlotToArray(arr, 0, 0, 0, 0, 0, 0, 0), -1);
  EXPECT_EQ(arr, (TDouble3DArray{{{42}}}));
  EXPECT_EQ(m.CopyTimeSlotToArray(arr, 3, 2, 0, 1, 2, 7, 2), 0);
  ASSERT_EQ(arr.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(arr[i].size(), 1u);
    ASSERT_EQ(arr[i][0].size(), 2u);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(arr[i][0][k], Place(2 + i, 1, 2 + k, 2));
  }
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(Mat4DOps, CopyTimeSlotToMat3D) {
  Places(3, 2, 3, 2);
  TMat3D m3(nullptr);
  EventRecorder rec3;
  rec3.Attach(m3);
  m.CopyTimeSlotToMat3D(&m3, 2, 3, 0, 0, 3, 2, 1);
  EXPECT_EQ(m3.NrOfColumns(), 2);
  EXPECT_EQ(m3.NrOfRows(), 2);
  EXPECT_EQ(m3.NrOfLayers(), 2);
  for (int32_t c = 1; c <= 2; ++c)
    for (int32_t r = 1; r <= 2; ++r)
      for (int32_t l = 1; l <= 2; ++l) EXPECT_EQ(m3.GetVal(c, r, l), Place(c + 1, r, l + 1, 1));
  // Resize (change, resize), then one change per cell.
  EXPECT_EQ(rec3.log.size(), 2u + 8u);
  ExpectMessage([&] { m.CopyTimeSlotToMat3D(&m3, 0, 0, 0, 0, 0, 0, 3); }, kTSlotBeyond);
  ExpectMessage([&] { m.CopyTimeSlotToMat3D(&m3, 0, 0, 0, 0, 0, 0, 0); }, kTSlotBeyond);
  EXPECT_EQ(m3.NrOfColumns(), 2);
  m.CopyTimeSlotToMat3D(nullptr, 0, 0, 0, 0, 0, 0, 9);
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(Mat4DOps, CopyLayerToMatrixAndArray) {
  Places(3, 4, 2, 2);
  TMatrix mat(nullptr);
  m.CopyLayerToMatrix(&mat, 0, 0, 2, 3, 2, 1);
  ASSERT_EQ(mat.NrOfColumns(), 3);
  ASSERT_EQ(mat.NrOfRows(), 2);
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t r = 1; r <= 2; ++r) EXPECT_EQ(mat.GetVal(c, r), Place(c, r + 1, 2, 1));
  // The layer is tested first.
  ExpectMessage([&] { m.CopyLayerToMatrix(&mat, 0, 0, 0, 0, 0, 0); }, kLayerBeyond);
  ExpectMessage([&] { m.CopyLayerToMatrix(&mat, 0, 0, 0, 0, 1, 3); }, kTSlotBeyond);
  EXPECT_EQ(mat.NrOfColumns(), 3);

  TDouble2DArray arr{{1}};
  EXPECT_EQ(m.CopyLayerToArray(arr, 0, 0, 0, 0, 3, 1), -1);
  EXPECT_EQ(m.CopyLayerToArray(arr, 0, 0, 0, 0, 1, 3), -2);
  EXPECT_EQ(m.CopyLayerToArray(arr, 0, 0, 0, 0, 0, 0), -2);
  EXPECT_EQ(arr, (TDouble2DArray{{1}}));
  EXPECT_EQ(m.CopyLayerToArray(arr, 3, 3, 9, 3, 1, 2), 0);
  EXPECT_EQ(arr, (TDouble2DArray{{Place(3, 3, 1, 2), Place(3, 4, 1, 2)}}));
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(Mat4DOps, CopyPixelOut) {
  Places(2, 3, 4, 2);
  TDoubleArray arr{9};
  TVector vec(nullptr);
  struct Case {
    int32_t col, row, tslot, status;
  };
  const std::vector<Case> bad = {{0, 1, 1, -1}, {3, 1, 1, -1}, {1, 0, 1, -2}, {1, 4, 1, -2},
                                 {1, 1, 0, -3}, {1, 1, 3, -3}, {0, 4, 1, -2}, {0, 0, 3, -3}};
  for (const Case& c : bad) {
    EXPECT_EQ(m.CopyPixelTo1DArray(arr, c.col, c.row, c.tslot), c.status);
    EXPECT_EQ(m.CopyPixelToVector(&vec, c.col, c.row, c.tslot), c.status);
  }
  EXPECT_EQ(arr, TDoubleArray{9});
  EXPECT_EQ(vec.NrOfElem(), 1);
  EXPECT_EQ(m.CopyPixelToVector(nullptr, 1, 1, 1), -1);

  EXPECT_EQ(m.CopyPixelTo1DArray(arr, 2, 3, 2), 0);
  EXPECT_EQ(arr, (TDoubleArray{Place(2, 3, 1, 2), Place(2, 3, 2, 2), Place(2, 3, 3, 2), Place(2, 3, 4, 2)}));
  EXPECT_EQ(m.CopyPixelToVector(&vec, 1, 2, 1), 0);
  ASSERT_EQ(vec.NrOfElem(), 4);
  for (int32_t l = 1; l <= 4; ++l) EXPECT_EQ(vec.GetVal(l), Place(1, 2, l, 1));
  EXPECT_TRUE(rec.log.empty());
}

// ---------------------------------------------------------------- copies in

TEST_F(Mat4DOps, CopyArrayToLayer) {
  m.Resize(3, 3, 2, 2);
  rec.log.clear();
  const TDouble2DArray arr = {{1, 2}, {3, 4}, {5, 6}};
  // Position [0][0] goes to (2, 2): only [0..1][0..1] lands inside.
  EXPECT_EQ(m.CopyArrayToLayer(arr, 2, 2, 2, 1), 0);
  EXPECT_EQ(rec.log.size(), 4u);  // one change per written cell
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    const bool in = c >= 2 && r >= 2 && l == 2 && t == 1;
    EXPECT_EQ(m.GetVal(c, r, l, t), in ? arr[c - 2][r - 2] : 0.0);
  });
  rec.log.clear();
  const std::string before = m.CRCofData();
  EXPECT_EQ(m.CopyArrayToLayer(arr, 1, 1, 3, 1), -1);
  EXPECT_EQ(m.CopyArrayToLayer(arr, 1, 1, 1, 0), -2);
  EXPECT_EQ(m.CopyArrayToLayer(arr, 1, 1, 0, 3), -2);
  EXPECT_EQ(m.CopyArrayToLayer(TDouble2DArray{{1, 2}, {3}}, 1, 1, 1, 1), -2);
  EXPECT_EQ(m.CopyArrayToLayer(TDouble2DArray{}, 1, 1, 1, 1), 0);
  EXPECT_EQ(m.CRCofData(), before);
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(Mat4DOps, CopyMatrixToLayerClampsAgainstThisMatrix) {
  m.Resize(3, 2, 2, 2);
  TMatrix mat(nullptr);
  mat.Resize(5, 5);
  for (int32_t c = 1; c <= 5; ++c)
    for (int32_t r = 1; r <= 5; ++r) mat.SetVal(c, r, 10.0 * c + r);
  rec.log.clear();
  // Mat columns 5..2 become 2..3 (this matrix has 3 columns), rows (0, 0) 1..2.
  m.CopyMatrixToLayer(&mat, 5, 2, 0, 0, 2, 1, 1, 1);
  EXPECT_TRUE(rec.log.empty());
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    const bool in = c <= 2 && l == 2 && t == 1;
    EXPECT_EQ(m.GetVal(c, r, l, t), in ? 10.0 * (c + 1) + r : 0.0);
  });
  // Cells outside Mat read 0; a target outside is skipped.
  TMatrix small(nullptr);
  small.Fill(7);
  m.CopyMatrixToLayer(&small, 1, 3, 1, 1, 1, 2, 2, 2);
  EXPECT_EQ(m.GetVal(2, 2, 1, 2), 7.0);
  EXPECT_EQ(m.GetVal(3, 2, 1, 2), 0.0);
  ExpectMessage([&] { m.CopyMatrixToLayer(&mat, 0, 0, 0, 0, 3, 9, 1, 1); }, kLayerBeyond);
  ExpectMessage([&] { m.CopyMatrixToLayer(&mat, 0, 0, 0, 0, 1, 0, 1, 1); }, kTSlotBeyond);
}

TEST_F(Mat4DOps, CopyMat3DToTimeSlot) {
  m.Resize(3, 3, 3, 2);
  TMat3D m3(nullptr);
  m3.Resize(2, 2, 2);
  for (int32_t c = 1; c <= 2; ++c)
    for (int32_t r = 1; r <= 2; ++r)
      for (int32_t l = 1; l <= 2; ++l) m3.SetVal(c, r, l, 100.0 * c + 10 * r + l);
  rec.log.clear();
  // The ranges are clamped to M (column 9 becomes 2); the block of columns
  // 1..2, row 2, layers 1..2 lands at (3, 1, 2): column 4 is outside.
  m.CopyMat3DToTimeSlot(&m3, 9, 1, 2, 2, 0, 0, 2, 3, 1, 2);
  EXPECT_TRUE(rec.log.empty());
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    const bool in = c == 3 && r == 1 && l >= 2 && t == 2;
    EXPECT_EQ(m.GetVal(c, r, l, t), in ? 100.0 + 20 + (l - 1) : 0.0) << c << r << l << t;
  });
  ExpectMessage([&] { m.CopyMat3DToTimeSlot(&m3, 0, 0, 0, 0, 0, 0, 3, 1, 1, 1); }, kTSlotBeyond);
  m.CopyMat3DToTimeSlot(nullptr, 0, 0, 0, 0, 0, 0, 3, 1, 1, 1);
}

TEST_F(Mat4DOps, CopyArrayToTimeSlotWholeArrayIsCutAtTheBorder) {
  m.Resize(3, 3, 3, 2);
  rec.log.clear();
  TDouble3DArray arr(3, TDouble2DArray(2, TDoubleArray(2)));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) arr[i][j][k] = 100 * i + 10 * j + k + 0.5;
  EXPECT_EQ(m.CopyArrayToTimeSlot(arr, 0, 0, 0, 0, 0, 0, 2, 2, 3, 3), 0);
  EXPECT_TRUE(rec.log.empty());
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    const bool in = c >= 2 && r == 3 && l == 3 && t == 2;
    EXPECT_EQ(m.GetVal(c, r, l, t), in ? arr[c - 2][0][0] : 0.0) << c << r << l << t;
  });
  // A sub-block: [1..2][1][0..1] to (1, 1, 1) of time slot 1.
  EXPECT_EQ(m.CopyArrayToTimeSlot(arr, 1, 2, 1, 1, 0, 1, 1, 1, 1, 1), 0);
  for (int i = 1; i <= 2; ++i)
    for (int k = 0; k <= 1; ++k) EXPECT_EQ(m.GetVal(i, 1, k + 1, 1), arr[i][1][k]);
  // A reversed pair copies nothing.
  const std::string before = m.CRCofData();
  EXPECT_EQ(m.CopyArrayToTimeSlot(arr, 2, 0, 0, 0, 0, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(m.CRCofData(), before);
}

TEST_F(Mat4DOps, CopyArrayToTimeSlotStatus) {
  m.Resize(3, 3, 3, 2);
  const TDouble3DArray arr(3, TDouble2DArray(2, TDoubleArray(2, 1.0)));
  struct Case {
    std::array<int32_t, 10> a;  // pairs 1..3, TSlot, DestCol, DestRow, DestLayer
    int32_t status;
  };
  const std::vector<Case> cases = {
      {{0, 3, 0, 0, 0, 0, 1, 1, 1, 1}, -1}, {{-1, 1, 0, 0, 0, 0, 1, 1, 1, 1}, -1},
      {{0, 0, 0, 2, 0, 0, 1, 1, 1, 1}, -2}, {{0, 0, 0, 0, 2, 1, 1, 1, 1, 1}, -3},
      {{0, 0, 0, 0, 0, 0, 3, 1, 1, 1}, -4}, {{0, 0, 0, 0, 0, 0, 1, 0, 1, 1}, -5},
      {{0, 0, 0, 0, 0, 0, 1, 1, 4, 1}, -6}, {{0, 0, 0, 0, 0, 0, 1, 1, 1, 0}, -7},
      {{0, 3, 0, 2, 0, 0, 0, 1, 1, 1}, -4}, {{0, 3, 0, 0, 0, 0, 1, 1, 1, 9}, -7},
  };
  for (const Case& c : cases) {
    const auto& a = c.a;
    EXPECT_EQ(m.CopyArrayToTimeSlot(arr, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]),
              c.status)
        << c.status;
  }
  TDouble3DArray ragged = arr;
  ragged[2][1].pop_back();
  EXPECT_EQ(m.CopyArrayToTimeSlot(ragged, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1), -2);
  EXPECT_EQ(m.Sum(0, 0, 0, 0, 0, 0, 0, 0), 0.0);
}

TEST_F(Mat4DOps, CopyVectorAndArrayToPixel) {
  m.Resize(2, 2, 10, 2);
  rec.log.clear();
  TVector vec(nullptr);
  vec.Resize(10);
  for (int32_t i = 1; i <= 10; ++i) vec.SetVal(i, i);
  EXPECT_EQ(m.CopyVectorToPixel(&vec, 2, 1, 3, 2), 0);
  for (int32_t l = 1; l <= 10; ++l) EXPECT_EQ(m.GetVal(2, 1, l, 2), l >= 3 ? l - 2.0 : 0.0);
  const TDoubleArray arr = {-1, -2, -3};
  EXPECT_EQ(m.Copy1DArrayToPixel(arr, 1, 2, 9, 1), 0);
  EXPECT_EQ(m.GetVal(1, 2, 9, 1), -1.0);
  EXPECT_EQ(m.GetVal(1, 2, 10, 1), -2.0);
  EXPECT_EQ(m.GetVal(1, 2, 8, 1), 0.0);
  EXPECT_TRUE(rec.log.empty());

  struct Case {
    int32_t col, row, first, tslot, status;
  };
  const std::vector<Case> bad = {{0, 1, 1, 1, -1}, {1, 3, 1, 1, -2}, {1, 1, 0, 1, -3}, {1, 1, 11, 1, -3},
                                 {1, 1, 1, 3, -4}, {3, 0, 1, 1, -2}, {0, 0, 0, 0, -4}};
  const std::string before = m.CRCofData();
  for (const Case& c : bad) {
    EXPECT_EQ(m.CopyVectorToPixel(&vec, c.col, c.row, c.first, c.tslot), c.status);
    EXPECT_EQ(m.Copy1DArrayToPixel(arr, c.col, c.row, c.first, c.tslot), c.status);
  }
  EXPECT_EQ(m.CopyVectorToPixel(nullptr, 1, 1, 1, 1), -1);
  EXPECT_EQ(m.CRCofData(), before);
}

// ---------------------------------------------------------------- reductions

TEST_F(Mat4DOps, ReductionsOverLayersAndTimeSlots) {
  // Pixel (c, r) holds c + r + {0, 1, 2, 6} over (layer, time slot) =
  // (1, 1), (1, 2), (2, 1), (2, 2); layer 3 holds 100 and stays out of range.
  m.Resize(3, 2, 3, 2);
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    const double add[2][2] = {{0, 1}, {2, 6}};
    m.SetVal(c, r, l, t, l == 3 ? 100.0 : c + r + add[l - 1][t - 1]);
  });
  rec.log.clear();
  TMatrix mat(nullptr);
  EventRecorder recMat;
  recMat.Attach(mat);
  m.MeanOfLayersToMatrix(&mat, 2, 3, 0, 0, 1, 2, 0, 0);
  ASSERT_EQ(mat.NrOfColumns(), 2);
  ASSERT_EQ(mat.NrOfRows(), 2);
  // Resize (change, resize), Fill (change), then one change per cell.
  EXPECT_EQ(recMat.log.size(), 3u + 4u);
  for (int32_t c = 1; c <= 2; ++c)
    for (int32_t r = 1; r <= 2; ++r) EXPECT_EQ(mat.GetVal(c, r), c + 1 + r + 2.25);
  m.MaximumOfLayersToMatrix(&mat, 2, 3, 0, 0, 1, 2, 0, 0);
  EXPECT_EQ(mat.GetVal(2, 1), 3.0 + 1 + 6);
  m.MinimumOfLayersToMatrix(&mat, 2, 3, 0, 0, 1, 2, 0, 0, 42);
  EXPECT_EQ(mat.GetVal(2, 1), 3.0 + 1);
  // Population deviation of {0, 1, 2, 6}: mean 2.25, Q/n = 41/4.
  m.StdDevOfLayersToMatrix(&mat, 2, 3, 0, 0, 1, 2, 0, 0);
  EXPECT_NEAR(mat.GetVal(2, 2), std::sqrt(41.0 / 4 - 2.25 * 2.25), 1e-12);
  // A single layer of a single time slot: 0 everywhere.
  m.StdDevOfLayersToMatrix(&mat, 0, 0, 0, 0, 3, 3, 2, 2);
  ASSERT_EQ(mat.NrOfColumns(), 3);
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t r = 1; r <= 2; ++r) EXPECT_EQ(mat.GetVal(c, r), 0.0);
  m.MeanOfLayersToMatrix(nullptr, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(Mat4DOps, ExtremesOfLayersBeyondTheRealRange) {
  m.Resize(1, 1, 2, 1);
  m.Fill(-1e300);
  TMatrix mat(nullptr);
  m.MaximumOfLayersToMatrix(&mat, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(mat.GetVal(1, 1), -1e300);
  m.Fill(1e300);
  m.MinimumOfLayersToMatrix(&mat, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(mat.GetVal(1, 1), 1e300);
  // The mean needs no squares: large values do not overflow it.
  m.Fill(1e200);
  m.MeanOfLayersToMatrix(&mat, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(mat.GetVal(1, 1), 1e200);
  m.Fill(1.5e308);
  EXPECT_THROW(m.MeanOfLayersToMatrix(&mat, 0, 0, 0, 0, 0, 0, 0, 0), rtl::EOverflow);
}

// ---------------------------------------------------------------- mirrors

TEST_F(Mat4DOps, MirrorsReverseOneDimension) {
  struct Case {
    const char* what;
    void (TMat4D::*mirror)();
    int dim;
  };
  const std::vector<Case> cases = {{"columns", &TMat4D::MirrorColumns, 0},
                                   {"rows", &TMat4D::MirrorRows, 1},
                                   {"layers", &TMat4D::MirrorLayers, 2},
                                   {"time slots", &TMat4D::MirrorTimeSlots, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Odd and even counts in every dimension, each mirrored once.
    for (const Counts& size : {Counts{3, 4, 5, 2}, Counts{4, 3, 2, 5}}) {
      Places(size[0], size[1], size[2], size[3]);
      (m.*c.mirror)();
      EXPECT_EQ(rec.Names(), kChange);
      ForEachCell(m, [&](int32_t cc, int32_t r, int32_t l, int32_t t) {
        std::array<int32_t, 4> ix{cc, r, l, t};
        ix[c.dim] = size[c.dim] + 1 - ix[c.dim];
        EXPECT_EQ(m.GetVal(cc, r, l, t), Place(ix[0], ix[1], ix[2], ix[3]));
      });
    }
  }
  Places(3, 1, 2, 2);
  m.MirrorRows();
  EXPECT_EQ(rec.Names(), kChange);
  EXPECT_TRUE(HoldsPlaces(m));
}

// ---------------------------------------------------------------- free copies

TEST(Mat4DFreeCopies, Arr3DLayerToMatrixAndArray) {
  TDouble3DArray arr(3, TDouble2DArray(4, TDoubleArray(2)));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 2; ++k) arr[i][j][k] = 100 * i + 10 * j + k;
  TMatrix mat(nullptr);
  CopyArr3DLayerToMatrix(arr, &mat, 1, 2, 1, 3, 1);
  ASSERT_EQ(mat.NrOfColumns(), 2);
  ASSERT_EQ(mat.NrOfRows(), 3);
  for (int32_t c = 1; c <= 2; ++c)
    for (int32_t r = 1; r <= 3; ++r) EXPECT_EQ(mat.GetVal(c, r), 100.0 * c + 10 * r + 1);

  TDouble2DArray dest{{5}};
  CopyArr3DLayerToArr2D(arr, dest, 0, 2, 3, 3, 0);
  EXPECT_EQ(dest, (TDouble2DArray{{30}, {130}, {230}}));

  // Indices beyond the array raise before anything changes; a reversed range
  // leaves the target as it was.
  const struct {
    int32_t lo1, hi1, lo2, hi2, ix3;
  } bad[] = {{0, 3, 0, 0, 0},  {-1, 0, 0, 0, 0}, {0, 0, 0, 4, 0},
             {0, 0, -1, 0, 0}, {0, 0, 0, 0, 2},  {0, 0, 0, 0, -1}};
  for (const auto& b : bad) {
    try {
      CopyArr3DLayerToArr2D(arr, dest, b.lo1, b.hi1, b.lo2, b.hi2, b.ix3);
      ADD_FAILURE() << "no exception";
    } catch (const EOrvoMatrixError& e) {
      EXPECT_EQ(e.Message, "CopyArr3DLayerToArr2D: array index beyond data range");
    }
    EXPECT_THROW(CopyArr3DLayerToMatrix(arr, &mat, b.lo1, b.hi1, b.lo2, b.hi2, b.ix3), EOrvoMatrixError);
  }
  TDouble3DArray ragged = arr;
  ragged[1][2].pop_back();
  EXPECT_THROW(CopyArr3DLayerToArr2D(ragged, dest, 0, 2, 0, 3, 1), EOrvoMatrixError);
  CopyArr3DLayerToArr2D(arr, dest, 2, 1, 0, 0, 0);
  CopyArr3DLayerToMatrix(arr, &mat, 0, 0, 3, 2, 0);
  EXPECT_EQ(dest, (TDouble2DArray{{30}, {130}, {230}}));
  EXPECT_EQ(mat.NrOfColumns(), 2);
  EXPECT_EQ(mat.GetVal(1, 1), 111.0);
}

TEST(Mat4DFreeCopies, MatrixToArrayReadsZeroOutsideTheMatrix) {
  TMatrix mat(nullptr);
  mat.Resize(2, 2);
  mat.SetVal(1, 1, 1);
  mat.SetVal(2, 1, 2);
  mat.SetVal(1, 2, 3);
  mat.SetVal(2, 2, 4);
  TDouble2DArray arr;
  CopyMatrixToArray(&mat, arr, 2, 3, 0, 2);
  EXPECT_EQ(arr, (TDouble2DArray{{0, 2, 4}, {0, 0, 0}}));
  CopyMatrixToArray(&mat, arr, 2, 1, 1, 1);
  CopyMatrixToArray(nullptr, arr, 1, 1, 1, 1);
  EXPECT_EQ(arr, (TDouble2DArray{{0, 2, 4}, {0, 0, 0}}));
}

}  // namespace
}  // namespace orvo
