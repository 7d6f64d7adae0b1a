// Smoothing and differentiation in a moving window, windowed-sinc kernels and
// their application, and the recursive Chebyshev filter.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "numerics/analysis/Orvo_math2.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

// Divisors of the first-derivative weights (the offsets -h..h) for the half
// window h = 2..12: h (h + 1) (2h + 1) / 3.
constexpr int32_t Golay1stDerivNorm[] = {10, 28, 60, 110, 182, 280, 408, 570, 770, 1012, 1300};
// The table must cover h = 2 to 12, the half windows of W = 5 to 25 that FirstDeriv admits.
// FirstDeriv reads it at h - 2, so a wider window limit needs more entries here.
static_assert(std::size(Golay1stDerivNorm) == 11);

// Writes Values to Dest's elements FirstPos, FirstPos + 1, ... (those outside
// Dest are dropped) without an event per element, then fires OnChange once.
void StoreAndNotify(TVector& Dest, int64_t FirstPos, const std::vector<double>& Values) {
  // The handler is taken out while the values are stored and put back before Changed, which has to
  // find it in place. The explicit nullptr leaves the moved-from function in a known state.
  rtl::TNotifyEvent handler = std::move(Dest.OnChange);
  Dest.OnChange = nullptr;
  const int64_t n = Dest.NrOfElem();
  for (size_t k = 0; k < Values.size(); ++k) {
    const int64_t pos = FirstPos + static_cast<int64_t>(k);
    // With FirstPos 3, four values and a Dest of five elements, positions 3 to 5 are stored and
    // the fourth value is dropped.
    if (pos >= 1 && pos <= n) Dest.SetVal(static_cast<int32_t>(pos), Values[k]);
  }
  Dest.OnChange = std::move(handler);
  Dest.Changed();
}

// The elements of v, x[i] being element i (x[0] unused).
std::vector<double> ElementsOf(const TVector& v) {
  // The spare element in front lets callers use the vector's own 1-based positions. Because this
  // is a copy, SourceVec and DestVec may be the same object: storing results cannot alter values
  // still to be read.
  std::vector<double> x(static_cast<size_t>(v.NrOfElem()) + 1, 0.0);
  for (int32_t i = 1; i <= v.NrOfElem(); ++i) x[static_cast<size_t>(i)] = v.GetVal(i);
  return x;
}

// Clamps First and Last to 1..n and puts them in order.
void ClampRange(int32_t& First, int32_t& Last, int32_t n) {
  auto clamp = [n](int32_t v) { return v < 1 ? 1 : (v > n ? n : v); };
  // With n = 10 the pair 12, 3 becomes 10, 3 and, after the swap, 3, 10, so reversed bounds are
  // accepted.
  First = clamp(First);
  Last = clamp(Last);
  if (First > Last) std::swap(First, Last);
}

// The texts of one window routine.
struct TWindowTexts {
  std::string_view routine;
  std::string_view range;
  std::string_view outOfRange;
  std::string_view odd;
};

constexpr std::string_view kWindowRange =
    "specified range for smoothing is smaller than the length of the smoothing windows";
constexpr std::string_view kWindowOutOfRange = "length of smoothing window is out of range";
constexpr std::string_view kWindowOdd = "length of smoothing window must be odd";
constexpr std::string_view kPolyRange =
    "specified range for smoothing is smaller than the length of the polynomial";
constexpr std::string_view kPolyOutOfRange = "length of polynomial is out of range";
constexpr std::string_view kPolyOdd = "length of polynomial must be odd";

