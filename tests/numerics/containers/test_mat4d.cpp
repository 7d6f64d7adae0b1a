// TMat4D core: life cycle, size, events, storage order, addressing, ranges,
// filling, search, counting, assignment, cloning, cutting, resampling,
// transposition, the checksum and the progress reports.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "container_test_support.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_math.h"

namespace orvo {
namespace {

using testing::EventRecorder;

using Counts = std::array<int32_t, 4>;

// The order columns, rows, layers, time slots is the argument order of Resize, so an expected
// Counts reads like the call that produced it.
Counts CountsOf(const TMat4D& m) {
  return {m.NrOfColumns(), m.NrOfRows(), m.NrOfLayers(), m.NrOfTimeSlots()};
}

// Each cell names its place: 1000c + 100r + 10l + t.
double Place(int32_t c, int32_t r, int32_t l, int32_t t) {
  // The values are whole numbers, exact in a double, so tests compare them with EXPECT_EQ. A value
  // names one cell only while row, layer and time slot stay below 10: row 11 of column 1 gives the
  // same 2100 + 10l + t as row 1 of column 2, which happens in the 10 x 20 matrix of the clone
  // test.
  return 1000.0 * c + 100.0 * r + 10.0 * l + t;
}

// Goes through SetVal cell by cell, so an attached OnChange fires once per cell. It writes every
// cell, so the result does not depend on what Resize kept of the earlier contents.
void LoadPlaces(TMat4D& m, int32_t C, int32_t R, int32_t L, int32_t T) {
  m.Resize(C, R, L, T);
  for (int32_t c = 1; c <= C; ++c)
    for (int32_t r = 1; r <= R; ++r)
      for (int32_t l = 1; l <= L; ++l)
        for (int32_t t = 1; t <= T; ++t) m.SetVal(c, r, l, t, Place(c, r, l, t));
}

// Calls f(c, r, l, t) for every cell, columns outer, time slots inner.
template <class F>
void ForEachCell(const TMat4D& m, F&& f) {
  // The limits are read from m again at each step, so f may read or write cells but should not
  // change the counts while the loops run.
  for (int32_t c = 1; c <= m.NrOfColumns(); ++c)
    for (int32_t r = 1; r <= m.NrOfRows(); ++r)
      for (int32_t l = 1; l <= m.NrOfLayers(); ++l)
        for (int32_t t = 1; t <= m.NrOfTimeSlots(); ++t) f(c, r, l, t);
}

// Builds expected checksum strings: a matrix with a single zero cell gives the same eight-digit
// group eight times, 64 characters in all.
std::string Times(const std::string& group, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += group;
  return s;
}

// Uses TVector's own checksum as the reference. A test lists the cells in the order it expects the
// matrix to feed them, and equal strings confirm that order. TVector indexes start at 1, hence the
// i + 1.
std::string VectorCRC(const std::vector<double>& values) {
  TVector v(nullptr);
  v.Resize(static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) v.SetVal(static_cast<int32_t>(i + 1), values[i]);
  return v.CRCofData();
}

// A matrix named "M" with an event recorder; the global hooks are put back
// after each test.
class Mat4D : public ::testing::Test {
 protected:
  // The name shows up in the text of the memory error, which a later test compares. The progress
  // handler logs the percentage and the sender separately, because many tests need only the
  // percentages.
  void SetUp() override {
    m.SetName("M");
    rec.Attach(m);
    m.OnPercentDone = [this](rtl::TObject* s, int32_t p) {
      percent.push_back(p);
      senders.push_back(s);
    };
  }
  // Some tests leave the abort flag set, and a transposition in a later test would then copy
  // nothing. ProcStat is not put back, so tests compare it with a value taken just before the
  // call.
  void TearDown() override {
    AbortMathProc = false;
    MathFeedBackProc = nullptr;
  }
  // Loads places with the recorder detached, then clears the logs.
  void Places(int32_t C, int32_t R, int32_t L, int32_t T) {
    // Only OnChange is taken off, since it would log one entry per cell. OnResize stays attached,
    // so a change of size still leaves an entry, which the clearing below removes.
    const auto change = m.OnChange;
    m.OnChange = nullptr;
    LoadPlaces(m, C, R, L, T);
    m.OnChange = change;
    rec.log.clear();
    percent.clear();
  }

