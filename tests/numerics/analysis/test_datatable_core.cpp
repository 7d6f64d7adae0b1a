// TDataTable core: creation, the own and the attached data matrix, resizing,
// cells (numeric and nominal), nominal identifiers, names, attributes,
// scales, the comment, cell states, events, clearing and assignment.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "numerics/analysis/Orvo_datatable.h"
#include "numerics/containers/Orvo_matrix.h"
#include "platform/rtl_sysutils.h"

namespace orvo {
namespace {

// Logs every event of a table in order: its name, its Sender and, for
// OnResize, OnSortExchange and OnPercentDone, its arguments.
struct TableEvents {
  // Equality compares name, sender address and arguments, so one EXPECT_EQ on the log checks
  // order, Sender and arguments together.
  struct Entry {
    std::string name;
    // Compared by address only, and not owned. Tests expect the table's address here even when the
    // event began in the matrix.
    const rtl::TObject* sender = nullptr;
    std::vector<int32_t> args;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  // Overwrites the eight handlers named here and leaves OnExportText alone. The lambdas hold this,
  // so the log object must stay at its address for as long as the table can fire.
  void Attach(TDataTable& t) {
    // Builds one handler for each event that carries only a Sender. The name is captured as a bare
    // pointer, which is enough because the callers pass string literals.
    auto plain = [this](const char* name) {
      return [this, name](rtl::TObject* s) { log.push_back({name, s, {}}); };
    };
    t.OnChange = plain("change");
    t.OnChangeSetup = plain("setup");
    t.OnChangeNames = plain("names");
    t.OnChangeCellState = plain("cellstate");
    t.OnChangeAttrib = plain("attrib");
    // The arguments are the old columns and rows, then the new ones: growing a 1 x 1 table to 3
    // columns logs {1, 1, 3, 1}.
    t.OnResize = [this](rtl::TObject* s, int32_t oc, int32_t orows, int32_t nc, int32_t nr) {
      log.push_back({"resize", s, {oc, orows, nc, nr}});
    };
    // Here what is 1 when columns are exchanged and 2 when rows are; i1 and i2 are the exchanged
    // indices, and first and last bound the range in the other direction.
    t.OnSortExchange = [this](rtl::TObject* s, uint8_t what, int32_t i1, int32_t i2, int32_t first,
                              int32_t last) {
      log.push_back({"exchange", s, {what, i1, i2, first, last}});
    };
    t.OnPercentDone = [this](rtl::TObject* s, int32_t p) { log.push_back({"percent", s, {p}}); };
  }
  // Reduces the log to event names, for tests where the order matters but Sender and arguments do
  // not.
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (const Entry& e : log) n.push_back(e.name);
    return n;
  }
  // Drops the entries only; the handlers stay attached, so logging goes on from here.
  void Clear() { log.clear(); }

