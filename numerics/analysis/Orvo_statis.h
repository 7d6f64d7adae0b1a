// Statistics: probability distributions and special functions, the
// statistical tests built on them, and the module's shared types.
//
// Implementation, by section:
//   shared types, distributions and special functions: Orvo_statis_distrib.cpp
//   outliers, normality and goodness of fit:           Orvo_statis_tests.cpp
//   association, agreement and estimation:             Orvo_statis_assoc.cpp
//   TRandGen, random numbers of a tabulated distribution: Orvo_statis_randgen.cpp
//   classifier evaluation, TCFEvaluator:               Orvo_statis_cfeval.cpp
//   cross-validation, TCrossValidator:                 Orvo_statis_crossval.cpp
//   location, dispersion and runs tests:               Orvo_statis_location.cpp
//
// Conventions of the module: routines compute in 80-bit extended precision
// and return doubles. A NaN argument raises rtl::EInvalidOp; other
// floating-point faults of the data (overflow, x/0, 0/0) raise the matching
// rtl::EMathError. Out-of-domain arguments give the neutral value listed with
// each routine; a negative p-value or statistic is a status code.
#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>

#include "base/Orvo_orvobase.h"
#include "platform/rtl_classes.h"

namespace orvo {

class TBitFld;
class TIntVector;
class TMatrix;
class TVector;

// =====================================================================
// Shared types
// =====================================================================

// The exception class of the statistics module.
class EOrvoStatisError : public EOrvoError {
  using EOrvoError::EOrvoError;
};

// Significance levels 0.20, 0.15, 0.10, 0.05, 0.01.
enum TSignifLevel : uint8_t { Dot20, Dot15, Dot10, Dot05, Dot01 };
inline constexpr double NUMERICSIGNIFLEVEL[] = {0.2, 0.15, 0.1, 0.05, 0.01};
static_assert(std::size(NUMERICSIGNIFLEVEL) == Dot01 + 1);

// Significance levels 0.001 to 0.5.
enum TSignifLevelEx : uint8_t { Dot001, Dot002, Dot005, Dot010, Dot020, Dot050, Dot100, Dot200, Dot500 };
inline constexpr double NUMERICSIGLEVEL[] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5};
static_assert(std::size(NUMERICSIGLEVEL) == Dot500 + 1);

// =====================================================================
// Distributions and special functions (Orvo_statis_distrib.cpp)
// =====================================================================

// ---- normal distribution and error function ----

// Standard normal density exp(-x^2/2) / sqrt(2 pi).
double nDistriDensity(double x);
// Standard normal distribution function, from IncompleteGamma(x^2/2, 0.5).
// The lower tail (x <= 0) is taken from the complementary gamma function,
// so that it keeps its relative accuracy far out in the tail.
double nDistriIntegral(double x);
// The x with nDistriIntegral(x) = p: bisection until |P - p| / p < 1e-8, at
// most 200 halvings, so x is right to about 1e-8 p / nDistriDensity(x)
// (coarser far in the upper tail); 0 for p <= 0 or p >= 1.
double nDistriQuantile(double p);
// Error function, IncompleteGamma(x^2, 0.5) with the sign of x.
double Erf(double x);
// 1 - erfc(x) with a rational Chebyshev approximation of erfc (fractional
// error of erfc below 1.2e-7).
double ErfApprox(double x);

// ---- gamma and beta functions (note the argument order: x first) ----

// Regularised lower incomplete gamma function P(a, x); 0 when x <= 0 or a <= 0.
double IncompleteGamma(double x, double a);
// ln Gamma(x) for x > 0 (Lanczos series with six terms, absolute error about
// 2e-10); 0 for x <= 0.
double LnGamma(double x);
// Regularised incomplete beta function I_x(a, b); 0 for x < 0, 1 for x > 1.
// a and b must be positive (a zero or negative one reaches a division by zero).
double IncompleteBeta(double x, double a, double b);
// LnGamma(a) + LnGamma(b) - LnGamma(a + b) for a >= 0 and b >= 0, else 0.
double LnBeta(double a, double b);
// Binomial coefficient rounded from exp of LnGamma terms; 0 when n < 0,
// k < 0 or k > n; -1 when it exceeds 2147483647.
int32_t BinomCoeff(int32_t n, int32_t k);
// ln C(n, k) from LnGamma terms; -1.0 when n < 0, k < 0 or k > n.
double LnBinomCoeff(int32_t n, int32_t k);

// ---- other densities and transformations ----

