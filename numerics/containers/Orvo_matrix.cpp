// TMatrix: life cycle, size, element access, index ranges, assignment and
// cloning, filling, reordering, transposition, removal and the data checksum.
#include "numerics/containers/Orvo_matrix.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/containers/Orvo_matrix_internal.h"
#include "platform/rtl_math.h"

namespace orvo {

// Keeps a dense matrix of doubles in one flat vector, column after column, addressed from outside
// by column and row numbers that start at 1. The cell vector and the two counts must agree at all
// times, since CellIndex and the raw offsets rely on both. Operations that need new storage build
// it aside, through NewCells or BuildOrRaise, and swap it in once nothing can fail any more.
// Resize, Transpose and the removals then call Changed followed by Resized, so handlers see cells
// and counts that match. Exchanging, mirroring, sorting and block filling with a constant go to
// shared helpers in detail.
RTL_IMPLEMENT_COMPONENT(TMatrix, rtl::TComponent)

namespace {
constexpr std::string_view kNoMemoryOnHeap = "not enough memory on heap";
}  // namespace

TMatrix::TMatrix(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  // The counts are not set here, so their declared initial values have to be 1 to match this
  // single cell.
  FCells = NewCells(1, 1);
}

TMatrix::~TMatrix() = default;

std::vector<double> TMatrix::NewCells(int32_t NCols, int32_t NRows) const {
  // Widening before the multiplication matters: 50000 by 50000 is 2.5e9 cells, too many for
  // int32_t. Both counts must be positive, because a negative one would turn into a huge size_t;
  // Resize rejects such sizes before calling.
  const size_t cells = static_cast<size_t>(NCols) * static_cast<size_t>(NRows);
  if (cells > std::numeric_limits<size_t>::max() / sizeof(double))
    RaiseComponentError<EOrvoMatrixError>(*this, kNoMemoryOnHeap);
  return detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap,
                                                [&] { return std::vector<double>(cells, 0.0); });
}

// ---------------------------------------------------------------- size

bool TMatrix::Resize(int32_t NCols, int32_t NRows) {
  // False means nothing was changed and no event was raised, either because a count is below 1 or
  // because the size is already the requested one.
  if (NCols < 1 || NRows < 1) return false;
  if (NCols == FNrOfColumns && NRows == FNrOfRows) return false;
  // Allocation comes before any member is touched, so a raise leaves the old matrix whole. Cells
  // outside the overlap of old and new size keep the 0.0 from NewCells.
  std::vector<double> cells = NewCells(NCols, NRows);
  detail::CopyColumnMajorOverlap(FCells, FNrOfColumns, FNrOfRows, cells, NCols, NRows);
  FCells.swap(cells);
  FNrOfColumns = NCols;
  FNrOfRows = NRows;
  Changed();
  Resized();
  return true;
}

// Zero and negative counts both reach Resize as 0 and are refused there, so the matrix stays as it
// is.
void TMatrix::SetNCols(int32_t n) { Resize(n < 0 ? 0 : n, FNrOfRows); }

void TMatrix::SetNRows(int32_t n) { Resize(FNrOfColumns, n < 0 ? 0 : n); }

bool TMatrix::ResizeAndClear(int32_t NCols, int32_t NRows) {
  // When the size already matches, Resize returns false and the old values stay uncleared.
  // Otherwise handlers first run inside Resize, while the overlapping old values are still
  // present, and again after the fill.
  if (!Resize(NCols, NRows)) return false;
  Fill(0.0);
  Changed();
  Resized();
  return true;
}

// ---------------------------------------------------------------- element access

double TMatrix::GetVal(int32_t Col, int32_t Row) const noexcept {
  // Reading outside the matrix gives 0.0, which a caller cannot tell from a stored zero.
  if (!Inside(Col, Row)) return 0.0;
  return FCells[CellIndex(Col, Row)];
}

