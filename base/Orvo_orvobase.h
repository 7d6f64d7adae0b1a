// Shared types of the whole library: dynamic arrays, points and rectangles,
// the small enumerations other modules take as arguments with their display
// names, the event types shared by the components, the root exception class
// and the process-wide progress and abort hooks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/rtl_classes.h"
#include "platform/rtl_sysutils.h"
#include "platform/rtl_types.h"
#include "platform/rtl_variant.h"

namespace orvo {

// ---- dynamic arrays (indexed from 0; nested arrays: first index the column) ----
// Booleans are stored one byte each; std::vector<bool> is not used on purpose.
using TDoubleArray = std::vector<double>;
using TSingleArray = std::vector<float>;
using TIntArray = std::vector<int32_t>;
using TBoolArray = std::vector<uint8_t>;
using TStrArray = std::vector<std::string>;
using TBytes = std::vector<uint8_t>;
using TDouble2DArray = std::vector<TDoubleArray>;
using TDouble3DArray = std::vector<TDouble2DArray>;
using TDouble4DArray = std::vector<TDouble3DArray>;
using TArrayOfDouble2DArray = std::vector<TDouble2DArray>;
using TInt2DArray = std::vector<TIntArray>;
using TInt3DArray = std::vector<TInt2DArray>;
using TInt4DArray = std::vector<TInt3DArray>;
using TBool2DArray = std::vector<TBoolArray>;
using TStr2DArray = std::vector<TStrArray>;
using TVariantArray = std::vector<rtl::Variant>;

// ---- points, rectangles and names ----

// A point of the plane, x then y.
struct TPointDouble {
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const TPointDouble&, const TPointDouble&) = default;
};

// Two opposite corners (x1, y1) and (x2, y2) in any order; the routines that
// take a rectangle order the corners themselves.
struct TRectDouble {
  double x1 = 0.0;
  double y1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;
  friend bool operator==(const TRectDouble&, const TRectDouble&) = default;
};

using TPDblArray = std::vector<TPointDouble>;   // polygons
using TPIntArray = std::vector<rtl::TPoint>;    // integer points

// A name of at most 50 characters (row and column names of the data table).
// A longer text is cut to its first 50 characters when it is stored.
class TNameStr {
 public:
  static constexpr std::size_t MaxLength = 50;

  TNameStr() = default;
  template <class S>
    requires std::is_convertible_v<const S&, std::string_view>
  TNameStr(const S& text) : FText(Cut(text)) {}  // implicit, like a string

  template <class S>
    requires std::is_convertible_v<const S&, std::string_view>
  TNameStr& operator=(const S& text) {
    FText = Cut(text);
    return *this;
  }

  const std::string& str() const noexcept { return FText; }
  operator std::string_view() const noexcept { return FText; }
  std::size_t size() const noexcept { return FText.size(); }
  bool empty() const noexcept { return FText.empty(); }

  friend bool operator==(const TNameStr& a, const TNameStr& b) noexcept { return a.FText == b.FText; }
  friend bool operator==(const TNameStr& a, std::string_view b) noexcept { return a.FText == b; }
  friend bool operator==(const TNameStr& a, const char* b) noexcept { return a.FText == b; }
  friend bool operator==(const TNameStr& a, const std::string& b) noexcept { return a.FText == b; }

 private:
  static std::string Cut(std::string_view text) { return std::string(text.substr(0, MaxLength)); }
  std::string FText;
};

// ---- enumerations (one byte, numbered from 0 in the order given) ----

