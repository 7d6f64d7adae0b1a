// Association and agreement (Pearson's correlation and its test, Fisher's
// exact test, Goodman and Kruskal's lambda, the adjusted Rand index, the
// Gini coefficient) and estimation (Theil-Sen line, Akaike's criterion, the
// normal confidence interval, percentiles of an array range, an adaptive
// kernel density estimate).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/Orvo_univconst.h"
#include "numerics/analysis/Orvo_statis.h"
#include "numerics/containers/Orvo_vector.h"
#include "numerics/elementary/Orvo_math1.h"
#include "numerics/elementary/Orvo_openarrays.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

using Ext = long double;

// The first column sets the expected length. An empty outer array skips the loop and counts as
// rectangular, so IsContTab tests the sizes before relying on this.
bool IsRectangular(const TInt2DArray& a) {
  for (const TIntArray& col : a)
    if (col.size() != a[0].size()) return false;
  return true;
}

// A table with margins that has at least one inner cell.
bool IsContTab(const TInt2DArray& t) { return t.size() >= 2 && t[0].size() >= 2 && IsRectangular(t); }

// x (x - 1) / 2, exact.
int64_t Pairs(int64_t x) { return x * (x - 1) / 2; }

// Median of the residuals y - slope x by PercentileArray at 50 %.
double InterceptFor(const TDoubleArray& X, const TDoubleArray& Y, double slope) {
  // X is indexed by the length of Y, so the caller must already have checked that the two arrays
  // match in size.
  rtl::TFPGuard guard;
  TDoubleArray res(Y.size());
  for (size_t i = 0; i < Y.size(); ++i)
    res[i] = static_cast<double>(static_cast<Ext>(Y[i]) - static_cast<Ext>(slope) * static_cast<Ext>(X[i]));
  guard.Check();
  return PercentileArray(50.0, res);
}

}  // namespace

// ---- correlation ----

int32_t PearsonCorrCoeff(const TDoubleArray& X, const TDoubleArray& Y, double& r) {
  // On either error return r is left as the caller had it; from here on a zero return can also
  // mean r = 0 because a column has no spread.
  if (X.size() != Y.size()) return -2;
  if (X.size() < 3) return -1;
  r = 0.0;
  rtl::TFPGuard guard;
  Ext sx = 0.0L, sy = 0.0L, sxx = 0.0L, syy = 0.0L, sxy = 0.0L;
  for (size_t i = 0; i < X.size(); ++i) {
    const Ext x = X[i];
    const Ext y = Y[i];
    sx += x;
    sy += y;
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
  }
  const Ext n = static_cast<Ext>(X.size());
  double result = 0.0;
  // An all-zero column is ruled out here, a constant one below when its centred sum of squares is
  // zero. Both would otherwise put zero under the root.
  if (sxx > 0.0L && syy > 0.0L) {
    const Ext qx = sxx - sx * sx / n;
    const Ext qy = syy - sy * sy / n;
    // Rounding can push a tiny qx or qy below zero, and the absolute value keeps the root real.
    // Rounding can also leave the quotient slightly outside -1 to 1.
    if (qx != 0.0L && qy != 0.0L)
      result = static_cast<double>((sxy - sx * sy / n) / std::sqrt(std::fabs(qx * qy)));
  }
  guard.Check();
  r = result;
  return 0;
}