void TMatrix::SetVal(int32_t Col, int32_t Row, double Value) {
  // A write outside the matrix is dropped without an event.
  if (!Inside(Col, Row)) return;
  FCells[CellIndex(Col, Row)] = Value;
  Changed();
}

void TMatrix::PercDone(rtl::TObject* /*Sender*/, int32_t PercentDone) {
  if (OnPercentDone) {
    // The local copy keeps the running handler intact if it reassigns OnPercentDone. Listeners get
    // this matrix as the sender, not the object that reported the progress.
    const TOnPercentDoneEvent handler = OnPercentDone;
    handler(this, PercentDone);
  }
}

int32_t TMatrix::GetFPrecis(int32_t Index) const noexcept {
  // Index 1 and anything below it select the first precision, anything above selects the second;
  // SetFPrecis splits the same way.
  return Index <= 1 ? FPrecis1 : FPrecis2;
}

void TMatrix::SetFPrecis(int32_t Index, int32_t Value) {
  const int32_t v = detail::ClampIndex(Value, -1, 25);
  if (Index <= 1)
    FPrecis1 = v;
  else
    FPrecis2 = v;
}

bool TMatrix::MakeValidColRange(int32_t& LoCol, int32_t& HiCol) const noexcept {
  return detail::MakeValidRange(LoCol, HiCol, FNrOfColumns, false);
}

bool TMatrix::MakeValidRowRange(int32_t& LoRow, int32_t& HiRow) const noexcept {
  return detail::MakeValidRange(LoRow, HiRow, FNrOfRows, true);
}

// ---------------------------------------------------------------- assignment

void TMatrix::Assign(const rtl::TPersistent* Source) {
  if (Source != nullptr && Source->InheritsFrom(TMatrix::StaticClass())) {
    const TMatrix& src = static_cast<const TMatrix&>(*Source);
    // Assigning a matrix to itself ends here, before any copying.
    if (&src == this) return;
    // Copy first, then commit: a failed allocation leaves this matrix as it was.
    std::vector<double> cells =
        detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] { return src.FCells; });
    // The string is copied ahead of the first swap because this copy can fail too. Unlike Clone,
    // this path also takes over the precisions and handlers, and it calls neither Changed nor
    // Resized.
    std::string id = src.FDataID;
    FCells.swap(cells);
    FDataID.swap(id);
    FNrOfColumns = src.FNrOfColumns;
    FNrOfRows = src.FNrOfRows;
    FPrecis1 = src.FPrecis1;
    FPrecis2 = src.FPrecis2;
    CopyEventsFrom(src);
    OnCalcDistance = src.OnCalcDistance;
    OnPercentDone = src.OnPercentDone;
    return;
  }
  rtl::TComponent::Assign(Source);
}

void TMatrix::AssignTo(rtl::TPersistent* Dest) const {
  if (!detail::AssignToSameKind(*this, Dest)) rtl::TComponent::AssignTo(Dest);
}

void TMatrix::Clone(const TMatrix* Source) {
  if (Source == nullptr) return;
  // The counts are read once, so the loop bounds stay fixed even if a handler resizes the source.
  // Each SetVal inside the matrix calls Changed, so a 3 by 2 source causes six calls from the
  // writes alone.
  const int32_t cols = Source->NrOfColumns();
  const int32_t rows = Source->NrOfRows();
  Resize(cols, rows);
  // Handlers run after every write and may resize either matrix: checked access only.
  for (int32_t c = 1; c <= cols; ++c)
    for (int32_t r = 1; r <= rows; ++r) SetVal(c, r, Source->GetVal(c, r));
  Changed();
  Resized();
}

TDouble2DArray TMatrix::CellsToArray() const {
  return detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    // The outer index is the column and both indices start at 0: a[0][1] holds column 1, row 2.
    TDouble2DArray a(static_cast<size_t>(FNrOfColumns));
    for (int32_t c = 0; c < FNrOfColumns; ++c) {
      const auto from = FCells.begin() + static_cast<ptrdiff_t>(c) * FNrOfRows;
      a[static_cast<size_t>(c)].assign(from, from + FNrOfRows);
    }
    return a;
  });
}

