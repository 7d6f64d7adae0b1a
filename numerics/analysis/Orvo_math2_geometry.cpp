// Polygons as dynamic arrays of points (reduction, point tests, area,
// perimeter, bounding rectangle, step form, distance, convex hull), the
// great-circle distance and the parenthesis check of expression texts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "base/Orvo_univconst.h"
#include "numerics/analysis/Orvo_math2.h"
#include "numerics/elementary/Orvo_math1.h"

namespace orvo {

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

}  // namespace

double SphereGreatCircleDist(double Radius, double Lat1, double Long1, double Lat2, double Long2) {
  const long double f = kPi / 180;
  const long double la1 = Lat1 * f, lo1 = Long1 * f, la2 = Lat2 * f, lo2 = Long2 * f;
  long double c = std::cos(la1) * std::cos(la2) * std::cos(lo1 - lo2) + std::sin(la1) * std::sin(la2);
  // Rounding can push c just beyond -1..1 for (nearly) equal or antipodal points.
  if (c > 1) c = 1;
  if (c < -1) c = -1;
  return static_cast<double>(Radius * std::acos(c));
}

// ---------------------------------------------------------------- reduction

namespace {

template <class Pt>
int32_t ReducePolygonImpl(std::vector<Pt>& Poly) {
  std::vector<Pt> q;
  q.reserve(Poly.size());
  for (size_t i = 0; i < Poly.size(); ++i)
    if (i == 0 || !(Poly[i] == Poly[i - 1])) q.push_back(Poly[i]);
  // Points on a straight line with both neighbours; every mark is decided
  // before anything is removed. Differences in double: exact for 32-bit points.
  std::vector<Pt> kept;
  kept.reserve(q.size());
  for (size_t i = 0; i < q.size(); ++i) {
    bool drop = false;
    if (i > 0 && i + 1 < q.size()) {
      const double dx1 = static_cast<double>(q[i - 1].x) - static_cast<double>(q[i].x);
      const double dx2 = static_cast<double>(q[i].x) - static_cast<double>(q[i + 1].x);
      const double dy1 = static_cast<double>(q[i - 1].y) - static_cast<double>(q[i].y);
      const double dy2 = static_cast<double>(q[i].y) - static_cast<double>(q[i + 1].y);
      if (dx1 != 0 && dx2 != 0)
        drop = std::fabs(dy1 / dx1 - dy2 / dx2) < 1e-10;
      else
        drop = dx1 == 0 && dx2 == 0;
    }
    if (!drop) kept.push_back(q[i]);
  }
  Poly = std::move(kept);
  return static_cast<int32_t>(Poly.size());
}

}  // namespace

int32_t ReducePolygon(TPIntArray& Poly) { return ReducePolygonImpl(Poly); }
int32_t ReducePolygon(TPDblArray& Poly) { return ReducePolygonImpl(Poly); }

// ---------------------------------------------------------------- point tests

namespace {

// The crossing factor of the edge BC for a horizontal ray from Q: -1 when
// the ray crosses it, 0 when Q lies on it, +1 otherwise.
int32_t CrossingFactor(TPointDouble Q, TPointDouble B, TPointDouble C) {
  if (Q.y == B.y && Q.y == C.y) {
    const bool between = (B.x <= Q.x && Q.x <= C.x) || (C.x <= Q.x && Q.x <= B.x);
    return between ? 0 : 1;
  }
  if (B.y > C.y) std::swap(B, C);
  if (Q == B) return 0;
  if (Q.y <= B.y || Q.y > C.y) return 1;
  const double d = (B.x - Q.x) * (C.y - Q.y) - (B.y - Q.y) * (C.x - Q.x);
  if (d > 0) return -1;
  if (d < 0) return 1;
  return 0;
}

}  // namespace

bool PointIsInsidePolygon(double x, double y, const TPDblArray& Poly) {
  if (Poly.empty()) return false;
  const TPointDouble q{x, y};
  const size_t n = Poly.size();
  int32_t t = -CrossingFactor(q, Poly[n - 1], Poly[0]);
  for (size_t i = 1; i < n; ++i) t *= CrossingFactor(q, Poly[i - 1], Poly[i]);
  return t == 1;
}

bool PointIsInsideConvexHull(double x, double y, const TPDblArray& Hull) {
  if (Hull.empty()) return false;
  // c > 0 while the point lies to the left of the edge A -> B.
  auto leftOf = [x, y](TPointDouble A, TPointDouble B) {
    return (x - A.x) * (A.y - B.y) + (y - A.y) * (B.x - A.x) > 0;
  };
  const size_t n = Hull.size();
  if (!leftOf(Hull[n - 1], Hull[0])) return false;
  for (size_t i = 1; i < n; ++i)
    if (!leftOf(Hull[i - 1], Hull[i])) return false;
  return true;
}

