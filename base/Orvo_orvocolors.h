// Colour conversions and colour tables: TColor values (red in the low byte,
// then green and blue) to and from the RGB, HSL, HSV, HSI, CMY and CMYK
// models, mixing, gray values, contrast colours, wavelengths and colour names.
// No routine raises: out-of-range inputs are clamped, a NaN fraction or model
// component counts as its low bound and a NaN or infinite hue as 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/rtl_types.h"

namespace orvo {

// A read-only view of a constant table indexed from 1 to N.
template <class T, size_t N>
class TOneBasedTable {
 public:
  constexpr explicit TOneBasedTable(const std::array<T, N>& data) noexcept : data_(&data) {}
  // Entry Index, 1 <= Index <= N.
  constexpr const T& operator[](size_t Index) const noexcept { return (*data_)[Index - 1]; }
  static constexpr size_t size() noexcept { return N; }
  constexpr const T* begin() const noexcept { return data_->data(); }
  constexpr const T* end() const noexcept { return data_->data() + N; }

 private:
  const std::array<T, N>* data_;
};

// ---- colour tables ----

inline constexpr size_t kNamedColorCount = 458;
namespace detail {
extern const std::array<rtl::TColor, kNamedColorCount> kAllOrvoColors;
extern const std::array<std::string_view, kNamedColorCount> kAllOrvoColorNames;
}  // namespace detail

// The named colours, 1..458: the sixteen basic platform colours, MoneyGreen,
// Cream and MedGray, then the X11 names in alphabetical order. Several colours
// carry more than one name; a lookup by value finds the first.
inline constexpr TOneBasedTable<rtl::TColor, kNamedColorCount> AllOrvoColors{detail::kAllOrvoColors};
inline constexpr TOneBasedTable<std::string_view, kNamedColorCount> AllOrvoColorNames{detail::kAllOrvoColorNames};

// Values of the 145 X11/CSS base colour names in alphabetical order (from 0).
extern const std::array<rtl::TColor, 145> X11Colors;
// The platform's colour constants (from 0): the sixteen basic colours, money
// green, sky blue, cream, medium gray, then system colours and special values.
extern const std::array<rtl::TColor, 47> PredefinedColors;

// Colour maps, indexed from 0.
extern const std::array<rtl::TColor, 11> ColorArray_Geo1;
extern const std::array<rtl::TColor, 11> ColorArray_Geo2;
extern const std::array<rtl::TColor, 11> ColorArray_Geo3;
extern const std::array<rtl::TColor, 11> ColorArray_Rainbow;
extern const std::array<rtl::TColor, 7> ColorArray_Circle;
extern const std::array<rtl::TColor, 7> ColorArray_MorgenStemning;
extern const std::array<rtl::TColor, 6> ColorArray_PythonDefault;
extern const std::array<rtl::TColor, 16> ColorArray_Contrast;

// ---- mixing ----

// Each channel Trunc((c2 - c1) * Frac + c1), Frac clamped to 0..1.
rtl::TColor InterpolateColor(rtl::TColor C1, rtl::TColor C2, double Frac);
// Along C1 (Frac 0), C2 (0.5) and C3 (1).
rtl::TColor Interpolate3Colors(rtl::TColor C1, rtl::TColor C2, rtl::TColor C3, double Frac);
rtl::TColor MeanColor(rtl::TColor C1, rtl::TColor C2);
rtl::TColor ReverseRGBColor(rtl::TColor C);  // red and blue swapped
rtl::TColor InvertColor(rtl::TColor C);      // each channel 255 - channel
// Eight upper-case hexadecimal digits, no prefix.
std::string ColorToHexStr(rtl::TColor C);
// Hexadecimal text with an optional "$" (surrounding blanks ignored; "" gives
// 0); the value is kept as read, high byte included.
rtl::TColor HexStrToColor(std::string_view s);
// Adds to the HSI saturation and intensity (each clamped to 0..1), keeping the hue.
rtl::TColor AdjustColorIntSat(rtl::TColor Color, double DeltaSat, double DeltaInt);

// ---- colour models (hue in degrees, the rest in 0..1) ----

// HSL: a gray gives hue 0.
void RGBtoHSL(int32_t R, int32_t G, int32_t B, double& H, double& S, double& L);
void ColorToHSL(rtl::TColor C, double& H, double& S, double& L);
void HSLtoRGB(double H, double S, double L, int32_t& R, int32_t& G, int32_t& B);
rtl::TColor HSLtoColor(double H, double S, double L);
// HSV: a gray other than black gives hue -1; a hue outside 0..360 counts as 0.
void RGBtoHSV(int32_t R, int32_t G, int32_t B, double& H, double& S, double& V);
void ColorToHSV(rtl::TColor C, double& H, double& S, double& V);
void HSVtoRGB(double H, double S, double V, int32_t& R, int32_t& G, int32_t& B);
rtl::TColor HSVtoColor(double H, double S, double V);
// HSI: a gray other than black gives hue -1.
void RGBtoHSI(int32_t R, int32_t G, int32_t B, double& H, double& S, double& I);
void ColorToHSI(rtl::TColor C, double& H, double& S, double& I);
void HSItoRGB(double H, double S, double I, int32_t& R, int32_t& G, int32_t& B);
rtl::TColor HSItoColor(double H, double S, double I);
void CMYtoRGB(double C, double M, double Y, uint8_t& R, uint8_t& G, uint8_t& B);
void RGBtoCMY(uint8_t R, uint8_t G, uint8_t B, double& C, double& M, double& Y);
void CMYtoCMYK(double& C, double& M, double& Y, double& K);
void CMYKtoCMY(double& C, double& M, double& Y, double K);

// ---- gray, distance, contrast ----

// Round(0.3 R + 0.59 G + 0.11 B) in extended precision.
int32_t RGBtoGray(int32_t R, int32_t G, int32_t B);
rtl::TColor RGBtoGrayColor(int32_t R, int32_t G, int32_t B);
int32_t ColorToGray(rtl::TColor C);
rtl::TColor ColorToGrayColor(rtl::TColor C);
// Euclidean channel distance scaled so that black to white is 1.
double RGBColorDistance(rtl::TColor C1, rtl::TColor C2);
// White when Threshold > ColorToGray(C), else black.
rtl::TColor ContrastBWColor(rtl::TColor C, int32_t Threshold = 140);

// ---- random colours (run-time generator; blue is drawn first) ----

rtl::TColor RandomColor();
// Each channel within Lo..Hi; a Hi below its Lo gives Lo (three draws all the same).
rtl::TColor RandomColor(uint8_t RLo, uint8_t RHi, uint8_t GLo, uint8_t GHi, uint8_t BLo, uint8_t BHi);

// ---- wavelength and names ----

// The colour of light of Lambda nanometres (black outside 380..779).
rtl::TColor WavelengthToColor(int32_t Lambda, double Gamma);
// The first name of C in AllOrvoColors, else "$" and eight hexadecimal digits;
// with WithHex a found name reads "$000000FF (clRed)".
std::string ObtainColorName(rtl::TColor C, bool WithHex = false);
// Comma-separated list of colours as names (ColorNames) or hexadecimal texts;
// MaxCount 0 or negative lists all, Brackets encloses the list in "[" "]" and
// TrailingComma appends ",".
std::string CreateParList(std::span<const rtl::TColor> Data, bool TrailingComma, int32_t MaxCount, bool Brackets,
                          bool ColorNames);

}  // namespace orvo

