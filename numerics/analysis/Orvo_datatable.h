// The data table: a set of measured data held as a numeric matrix of cells
// addressed (column, row) from 1 (a column is a variable, a row an object),
// with a name and a 32-bit attribute for every column and row, a measurement
// scale and up to 151 nominal value identifiers for every column, a state
// byte for every cell and a free comment. The numbers live in a TMatrix that
// the table either creates and owns or takes over from the application.
// Implementation: Orvo_datatable.cpp (life cycle, the data matrix, size,
// clearing and assignment), Orvo_datatable_cells.cpp (cells, nominal
// identifiers, names, attributes, scales, cell states); the member blocks
// marked below have topic files of their own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/Orvo_dstruct.h"
#include "base/Orvo_orvobase.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_classes.h"

namespace orvo {

class EOrvoDataTableError : public EOrvoError {
  using EOrvoError::EOrvoError;
};

// The measurement scale of a column. Categorical columns are those of scale
// nominal or ordinal (their cell value is the slot of an identifier), numeric
// columns those of scale interval or ratio.
enum TMScaleType : uint8_t { stUnknown, stNominal, stOrdinal, stInterval, stRatio };
inline constexpr std::string_view MScaleTypeNames[] = {"Unknown", "Nominal", "Ordinal", "Interval", "Ratio"};
static_assert(std::size(MScaleTypeNames) == stRatio + 1);

// A column or row name: at most 50 characters.
using TDTNameStr = TNameStr;

// One nominal value identifier: at most 10 characters. A longer text is cut
// to its first 10 characters when it is stored.
class TNominalIDStr {
 public:
  static constexpr std::size_t MaxLength = 10;

  TNominalIDStr() = default;
  template <class S>
  requires std::is_convertible_v<const S&, std::string_view> TNominalIDStr(const S& text)
      : FText(Cut(text)) {}  // implicit, like a string

  template <class S>
  requires std::is_convertible_v<const S&, std::string_view> TNominalIDStr& operator=(const S& text) {
    FText = Cut(text);
    return *this;
  }

  const std::string& str() const noexcept { return FText; }
  operator std::string_view() const noexcept { return FText; }
  std::size_t size() const noexcept { return FText.size(); }
  bool empty() const noexcept { return FText.empty(); }

  friend bool operator==(const TNominalIDStr& a, const TNominalIDStr& b) noexcept {
    return a.FText == b.FText;
  }
  friend bool operator==(const TNominalIDStr& a, std::string_view b) noexcept { return a.FText == b; }
  friend bool operator==(const TNominalIDStr& a, const char* b) noexcept { return a.FText == b; }
  friend bool operator==(const TNominalIDStr& a, const std::string& b) noexcept { return a.FText == b; }

 private:
  static std::string Cut(std::string_view text) { return std::string(text.substr(0, MaxLength)); }
  std::string FText;
};

// The comparison of FindCells: a value v against Threshold1 (and for the two
// range modes Threshold2): v < T1, v > T1, v <= T1, v >= T1, v = T1, v <> T1,
// T1 <= v <= T2, v < T1 or v > T2.
enum TCompareMode : uint8_t { cmLT, cmGT, cmLE, cmGE, cmEQ, cmNE, cmInRange, cmOutOfRange };
inline constexpr std::string_view IDS_COMPAREMODE[] = {"cmLT", "cmGT", "cmLE",      "cmGE",
                                                       "cmEQ", "cmNE", "cmInRange", "cmOutOfRange"};
static_assert(std::size(IDS_COMPAREMODE) == cmOutOfRange + 1);

// A change of the table's size, with the counts before and after.
using TDataTableResizeEvent = std::function<void(rtl::TObject* Sender, int32_t OldColumns, int32_t OldRows,
                                                 int32_t NewColumns, int32_t NewRows)>;

// A table of NrOfColumns x NrOfRows cells (1 x 1 after creation). Reads
// outside the table give neutral values (0.0, 0, empty, false, stUnknown,
// -1), writes there are ignored; no index error raises.
//
// Cell state byte, 0 for a new cell: bit 0x01 excludes the cell from the
// numbers like an empty cell, 0x02 marks it empty, 0x20 imputed, 0x40 and
// 0x80 are the two marks of the marking operations; 0x04, 0x08 and 0x10 are
// free for the application. A cell "is a number" (valid) when neither 0x01
// nor 0x02 is set.
//
// Events fire only when assigned, always with the table as Sender:
// OnChange (cell contents), OnChangeSetup (comment, scales, nominal
// identifiers), OnChangeNames, OnChangeAttrib, OnChangeCellState, OnResize
// (size, with old and new counts), OnSortExchange (one swap of a sort of the
// data matrix), OnPercentDone (only through PercDone). OnExportText is stored
// and copied; the table itself never fires it.
//
// The data matrix: the table's own TMatrix (created with it, freed with it)
// until the application attaches one of its own with AssignAnotherDataMatrix.
// The table then uses that matrix in place and never frees it; it takes over
// the matrix's OnChange and OnSortExchange for as long as it uses the matrix
// and clears both when it lets the matrix go. The application keeps such a
// matrix alive while the table uses it and does not resize it behind the
// table's back. Changes made to the data matrix directly reach OnChange.
// Should the application free the attached matrix all the same, the table
// (registered for its free notification) forgets it: DataMatrix() is then
// nil, cells read 0.0 and writes to cells are dropped, until another matrix
// is attached. Names, attributes, settings and states stay usable.
class TDataTable : public rtl::TComponent {
  RTL_DECLARE_CLASS(TDataTable)

 public:
  // The cell state bits with a meaning of their own.
  static constexpr uint8_t StateExcluded = 0x01;
  static constexpr uint8_t StateEmpty = 0x02;
  static constexpr uint8_t StateImputed = 0x20;
  static constexpr uint8_t StateMark1 = 0x40;
  static constexpr uint8_t StateMark2 = 0x80;
  // Nominal identifier slots per column: 0..MaxNominalSlot.
  static constexpr int32_t MaxNominalSlot = 150;
  static constexpr int32_t NrOfNominalSlots = MaxNominalSlot + 1;

