// Drawing stand-in: pens, brushes, fonts, an in-memory bitmap of 32-bit
// pixels with its canvas, the screen (resolution and installed fonts), the
// printer (a page bitmap with its own canvas and job counters), text
// metrics and the device-independent copy of a bitmap.
//
// The canvas really rasterises pixels, lines, rectangles, polygons and
// ellipses into its bitmap, with the usual conventions of the platform:
// LineTo does not draw its end point, and rectangles and ellipses take a
// bounding box whose right and bottom edges are exclusive. Pens are always
// one pixel wide. Text is not rasterised: TextOut fills its glyph box with
// the brush when the brush is solid and records the call; each character
// occupies a fixed cell (the font's pixel height high, half that wide).
// Everything outside the bitmap is clipped; a canvas without a bitmap draws
// nothing but still keeps its state and its record of calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl_sysutils.h"
#include "platform/rtl_types.h"

namespace rtl {

// The value Pixel() gives outside the bitmap.
inline constexpr TColor kInvalidColor = 0xFFFFFFFFu;

// (a * b) / c rounded half away from zero, computed without overflow; -1 when
// c is 0 or the result does not fit in 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) noexcept;

enum TBrushStyle : uint8_t { bsSolid, bsClear };

class TPen {
 public:
  TColor Color() const noexcept { return color_; }
  void SetColor(TColor v) noexcept { color_ = v; }
  int32_t Width() const noexcept { return width_; }
  void SetWidth(int32_t v) noexcept { width_ = v < 1 ? 1 : v; }  // drawn 1 pixel wide

 private:
  TColor color_ = 0x000000;
  int32_t width_ = 1;
};

class TBrush {
 public:
  TColor Color() const noexcept { return color_; }
  void SetColor(TColor v) noexcept { color_ = v; }
  TBrushStyle Style() const noexcept { return style_; }
  void SetStyle(TBrushStyle v) noexcept { style_ = v; }

 private:
  TColor color_ = 0xFFFFFF;
  TBrushStyle style_ = bsSolid;
};

// A font: the height is kept in device pixels (negative: character height
// without internal leading, as the platform does); the size in points is
// derived from it at the font's pixels per inch.
class TFont {
 public:
  static constexpr int32_t kDefaultPixelsPerInch = 96;

  const std::string& Name() const noexcept { return name_; }
  void SetName(std::string_view v) { name_ = std::string(v); }
  TColor Color() const noexcept { return color_; }
  void SetColor(TColor v) noexcept { color_ = v; }
  TFontStyles Style() const noexcept { return style_; }
  void SetStyle(TFontStyles v) noexcept { style_ = v; }
  int32_t Height() const noexcept { return height_; }
  void SetHeight(int32_t v) noexcept { height_ = v; }
  int32_t PixelsPerInch() const noexcept { return ppi_; }
  void SetPixelsPerInch(int32_t v) noexcept { ppi_ = v; }
  // Size = -MulDiv(Height, 72, PixelsPerInch); SetSize sets Height = -MulDiv(Size, PixelsPerInch, 72).
  int32_t Size() const noexcept;
  void SetSize(int32_t v) noexcept;

 private:
  std::string name_ = "MS Sans Serif";
  TColor color_ = 0x000000;
  TFontStyles style_{};
  int32_t height_ = -11;  // 8 points at 96 pixels per inch
  int32_t ppi_ = kDefaultPixelsPerInch;
};

// One recorded canvas call with the state it was drawn in.
enum TCanvasCallKind : uint8_t {
  ccPixel,
  ccMoveTo,
  ccLineTo,
  ccRectangle,
  ccFillRect,
  ccPolygon,
  ccEllipse,
  ccTextOut,
  ccStretchDIBits
};
struct TCanvasCall {
  TCanvasCallKind Kind = ccPixel;
  std::vector<TPoint> Points;  // coordinates as passed (boxes: top-left, bottom-right)
  std::string Text;            // TextOut only
  TColor PenColor = 0;
  TColor BrushColor = 0;
  TBrushStyle BrushStyle = bsSolid;
  TColor FontColor = 0;
};

class TBitmap;
class TPrinter;
struct TDIB;

class TCanvas {
 public:
  // A canvas of its own, drawing on nothing (like one on a memory device).
  TCanvas() = default;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen& Pen() noexcept { return pen_; }
  const TPen& Pen() const noexcept { return pen_; }
  TBrush& Brush() noexcept { return brush_; }
  const TBrush& Brush() const noexcept { return brush_; }
  TFont& Font() noexcept { return font_; }
  const TFont& Font() const noexcept { return font_; }

