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

#include "base/Orvo_orvobase.h"
#include "numerics/containers/Orvo_matrix.h"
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
    requires std::is_convertible_v<const S&, std::string_view>
  TNominalIDStr(const S& text) : FText(Cut(text)) {}  // implicit, like a string

  template <class S>
    requires std::is_convertible_v<const S&, std::string_view>
  TNominalIDStr& operator=(const S& text) {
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
  // ===================================================================== end of editing

  // ===================================================================== statistics,
  // checksums and contingency tables (Orvo_datatable_stats.cpp)
  // ===================================================================== end of statistics

  // ===================================================================== data transfer
  // (Orvo_datatable_transfer.cpp)
  // ===================================================================== end of data transfer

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
  static TDTNameStr DefaultColName(int32_t Col);
  static TDTNameStr DefaultRowName(int32_t Row);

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