enum TShapeKind : uint8_t { skRectangle, skEllipse, skCircle, skRing };
enum TBkgFill : uint8_t { bfSimple, bfStretch, bfTile };
enum TBoundingBox : uint8_t { bbNone, bbFrame, bbFaces };
enum TColorScheme : uint8_t { csBWG, csSystem };
// Decimal-separator mode of the number scanners and number tests (passed as its ordinal).
enum TDecPSep : uint8_t { dsSystem, dsDot, dsComma, dsBoth };
enum TFigType : uint8_t { ftNoFigs, ftNum, ftTime, ftDateTime, ftUserText };
enum TScaleType : uint8_t { sctXB, sctXT, sctYL, sctYR };
enum TVerticalAlignment : uint8_t { vaTop, vaCenter, vaBottom };
enum TYearLength : uint8_t { ylNone, ylYY, ylYYYY };
enum TDateOrder : uint8_t { doMMDDYY, doDDMMYY, doYYMMDD };
enum TDateForTime : uint8_t { dtNone, dtOnePerChart, dtOnePerDay, dtAllTicks };
enum TShadowStyle : uint8_t { ssFlying, ssBox };
enum TFrameStyle : uint8_t { fsNone, fsSimple, fsLowered, fsRaised, fsEmbossed, fsEngraved };
enum TDistMode : uint8_t { dmJaccard, dmManhattan, dmEuclid, dmEuclidSqr, dmDice, dmUserDef };
enum TTimeFormat : uint8_t { tfHHMMSS, tfHHhMM, tfAMPM };
enum TDirection : uint8_t { dirUpward, dirDownward, dirLeftward, dirRightward };
enum TOrientation : uint8_t { orVert, orHoriz };
enum TApplyColRow : uint8_t { apColumns, apRows };
enum TEdgeOp : uint8_t { eopMin, eopMax, eopSum, eopMean, eopStdDev };
enum TAxis : uint8_t { atXAxis, atYAxis, atZAxis };
enum TDims : uint8_t { dimX, dimY, dimL, dimT };
enum TTriState : uint8_t { tsFalse, tsTrue, tsUndefined };
enum TCrossHMode : uint8_t { chOff, chHoriz, chVert, chBoth, chCrossBox, chBox };
enum TTxtLblAttachMode : uint8_t { tlamNone, tlamXOnly, tlamYOnly, tlamBoth };
enum TTxtLblMode : uint8_t { tlOff, tlsimple, tlBox, tlUnderline, tlShadow };
enum TDegreeFormat : uint8_t { dfDeg, dfDegMin, dfDegMinSec, dfNumeric };
enum TCSVDelimiters : uint8_t { csvUnknown, csvBlank, csvSemicolon, csvComma, csvColon, csvTab };
enum TZoomPanMode : uint8_t { zpmPan, zpmColZoomLeft, zpmColZoomRight };
enum TLanguage : uint8_t { lgUnknown, lgEnglish, lgGerman, lgFrench, lgSpanish };
enum TRescaleMode : uint8_t {
  sctMeanCenter, sctStandardize, sctConstSum, sctConstSquaredSum, sctMaxAbs,
  sctRange, sctQNormalize, sctSquash, sctUndefined
};
// Element kind of an untyped buffer: extended, double, single, 32-bit integer,
// 64-bit integer, Boolean, string.
enum TVarKind : uint8_t { rnum, dnum, snum, inum, lnum, Bool, strg };
enum TMouseBoxState : uint8_t { msNormal, msFirstCorner, msRectDraw, msFinished };
enum TMouseActMode : uint8_t {
  maNone, maPan, maPanHoriz, maPanVert, maPanGrid, maRubberBand, maZoom, maZoomWind,
  maZoomWindPos, maZoomDrag, maDragCrossH, maDragLabel, maRotate, maRotAndZoom,
  maRotXOnly, maRotZOnly, maSelectRect, maDrawMTrace, maZoomPanColors
};
enum TZoomState : uint8_t { zsNormal, zsDrawWin };

// ---- event types shared by the components (empty = unassigned) ----

// One swap during a sort: what was exchanged, the two indices and the range sorted.
using TSortExchgEvent = std::function<void(rtl::TObject* Sender, uint8_t ExchgWhat, int32_t index1,
                                           int32_t index2, int32_t first, int32_t last)>;
// A text about to be exported; the handler may change OutText.
using TExportTextEvent =
    std::function<void(rtl::TObject* Sender, int32_t mode, int32_t index, std::string& OutText)>;
