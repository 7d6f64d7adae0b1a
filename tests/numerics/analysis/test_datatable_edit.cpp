// TDataTable editing, sorting and searching: inserting and removing rows and
// columns, exchanging and mirroring, Serialize, the sorts, the searches, the
// column tests and the whole-table cell state operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "numerics/analysis/Orvo_datatable.h"
#include "numerics/analysis/datatable_test_support.h"

namespace orvo {
namespace {

using test::ColumnOf;
using test::LoadPlaces;
using test::Names;
using test::RowOf;
using test::TableEvents;
using V = std::vector<double>;

// ---------------------------------------------------------------- inserting rows

TEST(DataTableInsertRow, AppendedRowIsBlankAndOnlyResizeAndSetupFire) {
  TDataTable t(nullptr);
  // The values expected below show the pattern that LoadPlaces leaves, 10 * column + row. Cell (2,
  // 3) holds 23, so a moved value still tells where it came from.
  LoadPlaces(t, 2, 3);
  // The recorder is created after the loading, so its log holds nothing but the events of the call
  // under test.
  TableEvents ev(t);
  // With three rows, 4 is the count plus one, the highest position accepted; it appends instead of
  // shifting.
  t.InsertRow(4);
  EXPECT_EQ(t.NrOfRows(), 4);
  EXPECT_EQ(t.GetRowName(4), "");
  EXPECT_EQ(t.GetRowAttrib(4), 0);
  EXPECT_EQ(RowOf(t, 4), (V{0.0, 0.0}));
  EXPECT_EQ(t.GetCellState(1, 4), 0);
  EXPECT_EQ(ev.Count("resize"), 1);
  EXPECT_EQ(ev.log.back().name, "setup");
  EXPECT_EQ(ev.Count("change"), 0);
}

TEST(DataTableInsertRow, MiddleRowShiftsNamesAttributesValuesAndStates) {
  TDataTable t(nullptr);
  LoadPlaces(t, 2, 3);
  t.SetRowAttrib(2, 22);
  t.SetCellState(1, 2, 0x40);
  t.SetMScaleType(2, stNominal);
  t.SetElem(2, 3, 1.6);  // moved through the accessors: arrives as 2.0
  t.InsertRow(2);
  EXPECT_EQ(ColumnOf(t, 1), (V{11, 0, 12, 13}));
  EXPECT_EQ(t.GetRowName(1), "R-1");
  EXPECT_EQ(t.GetRowName(2), "");
  EXPECT_EQ(t.GetRowName(3), "R-2");
  EXPECT_EQ(t.GetRowName(4), "R-3");
  EXPECT_EQ(t.GetRowAttrib(3), 22);
  // The row that held 22 moved down to row 3, and the new row 2 must start at 0 instead of keeping
  // what was stored there.
  EXPECT_EQ(t.GetRowAttrib(2), 0);
  EXPECT_EQ(t.GetCellState(1, 3), 0x40);
  EXPECT_EQ(t.GetCellState(1, 2), 0);
  // This reads the matrix directly, past the rounding that the table applies on reading a nominal
  // column. Getting 2.0 therefore proves that the stored number itself changed from 1.6 while row
  // 3 moved to row 4.
  EXPECT_EQ(t.DataMatrix()->GetVal(2, 4), 2.0);
}

TEST(DataTableInsertRow, OutsideOneToCountPlusOneDoesNothing) {
  TDataTable t(nullptr);
  LoadPlaces(t, 1, 2);
  TableEvents ev(t);
  t.InsertRow(0);
  // With two rows, insertion accepts 1 to 3 and removal accepts 1 to 2, so 4 here and 3 below are
  // the first positions past each end.
  t.InsertRow(4);
  t.RemoveRow(0);
  t.RemoveRow(3);
  EXPECT_EQ(t.NrOfRows(), 2);
  EXPECT_TRUE(ev.log.empty());
}

TEST(DataTableRemoveRow, ClosesTheGapAndKeepsAtLeastOneRow) {
  // A table that was never resized has one row, which is the minimum, so the removal is refused
  // without an event.
  TDataTable single(nullptr);
  TableEvents ev1(single);
  single.RemoveRow(1);
  EXPECT_EQ(single.NrOfRows(), 1);
  EXPECT_TRUE(ev1.log.empty());

  TDataTable t(nullptr);
  LoadPlaces(t, 2, 3);
  // A name of its own tells a moved name from a default one: "last" must turn up at row 2, where
  // "R-2" stood.
  t.SetRowName(3, "last");
  TableEvents ev(t);
  t.RemoveRow(2);
  EXPECT_EQ(t.NrOfRows(), 2);
  EXPECT_EQ(ColumnOf(t, 2), (V{21, 23}));
  EXPECT_EQ(t.GetRowName(2), "last");
  EXPECT_EQ(ev.Count("change"), 0);
  EXPECT_EQ(ev.log.back().name, "setup");
}

// ---------------------------------------------------------------- inserting columns

TEST(DataTableInsertColumn, MovedColumnsKeepScaleAndOnlyCategoricalIdentifiers) {
  TDataTable t(nullptr);
  LoadPlaces(t, 2, 2);
  t.SetMScaleType(1, stNominal);
  t.SetNominalID(1, 4, "four");
  t.SetMScaleType(2, stNominal);
  t.SetNominalID(2, 0, "hidden");
  t.SetMScaleType(2, stRatio);  // the identifier stays stored, but not categorical
  t.SetColAttrib(2, 9);
  TableEvents ev(t);
  // Inserting at 1 shifts both columns: the old column 1 arrives at 2, and the old column 2 at 3.
  t.InsertColumn(1);
  ASSERT_EQ(t.NrOfColumns(), 3);
  // The new column.
  EXPECT_EQ(t.GetColName(1), "");
  // The nominal scale and the identifier "four" belonged to the column that moved away. The new
  // column at this place must not inherit either of them.
  EXPECT_EQ(t.GetMScaleType(1), stInterval);
  EXPECT_EQ(t.CountNominalIDs(1), 0);
  EXPECT_EQ(ColumnOf(t, 1), (V{0, 0}));
  // The moved ones.
  EXPECT_EQ(t.GetColName(2), "C-1");
  EXPECT_EQ(t.GetMScaleType(2), stNominal);
  EXPECT_EQ(t.GetNominalID(2, 4), "four");
  EXPECT_EQ(ColumnOf(t, 2), (V{11, 12}));
  EXPECT_EQ(t.GetMScaleType(3), stRatio);
  EXPECT_EQ(t.GetColAttrib(3), 9);
  EXPECT_EQ(t.CountNominalIDs(3), 0);  // not categorical: arrives with all slots free
  EXPECT_EQ(ColumnOf(t, 3), (V{21, 22}));
  // OnChangeSetup is held meanwhile: it fires once, at the end.
  EXPECT_EQ(ev.Count("setup"), 1);
  EXPECT_EQ(ev.log.back().name, "setup");
  EXPECT_EQ(ev.Count("change"), 0);
}

TEST(DataTableRemoveColumn, ANonCategoricalColumnKeepsTheSlotsOfItsNewPlace) {
  TDataTable t(nullptr);
  LoadPlaces(t, 3, 1);
  t.SetMScaleType(1, stNominal);
  t.SetNominalID(1, 0, "old");
  t.SetMScaleType(3, stOrdinal);
  t.SetNominalID(3, 2, "lvl");
  // Columns 2 and 3 move to places 1 and 2. The old column 2 is on the interval scale, so its
  // identifiers are not carried over and place 1 keeps its slot. The old column 3 is ordinal and
  // brings "lvl" along.
  t.RemoveColumn(1);
  ASSERT_EQ(t.NrOfColumns(), 2);
  EXPECT_EQ(t.GetColName(1), "C-2");
  EXPECT_EQ(t.GetMScaleType(1), stInterval);
  EXPECT_EQ(t.CountNominalIDs(1), 1);  // "old" stayed in place
  EXPECT_EQ(t.GetMScaleType(2), stOrdinal);
  EXPECT_EQ(t.GetNominalID(2, 2), "lvl");
  EXPECT_EQ(RowOf(t, 1), (V{21, 31}));

  // One column is the minimum, as one row is, so this removal has no effect.
  TDataTable one(nullptr);
  one.RemoveColumn(1);
  EXPECT_EQ(one.NrOfColumns(), 1);
}

// ---------------------------------------------------------------- removing rows and columns

TEST(DataTableRemoveRows, RangeLeavesTheOthersInOrder) {
  TDataTable t(nullptr);
  LoadPlaces(t, 1, 5);
  // Attributes 101 to 105 identify each original row, whatever position it ends up in.
  for (int32_t r = 1; r <= 5; ++r) t.SetRowAttrib(r, 100 + r);
  t.SetCellState(1, 4, 0x20);
  TableEvents ev(t);
  // The result is the number of rows removed. Rows 4 and 5 close up to positions 2 and 3.
  EXPECT_EQ(t.RemoveRows(2, 3), 2);
  EXPECT_EQ(ColumnOf(t, 1), (V{11, 14, 15}));
  EXPECT_EQ(t.GetRowName(2), "R-4");
  EXPECT_EQ(t.GetRowAttrib(3), 105);
  EXPECT_EQ(t.GetCellState(1, 2), 0x20);
  // The whole range is removed in one step: one resize and one setup, not a pair for each row.
  EXPECT_EQ(ev.Names(), (Names{"resize", "setup"}));
  // A reversed pair is taken in order.
  EXPECT_EQ(t.RemoveRows(3, 2), 2);
  EXPECT_EQ(ColumnOf(t, 1), (V{11}));
}

TEST(DataTableRemoveRows, BadRangesAndRemovingEveryRowAreRefused) {
  TDataTable t(nullptr);
  LoadPlaces(t, 1, 3);
  TableEvents ev(t);
  // Zero for both bounds stands for the whole range, but a single zero is an invalid bound.
  // Refusals return -1, which keeps them apart from a count of 0.
  EXPECT_EQ(t.RemoveRows(0, 2), -1);
  EXPECT_EQ(t.RemoveRows(2, 4), -1);
  EXPECT_EQ(t.RemoveRows(0, 0), -1);  // would leave no row
  EXPECT_EQ(t.RemoveRows(1, 3), -1);
  EXPECT_EQ(t.NrOfRows(), 3);
  EXPECT_TRUE(ev.log.empty());
}

// Three columns, only column 2 with a cell marked 0x40; column 3 nominal
// with an identifier.
struct MarkedColumns : ::testing::Test {
  void SetUp() override {
    LoadPlaces(t, 3, 2);
    t.SetCellState(2, 2, 0x40);
    t.SetMScaleType(3, stNominal);
    t.SetNominalID(3, 1, "one");
    t.SetColAttrib(3, 33);
  }
  // GoogleTest builds a new fixture object for each test, so the changes one test makes to this
  // table never reach the next.
  TDataTable t{nullptr};
};

TEST_F(MarkedColumns, RemoveMarkedColumnsCompactsWithTheSettings) {
  TableEvents ev(t);
  // The bounds 0, 0 select all columns, and the mark in cell (2, 2) alone is enough to remove the
  // whole of column 2.
  EXPECT_EQ(t.RemoveMarkedColumns(0, 0, 0x40), 1);
  ASSERT_EQ(t.NrOfColumns(), 2);
  EXPECT_EQ(t.GetColName(1), "C-1");
  EXPECT_EQ(t.GetColName(2), "C-3");
  EXPECT_EQ(t.GetMScaleType(2), stNominal);
  EXPECT_EQ(t.GetNominalID(2, 1), "one");
  EXPECT_EQ(t.GetColAttrib(2), 33);
  EXPECT_EQ(ColumnOf(t, 2), (V{31, 32}));
  // The old column 3 now stands here. The states have to move with the values, or the mark of the
  // removed column would appear to belong to it.
  EXPECT_FALSE(t.IfColHasCellState(2, 0x40));
  EXPECT_EQ(ev.Names(), (Names{"resize", "setup"}));
}

TEST_F(MarkedColumns, NothingQualifyingChangesNothing) {
  t.SetCellState(2, 2, 0);
  // The only mark now sits in column 1, outside the range 2 to 3 searched below, so a search that
  // ignored its bounds would show up here.
  t.SetCellState(1, 1, 0x40);
  TableEvents ev(t);
  EXPECT_EQ(t.RemoveMarkedColumns(2, 3, 0x40), 0);
  EXPECT_EQ(t.RemoveMarkedColumns(3, 2, 0x40), 0);  // a reversed range selects nothing
  EXPECT_EQ(t.NrOfColumns(), 3);
  EXPECT_TRUE(ev.log.empty());
}

TEST_F(MarkedColumns, UnmarkedVariantAndRefusals) {
  EXPECT_EQ(t.RemoveUnmarkedColumns(2, 3, 0x40), 1);  // column 3 goes, column 1 is outside the range
  ASSERT_EQ(t.NrOfColumns(), 2);
  EXPECT_EQ(t.GetColName(2), "C-2");
  EXPECT_EQ(t.RemoveMarkedColumns(0, 3, 0x40), -1);
  // No cell carries 0x80, so both remaining columns count as unmarked, and the call is refused as
  // a whole instead of leaving one behind.
  EXPECT_EQ(t.RemoveUnmarkedColumns(0, 0, 0x80), -1);  // would remove every column
  EXPECT_EQ(t.NrOfColumns(), 2);
}

TEST(DataTableRemoveMarkedRows, MarkedAndUnmarkedRows) {
  TDataTable t(nullptr);
  LoadPlaces(t, 2, 4);
  t.SetCellState(2, 1, 0x80);
  // 0x81 is 0x80 plus 0x01. Row 3 must still qualify for the mask 0x80, so the test is on the bit
  // and not on the whole state.
  t.SetCellState(1, 3, 0x81);
  EXPECT_EQ(t.RemoveMarkedRows(0, 0, 0x80), 2);
  EXPECT_EQ(ColumnOf(t, 1), (V{12, 14}));
  EXPECT_EQ(t.GetRowName(2), "R-4");
  // Rows 12 and 14 are left and neither carries 0x01, but the range covers row 1 alone. The old
  // row 4 stays, with 24 in column 2.
  EXPECT_EQ(t.RemoveUnmarkedRows(1, 1, 0x01), 1);
  EXPECT_EQ(ColumnOf(t, 2), (V{24}));
  EXPECT_EQ(t.RemoveMarkedRows(0, 5, 0x80), -1);
}

// ---------------------------------------------------------------- exchanging and mirroring

TEST(DataTableExchange, ColumnsSwapEverythingThenFireFiveEvents) {
  TDataTable t(nullptr);
  LoadPlaces(t, 2, 2);
  // 1000 does not fit into eight bits, so an exchange that narrowed the attribute would fail here.
  t.SetColAttrib(1, 1000);
  t.SetMScaleType(1, stNominal);
  t.SetNominalID(1, 5, "five");
  t.SetCellState(1, 2, 0x20);
  t.SetColName(2, "second");
  TableEvents ev(t);
  t.ExchangeColumns(1, 2);
  EXPECT_EQ(t.GetColAttrib(2), 1000);
  EXPECT_EQ(t.GetColAttrib(1), 0);
  EXPECT_EQ(t.GetColName(1), "second");
  EXPECT_EQ(t.GetMScaleType(2), stNominal);
  EXPECT_EQ(t.GetNominalID(2, 5), "five");
  EXPECT_EQ(t.GetMScaleType(1), stInterval);
  EXPECT_EQ(t.GetCellState(2, 2), 0x20);
  EXPECT_EQ(t.GetCellState(1, 2), 0);
  EXPECT_EQ(ColumnOf(t, 1), (V{21, 22}));
  // The matrix's own change notification is kept away; the states report
  // through SetCellState, then the five events follow.
  EXPECT_EQ(ev.Names(), (Names{"cellstate", "cellstate", "change", "cellstate", "attrib", "names", "setup"}));
  t.DataMatrix()->SetVal(1, 1, 0.5);  // the table's hook is back
  EXPECT_EQ(ev.log.back().name, "change");
}

TEST(DataTableExchange, RowsAndMirrors) {
  TDataTable t(nullptr);
  LoadPlaces(t, 3, 3);
  t.SetRowAttrib(1, -5);
  t.ExchangeRows(1, 3);
  EXPECT_EQ(ColumnOf(t, 2), (V{23, 22, 21}));
  EXPECT_EQ(t.GetRowName(3), "R-1");
  EXPECT_EQ(t.GetRowAttrib(3), -5);
  t.ExchangeRows(1, 4);  // outside: nothing
  EXPECT_EQ(ColumnOf(t, 2), (V{23, 22, 21}));

  t.MirrorColumns();
  // Row 1 holds the old row 3 since the exchange, so 13, 23, 33 becomes 33, 23, 13.
  EXPECT_EQ(RowOf(t, 1), (V{33, 23, 13}));
  EXPECT_EQ(t.GetColName(1), "C-3");
  TableEvents ev(t);
  t.MirrorRows();
  // Mirroring the rows undoes the earlier exchange of rows 1 and 3, while the columns stay
  // mirrored: column 1 shows the old column 3 in its original order.
  EXPECT_EQ(ColumnOf(t, 1), (V{31, 32, 33}));
  EXPECT_EQ(t.GetRowName(1), "R-1");
  // One exchange (rows 1 and 3) with its five events, then five more.
  EXPECT_EQ(ev.Count("setup"), 2);
  EXPECT_EQ(ev.log.back().name, "setup");
}

// ---------------------------------------------------------------- Serialize

TEST(DataTableSerialize, WithIdentifiersAndIndices) {
  TDataTable t(nullptr);
  LoadPlaces(t, 2, 3);
  t.SetColName(2, "Weight in kg");
  t.SetRowName(1, "first");
  t.SetRowAttrib(1, 7);
  t.SetCellState(2, 1, 0x22);
  t.SetCellState(1, 1, 0x01);  // a state that the identifier cell of row 1 must not inherit
  t.SetMScaleType(1, stRatio);
  TableEvents ev(t);
  // The 2 by 3 table becomes a list of six rows, taken column by column. Cell (c, r) lands in row
  // (c - 1) * 3 + r, so cell (2, 1) goes to row 4.
  t.Serialize(true, true);
  ASSERT_EQ(t.NrOfColumns(), 4);
  ASSERT_EQ(t.NrOfRows(), 6);
  EXPECT_EQ(t.GetColName(1), "(column)");
  EXPECT_EQ(t.GetColName(2), "(col. index)");
  EXPECT_EQ(t.GetColName(3), "(row index)");
  EXPECT_EQ(t.GetColName(4), "(data)");
  EXPECT_EQ(t.GetMScaleType(1), stNominal);
  EXPECT_EQ(t.GetMScaleType(4), stRatio);  // the highest scale of the table
  // Row 4 is cell (2, 1): identifier slot 1, indices 2 and 1, its value.
  EXPECT_EQ(RowOf(t, 4), (V{1, 2, 1, 21}));
  // The identifier joins the column number, a colon and the start of the column name; the longer
  // name is cut off.
  EXPECT_EQ(t.GetElemNominal(1, 4), "2:Weight i");
  EXPECT_EQ(t.GetElemNominal(1, 1), "1:C-1");
  EXPECT_EQ(t.GetRowName(4), "first");
  EXPECT_EQ(t.GetRowAttrib(4), 7);
  EXPECT_EQ(t.GetRowName(6), "R-3");
  // A state follows its value into the data column, here column 4. The added columns start with
  // state 0, as the check of cell (1, 1) below shows.
  EXPECT_EQ(t.GetCellState(4, 4), 0x22);
  EXPECT_EQ(t.GetCellState(4, 1), 0x01);
  EXPECT_EQ(t.GetCellState(1, 1), 0);
  EXPECT_EQ(ColumnOf(t, 4), (V{11, 12, 13, 21, 22, 23}));
  EXPECT_EQ(ev.Count("change"), 0);
  EXPECT_EQ(ev.log.back().name, "setup");
}

TEST(DataTableSerialize, PlainListRoundsCategoricalValues) {
  TDataTable t(nullptr);
  LoadPlaces(t, 2, 2);
  t.SetMScaleType(2, stOrdinal);
  // The value 2.5 is a tie and arrives in the list as 2, not 3.
  t.SetElem(2, 1, 2.5);
  t.Serialize(false, false);
  ASSERT_EQ(t.NrOfColumns(), 1);
  EXPECT_EQ(t.GetColName(1), "(data)");
  // Interval is the higher of the two scales present, so the ordinal column's values end up in an
  // interval column. They have to be rounded on the way, as the new scale no longer does it on
  // reading.
  EXPECT_EQ(t.GetMScaleType(1), stInterval);
  EXPECT_EQ(ColumnOf(t, 1), (V{11, 12, 2, 22}));
}

TEST(DataTableScaleLevels, HighestStartsAtNominalLowestAtRatio) {
  TDataTable t(nullptr);
  t.Resize(3, 1);
  t.SetMScaleType(1, stUnknown);
  t.SetMScaleType(2, stOrdinal);
  t.SetMScaleType(3, stUnknown);
  // Unknown ranks below the nominal scale from which the search starts, so the result is nominal
  // although column 1 is not.
  EXPECT_EQ(t.FindHighestMLevel(1, 1), stNominal);
  EXPECT_EQ(t.FindHighestMLevel(0, 0), stOrdinal);
  EXPECT_EQ(t.FindLowestMLevel(2, 2), stOrdinal);
  // The search for the lowest level starts at ratio and moves down. Unknown ranks lowest, so
  // columns 1 and 3 decide the result over the ordinal column 2.
  EXPECT_EQ(t.FindLowestMLevel(0, 0), stUnknown);
}

// ---------------------------------------------------------------- sorting

TEST(DataTableSort, RowAttributesKeepAll32BitsAndMoveTheRangeOnly) {
  TDataTable t(nullptr);
  LoadPlaces(t, 2, 3);
  // 300 needs more than eight bits and 70000 more than sixteen, so a sort that passed the
  // attributes through a narrower type would return changed numbers.
  t.SetRowAttrib(1, 300);
  t.SetRowAttrib(2, 5);
  t.SetRowAttrib(3, 70000);
  t.SetCellState(1, 2, 0x04);
  TableEvents ev(t);
  // The four bounds are low column, low row, high column, high row. Zeros for the rows select all
  // of them.
  t.SortRowAttributes(true, 1, 0, 1, 0);  // values and states of column 1 only
  EXPECT_EQ(t.GetRowAttrib(1), 5);
  EXPECT_EQ(t.GetRowAttrib(2), 300);
  EXPECT_EQ(t.GetRowAttrib(3), 70000);
  EXPECT_EQ(t.GetRowName(1), "R-2");
  EXPECT_EQ(ColumnOf(t, 1), (V{12, 11, 13}));
  // Column 2 lies outside the block and stays, while names and attributes move. Row 1 is now
  // called R-2 and holds 12 next to 21, so a partial range separates values that belonged
  // together.
  EXPECT_EQ(ColumnOf(t, 2), (V{21, 22, 23}));
  EXPECT_EQ(t.GetCellState(1, 1), 0x04);
  // Two value writes through the matrix, the exchange, then the final two.
  ASSERT_EQ(ev.Names(), (Names{"change", "change", "exchange", "change", "attrib"}));
  // The arguments are 2 for a row exchange, the two rows 1 and 2, and the column range 1 to 1 that
  // moved with them.
  EXPECT_EQ(ev.log[2].args, (std::vector<int32_t>{2, 1, 2, 1, 1}));
  t.SortRowAttributes(false, 0, 0, 0, 0);
  EXPECT_EQ(t.GetRowAttrib(1), 70000);
  EXPECT_EQ(t.GetRowAttrib(3), 5);
}

TEST(DataTableSort, NamesBytewiseOrIgnoringCase) {
  TDataTable t(nullptr);
  LoadPlaces(t, 4, 1);
  const char* names[] = {"b", "ab", "A", "a"};
  for (int32_t c = 1; c <= 4; ++c) t.SetColName(c, names[c - 1]);
  t.SetColAttrib(1, 1);
  t.SetMScaleType(1, stNominal);
  // Without the case flag the names compare by byte value: "A" is 65 and "a" is 97, and a name
  // sorts before a longer one that begins with it.
  t.SortColNames(true, 0, 0, 0, 0);
  std::vector<std::string> got;
  for (int32_t c = 1; c <= 4; ++c) got.push_back(t.GetColName(c).str());
  EXPECT_EQ(got, (std::vector<std::string>{"A", "a", "ab", "b"}));
  // Settings and attributes travel with the column, values too.
  EXPECT_EQ(t.GetMScaleType(4), stNominal);
  EXPECT_EQ(t.GetColAttrib(4), 1);
  EXPECT_EQ(t.GetElem(4, 1), 11.0);

  TableEvents ev(t);
  // The second flag makes the comparison ignore case; the first one now asks for descending order.
  t.SortColNames(false, true, 0, 0, 0, 0);
  got.clear();
  // "A" and "a" are equal when case is ignored, so the names are put in lower case and the test
  // does not depend on which of them comes first.
  for (int32_t c = 1; c <= 4; ++c) got.push_back(rtl::LowerCase(t.GetColName(c).str()));
  EXPECT_EQ(got, (std::vector<std::string>{"b", "ab", "a", "a"}));
  EXPECT_EQ(ev.log.back().name, "names");
  ASSERT_GE(ev.Count("exchange"), 1);
  for (const auto& e : ev.log)
    if (e.name == "exchange") {
      // A first argument of 1 stands for a column exchange; row exchanges report 2.
      EXPECT_EQ(e.args[0], 1);
      EXPECT_EQ(e.args[3], 1);  // the row range
      EXPECT_EQ(e.args[4], 1);
    }
}

TEST(DataTableSort, SingleItemRangeDoesNothing) {
  TDataTable t(nullptr);
  LoadPlaces(t, 2, 2);
  TableEvents ev(t);
  // The row bounds are 2 and 2, and the column bounds in the next call 1 and 1. One item has
  // nothing to be compared with, so not even the closing events fire.
  t.SortRowNames(true, 0, 2, 0, 2);
  t.SortColAttributes(true, 1, 0, 1, 0);
  EXPECT_TRUE(ev.log.empty());
}

TEST(DataTableSort, ValueSortsCarryNamesOnlyWhenAsked) {
  TDataTable t(nullptr);
  t.Resize(2, 3);
  const double key[] = {3, 1, 2};
  for (int32_t r = 1; r <= 3; ++r) {
    t.SetElem(1, r, key[r - 1]);
    // Column 2 is ten times the key, so a row whose cells did not move together is noticed at
    // once.
    t.SetElem(2, r, 10 * key[r - 1]);
  }
  t.SetCellState(2, 1, 0x40);
  t.SortRows(1, true, 0, 0, 0, 0, false);
  EXPECT_EQ(ColumnOf(t, 1), (V{1, 2, 3}));
  EXPECT_EQ(ColumnOf(t, 2), (V{10, 20, 30}));
  // The state was set beside key 3, which the ascending sort moves from row 1 to row 3.
  EXPECT_EQ(t.GetCellState(2, 3), 0x40);  // states always follow
  EXPECT_EQ(t.GetRowName(1), "R-1");      // names stay

  TableEvents ev(t);
  t.SortRows(1, false, 0, 0, 0, 0, true);
  EXPECT_EQ(ColumnOf(t, 1), (V{3, 2, 1}));
  EXPECT_EQ(t.GetRowName(1), "R-3");
  EXPECT_EQ(t.GetCellState(2, 1), 0x40);
  const Names all = ev.Names();
  // The number of earlier events depends on the exchanges the sort needs, so only the last three
  // are compared. The size check keeps end() - 3 inside the vector.
  ASSERT_GE(all.size(), 3u);
  const Names tail(all.end() - 3, all.end());
  EXPECT_EQ(tail, (Names{"change", "names", "attrib"}));

  t.SortCols(1, true, 0, 0, 0, 0, true);
  EXPECT_EQ(RowOf(t, 1), (V{3, 30}));
  // Row 1 was already in order as 3, 30. Writing 99 into column 1 forces a real exchange, which
  // the name C-2 must follow.
  t.SetElem(1, 1, 99);
  t.SortCols(1, true, 0, 0, 0, 0, true);
  EXPECT_EQ(RowOf(t, 1), (V{30, 99}));
  EXPECT_EQ(t.GetColName(1), "C-2");
}

// ---------------------------------------------------------------- searching

TEST(DataTableFind, NamesIgnoreSurroundingBlanksAndCase) {
  TDataTable t(nullptr);
  t.Resize(3, 2);
  t.SetColName(3, " C-2 ");  // a later column that also matches
  t.SetRowName(2, "Total ");
  // Columns 2 and 3 both match once blanks and case are ignored, and the lower index is returned.
  EXPECT_EQ(t.FindColIndex("  c-2"), 2);
  // Indices start at 1, which leaves 0 free to mean that nothing was found.
  EXPECT_EQ(t.FindColIndex("c-4"), 0);
  EXPECT_EQ(t.FindRowIndex("TOTAL"), 2);
  EXPECT_EQ(t.FindRowIndex(""), 0);
}

TEST(DataTableFind, CellsByCompareMode) {
  TDataTable t(nullptr);
  t.Resize(2, 2);
  t.SetElem(1, 1, 0);
  t.SetElem(1, 2, 1);
  t.SetElem(2, 1, 5);
  t.SetElem(2, 2, 6);
  t.SetMScaleType(2, stNominal);
  t.SetCellState(1, 2, 0x02);  // scales and states do not matter
  TInt2DArray cells;
  EXPECT_EQ(t.FindCells(1, 5, cmInRange, 0, 0, 0, 0, cells), 2);
  // The hits come as two parallel lists, columns first and rows second. This reads as the cells
  // (1, 2) and (2, 1), whose values 1 and 5 show that both limits are included.
  EXPECT_EQ(cells, (TInt2DArray{{1, 2}, {2, 1}}));
  struct Case {
    TCompareMode mode;
    double t1, t2;
    int32_t hits;
  };
  // The cells hold 0, 1, 5 and 6, and the limits are stored values so that strict and inclusive
  // modes differ: below 1 only 0 is found, up to 1 both 0 and 1. Out of range 1 to 5 leaves 0 and
  // 6.
  const Case cases[] = {{cmLT, 1, 0, 1}, {cmGT, 5, 0, 1}, {cmLE, 1, 0, 2},        {cmGE, 5, 0, 2},
                        {cmEQ, 6, 0, 1}, {cmNE, 6, 0, 3}, {cmOutOfRange, 1, 5, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(t.FindCells(c.t1, c.t2, c.mode, 0, 0, 0, 0, cells), c.hits) << IDS_COMPAREMODE[c.mode];
    EXPECT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].size(), static_cast<size_t>(c.hits));
  }
  // Zero does occur in cell (1, 1), but the block covers only cell (2, 2), which holds 6.
  EXPECT_EQ(t.FindCells(0, 0, cmEQ, 2, 2, 2, 2, cells), 0);  // block (2, 2) only
  EXPECT_EQ(t.FindCells(0, 0, static_cast<TCompareMode>(8), 0, 0, 0, 0, cells), -1);
  // Even after a refusal the result keeps its two inner lists, so reading cells[0] and cells[1]
  // stays valid.
  EXPECT_EQ(cells, (TInt2DArray{{}, {}}));
}

TEST(DataTableFind, MoreThanTenThousandHitsStopWithMinusTwo) {
  TDataTable t(nullptr);
  t.Resize(101, 100);  // 10100 cells of 0.0
  TInt2DArray cells;
  EXPECT_EQ(t.FindCells(0, 0, cmEQ, 0, 0, 0, 0, cells), -2);
  // The first 10000 hits are kept although the result is -2; the list is cut short, not discarded.
  ASSERT_EQ(cells[0].size(), 10000u);
  EXPECT_EQ(cells[1].size(), 10000u);
  // One hundred columns of 100 rows use up the limit exactly, so column 101 is never reported.
  EXPECT_EQ(cells[0].back(), 100);  // column by column: column 100 is full
  EXPECT_EQ(cells[1].back(), 100);
}

// ---------------------------------------------------------------- column and row tests

TEST(DataTableColumnTests, Dichotomy) {
  struct Case {
    V values;
    bool result;
    double v1, v2;
  };
  // The two values come back in ascending order, whatever order they are stored in: 5, 2 gives 2
  // and 5. A constant column returns its value twice, and a single row gives 0 and 0.
  const Case cases[] = {{{3, 1, 3, 1}, true, 1, 3},
                        {{3, 3, 3}, false, 3, 3},
                        {{1, 2, 3}, false, 1, 2},
                        {{5, 2}, true, 2, 5},
                        {{4}, false, 0, 0}};
  for (const Case& c : cases) {
    TDataTable t(nullptr);
    t.Resize(1, static_cast<int32_t>(c.values.size()));
    for (size_t i = 0; i < c.values.size(); ++i) t.SetElem(1, static_cast<int32_t>(i + 1), c.values[i]);
    // Starting from -1, which no case expects, shows that both outputs are written even when the
    // result is false.
    double v1 = -1, v2 = -1;
    EXPECT_EQ(t.CheckDichotomousColumn(1, v1, v2), c.result) << c.values.size();
    EXPECT_EQ(v1, c.v1);
    EXPECT_EQ(v2, c.v2);
    EXPECT_EQ(t.IsDichotomousColumn(1), c.result);
  }
  TDataTable t(nullptr);
  t.Resize(1, 3);
  double v1 = -1, v2 = -1;
  EXPECT_FALSE(t.CheckDichotomousColumn(5, v1, v2));  // reads as all 0.0
  EXPECT_EQ(v1, 0.0);
  EXPECT_EQ(v2, 0.0);
}

TEST(DataTableColumnTests, ConstancyOfRawValues) {
  TDataTable t(nullptr);
  t.Resize(2, 3);
  t.DataMatrix()->Fill(2.0);
  t.SetMScaleType(1, stNominal);
  t.SetElem(1, 2, 2.4);  // rounds to 2 on read, but the raw value differs
  double v = 0.0;
  EXPECT_FALSE(t.IsConstantColumn(1, v));
  // The output is set for an existing column even when the answer is false, so callers must go by
  // the return value.
  EXPECT_EQ(v, 2.0);
  EXPECT_TRUE(t.IsConstantColumn(2));
  EXPECT_TRUE(t.IsConstantRow(1, v));
  // Row 2 holds the raw values 2.4 and 2.0, which differ although both cells read as 2.
  EXPECT_FALSE(t.IsConstantRow(2));
  v = 9.0;
  EXPECT_FALSE(t.IsConstantColumn(3, v));
  EXPECT_EQ(v, 9.0);  // untouched
  EXPECT_FALSE(t.IsConstantRow(0));
}

// ---------------------------------------------------------------- cell states as a whole

TEST(DataTableStates, LogicOpsOnTheBlock) {
  struct Case {
    TLogicOp op;
    uint8_t result;
  };
  // s = 0x5A combined with State = 0x0F.
  const Case cases[] = {{loAND, 0x0A},    {loOR, 0x5F},    {loXOR, 0x55},
                        {loANDNot, 0x50}, {loORNot, 0xFA}, {loXORNot, 0xAA}};
  for (const Case& c : cases) {
    TDataTable t(nullptr);
    t.Resize(2, 2);
    t.SetAllCellStates(0x5A);
    TableEvents ev(t);
    // The block is column 2, rows 1 to 2, so cell (1, 1) must keep 0x5A.
    t.SetCellStates(2, 1, 2, 2, 0x0F, c.op);
    EXPECT_EQ(t.GetCellState(2, 1), c.result) << int(c.op);
    EXPECT_EQ(t.GetCellState(2, 2), c.result);
    EXPECT_EQ(t.GetCellState(1, 1), 0x5A);
    EXPECT_EQ(ev.Names(), Names{"cellstate"});
  }
  TDataTable t(nullptr);
  t.Resize(2, 2);
  t.SetAllCellStates(0xF3);
  t.SetCellStates(0, 0, 0, 0, 0x0F, loANDNot);  // clears the low four bits everywhere
  EXPECT_EQ(t.GetCellState(1, 2), 0xF0);
  TableEvents ev(t);
  // The value 6 matches none of the six operations. The states stay as they are, but the event
  // still fires, so it does not prove that a state changed.
  t.SetCellStates(0, 0, 0, 0, 0xFF, static_cast<TLogicOp>(6));
  EXPECT_EQ(t.GetCellState(1, 2), 0xF0);
  EXPECT_EQ(ev.Names(), Names{"cellstate"});
}

TEST(DataTableStates, MarkingsInversionAndCounts) {
  TDataTable t(nullptr);
  t.Resize(3, 2);
  t.SetCellState(1, 1, 0x41);
  t.SetCellState(2, 1, 0x80);
  t.SetCellState(3, 2, 0xC0);
  TableEvents ev(t);
  // The bits 0x40 and 0x80 trade places and the others stay: 0x41 becomes 0x81, while 0xC0 has
  // both set and looks the same afterwards.
  t.ExchangeMarkings();
  EXPECT_EQ(t.GetCellState(1, 1), 0x81);
  EXPECT_EQ(t.GetCellState(2, 1), 0x40);
  EXPECT_EQ(t.GetCellState(3, 2), 0xC0);
  EXPECT_EQ(t.CountMarkedCellsInRow(1, 0x80), 1);
  // Any one bit of the mask is enough. Row 1 now holds 0x81, 0x40 and 0, so two cells count
  // although neither has both bits.
  EXPECT_EQ(t.CountMarkedCellsInRow(1, 0xC0), 2);
  EXPECT_EQ(t.CountMarkedCellsInColumn(3, 0x40), 1);
  EXPECT_EQ(t.CountMarkedCellsInColumn(4, 0xFF), 0);
  // Only the two marking bits are cleared, so 0x81 keeps its 0x01.
  t.UnmarkAllCells();
  EXPECT_EQ(t.GetCellState(1, 1), 0x01);
  EXPECT_EQ(t.GetCellState(3, 2), 0);
  // Inversion flips just the bits given in the mask: 0x01 becomes 0x02, and 0 becomes 0x03.
  t.InvertCellStates(0x03);
  EXPECT_EQ(t.GetCellState(1, 1), 0x02);
  EXPECT_EQ(t.GetCellState(2, 2), 0x03);
  // Each of the three changing calls reports once, however many cells it touched; the counting
  // calls in between report nothing.
  EXPECT_EQ(ev.Names(), (Names{"cellstate", "cellstate", "cellstate"}));
}

TEST(DataTableStates, FillMarkedCellsFiresOnChangeOnceWhenItWrote) {
  TDataTable t(nullptr);
  LoadPlaces(t, 2, 2);
  t.SetCellState(1, 2, 0x10);
  t.SetCellState(2, 1, 0x30);
  TableEvents ev(t);
  // Both 0x10 and 0x30 contain the bit 0x10, so two cells are filled, and their number is the
  // result.
  EXPECT_EQ(t.FillMarkedCells(-1.0, 0x10), 2);
  EXPECT_EQ(ColumnOf(t, 1), (V{11, -1}));
  EXPECT_EQ(ColumnOf(t, 2), (V{-1, 22}));
  EXPECT_EQ(ev.Names(), Names{"change"});
  ev.Clear();
  EXPECT_EQ(t.FillMarkedCells(5.0, 0x08), 0);
  EXPECT_TRUE(ev.log.empty());
}

}  // namespace
}  // namespace orvo
