// The matrix file (header readers of the four matrix classes, the value
// readers of TMat4D, Read4DLayer and Read4DLayerAndAccumulate) and the XML
// cell records (ProcessXmlTag). The test files are written here, by a writer
// of the documented layout, into a fresh temporary directory.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "container_test_support.h"
#include "numerics/containers/Orvo_matrix.h"
#include "platform/rtl_math.h"
#include "platform/rtl_streams.h"
#include "temp_dir_support.h"

namespace orvo {
namespace {

using testing::EventRecorder;

// ---------------------------------------------------------------- file writer

struct Header {
  // MatFile puts the four counts at offsets 0, 4, 8 and 12, and the code at offset 272. The
  // identifier starts at 17 behind a one-byte length, so it can hold at most 255 characters: 17 +
  // 255 = 272, right where the code begins.
  int32_t cols, rows, layers, tslots;
  std::string id;
  int32_t code;
};

// Overwrites four bytes in place, lowest byte first whatever the byte order of the host; b must
// already reach at + 4. The shifts work on the unsigned image, so a negative count is written in
// two's complement: -2 becomes FE FF FF FF.
void PutInt32(std::string& b, size_t at, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFFu);
}

// Stores the bit pattern of the double, lowest byte first, so a value read back must be exactly
// equal and the tests can compare without a tolerance.
void PutDouble(std::string& b, size_t at, double v) {
  const auto u = std::bit_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFFu);
}

// Header record, then the values in 4096-byte records (the last one padded
// with zeros when Pad is set). The reserved bytes and the rest of the
// identifier field hold a pattern that no reader may pick up.
std::string MatFile(const Header& h, const std::vector<double>& values, bool Pad = true) {
  // The header takes a whole 4096-byte record, so the values start at offset 4096. With an empty
  // value list the file consists of this record alone.
  std::string b(4096, '\x5A');
  PutInt32(b, 0, h.cols);
  PutInt32(b, 4, h.rows);
  PutInt32(b, 8, h.layers);
  PutInt32(b, 12, h.tslots);
  // For 255 characters the byte is FF, negative where char is signed, so a reader has to take the
  // length as unsigned.
  b[16] = static_cast<char>(h.id.size());
  // Replaces as many characters as it inserts; the string keeps its 4096 bytes and the code still
  // lands at offset 272.
  b.replace(17, h.id.size(), h.id);
  PutInt32(b, 272, h.code);
  size_t n = values.size() * 8;
  // Rounds up to whole records: 60 values are 480 bytes and become 4096, 600 values are 4800 bytes
  // and become 8192, and no values stay 0. Tests of truncated files must pass Pad = false, or the
  // zeros would fill the gap.
  if (Pad) n = (n + 4095) / 4096 * 4096;
  std::string v(n, '\0');
  for (size_t i = 0; i < values.size(); ++i) PutDouble(v, i * 8, values[i]);
  return b + v;
}

// Each value names its place: 1000c + 100r + 10l + t.
double Place(int32_t c, int32_t r, int32_t l, int32_t t) { return 1000.0 * c + 100.0 * r + 10.0 * l + t; }

// The values of a C x R x L x T file in file order: time slot outermost,
// then layer, row, column innermost.
std::vector<double> Places(int32_t C, int32_t R, int32_t L, int32_t T) {
  // The value for (c, r, l, t) ends up at the index (((t-1) x L + (l-1)) x R + (r-1)) x C + (c-1),
  // counted from 0. The tests derive the start of a layer from this order, so the nesting of the
  // loops is part of the file layout.
  std::vector<double> v;
  for (int32_t t = 1; t <= T; ++t)
    for (int32_t l = 1; l <= L; ++l)
      for (int32_t r = 1; r <= R; ++r)
        for (int32_t c = 1; c <= C; ++c) v.push_back(Place(c, r, l, t));
  return v;
}

// Shared fixture: the helpers write a file below the temporary directory and return its path for
// direct use in a reader call. The default file holds 60 values: 4 in a layer, 12 in a time slot.
class MatrixFileTest : public orvo_test::TempDirTest {
 protected:
  // A 2 x 2 x 3 x 5 file of places.
  std::string Write4D(const std::string& name = "m4.dat", int32_t C = 2, int32_t R = 2, int32_t L = 3,
                      int32_t T = 5) {
    const std::string p = Path(name);
    WriteBytes(p, MatFile({C, R, L, T, "four", 1}, Places(C, R, L, T)));
    return p;
  }
  std::string WriteRaw(const std::string& name, const std::string& bytes) {
    const std::string p = Path(name);
    WriteBytes(p, bytes);
    return p;
  }
};

// ---------------------------------------------------------------- header readers

struct HeaderCase {
  Header h;
  // At most one flag is true in each case below: a header fits one class or none.
  bool mat, intmat, mat3d, mat4d;  // accepted by each class
};

