// Distributions and special functions of the statistics module.
//
// Reference values come from tools/statis_distrib_reference.py (mpmath at 50
// digits, Python's math module, exact rational arithmetic) and from worked
// examples; none is output of the library. Tolerances follow the accuracy of
// the algorithms: the series and continued fractions of the incomplete gamma
// and beta functions stop at a relative change of 1e-8 and LnGamma carries an
// absolute error of about 2e-10, so the functions built on them are checked
// to 3e-8 relative, the densities to 1e-9 relative, LnGamma to 3e-10 absolute.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "numerics/analysis/Orvo_statis.h"
#include "platform/rtl_math.h"
#include "tests/numerics/analysis/statis_distrib_reference.h"

namespace {

using namespace orvo;
namespace ref = statis_ref;

constexpr double kIncompleteTol = 3e-8;  // relative: 1e-8 stop tests plus LnGamma
constexpr double kDensityTol = 1e-9;     // relative: LnGamma terms only

double Rel(double actual, double expected) {
  return expected == 0.0 ? std::fabs(actual) : std::fabs(actual - expected) / std::fabs(expected);
}

#define EXPECT_REL(actual, expected, tol) \
  EXPECT_LE(Rel((actual), (expected)), (tol)) << "actual " << (actual) << ", expected " << (expected)

template <class E>
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message;
  }
  return "<no exception>";
}

// ---------------------------------------------------------------- shared types

TEST(StatisTypes, SignificanceLevelTables) {
  EXPECT_EQ(sizeof(TSignifLevel), 1u);
  EXPECT_EQ(sizeof(TSignifLevelEx), 1u);
  const double levels[] = {0.2, 0.15, 0.1, 0.05, 0.01};
  for (int i = Dot20; i <= Dot01; ++i) EXPECT_EQ(NUMERICSIGNIFLEVEL[i], levels[i]);
  const double levelsEx[] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5};
  for (int i = Dot001; i <= Dot500; ++i) EXPECT_EQ(NUMERICSIGLEVEL[i], levelsEx[i]);
  EXPECT_EQ(NUMERICSIGNIFLEVEL[Dot05], 0.05);
  EXPECT_EQ(NUMERICSIGLEVEL[Dot200], 0.2);
}

// ------------------------------------------------- normal distribution and erf

TEST(StatisNormal, IntegralAgainstReference) {
  for (const auto& c : ref::kNormalIntegral) EXPECT_REL(nDistriIntegral(c.x), c.value, kIncompleteTol);
  EXPECT_EQ(nDistriIntegral(0.0), 0.5);
  EXPECT_NEAR(nDistriIntegral(1.96), 0.975, 3e-6);
}

TEST(StatisNormal, FarLowerTailKeepsItsRelativeAccuracy) {
  // The lower tail comes from the complementary gamma function, not from
  // 1 - P, which would give 0 far below -9.
  const double p = nDistriIntegral(-37.5);
  EXPECT_GT(p, 0.0);
  EXPECT_REL(p, 4.605353009581955e-308, kIncompleteTol);
}

TEST(StatisNormal, DensityAgainstReference) {
  for (const auto& c : ref::kNormalDensity) EXPECT_REL(nDistriDensity(c.x), c.value, 4e-16);
  EXPECT_EQ(nDistriDensity(-40.0), 0.0);  // underflows quietly
}

TEST(StatisNormal, QuantileAgainstReference) {
  // The bisection stops when |P - p| / p < 1e-8; with the error of the
  // integral itself, x is right to about 2e-8 p / density(x).
  for (const auto& c : ref::kNormalQuantile) {
    const double tol = 2e-8 * c.x / nDistriDensity(c.value) + 1e-15;
    EXPECT_NEAR(nDistriQuantile(c.x), c.value, tol) << "p = " << c.x;
  }
  EXPECT_NEAR(nDistriQuantile(0.975), 1.96, 5e-5);
}