// The frame shared by the window routines: checks, centre values for
// i = First + h .. Last - h through centre(x, i, h) (x as ElementsOf gives
// it), the edges repeating the nearest centre value, then the store.
template <class Centre>
void WindowSmooth(const TWindowTexts& txt, const TVector* SourceVec, int32_t First, int32_t Last,
                  TVector* DestVec, int32_t W, int32_t MinW, int32_t MaxW, Centre&& centre) {
  if (SourceVec == nullptr || DestVec == nullptr)
    RaiseRoutineError<EOrvoMath2Error>(txt.routine, "either SourceVec or DestVec is undefined");
  ClampRange(First, Last, SourceVec->NrOfElem());
  // A range of exactly W elements is refused, since Last - First is then W - 1; for W = 5 the
  // range 1 to 6 is the shortest accepted. This test comes before the others, so an even W that is
  // also too long is reported as a range error.
  if (Last - First < W) RaiseRoutineError<EOrvoMath2Error>(txt.routine, txt.range);
  if (W < MinW || W > MaxW) RaiseRoutineError<EOrvoMath2Error>(txt.routine, txt.outOfRange);
  if (W % 2 == 0) RaiseRoutineError<EOrvoMath2Error>(txt.routine, txt.odd);
  // For First = 11, Last = 20 and W = 5, h is 2 and L is 10: centre runs for i = 13 to 18 and
  // fills res[2] to res[7]; then res[0] and res[1] take res[2], and res[8] and res[9] take res[7].
  const int32_t h = W / 2;
  const int32_t L = Last - First + 1;
  const std::vector<double> x = ElementsOf(*SourceVec);
  // res[p - 1] is the value for DestVec's position p.
  std::vector<double> res(static_cast<size_t>(L), 0.0);
  {
    rtl::TFPGuard guard;
    for (int32_t i = First + h; i <= Last - h; ++i) res[static_cast<size_t>(i - First)] = centre(x, i, h);
    // Check stands before the store, so a floating-point fault raised here leaves DestVec as it
    // was.
    guard.Check();
  }
  for (int32_t p = 1; p <= h; ++p) res[static_cast<size_t>(p - 1)] = res[static_cast<size_t>(h)];
  for (int32_t p = L - h + 1; p <= L; ++p)
    res[static_cast<size_t>(p - 1)] = res[static_cast<size_t>(L - h - 1)];
  // The results go to positions 1 to L of DestVec, not to First to Last. DestVec is not resized,
  // so the caller must provide the room.
  StoreAndNotify(*DestVec, 1, res);
}

// x[i] as a reference into the element array (i is inside 1..n here).
inline double At(const std::vector<double>& x, int32_t i) { return x[static_cast<size_t>(i)]; }

// The Savitzky-Golay sum (c0 x_i + sum c_k (x_i-k + x_i+k)) / divisor of a row.
double GolaySum(const std::array<int32_t, 14>& row, const std::vector<double>& x, int32_t i, int32_t h) {
  // row[0] is the divisor, row[1] the centre weight and row[k + 1] the weight shared by the
  // offsets -k and +k; h = 12 reaches row[13], the last entry.
  double s = row[1] * At(x, i);
  for (int32_t k = 1; k <= h; ++k) s += row[static_cast<size_t>(k + 1)] * (At(x, i - k) + At(x, i + k));
  return s / row[0];
}

}  // namespace

// Takes the plain mean of the W values around a position; 1, 2, 6 with W = 3 give 3. With
// INT32_MAX as the upper limit, W is bounded by the length of the range alone.
void MovingAverageSmooth(const TVector* SourceVec, int32_t First, int32_t Last, TVector* DestVec, int32_t W) {
  static constexpr TWindowTexts txt{"MovingAverageSmooth", kWindowRange, kWindowOutOfRange, kWindowOdd};
  WindowSmooth(txt, SourceVec, First, Last, DestVec, W, 3, INT32_MAX,
               [W](const std::vector<double>& x, int32_t i, int32_t h) {
                 double s = At(x, i);
                 for (int32_t k = 1; k <= h; ++k) s = s + At(x, i + k) + At(x, i - k);
                 return s / W;
               });
}

// Takes the middle value of the window, so a single outlier does not spread: 3, 90, 4 with W = 3
// give 4. One work vector is shared by all positions and refilled for each.
void MovingMedianSmooth(const TVector* SourceVec, int32_t First, int32_t Last, TVector* DestVec, int32_t W) {
  static constexpr TWindowTexts txt{"MovingMedianSmooth", kWindowRange, kWindowOutOfRange, kWindowOdd};
  const auto work = std::make_unique<TVector>(nullptr);
  WindowSmooth(txt, SourceVec, First, Last, DestVec, W, 3, INT32_MAX,
               [&work, W](const std::vector<double>& x, int32_t i, int32_t h) {
                 work->Resize(W);
                 // Offsets -h to h land on elements 1 to W, the span handed to Quartiles.
                 for (int32_t k = -h; k <= h; ++k) work->SetVal(k + h + 1, At(x, i + k));
                 double q1 = 0.0, median = 0.0, q3 = 0.0;
                 work->Quartiles(1, W, q1, median, q3);
                 return median;
               });
}

