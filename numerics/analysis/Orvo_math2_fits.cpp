// TCurveFit: the current regression model, the direct least-squares fits,
// the fits of the transformed models, evaluation, prediction intervals and
// the analysis of variance of a regression.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Orvo_univconst.h"
#include "numerics/analysis/Orvo_math2.h"
#include "numerics/analysis/Orvo_math2_lsq_internal.h"
#include "numerics/analysis/Orvo_statis.h"
#include "numerics/elementary/Orvo_math1.h"
#include "numerics/elementary/Orvo_openarrays.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

// The fits of the transformed models raise this text when FFitErrors rules out a logarithm or
// reciprocal the model needs. The next text is for data that pass that test but whose equations
// have no usable solution.
constexpr std::string_view kNotSuitable = "CalcRegModel: data not suitable for the model";
constexpr std::string_view kUndetermined = "CalcRegModel: model parameters cannot be determined";

// Sums over the pairs of u = x - mean(x) and v = y - mean(y).
struct TCentredSums {
  // With exact means Su and Sv would be zero. They are kept because the means are rounded to
  // double, and the fits use them to cancel the small remainder.
  long double Su = 0, Sv = 0, Suu = 0, Svv = 0, Suv = 0, Suuv = 0, Suuu = 0, Suuuu = 0;
  double MeanX = 0, MeanY = 0;
};

}  // namespace

// ---------------------------------------------------------------- model state

void TCurveFit::ClearModelParams() {
  // rmNone makes the getters answer with their defaults and makes the next CalcRegModel fit again.
  // The fits call this only after their results are computed, except PolyFit, which clears first.
  FModel = rmNone;
  FPolyOrder = 0;
  FResiduals.clear();
  FFitQual = 0.0;
  FXShift = 0.0;
  FModelPar.fill(0.0);
  // A significance of -1 means "not computed". Only PolyFit stores real values here, so every
  // other model keeps -1 for all its parameters.
  FModelParSig.fill(-1.0);
}

// Kind 1 reads a parameter and Kind 2 its significance. Without a model, or with Ix outside
// 0..kCurveFitMaxOrder, the answers are 0 and -1 respectively; any other Kind gives -1.
double TCurveFit::GetModelPar(int32_t Kind, int32_t Ix) const {
  if (Kind != 1 && Kind != 2) return -1.0;
  if (Ix >= 0 && Ix <= kCurveFitMaxOrder && FModel != rmNone)
    return Kind == 1 ? FModelPar[static_cast<size_t>(Ix)] : FModelParSig[static_cast<size_t>(Ix)];
  return Kind == 1 ? 0.0 : -1.0;
}

double TCurveFit::GetFitQual() const { return FModel != rmNone ? FFitQual : 0.0; }

// Only the centred polynomial has a shift, so 0 for any other model means that its parameters
// refer to x itself.
double TCurveFit::GetXShift() const { return FModel == rmCenteredPoly ? FXShift : 0.0; }

// Ix counts from 1, in the order of the data points. The list is filled by CalcRegModel alone:
// after a direct call of a fit such as CalcLinFit it is empty and this returns 0.
double TCurveFit::GetResidual(int32_t Ix) const {
  if (FModel == rmNone || Ix < 1 || static_cast<size_t>(Ix) > FResiduals.size()) return 0.0;
  return FResiduals[static_cast<size_t>(Ix - 1)];
}

double TCurveFit::GetStdDevResidual() const {
  double sd = 0.0;
  // The bounds passed are 0-based and inclusive, so an empty residual list gives an upper bound of
  // -1. Any status other than 0 is turned into a deviation of 0.
  if (StdDevArray(FResiduals, 0, static_cast<int32_t>(FResiduals.size()) - 1, sd) != 0) return 0.0;
  return sd;
}

double TCurveFit::Evaluate(double x) const { return EvaluateIntern(FModel, x); }

