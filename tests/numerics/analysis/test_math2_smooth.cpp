// Smoothing and differentiation in a moving window, the Savitzky-Golay
// tables, windowed-sinc kernels and their application, and the recursive
// Chebyshev filter.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "numerics/analysis/Orvo_math2.h"
#include "platform/rtl_sysutils.h"

namespace orvo {
namespace {

constexpr double kPi = std::numbers::pi;

void Load(TVector& v, const std::vector<double>& e) {
  v.Resize(static_cast<int32_t>(e.size()));
  for (size_t i = 0; i < e.size(); ++i) v.SetVal(static_cast<int32_t>(i + 1), e[i]);
}

// A vector of n elements f(1), ..., f(n).
void Fill(TVector& v, int32_t n, const std::function<double(int32_t)>& f) {
  v.Resize(n);
  for (int32_t i = 1; i <= n; ++i) v.SetVal(i, f(i));
}

std::vector<double> ElemsOf(const TVector& v) {
  std::vector<double> e;
  for (int32_t i = 1; i <= v.NrOfElem(); ++i) e.push_back(v.GetVal(i));
  return e;
}

void ExpectElemsNear(const TVector& v, const std::vector<double>& want, double tol) {
  ASSERT_EQ(v.NrOfElem(), static_cast<int32_t>(want.size()));
  for (int32_t i = 1; i <= v.NrOfElem(); ++i)
    EXPECT_NEAR(v.GetVal(i), want[static_cast<size_t>(i - 1)], tol) << "element " << i;
}

using WindowRoutine = void (*)(const TVector*, int32_t, int32_t, TVector*, int32_t);

// ---------------------------------------------------------------- Savitzky-Golay tables

TEST(GolayTables, RowsFollowTheQuadraticFitWeights) {
  for (int32_t r = 1; r <= 11; ++r) {
    const int64_t m = r + 1;  // half window
    const auto& poly = GolayPoly[r];
    const auto& deriv = Golay2ndDeriv[r];
    // Each row is the formula divided by one positive common factor.
    const double fPoly = static_cast<double>(3 * m * (m + 1) - 1) / poly[1];
    const double fDeriv = static_cast<double>(-m * (m + 1)) / deriv[1];
    EXPECT_GT(fPoly, 0);
    EXPECT_GT(fDeriv, 0);
    int64_t sumPoly = poly[1], sumK2 = 0;
    for (int64_t k = 1; k <= 12; ++k) {
      const auto ix = static_cast<size_t>(k + 1);
      if (k > m) {
        EXPECT_EQ(poly[ix], 0) << "row " << r << " k " << k;
        EXPECT_EQ(deriv[ix], 0) << "row " << r << " k " << k;
        continue;
      }
      EXPECT_DOUBLE_EQ(poly[ix] * fPoly, static_cast<double>(3 * m * (m + 1) - 1 - 5 * k * k))
          << "row " << r << " k " << k;
      EXPECT_DOUBLE_EQ(deriv[ix] * fDeriv, static_cast<double>(3 * k * k - m * (m + 1)))
          << "row " << r << " k " << k;
      sumPoly += 2 * poly[ix];
      sumK2 += 2 * deriv[ix] * k * k;
    }
    // Smoothing keeps a constant; the second derivative of x^2 is 2.
    EXPECT_EQ(sumPoly, poly[0]) << "row " << r;
    EXPECT_EQ(sumK2, 2 * deriv[0]) << "row " << r;
  }
}

// ---------------------------------------------------------------- window routines

TEST(WindowSmoothing, HandComputedSmallCases) {
  struct Case {
    const char* name;
    WindowRoutine routine;
    std::vector<double> source;
    int32_t w;
    std::vector<double> want;
  };
  const Case cases[] = {
      {"moving average", MovingAverageSmooth, {1, 2, 6, 2, 1}, 3, {3, 3, 10.0 / 3, 3, 3}},
      {"moving median", MovingMedianSmooth, {1, 9, 2, 8, 3}, 3, {2, 2, 8, 3, 3}},
      // (2 x_i + x_i-1 + x_i+1) / 4
      {"weighted average", WeightedAverageSmooth, {1, 2, 6, 2, 1}, 3, {2.75, 2.75, 4, 2.75, 2.75}},
      // (x_i-2 + 2 x_i-1 + 3 x_i + 2 x_i+1 + x_i+2) / 9
      {"weighted average 5", WeightedAverageSmooth, {0, 0, 9, 0, 0, 0}, 5, {3, 3, 3, 2, 2, 2}},
      // (-3, 12, 17, 12, -3) / 35
      {"polynomial", PolynomialSmooth, {0, 0, 35, 0, 0, 0}, 5, {17, 17, 17, 12, 12, 12}},
      // (2, -1, -2, -1, 2) / 7
      {"second derivative", SecondDeriv, {0, 0, 7, 0, 0, 0}, 5, {-2, -2, -2, -1, -1, -1}},
      // (-2, -1, 0, 1, 2) / 10
      {"first derivative", FirstDeriv, {0, 0, 10, 20, 0, 0}, 5, {2, 2, 2, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TVector src(nullptr), dest(nullptr);
    Load(src, c.source);
    dest.Resize(static_cast<int32_t>(c.want.size()));
    c.routine(&src, 1, static_cast<int32_t>(c.source.size()), &dest, c.w);
    ExpectElemsNear(dest, c.want, 1e-15);
  }
}

TEST(WindowSmoothing, SavitzkyGolayIsExactOnPolynomials) {
  // Quadratic fits reproduce a quadratic, its first derivative and its second
  // derivative inside the range, for every window length.
  TVector src(nullptr), dest(nullptr);
  const int32_t n = 60;
  Fill(src, n, [](int32_t i) { return 0.5 * i * i - 3.0 * i + 2.0; });
  for (int32_t w = 5; w <= 25; w += 2) {
    SCOPED_TRACE(w);
    const int32_t h = w / 2;
    dest.Resize(n);
    PolynomialSmooth(&src, 1, n, &dest, w);
    for (int32_t i = h + 1; i <= n - h; ++i) EXPECT_NEAR(dest.GetVal(i), src.GetVal(i), 1e-10);
    FirstDeriv(&src, 1, n, &dest, w);
    for (int32_t i = h + 1; i <= n - h; ++i) EXPECT_NEAR(dest.GetVal(i), i - 3.0, 1e-11);
    SecondDeriv(&src, 1, n, &dest, w);
    for (int32_t i = h + 1; i <= n - h; ++i) EXPECT_NEAR(dest.GetVal(i), 1.0, 1e-11);
  }
}

TEST(WindowSmoothing, DerivativesOfLineAndParabola) {
  TVector line(nullptr), parabola(nullptr), dest(nullptr);
  Fill(line, 12, [](int32_t i) { return i; });
  Fill(parabola, 12, [](int32_t i) { return i * i; });
  dest.Resize(12);
  FirstDeriv(&line, 1, 12, &dest, 5);
  ExpectElemsNear(dest, std::vector<double>(12, 1.0), 1e-15);
  SecondDeriv(&parabola, 1, 12, &dest, 5);
  ExpectElemsNear(dest, std::vector<double>(12, 2.0), 1e-14);
}

TEST(WindowSmoothing, RangeIsClampedAndOrderedAndWritesStartAtOne) {
  TVector src(nullptr), whole(nullptr), dest(nullptr);
  Fill(src, 20, [](int32_t i) { return std::sin(0.7 * i) * i; });
  whole.Resize(20);
  dest.Resize(20);
  MovingAverageSmooth(&src, 1, 20, &whole, 5);
  MovingAverageSmooth(&src, 0, 1000, &dest, 5);
  EXPECT_EQ(ElemsOf(dest), ElemsOf(whole));
  dest.Fill(0);
  MovingAverageSmooth(&src, 1000, -3, &dest, 5);
  EXPECT_EQ(ElemsOf(dest), ElemsOf(whole));
  // A part of the signal: source element i lands at i - First + 1, the rest
  // of the destination stays.
  dest.Fill(-1);
  MovingAverageSmooth(&src, 5, 14, &dest, 3);
  for (int32_t i = 6; i <= 13; ++i)
    EXPECT_NEAR(dest.GetVal(i - 4), (src.GetVal(i - 1) + src.GetVal(i) + src.GetVal(i + 1)) / 3, 1e-14) << i;
  EXPECT_EQ(dest.GetVal(1), dest.GetVal(2));
  EXPECT_EQ(dest.GetVal(10), dest.GetVal(9));
  EXPECT_EQ(dest.GetVal(11), -1);
}

TEST(WindowSmoothing, RangeMustBeLongerThanTheWindow) {
  TVector src(nullptr), dest(nullptr);
  Fill(src, 20, [](int32_t i) { return i; });
  dest.Resize(20);
  // Last - First = W - 1 is too short, Last - First = W passes.
  EXPECT_THROW(MovingAverageSmooth(&src, 3, 7, &dest, 5), EOrvoMath2Error);
  EXPECT_NO_THROW(MovingAverageSmooth(&src, 3, 8, &dest, 5));
}

TEST(WindowSmoothing, ContractMessagesInCheckOrder) {
  struct Case {
    WindowRoutine routine;
    std::string name, range, outOfRange, odd;
    int32_t belowMin, aboveMax;  // aboveMax 0: no upper limit
  };
  const std::string win = "length of smoothing window";
  const std::string poly = "length of polynomial";
  const std::string rangeWin =
      "specified range for smoothing is smaller than the length of the smoothing windows";
  const std::string rangePoly = "specified range for smoothing is smaller than the length of the polynomial";
  const Case cases[] = {
      {MovingAverageSmooth, "MovingAverageSmooth", rangeWin, win + " is out of range", win + " must be odd",
       1, 0},
      {MovingMedianSmooth, "MovingMedianSmooth", rangeWin, win + " is out of range", win + " must be odd", 1,
       0},
      {WeightedAverageSmooth, "WeightedAverageSmooth", rangeWin, win + " is out of range",
       win + " must be odd", 1, 0},
      {PolynomialSmooth, "PolynomialSmooth", rangePoly, poly + " is out of range", poly + " must be odd", 3,
       27},
      {SecondDeriv, "SecondDeriv", rangePoly, poly + " is out of range", poly + " must be odd", 3, 27},
      {FirstDeriv, "FirstDeriv",
       "specified range for calculation is smaller than the length of the polynomial",
       poly + " is out of range", poly + " must be odd", 3, 27},
  };
  TVector src(nullptr), dest(nullptr);
  Fill(src, 40, [](int32_t i) { return i; });
  dest.Resize(40);
  auto message = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const EOrvoMath2Error& e) {
      return e.Message;
    }
    return std::string("no exception");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A nil vector is reported before the (also wrong) window.
    EXPECT_EQ(message([&] { c.routine(nullptr, 1, 40, &dest, 4); }),
              c.name + ": either SourceVec or DestVec is undefined");
    EXPECT_EQ(message([&] { c.routine(&src, 1, 40, nullptr, 5); }),
              c.name + ": either SourceVec or DestVec is undefined");
    // The range check comes before the window checks.
    EXPECT_EQ(message([&] { c.routine(&src, 1, 3, &dest, 4); }), c.name + ": " + c.range);
    EXPECT_EQ(message([&] { c.routine(&src, 1, 40, &dest, c.belowMin); }), c.name + ": " + c.outOfRange);
    if (c.aboveMax != 0) {
      EXPECT_EQ(message([&] { c.routine(&src, 1, 40, &dest, c.aboveMax); }), c.name + ": " + c.outOfRange);
    }
    EXPECT_EQ(message([&] { c.routine(&src, 1, 40, &dest, 6); }), c.name + ": " + c.odd);
  }
}

TEST(WindowSmoothing, DestinationKeepsItsSizeAndChangesOnce) {
  TVector src(nullptr), dest(nullptr);
  Fill(src, 10, [](int32_t i) { return i % 3; });
  dest.Resize(4);
  int changes = 0, resizes = 0;
  dest.OnChange = [&](rtl::TObject*) { ++changes; };
  dest.OnResize = [&](rtl::TObject*) { ++resizes; };
  MovingAverageSmooth(&src, 1, 10, &dest, 3);
  EXPECT_EQ(dest.NrOfElem(), 4);  // positions 5..10 dropped
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(resizes, 0);
  EXPECT_DOUBLE_EQ(dest.GetVal(3), (src.GetVal(2) + src.GetVal(3) + src.GetVal(4)) / 3);
}

TEST(WindowSmoothing, InPlaceEqualsSeparateDestination) {
  TVector src(nullptr), dest(nullptr);
  Fill(src, 30, [](int32_t i) { return std::cos(0.4 * i) + 0.1 * i; });
  dest.Resize(30);
  for (WindowRoutine routine : {MovingAverageSmooth, MovingMedianSmooth, WeightedAverageSmooth,
                                PolynomialSmooth, FirstDeriv, SecondDeriv}) {
    TVector same(nullptr);
    same.Clone(&src);
    routine(&src, 1, 30, &dest, 7);
    routine(&same, 1, 30, &same, 7);
    EXPECT_EQ(ElemsOf(same), ElemsOf(dest));
  }
}

// ---------------------------------------------------------------- kernel filter

TEST(MovingKernelFilter, KernelIsAppliedUnreversedWithRepeatedEdges) {
  TVector src(nullptr), dest(nullptr), kernel(nullptr);
  Load(src, {1, 2, 4, 8, 16, 32});
  // (1, 0, 0) picks the sample before the centre.
  Load(kernel, {1, 0, 0});
  MovingKernelFilter(&src, 1, 6, &dest, &kernel);
  EXPECT_EQ(ElemsOf(dest), (std::vector<double>{1, 1, 2, 4, 8, 16}));
  // (0, 0, 1) the one after; the last sample repeats.
  Load(kernel, {0, 0, 1});
  MovingKernelFilter(&src, 1, 6, &dest, &kernel);
  EXPECT_EQ(ElemsOf(dest), (std::vector<double>{2, 4, 8, 16, 32, 32}));
}

TEST(MovingKernelFilter, SubRangeClampsToItsOwnEdgesAndResizesDest) {
  TVector src(nullptr), dest(nullptr), kernel(nullptr);
  Load(src, {1, 2, 4, 8, 16, 32, 64});
  Load(kernel, {0.25, 0.5, 0.25});
  int changes = 0, resizes = 0;
  dest.OnChange = [&](rtl::TObject*) { ++changes; };
  dest.OnResize = [&](rtl::TObject*) { ++resizes; };
  MovingKernelFilter(&src, 6, 2, &dest, &kernel);  // reversed: 2..6
  EXPECT_EQ(dest.NrOfElem(), 7);
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(changes, 2);  // the resize, then the values
  // Source 2..6 = (2, 4, 8, 16, 32) with 2 and 32 repeated at the edges.
  ExpectElemsNear(dest, {2.5, 4.5, 9, 18, 28, 0, 0}, 1e-15);
}

TEST(MovingKernelFilter, Contract) {
  TVector src(nullptr), dest(nullptr), kernel(nullptr);
  Fill(src, 10, [](int32_t i) { return i; });
  Fill(kernel, 5, [](int32_t) { return 0.2; });
  auto message = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const EOrvoMath2Error& e) {
      return e.Message;
    }
    return std::string("no exception");
  };
  const std::string undefined = "MovingKernelfilter: SourceVec, DestVec and/or FilterKernel is undefined";
  EXPECT_EQ(message([&] { MovingKernelFilter(nullptr, 1, 10, &dest, &kernel); }), undefined);
  EXPECT_EQ(message([&] { MovingKernelFilter(&src, 1, 10, nullptr, &kernel); }), undefined);
  EXPECT_EQ(message([&] { MovingKernelFilter(&src, 1, 10, &dest, nullptr); }), undefined);
  EXPECT_EQ(message([&] { MovingKernelFilter(&src, 3, 7, &dest, &kernel); }),
            "MovingKernelfilter: specified range for smoothing is smaller than the length of the kernel");
  EXPECT_NO_THROW(MovingKernelFilter(&src, 3, 8, &dest, &kernel));
}