// A false result does not mean empty outputs: the readers fill in what the header says even when
// they refuse its kind. So each case checks the result and the outputs separately.
TEST_F(MatrixFileTest, HeaderReadersAcceptOnlyTheirKindAndFillTheOutputs) {
  const HeaderCase cases[] = {
      {{3, 2, 0, 0, "", 2}, false, true, false, false},
      {{3, 2, 0, 0, "", 1}, true, false, false, false},
      {{3, 2, 4, 0, "", 1}, false, false, true, false},
      {{3, 2, 4, 5, "", 1}, false, false, false, true},
      {{3, 2, 4, 5, "", 2}, false, false, false, false},
      {{3, 2, 0, 5, "", 1}, false, false, false, false},  // time slots without layers
      {{3, 2, 0, 0, "", 7}, false, false, false, false},
      // No columns or rows: no kind of matrix.
      {{0, 2, 0, 0, "", 1}, false, false, false, false},
      {{3, -2, 0, 0, "", 2}, false, false, false, false},
      {{-3, 2, 4, 5, "", 1}, false, false, false, false},
  };
  TMatrix m(nullptr);
  TIntMatrix im(nullptr);
  TMat3D m3(nullptr);
  TMat4D m4(nullptr);
  int k = 0;
  // Copied by value, because the identifier is set per case while the table is const.
  for (HeaderCase c : cases) {
    SCOPED_TRACE(k);
    c.h.id = "Data " + std::to_string(k);
    // The identifier above uses k before this increment, so file name and identifier carry the
    // same number.
    const std::string p = WriteRaw("h" + std::to_string(k++) + ".dat", MatFile(c.h, {}));
    // -99 occurs in no header of the table. The outputs are reset to it before each reader,
    // otherwise the values left by the previous reader would hide one that writes nothing.
    int32_t nc = -99, nr = -99, nl = -99, nt = -99, code = -99;
    std::string id = "old";
    EXPECT_EQ(m.ReadBinaryHeader(p, nc, nr, id, code), c.mat);
    EXPECT_EQ(std::vector<int32_t>({nc, nr, code}), std::vector<int32_t>({c.h.cols, c.h.rows, c.h.code}));
    EXPECT_EQ(id, c.h.id);
    nc = nr = code = -99;
    id = "old";
    EXPECT_EQ(im.ReadBinaryHeader(p, nc, nr, id, code), c.intmat);
    EXPECT_EQ(std::vector<int32_t>({nc, nr, code}), std::vector<int32_t>({c.h.cols, c.h.rows, c.h.code}));
    EXPECT_EQ(id, c.h.id);
    // The readers for three and four dimensions have the same outputs, time slots included, so one
    // expected list serves both.
    const std::vector<int32_t> all{c.h.cols, c.h.rows, c.h.layers, c.h.tslots, c.h.code};
    nc = nr = nl = nt = code = -99;
    id = "old";
    EXPECT_EQ(m3.ReadBinaryHeader(p, nc, nr, nl, nt, id, code), c.mat3d);
    EXPECT_EQ(std::vector<int32_t>({nc, nr, nl, nt, code}), all);
    EXPECT_EQ(id, c.h.id);
    nc = nr = nl = nt = code = -99;
    id = "old";
    EXPECT_EQ(m4.ReadBinaryHeader(p, nc, nr, nl, nt, id, code), c.mat4d);
    EXPECT_EQ(std::vector<int32_t>({nc, nr, nl, nt, code}), all);
    EXPECT_EQ(id, c.h.id);
  }
  // The matrices themselves are not changed.
  EXPECT_EQ(m.NrOfColumns(), 1);
  EXPECT_EQ(im.NrOfColumns(), 1);
  EXPECT_EQ(m3.NrOfLayers(), 1);
  EXPECT_EQ(m4.NrOfTimeSlots(), 1);
}

TEST_F(MatrixFileTest, HeaderIdentifierIsTakenByItsLengthByte) {
  TMatrix m(nullptr);
  int32_t nc = 0, nr = 0, code = 0;
  std::string id;
  // The longest identifier the length byte allows, filling the field up to the code. The empty one
  // below is the other limit: the field then holds only the filler pattern, which must not appear
  // in the result.
  const std::string longId(255, 'q');
  ASSERT_TRUE(m.ReadBinaryHeader(WriteRaw("a.dat", MatFile({1, 1, 0, 0, longId, 1}, {})), nc, nr, id, code));
  EXPECT_EQ(id, longId);
  ASSERT_TRUE(m.ReadBinaryHeader(WriteRaw("b.dat", MatFile({1, 1, 0, 0, "", 1}, {})), nc, nr, id, code));
  EXPECT_EQ(id, "");
}

TEST_F(MatrixFileTest, HeaderOfAMissingFileIsFalseWithOutputsUntouched) {
  TMatrix m(nullptr);
  TMat4D m4(nullptr);
  // A path that does not exist and a path that is a directory: neither can be opened as a matrix
  // file. The header readers report this as false, whereas ReadBinary raises for the same two
  // paths.
  for (const std::string& p : {Path("none.dat"), Dir()}) {
    int32_t nc = -7, nr = -7, nl = -7, nt = -7, code = -7;
    std::string id = "kept";
    EXPECT_FALSE(m.ReadBinaryHeader(p, nc, nr, id, code));
    EXPECT_FALSE(m4.ReadBinaryHeader(p, nc, nr, nl, nt, id, code));
    // The parentheses matter: this is a vector of five elements, each -7, while braces would make
    // the two elements 5 and -7.
    EXPECT_EQ(std::vector<int32_t>({nc, nr, nl, nt, code}), std::vector<int32_t>(5, -7));
    EXPECT_EQ(id, "kept");
  }
}

TEST_F(MatrixFileTest, HeaderShorterThanItsRecordRaisesTheReadError) {
  const std::string full = MatFile({3, 2, 0, 0, "x", 1}, {});
  // 300 bytes include every field, even the code at 272 to 275, and the read still has to fail:
  // the readers demand the whole 4096-byte record. Unlike a file that cannot be opened, this
  // raises instead of returning false.
  const std::string p = WriteRaw("short.dat", full.substr(0, 300));
  TIntMatrix im(nullptr);
  TMat3D m3(nullptr);
  int32_t nc = 0, nr = 0, nl = 0, nt = 0, code = 0;
  std::string id;
  EXPECT_THROW(im.ReadBinaryHeader(p, nc, nr, id, code), rtl::EReadError);
  EXPECT_THROW(m3.ReadBinaryHeader(p, nc, nr, nl, nt, id, code), rtl::EReadError);
  EXPECT_THROW(m3.ReadBinaryHeader(WriteRaw("empty.dat", ""), nc, nr, nl, nt, id, code), rtl::EReadError);
}

// ---------------------------------------------------------------- TMat4D::ReadBinary

