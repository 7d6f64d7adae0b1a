// TKohonen: construction, sizes, data, training and mapping.
#include "numerics/analysis/Orvo_kohonen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Orvo_univconst.h"
#include "platform/rtl_math.h"

namespace orvo {

RTL_IMPLEMENT_COMPONENT(TKohonen, rtl::TComponent)

namespace {

using Ext = long double;

// The largest double the searches start from ("no neuron found yet").
const double kFar = static_cast<double>(uc_MaxDouble);

// Rounds (half to even) after clamping to the 32-bit range, so that a
// schedule far outside the usual steps still gives a usable integer.
int32_t RoundClamped(Ext x) {
  constexpr Ext lo = std::numeric_limits<int32_t>::min();
  constexpr Ext hi = std::numeric_limits<int32_t>::max();
  return rtl::Round32(std::clamp(x, lo, hi));
}

// The neighbourhood radius along one axis of a torus of Size neurons: cut to
// Size div 2 - 1 from Size div 2 on, raised to 0 when negative, so that the
// square never covers a neuron twice.
int32_t CyclicRadius(int32_t R, int32_t Size) {
  const int32_t half = Size / 2;
  if (R >= half) R = half - 1;
  return R < 0 ? 0 : R;
}

// A coordinate of the square mapped into 1..Size by one wrap.
int64_t Wrap(int64_t c, int32_t Size) {
  if (c < 1) return c + Size;
  if (c > Size) return c - Size;
  return c;
}

}  // namespace

TKohonen::TKohonen(rtl::TComponent* AOwner)
    : rtl::TComponent(AOwner),
      FWeights(ZeroMap(1, 1, 1)),
      FMeans(FilledVector(1, 0.0)),
      FStdDevs(FilledVector(1, 1.0)),
      FData(std::make_unique<TMatrix>(nullptr)) {
  SetWeigtsToRandom();
}

TKohonen::~TKohonen() = default;

std::unique_ptr<TMat3D> TKohonen::ZeroMap(int32_t NX, int32_t NY, int32_t NIn) {
  auto map = std::make_unique<TMat3D>(nullptr);
  map->Resize(NX, NY, NIn);  // a fresh array holds 0.0; new cells are 0.0
  return map;
}

std::unique_ptr<TVector> TKohonen::FilledVector(int32_t n, double Value) {
  auto vec = std::make_unique<TVector>(nullptr);
  vec->Resize(n);
  vec->Fill(Value);
  return vec;
}

// ------------------------------------------------------------------ sizes

void TKohonen::SetSizeX(int32_t n) {
  if (n <= 0) return;
  FWeights = ZeroMap(n, FSizeY, FNrOfInSens);
  FSizeX = n;
}

void TKohonen::SetSizeY(int32_t n) {
  if (n <= 0) return;
  FWeights = ZeroMap(FSizeX, n, FNrOfInSens);
  FSizeY = n;
}

void TKohonen::SetNumInsens(int32_t n) {
  if (n <= 0) return;
  // Everything is built before anything is replaced, so that an allocation
  // failure leaves the component as it was.
  auto weights = ZeroMap(FSizeX, FSizeY, n);
  auto data = std::make_unique<TMatrix>(nullptr);
  data->Resize(n, FNrOfObjects);
  auto means = FilledVector(n, 0.0);
  auto stdDevs = FilledVector(n, 1.0);
  FWeights = std::move(weights);
  FData = std::move(data);
  FMeans = std::move(means);
  FStdDevs = std::move(stdDevs);
  FNrOfInSens = n;
}

// ------------------------------------------------------------------- data

void TKohonen::SetDataMat(const TMatrix* Mat) {
  if (Mat == nullptr) return;
  const int32_t nIn = Mat->NrOfColumns();
  auto data = std::make_unique<TMatrix>(nullptr);
  data->Clone(Mat);  // cells only: the source's handlers stay with it
  auto weights = ZeroMap(FSizeX, FSizeY, nIn);
  auto means = FilledVector(nIn, 0.0);
  auto stdDevs = FilledVector(nIn, 1.0);
  FData = std::move(data);
  FWeights = std::move(weights);
  FMeans = std::move(means);
  FStdDevs = std::move(stdDevs);
  FNrOfInSens = nIn;
  FNrOfObjects = Mat->NrOfRows();
}

void TKohonen::StandardizeData() { FData->StandardizeColumns(FMeans.get(), FStdDevs.get()); }

// --------------------------------------------------------------- training

void TKohonen::SetWeigtsToRandom() {
  for (int32_t x = 1; x <= FSizeX; ++x)
    for (int32_t y = 1; y <= FSizeY; ++y)
      for (int32_t s = 1; s <= FNrOfInSens; ++s)
        FWeights->SetVal(x, y, s, static_cast<double>((rtl::Random() - 0.5L) * 0.2L));
}

void TKohonen::Trainit() {
  FCurrentStep = 1;
  SetWeigtsToRandom();
  ContinueTraining();
}

void TKohonen::TrainEpoch(int32_t Radius, double Alpha) {
  const int32_t nx = FSizeX;
  const int32_t ny = FSizeY;
  const int32_t nIn = FNrOfInSens;
  TMat3D& w = *FWeights;
  const TMatrix& data = *FData;

  // Squared distance of neuron (x, y) from object o, summed in double.
  auto distance = [&](int32_t x, int32_t y, int32_t o) {
    double d = 0.0;
    for (int32_t s = 1; s <= nIn; ++s) {
      const Ext t = static_cast<Ext>(w.GetVal(x, y, s)) - data.GetVal(s, o);
      d = static_cast<double>(d + t * t);
    }
    return d;
  };

  int32_t wx = 1;
  int32_t wy = 1;
  for (int32_t o = 1; o <= FNrOfObjects; ++o) {
    double best = kFar;
    for (int32_t x = 1; x <= nx; ++x)
      for (int32_t y = 1; y <= ny; ++y) {
        const double d = distance(x, y, o);
        if (std::isless(d, best)) {
          best = d;
          wx = x;
          wy = y;
        }
      }

    int64_t loX = 0, hiX = 0, loY = 0, hiY = 0;
    if (FCyclic) {
      const int32_t rx = CyclicRadius(Radius, nx);
      const int32_t ry = CyclicRadius(Radius, ny);
      loX = int64_t{wx} - rx;
      hiX = int64_t{wx} + rx;
      loY = int64_t{wy} - ry;
      hiY = int64_t{wy} + ry;
    } else {
      loX = std::max<int64_t>(1, int64_t{wx} - Radius);
      hiX = std::min<int64_t>(nx, int64_t{wx} + Radius);
      loY = std::max<int64_t>(1, int64_t{wy} - Radius);
      hiY = std::min<int64_t>(ny, int64_t{wy} + Radius);
    }

    for (int64_t i = loX; i <= hiX; ++i) {
      const auto x = static_cast<int32_t>(Wrap(i, nx));
      for (int64_t j = loY; j <= hiY; ++j) {
        const auto y = static_cast<int32_t>(Wrap(j, ny));
        // The winner learns with factor 1; neurons further from the object
        // than the winner learn less.
        const double d = distance(x, y, o);
        const auto f = static_cast<double>(1.0L / (std::sqrt(static_cast<Ext>(d) - best) + 1.0L));
        const auto h = static_cast<double>(static_cast<Ext>(Alpha) * f);
        for (int32_t s = 1; s <= nIn; ++s) {
          const Ext ws = w.GetVal(x, y, s);
          w.SetVal(x, y, s, static_cast<double>(ws + (data.GetVal(s, o) - ws) * h));
        }
      }
    }
  }
}

void TKohonen::ContinueTraining() {
  // The request is cleared on the way out, whatever ends the training.
  struct ClearOnExit {
    bool& flag;
    ~ClearOnExit() { flag = false; }
  } clear{FAbortRequest};
  FAbortRequest = false;
  if (FNrOfTrnSteps < 1) return;  // the schedule would divide by zero (or run backwards)

  do {
    const Ext n = FNrOfTrnSteps;
    const Ext q = (n - FCurrentStep) / n;
    const Ext q2 = q * q;
    FCurrentRadius = RoundClamped(q2 * (static_cast<Ext>(FInitialNeighbors) - 1.0L) + 1.0L);
    FCurrentAlpha = static_cast<double>(q2 * FInitialAlpha);
    {
      rtl::TFPGuard guard;
      TrainEpoch(FCurrentRadius, FCurrentAlpha);
      guard.Check();
    }
    DoFeedback(RoundClamped(static_cast<Ext>(FCurrentStep) * 100.0L / n));
    ++FCurrentStep;
    // The feedback handler may have changed the schedule: it is read again.
  } while (!FAbortRequest && FNrOfTrnSteps >= 1 && FCurrentStep < FNrOfTrnSteps);
}

void TKohonen::DoFeedback(int32_t percent) {
  if (OnFeedback) {
    const TOnPercentDoneEvent handler = OnFeedback;
    handler(this, percent);
  }
}

// ---------------------------------------------------------------- mapping

void TKohonen::ApplyIt(const TVector* Vec, int32_t& X, int32_t& Y, double& Dist) const {
  Dist = kFar;
  if (Vec == nullptr) return;
  rtl::TFPGuard guard;
  double best = kFar;
  int32_t bx = 0, by = 0;
  for (int32_t x = 1; x <= FSizeX; ++x)
    for (int32_t y = 1; y <= FSizeY; ++y) {
      double d = 0.0;
      for (int32_t s = 1; s <= FNrOfInSens; ++s) {
        const double sd = FStdDevs->GetVal(s);
        const Ext centred = static_cast<Ext>(Vec->GetVal(s)) - FMeans->GetVal(s);
        const Ext z = sd == 0.0 ? centred : centred / sd;
        const Ext t = FWeights->GetVal(x, y, s) - z;
        d = static_cast<double>(d + t * t);
      }
      if (std::isless(d, best)) {
        best = d;
        bx = x;
        by = y;
      }
    }
  guard.Check();
  Dist = best;
  if (bx != 0) {
    X = bx;
    Y = by;
  }
}

double TKohonen::GetWeight(int32_t x, int32_t y, int32_t s) const {
  return static_cast<double>(static_cast<Ext>(FMeans->GetVal(s)) +
                             static_cast<Ext>(FStdDevs->GetVal(s)) * FWeights->GetVal(x, y, s));
}

}  // namespace orvo