// ---------------------------------------------------------------- sinc kernels

TEST(SincKernels, LowPassHandComputedWithEachWindow) {
  // N = 3, CutOff 0.25: raw (sin(pi/2), pi/2, sin(pi/2)) = (1, pi/2, 1); the
  // Hamming weights are (0.54, 1, 0.54), the Blackman weights (0.34, 1, 0.34).
  struct Case {
    int32_t window;
    double edge;
  };
  for (const Case c : {Case{0, 1.0}, Case{kSincWindowHamming, 0.54}, Case{kSincWindowBlackman, 0.34}}) {
    SCOPED_TRACE(c.window);
    TDoubleArray k;
    CalcSincLPKernel(3, 0.25, c.window, k);
    const double s = 2 * c.edge + kPi / 2;
    ASSERT_EQ(k.size(), 3u);
    EXPECT_NEAR(k[0], c.edge / s, 1e-15);
    EXPECT_NEAR(k[1], kPi / 2 / s, 1e-15);
    EXPECT_NEAR(k[2], c.edge / s, 1e-15);
  }
}

TEST(SincKernels, LowPassClampsCutOffAndHasUnitGain) {
  TDoubleArray a, b;
  CalcSincLPKernel(31, 0.7, kSincWindowHamming, a);
  CalcSincLPKernel(31, 0.5, kSincWindowHamming, b);
  EXPECT_EQ(a, b);
  CalcSincLPKernel(31, 0.1, kSincWindowBlackman, a);
  double s = 0;
  for (double v : a) s += v;
  EXPECT_NEAR(s, 1.0, 1e-15);
  for (size_t i = 0; i < a.size(); ++i) EXPECT_DOUBLE_EQ(a[i], a[a.size() - 1 - i]);
  // CutOff 0 (also below 0) sums to 0 and stays unnormalised.
  CalcSincLPKernel(5, -0.2, 0, a);
  EXPECT_EQ(a, TDoubleArray(5, 0.0));
  CalcSincLPKernel(0, 0.2, 0, a);
  EXPECT_TRUE(a.empty());
}

