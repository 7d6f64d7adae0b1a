// Canvas routines: point and character marks, a mark as a bitmap,
// rectangles and three-dimensional frames, printing a bitmap, screen-scaled
// font sizes and the TrueType test.
#include <algorithm>
#include <limits>
#include <string>

#include "base/Orvo_orvobase.h"

namespace orvo {

namespace {

using rtl::TCanvas;
using rtl::TColor;
using rtl::TPoint;

// The 7 by 7 patterns of marks 1..6 and 18: rows from the top (y - 3), bit 6
// the leftmost pixel (x - 3).
struct Pattern {
  uint8_t mark;
  uint8_t rows[7];
};
constexpr Pattern kPatterns[] = {
    {1, {0x00, 0x00, 0x08, 0x1C, 0x08, 0x00, 0x00}},  {2, {0x00, 0x08, 0x08, 0x3E, 0x08, 0x08, 0x00}},
    {3, {0x08, 0x08, 0x08, 0x7F, 0x08, 0x08, 0x08}},  {4, {0x00, 0x00, 0x14, 0x08, 0x14, 0x00, 0x00}},
    {5, {0x00, 0x22, 0x14, 0x08, 0x14, 0x22, 0x00}},  {6, {0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41}},
    {18, {0x55, 0x2A, 0x55, 0x2A, 0x55, 0x2A, 0x55}},
};

// Draws one mark with its offsets relative to the centre. Coordinates
// saturate at the 32-bit limits, so a centre far outside any bitmap gives
// far-away (clipped) drawing rather than an overflow.
class MarkPainter {
 public:
  MarkPainter(TCanvas& canvas, int32_t x, int32_t y) : c_(canvas), x_(x), y_(y) {}

  TPoint P(int32_t dx, int32_t dy) const noexcept { return TPoint{Add(x_, dx), Add(y_, dy)}; }

  void Pixel(int32_t dx, int32_t dy) {
    const TPoint p = P(dx, dy);
    c_.SetPixel(p.x, p.y, c_.Pen().Color());
  }
  void Line(int32_t dx0, int32_t dy0, int32_t dx1, int32_t dy1) {
    const TPoint a = P(dx0, dy0), b = P(dx1, dy1);
    c_.MoveTo(a.x, a.y);
    c_.LineTo(b.x, b.y);
  }
  // A polyline through the points, each relative to the centre.
  void Path(std::initializer_list<TPoint> offsets) {
    bool first = true;
    for (const TPoint& o : offsets) {
      const TPoint p = P(o.x, o.y);
      if (first)
        c_.MoveTo(p.x, p.y);
      else
        c_.LineTo(p.x, p.y);
      first = false;
    }
  }
  void Rect(int32_t l, int32_t t, int32_t r, int32_t b) {
    const TPoint a = P(l, t), z = P(r, b);
    c_.Rectangle(a.x, a.y, z.x, z.y);
  }
  void Ell(int32_t l, int32_t t, int32_t r, int32_t b) {
    const TPoint a = P(l, t), z = P(r, b);
    c_.Ellipse(a.x, a.y, z.x, z.y);
  }
  void Poly(std::initializer_list<TPoint> offsets) {
    TPoint pts[4];
    std::size_t n = 0;
    for (const TPoint& o : offsets)
      if (n < std::size(pts)) pts[n++] = P(o.x, o.y);
    c_.Polygon(std::span<const TPoint>(pts, n));
  }

  // A filled shape: brush in the pen colour. The brush is made solid as well,
  // so that a clear brush left by a character mark does not leave the shape hollow.
  template <class Draw>
  void Filled(Draw draw) {
    c_.Brush().SetColor(c_.Pen().Color());
    c_.Brush().SetStyle(rtl::bsSolid);
    draw();
  }
  // An open shape: drawn with a clear brush, which is solid again afterwards.
  template <class Draw>
  void Open(Draw draw) {
    c_.Brush().SetStyle(rtl::bsClear);
    draw();
    c_.Brush().SetStyle(rtl::bsSolid);
  }