  // 1 x 1 holding 0.0 in state 0, named C-1 and R-1, attributes 0, scale
  // stInterval with all slots free, empty comment, no handlers. A failed
  // allocation raises EOrvoDataTableError "failed to initialize (out of
  // memory)".
  explicit TDataTable(rtl::TComponent* AOwner);
  // Frees the own matrix, or releases an attached one (its OnChange and
  // OnSortExchange cleared, the matrix left alive).
  ~TDataTable() override;

  rtl::TNotifyEvent OnChange;
  rtl::TNotifyEvent OnChangeSetup;
  rtl::TNotifyEvent OnChangeNames;
  rtl::TNotifyEvent OnChangeCellState;
  rtl::TNotifyEvent OnChangeAttrib;
  TOnPercentDoneEvent OnPercentDone;
  TDataTableResizeEvent OnResize;
  TSortExchgEvent OnSortExchange;
  TExportTextEvent OnExportText;

  // ---- the data matrix ----
  // The current data matrix (own or attached); the pointer itself cannot be
  // replaced through it.
  TMatrix* DataMatrix() const noexcept { return FData; }
  // True while the data matrix belongs to the application.
  bool HasOutsideMatrix() const noexcept { return FOutsideMatrix; }
  // Makes Mat the data matrix, in place and without copying: the table takes
  // Mat's size (OnResize when it changes; the previous matrix is not
  // resized), frees its own matrix or releases the previously attached one,
  // hooks Mat's OnChange and OnSortExchange (replacing the application's
  // handlers there), sets every column's scale to stInterval (identifiers
  // stay), then fires OnResize(old, new) whatever the sizes, OnChange,
  // OnChangeSetup, OnChangeNames, OnChangeAttrib and OnChangeCellState.
  // A nil Mat does nothing. Passing the table's own matrix keeps it owned.
  void AssignAnotherDataMatrix(TMatrix* Mat);
  // The handler on the data matrix's OnChange: fires OnChange.
  void DataHasChanged(rtl::TObject* Sender);
  // The handler on the data matrix's OnSortExchange, called for every swap of
  // its column sort (ExchgWhat 1) or row sort (any other value): swaps the
  // state bytes of the two columns in rows first..last (of the two rows in
  // columns first..last) and, while the sort carry flag is set, their
  // attributes, names and (columns) settings; then fires OnSortExchange with
  // the values unchanged. Indices outside the table are passed over.
  void ExchangeDuringSort(rtl::TObject* Sender, uint8_t ExchgWhat, int32_t index1, int32_t index2,
                          int32_t first, int32_t last);
  // Fires OnPercentDone(Self, Percent); no operation of the table calls it.
  void PercDone(rtl::TObject* Sender, int32_t Percent);

  // The five change notifications: each fires its event when assigned.
  void ChangedData();        // OnChange
  void ChangedSetup();       // OnChangeSetup
  void ChangedNames();       // OnChangeNames
  void ChangedAttrib();      // OnChangeAttrib
  void ChangedCellStates();  // OnChangeCellState

  // ---- size ----
  int32_t NrOfColumns() const noexcept { return FNrOfColumns; }
  int32_t NrOfRows() const noexcept { return FNrOfRows; }
  // Setters of NrOfColumns and NrOfRows, and both at once. The current size
  // or a count below 1 changes nothing and fires nothing. Otherwise the
  // overlap keeps its values, names, attributes, settings and states; new
  // columns are named C-<index> with attribute 0, scale stInterval and all
  // slots free, new rows R-<index> with attribute 0, new cells 0.0 in state
  // 0. The data matrix's change notifications do not reach OnChange; only
  // OnResize(old columns, old rows, new columns, new rows) fires. A failed
  // allocation raises EOrvoDataTableError "not enough memory on heap" (the
  // matrix's own failure raises EOrvoMatrixError), the table unchanged.
  void SetNrCols(int32_t n);
  void SetNrRows(int32_t n);
  void SetNrOfColumns(int32_t n) { SetNrCols(n); }
  void SetNrOfRows(int32_t n) { SetNrRows(n); }
  void Resize(int32_t NewColumns, int32_t NewRows);

  // ---- index ranges (LoCol, LoRow, HiCol, HiRow in range-taking operations) ----
  // (0, 0) becomes (1, count), result 0. Otherwise each bound outside
  // 1..count is clamped (result -1) and a reversed pair exchanged, which only
  // the row form reports (-1).
  int32_t MakeValidColRange(int32_t& Lo, int32_t& Hi) const noexcept;
  int32_t MakeValidRowRange(int32_t& Lo, int32_t& Hi) const noexcept;

  // ---- cells ----
  // The matrix value; in a categorical column rounded to an integer (halves
  // to even; NaN and infinities pass unchanged). 0.0 outside the table.
  double GetElem(int32_t Col, int32_t Row) const;
  // Stores Value as given (also in categorical columns); the matrix's change
  // notification and then the table itself fire OnChange (twice in all).
  void SetElem(int32_t Col, int32_t Row, double Value);
  // The identifier that a cell of a categorical column holds: the slot of
  // its rounded value (empty when free), or for a value outside 0..150 its
  // decimal text cut to 10 characters. Empty for other columns.
  TNominalIDStr GetElemNominal(int32_t Col, int32_t Row) const;
  // Writes the slot of ID (found ignoring case) as the cell value, as SetElem
  // does. An identifier not yet there (or any identifier in a column that is
  // not categorical) goes into the first free slot, without changing the
  // scale or firing OnChangeSetup; with no slot free, EOrvoDataTableError
  // "number of available nominal values exceeded", the cell unchanged.
  void SetElemNominal(int32_t Col, int32_t Row, const TNominalIDStr& ID);

  // ---- nominal identifiers (slots 0..150) ----
  // The lowest slot holding ID (IgnoreCase: ASCII letters lower-cased on
  // both sides); -1 for an invalid column, an empty ID, a column that is not
  // categorical or no match.
  int32_t OrdinalOfNominalID(int32_t Col, const TNominalIDStr& ID, bool IgnoreCase) const;
  // The slot of ID if present (ignoring case), changing nothing. Otherwise ID
  // goes into the lowest free slot, the column becomes nominal and
  // OnChangeSetup fires; -1 when no slot is free or the column is invalid.
  int32_t AddNominalID(int32_t Col, const TNominalIDStr& ID);
  // A non-empty ID is stored only in a categorical column; an empty one
  // frees the slot in any column. OnChangeSetup fires for every valid column
  // and slot.
  void SetNominalID(int32_t Col, int32_t Slot, const TNominalIDStr& ID);
  // Empty when the column is not categorical.
  TNominalIDStr GetNominalID(int32_t Col, int32_t Slot) const;
  // Frees all slots (scale kept); OnChangeSetup.
  void ClearNominalIDs(int32_t Col);
  // Occupied slots, whatever the scale.
  int32_t CountNominalIDs(int32_t Col) const;
  // The 1-based indices of the categorical columns, ascending.
  TIntArray ListOfCategorialVars() const;

