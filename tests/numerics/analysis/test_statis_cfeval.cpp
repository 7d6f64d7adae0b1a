// Classifier evaluation: the measures from four counts, the reduction of a
// multi-class confusion matrix, and TCFEvaluator (data, sorting, confusion
// matrix, measures and their codes, ROC curve and threshold search).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "numerics/analysis/Orvo_statis.h"
#include "numerics/containers/Orvo_matrix.h"

namespace orvo {
namespace {

// An evaluator filled with the given pairs.
std::unique_ptr<TCFEvaluator> Evaluator(const std::vector<double>& truth,
                                        const std::vector<double>& estimates) {
  // SetNData has to come first, because a setter with an index outside 1..N is ignored. The index
  // i + 1 turns the zero-based vectors into the evaluator's one-based pairs. The estimates must
  // hold at least as many values as truth, since truth alone sets the loop's length.
  auto e = std::make_unique<TCFEvaluator>(nullptr);
  e->SetNData(static_cast<int32_t>(truth.size()));
  for (size_t i = 0; i < truth.size(); ++i) {
    e->SetTrueData(static_cast<int32_t>(i + 1), truth[i]);
    e->SetEstimData(static_cast<int32_t>(i + 1), estimates[i]);
  }
  return e;
}

// A one-column matrix holding the values.
std::unique_ptr<TMatrix> Column(const std::vector<double>& values) {
  auto m = std::make_unique<TMatrix>(nullptr);
  // The matrix gets two columns, with the values in column 1. Column 3 is therefore the first
  // index above the range, which CopiesFromMatrices relies on.
  m->Resize(2, static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) m->SetVal(1, static_cast<int32_t>(i + 1), values[i]);
  return m;
}

// Ties a getter to the name that selects its expected codes and labels a failing check. The
// std::function holds a pointer to a const member and is called with the evaluator as its
// argument.
struct Measure {
  const char* name;
  std::function<double(const TCFEvaluator&)> get;
};

// Built once, on the first call. The order matters: MeasuresOfAMixedMatrix matches its expected
// values to this list by index, so a new measure needs an entry at the same place there.
const std::vector<Measure>& Measures() {
  static const std::vector<Measure> all = {
      {"TpRate", &TCFEvaluator::TpRate},
      {"Precision", &TCFEvaluator::Precision},
      {"NegPredVal", &TCFEvaluator::NegPredVal},
      {"ThreatScore", &TCFEvaluator::ThreatScore},
      {"F1Score", &TCFEvaluator::F1Score},
      {"TnRate", &TCFEvaluator::TnRate},
      {"FnRate", &TCFEvaluator::FnRate},
      {"FpRate", &TCFEvaluator::FpRate},
      {"Accuracy", &TCFEvaluator::Accuracy},
      {"Informedness", &TCFEvaluator::Informedness},
      {"MatthewsCorr", &TCFEvaluator::MatthewsCorr},
      {"UncertCoeff", &TCFEvaluator::UncertCoeff},
  };
  return all;
}

// The code each measure gives while the pairs are unsorted / not dichotomous.
double NotSortedCode(const std::string& name) {
  // Informedness and the Matthews correlation can both be -1 as real results, so their codes lie
  // below that. The two use -2 and -3 in opposite senses: for Informedness -2 means unsorted, for
  // MatthewsCorr it means not dichotomous.
  if (name == "Informedness") return -2;
  if (name == "MatthewsCorr") return -3;
  return -1;
}
double NotDichoCode(const std::string& name) { return name == "Informedness" ? -3 : -2; }

// ---------------------------------------------------------- free measures

TEST(CFMeasures, FromFourCounts) {
  // TP 3, FP 1, TN 4, FN 2.
  EXPECT_DOUBLE_EQ(CFAccuracy(3, 1, 4, 2), 0.7);
  // F1 is 2 TP / (2 TP + FP + FN) = 6 / (6 + 1 + 2).
  EXPECT_DOUBLE_EQ(CFF1Score(3, 1, 4, 2), 6.0 / 9.0);
  EXPECT_DOUBLE_EQ(CFF1Score(3, 1, 999, 2), 6.0 / 9.0);  // TN is not used
  // (3 * 4 - 1 * 2) / sqrt(4 * 5 * 5 * 6) = 10 / sqrt(600).
  EXPECT_DOUBLE_EQ(CFMatthewsCorr(3, 1, 4, 2), 0.408248290463863);
  // TP / (TP + FN) + TN / (TN + FP) - 1 = 3/5 + 4/5 - 1.
  EXPECT_DOUBLE_EQ(CFInformedness(3, 1, 4, 2), 0.4);
  EXPECT_DOUBLE_EQ(CFMatthewsCorr(5, 0, 3, 0), 1.0);
  EXPECT_DOUBLE_EQ(CFMatthewsCorr(0, 5, 0, 3), -1.0);
}

TEST(CFMeasures, ZeroDenominators) {
  // Both quotients drop to 0 and the constant -1 remains, so a result of -1 can also mean that
  // there was no data.
  EXPECT_EQ(CFInformedness(0, 0, 0, 0), -1.0);
  EXPECT_EQ(CFAccuracy(0, 0, 0, 0), 0.0);
  EXPECT_EQ(CFF1Score(0, 0, 9, 0), 0.0);
  EXPECT_EQ(CFMatthewsCorr(0, 0, 3, 2), 0.0);  // TP + FP = 0
  EXPECT_EQ(CFMatthewsCorr(4, 2, 0, 0), 0.0);  // FP + TN ... FN + TN = 0
  // Only the quotient with a positive denominator counts.
  EXPECT_DOUBLE_EQ(CFInformedness(2, 0, 0, 2), -0.5);
  // TP + FN is 0, so the first quotient counts as 0; the second is 1 / (1 + 3).
  EXPECT_DOUBLE_EQ(CFInformedness(0, 3, 1, 0), 0.25 - 1.0);
  // The plain quotient -1 / -1 would be 1. The result 0 shows that the denominator must be
  // positive, not merely different from zero.
  EXPECT_EQ(CFAccuracy(-1, 0, 0, 0), 0.0);  // a negative denominator
}

// ------------------------------------------------- multi-class reduction

TEST(ExtractClassifPerformance, ArrayForm) {
  // The outer index is the column and the inner one the row. For class 0 the diagonal cell 5 is
  // TP, the rest of its column (1) is FP, the rest of its row (2) is FN, and the remaining 7 is
  // TN.
  const TInt2DArray square = {{5, 1}, {2, 7}};  // columns
  int32_t tp = 0, fp = 0, tn = 0, fn = 0;
  ASSERT_EQ(ExtractClassifPerformance(square, 0, tp, fp, tn, fn), 0);
  EXPECT_EQ((std::vector{tp, fp, tn, fn}), (std::vector{5, 1, 7, 2}));
  ASSERT_EQ(ExtractClassifPerformance(square, 1, tp, fp, tn, fn), 0);
  EXPECT_EQ((std::vector{tp, fp, tn, fn}), (std::vector{7, 2, 5, 1}));

  // One row more than columns: -3, computed over all three rows.
  const TInt2DArray extraRow = {{5, 1, 4}, {2, 7, 3}};
  tp = fp = tn = fn = -9;
  // The status -3 still delivers counts, unlike -1 and -2. The extra row adds to FP and TN: FP = 1
  // + 4 and TN = 7 + 3, while FN stays at the 2 from the other column.
  EXPECT_EQ(ExtractClassifPerformance(extraRow, 0, tp, fp, tn, fn), -3);
  EXPECT_EQ((std::vector{tp, fp, tn, fn}), (std::vector{5, 5, 10, 2}));
}

TEST(ExtractClassifPerformance, ArrayFormFailuresWriteNothing) {
  struct Case {
    const char* what;
    TInt2DArray cells;
    int32_t classIx;
    int32_t status;
  };
  // The class index is judged against the number of columns before the shape matters. That is why
  // an empty matrix gives -2: it has no valid class at all.
  const std::vector<Case> cases = {
      {"one row fewer", {{1, 2}, {3, 4}, {5, 6}}, 0, -1},
      {"two rows more", {{1, 2, 3, 4}, {5, 6, 7, 8}}, 0, -1},
      {"ragged", {{1, 2}, {3}}, 0, -1},
      {"class below", {{5, 1}, {2, 7}}, -1, -2},
      {"class above", {{5, 1}, {2, 7}}, 2, -2},
      {"class outside wins over shape", {{1, 2}, {3, 4}, {5, 6}}, 3, -2},
      {"class outside wins over -3", {{5, 1, 4}, {2, 7, 3}}, 2, -2},
      {"empty", {}, 0, -2},
  };
  for (const Case& c : cases) {
    // The counts start at -9, a value no count can take, so a write on a failing path would show
    // up.
    int32_t tp = -9, fp = -9, tn = -9, fn = -9;
    EXPECT_EQ(ExtractClassifPerformance(c.cells, c.classIx, tp, fp, tn, fn), c.status) << c.what;
    EXPECT_EQ((std::vector{tp, fp, tn, fn}), (std::vector{-9, -9, -9, -9})) << c.what;
  }
}

TEST(ExtractClassifPerformance, IntMatrixForm) {
  TIntMatrix m(nullptr);
  m.Resize(3, 3);
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t r = 1; r <= 3; ++r) m.SetVal(c, r, (c - 1) * 3 + r);  // column c: 3c-2 .. 3c
  int32_t tp = 0, fp = 0, tn = 0, fn = 0;
  ASSERT_EQ(ExtractClassifPerformance(&m, 2, tp, fp, tn, fn), 0);
  // diagonal 5; column 2 rest 4 + 6; row 2 rest 2 + 8; the rest of 45.
  EXPECT_EQ((std::vector{tp, fp, tn, fn}), (std::vector{5, 10, 20, 10}));