// Tests whether the correlation differs from Rho by Fisher-style standardising of r - Rho to a t
// value with n - 2 degrees of freedom. On an error p is not written, though r may already hold the
// coefficient.
int32_t CorrTest(const TDoubleArray& X, const TDoubleArray& Y, double Rho, double& r, double& p) {
  int32_t result = PearsonCorrCoeff(X, Y, r);
  // A bad Rho takes precedence over the size errors from PearsonCorrCoeff. NaN needs its own test
  // because both comparisons are false for it.
  if (Rho < -1.0 || Rho > 1.0 || std::isnan(Rho)) result = -3;
  if (result != 0) return result;
  const auto df = static_cast<int32_t>(X.size()) - 2;
  const Ext rr = r;
  const Ext rho = Rho;
  // A perfect correlation would make the denominator of t zero, so it is settled here; >= also
  // covers an r that rounding pushed past 1.
  if (rr * rr >= 1.0L && r != Rho) {
    p = 0.0;
    return 0;
  }
  // Equality means t = 0. Handling it early also covers r = Rho = 1 or -1, where the formula below
  // would be 0/0.
  if (r == Rho) {
    p = 1.0 - tDistriIntegral(0.0, df);
    return 0;
  }
  // A hypothesis of |Rho| = 1 is refuted with certainty by any other r.
  if (rho * rho >= 1.0L) {
    p = 0.0;
    return 0;
  }
  rtl::TFPGuard guard;
  // For 27 pairs, r = 0.6 and Rho = 0, df is 25 and t = 5 * 0.6 / 0.8 = 3.75. The sign is dropped
  // afterwards, so deviations in both directions are treated alike.
  const Ext t =
      std::sqrt(static_cast<Ext>(df)) * (rr - rho) / std::sqrt((1.0L - rr * rr) * (1.0L - rho * rho));
  const auto at = static_cast<double>(std::fabs(t));
  guard.Check();
  p = 1.0 - tDistriIntegral(at, df);
  return 0;
}

// ---- contingency tables ----

int32_t FisherExactTest(const TInt2DArray& ContTab, double& PLeft, double& PRight, double& PTwoTailed) {
  // All three results are cleared first, so a rejected table leaves zeros rather than stale
  // values.
  PLeft = 0.0;
  PRight = 0.0;
  PTwoTailed = 0.0;
  if (ContTab.size() != 2 || ContTab[0].size() != 2 || ContTab[1].size() != 2) return -1;
  const int64_t a = ContTab[0][0];
  const int64_t b = ContTab[0][1];
  const int64_t c = ContTab[1][0];
  const int64_t d = ContTab[1][1];
  if (a < 0 || b < 0 || c < 0 || d < 0) return -3;
  if (a + b + c + d > 1000) return -2;
  // s1 and s2 are the sums over the first index, s3 and s4 those over the second. Every table
  // enumerated below keeps these four margins.
  const int64_t s1 = a + c;
  const int64_t s2 = b + d;
  const int64_t s3 = a + b;
  const int64_t s4 = c + d;
  // The cell to enumerate is taken from the smallest margin. It can then run from 0 to s without
  // making another cell negative; ties keep the earlier choice.
  int which = 1;
  int64_t s = s1;
  if (s2 < s) which = 2, s = s2;
  if (s3 < s) which = 3, s = s3;
  if (s4 < s) which = 4, s = s4;
  // The table whose enumerated cell holds v.
  auto tableOf = [&](int64_t v) -> TInt2DArray {
    int64_t t00 = 0, t01 = 0, t10 = 0, t11 = 0;
    switch (which) {
      case 1:
        // For {{1, 5}, {2, 4}} the margins are 3, 9, 6 and 6, so v runs from 0 to 3. v = 2 gives
        // {{2, 4}, {1, 5}}, and v = 1 gives back the observed table.
        t00 = v, t01 = s3 - v, t10 = s1 - v, t11 = s4 - s1 + v;
        break;
      case 2:
        t00 = s3 - v, t01 = v, t10 = s1 - s3 + v, t11 = s2 - v;
        break;
      case 3:
        t00 = v, t01 = s3 - v, t10 = s1 - v, t11 = s2 - s3 + v;
        break;
      default:
        t00 = s1 - v, t01 = s2 - s4 + v, t10 = v, t11 = s4 - v;
        break;
    }
    return {{static_cast<int32_t>(t00), static_cast<int32_t>(t01)},
            {static_cast<int32_t>(t10), static_cast<int32_t>(t11)}};
  };
  double pObs = 0.0;
  Prob2x2Contingency(ContTab, pObs);
  TDoubleArray P(static_cast<size_t>(s + 1));
  int64_t vObs = -1;
  for (int64_t v = 0; v <= s; ++v) {
    const TInt2DArray t = tableOf(v);
    Prob2x2Contingency(t, P[static_cast<size_t>(v)]);
    // With fixed margins one cell determines the other three, so exactly one v reproduces the
    // observed table.
    if (t == ContTab) vObs = v;
  }
  Ext left = 0.0L, right = 0.0L, two = 0.0L;
  for (int64_t v = 0; v <= s; ++v) {
    const double pv = P[static_cast<size_t>(v)];
    // The observed table is counted in both tails, so PLeft and PRight overlap by its probability.
    if (v <= vObs) left += pv;
    if (v >= vObs) right += pv;
    // The two-tailed value adds every table no more probable than the observed one, on whichever
    // side it lies. pObs comes from the same function as P, which lets the observed table compare
    // equal to itself.
    if (pv <= pObs) two += pv;
  }
  PLeft = static_cast<double>(left);
  PRight = static_cast<double>(right);
  PTwoTailed = static_cast<double>(two);
  return 0;
}

