// TDataTable: life cycle, the own and the attached data matrix, resizing,
// index ranges, clearing and assignment.
#include "numerics/analysis/Orvo_datatable.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "base/Orvo_stringl.h"
#include "numerics/analysis/Orvo_datatable_internal.h"
#include "numerics/containers/Orvo_container_internal.h"

namespace orvo {

// Keeps a table's names, attributes, settings and cell states in step with a separate matrix that
// holds the numbers. FData points to that matrix, owned through FOwnMatrix or lent by the
// application, and is null once a lent one has been freed. Changes and sort swaps in the matrix
// come back through the handlers set by HookMatrix and leave again as the table's own events. Size
// changes go through ResizeStorage, which builds new arrays before it commits them, and Resized
// must follow it because it reads the new counts from the fields.
RTL_IMPLEMENT_COMPONENT(TDataTable, rtl::TComponent)

// ---------------------------------------------------------------- life cycle

TDataTable::TDataTable(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  try {
    FOwnMatrix = std::make_unique<TMatrix>(nullptr);
    FData = FOwnMatrix.get();
    FData->Fill(0.0);
    FCellStates.assign(1, 0);
    FColNames.assign(1, DefaultColName(1));
    FRowNames.assign(1, DefaultRowName(1));
    FRowAttribs.assign(1, 0);
    FColAttribs.assign(1, 0);
    FColSettings.resize(1);
  } catch (const std::bad_alloc&) {
    // FData is nulled along with its owner so that it never points to a freed matrix. The code
    // after the handlers dereferences FData, so it depends on the raise leaving the constructor.
    FOwnMatrix.reset();
    FData = nullptr;
    RaiseComponentError<EOrvoDataTableError>(*this, "failed to initialize (out of memory)");
  } catch (const std::length_error&) {
    FOwnMatrix.reset();
    FData = nullptr;
    RaiseComponentError<EOrvoDataTableError>(*this, "failed to initialize (out of memory)");
  }
  HookMatrix(*FData);
}

// An own matrix needs no unhooking here, since FOwnMatrix destroys it, handlers included, together
// with the table.
TDataTable::~TDataTable() {
  // An attached matrix stays alive, but no longer reports to this table.
  if (FOutsideMatrix && FData != nullptr) ReleaseOutsideMatrix();
}

void TDataTable::ReleaseOutsideMatrix() {
  // Both handlers capture this table's address, so a matrix that outlives the table would call
  // into freed memory if they stayed. FData must not be null here, and the caller decides what
  // FData points to next.
  FData->OnChange = nullptr;
  FData->OnSortExchange = nullptr;
  FData->RemoveFreeNotification(this);
}

void TDataTable::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  // The attached matrix is being freed: forget it. Its handlers need no
  // clearing, and nothing else of it may be touched any more.
  if (Operation == rtl::opRemove && FOutsideMatrix && FData != nullptr &&
      AComponent == static_cast<rtl::TComponent*>(FData))
    FData = nullptr;
  rtl::TComponent::Notification(AComponent, Operation);
}

// Column 12 becomes "C-12". The name depends on the index alone and is not checked against names
// already in the table.
TDTNameStr TDataTable::DefaultColName(int32_t Col) { return "C-" + strff(Col, 1, 0); }

TDTNameStr TDataTable::DefaultRowName(int32_t Row) { return "R-" + strff(Row, 1, 0); }

// ---------------------------------------------------------------- the data matrix

rtl::TNotifyEvent TDataTable::MatrixChangeHook() {
  // The closure holds a plain pointer to this table. A copy of it in another matrix would still
  // report to this table, which is why Assign has to hook again after copying a matrix.
  return [this](rtl::TObject* Sender) { DataHasChanged(Sender); };
}

void TDataTable::HookMatrix(TMatrix& Mat) {
  Mat.OnChange = MatrixChangeHook();
  Mat.OnSortExchange = [this](rtl::TObject* Sender, uint8_t ExchgWhat, int32_t index1, int32_t index2,
                              int32_t first, int32_t last) {
    ExchangeDuringSort(Sender, ExchgWhat, index1, index2, first, last);
  };
}

