// Cross-validation: the checks of Execute, the partition of the rows into
// test sets (drawn rows, the rest, failed model builds), the progress values,
// the accumulated errors and counts with their tie rules, abort, the result
// getters and their invalid markers, and the ownership of the matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "numerics/analysis/Orvo_statis.h"
#include "numerics/containers/Orvo_matrix.h"
#include "platform/rtl_math.h"

namespace orvo {
namespace {

// What the model events saw during one run.
struct TRunLog {
  std::vector<TIntArray> training;        // one list per create request
  std::vector<int32_t> createPercent;     // PercentDone of each create request
  std::vector<std::vector<int32_t>> sets; // rows applied after each successful create
  std::vector<int32_t> applyPercent;      // PercentDone of each apply request
  bool runningSeen = true;                // Running() was true in every handler
};

// A validator over n rows whose model ignores its training rows: column 1 of
// XMat holds the row number, columns 2.. hold the prediction of the matching
// response column, and every threshold is 0.5. Its errors and counts are
// therefore the same for every partition of the rows.
class CrossValFixture : public ::testing::Test {
 protected:
  void Fill(const std::vector<std::vector<double>>& predictions, const std::vector<std::vector<double>>& truth) {
    const auto n = static_cast<int32_t>(truth.front().size());
    const auto m = static_cast<int32_t>(truth.size());
    cv->XMat()->Resize(m + 1, n);
    cv->YMat()->Resize(m, n);
    for (int32_t r = 1; r <= n; ++r) {
      cv->XMat()->SetVal(1, r, r);
      for (int32_t c = 1; c <= m; ++c) {
        cv->XMat()->SetVal(c + 1, r, predictions[static_cast<size_t>(c - 1)][static_cast<size_t>(r - 1)]);
        cv->YMat()->SetVal(c, r, truth[static_cast<size_t>(c - 1)][static_cast<size_t>(r - 1)]);
      }
    }
  }
  // n rows of a single response column of zeros.
  void Rows(int32_t n) { Fill({std::vector<double>(static_cast<size_t>(n), 0.0)},
                              {std::vector<double>(static_cast<size_t>(n), 0.0)}); }

  void InstallModel() {
    cv->OnModelCreateRequest = [this](rtl::TObject* Sender, int32_t Percent, const TIntArray& List, bool& Success) {
      EXPECT_EQ(Sender, cv.get());
      log.runningSeen = log.runningSeen && cv->Running();
      log.training.push_back(List);
      log.createPercent.push_back(Percent);
      Success = failuresLeft == 0;
      if (failuresLeft > 0) --failuresLeft;
      if (Success) log.sets.emplace_back();
    };
    cv->OnModelApplyRequest = [this](rtl::TObject* Sender, int32_t Percent, const TDoubleArray& Pred,
                                     TDoubleArray& Resp, TDoubleArray& Thr) {
      EXPECT_EQ(Sender, cv.get());
      log.runningSeen = log.runningSeen && cv->Running();
      ASSERT_GE(Pred.size(), Resp.size() + 1);
      ASSERT_EQ(Thr.size(), Resp.size());
      log.sets.back().push_back(static_cast<int32_t>(Pred[0]));
      log.applyPercent.push_back(Percent);
      for (size_t c = 0; c < Resp.size(); ++c) {
        Resp[c] = Pred[c + 1];
        Thr[c] = 0.5;
      }
    };
  }

  // The rows of the test sets in the order they were tested.
  std::vector<int32_t> TestedRows() const {
    std::vector<int32_t> all;
    for (const auto& s : log.sets) all.insert(all.end(), s.begin(), s.end());
    return all;
  }
  std::vector<size_t> SetSizes() const {
    std::vector<size_t> sizes;
    for (const auto& s : log.sets) sizes.push_back(s.size());
    return sizes;
  }