TEST(StatisNormal, QuantileOutsideTheOpenIntervalIsZero) {
  for (double p : {0.0, -0.5, 1.0, 1.5, -std::numeric_limits<double>::infinity()})
    EXPECT_EQ(nDistriQuantile(p), 0.0) << p;
  // The smallest positive double still gives an answer (the halvings are
  // bounded where the integral can no longer resolve p).
  const double x = nDistriQuantile(std::numeric_limits<double>::denorm_min());
  EXPECT_LT(x, -38.0);
  EXPECT_GT(x, -39.0);
}

TEST(StatisNormal, ErfAgainstReferenceAndOdd) {
  for (const auto& c : ref::kErf) {
    EXPECT_REL(Erf(c.x), c.value, kIncompleteTol);
    EXPECT_EQ(Erf(-c.x), -Erf(c.x));
    EXPECT_REL(Erf(c.x), std::erf(c.x), kIncompleteTol);
  }
  EXPECT_EQ(Erf(0.0), 0.0);
}

TEST(StatisNormal, ErfApproxWithinItsBound) {
  // The approximation of erfc has a fractional error below 1.2e-7, so
  // ErfApprox is within 1.2e-7 erfc(|x|) of erf.
  for (double x = -6.0; x <= 6.0; x += 0.125) {
    const double bound = 1.2e-7 * std::erfc(std::fabs(x)) + 4e-16;
    EXPECT_NEAR(ErfApprox(x), std::erf(x), bound) << "x = " << x;
  }
  EXPECT_NEAR(ErfApprox(0.0), 0.0, 1.2e-7);
}

// ------------------------------------------------------- gamma and beta family

TEST(StatisGamma, IncompleteGammaAgainstReference) {
  // Both the series (x < a + 1) and the continued fraction are among the cases.
  for (const auto& c : ref::kIncGamma)
    EXPECT_REL(IncompleteGamma(c.x, c.a), c.value, kIncompleteTol) << c.x << ", " << c.a;
  EXPECT_REL(IncompleteGamma(1.0, 1.0), 1.0 - std::exp(-1.0), kIncompleteTol);
}

TEST(StatisGamma, IncompleteGammaOutsideTheDomain) {
  EXPECT_EQ(IncompleteGamma(0.0, 2.0), 0.0);
  EXPECT_EQ(IncompleteGamma(-1.0, 2.0), 0.0);
  EXPECT_EQ(IncompleteGamma(1.0, 0.0), 0.0);
  EXPECT_EQ(IncompleteGamma(1.0, -3.0), 0.0);
}

TEST(StatisGamma, LnGammaAgainstLgamma) {
  for (const auto& c : ref::kLnGamma) {
    const double tol = 3e-10 + 1e-15 * std::fabs(c.value);
    EXPECT_NEAR(LnGamma(c.x), c.value, tol) << "x = " << c.x;
    EXPECT_NEAR(LnGamma(c.x), std::lgamma(c.x), tol) << "x = " << c.x;
  }
  EXPECT_NEAR(LnGamma(1.0), 0.0, 1e-9);
  EXPECT_NEAR(LnGamma(2.0), 0.0, 1e-9);
  EXPECT_EQ(LnGamma(0.0), 0.0);
  EXPECT_EQ(LnGamma(-2.5), 0.0);
}

TEST(StatisGamma, LnBeta) {
  const double cases[][2] = {{0.5, 0.5}, {2.0, 3.0}, {10.0, 0.25}, {100.0, 200.0}};
  for (const auto& c : cases)
    EXPECT_NEAR(LnBeta(c[0], c[1]), std::lgamma(c[0]) + std::lgamma(c[1]) - std::lgamma(c[0] + c[1]), 1e-9);
  EXPECT_EQ(LnBeta(-1.0, 2.0), 0.0);
  EXPECT_EQ(LnBeta(2.0, -0.5), 0.0);
}

TEST(StatisBeta, IncompleteBetaAgainstReference) {
  for (const auto& c : ref::kIncBeta)
    EXPECT_REL(IncompleteBeta(c.x, c.a, c.b), c.value, kIncompleteTol) << c.x << ", " << c.a << ", " << c.b;
  EXPECT_NEAR(IncompleteBeta(0.5, 2.0, 2.0), 0.5, 1e-9);
}

