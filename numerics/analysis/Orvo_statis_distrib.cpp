// Probability distributions and special functions of the statistics module:
// normal distribution and error function, incomplete gamma and beta
// functions, ln Gamma and binomial coefficients, Weibull and hypergeometric
// densities, Fisher's z and criterion, the 2 x 2 table probability, the
// Kolmogorov-Smirnov and Lilliefors distributions, Student t, chi-square and
// F distributions, and the mean and sample variance of arrays.
//
// Everything is computed in extended precision and returned as double. Each
// public routine opens a floating-point guard so that its own faults either
// surface as rtl::EMathError (Check) or stay inside it.
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>

#include "base/Orvo_univconst.h"
#include "numerics/analysis/Orvo_statis.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

using Ext = long double;

constexpr Ext kPi = 3.14159265358979323846264338327950288L;

// A NaN argument is an invalid operation; it is rejected up front because a
// comparison with a NaN faults or not depending on the instructions chosen,
// and some of the loops below would never end on one.
void RejectNaN(const rtl::TFPGuard& guard, std::initializer_list<double> args) {
  for (double v : args)
    if (std::isnan(v)) {
      std::feraiseexcept(FE_INVALID);
      guard.Check();
    }
}

// Rounds to double inside the guard, so that an overflow of the conversion
// is reported like any other fault, then checks.
double Finish(const rtl::TFPGuard& guard, Ext value) {
  return guard.Checked(static_cast<double>(value));
}

// ---- gamma function ----

Ext LnGammaX(Ext x) {
  if (x <= 0.0L) return 0.0L;
  static constexpr Ext c[6] = {76.18009173L,  -86.50532033L,  24.01409822L,
                               -1.231739516L, 0.00120858003L, -5.36382e-6L};
  Ext ser = 1.0L;
  for (int j = 0; j < 6; ++j) ser += c[j] / (x + static_cast<Ext>(j));
  return std::log(2.5066282746310007L * ser) + (x - 0.5L) * std::log(x + 4.5L) - (x + 4.5L);
}

// The regularised incomplete gamma function and its complement. The series
// gives P directly and Q as 1 - P; the continued fraction gives Q directly,
// so a small upper tail keeps its relative accuracy.
struct TGammaPQ {
  Ext p;
  Ext q;
};

TGammaPQ IncGammaPQ(Ext x, Ext a) {
  if (x <= 0.0L || a <= 0.0L) return {0.0L, 1.0L};
  const Ext f = std::exp(a * std::log(x) - x - LnGammaX(a));
  if (x < a + 1.0L) {
    Ext del = 1.0L / a;
    Ext sum = del;
    Ext ap = a;
    // del reaches 0 only for an infinite a; without that stop the loop would
    // never end there.
    do {
      ap += 1.0L;
      del = del * x / ap;
      sum += del;
    } while (!(std::fabs(del) < std::fabs(sum) * 1e-8L) && del != 0.0L);
    const Ext p = sum * f;
    return {p, 1.0L - p};
  }
  Ext a0 = 1.0L, a1 = x, b0 = 0.0L, b1 = 1.0L, fac = 1.0L, gold = 0.0L, g = 0.0L;
  for (int n = 1; n <= 99; ++n) {
    const Ext an = n;
    const Ext ana = an - a;
    a0 = (a1 + a0 * ana) * fac;
    b0 = (b1 + b0 * ana) * fac;
    a1 = x * a0 + an * fac * a1;
    b1 = x * b0 + an * fac * b1;
    if (a1 != 0.0L) {
      fac = 1.0L / a1;
      g = b1 * fac;
      if (std::fabs((g - gold) / g) < 1e-8L) break;
      gold = g;
    }
  }
  const Ext q = g * f;
  return {1.0L - q, q};
}

// ---- beta function ----