  tp = fp = tn = fn = -9;
  EXPECT_EQ(ExtractClassifPerformance(&m, 0, tp, fp, tn, fn), -2);
  EXPECT_EQ(ExtractClassifPerformance(&m, 4, tp, fp, tn, fn), -2);
  EXPECT_EQ(ExtractClassifPerformance(nullptr, 1, tp, fp, tn, fn), -1);
  // Four rows for three columns is one row too many. The array form accepts that with -3, but the
  // matrix form refuses it with -1 and writes no counts.
  m.Resize(3, 4);
  EXPECT_EQ(ExtractClassifPerformance(&m, 1, tp, fp, tn, fn), -1);
  EXPECT_EQ(ExtractClassifPerformance(&m, 5, tp, fp, tn, fn), -2);  // checked second, wins
  EXPECT_EQ((std::vector{tp, fp, tn, fn}), (std::vector{-9, -9, -9, -9}));
}

// ---------------------------------------------------------- TCFEvaluator

TEST(TCFEvaluator, FreshEvaluator) {
  // A new evaluator holds the single pair (0, 0). One true value cannot form two classes, so the
  // measures answer with their not-dichotomous codes.
  TCFEvaluator e(nullptr);
  EXPECT_EQ(e.GetNData(), 1);
  EXPECT_EQ(e.GetTrueData(1), 0.0);
  EXPECT_EQ(e.GetEstimData(1), 0.0);
  EXPECT_EQ(e.ClassName(), "TCFEvaluator");
  for (const Measure& m : Measures()) EXPECT_EQ(m.get(e), NotDichoCode(m.name)) << m.name;
  int32_t tp = -9, fp = -9, tn = -9, fn = -9;
  double thr = -9;
  EXPECT_EQ(e.GetConfMatValues(tp, fp, tn, fn, thr), -2);
  EXPECT_EQ(tp, -9);
  double a = -9, b = -9;
  EXPECT_FALSE(e.GetActualDichoValues(a, b));
}

TEST(TCFEvaluator, PerfectClassifierAtHalf) {
  auto e = Evaluator({0, 1, 1, 0}, {0.1, 0.9, 0.8, 0.3});
  // CalcConfusionMatrix sorts the pairs itself, so no SortEstimated call is needed before it.
  // Callers must not expect their input order afterwards, as the checks at the end of this test
  // show.
  ASSERT_EQ(e->CalcConfusionMatrix(0.5), 0);
  int32_t tp = 0, fp = 0, tn = 0, fn = 0;
  double thr = 0;
  ASSERT_EQ(e->GetConfMatValues(tp, fp, tn, fn, thr), 0);
  EXPECT_EQ((std::vector{tp, fp, tn, fn}), (std::vector{2, 0, 2, 0}));
  EXPECT_EQ(thr, 0.5);
  EXPECT_EQ(e->Accuracy(), 1.0);
  EXPECT_EQ(e->TpRate(), 1.0);
  EXPECT_EQ(e->MatthewsCorr(), 1.0);
  EXPECT_EQ(e->Informedness(), 1.0);
  EXPECT_EQ(e->FpRate(), 0.0);
  // The uncertainty coefficient is built from logarithms, hence the tolerance. FP and FN are 0
  // here, and the empty cells must still leave a finite result.
  EXPECT_NEAR(e->UncertCoeff(), 1.0, 1e-14);
  // The pairs now stand in descending order of the estimates.
  const std::vector<double> est = {e->GetEstimData(1), e->GetEstimData(2), e->GetEstimData(3),
                                   e->GetEstimData(4)};
  EXPECT_EQ(est, (std::vector{0.9, 0.8, 0.3, 0.1}));
  const std::vector<double> truth = {e->GetTrueData(1), e->GetTrueData(2), e->GetTrueData(3),
                                     e->GetTrueData(4)};
  EXPECT_EQ(truth, (std::vector<double>{1, 1, 0, 0}));
}

TEST(TCFEvaluator, MeasuresOfAMixedMatrix) {
  // Positives 0.9 0.8 0.7 | 0.2 0.1, negatives 0.6 | 0.4 0.3 0.2 0.05 at
  // threshold 0.5: TP 3, FN 2, FP 1, TN 4.
  auto e = Evaluator({1, 1, 1, 1, 1, 0, 0, 0, 0, 0}, {0.9, 0.8, 0.7, 0.2, 0.1, 0.6, 0.4, 0.3, 0.2, 0.05});
  ASSERT_EQ(e->CalcConfusionMatrix(0.5), 0);
  struct Expected {
    const char* name;
    double value;
  };
  // The values follow from TP 3, FN 2, FP 1, TN 4: for example, ThreatScore is 3 / (3 + 2 + 1) and
  // NegPredVal is 4 / (4 + 2). The estimate 0.2 occurs in both classes, but both pairs lie below
  // the threshold, so their order has no effect.
  const std::vector<Expected> expected = {
      {"TpRate", 0.6},
      {"Precision", 0.75},
      {"NegPredVal", 4.0 / 6.0},
      {"ThreatScore", 0.5},
      {"F1Score", 6.0 / 9.0},
      {"TnRate", 0.8},
      {"FnRate", 0.4},
      {"FpRate", 0.2},
      {"Accuracy", 0.7},
      {"Informedness", 0.4},
      {"MatthewsCorr", 0.408248290463863},
      {"UncertCoeff", 0.12634639359704847},
  };
  // The sizes and names are asserted first because the two lists are paired by index; a shifted
  // entry would otherwise compare a measure with another one's value.
  ASSERT_EQ(expected.size(), Measures().size());
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_STREQ(Measures()[i].name, expected[i].name);
    EXPECT_DOUBLE_EQ(Measures()[i].get(*e), expected[i].value) << expected[i].name;
  }
}