// ===========================================================================
// TColorArray: a colour map as a component, and its text file
// (Orvo_orvocolors_colarray.cpp)
// ===========================================================================

#include <initializer_list>
#include <vector>

#include "base/Orvo_orvobase.h"
#include "platform/rtl_classes.h"
#include "platform/rtl_textfile.h"

namespace orvo {

// Raised only when memory for the colour tables cannot be had.
class EOrvoColArrayError : public EOrvoError {
  using EOrvoError::EOrvoError;
};

// A table of Size colours addressed from 1, through which numeric values are
// shown as colours, with a backup table of the same length. A new array holds
// 1000 colours interpolated along ColorArray_Rainbow, backed up. Every change
// of the colours fires OnChange (after the change is stored).
//
// The colour-array text file: a line "Lo Hi" (decimal), then one line per
// entry Lo..Hi with the colour as eight upper-case hexadecimal digits. Lines
// are written with CR LF. File operations report failure by their result and
// never raise.
class TColorArray : public rtl::TComponent {
  RTL_DECLARE_CLASS(TColorArray)
 public:
  explicit TColorArray(rtl::TComponent* AOwner);

  int32_t Size() const noexcept { return FSize; }
  // Ignores n below 1 and the current size; otherwise Resize(n).
  void SetSize(int32_t n);

