// Polygon and sphere geometry and the parenthesis check of expressions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "base/Orvo_univconst.h"
#include "numerics/analysis/Orvo_math2.h"

namespace orvo {
namespace {

constexpr double kPi = std::numbers::pi;

// The two squares cover the same region in opposite orientation. The first corner is not repeated
// at the end, so whether the edge back to (0, 0) counts is up to the function called: the open
// length is 3, the closed one 4.
const TPDblArray kUnitSquareCcw = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const TPDblArray kUnitSquareCw = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

// ---------------------------------------------------------------- sphere

TEST(SphereGreatCircleDist, KnownDistances) {
  const double r = 6371;
  EXPECT_NEAR(SphereGreatCircleDist(r, 0, 0, 0, 90), r * kPi / 2, 1e-9);
  EXPECT_NEAR(SphereGreatCircleDist(r, 0, 0, 90, 0), r * kPi / 2, 1e-9);
  EXPECT_NEAR(SphereGreatCircleDist(r, 0, 0, 0, 180), r * kPi, 1e-9);
  // The longitudes differ by 340 degrees, but the shorter way crosses the 180 degree meridian and
  // spans 360 - 340 = 20 degrees.
  EXPECT_NEAR(SphereGreatCircleDist(r, 0, -170, 0, 170), r * kPi * 20 / 180, 1e-9);
  // cos c = cos^2 45 cos 90 + sin^2 45 = 1/2.
  EXPECT_NEAR(SphereGreatCircleDist(1, 45, 0, 45, 90), kPi / 3, 1e-12);
  // Identical points: rounding may push c past 1, the result is still 0.
  for (double lat : {0.0, 12.345, 47.37, -33.9, 89.99})
    EXPECT_EQ(SphereGreatCircleDist(r, lat, 8.54, lat, 8.54), 0.0) << lat;
}

// ---------------------------------------------------------------- reduction

TEST(ReducePolygon, DropsRepeatsAndPointsOnStraightLines) {
  struct Case {
    TPDblArray poly, want;
  };
  // In the first case the second (0, 0) is a repeat and (1, 1) lies on the slope 1 line to (2, 2),
  // which leaves three points. In the turn-back case (2, 0) goes although it is the farthest
  // point: both steps have slope 0, and their direction does not matter.
  const Case cases[] = {
      {{{0, 0}, {0, 0}, {1, 1}, {2, 2}, {2, 0}}, {{0, 0}, {2, 2}, {2, 0}}},
      // Vertical runs, and a turn back along the same line.
      {{{0, 0}, {0, 1}, {0, 3}, {1, 3}}, {{0, 0}, {0, 3}, {1, 3}}},
      {{{0, 0}, {2, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
      // The first and last point stay even when collinear; a real corner stays.
      {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}},
      {{{5, 5}}, {{5, 5}}},
      {{}, {}},
      // Slopes closer than 1e-10 count as equal, a bigger difference does not.
      {{{0, 0}, {1, 1}, {2, 2 + 5e-11}}, {{0, 0}, {2, 2 + 5e-11}}},
      {{{0, 0}, {1, 1}, {2, 2 + 1e-9}}, {{0, 0}, {1, 1}, {2, 2 + 1e-9}}},
  };
  for (const Case& c : cases) {
    // ReducePolygon shortens its argument in place, so the constant case is copied first. The
    // returned count has to agree with the size left in the array.
    TPDblArray p = c.poly;
    EXPECT_EQ(ReducePolygon(p), static_cast<int32_t>(c.want.size()));
    EXPECT_EQ(p, c.want);
  }
}

TEST(ReducePolygon, IntegerPointsAcrossTheWholeRange) {
  // The x distance from INT32_MIN to INT32_MAX is 2^32 - 1, which does not fit into int32_t, so
  // slopes must be formed in a wider type. The repeat and the collinear (0, 0) go, leaving 3 of 5
  // points.
  TPIntArray p = {{INT32_MIN, 0}, {INT32_MIN, 0}, {0, 0}, {INT32_MAX, 0}, {INT32_MAX, INT32_MAX}};
  EXPECT_EQ(ReducePolygon(p), 3);
  EXPECT_EQ(p, (TPIntArray{{INT32_MIN, 0}, {INT32_MAX, 0}, {INT32_MAX, INT32_MAX}}));
}

// ---------------------------------------------------------------- point tests

TEST(PointIsInsidePolygon, InsideOutsideAndBoundary) {
  // An L shape with its notch at the upper right.
  const TPDblArray ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  struct Case {
    double x, y;
    bool square, ell;
  };
  // Points on the boundary count as outside. (1, 0.5) lies on the right edge of the square but in
  // the interior of the L, while (1, 1) is a corner of both and so outside both.
  const Case cases[] = {
      {0.5, 0.5, true, true},  {1, 0.5, false, true},   {0, 0, false, false},      {1, 1, false, false},
      {0.5, 0, false, false},  {2, 0.5, false, false},  {-0.1, 0.5, false, false}, {1.5, 1.5, false, false},
      {0.5, 1.5, false, true}, {1.5, 0.5, false, true}, {0.5, 1, false, true},     {0.5, -1, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointIsInsidePolygon(c.x, c.y, kUnitSquareCcw), c.square) << c.x << ", " << c.y;
    // Orientation must not matter here, unlike in PointIsInsideConvexHull, which rejects the same
    // centre point for the clockwise square.
    EXPECT_EQ(PointIsInsidePolygon(c.x, c.y, kUnitSquareCw), c.square) << c.x << ", " << c.y;
    EXPECT_EQ(PointIsInsidePolygon(c.x, c.y, ell), c.ell) << c.x << ", " << c.y;
  }
  EXPECT_FALSE(PointIsInsidePolygon(0, 0, {}));
}

TEST(PointIsInsideConvexHull, StrictlyInsideCounterClockwiseHull) {
  EXPECT_TRUE(PointIsInsideConvexHull(0.5, 0.5, kUnitSquareCcw));
  EXPECT_TRUE(PointIsInsideConvexHull(0.99, 0.01, kUnitSquareCcw));
  // On an edge the cross product that tells left from right is 0, so a strict comparison is needed
  // to reject this point.
  EXPECT_FALSE(PointIsInsideConvexHull(1, 0.5, kUnitSquareCcw));
  EXPECT_FALSE(PointIsInsideConvexHull(0, 0, kUnitSquareCcw));
  EXPECT_FALSE(PointIsInsideConvexHull(1.5, 0.5, kUnitSquareCcw));
  EXPECT_FALSE(PointIsInsideConvexHull(0.5, -0.5, kUnitSquareCcw));
  EXPECT_FALSE(PointIsInsideConvexHull(0.5, 0.5, kUnitSquareCw));  // needs counter-clockwise order
  // Being left of every edge holds trivially when there are no edges, so the empty hull needs a
  // definite answer of its own.
  EXPECT_FALSE(PointIsInsideConvexHull(0, 0, {}));
}

// ---------------------------------------------------------------- measures

TEST(PolygonArea, SignFollowsOrientation) {
  EXPECT_DOUBLE_EQ(PolygonArea(kUnitSquareCcw), 1);
  EXPECT_DOUBLE_EQ(PolygonArea(kUnitSquareCw), -1);
  EXPECT_DOUBLE_EQ(PolygonArea({{0, 0}, {4, 0}, {0, 3}}), 6);
  EXPECT_DOUBLE_EQ(PolygonArea({{1, 1}, {3, 1}, {3, 2}, {2, 4}, {1, 2}}), 4);  // 2 x 1 box + 2 x 2 roof
  EXPECT_DOUBLE_EQ(PolygonArea({{3, 7}}), 0);
  EXPECT_DOUBLE_EQ(PolygonArea({}), 0);
}

TEST(PolygonArea, CountsSelfIntersections) {
  // The odd start value shows up if a call fails to write the count. The later change from 1 back
  // to 0 shows that the count is set afresh and not added to.
  int32_t k = -99;
  // Figure eight: (0,0)-(1,1) crosses (1,0)-(0,1); the signed halves cancel.
  EXPECT_DOUBLE_EQ(PolygonArea({{0, 0}, {1, 1}, {1, 0}, {0, 1}}, k), 0);
  EXPECT_EQ(k, 1);
  EXPECT_DOUBLE_EQ(PolygonArea(kUnitSquareCcw, k), 1);
  EXPECT_EQ(k, 0);
  PolygonArea({{0, 0}, {4, 0}, {0, 3}}, k);
  EXPECT_EQ(k, 0);
  // A pentagram: each of the 5 edges crosses the 2 edges not next to it.
  TPDblArray star;
  for (int i = 0; i < 5; ++i) {
    // The factor 2 * i % 5 runs through 0, 2, 4, 1, 3, so consecutive points skip one corner of
    // the regular pentagon. That gives 5 * 2 / 2 = 5 crossings, since two edges share each one.
    const double a = kPi / 2 + 2 * kPi * (2 * i % 5) / 5;
    star.push_back({std::cos(a), std::sin(a)});
  }
  PolygonArea(star, k);
  EXPECT_EQ(k, 5);
}

TEST(PolygonLength, OpenAndClosed) {
  EXPECT_DOUBLE_EQ(PolygonLength(kUnitSquareCcw, true), 4);
  EXPECT_DOUBLE_EQ(PolygonLength(kUnitSquareCcw, false), 3);
  EXPECT_DOUBLE_EQ(PolygonLength({{0, 0}, {3, 4}}, false), 5);
  // Closing a two-point polygon walks the same edge back, so the length is 5 + 5 = 10.
  EXPECT_DOUBLE_EQ(PolygonLength({{0, 0}, {3, 4}}, true), 10);
  EXPECT_DOUBLE_EQ(PolygonLength({{2, 2}}, true), 0);
}

TEST(OuterRectOfPolygon, BoundingBox) {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  OuterRectOfPolygon({{1, -2}, {-3, 5}, {4, 0}, {0, -7}}, minX, minY, maxX, maxY);
  EXPECT_EQ(minX, -3);
  EXPECT_EQ(minY, -7);
  EXPECT_EQ(maxX, 4);
  EXPECT_EQ(maxY, 5);
  // The variables still hold the first box. A call that started from the incoming minima would
  // keep -3 and -7 instead of giving 10 and 20.
  OuterRectOfPolygon({{10, 20}}, minX, minY, maxX, maxY);
  EXPECT_EQ(minX, 10);
  EXPECT_EQ(maxX, 10);
  EXPECT_EQ(minY, 20);
  EXPECT_EQ(maxY, 20);
}

TEST(DistanceToPolygon, NearestEdge) {
  // (-1, 0.5) is 1 from the closing edge (0,1)-(0,0), sqrt(1.25) from the others.
  EXPECT_DOUBLE_EQ(DistanceToPolygon({-1, 0.5}, kUnitSquareCcw, true), 1);
  // Without the closing edge the nearest places are the end corners (0, 0) and (0, 1), both at
  // sqrt(1^2 + 0.5^2).
  EXPECT_DOUBLE_EQ(DistanceToPolygon({-1, 0.5}, kUnitSquareCcw, false), std::sqrt(1.25));
  EXPECT_DOUBLE_EQ(DistanceToPolygon({0.5, 3}, kUnitSquareCcw, false), 2);
  // The distance is unsigned: a point inside the square still gets the positive distance to its
  // nearest edge, here the bottom one.
  EXPECT_DOUBLE_EQ(DistanceToPolygon({0.5, 0.25}, kUnitSquareCcw, true), 0.25);
  // A single point: no open edge; closed, its "edge" is the point itself.
  EXPECT_EQ(DistanceToPolygon({3, 4}, {{0, 0}}, false), static_cast<double>(uc_MaxDouble));
  // This edge has length zero, so a projection onto it would divide by 0 unless that case is
  // caught. The result is the plain point distance sqrt(9 + 16) = 5.
  EXPECT_DOUBLE_EQ(DistanceToPolygon({3, 4}, {{0, 0}}, true), 5);
}

// ---------------------------------------------------------------- step form

TEST(DiffPolygon, ModesAndRoundTrip) {
  const TPDblArray poly = {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 1}};
  TPDblArray diff;
  // Mode 0 keeps one step for each pair of neighbours, so 5 points give 4 steps, and the repeated
  // (1, 0) becomes the step (0, 0).
  EXPECT_EQ(ConvertToDiffPolygon(poly, diff, 0), 4);
  EXPECT_EQ(diff, (TPDblArray{{1, 0}, {0, 0}, {1, 0}, {0, 1}}));
  TPDblArray back;
  // Steps carry no position, so the start point must be supplied. The round trip is exact because
  // mode 0 drops nothing.
  EXPECT_EQ(ConvertFromDiffPolygon(poly[0], diff, back), 5);
  EXPECT_EQ(back, poly);
  EXPECT_EQ(ConvertToDiffPolygon(poly, diff, -3), 4);
  EXPECT_EQ(ConvertToDiffPolygon(poly, diff, 1), 3);
  EXPECT_EQ(diff, (TPDblArray{{1, 0}, {1, 0}, {0, 1}}));
  // Mode 2 drops the zero step as mode 1 does and then adds up neighbouring steps along one line:
  // (1, 0) + (1, 0) = (2, 0).
  EXPECT_EQ(ConvertToDiffPolygon(poly, diff, 2), 2);
  EXPECT_EQ(diff, (TPDblArray{{2, 0}, {0, 1}}));
  // Opposite directions on one line merge too; vertical steps share a ratio.
  EXPECT_EQ(ConvertToDiffPolygon({{0, 0}, {2, 2}, {1, 1}, {1, 3}, {1, 4}}, diff, 2), 2);
  // The steps (2, 2) and (-1, -1) add up to (1, 1), and the vertical steps (0, 2) and (0, 1) to
  // (0, 3). The vertical pair has dx = 0, so dy / dx cannot be used to compare it.
  EXPECT_EQ(diff, (TPDblArray{{1, 1}, {0, 3}}));
  EXPECT_EQ(ConvertToDiffPolygon({{4, 4}}, diff, 0), 0);
  EXPECT_EQ(ConvertFromDiffPolygon({4, 4}, {}, back), 1);
  EXPECT_EQ(back, (TPDblArray{{4, 4}}));
}

// ---------------------------------------------------------------- convex hull

TEST(Convex2DHull, SquareWithCentre) {
  const TPDblArray hull = Convex2DHull({{0, 0}, {1, 1}, {2, 0}, {0, 2}, {2, 2}});
  // The comparison also fixes the order: the hull starts at the lower right corner and runs
  // counter-clockwise.
  EXPECT_EQ(hull, (TPDblArray{{2, 0}, {2, 2}, {0, 2}, {0, 0}}));
}

TEST(Convex2DHull, FewPointsComeBackUnchanged) {
  // These three points run clockwise and come back in that order. A caller that passes such a
  // result on to PointIsInsideConvexHull cannot rely on counter-clockwise order.
  const TPDblArray three = {{0, 0}, {5, 5}, {1, 0}};
  EXPECT_EQ(Convex2DHull(three), three);
  EXPECT_TRUE(Convex2DHull({}).empty());
}

TEST(Convex2DHull, InnerPointsAndPointsBehindOthersGo) {
  // Rectangle corners, inner points and (3, 0.5) in the direction of the
  // corner (4, 0) as seen from the centroid (2, 1), which is itself a point.
  const TPDblArray pts = {{0, 0}, {4, 0}, {4, 2}, {0, 2}, {1, 1}, {2, 1}, {3, 0.5}, {2, 1.5}};
  EXPECT_EQ(Convex2DHull(pts), (TPDblArray{{4, 0}, {4, 2}, {0, 2}, {0, 0}}));
}

TEST(Convex2DHull, DegenerateInputKeepsTheExtremePoints) {
  // Inputs of up to three points may come back as they are, so five copies are needed to reach the
  // real reduction. The collinear case below uses four points for the same reason.
  const TPDblArray hull = Convex2DHull({{3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}});
  EXPECT_EQ(hull, (TPDblArray{{3, 3}}));
  // Points on one line keep only the two ends.
  EXPECT_EQ(Convex2DHull({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), (TPDblArray{{3, 0}, {0, 0}}));
}

TEST(Convex2DHull, RandomCloudsGiveConvexHullsContainingAllPoints) {
  std::mt19937 gen(20240607);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int round = 0; round < 20; ++round) {
    TPDblArray pts;
    while (pts.size() < 60) {
      const double x = u(gen), y = u(gen);
      // Points outside the unit circle are thrown away, so the loop runs until 60 are kept, not
      // for 60 draws.
      if (x * x + y * y <= 1) pts.push_back({x, y});
    }
    const TPDblArray hull = Convex2DHull(pts);
    // An empty hull would let the loops below run zero times and pass without checking anything.
    ASSERT_GE(hull.size(), 3u);
    const size_t n = hull.size();
    // Every turn is counter-clockwise ...
    for (size_t i = 0; i < n; ++i) {
      const TPointDouble a = hull[i], b = hull[(i + 1) % n], c = hull[(i + 2) % n];
      // The cross product of b - a and c - a is positive for a left turn. The strict comparison
      // also rejects a hull that keeps a point in the middle of a straight side.
      EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0) << "round " << round;
    }
    // ... and no point lies outside.
    for (const TPointDouble& p : pts)
      for (size_t i = 0; i < n; ++i) {
        const TPointDouble a = hull[i], b = hull[(i + 1) % n];
        // Hull corners are among the tested points and give a cross product of 0 up to rounding,
        // hence the small negative limit.
        EXPECT_GE((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x), -1e-12) << "round " << round;
      }
  }
}

// ---------------------------------------------------------------- expressions

TEST(CheckParanthInExp, BalanceOpenCountOrFirstStrayClose) {
  struct Case {
    const char* text;
    int32_t want;
  };
  // A positive result counts the brackets left open. A negative one is the 1-based position of the
  // first stray close: in "(a))+(" that is the fourth character, so -4, and whatever follows it
  // has no influence.
  const Case cases[] = {
      {"", 0},   {"sin(x)*(a+(b-c))", 0}, {"((a+b)", 1},  {"(((", 3},         {"a)(b", -2},
      {")", -1}, {"a)((((((", -2},        {"(a))+(", -4}, {"no brackets", 0}, {"(()", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckParanthInExp(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace orvo