TEST(TCFEvaluator, EstimateAtThresholdIsPredictedPositive) {
  auto e = Evaluator({1, 0, 1, 0}, {0.5, 0.5, 0.2, 0.1});
  // The two estimates of 0.5 become one TP and one FP, 0.2 becomes FN and 0.1 TN. A strict
  // comparison would give 0, 0, 2, 2 instead.
  ASSERT_EQ(e->CalcConfusionMatrix(0.5), 0);
  int32_t tp = 0, fp = 0, tn = 0, fn = 0;
  double thr = 0;
  ASSERT_EQ(e->GetConfMatValues(tp, fp, tn, fn, thr), 0);
  EXPECT_EQ((std::vector{tp, fp, tn, fn}), (std::vector{1, 1, 1, 1}));
}

TEST(TCFEvaluator, ClassValuesNeedNotBeZeroAndOne) {
  // Classes -3 and 7: the positive class is 7 (above the midpoint 2).
  auto e = Evaluator({7, -3, 7}, {1.0, 0.0, -1.0});
  double lo = 0, hi = 0;
  // The class values are known as soon as the true data is set, before any sorting or counting,
  // and the lower one comes first.
  ASSERT_TRUE(e->GetActualDichoValues(lo, hi));
  EXPECT_EQ(lo, -3.0);
  EXPECT_EQ(hi, 7.0);
  // Estimate 1.0 of class 7 is a TP, 0.0 of class -3 a TN and -1.0 of class 7 an FN, so TpRate is
  // 1/2 and TnRate 1/1.
  ASSERT_EQ(e->CalcConfusionMatrix(0.5), 0);
  EXPECT_DOUBLE_EQ(e->TpRate(), 0.5);
  EXPECT_DOUBLE_EQ(e->TnRate(), 1.0);
}

