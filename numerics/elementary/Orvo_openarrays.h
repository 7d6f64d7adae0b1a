// Overloaded routines over the shared one- to four-dimensional dynamic arrays.
// Two-dimensional arrays are addressed A[column][row]; positions count from 0;
// nested arrays are rectangular by their first element (a ragged array is a
// size mismatch). Status routines return 0, -1 for empty input, -2 for a size
// mismatch, and the further codes listed with each routine.
#pragma once

#include <cstdint>

#include "base/Orvo_orvobase.h"

namespace orvo {

// ===========================================================================
// Inversion, transposition, tests and discretisation
// ===========================================================================

// Inverts the square matrix A(i, j) = a[j][i] in place: Crout LU decomposition
// with partial pivoting on implicitly scaled rows, then one solve per column.
// Makes 2n progress steps and honours AbortMathProc. Status: 0; -1 empty or
// not square; -2 ragged, allocation failure or an arithmetic fault (a NaN
// included); -3 singular; -4 aborted. -1, -2 from the checks and -3 or -4
// from scaling leave the array unchanged; a later -3, -4 or -2 leaves the
// state that the interrupted stage had reached.
int32_t InvertArray(TDouble2DArray& a);
// Negates every cell. Status 0, -1 empty, -2 ragged.
int32_t InvertArray(TBoolArray& a);
int32_t InvertArray(TBool2DArray& a);

// Replaces the array by its transpose. Status 0, -1 empty, -2 ragged.
int32_t TransposeArray(TDouble2DArray& a);
int32_t TransposeArray(TInt2DArray& a);
int32_t TransposeArray(TBool2DArray& a);

// True when the values never change direction (equal neighbours allowed);
// always True for up to 2 elements. A NaN gives False from 3 elements on.
bool IsMonotone(const TDoubleArray& a);
bool IsMonotone(const TIntArray& a);
// True when every step goes the same way and none is flat; always True for up
// to 2 elements, even two equal ones.
bool IsStrictlyMonotone(const TDoubleArray& a);
bool IsStrictlyMonotone(const TIntArray& a);

// True when the array holds exactly two distinct values, returned in
// ascending order (the integer form also accepts a constant array, with both
// values equal). Both outs are 0 whenever the result is False.
bool IsDichotomous(const TDoubleArray& a, double& first, double& second);
bool IsDichotomous(const TIntArray& a, int32_t& first, int32_t& second);

// First column, last column, first row and last row of the non-zero cells;
// all -1 for an empty or ragged array or one without non-zero cells.
void BoundingRect(const TInt2DArray& a, int32_t& firstCol, int32_t& lastCol,
                  int32_t& firstRow, int32_t& lastRow);
void BoundingRect(const TDouble2DArray& a, int32_t& firstCol, int32_t& lastCol,
                  int32_t& firstRow, int32_t& lastRow);

// mask := value > threshold. Status 0, -1 empty, -2 ragged.
int32_t DichotomizeArray(const TDouble2DArray& a, double threshold, TBool2DArray& mask);
int32_t DichotomizeArray(const TInt2DArray& a, double threshold, TBool2DArray& mask);
int32_t DichotomizeArray(const TIntArray& a, double threshold, TBoolArray& mask);
// mask := low <= value <= high, the limits put in order first.
int32_t DichotomizeArray(const TDouble2DArray& a, double limit1, double limit2, TBool2DArray& mask);
int32_t DichotomizeArray(const TInt2DArray& a, double limit1, double limit2, TBool2DArray& mask);
int32_t DichotomizeArray(const TIntArray& a, double limit1, double limit2, TBoolArray& mask);

// Maps every cell onto one of `levels` equally spaced outputs: the low output
// at or below the low threshold, the high output at or above the high one,
// and levels - 2 equal bands in between. NaN cells stay NaN. Status 0; -1
// fewer than 3 levels; -2 the low threshold not below the high one (wins over
// -1) or a ragged array. An empty array gives 0.
int32_t DiscretizeArray(TDouble2DArray& a, int32_t levels, double lowThreshold,
                        double highThreshold, double lowOutput, double highOutput);

}  // namespace orvo

namespace orvo {

// ===========================================================================
// Multivariate operations on data tables: variables in the columns (first
// index), objects in the rows (second index)
// ===========================================================================

// Scales every column (row) to unit Euclidean length. Status 0; -1 when a
// column (row) holds only zeros (it is left as it is, the others are still
// scaled); -2 for a ragged array. An array without columns (rows) gives 0.
int32_t NormalizeColumns(TDouble2DArray& a);
int32_t NormalizeRows(TDouble2DArray& a);

// Subtracts each column's (row's) mean from its cells, in the caller's array.
// A non-empty means array is resized and receives the means; an empty one
// stays empty. Columns of length 0 have mean 0. An array without columns, or
// a ragged one, is left alone, means included.
void MeanCenterColumnsOfArray(TDouble2DArray& a, TDoubleArray& means);
void MeanCenterRowsOfArray(TDouble2DArray& a, TDoubleArray& means);

// Pearson correlation of two columns; 0 for fewer than 3 rows, a constant
// column, a column number outside the array, or an empty or ragged array.
double PearsonCorrCoeffColsOfArray(const TDouble2DArray& a, int32_t col1, int32_t col2);

// Distance between the objects (rows) obj1 and obj2 over the variables
// (columns) firstVar..lastVar. The checks run in this order and the last
// failing one gives the status: dmUserDef -1; an object outside the rows (or
// a ragged array) -2; a variable outside the columns -3; firstVar > lastVar
// -4. The distance is 0 on every failure. Jaccard and Dice give 0 for two
// zero rows.
int32_t DistanceOfObjects(const TDouble2DArray& a, TDistMode mode, int32_t obj1, int32_t obj2,
                          int32_t firstVar, int32_t lastVar, double& distance);

// hat := X (X'X)^-1 X' for the design X (p variables, n objects): n x n.
// Status 0, or the first non-zero status of the copy of X (-1 empty, -2
// ragged) or of InvertArray (-2, -3, -4); on failure hat is untouched. X and
// hat may be the same array.
int32_t CalcHatMatrix(const TDouble2DArray& x, TDouble2DArray& hat);

// Removes one row (column); False, with the array unchanged, for an index
// outside it or a ragged array. Removing the only row leaves columns of
// length 0; removing the only column leaves an array without columns.
bool RemoveRow(TDouble2DArray& a, int32_t row);
bool RemoveRow(TInt2DArray& a, int32_t row);
bool RemoveColumn(TDouble2DArray& a, int32_t col);
bool RemoveColumn(TInt2DArray& a, int32_t col);

// Flattens column after column (columnWise) or row after row; an empty or
// ragged array leaves the result untouched.
void SerializeArray(const TDouble2DArray& a, bool columnWise, TDoubleArray& result);
void SerializeArray(const TInt2DArray& a, bool columnWise, TIntArray& result);

}  // namespace orvo
