/*
 * Drawing calls on a canvas are noted in an optional log, clipped against the attached bitmap and
 * turned into single-pixel writes that pass through Plot into the bitmap's row-major pixel vector.
 * Coordinates are widened to 64 bits before sums and differences are formed, so extreme 32-bit
 * input neither wraps nor makes loops run outside the surface. A canvas points back at the bitmap
 * that owns it; without one, state and log still change but no pixel does. Text size comes from
 * the font height alone, while the shared Screen supplies the font kind for metrics. The shared
 * Printer wraps one page bitmap and must alternate BeginDoc and EndDoc.
 */
#include "platform/rtl_canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace rtl {

namespace {

__extension__ typedef unsigned __int128 Wide;

int32_t Clamp32(int64_t v) noexcept {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// The result -1 is also a possible true quotient, so a caller cannot tell it from the failure
// value by looking at the result alone.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) noexcept {
  if (c == 0) return -1;
  int64_t num = static_cast<int64_t>(a) * b;
  int64_t den = c;
  // The sign is moved into the numerator so that the rounding below deals only with a positive
  // divisor.
  if (den < 0) {
    num = -num;
    den = -den;
  }
  // Adding half the divisor to the magnitude rounds ties away from zero: -11 * 72 / 96 gives (792
  // + 48) / 96 = 8, then -8.
  const int64_t mag = ((num < 0 ? -num : num) + den / 2) / den;
  const int64_t q = num < 0 ? -mag : mag;
  if (q < std::numeric_limits<int32_t>::min() || q > std::numeric_limits<int32_t>::max()) return -1;
  return static_cast<int32_t>(q);
}

// Height is negative for ordinary fonts, so the negation yields a positive point size: -11 at 96
// pixels per inch reads as 8. The value is rounded, so several heights can share one size.
int32_t TFont::Size() const noexcept { return -MulDiv(height_, 72, ppi_); }
void TFont::SetSize(int32_t v) noexcept { height_ = -MulDiv(v, ppi_, 72); }

// ---- bitmap ----

void TBitmap::SetSize(int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // An unchanged size keeps the pixels as they are; BeginDoc has to work around this to get a
  // blank page.
  if (width == width_ && height == height_) return;
  // The new buffer is filled before any member changes, so a failed allocation leaves the bitmap
  // intact.
  std::vector<TColor> next(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kNewPixel);
  const int32_t w = std::min(width, width_);
  const int32_t h = std::min(height, height_);
  // Rows are copied one by one because the old and new buffers have different strides, width_ and
  // width.
  for (int32_t y = 0; y < h; ++y)
    std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, w,
                next.begin() + static_cast<std::ptrdiff_t>(y) * width);
  pixels_ = std::move(next);
  width_ = width;
  height_ = height;
}

TColor TBitmap::Pixel(int32_t x, int32_t y) const noexcept {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kInvalidColor;
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

void TBitmap::SetPixel(int32_t x, int32_t y, TColor c) noexcept {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = c;
}

// ---- canvas ----

int32_t TCanvas::Width() const noexcept { return surface_ ? surface_->Width() : 0; }
int32_t TCanvas::Height() const noexcept { return surface_ ? surface_->Height() : 0; }

// Callers invoke this before they test for a surface or an empty shape, so calls that draw nothing
// are logged too. The colours and brush style are copied at that moment; later changes to the pen,
// brush or font do not alter the entry.
void TCanvas::Record(TCanvasCallKind kind, std::vector<TPoint> points, std::string_view text) {
  if (!recording_) return;
  calls_.push_back(TCanvasCall{kind, std::move(points), std::string(text), pen_.Color(), brush_.Color(),
                               brush_.Style(), font_.Color()});
}

void TCanvas::Plot(int64_t x, int64_t y, TColor c) noexcept {
  // The bounds are tested in 64 bits before the casts below; narrowing first could wrap a distant
  // coordinate back onto the surface.
  if (!surface_ || x < 0 || y < 0 || x >= surface_->Width() || y >= surface_->Height()) return;
  surface_->SetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), c);
}

TColor TCanvas::Pixel(int32_t x, int32_t y) const noexcept {
  return surface_ ? surface_->Pixel(x, y) : kInvalidColor;
}