  TMat4D m{nullptr};
  EventRecorder rec;
  std::vector<int32_t> percent;
  std::vector<rtl::TObject*> senders;
};

const std::vector<std::string> kChange{"change"};
// An operation that changes the shape reports the change first and the resize second; tests
// compare this order exactly.
const std::vector<std::string> kChangeResize{"change", "resize"};

// ---------------------------------------------------------------- life cycle and size

TEST(Mat4DLife, NewMatrix) {
  TMat4D m(nullptr);
  EXPECT_EQ(CountsOf(m), (Counts{1, 1, 1, 1}));
  EXPECT_EQ(m.GetVal(1, 1, 1, 1), 0.0);
  EXPECT_EQ(m.DataID(), "");
  EXPECT_FALSE(m.OnChange || m.OnResize || m.OnPercentDone || m.OnReadElement);
  // One cell of 8 bytes divided by 2^20 is about 7.63e-6. The divisor is a power of two, so the
  // quotient is exact and EXPECT_EQ is right here.
  EXPECT_EQ(m.MemoryConsumed(), 8.0 / 1048576.0);
  EXPECT_NEAR(m.MemoryConsumed(), 7.63e-6, 1e-8);
  EXPECT_EQ(m.CRCofData(), Times("D202EF8D", 8));
}

TEST(Mat4DLife, CreatedByClassReferenceWithOwner) {
  rtl::TComponent owner(nullptr);
  // The call returns a base pointer, so the cast and ClassName below both check the run-time type
  // that the class reference produced.
  rtl::TComponent* c = rtl::CreateComponent(TMat4D::StaticClass(), &owner);
  ASSERT_NE(dynamic_cast<TMat4D*>(c), nullptr);
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(c->ClassName(), "TMat4D");
}

TEST_F(Mat4D, ReadsOutsideGiveZeroAndWritesOutsideAreIgnored) {
  Places(2, 3, 4, 5);
  // Each entry has one index off, either 0 or one past the count, and the others valid. With
  // columns fastest in storage, an unchecked write to (3, 1, 1, 1) would land on cell (1, 2, 1,
  // 1), so the checksum of the whole matrix is compared as well.
  const std::vector<std::array<int32_t, 4>> outside = {
      {0, 1, 1, 1}, {3, 1, 1, 1}, {1, 0, 1, 1}, {1, 4, 1, 1},
      {1, 1, 0, 1}, {1, 1, 5, 1}, {1, 1, 1, 0}, {1, 1, 1, 6}};
  const std::string before = m.CRCofData();
  for (const auto& ix : outside) {
    EXPECT_EQ(m.GetVal(ix[0], ix[1], ix[2], ix[3]), 0.0);
    m.SetVal(ix[0], ix[1], ix[2], ix[3], 7);
  }
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(m.CRCofData(), before);
  m.SetVal(2, 3, 4, 5, -1.5);
  EXPECT_EQ(m.GetVal(2, 3, 4, 5), -1.5);
  EXPECT_EQ(rec.Names(), kChange);
  EXPECT_EQ(rec.log[0].sender, &m);
}

TEST_F(Mat4D, ResizeKeepsTheOverlapAndFiresChangeThenResize) {
  Places(2, 3, 2, 2);
  std::vector<Counts> seen;
  // This handler replaces the recorder's and notes the counts at the moment of the event, which
  // proves that the new shape is already in place when OnResize fires.
  m.OnResize = [&](rtl::TObject*) { seen.push_back(CountsOf(m)); };
  EXPECT_TRUE(m.Resize(3, 2, 3, 1));
  EXPECT_EQ(seen, (std::vector<Counts>{{3, 2, 3, 1}}));
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    // Row 3 is cut off, while column 3 and layer 3 are new and must read 0. The time slot needs no
    // test because only slot 1 is left.
    const bool kept = c <= 2 && r <= 2 && l <= 2;
    EXPECT_EQ(m.GetVal(c, r, l, t), kept ? Place(c, r, l, t) : 0.0) << c << r << l << t;
  });
  // Puts the recorder's OnResize back in place of the lambda above; without it a wrongly fired
  // resize would not appear in the log checked below.
  rec.Attach(m);
  rec.log.clear();
  EXPECT_FALSE(m.Resize(3, 2, 3, 1));  // the same counts
  // Resize refuses a count below 1 and returns false, whereas the single-count setters in the next
  // test raise such a count to 1.
  for (const Counts& bad : {Counts{0, 2, 3, 1}, Counts{3, -1, 3, 1}, Counts{3, 2, 0, 1},
                            Counts{3, 2, 3, 0}})
    EXPECT_FALSE(m.Resize(bad[0], bad[1], bad[2], bad[3]));
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(CountsOf(m), (Counts{3, 2, 3, 1}));
}

TEST_F(Mat4D, CountSettersRaiseTheCountToAtLeastOne) {
  EXPECT_TRUE(m.Resize(5, 4, 3, 2));
  m.SetNCols(-3);
  EXPECT_EQ(CountsOf(m), (Counts{1, 4, 3, 2}));
  m.SetNRows(0);
  m.SetNLayers(6);
  m.SetNTSlots(-100);
  EXPECT_EQ(CountsOf(m), (Counts{1, 1, 6, 1}));
  rec.log.clear();
  m.SetNrOfTimeSlots(0);  // already 1: no change, no event
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(Mat4D, ResizeAndClearClearsOnlyWhenTheSizeChanged) {
  Places(2, 2, 1, 1);
  EXPECT_FALSE(m.ResizeAndClear(2, 2, 1, 1));
  EXPECT_EQ(m.GetVal(2, 2, 1, 1), Place(2, 2, 1, 1));
  EXPECT_TRUE(rec.log.empty());
  // Only the time slots grow, so a plain Resize would have kept the four old cells. Their zeros
  // show the separate clearing, which also explains the third event after the change and resize
  // pair.
  EXPECT_TRUE(m.ResizeAndClear(2, 2, 1, 2));
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "resize", "change"}));
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    EXPECT_EQ(m.GetVal(c, r, l, t), 0.0);
  });
}

