// Colour conversions, mixing, names and the small colour tables.
#include "base/Orvo_orvocolors.h"

#include "base/Orvo_stringl_internal.h"

#include <algorithm>
#include <cmath>

#include "base/Orvo_stringl.h"
#include "platform/rtl_math.h"

namespace orvo {

// ---- tables (the named colours and X11Colors are generated into Orvo_orvocolors_table.cpp) ----

constexpr std::array<rtl::TColor, 47> PredefinedColors = {
    0x00000000, 0x00000080, 0x00008000, 0x00008080, 0x00800000, 0x00800080, 0x00808000, 0x00808080,
    0x00C0C0C0, 0x000000FF, 0x0000FF00, 0x0000FFFF, 0x00FF0000, 0x00FF00FF, 0x00FFFF00, 0x00FFFFFF,
    0x00C0DCC0, 0x00F0CAA6, 0x00F0FBFF, 0x00A4A0A0,  // money green, sky blue, cream, medium gray
    0xFF00000A, 0xFF000002, 0xFF00000C, 0xFF000001, 0xFF00000F, 0xFF000014, 0xFF000010, 0xFF000012,
    0xFF000009, 0x20000000, 0xFF000011, 0xFF00000D, 0xFF00000E, 0xFF00000B, 0xFF000003, 0xFF000013,
    0xFF000018, 0xFF000017, 0xFF000004, 0xFF000007, 0x1FFFFFFF, 0xFF000000, 0xFF000015, 0xFF000016,
    0xFF000005, 0xFF000006, 0xFF000008,
};

// The literals read as blue, green, red from left to right, because red sits in the low byte:
// 0xDED2BD has red 0xBD, green 0xD2 and blue 0xDE.
constexpr std::array<rtl::TColor, 11> ColorArray_Geo1 = {0xDED2BD, 0x639F63, 0x89BA88, 0xA7CFAD, 0xC5E5D2, 0xCBF1F5,
                                                          0x96CEEA, 0x6CAED8, 0x3586BD, 0x426594, 0xF0FAFC};
constexpr std::array<rtl::TColor, 11> ColorArray_Geo2 = {0xDFAE7F, 0xDEB68C, 0xE3BE9B, 0xE2C9AD, 0xDCCCBB, 0x90BBAC,
                                                          0x99C9C6, 0xA4D7DA, 0xA1C8DA, 0x9AB6C5, 0x96ACC8};
constexpr std::array<rtl::TColor, 11> ColorArray_Geo3 = {0xFF8A2B, 0xFF9C43, 0xFFAF61, 0xFFCA89, 0xF9D1A8, 0x4AA885,
                                                          0x5DCAC2, 0x74EDF4, 0x6DC7F4, 0x5F9CC0, 0x5685C7};
// With red in the low byte the map runs from a dark violet (0x400020: red 0x20, blue 0x40) to a
// dark red (0x000040), so reading the literals as web-style RRGGBB would reverse its sense.
constexpr std::array<rtl::TColor, 11> ColorArray_Rainbow = {0x400020, 0x800060, 0xEF1200, 0xF56E00, 0xFFF400, 0x00FF18,
                                                             0x00F6FF, 0x00C1FF, 0x0013FF, 0x00008D, 0x000040};
// The first and last entries are both red (0x0000FF), so the two ends of the map meet in the same
// colour, as a cyclic scale needs. Keep them equal when editing.
constexpr std::array<rtl::TColor, 7> ColorArray_Circle = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00,
                                                           0xFF0000, 0xFF00FF, 0x0000FF};
constexpr std::array<rtl::TColor, 7> ColorArray_MorgenStemning = {0x000000, 0x4E2F0E, 0x742880, 0x711BC2,
                                                                   0x4C61EF, 0x2AFBFF, 0xFFFFFF};
constexpr std::array<rtl::TColor, 6> ColorArray_PythonDefault = {0x530441, 0x824340, 0x8B762A,
                                                                  0x82A522, 0x53D074, 0x48E7EC};
constexpr std::array<rtl::TColor, 16> ColorArray_Contrast = {0x000000, 0xFF0000, 0x008000, 0x0000FF, 0x0080FF, 0x808080,
                                                              0x404080, 0xFF00FF, 0x800000, 0x00FF00, 0xC5CD18, 0x808000,
                                                              0xFF0080, 0x41E1EE, 0x800080, 0x8000FF};