// Weibull density (Shape / Scale^Shape) x^(Shape-1) exp(-(x/Scale)^Shape);
// 0 when x <= 0 or Scale <= 0.
double WeibullDensity(double x, double Shape, double Scale);
// Probability of x successes in a sample of nsample drawn without replacement
// from npop objects of which Round(npop p) are successes; 0 for an impossible
// x. Raises EOrvoStatisError for p outside 0..1, npop < 1, nsample > npop or
// nsample < 1 (checked in that order).
double HyperGeoDistriDensity(double p, int32_t npop, int32_t nsample, int32_t x);
// Fisher's z: 0.5 ln((1 + r)/(1 - r)); raises EOrvoStatisError unless -1 < r < 1.
double FisherTransform(double r);
// The inverse, (exp(2z) - 1)/(exp(2z) + 1).
double FisherTransformInv(double z);
// Fisher's two-class criterion (Mean1 - Mean2)^2 / (Spread1^2 + Spread2^2),
// the denominator at least 1e-6.
double CalcFishQ(double Mean1, double Mean2, double Spread1, double Spread2);
// Hypergeometric point probability of the 2 x 2 table a = Table[0][0],
// b = Table[0][1], c = Table[1][0], d = Table[1][1]. Prob is set to 0 first
// and computed only for result 0. Result -1 when Table is not 2 x 2, -3 when
// a cell is negative, -2 when the sum of the cells exceeds 1000.
int32_t Prob2x2Contingency(const TInt2DArray& Table, double& Prob);

// ---- Kolmogorov-Smirnov and Lilliefors distributions ----

// P(D_n >= d) for the one-sample Kolmogorov-Smirnov statistic of a sample of
// size n (exact matrix method, an asymptotic formula for large n d^2).
// 1 for d <= 0; -1.0 for n < 1.
double KSPValue(int32_t n, double d);
// Tabulated critical value of D_n at the level (n <= 20: table, else
// c / sqrt(n)); -1.0 for a level outside TSignifLevel or n < 1.
double KolmogSmir1SampleTestStat(int32_t n, TSignifLevel Level);
// The critical value refined until KSPValue is within 1e-4 of the level (at
// most 1000 refinements); -1.0 where KolmogSmir1SampleTestStat gives -1.0.
double KSQuantile(int32_t n, TSignifLevel Level);
// Approximate p-value of the Lilliefors statistic D; -1.0 for n <= 5.
double LillieforsPValue(int32_t n, double D);
// Approximate critical value of the Lilliefors statistic at level Alpha.
double LillieforsQuantile(int32_t n, double Alpha);

// ---- Student t, chi-square and F distributions ----
// Distribution functions give -1.0 for degrees of freedom below 1, densities
// 0. Chi-square and F densities are 0 for x <= 0, outside their support.

// P(T <= t) for Student's t with DF degrees of freedom.
double tDistriIntegral(double t, int32_t DF);
// The t with tDistriIntegral(t, DF) = p; 0 for p <= 0, p >= 1 or DF < 1.
double tDistriQuantile(double p, int32_t DF);
// Density of Student's t with DF degrees of freedom.
double tDistriDensity(double t, int32_t DF);
// P(X <= x) for a chi-square variable with DF degrees of freedom; 0 for x <= 0.
double Chi2DistriIntegral(double x, int32_t DF);
// Density of the chi-square distribution with DF degrees of freedom.
double Chi2DistriDensity(double x, int32_t DF);
// P(X <= F) for an F variable with DF1 (numerator) and DF2 (denominator)
// degrees of freedom; 0 for F <= 0.
double FDistriIntegral(double F, int32_t DF1, int32_t DF2);
// Density of the F distribution with DF1 and DF2 degrees of freedom.
double FDistriDensity(double F, int32_t DF1, int32_t DF2);

// ---- mean and sample variance ----
// Mean and variance with divisor n - 1 (0 for a single value), summed in
// extended precision. Status 0; -1 for no values; -2 for a column outside
// the array or NumData beyond the column's length. Mean and Variance are 0
// unless the status is 0.

// All values of Data.
int32_t MeanVarOfArray(const TDoubleArray& Data, double& Mean, double& Variance);
// The values Data[Col][0 .. NumData-1].
int32_t MeanVarOfArray(const TDouble2DArray& Data, int32_t Col, int32_t NumData, double& Mean,
                       double& Variance);

// =====================================================================
// Outliers, normality and goodness of fit (Orvo_statis_tests.cpp)
// =====================================================================
// A nil vector counts as a vector without values.

// ---- outliers ----

// Critical value of the Dixon ratio for n values (3..100) at the level: r10
// for n = 3..7, r11 for 8..10, r21 for 11..13, r22 for 14..100. -1.0 for any
// other n or a level outside TSignifLevelEx.
double DeanDixonCriticalValues(int32_t n, TSignifLevelEx Level);
// Dixon's test for one outlier at either end. Q := the larger of the low and
// the high ratio (the low one on ties). Result: the 0-based index of the first
// value equal to the outlier when Q exceeds the critical value, else -1.
// Data is not changed. Raises EOrvoStatisError for fewer than 3 or more than
// 100 values.
int32_t DeanDixonTest(const TDoubleArray& Data, TSignifLevelEx Level, double& Q);
// The same on the elements of a vector; the result is the 1-based index.
int32_t DeanDixonTest(const TVector* Data, TSignifLevelEx Level, double& Q);
// Grubbs' critical value (n - 1)/sqrt(n) sqrt(t^2 / (n - 2 + t^2)), t the
// Student t quantile at 1 - Alpha/(s n) with n - 2 degrees of freedom, s = 2
// when TwoSided, else 1. -1.0 unless 0 < Alpha < 1 and n > 2.
double GrubbsCriticalValues(int32_t n, double Alpha, bool TwoSided);
// Two-sided Grubbs test: G := max |x - mean| / s (s the sample standard
// deviation), OutlierIx := the 0-based index of the first value reaching it
// when G exceeds the critical value, else -1. Result 0; -1 when Alpha is not
// inside (0, 1); -2 (instead) for 3 values or fewer. G and OutlierIx are set
// to 0 and -1 first; constant data leaves them so.
int32_t GrubbsTest(const TDoubleArray& Data, double Alpha, double& G, int32_t& OutlierIx);
// The same with TVector::MeanVar and a 1-based OutlierIx.
int32_t GrubbsTest(const TVector* Data, double Alpha, double& G, int32_t& OutlierIx);