// Continued fraction for I_x(a, b) by the modified recurrence.
Ext BetaCF(Ext x, Ext a, Ext b) {
  Ext am = 1.0L, bm = 1.0L, az = 1.0L;
  Ext bz = 1.0L - (a + b) * x / (a + 1.0L);
  for (int m = 1; m <= 100; ++m) {
    const Ext em = m;
    const Ext tem = em + em;
    Ext d = em * (b - em) * x / ((a - 1.0L + tem) * (a + tem));
    const Ext ap = az + d * am;
    const Ext bp = bz + d * bm;
    d = -(a + em) * (a + b + em) * x / ((a + tem) * (a + 1.0L + tem));
    const Ext app = ap + d * az;
    const Ext bpp = bp + d * bz;
    const Ext aold = az;
    am = ap / bpp;
    bm = bp / bpp;
    az = app / bpp;
    bz = 1.0L;
    if (std::fabs(az - aold) < 1e-8L * std::fabs(az)) break;
  }
  return az;
}

Ext IncBetaX(Ext x, Ext a, Ext b) {
  if (x < 0.0L) return 0.0L;
  if (x > 1.0L) return 1.0L;
  const Ext bt =
      (x == 0.0L || x == 1.0L)
          ? 0.0L
          : std::exp(LnGammaX(a + b) - LnGammaX(a) - LnGammaX(b) + a * std::log(x) + b * std::log(1.0L - x));
  if (x < (a + 1.0L) / (a + b + 2.0L)) return BetaCF(x, a, b) * bt / a;
  return 1.0L - BetaCF(1.0L - x, b, a) * bt / b;
}

Ext LnBinomX(int32_t n, int32_t k) {
  return LnGammaX(static_cast<Ext>(n) + 1.0L) - LnGammaX(static_cast<Ext>(k) + 1.0L) -
         LnGammaX(static_cast<Ext>(n) - static_cast<Ext>(k) + 1.0L);
}

// ---- normal distribution ----

Ext NormIntegralX(Ext x) {
  const TGammaPQ g = IncGammaPQ(x * x / 2.0L, 0.5L);
  return x > 0.0L ? 0.5L * (1.0L + g.p) : 0.5L * g.q;
}

// ---- Student t ----

// P(T > t) for t >= 0.
Ext TUpperTailX(Ext t, int32_t DF) {
  const Ext df = DF;
  return 0.5L * IncBetaX(df / (df + t * t), df / 2.0L, 0.5L);
}

// ---- Kolmogorov-Smirnov ----

// Q := H^n with the decimal exponent e (the exponent of H is 0), by repeated
// squaring; Q is scaled by 1e-140 whenever its element (m div 2, m div 2)
// exceeds 1e140.
void MatrixPower(TMatrix& H, int32_t n, std::unique_ptr<TMatrix>& Q, int64_t& e) {
  if (n == 1) {
    Q = std::make_unique<TMatrix>(nullptr);
    Q->Clone(&H);
    e = 0;
    return;
  }
  MatrixPower(H, n / 2, Q, e);
  auto B = std::make_unique<TMatrix>(nullptr);
  Q->Multiply(Q.get(), B.get());
  const int64_t eB = 2 * e;
  if (n % 2 == 0) {
    Q = std::move(B);
    e = eB;
  } else {
    H.Multiply(B.get(), Q.get());
    e = eB;
  }
  const int32_t mid = H.NrOfRows() / 2;
  if (Q->GetVal(mid, mid) > 1e140) {
    Q->SMult(1e-140);
    e += 140;
  }
}