struct Element {
  // What one OnReadElement call reports. Indices count from 1, and the time slot counts from the
  // first one delivered, not from the start of the file.
  int32_t ix, iy, il, it;
  double v;
  friend bool operator==(const Element&, const Element&) = default;
};

// Records the reports of TMat4D::ReadBinary. The handlers hold the addresses of this log and of
// the matrix, so both must stay in place as long as the matrix can call them.
struct ReadLog {
  std::vector<Element> elements;
  std::vector<int32_t> percents;
  // Keeps the interleaving of the two kinds of report, which the separate lists above cannot show.
  std::vector<char> order;  // 'p' progress, 'e' element
  void Attach(TMat4D& m) {
    m.OnReadElement = [this, &m](rtl::TObject* s, int32_t ix, int32_t iy, int32_t il, int32_t it, double v) {
      EXPECT_EQ(s, &m);
      elements.push_back({ix, iy, il, it, v});
      order.push_back('e');
    };
    m.OnPercentDone = [this, &m](rtl::TObject* s, int32_t p) {
      EXPECT_EQ(s, &m);
      percents.push_back(p);
      order.push_back('p');
    };
  }
};

// The elements expected for the file's time slots First..Last, reported
// from 1.
std::vector<Element> Expected(int32_t C, int32_t R, int32_t L, int32_t First, int32_t Last) {
  // The value carries the file's time slot while the reported index restarts at 1. For First = 3
  // the first element is {1, 1, 1, 1, 1113}: the 3 at the end of 1113 is the slot in the file.
  std::vector<Element> e;
  for (int32_t t = First; t <= Last; ++t)
    for (int32_t l = 1; l <= L; ++l)
      for (int32_t r = 1; r <= R; ++r)
        for (int32_t c = 1; c <= C; ++c) e.push_back({c, r, l, t - First + 1, Place(c, r, l, t)});
  return e;
}

TEST_F(MatrixFileTest, ReadBinaryStreamsTheTimeSlotRangeCountedFromOne) {
  const std::string p = Write4D();
  struct Case {
    // The requested range and the file's slots it must deliver. A last slot past the end is cut to
    // the file, so 3..99 gives 3..5. A 0 in either bound selects the whole file: 0..2 gives 1..5,
    // not 1..2.
    int32_t first, last, fileFirst, fileLast;
  } cases[] = {
      {3, 99, 3, 5}, {0, 2, 1, 5}, {2, 0, 1, 5}, {1, 1, 1, 1}, {2, 4, 2, 4}, {5, 5, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << ".." << c.last);
    TMat4D m(nullptr);
    ReadLog log;
    log.Attach(m);
    // Listens to the matrix's own events, apart from the element reports in log; it has to stay
    // empty, since the values go only to the handlers.
    EventRecorder rec;
    rec.Attach(m);
    EXPECT_EQ(m.ReadBinary(p, c.first, c.last), 0);
    EXPECT_EQ(log.elements, Expected(2, 2, 3, c.fileFirst, c.fileLast));
    EXPECT_TRUE(rec.log.empty());  // the matrix is neither used nor changed
    EXPECT_EQ(m.NrOfColumns(), 1);
  }
}

TEST_F(MatrixFileTest, ReadBinaryBeyondTheFileOrReversedReportsNothing) {
  const std::string p = Write4D();
  TMat4D m(nullptr);
  ReadLog log;
  log.Attach(m);
  // The file has 5 time slots, so a range starting at 6 is an error. A reversed range inside the
  // file is merely empty and succeeds with 0.
  EXPECT_EQ(m.ReadBinary(p, 6, 9), -1);
  EXPECT_EQ(m.ReadBinary(p, 4, 2), 0);
  EXPECT_TRUE(log.order.empty());
}

TEST_F(MatrixFileTest, ReadBinaryReportsProgressBeforeEachStepthValue) {
  // 12 values: step 1, a report before every value.
  {
    TMat4D m(nullptr);
    ReadLog log;
    log.Attach(m);
    // Only slot 5 is read, and the percentages relate to its 2 x 2 x 3 = 12 values, not to the 60
    // in the file.
    ASSERT_EQ(m.ReadBinary(Write4D(), 5, 5), 0);
    const std::vector<int32_t> want{8, 17, 25, 33, 42, 50, 58, 67, 75, 83, 92, 100};  // Round(100 k / 12)
    EXPECT_EQ(log.percents, want);
    std::vector<char> order;
    // Each pair is a report followed by its value, so 100 percent is announced before the last
    // value arrives.
    for (int i = 0; i < 12; ++i) order.insert(order.end(), {'p', 'e'});
    EXPECT_EQ(log.order, order);
  }
  // 15 x 10 x 2 x 2 = 600 values, spanning two value records: step 6, one
  // report per percent.
  {
    TMat4D m(nullptr);
    ReadLog log;
    log.Attach(m);
    // 600 values take 4800 bytes, and a record holds 512 values, so value 513 is the first of the
    // second record. With step 6, report k comes at value 6k, which is 100 x 6k / 600 = k percent.
    ASSERT_EQ(m.ReadBinary(Write4D("big.dat", 15, 10, 2, 2), 0, 0), 0);
    std::vector<int32_t> want;
    for (int32_t k = 1; k <= 100; ++k) want.push_back(k);
    EXPECT_EQ(log.percents, want);
    EXPECT_EQ(log.elements, Expected(15, 10, 2, 1, 2));
    EXPECT_EQ(log.order[5], 'p');  // before value 6 (the first multiple of the step)
  }
}