// The last row and last column of ContTab hold the margins and their shared corner the total.
// LambdaA is the relative drop in error when j is predicted from i, LambdaB when i is predicted
// from j.
int32_t Lambda(const TInt2DArray& ContTab, double& LambdaA, double& LambdaB) {
  LambdaA = 0.0;
  LambdaB = 0.0;
  if (!IsContTab(ContTab)) return -1;
  const size_t li = ContTab.size() - 1;
  const size_t lj = ContTab[0].size() - 1;
  // Stored margins must agree with the inner cells, since the formulas below mix the two.
  for (size_t i = 0; i < li; ++i) {
    int64_t sum = 0;
    for (size_t j = 0; j < lj; ++j) sum += ContTab[i][j];
    if (sum != ContTab[i][lj]) return -1;
  }
  for (size_t j = 0; j < lj; ++j) {
    int64_t sum = 0;
    for (size_t i = 0; i < li; ++i) sum += ContTab[i][j];
    if (sum != ContTab[li][j]) return -1;
  }
  const int64_t N = ContTab[li][lj];
  int64_t sumMaxA = 0;  // sum over i of max over j
  for (size_t i = 0; i < li; ++i) {
    int64_t m = ContTab[i][0];
    for (size_t j = 1; j < lj; ++j) m = std::max<int64_t>(m, ContTab[i][j]);
    sumMaxA += m;
  }
  int64_t sumMaxB = 0;  // sum over j of max over i
  for (size_t j = 0; j < lj; ++j) {
    int64_t m = ContTab[0][j];
    for (size_t i = 1; i < li; ++i) m = std::max<int64_t>(m, ContTab[i][j]);
    sumMaxB += m;
  }
  // For inner cells {{20, 10}, {5, 15}} the total is 50 and sumMaxA is 20 + 15 = 35. The largest
  // last-row margin is 25, so LambdaA = (35 - 25) / (50 - 25) = 0.4. Likewise LambdaB = (35 - 30)
  // / (50 - 30) = 0.25.
  int64_t maxRowMargin = ContTab[li][0];
  for (size_t j = 1; j < lj; ++j) maxRowMargin = std::max<int64_t>(maxRowMargin, ContTab[li][j]);
  int64_t maxColMargin = ContTab[0][lj];
  for (size_t i = 1; i < li; ++i) maxColMargin = std::max<int64_t>(maxColMargin, ContTab[i][lj]);
  // When one category holds every object there is no error to reduce.
  if (N != maxRowMargin)
    LambdaA =
        static_cast<double>(static_cast<Ext>(sumMaxA - maxRowMargin) / static_cast<Ext>(N - maxRowMargin));
  if (N != maxColMargin)
    LambdaB =
        static_cast<double>(static_cast<Ext>(sumMaxB - maxColMargin) / static_cast<Ext>(N - maxColMargin));
  return 0;
}