// AModel selects the formula, but the coefficients come from FModelPar whatever AModel is, so the
// two must belong together. Arguments where a formula is undefined give uc_MaxDouble or
// -uc_MaxDouble instead of an exception; Predict recognises these values by their size and leaves
// such points out.
double TCurveFit::EvaluateIntern(TRegModel AModel, double x) const {
  const auto& p = FModelPar;
  const long double X = x;
  rtl::TFPGuard guard;
  long double y = 0.0L;
  switch (AModel) {
    case rmLinear:
      y = p[0] + p[1] * X;
      break;
    case rmParabolic:
      y = p[0] + p[1] * X + p[2] * X * X;
      break;
    case rmGaussian:
      // p[2] takes the place of twice the variance of a bell curve and p[1] is the position of its
      // peak, where the exponent is 0 and y equals p[0].
      y = p[0] * std::exp(-(X - p[1]) * (X - p[1]) / p[2]);
      break;
    case rmReciLin: {
      const long double den = p[0] + p[1] * X;
      // This is the pole of the curve. Returning here avoids the division and also bypasses the
      // guard's check at the end.
      if (den == 0.0L) return uc_MaxDouble;
      y = 1.0L / den;
      break;
    }
    case rmHyperbolic:
      if (X == 0.0L) return uc_MaxDouble;
      y = p[0] + p[1] / X;
      break;
    case rmReciHyperbolic: {
      const long double den = p[0] * X + p[1];
      if (den == 0.0L) return uc_MaxDouble;
      y = X / den;
      break;
    }
    case rmLog:
      // The logarithm needs a positive argument; zero and negative x share the negative marker
      // value.
      if (X <= 0.0L) return -uc_MaxDouble;
      y = p[0] + p[1] * std::log(X);
      break;
    case rmReciLog: {
      if (X <= 0.0L) return -uc_MaxDouble;
      const long double den = p[0] + p[1] * std::log(X);
      if (den == 0.0L) return uc_MaxDouble;
      y = 1.0L / den;
      break;
    }
    case rmPower:
      y = p[0] * std::pow(X, static_cast<long double>(p[1]));
      break;
    case rmExpo:
      y = p[0] * std::exp(p[1] * X);
      break;
    case rmHoerl:
      y = p[0] * std::pow(static_cast<long double>(p[1]), X) * std::pow(X, static_cast<long double>(p[2]));
      break;
    case rmPolynomial:
      // Element j of the parameters belongs to the power j, and FPolyOrder limits how many are
      // used; elements above it are 0 after ClearModelParams.
      return Polynomial(std::span<const double>(p), FPolyOrder, x);
    case rmCenteredPoly:
      return CenteredPolynomial(std::span<const double>(p), FPolyOrder, FXShift, x);
    case rmLinearOrigin:
      y = p[1] * X;
      break;
    // A circle has up to two y values for one x, so it has no value to return here and is treated
    // like no model.
    case rmNone:
    case rmCircle:
    default:
      return 0.0;
  }
  return guard.Checked(static_cast<double>(y));
}

void TCurveFit::FitFailed(std::string_view text) {
  // The model is dropped before the exception leaves, so a caller that catches it sees no model
  // and the next CalcRegModel fits again. The fits rely on this call not returning: several divide
  // by the tested value right after it.
  FModel = rmNone;
  RaiseComponentError<EOrvoMath2Error>(*this, text);
}

// ---------------------------------------------------------------- direct fits

namespace {

// Sums the powers and products of the deviations from the means. Working with deviations keeps the
// sums small when x lies far from zero, where raw fourth powers would lose most of their digits.
// The variances returned by MeanVar are not used.
TCentredSums CentredSums(const TMatrix& data, int32_t n) {
  TCentredSums s;
  double var = 0.0;
  data.MeanVar(1, 1, 1, n, s.MeanX, var);
  data.MeanVar(2, 1, 2, n, s.MeanY, var);
  for (int32_t r = 1; r <= n; ++r) {
    const long double u = static_cast<long double>(data.GetVal(1, r)) - s.MeanX;
    const long double v = static_cast<long double>(data.GetVal(2, r)) - s.MeanY;
    s.Su += u;
    s.Sv += v;
    s.Suu += u * u;
    s.Svv += v * v;
    s.Suv += u * v;
    s.Suuv += u * u * v;
    s.Suuu += u * u * u;
    s.Suuuu += u * u * u * u;
  }
  return s;
}

}  // namespace

// Fits y = k x + d on the centred data and then moves the intercept back. For (1,3), (2,5), (3,7)
// the means are 2 and 5, Suu = 2 and Suv = 4, so D = 6, kk = 12/6 = 2 and dd = 0 - 2*2 + 5 = 1.
void TCurveFit::CalcLinFit(double& k, double& d, double& FitQual) {
  const int32_t n = FNumData;
  if (n < 2) FitFailed("CalcLinFit: not enough data points");
  rtl::TFPGuard guard;
  const TCentredSums s = CentredSums(*FData, n);
  const long double D = n * s.Suu - s.Su * s.Su;
  // D is n times the spread of x and vanishes when all x are equal, which describes a vertical
  // line.
  if (D == 0.0L) FitFailed("CalcLinFit: slope is infinite");
  const long double kk = (n * s.Suv - s.Su * s.Sv) / D;
  const long double dc = (s.Suu * s.Sv - s.Su * s.Suv) / D;
  const long double dd = dc - kk * s.MeanX + s.MeanY;
  const long double syy = s.Svv - s.Sv * s.Sv / n;
  // With all y equal there is no variation to explain; the horizontal line fits exactly and the
  // quality is set to 1 instead of dividing by zero.
  const long double q = syy == 0.0L ? 1.0L : (dd * s.Sv + kk * s.Suv - s.Sv * s.Sv / n) / syy;
  // All results pass the guard before the old model is cleared and the outputs are written, so an
  // exception raised here leaves both as they were.
  const double kOut = guard.Checked(static_cast<double>(kk));
  const double dOut = guard.Checked(static_cast<double>(dd));
  const double qOut = guard.Checked(static_cast<double>(q));
  ClearModelParams();
  FFitQual = qOut;
  FModelPar[0] = dOut;
  FModelPar[1] = kOut;
  FModel = rmLinear;
  k = kOut;
  d = dOut;
  FitQual = qOut;
}