TEST(TCFEvaluator, CodesFollowTheFlags) {
  // All true values equal: never dichotomous.
  auto e = Evaluator({1, 1, 1}, {0.3, 0.2, 0.1});
  EXPECT_EQ(e->CalcConfusionMatrix(0.5), -2);
  // With the pairs sorted, the single class is the one remaining reason for the measures to refuse
  // an answer.
  ASSERT_EQ(e->SortEstimated(), 0);
  for (const Measure& m : Measures()) EXPECT_EQ(m.get(*e), NotDichoCode(m.name)) << m.name;

  // Dichotomous and counted, then an estimate changes: the not-sorted codes.
  e->SetTrueData(2, 0);
  // At 0.05 the three pairs are all predicted positive, which gives TP 2, FP 1 and no FN.
  ASSERT_EQ(e->CalcConfusionMatrix(0.05), 0);
  EXPECT_DOUBLE_EQ(e->TpRate(), 1.0);
  e->SetEstimData(0, 9.0);  // outside: ignored, the pairs stay sorted
  e->SetEstimData(4, 9.0);
  EXPECT_DOUBLE_EQ(e->TpRate(), 1.0);
  // The estimates would still be in descending order (0.3, 0.2, 0.05), yet the flag is cleared: a
  // valid write invalidates the sorting without comparing neighbours.
  e->SetEstimData(3, 0.05);
  for (const Measure& m : Measures()) EXPECT_EQ(m.get(*e), NotSortedCode(m.name)) << m.name;
  int32_t tp = -9, fp = -9, tn = -9, fn = -9;
  double thr = -9;
  EXPECT_EQ(e->GetConfMatValues(tp, fp, tn, fn, thr), -1);
  EXPECT_EQ(thr, -9);
  // Sorting alone answers from the stored counts again.
  ASSERT_EQ(e->SortEstimated(), 0);
  EXPECT_DOUBLE_EQ(e->TpRate(), 1.0);
  // The estimate 0.05 of a positive now falls below the threshold, so TP 1 and FN 1 give 0.5. The
  // changed rate shows that the counts were made anew.
  ASSERT_EQ(e->CalcConfusionMatrix(0.15), 0);
  EXPECT_DOUBLE_EQ(e->TpRate(), 0.5);
}

