// Clustering and nearest neighbours: mean neighbour distances, centre
// finding by merging, k-means, nearest rows, k-nearest-neighbour estimation
// and hierarchical agglomerative clustering.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Orvo_univconst.h"
#include "numerics/analysis/Orvo_math2.h"
#include "numerics/analysis/Orvo_math2_lsq_internal.h"
#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

// Row-based clustering and neighbour routines on TMatrix data, with rows and columns counted from
// 1. The neighbour routines push each candidate row through one fixed-length sorted list and read
// the first K entries; the K-nearest estimate calls the row search first and then weights or fits
// the targets of the rows found. Centre finding and k-means work on a private copy of the cells,
// and agglomerative clustering on a private distance matrix, so their intermediate steps never
// alter the caller's data. K-means and agglomerative clustering share the global AbortMathProc
// flag, which they poll between passes or merges.
constexpr std::string_view kKMeans = "kMeansClustering";

// The start value of the neighbour lists.
constexpr auto kListStart = static_cast<double>(uc_MaxReal);

// An ascending list of (distance, row) pairs of fixed length: a new distance
// goes before the first entry that is not below it, the last entry drops out.
class TNeighbourList {
 public:
  // Row 0 marks an entry that no candidate has filled, since real rows count from 1; its distance
  // is then still kListStart.
  explicit TNeighbourList(size_t Length) : FDist(Length, kListStart), FRows(Length, 0) {}

  void Insert(double Distance, int32_t Row) {
    // The position found in the distances is reused for the rows, which keeps both arrays paired.
    // A negative position means the distance did not enter, so the rows must stay as they are.
    const int32_t pos = SortIntoArray(std::span<double>(FDist), Distance, true, true);
    if (pos >= 0) InsertIntoArray(std::span<int32_t>(FRows), Row, pos);
  }
  // Entry m, counted from 1.
  double Dist(int32_t m) const { return FDist[static_cast<size_t>(m - 1)]; }
  int32_t Row(int32_t m) const { return FRows[static_cast<size_t>(m - 1)]; }

 private:
  std::vector<double> FDist;
  std::vector<int32_t> FRows;
};

// A working copy of a matrix's cells with the matrix's addressing: reads
// outside give 0, writes there are ignored.
class TCellCopy {
 public:
  explicit TCellCopy(const TMatrix& M)
      : FCols(M.NrOfColumns()),
        FRows(M.NrOfRows()),
        FCells(static_cast<size_t>(FCols) * static_cast<size_t>(FRows)) {
    // Cells are stored column by column. With 3 rows, column 2 row 1 lands at index (2 - 1) * 3 +
    // 0 = 3.
    for (int32_t c = 1; c <= FCols; ++c)
      for (int32_t r = 1; r <= FRows; ++r) FCells[Index(c, r)] = M.GetVal(c, r);
  }
  int32_t Cols() const noexcept { return FCols; }
  double Get(int32_t c, int64_t r) const noexcept { return Inside(c, r) ? FCells[Index(c, r)] : 0.0; }
  void Set(int32_t c, int64_t r, double x) noexcept {
    if (Inside(c, r)) FCells[Index(c, r)] = x;
  }
  // Squared Euclidean distance of rows r1 and r2 over all columns.
  double SqrDist(int64_t r1, int64_t r2) const noexcept {
    double s = 0.0;
    for (int32_t c = 1; c <= FCols; ++c) {
      const double d = Get(c, r1) - Get(c, r2);
      s += d * d;
    }
    return s;
  }

 private:
  // The row is 64 bits wide so that a sum such as LoRow + m - 1 can be tested here without
  // wrapping. Index does no test of its own and relies on this one or on loop bounds.
  bool Inside(int32_t c, int64_t r) const noexcept { return c >= 1 && c <= FCols && r >= 1 && r <= FRows; }
  size_t Index(int32_t c, int64_t r) const noexcept {
    return static_cast<size_t>(c - 1) * static_cast<size_t>(FRows) + static_cast<size_t>(r - 1);
  }
  // FCols and FRows must stay declared before FCells: members are initialised in declaration
  // order, and the size of FCells is computed from both.
  int32_t FCols;
  int32_t FRows;
  std::vector<double> FCells;
};