using TZoomPanEvent = std::function<void(rtl::TObject* Sender)>;
using TSelectRectEvent = std::function<void(rtl::TObject* Sender, int32_t Layer, double LoX,
                                            double LoY, double HiX, double HiY)>;
using TOnPercentDoneEvent = std::function<void(rtl::TObject* Sender, int32_t PercentDone)>;
// The handler sets Abort to true to stop the running operation.
using TOnCheckAbortEvent = std::function<void(rtl::TObject* Sender, bool& Abort)>;
using TOnRubberBandActionEvent = std::function<void(rtl::TObject* Sender, rtl::TPoint APoint)>;

// ---- display names, indexed by the enumeration's ordinal ----
// The xml tables are the names written in XML-like records.

inline constexpr std::string_view xmlVerticalAlignment[] = {"vaTop", "vaCenter", "vaBottom"};
static_assert(std::size(xmlVerticalAlignment) == vaBottom + 1);
inline constexpr std::string_view xmlAlignment[] = {"taLeftJustify", "taRightJustify", "taCenter"};
static_assert(std::size(xmlAlignment) == rtl::taCenter + 1);
inline constexpr std::string_view xmlBkgFill[] = {"bfSimple", "bfStretch", "bfTile"};
static_assert(std::size(xmlBkgFill) == bfTile + 1);
inline constexpr std::string_view xmlBoundingBox[] = {"bbNone", "bbFrame", "bbFaces"};
static_assert(std::size(xmlBoundingBox) == bbFaces + 1);
inline constexpr std::string_view xmlColorScheme[] = {"csBWG", "csSystem"};
static_assert(std::size(xmlColorScheme) == csSystem + 1);
inline constexpr std::string_view xmlFigType[] = {"ftNoFigs", "ftNum", "ftTime", "ftDateTime",
                                                  "ftUserText"};
static_assert(std::size(xmlFigType) == ftUserText + 1);
inline constexpr std::string_view xmlScaleType[] = {"sctXB", "sctXT", "sctYL", "sctYR"};
static_assert(std::size(xmlScaleType) == sctYR + 1);
inline constexpr std::string_view xmlYearLength[] = {"ylNone", "ylYY", "ylYYYY"};
static_assert(std::size(xmlYearLength) == ylYYYY + 1);
inline constexpr std::string_view xmlDateOrder[] = {"doMMDDYY", "doDDMMYY", "doYYMMDD"};
static_assert(std::size(xmlDateOrder) == doYYMMDD + 1);
inline constexpr std::string_view xmlDateForTime[] = {"dtNone", "dtOnePerChart", "dtOnePerDay",
                                                      "dtAllTicks"};
static_assert(std::size(xmlDateForTime) == dtAllTicks + 1);
inline constexpr std::string_view xmlShadowStyle[] = {"ssFlying", "ssBox"};
static_assert(std::size(xmlShadowStyle) == ssBox + 1);
inline constexpr std::string_view xmlFrameStyle[] = {"fsNone",   "fsSimple",   "fsLowered",
                                                     "fsRaised", "fsEmbossed", "fsEngraved"};
static_assert(std::size(xmlFrameStyle) == fsEngraved + 1);
inline constexpr std::string_view xmlTimeFormat[] = {"tfHHMMSS", "tfHHhMM", "tfAMPM"};
static_assert(std::size(xmlTimeFormat) == tfAMPM + 1);
inline constexpr std::string_view xmlDirection[] = {"dirUpward", "dirDownward", "dirLeftward",
                                                    "dirRightward"};
static_assert(std::size(xmlDirection) == dirRightward + 1);
inline constexpr std::string_view xmlLanguage[] = {"lgUnknown", "lgEnglish", "lgGerman",
                                                   "lgFrench", "lgSpanish"};
static_assert(std::size(xmlLanguage) == lgSpanish + 1);
// Lower-case "bool", unlike the member Bool.
inline constexpr std::string_view xmlVarKind[] = {"rnum", "dnum", "snum", "inum",
                                                  "lnum", "bool", "strg"};
