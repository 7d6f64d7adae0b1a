/*
 * Pins down the functions that copy, convert, reverse, flip and compare nested dynamic arrays of
 * one to four dimensions. Each test builds small literal arrays, calls one function family and
 * compares whole containers, so extents are checked along with values. The recurring contract is a
 * status of 0 for success, -1 for an empty array and -2 for a ragged one or a bad argument, with
 * the target left as it was. Conversion faults are raised as exceptions instead. The tests share
 * no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "numerics/elementary/Orvo_openarrays.h"
#include "platform/rtl_math.h"

namespace {

using namespace orvo;

TEST(CloneArray, DoubleToIntegerClampsThenRoundsHalfToEven) {
  // The values ending in .5 are exact ties: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
  // 2147483646.5 is still below the integer maximum, so it is rounded rather than clamped, while
  // 1e12 and infinity are clamped.
  const TDoubleArray src{2.5, 3.5, -2.5, 1e12, -1e12, 0.5, -0.5, 2147483646.5,
                         std::numeric_limits<double>::infinity()};
  TIntArray dest{99};
  EXPECT_EQ(CloneArray(src, dest), 0);
  EXPECT_EQ(dest, (TIntArray{2, 4, -2, 2147483647, -2147483647 - 1, 0, 0, 2147483646, 2147483647}));

  TDouble2DArray m{{1.5, -7.5}, {1e300, -0.49}};
  TInt2DArray im;
  EXPECT_EQ(CloneArray(m, im), 0);
  EXPECT_EQ(im, (TInt2DArray{{2, -8}, {2147483647, 0}}));
}

TEST(CloneArray, FaultsRaiseAndLeaveTheDestination) {
  TIntArray dest{5, 6};
  // The NaN comes second on purpose: converting straight into dest would already have overwritten
  // the 5 with 1 before the fault. The conversion must finish before dest changes.
  EXPECT_THROW(CloneArray(TDoubleArray{1.0, std::nan("")}, dest), rtl::EInvalidOp);
  EXPECT_EQ(dest, (TIntArray{5, 6}));

  TSingleArray single{1.0f};
  EXPECT_THROW(CloneArray(TDoubleArray{2.0, 1e40}, single), rtl::EOverflow);
  EXPECT_EQ(single, TSingleArray{1.0f});
  EXPECT_THROW(CloneAndReverseArray(TDoubleArray{1e40}, single), rtl::EOverflow);
  EXPECT_EQ(single, TSingleArray{1.0f});

  // -3e38 is still inside the float range, which ends near 3.4e38, and the rounding of 0.1 to the
  // nearest float counts as no fault.
  EXPECT_EQ(CloneArray(TDoubleArray{0.1, -3e38}, single), 0);
  EXPECT_EQ(single, (TSingleArray{0.1f, -3e38f}));
}

TEST(CloneArray, EmptyAndRaggedSources) {
  TDouble2DArray dest{{1.0}};
  EXPECT_EQ(CloneArray(TDouble2DArray{}, dest), -1);
  // Columns without cells count as empty (-1); columns of unequal length count as ragged (-2).
  EXPECT_EQ(CloneArray(TDouble2DArray{{}, {}}, dest), -1);
  EXPECT_EQ(CloneArray(TDouble2DArray{{1.0, 2.0}, {3.0}}, dest), -2);
  EXPECT_EQ(dest, TDouble2DArray{{1.0}});
  TInt4DArray d4{{{{1}}}};
  EXPECT_EQ(CloneArray(TInt4DArray{{{{}}}}, d4), -1);
  EXPECT_EQ(d4, (TInt4DArray{{{{1}}}}));
}

TEST(CloneArray, ResizesTheDestinationToTheSource) {
  // The destination starts larger than the 3 x 2 source at both levels, so both must shrink.
  TDouble2DArray dest(5, TDoubleArray(5, 9.0));
  const TDouble2DArray src{{1, 2}, {3, 4}, {5, 6}};
  EXPECT_EQ(CloneArray(src, dest), 0);
  ASSERT_EQ(dest.size(), 3u);
  for (const auto& col : dest) EXPECT_EQ(col.size(), 2u);
  EXPECT_EQ(dest, src);

  TInt3DArray i3{{{1, -2}}, {{3, 4}}};
  TDouble3DArray d3(4);
  EXPECT_EQ(CloneArray(i3, d3), 0);
  EXPECT_EQ(d3, (TDouble3DArray{{{1.0, -2.0}}, {{3.0, 4.0}}}));
  TBool2DArray b{{1, 0}, {0, 1}}, bc;
  EXPECT_EQ(CloneArray(b, bc), 0);
  EXPECT_EQ(bc, b);
  TDoubleArray wide;
  EXPECT_EQ(CloneArray(TSingleArray{0.1f}, wide), 0);
  // Widening is exact and keeps the float's rounding error, so the result equals 0.1f and not the
  // double 0.1.
  EXPECT_EQ(wide[0], static_cast<double>(0.1f));
}

TEST(CloneAndReverseArray, ReversesAndMayOverwriteItsSource) {
  TIntArray a{1, 2, 3};
  // Source and destination are one object. A plain front-to-back write would give {3, 2, 3},
  // because the 1 is gone before the last cell reads it.
  EXPECT_EQ(CloneAndReverseArray(a, a), 0);
  EXPECT_EQ(a, (TIntArray{3, 2, 1}));
  TIntArray fromDouble;
  EXPECT_EQ(CloneAndReverseArray(TDoubleArray{0.5, 1.5, 1e20}, fromDouble), 0);
  EXPECT_EQ(fromDouble, (TIntArray{2147483647, 2, 0}));
  TBoolArray b{1, 0, 0};
  EXPECT_EQ(CloneAndReverseArray(b, b), 0);
  EXPECT_EQ(b, (TBoolArray{0, 0, 1}));
  TDoubleArray d{7.0};
  EXPECT_EQ(CloneAndReverseArray(TIntArray{}, d), -1);
  EXPECT_EQ(d, TDoubleArray{7.0});
}

TEST(BoolToNumArray, FalseValueComesFirst) {
  TIntArray i;
  // 7 stands for False and 9 for True, so {1, 0} becomes {9, 7}.
  EXPECT_EQ(BoolToNumArray(TBoolArray{1, 0}, 7, 9, i), 0);
  EXPECT_EQ(i, (TIntArray{9, 7}));
  TDouble2DArray d{{5.0}};
  EXPECT_EQ(BoolToNumArray(TBool2DArray{{1, 0}, {0, 0}}, -0.5, 2.5, d), 0);
  EXPECT_EQ(d, (TDouble2DArray{{2.5, -0.5}, {-0.5, -0.5}}));
  EXPECT_EQ(BoolToNumArray(TBool2DArray{{}}, 0.0, 1.0, d), -1);
  EXPECT_EQ(d, (TDouble2DArray{{2.5, -0.5}, {-0.5, -0.5}}));
}

TEST(EqualArrays, ExtentsAndCells) {
  const TInt3DArray a{{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}};
  TInt3DArray b{{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}};
  EXPECT_TRUE(EqualArrays(a, b));
  b[1][1][1] = 9;
  EXPECT_FALSE(EqualArrays(a, b));
  // Both arrays hold six zeros; the extents alone make them unequal.
  EXPECT_FALSE(EqualArrays(TInt2DArray(2, TIntArray(3)), TInt2DArray(3, TIntArray(2))));
  EXPECT_TRUE(EqualArrays(TInt4DArray{}, TInt4DArray{}));
  EXPECT_TRUE(EqualArrays(TInt2DArray{{}, {}}, TInt2DArray{{}, {}}));
  EXPECT_FALSE(EqualArrays(TIntArray{}, TIntArray{0}));
  const TInt2DArray ragged{{1, 2}, {3}};
  // A ragged array is unequal even to itself, so equality is not reflexive here.
  EXPECT_FALSE(EqualArrays(ragged, ragged));
}

TEST(FlipDimArray, TwoDimensionsAndBadArguments) {
  TDouble2DArray m{{1, 2}, {3, 4}};
  // Dimension numbers start at 1 with the outermost level: 1 reverses the order of the columns, 2
  // reverses the cells inside each column.
  EXPECT_EQ(FlipDimArray(m, 1), 0);
  EXPECT_EQ(m, (TDouble2DArray{{3, 4}, {1, 2}}));
  m = {{1, 2}, {3, 4}};
  EXPECT_EQ(FlipDimArray(m, 2), 0);
  EXPECT_EQ(m, (TDouble2DArray{{2, 1}, {4, 3}}));
  EXPECT_EQ(FlipDimArray(m, 3), -2);
  EXPECT_EQ(FlipDimArray(m, 0), -2);
  EXPECT_EQ(m, (TDouble2DArray{{2, 1}, {4, 3}}));
  TInt4DArray h(1, TInt3DArray(1, TInt2DArray(1, TIntArray(1, 5))));
  EXPECT_EQ(FlipDimArray(h, 5), -2);
  TIntArray empty;
  EXPECT_EQ(FlipDimArray(empty, 9), -1);  // emptiness is tested first
  TIntArray one{4};
  EXPECT_EQ(FlipDimArray(one, 1), 0);
  EXPECT_EQ(one, TIntArray{4});
}

// Gives each index its own decimal digit, so a cell names its position: (2, 3, 1, 4) becomes 2314.
// This stays unique while j, k and l are below 10.
int32_t Code(int32_t i, int32_t j, int32_t k, int32_t l) { return 1000 * i + 100 * j + 10 * k + l; }

TEST(FlipDimArray, EveryDimensionOfThreeAndFourDimensions) {
  // The four extents differ, so a flip that mixes up two dimensions cannot pass.
  const int32_t e[4] = {3, 4, 2, 5};
  for (int32_t dim = 1; dim <= 4; ++dim) {
    TInt4DArray h(3, TInt3DArray(4, TInt2DArray(2, TIntArray(5))));
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t j = 0; j < 4; ++j)
        for (int32_t k = 0; k < 2; ++k)
          for (int32_t l = 0; l < 5; ++l) h[i][j][k][l] = Code(i, j, k, l);
    ASSERT_EQ(FlipDimArray(h, dim), 0);
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t j = 0; j < 4; ++j)
        for (int32_t k = 0; k < 2; ++k)
          for (int32_t l = 0; l < 5; ++l) {
            int32_t ix[4] = {i, j, k, l};
            // Mirrors the flipped index. For dim 2 and j = 0 it becomes 4 - 1 - 0 = 3, so
            // h[0][0][0][0] must hold 300.
            ix[dim - 1] = e[dim - 1] - 1 - ix[dim - 1];
            ASSERT_EQ(h[i][j][k][l], Code(ix[0], ix[1], ix[2], ix[3])) << "dim " << dim;
          }
  }
  for (int32_t dim = 1; dim <= 3; ++dim) {
    TDouble3DArray c(3, TDouble2DArray(4, TDoubleArray(5)));
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t j = 0; j < 4; ++j)
        for (int32_t k = 0; k < 5; ++k) c[i][j][k] = Code(0, i, j, k);
    ASSERT_EQ(FlipDimArray(c, dim), 0);
    const int32_t e3[3] = {3, 4, 5};
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t j = 0; j < 4; ++j)
        for (int32_t k = 0; k < 5; ++k) {
          int32_t ix[3] = {i, j, k};
          ix[dim - 1] = e3[dim - 1] - 1 - ix[dim - 1];
          ASSERT_EQ(c[i][j][k], Code(0, ix[0], ix[1], ix[2])) << "dim " << dim;
        }
  }
}

TEST(AbsValArray, DoublesAndIntegers) {
  TDoubleArray d{-1.5, 0, 2, -0.0};
  EXPECT_EQ(AbsValArray(d), 0);
  EXPECT_EQ(d, (TDoubleArray{1.5, 0, 2, 0}));
  // -0.0 == 0 is true, so the comparison above cannot tell whether the sign was cleared.
  EXPECT_FALSE(std::signbit(d[3]));
  TInt2DArray i{{-3, INT32_MIN}, {INT32_MAX, -INT32_MAX}};
  EXPECT_EQ(AbsValArray(i), 0);
  // INT32_MIN has no positive counterpart in 32 bits and stays as it is.
  EXPECT_EQ(i, (TInt2DArray{{3, INT32_MIN}, {INT32_MAX, INT32_MAX}}));
  TDoubleArray empty;
  EXPECT_EQ(AbsValArray(empty), -1);
  TInt3DArray ragged{{{1}}, {{1, 2}}};
  EXPECT_EQ(AbsValArray(ragged), -2);
}

}  // namespace