// ---- normality ----

// Kolmogorov-Smirnov distance between standardised data and the standard
// normal distribution; 0 for no data. Unless DataIsSorted the data are first
// sorted ascending in place (comb sort with its progress steps; the vector
// with SortElems and its events).
double PerformKSNormalityTest(TDoubleArray& Data, bool DataIsSorted);
double PerformKSNormalityTest(TVector* Data, bool DataIsSorted);
// Lilliefors' statistic: sorts unless DataIsSorted, standardises the data in
// place with their mean and sample standard deviation (1 when that is 0),
// then the distance above. Compare with LillieforsQuantile or convert with
// LillieforsPValue. The vector form standardises with TVector::Standardize.
double PerformLillieforsTest(TDoubleArray& Data, bool DataIsSorted);
double PerformLillieforsTest(TVector* Data, bool DataIsSorted);

// ---- chi-square tests ----
// Contingency tables carry the marginal sums at the last index of each
// dimension and the total in the last cell.

// Chi-square of independence over the inner cells (cells with expected count
// 0 are skipped), p the upper tail with (rows - 1)(columns - 1) degrees of
// freedom. Chi2 and p start at 0. Result 0; -1 (nothing computed) when a
// dimension is below 3 or the table is ragged.
int32_t Chi2OfContTab(const TInt2DArray& ContTab, double& Chi2, double& p);
// Yates-corrected chi-square of a 2 x 2 table with margins (a 3 x 3 array).
// -1 for an empty array (outputs untouched); -1 with Chi2 = p = 0 when it is
// not 3 x 3; -2 when a margin is 0 (Chi2 keeps the numerator
// (|ad - bc| - N/2)^2 N, p 0); 0 on success.
int32_t Chi2OfContTabYates(const TInt2DArray& ContTab, double& Chi2, double& p);
// Chi-square comparison of two binned distributions of equal length, the
// counts scaled to each other's total; neighbouring bins are grouped until
// the group holds more than 5 counts of Dist2 and the next bin of Dist2 is
// not empty. Sum1 and Sum2 start at 0. Result -1 when the lengths differ,
// -2 (instead) when an array is empty, -3 when a total is 0 (Sum1 and Sum2
// then hold the totals), 0 on success. A final group without counts of Dist2
// joins the group before it; with a single group (DF = 0) p is 1.
int32_t PerformChi2DistComp(const TIntArray& Dist1, const TIntArray& Dist2, double& Chi2, double& p,
                            int32_t& DF, int32_t& Sum1, int32_t& Sum2);

// ---- serial correlation ----

// Durbin-Watson statistic of residuals: sum (e_i - e_(i-1))^2 / sum e_i^2;
// 2.0 for fewer than 3 values, 0 when all are 0.
double DurbinWatson(const TDoubleArray& Residuals);
// 5 % bounds dL and dU for n observations and k regressors besides the
// constant: the standard table up to n = 100, fitted curves beyond. False
// (dL, dU untouched) unless n - k >= 5, 1 <= k <= 20 and 5 <= n <= 2000.
bool DurbinWatsonCrit5pct(int32_t n, int32_t k, double& dL, double& dU);

// =====================================================================
// Association, agreement and estimation (Orvo_statis_assoc.cpp)
// =====================================================================

// ---- correlation ----

// Pearson's r of paired values. Result 0 (r := 0 when a variable has no
// spread); -2 when the lengths differ, -1 (instead) for fewer than 3 pairs,
// r untouched then.
int32_t PearsonCorrCoeff(const TDoubleArray& X, const TDoubleArray& Y, double& r);
// Tests the correlation against Rho: p := the one-sided upper tail of |t|,
// t = sqrt(n - 2)(r - Rho) / sqrt((1 - r^2)(1 - Rho^2)); p = 0 when |r| = 1
// or |Rho| = 1 and r differs from Rho. Result that of PearsonCorrCoeff, -3
// when Rho is outside -1..1; p untouched on a non-zero result.
int32_t CorrTest(const TDoubleArray& X, const TDoubleArray& Y, double Rho, double& r, double& p);

// ---- contingency tables ----

