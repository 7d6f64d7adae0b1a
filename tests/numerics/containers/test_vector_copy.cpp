// TVector copies: from vectors and arrays (status codes, events, overlapping
// self-copies), from rows and columns of 2-D arrays, and out to arrays.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "container_test_support.h"
#include "numerics/containers/Orvo_vector.h"

namespace orvo {
namespace {

using testing::EventRecorder;

// TVector counts its elements from 1, hence the i + 1. The resize and the writes raise events of
// their own, so callers load a vector before they attach a recorder or a handler to it.
void Load(TVector& v, const std::vector<double>& values) {
  v.Resize(static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) v.SetVal(static_cast<int32_t>(i + 1), values[i]);
}

std::vector<double> Values(const TVector& v) {
  std::vector<double> r;
  for (int32_t i = 1; i <= v.NrOfElem(); ++i) r.push_back(v.GetVal(i));
  return r;
}

class VectorCopy : public ::testing::Test {
 protected:
  // The recorder is attached last, so each test starts with an empty log, and it watches dst only.
  VectorCopy() : dst(nullptr), src(nullptr) {
    Load(dst, {0, 0, 0, 0});
    Load(src, {1, 2, 3});
    rec.Attach(dst);
  }
  TVector dst, src;
  EventRecorder rec;
};

TEST_F(VectorCopy, FromVectorStatusAndWrites) {
  struct Case {
    const TVector* source;
    int32_t lo, hi, dest;
    int32_t status;
    std::vector<double> result;
    size_t changes;  // per written element, plus one at the end
  };
  // Bounds 0, 0 select the whole source; a single 0, as in 0..2, is out of range and gives -2.
  // Values whose target lies outside dst are dropped, not treated as errors: with DestIx -1 the
  // values 1, 2, 3 aim at elements -1, 0 and 1, so only the 3 lands, giving one write event plus
  // the final one.
  const Case cases[] = {
      {nullptr, 0, 0, 1, -1, {0, 0, 0, 0}, 0},
      {&src, 0, 0, 2, 0, {0, 1, 2, 3}, 4},
      {&src, 0, 0, 3, 0, {0, 0, 1, 2}, 3},
      {&src, 0, 0, 9, 0, {0, 0, 0, 0}, 1},  // whole source, DestIx untested: only the final event
      {&src, 0, 0, -1, 0, {3, 0, 0, 0}, 2},
      {&src, 2, 3, 1, 0, {2, 3, 0, 0}, 3},
      {&src, 3, 2, 1, 0, {2, 3, 0, 0}, 3},  // reversed pair swapped
      {&src, 3, 3, 4, 0, {0, 0, 0, 3}, 2},
      {&src, 0, 2, 1, -2, {0, 0, 0, 0}, 0},
      {&src, 1, 4, 1, -2, {0, 0, 0, 0}, 0},
      {&src, 1, 2, 5, -3, {0, 0, 0, 0}, 0},
      {&src, 1, 2, 0, -3, {0, 0, 0, 0}, 0},
      {&src, 0, 7, 0, -3, {0, 0, 0, 0}, 0},  // both wrong: -3 wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lo << " " << c.hi << " " << c.dest);
    dst.Fill(0);
    // Cleared after the Fill, so that only events of the copy itself are counted.
    rec.log.clear();
    EXPECT_EQ(dst.CopyFrom(c.source, c.lo, c.hi, c.dest), c.status);
    EXPECT_EQ(Values(dst), c.result);
    EXPECT_EQ(rec.log.size(), c.changes);
    // Only change events may appear, since a copy into dst must not resize it.
    for (const auto& e : rec.log) EXPECT_EQ(e, EventRecorder::Change(&dst));
  }
}

TEST(VectorCopySelf, OverlappingRangesDoNotSmear) {
  TVector v(nullptr);
  Load(v, {1, 2, 3, 4, 5});
  // The target lies one above the source, so a plain ascending copy would read cells it had just
  // overwritten and yield 1, 1, 1, 1, 1.
  EXPECT_EQ(v.CopyFrom(&v, 1, 4, 2), 0);
  EXPECT_EQ(Values(v), (std::vector<double>{1, 1, 2, 3, 4}));
  Load(v, {1, 2, 3, 4, 5});
  // Here the target lies below the source, and a descending copy would be the one to smear, giving
  // all fives.
  EXPECT_EQ(v.CopyFrom(&v, 2, 5, 1), 0);
  EXPECT_EQ(Values(v), (std::vector<double>{2, 3, 4, 5, 5}));
}

TEST(VectorCopySelf, HandlerThatShrinksDuringTheCopy) {
  TVector v(nullptr), s(nullptr);
  Load(v, {0, 0, 0, 0, 0, 0});
  Load(s, {1, 2, 3, 4, 5, 6});
  int32_t calls = 0;
  v.OnChange = [&](rtl::TObject*) {
    // The second call comes after element 2 is written. Resizing v raises OnChange again from
    // inside the handler; testing for exactly 2 keeps that from recursing.
    if (++calls == 2) {
      v.Resize(3);
      s.Resize(1);
    }
  };
  EXPECT_EQ(v.CopyFrom(&s, 0, 0, 1), 0);
  // Element 3 still receives 3 although s has shrunk to one element, so the copy may not depend on
  // the live source. The writes to elements 4 to 6 must neither fail nor grow v back.
  EXPECT_EQ(Values(v), (std::vector<double>{1, 2, 3}));
}

TEST_F(VectorCopy, FromArrayStatusAndWrites) {
  const TDoubleArray a = {10, 11, 12};
  struct Case {
    TDoubleArray source;
    int32_t lo, hi, dest;
    int32_t status;
    std::vector<double> result;
  };
  // Source indices count from 0 here, while the target still counts from 1: the pair 2, 1 is
  // swapped and puts a[1] and a[2] into elements 3 and 4. Bounds 0, 0 again mean the whole array,
  // not its first element.
  const Case cases[] = {
      {{}, 0, 0, 1, -1, {0, 0, 0, 0}},          {a, 0, 0, 1, 0, {10, 11, 12, 0}},
      {a, 0, 0, 77, 0, {0, 0, 0, 0}},           {a, 2, 1, 3, 0, {0, 0, 11, 12}},
      {a, 0, 3, 1, -2, {0, 0, 0, 0}},           {a, -1, 1, 1, -2, {0, 0, 0, 0}},
      {a, 1, 2, 5, -3, {0, 0, 0, 0}},           {a, 5, 2, 0, -3, {0, 0, 0, 0}},
      {a, 2, 2, 4, 0, {0, 0, 0, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lo << " " << c.hi << " " << c.dest);
    dst.Fill(0);
    rec.log.clear();
    EXPECT_EQ(dst.CopyFrom(c.source, c.lo, c.hi, c.dest), c.status);
    EXPECT_EQ(Values(dst), c.result);
    // Success with target 77 writes nothing but still raises the final event, so the log is empty
    // only on an error status.
    EXPECT_EQ(rec.log.empty(), c.status != 0);
  }
}

// Columns [c][r]: column c holds (10c, 10c+1, 10c+2).
const TDouble2DArray kGrid = {{0, 1, 2}, {10, 11, 12}, {20, 21, 22}, {30, 31, 32}};

TEST_F(VectorCopy, FromRowsAndColumnsOf2DArrays) {
  struct Case {
    bool row;
    int32_t fixed, lo, hi, dest;
    std::vector<double> result;
    size_t events;  // per element written, plus one at the end
  };
  // These copies return no status: source indices are clamped first, and the targets are counted
  // from the clamped start. Columns -5..99 become 0..3 aimed at elements 3 to 6, of which 3 and 4
  // exist. Unlike CopyFrom, a copy that hits no element raises no final event.
  const Case cases[] = {
      {true, 1, 0, 3, 1, {1, 11, 21, 31}, 5},
      {true, 9, 2, 1, 2, {0, 12, 22, 0}, 3},     // row clamped to 2, pair swapped
      {true, 0, -5, 99, 3, {0, 0, 0, 10}, 3},    // columns clamped to 0..3, the rest dropped
      {true, 0, 0, 3, -2, {30, 0, 0, 0}, 2},     // targets below 1 dropped
      {true, 0, 0, 2, -2, {0, 0, 0, 0}, 0},      // target range misses the vector
      {true, 0, 0, 1, 5, {0, 0, 0, 0}, 0},
      {false, 2, 0, 2, 2, {0, 20, 21, 22}, 4},
      {false, -3, 5, 1, 1, {1, 2, 0, 0}, 3},     // column clamped to 0, rows to 1..2
      {false, 9, 0, 0, 4, {0, 0, 0, 30}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.row << " " << c.fixed << " " << c.lo << " " << c.hi << " " << c.dest);
    dst.Fill(0);
    rec.log.clear();
    if (c.row)
      dst.CopyFrom2DArrayRow(kGrid, c.fixed, c.lo, c.hi, c.dest);
    else
      dst.CopyFrom2DArrayColumn(kGrid, c.fixed, c.lo, c.hi, c.dest);
    EXPECT_EQ(Values(dst), c.result);
    EXPECT_EQ(rec.log.size(), c.events);
  }
}

TEST_F(VectorCopy, UnusableArraysCopyNothing) {
  // No columns, columns without rows, and columns of unequal length in either order. A ragged
  // array is refused even where the requested cells exist, as in row 0 of the third one.
  const TDouble2DArray unusable[] = {{}, {{}, {}}, {{1, 2}, {3}}, {{1}, {2, 3}}};
  for (const TDouble2DArray& a : unusable) {
    rec.log.clear();
    dst.CopyFrom2DArrayRow(a, 0, 0, 1, 1);
    dst.CopyFrom2DArrayColumn(a, 0, 0, 1, 1);
    TDouble2DArray out = a;
    src.CopyToArray(out, 0, 0, 0, 0, true);
    src.CopyToArray(out, 0, 0, 0, 0, false);
    EXPECT_EQ(out, a);
    EXPECT_EQ(Values(dst), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_TRUE(rec.log.empty());
  }
}

TEST_F(VectorCopy, ToOneDimensionalArray) {
  TDoubleArray out = {7, 7, 7, 7, 7, 7};
  // The result is cut or extended to offset plus count; cells before the offset keep their values,
  // and any gap is filled with zeros.
  src.CopyToArray(out, 2, 3, 2);
  EXPECT_EQ(out, (TDoubleArray{7, 7, 2, 3}));  // length 2 + 2
  out = {7};
  src.CopyToArray(out, 0, 0, 3);
  EXPECT_EQ(out, (TDoubleArray{7, 0, 0, 1, 2, 3}));
  src.CopyToArray(out, 3, 1, -4);  // a negative offset counts as 0, the pair is swapped
  EXPECT_EQ(out, (TDoubleArray{1, 2, 3}));
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(VectorCopy, ToTwoDimensionalArray) {
  // A two-dimensional target keeps its shape, 3 columns of 2 rows here, so values beyond its edge
  // are dropped instead of extending it.
  TDouble2DArray out(3, TDoubleArray(2, 0));
  src.CopyToArray(out, 0, 0, 1, 0, true);  // down column 1: the third value is dropped
  EXPECT_EQ(out, (TDouble2DArray{{0, 0}, {1, 2}, {0, 0}}));
  out.assign(3, TDoubleArray(2, 0));
  src.CopyToArray(out, 0, 0, -5, 7, false);  // along row 1 from column 0
  EXPECT_EQ(out, (TDouble2DArray{{0, 1}, {0, 2}, {0, 3}}));
  out.assign(3, TDoubleArray(2, 0));
  src.CopyToArray(out, 2, 3, 9, 0, false);  // column clamped to 2: only one value fits
  EXPECT_EQ(out, (TDouble2DArray{{0, 0}, {0, 0}, {2, 0}}));
}

}  // namespace
}  // namespace orvo