// 1 - K(n, d) by the matrix method; n >= 1, d > 0.
Ext KSPValueX(int32_t n, Ext d) {
  const Ext nn = n;
  const Ext s = d * d * nn;
  if (s > 7.24L || (s > 3.76L && n > 99))
    return 2.0L * std::exp(-(2.000071L + 0.331L / std::sqrt(nn) + 1.409L / nn) * s);

  const int32_t k = rtl::Trunc32(nn * d) + 1;
  const int32_t m = 2 * k - 1;
  const Ext h = static_cast<Ext>(k) - nn * d;
  // H(i, j), row i and column j from 1, is cell (j, i) of the matrix.
  TMatrix H(nullptr);
  H.Resize(m, m);
  const Ext corner = (2.0L * h - 1.0L > 0.0L) ? std::pow(2.0L * h - 1.0L, static_cast<Ext>(m)) : 0.0L;
  for (int32_t i = 1; i <= m; ++i)
    for (int32_t j = 1; j <= m; ++j) {
      Ext v = (i - j + 1 >= 0) ? 1.0L : 0.0L;
      if (j == 1) v -= std::pow(h, static_cast<Ext>(i));
      if (i == m) v -= std::pow(h, static_cast<Ext>(m - j + 1));
      if (i == m && j == 1) v += corner;
      // Division by (i - j + 1)!, as successive divisions so that large
      // factorials never overflow.
      for (int32_t g = 2; g <= i - j + 1; ++g) v /= static_cast<Ext>(g);
      H.SetVal(j, i, static_cast<double>(v));
    }

  std::unique_ptr<TMatrix> Q;
  int64_t e = 0;
  MatrixPower(H, n, Q, e);

  Ext v = Q->GetVal(k, k);
  for (int32_t i = 1; i <= n; ++i) {
    v = v * static_cast<Ext>(i) / nn;
    if (v < 1e-140L) {
      v *= 1e140L;
      e -= 140;
    }
  }
  v *= std::pow(10.0L, static_cast<Ext>(e));
  return 1.0L - v;
}

// Critical values of D_n for n = 1..20 at the levels .20, .15, .10, .05, .01.
constexpr double kKSTable[20][5] = {{0.900, 0.925, 0.950, 0.975, 0.995}, {0.684, 0.726, 0.776, 0.842, 0.929},
                                    {0.565, 0.597, 0.642, 0.708, 0.828}, {0.494, 0.525, 0.564, 0.624, 0.733},
                                    {0.446, 0.474, 0.510, 0.565, 0.669}, {0.410, 0.436, 0.470, 0.521, 0.618},
                                    {0.381, 0.405, 0.438, 0.486, 0.577}, {0.358, 0.381, 0.411, 0.457, 0.543},
                                    {0.339, 0.360, 0.388, 0.432, 0.514}, {0.322, 0.342, 0.368, 0.410, 0.490},
                                    {0.307, 0.326, 0.352, 0.391, 0.468}, {0.295, 0.313, 0.338, 0.375, 0.450},
                                    {0.284, 0.302, 0.325, 0.361, 0.433}, {0.274, 0.292, 0.314, 0.349, 0.418},
                                    {0.266, 0.283, 0.304, 0.338, 0.404}, {0.258, 0.274, 0.295, 0.328, 0.392},
                                    {0.250, 0.266, 0.286, 0.318, 0.381}, {0.244, 0.259, 0.278, 0.309, 0.371},
                                    {0.237, 0.252, 0.272, 0.301, 0.363}, {0.231, 0.246, 0.264, 0.294, 0.356}};
// c of the critical value c / sqrt(n) beyond the table.
constexpr double kKSAsymptotic[5] = {1.073, 1.138, 1.224, 1.358, 1.628};

// Coefficients of x^0..x^6 of the Lilliefors quantile polynomials.
constexpr double kLillieA[7] = {6.32207539843126, -17.1398870006148, 38.42812675101057, -45.93241384693391,
                                7.88697700041829, 29.79317711037858, -18.48090137098585};
constexpr double kLillieB[7] = {12.940399038404,  -53.458334259532,  186.923866119699, -410.582178349305,
                                517.377862566267, -343.581476222384, 92.123451358715};