// Fisher's exact test of the bare 2 x 2 cells ContTab[i][j]: the left, right
// and two-tailed probabilities (the two-tailed one sums the tables that are
// not more probable than the given one). Outputs start at 0. Result 0; -1
// when the array is not 2 x 2; -2 when the cells sum to more than 1000; -3
// (instead of -2) for a negative cell.
int32_t FisherExactTest(const TInt2DArray& ContTab, double& PLeft, double& PRight, double& PTwoTailed);
// Goodman and Kruskal's lambda of a table with margins: LambdaA predicts the
// second category from the first, LambdaB the reverse. Both start at 0.
// Result 0; -1 when a row or column of inner cells does not add up to its
// margin, or the table is ragged or has no inner cell. A direction whose
// margin holds every object (nothing to predict) gives 0.
int32_t Lambda(const TInt2DArray& ContTab, double& LambdaA, double& LambdaB);
// Adjusted Rand index of two partitions cross-tabulated with margins. Two
// partitions that are both a single class or both all singletons (the
// index is 0/0 there) give 1; a ragged table or one without an inner cell 0.
double AdjustedRandIx(const TInt2DArray& ContTab);
// Gini coefficient: sum over all ordered pairs of |x_i - x_j| / sum / 2 / n;
// 0 for no data and for all-equal values. Values that sum to 0 but differ
// raise rtl::EZeroDivide.
double GiniCoeff(const TDoubleArray& Data);

// ---- estimation ----

// Theil-Sen line y = Intercept + Slope x with a 95 % band of the slope and
// the intercepts of its ends. X must be monotone (equal neighbours allowed).
// Result 0; -4 (values all set) for fewer than 10 points; -1 for 2 points or
// fewer, -2 when X and Y differ in length, -3 for a non-monotone X (outputs
// untouched in these three cases). Slopes of equal X count as 1e99.
int32_t TheilSenEstimator(const TDoubleArray& X, const TDoubleArray& Y, double& Slope, double& Intercept,
                          double& SlopeLow, double& SlopeHigh, double& InterceptLow, double& InterceptHigh);
// Akaike's criterion NumObs ln(SumSqrResid / NumObs) + 2 NumParams. NumObs
// <= 0 or SumSqrResid <= 0 raise the matching rtl::EMathError.
double AkaikeInfCrit(int32_t NumObs, int32_t NumParams, double SumSqrResid);
// Half-width of the two-sided normal confidence interval of a mean,
// nDistriQuantile(1 - Alpha/2) StdDev / sqrt(n); n <= 0 raises the matching
// rtl::EMathError.
double ConfidenceInterval(double Alpha, double StdDev, int32_t n);
// The value of rank Round(m Percent / 100) (halves to even, at most m - 1,
// from 0) among the m values Data[LoIx..HiIx], without interpolation. Value
// := 0 first. Result 0; -1 for an index outside Data, -3 for HiIx < LoIx,
// -2 for Percent outside 0..100 (a later test overrides an earlier one).
int32_t PercentileOfArray(const TDoubleArray& Data, double Percent, int32_t LoIx, int32_t HiIx,
                          double& Value);
// Adaptive Gaussian kernel estimate of the density of Data's values on
// NumSteps + 1 points from LowX to HighX, written to Density (resized). The
// bandwidth of a value is Smoothing times the mean spacing of the sorted
// values within Radius of it (Radius when none is). Data is sorted in place.
// IxMax / IxMin receive the 1-based positions of the largest / smallest
// estimate (left as they were when no estimate beats the start values 0 and
// uc_MaxDouble). Feedback (Sender nil) gets the percentage done, at most 100.
// Result 0; -1 for NumSteps outside 10..10000; -2 (instead) for Smoothing <=
// 0; -3 when Data or Density is nil.
int32_t EstimateProbDensity(TVector* Data, TVector* Density, double LowX, double HighX, double Smoothing,
                            double Radius, int32_t NumSteps, int32_t& IxMin, int32_t& IxMax,
                            const TOnPercentDoneEvent& Feedback);

// =====================================================================
// TRandGen: random numbers of a tabulated distribution
// (Orvo_statis_randgen.cpp)
// =====================================================================

// Draws random numbers from a distribution given as a table of relative
// probabilities over LowBorder..HighBorder, divided into Resolution equal
// bins (bin i from its lower edge GetLambda(i)), by acceptance and
// rejection with linear interpolation between neighbouring bins. Draws come
// from the run-time generator (rtl::Random) without reseeding.
class TRandGen : public rtl::TComponent {
  RTL_DECLARE_CLASS(TRandGen)

 public:
  // Resolution 500, uniform table, both borders 0.
  explicit TRandGen(rtl::TComponent* AOwner);
  ~TRandGen() override;

  // ---- published properties ----
  double HighBorder() const noexcept { return FHighBorder; }
  void SetHighBorder(double Value) noexcept { FHighBorder = Value; }
  double LowBorder() const noexcept { return FLowBorder; }
  void SetLowBorder(double Value) noexcept { FLowBorder = Value; }
  int32_t Resolution() const noexcept { return FResolution; }
  // Clamps n to 10..4000 and resets the table to n entries of 1.0 (also for
  // an unchanged n).
  void SetResolution(int32_t n);

  // ---- the table (bins from 1) ----
  // 0.0 outside 1..Resolution.
  double GetProbability(int32_t Ix) const noexcept;
  // Stores p clamped to 0..1; ignored outside 1..Resolution.
  void SetProbability(int32_t Ix, double p);
  // Lower edge of bin Ix; LowBorder for Ix < 1, HighBorder for Ix > Resolution.
  double GetLambda(int32_t Ix) const noexcept;
  // Bin of x: 0 below LowBorder, Resolution + 1 from HighBorder on.
  int32_t IndexOfLambda(double x) const;

