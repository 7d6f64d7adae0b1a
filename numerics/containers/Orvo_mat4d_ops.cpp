// TMat4D: statistics and percentiles over ranges, whole-layer operations,
// copies between the 4-D matrix and other 4-D matrices, time slots, layers,
// pixels, TMat3D, TMatrix, TVector and arrays, the reductions of each
// pixel's layers and time slots to a matrix, the mirrors, and three free
// copies between arrays and matrices.
//
// Handlers (OnChange of this matrix or of a target, MathFeedBackProc) may
// call back into the matrices, even resize them: every access after such a
// call is checked, and blocks are read before a target changes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Orvo_univconst.h"
#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/containers/Orvo_mat4d_internal.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

// Methods pass these texts to RaiseComponentError, the free routines to RaiseRoutineError. This
// first one also answers a percentile range too large for 32-bit selection, where nothing has been
// allocated yet.
constexpr std::string_view kNoMemoryOnHeap = "not enough memory on heap";
constexpr std::string_view kLayerBeyond = "specified layer beyond data range";
constexpr std::string_view kTSlotBeyond = "specified time slot beyond data range";
// Raised by the free routines that take a layer out of a 3-D array; the methods report bad array
// bounds through a status instead.
constexpr std::string_view kArrayIndexBeyond = "array index beyond data range";

// Number of the probes of the exact percentile, and how often a probe value
// must recur among them to be taken as the likely answer.
constexpr int kProbes = 15;
// Since 7 is less than half of 15, two different values can both reach it; the one met first in
// probe order is then taken.
constexpr int kFrequentProbe = 7;

// Number of indices in lo..hi, both ends included: 3..7 gives 5. The widening comes before the
// subtraction, so extreme bounds cannot overflow, and products of extents are formed in 64 bits. A
// reversed range gives zero or less.
int64_t Extent(int32_t lo, int32_t hi) { return int64_t{hi} - lo + 1; }

// Tests a 1-based index against a count. The 64-bit parameters let callers pass sums such as
// destination plus offset without narrowing them first.
bool Within(int64_t v, int64_t n) { return v >= 1 && v <= n; }

// One progress step inside a routine that watches the floating-point flags:
// the feedback procedure runs under its own guard, so that its faults are not
// taken for ours.
void GuardedStep(detail::TMat4DHookSteps& progress) {
  // Built inside the caller's guarded stretch and gone again on return, so the caller's own guard
  // goes on with the sums it was opened for.
  rtl::TFPGuard own;
  progress.Step();
}

// True when a has cols sub-arrays of rows values each.
bool HasShape(const TDouble2DArray& a, int64_t cols, int64_t rows) {
  // The outer index is the column and the inner one the row, the layout of every 2-D array in
  // these copies. An empty array has the shape of zero columns, whatever the row count.
  if (static_cast<int64_t>(a.size()) != cols) return false;
  return std::all_of(a.begin(), a.end(),
                     [&](const TDoubleArray& col) { return static_cast<int64_t>(col.size()) == rows; });
}

// True when every sub-array has the length of the first.
bool IsRectangular(const TDouble2DArray& a) {
  // The test for empty comes first because a[0] does not exist otherwise; an array without columns
  // counts as rectangular.
  return a.empty() || HasShape(a, static_cast<int64_t>(a.size()), static_cast<int64_t>(a[0].size()));
}

// The 0-based rank of the percentiles over n values: Round(n P / 100) with
// P clamped to 0..100 (a NaN P raises EInvalidOp here, before anything else
// happens), capped at n - 1: a rank of n would lie beyond the values, and
// the largest is meant.
int32_t PercentileRank(int64_t n, double P) {
  // Halves go to the even neighbour: n = 10 with P = 25 gives 2.5 and so rank 2, the third
  // smallest value. P = 100 gives 10, which the next line brings down to 9.
  const int64_t k = rtl::Round(static_cast<long double>(n) * std::clamp(P, 0.0, 100.0) / 100.0L);
  // The result fits 32 bits because the callers pass either a count already tested against the
  // 32-bit limit or a 32-bit sample size. A count of at least 1 is needed, or the cap would be
  // negative.
  return static_cast<int32_t>(std::min(k, n - 1));
}

// Runs build() and raises an allocation failure as the free routine's
// "not enough memory on heap".
template <class Build>
auto BuildOrRaiseRoutine(std::string_view routine, Build&& build) -> decltype(build()) {
  // Two exception types are caught because a vector throws length_error for a size beyond its
  // maximum and bad_alloc when the memory itself is refused. Anything else thrown by build()
  // passes through unchanged.
  try {
    return build();
  } catch (const std::bad_alloc&) {
    RaiseRoutineError<EOrvoMatrixError>(routine, kNoMemoryOnHeap);
  } catch (const std::length_error&) {
    RaiseRoutineError<EOrvoMatrixError>(routine, kNoMemoryOnHeap);
  }
}

// Checks that Arr[Lo1..Hi1][Lo2..Hi2][Ix3] all exist (the range not
// reversed); raises the routine's index error otherwise.
void CheckLayerOf3DArray(std::string_view routine, const TDouble3DArray& Arr, int32_t Lo1, int32_t Hi1,
                         int32_t Lo2, int32_t Hi2, int32_t Ix3) {
  // The lower bounds are tested here once, before any of them is turned into an unsigned index.
  // The array sizes are compared as signed 64-bit values, so that a negative bound is not
  // converted to a huge one.
  bool ok = Lo1 >= 0 && Hi1 < static_cast<int64_t>(Arr.size()) && Lo2 >= 0 && Ix3 >= 0;
  // The planes may differ in length, so each one in the range is measured, and in it each line.
  // The loop stops at the first failure, and its 64-bit counter can step past a Hi1 at the 32-bit
  // maximum.
  for (int64_t i = Lo1; ok && i <= Hi1; ++i) {
    const TDouble2DArray& plane = Arr[static_cast<size_t>(i)];
    // This must hold before the inner loop runs, since that loop indexes the plane up to Hi2.
    ok = Hi2 < static_cast<int64_t>(plane.size());
    for (int64_t j = Lo2; ok && j <= Hi2; ++j)
      ok = Ix3 < static_cast<int64_t>(plane[static_cast<size_t>(j)].size());
  }
  // The error is raised before the callers have touched their target, so a bad index leaves it as
  // it was.
  if (!ok) RaiseRoutineError<EOrvoMatrixError>(routine, kArrayIndexBeyond);
}

// Arr[Lo1..Hi1][Lo2..Hi2][Ix3] as an array of columns (already checked).
TDouble2DArray LayerOf3DArray(std::string_view routine, const TDouble3DArray& Arr, int32_t Lo1, int32_t Hi1,
                              int32_t Lo2, int32_t Hi2, int32_t Ix3) {
  return BuildOrRaiseRoutine(routine, [&] {
    // Both extents must be at least 1; the callers return early on reversed ranges. The result
    // starts at index 0 whatever Lo1 and Lo2 are: with Lo1 = 4, Arr[6] becomes out[2].
    TDouble2DArray out(static_cast<size_t>(Extent(Lo1, Hi1)),
                       TDoubleArray(static_cast<size_t>(Extent(Lo2, Hi2))));
    for (int64_t i = Lo1; i <= Hi1; ++i)
      for (int64_t j = Lo2; j <= Hi2; ++j)
        out[static_cast<size_t>(i - Lo1)][static_cast<size_t>(j - Lo2)] =
            Arr[static_cast<size_t>(i)][static_cast<size_t>(j)][static_cast<size_t>(Ix3)];
    return out;
  });
}

}  // namespace

// ---------------------------------------------------------------- statistics