  // The drawing surface's size (0 without a bitmap).
  int32_t Width() const noexcept;
  int32_t Height() const noexcept;
  // True for the printer's canvas.
  bool IsPrinterCanvas() const noexcept { return printer_; }

  TColor Pixel(int32_t x, int32_t y) const noexcept;  // kInvalidColor outside
  void SetPixel(int32_t x, int32_t y, TColor c);

  TPoint PenPos() const noexcept { return penPos_; }
  void MoveTo(int32_t x, int32_t y);
  // A line in the pen colour from the pen position up to, not including, (x, y).
  void LineTo(int32_t x, int32_t y);
  // Outline with the pen, inside with the brush unless the brush is clear.
  void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Fills with the brush (nothing with a clear brush); no outline.
  void FillRect(const TRect& r);
  // Closed polygon: inside (alternate rule, pixel centres) with the brush
  // unless clear, then the edges with the pen. The pen position stays.
  void Polygon(std::span<const TPoint> points);
  void Polygon(std::initializer_list<TPoint> points) {
    Polygon(std::span<const TPoint>(points.begin(), points.size()));
  }
  // The ellipse inscribed in the box: its rim with the pen, the inside with
  // the brush unless clear.
  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom);

  int32_t TextWidth(std::string_view text) const noexcept;
  int32_t TextHeight(std::string_view text) const noexcept;
  // Text with its top-left corner at (x, y); moves the pen position to the
  // end of the text.
  void TextOut(int32_t x, int32_t y, std::string_view text);
  // The most recent TextOut (Kind ccPixel with empty Points when there was none).
  const TCanvasCall& LastTextOut() const noexcept { return lastText_; }

  // Recording of calls (off by default so that long drawing does not grow memory).
  bool Recording() const noexcept { return recording_; }
  void SetRecording(bool v) noexcept { recording_ = v; }
  const std::vector<TCanvasCall>& Calls() const noexcept { return calls_; }
  void ClearCalls() noexcept { calls_.clear(); }

 private:
  friend class TBitmap;
  friend class TPrinter;
  friend void StretchDIBits(TCanvas&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                            const TDIB&);

  explicit TCanvas(TBitmap* surface) : surface_(surface) {}

  void Record(TCanvasCallKind kind, std::vector<TPoint> points, std::string_view text = {});
  void Plot(int64_t x, int64_t y, TColor c) noexcept;
  void RasterLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, TColor c) noexcept;

  TBitmap* surface_ = nullptr;
  bool printer_ = false;
  TPen pen_;
  TBrush brush_;
  TFont font_;
  TPoint penPos_{};
  bool recording_ = false;
  std::vector<TCanvasCall> calls_;
  TCanvasCall lastText_;
};

// A bitmap of 32-bit pixels (TColor values), white when created or enlarged.
class TBitmap {
 public:
  static constexpr TColor kNewPixel = 0xFFFFFF;

  TBitmap() : canvas_(this) {}
  TBitmap(int32_t width, int32_t height) : canvas_(this) { SetSize(width, height); }
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int32_t Width() const noexcept { return width_; }
  int32_t Height() const noexcept { return height_; }
  // Negative sizes count as 0; the overlapping part of the old picture stays.
  void SetWidth(int32_t v) { SetSize(v, height_); }
  void SetHeight(int32_t v) { SetSize(width_, v); }
  void SetSize(int32_t width, int32_t height);

  TCanvas& Canvas() noexcept { return canvas_; }
  const TCanvas& Canvas() const noexcept { return canvas_; }

