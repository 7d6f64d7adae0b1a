// Helpers shared by the data table's topic files.
#pragma once

#include <string_view>
#include <utility>

#include "numerics/analysis/Orvo_datatable.h"

namespace orvo::detail {

inline constexpr std::string_view kDataTableNoMemory = "not enough memory on heap";

// Puts an event handler aside for the guard's lifetime and puts it back when
// the guard closes (also when an exception leaves the scope), so that the
// event does not fire meanwhile. A handler assigned during the hold is
// replaced by the one put aside.
template <class Handler>
class TPutAside {
 public:
  explicit TPutAside(Handler& slot) : FSlot(slot) { FSaved.swap(FSlot); }
  ~TPutAside() { FSlot.swap(FSaved); }
  TPutAside(const TPutAside&) = delete;
  TPutAside& operator=(const TPutAside&) = delete;

 private:
  Handler& FSlot;
  Handler FSaved;
};

// Fires a handler through a copy, so that it may replace or clear itself.
template <class Handler, class... Args>
void FireEvent(const Handler& handler, Args&&... args) {
  if (handler) {
    const Handler call = handler;
    call(std::forward<Args>(args)...);
  }
}

// Puts the data matrix's OnChange aside for the guard's lifetime (nothing
// when the table has no matrix). The handler goes back only to a matrix the
// table still uses: an attached matrix freed meanwhile is not touched.
class THoldMatrixChange {
 public:
  explicit THoldMatrixChange(const TDataTable& Table) : FTable(Table), FMatrix(Table.DataMatrix()) {
    if (FMatrix != nullptr) FSaved.swap(FMatrix->OnChange);
  }
  ~THoldMatrixChange() {
    if (FMatrix != nullptr && FTable.DataMatrix() == FMatrix) FMatrix->OnChange.swap(FSaved);
  }
  THoldMatrixChange(const THoldMatrixChange&) = delete;
  THoldMatrixChange& operator=(const THoldMatrixChange&) = delete;

 private:
  const TDataTable& FTable;
  TMatrix* FMatrix;
  rtl::TNotifyEvent FSaved;
};

// Holds a table's data events: the data matrix's OnChange and the table's
// own OnChange are put aside for the guard's lifetime.
class THoldDataEvents {
 public:
  explicit THoldDataEvents(TDataTable& Table) : FMatrix(Table), FTable(Table.OnChange) {}

 private:
  THoldMatrixChange FMatrix;
  TPutAside<rtl::TNotifyEvent> FTable;
};

// Holds the five change events of a table (OnChange, OnChangeSetup,
// OnChangeNames, OnChangeAttrib, OnChangeCellState).
class THoldChangeEvents {
 public:
  explicit THoldChangeEvents(TDataTable& Table)
      : FChange(Table.OnChange),
        FSetup(Table.OnChangeSetup),
        FNames(Table.OnChangeNames),
        FAttrib(Table.OnChangeAttrib),
        FStates(Table.OnChangeCellState) {}

 private:
  TPutAside<rtl::TNotifyEvent> FChange, FSetup, FNames, FAttrib, FStates;
};

}  // namespace orvo::detail