TEST(SincKernels, HighBandStopAndBandPassAreBuiltFromLowPass) {
  const int32_t n = 21;
  const size_t centre = 10;
  TDoubleArray lpLow, lpHigh, hp, bs, bsSwapped, bp;
  CalcSincLPKernel(n, 0.1, kSincWindowBlackman, lpLow);
  CalcSincLPKernel(n, 0.3, kSincWindowBlackman, lpHigh);
  CalcSincHPKernel(n, 0.3, kSincWindowBlackman, hp);
  CalcSincBSKernel(n, 0.1, 0.3, kSincWindowBlackman, bs);
  CalcSincBSKernel(n, 0.3, 0.1, kSincWindowBlackman, bsSwapped);
  CalcSincBPKernel(n, 0.1, 0.3, kSincWindowBlackman, bp);
  EXPECT_EQ(bs, bsSwapped);
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
    const double delta = i == centre ? 1.0 : 0.0;
    EXPECT_DOUBLE_EQ(hp[i], -lpHigh[i] + delta);
    EXPECT_DOUBLE_EQ(bs[i], lpLow[i] + hp[i]);
    EXPECT_DOUBLE_EQ(bp[i], -bs[i] + delta);
  }
  // Gains at zero frequency: high-pass and band-pass block it.
  double sHp = 0, sBp = 0;
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
    sHp += hp[i];
    sBp += bp[i];
  }
  EXPECT_NEAR(sHp, 0, 1e-15);
  EXPECT_NEAR(sBp, 0, 1e-15);
}

