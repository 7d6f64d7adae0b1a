// TDataTable: counts, sums, moments, extremes, quantiles and means over cell
// selections, standardisation and centring, attribute statistics, the
// covariance-type matrix, contingency tables, level counts and the checksums
// of names, attributes and cell states.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/Orvo_univconst.h"
#include "numerics/analysis/Orvo_datatable.h"
#include "numerics/analysis/Orvo_datatable_internal.h"
#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace orvo {

// ---------------------------------------------------------------- cell selections

// Calls visit(c, r) for every cell of the normalised block that pick(c, r)
// selects, columns outer; returns their number.
template <class Pick, class Visit>
int64_t TDataTable::ForEachCell(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, Pick&& pick,
                                Visit&& visit) const {
  // The bounds are by-value parameters, so normalising them here leaves the caller's variables
  // alone. After it the loops need no range test of their own, and pick and visit get 1-based
  // addresses inside the table.
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  int64_t n = 0;
  // Columns are the outer loop and rows the inner one. CollectCells and CopyCellsToVector store
  // values in exactly this order, so swapping the loops would change the order of their results.
  for (int32_t c = LoCol; c <= HiCol; ++c)
    for (int32_t r = LoRow; r <= HiRow; ++r)
      if (pick(c, r)) {
        visit(c, r);
        ++n;
      }
  return n;
}

namespace {
constexpr uint8_t kMarkBits = 0xFC;  // bits 0x01 and 0x02 of a mask select nothing

// Narrows a 64-bit cell count to the 32-bit results of the public methods, and saturates instead
// of wrapping. A block of 50000 x 50000 cells gives 2500000000, which comes back as 2147483647,
// not as a negative number.
int32_t Count32(int64_t n) { return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX)); }
}  // namespace

// The number of all cells of the normalised block, whatever their state. It is an upper bound for
// what ForEachCell can select, which is why CollectCells uses it to size its array.
int64_t TDataTable::CellsOfBlock(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const noexcept {
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  // The operands are widened before the subtraction and the product, so 100000 columns by 100000
  // rows gives 10000000000 without 32-bit overflow.
  return (int64_t{HiCol} - LoCol + 1) * (int64_t{HiRow} - LoRow + 1);
}

// The raw values of the numeric (Marked: marked) cells of the block, in
// visiting order; their number goes to NumData. The work array is sized for
// the whole block first ("not enough memory on heap" when that fails).
std::vector<double> TDataTable::CollectCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                             bool Marked, uint8_t Mask) const {
  std::vector<double> v;
  // Only the allocation runs inside BuildOrRaise, which turns its failure into the table's own
  // exception. As no more cells can be selected than the block holds, the push_back calls below
  // never have to reallocate.
  detail::BuildOrRaise<EOrvoDataTableError>(*this, detail::kDataTableNoMemory, [&] {
    v.reserve(static_cast<size_t>(CellsOfBlock(LoCol, LoRow, HiCol, HiRow)));
  });
  // Mask is consulted only when Marked is true; the callers that want numeric cells pass 0 for it.
  ForEachCell(
      LoCol, LoRow, HiCol, HiRow,
      [&](int32_t c, int32_t r) { return Marked ? IsMarkedCell(c, r, Mask) : IsNumericCell(c, r); },
      [&](int32_t c, int32_t r) { v.push_back(RawVal(c, r)); });
  return v;
}

// ---------------------------------------------------------------- counts and sums

int32_t TDataTable::CountNumCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const {
  // The visitor is empty because the count that ForEachCell returns is all that is needed. The
  // other counting methods differ from this one only in their predicate.
  return Count32(ForEachCell(
      LoCol, LoRow, HiCol, HiRow, [&](int32_t c, int32_t r) { return IsNumericCell(c, r); },
      [](int32_t, int32_t) {}));
}

int32_t TDataTable::CountValidCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const {
  return Count32(ForEachCell(
      LoCol, LoRow, HiCol, HiRow, [&](int32_t c, int32_t r) { return IsValidCell(c, r); },
      [](int32_t, int32_t) {}));
}

int32_t TDataTable::CountEmptyCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const {
  // Tests one bit of the state byte directly, so a cell is counted whatever other bits it carries.
  return Count32(ForEachCell(
      LoCol, LoRow, HiCol, HiRow,
      [&](int32_t c, int32_t r) { return (FCellStates[StateIndex(c, r)] & StateEmpty) != 0; },
      [](int32_t, int32_t) {}));
}