// Clamps both bounds to 1..n and puts them in order.
void ClampRows(int32_t& Lo, int32_t& Hi, int32_t n) {
  // std::clamp requires n to be at least 1. Clamping comes before the swap, so with n = 5 the
  // bounds 9 and 0 become 5 and 1 and then 1 and 5.
  Lo = std::clamp(Lo, 1, n);
  Hi = std::clamp(Hi, 1, n);
  if (Lo > Hi) std::swap(Lo, Hi);
}

// Swaps Data's OnCalcDistance for another handler and puts the old one back
// on every way out.
class TDistanceHandlerSwap {
 public:
  TDistanceHandlerSwap(TMatrix& Data, const TOnCalcDistanceEvent& Handler)
      : FData(Data), FSaved(std::move(Data.OnCalcDistance)) {
    FData.OnCalcDistance = Handler;
  }
  // Running in the destructor, this also restores the handler when the distance calculation
  // throws. Data must outlive the object, because only a reference is held.
  ~TDistanceHandlerSwap() { FData.OnCalcDistance = std::move(FSaved); }
  // A copy would put the handler back a second time, from a saved value of its own, so copying is
  // ruled out.
  TDistanceHandlerSwap(const TDistanceHandlerSwap&) = delete;
  TDistanceHandlerSwap& operator=(const TDistanceHandlerSwap&) = delete;

 private:
  TMatrix& FData;
  TOnCalcDistanceEvent FSaved;
};

}  // namespace

// ---------------------------------------------------------------- mean distances

void MeanDistanceKNN(const TMatrix& Data, int32_t K, int32_t LoRow, int32_t HiRow, TVector& MeanDist) {
  const int32_t n = Data.NrOfRows();
  ClampRows(LoRow, HiRow, n);
  // The cap of 50 keeps K within the 51 entries of the list below.
  K = std::min(std::clamp(K, 1, 50), n);
  for (int32_t i = LoRow; i <= HiRow; ++i) {
    TNeighbourList list(51);
    for (int32_t j = LoRow; j <= HiRow; ++j) list.Insert(Data.DistanceOfObjects(dmEuclid, i, j), j);
    double sum = 0.0;
    for (int32_t m = 1; m <= K; ++m) sum += list.Dist(m);
    MeanDist.SetVal(i, sum / K);
  }
}

// ------------------------------------------------------------------ centre finding

void FindCenters(const TMatrix& Data, int32_t LoRow, int32_t HiRow, int32_t NumCenters, TMatrix& Centers,
                 double& MeanDist) {
  if (NumCenters < 1) {
    MeanDist = 0.0;
    return;
  }
  ClampRows(LoRow, HiRow, Data.NrOfRows());
  TCellCopy x(Data);
  const int32_t nc = x.Cols();
  // Counts how many original rows each working row stands for, indexed from LoRow.
  std::vector<double> weight(static_cast<size_t>(HiRow - LoRow + 1), 1.0);
  auto w = [&](int64_t r) -> double& { return weight[static_cast<size_t>(r - LoRow)]; };
  constexpr double kNoPair = 1e10;

  rtl::TFPGuard guard;
  // The live rows are always LoRow..hi without gaps; each pass ends with one row fewer.
  for (int32_t hi = HiRow; hi - LoRow + 1 > NumCenters; --hi) {
    ReportProgress();
    double best = kNoPair;
    int32_t bp = 0, bq = 0;
    for (int32_t p = LoRow; p < hi; ++p)
      for (int32_t q = p + 1; q <= hi; ++q) {
        const double d2 = x.SqrDist(p, q);
        if (d2 < best) {
          best = d2;
          bp = p;
          bq = q;
        }
      }
    // bp is still 0 when no squared distance was below kNoPair. There is no pair to merge then,
    // and w(0) would index before the start of the weights.
    if (bp == 0) continue;
    const double wp = w(bp), wq = w(bq);
    // Weighting by the row counts keeps each centre the mean of all rows merged into it. Rows 2
    // and 4 give 3 with weight 2; merging that with 9 gives (2 * 3 + 9) / 3 = 5, the mean of 2, 4
    // and 9.
    for (int32_t c = 1; c <= nc; ++c) x.Set(c, bp, (wp * x.Get(c, bp) + wq * x.Get(c, bq)) / (wp + wq));
    w(bp) = wp + wq;
    // The last live row fills the gap at bq before hi shrinks. This must follow the merge, which
    // still reads bq; when bq equals hi the row is just copied onto itself.
    for (int32_t c = 1; c <= nc; ++c) x.Set(c, bq, x.Get(c, hi));
    w(bq) = w(hi);
  }

  // Centre m is row LoRow + m - 1 of the merged rows.
  auto row = [&](int32_t m) { return static_cast<int64_t>(LoRow) + m - 1; };
  double sum = 0.0;
  for (int32_t m = 1; m <= NumCenters; ++m) {
    // With a single centre the inner loop finds no partner, so nearest keeps 1e10 and MeanDist
    // becomes its root, 100000.
    double nearest = kNoPair;
    for (int32_t j = 1; j <= NumCenters; ++j)
      if (j != m) nearest = std::min(nearest, x.SqrDist(row(m), row(j)));
    sum += std::sqrt(nearest);
  }
  // Checked before the first output is written, so if the check throws, Centers and MeanDist are
  // unchanged.
  const double mean = guard.Checked(sum / NumCenters);

  for (int32_t m = 1; m <= std::min(NumCenters, Centers.NrOfRows()); ++m)
    for (int32_t c = 1; c <= Centers.NrOfColumns(); ++c) Centers.SetVal(c, m, x.Get(c, row(m)));
  MeanDist = mean;
}

