// The matrix container: a resizable matrix of doubles addressed (column, row)
// from 1, with its change, resize, sort-exchange, distance and progress
// events, index-range validation, assignment and cloning, copies to and from
// vectors, arrays and other matrices, filling, exchanging, mirroring, sorting
// of rows and columns, transposition, removal of a row or column and the data
// checksum.
// Implementation: Orvo_matrix.cpp (core, filling, reordering, checksum),
// Orvo_matrix_copy.cpp (copies), Orvo_matrix_linalg.cpp (linear algebra),
// Orvo_matrix_stats.cpp (statistics, searches, distances, resampling).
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

class TIntMatrix;

class EOrvoMatrixError : public EOrvoError {
  using EOrvoError::EOrvoError;
};

class TMat3D;  // one of its layers is read by TMatrix::CopyFrom

// User distance between two rows (objects): the handler sets Distance.
using TOnCalcDistanceEvent =
    std::function<void(rtl::TObject* Sender, int32_t Row1, int32_t Row2, double& Distance)>;

// The matrix norms of TMatrix::Norm.
enum TNormType : uint8_t { ntColwise, ntRowwise, ntSpectral, ntFrobenius };

// ===================================================================== matrix file and cell records
// (Orvo_matrix_file.cpp, Orvo_matrix_xml.cpp)
//
// The matrix file: a header record of 4096 bytes, then the values in records
// of 4096 bytes (512 doubles each) without gaps, all little-endian. Header:
// columns, rows, layers (0 for a matrix) and time slots (0 for two and three
// dimensions) as 32-bit integers at offsets 0, 4, 8 and 12; the data
// identifier at 16 (a length byte, then up to 255 characters); the element
// code at 272 (1 doubles, 2 32-bit integers); the rest is reserved. A
// four-dimensional file holds its values time slot outermost, then layer,
// row and column innermost. The readers open the file for reading only; a
// header that announces more values than the file holds is a read error
// (raised, or reported by status, as each reader says), found before any
// value is taken over.
//
// A matrix record of an XML-like document arrives tag by tag through the
// classes' ProcessXmlTag: the counts of the dimensions, then the cells (each
// with its indices as attributes ix="..", iy="..", and iz=".." for TMat3D or
// il=".." and it=".." for TMat4D, and its value as content). The document's
// reader sets the matrix's first-cell flag (SetResizeAtFirstCell(true))
// before a record starts, so that the first cell resizes the matrix to the
// announced counts, and stops at the results 1 (end of the record) and -1.
enum TMatXmlTag : uint8_t {
  xmlMatNumCols,
  xmlMatNumRows,
  xmlMatNumLayers,
  xmlMatNumTimeSlots,
  xmlMatCell,
  xmlMatBegin,
  xmlMatEnd,
  xmlInvalid
};

// Layer Layer of time slot TSlot of a four-dimensional matrix file into Arr,
// which becomes columns x rows of the file (Arr[c-1][r-1]). Status: -1 TSlot
// outside the file's time slots, -2 Layer outside its layers (the later
// check wins); -3 the file cannot be opened or read, is shorter than its
// header says, or announces no columns or rows; 0 success. Arr is changed
// only on success.
int32_t Read4DLayer(const std::string& FileName, int32_t Layer, int32_t TSlot, TDouble2DArray& Arr);
// Adds that layer cell by cell to Arr, which must already be columns x rows
// of the file. Status: -1 Layer outside the file's layers, -2 TSlot outside
// its time slots, -3 Arr not of the file's size (also for a file without
// columns or rows; the later check wins); -4 the file cannot be opened or
// read, or is shorter than its header says; 0 success. A sum that
// overflows or is invalid raises the floating-point exception. Arr is
// changed only on success.
int32_t Read4DLayerAndAccumulate(const std::string& FileName, int32_t Layer, int32_t TSlot,
                                 TDouble2DArray& Arr);

