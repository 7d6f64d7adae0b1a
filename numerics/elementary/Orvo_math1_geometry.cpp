// Polynomials, table interpolation, angles and plane geometry.
#include <cmath>
#include <limits>
#include <numbers>

#include "numerics/elementary/Orvo_elementary_internal.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Coefficients run in ascending powers and order is the highest exponent, so order + 1 of them are
// needed and further ones are ignored. With 1, 2, 3, order 2 and x = 2 the sum is 1 + 4 + 12 = 17.
// The routine name is passed in so that the error names the public function.
double PowerSum(std::span<const double> c, int32_t order, double x, const char* routine) {
  if (order < 0 || static_cast<int64_t>(order) >= static_cast<int64_t>(c.size())) {
    RaiseRoutineError<EOrvoMath1Error>(routine, "invalid order of polynomial");
  }
  double sum = 0.0;
  double power = 1.0;
  for (int32_t i = 0; i <= order; ++i) {
    sum += c[static_cast<size_t>(i)] * power;
    power *= x;
  }
  return sum;
}

// Value at x of the line through pivots j and j + 1.
long double OnSegment(long double x, const TDoubleArray& X, const TDoubleArray& Y, size_t j) {
  // Anchoring the line at the right pivot returns exactly Y[j + 1] when x equals X[j + 1]. An x
  // outside the segment is extrapolated. The two pivots must differ, as their distance is the
  // divisor.
  const long double x1 = X[j + 1];
  const long double y1 = Y[j + 1];
  return (x - x1) / (x1 - X[j]) * (y1 - Y[j]) + y1;
}

template <class T>
double InterpolSamples(double x, double first, double last, const std::vector<T>& samples) {
  if (samples.size() < 2) {
    RaiseRoutineError<EOrvoMath1Error>("InterpolTable", "pivot array must contain at least 2 values");
  }
  if (last - first == 0) {
    RaiseRoutineError<EOrvoMath1Error>("InterpolTable", "specified range of pivot array is zero");
  }
  const size_t n = samples.size() - 1;
  const auto ln = static_cast<long double>(n);
  auto at = [&](size_t i) { return static_cast<long double>(samples[i]); };
  // The samples are evenly spaced from first to last, and t is the position counted in sample
  // intervals. With 0, 10, 30 over the range 0 to 10, x = 7.5 gives t = 1.5 and thus 10 + 20 * 0.5
  // = 20. A range with last below first works too, since the signs cancel.
  const long double t = ln * (static_cast<long double>(x) - first) / (static_cast<long double>(last) - first);
  // NaN must leave before the conversion to size_t below, which is undefined for it.
  if (std::isnan(t)) return kNaN;
  // Outside the range the first or last interval is continued as a straight line.
  if (t < 0) return static_cast<double>(at(0) + (at(1) - at(0)) * t);
  if (t > ln) return static_cast<double>(at(n) + (at(n) - at(n - 1)) * (t - ln));
  // The right end needs its own case, because the general formula would read the sample after the
  // last one.
  if (t == ln) return static_cast<double>(at(n));
  const auto i = static_cast<size_t>(t);
  return static_cast<double>(at(i) + (at(i + 1) - at(i)) * (t - std::trunc(t)));
}

constexpr int32_t kAngleSteps[] = {1, 2, 3, 5, 10, 15, 20, 30, 60, 90, 180, 360};
static_assert(std::size(kAngleSteps) == 12);
// The first eight serve for minutes and seconds; the ninth (60) stands for
// the next larger unit.
constexpr size_t kSubUnitSteps = 9;