// Mean and sample variance of n values read through at(i).
template <class At>
void MeanVarOf(size_t n, At&& at, double& Mean, double& Variance) {
  rtl::TFPGuard guard;
  Ext sum = 0.0L;
  for (size_t i = 0; i < n; ++i) sum += at(i);
  const Ext mean = sum / static_cast<Ext>(n);
  Ext sq = 0.0L;
  for (size_t i = 0; i < n; ++i) {
    const Ext dev = at(i) - mean;
    sq += dev * dev;
  }
  const auto m = rtl::FPBarrier(static_cast<double>(mean));
  const double v = n > 1 ? rtl::FPBarrier(static_cast<double>(sq / static_cast<Ext>(n - 1))) : 0.0;
  guard.Check();
  Mean = m;
  Variance = v;
}

}  // namespace

// ---- normal distribution and error function ----

double nDistriDensity(double x) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {x});
  const Ext xx = x;
  return Finish(guard, std::exp(-xx * xx / 2.0L) * 0.3989422804014327L);
}

double nDistriIntegral(double x) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {x});
  return Finish(guard, NormIntegralX(x));
}

double nDistriQuantile(double p) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {p});
  if (p <= 0.0 || p >= 1.0) return 0.0;
  const Ext pp = p;
  // q = max(p, 1 - p); its complement 1 - q is taken straight from p, which
  // keeps it for a p too small to survive the round trip 1 - (1 - p).
  const Ext complement = pp >= 0.5L ? 1.0L - pp : pp;
  const Ext t = std::sqrt(-2.0L * std::log(complement));
  Ext z0 = t - (2.515517L + 0.802853L * t + 0.010328L * t * t) /
                   (1.0L + 1.432788L * t + 0.189269L * t * t + 0.001308L * t * t * t);
  if (pp < 0.5L) z0 = -z0;
  const Ext w = 0.1L * std::fmax(std::fabs(z0), 0.1L);
  Ext lo = z0 - w;
  Ext hi = z0 + w;
  Ext mid = z0;
  // Below about 1e-16 the integral can no longer resolve p to 1e-8; the
  // halvings are bounded so that the last midpoint is returned there.
  for (int halving = 0; halving < 200; ++halving) {
    mid = (lo + hi) / 2.0L;
    const Ext P = NormIntegralX(mid);
    if (P <= pp)
      lo = mid;
    else
      hi = mid;
    if (std::fabs(P - pp) / pp < 1e-8L) break;
  }
  return Finish(guard, mid);
}

double Erf(double x) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {x});
  const Ext xx = x;
  const Ext r = IncGammaPQ(xx * xx, 0.5L).p;
  return Finish(guard, x < 0.0 ? -r : r);
}

double ErfApprox(double x) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {x});
  const Ext z = std::fabs(static_cast<Ext>(x));
  const Ext t = 1.0L / (1.0L + 0.5L * z);
  const Ext P = -1.26551223L +
                t * (1.00002368L +
                     t * (0.37409196L +
                          t * (0.09678418L +
                               t * (-0.18628806L +
                                    t * (0.27886807L +
                                         t * (-1.13520398L +
                                              t * (1.48851587L + t * (-0.82215223L + t * 0.17087277L))))))));
  Ext erfc = t * std::exp(-z * z + P);
  if (x < 0.0) erfc = 2.0L - erfc;
  return Finish(guard, 1.0L - erfc);
}

// ---- gamma and beta functions ----

double IncompleteGamma(double x, double a) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {x, a});
  return Finish(guard, IncGammaPQ(x, a).p);
}

double LnGamma(double x) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {x});
  return Finish(guard, LnGammaX(x));
}

double IncompleteBeta(double x, double a, double b) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {x, a, b});
  return Finish(guard, IncBetaX(x, a, b));
}

double LnBeta(double a, double b) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {a, b});
  if (a < 0.0 || b < 0.0) return 0.0;
  const Ext aa = a;
  const Ext bb = b;
  return Finish(guard, LnGammaX(aa) + LnGammaX(bb) - LnGammaX(aa + bb));
}

