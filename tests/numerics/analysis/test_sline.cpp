#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <type_traits>

#include "numerics/analysis/Orvo_sline.h"
#include "platform/rtl_math.h"

namespace {

using orvo::EOrvoSLineError;
using orvo::TSLine;
constexpr double kPi = std::numbers::pi;

static_assert(std::is_base_of_v<rtl::Exception, EOrvoSLineError>);
static_assert(!std::is_base_of_v<orvo::EOrvoError, EOrvoSLineError>);

// Expects fn to raise EOrvoSLineError with exactly this text.
void ExpectSLineError(const std::function<void()>& fn, const std::string& text) {
  try {
    fn();
    ADD_FAILURE() << "no exception, expected: " << text;
  } catch (const EOrvoSLineError& e) {
    EXPECT_EQ(std::string(e.what()), text);
  }
}

struct Line {
  double a, b, c;
};

class SLine : public ::testing::Test {
 protected:
  void SetUp() override { line_->SetName("L"); }
  static std::unique_ptr<TSLine> Make(double a, double b, double c) {
    auto l = std::make_unique<TSLine>(nullptr);
    l->SetParA(a);
    l->SetParB(b);
    l->SetParC(c);
    return l;
  }
  void ExpectLine(const TSLine& l, Line want) {
    EXPECT_EQ(l.ParA(), want.a);
    EXPECT_EQ(l.ParB(), want.b);
    EXPECT_EQ(l.ParC(), want.c);
  }