TEST(StatisBeta, IncompleteBetaEndsAndSymmetry) {
  EXPECT_EQ(IncompleteBeta(0.0, 2.0, 3.0), 0.0);
  EXPECT_EQ(IncompleteBeta(1.0, 2.0, 3.0), 1.0);
  EXPECT_EQ(IncompleteBeta(-0.1, 2.0, 3.0), 0.0);
  EXPECT_EQ(IncompleteBeta(1.1, 2.0, 3.0), 1.0);
  for (double x : {0.05, 0.3, 0.62, 0.97})
    EXPECT_NEAR(IncompleteBeta(x, 2.5, 4.0), 1.0 - IncompleteBeta(1.0 - x, 4.0, 2.5), 3e-8);
}

TEST(StatisBinom, BinomCoeffAgainstPascalsTriangle) {
  // Exact coefficients by addition; C(34, 17) is the first beyond 2147483647.
  std::vector<std::vector<int64_t>> c(35);
  for (int n = 0; n <= 34; ++n) {
    c[n].assign(n + 1, 1);
    for (int k = 1; k < n; ++k) c[n][k] = c[n - 1][k - 1] + c[n - 1][k];
  }
  for (int n = 0; n <= 34; ++n)
    for (int k = 0; k <= n; ++k) {
      const int64_t expected = c[n][k] > 2147483647 ? -1 : c[n][k];
      EXPECT_EQ(BinomCoeff(n, k), expected) << "C(" << n << ", " << k << ")";
      EXPECT_NEAR(LnBinomCoeff(n, k), std::log(static_cast<double>(c[n][k])), 1e-9);
    }
  // Larger n, as far as the coefficients fit: C(n, k) = C(n, k-1) (n-k+1) / k
  // is exact in 64 bits there.
  for (int32_t n = 35; n <= 3000; ++n) {
    int64_t exact = 1;
    for (int32_t k = 1; k <= n; ++k) {
      exact = exact * (n - k + 1) / k;
      if (exact > 2147483647) {
        EXPECT_EQ(BinomCoeff(n, k), -1) << "C(" << n << ", " << k << ")";
        break;
      }
      ASSERT_EQ(BinomCoeff(n, k), exact) << "C(" << n << ", " << k << ")";
    }
  }
  EXPECT_EQ(BinomCoeff(5, 2), 10);
  EXPECT_EQ(BinomCoeff(40, 20), -1);
  EXPECT_EQ(BinomCoeff(2147483647, 1073741823), -1);  // exp overflows: still -1
}

TEST(StatisBinom, InvalidArguments) {
  EXPECT_EQ(BinomCoeff(2, 5), 0);
  EXPECT_EQ(BinomCoeff(-1, 0), 0);
  EXPECT_EQ(BinomCoeff(3, -1), 0);
  EXPECT_EQ(LnBinomCoeff(2, 5), -1.0);
  EXPECT_EQ(LnBinomCoeff(-1, 0), -1.0);
  EXPECT_EQ(LnBinomCoeff(3, -1), -1.0);
}

// ------------------------------------------ other densities and transformations

TEST(StatisDensities, Weibull) {
  struct Case {
    double x, shape, scale;
  };
  const Case cases[] = {{1.0, 1.0, 1.0}, {0.5, 2.0, 1.5}, {3.0, 0.7, 2.0}, {2.0, 5.0, 2.0}};
  for (const auto& c : cases) {
    const double expected = (c.shape / c.scale) * std::pow(c.x / c.scale, c.shape - 1.0) *
                            std::exp(-std::pow(c.x / c.scale, c.shape));
    EXPECT_REL(WeibullDensity(c.x, c.shape, c.scale), expected, 1e-14);
  }
  EXPECT_EQ(WeibullDensity(0.0, 2.0, 1.0), 0.0);
  EXPECT_EQ(WeibullDensity(-1.0, 2.0, 1.0), 0.0);
  EXPECT_EQ(WeibullDensity(1.0, 2.0, 0.0), 0.0);
  EXPECT_EQ(WeibullDensity(1.0, 2.0, -1.0), 0.0);
}