void TCanvas::SetPixel(int32_t x, int32_t y, TColor c) {
  Record(ccPixel, {TPoint{x, y}});
  Plot(x, y, c);
}

void TCanvas::MoveTo(int32_t x, int32_t y) {
  Record(ccMoveTo, {TPoint{x, y}});
  penPos_ = TPoint{x, y};
}

// Steps along the major axis; the minor coordinate of step i is i * dminor /
// dmajor rounded half away from the start. Only the steps whose major
// coordinate lies on the surface are visited, so far-away lines cost nothing.
void TCanvas::RasterLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, TColor c) noexcept {
  if (!surface_) return;
  const int64_t dx = x1 - x0;
  const int64_t dy = y1 - y0;
  // The axis with the larger distance advances by one pixel per step, which leaves no gaps; on a
  // tie x is taken.
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const int64_t major = xMajor ? dx : dy;
  const int64_t minor = xMajor ? dy : dx;
  const int64_t steps = major < 0 ? -major : major;
  // A line of no length draws nothing, since its end point is excluded. Polygon therefore plots a
  // lone point itself.
  if (steps == 0) return;
  const int64_t sMajor = major < 0 ? -1 : 1;
  const int64_t sMinor = minor < 0 ? -1 : 1;
  const int64_t aMinor = minor < 0 ? -minor : minor;
  const int64_t start = xMajor ? x0 : y0;
  const int64_t limit = xMajor ? surface_->Width() : surface_->Height();
  // Steps i in [first, last) whose major coordinate start + sMajor * i is in [0, limit).
  int64_t first = 0;
  int64_t last = steps;
  if (sMajor > 0) {
    // A start left of or above the surface skips ahead: from -5, step 5 is the first at coordinate
    // 0.
    first = std::max<int64_t>(first, -start);
    last = std::min<int64_t>(last, limit - start);
  } else {
    // Going backwards, the coordinate is start - i. With start 12 and limit 10, the first step is
    // 3, at coordinate 9, and the last is 12, at 0.
    first = std::max<int64_t>(first, start - limit + 1);
    last = std::min<int64_t>(last, start + 1);
  }
  for (int64_t i = first; i < last; ++i) {
    // i and aMinor may each reach 2^32: the product needs 128 bits.
    const int64_t m = static_cast<int64_t>(
        (2 * static_cast<Wide>(i) * static_cast<Wide>(aMinor) + static_cast<Wide>(steps)) /
        (2 * static_cast<Wide>(steps)));
    const int64_t a = start + sMajor * i;
    const int64_t b = (xMajor ? y0 : x0) + sMinor * m;
    if (xMajor)
      Plot(a, b, c);
    else
      Plot(b, a, c);
  }
}

void TCanvas::LineTo(int32_t x, int32_t y) {
  // The log entry holds the start of the line, so it must be made before penPos_ moves to the end.
  Record(ccLineTo, {penPos_, TPoint{x, y}});
  RasterLine(penPos_.x, penPos_.y, x, y, pen_.Color());
  penPos_ = TPoint{x, y};
}

void TCanvas::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Record(ccRectangle, {TPoint{left, top}, TPoint{right, bottom}});
  int64_t l = left, t = top, r = right, b = bottom;
  // Corners may come in any order; the log above keeps them as passed.
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (!surface_ || r - l < 1 || b - t < 1) return;
  const int64_t x0 = std::max<int64_t>(l, 0), x1 = std::min<int64_t>(r, Width());
  const int64_t y0 = std::max<int64_t>(t, 0), y1 = std::min<int64_t>(b, Height());
  for (int64_t y = y0; y < y1; ++y)
    for (int64_t x = x0; x < x1; ++x) {
      // The rim is compared with the unclipped box, so a rectangle running off the surface gets no
      // false outline at the surface's edge. A box one or two pixels wide is all rim.
      const bool rim = x == l || x == r - 1 || y == t || y == b - 1;
      if (rim)
        Plot(x, y, pen_.Color());
      else if (brush_.Style() != bsClear)
        Plot(x, y, brush_.Color());
    }
}