TEST_F(Mat4D, HugeResizeFailsWithoutChangeOrEvent) {
  Places(2, 1, 1, 2);
  const int32_t big = std::numeric_limits<int32_t>::max();
  // The first size is far beyond 64 bits. The second has 2^60 cells, which at 8 bytes each need
  // 2^63 bytes, one more than the largest signed 64-bit number, although each count is small
  // enough for an int32_t.
  for (const Counts& size : {Counts{big, big, big, big}, Counts{1 << 20, 1 << 20, 1 << 20, 1}}) {
    try {
      m.Resize(size[0], size[1], size[2], size[3]);
      FAIL() << "no exception";
    } catch (const EOrvoMatrixError& e) {
      EXPECT_EQ(e.Message, "Component \"M\": not enough memory on heap");
    }
  }
  EXPECT_EQ(CountsOf(m), (Counts{2, 1, 1, 2}));
  EXPECT_EQ(m.GetVal(2, 1, 1, 2), Place(2, 1, 1, 2));
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(Mat4D, PercDoneAndReadElementFireWithTheMatrixAsSender) {
  rtl::TComponent other(nullptr);
  // The first argument is a different component on purpose: the handlers get the matrix itself as
  // sender, not the object passed in.
  m.PercDone(&other, 42);
  EXPECT_EQ(percent, (std::vector<int32_t>{42}));
  std::vector<std::pair<rtl::TObject*, std::array<double, 5>>> read;
  m.ReadElement(&other, 1, 2, 3, 4, 5.5);  // unassigned: nothing
  m.OnReadElement = [&](rtl::TObject* s, int32_t ix, int32_t iy, int32_t il, int32_t it, double v) {
    read.push_back({s, {double(ix), double(iy), double(il), double(it), v}});
  };
  m.ReadElement(&other, 1, 2, 3, 4, 5.5);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].first, &m);
  EXPECT_EQ(read[0].second, (std::array<double, 5>{1, 2, 3, 4, 5.5}));
}

// ---------------------------------------------------------------- storage and addressing

TEST_F(Mat4D, FillSerialRunsThroughTheStorageColumnFastestTimeSlotSlowest) {
  m.Resize(2, 3, 2, 2);
  rec.log.clear();
  m.FillSerial(1, 1);
  EXPECT_TRUE(rec.log.empty());
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    // The factors are the storage strides of a 2 x 3 x 2 x 2 matrix: 1 for a column, 2 for a row,
    // 2 x 3 = 6 for a layer and 6 x 2 = 12 for a time slot. Cell (2, 3, 2, 2) therefore holds 1 +
    // 1 + 4 + 6 + 12 = 24, the last value.
    EXPECT_EQ(m.GetVal(c, r, l, t), 1 + (c - 1) + 2 * (r - 1) + 6 * (l - 1) + 12 * (t - 1));
  });
  // Double additions: the successive rounded sums.
  m.Resize(10, 1, 1, 1);
  m.FillSerial(0.1, 0.1);
  double running = 0.1;
  for (int32_t c = 1; c <= 10; ++c, running += 0.1) EXPECT_EQ(m.GetVal(c, 1, 1, 1), running);
  // 0.1 + 0.1 + 0.1 rounds to 0.30000000000000004, so the third cell tells repeated addition from
  // a value that was computed or rounded to 0.3.
  EXPECT_NE(m.GetVal(3, 1, 1, 1), 0.3);
}

TEST_F(Mat4D, FillSerialOverflowRaisesAndKeepsTheCells) {
  Places(2, 1, 1, 1);
  // The first value, 1.7e308, still fits and only the second, 2.7e308, is past the largest double
  // of about 1.8e308. Both cells must keep their places, so a fill that stored values as it went
  // would fail on the first one.
  EXPECT_THROW(m.FillSerial(1.7e308, 1e308), rtl::EOverflow);
  EXPECT_EQ(m.GetVal(1, 1, 1, 1), Place(1, 1, 1, 1));
  EXPECT_EQ(m.GetVal(2, 1, 1, 1), Place(2, 1, 1, 1));
}

TEST_F(Mat4D, Lin3DAddrCountsPixelsWithTheLayersFastest) {
  m.Resize(4, 5, 2, 3);
  // Addresses start at 0 and leave the time slot out: ((3 - 1) * 4 + (2 - 1)) * 2 + 0 = 18.
  EXPECT_EQ(m.Lin3DAddr(2, 3, 1), 18);
  int32_t ix = 0, iy = 0, il = 0;
  EXPECT_TRUE(m.ConvertLinTo3DAddr(18, ix, iy, il));
  EXPECT_EQ((std::array<int32_t, 3>{ix, iy, il}), (std::array<int32_t, 3>{2, 3, 1}));
  // Every address of the 40 pixel-layer cells once, and back.
  std::vector<int32_t> hits(40, 0);
  for (int32_t y = 1; y <= 5; ++y)
    for (int32_t x = 1; x <= 4; ++x)
      for (int32_t l = 1; l <= 2; ++l) {
        const int32_t a = m.Lin3DAddr(x, y, l);
        EXPECT_EQ(a, ((y - 1) * 4 + (x - 1)) * 2 + (l - 1));
        ASSERT_TRUE(a >= 0 && a < 40);
        ++hits[static_cast<size_t>(a)];
        ASSERT_TRUE(m.ConvertLinTo3DAddr(a, ix, iy, il));
        EXPECT_EQ((std::array<int32_t, 3>{ix, iy, il}), (std::array<int32_t, 3>{x, y, l}));
      }
  EXPECT_EQ(hits, std::vector<int32_t>(40, 1));
  for (const auto& bad : std::vector<std::array<int32_t, 3>>{
           {0, 1, 1}, {5, 1, 1}, {1, 0, 1}, {1, 6, 1}, {1, 1, 0}, {1, 1, 3}})
    EXPECT_EQ(m.Lin3DAddr(bad[0], bad[1], bad[2]), -1);
  // The 9s are markers: a failed conversion must leave its output arguments as they were.
  ix = iy = il = 9;
  EXPECT_FALSE(m.ConvertLinTo3DAddr(-1, ix, iy, il));
  EXPECT_FALSE(m.ConvertLinTo3DAddr(40, ix, iy, il));
  EXPECT_EQ((std::array<int32_t, 3>{ix, iy, il}), (std::array<int32_t, 3>{9, 9, 9}));
}