TEST_F(MatrixFileTest, ReadBinaryOfABadFileRaisesBeforeAnyReport) {
  // Each file below has to be refused before the first handler call. In the cut file 59 of 60
  // values are present, yet none may be delivered: the size is settled first, so a caller never
  // receives part of a range.
  const std::vector<double> v = Places(2, 2, 3, 5);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      // The last time slot is cut short (the values are not padded).
      {"cut.dat", MatFile({2, 2, 3, 5, "", 1}, std::vector<double>(v.begin(), v.end() - 1), false)},
      // Counts far beyond any file.
      {"huge.dat", MatFile({INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, "", 1}, v)},
      {"wide.dat", MatFile({INT32_MAX, INT32_MAX, 1, 1, "", 1}, v)},
      {"header.dat", MatFile({2, 2, 3, 5, "", 1}, {}).substr(0, 4000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMat4D m(nullptr);
    ReadLog log;
    log.Attach(m);
    EXPECT_THROW(m.ReadBinary(WriteRaw(c.name, c.bytes), 0, 0), rtl::EReadError);
    EXPECT_TRUE(log.order.empty());
  }
  TMat4D m(nullptr);
  // Here a file that cannot be opened raises, unlike in the header readers and in ReadLayer, which
  // report it through their result.
  EXPECT_THROW(m.ReadBinary(Path("missing.dat"), 1, 1), rtl::EFOpenError);
  EXPECT_THROW(m.ReadBinary(Dir(), 1, 1), rtl::EStreamError);
}

TEST_F(MatrixFileTest, ReadBinaryDoesNotTestTheElementCode) {
  TMat4D m(nullptr);
  ReadLog log;
  log.Attach(m);
  // The code is 2, which TMat4D::ReadBinaryHeader refuses for a file with layers and time slots.
  // ReadBinary streams it all the same; slot 2 is asked for, so the values end in 2 while the
  // reported slot is 1.
  ASSERT_EQ(m.ReadBinary(WriteRaw("code.dat", MatFile({2, 1, 1, 2, "", 2}, Places(2, 1, 1, 2))), 2, 2), 0);
  EXPECT_EQ(log.elements, (std::vector<Element>{{1, 1, 1, 1, 1112.0}, {2, 1, 1, 1, 2112.0}}));
}

TEST_F(MatrixFileTest, ReadBinaryOfAHeaderWithoutValuesGivesMinusOne) {
  // A count of zero or below in any dimension gives a status, not an exception, even though value
  // bytes follow the header.
  for (const Header& h : {Header{2, 2, 0, 0, "", 1}, Header{2, 2, 3, 0, "", 1}, Header{0, 2, 3, 5, "", 1},
                          Header{2, -1, 3, 5, "", 1}}) {
    TMat4D m(nullptr);
    ReadLog log;
    log.Attach(m);
    EXPECT_EQ(m.ReadBinary(WriteRaw("n.dat", MatFile(h, Places(2, 2, 3, 1))), 0, 0), -1);
    EXPECT_TRUE(log.order.empty());
  }
}

// ---------------------------------------------------------------- TMat4D::ReadLayer

class ReadLayerTest : public MatrixFileTest {
 protected:
  void SetUp() override {
    // The base class goes first: it prepares the directory that Write4D writes to.
    MatrixFileTest::SetUp();
    file = Write4D();
    // Same columns, rows and layers as the file, but 2 time slots against its 5. That makes it
    // possible to ask for a slot that exists in the file and not in the matrix.
    m.Resize(2, 2, 3, 2);
    // No place value is negative, so -1 marks a cell that was not written.
    m.Fill(-1.0);
  }
  // The bounds repeat the size set in SetUp, so this only holds while a test has not resized m.
  bool AllCellsAre(double v) const {
    for (int32_t t = 1; t <= 2; ++t)
      for (int32_t l = 1; l <= 3; ++l)
        for (int32_t r = 1; r <= 2; ++r)
          for (int32_t c = 1; c <= 2; ++c)
            if (m.GetVal(c, r, l, t) != v) return false;
    return true;
  }
  std::string file;
  TMat4D m{nullptr};
};

TEST_F(ReadLayerTest, ReadsOneLayerOfOneTimeSlotIntoTheSamePlace) {
  EventRecorder rec;
  rec.Attach(m);
  std::vector<int32_t> percents;
  // The percentages count the 4 values of the one layer: 25, 50, 75, 100.
  m.OnPercentDone = [&](rtl::TObject*, int32_t p) { percents.push_back(p); };
  // Layer 3 of time slot 2 starts at value number ((2-1) x 3 + (3-1)) x 4 = 20.
  ASSERT_EQ(m.ReadLayer(file, 3, 2), 0);
  for (int32_t t = 1; t <= 2; ++t)
    for (int32_t l = 1; l <= 3; ++l)
      for (int32_t r = 1; r <= 2; ++r)
        for (int32_t c = 1; c <= 2; ++c)
          EXPECT_EQ(m.GetVal(c, r, l, t), (l == 3 && t == 2) ? Place(c, r, 3, 2) : -1.0);
  // One change event for the whole layer, not one for each of its four cells.
  EXPECT_EQ(rec.log, std::vector<testing::EventEntry>{EventRecorder::Change(&m)});
  EXPECT_EQ(percents, (std::vector<int32_t>{25, 50, 75, 100}));
}

TEST_F(ReadLayerTest, StatusesLeaveTheCellsAlone) {
  // Three columns where the file has two. The mismatch gives -3 and outranks a bad layer or time
  // slot, as the call with 9 and 9 shows.
  TMat4D narrow(nullptr);
  narrow.Resize(3, 2, 3, 2);
  struct Case {
    // -1 stands for the time slot and -2 for the layer. With both out of range, as in 4/9, the
    // result is -2.
    int32_t layer, tslot, status;
  } cases[] = {
      {1, 0, -1}, {1, 3, -1},                          // time slot 3 is in the file, not in the matrix
      {1, 6, -1}, {0, 1, -2}, {4, 1, -2}, {4, 9, -2},  // the later check wins
  };
  // Attached after SetUp has resized and filled the matrix, so those events are not in the log.
  EventRecorder rec;
  rec.Attach(m);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.layer << "/" << c.tslot);
    EXPECT_EQ(m.ReadLayer(file, c.layer, c.tslot), c.status);
  }
  EXPECT_EQ(narrow.ReadLayer(file, 1, 1), -3);
  EXPECT_EQ(narrow.ReadLayer(file, 9, 9), -3);
  EXPECT_EQ(m.ReadLayer(Path("missing.dat"), 1, 1), -4);
  EXPECT_EQ(m.ReadLayer(Dir(), 1, 1), -4);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_TRUE(AllCellsAre(-1.0));
}