TEST(SincKernels, VectorFormsMatchArrayFormsAndChangeOnce) {
  using ArrayForm = void (*)(int32_t, double, int32_t, TDoubleArray&);
  using VectorForm = void (*)(int32_t, double, int32_t, TVector*);
  using ArrayForm2 = void (*)(int32_t, double, double, int32_t, TDoubleArray&);
  using VectorForm2 = void (*)(int32_t, double, double, int32_t, TVector*);
  TDoubleArray a;
  TVector v(nullptr);
  int changes = 0;
  v.OnChange = [&](rtl::TObject*) { ++changes; };
  auto check = [&] {
    ASSERT_EQ(v.NrOfElem(), static_cast<int32_t>(a.size()));
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(v.GetVal(static_cast<int32_t>(i + 1)), a[i]);
  };
  for (auto [af, vf] : {std::pair<ArrayForm, VectorForm>{CalcSincLPKernel, CalcSincLPKernel},
                        std::pair<ArrayForm, VectorForm>{CalcSincHPKernel, CalcSincHPKernel}}) {
    af(15, 0.2, kSincWindowHamming, a);
    v.Resize(1);
    changes = 0;
    vf(15, 0.2, kSincWindowHamming, &v);
    check();
    EXPECT_EQ(changes, 2);  // the resize, then the values
    changes = 0;
    vf(15, 0.2, kSincWindowHamming, &v);
    EXPECT_EQ(changes, 1);
  }
  for (auto [af, vf] : {std::pair<ArrayForm2, VectorForm2>{CalcSincBSKernel, CalcSincBSKernel},
                        std::pair<ArrayForm2, VectorForm2>{CalcSincBPKernel, CalcSincBPKernel}}) {
    af(15, 0.1, 0.35, 0, a);
    vf(15, 0.1, 0.35, 0, &v);
    check();
  }
  // N < 1 leaves the vector alone.
  changes = 0;
  CalcSincLPKernel(0, 0.2, 0, &v);
  EXPECT_EQ(v.NrOfElem(), 15);
  EXPECT_EQ(changes, 0);
  CalcSincLPKernel(5, 0.2, 0, static_cast<TVector*>(nullptr));
}