  std::unique_ptr<TSLine> line_ = std::make_unique<TSLine>(nullptr);
};

TEST_F(SLine, CreatedAsTheXAxis) {
  ExpectLine(*line_, {0, 1, 0});
  EXPECT_FALSE(line_->SubstituteInf());
  EXPECT_EQ(line_->Distance(0, 1), 1.0);
  EXPECT_EQ(line_->Distance(0, -1), -1.0);
  EXPECT_EQ(line_->ClassName(), "TSLine");
}

TEST_F(SLine, SettersRefuseTheNullLine) {
  line_->SetParA(0);  // B = 1: accepted
  ExpectSLineError([&] { line_->SetParB(0); }, "parameter A and B must not both be zero");
  ExpectLine(*line_, {0, 1, 0});
  line_->SetParA(2);
  line_->SetParB(0);
  ExpectSLineError([&] { line_->SetParA(0); }, "parameter A and B must not both be zero");
  line_->SetParC(-7);
  ExpectLine(*line_, {2, 0, -7});
}

TEST_F(SLine, LineFromTwoPoints) {
  EXPECT_TRUE(line_->LineFrom2Points(0, 0, 2, 1));
  ExpectLine(*line_, {-1, 2, 0});
  EXPECT_EQ(line_->GetSlope(), 0.5);
  EXPECT_EQ(line_->GetIntercept(), 0.0);
  EXPECT_DOUBLE_EQ(line_->GetDirect(), std::atan(0.5));
  EXPECT_FALSE(line_->LineFrom2Points(3, 4, 3, 4));
  ExpectLine(*line_, {-1, 2, 0});
  EXPECT_TRUE(line_->LineFrom2Points(1, 2, 3, 8));  // y = 3 x - 1
  ExpectLine(*line_, {-6, 2, 1 * 8 - 2 * 3});
  EXPECT_EQ(line_->GetSlope(), 3.0);
  EXPECT_EQ(line_->GetIntercept(), -1.0);
  // Points the data cannot describe: an invalid operation, the line unchanged.
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_THROW(line_->LineFrom2Points(inf, 0, inf, 1), rtl::EInvalidOp);
  ExpectLine(*line_, {-6, 2, 2});
}

TEST_F(SLine, OtherConstructions) {
  line_->LineFromSlopeIcpt(2, 3);
  ExpectLine(*line_, {2, -1, 3});
  EXPECT_EQ(line_->CalcY(1), 5.0);
  EXPECT_EQ(line_->CalcX(5), 1.0);
  double k = 0, d = 0;
  line_->CalcKDForm(k, d);
  EXPECT_EQ(k, 2.0);
  EXPECT_EQ(d, 3.0);

  line_->LineThroughPoint(1, 2, kPi / 4);
  EXPECT_NEAR(line_->Distance(1, 2), 0.0, 1e-15);
  EXPECT_NEAR(line_->GetSlope(), 1.0, 1e-15);
  EXPECT_NEAR(line_->GetIntercept(), 1.0, 1e-15);
  line_->LineThroughPoint(3, -1, kPi / 2);  // vertical through x = 3
  EXPECT_NEAR(line_->ParB(), 0.0, 1e-16);
  EXPECT_NEAR(line_->CalcX(100), 3.0, 1e-14);

  const auto base = Make(2, -1, 1);  // y = 2 x + 1
  line_->ParallelLine(1, 1, *base);
  ExpectLine(*line_, {2, -1, -2 * 1 + 1 * 1});
  EXPECT_EQ(line_->GetSlope(), 2.0);
  EXPECT_EQ(line_->Distance(1, 1), 0.0);
  line_->NormalLine(1, 1, *base);
  ExpectLine(*line_, {1, 2, -3});
  EXPECT_EQ(line_->AngleBetweenLines(*base), static_cast<double>(std::numbers::pi_v<long double> / 2));
  EXPECT_EQ(line_->Distance(1, 1), 0.0);
  // Built from itself.
  line_->ParallelLine(0, 5, *line_);
  ExpectLine(*line_, {1, 2, -10});
  line_->NormalLine(0, 0, *line_);
  ExpectLine(*line_, {-2, 1, 0});
}

TEST_F(SLine, Intersection) {
  const auto a = Make(1, -1, 0);   // y = x
  const auto b = Make(-1, -1, 2);  // y = -x + 2
  double x = 7, y = 7;
  EXPECT_TRUE(a->InterSection(*b, x, y));
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(y, 1.0);
  const auto c = Make(2, -2, 5);  // parallel to y = x
  x = y = 7;
  EXPECT_FALSE(a->InterSection(*c, x, y));
  EXPECT_EQ(x, 7.0);
  EXPECT_EQ(y, 7.0);
  // Nearly parallel lines far out: the intersection overflows, X and Y stay.
  const auto far = Make(1e-300, 1, 1e300);
  EXPECT_THROW(far->InterSection(*line_, x, y), rtl::EOverflow);
  EXPECT_EQ(x, 7.0);
}

TEST_F(SLine, AngleBetweenLines) {
  const auto yAxis = Make(1, 0, 0);
  const auto diag = Make(1, -1, 0);
  const auto steep = Make(-3, 1, 4);  // y = 3 x - 4
  EXPECT_EQ(line_->AngleBetweenLines(*yAxis), static_cast<double>(std::numbers::pi_v<long double> / 2));
  EXPECT_DOUBLE_EQ(diag->AngleBetweenLines(*line_), kPi / 4);
  EXPECT_DOUBLE_EQ(line_->AngleBetweenLines(*diag), kPi / 4);
  // Obtuse pairs give the acute angle: 3 x - 4 against y = x.
  EXPECT_DOUBLE_EQ(steep->AngleBetweenLines(*diag), std::atan(3.0) - kPi / 4);
  EXPECT_EQ(diag->AngleBetweenLines(*diag), 0.0);
}

TEST_F(SLine, SignedDistance) {
  const auto l = Make(3, 4, -5);
  EXPECT_EQ(l->Distance(0, 0), -1.0);
  EXPECT_EQ(l->Distance(3, 4), 4.0);
  EXPECT_NEAR(l->Distance(3.0 / 5, 4.0 / 5), 0.0, 1e-16);
  const auto big = Make(3e200, 4e200, 0);  // squares beyond double, fine in extended
  EXPECT_DOUBLE_EQ(big->Distance(1, 1), 7.0 / 5);
}

TEST_F(SLine, AxisParallelLines) {
  const auto vertical = Make(1, 0, -2);  // x = 2
  ExpectSLineError([&] { vertical->CalcY(0); }, "cannot calculate y");
  ExpectSLineError([&] { line_->CalcX(0); }, "cannot calculate x");
  ExpectSLineError(
      [&] {
        double k, d;
        vertical->CalcKDForm(k, d);
      },
      "cannot convert to k-d-form if ParB is zero");
  ExpectSLineError([&] { vertical->GetSlope(); }, "slope is infinite");
  ExpectSLineError([&] { vertical->GetIntercept(); },
                   "cannot calculate intercept (line is parallel to y axis)");
  EXPECT_EQ(vertical->CalcX(123), 2.0);

  vertical->SetSubstituteInf(true);
  EXPECT_DOUBLE_EQ(vertical->CalcY(0), 2e100);
  EXPECT_DOUBLE_EQ(vertical->CalcY(5), -3e100);
  EXPECT_EQ(vertical->CalcY(2), 0.0);
  line_->SetSubstituteInf(true);
  EXPECT_DOUBLE_EQ(line_->CalcX(-1), 1e100);
  // Beyond double the substituted quotient overflows.
  EXPECT_THROW(line_->CalcX(1e250), rtl::EOverflow);
}

TEST_F(SLine, DirectionAngle) {
  const struct {
    Line l;
    double angle;
  } cases[] = {
      {{-1, 0, 0}, kPi / 2},     {{1, 0, 0}, 3 * kPi / 2},   {{0, 1, 0}, 0.0},
      {{0, -1, 0}, kPi},         {{1, 1, 0}, 7 * kPi / 4},   {{-1, 1, 0}, kPi / 4},
      {{1, -1, 0}, 5 * kPi / 4}, {{-1, -1, 0}, 3 * kPi / 4},
  };
  for (const auto& c : cases) {
    const auto l = Make(c.l.a, c.l.b, c.l.c);
    EXPECT_DOUBLE_EQ(l->GetDirect(), c.angle) << c.l.a << " " << c.l.b;
  }
  EXPECT_FALSE(std::signbit(line_->GetDirect()));
  // Against atan2 of the direction (B, -A): lines through a point at many angles.
  for (int i = 0; i < 64; ++i) {
    const double angle = 2 * kPi * i / 64 + 0.01;
    line_->LineThroughPoint(0, 0, angle);
    double want = std::atan2(-line_->ParA(), line_->ParB());
    if (want < 0) want += 2 * kPi;
    EXPECT_NEAR(line_->GetDirect(), want, 1e-14) << i;
    EXPECT_NEAR(line_->GetDirect(), std::fmod(angle, 2 * kPi), 1e-14) << i;
  }
  // Just below a full turn: stays within 0 <= angle < 2 pi.
  const auto nearlyFlat = Make(1e-300, 1, 0);
  const double a = nearlyFlat->GetDirect();
  EXPECT_GE(a, 0.0);
  EXPECT_LT(a, 2 * kPi);
}

TEST_F(SLine, ClipBox) {
  const struct {
    Line l;
    bool hit;
    double x1, y1, x2, y2;
  } cases[] = {
      {{0, 1, -5}, true, 0, 5, 10, 5},       // y = 5
      {{0, 1, -20}, false, 0, 0, 0, 0},      // y = 20, above the box
      {{1, 0, -3}, true, 3, 0, 3, 10},       // x = 3
      {{1, 0, 20}, false, 0, 0, 0, 0},       // x = -20
      {{1, -1, 0}, true, 0, 0, 10, 10},      // the diagonal through two corners
      {{1, 1, -10}, true, 0, 10, 10, 0},     // the other diagonal
      {{1, -2, 0}, true, 0, 0, 10, 5},       // y = x / 2 from a corner
      {{1, 1, 0}, true, 0, 0, 0, 0},         // touches the corner (0, 0) only
      {{0, 1, 0}, true, 0, 0, 10, 0},        // on the bottom edge
      {{1, 0, -10}, true, 10, 0, 10, 10},    // on the right edge
      {{2, -1, -5}, true, 2.5, 0, 7.5, 10},  // y = 2 x - 5 through bottom and top
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.l.a << " " << c.l.b << " " << c.l.c);
    const auto l = Make(c.l.a, c.l.b, c.l.c);
    double x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    EXPECT_EQ(l->ClipBox(0, 0, 10, 10, x1, y1, x2, y2), c.hit);
    EXPECT_EQ(x1, c.x1);
    EXPECT_EQ(y1, c.y1);
    EXPECT_EQ(x2, c.x2);
    EXPECT_EQ(y2, c.y2);
    EXPECT_FALSE(l->SubstituteInf());
  }
  // The flag is restored and the raising tests raise again.
  const auto vertical = Make(1, 0, -3);
  double x1, y1, x2, y2;
  vertical->ClipBox(0, 0, 10, 10, x1, y1, x2, y2);
  ExpectSLineError([&] { vertical->CalcY(0); }, "cannot calculate y");
  vertical->SetSubstituteInf(true);
  vertical->ClipBox(0, 0, 10, 10, x1, y1, x2, y2);
  EXPECT_TRUE(vertical->SubstituteInf());
  // Edges far beyond 1e208: the substituted coordinates overflow, and stay outside.
  const auto far = Make(0, 1, -5e250);
  EXPECT_TRUE(far->ClipBox(-1e300, 0, 1e300, 1e251, x1, y1, x2, y2));
  EXPECT_EQ(x1, -1e300);
  EXPECT_EQ(y1, 5e250);
  EXPECT_EQ(x2, 1e300);
  EXPECT_EQ(y2, 5e250);
}

// A steep line through the lower left corner: the left edge hit lies an ulp
// above the corner, the bottom edge hit on it, and the line leaves through the
// top edge. The chord runs from the corner to the top edge, not between the
// two nearly equal corner hits.
TEST_F(SLine, ClipBoxNearCorner) {
  line_->LineThroughPoint(0.1, 0.1, 1.161);
  line_->SetSubstituteInf(true);
  ASSERT_GT(line_->CalcY(0.1), 0.1);
  ASSERT_LT(line_->CalcY(0.1), 0.1 + 1e-15);
  ASSERT_EQ(line_->CalcX(0.1), 0.1);
  line_->SetSubstituteInf(false);
  double x1, y1, x2, y2;
  ASSERT_TRUE(line_->ClipBox(0.1, 0.1, 1.0, 1.0, x1, y1, x2, y2));
  EXPECT_NEAR(x1, 0.1, 1e-15);
  EXPECT_NEAR(y1, 0.1, 1e-15);
  EXPECT_NEAR(x2, 0.1 + 0.9 / std::tan(1.161), 1e-15);
  EXPECT_EQ(y2, 1.0);
}

}  // namespace