// Also works for the matrix already in use: ownership and the free notification stay as they are,
// but the table's arrays are fitted to the matrix's present size and the handlers are set again.
void TDataTable::AssignAnotherDataMatrix(TMatrix* Mat) {
  if (Mat == nullptr) return;
  // The table hears of it should the application free Mat while it is
  // attached. The link is made first: it is the step that can fail.
  if (Mat != FData) Mat->FreeNotification(this);
  const int32_t oldColumns = FNrOfColumns;
  const int32_t oldRows = FNrOfRows;
  {
    // The two handlers are put aside for the inner block only. ChangedData and ChangedSetup run
    // after it, when the handlers are back, so each event is reported once for the whole switch.
    detail::TPutAside holdChange(OnChange);
    detail::TPutAside holdSetup(OnChangeSetup);
    // The table takes Mat's size. The matrix it lets go keeps its own size
    // and contents: it is freed, or it belongs to the application.
    if (Mat->NrOfColumns() != FNrOfColumns || Mat->NrOfRows() != FNrOfRows) {
      try {
        // With false as the last argument, only the table's own arrays change size; FData is still
        // the previous matrix here and must keep its contents.
        ResizeStorage(Mat->NrOfColumns(), Mat->NrOfRows(), false);
      } catch (...) {
        // Undoes the link made above, so a failed attachment leaves Mat without a tie to this
        // table. If Mat is already the data matrix, its existing link has to survive.
        if (Mat != FData) Mat->RemoveFreeNotification(this);
        throw;
      }
      Resized(oldColumns, oldRows);
    }
    if (Mat != FData) {
      if (FOutsideMatrix && FData != nullptr) ReleaseOutsideMatrix();
      // FData moves to Mat before the own matrix is freed, so it does not dangle in between.
      // Resetting FOwnMatrix does nothing if the previous matrix was lent or lost.
      FData = Mat;
      FOwnMatrix.reset();
      FOutsideMatrix = true;
    }
    HookMatrix(*FData);
    for (TColumnSettings& s : FColSettings) s.Scale = stInterval;
    // Fires even for equal sizes, and a second time after a real change: going from 1 x 1 to 3 x 3
    // sends (1, 1, 3, 3) twice. Handlers of OnResize must tolerate the repeat.
    Resized(oldColumns, oldRows);
  }
  ChangedData();
  ChangedSetup();
  ChangedNames();
  ChangedAttrib();
  ChangedCellStates();
}

// The matrix arrives as Sender but is dropped, because listeners of the table expect the table
// itself as Sender.
void TDataTable::DataHasChanged(rtl::TObject* /*Sender*/) { ChangedData(); }

void TDataTable::ExchangeDuringSort(rtl::TObject* /*Sender*/, uint8_t ExchgWhat, int32_t index1,
                                    int32_t index2, int32_t first, int32_t last) {
  if (ExchgWhat == 1) {
    if (ValidCol(index1) && ValidCol(index2)) {
      const size_t a = static_cast<size_t>(index1 - 1);
      const size_t b = static_cast<size_t>(index2 - 1);
      if (FSortCarry) {
        std::swap(FColAttribs[a], FColAttribs[b]);
        std::swap(FColSettings[a], FColSettings[b]);
        std::swap(FColNames[a], FColNames[b]);
      }
      // Puts the bounds in order and cuts them to the table, which keeps StateIndex inside
      // FCellStates. With 4 rows, first = 5 and last = 2 give rows 2 to 4.
      const int32_t lo = std::max(std::min(first, last), 1);
      const int32_t hi = std::min(std::max(first, last), FNrOfRows);
      for (int32_t r = lo; r <= hi; ++r)
        std::swap(FCellStates[StateIndex(index1, r)], FCellStates[StateIndex(index2, r)]);
    }
  } else {
    if (ValidRow(index1) && ValidRow(index2)) {
      const size_t a = static_cast<size_t>(index1 - 1);
      const size_t b = static_cast<size_t>(index2 - 1);
      // Names and attributes belong to the whole row, so they move only on request, while the
      // states below follow the cells within the sorted columns.
      if (FSortCarry) {
        std::swap(FRowAttribs[a], FRowAttribs[b]);
        std::swap(FRowNames[a], FRowNames[b]);
      }
      const int32_t lo = std::max(std::min(first, last), 1);
      const int32_t hi = std::min(std::max(first, last), FNrOfColumns);
      for (int32_t c = lo; c <= hi; ++c)
        std::swap(FCellStates[StateIndex(c, index1)], FCellStates[StateIndex(c, index2)]);
    }
  }
  // Fires for invalid indices too, with the values as received; only the swaps above are skipped.
  detail::FireEvent(OnSortExchange, this, ExchgWhat, index1, index2, first, last);
}