// ---------------------------------------------------------------- measures

double PolygonArea(const TPDblArray& Poly) {
  if (Poly.empty()) return 0.0;
  const size_t n = Poly.size();
  double a = (Poly[n - 1].x - Poly[0].x) * (Poly[n - 1].y + Poly[0].y);
  for (size_t i = 0; i + 1 < n; ++i) a += (Poly[i].x - Poly[i + 1].x) * (Poly[i].y + Poly[i + 1].y);
  return a / 2;
}

double PolygonArea(const TPDblArray& Poly, int32_t& NumIntersect) {
  NumIntersect = 0;
  if (Poly.empty()) return 0.0;
  const size_t n = Poly.size();
  // Every edge pair that meets, adjacent pairs included; the n adjacent pairs
  // cancel the start value -n.
  int64_t count = -static_cast<int64_t>(n);
  for (size_t i = 0; i + 1 < n; ++i)
    for (size_t j = i + 1; j + 1 < n; ++j)
      if (SegmentsIntersect(Poly[i], Poly[i + 1], Poly[j], Poly[j + 1])) ++count;
  for (size_t i = 0; i + 1 < n; ++i)
    if (SegmentsIntersect(Poly[i], Poly[i + 1], Poly[n - 1], Poly[0])) ++count;
  NumIntersect = static_cast<int32_t>(count);
  return PolygonArea(Poly);
}

double PolygonLength(const TPDblArray& Poly, bool Closed) {
  if (Poly.empty()) return 0.0;
  const size_t n = Poly.size();
  double len = 0.0;
  for (size_t i = 0; i + 1 < n; ++i) len += EuclideanDistance(Poly[i], Poly[i + 1]);
  if (Closed) len += EuclideanDistance(Poly[n - 1], Poly[0]);
  return len;
}

void OuterRectOfPolygon(const TPDblArray& Poly, double& MinX, double& MinY, double& MaxX, double& MaxY) {
  if (Poly.empty()) {
    MinX = MinY = MaxX = MaxY = 0.0;
    return;
  }
  MinX = MaxX = Poly[0].x;
  MinY = MaxY = Poly[0].y;
  for (size_t i = 1; i < Poly.size(); ++i) {
    if (Poly[i].x < MinX) MinX = Poly[i].x;
    if (Poly[i].x > MaxX) MaxX = Poly[i].x;
    if (Poly[i].y < MinY) MinY = Poly[i].y;
    if (Poly[i].y > MaxY) MaxY = Poly[i].y;
  }
}

double DistanceToPolygon(TPointDouble P, const TPDblArray& Poly, bool Closed) {
  auto d = static_cast<double>(uc_MaxDouble);
  const size_t n = Poly.size();
  auto consider = [&](TPointDouble A, TPointDouble B) {
    const double e = DistanceToSegment(P, A, B);
    if (e < d) d = e;
  };
  for (size_t i = 0; i + 1 < n; ++i) consider(Poly[i], Poly[i + 1]);
  if (Closed && n > 0) consider(Poly[n - 1], Poly[0]);
  return d;
}

// ---------------------------------------------------------------- step form

int32_t ConvertToDiffPolygon(const TPDblArray& Poly, TPDblArray& Diff, int32_t Mode) {
  TPDblArray steps;
  for (size_t i = 0; i + 1 < Poly.size(); ++i) {
    const TPointDouble s{Poly[i + 1].x - Poly[i].x, Poly[i + 1].y - Poly[i].y};
    if (Mode >= 1 && s.x == 0 && s.y == 0) continue;
    steps.push_back(s);
  }
  if (Mode == 2) {
    // Consecutive steps of one direction ratio become one; each step is
    // compared with the step before it, not with the running sum.
    auto ratio = [](TPointDouble s) { return s.x == 0 ? 2147483647.0 : s.y / s.x; };
    TPDblArray merged;
    for (size_t k = 0; k < steps.size(); ++k) {
      if (k > 0 && ratio(steps[k]) == ratio(steps[k - 1])) {
        merged.back().x += steps[k].x;
        merged.back().y += steps[k].y;
      } else {
        merged.push_back(steps[k]);
      }
    }
    steps = std::move(merged);
  }
  Diff = std::move(steps);
  return static_cast<int32_t>(Diff.size());
}

int32_t ConvertFromDiffPolygon(TPointDouble Start, const TPDblArray& Diff, TPDblArray& Poly) {
  TPDblArray p(Diff.size() + 1);
  p[0] = Start;
  for (size_t i = 1; i < p.size(); ++i) p[i] = {p[i - 1].x + Diff[i - 1].x, p[i - 1].y + Diff[i - 1].y};
  Poly = std::move(p);
  return static_cast<int32_t>(Poly.size());
}