void TCanvas::FillRect(const TRect& rc) {
  Record(ccFillRect, {TPoint{rc.Left, rc.Top}, TPoint{rc.Right, rc.Bottom}});
  if (!surface_ || brush_.Style() == bsClear) return;
  // Unlike Rectangle, reversed corners are not swapped: they make the ranges empty and nothing is
  // filled.
  const int64_t x0 = std::max<int64_t>(rc.Left, 0), x1 = std::min<int64_t>(rc.Right, Width());
  const int64_t y0 = std::max<int64_t>(rc.Top, 0), y1 = std::min<int64_t>(rc.Bottom, Height());
  for (int64_t y = y0; y < y1; ++y)
    for (int64_t x = x0; x < x1; ++x) Plot(x, y, brush_.Color());
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  Record(ccPolygon, std::vector<TPoint>(points.begin(), points.end()));
  if (!surface_ || points.empty()) return;
  if (brush_.Style() != bsClear && points.size() >= 3) {
    int64_t top = points[0].y, bottom = points[0].y;
    for (const TPoint& p : points) {
      top = std::min<int64_t>(top, p.y);
      bottom = std::max<int64_t>(bottom, p.y);
    }
    // Limiting the rows to the surface keeps the cost of a huge polygon bound to the bitmap's
    // height.
    top = std::max<int64_t>(top, 0);
    bottom = std::min<int64_t>(bottom, Height() - 1);
    std::vector<double> xs;
    for (int64_t y = top; y <= bottom; ++y) {
      const double yc = static_cast<double>(y) + 0.5;
      xs.clear();
      for (std::size_t i = 0; i < points.size(); ++i) {
        const TPoint& p = points[i];
        const TPoint& q = points[(i + 1) % points.size()];
        const double py = static_cast<double>(p.y) + 0.5, qy = static_cast<double>(q.y) + 0.5;
        // The one-sided comparison counts a vertex once where the outline passes through it, and
        // twice or not at all at a peak, so crossings come in pairs. It also skips horizontal
        // edges, which would divide by zero below.
        if ((py <= yc) == (qy <= yc)) continue;  // edge does not cross this row
        const double t = (yc - py) / (qy - py);
        xs.push_back(static_cast<double>(p.x) + 0.5 + t * (static_cast<double>(q.x) - p.x));
      }
      std::sort(xs.begin(), xs.end());
      for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
        // Pixels whose centre x + 0.5 lies in [xs[k], xs[k + 1]).
        const int64_t xa = std::max<int64_t>(static_cast<int64_t>(std::ceil(xs[k] - 0.5)), 0);
        const int64_t xb = std::min<int64_t>(static_cast<int64_t>(std::ceil(xs[k + 1] - 0.5)), Width());
        for (int64_t x = xa; x < xb; ++x) Plot(x, y, brush_.Color());
      }
    }
  }
  // Edges are drawn after the fill so that the pen wins on shared pixels. Each edge leaves out its
  // end point, which the next edge starts with, and the modulo closes the outline.
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TPoint& p = points[i];
    const TPoint& q = points[(i + 1) % points.size()];
    RasterLine(p.x, p.y, q.x, q.y, pen_.Color());
  }
  if (points.size() == 1) Plot(points[0].x, points[0].y, pen_.Color());
}

void TCanvas::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Record(ccEllipse, {TPoint{left, top}, TPoint{right, bottom}});
  int64_t l = left, t = top, r = right, b = bottom;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (!surface_ || r - l < 1 || b - t < 1) return;
  const double cx = (static_cast<double>(l) + static_cast<double>(r)) / 2.0;
  const double cy = (static_cast<double>(t) + static_cast<double>(b)) / 2.0;
  const double rx = (static_cast<double>(r) - static_cast<double>(l)) / 2.0;
  const double ry = (static_cast<double>(b) - static_cast<double>(t)) / 2.0;
  // A pixel belongs to the ellipse when its centre does. In a 4 by 4 box at the origin, (0,0)
  // gives 0.5625 + 0.5625 = 1.125 and is out, while (1,0) gives 0.0625 + 0.5625 = 0.625 and is in.
  auto inside = [&](int64_t x, int64_t y) {
    if (x < l || x >= r || y < t || y >= b) return false;
    const double u = (static_cast<double>(x) + 0.5 - cx) / rx;
    const double v = (static_cast<double>(y) + 0.5 - cy) / ry;
    return u * u + v * v <= 1.0;
  };
  const int64_t x0 = std::max<int64_t>(l, 0), x1 = std::min<int64_t>(r, Width());
  const int64_t y0 = std::max<int64_t>(t, 0), y1 = std::min<int64_t>(b, Height());
  for (int64_t y = y0; y < y1; ++y)
    for (int64_t x = x0; x < x1; ++x) {
      if (!inside(x, y)) continue;
      // A rim pixel has at least one of its four direct neighbours outside the shape. Neighbours
      // are judged by geometry, not by the surface, so clipping adds no rim.
      const bool rim = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      if (rim)
        Plot(x, y, pen_.Color());
      else if (brush_.Style() != bsClear)
        Plot(x, y, brush_.Color());
    }
}