TEST_F(Mat4D, MemoryConsumedInMegabytes) {
  m.Resize(4, 5, 2, 3);
  EXPECT_EQ(m.MemoryConsumed(), 4.0 * 5 * 2 * 3 * 8 / 1048576.0);
  // 1024 x 128 cells of 8 bytes are 1048576 bytes, exactly one megabyte in this unit.
  m.Resize(1024, 128, 1, 1);
  EXPECT_EQ(m.MemoryConsumed(), 1.0);
}

TEST_F(Mat4D, RangeValidators) {
  // All four counts are 10, so a single table of expected ranges serves every validator.
  m.Resize(10, 10, 10, 10);
  using Validator = bool (TMat4D::*)(int32_t&, int32_t&) const noexcept;
  struct Case {
    const char* name;
    Validator validate;
    // Says whether putting a reversed pair in order counts as a correction in the result. Only the
    // row validator returns true for it; the others swap the bounds as well but return false.
    bool swapCounts;
  };
  for (const Case& v : {Case{"col", &TMat4D::MakeValidColRange, false},
                        Case{"row", &TMat4D::MakeValidRowRange, true},
                        Case{"layer", &TMat4D::MakeValidLayerRange, false},
                        Case{"tslot", &TMat4D::MakeValidTSlotRange, false}}) {
    SCOPED_TRACE(v.name);
    struct Pair {
      int32_t lo, hi, wantLo, wantHi;
      bool result;
    };
    // The pair 0, 0 stands for the whole range and returns false. A bound outside 1..10 is clamped
    // and returns true, even when the other bound is 0, as in 0, 3. A valid pair stays as it is
    // and returns false.
    for (const Pair& p : {Pair{0, 0, 1, 10, false}, Pair{5, 2, 2, 5, v.swapCounts},
                          Pair{0, 3, 1, 3, true}, Pair{3, 99, 3, 10, true},
                          Pair{-4, 12, 1, 10, true}, Pair{4, 4, 4, 4, false}}) {
      int32_t lo = p.lo, hi = p.hi;
      EXPECT_EQ((m.*v.validate)(lo, hi), p.result) << p.lo << "," << p.hi;
      EXPECT_EQ(lo, p.wantLo);
      EXPECT_EQ(hi, p.wantHi);
    }
  }
}

// ---------------------------------------------------------------- filling

TEST_F(Mat4D, FillAndFillDiag) {
  m.Resize(3, 2, 4, 2);
  rec.log.clear();
  m.Fill(2.5);
  EXPECT_EQ(rec.Names(), kChange);
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    EXPECT_EQ(m.GetVal(c, r, l, t), 2.5);
  });
  m.FillDiag(-1);  // the smallest count is 2
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    // With 3 x 2 x 4 x 2 cells the diagonal ends at (2, 2, 2, 2), so just two cells change and the
    // rest keep 2.5.
    const bool diag = c == r && r == l && l == t;
    EXPECT_EQ(m.GetVal(c, r, l, t), diag ? -1 : 2.5) << c << r << l << t;
  });
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "change"}));
  // Filling with zero clears: no negative zero survives.
  m.Fill(-0.0);
  // -0.0 == 0.0 holds, so an ordinary comparison would miss a negative zero. The sign bit and the
  // checksum, which depends on the bytes, both show it.
  EXPECT_FALSE(std::signbit(m.GetVal(1, 1, 1, 1)));
  TMat4D zero(nullptr);
  zero.Resize(3, 2, 4, 2);
  EXPECT_EQ(m.CRCofData(), zero.CRCofData());
}

// Random fills draw columns outer, then rows, layers, time slots inner. Every
// Gaussian fill here draws an even number of values, so GRandom's cached
// second value never carries over between fills.
TEST_F(Mat4D, RandomFillsDrawColumnsOuterTimeSlotsInner) {
  m.Resize(2, 3, 2, 2);
  TVector v(nullptr);
  v.Resize(24);
  auto drawn = [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    // Position of a cell in the drawing order, starting at 1. Cell (2, 1, 1, 1) comes after the 3
    // x 2 x 2 = 12 cells of column 1 and so takes draw 13, though it is second in storage.
    return v.GetVal((((c - 1) * 3 + (r - 1)) * 2 + (l - 1)) * 2 + t);
  };
  rec.log.clear();
  rtl::RandSeed = 20240607;
  m.FillRandomUniform(-1, 3);
  // Setting the same seed again makes the vector draw the very sequence the matrix drew, so the
  // cells can be compared exactly.
  rtl::RandSeed = 20240607;
  v.FillRandomUniform(-1, 3);
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    EXPECT_EQ(m.GetVal(c, r, l, t), drawn(c, r, l, t));
    EXPECT_GE(m.GetVal(c, r, l, t), -1);
    EXPECT_LT(m.GetVal(c, r, l, t), 3);
  });
  rtl::RandSeed = 77;
  m.FillRandomGauss(10, 2);
  rtl::RandSeed = 77;
  v.FillRandomGauss(10, 2);
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    EXPECT_EQ(m.GetVal(c, r, l, t), drawn(c, r, l, t));
  });
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "change"}));
}

TEST_F(Mat4D, OverflowingGaussFillRaisesAndKeepsTheCells) {
  Places(2, 5, 5, 2);
  const std::string before = m.CRCofData();
  // g * 1e308 + 1.7e308 overflows for every draw g above 0.08 (100 draws).
  EXPECT_THROW(m.FillRandomGauss(1.7e308, 1e308), rtl::EOverflow);
  EXPECT_EQ(m.CRCofData(), before);
  EXPECT_TRUE(rec.log.empty());
}

