/*
 * Exercises orvo's sorting, selection, insertion and swapping routines, comparing typed forms with
 * fixed results or the standard library and running the untyped pointer-plus-kind forms on similar
 * data. Tests that watch progress reports use a fixture, because the counter, the feedback
 * procedure and the abort flag are globals that outlive a test. For insertions, typed calls count
 * positions from 0 and report none as -1, while untyped calls count from 1 and report none as 0.
 * Kinds that an untyped routine does not handle leave the data as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_sysutils.h"

namespace {

using orvo::TVarKind;

// Saves and restores the process-wide progress hooks; counts feedback calls.
class ProgressHooks : public ::testing::Test {
 protected:
  // The static tallies are cleared here because they would otherwise carry over from the preceding
  // test in the same process.
  void SetUp() override {
    savedStat_ = orvo::ProcStat;
    savedProc_ = orvo::MathFeedBackProc;
    savedAbort_ = orvo::AbortMathProc;
    calls = 0;
    lastSeen = -1;
    valuesMatched = true;
  }
  // gtest runs this after a failed assertion too, so a feedback procedure or abort flag left
  // behind by one test cannot reach the later tests that sort without the fixture.
  void TearDown() override {
    orvo::ProcStat = savedStat_;
    orvo::MathFeedBackProc = savedProc_;
    orvo::AbortMathProc = savedAbort_;
  }
  // Feedback that checks it is called with the freshly incremented counter.
  static void Count(double stat) {
    ++calls;
    // The argument must equal the global at the moment of the call, so the counter has to be
    // raised before it is reported, and it must be one above the previous report. A negative
    // lastSeen means no report yet, which works as long as the counter itself is not negative.
    if (stat != orvo::ProcStat || (lastSeen >= 0 && stat != lastSeen + 1)) valuesMatched = false;
    lastSeen = stat;
  }
  // Sets the flag from inside the first report, so the later passes of the same sort run with it
  // raised.
  static void CountAndAbort(double stat) {
    Count(stat);
    orvo::AbortMathProc = true;
  }
  // Static because the hook receives the address of a static function, which has no fixture object
  // to store its tallies in.
  static inline int calls = 0;
  static inline double lastSeen = -1;
  static inline bool valuesMatched = true;

 private:
  double savedStat_ = 0;
  orvo::TMathFeedBackProc savedProc_ = nullptr;
  bool savedAbort_ = false;
};

// Passes of the comb sort on already sorted input: one per gap of the
// sequence gap := floor(gap / 1.3) = floor(10 gap / 13), from n down to 1.
int SortedInputPasses(int n) {
  int passes = 0;
  int gap = n;
  do {
    // Integer division gives the exact floor: 26 leads to 20, 15, 11, 8, 6, 4, 3, 2, 1, hence 9
    // passes. Sizes 0 and 1 would yield one pass here although the sort reports none, so the table
    // in the next test states 0 for them directly.
    gap = std::max(1, gap * 10 / 13);
    ++passes;
  } while (gap > 1);
  return passes;
}

// {2, 1} takes two passes, one that swaps and one that finds nothing left to do at gap 1; {1, 2}
// needs only the second kind. Starting the counter at 100 shows that the sort adds to it instead
// of restarting it.
TEST_F(ProgressHooks, CombSortReportsOneStepPerPass) {
  struct Case {
    std::vector<double> data;
    int passes;
  };
  const Case cases[] = {
      {{}, 0}, {{5.0}, 0}, {{2.0, 1.0}, 2}, {{1.0, 2.0}, 1},
      // 26 and 13 are where a shrink factor divided in extended precision
      // would give the gaps 19 and 9 instead of 20 and 10.
      {std::vector<double>(26, 1.0), SortedInputPasses(26)},
      {std::vector<double>(13, 1.0), SortedInputPasses(13)},
  };
  // Guards the helper itself. Going from 26 to 19 would continue with 14, 10, 7, 5, 3, 2, 1 and
  // end after 8 passes, so the count tells the two gap sequences apart.
  ASSERT_EQ(SortedInputPasses(26), 9);
  for (const Case& c : cases) {
    std::vector<double> data = c.data;
    orvo::ProcStat = 100.0;
    orvo::MathFeedBackProc = &Count;
    calls = 0;
    // Without this reset the step from the previous case's last report back to 101 would count as
    // a mismatch. valuesMatched is left alone, so one bad report fails the remaining cases too.
    lastSeen = -1;
    orvo::SortArray(data, true);
    EXPECT_EQ(orvo::ProcStat, 100.0 + c.passes) << c.data.size();
    EXPECT_EQ(calls, c.passes);
    EXPECT_TRUE(valuesMatched);
  }
  // Without a feedback procedure the counter still rises by the pass count.
  orvo::MathFeedBackProc = nullptr;
  std::vector<double> two{2.0, 1.0};
  orvo::ProcStat = 0.0;
  orvo::SortArray(two, true);
  EXPECT_EQ(orvo::ProcStat, 2.0);
}

TEST_F(ProgressHooks, CombSortIgnoresTheAbortFlag) {
  std::vector<int32_t> data(50);
  // 37 and 50 share no factor, so this yields each number from 0 to 49 once, in scrambled order.
  for (int i = 0; i < 50; ++i) data[static_cast<size_t>(i)] = (i * 37) % 50;
  orvo::MathFeedBackProc = &CountAndAbort;
  orvo::AbortMathProc = false;
  orvo::SortArray(data, true);
  EXPECT_TRUE(std::is_sorted(data.begin(), data.end()));
  // Unsorted data may need extra passes at gap 1, so the count for sorted input is only a lower
  // bound.
  EXPECT_GE(calls, SortedInputPasses(50));  // every pass ran and reported
}

TEST_F(ProgressHooks, UntypedSortReportsLikeTypedSort) {
  double two[] = {2.0, 1.0};
  orvo::ProcStat = 0.0;
  orvo::SortArray(two, 2, orvo::dnum, true);
  EXPECT_EQ(orvo::ProcStat, 2.0);
  bool flags[] = {true, false};
  // The untyped sort does nothing for Bool: the counter stays at 2 and the flags keep their order.
  orvo::SortArray(flags, 2, orvo::Bool, true);
  EXPECT_EQ(orvo::ProcStat, 2.0);
  EXPECT_TRUE(flags[0]);
}

TEST(SortArray, OrdersLikeStdSortForEveryElementType) {
  std::mt19937 gen(7);
  for (int round = 0; round < 50; ++round) {
    // Sizes run from 0 to 39, so empty and single-element arrays can come up as well.
    const size_t n = gen() % 40;
    std::vector<double> d(n);
    std::vector<float> f(n);
    std::vector<int32_t> i(n);
    for (size_t k = 0; k < n; ++k) {
      // Only nine values, -4 to 4, so duplicates are frequent. Their halves and float forms are
      // exact, which permits comparison with ==.
      i[k] = static_cast<int32_t>(gen() % 9) - 4;
      d[k] = i[k] * 0.5;
      f[k] = static_cast<float>(i[k]);
    }
    const bool ascending = round % 2 == 0;
    auto expectD = d;
    auto expectF = f;
    auto expectI = i;
    if (ascending) {
      std::sort(expectD.begin(), expectD.end());
      std::sort(expectF.begin(), expectF.end());
      std::sort(expectI.begin(), expectI.end());
    } else {
      // An ascending sort through reverse iterators leaves the vector in descending order.
      std::sort(expectD.rbegin(), expectD.rend());
      std::sort(expectF.rbegin(), expectF.rend());
      std::sort(expectI.rbegin(), expectI.rend());
    }
    orvo::SortArray(d, ascending);
    orvo::SortArray(f, ascending);
    orvo::SortArray(i, ascending);
    EXPECT_EQ(d, expectD);
    EXPECT_EQ(f, expectF);
    EXPECT_EQ(i, expectI);
  }
  std::vector<double> small{1, 3, 2};
  orvo::SortArray(small, false);
  EXPECT_EQ(small, (std::vector<double>{3, 2, 1}));
}

// The kind must match the element type of the buffer: rnum goes with double, snum with float, and
// both lnum and inum with int32_t. Strings passed as strg stay unsorted.
TEST(SortArray, UntypedFormsDispatchOnTheKind) {
  double d[] = {3, 1, 2};
  float s[] = {3, 1, 2};
  int32_t l[] = {3, 1, 2};
  orvo::SortArray(d, 3, orvo::rnum, true);
  orvo::SortArray(s, 3, orvo::snum, false);
  orvo::SortArray(l, 3, orvo::lnum, true);
  EXPECT_EQ(std::vector<double>(d, d + 3), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(std::vector<float>(s, s + 3), (std::vector<float>{3, 2, 1}));
  EXPECT_EQ(std::vector<int32_t>(l, l + 3), (std::vector<int32_t>{1, 2, 3}));
  int32_t i[] = {9, 8};
  orvo::SortArray(i, 2, orvo::inum, true);
  EXPECT_EQ(i[0], 8);
  std::string strs[] = {"b", "a"};
  orvo::SortArray(strs, 2, orvo::strg, true);
  EXPECT_EQ(strs[0], "b");
}

// ------------------------------------------------------------------ QuickSelect

TEST(QuickSelect, AgreesWithNthElementAndKeepsOutsideElements) {
  std::mt19937 gen(42);
  for (int round = 0; round < 2000; ++round) {
    const int32_t n = 1 + static_cast<int32_t>(gen() % 12);
    std::vector<double> data(static_cast<size_t>(n));
    for (double& v : data) v = static_cast<double>(gen() % 4);  // many duplicates
    // The draws keep 0 <= lo <= k <= hi < n. With n = 5 and lo = 3, hi becomes 3 or 4, and k then
    // falls between lo and hi.
    const int32_t lo = static_cast<int32_t>(gen() % static_cast<uint32_t>(n));
    const int32_t hi = lo + static_cast<int32_t>(gen() % static_cast<uint32_t>(n - lo));
    const int32_t k = lo + static_cast<int32_t>(gen() % static_cast<uint32_t>(hi - lo + 1));
    std::vector<double> copy = data;
    const double got = orvo::QuickSelect(data, k, lo, hi);
    // k is an index into the whole array, so its counterpart in this cut-out piece is k - lo. The
    // piece comes from the copy because QuickSelect has already reordered data.
    std::vector<double> range(copy.begin() + lo, copy.begin() + hi + 1);
    std::nth_element(range.begin(), range.begin() + (k - lo), range.end());
    ASSERT_EQ(got, range[static_cast<size_t>(k - lo)]) << "round " << round;
    for (int32_t j = 0; j < n; ++j) {
      if (j < lo || j > hi) {
        ASSERT_EQ(data[static_cast<size_t>(j)], copy[static_cast<size_t>(j)]);
      }
    }
    std::vector<double> before(copy.begin() + lo, copy.begin() + hi + 1);
    std::vector<double> after(data.begin() + lo, data.begin() + hi + 1);
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    ASSERT_EQ(before, after);  // the range was only permuted
  }
}

TEST(QuickSelect, SmallExamples) {
  std::vector<double> a{5, 1, 2};
  EXPECT_EQ(orvo::QuickSelect(a, 2, 0, 2), 5.0);
  // Refilled because the first call may have moved elements.
  a = {5, 1, 2};
  EXPECT_EQ(orvo::QuickSelect(a, 0, 0, 2), 1.0);
  // With equal elements no value separates the range, so each rank must still finish and return 4.
  for (int32_t k = 0; k < 3; ++k) {
    std::vector<double> same{4, 4, 4};
    EXPECT_EQ(orvo::QuickSelect(same, k, 0, 2), 4.0);
  }
}

// Invalid bounds give 0.0 and leave the array alone. With valid bounds but a rank outside them,
// the result is the value that stood at the lower bound on entry: 3 at index 1, or 7 at index 0.
TEST(QuickSelect, RanksAndBoundsOutsideTheRange) {
  const std::vector<double> original{7, 3, 9, 1, 5};
  struct Case {
    int32_t k, lo, hi;
    double result;
    bool unchanged;
  };
  const Case cases[] = {
      {0, 2, 1, 0.0, true},   // upper below lower
      {1, -1, 3, 0.0, true},  // lower below 0
      {1, 0, 5, 0.0, true},   // upper beyond the last index
      {0, 1, 4, 3.0, true},   // rank below the range: the value at lower
      {4, 0, 3, 7.0, false},  // rank above the range: the value at lower
  };
  for (const Case& c : cases) {
    std::vector<double> a = original;
    EXPECT_EQ(orvo::QuickSelect(a, c.k, c.lo, c.hi), c.result) << c.k << " " << c.lo << " " << c.hi;
    // For the rank above its range the test leaves the order inside the range open and checks only
    // the result and the last element.
    if (c.unchanged) {
      EXPECT_EQ(a, original);
    }
    EXPECT_EQ(a[4], 5.0);  // outside every range above except the full one
  }
}

// This form takes a const array and a value to split by. With 2.0, {3, 1, 2, 2, 5} has one smaller
// element, two equal and two larger: rank 0 gives 1, ranks 1 and 2 give 2, and ranks 3 and 4 give
// 3 and 5.
TEST(QuickSelect, KnownSplitValueForm) {
  const std::vector<double> data{3, 1, 2, 2, 5};
  const double expected[] = {1, 2, 2, 3, 5};
  for (int32_t k = 0; k < 5; ++k) {
    EXPECT_EQ(orvo::QuickSelect(data, k, 0, 0, 2.0), expected[k]) << k;
  }
  EXPECT_EQ(data, (std::vector<double>{3, 1, 2, 2, 5}));
  // Split values that do not occur, and a lower bound below 0.
  EXPECT_EQ(orvo::QuickSelect(data, 2, 0, 0, 4.0), 2.0);
  EXPECT_EQ(orvo::QuickSelect(data, 4, 0, 0, 0.0), 5.0);
  EXPECT_EQ(orvo::QuickSelect(data, 0, -1, 0, 2.0), 0.0);
  // Here nothing is smaller or larger than the split value, so rank 1 must be answered from the
  // equal elements alone.
  const std::vector<double> allSplit{2, 2};
  EXPECT_EQ(orvo::QuickSelect(allSplit, 1, 0, 0, 2.0), 2.0);
}

// ------------------------------------------------------- SortIntoArray / InsertIntoArray

struct InsertCase {
  // Passed to SCOPED_TRACE, so a failure in the shared loop names its row.
  const char* name;
  std::vector<double> data;
  double value;
  bool ascending, duplicates;
  int32_t index;  // typed result (from 0, -1 for none)
  std::vector<double> after;
};

// The array keeps its length, so an accepted value pushes out the last element: 4 put into {1, 3,
// 5, 7} gives {1, 3, 4, 5} and loses 7. A value that belongs behind the last element has no slot
// and yields -1. An allowed duplicate takes the place of its equal, so 3 lands at index 1.
const InsertCase kSortIntoCases[] = {
    {"between", {1, 3, 5, 7}, 4, true, false, 2, {1, 3, 4, 5}},
    {"duplicate refused", {1, 3, 5, 7}, 3, true, false, -1, {1, 3, 5, 7}},
    {"duplicate allowed", {1, 3, 5, 7}, 3, true, true, 1, {1, 3, 3, 5}},
    {"behind the last", {1, 3, 5, 7}, 9, true, false, -1, {1, 3, 5, 7}},
    {"at the front", {1, 3, 5, 7}, 0, true, false, 0, {0, 1, 3, 5}},
    {"at the last", {1, 3, 5, 7}, 6, true, false, 3, {1, 3, 5, 6}},
    {"descending", {7, 5, 3, 1}, 4, false, false, 2, {7, 5, 4, 3}},
    {"descending behind", {7, 5, 3, 1}, 0, false, true, -1, {7, 5, 3, 1}},
    {"single element", {2}, 1, true, false, 0, {1}},
    {"empty", {}, 1, true, true, -1, {}},
};

TEST(SortIntoArray, TypedAndUntypedFormsAgree) {
  for (const InsertCase& c : kSortIntoCases) {
    SCOPED_TRACE(c.name);
    std::vector<double> d = c.data;
    EXPECT_EQ(orvo::SortIntoArray(d, c.value, c.ascending, c.duplicates), c.index);
    EXPECT_EQ(d, c.after);

    // The table holds whole numbers only, so the int32_t and float versions lose nothing and can
    // share its expectations.
    std::vector<int32_t> i(c.data.begin(), c.data.end());
    EXPECT_EQ(orvo::SortIntoArray(i, static_cast<int32_t>(c.value), c.ascending, c.duplicates), c.index);
    EXPECT_EQ(i, std::vector<int32_t>(c.after.begin(), c.after.end()));

    std::vector<float> f(c.data.begin(), c.data.end());
    EXPECT_EQ(orvo::SortIntoArray(f, static_cast<float>(c.value), c.ascending, c.duplicates), c.index);
    EXPECT_EQ(f, std::vector<float>(c.after.begin(), c.after.end()));

    // Untyped: positions from 1, 0 for none.
    std::vector<double> u = c.data;
    // Adding 1 covers both outcomes: index 2 becomes position 3, and -1 for none becomes 0.
    EXPECT_EQ(orvo::SortIntoArray(u.data(), static_cast<int32_t>(u.size()), orvo::rnum, &c.value, c.ascending,
                                  c.duplicates),
              c.index + 1);
    EXPECT_EQ(u, c.after);
    std::vector<int32_t> ul(c.data.begin(), c.data.end());
    const int32_t iv = static_cast<int32_t>(c.value);
    EXPECT_EQ(orvo::SortIntoArray(ul.data(), static_cast<int32_t>(ul.size()), orvo::inum, &iv, c.ascending,
                                  c.duplicates),
              c.index + 1);
    EXPECT_EQ(ul, std::vector<int32_t>(c.after.begin(), c.after.end()));
    std::vector<float> us(c.data.begin(), c.data.end());
    const float sv = static_cast<float>(c.value);
    EXPECT_EQ(orvo::SortIntoArray(us.data(), static_cast<int32_t>(us.size()), orvo::snum, &sv, c.ascending,
                                  c.duplicates),
              c.index + 1);
  }
  bool flags[] = {false, true};
  const bool t = true;
  EXPECT_EQ(orvo::SortIntoArray(flags, 2, orvo::Bool, &t, true, true), 0);
}

TEST(InsertIntoArray, PositionsTypedFromZeroUntypedFromOne) {
  struct Case {
    int32_t position;  // typed, from 0
    std::vector<double> after;
  };
  // Positions 0 to 2 are valid for three elements. Position 1 moves the 2 back and drops the 3,
  // position 2 replaces the last element, and 3 and -1 change nothing.
  const Case cases[] = {
      {1, {1, 9, 2}}, {0, {9, 1, 2}}, {2, {1, 2, 9}}, {3, {1, 2, 3}}, {-1, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    std::vector<double> d{1, 2, 3};
    orvo::InsertIntoArray(d, 9.0, c.position);
    EXPECT_EQ(d, c.after) << c.position;
    std::vector<int32_t> i{1, 2, 3};
    orvo::InsertIntoArray(i, 9, c.position);
    EXPECT_EQ(i, std::vector<int32_t>(c.after.begin(), c.after.end()));
    std::vector<float> f{1, 2, 3};
    orvo::InsertIntoArray(f, 9.0f, c.position);
    EXPECT_EQ(f, std::vector<float>(c.after.begin(), c.after.end()));
    std::vector<double> u{1, 2, 3};
    const double nine = 9;
    orvo::InsertIntoArray(u.data(), 3, orvo::dnum, &nine, c.position + 1);
    EXPECT_EQ(u, c.after);
  }
  std::vector<double> u{1, 2, 3};
  const double nine = 9;
  orvo::InsertIntoArray(u.data(), 3, orvo::dnum, &nine, 0);  // below 1: nothing
  // Position 1 would be valid, so it is the kind alone that prevents the insertion.
  orvo::InsertIntoArray(u.data(), 3, orvo::strg, &nine, 1);
  EXPECT_EQ(u, (std::vector<double>{1, 2, 3}));
}

// ------------------------------------------------------------- HistoBinRef, SortSwap, ExChange

TEST(HistoBinRef, BinStartAndOffset) {
  double offset = 0;
  // Bins of width 2 counted from 1 start at 1, 3, 5 and 7, so 7.5 lies 0.5 into the bin at 7.
  EXPECT_EQ(orvo::HistoBinRef(7.5, 1, 2, offset), 7.0);
  EXPECT_EQ(offset, 0.5);
  // Below the origin the bin start is rounded down, to -1; truncation toward zero would give 0 and
  // a negative offset.
  EXPECT_EQ(orvo::HistoBinRef(-0.5, 0, 1, offset), -1.0);
  EXPECT_EQ(offset, 0.5);
  // A zero width raises for a nonzero distance from the origin and for a zero one, so 1/0 and 0/0
  // are both covered.
  EXPECT_THROW(orvo::HistoBinRef(1, 0, 0, offset), rtl::EMathError);
  EXPECT_THROW(orvo::HistoBinRef(0, 0, 0, offset), rtl::EMathError);
}

TEST(SortSwap, ExchangesIntoOrder) {
  double a = 2, b = 1;
  EXPECT_TRUE(orvo::SortSwap(a, b, true));
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(b, 2.0);
  EXPECT_FALSE(orvo::SortSwap(a, b, true));
  EXPECT_TRUE(orvo::SortSwap(a, b, false));
  EXPECT_EQ(a, 2.0);
  double c = 3, d = 3;
  // A true result therefore does not prove that the values changed.
  EXPECT_TRUE(orvo::SortSwap(c, d, true));  // equal values count as exchanged
  EXPECT_FALSE(orvo::SortSwap(c, d, false));
}

template <class T>
class ExChangeTyped : public ::testing::Test {};
using ExChangeTypes = ::testing::Types<int32_t, uint8_t, float, double, long double, bool, char, uint16_t,
                                       int8_t, uint32_t, int64_t>;
TYPED_TEST_SUITE(ExChangeTyped, ExChangeTypes);

TYPED_TEST(ExChangeTyped, SwapsContents) {
  // 1 and 0 remain distinct in all the listed types, bool included.
  TypeParam a = static_cast<TypeParam>(1);
  TypeParam b = static_cast<TypeParam>(0);
  orvo::ExChange(a, b);
  EXPECT_EQ(a, static_cast<TypeParam>(0));
  EXPECT_EQ(b, static_cast<TypeParam>(1));
}

TEST(ExChange, StringsAndBytes) {
  // The lengths differ widely, so the swap has to carry size as well as content.
  std::string a = "first", b = std::string(100, 'x');
  orvo::ExChange(a, b);
  EXPECT_EQ(a, std::string(100, 'x'));
  EXPECT_EQ(b, "first");

  unsigned char buf[6] = {1, 2, 3, 4, 5, 6};
  orvo::ExChange(buf, buf + 3, 3);
  EXPECT_EQ(std::vector<int>(buf, buf + 6), (std::vector<int>{4, 5, 6, 1, 2, 3}));
  // Overlapping areas are swapped byte by byte in order.
  unsigned char o[4] = {1, 2, 3, 4};
  // The bytes go from 1 2 3 4 to 2 1 3 4, then 2 3 1 4, then 2 3 4 1: the first byte travels to
  // the end. Swapping through a temporary block would give another result.
  orvo::ExChange(o, o + 1, 3);
  EXPECT_EQ(std::vector<int>(o, o + 4), (std::vector<int>{2, 3, 4, 1}));
  orvo::ExChange(o, o + 2, 0);
  EXPECT_EQ(o[0], 2);
}

}  // namespace