  std::vector<Entry> log;
};

using Names = std::vector<std::string>;

// Cells 10c + r, so that every cell names its place.
void LoadPlaces(TDataTable& t, int32_t cols, int32_t rows) {
  // The size has to be set first, because SetElem ignores cells outside the table. Values are
  // unique up to 9 rows: cell (2,3) holds 23, but row 11 of column 1 would hold 21, the same as
  // cell (2,1).
  t.Resize(cols, rows);
  for (int32_t c = 1; c <= cols; ++c)
    for (int32_t r = 1; r <= rows; ++r) t.SetElem(c, r, 10 * c + r);
}

// Returns the text of the table's own exception. When nothing is thrown, the fallback text makes
// the caller's comparison fail with a readable message; other exception types pass through to the
// test framework.
std::string Message(const std::function<void()>& f) {
  try {
    f();
  } catch (const EOrvoDataTableError& e) {
    return e.what();
  }
  return "no EOrvoDataTableError";
}

// ---------------------------------------------------------------- creation

TEST(DataTableCreate, NewTableIsOneByOneWithDefaults) {
  TDataTable t(nullptr);
  EXPECT_EQ(t.NrOfColumns(), 1);
  EXPECT_EQ(t.NrOfRows(), 1);
  EXPECT_EQ(t.GetElem(1, 1), 0.0);
  EXPECT_EQ(t.GetColName(1), "C-1");
  EXPECT_EQ(t.GetRowName(1), "R-1");
  EXPECT_EQ(t.GetMScaleType(1), stInterval);
  EXPECT_EQ(t.GetCellState(1, 1), 0);
  EXPECT_EQ(t.GetColAttrib(1), 0);
  EXPECT_EQ(t.GetRowAttrib(1), 0);
  EXPECT_EQ(t.CountNominalIDs(1), 0);
  EXPECT_EQ(t.Comment(), "");
  // State 0 counts as a number, since neither the 0x01 nor the 0x02 bit is set.
  EXPECT_TRUE(t.GetIsNumber(1, 1));
  EXPECT_FALSE(t.OnChange || t.OnChangeSetup || t.OnChangeNames || t.OnChangeCellState || t.OnChangeAttrib ||
               t.OnPercentDone || t.OnResize || t.OnSortExchange || t.OnExportText);
  // An ASSERT, because the lines below dereference the pointer.
  ASSERT_NE(t.DataMatrix(), nullptr);
  EXPECT_FALSE(t.HasOutsideMatrix());
  EXPECT_EQ(t.DataMatrix()->NrOfColumns(), 1);
  EXPECT_EQ(t.DataMatrix()->NrOfRows(), 1);
  EXPECT_EQ(MScaleTypeNames[stUnknown], "Unknown");
  EXPECT_EQ(MScaleTypeNames[stRatio], "Ratio");
}

TEST(DataTableCreate, CreatedByClassReferenceAndFreedByItsOwner) {
  auto owner = std::make_unique<rtl::TComponent>(nullptr);
  rtl::TComponent* c = rtl::CreateComponent(TDataTable::StaticClass(), owner.get());
  ASSERT_NE(dynamic_cast<TDataTable*>(c), nullptr);
  EXPECT_EQ(c->ClassName(), "TDataTable");
  // The count is 1, not 2: the table's own matrix is not registered with the table's owner, so the
  // table has to free it.
  EXPECT_EQ(owner->ComponentCount(), 1);
  owner.reset();  // frees the table and its own matrix (the sanitizer build checks the leak)
}

// ---------------------------------------------------------------- size

TEST(DataTableSize, NewColumnsGetDefaultsAndOnlyOnResizeFires) {
  TDataTable t(nullptr);
  TableEvents ev;
  ev.Attach(t);
  t.SetNrCols(3);
  // Stops the test before log[0] is read from an empty log. It also shows that resizing the matrix
  // underneath adds no OnChange.
  ASSERT_EQ(ev.log.size(), 1u);
  EXPECT_EQ(ev.log[0], (TableEvents::Entry{"resize", &t, {1, 1, 3, 1}}));
  for (int32_t c = 2; c <= 3; ++c) {
    EXPECT_EQ(t.GetColName(c), "C-" + std::to_string(c));
    EXPECT_EQ(t.GetMScaleType(c), stInterval);
    EXPECT_EQ(t.GetColAttrib(c), 0);
    EXPECT_EQ(t.GetElem(c, 1), 0.0);
    EXPECT_EQ(t.GetCellState(c, 1), 0);
  }
  // The matrix follows the table's size, so the two counts must agree after every resize.
  EXPECT_EQ(t.DataMatrix()->NrOfColumns(), 3);
  ev.Clear();
  t.SetNrRows(12);
  EXPECT_EQ(ev.Names(), Names{"resize"});
  EXPECT_EQ(t.GetRowName(12), "R-12");
  EXPECT_EQ(t.DataMatrix()->NrOfRows(), 12);
}

TEST(DataTableSize, UnchangedOrTooSmallCountsFireNothing) {
  TDataTable t(nullptr);
  // Done before Attach, so that this real resize stays out of the log.
  t.Resize(2, 3);
  TableEvents ev;
  ev.Attach(t);
  t.SetNrRows(3);
  t.SetNrCols(2);
  t.Resize(2, 3);
  t.SetNrRows(0);
  t.SetNrCols(-4);
  // Resize takes both counts or neither: with 0 columns the valid row count 5 is dropped too, and
  // the table stays 2 x 3.
  t.Resize(0, 5);
  t.Resize(5, 0);
  EXPECT_TRUE(ev.log.empty());
  EXPECT_EQ(t.NrOfColumns(), 2);
  EXPECT_EQ(t.NrOfRows(), 3);
  EXPECT_EQ(t.DataMatrix()->NrOfColumns(), 2);
  EXPECT_EQ(t.DataMatrix()->NrOfRows(), 3);
}

// Goes from 3 x 3 to 2 x 4 to 4 x 2, so only the 2 x 2 corner lies inside all three sizes.
// Contents there must survive both steps, and whatever was cut off must come back with defaults.
TEST(DataTableSize, OverlapKeepsEverythingAcrossGrowAndShrink) {
  TDataTable t(nullptr);
  LoadPlaces(t, 3, 3);
  for (int32_t i = 1; i <= 3; ++i) {
    t.SetColName(i, "col" + std::to_string(i));
    t.SetRowName(i, "row" + std::to_string(i));
    t.SetColAttrib(i, 100 + i);
    t.SetRowAttrib(i, 200 + i);
    // Column number in the high four bits, row in the low four: column 2, row 1 gets 0x21, so a
    // state moved to the wrong cell shows up.
    for (int32_t r = 1; r <= 3; ++r) t.SetCellState(i, r, static_cast<uint8_t>(i * 16 + r));
  }
  // The scale comes first, because an identifier is stored only in a categorical column.
  t.SetMScaleType(2, stNominal);
  t.SetNominalID(2, 0, "low");
  TableEvents ev;
  ev.Attach(t);

  t.Resize(2, 4);  // fewer columns, more rows
  t.Resize(4, 2);  // more columns, fewer rows
  // The second event starts from 2 x 4, the size the first one ended with.
  EXPECT_EQ(ev.log,
            (std::vector<TableEvents::Entry>{{"resize", &t, {3, 3, 2, 4}}, {"resize", &t, {2, 4, 4, 2}}}));
  for (int32_t c = 1; c <= 2; ++c)
    for (int32_t r = 1; r <= 2; ++r) {
      EXPECT_EQ(t.GetElem(c, r), 10 * c + r);
      EXPECT_EQ(t.GetCellState(c, r), c * 16 + r);
    }
  EXPECT_EQ(t.GetColName(2), "col2");
  EXPECT_EQ(t.GetRowName(2), "row2");
  EXPECT_EQ(t.GetColAttrib(2), 102);
  EXPECT_EQ(t.GetRowAttrib(2), 202);
  EXPECT_EQ(t.GetMScaleType(2), stNominal);
  EXPECT_EQ(t.GetNominalID(2, 0), "low");
  // Column 3 was cut off and comes back new; so does row 3's name.
  EXPECT_EQ(t.GetColName(3), "C-3");
  EXPECT_EQ(t.GetColName(4), "C-4");
  EXPECT_EQ(t.GetColAttrib(3), 0);
  EXPECT_EQ(t.GetElem(3, 1), 0.0);
  EXPECT_EQ(t.GetCellState(3, 2), 0);
  // Row 3 still existed at 2 x 4 and was cut by the step to 2 rows. Growing again must not bring
  // back its old name "row3", attribute 203 or cell value 13.
  t.SetNrRows(3);
  EXPECT_EQ(t.GetRowName(3), "R-3");
  EXPECT_EQ(t.GetRowAttrib(3), 0);
  EXPECT_EQ(t.GetElem(1, 3), 0.0);
}

// The two ways of resizing treat the matrix's OnChange differently. SetNrCols and SetNrRows set
// the current handler aside and put it back, while Resize installs the table's own.
TEST(DataTableSize, SettersRestoreTheMatrixHandlerResizeHooksTheTableAgain) {
  TDataTable t(nullptr);
  TableEvents ev;
  ev.Attach(t);
  int foreign = 0;
  // Replaces the table's hook on its own matrix, so from here matrix writes reach this counter and
  // not the table's OnChange.
  t.DataMatrix()->OnChange = [&](rtl::TObject*) { ++foreign; };
  t.SetNrCols(2);
  t.SetNrRows(2);
  EXPECT_EQ(foreign, 0);  // not called while the matrix resized
  t.DataMatrix()->SetVal(1, 1, 5.0);
  EXPECT_EQ(foreign, 1);  // the remembered handler is back
  // Drops the two resize entries of the setters, so the final comparison covers only Resize and
  // the write after it.
  ev.Clear();
  // After this call the foreign handler is gone: the next write raises the table's "change", and
  // the counter stays at 1.
  t.Resize(3, 3);
  EXPECT_EQ(foreign, 1);
  t.DataMatrix()->SetVal(1, 1, 6.0);
  EXPECT_EQ(foreign, 1);
  EXPECT_EQ(ev.log, (std::vector<TableEvents::Entry>{{"resize", &t, {2, 2, 3, 3}}, {"change", &t, {}}}));
}

// ---------------------------------------------------------------- index ranges

TEST(DataTableRanges, ColumnAndRowValidatorsDifferOnlyInTheExchange) {
  // Both validators edit lo and hi in place so that they end ordered and within 1..10. They return
  // -1 when they had to correct something, except that the column form returns 0 for a mere
  // exchange.
  TDataTable t(nullptr);
  t.Resize(10, 10);
  struct Case {
    // The bounds as passed in. A pair of zeros asks for the whole extent and is not reported as a
    // correction, while a single 0 is clamped to 1 and gives -1.
    int32_t lo, hi;
    int32_t wantLo, wantHi, colResult, rowResult;
  };
  const Case cases[] = {
      {5, 2, 2, 5, 0, -1},                             // reversed pair: only the row form reports it
      {0, 0, 1, 10, 0, 0},                             // the whole extent
      {0, 3, 1, 3, -1, -1},                            // a bound clamped
      {3, 12, 3, 10, -1, -1}, {12, 3, 3, 10, -1, -1},  // clamped, then exchanged
      {4, 4, 4, 4, 0, 0},
  };
  for (const Case& k : cases) {
    // Working copies, since the validators write through their arguments. They are reloaded from
    // the case before the row form runs, or that form would see bounds already corrected.
    int32_t lo = k.lo, hi = k.hi;
    EXPECT_EQ(t.MakeValidColRange(lo, hi), k.colResult) << k.lo << "," << k.hi;
    EXPECT_EQ(lo, k.wantLo);
    EXPECT_EQ(hi, k.wantHi);
    lo = k.lo;
    hi = k.hi;
    EXPECT_EQ(t.MakeValidRowRange(lo, hi), k.rowResult) << k.lo << "," << k.hi;
    EXPECT_EQ(lo, k.wantLo);
    EXPECT_EQ(hi, k.wantHi);
  }
}

// ---------------------------------------------------------------- cells

TEST(DataTableCells, SetElemFiresOnChangeTwiceAndIgnoresOutside) {
  // A valid write gives two OnChange events. A direct write to the matrix gives one, so code
  // counting changes must not take one event for one cell.
  TDataTable t(nullptr);
  t.Resize(2, 2);
  TableEvents ev;
  ev.Attach(t);
  t.SetElem(2, 1, -1.25);
  EXPECT_EQ(ev.log, (std::vector<TableEvents::Entry>{{"change", &t, {}}, {"change", &t, {}}}));
  EXPECT_EQ(t.GetElem(2, 1), -1.25);
  // The value lives in the matrix; the table keeps no second copy that could differ.
  EXPECT_EQ(t.DataMatrix()->GetVal(2, 1), -1.25);
  ev.Clear();
  // Each pair has exactly one index just outside 1..2, so all four borders are tested one at a
  // time.
  for (auto [c, r] : std::vector<std::array<int32_t, 2>>{{0, 1}, {3, 1}, {1, 0}, {1, 3}}) {
    t.SetElem(c, r, 9.0);
    EXPECT_EQ(t.GetElem(c, r), 0.0);
  }
  EXPECT_TRUE(ev.log.empty());
}

TEST(DataTableCells, CategoricalColumnsRoundOnReadAndStoreAsGiven) {
  TDataTable t(nullptr);
  t.Resize(3, 1);
  t.SetMScaleType(1, stNominal);
  t.SetMScaleType(2, stOrdinal);
  t.SetMScaleType(3, stRatio);
  struct Case {
    double stored, readCategorical;
  };
  // Halves go to the even neighbour: 2.5 reads as 2 but 3.5 as 4. Rounding halves away from zero
  // would give 3 for the first case, so replacing the rounding function with such a one breaks
  // this test.
  const Case cases[] = {{2.5, 2.0}, {3.5, 4.0}, {2.4, 2.0}, {-1.5, -2.0}, {7.0, 7.0}};
  for (const Case& k : cases) {
    // The same value goes into a nominal, an ordinal and a ratio column, so the scale is the only
    // difference between the three reads.
    for (int32_t c = 1; c <= 3; ++c) t.SetElem(c, 1, k.stored);
    EXPECT_EQ(t.GetElem(1, 1), k.readCategorical) << k.stored;
    EXPECT_EQ(t.GetElem(2, 1), k.readCategorical) << k.stored;
    EXPECT_EQ(t.GetElem(3, 1), k.stored);
    EXPECT_EQ(t.DataMatrix()->GetVal(1, 1), k.stored);  // stored as given
  }
}

// ---------------------------------------------------------------- nominal values

TEST(DataTableNominal, SetElemNominalFindsIdentifiersIgnoringCase) {
  // The cell stores the slot number of its identifier, not the text. "Red" takes slot 0, "red"
  // finds that slot again, and "Blue" takes slot 1.
  TDataTable t(nullptr);
  t.Resize(1, 3);
  t.SetMScaleType(1, stNominal);
  TableEvents ev;
  ev.Attach(t);
  t.SetElemNominal(1, 1, "Red");
  t.SetElemNominal(1, 2, "red");
  t.SetElemNominal(1, 3, "Blue");
  // Two events for each of the three calls, the same as a numeric write. Taking a new slot here
  // does not fire OnChangeSetup, although AddNominalID does.
  EXPECT_EQ(ev.Names(), (Names{"change", "change", "change", "change", "change", "change"}));
  EXPECT_EQ(t.GetElem(1, 1), 0.0);
  EXPECT_EQ(t.GetElem(1, 2), 0.0);
  EXPECT_EQ(t.GetElem(1, 3), 1.0);
  EXPECT_EQ(t.CountNominalIDs(1), 2);
  EXPECT_EQ(t.GetElemNominal(1, 1), "Red");
  // Written as "red" but read as "Red", because the slot keeps the spelling that was stored first.
  EXPECT_EQ(t.GetElemNominal(1, 2), "Red");
  EXPECT_EQ(t.GetElemNominal(1, 3), "Blue");
  EXPECT_EQ(t.GetMScaleType(1), stNominal);
}

// Slots run from 0 to 150. A rounded value in that range returns its identifier, which is empty
// for a free slot; a value beyond the range returns its number as text.
TEST(DataTableNominal, GetElemNominalOfValuesOutsideTheSlots) {
  TDataTable t(nullptr);
  t.SetMScaleType(1, stOrdinal);
  t.SetNominalID(1, 3, "three");
  struct Case {
    double value;
    std::string want;
  };
  // The cases 150 and 151 stand on either side of the limit: 150 is a valid but free slot and
  // gives an empty text, 151 is no slot and gives "151". The value 2.6 rounds to 3 first and so
  // finds "three".
  const Case cases[] = {{200.0, "200"},
                        {-3.0, "-3"},
                        {151.0, "151"},
                        {2.6, "three"},
                        {150.0, ""},
                        {0.0, ""},
                        {12345678901.0, "1234567890"}};  // cut to 10 characters
  for (const Case& k : cases) {
    t.SetElem(1, 1, k.value);
    EXPECT_EQ(t.GetElemNominal(1, 1), k.want) << k.value;
  }
  // Slot 3 is filled and the cell points to it, so the empty result that follows comes from the
  // scale alone.
  t.SetElem(1, 1, 3.0);
  t.SetMScaleType(1, stInterval);
  EXPECT_EQ(t.GetElemNominal(1, 1), "");  // not categorical
  EXPECT_EQ(t.GetElemNominal(2, 1), "");  // outside
}

// Once all 151 slots are taken, AddNominalID reports failure by returning -1, while SetElemNominal
// raises an exception. Identifiers already present can still be written.
TEST(DataTableNominal, FullColumnRaisesAndLeavesTheCell) {
  TDataTable t(nullptr);
  // The component's name appears in the expected error text.
  t.SetName("Tab");
  t.SetMScaleType(1, stNominal);
  // The last index, 150, is included. The returned slot must equal k, which shows that free slots
  // are given out from the lowest up.
  for (int32_t k = 0; k <= 150; ++k) {
    std::string id = std::to_string(k);
    id.insert(0, 1, 'v');
    EXPECT_EQ(t.AddNominalID(1, id), k);
  }
  EXPECT_EQ(t.AddNominalID(1, "other"), -1);
  t.SetElemNominal(1, 1, "V7");  // present, found ignoring case
  EXPECT_EQ(t.GetElem(1, 1), 7.0);
  EXPECT_EQ(Message([&] { t.SetElemNominal(1, 1, "other"); }),
            "Component \"Tab\": number of available nominal values exceeded");
  // Still 7 from the write of "V7": the exception comes before the cell is touched.
  EXPECT_EQ(t.GetElem(1, 1), 7.0);
  EXPECT_EQ(t.CountNominalIDs(1), 151);
}

// A column that is not categorical also accepts identifiers through this call. It keeps its
// interval scale, and no setup event tells the application that slots were filled.
TEST(DataTableNominal, SetElemNominalInANumericColumnTakesAFreeSlotQuietly) {
  TDataTable t(nullptr);
  t.Resize(1, 2);
  TableEvents ev;
  ev.Attach(t);
  // Twelve characters, of which the first ten are kept.
  t.SetElemNominal(1, 1, "abcdefghijKL");
  t.SetElemNominal(1, 2, "x");
  EXPECT_EQ(ev.Names(), (Names{"change", "change", "change", "change"}));
  EXPECT_EQ(t.GetMScaleType(1), stInterval);
  EXPECT_EQ(t.GetElem(1, 1), 0.0);
  EXPECT_EQ(t.GetElem(1, 2), 1.0);
  // GetNominalID hides identifiers while the column is not categorical, so the scale has to change
  // before the stored texts can be checked.
  t.SetMScaleType(1, stNominal);
  EXPECT_EQ(t.GetNominalID(1, 0), "abcdefghij");
  EXPECT_EQ(t.GetNominalID(1, 1), "x");
}

TEST(DataTableNominal, AddNominalID) {
  TDataTable t(nullptr);
  t.Resize(2, 1);
  t.SetMScaleType(1, stOrdinal);
  TableEvents ev;
  ev.Attach(t);
  EXPECT_EQ(t.AddNominalID(1, "small"), 0);
  EXPECT_EQ(t.GetMScaleType(1), stNominal);  // ordinal turns nominal
  // One event covers both the new identifier and the change from ordinal to nominal.
  EXPECT_EQ(ev.Names(), Names{"setup"});
  ev.Clear();
  // Differs from the stored "small" only in case, so the existing slot 0 comes back.
  EXPECT_EQ(t.AddNominalID(1, "SMALL"), 0);  // found: nothing changes
  EXPECT_TRUE(ev.log.empty());
  EXPECT_EQ(t.CountNominalIDs(1), 1);
  // An empty identifier returns the lowest free slot and leaves it free.
  EXPECT_EQ(t.AddNominalID(2, ""), 0);
  EXPECT_EQ(t.GetMScaleType(2), stNominal);
  EXPECT_EQ(t.CountNominalIDs(2), 0);
  // The column was interval and is now nominal, so OnChangeSetup fires although no identifier was
  // stored.
  EXPECT_EQ(ev.Names(), Names{"setup"});
  EXPECT_EQ(t.AddNominalID(3, "x"), -1);
  EXPECT_EQ(t.AddNominalID(0, "x"), -1);
}

TEST(DataTableNominal, OrdinalOfNominalID) {
  TDataTable t(nullptr);
  t.SetMScaleType(1, stNominal);
  // SetNominalID does not look for duplicates, so "Alpha" and "alpha" can stand in two slots of
  // one column. The cases below depend on this.
  t.SetNominalID(1, 4, "Alpha");
  t.SetNominalID(1, 9, "alpha");
  t.SetNominalID(1, 2, "ABCDEFGHIJ");
  struct Case {
    int32_t col;
    std::string id;
    bool ignoreCase;
    int32_t want;
  };
  // With case ignored, "ALPHA" matches slots 4 and 9 and the lowest wins; with case respected,
  // "alpha" is found only in slot 9. An empty text gives -1 although most slots are empty, so this
  // call cannot be used to look for a free slot.
  const Case cases[] =
      {
          {1, "alpha", false, 9},         {1, "ALPHA", true, 4}, {1, "Alpha", false, 4},
          {1, "ALPHA", false, -1},        {1, "", true, -1},     {2, "alpha", true, -1},
          {1, "ABCDEFGHIJKLM", false, 2},  // cut to 10 characters before comparing
          {1, "beta", true, -1},
      };
  for (const Case& k : cases) EXPECT_EQ(t.OrdinalOfNominalID(k.col, k.id, k.ignoreCase), k.want) << k.id;
  // The identifiers are still stored, but a column that is not categorical reports none of them.
  t.SetMScaleType(1, stRatio);
  EXPECT_EQ(t.OrdinalOfNominalID(1, "Alpha", false), -1);
}

TEST(DataTableNominal, SetGetClearAndCountIdentifiers) {
  TDataTable t(nullptr);
  t.Resize(3, 1);
  t.SetMScaleType(2, stNominal);
  TableEvents ev;
  ev.Attach(t);
  t.SetNominalID(1, 0, "ignored");  // not categorical: not stored, event all the same
  t.SetNominalID(2, 150, "last");
  t.SetNominalID(2, 151, "beyond");  // invalid slot: nothing
  t.SetNominalID(4, 0, "beyond");    // invalid column: nothing
  // Two events from four calls: the one for column 1, which stored nothing, and the one for slot
  // 150.
  EXPECT_EQ(ev.Names(), (Names{"setup", "setup"}));
  EXPECT_EQ(t.CountNominalIDs(1), 0);
  EXPECT_EQ(t.GetNominalID(2, 150), "last");
  EXPECT_EQ(t.GetNominalID(2, 151), "");
  EXPECT_EQ(t.CountNominalIDs(2), 1);
  // An empty identifier frees the slot in any column.
  t.SetMScaleType(2, stInterval);
  EXPECT_EQ(t.GetNominalID(2, 150), "");  // hidden while not categorical
  t.SetNominalID(2, 150, "");
  t.SetMScaleType(2, stNominal);
  // The count is taken after the column is nominal again, which shows that the slot was really
  // freed and not just hidden by the scale.
  EXPECT_EQ(t.CountNominalIDs(2), 0);
  t.SetNominalID(2, 1, "a");
  t.SetNominalID(2, 5, "b");
  ev.Clear();
  // Frees both slots with a single event and leaves the scale nominal. The call for column 9,
  // outside the table, fires nothing.
  t.ClearNominalIDs(2);
  t.ClearNominalIDs(9);
  EXPECT_EQ(ev.Names(), Names{"setup"});
  EXPECT_EQ(t.CountNominalIDs(2), 0);
  EXPECT_EQ(t.GetMScaleType(2), stNominal);
  EXPECT_EQ(t.CountNominalIDs(0), 0);
}

TEST(DataTableNominal, ListOfCategorialVars) {
  TDataTable t(nullptr);
  t.Resize(5, 1);
  EXPECT_TRUE(t.ListOfCategorialVars().empty());
  // Set in the order 4, 2 to show that the result is sorted by column and not by time of change.
  // Unknown and ratio columns are left out.
  t.SetMScaleType(4, stOrdinal);
  t.SetMScaleType(2, stNominal);
  t.SetMScaleType(3, stUnknown);
  t.SetMScaleType(5, stRatio);
  EXPECT_EQ(t.ListOfCategorialVars(), (TIntArray{2, 4}));
}

// ---------------------------------------------------------------- names, attributes, scales, comment

TEST(DataTableNames, CutTo50FireOnChangeNamesAndIgnoreBadIndices) {
  TDataTable t(nullptr);
  t.Resize(2, 2);
  TableEvents ev;
  ev.Attach(t);
  const std::string long60(60, 'n');
  t.SetColName(2, long60);
  t.SetRowName(1, "row one");
  t.SetColName(3, "x");
  t.SetRowName(0, "x");
  EXPECT_EQ(ev.Names(), (Names{"names", "names"}));
  EXPECT_EQ(t.GetColName(2), std::string(50, 'n'));
  EXPECT_EQ(t.GetRowName(1), "row one");
  EXPECT_EQ(t.GetColName(3), "");
  EXPECT_EQ(t.GetRowName(-1), "");
  // Measures the stored name, so the 60 characters given count as 50.
  EXPECT_EQ(t.MaxColNameLength(), 50);
  EXPECT_EQ(t.MaxRowNameLength(), 7);
  // An empty name is accepted as it stands and not replaced by the default "C-1", which is why the
  // maximum can fall to 0.
  t.SetColName(1, "");
  t.SetColName(2, "");
  EXPECT_EQ(t.MaxColNameLength(), 0);
}

// Attributes are 32-bit patterns held in signed integers, so negative values and the top bit must
// pass through unchanged. Without a mask the whole value is replaced; with one, only the masked
// bits are.
TEST(DataTableAttributes, SingleWholeAndMaskedSetters) {
  TDataTable t(nullptr);
  t.Resize(3, 2);
  TableEvents ev;
  ev.Attach(t);
  t.SetColAttrib(2, -7);
  t.SetRowAttrib(2, 70000);
  t.SetColAttrib(4, 1);
  t.SetRowAttrib(3, 1);
  EXPECT_EQ(ev.Names(), (Names{"attrib", "attrib"}));
  EXPECT_EQ(t.GetColAttrib(2), -7);
  EXPECT_EQ(t.GetRowAttrib(2), 70000);
  EXPECT_EQ(t.GetColAttrib(4), 0);

  ev.Clear();
  t.SetColAttributes(0x0F0F);
  // Gives column 3 different bits from the others, so the masked call below has to work on each
  // column's own value.
  t.SetColAttrib(3, static_cast<int32_t>(0x80000001u));
  ev.Clear();
  // a := (a and not Mask) or (Attrib and Mask)
  t.SetColAttributes(0x00FF, 0x00F0u);
  // A single event for the whole call, not one for each of the three columns.
  EXPECT_EQ(ev.Names(), Names{"attrib"});
  // Traced: 0x0F0F without the bits of 0x00F0 is still 0x0F0F, and 0x00FF under the mask gives
  // 0x00F0; together they make 0x0FFF. In column 3, 0x80000001 becomes 0x800000F1 in the same way.
  EXPECT_EQ(t.GetColAttrib(1), 0x0FFF);
  EXPECT_EQ(t.GetColAttrib(3), static_cast<int32_t>(0x800000F1u));
  // The value -1 has every bit set, so the mask alone decides what changes: only the top bit is
  // added.
  t.SetColAttributes(-1, 0x80000000u);
  EXPECT_EQ(t.GetColAttrib(1), static_cast<int32_t>(0x80000FFFu));

  t.SetRowAttributes(5);
  EXPECT_EQ(t.GetRowAttrib(1), 5);
  EXPECT_EQ(t.GetRowAttrib(2), 5);
  t.SetRowAttributes(0, 0x4u);
  // 5 is binary 101. Clearing the bit of mask 4 leaves 1.
  EXPECT_EQ(t.GetRowAttrib(2), 1);
}

TEST(DataTableSetup, ScalesAndComment) {
  TDataTable t(nullptr);
  TableEvents ev;
  ev.Attach(t);
  t.SetMScaleType(1, stRatio);
  t.SetMScaleType(2, stNominal);
  t.SetMScaleType(1, static_cast<TMScaleType>(7));  // not a scale: ignored
  EXPECT_EQ(t.GetMScaleType(1), stRatio);
  // There is no column 2 in this table: the write above was ignored, and reading such a column
  // gives stUnknown.
  EXPECT_EQ(t.GetMScaleType(2), stUnknown);
  EXPECT_EQ(t.GetMScaleType(0), stUnknown);
  // Carriage return, line feed, tab and the 0x01 character are removed without a space in their
  // place, so the words on either side run together.
  t.SetFComment("line one\r\nline\ttwo\x01");
  EXPECT_EQ(t.Comment(), "line onelinetwo");
  // One event from the valid scale and one from the comment; the two rejected scale calls add
  // none.
  EXPECT_EQ(ev.Names(), (Names{"setup", "setup"}));
}

// ---------------------------------------------------------------- cell states

TEST(DataTableCellStates, SetCellStateFiresOnlyOnAChange) {
  TDataTable t(nullptr);
  t.Resize(2, 2);
  TableEvents ev;
  ev.Attach(t);
  t.SetCellState(2, 1, 0x44);
  t.SetCellState(2, 1, 0x44);
  t.SetCellState(3, 1, 0x44);
  EXPECT_EQ(ev.Names(), Names{"cellstate"});
  EXPECT_EQ(t.GetCellState(2, 1), 0x44);
  EXPECT_EQ(t.GetCellState(3, 1), 0);
}

TEST(DataTableCellStates, NumberEmptyAndImputedBits) {
  TDataTable t(nullptr);
  struct Case {
    uint8_t state;
    bool number, empty, imputed;
  };
  // The 0x02 bit alone means empty and 0x20 alone means imputed. A cell is a number only when both
  // 0x01 and 0x02 are clear, so 0xDC, which has neither, still counts as one.
  const Case cases[] = {{0x00, true, false, false}, {0x01, false, false, false}, {0x02, false, true, false},
                        {0x03, false, true, false}, {0x20, true, false, true},   {0xDC, true, false, false},
                        {0xFF, false, true, true}};
  for (const Case& k : cases) {
    t.SetCellState(1, 1, k.state);
    // The conversion to int makes a failure print a number; a uint8_t would be printed as a
    // character.
    EXPECT_EQ(t.GetIsNumber(1, 1), k.number) << int(k.state);
    EXPECT_EQ(t.GetIsEmpty(1, 1), k.empty) << int(k.state);
    EXPECT_EQ(t.GetIsImputed(1, 1), k.imputed) << int(k.state);
  }
  // A cell outside the table is neither a number nor empty, so a false answer from one test does
  // not imply the other.
  EXPECT_FALSE(t.GetIsNumber(2, 1));
  EXPECT_FALSE(t.GetIsEmpty(0, 1));
}

TEST(DataTableCellStates, SetIsEmptyAndImputedChangeOneBitThenFireOnChange) {
  TDataTable t(nullptr);
  // The bits 0x40 and 0x01 belong to neither setter below, and must still be there at the end.
  t.SetCellState(1, 1, 0x41);
  TableEvents ev;
  ev.Attach(t);
  t.SetIsEmpty(1, 1, true);
  EXPECT_EQ(t.GetCellState(1, 1), 0x43);
  t.SetIsEmpty(1, 1, true);  // unchanged byte: only OnChange
  t.SetIsImputed(1, 1, true);
  // Traced: 0x41 with 0x02 is 0x43, and adding 0x20 gives 0x63.
  EXPECT_EQ(t.GetCellState(1, 1), 0x63);
  t.SetIsEmpty(1, 1, false);
  t.SetIsImputed(1, 1, false);
  EXPECT_EQ(t.GetCellState(1, 1), 0x41);
  t.SetIsImputed(5, 5, true);  // outside: OnChange all the same
  // OnChangeCellState comes only when the byte changes, and before OnChange, which comes on each
  // call. Six calls, four of them with a changed byte, give ten events.
  EXPECT_EQ(ev.Names(), (Names{"cellstate", "change", "change", "cellstate", "change", "cellstate", "change",
                               "cellstate", "change", "change"}));
}

TEST(DataTableCellStates, ColumnRowAndBlockTests) {
  TDataTable t(nullptr);
  t.Resize(3, 3);
  t.SetCellState(2, 3, 0x40);
  t.SetCellState(3, 1, 0x05);
  // A match needs only one bit in common: the cell holds 0x40 and the mask 0xC0 contains it.
  EXPECT_TRUE(t.IfColHasCellState(2, 0xC0));
  EXPECT_FALSE(t.IfColHasCellState(1, 0xFF));
  EXPECT_FALSE(t.IfColHasCellState(2, 0x80));
  EXPECT_TRUE(t.IfColHasCellState(3, 0x04));
  EXPECT_FALSE(t.IfColHasCellState(4, 0xFF));
  EXPECT_TRUE(t.IfRowHasCellState(3, 0x40));
  EXPECT_TRUE(t.IfRowHasCellState(1, 0x01));
  EXPECT_FALSE(t.IfRowHasCellState(2, 0xFF));
  EXPECT_FALSE(t.IfRowHasCellState(0, 0xFF));
  // Four zeros stand for the whole table. The arguments are first column, first row, last column,
  // last row.
  EXPECT_TRUE(t.IfAnyCellHasCellState(0, 0, 0, 0, 0x40));
  // The block of columns 1..2 and rows 1..2 leaves out both marked cells, (2,3) and (3,1).
  EXPECT_FALSE(t.IfAnyCellHasCellState(1, 1, 2, 2, 0xFF));
  EXPECT_TRUE(t.IfAnyCellHasCellState(2, 2, 1, 3, 0x40));   // reversed columns
  EXPECT_TRUE(t.IfAnyCellHasCellState(3, 9, 3, -1, 0x04));  // rows clamped
  // Marked cells lie in this block, but neither state has the 0x02 bit, so being non-zero is not
  // enough.
  EXPECT_FALSE(t.IfAnyCellHasCellState(1, 1, 3, 3, 0x02));
}

// ---------------------------------------------------------------- the data matrix

TEST(DataTableMatrix, DirectMatrixChangesReachOnChange) {
  TDataTable t(nullptr);
  t.Resize(2, 2);
  TableEvents ev;
  ev.Attach(t);
  // Goes around the table. The event arrives through the hook the table keeps on the matrix, with
  // the table and not the matrix as Sender.
  t.DataMatrix()->SetVal(1, 2, 4.0);
  t.DataMatrix()->Fill(1.0);
  EXPECT_EQ(ev.log, (std::vector<TableEvents::Entry>{{"change", &t, {}}, {"change", &t, {}}}));
  EXPECT_EQ(t.GetElem(2, 2), 1.0);
}

// The table stores cell states apart from the matrix, so it has to repeat each exchange the sort
// reports. Otherwise states would stay behind while their values move.
TEST(DataTableMatrix, RowSortSwapsStatesInTheRangeOnly) {
  TDataTable t(nullptr);
  t.Resize(3, 3);
  const double key[] = {3, 1, 2};
  for (int32_t r = 1; r <= 3; ++r) {
    t.SetElem(1, r, key[r - 1]);
    // Column 1, row 2 gets 12, so each state tells which cell it came from.
    for (int32_t c = 1; c <= 3; ++c) t.SetCellState(c, r, static_cast<uint8_t>(10 * c + r));
  }
  TableEvents ev;
  ev.Attach(t);
  // Rows ordered by column 1, cells (and states) of columns 1..2 moved.
  t.DataMatrix()->SortRows(1, true, 1, 1, 2, 3);
  ASSERT_FALSE(ev.log.empty());
  // How many exchanges there are depends on the sort method, so the test checks what each entry
  // holds and not their number. The last entry is left out because it must be the closing
  // "change".
  for (size_t i = 0; i + 1 < ev.log.size(); ++i) {
    EXPECT_EQ(ev.log[i].name, "exchange");
    EXPECT_EQ(ev.log[i].sender, &t);
    EXPECT_EQ(ev.log[i].args[0], 2);
    EXPECT_EQ(ev.log[i].args[3], 1);
    EXPECT_EQ(ev.log[i].args[4], 2);
  }
  EXPECT_EQ(ev.log.back().name, "change");
  for (int32_t r = 1; r <= 3; ++r) EXPECT_EQ(t.GetElem(1, r), r);
  // Old rows in new order: 2, 3, 1.
  const int32_t from[] = {2, 3, 1};
  for (int32_t r = 1; r <= 3; ++r) {
    EXPECT_EQ(t.GetCellState(1, r), 10 + from[r - 1]);
    EXPECT_EQ(t.GetCellState(2, r), 20 + from[r - 1]);
    EXPECT_EQ(t.GetCellState(3, r), 30 + r);               // outside the range: stays
    EXPECT_EQ(t.GetRowName(r), "R-" + std::to_string(r));  // carry flag clear
  }
}

TEST(DataTableMatrix, ColumnSortSwapsStatesAndReportsExchanges) {
  TDataTable t(nullptr);
  t.Resize(2, 2);
  t.SetElem(1, 1, 9.0);
  t.SetElem(2, 1, 1.0);
  t.SetCellState(1, 1, 0x11);
  t.SetCellState(1, 2, 0x12);
  t.SetColName(1, "first");
  TableEvents ev;
  ev.Attach(t);
  // Sorts by row 1, with zeros for the whole extent. The keys 9 and 1 are out of order, so two
  // columns need exactly one exchange.
  t.DataMatrix()->SortCols(1, true, 0, 0, 0, 0);
  EXPECT_EQ(ev.log, (std::vector<TableEvents::Entry>{{"exchange", &t, {1, 1, 2, 1, 2}}, {"change", &t, {}}}));
  // Both states of the old column 1 move, not only the one in the key row.
  EXPECT_EQ(t.GetCellState(2, 1), 0x11);
  EXPECT_EQ(t.GetCellState(2, 2), 0x12);
  EXPECT_EQ(t.GetCellState(1, 1), 0);
  // Column names do not travel with the sorted cells.
  EXPECT_EQ(t.GetColName(1), "first");
}

TEST(DataTableMatrix, ExchangeDuringSortPassesOverIndicesOutsideTheTable) {
  TDataTable t(nullptr);
  t.Resize(2, 2);
  t.SetCellState(1, 1, 7);
  TableEvents ev;
  ev.Attach(t);
  // Column 5 does not exist, so no state moves, but the event is still passed on. State 7
  // therefore waits in cell (1,1) for the next call.
  t.ExchangeDuringSort(nullptr, 1, 1, 5, 1, 2);
  // The states are swapped over columns 1..2 only, while the event carries -3 and 99 exactly as
  // they were passed in.
  t.ExchangeDuringSort(nullptr, 2, 1, 2, -3, 99);  // range clamped to the columns
  EXPECT_EQ(t.GetCellState(1, 1), 0);
  EXPECT_EQ(t.GetCellState(1, 2), 7);
  EXPECT_EQ(ev.log, (std::vector<TableEvents::Entry>{{"exchange", &t, {1, 1, 5, 1, 2}},
                                                     {"exchange", &t, {2, 1, 2, -3, 99}}}));
}

TEST(DataTableMatrix, PercDoneFiresWithTheTableAsSender) {
  TDataTable t(nullptr);
  TableEvents ev;
  ev.Attach(t);
  rtl::TComponent other(nullptr);
  // The Sender given here is replaced: listeners see the table and not the component that reported
  // the progress.
  t.PercDone(&other, 42);
  EXPECT_EQ(ev.log, (std::vector<TableEvents::Entry>{{"percent", &t, {42}}}));
}

// ---------------------------------------------------------------- outside matrix

TEST(DataTableOutsideMatrix, AttachTakesSizeHooksEventsAndResetsScales) {
  TMatrix m(nullptr);
  m.Resize(4, 7);
  m.SetVal(3, 5, 2.5);
  int foreign = 0;
  m.OnChange = [&](rtl::TObject*) { ++foreign; };
  m.OnSortExchange = [&](rtl::TObject*, uint8_t, int32_t, int32_t, int32_t, int32_t) { ++foreign; };
  {
    TDataTable t(nullptr);
    t.SetMScaleType(1, stNominal);
    t.SetNominalID(1, 0, "kept");
    TableEvents ev;
    ev.Attach(t);
    t.AssignAnotherDataMatrix(&m);
    // OnResize comes twice here, with the same arguments, because the size differs from the
    // table's. The other five events follow once each, in this fixed order.
    EXPECT_EQ(ev.log, (std::vector<TableEvents::Entry>{{"resize", &t, {1, 1, 4, 7}},
                                                       {"resize", &t, {1, 1, 4, 7}},
                                                       {"change", &t, {}},
                                                       {"setup", &t, {}},
                                                       {"names", &t, {}},
                                                       {"attrib", &t, {}},
                                                       {"cellstate", &t, {}}}));
    EXPECT_TRUE(t.HasOutsideMatrix());
    EXPECT_EQ(t.DataMatrix(), &m);
    EXPECT_EQ(t.NrOfColumns(), 4);
    EXPECT_EQ(t.NrOfRows(), 7);
    EXPECT_EQ(t.GetColName(4), "C-4");
    EXPECT_EQ(t.GetRowName(7), "R-7");
    EXPECT_EQ(t.GetCellState(4, 7), 0);
    for (int32_t c = 1; c <= 4; ++c) EXPECT_EQ(t.GetMScaleType(c), stInterval);
    // Attaching set the scale back to interval, which hides identifiers, so it must be nominal
    // again before the kept one can be read.
    t.SetMScaleType(1, stNominal);
    EXPECT_EQ(t.GetNominalID(1, 0), "kept");  // identifiers stay
    EXPECT_EQ(t.GetElem(3, 5), 2.5);          // the values are M's, not copied

    ev.Clear();
    m.SetVal(1, 1, 8.0);  // written directly
    EXPECT_EQ(ev.log, (std::vector<TableEvents::Entry>{{"change", &t, {}}}));
    t.SetElem(2, 2, 6.0);
    EXPECT_EQ(m.GetVal(2, 2), 6.0);
    EXPECT_EQ(foreign, 0);  // the application's handlers were replaced
    t.SetNrRows(8);         // the table resizes the matrix it uses
    EXPECT_EQ(m.NrOfRows(), 8);
  }
  // The table is gone; M lives on with its values and without handlers.
  EXPECT_FALSE(m.OnChange);
  EXPECT_FALSE(m.OnSortExchange);
  EXPECT_EQ(m.GetVal(2, 2), 6.0);
  // Exercises exactly that write after the table is gone.
  m.SetVal(1, 1, 0.0);
}

TEST(DataTableOutsideMatrix, SameSizeFiresOnResizeOnce) {
  TMatrix m(nullptr);
  TDataTable t(nullptr);
  TableEvents ev;
  ev.Attach(t);
  t.AssignAnotherDataMatrix(&m);
  // Attaching fires OnResize even when the size stays 1 x 1, unlike Resize with unchanged counts,
  // which fires nothing.
  EXPECT_EQ(ev.Names(), (Names{"resize", "change", "setup", "names", "attrib", "cellstate"}));
  EXPECT_EQ(ev.log[0].args, (std::vector<int32_t>{1, 1, 1, 1}));
}

TEST(DataTableOutsideMatrix, SecondAttachReleasesTheFirstMatrixUntouched) {
  TMatrix m1(nullptr), m2(nullptr);
  m1.Resize(5, 5);
  m1.SetVal(5, 5, 55.0);
  m2.Resize(2, 3);
  TDataTable t(nullptr);
  t.AssignAnotherDataMatrix(&m1);
  t.AssignAnotherDataMatrix(&m2);
  EXPECT_FALSE(m1.OnChange);
  EXPECT_FALSE(m1.OnSortExchange);
  // The released matrix keeps its size and values.
  EXPECT_EQ(m1.NrOfColumns(), 5);
  EXPECT_EQ(m1.NrOfRows(), 5);
  EXPECT_EQ(m1.GetVal(5, 5), 55.0);
  EXPECT_TRUE(m2.OnChange);
  EXPECT_EQ(t.NrOfColumns(), 2);
  EXPECT_EQ(t.NrOfRows(), 3);
  TableEvents ev;
  ev.Attach(t);
  // A write to the released matrix must no longer show up as a change of the table.
  m1.SetVal(1, 1, 1.0);
  EXPECT_TRUE(ev.log.empty());
  // Attaching the same matrix again keeps it hooked.
  t.AssignAnotherDataMatrix(&m2);
  EXPECT_TRUE(m2.OnChange);
  ev.Clear();
  m2.SetVal(1, 1, 1.0);
  EXPECT_EQ(ev.Names(), Names{"change"});
}

TEST(DataTableOutsideMatrix, NilAndTheOwnMatrix) {
  TDataTable t(nullptr);
  TableEvents ev;
  ev.Attach(t);
  // A null pointer is ignored: the table keeps the matrix it has and fires nothing.
  t.AssignAnotherDataMatrix(nullptr);
  EXPECT_TRUE(ev.log.empty());
  TMatrix* own = t.DataMatrix();
  t.AssignAnotherDataMatrix(own);  // stays the table's own, freed with it
  EXPECT_EQ(t.DataMatrix(), own);
  // Passing in its own matrix must not turn it into an outside one, because ownership decides
  // whether the table frees it.
  EXPECT_FALSE(t.HasOutsideMatrix());
  ev.Clear();
  own->SetVal(1, 1, 3.0);
  EXPECT_EQ(ev.Names(), Names{"change"});
}

TEST(DataTableOutsideMatrix, MatrixFreedFirstIsForgottenAndNeverWritten) {
  // Held by pointer, so the test can choose which of the two dies first.
  auto m = std::make_unique<TMatrix>(nullptr);
  m->Resize(3, 4);
  m->SetVal(2, 2, 7.0);
  auto t = std::make_unique<TDataTable>(nullptr);
  t->AssignAnotherDataMatrix(m.get());
  t->SetColName(2, "kept");
  t->SetCellState(2, 2, 0x40);
  m.reset();  // the application frees the matrix while the table uses it
  EXPECT_EQ(t->DataMatrix(), nullptr);
  // Still true although the pointer is null, so code that wants to use the matrix has to test
  // DataMatrix() and not this flag.
  EXPECT_TRUE(t->HasOutsideMatrix());
  // Without a matrix the cells read 0.0 and writes are dropped; the rest of
  // the table stays usable.
  EXPECT_EQ(t->GetElem(2, 2), 0.0);
  t->SetElem(2, 2, 1.0);
  // The table's own row count still changes to 6 without a matrix to resize.
  t->SetNrRows(6);
  t->Clear();
  EXPECT_EQ(t->NrOfRows(), 6);
  EXPECT_EQ(t->GetElem(2, 2), 0.0);
  // Another matrix can be attached, and the table works with it.
  TMatrix m2(nullptr);
  m2.Resize(2, 2);
  m2.SetVal(2, 1, 5.0);
  t->AssignAnotherDataMatrix(&m2);
  EXPECT_EQ(t->DataMatrix(), &m2);
  EXPECT_EQ(t->GetElem(2, 1), 5.0);
  // Destroying the table touches only the matrix it still uses (the sanitizer
  // build would catch a write to the freed one).
  t.reset();
  EXPECT_FALSE(m2.OnChange);
  EXPECT_FALSE(m2.OnSortExchange);
}

TEST(DataTableOutsideMatrix, FreeingAReleasedMatrixOrAnOwnedOneLeavesTheTableAlone) {
  auto m1 = std::make_unique<TMatrix>(nullptr);
  TMatrix m2(nullptr);
  m2.Resize(2, 2);
  TDataTable t(nullptr);
  t.AssignAnotherDataMatrix(m1.get());
  t.AssignAnotherDataMatrix(&m2);
  // Only m1 is gone. If the table still reacted to its end, it would drop the pointer to m2, which
  // the next lines use.
  m1.reset();  // released before: the table no longer listens to it
  EXPECT_EQ(t.DataMatrix(), &m2);
  t.SetElem(1, 1, 4.0);
  EXPECT_EQ(m2.GetVal(1, 1), 4.0);

  // A matrix owned by the table's owner goes with the owner, before or after
  // the table: either order is safe.
  for (const bool matrixFirst : {true, false}) {
    // Leaves scope at the end of each pass and frees both components, so the order of destruction
    // is what the pass tests. The raw pointers below must not be deleted.
    rtl::TComponent owner(nullptr);
    TMatrix* owned = nullptr;
    TDataTable* table = nullptr;
    if (matrixFirst) {
      table = new TDataTable(&owner);
      owned = new TMatrix(&owner);  // deleted first (owners free last first)
    } else {
      owned = new TMatrix(&owner);
      // Created last and so freed first: here the table has to unhook a matrix that is still
      // alive.
      table = new TDataTable(&owner);
    }
    table->AssignAnotherDataMatrix(owned);
    EXPECT_EQ(table->DataMatrix(), owned);
  }
}

// ---------------------------------------------------------------- clearing

TEST(DataTableClear, KeepsTheSizeAndResetsEverything) {
  TDataTable t(nullptr);
  LoadPlaces(t, 2, 3);
  t.SetColName(1, "x");
  t.SetRowName(3, "y");
  t.SetColAttrib(2, 5);
  t.SetRowAttrib(1, 6);
  t.SetCellState(2, 2, 0xFF);
  t.SetMScaleType(2, stNominal);
  t.SetNominalID(2, 3, "id");
  t.SetFComment("note");
  TableEvents ev;
  ev.Attach(t);
  t.Clear();
  // One event of each kind whatever was set before, with OnChange first and OnChangeSetup last.
  // Attaching a matrix uses a different order. There is no "resize", as the size is kept.
  EXPECT_EQ(ev.Names(), (Names{"change", "names", "attrib", "cellstate", "setup"}));
  EXPECT_EQ(t.NrOfColumns(), 2);
  EXPECT_EQ(t.NrOfRows(), 3);
  for (int32_t c = 1; c <= 2; ++c) {
    EXPECT_EQ(t.GetColName(c), "C-" + std::to_string(c));
    EXPECT_EQ(t.GetColAttrib(c), 0);
    EXPECT_EQ(t.GetMScaleType(c), stInterval);
    EXPECT_EQ(t.CountNominalIDs(c), 0);
    for (int32_t r = 1; r <= 3; ++r) {
      EXPECT_EQ(t.GetElem(c, r), 0.0);
      EXPECT_EQ(t.GetCellState(c, r), 0);
    }
  }
  EXPECT_EQ(t.GetRowName(3), "R-3");
  EXPECT_EQ(t.GetRowAttrib(1), 0);
  EXPECT_EQ(t.Comment(), "");
}

// ---------------------------------------------------------------- assignment

TEST(DataTableAssign, CopiesContentsAndHandlersButFiresNothing) {
  TDataTable a(nullptr), b(nullptr);
  LoadPlaces(a, 3, 2);
  a.SetFComment("source");
  a.SetColName(2, "two");
  a.SetRowName(2, "second");
  a.SetColAttrib(3, -9);
  a.SetRowAttrib(1, 11);
  a.SetMScaleType(3, stOrdinal);
  a.SetNominalID(3, 2, "mid");
  a.SetCellState(2, 2, 0x22);
  TableEvents ev;
  ev.Attach(a);
  int exported = 0;
  // Set apart from Attach, which does not cover this handler.
  a.OnExportText = [&](rtl::TObject*, int32_t, int32_t, std::string&) { ++exported; };

  b.Assign(&a);
  EXPECT_TRUE(ev.log.empty());
  EXPECT_EQ(b.NrOfColumns(), 3);
  EXPECT_EQ(b.NrOfRows(), 2);
  EXPECT_EQ(b.Comment(), "source");
  EXPECT_EQ(b.GetColName(2), "two");
  EXPECT_EQ(b.GetRowName(2), "second");
  EXPECT_EQ(b.GetColAttrib(3), -9);
  EXPECT_EQ(b.GetRowAttrib(1), 11);
  EXPECT_EQ(b.GetMScaleType(3), stOrdinal);
  EXPECT_EQ(b.GetNominalID(3, 2), "mid");
  EXPECT_EQ(b.GetCellState(2, 2), 0x22);
  EXPECT_EQ(b.GetElem(2, 1), 21.0);
  ASSERT_TRUE(b.OnExportText);
  std::string text;
  // Calls the copied handler directly through b. It raises the same counter that a's handler
  // would, as both refer to the same variable.
  b.OnExportText(&b, 0, 0, text);
  EXPECT_EQ(exported, 1);

  // Both tables call the same handlers, each as its own Sender; b's matrix
  // reports to b, and the two matrices are separate.
  EXPECT_NE(b.DataMatrix(), a.DataMatrix());
  b.DataMatrix()->SetVal(1, 1, 0.5);
  b.SetColName(1, "b");
  a.SetColName(1, "a");
  EXPECT_EQ(ev.log,
            (std::vector<TableEvents::Entry>{{"change", &b, {}}, {"names", &b, {}}, {"names", &a, {}}}));
  // Still 10 * 1 + 1: the 0.5 went into b's matrix only.
  EXPECT_EQ(a.GetElem(1, 1), 11.0);
}

TEST(DataTableAssign, FromATableWithAnOutsideMatrixKeepsTheReceiverOwning) {
  TMatrix m(nullptr);
  m.Resize(2, 2);
  m.SetVal(2, 2, 4.0);
  // Held by pointer, so that a can be destroyed while both m and b live on.
  auto a = std::make_unique<TDataTable>(nullptr);
  a->AssignAnotherDataMatrix(&m);
  TDataTable b(nullptr);
  TableEvents evB;
  evB.Attach(b);
  b.Assign(a.get());
  EXPECT_FALSE(b.HasOutsideMatrix());
  EXPECT_NE(b.DataMatrix(), &m);
  EXPECT_EQ(b.GetElem(2, 2), 4.0);
  // Handlers were copied from a (none): attach again and check that b's
  // matrix reports to b and M still to a.
  evB.Attach(b);
  TableEvents evA;
  evA.Attach(*a);
  b.DataMatrix()->SetVal(1, 1, 1.0);
  m.SetVal(1, 1, 2.0);
  EXPECT_EQ(evB.log, (std::vector<TableEvents::Entry>{{"change", &b, {}}}));
  EXPECT_EQ(evA.log, (std::vector<TableEvents::Entry>{{"change", a.get(), {}}}));
  a.reset();
  EXPECT_FALSE(m.OnChange);
  EXPECT_EQ(b.GetElem(2, 2), 4.0);  // b's own matrix is untouched
}

TEST(DataTableAssign, UnsuitablePartnersRaiseTheConversionError) {
  TDataTable t(nullptr);
  TMatrix m(nullptr);
  // The counterpart of Message for the conversion error, which is a different exception type; a
  // call that raises nothing gives a text that fails the comparison.
  auto message = [](const std::function<void()>& f) -> std::string {
    try {
      f();
    } catch (const rtl::EConvertError& e) {
      return e.what();
    }
    return "no EConvertError";
  };
  // The text names the source class first and the receiver second. The next line swaps the two
  // objects, and the names swap with them.
  EXPECT_EQ(message([&] { t.Assign(&m); }), "Cannot assign a TMatrix to a TDataTable");
  EXPECT_EQ(message([&] { m.Assign(&t); }), "Cannot assign a TDataTable to a TMatrix");
  EXPECT_EQ(message([&] { t.Assign(nullptr); }), "Cannot assign a nil to a TDataTable");
  // AssignTo hands the copy to another table.
  TDataTable u(nullptr);
  t.SetColName(1, "via AssignTo");
  // Here the source is the object called and the receiver is the argument, the reverse of Assign.
  t.AssignTo(&u);
  EXPECT_EQ(u.GetColName(1), "via AssignTo");
}

}  // namespace
}  // namespace orvo
