// TMemBasedLearner: roles, column statistics, distances, neighbour lists,
// the local models and the neighbour contingency table.
#include "numerics/analysis/Orvo_membl.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "numerics/analysis/Orvo_math2.h"
#include "numerics/elementary/Orvo_calcora_startup_internal.h"
#include "numerics/elementary/Orvo_math1.h"
#include "numerics/elementary/Orvo_openarrays.h"
#include "platform/rtl_math.h"
#include "platform/rtl_sysutils.h"

namespace orvo {

RTL_IMPLEMENT_COMPONENT(TMemBasedLearner, rtl::TComponent)

namespace detail {
void MemblStartup() { AbortMathProc = false; }
void MemblShutdown() {}
}  // namespace detail

namespace {

// A sorted list of the nearest rows: ascending distances; among equal
// distances the row entered later stands first; the farthest drops out.
struct TNeighbourList {
  // Slots that receive no row keep UnfilledDist and row 0, so readers of a list with fewer entries
  // than MaxNeighbours must expect both.
  TDoubleArray Dist = TDoubleArray(TMemBasedLearner::MaxNeighbours, TMemBasedLearner::UnfilledDist);
  TIntArray Rows = TIntArray(TMemBasedLearner::MaxNeighbours, 0);

  void Add(double d, int32_t row) {
    // The position returned for the distance is reused for the row number, which keeps both arrays
    // in step; a negative position means the distance did not make the list. Rows 4 and 7 at
    // distances 1 and 2, followed by row 9 at 2, give the order 4, 9, 7.
    const int32_t p = SortIntoArray(std::span<double>(Dist), d, true, true);
    if (p >= 0) InsertIntoArray(std::span<int32_t>(Rows), row, p);
  }
};

// Least squares fit of y on the columns of X (X[j][i], column j, case i) by
// the normal equations, solved with partial pivoting. False when the system
// is (numerically) singular or the solution is not finite.
bool LinearRegression(const std::vector<std::vector<double>>& X, const std::vector<double>& y,
                      std::vector<double>& b) {
  const std::size_t p = X.size();
  const std::size_t n = y.size();
  // The extra column holds the right-hand side X'y, so row swaps and eliminations act on it
  // together with X'X.
  std::vector<std::vector<double>> A(p, std::vector<double>(p + 1, 0.0));
  for (std::size_t r = 0; r < p; ++r) {
    for (std::size_t c = 0; c < p; ++c) {
      double s = 0.0;
      for (std::size_t i = 0; i < n; ++i) s += X[r][i] * X[c][i];
      A[r][c] = s;
    }
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i) s += X[r][i] * y[i];
    A[r][p] = s;
  }
  double scale = 0.0;
  for (std::size_t r = 0; r < p; ++r) scale = std::max(scale, std::fabs(A[r][r]));
  // The negated comparison rejects NaN as well as zero, and p = 0 also ends here.
  if (!(scale > 0.0) || !std::isfinite(scale)) return false;
  for (std::size_t c = 0; c < p; ++c) {
    std::size_t piv = c;
    for (std::size_t r = c + 1; r < p; ++r)
      if (std::fabs(A[r][c]) > std::fabs(A[piv][c])) piv = r;
    // The limit is relative to the largest diagonal entry, so multiplying all columns by one
    // factor does not change the verdict. Two identical columns leave a second pivot of about 0
    // and fail.
    if (!(std::fabs(A[piv][c]) > 1e-12 * scale)) return false;
    std::swap(A[piv], A[c]);
    // Elimination runs above the pivot as well as below it, leaving a diagonal system; each
    // coefficient then needs one division and no back-substitution.
    for (std::size_t r = 0; r < p; ++r) {
      if (r == c) continue;
      const double f = A[r][c] / A[c][c];
      if (f == 0.0) continue;
      for (std::size_t k = c; k <= p; ++k) A[r][k] -= f * A[c][k];
    }
  }
  b.assign(p, 0.0);
  for (std::size_t r = 0; r < p; ++r) {
    b[r] = A[r][p] / A[r][r];
    // On this exit b is partly filled, so callers may use it only after a true result.
    if (!std::isfinite(b[r])) return false;
  }
  return true;
}

}  // namespace

