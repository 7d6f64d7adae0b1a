/*
 * These tests pin down the results of the open-array routines for extremes, lookup, counting,
 * percentiles, frequency distributions, sorting and shuffling. Many calls return an int32 status
 * or index and hand further results back through reference arguments, so the tests preload those
 * outputs with marker values to see whether a call wrote them. Negative codes separate failures
 * such as empty input (-1 in several routines) from a bad range or a missing value.
 * Two-dimensional arrays are indexed column first, then row. The shuffle and sort tests also
 * depend on process-wide state: the random seed, the progress counter, the feedback callback and
 * the abort flag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "base/Orvo_univconst.h"
#include "numerics/elementary/Orvo_openarrays.h"
#include "platform/rtl_math.h"

namespace {

using namespace orvo;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Ties go to the first occurrence. The outer list holds columns, so the 2-D scan finishes the rows
// of column 0 before it starts column 1.
TEST(MaxMinArray, ValuesAndFirstPositions) {
  int32_t ix = -9;
  EXPECT_EQ(MaxArray(TIntArray{3, 7, 7}, ix), 7);
  EXPECT_EQ(ix, 1);
  int32_t col = -9, row = -9;
  EXPECT_EQ(MinArray(TInt2DArray{{5, 1}, {1, 0}}, col, row), 0);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(MaxArray(TDouble2DArray{{9, 1}, {2, 3}}, col, row), 9.0);
  EXPECT_EQ(col, 0);
  EXPECT_EQ(row, 0);
  // The value 1 sits at (column 0, row 1) and at (column 1, row 0). Only a scan that walks down
  // column 0 first reports the former.
  EXPECT_EQ(MinArray(TDouble2DArray{{4, 1}, {1, 2}}, col, row), 1.0);
  EXPECT_EQ(col, 0);  // the first occurrence in scan order
  EXPECT_EQ(row, 1);
  EXPECT_EQ(MaxArray(TInt4DArray{{{{1, 8}}}, {{{8, 2}}}}), 8);
  EXPECT_EQ(MinArray(TDouble3DArray{{{1.5, -2}}, {{0, -3}}}), -3.0);
}

TEST(MaxMinArray, EmptyValuesLeaveThePositions) {
  int32_t ix = 5;
  // The 1-D and 2-D double forms fall back to the int32 limits when there is nothing to scan,
  // while the 3-D and 4-D forms below fall back to uc_MaxDouble. Callers that test for the empty
  // result have to know which one applies.
  EXPECT_EQ(MaxArray(TDoubleArray{}, ix), -2147483648.0);
  EXPECT_EQ(ix, 5);
  EXPECT_EQ(MinArray(TDoubleArray{}, ix), 2147483647.0);
  EXPECT_EQ(MaxArray(TIntArray{}), INT32_MIN);
  EXPECT_EQ(MinArray(TInt3DArray{}), INT32_MAX);
  int32_t col = 5, row = 6;
  // One column without rows counts as empty, just like an array without columns.
  EXPECT_EQ(MaxArray(TDouble2DArray{{}}, col, row), -2147483648.0);
  EXPECT_EQ(MinArray(TInt2DArray{{1, 2}, {0}}, col, row), INT32_MAX);  // ragged
  EXPECT_EQ(col, 5);
  EXPECT_EQ(row, 6);
  EXPECT_EQ(MaxArray(TDouble3DArray{}), -static_cast<double>(uc_MaxDouble));
  EXPECT_EQ(MinArray(TDouble4DArray{}), static_cast<double>(uc_MaxDouble));
}

TEST(MinMaxArray, WholeForms) {
  double mn = 0, mx = 0;
  EXPECT_EQ(MinMaxArray(TDouble2DArray{{3, -1}, {7, 2}}, mn, mx), 0);
  EXPECT_EQ(mn, -1.0);
  EXPECT_EQ(mx, 7.0);
  // Failure still writes the outputs, with the minimum at the largest value and the maximum at the
  // smallest. That pair is inverted, so it cannot pass for a real range.
  EXPECT_EQ(MinMaxArray(TSingleArray{}, mn, mx), -1);
  EXPECT_EQ(mn, static_cast<double>(uc_MaxSingle));
  EXPECT_EQ(mx, -static_cast<double>(uc_MaxSingle));
  EXPECT_EQ(MinMaxArray(TDouble4DArray{}, mn, mx), -1);
  EXPECT_EQ(mn, static_cast<double>(uc_MaxDouble));
  int32_t imn = 0, imx = 0;
  EXPECT_EQ(MinMaxArray({4, -2, 9}, imn, imx), 0);
  EXPECT_EQ(imn, -2);
  EXPECT_EQ(imx, 9);
  const TIntArray v{5};
  EXPECT_EQ(MinMaxArray(v, imn, imx), 0);
  EXPECT_EQ(imn, 5);
  EXPECT_EQ(imx, 5);
  // The inner lengths 1 and 2 differ, which gives -2 instead of the -1 for empty input, with the
  // same inverted pair in the outputs.
  EXPECT_EQ(MinMaxArray(TInt3DArray{{{1}}, {{1, 2}}}, imn, imx), -2);
  EXPECT_EQ(imn, INT32_MAX);
  EXPECT_EQ(imx, INT32_MIN);
}

TEST(MinMaxArray, RangeForms) {
  const TDoubleArray v{4, 1, 8};
  double mn = 0, mx = 0;
  int32_t mnIx = 9, mxIx = 9;
  EXPECT_EQ(MinMaxArray(v, 2, 1, mn, mx, mnIx, mxIx), 0);  // reversed: nothing scanned
  EXPECT_EQ(mn, static_cast<double>(uc_MaxDouble));
  EXPECT_EQ(mx, -static_cast<double>(uc_MaxDouble));
  // The positions were preset to 9, so 0 shows that an empty scan resets them. Status 0 therefore
  // does not prove that the positions point at a scanned element.
  EXPECT_EQ(mnIx, 0);
  EXPECT_EQ(mxIx, 0);
  EXPECT_EQ(MinMaxArray(v, 0, 5, mn, mx, mnIx, mxIx), -2);
  EXPECT_EQ(MinMaxArray(v, 1, 2, mn, mx, mnIx, mxIx), 0);
  EXPECT_EQ(mn, 1.0);
  EXPECT_EQ(mx, 8.0);
  EXPECT_EQ(mnIx, 1);
  EXPECT_EQ(mxIx, 2);
  const TInt2DArray m{{1, 2, 3}, {-4, 5, 6}, {7, 8, -9}};
  int32_t imn, imx, c1, r1, c2, r2;
  // The bounds are two corners, (column 0, row 0) and (column 1, row 2). That covers 1, 2, 3, -4,
  // 5, 6 and leaves out column 2 with its 8 and -9, so the minimum is -4 at (1, 0) and the maximum
  // 6 at (1, 2).
  EXPECT_EQ(MinMaxArray(m, 0, 0, 1, 2, imn, imx, c1, r1, c2, r2), 0);
  EXPECT_EQ(imn, -4);
  EXPECT_EQ(imx, 6);
  EXPECT_EQ((std::array{c1, r1, c2, r2}), (std::array{1, 0, 1, 2}));
  EXPECT_EQ(MinMaxArray(m, 0, 0, 3, 2, imn, imx, c1, r1, c2, r2), -2);
  EXPECT_EQ(MinMaxArray(TInt2DArray{}, 0, 0, 0, 0, imn, imx, c1, r1, c2, r2), -1);
}

// A hit returns the zero-based index of the first match, -2 means not found and -1 an empty array.
// For texts the first flag ignores case and the second accepts a match inside a longer text.
TEST(FindInArray, IntegersAndTexts) {
  EXPECT_EQ(FindInArray(5, TIntArray{1, 5, 5}), 1);
  EXPECT_EQ(FindInArray(6, TIntArray{1, 5, 5}), -2);
  EXPECT_EQ(FindInArray(6, TIntArray{}), -1);
  const TStrArray s{"xx", "cabd", "AB"};
  EXPECT_EQ(FindInArray("ab", s, false, true), 1);
  EXPECT_EQ(FindInArray("AB", s, false, false), 2);
  EXPECT_EQ(FindInArray("ab", s, true, false), 2);
  EXPECT_EQ(FindInArray("CAB", s, true, true), 1);
  EXPECT_EQ(FindInArray("ab", s, false, false), -2);
  EXPECT_EQ(FindInArray("", s, false, true), -2);  // an empty text is no substring
  EXPECT_EQ(FindInArray("", TStrArray{"a", ""}, false, false), 1);
  EXPECT_EQ(FindInArray("a", TStrArray{}, true, true), -1);
  // Only ASCII letters change case.
  EXPECT_EQ(FindInArray("\xC4", TStrArray{"\xE4"}, true, false), -2);
}

// The result is the zero-based index of the closest element: 2.4 in {1, 2, 3, 4} gives 1, the
// index of 2. Values beyond either end are not snapped to it but give -2, and an empty array gives
// -1. The flag has to match the actual sort direction.
TEST(FindInSortedArray, NearestOnOneBasedPositions) {
  struct Case {
    double value;
    TDoubleArray a;
    bool ascending;
    int32_t expected;
  };
  const Case cases[] = {
      {2.4, {1, 2, 3, 4}, true, 1},
      {2.5, {1, 2, 3, 4}, true, 2},  // equal distance: the higher position
      {5, {1, 2, 3, 4}, true, -2},
      {0.5, {1, 2, 3, 4}, true, -2},
      {1, {1, 2, 3, 4}, true, 0},
      {4, {1, 2, 3, 4}, true, 3},
      {3, {4, 3, 2, 1}, false, 1},
      {3.9, {4, 3, 2, 1}, false, 0},
      {0.5, {4, 3, 2, 1}, false, -2},
      {7, {7}, true, 0},
      {7, {7}, false, 0},
      {8, {7}, true, -2},
      {1.2, {1, 2}, true, 0},
      {1.5, {1, 2}, true, 1},
      {1.8, {2, 1}, false, 0},
      {3, {}, true, -1},
      {6.1, {1, 3, 5, 7, 9, 11}, true, 3},
      {5.9, {1, 3, 5, 7, 9, 11}, true, 2},
      {8.0, {1, 3, 5, 7, 9, 11}, true, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindInSortedArray(c.value, c.a, c.ascending), c.expected) << c.value;
}

TEST(CountValues, BoxAndWindow) {
  const TDoubleArray v{1, 2, 3, 4};
  // Both value limits are inclusive: the window 1..3 holds 2, 3 and 4, of which 2 and 3 count.
  EXPECT_EQ(CountValues(v, 1, 3, 2.0, 3.0), 2);
  EXPECT_EQ(CountValues(v, 1, 3, 3.0, 2.0), -2);
  EXPECT_EQ(CountValues(v, 3, 1, 2.0, 3.0), -2);
  EXPECT_EQ(CountValues(v, 0, 4, 2.0, 3.0), -2);
  EXPECT_EQ(CountValues(TDoubleArray{}, 0, 0, 2.0, 3.0), -1);
  // NaN fails both comparisons, so even infinite limits do not count it.
  EXPECT_EQ(CountValues(TDoubleArray{kNaN, 2}, 0, 1, -kInf, kInf), 1);
  // Pairs per dimension: (first column, last column, first row, last row).
  const TInt2DArray m{{1, 2, 3}, {4, 5, 6}};
  // Column 1, rows 0..2 holds 4, 5 and 6, and the upper limit 5 drops the last. The argument order
  // differs from MinMaxArray, which takes a column and row for one corner and then for the other.
  EXPECT_EQ(CountValues(m, 1, 1, 0, 2, 0, 5), 2);
  EXPECT_EQ(CountValues(m, 0, 1, 2, 2, 0, 100), 2);
  EXPECT_EQ(CountValues(m, 0, 2, 0, 0, 0, 100), -2);
  const TInt3DArray c{{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}};
  EXPECT_EQ(CountValues(c, 1, 1, 0, 1, 1, 1, 6, 8), 2);  // 6 and 8
}

TEST(PercentileArray, SelectionWithRoundedRank) {
  const TDoubleArray v{4, 1, 3, 2};
  // The rank is a zero-based index into the sorted values: k = Round(4 * 50 / 100) = 2 selects 3
  // from 1, 2, 3, 4, with no averaging of the middle pair. At 100 percent k would be 4, so it is
  // capped at the last index, 3.
  EXPECT_EQ(PercentileArray(50, v), 3.0);
  EXPECT_EQ(PercentileArray(100, v), 4.0);
  EXPECT_EQ(PercentileArray(-5, v), 1.0);
  EXPECT_EQ(PercentileArray(250, v), 4.0);
  EXPECT_EQ(v, (TDoubleArray{4, 1, 3, 2}));  // selection works on a copy
  const TDoubleArray w{10, 40, 20, 30};
  // Halves round to the even neighbour, which is why 2.5 and 1.5 both end at rank 2 and 0.5 ends
  // at rank 0.
  EXPECT_EQ(PercentileArray(62.5, w), 30.0);  // k = Round(2.5) = 2
  EXPECT_EQ(PercentileArray(12.5, w), 10.0);  // k = Round(0.5) = 0
  EXPECT_EQ(PercentileArray(37.5, w), 30.0);  // k = Round(1.5) = 2
  EXPECT_EQ(PercentileArray(50, TIntArray{7, -1, 5}), 7.0);  // k = Round(1.5) = 2
  EXPECT_EQ(PercentileArray(40, TIntArray{7, -1, 5}), 5.0);
  EXPECT_EQ(PercentileArray(50, TDoubleArray{}), 0.0);
  EXPECT_THROW(PercentileArray(kNaN, w), rtl::EInvalidOp);
}

TEST(PercentileArray, RangesAreClampedAndOrdered) {
  const TDoubleArray w{10, 40, 20, 30, 50};
  EXPECT_EQ(PercentileArray(0, w, 1, 3), 20.0);
  EXPECT_EQ(PercentileArray(100, w, 3, 1), 40.0);
  // Bounds are clamped first and then swapped if reversed: 9 and -4 become 4 and 0, hence the
  // whole array.
  EXPECT_EQ(PercentileArray(100, w, 9, -4), 50.0);
  // Clamping turns 9..3 into 4..3 and swapping into 3..4, so the minimum is taken from 30 and 50.
  EXPECT_EQ(PercentileArray(0, w, 9, 3), 30.0);
  const TDouble2DArray m{{1, 9, 2}, {8, 3, 7}, {4, 6, 5}};
  EXPECT_EQ(PercentileArray(0, m, 1, 1, 2, 2), 3.0);
  EXPECT_EQ(PercentileArray(100, m, 2, 2, 1, 1), 7.0);
  EXPECT_EQ(PercentileArray(100, m, -3, -3, 10, 0), 8.0);  // row 0 of every column
  // This function has no status to return, so empty and ragged input both yield 0.0.
  EXPECT_EQ(PercentileArray(50, TDouble2DArray{{}, {}}, 0, 0, 0, 0), 0.0);
  EXPECT_EQ(PercentileArray(50, TDouble2DArray{{1, 2}, {3}}, 0, 0, 1, 1), 0.0);
}

// Collects the outputs of one FrequDistOfArray call. The marker -7 can never be a count, so
// Untouched() proves that a failed call wrote nothing.
struct Freq {
  TIntArray counts{-7};
  int32_t below = -7, above = -7, maxCount = -7;
  bool Untouched() const { return counts == TIntArray{-7} && below == -7 && above == -7 && maxCount == -7; }
};

TEST(FrequDistOfArray, OneDimension) {
  const TDoubleArray v{0, 0.5, 1, 1.5, 2, 5};
  Freq f;
  // The index pair 0, 0 selects the whole array, not just element 0. Round(2 / 1) + 1 = 3 bins
  // start at 0, 1 and 2, each including its lower edge: 0 and 0.5, then 1 and 1.5, then 2. The 5
  // is counted as above.
  EXPECT_EQ(FrequDistOfArray(v, 0, 0, 0, 2, 1, f.counts, f.below, f.above, f.maxCount), 0);
  EXPECT_EQ(f.counts, (TIntArray{2, 2, 1}));
  EXPECT_EQ(f.below, 0);
  EXPECT_EQ(f.above, 1);
  EXPECT_EQ(f.maxCount, 2);
  EXPECT_EQ(FrequDistOfArray(v, 1, 4, 0.75, 2, 0.5, f.counts, f.below, f.above, f.maxCount), 0);
  // Round(1.25 / 0.5) + 1 = 3 bins; 0.5 lies below, 1, 1.5 and 2 in bins 0, 1, 2.
  EXPECT_EQ(f.counts, (TIntArray{1, 1, 1}));
  EXPECT_EQ(f.below, 1);
  EXPECT_EQ(f.above, 0);
  // These values divided by the width would not fit an integer bin number, yet they must land in
  // below or above: 1e300 and infinity above, -1e300 below, and only 0.5 in a bin.
  const TDoubleArray wild{1e300, -1e300, kInf, 0.5};
  EXPECT_EQ(FrequDistOfArray(wild, 0, 0, 0, 1, 1, f.counts, f.below, f.above, f.maxCount), 0);
  EXPECT_EQ(f.counts, (TIntArray{1, 0}));
  EXPECT_EQ(f.below, 1);
  EXPECT_EQ(f.above, 2);
}

TEST(FrequDistOfArray, StatusOrderOneDimension) {
  const TDoubleArray v{0, 0.5, 1, 1.5, 2, 5};
  struct Case {
    int32_t first, last;
    double low, high, width;
    int32_t status;
  };
  // The checks run in a fixed order: index bounds (-1), reversed indices (-2), low not under high
  // (-3), width not positive (-4), unusable bin count (-5). The last row breaks three rules and
  // reports the first, -2. At most 1000 bins are allowed: 999.4 rounds to 999 and gives 1000,
  // while 999.5 rounds to 1000 and gives 1001. A NaN width passes the sign test and ends at -5.
  const Case cases[] = {
      {-1, 2, 0, 2, 1, -1},    {0, 6, 0, 2, 1, -1},     {3, 1, 0, 2, 1, -2},
      {0, 0, 2, 2, 1, -3},     {0, 0, 3, 2, 1, -3},     {0, 0, 0, 2, 0, -4},
      {0, 0, 0, 2, -1, -4},    {0, 0, 0, 2, 0.001, -5}, {0, 0, 0, 1, 1e-300, -5},
      {0, 0, -1e300, 1e300, 1e-10, -5}, {0, 0, -1e308, 1e308, 1, -5}, {0, 0, 0, 999.5, 1, -5},
      {0, 0, 0, 2, kNaN, -5},  {0, 0, 0, 999.4, 1, 0},  {3, 1, 5, 2, 0, -2},
  };
  for (const Case& c : cases) {
    Freq f;
    EXPECT_EQ(FrequDistOfArray(v, c.first, c.last, c.low, c.high, c.width, f.counts, f.below,
                               f.above, f.maxCount),
              c.status)
        << c.first << " " << c.last << " " << c.low << " " << c.high << " " << c.width;
    if (c.status != 0) {
      EXPECT_TRUE(f.Untouched());
    }
  }
  Freq f;
  EXPECT_EQ(FrequDistOfArray(TDoubleArray{}, 0, 0, 0, 1, 1, f.counts, f.below, f.above, f.maxCount), -1);
  EXPECT_EQ(FrequDistOfArray(v, 0, 0, 0, 999.4, 1, f.counts, f.below, f.above, f.maxCount), 0);
  EXPECT_EQ(f.counts.size(), 1000u);
  Freq g;
  // The NaN comes after a valid value, so the exception arises once counting has begun. The
  // outputs must therefore not be written before the last value has been binned.
  EXPECT_THROW(FrequDistOfArray(TDoubleArray{1, kNaN}, 0, 0, 0, 2, 1, g.counts, g.below, g.above,
                                g.maxCount),
               rtl::EInvalidOp);
  EXPECT_TRUE(g.Untouched());
}

TEST(FrequDistOfArray, TwoDimensionsAndMask) {
  const TDouble2DArray m{{0, 1, 2}, {0.5, 1.5, 9}};
  // A nonzero mask entry excludes the cell at the same column and row, so the mask needs the same
  // shape as the data.
  const TBool2DArray mask{{0, 0, 1}, {1, 0, 0}};
  const TBool2DArray badMask{{0, 0}, {0, 0}};
  const TBool2DArray raggedMask{{0, 0, 0}, {0, 0}};
  Freq f;
  EXPECT_EQ(FrequDistOfArray(m, 0, 0, 0, 0, 0, 2, 1, f.counts, f.below, f.above, f.maxCount), 0);
  EXPECT_EQ(f.counts, (TIntArray{2, 2, 1}));
  EXPECT_EQ(f.above, 1);
  EXPECT_EQ(FrequDistOfArray(m, mask, 0, 0, 0, 0, 0, 2, 1, f.counts, f.below, f.above, f.maxCount), 0);
  EXPECT_EQ(f.counts, (TIntArray{1, 2, 0}));  // 2 and 0.5 are masked
  EXPECT_EQ(f.above, 1);
  EXPECT_EQ(FrequDistOfArray(m, 0, 1, 1, 2, 0, 2, 1, f.counts, f.below, f.above, f.maxCount), 0);
  EXPECT_EQ(f.counts, (TIntArray{0, 2, 1}));  // rows 1..2 of both columns: 1, 2, 1.5, 9
  EXPECT_EQ(f.above, 1);

  struct Case {
    // Null selects the overload without a mask.
    const TBool2DArray* mask;
    int32_t loCol, loRow, hiCol, hiRow;
    double low, high, width;
    int32_t status;
  };
  // The mask shape (-6) is checked after the width and before the bin count, so the numeric order
  // of the codes is not the order of the checks. The row with reversed rows and low 5 over high 2
  // shows that the box comes before the value limits.
  const Case cases[] = {
      {nullptr, 0, 0, 2, 2, 0, 2, 1, -1},      // column = extent
      {nullptr, 0, 0, 1, 3, 0, 2, 1, -1},      // row = extent
      {nullptr, 0, -1, 1, 2, 0, 2, 1, -1},     {nullptr, 1, 0, 0, 2, 0, 2, 1, -2},
      {nullptr, 0, 2, 1, 1, 5, 2, 1, -2},      {nullptr, 0, 0, 1, 2, 2, 2, 1, -3},
      {&badMask, 0, 0, 1, 2, 0, 2, 0, -4},     // -4 before -6
      {&badMask, 0, 0, 1, 2, 0, 1, 1e-300, -6},  // -6 before -5
      {&raggedMask, 0, 0, 1, 2, 0, 2, 1, -6},  {&mask, 0, 0, 1, 2, 0, 1, 1e-300, -5},
  };
  for (const Case& c : cases) {
    Freq g;
    const int32_t st =
        c.mask ? FrequDistOfArray(m, *c.mask, c.loCol, c.loRow, c.hiCol, c.hiRow, c.low, c.high,
                                  c.width, g.counts, g.below, g.above, g.maxCount)
               : FrequDistOfArray(m, c.loCol, c.loRow, c.hiCol, c.hiRow, c.low, c.high, c.width,
                                  g.counts, g.below, g.above, g.maxCount);
    EXPECT_EQ(st, c.status) << c.loCol << c.loRow << c.hiCol << c.hiRow << " " << c.width;
    EXPECT_TRUE(g.Untouched());
  }
}

TEST(SortAndRemoveDuplicates, SortsAndCounts) {
  TIntArray a{3, 1, 3, 2, 1};
  // The return value is the number of elements removed, 5 - 3 = 2, and not the number left.
  EXPECT_EQ(SortAndRemoveDuplicates(a, true), 2);
  EXPECT_EQ(a, (TIntArray{1, 2, 3}));
  TIntArray d{3, 1, 3, 2, 1, 3};
  EXPECT_EQ(SortAndRemoveDuplicates(d, false), 3);
  EXPECT_EQ(d, (TIntArray{3, 2, 1}));
  TIntArray one{4};
  EXPECT_EQ(SortAndRemoveDuplicates(one, true), -1);
  EXPECT_EQ(one, TIntArray{4});
}

// Advances the expected seed by one draw. Unsigned arithmetic wraps modulo 2^32, where signed
// overflow would be undefined.
uint32_t Step(uint32_t seed) { return seed * 134775813u + 1u; }

TEST(ShuffleArray, OneCycleFromPinnedSeed) {
  TIntArray two{1, 2};
  EXPECT_EQ(ShuffleArray(two), 0);
  // No seed is set here because none matters: a single cycle over two elements can only be the
  // swap.
  EXPECT_EQ(two, (TIntArray{2, 1}));
  TDoubleArray single{1.0};
  EXPECT_EQ(ShuffleArray(single), -1);
  for (int32_t n = 2; n <= 10; ++n) {
    rtl::RandSeed = 20240601 + n;
    uint32_t expectedSeed = static_cast<uint32_t>(rtl::RandSeed);
    // A shuffle of n elements must use exactly n - 1 draws. One more or one less would shift the
    // random sequence for whatever runs afterwards.
    for (int32_t k = 0; k < n - 1; ++k) expectedSeed = Step(expectedSeed);
    TIntArray a(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) a[i] = i;
    ASSERT_EQ(ShuffleArray(a), 0);
    EXPECT_EQ(static_cast<uint32_t>(rtl::RandSeed), expectedSeed) << n;
    int32_t length = 0;
    int32_t p = 0;
    // Follows the permutation from 0 until it returns there. {1, 2, 0} takes three steps, a full
    // cycle, while {0, 2, 1} returns after one because 0 stayed in place. The length limit ends
    // the loop if the path never comes back to 0.
    do {
      p = a[p];
      ++length;
    } while (p != 0 && length <= n);
    EXPECT_EQ(length, n) << "not a single cycle for n = " << n;
  }
}

// The callbacks are plain functions without a context argument, so they count in a global. Each
// test sets it to 0 before use.
double gStepsSeen = 0;
void AbortAtFirstStep(double) {
  ++gStepsSeen;
  AbortMathProc = true;
}
void CountStep(double) { ++gStepsSeen; }

// Restores the global callback and abort flag after each test, even if an assertion ended it
// early. Otherwise a callback left installed would run in later sorts.
class IndexSortTest : public ::testing::Test {
 protected:
  void TearDown() override {
    MathFeedBackProc = nullptr;
    AbortMathProc = false;
  }
};

TEST_F(IndexSortTest, DataAndOneBasedIndex) {
  TDoubleArray data{3, 1, 2};
  TIntArray index{9, 9, 9, 9, 9};
  // The index array is resized to the data, here from 5 to 3, and receives the one-based original
  // positions: the smallest value, 1, came from position 2.
  EXPECT_EQ(SortArray(true, data, index), 0);
  EXPECT_EQ(data, (TDoubleArray{1, 2, 3}));
  EXPECT_EQ(index, (TIntArray{2, 3, 1}));
  TIntArray one{5};
  // A single element returns -1, yet the index is still rebuilt as {1}.
  EXPECT_EQ(SortArray(true, one, index), -1);
  EXPECT_EQ(index, TIntArray{1});

  rtl::RandSeed = 99;
  for (bool ascending : {true, false}) {
    TIntArray old(57);
    // Only 20 different values for 57 elements force duplicates. Their relative order is not
    // fixed, so the index is checked by looking values up.
    for (auto& x : old) x = rtl::Random(20) - 10;
    TIntArray sorted = old;
    ASSERT_EQ(SortArray(ascending, sorted, index), 0);
    ASSERT_EQ(index.size(), old.size());
    for (std::size_t i = 0; i < old.size(); ++i) EXPECT_EQ(sorted[i], old[index[i] - 1]);
    if (ascending)
      EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    else
      EXPECT_TRUE(std::is_sorted(sorted.rbegin(), sorted.rend()));
    // The lookup alone would accept two equal values that point at the same old position. Sorting
    // the index and comparing it with 1..57 shows that each position occurs once.
    TIntArray perm = index;
    std::sort(perm.begin(), perm.end());
    for (std::size_t i = 0; i < perm.size(); ++i) EXPECT_EQ(perm[i], static_cast<int32_t>(i + 1));
  }
}

TEST_F(IndexSortTest, ProgressAndAbort) {
  // ProcStat keeps growing across calls, so only the difference is meaningful.
  const double before = ProcStat;
  gStepsSeen = 0;
  MathFeedBackProc = CountStep;
  TDoubleArray two{2, 1};
  TIntArray index;
  AbortMathProc = true;  // cleared on entry
  EXPECT_EQ(SortArray(true, two, index), 0);
  EXPECT_EQ(two, (TDoubleArray{1, 2}));
  EXPECT_EQ(ProcStat - before, 2.0);  // one exchanging pass, one clean pass
  EXPECT_EQ(gStepsSeen, 2.0);

  gStepsSeen = 0;
  MathFeedBackProc = AbortAtFirstStep;
  TDoubleArray data{5, 4, 3, 2, 1};
  EXPECT_EQ(SortArray(true, data, index), -2);
  EXPECT_EQ(gStepsSeen, 1.0);
  EXPECT_EQ(data, (TDoubleArray{5, 4, 3, 2, 1}));  // stopped before the first pass
  // The index already holds the identity when the abort is noticed, so it still describes the
  // unchanged data.
  EXPECT_EQ(index, (TIntArray{1, 2, 3, 4, 5}));
}

}  // namespace