 private:
  static int32_t Add(int32_t v, int32_t d) noexcept {
    const int64_t s = int64_t{v} + d;
    return static_cast<int32_t>(
        std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }

  TCanvas& c_;
  int32_t x_;
  int32_t y_;
};

void DrawPattern(MarkPainter& m, const uint8_t (&rows)[7]) {
  for (int32_t j = 0; j < 7; ++j)
    for (int32_t i = 0; i < 7; ++i)
      if ((rows[j] >> (6 - i)) & 1u) m.Pixel(i - 3, j - 3);
}

void DrawCharacterMark(TCanvas& canvas, uint8_t mark, int32_t x, int32_t y) {
  const char ch =
      mark >= 200 && mark <= 209 ? static_cast<char>('0' + (mark - 200)) : static_cast<char>(mark);
  const std::string text(1, ch);
  canvas.Font().SetColor(canvas.Pen().Color());
  canvas.Brush().SetStyle(rtl::bsClear);
  const int64_t w = canvas.TextWidth(text);
  const int64_t h = canvas.TextHeight(text);
  const int64_t left = int64_t{x} - w / 2;
  const int64_t top = int64_t{y} - h / 2;
  auto clamp = [](int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  };
  canvas.TextOut(clamp(left), clamp(top), text);
}

void DrawPointMark(TCanvas& canvas, uint8_t mark, int32_t x, int32_t y) {
  MarkPainter m(canvas, x, y);
  const bool printer = canvas.IsPrinterCanvas();
  if (!printer) {
    for (const Pattern& p : kPatterns)
      if (p.mark == mark) {
        DrawPattern(m, p.rows);
        return;
      }
  }
  switch (mark) {
    case 0:
      m.Pixel(0, 0);
      break;
    case 1:
    case 2:
    case 3: {  // printer only: plus
      const int32_t a = mark + 1;
      m.Line(-a, 0, a, 0);
      m.Line(0, -a, 0, a);
      break;
    }
    case 4:
    case 5:
    case 6: {  // printer only: diagonal cross
      const int32_t a = mark - 2;
      m.Line(-a, -a, a, a);
      m.Line(-a, a, a, -a);
      break;
    }
    case 7:
    case 8:
    case 9: {
      const int32_t a = mark - 6;
      m.Filled([&] { m.Rect(-a, -a, a + 1, a + 1); });
      break;
    }
    case 10:
    case 11:
    case 12: {
      const int32_t a = mark - 9;
      m.Path({{-a, -a}, {-a, a}, {a, a}, {a, -a}, {-a, -a}});
      break;
    }
    case 13:
      m.Path({{-3, 0}, {0, 3}, {3, 0}, {0, -3}, {-3, 0}});
      m.Pixel(0, 0);
      break;
    case 14:
    case 15: {
      const int32_t a = mark - 12;
      m.Filled([&] { m.Poly({{-a, 0}, {0, a}, {a, 0}, {0, -a}}); });
      break;
    }
    case 16:
      m.Open([&] { m.Ell(-2, -2, 3, 3); });
      break;
    case 17:
      m.Open([&] { m.Ell(-3, -3, 4, 4); });
      break;
    case 18:  // printer only: checkerboard dots
      // A line that ends where it starts draws nothing, so each dot is a
      // line of one pixel to its right neighbour.
      for (int32_t i = 1; i <= 7; ++i)
        for (int32_t j = 1; j <= 7; ++j)
          if ((i - j) % 2 == 0) m.Line(i - 4, j - 4, i - 3, j - 4);
      break;
    case 19:
      m.Path({{-3, 0}, {0, 3}, {3, 0}, {0, -3}, {-3, 0}});
      break;
    case 20:
    case 21: {
      const int32_t a = mark - 17;
      m.Line(0, 0, -a, a);
      m.Line(0, 0, a, a);
      break;
    }
    case 22:
    case 23: {
      const int32_t a = mark - 19;
      m.Line(0, 0, -a, -a);
      m.Line(0, 0, a, -a);
      break;
    }
    case 24:
      m.Filled([&] { m.Ell(-3, -3, 4, 4); });
      break;
    case 25: {
      // Other canvases take each end one pixel further, so that the end
      // point the line leaves out is the one past the mark.
      const int32_t e = printer ? 0 : 1;
      m.Line(-3, -3, 3 + e, 3 + e);
      m.Line(-3, -2, 2 + e, 3 + e);
      m.Line(-2, -3, 3 + e, 2 + e);
      m.Line(-3, 3, 3 + e, -3 - e);
      m.Line(-3, 2, 2 + e, -3 - e);
      m.Line(-2, 3, 3 + e, -2 - e);
      break;
    }
    case 26:
      m.Filled([&] { m.Ell(-2, -2, 3, 3); });
      break;
    case 27:
      m.Open([&] { m.Ell(-2, -2, 2, 2); });
      break;
    case 28:
      m.Filled([&] { m.Ell(-2, -2, 2, 2); });
      break;
    case 29:
    case 30: {
      const int32_t a = mark - 27;
      m.Filled([&] { m.Poly({{-a, 0}, {0, a}, {a, 0}}); });
      break;
    }
    case 31:
    case 32: {
      const int32_t a = mark - 29;
      m.Open([&] { m.Poly({{-a, 0}, {0, a}, {a, 0}}); });
      break;
    }
    case 33:
      m.Open([&] { m.Poly({{-4, -3}, {0, 4}, {4, -3}}); });
      break;
    case 34:
      m.Filled([&] { m.Poly({{-4, -3}, {0, 4}, {4, -3}}); });
      break;
    case 35:
      m.Open([&] { m.Poly({{-4, 3}, {0, -4}, {4, 3}}); });
      break;
    case 36:
      m.Filled([&] { m.Poly({{-4, 3}, {0, -4}, {4, 3}}); });
      break;
    case 37:
      m.Line(-3, 0, 4, 0);
      m.Line(0, 0, 0, -8);
      break;
    case 38:
      m.Line(-3, -2, 4, -2);
      m.Line(-3, 2, 4, 2);
      m.Line(0, -2, 0, 2);
      break;
    case 39:
      m.Open([&] { m.Ell(-3, -3, 4, 4); });
      m.Line(-3, 0, 4, 0);
      m.Line(0, -3, 0, 4);
      break;
    case 40:
      m.Open([&] { m.Poly({{3, -2}, {-2, 0}, {3, 2}}); });
      break;
    case 41:
      m.Filled([&] { m.Poly({{3, -2}, {-2, 0}, {3, 2}}); });
      break;
    case 42:
      m.Open([&] { m.Poly({{4, -3}, {-3, 0}, {4, 3}}); });
      break;
    case 43:
      m.Filled([&] { m.Poly({{4, -3}, {-3, 0}, {4, 3}}); });
      break;
    case 44:
      m.Open([&] { m.Poly({{-3, -2}, {2, 0}, {-3, 2}}); });
      break;
    case 45:
      m.Filled([&] { m.Poly({{-3, -2}, {2, 0}, {-3, 2}}); });
      break;
    case 46:
      m.Open([&] { m.Poly({{-4, -3}, {3, 0}, {-4, 3}}); });
      break;
    case 47:
      m.Filled([&] { m.Poly({{-4, -3}, {3, 0}, {-4, 3}}); });
      break;
    case 48:
      m.Open([&] { m.Rect(-3, -3, 4, 4); });
      m.Line(-3, 0, 4, 0);
      m.Line(0, -3, 0, 4);
      break;
    case 49:
      m.Open([&] { m.Rect(-2, -2, 3, 3); });
      m.Line(-4, 0, 5, 0);
      m.Line(0, -4, 0, 5);
      break;
    case 50:
      canvas.Brush().SetStyle(rtl::bsSolid);
      m.Line(-4, 0, 5, 0);
      m.Line(0, -4, 0, 5);
      m.Line(-3, -3, 4, 4);
      m.Line(-3, 3, 4, -4);
      break;
    case 51:
      canvas.Brush().SetStyle(rtl::bsSolid);
      m.Line(-4, 0, 5, 0);
      m.Line(0, -4, 0, 5);
      m.Line(-1, -3, 2, -3);
      m.Line(-1, 3, 2, 3);
      m.Line(-3, -1, -3, 2);
      m.Line(3, -1, 3, 2);
      break;
    default:
      break;
  }
}

}  // namespace

void DrawMarkOnCanvas(rtl::TCanvas& Canvas, uint8_t Mark, int32_t X, int32_t Y) {
  if (Mark >= 52) {
    DrawCharacterMark(Canvas, Mark, X, Y);
    return;
  }
  const TColor brush = Canvas.Brush().Color();
  DrawPointMark(Canvas, Mark, X, Y);
  Canvas.Brush().SetColor(brush);
}

std::unique_ptr<rtl::TBitmap> CreateMarkAsBitmap(uint8_t Mark, rtl::TColor MarkColor, rtl::TColor BkgColor,
                                                 int32_t Size) {
  const int32_t s = std::clamp<int32_t>(Size, 0, 255);
  const int32_t side = 2 * s + 7;
  auto bitmap = std::make_unique<rtl::TBitmap>();
  bitmap->SetSize(side, side);
  TCanvas& c = bitmap->Canvas();
  c.Pen().SetColor(BkgColor);
  c.Brush().SetColor(BkgColor);
  c.Brush().SetStyle(rtl::bsSolid);
  c.Rectangle(0, 0, side, side);
  c.Pen().SetColor(MarkColor);
  DrawMarkOnCanvas(c, Mark, s + 3, s + 3);
  return bitmap;
}

void DrawRectangle(rtl::TCanvas& Canvas, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  Canvas.MoveTo(Left, Top);
  Canvas.LineTo(Left, Bottom);
  Canvas.LineTo(Right, Bottom);
  Canvas.LineTo(Right, Top);
  Canvas.LineTo(Left, Top);
}

void DrawFrame(rtl::TCanvas& Canvas, TFrameStyle FrameStyle, int32_t Left, int32_t Top, int32_t Right,
               int32_t Bottom, rtl::TColor HighlightColor, rtl::TColor LightColor, rtl::TColor ShadowColor,
               rtl::TColor DarkShadowColor, rtl::TColor FrameColor) {
  TColor outerTL = 0, outerBR = 0, innerTL = 0, innerBR = 0;
  switch (FrameStyle) {
    case fsSimple:
      Canvas.Pen().SetColor(FrameColor);
      DrawRectangle(Canvas, Left, Top, Right, Bottom);
      return;
    case fsLowered:
      outerTL = ShadowColor, outerBR = HighlightColor, innerTL = DarkShadowColor, innerBR = LightColor;
      break;
    case fsRaised:
      outerTL = HighlightColor, outerBR = DarkShadowColor, innerTL = LightColor, innerBR = ShadowColor;
      break;
    case fsEmbossed:
      outerTL = HighlightColor, outerBR = ShadowColor, innerTL = ShadowColor, innerBR = HighlightColor;
      break;
    case fsEngraved:
      outerTL = ShadowColor, outerBR = HighlightColor, innerTL = HighlightColor, innerBR = ShadowColor;
      break;
    default:  // fsNone and values outside the enumeration: nothing
      return;
  }
  // Offsets are taken in 64 bits and saturated, so frames at the limits of
  // the coordinate range cannot overflow.
  auto at = [](int32_t v, int32_t d) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + d, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
  };
  Canvas.Pen().SetColor(outerTL);
  Canvas.MoveTo(Left, Bottom);
  Canvas.LineTo(Left, Top);
  Canvas.LineTo(at(Right, 1), Top);
  Canvas.Pen().SetColor(outerBR);
  Canvas.MoveTo(Right, at(Top, 1));
  Canvas.LineTo(Right, Bottom);
  Canvas.LineTo(at(Left, -1), Bottom);
  Canvas.Pen().SetColor(innerTL);
  Canvas.MoveTo(at(Left, 1), at(Bottom, -1));
  Canvas.LineTo(at(Left, 1), at(Top, 1));
  Canvas.LineTo(Right, at(Top, 1));
  Canvas.Pen().SetColor(innerBR);
  Canvas.MoveTo(at(Right, -1), at(Top, 2));
  Canvas.LineTo(at(Right, -1), at(Bottom, -1));
  Canvas.LineTo(Left, at(Bottom, -1));
}

void PrintBitmap(const rtl::TBitmap& Bitmap, int32_t X, int32_t Y) {
  // The device-independent copy (header and pixels) is released when it goes
  // out of scope, also when drawing fails.
  const rtl::TDIB dib = rtl::GetDIB(Bitmap);
  rtl::StretchDIBits(rtl::Printer().Canvas(), X, Y, Bitmap.Width(), Bitmap.Height(), 0, 0, dib.Header.Width,
                     dib.Header.Height, dib);
}

void SetCanvasFontSizeScaled(rtl::TCanvas& Canvas, int32_t Size) {
  rtl::TFont& font = Canvas.Font();
  const int32_t screenPpi = rtl::Screen().PixelsPerInch();
  const int32_t own = font.PixelsPerInch();
  if (own != screenPpi) {
    font.SetPixelsPerInch(screenPpi);
    font.SetSize(Size);
    font.SetPixelsPerInch(own);
  } else {
    font.SetSize(Size);
  }
}

bool FontIsTrueType(std::string_view FontName) {
  if (!rtl::Screen().FindFont(FontName))
    RaiseRoutineError("FontIsTrueType", "font is not installed: " + std::string(FontName));
  // A canvas of its own, like one on a memory device compatible with the
  // screen; released on return.
  rtl::TCanvas canvas;
  canvas.Font().SetName(FontName);
  const rtl::TTextMetric tm = rtl::GetTextMetrics(canvas);
  return (tm.PitchAndFamily & rtl::TMPF_TRUETYPE) != 0;
}

}  // namespace orvo