// Rounds v (in units of 1 / divisor) to a step among the first `count` steps.
int32_t StepUp(long double v, long double divisor, size_t count, int32_t none) {
  // The steps ascend, so the first one that reaches v is the smallest possible. The caller's v
  // comes from the same kind of division, so a value already on a step, such as 15 minutes, is
  // kept.
  for (size_t i = 0; i < count; ++i) {
    if (kAngleSteps[i] / divisor >= v) return kAngleSteps[i];
  }
  return none;
}
int32_t StepDown(long double v, long double divisor, size_t count) {
  // Starting from the first step means that a v below all steps still gives 1, not 0.
  int32_t step = kAngleSteps[0];
  for (size_t i = 0; i < count; ++i) {
    if (kAngleSteps[i] / divisor <= v) step = kAngleSteps[i];
  }
  return step;
}

// A rectangle with x1 <= x2 and y1 >= y2.
TRectDouble Ordered(const TRectDouble& r) {
  TRectDouble o = r;
  if (o.x1 > o.x2) ExChange(o.x1, o.x2);
  if (o.y1 < o.y2) ExChange(o.y1, o.y2);
  return o;
}

int32_t DistanceToInt32(long double d) { return rtl::Round32(d); }

}  // namespace

// ---------------------------------------------------------------- polynomials

double Polynomial(std::span<const double> Coefficients, int32_t Order, double X) {
  return PowerSum(Coefficients, Order, X, "Polynomial");
}
double Polynomial(std::initializer_list<double> Coefficients, int32_t Order, double X) {
  // The span only borrows the list's storage, which lives until the call has returned.
  return PowerSum(std::span<const double>(Coefficients.begin(), Coefficients.size()), Order, X, "Polynomial");
}
double CenteredPolynomial(std::span<const double> Coefficients, int32_t Order, double Centre, double X) {
  return PowerSum(Coefficients, Order, X - Centre, "CenteredPolynomial");
}
double CenteredPolynomial(std::initializer_list<double> Coefficients, int32_t Order, double Centre, double X) {
  return PowerSum(std::span<const double>(Coefficients.begin(), Coefficients.size()), Order, X - Centre,
                  "CenteredPolynomial");
}

// ---------------------------------------------------------------- interpolation

double InterpolXYTable(double X, const TDouble2DArray& Table, bool Extrapolate) {
  if (Table.empty() || Table[0].size() < 2) {
    RaiseRoutineError<EOrvoMath1Error>("InterpolXYTable", "pivot array must contain at least 2 rows");
  }
  if (Table.size() != 2 || Table[1].size() != Table[0].size()) {
    RaiseRoutineError<EOrvoMath1Error>("InterpolXYTable", "pivot array must contain 2 columns");
  }
  // The first array holds the pivots and the second the values. The pivots must be monotonic,
  // rising or falling, since only the two ends decide which search is used.
  const TDoubleArray& px = Table[0];
  const TDoubleArray& py = Table[1];
  const size_t n = px.size() - 1;
  if (std::isnan(X)) return kNaN;
  rtl::TFPGuard guard;
  const long double x = detail::FPBarrier(static_cast<long double>(X));
  long double result = 0;
  if (px[0] <= px[n]) {
    if (x < px[0] || x > px[n]) {
      // Without Extrapolate an X outside the pivots gives 0, the initial value of result.
      if (Extrapolate) result = OnSegment(x, px, py, x < px[0] ? 0 : n - 1);
    } else {
      // First pivot >= x, searched from 1 and bounded (a NaN x ends on the last).
      size_t i = 1;
      while (i < n && !(px[i] >= x)) ++i;
      // For pivots 0, 10, 20 and x = 10 the search stops at i = 1, and the segment from 0 to 10
      // returns the middle value exactly.
      result = OnSegment(x, px, py, i - 1);
    }
  } else {
    if (x > px[0] || x < px[n]) {
      if (Extrapolate) result = OnSegment(x, px, py, x > px[0] ? 0 : n - 1);
    } else {
      // Largest index in 0..n-1 with a pivot >= x; segment (i, i + 1).
      size_t i = n - 1;
      while (i > 0 && !(px[i] >= x)) --i;
      // For falling pivots 20, 10, 0 and x = 5 the search stops at once at i = 1, the segment from
      // 10 to 0.
      result = OnSegment(x, px, py, i);
    }
  }
  const double r = detail::FPBarrier(static_cast<double>(result));
  guard.Check();
  return r;
}