TEST(TCFEvaluator, SetNDataKeepsValuesAndFlags) {
  auto e = Evaluator({0, 1}, {0.2, 0.8});
  ASSERT_EQ(e->CalcConfusionMatrix(0.5), 0);
  // Growing appends a pair of zeros behind the sorted ones. Accuracy below still answers from the
  // counts of the first two pairs, so a caller must count again to include the new one.
  e->SetNData(3);
  EXPECT_EQ(e->GetNData(), 3);
  EXPECT_EQ(e->GetTrueData(1), 1.0);  // sorted order: (1, 0.8), (0, 0.2)
  EXPECT_EQ(e->GetEstimData(2), 0.2);
  EXPECT_EQ(e->GetEstimData(3), 0.0);
  EXPECT_EQ(e->GetTrueData(4), 0.0);
  EXPECT_DOUBLE_EQ(e->Accuracy(), 1.0);  // flags untouched
  // Sizes below 1 are ignored, so the evaluator keeps its three pairs.
  e->SetNData(0);
  e->SetNData(-5);
  EXPECT_EQ(e->GetNData(), 3);
  // Shrinking keeps the front of the current order, here the sorted pair (1, 0.8), not the pair
  // that was entered first.
  e->SetNData(1);
  EXPECT_EQ(e->GetNData(), 1);
  EXPECT_EQ(e->GetTrueData(1), 1.0);
}