TEST_F(ReadLayerTest, ShortOrBogusFileGivesMinusFourAndKeepsTheCells) {
  const std::vector<double> v = Places(2, 2, 3, 5);
  EventRecorder rec;
  rec.Attach(m);
  // The file ends inside layer 3 of time slot 2.
  const std::string cut = WriteRaw(
      "cut.dat", MatFile({2, 2, 3, 5, "", 1}, std::vector<double>(v.begin(), v.begin() + 22), false));
  // The layer needs the values 20 to 23, counted from 0, and the file stops after 21. The two that
  // are present must not reach the matrix.
  EXPECT_EQ(m.ReadLayer(cut, 3, 2), -4);
  // Layer 2 of the slot takes the values 16 to 19, all within the 22 in the file; a file cut
  // further on does not stop this read.
  EXPECT_EQ(m.ReadLayer(cut, 2, 2), 0);  // the layer before it is complete
  // The successful read changed four cells and raised an event. Both are undone here, the log last
  // because filling may add to it, so that the final checks cover only the failing reads.
  m.Fill(-1.0);
  rec.log.clear();
  // A header announcing time slots that the file does not hold.
  const std::string bogus = WriteRaw("bogus.dat", MatFile({2, 2, INT32_MAX, INT32_MAX, "", 1}, v));
  // The layer would start at ((2-1) x 2147483647 + 2) x 4 = 8589934596. In 32 bits this wraps to
  // 4, a position that does exist in the file, so the arithmetic has to be wider for the failure
  // to be noticed.
  EXPECT_EQ(m.ReadLayer(bogus, 3, 2), -4);
  EXPECT_EQ(m.ReadLayer(WriteRaw("hdr.dat", std::string(100, '\0')), 1, 1), -4);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_TRUE(AllCellsAre(-1.0));
}

TEST_F(ReadLayerTest, AProgressHandlerThatResizesStopsTheWrite) {
  // The handler runs during the read and leaves the matrix with one layer. Layer 3 was valid when
  // the call began, so the target has to be checked again before the cells are written; the result
  // is then the ordinary -2.
  m.OnPercentDone = [&](rtl::TObject*, int32_t) { m.Resize(2, 2, 1, 2); };
  EXPECT_EQ(m.ReadLayer(file, 3, 2), -2);
  EXPECT_EQ(m.NrOfLayers(), 1);
}

// ---------------------------------------------------------------- free layer readers

TEST_F(MatrixFileTest, Read4DLayerFillsTheArrayByColumnAndRow) {
  // Starts with the wrong shape on purpose: the reader replaces the array, so the caller need not
  // size it.
  TDouble2DArray arr{{9.0}};
  // Layer 3 of time slot 2 starts at value number ((2-1) x 3 + (3-1)) x 4 = 20.
  ASSERT_EQ(Read4DLayer(Write4D(), 3, 2, arr), 0);
  ASSERT_EQ(arr.size(), 2u);
  // The outer index is the column and the inner one the row, both from 0 in the array and from 1
  // in the file.
  for (int32_t c = 1; c <= 2; ++c) {
    ASSERT_EQ(arr[static_cast<size_t>(c - 1)].size(), 2u);
    for (int32_t r = 1; r <= 2; ++r)
      EXPECT_EQ(arr[static_cast<size_t>(c - 1)][static_cast<size_t>(r - 1)], Place(c, r, 3, 2));
  }
  // A non-square layer: 3 columns, 2 rows.
  ASSERT_EQ(Read4DLayer(Write4D("r.dat", 3, 2, 1, 1), 1, 1, arr), 0);
  // Three entries of two rows each. A square layer alone would not reveal columns and rows
  // exchanged in the shape.
  EXPECT_EQ(arr, (TDouble2DArray{{1111, 1211}, {2111, 2211}, {3111, 3211}}));
}

TEST_F(MatrixFileTest, Read4DLayerStatusesLeaveTheArrayAlone) {
  const std::string p = Write4D();
  const std::vector<double> v = Places(2, 2, 3, 5);
  const std::string cut = WriteRaw(
      "cut.dat", MatFile({2, 2, 3, 5, "", 1}, std::vector<double>(v.begin(), v.begin() + 22), false));
  // A single layer of this size has about 4.6e18 cells, and 8 bytes for each is more than a signed
  // 64-bit count can hold. It has to end as a file error, without an attempt to allocate the
  // array.
  const std::string huge = WriteRaw("huge.dat", MatFile({INT32_MAX, INT32_MAX, 3, 5, "", 1}, v));
  const std::string flat = WriteRaw("flat.dat", MatFile({0, 2, 3, 5, "", 1}, v));
  struct Case {
    std::string file;
    // With no matrix to compare against there is no status for a size mismatch, so -3 means here
    // that the file is unreadable, where TMat4D::ReadLayer returns -4.
    int32_t layer, tslot, status;
  } cases[] = {
      {p, 1, 0, -1},
      {p, 1, 6, -1},
      {p, 0, 1, -2},
      {p, 4, 5, -2},
      {p, 4, 6, -2},  // the later check wins
      {Path("missing.dat"), 1, 1, -3},
      {Dir(), 1, 1, -3},
      {cut, 3, 2, -3},
      {huge, 1, 1, -3},
      {flat, 1, 1, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.layer << "/" << c.tslot << " " << c.file);
    TDouble2DArray arr{{1.0, 2.0}};
    EXPECT_EQ(Read4DLayer(c.file, c.layer, c.tslot, arr), c.status);
    EXPECT_EQ(arr, (TDouble2DArray{{1.0, 2.0}}));
  }
}