// Fits y = k x, for which the slope is the sum of x y over the sum of x squared. The raw values
// are used, since centring would move the origin the line has to pass through.
void TCurveFit::CalcLinFitThroughOrigin(double& k, double& FitQual) {
  const int32_t n = FNumData;
  if (n < 2) FitFailed("CalcLinFitThroughOrigin: not enough data points");
  rtl::TFPGuard guard;
  long double sxx = 0.0L, syy = 0.0L, sxy = 0.0L;
  for (int32_t r = 1; r <= n; ++r) {
    const long double x = FData->GetVal(1, r), y = FData->GetVal(2, r);
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
  }
  if (sxx == 0.0L) FitFailed("CalcLinFitThroughOrigin: slope is infinite");
  const long double kk = sxy / sxx;
  long double sse = 0.0L;
  for (int32_t r = 1; r <= n; ++r) {
    const long double e = FData->GetVal(2, r) - kk * FData->GetVal(1, r);
    sse += e * e;
  }
  if (syy == 0.0L) FitFailed("CalcLinFitThroughOrigin: slope is undefined");
  const double kOut = guard.Checked(static_cast<double>(kk));
  // The residuals are compared with the sum of y squared, not with the spread about the mean,
  // because the line has no constant term.
  const double qOut = guard.Checked(static_cast<double>(1.0L - sse / syy));
  ClearModelParams();
  FFitQual = qOut;
  // The slope goes to element 1, as in rmLinear, and element 0 stays 0; Evaluate reads it from
  // there.
  FModelPar[1] = kOut;
  FModel = rmLinearOrigin;
  k = kOut;
  FitQual = qOut;
}

// Solves the three normal equations of a u^2 + b u + c by elimination on the centred sums. For
// (-1,1), (0,0), (1,1): D1 = 6, D2 = 2, D3 = D4 = 0 and D5 = 2, so a = 12/12 = 1, b = 0 and c =
// -2/3; adding the mean 2/3 gives k0 = 0, that is y = x^2.
void TCurveFit::CalcParabolFit(double& k0, double& k1, double& k2, double& FitQual) {
  const int32_t n = FNumData;
  if (n < 3) FitFailed("CalcParabolFit: not enough data points");
  rtl::TFPGuard guard;
  const TCentredSums s = CentredSums(*FData, n);
  const long double D1 = n * s.Suu - s.Su * s.Su;
  const long double D2 = n * s.Suuv - s.Suu * s.Sv;
  const long double D3 = n * s.Suuu - s.Su * s.Suu;
  const long double D4 = n * s.Suv - s.Su * s.Sv;
  const long double D5 = n * s.Suuuu - s.Suu * s.Suu;
  const long double den = D1 * D5 - D3 * D3;
  // With fewer than three distinct x the curvature is not determined. It is set to 0 and the fit
  // falls back to a straight line, or to a constant when D1 is zero as well.
  const long double a = den == 0.0L ? 0.0L : (D1 * D2 - D3 * D4) / den;
  const long double b = D1 == 0.0L ? 0.0L : (D4 - D3 * a) / D1;
  const long double c = (s.Sv - b * s.Su - a * s.Suu) / n;
  const long double mx = s.MeanX;
  // Expands a (x - mx)^2 + b (x - mx) + c + mean(y) into powers of x: this is the constant term,
  // and the next line is the factor of x.
  const long double r0 = a * mx * mx + c - b * mx + s.MeanY;
  const long double r1 = b - 2.0L * a * mx;
  const long double syy = s.Svv - s.Sv * s.Sv / n;
  const long double q = syy == 0.0L ? 1.0L : (c * s.Sv + b * s.Suv + a * s.Suuv - s.Sv * s.Sv / n) / syy;
  const double o0 = guard.Checked(static_cast<double>(r0));
  const double o1 = guard.Checked(static_cast<double>(r1));
  const double o2 = guard.Checked(static_cast<double>(a));
  const double oq = guard.Checked(static_cast<double>(q));
  ClearModelParams();
  FFitQual = oq;
  FModelPar[0] = o0;
  FModelPar[1] = o1;
  FModelPar[2] = o2;
  FModel = rmParabolic;
  k0 = o0;
  k1 = o1;
  k2 = o2;
  FitQual = oq;
}

void TCurveFit::CalcCircleFit(double& Radius, double& Xc, double& Yc) {
  const int32_t n = FNumData;
  if (n < 3) FitFailed("CalcCircleFit: not enough data points");
  rtl::TFPGuard guard;
  // This fit works from the raw sums in FSums instead of reading FData, so the sums must match the
  // current points. Minimising the squared error of x^2 + y^2 against a linear expression in x and
  // y gives a linear system for the centre, with no iteration.
  const auto& S = FSums;
  const long double A = (S[cfsX2] + S[cfsY2]) * S[cfsY] - (S[cfsX2Y] + S[cfsY3]) * n;
  const double B = static_cast<double>(S[cfsY] * S[cfsY] - n * S[cfsY2]);
  const double C = static_cast<double>((S[cfsX2] + S[cfsY2]) * S[cfsX] - (S[cfsXY2] + S[cfsX3]) * n);
  const double E = static_cast<double>(S[cfsX] * S[cfsX] - n * S[cfsX2]);
  const double F = static_cast<double>(n * S[cfsXY] - S[cfsX] * S[cfsY]);
  const double det = B * E - F * F;
  // The determinant vanishes when the points lie on one straight line, which has no finite circle
  // through it.
  if (det == 0.0) FitFailed("CalcCircleFit: radius is infinite");
  const long double xc = (F * A + static_cast<long double>(B) * C) / 2.0L / det;
  const long double yc = (static_cast<long double>(F) * C + A * E) / 2.0L / det;
  const long double r2 =
      ((xc * xc + yc * yc) * n + S[cfsX2] + S[cfsY2] - 2.0L * (S[cfsX] * xc + S[cfsY] * yc)) / n;
  // The mean squared distance from the centre; rounding cannot make it
  // negative by more than a few units of its last place.
  const long double r = std::sqrt(r2 > 0.0L ? r2 : 0.0L);
  const double oxc = guard.Checked(static_cast<double>(xc));
  const double oyc = guard.Checked(static_cast<double>(yc));
  const double orad = guard.Checked(static_cast<double>(r));
  ClearModelParams();
  // No quality is computed for a circle, so GetFitQual returns 0 for it. The parameters are the
  // centre x, the centre y and the radius, in this order.
  FFitQual = 0.0;
  FModelPar[0] = oxc;
  FModelPar[1] = oyc;
  FModelPar[2] = orad;
  FModel = rmCircle;
  Radius = orad;
  Xc = oxc;
  Yc = oyc;
}