double InterpolTable(double X, double First, double Last, const TDoubleArray& Samples) {
  return InterpolSamples(X, First, Last, Samples);
}
double InterpolTable(double X, double First, double Last, const TIntArray& Samples) {
  return InterpolSamples(X, First, Last, Samples);
}

double InterpolZofXYRect(double Z00, double Z01, double Z10, double Z11, double FracX, double FracY) {
  // The first index of the corners follows X and the second Y: za lies on the edge FracY = 0, zb
  // on the edge FracY = 1. Corners 0, 10, 20, 40 in parameter order with both fractions 0.5 give
  // za = 10, zb = 25 and 17.5.
  const double za = (Z10 - Z00) * FracX + Z00;
  const double zb = (Z11 - Z01) * FracX + Z01;
  return (zb - za) * FracY + za;
}

// ---------------------------------------------------------------- angles

double AngleToXAxis(double Dx, double Dy) {
  long double a = 0;
  if (Dx == 0) {
    // This branch avoids the division by zero. A vector with both components zero also lands here
    // and gets 3 * pi / 2.
    a = Dy > 0 ? kPi / 2 : 3 * kPi / 2;
  } else if (Dx > 0) {
    a = std::atan(static_cast<long double>(Dy) / Dx);
  } else {
    // The arctangent covers only the right half plane, so vectors pointing left are turned by pi:
    // (-1, 1) gives -pi/4 + pi = 3 * pi / 4.
    a = std::atan(static_cast<long double>(Dy) / Dx) + kPi;
  }
  // Only the fourth quadrant arrives here negative: (1, -1) goes from -pi/4 to 7 * pi / 4.
  if (a < 0) a += 2 * kPi;
  if (a > 2 * kPi) a -= 2 * kPi;
  return static_cast<double>(a);
}

double CanonicalAngleRadians(double Angle) {
  long double a = Angle;
  // Whole turns are dropped first, then a single shift by one turn is enough to reach -pi to pi.
  // Negative angles are negated around Frac, so that it works on a positive number.
  if (a > 2 * kPi) a = rtl::Frac(a / 2 / kPi) * 2 * kPi;
  if (a < -2 * kPi) a = -rtl::Frac(-a / 2 / kPi) * 2 * kPi;
  if (a > kPi) a -= 2 * kPi;
  if (a < -kPi) a += 2 * kPi;
  return static_cast<double>(a);
}

double CanonicalAngleDegrees(double Angle) {
  long double a = Angle;
  // Same scheme as for radians: 270 becomes -90, and 540 becomes 180. Both 180 and -180 are left
  // as they are, so the half turn has two possible results.
  if (a > 360) a = rtl::Frac(a / 360) * 360;
  if (a < -360) a = -rtl::Frac(-a / 360) * 360;
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return static_cast<double>(a);
}

