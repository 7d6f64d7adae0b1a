// The matrix container: a resizable matrix of doubles addressed (column, row)
// from 1, with its change, resize, sort-exchange, distance and progress
// events, index-range validation, assignment and cloning, copies to and from
// vectors, arrays and other matrices, filling, exchanging, mirroring, sorting
// of rows and columns, transposition, removal of a row or column and the data
// checksum.
// Implementation: Orvo_matrix.cpp (core, filling, reordering, checksum),
// Orvo_matrix_copy.cpp (copies).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Orvo_orvobase.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_classes.h"

namespace orvo {

class EOrvoMatrixError : public EOrvoError {
  using EOrvoError::EOrvoError;
};

// User distance between two rows (objects): the handler sets Distance.
using TOnCalcDistanceEvent =
    std::function<void(rtl::TObject* Sender, int32_t Row1, int32_t Row2, double& Distance)>;

// A matrix of NrOfColumns x NrOfRows doubles (each at least 1). Reads outside
// the matrix give 0.0, writes there are ignored. Every write through SetVal
// fires OnChange; a change of size fires OnChange, then OnResize. Handlers may
// call back into the matrix, even resize it.
//
// Index ranges are (LoCol, LoRow, HiCol, HiRow), except the range forms of
// Fill, FillRandomUniform and FillRandomGauss: (LoCol, HiCol, LoRow, HiRow).
// A pair (0, 0) means the whole extent; other bounds are clamped.
class TMatrix : public rtl::TComponent, public detail::TContainerEvents<TMatrix> {
  RTL_DECLARE_CLASS(TMatrix)

 public:
  // 1 x 1 holding 0.0, DataID empty, precisions 15 and -1, no handlers.
  explicit TMatrix(rtl::TComponent* AOwner);
  ~TMatrix() override;

  TOnCalcDistanceEvent OnCalcDistance;
  TOnPercentDoneEvent OnPercentDone;

  // ---- size ----
  int32_t NrOfColumns() const noexcept { return FNrOfColumns; }
  int32_t NrOfRows() const noexcept { return FNrOfRows; }
  // Setters of NrOfColumns and NrOfRows: Resize with the other count kept.
  void SetNCols(int32_t n);
  void SetNRows(int32_t n);
  void SetNrOfColumns(int32_t n) { SetNCols(n); }
  void SetNrOfRows(int32_t n) { SetNRows(n); }
  // False, nothing changed, for a count below 1 or the current size.
  // Otherwise keeps the overlap, new cells 0.0, fires OnChange then OnResize.
  // Allocation failure: EOrvoMatrixError "not enough memory on heap", the
  // matrix unchanged and no event.
  bool Resize(int32_t NCols, int32_t NRows);
  // Resize; when it changed the size, Fill(0.0), then OnChange and OnResize.
  bool ResizeAndClear(int32_t NCols, int32_t NRows);

  const std::string& DataID() const noexcept { return FDataID; }
  void SetDataID(const std::string& value) { FDataID = value; }

  // ---- element access ----
  double GetVal(int32_t Col, int32_t Row) const noexcept;
  void SetVal(int32_t Col, int32_t Row, double Value);

  // Fires OnPercentDone with this matrix as Sender (the Sender argument is
  // not passed on): lets an application forward other components' progress.
  void PercDone(rtl::TObject* Sender, int32_t PercentDone);

  // Number-format precisions: Index <= 1 the first, otherwise the second;
  // stored clamped to -1..25.
  int32_t GetFPrecis(int32_t Index) const noexcept;
  void SetFPrecis(int32_t Index, int32_t Value);

  // ---- index ranges ----
  // (0, 0) means all (false); a bound outside 1..count is clamped (true); a
  // reversed pair is exchanged, which only the row form counts (true).
  bool MakeValidColRange(int32_t& LoCol, int32_t& HiCol) const noexcept;
  bool MakeValidRowRange(int32_t& LoRow, int32_t& HiRow) const noexcept;

  // ---- assignment and cloning ----
  // From a TMatrix (or derived): size, DataID, cells, precisions and the five
  // handlers, copied as values (both matrices then call the same code, which
  // acts on the same objects when the handlers are bound by pointer or
  // reference); no event. Other sources: the framework's conversion error.
  void Assign(const rtl::TPersistent* Source) override;
  void AssignTo(rtl::TPersistent* Dest) const override;
  // nil: nothing. Resize to Source's size, SetVal per cell (columns outer),
  // then OnChange and OnResize. DataID, precisions and handlers stay.
  void Clone(const TMatrix* Source);