// Counts object pairs placed together by both partitions and corrects for the number expected by
// chance. Margins are used as stored, without the consistency check of Lambda, and a malformed
// table yields 0.
double AdjustedRandIx(const TInt2DArray& ContTab) {
  if (!IsContTab(ContTab)) return 0.0;
  const size_t li = ContTab.size() - 1;
  const size_t lj = ContTab[0].size() - 1;
  int64_t S = 0;
  for (size_t i = 0; i < li; ++i)
    for (size_t j = 0; j < lj; ++j) S += Pairs(ContTab[i][j]);
  int64_t SA = 0;
  for (size_t j = 0; j < lj; ++j) SA += Pairs(ContTab[li][j]);
  int64_t SB = 0;
  for (size_t i = 0; i < li; ++i) SB += Pairs(ContTab[i][lj]);
  const int64_t cN = Pairs(ContTab[li][lj]);
  const Ext sa = static_cast<Ext>(SA);
  const Ext sb = static_cast<Ext>(SB);
  // For inner cells {{3, 0}, {1, 2}}, S = 4, SA = 7, SB = 6 and cN = 15. E is then 2.8, den is 6.5
  // - 2.8 = 3.7, and the index is 1.2 / 3.7, about 0.32.
  const Ext E = cN == 0 ? 0.0L : sa * sb / static_cast<Ext>(cN);
  const Ext den = (sa + sb) / 2.0L - E;
  // 0/0: both partitions are one class, or both all singletons, i.e. equal.
  if (den == 0.0L) return 1.0;
  return static_cast<double>((static_cast<Ext>(S) - E) / den);
}

double GiniCoeff(const TDoubleArray& Data) {
  if (Data.empty()) return 0.0;
  // With the values sorted, the sum over ordered pairs of |x_i - x_j| is
  // 2 sum over k (2k - n - 1) x_(k), k from 1.
  TDoubleArray x = Data;
  // The weights below depend on rank, so order matters; sorting a copy leaves Data untouched.
  std::sort(x.begin(), x.end());
  rtl::TFPGuard guard;
  const Ext n = static_cast<Ext>(x.size());
  Ext pairs = 0.0L;
  Ext sum = 0.0L;
  for (size_t k = 0; k < x.size(); ++k) {
    // For 1, 2, 3, 4 the weights are -3, -1, 1, 3 and the sum is 10. Doubled and divided by the
    // total 10, by 2 and by n = 4, this gives 0.25.
    pairs += (2.0L * static_cast<Ext>(k + 1) - n - 1.0L) * static_cast<Ext>(x[k]);
    sum += x[k];
  }
  pairs *= 2.0L;
  guard.Check();
  // Equal values, or a single one, have no differences. Returning here also avoids dividing by a
  // zero sum when all values are zero.
  if (pairs == 0.0L) return 0.0;
  const auto g = static_cast<double>(rtl::FDiv(pairs, sum) / 2.0L / n);
  guard.Check();
  return g;
}

// ---- estimation ----

int32_t TheilSenEstimator(const TDoubleArray& X, const TDoubleArray& Y, double& Slope, double& Intercept,
                          double& SlopeLow, double& SlopeHigh, double& InterceptLow, double& InterceptHigh) {
  const size_t n = Y.size();
  if (n <= 2) return -1;
  if (X.size() != n) return -2;
  if (!IsMonotone(X)) return -3;
  // One slope per pair of points, so memory and time grow with the square of n.
  const size_t N = n * (n - 1) / 2;
  TDoubleArray slopes;
  slopes.reserve(N);
  {
    rtl::TFPGuard guard;
    for (size_t i = 0; i + 1 < n; ++i)
      for (size_t j = i + 1; j < n; ++j)
        slopes.push_back(X[j] == X[i]
                             ? 1e99
                             : static_cast<double>((static_cast<Ext>(Y[j]) - static_cast<Ext>(Y[i])) /
                                                   (static_cast<Ext>(X[j]) - static_cast<Ext>(X[i]))));
    guard.Check();
  }
  SortArray(std::span<double>(slopes), true);
  // s(k) with k counted from 1.
  auto s = [&slopes](size_t k) { return slopes[k - 1]; };
  // The estimate is the median slope; an even number of slopes averages the middle two.
  const double slope =
      N % 2 == 1 ? s((N + 1) / 2)
                 : static_cast<double>((static_cast<Ext>(s(N / 2)) + static_cast<Ext>(s(N / 2 + 1))) / 2.0L);
  const Ext nn = static_cast<Ext>(n);
  const Ext NN = static_cast<Ext>(N);
  // Half-width, in ranks, of a 95 % interval from the normal approximation to Kendall's statistic.
  // For n = 10, N = 45 and C is about 21.9, so the bounds are the 12th and 34th slopes, equally
  // far from both ends.
  const Ext C = 1.96L * std::sqrt(nn * (nn - 1.0L) * (2.0L * nn + 5.0L) / 18.0L);
  const auto kUp =
      static_cast<size_t>(std::min<int64_t>(rtl::Round((NN + C) / 2.0L + 1.0L), static_cast<int64_t>(N)));
  // Small samples push the ranks out of range: n = 3 gives ranks 0 and 4 for only three slopes,
  // and the clamps turn them into 1 and 3.
  const auto kLo = static_cast<size_t>(std::max<int64_t>(rtl::Round((NN - C) / 2.0L), 1));
  Slope = slope;
  Intercept = InterceptFor(X, Y, slope);
  SlopeHigh = s(kUp);
  SlopeLow = s(kLo);
  // Each intercept belongs to the slope bound of the same name. With positive X a lower slope
  // means a higher intercept, so InterceptLow can be the larger of the two.
  InterceptLow = InterceptFor(X, Y, SlopeLow);
  InterceptHigh = InterceptFor(X, Y, SlopeHigh);
  // The code -4 is a warning about a small sample; all six results are filled in regardless.
  return n < 10 ? -4 : 0;
}