// ===================================================================== end of matrix file and cell records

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
  // The same from layer Layer (clamped to 1..Source's NrOfLayers) of Source.
  void CopyFrom(const TMat3D* Source, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                int32_t HiRow, int32_t Layer, int32_t DestCol, int32_t DestRow);
  // The same from an integer matrix of either storage, each value read
  // through its GetVal and converted to double; nothing for a Source without
  // cells (sparse 0 x 0).
  void CopyFrom(const TIntMatrix* Source, int32_t LoCol, int32_t LoRow, int32_t HiCol,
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

  // ---- linear algebra ----
  // The matrix is read as NrOfRows x NrOfColumns, element (row i, column j)
  // being cell (j, i); Self x B has Self on the left. Boolean operations
  // return false, changing nothing, for a nil container or sizes that do not
  // fit. Floating-point faults of the data (overflow, x/0, 0/0) raise
  // rtl::EMathError before anything is written, except where stated. The
  // routines that compare values (Determinant, CholeskyDecomp, Balance, the
  // column, row and spectral norms) raise rtl::EInvalidOp for a NaN cell;
  // the others pass NaNs on.

  // Products. Each product is computed in full (sums in double, in the order
  // of the inner index) before Result is resized and written through SetVal
  // (OnChange per cell), so Result may even be an operand. Multiply,
  // MultiplyTransposed, EMult and the vector Multiply then fire OnChange of
  // this (unchanged) matrix.
  // Result := Self x B (B.NrOfColumns x NrOfRows); needs NrOfColumns = B.NrOfRows.
  bool Multiply(const TMatrix* B, TMatrix* Result);
  // Result := Self x B' (B.NrOfRows x NrOfRows); needs NrOfColumns = B.NrOfColumns.
  bool MultiplyTransposed(const TMatrix* B, TMatrix* Result);
  // Result := Self' x B (B.NrOfColumns x NrOfColumns); needs NrOfRows = B.NrOfRows.
  bool TransposeAndMultiply(const TMatrix* B, TMatrix* Result) const;
  // Cell-wise product of two matrices of equal size.
  bool EMult(const TMatrix* B, TMatrix* Result);
  // Result := Self x Vec (NrOfRows elements); needs NrOfColumns = Vec.NrOfElem.
  bool Multiply(const TVector* Vec, TVector* Result);
  // Result := Self' x Vec (NrOfColumns elements); needs NrOfRows = Vec.NrOfElem.
  bool TransposeAndMultiply(const TVector* Vec, TVector* Result) const;

  // Cell-wise sum (difference) with a matrix of the same size; OnChange.
  bool Add(const TMatrix* B);
  bool Subtract(const TMatrix* B);
  // Every cell times Factor (plus Value); OnChange.
  void SMult(double Factor);
  void SAdd(double Value);

  // Result := X'X / Divisor (NrOfColumns x NrOfColumns, upper triangle
  // computed and mirrored), written straight into Result's cells: only
  // Result's resize events fire. One progress step per column, the abort flag
  // tested before it: an abort returns true with Result partly filled. Mode
  // has no effect; a column whose values fault raises before it is written.
  bool Square(TMatrix* Result, double Divisor) const;
  bool Square(TMatrix* Result, double Divisor, int32_t Mode) const;
  // Inverts the cells in place by InvertArray; true for its status 0. No
  // event; a failed inversion leaves the state InvertArray reached.
  bool Invert();
  // Hat := X (X'X)^-1 X' of this design matrix X. Hat is resized to NrOfRows
  // x NrOfRows (its resize events only) and, for status 0, its cells are
  // written directly. Status of CalcHatMatrix of the array routines (-3 for a
  // singular X'X, -4 aborted, which leave Hat's cells alone); -1 for a nil Hat.
  int32_t CalcHatMatrix(TMatrix* Hat) const;

  // Product of U's diagonal of an LU decomposition with partial pivoting
  // (the sign of the row exchanges included); 0 for a non-square matrix.
  double Determinant() const;
  // A = L U with L unit lower triangular and U upper triangular, no row
  // exchanges. False for a non-square matrix, a nil L or U, or a matrix that
  // has no such decomposition (a zero pivot above a non-zero cell). On
  // success L and U are resized to n x n and filled through CopyFromArray.
  bool LUdecomposition(TMatrix* L, TMatrix* U) const;
  // A = L L' of a symmetric positive-definite matrix, read from its lower
  // triangle. On success the strict upper triangle of this matrix holds the
  // factor transposed, L (resized to n x n) its lower triangle and diagonal
  // (cells above the diagonal kept), no cell events; true. False, nothing
  // changed, for a nil L, a non-square or a not positive-definite matrix.
  bool CholeskyDecomp(TMatrix* L);

  // ntColwise / ntRowwise: the largest column (row) sum of absolute values;
  // ntSpectral: the largest singular value (EOrvoMatrixError "near singular
  // covariance matrix" when the decomposition does not converge);
  // ntFrobenius: the root of the sum of squares. Another value gives 0.
  double Norm(TNormType NormType) const;
  // Sum of the diagonal of a square matrix; 0 otherwise.
  double Trace() const;
  // Diagonal similarity scaling of a square matrix until no factor of a sweep
  // exceeds Precision (clamped to 1.000001..1.05); true when that took fewer
  // than 100 sweeps. Rows or columns without off-diagonal mass are skipped.
  // No event.
  bool Balance(double Precision);
  // Differences of order Order (1..10) down the columns (apColumns) or along
  // the rows (apRows); the matrix shrinks by Order rows (columns). Status 0
  // (OnChange, OnResize, then both once more); -1 an order outside 1..10 or
  // an unknown direction; -2 not more rows (columns) than Order.
  int32_t Diff(int32_t Order, TApplyColRow Direction);
  // ---- end of linear algebra ----

  // ---- statistics ----
  // Blocks of cells are (LoCol, LoRow, HiCol, HiRow), each pair normalised
  // ((0, 0) all, clamped, ordered), except CountValues and Find, which take
  // (LoCol, HiCol, LoRow, HiRow). Cells are visited column by column; n is the
  // number of cells of the block. Floating-point faults of the data raise
  // rtl::EMathError with the outputs and the matrix unchanged; NaN cells pass
  // on quietly where no comparison is made.

  // Mean = S/n; Variance 1.0 for n < 3, else (SS - S^2/n)/(n - 1), a negative
  // or NaN variance giving 0. Both start at 0.
  void MeanVar(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Mean,
               double& Variance) const;
  double Sum(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
  // exp(mean of ln x); a zero cell gives 0. EOrvoMatrixError "negative
  // argument passed to GeometricMean" for a negative cell.
  double GeometricMean(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
  // n / sum(1/x). EOrvoMatrixError "negative or zero argument passed to
  // HarmonicMean" for a cell <= 0.
  double HarmonicMean(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
  // Skew = s3/N/sd^3 and Kurt = s4/N/sd^4 - 3 from the double sums s1..s4 of
  // the deviations from the mean, sd = sqrt((s2 - s1^2/N)/(N - 1)); for a
  // single cell or sd = 0 they keep s3 and s4. N counts the cells.
  void SkewKurtIntern(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Skew,
                      double& Kurt, int32_t& N) const;
  void SkewKurt(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Skew,
                double& Kurt) const;
  // With the sample corrections; both 0 for fewer than 4 cells.
  void SkewKurtSample(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Skew,
                      double& Kurt) const;
  // MinVal starts at uc_MaxReal (1.7e38) and MaxVal at -uc_MaxReal, and a cell
  // replaces them only when strictly beyond: cells all above 1.7e38 leave
  // MinVal at 1.7e38.
  void MinMax(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& MinVal,
              double& MaxVal) const;

  // The quartiles of the containers on a copy of the block sorted by
  // SortArray (which reports progress); true. "not enough memory on heap"
  // when the copy cannot be made.
  bool Quartiles(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Q1,
                 double& Median, double& Q3) const;
  // Nearest rank without interpolation: p clamped to 0..100, the value of
  // 0-based rank Round(n p / 100) (halves to even), capped at n - 1, picked by
  // QuickSelect from a copy of the block. A NaN p raises EInvalidOp.
  double Percentile(double p, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
  // The same estimated from SampleSize cells drawn with replacement (column,
  // then row, per draw) after reseeding the run-time generator from the
  // clock; 0 when the rank falls among the zeros of the sample. Exact when
  // SampleSize < 1 or the block holds no more than SampleSize cells.
  double Percentile(double p, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                    int32_t SampleSize) const;
  // The histogram of the containers over the block: false, with nothing
  // changed, for fewer than 1 or more than 500 bins; a bin index at or beyond
  // the last bin counts as Overflow.
  bool Histogram(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double FirstBin,
                 double LastBin, double BinWidth, TIntArray& Histo, int32_t& Underflow,
                 int32_t& Overflow, int32_t& MaxCnt) const;
  // The same into an integer vector: on success Histo gets one element per
  // bin and the counts (CopyFrom); otherwise it keeps its contents.
  // Implemented with TIntVector (Orvo_intvector.cpp).
  bool Histogram(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double FirstBin,
                 double LastBin, double BinWidth, TIntVector* Histo, int32_t& Underflow,
                 int32_t& Overflow, int32_t& MaxCnt) const;
  // The number of cells with Low <= value <= High.
  int32_t CountValues(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, double Low,
                      double High) const;
  // Mask := NrOfColumns x NrOfRows, Mask[c-1][r-1] = cell (c, r) > Threshold;
  // the number of true cells.
  int32_t Dichotomize(double Threshold, TBool2DArray& Mask) const;

  // Column- and row-wise transformations. Everything is computed first, then
  // the cells are committed, the optional output vectors (nil allowed)
  // resized to the number of columns (rows) and written through SetVal, and
  // OnChange fires once.
  // Per column: MeanVar over it; when the variance is > 0, x := (x - mean) /
  // sqrt(variance) (so a column of fewer than 3 rows is only centred);
  // Means and StdDevs receive the mean and sqrt(variance).
  void StandardizeColumns(TVector* Means, TVector* StdDevs);
  void StandardizeRows(TVector* Means, TVector* StdDevs);
  // Per column: median := Percentile(50), spread := |median - Percentile(p)|;
  // when spread > 0, x := (x - median) / spread.
  void QNormalizeColumns(double p, TVector* Medians, TVector* Spreads);
  void QNormalizeRows(double p, TVector* Medians, TVector* Spreads);
  // Subtract each column's (row's) mean from its cells.
  void MeanCenterColumns(TVector* Means);
  void MeanCenterRows(TVector* Means);
  // dimX: Means := the means of the columns; dimY: of the rows; other
  // values, or a nil Means, do nothing. The matrix is not changed.
  void MeanVec(TDims Dims, TVector* Means) const;

  // Pearson correlation of the cells of this matrix and of B; 0 for fewer
  // than 3 cells or a constant side. A nil B or another size raises
  // EOrvoMatrixError "matrices do not match".
  double Correlate(const TMatrix* B) const;
  // One statistic per column (orHoriz, over the rows listed in Indices) or
  // per row (orVert, over the listed columns); empty Indices means all, in
  // order. Edge is resized to the number of columns (rows) and written
  // through SetVal. eopMin and eopMax start at +-uc_MaxDouble; eopMean divides
  // by the number of rows (columns) whatever the number listed; eopStdDev is
  // 0 for fewer than 3 used cells. Status 0; -2 when a listed index lies
  // outside the matrix (it is skipped); -1, Edge untouched, for a nil Edge or
  // an unknown orientation.
  int32_t EdgeVector(TOrientation Orientation, TEdgeOp Op, const TIntArray& Indices,
                     TVector* Edge) const;
  int32_t EdgeVector(TOrientation Orientation, TEdgeOp Op, TVector* Edge) const;

  // The first cell (column by column) nearest to Value; FoundCol and
  // FoundRow stay 0 when no distance is below uc_MaxDouble.
  void Find(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, double Value,
            int32_t& FoundCol, int32_t& FoundRow) const;
  // Bisection over the rows of column Col, which the caller has sorted: the
  // row of an exact match, otherwise the nearer bracketing row (a tie gives
  // the higher row). 0 for a column outside the matrix.
  int32_t FindInSortedColumn(int32_t Col, bool Ascending, double Value) const;

  // Distance between rows Obj1 and Obj2 over all columns (a row outside the
  // matrix reads as zeros). dmUserDef starts at 0 and asks OnCalcDistance.
  // dmJaccard and dmDice of two zero rows raise EInvalidOp (0/0).
  double DistanceOfObjects(TDistMode Mode, int32_t Obj1, int32_t Obj2) const;
  // DistMat(i, i) := 0 and DistMat(i, j) = DistMat(j, i) := the distance of
  // rows i and j, through SetVal once all distances are known. Status -1 a
  // nil or non-square DistMat; -2 its size differs from NrOfRows; 0.
  int32_t CalcDistMat(TDistMode Mode, TMatrix* DistMat) const;
  // This matrix becomes a random resample of Source: nc = Round(columns x
  // ColPercent / 100) distinct columns (all, in order, at 100 percent) and
  // nr = Round(rows x RowPercent / 100) rows drawn with or without
  // replacement, through the flagged FillRandomUniform of the array routines
  // (which reseeds the run-time generator); ColIdx and RowIdx receive the
  // 1-based picks. Resize, SetVal per cell, then OnChange and OnResize.
  // Status, with nothing changed unless 0: -3 nil Source; -5 an empty index
  // array; -1 ColPercent selects no column or exceeds 100 (NaN too); -2 the
  // same for the rows; -6 a draw without replacement over more than
  // 1,000,000 columns or rows. Source may be this matrix.
  int32_t ResampleExtMat(const TMatrix* Source, double ColPercent, double RowPercent,
                         bool RowReplacement, TIntArray& ColIdx, TIntArray& RowIdx);

 private:
  // Calls visit(c, r, x) for every cell of the normalised block, column by
  // column; returns the number of cells.
  template <class Visit>
  int64_t VisitBlock(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                     Visit&& visit) const;
  // The cells of the normalised block, column by column ("not enough memory
  // on heap" when the copy cannot be made).
  std::vector<double> BlockCopy(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
  // The transformations behind Standardize*, QNormalize* and MeanCenter*:
  // stat(lo..hi block of one line, first, second) gives the two values of a
  // column (Rows false) or row (Rows true), shift(x, first, second) the new
  // cell; see the public forms for the order of commits and events.
  template <class Stat, class Shift>
  void TransformLines(bool Rows, TVector* First, TVector* Second, Stat&& stat, Shift&& shift);

 public:
  // ---- end of statistics ----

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

  // ---- matrix file and cell records (Orvo_matrix_file.cpp, Orvo_matrix_xml.cpp) ----
 public:
  // Reads the header record of a matrix file. A missing file (or one that
  // is not a regular file) gives false with the outputs untouched. Otherwise
  // the outputs receive the header's values and the result tells whether the
  // file is a two-dimensional file of doubles (no layers, no time slots, element
  // code 1) with at least one column and row. The matrix is not
  // changed. Open and read failures (also a file shorter than its header
  // record) raise the stream exceptions.
  bool ReadBinaryHeader(const std::string& FileName, int32_t& NrCols, int32_t& NrRows,
                        std::string& DataID, int32_t& ElemCode) const;
  // Takes in one tag of a matrix record: a count tag stores ScanIntAt of
  // Content as the pending count of its dimension (counts of dimensions the
  // class lacks are ignored); a cell tag first, when the first-cell flag is
  // set, clears the flag and resizes to the pending counts (Resize with its
  // events), then reads the indices from Attributes and the value from
  // Content and stores it through SetVal. Result 0, 1 for xmlMatEnd, -1 for
  // xmlInvalid (or any value outside the tags) and when the resize at the
  // first cell fails for want of memory (the matrix then keeps its size).
  // Malformed numbers read as the scanners return them; nothing raises.
  int32_t ProcessXmlTag(TMatXmlTag Tag, const std::string& Attributes, const std::string& Content);
  // The first-cell flag of the record reader; false after construction.
  bool ResizeAtFirstCell() const noexcept { return FResizeAtFirstCell; }
  void SetResizeAtFirstCell(bool Value) noexcept { FResizeAtFirstCell = Value; }
  // ---- end of matrix file and cell records ----
};

// ===================================================================== TIntMatrix
// (dense and sparse integer matrix)

// One stored cell of a sparse TIntMatrix.
struct TSparseEntry {
  int32_t Col;
  int32_t Row;
  int32_t Value;

  friend bool operator==(const TSparseEntry&, const TSparseEntry&) = default;
};
static_assert(sizeof(TSparseEntry) == 12);

// A matrix of signed 32-bit integers addressed (column, row) from 1, in one of
// two storage modes chosen by the constructor:
// - dense: NrOfColumns x NrOfRows cells (each count at least 1), stored as
//   columns; reads outside give 0, writes there are ignored;
// - sparse: a list of (column, row, value) entries sorted by column, then
//   row, for large, mostly empty matrices. Cells without an entry hold 0.
//   Writing to a cell stores an entry (also for the value 0) and there is no
//   upper bound: the size follows the highest column and row ever written
//   (within the bounding box, which only Resize narrows). The list's
//   capacity grows in steps of the increment given to the constructor.
// SparseToArray and ArrayToSparse convert between the two.
// Implementation: Orvo_intmatrix.cpp (storage), Orvo_intmatrix_ops.cpp
// (operations).
//
// Events: SetVal fires OnChange per write; a dense Resize fires OnResize, then
// OnChange; a sparse Resize fires nothing. Handlers may call back into the
// matrix. TIntMatrix has no Assign: assigning it follows the framework's
// default and fails.
class TIntMatrix : public rtl::TComponent, public detail::TContainerEvents<TIntMatrix> {
  RTL_DECLARE_CLASS(TIntMatrix)

 public:
  // Dense 1 x 1 holding 0.
  explicit TIntMatrix(rtl::TComponent* AOwner);
  // Empty sparse matrix of size 0 x 0; the entry list grows by Increment
  // entries at a time (at least 1).
  TIntMatrix(rtl::TComponent* AOwner, int32_t Increment);
  ~TIntMatrix() override;

  TOnPercentDoneEvent OnPercentDone;

  // ---- size ----
  int32_t NrOfColumns() const noexcept { return FNrOfColumns; }
  int32_t NrOfRows() const noexcept { return FNrOfRows; }
  // Setters of NrOfColumns and NrOfRows: Resize with the other count kept (a
  // negative count is passed as 0, which changes nothing).
  void SetNCols(int32_t Value);
  void SetNRows(int32_t Value);
  void SetNrOfColumns(int32_t Value) { SetNCols(Value); }
  void SetNrOfRows(int32_t Value) { SetNRows(Value); }
  // False, nothing changed, for a count below 1 or the current size.
  // Dense: keeps the overlap, new cells 0, fires OnResize then OnChange
  // (allocation failure: EOrvoMatrixError "not enough memory on heap", the
  // matrix unchanged). Sparse: sets the size, narrows the bounding box to it
  // and drops the entries outside; no event.
  bool Resize(int32_t NCols, int32_t NRows);
  // Resize; only when it returned true, Fill(0), then OnChange and OnResize.
  bool ResizeAndClear(int32_t NCols, int32_t NRows);
  // Dense only (false on sparse storage): false unless 1 <= Col <= NrOfColumns
  // and there are at least 2 columns; otherwise the column goes, OnResize and
  // OnChange, true. RemoveRow alike.
  bool RemoveColumn(int32_t Col);
  bool RemoveRow(int32_t Row);

  const std::string& DataID() const noexcept { return FDataID; }
  void SetDataID(const std::string& value) { FDataID = value; }

  // ---- storage ----
  bool IsSparse() const noexcept { return FSparse; }
  // Sparse storage: the number of entries in use, the entries allocated and
  // the growth step; 0, 0 and the last step in dense mode.
  int32_t NrOfEntries() const noexcept { return static_cast<int32_t>(FEntries.size()); }
  int32_t Capacity() const noexcept { return FCapacity; }
  int32_t Increment() const noexcept { return FIncrement; }
  // Entry Ix (1..NrOfEntries) in storage order; all zero outside.
  TSparseEntry Entry(int32_t Ix) const noexcept;

  // ---- element access ----
  int32_t GetVal(int32_t Col, int32_t Row) const noexcept;
  // Dense: ignored outside the matrix. Sparse: ignored for Col or Row below
  // 1; a new cell inserts an entry, widens the bounding box and sets the size
  // to its highest column and row (allocation failure: "not enough memory on
  // heap", entries and capacity kept). OnChange after every stored write.
  void SetVal(int32_t Col, int32_t Row, int32_t Value);

  // Fires OnPercentDone with this matrix as Sender (the Sender argument is
  // not passed on): lets an application forward other components' progress.
  void PercDone(rtl::TObject* Sender, int32_t Percent);

  // ---- index ranges ----
  // (0, 0) means all (false); a bound outside 1..count is clamped (true); a
  // reversed pair is exchanged, which only the row form counts (true). Against
  // a count of 0 (a sparse matrix without size) every pair becomes the empty
  // range (1, 0); the result is false only for (0, 0).
  bool MakeValidColRange(int32_t& Lo, int32_t& Hi) const noexcept;
  bool MakeValidRowRange(int32_t& Lo, int32_t& Hi) const noexcept;

  // ---- contents ----
  // Dense: every cell. Sparse: a non-zero Value goes into every stored entry
  // (other cells stay 0); 0 drops all entries (capacity back to one
  // increment, bounding box empty) and keeps the size. Then OnChange.
  void Fill(int32_t Value);
  // Sparse to dense (nothing in dense mode): the size becomes the highest
  // column and row of the bounding box (1 x 1 for a matrix that never held an
  // entry), the entries land in their cells; OnResize.
  void SparseToArray();
  // Dense to sparse (nothing in sparse mode): the non-zero cells become the
  // entries, the size is kept; the list grows by Increment (at least 1) from
  // one increment on; OnResize.
  void ArrayToSparse(int32_t Increment);
  // Nothing for nil or a Source of the other storage mode. Sparse: entries,
  // size, bounding box, capacity and increment, then OnChange and OnResize.
  // Dense: Resize to Source's size, SetVal per cell, then OnChange. DataID
  // and handlers are not copied.
  void Clone(const TIntMatrix* Source);
  // Nothing for nil or a Source without cells (sparse 0 x 0). Source's cells
  // of the block (bounds clamped to Source and ordered) to (c - SrcLoCol +
  // DestCol, r - SrcLoRow + DestRow) through SetVal, columns outer; then
  // OnChange. Either storage on
  // either side: a dense destination drops what falls outside, a sparse one
  // grows. The block is read as it was before the first write, so Source may
  // be this matrix.
  void CopyFrom(const TIntMatrix* Source, int32_t SrcLoCol, int32_t SrcLoRow, int32_t SrcHiCol,
                int32_t SrcHiRow, int32_t DestCol, int32_t DestRow);
  // The matrix becomes its transpose (sparse: the entries re-sorted); true,
  // then OnChange and OnResize. Dense allocation failure: "not enough memory
  // on heap", the matrix unchanged.
  bool Transpose();

  // ---- operations (Orvo_intmatrix_ops.cpp) ----
  // The twins of the TMatrix operations of the same names, with integer
  // cells, values and limits, TIntVector and integer arrays in place of
  // TVector and double arrays (means and other fractions stay double).
  // Integer sums, differences and products (Sum, Trace, Add, Subtract, SMult,
  // SAdd and the products) wrap around in 32 bits. Statistics convert each
  // cell to double as they read it and then follow the TMatrix rules. No
  // operation reports progress or tests the abort flag.
  //
  // Storage: operations marked [both] work on dense and sparse storage;
  // [guarded] ones give the neutral result stated (nothing, 0, false, -1) on
  // sparse storage; [dense] ones need dense storage and raise
  // EOrvoMatrixError "operation requires dense storage" on sparse storage
  // (convert with SparseToArray first). A dense operand B of a product or of
  // Subtract is required alike; result matrices may be of either storage.
  //
  // Ranges are (LoCol, LoRow, HiCol, HiRow), except CountValues,
  // CountMaskedZeros, Find and the range Fill: (LoCol, HiCol, LoRow, HiRow).
  // A pair (0, 0) means the whole extent; other bounds are clamped, reversed
  // pairs ordered.

  // [dense] The number of cells with LowLim <= value <= HighLim.
  int32_t CountValues(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LowLim,
                      int32_t HighLim) const;
  // [dense] The number of cells whose bits AND Mask give 0.
  int32_t CountMaskedZeros(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                           uint32_t Mask) const;
  // [dense] Mask := NrOfColumns x NrOfRows, Mask[c-1][r-1] = cell (c, r) >
  // Threshold; the number of true cells.
  int32_t Dichotomize(int32_t Threshold, TBool2DArray& Mask) const;
  // [dense] dimX: Vec := the means of the columns (double sums divided by
  // NrOfRows); dimY: of the rows; other values, or a nil Vec, do nothing.
  void MeanVec(TDims Dims, TVector* Vec) const;
  // [dense] Four-lane CRC-32 of the cell bytes (least significant byte to the
  // first lane), column by column: 32 hex digits.
  std::string CRCofData() const;

  // ---- copies out of the matrix (no event from the matrix) ----
  // [both] Cells (LoCol..HiCol, Row) through GetVal to elements 1, 2, ... of
  // Vec after Vec.Fill(0); the range is shortened to the vector's size.
  void CopyRowToVec(TIntVector* Vec, int32_t Row, int32_t LoCol, int32_t HiCol) const;
  // [dense] The same to elements DestIx, DestIx+1, ...; nothing unless
  // DestIx <= Vec.NrOfElem and the last target is at least 1.
  void CopyRowToVec(TIntVector* Vec, int32_t Row, int32_t LoCol, int32_t HiCol,
                    int32_t DestIx) const;
  void CopyColToVec(TIntVector* Vec, int32_t Col, int32_t LoRow, int32_t HiRow) const;  // [both]
  void CopyColToVec(TIntVector* Vec, int32_t Col, int32_t LoRow, int32_t HiRow,
                    int32_t DestIx) const;  // [dense]
  // [both] Into an array the caller has sized (0-based DestIx): nothing when
  // Arr is empty, DestIx is past its end or the last target below 0;
  // otherwise Arr is set to 0 and the cells land wherever they fall inside.
  void CopyColTo1DArray(TIntArray& Arr, int32_t Col, int32_t LoRow, int32_t HiRow,
                        int32_t DestIx) const;
  void CopyRowTo1DArray(TIntArray& Arr, int32_t Row, int32_t LoCol, int32_t HiCol,
                        int32_t DestIx) const;
  // [dense] The cell block to Arr[DestCol + c - LoCol][DestRow + r - LoRow]
  // (values unchanged or as doubles). Status, first failing check wins,
  // nothing written unless 0: -1 Arr empty; -2 Arr ragged, or a column bound
  // clamped; -3 a row bound clamped or a reversed row pair; -4 DestCol or
  // DestRow outside Arr.
  int32_t CopyToArray(TDouble2DArray& Arr, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                      int32_t HiRow, int32_t DestCol, int32_t DestRow) const;
  int32_t CopyToArray(TInt2DArray& Arr, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                      int32_t HiRow, int32_t DestCol, int32_t DestRow) const;
  // [dense] -1 when Arr has no columns; otherwise Arr := all cells, 0.
  int32_t DuplicateDataAsArray(TInt2DArray& Arr) const;

  // ---- copies into the matrix (SetVal per cell: a dense matrix drops what
  // falls outside, a sparse one grows) ----
  // [both] Array positions Lo..Hi ((0, 0) all, a reversed pair swapped);
  // position i to (DestCol, DestRow + i) when ColumnWise, else (DestCol + i,
  // DestRow). Status: -1 empty; -4 a bound outside the array; -5 DestCol or
  // DestRow outside 1..NrOfColumns or 1..NrOfRows; 0. A double is rounded,
  // halves to even, and keeps the low 32 bits of the rounded value; a NaN,
  // an infinity or a value beyond the 64-bit range raises rtl::EInvalidOp
  // before anything is written.
  int32_t CopyFromArray(const TDoubleArray& Arr, int32_t Lo, int32_t Hi, int32_t DestCol,
                        int32_t DestRow, bool ColumnWise);
  int32_t CopyFromArray(const TIntArray& Arr, int32_t Lo, int32_t Hi, int32_t DestCol,
                        int32_t DestRow, bool ColumnWise);
  // [both] Array cells [c][r] of the block ((0, 0) per pair: all) to
  // (DestCol + c, DestRow + r). Status: -1 empty; -2 ragged or a column bound
  // outside; -3 a row bound outside; -5 DestCol or DestRow outside the
  // matrix; 0 (a reversed pair copies nothing). Doubles as above.
  int32_t CopyFromArray(const TDouble2DArray& Arr, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                        int32_t HiRow, int32_t DestCol, int32_t DestRow);
  int32_t CopyFromArray(const TInt2DArray& Arr, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                        int32_t HiRow, int32_t DestCol, int32_t DestRow);

  // ---- filling and searching ----
  // [guarded] The block set to Value; OnChange.
  void Fill(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t Value);
  // [guarded] Cells (i, i) for i = 1..min(NrOfColumns, NrOfRows); OnChange.
  void FillDiag(int32_t Value);
  // [dense] A running 32-bit sum (wrapping) from First down each column in
  // turn, Step added after each cell. No event.
  void FillSerial(int32_t First, int32_t Step);
  // [dense] Bisection over the rows of column Col, which the caller has
  // sorted: the row of an exact match, otherwise the nearer bracketing row (a
  // tie gives the higher row). 0 for a column outside the matrix.
  int32_t FindInSortedColumn(int32_t Col, bool Ascending, int32_t Value) const;
  // [guarded] The first cell (columns outer) nearest to Value, by the exact
  // distance |cell - Value|; Col and Row are 0 first (and stay so on sparse
  // storage).
  void Find(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t Value,
            int32_t& Col, int32_t& Row) const;

  // ---- statistics ----
  // [both] The wrapping 32-bit sum of the block; sparse storage adds the
  // stored entries inside it.
  int32_t Sum(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
  // [both] The wrapping sum of the diagonal; 0 for a non-square matrix
  // (sparse: unless the highest column and row of the bounding box agree and
  // there is an entry).
  int32_t Trace() const;
  // [both] Mean = S/n; Variance 1.0 for n < 3, else (SS - S^2/n)/(n - 1), a
  // negative variance giving 0; double sums, sparse cells read through
  // GetVal. Both 0 for a block without cells (a sparse matrix without size).
  void MeanVar(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Mean,
               double& Variance) const;
  // [guarded, 0] exp(mean of ln x), 0 when a cell is 0; "negative argument
  // passed to GeometricMean" for a negative cell.
  double GeometricMean(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
  // [guarded, 0] n / sum(1/x); "negative or zero argument passed to
  // HarmonicMean" for a cell <= 0.
  double HarmonicMean(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
  // [both] The rules of TMatrix::SkewKurtIntern; sparse cells through GetVal.
  void SkewKurtIntern(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Skew,
                      double& Kurt, int32_t& N) const;
  void SkewKurt(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Skew,
                double& Kurt) const;
  // With the sample corrections; both 0 for fewer than 4 cells.
  void SkewKurtSample(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Skew,
                      double& Kurt) const;
  // [guarded, false and 0s] The quartiles of the containers on a sorted
  // integer copy of the block; true.
  bool Quartiles(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Q1,
                 double& Q2, double& Q3) const;
  // [guarded, 0] Nearest rank without interpolation, as TMatrix::Percentile.
  double Percentile(double P, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
  // [guarded, 0] The same estimated from SampleSize cells drawn with
  // replacement after reseeding the run-time generator from the clock; exact
  // when SampleSize < 1 or the block holds no more than SampleSize cells.
  double Percentile(double P, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                    int32_t SampleSize) const;
  // [both] Min starts at 2147483647 and Max at -2147483647 and only a strictly
  // smaller (larger) cell replaces them; sparse storage looks only at the
  // stored entries inside the block.
  void MinMax(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, int32_t& Min,
              int32_t& Max) const;

  // ---- arithmetic (OnChange of this matrix where TMatrix fires it) ----
  // [dense this matrix, Other of either storage] False for a nil Other or a
  // sparse matrix here. A dense Other must have the same size; a sparse
  // Other's bounding box must lie within this matrix, and each stored entry
  // is added to its cell. Otherwise true and OnChange.
  bool Add(const TIntMatrix* Other);
  // [dense] False for a nil Other or another size; else cell-wise, OnChange.
  bool Subtract(const TIntMatrix* Other);
  // [dense] Every cell times Factor (plus Value); OnChange.
  void SMult(int32_t Factor);
  void SAdd(int32_t Value);
  // [dense] The products of TMatrix (sizes, results and events alike), with
  // wrapping 32-bit sums of 32-bit products. Each product is computed in full
  // before Res is resized and written through SetVal, so Res may be an
  // operand. False, nothing changed, for a nil container or sizes that do
  // not fit.
  bool Multiply(const TIntMatrix* B, TIntMatrix* Res);
  bool MultiplyTransposed(const TIntMatrix* B, TIntMatrix* Res);
  bool TransposeAndMultiply(const TIntMatrix* B, TIntMatrix* Res) const;
  bool EMult(const TIntMatrix* B, TIntMatrix* Res);
  // [dense] Res := Self x Vec (NrOfRows elements); needs NrOfColumns =
  // Vec.NrOfElem; then OnChange.
  bool Multiply(const TIntVector* Vec, TIntVector* Res);
  // [dense] Res := Self' x Vec (NrOfColumns elements); needs NrOfRows =
  // Vec.NrOfElem; no event of this matrix.
  bool TransposeAndMultiply(const TIntVector* Vec, TIntVector* Res) const;

  // ---- reordering and edge vectors ----
  // [dense] Comb sorts as TMatrix: OnSortExchange(2, i, j, LoCol, HiCol) per
  // exchange of rows, (1, i, j, LoRow, HiRow) of columns, then OnChange; a key
  // outside the matrix does nothing.
  void SortRows(int32_t KeyCol, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                int32_t HiRow);
  void SortCols(int32_t KeyRow, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                int32_t HiRow);
  // [dense] Reverse the order of the columns (rows); OnChange.
  void MirrorColumns();
  void MirrorRows();
  // [dense] Exchange two whole columns (rows); OnChange. An index outside the
  // matrix does nothing.
  void ExchangeColumns(int32_t C1, int32_t C2);
  void ExchangeRows(int32_t R1, int32_t R2);
  // [guarded, -1] One double statistic per column (orHoriz, over the rows
  // listed in Index) or per row (orVert, over the listed columns), as
  // TMatrix::EdgeVector except that Index holds 0-based positions (empty: all
  // of them). Status 0; -2 when a listed index lies outside (it is skipped);
  // -1, Vec untouched, for a nil Vec, an unknown orientation or sparse
  // storage. Squares are formed exactly.
  int32_t EdgeVector(TOrientation Orientation, TEdgeOp EdgeOp, TVector* Vec) const;
  int32_t EdgeVector(TOrientation Orientation, TEdgeOp EdgeOp, const TIntArray& Index,
                     TVector* Vec) const;

 private:
  // Raises "operation requires dense storage" on sparse storage.
  void RequireDense() const;
  void RequireDense(const TIntMatrix& Operand) const;
  // ---- end of operations ----

 private:
  // The bounding box of the sparse entries; empty is lowest 2147483647 and
  // highest 1 in both directions.
  struct TBox {
    int32_t LoCol = INT32_MAX;
    int32_t HiCol = 1;
    int32_t LoRow = INT32_MAX;
    int32_t HiRow = 1;

    bool Holds(int32_t Col, int32_t Row) const noexcept {
      return Col >= LoCol && Col <= HiCol && Row >= LoRow && Row <= HiRow;
    }
    void Widen(int32_t Col, int32_t Row) noexcept;
  };

  size_t CellIndex(int32_t Col, int32_t Row) const noexcept {
    return static_cast<size_t>(Col - 1) * static_cast<size_t>(FNrOfRows) +
           static_cast<size_t>(Row - 1);
  }
  bool Inside(int64_t Col, int64_t Row) const noexcept {
    return Col >= 1 && Col <= FNrOfColumns && Row >= 1 && Row <= FNrOfRows;
  }
  // A zero-filled dense cell buffer of NCols x NRows; a size whose bytes do
  // not fit in memory addresses, or a failed allocation, raises "not enough
  // memory on heap" before anything changes.
  std::vector<int32_t> NewCells(int64_t NCols, int64_t NRows) const;
  // Position of the first entry not less than (Col, Row).
  std::vector<TSparseEntry>::const_iterator FindEntry(int32_t Col, int32_t Row) const noexcept;
  // The capacity after one more entry: grown by the increment when full.
  // Raises "not enough memory on heap" when the count cannot grow.
  int32_t CapacityForOneMore() const;
  // Takes a copy of Source's storage (mode, size, box, capacity, increment,
  // entries, cells); allocates first, so a failure changes nothing.
  void CopyStorageFrom(const TIntMatrix& Source);

  int32_t FNrOfColumns = 1;
  int32_t FNrOfRows = 1;
  std::string FDataID;
  bool FSparse = false;
  // Sparse bookkeeping: the entries allocated (a count the list grows in
  // steps of FIncrement; memory is taken as entries arrive) and the growth
  // step. The entries in use are FEntries, sorted strictly by (Col, Row).
  int32_t FCapacity = 0;
  int32_t FIncrement = 1;
  TBox FBox;
  std::vector<TSparseEntry> FEntries;
  // Dense cells, column-major: cell (c, r) at (c-1) * NrOfRows + (r-1); empty
  // in sparse mode.
  std::vector<int32_t> FCells;

  // ---- matrix file and cell records (Orvo_matrix_file.cpp, Orvo_matrix_xml.cpp) ----
 public:
  // Reads the header record of a matrix file. A missing file (or one that
  // is not a regular file) gives false with the outputs untouched. Otherwise
  // the outputs receive the header's values and the result tells whether the
  // file is a two-dimensional file of integers (no layers, no time slots,
  // element code 2) with at least one column and row. The matrix is not
  // changed. Open and read failures (also a file shorter than its header
  // record) raise the stream exceptions.
  bool ReadBinaryHeader(const std::string& FileName, int32_t& NrCols, int32_t& NrRows,
                        std::string& DataID, int32_t& ElemCode) const;
  // Takes in one tag of a matrix record: a count tag stores ScanIntAt of
  // Content as the pending count of its dimension (counts of dimensions the
  // class lacks are ignored); a cell tag first, when the first-cell flag is
  // set, clears the flag and resizes to the pending counts (Resize with its
  // events), then reads the indices from Attributes and the value from
  // Content and stores it through SetVal. Result 0, 1 for xmlMatEnd, -1 for
  // xmlInvalid (or any value outside the tags) and when the resize at the
  // first cell fails for want of memory (the matrix then keeps its size).
  // Malformed numbers read as the scanners return them; nothing raises.
  int32_t ProcessXmlTag(TMatXmlTag Tag, const std::string& Attributes, const std::string& Content);
  // The first-cell flag of the record reader; false after construction.
  bool ResizeAtFirstCell() const noexcept { return FResizeAtFirstCell; }
  void SetResizeAtFirstCell(bool Value) noexcept { FResizeAtFirstCell = Value; }
 private:
  // Sizes announced by a cell record and applied at its first cell, and the
  // first-cell flag; state of the record reader, never copied.
  int32_t FPendingColumns = 0;
  int32_t FPendingRows = 0;
  bool FResizeAtFirstCell = false;
  // ---- end of matrix file and cell records ----
};

// ===================================================================== end of TIntMatrix


// ===================================================================== TMat3D
// (three-dimensional array)

// A stack of NrOfLayers equal layers of NrOfColumns x NrOfRows doubles (each
// count at least 1), addressed (column, row, layer) from 1. Reads outside give
// 0.0, writes there are ignored. Every write through SetVal fires OnChange; a
// change of size fires OnChange, then OnResize. Handlers may call back into
// the array, even resize it. OnSortExchange comes with the shared container
// events but no operation of this class sorts, so it never fires; nor does
// any operation call PercDone.
//
// Index ranges are passed as one pair per dimension in the order columns,
// rows, layers (LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer); a pair (0, 0)
// means the whole extent, other bounds are clamped and ordered.
//
// MinMax and MeanVar add 1 to ProcStat (and call MathFeedBackProc) every
// step-th (column, row) pair of their range, step = Trunc(columns x rows /
// 100) + 1, and never test AbortMathProc.
class TMat3D : public rtl::TComponent, public detail::TContainerEvents<TMat3D> {
  RTL_DECLARE_CLASS(TMat3D)

 public:
  // 1 x 1 x 1 holding 0.0, DataID empty, no handlers.
  explicit TMat3D(rtl::TComponent* AOwner);
  ~TMat3D() override;

  TOnPercentDoneEvent OnPercentDone;

  // ---- size ----
  int32_t NrOfColumns() const noexcept { return FNrOfColumns; }
  int32_t NrOfRows() const noexcept { return FNrOfRows; }
  int32_t NrOfLayers() const noexcept { return FNrOfLayers; }
  // Setters: Resize with this count raised to at least 1 and the other two
  // kept (so 0 on a 3-layer array leaves 1 layer).
  void SetNCols(int32_t N);
  void SetNRows(int32_t N);
  void SetNLayers(int32_t N);
  void SetNrOfColumns(int32_t N) { SetNCols(N); }
  void SetNrOfRows(int32_t N) { SetNRows(N); }
  void SetNrOfLayers(int32_t N) { SetNLayers(N); }
  // False, nothing changed, for a count below 1 or the current size.
  // Otherwise keeps the overlap, new cells 0.0, fires OnChange then OnResize.
  // Allocation failure: EOrvoMatrixError "not enough memory on heap", the
  // array unchanged and no event.
  bool Resize(int32_t NCols, int32_t NRows, int32_t NLayers);
  // Resize; when it changed the size, Fill(0.0) as well. Returns Resize's result.
  bool ResizeAndClear(int32_t NCols, int32_t NRows, int32_t NLayers);

  const std::string& DataID() const noexcept { return FDataID; }
  void SetDataID(const std::string& value) { FDataID = value; }

  // ---- element access and events ----
  double GetVal(int32_t Col, int32_t Row, int32_t Layer) const noexcept;
  void SetVal(int32_t Col, int32_t Row, int32_t Layer, double Value);
  // Fires OnPercentDone with this array as Sender (the Sender argument is not
  // passed on).
  void PercDone(rtl::TObject* Sender, int32_t Percent);

  // ---- index ranges ----
  // (0, 0) means all (false); a bound outside 1..count is clamped (true); a
  // reversed pair is exchanged, which only the row form counts (true).
  bool MakeValidColRange(int32_t& Lo, int32_t& Hi) const noexcept;
  bool MakeValidRowRange(int32_t& Lo, int32_t& Hi) const noexcept;
  bool MakeValidLayerRange(int32_t& Lo, int32_t& Hi) const noexcept;

  // ---- filling (OnChange once; FillSerial none) ----
  // Every cell := Value (a zero of either sign clears to +0.0).
  void Fill(double Value);
  // Cells (i, i, i) only.
  void FillDiag(double Value);
  // A running double sum from First in storage order (layers fastest, then
  // rows, then columns), Step added after each cell. No event.
  void FillSerial(double First, double Step);
  // Low + r (High - Low), r from the run-time generator (not reseeded); cells
  // taken columns outer, rows, layers inner.
  void FillRandomUniform(double Low, double High);
  // g StdDev + Mean, g from GRandom; cells in the same order.
  void FillRandomGauss(double Mean, double StdDev);

  // ---- search and statistics over the clamped ranges ----
  // The first cell (columns outer, rows, layers inner) nearest to Value;
  // Col, Row and Layer stay 0 when no cell is nearer than uc_MaxDouble.
  void Find(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
            int32_t HiLayer, double Value, int32_t& Col, int32_t& Row, int32_t& Layer) const;
  // Smallest and largest value (NaN cells are passed over; when every cell
  // is NaN, Min = uc_MaxReal and Max = -uc_MaxReal).
  void MinMax(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
              int32_t HiLayer, double& Min, double& Max) const;
  // Mean and variance (divisor n - 1); Variance 1.0 for fewer than 3 cells, a
  // negative or NaN variance gives 0.
  void MeanVar(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
               int32_t HiLayer, double& Mean, double& Variance) const;
  // Nearest-rank percentile without interpolation: P clamped to 0..100, the
  // value of 0-based rank Round(n P / 100) (halves to even), capped at n - 1,
  // selected by QuickSelect. A NaN P raises EInvalidOp.
  double Percentile(double P, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                    int32_t LoLayer, int32_t HiLayer) const;
  // The same over SampleSize cells drawn with replacement (column, row, then
  // layer per draw) after reseeding the run-time generator from the clock;
  // exact when SampleSize < 1 or the ranges hold no more than SampleSize cells.
  double Percentile(double P, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                    int32_t LoLayer, int32_t HiLayer, int32_t SampleSize) const;

  // ---- copies to and from a matrix ----
  // Column and row ranges clamped; a Layer outside 1..NrOfLayers raises
  // EOrvoMatrixError "specified layer beyond data range". Mat is resized to
  // the block and cell (c, r, Layer) goes to Mat's (c - LoCol + 1,
  // r - LoRow + 1) through Mat's SetVal. The block is read before Mat
  // changes. A nil Mat does nothing.
  void CopyLayerToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                         int32_t HiRow, int32_t Layer) const;
  // A Layer outside 1..NrOfLayers raises "specified layer beyond data range".
  // Mat's cells (c, r) of the range as given (not clamped; a reversed pair
  // copies nothing; 0.0 outside Mat) go to (c - MatLoCol + DestCol,
  // r - MatLoRow + DestRow, Layer) where that lies inside this array; then
  // OnChange once. A nil Mat does nothing.
  void CopyMatrixToLayer(const TMatrix* Mat, int32_t MatLoCol, int32_t MatHiCol,
                         int32_t MatLoRow, int32_t MatHiRow, int32_t Layer, int32_t DestCol,
                         int32_t DestRow);

  // ---- cloning and checksum ----
  // nil: nothing. Resize to Source's size, SetVal per cell (columns outer,
  // layers inner), then OnChange. DataID and handlers stay.
  void Clone(const TMat3D* Source);
  // Eight-lane CRC-32 of the cell bytes, columns outer, rows, layers inner:
  // 64 upper-case hexadecimal digits.
  std::string CRCofData() const;

 private:
  size_t CellIndex(int32_t Col, int32_t Row, int32_t Layer) const noexcept {
    return (static_cast<size_t>(Col - 1) * static_cast<size_t>(FNrOfRows) +
            static_cast<size_t>(Row - 1)) *
               static_cast<size_t>(FNrOfLayers) +
           static_cast<size_t>(Layer - 1);
  }
  bool Inside(int64_t Col, int64_t Row, int64_t Layer) const noexcept {
    return Col >= 1 && Col <= FNrOfColumns && Row >= 1 && Row <= FNrOfRows && Layer >= 1 &&
           Layer <= FNrOfLayers;
  }
  // A zero-filled cell buffer of the given size; a size beyond memory
  // addresses, or a failed allocation, raises "not enough memory on heap".
  std::vector<double> NewCells(int32_t NCols, int32_t NRows, int32_t NLayers) const;
  // Calls visit(value) for every cell of the clamped ranges (columns outer,
  // layers inner), reporting progress per (column, row) pair when asked.
  template <class Visit>
  void ForRange(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
                int32_t HiLayer, bool Report, Visit&& visit) const;
  // Runs value() for every cell (storage order) on a copy, checks for
  // floating-point faults, then commits and fires OnChange when asked.
  template <class F>
  void FillAll(bool Notify, F&& value);

  int32_t FNrOfColumns = 1;
  int32_t FNrOfRows = 1;
  int32_t FNrOfLayers = 1;
  std::string FDataID;
  // Cell (c, r, l) at ((c-1) * NrOfRows + (r-1)) * NrOfLayers + (l-1): the
  // layers of a (column, row) pair are contiguous.
  std::vector<double> FCells;

  // ---- matrix file and cell records (Orvo_matrix_file.cpp, Orvo_matrix_xml.cpp) ----
 public:
  // Reads the header record of a matrix file. A missing file (or one that
  // is not a regular file) gives false with the outputs untouched. Otherwise
  // the outputs receive the header's values and the result tells whether the
  // file is a three-dimensional file of doubles (at least one layer, no time
  // slots, element code 1) with at least one column and row. The matrix is not
  // changed. Open and read failures (also a file shorter than its header
  // record) raise the stream exceptions.
  bool ReadBinaryHeader(const std::string& FileName, int32_t& NrCols, int32_t& NrRows,
                        int32_t& NrLayers, int32_t& NrTSlots, std::string& DataID,
                        int32_t& ElemCode) const;
  // Takes in one tag of a matrix record: a count tag stores ScanIntAt of
  // Content as the pending count of its dimension (counts of dimensions the
  // class lacks are ignored); a cell tag first, when the first-cell flag is
  // set, clears the flag and resizes to the pending counts (Resize with its
  // events), then reads the indices from Attributes and the value from
  // Content and stores it through SetVal. Result 0, 1 for xmlMatEnd, -1 for
  // xmlInvalid (or any value outside the tags) and when the resize at the
  // first cell fails for want of memory (the matrix then keeps its size).
  // Malformed numbers read as the scanners return them; nothing raises.
  int32_t ProcessXmlTag(TMatXmlTag Tag, const std::string& Attributes, const std::string& Content);
  // The first-cell flag of the record reader; false after construction.
  bool ResizeAtFirstCell() const noexcept { return FResizeAtFirstCell; }
  void SetResizeAtFirstCell(bool Value) noexcept { FResizeAtFirstCell = Value; }
 private:
  // Sizes announced by a cell record and applied at its first cell, and the
  // first-cell flag; state of the record reader, never copied.
  int32_t FPendingColumns = 0;
  int32_t FPendingRows = 0;
  int32_t FPendingLayers = 0;
  bool FResizeAtFirstCell = false;
  // ---- end of matrix file and cell records ----
};

// ===================================================================== end of TMat3D


// ===================================================================== TMat4D
// (four-dimensional array)

// One value of a matrix file with its column, row, layer and time slot.
using TOnReadMat4DElementEvent = std::function<void(rtl::TObject* Sender, int32_t ix, int32_t iy,
                                                    int32_t il, int32_t it, double Value)>;

// A stack of images: NrOfColumns x NrOfRows x NrOfLayers x NrOfTimeSlots
// doubles (each count at least 1), cell (c, r, l, t) addressed from 1. The
// cells are stored time slot first, as in the matrix file: [t][l][r][c] with
// the column fastest, so one layer of one time slot is one contiguous block
// of rows. Reads outside give 0.0, writes there are ignored. SetVal fires
// OnChange per cell; a change of size fires OnChange, then OnResize. Handlers
// may call back into the matrix, even resize it.
//
// Ranges are one pair per dimension, in the order columns, rows, layers,
// time slots: (LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, LoTSlot,
// HiTSlot); (0, 0) is the whole extent, other bounds are clamped and ordered.
//
// Cut, Resample, Transpose and CRCofData report their progress through
// OnPercentDone; Clone reports through the global hooks (ProcStat,
// MathFeedBackProc) without testing the abort flag. TMat4D has no sorts:
// the OnSortExchange it carries with the other containers' events never fires.
// Implementation: Orvo_mat4d.cpp and, for the layer, time-slot and pixel
// operations, Orvo_mat4d_ops.cpp (progress helpers in Orvo_mat4d_internal.h).
class TMat4D : public rtl::TComponent, public detail::TContainerEvents<TMat4D> {
  RTL_DECLARE_CLASS(TMat4D)

 public:
  // 1 x 1 x 1 x 1 holding 0.0, DataID empty, no handlers.
  explicit TMat4D(rtl::TComponent* AOwner);
  ~TMat4D() override;

  TOnPercentDoneEvent OnPercentDone;
  TOnReadMat4DElementEvent OnReadElement;

  // ---- size ----
  int32_t NrOfColumns() const noexcept { return FNrOfColumns; }
  int32_t NrOfRows() const noexcept { return FNrOfRows; }
  int32_t NrOfLayers() const noexcept { return FNrOfLayers; }
  int32_t NrOfTimeSlots() const noexcept { return FNrOfTSlots; }
  // Setters of the four counts: Resize with that count raised to at least 1
  // and the other three kept.
  void SetNCols(int32_t N);
  void SetNRows(int32_t N);
  void SetNLayers(int32_t N);
  void SetNTSlots(int32_t N);
  void SetNrOfColumns(int32_t N) { SetNCols(N); }
  void SetNrOfRows(int32_t N) { SetNRows(N); }
  void SetNrOfLayers(int32_t N) { SetNLayers(N); }
  void SetNrOfTimeSlots(int32_t N) { SetNTSlots(N); }
  // False, nothing changed, for a count below 1 or the current size.
  // Otherwise keeps the overlap, new cells 0.0, fires OnChange then OnResize.
  // Allocation failure: EOrvoMatrixError "not enough memory on heap", the
  // matrix unchanged and no event.
  bool Resize(int32_t NCols, int32_t NRows, int32_t NLayers, int32_t NTSlots);
  // Resize; only when it changed the size, Fill(0.0).
  bool ResizeAndClear(int32_t NCols, int32_t NRows, int32_t NLayers, int32_t NTSlots);

  const std::string& DataID() const noexcept { return FDataID; }
  void SetDataID(const std::string& value) { FDataID = value; }

  // ---- element access and events ----
  double GetVal(int32_t ix, int32_t iy, int32_t il, int32_t it) const noexcept;
  void SetVal(int32_t ix, int32_t iy, int32_t il, int32_t it, double Value);
  // Fire OnPercentDone (OnReadElement) with this matrix as Sender; the Sender
  // argument is not passed on.
  void PercDone(rtl::TObject* Sender, int32_t Percent);
  void ReadElement(rtl::TObject* Sender, int32_t ix, int32_t iy, int32_t il, int32_t it,
                   double Value);

  // ---- addressing ----
  // Linear address of a cell of one time slot in pixel order, layers
  // fastest: ((iy-1) NrOfColumns + (ix-1)) NrOfLayers + (il-1). -2 when
  // NrOfColumns x NrOfRows x NrOfLayers exceeds 2147483647 (tested first),
  // -1 for an index outside the matrix.
  int32_t Lin3DAddr(int32_t ix, int32_t iy, int32_t il) const noexcept;
  // The inverse; false, outputs untouched, for Addr outside
  // 0..NrOfColumns x NrOfRows x NrOfLayers - 1.
  bool ConvertLinTo3DAddr(int32_t Addr, int32_t& ix, int32_t& iy, int32_t& il) const noexcept;
  // Size of the cells in megabytes (8 bytes per cell, 1048576 bytes per MB).
  double MemoryConsumed() const noexcept;

  // ---- index ranges ----
  // (0, 0) means all (false); a bound outside 1..count is clamped (true); a
  // reversed pair is exchanged, which only the row form counts (true).
  bool MakeValidColRange(int32_t& Lo, int32_t& Hi) const noexcept;
  bool MakeValidRowRange(int32_t& Lo, int32_t& Hi) const noexcept;
  bool MakeValidLayerRange(int32_t& Lo, int32_t& Hi) const noexcept;
  bool MakeValidTSlotRange(int32_t& Lo, int32_t& Hi) const noexcept;

  // ---- filling ----
  // Every cell (0 gives +0.0 bits, also for -0.0); OnChange.
  void Fill(double Value);
  // Cells (i, i, i, i) for i up to the smallest count; OnChange.
  void FillDiag(double Value);
  // A running double sum from First in storage order (column fastest, then
  // row, layer, time slot), Step added after each cell. No event.
  void FillSerial(double First, double Step);
  // Low + r (High - Low), r from the run-time generator (not reseeded); the
  // cells drawn columns outer, then rows, layers, time slots inner. OnChange.
  // A floating-point fault raises and leaves the cells unchanged.
  void FillRandomUniform(double Low, double High);
  // g StdDev + Mean, g from GRandom, in the same order; OnChange.
  void FillRandomGauss(double Mean, double StdDev);

  // ---- search and counting (ranges as above) ----
  // The cell nearest to Value (the first of equally near ones, cells visited
  // columns outer, time slots inner); all four outputs 0 when no cell lies
  // nearer than uc_MaxDouble.
  void Find(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
            int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot, double Value, int32_t& Col,
            int32_t& Row, int32_t& Layer, int32_t& TSlot) const;
  // Number of cells v with LowLim <= v <= HighLim.
  int32_t CountValues(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
                      int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot, double LowLim,
                      double HighLim) const;

  // ---- assignment and cloning ----
  // From a TMat4D (or derived): counts, DataID, cells and the handlers,
  // copied as values; no event. Other sources: the framework's conversion
  // error.
  void Assign(const rtl::TPersistent* Source) override;
  void AssignTo(rtl::TPersistent* Dest) const override;
  // nil: nothing. Resize to Source's counts, copy every cell without an event
  // per cell, then OnChange. One progress step through the global hooks per
  // (column, row) pair. DataID and handlers stay.
  void Clone(const TMat4D* Source);

  // ---- reshaping ----
  // Keeps only the cells of the clamped ranges; OnChange, then OnResize
  // (also when nothing was cut).
  void Cut(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
           int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot);
  // Reduces each dimension by its step (offsets taken mod step): a new cell
  // is the first cell of its block, or with Average the sum of the block's
  // cells inside the matrix divided by the full block size. OnChange, then
  // OnResize. A step below 1 does nothing.
  void Resample(int32_t ColStep, int32_t ColOffset, int32_t RowStep, int32_t RowOffset,
                int32_t LayerStep, int32_t LayerOffset, int32_t TSlotStep, int32_t TSlotOffset,
                bool Average);
  // Exchanges columns and rows in every layer and time slot; OnChange, then
  // OnResize, true. AbortMathProc is tested before each column of the two
  // copying passes: an aborted run still gives the exchanged shape and true,
  // with the cells not yet copied 0.0.
  bool Transpose();

  // ---- checksum ----
  // Eight-lane CRC-32 of the cell bytes, cells visited columns outer, then
  // rows, layers, time slots inner, over the layers whose number is a
  // multiple of Step (lowered to NrOfLayers div 2, then raised to 1): 64
  // upper-case hexadecimal digits.
  std::string CRCofData();
  std::string CRCofData(int32_t Step);

  // ===== layers, time slots, pixels: copies, statistics, reductions, mirrors
  // Implementation: Orvo_mat4d_ops.cpp. A layer of a time slot is the matrix
  // of its (column, row) cells; a pixel of a time slot is the column of
  // values over the layers at one (column, row). Ranges are clamped as above;
  // array indices count from 0. MinMax, MeanVar, Sum, SquaredSum, CopyFrom
  // and the four reductions add 1 to ProcStat (and call MathFeedBackProc)
  // every step-th (column, row) pair of their range, step = Trunc(columns x
  // rows / 100) + 1; the mirrors every step-th item they list, step =
  // Trunc(0.005 x NrOfColumns x NrOfRows x NrOfLayers (NrOfTimeSlots for
  // MirrorTimeSlots)) + 1. None of them tests AbortMathProc; nothing else
  // here reports progress. Floating-point faults of the data (overflow,
  // invalid operations) raise rtl::EMathError; the whole-layer operations
  // raise before they write, the reductions at the pixel that faults.

  // ---- statistics over the clamped ranges (cells visited columns outer,
  // then rows, layers, time slots inner) ----
  // Smallest and largest value; NaN cells are passed over (all NaN: Min =
  // uc_MaxReal, Max = -uc_MaxReal).
  void MinMax(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
              int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot, double& Min, double& Max) const;
  // Mean and variance (divisor n - 1); Variance 1.0 for fewer than 3 cells, a
  // negative or NaN variance gives 0.
  void MeanVar(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
               int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot, double& Mean,
               double& Variance) const;
  // Double sums of the values (of their squares) in visiting order.
  double Sum(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
             int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot) const;
  double SquaredSum(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
                    int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot) const;
  // Nearest-rank percentile without interpolation: P clamped to 0..100, the
  // value of 0-based rank Round(n P / 100) (halves to even), capped at n - 1.
  // First 15 probe cells are drawn with the run-time generator (column, row,
  // layer, time slot per probe; not reseeded); a probe value met at least 7
  // times among them (else the smallest probe) is taken as the likely answer
  // and returned without selection when the rank falls among its copies.
  // A NaN P raises EInvalidOp.
  double Percentile(double P, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                    int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot) const;
  // The same over SampleSize cells drawn with replacement (column, row,
  // layer, time slot per draw) after reseeding the run-time generator from
  // the clock; the first form when SampleSize < 1 or the ranges hold no more
  // than SampleSize cells.
  double Percentile(double P, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                    int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot,
                    int32_t SampleSize) const;
  // As the sampling form, the selection over the sample using the known
  // value Split; Split plays no part when no sample is drawn.
  double Percentile(double P, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                    int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot,
                    int32_t SampleSize, double Split) const;

  // ---- whole layers ----
  // Adds Arr[c-1][r-1] to cell (c, r) of the layer of the time slot; OnChange.
  // Status, the last failing check wins, nothing changed unless 0: -1 Arr
  // not NrOfColumns x NrOfRows (also ragged); -2 Layer outside; -3 TSlot
  // outside; 0.
  int32_t AccumulateLayer(int32_t Layer, int32_t TSlot, const TDouble2DArray& Arr);
  // Every cell of the layer in every time slot := Value; OnChange. A Layer
  // outside 1..NrOfLayers does nothing.
  void FillLayer(int32_t Layer, double Value);
  // Fills the layer of the time slot, columns outer: Mode 0 the constant P1,
  // 1 P1 + r (P2 - P1) with r from the run-time generator, 2 GRandom x P2 +
  // P1; OnChange. Status, the last failing check wins: -1 Layer outside, -2
  // TSlot outside, -3 Mode outside 0..2; 0.
  int32_t FillLayer(int32_t Layer, int32_t TSlot, int32_t Mode, double P1, double P2);
  // Multiplies every cell (c, r, l, t) of the ranges by Arr[c-1][r-1]; no
  // event. A pair (0, 0) is the whole extent, a reversed pair is ordered,
  // but other bounds must lie inside the matrix. Status, the last failing
  // check wins: -1 Arr not NrOfColumns x NrOfRows (also ragged); -2, -3,
  // -4, -5 a column, row, layer, time-slot bound outside; 0.
  int32_t MultiplyLayersByArray(const TDouble2DArray& Arr, int32_t LoCol, int32_t HiCol,
                                int32_t LoRow, int32_t HiRow, int32_t LoLayer, int32_t HiLayer,
                                int32_t LoTSlot, int32_t HiTSlot);

  // ---- copies between 4-D matrices ----
  // Source's block (each pair clamped to Source and ordered, (0, 0) all of
  // it) to (c - SrcLoCol + DestCol, r - SrcLoRow + DestRow, l - SrcLoLayer +
  // DestLayer, t - SrcLoTSlot + DestTSlot) through SetVal (OnChange per
  // written cell, cells outside dropped), then OnChange once more. The block
  // is read before the first write, so Source may be this matrix. A nil
  // Source does nothing.
  void CopyFrom(const TMat4D* Source, int32_t SrcLoCol, int32_t SrcHiCol, int32_t SrcLoRow,
                int32_t SrcHiRow, int32_t SrcLoLayer, int32_t SrcHiLayer, int32_t SrcLoTSlot,
                int32_t SrcHiTSlot, int32_t DestCol, int32_t DestRow, int32_t DestLayer,
                int32_t DestTSlot);

  // ---- copies out of one time slot, layer or pixel (this matrix fires
  // nothing; the block is read before the target changes) ----
  // Arr := [columns][rows][layers] of the clamped block of time slot TSlot,
  // Arr[c - LoCol][r - LoRow][l - LoLayer] = cell (c, r, l, TSlot); 0. -1 (Arr
  // unchanged) for a TSlot outside.
  int32_t CopyTimeSlotToArray(TDouble3DArray& Arr, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                              int32_t HiRow, int32_t LoLayer, int32_t HiLayer,
                              int32_t TSlot) const;
  // M resized to the clamped block and filled through its SetVal, cell (c,
  // r, l, TSlot) to (c - LoCol + 1, r - LoRow + 1, l - LoLayer + 1). A TSlot
  // outside raises EOrvoMatrixError "specified time slot beyond data range".
  // A nil M does nothing.
  void CopyTimeSlotToMat3D(TMat3D* M, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                           int32_t LoLayer, int32_t HiLayer, int32_t TSlot) const;
  // Mat resized to the clamped block and filled through its SetVal, cell (c,
  // r, Layer, TSlot) to (c - LoCol + 1, r - LoRow + 1). Raises "specified
  // layer beyond data range", then "specified time slot beyond data range".
  // A nil Mat does nothing.
  void CopyLayerToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                         int32_t Layer, int32_t TSlot) const;
  // Arr := [columns][rows] of the clamped block, Arr[c - LoCol][r - LoRow] =
  // cell (c, r, Layer, TSlot); 0. Status, the last failing check wins, Arr
  // unchanged: -1 Layer outside, -2 TSlot outside.
  int32_t CopyLayerToArray(TDouble2DArray& Arr, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                           int32_t HiRow, int32_t Layer, int32_t TSlot) const;
  // Arr (nil Vec: -1) := the NrOfLayers values of pixel (Col, Row) of TSlot,
  // element l (index l - 1) holding layer l. Status, the last failing check
  // wins, target unchanged: -1 Col outside, -2 Row outside, -3 TSlot
  // outside; 0. The vector is resized, then written through SetVal.
  int32_t CopyPixelTo1DArray(TDoubleArray& Arr, int32_t Col, int32_t Row, int32_t TSlot) const;
  int32_t CopyPixelToVector(TVector* Vec, int32_t Col, int32_t Row, int32_t TSlot) const;

  // ---- copies into one layer, time slot or pixel ----
  // Arr[i][j] to SetVal(DestCol + i, DestRow + j, Layer, TSlot) (OnChange per
  // written cell, cells outside dropped); 0. Status, nothing written: -1
  // Layer outside, -2 TSlot outside (the last failing check wins) or Arr
  // ragged.
  int32_t CopyArrayToLayer(const TDouble2DArray& Arr, int32_t DestCol, int32_t DestRow,
                           int32_t Layer, int32_t TSlot);
  // Mat's cells (c, r) of the pairs, clamped and ordered against THIS
  // matrix's column and row counts (0.0 outside Mat), to (c - MatLoCol +
  // DestCol, r - MatLoRow + DestRow, Layer, TSlot) where that lies inside;
  // no event. Raises "specified layer beyond data range", then "specified
  // time slot beyond data range". A nil Mat does nothing.
  void CopyMatrixToLayer(const TMatrix* Mat, int32_t MatLoCol, int32_t MatHiCol, int32_t MatLoRow,
                         int32_t MatHiRow, int32_t Layer, int32_t TSlot, int32_t DestCol,
                         int32_t DestRow);
  // M's cells (c, r, l) of the ranges, clamped and ordered against M, to
  // (c - LoCol + DestCol, r - LoRow + DestRow, l - LoLayer + DestLayer,
  // TSlot) where that lies inside; no event. A TSlot outside raises
  // "specified time slot beyond data range". A nil M does nothing.
  void CopyMat3DToTimeSlot(const TMat3D* M, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                           int32_t HiRow, int32_t LoLayer, int32_t HiLayer, int32_t TSlot,
                           int32_t DestCol, int32_t DestRow, int32_t DestLayer);
  // Arr[i][j][k] of the three index pairs ((0, 0) the whole extent of that
  // dimension; a reversed pair copies nothing) to (i - ArrLo1 + DestCol,
  // j - ArrLo2 + DestRow, k - ArrLo3 + DestLayer, TSlot) where inside; no
  // event. Status, the last failing check wins, nothing written: -1, -2, -3
  // a bound of pair 1, 2, 3 outside its dimension (-2 also for a ragged
  // Arr); -4 TSlot, -5 DestCol, -6 DestRow, -7 DestLayer outside; 0.
  int32_t CopyArrayToTimeSlot(const TDouble3DArray& Arr, int32_t ArrLo1, int32_t ArrHi1,
                              int32_t ArrLo2, int32_t ArrHi2, int32_t ArrLo3, int32_t ArrHi3,
                              int32_t TSlot, int32_t DestCol, int32_t DestRow, int32_t DestLayer);
  // Element k (vector element k, array index k - 1) to layer FirstLayer + k -
  // 1 of pixel (Col, Row) of TSlot, as far as the layers go; no event.
  // Status, the last failing check wins, nothing written: -1 Col outside
  // (or a nil Vec), -2 Row, -3 FirstLayer, -4 TSlot outside; 0.
  int32_t CopyVectorToPixel(const TVector* Vec, int32_t Col, int32_t Row, int32_t FirstLayer,
                            int32_t TSlot);
  int32_t Copy1DArrayToPixel(const TDoubleArray& Arr, int32_t Col, int32_t Row,
                             int32_t FirstLayer, int32_t TSlot);

  // ---- reductions of the layers and time slots of each pixel ----
  // Mat resized to the clamped (columns x rows) and filled with 0, then
  // Mat's cell (c - LoCol + 1, r - LoRow + 1) := the mean, largest,
  // smallest or population standard deviation (root of Q/n - (S/n)^2, a
  // negative difference as 0) of the n values of (c, r) over the layer and
  // time-slot ranges, through Mat's SetVal. NaN values are passed over by
  // the maximum and minimum (all NaN: -uc_MaxReal and uc_MaxReal). The last
  // argument of the long forms has no effect. A nil Mat does nothing.
  void MeanOfLayersToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                            int32_t HiRow, int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot,
                            int32_t HiTSlot) const;
  void MeanOfLayersToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                            int32_t HiRow, int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot,
                            int32_t HiTSlot, int32_t Unused) const;
  void MaximumOfLayersToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                               int32_t HiRow, int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot,
                               int32_t HiTSlot) const;
  void MaximumOfLayersToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                               int32_t HiRow, int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot,
                               int32_t HiTSlot, int32_t Unused) const;
  void MinimumOfLayersToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                               int32_t HiRow, int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot,
                               int32_t HiTSlot) const;
  void MinimumOfLayersToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                               int32_t HiRow, int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot,
                               int32_t HiTSlot, int32_t Unused) const;
  void StdDevOfLayersToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                              int32_t HiRow, int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot,
                              int32_t HiTSlot) const;
  void StdDevOfLayersToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                              int32_t HiRow, int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot,
                              int32_t HiTSlot, int32_t Unused) const;

  // ---- mirrors: reverse the order of one dimension in place; OnChange
  // (also when there was nothing to exchange) ----
  // Progress per (exchanged pair, row, layer).
  void MirrorColumns();
  // Per (pair, column, layer).
  void MirrorRows();
  // Per (pair, column, row).
  void MirrorLayers();
  // Per (pair, column, row).
  void MirrorTimeSlots();

 private:
  // The reductions: reduce(values of one pixel over the ranges) for each
  // (column, row) of the ranges, as described there.
  enum class TLayerReduction : uint8_t { Mean, Maximum, Minimum, StdDev };
  void ReduceLayersToMatrix(TLayerReduction How, TMatrix* Mat, int32_t LoCol, int32_t HiCol,
                            int32_t LoRow, int32_t HiRow, int32_t LoLayer, int32_t HiLayer,
                            int32_t LoTSlot, int32_t HiTSlot) const;
  // Calls visit(value) for every cell of the clamped ranges, columns outer,
  // time slots inner; with Report one progress step through the global hooks
  // per (column, row) pair, before its cells.
  template <class Visit>
  void ForRange(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
                int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot, bool Report,
                Visit&& visit) const;
  // Exchanges the cells (a, b) and (partner of a, b) of one dimension for
  // every pair of it and every index of the other three; the progress step
  // after each (pair, first outer index, second outer index).
  template <class Cell>
  void MirrorDimension(int32_t N, int32_t Outer1, int32_t Outer2, int32_t Inner, int64_t Items,
                       Cell&& cell);
  // ===== end of layers, time slots, pixels

 private:
  size_t CellIndex(int32_t ix, int32_t iy, int32_t il, int32_t it) const noexcept {
    return ((static_cast<size_t>(it - 1) * static_cast<size_t>(FNrOfLayers) +
             static_cast<size_t>(il - 1)) *
                static_cast<size_t>(FNrOfRows) +
            static_cast<size_t>(iy - 1)) *
               static_cast<size_t>(FNrOfColumns) +
           static_cast<size_t>(ix - 1);
  }
  bool Inside(int64_t ix, int64_t iy, int64_t il, int64_t it) const noexcept {
    return ix >= 1 && ix <= FNrOfColumns && iy >= 1 && iy <= FNrOfRows && il >= 1 &&
           il <= FNrOfLayers && it >= 1 && it <= FNrOfTSlots;
  }
  // A zero-filled cell buffer of the given counts; a size whose bytes do not
  // fit in memory addresses, or a failed allocation, raises "not enough
  // memory on heap" before anything changes.
  std::vector<double> NewCells(int32_t NCols, int32_t NRows, int32_t NLayers,
                               int32_t NTSlots) const;
  // Puts new cells of the given counts in place, stores the counts and fires
  // OnChange, then OnResize.
  void Commit(std::vector<double>& cells, int32_t NCols, int32_t NRows, int32_t NLayers,
              int32_t NTSlots);
  // Runs fill() for every cell, columns outer, time slots inner, on a copy;
  // checks for floating-point faults, then commits and fires OnChange.
  template <class F>
  void FillEach(F&& fill);

  int32_t FNrOfColumns = 1;
  int32_t FNrOfRows = 1;
  int32_t FNrOfLayers = 1;
  int32_t FNrOfTSlots = 1;
  // Counts announced by a cell record and applied at its first cell, and the
  // record reader's first-cell flag; state of the record reader, never copied.
  int32_t FPendingColumns = 0;
  int32_t FPendingRows = 0;
  int32_t FPendingLayers = 0;
  int32_t FPendingTSlots = 0;
  std::string FDataID;
  // Time slot first: cell (c, r, l, t) at CellIndex(c, r, l, t).
  std::vector<double> FCells;
  bool FResizeAtFirstCell = false;

  // ---- matrix file and cell records (Orvo_matrix_file.cpp, Orvo_matrix_xml.cpp) ----
 public:
  // Reads the header record of a matrix file. A missing file (or one that
  // is not a regular file) gives false with the outputs untouched. Otherwise
  // the outputs receive the header's values and the result tells whether the
  // file is a four-dimensional file of doubles (at least one layer and one
  // time slot, element code 1) with at least one column and row. The matrix is not
  // changed. Open and read failures (also a file shorter than its header
  // record) raise the stream exceptions.
  bool ReadBinaryHeader(const std::string& FileName, int32_t& NrCols, int32_t& NrRows,
                        int32_t& NrLayers, int32_t& NrTSlots, std::string& DataID,
                        int32_t& ElemCode) const;
  // Streams the values of time slots FirstTSlot..LastTSlot of a matrix file
  // to OnReadElement(Self, ix, iy, il, it, Value), it counted from 1 at
  // FirstTSlot, without storing them (the matrix is not used or changed).
  // LastTSlot is lowered to the file's count; FirstTSlot or LastTSlot below
  // 1 reads every time slot; a reversed pair reads nothing. Before each
  // value, at every (n div 100)-th value of the n read, OnPercentDone with
  // the percentage done. Result -1, nothing reported, when FirstTSlot lies
  // beyond the file's time slots or the header announces no values (a count
  // below 1); 0 otherwise. The element code is not tested. Open and read
  // failures, also a file shorter than its header says, raise the stream
  // exceptions before any value is reported.
  int32_t ReadBinary(const std::string& FileName, int32_t FirstTSlot, int32_t LastTSlot);
  // Reads layer Layer of time slot TSlot of a matrix file into the same
  // layer and time slot of this matrix, with OnPercentDone as in ReadBinary
  // and OnChange at the end. Status: -1 TSlot outside the file's or this
  // matrix's time slots; -2 Layer outside the file's or this matrix's
  // layers; -3 the file's columns or rows differ from this matrix's (the
  // later check wins); -4 the file cannot be opened or read, or is shorter
  // than its header says (the cells are then unchanged); 0 success.
  int32_t ReadLayer(const std::string& FileName, int32_t Layer, int32_t TSlot);
  // Takes in one tag of a matrix record: a count tag stores ScanIntAt of
  // Content as the pending count of its dimension (counts of dimensions the
  // class lacks are ignored); a cell tag first, when the first-cell flag is
  // set, clears the flag and resizes to the pending counts (Resize with its
  // events), then reads the indices from Attributes and the value from
  // Content and stores it through SetVal. Result 0, 1 for xmlMatEnd, -1 for
  // xmlInvalid (or any value outside the tags) and when the resize at the
  // first cell fails for want of memory (the matrix then keeps its size).
  // Malformed numbers read as the scanners return them; nothing raises.
  int32_t ProcessXmlTag(TMatXmlTag Tag, const std::string& Attributes, const std::string& Content);
  // The first-cell flag of the record reader; false after construction.
  bool ResizeAtFirstCell() const noexcept { return FResizeAtFirstCell; }
  void SetResizeAtFirstCell(bool Value) noexcept { FResizeAtFirstCell = Value; }
  // ---- end of matrix file and cell records ----
};