void RoundDegrees(int32_t& Degrees, int32_t& Minutes, int32_t& Seconds, bool Up) {
  if (Degrees < 0 || Minutes < 0 || Seconds < 0) {
    Degrees = Minutes = Seconds = 0;
    return;
  }
  if (Minutes > 59) Minutes = 59;
  if (Seconds > 59) Seconds = 59;
  // The whole angle in degrees. The largest unit that is not zero decides which unit is rounded,
  // and the smaller ones are cleared but still count in v: 30 minutes 20 seconds rounds up past 30
  // minutes.
  const long double v = static_cast<long double>(Degrees) + Minutes / 60.0L + Seconds / 3600.0L;
  if (Degrees > 0) {
    Minutes = Seconds = 0;
    // 12 degrees go up to 15 or down to 10. Anything above 360 ends at 360 in both directions.
    Degrees = Up ? StepUp(v, 1, std::size(kAngleSteps), 360) : StepDown(v, 1, std::size(kAngleSteps));
  } else if (Minutes > 0) {
    Seconds = 0;
    if (Up) {
      // After the clamping v is below one degree, so step 60 is always found at the latest: 40
      // minutes exceed the step 30 and become 1 degree 0 minutes. StepDown cannot reach 60 for the
      // same reason and gives 30.
      const int32_t step = StepUp(v, 60, kSubUnitSteps, 60);
      if (step == 60) {
        Degrees = 1;
        Minutes = 0;
      } else {
        Minutes = step;
      }
    } else {
      Minutes = StepDown(v, 60, kSubUnitSteps);
    }
  } else if (Seconds > 0) {
    if (Up) {
      // Seconds carry into one minute in the same way as minutes carry into a degree.
      const int32_t step = StepUp(v, 3600, kSubUnitSteps, 60);
      if (step == 60) {
        Minutes = 1;
        Seconds = 0;
      } else {
        Seconds = step;
      }
    } else {
      Seconds = StepDown(v, 3600, kSubUnitSteps);
    }
  }
}

// ---------------------------------------------------------------- distances

int32_t DistFromRect(rtl::TPoint Point, const rtl::TRect& Rect) {
  // The coordinates are widened so that their differences cannot overflow 32 bits.
  const int64_t x = Point.x, y = Point.y;
  const int64_t left = Rect.Left, top = Rect.Top, right = Rect.Right, bottom = Rect.Bottom;
  // Strictly between the vertical sides the nearest point lies straight above or below; inside or
  // on the edge the distance is 0.
  if (left < x && x < right) {
    if (y < top) return DistanceToInt32(static_cast<long double>(top - y));
    if (y > bottom) return DistanceToInt32(static_cast<long double>(y - bottom));
    return 0;
  }
  if (top < y && y < bottom) {
    if (x < left) return DistanceToInt32(static_cast<long double>(left - x));
    if (x > right) return DistanceToInt32(static_cast<long double>(x - right));
    return 0;
  }
  // What remains is level with or beyond a side in both directions, so a corner is nearest. For a
  // rectangle from (0, 0) to (10, 10) the point (13, 14) gives the root of 9 + 16, which is 5.
  auto corner = [&](int64_t cx, int64_t cy) {
    const auto dx = static_cast<long double>(x - cx);
    const auto dy = static_cast<long double>(y - cy);
    return std::sqrt(dx * dx + dy * dy);
  };
  // Each corner distance is rounded (halves to even) before the minimum is taken.
  const long double d[] = {std::nearbyint(corner(left, top)), std::nearbyint(corner(right, bottom)),
                           std::nearbyint(corner(left, bottom)), std::nearbyint(corner(right, top))};
  long double best = d[0];
  for (long double v : d) best = v < best ? v : best;
  return DistanceToInt32(best);
}