TMemBasedLearner::TMemBasedLearner(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  // The table is held by a smart pointer until the second allocation has succeeded, so an
  // exception there does not leak it. Afterwards the learner owns both objects and the destructor
  // deletes them.
  auto data = std::make_unique<TDataTable>(nullptr);
  FVarStats = new TMatrix(nullptr);
  FModelData = data.release();
  HookModelData();
}

TMemBasedLearner::~TMemBasedLearner() {
  // The table goes first because its OnChange handler writes to FVarStats, which must still exist
  // as long as the table does.
  delete FModelData;
  delete FVarStats;
}

void TMemBasedLearner::HookModelData() {
  // The handlers belong to the table object and capture this learner, so a different table in
  // FModelData has to be hooked again.
  FModelData->OnChange = [this](rtl::TObject* Sender) { DataTableChanged(Sender); };
  FModelData->OnPercentDone = [this](rtl::TObject* Sender, int32_t Percent) { PercDone(Sender, Percent); };
}

void TMemBasedLearner::SetNumNearestNb(int32_t Value) {
  // With 150 rows a request for 200 becomes 150 and then MaxNeighbours; an empty table gives 1.
  // The row count is that of the moment of the call, and ApplyModel tests k against the rows
  // again.
  FNumNearestNb = std::clamp(std::min(Value, FModelData->NrOfRows()), 1, MaxNeighbours);
}

TMBLVarType TMemBasedLearner::GetVarType(int32_t Col) const noexcept {
  if (Col < 1 || Col > FModelData->NrOfColumns()) return mblVarIgnore;
  const int32_t a = FModelData->GetColAttrib(Col);
  // Any other attribute value is neither independent nor target.
  if (a == mblVarIndep) return mblVarIndep;
  if (a == mblVarTarget) return mblVarTarget;
  return mblVarIgnore;
}

void TMemBasedLearner::SetVarType(int32_t Col, TMBLVarType VarType) {
  if (Col < 1 || Col > FModelData->NrOfColumns()) return;
  FModelData->SetColAttrib(Col, VarType);
}

void TMemBasedLearner::SetAllVars(TMBLVarType VarType) {
  for (int32_t c = 1; c <= FModelData->NrOfColumns(); ++c) FModelData->SetColAttrib(c, VarType);
}

int32_t TMemBasedLearner::CountIndependentVars() const noexcept {
  int32_t n = 0;
  // The attribute is compared with the plain number 1, and with 2 for targets, as CalcDist and
  // ApplyModel also do; the roles must keep these numbers.
  for (int32_t c = 1; c <= FModelData->NrOfColumns(); ++c) n += FModelData->GetColAttrib(c) == 1 ? 1 : 0;
  return n;
}

int32_t TMemBasedLearner::CountTargetVars() const noexcept {
  int32_t n = 0;
  for (int32_t c = 1; c <= FModelData->NrOfColumns(); ++c) n += FModelData->GetColAttrib(c) == 2 ? 1 : 0;
  return n;
}

// Refreshes the figures that standardized distances and the majority model read. FVarStats has one
// column per data column, with mean, variance, minimum and maximum in rows 1 to 4. A change event
// rescans the whole table, so its cost grows with the table size.
void TMemBasedLearner::DataTableChanged(rtl::TObject*) {
  const int32_t nc = FModelData->NrOfColumns();
  const int32_t nr = FModelData->NrOfRows();
  FVarStats->Resize(nc, 4);
  const TMatrix* m = FModelData->DataMatrix();
  for (int32_t c = 1; c <= nc; ++c) {
    double mean = 0.0, var = 0.0, mn = 0.0, mx = 0.0;
    m->MeanVar(c, 1, c, nr, mean, var);
    m->MinMax(c, 1, c, nr, mn, mx);
    FVarStats->SetVal(c, 1, mean);
    FVarStats->SetVal(c, 2, var);
    FVarStats->SetVal(c, 3, mn);
    FVarStats->SetVal(c, 4, mx);
  }
}

void TMemBasedLearner::PercDone(rtl::TObject*, int32_t Percent) {
  if (OnPercentDone) OnPercentDone(this, Percent);
}