TEST(StatisDensities, HyperGeometric) {
  EXPECT_REL(HyperGeoDistriDensity(0.5, 10, 4, 2), 100.0 / 210.0, 3e-9);
  for (const auto& c : ref::kHyperGeo)
    EXPECT_REL(HyperGeoDistriDensity(c.p, c.npop, c.nsample, c.x), c.value, 3e-9);
  // Impossible counts: M = 5 successes of 10, sample 8 needs at least 3.
  EXPECT_EQ(HyperGeoDistriDensity(0.5, 10, 8, 2), 0.0);
  EXPECT_EQ(HyperGeoDistriDensity(0.5, 10, 4, 5), 0.0);
  EXPECT_EQ(HyperGeoDistriDensity(0.5, 10, 4, -1), 0.0);
  // M is rounded half to even: 0.25 * 10 = 2.5 gives 2 successes.
  EXPECT_EQ(HyperGeoDistriDensity(0.25, 10, 3, 3), 0.0);
  EXPECT_GT(HyperGeoDistriDensity(0.25, 10, 3, 2), 0.0);
}

TEST(StatisDensities, HyperGeometricChecksInOrder) {
  auto msg = [](double p, int32_t npop, int32_t nsample) {
    return MessageOf<EOrvoStatisError>([&] { HyperGeoDistriDensity(p, npop, nsample, 0); });
  };
  EXPECT_EQ(msg(1.5, 0, 5), "HyperGeoDistriDensity: probability p must be between 0.0 and 1.0");
  EXPECT_EQ(msg(-0.1, 10, 5), "HyperGeoDistriDensity: probability p must be between 0.0 and 1.0");
  EXPECT_EQ(msg(0.5, 0, 5), "HyperGeoDistriDensity: npop must be greater than 0");
  EXPECT_EQ(msg(0.5, 4, 5), "HyperGeoDistriDensity: nsample must not be greater than npop");
  EXPECT_EQ(msg(0.5, 4, 0), "HyperGeoDistriDensity: nsample must not be less than 1");
}

TEST(StatisTransforms, FisherTransformAndInverse) {
  for (double r : {-0.99, -0.3, 0.0, 0.3, 0.75, 0.999999}) {
    EXPECT_REL(FisherTransform(r), std::atanh(r), 1e-15);
    EXPECT_NEAR(FisherTransformInv(FisherTransform(r)), r, 1e-15);
  }
  for (double z : {-30.0, -2.0, 0.0, 0.5, 19.0, 25.0, 1e6})
    EXPECT_NEAR(FisherTransformInv(z), std::tanh(z), 2e-16) << z;
  EXPECT_EQ(FisherTransformInv(-1e6), -1.0);
}

TEST(StatisTransforms, FisherTransformOutOfRangeRaises) {
  for (double r : {1.0, -1.0, 1.5, -7.0})
    EXPECT_EQ(MessageOf<EOrvoStatisError>([&] { FisherTransform(r); }),
              "FisherTransform: argument out of range")
        << r;
}

TEST(StatisTransforms, CalcFishQ) {
  EXPECT_REL(CalcFishQ(1.0, 3.0, 0.0, 0.0), 4.0 / 1e-6, 1e-15);
  EXPECT_REL(CalcFishQ(5.0, 2.0, 1.0, 2.0), 9.0 / 5.0, 1e-15);
  EXPECT_REL(CalcFishQ(0.0, 1.0, 0.0005, 0.0005), 1.0 / 1e-6, 1e-15);  // s = 5e-7 is raised
  EXPECT_EQ(CalcFishQ(2.0, 2.0, 1.0, 1.0), 0.0);
}

// ---------------------------------------------------------------- 2 x 2 tables

TEST(StatisContingency, PointProbability) {
  for (const auto& c : ref::kProb2x2) {
    double prob = -5.0;
    EXPECT_EQ(Prob2x2Contingency({{c.a, c.b}, {c.c, c.d}}, prob), 0);
    EXPECT_REL(prob, c.prob, 1e-10) << c.a << " " << c.b << " " << c.c << " " << c.d;
  }
}