// ------------------------------------------------------------------------ k-means

double kMeansClustering(const TMatrix& Data, int32_t /*Unused1*/, int32_t /*Unused2*/, int32_t NumClusters,
                        int32_t RandomSeed, TMatrix& Centers, TIntVector& Classes, TIntVector& ClusterSizes) {
  const int32_t n = Data.NrOfRows();
  const int32_t K = NumClusters;
  if (n < K)
    RaiseRoutineError<EOrvoMath2Error>(kKMeans, "number of clusters is greater than number of objects");
  if (K < 1) RaiseRoutineError<EOrvoMath2Error>(kKMeans, "number of clusters must be at least 1");
  const TCellCopy x(Data);
  const int32_t nc = x.Cols();
  if (Centers.NrOfColumns() != nc || Centers.NrOfRows() != K) Centers.Resize(nc, K);
  if (Classes.NrOfElem() != n) Classes.Resize(n);
  if (ClusterSizes.NrOfElem() != K) ClusterSizes.Resize(K);

  // Centres, sizes and classes counted from 1 (index 0 unused).
  const auto uk = static_cast<size_t>(K);
  std::vector<std::vector<double>> centre(uk + 1, std::vector<double>(static_cast<size_t>(nc) + 1, 0.0));
  std::vector<int32_t> size(uk + 1, 0);
  // No object belongs to a cluster yet, so the first pass always computes the
  // sizes and the centres, whatever Classes held before the call.
  std::vector<int32_t> cls(static_cast<size_t>(n) + 1, 0);
  if (RandomSeed > 0) rtl::RandSeed = RandomSeed;
  for (int32_t m = 1; m <= K; ++m) {
    // Without a positive seed the first K rows are the start centres, which needs the earlier
    // check that n is not below K. Seeded draws are independent, so two centres may start on the
    // same row.
    const int32_t r = RandomSeed > 0 ? rtl::Random(n) + 1 : m;
    for (int32_t c = 1; c <= nc; ++c) centre[static_cast<size_t>(m)][static_cast<size_t>(c)] = x.Get(c, r);
  }
  auto sqrDist = [&](int32_t r, int32_t m) {
    const auto& z = centre[static_cast<size_t>(m)];
    double s = 0.0;
    for (int32_t c = 1; c <= nc; ++c) {
      const double d = x.Get(c, r) - z[static_cast<size_t>(c)];
      s += d * d;
    }
    return s;
  };

  rtl::TFPGuard guard;
  int32_t passes = 0;
  bool changed = false;
  do {
    ++passes;
    ReportProgress();
    changed = false;
    for (int32_t r = 1; r <= n; ++r) {
      double best = 1.7e308;
      int32_t bm = 1;  // the first centre when no distance is below the start value
      for (int32_t m = 1; m <= K; ++m) {
        const double d2 = sqrDist(r, m);
        // The strict comparison gives a tie to the lower-numbered centre, so of two identical
        // centres the later one stays empty in that pass.
        if (d2 < best) {
          best = d2;
          bm = m;
        }
      }
      if (cls[static_cast<size_t>(r)] != bm) {
        cls[static_cast<size_t>(r)] = bm;
        changed = true;
      }
    }
    // Centres are recomputed only after a change. When a pass changes nothing, they are already
    // the means of the current classes.
    if (changed) {
      std::fill(size.begin(), size.end(), 0);
      for (auto& z : centre) std::fill(z.begin(), z.end(), 0.0);
      for (int32_t r = 1; r <= n; ++r) {
        const auto m = static_cast<size_t>(cls[static_cast<size_t>(r)]);
        ++size[m];
        for (int32_t c = 1; c <= nc; ++c) centre[m][static_cast<size_t>(c)] += x.Get(c, r);
      }
      for (size_t m = 1; m <= uk; ++m)
        if (size[m] > 0)
          for (size_t c = 1; c <= static_cast<size_t>(nc); ++c) centre[m][c] /= size[m];
    }
    guard.Check();
  } while (changed && passes <= 1000 && !AbortMathProc);

  double total = 0.0;
  // The loop above runs at least one pass even if AbortMathProc is already set, so each class
  // number here lies in 1..K.
  for (int32_t r = 1; r <= n; ++r) total += sqrDist(r, cls[static_cast<size_t>(r)]);
  total = guard.Checked(total);

  // Cluster m becomes number newNo[m]: the clusters ranked by size, largest
  // first, by the comb sort of the containers (ties as it leaves them). An
  // aborted run keeps its numbering.
  std::vector<int32_t> order(uk + 1);  // order[k]: the old number at rank k
  for (size_t m = 0; m <= uk; ++m) order[m] = static_cast<int32_t>(m);
  if (!AbortMathProc && K > 1)
    detail::CombSort(
        1, K, K - 1, false,
        [&](int64_t i) { return size[static_cast<size_t>(order[static_cast<size_t>(i)])]; },
        [&](int64_t i, int64_t j) {
          std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
          return true;
        },
        [](int64_t, int64_t) {});
  std::vector<int32_t> newNo(uk + 1, 0);
  // Inverts order. Sizes 2, 7, 4 give order 2, 3, 1, so newNo of old clusters 1, 2, 3 is 3, 1, 2.
  for (size_t k = 1; k <= uk; ++k) newNo[static_cast<size_t>(order[k])] = static_cast<int32_t>(k);

  for (int32_t r = 1; r <= n; ++r) Classes.SetVal(r, newNo[static_cast<size_t>(cls[static_cast<size_t>(r)])]);
  for (size_t k = 1; k <= uk; ++k) {
    const auto m = static_cast<size_t>(order[k]);
    ClusterSizes.SetVal(static_cast<int32_t>(k), size[m]);
    for (int32_t c = 1; c <= nc; ++c)
      Centers.SetVal(c, static_cast<int32_t>(k), centre[m][static_cast<size_t>(c)]);
  }
  // An abort returns before the iteration limit is looked at. In both cases the outputs were
  // filled above, so the caller has the state of the last pass even when the next line throws.
  if (AbortMathProc) return total;
  if (passes > 1000) RaiseRoutineError<EOrvoMath2Error>(kKMeans, "max. number of iterations exceeded");
  return total;
}