// The weights fall linearly from h + 1 at the centre to 1 at both ends of the window; for W = 5
// they are 1, 2, 3, 2, 1.
void WeightedAverageSmooth(const TVector* SourceVec, int32_t First, int32_t Last, TVector* DestVec,
                           int32_t W) {
  static constexpr TWindowTexts txt{"WeightedAverageSmooth", kWindowRange, kWindowOutOfRange, kWindowOdd};
  WindowSmooth(txt, SourceVec, First, Last, DestVec, W, 3, INT32_MAX,
               [W](const std::vector<double>& x, int32_t i, int32_t h) {
                 double s = (h + 1.0) * At(x, i);
                 for (int32_t k = 1; k <= h; ++k) s += (h + 1.0 - k) * (At(x, i - k) + At(x, i + k));
                 // The weights add up to (h + 1)^2, which equals (W + 1)^2 / 4; for W = 5 that is
                 // 36 / 4 = 9. Working in double keeps the square of a large W from overflowing an
                 // integer.
                 const double w1 = W + 1.0;
                 return 4.0 * s / (w1 * w1);
               });
}

// The limits 5 and 25 hold h within 2 to 12, so GolayPoly is read at rows 1 to 11 and GolaySum
// stays inside a row of 14 entries. A larger maximum would need longer rows as well as more of
// them.
void PolynomialSmooth(const TVector* SourceVec, int32_t First, int32_t Last, TVector* DestVec, int32_t W) {
  static constexpr TWindowTexts txt{"PolynomialSmooth", kPolyRange, kPolyOutOfRange, kPolyOdd};
  WindowSmooth(
      txt, SourceVec, First, Last, DestVec, W, 5, 25,
      [](const std::vector<double>& x, int32_t i, int32_t h) { return GolaySum(GolayPoly[h - 1], x, i, h); });
}

void SecondDeriv(const TVector* SourceVec, int32_t First, int32_t Last, TVector* DestVec, int32_t W) {
  static constexpr TWindowTexts txt{"SecondDeriv", kPolyRange, kPolyOutOfRange, kPolyOdd};
  WindowSmooth(txt, SourceVec, First, Last, DestVec, W, 5, 25,
               [](const std::vector<double>& x, int32_t i, int32_t h) {
                 // W = 7 gives h = 3 and so row 2. The divisor table of FirstDeriv starts at h = 2
                 // and is read with h - 2 instead, so the two index rules must not be exchanged.
                 return GolaySum(Golay2ndDeriv[h - 1], x, i, h);
               });
}

void FirstDeriv(const TVector* SourceVec, int32_t First, int32_t Last, TVector* DestVec, int32_t W) {
  static constexpr TWindowTexts txt{
      "FirstDeriv", "specified range for calculation is smaller than the length of the polynomial",
      kPolyOutOfRange, kPolyOdd};
  WindowSmooth(txt, SourceVec, First, Last, DestVec, W, 5, 25,
               [](const std::vector<double>& x, int32_t i, int32_t h) {
                 double s = 0.0;
                 // The result is the slope of the least-squares line through the window, the sum
                 // of k x over the sum of k^2. For h = 2 the squares add up to 4 + 1 + 0 + 1 + 4 =
                 // 10, and data rising by 3 per element give 30 / 10 = 3. It is a slope per
                 // element, so a caller with another spacing must divide by it.
                 for (int32_t k = -h; k <= h; ++k) s += k * At(x, i + k);
                 return s / Golay1stDerivNorm[h - 2];
               });
}