double AkaikeInfCrit(int32_t NumObs, int32_t NumParams, double SumSqrResid) {
  const Ext n = NumObs;
  // The criterion is n ln(SSR / n) + 2 NumParams. With 100 observations, 3 parameters and a
  // residual sum of 50 it is -69.3 + 6 = -63.3.
  const Ext q = rtl::FDiv(static_cast<Ext>(SumSqrResid), n);
  rtl::TFPGuard guard;
  const auto r = static_cast<double>(n * rtl::FLn(q) + 2.0L * static_cast<Ext>(NumParams));
  guard.Check();
  return r;
}

double ConfidenceInterval(double Alpha, double StdDev, int32_t n) {
  // Alpha is split over both tails, and the result is the half-width around the mean. Alpha =
  // 0.05, StdDev = 10 and n = 25 give 1.96 * 10 / 5 = 3.92.
  const Ext z = nDistriQuantile(1.0 - Alpha / 2.0);
  rtl::TFPGuard guard;
  const auto r =
      static_cast<double>(rtl::FDiv(z * static_cast<Ext>(StdDev), rtl::FSqrt(static_cast<Ext>(n))));
  guard.Check();
  return r;
}

int32_t PercentileOfArray(const TDoubleArray& Data, double Percent, int32_t LoIx, int32_t HiIx,
                          double& Value) {
  Value = 0.0;
  int32_t result = 0;
  const int64_t high = static_cast<int64_t>(Data.size()) - 1;
  // Later checks overwrite earlier codes, so a bad Percent outranks reversed bounds, which outrank
  // an index out of range. Empty data makes high -1 and fails here.
  if (LoIx < 0 || LoIx > high || HiIx < 0 || HiIx > high) result = -1;
  if (HiIx < LoIx) result = -3;
  // The negated form also rejects NaN.
  if (!(Percent >= 0.0 && Percent <= 100.0)) result = -2;
  if (result != 0) return result;
  // The inclusive range is copied, so selection works on indices from 0 and cannot reorder Data.
  TDoubleArray work(Data.begin() + LoIx, Data.begin() + HiIx + 1);
  const auto m = static_cast<int64_t>(work.size());
  int64_t k = rtl::Round(static_cast<Ext>(m) * static_cast<Ext>(Percent) / 100.0L);
  // Ten values at 50 % give k = 5, the sixth smallest; 100 % gives 10, which is pulled back to the
  // last index 9.
  if (k > m - 1) k = m - 1;
  Value = QuickSelect(std::span<double>(work), static_cast<int32_t>(k), 0, static_cast<int32_t>(m - 1));
  return 0;
}