namespace {

constexpr rtl::TColor kWhite = 0xFFFFFF;
constexpr rtl::TColor kBlack = 0x000000;

// Masking ignores the high byte, so a system colour constant is read by its low three bytes and
// not resolved: 0xFF00000A gives red 10, green 0, blue 0.
int32_t Red(rtl::TColor c) { return static_cast<int32_t>(c & 0xFF); }
int32_t Green(rtl::TColor c) { return static_cast<int32_t>((c >> 8) & 0xFF); }
int32_t Blue(rtl::TColor c) { return static_cast<int32_t>((c >> 16) & 0xFF); }

// A colour from three channel values, keeping the low 8 bits of each.
rtl::TColor RGB(int64_t r, int64_t g, int64_t b) {
  // The casts to unsigned make the masking well defined for negative values, and the high byte of
  // the result is always 0. Values are wrapped, not clamped (256 becomes 0, -1 becomes 255), so
  // callers limit them where that matters.
  return (static_cast<uint32_t>(r) & 0xFF) | ((static_cast<uint32_t>(g) & 0xFF) << 8) |
         ((static_cast<uint32_t>(b) & 0xFF) << 16);
}

// Clamps to 0..1; NaN goes to the low bound so that it never reaches Round.
template <class F>
F Clamp01(F x) {
  // Written as a negated test because every comparison with NaN is false; x <= 0 would let NaN
  // through to the next line.
  if (!(x > 0)) return 0;
  return x > 1 ? F(1) : x;
}

// Hue for the wrapping models: a NaN or infinite hue is 0; others are taken
// into [0, 360) (a value that rounds to 360 on the way counts as 0). Hues that
// need one turn keep the value of a single turn.
double WrapHue(double h) {
  if (!std::isfinite(h)) return 0;
  if (h < 0 || h >= 360) {
    // fmod keeps the sign of its first argument, hence the correction below: -750 gives -30, then
    // 330.
    h = std::fmod(h, 360.0);
    if (h < 0) h += 360;
    // A tiny negative hue such as -1e-20 becomes exactly 360 when 360 is added, which would break
    // the half-open range.
    if (h >= 360) h = 0;
  }
  return h;
}

// Keeps the sign of x: Frac(-0.25) is -0.25, not 0.75. RGBtoHSL relies on adding 360 afterwards.
double Frac(double x) { return x - std::trunc(x); }

int32_t RoundChannel(double x) { return static_cast<int32_t>(rtl::Round(x)); }

// Hue in sixths of the HSV and HSI models from the largest channel (red, then
// green, then blue; a later one only when strictly larger), in degrees.
double HueOfMax(double r, double g, double b, double delta) {
  // delta must be the nonzero spread between largest and smallest channel, in the same scale as r,
  // g and b; the callers rule out grays first by testing S.
  double sixths;
  if (r >= g && r >= b) sixths = (g - b) / delta;
  else if (g >= b) sixths = 2 + (b - r) / delta;
  else sixths = 4 + (r - g) / delta;
  double h = sixths * 60;
  // Only the red branch can be negative, when blue exceeds green: for 255, 0, 51 the quotient is
  // -0.2, giving -12 and then 348.
  if (h < 0) h += 360;
  return h;
}

// Spreads chroma c and the intermediate value x over the channels for one 60-degree sector,
// leaving the smallest channel at 0. The callers then add the common offset m to all three.
void SectorTriple(int sector, double c, double x, double& r1, double& g1, double& b1) {
  switch (sector) {
    case 0: r1 = c; g1 = x; b1 = 0; break;
    case 1: r1 = x; g1 = c; b1 = 0; break;
    case 2: r1 = 0; g1 = c; b1 = x; break;
    case 3: r1 = 0; g1 = x; b1 = c; break;
    case 4: r1 = x; g1 = 0; b1 = c; break;
    default: r1 = c; g1 = 0; b1 = x; break;
  }
}

// A hue in [0, 360) gives 0..5, for example 200 gives 3. The cap keeps the index valid even if the
// quotient were to reach 6.
int Sector(double h) { return std::min(static_cast<int>(h / 60), 5); }

}  // namespace