// ---------------------------------------------------------------- search and counting

TEST_F(Mat4D, FindTakesTheNearestCellAndTheFirstOfEquallyNearOnes) {
  Places(3, 3, 2, 2);
  int32_t c = 9, r = 9, l = 9, t = 9;
  // A pair of zeros selects the whole dimension. Cell (2, 2, 1, 1) holds 2211, only 0.2 from the
  // target.
  m.Find(0, 0, 0, 0, 0, 0, 0, 0, 2211.2, c, r, l, t);
  EXPECT_EQ((Counts{c, r, l, t}), (Counts{2, 2, 1, 1}));
  // Only column 3 and rows 1..2 (bounds clamped and ordered): 3222, not 3311.
  m.Find(3, 99, 2, -5, 0, 0, 0, 0, 3290, c, r, l, t);
  EXPECT_EQ((Counts{c, r, l, t}), (Counts{3, 2, 2, 2}));
  m.Find(0, 0, 0, 0, 0, 0, 0, 0, 3290, c, r, l, t);
  EXPECT_EQ((Counts{c, r, l, t}), (Counts{3, 3, 1, 1}));

  // Ties: column 1 before column 2, layer 1 before layer 2, whatever the storage.
  m.Fill(0);
  // The cell searched for comes last of the three in storage: the offsets are 1 for (2, 1, 1, 1),
  // 12 for (1, 2, 2, 1) and 21 for (1, 2, 1, 2). Walking the storage would give the wrong winner.
  m.SetVal(2, 1, 1, 1, 5);
  m.SetVal(1, 2, 2, 1, 5);
  m.SetVal(1, 2, 1, 2, 5);
  m.Find(0, 0, 0, 0, 0, 0, 0, 0, 5, c, r, l, t);
  EXPECT_EQ((Counts{c, r, l, t}), (Counts{1, 2, 1, 2}));
  // Limiting the search to time slot 1 takes the previous winner out, and column 1 still goes
  // before column 2.
  m.Find(0, 0, 0, 0, 0, 0, 1, 1, 5, c, r, l, t);
  EXPECT_EQ((Counts{c, r, l, t}), (Counts{1, 2, 2, 1}));

  // Nothing nearer than the largest double: all outputs 0.
  m.Fill(std::numeric_limits<double>::infinity());
  c = r = l = t = 9;
  m.Find(0, 0, 0, 0, 0, 0, 0, 0, 0, c, r, l, t);
  EXPECT_EQ((Counts{c, r, l, t}), (Counts{0, 0, 0, 0}));
}

TEST_F(Mat4D, CountValuesIncludesBothLimits) {
  m.Resize(4, 1, 1, 3);
  m.FillSerial(1, 1);  // 1..12, time slot t holds 4t-3..4t
  struct Case {
    std::array<int32_t, 8> ranges;
    double lo, hi;
    int32_t count;
  };
  // Index ranges are clamped and ordered, but the value limits are not: 7..3 counts nothing. In
  // the fourth case time slots 9..9 become slot 3 with 9..12, where columns 2 and 3 hold 10 and
  // 11.
  for (const Case& k : {Case{{0, 0, 0, 0, 0, 0, 0, 0}, 3, 7, 5},
                        Case{{0, 0, 0, 0, 0, 0, 0, 0}, 7, 3, 0},
                        Case{{0, 0, 0, 0, 0, 0, 2, 3}, -100, 100, 8},
                        Case{{2, 3, 0, 0, 0, 0, 9, 9}, 10, 11, 2},
                        Case{{1, 1, 1, 1, 1, 1, 1, 1}, 1, 1, 1}}) {
    const auto& g = k.ranges;
    EXPECT_EQ(m.CountValues(g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], k.lo, k.hi), k.count)
        << k.lo << ".." << k.hi;
  }
}

// ---------------------------------------------------------------- assignment and cloning

TEST_F(Mat4D, AssignCopiesEverythingButFiresNothing) {
  Places(2, 3, 2, 2);
  m.SetDataID("scene 7");
  int32_t reads = 0;
  m.OnReadElement = [&](rtl::TObject*, int32_t, int32_t, int32_t, int32_t, double) { ++reads; };
  TMat4D b(nullptr);
  EventRecorder recB;
  recB.Attach(b);
  // The handlers are copied too, so b loses recB and from here on reports to the recorder of m.
  // That is why the single SetVal on b below appears in rec.log.
  b.Assign(&m);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_TRUE(recB.log.empty());
  EXPECT_EQ(CountsOf(b), CountsOf(m));
  EXPECT_EQ(b.DataID(), "scene 7");
  EXPECT_EQ(b.CRCofData(), m.CRCofData());
  // The handlers came along.
  b.SetVal(1, 1, 1, 1, 0);
  EXPECT_EQ(rec.Names(), kChange);
  b.ReadElement(&b, 1, 1, 1, 1, 0);
  EXPECT_EQ(reads, 1);
  percent.clear();
  senders.clear();
  b.PercDone(&m, 3);
  EXPECT_EQ(percent, (std::vector<int32_t>{3}));
  EXPECT_EQ(senders, (std::vector<rtl::TObject*>{&b}));

  TMat4D c(nullptr);
  m.AssignTo(&c);
  EXPECT_EQ(c.CRCofData(), m.CRCofData());
}