// Compares a case with a table row over the independent columns only; Data is indexed by table
// column, so column c is element c - 1. Differences of 3 and 4 give 7 in Manhattan mode and 5
// otherwise.
double TMemBasedLearner::CalcDist(const TDoubleArray& Data, int32_t Row) const {
  const int32_t nc = FModelData->NrOfColumns();
  double sum = 0.0;
  for (int32_t c = 1; c <= nc; ++c) {
    if (FModelData->GetColAttrib(c) != 1) continue;
    // A short case array contributes 0.0 for its missing columns.
    double a = static_cast<std::size_t>(c - 1) < Data.size() ? Data[static_cast<std::size_t>(c - 1)] : 0.0;
    double b = FModelData->GetElem(c, Row);
    if (ScalingMode == mblStandardized) {
      const double m = FVarStats->GetVal(c, 1);
      const double s = std::sqrt(std::fabs(FVarStats->GetVal(c, 2)));
      // With mean 10 and deviation 2, the values 14 and 8 become 2 and -1, a difference of 3. A
      // column without spread is not divided, which avoids a division by zero.
      if (s != 0.0) {
        a = (a - m) / s;
        b = (b - m) / s;
      } else {
        a -= m;
        b -= m;
      }
    }
    if (DistMode == mblDistManhattan)
      sum += std::fabs(a - b);
    else
      sum += (a - b) * (a - b);
  }
  return DistMode == mblDistManhattan ? sum : std::sqrt(sum);
}

// Computes the distance for every ordered pair of rows, so the time grows with the square of the
// row count. Index k - 1 of the outer arrays holds the k-th entry of the lists and the inner index
// is the row less one.
void TMemBasedLearner::CalcNNOfModelData() {
  const int32_t nr = FModelData->NrOfRows();
  TInt2DArray index(MaxNeighbours, TIntArray(static_cast<std::size_t>(nr), 0));
  TDouble2DArray dist(MaxNeighbours, TDoubleArray(static_cast<std::size_t>(nr), 0.0));
  TDoubleArray work;
  for (int32_t i = 1; i <= nr; ++i) {
    TNeighbourList list;
    FModelData->CopyDataRowToArray(i, work);
    for (int32_t j = 1; j <= nr; ++j) list.Add(CalcDist(work, j), j);
    for (int32_t k = 0; k < MaxNeighbours; ++k) {
      index[static_cast<std::size_t>(k)][static_cast<std::size_t>(i - 1)] =
          list.Rows[static_cast<std::size_t>(k)];
      dist[static_cast<std::size_t>(k)][static_cast<std::size_t>(i - 1)] =
          list.Dist[static_cast<std::size_t>(k)];
    }
  }
  // The members are replaced only when the new arrays are complete. DataTableChanged does not
  // clear them, so they describe the table as it was at this call.
  FNNIndex = std::move(index);
  FNNDist = std::move(dist);
}

int32_t TMemBasedLearner::GetkNNofModelData(int32_t k, int32_t Row) const noexcept {
  // Before the first calculation FNNIndex is empty, so the test on k fails first and FNNIndex[0]
  // is not read. A valid slot without a neighbour returns 0, which differs from the -1 for bad
  // arguments.
  if (k < 1 || k > static_cast<int32_t>(FNNIndex.size()) || Row < 1 ||
      Row > static_cast<int32_t>(FNNIndex[0].size()))
    return -1;
  return FNNIndex[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(Row - 1)];
}

double TMemBasedLearner::GetkNNDistofModelData(int32_t k, int32_t Row) const noexcept {
  if (k < 1 || k > static_cast<int32_t>(FNNDist.size()) || Row < 1 ||
      Row > static_cast<int32_t>(FNNDist[0].size()))
    return -1.0;
  return FNNDist[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(Row - 1)];
}