  // ---- names, attributes, scales, comment ----
  TDTNameStr GetColName(int32_t Col) const;
  void SetColName(int32_t Col, const TDTNameStr& Name);  // OnChangeNames
  TDTNameStr GetRowName(int32_t Row) const;
  void SetRowName(int32_t Row, const TDTNameStr& Name);  // OnChangeNames
  // The greatest name length among all columns (rows).
  int32_t MaxColNameLength() const noexcept;
  int32_t MaxRowNameLength() const noexcept;

  int32_t GetColAttrib(int32_t Col) const noexcept;
  void SetColAttrib(int32_t Col, int32_t Attrib);  // OnChangeAttrib
  int32_t GetRowAttrib(int32_t Row) const noexcept;
  void SetRowAttrib(int32_t Row, int32_t Attrib);  // OnChangeAttrib
  // Every column (row) gets Attrib; with a Mask, every attribute a becomes
  // (a and not Mask) or (Attrib and Mask). OnChangeAttrib once.
  void SetColAttributes(int32_t Attrib);
  void SetColAttributes(int32_t Attrib, uint32_t Mask);
  void SetRowAttributes(int32_t Attrib);
  void SetRowAttributes(int32_t Attrib, uint32_t Mask);

  // stUnknown for an invalid column.
  TMScaleType GetMScaleType(int32_t Col) const noexcept;
  // Stores the scale (identifiers and values stay); OnChangeSetup. A value
  // outside TMScaleType is ignored.
  void SetMScaleType(int32_t Col, TMScaleType Scale);

  const std::string& Comment() const noexcept { return FComment; }
  // Setter of Comment: control characters removed; OnChangeSetup.
  void SetFComment(const std::string& Value);
  void SetComment(const std::string& Value) { SetFComment(Value); }

  // ---- cell states ----
  uint8_t GetCellState(int32_t Col, int32_t Row) const noexcept;
  // OnChangeCellState, only when the byte changes.
  void SetCellState(int32_t Col, int32_t Row, uint8_t State);
  bool GetIsEmpty(int32_t Col, int32_t Row) const noexcept;    // bit 0x02
  bool GetIsImputed(int32_t Col, int32_t Row) const noexcept;  // bit 0x20
  bool GetIsNumber(int32_t Col, int32_t Row) const noexcept;   // neither 0x01 nor 0x02
  // Set or clear the bit through SetCellState, then fire OnChange in every
  // case (also for a cell outside the table).
  void SetIsEmpty(int32_t Col, int32_t Row, bool Value);
  void SetIsImputed(int32_t Col, int32_t Row, bool Value);
  // Whether the OR of the state bytes of the column (row, block) has a bit
  // of Mask; false for an invalid index. The block is normalised by
  // MakeValidColRange and MakeValidRowRange.
  bool IfColHasCellState(int32_t Col, uint8_t Mask) const noexcept;
  bool IfRowHasCellState(int32_t Row, uint8_t Mask) const noexcept;
  bool IfAnyCellHasCellState(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                             uint8_t Mask) const noexcept;

  // ---- clearing and assignment ----
  // Keeps the size: default names, states and attributes 0, scales
  // stInterval with all slots free, empty comment, cells 0.0 (OnChange
  // through the matrix); then OnChangeNames, OnChangeAttrib,
  // OnChangeCellState, OnChangeSetup.
  void Clear();
  // From a TDataTable: comment, size, sort carry flag, the data matrix's
  // contents (the matrix's own Assign into this table's current matrix),
  // names, attributes, settings, states and the nine handlers (copied as
  // values). The data matrix stays this table's, hooked to this table, and
  // the ownership stays as it was. No event. Other sources: the framework's
  // conversion error.
  void Assign(const rtl::TPersistent* Source) override;
  void AssignTo(rtl::TPersistent* Dest) const override;

  // ===================================================================== editing,
  // sorting and searching (Orvo_datatable_edit.cpp)
  //
  // "Holding the data events" below: the data matrix's OnChange handler and
  // the table's own OnChange are put aside while the operation runs and put
  // back afterwards, so OnChange does not fire meanwhile; other events are
  // not held unless stated. Values moved "through the accessors" are read
  // with GetElem and written with SetElem (categorical values are rounded on
  // the way).

  // Inserts an empty row at Row (1..NrOfRows+1, otherwise nothing): the data
  // events held, SetNrRows(+1) (OnResize), the rows from Row on move down one
  // place (names and attributes through their setters, values through the
  // accessors, states through SetCellState, each with its own event); row
  // Row gets an empty name, attribute 0, values 0.0 and states 0. Then
  // OnChangeSetup.
  void InsertRow(int32_t Row);
  // Removes row Row (1..NrOfRows, at least two rows, otherwise nothing): the
  // rows after it move up as InsertRow moves them, SetNrRows(-1), then
  // OnChangeSetup; the data events are held.
  void RemoveRow(int32_t Row);
  // Inserts an empty column at Col (1..NrOfColumns+1, otherwise nothing):
  // the data events and OnChangeSetup held, SetNrCols(+1), the columns from
  // Col on move right (attribute, name and scale through their setters, the
  // identifiers through GetNominalID/SetNominalID, so a column that is not
  // categorical arrives with all slots free, values through the accessors,
  // states); column Col gets attribute 0, an empty name, stInterval with all
  // slots free, values 0.0 and states 0. Then OnChangeSetup.
  void InsertColumn(int32_t Col);
  // Removes column Col (1..NrOfColumns, at least two columns, otherwise
  // nothing), moving the later columns left as InsertColumn does, except
  // that the identifiers move only with a categorical column (another one
  // keeps, in its new place, the slots that stood there). Then OnChangeSetup.
  void RemoveColumn(int32_t Col);
  // Removes rows Lo..Hi ((0, 0): all; a reversed pair is exchanged) and
  // returns their number; the later rows move up (names, attributes and
  // states directly, values through the accessors), Resize (OnResize), then
  // OnChangeSetup, the data events held. -1, nothing changed, for a bound
  // outside 1..NrOfRows or a removal that would leave no row.
  int32_t RemoveRows(int32_t Lo, int32_t Hi);
  // Remove the columns of Lo..Hi ((0, 0): all; reversed: none) that have a
  // cell with a bit of Mask (IfColHasCellState), or that have none; the
  // remaining columns close up with their names, attributes, settings,
  // values (through the accessors) and states, Resize (OnResize), then
  // OnChangeSetup. Result: the number removed; 0 when none qualifies
  // (nothing changes, no event); -1, nothing changed, for a bound outside
  // 1..NrOfColumns or a removal that would leave no column.
  int32_t RemoveMarkedColumns(int32_t Lo, int32_t Hi, uint8_t Mask);
  int32_t RemoveUnmarkedColumns(int32_t Lo, int32_t Hi, uint8_t Mask);
  // The same for rows (IfRowHasCellState).
  int32_t RemoveMarkedRows(int32_t Lo, int32_t Hi, uint8_t Mask);
  int32_t RemoveUnmarkedRows(int32_t Lo, int32_t Hi, uint8_t Mask);

