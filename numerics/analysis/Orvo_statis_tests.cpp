// Statistical tests for outliers (Dean-Dixon, Grubbs), for normality
// (Kolmogorov-Smirnov, Lilliefors), chi-square tests of contingency tables
// and binned distributions, and the Durbin-Watson test of serial correlation.
//
// Sorting goes through the comb sort of the elementary numerics (one
// progress step per pass) or TVector::SortElems.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "numerics/analysis/Orvo_statis.h"
#include "numerics/analysis/Orvo_statis_tables_internal.h"
#include "numerics/containers/Orvo_vector.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

using Ext = long double;

// The elements of a vector as an array (none for nil).
TDoubleArray ValuesOf(const TVector* v) {
  TDoubleArray out;
  if (v == nullptr) return out;
  // Vector elements count from 1 and array elements from 0, so indices found in this copy are one
  // lower than the vector's own.
  out.resize(static_cast<size_t>(v->NrOfElem()));
  for (int32_t i = 1; i <= v->NrOfElem(); ++i) out[static_cast<size_t>(i - 1)] = v->GetVal(i);
  return out;
}

// A quotient whose zero denominator makes the Dixon ratio 0.
Ext Ratio(Ext num, Ext den) { return den == 0.0L ? 0.0L : num / den; }

// Dixon's test on the values; the 0-based index of the outlier or -1.
int32_t DeanDixonOf(const TDoubleArray& Data, TSignifLevelEx Level, double& Q) {
  constexpr std::string_view kRoutine = "DeanDixonTest";
  Q = 0.0;
  const size_t n = Data.size();
  // The limits 3 and 100 are those DeanDixonCriticalValues accepts, so past this point only the
  // level can lack a critical value.
  if (n < 3) RaiseRoutineError<EOrvoStatisError>(kRoutine, "number of data points is too low");
  if (n > 100) RaiseRoutineError<EOrvoStatisError>(kRoutine, "number of data points is too high");
  rtl::TFPGuard guard;
  // Sorting works on a copy because the result is an index into Data in its original order.
  TDoubleArray x = Data;
  SortArray(std::span<double>(x), true);
  // x(i) with i counted from 1.
  auto at = [&x](size_t i) -> Ext { return x[i - 1]; };
  Ext QL = 0.0L;
  Ext QH = 0.0L;
  if (n <= 7) {  // r10
    // Each ratio sets the gap next to an extreme value against the spread of the data. For 1, 2,
    // 10 the low ratio is 1/9 and the high one 8/9, which makes 10 the candidate.
    QL = Ratio(at(2) - at(1), at(n) - at(1));
    QH = Ratio(at(n) - at(n - 1), at(n) - at(1));
  } else if (n <= 10) {  // r11
    QL = Ratio(at(2) - at(1), at(n - 1) - at(1));
    QH = Ratio(at(n) - at(n - 1), at(n) - at(2));
  } else if (n <= 13) {  // r21
    // From 11 values on, the gap reaches to the second neighbour, so two outliers lying close
    // together do not hide each other.
    QL = Ratio(at(3) - at(1), at(n - 1) - at(1));
    QH = Ratio(at(n) - at(n - 2), at(n) - at(2));
  } else {  // r22
    QL = Ratio(at(3) - at(1), at(n - 2) - at(1));
    QH = Ratio(at(n) - at(n - 2), at(n) - at(3));
  }
  // The low end is the default candidate and also wins when both ratios are equal.
  double candidate = x[0];
  Ext q = QL;
  if (QH > QL) {
    q = QH;
    candidate = x[n - 1];
  }
  const double qd = static_cast<double>(q);
  guard.Check();
  Q = qd;
  const double crit = DeanDixonCriticalValues(static_cast<int32_t>(n), Level);
  // A level outside the enumeration has no critical value: no decision.
  if (crit < 0.0 || !(qd > crit)) return -1;
  // The candidate is an unchanged copy of an element, so exact comparison finds it; among
  // duplicates the first position is reported.
  for (size_t i = 0; i < n; ++i)
    if (Data[i] == candidate) return static_cast<int32_t>(i);
  return -1;
}