int32_t TDataTable::CountImputedCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const {
  return Count32(ForEachCell(
      LoCol, LoRow, HiCol, HiRow,
      [&](int32_t c, int32_t r) { return (FCellStates[StateIndex(c, r)] & StateImputed) != 0; },
      [](int32_t, int32_t) {}));
}

// The sum (of squares) and number of the numeric or marked cells.
double TDataTable::SumCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, bool Marked,
                            uint8_t Mask, bool Squared, int32_t& NumData) const {
  // The guard covers the whole summation, and Checked below looks at the finished sum once instead
  // of after each addition.
  rtl::TFPGuard guard;
  double s = 0.0;
  const int64_t n = ForEachCell(
      LoCol, LoRow, HiCol, HiRow,
      [&](int32_t c, int32_t r) { return Marked ? IsMarkedCell(c, r, Mask) : IsNumericCell(c, r); },
      [&](int32_t c, int32_t r) {
        const double x = RawVal(c, r);
        s += Squared ? x * x : x;
      });
  // The check comes before NumData is assigned, so when it raises the caller's NumData keeps its
  // former value.
  const double sum = guard.Checked(s);
  NumData = Count32(n);
  return sum;
}

double TDataTable::SumOfNumCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                 int32_t& NumData) const {
  return SumCells(LoCol, LoRow, HiCol, HiRow, false, 0, false, NumData);
}

double TDataTable::SumOfMarkedCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, uint8_t Mask,
                                    int32_t& NumData) const {
  return SumCells(LoCol, LoRow, HiCol, HiRow, true, Mask, false, NumData);
}

double TDataTable::SumOfSquaredNumCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                        int32_t& NumData) const {
  return SumCells(LoCol, LoRow, HiCol, HiRow, false, 0, true, NumData);
}

double TDataTable::SumOfSquaredMarkedCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                           uint8_t Mask, int32_t& NumData) const {
  return SumCells(LoCol, LoRow, HiCol, HiRow, true, Mask, true, NumData);
}

// ---------------------------------------------------------------- moments and extremes

int32_t TDataTable::MeanVarCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, bool Marked,
                                 uint8_t Mask, double& Mean, double& Variance) const {
  // One pass collects the plain sum and the sum of squares, and MeanVarOfSums derives both results
  // from them. The values 1, 2 and 3 hand over s = 6, ss = 14 and n = 3.
  rtl::TFPGuard guard;
  double s = 0.0, ss = 0.0;
  const int64_t n = ForEachCell(
      LoCol, LoRow, HiCol, HiRow,
      [&](int32_t c, int32_t r) { return Marked ? IsMarkedCell(c, r, Mask) : IsNumericCell(c, r); },
      [&](int32_t c, int32_t r) {
        const double x = RawVal(c, r);
        s += x;
        ss += x * x;
      });
  // With no cell selected the result is mean 0 and variance 1, the neutral pair for rescaling: (x
  // - 0) / 1 leaves a value as it is and there is no division by zero. The return value 0 tells
  // this case from real statistics.
  if (n == 0) {
    Mean = 0.0;
    Variance = 1.0;
  } else {
    detail::MeanVarOfSums(guard, s, ss, n, Mean, Variance);
  }
  return Count32(n);
}

int32_t TDataTable::MeanVarOfNumCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                      double& Mean, double& Variance) const {
  return MeanVarCells(LoCol, LoRow, HiCol, HiRow, false, 0, Mean, Variance);
}

int32_t TDataTable::MeanVarOfMarkedCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                         uint8_t Mask, double& Mean, double& Variance) const {
  return MeanVarCells(LoCol, LoRow, HiCol, HiRow, true, Mask, Mean, Variance);
}

namespace {
// Min from 1.7e38 down and Max from -1.7e38 up; NaN never replaces either.
template <class Run>
int32_t Extremes(double& Min, double& Max, Run&& run) {
  // Both results start at the far end of the range, so when nothing is selected Min stays above
  // Max and the return value is 0. Callers should test the count before they use the two values.
  const auto limit = static_cast<double>(uc_MaxReal);
  double lo = limit, hi = -limit;
  // run receives the function to be called with each value and must return how many cells it
  // visited. NaN values are included in that count although they move neither bound. isless and
  // isgreater are used because, unlike < and >, they raise no floating-point exception on a quiet
  // NaN.
  const int64_t n = run([&](double x) {
    if (std::isless(x, lo)) lo = x;
    if (std::isgreater(x, hi)) hi = x;
  });
  Min = lo;
  Max = hi;
  return Count32(n);
}
}  // namespace

