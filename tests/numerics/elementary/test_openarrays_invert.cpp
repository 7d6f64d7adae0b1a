/*
 * Pins down the results, statuses and side effects of the elementary array routines, from matrix
 * inversion and transposition to monotony tests, bounding rectangles, thresholding and
 * discretizing. Two-dimensional arrays are lists of columns, so a[c][r] is row r of column c and a
 * literal shows the columns one after another. The inversion tests depend on global state: an
 * abort flag, a progress callback and the step counter ProcStat. A fixture resets the first two
 * around each of them, while the counter is read as a difference. Rejected input is mostly checked
 * twice, for its status and for being left unchanged.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "numerics/elementary/Orvo_openarrays.h"

namespace orvo {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Compares representations, not values: 0.0 and -0.0 differ here, while a NaN matches a NaN with
// the same bits, which == would reject. The table case that expects its NaN back untouched relies
// on this.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The ASSERT macros leave this helper only, not the calling test. They keep the loops from
// indexing a column or row that the result does not have.
void ExpectSameBits(const TDouble2DArray& got, const TDouble2DArray& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t c = 0; c < want.size(); ++c) {
    ASSERT_EQ(got[c].size(), want[c].size()) << "column " << c;
    for (size_t r = 0; r < want[c].size(); ++r)
      EXPECT_TRUE(SameBits(got[c][r], want[c][r]))
          << "[" << c << "][" << r << "] = " << got[c][r] << ", want " << want[c][r];
  }
}

// Restores the global hooks whatever a test did to them.
class HooksFixture : public ::testing::Test {
 protected:
  // Resetting on both sides lets a test end with the abort flag or the callback still set without
  // stopping an inversion in the next test.
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // Also called between the cases of the abort table, because calls must restart at 0 for abortAt
  // to count the callbacks of the current inversion. ProcStat is not reset, so tests subtract its
  // value from before the call.
  static void Reset() {
    AbortMathProc = false;
    MathFeedBackProc = nullptr;
    abortAt = 0;
    calls = 0;
  }
  // Sets the abort flag from the progress callback at its abortAt-th call.
  static void AbortingFeedback(double) {
    // The increment comes before the comparison: abortAt = 1 fires on the first callback, and the
    // reset value 0 matches none.
    if (++calls == abortAt) AbortMathProc = true;
  }
  // Static because the callback is a static function and has no fixture object to keep its state
  // in.
  static inline int abortAt = 0;
  static inline int calls = 0;
};

struct InvertCase {
  std::string name;
  TDouble2DArray input;
  // 0 is success, -1 an empty or non-square matrix, -2 a ragged one or an arithmetic fault such as
  // a NaN entry, -3 a singular one and -4 an abort.
  int32_t status;
  TDouble2DArray after;  // compared bit for bit
  // Expected growth of ProcStat. A successful inversion counts two steps per column, so 4 for a
  // 2x2 matrix; a singular one stops after the decomposition, at one per column; input rejected
  // earlier counts none.
  double steps;
};

using InvertArrayTest = HooksFixture;

TEST_F(InvertArrayTest, StatusArrayAndStepsTable) {
  // In the singular case the exchange puts 2 on the diagonal and the multiplier 1 / 2 = 0.5 below
  // it. The second pivot is then 2 - 0.5 * 4 = 0, and 1e-100 is found in its place. So status -3
  // can come with a half-processed array, whereas a row of zeros is noticed before anything is
  // changed.
  const std::vector<InvertCase> cases = {
      {"diagonal", {{2, 0}, {0, 4}}, 0, {{0.5, 0}, {0, 0.25}}, 4},
      // A = [[1, 2], [3, 4]] stored as columns; every operation of the method
      // is fixed, so the rounding of the result is too.
      {"general 2x2",
       {{1, 3}, {2, 4}},
       0,
       {{-1.9999999999999998, 1.4999999999999998}, {1, -0.49999999999999994}},
       4},
      {"zero row", {{1, 0}, {2, 0}}, -3, {{1, 0}, {2, 0}}, 0},
      // Decomposition of the singular matrix: rows exchanged, tiny pivot.
      {"singular", {{1, 2}, {2, 4}}, -3, {{2, 0.5}, {4, 1e-100}}, 2},
      {"not square", {{1, 2, 3}, {4, 5, 6}}, -1, {{1, 2, 3}, {4, 5, 6}}, 0},
      {"empty", {}, -1, {}, 0},
      {"empty column", {{}}, -1, {{}}, 0},
      {"NaN", {{1, kNaN}, {2, 4}}, -2, {{1, kNaN}, {2, 4}}, 0},
      {"ragged", {{1, 2}, {3}}, -2, {{1, 2}, {3}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDouble2DArray a = c.input;
    const double before = ProcStat;
    EXPECT_EQ(InvertArray(a), c.status);
    // Exact comparison is fine for a double here, since the counter moves in small whole steps.
    EXPECT_EQ(ProcStat - before, c.steps);
    ExpectSameBits(a, c.after);
  }
}

// The 3x3 Hilbert matrix has an exactly known integer inverse but magnifies rounding errors. The
// tolerance is therefore relative: 1.92e-7 for the entry 192, but 9e-9 for the entry 9.
TEST_F(InvertArrayTest, HilbertMatrix) {
  TDouble2DArray h(3, TDoubleArray(3));
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) h[c][r] = 1.0 / (c + r + 1);
  const double inverse[3][3] = {{9, -36, 30}, {-36, 192, -180}, {30, -180, 180}};
  const double before = ProcStat;
  ASSERT_EQ(InvertArray(h), 0);
  EXPECT_EQ(ProcStat - before, 6);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      EXPECT_NEAR(h[c][r], inverse[c][r], 1e-9 * std::fabs(inverse[c][r])) << c << "," << r;
}

TEST_F(InvertArrayTest, RowOrderMattersOnlyInPartialStates) {
  // A non-symmetric 3x3 matrix and its transpose: the inverse of each is the
  // transpose of the other's.
  TDouble2DArray a = {{4, 1, 2}, {3, 5, 1}, {0, 2, 6}};
  TDouble2DArray t = {{4, 3, 0}, {1, 5, 2}, {2, 1, 6}};
  ASSERT_EQ(InvertArray(a), 0);
  ASSERT_EQ(InvertArray(t), 0);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(a[c][r], t[r][c], 1e-15);
  // A times its inverse is the identity: sum_k A(r, k) inv(k, c).
  const TDouble2DArray orig = {{4, 1, 2}, {3, 5, 1}, {0, 2, 6}};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += orig[k][r] * a[c][k];
      EXPECT_NEAR(s, r == c ? 1.0 : 0.0, 1e-14);
    }
}

// The callback runs before the work of its step, so an abort at call n leaves the result of n - 1
// steps. The array is not restored: a caller that needs the input after status -4 has to keep a
// copy.
TEST_F(InvertArrayTest, AbortFromFeedbackLeavesTheReachedState) {
  struct AbortCase {
    int step;
    TDouble2DArray after;
  };
  // Traced on A = [[1, 2], [3, 4]]: 3 becomes the pivot and its multiplier 1/3 is stored below it,
  // with the second column exchanged to 4, 2. The next step only turns that 2 into 2 - 4 * (1/3).
  const std::vector<AbortCase> cases = {
      {1, {{1, 3}, {2, 4}}},                      // before any column: the input
      {2, {{3, 1.0 / 3}, {4, 2}}},                // first column decomposed, rows exchanged
      {3, {{3, 1.0 / 3}, {4, 2 - 4 * (1.0 / 3)}}},  // whole decomposition
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    Reset();
    abortAt = c.step;
    MathFeedBackProc = AbortingFeedback;
    TDouble2DArray a = {{1, 3}, {2, 4}};
    const double before = ProcStat;
    EXPECT_EQ(InvertArray(a), -4);
    // The step whose callback raised the flag is already counted, although its work is not done.
    EXPECT_EQ(ProcStat - before, c.step);
    ExpectSameBits(a, c.after);
  }
}

// A flag set before the call is noticed before the first step is counted. That differs from
// raising it in the first callback, which also leaves the array alone but moves ProcStat by one.
TEST_F(InvertArrayTest, FlagAlreadySetAbortsAtOnce) {
  AbortMathProc = true;
  TDouble2DArray a = {{2, 0}, {0, 4}};
  const double before = ProcStat;
  EXPECT_EQ(InvertArray(a), -4);
  EXPECT_EQ(ProcStat, before);
  ExpectSameBits(a, {{2, 0}, {0, 4}});
  EXPECT_TRUE(AbortMathProc);  // never cleared by the routine
}

TEST_F(InvertArrayTest, ArithmeticFaultGivesStatusAndKeepsCallersFlags) {
  // An infinite entry scales its row by 0; 0 * inf in the pivot search is an
  // invalid operation.
  std::feclearexcept(FE_ALL_EXCEPT);
  // Leaves one flag pending that the routine does not raise itself, so that keeping the caller's
  // flags and hiding its own can be checked separately.
  std::feraiseexcept(FE_DIVBYZERO);
  TDouble2DArray a = {{kInf, 1}, {1, 1}};
  EXPECT_EQ(InvertArray(a), -2);
  // The caller's pending flag survives, and the routine's own fault does not leak.
  EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
  EXPECT_FALSE(std::fetestexcept(FE_INVALID));

  // A flag pending before the call is not mistaken for a fault of the routine.
  TDouble2DArray b = {{2, 0}, {0, 4}};
  EXPECT_EQ(InvertArray(b), 0);
  EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
  // The fixture does not touch the floating-point flags, so the pending one would otherwise stay
  // set for later tests in this thread.
  std::feclearexcept(FE_ALL_EXCEPT);
}

// For boolean arrays the same function name means logical negation, not a matrix inverse, so
// one-dimensional arrays are accepted too.
TEST(InvertBoolArray, NegatesEveryCell) {
  TBoolArray v = {1, 0, 0};
  EXPECT_EQ(InvertArray(v), 0);
  EXPECT_EQ(v, (TBoolArray{0, 1, 1}));
  TBool2DArray m = {{1, 0}, {0, 0}};
  EXPECT_EQ(InvertArray(m), 0);
  EXPECT_EQ(m, (TBool2DArray{{0, 1}, {1, 1}}));

  TBoolArray e;
  EXPECT_EQ(InvertArray(e), -1);
  TBool2DArray e2 = {{}};
  EXPECT_EQ(InvertArray(e2), -1);
  // The first column is complete, yet it keeps its values: the shape is checked before any cell is
  // negated.
  TBool2DArray ragged = {{1, 0}, {1}};
  EXPECT_EQ(InvertArray(ragged), -2);
  EXPECT_EQ(ragged, (TBool2DArray{{1, 0}, {1}}));
}

// Cell [c][r] moves to [r][c], so the outer size changes as well: two columns of three rows become
// three columns of two.
TEST(TransposeArray, AllElementTypes) {
  TInt2DArray i = {{1, 2, 3}, {4, 5, 6}};
  EXPECT_EQ(TransposeArray(i), 0);
  EXPECT_EQ(i, (TInt2DArray{{1, 4}, {2, 5}, {3, 6}}));
  TDouble2DArray d = {{1.5}, {2.5}};
  EXPECT_EQ(TransposeArray(d), 0);
  EXPECT_EQ(d, (TDouble2DArray{{1.5, 2.5}}));
  TBool2DArray b = {{1, 0}};
  EXPECT_EQ(TransposeArray(b), 0);
  EXPECT_EQ(b, (TBool2DArray{{1}, {0}}));

  TInt2DArray empty;
  EXPECT_EQ(TransposeArray(empty), -1);
  // Columns without rows count as empty, just like an array without columns.
  TInt2DArray noRows = {{}, {}};
  EXPECT_EQ(TransposeArray(noRows), -1);
  TDouble2DArray ragged = {{1, 2}, {3}};
  EXPECT_EQ(TransposeArray(ragged), -2);
  EXPECT_EQ(ragged, (TDouble2DArray{{1, 2}, {3}}));
}

// With fewer than three elements both answers are true whatever the values, even for 5, 5 or NaN,
// 1. From three elements on, a single repeated value rules out strictness, and a plateau must not
// hide a turn, as in 1, 2, 2, 1.
TEST(MonotonyTests, Table) {
  struct IntCase {
    TIntArray a;
    bool monotone;
    bool strict;
  };
  // The last two cases fail with 32-bit subtraction. 2147483647 - (-2147483648) would wrap to -1
  // and make a rise followed by a fall look like a steady fall; -2 - 2147483647 would wrap to
  // 2147483647 and make a steady fall look like a turn.
  const std::vector<IntCase> ints = {
      {{}, true, true},
      {{7}, true, true},
      {{5, 5}, true, true},
      {{1, 1, 2, 2, 3}, true, false},
      {{1, 3, 2}, false, false},
      {{5, 5, 5}, true, false},
      {{5, 5, 6}, true, false},
      {{3, 2, 1}, true, true},
      {{1, 2, 2, 1}, false, false},
      // Differences that overflow 32 bits must not flip their sign.
      {{-2147483647 - 1, 2147483647, 0}, false, false},
      {{2147483647, -2, -3}, true, true},
  };
  for (const auto& c : ints) {
    SCOPED_TRACE(::testing::PrintToString(c.a));
    EXPECT_EQ(IsMonotone(c.a), c.monotone);
    EXPECT_EQ(IsStrictlyMonotone(c.a), c.strict);
  }
  struct DoubleCase {
    TDoubleArray a;
    bool monotone;
    bool strict;
  };
  // In the third case -1e308 - 1e308 becomes minus infinity, which still has the right sign. A NaN
  // among three elements makes both answers false, wherever it stands.
  const std::vector<DoubleCase> doubles = {
      {{1, 1, 2, 2, 3}, true, false},
      {{3, 2, 1}, true, true},
      {{1e308, -1e308, -1.5e308}, true, true},  // the differences overflow
      {{-kInf, 0, kInf}, true, true},
      {{1, kNaN, 2}, false, false},
      {{kNaN, 1}, true, true},
      {{1, 2, kNaN}, false, false},
  };
  for (const auto& c : doubles) {
    SCOPED_TRACE(::testing::PrintToString(c.a));
    EXPECT_EQ(IsMonotone(c.a), c.monotone);
    EXPECT_EQ(IsStrictlyMonotone(c.a), c.strict);
  }
}

// The two values come back in ascending order, not in order of appearance: 4, 4, -2 gives -2 and
// 4. The preset 9 shows that both outputs are written on failure too, as 0.
TEST(IsDichotomous, DoubleAndIntegerMembersDiffer) {
  double d1 = 9, d2 = 9;
  EXPECT_TRUE(IsDichotomous(TDoubleArray{0, 1, 1, 0}, d1, d2));
  EXPECT_EQ(d1, 0);
  EXPECT_EQ(d2, 1);
  EXPECT_TRUE(IsDichotomous(TDoubleArray{4, 4, -2}, d1, d2));
  EXPECT_EQ(d1, -2);
  EXPECT_EQ(d2, 4);

  for (const TDoubleArray& a : {TDoubleArray{2, 2, 2}, TDoubleArray{1, 2, 3}, TDoubleArray{1},
                                TDoubleArray{}, TDoubleArray{1, kNaN}, TDoubleArray{1, 2, 1, kNaN}}) {
    SCOPED_TRACE(::testing::PrintToString(a));
    d1 = d2 = 9;
    EXPECT_FALSE(IsDichotomous(a, d1, d2));
    EXPECT_EQ(d1, 0);
    EXPECT_EQ(d2, 0);
  }

  // A constant integer array counts as dichotomous and returns its value twice, while the same
  // array of doubles is refused above. A single element is refused for both types.
  int32_t i1 = 9, i2 = 9;
  EXPECT_TRUE(IsDichotomous(TIntArray{2, 2, 2}, i1, i2));
  EXPECT_EQ(i1, 2);
  EXPECT_EQ(i2, 2);
  EXPECT_TRUE(IsDichotomous(TIntArray{7, 3, 7}, i1, i2));
  EXPECT_EQ(i1, 3);
  EXPECT_EQ(i2, 7);
  EXPECT_FALSE(IsDichotomous(TIntArray{1, 2, 3}, i1, i2));
  EXPECT_EQ(i1, 0);
  EXPECT_EQ(i2, 0);
  i1 = i2 = 9;
  EXPECT_FALSE(IsDichotomous(TIntArray{5}, i1, i2));
  EXPECT_EQ(i1, 0);
  EXPECT_EQ(i2, 0);
}

TEST(BoundingRect, OutsAreFirstLastColumnThenFirstLastRow) {
  struct Out {
    int32_t fc, lc, fr, lr;
  };
  // The preset 7 is no expected result, so an output that was left unwritten shows up.
  auto run = [](const auto& a) {
    Out o{7, 7, 7, 7};
    BoundingRect(a, o.fc, o.lc, o.fr, o.lr);
    return std::vector<int32_t>{o.fc, o.lc, o.fr, o.lr};
  };
  TInt2DArray single(4, TIntArray(4));
  single[3][3] = 5;
  EXPECT_EQ(run(single), (std::vector<int32_t>{3, 3, 3, 3}));
  // The two cells lie in opposite corners of the rectangle, so columns and rows need their own
  // minimum and maximum. The negative value shows that any nonzero cell counts, not just positive
  // ones.
  TInt2DArray spread(5, TIntArray(4));
  spread[1][3] = 1;
  spread[3][0] = -1;
  EXPECT_EQ(run(spread), (std::vector<int32_t>{1, 3, 0, 3}));
  TDouble2DArray d(3, TDoubleArray(3));
  d[2][1] = kNaN;  // NaN does not compare equal to 0.0
  EXPECT_EQ(run(d), (std::vector<int32_t>{2, 2, 1, 1}));
  // Arrays with only zeros, without cells or with uneven columns all give -1 in each output.
  const std::vector<int32_t> none{-1, -1, -1, -1};
  EXPECT_EQ(run(TInt2DArray(3, TIntArray(3))), none);
  EXPECT_EQ(run(TInt2DArray{}), none);
  EXPECT_EQ(run(TInt2DArray{{}}), none);
  EXPECT_EQ(run(TInt2DArray{{1, 1}, {1}}), none);
}

// One threshold marks the values above it; two mark the closed band between them, in whichever
// order they are passed. With 5.0 and 1.0 both 1 and 5 are marked. A NaN is not marked, as the
// comparison with it fails.
TEST(DichotomizeArray, ThresholdAndBand) {
  TBoolArray m1;
  EXPECT_EQ(DichotomizeArray(TIntArray{-3, -2, 0, 1}, -2.5, m1), 0);
  EXPECT_EQ(m1, (TBoolArray{0, 1, 1, 1}));
  EXPECT_EQ(DichotomizeArray(TIntArray{1, 2, 3}, 2.0, m1), 0);
  EXPECT_EQ(m1, (TBoolArray{0, 0, 1}));  // strictly greater
  EXPECT_EQ(DichotomizeArray(TIntArray{0, 1, 2, 3, 4, 5, 6}, 5.0, 1.0, m1), 0);
  EXPECT_EQ(m1, (TBoolArray{0, 1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(DichotomizeArray(TIntArray{-3, -2, 2, 3}, 2.5, -2.5, m1), 0);
  EXPECT_EQ(m1, (TBoolArray{0, 1, 1, 0}));

  TBool2DArray m2 = {{1}};
  EXPECT_EQ(DichotomizeArray(TDouble2DArray{{0.5, 1.5}, {kNaN, 2}}, 1.0, m2), 0);
  EXPECT_EQ(m2, (TBool2DArray{{0, 1}, {0, 1}}));
  EXPECT_EQ(DichotomizeArray(TInt2DArray{{1, 5}, {6, 3}}, 5.0, 1.0, m2), 0);
  EXPECT_EQ(m2, (TBool2DArray{{1, 1}, {0, 1}}));

  // The single cell has a different shape from any valid result, so it proves that failed calls
  // leave the output alone.
  m2 = {{1}};
  EXPECT_EQ(DichotomizeArray(TDouble2DArray{}, 1.0, m2), -1);
  EXPECT_EQ(DichotomizeArray(TInt2DArray{{}}, 1.0, 2.0, m2), -1);
  EXPECT_EQ(DichotomizeArray(TDouble2DArray{{1, 2}, {3}}, 1.0, m2), -2);
  EXPECT_EQ(m2, (TBool2DArray{{1}}));
  EXPECT_EQ(DichotomizeArray(TIntArray{}, 1.0, m1), -1);
}

// Four levels leave two inner bands between the thresholds 0 and 10, each 5 wide, and the outputs
// are spaced (3 - 0) / (4 - 1) = 1 apart. So -1 gives 0, 2 gives 1, 7 gives 2, and 10 or more
// gives 3. A NaN stays a NaN and needs its own check.
TEST(DiscretizeArray, LevelsAndStatuses) {
  TDouble2DArray a = {{-1, 2, 7}, {10, 12, kNaN}};
  EXPECT_EQ(DiscretizeArray(a, 4, 0, 10, 0, 3), 0);
  EXPECT_EQ(a[0], (TDoubleArray{0, 1, 2}));
  EXPECT_EQ(a[1][0], 3);
  EXPECT_EQ(a[1][1], 3);
  EXPECT_TRUE(std::isnan(a[1][2]));

  // Just below the high threshold the quotient rounds up to the top band; it
  // must stay an inner level (0.75 on 5 levels from 0 to 1), not the high output.
  TDouble2DArray b = {{0.9999999999999999, 0.5, 0.0001}};
  EXPECT_EQ(DiscretizeArray(b, 5, 0, 1, 0, 1), 0);
  EXPECT_EQ(b[0], (TDoubleArray{0.75, 0.5, 0.25}));

  const TDouble2DArray orig = {{1, 2}};
  struct StatusCase {
    int32_t levels;
    double lo, hi;
    int32_t status;
  };
  // The thresholds must be in ascending order, which a NaN fails as well. When the level count is
  // also too small, the threshold status -2 replaces -1.
  for (const StatusCase& c : {StatusCase{2, 0, 1, -1}, StatusCase{5, 1, 1, -2},
                              StatusCase{5, 2, 1, -2}, StatusCase{2, 2, 1, -2},
                              StatusCase{5, kNaN, 1, -2}}) {
    SCOPED_TRACE(c.levels);
    TDouble2DArray x = orig;
    EXPECT_EQ(DiscretizeArray(x, c.levels, c.lo, c.hi, 0, 1), c.status);
    EXPECT_EQ(x, orig);
  }
  TDouble2DArray empty;
  EXPECT_EQ(DiscretizeArray(empty, 5, 0, 1, 0, 1), 0);
  EXPECT_EQ(DiscretizeArray(empty, 2, 0, 1, 0, 1), -1);  // level test first
  TDouble2DArray ragged = {{1, 2}, {3}};
  EXPECT_EQ(DiscretizeArray(ragged, 5, 0, 1, 0, 1), -2);
  EXPECT_EQ(ragged, (TDouble2DArray{{1, 2}, {3}}));
}

}  // namespace
}  // namespace orvo