static_assert(std::size(xmlVarKind) == strg + 1);
inline constexpr std::string_view xmlMouseBoxState[] = {"msNormal", "msFirstCorner", "msRectDraw",
                                                        "msFinished"};
static_assert(std::size(xmlMouseBoxState) == msFinished + 1);
inline constexpr std::string_view xmlMouseActMode[] = {
    "maNone",       "maPan",         "maPanHoriz",  "maPanVert",     "maPanGrid",
    "maRubberBand", "maZoom",        "maZoomWind",  "maZoomWindPos", "maZoomDrag",
    "maDragCrossH", "maDragLabel",   "maRotate",    "maRotAndZoom",  "maRotXOnly",
    "maRotZOnly",   "maSelectRect",  "maDrawMTrace", "maZoomPanColors"};
static_assert(std::size(xmlMouseActMode) == maZoomPanColors + 1);
inline constexpr std::string_view xmlZoomState[] = {"zsNormal", "zsDrawWin"};
static_assert(std::size(xmlZoomState) == zsDrawWin + 1);
inline constexpr std::string_view xmlCrossHMode[] = {"chOff",  "chHoriz",    "chVert",
                                                     "chBoth", "chCrossBox", "chBox"};
static_assert(std::size(xmlCrossHMode) == chBox + 1);
inline constexpr std::string_view xmlTxtLblMode[] = {"tlOff", "tlsimple", "tlBox", "tlUnderline",
                                                     "tlShadow"};
static_assert(std::size(xmlTxtLblMode) == tlShadow + 1);
inline constexpr std::string_view xmlTxtLblAttachMode[] = {"tlamNone", "tlamXOnly", "tlamYOnly",
                                                           "tlamBoth"};
static_assert(std::size(xmlTxtLblAttachMode) == tlamBoth + 1);
// By the font style flags bold, italic, underline, strike-out.
inline constexpr std::string_view xmlFontStyle[] = {"fsBold", "fsItalic", "fsUnderline",
                                                    "fsStrikeOut"};
static_assert(std::size(xmlFontStyle) == rtl::fsStrikeOut + 1);
inline constexpr std::string_view CSVDELIMITERIDS[] = {"undefined", "blank", "semicolon",
                                                       "comma",     "colon", "tab"};
static_assert(std::size(CSVDELIMITERIDS) == csvTab + 1);
inline constexpr std::string_view IDS_RESCALEMODE[] = {
    "sctMeanCenter", "sctStandardize", "sctConstSum", "sctConstSquaredSum", "sctMaxAbs",
    "sctRange",      "sctQNormalize",  "sctSquash",   "sctUndefined"};
static_assert(std::size(IDS_RESCALEMODE) == sctUndefined + 1);
inline constexpr std::string_view IDS_APPLYCOLROW[] = {"apColumns", "apRows"};
static_assert(std::size(IDS_APPLYCOLROW) == apRows + 1);
inline constexpr std::string_view DistModeId[] = {"Jaccard coefficient", "Manhattan",
                                                  "Euclidean",           "squared Euclidean",
                                                  "Dice coefficient",    "user defined"};
static_assert(std::size(DistModeId) == dmUserDef + 1);

// The delimiter character of each TCSVDelimiters member (csvUnknown: character 0).
inline constexpr char CSVDELIMITERS[] = {'\0', ' ', ';', ',', ':', '\t'};
static_assert(std::size(CSVDELIMITERS) == csvTab + 1);

// The member whose CSVDELIMITERS character is Delim; csvUnknown when none is
// (character 0 included).
TCSVDelimiters ResolveCSVDelimiter(char Delim) noexcept;

// ---- root exception ----
// Every module's exception class derives from it; raised with a message only.
class EOrvoError : public rtl::Exception {
  using rtl::Exception::Exception;
};

// ---- messages: every error text of the library is built here ----
// A component's message: Component "<Name>": <text>.
std::string ComponentMessage(const rtl::TComponent& component, std::string_view text);
// A free routine's message: <Routine>: <text>.
std::string RoutineMessage(std::string_view routine, std::string_view text);