int32_t BinomCoeff(int32_t n, int32_t k) {
  if (n < 0 || k < 0 || k > n) return 0;
  // An overflow of exp only means "too large": the guard keeps it in here.
  const rtl::TFPGuard guard;
  const Ext c = std::exp(LnBinomX(n, k));
  if (!(c < 9.0e18L)) return -1;
  const int64_t r = rtl::Round(c);
  return r > 2147483647 ? -1 : static_cast<int32_t>(r);
}

double LnBinomCoeff(int32_t n, int32_t k) {
  if (n < 0 || k < 0 || k > n) return -1.0;
  rtl::TFPGuard guard;
  return Finish(guard, LnBinomX(n, k));
}

// ---- other densities and transformations ----

double WeibullDensity(double x, double Shape, double Scale) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {x, Shape, Scale});
  if (x <= 0.0 || Scale <= 0.0) return 0.0;
  const Ext xx = x;
  const Ext k = Shape;
  const Ext lam = Scale;
  const Ext scalePow = std::exp(std::log(lam) * k);
  const Ext xPow = std::exp(std::log(xx) * (k - 1.0L));
  const Ext ratioPow = std::exp(std::log(xx / lam) * k);
  return Finish(guard, (k / scalePow) * xPow * std::exp(-ratioPow));
}

double HyperGeoDistriDensity(double p, int32_t npop, int32_t nsample, int32_t x) {
  constexpr std::string_view kRoutine = "HyperGeoDistriDensity";
  rtl::TFPGuard guard;
  RejectNaN(guard, {p});
  if (p < 0.0 || p > 1.0)
    RaiseRoutineError<EOrvoStatisError>(kRoutine, "probability p must be between 0.0 and 1.0");
  if (npop < 1) RaiseRoutineError<EOrvoStatisError>(kRoutine, "npop must be greater than 0");
  if (nsample > npop) RaiseRoutineError<EOrvoStatisError>(kRoutine, "nsample must not be greater than npop");
  if (nsample < 1) RaiseRoutineError<EOrvoStatisError>(kRoutine, "nsample must not be less than 1");
  // 0 <= M <= npop since 0 <= p <= 1.
  const auto M = static_cast<int32_t>(rtl::Round(static_cast<Ext>(npop) * static_cast<Ext>(p)));
  const int32_t lo = std::max(0, nsample - (npop - M));
  const int32_t hi = std::min(M, nsample);
  if (x < lo || x > hi) return 0.0;
  return Finish(guard, std::exp(LnBinomX(M, x) + LnBinomX(npop - M, nsample - x) - LnBinomX(npop, nsample)));
}

double FisherTransform(double r) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {r});
  if (!(r > -1.0 && r < 1.0)) RaiseRoutineError<EOrvoStatisError>("FisherTransform", "argument out of range");
  const Ext rr = r;
  return Finish(guard, 0.5L * std::log((1.0L + rr) / (1.0L - rr)));
}

double FisherTransformInv(double z) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {z});
  // Beyond 20 the quotient rounds to 1 in double anyway; exp(2z) would
  // overflow even the extended range for z above about 5678.
  if (z > 20.0) return 1.0;
  const Ext e = std::exp(2.0L * static_cast<Ext>(z));
  return Finish(guard, (e - 1.0L) / (e + 1.0L));
}

double CalcFishQ(double Mean1, double Mean2, double Spread1, double Spread2) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {Mean1, Mean2, Spread1, Spread2});
  const Ext s1 = Spread1;
  const Ext s2 = Spread2;
  Ext s = s1 * s1 + s2 * s2;
  if (s < 1e-6L) s = 1e-6L;
  const Ext d = static_cast<Ext>(Mean1) - static_cast<Ext>(Mean2);
  return Finish(guard, d * d / s);
}

