// TMat3D: life cycle, size, events, ranges, filling, search, statistics with
// their progress steps, percentiles, layer copies, cloning and the checksum.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/Orvo_univconst.h"
#include "container_test_support.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"
#include "numerics/elementary/Orvo_openarrays.h"
#include "platform/rtl_math.h"
#include "platform/rtl_sysutils.h"

namespace orvo {
namespace {

using testing::EventEntry;
using testing::EventRecorder;

// Builds checksum texts out of equal lane groups; a count of 0 gives an empty text.
std::string Times(const std::string& group, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += group;
  return s;
}

// Cells 100c + 10r + l, so that every cell names its place.
void LoadPlaces(TMat3D& m, int32_t cols, int32_t rows, int32_t layers) {
  // The return value is ignored because false only means that the size was already right; the
  // cells are written either way. Every write fires a change, so tests with a recorder clear its
  // log afterwards. Indexes must stay below 10 for the digits to remain separate.
  m.Resize(cols, rows, layers);
  for (int32_t c = 1; c <= cols; ++c)
    for (int32_t r = 1; r <= rows; ++r)
      for (int32_t l = 1; l <= layers; ++l) m.SetVal(c, r, l, 100 * c + 10 * r + l);
}

// Cells inside the given block must hold their place values, cells outside it must be 0. The loops
// follow the array's current size, so the counts themselves need their own check. After growing
// from 2 to 3 columns, passing 2 proves that column 3 was cleared.
bool HoldsPlaces(const TMat3D& m, int32_t cols, int32_t rows, int32_t layers) {
  for (int32_t c = 1; c <= m.NrOfColumns(); ++c)
    for (int32_t r = 1; r <= m.NrOfRows(); ++r)
      for (int32_t l = 1; l <= m.NrOfLayers(); ++l) {
        const double want = (c <= cols && r <= rows && l <= layers) ? 100 * c + 10 * r + l : 0.0;
        if (m.GetVal(c, r, l) != want) return false;
      }
  return true;
}

// The cells in the order columns outer, rows, layers inner.
std::vector<double> CellsOf(const TMat3D& m) {
  std::vector<double> v;
  for (int32_t c = 1; c <= m.NrOfColumns(); ++c)
    for (int32_t r = 1; r <= m.NrOfRows(); ++r)
      for (int32_t l = 1; l <= m.NrOfLayers(); ++l) v.push_back(m.GetVal(c, r, l));
  return v;
}

// Writes values in the order columns outer, rows, layers inner.
void LoadInOrder(TMat3D& m, int32_t cols, int32_t rows, int32_t layers, const std::vector<double>& values) {
  m.Resize(cols, rows, layers);
  // One running index feeds all three loops; the list must have at least cols * rows * layers
  // entries, as its access is unchecked.
  size_t k = 0;
  for (int32_t c = 1; c <= cols; ++c)
    for (int32_t r = 1; r <= rows; ++r)
      for (int32_t l = 1; l <= layers; ++l) m.SetVal(c, r, l, values[k++]);
}

// Gives each test a fresh array with a recorder on its events. The name A turns up in the expected
// exception texts.
class Mat3DEvents : public ::testing::Test {
 protected:
  Mat3DEvents() : m(nullptr) {
    m.SetName("A");
    rec.Attach(m);
    // The percent event is added to the same log by hand, with the percentage as first argument,
    // so its order among the other events is visible too.
    m.OnPercentDone = [this](rtl::TObject* s, int32_t p) {
      rec.log.push_back({"percent", s, {p, 0, 0, 0, 0}});
    };
  }
  TMat3D m;
  EventRecorder rec;
};

// ---------------------------------------------------------------- life cycle and size

TEST(Mat3DCore, NewArray) {
  TMat3D m(nullptr);
  EXPECT_EQ(m.NrOfColumns(), 1);
  EXPECT_EQ(m.NrOfRows(), 1);
  EXPECT_EQ(m.NrOfLayers(), 1);
  EXPECT_EQ(m.GetVal(1, 1, 1), 0.0);
  // Each index in turn is put one below and one above its range; reads outside give 0 and do not
  // raise.
  for (auto [c, r, l] : {std::tuple{0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {2, 1, 1}, {1, 2, 1}, {1, 1, 2}})
    EXPECT_EQ(m.GetVal(c, r, l), 0.0);
  EXPECT_EQ(m.DataID(), "");
  EXPECT_FALSE(m.OnChange || m.OnResize || m.OnPercentDone);
  // A cell is a double of eight bytes dealt to eight lanes. For 0.0 each lane gets one zero byte,
  // whose CRC-32 is D202EF8D.
  EXPECT_EQ(m.CRCofData(), Times("D202EF8D", 8));
}

TEST(Mat3DCore, CreatedByClassReferenceWithOwner) {
  rtl::TComponent owner(nullptr);
  rtl::TComponent* c = rtl::CreateComponent(TMat3D::StaticClass(), &owner);
  ASSERT_NE(dynamic_cast<TMat3D*>(c), nullptr);
  // The new component registers itself with the owner passed to the class reference.
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(c->ClassName(), "TMat3D");
}

TEST_F(Mat3DEvents, ResizeKeepsTheOverlapAndFiresChangeThenResize) {
  LoadPlaces(m, 2, 3, 2);
  rec.log.clear();
  // Columns and layers grow while rows shrink, so the old and new arrays share 2 x 2 x 2 cells.
  // The check below expects their values to stay at their places and all new cells to be 0.
  EXPECT_TRUE(m.Resize(3, 2, 4));
  EXPECT_EQ(rec.log, (std::vector<EventEntry>{EventRecorder::Change(&m), EventRecorder::Resize(&m)}));
  EXPECT_EQ(m.NrOfColumns(), 3);
  EXPECT_EQ(m.NrOfRows(), 2);
  EXPECT_EQ(m.NrOfLayers(), 4);
  EXPECT_TRUE(HoldsPlaces(m, 2, 2, 2));
  EXPECT_TRUE(m.Resize(1, 2, 1));
  EXPECT_TRUE(HoldsPlaces(m, 1, 2, 1));
}

TEST_F(Mat3DEvents, ResizeRefusesBadOrUnchangedCounts) {
  LoadPlaces(m, 2, 2, 2);
  rec.log.clear();
  // The unchanged size counts as a refusal here, unlike TIntVector, whose Resize returns true for
  // it. One bad count among the three is enough to reject the call.
  for (auto [c, r, l] : {std::tuple{2, 2, 2}, {0, 2, 2}, {2, -1, 2}, {2, 2, 0}}) {
    EXPECT_FALSE(m.Resize(c, r, l));
    EXPECT_FALSE(m.ResizeAndClear(c, r, l));
  }
  EXPECT_TRUE(rec.log.empty());
  EXPECT_TRUE(HoldsPlaces(m, 2, 2, 2));
}

TEST_F(Mat3DEvents, SettersRaiseTheCountToOne) {
  m.SetNLayers(0);  // already one layer: no change, no event
  EXPECT_TRUE(rec.log.empty());
  m.SetNrOfColumns(3);
  m.SetNrOfRows(4);
  m.SetNrOfLayers(5);
  EXPECT_EQ(rec.Names(),
            (std::vector<std::string>{"change", "resize", "change", "resize", "change", "resize"}));
  // 0, negative numbers and the lowest integer all end as a count of 1, whichever setter is used.
  m.SetNLayers(0);
  m.SetNRows(-7);
  m.SetNCols(std::numeric_limits<int32_t>::min());
  EXPECT_EQ(m.NrOfColumns(), 1);
  EXPECT_EQ(m.NrOfRows(), 1);
  EXPECT_EQ(m.NrOfLayers(), 1);
}

TEST_F(Mat3DEvents, ResizeAndClearClearsOnlyOnChange) {
  LoadPlaces(m, 2, 2, 2);
  rec.log.clear();
  EXPECT_TRUE(m.ResizeAndClear(3, 2, 2));
  // The resize gives the first two events, clearing the cells gives the third.
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "resize", "change"}));
  EXPECT_EQ(CellsOf(m), std::vector<double>(12, 0.0));
}