// ---- mixing ----

rtl::TColor InterpolateColor(rtl::TColor C1, rtl::TColor C2, double Frac) {
  const long double f = Clamp01<long double>(Frac);
  // The result lies between a and b, so RGB's masking loses nothing. Truncation drops the
  // fraction: from 0 to 255 at 0.5 gives 127, not 128.
  const auto mix = [f](int32_t a, int32_t b) { return static_cast<int64_t>(std::trunc((b - a) * f + a)); };
  return RGB(mix(Red(C1), Red(C2)), mix(Green(C1), Green(C2)), mix(Blue(C1), Blue(C2)));
}

rtl::TColor Interpolate3Colors(rtl::TColor C1, rtl::TColor C2, rtl::TColor C3, double Frac) {
  const long double f = Clamp01<long double>(Frac);
  const auto mix = [f](int32_t a, int32_t b, int32_t c) {
    // Each half of the range is stretched to a full segment. With channels 0, 100, 200 and f =
    // 0.75 the second half gives 100 * 0.25 * 2 + 100 = 150; at f = 0.5 the first formula yields
    // exactly b.
    const long double v = f <= 0.5L ? (b - a) * 2 * f + a : (c - b) * (f - 0.5L) * 2 + b;
    return static_cast<int64_t>(std::trunc(v));
  };
  return RGB(mix(Red(C1), Red(C2), Red(C3)), mix(Green(C1), Green(C2), Green(C3)),
             mix(Blue(C1), Blue(C2), Blue(C3)));
}

rtl::TColor MeanColor(rtl::TColor C1, rtl::TColor C2) { return InterpolateColor(C1, C2, 0.5); }

rtl::TColor ReverseRGBColor(rtl::TColor C) { return RGB(Blue(C), Green(C), Red(C)); }

rtl::TColor InvertColor(rtl::TColor C) { return RGB(255 - Red(C), 255 - Green(C), 255 - Blue(C)); }

std::string ColorToHexStr(rtl::TColor C) { return Hex(static_cast<int32_t>(C), 8); }

rtl::TColor HexStrToColor(std::string_view s) {
  const std::string t = StripLTBlanks(s);
  // Text of blanks only is empty after stripping and also gives 0.
  if (t.empty()) return 0;
  // Positions count from 1 here, so 2 is the character after the "$".
  int32_t pos = t[0] == '$' ? 2 : 1;
  return static_cast<rtl::TColor>(ScanHexAt(t, pos));
}

rtl::TColor AdjustColorIntSat(rtl::TColor Color, double DeltaSat, double DeltaInt) {
  double h, s, i;
  // A gray other than black comes back with hue -1, which HSItoColor wraps to 359, so raising its
  // saturation tints it towards red.
  ColorToHSI(Color, h, s, i);
  return HSItoColor(h, Clamp01(s + DeltaSat), Clamp01(i + DeltaInt));
}

// ---- HSL ----

void RGBtoHSL(int32_t R, int32_t G, int32_t B, double& H, double& S, double& L) {
  const double r = Clamp01(R / 255.0), g = Clamp01(G / 255.0), b = Clamp01(B / 255.0);
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const double delta = mx - mn;
  L = (mx + mn) / 2;
  // Grays must leave here: delta is a divisor below, and for black and white the divisor of S
  // would be 0 as well.
  if (delta == 0) {
    H = 0;
    S = 0;
    return;
  }
  // Since delta is above 0, L lies strictly between 0 and 1 and the divisor is positive.
  S = delta / (1 - std::fabs(2 * L - 1));
  double sixths;
  // The quotient is within -1..1, and stays negative when blue exceeds green; the final step turns
  // that into a hue above 300.
  if (mx == r) sixths = Frac(((g - b) / delta) / 6) * 6;
  else if (mx == g) sixths = (b - r) / delta + 2;
  else sixths = (r - g) / delta + 4;
  H = sixths * 60;
  if (H < 0) H += 360;
}

void ColorToHSL(rtl::TColor C, double& H, double& S, double& L) { RGBtoHSL(Red(C), Green(C), Blue(C), H, S, L); }