TEST(StatisContingency, StatusCodes) {
  struct Case {
    TInt2DArray table;
    int32_t status;
  };
  const Case cases[] = {
      {{}, -1},
      {{{1, 2}}, -1},
      {{{1, 2}, {3, 4}, {5, 6}}, -1},
      {{{1, 2, 3}, {3, 4, 5}}, -1},
      {{{1, 2}, {3}}, -1},        // ragged
      {{{1, 2}, {3, 4, 5}}, -1},  // ragged
      {{{1, -1}, {0, 1}}, -3},
      {{{600, 0}, {0, 401}}, -2},  // n = 1001
      {{{2000, -1}, {0, 0}}, -3},  // -3 wins over -2
      {{{2147483647, 2147483647}, {2147483647, 2147483647}}, -2},
  };
  for (const auto& c : cases) {
    double prob = 7.0;
    EXPECT_EQ(Prob2x2Contingency(c.table, prob), c.status);
    EXPECT_EQ(prob, 0.0);
  }
  double prob = 0.0;
  EXPECT_EQ(Prob2x2Contingency({{500, 0}, {0, 500}}, prob), 0);  // n = 1000 is allowed
  EXPECT_GT(prob, 0.0);
}

// ----------------------------------------------------- Kolmogorov-Smirnov

TEST(StatisKS, PValueExactBranch) {
  // 1 - v loses digits when the p-value is small, so the tolerance is absolute.
  for (const auto& c : ref::kKSPValueExact)
    EXPECT_NEAR(KSPValue(c.n, c.d), c.value, 1e-13 + 1e-12 * c.value) << c.n << ", " << c.d;
  // n = 1: D = max(U, 1 - U), P(D >= d) = 2 (1 - d) for d in [0.5, 1].
  for (double d : {0.5, 0.55, 0.7, 0.99}) EXPECT_NEAR(KSPValue(1, d), 2.0 * (1.0 - d), 1e-15);
  // Marsaglia, Tsang and Wang's example: K(10, 0.274) = 0.6284796154565043.
  EXPECT_NEAR(KSPValue(10, 0.274), 1.0 - 0.6284796154565043, 1e-15);
}

TEST(StatisKS, PValueAsymptoticBranch) {
  // s = n d^2 > 7.24, or s > 3.76 with n > 99: the asymptotic formula.
  for (const auto& c : ref::kKSPValueAsymptoticFormula)
    EXPECT_REL(KSPValue(c.n, c.d), c.value, 1e-14) << c.n << ", " << c.d;
  // Where it is a good approximation it agrees with the exact value.
  EXPECT_REL(KSPValue(200, 0.14), 0.0006986150564248224, 1e-3);
  EXPECT_REL(KSPValue(100, 0.3), 1.7719869892662917e-08, 0.15);
}

TEST(StatisKS, PValueEdges) {
  EXPECT_EQ(KSPValue(10, 0.0), 1.0);
  EXPECT_EQ(KSPValue(10, -0.3), 1.0);
  EXPECT_EQ(KSPValue(0, 0.3), -1.0);
  EXPECT_EQ(KSPValue(-5, 0.3), -1.0);
  EXPECT_NEAR(KSPValue(1, 1.0), 0.0, 1e-15);
  EXPECT_NEAR(KSPValue(2, 1.2), 0.0, 1e-15);
  EXPECT_NEAR(KSPValue(5, 0.05), 1.0, 1e-15);  // below the smallest possible D_5 = 0.1
}

TEST(StatisKS, CriticalValueTable) {
  EXPECT_EQ(KolmogSmir1SampleTestStat(1, Dot20), 0.900);
  EXPECT_EQ(KolmogSmir1SampleTestStat(1, Dot01), 0.995);
  EXPECT_EQ(KolmogSmir1SampleTestStat(7, Dot10), 0.438);
  EXPECT_EQ(KolmogSmir1SampleTestStat(13, Dot15), 0.302);
  EXPECT_EQ(KolmogSmir1SampleTestStat(20, Dot05), 0.294);
  EXPECT_EQ(KolmogSmir1SampleTestStat(20, Dot01), 0.356);
  EXPECT_NEAR(KolmogSmir1SampleTestStat(25, Dot05), 0.2716, 1e-15);
  EXPECT_NEAR(KolmogSmir1SampleTestStat(21, Dot20), 1.073 / std::sqrt(21.0), 1e-15);
  EXPECT_NEAR(KolmogSmir1SampleTestStat(100, Dot01), 0.1628, 1e-15);
  // Each tabulated value is close to the exact critical value.
  const double levels[] = {0.2, 0.15, 0.1, 0.05, 0.01};
  for (int32_t n : {1, 4, 9, 16, 20})
    for (int lv = Dot20; lv <= Dot01; ++lv)
      EXPECT_NEAR(KSPValue(n, KolmogSmir1SampleTestStat(n, static_cast<TSignifLevel>(lv))), levels[lv], 0.006)
          << n << ", " << lv;
}