// ---------------------------------------------------------------- polynomial fits

bool TCurveFit::PolyFit(bool Centred, int32_t Order, TDoubleArray& Params, TDoubleArray& ParamSig,
                        double& XShift, double& FitQual, bool& Singular) {
  const std::string name = Centred ? "CalcCenteredPolyFit" : "CalcPolyFit";
  // Unlike in the direct fits, the old model is dropped before the arguments are tested.
  ClearModelParams();
  FitQual = 0.0;
  const int32_t n = FNumData;
  if (Order < 0 || Order > kCurveFitMaxOrder)
    FitFailed(name + ": order of polynomial must be between 0 and 10");
  // Order + 1 coefficients need at least as many points; with exactly that many, no degrees of
  // freedom remain for the significances.
  if (n <= Order) FitFailed(name + ": not enough data points");
  const int32_t np = Order + 1;
  const auto unp = static_cast<size_t>(np);
  Params.assign(unp, 0.0);
  FModel = Centred ? rmCenteredPoly : rmPolynomial;
  // A request left over from an earlier calculation would otherwise make a successful solution
  // count as aborted below.
  AbortMathProc = false;

  double meanX = 0.0, varX = 0.0, meanY = 0.0, varY = 0.0;
  FData->MeanVar(1, 1, 1, n, meanX, varX);
  FData->MeanVar(2, 1, 2, n, meanY, varY);
  double shift = 0.0, sx = 1.0;
  if (Centred) {
    // XShift is both input and output: 0 asks for the mean of x, any other value is used as the
    // centre, and the centre used is handed back.
    shift = XShift == 0.0 ? meanX : XShift;
    FXShift = shift;
    XShift = shift;
    // Dividing by the standard deviation keeps the high powers of t near 1 and the design matrix
    // well conditioned. When all x are equal the divisor is 1, which avoids a division by zero.
    sx = std::sqrt(varX);
    if (sx == 0.0) sx = 1.0;
  }
  auto abscissa = [&](int32_t r) {
    return Centred ? (FData->GetVal(1, r) - shift) / sx : FData->GetVal(1, r);
  };
  // With centring, the mean of y is taken off here and added to the constant coefficient at the
  // end.
  auto target = [&](int32_t r) { return Centred ? FData->GetVal(2, r) - meanY : FData->GetVal(2, r); };

  // Design: columns 1..Order the powers t^1..t^Order, column np the constant.
  auto design = std::make_unique<TMatrix>(nullptr);
  auto rhs = std::make_unique<TVector>(nullptr);
  auto coef = std::make_unique<TVector>(nullptr);
  auto stdErr = std::make_unique<TVector>(nullptr);
  design->Resize(np, n);
  rhs->Resize(n);
  coef->Resize(np);
  stdErr->Resize(np);
  for (int32_t r = 1; r <= n; ++r) {
    const double t = abscissa(r);
    double pw = 1.0;
    for (int32_t j = 1; j <= Order; ++j) {
      pw *= t;
      design->SetVal(j, r, pw);
    }
    design->SetVal(np, r, 1.0);
    rhs->SetVal(r, target(r));
  }
  bool zeroed = false;
  bool solved = detail::SingValLinSolve(design.get(), rhs.get(), coef.get(), stdErr.get(), zeroed);
  // A run stopped through AbortMathProc leaves a partial decomposition: no solution.
  if (AbortMathProc) solved = false;
  // Without a solution the function carries on with zero coefficients, so that the outputs still
  // get their full size and defined values; the caller learns of it from the return value.
  if (!solved) {
    coef->Fill(0.0);
    stdErr->Fill(0.0);
  }
  Singular = zeroed;

  // The indexes follow the design columns: b[j] belongs to t^j for j up to Order and b[np] is the
  // constant. Element 0 is unused.
  std::vector<double> b(unp + 1, 0.0), se(unp + 1, 0.0);  // b[j], j = 1..np
  for (int32_t j = 1; j <= np; ++j) {
    b[static_cast<size_t>(j)] = coef->GetVal(j);
    se[static_cast<size_t>(j)] = stdErr->GetVal(j);
  }

  rtl::TFPGuard guard;
  // Fitted values, residual spread and the correlation of target and fit.
  long double sse = 0.0L, sy = 0.0L, sf = 0.0L, syy = 0.0L, sff = 0.0L, syf = 0.0L;
  for (int32_t r = 1; r <= n; ++r) {
    const double t = abscissa(r);
    double f = b[unp];
    double pw = 1.0;
    for (int32_t j = 1; j <= Order; ++j) {
      pw *= t;
      f += b[static_cast<size_t>(j)] * pw;
    }
    const long double y = target(r);
    sse += (f - y) * (f - y);
    sy += y;
    sf += f;
    syy += y * y;
    sff += static_cast<long double>(f) * f;
    syf += y * f;
  }
  const int32_t dof = n - Order - 1;
  // The residual standard deviation. With as many coefficients as points there is nothing to
  // estimate it from, and 0 tells the significance test to skip its division.
  const long double s = dof >= 1 ? std::sqrt(sse / dof) : 0.0L;
  long double rr = 0.0L;
  if (syy > 0.0L && sff > 0.0L) {
    const long double cyy = syy - sy * sy / n;
    const long double cff = sff - sf * sf / n;
    // The quality is the squared correlation between target and fitted values. A constant target
    // or fit has no correlation and leaves it at 0; the absolute value keeps rounding from putting
    // a negative number under the root.
    if (cyy != 0.0L && cff != 0.0L) rr = (syf - sy * sf / n) / std::sqrt(std::fabs(cyy * cff));
  }
  const double quality = guard.Checked(static_cast<double>(rr * rr));

  ParamSig.assign(unp, 0.0);
  // A two-sided probability from the t distribution: small values mean that the coefficient
  // differs clearly from zero. An exact fit or a zero standard error gives 0, so the integral is
  // only reached with at least one degree of freedom.
  auto significance = [&](double coefficient, double stdError) {
    if (s == 0.0L || stdError == 0.0) return 0.0;
    const double t = static_cast<double>(std::fabs(coefficient / s / stdError));
    return 2.0 * (1.0 - tDistriIntegral(t, dof));
  };
  double scale = 1.0;
  for (int32_t j = 0; j <= Order; ++j) {
    // Maps the power j to its place in b: the constant is last there but first in the results.
    const size_t bj = j == 0 ? unp : static_cast<size_t>(j);
    if (j > 0) scale *= sx;
    double par = b[bj];
    // Undoes the scaling, so the results are coefficients of powers of (x - shift). With sx = 2, a
    // coefficient of t^2 is divided by 4. The significance uses the scaled pair, because
    // coefficient and standard error scale alike.
    if (Centred) par = j == 0 ? par + meanY : par / scale;
    const size_t uj = static_cast<size_t>(j);
    Params[uj] = par;
    ParamSig[uj] = significance(b[bj], se[bj]);
    FModelPar[uj] = par;
    FModelParSig[uj] = ParamSig[uj];
  }
  guard.Check();
  FPolyOrder = Order;
  FFitQual = quality;
  FitQual = quality;
  return solved;
}