void HSLtoRGB(double H, double S, double L, int32_t& R, int32_t& G, int32_t& B) {
  const double h = WrapHue(H);
  const double s = Clamp01(S), l = Clamp01(L);
  const double c = (1 - std::fabs(2 * l - 1)) * s;
  // x rises and falls in a triangle across each pair of sectors. For H = 20, S = 1, L = 0.5: c is
  // 1, x is 1/3 and m is 0, so sector 0 gives 255, 85, 0.
  const double x = (1 - std::fabs(Frac(h / 60 / 2) * 2 - 1)) * c;
  double r1, g1, b1;
  SectorTriple(Sector(h), c, x, r1, g1, b1);
  // Centres the channels so that the mean of the largest and smallest is l.
  const double m = l - c / 2;
  R = RoundChannel(255 * (r1 + m));
  G = RoundChannel(255 * (g1 + m));
  B = RoundChannel(255 * (b1 + m));
}

rtl::TColor HSLtoColor(double H, double S, double L) {
  int32_t r, g, b;
  HSLtoRGB(H, S, L, r, g, b);
  return RGB(r, g, b);
}

// ---- HSV ----

void RGBtoHSV(int32_t R, int32_t G, int32_t B, double& H, double& S, double& V) {
  const double r = R, g = G, b = B;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  V = mx / 255;
  // Black has no saturation or hue, and mx is the divisor below.
  if (mx == 0) {
    S = 0;
    H = 0;
    return;
  }
  S = (mx - mn) / mx;
  // S is 0 exactly when all channels are equal, so HueOfMax never gets a zero delta. HSVtoRGB
  // accepts the -1 marker back, reading it as hue 0.
  H = S == 0 ? -1 : HueOfMax(r, g, b, mx - mn);
}

void ColorToHSV(rtl::TColor C, double& H, double& S, double& V) { RGBtoHSV(Red(C), Green(C), Blue(C), H, S, V); }

void HSVtoRGB(double H, double S, double V, int32_t& R, int32_t& G, int32_t& B) {
  const double s = Clamp01(S), v = Clamp01(V);
  // Unlike HSL and HSI, this model does not wrap: 400 becomes 0 here but 40 in WrapHue.
  const double h = std::isfinite(H) && H >= 0 && H < 360 ? H : 0;
  if (s == 0) {
    R = G = B = RoundChannel(255 * v);
    return;
  }
  const int i = Sector(h);
  // Position within the sector, 0 at its start. p is the smallest channel, w the largest, q falls
  // and t rises with f. For H = 80, S = V = 1: i is 1, f is 1/3 and q is 170, giving 170, 255, 0.
  const double f = h / 60 - i;
  const int32_t p = RoundChannel(255 * (1 - s) * v);
  const int32_t q = RoundChannel(255 * (1 - s * f) * v);
  const int32_t t = RoundChannel(255 * (1 - (1 - f) * s) * v);
  const int32_t w = RoundChannel(255 * v);
  switch (i) {
    case 0: R = w; G = t; B = p; break;
    case 1: R = q; G = w; B = p; break;
    case 2: R = p; G = w; B = t; break;
    case 3: R = p; G = q; B = w; break;
    case 4: R = t; G = p; B = w; break;
    default: R = w; G = p; B = q; break;
  }
}

rtl::TColor HSVtoColor(double H, double S, double V) {
  int32_t r, g, b;
  HSVtoRGB(H, S, V, r, g, b);
  return RGB(r, g, b);
}

// ---- HSI ----

void RGBtoHSI(int32_t R, int32_t G, int32_t B, double& H, double& S, double& I) {
  const double r = R, g = G, b = B;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  I = (r + g + b) / 3 / 255;
  if (mx == 0) {
    S = 0;
    H = 0;
    return;
  }
  S = 1 - (mn / 255) / I;
  H = S == 0 ? -1 : HueOfMax(r, g, b, mx - mn);
}

void ColorToHSI(rtl::TColor C, double& H, double& S, double& I) { RGBtoHSI(Red(C), Green(C), Blue(C), H, S, I); }

