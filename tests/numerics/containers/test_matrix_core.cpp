// TMatrix core: life cycle, size, events, layout, ranges, assignment,
// filling, reordering, transposition, removal and the checksum.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "container_test_support.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_math.h"

namespace orvo {
namespace {

using testing::EventEntry;
using testing::EventRecorder;

using Columns = std::vector<std::vector<double>>;

// Pins down the behaviour of TMatrix itself: which calls change size or cells, which events they
// fire and in what order, and what out-of-range arguments do. Tests load known cells, act, and
// compare the full contents through column-major literals. Event tests attach an EventRecorder,
// whose log is cleared after preparation so that it holds the operation's own events. The random
// fills depend on the global rtl::RandSeed, which must be set again before each of two runs that
// are to match.
Columns CellsOf(const TMatrix& m) {
  Columns a(static_cast<size_t>(m.NrOfColumns()));
  for (int32_t c = 1; c <= m.NrOfColumns(); ++c)
    for (int32_t r = 1; r <= m.NrOfRows(); ++r) a[static_cast<size_t>(c - 1)].push_back(m.GetVal(c, r));
  return a;
}

// The row count comes from the first column, so cols must not be empty and its columns should have
// equal length. Indexes move from 0-based to the matrix's 1-based numbering.
void Load(TMatrix& m, const Columns& cols) {
  m.Resize(static_cast<int32_t>(cols.size()), static_cast<int32_t>(cols[0].size()));
  for (size_t c = 0; c < cols.size(); ++c)
    for (size_t r = 0; r < cols[c].size(); ++r)
      m.SetVal(static_cast<int32_t>(c + 1), static_cast<int32_t>(r + 1), cols[c][r]);
}

// Builds the expected checksum strings, in which one group of eight hex digits repeats.
std::string Times(const std::string& group, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += group;
  return s;
}

// Cells 10c + r, so that every cell names its place.
void LoadPlaces(TMatrix& m, int32_t cols, int32_t rows) {
  m.Resize(cols, rows);
  for (int32_t c = 1; c <= cols; ++c)
    for (int32_t r = 1; r <= rows; ++r) m.SetVal(c, r, 10 * c + r);
}

TEST(MatrixCore, NewMatrix) {
  TMatrix m(nullptr);
  EXPECT_EQ(m.NrOfColumns(), 1);
  EXPECT_EQ(m.NrOfRows(), 1);
  EXPECT_EQ(m.GetVal(1, 1), 0.0);
  // Reads outside the matrix, here column 0, column 2 and row 2 of a 1 by 1 matrix, return 0.0
  // rather than raising an error.
  EXPECT_EQ(m.GetVal(0, 1), 0.0);
  EXPECT_EQ(m.GetVal(2, 1), 0.0);
  EXPECT_EQ(m.GetVal(1, 2), 0.0);
  EXPECT_EQ(m.DataID(), "");
  EXPECT_EQ(m.GetFPrecis(1), 15);
  EXPECT_EQ(m.GetFPrecis(2), -1);
  EXPECT_FALSE(m.OnChange || m.OnResize || m.OnSortExchange || m.OnCalcDistance || m.OnPercentDone);
  EXPECT_EQ(m.CRCofData(), Times("D202EF8D", 8));
}

TEST(MatrixCore, CreatedByClassReferenceWithOwner) {
  rtl::TComponent owner(nullptr);
  rtl::TComponent* c = rtl::CreateComponent(TMatrix::StaticClass(), &owner);
  // The ASSERT stops the test on a failed creation, before c is dereferenced below. The test does
  // not delete c, which is already counted among the owner's components.
  ASSERT_NE(dynamic_cast<TMatrix*>(c), nullptr);
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(c->ClassName(), "TMatrix");
}

TEST(MatrixCore, PrecisionsAreClampedAndIndexed) {
  TMatrix m(nullptr);
  // Both arguments are clamped: index 0 becomes 1 and value 30 becomes 25. Reading index -5
  // therefore finds the same 25, and index 7 below becomes 2, with -9 raised to -1.
  m.SetFPrecis(0, 30);
  EXPECT_EQ(m.GetFPrecis(-5), 25);
  m.SetFPrecis(7, -9);
  EXPECT_EQ(m.GetFPrecis(2), -1);
  m.SetFPrecis(2, 4);
  EXPECT_EQ(m.GetFPrecis(99), 4);
  EXPECT_EQ(m.GetFPrecis(1), 25);
}

TEST(MatrixCore, RangeValidators) {
  TMatrix m(nullptr);
  m.Resize(10, 10);
  struct Case {
    int32_t lo, hi;
    int32_t wantLo, wantHi;
    bool rowResult, colResult;
  };
  // Both validators order and clamp the pair in the same way, and 0..0 stands for the full range
  // with result false. Their results differ for a pair that is merely reversed: 5..2 becomes 2..5
  // in both, but the row form returns true and the column form false. For 12..0, reversed and also
  // out of range, both return true.
  const std::vector<Case> cases = {
      {0, 0, 1, 10, false, false},  {5, 2, 2, 5, true, false}, {0, 3, 1, 3, true, true},
      {3, 99, 3, 10, true, true},   {-4, 11, 1, 10, true, true}, {12, 0, 1, 10, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lo << ".." << c.hi);
    int32_t lo = c.lo, hi = c.hi;
    EXPECT_EQ(m.MakeValidRowRange(lo, hi), c.rowResult);
    EXPECT_EQ(lo, c.wantLo);
    EXPECT_EQ(hi, c.wantHi);
    // The first call rewrote lo and hi through its reference parameters, so the column form needs
    // the original pair again.
    lo = c.lo;
    hi = c.hi;
    EXPECT_EQ(m.MakeValidColRange(lo, hi), c.colResult);
    EXPECT_EQ(lo, c.wantLo);
    EXPECT_EQ(hi, c.wantHi);
  }
}

// ---------------------------------------------------------------- events

class MatrixEvents : public ::testing::Test {
 protected:
  // The name is needed for the error text that the huge resize test expects. The percent handler
  // is set separately and pads its entry with zeros to the five arguments of an EventEntry, so it
  // compares with the other events in one log.
  MatrixEvents() : m(nullptr) {
    m.SetName("M");
    rec.Attach(m);
    m.OnPercentDone = [this](rtl::TObject* s, int32_t p) {
      rec.log.push_back({"percent", s, {p, 0, 0, 0, 0}});
    };
  }
  TMatrix m;
  EventRecorder rec;
};

TEST_F(MatrixEvents, OperationsFireTheirEventsInOrder) {
  const EventEntry ch = EventRecorder::Change(&m);
  const EventEntry rs = EventRecorder::Resize(&m);
  TMatrix other(nullptr);
  struct Case {
    std::string name;
    std::function<void()> setUp;  // runs before the recorder is cleared
    std::function<bool()> op;     // returns the operation's result where it has one
    bool result;
    std::vector<EventEntry> events;
  };
  auto none = [] {};
  // The cases share one matrix and run in order, so a case without its own setup inherits the size
  // left by the one before: SetVal outside relies on the 2 by 2 matrix of the preceding cases.
  // Clone onto a 1 by 1 matrix shows how events add up: change and resize for the new size, four
  // changes for the cells, then a closing change and resize. PercDone reports the matrix as
  // sender, whatever object it is given.
  const std::vector<Case> cases = {
      {"Resize new size", none, [&] { return m.Resize(3, 2); }, true, {ch, rs}},
      {"Resize same size", [&] { m.Resize(3, 2); }, [&] { return m.Resize(3, 2); }, false, {}},
      {"Resize to 0", none, [&] { return m.Resize(0, 5); }, false, {}},
      {"SetNCols negative", none, [&] { m.SetNCols(-3); return true; }, true, {}},
      {"SetNRows", none, [&] { m.SetNRows(4); return m.NrOfRows() == 4; }, true, {ch, rs}},
      {"ResizeAndClear", [&] { LoadPlaces(m, 3, 2); }, [&] { return m.ResizeAndClear(2, 2); }, true,
       {ch, rs, ch, ch, rs}},
      {"ResizeAndClear same size", [&] { LoadPlaces(m, 2, 2); },
       [&] { return m.ResizeAndClear(2, 2) || m.GetVal(2, 2) != 22; }, false, {}},
      {"SetVal inside", none, [&] { m.SetVal(1, 1, 5); return true; }, true, {ch}},
      {"SetVal outside", none, [&] { m.SetVal(3, 1, 5); m.SetVal(1, 0, 5); m.SetVal(1, 3, 5); return true; }, true, {}},
      {"Clone", [&] { m.Resize(1, 1); LoadPlaces(other, 2, 2); },
       [&] { m.Clone(&other); return true; }, true, {ch, rs, ch, ch, ch, ch, ch, rs}},
      {"Clone nil", none, [&] { m.Clone(nullptr); return true; }, true, {}},
      {"SortRows", [&] { Load(m, {{3, 1, 2}, {30, 10, 20}}); },
       [&] { m.SortRows(1, true, 0, 0, 0, 0); return true; }, true,
       {EventRecorder::Exchange(&m, 2, 1, 2, 1, 2), EventRecorder::Exchange(&m, 2, 2, 3, 1, 2), ch}},
      {"SortRows one row", [&] { LoadPlaces(m, 2, 3); },
       [&] { m.SortRows(1, true, 0, 2, 0, 2); return true; }, true, {}},
      {"FillSerial", none, [&] { m.FillSerial(1, 1); return true; }, true, {}},
      {"Fill", none, [&] { m.Fill(2); return true; }, true, {ch}},
      {"Transpose", [&] { LoadPlaces(m, 2, 3); }, [&] { return m.Transpose(); }, true, {ch, rs}},
      {"RemoveColumn of one", [&] { m.Resize(1, 3); }, [&] { return m.RemoveColumn(1); }, false, {}},
      {"RemoveColumn of three", [&] { LoadPlaces(m, 3, 2); }, [&] { return m.RemoveColumn(2); }, true,
       {ch, rs}},
      {"RemoveRow outside", [&] { LoadPlaces(m, 3, 2); }, [&] { return m.RemoveRow(3); }, false, {}},
      {"ExchangeRows outside", none, [&] { m.ExchangeRows(1, 9); return true; }, true, {}},
      {"MirrorColumns of one", [&] { m.Resize(1, 2); }, [&] { m.MirrorColumns(); return true; }, true,
       {ch}},
      {"PercDone", none, [&] { m.PercDone(&other, 42); return true; }, true,
       {{"percent", &m, {42, 0, 0, 0, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    rec.log.clear();
    EXPECT_EQ(c.op(), c.result);
    EXPECT_EQ(rec.log, c.events);
  }
}

// A handler may read the size during the event and must already see the new one. Columns * 100 +
// rows puts both in one number: 3 by 4 gives 304, and after the transposition 403.
TEST_F(MatrixEvents, SizeIsStoredBeforeEventsFire) {
  std::vector<int32_t> seen;
  m.OnResize = [&](rtl::TObject*) { seen.push_back(m.NrOfColumns() * 100 + m.NrOfRows()); };
  m.Resize(3, 4);
  m.Transpose();
  EXPECT_EQ(seen, (std::vector<int32_t>{304, 403}));
}

TEST_F(MatrixEvents, HugeResizeFailsWithoutChangeOrEvent) {
  LoadPlaces(m, 2, 3);
  rec.log.clear();
  // With 8-byte doubles the first size needs more bytes than 64 bits can count. The second needs
  // (2^31 - 1) * 2^30 * 8 = 2^64 - 2^33, which just fits in an unsigned 64-bit number, so
  // detecting overflow alone would not reject it.
  for (auto size : {std::pair{2147483647, 2147483647}, std::pair{2147483647, 1 << 30}}) {
    try {
      m.Resize(size.first, size.second);
      FAIL() << "no exception";
    } catch (const EOrvoMatrixError& e) {
      EXPECT_EQ(e.Message, "Component \"M\": not enough memory on heap");
    }
  }
  EXPECT_EQ(m.NrOfColumns(), 2);
  EXPECT_EQ(m.NrOfRows(), 3);
  // A failed resize must leave size, cells and event log as they were, so the caller can go on
  // using the matrix.
  EXPECT_EQ(CellsOf(m), (Columns{{11, 12, 13}, {21, 22, 23}}));
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(MatrixEvents, ExchangeHandlerThatShrinksTheMatrix) {
  // Descending keys under an ascending sort make exchanges certain, so the handler really runs,
  // and it shrinks the matrix while the sort still has rows 3 to 5 ahead of it.
  Load(m, {{5, 4, 3, 2, 1}, {50, 40, 30, 20, 10}});
  m.OnSortExchange = [this](rtl::TObject*, uint8_t, int32_t, int32_t, int32_t, int32_t) {
    m.Resize(1, 2);
  };
  m.SortRows(1, true, 0, 0, 0, 0);  // must not touch cells beyond the new size
  EXPECT_EQ(m.NrOfColumns(), 1);
  EXPECT_EQ(m.NrOfRows(), 2);
}

// ---------------------------------------------------------------- layout

TEST(MatrixLayout, ResizeKeepsTheOverlap) {
  TMatrix m(nullptr);
  LoadPlaces(m, 2, 3);
  // One dimension grows while the other shrinks: row 3 is lost, column 3 arrives as zeros, and the
  // kept cells must stay at their column and row although the column length changed.
  ASSERT_TRUE(m.Resize(3, 2));
  EXPECT_EQ(CellsOf(m), (Columns{{11, 12}, {21, 22}, {0, 0}}));
  LoadPlaces(m, 2, 2);
  ASSERT_TRUE(m.Resize(3, 3));
  EXPECT_EQ(CellsOf(m), (Columns{{11, 12, 0}, {21, 22, 0}, {0, 0, 0}}));
}

TEST(MatrixLayout, TransposeAndRemoval) {
  TMatrix m(nullptr);
  LoadPlaces(m, 2, 3);
  EXPECT_TRUE(m.Transpose());
  EXPECT_EQ(m.NrOfColumns(), 3);
  EXPECT_EQ(m.NrOfRows(), 2);
  // Cell (c, r) moves to (r, c): 12 was in column 1, row 2 and is now in column 2, row 1.
  EXPECT_EQ(CellsOf(m), (Columns{{11, 21}, {12, 22}, {13, 23}}));

  LoadPlaces(m, 3, 3);
  // The removals build on one another, and the cell values keep their original places, so the
  // survivors show what was removed. After row 2 and column 2 go, 11, 13, 31 and 33 remain.
  EXPECT_TRUE(m.RemoveRow(2));
  EXPECT_EQ(CellsOf(m), (Columns{{11, 13}, {21, 23}, {31, 33}}));
  EXPECT_TRUE(m.RemoveColumn(2));
  EXPECT_EQ(CellsOf(m), (Columns{{11, 13}, {31, 33}}));
  EXPECT_TRUE(m.RemoveColumn(1));
  EXPECT_EQ(CellsOf(m), (Columns{{31, 33}}));
  // The last remaining column cannot be removed, even though its index is valid; the same holds
  // for the last row at the end of the test.
  EXPECT_FALSE(m.RemoveColumn(1));
  EXPECT_FALSE(m.RemoveColumn(0));
  EXPECT_TRUE(m.RemoveRow(1));
  EXPECT_EQ(CellsOf(m), (Columns{{33}}));
  EXPECT_FALSE(m.RemoveRow(1));
}

// ---------------------------------------------------------------- orders

TEST(MatrixOrders, ChecksumRunsColumnByColumn) {
  TMatrix m(nullptr);
  Load(m, {{1, 2}, {3, 4}});
  EXPECT_EQ(m.CRCofData(), Times("2144DF1C", 6) + "724C53D7" + "7F33B4BE");
  Load(m, {{1, 3}, {2, 4}});  // the same values taken row by row
  // Offset 48 is the seventh group of eight digits. It differs from the seventh group above,
  // 724C53D7, although both matrices hold the values 1 to 4, so the order of the cells matters.
  EXPECT_EQ(m.CRCofData().substr(48, 8), "B4868867");
  Load(m, {{1}, {2}});
  m.Resize(2, 1);
  EXPECT_EQ(m.CRCofData(), Times("41D912FF", 6) + "5565F342" + "6FDB7953");
  TVector v(nullptr);
  v.Resize(2);
  v.SetVal(1, 1.0);
  v.SetVal(2, 2.0);
  // Two columns of one row are visited as 1, 2, the same sequence as the vector's elements, and
  // must give the same checksum.
  EXPECT_EQ(m.CRCofData(), v.CRCofData());
}

TEST(MatrixOrders, FillSerialIsARunningSumDownTheColumns) {
  TMatrix m(nullptr);
  m.Resize(2, 2);
  m.FillSerial(1, 1);
  EXPECT_EQ(CellsOf(m), (Columns{{1, 2}, {3, 4}}));
  m.Resize(2, 5);
  m.FillSerial(0.1, 0.1);
  EXPECT_EQ(m.GetVal(2, 1), 0.6);
  EXPECT_EQ(m.GetVal(2, 2), 0.7);
  // This is the tenth cell, and the expected value carries the rounding errors of repeated
  // addition. Computing 0.1 + 9 * 0.1 directly would give 1.0 and fail the exact comparison.
  EXPECT_EQ(m.GetVal(2, 5), 0.9999999999999999);
}

TEST(MatrixOrders, RandomFillsDrawColumnByColumnLikeAVector) {
  TMatrix m(nullptr);
  m.Resize(2, 3);
  TVector v(nullptr);
  v.Resize(6);
  // The seed is global, so it is reset before the vector's fill as well; otherwise the vector
  // would continue the sequence instead of repeating it.
  rtl::RandSeed = 20240607;
  m.FillRandomUniform(-1, 3);
  rtl::RandSeed = 20240607;
  v.FillRandomUniform(-1, 3);
  for (int32_t c = 1; c <= 2; ++c)
    for (int32_t r = 1; r <= 3; ++r) {
      // With three rows, cell (c, r) corresponds to element (c - 1) * 3 + r, so cell (2,1) must
      // equal element 4. The lower bound of the fill may occur, the upper may not.
      EXPECT_EQ(m.GetVal(c, r), v.GetVal((c - 1) * 3 + r)) << c << "," << r;
      EXPECT_GE(m.GetVal(c, r), -1);
      EXPECT_LT(m.GetVal(c, r), 3);
    }
  rtl::RandSeed = 77;
  m.FillRandomGauss(10, 2);
  rtl::RandSeed = 77;
  v.FillRandomGauss(10, 2);
  for (int32_t c = 1; c <= 2; ++c)
    for (int32_t r = 1; r <= 3; ++r) EXPECT_EQ(m.GetVal(c, r), v.GetVal((c - 1) * 3 + r));
}

TEST(MatrixFill, RangeFormsTakeColumnsThenRows) {
  TMatrix m(nullptr);
  m.Resize(3, 3);
  m.Fill(2, 3, 1, 1, 7);  // (LoCol, HiCol, LoRow, HiRow)
  EXPECT_EQ(CellsOf(m), (Columns{{0, 0, 0}, {7, 0, 0}, {7, 0, 0}}));
  rtl::RandSeed = 1;
  // Fills column 1, rows 2 to 3. The columns come as a pair here, unlike in SortRows, which takes
  // LoCol, LoRow, HiCol, HiRow.
  m.FillRandomUniform(1, 1, 2, 3, 5, 6);
  EXPECT_EQ(m.GetVal(1, 1), 0);
  EXPECT_GE(m.GetVal(1, 2), 5);
  EXPECT_GE(m.GetVal(1, 3), 5);
  EXPECT_EQ(m.GetVal(2, 2), 0);
  m.Fill(0.0);
  // A deviation of 0 removes the randomness, so the one selected cell must be exactly the mean, 1.
  m.FillRandomGauss(3, 3, 3, 3, 1, 0);
  EXPECT_EQ(CellsOf(m), (Columns{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}));

  m.Resize(2, 3);
  m.Fill(5);
  // In a 2 by 3 matrix the diagonal ends with the shorter side, at cell (2,2); row 3 keeps its 5s.
  m.FillDiag(1);
  EXPECT_EQ(CellsOf(m), (Columns{{1, 5, 5}, {5, 1, 5}}));
}

TEST(MatrixFill, OverflowingGaussFillRaisesAndKeepsTheCells) {
  TMatrix m(nullptr);
  m.Resize(1, 100);
  m.Fill(4);
  EventRecorder rec;
  rec.Attach(m);
  // g * 1e308 + 1.7e308 overflows for every draw g above 0.08.
  EXPECT_THROW(m.FillRandomGauss(1.7e308, 1e308), rtl::EOverflow);
  // An overflow may turn up at any draw, so the values have to be worked out before the first cell
  // is stored. Otherwise the cells ahead of the failing one would no longer be 4.
  for (int32_t r = 1; r <= 100; ++r) ASSERT_EQ(m.GetVal(1, r), 4);
  EXPECT_TRUE(rec.log.empty());
}

// ---------------------------------------------------------------- reordering

TEST(MatrixReorder, ExchangeAndMirror) {
  TMatrix m(nullptr);
  LoadPlaces(m, 3, 2);
  m.ExchangeColumns(1, 3);
  EXPECT_EQ(CellsOf(m), (Columns{{31, 32}, {21, 22}, {11, 12}}));
  m.ExchangeRows(1, 2);
  EXPECT_EQ(CellsOf(m), (Columns{{32, 31}, {22, 21}, {12, 11}}));
  // Column 0 and row 3 do not exist in this 3 by 2 matrix, so both calls leave the cells alone.
  m.ExchangeColumns(0, 1);
  m.ExchangeRows(3, 1);
  EXPECT_EQ(CellsOf(m), (Columns{{32, 31}, {22, 21}, {12, 11}}));
  LoadPlaces(m, 3, 3);
  m.MirrorColumns();
  EXPECT_EQ(CellsOf(m), (Columns{{31, 32, 33}, {21, 22, 23}, {11, 12, 13}}));
  m.MirrorRows();
  EXPECT_EQ(CellsOf(m), (Columns{{33, 32, 31}, {23, 22, 21}, {13, 12, 11}}));
}

TEST(MatrixReorder, SortRowsMovesAKeyColumnOutsideTheRange) {
  TMatrix m(nullptr);
  EventRecorder rec;
  Load(m, {{1, 2, 3}, {10, 20, 30}, {9, 7, 8}});
  rec.Attach(m);
  // Sort by column 3, moving only column 1; column 3 moves with it, column 2 stays.
  m.SortRows(3, true, 1, 0, 1, 0);
  EXPECT_EQ(CellsOf(m), (Columns{{2, 3, 1}, {10, 20, 30}, {7, 8, 9}}));
  // The events report the requested column range, 1..1, and do not mention that key column 3 moved
  // too. A handler that mirrors the moves elsewhere cannot learn this from the arguments.
  for (const EventEntry& e : rec.log)
    if (e.event == "exchange") {
      EXPECT_EQ(e.args[0], 2);
      EXPECT_EQ(e.args[3], 1);
      EXPECT_EQ(e.args[4], 1);
    }
  EXPECT_EQ(rec.Names().back(), "change");

  // Replaying the exchanges on a companion list reproduces the order.
  Load(m, {{4, 1, 3, 5, 2, 6, 0}});
  std::vector<int> tag = {0, 1, 2, 3, 4, 5, 6};
  // Exchange events carry 1-based row numbers, hence the - 1. Since tag starts as the original
  // positions, tag[r - 1] ends up as the old position of the value now in row r: 6 comes first and
  // was at position 5, so tag[0] is 5.
  m.OnSortExchange = [&](rtl::TObject*, uint8_t, int32_t i, int32_t j, int32_t, int32_t) {
    std::swap(tag[static_cast<size_t>(i - 1)], tag[static_cast<size_t>(j - 1)]);
  };
  m.SortRows(1, false, 0, 0, 0, 0);
  EXPECT_EQ(CellsOf(m), (Columns{{6, 5, 4, 3, 2, 1, 0}}));
  const std::vector<double> original = {4, 1, 3, 5, 2, 6, 0};
  for (int32_t r = 1; r <= 7; ++r) EXPECT_EQ(original[static_cast<size_t>(tag[static_cast<size_t>(r - 1)])], m.GetVal(1, r));
}

TEST(MatrixReorder, SortColsAndKeysOutsideTheMatrix) {
  TMatrix m(nullptr);
  EventRecorder rec;
  Load(m, {{3, 30}, {1, 10}, {2, 20}});
  rec.Attach(m);
  m.SortCols(1, true, 0, 0, 0, 0);
  EXPECT_EQ(CellsOf(m), (Columns{{1, 10}, {2, 20}, {3, 30}}));
  // The first argument is 1 for a column exchange, where the row sort reports 2. Columns 1 and 2
  // swap first, over rows 1..2.
  EXPECT_EQ(rec.log.front(), EventRecorder::Exchange(&m, 1, 1, 2, 1, 2));
  rec.log.clear();
  // The key must name an existing line: row 3 of two, column 4 of three and column 0 all make the
  // sort do nothing, without even a closing change event.
  m.SortCols(3, true, 0, 0, 0, 0);
  m.SortRows(4, true, 0, 0, 0, 0);
  m.SortRows(0, false, 0, 0, 0, 0);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(CellsOf(m), (Columns{{1, 10}, {2, 20}, {3, 30}}));
}

// ---------------------------------------------------------------- assignment

TEST(MatrixAssign, CopiesEverythingButFiresNothing) {
  TMatrix a(nullptr), b(nullptr);
  EventRecorder recA, recB;
  LoadPlaces(a, 3, 2);
  a.SetDataID("sample");
  a.SetFPrecis(1, 7);
  a.SetFPrecis(2, 3);
  recA.Attach(a);
  int distances = 0, percents = 0;
  a.OnCalcDistance = [&distances](rtl::TObject*, int32_t, int32_t, double&) { ++distances; };
  a.OnPercentDone = [&percents](rtl::TObject*, int32_t) { ++percents; };
  // b gets its own recorder before the assignment, so an event fired on either side would be seen.
  // Assign then replaces these handlers with those of a.
  recB.Attach(b);
  b.Assign(&a);
  EXPECT_TRUE(recA.log.empty());
  EXPECT_TRUE(recB.log.empty());
  EXPECT_EQ(CellsOf(b), CellsOf(a));
  EXPECT_EQ(b.DataID(), "sample");
  EXPECT_EQ(b.GetFPrecis(1), 7);
  EXPECT_EQ(b.GetFPrecis(2), 3);
  // The handlers are shared: b's events now log in a's recorder.
  b.SetVal(1, 1, 0);
  EXPECT_EQ(recA.log, (std::vector<EventEntry>{EventRecorder::Change(&b)}));
  double d = 0;
  b.OnCalcDistance(&b, 1, 2, d);
  b.PercDone(nullptr, 5);
  EXPECT_EQ(distances, 1);
  EXPECT_EQ(percents, 1);

  // Clone copies neither DataID nor precisions nor handlers.
  TMatrix c(nullptr);
  // The target gets the cells but keeps its own settings, so it still has the default precision 15
  // and no handlers.
  c.Clone(&a);
  EXPECT_EQ(CellsOf(c), CellsOf(a));
  EXPECT_EQ(c.DataID(), "");
  EXPECT_EQ(c.GetFPrecis(1), 15);
  EXPECT_FALSE(c.OnChange);
}

TEST(MatrixAssign, UnsuitablePartnersRaiseTheConversionError) {
  TMatrix m(nullptr);
  TVector v(nullptr);
  rtl::TComponent plain(nullptr);
  LoadPlaces(m, 2, 2);
  struct Case {
    std::string name;
    std::function<void()> op;
    std::string message;
  };
  // The message names the source class first and the target second, with nil standing for a null
  // source. The matrix is refused as a source for a vector or a plain component as well as
  // refusing those partners itself.
  const std::vector<Case> cases = {
      {"vector into matrix", [&] { m.Assign(&v); }, "Cannot assign a TVector to a TMatrix"},
      {"nil into matrix", [&] { m.Assign(nullptr); }, "Cannot assign a nil to a TMatrix"},
      {"matrix into vector", [&] { v.Assign(&m); }, "Cannot assign a TMatrix to a TVector"},
      {"matrix into component", [&] { plain.Assign(&m); }, "Cannot assign a TMatrix to a TComponent"},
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
  // The first two cases had m as their target, so its unchanged cells show that a refused
  // assignment leaves the target alone.
  EXPECT_EQ(CellsOf(m), (Columns{{11, 12}, {21, 22}}));
  TMatrix other(nullptr);
  // Called directly, AssignTo copies from m into its argument, the reverse of the direction in
  // which Assign reads.
  m.AssignTo(&other);
  EXPECT_EQ(CellsOf(other), CellsOf(m));
}

}  // namespace
}  // namespace orvo