  // Takes over another colour array's size, colours and backup (no event).
  void Assign(const rtl::TPersistent* Source) override;
  // True when Other has the same size and the same colours (backups are not
  // compared); False for a null Other.
  bool IsEqual(const TColorArray* Other) const;

  // Entry ix, the index clamped to 1..Size.
  rtl::TColor GetColorElem(int32_t ix) const;
  // Writes entry ix when 1 <= ix <= Size and fires OnChange; other indices are ignored.
  void SetColorElem(int32_t ix, rtl::TColor Color);

  void MirrorColors();  // entry i and entry Size + 1 - i exchanged
  void InvertColors();  // InvertColor of every entry
  void ReverseRGB();    // ReverseRGBColor of every entry
  void Backup();        // colours into the backup table (no event)
  void Restore();       // backup table into the colours
  // Fires OnChange when it is assigned.
  void Changed();

  // True when the array has n entries afterwards; False (nothing changed) for
  // n below 1. Kept entries stay, new ones are black. Raises
  // EOrvoColArrayError, keeping size and colours, when memory runs out.
  bool Resize(int32_t n);
  void Fill(rtl::TColor Color);
  // Interpolates along the anchor colours over the whole table; NrQuant > 0
  // gives about NrQuant bands of equal colour. Fewer than two anchors do
  // nothing (no event).
  void FillByInterpolation(int32_t NrQuant, std::span<const rtl::TColor> Colors);
  void FillByInterpolation(int32_t NrQuant, std::initializer_list<rtl::TColor> Colors);
  // Stretches the low end of the map logarithmically by Alpha (clamped to
  // 0..1; 0 leaves the colours as they are). An array of one entry stays as it is.
  void LogTransform(double Alpha);
  // The first entry nearest to Color by RGBColorDistance; Dist receives that
  // distance (1.0, and the index 1, when no entry is nearer than 1.0).
  int32_t ColorToIndex(rtl::TColor Color, double& Dist) const;
  // Source's entries First..Last (clamped to 1..Source.Size, put in order) to
  // positions Dest, Dest + 1, ...; positions outside 1..Size are skipped.
  // Nothing for a null Source. The array may copy from itself.
  void CopyFrom(const TColorArray* Source, int32_t First, int32_t Last, int32_t Dest);

  // Reads a colour-array text from the current line of F, opened for input.
  // With AdjustSize the array is first resized to Hi. False when the first
  // line does not start with two integers (no event) or when Hi exceeds Size
  // (nothing read, OnChange still fires once). Each stored entry fires
  // OnChange, and OnChange fires once more at the end. A line that cannot be
  // read is skipped; lines missing at the end read as colour 0.
  bool ReadFromOpenTextFile(rtl::TextFile& F, bool AdjustSize);
  // Opens FileName, reads it as above (a line may end in CR, LF or CR LF) and
  // closes it; False when it cannot be opened.
  bool LoadFromFile(const std::string& FileName, bool AdjustSize);
  // Writes entries Lo..Hi (put in order, clamped to 1..Size) to F, opened for
  // output; False on a write error. When Lo ends above Hi only the first line
  // is written.
  bool WriteToOpenTextFile(rtl::TextFile& F, int32_t Lo, int32_t Hi) const;
  // Creates or overwrites FileName with entries Lo..Hi; False on any error.
  bool StoreOnFile(int32_t Lo, int32_t Hi, const std::string& FileName) const;

  rtl::TNotifyEvent OnChange;

 protected:
  void AssignTo(rtl::TPersistent* Dest) const override;

 private:
  int32_t FSize = 1000;
  std::vector<rtl::TColor> FColors;
  std::vector<rtl::TColor> FBackup;
};

}  // namespace orvo