TEST_F(MatrixFileTest, Read4DLayerAndAccumulateAddsTheLayer) {
  const std::string p = Write4D();
  // Unlike Read4DLayer, the accumulating reader needs an array that already has the layer's shape.
  // The fractions are sums of powers of two, so the totals are exact and can be compared for
  // equality.
  TDouble2DArray arr{{0.5, 0.25}, {-1.0, 2.0}};
  ASSERT_EQ(Read4DLayerAndAccumulate(p, 3, 2, arr), 0);
  ASSERT_EQ(Read4DLayerAndAccumulate(p, 1, 1, arr), 0);
  EXPECT_EQ(arr, (TDouble2DArray{{0.5 + 1132 + 1111, 0.25 + 1232 + 1211},
                                 {-1.0 + 2132 + 2111, 2.0 + 2232 + 2211}}));
}

TEST_F(MatrixFileTest, Read4DLayerAndAccumulateStatusesLeaveTheArrayAlone) {
  const std::string p = Write4D();
  const std::vector<double> v = Places(2, 2, 3, 5);
  const std::string cut = WriteRaw(
      "cut.dat", MatFile({2, 2, 3, 5, "", 1}, std::vector<double>(v.begin(), v.begin() + 22), false));
  // Two columns and two rows, so the array passes the shape check and the failure comes from the
  // position of the layer in the file.
  const std::string huge = WriteRaw("huge.dat", MatFile({2, 2, INT32_MAX, INT32_MAX, "", 1}, v));
  const TDouble2DArray good{{1.0, 2.0}, {3.0, 4.0}};
  struct Case {
    std::string file;
    // The meanings differ from Read4DLayer: -1 is the layer and -2 the time slot here, -3 is an
    // array of the wrong shape, and -4 is the file. Code that handles the results of both must not
    // share one table.
    int32_t layer, tslot;
    TDouble2DArray arr;
    int32_t status;
  } cases[] = {
      {p, 1, 1, {}, -3},                   // an empty array
      {p, 1, 1, {{1.0, 2.0}}, -3},         // one column only
      {p, 1, 1, {{1.0, 2.0}, {3.0}}, -3},  // ragged
      {p, 1, 1, {{1, 2, 3}, {4, 5, 6}}, -3},
      {p, 0, 1, good, -1},
      {p, 4, 1, good, -1},
      {p, 1, 0, good, -2},
      {p, 1, 6, good, -2},
      {p, 4, 6, good, -2},  // the later check wins
      {p, 4, 6, {}, -3},
      {Path("missing.dat"), 1, 1, good, -4},
      {cut, 3, 2, good, -4},
      {huge, 3, 2, good, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.layer << "/" << c.tslot << " " << c.file);
    // A working copy, so that the original in the table is still there to compare with.
    TDouble2DArray arr = c.arr;
    EXPECT_EQ(Read4DLayerAndAccumulate(c.file, c.layer, c.tslot, arr), c.status);
    EXPECT_EQ(arr, c.arr);
  }
}

TEST_F(MatrixFileTest, Read4DLayerAndAccumulateRaisesOnOverflowKeepingTheArray) {
  // 1e308 + 1e308 exceeds the largest double, about 1.8e308. The second sum, 1.0 + 5.0, would fit,
  // but the 5.0 has to stay as well: the array changes completely or not at all.
  const std::string p = WriteRaw("big.dat", MatFile({1, 2, 1, 1, "", 1}, {1e308, 1.0}));
  TDouble2DArray arr{{1e308, 5.0}};
  EXPECT_THROW(Read4DLayerAndAccumulate(p, 1, 1, arr), rtl::EOverflow);
  EXPECT_EQ(arr, (TDouble2DArray{{1e308, 5.0}}));
}

// ---------------------------------------------------------------- XML cell records

TEST(MatrixXmlTest, FirstCellResizesToTheAnnouncedCounts) {
  TMatrix m(nullptr);
  EventRecorder rec;
  rec.Attach(m);
  // With this flag the counts are only remembered as they arrive. The first cell then resizes the
  // matrix, clears the flag and stores its own value.
  m.SetResizeAtFirstCell(true);
  EXPECT_EQ(m.ProcessXmlTag(xmlMatBegin, "", ""), 0);
  EXPECT_EQ(m.ProcessXmlTag(xmlMatNumCols, "", "4"), 0);
  // Blanks around a count are accepted.
  EXPECT_EQ(m.ProcessXmlTag(xmlMatNumRows, "", " 5 "), 0);
  EXPECT_EQ(m.ProcessXmlTag(xmlMatNumLayers, "", "7"), 0);  // ignored by a matrix
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(m.ProcessXmlTag(xmlMatCell, "ix=\"2\" iy=\"3\"", "1.5e2"), 0);
  EXPECT_FALSE(m.ResizeAtFirstCell());
  EXPECT_EQ(m.NrOfColumns(), 4);
  EXPECT_EQ(m.NrOfRows(), 5);
  EXPECT_EQ(m.GetVal(2, 3), 150.0);
  // The log was empty just before the cell, so all three events belong to that one call.
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "resize", "change"}));
  // Later cells do not resize again, even after new counts.
  EXPECT_EQ(m.ProcessXmlTag(xmlMatNumCols, "", "9"), 0);
  // The attributes are found by name, so their order does not matter.
  EXPECT_EQ(m.ProcessXmlTag(xmlMatCell, "iy=\"5\" ix=\"4\"", "-0.25"), 0);
  EXPECT_EQ(m.NrOfColumns(), 4);
  EXPECT_EQ(m.GetVal(4, 5), -0.25);
  // 1 tells the caller that the record is complete; 0 means that it goes on.
  EXPECT_EQ(m.ProcessXmlTag(xmlMatEnd, "", ""), 1);
}