template <class E = EOrvoError>
[[noreturn]] void RaiseComponentError(const rtl::TComponent& component, std::string_view text) {
  throw E(ComponentMessage(component, text));
}
// A component method's message: Component "<Name>.<Method>": <text>.
std::string ComponentMethodMessage(const rtl::TComponent& component, std::string_view method, std::string_view text);

template <class E = EOrvoError>
[[noreturn]] void RaiseComponentMethodError(const rtl::TComponent& component, std::string_view method,
                                            std::string_view text) {
  throw E(ComponentMethodMessage(component, method, text));
}
template <class E = EOrvoError>
[[noreturn]] void RaiseRoutineError(std::string_view routine, std::string_view text) {
  throw E(RoutineMessage(routine, text));
}

// ---- progress and abort hooks (process-wide, unsynchronised) ----
// A plain procedure (not bound to an object), called with the new ProcStat.
using TMathFeedBackProc = void (*)(double ProcStat);
extern double ProcStat;               // progress counter; 0 after start-up, never reset after
extern double LastProcStat;           // for the application; the library never touches it
extern bool AbortMathProc;            // abort request, tested by the routines that honour it
extern TMathFeedBackProc MathFeedBackProc;  // progress callback; null = none

// One outer step of a long loop: ProcStat += amount, then MathFeedBackProc.
// Returns AbortMathProc so that routines honouring the flag can stop.
bool ReportProgress(double amount = 1.0);

}  // namespace orvo

// =====================================================================
// Drawing, printing and language tables
// (Orvo_orvobase_draw.cpp, Orvo_orvobase_lang.cpp)
// =====================================================================

#include <memory>

#include "platform/rtl_canvas.h"

namespace orvo {

// ---- canvas routines ----

// Draws mark Mark centred on (X, Y) in the pen colour.
// Marks 0..51 are point marks of at most 10 by 10 pixels; they restore the
// brush colour, and those drawn as filled or open shapes leave a solid
// brush (marks of lines only leave the brush style as it was, but 50 and 51
// make it solid). Marks 1..6 and 18 set the pixels of
// their 7 by 7 pattern, except on the printer's canvas where they are drawn
// with lines. Marks 52..255 are characters: 200..209 the digits "0".."9",
// the others the character of that code, drawn centred in the pen colour;
// they leave the font colour at the pen colour and the brush clear.
void DrawMarkOnCanvas(rtl::TCanvas& Canvas, uint8_t Mark, int32_t X, int32_t Y);

// A new bitmap (the caller owns it) of side 2 S + 7, S = Size clamped to
// 0..255, filled with BkgColor and with the mark drawn in MarkColor at its
// centre (S + 3, S + 3). Size only adds margin; the mark keeps its size.
std::unique_ptr<rtl::TBitmap> CreateMarkAsBitmap(uint8_t Mark, rtl::TColor MarkColor,
                                                 rtl::TColor BkgColor, int32_t Size);

// The outline of the rectangle with the current pen, corners included: lines
// from (Left, Top) to (Left, Bottom), (Right, Bottom), (Right, Top) and back.
void DrawRectangle(rtl::TCanvas& Canvas, int32_t Left, int32_t Top, int32_t Right,
                   int32_t Bottom);

// A frame around the rectangle: nothing (fsNone), one outline in FrameColor
// (fsSimple), or two nested outlines whose top-left and bottom-right edges
// take the colours of the style (fsLowered, fsRaised, fsEmbossed,
// fsEngraved). Leaves the pen colour at the last colour used.
void DrawFrame(rtl::TCanvas& Canvas, TFrameStyle FrameStyle, int32_t Left, int32_t Top,
               int32_t Right, int32_t Bottom, rtl::TColor HighlightColor, rtl::TColor LightColor,
               rtl::TColor ShadowColor, rtl::TColor DarkShadowColor, rtl::TColor FrameColor);

// Copies the bitmap onto the printer's canvas with its top-left corner at
// (X, Y), one bitmap pixel per printer pixel. The caller starts and ends the
// print job.
void PrintBitmap(const rtl::TBitmap& Bitmap, int32_t X, int32_t Y);

// Sets the canvas font's size in points as if the canvas had the screen's
// resolution: the font's height in device pixels is computed at the screen's
// pixels per inch, and the font's own pixels per inch stays as it was.
void SetCanvasFontSizeScaled(rtl::TCanvas& Canvas, int32_t Size);

// True when the installed screen font FontName is a TrueType font. Raises
// EOrvoError "FontIsTrueType: font is not installed: <FontName>" for any other name.
bool FontIsTrueType(std::string_view FontName);

// ---- language tables ----

// A read-only table indexed from Lo to Hi, like a static array with bounds.
// Reading outside the bounds gives an empty entry instead of stray memory.
template <class T, int32_t Lo, int32_t Hi>
struct TBoundedTable {
  static_assert(Lo <= Hi);
  static constexpr int32_t Low = Lo;
  static constexpr int32_t High = Hi;
  static constexpr T Empty{};