  // ---- copies out of the matrix (no event from the matrix) ----
  // Cells (LoCol..HiCol, Row) to elements 1, 2, ... of Vec, after Vec.Fill(0.0);
  // the range is shortened to the vector's size.
  void CopyRowToVec(TVector* Vec, int32_t Row, int32_t LoCol, int32_t HiCol) const;
  // The same to elements DestIx, DestIx+1, ...; nothing unless DestIx <=
  // Vec.NrOfElem and the last target is at least 1; targets outside the
  // vector are dropped.
  void CopyRowToVec(TVector* Vec, int32_t Row, int32_t LoCol, int32_t HiCol, int32_t DestIx) const;
  void CopyColToVec(TVector* Vec, int32_t Col, int32_t LoRow, int32_t HiRow) const;
  void CopyColToVec(TVector* Vec, int32_t Col, int32_t LoRow, int32_t HiRow, int32_t DestIx) const;
  // Into an array the caller has sized (0-based DestIx): nothing when Dest is
  // empty, DestIx is past its end or the last target below 0; otherwise Dest
  // is first set to 0.0 and the cells land wherever they fall inside it.
  void CopyColTo1DArray(TDoubleArray& Dest, int32_t Col, int32_t LoRow, int32_t HiRow,
                        int32_t DestIx) const;
  void CopyRowTo1DArray(TDoubleArray& Dest, int32_t Row, int32_t LoCol, int32_t HiCol,
                        int32_t DestIx) const;
  // -1 when Dest has no columns; otherwise Dest := all cells ([c-1][r-1]), 0.
  int32_t DuplicateDataAsArray(TDouble2DArray& Dest) const;
  // The cell block to Dest[DestCol + c - LoCol][DestRow + r - LoRow] (0-based
  // destination in an array the caller has sized; the block is shortened at
  // its end). Status, first failing check wins, nothing written unless 0:
  // -1 Dest empty; -2 Dest ragged, or a column bound clamped; -3 a row bound
  // clamped or a reversed row pair (a reversed column pair is swapped
  // silently); -4 DestCol or DestRow outside Dest. The integer form clamps to
  // the 32-bit range and rounds halves to even; a NaN raises EInvalidOp.
  int32_t CopyToArray(TDouble2DArray& Dest, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                      int32_t HiRow, int32_t DestCol, int32_t DestRow) const;
  int32_t CopyToArray(TInt2DArray& Dest, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                      int32_t HiRow, int32_t DestCol, int32_t DestRow) const;

  // ---- copies into the matrix (size kept; SetVal per written cell, so
  // OnChange per cell; cells outside the matrix are dropped) ----
  // Source's cells (c, r) of the block, bounds clamped to Source (0 becomes 1)
  // and ordered, to (DestCol + c - LoCol, DestRow + r - LoRow); then OnChange.
  // The source block is read first, so Source may be this matrix.
  void CopyFrom(const TMatrix* Source, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                int32_t HiRow, int32_t DestCol, int32_t DestRow);
  // Vec's elements LoIx..HiIx (normalised): dimX along row DestRow from
  // DestCol, dimY down column DestCol from DestRow, dimL and dimT nothing;
  // OnChange at the end in every case (nothing at all for a nil Vec).
  void CopyFromVec(TDims Dims, const TVector* Vec, int32_t LoIx, int32_t HiIx, int32_t DestCol,
                   int32_t DestRow);
  void CopyFromVec(const TVector* Vec, int32_t LoIx, int32_t HiIx, int32_t DestCol, int32_t DestRow);
  void CopyFromVec(const TVector* Vec, int32_t LoIx, int32_t HiIx, int32_t DestCol, int32_t DestRow,
                   bool ColumnWise);
  // Array positions Lo..Hi ((0, 0) all, a reversed pair swapped); position i
  // to (DestCol, DestRow + i) when ColumnWise, else (DestCol + i, DestRow).
  // Status: -1 empty, -4 a bound outside the array, -5 DestCol or DestRow
  // outside the matrix; 0.
  int32_t CopyFromArray(const TDoubleArray& Source, int32_t Lo, int32_t Hi, int32_t DestCol,
                        int32_t DestRow, bool ColumnWise);
  int32_t CopyFromArray(const TIntArray& Source, int32_t Lo, int32_t Hi, int32_t DestCol,
                        int32_t DestRow, bool ColumnWise);
  // Array cells [c][r] of the block ((0, 0) per pair: all) to (DestCol + c,
  // DestRow + r). Status: -1 empty; -2 ragged or a column bound outside; -3 a
  // row bound outside; -5 DestCol or DestRow outside the matrix; 0 (a
  // reversed pair copies nothing).
  int32_t CopyFromArray(const TDouble2DArray& Source, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                        int32_t HiRow, int32_t DestCol, int32_t DestRow);
  int32_t CopyFromArray(const TInt2DArray& Source, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                        int32_t HiRow, int32_t DestCol, int32_t DestRow);

  // ---- filling (OnChange once, FillSerial none) ----
  void Fill(double Value);
  void Fill(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, double Value);
  // Cells (i, i) only.
  void FillDiag(double Value);
  // RangeLow + r (RangeHigh - RangeLow), r from the run-time generator, which
  // is not reseeded; cells taken column by column.
  void FillRandomUniform(double RangeLow, double RangeHigh);
  void FillRandomUniform(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                         double RangeLow, double RangeHigh);
  // g StdDev + Mean, g from GRandom; cells taken column by column.
  void FillRandomGauss(double Mean, double StdDev);
  void FillRandomGauss(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, double Mean,
                       double StdDev);
  // A running double sum from FirstValue, down each column in turn, Increment
  // added after each cell. No event.
  void FillSerial(double FirstValue, double Increment);