TEST_F(Mat3DEvents, HugeResizeFailsWithoutChangeOrEvent) {
  LoadPlaces(m, 2, 3, 2);
  rec.log.clear();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // kMax cubed is about 2^93 and overflows even 64 bits. The second size has 2^61 - 2^30 cells,
  // which at 8 bytes each is 2^64 - 2^33 bytes, beyond the signed 64-bit range. A size computed
  // with wrapping could look small, so both must end in the memory exception.
  for (auto [c, r, l] : {std::tuple{kMax, kMax, kMax}, {kMax, 1 << 20, 1 << 10}}) {
    try {
      m.Resize(c, r, l);
      FAIL() << "no exception";
    } catch (const EOrvoMatrixError& e) {
      EXPECT_EQ(e.Message, "Component \"A\": not enough memory on heap");
    }
  }
  // The counts may change only after the allocation has succeeded; otherwise they would describe
  // cells that do not exist.
  EXPECT_EQ(m.NrOfColumns(), 2);
  EXPECT_EQ(m.NrOfRows(), 3);
  EXPECT_EQ(m.NrOfLayers(), 2);
  EXPECT_TRUE(HoldsPlaces(m, 2, 3, 2));
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(Mat3DEvents, SizeIsStoredBeforeEventsFire) {
  std::vector<int32_t> seen;
  m.OnResize = [&](rtl::TObject*) {
    // Packs the three counts into one number. A handler that ran before the new size was stored
    // would see 111 instead of 345.
    seen.push_back(m.NrOfColumns() * 100 + m.NrOfRows() * 10 + m.NrOfLayers());
  };
  m.Resize(3, 4, 5);
  EXPECT_EQ(seen, (std::vector<int32_t>{345}));
}

// ---------------------------------------------------------------- events per operation

TEST_F(Mat3DEvents, OperationsFireTheirEvents) {
  const EventEntry ch = EventRecorder::Change(&m);
  LoadPlaces(m, 2, 2, 2);
  TMatrix mat(nullptr);
  TMat3D other(nullptr);
  struct Case {
    const char* name;
    std::function<void()> run;
    std::vector<EventEntry> want;
  };
  // The cases share one array and run in this order, each on what the previous one left.
  // FillSerial is the filling routine that reports nothing. PercDone passes on the array itself as
  // sender, not the object it was given.
  const std::vector<Case> cases = {
      {"SetVal inside", [&] { m.SetVal(2, 2, 2, 5); }, {ch}},
      {"SetVal outside",
       [&] {
         // The third layer and column 0 lie outside; such writes are dropped without an event.
         m.SetVal(2, 2, 3, 5);
         m.SetVal(0, 1, 1, 5);
       },
       {}},
      {"Fill", [&] { m.Fill(3); }, {ch}},
      {"Fill zero", [&] { m.Fill(0); }, {ch}},
      {"FillDiag", [&] { m.FillDiag(1); }, {ch}},
      {"FillSerial", [&] { m.FillSerial(1, 1); }, {}},
      {"FillRandomUniform", [&] { m.FillRandomUniform(0, 1); }, {ch}},
      {"FillRandomGauss", [&] { m.FillRandomGauss(0, 1); }, {ch}},
      {"CopyMatrixToLayer", [&] { m.CopyMatrixToLayer(&mat, 1, 1, 1, 1, 1, 1, 1); }, {ch}},
      {"CopyMatrixToLayer nil", [&] { m.CopyMatrixToLayer(nullptr, 1, 1, 1, 1, 1, 1, 1); }, {}},
      {"Clone same size",
       [&] {
         // With equal sizes Clone has nothing to resize, so the log has eight cell writes and the
         // closing change: nine entries.
         other.Resize(2, 2, 2);
         m.Clone(&other);
       },
       std::vector<EventEntry>(9, ch)},
      {"Clone nil", [&] { m.Clone(nullptr); }, {}},
      {"PercDone", [&] { m.PercDone(&other, 42); }, {{"percent", &m, {42, 0, 0, 0, 0}}}},
      {"reading",
       [&] {
         // Reading calls must stay silent, including the sampling form of Percentile and the copy
         // into a matrix that has handlers of its own.
         int32_t c, r, l;
         double a, b;
         m.Find(0, 0, 0, 0, 0, 0, 1, c, r, l);
         m.MinMax(0, 0, 0, 0, 0, 0, a, b);
         m.MeanVar(0, 0, 0, 0, 0, 0, a, b);
         m.Percentile(50, 0, 0, 0, 0, 0, 0);
         m.Percentile(50, 0, 0, 0, 0, 0, 0, 3);
         m.CopyLayerToMatrix(&mat, 0, 0, 0, 0, 1);
         (void)m.CRCofData();
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied before every case, since the log would otherwise carry over the entries of the one
    // before.
    rec.log.clear();
    c.run();
    EXPECT_EQ(rec.log, c.want);
  }
}

TEST_F(Mat3DEvents, CloneCopiesSizeAndCellsButNotIdOrHandlers) {
  TMat3D src(nullptr);
  LoadPlaces(src, 2, 3, 4);
  src.SetDataID("source");
  int srcChanges = 0;
  src.OnChange = [&](rtl::TObject*) { ++srcChanges; };
  m.SetDataID("mine");
  rec.log.clear();
  m.Clone(&src);
  std::vector<std::string> want{"change", "resize"};
  // 24 cell writes and one closing change follow the pair from the resize.
  want.insert(want.end(), 2 * 3 * 4 + 1, "change");
  EXPECT_EQ(rec.Names(), want);
  EXPECT_TRUE(HoldsPlaces(m, 2, 3, 4));
  // The data identifier belongs to the target and is not overwritten, and reading the source fires
  // none of its events.
  EXPECT_EQ(m.DataID(), "mine");
  EXPECT_EQ(srcChanges, 0);
}

TEST_F(Mat3DEvents, CloneSurvivesAHandlerThatShrinksTheTarget) {
  TMat3D src(nullptr);
  LoadPlaces(src, 3, 3, 3);
  // The handler shrinks the array in the middle of Clone. The nested Resize fires a change of its
  // own, but the next call finds the size unchanged and returns, which ends the recursion.
  m.OnChange = [this](rtl::TObject*) { m.Resize(1, 1, 1); };
  m.Clone(&src);
  EXPECT_EQ(m.NrOfColumns(), 1);
  // Clone goes on writing after the shrink; cells now outside are dropped by SetVal, and 111 still
  // reaches the remaining cell.
  EXPECT_EQ(m.GetVal(1, 1, 1), 111.0);
}

// ---------------------------------------------------------------- ranges

TEST(Mat3DCore, RangeValidators) {
  TMat3D m(nullptr);
  m.Resize(10, 10, 10);
  struct Case {
    int32_t lo, hi, wantLo, wantHi;
    bool rowResult, otherResult;  // only the row form counts a swap
  };
  // 0, 0 selects the full range and is not reported as a correction. 5, 2 is put in order, which
  // the row form alone reports. 0, 3 and 3, 99 are cut to the limits, and 12, 0 ends as 1..10;
  // such corrections return true in all three forms.
  const std::vector<Case> cases = {
      {0, 0, 1, 10, false, false}, {5, 2, 2, 5, true, false},   {0, 3, 1, 3, true, true},
      {3, 99, 3, 10, true, true},  {-4, 11, 1, 10, true, true}, {12, 0, 1, 10, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lo << ".." << c.hi);
    using Validator = bool (TMat3D::*)(int32_t&, int32_t&) const noexcept;
    // The three validators share one signature, so a table of member pointers runs the same bounds
    // through each, with the expected result chosen per form.
    for (auto [v, want] : {std::pair<Validator, bool>{&TMat3D::MakeValidColRange, c.otherResult},
                           {&TMat3D::MakeValidRowRange, c.rowResult},
                           {&TMat3D::MakeValidLayerRange, c.otherResult}}) {
      // The validator rewrites its arguments, so every form gets its own copies.
      int32_t lo = c.lo, hi = c.hi;
      EXPECT_EQ((m.*v)(lo, hi), want);
      EXPECT_EQ(lo, c.wantLo);
      EXPECT_EQ(hi, c.wantHi);
    }
  }
  // Layers now differ in number from columns and rows; with equal counts a mix-up of the
  // dimensions would go unnoticed.
  m.Resize(10, 10, 4);
  int32_t lo = 2, hi = 9;
  EXPECT_TRUE(m.MakeValidLayerRange(lo, hi));
  EXPECT_EQ(hi, 4);  // clamped against the layers, not the columns
}

// ---------------------------------------------------------------- filling

TEST(Mat3DFill, FillZeroAfterFillClearsEveryCell) {
  TMat3D m(nullptr);
  m.Resize(2, 3, 2);
  m.Fill(3);
  EXPECT_EQ(CellsOf(m), std::vector<double>(12, 3.0));
  m.Fill(0);
  EXPECT_EQ(CellsOf(m), std::vector<double>(12, 0.0));
  m.Fill(-0.0);  // cleared, not filled with negative zeros
  TMat3D fresh(nullptr);
  fresh.Resize(2, 3, 2);
  // -0.0 == 0.0 holds, so comparing cells could not tell the two apart. The checksum works on the
  // bytes, where the sign bit shows.
  EXPECT_EQ(m.CRCofData(), fresh.CRCofData());
}

TEST(Mat3DFill, FillDiagTouchesOnlyTheSpaceDiagonal) {
  TMat3D m(nullptr);
  LoadPlaces(m, 2, 3, 4);
  // With 2 x 3 x 4 cells the diagonal is as long as the shortest side: just (1,1,1) and (2,2,2)
  // change, and the rest must keep their place values.
  m.FillDiag(-1);
  for (int32_t c = 1; c <= 2; ++c)
    for (int32_t r = 1; r <= 3; ++r)
      for (int32_t l = 1; l <= 4; ++l)
        EXPECT_EQ(m.GetVal(c, r, l), (c == r && r == l) ? -1.0 : 100 * c + 10 * r + l);
}

TEST(Mat3DFill, FillSerialRunsLikeTheArrayRoutine) {
  TMat3D m(nullptr);
  m.Resize(2, 3, 2);
  m.FillSerial(1, 0.1);
  // The reference array is 0-based, hence the minus 1 on each index in the comparison.
  TDouble3DArray a(2, TDouble2DArray(3, TDoubleArray(2)));
  ASSERT_EQ(FillArraySerial(a, 1.0, 0.1), 0);
  for (int32_t c = 1; c <= 2; ++c)
    for (int32_t r = 1; r <= 3; ++r)
      for (int32_t l = 1; l <= 2; ++l)
        EXPECT_EQ(m.GetVal(c, r, l), a[size_t(c - 1)][size_t(r - 1)][size_t(l - 1)]);
  // Layers run fastest: the first steps are (1,1,1), (1,1,2), (1,2,1).
  EXPECT_EQ(m.GetVal(1, 1, 2), 1.1);
  // The value comes from repeated addition: 1.1 + 0.1 is slightly above 1.2 in doubles, so start +
  // 2 * step would not match exactly.
  EXPECT_EQ(m.GetVal(1, 2, 1), 1.1 + 0.1);
}

TEST(Mat3DFill, FillSerialOverflowRaisesAndKeepsTheCells) {
  TMat3D m(nullptr);
  LoadPlaces(m, 2, 2, 2);
  // The first cell, 1e308, would still fit and the second, 2e308, would not. All cells must keep
  // their old values, so the overflow has to be noticed before anything is stored.
  EXPECT_THROW(m.FillSerial(1e308, 1e308), rtl::EOverflow);
  EXPECT_TRUE(HoldsPlaces(m, 2, 2, 2));
}

TEST(Mat3DFill, RandomUniformDrawsInColumnRowLayerOrder) {
  TMat3D m(nullptr);
  m.Resize(2, 3, 2);
  rtl::RandSeed = 4711;
  m.FillRandomUniform(-2, 3);
  // Setting the same seed again replays the same random sequence, so the expected values can be
  // computed here.
  rtl::RandSeed = 4711;
  std::vector<double> want;
  // One draw per cell, scaled in long double and rounded to double once at the end. Another
  // precision or an extra draw would break the exact comparison.
  for (int i = 0; i < 12; ++i) want.push_back(static_cast<double>(-2.0L + rtl::Random() * 5.0L));
  EXPECT_EQ(CellsOf(m), want);
  for (double x : CellsOf(m)) {
    EXPECT_GE(x, -2.0);
    // Random stays below 1, so the upper limit 3 is excluded.
    EXPECT_LT(x, 3.0);
  }
}

TEST(Mat3DFill, RandomGauss) {
  TMat3D m(nullptr);
  m.Resize(10, 10, 10);
  // A standard deviation of 0 must return the mean exactly in all cells.
  m.FillRandomGauss(5, 0);
  EXPECT_EQ(CellsOf(m), std::vector<double>(1000, 5.0));
  rtl::RandSeed = 1234;
  m.FillRandomGauss(2, 3);
  double mean = 0, var = 0;
  m.MeanVar(0, 0, 0, 0, 0, 0, mean, var);
  // With 1000 cells the standard error of the mean is 3 / sqrt(1000), about 0.095, so 0.3 leaves
  // room for some three of them.
  EXPECT_NEAR(mean, 2.0, 0.3);
  EXPECT_NEAR(std::sqrt(var), 3.0, 0.3);
}

// ---------------------------------------------------------------- search and statistics

TEST(Mat3DStats, FindGivesTheFirstNearestCell) {
  TMat3D m(nullptr);
  LoadPlaces(m, 3, 3, 3);
  m.SetVal(3, 1, 1, 7.0);
  m.SetVal(1, 3, 3, 7.0);  // equally near, but later in column order
  m.SetVal(2, 2, 2, 6.0);
  // The ranges are three low/high pairs in the order columns, rows, layers.
  struct Case {
    std::vector<int32_t> ranges;
    double value;
    int32_t c, r, l;
  };
  // In columns 2..3 the target 6.3 is 0.3 from the 6 and 0.7 from the 7. Without layer 1 the
  // nearest cell to 111.2 is 112 at (1,1,2). A target far above all cells ends at the largest one,
  // 333.
  const std::vector<Case> cases = {
      {{0, 0, 0, 0, 0, 0}, 7.2, 1, 3, 3},  // columns outer: (1,3,3) before (3,1,1)
      {{2, 3, 0, 0, 0, 0}, 6.3, 2, 2, 2},    {{3, 2, 0, 0, 0, 0}, 6.9, 3, 1, 1},  // reversed pair swapped
      {{0, 0, 0, 0, 2, 99}, 111.2, 1, 1, 2},  // layer 1 left out, the bound clamped
      {{0, 0, 0, 0, 0, 0}, 1e9, 3, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    int32_t col = -1, row = -1, layer = -1;
    const auto& g = c.ranges;
    m.Find(g[0], g[1], g[2], g[3], g[4], g[5], c.value, col, row, layer);
    EXPECT_EQ(col, c.c);
    EXPECT_EQ(row, c.r);
    EXPECT_EQ(layer, c.l);
  }
  int32_t col = -1, row = -1, layer = -1;
  // No distance to NaN compares as smaller, so no cell is ever chosen and the three indexes come
  // back as 0 instead of the -1 set before.
  m.Find(0, 0, 0, 0, 0, 0, std::nan(""), col, row, layer);
  EXPECT_EQ(col + row + layer, 0);
}

TEST(Mat3DStats, MinMax) {
  TMat3D m(nullptr);
  LoadPlaces(m, 3, 2, 4);
  m.SetVal(2, 1, 3, -5.0);
  double lo = 0, hi = 0;
  m.MinMax(0, 0, 0, 0, 0, 0, lo, hi);
  EXPECT_EQ(lo, -5.0);
  EXPECT_EQ(hi, 324.0);
  // The layer pair 4, 1 is reversed and taken as 1..4. Columns 2..3 in row 2 then run from 221 to
  // 324.
  m.MinMax(2, 3, 2, 2, 4, 1, lo, hi);
  EXPECT_EQ(lo, 221.0);
  EXPECT_EQ(hi, 324.0);
  // A single cell is both minimum and maximum.
  m.MinMax(1, 1, 1, 1, 2, 2, lo, hi);
  EXPECT_EQ(lo, 112.0);
  EXPECT_EQ(hi, 112.0);
}

TEST(Mat3DStats, MinMaxBeyondTheRealRangeAndOverNaN) {
  TMat3D m(nullptr);
  m.Resize(2, 1, 2);
  m.Fill(1e300);
  m.SetVal(1, 1, 2, -1e250);
  double lo = 0, hi = 0;
  m.MinMax(0, 0, 0, 0, 0, 0, lo, hi);
  EXPECT_EQ(lo, -1e250);
  EXPECT_EQ(hi, 1e300);
  // NaN loses every comparison, so an array of nothing else leaves both results at their start
  // values, with the minimum above the maximum. Callers can recognise the missing data by that.
  m.Fill(std::nan(""));
  m.MinMax(0, 0, 0, 0, 0, 0, lo, hi);
  EXPECT_EQ(lo, static_cast<double>(uc_MaxReal));
  EXPECT_EQ(hi, -static_cast<double>(uc_MaxReal));
  // One ordinary number among the NaN cells is enough to replace both start values.
  m.SetVal(2, 1, 1, 4.0);
  m.MinMax(0, 0, 0, 0, 0, 0, lo, hi);
  EXPECT_EQ(lo, 4.0);
  EXPECT_EQ(hi, 4.0);
}

TEST(Mat3DStats, MeanVar) {
  TMat3D m(nullptr);
  struct Case {
    int32_t cols, rows, layers;
    std::vector<double> values;
    double mean, var;
  };
  // The divisor is n - 1: the last case has squared deviations adding up to 32 and eight cells, so
  // 32 / 7. For 10 and -30 the formula would give 800, but fewer than three cells return the fixed
  // 1.
  const std::vector<Case> cases = {
      {1, 2, 2, {1, 2, 3, 4}, 2.5, 5.0 / 3.0},
      {2, 1, 1, {10, -30}, -10.0, 1.0},  // fewer than 3 cells: variance 1
      {1, 1, 1, {7}, 7.0, 1.0},
      {3, 1, 1, {0.1, 0.1, 0.1}, 0.1, 0.0},  // a rounding-negative variance becomes 0
      {1, 1, 5, std::vector<double>(5, 1e8 + 0.1), 1e8 + 0.1, 0.0},
      {2, 2, 2, {2, 4, 4, 4, 5, 5, 7, 9}, 5.0, 32.0 / 7.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values.size());
    LoadInOrder(m, c.cols, c.rows, c.layers, c.values);
    double mean = -1, var = -1;
    m.MeanVar(0, 0, 0, 0, 0, 0, mean, var);
    EXPECT_DOUBLE_EQ(mean, c.mean);
    EXPECT_DOUBLE_EQ(var, c.var);
  }
  LoadPlaces(m, 3, 3, 3);
  double mean = 0, var = 0;
  // The layer is fixed at 3 and the column at 2. The deviations are -10, 0 and 10, so the variance
  // is 200 / 2 = 100.
  m.MeanVar(2, 2, 1, 3, 3, 3, mean, var);  // 213, 223, 233
  EXPECT_DOUBLE_EQ(mean, 223.0);
  EXPECT_DOUBLE_EQ(var, 100.0);
}

TEST(Mat3DStats, MeanVarOverflowRaises) {
  TMat3D m(nullptr);
  m.Resize(3, 1, 1);
  m.Fill(1e200);
  double mean = 0, var = 0;
  // The square of 1e200 is 1e400, beyond a double; the overflow raises instead of returning
  // infinity.
  EXPECT_THROW(m.MeanVar(0, 0, 0, 0, 0, 0, mean, var), rtl::EMathError);
}

// Saves and restores the process-wide progress hooks; logs feedback calls.
class Mat3DProgress : public ::testing::Test {
 protected:
  // The hooks are global, so the old values are kept here and put back in TearDown, which
  // GoogleTest also runs after a failed assertion. Otherwise later tests would call into this
  // fixture.
  void SetUp() override {
    savedStat_ = ProcStat;
    savedProc_ = MathFeedBackProc;
    savedAbort_ = AbortMathProc;
    seen.clear();
    // The hook captures nothing and can therefore not reach a fixture object; that is why the list
    // it fills is static, and why it is emptied before each test.
    MathFeedBackProc = [](double stat) { seen.push_back(stat); };
  }
  void TearDown() override {
    ProcStat = savedStat_;
    MathFeedBackProc = savedProc_;
    AbortMathProc = savedAbort_;
  }
  static inline std::vector<double> seen;

 private:
  double savedStat_ = 0;
  TMathFeedBackProc savedProc_ = nullptr;
  bool savedAbort_ = false;
};

TEST_F(Mat3DProgress, MinMaxAndMeanVarReportEveryStepthColumnRowPair) {
  struct Case {
    int32_t cols, rows, layers;
    // 300 pairs give a step of 4 and so 75 reports, 100 pairs a step of 2 and 50 reports, and 50
    // pairs a step of 1. Adding layers to the 300 changes nothing.
    int expectedSteps;
  };
  // step = Trunc(cols * rows / 100) + 1; the layers do not count.
  const std::vector<Case> cases = {
      {50, 1, 1, 50}, {300, 1, 1, 75}, {300, 1, 3, 75}, {10, 10, 2, 50}, {1, 1, 7, 1},
  };
  TMat3D m(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cols << "x" << c.rows << "x" << c.layers);
    m.Resize(c.cols, c.rows, c.layers);
    // The same expectations hold for both statistics, MinMax first and MeanVar second.
    for (int which = 0; which < 2; ++which) {
      // Starting at 10 shows that the counter is added to and not reset by the calls.
      ProcStat = 10;
      seen.clear();
      AbortMathProc = true;  // never tested
      double a = 0, b = 0;
      if (which == 0)
        m.MinMax(0, 0, 0, 0, 0, 0, a, b);
      else
        m.MeanVar(0, 0, 0, 0, 0, 0, a, b);
      EXPECT_EQ(ProcStat, 10.0 + c.expectedSteps);
      ASSERT_EQ(seen.size(), static_cast<size_t>(c.expectedSteps));
      // The counter is raised before the hook is called, so the first report is 11 and the values
      // go up by 1.
      for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], 11.0 + static_cast<double>(i));
      EXPECT_EQ(a, 0.0);  // computed in full despite the flag
    }
  }
}

TEST_F(Mat3DProgress, TheStepFollowsTheRangeNotTheArray) {
  TMat3D m(nullptr);
  m.Resize(300, 2, 1);
  ProcStat = 0;
  double a = 0, b = 0;
  // The whole array has 600 pairs and would give a step of 7, hence 7 reports for this range. 50
  // reports show that the step is taken from the selected cells.
  m.MinMax(1, 50, 1, 1, 0, 0, a, b);  // 50 pairs: step 1
  EXPECT_EQ(ProcStat, 50.0);
  ProcStat = 0;
  int32_t c, r, l;
  m.Find(0, 0, 0, 0, 0, 0, 1, c, r, l);
  m.Percentile(50, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(ProcStat, 0.0);  // Find and Percentile report nothing
}

// ---------------------------------------------------------------- percentiles

TEST(Mat3DPercentile, NearestRankWithoutInterpolation) {
  TMat3D m(nullptr);
  // The values 1..10 scattered over a 2 x 5 x 1 array.
  LoadInOrder(m, 2, 5, 1, {7, 3, 10, 1, 9, 2, 8, 5, 4, 6});
  struct Case {
    double p, want;
  };
  // rank Round(10 p / 100), halves to even, 0-based; capped at 9.
  const std::vector<Case> cases = {
      {0, 1}, {-5, 1}, {25, 3}, {35, 5}, {50, 6}, {94, 10}, {96, 10}, {100, 10}, {250, 10},
  };
  // 25 percent gives 2.5, rounded to the even 2, and the sorted value at index 2 is 3. 35 percent
  // gives 3.5, rounded to 4, hence 5. 96 percent gives 9.6, rounded to 10 and capped at 9.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p);
    EXPECT_EQ(m.Percentile(c.p, 0, 0, 0, 0, 0, 0), c.want);
    EXPECT_EQ(m.Percentile(c.p, 0, 0, 0, 0, 0, 0, 10), c.want);  // sample not smaller
    // A sample size of 0 or below selects the exact calculation, just as one that covers all cells
    // does.
    EXPECT_EQ(m.Percentile(c.p, 0, 0, 0, 0, 0, 0, 0), c.want);
    EXPECT_EQ(m.Percentile(c.p, 0, 0, 0, 0, 0, 0, -3), c.want);
  }
  LoadInOrder(m, 1, 1, 4, {4, 2, 1, 3});
  // Sorted, the cells are 1, 2, 3, 4 and the rank is 2, so the answer is 3 and not the
  // interpolated 2.5.
  EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 0, 0), 3.0);
  EXPECT_EQ(m.Percentile(100, 0, 0, 0, 0, 2, 3), 2.0);       // layers 2..3 hold 2, 1
  EXPECT_EQ(CellsOf(m), (std::vector<double>{4, 2, 1, 3}));  // the cells do not move
}