  std::array<T, static_cast<std::size_t>(Hi - Lo + 1)> Items{};

  constexpr const T& operator[](int64_t i) const noexcept {
    if (i < Lo || i > Hi) return Empty;
    return Items[static_cast<std::size_t>(i - Lo)];
  }
  static constexpr std::size_t size() noexcept { return static_cast<std::size_t>(Hi - Lo + 1); }
  constexpr auto begin() const noexcept { return Items.begin(); }
  constexpr auto end() const noexcept { return Items.end(); }
};

// Words of each language, indexed by TLanguage and then by number. The
// lgUnknown rows hold placeholders ("M01".."M12", "D01".."D07", "N00".."N12").
// Accented letters are Windows-1252 bytes.
using TMonthNames = TBoundedTable<TBoundedTable<std::string_view, 1, 12>, lgUnknown, lgSpanish>;
using TWeekDayNames = TBoundedTable<TBoundedTable<std::string_view, 1, 7>, lgUnknown, lgSpanish>;
using TNumberWords = TBoundedTable<TBoundedTable<std::string_view, 0, 12>, lgUnknown, lgSpanish>;
using TLanguageNames =
    TBoundedTable<TBoundedTable<std::string_view, lgUnknown, lgSpanish>, lgUnknown, lgSpanish>;
using TLanguageCodes = TBoundedTable<std::string_view, lgUnknown, lgSpanish>;
using THtmlEntityNames = TBoundedTable<std::string_view, 160, 255>;

// The longest entry each table may hold.
inline constexpr std::size_t MonthShortLength = 4;
inline constexpr std::size_t MonthLongLength = 10;
inline constexpr std::size_t WeekDayShortLength = 3;
inline constexpr std::size_t WeekDayLongLength = 10;
inline constexpr std::size_t NumWordsLength = 6;
inline constexpr std::size_t LanguageIDLength = 15;
inline constexpr std::size_t HTMLLat1EntityLength = 8;

extern const TMonthNames MonthShort;      // [language][1..12]
extern const TMonthNames MonthLong;       // [language][1..12]
extern const TWeekDayNames WeekDayShort;  // [language][1..7], Monday first
extern const TWeekDayNames WeekDayLong;   // [language][1..7], Monday first
extern const TNumberWords NumWords;       // [language][0..12]
// [written in][language named]: the name of the second language in the
// first; "???" in row and column lgUnknown.
extern const TLanguageNames LanguageID;
extern const TLanguageCodes ISO639_2Char;  // ISO 639-1 two-letter codes
extern const TLanguageCodes ISO639_3Char;  // bibliographic ISO 639-2 codes
// The HTML 4 entity references ("&nbsp;" ... "&yuml;") of the characters
// 160..255, indexed by character code.
extern const THtmlEntityNames HTMLLat1Entities;

}  // namespace orvo