int32_t EstimateProbDensity(TVector* Data, TVector* Density, double LowX, double HighX, double Smoothing,
                            double Radius, int32_t NumSteps, int32_t& IxMin, int32_t& IxMax,
                            const TOnPercentDoneEvent& Feedback) {
  if (!(Smoothing > 0.0)) return -2;
  if (NumSteps < 10 || NumSteps > 10000) return -1;
  if (Data == nullptr || Density == nullptr) return -3;
  // This reorders the caller's vector. The outward walks below depend on sorted values, as they
  // stop at the first one beyond Radius.
  Data->SortElems(true, 0, 0);
  const auto n = static_cast<size_t>(Data->NrOfElem());
  TDoubleArray x(n);
  for (size_t i = 0; i < n; ++i) x[i] = Data->GetVal(static_cast<int32_t>(i) + 1);

  const Ext total = static_cast<Ext>(n) + static_cast<Ext>(NumSteps);
  Ext counter = 0.0L;
  auto step = [&]() {
    counter += 1.0L;
    if (Feedback) {
      // The grid has NumSteps + 1 points, one more than total allows for, hence the cap at 100.
      const int64_t pct = std::min<int64_t>(rtl::Round(counter / total * 100.0L), 100);
      Feedback(nullptr, static_cast<int32_t>(pct));
    }
  };

  // Spacing of each value: the mean gap between consecutive sorted values
  // that both lie closer than Radius to it, walking outward on both sides.
  rtl::TFPGuard guard;
  const Ext radius = Radius;
  TDoubleArray spacing(n);
  for (size_t i = 0; i < n; ++i) {
    const Ext xi = x[i];
    Ext sum = 0.0L;
    int64_t count = 0;
    // For 1, 2, 4, 9 and Radius 4, the value 2 reaches 1 on the left and 4 on the right. The gaps
    // 1 and 2 average to a spacing of 1.5.
    for (size_t j = i; j > 0 && xi - static_cast<Ext>(x[j - 1]) < radius; --j) {
      sum += std::fabs(static_cast<Ext>(x[j]) - static_cast<Ext>(x[j - 1]));
      ++count;
    }
    for (size_t j = i + 1; j < n && static_cast<Ext>(x[j]) - xi < radius; ++j) {
      sum += std::fabs(static_cast<Ext>(x[j]) - static_cast<Ext>(x[j - 1]));
      ++count;
    }
    Ext si = radius;
    // An isolated value gets the full Radius. If all neighbours are duplicates the mean gap would
    // be zero, so Radius is shared among them and more duplicates give a narrower kernel.
    if (count > 0) si = sum > 0.0L ? sum / static_cast<Ext>(count) : radius / static_cast<Ext>(count);
    spacing[i] = static_cast<double>(si);
    guard.Check();
    step();
  }

  TDoubleArray bandwidth(n);
  for (size_t i = 0; i < n; ++i) {
    const Ext h = static_cast<Ext>(spacing[i]) * static_cast<Ext>(Smoothing);
    // A zero bandwidth, as with Radius = 0, would divide by zero in the kernel, so Smoothing
    // itself takes its place.
    bandwidth[i] = static_cast<double>(h == 0.0L ? static_cast<Ext>(Smoothing) : h);
  }
  guard.Check();

  Density->Resize(NumSteps + 1);
  Ext runMax = 0.0L;
  Ext runMin = uc_MaxDouble;
  for (int32_t t = 0; t <= NumSteps; ++t) {
    // The grid includes both ends: t = 0 gives LowX and t = NumSteps gives HighX.
    const Ext xt = (static_cast<Ext>(HighX) - static_cast<Ext>(LowX)) * static_cast<Ext>(t) /
                       static_cast<Ext>(NumSteps) +
                   static_cast<Ext>(LowX);
    Ext sum = 0.0L;
    for (size_t i = 0; i < n; ++i) {
      const Ext h = bandwidth[i];
      const Ext u = (xt - static_cast<Ext>(x[i])) / h;
      // Dividing by its own h gives each value's Gaussian the same area, so dense regions get tall
      // narrow bumps and sparse ones low wide bumps.
      sum += std::exp(-0.5L * u * u) / h;
    }
    const Ext value = uc_sqrt2pitom1 * sum / static_cast<Ext>(n);
    const auto vd = static_cast<double>(value);
    guard.Check();
    Density->SetVal(t + 1, vd);
    // IxMax and IxMin are positions in Density counted from 1. Strict comparison keeps the first
    // of equal extremes, and IxMax stays unwritten if no density exceeds zero.
    if (vd > runMax) {
      runMax = vd;
      IxMax = t + 1;
    }
    if (vd < runMin) {
      runMin = vd;
      IxMin = t + 1;
    }
    step();
  }
  return 0;
}

}  // namespace orvo