TEST(Mat3DPercentile, NaNPercentRaises) {
  TMat3D m(nullptr);
  // NaN cannot be turned into a rank; it raises in the exact and in the sampling form, even with a
  // single cell.
  EXPECT_THROW(m.Percentile(std::nan(""), 0, 0, 0, 0, 0, 0), rtl::EInvalidOp);
  EXPECT_THROW(m.Percentile(std::nan(""), 0, 0, 0, 0, 0, 0, 5), rtl::EInvalidOp);
}

TEST(Mat3DPercentile, SampleDrawsOnlyFromTheRange) {
  TMat3D m(nullptr);
  m.Resize(6, 5, 4);
  // The cells around the block get -1, a value below all in the block, so a draw from outside
  // could show up as a result under 23.2.
  m.Fill(-1);
  for (int32_t c = 2; c <= 4; ++c)
    for (int32_t r = 3; r <= 4; ++r)
      for (int32_t l = 2; l <= 3; ++l) m.SetVal(c, r, l, 10 * c + r + 0.1 * l);
  for (double p : {0.0, 30.0, 50.0, 100.0}) {
    SCOPED_TRACE(p);
    // The column and layer pairs are reversed on purpose. The block has 3 * 2 * 2 = 12 cells, more
    // than the sample of 5, so this call really draws. The results vary, and the checks give only
    // bounds.
    const double v = m.Percentile(p, 4, 2, 3, 4, 3, 2, 5);
    EXPECT_GE(v, 23.2);
    EXPECT_LE(v, 44.3);
    bool isCell = false;
    // Exact equality is right here: without interpolation the result must be one of the stored
    // values.
    for (double x : CellsOf(m)) isCell = isCell || x == v;
    EXPECT_TRUE(isCell);
  }
  // A constant block gives its value whatever the draws.
  for (int32_t c = 2; c <= 4; ++c)
    for (int32_t r = 3; r <= 4; ++r)
      for (int32_t l = 2; l <= 3; ++l) m.SetVal(c, r, l, 8);
  EXPECT_EQ(m.Percentile(100, 2, 4, 3, 4, 2, 3, 3), 8.0);
}