double kMeansClustering(const TMatrix& Data, int32_t Unused1, int32_t Unused2, int32_t NumClusters,
                        TMatrix& Centers, TIntVector& Classes) {
  const auto sizes = std::make_unique<TIntVector>(nullptr);
  // Seed 0 selects the first K rows as start centres, so equal data gives equal start values; the
  // sizes are computed and dropped.
  return kMeansClustering(Data, Unused1, Unused2, NumClusters, 0, Centers, Classes, *sizes);
}

// Evaluates a fitted formula and limits the result to 20..INT32_MAX. A = 10000, B = 10, C = 10
// gives 57.65 - 108 - 9.24 - 17.56 + 122.62 = 45.47, so 45.
int32_t kMeansEstimatedSteps(int32_t A, int32_t B, int32_t C) {
  // The products under the roots wrap in 32 bits like the integer arithmetic
  // they were fitted with.
  auto wrapped = [](int32_t a, int32_t b) {
    // Multiplying as unsigned makes the wrap well defined; a signed overflow would not be. 50000 *
    // 50000 becomes -1794967296.
    return static_cast<long double>(
        static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)));
  };
  const long double a = A, c = C;
  const long double steps = 0.18232L * rtl::FSqrt(wrapped(A, B)) - 108.0L - 0.00092427L * a -
                            0.00017557L * a * c + 0.38775L * rtl::FSqrt(wrapped(A, C));
  // The negated comparison also sends NaN to 20, which a plain test for 20 or less would let
  // through to the rounding.
  if (!(steps > 20.0L)) return 20;
  if (steps >= 2147483647.0L) return INT32_MAX;
  return std::max<int32_t>(rtl::Round32(steps), 20);
}