double DistFromEllipse(TPointDouble Point, double Cx, double Cy, double A, double B, TPointDouble& Nearest) {
  rtl::TFPGuard guard;
  double px = detail::FPBarrier(Point.x) - Cx;
  double py = detail::FPBarrier(Point.y) - Cy;
  double e0 = A;
  double e1 = B;
  // The solution below assumes that the first semiaxis is the larger one and that the point lies
  // in the first quadrant. Swapping the axes and dropping the signs brings any input into that
  // form.
  const bool swapped = A < B;
  if (swapped) {
    ExChange(px, py);
    ExChange(e0, e1);
  }
  const bool negX = px < 0;
  const bool negY = py < 0;
  const double y0 = std::fabs(px);
  const double y1 = std::fabs(py);
  double x0 = 0, x1 = 0, distance = 0;
  if (y1 > 0) {
    if (y0 > 0) {
      const double z0 = y0 / e0;
      const double z1 = y1 / e1;
      // The sign of g tells the position: positive outside, negative inside, zero on the ellipse.
      const double g = z0 * z0 + z1 * z1 - 1;
      if (g == 0) {
        x0 = y0;
        x1 = y1;
        distance = 0;
      } else {
        const double r0 = (e0 / e1) * (e0 / e1);
        // Bisection for the root s of (u0 / (s + r0))^2 + (z1 / (s + 1))^2 = 1.
        const double u0 = r0 * z0;
        // The bounds enclose the root. At s0 the second term alone is 1, so the sum is at least 1.
        // At s1 it is at most 1, because r0 is not below 1 outside, and because s = 0 gives g + 1
        // inside.
        double s0 = z1 - 1;
        double s1 = g > 0 ? std::sqrt(u0 * u0 + z1 * z1) - 1 : 0;
        double s = 0;
        for (int i = 0; i < 1075; ++i) {
          s = (s0 + s1) / 2;
          // The midpoint equals a bound once no double lies between them, which normally ends the
          // loop long before its cap.
          if (s == s0 || s == s1) break;
          const double a = u0 / (s + r0);
          const double b = z1 / (s + 1);
          const double r = a * a + b * b - 1;
          if (r > 0) {
            // The sum falls as s grows, so a positive r means the root lies further up.
            s0 = s;
          } else if (r < 0) {
            s1 = s;
          } else {
            break;
          }
        }
        // For a unit circle at the origin and the point (3, 4) the root is s = 4, giving the
        // nearest point (0.6, 0.8) and distance 4.
        x0 = r0 * y0 / (s + r0);
        x1 = y1 / (s + 1);
        distance = std::sqrt((x0 - y0) * (x0 - y0) + (x1 - y1) * (x1 - y1));
      }
    } else {
      // On the minor axis the end of that axis is nearest, which holds only because e1 is not
      // larger than e0.
      x0 = 0;
      x1 = e1;
      distance = std::fabs(y1 - e1);
    }
  } else {
    const double numer = e0 * y0;
    const double denom = e0 * e0 - e1 * e1;
    // Near the centre of the major axis the nearest point lies off the axis. With semiaxes 5 and 3
    // and y0 = 1.6, q is 8 / 16 = 0.5 and x0 = 2.5. For a circle denom is 0, the test fails and
    // the division is avoided.
    if (numer < denom) {
      const double q = numer / denom;
      x0 = e0 * q;
      x1 = e1 * std::sqrt(1 - q * q);
      distance = std::sqrt((x0 - y0) * (x0 - y0) + x1 * x1);
    } else {
      x0 = e0;
      x1 = 0;
      distance = std::fabs(y0 - e0);
    }
  }
  // The steps are undone in reverse order: signs first, as they were taken after the swap, then
  // the swap, then the shift to the centre.
  if (negX) x0 = -x0;
  if (negY) x1 = -x1;
  if (swapped) ExChange(x0, x1);
  const TPointDouble nearest{detail::FPBarrier(x0 + Cx), detail::FPBarrier(x1 + Cy)};
  distance = detail::FPBarrier(distance);
  guard.Check();
  // Written only after the check, so the caller's point stays unchanged if the check throws.
  Nearest = nearest;
  return distance;
}