  // One number of the tabulated distribution (at most 100001 tries; the
  // last try is returned when none was accepted).
  double GetRandNum();

  // Rescales the table linearly to 0..1; nothing when all entries are equal.
  void Normalize();
  // Divides the table by its largest entry; False (no change) when that is 0.
  bool Standardize();

  // ---- preset shapes: entry i from the value at GetLambda(i) ----
  // A fault of the data (StdDev 0, a Scale that overflows) raises the
  // matching rtl::EMathError and leaves the table unchanged.
  void NormalDistri(double Mean, double StdDev);
  void tDistri(int32_t DF);
  void Chi2Distri(int32_t DF);
  void FDistri(int32_t DF1, int32_t DF2);
  void WeibullDistri(double Shape, double Scale);
  void UniformDistri();

 private:
  template <class F>
  void FillFrom(F&& f);

  double FLowBorder = 0.0;
  double FHighBorder = 0.0;
  int32_t FResolution = 500;
  TDoubleArray FProb;
};

}  // namespace orvo

// =====================================================================
// Classifier evaluation (Orvo_statis_cfeval.cpp)
// =====================================================================
// Nothing in this section raises for bad data: the operations return status
// codes and the measures code values, as listed with each.

namespace orvo {

class TMatrix;
class TIntMatrix;

// ---- measures from the four counts of a two-class confusion matrix ----
// Counts in the order true positives, false positives, true negatives, false
// negatives; sums of counts are formed in 32-bit (wrapping) arithmetic.

// (TP + TN) / (TP + FP + TN + FN); 0 when the denominator is 0 or less.
double CFAccuracy(int32_t TP, int32_t FP, int32_t TN, int32_t FN);
// 2 TP / (2 TP + FP + FN) (TN is not used); 0 when the denominator is 0 or less.
double CFF1Score(int32_t TP, int32_t FP, int32_t TN, int32_t FN);
// (TP TN - FP FN) / sqrt((TP + FP)(TP + FN)(FP + TN)(FN + TN)), the numerator's
// products in 64 bits, the product under the root in floating point; 0 when
// the root is not greater than 0.
double CFMatthewsCorr(int32_t TP, int32_t FP, int32_t TN, int32_t FN);
// TP / (TP + FN) + TN / (FP + TN) - 1, each quotient 0 when its denominator
// is 0 or less (so four zero counts give -1).
double CFInformedness(int32_t TP, int32_t FP, int32_t TN, int32_t FN);

// The four counts of class ClassIx of a multi-class confusion matrix: TP the
// diagonal cell, FP the rest of the class's column, FN the rest of its row,
// TN all remaining cells (sums wrap in 32 bits).
// TIntMatrix form: cells (column, row) from 1, ClassIx in 1..NrOfColumns.
// Status -1 a nil or non-square matrix, -2 ClassIx outside (wins); the
// outputs are written only for 0.
int32_t ExtractClassifPerformance(const TIntMatrix* CMat, int32_t ClassIx, int32_t& TP, int32_t& FP,
                                  int32_t& TN, int32_t& FN);
// Array form: cells [column][row] from 0, the row count taken from the first
// column, ClassIx in 0..columns - 1. Status -3 when there is exactly one row
// more than columns (the outputs are computed, the column sums and the total
// including the extra row), -1 for any other non-square or a ragged array,
// -2 ClassIx outside (wins; an empty array has no class); the outputs are
// written for 0 and -3.
int32_t ExtractClassifPerformance(const TInt2DArray& CMat, int32_t ClassIx, int32_t& TP, int32_t& FP,
                                  int32_t& TN, int32_t& FN);

// ---- TCFEvaluator ----

// Judges a two-class classifier from n pairs (true value, estimate): the
// confusion matrix at a threshold, the measures derived from it, the ROC
// curve with its area and Kolmogorov-Smirnov index, and the thresholds that
// maximise the Matthews correlation, the accuracy and the informedness.
//
// The positive class is the higher of the two class values: an object is
// positive when its true value exceeds the midpoint of the two, and predicted
// positive when its estimate minus the threshold is 0 or more. Objects are
// addressed from 1; sorting moves both members of a pair together.
//
// Every measure answers from the counts of the last CalcConfusionMatrix; it
// gives its first code value while the pairs are not sorted (after any change
// of the estimates) and its second while the true values are not dichotomous
// (the second wins).
class TCFEvaluator : public rtl::TComponent {
  RTL_DECLARE_CLASS(TCFEvaluator)

 public:
  // One pair (0, 0); not sorted, not dichotomous; counts, threshold and
  // class values 0.
  explicit TCFEvaluator(rtl::TComponent* AOwner);
  ~TCFEvaluator() override;

