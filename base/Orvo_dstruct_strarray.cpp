// The string table component.
#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "base/Orvo_dstruct.h"
#include "base/Orvo_stringl.h"
#include "platform/rtl_math.h"

namespace orvo {

// Holds a table of strings column by column and shows its rows through a sort map. FSortOrder
// turns a logical row into a one-based physical row, so sorting rearranges only that map until
// CommitSorting moves the cells themselves. FCells has one vector more than FNrCols, because index
// 0 is an extra column, while FColAttribs starts at column 1. The column vectors, FRowAttribs and
// FSortOrder must all stay FNrRows long, and the methods that change the size reserve memory
// before touching the content.
RTL_IMPLEMENT_COMPONENT(TStringArray, rtl::TComponent)

namespace {

constexpr const char* kInitFailed = "Class TStringArray: failed to initialize (out of memory)";
constexpr const char* kInvalidNumber = "Class TStringArray: invalid numeric string: [";

// Only the space character counts as blank, so a cell holding a tab is not blank; an empty text
// is.
bool IsBlankText(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Row capacity for Rows rows: the next multiple of By.
size_t AllocatedRows(int32_t Rows, int32_t By) {
  // With By = 4, 10 rows give (9 / 4 + 1) * 4 = 12 and 12 rows stay at 12. The lower bound of 1
  // prevents a division by zero, and 64-bit arithmetic keeps the rounding from overflowing near
  // the int32_t maximum.
  const int64_t by = std::max(By, 1);
  return static_cast<size_t>(((static_cast<int64_t>(Rows) - 1) / by + 1) * by);
}

}  // namespace

TStringArray::TStringArray(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  try {
    const size_t cap = AllocatedRows(FNrRows, FAllocRowsBy);
    FCells.resize(static_cast<size_t>(FNrCols) + 1);
    for (auto& col : FCells) {
      // The spare capacity lets Resize and InsertRow add rows later without reallocating.
      col.reserve(cap);
      col.resize(static_cast<size_t>(FNrRows));
    }
    FSortOrder.reserve(cap);
    FRowAttribs.reserve(cap);
    FRowAttribs.assign(static_cast<size_t>(FNrRows), 0);
    FColAttribs.assign(static_cast<size_t>(FNrCols), 0);
    ResetSortOrder();
  } catch (const std::bad_alloc&) {
    throw EOrvoDStructError(kInitFailed);
  } catch (const std::length_error&) {
    throw EOrvoDStructError(kInitFailed);
  }
}

// ---------------------------------------------------------------- size

void TStringArray::ResetSortOrder() {
  // The map becomes the identity, so logical and physical rows coincide again. It takes its length
  // from FNrRows, which therefore has to be set first.
  FSortOrder.resize(static_cast<size_t>(FNrRows));
  for (size_t i = 0; i < FSortOrder.size(); ++i) FSortOrder[i] = static_cast<int32_t>(i) + 1;
}

// A true result means the table has the requested size, and an unchanged size returns early
// without a notification. Rows are kept by physical position and the sort order is then reset:
// shrinking a sorted table drops the physically last rows, not the ones shown last.
bool TStringArray::Resize(int32_t NrColumns, int32_t NrRows) {
  if (NrColumns == FNrCols && NrRows == FNrRows) return true;
  if (NrColumns < 1 || NrRows < 1) return false;
  const auto rows = static_cast<size_t>(NrRows);
  const auto cols = static_cast<size_t>(NrColumns);
  try {
    if (NrColumns == FNrCols && rows <= FCells[0].capacity() && rows <= FRowAttribs.capacity() &&
        rows <= FSortOrder.capacity()) {
      // Within the allocated rows: empty the rows that leave or join, in place.
      const size_t lo = std::min(rows, static_cast<size_t>(FNrRows));
      for (auto& col : FCells) {
        col.resize(rows);
        for (size_t r = lo; r < rows; ++r) col[r].clear();
      }
      FRowAttribs.resize(rows, 0);
    } else {
      // Reallocate aside, so that a failure changes nothing.
      const size_t cap = AllocatedRows(NrRows, FAllocRowsBy);
      std::vector<std::vector<std::string>> cells(cols + 1);
      const size_t keepRows = std::min(rows, static_cast<size_t>(FNrRows));
      for (size_t c = 0; c <= cols; ++c) {
        cells[c].reserve(cap);
        cells[c].resize(rows);
        // The strings are copied rather than moved because a later allocation can still fail, and
        // the old table must then be intact.
        if (c < FCells.size()) std::copy_n(FCells[c].begin(), keepRows, cells[c].begin());
      }
      std::vector<uint8_t> rowAttribs;
      rowAttribs.reserve(cap);
      rowAttribs.assign(rows, 0);
      std::copy_n(FRowAttribs.begin(), keepRows, rowAttribs.begin());
      std::vector<uint8_t> colAttribs(cols, 0);
      std::copy_n(FColAttribs.begin(), std::min(cols, FColAttribs.size()), colAttribs.begin());
      std::vector<int32_t> order;
      order.reserve(cap);
      // From here on only swaps happen, which cannot fail. The order vector goes in empty; only
      // its capacity matters, since ResetSortOrder fills it below.
      FCells.swap(cells);
      FRowAttribs.swap(rowAttribs);
      FColAttribs.swap(colAttribs);
      FSortOrder.swap(order);
    }
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  FNrCols = NrColumns;
  FNrRows = NrRows;
  ResetSortOrder();  // within the reserved capacity: cannot fail
  Changed();
  return true;
}

// The result of Resize is dropped, so a value below 1 or a lack of memory leaves the table as it
// was without any signal.
void TStringArray::SetNrCols(int32_t Value) { Resize(Value, FNrRows); }

void TStringArray::SetNrRows(int32_t Value) { Resize(FNrCols, Value); }

void TStringArray::SetAllocRowsBy(int32_t Value) noexcept {
  // Takes effect at the next reallocation; existing buffers are left alone.
  if (Value >= 1) FAllocRowsBy = Value;
}

// ---------------------------------------------------------------- cells

std::string TStringArray::GetString(int32_t Col, int32_t Row) const {
  if (!ColInside(Col) || !RowInside(Row)) return std::string();
  return FCells[static_cast<size_t>(Col)][Phys(Row)];
}

void TStringArray::SetString(int32_t Col, int32_t Row, std::string_view Text) {
  if (!ColInside(Col) || !RowInside(Row)) return;
  // Text beyond MaxCellLength is cut off silently.
  FCells[static_cast<size_t>(Col)][Phys(Row)].assign(Text.substr(0, MaxCellLength));
  Changed();
}

namespace {

// The value of a cell text for the typed readers; raises for a text that is no number.
long double CellNumber(const std::string& text, int32_t col, int32_t row) {
  // A decimal comma is accepted by turning it into a point, so "1,5" is read as 1.5. A text with
  // nothing left after stripping counts as 0, which also makes a cell outside the table read as 0,
  // because GetString returns an empty string for it.
  const std::string t = ReplaceCharInString(StripLTBlanks(text), ',', '.');
  if (t.empty()) return 0.0L;
  long double v = 0.0L;
  if (!rtl::TryStrToFloat(t, v))
    throw EOrvoDStructError(kInvalidNumber + rtl::IntToStr(col) + "," + rtl::IntToStr(row) + "]: " + text);
  return v;
}

}  // namespace

double TStringArray::GetAsNumber(int32_t Col, int32_t Row) const {
  return static_cast<double>(CellNumber(GetString(Col, Row), Col, Row));
}

int32_t TStringArray::GetAsInteger(int32_t Col, int32_t Row) const {
  constexpr long double kLimit = 2147483647.0L;
  // Limiting before rounding keeps the result within 32 bits: 3000000000 becomes 2147483647. The
  // range is symmetric, so the lowest result is -2147483647.
  const long double v = std::clamp(CellNumber(GetString(Col, Row), Col, Row), -kLimit, kLimit);
  return rtl::Round32(v);
}

// ---------------------------------------------------------------- attributes and sort order

uint8_t TStringArray::GetRowAttrib(int32_t Row) const { return RowInside(Row) ? FRowAttribs[Phys(Row)] : 0; }

void TStringArray::SetRowAttrib(int32_t Row, uint8_t Value) {
  if (!RowInside(Row)) return;
  // Stored under the physical row, so the attribute stays with its row when the table is sorted.
  FRowAttribs[Phys(Row)] = Value;
  Changed();
}

uint8_t TStringArray::GetColAttrib(int32_t Col) const {
  return (Col >= 1 && Col <= FNrCols) ? FColAttribs[static_cast<size_t>(Col - 1)] : 0;
}

void TStringArray::SetColAttrib(int32_t Col, uint8_t Value) {
  if (Col < 1 || Col > FNrCols) return;
  FColAttribs[static_cast<size_t>(Col - 1)] = Value;
  Changed();
}

int32_t TStringArray::GetSortOrder(int32_t Row) const {
  return RowInside(Row) ? FSortOrder[static_cast<size_t>(Row - 1)] : -1;
}

void TStringArray::SetSortOrder(int32_t Row, int32_t Value) {
  // Only the range is checked. A caller setting an order by hand has to write a whole permutation,
  // since giving rows 1 and 2 the same value shows one physical row twice.
  if (RowInside(Row) && RowInside(Value)) FSortOrder[static_cast<size_t>(Row - 1)] = Value;
}

// ---------------------------------------------------------------- rows and columns

int32_t TStringArray::AddRow() {
  // Growth goes through Resize and so resets the sort order, unlike InsertRow, which keeps it. If
  // it fails, the returned count is the old one.
  if (FNrRows < std::numeric_limits<int32_t>::max()) SetNrRows(FNrRows + 1);
  return FNrRows;
}

void TStringArray::InsertRow(int32_t Row) {
  if (!RowInside(Row) || FNrRows == std::numeric_limits<int32_t>::max()) return;
  // The new row goes physically in front of the row now shown at Row. With order 3,1,2 and Row =
  // 1, p is 3, the entries become 4,1,2 and the final order is 3,4,1,2.
  const int32_t p = FSortOrder[static_cast<size_t>(Row - 1)];
  const size_t need = static_cast<size_t>(FNrRows) + 1;
  // Grow the capacities first: once they suffice, the inserts below cannot fail.
  if (need > FRowAttribs.capacity() || need > FSortOrder.capacity() || need > FCells[0].capacity()) {
    const size_t cap = AllocatedRows(FNrRows + 1, FAllocRowsBy);
    for (auto& col : FCells) col.reserve(cap);
    FRowAttribs.reserve(cap);
    FSortOrder.reserve(cap);
  }
  const auto at = static_cast<std::ptrdiff_t>(p - 1);
  for (auto& col : FCells) col.insert(col.begin() + at, std::string());
  FRowAttribs.insert(FRowAttribs.begin() + at, uint8_t{0});
  // Has to run before p is inserted into the order, or the new entry would be shifted as well.
  for (int32_t& e : FSortOrder)
    if (e >= p) ++e;
  FSortOrder.insert(FSortOrder.begin() + (Row - 1), p);
  ++FNrRows;
  Changed();
}

void TStringArray::RemoveRow(int32_t Row) {
  if (!RowInside(Row)) return;
  // A table keeps at least one row, so the last one is emptied instead of removed.
  if (FNrRows == 1) {
    for (auto& col : FCells) col[0].clear();
    FRowAttribs[0] = 0;
    Changed();
    return;
  }
  // With order 3,1,2 and Row = 2, p is 1; erasing leaves 3,2, and closing the gap gives 2,1.
  const int32_t p = FSortOrder[static_cast<size_t>(Row - 1)];
  const auto at = static_cast<std::ptrdiff_t>(p - 1);
  for (auto& col : FCells) col.erase(col.begin() + at);
  FRowAttribs.erase(FRowAttribs.begin() + at);
  FSortOrder.erase(FSortOrder.begin() + (Row - 1));
  // Lowered before the loop below, which compares the entries with the new count. With order 2,2,
  // removing row 1 leaves a 2 that must become 1.
  --FNrRows;
  // Entries above p follow their rows; a repeated p (an order set by hand that
  // is no permutation) must still name an existing row.
  for (int32_t& e : FSortOrder)
    if (e > p || e > FNrRows) e = std::max(e - 1, 1);
  Changed();
}

void TStringArray::CopyRow(int32_t Source, int32_t Dest) {
  if (!RowInside(Source) || !RowInside(Dest)) return;
  const size_t ps = Phys(Source);
  const size_t pd = Phys(Dest);
  // Column 0 is copied too. The sort map is untouched, so a sorted table may be out of order
  // afterwards.
  for (auto& col : FCells) col[pd] = col[ps];
  FRowAttribs[pd] = FRowAttribs[ps];
  Changed();
}

void TStringArray::InsertColumn(int32_t Col) {
  if (Col < 1 || Col > FNrCols || FNrCols == std::numeric_limits<int32_t>::max() - 1) return;
  // Everything that can fail comes before the first change.
  std::vector<std::string> fresh;
  // Matching the capacity of column 0 matters because Resize and InsertRow check that column alone
  // on behalf of all the others.
  fresh.reserve(FCells[0].capacity());
  fresh.resize(static_cast<size_t>(FNrRows));
  FCells.reserve(FCells.size() + 1);
  FColAttribs.reserve(FColAttribs.size() + 1);
  // The previous column Col moves to Col + 1. The offset is Col here but Col - 1 for the
  // attributes, as these have no entry for column 0.
  FCells.insert(FCells.begin() + Col, std::move(fresh));
  FColAttribs.insert(FColAttribs.begin() + (Col - 1), uint8_t{0});
  ++FNrCols;
  ResetSortOrder();
  Changed();
}

int32_t TStringArray::RemoveColumn(int32_t Col) {
  if (Col < 1 || Col > FNrCols) return -1;
  // The last numbered column is emptied, not removed, and in that case the sort order survives.
  if (FNrCols == 1) {
    for (auto& s : FCells[1]) s.clear();
    FColAttribs[0] = 0;
  } else {
    FCells.erase(FCells.begin() + Col);
    FColAttribs.erase(FColAttribs.begin() + (Col - 1));
    --FNrCols;
    ResetSortOrder();
  }
  Changed();
  return 0;
}

void TStringArray::Clear() {
  for (auto& col : FCells)
    for (auto& s : col) std::string().swap(s);
  std::fill(FRowAttribs.begin(), FRowAttribs.end(), uint8_t{0});
  std::fill(FColAttribs.begin(), FColAttribs.end(), uint8_t{0});
  ResetSortOrder();
}

void TStringArray::Fill(std::string_view Text) {
  if (Text.empty()) {
    Clear();
    return;
  }
  // Each cell goes through SetString, so OnChange fires for every cell written and not once for
  // the whole fill.
  for (int32_t c = 0; c <= FNrCols; ++c)
    for (int32_t r = 1; r <= FNrRows; ++r) SetString(c, r, Text);
}

bool TStringArray::ColumnEmpty(int32_t Col) const {
  // A column outside the table reads as empty strings and therefore counts as empty.
  for (int32_t r = 1; r <= FNrRows; ++r)
    if (!IsBlankText(GetString(Col, r))) return false;
  return true;
}

bool TStringArray::RowEmpty(int32_t Row) const {
  // Column 0 is not examined, so a row with text only there counts as empty.
  for (int32_t c = 1; c <= FNrCols; ++c)
    if (!IsBlankText(GetString(c, Row))) return false;
  return true;
}

// ---------------------------------------------------------------- searching

bool TStringArray::FindCell(std::string_view Text, bool CaseSensitive, int32_t LoCol, int32_t HiCol,
                            int32_t LoRow, int32_t HiRow, int32_t& Col, int32_t& Row) const {
  return FindCellIntern(Text, CaseSensitive, LoCol, HiCol, LoRow, HiRow, Col, Row, false);
}

bool TStringArray::FindCellExact(std::string_view Text, bool CaseSensitive, int32_t LoCol, int32_t HiCol,
                                 int32_t LoRow, int32_t HiRow, int32_t& Col, int32_t& Row) const {
  return FindCellIntern(Text, CaseSensitive, LoCol, HiCol, LoRow, HiRow, Col, Row, true);
}

namespace {

// Clamps a pair to lo..hi and puts it in order.
void OrderedRange(int32_t& a, int32_t& b, int32_t lo, int32_t hi) {
  a = std::clamp(a, lo, hi);
  b = std::clamp(b, lo, hi);
  if (a > b) std::swap(a, b);
}

}  // namespace

bool TStringArray::FindCellIntern(std::string_view Text, bool CaseSensitive, int32_t LoCol, int32_t HiCol,
                                  int32_t LoRow, int32_t HiRow, int32_t& Col, int32_t& Row, bool Exact) const {
  const std::string needle = CaseSensitive ? std::string(Text) : rtl::LowerCase(Text);
  // One -1 is enough to select all columns, including column 0, whereas the rows below need both
  // bounds at -1. A row range of -1 to 5 is clamped to 1 to 5.
  if (LoCol == -1 || HiCol == -1) {
    LoCol = 0;
    HiCol = FNrCols;
  } else {
    OrderedRange(LoCol, HiCol, 0, FNrCols);
  }
  if (LoRow == -1 && HiRow == -1) {
    LoRow = 1;
    HiRow = FNrRows;
  } else {
    OrderedRange(LoRow, HiRow, 1, FNrRows);
  }
  // The search runs row by row in the shown order and stops at the first hit; Col and Row are left
  // alone when nothing matches.
  for (int32_t r = LoRow; r <= HiRow; ++r) {
    for (int32_t c = LoCol; c <= HiCol; ++c) {
      const std::string& raw = FCells[static_cast<size_t>(c)][Phys(r)];
      const std::string cell = CaseSensitive ? raw : rtl::LowerCase(raw);
      if (Exact ? cell == needle : rtl::Pos(needle, cell) > 0) {
        Col = c;
        Row = r;
        return true;
      }
    }
  }
  return false;
}

bool TStringArray::FindCellInSortedColumn(std::string_view Text, bool CaseSensitive, int32_t Col, int32_t LoRow,
                                          int32_t HiRow, bool Ascending, int32_t& Row) const {
  // The binary search requires the column to be ordered in the given direction by plain string
  // comparison. Sort compares lower-case keys, possibly altered by a handler, so its order suits
  // the search without case only where the handler leaves the texts alone.
  Col = std::clamp(Col, 0, FNrCols);
  if (LoRow == -1 && HiRow == -1) {
    LoRow = 1;
    HiRow = FNrRows;
  } else {
    OrderedRange(LoRow, HiRow, 1, FNrRows);
  }
  const std::string needle = CaseSensitive ? std::string(Text) : rtl::LowerCase(Text);
  auto cellAt = [&](int32_t r) {
    const std::string& raw = FCells[static_cast<size_t>(Col)][Phys(r)];
    return CaseSensitive ? raw : rtl::LowerCase(raw);
  };
  int32_t lo = LoRow;
  int32_t hi = HiRow;
  int32_t probe = lo;
  bool found = false;
  while (true) {
    probe = lo + (hi - lo) / 2;
    const int cmp = needle.compare(cellAt(probe));
    if (cmp == 0) {
      found = true;
      break;
    }
    if (lo >= hi) break;
    const bool before = Ascending ? cmp < 0 : cmp > 0;
    // The probe stays in the range because it may be where the text belongs. Searching "c" in the
    // ascending rows b, d, f ends without a match at row 2; searching "g" ends at row 3, the last
    // one.
    if (before) hi = probe;
    else lo = probe + 1;
  }
  // Equal cells are adjacent, so stepping back reaches the first of them.
  if (found)
    while (probe > 1 && cellAt(probe - 1) == needle) --probe;
  Row = probe;
  return found;
}

// ---------------------------------------------------------------- sorting

void TStringArray::BeforeSortExchange(const std::string& InString, std::string& OutString) {
  // Preset so that the cell text itself is the key when there is no handler or the handler leaves
  // the output alone.
  OutString = InString;
  if (OnBeforeSortExchange) OnBeforeSortExchange(this, InString, OutString);
}

// Keys are built anew for each comparison, so a handler must give the same key for the same text,
// or Sort may never settle. Keys compare as text: "10" comes before "9" unless a handler pads it
// to "09".
std::string TStringArray::SortKey(int32_t Col, int32_t Row) {
  std::string key;
  BeforeSortExchange(GetString(Col, Row), key);
  return rtl::LowerCase(key);
}

void TStringArray::Sort(int32_t Primary, int32_t Secondary, bool Ascending) {
  Sort(Primary, Secondary, Ascending, true);
}

void TStringArray::Sort(int32_t Primary, int32_t Secondary, bool Ascending, bool SecondSameDir) {
  auto percent = [&](int32_t value) {
    if (OnPercentDone) OnPercentDone(this, value);
  };
  percent(0);
  const int64_t n = FNrRows;
  if (n > 1) {
    // A comb sort: the distance between compared rows shrinks by 1.3 per pass down to 1. For 10
    // rows the gaps are 7, 5, 3, 2, 1, and the estimate is 10 + 3 + 5 + 7 + 8 + 9 = 42
    // comparisons.
    auto nextGap = [](int64_t gap) { return std::max<int64_t>(static_cast<int64_t>(static_cast<long double>(gap) / 1.3L), 1); };
    int64_t estimate = n;
    for (int64_t gap = n; gap > 1;) {
      gap = nextGap(gap);
      estimate += n - gap;
    }
    const bool secondAscending = SecondSameDir ? Ascending : !Ascending;
    // True when logical row a must come after logical row b.
    auto outOfOrder = [&](int32_t a, int32_t b) {
      const int cmp = SortKey(Primary, a).compare(SortKey(Primary, b));
      if (cmp != 0) return Ascending ? cmp > 0 : cmp < 0;
      // Equal rows must count as being in order, otherwise they would be swapped in every pass and
      // the loop would not end. Their relative order is not preserved.
      if (Secondary < 1) return false;
      const int cmp2 = SortKey(Secondary, a).compare(SortKey(Secondary, b));
      return secondAscending ? cmp2 > 0 : cmp2 < 0;
    };
    int64_t comparisons = 0;
    int64_t gap = n;
    bool swapped = false;
    do {
      gap = nextGap(gap);
      swapped = false;
      // The live row count bounds the loop, in case a handler resizes the table.
      for (int64_t i = 1; i + gap <= FNrRows; ++i) {
        ++comparisons;
        const auto a = static_cast<int32_t>(i);
        const auto b = static_cast<int32_t>(i + gap);
        // The row count is checked again after the comparison, because a key handler may have
        // shrunk the table meanwhile.
        if (outOfOrder(a, b) && b <= FNrRows) {
          std::swap(FSortOrder[static_cast<size_t>(a - 1)], FSortOrder[static_cast<size_t>(b - 1)]);
          swapped = true;
        }
      }
      const long double share = 100.0L * static_cast<long double>(comparisons) / static_cast<long double>(estimate);
      // Repeated passes at gap 1 can exceed the estimate, hence the cap at 100.
      percent(static_cast<int32_t>(std::min<int64_t>(rtl::Round(share), 100)));
    } while (gap > 1 || swapped);
    Changed();
  }
  percent(100);
}

void TStringArray::UnSort() {
  ResetSortOrder();
  Changed();
}

void TStringArray::CommitSorting() {
  const auto rows = static_cast<size_t>(FNrRows);
  for (auto& col : FCells) {
    std::vector<std::string> shown(rows);
    // Copied, not moved, because an order set by hand may name the same row twice. Order 3,1,2
    // over a, b, c stores c, a, b; the table looks the same, but UnSort can no longer restore the
    // earlier order.
    for (size_t r = 0; r < rows; ++r) shown[r] = col[static_cast<size_t>(FSortOrder[r] - 1)];
    for (size_t r = 0; r < rows; ++r) col[r] = std::move(shown[r]);
  }
  std::vector<uint8_t> attribs(rows);
  for (size_t r = 0; r < rows; ++r) attribs[r] = FRowAttribs[static_cast<size_t>(FSortOrder[r] - 1)];
  // Copying into the existing vector keeps its reserved capacity.
  std::copy(attribs.begin(), attribs.end(), FRowAttribs.begin());
  ResetSortOrder();
}

void TStringArray::GarbageCollection() {
  // Each cell owns exactly its text; compaction only returns unused capacity.
  for (auto& col : FCells)
    for (auto& s : col) s.shrink_to_fit();
}

void TStringArray::Changed() {
  if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------- copying

void TStringArray::Assign(const rtl::TPersistent* Source) {
  if (Source != nullptr && Source->InheritsFrom(TStringArray::StaticClass())) {
    const auto* src = static_cast<const TStringArray*>(Source);
    if (src == this) return;
    // All copies are made before the first swap, so running out of memory leaves this table
    // unchanged. The sort order and the event handlers are taken over as well, replacing the ones
    // set here.
    auto cells = src->FCells;
    auto order = src->FSortOrder;
    auto rowAttribs = src->FRowAttribs;
    auto colAttribs = src->FColAttribs;
    auto onChange = src->OnChange;
    auto onBefore = src->OnBeforeSortExchange;
    auto onPercent = src->OnPercentDone;
    FCells.swap(cells);
    FSortOrder.swap(order);
    FRowAttribs.swap(rowAttribs);
    FColAttribs.swap(colAttribs);
    FNrCols = src->FNrCols;
    FNrRows = src->FNrRows;
    FAllocRowsBy = src->FAllocRowsBy;
    OnChange = std::move(onChange);
    OnBeforeSortExchange = std::move(onBefore);
    OnPercentDone = std::move(onPercent);
    return;
  }
  rtl::TComponent::Assign(Source);
}

void TStringArray::AssignTo(rtl::TPersistent* Dest) const {
  // The direct route is taken when this object's class is, or descends from, the class of Dest;
  // other targets are left to the base class.
  if (Dest != nullptr && InheritsFrom(Dest->ClassType())) {
    Dest->Assign(this);
    return;
  }
  rtl::TComponent::AssignTo(Dest);
}

}  // namespace orvo