void HSItoRGB(double H, double S, double I, int32_t& R, int32_t& G, int32_t& B) {
  const double h = WrapHue(H);
  const double s = Clamp01(S), in = Clamp01(I);
  const double z = 1 - std::fabs(Frac(h / 60 / 2) * 2 - 1);
  // Chosen so that the channel mean is the intensity: c + x is 3 * in * s, and three times m adds
  // 3 * in * (1 - s), in total 3 * in. z is at least 0, so the divisor is at least 1.
  const double c = 3 * in * s / (1 + z);
  const double x = c * z;
  double r1, g1, b1;
  SectorTriple(Sector(h), c, x, r1, g1, b1);
  const double m = (1 - s) * in;
  // Bright saturated colours overshoot and are cut off: H = 0, S = 1, I = 1 gives c = 3, which
  // becomes 255, 0, 0.
  R = RoundChannel(255 * std::min(r1 + m, 1.0));
  G = RoundChannel(255 * std::min(g1 + m, 1.0));
  B = RoundChannel(255 * std::min(b1 + m, 1.0));
}

rtl::TColor HSItoColor(double H, double S, double I) {
  int32_t r, g, b;
  HSItoRGB(H, S, I, r, g, b);
  return RGB(r, g, b);
}

// ---- CMY and CMYK ----

void CMYtoRGB(double C, double M, double Y, uint8_t& R, uint8_t& G, uint8_t& B) {
  // Clamping first keeps the rounded value within 0..255, so the narrowing cast cannot wrap.
  R = static_cast<uint8_t>(RoundChannel((1 - Clamp01(C)) * 255));
  G = static_cast<uint8_t>(RoundChannel((1 - Clamp01(M)) * 255));
  B = static_cast<uint8_t>(RoundChannel((1 - Clamp01(Y)) * 255));
}

void RGBtoCMY(uint8_t R, uint8_t G, uint8_t B, double& C, double& M, double& Y) {
  C = 1 - R / 255.0;
  M = 1 - G / 255.0;
  Y = 1 - B / 255.0;
}

void CMYtoCMYK(double& C, double& M, double& Y, double& K) {
  C = Clamp01(C);
  M = Clamp01(M);
  Y = Clamp01(Y);
  // The share common to all three inks moves to K, leaving at least one of them at 0: 0.2, 0.5,
  // 0.7 become 0, 0.3, 0.5 with K = 0.2. The inputs are overwritten, so clamping has to come
  // first.
  K = std::min({C, M, Y});
  C -= K;
  M -= K;
  Y -= K;
}

void CMYKtoCMY(double& C, double& M, double& Y, double K) {
  // Undoes CMYtoCMYK. K itself is not clamped, only each sum: 0.9 with K = 0.3 gives 1.
  C = Clamp01(C + K);
  M = Clamp01(M + K);
  Y = Clamp01(Y + K);
}

// ---- gray, distance, contrast ----

int32_t RGBtoGray(int32_t R, int32_t G, int32_t B) {
  // Extended precision: 0.59 * 50 is just below 29.5 there, but exactly 29.5 in double.
  const long double gray = 0.3L * R + 0.59L * G + 0.11L * B;
  // The arguments may be any int32 values, so the rounded sum is limited before it is narrowed.
  return static_cast<int32_t>(std::clamp<int64_t>(rtl::Round(gray), INT32_MIN, INT32_MAX));
}

rtl::TColor RGBtoGrayColor(int32_t R, int32_t G, int32_t B) {
  const int32_t g = RGBtoGray(R, G, B);
  return RGB(g, g, g);
}

int32_t ColorToGray(rtl::TColor C) { return RGBtoGray(Red(C), Green(C), Blue(C)); }

rtl::TColor ColorToGrayColor(rtl::TColor C) { return RGBtoGrayColor(Red(C), Green(C), Blue(C)); }

double RGBColorDistance(rtl::TColor C1, rtl::TColor C2) {
  const double dr = Red(C1) - Red(C2), dg = Green(C1) - Green(C2), db = Blue(C1) - Blue(C2);
  // 195075 is 3 * 255 * 255, the largest possible sum of squares. Pure red against black gives
  // sqrt(1/3), about 0.577.
  return std::sqrt((dr * dr + dg * dg + db * db) / 195075.0);
}