int32_t CcwTriangle(TPointDouble P1, TPointDouble P2, TPointDouble P3) {
  const long double d = (static_cast<long double>(P2.x) - P1.x) * (static_cast<long double>(P3.y) - P1.y) -
                        (static_cast<long double>(P3.x) - P1.x) * (static_cast<long double>(P2.y) - P1.y);
  // The sign of the cross product gives the turn with y pointing up: (0, 0), (1, 0), (0, 1) gives
  // 1, and points on one line give 0.
  return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

bool SegmentsIntersect(TPointDouble P1, TPointDouble P2, TPointDouble P3, TPointDouble P4) {
  const int32_t a = CcwTriangle(P1, P2, P3);
  const int32_t b = CcwTriangle(P1, P2, P4);
  // A positive product means both ends lie strictly on the same side of the other line. A zero
  // passes, so segments that merely touch count as intersecting.
  if (a * b > 0) return false;
  const int32_t c = CcwTriangle(P3, P4, P1);
  const int32_t d = CcwTriangle(P3, P4, P2);
  if (c * d > 0) return false;
  if (a == 0 && b == 0 && c == 0 && d == 0) {
    // On one line: they meet when the closed ranges overlap in x and in y.
    auto overlap = [](double a1, double a2, double b1, double b2) {
      return std::fmax(std::fmin(a1, a2), std::fmin(b1, b2)) <= std::fmin(std::fmax(a1, a2), std::fmax(b1, b2));
    };
    return overlap(P1.x, P2.x, P3.x, P4.x) && overlap(P1.y, P2.y, P3.y, P4.y);
  }
  return true;
}

double DistanceToSegment(TPointDouble P, TPointDouble A, TPointDouble B) {
  const long double dx = static_cast<long double>(P.x) - A.x;
  const long double dy = static_cast<long double>(P.y) - A.y;
  const long double vx = static_cast<long double>(B.x) - A.x;
  const long double vy = static_cast<long double>(B.y) - A.y;
  const long double vv = vx * vx + vy * vy;
  // t is the foot of the perpendicular as a fraction of the way from A to B. A segment of zero
  // length gets -1, which avoids the division and leaves A as the nearest point. For A (0, 0), B
  // (10, 0) and P (3, 4) t is 0.3, the foot (3, 0) and the distance 4.
  const long double t = vv == 0 ? -1 : (dx * vx + dy * vy) / vv;
  TPointDouble nearest = A;
  if (t > 1) {
    nearest = B;
  } else if (t >= 0) {
    nearest = {static_cast<double>(A.x + t * vx), static_cast<double>(A.y + t * vy)};
  }
  return EuclideanDistance(P, nearest);
}

double EuclideanDistance(TPointDouble P1, TPointDouble P2) { return EuclideanDistance(P1.x, P1.y, P2.x, P2.y); }

double EuclideanDistance(double X1, double Y1, double X2, double Y2) {
  const long double dx = static_cast<long double>(X1) - X2;
  const long double dy = static_cast<long double>(Y1) - Y2;
  return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

// ---------------------------------------------------------------- ranges

namespace {
template <class T>
T Confine(T x, T a, T b) {
  // The bounds may come in either order. A NaN x fails both comparisons and is returned unchanged.
  if (a > b) ExChange(a, b);
  if (x < a) return a;
  if (x > b) return b;
  return x;
}
}  // namespace

bool WithinBounds(double X, double A, double B, double Tolerance) {
  // The bounds must be ordered before the tolerance is applied, otherwise it would narrow a
  // reversed range. For 5.1 with bounds 5 and 0 and tolerance 0.2 the result is true.
  if (A > B) ExChange(A, B);
  A -= Tolerance;
  B += Tolerance;
  return A <= X && X <= B;
}

double ConfineValue(double X, double A, double B) { return Confine(X, A, B); }
float ConfineValue(float X, float A, float B) { return Confine(X, A, B); }
int32_t ConfineValue(int32_t X, int32_t A, int32_t B) { return Confine(X, A, B); }

bool WithinRect(TPointDouble Point, const TRectDouble& Rect) {
  const TRectDouble r = Ordered(Rect);
  // After ordering, y2 is the lower and y1 the upper edge; points on the edges count as inside.
  return r.x1 <= Point.x && Point.x <= r.x2 && r.y2 <= Point.y && Point.y <= r.y1;
}

bool ConfinePointToRect(TPointDouble& Point, const TRectDouble& Rect) {
  const TRectDouble r = Ordered(Rect);
  // This has to be determined before the point is overwritten; the return value tells whether it
  // was moved.
  const bool outside = Point.x < r.x1 || Point.x > r.x2 || Point.y < r.y2 || Point.y > r.y1;
  Point.x = Confine(Point.x, r.x1, r.x2);
  Point.y = Confine(Point.y, r.y2, r.y1);
  return outside;
}

}  // namespace orvo