// --------------------------------------------------------------- nearest neighbours

void FindNearestNeighbors(int32_t K, const TMatrix& Data, int32_t LoRow, int32_t HiRow, const TVector& Point,
                          TMatrix& Neighbors, const TRowDistanceFunc& DistFunc) {
  // The cap of 100 keeps K within the 101 list entries.
  K = std::min({K, 100, Data.NrOfRows()});
  const int32_t dims = Point.NrOfElem();
  TNeighbourList list(101);
  {
    rtl::TFPGuard guard;
    // A 64-bit counter lets the loop end even when HiRow is INT32_MAX.
    for (int64_t r = LoRow; r <= HiRow; ++r) {
      const auto row = static_cast<int32_t>(r);
      double d = 0.0;
      if (DistFunc) {
        // A supplied function replaces the Euclidean distance completely; Point is then not read
        // for the distances.
        d = DistFunc(row);
      } else {
        double s = 0.0;
        for (int32_t c = 1; c <= dims; ++c) {
          const double e = Data.GetVal(c, row) - Point.GetVal(c);
          s += e * e;
        }
        d = guard.Checked(std::sqrt(s));
      }
      list.Insert(d, row);
    }
  }
  for (int32_t m = 1; m <= K; ++m) {
    Neighbors.SetVal(1, m, list.Row(m));
    Neighbors.SetVal(2, m, list.Dist(m));
  }
}