int32_t TDataTable::MinMaxOfNumCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Min,
                                     double& Max) const {
  return Extremes(Min, Max, [&](auto&& add) {
    return ForEachCell(
        LoCol, LoRow, HiCol, HiRow, [&](int32_t c, int32_t r) { return IsNumericCell(c, r); },
        [&](int32_t c, int32_t r) { add(RawVal(c, r)); });
  });
}

int32_t TDataTable::MinMaxOfMarkedCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                        uint8_t Mask, double& Min, double& Max) const {
  // Only the bits in kMarkBits can select a cell. A mask of 0x07 is reduced to 0x04, and a mask of
  // 0x03 becomes 0, so that nothing is selected and Extremes returns its starting values.
  const auto bits = static_cast<uint8_t>(Mask & kMarkBits);
  return Extremes(Min, Max, [&](auto&& add) {
    return ForEachCell(
        LoCol, LoRow, HiCol, HiRow,
        [&](int32_t c, int32_t r) {
          return IsValidCell(c, r) && (FCellStates[StateIndex(c, r)] & bits) != 0;
        },
        [&](int32_t c, int32_t r) { add(RawVal(c, r)); });
  });
}

int32_t TDataTable::MinMaxOfValidCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                       double& Min, double& Max) const {
  // Reads through GetElem, where the two methods above take RawVal. In a categorical column
  // GetElem gives the rounded level, so the extremes found there are whole levels and not the
  // stored raw values.
  return Extremes(Min, Max, [&](auto&& add) {
    return ForEachCell(
        LoCol, LoRow, HiCol, HiRow, [&](int32_t c, int32_t r) { return IsValidCell(c, r); },
        [&](int32_t c, int32_t r) { add(GetElem(c, r)); });
  });
}

// ---------------------------------------------------------------- quantiles

bool TDataTable::QuartilesOfCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, bool Marked,
                                  uint8_t Mask, double& Q1, double& Median, double& Q3,
                                  int32_t& NumData) const {
  // The outputs are set before anything can raise. If CollectCells fails for lack of memory, the
  // quartiles are 0 and NumData holds the number of cells in the block; otherwise NumData is
  // replaced by the number of values collected.
  Q1 = Median = Q3 = 0.0;
  NumData = Count32(CellsOfBlock(LoCol, LoRow, HiCol, HiRow));
  std::vector<double> s = CollectCells(LoCol, LoRow, HiCol, HiRow, Marked, Mask);
  NumData = static_cast<int32_t>(s.size());
  // An empty selection is not an error: the result is still true, with three zeros and NumData =
  // 0.
  if (s.empty()) return true;
  // Sorting works on the collected copy, so the table's own cells keep their order.
  // QuartilesOfSorted depends on this step.
  SortArray(std::span<double>(s), true);  // reports its passes as progress
  detail::QuartilesOfSorted(std::span<const double>(s), Q1, Median, Q3);
  return true;
}

bool TDataTable::QuartilesOfNumCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Q1,
                                     double& Median, double& Q3, int32_t& NumData) const {
  return QuartilesOfCells(LoCol, LoRow, HiCol, HiRow, false, 0, Q1, Median, Q3, NumData);
}

bool TDataTable::QuartilesOfMarkedCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                        double& Q1, double& Median, double& Q3, uint8_t Mask,
                                        int32_t& NumData) const {
  return QuartilesOfCells(LoCol, LoRow, HiCol, HiRow, true, Mask, Q1, Median, Q3, NumData);
}

// Percent is given on a scale of 0 to 100 and clamped to it, so -5 acts as 0 and 120 as 100. An
// empty selection returns 0.0, which only NumData = 0 distinguishes from a percentile that really
// is 0.
double TDataTable::PercentileOfCells(double Percent, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                                     int32_t HiRow, bool Marked, uint8_t Mask, int32_t& NumData) const {
  if (Percent < 0.0) Percent = 0.0;
  if (Percent > 100.0) Percent = 100.0;
  // As in QuartilesOfCells, this is the value the caller finds in NumData if collecting the cells
  // raises.
  NumData = Count32(CellsOfBlock(LoCol, LoRow, HiCol, HiRow));
  std::vector<double> t = CollectCells(LoCol, LoRow, HiCol, HiRow, Marked, Mask);
  NumData = static_cast<int32_t>(t.size());
  if (t.empty()) return 0.0;
  SortArray(std::span<double>(t), true);
  return detail::InterpolatedPercentileOfSorted(std::span<const double>(t), Percent);
}

double TDataTable::PercentileOfNumCells(double Percent, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                                        int32_t HiRow, int32_t& NumData) const {
  return PercentileOfCells(Percent, LoCol, LoRow, HiCol, HiRow, false, 0, NumData);
}

