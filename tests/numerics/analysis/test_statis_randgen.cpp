// TRandGen: the probability table, bin arithmetic, the preset shapes and
// the acceptance-rejection draws.
//
// Draw sequences are checked against the run-time generator itself: the test
// reseeds rtl::RandSeed, replays the draws the documented algorithm makes and
// compares both the number and the position of the result, so a change in the
// number of draws per try shows. Densities are compared with closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

#include "numerics/analysis/Orvo_statis.h"
#include "platform/rtl_classes.h"
#include "platform/rtl_math.h"

namespace {

using namespace orvo;

class RandGenTest : public ::testing::Test {
 protected:
  void SetUp() override { savedSeed_ = rtl::RandSeed; }
  void TearDown() override { rtl::RandSeed = savedSeed_; }

  std::unique_ptr<TRandGen> gen_ = std::make_unique<TRandGen>(nullptr);

 private:
  int32_t savedSeed_ = 0;
};

TEST_F(RandGenTest, DefaultsAfterCreate) {
  EXPECT_EQ(gen_->Resolution(), 500);
  EXPECT_EQ(gen_->LowBorder(), 0.0);
  EXPECT_EQ(gen_->HighBorder(), 0.0);
  EXPECT_EQ(gen_->GetProbability(1), 1.0);
  EXPECT_EQ(gen_->GetProbability(500), 1.0);
  EXPECT_EQ(gen_->GetProbability(0), 0.0);
  EXPECT_EQ(gen_->GetProbability(501), 0.0);
  EXPECT_EQ(gen_->ClassName(), "TRandGen");

  rtl::TComponent owner(nullptr);
  rtl::TComponent* c = rtl::CreateComponent(TRandGen::StaticClass(), &owner);
  ASSERT_NE(dynamic_cast<TRandGen*>(c), nullptr);
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(static_cast<TRandGen*>(c)->Resolution(), 500);
}

TEST_F(RandGenTest, ResolutionIsClampedAndResetsTheTable) {
  const struct {
    int32_t set, got;
  } cases[] = {{5, 10}, {10, 10}, {4000, 4000}, {5000, 4000}, {-3, 10}, {123, 123}};
  for (const auto& c : cases) {
    gen_->SetProbability(3, 0.25);
    gen_->SetResolution(c.set);
    EXPECT_EQ(gen_->Resolution(), c.got) << c.set;
    EXPECT_EQ(gen_->GetProbability(3), 1.0) << c.set;
    EXPECT_EQ(gen_->GetProbability(c.got), 1.0) << c.set;
    EXPECT_EQ(gen_->GetProbability(c.got + 1), 0.0) << c.set;
  }
  gen_->SetProbability(3, 0.25);
  gen_->SetResolution(123);  // unchanged value: reset all the same
  EXPECT_EQ(gen_->GetProbability(3), 1.0);
}

TEST_F(RandGenTest, ProbabilitiesAreClampedAndIndicesChecked) {
  gen_->SetProbability(3, 1.7);
  EXPECT_EQ(gen_->GetProbability(3), 1.0);
  gen_->SetProbability(3, -2.0);
  EXPECT_EQ(gen_->GetProbability(3), 0.0);
  gen_->SetProbability(4, 0.375);
  EXPECT_EQ(gen_->GetProbability(4), 0.375);
  gen_->SetProbability(0, 0.5);
  gen_->SetProbability(501, 0.5);
  EXPECT_EQ(gen_->GetProbability(0), 0.0);
  EXPECT_EQ(gen_->GetProbability(501), 0.0);
  EXPECT_EQ(gen_->GetProbability(1), 1.0);
  EXPECT_EQ(gen_->GetProbability(500), 1.0);
}

TEST_F(RandGenTest, BinEdgesAndBinOfAValue) {
  gen_->SetLowBorder(0.0);
  gen_->SetHighBorder(10.0);
  gen_->SetResolution(10);
  const struct {
    int32_t ix;
    double lambda;
  } edges[] = {{1, 0.0}, {2, 1.0}, {10, 9.0}, {0, 0.0}, {-5, 0.0}, {11, 10.0}, {1000, 10.0}};
  for (const auto& e : edges) EXPECT_EQ(gen_->GetLambda(e.ix), e.lambda) << e.ix;
  const struct {
    double x;
    int32_t ix;
  } bins[] = {{0.0, 1}, {0.999, 1}, {1.0, 2}, {9.99, 10}, {10.0, 11}, {10.5, 11}, {-1.0, 0}, {-1e-300, 0}};
  for (const auto& b : bins) EXPECT_EQ(gen_->IndexOfLambda(b.x), b.ix) << b.x;
  // An empty interval: its single point is the upper end.
  gen_->SetHighBorder(0.0);
  EXPECT_EQ(gen_->IndexOfLambda(0.0), 11);
  EXPECT_EQ(gen_->IndexOfLambda(-1.0), 0);
  EXPECT_EQ(gen_->IndexOfLambda(1.0), 11);
}

TEST_F(RandGenTest, UniformTableAcceptsInnerBinsAtOnce) {
  gen_->SetLowBorder(-1.0);
  gen_->SetHighBorder(3.0);
  gen_->SetResolution(10);
  for (int32_t seed : {12345, -7, 99, 2024, 31337}) {
    rtl::RandSeed = seed;
    const int32_t bin = rtl::Random(10) + 1;
    const long double r = rtl::Random();
    const int32_t stateAfterTwo = rtl::RandSeed;
    if (bin == 10) continue;  // the last bin makes a third draw
    rtl::RandSeed = seed;
    const double x = gen_->GetRandNum();
    EXPECT_EQ(rtl::RandSeed, stateAfterTwo) << seed;  // exactly two draws
    EXPECT_NEAR(x, -1.0 + (bin + static_cast<double>(r) - 1.0) * 4.0 / 10.0, 1e-15) << seed;
    EXPECT_EQ(gen_->IndexOfLambda(x), bin) << seed;
  }
}

TEST_F(RandGenTest, NoAcceptedDrawReturnsTheLastOfAllTries) {
  gen_->SetLowBorder(0.0);
  gen_->SetHighBorder(1.0);
  gen_->SetResolution(10);
  for (int32_t i = 1; i <= 10; ++i) gen_->SetProbability(i, 0.0);
  rtl::RandSeed = 4711;
  int32_t bin = 0;
  long double r = 0.0L;
  for (int32_t draw = 0; draw < 100001; ++draw) {  // three draws per try
    bin = rtl::Random(10) + 1;
    r = rtl::Random();
    (void)rtl::Random();
  }
  const int32_t stateAfter = rtl::RandSeed;
  rtl::RandSeed = 4711;
  const double x = gen_->GetRandNum();
  EXPECT_EQ(rtl::RandSeed, stateAfter);
  EXPECT_NEAR(x, (bin + static_cast<double>(r) - 1.0) / 10.0, 1e-15);
}

TEST_F(RandGenTest, DrawsFollowTheTable) {
  // Entries 1..5 are 1 and 6..10 are 0 over [0, 10): the density is flat on
  // [0, 4) and falls linearly to 0 across [4, 5); its mean is
  // (8 + 13/6) / 4.5 = 2.259259...
  gen_->SetLowBorder(0.0);
  gen_->SetHighBorder(10.0);
  gen_->SetResolution(10);
  for (int32_t i = 6; i <= 10; ++i) gen_->SetProbability(i, 0.0);
  rtl::RandSeed = 1;
  const int n = 20000;
  double sum = 0.0;
  int inLast = 0;
  for (int i = 0; i < n; ++i) {
    const double x = gen_->GetRandNum();
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 5.0);
    sum += x;
    if (x >= 4.0) ++inLast;
  }
  EXPECT_NEAR(sum / n, (8.0 + 13.0 / 6.0) / 4.5, 0.05);            // about 5 standard errors
  EXPECT_NEAR(static_cast<double>(inLast) / n, 0.5 / 4.5, 0.012);  // mass of the ramp
}