// Unlike the window routines, this accepts an even length, computes a sum for the edge positions
// too and resizes DestVec. The kernel is applied as given, without dividing by its sum, so a
// smoothing kernel must already add up to 1.
void MovingKernelFilter(const TVector* SourceVec, int32_t First, int32_t Last, TVector* DestVec,
                        const TVector* FilterKernel) {
  constexpr std::string_view kRoutine = "MovingKernelfilter";
  if (SourceVec == nullptr || DestVec == nullptr || FilterKernel == nullptr)
    RaiseRoutineError<EOrvoMath2Error>(kRoutine, "SourceVec, DestVec and/or FilterKernel is undefined");
  ClampRange(First, Last, SourceVec->NrOfElem());
  const int32_t K = FilterKernel->NrOfElem();
  if (Last - First < K)
    RaiseRoutineError<EOrvoMath2Error>(
        kRoutine, "specified range for smoothing is smaller than the length of the kernel");
  const int32_t h = K / 2;
  const std::vector<double> x = ElementsOf(*SourceVec);
  const std::vector<double> kern = ElementsOf(*FilterKernel);
  std::vector<double> res(static_cast<size_t>(Last - First + 1), 0.0);
  {
    rtl::TFPGuard guard;
    for (int32_t i = First; i <= Last; ++i) {
      double s = 0.0;
      for (int32_t k = 1; k <= K; ++k) {
        // Kernel element h + 1 falls on position i, the same element that LowPass and Invert treat
        // as the centre. K = 5 covers i - 2 to i + 2, while K = 4 covers i - 2 to i + 1.
        int32_t j = i - h + k - 1;
        // Beyond the range the value at First or Last is repeated, so a constant input stays
        // constant up to the edges when the kernel adds up to 1.
        j = j < First ? First : (j > Last ? Last : j);
        s += At(kern, k) * At(x, j);
      }
      res[static_cast<size_t>(i - First)] = s;
    }
    guard.Check();
  }
  // The resize has to precede the store, which drops positions beyond the size. The source was
  // copied earlier, so this also works when both vectors are the same object.
  DestVec->Resize(SourceVec->NrOfElem());
  StoreAndNotify(*DestVec, 1, res);
}

// ---------------------------------------------------------------- sinc kernels

namespace {

// The window weight at kernel position i (1-based) of N.
long double WindowWeight(int32_t Window, int32_t i, int32_t N) {
  // Dividing by N + 1 makes the weights symmetric about (N + 1) / 2 and keeps the end weights off
  // the ends of the cosine period. For N = 3 and i = 2, f is pi and both shaped windows give 1. An
  // unknown Window value means no shaping.
  const long double f = 2 * kPi * i / (N + 1.0L);
  switch (Window) {
    case kSincWindowHamming:
      return 0.54L - 0.46L * std::cos(f);
    case kSincWindowBlackman:
      return 0.42L - 0.5L * std::cos(f) + 0.08L * std::cos(2 * f);
    default:
      return 1.0L;
  }
}

// Centre of an N-tap kernel as a 0-based index.
size_t Centre(int32_t N) { return static_cast<size_t>(N / 2); }

// Builds a truncated sinc, shapes it with the window and scales it to a sum of 1. CutOff is a
// fraction of the sampling rate, hence the limit of 0.5; N below 1 yields an empty kernel.
TDoubleArray LowPass(int32_t N, double CutOff, int32_t Window) {
  if (N < 1) return {};
  if (CutOff < 0.0) CutOff = 0.0;
  if (CutOff > 0.5) CutOff = 0.5;
  TDoubleArray k(static_cast<size_t>(N));
  const int32_t M = N / 2 + 1;
  const long double w = 2 * kPi * CutOff;
  rtl::TFPGuard guard;
  for (int32_t i = 1; i <= N; ++i) {
    const int32_t d = i - M;
    // At d = 0 the quotient would be 0 / 0, so its limit w is used. For N = 3, CutOff 0.25 and no
    // shaping, the values are 1, 1.571, 1, which scale to about 0.28, 0.44, 0.28.
    double v = d == 0 ? static_cast<double>(w) : static_cast<double>(std::sin(w * d) / d);
    v = static_cast<double>(v * WindowWeight(Window, i, N));
    k[static_cast<size_t>(i - 1)] = v;
  }
  double s = 0.0;
  for (double v : k) s += v;
  // A cutoff of 0 makes all values zero; they are left unscaled, and the result is a kernel that
  // passes nothing.
  if (s != 0.0)
    for (double& v : k) v /= s;
  guard.Check();
  return k;
}

// Negates the kernel and adds 1 at its centre (spectral inversion).
void Invert(TDoubleArray& k) {
  if (k.empty()) return;
  for (double& v : k) v = -v;
  // The sum s of the kernel becomes 1 - s, so a low-pass with sum 1 turns into a kernel that
  // removes a constant.
  k[Centre(static_cast<int32_t>(k.size()))] += 1.0;
}

// With CutOff 0 the low-pass is all zeros and the inversion leaves a lone 1 at the centre, which
// passes the input unchanged.
TDoubleArray HighPass(int32_t N, double CutOff, int32_t Window) {
  TDoubleArray k = LowPass(N, CutOff, Window);
  Invert(k);
  return k;
}

TDoubleArray BandStop(int32_t N, double LowFreq, double HighFreq, int32_t Window) {
  // The low-pass must end at the smaller frequency and the high-pass begin at the larger. In the
  // other order the two pass bands would overlap and add up instead of leaving a gap.
  if (LowFreq > HighFreq) std::swap(LowFreq, HighFreq);
  TDoubleArray k = LowPass(N, LowFreq, Window);
  const TDoubleArray hp = HighPass(N, HighFreq, Window);
  for (size_t i = 0; i < k.size(); ++i) k[i] += hp[i];
  return k;
}

TDoubleArray BandPass(int32_t N, double LowFreq, double HighFreq, int32_t Window) {
  TDoubleArray k = BandStop(N, LowFreq, HighFreq, Window);
  // What the band-stop removes is what remains here, so the frequencies may again come in either
  // order.
  Invert(k);
  return k;
}

// The vector form: N elements (1-based), one OnChange after the values.
void ToVector(TVector* Kernel, int32_t N, const TDoubleArray& k) {
  // N below 1 leaves the vector as it was, whereas the array forms hand back an empty array.
  if (Kernel == nullptr || N < 1) return;
  Kernel->Resize(N);
  StoreAndNotify(*Kernel, 1, k);
}

}  // namespace