template <class Visit>
void TMat4D::ForRange(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
                      int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot, bool Report, Visit&& visit) const {
  // The range parameters are copies, so adjusting them here does not reach the caller. The four
  // calls come before the progress object, whose step width depends on the adjusted extents.
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  MakeValidLayerRange(LoLayer, HiLayer);
  MakeValidTSlotRange(LoTSlot, HiTSlot);
  // Progress counts (column, row) pairs, not cells: 200 columns by 50 rows are 10000 pairs, so
  // every 101st pair reports, 99 times in all.
  detail::TMat4DHookSteps progress(Extent(LoCol, HiCol) * Extent(LoRow, HiRow));
  for (int32_t c = LoCol; c <= HiCol; ++c)
    for (int32_t r = LoRow; r <= HiRow; ++r) {
      // The step comes before the cells of its pair are read. With Report false no handler runs
      // during the scan, which Percentile uses for its counting pass.
      if (Report) GuardedStep(progress);
      // Through GetVal: the feedback procedure may have resized the matrix.
      for (int32_t l = LoLayer; l <= HiLayer; ++l)
        for (int32_t t = LoTSlot; t <= HiTSlot; ++t) visit(GetVal(c, r, l, t));
    }
}

// Both results are assigned after the scan has finished, so an exception on the way leaves the
// caller's Min and Max as they were.
void TMat4D::MinMax(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
                    int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot, double& Min, double& Max) const {
  // The extremes start beyond every double, so that values beyond the range
  // of the 6-byte real still count; uc_MaxReal remains the answer when no
  // cell compares (all NaN).
  const double inf = std::numeric_limits<double>::infinity();
  double lo = inf, hi = -inf;
  bool found = false;
  ForRange(LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, LoTSlot, HiTSlot, true, [&](double x) {
    // Leaving here keeps found false for a range of NaN cells alone; otherwise the infinities that
    // start the search would come out as the answer.
    if (std::isnan(x)) return;
    found = true;
    if (x < lo) lo = x;
    if (x > hi) hi = x;
  });
  // With no comparable cell Min becomes +uc_MaxReal and Max -uc_MaxReal, so the caller can
  // recognise the case by Min being greater than Max.
  const auto none = static_cast<double>(uc_MaxReal);
  Min = found ? lo : none;
  Max = found ? hi : -none;
}

void TMat4D::MeanVar(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
                     int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot, double& Mean,
                     double& Variance) const {
  // Cleared first, so that both read 0 when a floating-point fault raises later on.
  Mean = 0.0;
  Variance = 0.0;
  int64_t n = 0;
  double s = 0.0, q = 0.0;
  // Opened before the scan so that overflows in the running sums are noticed; the progress steps
  // within ForRange have a guard of their own.
  rtl::TFPGuard guard;
  ForRange(LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, LoTSlot, HiTSlot, true, [&](double x) {
    ++n;
    // One pass collects the count, the sum and the sum of squares, from which mean and variance
    // both follow without reading the cells twice.
    s += x;
    q += x * x;
  });
  const auto nd = static_cast<double>(n);
  const double mean = rtl::FPBarrier(s / nd);
  double var = 1.0;
  // Sample variance with divisor n - 1. For the values 1, 2, 3 the sums are s = 6 and q = 14,
  // giving (14 - 36 / 3) / 2 = 1.
  if (n >= 3) var = rtl::FPBarrier((q - s * s / nd) / (nd - 1.0));
  // Stands after both divisions and before the outputs are assigned, so a fault in the sums or in
  // the final formulas raises while Mean and Variance still hold 0.
  guard.Check();
  // The difference q - s * s / nd can come out slightly negative by rounding when the cells are
  // nearly equal. Written as a negated comparison, the test also turns a NaN variance into 0.
  if (!(var >= 0.0)) var = 0.0;
  Mean = mean;
  Variance = var;
}

double TMat4D::Sum(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
                   int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot) const {
  // NaN cells are not left out here, unlike in MinMax: one of them makes the whole sum NaN.
  double s = 0.0;
  rtl::TFPGuard guard;
  ForRange(LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, LoTSlot, HiTSlot, true, [&](double x) { s += x; });
  // The flags are examined after the last addition, so an overflow anywhere in the range raises
  // instead of returning an infinite sum.
  return guard.Checked(s);
}

double TMat4D::SquaredSum(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
                          int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot) const {
  // The squares can overflow although the cells and their plain sum are finite; the guard covers
  // them as well as the additions.
  double s = 0.0;
  rtl::TFPGuard guard;
  ForRange(LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, LoTSlot, HiTSlot, true,
           [&](double x) { s += x * x; });
  return guard.Checked(s);
}

// ---------------------------------------------------------------- percentiles

double TMat4D::Percentile(double P, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                          int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot) const {
  // Adjusted here for the probes and the count. ForRange adjusts the same bounds again in the
  // counting pass below, with the matrix unchanged in between.
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  MakeValidLayerRange(LoLayer, HiLayer);
  MakeValidTSlotRange(LoTSlot, HiTSlot);
  const int64_t nc = Extent(LoCol, HiCol), nr = Extent(LoRow, HiRow);
  const int64_t nl = Extent(LoLayer, HiLayer), nt = Extent(LoTSlot, HiTSlot);
  // The cell count in 64 bits, because the product of four 32-bit extents can pass the 32-bit
  // limit that is tested next.
  const int64_t n = nc * nr * nl * nt;
  // The selection counts in 32 bits: a larger work array cannot be used.
  if (n > std::numeric_limits<int32_t>::max()) RaiseComponentError<EOrvoMatrixError>(*this, kNoMemoryOnHeap);
  // Found before any random number is drawn, so that a NaN P raises without advancing the
  // generator.
  const int32_t k = PercentileRank(n, P);

  // Probes for the likely answer: data sets of images often hold one
  // frequent value (a background), which then needs no selection.
  std::array<double, kProbes> probe{};
  // Cells are drawn with replacement, one random offset per dimension, so a small range may give
  // the same cell more than once. The draws move the program's shared random sequence forward.
  for (double& x : probe) {
    const int32_t c = LoCol + rtl::Random(static_cast<int32_t>(nc));
    const int32_t r = LoRow + rtl::Random(static_cast<int32_t>(nr));
    const int32_t l = LoLayer + rtl::Random(static_cast<int32_t>(nl));
    const int32_t t = LoTSlot + rtl::Random(static_cast<int32_t>(nt));
    // The cell is read directly: no handler has run since the ranges were adjusted, so the
    // coordinates still fit the matrix.
    x = FCells[CellIndex(c, r, l, t)];
  }
  // Without a frequent value the smallest probe is the candidate, which has a fair chance for low
  // percentiles. A poor candidate costs no accuracy, since the selection below then finds the
  // value.
  double candidate = probe[0];
  for (double x : probe)
    if (x < candidate) candidate = x;
  // A NaN probe equals nothing, itself included, so its count is 0 and it cannot be taken here.
  for (double x : probe)
    if (std::count(probe.begin(), probe.end(), x) >= kFrequentProbe) {
      candidate = x;
      break;
    }

  // The whole capacity is reserved before the scan, so the push_back calls do not allocate again
  // and a lack of memory shows up here, where it is turned into the matrix error.
  std::vector<double> work = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    std::vector<double> w;
    w.reserve(static_cast<size_t>(n));
    return w;
  });
  // For the values 0, 0, 0, 0, 5, 7 and candidate 0, below is 0 and equal is 4. P = 50 gives rank
  // 3, which lies among the copies, so 0 is returned; P = 90 gives rank 5 and needs the selection.
  int64_t below = 0, equal = 0;
  // Copying and counting share one pass. Report is false, so no feedback procedure can resize the
  // matrix while the work array is being filled.
  ForRange(LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, LoTSlot, HiTSlot, false, [&](double x) {
    work.push_back(x);
    if (x == candidate)
      ++equal;
    else if (x < candidate)
      ++below;
  });
  // The candidate is the answer exactly when rank k falls among its copies.
  if (below <= k && k < below + equal) return candidate;
  // Works on the copied values, so the order of the matrix cells is not affected.
  return QuickSelect(std::span<double>(work), k, 0, static_cast<int32_t>(n - 1));
}