// ---------------------------------------------------------------- convex hull

TPDblArray Convex2DHull(const TPDblArray& Points) {
  const size_t un = Points.size();
  if (un < 4) return Points;
  const auto n = static_cast<int32_t>(un);
  double cx = 0.0, cy = 0.0;
  for (const TPointDouble& p : Points) {
    cx += p.x;
    cy += p.y;
  }
  cx /= n;
  cy /= n;
  // Work table: column 1 x, column 2 y relative to the centroid, column 3 the
  // direction counted counter-clockwise from straight down.
  const auto tab = std::make_unique<TMatrix>(nullptr);
  tab->Resize(3, n);
  for (int32_t r = 1; r <= n; ++r) {
    const TPointDouble& p = Points[static_cast<size_t>(r - 1)];
    const double dx = p.x - cx;
    const double dy = p.y - cy;
    long double a = AngleToXAxis(dx, dy) + kPi / 2;
    if (a > 2 * kPi) a -= 2 * kPi;
    tab->SetVal(1, r, dx);
    tab->SetVal(2, r, dy);
    tab->SetVal(3, r, static_cast<double>(a));
  }
  tab->SortRows(3, true, 1, 1, 3, n);
  auto X = [&](int32_t r) { return tab->GetVal(1, r); };
  auto Y = [&](int32_t r) { return tab->GetVal(2, r); };
  auto A = [&](int32_t r) { return tab->GetVal(3, r); };
  std::vector<uint8_t> marked(un + 1, 0);  // marked[r]: row r is not on the hull
  auto after = [n](int32_t r) { return r % n + 1; };
  auto before = [n](int32_t r) { return r == 1 ? n : r - 1; };

  // Of points in (nearly) one direction only the farthest can be on the hull.
  for (int32_t i = 1; i <= n; ++i) {
    if (marked[static_cast<size_t>(i)]) continue;
    for (int32_t j = after(i); j != i && std::fabs(A(i) - A(j)) < 1e-4; j = after(j)) {
      const double di = X(i) * X(i) + Y(i) * Y(i);
      const double dj = X(j) * X(j) + Y(j) * Y(j);
      marked[static_cast<size_t>(di < dj ? i : j)] = 1;
    }
  }

  int32_t left = 0;  // unmarked rows
  for (int32_t r = 1; r <= n; ++r) left += marked[static_cast<size_t>(r)] ? 0 : 1;
  // The nearest unmarked row after (before) r, cyclically; r itself when
  // there is no other.
  auto nextUnmarked = [&](int32_t r) {
    int32_t j = r;
    for (int32_t s = 0; s < n; ++s) {
      j = after(j);
      if (!marked[static_cast<size_t>(j)]) return j;
    }
    return r;
  };
  auto prevUnmarked = [&](int32_t r) {
    int32_t j = r;
    for (int32_t s = 0; s < n; ++s) {
      j = before(j);
      if (!marked[static_cast<size_t>(j)]) return j;
    }
    return r;
  };

  // Walk round the outline with three rows and drop every middle row that
  // is not farther out than the chord of its neighbours. The walk starts on
  // unmarked rows and stops when fewer than three remain.
  if (left >= 3) {
    int32_t prev = marked[1] ? nextUnmarked(1) : 1;
    int32_t mid = nextUnmarked(prev);
    int32_t next = nextUnmarked(mid);
    for (int32_t step = 0; step < 2 * n && left >= 3; ++step) {
      bool dent = false;
      if (X(prev) == X(next)) {
        dent = (Y(prev) - Y(next)) * (X(prev) - X(mid)) <= 0;
      } else {
        const double m = (Y(prev) - Y(next)) / (X(prev) - X(next));
        dent = std::fabs(Y(mid) - m * X(mid)) <= std::fabs(Y(prev) - m * X(prev));
      }
      if (dent) {
        marked[static_cast<size_t>(mid)] = 1;
        --left;
        mid = prev;
        prev = prevUnmarked(prev);
      } else {
        prev = mid;
        mid = next;
        next = nextUnmarked(next);
      }
    }
  }

  TPDblArray hull;
  for (int32_t r = 1; r <= n; ++r)
    if (!marked[static_cast<size_t>(r)]) hull.push_back({X(r) + cx, Y(r) + cy});
  return hull;
}

// ---------------------------------------------------------------- expressions

int32_t CheckParanthInExp(const std::string& Exp) {
  int64_t level = 0;
  for (size_t i = 0; i < Exp.size() && level >= 0; ++i) {
    if (Exp[i] == '(') {
      ++level;
    } else if (Exp[i] == ')') {
      --level;
      if (level < 0) level = -static_cast<int64_t>(i + 1);
    }
  }
  if (level > INT32_MAX) return INT32_MAX;
  if (level < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(level);
}

}  // namespace orvo