  // ---- reordering ----
  // Exchange two whole columns (rows); OnChange. An index outside the matrix
  // does nothing.
  void ExchangeColumns(int32_t Col1, int32_t Col2);
  void ExchangeRows(int32_t Row1, int32_t Row2);
  // Reverse the order of the columns (rows); OnChange.
  void MirrorColumns();
  void MirrorRows();
  // Comb sort of the rows LoRow..HiRow by column SortCol, moving the cells of
  // the columns LoCol..HiCol (and SortCol's own); OnSortExchange(2, i, j,
  // LoCol, HiCol) per exchange, then OnChange. A key column outside the
  // matrix does nothing.
  void SortRows(int32_t SortCol, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                int32_t HiRow);
  // The same for the columns LoCol..HiCol by row SortRow;
  // OnSortExchange(1, i, j, LoRow, HiRow).
  void SortCols(int32_t SortRow, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                int32_t HiRow);
  // The matrix becomes its transpose; true, then OnChange and OnResize.
  bool Transpose();
  // False unless 1 <= Col <= NrOfColumns and there are at least 2 columns;
  // otherwise the column goes, OnChange and OnResize, true. RemoveRow alike.
  bool RemoveColumn(int32_t Col);
  bool RemoveRow(int32_t Row);

  // ---- checksum ----
  // Eight-lane CRC-32 of the cell bytes, column by column: 64 hex digits.
  std::string CRCofData() const;

 private:
  size_t CellIndex(int32_t Col, int32_t Row) const noexcept {
    return static_cast<size_t>(Col - 1) * static_cast<size_t>(FNrOfRows) +
           static_cast<size_t>(Row - 1);
  }
  bool Inside(int64_t Col, int64_t Row) const noexcept {
    return Col >= 1 && Col <= FNrOfColumns && Row >= 1 && Row <= FNrOfRows;
  }
  // A zero-filled cell buffer of NCols x NRows; a size whose bytes do not fit
  // in memory addresses, or a failed allocation, raises "not enough memory on
  // heap" before anything changes.
  std::vector<double> NewCells(int32_t NCols, int32_t NRows) const;
  // The cells as an array of columns, and back (same extents only; false
  // otherwise, nothing written). For the routines that work on arrays in
  // place and leave observable partial states.
  TDouble2DArray CellsToArray() const;
  bool CellsFromArray(const TDouble2DArray& cells);
  // The block copy behind every CopyFrom form: source bounds clamped to
  // 1..srcCols / 1..srcRows and ordered, read(c, r) for each cell of the
  // block, columns outer; with Snapshot the whole block is read before the
  // first write (the source may be this matrix). Then OnChange.
  template <bool Snapshot, class Read>
  void CopyBlock(int32_t srcCols, int32_t srcRows, Read&& read, int32_t LoCol, int32_t LoRow,
                 int32_t HiCol, int32_t HiRow, int32_t DestCol, int32_t DestRow);
  // Runs fill(cell) over the normalised block on a copy, checks for
  // floating-point faults, then commits and fires OnChange.
  template <class F>
  void FillBlock(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, F&& fill);
  template <class Cell>
  int32_t CopyToArrayOf(std::vector<std::vector<Cell>>& Dest, int32_t LoCol, int32_t LoRow,
                        int32_t HiCol, int32_t HiRow, int32_t DestCol, int32_t DestRow) const;
  template <class Cell>
  int32_t CopyFrom1DArrayOf(const std::vector<Cell>& Source, int32_t Lo, int32_t Hi,
                            int32_t DestCol, int32_t DestRow, bool ColumnWise);
  template <class Cell>
  int32_t CopyFrom2DArrayOf(const std::vector<std::vector<Cell>>& Source, int32_t LoCol,
                            int32_t LoRow, int32_t HiCol, int32_t HiRow, int32_t DestCol,
                            int32_t DestRow);

  int32_t FNrOfColumns = 1;
  int32_t FNrOfRows = 1;
  // Sizes announced by a cell record and applied at its first cell; state of
  // the record reader, never copied.
  int32_t FPendingColumns = 0;
  int32_t FPendingRows = 0;
  std::string FDataID;
  int32_t FPrecis1 = 15;
  int32_t FPrecis2 = -1;
  // Column-major: cell (c, r) at (c-1) * NrOfRows + (r-1), so a column is contiguous.
  std::vector<double> FCells;
  bool FResizeAtFirstCell = false;
};

// ===================================================================== TIntMatrix
// (dense and sparse integer matrix)

// ===================================================================== end of TIntMatrix


// ===================================================================== TMat3D
// (three-dimensional array)

// ===================================================================== end of TMat3D


// ===================================================================== TMat4D
// (four-dimensional array)

// ===================================================================== end of TMat4D


}  // namespace orvo