namespace {
int64_t CellHeight(const TFont& f) noexcept {
  const int64_t h = f.Height();
  // The absolute value is taken in 64 bits because the lowest 32-bit height has no positive 32-bit
  // counterpart. A height of 0 still gives a cell of 1 pixel.
  return std::max<int64_t>(h < 0 ? -h : h, 1);
}
// Half the height is rounded up, so the default height of -11 gives cells 6 wide and 11 high.
int64_t CellWidth(const TFont& f) noexcept { return std::max<int64_t>((CellHeight(f) + 1) / 2, 1); }
}  // namespace

int32_t TCanvas::TextWidth(std::string_view text) const noexcept {
  // Cells are counted per byte of the string, and a product too large for 32 bits is held at the
  // maximum.
  return Clamp32(static_cast<int64_t>(text.size()) * CellWidth(font_));
}

int32_t TCanvas::TextHeight(std::string_view) const noexcept { return Clamp32(CellHeight(font_)); }

void TCanvas::TextOut(int32_t x, int32_t y, std::string_view text) {
  // The latest text call is kept even when recording is off, which LastTextOut relies on.
  lastText_ = TCanvasCall{ccTextOut,      {TPoint{x, y}}, std::string(text), pen_.Color(),
                          brush_.Color(), brush_.Style(), font_.Color()};
  Record(ccTextOut, {TPoint{x, y}}, text);
  const int64_t w = TextWidth(text);
  const int64_t h = TextHeight(text);
  if (surface_ && brush_.Style() != bsClear) {
    const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(x + w, Width());
    const int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(y + h, Height());
    for (int64_t yy = y0; yy < y1; ++yy)
      for (int64_t xx = x0; xx < x1; ++xx) Plot(xx, yy, brush_.Color());
  }
  // The pen moves even when nothing was filled, so text can be chained from PenPos; the clamp
  // stops the sum from wrapping at the right end of the range.
  penPos_ = TPoint{Clamp32(x + w), y};
}

// ---- device-independent bitmaps ----

TDIB GetDIB(const TBitmap& bitmap) {
  TDIB d;
  d.Header.Width = bitmap.Width();
  d.Header.Height = bitmap.Height();
  // The pixels are copied, so drawing the result back onto the same bitmap never reads pixels
  // already overwritten.
  d.Bits = bitmap.Pixels();
  return d;
}