  // Exchange two columns (rows) completely: values (the matrix's own
  // exchange, its OnChange detached), attributes, names, settings (columns)
  // and states (through SetCellState); then OnChange, OnChangeCellState,
  // OnChangeAttrib, OnChangeNames and OnChangeSetup. An index outside the
  // table does nothing.
  void ExchangeColumns(int32_t Col1, int32_t Col2);
  void ExchangeRows(int32_t Row1, int32_t Row2);
  // Reverse the order of the columns (rows) by exchanges (each with its
  // events), then the five events once more.
  void MirrorColumns();
  void MirrorRows();

  // Turns the table into a list of one value per row: NrOfColumns x NrOfRows
  // rows, the cells column by column, in the columns [(column)] [(col.
  // index), (row index)] (data). ColId adds a nominal column whose
  // identifier for source column c ("c:name", cut to 10 characters) sits in
  // slot c-1; Indices adds the source column and row of every value. The
  // data column gets the highest scale of the table (FindHighestMLevel); row
  // k takes the name and attribute of its source row and the data cell the
  // source cell's state. The data events are held; OnResize, then
  // OnChangeSetup.
  void Serialize(bool ColId, bool Indices);
  // The highest (lowest) scale among the columns LoCol..HiCol (normalised),
  // starting from stNominal (stRatio), so stUnknown never lowers the highest.
  TMScaleType FindHighestMLevel(int32_t LoCol, int32_t HiCol) const;
  TMScaleType FindLowestMLevel(int32_t LoCol, int32_t HiCol) const;

  // Sort the columns (rows) of the range by their values in row KeyRow
  // (column KeyCol): the data matrix's own comb sort, whose every exchange
  // moves the states within the range and, with CarryNames (kept as the
  // sort carry flag), the names, attributes and (columns) settings, and
  // fires OnSortExchange. OnChange (from the matrix) at the end, then with
  // CarryNames OnChangeNames and OnChangeAttrib.
  void SortCols(int32_t KeyRow, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                bool CarryNames);
  void SortRows(int32_t KeyCol, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                bool CarryNames);
  // Comb sorts of the rows LoRow..HiRow (columns LoCol..HiCol) by attribute
  // (signed) or by name (bytewise, or ASCII case ignored). An exchange moves
  // names, attributes and (columns) settings completely and the values (the
  // matrix's GetVal/SetVal, whose notifications reach OnChange) and states
  // within the other range, then fires OnSortExchange(2, i, j, LoCol, HiCol)
  // for rows, (1, i, j, LoRow, HiRow) for columns. At the end OnChange, then
  // OnChangeNames or OnChangeAttrib. A range of one item does nothing.
  void SortRowAttributes(bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow);
  void SortRowNames(bool Ascending, bool IgnoreCase, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                    int32_t HiRow);
  void SortRowNames(bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow);
  void SortColAttributes(bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow);
  void SortColNames(bool Ascending, bool IgnoreCase, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                    int32_t HiRow);
  void SortColNames(bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow);

  // The lowest column (row) whose name equals Name, both without leading
  // and trailing blanks and with ASCII letters upper-cased; 0 for none.
  int32_t FindColIndex(const TDTNameStr& Name) const;
  int32_t FindRowIndex(const TDTNameStr& Name) const;
  // Lists the cells of the block whose raw value meets Mode (states and
  // scales ignored), column by column: Cells[0][k] the column, Cells[1][k]
  // the row of hit k. Result: the number of hits; -2 when a hit beyond the
  // 10000th was found (10000 are kept); -1 for a Mode outside TCompareMode.
  // Cells always ends with two rows of exactly the stored hits.
  int32_t FindCells(double Threshold1, double Threshold2, TCompareMode Mode, int32_t LoCol, int32_t LoRow,
                    int32_t HiCol, int32_t HiRow, TInt2DArray& Cells) const;

  // Whether every raw value of the column (row) equals that of its row 1
  // (column 1), which goes to Value; false for an invalid index (Value
  // untouched).
  bool IsConstantColumn(int32_t Col, double& Value) const;
  bool IsConstantColumn(int32_t Col) const;
  bool IsConstantRow(int32_t Row, double& Value) const;
  bool IsConstantRow(int32_t Row) const;
  // Whether the column's raw values take exactly two distinct values, which
  // go to Value1 < Value2 (when more occur, the first two; for a constant
  // column both are its value). Fewer than two rows: false with both 0.0;
  // an invalid column reads as all 0.0.
  bool CheckDichotomousColumn(int32_t Col, double& Value1, double& Value2) const;
  bool IsDichotomousColumn(int32_t Col) const;