TEST(Mat4DAssign, UnsuitablePartnersRaiseTheConversionError) {
  TMat4D m(nullptr);
  TMatrix mat(nullptr);
  LoadPlaces(m, 2, 1, 1, 1);
  struct Case {
    std::string name;
    std::function<void()> op;
    std::string message;
  };
  // The message names the source first and the target second, and it is the same whether the copy
  // is asked for through Assign or AssignTo.
  const std::vector<Case> cases = {
      {"matrix into 4-D", [&] { m.Assign(&mat); }, "Cannot assign a TMatrix to a TMat4D"},
      {"nil into 4-D", [&] { m.Assign(nullptr); }, "Cannot assign a nil to a TMat4D"},
      {"4-D into matrix", [&] { mat.Assign(&m); }, "Cannot assign a TMat4D to a TMatrix"},
      {"4-D to matrix", [&] { m.AssignTo(&mat); }, "Cannot assign a TMat4D to a TMatrix"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.op();
      FAIL() << "no exception";
    } catch (const rtl::EConvertError& e) {
      EXPECT_EQ(e.Message, c.message);
    }
  }
  EXPECT_EQ(m.GetVal(2, 1, 1, 1), Place(2, 1, 1, 1));
}

// The hook is assigned a free function, which cannot capture anything, so its observations are
// kept in these variables and the test resets the call count itself.
double lastFeedBack = 0;
int32_t feedBackCalls = 0;
void CountFeedBack(double p) {
  lastFeedBack = p;
  ++feedBackCalls;
}

TEST_F(Mat4D, CloneCopiesTheCellsAndStepsTheGlobalHooksPerPixel) {
  TMat4D src(nullptr);
  LoadPlaces(src, 10, 20, 1, 2);
  src.SetDataID("source");
  // Cloning from nullptr leaves without an event.
  m.Clone(nullptr);
  EXPECT_TRUE(rec.log.empty());

  feedBackCalls = 0;
  MathFeedBackProc = CountFeedBack;
  AbortMathProc = true;  // reported, never tested
  const double before = ProcStat;
  m.Clone(&src);
  // 200 pixels, a step every Trunc(200 / 100) + 1 = 3 of them.
  EXPECT_EQ(ProcStat, before + 66);
  EXPECT_EQ(feedBackCalls, 66);
  EXPECT_EQ(lastFeedBack, ProcStat);
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "resize", "change"}));
  EXPECT_TRUE(percent.empty());
  EXPECT_EQ(CountsOf(m), (Counts{10, 20, 1, 2}));
  EXPECT_EQ(m.CRCofData(), src.CRCofData());
  // Unlike Assign, Clone takes over neither the data ID nor the handlers: m still reports to its
  // own recorder and src stays without one.
  EXPECT_EQ(m.DataID(), "");
  EXPECT_FALSE(src.OnChange);

  // The same counts: no resize, one change.
  rec.log.clear();
  m.Clone(&src);
  EXPECT_EQ(rec.Names(), kChange);
}

// ---------------------------------------------------------------- cutting

TEST_F(Mat4D, CutKeepsTheBlock) {
  Places(3, 4, 3, 2);
  m.Cut(3, 2, 2, 99, 1, 2, 2, 2);  // a reversed pair and a clamped bound
  // The ranges come out as columns 2..3, rows 2..4, layers 1..2 and time slot 2, which gives 2 x 3
  // x 2 x 1 and the index shifts used below.
  EXPECT_EQ(CountsOf(m), (Counts{2, 3, 2, 1}));
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    EXPECT_EQ(m.GetVal(c, r, l, t), Place(c + 1, r + 1, l, t + 1));
  });
  EXPECT_EQ(rec.Names(), kChangeResize);
  // Two layers x one time slot, counted in both copies.
  EXPECT_EQ(percent, (std::vector<int32_t>{25, 50, 75, 100}));
  EXPECT_EQ(senders, std::vector<rtl::TObject*>(4, &m));
}

TEST_F(Mat4D, CutOfEverythingStillFiresAndReportsHalvesToEven) {
  Places(2, 2, 2, 2);
  const std::string before = m.CRCofData();
  const double procStat = ProcStat;
  percent.clear();
  m.Cut(0, 0, 0, 0, 0, 0, 0, 0);
  // total 8: 12.5 -> 12, 37.5 -> 38, 62.5 -> 62, 87.5 -> 88.
  EXPECT_EQ(percent, (std::vector<int32_t>{12, 25, 38, 50, 62, 75, 88, 100}));
  EXPECT_EQ(ProcStat, procStat);
  EXPECT_EQ(m.CRCofData(), before);
  EXPECT_EQ(CountsOf(m), (Counts{2, 2, 2, 2}));
  // The counts stay the same, yet the resize event is fired, whereas Resize to equal counts fires
  // nothing.
  EXPECT_EQ(rec.Names(), kChangeResize);
}

// ---------------------------------------------------------------- resampling

TEST_F(Mat4D, ResampleAveragesOverTheFullBlockSize) {
  Places(3, 3, 1, 1);
  // The arguments are a step and an offset for columns, rows, layers and time slots in turn,
  // followed by the averaging flag.
  m.Resample(2, 0, 2, 0, 1, 0, 1, 0, true);
  EXPECT_EQ(CountsOf(m), (Counts{2, 2, 1, 1}));
  auto P = [](int32_t c, int32_t r) { return Place(c, r, 1, 1); };
  EXPECT_EQ(m.GetVal(1, 1, 1, 1), (P(1, 1) + P(2, 1) + P(1, 2) + P(2, 2)) / 4);
  // A block over the edge counts as a full one: 3111 + 3211 is divided by 4, not by the 2 cells
  // present, and gives 1580.5.
  EXPECT_EQ(m.GetVal(2, 1, 1, 1), (P(3, 1) + P(3, 2)) / 4);
  EXPECT_EQ(m.GetVal(1, 2, 1, 1), (P(1, 3) + P(2, 3)) / 4);
  EXPECT_EQ(m.GetVal(2, 2, 1, 1), P(3, 3) / 4);
  EXPECT_EQ(rec.Names(), kChangeResize);
  EXPECT_EQ(percent, (std::vector<int32_t>{100}));
}