  TColor Pixel(int32_t x, int32_t y) const noexcept;  // kInvalidColor outside
  void SetPixel(int32_t x, int32_t y, TColor c) noexcept;
  // Rows from the top, each Width() pixels.
  const std::vector<TColor>& Pixels() const noexcept { return pixels_; }

 private:
  friend class TCanvas;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<TColor> pixels_;
  TCanvas canvas_;
};

// The device-independent form of a bitmap: its header and a copy of its
// pixels (rows from the top).
struct TBitmapInfoHeader {
  int32_t Width = 0;
  int32_t Height = 0;
  uint16_t BitCount = 32;
};
struct TDIB {
  TBitmapInfoHeader Header;
  std::vector<TColor> Bits;
};
TDIB GetDIB(const TBitmap& bitmap);

// Copies the source rectangle of a device-independent bitmap to the
// destination rectangle of a canvas, scaling by nearest pixel; records the
// call. Nothing is drawn for empty rectangles.
void StretchDIBits(TCanvas& canvas, int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight,
                   int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight, const TDIB& dib);

// ---- text metrics ----
inline constexpr uint8_t TMPF_FIXED_PITCH = 0x01;  // set for variable pitch, as the platform does
inline constexpr uint8_t TMPF_VECTOR = 0x02;
inline constexpr uint8_t TMPF_TRUETYPE = 0x04;
inline constexpr uint8_t TMPF_DEVICE = 0x08;

struct TTextMetric {
  int32_t Height = 0;
  int32_t AveCharWidth = 0;
  uint8_t PitchAndFamily = 0;
};
// The metrics of the canvas's font; a font name that is not installed is
// replaced by the screen's default font, as the platform's font mapper does.
TTextMetric GetTextMetrics(const TCanvas& canvas);

// ---- the screen ----
struct TFontInfo {
  std::string Name;
  bool TrueType = false;
};

class TScreen {
 public:
  TScreen();
  TScreen(const TScreen&) = delete;
  TScreen& operator=(const TScreen&) = delete;

  int32_t PixelsPerInch() const noexcept { return ppi_; }
  void SetPixelsPerInch(int32_t v) noexcept { ppi_ = v; }
  // The installed fonts, in installation order.
  const std::vector<TFontInfo>& Fonts() const noexcept { return fonts_; }
  // The installed font of that name, compared without regard to ASCII case; null if none.
  const TFontInfo* FindFont(std::string_view name) const noexcept;
  // Installs a font (or changes the kind of an installed one).
  void AddFont(std::string_view name, bool trueType);

 private:
  int32_t ppi_ = TFont::kDefaultPixelsPerInch;
  std::vector<TFontInfo> fonts_;
};
TScreen& Screen();

// ---- the printer ----
class EPrinter : public Exception {
  using Exception::Exception;
};

class TPrinter {
 public:
  TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // The page's canvas; its font works at the printer's resolution.
  TCanvas& Canvas() noexcept { return page_.Canvas(); }
  const TBitmap& Page() const noexcept { return page_; }
  int32_t PageWidth() const noexcept { return page_.Width(); }
  int32_t PageHeight() const noexcept { return page_.Height(); }
  int32_t PixelsPerInch() const noexcept { return ppi_; }
  // Another paper size or resolution; raises EPrinter while printing.
  void Setup(int32_t pageWidth, int32_t pageHeight, int32_t pixelsPerInch);

  // Starts a job on a blank (white) page; raises EPrinter "Printing in progress" while printing.
  void BeginDoc();
  // Ends the job; raises EPrinter "Printing not in progress" when none runs.
  void EndDoc();
  bool Printing() const noexcept { return printing_; }
  int32_t BeginDocCount() const noexcept { return begun_; }
  int32_t EndDocCount() const noexcept { return ended_; }

 private:
  TBitmap page_;
  int32_t ppi_ = 100;
  bool printing_ = false;
  int32_t begun_ = 0;
  int32_t ended_ = 0;
};
TPrinter& Printer();

}  // namespace rtl