  // Whole-table state operations, each firing OnChangeCellState once: every
  // state := State; bits 0x40 and 0x80 cleared; state xor Mask; bits 0x40
  // and 0x80 exchanged.
  void SetAllCellStates(uint8_t State);
  void UnmarkAllCells();
  void InvertCellStates(uint8_t Mask);
  void ExchangeMarkings();
  // Every state s of the block := s Op State (loAND, loOR, loXOR, and with
  // the complement of State for loANDNot, loORNot, loXORNot; another Op
  // changes nothing); OnChangeCellState once in every case.
  void SetCellStates(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, uint8_t State, TLogicOp Op);
  // Cells of the row (column) with a bit of Mask; 0 for an invalid index.
  int32_t CountMarkedCellsInRow(int32_t Row, uint8_t Mask) const;
  int32_t CountMarkedCellsInColumn(int32_t Col, uint8_t Mask) const;
  // Writes Value into every cell with a bit of Mask and returns their
  // number; OnChange once when there was at least one.
  int32_t FillMarkedCells(double Value, uint8_t Mask);
  // ===================================================================== end of editing

  // ===================================================================== statistics,
  // checksums and contingency tables (Orvo_datatable_stats.cpp)
  //
  // Cells: valid (neither state bit 0x01 nor 0x02), numeric (valid, in a
  // column of scale stInterval or stRatio), marked for Mask (numeric with a
  // state bit of Mask and $FC: bits 0x01 and 0x02 of Mask select nothing).
  // Blocks (LoCol, LoRow, HiCol, HiRow) are normalised by MakeValidColRange
  // and MakeValidRowRange ((0, 0, 0, 0): the whole table) and visited column
  // by column; raw values unless stated, double sums. Floating-point faults
  // of the data raise the run-time library's exceptions.