int32_t TMemBasedLearner::CalcContingencyTable(int32_t Col, int32_t NumNb, TInt2DArray& ContTable) {
  const int32_t nc = FModelData->NrOfColumns();
  const int32_t nr = FModelData->NrOfRows();
  if (Col < 0 || Col > nc) return -1;
  if (Col == 0) return -2;
  const TMScaleType scale = FModelData->GetMScaleType(Col);
  if (scale != stNominal && scale != stOrdinal) return -2;
  double dmin = 0.0, dmax = 0.0;
  FModelData->MinMaxOfValidCells(Col, 1, Col, nr, dmin, dmax);
  // The limits keep both Round32 results and their difference within int32_t: the largest L is
  // 2,000,000,001. They must be tested before the conversion.
  if (!std::isfinite(dmin) || !std::isfinite(dmax) || dmin < -1e9 || dmax > 1e9) return -3;
  const int32_t lmin = rtl::Round32(dmin);
  const int32_t lmax = rtl::Round32(dmax);
  const int32_t L = lmax - lmin + 1;
  int32_t status = 0;
  if (lmin < 1) status = -4;
  // This test comes second and so overrides -4: a column whose sole level is 0 gives -3. The
  // failure returns leave ContTable untouched.
  if (L > 100 || L < 2) status = -3;
  if (status != 0) return status;
  // The neighbour lists hold 99 neighbours besides the row itself, and only
  // rows - 1 of them are real rows.
  NumNb = std::clamp(NumNb, 0, std::min(MaxNeighbours - 1, nr - 1));

  CalcNNOfModelData();
  // The extra row and column, at index L, take the sums; the grand total sits in their common
  // corner.
  ContTable.assign(static_cast<std::size_t>(L + 1), TIntArray(static_cast<std::size_t>(L + 1), 0));
  FillArray(ContTable, 0);
  // Levels are placed from the smallest one present, so a column whose levels
  // start above 1 is still counted whole. Excluded or empty cells may hold a
  // level outside the valid cells' range: such pairs are not counted.
  auto level = [&](int32_t row) -> int32_t {
    const double v = FModelData->GetElem(Col, row);
    // The comparison precedes the conversion, so NaN and huge values yield -1 and do not reach
    // Round32. For levels 3 to 5, a 3 maps to 0, a 5 to 2 and a 7 to -1.
    if (!(v > lmin - 1.0 && v < lmax + 1.0)) return -1;
    const int32_t x = rtl::Round32(v) - lmin;
    return x >= 0 && x < L ? x : -1;
  };
  for (int32_t k = 1; k <= NumNb; ++k) {
    for (int32_t r = 1; r <= nr; ++r) {
      const int32_t nb = FNNIndex[static_cast<std::size_t>(k)][static_cast<std::size_t>(r - 1)];
      if (nb < 1 || nb > nr) continue;
      const int32_t a = level(r), b = level(nb);
      if (a < 0 || b < 0) continue;
      // The first index is the row's own level and the second its neighbour's, so the table need
      // not be symmetric.
      ++ContTable[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
    }
  }
  const auto uL = static_cast<std::size_t>(L);
  for (std::size_t a = 0; a < uL; ++a) {
    int32_t s = 0;
    for (std::size_t b = 0; b < uL; ++b) s += ContTable[a][b];
    ContTable[a][uL] = s;
  }
  for (std::size_t b = 0; b < uL; ++b) {
    int32_t s = 0;
    for (std::size_t a = 0; a < uL; ++a) s += ContTable[a][b];
    ContTable[uL][b] = s;
  }
  int32_t total = 0;
  for (std::size_t b = 0; b < uL; ++b) total += ContTable[uL][b];
  // The total is the number of pairs counted, at most nr times NumNb; skipped pairs make it
  // smaller.
  ContTable[uL][uL] = total;
  return 0;
}

// Estimates the target columns of one case from its nearest rows and writes them into Data, whose
// other elements keep their values on success. Data needs one element per table column; a wrong
// length returns -3 without firing OnModelApplied.
int32_t TMemBasedLearner::ApplyModel(TDoubleArray& Data, int32_t LeaveOut, int32_t Tag) {
  const int32_t nc = FModelData->NrOfColumns();
  const int32_t nr = FModelData->NrOfRows();
  if (static_cast<int64_t>(Data.size()) != nc) {
    std::fill(Data.begin(), Data.end(), 0.0);
    return -3;
  }
  TNeighbourList list;
  auto fit = std::make_unique<TCurveFit>(nullptr);
  fit->Init();
  for (int32_t j = 1; j <= nr; ++j) {
    // Leaving a row out allows a table row to be estimated from the others; a number outside 1 to
    // nr leaves none out.
    if (j == LeaveOut) continue;
    const double d = CalcDist(Data, j);
    // The fit object gathers the distances of all compared rows, not just the k nearest, to supply
    // the width s of the Gaussian weights.
    fit->EnterStatValue(d, d);
    list.Add(d, j);
  }
  // A k outside 1..100 (only a model file can bring one) is taken at the
  // nearer bound.
  const int32_t k = std::clamp(FNumNearestNb, 1, MaxNeighbours);
  int32_t status = 0;
  // More rows than k are required, so k real neighbours remain even with one row left out: ten
  // rows allow k = 9 but not 10.
  if (k >= nr) {
    std::fill(Data.begin(), Data.end(), 0.0);
    status = -2;
  } else {
    const double s = fit->GetStdDevX();
    const auto uk = static_cast<std::size_t>(k);
    TIntArray rows(list.Rows.begin(), list.Rows.begin() + k);
    TDoubleArray dist(list.Dist.begin(), list.Dist.begin() + k);
    for (int32_t t = 1; t <= nc; ++t) {
      if (FModelData->GetColAttrib(t) != 2) continue;
      TDoubleArray v(uk);
      for (std::size_t i = 0; i < uk; ++i) v[i] = FModelData->GetElem(t, rows[i]);
      double mean = 0.0;
      for (double x : v) mean += x;
      mean /= static_cast<double>(k);
      // The mean is the starting estimate, kept by a model that cannot do better and by an
      // unlisted LocalModel value.
      double est = mean;
      switch (LocalModel) {
        case mblLMWgtGauss: {
          // With no spread of the distances the weights are undefined; the
          // plain mean (equal weights) stands in.
          if (s > 0.0) {
            double sw = 0.0, swv = 0.0;
            for (std::size_t i = 0; i < uk; ++i) {
              // A neighbour at distance 0 weighs 1 and one at distance s about 0.37. If all
              // weights underflow to 0, the mean stays.
              const double w = std::exp(-(dist[i] / s) * (dist[i] / s));
              sw += w;
              swv += w * v[i];
            }
            if (sw > 0.0 && std::isfinite(swv / sw)) est = swv / sw;
          }
          break;
        }
        case mblLMMajority: {
          const double sigma = std::sqrt(std::fabs(FVarStats->GetVal(t, 2)));
          if (sigma == 0.0) {
            est = FModelData->GetElem(t, 1);
          } else {
            int32_t best = -1;
            std::size_t winner = 0;
            for (std::size_t i = 0; i < uk; ++i) {
              int32_t count = 0;
              // A neighbour scores the values within one standard deviation of its own, itself
              // included. With sigma 0.5 the values 1, 1, 2, 2, 2 score 2, 2, 3, 3, 3, so the
              // estimate is 2; the strict comparison gives ties to the nearer neighbour.
              for (std::size_t j = 0; j < uk; ++j) count += std::fabs(v[i] - v[j]) < sigma ? 1 : 0;
              if (count > best) {
                best = count;
                winner = i;
              }
            }
            est = v[winner];
          }
          break;
        }
        case mblLMRegress: {
          std::vector<int32_t> indep;
          for (int32_t c = 1; c <= nc; ++c)
            if (FModelData->GetColAttrib(c) == 1) indep.push_back(c);
          const std::size_t p = indep.size();
          // The last column stays at 1 and gives the intercept b[p]. With fewer neighbours than
          // coefficients the system is singular and the mean is used.
          std::vector<std::vector<double>> X(p + 1, std::vector<double>(uk, 1.0));
          for (std::size_t j = 0; j < p; ++j)
            for (std::size_t i = 0; i < uk; ++i) X[j][i] = FModelData->GetElem(indep[j], rows[i]);
          std::vector<double> b;
          if (LinearRegression(X, v, b)) {
            est = b[p];
            // Targets overwritten earlier in the loop do not disturb this sum, since it reads
            // independent columns and a column has a single role.
            for (std::size_t j = 0; j < p; ++j) est += b[j] * Data[static_cast<std::size_t>(indep[j] - 1)];
          } else {
            // The neighbours' mean stands in for a failed regression.
            status = -1;
          }
          break;
        }
        default:
          break;
      }
      Data[static_cast<std::size_t>(t - 1)] = est;
    }
  }
  // The callback runs after Data is final, also for status -2, and receives the full lists of
  // MaxNeighbours entries rather than the first k.
  if (OnModelApplied) OnModelApplied(this, Tag, list.Rows, list.Dist, status);
  return status;
}

}  // namespace orvo