TEST(MatrixXmlTest, ResultsOfTheTagsForEveryClass) {
  TMatrix m(nullptr);
  TIntMatrix im(nullptr);
  TMat3D m3(nullptr);
  TMat4D m4(nullptr);
  // Braced initialisers are evaluated from left to right, so the tags reach each object in the
  // written order.
  const auto results = [](auto& x) {
    return std::vector<int32_t>{x.ProcessXmlTag(xmlMatBegin, "a", "b"), x.ProcessXmlTag(xmlMatEnd, "", ""),
                                x.ProcessXmlTag(xmlInvalid, "", ""),
                                x.ProcessXmlTag(static_cast<TMatXmlTag>(42), "", ""),
                                x.ProcessXmlTag(xmlMatNumTimeSlots, "", "3")};
  };
  // 0 for an accepted tag, 1 for the end, -1 for a tag that is unknown. A count of time slots is
  // accepted with 0 even by the classes that have none.
  const std::vector<int32_t> want{0, 1, -1, -1, 0};
  EXPECT_EQ(results(m), want);
  EXPECT_EQ(results(im), want);
  EXPECT_EQ(results(m3), want);
  EXPECT_EQ(results(m4), want);
}

TEST(MatrixXmlTest, WithoutTheFlagCellsGoIntoTheCurrentSize) {
  TMatrix m(nullptr);
  m.Resize(2, 2);
  EXPECT_FALSE(m.ResizeAtFirstCell());
  // Without the flag the announced 5 x 5 has no effect, which is why column 3 below is still
  // outside.
  m.ProcessXmlTag(xmlMatNumCols, "", "5");
  m.ProcessXmlTag(xmlMatNumRows, "", "5");
  EXPECT_EQ(m.ProcessXmlTag(xmlMatCell, "ix=\"3\" iy=\"1\"", "8"), 0);  // outside: ignored
  EXPECT_EQ(m.ProcessXmlTag(xmlMatCell, "ix=\"2\" iy=\"1\"", "8"), 0);
  EXPECT_EQ(m.NrOfColumns(), 2);
  EXPECT_EQ(m.GetVal(2, 1), 8.0);
}

TEST(MatrixXmlTest, IndicesAndValuesFollowTheScanners) {
  struct Case {
    const char* attributes;
    const char* content;
    // The one cell expected to change. Column 0 matches no cell in the loop below, so that case
    // requires the whole matrix to remain at -1.
    int32_t col, row;
    double value;
  } cases[] = {
      {"ix=\"2\" iy=\"3\"", "  -12.5e1x", 2, 3, -125.0},
      {"iy=\"3\" ix=\"1\"", "2,5", 1, 3, 2.0},  // only the point separates decimals
      {"ix=\"1\" iy=\"2\"", "abc", 1, 2, 0.0},  // malformed value reads as 0
      {"ix=\"1\" iy=\"1\"", "1E99999", 1, 1, 1.7e308},
      {"ab 2 iy=\"3\"", "4", 2, 3, 4.0},    // no ix: scanned from the 4th character
      {"ix='2' iy=\"3\"", "6", 0, 3, 0.0},  // no ix=": the 4th character is the quote, index 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    TMatrix m(nullptr);
    m.Resize(3, 3);
    m.Fill(-1.0);
    // Malformed text is no error: the call returns 0 for each case, including the one whose index
    // hits no cell. A number too large for a double is held at 1.7e308 instead of becoming
    // infinite.
    EXPECT_EQ(m.ProcessXmlTag(xmlMatCell, c.attributes, c.content), 0);
    for (int32_t col = 1; col <= 3; ++col)
      for (int32_t row = 1; row <= 3; ++row)
        EXPECT_EQ(m.GetVal(col, row), (col == c.col && row == c.row) ? c.value : -1.0) << col << "," << row;
  }
}

TEST(MatrixXmlTest, IntegerMatrixReadsIntegersDenseAndSparse) {
  TIntMatrix dense(nullptr);
  dense.SetResizeAtFirstCell(true);
  dense.ProcessXmlTag(xmlMatNumCols, "", "3");
  dense.ProcessXmlTag(xmlMatNumRows, "", "2");
  EXPECT_EQ(dense.ProcessXmlTag(xmlMatCell, "ix=\"3\" iy=\"2\"", "-42"), 0);
  EXPECT_EQ(dense.ProcessXmlTag(xmlMatCell, "ix=\"1\" iy=\"1\"", "1.5e2"), 0);  // ScanIntAt stops at "."
  EXPECT_EQ(dense.NrOfColumns(), 3);
  EXPECT_EQ(dense.NrOfRows(), 2);
  EXPECT_EQ(dense.GetVal(3, 2), -42);
  // The same text, 1.5e2, gives 150 in a TMatrix.
  EXPECT_EQ(dense.GetVal(1, 1), 1);

  TIntMatrix sparse(nullptr, 4);
  sparse.SetResizeAtFirstCell(true);
  sparse.ProcessXmlTag(xmlMatNumCols, "", "2");
  sparse.ProcessXmlTag(xmlMatNumRows, "", "2");
  // The announced 2 x 2 is no limit here: the entry at 5, 7 is kept, and the size then follows
  // from it.
  EXPECT_EQ(sparse.ProcessXmlTag(xmlMatCell, "ix=\"5\" iy=\"7\"", "9"), 0);  // a sparse matrix grows
  EXPECT_EQ(sparse.GetVal(5, 7), 9);
  EXPECT_EQ(sparse.NrOfColumns(), 5);
  EXPECT_EQ(sparse.NrOfRows(), 7);
}