// ---------------------------------------------------------------- layer copies

TEST_F(Mat3DEvents, CopyLayerToMatrix) {
  LoadPlaces(m, 3, 3, 2);
  TMatrix mat(nullptr);
  int matChanges = 0, matResizes = 0;
  mat.OnChange = [&](rtl::TObject*) { ++matChanges; };
  mat.OnResize = [&](rtl::TObject*) { ++matResizes; };
  rec.log.clear();
  // The reversed columns are swapped and row 0 becomes 1. The selection starts again at (1, 1) in
  // the matrix, so cell (2, 1, 2) with 212 arrives there.
  m.CopyLayerToMatrix(&mat, 3, 2, 0, 2, 2);  // columns 2..3, rows 1..2 of layer 2
  EXPECT_TRUE(rec.log.empty());
  ASSERT_EQ(mat.NrOfColumns(), 2);
  ASSERT_EQ(mat.NrOfRows(), 2);
  EXPECT_EQ(mat.GetVal(1, 1), 212.0);
  EXPECT_EQ(mat.GetVal(1, 2), 222.0);
  EXPECT_EQ(mat.GetVal(2, 1), 312.0);
  EXPECT_EQ(mat.GetVal(2, 2), 322.0);
  EXPECT_EQ(matResizes, 1);
  EXPECT_EQ(matChanges, 1 + 4);  // the resize, then one per cell
  // The matrix is resized to fit each selection, so it grows here to 3 x 3.
  m.CopyLayerToMatrix(&mat, 0, 0, 0, 0, 1);
  EXPECT_EQ(mat.NrOfColumns(), 3);
  EXPECT_EQ(mat.GetVal(3, 3), 331.0);
  // A null target is ignored without an exception.
  m.CopyLayerToMatrix(nullptr, 0, 0, 0, 0, 1);
}