int32_t Prob2x2Contingency(const TInt2DArray& Table, double& Prob) {
  Prob = 0.0;
  if (Table.size() != 2 || Table[0].size() != 2 || Table[1].size() != 2) return -1;
  const int64_t a = Table[0][0];
  const int64_t b = Table[0][1];
  const int64_t c = Table[1][0];
  const int64_t d = Table[1][1];
  if (a < 0 || b < 0 || c < 0 || d < 0) return -3;
  const int64_t n = a + b + c + d;
  if (n > 1000) return -2;
  auto lf = [](int64_t i) -> Ext { return uc_LnFactorial[static_cast<size_t>(i)]; };
  rtl::TFPGuard guard;
  const Ext lnP = lf(a + b) + lf(c + d) + lf(a + c) + lf(b + d) - lf(a) - lf(b) - lf(c) - lf(d) - lf(n);
  Prob = Finish(guard, std::exp(lnP));
  return 0;
}

// ---- Kolmogorov-Smirnov and Lilliefors distributions ----

double KSPValue(int32_t n, double d) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {d});
  if (n < 1) return -1.0;
  if (d <= 0.0) return 1.0;
  try {
    return Finish(guard, KSPValueX(n, d));
  } catch (const EOrvoMatrixError&) {
    // The only failure of the work matrices: their allocation.
    RaiseRoutineError<EOrvoStatisError>("KSPValue", "not enough memory on heap");
  }
}

double KolmogSmir1SampleTestStat(int32_t n, TSignifLevel Level) {
  if (Level > Dot01 || n < 1) return -1.0;
  if (n <= 20) return kKSTable[n - 1][Level];
  return static_cast<double>(static_cast<Ext>(kKSAsymptotic[Level]) / std::sqrt(static_cast<Ext>(n)));
}

double KSQuantile(int32_t n, TSignifLevel Level) {
  double D = KolmogSmir1SampleTestStat(n, Level);
  if (D < 0.0) return -1.0;
  const Ext alpha = NUMERICSIGNIFLEVEL[Level];
  Ext p = KSPValue(n, D);
  // The refinement converges in a few steps; the bound only keeps a
  // pathological case from running forever.
  for (int step = 0; step < 1000 && std::fabs(p - alpha) > 1e-4L; ++step) {
    D = static_cast<double>(static_cast<Ext>(D) * (1.0L + p - alpha));
    p = KSPValue(n, D);
  }
  return D;
}

double LillieforsPValue(int32_t n, double D) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {D});
  if (n <= 5) return -1.0;
  Ext nn = n;
  Ext dd = D;
  if (n > 100) {
    dd = dd * std::pow(nn / 100.0L, 0.49L);
    nn = 100.0L;
  }
  const Ext r = std::sqrt(nn + 2.78019L);
  Ext E = -7.01256L * dd * dd * (nn + 2.78019L) + 2.99587L * dd * r - 0.122119L + 0.97498L / std::sqrt(nn) +
          1.67997L / nn;
  if (E > 0.0L) E = 0.0L;
  return Finish(guard, std::exp(E));
}

double LillieforsQuantile(int32_t n, double Alpha) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {Alpha});
  const double x = 1.0 - Alpha;
  const Ext A = Polynomial(std::span<const double>(kLillieA), 6, x);
  const Ext B = Polynomial(std::span<const double>(kLillieB), 6, x);
  return Finish(guard, 1.0L / rtl::FSqrt(static_cast<Ext>(n) * A + B));
}

// ---- Student t, chi-square and F distributions ----

double tDistriIntegral(double t, int32_t DF) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {t});
  if (DF < 1) return -1.0;
  const Ext tail = TUpperTailX(std::fabs(static_cast<Ext>(t)), DF);
  return Finish(guard, t >= 0.0 ? 1.0L - tail : tail);
}

double tDistriQuantile(double p, int32_t DF) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {p});
  if (p <= 0.0 || p >= 1.0 || DF < 1) return 0.0;
  const Ext pp = p;
  const Ext q = pp < 0.5L ? pp : 1.0L - pp;  // the upper tail to reach
  if (q == 0.5L) return 0.0;
  // Bracket the t >= 0 with TUpperTail(t) = q by doubling, then halve.
  Ext lo = 0.0L;
  Ext hi = 1.0L;
  while (TUpperTailX(hi, DF) > q && hi < 1e300L) {
    lo = hi;
    hi *= 2.0L;
  }
  for (int halving = 0; halving < 200 && hi - lo > 1e-18L * hi; ++halving) {
    const Ext mid = (lo + hi) / 2.0L;
    if (TUpperTailX(mid, DF) > q)
      lo = mid;
    else
      hi = mid;
  }
  const Ext t = (lo + hi) / 2.0L;
  return Finish(guard, pp < 0.5L ? -t : t);
}