void TDataTable::PercDone(rtl::TObject* /*Sender*/, int32_t Percent) {
  detail::FireEvent(OnPercentDone, this, Percent);
}

void TDataTable::ChangedData() { detail::FireEvent(OnChange, this); }
void TDataTable::ChangedSetup() { detail::FireEvent(OnChangeSetup, this); }
void TDataTable::ChangedNames() { detail::FireEvent(OnChangeNames, this); }
void TDataTable::ChangedAttrib() { detail::FireEvent(OnChangeAttrib, this); }
void TDataTable::ChangedCellStates() { detail::FireEvent(OnChangeCellState, this); }

// ---------------------------------------------------------------- size

void TDataTable::ResizeStorage(int32_t NewColumns, int32_t NewRows, bool ResizeMatrix) {
  // The overlap of old and new size is what survives. Callers pass counts of at least 1.
  const int32_t keepCols = std::min(NewColumns, FNrOfColumns);
  const int32_t keepRows = std::min(NewRows, FNrOfRows);
  const size_t newCols = static_cast<size_t>(NewColumns);
  const size_t newRows = static_cast<size_t>(NewRows);

  struct TStorage {
    std::vector<uint8_t> states;
    std::vector<TDTNameStr> colNames, rowNames;
    TIntArray colAttribs, rowAttribs;
    std::vector<TColumnSettings> settings;
  };
  // Everything is built first; the table changes only after the last
  // allocation succeeded.
  TStorage s = detail::BuildOrRaise<EOrvoDataTableError>(*this, detail::kDataTableNoMemory, [&] {
    TStorage n;
    // The product is formed in size_t, since two large 32-bit counts could overflow int32_t.
    n.states.assign(newCols * newRows, 0);
    for (int32_t c = 1; c <= keepCols; ++c) {
      // The source offset uses the old row count through StateIndex, the target offset the new
      // one, so columns are copied one at a time. Growing from 2 to 3 rows moves the start of
      // column 2 from index 2 to index 3.
      const auto from = FCellStates.begin() + static_cast<ptrdiff_t>(StateIndex(c, 1));
      std::copy(from, from + keepRows,
                n.states.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(c - 1) * newRows));
    }
    // Built only if the column count changes; the commit below tests the same condition, since
    // swapping in an unbuilt array would wipe the names.
    if (NewColumns != FNrOfColumns) {
      n.colNames.reserve(newCols);
      n.colNames.assign(FColNames.begin(), FColNames.begin() + keepCols);
      for (int32_t c = keepCols + 1; c <= NewColumns; ++c) n.colNames.push_back(DefaultColName(c));
      n.colAttribs.assign(FColAttribs.begin(), FColAttribs.begin() + keepCols);
      n.colAttribs.resize(newCols, 0);
      n.settings.assign(FColSettings.begin(), FColSettings.begin() + keepCols);
      n.settings.resize(newCols);
    }
    if (NewRows != FNrOfRows) {
      n.rowNames.reserve(newRows);
      n.rowNames.assign(FRowNames.begin(), FRowNames.begin() + keepRows);
      for (int32_t r = keepRows + 1; r <= NewRows; ++r) n.rowNames.push_back(DefaultRowName(r));
      n.rowAttribs.assign(FRowAttribs.begin(), FRowAttribs.begin() + keepRows);
      n.rowAttribs.resize(newRows, 0);
    }
    return n;
  });
  // The last step that can fail, placed before the first swap: if the matrix raises, names, states
  // and counts are still the old ones.
  if (ResizeMatrix && FData != nullptr) FData->Resize(NewColumns, NewRows);

  FCellStates.swap(s.states);
  if (NewColumns != FNrOfColumns) {
    FColNames.swap(s.colNames);
    FColAttribs.swap(s.colAttribs);
    FColSettings.swap(s.settings);
  }
  if (NewRows != FNrOfRows) {
    FRowNames.swap(s.rowNames);
    FRowAttribs.swap(s.rowAttribs);
  }
  // The counts are stored last because the conditions above compare against the old values.
  FNrOfColumns = NewColumns;
  FNrOfRows = NewRows;
}

