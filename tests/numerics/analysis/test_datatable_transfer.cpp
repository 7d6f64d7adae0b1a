// TDataTable data transfer: columns and rows to and from arrays and vectors,
// sub-ranges, strided slices, blocks to and from matrices and 2-D arrays,
// and the copies between tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "numerics/analysis/Orvo_datatable.h"
#include "numerics/analysis/datatable_test_support.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_sysutils.h"

namespace orvo {
namespace {

using test::ColumnOf;
using test::LoadPlaces;
using test::Names;
using test::RowOf;
using test::TableEvents;
using V = std::vector<double>;

// ---------------------------------------------------------------- whole columns and rows out

TEST(DataTableTransferOut, WholeColumnsAndRowsAreRaw) {
  TDataTable t(nullptr);
  // The expectations below read cell (c, r) as 10 * c + r: column 3, row 2 holds 32, and in a
  // table of ten columns cell (10, 1) holds 101. Each wrong value therefore tells which cell it
  // came from.
  LoadPlaces(t, 3, 2);
  t.SetMScaleType(2, stNominal);
  // A fraction in a nominal column tells the two read paths apart. These whole-column and
  // whole-row copies hand back 2.5 as stored, while the sub-range copies further down round
  // categorical values.
  t.SetElem(2, 1, 2.5);
  // One element is the wrong size on purpose: the copy has to resize the array, to 2 for a column
  // and then to 3 for a row.
  TDoubleArray d{9};
  EXPECT_EQ(t.CopyDataColumnToArray(2, d), 0);
  EXPECT_EQ(d, (V{2.5, 22}));
  EXPECT_EQ(t.CopyDataRowToArray(1, d), 0);
  EXPECT_EQ(d, (V{11, 2.5, 31}));
  // Column 4 of 3 and row 0 are both refused with -1, and the array keeps the row from the
  // previous successful call.
  EXPECT_EQ(t.CopyDataColumnToArray(4, d), -1);
  EXPECT_EQ(t.CopyDataRowToArray(0, d), -1);
  EXPECT_EQ(d, (V{11, 2.5, 31}));

  TVector v(nullptr);
  EXPECT_EQ(t.CopyDataColumnToVector(3, &v), 0);
  EXPECT_EQ(v.NrOfElem(), 2);
  EXPECT_EQ(v.GetVal(2), 32.0);
  EXPECT_EQ(t.CopyDataRowToVector(2, &v), 0);
  EXPECT_EQ(v.NrOfElem(), 3);
  EXPECT_EQ(v.GetVal(3), 32.0);
  EXPECT_EQ(t.CopyDataRowToVector(3, &v), -1);
  EXPECT_EQ(t.CopyDataColumnToVector(1, nullptr), -4);
}

// ---------------------------------------------------------------- sub-ranges out

TEST(DataTableTransferOut, SubRangeOfAColumnIntoACallerSizedArray) {
  TDataTable t(nullptr);
  LoadPlaces(t, 2, 5);
  // In this overload the caller's array sets the limit and is never resized. Rows 1..5 offered to
  // three elements give 11, 12, 13, and the rest is dropped without an error code.
  TDoubleArray d(3, -1.0);
  EXPECT_EQ(t.CopyDataColumnToArray(d, 1, 0, 0, 0), 0);  // all rows, cut to fit
  EXPECT_EQ(d, (V{11, 12, 13}));
  EXPECT_EQ(t.CopyDataColumnToArray(d, 1, 4, 2, 0), 0);  // reversed: rows 2..4
  EXPECT_EQ(d, (V{12, 13, 14}));
  // The destination is a zero-based index, so row 5 of column 2 lands in d[2] and the two elements
  // before it keep their values.
  EXPECT_EQ(t.CopyDataColumnToArray(d, 2, 5, 5, 2), 0);
  EXPECT_EQ(d, (V{12, 13, 25}));
  struct Case {
    int32_t col, lo, hi, dest, result;
  };
  // Only the pair 0, 0 stands for the whole column. A single zero bound, as in the second case, is
  // a range error (-2), just like row 6 of 5. Destination 3 is one past the last index of the
  // three-element array, hence -3.
  const Case cases[] = {
      {3, 1, 2, 0, -1}, {1, 0, 2, 0, -2}, {1, 1, 6, 0, -2}, {1, 1, 2, 3, -3}, {1, 1, 2, -1, -3}};
  for (const Case& c : cases) EXPECT_EQ(t.CopyDataColumnToArray(d, c.col, c.lo, c.hi, c.dest), c.result);
  EXPECT_EQ(d, (V{12, 13, 25}));
  TDoubleArray empty;
  EXPECT_EQ(t.CopyDataColumnToArray(empty, 1, 0, 0, 0), -4);
  // Row 1, columns 1..2 go to d[1] and d[2], so d[0] still shows the 12 left by the column copies.
  EXPECT_EQ(t.CopyDataRowToArray(d, 1, 1, 2, 1), 0);
  EXPECT_EQ(d, (V{12, 11, 21}));
  EXPECT_EQ(t.CopyDataRowToArray(d, 6, 1, 2, 1), -1);
  EXPECT_EQ(t.CopyDataRowToArray(d, 1, 1, 3, 1), -2);
}

TEST(DataTableTransferOut, IntegerTargetsRoundHalvesToEvenAndCategoricalValuesAreRounded) {
  TDataTable t(nullptr);
  t.Resize(2, 4);
  // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and -2.5 gives -2. 1e12 does
  // not fit 32 bits and is clamped to the largest int32_t.
  const double values[] = {2.5, 3.5, -2.5, 1e12};
  for (int32_t r = 1; r <= 4; ++r) t.SetElem(1, r, values[r - 1]);
  t.SetMScaleType(2, stOrdinal);
  t.SetElem(2, 1, 6.5);
  TIntArray a(4, 0);
  EXPECT_EQ(t.CopyDataColumnToArray(a, 1, 0, 0, 0), 0);
  EXPECT_EQ(a, (TIntArray{2, 4, -2, 2147483647}));
  // Through GetElem: the ordinal 6.5 reads as 6 in the double target too.
  TDoubleArray d(2, 0.0);
  EXPECT_EQ(t.CopyDataRowToArray(d, 1, 1, 2, 0), 0);
  EXPECT_EQ(d, (V{2.5, 6}));
  // A NaN raises before anything is written.
  t.SetElem(1, 2, std::numeric_limits<double>::quiet_NaN());
  // The NaN sits in row 2 behind a convertible 2.5 in row 1. If values were converted and stored
  // one at a time, a[0] would already be 2 when the exception leaves; four sevens show that no
  // element was touched.
  a.assign(4, 7);
  EXPECT_THROW(t.CopyDataColumnToArray(a, 1, 0, 0, 0), rtl::EInvalidOp);
  EXPECT_EQ(a, (TIntArray{7, 7, 7, 7}));
}

TEST(DataTableTransferOut, SubRangesIntoVectorsKeepTheirSize) {
  TDataTable t(nullptr);
  LoadPlaces(t, 3, 3);
  t.SetElem(2, 3, 0.5);
  TVector v(nullptr);
  // Vector destinations count from 1, unlike the array overloads. Three rows starting at element 2
  // fill elements 2..4 exactly, and element 1 keeps its 0. That is also why destination 0 is
  // refused with -3 below.
  v.SetVecSize(4);
  EXPECT_EQ(t.CopyDataColumnToVector(&v, 2, 0, 0, 2), 0);
  EXPECT_EQ(v.NrOfElem(), 4);
  EXPECT_EQ(v.GetVal(1), 0.0);
  EXPECT_EQ(v.GetVal(2), 21.0);
  EXPECT_EQ(v.GetVal(4), 0.5);
  EXPECT_EQ(t.CopyDataColumnToVector(&v, 2, 0, 0, 5), -3);
  EXPECT_EQ(t.CopyDataColumnToVector(&v, 2, 0, 0, 0), -3);
  // The cast picks the TVector overload; a bare nullptr would be ambiguous with the TIntVector
  // one.
  EXPECT_EQ(t.CopyDataColumnToVector(static_cast<TVector*>(nullptr), 2, 0, 0, 1), -4);

  TIntVector iv(nullptr);
  iv.SetIntVecSize(2);
  EXPECT_EQ(t.CopyDataRowToVector(&iv, 3, 2, 3, 1), 0);
  EXPECT_EQ(iv.GetVal(1), 0);  // 0.5 rounds to the even 0
  EXPECT_EQ(iv.GetVal(2), 33);
  EXPECT_EQ(t.CopyDataColumnToVector(&iv, 1, 1, 3, 2), 0);  // cut after one value
  EXPECT_EQ(iv.GetVal(2), 11);
  EXPECT_EQ(t.CopyDataRowToVector(static_cast<TIntVector*>(nullptr), 1, 0, 0, 1), -4);
}

// ---------------------------------------------------------------- strided slices

TEST(DataTableTransferOut, Slices) {
  TDataTable t(nullptr);
  LoadPlaces(t, 10, 10);
  TDoubleArray d;
  // The return value is the number of elements taken: rows 1, 4, 7 and 10 make 4. Errors come back
  // as negative numbers, so callers can test the sign.
  EXPECT_EQ(t.SliceCol(1, 1, 10, 3, d), 4);
  EXPECT_EQ(d, (V{11, 14, 17, 20}));
  // Swapped bounds are put in order before stepping, so the walk starts at the lower row: 4, 6, 8.
  // It does not begin at 9 and go down, which would give 29, 27, 25.
  EXPECT_EQ(t.SliceCol(2, 9, 4, 2, d), 3);  // reversed
  EXPECT_EQ(d, (V{24, 26, 28}));
  EXPECT_EQ(t.SliceCol(1, 1, 10, 0, d), -3);
  EXPECT_EQ(t.SliceCol(11, 0, 10, 0, d), -3);  // the step's code wins
  EXPECT_EQ(t.SliceCol(11, 1, 10, 1, d), -1);
  // Zero is no shorthand for the whole range in slices; a lower bound of 0 is simply out of range.
  EXPECT_EQ(t.SliceCol(1, 0, 10, 1, d), -2);
  EXPECT_EQ(d, (V{24, 26, 28}));

  TDataTable w(nullptr);
  LoadPlaces(w, 10, 2);
  EXPECT_EQ(w.SliceRow(1, 1, 10, 1, d), 10);
  EXPECT_EQ(d.size(), 10u);
  EXPECT_EQ(d[9], 101.0);
  // A step longer than the range still yields its first element, here column 10 of row 2.
  EXPECT_EQ(w.SliceRow(2, 10, 10, 5, d), 1);
  EXPECT_EQ(d, (V{102}));
  EXPECT_EQ(w.SliceRow(3, 1, 2, 1, d), -1);
  EXPECT_EQ(w.SliceRow(1, 1, 11, 1, d), -2);
}

// ---------------------------------------------------------------- into the table

TEST(DataTableTransferIn, WholeColumnsAndRowsFireOnChangePerValue) {
  TDataTable t(nullptr);
  LoadPlaces(t, 2, 3);
  TableEvents ev(t);
  // Two values for three rows: the copy stops at the end of the array and row 3 keeps 13. The
  // event log shows one change per value, where the block copies in the following tests fire a
  // single one.
  EXPECT_EQ(t.CopyDataColumnFromArray(1, {1, 2}), 0);
  EXPECT_EQ(ColumnOf(t, 1), (V{1, 2, 13}));
  EXPECT_EQ(ev.Names(), (Names{"change", "change"}));
  // Surplus values are dropped quietly: the table has two columns, so the 9 has no place and the
  // result is still 0.
  EXPECT_EQ(t.CopyDataRowFromArray(3, {7, 8, 9}), 0);
  EXPECT_EQ(RowOf(t, 3), (V{7, 8}));
  EXPECT_EQ(t.CopyDataColumnFromArray(3, {1}), -1);
  TVector v(nullptr);
  v.SetVecSize(4);
  v.FillSerial(1, 1);
  EXPECT_EQ(t.CopyDataColumnFromVector(2, &v), 0);
  EXPECT_EQ(ColumnOf(t, 2), (V{1, 2, 3}));
  EXPECT_EQ(t.CopyDataRowFromVector(1, &v), 0);
  EXPECT_EQ(RowOf(t, 1), (V{1, 2}));
  // A null vector shares the code -1 with a bad row number, so the result alone cannot tell the
  // two apart. Copying out reports a null vector as -4.
  EXPECT_EQ(t.CopyDataRowFromVector(1, nullptr), -1);
  EXPECT_EQ(t.CopyDataRowFromVector(4, &v), -1);
}

TEST(DataTableTransferIn, FromAVectorDownOrAcrossDroppingWhatLiesOutside) {
  TDataTable t(nullptr);
  t.Resize(2, 4);
  TVector v(nullptr);
  v.SetVecSize(5);
  v.FillSerial(1, 1);
  TableEvents ev(t);
  // All five elements are offered from column 2, row 3 downwards. Only rows 3 and 4 exist, so 1
  // and 2 are stored and 3, 4, 5 fall outside.
  EXPECT_EQ(t.CopyDataFromVector(&v, 0, 0, 2, 3, true), 0);
  EXPECT_EQ(ColumnOf(t, 2), (V{0, 0, 1, 2}));
  EXPECT_EQ(ColumnOf(t, 1), (V{0, 0, 0, 0}));
  EXPECT_EQ(ev.Names(), Names{"change"});
  EXPECT_EQ(t.CopyDataFromVector(&v, 5, 4, 1, 1, false), 0);  // elements 4, 5 across
  EXPECT_EQ(RowOf(t, 1), (V{4, 5}));
  // An upper bound beyond the vector's five elements is an error, whereas values that run past the
  // edge of the table are merely dropped.
  EXPECT_EQ(t.CopyDataFromVector(&v, 0, 6, 1, 1, true), -4);
  EXPECT_EQ(t.CopyDataFromVector(&v, 0, 0, 3, 1, true), -5);
  EXPECT_EQ(t.CopyDataFromVector(static_cast<const TVector*>(nullptr), 0, 0, 1, 1, true), -1);

  TIntVector iv(nullptr);
  iv.SetIntVecSize(2);
  iv.SetVal(1, -3);
  iv.SetVal(2, 8);
  EXPECT_EQ(t.CopyDataFromVector(&iv, 0, 0, 1, 4, false), 0);
  EXPECT_EQ(RowOf(t, 4), (V{-3, 8}));
  EXPECT_EQ(t.CopyDataFromVector(&iv, 0, 3, 1, 1, false), -4);
}

TEST(DataTableTransferIn, FromOneDimensionalArrays) {
  TDataTable t(nullptr);
  t.Resize(3, 2);
  TableEvents ev(t);
  // Source bounds are zero-based for arrays: elements 1..3 are 2, 3, 4. Going across from column
  // 2, the 4 would need column 4 and is dropped.
  EXPECT_EQ(t.CopyDataFromArray(TDoubleArray{1, 2, 3, 4}, 1, 3, 2, 1, false), 0);
  EXPECT_EQ(RowOf(t, 1), (V{0, 2, 3}));
  EXPECT_EQ(ev.Names(), Names{"change"});
  // The pair 0, 0 means the whole array even though 0 is a valid index here, so both 5 and 6
  // arrive rather than just the first.
  EXPECT_EQ(t.CopyDataFromArray(TIntArray{5, 6}, 0, 0, 1, 1, true), 0);
  EXPECT_EQ(ColumnOf(t, 1), (V{5, 6}));
  EXPECT_EQ(t.CopyDataFromArray(TDoubleArray{}, 0, 0, 1, 1, true), -1);
  EXPECT_EQ(t.CopyDataFromArray(TIntArray{1, 2}, 0, 2, 1, 1, true), -4);
  EXPECT_EQ(t.CopyDataFromArray(TIntArray{1, 2}, -1, 1, 1, 1, true), -4);
  EXPECT_EQ(t.CopyDataFromArray(TIntArray{1, 2}, 0, 0, 1, 3, true), -5);
}

TEST(DataTableTransferIn, BlocksFromTwoDimensionalArrays) {
  TDataTable t(nullptr);
  t.Resize(3, 3);
  const TDouble2DArray data{{1, 2, 3}, {4, 5, 6}};  // two columns of three rows
  TableEvents ev(t);
  // The first index of the array is the column, and the argument order is low column, low row,
  // high column, high row. Rows 1..2 are zero-based, so 2, 3 and 5, 6 are taken and placed from
  // cell (2, 2).
  EXPECT_EQ(t.CopyDataFromArray(data, 0, 1, 0, 2, 2, 2), 0);  // all columns, rows 1..2
  EXPECT_EQ(ColumnOf(t, 2), (V{0, 2, 3}));
  EXPECT_EQ(ColumnOf(t, 3), (V{0, 5, 6}));
  EXPECT_EQ(ev.Names(), Names{"change"});
  EXPECT_EQ(t.CopyDataFromArray(TInt2DArray{{7}, {8}}, 0, 0, 0, 0, 3, 1), 0);  // column 2 dropped
  EXPECT_EQ(RowOf(t, 1), (V{0, 0, 7}));
  // Unlike the vector copies, this overload does not swap a reversed pair, yet it still returns 0.
  // Column 1 staying zero is the only sign that nothing was copied.
  EXPECT_EQ(t.CopyDataFromArray(data, 1, 0, 0, 0, 1, 1), 0);  // a reversed pair copies nothing
  EXPECT_EQ(ColumnOf(t, 1), (V{0, 0, 0}));
  struct Case {
    int32_t loCol, loRow, hiCol, hiRow, destCol, destRow, result;
  };
  const Case cases[] = {{0, 0, 2, 0, 1, 1, -2},
                        {-1, 0, 1, 0, 1, 1, -2},
                        {0, 0, 0, 3, 1, 1, -3},
                        {0, 0, 0, 0, 4, 1, -5},
                        {0, 0, 0, 0, 1, 0, -5}};
  for (const Case& c : cases)
    EXPECT_EQ(t.CopyDataFromArray(data, c.loCol, c.loRow, c.hiCol, c.hiRow, c.destCol, c.destRow), c.result);
  EXPECT_EQ(t.CopyDataFromArray(TDouble2DArray{}, 0, 0, 0, 0, 1, 1), -1);
  // An array holding one empty column counts as empty and gets -1, while columns of unequal length
  // get -2.
  EXPECT_EQ(t.CopyDataFromArray(TDouble2DArray{{}}, 0, 0, 0, 0, 1, 1), -1);
  EXPECT_EQ(t.CopyDataFromArray(TDouble2DArray{{1, 2}, {3}}, 0, 0, 0, 0, 1, 1), -2);  // ragged
}

TEST(DataTableTransferIn, BlockFromAMatrixIncludingItsOwnDataMatrix) {
  TDataTable t(nullptr);
  LoadPlaces(t, 3, 3);
  TMatrix m(nullptr);
  m.Resize(2, 2);
  m.Fill(9.0);
  TableEvents ev(t);
  EXPECT_EQ(t.CopyDataFromMatrix(&m, 0, 0, 0, 0, 3, 3), 0);  // only (3, 3) fits
  EXPECT_EQ(ColumnOf(t, 3), (V{31, 32, 9}));
  EXPECT_EQ(ev.Names(), Names{"change"});
  // Overlapping copy within the table's own matrix: the block is read first.
  EXPECT_EQ(t.CopyDataFromMatrix(t.DataMatrix(), 1, 1, 2, 2, 2, 2), 0);
  // The last value proves the buffering. Copying (1,1)..(2,2) one step right and down in place
  // would overwrite cell (2, 2) with 11 before it was read, and cell (3, 3) would end up 11
  // instead of 22.
  EXPECT_EQ(ColumnOf(t, 2), (V{21, 11, 12}));
  EXPECT_EQ(ColumnOf(t, 3), (V{31, 21, 22}));
  EXPECT_EQ(t.CopyDataFromMatrix(&m, 0, 0, 0, 0, 4, 1), -1);
  EXPECT_EQ(t.CopyDataFromMatrix(nullptr, 0, 0, 0, 0, 1, 1), -2);
}

// ---------------------------------------------------------------- out into matrices and 2-D arrays

TEST(DataTableTransferOut, BlockIntoAMatrixCutToFit) {
  TDataTable t(nullptr);
  LoadPlaces(t, 3, 3);
  TMatrix m(nullptr);
  m.Resize(2, 2);
  int changes = 0;
  m.OnChange = [&](rtl::TObject*) { ++changes; };
  // The whole 3 x 3 table is offered from cell (2, 2) of a 2 x 2 matrix, so just the table's cell
  // (1, 1) finds room.
  EXPECT_EQ(t.CopyDataToMatrix(&m, 0, 0, 0, 0, 2, 2), 0);
  EXPECT_EQ(m.GetVal(2, 2), 11.0);
  EXPECT_EQ(m.GetVal(1, 1), 0.0);
  EXPECT_EQ(changes, 1);  // Mat's SetVal with its event, one cell
  struct Case {
    int32_t loCol, loRow, hiCol, hiRow, destCol, destRow, result;
  };
  // Rows and columns are treated differently: the third case, rows 3..1, is refused with -3, while
  // the reversed column pair tried after the loop is put in order and accepted.
  const Case cases[] = {{0, 0, 4, 0, 1, 1, -2},
                        {0, 0, 0, 4, 1, 1, -3},
                        {0, 3, 0, 1, 1, 1, -3},
                        {0, 0, 0, 0, 3, 1, -4},
                        {0, 0, 0, 0, 1, 0, -4}};
  for (const Case& c : cases)
    EXPECT_EQ(t.CopyDataToMatrix(&m, c.loCol, c.loRow, c.hiCol, c.hiRow, c.destCol, c.destRow), c.result);
  EXPECT_EQ(t.CopyDataToMatrix(&m, 3, 1, 1, 1, 1, 1), 0);  // a reversed column pair is fine
  EXPECT_EQ(m.GetVal(1, 1), 11.0);
  EXPECT_EQ(m.GetVal(2, 1), 21.0);
  EXPECT_EQ(t.CopyDataToMatrix(nullptr, 0, 0, 0, 0, 1, 1), -1);
}

TEST(DataTableTransferOut, BlockIntoTwoDimensionalArrays) {
  TDataTable t(nullptr);
  LoadPlaces(t, 2, 2);
  t.SetElem(2, 2, 4.5);
  TDouble2DArray d(2, TDoubleArray(3, 0.0));
  // Array destinations are zero-based, so (1, 1) is the second column and its second element.
  // Table column 1 fits there with 11 and 12; table column 2 would need d[2] and is dropped.
  EXPECT_EQ(t.CopyDataToArray(d, 0, 0, 0, 0, 1, 1), 0);
  EXPECT_EQ(d, (TDouble2DArray{{0, 0, 0}, {0, 11, 12}}));
  TInt2DArray a(2, TIntArray(2, 0));
  EXPECT_EQ(t.CopyDataToArray(a, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(a, (TInt2DArray{{11, 12}, {21, 4}}));
  EXPECT_EQ(t.CopyDataToArray(a, 0, 0, 0, 0, 2, 0), -4);
  EXPECT_EQ(t.CopyDataToArray(a, 0, 0, 3, 0, 0, 0), -2);
  EXPECT_EQ(t.CopyDataToArray(a, 0, 2, 0, 1, 0, 0), -3);
  TInt2DArray ragged{{1, 2}, {3}};
  EXPECT_EQ(t.CopyDataToArray(ragged, 0, 0, 0, 0, 0, 0), -2);
  TDouble2DArray none;
  EXPECT_EQ(t.CopyDataToArray(none, 0, 0, 0, 0, 0, 0), -1);

  // The duplicate resizes its target, as the 1 x 1 array below shows, but an array with no columns
  // at all is refused.
  EXPECT_EQ(t.DuplicateDataAsArray(none), -1);
  TDouble2DArray all{{0}};
  EXPECT_EQ(t.DuplicateDataAsArray(all), 0);
  EXPECT_EQ(all, (TDouble2DArray{{11, 12}, {21, 4.5}}));
}

// ---------------------------------------------------------------- between tables

// A 2 x 3 source: column 2 nominal with identifiers and a value 2.4,
// names, attributes, states, a comment.
struct Tables : ::testing::Test {
  void SetUp() override {
    LoadPlaces(src, 2, 3);
    src.SetMScaleType(2, stNominal);
    src.SetNominalID(2, 2, "two");
    // Stored as 2.4 but read as 2 through GetElem, so a copy reveals which way it fetched the
    // value.
    src.SetElem(2, 1, 2.4);
    src.SetColName(1, "first");
    src.SetColAttrib(2, 77);
    src.SetRowName(3, "third");
    src.SetRowAttrib(1, -4);
    // 0x22 includes the empty bit 0x02. The tests below still expect the cell's value 13 to travel
    // with its state.
    src.SetCellState(1, 3, 0x22);
    src.SetFComment("from the source");
  }
  TDataTable src{nullptr};
};

TEST_F(Tables, CloneCopiesContentsNotHandlersOrMatrix) {
  TDataTable t(nullptr);
  t.Resize(4, 1);
  t.SetMScaleType(1, stOrdinal);
  // The old identifier and the ordinal scale are there to be wiped: after the clone, column 1 must
  // be interval with no identifiers left.
  t.SetNominalID(1, 0, "stale");
  TMatrix* own = t.DataMatrix();
  TableEvents ev(t);
  t.Clone(&src);
  EXPECT_EQ(t.DataMatrix(), own);
  EXPECT_EQ(t.NrOfColumns(), 2);
  EXPECT_EQ(t.NrOfRows(), 3);
  EXPECT_EQ(t.Comment(), "from the source");
  EXPECT_EQ(t.GetColName(1), "first");
  EXPECT_EQ(t.GetColAttrib(2), 77);
  EXPECT_EQ(t.GetRowName(3), "third");
  EXPECT_EQ(t.GetRowAttrib(1), -4);
  EXPECT_EQ(t.GetCellState(1, 3), 0x22);
  EXPECT_EQ(t.GetMScaleType(2), stNominal);
  EXPECT_EQ(t.GetNominalID(2, 2), "two");
  EXPECT_EQ(t.GetMScaleType(1), stInterval);
  EXPECT_EQ(t.CountNominalIDs(1), 0);  // not categorical in the source: all slots free
  EXPECT_EQ(own->GetVal(2, 1), 2.0);   // through GetElem: 2.4 arrives as 2
  EXPECT_EQ(ColumnOf(t, 1), (V{11, 12, 13}));
  // The first resize comes from taking over the source's dimensions, the last closes the copy.
  // That final event carries the old size 4 x 1 followed by the new 2 x 3.
  EXPECT_EQ(ev.Names(), (Names{"resize", "change", "cellstate", "setup", "names", "attrib", "resize"}));
  EXPECT_EQ(ev.log.back().args, (std::vector<int32_t>{4, 1, 2, 3}));
  ev.Clear();
  t.CopyContentsFrom(&src);  // the same size: OnResize only at the end
  EXPECT_EQ(ev.Names(), (Names{"change", "cellstate", "setup", "names", "attrib", "resize"}));
  t.Clone(nullptr);
  // Still the six events of the previous copy: a null source changes nothing and fires nothing.
  EXPECT_EQ(ev.log.size(), 6u);
}

TEST_F(Tables, CopyFromClampsTheBlockAndDropsWhatLiesOutside) {
  TDataTable t(nullptr);
  t.Resize(2, 2);
  TableEvents ev(t);
  // Bounds are clamped and then ordered instead of being rejected: column 0 becomes 1, row 9
  // becomes 3, and 3..2 turns into 2..3. A pair of zeros therefore means column 1 here, not all
  // columns.
  t.CopyFrom(&src, 0, 9, 0, 2, 2, 1);  // columns 1..1, rows 2..3
  EXPECT_EQ(ColumnOf(t, 2), (V{12, 13}));
  EXPECT_EQ(t.GetCellState(2, 2), 0x22);
  EXPECT_EQ(ColumnOf(t, 1), (V{0, 0}));
  EXPECT_EQ(ev.Names(), (Names{"change", "cellstate"}));
  t.CopyFrom(&src, 2, 1, 2, 1, 1, 1);
  EXPECT_EQ(t.GetElem(1, 1), 2.0);  // GetElem of the nominal source
  t.CopyFrom(nullptr, 0, 0, 0, 0, 1, 1);
  // Within one table the block is read before it is written.
  src.CopyFrom(&src, 1, 1, 1, 2, 1, 2);
  // Rows 1..2 moved down by one. Copying in place would spread the first value and give 11, 11,
  // 11.
  EXPECT_EQ(ColumnOf(src, 1), (V{11, 11, 12}));
  // States move with the values, so the clean state of row 2 replaces the 0x22 that row 3 had.
  EXPECT_EQ(src.GetCellState(1, 3), 0);
}

TEST_F(Tables, CopyColumnFrom) {
  TDataTable t(nullptr);
  LoadPlaces(t, 2, 5);
  TableEvents ev(t);
  // Here -3 is a notice, not a refusal: the first three rows are overwritten, and rows 4 and 5
  // keep 14 and 15. Callers must not read every negative result as "nothing copied".
  EXPECT_EQ(t.CopyColumnFrom(&src, 2, 1), -3);  // 3 rows into 5: copied all the same
  EXPECT_EQ(ColumnOf(t, 1), (V{2, 22, 23, 14, 15}));
  EXPECT_EQ(t.GetMScaleType(1), stNominal);
  EXPECT_EQ(t.GetNominalID(1, 2), "two");
  EXPECT_EQ(t.GetColAttrib(1), 77);
  EXPECT_EQ(t.GetColName(1), "C-2");
  EXPECT_EQ(ev.Names(), (Names{"change", "cellstate", "setup", "names", "attrib"}));
  ev.Clear();
  EXPECT_EQ(t.CopyColumnFrom(nullptr, 1, 1), -4);
  // Source column 3 and destination column 3 are both out of range; the destination's code is the
  // one reported.
  EXPECT_EQ(t.CopyColumnFrom(&src, 3, 3), -2);  // -2 wins over -1
  EXPECT_EQ(t.CopyColumnFrom(&src, 3, 1), -1);
  EXPECT_TRUE(ev.log.empty());
  TDataTable same(nullptr);
  LoadPlaces(same, 1, 3);
  EXPECT_EQ(same.CopyColumnFrom(&src, 1, 1), 0);
  EXPECT_EQ(same.GetCellState(1, 3), 0x22);
}

TEST_F(Tables, CopyCellStatesOnlyBetweenTablesOfOneSize) {
  TDataTable t(nullptr);
  t.Resize(2, 2);
  t.SetCellState(1, 1, 0x10);
  TableEvents ev(t);
  EXPECT_FALSE(t.CopyCellStatesFrom(&src));
  EXPECT_FALSE(t.CopyCellStatesFrom(nullptr));
  EXPECT_EQ(t.GetCellState(1, 1), 0x10);
  EXPECT_TRUE(ev.log.empty());
  t.Resize(2, 3);
  EXPECT_TRUE(t.CopyCellStatesFrom(&src));
  EXPECT_EQ(t.GetCellState(1, 3), 0x22);
  // The states are replaced, not merged: the 0x10 set earlier in this cell is gone because the
  // source has 0 there.
  EXPECT_EQ(t.GetCellState(1, 1), 0);
  EXPECT_EQ(ev.log.back().name, "cellstate");
}

}  // namespace
}  // namespace orvo