  int32_t CountNumCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
  int32_t CountValidCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
  // State bit 0x02 (0x20) set, any scale.
  int32_t CountEmptyCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
  int32_t CountImputedCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
  // Sums (of squares); NumData := the number of cells summed.
  double SumOfNumCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, int32_t& NumData) const;
  double SumOfMarkedCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, uint8_t Mask,
                          int32_t& NumData) const;
  double SumOfSquaredNumCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                              int32_t& NumData) const;
  double SumOfSquaredMarkedCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, uint8_t Mask,
                                 int32_t& NumData) const;
  // The number of cells; Mean (0 for none) and Variance: 1.0 for fewer than
  // three cells, otherwise (sum of squares - sum^2/n)/(n - 1), at least 0.
  int32_t MeanVarOfNumCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Mean,
                            double& Variance) const;
  int32_t MeanVarOfMarkedCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, uint8_t Mask,
                               double& Mean, double& Variance) const;
  // The number of cells and their extremes; with none, Min = 1.7e38 and
  // Max = -1.7e38. The marked form takes valid cells of any scale with a
  // bit of Mask and $FC; the valid form rounds categorical values.
  int32_t MinMaxOfNumCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Min,
                           double& Max) const;
  int32_t MinMaxOfMarkedCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, uint8_t Mask,
                              double& Min, double& Max) const;
  int32_t MinMaxOfValidCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Min,
                             double& Max) const;
  // Quartiles at (n + 1)/4, (n + 1)/2, 3(n + 1)/4 of the sorted values
  // (interpolated; clamped to the extremes); all 0 for no cell. True.
  bool QuartilesOfNumCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Q1,
                           double& Median, double& Q3, int32_t& NumData) const;
  bool QuartilesOfMarkedCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Q1,
                              double& Median, double& Q3, uint8_t Mask, int32_t& NumData) const;
  // The value at (n - 1) Percent/100 of the sorted values (interpolated;
  // Percent clamped to 0..100); 0 for no cell.
  double PercentileOfNumCells(double Percent, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                              int32_t& NumData) const;
  double PercentileOfMarkedCells(double Percent, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                 uint8_t Mask, int32_t& NumData) const;
  // exp(mean of ln x) over the positive values (NumData), 0 when a zero
  // occurs; a negative value raises EOrvoDataTableError "negative argument
  // passed to GeometricMean". No numeric cell: 0 with NumData 0.
  double GeometricMeanOfNumCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                 int32_t& NumData) const;
  // n / sum(1/x); a value <= 0 raises EOrvoDataTableError "negative or zero
  // argument passed to HarmonicMean". No numeric cell: 0 with NumData 0.
  double HarmonicMeanOfNumCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                int32_t& NumData) const;
  // Valid cells of the block (any scale) with Mask = $FF or a state bit of
  // Mask go to Vec's elements 1, 2, ... (Vec sized to the block first, then
  // to the number written, which a size below 1 leaves as it is). Returns
  // the number written; a nil Vec gives 0.
  int32_t CopyCellsToVector(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, uint8_t Mask,
                            TVector* Vec) const;

  // Standardise (centre) every valid cell of each numeric column with that
  // column's mean and standard deviation (MeanVarOfNumCells over the column;
  // standardised only when the variance is above 0); Means[c] and
  // StdDevs[c] receive them when the vectors are given. The data matrix's
  // OnChange is detached meanwhile; OnChange fires at the end (standardising:
  // only when a column changed). A fault leaves the table unchanged.
  void StandardizeNumCellColumns(TVector* Means, TVector* StdDevs);
  void MeanCenterNumCellColumns(TVector* Means);
  // The same per row over every valid cell of the row, with the mean and
  // variance of its numeric cells; OnChange at the end. A categorical
  // column raises EOrvoDataTableError before anything changes.
  void StandardizeNumCellRows(TVector* Means, TVector* StdDevs);
  void MeanCenterNumCellRows(TVector* Means);

  // The largest (smallest) attribute in the normalised range; Index := the
  // first row (column) that holds it.
  int32_t MaxRowAttrib(int32_t LoRow, int32_t HiRow, int32_t& Index) const;
  int32_t MinRowAttrib(int32_t LoRow, int32_t HiRow, int32_t& Index) const;
  int32_t MaxColAttrib(int32_t LoCol, int32_t HiCol, int32_t& Index) const;
  int32_t MinColAttrib(int32_t LoCol, int32_t HiCol, int32_t& Index) const;
  // The number of distinct attributes 0..255 among all rows (columns);
  // attributes outside 0..255 are not counted.
  int32_t RowAttribLevels() const;
  int32_t ColAttribLevels() const;

  // A covariance-type matrix of the columns LoCol..HiCol over the rows
  // LoRow..HiRow (bounds taken as given, note the order), each pair of
  // columns over the rows where both cells are valid (values through
  // GetElem): Mode 0 sum xy/(m-1), 1 covariance with the columns' numeric
  // means, 2 correlation (0 for fewer than three rows), 3 its square, 4
  // sum (x-y)^2/(m-1); other modes 0. A pair with fewer than two shared rows
  // gives 0 in Modes 0, 1 and 4. Cells (i, j) and (j, i) for i, j in 1..nv
  // of CovMat are written (diagonal exactly 1 in Modes 2 and 3). Clears
  // AbortMathProc first; the means make one progress step per column, the
  // main pass tests the flag, then reports, per column. False for a nil or
  // too small CovMat (nothing computed) or an aborted run.
  bool CalcCovar(TMatrix* CovMat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                 int32_t Mode) const;

  // Cross-tabulates the levels 1..150 of two categorical columns over the
  // normalised rows (rows with an invalid cell skipped): ContTab[a-1][b-1]
  // counts the rows with levels a and b, cut to (maxA + 1) x (maxB + 1)
  // with the margins in the last row and entry and the total in the last
  // cell. 0; -1 an invalid column, -2 a column not categorical (ContTab
  // untouched in both); -3 when a row held a level outside 1..150 (left out).
  int32_t CreateContingencyTable(int32_t Col1, int32_t Col2, int32_t LoRow, int32_t HiRow,
                                 TInt2DArray& ContTab) const;
  // Counts[k] := rows of the normalised range whose value rounds to k
  // (0..150, 151 entries, states ignored); the result is the number of rows
  // outside 0..150. -1 for an invalid column, -2 for a column that is not
  // categorical (Counts untouched in both).
  int32_t ScanForCatValues(int32_t Col, int32_t LoRow, int32_t HiRow, TIntArray& Counts) const;

  // Eight-lane CRC-32 (64 hexadecimal digits) of the comment, the column
  // names, the low bytes of the column attributes, the row names, the low
  // bytes of the row attributes, the scales and the nominal identifiers, in
  // this order; the lane of a byte is its position (in its text, or the
  // index of its column or row) mod 8.
  std::string CRCofNamesAndAttributes() const;
  // The same over the state bytes, columns outer, cell (c, r) in lane r mod 8.
  std::string CRCofCellStates() const;
  // ===================================================================== end of statistics

  // ===================================================================== data transfer
  // (Orvo_datatable_transfer.cpp)
  //
  // Raw values come straight from (go straight into) the data matrix, whose
  // change notification reaches OnChange once per value unless the operation
  // holds it; values "through GetElem" are rounded in categorical columns.
  // Arrays count from 0, the table and vectors from 1. Integer targets get
  // the values clamped to the 32-bit range and rounded, halves to even (a
  // NaN raises EInvalidOp before anything is written).

  // Whole columns (rows) out, raw, no event: Data (Vec, through its
  // SetVecSize and SetVal) gets NrOfRows (NrOfColumns) values. 0; -1 for an
  // invalid column (row); -4 for a nil Vec.
  int32_t CopyDataColumnToArray(int32_t Col, TDoubleArray& Data) const;
  int32_t CopyDataRowToArray(int32_t Row, TDoubleArray& Data) const;
  int32_t CopyDataColumnToVector(int32_t Col, TVector* Vec) const;
  int32_t CopyDataRowToVector(int32_t Row, TVector* Vec) const;

  // Rows LoRow..HiRow ((0, 0): all; a reversed pair exchanged) of a column,
  // through GetElem, into a caller-sized target from DestIx on, cut where
  // the target ends; no event, the target is not resized. -4 an empty Data
  // (a nil Vec); -1 an invalid column; -2 a row bound outside 1..NrOfRows;
  // -3 DestIx outside the target (0..Length-1, 1..NrOfElem); 0. The row
  // forms take the column range of a row (-1 an invalid row, -2 a column
  // bound outside 1..NrOfColumns).
  int32_t CopyDataColumnToArray(TDoubleArray& Data, int32_t Col, int32_t LoRow, int32_t HiRow,
                                int32_t DestIx) const;
  int32_t CopyDataColumnToArray(TIntArray& Data, int32_t Col, int32_t LoRow, int32_t HiRow,
                                int32_t DestIx) const;
  int32_t CopyDataColumnToVector(TVector* Vec, int32_t Col, int32_t LoRow, int32_t HiRow,
                                 int32_t DestIx) const;
  int32_t CopyDataColumnToVector(TIntVector* Vec, int32_t Col, int32_t LoRow, int32_t HiRow,
                                 int32_t DestIx) const;
  int32_t CopyDataRowToArray(TDoubleArray& Data, int32_t Row, int32_t LoCol, int32_t HiCol,
                             int32_t DestIx) const;
  int32_t CopyDataRowToArray(TIntArray& Data, int32_t Row, int32_t LoCol, int32_t HiCol,
                             int32_t DestIx) const;
  int32_t CopyDataRowToVector(TVector* Vec, int32_t Row, int32_t LoCol, int32_t HiCol, int32_t DestIx) const;
  int32_t CopyDataRowToVector(TIntVector* Vec, int32_t Row, int32_t LoCol, int32_t HiCol,
                              int32_t DestIx) const;

  // Every Step-th raw value of rows LoRow..HiRow of a column (columns of a
  // row; a reversed pair exchanged) into Data from index 0, Data cut to
  // their number, which is the result. -3 Step < 1 (before all else), -2 a
  // bound outside the table, -1 an invalid column (row).
  int32_t SliceCol(int32_t Col, int32_t LoRow, int32_t HiRow, int32_t Step, TDoubleArray& Data) const;
  int32_t SliceRow(int32_t Row, int32_t LoCol, int32_t HiCol, int32_t Step, TDoubleArray& Data) const;

  // The first min(count, length) values, raw, into the column (row) from
  // row (column) 1 on; OnChange per value. 0; -1 an invalid column (row) or
  // a nil Vec.
  int32_t CopyDataColumnFromArray(int32_t Col, const TDoubleArray& Data);
  int32_t CopyDataRowFromArray(int32_t Row, const TDoubleArray& Data);
  int32_t CopyDataColumnFromVector(int32_t Col, const TVector* Vec);
  int32_t CopyDataRowFromVector(int32_t Row, const TVector* Vec);
  // Elements LoIx..HiIx ((0, 0): all; reversed exchanged) go raw down
  // (Vertical) or across from (DestCol, DestRow); targets outside the table
  // are dropped; the data matrix's OnChange is held and OnChange fires once.
  // 0; -1 a nil vector (an empty array); -4 an index outside the source
  // (1..NrOfElem, 0..Length-1); -5 the destination outside the table.
  int32_t CopyDataFromVector(const TVector* Vec, int32_t LoIx, int32_t HiIx, int32_t DestCol, int32_t DestRow,
                             bool Vertical);
  int32_t CopyDataFromVector(const TIntVector* Vec, int32_t LoIx, int32_t HiIx, int32_t DestCol,
                             int32_t DestRow, bool Vertical);
  int32_t CopyDataFromArray(const TDoubleArray& Data, int32_t LoIx, int32_t HiIx, int32_t DestCol,
                            int32_t DestRow, bool Vertical);
  int32_t CopyDataFromArray(const TIntArray& Data, int32_t LoIx, int32_t HiIx, int32_t DestCol,
                            int32_t DestRow, bool Vertical);
  // The block Data[LoCol..HiCol][LoRow..HiRow] (0-based, Data[c] a column;
  // (0, 0): all of a dimension; a reversed pair copies nothing) goes raw to
  // the table from (DestCol, DestRow), targets outside dropped; the data
  // matrix's OnChange held, OnChange once. 0; -1 no column or no row; -2 a
  // column bound outside Data or a ragged Data; -3 a row bound outside
  // Data; -5 the destination outside the table.
  int32_t CopyDataFromArray(const TDouble2DArray& Data, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                            int32_t HiRow, int32_t DestCol, int32_t DestRow);
  int32_t CopyDataFromArray(const TInt2DArray& Data, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                            int32_t HiRow, int32_t DestCol, int32_t DestRow);
  // The block of Mat (normalised by Mat's own validators) goes raw to the
  // table from (DestCol, DestRow), targets beyond the table dropped; the
  // data matrix's OnChange held, OnChange once. 0; -1 the destination
  // outside the table; -2 a nil Mat.
  int32_t CopyDataFromMatrix(const TMatrix* Mat, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                             int32_t DestCol, int32_t DestRow);

  // The block, raw, into Mat from (DestCol, DestRow) through Mat's SetVal
  // (with Mat's events), cut to fit. 0; -1 a nil Mat; -2 a column bound
  // outside the table; -3 a row bound outside the table or a reversed row
  // pair; -4 the destination outside Mat.
  int32_t CopyDataToMatrix(TMatrix* Mat, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                           int32_t DestCol, int32_t DestRow) const;
  // The same into a caller-sized array (0-based destination): -1 no column
  // or no row; -2 also for a ragged Data; -4 the destination outside Data.
  int32_t CopyDataToArray(TDouble2DArray& Data, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                          int32_t DestCol, int32_t DestRow) const;
  int32_t CopyDataToArray(TInt2DArray& Data, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                          int32_t DestCol, int32_t DestRow) const;
  // -1 for an empty Data; otherwise Data := all raw values
  // (Data[c-1][r-1] = cell (c, r)), 0.
  int32_t DuplicateDataAsArray(TDouble2DArray& Data) const;

  // Makes this table a copy of Source's contents (size, comment, names,
  // attributes, scales, identifiers of categorical columns, values through
  // GetElem, states); the data matrix object, ownership, handlers and sort
  // carry flag stay. The five change events are held; OnResize when the
  // size changes; then OnChange, OnChangeCellState, OnChangeSetup,
  // OnChangeNames, OnChangeAttrib and OnResize(old, new). Nil: nothing.
  void Clone(const TDataTable* Source);
  void CopyContentsFrom(const TDataTable* Source) { Clone(Source); }
  // The cells of Source's block (each bound clamped to Source, 0 becoming
  // 1; reversed pairs exchanged), through GetElem with their states, to
  // this table from (DestCol, DestRow), targets outside dropped; the five
  // change events held, then OnChange and OnChangeCellState. Nil: nothing.
  void CopyFrom(const TDataTable* Source, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                int32_t DestCol, int32_t DestRow);
  // Column SrcCol of Source (name, attribute, scale, identifiers as Clone,
  // values through GetElem and states of the common rows) to DestCol; the
  // five change events held, then OnChange, OnChangeCellState,
  // OnChangeSetup, OnChangeNames, OnChangeAttrib. 0; -3 (copied all the
  // same) when the row counts differ; nothing happens for -4 a nil Source,
  // -2 an invalid DestCol (wins over) -1 an invalid SrcCol.
  int32_t CopyColumnFrom(const TDataTable* Source, int32_t SrcCol, int32_t DestCol);
  // Every state byte of Source when both tables have the same size
  // (OnChangeCellState, true); otherwise (or nil) false, nothing changed.
  bool CopyCellStatesFrom(const TDataTable* Source);
  // ===================================================================== end of data transfer

 protected:
  // Forgets an attached matrix that is being freed (nothing of it is touched).
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  // The scale of a column and its nominal identifier slots 0..150 (a slot is
  // free when its identifier is empty). The slots take memory only once an
  // identifier is stored.
  class TColumnSettings {
   public:
    TMScaleType Scale = stInterval;

    const TNominalIDStr& ID(int32_t Slot) const noexcept;
    // Slot in 0..150.
    void SetID(int32_t Slot, const TNominalIDStr& ID);
    void ClearIDs() noexcept { FIDs.clear(); }
    int32_t CountIDs() const noexcept;
    // The lowest free slot, -1 when all are taken.
    int32_t FirstFreeSlot() const noexcept;

   private:
    std::vector<TNominalIDStr> FIDs;  // empty, or one entry per slot
  };

  static bool IsCategorical(TMScaleType Scale) noexcept { return Scale == stNominal || Scale == stOrdinal; }
  bool ValidCol(int32_t Col) const noexcept { return Col >= 1 && Col <= FNrOfColumns; }
  bool ValidRow(int32_t Row) const noexcept { return Row >= 1 && Row <= FNrOfRows; }
  bool Inside(int32_t Col, int32_t Row) const noexcept { return ValidCol(Col) && ValidRow(Row); }
  // Index of cell (Col, Row) in FCellStates (column-major, like the matrix).
  size_t StateIndex(int32_t Col, int32_t Row) const noexcept {
    return static_cast<size_t>(Col - 1) * static_cast<size_t>(FNrOfRows) + static_cast<size_t>(Row - 1);
  }
  // The data matrix's cell; 0.0 (writes dropped) when the table has lost its
  // attached matrix.
  double RawVal(int32_t Col, int32_t Row) const noexcept { return FData ? FData->GetVal(Col, Row) : 0.0; }
  void SetRawVal(int32_t Col, int32_t Row, double Value) {
    if (FData) FData->SetVal(Col, Row, Value);
  }
  static TDTNameStr DefaultColName(int32_t Col);
  static TDTNameStr DefaultRowName(int32_t Row);

  // Lets go of the attached matrix: its two handlers cleared, the free
  // notification link removed.
  void ReleaseOutsideMatrix();
  // The handlers that tie the data matrix to this table.
  void HookMatrix(TMatrix& Mat);
  rtl::TNotifyEvent MatrixChangeHook();

  // Resizes the per-column, per-row and per-cell arrays to NewColumns x
  // NewRows (new entries initialised) and, when ResizeMatrix is set, the
  // data matrix; stores the counts. All storage is built before anything
  // changes, so a failure leaves the table as it was. No event.
  void ResizeStorage(int32_t NewColumns, int32_t NewRows, bool ResizeMatrix);
  // Fires OnResize with the given counts.
  void Resized(int32_t OldColumns, int32_t OldRows);

  // ---- editing (Orvo_datatable_edit.cpp) ----
  void MoveRowThroughSetters(int32_t From, int32_t To);
  void BlankRowThroughSetters(int32_t Row);
  void MoveColumnThroughSetters(int32_t From, int32_t To, bool WithIDs);
  void MoveRowDirectly(int32_t From, int32_t To);
  void MoveColumnDirectly(int32_t From, int32_t To);
  // The removal by marks of columns (Columns) or rows; Marked: the lines
  // that have a bit of Mask, otherwise those that have none.
  int32_t RemoveLinesByMark(bool Columns, int32_t Lo, int32_t Hi, uint8_t Mask, bool Marked);
  // OnChange, OnChangeCellState, OnChangeAttrib, OnChangeNames, OnChangeSetup.
  void FireExchangeEvents();
  template <class Key>
  void SortLinesByKey(bool Rows, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                      Key&& key, bool ByName);

  // ---- data transfer (Orvo_datatable_transfer.cpp) ----
  // Name, attribute, scale and identifiers of Source's column SrcCol to
  // column DestCol through the setters (scale first, so that only a
  // categorical column brings identifiers).
  void CopyColumnSetup(const TDataTable& Source, int32_t SrcCol, int32_t DestCol);
  template <class Target>
  int32_t CopyLineOut(Target& Data, bool Column, int32_t Line, int32_t Lo, int32_t Hi, int32_t DestIx) const;
  int32_t SliceLine(bool Column, int32_t Line, int32_t Lo, int32_t Hi, int32_t Step,
                    TDoubleArray& Data) const;
  template <class Source>
  int32_t CopyLineIn(const Source& Data, int32_t LoIx, int32_t HiIx, int32_t DestCol, int32_t DestRow,
                     bool Vertical);
  void WriteBlock(const std::vector<double>& Values, int64_t Cols, int64_t Rows, int32_t DestCol,
                  int32_t DestRow);
  template <class Cell>
  int32_t CopyBlockIn(const std::vector<std::vector<Cell>>& Data, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                      int32_t HiRow, int32_t DestCol, int32_t DestRow);
  template <class Cell>
  int32_t CopyBlockOut(std::vector<std::vector<Cell>>& Data, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                       int32_t HiRow, int32_t DestCol, int32_t DestRow) const;

  // ---- statistics (Orvo_datatable_stats.cpp) ----
  bool IsValidCell(int32_t Col, int32_t Row) const noexcept {
    return (FCellStates[StateIndex(Col, Row)] & (StateExcluded | StateEmpty)) == 0;
  }
  bool IsNumericColumn(int32_t Col) const noexcept {
    const TMScaleType s = FColSettings[static_cast<size_t>(Col - 1)].Scale;
    return s == stInterval || s == stRatio;
  }
  bool IsNumericCell(int32_t Col, int32_t Row) const noexcept {
    return IsNumericColumn(Col) && IsValidCell(Col, Row);
  }
  bool IsMarkedCell(int32_t Col, int32_t Row, uint8_t Mask) const noexcept {
    return IsNumericCell(Col, Row) && (FCellStates[StateIndex(Col, Row)] & Mask & 0xFC) != 0;
  }
  template <class Pick, class Visit>
  int64_t ForEachCell(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, Pick&& pick,
                      Visit&& visit) const;
  int64_t CellsOfBlock(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const noexcept;
  std::vector<double> CollectCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, bool Marked,
                                   uint8_t Mask) const;
  double SumCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, bool Marked, uint8_t Mask,
                  bool Squared, int32_t& NumData) const;
  int32_t MeanVarCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, bool Marked, uint8_t Mask,
                       double& Mean, double& Variance) const;
  bool QuartilesOfCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, bool Marked, uint8_t Mask,
                        double& Q1, double& Median, double& Q3, int32_t& NumData) const;
  double PercentileOfCells(double Percent, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                           bool Marked, uint8_t Mask, int32_t& NumData) const;
  // Raises EOrvoDataTableError(Message) when any column is categorical.
  void RaiseIfCategorical(const char* Message) const;
  // Standardise (Scale) or centre the numeric columns, or all rows.
  void RescaleColumns(bool Scale, TVector* Means, TVector* StdDevs);
  void RescaleRows(bool Scale, TVector* Means, TVector* StdDevs);

  int32_t FNrOfColumns = 1;
  int32_t FNrOfRows = 1;
  std::string FComment;
  TIntArray FRowAttribs;
  TIntArray FColAttribs;
  std::vector<TColumnSettings> FColSettings;
  std::vector<uint8_t> FCellStates;  // NrOfColumns x NrOfRows, column-major
  std::vector<TDTNameStr> FColNames;
  std::vector<TDTNameStr> FRowNames;
  // Whether the swaps of a sort also move names, attributes and column
  // settings (set by the sorts of rows and columns).
  bool FSortCarry = false;
  // True while the data matrix belongs to the application.
  bool FOutsideMatrix = false;
  std::unique_ptr<TMatrix> FOwnMatrix;  // null once an outside matrix is attached
  TMatrix* FData = nullptr;             // the data matrix: own or attached
};

}  // namespace orvo
