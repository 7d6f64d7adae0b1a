/*
 * Checks a one-dimensional Daubechies wavelet transform against filters computed separately in
 * long double. The fixture holds one component, fills it through 1-based positions and reads it
 * back as a 0-based vector, and the tests run forward or inverse levels that work in place on that
 * data. A forward level leaves the approximations in the first half of its block and the details
 * in the second half. Setting the size clears the data, so it has to come before the values; order
 * and extension mode survive a load and stay in force for later loop passes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "numerics/analysis/Orvo_wavelet.h"

namespace {

using orvo::EOrvoWaveletError;
using orvo::TWavelet1D;
using Ext = long double;

// The Daubechies scaling filters from their closed forms.
std::vector<Ext> ScalingFilter(int order) {
  const Ext s2 = std::sqrt(2.0L);
  if (order == 1) return {1 / s2, 1 / s2};
  if (order == 2) {
    // The four numerators add up to 8, so dividing by 4 sqrt 2 makes the taps sum to sqrt 2, the
    // gain a constant signal must show.
    const Ext s3 = std::sqrt(3.0L), d = 4 * s2;
    return {(1 + s3) / d, (3 + s3) / d, (3 - s3) / d, (1 - s3) / d};
  }
  // Every order other than 1 and 2 ends here and gets six taps, so callers keep to 1..3. The
  // numerators add up to 32, and 32 / (16 sqrt 2) is again sqrt 2.
  const Ext r = std::sqrt(10.0L), s = std::sqrt(5 + 2 * r), d = 16 * s2;
  return {(1 + r + s) / d,          (5 + r + 3 * s) / d, (10 - 2 * r + 2 * s) / d,
          (10 - 2 * r - 2 * s) / d, (5 + r - 3 * s) / d, (1 + r - s) / d};
}

// g[t] = (-1)^t h[L-1-t].
std::vector<Ext> WaveletFilter(int order) {
  const auto h = ScalingFilter(order);
  std::vector<Ext> g(h.size());
  // For order 1 this gives {h[1], -h[0]}, so the pair 1, 2 has the detail (1 - 2) / sqrt 2.
  // Reversal with alternating signs makes the products of g and h cancel in pairs.
  for (size_t t = 0; t < h.size(); ++t) g[t] = (t % 2 == 0 ? 1 : -1) * h[h.size() - 1 - t];
  return g;
}

class Wavelet : public ::testing::Test {
 protected:
  // The name shows up in the exception texts, which InvalidSizeAndOrderChangeNothing compares
  // literally.
  void SetUp() override { wl_->SetName("WL"); }

  // The length must be a power of 2, or SetNumData throws before any value is written.
  void Load(const std::vector<double>& x) {
    wl_->SetNumData(static_cast<int32_t>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) wl_->SetDataVal(static_cast<int32_t>(i + 1), x[i]);
  }
  std::vector<double> Values() const {
    std::vector<double> v(static_cast<size_t>(wl_->Size()));
    for (size_t i = 0; i < v.size(); ++i) v[i] = wl_->GetDataVal(static_cast<int32_t>(i + 1));
    return v;
  }
  // The fixed seed makes a failing run repeatable. The exact values can differ between standard
  // libraries, because the distribution's algorithm is not specified.
  static std::vector<double> RandomSignal(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-5.0, 5.0);
    std::vector<double> x(n);
    for (auto& v : x) v = dist(gen);
    return x;
  }

  // Built anew for each test, since gtest constructs a fresh fixture every time. It has no owner
  // component, so the unique_ptr alone deletes it.
  std::unique_ptr<TWavelet1D> wl_ = std::make_unique<TWavelet1D>(nullptr);
};

// Later tests lean on these defaults: order 2 in SignalExtensionModes and wrap in the round trips,
// which never set a mode.
TEST_F(Wavelet, CreatedState) {
  EXPECT_EQ(wl_->Size(), 256);
  EXPECT_EQ(wl_->Order(), 2);
  EXPECT_EQ(wl_->SignalExtMode(), orvo::wseWrap);
  EXPECT_EQ(wl_->WaveletFamily(), orvo::wlfDaubechies);
  EXPECT_EQ(wl_->GetDataVal(1), 0.0);
  EXPECT_EQ(wl_->GetDataVal(256), 0.0);
  EXPECT_EQ(wl_->ClassName(), "TWavelet1D");
  std::unique_ptr<rtl::TComponent> made(rtl::CreateComponent(TWavelet1D::StaticClass(), nullptr));
  EXPECT_NE(dynamic_cast<TWavelet1D*>(made.get()), nullptr);
}

// Writes outside 1..Size() are dropped and reads there give 0, with no exception. The largest
// int32_t would overflow a bounds check that adds to the position.
TEST_F(Wavelet, PositionsOutsideAreNeutral) {
  Load({1, 2, 3, 4});
  for (int32_t p : {0, -1, 5, std::numeric_limits<int32_t>::max()}) {
    wl_->SetDataVal(p, 9.0);
    EXPECT_EQ(wl_->GetDataVal(p), 0.0);
  }
  EXPECT_EQ(Values(), (std::vector<double>{1, 2, 3, 4}));
  // Clear zeroes the values but keeps the length of 4.
  wl_->Clear();
  EXPECT_EQ(Values(), (std::vector<double>{0, 0, 0, 0}));
}

TEST_F(Wavelet, InvalidSizeAndOrderChangeNothing) {
  Load({1, 2, 3, 4});
  // 16777216 is a power of 2 but twice MaxSize, and it gets the same message. The smallest int32_t
  // has a single bit set, so a bare bit test would let it through.
  for (int32_t n : {0, -4, 3, 100, 16777216, std::numeric_limits<int32_t>::min()}) {
    try {
      wl_->SetNumData(n);
      // ADD_FAILURE records the miss and carries on, so the remaining values and the state checks
      // at the end still run.
      ADD_FAILURE() << n;
    } catch (const EOrvoWaveletError& e) {
      EXPECT_STREQ(e.what(), "Component \"WL\": data length must be power of 2");
    }
  }
  for (int32_t k : {0, 4, -1}) {
    try {
      wl_->SetOrder(k);
      ADD_FAILURE() << k;
    } catch (const EOrvoWaveletError& e) {
      EXPECT_STREQ(e.what(), "Component \"WL\": invalid order of Daubechies wavelet family");
    }
  }
  EXPECT_EQ(wl_->Size(), 4);
  EXPECT_EQ(wl_->Order(), 2);
  EXPECT_EQ(Values(), (std::vector<double>{1, 2, 3, 4}));
}

TEST_F(Wavelet, SizeClearsAndOrderKeepsData) {
  Load({1, 2, 3, 4});
  wl_->SetOrder(3);
  EXPECT_EQ(Values(), (std::vector<double>{1, 2, 3, 4}));
  // Setting the same length again still clears. ImpulsesRevealTheFilters needs this to drop the
  // previous result between its two parities.
  wl_->SetNumData(4);
  EXPECT_EQ(Values(), (std::vector<double>{0, 0, 0, 0}));
  wl_->SetNumData(TWavelet1D::MaxSize);
  EXPECT_EQ(wl_->Size(), 8388608);
  EXPECT_EQ(wl_->GetDataVal(8388608), 0.0);
}

// The approximations come first, (1 + 2) r and (3 + 4) r, then the details (1 - 2) r and (3 - 4)
// r.
TEST_F(Wavelet, HaarExample) {
  wl_->SetOrder(1);
  Load({1, 2, 3, 4});
  wl_->SingleStep(false);
  const double r = 1 / std::sqrt(2.0);
  const std::vector<double> expected{3 * r, 7 * r, -r, -r};
  const auto got = Values();
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[i], 1e-15) << i;
}

// An impulse at position 1 or 2 picks the even or odd taps out of both
// filters: with wrap, output m reads input 2m + t - 2(K - 1).
TEST_F(Wavelet, ImpulsesRevealTheFilters) {
  for (int order = 1; order <= 3; ++order) {
    SCOPED_TRACE(order);
    const auto h = ScalingFilter(order), g = WaveletFilter(order);
    wl_->SetOrder(order);
    for (int parity = 0; parity <= 1; ++parity) {
      wl_->SetNumData(16);
      wl_->SetDataVal(parity + 1, 1.0);
      wl_->SingleStep(false);
      const auto out = Values();
      for (int m = 0; m < 8; ++m) {
        // Solves the index formula for the tap that meets the impulse at 0-based input position
        // parity. For order 2 and parity 0, m = 0 gives tap 2, m = 1 gives tap 0, and m = 2 gives
        // -2, which is no tap, so the output is 0. Sixteen values exceed the six taps, so no
        // output meets the impulse twice.
        const int t = 2 * order - 2 + parity - 2 * m;
        const bool tap = t >= 0 && t < 2 * order;
        EXPECT_NEAR(out[static_cast<size_t>(m)], tap ? static_cast<double>(h[static_cast<size_t>(t)]) : 0.0,
                    2e-16)
            << m;
        EXPECT_NEAR(out[static_cast<size_t>(8 + m)],
                    tap ? static_cast<double>(g[static_cast<size_t>(t)]) : 0.0, 2e-16)
            << m;
      }
    }
  }
  // The published leading and trailing values.
  EXPECT_NEAR(static_cast<double>(ScalingFilter(2)[0]), 0.4829629131, 1e-10);
  // The first and last taps of order 3 differ only in the sign of s, so both ends are checked.
  EXPECT_NEAR(static_cast<double>(ScalingFilter(3)[0]), 0.3326705530, 1e-10);
  EXPECT_NEAR(static_cast<double>(ScalingFilter(3)[5]), 0.0352262919, 1e-10);
}

// Orthonormality and vanishing moments: a constant gives sqrt 2 in every
// approximation and no detail; order K annihilates polynomials of degree
// K - 1 wherever the taps stay inside the signal.
TEST_F(Wavelet, ConstantsAndPolynomials) {
  for (int order = 1; order <= 3; ++order) {
    SCOPED_TRACE(order);
    wl_->SetOrder(order);
    // A constant looks the same across the wrapped edge, so here all eight outputs of each half
    // can be checked.
    Load(std::vector<double>(16, 1.0));
    wl_->SingleStep(false);
    for (int i = 1; i <= 8; ++i) EXPECT_NEAR(wl_->GetDataVal(i), std::sqrt(2.0), 1e-15);
    for (int i = 9; i <= 16; ++i) EXPECT_NEAR(wl_->GetDataVal(i), 0.0, 1e-15);

    std::vector<double> poly(32);
    for (int i = 0; i < 32; ++i)
      poly[static_cast<size_t>(i)] = order == 1 ? 3.0 : order == 2 ? 2.0 * i - 5 : 0.5 * i * i - i + 2;
    Load(poly);
    wl_->SingleStep(false);
    // Output m starts reading at input 2m - 2(K - 1), which is negative for m below K - 1. For
    // order 3 the outputs 0 and 1 wrap to the far end, where the polynomial jumps, so the loop
    // starts at 2.
    for (int m = order - 1; m < 16; ++m) EXPECT_NEAR(wl_->GetDataVal(16 + m + 1), 0.0, 1e-12) << m;
  }
}

TEST_F(Wavelet, FullRoundTripWithWrap) {
  for (int order = 1; order <= 3; ++order) {
    // Lengths 2 and 4 are shorter than the six taps of order 3, so there the taps wrap around more
    // than once or overlap themselves.
    for (size_t n : {2u, 4u, 8u, 64u, 256u}) {
      SCOPED_TRACE(order);
      SCOPED_TRACE(n);
      wl_->SetOrder(order);
      const auto x = RandomSignal(n, static_cast<unsigned>(order * 1000 + n));
      Load(x);
      // 256 values allow only 8 halvings, so 20 asks for every level there is, and the inverse
      // with 20 undoes them all.
      wl_->Transform(20);
      // An orthogonal transform keeps the energy.
      Ext e0 = 0, e1 = 0;
      for (size_t i = 0; i < n; ++i) {
        e0 += static_cast<Ext>(x[i]) * x[i];
        e1 += static_cast<Ext>(wl_->GetDataVal(static_cast<int32_t>(i + 1))) *
              wl_->GetDataVal(static_cast<int32_t>(i + 1));
      }
      EXPECT_NEAR(static_cast<double>(e1), static_cast<double>(e0), 1e-12 * static_cast<double>(e0));
      wl_->InverseTransform(20);
      const auto back = Values();
      for (size_t i = 0; i < n; ++i) ASSERT_NEAR(back[i], x[i], 1e-14) << i;
    }
  }
}

TEST_F(Wavelet, InverseStartsAtTheCoarsestLevel) {
  const auto x = RandomSignal(16, 5);
  Load(x);
  wl_->Transform(1);
  // One inverse level acts on the coarsest block, the first two values, and not on the level of
  // length 16 that Transform(1) ran. The counts of both calls therefore match only when each
  // covers all levels.
  wl_->InverseTransform(1);
  const auto wrong = Values();
  double maxDiff = 0;
  for (size_t i = 0; i < x.size(); ++i) maxDiff = std::max(maxDiff, std::fabs(wrong[i] - x[i]));
  EXPECT_GT(maxDiff, 1e-3);
  // Values past the first two are still the transform's detail coefficients.
  Load(x);
  wl_->Transform(1);
  const auto level1 = Values();
  for (size_t i = 2; i < 16; ++i) EXPECT_EQ(wrong[i], level1[i]);

  // A partial forward run is undone level by level in the reverse order.
  Load(x);
  wl_->Transform(2);
  // Transform(2) ran lengths 16 and then 8. Length 8 must be undone first, because the step of
  // length 16 needs its eight approximations restored.
  wl_->PartialWLT(8, 0, true);
  wl_->PartialWLT(16, 0, true);
  const auto back = Values();
  for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(back[i], x[i], 1e-14) << i;
}

TEST_F(Wavelet, LevelsBelowOneCountAsOne) {
  const auto x = RandomSignal(8, 9);
  Load(x);
  wl_->Transform(1);
  const auto one = Values();
  for (int32_t levels : {0, -3}) {
    Load(x);
    wl_->Transform(levels);
    EXPECT_EQ(Values(), one);
  }
  // Levels limit the forward run: two levels leave the second half of the
  // first level untouched.
  Load(x);
  wl_->Transform(2);
  const auto two = Values();
  for (size_t i = 4; i < 8; ++i) EXPECT_EQ(two[i], one[i]);
  // Shows that the second level really ran, as the equality above would also hold if it had been
  // skipped.
  EXPECT_NE(two[0], one[0]);
}

TEST_F(Wavelet, SignalExtensionModes) {
  const auto h = ScalingFilter(2), g = WaveletFilter(2);
  const std::vector<double> x{1, 2, 3, 4, 5, 6, 7, 8};
  // With order 2 the first output reads 0-based positions -2 to 1, so its first two taps fall
  // before the signal. Wrap reads 7 and 8 from the end, while symmetric mirrors with the edge
  // value repeated and reads 2 and 1.
  const struct {
    orvo::TWLSigExtMode mode;
    Ext xm2, xm1;  // what the taps at positions -2 and -1 read
    bool present;
  } cases[] = {
      {orvo::wseWrap, 7, 8, true}, {orvo::wseZeroPad, 0, 0, false}, {orvo::wseSymmetric, 2, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    wl_->SetSigExtMode(c.mode);
    Load(x);
    wl_->SingleStep(false);
    const Ext a0 = (c.present ? h[0] * c.xm2 + h[1] * c.xm1 : 0) + h[2] * 1 + h[3] * 2;
    const Ext d0 = (c.present ? g[0] * c.xm2 + g[1] * c.xm1 : 0) + g[2] * 1 + g[3] * 2;
    EXPECT_NEAR(wl_->GetDataVal(1), static_cast<double>(a0), 1e-15);
    EXPECT_NEAR(wl_->GetDataVal(5), static_cast<double>(d0), 1e-15);
    // Inside the signal the modes agree.
    const Ext a1 = h[0] * 1 + h[1] * 2 + h[2] * 3 + h[3] * 4;
    EXPECT_NEAR(wl_->GetDataVal(2), static_cast<double>(a1), 1e-15);
  }
  // Only wrap makes the inverse exact; zero padding loses the left edge.
  wl_->SetSigExtMode(orvo::wseZeroPad);
  Load(x);
  wl_->Transform(20);
  wl_->InverseTransform(20);
  double maxDiff = 0;
  for (size_t i = 0; i < x.size(); ++i)
    maxDiff = std::max(maxDiff, std::fabs(wl_->GetDataVal(static_cast<int32_t>(i + 1)) - x[i]));
  EXPECT_GT(maxDiff, 1e-3);
}

TEST_F(Wavelet, PartialLevelOnABlock) {
  const std::vector<double> x{1, -2, 3, 5, 8, -13, 21, 34};
  Load(x);
  // The start is a 0-based offset, so length 4 at 4 covers positions 5..8. The block wraps onto
  // its own values, which is why it must equal a separate signal of four values exactly.
  wl_->PartialWLT(4, 4, false);
  TWavelet1D block(nullptr);
  block.SetNumData(4);
  for (int p = 1; p <= 4; ++p) block.SetDataVal(p, x[static_cast<size_t>(p + 3)]);
  block.SingleStep(false);
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(wl_->GetDataVal(p), x[static_cast<size_t>(p - 1)]);
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(wl_->GetDataVal(p + 4), block.GetDataVal(p));
}

TEST_F(Wavelet, PartialLevelIgnoresBadArguments) {
  const std::vector<double> x{1, -2, 3, 5, 8, -13, 21, 34};
  Load(x);
  // A level needs a power of 2 of at least 2 that lies wholly inside the eight values; 4 at 5
  // would end at 9. The last case would overflow 32 bits if start and length were simply added.
  const struct {
    int32_t length, start;
  } cases[] = {{1, 0},
               {0, 0},
               {-4, 0},
               {3, 0},
               {6, 0},
               {4, -1},
               {4, 5},
               {16, 0},
               {8, 1},
               {std::numeric_limits<int32_t>::max(), 0},
               {4, std::numeric_limits<int32_t>::max()}};
  for (const auto& c : cases) {
    wl_->PartialWLT(c.length, c.start, false);
    wl_->PartialWLT(c.length, c.start, true);
    EXPECT_EQ(Values(), x) << c.length << " " << c.start;
  }
}

TEST_F(Wavelet, TinySignals) {
  // A single value cannot be halved, so all three calls leave it exactly as it was.
  wl_->SetNumData(1);
  wl_->SetDataVal(1, 3.0);
  wl_->Transform(5);
  wl_->InverseTransform(5);
  wl_->SingleStep(false);
  EXPECT_EQ(wl_->GetDataVal(1), 3.0);
  // Two values with six taps: every tap wraps, the level stays orthogonal.
  wl_->SetOrder(3);
  Load({3.0, -1.0});
  wl_->Transform(1);
  // The even and the odd taps each sum to 1 / sqrt 2, so the approximation is (3 - 1) / sqrt 2.
  // The detail is checked by size only, and the energy 2 + 8 matches 9 + 1.
  EXPECT_NEAR(wl_->GetDataVal(1), 2.0 / std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(std::fabs(wl_->GetDataVal(2)), 4.0 / std::sqrt(2.0), 1e-15);
  wl_->InverseTransform(1);
  EXPECT_NEAR(wl_->GetDataVal(1), 3.0, 1e-15);
  EXPECT_NEAR(wl_->GetDataVal(2), -1.0, 1e-15);
}

}  // namespace