void CalcSincLPKernel(int32_t N, double CutOff, int32_t Window, TDoubleArray& Kernel) {
  Kernel = LowPass(N, CutOff, Window);
}
void CalcSincLPKernel(int32_t N, double CutOff, int32_t Window, TVector* Kernel) {
  // The kernel is complete before the vector is touched, so an exception from the calculation
  // leaves Kernel unchanged.
  if (Kernel != nullptr) ToVector(Kernel, N, LowPass(N, CutOff, Window));
}
void CalcSincHPKernel(int32_t N, double CutOff, int32_t Window, TDoubleArray& Kernel) {
  Kernel = HighPass(N, CutOff, Window);
}
void CalcSincHPKernel(int32_t N, double CutOff, int32_t Window, TVector* Kernel) {
  if (Kernel != nullptr) ToVector(Kernel, N, HighPass(N, CutOff, Window));
}
void CalcSincBSKernel(int32_t N, double LowFreq, double HighFreq, int32_t Window, TDoubleArray& Kernel) {
  Kernel = BandStop(N, LowFreq, HighFreq, Window);
}
void CalcSincBSKernel(int32_t N, double LowFreq, double HighFreq, int32_t Window, TVector* Kernel) {
  if (Kernel != nullptr) ToVector(Kernel, N, BandStop(N, LowFreq, HighFreq, Window));
}
void CalcSincBPKernel(int32_t N, double LowFreq, double HighFreq, int32_t Window, TDoubleArray& Kernel) {
  Kernel = BandPass(N, LowFreq, HighFreq, Window);
}
void CalcSincBPKernel(int32_t N, double LowFreq, double HighFreq, int32_t Window, TVector* Kernel) {
  if (Kernel != nullptr) ToVector(Kernel, N, BandPass(N, LowFreq, HighFreq, Window));
}

// ---------------------------------------------------------------- Chebyshev filter