// Finds the K rows nearest to Point and combines their Target values in the way WMode selects.
// Estimate and MeanDist are assigned only at the end, so an exception on the way leaves both as
// they were.
void EstimateByKNN(const TMatrix& Data, const TVector& Target, int32_t K, TKnnWMode WMode, double Param,
                   const TVector& Point, double& Estimate, double& MeanDist) {
  K = std::min({K, 100, Data.NrOfRows()});
  // The mean below divides by K.
  if (K < 1) throw rtl::EInvalidOp("Invalid floating point operation");
  const auto nb = std::make_unique<TMatrix>(nullptr);
  nb->Resize(2, K);
  FindNearestNeighbors(K, Data, 1, Data.NrOfRows(), Point, *nb, nullptr);
  std::vector<int32_t> row(static_cast<size_t>(K));
  std::vector<double> dist(static_cast<size_t>(K)), y(static_cast<size_t>(K));
  for (int32_t m = 1; m <= K; ++m) {
    const auto i = static_cast<size_t>(m - 1);
    row[i] = static_cast<int32_t>(nb->GetVal(1, m));
    dist[i] = nb->GetVal(2, m);
    y[i] = Target.GetVal(row[i]);
  }

  rtl::TFPGuard guard;
  double dsum = 0.0;
  for (const double d : dist) dsum += d;
  const double mean = guard.Checked(dsum / K);
  // A mean of 0 means that every neighbour coincides with Point. The small substitute avoids 0 /
  // 0; the scaled distances are then 0 and the Gauss weights all 1, which gives the plain average.
  const double wmean = mean == 0.0 ? 0.001 : mean;
  double result = 0.0;
  switch (WMode) {
    case kwmGauss: {
      double sw = 0.0, swy = 0.0;
      for (size_t i = 0; i < dist.size(); ++i) {
        // Dividing by the mean distance makes Param independent of the data's scale. With Param 1,
        // a neighbour at the mean distance gets weight exp(-1) = 0.37, one at twice that exp(-4) =
        // 0.018.
        const double t = dist[i] * Param / wmean;
        const double w = std::exp(-(t * t));
        sw += w;
        swy += w * y[i];
      }
      result = static_cast<double>(rtl::FDiv(guard.Checked(swy), guard.Checked(sw)));
      break;
    }
    case kwmAverage: {
      double s = 0.0;
      for (const double v : y) s += v;
      result = guard.Checked(s / K);
      break;
    }
    case kwmMedian: {
      const auto v = std::make_unique<TVector>(nullptr);
      v->Resize(K);
      for (int32_t m = 1; m <= K; ++m) v->SetVal(m, y[static_cast<size_t>(m - 1)]);
      double q1 = 0.0, q3 = 0.0;
      v->Quartiles(1, K, q1, result, q3);
      break;
    }
    case kwmLinear: {
      double sw = 0.0, swy = 0.0;
      for (size_t i = 0; i < dist.size(); ++i) {
        // The weight falls to 0 at Param times the mean distance. With Param 2, a neighbour at the
        // mean distance weighs 0.5, and one at twice the mean or beyond is left out; if none
        // remains, the result is 0.
        const double w = 1.0 - static_cast<double>(rtl::FDiv(dist[i] / wmean, Param));
        if (w > 0.0) {
          sw += w;
          swy += w * y[i];
        }
      }
      result = sw > 0.0 ? guard.Checked(swy / sw) : 0.0;
      break;
    }
    case kwmBiQuad: {
      // Columns 1, x_1..x_v, x_1^2..x_v^2, then x_i x_j for i < j.
      const int32_t v = Data.NrOfColumns();
      // For 3 columns this is 1 + 6 + 3 = 10 terms. The count is done in 64 bits because the cross
      // terms grow with the square of the columns.
      const int64_t terms64 = 1 + 2 * int64_t{v} + int64_t{v} * (v - 1) / 2;
      if (terms64 > INT32_MAX) break;  // no design matrix of that width: the solve fails
      const auto terms = static_cast<int32_t>(terms64);
      // Used both for the design rows and for evaluating at Point, so coefficient t always meets
      // the term it was solved for. A change of the term order must stay in this one place.
      auto fillTerms = [v](auto&& x, auto&& put) {
        int32_t t = 1;
        put(t++, 1.0);
        for (int32_t i = 1; i <= v; ++i) put(t++, x(i));
        for (int32_t i = 1; i <= v; ++i) put(t++, x(i) * x(i));
        for (int32_t i = 1; i < v; ++i)
          for (int32_t j = i + 1; j <= v; ++j) put(t++, x(i) * x(j));
      };
      const auto design = std::make_unique<TMatrix>(nullptr);
      const auto rhs = std::make_unique<TVector>(nullptr);
      const auto coef = std::make_unique<TVector>(nullptr);
      design->Resize(terms, K);
      rhs->Resize(K);
      coef->Resize(terms);
      for (int32_t m = 1; m <= K; ++m) {
        const int32_t r = row[static_cast<size_t>(m - 1)];
        fillTerms([&](int32_t i) { return Data.GetVal(i, r); },
                  [&](int32_t t, double value) { design->SetVal(t, m, value); });
        rhs->SetVal(m, y[static_cast<size_t>(m - 1)]);
      }
      bool zeroed = false;
      // If the solve fails, result keeps its 0 and that becomes the estimate.
      if (detail::SingValLinSolve(design.get(), rhs.get(), coef.get(), nullptr, zeroed)) {
        double s = 0.0;
        fillTerms([&](int32_t i) { return Point.GetVal(i); },
                  [&](int32_t t, double value) { s += coef->GetVal(t) * value; });
        result = guard.Checked(s);
      }
      break;
    }
    default:
      // An unknown mode still reports the mean distance but leaves Estimate untouched.
      MeanDist = mean;
      return;
  }
  MeanDist = mean;
  Estimate = result;
}

