// TFastFourier: life cycle, values and weights, windows, the radix-2
// transform, spectra and the cached extremes.
#include "numerics/analysis/Orvo_fourier.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "base/Orvo_univconst.h"
#include "numerics/elementary/Orvo_elementary_internal.h"
#include "platform/rtl_math.h"

namespace orvo {

// Holds complex values as interleaved doubles and turns them in place into their spectrum, from
// which power, magnitude, phase and Fourier coefficients are read. Transform scales the values by
// the chosen window and then runs the radix-2 pass, so input, windowed data and spectrum share one
// buffer and each step overwrites the last. The spectrum readers therefore make sense only after a
// forward transform. Writes to the values clear a flag, and the extreme getters recompute all six
// extremes together when they find it cleared.
RTL_IMPLEMENT_COMPONENT(TFastFourier, rtl::TComponent)

namespace {

using Ext = long double;

// pi and 2 pi as the nearest 80-bit values (scaling pi/2 by powers of two is exact).
constexpr Ext kPi = 2 * uc_PiH;
constexpr Ext kTwoPi = 4 * uc_PiH;

constexpr std::string_view kBadLength = "data length must be power of 2";
constexpr std::string_view kNoMemoryOnHeap = "not enough memory on heap";

// A power of two has a single set bit, so clearing the lowest one leaves 0: 8 & 7 = 0, but 12 & 11
// = 8. The lower bound is needed because 0 would pass the bit test.
bool IsValidSize(int32_t n) noexcept {
  return n >= 1 && n <= TFastFourier::MaxSpectrumSize && (n & (n - 1)) == 0;
}

// Runs an allocating step; a failed allocation becomes the module's error.
template <class Make>
auto BuildOrRaise(const rtl::TComponent& self, Make&& make) -> decltype(make()) {
  try {
    return make();
  } catch (const std::bad_alloc&) {
    RaiseComponentError<EOrvoFourierError>(self, kNoMemoryOnHeap);
  } catch (const std::length_error&) {
    RaiseComponentError<EOrvoFourierError>(self, kNoMemoryOnHeap);
  }
}

// Rounds an extended result to double and lets a fault of the computation
// surface. The barrier keeps the rounding inside the guarded stretch.
double Finish(const rtl::TFPGuard& guard, Ext value) {
  const double result = detail::FPBarrier(static_cast<double>(value));
  guard.Check();
  return result;
}

// Weight of position p (1..n) for the windows given by a formula; c = n/2.
Ext WindowWeight(TFastFourierWgtWin window, int32_t p, int32_t n, Ext alpha) {
  const Ext N = n;
  const Ext c = N / 2;
  // The peak lies at p = N/2, where d is 0. The cosine and Gauss windows are thus not mirrored
  // about the middle of 1..N: for N = 8, d runs from -3 at p = 1 to 4 at p = 8.
  const Ext d = p - c;
  switch (window) {
    case fwCos2: {
      const Ext v = std::cos(kPi * d / N);
      return v * v;
    }
    case fwGauss: {
      const Ext v = 6 * d / N;
      return std::exp(-0.5L * (v * v));
    }
    case fwHamming:
      return 0.543478261L + 0.456521739L * std::cos(kTwoPi * d / N);
    case fwBlackman:
      return 0.42659L + 0.49656L * std::cos(kTwoPi * d / N) + 0.076848L * std::cos(4 * kPi * d / N);
    case fwBlkmHarris:
      return 0.35875L + 0.48829L * std::cos(kTwoPi * d / N) + 0.14128L * std::cos(4 * kPi * d / N) +
             0.01168L * std::cos(6 * kPi * d / N);
    case fwBlkmNuttall:
      return 0.3635819L + 0.4891775L * std::cos(kTwoPi * d / N) + 0.1365995L * std::cos(4 * kPi * d / N) +
             0.0106411L * std::cos(6 * kPi * d / N);
    case fwTukey: {
      // aN / 2 is the length of each tapered end. With N = 8 and alpha 0.5, aN is 4: p = 1 and p =
      // 7 get 0.5, p = 8 gets 0 and p = 2..6 get 1. With alpha 0 neither test below can hold for p
      // in 1..N, so the division by aN is not reached.
      const Ext aN = alpha * N;
      if (p < aN / 2) return 0.5L * (1 - std::cos(kTwoPi * p / aN));
      if (p > N - aN / 2) return 0.5L * (1 - std::cos(kTwoPi * (N - p) / aN));
      return 1;
    }
    default:
      return 1;
  }
}

}  // namespace

// ---------------------------------------------------------------- life cycle

TFastFourier::TFastFourier(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  constexpr int32_t n = 256;
  // Two doubles per complex value, so FData is twice as long as FWeights.
  FData = BuildOrRaise(*this, [] { return std::vector<double>(2 * n, 0.0); });
  FWeights = BuildOrRaise(*this, [] { return std::vector<double>(n, 1.0); });
  FNumData = n;
}

TFastFourier::~TFastFourier() = default;

// ---------------------------------------------------------------- properties

void TFastFourier::SetNumData(int32_t n) {
  if (!IsValidSize(n)) RaiseComponentError<EOrvoFourierError>(*this, kBadLength);
  const size_t count = static_cast<size_t>(n);
  // Both arrays are built before either member is replaced, so a failed allocation leaves size,
  // values and weights as they were.
  std::vector<double> data = BuildOrRaise(*this, [&] { return std::vector<double>(2 * count, 0.0); });
  std::vector<double> weights = BuildOrRaise(*this, [&] { return std::vector<double>(count, 0.0); });
  FData = std::move(data);
  FWeights = std::move(weights);
  FNumData = n;
  Invalidate();
}

// The cached extremes stay valid, because alpha affects the data only when the next Transform
// applies the Tukey window.
void TFastFourier::SetTukAlpha(double alpha) noexcept {
  if (alpha > 1.0)
    FTukeyAlpha = 1.0;
  else if (alpha >= 0.0)
    FTukeyAlpha = alpha;
  else
    FTukeyAlpha = 0.0;  // below 0, or NaN
}

// ---------------------------------------------------------------- values and weights

double TFastFourier::GetRealVal(int32_t p) const noexcept {
  return (p >= 1 && p <= FNumData) ? Re(p - 1) : 0.0;
}

double TFastFourier::GetImagVal(int32_t p) const noexcept {
  return (p >= 1 && p <= FNumData) ? Im(p - 1) : 0.0;
}

void TFastFourier::SetRealVal(int32_t p, double value) noexcept {
  if (p < 1 || p > FNumData) return;
  // Position p starts at index 2(p - 1): p = 3 has its real part at 4 and its imaginary part at 5.
  // The cast comes before the use as an index, after the range check has excluded p < 1.
  FData[2 * static_cast<size_t>(p - 1)] = value;
  Invalidate();
}

void TFastFourier::SetImagVal(int32_t p, double value) noexcept {
  if (p < 1 || p > FNumData) return;
  FData[2 * static_cast<size_t>(p - 1) + 1] = value;
  Invalidate();
}

double TFastFourier::GetWgtVal(int32_t p) const noexcept {
  return (p >= 1 && p <= FNumData) ? FWeights[static_cast<size_t>(p - 1)] : 0.0;
}

void TFastFourier::SetWgtVal(int32_t p, double value) noexcept {
  if (p >= 1 && p <= FNumData) FWeights[static_cast<size_t>(p - 1)] = value;
}

void TFastFourier::Clear() noexcept {
  for (double& v : FData) v = 0.0;
  Invalidate();
}

void TFastFourier::ClearReal() noexcept {
  for (size_t i = 0; i < FData.size(); i += 2) FData[i] = 0.0;
  Invalidate();
}

void TFastFourier::ClearImag() noexcept {
  for (size_t i = 1; i < FData.size(); i += 2) FData[i] = 0.0;
  Invalidate();
}

// ---------------------------------------------------------------- transforms

void TFastFourier::ApplyWindow() {
  const int32_t n = FNumData;
  auto scale = [this](int32_t p, Ext w) {
    double& re = FData[2 * static_cast<size_t>(p - 1)];
    double& im = FData[2 * static_cast<size_t>(p - 1) + 1];
    re = static_cast<double>(re * w);
    im = static_cast<double>(im * w);
  };
  switch (FWgtWin) {
    case fwRectangle:
      return;
    case fwTriangle:
      // Rising from 2/N to 1 at the centre and falling back symmetrically.
      for (int32_t p = 1; p <= n / 2; ++p) {
        // Each weight serves a mirrored pair. For n = 8, p = 1 gives 0.25 to positions 1 and 8,
        // and p = 4 gives 1 to positions 4 and 5. For n = 1 the loop does not run and the value
        // stays as it is.
        const Ext w = Ext{2} * p / n;
        scale(p, w);
        scale(n + 1 - p, w);
      }
      return;
    case fwUserDef:
      // SetNumData zeroes the weights, so this window wipes the data until new weights are set.
      for (int32_t p = 1; p <= n; ++p) scale(p, FWeights[static_cast<size_t>(p - 1)]);
      return;
    default:
      for (int32_t p = 1; p <= n; ++p) scale(p, WindowWeight(FWgtWin, p, n, FTukeyAlpha));
      return;
  }
}

void TFastFourier::Transform() {
  rtl::TFPGuard guard;
  Invalidate();
  ApplyWindow();
  DoFFT(+1);
  guard.Check();
}

// After Transform this brings back the windowed input, up to rounding, not the values from before
// the window.
void TFastFourier::InverseTransform() { DoFFT(-1); }

// The bit-reversal and Danielson-Lanczos scheme on the interleaved array,
// written with 1-based positions 1..2N as the classic formulation has them.
void TFastFourier::DoFFT(int32_t direction) {
  const int32_t isign = direction < 0 ? -1 : 1;
  const size_t nn = static_cast<size_t>(FNumData);
  const size_t n2 = 2 * nn;
  auto at = [this](size_t i) -> double& { return FData[i - 1]; };
  rtl::TFPGuard guard;
  // Cleared before the data change: the check at the end may raise when the array is already
  // overwritten, and the old extremes must not count as valid then.
  Invalidate();

  // Bit reversal.
  size_t j = 1;
  // j follows i as its bit-reversed counterpart, both being positions of real parts. For N = 8, j
  // takes the values 1, 9, 5, 13, 3, 11, 7, 15 while i runs 1, 3, 5 and so on.
  for (size_t i = 1; i < n2; i += 2) {
    // Swapping only when j is ahead handles each pair once; a second swap would undo the first.
    if (j > i) {
      std::swap(at(j), at(i));
      std::swap(at(j + 1), at(i + 1));
    }
    size_t m = nn;
    // Adds one to the reversed counter, carrying from the top bit downwards: for N = 8, j = 9
    // drops to 1, m halves to 4, and j becomes 5.
    while (m >= 2 && j > m) {
      j -= m;
      m /= 2;
    }
    j += m;
  }

  // Butterflies; the twiddle recurrence keeps its quantities as doubles.
  size_t mmax = 2;
  // Each pass joins neighbouring blocks of mmax doubles into blocks of istep. N = 8 takes three
  // passes, with mmax 2, 4 and 8; N = 1 takes none.
  while (n2 > mmax) {
    const size_t istep = 2 * mmax;
    const double theta = static_cast<double>(isign * kTwoPi / static_cast<Ext>(mmax));
    double wtemp = static_cast<double>(std::sin(static_cast<Ext>(theta) / 2));
    // This is cos(theta) - 1 written as -2 sin^2(theta / 2). For small angles it keeps digits that
    // subtracting 1 from a cosine near 1 would lose.
    const double wpr = static_cast<double>(-2 * static_cast<Ext>(wtemp) * wtemp);
    const double wpi = static_cast<double>(std::sin(static_cast<Ext>(theta)));
    double wr = 1.0;
    double wi = 0.0;
    for (size_t m = 1; m < mmax; m += 2) {
      // Visits the same offset in every block, so that one twiddle factor serves them all before
      // it is advanced.
      for (size_t i = m; i <= n2; i += istep) {
        const size_t k = i + mmax;
        const double tempr =
            static_cast<double>(static_cast<Ext>(wr) * at(k) - static_cast<Ext>(wi) * at(k + 1));
        const double tempi =
            static_cast<double>(static_cast<Ext>(wr) * at(k + 1) + static_cast<Ext>(wi) * at(k));
        // The upper element is written first because it still needs the old lower one, which the
        // next two lines overwrite.
        at(k) = static_cast<double>(static_cast<Ext>(at(i)) - tempr);
        at(k + 1) = static_cast<double>(static_cast<Ext>(at(i + 1)) - tempi);
        at(i) = static_cast<double>(static_cast<Ext>(at(i)) + tempr);
        at(i + 1) = static_cast<double>(static_cast<Ext>(at(i + 1)) + tempi);
      }
      // The update of wi needs the old wr, which the next line replaces.
      wtemp = wr;
      wr = static_cast<double>(static_cast<Ext>(wr) * wpr - static_cast<Ext>(wi) * wpi + wr);
      wi = static_cast<double>(static_cast<Ext>(wi) * wpr + static_cast<Ext>(wtemp) * wpi + wi);
    }
    mmax = istep;
  }

  // Only the inverse scales, so a forward and an inverse DoFFT together restore the data up to
  // rounding.
  if (isign < 0) {
    const Ext N = static_cast<Ext>(nn);
    for (double& v : FData) v = static_cast<double>(v / N);
  }
  guard.Check();
}

// ---------------------------------------------------------------- spectra

long double TFastFourier::LinePower(int32_t k, long double start) const noexcept {
  const Ext re = Re(k), im = Im(k);
  Ext s = start + re * re + im * im;
  if (k > 0) {
    const Ext rm = Re(FNumData - k), imm = Im(FNumData - k);
    s = s + rm * rm + imm * imm;
  }
  return s;
}

long double TFastFourier::LineMagnitudeSqr(int32_t k) const noexcept {
  // For real input the mirror element is the complex conjugate, so a is 2 re(k) and b is 2 im(k).
  // Needs k >= 1, as k = 0 would read past the end.
  const Ext a = static_cast<Ext>(Re(k)) + Re(FNumData - k);
  const Ext b = static_cast<Ext>(Im(k)) - Im(FNumData - k);
  return a * a + b * b;
}

double TFastFourier::GetPowerSpec(int32_t k) const {
  if (!IsLine(k)) return 0.0;
  const rtl::TFPGuard guard;
  return Finish(guard, LinePower(k, 0) / FNumData);
}

double TFastFourier::GetMagnitude(int32_t k) const {
  if (!IsLine(k)) return 0.0;
  const rtl::TFPGuard guard;
  const Ext sq = k == 0 ? LinePower(0, 0) : LineMagnitudeSqr(k);
  return Finish(guard, std::sqrt(sq) / FNumData);
}

double TFastFourier::GetPhase(int32_t k) const {
  if (k < 1 || !IsLine(k)) return 0.0;
  const rtl::TFPGuard guard;
  const double re = Re(k), im = Im(k);
  // Avoids dividing by zero; an imaginary part of 0 takes the negative branch.
  if (re == 0.0) return static_cast<double>(im > 0.0 ? uc_PiH : -uc_PiH);
  return Finish(guard, std::atan(static_cast<Ext>(im) / re));
}

double TFastFourier::GetFSerCos(int32_t k) const {
  if (!IsLine(k)) return 0.0;
  const rtl::TFPGuard guard;
  if (k == 0) return Finish(guard, static_cast<Ext>(Re(0)) / FNumData);
  return Finish(guard, (static_cast<Ext>(Re(k)) + Re(FNumData - k)) / FNumData);
}

double TFastFourier::GetFSerSin(int32_t k) const {
  if (k < 1 || !IsLine(k)) return 0.0;
  const rtl::TFPGuard guard;
  // The forward transform uses a positive exponent, so a sine of amplitude 1 has im(k) = N/2 and
  // im(N - k) = -N/2, and the result is +1.
  return Finish(guard, (static_cast<Ext>(Im(k)) - Im(FNumData - k)) / FNumData);
}

double TFastFourier::RMS(int32_t first, int32_t last) const {
  const int32_t top = FNumData / 2;
  first = std::clamp(first, 0, top);
  last = std::clamp(last, 0, top);
  if (first > last) std::swap(first, last);
  const rtl::TFPGuard guard;
  double s = 0.0;  // a double sum, each step evaluated in extended precision
  // The running sum goes in as the start value, so it is added to before each rounding to double.
  // For the unit cosine with N = 8 the sum over all lines is 32, giving sqrt(32) / 8, about 0.707.
  for (int32_t k = first; k <= last; ++k) s = static_cast<double>(LinePower(k, s));
  return Finish(guard, std::sqrt(static_cast<Ext>(s)) / FNumData);
}

double TFastFourier::FreqOfLine(int32_t k, double dt) const {
  if (k < 1 || !IsLine(k)) return 0.0;
  const rtl::TFPGuard guard;
  return Finish(guard, rtl::FDiv(k, dt) / FNumData);
}

int32_t TFastFourier::LineOfFreq(double f, double dt) const {
  const Ext x = static_cast<Ext>(FNumData) * f * dt;
  // A finite value far beyond the lines is simply not a line; NaN and
  // infinity are invalid operations, as rounding reports them.
  if (std::isfinite(x) && std::fabs(x) > static_cast<Ext>(FNumData) + 1) return 0;
  const int64_t k = rtl::Round(x);
  return (k >= 1 && k <= FNumData / 2) ? static_cast<int32_t>(k) : 0;
}

// ---------------------------------------------------------------- extremes

void TFastFourier::CalcMaxValues() {
  const rtl::TFPGuard guard;
  const double huge = static_cast<double>(uc_MaxDouble);
  // Starting at the opposite ends of the double range lets the first ordinary value replace each
  // bound. NaN fails every comparison and is passed over.
  double maxRe = -huge, maxIm = -huge, minRe = huge, minIm = huge;
  for (int32_t k = 0; k < FNumData; ++k) {
    const double re = Re(k), im = Im(k);
    if (re > maxRe) maxRe = re;
    if (im > maxIm) maxIm = im;
    if (re < minRe) minRe = re;
    if (im < minIm) minIm = im;
  }
  const int32_t half = FNumData / 2;
  double maxPower = 0.0;
  // Line N/2 is left out here but included in the magnitude search below. For N = 2 this loop is
  // empty and the largest power is 0.
  for (int32_t k = 1; k <= half - 1; ++k) {
    const double power = static_cast<double>(LinePower(k, 0));
    if (power > maxPower) maxPower = power;
  }
  double maxMagni = 0.0;
  for (int32_t k = 1; k <= half; ++k) {
    const double magni = static_cast<double>(std::sqrt(LineMagnitudeSqr(k)));
    if (magni > maxMagni) maxMagni = magni;
  }
  const double power = detail::FPBarrier(static_cast<double>(static_cast<Ext>(maxPower) / FNumData));
  const double magni = detail::FPBarrier(static_cast<double>(static_cast<Ext>(maxMagni) / FNumData));
  // The fields are assigned only after this check, so a fault leaves the earlier extremes
  // untouched.
  guard.Check();
  FMaxReal = maxRe;
  FMaxImag = maxIm;
  FMinReal = minRe;
  FMinImag = minIm;
  FMaxPower = power;
  FMaxMagni = magni;
}

void TFastFourier::EnsureMaxValues() {
  if (FMaxValid) return;
  CalcMaxValues();
  // Set only once the calculation has returned; if it raises, the next getter tries again.
  FMaxValid = true;
}

double TFastFourier::GetMaxReal() {
  EnsureMaxValues();
  return FMaxReal;
}

double TFastFourier::GetMaxImag() {
  EnsureMaxValues();
  return FMaxImag;
}

double TFastFourier::GetMinReal() {
  EnsureMaxValues();
  return FMinReal;
}

double TFastFourier::GetMinImag() {
  EnsureMaxValues();
  return FMinImag;
}

double TFastFourier::GetMaxPower() {
  EnsureMaxValues();
  return FMaxPower;
}

double TFastFourier::GetMaxMagni() {
  EnsureMaxValues();
  return FMaxMagni;
}

}  // namespace orvo