// ---------------------------------------------------------------- Chebyshev filter

// |H(f)| of the recursion y[n] = A0 x[n] + sum a_k x[n-k] + sum b_k y[n-k].
double Gain(double A0, const TMatrix& c, double f) {
  const std::complex<double> z1 = std::polar(1.0, -2 * kPi * f);  // z^-1
  std::complex<double> num = A0, den = 1.0, zk = 1.0;
  for (int32_t k = 1; k <= c.NrOfRows(); ++k) {
    zk *= z1;
    num += c.GetVal(1, k) * zk;
    den -= c.GetVal(2, k) * zk;
  }
  return std::abs(num / den);
}

// Chebyshev polynomial of the first kind.
double ChebT(int n, double x) {
  if (std::fabs(x) <= 1) return std::cos(n * std::acos(x));
  return std::cosh(n * std::acosh(std::fabs(x))) * (x < 0 && n % 2 == 1 ? -1 : 1);
}

TEST(ChebFilterCoeffs, ButterworthResponseOfTheBilinearDesign) {
  // Ripple 0: |H|^2 = 1 / (1 + (tan(pi f) / tan(pi fc))^(2n)) for the
  // low-pass, with tan(pi fc) / tan(pi f) for the high-pass.
  for (int32_t n : {2, 4, 6}) {
    for (bool high : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + (high ? " high" : " low"));
      const double fc = 0.15;
      double a0 = 0;
      TMatrix c(nullptr);
      CalcChebFilterCoeffs(n, high, fc, 0, a0, &c);
      ASSERT_EQ(c.NrOfColumns(), 2);
      ASSERT_EQ(c.NrOfRows(), n);
      for (double f : {0.0, 0.02, 0.1, 0.15, 0.2, 0.3, 0.45, 0.5}) {
        if ((high && f == 0) || (!high && f == 0.5)) continue;
        double r = std::tan(kPi * f) / std::tan(kPi * fc);
        if (high) r = 1 / r;
        EXPECT_NEAR(Gain(a0, c, f), 1 / std::sqrt(1 + std::pow(r, 2 * n)), 1e-9) << "f " << f;
      }
      EXPECT_NEAR(Gain(a0, c, high ? 0.5 : 0.0), 1.0, 1e-12);
    }
  }
}

