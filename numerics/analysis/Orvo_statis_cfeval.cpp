// Classifier evaluation: the measures of a two-class confusion matrix, the
// reduction of a multi-class confusion matrix to one class, and TCFEvaluator.
#include <cmath>
#include <new>
#include <stdexcept>
#include <utility>

#include "numerics/analysis/Orvo_statis.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/elementary/Orvo_openarrays.h"
#include "platform/rtl_math.h"

namespace orvo {

// Turns paired true values and estimates into counts of right and wrong two-class decisions, and
// those counts into scores. In the evaluator, loading data refreshes the cached class values,
// CalcConfusionMatrix sorts the pairs if needed and counts them against a threshold, and the
// measures then read the stored counts. Two flags, dichotomous and sorted, gate this path, and a
// measure asked for too early returns a negative code. OptimizeThresholds runs the same counting
// over a grid of thresholds after building the ROC curve in one pass over the sorted pairs. The
// free functions need no object and share the same arithmetic helpers.
RTL_IMPLEMENT_COMPONENT(TCFEvaluator, rtl::TComponent)

namespace {

using Ext = long double;

// Sums of counts in 32-bit arithmetic that wraps like the counters it models.
int32_t Sum32(int64_t a, int64_t b) {
  // The addition is done unsigned because signed overflow is undefined. 2147483647 + 1 becomes
  // -2147483648, which the denominator tests further down treat like an empty class.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Sum32(int64_t a, int64_t b, int64_t c) { return Sum32(Sum32(a, b), c); }
int32_t Sum32(int64_t a, int64_t b, int64_t c, int64_t d) { return Sum32(Sum32(a, b, c), d); }

// Num / Den, or 0 when the denominator is 0 or less.
double Quotient(Ext Num, int32_t Den) { return Den > 0 ? static_cast<double>(Num / Den) : 0.0; }

// Informedness from 64-bit counts, each quotient 0 for a denominator <= 0.
double InformednessOf(int64_t TP, int64_t FP, int64_t TN, int64_t FN) {
  // A class without members contributes a rate of 0, so an empty matrix yields -1, not a division
  // fault. With TP 8, FN 2, TN 9 and FP 1 the result is 0.8 + 0.9 - 1 = 0.7.
  const int32_t pos = Sum32(TP, FN);
  const int32_t neg = Sum32(FP, TN);
  const Ext tpr = pos > 0 ? static_cast<Ext>(TP) / pos : 0.0L;
  const Ext tnr = neg > 0 ? static_cast<Ext>(TN) / neg : 0.0L;
  return static_cast<double>(tpr + tnr - 1.0L);
}

// The Matthews correlation from the numerator and the four sums of the root.
double MatthewsOf(int64_t Num, Ext S1, Ext S2, Ext S3, Ext S4) {
  const Ext root = std::sqrt(S1 * S2 * S3 * S4);
  // The test also catches a NaN root, which a negative product gives, since a comparison with NaN
  // is false. If one of the four sums is 0 the correlation is undefined and 0 is reported.
  return root > 0.0L ? static_cast<double>(Num / root) : 0.0;
}

// Entropy term -p ln p of a count out of Total (nothing for a count <= 0).
Ext EntropyTerm(int64_t Count, int32_t Total) {
  // p ln p tends to 0 as p does, so an empty cell adds nothing, and log(0) is never evaluated.
  if (Count <= 0) return 0.0L;
  const auto p = static_cast<double>(static_cast<Ext>(Count) / Total);
  return -static_cast<Ext>(p) * std::log(static_cast<Ext>(p));
}

// The four counts of class k from a cell reader over a Cols x Rows matrix
// (0-based reader indices): diagonal, column rest, remaining, row rest.
template <class Cell>
void ClassCounts(Cell&& cell, int32_t Cols, int32_t Rows, int32_t k, int32_t& TP, int32_t& FP, int32_t& TN,
                 int32_t& FN) {
  // Sums are unsigned so that they wrap in a defined way. The diagonal cell lands in both the
  // column and the row sum and is taken out of each afterwards. For columns (5,1,0), (2,6,1),
  // (0,3,7) and k = 1: total 25, TP 6, FP 9 - 6 = 3, FN 10 - 6 = 4, TN 25 - 6 - 3 - 4 = 12.
  uint32_t total = 0, column = 0, row = 0;
  for (int32_t c = 0; c < Cols; ++c)
    for (int32_t r = 0; r < Rows; ++r) {
      const auto v = static_cast<uint32_t>(cell(c, r));
      total += v;
      if (c == k) column += v;
      if (r == k) row += v;
    }
  const auto diag = static_cast<uint32_t>(cell(k, k));
  column -= diag;
  row -= diag;
  TP = static_cast<int32_t>(diag);
  FP = static_cast<int32_t>(column);
  TN = static_cast<int32_t>(total - diag - column - row);
  FN = static_cast<int32_t>(row);
}

}  // namespace

// ------------------------------------------------------------ free measures

double CFAccuracy(int32_t TP, int32_t FP, int32_t TN, int32_t FN) {
  return Quotient(static_cast<Ext>(Sum32(TP, TN)), Sum32(TP, FP, TN, FN));
}

// True negatives have no influence on this score. TP 8, FP 1 and FN 2 give 16 / 19, about 0.842.
double CFF1Score(int32_t TP, int32_t FP, int32_t /*TN*/, int32_t FN) {
  const int32_t twoTP = Sum32(TP, TP);
  return Quotient(static_cast<Ext>(twoTP), Sum32(twoTP, FP, FN));
}

double CFMatthewsCorr(int32_t TP, int32_t FP, int32_t TN, int32_t FN) {
  // The products are formed in 64 bits, where even extreme 32-bit counts and the difference of
  // their products fit.
  const int64_t num = int64_t{TP} * TN - int64_t{FP} * FN;
  return MatthewsOf(num, Sum32(TP, FP), Sum32(TP, FN), Sum32(FP, TN), Sum32(FN, TN));
}

double CFInformedness(int32_t TP, int32_t FP, int32_t TN, int32_t FN) {
  return InformednessOf(TP, FP, TN, FN);
}

int32_t ExtractClassifPerformance(const TIntMatrix* CMat, int32_t ClassIx, int32_t& TP, int32_t& FP,
                                  int32_t& TN, int32_t& FN) {
  if (CMat == nullptr) return -1;
  const int32_t cols = CMat->NrOfColumns();
  const int32_t rows = CMat->NrOfRows();
  int32_t status = cols == rows ? 0 : -1;
  // ClassIx counts from 1 here, unlike in the array overload. A bad class index replaces the
  // status for a matrix that is not square, and on either error the four outputs stay untouched.
  if (ClassIx < 1 || ClassIx > cols) status = -2;
  if (status != 0) return status;
  ClassCounts([CMat](int32_t c, int32_t r) { return CMat->GetVal(c + 1, r + 1); }, cols, rows, ClassIx - 1,
              TP, FP, TN, FN);
  return 0;
}

int32_t ExtractClassifPerformance(const TInt2DArray& CMat, int32_t ClassIx, int32_t& TP, int32_t& FP,
                                  int32_t& TN, int32_t& FN) {
  const auto cols = static_cast<int64_t>(CMat.size());
  // The outer index is the column, so the row count comes from the first column and the others are
  // compared with it.
  const int64_t rows = cols > 0 ? static_cast<int64_t>(CMat[0].size()) : 0;
  bool ragged = false;
  for (const TIntArray& column : CMat) ragged = ragged || static_cast<int64_t>(column.size()) != rows;
  int32_t status = 0;
  if (ragged)
    status = -1;
  else if (cols != rows)
    status = rows == cols + 1 ? -3 : -1;
  // ClassIx counts from 0 here. An empty array always ends in this case, as no index is below 0
  // columns.
  if (ClassIx < 0 || ClassIx >= cols) status = -2;
  // Status -3, one row more than columns, is a notice and not a failure: the counts are still
  // delivered. Cells of the extra row go to FP when they lie in the column of the class, otherwise
  // to TN.
  if (status == -1 || status == -2) return status;
  ClassCounts([&CMat](int32_t c, int32_t r) { return CMat[static_cast<size_t>(c)][static_cast<size_t>(r)]; },
              static_cast<int32_t>(cols), static_cast<int32_t>(rows), ClassIx, TP, FP, TN, FN);
  return status;
}

// ------------------------------------------------------------ TCFEvaluator

TCFEvaluator::TCFEvaluator(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

TCFEvaluator::~TCFEvaluator() = default;

// Has to follow a change of the true values, because IsPositive and the status checks rely on the
// cached flag and class values, not on the data.
void TCFEvaluator::UpdateDichotomy() { FDichotomous = IsDichotomous(FTrueVals, FClassLow, FClassHigh); }

bool TCFEvaluator::IsPositive(double TrueValue) const noexcept {
  // The midpoint separates the classes whatever their coding: 0 and 1 split at 0.5, -1 and 1 at 0.
  // A value exactly on it counts as negative.
  const Ext mid = (static_cast<Ext>(FClassLow) + FClassHigh) / 2.0L;
  return TrueValue > mid;
}

// Ix counts from 1. After SortEstimated it addresses the position in descending order of the
// estimates, not the order in which the data was loaded. An index out of range reads as 0.
double TCFEvaluator::GetTrueData(int32_t Ix) const noexcept {
  if (Ix < 1 || static_cast<size_t>(Ix) > FTrueVals.size()) return 0.0;
  return FTrueVals[static_cast<size_t>(Ix - 1)];
}

void TCFEvaluator::SetTrueData(int32_t Ix, double Value) {
  if (Ix < 1 || static_cast<size_t>(Ix) > FTrueVals.size()) return;
  FTrueVals[static_cast<size_t>(Ix - 1)] = Value;
  UpdateDichotomy();
}

double TCFEvaluator::GetEstimData(int32_t Ix) const noexcept {
  if (Ix < 1 || static_cast<size_t>(Ix) > FEstimates.size()) return 0.0;
  return FEstimates[static_cast<size_t>(Ix - 1)];
}

void TCFEvaluator::SetEstimData(int32_t Ix, double Value) {
  if (Ix < 1 || static_cast<size_t>(Ix) > FEstimates.size()) return;
  FEstimates[static_cast<size_t>(Ix - 1)] = Value;
  // The new estimate may break the descending order, so the measures report "not sorted" until the
  // pairs are sorted again.
  FSorted = false;
}

int32_t TCFEvaluator::GetNData() const noexcept {
  // The sizes can differ because the two columns are loaded separately and may come from matrices
  // with different row counts.
  if (FTrueVals.size() != FEstimates.size()) return -1;
  return static_cast<int32_t>(FTrueVals.size());
}

void TCFEvaluator::SetNData(int32_t n) {
  if (n <= 0) return;
  try {
    // Both arrays are resized as copies and moved in only when both succeed, so running out of
    // memory leaves the old pair intact. Existing values are kept and new places are filled with
    // 0.
    TDoubleArray trueVals = FTrueVals;
    TDoubleArray estimates = FEstimates;
    trueVals.resize(static_cast<size_t>(n), 0.0);
    estimates.resize(static_cast<size_t>(n), 0.0);
    FTrueVals = std::move(trueVals);
    FEstimates = std::move(estimates);
  } catch (const std::bad_alloc&) {
    RaiseComponentError<EOrvoStatisError>(*this, "not enough memory on heap");
  } catch (const std::length_error&) {
    RaiseComponentError<EOrvoStatisError>(*this, "not enough memory on heap");
  }
}

int32_t TCFEvaluator::CopyTrueFromMatrix(int32_t Col, const TMatrix* Mat) {
  if (Mat == nullptr || Col < 1 || Col > Mat->NrOfColumns()) return -1;
  TDoubleArray values(static_cast<size_t>(Mat->NrOfRows()));
  for (size_t r = 0; r < values.size(); ++r) values[r] = Mat->GetVal(Col, static_cast<int32_t>(r + 1));
  FTrueVals = std::move(values);
  FSorted = false;
  UpdateDichotomy();
  // With -2 the values have been copied all the same; they merely do not form two classes. With -1
  // nothing was changed.
  return FDichotomous ? 0 : -2;
}

int32_t TCFEvaluator::CopyEstFromMatrix(int32_t Col, const TMatrix* Mat) {
  if (Mat == nullptr || Col < 1 || Col > Mat->NrOfColumns()) return -1;
  TDoubleArray values(static_cast<size_t>(Mat->NrOfRows()));
  for (size_t r = 0; r < values.size(); ++r) values[r] = Mat->GetVal(Col, static_cast<int32_t>(r + 1));
  FEstimates = std::move(values);
  FSorted = false;
  return 0;
}

bool TCFEvaluator::GetActualDichoValues(double& FirstValue, double& SecondValue) const {
  // Scans the true values afresh and leaves the cached class values alone.
  return IsDichotomous(FTrueVals, FirstValue, SecondValue);
}

// ------------------------------------------------------ sorting and counting

int32_t TCFEvaluator::SortEstimated() {
  if (FTrueVals.size() != FEstimates.size()) return -1;
  if (FSorted) return 0;
  const size_t n = FEstimates.size();
  if (n > 1) {
    // Comb sort by descending estimate, shrink factor 1.3.
    size_t gap = n - 1;
    bool exchanged = false;
    do {
      // For 10 pairs the gaps run 6, 4, 3, 2, 1. Truncation would turn 1 into 0, hence the lower
      // limit of 1, and passes at gap 1 repeat until none exchanges anything.
      gap = static_cast<size_t>(static_cast<Ext>(gap) / 1.3L);
      if (gap == 0) gap = 1;
      exchanged = false;
      for (size_t i = 0; i + gap < n; ++i) {
        // The strict comparison leaves equal estimates in place; exchanging them would keep the
        // loop running forever.
        if (FEstimates[i] < FEstimates[i + gap]) {
          std::swap(FEstimates[i], FEstimates[i + gap]);
          // The true value travels with its estimate, otherwise the pairs would be torn apart.
          std::swap(FTrueVals[i], FTrueVals[i + gap]);
          exchanged = true;
        }
      }
    } while (gap != 1 || exchanged);
  }
  FSorted = true;
  return 0;
}

int32_t TCFEvaluator::CalcConfusionMatrix(double Threshold) {
  if (FTrueVals.size() != FEstimates.size()) return -1;
  if (!FDichotomous) return -2;
  FTP = FFP = FTN = FFN = 0;
  FThreshold = Threshold;
  if (!FSorted) SortEstimated();
  for (size_t i = 0; i < FTrueVals.size(); ++i) {
    // An estimate equal to the threshold is predicted positive.
    const bool predicted = static_cast<Ext>(FEstimates[i]) - Threshold >= 0.0L;
    if (IsPositive(FTrueVals[i]))
      ++(predicted ? FTP : FFN);
    else
      ++(predicted ? FFP : FTN);
  }
  return 0;
}

int32_t TCFEvaluator::GetConfMatValues(int32_t& TruePos, int32_t& FalsePos, int32_t& TrueNeg,
                                       int32_t& FalseNeg, double& Threshold) const {
  if (!FDichotomous) return -2;
  // Being sorted does not prove that counting took place, since SortEstimated alone sets the flag.
  // Call CalcConfusionMatrix first; on an error code the outputs are not written.
  if (!FSorted) return -1;
  TruePos = static_cast<int32_t>(static_cast<uint32_t>(FTP));
  FalsePos = static_cast<int32_t>(static_cast<uint32_t>(FFP));
  TrueNeg = static_cast<int32_t>(static_cast<uint32_t>(FTN));
  FalseNeg = static_cast<int32_t>(static_cast<uint32_t>(FFN));
  Threshold = FThreshold;
  return 0;
}

// ------------------------------------------------------------------ measures

double TCFEvaluator::MeasureCode(double NotSorted, double NotDichotomous) const noexcept {
  // Lack of two classes takes precedence over lack of sorting. A result of 0 means that the
  // measure may be computed, so callers must pass codes other than 0.
  if (!FDichotomous) return NotDichotomous;
  if (!FSorted) return NotSorted;
  return 0.0;
}

double TCFEvaluator::TpRate() const {
  // The codes -1 and -2 lie outside the range 0 to 1 of a rate, so they cannot be mistaken for
  // one.
  if (const double code = MeasureCode(-1, -2); code != 0.0) return code;
  return Quotient(static_cast<Ext>(FTP), Sum32(FTP, FFN));
}

double TCFEvaluator::Precision() const {
  if (const double code = MeasureCode(-1, -2); code != 0.0) return code;
  return Quotient(static_cast<Ext>(FTP), Sum32(FTP, FFP));
}

double TCFEvaluator::NegPredVal() const {
  if (const double code = MeasureCode(-1, -2); code != 0.0) return code;
  return Quotient(static_cast<Ext>(FTN), Sum32(FTN, FFN));
}

double TCFEvaluator::ThreatScore() const {
  if (const double code = MeasureCode(-1, -2); code != 0.0) return code;
  return Quotient(static_cast<Ext>(FTP), Sum32(FTP, FFN, FFP));
}

double TCFEvaluator::F1Score() const {
  if (const double code = MeasureCode(-1, -2); code != 0.0) return code;
  return Quotient(2.0L * static_cast<Ext>(FTP), Sum32(Sum32(FTP, FTP), FFN, FFP));
}

double TCFEvaluator::TnRate() const {
  if (const double code = MeasureCode(-1, -2); code != 0.0) return code;
  return Quotient(static_cast<Ext>(FTN), Sum32(FTN, FFP));
}

double TCFEvaluator::FnRate() const {
  if (const double code = MeasureCode(-1, -2); code != 0.0) return code;
  return Quotient(static_cast<Ext>(FFN), Sum32(FTP, FFN));
}

double TCFEvaluator::FpRate() const {
  if (const double code = MeasureCode(-1, -2); code != 0.0) return code;
  return Quotient(static_cast<Ext>(FFP), Sum32(FTN, FFP));
}

double TCFEvaluator::Accuracy() const {
  if (const double code = MeasureCode(-1, -2); code != 0.0) return code;
  return Quotient(static_cast<Ext>(FTP) + static_cast<Ext>(FTN), Sum32(FTP, FTN, FFP, FFN));
}

double TCFEvaluator::Informedness() const {
  // Informedness can really be -1, so the codes move to -2 for unsorted and -3 for not
  // dichotomous.
  if (const double code = MeasureCode(-2, -3); code != 0.0) return code;
  return InformednessOf(FTP, FFP, FTN, FFN);
}

double TCFEvaluator::MatthewsCorr() const {
  // -1 is a valid correlation as well, but the codes are assigned the other way round than in
  // Informedness: -3 is unsorted, -2 not dichotomous.
  if (const double code = MeasureCode(-3, -2); code != 0.0) return code;
  const int64_t num = FTP * FTN - FFP * FFN;
  return MatthewsOf(num, static_cast<Ext>(FTP + FFP), static_cast<Ext>(FTP + FFN),
                    static_cast<Ext>(FTN + FFP), static_cast<Ext>(FTN + FFN));
}

double TCFEvaluator::UncertCoeff() const {
  if (const double code = MeasureCode(-1, -2); code != 0.0) return code;
  const int32_t total = Sum32(FTP, FFP, FTN, FFN);
  if (total <= 0) return 0.0;
  // he is the entropy of the predictions, ht that of the true classes and hj that of both
  // together; he + ht - hj is the information they share.
  const Ext he = EntropyTerm(FTP + FFP, total) + EntropyTerm(FFN + FTN, total);
  const Ext ht = EntropyTerm(FTP + FFN, total) + EntropyTerm(FFP + FTN, total);
  const Ext hj =
      EntropyTerm(FTP, total) + EntropyTerm(FTN, total) + EntropyTerm(FFP, total) + EntropyTerm(FFN, total);
  // The tiny addend prevents 0 / 0 when both entropies vanish. TP 5 and TN 5 give 2 ln 2 / (2 ln
  // 2) = 1, and so do FP 5 and FN 5, as the measure rates association and not its direction.
  return static_cast<double>(2.0L * (he + ht - hj) / (he + ht + 1e-15L));
}

// ------------------------------------------------- ROC and threshold search

int32_t TCFEvaluator::OptimizeThresholds(TDouble2DArray& ROC, int32_t& KSIx, double& AUC, double& BestThrMCC,
                                         double& BestThrAcc, double& BestThrInf) {
  if (!FSorted) SortEstimated();
  int32_t status = FDichotomous ? 0 : -1;
  // Differing sizes override the missing dichotomy. The sort attempted before is harmless then,
  // because it returns without touching the arrays.
  if (FTrueVals.size() != FEstimates.size()) status = -3;
  if (status != 0) return status;

  const size_t n = FEstimates.size();
  // One row per distinct estimate at most, plus one for the closing point. Columns hold false
  // positive rate, true positive rate and threshold.
  ROC.assign(3, TDoubleArray(n + 1, 0.0));

  int64_t nNeg = 0;
  for (const double v : FTrueVals)
    if (!IsPositive(v)) ++nNeg;
  const int64_t nPos = static_cast<int64_t>(n) - nNeg;
  // Both counts serve as divisors below. On this return ROC is already allocated and filled with
  // zeros.
  if (nNeg == 0 || nPos == 0) return -2;

  const Ext negs = static_cast<Ext>(nNeg);
  const Ext poss = static_cast<Ext>(nPos);
  double area = 0.0;
  int32_t ks = 0;
  Ext largest = 0.0L;
  int64_t seenNeg = 0, seenPos = 0;
  double lastEstimate = -1.7e308;
  size_t k = 0;
  for (size_t i = 0; i < n; ++i) {
    const int64_t prevNeg = seenNeg;
    const int64_t prevPos = seenPos;
    if (IsPositive(FTrueVals[i]))
      ++seenPos;
    else
      ++seenNeg;
    const Ext fpr = seenNeg / negs;
    const Ext tpr = seenPos / poss;
    if (FEstimates[i] != lastEstimate) {
      ROC[0][k] = static_cast<double>(fpr);
      ROC[1][k] = static_cast<double>(tpr);
      ROC[2][k] = FEstimates[i];
      ++k;
      lastEstimate = FEstimates[i];
    }
    const Ext separation = std::fabs(fpr - tpr);
    // The strict comparison keeps the first of several equal maxima. k - 1 is the ROC row recorded
    // last, so KSIx counts from 0.
    if (separation > largest) {
      largest = separation;
      ks = static_cast<int32_t>(k) - 1;
    }
    // A negative pair adds the share of positives ranked before it.
    const int64_t stripe = (seenNeg - prevNeg) * (seenPos + prevPos);
    area = static_cast<double>(area + static_cast<Ext>(stripe) / 2.0L / negs / poss);
  }
  // Closes the curve at (1, 1), after which the unused rows are cut off.
  ROC[0][k] = static_cast<double>(seenNeg / negs);
  ROC[1][k] = static_cast<double>(seenPos / poss);
  ROC[2][k] = FEstimates[n - 1];
  for (TDoubleArray& column : ROC) column.resize(k + 1);
  KSIx = ks;
  AUC = area;

  double lo = 0.0, hi = 0.0;
  MinMaxArray(FEstimates, lo, hi);
  // The grid has steps of one percent of the range of the estimates and reaches five steps beyond
  // each end. Estimates from 0 to 1 are scanned from -0.05 to just under 1.05. If all estimates
  // are equal the step is 0, the scan does not run and the three threshold outputs keep their
  // former values.
  const auto step = static_cast<double>((static_cast<Ext>(hi) - lo) * 0.01L);
  auto t = static_cast<double>(lo - 5.0L * step);
  const Ext upper = hi + 5.0L * static_cast<Ext>(step);

  // Per criterion: its best value, the plateau of thresholds reaching it and
  // the threshold output it writes.
  struct Criterion {
    explicit Criterion(double* Output) : output(Output) {}
    double best = 0.0;
    double plateauSum = 0.0;
    int32_t plateauCount = 0;
    double* output;
    void See(double v, double thr) {
      // Three neighbouring thresholds 0.40, 0.41 and 0.42 with the same best value yield their
      // mean 0.41. As best starts at 0, a criterion that stays negative never writes its output.
      if (v > best) {
        best = v;
        *output = thr;
        plateauSum = thr;
        plateauCount = 1;
      } else if (v == best) {
        plateauSum += thr;
        ++plateauCount;
        *output = static_cast<double>(static_cast<Ext>(plateauSum) / plateauCount);
      } else {
        // A drop ends the plateau. If the best value returns later, averaging starts anew and the
        // output moves to the later plateau, so that the mean never falls into the gap between
        // two.
        plateauSum = 0.0;
        plateauCount = 0;
      }
    }
  };
  Criterion mcc(&BestThrMCC);
  Criterion acc(&BestThrAcc);
  Criterion inf(&BestThrInf);
  while (t < upper) {
    // Overwrites the stored counts and threshold. After the scan they belong to the last threshold
    // tested, not to a best one, so recalculate before reading measures.
    CalcConfusionMatrix(t);
    mcc.See(MatthewsCorr(), t);
    acc.See(Accuracy(), t);
    inf.See(Informedness(), t);
    const double next = t + step;
    // Far from zero a step can be lost in the rounding of t; the scan then
    // ends instead of testing the same threshold for ever.
    if (!(next > t)) break;
    t = next;
  }
  return 0;
}

}  // namespace orvo