TEST(StatisKS, CriticalValueInvalidArguments) {
  EXPECT_EQ(KolmogSmir1SampleTestStat(10, static_cast<TSignifLevel>(5)), -1.0);
  EXPECT_EQ(KolmogSmir1SampleTestStat(30, static_cast<TSignifLevel>(200)), -1.0);
  EXPECT_EQ(KolmogSmir1SampleTestStat(0, Dot05), -1.0);
  EXPECT_EQ(KolmogSmir1SampleTestStat(-4, Dot05), -1.0);
  EXPECT_EQ(KSQuantile(0, Dot05), -1.0);
  EXPECT_EQ(KSQuantile(10, static_cast<TSignifLevel>(9)), -1.0);
}

TEST(StatisKS, QuantileMeetsTheLevel) {
  for (const auto& c : ref::kKSQuantileExact) {
    const auto level = static_cast<TSignifLevel>(c.level);
    const double D = KSQuantile(c.n, level);
    EXPECT_NEAR(KSPValue(c.n, D), NUMERICSIGNIFLEVEL[level], 1e-4) << c.n << ", " << c.level;
    EXPECT_NEAR(D, c.d, c.tol) << c.n << ", " << c.level;
  }
}

// ---------------------------------------------------------------- Lilliefors

TEST(StatisLilliefors, PValue) {
  for (const auto& c : ref::kLillieforsPValue)
    EXPECT_REL(LillieforsPValue(c.n, c.d), c.value, 1e-14) << c.n << ", " << c.d;
  EXPECT_EQ(LillieforsPValue(5, 0.3), -1.0);
  EXPECT_EQ(LillieforsPValue(-3, 0.3), -1.0);
  EXPECT_EQ(LillieforsPValue(10, 0.0), 1.0);  // positive exponent capped at 0
}

TEST(StatisLilliefors, Quantile) {
  for (const auto& c : ref::kLillieforsQuantile)
    EXPECT_REL(LillieforsQuantile(c.n, c.alpha), c.value, 1e-14) << c.n << ", " << c.alpha;
  // Two independent approximations of the same distribution roughly agree.
  for (int32_t n : {10, 30, 80})
    EXPECT_NEAR(LillieforsPValue(n, LillieforsQuantile(n, 0.05)), 0.05, 0.005) << n;
  EXPECT_THROW(LillieforsQuantile(-100, 0.05), rtl::EMathError);
}

// ------------------------------------------------ Student t, chi-square and F

TEST(StatisTDistribution, IntegralQuantileDensity) {
  for (const auto& c : ref::kTIntegral)
    EXPECT_REL(tDistriIntegral(c.x, c.df), c.value, kIncompleteTol) << c.x << ", " << c.df;
  for (const auto& c : ref::kTQuantile)
    EXPECT_REL(tDistriQuantile(c.x, c.df), c.value, kIncompleteTol) << c.x << ", " << c.df;
  for (const auto& c : ref::kTDensity)
    EXPECT_REL(tDistriDensity(c.x, c.df), c.value, kDensityTol) << c.x << ", " << c.df;
  // df = 1 is the Cauchy distribution.
  for (double t : {-3.0, 0.4, 7.0})
    EXPECT_REL(tDistriIntegral(t, 1), 0.5 + std::atan(t) / 3.14159265358979323846, kIncompleteTol);
  EXPECT_EQ(tDistriQuantile(0.5, 5), 0.0);
  EXPECT_NEAR(tDistriIntegral(tDistriQuantile(0.9, 6), 6), 0.9, 3e-8);
}