TEST(ChebFilterCoeffs, ChebyshevResponseWithRipple) {
  // |H|^2 = (1 + e^2) / (1 + e^2 T_n^2(k tan(pi f) / tan(pi fc))), normalised
  // to 1 at zero frequency (even n), with e^2 = (100 / (100 - R))^2 - 1 and
  // k = cosh(acosh(1/e) / n) putting the half-power point of the raw
  // response at fc.
  for (double ripple : {0.5, 10.0, 29.0}) {
    const int n = 4;
    const double fc = 0.2;
    SCOPED_TRACE(ripple);
    double a0 = 0;
    TMatrix c(nullptr);
    CalcChebFilterCoeffs(n, false, fc, ripple, a0, &c);
    const double r = 100 / (100 - ripple);
    const double e2 = r * r - 1;
    const double k = std::cosh(std::acosh(1 / std::sqrt(e2)) / n);
    for (double f : {0.0, 0.05, 0.1, 0.17, 0.2, 0.25, 0.35, 0.49}) {
      const double t = ChebT(n, k * std::tan(kPi * f) / std::tan(kPi * fc));
      EXPECT_NEAR(Gain(a0, c, f), std::sqrt((1 + e2) / (1 + e2 * t * t)), 1e-9) << "f " << f;
    }
  }
}

