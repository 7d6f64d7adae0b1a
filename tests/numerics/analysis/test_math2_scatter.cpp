// Class sizes, means, variances and the between- and within-class scatter
// matrices of small labelled data sets, with the expected values worked out
// by hand (the checks B + W = total scatter hold for each set).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "numerics/analysis/Orvo_math2.h"
#include "platform/rtl_sysutils.h"

namespace orvo {
namespace {

// The outputs of one call, pre-filled with values a call must not keep.
struct Outputs {
  int32_t numClasses = 77;
  TIntArray classSize{9, 9};
  TDouble2DArray means{{-1.0}};
  TDouble2DArray vars{{-2.0}, {-2.0}};
  TDouble2DArray between{{-3.0, -3.0, -3.0}};
  TDouble2DArray within{{-4.0}};

  int32_t Run(const TDouble2DArray& data, const TIntArray& classes) {
    return ClassScatterMatrices(data, classes, numClasses, classSize, means, vars, between, within);
  }
  void ExpectUntouchedMatrices() const {
    EXPECT_EQ(means, (TDouble2DArray{{-1.0}}));
    EXPECT_EQ(vars, (TDouble2DArray{{-2.0}, {-2.0}}));
    EXPECT_EQ(between, (TDouble2DArray{{-3.0, -3.0, -3.0}}));
    EXPECT_EQ(within, (TDouble2DArray{{-4.0}}));
  }
};

// Three variables, five objects in two interleaved classes; the third
// variable is the negated first. Class 1 holds objects 0 and 2, class 2
// objects 1, 3 and 4. Grand means (5, 6, -5); class means (2, 3, -2) and
// (7, 8, -7).
TEST(ClassScatterMatrices, TwoClassesThreeVariables) {
  const TDouble2DArray data{{1, 4, 3, 6, 11}, {2, 7, 4, 8, 9}, {-1, -4, -3, -6, -11}};
  Outputs out;
  ASSERT_EQ(out.Run(data, {1, 2, 1, 2, 2}), 0);
  EXPECT_EQ(out.numClasses, 2);
  EXPECT_EQ(out.classSize, (TIntArray{2, 3}));
  EXPECT_EQ(out.means, (TDouble2DArray{{2, 7}, {3, 8}, {-2, -7}}));
  EXPECT_EQ(out.vars, (TDouble2DArray{{2, 13}, {2, 1}, {2, 13}}));
  // 2 (-3, -3, 3)(-3, -3, 3)' + 3 (2, 2, -2)(2, 2, -2)'.
  EXPECT_EQ(out.between, (TDouble2DArray{{30, 30, -30}, {30, 30, -30}, {-30, -30, 30}}));
  // Deviations from the class means: (-1, -1, 1), (1, 1, -1) in class 1;
  // (-3, -1, 3), (-1, 0, 1), (4, 1, -4) in class 2.
  EXPECT_EQ(out.within, (TDouble2DArray{{28, 9, -28}, {9, 4, -9}, {-28, -9, 28}}));
}

// One variable in three classes, two of them with a single object: their
// variance is 0. Grand mean 4.5.
TEST(ClassScatterMatrices, SingleMemberClassesHaveZeroVariance) {
  Outputs out;
  ASSERT_EQ(out.Run({{5, 1, 3, 9}}, {3, 1, 1, 2}), 0);
  EXPECT_EQ(out.numClasses, 3);
  EXPECT_EQ(out.classSize, (TIntArray{2, 1, 1}));
  EXPECT_EQ(out.means, (TDouble2DArray{{2, 9, 5}}));
  EXPECT_EQ(out.vars, (TDouble2DArray{{2, 0, 0}}));
  // 2 (-2.5)^2 + 4.5^2 + 0.5^2 and the squared deviations within class 1.
  EXPECT_EQ(out.between, (TDouble2DArray{{33}}));
  EXPECT_EQ(out.within, (TDouble2DArray{{2}}));
}

// Every object its own class, numbered up to the number of objects: no
// within-class scatter, all of it between the classes.
TEST(ClassScatterMatrices, ClassNumbersUpToObjectCount) {
  Outputs out;
  ASSERT_EQ(out.Run({{1, 2, 6}}, {3, 1, 2}), 0);
  EXPECT_EQ(out.numClasses, 3);
  EXPECT_EQ(out.classSize, (TIntArray{1, 1, 1}));
  EXPECT_EQ(out.means, (TDouble2DArray{{2, 6, 1}}));
  EXPECT_EQ(out.vars, (TDouble2DArray{{0, 0, 0}}));
  EXPECT_EQ(out.between, (TDouble2DArray{{14}}));  // (2-3)^2 + (6-3)^2 + (1-3)^2
  EXPECT_EQ(out.within, (TDouble2DArray{{0}}));
}

TEST(ClassScatterMatrices, ClassSizesOfOrderedLabels) {
  Outputs out;
  ASSERT_EQ(out.Run({{1, 2, 3, 4, 5}}, {1, 1, 2, 2, 2}), 0);
  EXPECT_EQ(out.numClasses, 2);
  EXPECT_EQ(out.classSize, (TIntArray{2, 3}));
  EXPECT_EQ(out.means, (TDouble2DArray{{1.5, 4}}));
  EXPECT_EQ(out.vars, (TDouble2DArray{{0.5, 1}}));
}

// Bad class lists: the status, NumClasses and the counts left in ClassSize;
// the matrices are never written.
struct BadClasses {
  std::string name;
  TIntArray classes;
  int32_t status;
  int32_t numClasses;
  TIntArray classSize;
};

TEST(ClassScatterMatrices, BadClassNumbers) {
  const TDouble2DArray data{{1, 2, 3}, {4, 5, 6}};
  const std::vector<BadClasses> cases{
      {"class 0", {1, 0, 2}, -2, 0, {1, 1, 0}},
      {"negative class", {-1, 1, 1}, -2, 0, {2, 0, 0}},
      {"above object count", {1, 4, 2}, -2, 0, {1, 1, 0}},
      {"invalid wins over gap", {0, 3, 3}, -2, 0, {0, 0, 2}},
      {"gap after class 1", {1, 3, 3}, -3, 1, {1, 0, 2}},
      {"no class 1", {2, 2, 2}, -3, 0, {0, 3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outputs out;
    EXPECT_EQ(out.Run(data, c.classes), c.status);
    EXPECT_EQ(out.numClasses, c.numClasses);
    EXPECT_EQ(out.classSize, c.classSize);
    out.ExpectUntouchedMatrices();
  }
}

// Data and class list that do not fit together: nothing is written.
TEST(ClassScatterMatrices, MismatchedOrEmptyDataWritesNothing) {
  struct Case {
    std::string name;
    TDouble2DArray data;
    TIntArray classes;
  };
  const std::vector<Case> cases{
      {"class list too short", {{1, 2, 3}}, {1, 1}},
      {"class list too long", {{1, 2, 3}}, {1, 1, 2, 2}},
      {"ragged data", {{1, 2, 3}, {4, 5}}, {1, 1, 2}},
      {"longer later variable", {{1, 2}, {4, 5, 6}}, {1, 2}},
      {"no variables", {}, {}},
      {"no objects", {{}, {}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outputs out;
    EXPECT_EQ(out.Run(c.data, c.classes), -1);
    EXPECT_EQ(out.numClasses, 77);
    EXPECT_EQ(out.classSize, (TIntArray{9, 9}));
    out.ExpectUntouchedMatrices();
  }
}

TEST(ClassScatterMatrices, OverflowRaisesAndKeepsOutputs) {
  Outputs out;
  EXPECT_THROW(out.Run({{1e300, -1e300, 1e300}}, {1, 1, 2}), rtl::EMathError);
  EXPECT_EQ(out.numClasses, 77);
  EXPECT_EQ(out.classSize, (TIntArray{9, 9}));
  out.ExpectUntouchedMatrices();
}

}  // namespace
}  // namespace orvo