double TMat4D::Percentile(double P, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                          int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot,
                          int32_t SampleSize) const {
  // Hands over a NaN as the mark for a call without a split value, so that both sampling forms
  // share one body.
  return Percentile(P, LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, LoTSlot, HiTSlot, SampleSize,
                    std::numeric_limits<double>::quiet_NaN());
}

double TMat4D::Percentile(double P, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                          int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot,
                          int32_t SampleSize, double Split) const {
  // A NaN Split (from the form without one) selects without a split value.
  const bool withSplit = !std::isnan(Split);
  // The adjusted bounds go into copies, because the exact form called below is given the caller's
  // original bounds and adjusts them itself.
  int32_t lc = LoCol, hc = HiCol, lr = LoRow, hr = HiRow;
  int32_t ll = LoLayer, hl = HiLayer, lt = LoTSlot, ht = HiTSlot;
  MakeValidColRange(lc, hc);
  MakeValidRowRange(lr, hr);
  MakeValidLayerRange(ll, hl);
  MakeValidTSlotRange(lt, ht);
  const int64_t nc = Extent(lc, hc), nr = Extent(lr, hr);
  const int64_t nl = Extent(ll, hl), nt = Extent(lt, ht);
  // A sample at least as large as the range would save nothing, and a size below 1 gives no sample
  // at all; both cases use the exact percentile and ignore Split.
  if (SampleSize < 1 || nc * nr * nl * nt <= SampleSize)
    return Percentile(P, LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, LoTSlot, HiTSlot);

  // The rank refers to the sample, not to the range: for P = 50 and 1000 samples it is 500,
  // however many cells there are.
  const int32_t k = PercentileRank(SampleSize, P);
  std::vector<double> sample = detail::BuildOrRaise<EOrvoMatrixError>(
      *this, kNoMemoryOnHeap, [&] { return std::vector<double>(static_cast<size_t>(SampleSize)); });
  // Reseeds the generator, so two calls with the same arguments may draw different cells and
  // return different estimates. The exact form does not reseed.
  rtl::Randomize();
  // Drawn with replacement, so one cell can enter the sample several times.
  for (double& x : sample) {
    const int32_t c = lc + rtl::Random(static_cast<int32_t>(nc));
    const int32_t r = lr + rtl::Random(static_cast<int32_t>(nr));
    const int32_t l = ll + rtl::Random(static_cast<int32_t>(nl));
    const int32_t t = lt + rtl::Random(static_cast<int32_t>(nt));
    x = FCells[CellIndex(c, r, l, t)];
  }
  // This form gets a writable span and may reorder the sample, which is not needed afterwards.
  if (!withSplit) return QuickSelect(std::span<double>(sample), k, 0, SampleSize - 1);
  // With a split value the sample is passed as constant. The call is wrapped so that an allocation
  // failure within it is reported like the others of this class.
  return detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    return QuickSelect(std::span<const double>(sample), k, 0, SampleSize - 1, Split);
  });
}

// ---------------------------------------------------------------- whole layers

int32_t TMat4D::AccumulateLayer(int32_t Layer, int32_t TSlot, const TDouble2DArray& Arr) {
  // All three checks run and a later failure overwrites an earlier one, so a wrong shape together
  // with a wrong time slot returns -3. With a status other than 0 nothing is changed.
  int32_t status = 0;
  if (!HasShape(Arr, FNrOfColumns, FNrOfRows)) status = -1;
  if (!Within(Layer, FNrOfLayers)) status = -2;
  if (!Within(TSlot, FNrOfTSlots)) status = -3;
  if (status != 0) return status;
  // The sums go into a copy of the layer first: an overflow raises with the
  // matrix unchanged.
  const size_t base = CellIndex(1, 1, Layer, TSlot);
  // One layer of one time slot is a single run of cells, row after row. With 4 columns, column 3
  // of row 2 lies at offset 1 * 4 + 2 = 6 from the base.
  const size_t size = static_cast<size_t>(FNrOfColumns) * static_cast<size_t>(FNrOfRows);
  std::vector<double> layer = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    return std::vector<double>(FCells.begin() + static_cast<ptrdiff_t>(base),
                               FCells.begin() + static_cast<ptrdiff_t>(base + size));
  });
  {
    // The block ends the guard before Changed() is called, so faults in a handler are not mixed up
    // with those of the additions.
    rtl::TFPGuard guard;
    for (int32_t c = 1; c <= FNrOfColumns; ++c)
      for (int32_t r = 1; r <= FNrOfRows; ++r)
        layer[static_cast<size_t>(r - 1) * static_cast<size_t>(FNrOfColumns) + static_cast<size_t>(c - 1)] +=
            Arr[static_cast<size_t>(c - 1)][static_cast<size_t>(r - 1)];
    guard.Check();
  }
  // Writing back starts after the check has passed and assigns plain doubles into existing cells,
  // so it cannot stop halfway.
  std::copy(layer.begin(), layer.end(), FCells.begin() + static_cast<ptrdiff_t>(base));
  Changed();
  return 0;
}

void TMat4D::FillLayer(int32_t Layer, double Value) {
  // A layer out of range is ignored without an error and without a change notice, unlike in the
  // form with a status.
  if (!Within(Layer, FNrOfLayers)) return;
  const size_t size = static_cast<size_t>(FNrOfColumns) * static_cast<size_t>(FNrOfRows);
  // The same layer lies in a separate run of cells for each time slot, so each slot is filled on
  // its own; the notice follows once, after the last.
  for (int32_t t = 1; t <= FNrOfTSlots; ++t) {
    const auto from = FCells.begin() + static_cast<ptrdiff_t>(CellIndex(1, 1, Layer, t));
    std::fill(from, from + static_cast<ptrdiff_t>(size), Value);
  }
  Changed();
}

int32_t TMat4D::FillLayer(int32_t Layer, int32_t TSlot, int32_t Mode, double P1, double P2) {
  // The last failing check decides the result: a bad Mode gives -3 even if Layer and TSlot are
  // wrong as well. No random number is drawn in that case.
  int32_t status = 0;
  if (!Within(Layer, FNrOfLayers)) status = -1;
  if (!Within(TSlot, FNrOfTSlots)) status = -2;
  if (Mode < 0 || Mode > 2) status = -3;
  if (status != 0) return status;
  const size_t cols = static_cast<size_t>(FNrOfColumns);
  std::vector<double> layer = detail::BuildOrRaise<EOrvoMatrixError>(
      *this, kNoMemoryOnHeap, [&] { return std::vector<double>(cols * static_cast<size_t>(FNrOfRows)); });
  {
    // Drawn columns outer; a fault of the values raises with the layer unchanged.
    rtl::TFPGuard guard;
    // The loop order fixes which random number goes to which cell: all rows of the first column,
    // then the second column. Swapping the loops would give another layer for the same seed.
    for (size_t c = 0; c < cols; ++c)
      for (int32_t r = 0; r < FNrOfRows; ++r) {
        // The storage runs along the columns first, so the position is row times column count plus
        // column, although the cells are drawn column by column.
        double& x = layer[static_cast<size_t>(r) * cols + c];
        // Mode 0 fills with P1 and ignores P2; modes 1 and 2 pass both on as the parameters of a
        // uniform or a Gaussian random value.
        if (Mode == 0)
          x = P1;
        else if (Mode == 1)
          x = detail::RandomUniformValue(P1, P2);
        else
          x = detail::RandomGaussValue(P1, P2);
      }
    guard.Check();
  }
  // Reached after the guard has passed all values, so the layer goes from its old content to the
  // complete new one.
  std::copy(layer.begin(), layer.end(),
            FCells.begin() + static_cast<ptrdiff_t>(CellIndex(1, 1, Layer, TSlot)));
  Changed();
  return 0;
}