TEST_F(RandGenTest, LastBinFallsToZeroAtTheUpperBorder) {
  // Uniform table: the last bin is accepted with probability 1 - r, so it
  // holds half the mass of an inner bin: expected share 0.5 / 9.5.
  gen_->SetLowBorder(0.0);
  gen_->SetHighBorder(1.0);
  gen_->SetResolution(10);
  rtl::RandSeed = 77;
  const int n = 40000;
  int last = 0;
  for (int i = 0; i < n; ++i)
    if (gen_->GetRandNum() >= 0.9) ++last;
  EXPECT_NEAR(static_cast<double>(last) / n, 0.5 / 9.5, 0.006);
}

TEST_F(RandGenTest, NormalizeAndStandardize) {
  gen_->SetResolution(10);
  for (int32_t i = 1; i <= 10; ++i) gen_->SetProbability(i, 0.4);
  gen_->SetProbability(1, 0.2);
  gen_->SetProbability(3, 0.6);
  gen_->Normalize();
  EXPECT_NEAR(gen_->GetProbability(1), 0.0, 1e-15);
  EXPECT_NEAR(gen_->GetProbability(2), 0.5, 1e-15);
  EXPECT_NEAR(gen_->GetProbability(3), 1.0, 1e-15);
  // All equal: nothing changes.
  gen_->SetResolution(10);
  for (int32_t i = 1; i <= 10; ++i) gen_->SetProbability(i, 0.3);
  gen_->Normalize();
  EXPECT_EQ(gen_->GetProbability(7), 0.3);

  for (int32_t i = 1; i <= 10; ++i) gen_->SetProbability(i, 0.2);
  gen_->SetProbability(1, 0.1);
  gen_->SetProbability(3, 0.4);
  EXPECT_TRUE(gen_->Standardize());
  EXPECT_NEAR(gen_->GetProbability(1), 0.25, 1e-15);
  EXPECT_NEAR(gen_->GetProbability(2), 0.5, 1e-15);
  EXPECT_NEAR(gen_->GetProbability(3), 1.0, 1e-15);
  for (int32_t i = 1; i <= 10; ++i) gen_->SetProbability(i, 0.0);
  EXPECT_FALSE(gen_->Standardize());
  EXPECT_EQ(gen_->GetProbability(3), 0.0);
}