bool TMatrix::CellsFromArray(const TDouble2DArray& cells) {
  // Every column length is checked before the first copy, so a mismatch returns false with no cell
  // overwritten. Success raises no event.
  if (cells.size() != static_cast<size_t>(FNrOfColumns)) return false;
  for (const auto& col : cells)
    if (col.size() != static_cast<size_t>(FNrOfRows)) return false;
  for (int32_t c = 0; c < FNrOfColumns; ++c)
    std::copy(cells[static_cast<size_t>(c)].begin(), cells[static_cast<size_t>(c)].end(),
              FCells.begin() + static_cast<ptrdiff_t>(c) * FNrOfRows);
  return true;
}

// ---------------------------------------------------------------- filling

template <class F>
void TMatrix::FillBlock(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, F&& fill) {
  // The writes below use CellIndex without an Inside test, so both ranges must be brought within
  // the matrix first.
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  std::vector<double> cells =
      detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] { return FCells; });
  {
    // Values go into a copy, so if Check raises, the matrix keeps its old cells. The inner scope
    // ends the guard before Changed runs handlers. The fill callback is called once per cell, down
    // each column in turn, which fixes the order of random draws.
    rtl::TFPGuard guard;
    for (int32_t c = LoCol; c <= HiCol; ++c)
      for (int32_t r = LoRow; r <= HiRow; ++r) cells[CellIndex(c, r)] = fill();
    guard.Check();
  }
  FCells.swap(cells);
  Changed();
}

void TMatrix::Fill(double Value) {
  std::fill(FCells.begin(), FCells.end(), Value);
  Changed();
}

void TMatrix::Fill(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, double Value) {
  detail::FillDenseBlock(*this, FCells, LoCol, HiCol, LoRow, HiRow, Value);
}

void TMatrix::FillDiag(double Value) { detail::FillDenseDiag(*this, FCells, Value); }

void TMatrix::FillRandomUniform(double RangeLow, double RangeHigh) {
  // The four zeros are placeholder bounds that FillBlock passes to the range methods to be made
  // valid.
  FillRandomUniform(0, 0, 0, 0, RangeLow, RangeHigh);
}

void TMatrix::FillRandomUniform(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                                double RangeLow, double RangeHigh) {
  FillBlock(LoCol, HiCol, LoRow, HiRow,
            [&] { return detail::RandomUniformValue(RangeLow, RangeHigh); });
}

void TMatrix::FillRandomGauss(double Mean, double StdDev) {
  FillRandomGauss(0, 0, 0, 0, Mean, StdDev);
}

void TMatrix::FillRandomGauss(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                              double Mean, double StdDev) {
  FillBlock(LoCol, HiCol, LoRow, HiRow, [&] { return detail::RandomGaussValue(Mean, StdDev); });
}

void TMatrix::FillSerial(double FirstValue, double Increment) {
  // A running double sum in storage order (rows fastest), not
  // FirstValue + k * Increment afresh. No event.
  std::vector<double> cells =
      detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] { return FCells; });
  {
    rtl::TFPGuard guard;
    // With FirstValue 1 and Increment 0.5, a 2 by 2 matrix gets 1 and 1.5 in column 1, then 2 and
    // 2.5 in column 2.
    double v = FirstValue;
    for (double& x : cells) {
      x = v;
      v += Increment;
    }
    guard.Check();
  }
  FCells.swap(cells);
}

// ---------------------------------------------------------------- reordering

void TMatrix::ExchangeColumns(int32_t Col1, int32_t Col2) {
  detail::ExchangeDenseColumns(*this, FCells, Col1, Col2);
}