TEST_F(Mat4D, ResampleWithoutAveragingTakesEachBlocksFirstCell) {
  Places(5, 3, 4, 3);
  // ColOffset 5 mod 2 = 1: columns 2 and 4; layers 1 and 3; time slot 2.
  m.Resample(2, 5, 1, 0, 2, 0, 3, 1, false);
  EXPECT_EQ(CountsOf(m), (Counts{2, 3, 2, 1}));
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    EXPECT_EQ(m.GetVal(c, r, l, t), Place(2 * c, r, 2 * l - 1, 2 * t));
  });
  // Two layers x one time slot.
  EXPECT_EQ(percent, (std::vector<int32_t>{50, 100}));

  TMat4D a(nullptr), b(nullptr);
  LoadPlaces(a, 5, 2, 1, 1);
  LoadPlaces(b, 5, 2, 1, 1);
  // Offsets 5 and 1 are equal modulo the step of 2, so both calls average columns 2..3 and 4..5.
  a.Resample(2, 5, 1, 0, 1, 0, 1, 0, true);
  b.Resample(2, 1, 1, 0, 1, 0, 1, 0, true);
  EXPECT_EQ(a.CRCofData(), b.CRCofData());
}

TEST_F(Mat4D, ResampleOverLayersAndTimeSlots) {
  m.Resize(1, 1, 4, 3);
  m.FillSerial(1, 1);  // cell (1, 1, l, t) = l + 4 (t - 1)
  m.Resample(1, 0, 1, 0, 2, 0, 3, 0, true);
  EXPECT_EQ(CountsOf(m), (Counts{1, 1, 2, 1}));
  // Each block spans 2 layers and 3 time slots: 33 / 6 = 5.5 here and 45 / 6 = 7.5 in the next
  // one.
  EXPECT_EQ(m.GetVal(1, 1, 1, 1), (1 + 2 + 5 + 6 + 9 + 10) / 6.0);
  EXPECT_EQ(m.GetVal(1, 1, 2, 1), (3 + 4 + 7 + 8 + 11 + 12) / 6.0);
}

TEST_F(Mat4D, ResampleWithANegativeOffsetStartsBeforeTheFirstCell) {
  Places(3, 1, 1, 1);
  m.Resample(2, -1, 1, 0, 1, 0, 1, 0, true);  // blocks at columns 0..1 and 2..3
  EXPECT_EQ(CountsOf(m), (Counts{2, 1, 1, 1}));
  // Column 0 does not exist and adds nothing to the sum, but it counts in the divisor: 1111 / 2 =
  // 555.5.
  EXPECT_EQ(m.GetVal(1, 1, 1, 1), Place(1, 1, 1, 1) / 2);
  EXPECT_EQ(m.GetVal(2, 1, 1, 1), (Place(2, 1, 1, 1) + Place(3, 1, 1, 1)) / 2);
}

TEST_F(Mat4D, ResampleWithAStepBelowOneDoesNothing) {
  Places(3, 3, 1, 1);
  const std::string before = m.CRCofData();
  percent.clear();
  // One bad step is enough to turn the whole call into a no-op, even though the other three are
  // valid.
  for (const auto& steps : std::vector<std::array<int32_t, 4>>{
           {0, 1, 1, 1}, {1, -2, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}})
    m.Resample(steps[0], 0, steps[1], 0, steps[2], 0, steps[3], 0, true);
  EXPECT_TRUE(percent.empty());
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(CountsOf(m), (Counts{3, 3, 1, 1}));
  EXPECT_EQ(m.CRCofData(), before);
}

// ---------------------------------------------------------------- transposition

TEST_F(Mat4D, TransposeExchangesColumnsAndRowsInEveryLayerAndTimeSlot) {
  Places(2, 3, 2, 2);
  const double procStat = ProcStat;
  EXPECT_TRUE(m.Transpose());
  EXPECT_EQ(CountsOf(m), (Counts{3, 2, 2, 2}));
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    EXPECT_EQ(m.GetVal(c, r, l, t), Place(r, c, l, t));
  });
  EXPECT_EQ(rec.Names(), kChangeResize);
  // total 2 x 2 x 3 = 12 pairs over both passes.
  EXPECT_EQ(percent, (std::vector<int32_t>{8, 17, 25, 33, 42, 50, 58, 67, 75, 83, 92, 100}));
  EXPECT_EQ(ProcStat, procStat);
}

TEST_F(Mat4D, TransposeWithTheAbortFlagSetCopiesNothingButExchangesTheCounts) {
  Places(2, 3, 1, 2);
  // Transpose does test this flag, while Clone only reports. The result is still true and the
  // counts are still exchanged, so a caller cannot tell from them that the cells were not moved.
  AbortMathProc = true;
  EXPECT_TRUE(m.Transpose());
  EXPECT_EQ(CountsOf(m), (Counts{3, 2, 1, 2}));
  EXPECT_TRUE(percent.empty());
  EXPECT_EQ(rec.Names(), kChangeResize);
}