void TDataTable::Resized(int32_t OldColumns, int32_t OldRows) {
  detail::FireEvent(OnResize, this, OldColumns, OldRows, FNrOfColumns, FNrOfRows);
}

void TDataTable::SetNrCols(int32_t n) {
  if (n < 1 || n == FNrOfColumns) return;
  const int32_t oldColumns = FNrOfColumns;
  {
    // The matrix's own change and resize notifications stay away from OnChange.
    detail::THoldMatrixChange hold(*this);
    ResizeStorage(n, FNrOfRows, true);
  }
  // Runs after the hold has ended, so an OnResize handler that writes cells reaches OnChange
  // again. Widening a 3 x 4 table to 5 columns sends (3, 4, 5, 4).
  Resized(oldColumns, FNrOfRows);
}

void TDataTable::SetNrRows(int32_t n) {
  if (n < 1 || n == FNrOfRows) return;
  const int32_t oldRows = FNrOfRows;
  {
    detail::THoldMatrixChange hold(*this);
    ResizeStorage(FNrOfColumns, n, true);
  }
  Resized(FNrOfColumns, oldRows);
}

void TDataTable::Resize(int32_t NewColumns, int32_t NewRows) {
  if (NewColumns < 1 || NewRows < 1) return;
  if (NewColumns == FNrOfColumns && NewRows == FNrOfRows) return;
  const int32_t oldColumns = FNrOfColumns;
  const int32_t oldRows = FNrOfRows;
  // Unlike the two setters, Resize always hooks the table's own handler
  // into the matrix again, whatever was there before.
  if (FData != nullptr) FData->OnChange = nullptr;
  try {
    ResizeStorage(NewColumns, NewRows, true);
  } catch (...) {
    // The handler was detached before the attempt, so it must return on failure as well; otherwise
    // later changes to the matrix would go unreported.
    if (FData != nullptr) FData->OnChange = MatrixChangeHook();
    throw;
  }
  if (FData != nullptr) FData->OnChange = MatrixChangeHook();
  Resized(oldColumns, oldRows);
}

// ---------------------------------------------------------------- index ranges

int32_t TDataTable::MakeValidColRange(int32_t& Lo, int32_t& Hi) const noexcept {
  // The last argument decides whether an exchanged pair counts as a correction: (4, 2) in a table
  // of 5 becomes (2, 4) in both forms, with result 0 for columns and -1 for rows.
  return detail::MakeValidRange(Lo, Hi, FNrOfColumns, false) ? -1 : 0;
}

int32_t TDataTable::MakeValidRowRange(int32_t& Lo, int32_t& Hi) const noexcept {
  return detail::MakeValidRange(Lo, Hi, FNrOfRows, true) ? -1 : 0;
}

// ---------------------------------------------------------------- clearing and assignment

void TDataTable::Clear() {
  // Writes the fields directly instead of using the setters, so each event fires once at the end
  // and not once per column or row.
  for (int32_t c = 1; c <= FNrOfColumns; ++c) {
    FColNames[static_cast<size_t>(c - 1)] = DefaultColName(c);
    FColSettings[static_cast<size_t>(c - 1)] = TColumnSettings();
  }
  for (int32_t r = 1; r <= FNrOfRows; ++r) FRowNames[static_cast<size_t>(r - 1)] = DefaultRowName(r);
  std::fill(FCellStates.begin(), FCellStates.end(), uint8_t{0});
  std::fill(FColAttribs.begin(), FColAttribs.end(), 0);
  std::fill(FRowAttribs.begin(), FRowAttribs.end(), 0);
  FComment.clear();
  // Comes after the other resets, so an OnChange handler triggered by the fill already sees
  // default names and zero states. Without a matrix, OnChange does not fire.
  if (FData != nullptr) FData->Fill(0.0);
  ChangedNames();
  ChangedAttrib();
  ChangedCellStates();
  ChangedSetup();
}

