/*
 * Checks the functions that copy blocks between arrays of equal rank and those that move one
 * column or row between a two-dimensional array and a vector. One table of positions and corners
 * is run through ranks one to four; the Make helpers build sources and destinations whose values
 * reveal where a cell came from. The later tests cover which status wins when several arguments
 * are wrong, runs cut to the space available, and calls whose source and destination overlap. A
 * copy that returns a negative status must leave its destination unchanged.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "numerics/elementary/Orvo_openarrays.h"

namespace {

using namespace orvo;
using Ix = std::array<int32_t, 4>;

// Arrays of every rank with all extents `e`, cells encoding their position.
TIntArray Make1(int32_t e, int32_t base) {
  // The last index adds units, and the makers below add 10, 100 and 1000 per outer index, so
  // Make3(2, 0)[1][1][0] is 110. The values are unique while e is at most 10.
  TIntArray a(static_cast<std::size_t>(e));
  for (int32_t i = 0; i < e; ++i) a[i] = base + i;
  return a;
}
TInt2DArray Make2(int32_t e, int32_t base) {
  TInt2DArray a;
  for (int32_t i = 0; i < e; ++i) a.push_back(Make1(e, base + 10 * i));
  return a;
}
TInt3DArray Make3(int32_t e, int32_t base) {
  TInt3DArray a;
  for (int32_t i = 0; i < e; ++i) a.push_back(Make2(e, base + 100 * i));
  return a;
}
TDouble4DArray Make4(int32_t e, int32_t base) {
  TDouble4DArray a;
  for (int32_t i = 0; i < e; ++i) {
    TDouble3DArray c;
    for (const auto& plane : Make3(e, base + 1000 * i)) {
      TDouble2DArray p;
      // A vector of doubles cannot be built directly from a vector of integers, so the column is
      // widened through its iterators.
      for (const auto& col : plane) p.emplace_back(col.begin(), col.end());
      c.push_back(p);
    }
    a.push_back(c);
  }
  return a;
}

// One row of the table, shared by four ranks. A one-dimensional call reads slot 3, a
// two-dimensional one slots 2 and 3, and so on, so a fault that must show at each rank has to sit
// in the last slot. The expected status is then the same for each rank.
struct CopyCase {
  const char* what;
  // Selects the overload with corners; when false, lo and hi are ignored.
  bool block;
  // Both corners are inclusive: lo 0 and hi 1 select two cells along an axis.
  Ix lo, hi, pos;
  int32_t status;
};

// Sources have extent 2 and destinations extent 4 along each axis. Position 2 fits exactly, since
// 2 + 2 = 4, and position 3 would end at 5.
const CopyCase kCopyCases[] = {
    {"whole exact fit", false, {}, {}, {2, 2, 2, 2}, 0},
    {"whole one past", false, {}, {}, {2, 2, 2, 3}, -2},
    {"whole negative position", false, {}, {}, {0, 0, 0, -1}, -2},
    {"block exact fit", true, {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, 0},
    {"block one past", true, {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 3}, -2},
    {"block high corner outside the source", true, {0, 0, 0, 0}, {1, 1, 1, 2}, {0, 0, 0, 0}, -2},
    {"block reversed", true, {0, 0, 0, 1}, {1, 1, 1, 0}, {0, 0, 0, 0}, -2},
};

TEST(CopyArray, WholeAndBlockOverAllRanks) {
  for (const CopyCase& c : kCopyCases) {
    // Lower ranks use the trailing slots of the corners.
    const Ix& l = c.lo;
    const Ix& h = c.hi;
    const Ix& p = c.pos;
    {
      std::function<int32_t(const TIntArray&, TIntArray&)> f = [&](const TIntArray& s, TIntArray& d) {
        return c.block ? CopyArray(s, l[3], h[3], p[3], d) : CopyArray(s, p[3], d);
      };
      // Destination values start at 500, so they cannot be confused with the source values 0 and
      // 1.
      TIntArray dest = Make1(4, 500);
      const TIntArray before = dest;
      ASSERT_EQ(f(Make1(2, 0), dest), c.status) << "1-D " << c.what;
      if (c.status == 0) EXPECT_EQ(dest, (TIntArray{500, 501, 0, 1})) << c.what;
      else EXPECT_EQ(dest, before);
    }
    {
      TInt2DArray dest = Make2(4, 500);
      const TInt2DArray before = dest;
      const int32_t st = c.block ? CopyArray(Make2(2, 0), l[2], l[3], h[2], h[3], p[2], p[3], dest)
                                 : CopyArray(Make2(2, 0), p[2], p[3], dest);
      ASSERT_EQ(st, c.status) << "2-D " << c.what;
      if (c.status == 0) {
        // dest[3][3] receives source cell (1, 1), which holds 11. dest[1][3] lies before the block
        // on the first axis and must keep its value.
        EXPECT_EQ(dest[3][3], 11);
        EXPECT_EQ(dest[2][2], 0);
        EXPECT_EQ(dest[1][3], before[1][3]);
      } else {
        EXPECT_EQ(dest, before);
      }
    }
    {
      TInt3DArray dest = Make3(4, 5000);
      const TInt3DArray before = dest;
      const int32_t st =
          c.block ? CopyArray(Make3(2, 0), l[1], l[2], l[3], h[1], h[2], h[3], p[1], p[2], p[3], dest)
                  : CopyArray(Make3(2, 0), p[1], p[2], p[3], dest);
      ASSERT_EQ(st, c.status) << "3-D " << c.what;
      if (c.status == 0) {
        // The block starts at 2 on each axis, so this cell comes from source (1, 1, 0), which
        // holds 110.
        EXPECT_EQ(dest[3][3][2], 110);
        EXPECT_EQ(dest[1][3][3], before[1][3][3]);
      } else {
        EXPECT_EQ(dest, before);
      }
    }
    {
      TDouble4DArray dest = Make4(4, 50000);
      const TDouble4DArray before = dest;
      const int32_t st = c.block ? CopyArray(Make4(2, 0), l[0], l[1], l[2], l[3], h[0], h[1], h[2],
                                             h[3], p[0], p[1], p[2], p[3], dest)
                                 : CopyArray(Make4(2, 0), p[0], p[1], p[2], p[3], dest);
      ASSERT_EQ(st, c.status) << "4-D " << c.what;
      if (c.status == 0) {
        // Comes from source (1, 0, 1, 1), hence 1011; the unequal indices would expose swapped
        // axes.
        EXPECT_EQ(dest[3][2][3][3], 1011);
        EXPECT_EQ(dest[0][3][3][3], before[0][3][3][3]);
      } else {
        EXPECT_EQ(dest, before);
      }
    }
  }
}

TEST(CopyArray, EmptyAndRaggedArguments) {
  TDouble2DArray dest(5, TDoubleArray(5, 1.0));
  const TDouble2DArray before = dest;
  EXPECT_EQ(CopyArray(TDouble2DArray{{}}, 0, 0, dest), -1);
  TDouble2DArray emptyDest;
  // An empty destination gives the same status as an empty source.
  EXPECT_EQ(CopyArray(TDouble2DArray{{1.0}}, 0, 0, emptyDest), -1);
  EXPECT_EQ(CopyArray(TDouble2DArray{{1.0}, {1.0, 2.0}}, 0, 0, dest), -2);
  EXPECT_EQ(dest, before);
  TBoolArray b(3, 0);
  EXPECT_EQ(CopyArray(TBoolArray{1, 1}, 1, b), 0);
  EXPECT_EQ(b, (TBoolArray{0, 1, 1}));
  EXPECT_EQ(CopyArray(TBoolArray{1, 1}, 2, b), -2);
}

TEST(CopyArray, GridFromTheDocumentation) {
  TDouble2DArray src(3, TDoubleArray(4, 1.0));
  TDouble2DArray dest(5, TDoubleArray(5, 0.0));
  // The 3 x 4 block placed at (2, 1) ends at column 2 + 3 - 1 = 4 and row 1 + 4 - 1 = 4, the last
  // cell of the grid. One column further no longer fits.
  EXPECT_EQ(CopyArray(src, 2, 1, dest), 0);
  EXPECT_EQ(dest[4][4], 1.0);
  EXPECT_EQ(dest[1][1], 0.0);
  EXPECT_EQ(dest[2][0], 0.0);
  const TDouble2DArray before = dest;
  EXPECT_EQ(CopyArray(src, 3, 1, dest), -2);
  EXPECT_EQ(dest, before);
}

TEST(CopyArray, OverlappingBlocksWithinOneArray) {
  TIntArray a = Make1(10, 0);
  // Cells 0..5 move to 2..7. Copying from the front would read cell 2 after it had become 0 and
  // put 0 instead of 2 into cell 4.
  EXPECT_EQ(CopyArray(a, 0, 5, 2, a), 0);  // forwards
  EXPECT_EQ(a, (TIntArray{0, 1, 0, 1, 2, 3, 4, 5, 8, 9}));
  a = Make1(10, 0);
  // Here the target lies before the source, so copying from the back would be wrong: cell 5 would
  // become 7 before cell 3 reads it.
  EXPECT_EQ(CopyArray(a, 2, 7, 0, a), 0);  // backwards
  EXPECT_EQ(a, (TIntArray{2, 3, 4, 5, 6, 7, 6, 7, 8, 9}));

  TInt2DArray m = Make2(4, 0);
  // Moves the 3 x 3 block by one along both axes. Cell (2, 2) must receive the old 11 from (1, 1),
  // although (1, 1) is itself overwritten with 0.
  EXPECT_EQ(CopyArray(m, 0, 0, 2, 2, 1, 1, m), 0);
  EXPECT_EQ(m[1][1], 0);
  EXPECT_EQ(m[3][3], 22);
  EXPECT_EQ(m[2][2], 11);
  EXPECT_EQ(m[0][0], 0);
  EXPECT_EQ(m[3][0], 30);
}

TEST(CopyArrayColumnRow, StatusOrderAndSizing) {
  const TDouble2DArray src{{1, 2, 3}, {4, 5, 6}};
  TDoubleArray dest{9};
  // Takes rows 1 to 2 of column 1, both inclusive, and resizes the destination from one cell to
  // two.
  EXPECT_EQ(CopyArrayColumn(src, 1, 1, 2, dest), 0);
  EXPECT_EQ(dest, (TDoubleArray{5, 6}));
  dest = {9};
  EXPECT_EQ(CopyArrayColumn(src, 2, 0, 1, dest), -3);  // column = number of columns
  EXPECT_EQ(CopyArrayColumn(src, 5, 2, 1, dest), -2);  // the run is tested first
  EXPECT_EQ(CopyArrayColumn(src, 0, 0, 3, dest), -2);
  EXPECT_EQ(CopyArrayColumn(TDouble2DArray{{}}, 0, 0, 0, dest), -1);
  EXPECT_EQ(dest, TDoubleArray{9});

  TBoolArray b;
  // A row runs across the columns: the first cell of each of the three columns gives {1, 0, 1}.
  EXPECT_EQ(CopyArrayRow(TBool2DArray{{1, 0}, {0, 0}, {1, 1}}, 0, 0, 2, b), 0);
  EXPECT_EQ(b, (TBoolArray{1, 0, 1}));
  TIntArray i{7};
  EXPECT_EQ(CopyArrayRow(TInt2DArray{{1, 2}, {3, 4}}, 2, 0, 1, i), -3);
  EXPECT_EQ(CopyArrayRow(TInt2DArray{{1, 2}, {3, 4}}, 0, 0, 2, i), -2);
  EXPECT_EQ(i, TIntArray{7});

  // The destination may be a column of the source.
  TDouble2DArray m{{1, 2, 3}, {4, 5, 6}};
  // The destination is column 0 of the source and shrinks from three cells to two, so the run must
  // be read before the column is resized. Afterwards m is ragged.
  EXPECT_EQ(CopyArrayColumn(m, 0, 1, 2, m[0]), 0);
  EXPECT_EQ(m[0], (TDoubleArray{2, 3}));
}

TEST(Copy2DColTo1DArray, CutsTheRunToTheDestination) {
  TDouble2DArray src(2, TDoubleArray(10));
  for (int32_t r = 0; r < 10; ++r) src[1][r] = r + 0.5;
  TDoubleArray dest(5, -1.0);
  // The run names ten cells, but from index 2 the destination has room for three. It is cut
  // without an error and the destination keeps its size.
  EXPECT_EQ(Copy2DColTo1DArray(src, 1, 0, 9, dest, 2), 0);
  EXPECT_EQ(dest, (TDoubleArray{-1, -1, 0.5, 1.5, 2.5}));
  // A start index equal to the size leaves no room at all, which is an error rather than an empty
  // copy.
  EXPECT_EQ(Copy2DColTo1DArray(src, 1, 0, 9, dest, 5), -4);
  TDoubleArray empty;
  EXPECT_EQ(Copy2DColTo1DArray(src, 1, 0, 9, empty, 0), -4);
  EXPECT_EQ(Copy2DColTo1DArray(src, 2, 0, 9, dest, 0), -3);
  // Row 3 across columns 0 and 1 holds 0 and 3.5, because column 0 was never filled.
  EXPECT_EQ(Copy2DRowTo1DArray(src, 3, 0, 1, dest, 0), 0);
  EXPECT_EQ(dest, (TDoubleArray{0, 3.5, 0.5, 1.5, 2.5}));
}

TEST(CopyToArrayColumnRow, WholeSourceErrorsAndDrops) {
  TInt2DArray d(3, TIntArray(4, 0));
  // The numbers after the source are its first and last index, then the target column and the
  // first target row.
  EXPECT_EQ(CopyToArrayColumn(TIntArray{7, 8, 9}, 0, 0, 1, 1, d), 0);  // (0, 0) = whole source
  EXPECT_EQ(d[1], (TIntArray{0, 7, 8, 9}));
  EXPECT_EQ(CopyToArrayColumn(TIntArray{1, 2, 3}, 0, 0, 2, 2, d), 0);  // the rest is dropped
  EXPECT_EQ(d[2], (TIntArray{0, 0, 1, 2}));
  // Source cells 1 to 2 are 6 and 7. The row starts at column 2, the last one, so 6 is stored and
  // 7 is dropped.
  EXPECT_EQ(CopyToArrayRow(TIntArray{5, 6, 7}, 1, 2, 2, 0, d), 0);
  EXPECT_EQ(d[2][0], 6);
  EXPECT_EQ(d[1][0], 0);

  const TInt2DArray before = d;
  // Source index 5 is past the end. The status -1 concerns the source; -2 concerns the place in
  // the destination.
  EXPECT_EQ(CopyToArrayColumn(TIntArray{1, 2}, 0, 5, 0, 0, d), -1);
  EXPECT_EQ(CopyToArrayColumn(TIntArray{1, 2}, 0, 5, 3, 0, d), -2);  // -2 replaces -1
  EXPECT_EQ(CopyToArrayColumn(TIntArray{1, 2}, 0, 1, 0, 4, d), -2);
  EXPECT_EQ(CopyToArrayColumn(TIntArray{1, 2}, 1, 0, 0, 0, d), 0);  // reversed: nothing copied
  EXPECT_EQ(CopyToArrayColumn(TIntArray{}, 0, 0, 0, 0, d), 0);
  EXPECT_EQ(d, before);
  TInt2DArray empty;
  EXPECT_EQ(CopyToArrayColumn(TIntArray{}, 0, 0, 0, 0, empty), -2);

  // The source may be a column of the destination.
  TDouble2DArray m{{1, 2, 3}, {4, 5, 6}};
  // Shifts column 0 down by one within itself. A plain forward copy would read the freshly written
  // 1 again and give {1, 1, 1}.
  EXPECT_EQ(CopyToArrayColumn(m[0], 0, 0, 0, 1, m), 0);
  EXPECT_EQ(m[0], (TDoubleArray{1, 1, 2}));
  TBool2DArray b(3, TBoolArray(1, 0));
  EXPECT_EQ(CopyToArrayRow(TBoolArray{1, 1, 1, 1}, 0, 0, 1, 0, b), 0);
  EXPECT_EQ(b, (TBool2DArray{{0}, {1}, {1}}));
}

TEST(CopyVectorToArray, DeprecatedEntryPointsRaise) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  TDouble2DArray d(2, TDoubleArray(2, 0.0));
  TInt2DArray i(2, TIntArray(2, 0));
  TBool2DArray b(2, TBoolArray(2, 0));
  // Compares the message as well as the type, which EXPECT_THROW does not do. ADD_FAILURE is not
  // fatal, so the remaining calls still run after one fails to raise.
  const auto expectRaise = [](const std::function<void()>& f) {
    try {
      f();
      ADD_FAILURE() << "no exception";
    } catch (const EOrvoError& e) {
      EXPECT_EQ(e.Message, "deprecated function, see help for details");
    }
  };
  expectRaise([&] { CopyVectorToArrayColumn(TDoubleArray{1}, 0, 0, 0, 0, d); });
  expectRaise([&] { CopyVectorToArrayColumn(TIntArray{1}, 0, 0, 0, 0, i); });
  expectRaise([&] { CopyVectorToArrayColumn(TBoolArray{1}, 0, 0, 0, 0, b); });
  expectRaise([&] { CopyVectorToArrayRow(TDoubleArray{1}, 0, 0, 0, 0, d); });
  expectRaise([&] { CopyVectorToArrayRow(TIntArray{1}, 0, 0, 0, 0, i); });
  expectRaise([&] { CopyVectorToArrayRow(TBoolArray{1}, 0, 0, 0, 0, b); });
#pragma GCC diagnostic pop
  EXPECT_EQ(d, TDouble2DArray(2, TDoubleArray(2, 0.0)));
  EXPECT_EQ(i, TInt2DArray(2, TIntArray(2, 0)));
}

}  // namespace
