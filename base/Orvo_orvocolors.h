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
