// Statistics: probability distributions and special functions, the
// statistical tests built on them, and the module's shared types.
//
// Implementation, by section:
//   shared types, distributions and special functions: Orvo_statis_distrib.cpp
//
// Conventions of the module: routines compute in 80-bit extended precision
// and return doubles. A NaN argument raises rtl::EInvalidOp; other
// floating-point faults of the data (overflow, x/0, 0/0) raise the matching
// rtl::EMathError. Out-of-domain arguments give the neutral value listed with
// each routine; a negative p-value or statistic is a status code.
#pragma once

#include <cstdint>
#include <iterator>

#include "base/Orvo_orvobase.h"

namespace orvo {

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

}  // namespace orvo
