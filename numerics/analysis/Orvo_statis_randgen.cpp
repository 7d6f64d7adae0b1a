// TRandGen: random numbers of a distribution given as a table of relative
// probabilities over an interval, drawn by acceptance and rejection.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "base/Orvo_univconst.h"
#include "numerics/analysis/Orvo_statis.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace orvo {

// Draws random numbers whose distribution follows a table of relative probabilities over equal
// bins between FLowBorder and FHighBorder. The Distri methods fill the table through FillFrom,
// which evaluates a density at the lower border of each bin, while SetProbability changes single
// entries. GetRandNum reads the table as a piecewise linear curve and accepts a point with a
// chance equal to the curve's height, so heights above 1 count as 1 and low curves cost many
// draws; Standardize or Normalize rescales the table beforehand. SetResolution discards the table
// and starts again with ones, so it has to come before filling.
RTL_IMPLEMENT_COMPONENT(TRandGen, rtl::TComponent)

namespace {

constexpr int32_t kMinResolution = 10;
constexpr int32_t kMaxResolution = 4000;
constexpr int32_t kDefaultResolution = 500;
// Draws after which GetRandNum gives up and returns the last one.
constexpr int32_t kMaxDraws = 100000;

}  // namespace

TRandGen::TRandGen(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  try {
    FProb.assign(static_cast<size_t>(kDefaultResolution), 1.0);
  } catch (const std::bad_alloc&) {
    RaiseComponentError<EOrvoStatisError>(*this, "not enough memory on heap");
  } catch (const std::length_error&) {
    RaiseComponentError<EOrvoStatisError>(*this, "not enough memory on heap");
  }
  FResolution = kDefaultResolution;
}

TRandGen::~TRandGen() = default;

void TRandGen::SetResolution(int32_t n) {
  if (n < kMinResolution) n = kMinResolution;
  if (n > kMaxResolution) n = kMaxResolution;
  // The new table is built aside, so a failed allocation leaves the old table and FResolution as
  // they were and still matching.
  TDoubleArray table;
  try {
    table.assign(static_cast<size_t>(n), 1.0);
  } catch (const std::bad_alloc&) {
    RaiseComponentError<EOrvoStatisError>(*this, "not enough memory");
  } catch (const std::length_error&) {
    RaiseComponentError<EOrvoStatisError>(*this, "not enough memory");
  }
  FProb = std::move(table);
  FResolution = n;
}

double TRandGen::GetProbability(int32_t Ix) const noexcept {
  // Bins count from 1, so bin Ix lives at element Ix - 1; an index outside the table reads as 0.
  if (Ix < 1 || Ix > FResolution || static_cast<size_t>(Ix) > FProb.size()) return 0.0;
  return FProb[static_cast<size_t>(Ix - 1)];
}

void TRandGen::SetProbability(int32_t Ix, double p) {
  if (Ix < 1 || Ix > FResolution || static_cast<size_t>(Ix) > FProb.size()) return;
  if (p < 0.0) p = 0.0;
  if (p > 1.0) p = 1.0;
  FProb[static_cast<size_t>(Ix - 1)] = p;
}

double TRandGen::GetLambda(int32_t Ix) const noexcept {
  if (Ix < 1) return FLowBorder;
  if (Ix > FResolution) return FHighBorder;
  using Ext = long double;
  // Gives the lower border of bin Ix. With borders 0 and 10 and 500 bins, bin 1 starts at 0 and
  // bin 2 at 0.02; the upper border belongs to index FResolution + 1.
  return static_cast<double>(static_cast<Ext>(FLowBorder) +
                             (static_cast<Ext>(FHighBorder) - static_cast<Ext>(FLowBorder)) *
                                 static_cast<Ext>(Ix - 1) / static_cast<Ext>(FResolution));
}

int32_t TRandGen::IndexOfLambda(double x) const {
  if (x < FLowBorder) return 0;
  if (x > FHighBorder) return FResolution + 1;
  // An empty interval holds no bin: its single point counts as the upper end.
  if (FHighBorder == FLowBorder) return FResolution + 1;
  using Ext = long double;
  // The position is measured in bins, from 0 at the low border to FResolution at the high one.
  // With borders 0 and 10 and 500 bins, x = 0.03 gives 1.5, a point inside bin 2.
  const Ext pos = (static_cast<Ext>(x) - static_cast<Ext>(FLowBorder)) * static_cast<Ext>(FResolution) /
                  (static_cast<Ext>(FHighBorder) - static_cast<Ext>(FLowBorder));
  return IntNeg(static_cast<double>(pos)) + 1;
}