double TDataTable::PercentileOfMarkedCells(double Percent, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                                           int32_t HiRow, uint8_t Mask, int32_t& NumData) const {
  return PercentileOfCells(Percent, LoCol, LoRow, HiCol, HiRow, true, Mask, NumData);
}

// ---------------------------------------------------------------- geometric and harmonic mean

double TDataTable::GeometricMeanOfNumCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                           int32_t& NumData) const {
  // The cells are walked twice, because GeometricMeanOf needs the number of values before it
  // receives the first one. The early return for 0 keeps it from being called with an empty
  // selection.
  const int32_t n = CountNumCells(LoCol, LoRow, HiCol, HiRow);
  if (n == 0) {
    NumData = 0;
    return 0.0;
  }
  int32_t positive = 0;
  // Without a zero every value counted is positive, so n is the divisor.
  const double g = detail::GeometricMeanOf<EOrvoDataTableError>(*this, n, [&](auto&& add) {
    ForEachCell(
        LoCol, LoRow, HiCol, HiRow, [&](int32_t c, int32_t r) { return IsNumericCell(c, r); },
        [&](int32_t c, int32_t r) {
          const double x = RawVal(c, r);
          add(x);
          if (x > 0.0) ++positive;
        });
  });
  // NumData reports the values above zero, not all numeric cells: for 4, 0 and 9 it is 2, while n
  // was 3.
  NumData = positive;
  return g;
}

double TDataTable::HarmonicMeanOfNumCells(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                          int32_t& NumData) const {
  // The same two passes as for the geometric mean: count first, then feed the values. Here NumData
  // is the count of all numeric cells, and it is set only once the mean has been computed without
  // raising.
  const int32_t n = CountNumCells(LoCol, LoRow, HiCol, HiRow);
  if (n == 0) {
    NumData = 0;
    return 0.0;
  }
  const double h = detail::HarmonicMeanOf<EOrvoDataTableError>(*this, n, [&](auto&& add) {
    ForEachCell(
        LoCol, LoRow, HiCol, HiRow, [&](int32_t c, int32_t r) { return IsNumericCell(c, r); },
        [&](int32_t c, int32_t r) { add(RawVal(c, r)); });
  });
  NumData = n;
  return h;
}

int32_t TDataTable::CopyCellsToVector(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                      uint8_t Mask, TVector* Vec) const {
  // A null vector is accepted and gives 0, before any cell is read.
  if (Vec == nullptr) return 0;
  std::vector<double> values;
  ForEachCell(
      LoCol, LoRow, HiCol, HiRow,
      [&](int32_t c, int32_t r) {
        // A mask of 0xFF takes each valid cell, even one whose state byte is 0 and would fail the
        // bit test. With other masks one common bit is enough, and a mask of 0 selects nothing.
        return IsValidCell(c, r) && (Mask == 0xFF || (FCellStates[StateIndex(c, r)] & Mask) != 0);
      },
      [&](int32_t c, int32_t r) { values.push_back(RawVal(c, r)); });
  // The vector first gets the size of the whole block and is cut to the number of values
  // afterwards. Since a size below 1 is ignored, a call that selects nothing leaves the vector at
  // block size, so the return value and not the vector's length tells how many entries count.
  Vec->SetVecSize(Count32(CellsOfBlock(LoCol, LoRow, HiCol, HiRow)));
  for (size_t i = 0; i < values.size(); ++i) Vec->SetVal(static_cast<int32_t>(i + 1), values[i]);
  const auto n = static_cast<int32_t>(values.size());
  Vec->SetVecSize(n);  // the vector ignores a size below 1
  return n;
}

// ---------------------------------------------------------------- standardisation and centring

namespace {
// Lets the callers treat the result vectors as optional: a null pointer drops the value.
void StoreAt(TVector* Vec, int32_t Ix, double Value) {
  if (Vec != nullptr) Vec->SetVal(Ix, Value);
}
}  // namespace

// A row runs through every column, so one categorical column is enough to refuse a row operation.
// The public row methods call this before RescaleRows, hence a refusal leaves the table unchanged.
void TDataTable::RaiseIfCategorical(const char* Message) const {
  for (const TColumnSettings& s : FColSettings)
    if (IsCategorical(s.Scale)) throw EOrvoDataTableError(Message);
}