void CalcChebFilterCoeffs(int32_t NPoles, bool HighPass, double CutOff, double Ripple, double& A0,
                          TMatrix* Coeffs) {
  constexpr std::string_view kRoutine = "CalcChebFilterCoeffs";
  // Poles are handled in conjugate pairs, two per stage. A negative even count passes this test
  // and is then taken as 0.
  if (NPoles % 2 != 0) RaiseRoutineError<EOrvoMath2Error>(kRoutine, "NPoles must be even");
  // The negated form also rejects NaN. The square root for kx below needs es <= 1, which means a
  // Ripple of at most about 29.29.
  if (!(Ripple >= 0.0 && Ripple <= 29.0))
    RaiseRoutineError<EOrvoMath2Error>(kRoutine, "invalid Ripple value");
  if (!(CutOff >= 0.0 && CutOff <= 0.5))
    RaiseRoutineError<EOrvoMath2Error>(kRoutine, "invalid cutoff frequency");
  const int32_t np = NPoles > 0 ? NPoles : 0;
  // 23 coefficients hold up to 20 poles; more poles get room for theirs.
  const size_t size = np + 3 > 23 ? static_cast<size_t>(np) + 3 : 23;
  const size_t last = size - 3;  // the highest coefficient index after the shift
  std::vector<double> a(size, 0.0), b(size, 0.0);
  // Both polynomials start as the constant 1, stored two places up so that the cascade can read i
  // - 1 and i - 2 without a bounds test. Np poles thus use indices 2 to np + 2.
  a[2] = 1.0;
  b[2] = 1.0;
  rtl::TFPGuard guard;
  const double pi = static_cast<double>(kPi);
  for (int32_t p = 1; p <= np / 2; ++p) {
    // Pole pair on the unit circle, warped to an ellipse for a ripple.
    const double angle = pi / (2.0 * np) + (p - 1) * pi / np;
    double rp = -std::cos(angle);
    double ip = std::sin(angle);
    // A ripple of 0 keeps the circular poles of a Butterworth filter; es would be 0 there and 1 /
    // es undefined.
    if (Ripple != 0.0) {
      const double r = 100.0 / (100.0 - Ripple);
      const double es = std::sqrt(r * r - 1.0);
      const double vx = std::log(1.0 / es + std::sqrt(1.0 / (es * es) + 1.0)) / np;
      double kx = std::log(1.0 / es + std::sqrt(1.0 / (es * es) - 1.0)) / np;
      kx = std::cosh(kx);
      rp = rp * std::sinh(vx) / kx;
      ip = ip * std::cosh(vx) / kx;
    }
    // Bilinear transform of the s-plane pole pair.
    const double t = 2.0 * std::tan(0.5);
    const double w = 2.0 * pi * CutOff;
    const double m = rp * rp + ip * ip;
    double d = 4.0 - 4.0 * rp * t + m * t * t;
    const double x0 = t * t / d;
    const double x1 = 2.0 * t * t / d;
    const double x2 = t * t / d;
    const double y1 = (8.0 - 2.0 * m * t * t) / d;
    const double y2 = (-4.0 - 4.0 * rp * t - m * t * t) / d;
    // Low-pass to low-pass or to high-pass at the requested cutoff.
    const double K = HighPass ? -std::cos(w / 2.0 + 0.5) / std::cos(w / 2.0 - 0.5)
                              : std::sin(0.5 - w / 2.0) / std::sin(0.5 + w / 2.0);
    // The prototype has its cutoff at 1 radian per sample. For a low-pass with w = 1, K is 0, d is
    // 1 and the stage keeps its coefficients unchanged.
    d = 1.0 + y1 * K - y2 * K * K;
    const double a0 = (x0 - x1 * K + x2 * K * K) / d;
    double a1 = (-2.0 * x0 * K + x1 + x1 * K * K - 2.0 * x2 * K) / d;
    const double a2 = (x0 * K * K - x1 * K + x2) / d;
    double b1 = (2.0 * K + y1 + y1 * K * K - 2.0 * y2 * K) / d;
    const double b2 = (-K * K - y1 * K + y2) / d;
    // The high-pass mapping also replaces z by -z, which changes the sign of the odd-order terms
    // alone.
    if (HighPass) {
      a1 = -a1;
      b1 = -b1;
    }
    // Cascade this stage onto the coefficients so far.
    const std::vector<double> ta = a, tb = b;
    for (size_t i = 2; i < size; ++i) {
      a[i] = a0 * ta[i] + a1 * ta[i - 1] + a2 * ta[i - 2];
      b[i] = tb[i] - b1 * tb[i - 1] - b2 * tb[i - 2];
    }
  }
  // The leading 1 of the denominator stands for the current output, not for a feedback term. The
  // negation below turns the remaining terms into coefficients that ChebychevFilter adds.
  b[2] = 0.0;
  for (size_t i = 0; i <= last; ++i) {
    a[i] = a[i + 2];
    b[i] = -b[i + 2];
  }
  // Unit gain at zero frequency (low-pass) or at the Nyquist frequency (high-pass).
  double sa = 0.0, sb = 0.0;
  for (size_t i = 0; i <= last; ++i) {
    const double sign = HighPass && i % 2 == 1 ? -1.0 : 1.0;
    sa += a[i] * sign;
    sb += b[i] * sign;
  }
  // The gain is the transfer function at z = 1, or at z = -1 with the alternating signs; dividing
  // the a coefficients by it brings that gain to 1.
  const double gain = sa / (1.0 - sb);
  for (size_t i = 0; i <= last; ++i) a[i] /= gain;
  guard.Check();
  A0 = a[0];
  if (Coeffs == nullptr) return;
  // With no poles one row of zeros is written and A0 is 1, so the filter passes its input through.
  const int32_t rows = np > 0 ? np : 1;
  Coeffs->Resize(2, rows);
  for (int32_t k = 1; k <= rows; ++k) {
    // Row k belongs to delay k, with the input coefficient in column 1 and the feedback
    // coefficient in column 2; the coefficient for delay 0 travels separately as A0.
    Coeffs->SetVal(1, k, a[static_cast<size_t>(k)]);
    Coeffs->SetVal(2, k, b[static_cast<size_t>(k)]);
  }
}