// ----------------------------------------------------------- agglomerative clustering

int32_t AgglomClustering(rtl::TObject* Sender, TMatrix& Data, TDistMode DistMode, TClusterMethod Method,
                         double FlexAlpha, TIntMatrix& Dendrogram, TVector& MergeDist, TVector& NodePos,
                         const TClusterFeedbackProc& Feedback, const TOnCalcDistanceEvent& OnCalcDist) {
  if (Feedback) Feedback(Sender, ProcStat, 0.0);
  if (FlexAlpha < 0.5) FlexAlpha = 0.5;
  if (FlexAlpha > 1.0) FlexAlpha = 1.0;
  const int32_t n = Data.NrOfRows();
  const auto un = static_cast<size_t>(n);

  // The distance matrix, as the rows of a working copy.
  std::vector<double> D;
  {
    const auto dm = std::make_unique<TMatrix>(nullptr);
    dm->Resize(n, n);
    {
      // The inner block ends right after the calculation, so Data has its own handler back before
      // the results are copied.
      const TDistanceHandlerSwap swap(Data, OnCalcDist);
      Data.CalcDistMat(DistMode, dm.get());
    }
    D.resize(un * un);
    for (int32_t i = 1; i <= n; ++i)
      for (int32_t j = 1; j <= n; ++j)
        D[static_cast<size_t>(i - 1) * un + static_cast<size_t>(j - 1)] = dm->GetVal(i, j);
  }
  auto d = [&](int32_t i, int32_t j) -> double& {
    return D[static_cast<size_t>(i - 1) * un + static_cast<size_t>(j - 1)];
  };

  const int32_t steps = n - 1;
  if (MergeDist.NrOfElem() != steps) MergeDist.Resize(steps);
  if (NodePos.NrOfElem() != 2 * n - 1) NodePos.Resize(2 * n - 1);
  if (Dendrogram.NrOfColumns() != 3 || Dendrogram.NrOfRows() != steps) Dendrogram.Resize(3, steps);
  // Cleared only after the distance matrix is done, so just requests made from here on stop the
  // merging.
  AbortMathProc = false;

  // Per row: the cluster it stands for, its size and whether it is active.
  std::vector<int32_t> ident(un + 1), csize(un + 1, 1);
  std::vector<uint8_t> active(un + 1, 1);
  for (int32_t i = 1; i <= n; ++i) ident[static_cast<size_t>(i)] = i;
  // The merges: the two parts of cluster n + s, and the merge distances.
  std::vector<int32_t> part1(un + 1, 0), part2(un + 1, 0);
  std::vector<double> mdist(un + 1, 0.0);

  rtl::TFPGuard guard;
  for (int32_t s = 1; s <= steps && !AbortMathProc; ++s) {
    ProcStat += 1.0;
    if (Feedback) Feedback(Sender, ProcStat, 100.0 * s / n);
    // The closest active pair; when no distance is below the start value (all
    // huge or NaN) the first active pair is merged.
    double best = static_cast<double>(uc_MaxReal);
    int32_t p = 0, q = 0, firstP = 0, firstQ = 0;
    for (int32_t i = 1; i <= n; ++i) {
      if (!active[static_cast<size_t>(i)]) continue;
      for (int32_t j = i + 1; j <= n; ++j) {
        if (!active[static_cast<size_t>(j)]) continue;
        // At least two rows are active at every step, so this pair is always found and p and q are
        // valid after the fallback below.
        if (firstP == 0) {
          firstP = i;
          firstQ = j;
        }
        if (d(i, j) < best) {
          best = d(i, j);
          p = i;
          q = j;
        }
      }
    }
    if (p == 0) {
      p = firstP;
      q = firstQ;
    }
    // Read before the updates, since Ward and flexible linkage need the distance of the merged
    // pair for every k.
    const double dpq = d(p, q);
    const double np = csize[static_cast<size_t>(p)], nq = csize[static_cast<size_t>(q)];
    for (int32_t k = 1; k <= n; ++k) {
      if (k == p || k == q || !active[static_cast<size_t>(k)]) continue;
      const double dpk = d(p, k), dqk = d(q, k), nk = csize[static_cast<size_t>(k)];
      double dk = 0.0;
      switch (Method) {
        case cmSingleLink:
          dk = std::min(dpk, dqk);
          break;
        case cmCompleteLink:
          dk = std::max(dpk, dqk);
          break;
        case cmWard:
          // With three single rows and distances dpk = 4, dqk = 6, dpq = 2 this gives (8 + 12 - 2)
          // / 3 = 6.
          dk = ((nk + np) * dpk + (nk + nq) * dqk - nk * dpq) / (np + nq + nk);
          break;
        case cmAvgLink:
          dk = (dpk + dqk) / 2.0;
          break;
        case cmFlexLink:
          // At FlexAlpha 0.5 the dpq term vanishes and the result equals average linkage; with 4,
          // 6 and 2, a FlexAlpha of 1 gives 10 - 2 = 8.
          dk = FlexAlpha * (dpk + dqk) + (1.0 - 2.0 * FlexAlpha) * dpq;
          break;
        case cmUpgma:
        default:
          // Weighted by cluster size, unlike average linkage: sizes 3 and 1 with distances 4 and 8
          // give (12 + 8) / 4 = 5 instead of 6.
          dk = (np * dpk + nq * dqk) / (np + nq);
          break;
      }
      // Both halves are kept equal, because the search reads only i < j while the updates read
      // rows p and q at any k.
      d(k, q) = dk;
      d(q, k) = dk;
    }
    guard.Check();
    const auto us = static_cast<size_t>(s);
    part1[us] = ident[static_cast<size_t>(p)];
    part2[us] = ident[static_cast<size_t>(q)];
    mdist[us] = dpq;
    Dendrogram.SetVal(1, s, part1[us]);
    Dendrogram.SetVal(2, s, part2[us]);
    Dendrogram.SetVal(3, s, n + s);
    MergeDist.SetVal(s, dpq);
    // The merged cluster lives on in row q and row p is retired. The parts above must be recorded
    // before ident is overwritten.
    ident[static_cast<size_t>(q)] = n + s;
    csize[static_cast<size_t>(q)] = csize[static_cast<size_t>(p)] + csize[static_cast<size_t>(q)];
    active[static_cast<size_t>(p)] = 0;
  }

  // The vectors are emptied and the dendrogram zeroed so that no half-built tree is returned. A
  // request made during the last merge also ends here.
  if (AbortMathProc) {
    NodePos.Clear();
    MergeDist.Clear();
    Dendrogram.Fill(0);
    return -1;
  }

  // Leaf order: the two parts of the last merge, each cluster unfolded into
  // its second part followed by its first.
  std::vector<double> pos(2 * un, 0.0);
  if (steps < 1) {
    pos[1] = 1.0;
  } else {
    // An explicit stack replaces recursion, so a long chain of merges needs no deep call stack.
    // For n = 3 with merges (1, 2) to 4 and (4, 3) to 5, the leaves are placed in the order 2, 1,
    // 3.
    std::vector<int32_t> pending{part2[static_cast<size_t>(steps)], part1[static_cast<size_t>(steps)]};
    int32_t place = 0;
    while (!pending.empty()) {
      const int32_t id = pending.back();
      pending.pop_back();
      if (id <= n) {
        pos[static_cast<size_t>(id)] = ++place;
      } else {
        const auto st = static_cast<size_t>(id - n);
        pending.push_back(part1[st]);
        pending.push_back(part2[st]);
      }
    }
    for (int32_t s = 1; s <= steps; ++s) {
      const auto us = static_cast<size_t>(s);
      // Both parts of merge s have numbers below n + s, so ascending order finds their positions
      // ready. In the example above, cluster 4 sits at (2 + 1) / 2 = 1.5 and cluster 5 at (1.5 +
      // 3) / 2 = 2.25.
      pos[un + us] = (pos[static_cast<size_t>(part1[us])] + pos[static_cast<size_t>(part2[us])]) / 2.0;
    }
  }
  for (int32_t i = 1; i <= 2 * n - 1; ++i) NodePos.SetVal(i, pos[static_cast<size_t>(i)]);
  return 0;
}

}  // namespace orvo