void StretchDIBits(TCanvas& canvas, int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight,
                   int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight, const TDIB& dib) {
  // The second and fourth points hold sizes, not corners.
  canvas.Record(ccStretchDIBits, {TPoint{destX, destY}, TPoint{destWidth, destHeight}, TPoint{srcX, srcY},
                                  TPoint{srcWidth, srcHeight}});
  if (!canvas.surface_ || destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return;
  const int64_t w = dib.Header.Width, h = dib.Header.Height;
  // Too few pixels for the stated size would let the index below run past the end of Bits.
  if (static_cast<int64_t>(dib.Bits.size()) < w * h) return;  // inconsistent header
  const int64_t x0 = std::max<int64_t>(destX, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{destX} + destWidth, canvas.Width());
  const int64_t y0 = std::max<int64_t>(destY, 0);
  const int64_t y1 = std::min<int64_t>(int64_t{destY} + destHeight, canvas.Height());
  for (int64_t y = y0; y < y1; ++y) {
    // Offsets count from the unclipped destination, so clipping does not shift the picture.
    // Scaling 2 source pixels to 5 picks 0, 0, 0, 1, 1.
    const int64_t sy = srcY + (y - destY) * srcHeight / destHeight;
    if (sy < 0 || sy >= h) continue;
    for (int64_t x = x0; x < x1; ++x) {
      const int64_t sx = srcX + (x - destX) * srcWidth / destWidth;
      // Where the source rectangle reaches beyond the bitmap, the destination keeps its old
      // pixels.
      if (sx < 0 || sx >= w) continue;
      canvas.Plot(x, y, dib.Bits[static_cast<std::size_t>(sy * w + sx)]);
    }
  }
}

// ---- screen and text metrics ----

TScreen::TScreen() {
  // A typical set: scalable TrueType faces and a few bitmap (raster) faces.
  for (const char* name : {"Arial", "Courier New", "Times New Roman", "Tahoma", "Verdana"})
    fonts_.push_back(TFontInfo{name, true});
  for (const char* name : {"MS Sans Serif", "MS Serif", "Courier", "System", "Terminal", "Small Fonts"})
    fonts_.push_back(TFontInfo{name, false});
}

// The pointer refers to an element of fonts_, so an AddFont that appends may invalidate it.
const TFontInfo* TScreen::FindFont(std::string_view name) const noexcept {
  for (const TFontInfo& f : fonts_)
    if (SameText(f.Name, name)) return &f;
  return nullptr;
}

void TScreen::AddFont(std::string_view name, bool trueType) {
  // Updating a match in place keeps names unique regardless of case, and the entry keeps its first
  // spelling and position.
  for (TFontInfo& f : fonts_)
    if (SameText(f.Name, name)) {
      f.TrueType = trueType;
      return;
    }
  fonts_.push_back(TFontInfo{std::string(name), trueType});
}

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

TTextMetric GetTextMetrics(const TCanvas& canvas) {
  const TFontInfo* font = Screen().FindFont(canvas.Font().Name());
  if (!font) font = Screen().FindFont("MS Sans Serif");
  TTextMetric m;
  // The sizes follow the canvas font's height even when the face was replaced; the lookup affects
  // only the flags.
  m.Height = canvas.TextHeight("X");
  m.AveCharWidth = canvas.TextWidth("X");
  m.PitchAndFamily = TMPF_FIXED_PITCH;
  if (font && font->TrueType) m.PitchAndFamily |= TMPF_TRUETYPE | TMPF_VECTOR;
  return m;
}

// ---- printer ----

TPrinter::TPrinter() {
  page_.Canvas().printer_ = true;
  Setup(850, 1100, 100);  // letter paper at 100 pixels per inch
}

void TPrinter::Setup(int32_t pageWidth, int32_t pageHeight, int32_t pixelsPerInch) {
  // The check comes first, so a refused call leaves page and resolution untouched.
  if (printing_) throw EPrinter("Printing in progress");
  page_.SetSize(pageWidth, pageHeight);
  ppi_ = pixelsPerInch > 0 ? pixelsPerInch : 100;
  // This changes the resolution but not the font's pixel height, so its point size shifts: height
  // -11 reads as 8 points at 100 pixels per inch and as 4 at 200. Set Size again afterwards to
  // keep a point size.
  page_.Canvas().Font().SetPixelsPerInch(ppi_);
}

void TPrinter::BeginDoc() {
  if (printing_) throw EPrinter("Printing in progress");
  const int32_t w = page_.Width(), h = page_.Height();
  // Going through an empty size discards the old picture, as setting the same size directly would
  // keep it. Pen, brush, font and log carry over from the previous job.
  page_.SetSize(0, 0);
  page_.SetSize(w, h);
  // The job is marked as running only once the page exists, so a failed allocation does not leave
  // the printer busy.
  printing_ = true;
  ++begun_;
}

void TPrinter::EndDoc() {
  if (!printing_) throw EPrinter("Printing not in progress");
  // The finished page stays readable through Page until it is resized or a new job begins.
  printing_ = false;
  ++ended_;
}

TPrinter& Printer() {
  static TPrinter printer;
  return printer;
}

}  // namespace rtl
