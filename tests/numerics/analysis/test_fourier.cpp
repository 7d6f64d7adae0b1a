/*
 * Checks TFastFourier against independent references: a direct sum in long double for the
 * transforms, closed formulas for the windows, and hand-worked numbers for the spectrum functions.
 * The tests share the fixture's fft_ object, and the usual path is to set the size, fill values,
 * transform in place and read back. The size has to come first, because SetNumData zeroes both
 * values and weights. Values and weights are addressed by positions from 1, whereas spectrum lines
 * count from 0, so element k sits at position k + 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "numerics/analysis/Orvo_fourier.h"
#include "platform/rtl_math.h"

namespace {

using orvo::EOrvoFourierError;
using orvo::TFastFourier;
using Ext = long double;
using CExt = std::complex<long double>;
constexpr Ext kPi = std::numbers::pi_v<long double>;

// X(k) = sum x(n) exp(sign 2 pi i k n / N), summed directly in extended precision.
std::vector<CExt> NaiveDft(const std::vector<CExt>& x, int sign) {
  const size_t n = x.size();
  std::vector<CExt> X(n);
  for (size_t k = 0; k < n; ++k) {
    CExt s = 0;
    for (size_t j = 0; j < n; ++j) {
      // The exponential repeats after n steps, so reducing k * j modulo n keeps the angle within
      // one turn and the cosine and sine accurate. With n = 512 and k = j = 511 the product 261121
      // reduces to 1.
      const Ext arg = sign * 2 * kPi * static_cast<Ext>((k * j) % n) / static_cast<Ext>(n);
      s += x[j] * CExt(std::cos(arg), std::sin(arg));
    }
    X[k] = s;
  }
  return X;
}

// The draws are doubles, so the narrowing casts in Load lose nothing. C++ leaves open which of the
// two draws is made first, so real and imaginary parts may swap between compilers; callers
// therefore derive their references from the returned vector.
std::vector<CExt> RandomSignal(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> dist(-10.0, 10.0);
  std::vector<CExt> x(n);
  for (auto& v : x) v = CExt(dist(gen), dist(gen));
  return x;
}

// GoogleTest builds a new fixture for each test, so sizes, weights and window settings do not
// carry over from one test to the next.
class FastFourier : public ::testing::Test {
 protected:
  // The name turns up in the exception text that InvalidSpectrumSizeChangesNothing compares, so
  // the two have to change together.
  void SetUp() override { fft_->SetName("FFT"); }

  // The length must be a power of 2, otherwise SetNumData throws. Weights are zero after this
  // call, so a user-defined window has to be filled in afterwards.
  void Load(const std::vector<CExt>& x) {
    fft_->SetNumData(static_cast<int32_t>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) {
      fft_->SetRealVal(static_cast<int32_t>(i + 1), static_cast<double>(x[i].real()));
      fft_->SetImagVal(static_cast<int32_t>(i + 1), static_cast<double>(x[i].imag()));
    }
  }
  CExt Value(size_t i) const {
    return CExt(fft_->GetRealVal(static_cast<int32_t>(i + 1)), fft_->GetImagVal(static_cast<int32_t>(i + 1)));
  }
  // Loads values without any transform: the spectrum operations read them as they are.
  void SetElement(int32_t k, double re, double im) {
    fft_->SetRealVal(k + 1, re);
    fft_->SetImagVal(k + 1, im);
  }

  // The null argument means no owning component, so the unique_ptr alone is responsible for
  // deleting the object.
  std::unique_ptr<TFastFourier> fft_ = std::make_unique<TFastFourier>(nullptr);
};

TEST_F(FastFourier, CreatedState) {
  EXPECT_EQ(fft_->SpectrumSize(), 256);
  EXPECT_EQ(fft_->WeightingWindow(), orvo::fwRectangle);
  EXPECT_EQ(fft_->TukeyAlpha(), 0.0);
  // A new object starts with weights of 1. After SetNumData they are 0, even if the size stays at
  // 256.
  EXPECT_EQ(fft_->GetWgtVal(1), 1.0);
  EXPECT_EQ(fft_->GetWgtVal(256), 1.0);
  EXPECT_EQ(fft_->GetRealVal(1), 0.0);
  EXPECT_EQ(fft_->GetImagVal(256), 0.0);
  EXPECT_EQ(fft_->ClassName(), "TFastFourier");
  // Creation through the class reference must yield the derived type, which the dynamic_cast
  // confirms.
  std::unique_ptr<rtl::TComponent> made(rtl::CreateComponent(TFastFourier::StaticClass(), nullptr));
  ASSERT_NE(dynamic_cast<TFastFourier*>(made.get()), nullptr);
}

TEST_F(FastFourier, PositionsOutsideAreNeutral) {
  fft_->SetNumData(4);
  // These are the positions just outside 1..4 on both sides, plus the smallest int32_t, for which
  // computing p - 1 would overflow.
  for (int32_t p : {0, -1, 5, std::numeric_limits<int32_t>::min()}) {
    fft_->SetRealVal(p, 7.0);
    fft_->SetImagVal(p, 7.0);
    fft_->SetWgtVal(p, 7.0);
    EXPECT_EQ(fft_->GetRealVal(p), 0.0);
    EXPECT_EQ(fft_->GetImagVal(p), 0.0);
    EXPECT_EQ(fft_->GetWgtVal(p), 0.0);
  }
  // The rejected writes must not have landed in a valid position either. The weights read 0 here
  // because SetNumData cleared them.
  for (int32_t p = 1; p <= 4; ++p) {
    EXPECT_EQ(fft_->GetRealVal(p), 0.0);
    EXPECT_EQ(fft_->GetImagVal(p), 0.0);
    EXPECT_EQ(fft_->GetWgtVal(p), 0.0);
  }
  fft_->SetRealVal(4, 1.5);
  fft_->SetImagVal(4, -2.5);
  fft_->SetWgtVal(4, 0.25);
  EXPECT_EQ(fft_->GetRealVal(4), 1.5);
  EXPECT_EQ(fft_->GetImagVal(4), -2.5);
  EXPECT_EQ(fft_->GetWgtVal(4), 0.25);
}

TEST_F(FastFourier, InvalidSpectrumSizeChangesNothing) {
  fft_->SetRealVal(3, 4.0);
  fft_->SetWgtVal(3, 0.5);
  // 16777216 is a power of 2 but twice the largest permitted size, and it is refused with the same
  // message as 3 or 1000. The smallest int32_t has a single bit set, so a bare bit test could take
  // it for a power of 2.
  for (int32_t n : {0, -1, -256, 3, 1000, 1025, 16777216, std::numeric_limits<int32_t>::min(),
                    std::numeric_limits<int32_t>::max()}) {
    SCOPED_TRACE(n);
    try {
      fft_->SetNumData(n);
      ADD_FAILURE() << "no exception";
    } catch (const EOrvoFourierError& e) {
      EXPECT_STREQ(e.what(), "Component \"FFT\": data length must be power of 2");
    }
  }
  EXPECT_EQ(fft_->SpectrumSize(), 256);
  EXPECT_EQ(fft_->GetRealVal(3), 4.0);
  EXPECT_EQ(fft_->GetWgtVal(3), 0.5);
}

TEST_F(FastFourier, NewSpectrumSizeClearsValuesAndWeights) {
  // 256 is the size the object already has, so the first pass shows that setting an unchanged size
  // clears too. 1 is the smallest valid size, where position 1 is also position n.
  for (int32_t n : {256, 1024, 1}) {
    SCOPED_TRACE(n);
    fft_->SetRealVal(1, 4.0);
    fft_->SetImagVal(1, 4.0);
    fft_->SetNumData(n);
    EXPECT_EQ(fft_->SpectrumSize(), n);
    EXPECT_EQ(fft_->GetRealVal(1), 0.0);
    EXPECT_EQ(fft_->GetImagVal(1), 0.0);
    EXPECT_EQ(fft_->GetWgtVal(1), 0.0);
    EXPECT_EQ(fft_->GetWgtVal(n), 0.0);
  }
  // With the weights at 0 the user-defined window wipes the data.
  fft_->SetNumData(1024);
  fft_->SetWgtWin(orvo::fwUserDef);
  for (int32_t p = 1; p <= 1024; ++p) fft_->SetRealVal(p, p);
  fft_->Transform();
  for (int32_t p = 1; p <= 1024; ++p) {
    ASSERT_EQ(fft_->GetRealVal(p), 0.0);
    ASSERT_EQ(fft_->GetImagVal(p), 0.0);
  }
}

TEST_F(FastFourier, LargestSpectrumSize) {
  fft_->SetNumData(TFastFourier::MaxSpectrumSize);
  // The limit is 2 to the power 23. The writes below use the last position to show that the whole
  // range is really available.
  EXPECT_EQ(fft_->SpectrumSize(), 8388608);
  fft_->SetRealVal(8388608, 2.0);
  EXPECT_EQ(fft_->GetRealVal(8388608), 2.0);
  EXPECT_EQ(fft_->GetWgtVal(8388608), 0.0);
}

TEST_F(FastFourier, TukeyAlphaIsClamped) {
  // NaN compares false with both bounds, so it needs its own expectation: it is stored as 0. Were
  // it kept, the equality check would fail, since NaN does not equal itself.
  const struct {
    double in, stored;
  } cases[] = {{2.0, 1.0}, {-1.0, 0.0}, {0.3, 0.3},
               {1.0, 1.0}, {0.0, 0.0},  {std::numeric_limits<double>::quiet_NaN(), 0.0}};
  for (const auto& c : cases) {
    fft_->SetTukAlpha(c.in);
    EXPECT_EQ(fft_->TukeyAlpha(), c.stored) << c.in;
  }
}

// The forward transform against the direct sum, both directions and sizes 1 to 512.
TEST_F(FastFourier, MatchesDirectSum) {
  for (size_t n : {1u, 2u, 4u, 8u, 16u, 128u, 512u}) {
    SCOPED_TRACE(n);
    const auto x = RandomSignal(n, static_cast<unsigned>(n));
    // The forward transform has the positive exponent, the reverse of the common convention. This
    // sign also makes a sine in the input give a positive GetFSerSin.
    const auto X = NaiveDft(x, +1);
    Load(x);
    fft_->Transform();
    // Input parts lie within 10 and the sum runs over n terms, so the permitted error grows with
    // n, to about 5e-10 at 512. The inverse divides by n and gets by with a fixed 1e-12.
    const double tol = 1e-13 * 10.0 * static_cast<double>(n);
    for (size_t k = 0; k < n; ++k) {
      ASSERT_NEAR(fft_->GetRealVal(static_cast<int32_t>(k + 1)), static_cast<double>(X[k].real()), tol) << k;
      ASSERT_NEAR(fft_->GetImagVal(static_cast<int32_t>(k + 1)), static_cast<double>(X[k].imag()), tol) << k;
    }
    // The inverse of arbitrary values: (1/N) sum X(k) exp(-2 pi i k n / N).
    Load(x);
    // Transform has overwritten the values, hence the second Load. The inverse is applied to the
    // signal itself, so an error shared by both directions cannot cancel out.
    fft_->InverseTransform();
    const auto back = NaiveDft(x, -1);
    for (size_t k = 0; k < n; ++k) {
      ASSERT_NEAR(fft_->GetRealVal(static_cast<int32_t>(k + 1)),
                  static_cast<double>(back[k].real() / static_cast<Ext>(n)), 1e-13 * 10)
          << k;
      ASSERT_NEAR(fft_->GetImagVal(static_cast<int32_t>(k + 1)),
                  static_cast<double>(back[k].imag() / static_cast<Ext>(n)), 1e-13 * 10)
          << k;
    }
  }
}

// This holds because the window is still the rectangle. With another window the round trip returns
// the weighted input, which WindowsWeightTheInput makes use of.
TEST_F(FastFourier, RoundTripRestoresInput) {
  const auto x = RandomSignal(1024, 7);
  Load(x);
  fft_->Transform();
  fft_->InverseTransform();
  for (size_t i = 0; i < x.size(); ++i) {
    ASSERT_NEAR(fft_->GetRealVal(static_cast<int32_t>(i + 1)), static_cast<double>(x[i].real()), 1e-12);
    ASSERT_NEAR(fft_->GetImagVal(static_cast<int32_t>(i + 1)), static_cast<double>(x[i].imag()), 1e-12);
  }
}

TEST_F(FastFourier, DirectionCountsBySign) {
  const auto x = RandomSignal(16, 3);
  Load(x);
  fft_->DoFFT(-5);
  std::vector<CExt> inv;
  for (size_t i = 0; i < 16; ++i) inv.push_back(Value(i));
  Load(x);
  fft_->InverseTransform();
  // Exact equality is intended: -5 and InverseTransform must run the same arithmetic, with the
  // size of the argument having no effect.
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(Value(i), inv[i]);
  Load(x);
  // Zero counts as forward, so the result is compared with the sum of positive sign.
  fft_->DoFFT(0);
  const auto X = NaiveDft(x, +1);
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(Value(i).real(), X[i].real(), 1e-12);
}

// Position 1 is time 0, where the exponential is 1 for every k. Each element is therefore exactly
// 1 with no imaginary part, and exact comparisons are possible.
TEST_F(FastFourier, ImpulseGivesFlatSpectrum) {
  fft_->SetNumData(64);
  fft_->SetRealVal(1, 1.0);
  fft_->Transform();
  for (int32_t p = 1; p <= 64; ++p) {
    ASSERT_EQ(fft_->GetRealVal(p), 1.0) << p;
    ASSERT_EQ(fft_->GetImagVal(p), 0.0) << p;
  }
  EXPECT_EQ(fft_->GetPowerSpec(0), 1.0 / 64);
  EXPECT_EQ(fft_->GetPowerSpec(5), 2.0 / 64);
  EXPECT_EQ(fft_->GetPowerSpec(32), 2.0 / 64);  // line N/2 counts its element twice
  EXPECT_EQ(fft_->GetMagnitude(0), 1.0 / 64);
  EXPECT_EQ(fft_->GetMagnitude(1), 2.0 / 64);
}

TEST_F(FastFourier, CosineAndSineLines) {
  const int32_t n = 64;
  fft_->SetNumData(n);
  for (int32_t i = 0; i < n; ++i) {
    const Ext arg = 2 * kPi * 4 * i / n;
    fft_->SetRealVal(i + 1, static_cast<double>(std::cos(arg) + 0.5L * std::sin(3 * arg / 4)));
  }
  fft_->Transform();
  EXPECT_NEAR(fft_->GetMagnitude(4), 1.0, 1e-14);
  EXPECT_NEAR(fft_->GetFSerCos(4), 1.0, 1e-14);
  EXPECT_NEAR(fft_->GetFSerSin(4), 0.0, 1e-14);
  EXPECT_NEAR(fft_->GetFSerSin(3), 0.5, 1e-14);
  EXPECT_NEAR(fft_->GetFSerCos(3), 0.0, 1e-14);
  EXPECT_NEAR(fft_->GetMagnitude(3), 0.5, 1e-14);
  EXPECT_NEAR(fft_->GetMagnitude(5), 0.0, 1e-14);
  EXPECT_NEAR(fft_->GetFSerCos(0), 0.0, 1e-14);
  EXPECT_EQ(fft_->GetFSerSin(0), 0.0);
  // A constant: line 0 only.
  fft_->Clear();
  // Element 0 becomes 64 * 3 = 192. Dividing by N gives back 3, and the power is 192 * 192 / 64 =
  // 576, which is 9 * 64.
  for (int32_t p = 1; p <= n; ++p) fft_->SetRealVal(p, 3.0);
  fft_->Transform();
  EXPECT_EQ(fft_->GetFSerCos(0), 3.0);
  EXPECT_EQ(fft_->GetMagnitude(0), 3.0);
  EXPECT_EQ(fft_->GetPowerSpec(0), 9.0 * n);
}

TEST_F(FastFourier, SpectrumFormulasOnRawElements) {
  fft_->SetNumData(8);
  const double re[8] = {1, 2, -3, 4, 5, -6, 7, 8};
  const double im[8] = {0.5, -1, 2, 0, -2, 3, 1, -4};
  for (int32_t k = 0; k < 8; ++k) SetElement(k, re[k], im[k]);
  // line 2 pairs element 2 with element 6
  EXPECT_EQ(fft_->GetPowerSpec(2), (9.0 + 4.0 + 49.0 + 1.0) / 8);
  // Real parts of the pair are added and imaginary parts subtracted before squaring, giving
  // sqrt(16 + 1) / 8. The power above squares each part separately, so magnitude cannot be derived
  // from power.
  EXPECT_EQ(fft_->GetMagnitude(2), std::sqrt((-3.0 + 7.0) * (-3.0 + 7.0) + (2.0 - 1.0) * (2.0 - 1.0)) / 8);
  EXPECT_EQ(fft_->GetFSerCos(2), (-3.0 + 7.0) / 8);
  EXPECT_EQ(fft_->GetFSerSin(2), (2.0 - 1.0) / 8);
  EXPECT_EQ(fft_->GetPowerSpec(0), (1.0 + 0.25) / 8);
  EXPECT_EQ(fft_->GetMagnitude(0), std::sqrt(1.25) / 8);
  EXPECT_EQ(fft_->GetFSerCos(0), 1.0 / 8);
  EXPECT_EQ(fft_->GetMagnitude(4), 10.0 / 8);  // element 4 is its own mirror: im cancels
  for (int32_t k : {-1, 5, 8, 1000}) {
    EXPECT_EQ(fft_->GetPowerSpec(k), 0.0) << k;
    EXPECT_EQ(fft_->GetMagnitude(k), 0.0) << k;
    EXPECT_EQ(fft_->GetPhase(k), 0.0) << k;
    EXPECT_EQ(fft_->GetFSerCos(k), 0.0) << k;
    EXPECT_EQ(fft_->GetFSerSin(k), 0.0) << k;
  }
}

TEST_F(FastFourier, PhaseHasNoQuadrantCorrection) {
  fft_->SetNumData(8);
  const double halfPi = static_cast<double>(kPi / 2);
  const double quarterPi = static_cast<double>(kPi / 4);
  const struct {
    // The phase is the plain arctangent of im / re, so (-1, 1) gives -pi/4 and not 3 pi/4. With re
    // = 0 a positive im gives pi/2 and anything else, including (0, 0), gives -pi/2.
    double re, im, phase;
  } cases[] = {{0, 0, -halfPi},     {0, 2, halfPi},      {0, -2, -halfPi}, {1, 1, quarterPi},
               {-1, 1, -quarterPi}, {-1, -1, quarterPi}, {2, 0, 0.0},      {-2, 0, -0.0}};
  for (const auto& c : cases) {
    SetElement(3, c.re, c.im);
    EXPECT_DOUBLE_EQ(fft_->GetPhase(3), c.phase) << c.re << "," << c.im;
  }
  SetElement(0, 0, 5);
  EXPECT_EQ(fft_->GetPhase(0), 0.0);
}

// Power spectrum and RMS against Parseval's identity: over the lines 0..N/2
// every element is counted once, except element N/2, which is counted twice.
TEST_F(FastFourier, ParsevalOverAllLines) {
  const size_t n = 256;
  const auto x = RandomSignal(n, 11);
  const auto X = NaiveDft(x, +1);
  Ext energy = 0;
  for (const auto& v : x) energy += std::norm(v);
  // Parseval gives N times the signal energy as the sum of all squared elements. The second term
  // is the extra count of element N/2.
  const Ext total = n * energy + std::norm(X[n / 2]);
  Load(x);
  fft_->Transform();
  Ext powerSum = 0;
  for (int32_t k = 0; k <= 128; ++k) powerSum += fft_->GetPowerSpec(k);
  EXPECT_NEAR(static_cast<double>(powerSum), static_cast<double>(total / n),
              1e-12 * static_cast<double>(total / n));
  // RMS is the root of the summed squared elements divided by N. GetPowerSpec has already divided
  // by N once, so its sum is multiplied by N before the root in the checks below.
  const double rms = static_cast<double>(std::sqrt(total) / n);
  EXPECT_NEAR(fft_->RMS(0, 128), rms, 1e-13 * rms);
  EXPECT_EQ(fft_->RMS(-50, 5000), fft_->RMS(0, 128));  // bounds clamped
  EXPECT_EQ(fft_->RMS(128, 0), fft_->RMS(0, 128));     // and ordered
  // A band of one line is the root of that line's power times N, over N.
  const double p7 = fft_->GetPowerSpec(7);
  EXPECT_NEAR(fft_->RMS(7, 7), std::sqrt(p7 * n) / n, 1e-15);
  EXPECT_NEAR(fft_->RMS(0, 0), fft_->GetMagnitude(0), 1e-15);
}

TEST_F(FastFourier, FrequenciesAndLines) {
  fft_->SetNumData(256);
  EXPECT_EQ(fft_->FreqOfLine(1, 0.01), 1.0 / 0.01 / 256);
  EXPECT_DOUBLE_EQ(fft_->FreqOfLine(128, 0.5), 1.0);
  EXPECT_EQ(fft_->FreqOfLine(0, 0.01), 0.0);
  EXPECT_EQ(fft_->FreqOfLine(129, 0.01), 0.0);
  EXPECT_EQ(fft_->FreqOfLine(-1, 0.01), 0.0);
  EXPECT_THROW(fft_->FreqOfLine(1, 0.0), rtl::EZeroDivide);

  const struct {
    double f, dt;
    int32_t line;
  } cases[] = {
      {1.0 / 0.01 / 256, 0.01, 1},
      {2.5 / 256, 1.0, 2},  // halves go to the even line
      {3.5 / 256, 1.0, 4},
      {10.0, 1.0 / 256, 10},
      {0.4 / 256, 1.0, 0},  // nearest line 0
      {128.0, 1.0 / 256, 128},
      {128.6, 1.0 / 256, 0},  // above the Nyquist line
      {60.0, 0.01, 0},
      {-3.0, 1.0 / 256, 0},
      {1e300, 1.0, 0},
      {-1e300, 1e300, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(fft_->LineOfFreq(c.f, c.dt), c.line) << c.f << " " << c.dt;
  EXPECT_THROW(fft_->LineOfFreq(std::numeric_limits<double>::quiet_NaN(), 1.0), rtl::EInvalidOp);
  EXPECT_THROW(fft_->LineOfFreq(std::numeric_limits<double>::infinity(), 1.0), rtl::EInvalidOp);
}

// A window is checked by weighting a constant: the inverse transform gives
// back the weights themselves.
Ext ReferenceWeight(orvo::TFastFourierWgtWin win, int p, int n, Ext a) {
  // d is the distance from position N/2 as a fraction of N. For N = 32 it is 0 at p = 16 and 0.5
  // at p = 32, but only -15/32 at p = 1, so the windows built on d are not symmetric over the
  // positions.
  const Ext c = n / 2.0L, d = (p - c) / n;
  switch (win) {
    case orvo::fwTriangle: {
      // Unlike the windows based on d, the triangle is symmetric: for N = 32, positions 16 and 17
      // both give q = 16 and weight 1, and positions 1 and 32 both give 2/32.
      const int q = p <= n / 2 ? p : n + 1 - p;
      return 2.0L * q / n;
    }
    case orvo::fwCos2:
      return std::pow(std::cos(kPi * d), 2);
    case orvo::fwGauss:
      return std::exp(-0.5L * std::pow(6 * d, 2));
    case orvo::fwHamming:
      return 0.543478261L + 0.456521739L * std::cos(2 * kPi * d);
    case orvo::fwBlackman:
      return 0.42659L + 0.49656L * std::cos(2 * kPi * d) + 0.076848L * std::cos(4 * kPi * d);
    case orvo::fwBlkmHarris:
      return 0.35875L + 0.48829L * std::cos(2 * kPi * d) + 0.14128L * std::cos(4 * kPi * d) +
             0.01168L * std::cos(6 * kPi * d);
    case orvo::fwBlkmNuttall:
      return 0.3635819L + 0.4891775L * std::cos(2 * kPi * d) + 0.1365995L * std::cos(4 * kPi * d) +
             0.0106411L * std::cos(6 * kPi * d);
    case orvo::fwTukey:
      // With a = 0 neither condition holds for p in 1..n, so the division by a * n is not reached
      // and the window is flat. With a = 0.5 and n = 32 the tapers cover p < 8 and p > 24.
      if (p < a * n / 2) return 0.5L * (1 - std::cos(2 * kPi * p / (a * n)));
      if (p > n - a * n / 2) return 0.5L * (1 - std::cos(2 * kPi * (n - p) / (a * n)));
      return 1;
    default:
      return 1;
  }
}

TEST_F(FastFourier, WindowsWeightTheInput) {
  const int n = 32;
  const struct {
    orvo::TFastFourierWgtWin win;
    double alpha;
  } cases[] = {{orvo::fwRectangle, 0},  {orvo::fwTriangle, 0},    {orvo::fwCos2, 0},
               {orvo::fwGauss, 0},      {orvo::fwHamming, 0},     {orvo::fwBlackman, 0},
               {orvo::fwBlkmHarris, 0}, {orvo::fwBlkmNuttall, 0}, {orvo::fwTukey, 0},
               {orvo::fwTukey, 0.5},    {orvo::fwTukey, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.win));
    SCOPED_TRACE(c.alpha);
    fft_->SetNumData(n);
    fft_->SetWgtWin(c.win);
    fft_->SetTukAlpha(c.alpha);
    for (int p = 1; p <= n; ++p) {
      fft_->SetRealVal(p, 1.0);
      fft_->SetImagVal(p, -2.0);
    }
    fft_->Transform();
    // The weights must be applied in the forward direction only. If the inverse applied them as
    // well, the squares of the weights would come back.
    fft_->InverseTransform();
    for (int p = 1; p <= n; ++p) {
      const double w = static_cast<double>(ReferenceWeight(c.win, p, n, c.alpha));
      ASSERT_NEAR(fft_->GetRealVal(p), w, 1e-14) << p;
      // The imaginary input is -2, so the same weight must scale both parts, and the tolerance
      // doubles with the value.
      ASSERT_NEAR(fft_->GetImagVal(p), -2 * w, 2e-14) << p;
    }
  }
}

// Weights worked out by hand at a few positions (N = 32, c = 16).
TEST_F(FastFourier, WindowWeightsAtKnownPoints) {
  const struct {
    orvo::TFastFourierWgtWin win;
    double alpha;
    int p;
    double w;
  } cases[] = {
      {orvo::fwHamming, 0, 16, 1.0},          // the coefficients' sum
      {orvo::fwHamming, 0, 32, 0.086956522},  // cos(pi) = -1
      {orvo::fwBlackman, 0, 16, 0.999998},
      {orvo::fwBlackman, 0, 32, 0.42659 - 0.49656 + 0.076848},
      {orvo::fwCos2, 0, 16, 1.0},
      {orvo::fwCos2, 0, 24, 0.5},  // cos(pi/4)^2
      {orvo::fwGauss, 0, 16, 1.0},
      {orvo::fwTriangle, 0, 1, 2.0 / 32},
      {orvo::fwTriangle, 0, 32, 2.0 / 32},
      {orvo::fwTriangle, 0, 16, 1.0},
      {orvo::fwTriangle, 0, 17, 1.0},
      {orvo::fwTukey, 1.0, 8, 0.5},  // Hann: 0.5 (1 - cos(pi/2))
      {orvo::fwTukey, 1.0, 16, 1.0},
      {orvo::fwTukey, 1.0, 32, 0.0},
      {orvo::fwTukey, 0.5, 4, 0.5},
      {orvo::fwTukey, 0.5, 8, 1.0},
      {orvo::fwTukey, 0.5, 28, 0.5},
  };
  for (const auto& c : cases) {
    // Setting the size again clears the imaginary rounding residue of the previous case, since
    // this loop refills just the real parts.
    fft_->SetNumData(32);
    fft_->SetWgtWin(c.win);
    fft_->SetTukAlpha(c.alpha);
    for (int p = 1; p <= 32; ++p) fft_->SetRealVal(p, 1.0);
    fft_->Transform();
    fft_->InverseTransform();
    EXPECT_NEAR(fft_->GetRealVal(c.p), c.w, 1e-14) << static_cast<int>(c.win) << " p=" << c.p;
  }
}

TEST_F(FastFourier, UserDefinedWindow) {
  fft_->SetNumData(8);
  fft_->SetWgtWin(orvo::fwUserDef);
  for (int p = 1; p <= 8; ++p) {
    // The weights have to be stored after SetNumData, which zeroes them, and before Transform,
    // which applies them.
    fft_->SetWgtVal(p, p * 0.5);
    fft_->SetRealVal(p, 2.0);
  }
  fft_->Transform();
  // Line 0 is the sum of the weighted values: 2 * 0.5 * (1 + ... + 8).
  EXPECT_EQ(fft_->GetRealVal(1), 36.0);
  fft_->InverseTransform();
  for (int p = 1; p <= 8; ++p) EXPECT_NEAR(fft_->GetRealVal(p), p * 1.0, 1e-14);
  EXPECT_EQ(fft_->GetWgtVal(3), 1.5);  // the weights stay
}

TEST_F(FastFourier, ClearParts) {
  fft_->SetNumData(4);
  for (int p = 1; p <= 4; ++p) {
    fft_->SetRealVal(p, p);
    fft_->SetImagVal(p, -p);
  }
  // Each partial clear must leave the other half untouched, so the test refills one half before
  // clearing the other.
  fft_->ClearReal();
  EXPECT_EQ(fft_->GetRealVal(2), 0.0);
  EXPECT_EQ(fft_->GetImagVal(2), -2.0);
  fft_->SetRealVal(2, 5.0);
  fft_->ClearImag();
  EXPECT_EQ(fft_->GetRealVal(2), 5.0);
  EXPECT_EQ(fft_->GetImagVal(2), 0.0);
  fft_->SetImagVal(4, 1.0);
  fft_->Clear();
  EXPECT_EQ(fft_->GetRealVal(2), 0.0);
  EXPECT_EQ(fft_->GetImagVal(4), 0.0);
}

TEST_F(FastFourier, Extremes) {
  // Elements not set below stay 0 and take part in the extremes too.
  fft_->SetNumData(8);
  SetElement(0, 10, -1);
  SetElement(2, 1, 0.5);
  SetElement(4, 5, 0);
  SetElement(6, 1, -0.5);
  SetElement(7, -3, 2);
  EXPECT_EQ(fft_->GetMaxReal(), 10.0);
  EXPECT_EQ(fft_->GetMinReal(), -3.0);
  EXPECT_EQ(fft_->GetMaxImag(), 2.0);
  EXPECT_EQ(fft_->GetMinImag(), -1.0);
  // Power over lines 1..3 only: line 1 pairs elements 1 and 7, line 2 elements 2 and 6.
  EXPECT_EQ(fft_->GetMaxPower(), (9.0 + 4.0) / 8);
  // Magnitude over lines 1..4: line 4 is (5 + 5) / 8.
  EXPECT_EQ(fft_->GetMaxMagni(), 10.0 / 8);

  // Every change of the data is seen by the next read.
  fft_->SetRealVal(2, 20.0);
  EXPECT_EQ(fft_->GetMaxReal(), 20.0);
  fft_->SetImagVal(2, -9.0);
  EXPECT_EQ(fft_->GetMinImag(), -9.0);
  fft_->ClearReal();
  EXPECT_EQ(fft_->GetMaxReal(), 0.0);
  fft_->ClearImag();
  EXPECT_EQ(fft_->GetMinImag(), 0.0);
  fft_->SetRealVal(1, 1.0);
  EXPECT_EQ(fft_->GetMaxMagni(), 0.0);
  fft_->Transform();  // impulse: flat spectrum
  EXPECT_EQ(fft_->GetMaxMagni(), 2.0 / 8);
  EXPECT_EQ(fft_->GetMinReal(), 1.0);
  fft_->InverseTransform();
  EXPECT_EQ(fft_->GetMinReal(), 0.0);
  fft_->Clear();
  EXPECT_EQ(fft_->GetMaxPower(), 0.0);
  fft_->SetRealVal(3, -4.0);
  fft_->SetNumData(8);
  EXPECT_EQ(fft_->GetMinReal(), 0.0);

  // All values below the starting bound keep it.
  fft_->SetNumData(2);
  SetElement(0, -std::numeric_limits<double>::infinity(), 0);
  SetElement(1, -std::numeric_limits<double>::infinity(), 0);
  // The search starts from -1.7e308, and minus infinity does not exceed it. The result is then a
  // number that occurs nowhere in the data.
  EXPECT_EQ(fft_->GetMaxReal(), -1.7e308);
  EXPECT_EQ(fft_->GetMaxPower(), 0.0);  // no line between 0 and N/2
}

TEST_F(FastFourier, OverflowSurfaces) {
  fft_->SetNumData(2);
  SetElement(0, 1.7e308, 0);
  SetElement(1, 1.7e308, 0);
  // The sum 3.4e308 is beyond the range of a double, and this must raise rather than leave an
  // infinity in the spectrum.
  EXPECT_THROW(fft_->Transform(), rtl::EOverflow);
  fft_->SetNumData(2);
  SetElement(0, 1.7e308, 0);
  // The value itself fits, but its square does not, so reading the power raises even without a
  // transform.
  EXPECT_THROW(fft_->GetPowerSpec(0), rtl::EOverflow);
}

}  // namespace