// ---- free copies between arrays and matrices (Orvo_mat4d_ops.cpp) ----
// Array indices count from 0, matrix positions from 1. An array index that
// the range reaches outside Arr (ragged arrays included) raises
// EOrvoMatrixError "<routine>: array index beyond data range" before
// anything changes; a reversed range leaves the target unchanged.

// Mat resized to (Hi1 - Lo1 + 1) x (Hi2 - Lo2 + 1), then Mat's SetVal(i -
// Lo1 + 1, j - Lo2 + 1) := Arr[i][j][Ix3]. A nil Mat does nothing.
void CopyArr3DLayerToMatrix(const TDouble3DArray& Arr, TMatrix* Mat, int32_t Lo1, int32_t Hi1,
                            int32_t Lo2, int32_t Hi2, int32_t Ix3);
// Arr := (HiCol - LoCol + 1) x (HiRow - LoRow + 1) with Arr[c - LoCol][r -
// LoRow] = Mat's GetVal(c, r) (0.0 outside Mat). A nil Mat does nothing; a
// block too large for memory raises "CopyMatrixToArray: not enough memory on
// heap" with Arr unchanged.
void CopyMatrixToArray(const TMatrix* Mat, TDouble2DArray& Arr, int32_t LoCol, int32_t HiCol,
                       int32_t LoRow, int32_t HiRow);
// Dest := (Hi1 - Lo1 + 1) x (Hi2 - Lo2 + 1) with Dest[i - Lo1][j - Lo2] =
// Arr[i][j][Ix3].
void CopyArr3DLayerToArr2D(const TDouble3DArray& Arr, TDouble2DArray& Dest, int32_t Lo1,
                           int32_t Hi1, int32_t Lo2, int32_t Hi2, int32_t Ix3);

// ===================================================================== end of TMat4D


}  // namespace orvo
