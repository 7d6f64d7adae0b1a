// Cross-validation of an application's model: TCrossValidator draws disjoint
// test sets of rows, has the model rebuilt without them and applied to them,
// and accumulates the squared prediction errors and two-class counts.
#include <cmath>
#include <memory>
#include <utility>

#include "base/Orvo_dstruct.h"
#include "numerics/analysis/Orvo_statis.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_math.h"

namespace orvo {

RTL_IMPLEMENT_COMPONENT(TCrossValidator, rtl::TComponent)

namespace {

using Ext = long double;

// A run whose create request keeps failing would draw new test sets forever;
// after this many failures in a row it is given up like an aborted run.
constexpr int32_t kMaxFailedCreates = 100;

// Sum of two counts in 32-bit arithmetic that wraps like the counters.
int32_t Sum32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Num / (a + b), or ZeroValue when the 32-bit sum is exactly 0.
double Rate(int32_t Num, int32_t a, int32_t b, double ZeroValue) {
  const int32_t den = Sum32(a, b);
  return den == 0 ? ZeroValue : static_cast<double>(static_cast<Ext>(Num) / den);
}

// A cell of a matrix that a handler may have taken away meanwhile.
double CellOf(const TMatrix* Mat, int32_t Col, int32_t Row) {
  return Mat != nullptr ? Mat->GetVal(Col, Row) : 0.0;
}

// Adds one to element Ix of a count vector.
void Increment(TIntVector& Counts, int32_t Ix) { Counts.SetVal(Ix, Sum32(Counts.GetVal(Ix), 1)); }

// Clears a flag when the scope ends, however it ends.
class TFlagScope {
 public:
  explicit TFlagScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
  ~TFlagScope() { FFlag = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& FFlag;
};

}  // namespace

TCrossValidator::TCrossValidator(rtl::TComponent* AOwner)
    : rtl::TComponent(AOwner),
      FPress(std::make_unique<TVector>(nullptr)),
      FTruePos(std::make_unique<TIntVector>(nullptr)),
      FFalsePos(std::make_unique<TIntVector>(nullptr)),
      FTrueNeg(std::make_unique<TIntVector>(nullptr)),
      FFalseNeg(std::make_unique<TIntVector>(nullptr)) {
  auto x = std::make_unique<TMatrix>(nullptr);
  auto y = std::make_unique<TMatrix>(nullptr);
  FXMat = x.release();
  FYMat = y.release();
}

TCrossValidator::~TCrossValidator() {
  if (FYMat != FXMat) delete FYMat;
  delete FXMat;
}

void TCrossValidator::SetXMat(TMatrix* Value) {
  if (Value == FXMat) return;
  TMatrix* old = std::exchange(FXMat, Value);
  if (old != FYMat) delete old;
}

void TCrossValidator::SetYMat(TMatrix* Value) {
  if (Value == FYMat) return;
  TMatrix* old = std::exchange(FYMat, Value);
  if (old != FXMat) delete old;
}

void TCrossValidator::InvalidateResults() {
  FPress->Fill(-1.0);
  FTruePos->Fill(-1);
  FFalsePos->Fill(-1);
  FTrueNeg->Fill(-1);
  FFalseNeg->Fill(-1);
}

void TCrossValidator::SetTestSize(int32_t n) {
  FSizeTestSet = n < 1 ? 1 : n;
  InvalidateResults();
}

bool TCrossValidator::Execute() {
  if (FXMat == nullptr || FYMat == nullptr)
    RaiseRoutineError<EOrvoStatisError>("TCrossValidator.Execute", "data matrix not assigned");
  if (FXMat->NrOfRows() != FYMat->NrOfRows())
    RaiseRoutineError<EOrvoStatisError>("TCrossValidator.Execute", "number of rows of XMat and YMat not equal");
  if (!OnModelApplyRequest)
    RaiseRoutineError<EOrvoStatisError>("TCrossValidator", "OnModelApplyRequest event is not assigned");
  if (!OnModelCreateRequest)
    RaiseRoutineError<EOrvoStatisError>("TCrossValidator", "OnModelCreateRequest event is not assigned");

  const int32_t n = FXMat->NrOfRows();
  const int32_t q = FXMat->NrOfColumns();
  const int32_t m = FYMat->NrOfColumns();
  if (FSizeTestSet > n / 2 + 1) FSizeTestSet = n / 2 + 1;
  const int32_t s = FSizeTestSet;

  // The run uses the model handlers that were assigned when it started, so
  // that a handler clearing an event cannot leave an empty call behind.
  const TOnModelCreateRequestEvent createModel = OnModelCreateRequest;
  const TOnModelApplyRequestEvent applyModel = OnModelApplyRequest;

  // Bit r stands for row r; bit 0 stays clear.
  auto used = std::make_unique<TBitFld>(nullptr);
  auto test = std::make_unique<TBitFld>(nullptr);
  used->SetSize(n);
  test->SetSize(n);
  used->Clear();

  TDoubleArray predictors(static_cast<size_t>(q), 0.0);
  TDoubleArray response(static_cast<size_t>(m), 0.0);
  TDoubleArray thresh(static_cast<size_t>(m), 0.0);
  int32_t tested = 0;
  const auto percentDone = [n](int32_t done) { return rtl::Round32(static_cast<Ext>(done) / n * 100.0L); };

  FPress->Resize(m);
  FPress->Fill(0.0);
  for (TIntVector* counts : {FTruePos.get(), FFalsePos.get(), FTrueNeg.get(), FFalseNeg.get()}) {
    counts->Resize(m);
    counts->Fill(0);
  }
  bool abort = false;
  const auto checkAbort = [this, &abort] {
    if (OnCheckAbort) {
      const TOnCheckAbortEvent handler = OnCheckAbort;
      handler(this, abort);
    }
  };

  try {
    const TFlagScope running(FRunning);
    int32_t failedCreates = 0;
    TIntArray testList;
    TIntArray trainList;
    do {
      test->Clear();
      const int32_t remaining = n - used->CountTrueBits();
      if (remaining > s) {
        for (int32_t k = 0; k < s; ++k) {
          int32_t r = rtl::Random(n) + 1;
          while (used->GetBit(r)) r = r == n ? 1 : r + 1;
          used->SetBit(r, true);
          test->SetBit(r, true);
        }
      } else {
        test->Clone(used.get());
        test->Invert();
        test->SetBit(0, false);
        used->Clear();
        used->Invert();
        used->SetBit(0, false);
      }
      test->MakeListOfBits(testList, true);
      trainList.clear();
      for (int32_t r = 1; r <= n; ++r)
        if (!test->GetBit(r)) trainList.push_back(r);

      bool success = false;
      createModel(this, percentDone(tested), trainList, success);
      if (success) {
        failedCreates = 0;
        for (const int32_t r : testList) {
          ++tested;
          for (int32_t c = 1; c <= q; ++c) predictors[static_cast<size_t>(c - 1)] = CellOf(FXMat, c, r);
          applyModel(this, percentDone(tested), predictors, response, thresh);
          if (response.size() < static_cast<size_t>(m) || thresh.size() < static_cast<size_t>(m))
            RaiseRoutineError<EOrvoStatisError>(
                "TCrossValidator.Execute",
                "OnModelApplyRequest returned fewer responses or thresholds than columns of YMat");
          for (int32_t c = 1; c <= m; ++c) {
            const double y = CellOf(FYMat, c, r);
            const double p = response[static_cast<size_t>(c - 1)];
            const double t = thresh[static_cast<size_t>(c - 1)];
            {
              rtl::TFPGuard guard;
              const Ext diff = static_cast<Ext>(p) - static_cast<Ext>(y);
              FPress->SetVal(c, guard.Checked(static_cast<double>(FPress->GetVal(c) + diff * diff)));
            }
            // Quiet comparisons: a NaN prediction counts as "not above".
            if (y == 1.0)
              Increment(std::isgreater(p, t) ? *FTruePos : *FFalseNeg, c);
            else
              Increment(std::isgreaterequal(p, t) ? *FFalsePos : *FTrueNeg, c);
          }
          checkAbort();
          if (abort) break;
        }
      } else {
        // The test rows go back to the pool; the next pass draws anew.
        used->CombineWith(test.get(), loANDNot);
        checkAbort();
        if (++failedCreates >= kMaxFailedCreates) abort = true;
      }
    } while (!abort && used->CountTrueBits() < n);
  } catch (...) {
    InvalidateResults();
    throw;
  }

  if (abort) InvalidateResults();
  return !abort;
}

double TCrossValidator::GetRMSEP(int32_t Col) const {
  const double press = FPress->GetVal(Col);
  if (FXMat == nullptr || press < 0.0) return -1.0;
  return static_cast<double>(std::sqrt(static_cast<Ext>(press) / FXMat->NrOfRows()));
}

double TCrossValidator::GetAccuracy(int32_t Col) const {
  return CFAccuracy(GetTPCnt(Col), GetFPCnt(Col), GetTNCnt(Col), GetFNCnt(Col));
}

double TCrossValidator::GetF1Score(int32_t Col) const {
  return CFF1Score(GetTPCnt(Col), GetFPCnt(Col), GetTNCnt(Col), GetFNCnt(Col));
}

double TCrossValidator::GetMCC(int32_t Col) const {
  return CFMatthewsCorr(GetTPCnt(Col), GetFPCnt(Col), GetTNCnt(Col), GetFNCnt(Col));
}

int32_t TCrossValidator::GetTPCnt(int32_t Col) const { return FTruePos->GetVal(Col); }
int32_t TCrossValidator::GetFPCnt(int32_t Col) const { return FFalsePos->GetVal(Col); }
int32_t TCrossValidator::GetTNCnt(int32_t Col) const { return FTrueNeg->GetVal(Col); }
int32_t TCrossValidator::GetFNCnt(int32_t Col) const { return FFalseNeg->GetVal(Col); }

double TCrossValidator::GetTPRate(int32_t Col) const {
  return Rate(GetTPCnt(Col), GetTPCnt(Col), GetFNCnt(Col), 0.0);
}

double TCrossValidator::GetFPRate(int32_t Col) const {
  return Rate(GetFPCnt(Col), GetTNCnt(Col), GetFPCnt(Col), 1.0);
}

double TCrossValidator::GetTNRate(int32_t Col) const {
  return Rate(GetTNCnt(Col), GetTNCnt(Col), GetFPCnt(Col), 0.0);
}

double TCrossValidator::GetFNRate(int32_t Col) const {
  return Rate(GetFNCnt(Col), GetTPCnt(Col), GetFNCnt(Col), 1.0);
}

}  // namespace orvo
