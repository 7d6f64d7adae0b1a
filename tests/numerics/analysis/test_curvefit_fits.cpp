// TCurveFit: the current model, the direct and polynomial fits, the fits of
// the transformed models, CalcRegModel, Predict and CalcAnovaReg.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Orvo_orvobase.h"
#include "base/Orvo_univconst.h"
#include "numerics/analysis/Orvo_math2.h"
#include "platform/rtl_math.h"

namespace orvo {
namespace {

using Pairs = std::vector<std::pair<double, double>>;

// Checks how TCurveFit turns its pairs into a current model and what can be asked of that model
// afterwards. A fit called directly or through CalcRegModel stores the kind of model, its
// parameters and its quality, which Model, GetModelPar, GetFitQual and Evaluate then report.
// Entering a pair or failing a direct fit clears the model, while removing a pair keeps it.
// Residuals are filled by CalcRegModel, so they have to be requested again after a removal. Most
// expected values come from noise-free data with known parameters or from worked formulas.
std::unique_ptr<TCurveFit> Make(const Pairs& pairs) {
  auto cf = std::make_unique<TCurveFit>(nullptr);
  cf->SetName("CF");
  for (const auto& [x, y] : pairs) cf->EnterStatValue(x, y);
  return cf;
}

// The message of the EOrvoMath2Error that f raises, empty when none.
std::string ErrorOf(const std::function<void()>& f) {
  // Other exception types pass through and fail the calling test, so a wrong type cannot be
  // mistaken for a missing message.
  try {
    f();
  } catch (const EOrvoMath2Error& e) {
    return e.Message;
  }
  return {};
}

// The errors carry the component's name, which is why Make sets it to CF.
std::string Msg(const std::string& text) { return "Component \"CF\": " + text; }

TEST(CurveFitModel, ClearedState) {
  auto cf = Make({{1, 1}, {2, 2}});
  EXPECT_EQ(cf->Model(), rmNone);
  EXPECT_EQ(cf->GetModelPar(1, 0), 0.0);
  // The first argument selects the kind of value: 1 gives coefficients, which read 0 when unset,
  // and 2 gives significances, where -1 marks a value that is not available. Kind 3 uses -1 in the
  // same way.
  EXPECT_EQ(cf->GetModelPar(2, 0), -1.0);
  EXPECT_EQ(cf->GetModelPar(3, 0), -1.0);
  EXPECT_EQ(cf->GetFitQual(), 0.0);
  EXPECT_EQ(cf->GetResidual(1), 0.0);
  EXPECT_EQ(cf->GetStdDevResidual(), 0.0);
  EXPECT_EQ(cf->Evaluate(5), 0.0);
  // The name and minimum tables are indexed by the model, so their order has to follow the
  // enumeration.
  EXPECT_EQ(IDS_REGMODEL[rmReciHyperbolic], "rmReciHyperbolic");
  EXPECT_EQ(IDS_REGMODEL[rmLinearOrigin], "rmLinearOrigin");
  // The polynomial has no fixed minimum of pairs because the number depends on the order: three
  // pairs are too few for order 3.
  EXPECT_EQ(REG_MINDP[rmPolynomial], -1);
}

TEST(CurveFitModel, EvaluateInternPolesAndDomains) {
  // Without a fit all parameters are zero, so the denominators of the reciprocal models vanish at
  // any x. The poles must give plus 1.7e308, and a logarithm outside its domain must give minus
  // 1.7e308, instead of a division by zero or an undefined result.
  auto cf = Make({});
  EXPECT_EQ(cf->EvaluateIntern(rmLog, -1), -1.7e308);
  EXPECT_EQ(cf->EvaluateIntern(rmHyperbolic, 0), 1.7e308);
  EXPECT_EQ(cf->EvaluateIntern(rmReciLin, 3), 1.7e308);         // p0 + p1 x = 0
  EXPECT_EQ(cf->EvaluateIntern(rmReciHyperbolic, 3), 1.7e308);  // p0 x + p1 = 0
  EXPECT_EQ(cf->EvaluateIntern(rmReciLog, 0), -1.7e308);
  EXPECT_EQ(cf->EvaluateIntern(rmReciLog, 2), 1.7e308);
  // A circle has no single y for an x, so evaluating it gives 0.
  EXPECT_EQ(cf->EvaluateIntern(rmCircle, 2), 0.0);
  EXPECT_EQ(cf->EvaluateIntern(rmLinear, 2), 0.0);
}

// The points lie on y = 2x + 1, so the slope, intercept and quality are known and x = 10 must give
// 21.
TEST(CurveFitModel, LinearFit) {
  auto cf = Make({{1, 3}, {2, 5}, {3, 7}});
  double k = 0, d = 0, q = 0;
  cf->CalcLinFit(k, d, q);
  EXPECT_DOUBLE_EQ(k, 2.0);
  EXPECT_DOUBLE_EQ(d, 1.0);
  EXPECT_DOUBLE_EQ(q, 1.0);
  EXPECT_EQ(cf->Model(), rmLinear);
  EXPECT_DOUBLE_EQ(cf->GetFitQual(), 1.0);
  EXPECT_DOUBLE_EQ(cf->Evaluate(10), 21.0);
  EXPECT_DOUBLE_EQ(cf->GetModelPar(1, 1), 2.0);
  // A straight line stores no significances, hence -1. Coefficient index 11 is beyond the highest
  // order, 10, and reads as 0.
  EXPECT_EQ(cf->GetModelPar(2, 5), -1.0);
  EXPECT_EQ(cf->GetModelPar(1, 11), 0.0);

  // Noisy data; reference from the textbook formulas.
  auto noisy = Make({{1, 2.1}, {2, 3.9}, {3, 6.2}, {4, 7.8}, {5, 10.1}});
  noisy->CalcLinFit(k, d, q);
  // With mean x = 3 the sums are Sxy = 19.9 and Sxx = 10, which gives the slope 1.99. The
  // intercept is 6.02 - 3 * 1.99 = 0.05.
  EXPECT_NEAR(k, 1.99, 1e-13);
  EXPECT_NEAR(d, 0.05, 1e-13);
  EXPECT_NEAR(q, 0.997305328900977, 1e-13);

  // A new pair clears the model.
  cf->EnterStatValue(4, 9);
  EXPECT_EQ(cf->Model(), rmNone);
  EXPECT_EQ(cf->GetFitQual(), 0.0);
}

TEST(CurveFitModel, DirectFitFailures) {
  struct Case {
    Pairs pairs;
    std::function<void(TCurveFit&)> fit;
    std::string message;
  };
  double a = 0, b = 0, c = 0, q = 0;
  // Each fit has its own minimum of pairs, and degenerate data are told apart in the message.
  // Equal x values make the slope infinite, only zeros in y leave the line through the origin
  // undefined, and three collinear points would need an infinite radius.
  const Case cases[] = {
      {{{1, 1}}, [&](TCurveFit& f) { f.CalcLinFit(a, b, q); }, "CalcLinFit: not enough data points"},
      {{{2, 1}, {2, 3}, {2, 5}},
       [&](TCurveFit& f) { f.CalcLinFit(a, b, q); },
       "CalcLinFit: slope is infinite"},
      {{{1, 1}},
       [&](TCurveFit& f) { f.CalcLinFitThroughOrigin(a, q); },
       "CalcLinFitThroughOrigin: not enough data points"},
      {{{0, 1}, {0, 2}},
       [&](TCurveFit& f) { f.CalcLinFitThroughOrigin(a, q); },
       "CalcLinFitThroughOrigin: slope is infinite"},
      {{{1, 0}, {2, 0}},
       [&](TCurveFit& f) { f.CalcLinFitThroughOrigin(a, q); },
       "CalcLinFitThroughOrigin: slope is undefined"},
      {{{1, 1}, {2, 2}},
       [&](TCurveFit& f) { f.CalcParabolFit(a, b, c, q); },
       "CalcParabolFit: not enough data points"},
      {{{1, 1}, {2, 2}},
       [&](TCurveFit& f) { f.CalcCircleFit(a, b, c); },
       "CalcCircleFit: not enough data points"},
      {{{1, 1}, {2, 2}, {3, 3}},
       [&](TCurveFit& f) { f.CalcCircleFit(a, b, c); },
       "CalcCircleFit: radius is infinite"},
  };
  for (const auto& cs : cases) {
    auto cf = Make(cs.pairs);
    double k = 0, d = 0;
    // A line can be fitted first only when the first two x values differ. For the other cases the
    // model is already empty, and the test just confirms that it stays so.
    if (cs.pairs.size() >= 2 && cs.pairs[0].first != cs.pairs[1].first) {
      // A current model that the failure must drop.
      cf->CalcLinFit(k, d, q);
      ASSERT_EQ(cf->Model(), rmLinear);
    }
    EXPECT_EQ(ErrorOf([&] { cs.fit(*cf); }), Msg(cs.message));
    EXPECT_EQ(cf->Model(), rmNone) << cs.message;
  }
}

TEST(CurveFitModel, LineThroughOrigin) {
  auto cf = Make({{1, 2}, {2, 4}});
  double k = 0, q = 0;
  cf->CalcLinFitThroughOrigin(k, q);
  EXPECT_DOUBLE_EQ(k, 2.0);
  EXPECT_DOUBLE_EQ(q, 1.0);
  EXPECT_EQ(cf->Model(), rmLinearOrigin);
  EXPECT_DOUBLE_EQ(cf->Evaluate(3), 6.0);
  // The line through the origin stores its slope as parameter 1, so that the constant, parameter
  // 0, reads 0 as for other lines.
  EXPECT_EQ(cf->GetModelPar(1, 0), 0.0);

  // k = Σxy/Σx² = 11/5; SSE = 0.8² + 0.4² = 0.8, Σy² = 25.
  auto noisy = Make({{1, 3}, {2, 4}});
  noisy->CalcLinFitThroughOrigin(k, q);
  EXPECT_DOUBLE_EQ(k, 2.2);
  // The quality relates the squared errors to the sum of y² and not to the scatter about the mean,
  // because this line has no constant term.
  EXPECT_NEAR(q, 1 - 0.8 / 25, 1e-15);
}

TEST(CurveFitModel, Parabola) {
  // Three points fix a parabola exactly, so the fit must return the coefficients with quality 1
  // and continue to 10 at x = 3.
  auto cf = Make({{0, 1}, {1, 2}, {2, 5}});  // y = 1 + x²
  double k0 = 0, k1 = 0, k2 = 0, q = 0;
  cf->CalcParabolFit(k0, k1, k2, q);
  EXPECT_NEAR(k0, 1.0, 1e-14);
  EXPECT_NEAR(k1, 0.0, 1e-14);
  EXPECT_NEAR(k2, 1.0, 1e-14);
  EXPECT_NEAR(q, 1.0, 1e-14);
  EXPECT_EQ(cf->Model(), rmParabolic);
  EXPECT_NEAR(cf->Evaluate(3), 10.0, 1e-13);

  // Least squares through five noisy points; reference from the exact
  // normal equations.
  auto noisy = Make({{0, 1.0}, {1, 2.2}, {2, 4.8}, {3, 10.1}, {4, 16.9}});
  noisy->CalcParabolFit(k0, k1, k2, q);
  EXPECT_NEAR(k0, 1.0457142857142858, 1e-12);
  EXPECT_NEAR(k1, -0.0014285714285714286, 1e-12);
  EXPECT_NEAR(k2, 0.9928571428571429, 1e-12);
  EXPECT_NEAR(q, 0.9994735526863808, 1e-12);
}

TEST(CurveFitModel, Circle) {
  // The points lie on the circle with centre (2, 3) and radius 5. Their uneven angles avoid a
  // symmetry that could hide an error in one coordinate.
  Pairs pts;
  for (double t : {0.1, 1.3, 2.2, 4.0, 5.5}) pts.emplace_back(2 + 5 * std::cos(t), 3 + 5 * std::sin(t));
  auto cf = Make(pts);
  double r = 0, xc = 0, yc = 0;
  cf->CalcCircleFit(r, xc, yc);
  EXPECT_NEAR(xc, 2.0, 1e-12);
  EXPECT_NEAR(yc, 3.0, 1e-12);
  EXPECT_NEAR(r, 5.0, 1e-12);
  EXPECT_EQ(cf->Model(), rmCircle);
  // The circle fit supplies no quality, so it reads 0. The radius is stored as parameter 2.
  EXPECT_EQ(cf->GetFitQual(), 0.0);
  EXPECT_NEAR(cf->GetModelPar(1, 2), 5.0, 1e-12);
  EXPECT_EQ(cf->Evaluate(2), 0.0);
}

TEST(CurveFitModel, PolynomialReproducesExactData) {
  // y = 2 - 3x + 0.5x² at five points.
  Pairs pts;
  for (double x : {-2.0, -1.0, 0.5, 3.0, 4.0}) pts.emplace_back(x, 2 - 3 * x + 0.5 * x * x);
  auto cf = Make(pts);
  TDoubleArray par, sig;
  double q = 0;
  bool singular = true;
  AbortMathProc = true;  // a flag set before the call has no effect
  EXPECT_TRUE(cf->CalcPolyFit(2, par, sig, q, singular));
  // The call resets the global flag on entry. Otherwise a stop request left over from an earlier
  // calculation would end this one.
  EXPECT_FALSE(AbortMathProc);
  ASSERT_EQ(par.size(), 3u);
  ASSERT_EQ(sig.size(), 3u);
  EXPECT_NEAR(par[0], 2.0, 1e-12);
  EXPECT_NEAR(par[1], -3.0, 1e-12);
  EXPECT_NEAR(par[2], 0.5, 1e-12);
  EXPECT_NEAR(q, 1.0, 1e-12);
  EXPECT_FALSE(singular);
  // Data without noise leave practically no residual, so every coefficient is highly significant
  // and its probability goes to 0.
  for (double s : sig) EXPECT_NEAR(s, 0.0, 1e-9);
  EXPECT_EQ(cf->Model(), rmPolynomial);
  EXPECT_EQ(cf->PolyOrder(), 2);
  EXPECT_NEAR(cf->Evaluate(10), 22.0, 1e-10);
  EXPECT_NEAR(cf->GetModelPar(1, 1), -3.0, 1e-12);
  EXPECT_EQ(cf->GetModelPar(1, 3), 0.0);

  // Order 3 has four coefficients, one more than the three pairs can determine.
  auto three = Make({{1, 1}, {2, 2}, {3, 3}});
  EXPECT_EQ(ErrorOf([&] { three->CalcPolyFit(3, par, q, singular); }),
            Msg("CalcPolyFit: not enough data points"));
  EXPECT_EQ(three->Model(), rmNone);
  // Five pairs are also too few for order 11, so this message shows that the order is checked
  // before the amount of data.
  EXPECT_EQ(ErrorOf([&] { cf->CalcPolyFit(11, par, q, singular); }),
            Msg("CalcPolyFit: order of polynomial must be between 0 and 10"));
  EXPECT_EQ(ErrorOf([&] { cf->CalcPolyFit(-1, par, q, singular); }),
            Msg("CalcPolyFit: order of polynomial must be between 0 and 10"));
}

TEST(CurveFitModel, PolynomialSignificances) {
  // Reference: exact normal equations; with 2 degrees of freedom the two-sided
  // t probability is 1 - t / sqrt(t² + 2).
  auto cf = Make({{0, 1.0}, {1, 2.2}, {2, 4.8}, {3, 10.1}, {4, 16.9}});
  TDoubleArray par, sig;
  double q = 0;
  bool singular = true;
  EXPECT_TRUE(cf->CalcPolyFit(2, par, sig, q, singular));
  EXPECT_NEAR(par[0], 1.0457142857142858, 1e-12);
  EXPECT_NEAR(par[1], -0.0014285714285714286, 1e-12);
  EXPECT_NEAR(par[2], 0.9928571428571429, 1e-12);
  EXPECT_NEAR(q, 0.9994735526863808, 1e-12);
  // Five pairs less three coefficients leave the 2 degrees of freedom of the reference formula.
  // The probabilities are held to a looser tolerance than the coefficients.
  EXPECT_NEAR(sig[0], 0.034673702238586124, 1e-6);
  EXPECT_NEAR(sig[1], 0.9957354040974273, 1e-6);
  EXPECT_NEAR(sig[2], 0.0032550895499293686, 1e-6);
  EXPECT_DOUBLE_EQ(cf->GetModelPar(2, 2), sig[2]);
  // Significances beyond the fitted order read -1, whereas coefficients there read 0.
  EXPECT_EQ(cf->GetModelPar(2, 3), -1.0);
}

TEST(CurveFitModel, PolynomialOnRankDeficientDesign) {
  // Two distinct x values cannot fix a parabola: the minimum-norm solution
  // still passes through the two group means.
  auto cf = Make({{1, 1}, {1, 3}, {2, 5}, {2, 7}});
  TDoubleArray par;
  double q = 0;
  bool singular = false;
  // A singular design is no failure: the call returns true and reports the condition through the
  // flag alone. A caller that needs unique coefficients must look at both.
  EXPECT_TRUE(cf->CalcPolyFit(2, par, q, singular));
  EXPECT_TRUE(singular);
  EXPECT_NEAR(cf->Evaluate(1), 2.0, 1e-10);
  EXPECT_NEAR(cf->Evaluate(2), 6.0, 1e-10);
}

TEST(CurveFitModel, PolynomialStoppedThroughTheAbortFlag) {
  // A feedback procedure that asks to stop during the decomposition: no
  // solution, so no coefficients and a false result.
  auto cf = Make({{0, 1}, {1, 3}, {2, 7}, {3, 13}});
  // The request has to come from the feedback procedure, because the fit clears a flag that was
  // set before the call.
  MathFeedBackProc = [](double) { AbortMathProc = true; };
  TDoubleArray par;
  double q = 0;
  bool singular = false;
  const bool solved = cf->CalcPolyFit(2, par, q, singular);
  // Both globals outlive this test, so they are restored before the checks, where a failed ASSERT
  // would return early and leave them set for the tests that follow.
  MathFeedBackProc = nullptr;
  AbortMathProc = false;
  EXPECT_FALSE(solved);
  // The array still gets order + 1 entries, all zero, and the polynomial becomes the current
  // model. Only the returned false tells this apart from a real solution.
  ASSERT_EQ(par.size(), 3u);
  for (double p : par) EXPECT_EQ(p, 0.0);
  EXPECT_EQ(cf->Model(), rmPolynomial);
  EXPECT_EQ(cf->Evaluate(2), 0.0);
  // Without the request the same fit succeeds: y = 1 + x + x².
  EXPECT_TRUE(cf->CalcPolyFit(2, par, q, singular));
  EXPECT_NEAR(par[2], 1.0, 1e-12);
}

TEST(CurveFitModel, CenteredPolynomial) {
  // y = 1 + 2x + 3x² expanded about the mean of x (2): 17 + 14 (x-2) + 3 (x-2)².
  Pairs pts;
  for (double x : {0.0, 1.0, 2.0, 3.0, 4.0}) pts.emplace_back(x, 1 + 2 * x + 3 * x * x);
  auto cf = Make(pts);
  TDoubleArray par, sig;
  double shift = 0, q = 0;
  bool singular = true;
  // A shift of 0 on entry is replaced by the mean of x, which is passed back through the same
  // argument.
  EXPECT_TRUE(cf->CalcCenteredPolyFit(2, par, sig, shift, q, singular));
  EXPECT_EQ(shift, 2.0);
  EXPECT_EQ(cf->GetXShift(), 2.0);
  EXPECT_EQ(cf->Model(), rmCenteredPoly);
  EXPECT_NEAR(par[0], 17.0, 1e-11);
  EXPECT_NEAR(par[1], 14.0, 1e-11);
  EXPECT_NEAR(par[2], 3.0, 1e-11);
  EXPECT_NEAR(q, 1.0, 1e-12);
  // At x = 5 the distance from the shift is 3, so 17 + 14 * 3 + 3 * 9 = 86, the same as 1 + 2 * 5
  // + 3 * 25.
  EXPECT_NEAR(cf->Evaluate(5), 86.0, 1e-10);

  // A given shift is kept: about 1, 6 + 8 (x-1) + 3 (x-1)².
  shift = 1.0;
  EXPECT_TRUE(cf->CalcCenteredPolyFit(2, par, shift, q, singular));
  EXPECT_EQ(shift, 1.0);
  EXPECT_NEAR(par[0], 6.0, 1e-11);
  EXPECT_NEAR(par[1], 8.0, 1e-11);
  EXPECT_NEAR(par[2], 3.0, 1e-11);

  // XShift is reported only while the centred model is current.
  double k = 0, d = 0;
  cf->CalcLinFit(k, d, q);
  EXPECT_EQ(cf->GetXShift(), 0.0);
  EXPECT_EQ(ErrorOf([&] {
              Make({{1, 1}})->CalcCenteredPolyFit(1, par, shift, q, singular);
            }),
            Msg("CalcCenteredPolyFit: not enough data points"));
}

TEST(CurveFitModel, CalcRegModelFitsOnceAndRefillsResiduals) {
  auto cf = Make({{1, 3.5}, {2, 5}, {3, 7.5}, {4, 9}});
  // Requests that cannot start are answered by a status: -2 for no model and -1 for too few pairs,
  // as with two pairs for a parabola.
  EXPECT_EQ(cf->CalcRegModel(rmNone, 0), -2);
  EXPECT_EQ(Make({{1, 1}, {2, 2}})->CalcRegModel(rmParabolic, 0), -1);
  EXPECT_EQ(cf->CalcRegModel(rmLinear, 0), 0);
  // y = 1.5 + 1.9 x.
  EXPECT_NEAR(cf->GetModelPar(1, 1), 1.9, 1e-13);
  EXPECT_NEAR(cf->GetModelPar(1, 0), 1.5, 1e-13);
  const double k = cf->GetModelPar(1, 1), d = cf->GetModelPar(1, 0);
  // A residual is the observed y minus the value on the fitted line. Indices beyond the pairs read
  // 0.
  for (int32_t i = 1; i <= 4; ++i)
    EXPECT_NEAR(cf->GetResidual(i), cf->GetDataY(i) - (d + k * cf->GetDataX(i)), 1e-14);
  EXPECT_EQ(cf->GetResidual(5), 0.0);
  EXPECT_GT(cf->GetStdDevResidual(), 0.0);

  // Removing a pair keeps the model: the second call does not fit again but
  // fills the residuals of the three pairs left.
  cf->RemoveStatValue(4);
  EXPECT_EQ(cf->CalcRegModel(rmLinear, 0), 0);
  // A new fit of the three remaining pairs would give a slope of 2, so the unchanged 1.9 shows
  // that the old model was used.
  EXPECT_EQ(cf->GetModelPar(1, 1), k);
  EXPECT_NEAR(cf->GetResidual(3), 7.5 - (d + 3 * k), 1e-14);
  EXPECT_EQ(cf->GetResidual(4), 0.0);

  // Another polynomial order fits again.
  EXPECT_EQ(cf->CalcRegModel(rmPolynomial, 2), 0);
  EXPECT_EQ(cf->PolyOrder(), 2);
  // An order 2 polynomial passes through all three remaining points, so nothing is left over.
  for (int32_t i = 1; i <= 3; ++i) EXPECT_NEAR(cf->GetResidual(i), 0.0, 1e-12);
  EXPECT_EQ(cf->CalcRegModel(rmPolynomial, 1), 0);
  EXPECT_EQ(cf->PolyOrder(), 1);
  EXPECT_EQ(cf->CalcRegModel(rmCenteredPoly, 1), 0);
  // The centred fit takes the mean of the x values still present, (1 + 2 + 3) / 3 = 2.
  EXPECT_NEAR(cf->GetXShift(), 2.0, 1e-15);
  EXPECT_EQ(cf->CalcRegModel(rmLinearOrigin, 0), 0);
  EXPECT_EQ(cf->Model(), rmLinearOrigin);
}

// Holds a model, the parameters it should recover, the x values to sample and the curve that
// produces y. p2 is 0 for models with two parameters, and that zero is checked too.
struct TransformedCase {
  TRegModel model;
  double p0, p1, p2;
  std::vector<double> xs;
  std::function<double(double)> y;
};

TEST(CurveFitModel, TransformedModelsRecoverTheirParameters) {
  // The x values stay inside each model's domain. Models that use ln x get only positive ones,
  // whereas the exponential takes just the logarithm of y and may include -1 and 0.
  const TransformedCase cases[] = {
      {rmGaussian,
       3,
       2,
       1.5,
       {0, 1, 2, 3, 4, 5},
       [](double x) { return 3 * std::exp(-(x - 2) * (x - 2) / 1.5); }},
      {rmReciLin, 0.5, 0.25, 0, {1, 2, 3, 4, 5}, [](double x) { return 1 / (0.5 + 0.25 * x); }},
      {rmHyperbolic, 2, 3, 0, {1, 2, 3, 4, 5}, [](double x) { return 2 + 3 / x; }},
      {rmReciHyperbolic, 0.5, 2, 0, {1, 2, 3, 4, 5}, [](double x) { return x / (0.5 * x + 2); }},
      {rmLog, 1, 2, 0, {0.5, 1, 2, 3, 4}, [](double x) { return 1 + 2 * std::log(x); }},
      {rmReciLog, 1, 0.5, 0, {0.5, 1, 2, 3, 4}, [](double x) { return 1 / (1 + 0.5 * std::log(x)); }},
      {rmPower, 2, 1.5, 0, {0.5, 1, 2, 3, 4}, [](double x) { return 2 * std::pow(x, 1.5); }},
      {rmExpo, 1.5, -0.3, 0, {-1, 0, 1, 2, 3}, [](double x) { return 1.5 * std::exp(-0.3 * x); }},
      {rmHoerl,
       2,
       1.1,
       0.7,
       {0.5, 1, 2, 3, 4},
       [](double x) { return 2 * std::pow(1.1, x) * std::pow(x, 0.7); }},
  };
  for (const auto& c : cases) {
    Pairs pts;
    for (double x : c.xs) pts.emplace_back(x, c.y(x));
    auto cf = Make(pts);
    ASSERT_EQ(cf->CalcRegModel(c.model, 0), 0) << IDS_REGMODEL[c.model];
    EXPECT_EQ(cf->Model(), c.model);
    EXPECT_NEAR(cf->GetModelPar(1, 0), c.p0, 1e-9) << IDS_REGMODEL[c.model];
    EXPECT_NEAR(cf->GetModelPar(1, 1), c.p1, 1e-9) << IDS_REGMODEL[c.model];
    EXPECT_NEAR(cf->GetModelPar(1, 2), c.p2, 1e-9) << IDS_REGMODEL[c.model];
    EXPECT_NEAR(cf->GetFitQual(), 1.0, 1e-9) << IDS_REGMODEL[c.model];
    for (int32_t i = 1; i <= cf->NumData(); ++i)
      EXPECT_NEAR(cf->GetResidual(i), 0.0, 1e-9) << IDS_REGMODEL[c.model] << " " << i;
    // 2.5 is not among the sampled x values, so this tests the model's formula and not only the
    // fitted points.
    EXPECT_NEAR(cf->Evaluate(2.5), c.y(2.5), 1e-9) << IDS_REGMODEL[c.model];
  }
}

// Data that a transformation cannot handle raise an error, unlike too few pairs, which
// CalcRegModel reports as a status. The unsuitable cases have a zero or negative value where a
// logarithm or reciprocal is needed. In the undetermined ones the transformation works but its fit
// gives no usable parameters: ln y = x² opens upward, which no bell curve does, and equal x values
// fix no slope.
TEST(CurveFitModel, TransformedModelsRefuseUnsuitableData) {
  const std::string unsuitable = Msg("CalcRegModel: data not suitable for the model");
  const std::string undetermined = Msg("CalcRegModel: model parameters cannot be determined");
  struct Case {
    TRegModel model;
    Pairs pairs;
    std::string message;
  };
  const Case cases[] = {
      {rmLog, {{0, 1}, {1, 2}, {2, 3}}, unsuitable},
      {rmPower, {{1, -1}, {2, 2}, {3, 3}}, unsuitable},
      {rmExpo, {{1, 0}, {2, 2}, {3, 3}}, unsuitable},
      {rmHyperbolic, {{0, 1}, {1, 2}, {2, 3}}, unsuitable},
      {rmReciLin, {{1, 0}, {2, 2}, {3, 3}}, unsuitable},
      {rmHoerl, {{-1, 1}, {2, 2}, {3, 3}}, unsuitable},
      {rmGaussian, {{0, 1}, {1, std::exp(1.0)}, {2, std::exp(4.0)}}, undetermined},  // ln y = x²
      {rmLog, {{1, 1}, {1, 2}, {1, 3}}, undetermined},
  };
  for (const auto& c : cases) {
    auto cf = Make(c.pairs);
    EXPECT_EQ(ErrorOf([&] { cf->CalcRegModel(c.model, 0); }), c.message) << IDS_REGMODEL[c.model];
    EXPECT_EQ(cf->Model(), rmNone);
  }
}

TEST(CurveFitModel, PredictionIntervals) {
  auto cf = Make(
      {{1, 1.2}, {2, 1.9}, {3, 3.2}, {4, 3.8}, {5, 5.1}, {6, 6.3}, {7, 6.8}, {8, 8.1}, {9, 9.2}, {10, 9.9}});
  double y = 0, pred = 0, conf = 0;
  // Textbook: t(0.975, 8 df) = 2.306004; se from the residuals, q from Sxx.
  EXPECT_EQ(cf->Predict(rmLinear, 12.5, 0.95, 0, y, pred, conf), 0);
  EXPECT_NEAR(y, 12.511818181818182, 1e-12);
  // The interval for a single new value is wider than the one for the fitted line, because it also
  // includes the scatter of one observation.
  EXPECT_NEAR(pred, 0.5836592039290865, 1e-6);
  EXPECT_NEAR(conf, 0.373569297477168, 1e-6);
  EXPECT_EQ(cf->Model(), rmLinear);

  // The outputs are set to 7 so that the later check can show that a rejected call leaves y alone.
  y = pred = conf = 7;
  EXPECT_EQ(cf->Predict(rmLinear, 1, 1.0, 0, y, pred, conf), -1);
  EXPECT_EQ(cf->Predict(rmLinear, 1, 0.49, 0, y, pred, conf), -1);
  // The probability 0.3 is also out of range, so -3 shows that the model is checked first. -1
  // stands for the probability and -2 for too few pairs.
  EXPECT_EQ(cf->Predict(rmNone, 1, 0.3, 0, y, pred, conf), -3);
  EXPECT_EQ(Make({{1, 1}, {2, 2}})->Predict(rmParabolic, 1, 0.9, 0, y, pred, conf), -2);
  EXPECT_EQ(y, 7.0);
  // Two pairs leave no degree of freedom for the interval.
  EXPECT_THROW(Make({{1, 1}, {2, 3}})->Predict(rmLinear, 1, 0.9, 0, y, pred, conf), rtl::EMathError);
}

TEST(CurveFitModel, AnovaOfObservedAndPredicted) {
  // (observed, predicted): (1, 1.5), (2, 1.5), (4, 3.5), (5, 5.5).
  auto cf = Make({{1, 1.5}, {2, 1.5}, {4, 3.5}, {5, 5.5}});
  int32_t dfReg = 0, dfRes = 0, dfTot = 0;
  double ssRes = 0, ssReg = 0, ssTot = 0, msRes = 0, msReg = 0, f = 0;
  cf->CalcAnovaReg(1, true, dfReg, dfRes, dfTot, ssRes, ssReg, ssTot, msRes, msReg, f);
  EXPECT_EQ(dfReg, 1);
  EXPECT_EQ(dfTot, 3);
  EXPECT_EQ(dfRes, 2);
  // m = 3: SSRes = 0.25 + 0.25 + 0.25 + 0.25, SSReg = 2.25 + 2.25 + 0.25 + 6.25,
  // SSTot = 4 + 1 + 1 + 4.
  EXPECT_DOUBLE_EQ(ssRes, 1.0);
  EXPECT_DOUBLE_EQ(ssReg, 11.0);
  EXPECT_DOUBLE_EQ(ssTot, 10.0);
  EXPECT_DOUBLE_EQ(msRes, 0.5);
  EXPECT_DOUBLE_EQ(msReg, 11.0);
  // F is the ratio of the mean squares: 11 / 1 for the regression over 1 / 2 for the residuals
  // gives 22.
  EXPECT_DOUBLE_EQ(f, 22.0);

  // Without a constant term the sums are taken about zero and no degree of freedom goes to the
  // mean. The total has 4 and the residuals keep 4 - 1 = 3.
  cf->CalcAnovaReg(1, false, dfReg, dfRes, dfTot, ssRes, ssReg, ssTot, msRes, msReg, f);
  EXPECT_EQ(dfTot, 4);
  EXPECT_EQ(dfRes, 3);
  EXPECT_DOUBLE_EQ(ssReg, 1.5 * 1.5 * 2 + 3.5 * 3.5 + 5.5 * 5.5);
  EXPECT_DOUBLE_EQ(ssTot, 46.0);

  // Perfect predictions leave a residual sum of zero, and F is then set to 1e10 instead of being
  // divided by it.
  auto exact = Make({{1, 1}, {2, 2}, {4, 4}});
  exact->CalcAnovaReg(1, true, dfReg, dfRes, dfTot, ssRes, ssReg, ssTot, msRes, msReg, f);
  EXPECT_EQ(f, 1e10);
  // Each prediction equals the observed mean of 2, so the regression explains nothing and F is 0.
  auto flat = Make({{1, 2}, {2, 2}, {3, 2}});
  flat->CalcAnovaReg(1, true, dfReg, dfRes, dfTot, ssRes, ssReg, ssTot, msRes, msReg, f);
  EXPECT_EQ(f, 0.0);
}

// Only storing and reading back is checked here. The values differ from the starting ones, such as
// true for both natural ends and 0.5 for the smoothing, so a setter without effect would be
// noticed.
TEST(CurveFitModel, SplineSettings) {
  auto cf = Make({});
  cf->SetNatural1(false);
  cf->SetNaturalN(false);
  cf->SetY1Dash(1.5);
  cf->SetYNDash(-2);
  cf->SetSplineSmoothing(0.8);
  EXPECT_FALSE(cf->Natural1());
  EXPECT_FALSE(cf->NaturalN());
  EXPECT_EQ(cf->Y1Dash(), 1.5);
  EXPECT_EQ(cf->YNDash(), -2.0);
  EXPECT_EQ(cf->SplineSmoothing(), 0.8);
}

}  // namespace
}  // namespace orvo
