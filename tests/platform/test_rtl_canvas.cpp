/*
 * The tests draw into in-memory bitmaps through a canvas and then check single pixels or count the
 * pixels that are no longer white. New bitmaps start white, so that count equals the painted area.
 * The printer test works on one shared printer object, whose jobs must be begun and ended in
 * pairs.
 */
#include "platform/rtl_canvas.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using rtl::TColor;

constexpr TColor kWhite = 0xFFFFFF;
// The red component sits in the low byte, the reverse of the usual RRGGBB notation.
constexpr TColor kRed = 0x0000FF;

int CountNot(const rtl::TBitmap& b, TColor c) {
  int n = 0;
  for (TColor p : b.Pixels()) n += p != c;
  return n;
}

TEST(MulDiv, RoundsHalfAwayFromZero) {
  EXPECT_EQ(rtl::MulDiv(8, 96, 72), 11);  // 10.67
  EXPECT_EQ(rtl::MulDiv(3, 1, 2), 2);     // 1.5
  EXPECT_EQ(rtl::MulDiv(-3, 1, 2), -2);
  // The exact result is -2.5. Rounding follows the sign of the quotient, even when only the
  // divisor is negative.
  EXPECT_EQ(rtl::MulDiv(5, 1, -2), -3);
  EXPECT_EQ(rtl::MulDiv(INT32_MAX, 2, 2), INT32_MAX);  // no overflow on the way
  EXPECT_EQ(rtl::MulDiv(1, 1, 0), -1);
  EXPECT_EQ(rtl::MulDiv(INT32_MAX, 4, 1), -1);  // does not fit
}

TEST(Bitmap, NewPixelsAreWhiteAndResizeKeepsTheOverlap) {
  rtl::TBitmap b(3, 2);
  EXPECT_EQ(CountNot(b, kWhite), 0);
  b.SetPixel(2, 1, kRed);
  b.SetSize(4, 4);
  EXPECT_EQ(b.Pixel(2, 1), kRed);
  EXPECT_EQ(CountNot(b, kWhite), 1);
  // A negative width is taken as 0, which leaves no pixels whatever the height. Reading outside
  // the bitmap then yields kInvalidColor.
  b.SetSize(-3, 5);
  EXPECT_EQ(b.Width(), 0);
  EXPECT_TRUE(b.Pixels().empty());
  EXPECT_EQ(b.Pixel(0, 0), rtl::kInvalidColor);
}

TEST(Canvas, LineToLeavesOutTheEndPointAndClips) {
  rtl::TBitmap b(10, 10);
  rtl::TCanvas& c = b.Canvas();
  c.Pen().SetColor(kRed);
  c.MoveTo(1, 1);
  c.LineTo(5, 1);
  // Columns 1 to 4 are painted. The pen still moves to the undrawn end point, so a following
  // LineTo would start there without painting it twice.
  EXPECT_EQ(CountNot(b, kWhite), 4);
  EXPECT_EQ(b.Pixel(5, 1), kWhite);
  EXPECT_EQ(c.PenPos(), (rtl::TPoint{5, 1}));
  c.LineTo(5, 1);  // zero length: nothing
  EXPECT_EQ(CountNot(b, kWhite), 4);
  // Lines across the whole coordinate range are clipped (and fast).
  c.MoveTo(INT32_MIN, 3);
  // The width of this line does not fit in 32 bits. After clipping it fills row 3, adding 10
  // pixels to the 4 in row 1.
  c.LineTo(INT32_MAX, 3);
  EXPECT_EQ(CountNot(b, kWhite), 14);
  c.MoveTo(INT32_MIN, INT32_MIN);
  c.LineTo(INT32_MAX, INT32_MAX);  // passes through (0, 0)..(9, 9) up to rounding
  // Of the ten diagonal pixels, (1, 1) and (3, 3) are already red, so 8 are new.
  EXPECT_GE(CountNot(b, kWhite), 14 + 8);
}