// All means and variances are taken first, so that a floating-point fault
// of the data raises before any cell has changed.
void TDataTable::RescaleColumns(bool Scale, TVector* Means, TVector* StdDevs) {
  // Statistics of one column, kept until all columns have been evaluated. The column number is
  // stored too, because skipped columns leave gaps between the entries.
  struct TLine {
    int32_t col;
    double mean, var;
  };
  std::vector<TLine> lines;
  for (int32_t c = 1; c <= FNrOfColumns; ++c) {
    // Columns that are not numeric are skipped without an error, and their entries in Means and
    // StdDevs are not written.
    if (!IsNumericColumn(c)) continue;
    TLine l{c, 0.0, 0.0};
    MeanVarOfNumCells(c, 1, c, FNrOfRows, l.mean, l.var);
    lines.push_back(l);
  }
  // Centring always counts as a change. Standardising does so only if some column has a variance
  // above 0, so a table of constant columns does not reach ChangedData.
  bool changed = !Scale;
  {
    // Keeps the matrix's OnChange from firing for the individual cells. The inner braces end the
    // hold before ChangedData runs, so the handler is back in place by then.
    detail::THoldMatrixChange hold(*this);
    for (const TLine& l : lines) {
      const double sd = std::sqrt(l.var);
      // A constant column has no spread to divide by and keeps its values when standardising, yet
      // its mean and its deviation of 0 are still stored below. With mean 10 and variance 4, sd is
      // 2 and a cell of 14 becomes 2 when standardised or 4 when only centred.
      if (!Scale || l.var > 0.0) {
        changed = true;
        for (int32_t r = 1; r <= FNrOfRows; ++r)
          if (IsValidCell(l.col, r)) {
            const double x = RawVal(l.col, r) - l.mean;
            SetRawVal(l.col, r, Scale ? x / sd : x);
          }
      }
      StoreAt(Means, l.col, l.mean);
      if (Scale) StoreAt(StdDevs, l.col, sd);
    }
  }
  if (changed) ChangedData();
}

// The row counterpart of RescaleColumns, with the same two phases: statistics of all rows first,
// then the writing. Each row has an entry in stats, at index r - 1, so no row number needs to be
// stored. A row without numeric cells gets mean 0 and variance 1 and thus keeps its values.
void TDataTable::RescaleRows(bool Scale, TVector* Means, TVector* StdDevs) {
  std::vector<std::pair<double, double>> stats(static_cast<size_t>(FNrOfRows));
  for (int32_t r = 1; r <= FNrOfRows; ++r) {
    auto& [mean, var] = stats[static_cast<size_t>(r - 1)];
    MeanVarOfNumCells(1, r, FNrOfColumns, r, mean, var);
  }
  {
    detail::THoldMatrixChange hold(*this);
    for (int32_t r = 1; r <= FNrOfRows; ++r) {
      const auto [mean, var] = stats[static_cast<size_t>(r - 1)];
      const double sd = std::sqrt(var);
      if (!Scale || var > 0.0)
        for (int32_t c = 1; c <= FNrOfColumns; ++c)
          if (IsValidCell(c, r)) {
            const double x = RawVal(c, r) - mean;
            SetRawVal(c, r, Scale ? x / sd : x);
          }
      StoreAt(Means, r, mean);
      if (Scale) StoreAt(StdDevs, r, sd);
    }
  }
  // Unlike RescaleColumns this reports a change on every completed call, even if no row had a
  // variance above 0.
  ChangedData();
}

void TDataTable::StandardizeNumCellColumns(TVector* Means, TVector* StdDevs) {
  RescaleColumns(true, Means, StdDevs);
}

void TDataTable::MeanCenterNumCellColumns(TVector* Means) { RescaleColumns(false, Means, nullptr); }

void TDataTable::StandardizeNumCellRows(TVector* Means, TVector* StdDevs) {
  RaiseIfCategorical("standardization of rows is not possible with nominal or ordinal variables");
  RescaleRows(true, Means, StdDevs);
}

void TDataTable::MeanCenterNumCellRows(TVector* Means) {
  RaiseIfCategorical("mean centering of rows is not possible with nominal or ordinal variables");
  RescaleRows(false, Means, nullptr);
}

// ---------------------------------------------------------------- attributes