TEST(TCFEvaluator, CopiesFromMatrices) {
  TCFEvaluator e(nullptr);
  auto truth = Column({0, 1, 0});
  auto est = Column({0.4, 0.6, 0.1, 0.9});
  EXPECT_EQ(e.CopyTrueFromMatrix(0, truth.get()), -1);
  EXPECT_EQ(e.CopyTrueFromMatrix(3, truth.get()), -1);
  EXPECT_EQ(e.CopyTrueFromMatrix(1, nullptr), -1);
  EXPECT_EQ(e.CopyEstFromMatrix(3, est.get()), -1);
  EXPECT_EQ(e.CopyEstFromMatrix(1, nullptr), -1);
  // The refused copies leave the original single pair in place.
  EXPECT_EQ(e.GetNData(), 1);

  // The two copies set their lengths independently. With 3 and 4 values GetNData reports -1, and
  // sorting, counting and the threshold search refuse to run.
  ASSERT_EQ(e.CopyTrueFromMatrix(1, truth.get()), 0);
  ASSERT_EQ(e.CopyEstFromMatrix(1, est.get()), 0);
  // Three true values, four estimates.
  EXPECT_EQ(e.GetNData(), -1);
  EXPECT_EQ(e.SortEstimated(), -1);
  EXPECT_EQ(e.GetEstimData(1), 0.4);  // nothing sorted
  EXPECT_EQ(e.CalcConfusionMatrix(0.5), -1);
  // The marker 7.0 would be lost if the search cleared or resized roc before its checks.
  TDouble2DArray roc = {{7.0}};
  int32_t ks = -9;
  double auc = -9, t1 = -9, t2 = -9, t3 = -9;
  EXPECT_EQ(e.OptimizeThresholds(roc, ks, auc, t1, t2, t3), -3);
  EXPECT_EQ(roc, (TDouble2DArray{{7.0}}));
  EXPECT_EQ(auc, -9);

  // A column of three values: copied, but not dichotomous.
  auto three = Column({0, 1, 2});
  EXPECT_EQ(e.CopyTrueFromMatrix(1, three.get()), -2);
  EXPECT_EQ(e.GetTrueData(3), 2.0);
  EXPECT_EQ(e.OptimizeThresholds(roc, ks, auc, t1, t2, t3), -3);  // length wins over -1
  // Four true values match the four estimates again, so the length check passes and the three
  // classes become the reported failure.
  auto four = Column({0, 1, 2, 1});
  EXPECT_EQ(e.CopyTrueFromMatrix(1, four.get()), -2);
  EXPECT_EQ(e.OptimizeThresholds(roc, ks, auc, t1, t2, t3), -1);
  EXPECT_EQ(roc, (TDouble2DArray{{7.0}}));
}

TEST(TCFEvaluator, RocOfPerfectlySeparatedData) {
  auto e = Evaluator({0, 1, 0, 1, 1}, {0.2, 0.8, 0.3, 0.9, 0.7});
  TDouble2DArray roc;
  int32_t ks = -9;
  double auc = -9, thrMcc = -9, thrAcc = -9, thrInf = -9;
  // The scan runs from the lowest to the highest estimate, widened by 5 % of their range at both
  // ends, in steps of 1 %. Here the range is 0.7, so it goes from 0.2 - 0.035 = 0.165 up to 0.935
  // in steps of 0.007.
  ASSERT_EQ(e->OptimizeThresholds(roc, ks, auc, thrMcc, thrAcc, thrInf), 0);
  // The columns are the false positive rate, the true positive rate and the estimate. Five
  // distinct estimates give five rows, and a closing row (1, 1) repeats the lowest estimate.
  const TDouble2DArray expected = {
      {0.0, 0.0, 0.0, 0.5, 1.0, 1.0},
      {1.0 / 3.0, 2.0 / 3.0, 1.0, 1.0, 1.0, 1.0},
      {0.9, 0.8, 0.7, 0.3, 0.2, 0.2},
  };
  ASSERT_EQ(roc.size(), 3u);
  for (size_t c = 0; c < 3; ++c) {
    ASSERT_EQ(roc[c].size(), 6u) << c;
    for (size_t r = 0; r < 6; ++r) EXPECT_DOUBLE_EQ(roc[c][r], expected[c][r]) << c << "," << r;
  }
  EXPECT_EQ(ks, 2);  // the row recorded when the last positive was counted
  EXPECT_DOUBLE_EQ(auc, 1.0);
  // Thresholds 0.165 + 0.007 i; every criterion is at its best for
  // 0.3 < t <= 0.7, that is i = 20 .. 76, whose mean is 0.501.
  EXPECT_NEAR(thrMcc, 0.501, 1e-12);
  EXPECT_NEAR(thrAcc, 0.501, 1e-12);
  EXPECT_NEAR(thrInf, 0.501, 1e-12);
  // The counts are those of the last threshold scanned (above every estimate).
  int32_t tp = 0, fp = 0, tn = 0, fn = 0;
  double thr = 0;
  // The search overwrites the stored confusion matrix. To get the counts of a chosen threshold,
  // call CalcConfusionMatrix with it afterwards.
  ASSERT_EQ(e->GetConfMatValues(tp, fp, tn, fn, thr), 0);
  EXPECT_EQ((std::vector{tp, fp, tn, fn}), (std::vector{0, 0, 2, 3}));
  EXPECT_GT(thr, 0.9);
  EXPECT_LT(thr, 0.935 + 1e-9);
}

