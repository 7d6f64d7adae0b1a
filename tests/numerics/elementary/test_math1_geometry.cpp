/*
 * Google Test cases that check the interpolation, polynomial, angle, distance, intersection and
 * range routines of the orvo math unit against values worked out by hand. Most tests walk a table
 * of inputs with expected results; the ellipse test instead compares the returned point with a
 * brute-force scan. Failure behaviour is checked as well, either by exact message text through
 * MessageOf or by exception type. The tests share no mutable state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>

#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace {

using orvo::TPointDouble;
constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Runs the callable and turns an rtl::Exception into its message, so that error texts can be
// compared with EXPECT_EQ. If nothing is thrown, the fixed text at the end makes the comparison
// fail visibly. Exceptions of other types pass through and fail the test.
template <class F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const rtl::Exception& e) {
    return e.Message;
  }
  return "(nothing raised)";
}

TEST(Polynomial, ValuesAndOrderChecks) {
  // Coefficients come lowest power first: 1 + 2*2 + 3*4 = 17. An order below the highest available
  // one simply ignores the remaining coefficients.
  EXPECT_EQ(orvo::Polynomial({1, 2, 3}, 2, 2), 17.0);
  EXPECT_EQ(orvo::Polynomial({1, 2, 3}, 0, 2), 1.0);
  EXPECT_EQ(orvo::Polynomial({1, 2, 3}, 1, -1), -1.0);
  const std::vector<double> c{1, 1};
  // The third argument is the centre and the fourth is x: 1 + 1*(7-5) = 3. Swapping them would
  // give -1, which the even power in the next check could not reveal.
  EXPECT_EQ(orvo::CenteredPolynomial(c, 1, 5, 7), 3.0);
  EXPECT_EQ(orvo::CenteredPolynomial({0, 0, 1}, 2, 1, 4), 9.0);
  // Order n needs n + 1 coefficients, so three coefficients allow orders 0 to 2.
  EXPECT_EQ(MessageOf([] { orvo::Polynomial({1, 2, 3}, 3, 2); }), "Polynomial: invalid order of polynomial");
  EXPECT_EQ(MessageOf([] { orvo::Polynomial({1, 2, 3}, -1, 2); }), "Polynomial: invalid order of polynomial");
  EXPECT_EQ(MessageOf([] { orvo::CenteredPolynomial({}, 0, 0, 1); }),
            "CenteredPolynomial: invalid order of polynomial");
  EXPECT_THROW(orvo::Polynomial({1}, 1, 0), orvo::EOrvoMath1Error);
}

TEST(InterpolXYTable, AscendingAndDescendingPivots) {
  // The first inner array holds the x pivots and the second the y values.
  const orvo::TDouble2DArray up{{0, 10}, {0, 100}};
  const orvo::TDouble2DArray down{{10, 0}, {100, 0}};
  struct Case {
    double x;
    bool extrapolate;
    double y;
  };
  // Both ends of the table count as inside. Outside it, the result is 0 without extrapolation, not
  // the nearest end value, and follows the line with it: 12 gives 120.
  const Case cases[] = {{5, false, 50}, {0, false, 0}, {10, false, 100}, {12, false, 0},
                        {12, true, 120}, {-2, true, -20}, {-2, false, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(orvo::InterpolXYTable(c.x, up, c.extrapolate), c.y) << c.x;
    EXPECT_EQ(orvo::InterpolXYTable(c.x, down, c.extrapolate), c.y) << c.x;
  }
  // Several segments, both orders, every pivot and both ends.
  const orvo::TDouble2DArray up3{{0, 1, 3, 6}, {5, 7, 3, 9}};
  const orvo::TDouble2DArray down3{{6, 3, 1, 0}, {9, 3, 7, 5}};
  // Values between pivots use their own segment: x = 2 lies halfway between (1, 7) and (3, 3),
  // giving 5, and x = 4.5 lies halfway between (3, 3) and (6, 9), giving 6.
  const double xs[] = {0, 0.5, 1, 2, 3, 4.5, 6};
  const double ys[] = {5, 6, 7, 5, 3, 6, 9};
  for (size_t k = 0; k < std::size(xs); ++k) {
    EXPECT_DOUBLE_EQ(orvo::InterpolXYTable(xs[k], up3, false), ys[k]) << xs[k];
    EXPECT_DOUBLE_EQ(orvo::InterpolXYTable(xs[k], down3, false), ys[k]) << xs[k];
  }
  // Extrapolation continues the outermost segment. Beyond 6 the slope is (9-3)/(6-3) = 2, so x = 8
  // gives 9 + 2*2 = 13; below 0 the slope is also 2, so x = -1 gives 3.
  EXPECT_DOUBLE_EQ(orvo::InterpolXYTable(8, down3, true), 13.0);
  EXPECT_DOUBLE_EQ(orvo::InterpolXYTable(-1, down3, true), 3.0);
  // NaN compares unequal to itself, so the result has to be tested with isnan.
  EXPECT_TRUE(std::isnan(orvo::InterpolXYTable(kNaN, up3, false)));
  EXPECT_TRUE(std::isnan(orvo::InterpolXYTable(kNaN, down3, false)));
}

TEST(InterpolXYTable, TableChecksAndFaults) {
  // In these messages a column is one inner array and the rows are its elements, so {{1}, {2}} has
  // two columns but only one row.
  const char* rows = "InterpolXYTable: pivot array must contain at least 2 rows";
  const char* cols = "InterpolXYTable: pivot array must contain 2 columns";
  EXPECT_EQ(MessageOf([] { orvo::InterpolXYTable(1, {}, false); }), rows);
  EXPECT_EQ(MessageOf([] { orvo::InterpolXYTable(1, {{1}, {2}}, false); }), rows);
  EXPECT_EQ(MessageOf([] { orvo::InterpolXYTable(1, {{1}}, false); }), rows);  // rows are checked first
  EXPECT_EQ(MessageOf([] { orvo::InterpolXYTable(1, {{1, 2}}, false); }), cols);
  EXPECT_EQ(MessageOf([] { orvo::InterpolXYTable(1, {{1, 2}, {1, 2}, {1, 2}}, false); }), cols);
  EXPECT_EQ(MessageOf([] { orvo::InterpolXYTable(1, {{1, 2, 3}, {1, 2}}, false); }), cols);  // ragged
  EXPECT_THROW(orvo::InterpolXYTable(1, {{1, 2}}, false), orvo::EOrvoMath1Error);
  // Equal neighbouring pivots: 0/0 or x/0.
  EXPECT_THROW(orvo::InterpolXYTable(0, {{0, 0, 1}, {1, 2, 3}}, false), rtl::EMathError);
  EXPECT_THROW(orvo::InterpolXYTable(-1, {{0, 0}, {1, 2}}, true), rtl::EMathError);
}

TEST(InterpolTable, EquidistantSamples) {
  const orvo::TDoubleArray t{0, 10, 20};
  const orvo::TIntArray ti{0, 10, 20};
  struct Case {
    double x, a, b, y;
  };
  // Here a and b are the abscissas of the first and last sample, so three samples over 0 to 10 lie
  // 5 apart. Values outside are extrapolated, and a may exceed b: with 10 to 0, x = 7.5 is half a
  // step from the first sample and gives 5.
  const Case cases[] = {{7.5, 0, 10, 15}, {10, 0, 10, 20}, {15, 0, 10, 30}, {-5, 0, 10, -10},
                        {0, 0, 10, 0},    {7.5, 10, 0, 5}, {-5, 10, 0, 30}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(orvo::InterpolTable(c.x, c.a, c.b, t), c.y) << c.x;
    EXPECT_DOUBLE_EQ(orvo::InterpolTable(c.x, c.a, c.b, ti), c.y) << c.x;
  }
  // Integer samples are subtracted as floating-point values.
  const orvo::TIntArray extreme{-2147483647 - 1, 2147483647};
  // The samples differ by 4294967295, which does not fit 32 bits. Halfway up, -2147483648 +
  // 2147483647.5 gives -0.5.
  EXPECT_DOUBLE_EQ(orvo::InterpolTable(0.5, 0, 1, extreme), -0.5);
  EXPECT_EQ(MessageOf([] { orvo::InterpolTable(1, 0, 1, orvo::TDoubleArray{1}); }),
            "InterpolTable: pivot array must contain at least 2 values");
  EXPECT_EQ(MessageOf([] { orvo::InterpolTable(1, 2, 2, orvo::TIntArray{1, 2}); }),
            "InterpolTable: specified range of pivot array is zero");
  EXPECT_TRUE(std::isnan(orvo::InterpolTable(kNaN, 0, 1, t)));
}

TEST(InterpolZofXYRect, Bilinear) {
  EXPECT_EQ(orvo::InterpolZofXYRect(0, 1, 2, 3, 0, 0), 0.0);
  // This corner and the next one fix the argument order: the third value belongs to (1, 0) and the
  // second to (0, 1).
  EXPECT_EQ(orvo::InterpolZofXYRect(0, 1, 2, 3, 1, 0), 2.0);
  EXPECT_EQ(orvo::InterpolZofXYRect(0, 1, 2, 3, 0, 1), 1.0);
  EXPECT_EQ(orvo::InterpolZofXYRect(0, 1, 2, 3, 1, 1), 3.0);
  EXPECT_EQ(orvo::InterpolZofXYRect(0, 1, 2, 3, 0.5, 0.5), 1.5);
}

TEST(Angles, AngleToXAxisAndCanonicalForms) {
  // The origin has no direction, yet it must yield 3*pi/2 rather than an error. The other cases
  // show angles counted counterclockwise from 0 upwards, so (1, -1) gives 7*pi/4 and not -pi/4.
  EXPECT_DOUBLE_EQ(orvo::AngleToXAxis(0, 0), 3 * kPi / 2);
  EXPECT_DOUBLE_EQ(orvo::AngleToXAxis(0, 2), kPi / 2);
  EXPECT_DOUBLE_EQ(orvo::AngleToXAxis(-1, 0), kPi);
  EXPECT_DOUBLE_EQ(orvo::AngleToXAxis(1, -1), 7 * kPi / 4);
  EXPECT_DOUBLE_EQ(orvo::AngleToXAxis(1, 1), kPi / 4);
  EXPECT_DOUBLE_EQ(orvo::AngleToXAxis(-1, -1), 5 * kPi / 4);

  // Both 180 and -180 are possible results: 540 comes back as 180, while -180 stays as it is.
  EXPECT_EQ(orvo::CanonicalAngleDegrees(540), 180.0);
  EXPECT_EQ(orvo::CanonicalAngleDegrees(190), -170.0);
  EXPECT_EQ(orvo::CanonicalAngleDegrees(-180), -180.0);
  const double m720 = orvo::CanonicalAngleDegrees(-720);
  EXPECT_EQ(m720, 0.0);
  // Negative zero equals 0.0, so only signbit shows that the sign of the input survives.
  EXPECT_TRUE(std::signbit(m720));
  EXPECT_NEAR(orvo::CanonicalAngleDegrees(3e9), 120.0, 1e-6);  // 3e9 = 8333333 * 360 + 120, no integer conversion
  EXPECT_DOUBLE_EQ(orvo::CanonicalAngleRadians(3 * kPi), kPi);
  EXPECT_DOUBLE_EQ(orvo::CanonicalAngleRadians(-1.5 * kPi), 0.5 * kPi);
  // Doubles near 1e12 lie about 1.2e-4 apart, hence the wide tolerance.
  EXPECT_NEAR(orvo::CanonicalAngleRadians(1e12), std::remainder(1e12, 2 * kPi), 1e-3);
}

TEST(RoundDegrees, StepsOfTheLargestUnit) {
  struct Case {
    int32_t d, m, s;
    bool up;
    int32_t d2, m2, s2;
  };
  // Only the largest nonzero unit is kept, and smaller ones are cleared: 7 30 10 rounded down
  // gives 5 0 0. Rounding up may carry: 40 minutes become 1 degree and 45 seconds become 1 minute.
  // Values already on a step stay put, degrees stop at 360, and a negative part turns the whole
  // result into zero.
  const Case cases[] = {
      {7, 0, 0, true, 10, 0, 0},   {7, 0, 0, false, 5, 0, 0},   {0, 40, 0, true, 1, 0, 0},
      {0, 40, 0, false, 0, 30, 0}, {0, 0, 25, false, 0, 0, 20}, {0, 0, 25, true, 0, 0, 30},
      {0, 0, 45, true, 0, 1, 0},   {400, 0, 0, true, 360, 0, 0}, {400, 0, 0, false, 360, 0, 0},
      {3, -1, 0, true, 0, 0, 0},   {0, 0, 0, true, 0, 0, 0},    {7, 30, 10, false, 5, 0, 0},
      {0, 30, 0, true, 0, 30, 0},  {0, 75, 0, true, 1, 0, 0},   {0, 0, 1, false, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // RoundDegrees overwrites its arguments, so it works on copies and the original case remains
    // available for the failure text.
    int32_t d = c.d, m = c.m, s = c.s;
    orvo::RoundDegrees(d, m, s, c.up);
    EXPECT_EQ(d, c.d2) << c.d << " " << c.m << " " << c.s << " " << c.up;
    EXPECT_EQ(m, c.m2) << c.d << " " << c.m << " " << c.s << " " << c.up;
    EXPECT_EQ(s, c.s2) << c.d << " " << c.m << " " << c.s << " " << c.up;
  }
}

TEST(DistFromRect, RegionsAndRange) {
  const rtl::TRect r{0, 0, 10, 10};
  EXPECT_EQ(orvo::DistFromRect({5, 5}, r), 0);
  EXPECT_EQ(orvo::DistFromRect({0, 5}, r), 0);
  EXPECT_EQ(orvo::DistFromRect({-3, 5}, r), 3);
  EXPECT_EQ(orvo::DistFromRect({5, -4}, r), 4);
  EXPECT_EQ(orvo::DistFromRect({5, 16}, r), 6);
  // Off a corner, both differences count: 3 and 4 give 5.
  EXPECT_EQ(orvo::DistFromRect({13, 14}, r), 5);
  EXPECT_EQ(orvo::DistFromRect({-1, -1}, r), 1);  // sqrt 2 rounds to 1
  EXPECT_EQ(orvo::DistFromRect({0, 0}, r), 0);
  // Differences beyond 46340 are squared in 64 bits.
  EXPECT_EQ(orvo::DistFromRect({-60000, -80000}, r), 100000);
  const rtl::TRect wide{-2147483647 - 1, 0, 2147483647, 10};
  // The rectangle spans the full x range, so only y counts. This distance is the largest that fits
  // the 32-bit result; one more must raise EInvalidOp.
  EXPECT_EQ(orvo::DistFromRect({0, -2147483647}, wide), 2147483647);
  EXPECT_THROW(orvo::DistFromRect({0, -2147483647 - 1}, wide), rtl::EInvalidOp);
  const rtl::TRect far{2147483647, 2147483647, 2147483647, 2147483647};
  // Both differences are 4294967295, and the sum of their squares, about 3.7e19, exceeds even 64
  // bits. The call must still raise instead of returning a wrapped value.
  EXPECT_THROW(orvo::DistFromRect({-2147483647 - 1, -2147483647 - 1}, far), rtl::EInvalidOp);
}

TEST(DistFromEllipse, Examples) {
  TPointDouble nearest;
  EXPECT_EQ(orvo::DistFromEllipse({3, 0}, 0, 0, 1, 1, nearest), 2.0);
  EXPECT_EQ(nearest, (TPointDouble{1, 0}));
  // From the centre, (0, 1) and (0, -1) are equally near, and the positive one is expected.
  EXPECT_EQ(orvo::DistFromEllipse({0, 0}, 0, 0, 2, 1, nearest), 1.0);
  EXPECT_EQ(nearest, (TPointDouble{0, 1}));
  EXPECT_EQ(orvo::DistFromEllipse({0, -3}, 0, 0, 2, 1, nearest), 2.0);
  EXPECT_EQ(nearest, (TPointDouble{0, -1}));
  EXPECT_EQ(orvo::DistFromEllipse({15, 20}, 10, 20, 2, 1, nearest), 3.0);  // moved centre
  EXPECT_EQ(nearest, (TPointDouble{12, 20}));
  EXPECT_THROW(orvo::DistFromEllipse({1, 1}, 0, 0, 0, 1, nearest), rtl::EMathError);
}

// Checks three properties for each point: the result lies on the ellipse, the returned distance
// matches the returned point, and no sampled point of the ellipse is nearer.
TEST(DistFromEllipse, NearestPointIsOnTheEllipseAndClosest) {
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> coord(-6, 6);
  // Half-axes for a wide, a tall, a circular and a very flat ellipse.
  const double axes[][2] = {{3, 1}, {1, 3}, {2, 2}, {5, 0.5}};
  for (const auto& ab : axes) {
    const double a = ab[0], b = ab[1], cx = 1.5, cy = -2;
    std::vector<TPointDouble> points;
    for (int i = 0; i < 200; ++i) points.push_back({cx + coord(gen), cy + coord(gen)});
    for (double v : {0.0, 0.3, 1.0, 7.0, -0.3, -7.0}) {  // on the axes, inside and outside
      points.push_back({cx + v, cy});
      points.push_back({cx, cy + v});
    }
    for (const TPointDouble& p : points) {
      TPointDouble q;
      const double d = orvo::DistFromEllipse(p, cx, cy, a, b, q);
      const double ex = (q.x - cx) / a, ey = (q.y - cy) / b;
      ASSERT_NEAR(ex * ex + ey * ey, 1.0, 1e-9) << p.x << " " << p.y;
      ASSERT_NEAR(d, std::hypot(p.x - q.x, p.y - q.y), 1e-9);
      double best = 1e300;
      for (int k = 0; k < 4000; ++k) {
        const double t = 2 * kPi * k / 4000;
        best = std::min(best, std::hypot(p.x - (cx + a * std::cos(t)), p.y - (cy + b * std::sin(t))));
      }
      // The comparison is one-sided because 4000 samples usually miss the true nearest point, so
      // the sampled minimum may be slightly larger than d.
      ASSERT_LE(d, best + 1e-9) << p.x << " " << p.y;
    }
  }
}

TEST(Orientation, CcwTriangleAndSegments) {
  // The sign gives the turning direction: 1 for counterclockwise, -1 for clockwise and 0 for
  // collinear points.
  EXPECT_EQ(orvo::CcwTriangle({0, 0}, {1, 0}, {0, 1}), 1);
  EXPECT_EQ(orvo::CcwTriangle({0, 0}, {0, 1}, {1, 0}), -1);
  EXPECT_EQ(orvo::CcwTriangle({0, 0}, {1, 1}, {2, 2}), 0);
  struct Case {
    const char* name;
    TPointDouble p1, p2, p3, p4;
    bool meet;
  };
  // Segments include their end points, so touching counts as meeting. In "line would cross" the
  // extended lines meet at (3, 3), beyond the end of the first segment. The vertical disjoint pair
  // shares its x range, so only y separates it, and "point beside" lies inside the other segment's
  // bounding box but off its line.
  const Case cases[] = {
      {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
      {"T-junction", {0, 0}, {2, 0}, {1, 0}, {1, 5}, true},
      {"touching ends", {0, 0}, {1, 1}, {1, 1}, {2, 0}, true},
      {"apart", {0, 0}, {1, 0}, {0, 1}, {1, 2}, false},
      {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false},
      {"line would cross", {0, 0}, {1, 1}, {3, 0}, {3, 5}, false},
      {"collinear overlapping", {0, 0}, {2, 2}, {1, 1}, {3, 3}, true},
      {"collinear contained", {0, 0}, {4, 0}, {1, 0}, {2, 0}, true},
      {"collinear shared end", {0, 0}, {1, 0}, {1, 0}, {2, 0}, true},
      {"collinear disjoint", {0, 0}, {1, 1}, {2, 2}, {3, 3}, false},
      {"collinear vertical disjoint", {0, 0}, {0, 1}, {0, 2}, {0, 3}, false},
      {"point on segment", {1, 1}, {1, 1}, {0, 0}, {2, 2}, true},
      {"point off segment", {3, 3}, {3, 3}, {0, 0}, {2, 2}, false},
      {"point beside", {1, 0}, {1, 0}, {0, 0}, {2, 2}, false},
      {"same point", {1, 1}, {1, 1}, {1, 1}, {1, 1}, true},
  };
  for (const Case& c : cases) {
    // The answer must not depend on which segment comes first or on the direction of either one.
    EXPECT_EQ(orvo::SegmentsIntersect(c.p1, c.p2, c.p3, c.p4), c.meet) << c.name;
    EXPECT_EQ(orvo::SegmentsIntersect(c.p3, c.p4, c.p1, c.p2), c.meet) << c.name << " swapped";
    EXPECT_EQ(orvo::SegmentsIntersect(c.p2, c.p1, c.p4, c.p3), c.meet) << c.name << " reversed";
  }
}

TEST(Distances, SegmentAndEuclidean) {
  EXPECT_EQ(orvo::DistanceToSegment({5, 5}, {0, 0}, {10, 0}), 5.0);
  // The foot of the perpendicular falls before the start, so the distance runs to the end point
  // (0, 0): 3 and 4 give 5. The next check does the same beyond the other end.
  EXPECT_EQ(orvo::DistanceToSegment({-3, 4}, {0, 0}, {10, 0}), 5.0);
  EXPECT_EQ(orvo::DistanceToSegment({13, 4}, {0, 0}, {10, 0}), 5.0);
  // A segment of zero length acts as a single point; projecting onto it would divide by zero.
  EXPECT_EQ(orvo::DistanceToSegment({3, 4}, {0, 0}, {0, 0}), 5.0);
  EXPECT_EQ(orvo::EuclideanDistance({1, 2}, {4, 6}), 5.0);
  EXPECT_EQ(orvo::EuclideanDistance(1, 2, 4, 6), 5.0);
  // Squares summed in extended precision do not overflow.
  EXPECT_DOUBLE_EQ(orvo::EuclideanDistance(0, 0, 3e200, 4e200), 5e200);
}

// Mixed argument types are ambiguous rather than silently converted.
template <class X, class A>
concept ConfineCallable = requires(X x, A a) { orvo::ConfineValue(x, a, a); };
// The concept turns failed overload resolution into false, so the rule can be asserted at compile
// time instead of breaking the build.
static_assert(ConfineCallable<double, double> && ConfineCallable<int32_t, int32_t>);
static_assert(!ConfineCallable<double, int>);

TEST(Ranges, BoundsConfinementAndRectangles) {
  // Bounds may be given in either order, and the optional tolerance widens the range on both
  // sides: with 0.5, 10.4 is accepted and 10.6 is not.
  EXPECT_TRUE(orvo::WithinBounds(5, 10, 0));
  EXPECT_TRUE(orvo::WithinBounds(10.4, 0, 10, 0.5));
  EXPECT_FALSE(orvo::WithinBounds(10.6, 0, 10, 0.5));
  EXPECT_FALSE(orvo::WithinBounds(10.4, 0, 10));
  EXPECT_TRUE(orvo::WithinBounds(0, 0, 0));
  EXPECT_EQ(orvo::ConfineValue(12.0, 10.0, 0.0), 10.0);
  EXPECT_EQ(orvo::ConfineValue(-1.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(orvo::ConfineValue(5, 0, 10), 5);
  EXPECT_EQ(orvo::ConfineValue(-7, 10, -5), -5);

  const orvo::TRectDouble r{0, 10, 10, 0};
  const orvo::TRectDouble reversed{10, 0, 0, 10};
  EXPECT_TRUE(orvo::WithinRect({5, 5}, r));
  EXPECT_TRUE(orvo::WithinRect({10, 0}, reversed));
  EXPECT_FALSE(orvo::WithinRect({5, 11}, reversed));
  TPointDouble p{12, -1};
  // The return value tells whether the point had to be moved. The check after next relies on this
  // call having left p on the corner (10, 0), which already counts as inside.
  EXPECT_TRUE(orvo::ConfinePointToRect(p, r));
  EXPECT_EQ(p, (TPointDouble{10, 0}));
  EXPECT_FALSE(orvo::ConfinePointToRect(p, reversed));
  p = {3, 30};
  EXPECT_TRUE(orvo::ConfinePointToRect(p, reversed));
  EXPECT_EQ(p, (TPointDouble{3, 10}));
}

}  // namespace