  // ---- data ----
  // The true value of object Ix; 0 outside 1..length.
  double GetTrueData(int32_t Ix) const noexcept;
  // Ignored outside 1..length; otherwise stores the value and sets the
  // dichotomy flag and class values by IsDichotomous over all true values.
  void SetTrueData(int32_t Ix, double Value);
  // The estimate of object Ix; 0 outside 1..length.
  double GetEstimData(int32_t Ix) const noexcept;
  // Ignored outside 1..length; otherwise stores the value and marks the
  // pairs unsorted.
  void SetEstimData(int32_t Ix, double Value);
  // The number of objects; -1 while the two arrays differ in length.
  int32_t GetNData() const noexcept;
  // n > 0: both arrays get length n (kept elements keep their values, new
  // ones are 0); otherwise nothing. Neither flag changes. An allocation
  // failure raises EOrvoStatisError "not enough memory on heap" with both
  // arrays unchanged.
  void SetNData(int32_t n);
  // The true values become column Col of Mat (rows 1..NrOfRows) and the
  // pairs are marked unsorted. Status -1 for a nil Mat or Col outside
  // 1..NrOfColumns (nothing changes), -2 when the column is not dichotomous,
  // else 0.
  int32_t CopyTrueFromMatrix(int32_t Col, const TMatrix* Mat);
  // The estimates become column Col of Mat; the pairs are marked unsorted.
  // Status -1 for a nil Mat or Col outside 1..NrOfColumns, else 0.
  int32_t CopyEstFromMatrix(int32_t Col, const TMatrix* Mat);
  // IsDichotomous over the current true values (lower value first); stores nothing.
  bool GetActualDichoValues(double& FirstValue, double& SecondValue) const;

  // ---- sorting and counting ----
  // Orders the pairs by descending estimate (comb sort; nothing when they are
  // sorted already). -1, nothing done, when the arrays differ in length; else 0.
  int32_t SortEstimated();
  // Counts the confusion matrix at Threshold (sorting first when needed).
  // Status -1 arrays of different length, -2 true values not dichotomous
  // (nothing changed), else 0.
  int32_t CalcConfusionMatrix(double Threshold);
  // The counts (low 32 bits) and threshold of the last confusion matrix.
  // Status -1 while not sorted, -2 while not dichotomous (wins); the outputs
  // are written only for 0.
  int32_t GetConfMatValues(int32_t& TruePos, int32_t& FalsePos, int32_t& TrueNeg, int32_t& FalseNeg,
                           double& Threshold) const;

  // ---- ROC curve and threshold search ----
  // Sorts when needed, then: status -1 not dichotomous, -3 arrays of
  // different length (wins), nothing changed. Otherwise ROC becomes 3 columns
  // (false-positive rate, true-positive rate, threshold) with one row per run
  // of equal estimates, highest first, and a closing row (1, 1, lowest
  // estimate); status -2 (ROC zero-filled to n + 1 rows, the other outputs
  // unchanged) when one class has no members. KSIx is the row of the largest
  // separation of the two rates, AUC the area under the curve. The scan over
  // about 110 thresholds from below the smallest to above the largest
  // estimate gives each criterion's best threshold: the mean of the
  // thresholds of the plateau on which it last reached its maximum (all
  // three unchanged when every estimate is equal). Status 0; the counts are
  // then those of the last threshold scanned.
  int32_t OptimizeThresholds(TDouble2DArray& ROC, int32_t& KSIx, double& AUC, double& BestThrMCC,
                             double& BestThrAcc, double& BestThrInf);

  // ---- measures (codes: not sorted / not dichotomous) ----
  double TpRate() const;       // TP / (TP + FN)                 -1 / -2
  double Precision() const;    // TP / (TP + FP)                 -1 / -2
  double NegPredVal() const;   // TN / (TN + FN)                 -1 / -2
  double ThreatScore() const;  // TP / (TP + FN + FP)            -1 / -2
  double F1Score() const;      // 2 TP / (2 TP + FN + FP)        -1 / -2
  double TnRate() const;       // TN / (TN + FP)                 -1 / -2
  double FnRate() const;       // FN / (TP + FN)                 -1 / -2
  double FpRate() const;       // FP / (TN + FP)                 -1 / -2
  double Accuracy() const;     // (TP + TN) / all                -1 / -2
  // TP / (TP + FN) + TN / (TN + FP) - 1                          -2 / -3
  double Informedness() const;
  // (TP TN - FP FN) / sqrt((TP + FP)(TP + FN)(TN + FP)(TN + FN)) -3 / -2
  double MatthewsCorr() const;
  // Symmetric uncertainty 2 (He + Ht - Hj) / (He + Ht + 1e-15) of the
  // estimated, true and joint class entropies (natural logarithms)  -1 / -2
  double UncertCoeff() const;

 private:
  // The code a measure gives instead of its value, or 0 when it may compute.
  double MeasureCode(double NotSorted, double NotDichotomous) const noexcept;
  // Sets the dichotomy flag and class values from the true values.
  void UpdateDichotomy();
  // True when pair i counts as positive (true value above the midpoint).
  bool IsPositive(double TrueValue) const noexcept;