TEST(Canvas, RectangleOutlinesWithPenAndFillsWithBrush) {
  rtl::TBitmap b(10, 10);
  rtl::TCanvas& c = b.Canvas();
  c.Pen().SetColor(kRed);
  c.Brush().SetColor(0x00FF00);
  c.Rectangle(1, 1, 5, 4);  // right and bottom exclusive: 4 by 3
  EXPECT_EQ(b.Pixel(1, 1), kRed);
  EXPECT_EQ(b.Pixel(4, 3), kRed);
  EXPECT_EQ(b.Pixel(5, 4), kWhite);
  EXPECT_EQ(b.Pixel(2, 2), 0x00FF00u);
  EXPECT_EQ(CountNot(b, kWhite), 12);
  c.Brush().SetStyle(rtl::bsClear);
  // The outline covers 6 to 8 in both directions, so (7, 7) is the only interior pixel.
  c.Rectangle(6, 6, 9, 9);
  EXPECT_EQ(b.Pixel(7, 7), kWhite);
  c.FillRect({6, 6, 9, 9});  // a clear brush fills nothing
  EXPECT_EQ(b.Pixel(7, 7), kWhite);
}

TEST(Canvas, TextIsRecordedWithItsBox) {
  rtl::TBitmap b(30, 30);
  rtl::TCanvas& c = b.Canvas();
  c.Font().SetHeight(-10);
  EXPECT_EQ(c.TextHeight("AB"), 10);
  // Two characters at height 10 measure 10 across, so the box is 10 by 10 and the pen ends at x =
  // 2 + 10.
  EXPECT_EQ(c.TextWidth("AB"), 10);
  c.Brush().SetColor(kRed);
  c.TextOut(2, 3, "AB");
  EXPECT_EQ(c.LastTextOut().Text, "AB");
  EXPECT_EQ(CountNot(b, kWhite), 100);  // opaque box with a solid brush
  EXPECT_EQ(c.PenPos(), (rtl::TPoint{12, 3}));
}

TEST(StretchDIBits, ScalesByNearestPixel) {
  rtl::TBitmap src(2, 1);
  src.SetPixel(0, 0, kRed);
  const rtl::TDIB dib = rtl::GetDIB(src);
  EXPECT_EQ(dib.Header.Width, 2);
  rtl::TBitmap dst(8, 8);
  // The box is twice the source size in both directions, so the one red pixel becomes a 2 by 2
  // block.
  rtl::StretchDIBits(dst.Canvas(), 0, 0, 4, 2, 0, 0, 2, 1, dib);
  EXPECT_EQ(CountNot(dst, kWhite), 4);  // the left half of the 4 by 2 box
  EXPECT_EQ(dst.Pixel(1, 1), kRed);
  EXPECT_EQ(dst.Pixel(2, 0), kWhite);
}

TEST(Printer, JobCountersAndErrors) {
  rtl::TPrinter& p = rtl::Printer();
  ASSERT_FALSE(p.Printing());
  EXPECT_THROW(p.EndDoc(), rtl::EPrinter);
  // The counters belong to the shared printer and may already be above zero, so the test compares
  // against this starting value.
  const int begun = p.BeginDocCount();
  p.BeginDoc();
  EXPECT_THROW(p.BeginDoc(), rtl::EPrinter);
  EXPECT_THROW(p.Setup(10, 10, 300), rtl::EPrinter);
  p.Canvas().SetPixel(1, 1, kRed);
  p.EndDoc();
  EXPECT_EQ(p.BeginDocCount(), begun + 1);
  EXPECT_EQ(p.EndDocCount(), p.BeginDocCount());
  p.BeginDoc();  // a new job starts on a blank page
  EXPECT_EQ(p.Page().Pixel(1, 1), kWhite);
  p.EndDoc();
  EXPECT_TRUE(p.Canvas().IsPrinterCanvas());
  EXPECT_EQ(p.Canvas().Font().PixelsPerInch(), p.PixelsPerInch());
}

}  // namespace