TEST_F(Mat3DEvents, LayerOutsideRaisesBeforeAnythingIsCopied) {
  LoadPlaces(m, 2, 2, 2);
  TMatrix mat(nullptr);
  mat.Resize(4, 4);
  // A size and a value unlike those of the array make it visible if a refused copy had already
  // resized or written the matrix.
  mat.Fill(9);
  rec.log.clear();
  // 0 is no shorthand for all layers here, as it is in ranges; it raises like 3 and -1 in both
  // directions of copying.
  for (int32_t layer : {0, 3, -1}) {
    SCOPED_TRACE(layer);
    try {
      m.CopyLayerToMatrix(&mat, 0, 0, 0, 0, layer);
      FAIL() << "no exception";
    } catch (const EOrvoMatrixError& e) {
      EXPECT_EQ(e.Message, "Component \"A\": specified layer beyond data range");
    }
    try {
      m.CopyMatrixToLayer(&mat, 1, 4, 1, 4, layer, 1, 1);
      FAIL() << "no exception";
    } catch (const EOrvoMatrixError& e) {
      EXPECT_EQ(e.Message, "Component \"A\": specified layer beyond data range");
    }
  }
  // The layer must be checked before the matrix is resized, or the target would have lost its size
  // and contents when the exception arrives.
  EXPECT_EQ(mat.NrOfColumns(), 4);
  EXPECT_EQ(mat.GetVal(1, 1), 9.0);
  EXPECT_TRUE(HoldsPlaces(m, 2, 2, 2));
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(Mat3DEvents, CopyMatrixToLayer) {
  TMatrix mat(nullptr);
  mat.Resize(3, 2);
  // Negative values cannot be confused with the positive place values already in the array.
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t r = 1; r <= 2; ++r) mat.SetVal(c, r, -(10 * c + r));
  struct Case {
    const char* name;
    int32_t loC, hiC, loR, hiR, destC, destR;
    // Written cells of layer 2: (col, row, value); every other cell keeps its place value.
    std::vector<std::tuple<int32_t, int32_t, double>> written;
  };
  // In the offset case column 2 goes to 3 and column 3 to 4, while row 2 would go to 3, outside
  // the two rows, and is dropped. With destination column 0 the first source column falls outside,
  // and the second lands on column 1.
  const std::vector<Case> cases = {
      {"whole",
       1,
       3,
       1,
       2,
       1,
       1,
       {{1, 1, -11}, {1, 2, -12}, {2, 1, -21}, {2, 2, -22}, {3, 1, -31}, {3, 2, -32}}},
      {"offset, cut at the edge", 2, 3, 1, 2, 3, 2, {{3, 2, -21}, {4, 2, -31}}},
      {"DestCol 0 skips the first column", 1, 2, 2, 2, 0, 1, {{1, 1, -22}}},
      {"outside Mat gives 0", 3, 4, 2, 3, 1, 1, {{1, 1, -32}, {1, 2, 0}, {2, 1, 0}, {2, 2, 0}}},
      {"reversed pair copies nothing", 3, 1, 1, 2, 1, 1, {}},
      {"far destination", 1, 3, 1, 2, std::numeric_limits<int32_t>::max(), 1, {}},
      // Column c lands on c - INT32_MIN + 1: only INT32_MIN .. INT32_MIN + 3
      // land inside, all outside Mat.
      {"far source range",
       std::numeric_limits<int32_t>::min(),
       std::numeric_limits<int32_t>::max(),
       1,
       1,
       1,
       1,
       {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from fresh place values, so writes left by an earlier case cannot hide a
    // fault in the next.
    LoadPlaces(m, 4, 2, 3);
    rec.log.clear();
    m.CopyMatrixToLayer(&mat, c.loC, c.hiC, c.loR, c.hiR, 2, c.destC, c.destR);
    // One change event is fired per call, however many cells were written, even when it was none.
    EXPECT_EQ(rec.log, (std::vector<EventEntry>{EventRecorder::Change(&m)}));
    for (int32_t col = 1; col <= 4; ++col)
      for (int32_t row = 1; row <= 2; ++row)
        for (int32_t l = 1; l <= 3; ++l) {
          // Layers 1 and 3 must always keep their place values; the listed cells replace the
          // expectation in layer 2 alone.
          double want = 100 * col + 10 * row + l;
          if (l == 2)
            for (auto [wc, wr, wv] : c.written)
              if (wc == col && wr == row) want = wv;
          EXPECT_EQ(m.GetVal(col, row, l), want) << col << "," << row << "," << l;
        }
  }
}

TEST(Mat3DCopy, MatrixCopiesFromALayer) {
  TMat3D src(nullptr);
  LoadPlaces(src, 3, 3, 3);
  TMatrix mat(nullptr);
  mat.Resize(4, 4);
  int changes = 0;
  mat.OnChange = [&](rtl::TObject*) { ++changes; };
  struct Case {
    int32_t layer, wantLayer;
  };
  // This direction moves a layer number outside 1..3 to the nearest valid one: 0 and -8 read layer
  // 1, and 99 reads layer 3. CopyLayerToMatrix raises for such numbers.
  for (auto [layer, wantLayer] : {Case{2, 2}, Case{0, 1}, Case{-8, 1}, Case{99, 3}}) {
    SCOPED_TRACE(layer);
    mat.Fill(0);
    changes = 0;
    // Columns 2..3 (reversed, clamped from 99), rows 1..2 (0 becomes 1) to (3, 2).
    mat.CopyFrom(&src, 99, 0, 2, 2, layer, 3, 2);
    // The arguments run low column, low row, high column, high row, so 99 pairs with the first 2
    // and 0 with the second. Two columns by two rows give the four cell events.
    EXPECT_EQ(changes, 4 + 1);  // one per cell, then once more
    for (int32_t c = 1; c <= 4; ++c)
      for (int32_t r = 1; r <= 4; ++r) {
        double want = 0;
        // The block's first cell, column 2 and row 1 of the source, lands at (3, 2) and the others
        // follow with the same offset. The surrounding cells must stay 0.
        if (c == 3 && r == 2) want = 210 + wantLayer;
        if (c == 3 && r == 3) want = 220 + wantLayer;
        if (c == 4 && r == 2) want = 310 + wantLayer;
        if (c == 4 && r == 3) want = 320 + wantLayer;
        EXPECT_EQ(mat.GetVal(c, r), want) << c << "," << r;
      }
  }
  changes = 0;
  // The cast selects the overload for three-dimensional sources; a null one neither copies nor
  // fires.
  mat.CopyFrom(static_cast<const TMat3D*>(nullptr), 1, 1, 1, 1, 1, 1, 1);
  EXPECT_EQ(changes, 0);
}

// ---------------------------------------------------------------- checksum

TEST(Mat3DChecksum, CellsAreFedColumnsOuterLayersInner) {
  // 0.0 and -0.0 differ in one bit, so their places matter to the checksum although they compare
  // equal.
  const std::vector<double> values{1.5, -2.25, 3e10, 0.0, -0.0, 7.0, 1e-300, 42.0};
  TVector v(nullptr);
  v.Resize(8);
  for (int32_t i = 1; i <= 8; ++i) v.SetVal(i, values[size_t(i - 1)]);
  TMat3D m(nullptr);
  LoadInOrder(m, 2, 2, 2, values);
  // A plain vector with the same values in sequence has the same checksum, so the shape of the
  // array does not enter into it.
  EXPECT_EQ(m.CRCofData(), v.CRCofData());
  // The same values in row-major order of the layers give another checksum.
  TMat3D other(nullptr);
  other.Resize(2, 2, 2);
  size_t k = 0;
  // Layers run outermost here and columns innermost, which puts the same eight values into other
  // cells and thus feeds the lanes in another order.
  for (int32_t l = 1; l <= 2; ++l)
    for (int32_t r = 1; r <= 2; ++r)
      for (int32_t c = 1; c <= 2; ++c) other.SetVal(c, r, l, values[k++]);
  EXPECT_NE(other.CRCofData(), m.CRCofData());

  TMat3D one(nullptr);
  one.SetVal(1, 1, 1, 1.0);
  // In little-endian order 1.0 is six zero bytes followed by F0 and 3F, so the first six lanes
  // keep the value of a single zero byte and the last two differ.
  EXPECT_EQ(one.CRCofData(), Times("D202EF8D", 6) + "6FBF1D91" + "6464C2B0");
  // Two cells side by side along each axis in turn: whichever dimension has the 2, the sequence
  // fed is 1.0 then 2.0, so all three equal the two-element vector.
  for (auto [c, r, l] : {std::tuple{2, 1, 1}, {1, 2, 1}, {1, 1, 2}}) {
    TMat3D pair(nullptr);
    pair.Resize(c, r, l);
    pair.SetVal(c, r, l, 2.0);
    pair.SetVal(1, 1, 1, 1.0);
    TVector w(nullptr);
    w.Resize(2);
    w.SetVal(1, 1.0);
    w.SetVal(2, 2.0);
    EXPECT_EQ(pair.CRCofData(), w.CRCofData());
  }
}

}  // namespace
}  // namespace orvo