TEST(StatisTDistribution, InvalidArguments) {
  EXPECT_EQ(tDistriIntegral(1.0, 0), -1.0);
  EXPECT_EQ(tDistriDensity(1.0, 0), 0.0);
  for (double p : {0.0, 1.0, -1.0, 2.0}) EXPECT_EQ(tDistriQuantile(p, 4), 0.0);
  EXPECT_EQ(tDistriQuantile(0.9, 0), 0.0);
}

TEST(StatisChi2Distribution, IntegralAndDensity) {
  for (const auto& c : ref::kChi2Integral)
    EXPECT_REL(Chi2DistriIntegral(c.x, c.df), c.value, kIncompleteTol) << c.x << ", " << c.df;
  for (const auto& c : ref::kChi2Density)
    EXPECT_REL(Chi2DistriDensity(c.x, c.df), c.value, kDensityTol) << c.x << ", " << c.df;
  // df = 2 is the exponential distribution with mean 2.
  EXPECT_REL(Chi2DistriIntegral(3.0, 2), 1.0 - std::exp(-1.5), kIncompleteTol);
  EXPECT_EQ(Chi2DistriIntegral(0.0, 3), 0.0);
  EXPECT_EQ(Chi2DistriIntegral(-1.0, 3), 0.0);
  EXPECT_EQ(Chi2DistriIntegral(1.0, 0), -1.0);
  EXPECT_EQ(Chi2DistriDensity(0.0, 2), 0.0);
  EXPECT_EQ(Chi2DistriDensity(-1.0, 2), 0.0);
  EXPECT_EQ(Chi2DistriDensity(1.0, 0), 0.0);
}

TEST(StatisFDistribution, IntegralAndDensity) {
  for (const auto& c : ref::kFIntegral)
    EXPECT_REL(FDistriIntegral(c.x, c.df1, c.df2), c.value, kIncompleteTol) << c.x;
  for (const auto& c : ref::kFDensity)
    EXPECT_REL(FDistriDensity(c.x, c.df1, c.df2), c.value, kDensityTol) << c.x;
  // F(1, n) is the square of t(n).
  EXPECT_NEAR(FDistriIntegral(4.0, 1, 7), 2.0 * tDistriIntegral(2.0, 7) - 1.0, 3e-8);
  EXPECT_EQ(FDistriIntegral(0.0, 2, 3), 0.0);
  EXPECT_EQ(FDistriIntegral(-1.0, 2, 3), 0.0);
  EXPECT_EQ(FDistriIntegral(1.0, 0, 3), -1.0);
  EXPECT_EQ(FDistriIntegral(1.0, 3, 0), -1.0);
  EXPECT_EQ(FDistriDensity(0.0, 2, 3), 0.0);
  EXPECT_EQ(FDistriDensity(1.0, 0, 3), 0.0);
}

// ---------------------------------------------------- mean and sample variance

TEST(StatisMeanVar, ArrayAndColumn) {
  double mean = -1.0, var = -1.0;
  // 1e9 + {4, 7, 13, 16}: mean 1e9 + 10, variance 90 / 3 = 30 (the offset
  // shows a one-pass formula's cancellation).
  EXPECT_EQ(MeanVarOfArray(TDoubleArray{1e9 + 4, 1e9 + 7, 1e9 + 13, 1e9 + 16}, mean, var), 0);
  EXPECT_EQ(mean, 1e9 + 10);
  EXPECT_EQ(var, 30.0);
  EXPECT_EQ(MeanVarOfArray(TDoubleArray{2.5}, mean, var), 0);
  EXPECT_EQ(mean, 2.5);
  EXPECT_EQ(var, 0.0);

  const TDouble2DArray data = {{1.0, 2.0, 3.0, 100.0}, {5.0, 5.0}};
  EXPECT_EQ(MeanVarOfArray(data, 0, 3, mean, var), 0);
  EXPECT_EQ(mean, 2.0);
  EXPECT_EQ(var, 1.0);
  EXPECT_EQ(MeanVarOfArray(data, 1, 2, mean, var), 0);
  EXPECT_EQ(mean, 5.0);
  EXPECT_EQ(var, 0.0);
}

