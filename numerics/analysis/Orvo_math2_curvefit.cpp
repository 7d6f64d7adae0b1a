// TCurveFit: the pairs, the running sums and the descriptive and rank
// statistics computed from them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "base/Orvo_univconst.h"
#include "numerics/analysis/Orvo_math2.h"
#include "numerics/analysis/Orvo_statis.h"
#include "numerics/elementary/Orvo_math1.h"

namespace orvo {

// Keeps x/y pairs in a two-column matrix together with running sums of their powers, products,
// quotients and logarithms. Entering or removing a pair updates both, so means, standard
// deviations and the correlation come from the sums without another pass over the data.
// Percentiles, quartiles, skewness, kurtosis, the mean angle and the rank measures go back to the
// stored pairs, which occupy rows 1 to FNumData. The concordance counts are computed on first
// request and kept until ClearMarkers drops them, which happens on each entry or removal.
RTL_IMPLEMENT_COMPONENT(TCurveFit, rtl::TComponent)

namespace {

// Reciprocals of values at most this far from 0 are replaced by uc_MaxReal.
constexpr long double kEps = 1e-30L;
// Start values of the extremes.
constexpr double kExtremeStart = 1.7e308;
// Rows added to the pair storage whenever it is full.
constexpr int32_t kCapacityStep = 1000;

}  // namespace

// The matrix must exist before Init runs, because Init fills it with zeros. The object owns FData
// and deletes it in the destructor.
TCurveFit::TCurveFit(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  FData = new TMatrix(nullptr);
  FData->Resize(2, kCapacityStep);
  Init();
}

TCurveFit::~TCurveFit() { delete FData; }

int32_t TCurveFit::Capacity() const noexcept { return FData->NrOfRows(); }

// Marks the cached results as stale without touching their values. For the rank counts this makes
// the next request run BasicRankCounts again.
void TCurveFit::ClearMarkers() noexcept {
  FNatSplineValid = false;
  FSmoothSplineValid = false;
  FRankCountsValid = false;
}

// Resets what AddTerms and AdjustSums accumulate, but not the pairs or FNumData, so the sums can
// be rebuilt from pairs that are already stored. The extremes start crossed, minimum above
// maximum, so that the first ordinary value replaces both.
void TCurveFit::ResetSums() noexcept {
  FSums.fill(0.0L);
  FMinX = kExtremeStart;
  FMinY = kExtremeStart;
  FMaxX = -kExtremeStart;
  FMaxY = -kExtremeStart;
  FFitErrors = TCurveFitErrors();
}

void TCurveFit::Init() {
  ResetSums();
  FNumData = 0;
  FSplineCount1 = 0;
  FSplineCount2 = 0;
  FData->Fill(0.0);
  ClearModelParams();
  ClearMarkers();
  FConcordant = FDiscordant = FTiesY = FTiesX = 0;
}

// The terms of one pair, added (Sign 1) or taken away (Sign -1) under the
// same tests. Only an entry (Sign 1) records FitErrors.
void TCurveFit::AddTerms(long double X, long double Y, long double Sign) {
  // The sign both scales the terms and tells entry from removal. Because a removal takes the same
  // branches for the same values, it takes away exactly the kinds of term that the entry added.
  const bool enter = Sign > 0.0L;
  auto flag = [&](TCurveFitError e) {
    if (enter) FFitErrors.Include(e);
  };
  auto add = [&](TCurveFitSum s, long double term) { FSums[s] += Sign * term; };
  constexpr long double big = uc_MaxReal;

  add(cfsX, X);
  add(cfsY, Y);
  add(cfsX2, X * X);
  add(cfsY2, Y * Y);
  add(cfsDiff, X - Y);
  add(cfsDiff2, (X - Y) * (X - Y));
  add(cfsXY, X * Y);
  add(cfsX2Y, X * X * Y);
  add(cfsXY2, X * Y * Y);
  add(cfsX3, X * X * X);
  add(cfsY3, Y * Y * Y);
  add(cfsX4, X * X * X * X);
  add(cfsY4, Y * Y * Y * Y);

  const bool xZero = std::fabs(X) <= kEps;
  const bool yZero = std::fabs(Y) <= kEps;
  if (yZero) {
    flag(cfeYEQ0);
    add(cfsRecY, big);
    add(cfsRecY2, big * big);
    add(cfsXdivY, big * X);
    if (xZero) {
      flag(cfeXEQ0);
      add(cfsRecXY, big);
    } else {
      add(cfsRecXY, big / X);
    }
  } else {
    add(cfsRecY, 1.0L / Y);
    add(cfsRecY2, 1.0L / (Y * Y));
    add(cfsXdivY, X / Y);
    if (xZero) {
      flag(cfeXEQ0);
      add(cfsRecXY, big / Y);
    } else {
      add(cfsRecXY, (1.0L / X) / Y);
    }
  }

  if (xZero) {
    flag(cfeXEQ0);
    add(cfsRecX, big);
    add(cfsRecX2, big * big);
    add(cfsYdivX, big * Y);
  } else {
    add(cfsRecX, 1.0L / X);
    add(cfsRecX2, 1.0L / (X * X));
    add(cfsYdivX, Y / X);
  }

  // Logarithms exist only for positive values, so a pair with x <= 0 adds nothing to these sums
  // and is recorded as cfeXLE0. For the pair (-2, 3), cfsLnX stays as it was while cfsLnY still
  // gains ln 3. The logarithmic sums can therefore cover fewer pairs than FNumData.
  if (X > 0.0L) {
    const long double lx = std::log(X);
    add(cfsLnX, lx);
    add(cfsLnX2, lx * lx);
    add(cfsYLnX, Y * lx);
    add(cfsXLnX, X * lx);
    add(cfsY2LnX, Y * Y * lx);
    if (!yZero)
      add(cfsLnXdivY, lx / Y);
    else
      flag(cfeYEQ0);
    // The product of logarithms needs both values positive, so it is added here, where x > 0 is
    // already known, and has no counterpart in the y branch below.
    if (Y > kEps)
      add(cfsLnXLnY, lx * std::log(Y));
    else
      flag(cfeYLE0);
  } else {
    flag(cfeXLE0);
  }

  if (Y > 0.0L) {
    const long double ly = std::log(Y);
    add(cfsLnY, ly);
    add(cfsYLnY, Y * ly);
    add(cfsLnY2, ly * ly);
    add(cfsXLnY, X * ly);
    add(cfsX2LnY, X * X * ly);
    if (!xZero)
      add(cfsLnYdivX, ly / X);
    else
      flag(cfeXEQ0);
  } else {
    flag(cfeYLE0);
  }
}

// The extremes can only widen here. They are updated separately from AddTerms because a minimum or
// maximum, unlike a sum, cannot be undone by subtracting a term.
void TCurveFit::AdjustSums(double x, double y) {
  if (x < FMinX) FMinX = x;
  if (x > FMaxX) FMaxX = x;
  if (y < FMinY) FMinY = y;
  if (y > FMaxY) FMaxY = y;
  AddTerms(x, y, 1.0L);
}

// Appends a pair and returns the new count, which is also the 1-based index of that pair. Growth
// relies on Resize keeping the rows already filled. A new pair invalidates the cached results and
// the model parameters alike.
int32_t TCurveFit::EnterStatValue(double x, double y) {
  // Grow first, so that a failing allocation leaves the accumulator as it was.
  if (FData->NrOfRows() < FNumData + 1) FData->Resize(2, FData->NrOfRows() + kCapacityStep);
  AdjustSums(x, y);
  ++FNumData;
  FData->SetVal(1, FNumData, x);
  FData->SetVal(2, FNumData, y);
  ClearMarkers();
  ClearModelParams();
  return FNumData;
}

// Takes the pair's terms out of the sums before its row is overwritten, since they are computed
// from the stored values. Later pairs then move up one row, so their indices drop by one. An index
// outside 1 to FNumData removes nothing, though the markers are still cleared.
void TCurveFit::RemoveStatValue(int32_t Ix) {
  if (Ix >= 1 && Ix <= FNumData) {
    AddTerms(FData->GetVal(1, Ix), FData->GetVal(2, Ix), -1.0L);
    for (int32_t r = Ix; r < FNumData; ++r) {
      FData->SetVal(1, r, FData->GetVal(1, r + 1));
      FData->SetVal(2, r, FData->GetVal(2, r + 1));
    }
    // Rows beyond the pairs stay 0, as after Init.
    FData->SetVal(1, FNumData, 0.0);
    FData->SetVal(2, FNumData, 0.0);
    --FNumData;
  }
  ClearMarkers();
}

// Exchanges the roles of x and y without recomputing the sums: each sum trades places with its
// mirror image. Sums that read the same either way, such as cfsXY, cfsDiff2 and cfsRecXY, are not
// in the table.
void TCurveFit::FlipXY() {
  std::swap(FMinX, FMinY);
  std::swap(FMaxX, FMaxY);
  constexpr std::pair<TCurveFitSum, TCurveFitSum> mirrors[] = {{cfsX, cfsY},
                                                               {cfsX2, cfsY2},
                                                               {cfsX2Y, cfsXY2},
                                                               {cfsX3, cfsY3},
                                                               {cfsX4, cfsY4},
                                                               {cfsRecY, cfsRecX},
                                                               {cfsRecY2, cfsRecX2},
                                                               {cfsXdivY, cfsYdivX},
                                                               {cfsLnX, cfsLnY},
                                                               {cfsLnX2, cfsLnY2},
                                                               {cfsYLnX, cfsXLnY},
                                                               {cfsXLnX, cfsYLnY},
                                                               {cfsLnXdivY, cfsLnYdivX},
                                                               {cfsX2LnY, cfsY2LnX}};
  for (const auto& [a, b] : mirrors) std::swap(FSums[a], FSums[b]);
  // The sum of x - y becomes the sum of y - x, so only its sign changes.
  FSums[cfsDiff] = -FSums[cfsDiff];
  // The records of left-out terms belong to the variables, not to the names x
  // and y: they move with the sums.
  TCurveFitErrors flipped;
  if (FFitErrors.Contains(cfeXLE0)) flipped.Include(cfeYLE0);
  if (FFitErrors.Contains(cfeYLE0)) flipped.Include(cfeXLE0);
  if (FFitErrors.Contains(cfeXEQ0)) flipped.Include(cfeYEQ0);
  if (FFitErrors.Contains(cfeYEQ0)) flipped.Include(cfeXEQ0);
  FFitErrors = flipped;
  for (int32_t r = 1; r <= FNumData; ++r) {
    const double x = FData->GetVal(1, r);
    FData->SetVal(1, r, FData->GetVal(2, r));
    FData->SetVal(2, r, x);
  }
}

// Indices start at 1. An index out of range yields 0.0, which the caller cannot tell from a stored
// zero.
double TCurveFit::GetDataX(int32_t Ix) const {
  return Ix >= 1 && Ix <= FNumData ? FData->GetVal(1, Ix) : 0.0;
}

double TCurveFit::GetDataY(int32_t Ix) const {
  return Ix >= 1 && Ix <= FNumData ? FData->GetVal(2, Ix) : 0.0;
}

// ---------------------------------------------------------------- descriptive statistics

namespace {

double MeanOf(long double s, int32_t n) { return n < 1 ? 0.0 : static_cast<double>(s / n); }

// sqrt(|(S2 - S1^2/n) / (n - 1)|); 0 below 3 values.
double StdDevOf(long double s1, long double s2, int32_t n) {
  if (n < 3) return 0.0;
  // For the values 1, 2, 3 the sums are 6 and 14, giving (14 - 36/3) / 2 = 1. The absolute value
  // keeps the root defined when rounding pushes a nearly zero difference below 0.
  return static_cast<double>(std::sqrt(std::fabs((s2 - s1 * s1 / n) / (n - 1))));
}

}  // namespace

double TCurveFit::GetMeanX() const { return MeanOf(FSums[cfsX], FNumData); }
double TCurveFit::GetMeanY() const { return MeanOf(FSums[cfsY], FNumData); }
double TCurveFit::GetMeanDiff() const { return MeanOf(FSums[cfsDiff], FNumData); }

// The differences are not centred on their mean, unlike in GetStdDevDiff. Differences of 3 and 4
// give sqrt(25/2), about 3.54.
double TCurveFit::GetRMSDiff() const {
  if (FNumData < 1) return 0.0;
  return static_cast<double>(std::sqrt(FSums[cfsDiff2] / FNumData));
}

double TCurveFit::GetStdDevX() const { return StdDevOf(FSums[cfsX], FSums[cfsX2], FNumData); }
double TCurveFit::GetStdDevY() const { return StdDevOf(FSums[cfsY], FSums[cfsY2], FNumData); }
double TCurveFit::GetStdDevDiff() const { return StdDevOf(FSums[cfsDiff], FSums[cfsDiff2], FNumData); }

// The block ends at row FNumData because the spare rows hold zeros that would otherwise count as
// data.
double TCurveFit::PercentileX(double Prob) const {
  return FNumData < 1 ? 0.0 : FData->Percentile(Prob, 1, 1, 1, FNumData);
}

double TCurveFit::PercentileY(double Prob) const {
  return FNumData < 1 ? 0.0 : FData->Percentile(Prob, 2, 1, 2, FNumData);
}

// The results are zeroed first, so they are defined even when there are no pairs and the function
// returns false.
bool TCurveFit::QuartilesX(double& Q1, double& Median, double& Q3) const {
  Q1 = Median = Q3 = 0.0;
  return FNumData >= 1 && FData->Quartiles(1, 1, 1, FNumData, Q1, Median, Q3);
}

bool TCurveFit::QuartilesY(double& Q1, double& Median, double& Q3) const {
  Q1 = Median = Q3 = 0.0;
  return FNumData >= 1 && FData->Quartiles(2, 1, 2, FNumData, Q1, Median, Q3);
}

// What: 0 skewness, 1 kurtosis.
double TCurveFit::ColumnStat(int32_t Col, int32_t What) const {
  if (FNumData < 1) return 0.0;
  double skew = 0.0, kurt = 0.0;
  FData->SkewKurtSample(Col, 1, Col, FNumData, skew, kurt);
  return What == 0 ? skew : kurt;
}

double TCurveFit::GetSkewnessX() const { return ColumnStat(1, 0); }
double TCurveFit::GetSkewnessY() const { return ColumnStat(2, 0); }
double TCurveFit::GetKurtosisX() const { return ColumnStat(1, 1); }
double TCurveFit::GetKurtosisY() const { return ColumnStat(2, 1); }

// Correlation from the centred sums. For (1,2), (2,4), (3,6) these are sxx = 2, syy = 8 and sxy =
// 28 - 6*12/3 = 4, so the result is 4/sqrt(16) = 1. Fewer than 3 pairs, or a column without
// spread, gives 0.
double TCurveFit::GetRxy() const {
  const int32_t n = FNumData;
  if (n < 3 || !(FSums[cfsX2] > 0.0L) || !(FSums[cfsY2] > 0.0L)) return 0.0;
  const long double sxx = FSums[cfsX2] - FSums[cfsX] * FSums[cfsX] / n;
  const long double syy = FSums[cfsY2] - FSums[cfsY] * FSums[cfsY] / n;
  if (sxx == 0.0L || syy == 0.0L) return 0.0;
  return static_cast<double>((FSums[cfsXY] - FSums[cfsX] * FSums[cfsY] / n) /
                             std::sqrt(std::fabs(sxx * syy)));
}

void TCurveFit::CalcStatistics(int32_t& NumData, double& MeanX, double& MeanY, double& StdDevX,
                               double& StdDevY, double& MeanDiff, double& StdDevDiff, double& Rxy) const {
  // Every output gets a value, even with no pairs. With 1 or 2 pairs only the means and the count
  // are filled in.
  MeanX = MeanY = StdDevX = StdDevY = MeanDiff = StdDevDiff = Rxy = 0.0;
  NumData = FNumData;
  if (FNumData >= 1) {
    MeanX = GetMeanX();
    MeanY = GetMeanY();
    MeanDiff = GetMeanDiff();
  }
  if (FNumData >= 3) {
    StdDevX = GetStdDevX();
    StdDevY = GetStdDevY();
    StdDevDiff = GetStdDevDiff();
    Rxy = GetRxy();
  }
}

// Averages directions by adding unit vectors, so that angles on either side of 0 do not average to
// the opposite direction. Columns other than 1 and 2, and an empty set, give 0.
double TCurveFit::CalcMeanDegrees(int32_t Col) const {
  if (Col != 1 && Col != 2) return 0.0;
  constexpr long double rad = 3.14159265358979323846264338327950288L / 180.0L;
  long double s = 0.0L, c = 0.0L;
  for (int32_t r = 1; r <= FNumData; ++r) {
    const long double v = FData->GetVal(Col, r) * rad;
    s += std::sin(v);
    c += std::cos(v);
  }
  // A cosine sum of exactly 0 takes the limits of the quadrant rule: 90 or
  // 270 degrees, and 0 when the sine sum vanishes too.
  if (c == 0.0L) return s > 0.0L ? 90.0 : (s < 0.0L ? 270.0 : 0.0);
  // The arctangent covers only -90 to 90 degrees, so the signs of the sums choose the quadrant. A
  // mean direction of 185 has both sums negative and an arctangent of 5, giving 180 + 5; a
  // direction of 350 gives -10, hence 360 - 10.
  const long double a = std::atan(s / c) / rad;
  if (c < 0.0L) return static_cast<double>(180.0L + a);
  if (s < 0.0L) return static_cast<double>(360.0L + a);
  return static_cast<double>(a);
}

// ---------------------------------------------------------------- rank statistics

void TCurveFit::BasicRankCounts() {
  // Compares each pair with every later one, so the work grows with the square of FNumData. With
  // fewer than 3 pairs all counts stay 0, yet they are still marked valid.
  FConcordant = FDiscordant = FTiesY = FTiesX = 0;
  if (FNumData >= 3) {
    for (int32_t i = 1; i < FNumData; ++i) {
      const double xi = FData->GetVal(1, i), yi = FData->GetVal(2, i);
      for (int32_t j = i + 1; j <= FNumData; ++j) {
        const double dx = xi - FData->GetVal(1, j);
        const double dy = yi - FData->GetVal(2, j);
        const double d = dx * dy;
        if (d > 0.0) {
          ++FConcordant;
        } else if (d < 0.0) {
          ++FDiscordant;
        } else {
          // A zero product means a tie. If only y is tied, dx is nonzero and FTiesY grows; if only
          // x is tied, FTiesX grows. Two pairs equal in both variables add to neither.
          if (dx != 0.0) ++FTiesY;
          if (dy != 0.0) ++FTiesX;
        }
      }
    }
  }
  FRankCountsValid = true;
}

int64_t TCurveFit::Concordant() {
  if (!FRankCountsValid) BasicRankCounts();
  return FConcordant;
}

int64_t TCurveFit::Discordant() {
  if (!FRankCountsValid) BasicRankCounts();
  return FDiscordant;
}

int64_t TCurveFit::TiesY() {
  if (!FRankCountsValid) BasicRankCounts();
  return FTiesY;
}

int64_t TCurveFit::TiesX() {
  if (!FRankCountsValid) BasicRankCounts();
  return FTiesX;
}

double TCurveFit::KendallsTau(double& Prob) {
  if (!FRankCountsValid) BasicRankCounts();
  const long double cd = static_cast<long double>(FConcordant + FDiscordant);
  // Ties enlarge the denominator. For (1,1), (2,2), (3,2) there are 2 concordant comparisons and 1
  // tie in y, so tau = 2/sqrt(3*2), about 0.816.
  const long double den = std::sqrt((cd + FTiesY) * (cd + FTiesX));
  if (den == 0.0L) {
    Prob = 0.0;
    return 0.0;
  }
  const long double n = FNumData;
  const long double tau = (FConcordant - FDiscordant) / den;
  // A nonzero den implies at least 3 pairs, so n - 1 cannot be 0 here. The divisor is the standard
  // error of tau when the variables are unrelated; for n = 10 it is sqrt(50/810), about 0.248.
  const long double z = std::fabs(tau) / std::sqrt((4.0L * n + 10.0L) / (9.0L * n * (n - 1.0L)));
  Prob = 1.0 - ErfApprox(static_cast<double>(z / std::sqrt(2.0L)));
  return static_cast<double>(tau);
}

double TCurveFit::GetKruskalGamma() {
  if (!FRankCountsValid) BasicRankCounts();
  // Ties are left out altogether, unlike in KendallsTau: 2 concordant and 1 discordant give 1/3
  // however many ties there are.
  const int64_t cd = FConcordant + FDiscordant;
  if (cd == 0) return 0.0;
  return static_cast<double>(static_cast<long double>(FConcordant - FDiscordant) / cd);
}

namespace {

// Ranks the sorted key column Key (rows 1..n) into column RankCol: positions
// 1..n, each run of equal keys sharing its mean position. Returns the tie
// term, the sum of (t^2 - 1) t / 12 over the runs of t >= 2.
long double RankColumn(TMatrix& m, int32_t Key, int32_t RankCol, int32_t n) {
  // Equal keys must be adjacent, hence the need for a sorted column. Keys 5, 7, 7, 9 get ranks 1,
  // 2.5, 2.5, 4, and the run of two contributes (4 - 1)*2/12 = 0.5 to the tie term.
  long double ties = 0.0L;
  int32_t first = 1;
  while (first <= n) {
    int32_t last = first;
    while (last < n && m.GetVal(Key, last + 1) == m.GetVal(Key, first)) ++last;
    const double rank = (static_cast<double>(first) + static_cast<double>(last)) / 2.0;
    for (int32_t r = first; r <= last; ++r) m.SetVal(RankCol, r, rank);
    const long double t = last - first + 1;
    if (t >= 2.0L) ties += (t * t - 1.0L) * t / 12.0L;
    first = last + 1;
  }
  return ties;
}

}  // namespace

double TCurveFit::GetSpearman() const {
  const int32_t n = FNumData;
  if (n < 3) return 0.0;
  // Sorting happens in a copy, so the stored pairs keep their order of entry.
  auto work = std::make_unique<TMatrix>(nullptr);
  work->Resize(4, n);
  for (int32_t r = 1; r <= n; ++r) {
    work->SetVal(1, r, FData->GetVal(1, r));
    work->SetVal(2, r, FData->GetVal(2, r));
  }
  work->SortRows(1, true, 1, 1, 4, n);
  const long double tx = RankColumn(*work, 1, 3, n);
  // The second sort covers all 4 columns, so the x ranks in column 3 travel with their pairs. Both
  // ranks of a pair then stand in the same row when the differences are taken.
  work->SortRows(2, true, 1, 1, 4, n);
  const long double ty = RankColumn(*work, 2, 4, n);

  auto d = std::make_unique<TKahanSum>(nullptr);
  for (int32_t r = 1; r <= n; ++r) {
    const double diff = work->GetVal(3, r) - work->GetVal(4, r);
    d->Add(diff * diff);
  }
  const long double D = d->Sum();
  const long double nn = n;
  const long double n3 = nn * (nn * nn - 1.0L);
  // Without ties the short formula is enough: x ranks 1, 2, 3 against y ranks 1, 3, 2 give D = 2
  // and n3 = 24, so 1 - 12/24 = 0.5.
  if (tx == 0.0L && ty == 0.0L) return static_cast<double>(1.0L - 6.0L * D / n3);
  // A tie term reaches n3/12 only when all values of that column are equal. The denominator below
  // would then be 0, so the result is set to 0.
  if (12.0L * tx == n3 || 12.0L * ty == n3) return 0.0;
  return static_cast<double>((n3 - 6.0L * (D + tx + ty)) / std::sqrt((n3 - 12.0L * tx) * (n3 - 12.0L * ty)));
}

}  // namespace orvo
