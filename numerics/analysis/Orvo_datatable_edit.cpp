// TDataTable: inserting and removing rows and columns, exchanging and
// mirroring, serialising, sorting, searching, constancy and dichotomy tests,
// and the operations on the cell states as a whole.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Orvo_stringl.h"
#include "numerics/analysis/Orvo_datatable.h"
#include "numerics/analysis/Orvo_datatable_internal.h"
#include "numerics/containers/Orvo_container_internal.h"
#include "platform/rtl_sysutils.h"

namespace orvo {

// ---------------------------------------------------------------- moving through the setters

// Row From's name, attribute, values and states go to row To through the
// setters and accessors (each with its own event, unless held by the caller).
void TDataTable::MoveRowThroughSetters(int32_t From, int32_t To) {
  // Values pass through GetElem, so a fraction in a categorical column is rounded by the move: a
  // stored 2.5 arrives as 2.
  SetRowAttrib(To, GetRowAttrib(From));
  SetRowName(To, GetRowName(From));
  for (int32_t c = 1; c <= FNrOfColumns; ++c) {
    SetElem(c, To, GetElem(c, From));
    SetCellState(c, To, GetCellState(c, From));
  }
}

void TDataTable::BlankRowThroughSetters(int32_t Row) {
  SetRowAttrib(Row, 0);
  SetRowName(Row, TDTNameStr());
  for (int32_t c = 1; c <= FNrOfColumns; ++c) {
    SetElem(c, Row, 0.0);
    SetCellState(c, Row, 0);
  }
}

// Column From goes to column To; its identifiers only when WithIDs.
void TDataTable::MoveColumnThroughSetters(int32_t From, int32_t To, bool WithIDs) {
  SetColAttrib(To, GetColAttrib(From));
  SetColName(To, GetColName(From));
  // The scale must be set before the identifiers, since SetNominalID stores a non-empty identifier
  // only in a categorical column. The loop below also passes on empty slots, which clears whatever
  // the target column had there.
  SetMScaleType(To, GetMScaleType(From));
  if (WithIDs)
    for (int32_t k = 0; k <= MaxNominalSlot; ++k) SetNominalID(To, k, GetNominalID(From, k));
  for (int32_t r = 1; r <= FNrOfRows; ++r) {
    SetElem(To, r, GetElem(From, r));
    SetCellState(To, r, GetCellState(From, r));
  }
}

// ---------------------------------------------------------------- inserting and removing

void TDataTable::InsertRow(int32_t Row) {
  // Row may be one past the last row, which appends: the moving loop then has nothing to do and
  // only the blanking runs.
  if (Row < 1 || Row > FNrOfRows + 1) return;
  {
    detail::THoldDataEvents hold(*this);
    SetNrRows(FNrOfRows + 1);
    // Runs from the bottom up, so each row is read before it is overwritten. Inserting at 2 in a
    // table of 4 rows first makes 5, then moves 4 to 5, 3 to 4 and 2 to 3, and blanks row 2.
    for (int32_t r = FNrOfRows; r > Row; --r) MoveRowThroughSetters(r - 1, r);
    BlankRowThroughSetters(Row);
  }
  // Fired after the block, when the hold on the data events has ended, so the handler sees the
  // finished table.
  ChangedSetup();
}

void TDataTable::RemoveRow(int32_t Row) {
  if (Row < 1 || Row > FNrOfRows || FNrOfRows < 2) return;
  {
    detail::THoldDataEvents hold(*this);
    // Runs upwards, the reverse of InsertRow, so that each row is copied up before its own place
    // is overwritten. The last row is then a duplicate, and SetNrRows cuts it off.
    for (int32_t r = Row; r < FNrOfRows; ++r) MoveRowThroughSetters(r + 1, r);
    SetNrRows(FNrOfRows - 1);
  }
  ChangedSetup();
}

void TDataTable::InsertColumn(int32_t Col) {
  if (Col < 1 || Col > FNrOfColumns + 1) return;
  {
    detail::THoldDataEvents hold(*this);
    // The setters for scale and identifiers each call ChangedSetup. The handler is put aside for
    // the block so that it isn't called for every slot of every moved column, and the single call
    // at the end reports the whole change.
    detail::TPutAside holdSetup(OnChangeSetup);
    SetNrCols(FNrOfColumns + 1);
    // GetNominalID gives empty slots for a column that is not categorical,
    // so such a column arrives with all slots free.
    for (int32_t c = FNrOfColumns; c > Col; --c) MoveColumnThroughSetters(c - 1, c, true);
    SetColAttrib(Col, 0);
    SetColName(Col, TDTNameStr());
    // A new column starts as an interval column without identifiers. The clearing is needed
    // because this position still holds the settings of the column that was moved to the right.
    SetMScaleType(Col, stInterval);
    ClearNominalIDs(Col);
    for (int32_t r = 1; r <= FNrOfRows; ++r) {
      SetElem(Col, r, 0.0);
      SetCellState(Col, r, 0);
    }
  }
  ChangedSetup();
}

void TDataTable::RemoveColumn(int32_t Col) {
  if (Col < 1 || Col > FNrOfColumns || FNrOfColumns < 2) return;
  {
    detail::THoldDataEvents hold(*this);
    detail::TPutAside holdSetup(OnChangeSetup);
    // Goes from left to right, so column c + 1 is still intact, scale included, when it is copied
    // to c.
    for (int32_t c = Col; c < FNrOfColumns; ++c)
      MoveColumnThroughSetters(c + 1, c, IsCategorical(GetMScaleType(c + 1)));
    SetNrCols(FNrOfColumns - 1);
  }
  ChangedSetup();
}

int32_t TDataTable::RemoveRows(int32_t Lo, int32_t Hi) {
  // Two zeros stand for the whole table. As one row must remain, that request ends in -1 below.
  if (Lo == 0 && Hi == 0) {
    Lo = 1;
    Hi = FNrOfRows;
  }
  if (!ValidRow(Lo) || !ValidRow(Hi)) return -1;
  if (Lo > Hi) std::swap(Lo, Hi);
  const int32_t count = Hi - Lo + 1;
  // The table keeps at least one row.
  if (count >= FNrOfRows) return -1;
  {
    detail::THoldDataEvents hold(*this);
    // Only the rows behind the range move. Removing 3 to 5 from 10 rows gives count = 3, so rows 6
    // to 10 go to 3 to 7 and the table shrinks to 7. If Hi is the last row, nothing moves.
    for (int32_t r = Hi + 1; r <= FNrOfRows; ++r) MoveRowDirectly(r, r - count);
    Resize(FNrOfColumns, FNrOfRows - count);
  }
  ChangedSetup();
  return count;
}

// Row From's name, attribute and states go to row To directly, its values
// through the accessors (no event of its own beyond the data events).
void TDataTable::MoveRowDirectly(int32_t From, int32_t To) {
  FRowNames[static_cast<size_t>(To - 1)] = FRowNames[static_cast<size_t>(From - 1)];
  FRowAttribs[static_cast<size_t>(To - 1)] = FRowAttribs[static_cast<size_t>(From - 1)];
  for (int32_t c = 1; c <= FNrOfColumns; ++c) {
    // States are written straight into the array, so no cell state event is fired for them; the
    // caller reports the result with ChangedSetup.
    FCellStates[StateIndex(c, To)] = FCellStates[StateIndex(c, From)];
    SetElem(c, To, GetElem(c, From));
  }
}

void TDataTable::MoveColumnDirectly(int32_t From, int32_t To) {
  FColNames[static_cast<size_t>(To - 1)] = FColNames[static_cast<size_t>(From - 1)];
  FColAttribs[static_cast<size_t>(To - 1)] = FColAttribs[static_cast<size_t>(From - 1)];
  // Values are read with the source column's scale, so the settings follow
  // only after them.
  for (int32_t r = 1; r <= FNrOfRows; ++r) {
    FCellStates[StateIndex(To, r)] = FCellStates[StateIndex(From, r)];
    SetElem(To, r, GetElem(From, r));
  }
  // Copies scale and identifiers together as one record, so the order between them that the
  // setters demand doesn't matter here.
  FColSettings[static_cast<size_t>(To - 1)] = FColSettings[static_cast<size_t>(From - 1)];
}

// Shared body of the four removals by mark. Marked chooses whether a line goes because at least
// one of its cells has a bit of Mask, or because none has. The result is the number of lines
// removed, 0 if none qualified, or -1 for a bad range or if no line would remain.
int32_t TDataTable::RemoveLinesByMark(bool Columns, int32_t Lo, int32_t Hi, uint8_t Mask, bool Marked) {
  const int32_t n = Columns ? FNrOfColumns : FNrOfRows;
  if (Lo == 0 && Hi == 0) {
    Lo = 1;
    Hi = n;
  }
  if (Lo < 1 || Lo > n || Hi < 1 || Hi > n) return -1;
  // The selection is completed before anything moves, since moving lines also moves the states it
  // is based on. The extra element lets the 1-based line number serve as index, and a failed
  // allocation here leaves the table unchanged.
  std::vector<uint8_t> selected;
  int32_t count = 0;
  detail::BuildOrRaise<EOrvoDataTableError>(*this, detail::kDataTableNoMemory,
                                            [&] { selected.assign(static_cast<size_t>(n) + 1, 0); });
  for (int32_t i = Lo; i <= Hi; ++i) {  // a reversed range selects nothing
    const bool has = Columns ? IfColHasCellState(i, Mask) : IfRowHasCellState(i, Mask);
    if (has == Marked) {
      selected[static_cast<size_t>(i)] = 1;
      ++count;
    }
  }
  if (count == 0) return 0;
  // The table keeps at least one column and one row.
  if (count >= n) return -1;
  {
    detail::THoldDataEvents hold(*this);
    int32_t dest = Lo;
    while (selected[static_cast<size_t>(dest)] == 0) ++dest;  // the lowest selected
    for (int32_t i = dest + 1; i <= n; ++i) {
      if (selected[static_cast<size_t>(i)] != 0) continue;
      if (Columns)
        MoveColumnDirectly(i, dest);
      else
        MoveRowDirectly(i, dest);
      ++dest;
    }
    // The places from dest to the end still hold content that was moved up or selected for
    // removal. There are exactly count of them, and they are blanked before Resize drops them.
    for (int32_t i = dest; i <= n; ++i) {
      if (Columns) {
        FColNames[static_cast<size_t>(i - 1)] = TDTNameStr();
        FColAttribs[static_cast<size_t>(i - 1)] = 0;
        for (int32_t r = 1; r <= FNrOfRows; ++r) {
          SetElem(i, r, 0.0);
          FCellStates[StateIndex(i, r)] = 0;
        }
      } else {
        FRowNames[static_cast<size_t>(i - 1)] = TDTNameStr();
        FRowAttribs[static_cast<size_t>(i - 1)] = 0;
        for (int32_t c = 1; c <= FNrOfColumns; ++c) {
          SetElem(c, i, 0.0);
          FCellStates[StateIndex(c, i)] = 0;
        }
      }
    }
    if (Columns)
      Resize(FNrOfColumns - count, FNrOfRows);
    else
      Resize(FNrOfColumns, FNrOfRows - count);
  }
  ChangedSetup();
  return count;
}

int32_t TDataTable::RemoveMarkedColumns(int32_t Lo, int32_t Hi, uint8_t Mask) {
  return RemoveLinesByMark(true, Lo, Hi, Mask, true);
}

int32_t TDataTable::RemoveUnmarkedColumns(int32_t Lo, int32_t Hi, uint8_t Mask) {
  return RemoveLinesByMark(true, Lo, Hi, Mask, false);
}

int32_t TDataTable::RemoveMarkedRows(int32_t Lo, int32_t Hi, uint8_t Mask) {
  return RemoveLinesByMark(false, Lo, Hi, Mask, true);
}

int32_t TDataTable::RemoveUnmarkedRows(int32_t Lo, int32_t Hi, uint8_t Mask) {
  return RemoveLinesByMark(false, Lo, Hi, Mask, false);
}

// ---------------------------------------------------------------- exchanging and mirroring

void TDataTable::FireExchangeEvents() {
  // An exchange touches values, states, attributes, names and settings, so each kind of listener
  // is told, with the setup event last.
  ChangedData();
  ChangedCellStates();
  ChangedAttrib();
  ChangedNames();
  ChangedSetup();
}

void TDataTable::ExchangeColumns(int32_t Col1, int32_t Col2) {
  if (!ValidCol(Col1) || !ValidCol(Col2)) return;
  if (FData != nullptr) {
    // The matrix's own notification is switched off for the exchange and hooked up again before
    // FireExchangeEvents, which does the reporting instead. Any new early exit between the two
    // would leave the table deaf to changes of the matrix.
    FData->OnChange = nullptr;
    FData->ExchangeColumns(Col1, Col2);
  }
  const size_t a = static_cast<size_t>(Col1 - 1);
  const size_t b = static_cast<size_t>(Col2 - 1);
  std::swap(FColAttribs[a], FColAttribs[b]);
  std::swap(FColNames[a], FColNames[b]);
  // Scale and identifiers travel with the values; without this swap the slot numbers in the
  // exchanged cells would be read against the other column's identifiers.
  std::swap(FColSettings[a], FColSettings[b]);
  // Through SetCellState, which reports each changed byte (and keeps to the
  // table should a handler shrink it meanwhile).
  for (int32_t r = 1; r <= FNrOfRows; ++r) {
    // Both bytes are read before either is written, as the first SetCellState overwrites one of
    // them.
    const uint8_t s1 = GetCellState(Col1, r);
    const uint8_t s2 = GetCellState(Col2, r);
    SetCellState(Col1, r, s2);
    SetCellState(Col2, r, s1);
  }
  if (FData != nullptr) FData->OnChange = MatrixChangeHook();
  FireExchangeEvents();
}

void TDataTable::ExchangeRows(int32_t Row1, int32_t Row2) {
  if (!ValidRow(Row1) || !ValidRow(Row2)) return;
  if (FData != nullptr) {
    FData->OnChange = nullptr;
    FData->ExchangeRows(Row1, Row2);
  }
  const size_t a = static_cast<size_t>(Row1 - 1);
  const size_t b = static_cast<size_t>(Row2 - 1);
  std::swap(FRowAttribs[a], FRowAttribs[b]);
  std::swap(FRowNames[a], FRowNames[b]);
  // The settings belong to columns, so a row exchange leaves them alone and swaps only attribute,
  // name, values and states.
  for (int32_t c = 1; c <= FNrOfColumns; ++c) {
    const uint8_t s1 = GetCellState(c, Row1);
    const uint8_t s2 = GetCellState(c, Row2);
    SetCellState(c, Row1, s2);
    SetCellState(c, Row2, s1);
  }
  if (FData != nullptr) FData->OnChange = MatrixChangeHook();
  FireExchangeEvents();
}

void TDataTable::MirrorColumns() {
  // Exchanges pairs from the outside in: with 5 columns 1 and 5, then 2 and 4, while column 3
  // stays. Each pair fires its own set of events, and one more set follows at the end, even for a
  // table with a single column.
  for (int32_t i = 1, j = FNrOfColumns; i < j; ++i, --j) ExchangeColumns(i, j);
  if (FData != nullptr) FData->OnChange = MatrixChangeHook();
  FireExchangeEvents();
}

void TDataTable::MirrorRows() {
  for (int32_t i = 1, j = FNrOfRows; i < j; ++i, --j) ExchangeRows(i, j);
  if (FData != nullptr) FData->OnChange = MatrixChangeHook();
  FireExchangeEvents();
}

// ---------------------------------------------------------------- serialising

TMScaleType TDataTable::FindHighestMLevel(int32_t LoCol, int32_t HiCol) const {
  MakeValidColRange(LoCol, HiCol);
  // Starting from stNominal makes that the least possible result. FindLowestMLevel starts from
  // stRatio in the same way, and both rely on the order of the TMScaleType values.
  TMScaleType high = stNominal;
  for (int32_t c = LoCol; c <= HiCol; ++c) high = std::max(high, GetMScaleType(c));
  return high;
}

TMScaleType TDataTable::FindLowestMLevel(int32_t LoCol, int32_t HiCol) const {
  MakeValidColRange(LoCol, HiCol);
  TMScaleType low = stRatio;
  for (int32_t c = LoCol; c <= HiCol; ++c) low = std::min(low, GetMScaleType(c));
  return low;
}

void TDataTable::Serialize(bool ColId, bool Indices) {
  {
    detail::THoldDataEvents hold(*this);
    // Has to be found before Resize and the new settings replace the source columns.
    const TMScaleType high = FindHighestMLevel(0, 0);
    // The cells are read from a private copy while this table is rebuilt.
    auto copy = std::make_unique<TDataTable>(nullptr);
    copy->Clone(this);
    const int32_t nCols = copy->NrOfColumns();
    const int32_t nRows = copy->NrOfRows();
    // The product is formed in 64 bits, because 70000 columns by 40000 rows already exceed the
    // 32-bit row count. The test comes before Resize, so a table that is too large is left as it
    // was.
    const int64_t n = int64_t{nCols} * nRows;
    if (n > std::numeric_limits<int32_t>::max())
      RaiseComponentError<EOrvoDataTableError>(*this, detail::kDataTableNoMemory);
    // The data column is always the last one. With both options m is 4: column 1 identifies the
    // source column, 2 and 3 hold the indices and 4 the data. With neither option m is 1.
    const int32_t m = 1 + (ColId ? 1 : 0) + (Indices ? 2 : 0);
    Resize(m, static_cast<int32_t>(n));
    if (ColId) {
      // The list must start out empty so that identifiers fill the slots from 0 in column order
      // and match the c - 1 written into the cells below. The number in front of each name keeps
      // equal column names apart. AddNominalID also makes the column nominal.
      ClearNominalIDs(1);
      // Slot c-1 identifies source column c (beyond 151 columns there is no slot).
      for (int32_t c = 1; c <= nCols; ++c) AddNominalID(1, strff(c, 1, 0) + ":" + copy->GetColName(c).str());
      SetColName(1, "(column)");
    }
    if (Indices) {
      SetColName(m - 2, "(col. index)");
      SetColName(m - 1, "(row index)");
    }
    SetColName(m, "(data)");
    SetMScaleType(m, high);
    // k counts the target rows, column by column. With 4 source rows, cell (2, 3) lands in row 4 +
    // 3 = 7.
    int32_t k = 0;
    for (int32_t c = 1; c <= nCols; ++c) {
      for (int32_t r = 1; r <= nRows; ++r) {
        ++k;
        if (ColId) SetRawVal(1, k, c - 1);
        if (Indices) {
          SetRawVal(m - 2, k, c);
          SetRawVal(m - 1, k, r);
        }
        SetRawVal(m, k, copy->GetElem(c, r));
        // Name and attribute of a source row are repeated for each source column, so row names are
        // no longer unique when there are several columns.
        SetRowName(k, copy->GetRowName(r));
        SetRowAttrib(k, copy->GetRowAttrib(r));
        // The identifier and index cells are new: none of them keeps the
        // state of the cell that stood there before.
        for (int32_t i = 1; i < m; ++i) SetCellState(i, k, 0);
        SetCellState(m, k, copy->GetCellState(c, r));
      }
    }
  }
  ChangedSetup();
}

// ---------------------------------------------------------------- sorting

void TDataTable::SortCols(int32_t KeyRow, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                          int32_t HiRow, bool CarryNames) {
  // Stored before the test for a matrix, so the flag takes the new value even if nothing is
  // sorted.
  FSortCarry = CarryNames;
  if (FData == nullptr) return;
  FData->SortCols(KeyRow, Ascending, LoCol, LoRow, HiCol, HiRow);
  if (CarryNames) {
    ChangedNames();
    ChangedAttrib();
  }
}

void TDataTable::SortRows(int32_t KeyCol, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                          int32_t HiRow, bool CarryNames) {
  FSortCarry = CarryNames;
  if (FData == nullptr) return;
  FData->SortRows(KeyCol, Ascending, LoCol, LoRow, HiCol, HiRow);
  if (CarryNames) {
    ChangedNames();
    ChangedAttrib();
  }
}

// The comb sort of rows (Rows) or columns by key(i). An exchange moves
// names, attributes and (columns) settings completely, then the states and
// values within the other range; the value writes go through the data
// matrix, whose notifications reach OnChange and may run application code,
// so everything that indexes the table's arrays is done before them.
template <class Key>
void TDataTable::SortLinesByKey(bool Rows, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                                int32_t HiRow, Key&& key, bool ByName) {
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  const int32_t lo = Rows ? LoRow : LoCol;
  const int32_t hi = Rows ? HiRow : HiCol;
  if (hi - lo < 1) return;
  // Validity is tested anew for each exchange, since an event handler may have shrunk the table
  // after the sort began. The lambda then returns false and touches nothing.
  auto swap = [&](int64_t i64, int64_t j64) {
    const auto i = static_cast<int32_t>(i64);
    const auto j = static_cast<int32_t>(j64);
    if (Rows) {
      if (!ValidRow(i) || !ValidRow(j)) return false;
      std::swap(FRowNames[static_cast<size_t>(i - 1)], FRowNames[static_cast<size_t>(j - 1)]);
      std::swap(FRowAttribs[static_cast<size_t>(i - 1)], FRowAttribs[static_cast<size_t>(j - 1)]);
      // The upper limit is checked against the current column count because FCellStates is indexed
      // directly here.
      for (int32_t c = LoCol; c <= std::min(HiCol, FNrOfColumns); ++c)
        std::swap(FCellStates[StateIndex(c, i)], FCellStates[StateIndex(c, j)]);
      for (int32_t c = LoCol; c <= HiCol; ++c) {
        // Raw values are exchanged, so fractions in categorical columns survive the sort; GetElem
        // would round them. Both are read before the first write.
        const double a = RawVal(c, i);
        const double b = RawVal(c, j);
        SetRawVal(c, i, b);
        SetRawVal(c, j, a);
      }
    } else {
      if (!ValidCol(i) || !ValidCol(j)) return false;
      std::swap(FColNames[static_cast<size_t>(i - 1)], FColNames[static_cast<size_t>(j - 1)]);
      std::swap(FColAttribs[static_cast<size_t>(i - 1)], FColAttribs[static_cast<size_t>(j - 1)]);
      std::swap(FColSettings[static_cast<size_t>(i - 1)], FColSettings[static_cast<size_t>(j - 1)]);
      for (int32_t r = LoRow; r <= std::min(HiRow, FNrOfRows); ++r)
        std::swap(FCellStates[StateIndex(i, r)], FCellStates[StateIndex(j, r)]);
      for (int32_t r = LoRow; r <= HiRow; ++r) {
        const double a = RawVal(i, r);
        const double b = RawVal(j, r);
        SetRawVal(i, r, b);
        SetRawVal(j, r, a);
      }
    }
    return true;
  };
  // The first number tells the handler what was exchanged, 2 for rows and 1 for columns. The last
  // two give the range in the other direction within which values and states moved.
  auto exchanged = [&](int64_t i, int64_t j) {
    if (Rows)
      detail::FireEvent(OnSortExchange, this, uint8_t{2}, static_cast<int32_t>(i), static_cast<int32_t>(j),
                        LoCol, HiCol);
    else
      detail::FireEvent(OnSortExchange, this, uint8_t{1}, static_cast<int32_t>(i), static_cast<int32_t>(j),
                        LoRow, HiRow);
  };
  detail::CombSort(lo, hi, hi - lo, Ascending, key, swap, exchanged);
  ChangedData();
  // ByName only picks the closing event. Names and attributes were both moved in either case.
  if (ByName)
    ChangedNames();
  else
    ChangedAttrib();
}

void TDataTable::SortRowAttributes(bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                                   int32_t HiRow) {
  // The key is read by position through the getter, so after an exchange it follows the row to its
  // new place. A position that is no longer valid yields 0 instead of reading past the array.
  SortLinesByKey(
      true, Ascending, LoCol, LoRow, HiCol, HiRow,
      [this](int64_t i) { return GetRowAttrib(static_cast<int32_t>(i)); }, false);
}

void TDataTable::SortColAttributes(bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                                   int32_t HiRow) {
  SortLinesByKey(
      false, Ascending, LoCol, LoRow, HiCol, HiRow,
      [this](int64_t i) { return GetColAttrib(static_cast<int32_t>(i)); }, false);
}

// Names compare byte by byte (a prefix first), or after ASCII lower-casing.
void TDataTable::SortRowNames(bool Ascending, bool IgnoreCase, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                              int32_t HiRow) {
  SortLinesByKey(
      true, Ascending, LoCol, LoRow, HiCol, HiRow,
      [this, IgnoreCase](int64_t i) {
        // The key is a separate string, so it stays intact when the row names themselves are
        // swapped.
        std::string name = GetRowName(static_cast<int32_t>(i)).str();
        return IgnoreCase ? rtl::LowerCase(name) : name;
      },
      true);
}

void TDataTable::SortRowNames(bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) {
  SortRowNames(Ascending, false, LoCol, LoRow, HiCol, HiRow);
}

void TDataTable::SortColNames(bool Ascending, bool IgnoreCase, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                              int32_t HiRow) {
  SortLinesByKey(
      false, Ascending, LoCol, LoRow, HiCol, HiRow,
      [this, IgnoreCase](int64_t i) {
        std::string name = GetColName(static_cast<int32_t>(i)).str();
        return IgnoreCase ? rtl::LowerCase(name) : name;
      },
      true);
}

void TDataTable::SortColNames(bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) {
  SortColNames(Ascending, false, LoCol, LoRow, HiCol, HiRow);
}

// ---------------------------------------------------------------- searching

namespace {
// Blanks at the ends and letter case don't count, so " ph " finds a column named "PH".
std::string NameKey(const TDTNameStr& Name) { return rtl::UpperCase(StripLTBlanks(Name.str())); }

int32_t FindName(const std::vector<TDTNameStr>& names, const TDTNameStr& Name) {
  // The result is a 1-based index, with 0 for no match. The first of several equal names wins, and
  // an empty Name finds the first unnamed line.
  const std::string key = NameKey(Name);
  for (size_t i = 0; i < names.size(); ++i)
    if (NameKey(names[i]) == key) return static_cast<int32_t>(i + 1);
  return 0;
}

// The range modes complement each other for ordinary numbers: with 2 and 5, the value 5 is in
// range and not out of range. A NaN meets only cmNE, because every other comparison with it is
// false.
bool Meets(double v, double t1, double t2, TCompareMode Mode) {
  switch (Mode) {
    case cmLT:
      return v < t1;
    case cmGT:
      return v > t1;
    case cmLE:
      return v <= t1;
    case cmGE:
      return v >= t1;
    case cmEQ:
      return v == t1;
    case cmNE:
      return v != t1;
    case cmInRange:
      return t1 <= v && v <= t2;
    case cmOutOfRange:
      return v < t1 || v > t2;
  }
  return false;
}
}  // namespace

int32_t TDataTable::FindColIndex(const TDTNameStr& Name) const { return FindName(FColNames, Name); }

int32_t TDataTable::FindRowIndex(const TDTNameStr& Name) const { return FindName(FRowNames, Name); }

int32_t TDataTable::FindCells(double Threshold1, double Threshold2, TCompareMode Mode, int32_t LoCol,
                              int32_t LoRow, int32_t HiCol, int32_t HiRow, TInt2DArray& Cells) const {
  constexpr size_t kMaxHits = 10000;
  // hits[0] collects the columns and hits[1] the rows, so equal positions in both lists describe
  // one cell.
  TInt2DArray hits(2);
  int32_t result = 0;
  if (Mode > cmOutOfRange) {
    result = -1;
  } else {
    MakeValidColRange(LoCol, HiCol);
    MakeValidRowRange(LoRow, HiRow);
    // result doubles as the stop signal: the break leaves only the row loop, and the -2 then ends
    // the column loop.
    for (int32_t c = LoCol; c <= HiCol && result == 0; ++c)
      for (int32_t r = LoRow; r <= HiRow; ++r) {
        // The raw value is compared, so in a categorical column a stored 2.4 does not equal 2
        // although GetElem reads it as 2.
        if (!Meets(RawVal(c, r), Threshold1, Threshold2, Mode)) continue;
        // Exactly 10000 hits are still a normal result. The next one gives -2, and Cells then
        // receives the first 10000.
        if (hits[0].size() == kMaxHits) {
          result = -2;
          break;
        }
        hits[0].push_back(c);
        hits[1].push_back(r);
      }
    if (result == 0) result = static_cast<int32_t>(hits[0].size());
  }
  // Cells is replaced in every case; an unknown Mode gives -1 and two empty lists.
  Cells = std::move(hits);
  return result;
}

// ---------------------------------------------------------------- tests of a column or row

bool TDataTable::IsConstantColumn(int32_t Col, double& Value) const {
  if (!ValidCol(Col)) return false;
  const double first = RawVal(Col, 1);
  // Value receives the first cell even if the column then proves not to be constant, and stays
  // untouched for an invalid column. A single row counts as constant.
  Value = first;
  for (int32_t r = 2; r <= FNrOfRows; ++r)
    if (RawVal(Col, r) != first) return false;
  return true;
}

bool TDataTable::IsConstantColumn(int32_t Col) const {
  double v = 0.0;
  return IsConstantColumn(Col, v);
}

bool TDataTable::IsConstantRow(int32_t Row, double& Value) const {
  if (!ValidRow(Row)) return false;
  const double first = RawVal(1, Row);
  Value = first;
  for (int32_t c = 2; c <= FNrOfColumns; ++c)
    if (RawVal(c, Row) != first) return false;
  return true;
}

bool TDataTable::IsConstantRow(int32_t Row) const {
  double v = 0.0;
  return IsConstantRow(Row, v);
}

// True if the column holds exactly two different values, returned in ascending order: 3, 1, 1, 3
// gives 1 and 3. For 3, 1, 2 the result is false, yet Value1 and Value2 still carry 1 and 3, so
// callers must go by the result.
bool TDataTable::CheckDichotomousColumn(int32_t Col, double& Value1, double& Value2) const {
  Value1 = 0.0;
  Value2 = 0.0;
  if (FNrOfRows < 2) return false;
  // An invalid column reads as 0.0 throughout.
  auto at = [&](int32_t r) { return ValidCol(Col) ? RawVal(Col, r) : 0.0; };
  const double v1 = at(1);
  double v2 = v1;
  bool second = false;
  bool result = true;
  for (int32_t r = 2; r <= FNrOfRows; ++r) {
    const double x = at(r);
    if (x == v1) continue;
    // The first value that differs from v1 becomes v2; a later one that equals neither ends the
    // scan.
    if (!second) {
      v2 = x;
      second = true;
    } else if (x != v2) {
      result = false;
      break;
    }
  }
  if (!second) result = false;  // a constant column
  Value1 = v1;
  Value2 = v2;
  if (Value2 < Value1) std::swap(Value1, Value2);
  return result;
}

bool TDataTable::IsDichotomousColumn(int32_t Col) const {
  double v1 = 0.0, v2 = 0.0;
  return CheckDichotomousColumn(Col, v1, v2);
}

// ---------------------------------------------------------------- cell states as a whole

void TDataTable::SetAllCellStates(uint8_t State) {
  std::fill(FCellStates.begin(), FCellStates.end(), State);
  ChangedCellStates();
}

void TDataTable::UnmarkAllCells() {
  for (uint8_t& s : FCellStates) s = static_cast<uint8_t>(s & ~(StateMark1 | StateMark2));
  ChangedCellStates();
}

void TDataTable::InvertCellStates(uint8_t Mask) {
  // Flips just the bits in Mask, so a second call with the same mask restores the earlier states.
  for (uint8_t& s : FCellStates) s = static_cast<uint8_t>(s ^ Mask);
  ChangedCellStates();
}

void TDataTable::ExchangeMarkings() {
  for (uint8_t& s : FCellStates) {
    // Both bits are taken from the old byte before it is rewritten. A cell with both marks keeps
    // both, and the remaining state bits are not affected.
    const uint8_t m1 = (s & StateMark1) != 0 ? StateMark2 : 0;
    const uint8_t m2 = (s & StateMark2) != 0 ? StateMark1 : 0;
    s = static_cast<uint8_t>((s & ~(StateMark1 | StateMark2)) | m1 | m2);
  }
  ChangedCellStates();
}

void TDataTable::SetCellStates(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, uint8_t State,
                               TLogicOp Op) {
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  // With s = 6 and State = 3 the operations give 2 for loAND, 7 for loOR, 5 for loXOR, 4 for
  // loANDNot, 254 for loORNot and 250 for loXORNot. The last two also set or flip the bits that
  // State leaves out.
  const auto notState = static_cast<uint8_t>(~State);
  // An Op beyond the known ones changes no cell, though the event below is still fired.
  if (Op <= loXORNot) {
    for (int32_t c = LoCol; c <= HiCol; ++c)
      for (int32_t r = LoRow; r <= HiRow; ++r) {
        uint8_t& s = FCellStates[StateIndex(c, r)];
        switch (Op) {
          case loAND:
            s = static_cast<uint8_t>(s & State);
            break;
          case loOR:
            s = static_cast<uint8_t>(s | State);
            break;
          case loXOR:
            s = static_cast<uint8_t>(s ^ State);
            break;
          case loANDNot:
            s = static_cast<uint8_t>(s & notState);
            break;
          case loORNot:
            s = static_cast<uint8_t>(s | notState);
            break;
          case loXORNot:
            s = static_cast<uint8_t>(s ^ notState);
            break;
        }
      }
  }
  ChangedCellStates();
}

// Counts cells, not bits: a cell with several bits of Mask set adds 1.
int32_t TDataTable::CountMarkedCellsInRow(int32_t Row, uint8_t Mask) const {
  if (!ValidRow(Row)) return 0;
  int32_t n = 0;
  for (int32_t c = 1; c <= FNrOfColumns; ++c)
    if ((FCellStates[StateIndex(c, Row)] & Mask) != 0) ++n;
  return n;
}

int32_t TDataTable::CountMarkedCellsInColumn(int32_t Col, uint8_t Mask) const {
  if (!ValidCol(Col)) return 0;
  int32_t n = 0;
  for (int32_t r = 1; r <= FNrOfRows; ++r)
    if ((FCellStates[StateIndex(Col, r)] & Mask) != 0) ++n;
  return n;
}

int32_t TDataTable::FillMarkedCells(double Value, uint8_t Mask) {
  int32_t n = 0;
  {
    // The matrix's change notification is held while the cells are written, so a fill of many
    // cells is reported by one ChangedData, and a fill that finds no marked cell by none. The
    // states themselves stay as they are.
    detail::THoldMatrixChange hold(*this);
    for (int32_t c = 1; c <= FNrOfColumns; ++c)
      for (int32_t r = 1; r <= FNrOfRows; ++r)
        if ((FCellStates[StateIndex(c, r)] & Mask) != 0) {
          SetRawVal(c, r, Value);
          ++n;
        }
  }
  if (n >= 1) ChangedData();
  return n;
}

}  // namespace orvo