bool TCurveFit::CalcPolyFit(int32_t Order, TDoubleArray& Params, TDoubleArray& ParamSig, double& FitQual,
                            bool& Singular) {
  // The uncentred fit neither reads nor changes the shift, so a local variable satisfies the
  // parameter.
  double shift = 0.0;
  return PolyFit(false, Order, Params, ParamSig, shift, FitQual, Singular);
}

bool TCurveFit::CalcPolyFit(int32_t Order, TDoubleArray& Params, double& FitQual, bool& Singular) {
  // The significances are dropped for the caller only; they can still be read through GetModelPar
  // with Kind 2.
  TDoubleArray sig;
  return CalcPolyFit(Order, Params, sig, FitQual, Singular);
}

bool TCurveFit::CalcCenteredPolyFit(int32_t Order, TDoubleArray& Params, TDoubleArray& ParamSig,
                                    double& XShift, double& FitQual, bool& Singular) {
  return PolyFit(true, Order, Params, ParamSig, XShift, FitQual, Singular);
}

bool TCurveFit::CalcCenteredPolyFit(int32_t Order, TDoubleArray& Params, double& XShift, double& FitQual,
                                    bool& Singular) {
  TDoubleArray sig;
  return CalcCenteredPolyFit(Order, Params, sig, XShift, FitQual, Singular);
}

// ---------------------------------------------------------------- transformed models

namespace {

// Solves the 3 x 3 system M p = r by elimination with partial pivoting;
// false when it is singular.
bool Solve3(std::array<std::array<long double, 3>, 3> M, std::array<long double, 3> r,
            std::array<long double, 3>& p) {
  // The arguments are copies, so the elimination can overwrite them. Taking the largest remaining
  // element of the column as pivot keeps the factors f at most 1 in size and limits the growth of
  // rounding errors.
  for (size_t c = 0; c < 3; ++c) {
    size_t piv = c;
    for (size_t i = c + 1; i < 3; ++i)
      if (std::fabs(M[i][c]) > std::fabs(M[piv][c])) piv = i;
    // Even the largest candidate is zero, so this unknown cannot be determined. The test is exact:
    // a nearly singular system is still solved.
    if (M[piv][c] == 0.0L) return false;
    std::swap(M[c], M[piv]);
    std::swap(r[c], r[piv]);
    for (size_t i = c + 1; i < 3; ++i) {
      const long double f = M[i][c] / M[c][c];
      for (size_t k = c; k < 3; ++k) M[i][k] -= f * M[c][k];
      r[i] -= f * r[c];
    }
  }
  // Back substitution from the last unknown to the first. The decrement inside the condition gives
  // c = 2, 1, 0 and ends the loop without needing a negative value of the unsigned index.
  for (size_t c = 3; c-- > 0;) {
    long double s = r[c];
    for (size_t k = c + 1; k < 3; ++k) s -= M[c][k] * p[k];
    p[c] = s / M[c][c];
  }
  return true;
}

}  // namespace