// Grubbs' test given the mean and variance of the values.
int32_t GrubbsOf(const TDoubleArray& Data, double Alpha, double Mean, double Variance, double& G,
                 int32_t& OutlierIx) {
  rtl::TFPGuard guard;
  const Ext s = std::sqrt(static_cast<Ext>(Variance));
  // Without spread no value can stand out; G and OutlierIx keep what the caller set before the
  // call.
  if (!(s > 0.0L)) return 0;
  // Starting below 0 lets the first value always take the lead, and the strict comparison keeps
  // the earliest of equally distant values.
  Ext best = -1.0L;
  size_t k = 0;
  for (size_t i = 0; i < Data.size(); ++i) {
    const Ext g = std::fabs(static_cast<Ext>(Data[i]) - static_cast<Ext>(Mean)) / s;
    if (g > best) {
      best = g;
      k = i;
    }
  }
  const auto gd = static_cast<double>(best);
  guard.Check();
  G = gd;
  // The return value is 0 with or without an outlier; only OutlierIx tells the two apart. Both
  // callers have already checked Alpha and the size, so the critical value is not the -1 of
  // invalid input.
  if (GrubbsCriticalValues(static_cast<int32_t>(Data.size()), Alpha, true) < gd)
    OutlierIx = static_cast<int32_t>(k);
  return 0;
}

// Largest distance between the empirical distribution of the sorted values
// and the standard normal distribution.
double KSDistanceOfSorted(size_t n, auto&& at) {
  if (n == 0) return 0.0;
  Ext D = 0.0L;
  const Ext nn = static_cast<Ext>(n);
  for (size_t i = 1; i <= n; ++i) {
    // The empirical distribution jumps from (i - 1)/n to i/n at each value, so the distance is
    // taken on both sides of the step. A single value 0 has F = 0.5 and gives D = 0.5.
    const Ext F = nDistriIntegral(at(i - 1));
    D = std::fmax(D, std::fabs(static_cast<Ext>(i) / nn - F));
    D = std::fmax(D, std::fabs(static_cast<Ext>(i - 1) / nn - F));
  }
  return static_cast<double>(D);
}

bool IsRectangular(const TInt2DArray& a) {
  // For an empty table the loop body never runs, so a[0] is not touched and the result is true;
  // callers check for emptiness first.
  for (const TIntArray& col : a)
    if (col.size() != a[0].size()) return false;
  return true;
}

// Upper tail of the chi-square distribution.
double Chi2UpperTail(double Chi2, int32_t DF) { return 1.0 - Chi2DistriIntegral(Chi2, DF); }