// =====================================================================
// Setting objects: date and time labels, cross-hair, text label
// (Orvo_orvobase_settings.cpp)
// =====================================================================
//
// Small persistent objects that chart and display components embed as
// sub-properties. They hold values, validate a few, and fire OnChange (Sender:
// the object) whenever it is assigned; they draw nothing. Assign copies every
// property, OnChange included, from an object of the same class (anything
// else raises the framework's conversion error) and fires no event.

#include "platform/rtl_penstyle.h"
#include "platform/rtl_textfile.h"

namespace orvo {

// The format of date and time labels.
class TDTLabel : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TDTLabel)
 public:
  TDTLabel() = default;
  TDTLabel(const TDTLabel&) = delete;
  TDTLabel& operator=(const TDTLabel&) = delete;

  void Assign(const rtl::TPersistent* Source) override;

  // TimeFormat and DateOrder fire on every write; the others only on a change.
  TTimeFormat TimeFormat() const noexcept { return FTimeFormat; }
  void SetTimeFormat(TTimeFormat Value);
  char DateSeparator() const noexcept { return FDateSeparator; }
  void SetDateSeparator(char Value);
  char TimeSeparator() const noexcept { return FTimeSeparator; }
  void SetTimeSeparator(char Value);
  TYearLength YearLength() const noexcept { return FYearLength; }
  void SetYearLength(TYearLength Value);
  bool MonthName() const noexcept { return FMonthName; }
  void SetMonthName(bool Value);
  TDateOrder DateOrder() const noexcept { return FDateOrder; }
  void SetDateOrder(TDateOrder Value);
  TDateForTime DateForTime() const noexcept { return FDateForTime; }
  void SetDateForTime(TDateForTime Value);

  rtl::TNotifyEvent OnChange;

 protected:
  void AssignTo(rtl::TPersistent* Dest) const override;

 private:
  void Changed();

  TTimeFormat FTimeFormat = tfHHMMSS;
  char FDateSeparator = '.';
  char FTimeSeparator = ':';
  TYearLength FYearLength = ylYYYY;
  bool FMonthName = false;
  TDateOrder FDateOrder = doYYMMDD;
  TDateForTime FDateForTime = dtOnePerChart;
};

// A cross-hair: position, colour, mode and line. Every setter fires OnChange.
class TCrossHair : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TCrossHair)
 public:
  TCrossHair() = default;
  TCrossHair(const TCrossHair&) = delete;
  TCrossHair& operator=(const TCrossHair&) = delete;

  void Assign(const rtl::TPersistent* Source) override;

  double PosX() const noexcept { return FPosX; }
  void SetPosX(double Value);
  double PosY() const noexcept { return FPosY; }
  void SetPosY(double Value);
  rtl::TColor Color() const noexcept { return FColor; }
  void SetColor(rtl::TColor Value);
  TCrossHMode Mode() const noexcept { return FMode; }
  void SetMode(TCrossHMode Value);
  rtl::TPenStyle LineType() const noexcept { return FLineType; }
  void SetLineType(rtl::TPenStyle Value);
  int32_t LineWid() const noexcept { return FLineWid; }
  void SetLineWid(int32_t Value);
  // 0 until set; the setter clamps to 1..2.
  int32_t Layer() const noexcept { return FLayer; }
  void SetLayer(int32_t Value);
  // Sets both coordinates and fires once; nothing when both are unchanged.
  void SetPos(double X, double Y);

  rtl::TNotifyEvent OnChange;

 protected:
  void AssignTo(rtl::TPersistent* Dest) const override;

 private:
  void Changed();

  double FPosX = 0.0;
  double FPosY = 0.0;
  rtl::TColor FColor = 0;
  TCrossHMode FMode = chOff;
  rtl::TPenStyle FLineType = rtl::psSolid;
  int32_t FLineWid = 0;
  int32_t FLayer = 0;
};