  // Every row tested once; each set ascending; each training list of a
  // successful create is 1..n without that set, ascending.
  void ExpectPartition(int32_t n) const {
    std::vector<int32_t> rows = TestedRows();
    std::sort(rows.begin(), rows.end());
    std::vector<int32_t> expected(static_cast<size_t>(n));
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(rows, expected);
    size_t set = 0;
    for (size_t i = 0; i < log.training.size(); ++i) {
      const TIntArray& train = log.training[i];
      EXPECT_TRUE(std::is_sorted(train.begin(), train.end()));
      if (failures.count(i) != 0) continue;  // no set was applied for it
      const auto& test = log.sets[set++];
      EXPECT_TRUE(std::is_sorted(test.begin(), test.end()));
      TIntArray complement;
      for (int32_t r = 1; r <= n; ++r)
        if (std::find(test.begin(), test.end(), r) == test.end()) complement.push_back(r);
      EXPECT_EQ(train, complement);
    }
  }

  std::unique_ptr<TCrossValidator> cv = std::make_unique<TCrossValidator>(nullptr);
  TRunLog log;
  int32_t failuresLeft = 0;
  std::set<size_t> failures;  // indices of create requests that failed (for ExpectPartition)
};

// ------------------------------------------------------------ construction

TEST_F(CrossValFixture, FreshValidator) {
  EXPECT_EQ(cv->SizeTestSet(), 2);
  EXPECT_FALSE(cv->Running());
  ASSERT_NE(cv->XMat(), nullptr);
  ASSERT_NE(cv->YMat(), nullptr);
  EXPECT_NE(cv->XMat(), cv->YMat());
  EXPECT_EQ(cv->XMat()->NrOfColumns(), 1);
  EXPECT_EQ(cv->XMat()->NrOfRows(), 1);
  EXPECT_EQ(cv->YMat()->GetVal(1, 1), 0.0);
  EXPECT_FALSE(cv->OnModelApplyRequest);
  EXPECT_FALSE(cv->OnModelCreateRequest);
  EXPECT_FALSE(cv->OnCheckAbort);
  EXPECT_EQ(cv->GetTPCnt(1), 0);
  EXPECT_EQ(cv->GetFNCnt(1), 0);
  EXPECT_EQ(cv->GetRMSEP(1), 0.0);
  EXPECT_EQ(cv->GetAccuracy(1), 0.0);
  // All counts 0: the error rates default to 1, the others to 0.
  EXPECT_EQ(cv->GetTPRate(1), 0.0);
  EXPECT_EQ(cv->GetTNRate(1), 0.0);
  EXPECT_EQ(cv->GetFPRate(1), 1.0);
  EXPECT_EQ(cv->GetFNRate(1), 1.0);
  EXPECT_TRUE(TCrossValidator::StaticClass().InheritsFrom(rtl::TComponent::StaticClass()));
}

TEST_F(CrossValFixture, SetTestSizeStoresAtLeastOneAndInvalidatesResults) {
  const struct {
    int32_t in, stored;
  } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {7, 7}};
  for (const auto& k : cases) {
    cv->SetTestSize(k.in);
    EXPECT_EQ(cv->SizeTestSet(), k.stored) << k.in;
  }
  EXPECT_EQ(cv->GetTPCnt(1), -1);
  EXPECT_EQ(cv->GetTNCnt(1), -1);
  EXPECT_EQ(cv->GetRMSEP(1), -1.0);  // PRESS -1 reads as invalid, not as a root of a negative
  EXPECT_EQ(cv->GetTPCnt(2), 0);     // outside the result vectors
}

// ------------------------------------------------------------ checks

TEST_F(CrossValFixture, ChecksRaiseInOrderAndChangeNothing) {
  auto expectRaise = [this](const std::string& message) {
    try {
      cv->Execute();
      ADD_FAILURE() << "no exception, expected: " << message;
    } catch (const EOrvoStatisError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
    EXPECT_EQ(cv->SizeTestSet(), 10);  // not reduced by a failed check
    EXPECT_EQ(cv->GetTPCnt(1), -1);    // results untouched
    EXPECT_FALSE(cv->Running());
  };
  Rows(4);
  cv->SetTestSize(10);
  cv->YMat()->SetNrOfRows(5);
  // Everything is wrong: the missing matrix is reported first.
  auto* y = new TMatrix(nullptr);
  y->Resize(1, 5);
  cv->SetXMat(nullptr);
  expectRaise("TCrossValidator.Execute: data matrix not assigned");
  cv->SetXMat(new TMatrix(nullptr));
  cv->XMat()->Resize(2, 4);
  cv->SetYMat(nullptr);
  expectRaise("TCrossValidator.Execute: data matrix not assigned");
  cv->SetYMat(y);
  expectRaise("TCrossValidator.Execute: number of rows of XMat and YMat not equal");
  y->SetNrOfRows(4);
  expectRaise("TCrossValidator: OnModelApplyRequest event is not assigned");
  cv->OnModelApplyRequest = [](rtl::TObject*, int32_t, const TDoubleArray&, TDoubleArray&, TDoubleArray&) {};
  expectRaise("TCrossValidator: OnModelCreateRequest event is not assigned");
}

// ------------------------------------------------------------ partition

TEST_F(CrossValFixture, TestSetSizes) {
  const struct {
    int32_t rows, size, reduced;
    std::vector<size_t> sets;
  } cases[] = {
      {6, 10, 4, {4, 2}},     // reduced to 6 div 2 + 1; 4 drawn, then the 2 left
      {5, 2, 2, {2, 2, 1}},
      {4, 2, 2, {2, 2}},      // the second set is the rest, without a draw
      {7, 3, 3, {3, 3, 1}},
      {9, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {1, 2, 1, {1}},         // one row: size 1, empty training list
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.rows << " rows, size " << k.size);
    cv = std::make_unique<TCrossValidator>(nullptr);
    log = {};
    Rows(k.rows);
    InstallModel();
    cv->SetTestSize(k.size);
    EXPECT_TRUE(cv->Execute());
    EXPECT_EQ(cv->SizeTestSet(), k.reduced);
    EXPECT_EQ(SetSizes(), k.sets);
    ExpectPartition(k.rows);
    EXPECT_TRUE(log.runningSeen);
    EXPECT_FALSE(cv->Running());
  }
  EXPECT_EQ(log.training, std::vector<TIntArray>{TIntArray{}});  // the one-row case ran last
}

// The draws: r := Random(n) + 1, moving on to the next unused row (wrapping
// from n to 1) while r is used. The generator is simulated here on its own.
TEST_F(CrossValFixture, RowsAreDrawnFromTheRunTimeGenerator) {
  const int32_t n = 7;
  const int32_t s = 2;
  Rows(n);
  InstallModel();
  cv->SetTestSize(s);
  for (const int32_t seed : {0, 12345, -987654321, 2024}) {
    SCOPED_TRACE(seed);
    log = {};
    rtl::RandSeed = seed;
    uint32_t state = static_cast<uint32_t>(seed);
    std::vector<uint8_t> used(n + 1, 0);
    std::vector<std::vector<int32_t>> expected;
    int32_t remaining = n;
    while (remaining > s) {
      std::vector<int32_t> set;
      for (int32_t k = 0; k < s; ++k) {
        state = state * 134775813u + 1u;
        auto r = static_cast<int32_t>((static_cast<uint64_t>(state) * n) >> 32) + 1;
        while (used[static_cast<size_t>(r)]) r = r % n + 1;
        used[static_cast<size_t>(r)] = 1;
        set.push_back(r);
      }
      std::sort(set.begin(), set.end());
      expected.push_back(set);
      remaining -= s;
    }
    std::vector<int32_t> rest;
    for (int32_t r = 1; r <= n; ++r)
      if (!used[static_cast<size_t>(r)]) rest.push_back(r);
    expected.push_back(rest);

    EXPECT_TRUE(cv->Execute());
    EXPECT_EQ(log.sets, expected);
    EXPECT_EQ(static_cast<uint32_t>(rtl::RandSeed), state);  // exactly 2 s draws, no reseeding
  }
}

TEST_F(CrossValFixture, FailedCreateGivesTheRowsBack) {
  Rows(6);
  InstallModel();
  cv->SetTestSize(2);
  failuresLeft = 3;
  failures = {0, 1, 2};
  EXPECT_TRUE(cv->Execute());
  ASSERT_EQ(log.training.size(), 6u);  // 3 failed requests, then sets of 2, 2, 2
  EXPECT_EQ(SetSizes(), (std::vector<size_t>{2, 2, 2}));
  ExpectPartition(6);
  // Nothing was tested during the failed requests.
  EXPECT_EQ(log.createPercent, (std::vector<int32_t>{0, 0, 0, 0, 33, 67}));
  EXPECT_EQ(cv->GetTNCnt(1) + cv->GetFPCnt(1), 6);
}

TEST_F(CrossValFixture, FailureOfTheLastSetIsRetried) {
  Rows(4);
  InstallModel();
  cv->SetTestSize(2);
  // The first set builds; the second (the two rows left) fails once.
  cv->OnModelCreateRequest = [this, calls = 0](rtl::TObject*, int32_t, const TIntArray& List,
                                                bool& Success) mutable {
    log.training.push_back(List);
    Success = ++calls != 2;
    if (Success) log.sets.emplace_back();
  };
  EXPECT_TRUE(cv->Execute());
  ASSERT_EQ(log.training.size(), 3u);
  EXPECT_EQ(log.training[1], log.training[2]);  // the same rest offered again
  EXPECT_EQ(SetSizes(), (std::vector<size_t>{2, 2}));
  EXPECT_EQ(cv->GetTNCnt(1), 4);
}

TEST_F(CrossValFixture, CreateThatNeverSucceedsEnds) {
  Rows(5);
  InstallModel();
  failuresLeft = 1000000;
  EXPECT_FALSE(cv->Execute());  // given up instead of drawing forever
  EXPECT_EQ(log.training.size(), 100u);
  EXPECT_TRUE(log.applyPercent.empty());
  EXPECT_EQ(cv->GetTNCnt(1), -1);
  EXPECT_FALSE(cv->Running());

  // With OnCheckAbort the application can end such a run at once.
  log = {};
  int32_t polls = 0;
  cv->OnCheckAbort = [&polls](rtl::TObject*, bool& Abort) { Abort = ++polls == 3; };
  EXPECT_FALSE(cv->Execute());
  EXPECT_EQ(log.training.size(), 3u);
  EXPECT_EQ(cv->GetFPCnt(1), -1);
}

// ------------------------------------------------------------ progress

TEST_F(CrossValFixture, PercentDoneRoundsHalvesToEven) {
  Rows(8);
  InstallModel();
  cv->SetTestSize(2);
  EXPECT_TRUE(cv->Execute());
  // tested / 8 * 100: 12.5 -> 12, 37.5 -> 38, 62.5 -> 62, 87.5 -> 88.
  EXPECT_EQ(log.applyPercent, (std::vector<int32_t>{12, 25, 38, 50, 62, 75, 88, 100}));
  EXPECT_EQ(log.createPercent, (std::vector<int32_t>{0, 25, 50, 75}));
}

// ------------------------------------------------------------ results

// Six rows, three response columns, thresholds 0.5:
//   column 1: truth 1 1 1 0 0 0,  predictions 0.9 0.5 0.2 0.7 0.1 0.5
//             -> TP (0.9), FN (0.5 = threshold), FN, FP, TN, FP (0.5 = threshold)
//   column 2: truth all 1, predictions 1 1 1 1 1 0 -> 5 TP, 1 FN, no negatives
//   column 3: truth all 2 (not 1: negative), predictions 2 -> 6 FP, no positives
class CrossValResults : public CrossValFixture {
 protected:
  void SetUp() override {
    Fill({{0.9, 0.5, 0.2, 0.7, 0.1, 0.5}, {1, 1, 1, 1, 1, 0}, {2, 2, 2, 2, 2, 2}},
         {{1, 1, 1, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2}});
    InstallModel();
  }
};

TEST_F(CrossValResults, CountsAndMeasures) {
  for (const int32_t size : {1, 2, 4}) {  // the results do not depend on the partition
    SCOPED_TRACE(size);
    cv->SetTestSize(size);
    ASSERT_TRUE(cv->Execute());
    struct Col {
      int32_t tp, fp, tn, fn;
      double press, acc, f1, mcc, tpr, fpr, tnr, fnr;
    };
    const Col cols[] = {
        {1, 2, 1, 2, 1.65, 1.0 / 3, 1.0 / 3, -1.0 / 3, 1.0 / 3, 2.0 / 3, 1.0 / 3, 2.0 / 3},
        {5, 0, 0, 1, 1.0, 5.0 / 6, 10.0 / 11, 0.0, 5.0 / 6, 1.0, 0.0, 1.0 / 6},
        {0, 6, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 1.0},
    };
    for (int32_t c = 1; c <= 3; ++c) {
      SCOPED_TRACE(c);
      const Col& e = cols[c - 1];
      EXPECT_EQ(cv->GetTPCnt(c), e.tp);
      EXPECT_EQ(cv->GetFPCnt(c), e.fp);
      EXPECT_EQ(cv->GetTNCnt(c), e.tn);
      EXPECT_EQ(cv->GetFNCnt(c), e.fn);
      EXPECT_NEAR(cv->GetRMSEP(c), std::sqrt(e.press / 6), 1e-15);
      EXPECT_DOUBLE_EQ(cv->GetAccuracy(c), e.acc);
      EXPECT_DOUBLE_EQ(cv->GetF1Score(c), e.f1);
      EXPECT_DOUBLE_EQ(cv->GetMCC(c), e.mcc);
      EXPECT_DOUBLE_EQ(cv->GetTPRate(c), e.tpr);
      EXPECT_DOUBLE_EQ(cv->GetFPRate(c), e.fpr);
      EXPECT_DOUBLE_EQ(cv->GetTNRate(c), e.tnr);
      EXPECT_DOUBLE_EQ(cv->GetFNRate(c), e.fnr);
    }
    EXPECT_EQ(cv->GetTPCnt(4), 0);  // outside the response columns
    EXPECT_EQ(cv->GetTPCnt(0), 0);
  }
  EXPECT_NEAR(cv->GetRMSEP(1), 0.5244044240850758, 1e-15);  // sqrt(1.65 / 6)
}

TEST_F(CrossValResults, ResultsFollowTheResponseColumnsAtEveryStart) {
  ASSERT_TRUE(cv->Execute());
  EXPECT_EQ(cv->GetFPCnt(3), 6);
  cv->YMat()->SetNrOfColumns(1);  // the model still answers the first column
  ASSERT_TRUE(cv->Execute());
  EXPECT_EQ(cv->GetTPCnt(1), 1);
  EXPECT_EQ(cv->GetFPCnt(3), 0);  // the vectors shrank to one column
  cv->SetTestSize(2);
  EXPECT_EQ(cv->GetFPCnt(1), -1);
  EXPECT_EQ(cv->GetFPCnt(2), 0);
}

TEST_F(CrossValResults, AbortAfterTheFirstRow) {
  int32_t polls = 0;
  cv->OnCheckAbort = [&](rtl::TObject* Sender, bool& Abort) {
    EXPECT_EQ(Sender, cv.get());
    EXPECT_FALSE(Abort);
    ++polls;
    Abort = true;
  };
  cv->SetTestSize(3);
  EXPECT_FALSE(cv->Execute());
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(log.applyPercent.size(), 1u);  // the rest of the set is skipped
  EXPECT_FALSE(cv->Running());
  for (int32_t c = 1; c <= 3; ++c) {
    EXPECT_EQ(cv->GetTPCnt(c), -1);
    EXPECT_EQ(cv->GetFNCnt(c), -1);
    EXPECT_EQ(cv->GetTPRate(c), 0.5);  // -1 / -2
    EXPECT_EQ(cv->GetFPRate(c), 0.5);
    EXPECT_EQ(cv->GetRMSEP(c), -1.0);
  }
  // A complete run afterwards gives valid results again.
  cv->OnCheckAbort = [](rtl::TObject*, bool&) {};
  EXPECT_TRUE(cv->Execute());
  EXPECT_EQ(cv->GetTPCnt(1), 1);
}

TEST_F(CrossValResults, OverflowingErrorRaises) {
  cv->XMat()->SetVal(2, 1, 1e300);
  cv->SetTestSize(6);
  EXPECT_THROW(cv->Execute(), rtl::EMathError);
  EXPECT_FALSE(cv->Running());
  EXPECT_EQ(cv->GetTPCnt(1), -1);
}

// ------------------------------------------------------------ handler faults

TEST_F(CrossValResults, HandlerExceptionsPassThrough) {
  struct ModelFault : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  const TOnModelApplyRequestEvent apply = cv->OnModelApplyRequest;
  int32_t calls = 0;
  cv->OnModelApplyRequest = [&](rtl::TObject* S, int32_t P, const TDoubleArray& X, TDoubleArray& R,
                                TDoubleArray& T) {
    if (++calls == 3) throw ModelFault("model failed");
    apply(S, P, X, R, T);
  };
  EXPECT_THROW(cv->Execute(), ModelFault);
  EXPECT_FALSE(cv->Running());
  EXPECT_EQ(cv->GetTPCnt(1), -1);  // a broken run leaves no partial results
  EXPECT_EQ(cv->GetRMSEP(2), -1.0);
}

TEST_F(CrossValResults, ShrunkResponseArraysRaise) {
  cv->OnModelApplyRequest = [](rtl::TObject*, int32_t, const TDoubleArray&, TDoubleArray& R, TDoubleArray& T) {
    R.assign(3, 0.0);
    T.assign(2, 0.0);
  };
  try {
    cv->Execute();
    ADD_FAILURE() << "no exception";
  } catch (const EOrvoStatisError& e) {
    EXPECT_EQ(std::string(e.what()),
              "TCrossValidator.Execute: OnModelApplyRequest returned fewer responses or thresholds than "
              "columns of YMat");
  }
  EXPECT_FALSE(cv->Running());
}

TEST_F(CrossValResults, HandlersMayTakeTheMatricesAway) {
  // A create handler that hands over a new predictor matrix mid-run: the old
  // one is freed by the validator and the run reads the new one (or 0).
  const TOnModelCreateRequestEvent create = cv->OnModelCreateRequest;
  cv->OnModelCreateRequest = [&](rtl::TObject* S, int32_t P, const TIntArray& L, bool& Ok) {
    create(S, P, L, Ok);
    if (log.training.size() == 2) cv->SetXMat(nullptr);
  };
  cv->OnModelApplyRequest = [&](rtl::TObject*, int32_t, const TDoubleArray& X, TDoubleArray& R, TDoubleArray& T) {
    log.sets.back().push_back(static_cast<int32_t>(X[0]));
    R.assign(3, 0.0);
    T.assign(3, 0.5);
  };
  cv->SetTestSize(2);
  EXPECT_TRUE(cv->Execute());
  EXPECT_EQ(cv->XMat(), nullptr);
  EXPECT_EQ(SetSizes(), (std::vector<size_t>{2, 2, 2}));
  EXPECT_EQ(log.sets[1], (std::vector<int32_t>{0, 0}));  // predictors read as 0
  EXPECT_EQ(cv->GetRMSEP(1), -1.0);                        // no XMat to count the rows
  EXPECT_EQ(cv->GetFNCnt(1) + cv->GetTNCnt(1), 6);
}

// ------------------------------------------------------------ ownership

TEST(CrossValOwnership, MatricesAreHandedOverAndFreedOnce) {
  auto cv = std::make_unique<TCrossValidator>(nullptr);
  // One matrix as both predictors and responses: a model of the row itself.
  cv->SetYMat(cv->XMat());
  cv->XMat()->Resize(1, 4);
  for (int32_t r = 1; r <= 4; ++r) cv->XMat()->SetVal(1, r, r == 2 ? 1.0 : 0.0);
  cv->OnModelCreateRequest = [](rtl::TObject*, int32_t, const TIntArray&, bool& Ok) { Ok = true; };
  cv->OnModelApplyRequest = [](rtl::TObject*, int32_t, const TDoubleArray& X, TDoubleArray& R, TDoubleArray& T) {
    R[0] = X[0];
    T[0] = 0.5;
  };
  EXPECT_TRUE(cv->Execute());
  EXPECT_EQ(cv->GetTPCnt(1), 1);
  EXPECT_EQ(cv->GetTNCnt(1), 3);
  EXPECT_EQ(cv->GetRMSEP(1), 0.0);
  // Replacing one of the two leaves the shared matrix with the other.
  TMatrix* shared = cv->XMat();
  cv->SetXMat(new TMatrix(nullptr));
  EXPECT_EQ(cv->YMat(), shared);
  EXPECT_EQ(shared->NrOfRows(), 4);
  // An owned matrix handed over leaves its owner's list when freed.
  rtl::TComponent form(nullptr);
  cv->SetYMat(new TMatrix(&form));
  EXPECT_EQ(form.ComponentCount(), 1);
  cv.reset();
  EXPECT_EQ(form.ComponentCount(), 0);
}

TEST(CrossValOwnership, OwnedByItsOwner) {
  rtl::TComponent owner(nullptr);
  auto* cv = new TCrossValidator(&owner);
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), cv);
}

}  // namespace
}  // namespace orvo