TEST_F(Mat4D, TransposeStopsAtTheNextColumnOnceTheFlagIsSet) {
  Places(2, 3, 1, 1);
  // Set in the first report of the second pass (the 7th of 12): that pass
  // finishes old column 1, then stops.
  m.OnPercentDone = [this](rtl::TObject*, int32_t p) {
    percent.push_back(p);
    if (percent.size() == 7) AbortMathProc = true;
  };
  EXPECT_TRUE(m.Transpose());
  EXPECT_EQ(CountsOf(m), (Counts{3, 2, 1, 1}));
  EXPECT_EQ(percent, (std::vector<int32_t>{8, 17, 25, 33, 42, 50, 58, 67, 75}));
  // Old column 1 is now row 1, the only part the second pass finished. The three reports 7 to 9 of
  // that pass bring the progress to 9 / 12 = 75 percent.
  for (int32_t r = 1; r <= 3; ++r) EXPECT_EQ(m.GetVal(r, 1, 1, 1), Place(1, r, 1, 1));

  // Set during the first pass: the second pass copies nothing.
  Places(2, 3, 1, 1);
  // The flag is still set from the first half and would stop the transposition before its first
  // report.
  AbortMathProc = false;
  m.OnPercentDone = [this](rtl::TObject*, int32_t p) {
    percent.push_back(p);
    AbortMathProc = true;
  };
  EXPECT_TRUE(m.Transpose());
  EXPECT_EQ(percent, (std::vector<int32_t>{8, 17, 25}));
  EXPECT_EQ(CountsOf(m), (Counts{3, 2, 1, 1}));
}

// ---------------------------------------------------------------- checksum

TEST_F(Mat4D, CRCofDataFeedsTheCellsColumnsOuterTimeSlotsInner) {
  TMat4D one(nullptr);
  one.SetVal(1, 1, 1, 1, 1.0);
  // As a double, 1.0 has six zero bytes at the low end and then F0 and 3F. The first six groups
  // therefore match those of a zero cell and only the last two differ.
  EXPECT_EQ(one.CRCofData(), Times("D202EF8D", 6) + "6FBF1D91" + "6464C2B0");

  m.Resize(2, 2, 4, 2);
  m.FillSerial(1, 1);
  rec.log.clear();
  percent.clear();
  std::vector<double> all, even;
  ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
    all.push_back(m.GetVal(c, r, l, t));
    // With a step of 2 the checksum takes layers 2 and 4, not 1 and 3.
    if (l % 2 == 0) even.push_back(m.GetVal(c, r, l, t));
  });
  EXPECT_EQ(m.CRCofData(), VectorCRC(all));
  EXPECT_EQ(m.CRCofData(1), VectorCRC(all));
  EXPECT_EQ(m.CRCofData(0), VectorCRC(all));
  EXPECT_EQ(m.CRCofData(-3), VectorCRC(all));
  EXPECT_EQ(m.CRCofData(2), VectorCRC(even));
  EXPECT_EQ(m.CRCofData(5), VectorCRC(even));  // lowered to 4 div 2 = 2
  EXPECT_TRUE(rec.log.empty());
  // Four pixels per run.
  EXPECT_EQ(std::vector<int32_t>(percent.begin(), percent.begin() + 4),
            (std::vector<int32_t>{25, 50, 75, 100}));
  // Six checksums of m were taken since the log was cleared, each with one report for each of its
  // 2 x 2 pixels.
  EXPECT_EQ(percent.size(), 6u * 4u);

  // One layer: any step becomes 1.
  m.Resize(2, 2, 1, 2);
  // 1 div 2 is 0, which is raised to 1 like any other step below 1.
  EXPECT_EQ(m.CRCofData(3), m.CRCofData(1));
}

// ---------------------------------------------------------------- hostile handlers

// A progress handler that shrinks the matrix must not make the running
// operation read or write outside the cells.
TEST_F(Mat4D, ProgressHandlerThatShrinksTheMatrix) {
  struct Case {
    std::string name;
    std::function<void()> op;
    Counts after;  // the shape the operation set up before the first report
  };
  // The three reshaping operations must end in their own shape although the handler resized the
  // matrix in between. The checksum sets up no shape, so there the handler's 1 x 1 x 1 x 1
  // remains.
  const std::vector<Case> ops = {
      {"cut", [&] { m.Cut(2, 4, 0, 0, 0, 0, 0, 0); }, {3, 5, 3, 2}},
      {"resample", [&] { m.Resample(2, 0, 2, 0, 1, 0, 1, 0, true); }, {2, 3, 3, 2}},
      {"transpose", [&] { m.Transpose(); }, {5, 4, 3, 2}},
      {"crc", [&] { m.CRCofData(); }, {1, 1, 1, 1}},
  };
  for (const auto& [name, op, after] : ops) {
    SCOPED_TRACE(name);
    // The handler from the previous round would still shrink the matrix, so it is taken off before
    // the places are loaded again.
    m.OnPercentDone = nullptr;
    Places(4, 5, 3, 2);
    m.OnPercentDone = [this](rtl::TObject*, int32_t) { m.Resize(1, 1, 1, 1); };
    op();
    EXPECT_EQ(CountsOf(m), after);
    ForEachCell(m, [&](int32_t c, int32_t r, int32_t l, int32_t t) {
      // The values after such an interruption are not fixed by this test; it asks only that each
      // remaining cell can be read and holds a finite number.
      EXPECT_TRUE(std::isfinite(m.GetVal(c, r, l, t)));
    });
  }
}

}  // namespace
}  // namespace orvo