// Runs the recursion forwards into y and then backwards over y into z, so the phase shifts cancel
// and the gain applies twice. A nil argument makes the call do nothing.
void ChebychevFilter(const TVector* SourceVec, int32_t First, int32_t Last, TVector* DestVec, double A0,
                     const TMatrix* Coeffs) {
  if (SourceVec == nullptr || DestVec == nullptr || Coeffs == nullptr) return;
  const int32_t np = Coeffs->NrOfRows();
  const int64_t P = int64_t{np} + 1;
  std::vector<double> a(static_cast<size_t>(np) + 1), b(static_cast<size_t>(np) + 1);
  for (int32_t k = 1; k <= np; ++k) {
    a[static_cast<size_t>(k)] = Coeffs->GetVal(1, k);
    b[static_cast<size_t>(k)] = Coeffs->GetVal(2, k);
  }
  const std::vector<double> src = ElementsOf(*SourceVec);
  const int64_t n = SourceVec->NrOfElem();
  auto x = [&](int64_t pos) { return pos >= 1 && pos <= n ? src[static_cast<size_t>(pos)] : 0.0; };
  // Work positions 1..len (index 0 unused); position j stands for source
  // position j - P.
  const int64_t len = int64_t{Last} + 2 * P;
  std::vector<double> res;
  int64_t firstOut = First;
  if (len >= 1) {
    const auto ulen = static_cast<size_t>(len);
    std::vector<double> y(ulen + 1, 0.0), z(ulen + 1, 0.0);
    rtl::TFPGuard guard;
    for (int64_t j = 1; j <= len; ++j) {
      double s = A0 * x(j - P);
      for (int64_t k = 1; k <= np; ++k) {
        const double yk = j - k >= 1 ? y[static_cast<size_t>(j - k)] : 0.0;
        s = s + a[static_cast<size_t>(k)] * x(j - k - P) + b[static_cast<size_t>(k)] * yk;
      }
      y[static_cast<size_t>(j)] = s;
    }
    // The backward pass takes y as its input and looks at j + k where the first looked at j - k,
    // so it must wait until y is complete. Values past len count as 0.
    for (int64_t j = len; j >= 1; --j) {
      double s = A0 * y[static_cast<size_t>(j)];
      for (int64_t k = 1; k <= np; ++k) {
        const bool in = j + k <= len;
        const double yk = in ? y[static_cast<size_t>(j + k)] : 0.0;
        const double zk = in ? z[static_cast<size_t>(j + k)] : 0.0;
        s = s + a[static_cast<size_t>(k)] * yk + b[static_cast<size_t>(k)] * zk;
      }
      z[static_cast<size_t>(j)] = s;
    }
    guard.Check();
    // Only the positions that can land in DestVec are kept.
    const int64_t lo = First > 1 ? First : 1;
    // First and Last choose the output positions, which match the source positions. If First
    // exceeds Last nothing is kept, and StoreAndNotify then fires the event alone.
    const int64_t hi = Last < DestVec->NrOfElem() ? Last : DestVec->NrOfElem();
    firstOut = lo;
    for (int64_t s = lo; s <= hi; ++s) res.push_back(s + P >= 1 ? z[static_cast<size_t>(s + P)] : 0.0);
  }
  StoreAndNotify(*DestVec, firstOut, res);
}

}  // namespace orvo