int32_t TMat4D::MultiplyLayersByArray(const TDouble2DArray& Arr, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                                      int32_t HiRow, int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot,
                                      int32_t HiTSlot) {
  // (0, 0) is the whole extent; otherwise both bounds must lie in 1..n.
  auto strict = [](int32_t& lo, int32_t& hi, int32_t n) {
    // A pair with a single 0 is refused, because 0 has its meaning only when both bounds are 0. A
    // reversed pair is accepted and swapped: (5, 2) with 8 columns becomes 2..5.
    if (lo == 0 && hi == 0) {
      lo = 1;
      hi = n;
      return true;
    }
    if (!Within(lo, n) || !Within(hi, n)) return false;
    if (lo > hi) std::swap(lo, hi);
    return true;
  };
  // The status belongs to the last failing check, as in AccumulateLayer. The calls below also
  // replace each accepted pair by its ordered bounds, which the loops rely on.
  int32_t status = 0;
  if (!HasShape(Arr, FNrOfColumns, FNrOfRows)) status = -1;
  if (!strict(LoCol, HiCol, FNrOfColumns)) status = -2;
  if (!strict(LoRow, HiRow, FNrOfRows)) status = -3;
  if (!strict(LoLayer, HiLayer, FNrOfLayers)) status = -4;
  if (!strict(LoTSlot, HiTSlot, FNrOfTSlots)) status = -5;
  if (status != 0) return status;
  // On a copy: an overflow raises with the matrix unchanged.
  std::vector<double> cells =
      detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] { return FCells; });
  {
    rtl::TFPGuard guard;
    for (int32_t t = LoTSlot; t <= HiTSlot; ++t)
      for (int32_t c = LoCol; c <= HiCol; ++c)
        for (int32_t r = LoRow; r <= HiRow; ++r) {
          // The factor depends on column and row alone, so it is fetched once and applied to each
          // selected layer; the time slot loop outside repeats this for each slot. Arr has the
          // full size of the matrix even if the ranges are smaller.
          const double f = Arr[static_cast<size_t>(c - 1)][static_cast<size_t>(r - 1)];
          for (int32_t l = LoLayer; l <= HiLayer; ++l) cells[CellIndex(c, r, l, t)] *= f;
        }
    guard.Check();
  }
  // Exchanges the storage after the check has passed. Cells outside the ranges were copied along
  // with the rest and keep their values.
  FCells.swap(cells);
  return 0;
}

// ---------------------------------------------------------------- copies between 4-D matrices

void TMat4D::CopyFrom(const TMat4D* Source, int32_t SrcLoCol, int32_t SrcHiCol, int32_t SrcLoRow,
                      int32_t SrcHiRow, int32_t SrcLoLayer, int32_t SrcHiLayer, int32_t SrcLoTSlot,
                      int32_t SrcHiTSlot, int32_t DestCol, int32_t DestRow, int32_t DestLayer,
                      int32_t DestTSlot) {
  // Without a source the call ends before Changed(), so no handler is told of it.
  if (Source == nullptr) return;
  // The ranges are adjusted against the source, whose dimensions may differ from those of this
  // matrix.
  Source->MakeValidColRange(SrcLoCol, SrcHiCol);
  Source->MakeValidRowRange(SrcLoRow, SrcHiRow);
  Source->MakeValidLayerRange(SrcLoLayer, SrcHiLayer);
  Source->MakeValidTSlotRange(SrcLoTSlot, SrcHiTSlot);
  // The block is read first (columns outer, time slots inner), so that the
  // writes and their handlers cannot change what is copied.
  std::vector<double> block = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    std::vector<double> b;
    // The reserve covers the whole block, so the pushes below do not allocate again. Source may be
    // this matrix itself: the block is complete before the first write, so overlapping regions
    // copy correctly.
    b.reserve(static_cast<size_t>(Extent(SrcLoCol, SrcHiCol) * Extent(SrcLoRow, SrcHiRow) *
                                  Extent(SrcLoLayer, SrcHiLayer) * Extent(SrcLoTSlot, SrcHiTSlot)));
    for (int32_t c = SrcLoCol; c <= SrcHiCol; ++c)
      for (int32_t r = SrcLoRow; r <= SrcHiRow; ++r)
        for (int32_t l = SrcLoLayer; l <= SrcHiLayer; ++l)
          for (int32_t t = SrcLoTSlot; t <= SrcHiTSlot; ++t) b.push_back(Source->GetVal(c, r, l, t));
    return b;
  });
  // Counts the pairs of the source block, including those that fall outside the target.
  detail::TMat4DHookSteps progress(Extent(SrcLoCol, SrcHiCol) * Extent(SrcLoRow, SrcHiRow));
  size_t k = 0;
  // These loops must run in the same order as those that filled the block, because the values are
  // taken from it by a plain running index.
  for (int32_t c = SrcLoCol; c <= SrcHiCol; ++c)
    for (int32_t r = SrcLoRow; r <= SrcHiRow; ++r) {
      progress.Step();
      // The first source column lands on DestCol: with SrcLoCol = 3 and DestCol = 10, column 5
      // goes to 12. The sum is 64 bits wide, so a far destination cannot wrap round into the
      // matrix.
      const int64_t tc = int64_t{c} - SrcLoCol + DestCol;
      const int64_t tr = int64_t{r} - SrcLoRow + DestRow;
      for (int32_t l = SrcLoLayer; l <= SrcHiLayer; ++l)
        for (int32_t t = SrcLoTSlot; t <= SrcHiTSlot; ++t) {
          const int64_t tl = int64_t{l} - SrcLoLayer + DestLayer;
          const int64_t tt = int64_t{t} - SrcLoTSlot + DestTSlot;
          // The index advances for each cell, even one that is not written; moving it behind the
          // test would shift all values after the first clipped cell.
          const double v = block[k++];
          // Tested per cell, not once for the block, since a handler may have resized this matrix
          // between two writes. What lies outside is dropped.
          if (Inside(tc, tr, tl, tt))
            SetVal(static_cast<int32_t>(tc), static_cast<int32_t>(tr), static_cast<int32_t>(tl),
                   static_cast<int32_t>(tt), v);
        }
    }
  // Follows the notices of the single writes, and comes even when the whole block lay outside the
  // matrix.
  Changed();
}

// ---------------------------------------------------------------- copies out

int32_t TMat4D::CopyTimeSlotToArray(TDouble3DArray& Arr, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                                    int32_t HiRow, int32_t LoLayer, int32_t HiLayer, int32_t TSlot) const {
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  MakeValidLayerRange(LoLayer, HiLayer);
  // Arr has not been touched yet and keeps its content when the time slot does not exist.
  if (!Within(TSlot, FNrOfTSlots)) return -1;
  TDouble3DArray out = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    // The result is indexed column, row, layer from 0, whatever the range starts with: for LoCol =
    // 3, column 5 goes to index 2.
    TDouble3DArray a(static_cast<size_t>(Extent(LoCol, HiCol)),
                     TDouble2DArray(static_cast<size_t>(Extent(LoRow, HiRow)),
                                    TDoubleArray(static_cast<size_t>(Extent(LoLayer, HiLayer)))));
    for (int32_t c = LoCol; c <= HiCol; ++c)
      for (int32_t r = LoRow; r <= HiRow; ++r)
        for (int32_t l = LoLayer; l <= HiLayer; ++l)
          a[static_cast<size_t>(c - LoCol)][static_cast<size_t>(r - LoRow)]
           [static_cast<size_t>(l - LoLayer)] = FCells[CellIndex(c, r, l, TSlot)];
    return a;
  });
  // The finished array replaces the caller's in one exchange. If building it fails, Arr still
  // holds what it held before.
  Arr.swap(out);
  return 0;
}

