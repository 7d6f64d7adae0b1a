// TSLine: constructions and measurements of a straight line A x + B y + C = 0.
#include "numerics/analysis/Orvo_sline.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/Orvo_univconst.h"
#include "numerics/elementary/Orvo_elementary_internal.h"
#include "platform/rtl_math.h"

namespace orvo {

RTL_IMPLEMENT_COMPONENT(TSLine, rtl::TComponent)

namespace {

using Ext = long double;

constexpr Ext kPi = 2 * uc_PiH;
constexpr Ext kTwoPi = 4 * uc_PiH;
// The divisor that stands in for 0 when SubstituteInf is set.
constexpr Ext kTiny = 1e-100L;

constexpr std::string_view kBothZero = "parameter A and B must not both be zero";
constexpr std::string_view kNoKDForm = "cannot convert to k-d-form if ParB is zero";
constexpr std::string_view kNoX = "cannot calculate x";
constexpr std::string_view kNoY = "cannot calculate y";
constexpr std::string_view kSlopeInfinite = "slope is infinite";
constexpr std::string_view kNoIntercept = "cannot calculate intercept (line is parallel to y axis)";

[[noreturn]] void Raise(std::string_view text) { throw EOrvoSLineError(std::string(text)); }

// Reading the inputs of a guarded computation and storing its results
// through a barrier keeps the optimiser from moving the floating-point
// operations out of the guarded stretch.
template <class T>
T Held(T value) noexcept {
  return detail::FPBarrier(value);
}

// x for y on A x + B y + C = 0 (with A = 0 divided by 1e-100), unchecked.
double SolveX(Ext A, Ext B, Ext C, Ext y) noexcept {
  const Ext num = -y * B - C;
  return static_cast<double>(A == 0 ? num / kTiny : num / A);
}

}  // namespace

TSLine::TSLine(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

TSLine::~TSLine() = default;

// ---------------------------------------------------------------- properties

void TSLine::SetParA(double a) {
  if (a == 0.0 && FParB == 0.0) Raise(kBothZero);
  FParA = a;
}

void TSLine::SetParB(double b) {
  if (b == 0.0 && FParA == 0.0) Raise(kBothZero);
  FParB = b;
}

// ---------------------------------------------------------------- constructions

bool TSLine::LineFrom2Points(double x1, double y1, double x2, double y2) {
  if (x1 == x2 && y1 == y2) return false;
  const rtl::TFPGuard guard;
  const Ext X1 = Held(x1), Y1 = Held(y1), X2 = Held(x2), Y2 = Held(y2);
  const double a = Held(static_cast<double>(Y1 - Y2));
  const double b = Held(static_cast<double>(X2 - X1));
  const double c = Held(static_cast<double>(X1 * Y2 - Y1 * X2));
  guard.Check();
  FParA = a;
  FParB = b;
  FParC = c;
  return true;
}

void TSLine::LineThroughPoint(double x, double y, double angle) {
  const rtl::TFPGuard guard;
  const Ext phi = Held(angle);
  const double a = Held(static_cast<double>(-std::sin(phi)));
  const double b = Held(static_cast<double>(std::cos(phi)));
  const double c = Held(static_cast<double>(-static_cast<Ext>(a) * Held(x) - static_cast<Ext>(b) * Held(y)));
  guard.Check();
  FParA = a;
  FParB = b;
  FParC = c;
}

void TSLine::LineFromSlopeIcpt(double k, double d) noexcept {
  FParA = k;
  FParB = -1.0;
  FParC = d;
}

void TSLine::ParallelLine(double x, double y, const TSLine& Line) {
  const double a = Line.FParA, b = Line.FParB;  // Line may be this line
  const rtl::TFPGuard guard;
  const double c =
      Held(static_cast<double>(-static_cast<Ext>(Held(a)) * Held(x) - static_cast<Ext>(b) * Held(y)));
  guard.Check();
  FParA = a;
  FParB = b;
  FParC = c;
}

void TSLine::NormalLine(double x, double y, const TSLine& Line) {
  const double a = -Line.FParB, b = Line.FParA;  // Line may be this line
  const rtl::TFPGuard guard;
  const double c =
      Held(static_cast<double>(-static_cast<Ext>(Held(a)) * Held(x) - static_cast<Ext>(b) * Held(y)));
  guard.Check();
  FParA = a;
  FParB = b;
  FParC = c;
}

// ---------------------------------------------------------------- measurements

bool TSLine::InterSection(const TSLine& Line, double& X, double& Y) const {
  const rtl::TFPGuard guard;
  const Ext A1 = Held(FParA), B1 = Held(FParB), C1 = Held(FParC);
  const Ext A2 = Held(Line.FParA), B2 = Held(Line.FParB), C2 = Held(Line.FParC);
  const double det = Held(static_cast<double>(A1 * B2 - A2 * B1));
  if (det == 0.0) return false;
  const double x = Held(static_cast<double>((B1 * C2 - B2 * C1) / det));
  const double y = Held(static_cast<double>((C1 * A2 - C2 * A1) / det));
  guard.Check();
  X = x;
  Y = y;
  return true;
}

double TSLine::AngleBetweenLines(const TSLine& Line) const {
  const rtl::TFPGuard guard;
  const Ext A1 = Held(FParA), B1 = Held(FParB);
  const Ext A2 = Held(Line.FParA), B2 = Held(Line.FParB);
  const double d = Held(static_cast<double>(A1 * A2 + B1 * B2));
  if (d == 0.0) return static_cast<double>(uc_PiH);
  const double angle = Held(static_cast<double>(std::fabs(std::atan((A1 * B2 - B1 * A2) / d))));
  guard.Check();
  return angle;
}

void TSLine::CalcKDForm(double& K, double& D) const {
  if (FParB == 0.0) Raise(kNoKDForm);
  const rtl::TFPGuard guard;
  const Ext B = Held(FParB);
  const double k = Held(static_cast<double>(-static_cast<Ext>(Held(FParA)) / B));
  const double d = Held(static_cast<double>(-static_cast<Ext>(Held(FParC)) / B));
  guard.Check();
  K = k;
  D = d;
}

double TSLine::Distance(double x, double y) const {
  const rtl::TFPGuard guard;
  const Ext A = Held(FParA), B = Held(FParB);
  const double dist = Held(static_cast<double>((A * x + B * y + FParC) / std::sqrt(A * A + B * B)));
  guard.Check();
  return dist;
}

double TSLine::CalcX(double y) const {
  if (FParA == 0.0 && !FSubstituteInf) Raise(kNoX);
  const rtl::TFPGuard guard;
  const double x = Held(SolveX(Held(FParA), FParB, FParC, y));
  guard.Check();
  return x;
}

double TSLine::CalcY(double x) const {
  if (FParB == 0.0 && !FSubstituteInf) Raise(kNoY);
  const rtl::TFPGuard guard;
  const double y = Held(SolveX(Held(FParB), FParA, FParC, x));  // the same with the roles exchanged
  guard.Check();
  return y;
}

double TSLine::GetDirect() const {
  const rtl::TFPGuard guard;
  const Ext A = Held(FParA), B = Held(FParB);
  Ext phi;
  if (B != 0)
    phi = std::atan(-A / B);
  else
    phi = A > 0 ? uc_PiH : -uc_PiH;
  if (B <= 0)
    phi += kPi;
  else if (A > 0)
    phi += kTwoPi;
  double angle = Held(static_cast<double>(phi) + 0.0);  // + 0.0 turns -0 into 0
  guard.Check();
  // An angle just below 2 pi can round up to it; it is the direction 0.
  if (angle >= static_cast<double>(kTwoPi)) angle = 0.0;
  return angle;
}

double TSLine::GetSlope() const {
  if (FParB == 0.0) Raise(kSlopeInfinite);
  const rtl::TFPGuard guard;
  const double k = Held(static_cast<double>(-static_cast<Ext>(Held(FParA)) / FParB));
  guard.Check();
  return k;
}

double TSLine::GetIntercept() const {
  if (FParB == 0.0) Raise(kNoIntercept);
  const rtl::TFPGuard guard;
  const double d = Held(static_cast<double>(-static_cast<Ext>(Held(FParC)) / FParB));
  guard.Check();
  return d;
}

bool TSLine::ClipBox(double x1, double y1, double x2, double y2, double& X1, double& Y1, double& X2,
                     double& Y2) const {
  // As with SubstituteInf set, no edge test raises: an edge parallel to the
  // line gives a coordinate of very large magnitude (or infinity), which
  // lies outside the box. The guard keeps such faults from the caller.
  const rtl::TFPGuard guard;
  struct Hit {
    double x, y;
  };
  Hit hits[4];
  std::size_t count = 0;
  const double yLeft = SolveX(FParB, FParA, FParC, x1);
  if (y1 <= yLeft && yLeft <= y2) hits[count++] = {x1, yLeft};
  const double yRight = SolveX(FParB, FParA, FParC, x2);
  if (y1 <= yRight && yRight <= y2) hits[count++] = {x2, yRight};
  const double xBottom = SolveX(FParA, FParB, FParC, y1);
  if (x1 <= xBottom && xBottom <= x2) hits[count++] = {xBottom, y1};
  const double xTop = SolveX(FParA, FParB, FParC, y2);
  if (x1 <= xTop && xTop <= x2) hits[count++] = {xTop, y2};

  if (count == 0) {
    X1 = Y1 = X2 = Y2 = 0.0;
    return false;
  }
  // A line through a corner hits two edges at (nearly) the same point: the
  // chord's ends are the two hits farthest apart, the earlier one first.
  std::size_t first = 0, second = 0;
  Ext best = -1;
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t j = i + 1; j < count; ++j) {
      const Ext dx = static_cast<Ext>(hits[j].x) - hits[i].x;
      const Ext dy = static_cast<Ext>(hits[j].y) - hits[i].y;
      const Ext dist = dx * dx + dy * dy;
      if (dist > best) {
        best = dist;
        first = i;
        second = j;
      }
    }
  }
  X1 = hits[first].x;
  Y1 = hits[first].y;
  X2 = hits[second].x;
  Y2 = hits[second].y;
  return true;
}

}  // namespace orvo
