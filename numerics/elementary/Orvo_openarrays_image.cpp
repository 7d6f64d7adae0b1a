// Array routines that treat a 2-D array as an image or a data table and a
// 1-D array as a signal: mask shapes, local means and medians, region fill,
// row and column aggregates, cell positions, colour maps, masked sums and
// fills, and breaks of linearity.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "base/Orvo_orvocolors.h"
#include "base/Orvo_univconst.h"
#include "numerics/elementary/Orvo_math1.h"
#include "numerics/elementary/Orvo_openarrays.h"
#include "numerics/elementary/Orvo_openarrays_nd.h"
#include "platform/rtl_math.h"

namespace orvo {
namespace detail {
namespace {

// A count that the 32-bit results can carry.
int32_t CountResult(int64_t n) {
  // Caps the count instead of letting it wrap, because a wrapped value could turn negative and be
  // taken for an error code. 3000000000 cells are reported as 2147483647.
  return static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
}

// ---- mask shapes ----

// Number of parameters each shape takes; 0 for a value outside the enumeration.
std::size_t ShapeParamCount(TShapeKind shape) {
  // There is no default branch on purpose of the fall-through: a value cast from some other
  // integer leaves the switch and yields 0, which MaskShape treats as an unknown shape.
  switch (shape) {
    case skRectangle:
    case skEllipse:
    case skRing:
      return 4;
    case skCircle:
      return 3;
  }
  return 0;
}

// Sets the cells covered by the shape to 1 and leaves all others alone, so several calls can build
// up one mask. The parameters are two corners (x1, y1, x2, y2) for rectangle and ellipse, centre
// and radius for the circle, and centre and two radii for the ring. An empty mask is no error and
// returns 0.
int32_t MaskShape(TBool2DArray& mask, TShapeKind shape, const TIntArray& p) {
  const std::size_t needed = ShapeParamCount(shape);
  if (needed == 0 || p.size() != needed) return -1;
  // Relies on the size test above: p[3] is read only for a ring, which is known to have four
  // parameters.
  if ((shape == skCircle && p[2] < 0) || (shape == skRing && (p[2] < 0 || p[3] < 0))) return -2;
  const auto shapeOfMask = Inspect(mask);
  if (shapeOfMask.status == -2) return -2;
  if (shapeOfMask.status != 0) return 0;  // no cell to draw into
  const int64_t cols = shapeOfMask.ext[0];
  const int64_t rows = shapeOfMask.ext[1];

  // Calls set for every cell of the box x1..x2, y1..y2 that lies in the mask
  // and passes the test.
  const auto drawBox = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2, auto&& inside) {
    // Clipping the loops to the mask keeps the indexing valid and the cost bounded by the mask,
    // however large the shape is. A box with x2 below x1 or y2 below y1 draws nothing.
    for (int64_t c = std::max<int64_t>(x1, 0); c <= std::min(x2, cols - 1); ++c)
      for (int64_t r = std::max<int64_t>(y1, 0); r <= std::min(y2, rows - 1); ++r)
        if (inside(c, r)) mask[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = 1;
  };

  switch (shape) {
    case skRectangle:
      drawBox(p[0], p[1], p[2], p[3], [](int64_t, int64_t) { return true; });
      break;
    case skEllipse: {
      // Copied into 64-bit variables first, so that the sums and differences of the corners cannot
      // overflow.
      const int64_t x1 = p[0], y1 = p[1], x2 = p[2], y2 = p[3];
      const int64_t cx = (x1 + x2) / 2;
      const int64_t cy = (y1 + y2) / 2;
      const double a = static_cast<double>(x2 - x1) / 2.0;
      const double b = static_cast<double>(y2 - y1) / 2.0;
      // A zero semi-axis: every cell of the box lies on that axis (distance 0).
      const auto term = [](int64_t d, double semi) {
        return semi == 0.0 ? 0.0 : static_cast<double>(d) * static_cast<double>(d) / (semi * semi);
      };
      // A cell belongs to the ellipse when its two scaled squares add up to at most 1. For the box
      // 0..4 by 0..2 the centre is (2, 1) with semi-axes 2 and 1: cell (0, 1) gives 1 + 0 and is
      // set, the corner (0, 0) gives 1 + 1 and is not.
      drawBox(x1, y1, x2, y2, [&](int64_t c, int64_t r) { return term(c - cx, a) + term(r - cy, b) <= 1.0; });
      break;
    }
    case skCircle:
    case skRing: {
      // |column - cx| and |row - cy| stay within the radius, so the squares
      // and their sum fit 64 bits.
      const int64_t cx = p[0], cy = p[1];
      // A circle is handled as a ring whose inner radius is 0. The radii of a ring may come in
      // either order, as the swap below sorts them.
      int64_t r1 = shape == skRing ? p[2] : 0;
      int64_t r2 = shape == skRing ? p[3] : p[2];
      if (r2 < r1) std::swap(r1, r2);
      const int64_t inner = shape == skRing ? r1 * r1 : 0;
      const int64_t outer = r2 * r2;
      drawBox(cx - r2, cy - r2, cx + r2, cy + r2, [&](int64_t c, int64_t r) {
        const int64_t d2 = (c - cx) * (c - cx) + (r - cy) * (r - cy);
        // Both borders count as inside. A circle of radius 1 sets the centre and its four direct
        // neighbours, as the diagonal ones have a squared distance of 2; a ring from 1 to 2 leaves
        // only the centre out.
        return inner <= d2 && d2 <= outer;
      });
      break;
    }
  }
  return 0;
}

// ---- local mean and median ----

template <bool Median, class T>
double LocalStat(const std::vector<T>& a, int32_t center, int32_t halfWidth, int32_t loIx, int32_t hiIx) {
  // An empty array has no centre value, so 0 is returned in place of a statistic.
  if (a.empty()) return 0.0;
  const int32_t last =
      static_cast<int32_t>(std::min<std::size_t>(a.size() - 1, std::numeric_limits<int32_t>::max()));
  // Limiting the half width to the last index keeps the loop below from running far past the
  // array. A negative width becomes 0 and leaves the centre value alone.
  const int32_t hw = std::clamp(halfWidth, 0, last);
  // The limits are pulled into the array, so a neighbour that passes the test against lo and hi is
  // a valid index as well.
  const int64_t lo = std::clamp(loIx, 0, last);
  const int64_t hi = std::clamp(hiIx, 0, last);
  // The centre value first, then the accepted neighbours in the order
  // centre - 1, centre + 1, centre - 2, centre + 2, ...
  std::vector<double> window{static_cast<double>(a[static_cast<std::size_t>(std::clamp(center, 0, last))])};
  // The centre value is taken without regard to lo and hi, so the window is never empty and the
  // mean never divides by zero. With 10 values, centre 2, half width 3, lo = 1 and hi = 9 the
  // window holds the elements 2, 1, 3, 4 and 5; 0 and -1 are rejected.
  for (int64_t j = 1; j <= hw; ++j) {
    for (const int64_t k : {static_cast<int64_t>(center) - j, static_cast<int64_t>(center) + j})
      if (lo <= k && k <= hi) window.push_back(static_cast<double>(a[static_cast<std::size_t>(k)]));
  }
  double result = 0.0;
  if constexpr (Median) {
    SortArray(std::span<double>(window), true);
    const std::size_t m = window.size();
    rtl::TFPGuard guard;
    // An odd window has one middle value, an even one the mean of its two middle values: 1, 3, 8,
    // 10 gives 5.5.
    result = guard.Checked(m % 2 == 1 ? window[m / 2] : (window[m / 2 - 1] + window[m / 2]) / 2.0);
  } else {
    rtl::TFPGuard guard;
    double sum = 0.0;
    for (const double v : window) sum += v;
    result = guard.Checked(sum / static_cast<double>(window.size()));
  }
  return result;
}

// ---- region fill ----

// Fills the region of cells within the tolerance band around the seed's
// value, one horizontal run at a time; the runs still to fill wait on a work
// list, so the depth never grows with the image.
template <class T>
int32_t FloodFill(int32_t seedCol, int32_t seedRow, long double tolerance, T newValue, bool fourNeighbours,
                  std::vector<std::vector<T>>& a, int32_t& maxRow, int32_t& minRow, int32_t& minCol,
                  int32_t& maxCol) {
  const auto shape = Inspect(a);
  const int32_t cols = shape.ext[0];
  const int32_t rows = shape.ext[1];
  // Tested before the status, so an empty array, in which no seed is valid, returns -1. A ragged
  // array and a new value inside the band share the code -2.
  if (seedCol < 0 || seedCol >= cols || seedRow < 0 || seedRow >= rows) return -1;
  if (shape.status != 0) return -2;
  // Kept as a copy because the seed cell is soon overwritten. The band stays centred on this value
  // and does not follow the neighbours: from a seed of 10 with tolerance 2, the path 10, 12, 14 is
  // followed to 12 and stops before 14.
  const long double old = a[static_cast<std::size_t>(seedCol)][static_cast<std::size_t>(seedRow)];
  tolerance = std::fabs(tolerance);
  const long double low = old - tolerance;
  const long double high = old + tolerance;
  // Quiet comparisons: a NaN matches nothing and raises nothing.
  const auto matches = [&](T v) {
    const long double x = v;
    return std::islessequal(low, x) && std::islessequal(x, high);
  };
  // Filled cells are recognised only by no longer matching. A new value inside the band would go
  // on matching after the write, and the loop would never finish.
  if (matches(newValue)) return -2;
  const auto cell = [&a](int32_t c, int32_t r) -> T& {
    return a[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
  };

  int64_t count = 0;
  int32_t loRow = seedRow, hiRow = seedRow, loCol = seedCol, hiCol = seedCol;
  std::vector<std::pair<int32_t, int32_t>> work{{seedCol, seedRow}};
  while (!work.empty()) {
    // Taken by value, since pop_back destroys the entry.
    const auto [x, y] = work.back();
    work.pop_back();
    if (!matches(cell(x, y))) continue;  // filled since it was listed
    int32_t left = x;
    // Runs one cell past the left end of the run, which the increment after the loop takes back.
    // The scan starts at x itself, so the one to the right can begin at x + 1.
    while (left >= 0 && matches(cell(left, y))) {
      cell(left, y) = newValue;
      ++count;
      --left;
    }
    ++left;
    int32_t right = x + 1;
    while (right < cols && matches(cell(right, y))) {
      cell(right, y) = newValue;
      ++count;
      ++right;
    }
    --right;
    // The bounding box began as the seed cell alone and is widened by each finished run.
    loCol = std::min(loCol, left);
    hiCol = std::max(hiCol, right);
    loRow = std::min(loRow, y);
    hiRow = std::max(hiRow, y);
    // The cells above and below the run, widened by one for diagonal neighbours.
    const int32_t from = fourNeighbours ? left : std::max(left - 1, 0);
    const int32_t to = fourNeighbours ? right : std::min(right + 1, cols - 1);
    for (const int32_t ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= rows) continue;
      // Only the first cell of each matching stretch is listed, as the rest is found when that
      // entry is processed. If cells 2, 3 and 5 match between from = 2 and to = 6, the list
      // receives 2 and 5. At c == from the cell before it is not consulted; the leftward scan
      // picks up whatever continues there.
      for (int32_t c = from; c <= to; ++c)
        if (matches(cell(c, ny)) && (c == from || !matches(cell(c - 1, ny)))) work.emplace_back(c, ny);
    }
  }
  // The four bounds are written only on success. A seed of NaN matches nothing, so the count is 0
  // and all bounds stay at the seed.
  maxRow = hiRow;
  minRow = loRow;
  minCol = loCol;
  maxCol = hiCol;
  // The number of cells changed, each counted once because it stops matching when it is written.
  return CountResult(count);
}

// ---- row and column aggregates ----

template <class T>
int32_t Edge(const std::vector<std::vector<T>>& a, TOrientation orientation, TEdgeOp op,
             const TIntArray* index, TDoubleArray& result) {
  const auto shape = Inspect(a);
  if (shape.status != 0) return shape.status;
  const int32_t cols = shape.ext[0];
  const int32_t rows = shape.ext[1];
  // For orVert each result covers one row, taken across the columns; otherwise it covers one
  // column, taken down its rows. The length of result follows from this choice, not from the
  // index.
  const bool vert = orientation == orVert;
  const int32_t outer = vert ? rows : cols;   // one result per row (orVert) or column
  const int32_t listed = vert ? cols : rows;  // the index selects among these
  // A missing and an empty index mean the same: use every line.
  const bool all = index == nullptr || index->empty();
  const std::size_t entries = all ? static_cast<std::size_t>(listed) : index->size();
  int32_t status = 0;
  TDoubleArray out(static_cast<std::size_t>(outer));
  rtl::TFPGuard guard;
  for (int32_t o = 0; o < outer; ++o) {
    // The start values lie at the ends of the range so that the first ordinary cell replaces them.
    // If no index entry is valid they remain and become the result of eopMin and eopMax.
    double mn = static_cast<double>(uc_MaxDouble);
    double mx = -static_cast<double>(uc_MaxDouble);
    double s = 0.0;
    double q = 0.0;
    int64_t k = 0;
    for (std::size_t e = 0; e < entries; ++e) {
      const int32_t m = all ? static_cast<int32_t>(e) : (*index)[e];
      // A bad entry is skipped but remembered: the call returns -2 and still delivers a result
      // computed from the valid entries. An entry that occurs twice counts twice.
      if (m < 0 || m >= listed) {
        status = -2;
        continue;
      }
      const T cellValue = vert ? a[static_cast<std::size_t>(m)][static_cast<std::size_t>(o)]
                               : a[static_cast<std::size_t>(o)][static_cast<std::size_t>(m)];
      const double v = static_cast<double>(cellValue);
      // A NaN cell loses both comparisons and so leaves the minimum and maximum alone, but it does
      // enter the sums.
      if (std::isless(v, mn)) mn = v;
      if (std::isgreater(v, mx)) mx = v;
      s += v;
      if constexpr (IsIntCell<T>)
        q += static_cast<double>(WrapMul(cellValue, cellValue));
      else
        q += v * v;
      ++k;
    }
    double value = 0.0;
    switch (op) {
      case eopMin:
        value = mn;
        break;
      case eopMax:
        value = mx;
        break;
      case eopSum:
        value = s;
        break;
      case eopMean:
        if (vert || IsIntCell<T>)
          value = s / static_cast<double>(listed);
        else
          value = k > 0 ? s / static_cast<double>(k) : 0.0;
        break;
      case eopStdDev:
        // Fewer than three values give 0. Otherwise the sample formula with k - 1 is used: for 1,
        // 2, 3 the sums are s = 6 and q = 14, the variance (14 - 12) / 2 = 1 and the result 1.
        if (k >= 3) {
          const double kd = static_cast<double>(k);
          const double var = (q - s * s / kd) / (kd - 1.0);
          // Rounding can push the difference of two nearly equal sums slightly below zero, which
          // sqrt would turn into NaN.
          value = std::isless(var, 0.0) ? 0.0 : std::sqrt(var);
        }
        break;
    }
    out[static_cast<std::size_t>(o)] = value;
  }
  // Comes before the hand-over, so result still has its old contents if the guard objects.
  guard.Check();
  result = std::move(out);
  return status;
}

// ---- cell positions ----

template <class A, class P>
int32_t CellPositions(const A& a, bool value, int32_t maxCount, int32_t offset, P& positions) {
  constexpr std::size_t N = RankOf<A>;
  static_assert(N == 1 || N == 2);
  const auto shape = Inspect(a);
  // Only an array without columns counts as empty here. Columns without rows pass on with a
  // capacity of 0 and yield empty position lists and the count 0.
  if (shape.ext[0] == 0) return -1;
  if (shape.status == -2) return -2;
  int64_t capacity = 1;
  for (std::size_t d = 0; d < N; ++d) capacity *= shape.ext[d];
  // A maxCount below 1 means no limit. The product of the extents is formed in 64 bits, as it can
  // exceed the 32-bit range.
  const int64_t limit = maxCount < 1 ? capacity : std::min<int64_t>(maxCount, capacity);
  std::vector<Index<N>> found;
  if (capacity > 0) {
    WalkAll(shape.ext, [&](const Index<N>& ix) {
      // Any nonzero cell counts as true. Once the limit is reached the walk goes on but records
      // nothing more, so the first matches in storage order are kept.
      if (static_cast<int64_t>(found.size()) < limit && (At(a, ix) != 0) == value) found.push_back(ix);
    });
  }
  if constexpr (N == 1) {
    TIntArray out(found.size());
    for (std::size_t k = 0; k < found.size(); ++k) out[k] = WrapAdd(offset, found[k][0]);
    positions = std::move(out);
  } else {
    // Two parallel lists: the first holds the columns and the second the rows. A match at column
    // 2, row 5 with offset 1 is stored as 3 and 6.
    TInt2DArray out(2, TIntArray(found.size()));
    for (std::size_t k = 0; k < found.size(); ++k) {
      out[0][k] = WrapAdd(offset, found[k][0]);
      out[1][k] = WrapAdd(offset, found[k][1]);
    }
    positions = std::move(out);
  }
  // The number of positions listed, which maxCount may have cut short, and not the number of
  // matching cells.
  return CountResult(static_cast<int64_t>(found.size()));
}

// ---- colour map ----

int32_t ColorMap(TInt2DArray& a, const TColorArray* colors) {
  if (a.empty()) return -1;
  if (colors == nullptr) return -2;
  const auto shape = Inspect(a);
  if (shape.status == -2) return -2;
  // Each cell is an index counted from 1 and is replaced in place by its colour. Values outside
  // are moved to the nearest end: with 16 colours 0 becomes 1 and 20 becomes 16. A second call on
  // the same array would read the colours as indexes.
  for (TIntArray& column : a)
    for (int32_t& v : column)
      v = static_cast<int32_t>(colors->GetColorElem(std::clamp(v, 1, colors->Size())));
  return 0;
}

// ---- masked sums and fills ----

// Calls visit(column, row) for every cell that the mask includes and returns
// their number; -2 for an empty array, -1 for a mask (or array) of the wrong
// shape.
template <class A, class F>
int32_t MaskedCells(A& a, const TBool2DArray& mask, F&& visit) {
  const auto shape = Inspect(a);
  // The codes are the other way round from most routines here: an empty array gives -2, and -1
  // stands for a shape that does not fit.
  if (shape.status == -1) return -2;
  if (shape.status != 0) return -1;
  // An empty mask is allowed and means that every cell is visited.
  const bool masked = !mask.empty();
  if (masked) {
    const auto maskShape = Inspect(mask, 1);
    if (maskShape.ext != shape.ext || maskShape.status != 0) return -1;
  }
  int64_t count = 0;
  WalkAll(shape.ext, [&](const Index<2>& ix) {
    // A nonzero mask cell shuts its array cell out; the cells where the mask is 0 are visited and
    // counted.
    if (masked && At(mask, ix) != 0) return;
    // The visitor receives the cell itself by reference, which is how FillMasked writes through
    // the same walk that SumMasked only reads.
    visit(At(a, ix));
    ++count;
  });
  return CountResult(count);
}

template <class T>
int32_t SumMasked(const std::vector<std::vector<T>>& a, const TBool2DArray& mask, double& sum) {
  // Cleared at the start so that the caller never finds an old value in it: after a negative
  // result sum is 0.
  sum = 0.0;
  double s = 0.0;
  rtl::TFPGuard guard;
  const int32_t n = MaskedCells(a, mask, [&s](const T& v) { s += static_cast<double>(v); });
  s = guard.Checked(s);
  if (n >= 0) sum = s;
  return n;
}

// Overwrites the visited cells with value and returns how many there were, or the negative codes
// of MaskedCells.
template <class T>
int32_t FillMasked(std::vector<std::vector<T>>& a, T value, const TBool2DArray& mask) {
  return MaskedCells(a, mask, [value](T& v) { v = value; });
}

// ---- linearity ----

template <class T>
int32_t Linearity(const std::vector<T>& a, double tolerance, TIntArray& breaks) {
  const std::size_t n = a.size();
  // Two points always lie on one line. For such short input breaks is not even cleared, whereas a
  // longer array without a break empties it.
  if (n < 3) return 0;
  const auto step = [&a](std::size_t i) -> T {
    if constexpr (IsIntCell<T>)
      return WrapSub(a[i], a[i - 1]);
    else
      return a[i] - a[i - 1];
  };
  TIntArray found;
  rtl::TFPGuard guard;
  // The slope of the current segment, replaced only at a break. For 0, 1, 2, 4, 6, 7 the steps are
  // 1, 1, 2, 2, 1, and the breaks are reported at the indexes 2 and 4, the points at which the
  // slope changes.
  T d = step(1);
  for (std::size_t i = 2; i < n; ++i) {
    const T s = step(i);
    bool breaks_here = false;
    if constexpr (IsIntCell<T>)
      breaks_here = s != d;
    else
      breaks_here = std::isgreater(std::fabs(s - d), tolerance);
    if (breaks_here) {
      // Makes room for 100 more entries at a time, so that a long list is not reallocated at each
      // break.
      if (found.size() == found.capacity()) found.reserve(found.size() + 100);
      found.push_back(static_cast<int32_t>(i - 1));
      d = s;
    }
  }
  guard.Check();
  breaks = std::move(found);
  return CountResult(static_cast<int64_t>(breaks.size()));
}

}  // namespace
}  // namespace detail

int32_t CreateMaskShape(TBool2DArray& Mask, TShapeKind Shape, const TIntArray& Params) { return detail::MaskShape(Mask, Shape, Params); }

double LocalMean(const TIntArray& A, int32_t Center, int32_t HalfWidth, int32_t LoIx, int32_t HiIx) { return detail::LocalStat<false>(A, Center, HalfWidth, LoIx, HiIx); }
double LocalMean(const TDoubleArray& A, int32_t Center, int32_t HalfWidth, int32_t LoIx, int32_t HiIx) { return detail::LocalStat<false>(A, Center, HalfWidth, LoIx, HiIx); }
double LocalMedian(const TDoubleArray& A, int32_t Center, int32_t HalfWidth, int32_t LoIx, int32_t HiIx) { return detail::LocalStat<true>(A, Center, HalfWidth, LoIx, HiIx); }
double LocalMedian(const TIntArray& A, int32_t Center, int32_t HalfWidth, int32_t LoIx, int32_t HiIx) { return detail::LocalStat<true>(A, Center, HalfWidth, LoIx, HiIx); }

// The integer version has no tolerance, so only cells equal to the seed are filled and a NewValue
// equal to it returns -2.
int32_t FloodFillArray(int32_t SeedCol, int32_t SeedRow, int32_t NewValue, bool FourNeighbours, TInt2DArray& A, int32_t& MaxRow, int32_t& MinRow, int32_t& MinCol, int32_t& MaxCol) { return detail::FloodFill(SeedCol, SeedRow, 0.0L, NewValue, FourNeighbours, A, MaxRow, MinRow, MinCol, MaxCol); }
int32_t FloodFillArray(int32_t SeedCol, int32_t SeedRow, double Tolerance, double NewValue, bool FourNeighbours, TDouble2DArray& A, int32_t& MaxRow, int32_t& MinRow, int32_t& MinCol, int32_t& MaxCol) { return detail::FloodFill(SeedCol, SeedRow, static_cast<long double>(Tolerance), NewValue, FourNeighbours, A, MaxRow, MinRow, MinCol, MaxCol); }

// The null pointer selects all lines. The overloads with an Index argument behave the same when it
// is empty.
int32_t EdgeVector(const TInt2DArray& A, TOrientation Orientation, TEdgeOp Operation, TDoubleArray& Result) { return detail::Edge(A, Orientation, Operation, nullptr, Result); }
int32_t EdgeVector(const TInt2DArray& A, TOrientation Orientation, TEdgeOp Operation, const TIntArray& Index, TDoubleArray& Result) { return detail::Edge(A, Orientation, Operation, &Index, Result); }
int32_t EdgeVector(const TDouble2DArray& A, TOrientation Orientation, TEdgeOp Operation, TDoubleArray& Result) { return detail::Edge(A, Orientation, Operation, nullptr, Result); }
int32_t EdgeVector(const TDouble2DArray& A, TOrientation Orientation, TEdgeOp Operation, const TIntArray& Index, TDoubleArray& Result) { return detail::Edge(A, Orientation, Operation, &Index, Result); }

int32_t ListCellPositions(const TBoolArray& A, bool Value, int32_t MaxCount, int32_t Offset, TIntArray& Positions) { return detail::CellPositions(A, Value, MaxCount, Offset, Positions); }
int32_t ListCellPositions(const TBool2DArray& A, bool Value, int32_t MaxCount, int32_t Offset, TInt2DArray& Positions) { return detail::CellPositions(A, Value, MaxCount, Offset, Positions); }

int32_t ConvertToColorMap(TInt2DArray& A, const TColorArray* ColorArray) { return detail::ColorMap(A, ColorArray); }

int32_t SumArrayMasked(const TDouble2DArray& A, const TBool2DArray& Mask, double& Sum) { return detail::SumMasked(A, Mask, Sum); }
int32_t SumArrayMasked(const TInt2DArray& A, const TBool2DArray& Mask, double& Sum) { return detail::SumMasked(A, Mask, Sum); }
int32_t FillArrayMasked(TDouble2DArray& A, double Value, const TBool2DArray& Mask) { return detail::FillMasked(A, Value, Mask); }
int32_t FillArrayMasked(TInt2DArray& A, int32_t Value, const TBool2DArray& Mask) { return detail::FillMasked(A, Value, Mask); }

int32_t CheckLinearity(const TDoubleArray& A, double Tolerance, TIntArray& Breaks) { return detail::Linearity(A, Tolerance, Breaks); }
// The tolerance passed here is not used for integers, whose steps must agree exactly.
int32_t CheckLinearity(const TIntArray& A, TIntArray& Breaks) { return detail::Linearity(A, 0.0, Breaks); }

}  // namespace orvo