namespace {
// The largest (Max) or smallest attribute of items Lo..Hi (1-based, already
// normalised) and the first item holding it.
int32_t ExtremeAttrib(const TIntArray& attribs, int32_t Lo, int32_t Hi, bool Max, int32_t& Index) {
  // Needs 1 <= Lo <= Hi, since the first item is read before the loop; the callers normalise the
  // range for that.
  int32_t best = attribs[static_cast<size_t>(Lo - 1)];
  int32_t at = Lo;
  for (int32_t i = Lo + 1; i <= Hi; ++i) {
    const int32_t a = attribs[static_cast<size_t>(i - 1)];
    // The comparison is strict, so a tie keeps the earlier item. For the attributes 3, 7, 7 from
    // Lo = 1 the maximum is 7 and Index becomes 2.
    if (Max ? a > best : a < best) {
      best = a;
      at = i;
    }
  }
  Index = at;
  return best;
}

// Counts the distinct attribute values within 0..255 with one flag for each value. Values outside
// that range are ignored, and the range test must stay first because the value is the array index.
// The attributes 4, 4, 300 and 0 give 2.
int32_t AttribLevels(const TIntArray& attribs) {
  std::array<bool, 256> seen{};
  int32_t n = 0;
  for (int32_t a : attribs)
    if (a >= 0 && a <= 255 && !seen[static_cast<size_t>(a)]) {
      seen[static_cast<size_t>(a)] = true;
      ++n;
    }
  return n;
}
}  // namespace

int32_t TDataTable::MaxRowAttrib(int32_t LoRow, int32_t HiRow, int32_t& Index) const {
  MakeValidRowRange(LoRow, HiRow);
  return ExtremeAttrib(FRowAttribs, LoRow, HiRow, true, Index);
}

int32_t TDataTable::MinRowAttrib(int32_t LoRow, int32_t HiRow, int32_t& Index) const {
  MakeValidRowRange(LoRow, HiRow);
  return ExtremeAttrib(FRowAttribs, LoRow, HiRow, false, Index);
}

int32_t TDataTable::MaxColAttrib(int32_t LoCol, int32_t HiCol, int32_t& Index) const {
  MakeValidColRange(LoCol, HiCol);
  return ExtremeAttrib(FColAttribs, LoCol, HiCol, true, Index);
}

int32_t TDataTable::MinColAttrib(int32_t LoCol, int32_t HiCol, int32_t& Index) const {
  MakeValidColRange(LoCol, HiCol);
  return ExtremeAttrib(FColAttribs, LoCol, HiCol, false, Index);
}

int32_t TDataTable::RowAttribLevels() const { return AttribLevels(FRowAttribs); }

int32_t TDataTable::ColAttribLevels() const { return AttribLevels(FColAttribs); }

// ---------------------------------------------------------------- covariance-type matrix

bool TDataTable::CalcCovar(TMatrix* CovMat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                           int32_t Mode) const {
  // Clears a request left from an earlier calculation, which would otherwise end the loop below at
  // its first step.
  AbortMathProc = false;
  if (CovMat == nullptr) return false;
  // Computed in 64 bits so that extreme column bounds cannot overflow. The result matrix must
  // already be at least nv x nv; it is not resized here. If HiCol is below LoCol, nv is not
  // positive, nothing is written and the result is true.
  const int64_t nv = int64_t{HiCol} - LoCol + 1;
  if (CovMat->NrOfColumns() < nv || CovMat->NrOfRows() < nv) return false;
  // The rows that lie in the table; rows outside it hold no valid cell.
  const int32_t loRow = std::max(LoRow, 1);
  const int32_t hiRow = std::min(HiRow, FNrOfRows);

  std::vector<double> means;
  // Mode 1 subtracts these means. Each is taken over all numeric cells of its own column within
  // the rows, not just over the rows it shares with the partner column. A column outside the table
  // keeps the mean 0.
  if (Mode > 0 && nv > 0) {
    means.assign(static_cast<size_t>(nv), 0.0);
    for (int64_t i = 0; i < nv; ++i) {
      const int64_t c = LoCol + i;
      if (ValidCol(static_cast<int32_t>(c)) && loRow <= hiRow) {
        double var = 0.0;
        MeanVarOfNumCells(static_cast<int32_t>(c), loRow, static_cast<int32_t>(c), hiRow,
                          means[static_cast<size_t>(i)], var);
      }
      ReportProgress();
    }
  }

  rtl::TFPGuard guard;
  for (int64_t i = 1; i <= nv; ++i) {
    // The abort flag is polled once for each variable, not for each pair. Stopping leaves the part
    // of CovMat already written in place, and the method then returns false.
    if (AbortMathProc) break;
    ReportProgress();
    const auto x = static_cast<int32_t>(LoCol + i - 1);
    // Only pairs with j <= i are computed and each result is stored in both mirrored places, so 4
    // variables take 10 passes over the rows instead of 16.
    for (int64_t j = 1; j <= i; ++j) {
      const auto y = static_cast<int32_t>(LoCol + j - 1);
      const double mx = means.empty() ? 0.0 : means[static_cast<size_t>(i - 1)];
      const double my = means.empty() ? 0.0 : means[static_cast<size_t>(j - 1)];
      int64_t m = 0;
      double sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0, sd = 0.0;
      for (int32_t r = loRow; r <= hiRow; ++r) {
        // A row counts for a pair only if both columns hold a number there. Therefore m, and with
        // it the divisor, can differ from one pair to the next.
        if (!GetIsNumber(x, r) || !GetIsNumber(y, r)) continue;
        const double a = GetElem(x, r);
        const double b = GetElem(y, r);
        ++m;
        switch (Mode) {
          case 0:
            sxy += a * b;
            break;
          case 1:
            sxy += (a - mx) * (b - my);
            break;
          case 2:
          case 3:
            sx += a;
            sy += b;
            sxx += a * a;
            syy += b * b;
            sxy += a * b;
            break;
          case 4:
            sd += (a - b) * (a - b);
            break;
          default:
            break;
        }
      }
      double s = 0.0;
      const auto md = static_cast<double>(m);
      // For a = 1, 2, 3 and b = 2, 4, 6 mode 0 gives 28 / 2 = 14 (products), mode 1 gives 4 / 2 =
      // 2 (products of deviations from the means 2 and 4) and mode 4 gives 14 / 2 = 7 (squared
      // differences). Modes 2 and 3 give the correlation and its square. Another mode fills the
      // matrix with zeros.
      switch (Mode) {
        // Fewer than two shared rows leave no degree of freedom: 0.
        case 0:
        case 1:
          if (m >= 2) s = sxy / (md - 1.0);
          break;
        case 2:
        case 3:
          // Two points always lie on a line and would give a correlation of 1 or -1 whenever it is
          // defined, so fewer than three shared rows yield 0.
          if (m >= 3) s = detail::PearsonOfSums(m, sx, sy, sxx, syy, sxy);
          if (Mode == 3) s *= s;
          break;
        case 4:
          if (m >= 2) s = sd / (md - 1.0);
          break;
        default:
          break;
      }
      s = guard.Checked(s);
      CovMat->SetVal(static_cast<int32_t>(j), static_cast<int32_t>(i), s);
      CovMat->SetVal(static_cast<int32_t>(i), static_cast<int32_t>(j), s);
      // Sets the diagonal of the correlation modes to exactly 1, free of rounding, and also for a
      // column that is constant or has fewer than three numbers.
      if ((Mode == 2 || Mode == 3) && i == j)
        CovMat->SetVal(static_cast<int32_t>(i), static_cast<int32_t>(i), 1.0);
    }
  }
  return !AbortMathProc;
}

