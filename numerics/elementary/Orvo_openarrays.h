// Overloaded routines over the shared dynamic arrays of one to four dimensions.
//
// Conventions of every routine here:
// - A 2-D array is addressed A[column][row]; 3-D and 4-D arrays A[i][j][k][l],
//   first index outermost. Indices count from 0 unless a routine says otherwise.
// - Nested arrays are rectangular; their extents come from the first element of
//   each level. A ragged array is a size mismatch (status -2, or the routine's
//   neutral result).
// - Status results: 0 success, -1 empty input, -2 size mismatch, index or range
//   outside the array or a parameter outside its set, further codes per routine.
// - Inputs taken by const reference are read as they were on entry, even when
//   the same array is also the output; outputs are replaced only on success.
// - Doubles stored into integers are clamped to the 32-bit range, then rounded
//   halves to even. Integer arithmetic wraps in 32 bits; double cells are
//   computed in extended precision. Floating-point faults of the data (an
//   overflow, a NaN reaching an integer) raise rtl::EMathError.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>

#include "base/Orvo_orvobase.h"

namespace orvo {

// Integer arrays of one to four dimensions (for the deleted overloads that keep
// floating-point scalars away from the integer members).
template <class A>
concept IntNdArray = std::same_as<A, TIntArray> || std::same_as<A, TInt2DArray> ||
                     std::same_as<A, TInt3DArray> || std::same_as<A, TInt4DArray>;

// ======================= cloning, conversion, comparison =======================

int32_t CloneArray(const TBoolArray& Source, TBoolArray& Dest);
int32_t CloneArray(const TBool2DArray& Source, TBool2DArray& Dest);
int32_t CloneArray(const TDoubleArray& Source, TDoubleArray& Dest);
int32_t CloneArray(const TDouble2DArray& Source, TDouble2DArray& Dest);
int32_t CloneArray(const TDouble3DArray& Source, TDouble3DArray& Dest);
int32_t CloneArray(const TDouble4DArray& Source, TDouble4DArray& Dest);
int32_t CloneArray(const TIntArray& Source, TIntArray& Dest);
int32_t CloneArray(const TInt2DArray& Source, TInt2DArray& Dest);
int32_t CloneArray(const TInt3DArray& Source, TInt3DArray& Dest);
int32_t CloneArray(const TInt4DArray& Source, TInt4DArray& Dest);
int32_t CloneArray(const TSingleArray& Source, TDoubleArray& Dest);
int32_t CloneArray(const TDoubleArray& Source, TSingleArray& Dest);
int32_t CloneArray(const TDoubleArray& Source, TIntArray& Dest);
int32_t CloneArray(const TDouble2DArray& Source, TInt2DArray& Dest);
int32_t CloneArray(const TDouble3DArray& Source, TInt3DArray& Dest);
int32_t CloneArray(const TDouble4DArray& Source, TInt4DArray& Dest);
int32_t CloneArray(const TIntArray& Source, TDoubleArray& Dest);
int32_t CloneArray(const TInt2DArray& Source, TDouble2DArray& Dest);
int32_t CloneArray(const TInt3DArray& Source, TDouble3DArray& Dest);
int32_t CloneArray(const TInt4DArray& Source, TDouble4DArray& Dest);

int32_t CloneAndReverseArray(const TBoolArray& Source, TBoolArray& Dest);
int32_t CloneAndReverseArray(const TIntArray& Source, TIntArray& Dest);
int32_t CloneAndReverseArray(const TDoubleArray& Source, TDoubleArray& Dest);
int32_t CloneAndReverseArray(const TSingleArray& Source, TDoubleArray& Dest);
int32_t CloneAndReverseArray(const TDoubleArray& Source, TSingleArray& Dest);
int32_t CloneAndReverseArray(const TDoubleArray& Source, TIntArray& Dest);
int32_t CloneAndReverseArray(const TIntArray& Source, TDoubleArray& Dest);

// The value for False comes before the value for True.
int32_t BoolToNumArray(const TBoolArray& Source, int32_t FalseVal, int32_t TrueVal, TIntArray& Dest);
int32_t BoolToNumArray(const TBoolArray& Source, double FalseVal, double TrueVal, TDoubleArray& Dest);
int32_t BoolToNumArray(const TBool2DArray& Source, int32_t FalseVal, int32_t TrueVal, TInt2DArray& Dest);
int32_t BoolToNumArray(const TBool2DArray& Source, double FalseVal, double TrueVal,
                       TDouble2DArray& Dest);

bool EqualArrays(const TIntArray& A, const TIntArray& B);
bool EqualArrays(const TInt2DArray& A, const TInt2DArray& B);
bool EqualArrays(const TInt3DArray& A, const TInt3DArray& B);
bool EqualArrays(const TInt4DArray& A, const TInt4DArray& B);

// Reverses the dimension Dim (1 = first index) in place.
int32_t FlipDimArray(TDoubleArray& A, int32_t Dim);
int32_t FlipDimArray(TDouble2DArray& A, int32_t Dim);
int32_t FlipDimArray(TDouble3DArray& A, int32_t Dim);
int32_t FlipDimArray(TDouble4DArray& A, int32_t Dim);
int32_t FlipDimArray(TIntArray& A, int32_t Dim);
int32_t FlipDimArray(TInt2DArray& A, int32_t Dim);
int32_t FlipDimArray(TInt3DArray& A, int32_t Dim);
int32_t FlipDimArray(TInt4DArray& A, int32_t Dim);

// Absolute values in place; -2147483648 stays as it is.
int32_t AbsValArray(TDoubleArray& A);
int32_t AbsValArray(TDouble2DArray& A);
int32_t AbsValArray(TDouble3DArray& A);
int32_t AbsValArray(TDouble4DArray& A);
int32_t AbsValArray(TIntArray& A);
int32_t AbsValArray(TInt2DArray& A);
int32_t AbsValArray(TInt3DArray& A);
int32_t AbsValArray(TInt4DArray& A);

// ==================== search, counting, percentiles, distributions ====================

// Extremes: the first occurrence in scan order; an empty (or ragged) array gives
// the documented empty value and leaves the positions alone.
int32_t MaxArray(const TIntArray& A);
int32_t MaxArray(const TIntArray& A, int32_t& Ix);
double MaxArray(const TDoubleArray& A);
double MaxArray(const TDoubleArray& A, int32_t& Ix);
int32_t MaxArray(const TInt2DArray& A);
int32_t MaxArray(const TInt2DArray& A, int32_t& Col, int32_t& Row);
double MaxArray(const TDouble2DArray& A);
double MaxArray(const TDouble2DArray& A, int32_t& Col, int32_t& Row);
int32_t MaxArray(const TInt3DArray& A);
int32_t MaxArray(const TInt4DArray& A);
double MaxArray(const TDouble3DArray& A);
double MaxArray(const TDouble4DArray& A);

int32_t MinArray(const TIntArray& A);
int32_t MinArray(const TIntArray& A, int32_t& Ix);
double MinArray(const TDoubleArray& A);
double MinArray(const TDoubleArray& A, int32_t& Ix);
int32_t MinArray(const TInt2DArray& A);
int32_t MinArray(const TInt2DArray& A, int32_t& Col, int32_t& Row);
double MinArray(const TDouble2DArray& A);
double MinArray(const TDouble2DArray& A, int32_t& Col, int32_t& Row);
int32_t MinArray(const TInt3DArray& A);
int32_t MinArray(const TInt4DArray& A);
double MinArray(const TDouble3DArray& A);
double MinArray(const TDouble4DArray& A);

int32_t MinMaxArray(const TSingleArray& A, double& Min, double& Max);
int32_t MinMaxArray(const TDoubleArray& A, double& Min, double& Max);
int32_t MinMaxArray(const TDouble2DArray& A, double& Min, double& Max);
int32_t MinMaxArray(const TDouble3DArray& A, double& Min, double& Max);
int32_t MinMaxArray(const TDouble4DArray& A, double& Min, double& Max);
int32_t MinMaxArray(std::span<const int32_t> A, int32_t& Min, int32_t& Max);
int32_t MinMaxArray(std::initializer_list<int32_t> A, int32_t& Min, int32_t& Max);
int32_t MinMaxArray(const TInt2DArray& A, int32_t& Min, int32_t& Max);
int32_t MinMaxArray(const TInt3DArray& A, int32_t& Min, int32_t& Max);
int32_t MinMaxArray(const TInt4DArray& A, int32_t& Min, int32_t& Max);
int32_t MinMaxArray(const TDoubleArray& A, int32_t First, int32_t Last, double& Min, double& Max,
                    int32_t& MinIx, int32_t& MaxIx);
int32_t MinMaxArray(const TDouble2DArray& A, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                    int32_t HiRow, double& Min, double& Max, int32_t& MinCol, int32_t& MinRow,
                    int32_t& MaxCol, int32_t& MaxRow);
int32_t MinMaxArray(const TIntArray& A, int32_t First, int32_t Last, int32_t& Min, int32_t& Max,
                    int32_t& MinIx, int32_t& MaxIx);
int32_t MinMaxArray(const TInt2DArray& A, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                    int32_t HiRow, int32_t& Min, int32_t& Max, int32_t& MinCol, int32_t& MinRow,
                    int32_t& MaxCol, int32_t& MaxRow);

// Index of the first match, -2 when there is none, -1 for an empty array.
int32_t FindInArray(int32_t Value, const TIntArray& A);
int32_t FindInArray(const std::string& Text, const TStrArray& A, bool IgnoreCase, bool Substring);
// Index of the element equal or nearest to Value; -1 empty, -2 outside the range.
int32_t FindInSortedArray(double Value, const TDoubleArray& A, bool Ascending);

// Number of cells of the box whose value lies in Low .. High; the box is given
// as one (first, last) pair per dimension.
int32_t CountValues(const TDoubleArray& A, int32_t First, int32_t Last, double Low, double High);
int32_t CountValues(const TDouble2DArray& A, int32_t FirstCol, int32_t LastCol, int32_t FirstRow,
                    int32_t LastRow, double Low, double High);
int32_t CountValues(const TDouble3DArray& A, int32_t First1, int32_t Last1, int32_t First2,
                    int32_t Last2, int32_t First3, int32_t Last3, double Low, double High);
int32_t CountValues(const TDouble4DArray& A, int32_t First1, int32_t Last1, int32_t First2,
                    int32_t Last2, int32_t First3, int32_t Last3, int32_t First4, int32_t Last4,
                    double Low, double High);
int32_t CountValues(const TIntArray& A, int32_t First, int32_t Last, int32_t Low, int32_t High);
int32_t CountValues(const TInt2DArray& A, int32_t FirstCol, int32_t LastCol, int32_t FirstRow,
                    int32_t LastRow, int32_t Low, int32_t High);
int32_t CountValues(const TInt3DArray& A, int32_t First1, int32_t Last1, int32_t First2,
                    int32_t Last2, int32_t First3, int32_t Last3, int32_t Low, int32_t High);
int32_t CountValues(const TInt4DArray& A, int32_t First1, int32_t Last1, int32_t First2,
                    int32_t Last2, int32_t First3, int32_t Last3, int32_t First4, int32_t Last4,
                    int32_t Low, int32_t High);

// The k-th smallest selected value, k = Round(m * p / 100); 0 for empty input.
double PercentileArray(double P, const TDoubleArray& A);
double PercentileArray(double P, const TDoubleArray& A, int32_t First, int32_t Last);
double PercentileArray(double P, const TIntArray& A);
double PercentileArray(double P, const TDouble2DArray& A, int32_t LoCol, int32_t LoRow,
                       int32_t HiCol, int32_t HiRow);

// Counts over Round(|High - Low| / Width) + 1 bins of width Width from Low.
int32_t FrequDistOfArray(const TDoubleArray& A, int32_t First, int32_t Last, double Low,
                         double High, double Width, TIntArray& Counts, int32_t& Below,
                         int32_t& Above, int32_t& MaxCount);
int32_t FrequDistOfArray(const TDouble2DArray& A, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                         int32_t HiRow, double Low, double High, double Width, TIntArray& Counts,
                         int32_t& Below, int32_t& Above, int32_t& MaxCount);
// Cells whose mask value is True are skipped.
int32_t FrequDistOfArray(const TDouble2DArray& A, const TBool2DArray& Mask, int32_t LoCol,
                         int32_t LoRow, int32_t HiCol, int32_t HiRow, double Low, double High,
                         double Width, TIntArray& Counts, int32_t& Below, int32_t& Above,
                         int32_t& MaxCount);

// Sorts and drops repeated values; the number dropped, or -1.
int32_t SortAndRemoveDuplicates(TIntArray& A, bool Ascending);
// A random cyclic permutation from the run-time generator (not reseeded).
int32_t ShuffleArray(TIntArray& A);
int32_t ShuffleArray(TDoubleArray& A);
// Comb sort of Data that records in Index the former position (from 1) of each
// sorted value. Honours AbortMathProc (cleared on entry): -2 when aborted.
int32_t SortArray(bool Ascending, TDoubleArray& Data, TIntArray& Index);
int32_t SortArray(bool Ascending, TIntArray& Data, TIntArray& Index);

// ================================ copying ================================
// The CopyArray forms and the column/row writers never resize the destination.

int32_t CopyArray(const TBoolArray& Source, int32_t DestIx, TBoolArray& Dest);
int32_t CopyArray(const TBool2DArray& Source, int32_t DestCol, int32_t DestRow, TBool2DArray& Dest);
int32_t CopyArray(const TDoubleArray& Source, int32_t DestIx, TDoubleArray& Dest);
int32_t CopyArray(const TDoubleArray& Source, int32_t First, int32_t Last, int32_t DestIx,
                  TDoubleArray& Dest);
int32_t CopyArray(const TDouble2DArray& Source, int32_t DestCol, int32_t DestRow,
                  TDouble2DArray& Dest);
int32_t CopyArray(const TDouble2DArray& Source, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                  int32_t HiRow, int32_t DestCol, int32_t DestRow, TDouble2DArray& Dest);
int32_t CopyArray(const TDouble3DArray& Source, int32_t Dest1, int32_t Dest2, int32_t Dest3,
                  TDouble3DArray& Dest);
int32_t CopyArray(const TDouble3DArray& Source, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Hi1,
                  int32_t Hi2, int32_t Hi3, int32_t Dest1, int32_t Dest2, int32_t Dest3,
                  TDouble3DArray& Dest);
int32_t CopyArray(const TDouble4DArray& Source, int32_t Dest1, int32_t Dest2, int32_t Dest3,
                  int32_t Dest4, TDouble4DArray& Dest);
int32_t CopyArray(const TDouble4DArray& Source, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Lo4,
                  int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4, int32_t Dest1, int32_t Dest2,
                  int32_t Dest3, int32_t Dest4, TDouble4DArray& Dest);
int32_t CopyArray(const TIntArray& Source, int32_t DestIx, TIntArray& Dest);
int32_t CopyArray(const TIntArray& Source, int32_t First, int32_t Last, int32_t DestIx,
                  TIntArray& Dest);
int32_t CopyArray(const TInt2DArray& Source, int32_t DestCol, int32_t DestRow, TInt2DArray& Dest);
int32_t CopyArray(const TInt2DArray& Source, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                  int32_t HiRow, int32_t DestCol, int32_t DestRow, TInt2DArray& Dest);
int32_t CopyArray(const TInt3DArray& Source, int32_t Dest1, int32_t Dest2, int32_t Dest3,
                  TInt3DArray& Dest);
int32_t CopyArray(const TInt3DArray& Source, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Hi1,
                  int32_t Hi2, int32_t Hi3, int32_t Dest1, int32_t Dest2, int32_t Dest3,
                  TInt3DArray& Dest);
int32_t CopyArray(const TInt4DArray& Source, int32_t Dest1, int32_t Dest2, int32_t Dest3,
                  int32_t Dest4, TInt4DArray& Dest);
int32_t CopyArray(const TInt4DArray& Source, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Lo4,
                  int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4, int32_t Dest1, int32_t Dest2,
                  int32_t Dest3, int32_t Dest4, TInt4DArray& Dest);

// A run of one column (row) into a 1-D array sized to the run.
int32_t CopyArrayColumn(const TDouble2DArray& Source, int32_t Col, int32_t FirstRow,
                        int32_t LastRow, TDoubleArray& Dest);
int32_t CopyArrayColumn(const TInt2DArray& Source, int32_t Col, int32_t FirstRow, int32_t LastRow,
                        TIntArray& Dest);
int32_t CopyArrayColumn(const TBool2DArray& Source, int32_t Col, int32_t FirstRow,
                        int32_t LastRow, TBoolArray& Dest);
int32_t CopyArrayRow(const TDouble2DArray& Source, int32_t Row, int32_t FirstCol, int32_t LastCol,
                     TDoubleArray& Dest);
int32_t CopyArrayRow(const TInt2DArray& Source, int32_t Row, int32_t FirstCol, int32_t LastCol,
                     TIntArray& Dest);
int32_t CopyArrayRow(const TBool2DArray& Source, int32_t Row, int32_t FirstCol, int32_t LastCol,
                     TBoolArray& Dest);

// A run of one column (row) into an existing 1-D array from DestIx on, cut to fit.
int32_t Copy2DColTo1DArray(const TDouble2DArray& Source, int32_t Col, int32_t FirstRow,
                           int32_t LastRow, TDoubleArray& Dest, int32_t DestIx);
int32_t Copy2DRowTo1DArray(const TDouble2DArray& Source, int32_t Row, int32_t FirstCol,
                           int32_t LastCol, TDoubleArray& Dest, int32_t DestIx);

// A run of a 1-D array into one column (row) of an existing 2-D array; (0, 0)
// takes the whole source, elements past the end of the column (row) are dropped.
int32_t CopyToArrayColumn(const TDoubleArray& Source, int32_t First, int32_t Last, int32_t DestCol,
                          int32_t DestRow, TDouble2DArray& Dest);
int32_t CopyToArrayColumn(const TIntArray& Source, int32_t First, int32_t Last, int32_t DestCol,
                          int32_t DestRow, TInt2DArray& Dest);
int32_t CopyToArrayColumn(const TBoolArray& Source, int32_t First, int32_t Last, int32_t DestCol,
                          int32_t DestRow, TBool2DArray& Dest);
int32_t CopyToArrayRow(const TDoubleArray& Source, int32_t First, int32_t Last, int32_t DestCol,
                       int32_t DestRow, TDouble2DArray& Dest);
int32_t CopyToArrayRow(const TIntArray& Source, int32_t First, int32_t Last, int32_t DestCol,
                       int32_t DestRow, TInt2DArray& Dest);
int32_t CopyToArrayRow(const TBoolArray& Source, int32_t First, int32_t Last, int32_t DestCol,
                       int32_t DestRow, TBool2DArray& Dest);

// Withdrawn entry points: they raise EOrvoError and touch nothing.
[[deprecated("use CopyToArrayColumn")]] int32_t CopyVectorToArrayColumn(
    const TDoubleArray& Source, int32_t First, int32_t Last, int32_t DestCol, int32_t DestRow,
    TDouble2DArray& Dest);
[[deprecated("use CopyToArrayColumn")]] int32_t CopyVectorToArrayColumn(
    const TIntArray& Source, int32_t First, int32_t Last, int32_t DestCol, int32_t DestRow,
    TInt2DArray& Dest);
[[deprecated("use CopyToArrayColumn")]] int32_t CopyVectorToArrayColumn(
    const TBoolArray& Source, int32_t First, int32_t Last, int32_t DestCol, int32_t DestRow,
    TBool2DArray& Dest);
[[deprecated("use CopyToArrayRow")]] int32_t CopyVectorToArrayRow(
    const TDoubleArray& Source, int32_t First, int32_t Last, int32_t DestCol, int32_t DestRow,
    TDouble2DArray& Dest);
[[deprecated("use CopyToArrayRow")]] int32_t CopyVectorToArrayRow(
    const TIntArray& Source, int32_t First, int32_t Last, int32_t DestCol, int32_t DestRow,
    TInt2DArray& Dest);
[[deprecated("use CopyToArrayRow")]] int32_t CopyVectorToArrayRow(
    const TBoolArray& Source, int32_t First, int32_t Last, int32_t DestCol, int32_t DestRow,
    TBool2DArray& Dest);

// ========================= filling and resampling =========================
// The fills never resize their array. Random fills reseed the run-time
// generator from the clock (the unflagged ones even when they fail).

int32_t FillArray(TBoolArray& A, bool Value);
int32_t FillArray(TBool2DArray& A, bool Value);
int32_t FillArray(TIntArray& A, int32_t Value);
int32_t FillArray(TInt2DArray& A, int32_t Value);
int32_t FillArray(TInt3DArray& A, int32_t Value);
int32_t FillArray(TInt4DArray& A, int32_t Value);
int32_t FillArray(TDoubleArray& A, double Value);
int32_t FillArray(TDouble2DArray& A, double Value);
int32_t FillArray(TDouble3DArray& A, double Value);
int32_t FillArray(TDouble4DArray& A, double Value);

int32_t FillArray(TIntArray& A, int32_t Value, int32_t First, int32_t Last);
int32_t FillArray(TInt2DArray& A, int32_t Value, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                  int32_t HiRow);
int32_t FillArray(TInt3DArray& A, int32_t Value, int32_t Lo1, int32_t Lo2, int32_t Lo3,
                  int32_t Hi1, int32_t Hi2, int32_t Hi3);
int32_t FillArray(TInt4DArray& A, int32_t Value, int32_t Lo1, int32_t Lo2, int32_t Lo3,
                  int32_t Lo4, int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4);
int32_t FillArray(TDoubleArray& A, double Value, int32_t First, int32_t Last);
int32_t FillArray(TDouble2DArray& A, double Value, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                  int32_t HiRow);
int32_t FillArray(TDouble3DArray& A, double Value, int32_t Lo1, int32_t Lo2, int32_t Lo3,
                  int32_t Hi1, int32_t Hi2, int32_t Hi3);
int32_t FillArray(TDouble4DArray& A, double Value, int32_t Lo1, int32_t Lo2, int32_t Lo3,
                  int32_t Lo4, int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4);

// 1-D: element i = start + i * step; more dimensions: a running sum stored in
// storage order (last index fastest).
int32_t FillArraySerial(TIntArray& A, int32_t Start, int32_t Step);
int32_t FillArraySerial(TInt2DArray& A, int32_t Start, int32_t Step);
int32_t FillArraySerial(TInt3DArray& A, int32_t Start, int32_t Step);
int32_t FillArraySerial(TDoubleArray& A, double Start, double Step);
int32_t FillArraySerial(TDouble2DArray& A, double Start, double Step);
int32_t FillArraySerial(TDouble3DArray& A, double Start, double Step);
int32_t FillArraySerial(TDouble4DArray& A, double Start, double Step);
int32_t FillArraySerial(TIntArray& A);
int32_t FillArraySerial(TInt2DArray& A);
int32_t FillArraySerial(TInt3DArray& A);
int32_t FillArraySerial(TDoubleArray& A);
int32_t FillArraySerial(TDouble2DArray& A);
int32_t FillArraySerial(TDouble3DArray& A);

// Value on the cells whose indices are all equal, 0 elsewhere; square only.
int32_t FillDiagArray(TInt2DArray& A, int32_t Value);
int32_t FillDiagArray(TInt3DArray& A, int32_t Value);
int32_t FillDiagArray(TInt4DArray& A, int32_t Value);
int32_t FillDiagArray(TDouble2DArray& A, double Value);
int32_t FillDiagArray(TDouble3DArray& A, double Value);
int32_t FillDiagArray(TDouble4DArray& A, double Value);

int32_t FillRandomNormal(TDoubleArray& A, double Mean, double StdDev);
int32_t FillRandomNormal(TDouble2DArray& A, double Mean, double StdDev);
int32_t FillRandomNormal(TDouble3DArray& A, double Mean, double StdDev);
int32_t FillRandomNormal(TDouble4DArray& A, double Mean, double StdDev);

// Doubles in [Low, High); integers in Low .. High - 1 (High is never drawn).
int32_t FillRandomUniform(TDoubleArray& A, double Low, double High);
int32_t FillRandomUniform(TDouble2DArray& A, double Low, double High);
int32_t FillRandomUniform(TDouble3DArray& A, double Low, double High);
int32_t FillRandomUniform(TDouble4DArray& A, double Low, double High);
int32_t FillRandomUniform(TIntArray& A, int32_t Low, int32_t High);
int32_t FillRandomUniform(TInt2DArray& A, int32_t Low, int32_t High);
int32_t FillRandomUniform(TInt3DArray& A, int32_t Low, int32_t High);
int32_t FillRandomUniform(TInt4DArray& A, int32_t Low, int32_t High);
// Values in Low .. High, both included; without duplicates they are distinct
// (-3: fewer values than cells, -4: more than 1,000,000 values). Reseeds only
// on success.
int32_t FillRandomUniform(TIntArray& A, int32_t Low, int32_t High, bool AllowDuplicates);

// A random selection of columns and rows of Source; the index arrays receive
// the chosen positions counted from 1. The outputs must be allocated (non-empty)
// on entry; -6 when a draw without replacement would span over 1,000,000 values.
int32_t Resample2DArray(const TDouble2DArray& Source, TDouble2DArray& Dest, double ColPercent,
                        double RowPercent, bool RowReplacement, TIntArray& ColIndex,
                        TIntArray& RowIndex);

// ========================= arithmetic and moments =========================
// Boxes are given as the low indices of every dimension, then the high ones.

int32_t MeanArray(const TDoubleArray& A, int32_t First, int32_t Last, double& Mean);
int32_t MeanArray(const TDouble2DArray& A, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                  int32_t HiRow, double& Mean);
int32_t MeanArray(const TDouble3DArray& A, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Hi1,
                  int32_t Hi2, int32_t Hi3, double& Mean);
int32_t MeanArray(const TDouble4DArray& A, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Lo4,
                  int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4, double& Mean);
int32_t MeanArray(const TIntArray& A, int32_t First, int32_t Last, double& Mean);
int32_t MeanArray(const TInt2DArray& A, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                  double& Mean);
int32_t MeanArray(const TInt3DArray& A, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Hi1,
                  int32_t Hi2, int32_t Hi3, double& Mean);
int32_t MeanArray(const TInt4DArray& A, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Lo4,
                  int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4, double& Mean);

// Sample standard deviation (denominator n - 1); 0 for a single cell.
int32_t StdDevArray(const TDoubleArray& A, int32_t First, int32_t Last, double& StdDev);
int32_t StdDevArray(const TDouble2DArray& A, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                    int32_t HiRow, double& StdDev);
int32_t StdDevArray(const TDouble3DArray& A, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Hi1,
                    int32_t Hi2, int32_t Hi3, double& StdDev);
int32_t StdDevArray(const TDouble4DArray& A, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Lo4,
                    int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4, double& StdDev);
int32_t StdDevArray(const TIntArray& A, int32_t First, int32_t Last, double& StdDev);
int32_t StdDevArray(const TInt2DArray& A, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                    int32_t HiRow, double& StdDev);
int32_t StdDevArray(const TInt3DArray& A, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Hi1,
                    int32_t Hi2, int32_t Hi3, double& StdDev);
int32_t StdDevArray(const TInt4DArray& A, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Lo4,
                    int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4, double& StdDev);

int32_t MultiplyArraysElemw(const TDoubleArray& A, const TDoubleArray& B, TDoubleArray& C);
int32_t MultiplyArraysElemw(const TDouble2DArray& A, const TDouble2DArray& B, TDouble2DArray& C);
int32_t MultiplyArraysElemw(const TIntArray& A, const TIntArray& B, TIntArray& C);
int32_t MultiplyArraysElemw(const TInt2DArray& A, const TInt2DArray& B, TInt2DArray& C);

int32_t MultiplyArrayByScalar(const TDoubleArray& Source, double Factor, TDoubleArray& Dest);
int32_t MultiplyArrayByScalar(const TDouble2DArray& Source, double Factor, TDouble2DArray& Dest);
int32_t MultiplyArrayByScalar(const TDouble3DArray& Source, double Factor, TDouble3DArray& Dest);
int32_t MultiplyArrayByScalar(const TDouble4DArray& Source, double Factor, TDouble4DArray& Dest);
int32_t MultiplyArrayByScalar(const TIntArray& Source, int32_t Factor, TIntArray& Dest);
int32_t MultiplyArrayByScalar(const TInt2DArray& Source, int32_t Factor, TInt2DArray& Dest);
int32_t MultiplyArrayByScalar(const TInt3DArray& Source, int32_t Factor, TInt3DArray& Dest);
int32_t MultiplyArrayByScalar(const TInt4DArray& Source, int32_t Factor, TInt4DArray& Dest);
int32_t MultiplyArrayByScalar(TDoubleArray& A, double Factor);
int32_t MultiplyArrayByScalar(TDouble2DArray& A, double Factor);
int32_t MultiplyArrayByScalar(TDouble3DArray& A, double Factor);
int32_t MultiplyArrayByScalar(TDouble4DArray& A, double Factor);
int32_t MultiplyArrayByScalar(TIntArray& A, int32_t Factor);
int32_t MultiplyArrayByScalar(TInt2DArray& A, int32_t Factor);
int32_t MultiplyArrayByScalar(TInt3DArray& A, int32_t Factor);
int32_t MultiplyArrayByScalar(TInt4DArray& A, int32_t Factor);
// Integer arrays take integer scalars only.
template <IntNdArray A, std::floating_point F>
int32_t MultiplyArrayByScalar(const A& Source, F Factor, A& Dest) = delete;
template <IntNdArray A, std::floating_point F>
int32_t MultiplyArrayByScalar(A& Array, F Factor) = delete;

int32_t AddArrays(const TDoubleArray& A, const TDoubleArray& B, TDoubleArray& C);
int32_t AddArrays(const TDouble2DArray& A, const TDouble2DArray& B, TDouble2DArray& C);
int32_t AddArrays(const TDouble3DArray& A, const TDouble3DArray& B, TDouble3DArray& C);
int32_t AddArrays(const TDouble4DArray& A, const TDouble4DArray& B, TDouble4DArray& C);
int32_t AddArrays(const TIntArray& A, const TIntArray& B, TIntArray& C);
int32_t AddArrays(const TInt2DArray& A, const TInt2DArray& B, TInt2DArray& C);
int32_t AddArrays(const TInt3DArray& A, const TInt3DArray& B, TInt3DArray& C);
int32_t AddArrays(const TInt4DArray& A, const TInt4DArray& B, TInt4DArray& C);

int32_t SubtractArrays(const TDoubleArray& A, const TDoubleArray& B, TDoubleArray& C);
int32_t SubtractArrays(const TDouble2DArray& A, const TDouble2DArray& B, TDouble2DArray& C);
int32_t SubtractArrays(const TDouble3DArray& A, const TDouble3DArray& B, TDouble3DArray& C);
int32_t SubtractArrays(const TDouble4DArray& A, const TDouble4DArray& B, TDouble4DArray& C);
int32_t SubtractArrays(const TIntArray& A, const TIntArray& B, TIntArray& C);
int32_t SubtractArrays(const TInt2DArray& A, const TInt2DArray& B, TInt2DArray& C);
int32_t SubtractArrays(const TInt3DArray& A, const TInt3DArray& B, TInt3DArray& C);
int32_t SubtractArrays(const TInt4DArray& A, const TInt4DArray& B, TInt4DArray& C);

int32_t AddScalarToArray(const TDoubleArray& Source, double Value, TDoubleArray& Dest);
int32_t AddScalarToArray(const TDouble2DArray& Source, double Value, TDouble2DArray& Dest);
int32_t AddScalarToArray(const TDouble3DArray& Source, double Value, TDouble3DArray& Dest);
int32_t AddScalarToArray(const TDouble4DArray& Source, double Value, TDouble4DArray& Dest);
int32_t AddScalarToArray(const TIntArray& Source, int32_t Value, TIntArray& Dest);
int32_t AddScalarToArray(const TInt2DArray& Source, int32_t Value, TInt2DArray& Dest);
int32_t AddScalarToArray(const TInt3DArray& Source, int32_t Value, TInt3DArray& Dest);
int32_t AddScalarToArray(const TInt4DArray& Source, int32_t Value, TInt4DArray& Dest);
template <IntNdArray A, std::floating_point F>
int32_t AddScalarToArray(const A& Source, F Value, A& Dest) = delete;

int32_t IncArray(TDoubleArray& A, double Value);
int32_t IncArray(TDouble2DArray& A, double Value);
int32_t IncArray(TDouble3DArray& A, double Value);
int32_t IncArray(TDouble4DArray& A, double Value);
int32_t IncArray(TIntArray& A, int32_t Value);
int32_t IncArray(TInt2DArray& A, int32_t Value);
int32_t IncArray(TInt3DArray& A, int32_t Value);
int32_t IncArray(TInt4DArray& A, int32_t Value);
template <IntNdArray A, std::floating_point F>
int32_t IncArray(A& Array, F Value) = delete;

// Cells that are exactly 0 (either sign) become ValueForZero, others 1 / x.
int32_t ReciprocalArray(TDoubleArray& A, double ValueForZero);
int32_t ReciprocalArray(TDouble2DArray& A, double ValueForZero);
int32_t ReciprocalArray(TDouble3DArray& A, double ValueForZero);
int32_t ReciprocalArray(TDouble4DArray& A, double ValueForZero);

// -2 for a non-square array.
int32_t TraceOfArray(const TDouble2DArray& A, double& Trace);
int32_t TraceOfArray(const TInt2DArray& A, int32_t& Trace);

// The sum, or -1.0 (empty), -2.0 (lengths differ), -3.0 (column outside M).
double SumOfSquaredDiffs(const TDoubleArray& A, const TDoubleArray& B);
double SumOfSquaredDiffs(const TDoubleArray& A, const TDouble2DArray& M, int32_t Col);

// The number of True cells, or -1 (empty), -2 (index outside; ragged).
int32_t CountTrueCellsOfArray(const TBoolArray& A);
int32_t CountTrueCellsOfArray(const TBool2DArray& A);
// (0, 0) for a pair means its whole extent; reversed pairs are exchanged.
int32_t CountTrueCellsOfArray(const TBool2DArray& A, int32_t FirstCol, int32_t LastCol,
                              int32_t FirstRow, int32_t LastRow);

}  // namespace orvo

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