void TMatrix::ExchangeRows(int32_t Row1, int32_t Row2) {
  detail::ExchangeDenseRows(*this, FCells, Row1, Row2);
}

void TMatrix::MirrorColumns() { detail::MirrorDenseColumns(*this, FCells); }

void TMatrix::MirrorRows() { detail::MirrorDenseRows(*this, FCells); }

// The bounds come as LoCol, LoRow, HiCol, HiRow here and in SortCols, while the fill methods take
// LoCol, HiCol, LoRow, HiRow. All are int32_t, so the compiler will not catch a mix-up.
void TMatrix::SortRows(int32_t SortCol, bool Ascending, int32_t LoCol, int32_t LoRow,
                       int32_t HiCol, int32_t HiRow) {
  detail::SortDenseRows(*this, FCells, SortCol, Ascending, LoCol, LoRow, HiCol, HiRow);
}

void TMatrix::SortCols(int32_t SortRow, bool Ascending, int32_t LoCol, int32_t LoRow,
                       int32_t HiCol, int32_t HiRow) {
  detail::SortDenseCols(*this, FCells, SortRow, Ascending, LoCol, LoRow, HiCol, HiRow);
}

bool TMatrix::Transpose() {
  std::vector<double> cells = NewCells(FNrOfRows, FNrOfColumns);
  // The old column count becomes the length of each new column. With 2 columns and 3 rows, the
  // cell at column 2, row 1 moves from offset 3 to offset 0 * 2 + 1 = 1. The counts are swapped
  // after the loop because CellIndex still has to address the old layout.
  const auto newRows = static_cast<size_t>(FNrOfColumns);
  for (int32_t c = 1; c <= FNrOfColumns; ++c)
    for (int32_t r = 1; r <= FNrOfRows; ++r)
      cells[static_cast<size_t>(r - 1) * newRows + static_cast<size_t>(c - 1)] =
          FCells[CellIndex(c, r)];
  FCells.swap(cells);
  std::swap(FNrOfColumns, FNrOfRows);
  Changed();
  Resized();
  return true;
}

bool TMatrix::RemoveColumn(int32_t Col) {
  // The last remaining column cannot be removed, which keeps the matrix at 1 by 1 or larger.
  if (Col < 1 || Col > FNrOfColumns || FNrOfColumns < 2) return false;
  // Compacting in place allocates nothing, so it cannot fail half-way.
  const auto first = FCells.begin() + static_cast<ptrdiff_t>(CellIndex(Col, 1));
  // A column is contiguous, so one erase is enough: with 2 rows, removing column 2 drops offsets 2
  // and 3.
  FCells.erase(first, first + FNrOfRows);
  --FNrOfColumns;
  Changed();
  Resized();
  return true;
}

bool TMatrix::RemoveRow(int32_t Row) {
  if (Row < 1 || Row > FNrOfRows || FNrOfRows < 2) return false;
  // The write position never passes the read position, so no unread cell is overwritten. With 2
  // columns and 3 rows, removing row 2 moves offsets 0, 2, 3, 5 to 0, 1, 2, 3. FNrOfRows must keep
  // its old value until the loop ends, since it sets the distance between columns.
  size_t to = 0;
  for (int32_t c = 1; c <= FNrOfColumns; ++c)
    for (int32_t r = 1; r <= FNrOfRows; ++r)
      if (r != Row) FCells[to++] = FCells[CellIndex(c, r)];
  FCells.resize(to);
  --FNrOfRows;
  Changed();
  Resized();
  return true;
}

// ---------------------------------------------------------------- checksum

std::string TMatrix::CRCofData() const {
  // Only cell values enter the checksum, not the counts, so a 2 by 3 and a 3 by 2 matrix with the
  // same storage sequence give the same text.
  detail::TLaneCRC<8> crc;
  for (double v : FCells) crc.Add(v);  // storage order: column by column
  return crc.Text();
}

}  // namespace orvo