// ---------------------------------------------------------------- categorical columns

int32_t TDataTable::CreateContingencyTable(int32_t Col1, int32_t Col2, int32_t LoRow, int32_t HiRow,
                                           TInt2DArray& ContTab) const {
  // Levels run from 1 to 150 and level k is counted at index k - 1. The error results -1 (no such
  // column) and -2 (column not categorical) leave ContTab untouched.
  constexpr int32_t kLevels = 150;
  if (!ValidCol(Col1) || !ValidCol(Col2)) return -1;
  if (!IsCategorical(GetMScaleType(Col1)) || !IsCategorical(GetMScaleType(Col2))) return -2;
  MakeValidRowRange(LoRow, HiRow);
  TInt2DArray tab = detail::BuildOrRaise<EOrvoDataTableError>(
      *this, detail::kDataTableNoMemory, [] { return TInt2DArray(kLevels + 2, TIntArray(kLevels + 2, 0)); });
  int32_t maxA = 0, maxB = 0;
  bool outside = false;
  for (int32_t r = LoRow; r <= HiRow; ++r) {
    const double a = GetElem(Col1, r);  // categorical: already rounded
    const double b = GetElem(Col2, r);
    // Written as negated range tests so that a NaN, which fails each comparison, lands here too.
    // Such a row is left out of the counts and turns the result into -3, but the table is still
    // built from the remaining rows.
    if (!(a >= 1.0 && a <= kLevels) || !(b >= 1.0 && b <= kLevels)) {
      outside = true;
      continue;
    }
    if (!GetIsNumber(Col1, r) || !GetIsNumber(Col2, r)) continue;
    const auto ia = static_cast<int32_t>(a);
    const auto ib = static_cast<int32_t>(b);
    ++tab[static_cast<size_t>(ia - 1)][static_cast<size_t>(ib - 1)];
    maxA = std::max(maxA, ia);
    maxB = std::max(maxB, ib);
  }
  // Cut to the levels seen, plus the margins in the last row and entry.
  tab.resize(static_cast<size_t>(maxA) + 1);
  for (TIntArray& row : tab) {
    row.resize(static_cast<size_t>(maxB) + 1);
    row[static_cast<size_t>(maxB)] = 0;
  }
  std::fill(tab[static_cast<size_t>(maxA)].begin(), tab[static_cast<size_t>(maxA)].end(), 0);
  // Each count goes into its column sum, its row sum and the grand total in the corner. The counts
  // {1, 0, 2} and {0, 3, 1} give the row sums 3 and 4, the column sums 1, 3 and 3, and the total
  // 7.
  for (int32_t i = 0; i < maxA; ++i)
    for (int32_t j = 0; j < maxB; ++j) {
      const int32_t v = tab[static_cast<size_t>(i)][static_cast<size_t>(j)];
      tab[static_cast<size_t>(maxA)][static_cast<size_t>(j)] += v;
      tab[static_cast<size_t>(i)][static_cast<size_t>(maxB)] += v;
      tab[static_cast<size_t>(maxA)][static_cast<size_t>(maxB)] += v;
    }
  ContTab = std::move(tab);
  return outside ? -3 : 0;
}