double tDistriDensity(double t, int32_t DF) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {t});
  if (DF < 1) return 0.0;
  const Ext df = DF;
  const Ext tt = t;
  const Ext lnC = LnGammaX((df + 1.0L) / 2.0L) - LnGammaX(df / 2.0L) - 0.5L * std::log(df * kPi);
  return Finish(guard, std::exp(lnC - (df + 1.0L) / 2.0L * std::log1p(tt * tt / df)));
}

double Chi2DistriIntegral(double x, int32_t DF) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {x});
  if (DF < 1) return -1.0;
  if (x <= 0.0) return 0.0;
  return Finish(guard, IncGammaPQ(static_cast<Ext>(x) / 2.0L, static_cast<Ext>(DF) / 2.0L).p);
}

double Chi2DistriDensity(double x, int32_t DF) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {x});
  if (DF < 1 || x <= 0.0) return 0.0;
  const Ext xx = x;
  const Ext h = static_cast<Ext>(DF) / 2.0L;
  return Finish(guard, std::exp((h - 1.0L) * std::log(xx) - xx / 2.0L - h * std::log(2.0L) - LnGammaX(h)));
}

double FDistriIntegral(double F, int32_t DF1, int32_t DF2) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {F});
  if (DF1 < 1 || DF2 < 1) return -1.0;
  if (F <= 0.0) return 0.0;
  const Ext d1 = DF1;
  const Ext d2 = DF2;
  const Ext v = d1 * static_cast<Ext>(F);
  return Finish(guard, IncBetaX(v / (v + d2), d1 / 2.0L, d2 / 2.0L));
}

double FDistriDensity(double F, int32_t DF1, int32_t DF2) {
  rtl::TFPGuard guard;
  RejectNaN(guard, {F});
  if (DF1 < 1 || DF2 < 1 || F <= 0.0) return 0.0;
  const Ext d1 = DF1;
  const Ext d2 = DF2;
  const Ext f = F;
  const Ext lnB = LnGammaX(d1 / 2.0L) + LnGammaX(d2 / 2.0L) - LnGammaX((d1 + d2) / 2.0L);
  const Ext lnD = 0.5L * (d1 * std::log(d1) + d2 * std::log(d2)) + (d1 / 2.0L - 1.0L) * std::log(f) -
                  (d1 + d2) / 2.0L * std::log(d1 * f + d2) - lnB;
  return Finish(guard, std::exp(lnD));
}

// ---- mean and sample variance ----

int32_t MeanVarOfArray(const TDoubleArray& Data, double& Mean, double& Variance) {
  Mean = 0.0;
  Variance = 0.0;
  if (Data.empty()) return -1;
  MeanVarOf(
      Data.size(), [&](size_t i) -> Ext { return Data[i]; }, Mean, Variance);
  return 0;
}

int32_t MeanVarOfArray(const TDouble2DArray& Data, int32_t Col, int32_t NumData, double& Mean,
                       double& Variance) {
  Mean = 0.0;
  Variance = 0.0;
  if (NumData < 1) return -1;
  if (Col < 0 || static_cast<size_t>(Col) >= Data.size()) return -2;
  const TDoubleArray& column = Data[static_cast<size_t>(Col)];
  if (static_cast<size_t>(NumData) > column.size()) return -2;
  MeanVarOf(
      static_cast<size_t>(NumData), [&](size_t i) -> Ext { return column[i]; }, Mean, Variance);
  return 0;
}

}  // namespace orvo