void TDataTable::Assign(const rtl::TPersistent* Source) {
  if (Source != nullptr && Source->InheritsFrom(TDataTable::StaticClass())) {
    const TDataTable& src = static_cast<const TDataTable&>(*Source);
    if (&src == this) return;
    struct TCopy {
      std::string comment;
      TIntArray rowAttribs, colAttribs;
      std::vector<TColumnSettings> settings;
      std::vector<uint8_t> states;
      std::vector<TDTNameStr> colNames, rowNames;
      rtl::TNotifyEvent onChange, onChangeSetup, onChangeNames, onChangeCellState, onChangeAttrib;
      TOnPercentDoneEvent onPercentDone;
      TDataTableResizeEvent onResize;
      TSortExchgEvent onSortExchange;
      TExportTextEvent onExportText;
    };
    // Copy first, then commit: a failed allocation leaves this table as it was.
    TCopy n = detail::BuildOrRaise<EOrvoDataTableError>(*this, detail::kDataTableNoMemory, [&] {
      // The order must match the members of TCopy exactly. Several neighbours share a type, such
      // as the two attribute arrays and the five notify events, so a mix-up would compile and
      // silently swap them.
      return TCopy{src.FComment,      src.FRowAttribs,   src.FColAttribs,       src.FColSettings,
                   src.FCellStates,   src.FColNames,     src.FRowNames,         src.OnChange,
                   src.OnChangeSetup, src.OnChangeNames, src.OnChangeCellState, src.OnChangeAttrib,
                   src.OnPercentDone, src.OnResize,      src.OnSortExchange,    src.OnExportText};
    });
    // The matrix's Assign takes the source matrix's handlers too: hook this
    // table in again at once.
    if (FData != nullptr) {
      if (src.FData != nullptr) {
        FData->Assign(src.FData);
      } else {
        // The source has lost its matrix: its cells read 0.0.
        TMatrix zeros(nullptr);
        zeros.Resize(src.FNrOfColumns, src.FNrOfRows);
        FData->Assign(&zeros);
      }
      // The handlers just copied capture the source table; left in place, changes here would be
      // reported there.
      HookMatrix(*FData);
    }

    FComment.swap(n.comment);
    FRowAttribs.swap(n.rowAttribs);
    FColAttribs.swap(n.colAttribs);
    FColSettings.swap(n.settings);
    FCellStates.swap(n.states);
    FColNames.swap(n.colNames);
    FRowNames.swap(n.rowNames);
    // The counts have to change together with FCellStates, because StateIndex multiplies by
    // FNrOfRows. FOutsideMatrix is left alone, as the matrix object has not changed hands.
    FNrOfColumns = src.FNrOfColumns;
    FNrOfRows = src.FNrOfRows;
    FSortCarry = src.FSortCarry;
    OnChange.swap(n.onChange);
    OnChangeSetup.swap(n.onChangeSetup);
    OnChangeNames.swap(n.onChangeNames);
    OnChangeCellState.swap(n.onChangeCellState);
    OnChangeAttrib.swap(n.onChangeAttrib);
    OnPercentDone.swap(n.onPercentDone);
    OnResize.swap(n.onResize);
    OnSortExchange.swap(n.onSortExchange);
    OnExportText.swap(n.onExportText);
    return;
  }
  // A null Source ends up here as well as one of another class.
  rtl::TComponent::Assign(Source);
}

void TDataTable::AssignTo(rtl::TPersistent* Dest) const {
  if (!detail::AssignToSameKind(*this, Dest)) rtl::TComponent::AssignTo(Dest);
}

}  // namespace orvo