void TMat4D::CopyTimeSlotToMat3D(TMat3D* M, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                                 int32_t LoLayer, int32_t HiLayer, int32_t TSlot) const {
  // A missing target is a quiet no-op, while a missing time slot raises, and does so before M is
  // resized.
  if (M == nullptr) return;
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  MakeValidLayerRange(LoLayer, HiLayer);
  if (!Within(TSlot, FNrOfTSlots)) RaiseComponentError<EOrvoMatrixError>(*this, kTSlotBeyond);
  // The sizes are fixed before the target is touched, since its handlers may change this matrix
  // and with it the ranges that could be derived later.
  const auto nc = static_cast<int32_t>(Extent(LoCol, HiCol));
  const auto nr = static_cast<int32_t>(Extent(LoRow, HiRow));
  const auto nl = static_cast<int32_t>(Extent(LoLayer, HiLayer));
  // Read first: M's handlers run during the copy and may change this matrix.
  const std::vector<double> block = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    std::vector<double> b;
    b.reserve(static_cast<size_t>(nc) * static_cast<size_t>(nr) * static_cast<size_t>(nl));
    for (int32_t c = LoCol; c <= HiCol; ++c)
      for (int32_t r = LoRow; r <= HiRow; ++r)
        for (int32_t l = LoLayer; l <= HiLayer; ++l) b.push_back(FCells[CellIndex(c, r, l, TSlot)]);
    return b;
  });
  // The target takes the size of the block, so the first cell of the range becomes cell (1, 1, 1)
  // of M.
  M->Resize(nc, nr, nl);
  // The values come back in the order in which they were read: columns outermost, layers
  // innermost.
  size_t k = 0;
  for (int32_t c = 1; c <= nc; ++c)
    for (int32_t r = 1; r <= nr; ++r)
      for (int32_t l = 1; l <= nl; ++l) M->SetVal(c, r, l, block[k++]);
}

void TMat4D::CopyLayerToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                               int32_t Layer, int32_t TSlot) const {
  if (Mat == nullptr) return;
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  // Both checks precede the first change of Mat; if Layer and TSlot are both wrong, the layer
  // error is the one raised.
  if (!Within(Layer, FNrOfLayers)) RaiseComponentError<EOrvoMatrixError>(*this, kLayerBeyond);
  if (!Within(TSlot, FNrOfTSlots)) RaiseComponentError<EOrvoMatrixError>(*this, kTSlotBeyond);
  const auto nc = static_cast<int32_t>(Extent(LoCol, HiCol));
  const auto nr = static_cast<int32_t>(Extent(LoRow, HiRow));
  // Read first: Mat's handlers run during the copy and may change this matrix.
  const std::vector<double> block = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    std::vector<double> b;
    b.reserve(static_cast<size_t>(nc) * static_cast<size_t>(nr));
    for (int32_t c = LoCol; c <= HiCol; ++c)
      for (int32_t r = LoRow; r <= HiRow; ++r) b.push_back(FCells[CellIndex(c, r, Layer, TSlot)]);
    return b;
  });
  // Mat is sized to the range, not to the matrix: columns 3..6 and rows 2..4 give 4 by 3, with (3,
  // 2) at (1, 1).
  Mat->Resize(nc, nr);
  size_t k = 0;
  for (int32_t c = 1; c <= nc; ++c)
    for (int32_t r = 1; r <= nr; ++r) Mat->SetVal(c, r, block[k++]);
}

int32_t TMat4D::CopyLayerToArray(TDouble2DArray& Arr, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                                 int32_t HiRow, int32_t Layer, int32_t TSlot) const {
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  // The time slot is checked last and so decides the result when both indices are wrong. Column
  // and row ranges are adjusted and do not lead to a status.
  int32_t status = 0;
  if (!Within(Layer, FNrOfLayers)) status = -1;
  if (!Within(TSlot, FNrOfTSlots)) status = -2;
  if (status != 0) return status;
  TDouble2DArray out = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    TDouble2DArray a(static_cast<size_t>(Extent(LoCol, HiCol)),
                     TDoubleArray(static_cast<size_t>(Extent(LoRow, HiRow))));
    for (int32_t c = LoCol; c <= HiCol; ++c)
      for (int32_t r = LoRow; r <= HiRow; ++r)
        a[static_cast<size_t>(c - LoCol)][static_cast<size_t>(r - LoRow)] =
            FCells[CellIndex(c, r, Layer, TSlot)];
    return a;
  });
  // Exchanged when complete, so the caller does not see a half-filled array.
  Arr.swap(out);
  return 0;
}

int32_t TMat4D::CopyPixelTo1DArray(TDoubleArray& Arr, int32_t Col, int32_t Row, int32_t TSlot) const {
  // Of several wrong indices the time slot outranks the row, and the row outranks the column.
  int32_t status = 0;
  if (!Within(Col, FNrOfColumns)) status = -1;
  if (!Within(Row, FNrOfRows)) status = -2;
  if (!Within(TSlot, FNrOfTSlots)) status = -3;
  if (status != 0) return status;
  TDoubleArray out = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    // One value per layer over the whole layer extent, layer 1 at index 0. The old length of Arr
    // plays no part.
    TDoubleArray a(static_cast<size_t>(FNrOfLayers));
    for (int32_t l = 1; l <= FNrOfLayers; ++l)
      a[static_cast<size_t>(l - 1)] = FCells[CellIndex(Col, Row, l, TSlot)];
    return a;
  });
  Arr.swap(out);
  return 0;
}

int32_t TMat4D::CopyPixelToVector(TVector* Vec, int32_t Col, int32_t Row, int32_t TSlot) const {
  int32_t status = 0;
  // A missing vector shares -1 with a bad column, and like it is covered by a later failure.
  if (Vec == nullptr || !Within(Col, FNrOfColumns)) status = -1;
  if (!Within(Row, FNrOfRows)) status = -2;
  if (!Within(TSlot, FNrOfTSlots)) status = -3;
  if (status != 0) return status;
  // Read first: the vector's handlers run during the copy.
  TDoubleArray pixel;
  // The returned status can be ignored, since the same three indices have just been checked and
  // nothing has run in between.
  CopyPixelTo1DArray(pixel, Col, Row, TSlot);
  Vec->Resize(FNrOfLayers);
  // Counts by the length of the copy, not by the layer count, which a handler of the vector may
  // have changed by now.
  for (size_t l = 0; l < pixel.size(); ++l) Vec->SetVal(static_cast<int32_t>(l + 1), pixel[l]);
  return 0;
}

// ---------------------------------------------------------------- copies in

int32_t TMat4D::CopyArrayToLayer(const TDouble2DArray& Arr, int32_t DestCol, int32_t DestRow, int32_t Layer,
                                 int32_t TSlot) {
  int32_t status = 0;
  if (!Within(Layer, FNrOfLayers)) status = -1;
  if (!Within(TSlot, FNrOfTSlots)) status = -2;
  if (!IsRectangular(Arr)) status = -2;
  if (status != 0) return status;
  // Read first: each write fires OnChange, whose handler may touch Arr.
  const TDouble2DArray block =
      detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] { return Arr; });
  // An empty array passes the checks and leaves this loop at once, so the call returns 0 without a
  // write.
  for (size_t i = 0; i < block.size(); ++i)
    for (size_t j = 0; j < block[i].size(); ++j) {
      // DestCol and DestRow may lie outside the matrix, even below 1: with DestCol = -1 the first
      // two array columns are dropped and index 2 lands in column 1.
      const int64_t c = int64_t{DestCol} + static_cast<int64_t>(i);
      const int64_t r = int64_t{DestRow} + static_cast<int64_t>(j);
      // Layer and TSlot are tested again with each write although they were valid at the start,
      // because a handler may have shrunk the matrix since.
      if (Inside(c, r, Layer, TSlot))
        SetVal(static_cast<int32_t>(c), static_cast<int32_t>(r), Layer, TSlot, block[i][j]);
    }
  return 0;
}

