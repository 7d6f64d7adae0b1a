/*
 * Draws marks, frames, rectangles and bitmaps on in-memory canvases and on the printer's page,
 * then compares the pixels that were set. Small helpers build the expected shape as a set of
 * offsets from the mark's centre, and Marked turns a painted bitmap into the same form, so one
 * comparison covers a complete shape. Where pixels say too little, the canvas records its calls
 * and the test inspects those. The printer is a shared object, so its fixture opens a job before a
 * test and closes it afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/Orvo_orvobase.h"

namespace {

using namespace orvo;
using rtl::TColor;

constexpr TColor kBkg = 0xFFFFFF;
// The low byte is red and the high byte is blue, the reverse of the usual web notation.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;

using Offsets = std::set<std::pair<int, int>>;

// Offsets from (cx, cy) of the pixels that differ from the background.
Offsets Marked(const rtl::TBitmap& b, int cx, int cy, TColor bkg = kBkg) {
  Offsets s;
  // A pixel painted in the background colour cannot be told from an untouched one, so the drawing
  // colour must differ from bkg.
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != bkg) s.insert({x - cx, y - cy});
  return s;
}

Offsets HLine(int x0, int x1, int y) {  // x0..x1 inclusive
  Offsets s;
  for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) s.insert({x, y});
  return s;
}
// The ends may come in either order: VLine(0, 0, -7) covers the eight pixels from y = -7 to y = 0.
Offsets VLine(int x, int y0, int y1) {
  Offsets s;
  for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) s.insert({x, y});
  return s;
}
// The diagonal from (x0, y0) over n pixels in direction (sx, sy).
Offsets Diag(int x0, int y0, int sx, int sy, int n) {
  // n counts pixels, not steps: Diag(-3, 0, 1, 1, 3) gives (-3, 0), (-2, 1) and (-1, 2) and stops
  // short of (0, 3).
  Offsets s;
  for (int i = 0; i < n; ++i) s.insert({x0 + sx * i, y0 + sy * i});
  return s;
}
Offsets Union(std::initializer_list<Offsets> parts) {
  // Being a set, the result holds a pixel shared by two strokes once, so strokes may cross or
  // share corners freely.
  Offsets s;
  for (const Offsets& p : parts) s.insert(p.begin(), p.end());
  return s;
}
// Decodes a 7 by 7 pattern: rows from y - 3, bit 6 at x - 3.
Offsets FromRows(std::initializer_list<int> rows) {
  Offsets s;
  int j = 0;
  for (int r : rows) {
    // For the fourth row 0x1C has bits 4, 3 and 2 set, so i is 2, 3 and 4, which gives x from -1
    // to 1 at y = 0.
    for (int i = 0; i < 7; ++i)
      if ((r >> (6 - i)) & 1) s.insert({i - 3, j - 3});
    ++j;
  }
  return s;
}

class MarkTest : public ::testing::Test {
 protected:
  static constexpr int kC = 20;  // centre of the 40 by 40 bitmap
  void SetUp() override { bmp_.SetSize(40, 40); }
  Offsets Draw(uint8_t mark) {
    // Going through an empty size discards the previous mark; otherwise the marks drawn in a loop
    // would pile up.
    bmp_.SetSize(0, 0);
    bmp_.SetSize(40, 40);
    bmp_.Canvas().Pen().SetColor(kRed);
    DrawMarkOnCanvas(bmp_.Canvas(), mark, kC, kC);
    return Marked(bmp_, kC, kC);
  }
  // Marked only separates background from painted, so the colour itself needs this second check.
  bool AllRed() const {
    for (TColor c : bmp_.Pixels())
      if (c != kBkg && c != kRed) return false;
    return true;
  }
  rtl::TBitmap bmp_;
};

TEST_F(MarkTest, PatternMarksSetTheirPixels) {
  // The last pattern alternates rows of four dots (0x55) and three dots (0x2A): 4 * 4 + 3 * 3 = 25
  // dots.
  const std::pair<int, Offsets> cases[] = {
      {1, FromRows({0x00, 0x00, 0x08, 0x1C, 0x08, 0x00, 0x00})},
      {2, FromRows({0x00, 0x08, 0x08, 0x3E, 0x08, 0x08, 0x00})},
      {3, FromRows({0x08, 0x08, 0x08, 0x7F, 0x08, 0x08, 0x08})},
      {4, FromRows({0x00, 0x00, 0x14, 0x08, 0x14, 0x00, 0x00})},
      {5, FromRows({0x00, 0x22, 0x14, 0x08, 0x14, 0x22, 0x00})},
      {6, FromRows({0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41})},
      {18, FromRows({0x55, 0x2A, 0x55, 0x2A, 0x55, 0x2A, 0x55})},
  };
  for (const auto& [mark, expected] : cases) {
    EXPECT_EQ(Draw(static_cast<uint8_t>(mark)), expected) << "mark " << mark;
    EXPECT_TRUE(AllRed());
  }
  // Mark 3: the 7-pixel horizontal and vertical arms, 13 pixels.
  EXPECT_EQ(Draw(3), Union({HLine(-3, 3, 0), VLine(0, -3, 3)}));
  // 7 + 7 pixels less the shared centre.
  EXPECT_EQ(Draw(3).size(), 13u);
}

TEST_F(MarkTest, LineAndFilledMarks) {
  // The square reaches a pixels to either side of the centre, so its side is 2a + 1: a = 3 gives 7
  // by 7.
  auto square = [](int a) {
    Offsets s;
    for (int y = -a; y <= a; ++y)
      for (int x = -a; x <= a; ++x) s.insert({x, y});
    return s;
  };
  auto outline = [](int a) {
    return Union({HLine(-a, a, -a), HLine(-a, a, a), VLine(-a, -a, a), VLine(a, -a, a)});
  };
  // Four strokes of three pixels; a stroke starts on one corner and stops just before the next,
  // which gives 12 pixels without overlap.
  const Offsets diamond =
      Union({Diag(-3, 0, 1, 1, 3), Diag(0, 3, 1, -1, 3), Diag(3, 0, -1, -1, 3), Diag(0, -3, -1, 1, 3)});
  // y grows downwards, so marks 20 and 21 spread below the centre and 22 and 23 above it, while
  // the upright of mark 37 rises seven pixels.
  const std::pair<int, Offsets> cases[] = {
      {0, {{0, 0}}},
      {7, square(1)},
      {8, square(2)},
      {9, square(3)},
      {10, outline(1)},
      {11, outline(2)},
      {12, outline(3)},
      {13, Union({diamond, {{0, 0}}})},
      {19, diamond},
      {20, Union({Diag(0, 0, -1, 1, 3), Diag(0, 0, 1, 1, 3)})},
      {21, Union({Diag(0, 0, -1, 1, 4), Diag(0, 0, 1, 1, 4)})},
      {22, Union({Diag(0, 0, -1, -1, 3), Diag(0, 0, 1, -1, 3)})},
      {23, Union({Diag(0, 0, -1, -1, 4), Diag(0, 0, 1, -1, 4)})},
      {37, Union({HLine(-3, 3, 0), VLine(0, 0, -7)})},
      {38, Union({HLine(-3, 3, -2), HLine(-3, 3, 2), VLine(0, -2, 1)})},
      {50, Union({HLine(-4, 4, 0), VLine(0, -4, 4), Diag(-3, -3, 1, 1, 7), Diag(-3, 3, 1, -1, 7)})},
      {51, Union({HLine(-4, 4, 0), VLine(0, -4, 4), HLine(-1, 1, -3), HLine(-1, 1, 3), VLine(-3, -1, 1),
                  VLine(3, -1, 1)})},
      // Off the printer the six lines of mark 25 reach one pixel further.
      {25, Union({Diag(-3, -3, 1, 1, 7), Diag(-3, -2, 1, 1, 6), Diag(-2, -3, 1, 1, 6), Diag(-3, 3, 1, -1, 7),
                  Diag(-3, 2, 1, -1, 6), Diag(-2, 3, 1, -1, 6)})},
  };
  for (const auto& [mark, expected] : cases) {
    EXPECT_EQ(Draw(static_cast<uint8_t>(mark)), expected) << "mark " << mark;
    EXPECT_TRUE(AllRed()) << "mark " << mark;
  }
}

TEST_F(MarkTest, RoundMarksStayInTheirBoxesAndAreSymmetric) {
  struct Case {
    int mark;
    int lo, hi;  // box, right and bottom exclusive
    bool filled;
  };
  const Case cases[] = {
      {16, -2, 3, false}, {17, -3, 4, false}, {24, -3, 4, true},
      {26, -2, 3, true},  {27, -2, 2, false}, {28, -2, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark);
    const Offsets s = Draw(static_cast<uint8_t>(c.mark));
    ASSERT_FALSE(s.empty());
    // For the box from -2 to 3 exclusive this is 0, so x maps to -x. For -2 to 2 it is -1, which
    // pairs -2 with 1 and -1 with 0.
    const int mirror = c.lo + c.hi - 1;  // x -> mirror - x maps the box onto itself
    for (const auto& [x, y] : s) {
      EXPECT_TRUE(x >= c.lo && x < c.hi && y >= c.lo && y < c.hi) << x << "," << y;
      // Left and right, top and bottom, and x exchanged with y: together they require the symmetry
      // of a circle.
      EXPECT_TRUE(s.count({mirror - x, y}) && s.count({x, mirror - y}) && s.count({y, x}));
    }
    // The rim touches all four sides of the box.
    EXPECT_TRUE(s.count({(c.lo + c.hi - 1) / 2, c.lo}));
    // For the 4-pixel box the middle is -1 / 2, which C++ rounds towards zero, so pixel 0 is
    // tested.
    EXPECT_TRUE(s.count({c.lo, (c.lo + c.hi - 1) / 2}));
    // Only a box with an odd side has its middle at (0, 0); in the 4-pixel boxes the middle falls
    // between pixels.
    if (c.hi - c.lo == 5 || c.hi - c.lo == 7) {
      EXPECT_EQ(s.count({0, 0}), c.filled ? 1u : 0u);
    }
  }
  // The open circle is the rim of the filled one.
  const Offsets filled = Draw(24), open = Draw(17);
  // Together with the size comparison below, this makes the open circle a strict part of the
  // filled one.
  for (const auto& p : open) EXPECT_TRUE(filled.count(p));
  EXPECT_LT(open.size(), filled.size());
}

TEST_F(MarkTest, TrianglesAndDiamonds) {
  // An open shape and its filled partner share the same corners. The inside point must be blank in
  // the first and painted in the second.
  struct Case {
    int open, filled;
    std::vector<std::pair<int, int>> corners;
    std::pair<int, int> inside;
  };
  const Case cases[] = {
      {31, 29, {{-2, 0}, {0, 2}, {2, 0}}, {0, 1}},    {32, 30, {{-3, 0}, {0, 3}, {3, 0}}, {0, 1}},
      {33, 34, {{-4, -3}, {0, 4}, {4, -3}}, {0, 0}},  {35, 36, {{-4, 3}, {0, -4}, {4, 3}}, {0, 0}},
      {40, 41, {{3, -2}, {-2, 0}, {3, 2}}, {1, 0}},   {42, 43, {{4, -3}, {-3, 0}, {4, 3}}, {1, 0}},
      {44, 45, {{-3, -2}, {2, 0}, {-3, 2}}, {-1, 0}}, {46, 47, {{-4, -3}, {3, 0}, {-4, 3}}, {-1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    const Offsets open = Draw(static_cast<uint8_t>(c.open));
    const Offsets filled = Draw(static_cast<uint8_t>(c.filled));
    // Start values beyond the corners in the table, so the first corner replaces all four. For
    // marks 31 and 29 the box becomes x from -2 to 2 and y from 0 to 2.
    int x0 = 99, x1 = -99, y0 = 99, y1 = -99;
    for (const auto& [x, y] : c.corners) {
      EXPECT_TRUE(open.count({x, y}));
      EXPECT_TRUE(filled.count({x, y}));
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    for (const auto& p : open) EXPECT_TRUE(filled.count(p));
    // The filled shape may not spill over the box spanned by its corners. The open one is covered
    // too, as it was just shown to be part of the filled one.
    for (const auto& [x, y] : filled) EXPECT_TRUE(x >= x0 && x <= x1 && y >= y0 && y <= y1);
    EXPECT_FALSE(open.count(c.inside));
    EXPECT_TRUE(filled.count(c.inside));
  }
  // Filled diamonds.
  EXPECT_TRUE(Draw(14).count({0, 0}));
  EXPECT_TRUE(Draw(15).count({-3, 0}) && Draw(15).count({1, 1}));
  // A diamond with its tips three pixels from the centre consists of the points where |x| + |y| is
  // at most 3.
  for (const auto& [x, y] : Draw(15)) EXPECT_LE(std::abs(x) + std::abs(y), 3);
}

TEST_F(MarkTest, MarksWithAnOutlineAndCross) {
  // 48 and 49: an open square and a cross over it.
  const Offsets m48 = Draw(48);
  EXPECT_EQ(m48, Union({HLine(-3, 3, -3), HLine(-3, 3, 3), VLine(-3, -3, 3), VLine(3, -3, 3), HLine(-3, 3, 0),
                        VLine(0, -3, 3)}));
  const Offsets m49 = Draw(49);
  // Unlike in mark 48, where the cross ends on the square, its arms here reach 4 and so stand out
  // two pixels beyond the square's edge at 2.
  EXPECT_EQ(m49, Union({HLine(-2, 2, -2), HLine(-2, 2, 2), VLine(-2, -2, 2), VLine(2, -2, 2), HLine(-4, 4, 0),
                        VLine(0, -4, 4)}));
  // 39: an open circle and a cross.
  const Offsets m39 = Draw(39);
  for (const auto& p : Union({HLine(-3, 3, 0), VLine(0, -3, 3)})) EXPECT_TRUE(m39.count(p));
  // Next to the centre but off both arms, so this pixel would be set only if the circle were
  // filled.
  EXPECT_FALSE(m39.count({1, 1}));
}

TEST_F(MarkTest, PointMarksRestoreTheBrushColourAndLeaveItSolid) {
  rtl::TCanvas& c = bmp_.Canvas();
  for (int mark = 0; mark <= 51; ++mark) {
    c.Brush().SetColor(kBlue);
    // Odd marks start with a clear brush and even ones with a solid brush, so the colour has to
    // survive from both starting styles.
    c.Brush().SetStyle(mark % 2 ? rtl::bsClear : rtl::bsSolid);
    c.Pen().SetColor(kRed);
    DrawMarkOnCanvas(c, static_cast<uint8_t>(mark), kC, kC);
    EXPECT_EQ(c.Brush().Color(), kBlue) << mark;
    EXPECT_EQ(c.Pen().Color(), kRed) << mark;
  }
  // Open and filled shapes end with a solid brush.
  for (int mark : {9, 16, 17, 24, 31, 33, 34, 48, 50, 51}) {
    // Set to clear first, so that a solid style afterwards can only come from drawing the mark.
    c.Brush().SetStyle(rtl::bsClear);
    DrawMarkOnCanvas(c, static_cast<uint8_t>(mark), kC, kC);
    EXPECT_EQ(c.Brush().Style(), rtl::bsSolid) << mark;
  }
}

TEST_F(MarkTest, FilledMarkAfterACharacterMarkIsStillFilled) {
  rtl::TCanvas& c = bmp_.Canvas();
  c.Pen().SetColor(kRed);
  // A filled mark has to set the brush style itself; relying on the state it finds would leave the
  // square drawn below hollow.
  DrawMarkOnCanvas(c, 65, 5, 5);  // leaves the brush clear
  ASSERT_EQ(c.Brush().Style(), rtl::bsClear);
  bmp_.SetSize(0, 0);
  bmp_.SetSize(40, 40);
  DrawMarkOnCanvas(c, 9, kC, kC);
  Offsets square;
  for (int y = -3; y <= 3; ++y)
    for (int x = -3; x <= 3; ++x) square.insert({x, y});
  EXPECT_EQ(Marked(bmp_, kC, kC), square);
}

TEST_F(MarkTest, CharacterMarks) {
  rtl::TCanvas& c = bmp_.Canvas();
  c.SetRecording(true);
  struct Case {
    int mark;
    std::string text;
  };
  // 200 to 209 stand for the digits "0" to "9", so 203 gives 203 - 200 = 3. The neighbours 199 and
  // 210 are drawn as the character with that code, as are 65 and 52.
  const Case cases[] = {{203, "3"}, {200, "0"},    {209, "9"},    {65, "A"},
                        {52, "4"},  {210, "\xD2"}, {255, "\xFF"}, {199, "\xC7"}};
  for (const Case& k : cases) {
    // Drops the previous mark's record, so that Calls()[0] belongs to the mark drawn below.
    c.ClearCalls();
    c.Pen().SetColor(kRed);
    c.Font().SetColor(kBlue);
    c.Brush().SetStyle(rtl::bsSolid);
    const std::vector<TColor> before = bmp_.Pixels();
    DrawMarkOnCanvas(c, static_cast<uint8_t>(k.mark), kC, kC);
    ASSERT_EQ(c.Calls().size(), 1u) << k.mark;
    const rtl::TCanvasCall& call = c.Calls()[0];
    EXPECT_EQ(call.Kind, rtl::ccTextOut);
    EXPECT_EQ(call.Text, k.text);
    EXPECT_EQ(call.FontColor, kRed);
    EXPECT_EQ(call.BrushStyle, rtl::bsClear);
    // The halves are whole-number divisions, so a text 7 pixels wide would start 3 pixels left of
    // the centre.
    const int w = c.TextWidth(k.text), h = c.TextHeight(k.text);
    EXPECT_EQ(call.Points[0], (rtl::TPoint{kC - w / 2, kC - h / 2}));
    // The font colour stays at the pen colour and the brush stays clear.
    EXPECT_EQ(c.Font().Color(), kRed);
    EXPECT_EQ(c.Brush().Style(), rtl::bsClear);
    // With a clear brush the text box is not painted.
    EXPECT_EQ(bmp_.Pixels(), before);
  }
}

TEST_F(MarkTest, MarksFarOutsideTheBitmapDrawNothing) {
  rtl::TCanvas& c = bmp_.Canvas();
  c.Pen().SetColor(kRed);
  const std::vector<TColor> before = bmp_.Pixels();
  // The extreme centres catch wrap-around: INT32_MAX plus an offset of 3 must not end up on the
  // bitmap. The mixed pairs have one coordinate within range, which alone must not draw anything.
  const std::pair<int32_t, int32_t> centres[] = {
      {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {INT32_MAX, 20}, {20, INT32_MIN}, {-100, 20}};
  for (const auto& [x, y] : centres)
    for (int mark = 0; mark <= 255; ++mark) DrawMarkOnCanvas(c, static_cast<uint8_t>(mark), x, y);
  EXPECT_EQ(bmp_.Pixels(), before);
  // At a corner only the part on the bitmap is drawn.
  DrawMarkOnCanvas(c, 9, 0, 0);
  // Mark 9 covers -3 to 3 in both directions. With its centre on pixel (0, 0) only 0 to 3 remains,
  // so 4 * 4 = 16 pixels.
  EXPECT_EQ(Marked(bmp_, 0, 0).size(), 16u);
}

// ---- the printer's canvas ----

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { rtl::Printer().BeginDoc(); }
  void TearDown() override {
    rtl::Printer().EndDoc();
    // The canvas outlives the test, so recording and recorded calls must not carry over into the
    // next one.
    rtl::Printer().Canvas().SetRecording(false);
    rtl::Printer().Canvas().ClearCalls();
  }
  static Offsets DrawOnPrinter(uint8_t mark) {
    // Replaces the job SetUp opened. One job is open again on return, which is what TearDown
    // expects to close.
    rtl::Printer().EndDoc();
    rtl::Printer().BeginDoc();  // a blank page
    rtl::TCanvas& c = rtl::Printer().Canvas();
    c.Pen().SetColor(kRed);
    DrawMarkOnCanvas(c, mark, 50, 50);
    return Marked(rtl::Printer().Page(), 50, 50);
  }
};

TEST_F(PrinterTest, PatternMarksAreDrawnWithLines) {
  rtl::TCanvas& c = rtl::Printer().Canvas();
  ASSERT_TRUE(c.IsPrinterCanvas());
  // Mark 3: two lines of 8 pixels each, the end points left out.
  EXPECT_EQ(DrawOnPrinter(3), Union({HLine(-4, 3, 0), VLine(0, -4, 3)}));
  // A line drawn from -2 to 2 leaves out its end point, so it covers -2 to 1: four pixels, against
  // three for the same mark on a bitmap.
  EXPECT_EQ(DrawOnPrinter(1), Union({HLine(-2, 1, 0), VLine(0, -2, 1)}));
  // The diagonals run from -4 towards 4 and stop at 3, hence eight pixels each.
  EXPECT_EQ(DrawOnPrinter(6), Union({Diag(-4, -4, 1, 1, 8), Diag(-4, 4, 1, -1, 8)}));
  EXPECT_EQ(DrawOnPrinter(4), Union({Diag(-2, -2, 1, 1, 4), Diag(-2, 2, 1, -1, 4)}));
  c.SetRecording(true);
  c.ClearCalls();
  DrawMarkOnCanvas(c, 2, 50, 50);
  int lines = 0;
  // The comparison adds 0 or 1, so this counts the line calls among the recorded ones.
  for (const rtl::TCanvasCall& call : c.Calls()) lines += call.Kind == rtl::ccLineTo;
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(c.Calls().size(), 4u);  // two moves, two lines, no single pixels
}

TEST_F(PrinterTest, CheckerboardAndDiagonalLinesOnThePrinter) {
  // The checkerboard shows the same 25 dots as on a bitmap.
  EXPECT_EQ(DrawOnPrinter(18), FromRows({0x55, 0x2A, 0x55, 0x2A, 0x55, 0x2A, 0x55}));
  EXPECT_EQ(DrawOnPrinter(25), Union({Diag(-3, -3, 1, 1, 6), Diag(-3, -2, 1, 1, 5), Diag(-2, -3, 1, 1, 5),
                                      Diag(-3, 3, 1, -1, 6), Diag(-3, 2, 1, -1, 5), Diag(-2, 3, 1, -1, 5)}));
}

TEST_F(PrinterTest, PrintBitmapCopiesPixelForPixel) {
  rtl::TBitmap b(3, 2);
  // Six different colours with unequal bytes, so swapped rows, columns or colour channels would
  // show up.
  const TColor colours[2][3] = {{0x010203, 0x040506, 0x070809}, {0x0A0B0C, 0x0D0E0F, 0x101112}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) b.SetPixel(x, y, colours[y][x]);
  rtl::TPrinter& p = rtl::Printer();
  // Noted beforehand, since SetUp has already opened a job; the test asks for no change, not for
  // particular counts.
  const int begun = p.BeginDocCount(), ended = p.EndDocCount();
  p.Canvas().SetRecording(true);
  PrintBitmap(b, 10, 20);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(p.Page().Pixel(10 + x, 20 + y), colours[y][x]);
  // The loop above checks the six target pixels; the count shows that nothing else on the page was
  // touched.
  EXPECT_EQ(Marked(p.Page(), 10, 20).size(), 6u);
  // One stretch with equal source and destination sizes.
  ASSERT_EQ(p.Canvas().Calls().size(), 1u);
  const rtl::TCanvasCall& call = p.Canvas().Calls()[0];
  EXPECT_EQ(call.Kind, rtl::ccStretchDIBits);
  // In order: position on the page, size on the page, position in the bitmap, size in the bitmap.
  EXPECT_EQ(call.Points, (std::vector<rtl::TPoint>{{10, 20}, {3, 2}, {0, 0}, {3, 2}}));
  // The job is the caller's.
  EXPECT_EQ(p.BeginDocCount(), begun);
  EXPECT_EQ(p.EndDocCount(), ended);
  EXPECT_TRUE(p.Printing());
}

TEST_F(PrinterTest, PrintBitmapClipsAtThePageEdge) {
  rtl::TBitmap b(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) b.SetPixel(x, y, kRed);
  rtl::TPrinter& p = rtl::Printer();
  // Of the four columns only the first lies on the page, and of the rows -2 to 1 only 0 and 1,
  // which leaves two red pixels.
  PrintBitmap(b, p.PageWidth() - 1, -2);
  EXPECT_EQ(Marked(p.Page(), 0, 0), (Offsets{{p.PageWidth() - 1, 0}, {p.PageWidth() - 1, 1}}));
  rtl::TBitmap empty;
  PrintBitmap(empty, 5, 5);  // nothing to copy
  // Still the two pixels from the clipped print, so the empty bitmap neither painted nor raised.
  EXPECT_EQ(Marked(p.Page(), 0, 0).size(), 2u);
}

// ---- bitmaps of marks ----

TEST(CreateMarkAsBitmap, SideIsTwiceTheClampedSizePlusSeven) {
  // Size 10 gives 2 * 10 + 7 = 27. Values are limited to 0 to 255 before doubling, so 300 and
  // INT32_MAX both give 517 and the largest input cannot overflow.
  const std::pair<int32_t, int32_t> cases[] = {{-5, 7},    {0, 7},     {1, 9},         {10, 27},
                                               {255, 517}, {300, 517}, {INT32_MIN, 7}, {INT32_MAX, 517}};
  for (const auto& [size, side] : cases) {
    const auto b = CreateMarkAsBitmap(0, kRed, kBlue, size);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Width(), side) << size;
    EXPECT_EQ(b->Height(), side) << size;
    // Background everywhere but the centre pixel of mark 0.
    const int c = (side - 1) / 2;
    // The side is odd, so there is a single middle pixel: for side 27 it is 13.
    EXPECT_EQ(Marked(*b, c, c, kBlue), (Offsets{{0, 0}})) << size;
    EXPECT_EQ(b->Pixel(c, c), kRed);
  }
}

TEST(CreateMarkAsBitmap, MarkKeepsItsSizeAndSitsInTheCentre) {
  const auto b = CreateMarkAsBitmap(9, kRed, kBlue, 2);
  ASSERT_EQ(b->Width(), 11);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 11; ++x) {
      // The side is 2 * 2 + 7 = 11 and the centre 5. Mark 9 reaches three pixels each way, so it
      // fills 2 to 8 whatever the bitmap's size.
      const bool in = x >= 2 && x <= 8 && y >= 2 && y <= 8;
      EXPECT_EQ(b->Pixel(x, y), in ? kRed : kBlue) << x << "," << y;
    }
  // Size 0: the 7 by 7 pattern of mark 6 fills the bitmap's diagonals.
  const auto d = CreateMarkAsBitmap(6, kRed, kBlue, 0);
  EXPECT_EQ(Marked(*d, 3, 3, kBlue), FromRows({0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41}));
}

// ---- rectangles and frames ----

TEST(DrawRectangle, OutlinesTheClosedRectangle) {
  rtl::TBitmap b(20, 20);
  b.Canvas().Pen().SetColor(kRed);
  DrawRectangle(b.Canvas(), 2, 3, 8, 6);
  EXPECT_EQ(Marked(b, 0, 0), Union({HLine(2, 8, 3), HLine(2, 8, 6), VLine(2, 3, 6), VLine(8, 3, 6)}));
  // The outline closes where it began, so the pen is left at the first corner.
  EXPECT_EQ(b.Canvas().PenPos(), (rtl::TPoint{2, 3}));
}

class FrameTest : public ::testing::Test {
 protected:
  // Five distinct values, so a pixel's colour tells which argument it was painted with. None
  // equals the white background, which keeps Marked usable.
  static constexpr TColor kHighlight = 0x000011, kLight = 0x000022, kShadow = 0x000033, kDark = 0x000044,
                          kFrame = 0x000055;
  // R and B lie on the frame themselves: the rims expected below include column 14 and row 11.
  static constexpr int L = 4, T = 3, R = 14, B = 11;
  void Frame(TFrameStyle style) {
    b_.SetSize(0, 0);
    b_.SetSize(20, 20);
    DrawFrame(b_.Canvas(), style, L, T, R, B, kHighlight, kLight, kShadow, kDark, kFrame);
  }
  rtl::TBitmap b_;
};

TEST_F(FrameTest, NoneDrawsNothing) {
  b_.SetSize(20, 20);
  b_.Canvas().SetRecording(true);
  // Neither the default nor a frame colour, so a pen change made by a style that draws nothing
  // would be noticed.
  b_.Canvas().Pen().SetColor(kRed);
  DrawFrame(b_.Canvas(), fsNone, L, T, R, B, kHighlight, kLight, kShadow, kDark, kFrame);
  EXPECT_TRUE(Marked(b_, 0, 0).empty());
  EXPECT_TRUE(b_.Canvas().Calls().empty());
  EXPECT_EQ(b_.Canvas().Pen().Color(), kRed);
  // A number that matches no style is handled like fsNone: no calls and no error.
  DrawFrame(b_.Canvas(), static_cast<TFrameStyle>(17), L, T, R, B, kHighlight, kLight, kShadow, kDark,
            kFrame);
  EXPECT_TRUE(b_.Canvas().Calls().empty());
}

TEST_F(FrameTest, SimpleUsesTheFrameColourOnly) {
  Frame(fsSimple);
  const Offsets rim = Union({HLine(L, R, T), HLine(L, R, B), VLine(L, T, B), VLine(R, T, B)});
  EXPECT_EQ(Marked(b_, 0, 0), rim);
  for (const auto& [x, y] : rim) EXPECT_EQ(b_.Pixel(x, y), kFrame);
}

TEST_F(FrameTest, ThreeDimensionalStylesColourEachEdge) {
  struct Case {
    TFrameStyle style;
    // The top and left edges share one colour and the bottom and right edges another, once for the
    // outer rim and once for the rim one pixel further in.
    TColor outerTL, outerBR, innerTL, innerBR;
  };
  // Embossed and engraved use the same two colours, exchanged between the rims: embossed has the
  // highlight outside at the top left, engraved has it inside.
  const Case cases[] = {
      {fsLowered, kShadow, kHighlight, kDark, kLight},
      {fsRaised, kHighlight, kDark, kLight, kShadow},
      {fsEmbossed, kHighlight, kShadow, kShadow, kHighlight},
      {fsEngraved, kShadow, kHighlight, kHighlight, kShadow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.style));
    Frame(c.style);
    struct Px {
      int x, y;
      TColor colour;
    };
    const Px expected[] = {
        // outer top-left edges, including the top-right corner
        {L, T, c.outerTL},
        {L, T + 4, c.outerTL},
        {L + 5, T, c.outerTL},
        {R, T, c.outerTL},
        // outer bottom-right edges, including the bottom-left corner drawn last
        {R, T + 1, c.outerBR},
        {R, T + 4, c.outerBR},
        {R, B, c.outerBR},
        {L + 5, B, c.outerBR},
        {L, B, c.outerBR},
        // inner top-left
        {L + 1, T + 1, c.innerTL},
        {L + 1, T + 4, c.innerTL},
        {R - 1, T + 1, c.innerTL},
        // inner bottom-right, including its bottom-left corner
        {R - 1, T + 2, c.innerBR},
        {R - 1, B - 1, c.innerBR},
        {L + 5, B - 1, c.innerBR},
        {L + 1, B - 1, c.innerBR},
        // untouched: inside, and the end points left out
        {L + 2, T + 2, kBkg},
        {R - 2, B - 2, kBkg},
        {R + 1, T, kBkg},
        {L - 1, B, kBkg},
        {R, T + 1 - 2, kBkg},
    };
    // With fsLowered, the top-right corner (14, 3) shows kShadow and the bottom-left corner (4,
    // 11) shows kHighlight. Drawing the edges in another order would change these shared corners.
    for (const Px& p : expected) EXPECT_EQ(b_.Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    // Nothing but the two rims.
    for (const auto& [x, y] : Marked(b_, 0, 0))
      EXPECT_TRUE(x == L || x == R || y == T || y == B || x == L + 1 || x == R - 1 || y == T + 1 ||
                  y == B - 1)
          << x << "," << y;
  }
}

// ---- fonts ----

TEST(SetCanvasFontSizeScaled, HeightAtScreenResolution) {
  rtl::TBitmap b(1, 1);
  rtl::TFont& f = b.Canvas().Font();
  // The size check below relies on this: height 13 gives 13 * 72 / 96 = 9.75, which rounds back to
  // 10 only at 96 pixels per inch.
  ASSERT_EQ(f.PixelsPerInch(), rtl::Screen().PixelsPerInch());
  SetCanvasFontSizeScaled(b.Canvas(), 10);
  EXPECT_EQ(f.Height(), -13);  // 10 pt at 96 pixels per inch: 13.33 pixels
  EXPECT_EQ(f.Size(), 10);

  // A font at another resolution gets the screen's height and keeps its own resolution.
  f.SetPixelsPerInch(300);
  SetCanvasFontSizeScaled(b.Canvas(), 12);
  EXPECT_EQ(f.Height(), -16);  // 12 * 96 / 72
  EXPECT_EQ(f.PixelsPerInch(), 300);
  f.SetSize(12);
  EXPECT_EQ(f.Height(), -50);  // unscaled: 12 * 300 / 72

  rtl::TScreen& screen = rtl::Screen();
  // The screen object is shared, so its resolution is put back at the end. The checks in between
  // do not leave the test early, so the last line is reached.
  const int32_t saved = screen.PixelsPerInch();
  screen.SetPixelsPerInch(120);
  // Font and screen now differ the other way round. Computing from the font's own 96 would give
  // -13 instead of the expected -17.
  f.SetPixelsPerInch(96);
  SetCanvasFontSizeScaled(b.Canvas(), 10);
  EXPECT_EQ(f.Height(), -17);  // 10 * 120 / 72 = 16.67
  EXPECT_EQ(f.PixelsPerInch(), 96);
  screen.SetPixelsPerInch(saved);
}

TEST(SetCanvasFontSizeScaled, PrinterCanvasKeepsItsResolution) {
  rtl::TCanvas& c = rtl::Printer().Canvas();
  const int32_t ppi = c.Font().PixelsPerInch();
  // If both resolutions were equal, the test could not tell which of them the height was computed
  // from.
  ASSERT_NE(ppi, rtl::Screen().PixelsPerInch());
  SetCanvasFontSizeScaled(c, 8);
  EXPECT_EQ(c.Font().Height(), -11);  // 8 * 96 / 72 = 10.67
  EXPECT_EQ(c.Font().PixelsPerInch(), ppi);
}

TEST(FontIsTrueType, ByInstalledFontKind) {
  EXPECT_TRUE(FontIsTrueType("Arial"));
  // The installed name is found regardless of upper and lower case.
  EXPECT_TRUE(FontIsTrueType("times new roman"));
  EXPECT_FALSE(FontIsTrueType("MS Sans Serif"));
  EXPECT_FALSE(FontIsTrueType("Courier"));
  // The second argument marks the font as TrueType, so the answer comes from the list of installed
  // fonts and not from fixed names.
  rtl::Screen().AddFont("Orvo Test Face", true);
  EXPECT_TRUE(FontIsTrueType("Orvo Test Face"));
}

TEST(FontIsTrueType, FontThatIsNotInstalledRaises) {
  // An empty name counts as not installed and does not fall back to a default font.
  for (const char* name : {"No Such Font", ""}) {
    try {
      FontIsTrueType(name);
      // Unlike FAIL, this does not leave the test, so the second name is still tried.
      ADD_FAILURE() << "no exception for " << name;
    } catch (const EOrvoError& e) {
      // The name is appended as given; for the empty one the message ends with the colon and a
      // blank.
      EXPECT_EQ(std::string(e.what()), std::string("FontIsTrueType: font is not installed: ") + name);
    }
  }
}

}  // namespace