double TRandGen::GetRandNum() {
  using Ext = long double;
  const int32_t res = FResolution;
  int32_t bin = 1;
  Ext r = 0.0L;
  // The draw counter ends the loop for a table of zeros, where no point can ever be accepted.
  int32_t draws = 0;
  bool accepted = false;
  do {
    bin = rtl::Random(res) + 1;
    // The same r serves as the place inside the bin and as the interpolation weight, so the height
    // tested belongs to exactly the point returned.
    r = rtl::Random();
    const Ext lo = FProb[static_cast<size_t>(bin - 1)];
    // Height of the curve at r between this entry and the next: entries 0.2 and 0.6 with r = 0.25
    // give 0.3. The last bin has no right neighbour and falls linearly to 0.
    const Ext p =
        bin < res ? lo + (static_cast<Ext>(FProb[static_cast<size_t>(bin)]) - lo) * r : (1.0L - r) * lo;
    ++draws;
    // A height of 1 or more is accepted without taking another random number, so the count of
    // numbers consumed depends on the table.
    accepted = p >= 1.0L || rtl::Random() < p;
  } while (!accepted && draws <= kMaxDraws);
  rtl::TFPGuard guard;
  // Bin 3 with r = 0.5 lies 2.5 bins above the low border; with borders 0 and 10 and 500 bins that
  // is 0.05.
  const auto x = static_cast<double>(static_cast<Ext>(FLowBorder) +
                                     (static_cast<Ext>(bin) + r - 1.0L) *
                                         (static_cast<Ext>(FHighBorder) - static_cast<Ext>(FLowBorder)) /
                                         static_cast<Ext>(res));
  guard.Check();
  return x;
}

void TRandGen::Normalize() {
  double lo = static_cast<double>(uc_MaxReal);
  double hi = -static_cast<double>(uc_MaxReal);
  for (double v : FProb) {
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  // A constant or empty table has no range to divide by and stays unchanged. Otherwise the values
  // 2, 4, 6 become 0, 0.5, 1.
  if (!(hi > lo)) return;
  using Ext = long double;
  const Ext range = static_cast<Ext>(hi) - static_cast<Ext>(lo);
  for (double& v : FProb) v = static_cast<double>((static_cast<Ext>(v) - static_cast<Ext>(lo)) / range);
}

bool TRandGen::Standardize() {
  double hi = -static_cast<double>(uc_MaxReal);
  for (double v : FProb)
    if (v > hi) hi = v;
  // A maximum of 0 cannot be scaled to 1; the table is left alone and the caller learns it from
  // the result. Entries 0.1 and 0.4 would become 0.25 and 1.
  if (hi == 0.0) return false;
  for (double& v : FProb) v = v / hi;
  return true;
}

template <class F>
void TRandGen::FillFrom(F&& f) {
  // Values go into a separate table, so an exception from f or from the check leaves the previous
  // distribution in place.
  TDoubleArray table(FProb.size());
  rtl::TFPGuard guard;
  for (size_t i = 0; i < table.size(); ++i) {
    table[i] = f(GetLambda(static_cast<int32_t>(i) + 1));
    guard.Check();
  }
  FProb = std::move(table);
}

void TRandGen::NormalDistri(double Mean, double StdDev) {
  using Ext = long double;
  FillFrom([Mean, StdDev](double x) {
    const Ext d = static_cast<Ext>(x) - static_cast<Ext>(Mean);
    const Ext s = StdDev;
    // The normalizing factor of the density is left out, so the curve peaks at 1 at Mean and is
    // about 0.607 one StdDev away, which suits the acceptance test without rescaling.
    return static_cast<double>(std::exp(-(d * d) / 2.0L / (s * s)));
  });
}

void TRandGen::tDistri(int32_t DF) {
  FillFrom([DF](double x) { return tDistriDensity(x, DF); });
}

void TRandGen::Chi2Distri(int32_t DF) {
  FillFrom([DF](double x) { return x < 0.0 ? 0.0 : Chi2DistriDensity(x, DF); });
}

void TRandGen::FDistri(int32_t DF1, int32_t DF2) {
  // The point 0 itself is also set to 0, so FDistriDensity is called for positive x only.
  FillFrom([DF1, DF2](double x) { return x <= 0.0 ? 0.0 : FDistriDensity(x, DF1, DF2); });
}

void TRandGen::WeibullDistri(double Shape, double Scale) {
  FillFrom([Shape, Scale](double x) { return WeibullDensity(x, Shape, Scale); });
}

void TRandGen::UniformDistri() {
  FillFrom([](double) { return 1.0; });
}

}  // namespace orvo