// int64 total narrowed to the int32 outputs (saturating).
int32_t Narrow(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

// ---- outliers ----

double DeanDixonCriticalValues(int32_t n, TSignifLevelEx Level) {
  // The table starts at n = 3, hence the row n - 3, and Level serves directly as the column. The
  // -1 cannot be mistaken for a critical ratio.
  if (n < 3 || n > 100 || Level > Dot500) return -1.0;
  return detail::kDeanDixonCrit[n - 3][Level];
}

int32_t DeanDixonTest(const TDoubleArray& Data, TSignifLevelEx Level, double& Q) {
  return DeanDixonOf(Data, Level, Q);
}

int32_t DeanDixonTest(const TVector* Data, TSignifLevelEx Level, double& Q) {
  const int32_t ix = DeanDixonOf(ValuesOf(Data), Level, Q);
  // Moves the array index to the vector's count from 1, while -1 for no outlier is kept.
  return ix < 0 ? -1 : ix + 1;
}

double GrubbsCriticalValues(int32_t n, double Alpha, bool TwoSided) {
  // The negated comparison also rejects a NaN Alpha, and n must exceed 2 because the t
  // distribution below has n - 2 degrees of freedom.
  if (!(Alpha > 0.0 && Alpha < 1.0) || n <= 2) return -1.0;
  rtl::TFPGuard guard;
  const Ext s = TwoSided ? 2.0L : 1.0L;
  const Ext nn = n;
  // Alpha is shared among the n values, and among both tails if two-sided. For n = 10 and Alpha =
  // 0.05, two-sided, the quantile is taken at 1 - 0.05/20 = 0.9975 with 8 degrees of freedom.
  const Ext t = tDistriQuantile(static_cast<double>(1.0L - static_cast<Ext>(Alpha) / (s * nn)), n - 2);
  const Ext t2 = t * t;
  // As t grows the second root approaches 1, so the result stays below (n - 1)/sqrt(n), about
  // 2.846 for n = 10.
  const auto r = static_cast<double>((nn - 1.0L) / std::sqrt(nn) * std::sqrt(t2 / (nn - 2.0L + t2)));
  guard.Check();
  return r;
}

int32_t GrubbsTest(const TDoubleArray& Data, double Alpha, double& G, int32_t& OutlierIx) {
  G = 0.0;
  OutlierIx = -1;
  // Too few values (-2) is reported before a bad Alpha (-1); in both cases G is 0 and OutlierIx is
  // -1.
  if (Data.size() <= 3) return -2;
  if (!(Alpha > 0.0 && Alpha < 1.0)) return -1;
  double mean = 0.0;
  double var = 0.0;
  MeanVarOfArray(Data, mean, var);
  return GrubbsOf(Data, Alpha, mean, var, G, OutlierIx);
}

int32_t GrubbsTest(const TVector* Data, double Alpha, double& G, int32_t& OutlierIx) {
  G = 0.0;
  OutlierIx = -1;
  if (Data == nullptr || Data->NrOfElem() <= 3) return -2;
  if (!(Alpha > 0.0 && Alpha < 1.0)) return -1;
  double mean = 0.0;
  double var = 0.0;
  Data->MeanVar(0, 0, mean, var);
  const int32_t r = GrubbsOf(ValuesOf(Data), Alpha, mean, var, G, OutlierIx);
  // GrubbsOf counts from 0 and the vector from 1; the -1 of no outlier must not be shifted.
  if (OutlierIx >= 0) ++OutlierIx;
  return r;
}

// ---- normality ----

double PerformKSNormalityTest(TDoubleArray& Data, bool DataIsSorted) {
  // This sorts the caller's array itself, so its original order is lost. Values are compared with
  // the standard normal distribution as they are, without standardizing.
  if (!DataIsSorted) SortArray(std::span<double>(Data), true);
  return KSDistanceOfSorted(Data.size(), [&Data](size_t i) { return Data[i]; });
}

double PerformKSNormalityTest(TVector* Data, bool DataIsSorted) {
  if (Data == nullptr) return 0.0;
  if (!DataIsSorted) Data->SortElems(true, 0, 0);
  return KSDistanceOfSorted(static_cast<size_t>(Data->NrOfElem()),
                            [Data](size_t i) { return Data->GetVal(static_cast<int32_t>(i) + 1); });
}

double PerformLillieforsTest(TDoubleArray& Data, bool DataIsSorted) {
  if (Data.empty()) return 0.0;
  if (!DataIsSorted) SortArray(std::span<double>(Data), true);
  double mean = 0.0;
  double var = 0.0;
  MeanVarOfArray(Data, mean, var);
  rtl::TFPGuard guard;
  Ext s = std::sqrt(static_cast<Ext>(var));
  // When all values are equal, dividing by 1 turns each of them into 0 instead of failing, and the
  // distance becomes 0.5.
  if (s == 0.0L) s = 1.0L;
  TDoubleArray z(Data.size());
  for (size_t i = 0; i < Data.size(); ++i)
    z[i] = static_cast<double>((static_cast<Ext>(Data[i]) - static_cast<Ext>(mean)) / s);
  guard.Check();
  // The caller's array now holds the standardized values. Subtracting the mean and dividing by a
  // positive s keeps the order, so no second sort is needed.
  Data = std::move(z);
  return KSDistanceOfSorted(Data.size(), [&Data](size_t i) { return Data[i]; });
}

double PerformLillieforsTest(TVector* Data, bool DataIsSorted) {
  if (Data == nullptr) return 0.0;
  if (!DataIsSorted) Data->SortElems(true, 0, 0);
  double mean = 0.0;
  double sd = 0.0;
  Data->Standardize(mean, sd);
  return PerformKSNormalityTest(Data, true);
}

// ---- chi-square tests ----

int32_t Chi2OfContTab(const TInt2DArray& ContTab, double& Chi2, double& p) {
  Chi2 = 0.0;
  p = 0.0;
  // The last row and last column hold the marginal sums, so a size of 3 by 3 means a table of 2 by
  // 2 counts, the smallest that can be tested.
  if (ContTab.size() < 3 || ContTab[0].size() < 3 || !IsRectangular(ContTab)) return -1;
  const size_t li = ContTab.size() - 1;
  const size_t lj = ContTab[0].size() - 1;
  rtl::TFPGuard guard;
  const Ext total = ContTab[li][lj];
  Ext chi2 = 0.0L;
  for (size_t i = 0; i < li; ++i)
    for (size_t j = 0; j < lj; ++j) {
      // Expected count under independence: a row sum of 30 and a column sum of 40 out of 100 give
      // 12. The margins are taken from the table and not recomputed, so the caller must have
      // filled them in.
      const Ext E = static_cast<Ext>(ContTab[i][lj]) * static_cast<Ext>(ContTab[li][j]) / total;
      // A cell with an expected count of 0 adds nothing, which avoids dividing by 0.
      if (E > 0.0L) {
        const Ext d = static_cast<Ext>(ContTab[i][j]) - E;
        chi2 += d * d / E;
      }
    }
  const auto c = static_cast<double>(chi2);
  guard.Check();
  Chi2 = c;
  // li and lj are the numbers of real rows and columns without the margins, so 3 rows and 4
  // columns of counts give 2 * 3 = 6 degrees of freedom.
  p = Chi2UpperTail(c, static_cast<int32_t>((li - 1) * (lj - 1)));
  return 0;
}

int32_t Chi2OfContTabYates(const TInt2DArray& ContTab, double& Chi2, double& p) {
  // An empty table returns with Chi2 and p untouched, unlike the other failures, which set p to 0.
  if (ContTab.empty()) return -1;
  if (ContTab.size() != 3 || ContTab[0].size() != 3 || !IsRectangular(ContTab)) {
    Chi2 = 0.0;
    p = 0.0;
    return -1;
  }
  Chi2 = 0.0;
  p = 0.0;
  rtl::TFPGuard guard;
  const Ext a = ContTab[0][0];
  const Ext b = ContTab[0][1];
  const Ext c = ContTab[1][0];
  const Ext d = ContTab[1][1];
  const Ext N = ContTab[2][2];
  // Yates' continuity correction takes half the total off the difference of the cross products
  // before squaring.
  const Ext dev = std::fabs(a * d - b * c) - N / 2.0L;
  const Ext num = dev * dev * N;
  const Ext product = static_cast<Ext>(ContTab[0][2]) * static_cast<Ext>(ContTab[1][2]) *
                      static_cast<Ext>(ContTab[2][0]) * static_cast<Ext>(ContTab[2][1]);
  // An empty row or column makes the denominator 0. Chi2 then receives the bare numerator, p stays
  // 0 and -2 marks the case.
  if (product == 0.0L) {
    const auto nd = static_cast<double>(num);
    guard.Check();
    Chi2 = nd;
    return -2;
  }
  const auto chi2 = static_cast<double>(num / product);
  guard.Check();
  Chi2 = chi2;
  p = Chi2UpperTail(chi2, 1);
  return 0;
}

int32_t PerformChi2DistComp(const TIntArray& Dist1, const TIntArray& Dist2, double& Chi2, double& p,
                            int32_t& DF, int32_t& Sum1, int32_t& Sum2) {
  Sum1 = 0;
  Sum2 = 0;
  int32_t result = 0;
  if (Dist1.size() != Dist2.size()) result = -1;
  // Emptiness is tested last and overrides the size mismatch, so one empty and one filled
  // distribution give -2. Every error return leaves Chi2, p and DF as the caller had them.
  if (Dist1.empty() || Dist2.empty()) result = -2;
  if (result != 0) return result;
  // Summing in 64 bits keeps large counts from overflowing; only the reported sums are narrowed,
  // while the scaling uses the full totals.
  int64_t s1 = 0;
  int64_t s2 = 0;
  for (size_t i = 0; i < Dist1.size(); ++i) {
    s1 += Dist1[i];
    s2 += Dist2[i];
  }
  Sum1 = Narrow(s1);
  Sum2 = Narrow(s2);
  if (s1 == 0 || s2 == 0) return -3;

  rtl::TFPGuard guard;
  // The factors balance unequal totals. With sums 100 and 400, k1 is 2 and k2 is 0.5, so counts of
  // 10 and 40, the same share of each total, differ by 20 - 20 = 0.
  const Ext k1 = std::sqrt(static_cast<Ext>(s2) / static_cast<Ext>(s1));
  const Ext k2 = std::sqrt(static_cast<Ext>(s1) / static_cast<Ext>(s2));
  auto term = [&](Ext c1, Ext c2) {
    const Ext d = c1 * k1 - c2 * k2;
    return d * d / c2;
  };
  Ext chi2 = 0.0L;
  // Starting at -1 makes df the number of groups minus one.
  int32_t df = -1;
  Ext c1 = 0.0L;
  Ext c2 = 0.0L;
  // The last closed group, kept so that a final group without counts of
  // Dist2 (nothing to divide by) can join it.
  Ext last1 = 0.0L;
  Ext last2 = 0.0L;
  bool closed = false;
  const size_t n = Dist1.size();
  for (size_t i = 0; i < n; ++i) {
    c1 += Dist1[i];
    c2 += Dist2[i];
    // A group closes only with more than 5 counts in Dist2 and a non-zero Dist2 bin to follow;
    // zero bins thus join the group before them. For Dist2 = 3, 4, 0, 6 the first three bins form
    // one group and the last bin the other, so df is 1.
    if (c2 > 5.0L && i != n - 1 && Dist2[i + 1] != 0) {
      chi2 += term(c1, c2);
      ++df;
      last1 = c1;
      last2 = c2;
      closed = true;
      c1 = 0.0L;
      c2 = 0.0L;
    }
  }
  // The last bin never closes a group inside the loop, so what has gathered by then is added here.
  if (c1 + c2 > 0.0L) {
    if (c2 != 0.0L) {
      chi2 += term(c1, c2);
      ++df;
    } else if (closed) {
      chi2 += term(last1 + c1, last2) - term(last1, last2);
    }
  }
  const auto chi2d = static_cast<double>(chi2);
  guard.Check();
  Chi2 = chi2d;
  DF = df;
  // Without a degree of freedom (a single group) there is nothing to test.
  p = df < 1 ? 1.0 : Chi2UpperTail(chi2d, df);
  return 0;
}

// ---- serial correlation ----

double DurbinWatson(const TDoubleArray& Residuals) {
  // With fewer than three residuals the result is 2, the value that stands for no serial
  // correlation.
  if (Residuals.size() < 3) return 2.0;
  rtl::TFPGuard guard;
  Ext num = 0.0L;
  Ext den = 0.0L;
  for (size_t i = 0; i < Residuals.size(); ++i) {
    const Ext e = Residuals[i];
    // The denominator takes every residual, the numerator only the differences of neighbours.
    // Residuals 1, -1, 1 give 8/3, above 2 as alternating signs do.
    den += e * e;
    if (i > 0) {
      const Ext d = e - static_cast<Ext>(Residuals[i - 1]);
      num += d * d;
    }
  }
  // Residuals that are all 0 would lead to 0/0; the result is 0 instead.
  if (den == 0.0L) return 0.0;
  const auto r = static_cast<double>(num / den);
  guard.Check();
  return r;
}

bool DurbinWatsonCrit5pct(int32_t n, int32_t k, double& dL, double& dU) {
  // With k at least 1 and n - k at least 5, n is at least 6, so the row n - 6 below cannot become
  // negative. On false, dL and dU are not written.
  if (n - k < 5 || k < 1 || k > 20 || n < 5 || n > 2000) return false;
  if (n <= 100) {
    dL = detail::kDurbinWatsonLow[n - 6][k - 1];
    dU = detail::kDurbinWatsonUp[n - 6][k - 1];
    return true;
  }
  const Ext nn = n;
  // Normal approximation for large n, a mean of 2 and a variance of 4/n, at the lower 5 percent
  // point. For n = 400 it gives about 2 - 1.645 * 0.1 = 1.836; the terms below correct it for k.
  const Ext base = 2.0L + static_cast<Ext>(nDistriQuantile(0.05)) * std::sqrt(4.0L / nn);
  Ext bound[2];
  // Pass 0 computes the lower bound and pass 1 the upper one, each with its own coefficients.
  for (int b = 0; b < 2; ++b) {
    if (n <= 500) {
      const int range = n <= 200 ? 0 : 1;
      // The polynomials run in the distance from a centre within their range of n, so n = 180 is
      // evaluated at 30 and n = 300 at -50.
      const double centre = range == 0 ? 150.0 : 350.0;
      bound[b] = base + static_cast<Ext>(
                            Polynomial(std::span<const double>(detail::kDurbinWatsonPoly[b][range][k - 1]), 6,
                                       static_cast<double>(n) - centre));
    } else {
      // Above 500 the correction is a reciprocal linear in n instead of a polynomial.
      const double* ab = detail::kDurbinWatsonAsym[b][k - 1];
      bound[b] = base + 1.0L / (static_cast<Ext>(ab[0]) + static_cast<Ext>(ab[1]) * nn);
    }
  }
  dL = static_cast<double>(bound[0]);
  dU = static_cast<double>(bound[1]);
  return true;
}

}  // namespace orvo