// A model whose linearised form is v = a + b u: least squares from the sums
// of u, u^2, v, v^2 and u v. The parameters follow from a and b per model.
void TCurveFit::FitLinearised(TRegModel AModel, long double Su, long double Suu, long double Sv,
                              long double Svv, long double Suv) {
  const long double n = FNumData;
  rtl::TFPGuard guard;
  const long double D = n * Suu - Su * Su;
  // Written as a negation so that a NaN fails too. D is zero when all u are equal.
  if (!(D > 0.0L)) FitFailed(kUndetermined);
  const long double b = (n * Suv - Su * Sv) / D;
  const long double a = (Sv - b * Su) / n;
  const long double dv = n * Svv - Sv * Sv;
  const long double num = n * Suv - Su * Sv;
  // This is the squared correlation of u and v, so the quality describes the linearised form, not
  // the distances in the original y.
  const long double q = dv == 0.0L ? 1.0L : num * num / (D * dv);
  long double p0 = a, p1 = b;
  // These two models are fitted to ln y, so their intercept is ln p0. For y = 3 x^2 the fit gives
  // a = ln 3 and b = 2, hence p0 = 3 and p1 = 2.
  if (AModel == rmPower || AModel == rmExpo) p0 = std::exp(a);
  const double o0 = guard.Checked(static_cast<double>(p0));
  const double o1 = guard.Checked(static_cast<double>(p1));
  const double oq = guard.Checked(static_cast<double>(q));
  ClearModelParams();
  FModelPar[0] = o0;
  FModelPar[1] = o1;
  FFitQual = oq;
  FModel = AModel;
}

void TCurveFit::FitTransformed(TRegModel AModel) {
  const auto& S = FSums;
  // These flags decide which sums can be used: models with a logarithm are refused on the LE0
  // flags, models with a reciprocal on the EQ0 flags. Each case must test the flags of both
  // variables it transforms before it reads their sums.
  const bool xNeg = FFitErrors.Contains(cfeXLE0), yNeg = FFitErrors.Contains(cfeYLE0);
  const bool xZero = FFitErrors.Contains(cfeXEQ0), yZero = FFitErrors.Contains(cfeYEQ0);
  switch (AModel) {
    case rmReciLin:  // 1/y = p0 + p1 x
      if (yZero) FitFailed(kNotSuitable);
      FitLinearised(AModel, S[cfsX], S[cfsX2], S[cfsRecY], S[cfsRecY2], S[cfsXdivY]);
      return;
    case rmHyperbolic:  // y = p0 + p1 (1/x)
      if (xZero) FitFailed(kNotSuitable);
      FitLinearised(AModel, S[cfsRecX], S[cfsRecX2], S[cfsY], S[cfsY2], S[cfsYdivX]);
      return;
    case rmReciHyperbolic:  // 1/y = p0 + p1 (1/x)
      if (xZero || yZero) FitFailed(kNotSuitable);
      FitLinearised(AModel, S[cfsRecX], S[cfsRecX2], S[cfsRecY], S[cfsRecY2], S[cfsRecXY]);
      return;
    case rmLog:  // y = p0 + p1 ln x
      if (xNeg) FitFailed(kNotSuitable);
      FitLinearised(AModel, S[cfsLnX], S[cfsLnX2], S[cfsY], S[cfsY2], S[cfsYLnX]);
      return;
    case rmReciLog:  // 1/y = p0 + p1 ln x
      if (xNeg || yZero) FitFailed(kNotSuitable);
      FitLinearised(AModel, S[cfsLnX], S[cfsLnX2], S[cfsRecY], S[cfsRecY2], S[cfsLnXdivY]);
      return;
    case rmPower:  // ln y = ln p0 + p1 ln x
      if (xNeg || yNeg) FitFailed(kNotSuitable);
      FitLinearised(AModel, S[cfsLnX], S[cfsLnX2], S[cfsLnY], S[cfsLnY2], S[cfsLnXLnY]);
      return;
    case rmExpo:  // ln y = ln p0 + p1 x
      if (yNeg) FitFailed(kNotSuitable);
      FitLinearised(AModel, S[cfsX], S[cfsX2], S[cfsLnY], S[cfsLnY2], S[cfsXLnY]);
      return;
    case rmGaussian:
    case rmHoerl:
      break;
    // Models with a fit of their own are left untouched here; CalcRegModel sends them elsewhere.
    default:
      return;
  }

  // Two regressors: ln y = a + b x + c x^2 (Gaussian) or a + b x + c ln x (Hoerl).
  if (yNeg || (AModel == rmHoerl && xNeg)) FitFailed(kNotSuitable);
  const long double n = FNumData;
  const bool gauss = AModel == rmGaussian;
  // Both models are linear in x and a second regressor w, which is x^2 or ln x. Choosing the sums
  // here lets them share one set of normal equations.
  const long double s2 = gauss ? S[cfsX2] : S[cfsLnX];         // Σ w
  const long double s12 = gauss ? S[cfsX3] : S[cfsXLnX];       // Σ x w
  const long double s22 = gauss ? S[cfsX4] : S[cfsLnX2];       // Σ w^2
  const long double sv2 = gauss ? S[cfsX2LnY] : S[cfsLnXLnY];  // Σ w ln y
  rtl::TFPGuard guard;
  std::array<long double, 3> p{};
  if (!Solve3({{{n, S[cfsX], s2}, {S[cfsX], S[cfsX2], s12}, {s2, s12, s22}}}, {S[cfsLnY], S[cfsXLnY], sv2},
              p))
    FitFailed(kUndetermined);
  // The spread of ln y about its mean; the quality therefore refers to the logarithms, as for the
  // power and exponential models.
  const long double syy = S[cfsLnY2] - S[cfsLnY] * S[cfsLnY] / n;
  const long double q =
      syy == 0.0L ? 1.0L
                  : (p[0] * S[cfsLnY] + p[1] * S[cfsXLnY] + p[2] * sv2 - S[cfsLnY] * S[cfsLnY] / n) / syy;
  long double p0 = 0, p1 = 0, p2 = 0;
  if (gauss) {
    if (!(p[2] < 0.0L)) FitFailed(kUndetermined);  // no maximum: not a bell curve
    // Completes the square in a + b x + c x^2. With a = 0, b = 2 and c = -0.5: p2 = 2, p1 = 2 and
    // p0 = exp(0 + 4/2) = e^2, and -(x - 2)^2/2 + 2 gives back 2x - x^2/2.
    p2 = -1.0L / p[2];
    p1 = -p[1] / (2.0L * p[2]);
    p0 = std::exp(p[0] + p1 * p1 / p2);
  } else {
    p0 = std::exp(p[0]);
    // Evaluate computes p1 to the power x, so the factor b of x is stored as e^b; the exponent of
    // x needs no conversion.
    p1 = std::exp(p[1]);
    p2 = p[2];
  }
  const double o0 = guard.Checked(static_cast<double>(p0));
  const double o1 = guard.Checked(static_cast<double>(p1));
  const double o2 = guard.Checked(static_cast<double>(p2));
  const double oq = guard.Checked(static_cast<double>(q));
  ClearModelParams();
  FModelPar[0] = o0;
  FModelPar[1] = o1;
  FModelPar[2] = o2;
  FFitQual = oq;
  FModel = AModel;
}

