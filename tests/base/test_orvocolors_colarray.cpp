#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Orvo_orvocolors.h"
#include "platform/rtl_classes.h"
#include "platform/rtl_sysutils.h"
#include "platform/rtl_textfile.h"
#include "temp_dir_support.h"

using namespace orvo;
using rtl::TColor;

namespace {

// A colour array of the given size whose entry i holds the colour i, with an
// event counter.
class ColorArrayFixture {
 public:
  explicit ColorArrayFixture(int32_t size) : ca(nullptr) {
    ca.Resize(size);
    for (int32_t i = 1; i <= size; ++i) ca.SetColorElem(i, static_cast<TColor>(i));
    ca.OnChange = [this](rtl::TObject* sender) {
      EXPECT_EQ(sender, &ca);
      ++events;
    };
  }
  std::vector<TColor> Colors() const {
    std::vector<TColor> v;
    for (int32_t i = 1; i <= ca.Size(); ++i) v.push_back(ca.GetColorElem(i));
    return v;
  }
  TColorArray ca;
  int events = 0;
};

std::vector<TColor> ColorsOf(const TColorArray& ca) {
  std::vector<TColor> v;
  for (int32_t i = 1; i <= ca.Size(); ++i) v.push_back(ca.GetColorElem(i));
  return v;
}

// ---------------------------------------------------------------- creation

TEST(ColorArray, NewArrayHoldsTheRainbowAndItsBackup) {
  TColorArray ca(nullptr);
  EXPECT_EQ(ca.Size(), 1000);
  // Entry 1: 1/100 of the way from the first to the second anchor (channels truncated).
  EXPECT_EQ(ca.GetColorElem(1), 0x400020u);
  // Entry 100 reaches the second anchor exactly; entry 101 is 1/100 past it.
  EXPECT_EQ(ca.GetColorElem(100), 0x800060u);
  EXPECT_EQ(ca.GetColorElem(101), 0x81005Fu);
  EXPECT_EQ(ca.GetColorElem(1000), 0x000040u);
  const std::vector<TColor> before = ColorsOf(ca);
  ca.Fill(0x123456);
  ca.Restore();
  EXPECT_EQ(ColorsOf(ca), before);
}

TEST(ColorArray, IsACreatableComponentWithItsOwner) {
  rtl::TComponent owner(nullptr);
  rtl::TComponent* c = rtl::CreateComponent(TColorArray::StaticClass(), &owner);
  ASSERT_NE(dynamic_cast<TColorArray*>(c), nullptr);
  EXPECT_EQ(c->ClassName(), "TColorArray");
  EXPECT_EQ(owner.ComponentCount(), 1);
}

// ---------------------------------------------------------------- elements

TEST(ColorArray, ElementAccessClampsReadsAndIgnoresOutsideWrites) {
  ColorArrayFixture f(5);
  EXPECT_EQ(f.ca.GetColorElem(0), 1u);
  EXPECT_EQ(f.ca.GetColorElem(-7), 1u);
  EXPECT_EQ(f.ca.GetColorElem(6), 5u);
  f.ca.SetColorElem(0, 99);
  f.ca.SetColorElem(6, 99);
  EXPECT_EQ(f.events, 0);
  EXPECT_EQ(f.Colors(), (std::vector<TColor>{1, 2, 3, 4, 5}));
  f.ca.SetColorElem(3, 99);
  EXPECT_EQ(f.events, 1);
  EXPECT_EQ(f.ca.GetColorElem(3), 99u);
}

TEST(ColorArray, WholeTableOperationsFireOnce) {
  ColorArrayFixture f(5);
  f.ca.MirrorColors();
  EXPECT_EQ(f.Colors(), (std::vector<TColor>{5, 4, 3, 2, 1}));
  f.ca.SetColorElem(1, 0x102030);
  f.ca.SetColorElem(2, 0xFF00FF01);  // a high byte is not part of the colour
  f.events = 0;
  f.ca.ReverseRGB();
  EXPECT_EQ(f.ca.GetColorElem(1), 0x302010u);
  EXPECT_EQ(f.ca.GetColorElem(2), 0x01FF00u);
  f.ca.InvertColors();
  EXPECT_EQ(f.ca.GetColorElem(1), 0xCFDFEFu);
  EXPECT_EQ(f.ca.GetColorElem(3), 0xFCFFFFu);
  f.ca.Fill(0x0000FF);
  EXPECT_EQ(f.Colors(), std::vector<TColor>(5, 0x0000FF));
  EXPECT_EQ(f.events, 3);
}

TEST(ColorArray, BackupAndRestore) {
  ColorArrayFixture f(4);
  f.ca.Backup();
  EXPECT_EQ(f.events, 0);
  f.ca.Fill(7);
  f.ca.Restore();
  EXPECT_EQ(f.Colors(), (std::vector<TColor>{1, 2, 3, 4}));
  EXPECT_EQ(f.events, 2);
}

// ---------------------------------------------------------------- size

TEST(ColorArray, ResizeRejectsNonPositiveSizesAndKeepsEntries) {
  ColorArrayFixture f(3);
  EXPECT_FALSE(f.ca.Resize(0));
  EXPECT_FALSE(f.ca.Resize(-5));
  f.ca.SetSize(0);
  EXPECT_TRUE(f.ca.Resize(3));
  EXPECT_EQ(f.ca.Size(), 3);
  EXPECT_EQ(f.events, 0);

  f.ca.Backup();
  EXPECT_TRUE(f.ca.Resize(5));
  EXPECT_EQ(f.events, 1);
  EXPECT_EQ(f.Colors(), (std::vector<TColor>{1, 2, 3, 0, 0}));
  f.ca.Fill(9);
  f.ca.Restore();  // the backup grew with the table
  EXPECT_EQ(f.Colors(), (std::vector<TColor>{1, 2, 3, 0, 0}));

  f.ca.SetSize(2);
  EXPECT_EQ(f.Colors(), (std::vector<TColor>{1, 2}));
}

// ---------------------------------------------------------------- interpolation

TEST(ColorArray, FillByInterpolation) {
  const TColor kBlack = 0x000000;
  const TColor kWhite = 0xFFFFFF;
  const struct {
    int32_t size;
    int32_t nrQuant;
    std::vector<TColor> expected;
  } cases[] = {
      // Each channel Trunc(255 * f) with f the double nearest to i / 10; the
      // double 0.6 lies below 0.6, so entry 6 truncates 152.99... to 152.
      {10,
       0,
       {0x191919, 0x333333, 0x4C4C4C, 0x666666, 0x7F7F7F, 0x989898, 0xB2B2B2, 0xCCCCCC, 0xE5E5E5, kWhite}},
      // Two bands: positions quantised to 0, 5 and 10.
      {10, 2, {kBlack, kBlack, 0x7F7F7F, 0x7F7F7F, 0x7F7F7F, 0x7F7F7F, 0x7F7F7F, kWhite, kWhite, kWhite}},
      // Quantised positions i / 2 round halves to even: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4.
      {8, 4, {kBlack, 0x3F3F3F, 0x7F7F7F, 0x7F7F7F, 0x7F7F7F, 0xBFBFBF, kWhite, kWhite}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " NrQuant " << c.nrQuant);
    TColorArray ca(nullptr);
    ca.Resize(c.size);
    int events = 0;
    ca.OnChange = [&](rtl::TObject*) { ++events; };
    ca.FillByInterpolation(c.nrQuant, {kBlack, kWhite});
    EXPECT_EQ(ColorsOf(ca), c.expected);
    EXPECT_EQ(events, 1);
  }
}

TEST(ColorArray, FillByInterpolationNeedsTwoAnchors) {
  ColorArrayFixture f(3);
  f.ca.FillByInterpolation(0, {0xFFFFFF});
  f.ca.FillByInterpolation(0, std::span<const TColor>());
  EXPECT_EQ(f.events, 0);
  EXPECT_EQ(f.Colors(), (std::vector<TColor>{1, 2, 3}));
}

TEST(ColorArray, QuantisedFillWithMoreAnchorsThanEntriesStaysInsideTheAnchors) {
  // Entry 1 is quantised to position 0, which lies before the first anchor.
  TColorArray ca(nullptr);
  ca.Resize(2);
  ca.FillByInterpolation(1, ColorArray_Rainbow);
  EXPECT_EQ(ColorsOf(ca), (std::vector<TColor>{ColorArray_Rainbow[0], ColorArray_Rainbow[6]}));
}

// ---------------------------------------------------------------- log transform

TEST(ColorArray, LogTransform) {
  {
    ColorArrayFixture f(10);
    f.ca.LogTransform(0.0);
    EXPECT_EQ(f.Colors(), (std::vector<TColor>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(f.events, 1);
  }
  {
    // Entry i takes entry Round(10 log10 i) + 1, capped at 10.
    ColorArrayFixture f(10);
    f.ca.LogTransform(3.0);  // clamped to 1
    EXPECT_EQ(f.Colors(), (std::vector<TColor>{1, 4, 6, 7, 8, 9, 9, 10, 10, 10}));
  }
  {
    ColorArrayFixture f(1);
    f.ca.LogTransform(1.0);
    EXPECT_EQ(f.Colors(), (std::vector<TColor>{1}));
    EXPECT_EQ(f.events, 1);
  }
}

// ---------------------------------------------------------------- nearest colour

TEST(ColorArray, ColorToIndexFindsTheFirstNearest) {
  TColorArray ca(nullptr);
  ca.Resize(10);
  ca.Fill(0xFFFFFF);
  ca.SetColorElem(5, 0x123456);
  ca.SetColorElem(9, 0x123456);
  double dist = -1;
  EXPECT_EQ(ca.ColorToIndex(0x123456, dist), 5);
  EXPECT_EQ(dist, 0.0);
  ca.Fill(0x000000);
  EXPECT_EQ(ca.ColorToIndex(0xFFFFFF, dist), 1);  // distance 1.0 is not nearer than the start
  EXPECT_EQ(dist, 1.0);
}

// ---------------------------------------------------------------- copying

TEST(ColorArray, CopyFrom) {
  ColorArrayFixture src(10);
  {
    ColorArrayFixture dst(10);
    dst.ca.Fill(0);
    dst.events = 0;
    dst.ca.CopyFrom(&src.ca, 1, 5, 8);  // positions 11 and 12 are skipped
    EXPECT_EQ(dst.Colors(), (std::vector<TColor>{0, 0, 0, 0, 0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(dst.events, 1);
    dst.ca.CopyFrom(&src.ca, 20, 3, -1);  // 3..10 after clamping and ordering
    EXPECT_EQ(dst.Colors(), (std::vector<TColor>{5, 6, 7, 8, 9, 10, 0, 1, 2, 3}));
    dst.ca.CopyFrom(nullptr, 1, 10, 1);
    EXPECT_EQ(dst.events, 2);
  }
  // Within one array the entries are read as they were before the copy.
  src.ca.CopyFrom(&src.ca, 1, 5, 3);
  EXPECT_EQ(src.Colors(), (std::vector<TColor>{1, 2, 1, 2, 3, 4, 5, 8, 9, 10}));
}

TEST(ColorArray, AssignAndIsEqual) {
  ColorArrayFixture src(4);
  src.ca.Backup();
  src.ca.Fill(0xABCDEF);
  TColorArray dst(nullptr);
  int events = 0;
  dst.OnChange = [&](rtl::TObject*) { ++events; };
  EXPECT_FALSE(dst.IsEqual(&src.ca));
  dst.Assign(&src.ca);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(dst.Size(), 4);
  EXPECT_TRUE(dst.IsEqual(&src.ca));
  dst.Restore();  // the backup came along
  EXPECT_EQ(ColorsOf(dst), (std::vector<TColor>{1, 2, 3, 4}));
  EXPECT_FALSE(dst.IsEqual(&src.ca));
  // Backups are not compared.
  src.ca.Restore();
  src.ca.Fill(0);
  src.ca.SetColorElem(1, 1);
  dst.Fill(0);
  dst.SetColorElem(1, 1);
  EXPECT_TRUE(dst.IsEqual(&src.ca));
  EXPECT_FALSE(dst.IsEqual(nullptr));

  rtl::TComponent other(nullptr);
  EXPECT_THROW(dst.Assign(&other), rtl::EConvertError);
  EXPECT_EQ(dst.Size(), 4);
}

// ---------------------------------------------------------------- text file

class ColorArrayFileTest : public orvo_test::TempDirTest {};

TEST_F(ColorArrayFileTest, StoreWritesHeaderAndHexLines) {
  ColorArrayFixture f(12);
  f.ca.SetColorElem(7, 0xFF000005);
  f.ca.SetColorElem(8, 0xABCDEF);
  f.events = 0;
  const std::string file = Path("c.txt");
  ASSERT_TRUE(f.ca.StoreOnFile(10, 5, file));
  EXPECT_EQ(ReadBytes(file),
            "5 10\r\n00000005\r\n00000006\r\nFF000005\r\n00ABCDEF\r\n00000009\r\n0000000A\r\n");
  EXPECT_EQ(f.events, 0);

  const struct {
    int32_t lo, hi;
    std::string expected;
  } ranges[] = {
      {-3, 2, "1 2\r\n00000001\r\n00000002\r\n"},
      {11, 500, "11 12\r\n0000000B\r\n0000000C\r\n"},
      {2000, 3000, "2000 12\r\n"},  // nothing left after clamping
  };
  for (const auto& r : ranges) {
    ASSERT_TRUE(f.ca.StoreOnFile(r.lo, r.hi, file));
    EXPECT_EQ(ReadBytes(file), r.expected) << r.lo << ".." << r.hi;
  }
}

TEST_F(ColorArrayFileTest, StoreReportsFailures) {
  TColorArray ca(nullptr);
  EXPECT_FALSE(ca.StoreOnFile(1, 10, Path("missing/dir/c.txt")));
  EXPECT_FALSE(ca.StoreOnFile(1, 10, Dir()));
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_FALSE(ca.StoreOnFile(1, 1000, "/dev/full"));  // the write fails when the text is handed over
  }

  // A file open for reading cannot be written.
  WriteBytes(Path("r.txt"), "x\r\n");
  rtl::TextFile in;
  rtl::AssignFile(in, Path("r.txt"));
  rtl::Reset(in);
  EXPECT_FALSE(ca.WriteToOpenTextFile(in, 1, 3));
}

TEST_F(ColorArrayFileTest, StoreAndLoadRoundTrip) {
  TColorArray a(nullptr);
  a.SetColorElem(17, 0xFF00000F);
  ASSERT_TRUE(a.StoreOnFile(1, 1000, Path("all.txt")));
  TColorArray b(nullptr);
  b.Fill(0);
  ASSERT_TRUE(b.LoadFromFile(Path("all.txt"), false));
  EXPECT_TRUE(b.IsEqual(&a));
}

TEST_F(ColorArrayFileTest, HeaderBeyondSizeNeedsAdjustSize) {
  const std::string file = Path("big.txt");
  WriteBytes(file, "1 2000\r\n000000FF\r\n00FF0000\r\n");
  {
    ColorArrayFixture f(1000);
    EXPECT_FALSE(f.ca.LoadFromFile(file, false));
    EXPECT_EQ(f.events, 1);
    EXPECT_EQ(f.ca.Size(), 1000);
    EXPECT_EQ(f.ca.GetColorElem(1), 1u);
  }
  {
    ColorArrayFixture f(1000);
    EXPECT_TRUE(f.ca.LoadFromFile(file, true));
    EXPECT_EQ(f.ca.Size(), 2000);
    EXPECT_EQ(f.ca.GetColorElem(1), 0x0000FFu);
    EXPECT_EQ(f.ca.GetColorElem(2), 0xFF0000u);
    // The missing lines read as colour 0, also over the kept entries.
    EXPECT_EQ(f.ca.GetColorElem(3), 0u);
    EXPECT_EQ(f.ca.GetColorElem(1000), 0u);
    EXPECT_EQ(f.ca.GetColorElem(2000), 0u);
    // The resize, one event per stored entry, and the final one.
    EXPECT_EQ(f.events, 1 + 2000 + 1);
  }
}

TEST_F(ColorArrayFileTest, LoadEntriesLineByLine) {
  const struct {
    const char* text;
    bool result;
    std::vector<TColor> expected;  // the five entries afterwards
    int events;
  } cases[] = {
      // A line without hexadecimal digits stores 0; "$" and leading blanks are accepted.
      {"2 4\r\nXYZ\r\n$00FF00\r\n  0A rest\r\n", true, {1, 0, 0xFF00, 0x0A, 5}, 4},
      // Lines end at CR, LF or CR LF.
      {"1 3\n000000AA\r000000BB\r\n000000CC", true, {0xAA, 0xBB, 0xCC, 4, 5}, 4},
      // Entries below 1 consume their lines; the rest of the header line is ignored.
      {"0 2 comment\r\n11\r\n22\r\n33\r\n", true, {0x22, 0x33, 3, 4, 5}, 3},
      // A reversed range reads nothing but still reports the end.
      {"3 2\r\n11\r\n", true, {1, 2, 3, 4, 5}, 1},
      // A range far below 1 ends with the file; the missing lines are zeros.
      {"-2000000000 2\r\n11\r\n", true, {0, 0, 3, 4, 5}, 3},
      // Headers without two integers: nothing happens.
      {"", false, {1, 2, 3, 4, 5}, 0},
      {"7\r\n1\r\n", false, {1, 2, 3, 4, 5}, 0},
      {"1 x\r\n", false, {1, 2, 3, 4, 5}, 0},
      {"1 2.5\r\n", false, {1, 2, 3, 4, 5}, 0},
      {"1 99999999999\r\n", false, {1, 2, 3, 4, 5}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteBytes(Path("in.txt"), c.text);
    ColorArrayFixture f(5);
    EXPECT_EQ(f.ca.LoadFromFile(Path("in.txt"), false), c.result);
    EXPECT_EQ(f.Colors(), c.expected);
    EXPECT_EQ(f.events, c.events);
  }
}

TEST_F(ColorArrayFileTest, ReadingFromAnOpenFileLeavesTheRestOfIt) {
  WriteBytes(Path("two.txt"), "1 2\r\n000000AA\r\n000000BB\r\nnext\r\n");
  rtl::TextFile f;
  rtl::AssignFile(f, Path("two.txt"));
  rtl::Reset(f);
  TColorArray ca(nullptr);
  ca.Resize(2);
  EXPECT_TRUE(ca.ReadFromOpenTextFile(f, false));
  EXPECT_EQ(ColorsOf(ca), (std::vector<TColor>{0xAA, 0xBB}));
  std::string rest;
  rtl::ReadLn(f, rest);
  EXPECT_EQ(rest, "next");
}

TEST_F(ColorArrayFileTest, LoadReportsFailures) {
  ColorArrayFixture f(3);
  EXPECT_FALSE(f.ca.LoadFromFile(Path("nothing.txt"), true));
  EXPECT_FALSE(f.ca.LoadFromFile(Dir(), true));
  rtl::TextFile closed;
  rtl::AssignFile(closed, Path("nothing.txt"));
  EXPECT_FALSE(f.ca.ReadFromOpenTextFile(closed, true));
  EXPECT_EQ(f.events, 0);
  EXPECT_EQ(f.Colors(), (std::vector<TColor>{1, 2, 3}));
}

}  // namespace