// A free text label with its own font. Every setter stores and fires
// OnChange; Layer accepts only 1..16 (other values are ignored silently).
class TCustomTextLabel : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TCustomTextLabel)
 public:
  TCustomTextLabel() = default;
  TCustomTextLabel(const TCustomTextLabel&) = delete;
  TCustomTextLabel& operator=(const TCustomTextLabel&) = delete;

  void Assign(const rtl::TPersistent* Source) override;

  double PosX() const noexcept { return FPosX; }
  void SetPosX(double Value);
  double PosY() const noexcept { return FPosY; }
  void SetPosY(double Value);
  int32_t Layer() const noexcept { return FLayer; }
  void SetLayer(int32_t Value);
  int32_t ShadowDx() const noexcept { return FShadowDx; }
  void SetShadowDx(int32_t Value);
  int32_t ShadowDy() const noexcept { return FShadowDy; }
  void SetShadowDy(int32_t Value);
  rtl::TColor ColorShadow() const noexcept { return FColorShadow; }
  void SetColorShadow(rtl::TColor Value);
  rtl::TAlignment Alignment() const noexcept { return FAlignment; }
  void SetAlignment(rtl::TAlignment Value);
  TVerticalAlignment VertAlignment() const noexcept { return FVertAlignment; }
  void SetVertAlignment(TVerticalAlignment Value);
  TTxtLblAttachMode AttachMode() const noexcept { return FAttachMode; }
  void SetAttachMode(TTxtLblAttachMode Value);
  rtl::TColor ColorBkg() const noexcept { return FColorBkg; }
  void SetColorBkg(rtl::TColor Value);
  rtl::TColor ColorBrd() const noexcept { return FColorBrd; }
  void SetColorBrd(rtl::TColor Value);
  bool Transparent() const noexcept { return FTransparent; }
  void SetTransparent(bool Value);
  // The label's own font; SetFont copies the given font's settings into it.
  rtl::TFont& Font() noexcept { return FFont; }
  const rtl::TFont& Font() const noexcept { return FFont; }
  void SetFont(const rtl::TFont& Value);
  const std::string& Caption() const noexcept { return FCaption; }
  // Control characters other than line feed become blanks.
  void SetCaption(std::string_view Value);
  TTxtLblMode Mode() const noexcept { return FMode; }
  void SetMode(TTxtLblMode Value);
  bool Visible() const noexcept { return FVisible; }
  void SetVisible(bool Value);

  // Writes the label as one XML-like record (lines ending in CR LF) at the
  // file's current position: with CreateHeader an XML declaration first,
  // then an empty line, a comment and the element "custtextlbl" carrying
  // sig="OrvoCSuite", vers="1.0" and id=ID. Each line but the empty one
  // starts with Indent blanks (kept in 1..255).
  void WriteToOpenXMLFile(rtl::TextFile& OutFile, bool CreateHeader, std::string_view ID,
                          int32_t Indent) const;
  // Searches the file from its current position for a record whose id equals
  // ID (without regard to case; an empty ID takes the first record) and reads
  // it; OnChange fires once when a record was found. Position, caption,
  // colours, shadow offsets, layer, transparency, visibility and alignment are
  // read; attach mode, font and style are passed over. Unknown elements are
  // skipped. True when the record was read up to its end tag; False, with the
  // label unchanged, when no such record follows, and False, keeping what was
  // read, when the file ends inside the record.
  bool ReadFromOpenXMLFile(rtl::TextFile& InFile, std::string_view ID);

  rtl::TNotifyEvent OnChange;

 protected:
  void AssignTo(rtl::TPersistent* Dest) const override;

 private:
  void Changed();

  double FPosX = 100.0;
  double FPosY = 10.0;
  int32_t FLayer = 1;
  int32_t FShadowDx = 0;
  int32_t FShadowDy = 0;
  rtl::TColor FColorShadow = 0x808080;
  rtl::TAlignment FAlignment = rtl::taCenter;
  TVerticalAlignment FVertAlignment = vaBottom;
  TTxtLblAttachMode FAttachMode = tlamNone;
  rtl::TColor FColorBkg = 0xC0C0C0;
  rtl::TColor FColorBrd = 0;
  bool FTransparent = false;
  rtl::TFont FFont;
  std::string FCaption;
  TTxtLblMode FMode = tlsimple;
  bool FVisible = true;
};

}  // namespace orvo