// ---------------------------------------------------------------- dispatcher, prediction, ANOVA

int32_t TCurveFit::CalcRegModel(TRegModel AModel, int32_t Order) {
  // This must come before the table lookup, because AModel is used as an index. Too few points
  // give -1, and rmNone gives -2 even when the point count fails as well; in these cases the
  // current model is kept.
  if (AModel > rmLinearOrigin) return -2;
  int32_t status = 0;
  if (REG_MINDP[AModel] > FNumData) status = -1;
  if (AModel == rmNone) status = -2;
  if (status != 0) return status;

  const bool poly = AModel == rmPolynomial || AModel == rmCenteredPoly;
  // A model that is already current is not fitted again, and Order counts only for the two
  // polynomials. A centred polynomial fitted earlier with a chosen shift keeps that shift.
  if (AModel != FModel || (poly && Order != FPolyOrder)) {
    double a = 0.0, b = 0.0, c = 0.0, q = 0.0;
    bool singular = false;
    TDoubleArray params;
    switch (AModel) {
      case rmLinear:
        CalcLinFit(a, b, q);
        break;
      case rmParabolic:
        CalcParabolFit(a, b, c, q);
        break;
      case rmPolynomial:
        CalcPolyFit(Order, params, q, singular);
        break;
      case rmCenteredPoly:
        // a is still 0 here, which asks for the mean of x as the centre.
        CalcCenteredPolyFit(Order, params, a, q, singular);
        break;
      case rmCircle:
        CalcCircleFit(a, b, c);
        break;
      case rmLinearOrigin:
        CalcLinFitThroughOrigin(a, q);
        break;
      default:
        FitTransformed(AModel);
        break;
    }
  }
  // The residuals are rebuilt even when the model was reused, since a direct fit leaves none. They
  // are collected in a local array first, so an exception from Evaluate does not leave a
  // half-filled list.
  TDoubleArray residuals(static_cast<size_t>(FNumData));
  for (int32_t r = 1; r <= FNumData; ++r)
    residuals[static_cast<size_t>(r - 1)] = FData->GetVal(2, r) - Evaluate(FData->GetVal(1, r));
  FResiduals.swap(residuals);
  return 0;
}