  TDoubleArray FTrueVals{0.0};
  TDoubleArray FEstimates{0.0};
  bool FSorted = false;
  int64_t FTP = 0;
  int64_t FFP = 0;
  int64_t FTN = 0;
  int64_t FFN = 0;
  double FThreshold = 0.0;
  bool FDichotomous = false;
  double FClassLow = 0.0;
  double FClassHigh = 0.0;
};

// =====================================================================
// Location, dispersion and runs tests (Orvo_statis_location.cpp)
// =====================================================================
// Each call works on its own temporaries and keeps nothing between calls.
// Negative p-values and statuses are codes; nothing is raised of its own.

// ---- signed ranks and signs ----

// Lower critical value of the signed-rank statistic for n non-zero
// differences at level Alpha (two-sided, or one-sided when TwoSided is
// false). n <= 100: a parabola in ln(level) through the tabulated values
// of row n; n > 100: the normal approximation. -1 for n < 8, n > 1000000 or
// Alpha outside 0.0005..0.2.
int32_t WilcoxonSRQuantile(int32_t n, double Alpha, bool TwoSided);
// Wilcoxon's signed-rank test of the pairs (X[i], Y[i]); equal pairs are
// dropped. Median, W, CritLow and CritHigh start at 0; W is the rank sum of
// the positive differences, CritLow the critical value for the m non-zero
// differences (-1 for m < 8) and CritHigh = m(m + 1)/2 - CritLow. Result 0;
// -1 for fewer than 8 values, -2 (instead) for different lengths, -3
// (instead) for Alpha outside (0, 1].
int32_t WilcoxonSignedRankTest(const TDoubleArray& X, const TDoubleArray& Y, double Alpha, bool OneSided,
                               double& Median, double& W, double& CritLow, double& CritHigh);
// Binomial probability of exactly the observed number of true values. -1 for
// fewer than 3 values, -2 (instead) for p outside 0..1, -3 when p^k or
// (1 - p)^(n - k) is 0.
double BinomSignTest(const TBoolArray& Signs, double p);

// ---- two-sample median test ----

// Median test of two samples: the 2 x 2 table of sample against "above the
// pooled median". Chi2 and p start at 0, pFisher at -1. Chi2, p (plain),
// Chi2Yates, pYates (Yates-corrected) and pFisher (Fisher's two-tailed
// probability, when it can be computed) are set. Result 0; -1 when either
// sample is empty; -2 when the Yates form fails (Chi2Yates = pYates = 0).
int32_t MedianTest(const TDoubleArray& Data1, const TDoubleArray& Data2, double& Chi2, double& p,
                   double& Chi2Yates, double& pYates, double& pFisher);

// ---- several samples ----

// Friedman's test of the columns (treatments, k >= 3) over the rows (blocks)
// of Data, with the tie correction. Chi2 := the statistic; the p-value, or
// -1 for fewer than 3 columns (Chi2 untouched).
double FriedmanTest(const TMatrix& Data, double& Chi2);
// Levene's test of equal variances (absolute deviations from the group
// means); Groups holds the label of each value. F := the statistic. The
// p-value; 0 with F = uc_MaxReal when only the between-group spread is
// non-zero; -3 with F = 0 when both are zero; -4 for different lengths, -1
// for a single group, -2 for as many groups as values (F untouched).
double LeveneTest(const TVector& Data, const TIntVector& Groups, double& F);
// One-way analysis of variance; statuses and F as LeveneTest (the outputs
// untouched on -4, -1 and -2).
double Anova1F(const TVector& Data, const TIntVector& Groups, double& SSBetween, double& SSWithin,
               double& SSTotal, int32_t& DFBetween, int32_t& DFWithin, int32_t& DFTotal, double& F);
// Bartlett's test of equal variances of the groups Data[i][0 .. NumObs[i]-1].
// Chi2 := the corrected statistic; the p-value. -1 when Data and NumObs
// differ in length, there are fewer than two groups or a group asks for more
// values than it holds; -2 (instead) when any NumObs[i] < 6. Chi2 is
// untouched on a negative result.
double BartlettTest(const TDouble2DArray& Data, const TIntArray& NumObs, double& Chi2);

// ---- runs ----

// Probability that a random arrangement of Count1 and Count2 items of two
// kinds shows at most Runs runs; 0 for Runs < 2.
double ExactRunsTest(int32_t Count1, int32_t Count2, int32_t Runs);
// Runs test of a two-valued sequence (exact lower tail when both counts are
// at most 25, else the normal approximation). p := the probability; true when
// p < 0.05. An empty sequence gives p = 1 and false.
bool RunsTest(const TBoolArray& Data, double& p);
// The same over bits 0..Size of the field.
bool RunsTest(const TBitFld& Data, double& p);
// Runs test of the values split at their median (TVector::Quartiles,
// interpolated for an even count): true for values above it. p := -1 first.
bool RunsTestSerial(const TVector& Data, double& p);
// As above with the median from PercentileOfArray(Data, 50, 0, n - 1) (no
// interpolation); false with p = -1 for an empty array.
bool RunsTestSerial(const TDoubleArray& Data, double& p);

}  // namespace orvo

// =====================================================================
// Cross-validation (Orvo_statis_crossval.cpp)
// =====================================================================

