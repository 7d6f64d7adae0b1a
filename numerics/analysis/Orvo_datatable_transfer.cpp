// TDataTable: copies between the cells and arrays, vectors, matrices and
// other tables.
#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "numerics/analysis/Orvo_datatable.h"
#include "numerics/analysis/Orvo_datatable_internal.h"
#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/elementary/Orvo_openarrays_nd.h"

namespace orvo {

namespace {

// ---------------------------------------------------------------- targets and sources

// The 0-based (arrays) or 1-based (vectors) index range of a target.
template <class T>
int64_t FirstIndex(const std::vector<T>&) {
  return 0;
}
// For an array with no elements this gives -1, below FirstIndex; the line copies turn empty arrays
// away through Unusable before they ask for the range.
template <class T>
int64_t LastIndex(const std::vector<T>& a) {
  return static_cast<int64_t>(a.size()) - 1;
}
template <class V>
requires std::is_base_of_v<rtl::TComponent, V> int64_t FirstIndex(const V*) { return 1; }
// A vector whose NrOfElem is 0 gives last 0 against first 1, so no index fits: CopyLineOut then
// answers -3 and CopyLineIn -4.
template <class V>
requires std::is_base_of_v<rtl::TComponent, V> int64_t LastIndex(const V* v) { return v->NrOfElem(); }

// Run before FirstIndex and LastIndex: an empty array has no valid index, and a null vector would
// be dereferenced by LastIndex. CopyLineOut reports an unusable target as -4, CopyLineIn an
// unusable source as -1.
bool Unusable(const TDoubleArray& a) { return a.empty(); }
bool Unusable(const TIntArray& a) { return a.empty(); }
bool Unusable(const TVector* v) { return v == nullptr; }
bool Unusable(const TIntVector* v) { return v == nullptr; }

// The target's cell type: double for double targets, int32_t otherwise.
template <class T>
struct TCellOf;
// The primary template has no definition, so using WriteInto with a target type that lacks a
// specialization fails to compile instead of picking a cell type silently.
template <>
struct TCellOf<TDoubleArray> {
  using type = double;
};
template <>
struct TCellOf<TIntArray> {
  using type = int32_t;
};
template <>
struct TCellOf<TVector*> {
  using type = double;
};
template <>
struct TCellOf<TIntVector*> {
  using type = int32_t;
};

// Writes values to the target from index at on. Integer targets get every
// value converted first, so that a NaN raises with the target untouched.
template <class Target>
void WriteInto(Target& target, int64_t at, std::span<const double> values) {
  using Cell = typename TCellOf<Target>::type;
  std::vector<Cell> cells;
  cells.reserve(values.size());
  for (double v : values) cells.push_back(detail::Convert<Cell>(v));
  // The caller must have cut values to the target's range, since at + i is not checked here. With
  // at = 3 and two values, indexes 3 and 4 are written.
  for (size_t i = 0; i < cells.size(); ++i) {
    const int64_t ix = at + static_cast<int64_t>(i);
    // The branch has to be decided at compile time: a vector pointer has SetVal and an array has
    // operator[], and neither form compiles for the other kind of target.
    if constexpr (std::is_pointer_v<Target>)
      target->SetVal(static_cast<int32_t>(ix), cells[i]);
    else
      target[static_cast<size_t>(ix)] = cells[i];
  }
}

// Source readers of the one-dimensional copies into the table.
double ReadAt(const TDoubleArray& a, int64_t i) { return a[static_cast<size_t>(i)]; }
double ReadAt(const TIntArray& a, int64_t i) { return a[static_cast<size_t>(i)]; }
double ReadAt(const TVector* v, int64_t i) { return v->GetVal(static_cast<int32_t>(i)); }
double ReadAt(const TIntVector* v, int64_t i) { return v->GetVal(static_cast<int32_t>(i)); }

// Whether every column of a two-dimensional array has the first one's length.
template <class Cell>
bool Rectangular(const std::vector<std::vector<Cell>>& a) {
  // An empty outer array passes, because the lambda that reads a[0] is then not called. The block
  // copies reject that case beforehand. They need equal lengths because they check row indexes
  // against the first column alone.
  return std::all_of(a.begin(), a.end(), [&](const std::vector<Cell>& c) { return c.size() == a[0].size(); });
}

}  // namespace

// ---------------------------------------------------------------- whole columns and rows out

int32_t TDataTable::CopyDataColumnToArray(int32_t Col, TDoubleArray& Data) const {
  // The column is gathered in a local array and moved into Data at the end, so a bad Col leaves
  // Data as it was. On success the old size of Data does not matter: it ends up with FNrOfRows
  // items, row r at index r - 1.
  if (!ValidCol(Col)) return -1;
  TDoubleArray d(static_cast<size_t>(FNrOfRows));
  for (int32_t r = 1; r <= FNrOfRows; ++r) d[static_cast<size_t>(r - 1)] = RawVal(Col, r);
  Data = std::move(d);
  return 0;
}

int32_t TDataTable::CopyDataRowToArray(int32_t Row, TDoubleArray& Data) const {
  if (!ValidRow(Row)) return -1;
  TDoubleArray d(static_cast<size_t>(FNrOfColumns));
  for (int32_t c = 1; c <= FNrOfColumns; ++c) d[static_cast<size_t>(c - 1)] = RawVal(c, Row);
  Data = std::move(d);
  return 0;
}

int32_t TDataTable::CopyDataColumnToVector(int32_t Col, TVector* Vec) const {
  if (Vec == nullptr) return -4;
  TDoubleArray d;
  // The table is read before Vec is resized, so a bad column returns -1 with the size and contents
  // of Vec unchanged. After the resize, indexes 1..FNrOfRows take all of d.
  if (CopyDataColumnToArray(Col, d) != 0) return -1;
  Vec->SetVecSize(FNrOfRows);
  WriteInto(Vec, 1, d);
  return 0;
}

int32_t TDataTable::CopyDataRowToVector(int32_t Row, TVector* Vec) const {
  if (Vec == nullptr) return -4;
  TDoubleArray d;
  // Same order as in CopyDataColumnToVector: Vec is resized once the row is known to be valid,
  // here to FNrOfColumns elements.
  if (CopyDataRowToArray(Row, d) != 0) return -1;
  Vec->SetVecSize(FNrOfColumns);
  WriteInto(Vec, 1, d);
  return 0;
}

// ---------------------------------------------------------------- sub-ranges out

// Items Lo..Hi of column (Column) or row Line, through GetElem, to the
// target's index range FirstIx..LastIx from DestIx on; the codes of the
// sub-range copies except -4 (the caller's).
template <class Target>
int32_t TDataTable::CopyLineOut(Target& Data, bool Column, int32_t Line, int32_t Lo, int32_t Hi,
                                int32_t DestIx) const {
  if (Unusable(Data)) return -4;
  const int32_t n = Column ? FNrOfRows : FNrOfColumns;
  // The pair 0, 0 stands for the whole line. A single 0 is not a shorthand and falls through to
  // the range check, which returns -2.
  if (Lo == 0 && Hi == 0) {
    Lo = 1;
    Hi = n;
  }
  if (Column ? !ValidCol(Line) : !ValidRow(Line)) return -1;
  if (Lo < 1 || Lo > n || Hi < 1 || Hi > n) return -2;
  const int64_t first = FirstIndex(Data);
  const int64_t last = LastIndex(Data);
  // The first destination index must exist in the target, which is not resized here. Items that
  // would run past its end are cut off below without an error code.
  if (DestIx < first || DestIx > last) return -3;
  // A reversed pair selects the same items in ascending order, so the limit on the next line can
  // be counted from the smaller index.
  if (Lo > Hi) std::swap(Lo, Hi);
  // Limits the items to the room left in the target. For a target with last index 4, DestIx 3, Lo
  // 2 and Hi 10, the limit is 2 + (4 - 3) = 3, so items 2 and 3 go to indexes 3 and 4. The sum is
  // formed in 64 bits because last is an int64_t.
  const int64_t hi = std::min<int64_t>(Hi, Lo + (last - DestIx));
  std::vector<double> values;
  for (int64_t i = Lo; i <= hi; ++i) {
    const auto k = static_cast<int32_t>(i);
    values.push_back(Column ? GetElem(Line, k) : GetElem(k, Line));
  }
  WriteInto(Data, DestIx, values);
  return 0;
}

// Rows count from 1, DestIx counts from 0 as the array does. Data keeps its size, unlike in the
// overload that takes Col first, which replaces the array.
int32_t TDataTable::CopyDataColumnToArray(TDoubleArray& Data, int32_t Col, int32_t LoRow, int32_t HiRow,
                                          int32_t DestIx) const {
  return CopyLineOut(Data, true, Col, LoRow, HiRow, DestIx);
}

// Values pass through the integer conversion in WriteInto, which finishes the whole range before
// the first element of Data changes.
int32_t TDataTable::CopyDataColumnToArray(TIntArray& Data, int32_t Col, int32_t LoRow, int32_t HiRow,
                                          int32_t DestIx) const {
  return CopyLineOut(Data, true, Col, LoRow, HiRow, DestIx);
}

// DestIx counts from 1 here, so a DestIx of 0 returns -3 where the array overloads accept it. A
// null Vec returns -4.
int32_t TDataTable::CopyDataColumnToVector(TVector* Vec, int32_t Col, int32_t LoRow, int32_t HiRow,
                                           int32_t DestIx) const {
  return CopyLineOut(Vec, true, Col, LoRow, HiRow, DestIx);
}

int32_t TDataTable::CopyDataColumnToVector(TIntVector* Vec, int32_t Col, int32_t LoRow, int32_t HiRow,
                                           int32_t DestIx) const {
  return CopyLineOut(Vec, true, Col, LoRow, HiRow, DestIx);
}

int32_t TDataTable::CopyDataRowToArray(TDoubleArray& Data, int32_t Row, int32_t LoCol, int32_t HiCol,
                                       int32_t DestIx) const {
  return CopyLineOut(Data, false, Row, LoCol, HiCol, DestIx);
}

int32_t TDataTable::CopyDataRowToArray(TIntArray& Data, int32_t Row, int32_t LoCol, int32_t HiCol,
                                       int32_t DestIx) const {
  return CopyLineOut(Data, false, Row, LoCol, HiCol, DestIx);
}

int32_t TDataTable::CopyDataRowToVector(TVector* Vec, int32_t Row, int32_t LoCol, int32_t HiCol,
                                        int32_t DestIx) const {
  return CopyLineOut(Vec, false, Row, LoCol, HiCol, DestIx);
}

int32_t TDataTable::CopyDataRowToVector(TIntVector* Vec, int32_t Row, int32_t LoCol, int32_t HiCol,
                                        int32_t DestIx) const {
  return CopyLineOut(Vec, false, Row, LoCol, HiCol, DestIx);
}

// ---------------------------------------------------------------- strided slices

int32_t TDataTable::SliceLine(bool Column, int32_t Line, int32_t Lo, int32_t Hi, int32_t Step,
                              TDoubleArray& Data) const {
  // A step below 1 would keep the loop below from moving upwards to Hi. The checks run in the
  // order step, range, line, so a call with several bad arguments reports the first of these.
  if (Step < 1) return -3;
  const int32_t n = Column ? FNrOfRows : FNrOfColumns;
  // There is no 0, 0 shorthand for the whole line here, unlike in CopyLineOut; such a pair returns
  // -2.
  if (Lo < 1 || Lo > n || Hi < 1 || Hi > n) return -2;
  if (Column ? !ValidCol(Line) : !ValidRow(Line)) return -1;
  // Stepping starts at the smaller index whichever way round the pair is given. Lo 9, Hi 2, Step 3
  // yields items 2, 5 and 8, not 9, 6 and 3.
  if (Lo > Hi) std::swap(Lo, Hi);
  TDoubleArray d;
  // The exact number of items: for 2..9 with step 3 it is 7 / 3 + 1 = 3.
  d.reserve(static_cast<size_t>((int64_t{Hi} - Lo) / Step + 1));
  // The index is 64 bits wide so that adding a large Step to an index near the end cannot overflow
  // before the comparison with Hi.
  for (int64_t i = Lo; i <= Hi; i += Step) {
    const auto k = static_cast<int32_t>(i);
    d.push_back(Column ? RawVal(Line, k) : RawVal(k, Line));
  }
  Data = std::move(d);
  // The result is the item count, which is at least 1 after the checks above, so callers can tell
  // it from the negative error codes.
  return static_cast<int32_t>(Data.size());
}

int32_t TDataTable::SliceCol(int32_t Col, int32_t LoRow, int32_t HiRow, int32_t Step,
                             TDoubleArray& Data) const {
  return SliceLine(true, Col, LoRow, HiRow, Step, Data);
}

int32_t TDataTable::SliceRow(int32_t Row, int32_t LoCol, int32_t HiCol, int32_t Step,
                             TDoubleArray& Data) const {
  return SliceLine(false, Row, LoCol, HiCol, Step, Data);
}

// ---------------------------------------------------------------- into the table from arrays and vectors

int32_t TDataTable::CopyDataColumnFromArray(int32_t Col, const TDoubleArray& Data) {
  if (!ValidCol(Col)) return -1;
  // The shorter of the column and the array decides. Rows beyond the end of Data keep their
  // values, surplus items are ignored, and an empty Data writes nothing but still returns 0.
  // Unlike CopyLineIn, this method neither holds the matrix's change event nor calls ChangedData
  // itself.
  const int64_t n = std::min<int64_t>(FNrOfRows, static_cast<int64_t>(Data.size()));
  for (int64_t r = 1; r <= n; ++r) SetRawVal(Col, static_cast<int32_t>(r), Data[static_cast<size_t>(r - 1)]);
  return 0;
}

int32_t TDataTable::CopyDataRowFromArray(int32_t Row, const TDoubleArray& Data) {
  if (!ValidRow(Row)) return -1;
  const int64_t n = std::min<int64_t>(FNrOfColumns, static_cast<int64_t>(Data.size()));
  for (int64_t c = 1; c <= n; ++c) SetRawVal(static_cast<int32_t>(c), Row, Data[static_cast<size_t>(c - 1)]);
  return 0;
}

int32_t TDataTable::CopyDataColumnFromVector(int32_t Col, const TVector* Vec) {
  // A bad column and a null vector share the code -1. As with arrays, a length mismatch is no
  // error; the common part is copied.
  if (!ValidCol(Col) || Vec == nullptr) return -1;
  const int32_t n = std::min(FNrOfRows, Vec->NrOfElem());
  for (int32_t r = 1; r <= n; ++r) SetRawVal(Col, r, Vec->GetVal(r));
  return 0;
}

int32_t TDataTable::CopyDataRowFromVector(int32_t Row, const TVector* Vec) {
  if (!ValidRow(Row) || Vec == nullptr) return -1;
  const int32_t n = std::min(FNrOfColumns, Vec->NrOfElem());
  for (int32_t c = 1; c <= n; ++c) SetRawVal(c, Row, Vec->GetVal(c));
  return 0;
}

template <class Source>
int32_t TDataTable::CopyLineIn(const Source& Data, int32_t LoIx, int32_t HiIx, int32_t DestCol,
                               int32_t DestRow, bool Vertical) {
  if (Unusable(Data)) return -1;
  const int64_t first = FirstIndex(Data);
  const int64_t last = LastIndex(Data);
  int64_t lo = LoIx, hi = HiIx;
  // The pair 0, 0 selects the whole source. For arrays, where 0 is also a real index, this means
  // that element 0 cannot be picked alone from a longer array.
  if (LoIx == 0 && HiIx == 0) {
    lo = first;
    hi = last;
  }
  if (lo < first || lo > last || hi < first || hi > last) return -4;
  // The first destination cell must lie in the table; running over the edge further on merely
  // shortens the copy.
  if (!Inside(DestCol, DestRow)) return -5;
  if (lo > hi) std::swap(lo, hi);
  {
    // The inner braces end the lifetime of hold before ChangedData is called, so the notification
    // comes after the hold and after the last cell.
    detail::THoldMatrixChange hold(*this);
    for (int64_t i = lo; i <= hi; ++i) {
      const int64_t c = Vertical ? DestCol : DestCol + (i - lo);
      const int64_t r = Vertical ? DestRow + (i - lo) : DestRow;
      // One of c and r stays fixed while the other grows, so the first cell outside ends the copy.
      // In a table of 5 columns, a horizontal copy from column 4 writes two items and stops at
      // column 6.
      if (c > FNrOfColumns || r > FNrOfRows) break;  // the rest lies outside too
      SetRawVal(static_cast<int32_t>(c), static_cast<int32_t>(r), ReadAt(Data, i));
    }
  }
  ChangedData();
  return 0;
}

// LoIx and HiIx count from 1 for vectors and from 0 in the array overloads; DestCol and DestRow
// count from 1 in both.
int32_t TDataTable::CopyDataFromVector(const TVector* Vec, int32_t LoIx, int32_t HiIx, int32_t DestCol,
                                       int32_t DestRow, bool Vertical) {
  return CopyLineIn(Vec, LoIx, HiIx, DestCol, DestRow, Vertical);
}

int32_t TDataTable::CopyDataFromVector(const TIntVector* Vec, int32_t LoIx, int32_t HiIx, int32_t DestCol,
                                       int32_t DestRow, bool Vertical) {
  return CopyLineIn(Vec, LoIx, HiIx, DestCol, DestRow, Vertical);
}

int32_t TDataTable::CopyDataFromArray(const TDoubleArray& Data, int32_t LoIx, int32_t HiIx, int32_t DestCol,
                                      int32_t DestRow, bool Vertical) {
  return CopyLineIn(Data, LoIx, HiIx, DestCol, DestRow, Vertical);
}

int32_t TDataTable::CopyDataFromArray(const TIntArray& Data, int32_t LoIx, int32_t HiIx, int32_t DestCol,
                                      int32_t DestRow, bool Vertical) {
  return CopyLineIn(Data, LoIx, HiIx, DestCol, DestRow, Vertical);
}

// Writes the block values (columns outer, rows inner, Cols x Rows of them)
// raw from (DestCol, DestRow) on, dropping what lies beyond the table, with
// the data matrix's OnChange held; then OnChange once.
void TDataTable::WriteBlock(const std::vector<double>& Values, int64_t Cols, int64_t Rows, int32_t DestCol,
                            int32_t DestRow) {
  {
    detail::THoldMatrixChange hold(*this);
    // k also advances for cells that are dropped, which keeps it in step with Values. If 3 rows
    // per column start at row 4 of a 5-row table, k = 2 is skipped and the next column still
    // begins at k = 3. Leaving the inner loop early would shift the later columns.
    size_t k = 0;
    for (int64_t c = 0; c < Cols; ++c)
      for (int64_t r = 0; r < Rows; ++r, ++k) {
        const int64_t tc = DestCol + c;
        const int64_t tr = DestRow + r;
        if (tc <= FNrOfColumns && tr <= FNrOfRows)
          SetRawVal(static_cast<int32_t>(tc), static_cast<int32_t>(tr), Values[k]);
      }
  }
  // Reached even when the block is empty, so ChangedData is called for a copy of nothing too.
  ChangedData();
}

template <class Cell>
int32_t TDataTable::CopyBlockIn(const std::vector<std::vector<Cell>>& Data, int32_t LoCol, int32_t LoRow,
                                int32_t HiCol, int32_t HiRow, int32_t DestCol, int32_t DestRow) {
  if (Data.empty() || Data[0].empty()) return -1;
  // Ragged data and a bad column range both return -2.
  if (!Rectangular(Data)) return -2;
  const auto cols = static_cast<int64_t>(Data.size());
  const auto rows = static_cast<int64_t>(Data[0].size());
  int64_t loCol = LoCol, hiCol = HiCol, loRow = LoRow, hiRow = HiRow;
  // The 0, 0 shorthand is applied to columns and rows separately, and just the upper bound needs
  // setting because the lower one is already 0. In an array of several columns, column 0 alone
  // therefore cannot be requested.
  if (LoCol == 0 && HiCol == 0) hiCol = cols - 1;
  if (LoRow == 0 && HiRow == 0) hiRow = rows - 1;
  if (loCol < 0 || loCol >= cols || hiCol < 0 || hiCol >= cols) return -2;
  if (loRow < 0 || loRow >= rows || hiRow < 0 || hiRow >= rows) return -3;
  if (!Inside(DestCol, DestRow)) return -5;
  // A reversed pair copies nothing.
  const int64_t nc = std::max<int64_t>(hiCol - loCol + 1, 0);
  // For loRow 3 and hiRow 1 the difference gives -1, raised to 0; without that, the product in
  // reserve could become a huge unsigned size. The call still returns 0.
  const int64_t nr = std::max<int64_t>(hiRow - loRow + 1, 0);
  std::vector<double> values;
  values.reserve(static_cast<size_t>(nc * nr));
  for (int64_t c = 0; c < nc; ++c)
    for (int64_t r = 0; r < nr; ++r)
      values.push_back(
          static_cast<double>(Data[static_cast<size_t>(loCol + c)][static_cast<size_t>(loRow + r)]));
  WriteBlock(values, nc, nr, DestCol, DestRow);
  return 0;
}

// The source range counts from 0 as the array does, while DestCol and DestRow count from 1 as
// table cells do.
int32_t TDataTable::CopyDataFromArray(const TDouble2DArray& Data, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                                      int32_t HiRow, int32_t DestCol, int32_t DestRow) {
  return CopyBlockIn(Data, LoCol, LoRow, HiCol, HiRow, DestCol, DestRow);
}

int32_t TDataTable::CopyDataFromArray(const TInt2DArray& Data, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                                      int32_t HiRow, int32_t DestCol, int32_t DestRow) {
  return CopyBlockIn(Data, LoCol, LoRow, HiCol, HiRow, DestCol, DestRow);
}

int32_t TDataTable::CopyDataFromMatrix(const TMatrix* Mat, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                                       int32_t HiRow, int32_t DestCol, int32_t DestRow) {
  if (Mat == nullptr) return -2;
  // No error code is returned for the source range. The counts and loops below take it as
  // ascending and inside Mat once these two calls are done.
  Mat->MakeValidColRange(LoCol, HiCol);
  Mat->MakeValidRowRange(LoRow, HiRow);
  if (!Inside(DestCol, DestRow)) return -1;
  // Read first: Mat may be this table's own data matrix.
  const int64_t nc = int64_t{HiCol} - LoCol + 1;
  const int64_t nr = int64_t{HiRow} - LoRow + 1;
  std::vector<double> values;
  values.reserve(static_cast<size_t>(nc * nr));
  // Columns outer, rows inner is the order in which WriteBlock consumes the values.
  for (int32_t c = LoCol; c <= HiCol; ++c)
    for (int32_t r = LoRow; r <= HiRow; ++r) values.push_back(Mat->GetVal(c, r));
  WriteBlock(values, nc, nr, DestCol, DestRow);
  return 0;
}

// ---------------------------------------------------------------- out into matrices and 2-D arrays

int32_t TDataTable::CopyDataToMatrix(TMatrix* Mat, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                     int32_t DestCol, int32_t DestRow) const {
  if (Mat == nullptr) return -1;
  if (MakeValidColRange(LoCol, HiCol) != 0) return -2;
  if (MakeValidRowRange(LoRow, HiRow) != 0) return -3;
  // The destination's first cell must exist in Mat, which is not resized; the part of the block
  // that would stick out is cut off next.
  if (DestCol < 1 || DestCol > Mat->NrOfColumns() || DestRow < 1 || DestRow > Mat->NrOfRows()) return -4;
  // With 4 matrix columns, DestCol 3, LoCol 2 and HiCol 6 the limit is 2 + (4 - 3) = 3, so columns
  // 2 and 3 land in 3 and 4. Because the block is cut before it is read, the write loop needs no
  // bounds test.
  const int64_t hiCol = std::min<int64_t>(HiCol, LoCol + (int64_t{Mat->NrOfColumns()} - DestCol));
  const int64_t hiRow = std::min<int64_t>(HiRow, LoRow + (int64_t{Mat->NrOfRows()} - DestRow));
  // Read first: Mat may be this table's own data matrix.
  std::vector<double> values;
  values.reserve(static_cast<size_t>((hiCol - LoCol + 1) * (hiRow - LoRow + 1)));
  for (int64_t c = LoCol; c <= hiCol; ++c)
    for (int64_t r = LoRow; r <= hiRow; ++r)
      values.push_back(RawVal(static_cast<int32_t>(c), static_cast<int32_t>(r)));
  // Walks the block in the same order as the read loop; changing one nesting without the other
  // would scatter the values.
  size_t k = 0;
  for (int64_t c = LoCol; c <= hiCol; ++c)
    for (int64_t r = LoRow; r <= hiRow; ++r)
      Mat->SetVal(static_cast<int32_t>(DestCol + c - LoCol), static_cast<int32_t>(DestRow + r - LoRow),
                  values[k++]);
  return 0;
}

template <class Cell>
int32_t TDataTable::CopyBlockOut(std::vector<std::vector<Cell>>& Data, int32_t LoCol, int32_t LoRow,
                                 int32_t HiCol, int32_t HiRow, int32_t DestCol, int32_t DestRow) const {
  if (Data.empty() || Data[0].empty()) return -1;
  if (!Rectangular(Data)) return -2;
  if (MakeValidColRange(LoCol, HiCol) != 0) return -2;
  if (MakeValidRowRange(LoRow, HiRow) != 0) return -3;
  const auto cols = static_cast<int64_t>(Data.size());
  const auto rows = static_cast<int64_t>(Data[0].size());
  // Destination indexes count from 0 here, whereas the table range counts from 1.
  if (DestCol < 0 || DestCol >= cols || DestRow < 0 || DestRow >= rows) return -4;
  // The last array index is cols - 1. For 3 array columns and DestCol 1, one more table column
  // fits after LoCol.
  const int64_t hiCol = std::min<int64_t>(HiCol, LoCol + (cols - 1 - DestCol));
  const int64_t hiRow = std::min<int64_t>(HiRow, LoRow + (rows - 1 - DestRow));
  // Convert the whole block before writing: a NaN raises with Data untouched.
  std::vector<Cell> block;
  block.reserve(static_cast<size_t>((hiCol - LoCol + 1) * (hiRow - LoRow + 1)));
  for (int64_t c = LoCol; c <= hiCol; ++c)
    for (int64_t r = LoRow; r <= hiRow; ++r)
      block.push_back(detail::Convert<Cell>(RawVal(static_cast<int32_t>(c), static_cast<int32_t>(r))));
  size_t k = 0;
  for (int64_t c = LoCol; c <= hiCol; ++c)
    for (int64_t r = LoRow; r <= hiRow; ++r)
      Data[static_cast<size_t>(DestCol + c - LoCol)][static_cast<size_t>(DestRow + r - LoRow)] = block[k++];
  return 0;
}

// LoCol to HiRow are table indexes from 1, DestCol and DestRow array indexes from 0: the reverse
// of CopyDataFromArray. Data keeps its shape.
int32_t TDataTable::CopyDataToArray(TDouble2DArray& Data, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                                    int32_t HiRow, int32_t DestCol, int32_t DestRow) const {
  return CopyBlockOut(Data, LoCol, LoRow, HiCol, HiRow, DestCol, DestRow);
}

int32_t TDataTable::CopyDataToArray(TInt2DArray& Data, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                                    int32_t HiRow, int32_t DestCol, int32_t DestRow) const {
  return CopyBlockOut(Data, LoCol, LoRow, HiCol, HiRow, DestCol, DestRow);
}

int32_t TDataTable::DuplicateDataAsArray(TDouble2DArray& Data) const {
  // An empty Data is refused with -1. Otherwise its old shape and contents are replaced by
  // FNrOfColumns arrays of FNrOfRows values, with cell (c, r) at [c - 1][r - 1].
  if (Data.empty()) return -1;
  // The new array is allocated in full before Data is touched, so an exception from here leaves
  // the caller's array intact.
  TDouble2DArray d = detail::BuildOrRaise<EOrvoDataTableError>(*this, detail::kDataTableNoMemory, [&] {
    return TDouble2DArray(static_cast<size_t>(FNrOfColumns), TDoubleArray(static_cast<size_t>(FNrOfRows)));
  });
  for (int32_t c = 1; c <= FNrOfColumns; ++c)
    for (int32_t r = 1; r <= FNrOfRows; ++r)
      d[static_cast<size_t>(c - 1)][static_cast<size_t>(r - 1)] = RawVal(c, r);
  Data = std::move(d);
  return 0;
}

// ---------------------------------------------------------------- between tables

// Everything goes through the setters, which keep to the table even should
// an OnResize handler change its size meanwhile.
void TDataTable::CopyColumnSetup(const TDataTable& Source, int32_t SrcCol, int32_t DestCol) {
  SetColName(DestCol, Source.GetColName(SrcCol));
  SetColAttrib(DestCol, Source.GetColAttrib(SrcCol));
  SetMScaleType(DestCol, Source.GetMScaleType(SrcCol));
  // Empty for a column that is not categorical: its slots end up free.
  for (int32_t k = 0; k <= MaxNominalSlot; ++k) SetNominalID(DestCol, k, Source.GetNominalID(SrcCol, k));
}

void TDataTable::Clone(const TDataTable* Source) {
  if (Source == nullptr) return;
  // The old size has to be noted before Resize, because OnResize is fired at the very end and
  // reports both sizes.
  const int32_t oldColumns = FNrOfColumns;
  const int32_t oldRows = FNrOfRows;
  {
    // Events are held while the table is only partly copied; the calls after the block report the
    // finished state.
    detail::THoldChangeEvents hold(*this);
    Resize(Source->NrOfColumns(), Source->NrOfRows());
    SetFComment(Source->Comment());
    for (int32_t c = 1; c <= Source->NrOfColumns(); ++c) {
      CopyColumnSetup(*Source, c, c);
      for (int32_t r = 1; r <= Source->NrOfRows(); ++r) SetElem(c, r, Source->GetElem(c, r));
    }
    for (int32_t r = 1; r <= Source->NrOfRows(); ++r) {
      SetRowName(r, Source->GetRowName(r));
      SetRowAttrib(r, Source->GetRowAttrib(r));
    }
    // States are written after the values, as in CopyFrom and CopyColumnFrom, so whatever SetElem
    // might do to a state is overwritten by the source's.
    for (int32_t c = 1; c <= Source->NrOfColumns(); ++c)
      for (int32_t r = 1; r <= Source->NrOfRows(); ++r) SetCellState(c, r, Source->GetCellState(c, r));
  }
  ChangedData();
  ChangedCellStates();
  ChangedSetup();
  ChangedNames();
  ChangedAttrib();
  // Called whether or not the size differs from before, and after the other notifications, when
  // the contents are complete.
  detail::FireEvent(OnResize, this, oldColumns, oldRows, Source->NrOfColumns(), Source->NrOfRows());
}

void TDataTable::CopyFrom(const TDataTable* Source, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                          int32_t HiRow, int32_t DestCol, int32_t DestRow) {
  if (Source == nullptr) return;
  // Source bounds are fitted to the source table and then put in ascending order, so a range that
  // is too wide or reversed is no error. The destination is not adjusted; it is tested cell by
  // cell below.
  LoCol = detail::ClampIndex(LoCol, 1, Source->NrOfColumns());
  HiCol = detail::ClampIndex(HiCol, 1, Source->NrOfColumns());
  LoRow = detail::ClampIndex(LoRow, 1, Source->NrOfRows());
  HiRow = detail::ClampIndex(HiRow, 1, Source->NrOfRows());
  if (LoCol > HiCol) std::swap(LoCol, HiCol);
  if (LoRow > HiRow) std::swap(LoRow, HiRow);
  // The block is read first, so that a copy within one table cannot read
  // cells it has already overwritten.
  struct TCell {
    double value;
    uint8_t state;
  };
  std::vector<TCell> block;
  for (int32_t c = LoCol; c <= HiCol; ++c)
    for (int32_t r = LoRow; r <= HiRow; ++r)
      block.push_back({Source->GetElem(c, r), Source->GetCellState(c, r)});
  {
    detail::THoldChangeEvents hold(*this);
    size_t k = 0;
    for (int64_t c = LoCol; c <= HiCol; ++c)
      for (int64_t r = LoRow; r <= HiRow; ++r, ++k) {
        const int64_t tc = DestCol + (c - LoCol);
        const int64_t tr = DestRow + (r - LoRow);
        // The destination may start outside the table, even below 1. With LoCol 1 and DestCol -1,
        // source columns 1 and 2 fall on -1 and 0 and are skipped, and column 3 lands in column 1.
        // The loop header advances k on continue as well, so values and states stay matched.
        if (tc < 1 || tc > FNrOfColumns || tr < 1 || tr > FNrOfRows) continue;
        SetElem(static_cast<int32_t>(tc), static_cast<int32_t>(tr), block[k].value);
        SetCellState(static_cast<int32_t>(tc), static_cast<int32_t>(tr), block[k].state);
      }
  }
  // Names, attributes and scale types are not part of this copy, so just data and cell states are
  // reported.
  ChangedData();
  ChangedCellStates();
}

int32_t TDataTable::CopyColumnFrom(const TDataTable* Source, int32_t SrcCol, int32_t DestCol) {
  if (Source == nullptr) return -4;
  if (!ValidCol(DestCol)) return -2;
  if (SrcCol < 1 || SrcCol > Source->NrOfColumns()) return -1;
  // Taken before the setters run, so the return value describes the sizes on entry.
  const bool sameRows = Source->NrOfRows() == FNrOfRows;
  {
    detail::THoldChangeEvents hold(*this);
    CopyColumnSetup(*Source, SrcCol, DestCol);
    // Copies the rows both tables have. With 10 rows here and 6 in Source, rows 7 to 10 keep their
    // values and states although the column setup is replaced.
    const int32_t rows = std::min(FNrOfRows, Source->NrOfRows());
    for (int32_t r = 1; r <= rows; ++r) {
      SetElem(DestCol, r, Source->GetElem(SrcCol, r));
      SetCellState(DestCol, r, Source->GetCellState(SrcCol, r));
    }
  }
  ChangedData();
  ChangedCellStates();
  ChangedSetup();
  ChangedNames();
  ChangedAttrib();
  // Here -3 does not mean that nothing happened: the setup and the common rows have been copied
  // and the notifications made. The other codes are returned before any change.
  return sameRows ? 0 : -3;
}

bool TDataTable::CopyCellStatesFrom(const TDataTable* Source) {
  // Both dimensions must match because FCellStates is taken over as a whole; a container from a
  // table of another size would no longer fit this one's cells. On false nothing is changed and no
  // notification is made.
  if (Source == nullptr || Source->FNrOfColumns != FNrOfColumns || Source->FNrOfRows != FNrOfRows)
    return false;
  FCellStates = Source->FCellStates;
  ChangedCellStates();
  return true;
}

}  // namespace orvo
