// TSLine: a straight line of the plane in the general form A x + B y + C = 0,
// with the usual constructions (through two points, through a point at an
// angle, from slope and intercept, parallel or normal to another line) and
// measurements (intersection, angle, signed distance, direction, slope,
// intercept, x for y and y for x, the chord inside a box).
//
// Failures raise EOrvoSLineError with a plain text (no component prefix) and
// leave the line unchanged. Expressions are evaluated in 80-bit extended
// precision and rounded to double where they are stored or returned; a
// floating-point fault of that rounding or of the data (overflow, 0/0)
// surfaces as the matching rtl::EMathError, the line again unchanged.
#pragma once

#include "base/Orvo_orvobase.h"

namespace orvo {

// Derives from the run-time library's exception directly, not from EOrvoError.
class EOrvoSLineError : public rtl::Exception {
  using rtl::Exception::Exception;
};

class TSLine : public rtl::TComponent {
  RTL_DECLARE_CLASS(TSLine)

 public:
  // The x axis: A = 0, B = 1, C = 0; SubstituteInf false.
  explicit TSLine(rtl::TComponent* AOwner);
  ~TSLine() override;

  // ---- published properties ----
  double ParA() const noexcept { return FParA; }
  // "parameter A and B must not both be zero" when a = 0 and B = 0.
  void SetParA(double a);
  double ParB() const noexcept { return FParB; }
  // "parameter A and B must not both be zero" when b = 0 and A = 0.
  void SetParB(double b);
  double ParC() const noexcept { return FParC; }
  void SetParC(double c) noexcept { FParC = c; }
  // When true, CalcX and CalcY divide by 1e-100 instead of raising for a
  // line parallel to the respective axis.
  bool SubstituteInf() const noexcept { return FSubstituteInf; }
  void SetSubstituteInf(bool value) noexcept { FSubstituteInf = value; }

  // ---- constructions ----
  // False (line unchanged) for two equal points; else A = y1 - y2,
  // B = x2 - x1, C = x1 y2 - y1 x2 and true.
  bool LineFrom2Points(double x1, double y1, double x2, double y2);
  // Through (x, y) at angle (radians): A = -sin, B = cos, C = -A x - B y.
  void LineThroughPoint(double x, double y, double angle);
  // The line y = k x + d: A = k, B = -1, C = d.
  void LineFromSlopeIcpt(double k, double d) noexcept;
  // The parallel to Line through (x, y).
  void ParallelLine(double x, double y, const TSLine& Line);
  // The normal to Line through (x, y).
  void NormalLine(double x, double y, const TSLine& Line);

  // ---- measurements ----
  // The intersection with Line: false for parallel lines (X, Y unchanged).
  bool InterSection(const TSLine& Line, double& X, double& Y) const;
  // The angle between the two lines, radians in 0..pi/2.
  double AngleBetweenLines(const TSLine& Line) const;
  // K = -A/B, D = -C/B; "cannot convert to k-d-form if ParB is zero".
  void CalcKDForm(double& K, double& D) const;
  // (A x + B y + C) / sqrt(A^2 + B^2), positive on the side the normal (A, B) points to.
  double Distance(double x, double y) const;
  // x on the line for y; A = 0 raises "cannot calculate x" unless SubstituteInf.
  double CalcX(double y) const;
  // y on the line for x; B = 0 raises "cannot calculate y" unless SubstituteInf.
  double CalcY(double x) const;
  // The angle of the direction vector (B, -A), 0 <= angle < 2 pi.
  double GetDirect() const;
  // -A/B; "slope is infinite" when B = 0.
  double GetSlope() const;
  // -C/B; "cannot calculate intercept (line is parallel to y axis)" when B = 0.
  double GetIntercept() const;
  // The chord of the line inside the box with lower left corner (x1, y1) and
  // upper right corner (x2, y2) (not reordered): true when the line meets the
  // box, with the chord's end points in (X1, Y1) and (X2, Y2), the first one
  // found (edges tested left, right, bottom, top) first. A line that only
  // touches a corner gives that point twice. False: all four outputs 0.
  bool ClipBox(double x1, double y1, double x2, double y2, double& X1, double& Y1, double& X2,
               double& Y2) const;

 private:
  double FParA = 0.0;
  double FParB = 1.0;
  double FParC = 0.0;
  bool FSubstituteInf = false;
};

}  // namespace orvo