namespace orvo {

// Asks the application to build a model from the training rows ObjectList
// (row numbers from 1, ascending) of XMat and YMat; the handler sets Success
// when it could.
using TOnModelCreateRequestEvent =
    std::function<void(rtl::TObject* Sender, int32_t PercentDone, const TIntArray& ObjectList, bool& Success)>;
// Asks the application to predict one row: Predictors holds the row of XMat
// (element c - 1 is column c); the handler writes the prediction of response
// column c into Response[c - 1] and its decision threshold into Thresh[c - 1].
// Both arrays arrive with one element per column of YMat and must keep at
// least that many.
using TOnModelApplyRequestEvent =
    std::function<void(rtl::TObject* Sender, int32_t PercentDone, const TDoubleArray& Predictors,
                       TDoubleArray& Response, TDoubleArray& Thresh)>;

// Cross-validates a model that the application builds and applies through
// the two model events. The rows of XMat (predictors) and YMat (responses)
// are split into successive disjoint test sets of SizeTestSet rows drawn with
// the run-time generator (not reseeded here) until every row has been tested
// once; each test set is predicted by a model built from all other rows.
// Per response column the validator accumulates the predicted residual error
// sum of squares (PRESS) and the confusion counts of a two-class reading of
// the responses: a true value of exactly 1 is positive and is counted a true
// positive when the prediction exceeds its threshold; any other true value is
// counted a false positive when the prediction reaches its threshold. Results
// are addressed by response column from 1 and hold -1 while invalid.
class TCrossValidator : public rtl::TComponent {
  RTL_DECLARE_CLASS(TCrossValidator)

 public:
  // SizeTestSet 2; the results and the two matrices each start with one
  // element or cell of value 0.
  explicit TCrossValidator(rtl::TComponent* AOwner);
  // Frees the result vectors and the matrices that XMat and YMat refer to now.
  ~TCrossValidator() override;

  // ---- data ----
  // The predictor and response matrices (one row per object), made by the
  // constructor for the application to fill. The setters hand a matrix over
  // to the validator, which frees the one it held (unless the other property
  // still refers to it) and frees the new one with itself; nil leaves the
  // property unassigned.
  TMatrix* XMat() const noexcept { return FXMat; }
  void SetXMat(TMatrix* Value);
  TMatrix* YMat() const noexcept { return FYMat; }
  void SetYMat(TMatrix* Value);

  // ---- test-set size ----
  int32_t SizeTestSet() const noexcept { return FSizeTestSet; }
  // SizeTestSet := n (1 when n < 1); all results become -1 (sizes kept).
  void SetTestSize(int32_t n);

  // ---- run ----
  // Runs the cross-validation; true when it ran to the end, false when
  // OnCheckAbort stopped it (all results then -1). Raises EOrvoStatisError,
  // changing nothing, when a matrix is missing, their row counts differ or a
  // model event is unassigned. A SizeTestSet above NrOfRows div 2 + 1 is
  // reduced to that value and keeps it. OnCheckAbort is polled after every
  // tested row and after every failed create request; a run whose create
  // request fails 100 times in a row ends as aborted. Exceptions of the
  // handlers pass through; the results are then -1.
  bool Execute();
  // True while Execute runs its loop (for handlers that need to know).
  bool Running() const noexcept { return FRunning; }

  // ---- results by response column (from 1; outside the results 0) ----
  // sqrt(PRESS / NrOfRows of XMat); -1 while PRESS is invalid (negative) or
  // XMat is unassigned.
  double GetRMSEP(int32_t Col) const;
  double GetAccuracy(int32_t Col) const;  // CFAccuracy of the four counts
  double GetF1Score(int32_t Col) const;   // CFF1Score of the four counts
  double GetMCC(int32_t Col) const;       // CFMatthewsCorr of the four counts
  int32_t GetTPCnt(int32_t Col) const;
  int32_t GetFPCnt(int32_t Col) const;
  int32_t GetTNCnt(int32_t Col) const;
  int32_t GetFNCnt(int32_t Col) const;
  // The four rates, their denominators 32-bit sums tested exactly for 0:
  double GetTPRate(int32_t Col) const;  // TP / (TP + FN); 0 when TP + FN = 0
  double GetFPRate(int32_t Col) const;  // FP / (TN + FP); 1 when TN + FP = 0
  double GetTNRate(int32_t Col) const;  // TN / (TN + FP); 0 when TN + FP = 0
  double GetFNRate(int32_t Col) const;  // FN / (TP + FN); 1 when TP + FN = 0

  // ---- events ----
  TOnModelApplyRequestEvent OnModelApplyRequest;
  TOnModelCreateRequestEvent OnModelCreateRequest;
  TOnCheckAbortEvent OnCheckAbort;

 private:
  // Marks every result invalid (-1), keeping the sizes.
  void InvalidateResults();

  int32_t FSizeTestSet = 2;
  std::unique_ptr<TVector> FPress;
  bool FRunning = false;
  std::unique_ptr<TIntVector> FTruePos;
  std::unique_ptr<TIntVector> FFalsePos;
  std::unique_ptr<TIntVector> FTrueNeg;
  std::unique_ptr<TIntVector> FFalseNeg;
  // Held by the validator; the two may refer to one matrix.
  TMatrix* FXMat = nullptr;
  TMatrix* FYMat = nullptr;
};

}  // namespace orvo