TEST_F(RandGenTest, PresetShapes) {
  gen_->SetLowBorder(-5.0);
  gen_->SetHighBorder(5.0);
  gen_->SetResolution(10);  // lower edges -5, -4, ..., 4
  gen_->NormalDistri(0.0, 1.0);
  EXPECT_EQ(gen_->GetProbability(6), 1.0);
  EXPECT_NEAR(gen_->GetProbability(7), std::exp(-0.5), 1e-16);
  EXPECT_NEAR(gen_->GetProbability(1), std::exp(-12.5), 1e-20);
  gen_->NormalDistri(1.0, 2.0);
  EXPECT_NEAR(gen_->GetProbability(9), std::exp(-0.5), 1e-16);  // x = 3, one StdDev off

  // The t, chi-square and F densities carry the error of LnGamma (about
  // 2e-10 absolute), so they are checked to 1e-9 relative.
  gen_->tDistri(1);  // Cauchy: 1 / (pi (1 + x^2))
  EXPECT_NEAR(gen_->GetProbability(6) / (1.0 / std::numbers::pi), 1.0, 1e-9);
  EXPECT_NEAR(gen_->GetProbability(8) / (1.0 / (5.0 * std::numbers::pi)), 1.0, 1e-9);

  gen_->Chi2Distri(2);                      // exp(-x/2) / 2 from 0 on
  EXPECT_EQ(gen_->GetProbability(5), 0.0);  // x = -1
  EXPECT_NEAR(gen_->GetProbability(8) / (std::exp(-1.0) / 2.0), 1.0, 1e-9);
  gen_->Chi2Distri(4);  // x exp(-x/2) / 4
  EXPECT_NEAR(gen_->GetProbability(10) / (4.0 * std::exp(-2.0) / 4.0), 1.0, 1e-9);

  gen_->FDistri(2, 2);                      // 1 / (1 + x)^2 for x > 0
  EXPECT_EQ(gen_->GetProbability(6), 0.0);  // x = 0
  EXPECT_NEAR(gen_->GetProbability(7) / (0.25), 1.0, 1e-9);
  EXPECT_NEAR(gen_->GetProbability(9) / (1.0 / 16.0), 1.0, 1e-9);

  gen_->WeibullDistri(1.0, 2.0);  // exp(-x/2) / 2 for x > 0
  EXPECT_EQ(gen_->GetProbability(6), 0.0);
  EXPECT_NEAR(gen_->GetProbability(8), std::exp(-1.0) / 2.0, 1e-15);

  gen_->UniformDistri();
  for (int32_t i = 1; i <= 10; ++i) EXPECT_EQ(gen_->GetProbability(i), 1.0);
}

TEST_F(RandGenTest, FaultyShapeLeavesTheTableUnchanged) {
  gen_->SetLowBorder(-5.0);
  gen_->SetHighBorder(5.0);
  gen_->SetResolution(10);
  gen_->SetProbability(2, 0.125);
  EXPECT_THROW(gen_->NormalDistri(0.0, 0.0), rtl::EMathError);
  EXPECT_EQ(gen_->GetProbability(2), 0.125);
  EXPECT_EQ(gen_->GetProbability(3), 1.0);
}

}  // namespace