// Tallies the levels of one column into slots 0..MaxNominalSlot and returns how many rows had a
// value outside them. A result of 0 or more thus means that Counts was replaced, while -1 and -2
// leave it as it was.
int32_t TDataTable::ScanForCatValues(int32_t Col, int32_t LoRow, int32_t HiRow, TIntArray& Counts) const {
  if (!ValidCol(Col)) return -1;
  if (!IsCategorical(GetMScaleType(Col))) return -2;
  MakeValidRowRange(LoRow, HiRow);
  TIntArray counts(NrOfNominalSlots, 0);
  int32_t outside = 0;
  for (int32_t r = LoRow; r <= HiRow; ++r) {
    const double k = GetElem(Col, r);  // rounded
    // A NaN fails both comparisons and is counted as outside, so the conversion to an index only
    // sees values that fit the array.
    if (k >= 0.0 && k <= MaxNominalSlot)
      ++counts[static_cast<size_t>(k)];
    else
      ++outside;
  }
  Counts = std::move(counts);
  return outside;
}

// ---------------------------------------------------------------- checksums

namespace {
// The characters of Text, the one at position p (from 1) into lane p mod 8.
void AddText(detail::TLaneCRC<8>& crc, std::string_view Text) {
  // The lane restarts with each string, so the place of a character within its own string decides
  // its lane. Splitting abc as ab and c puts a and c into lane 1, while a and bc puts a and b
  // there.
  for (size_t i = 0; i < Text.size(); ++i)
    crc.AddByte(static_cast<int>((i + 1) % 8), static_cast<uint8_t>(Text[i]));
}

// The low byte of attribute i (from 1) into lane i mod 8.
void AddAttribs(detail::TLaneCRC<8>& crc, const TIntArray& attribs) {
  for (size_t i = 0; i < attribs.size(); ++i)
    crc.AddByte(static_cast<int>((i + 1) % 8),
                static_cast<uint8_t>(static_cast<uint32_t>(attribs[i]) & 0xFF));
}
}  // namespace

// The order of the parts belongs to the result: comment, column names and attributes, row names
// and attributes, scales, then the nominal identifiers. Moving one of them changes the checksum of
// an unchanged table, and stored checksums would no longer match.
std::string TDataTable::CRCofNamesAndAttributes() const {
  detail::TLaneCRC<8> crc;
  AddText(crc, FComment);
  for (const TDTNameStr& name : FColNames) AddText(crc, name.str());
  AddAttribs(crc, FColAttribs);
  for (const TDTNameStr& name : FRowNames) AddText(crc, name.str());
  AddAttribs(crc, FRowAttribs);
  for (size_t c = 0; c < FColSettings.size(); ++c)
    crc.AddByte(static_cast<int>((c + 1) % 8), static_cast<uint8_t>(FColSettings[c].Scale));
  // All slots of each column are read, whatever its scale, so an identifier counts even where the
  // column is not categorical at present.
  for (const TColumnSettings& s : FColSettings)
    for (int32_t k = 0; k <= MaxNominalSlot; ++k) AddText(crc, s.ID(k).str());
  return crc.Text();
}

std::string TDataTable::CRCofCellStates() const {
  detail::TLaneCRC<8> crc;
  // The lane depends on the row alone: rows 1, 9 and 17 share lane 1 and row 8 goes to lane 0.
  // Columns follow one another in each lane, so the loop order is part of the checksum.
  for (int32_t c = 1; c <= FNrOfColumns; ++c)
    for (int32_t r = 1; r <= FNrOfRows; ++r) crc.AddByte(r % 8, FCellStates[StateIndex(c, r)]);
  return crc.Text();
}

}  // namespace orvo