TEST(ChebFilterCoeffs, ContractChecksInOrder) {
  double a0 = 0;
  TMatrix c(nullptr);
  auto message = [&](int32_t np, double cutoff, double ripple) {
    try {
      CalcChebFilterCoeffs(np, false, cutoff, ripple, a0, &c);
    } catch (const EOrvoMath2Error& e) {
      return e.Message;
    }
    return std::string("no exception");
  };
  EXPECT_EQ(message(3, 0.7, 40), "CalcChebFilterCoeffs: NPoles must be even");
  EXPECT_EQ(message(-3, 0.1, 1), "CalcChebFilterCoeffs: NPoles must be even");
  EXPECT_EQ(message(4, 0.7, 29.5), "CalcChebFilterCoeffs: invalid Ripple value");
  EXPECT_EQ(message(4, 0.1, -0.1), "CalcChebFilterCoeffs: invalid Ripple value");
  EXPECT_EQ(message(4, 0.51, 0), "CalcChebFilterCoeffs: invalid cutoff frequency");
  EXPECT_EQ(message(4, -0.01, 0), "CalcChebFilterCoeffs: invalid cutoff frequency");
  EXPECT_EQ(message(4, 0.5, 29), "no exception");
  // A degenerate design (low-pass at 0) faults in the gain normalisation.
  EXPECT_THROW(CalcChebFilterCoeffs(2, false, 0.0, 0, a0, &c), rtl::EMathError);
}