rtl::TColor ContrastBWColor(rtl::TColor C, int32_t Threshold) {
  // With the default threshold of 140, pure blue (gray 28) gets white and yellow (gray 227) gets
  // black.
  return Threshold > ColorToGray(C) ? kWhite : kBlack;
}

// ---- random colours ----

rtl::TColor RandomColor() {
  // Drawn in separate statements because C++ leaves the evaluation order of call arguments open;
  // reordering them would change the colours a given generator state produces.
  const int32_t b = rtl::Random(256);
  const int32_t g = rtl::Random(256);
  const int32_t r = rtl::Random(256);
  return RGB(r, g, b);
}

rtl::TColor RandomColor(uint8_t RLo, uint8_t RHi, uint8_t GLo, uint8_t GHi, uint8_t BLo, uint8_t BHi) {
  // Counts in int: the full range 0..255 is 256, and a reversed range gives a
  // count <= 0, for which the generator returns 0 (the low bound).
  const int32_t b = rtl::Random(int32_t{BHi} + 1 - BLo) + BLo;
  // The bounds are inclusive: 10 and 20 ask for Random(11), whose 0..10 is shifted to 10..20.
  const int32_t g = rtl::Random(int32_t{GHi} + 1 - GLo) + GLo;
  const int32_t r = rtl::Random(int32_t{RHi} + 1 - RLo) + RLo;
  return RGB(r, g, b);
}

// ---- wavelength and names ----

rtl::TColor WavelengthToColor(int32_t Lambda, double Gamma) {
  const double l = Lambda;
  double r = 0, g = 0, b = 0;
  if (l >= 380 && l < 440) {
    r = (440 - l) / 60;
    b = 1;
  } else if (l >= 440 && l < 490) {
    g = (l - 440) / 50;
    b = 1;
  } else if (l >= 490 && l < 510) {
    g = 1;
    b = (510 - l) / 20;
  } else if (l >= 510 && l < 580) {
    r = (l - 510) / 70;
    g = 1;
  } else if (l >= 580 && l < 645) {
    r = 1;
    g = (645 - l) / 65;
  } else if (l >= 645 && l < 780) {
    r = 1;
  }
  // Dims both ends of the spectrum: the factor climbs from 0.3 at 380 to 1 at 420 and falls from
  // 701 on towards 0.3. Outside 380..779 the channels are already 0, so f has no effect there.
  double f;
  if (l >= 701) f = 0.3 + 0.7 * (780 - l) / 80;
  else if (l >= 420) f = 1;
  else f = 0.3 + 0.7 * (l - 380) / 40;
  if (f < 0) f = 0;
  const auto channel = [&](double c) -> int32_t {
    // Returning early keeps log away from 0, where a Gamma of 0 would yield NaN.
    if (f == 0 || c == 0) return 0;
    // Clamped before rounding: a negative or NaN Gamma can neither exceed 255 nor raise.
    const double v = 255 * std::exp(Gamma * std::log(f * c));
    return v > 0 ? RoundChannel(std::min(v, 255.0)) : 0;
  };
  return RGB(channel(r), channel(g), channel(b));
}

std::string ObtainColorName(rtl::TColor C, bool WithHex) {
  // Built before the search because it serves both as the start of the WithHex text and as the
  // result when no name matches.
  std::string hex(1, '$');
  hex.append(Hex(static_cast<int32_t>(C), 8));
  for (size_t i = 1; i <= AllOrvoColors.size(); ++i) {
    // All 32 bits are compared, so a colour with a nonzero high byte does not match a name through
    // its low three bytes alone.
    if (AllOrvoColors[i] != C) continue;
    if (!WithHex) return std::string(AllOrvoColorNames[i]);
    hex.append(" (cl").append(AllOrvoColorNames[i]).append(")");
    return hex;
  }
  return hex;
}

std::string CreateParList(std::span<const rtl::TColor> Data, bool TrailingComma, int32_t MaxCount, bool Brackets,
                          bool ColorNames) {
  return detail::ParList(Data, TrailingComma, MaxCount, Brackets, [ColorNames](rtl::TColor c) {
    // The two forms differ in their prefix: a colour without a name appears as "$" and eight
    // digits in a name list, while the hexadecimal list has no "$".
    return ColorNames ? ObtainColorName(c) : ColorToHexStr(c);
  });
}

}  // namespace orvo