TEST(TCFEvaluator, TiesKeepTheOrderTheSortLeaves) {
  // Comb sort (gap 2, then 1) leaves (0.9, 1), (0.5, 1), (0.5, 0), (0.1, 0).
  auto e = Evaluator({0, 1, 1, 0}, {0.5, 0.5, 0.9, 0.1});
  // At gap 2 the first pair (0.5, 0) changes places with (0.9, 1) and lands behind (0.5, 1). The
  // sort is not stable: the tied pairs end up in the reverse of their input order.
  ASSERT_EQ(e->SortEstimated(), 0);
  EXPECT_EQ((std::vector{e->GetTrueData(1), e->GetTrueData(2), e->GetTrueData(3), e->GetTrueData(4)}),
            (std::vector<double>{1, 1, 0, 0}));
  TDouble2DArray roc;
  int32_t ks = -9;
  double auc = -9, t1 = -9, t2 = -9, t3 = -9;
  ASSERT_EQ(e->OptimizeThresholds(roc, ks, auc, t1, t2, t3), 0);
  // A row at the first pair of each run of equal estimates.
  EXPECT_EQ(roc, (TDouble2DArray{{0.0, 0.0, 1.0, 1.0}, {0.5, 1.0, 1.0, 1.0}, {0.9, 0.5, 0.1, 0.1}}));
  EXPECT_EQ(ks, 1);
  // Both positives precede both negatives, so 4 of 4 combinations count. With the tied pairs the
  // other way round, it would be 3 of 4, or 0.75.
  EXPECT_DOUBLE_EQ(auc, 1.0);
}

TEST(TCFEvaluator, EqualEstimatesSkipTheScan) {
  auto e = Evaluator({1, 0, 1}, {0.5, 0.5, 0.5});
  TDouble2DArray roc;
  int32_t ks = -9;
  // The thresholds start at three different values, so that both a write and a mix-up would show.
  double auc = -9, t1 = 42, t2 = 43, t3 = 44;
  ASSERT_EQ(e->OptimizeThresholds(roc, ks, auc, t1, t2, t3), 0);
  EXPECT_EQ(roc, (TDouble2DArray{{0.0, 1.0}, {0.5, 1.0}, {0.5, 0.5}}));
  EXPECT_EQ(ks, 0);
  EXPECT_DOUBLE_EQ(auc, 0.5);  // the negative, counted second, has one positive before it
  // The range of the estimates is 0, so there is nothing to scan and the thresholds are not
  // written although the status is 0. A caller has to initialise them.
  EXPECT_EQ(t1, 42);
  EXPECT_EQ(t2, 43);
  EXPECT_EQ(t3, 44);
}

TEST(TCFEvaluator, OneClassWithoutMembers) {
  // Shrinking leaves the dichotomy flag set while only the negative remains.
  auto e = Evaluator({0, 1}, {0.1, 0.9});
  e->SetNData(1);
  TDouble2DArray roc = {{7.0}};
  int32_t ks = -9;
  double auc = -9, t1 = -9, t2 = -9, t3 = -9;
  // Unlike -1 and -3, this status comes after roc has been resized: it holds zeros, one row for
  // the pair and one closing row. The other outputs keep their values.
  EXPECT_EQ(e->OptimizeThresholds(roc, ks, auc, t1, t2, t3), -2);
  EXPECT_EQ(roc, (TDouble2DArray{{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}}));
  EXPECT_EQ(ks, -9);
  EXPECT_EQ(auc, -9);
  EXPECT_EQ(t1, -9);
}

TEST(TCFEvaluator, ScanEndsWhereTheStepIsLostInRounding) {
  // Near 1e16 the step 0.02 no longer changes a double threshold.
  auto e = Evaluator({0, 1}, {1e16, 1e16 + 2});
  TDouble2DArray roc;
  int32_t ks = -9;
  double auc = -9, t1 = -9, t2 = -9, t3 = -9;
  EXPECT_EQ(e->OptimizeThresholds(roc, ks, auc, t1, t2, t3), 0);
  EXPECT_DOUBLE_EQ(auc, 1.0);
}

}  // namespace
}  // namespace orvo