TEST(StatisMeanVar, StatusCodes) {
  const TDouble2DArray data = {{1.0, 2.0, 3.0}, {5.0, 5.0}};
  struct Case {
    int32_t col, num, status;
  };
  const Case cases[] = {{0, 0, -1}, {0, -2, -1}, {2, 1, -2}, {-1, 1, -2}, {1, 3, -2}, {0, 4, -2}};
  for (const auto& c : cases) {
    double mean = 9.0, var = 9.0;
    EXPECT_EQ(MeanVarOfArray(data, c.col, c.num, mean, var), c.status) << c.col << ", " << c.num;
    EXPECT_EQ(mean, 0.0);
    EXPECT_EQ(var, 0.0);
  }
  double mean = 9.0, var = 9.0;
  EXPECT_EQ(MeanVarOfArray(TDoubleArray{}, mean, var), -1);
  EXPECT_EQ(mean, 0.0);
  EXPECT_EQ(var, 0.0);
}

TEST(StatisMeanVar, VarianceBeyondDoubleOverflows) {
  // Mean 0; the squares sum to 2 * 1.7e308^2 (about 5.8e616), which only the
  // rounding of the variance to double overflows.
  volatile double big = 1.7e308;
  double mean = 9.0, var = 9.0;
  EXPECT_THROW(MeanVarOfArray(TDoubleArray{big, -big}, mean, var), rtl::EOverflow);
  EXPECT_EQ(mean, 0.0);
  EXPECT_EQ(var, 0.0);
}

// ---------------------------------------------------- floating-point faults

TEST(StatisFaults, NaNArgumentsRaiseInvalidOp) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::function<void()> calls[] = {
      [&] { nDistriDensity(nan); },
      [&] { nDistriIntegral(nan); },
      [&] { nDistriQuantile(nan); },
      [&] { Erf(nan); },
      [&] { ErfApprox(nan); },
      [&] { IncompleteGamma(nan, 1.0); },
      [&] { IncompleteGamma(1.0, nan); },
      [&] { LnGamma(nan); },
      [&] { IncompleteBeta(0.5, nan, 1.0); },
      [&] { LnBeta(nan, 1.0); },
      [&] { WeibullDensity(1.0, nan, 1.0); },
      [&] { HyperGeoDistriDensity(nan, 10, 3, 1); },
      [&] { FisherTransform(nan); },
      [&] { FisherTransformInv(nan); },
      [&] { CalcFishQ(1.0, nan, 1.0, 1.0); },
      [&] { KSPValue(10, nan); },
      [&] { LillieforsPValue(10, nan); },
      [&] { LillieforsQuantile(10, nan); },
      [&] { tDistriIntegral(nan, 3); },
      [&] { tDistriQuantile(nan, 3); },
      [&] { Chi2DistriIntegral(nan, 3); },
      [&] { FDistriDensity(nan, 3, 4); },
  };
  for (size_t i = 0; i < std::size(calls); ++i) EXPECT_THROW(calls[i](), rtl::EInvalidOp) << i;
}

TEST(StatisFaults, InfiniteShapeEndsAndFaults) {
  // The series would never end on an infinite a; it stops and the invalid
  // result surfaces.
  EXPECT_THROW(IncompleteGamma(1.0, std::numeric_limits<double>::infinity()), rtl::EMathError);
  // A zero shape of the beta function divides by zero.
  EXPECT_THROW(IncompleteBeta(0.1, 0.0, 1.0), rtl::EMathError);
  // ln Gamma beyond the double range overflows.
  EXPECT_THROW(LnGamma(1e307), rtl::EOverflow);
}

TEST(StatisFaults, CallerFlagsAreLeftAlone) {
  // A routine's own quiet overflow (BinomCoeff of a huge n) does not reach
  // the caller's floating-point flags.
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(BinomCoeff(2147483647, 1073741823), -1);
  EXPECT_EQ(nDistriDensity(-40.0), 0.0);
  EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO), 0);
}

}  // namespace