void TMat4D::CopyMatrixToLayer(const TMatrix* Mat, int32_t MatLoCol, int32_t MatHiCol, int32_t MatLoRow,
                               int32_t MatHiRow, int32_t Layer, int32_t TSlot, int32_t DestCol,
                               int32_t DestRow) {
  if (Mat == nullptr) return;
  // Layer and time slot must exist or the call raises, whereas the block may reach past the
  // columns and rows.
  if (!Within(Layer, FNrOfLayers)) RaiseComponentError<EOrvoMatrixError>(*this, kLayerBeyond);
  if (!Within(TSlot, FNrOfTSlots)) RaiseComponentError<EOrvoMatrixError>(*this, kTSlotBeyond);
  // The pairs are taken against this matrix's own counts.
  MakeValidColRange(MatLoCol, MatHiCol);
  MakeValidRowRange(MatLoRow, MatHiRow);
  for (int32_t c = MatLoCol; c <= MatHiCol; ++c)
    for (int32_t r = MatLoRow; r <= MatHiRow; ++r) {
      // The first cell of the range lands on (DestCol, DestRow) and the rest keep their distance
      // from it; 64 bits keep the sum from wrapping.
      const int64_t tc = int64_t{c} - MatLoCol + DestCol;
      const int64_t tr = int64_t{r} - MatLoRow + DestRow;
      // The write goes straight to FCells with a computed index, so the coordinates have to be
      // tested first. Cells beyond the edge are skipped.
      if (Inside(tc, tr, Layer, TSlot))
        FCells[CellIndex(static_cast<int32_t>(tc), static_cast<int32_t>(tr), Layer, TSlot)] =
            Mat->GetVal(c, r);
    }
}

void TMat4D::CopyMat3DToTimeSlot(const TMat3D* M, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                                 int32_t LoLayer, int32_t HiLayer, int32_t TSlot, int32_t DestCol,
                                 int32_t DestRow, int32_t DestLayer) {
  if (M == nullptr) return;
  if (!Within(TSlot, FNrOfTSlots)) RaiseComponentError<EOrvoMatrixError>(*this, kTSlotBeyond);
  // The source ranges are adjusted against M, not against this matrix, which may have another
  // size.
  M->MakeValidColRange(LoCol, HiCol);
  M->MakeValidRowRange(LoRow, HiRow);
  M->MakeValidLayerRange(LoLayer, HiLayer);
  for (int32_t c = LoCol; c <= HiCol; ++c)
    for (int32_t r = LoRow; r <= HiRow; ++r)
      for (int32_t l = LoLayer; l <= HiLayer; ++l) {
        // Source and target are linked by one offset per dimension. With LoLayer = 2 and DestLayer
        // = 5, layer 4 of M goes to layer 7.
        const int64_t tc = int64_t{c} - LoCol + DestCol;
        const int64_t tr = int64_t{r} - LoRow + DestRow;
        const int64_t tl = int64_t{l} - LoLayer + DestLayer;
        // Clips the block at all edges of the time slot; without the test the index could address
        // a cell of a neighbouring layer or slot.
        if (Inside(tc, tr, tl, TSlot))
          FCells[CellIndex(static_cast<int32_t>(tc), static_cast<int32_t>(tr), static_cast<int32_t>(tl),
                           TSlot)] = M->GetVal(c, r, l);
      }
}

int32_t TMat4D::CopyArrayToTimeSlot(const TDouble3DArray& Arr, int32_t ArrLo1, int32_t ArrHi1, int32_t ArrLo2,
                                    int32_t ArrHi2, int32_t ArrLo3, int32_t ArrHi3, int32_t TSlot,
                                    int32_t DestCol, int32_t DestRow, int32_t DestLayer) {
  // Sizes from the first element of each level; every sub-array must match.
  const auto n1 = static_cast<int64_t>(Arr.size());
  // The size of an inner level is read after its outer level is known to have an element; an empty
  // level counts as 0 below it too.
  const auto n2 = n1 > 0 ? static_cast<int64_t>(Arr[0].size()) : 0;
  const auto n3 = n2 > 0 ? static_cast<int64_t>(Arr[0][0].size()) : 0;
  // An irregular array ends the call at once with -2, ahead of all other checks, because the
  // bounds below are tested against one common size per level.
  for (const TDouble2DArray& plane : Arr)
    if (static_cast<int64_t>(plane.size()) != n2 || !HasShape(plane, n2, n3)) return -2;

  // A pair (0, 0) is the whole extent; other bounds must lie in 0..n-1.
  auto pair = [](int32_t lo, int32_t hi, int64_t n, int64_t& from, int64_t& to) {
    // Both outputs are set even when the pair is refused, so the variables are defined; the status
    // keeps them from being used.
    from = lo;
    to = hi;
    // (0, 0) means all elements, also when there are more than one. For an empty level the upper
    // end becomes -1, so the loops copy nothing and the call still succeeds.
    if (lo == 0 && hi == 0) {
      to = n - 1;
      return true;
    }
    return lo >= 0 && lo < n && hi >= 0 && hi < n;
  };
  int64_t lo1, hi1, lo2, hi2, lo3, hi3;
  // Seven checks, of which the last failing one gives the status. DestCol, DestRow and DestLayer
  // must lie inside the matrix here, whereas CopyArrayToLayer clips a start outside.
  int32_t status = 0;
  if (!pair(ArrLo1, ArrHi1, n1, lo1, hi1)) status = -1;
  if (!pair(ArrLo2, ArrHi2, n2, lo2, hi2)) status = -2;
  if (!pair(ArrLo3, ArrHi3, n3, lo3, hi3)) status = -3;
  if (!Within(TSlot, FNrOfTSlots)) status = -4;
  if (!Within(DestCol, FNrOfColumns)) status = -5;
  if (!Within(DestRow, FNrOfRows)) status = -6;
  if (!Within(DestLayer, FNrOfLayers)) status = -7;
  if (status != 0) return status;
  // Only the part of the block that lands inside the matrix is visited (a
  // reversed pair gives an empty loop).
  hi1 = std::min<int64_t>(hi1, lo1 + FNrOfColumns - DestCol);
  // Limits the upper end to the rows left from DestRow on: with 10 rows, DestRow = 8 and lo2 = 2
  // the limit is index 4, so indices 2..4 fill rows 8..10.
  hi2 = std::min<int64_t>(hi2, lo2 + FNrOfRows - DestRow);
  hi3 = std::min<int64_t>(hi3, lo3 + FNrOfLayers - DestLayer);
  // No test per cell is needed: the start was checked, the ends were just limited, and direct
  // writes run no handler that could resize the matrix.
  for (int64_t i = lo1; i <= hi1; ++i)
    for (int64_t j = lo2; j <= hi2; ++j)
      for (int64_t k = lo3; k <= hi3; ++k)
        FCells[CellIndex(static_cast<int32_t>(i - lo1 + DestCol), static_cast<int32_t>(j - lo2 + DestRow),
                         static_cast<int32_t>(k - lo3 + DestLayer), TSlot)] =
            Arr[static_cast<size_t>(i)][static_cast<size_t>(j)][static_cast<size_t>(k)];
  return 0;
}

namespace {

// The status of the pixel copies: the last failing check wins.
int32_t PixelStatus(bool source, int32_t Col, int32_t Row, int32_t FirstLayer, int32_t TSlot,
                    const TMat4D& m) {
  // Shared by the vector and the array form. A missing source gives -1 like a bad column, and a
  // later failing check overrides it.
  int32_t status = 0;
  if (!source || !Within(Col, m.NrOfColumns())) status = -1;
  if (!Within(Row, m.NrOfRows())) status = -2;
  if (!Within(FirstLayer, m.NrOfLayers())) status = -3;
  if (!Within(TSlot, m.NrOfTimeSlots())) status = -4;
  return status;
}

}  // namespace