TEST(ChebFilterCoeffs, ZeroPolesGiveTheIdentityFilterAndManyPolesFit) {
  double a0 = 0;
  TMatrix c(nullptr);
  CalcChebFilterCoeffs(0, false, 0.2, 0, a0, &c);
  EXPECT_EQ(a0, 1.0);
  ASSERT_EQ(c.NrOfRows(), 1);
  EXPECT_EQ(c.GetVal(1, 1), 0.0);
  EXPECT_EQ(c.GetVal(2, 1), 0.0);
  // More than 20 poles: the coefficient arrays grow; unit gain still holds.
  CalcChebFilterCoeffs(22, false, 0.25, 0, a0, &c);
  EXPECT_EQ(c.NrOfRows(), 22);
  EXPECT_NEAR(Gain(a0, c, 0.0), 1.0, 1e-6);
  // Without a matrix only A0 is set.
  a0 = 0;
  CalcChebFilterCoeffs(2, false, 0.2, 0, a0, nullptr);
  EXPECT_NE(a0, 0.0);
}

class ChebychevFilterTest : public ::testing::Test {
 protected:
  void SetUp() override { CalcChebFilterCoeffs(4, false, fc, 0, a0, &coeffs); }
  const double fc = 0.1;
  double a0 = 0;
  TMatrix coeffs{nullptr};
};

TEST_F(ChebychevFilterTest, ForwardBackwardIsZeroPhaseWithSquaredGain) {
  // Far from the ends a sinusoid comes back unshifted, scaled by |H|^2: 1/2
  // at the cutoff of a Butterworth design.
  TVector src(nullptr), dest(nullptr);
  const int32_t n = 1200;
  const double w = 2 * kPi * fc;
  Fill(src, n, [w](int32_t i) { return std::cos(w * i); });
  dest.Resize(n);
  ChebychevFilter(&src, 1, n, &dest, a0, &coeffs);
  for (int32_t i = 590; i <= 610; ++i) EXPECT_NEAR(dest.GetVal(i), 0.5 * std::cos(w * i), 1e-9) << i;
  // An impulse gives a symmetric response.
  Fill(src, n, [](int32_t i) { return i == 600 ? 1.0 : 0.0; });
  ChebychevFilter(&src, 1, n, &dest, a0, &coeffs);
  for (int32_t d = 1; d <= 40; ++d) EXPECT_NEAR(dest.GetVal(600 - d), dest.GetVal(600 + d), 1e-12) << d;
  EXPECT_GT(dest.GetVal(600), dest.GetVal(601));
}

TEST_F(ChebychevFilterTest, FirstOnlyChoosesWhatIsWritten) {
  TVector src(nullptr), whole(nullptr), part(nullptr);
  Fill(src, 80, [](int32_t i) { return (i * 37 % 11) - 5.0; });
  whole.Resize(80);
  part.Resize(80);
  part.Fill(-99);
  ChebychevFilter(&src, 1, 60, &whole, a0, &coeffs);
  int changes = 0;
  part.OnChange = [&](rtl::TObject*) { ++changes; };
  ChebychevFilter(&src, 20, 60, &part, a0, &coeffs);
  EXPECT_EQ(changes, 1);
  for (int32_t s = 1; s <= 80; ++s) {
    const double want = s >= 20 && s <= 60 ? whole.GetVal(s) : -99;
    EXPECT_EQ(part.GetVal(s), want) << s;
  }
}

TEST_F(ChebychevFilterTest, PositionsOutsideTheVectorsAreHarmless) {
  TVector src(nullptr), dest(nullptr);
  Fill(src, 10, [](int32_t i) { return i; });
  dest.Resize(15);
  // Source positions beyond 10 read as 0; the ringing beyond them is written
  // where DestVec has room, the rest dropped.
  ChebychevFilter(&src, -5, 40, &dest, a0, &coeffs);
  EXPECT_EQ(dest.NrOfElem(), 15);
  EXPECT_NE(dest.GetVal(12), 0.0);
  EXPECT_NO_THROW(ChebychevFilter(&src, 5, -30, &dest, a0, &coeffs));
  EXPECT_NO_THROW(ChebychevFilter(nullptr, 1, 10, &dest, a0, &coeffs));
}

}  // namespace
}  // namespace orvo