int32_t TCurveFit::Predict(TRegModel AModel, double X, double Level, int32_t Order, double& Y,
                           double& PredHalfWidth, double& ConfHalfWidth) {
  int32_t status = 0;
  // Written as a negation so that a NaN is rejected. When several tests fail, the later one
  // decides the status: -3 for the model comes before -2 for the points and -1 for the level.
  if (!(Level >= 0.5 && Level < 1.0)) status = -1;
  if (AModel > rmLinearOrigin) return -3;
  if (REG_MINDP[AModel] > FNumData) status = -2;
  if (AModel == rmNone) status = -3;
  if (status != 0) return status;
  // Makes AModel the current model and so changes the object's state; Evaluate below depends on
  // it.
  status = CalcRegModel(AModel, Order);
  if (status != 0) return status;

  const int32_t n = FNumData;
  const double y = Evaluate(X);
  rtl::TFPGuard guard;
  const long double meanX = FSums[cfsX] / n;
  long double sxx = 0.0L, sse = 0.0L;
  for (int32_t r = 1; r <= n; ++r) {
    const double x = FData->GetVal(1, r);
    const double f = Evaluate(x);
    // Skips points where the model is undefined and Evaluate returned its marker of plus or minus
    // uc_MaxDouble; squaring one of these would swamp both sums.
    if (std::fabs(f) < uc_MaxDouble / 2.0L) {
      sxx += (x - meanX) * (x - meanX);
      const long double e = FData->GetVal(2, r) - static_cast<long double>(f);
      sse += e * e;
    }
  }
  const long double se = std::sqrt(sse / (n - 2));
  const long double q = (X - meanX) * (X - meanX) / sxx;
  // For a level of 0.95 the quantile is taken at 0.025, where it is negative, hence the absolute
  // value.
  const long double t = std::fabs(tDistriQuantile((1.0 - Level) / 2.0, n - 2));
  // The extra 1 under the root stands for the scatter of a single new observation; the confidence
  // width below covers the curve alone. With n = 10 and X at the mean, the roots are of 1.1 and
  // 0.1. Both widths grow as X moves away from the mean.
  const double pred = guard.Checked(static_cast<double>(t * se * std::sqrt(q + 1.0L / n + 1.0L)));
  const double conf = guard.Checked(static_cast<double>(t * se * std::sqrt(q + 1.0L / n)));
  Y = y;
  PredHalfWidth = pred;
  ConfHalfWidth = conf;
  return 0;
}

// Takes the observed values from the x column and the fitted values from the y column of the data,
// and works from FSums alone. NumPar does not count the intercept: with 10 points, 2 parameters
// and an intercept, the degrees of freedom are 2, 7 and 9.
void TCurveFit::CalcAnovaReg(int32_t NumPar, bool Intercept, int32_t& DFReg, int32_t& DFRes, int32_t& DFTot,
                             double& SSRes, double& SSReg, double& SSTot, double& MSRes, double& MSReg,
                             double& FValue) const {
  const int32_t n = FNumData;
  rtl::TFPGuard guard;
  const int32_t dfTot = Intercept ? n - 1 : n;
  // Without an intercept the sums of squares are taken about 0 instead of the mean, and the total
  // keeps all n degrees of freedom.
  const long double m = Intercept ? FSums[cfsX] / n : 0.0L;
  const int32_t dfRes = dfTot - NumPar;
  const long double ssRes = FSums[cfsDiff2];
  const long double ssReg = n * m * m + FSums[cfsY2] - 2.0L * m * FSums[cfsY];
  // The sum of (x - m)^2 multiplied out. For 1, 2, 3 with m = 2 this is 12 + 14 - 24 = 2.
  const long double ssTot = n * m * m + FSums[cfsX2] - 2.0L * m * FSums[cfsX];
  const long double msRes = ssRes / dfRes;
  const long double msReg = ssReg / NumPar;
  // A perfect fit has no residual variance, and 1e10 stands in for the infinite ratio. The
  // regression term is tested first, so when both are zero the result is 0.
  const long double f = msReg == 0.0L ? 0.0L : (msRes == 0.0L ? 1e10L : msReg / msRes);
  guard.Check();
  DFReg = NumPar;
  DFTot = dfTot;
  DFRes = dfRes;
  SSRes = static_cast<double>(ssRes);
  SSReg = static_cast<double>(ssReg);
  SSTot = static_cast<double>(ssTot);
  MSRes = static_cast<double>(msRes);
  MSReg = static_cast<double>(msReg);
  FValue = guard.Checked(static_cast<double>(f));
}

// ---------------------------------------------------------------- spline settings

void TCurveFit::SetNatural1(bool Value) {
  FNatural1 = Value;
  // The end conditions enter the natural spline only, so just its flag is cleared; the other three
  // setters of end conditions do the same. The flag is cleared even when the value is unchanged.
  FNatSplineValid = false;
}

void TCurveFit::SetNaturalN(bool Value) {
  FNaturalN = Value;
  FNatSplineValid = false;
}

void TCurveFit::SetY1Dash(double Value) {
  FY1Dash = Value;
  FNatSplineValid = false;
}

void TCurveFit::SetYNDash(double Value) {
  FYNDash = Value;
  FNatSplineValid = false;
}

void TCurveFit::SetSplineSmoothing(double Value) {
  FSplineSmoothing = Value;
  // The smoothing value affects the smoothing spline alone, so the natural spline stays valid.
  FSmoothSplineValid = false;
}

}  // namespace orvo