int32_t TMat4D::CopyVectorToPixel(const TVector* Vec, int32_t Col, int32_t Row, int32_t FirstLayer,
                                  int32_t TSlot) {
  const int32_t status = PixelStatus(Vec != nullptr, Col, Row, FirstLayer, TSlot, *this);
  if (status != 0) return status;
  // Copies until either the vector or the layers run out: with 6 layers and FirstLayer = 4 at most
  // 3 elements are used. Layers beyond a short vector keep their values.
  const int32_t n = std::min(Vec->NrOfElem(), FNrOfLayers - FirstLayer + 1);
  // Element 1 goes to FirstLayer itself, hence the - 1.
  for (int32_t k = 1; k <= n; ++k) FCells[CellIndex(Col, Row, FirstLayer + k - 1, TSlot)] = Vec->GetVal(k);
  return 0;
}

int32_t TMat4D::Copy1DArrayToPixel(const TDoubleArray& Arr, int32_t Col, int32_t Row, int32_t FirstLayer,
                                   int32_t TSlot) {
  // The array form has no pointer that could be missing, so the source counts as present and -1
  // means a bad column.
  const int32_t status = PixelStatus(true, Col, Row, FirstLayer, TSlot, *this);
  if (status != 0) return status;
  // Limited like the vector form. An empty array gives 0 values, and the call returns 0 with the
  // pixel unchanged.
  const int64_t n = std::min<int64_t>(static_cast<int64_t>(Arr.size()), FNrOfLayers - FirstLayer + 1);
  for (int64_t k = 1; k <= n; ++k)
    FCells[CellIndex(Col, Row, static_cast<int32_t>(FirstLayer + k - 1), TSlot)] =
        Arr[static_cast<size_t>(k - 1)];
  return 0;
}

// ---------------------------------------------------------------- reductions

void TMat4D::ReduceLayersToMatrix(TLayerReduction How, TMatrix* Mat, int32_t LoCol, int32_t HiCol,
                                  int32_t LoRow, int32_t HiRow, int32_t LoLayer, int32_t HiLayer,
                                  int32_t LoTSlot, int32_t HiTSlot) const {
  // Shared body of the mean, maximum, minimum and standard deviation calls. Each pixel of the
  // range is reduced over its layers and time slots to one cell of Mat.
  if (Mat == nullptr) return;
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  MakeValidLayerRange(LoLayer, HiLayer);
  MakeValidTSlotRange(LoTSlot, HiTSlot);
  const auto nc = static_cast<int32_t>(Extent(LoCol, HiCol));
  const auto nr = static_cast<int32_t>(Extent(LoRow, HiRow));
  // The number of values per pixel, taken once from the adjusted ranges. It counts all cells, NaN
  // ones too, and is the divisor for mean and standard deviation.
  const auto n = static_cast<double>(Extent(LoLayer, HiLayer) * Extent(LoTSlot, HiTSlot));
  Mat->Resize(nc, nr);
  // If a later pixel raises, the cells not reached yet hold 0 instead of earlier content.
  Mat->Fill(0.0);
  const double inf = std::numeric_limits<double>::infinity();
  const auto none = static_cast<double>(uc_MaxReal);
  detail::TMat4DHookSteps progress(int64_t{nc} * nr);
  for (int32_t c = LoCol; c <= HiCol; ++c)
    for (int32_t r = LoRow; r <= HiRow; ++r) {
      // Stands outside the guard opened below, so a plain Step() will do here where ForRange needs
      // GuardedStep.
      progress.Step();
      double s = 0.0, q = 0.0;
      double hi = -inf, lo = inf;
      bool found = false;
      double v = 0.0;
      {
        // A fresh guard for each pixel, closed before the result is stored, so that the handlers
        // of Mat run outside it.
        rtl::TFPGuard guard;
        // Through GetVal: the handlers of Mat and the feedback procedure may
        // have resized this matrix.
        for (int32_t l = LoLayer; l <= HiLayer; ++l)
          for (int32_t t = LoTSlot; t <= HiTSlot; ++t) {
            const double x = GetVal(c, r, l, t);
            // The sums are formed for the reductions that use them and no others; otherwise large
            // cells could overflow a sum and make a plain maximum or minimum raise.
            if (How == TLayerReduction::Mean || How == TLayerReduction::StdDev) s += x;
            if (How == TLayerReduction::StdDev) q += x * x;
            // NaN cells are passed over for the extremes, but the sums above have already taken
            // them in.
            if (std::isnan(x)) continue;
            found = true;
            if (x > hi) hi = x;
            if (x < lo) lo = x;
          }
        switch (How) {
          case TLayerReduction::Mean:
            v = s / n;
            break;
          case TLayerReduction::Maximum:
            // Beyond every double at the start, so that values below
            // -uc_MaxReal count; -uc_MaxReal when no value compares.
            v = found ? hi : -none;
            break;
          case TLayerReduction::Minimum:
            v = found ? lo : none;
            break;
          case TLayerReduction::StdDev: {
            // Divides by n, unlike MeanVar with its n - 1. For the values 1, 2, 3 the mean is 2
            // and d is 14 / 3 - 4 = 0.667, so the result is about 0.816.
            const double m = s / n;
            const double d = q / n - m * m;
            // Rounding can push d slightly below 0 for nearly equal values; without the limit the
            // root would be NaN and count as an invalid operation.
            v = std::sqrt(d < 0.0 ? 0.0 : d);
            break;
          }
        }
        // Has to stay inside the block, where the guard of this pixel still exists. A fault raises
        // here and leaves the earlier results in Mat.
        v = guard.Checked(v);
      }
      // The range is shifted to start at 1, so (LoCol, LoRow) is stored in cell (1, 1).
      Mat->SetVal(c - LoCol + 1, r - LoRow + 1, v);
    }
}

void TMat4D::MeanOfLayersToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                                  int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot) const {
  // The 1 fills a parameter that the longer form ignores, so both forms give the same matrix; the
  // other three reductions are paired in the same way.
  MeanOfLayersToMatrix(Mat, LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, LoTSlot, HiTSlot, 1);
}
void TMat4D::MeanOfLayersToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                                  int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot,
                                  int32_t /*Unused*/) const {
  ReduceLayersToMatrix(TLayerReduction::Mean, Mat, LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, LoTSlot,
                       HiTSlot);
}

void TMat4D::MaximumOfLayersToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                                     int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot,
                                     int32_t HiTSlot) const {
  MaximumOfLayersToMatrix(Mat, LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, LoTSlot, HiTSlot, 1);
}
void TMat4D::MaximumOfLayersToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                                     int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot,
                                     int32_t /*Unused*/) const {
  // NaN cells do not take part; a pixel made up of nothing else gives -uc_MaxReal.
  ReduceLayersToMatrix(TLayerReduction::Maximum, Mat, LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, LoTSlot,
                       HiTSlot);
}

void TMat4D::MinimumOfLayersToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                                     int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot,
                                     int32_t HiTSlot) const {
  MinimumOfLayersToMatrix(Mat, LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, LoTSlot, HiTSlot, 1);
}
void TMat4D::MinimumOfLayersToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                                     int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot,
                                     int32_t /*Unused*/) const {
  // The counterpart of the maximum: NaN cells are passed over, and a pixel without any other value
  // gives +uc_MaxReal.
  ReduceLayersToMatrix(TLayerReduction::Minimum, Mat, LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, LoTSlot,
                       HiTSlot);
}

void TMat4D::StdDevOfLayersToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                                    int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot,
                                    int32_t HiTSlot) const {
  StdDevOfLayersToMatrix(Mat, LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, LoTSlot, HiTSlot, 1);
}
void TMat4D::StdDevOfLayersToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                                    int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot,
                                    int32_t /*Unused*/) const {
  // A pixel with one layer and one time slot in the range has no spread, so finite values of
  // ordinary size give 0.
  ReduceLayersToMatrix(TLayerReduction::StdDev, Mat, LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, LoTSlot,
                       HiTSlot);
}