TEST(MatrixXmlTest, ThreeAndFourDimensionalCells) {
  TMat3D m3(nullptr);
  EventRecorder rec;
  rec.Attach(m3);
  m3.SetResizeAtFirstCell(true);
  m3.ProcessXmlTag(xmlMatNumCols, "", "2");
  m3.ProcessXmlTag(xmlMatNumRows, "", "3");
  m3.ProcessXmlTag(xmlMatNumLayers, "", "4");
  m3.ProcessXmlTag(xmlMatNumTimeSlots, "", "5");  // ignored
  // The layer index is called iz in a three-dimensional record and il in a four-dimensional one,
  // where it names the time slot.
  EXPECT_EQ(m3.ProcessXmlTag(xmlMatCell, "ix=\"2\" iy=\"3\" iz=\"4\"", "2.5"), 0);
  EXPECT_EQ(std::vector<int32_t>({m3.NrOfColumns(), m3.NrOfRows(), m3.NrOfLayers()}),
            std::vector<int32_t>({2, 3, 4}));
  EXPECT_EQ(m3.GetVal(2, 3, 4), 2.5);
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "resize", "change"}));

  TMat4D m4(nullptr);
  m4.SetResizeAtFirstCell(true);
  m4.ProcessXmlTag(xmlMatNumCols, "", "2");
  m4.ProcessXmlTag(xmlMatNumRows, "", "3");
  m4.ProcessXmlTag(xmlMatNumLayers, "", "4");
  m4.ProcessXmlTag(xmlMatNumTimeSlots, "", "5");
  EXPECT_EQ(m4.ProcessXmlTag(xmlMatCell, "it=\"5\" il=\"4\" iy=\"3\" ix=\"2\"", "7"), 0);
  EXPECT_EQ(std::vector<int32_t>({m4.NrOfColumns(), m4.NrOfRows(), m4.NrOfLayers(), m4.NrOfTimeSlots()}),
            std::vector<int32_t>({2, 3, 4, 5}));
  EXPECT_EQ(m4.GetVal(2, 3, 4, 5), 7.0);
  // The flag was used up by the cell before, so this one goes into the existing 2 x 3 x 4 x 5
  // matrix.
  EXPECT_EQ(m4.ProcessXmlTag(xmlMatCell, "ix=\"1\" iy=\"1\" il=\"1\" it=\"1\"", "3"), 0);
  EXPECT_EQ(m4.GetVal(1, 1, 1, 1), 3.0);
}

TEST(MatrixXmlTest, MissingOrBadCountsLeaveTheSize) {
  TMat3D m3(nullptr);
  m3.Resize(2, 2, 2);
  m3.SetResizeAtFirstCell(true);
  m3.ProcessXmlTag(xmlMatNumCols, "", "x");  // reads as 0: no resize
  m3.ProcessXmlTag(xmlMatNumRows, "", "3");
  // The valid row count of 3 is not applied by itself: the resize needs all its counts. The cell
  // is still stored, since its indices fit the old size.
  EXPECT_EQ(m3.ProcessXmlTag(xmlMatCell, "ix=\"1\" iy=\"2\" iz=\"2\"", "1"), 0);
  EXPECT_EQ(std::vector<int32_t>({m3.NrOfColumns(), m3.NrOfRows(), m3.NrOfLayers()}),
            std::vector<int32_t>({2, 2, 2}));
  EXPECT_EQ(m3.GetVal(1, 2, 2), 1.0);
}

TEST(MatrixXmlTest, CountsBeyondMemoryEndTheRecordWithoutRaising) {
  const std::string big = std::to_string(INT32_MAX);
  const auto announce = [&](auto& x, int dims) {
    x.SetResizeAtFirstCell(true);
    const TMatXmlTag tags[] = {xmlMatNumCols, xmlMatNumRows, xmlMatNumLayers, xmlMatNumTimeSlots};
    // Uses the first dims tags, so their order must stay columns, rows, layers, time slots.
    for (int d = 0; d < dims; ++d) x.ProcessXmlTag(tags[d], "", big);
  };
  TMatrix m(nullptr);
  announce(m, 2);
  // The resize fails inside the call, and the failure comes out as -1 instead of an exception. The
  // matrix keeps its single cell with its old value; the 5 is not stored, although 1, 1 would fit.
  EXPECT_EQ(m.ProcessXmlTag(xmlMatCell, "ix=\"1\" iy=\"1\"", "5"), -1);
  EXPECT_EQ(m.NrOfColumns(), 1);
  EXPECT_EQ(m.GetVal(1, 1), 0.0);

  TIntMatrix im(nullptr);
  announce(im, 2);
  EXPECT_EQ(im.ProcessXmlTag(xmlMatCell, "ix=\"1\" iy=\"1\"", "5"), -1);
  EXPECT_EQ(im.NrOfColumns(), 1);

  TMat3D m3(nullptr);
  announce(m3, 3);
  EXPECT_EQ(m3.ProcessXmlTag(xmlMatCell, "ix=\"1\" iy=\"1\" iz=\"1\"", "5"), -1);
  EXPECT_EQ(m3.NrOfLayers(), 1);

  TMat4D m4(nullptr);
  announce(m4, 4);
  EXPECT_EQ(m4.ProcessXmlTag(xmlMatCell, "ix=\"1\" iy=\"1\" il=\"1\" it=\"1\"", "5"), -1);
  EXPECT_EQ(m4.NrOfTimeSlots(), 1);

  // A sparse integer matrix takes its size from its entries: nothing to allocate.
  TIntMatrix sparse(nullptr, 1);
  announce(sparse, 2);
  EXPECT_EQ(sparse.ProcessXmlTag(xmlMatCell, "ix=\"2\" iy=\"1\"", "5"), 0);
  EXPECT_EQ(sparse.GetVal(2, 1), 5);
}

}  // namespace
}  // namespace orvo