namespace orvo {

// ===========================================================================
// Image operations: 2-D arrays as images or data tables (A[column][row], the
// first index x, the second y), 1-D arrays as signals
// (Orvo_openarrays_image.cpp)
// ===========================================================================

class TColorArray;

// Sets the cells of a shape True in the mask (never clears, never resizes;
// cells outside the mask are skipped). Params: skRectangle and skEllipse
// (x1, y1, x2, y2), the box corners, not reordered (a reversed box draws
// nothing); skCircle (cx, cy, r); skRing (cx, cy, r1, r2), the radii put in
// order, the cells with r1^2 <= distance^2 <= r2^2. An ellipse in a box of
// zero width or height is the line of cells along its other axis. Status 0;
// -1 wrong number of parameters; -2 a negative radius or a ragged mask.
int32_t CreateMaskShape(TBool2DArray& Mask, TShapeKind Shape, const TIntArray& Params);

// Mean (median) of the centre value and its neighbours Center - j and
// Center + j, j = 1..HalfWidth, that lie within LoIx..HiIx. The centre is
// clamped into the array only for reading its own value; the half width and
// the index limits are clamped to the array. 0 for an empty array. The
// median sorts with the comb sort of SortArray and makes its progress steps.
double LocalMean(const TIntArray& A, int32_t Center, int32_t HalfWidth, int32_t LoIx, int32_t HiIx);
double LocalMean(const TDoubleArray& A, int32_t Center, int32_t HalfWidth, int32_t LoIx, int32_t HiIx);
double LocalMedian(const TDoubleArray& A, int32_t Center, int32_t HalfWidth, int32_t LoIx, int32_t HiIx);
double LocalMedian(const TIntArray& A, int32_t Center, int32_t HalfWidth, int32_t LoIx, int32_t HiIx);

// Fills the region connected to the seed (through four or, without
// FourNeighbours, eight neighbours) whose cells equal the seed's value (the
// double form: lie within |Tolerance| of it) with NewValue. Returns the
// number of cells filled and the bounding box of the region; -1 for a seed
// outside the array, -2 when NewValue itself matches the seed's value or the
// array is ragged (nothing changed, bounds untouched).
int32_t FloodFillArray(int32_t SeedCol, int32_t SeedRow, int32_t NewValue, bool FourNeighbours, TInt2DArray& A,
                       int32_t& MaxRow, int32_t& MinRow, int32_t& MinCol, int32_t& MaxCol);
int32_t FloodFillArray(int32_t SeedCol, int32_t SeedRow, double Tolerance, double NewValue, bool FourNeighbours,
                       TDouble2DArray& A, int32_t& MaxRow, int32_t& MinRow, int32_t& MinCol, int32_t& MaxCol);

// One aggregate per row (orVert, over the columns listed in Index) or per
// column (orHoriz, over the rows listed); an empty Index lists all. eopMin
// and eopMax of no usable cell give uc_MaxDouble and -uc_MaxDouble; eopMean
// divides by the number of columns (orVert) or, for orHoriz, by the number
// of rows (integer form) or of index entries used (double form; 0 when none
// is); eopStdDev is the sample deviation, 0 below three cells (integer
// squares wrap in 32 bits). Status 0; -1 empty (result untouched); -2 an
// index entry outside the array (skipped, the result still filled) or a
// ragged array (result untouched).
int32_t EdgeVector(const TInt2DArray& A, TOrientation Orientation, TEdgeOp Operation, TDoubleArray& Result);
int32_t EdgeVector(const TInt2DArray& A, TOrientation Orientation, TEdgeOp Operation, const TIntArray& Index,
                   TDoubleArray& Result);
int32_t EdgeVector(const TDouble2DArray& A, TOrientation Orientation, TEdgeOp Operation, TDoubleArray& Result);
int32_t EdgeVector(const TDouble2DArray& A, TOrientation Orientation, TEdgeOp Operation, const TIntArray& Index,
                   TDoubleArray& Result);

// Offset + index of the first MaxCount cells equal to Value (MaxCount below 1:
// all), in storage order; the 2-D form gives Positions[0] the columns and
// Positions[1] the rows. Returns the number found; -1 empty (positions
// untouched); -2 a ragged array.
int32_t ListCellPositions(const TBoolArray& A, bool Value, int32_t MaxCount, int32_t Offset, TIntArray& Positions);
int32_t ListCellPositions(const TBool2DArray& A, bool Value, int32_t MaxCount, int32_t Offset,
                          TInt2DArray& Positions);

// Replaces every cell v by the colour ColorArray->GetColorElem(v), v clamped
// to 1..Size. Status 0; -1 no columns; -2 no colour table or a ragged array.
int32_t ConvertToColorMap(TInt2DArray& A, const TColorArray* ColorArray);

// Masked sums and fills: a True mask cell excludes its data cell; an empty
// mask includes every cell. Return the number of cells summed (set); -1 when
// the mask's size differs from the array's (or either is ragged); -2 for an
// empty array. The sum is 0 on failure.
int32_t SumArrayMasked(const TDouble2DArray& A, const TBool2DArray& Mask, double& Sum);
int32_t SumArrayMasked(const TInt2DArray& A, const TBool2DArray& Mask, double& Sum);
int32_t FillArrayMasked(TDouble2DArray& A, double Value, const TBool2DArray& Mask);
int32_t FillArrayMasked(TInt2DArray& A, int32_t Value, const TBool2DArray& Mask);
template <IntNdArray A, std::floating_point F>
int32_t FillArrayMasked(A& Array, F Value, const TBool2DArray& Mask) = delete;

// The positions i - 1 after which the step A[i] - A[i - 1] departs from the
// step before (by more than Tolerance, used as given; the integer form
// exactly, with 32-bit wrapping). Returns the number of breaks; fewer than 3
// elements give 0 and leave Breaks untouched.
int32_t CheckLinearity(const TDoubleArray& A, double Tolerance, TIntArray& Breaks);
int32_t CheckLinearity(const TIntArray& A, TIntArray& Breaks);

}  // namespace orvo