// ---------------------------------------------------------------- mirrors

template <class Cell>
void TMat4D::MirrorDimension(int32_t N, int32_t Outer1, int32_t Outer2, int32_t Inner, int64_t Items,
                             Cell&& cell) {
  // Trunc(0.005 x Items) + 1 is Trunc((Items div 2) / 100) + 1.
  detail::TMat4DHookSteps progress(Items / 2);
  // Each index is exchanged with its partner from the other end and the loop stops at the middle:
  // N = 5 swaps 1 with 5 and 2 with 4, and 3 stays. Running on to N would swap everything back.
  for (int32_t i = 1; int64_t{i} < int64_t{N} + 1 - i; ++i) {
    const auto partner = static_cast<int32_t>(int64_t{N} + 1 - i);
    // N and the loop limits were passed by value, so they keep the dimensions from the start even
    // if a handler resizes the matrix meanwhile.
    for (int32_t a = 1; a <= Outer1; ++a)
      for (int32_t b = 1; b <= Outer2; ++b) {
        progress.Step();
        // Checked: the feedback procedure may have resized the matrix.
        for (int32_t k = 1; k <= Inner; ++k) {
          // The callback puts the mirrored index and the three others into column, row, layer,
          // time slot order; this is how one loop serves all four dimensions.
          const std::array<int32_t, 4> p = cell(i, a, b, k);
          const std::array<int32_t, 4> q = cell(partner, a, b, k);
          // Both ends must exist, or neither is touched; a swap with one end outside the matrix
          // would reach beyond the cells.
          if (Inside(p[0], p[1], p[2], p[3]) && Inside(q[0], q[1], q[2], q[3]))
            std::swap(FCells[CellIndex(p[0], p[1], p[2], p[3])], FCells[CellIndex(q[0], q[1], q[2], q[3])]);
        }
      }
  }
  // One notice for the whole mirror, since the swaps work on the cells directly. It also comes
  // when N is 1 and nothing was swapped.
  Changed();
}

void TMat4D::MirrorColumns() {
  // The argument order must match the lambda: mirrored index, two outer indices, inner index. The
  // product is the item count for the progress: 10 x 20 x 10 gives 2000, half of it 1000 steps, so
  // every 11th reports.
  MirrorDimension(FNrOfColumns, FNrOfRows, FNrOfLayers, FNrOfTSlots,
                  int64_t{FNrOfColumns} * FNrOfRows * FNrOfLayers,
                  [](int32_t i, int32_t r, int32_t l, int32_t t) {
                    return std::array{i, r, l, t};
                  });
}

void TMat4D::MirrorRows() {
  // The mirrored row index comes first in the call but second in the cell position, which the
  // lambda puts right.
  MirrorDimension(FNrOfRows, FNrOfColumns, FNrOfLayers, FNrOfTSlots,
                  int64_t{FNrOfColumns} * FNrOfRows * FNrOfLayers,
                  [](int32_t i, int32_t c, int32_t l, int32_t t) {
                    return std::array{c, i, l, t};
                  });
}

void TMat4D::MirrorLayers() {
  // The layers are mirrored within each time slot; the slots form the inner loop and stay in their
  // order.
  MirrorDimension(FNrOfLayers, FNrOfColumns, FNrOfRows, FNrOfTSlots,
                  int64_t{FNrOfColumns} * FNrOfRows * FNrOfLayers,
                  [](int32_t i, int32_t c, int32_t r, int32_t t) {
                    return std::array{c, r, i, t};
                  });
}

void TMat4D::MirrorTimeSlots() {
  // The layers are the inner loop here, so the progress product contains the time slots in their
  // place.
  MirrorDimension(FNrOfTSlots, FNrOfColumns, FNrOfRows, FNrOfLayers,
                  int64_t{FNrOfColumns} * FNrOfRows * FNrOfTSlots,
                  [](int32_t i, int32_t c, int32_t r, int32_t l) {
                    return std::array{c, r, l, i};
                  });
}

// ---------------------------------------------------------------- free copies

void CopyArr3DLayerToMatrix(const TDouble3DArray& Arr, TMatrix* Mat, int32_t Lo1, int32_t Hi1, int32_t Lo2,
                            int32_t Hi2, int32_t Ix3) {
  constexpr std::string_view kRoutine = "CopyArr3DLayerToMatrix";
  // A missing target or a reversed range ends the call quietly, before the indices are checked,
  // and Mat keeps its size and content.
  if (Mat == nullptr || Hi1 < Lo1 || Hi2 < Lo2) return;
  // Has to come before the block is read, which indexes Arr without any test, and before Mat is
  // resized.
  CheckLayerOf3DArray(kRoutine, Arr, Lo1, Hi1, Lo2, Hi2, Ix3);
  // Read first: Mat's handlers run during the copy.
  const TDouble2DArray block = LayerOf3DArray(kRoutine, Arr, Lo1, Hi1, Lo2, Hi2, Ix3);
  const auto n1 = static_cast<int32_t>(block.size());
  // block[0] exists because a reversed range has been turned away above, so there is at least one
  // column.
  const auto n2 = static_cast<int32_t>(block[0].size());
  Mat->Resize(n1, n2);
  // The first array index becomes the column and the second the row: with Lo1 = 2 and Lo2 = 0,
  // Arr[3][0][Ix3] goes to column 2, row 1.
  for (int32_t i = 1; i <= n1; ++i)
    for (int32_t j = 1; j <= n2; ++j)
      Mat->SetVal(i, j, block[static_cast<size_t>(i - 1)][static_cast<size_t>(j - 1)]);
}

void CopyMatrixToArray(const TMatrix* Mat, TDouble2DArray& Arr, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                       int32_t HiRow) {
  // Reversed ranges leave Arr as it is; it is not emptied.
  if (Mat == nullptr || HiCol < LoCol || HiRow < LoRow) return;
  TDouble2DArray out = BuildOrRaiseRoutine("CopyMatrixToArray", [&] {
    TDouble2DArray a(static_cast<size_t>(Extent(LoCol, HiCol)),
                     TDoubleArray(static_cast<size_t>(Extent(LoRow, HiRow))));
    // The counters are 64 bits wide so that they can pass an upper bound at the 32-bit maximum;
    // each value is narrowed again for GetVal.
    for (int64_t c = LoCol; c <= HiCol; ++c)
      for (int64_t r = LoRow; r <= HiRow; ++r)
        a[static_cast<size_t>(c - LoCol)][static_cast<size_t>(r - LoRow)] =
            Mat->GetVal(static_cast<int32_t>(c), static_cast<int32_t>(r));
    return a;
  });
  // Replaces the old content and size of Arr in one step, after all values have been read.
  Arr.swap(out);
}

void CopyArr3DLayerToArr2D(const TDouble3DArray& Arr, TDouble2DArray& Dest, int32_t Lo1, int32_t Hi1,
                           int32_t Lo2, int32_t Hi2, int32_t Ix3) {
  constexpr std::string_view kRoutine = "CopyArr3DLayerToArr2D";
  // Nothing to copy for a reversed range, and Dest is left alone. Extent would also give no usable
  // size for it.
  if (Hi1 < Lo1 || Hi2 < Lo2) return;
  CheckLayerOf3DArray(kRoutine, Arr, Lo1, Hi1, Lo2, Hi2, Ix3);
  // Built apart from Dest, so that an index error or a lack of memory leaves Dest unchanged; the
  // exchange below then cannot fail halfway.
  TDouble2DArray out = LayerOf3DArray(kRoutine, Arr, Lo1, Hi1, Lo2, Hi2, Ix3);
  Dest.swap(out);
}

}  // namespace orvo
