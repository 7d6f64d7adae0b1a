/*
 * Checks the colour library against fixed expected values: its lookup tables, name and hex text
 * conversion, mixing, colour model conversions, random colours and wavelength colours. Colours are
 * packed with red in the low byte, green in the next and blue in the third, so 0x0000FF is red.
 * The high byte marks special values such as 0xFF000005, and several tests pin whether a function
 * keeps or drops it. The model tests go forward to known numbers first, then there and back over a
 * grid of colours. Only the random tests touch shared state, rtl::RandSeed, and they set it before
 * drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/Orvo_orvocolors.h"
#include "platform/rtl_math.h"
#include "platform/rtl_sysutils.h"

using namespace orvo;
using rtl::TColor;

namespace {

// NaN fails every ordered comparison, so a clamp built only from < and > would let it through; the
// tests below pin what each function returns for it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// ---------------------------------------------------------------- tables

TEST(ColorTables, Sizes) {
  // Later tests index up to these counts with literals, such as entry 458 here and X11Colors[144],
  // so a resized table also needs those tests changed.
  EXPECT_EQ(AllOrvoColors.size(), 458u);
  EXPECT_EQ(AllOrvoColorNames.size(), 458u);
  EXPECT_EQ(X11Colors.size(), 145u);
  EXPECT_EQ(PredefinedColors.size(), 47u);
  EXPECT_EQ(ColorArray_Rainbow.size(), 11u);
  EXPECT_EQ(ColorArray_Circle.size(), 7u);
  EXPECT_EQ(ColorArray_PythonDefault.size(), 6u);
  EXPECT_EQ(ColorArray_Contrast.size(), 16u);
}

// The two main tables are parallel and indexed from 1: index 10 gives "Red" in one and 0x0000FF in
// the other, and 458 is the last valid index.
TEST(ColorTables, FixedEntriesAndExceptions) {
  const struct {
    size_t index;
    std::string_view name;
    TColor value;
  } entries[] = {
      {1, "Black", 0x000000},       {2, "Maroon", 0x000080},     {3, "Green", 0x008000},
      {4, "Olive", 0x008080},       {5, "Navy", 0x800000},       {6, "Purple", 0x800080},
      {7, "Teal", 0x808000},        {8, "Gray", 0x808080},       {9, "Silver", 0xC0C0C0},
      {10, "Red", 0x0000FF},        {11, "Lime", 0x00FF00},      {12, "Yellow", 0x00FFFF},
      {13, "Blue", 0xFF0000},       {14, "Fuchsia", 0xFF00FF},   {15, "Aqua", 0xFFFF00},
      {16, "White", 0xFFFFFF},      {17, "MoneyGreen", 0xC0DCC0}, {18, "Cream", 0xF0FBFF},
      {19, "MedGray", 0xA4A0A0},    {20, "AliceBlue", 0xFFF8F0}, {458, "YellowGreen", 0x32CD9A},
  };
  for (const auto& e : entries) {
    EXPECT_EQ(AllOrvoColorNames[e.index], e.name) << e.index;
    EXPECT_EQ(AllOrvoColors[e.index], e.value) << e.name;
  }
  const struct {
    std::string_view name;
    TColor value;
  } exceptions[] = {
      {"Bronze", 0x778899},  {"Carbon", 0x222222},   {"Crimson", 0x3C14DC},   {"Indigo", 0x82004B},
      {"RebeccaPurple", 0x993366}, {"SkyBlue", 0xF0CAA6}, {"SkyBlue1", 0xEBCE87}, {"WebGray", 0x808080},
      {"WebGreen", 0x008000}, {"WebMaroon", 0x000080}, {"WebPurple", 0x800080},
      // and a few plain X11 values: tomato 255 99 71, navy blue 0 0 128, dark goldenrod 184 134 11
      {"Tomato", 0x4763FF},  {"NavyBlue", 0x800000}, {"DarkGoldenRod", 0x0B86B8},
  };
  for (const auto& e : exceptions) {
    // Index 0 is never a valid entry, so it can stand for "not found"; the ASSERT below then stops
    // the test before the table is read at 0.
    size_t found = 0;
    for (size_t i = 1; i <= AllOrvoColorNames.size(); ++i)
      if (AllOrvoColorNames[i] == e.name) found = i;
    ASSERT_NE(found, 0u) << e.name;
    EXPECT_EQ(AllOrvoColors[found], e.value) << e.name;
  }
}

// The first 19 entries keep a fixed order, so sorting is checked from 20 on. The loop ends one
// short of the size because it reads i + 1. Strict less-than also rules out neighbours that differ
// only in case.
TEST(ColorTables, NamesFromTwentyOnAreInCaseInsensitiveOrder) {
  for (size_t i = 20; i < AllOrvoColorNames.size(); ++i)
    EXPECT_LT(rtl::CompareText(AllOrvoColorNames[i], AllOrvoColorNames[i + 1]), 0) << AllOrvoColorNames[i];
  // These entries are plain RGB values; a high byte would make them unequal to the same colour
  // without one.
  for (TColor c : AllOrvoColors) EXPECT_EQ(c >> 24, 0u);
}

TEST(ColorTables, X11AndPredefined) {
  // Unlike the AllOrvo tables, X11Colors and PredefinedColors count from 0, so the last of the 145
  // X11 entries is at 144.
  EXPECT_EQ(X11Colors[0], 0xFFF8F0u);                      // AliceBlue
  EXPECT_EQ(X11Colors[144], 0x32CD9Au);                    // YellowGreen
  EXPECT_EQ(X11Colors[50], 0x808080u);                     // Gray: the platform's value
  EXPECT_EQ(X11Colors[51], 0x008000u);                     // Green
  EXPECT_EQ(X11Colors[125], 0xF0CAA6u);                    // SkyBlue: the platform's sky blue
  EXPECT_EQ(PredefinedColors[16], 0xC0DCC0u);              // money green
  EXPECT_EQ(PredefinedColors[17], 0xF0CAA6u);              // sky blue
  EXPECT_EQ(PredefinedColors[18], 0xF0FBFFu);              // cream
  EXPECT_EQ(PredefinedColors[19], 0xA4A0A0u);              // medium gray
  // PredefinedColors may hold values with a high byte, which the AllOrvoColors table must not.
  EXPECT_EQ(PredefinedColors[46], 0xFF000008u);
  // The shift by one joins the two index bases: PredefinedColors[0] pairs with AllOrvoColors[1],
  // black.
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(PredefinedColors[i], AllOrvoColors[i + 1]) << i;
}

// ---------------------------------------------------------------- names

TEST(ColorNames, ObtainColorName) {
  EXPECT_EQ(ObtainColorName(0xFF00FF), "Fuchsia");
  EXPECT_EQ(ObtainColorName(0xFFFF00), "Aqua");
  EXPECT_EQ(ObtainColorName(0x8B0000), "Blue4");
  // "WebGray" holds 0x808080 too, but "Gray" at index 8 comes before it and is the name returned.
  EXPECT_EQ(ObtainColorName(0x808080), "Gray");
  // With the flag set, a named colour gives its hex text plus the name prefixed with "cl"; an
  // unnamed one gives the hex text alone, as with 0x123456 below.
  EXPECT_EQ(ObtainColorName(0x0000FF, true), "$000000FF (clRed)");
  EXPECT_EQ(ObtainColorName(0x123456), "$00123456");
  EXPECT_EQ(ObtainColorName(0x123456, true), "$00123456");
  EXPECT_EQ(ObtainColorName(0xFF000005), "$FF000005");
  EXPECT_EQ(ObtainColorName(0xFF000005, true), "$FF000005");
  EXPECT_EQ(ObtainColorName(0x01FF00FF), "$01FF00FF");  // all 32 bits compared
}

TEST(ColorNames, HexTexts) {
  EXPECT_EQ(ColorToHexStr(0xFF), "000000FF");
  EXPECT_EQ(ColorToHexStr(0xFF000005), "FF000005");
  EXPECT_EQ(HexStrToColor("  $FF  "), 0xFFu);
  EXPECT_EQ(HexStrToColor(""), 0u);
  EXPECT_EQ(HexStrToColor("   "), 0u);
  EXPECT_EQ(HexStrToColor("ff000005"), 0xFF000005u);  // the high byte is kept
  // Parsing stops at the first character that is not a hex digit and keeps what it has read, here
  // 0x12.
  EXPECT_EQ(HexStrToColor("$12zz"), 0x12u);
}

TEST(ColorNames, CreateParList) {
  const std::vector<TColor> colours = {0x0000FF, 0x123456};
  // After the colours come a flag for a comma after the last item, a limit on the items shown (0
  // means no limit), a flag for brackets, and a flag for names instead of bare eight-digit hex. A
  // list cut by the limit ends in "...".
  EXPECT_EQ(CreateParList(colours, false, 0, true, true), "[Red,$00123456]");
  EXPECT_EQ(CreateParList(colours, false, 0, true, false), "[000000FF,00123456]");
  EXPECT_EQ(CreateParList(colours, false, 1, true, true), "[Red,...]");
  EXPECT_EQ(CreateParList(colours, true, 0, false, true), "Red,$00123456,");
  EXPECT_EQ(CreateParList(std::span<const TColor>{}, false, 0, true, true), "[]");
  EXPECT_EQ(CreateParList(std::span<const TColor>{}, false, 0, false, true), "");
}

// ---------------------------------------------------------------- mixing

TEST(ColorMixing, InterpolationClampsAndTruncates) {
  const TColor c1 = 0x102030, c2 = 0xF0E0D0;
  // The fraction is clamped to 0..1, so -1 gives the first colour and 2 the second; NaN counts as
  // 0.
  EXPECT_EQ(InterpolateColor(c1, c2, -1), c1);
  EXPECT_EQ(InterpolateColor(c1, c2, 2), c2);
  EXPECT_EQ(InterpolateColor(c1, c2, kNaN), c1);
  // Halfway between 0 and 255 is 127.5, cut to 127 (0x7F); rounding would give 0x80.
  EXPECT_EQ(MeanColor(0x000000, 0xFFFFFF), 0x7F7F7Fu);
  EXPECT_EQ(InterpolateColor(0xFF000005, 0xFF000005, 0.3), 0x05u);  // no high byte
  EXPECT_EQ(Interpolate3Colors(0x000000, 0x804020, 0xFFFFFF, 0.5), 0x804020u);
  EXPECT_EQ(Interpolate3Colors(0x000000, 0x804020, 0xFFFFFF, 0), 0x000000u);
  EXPECT_EQ(Interpolate3Colors(0x000000, 0x804020, 0xFFFFFF, 1), 0xFFFFFFu);
  EXPECT_EQ(Interpolate3Colors(0x000000, 0x804020, 0xFFFFFF, kNaN), 0x000000u);
  EXPECT_EQ(ReverseRGBColor(0x123456), 0x563412u);
  EXPECT_EQ(InvertColor(0xFF123456), 0xEDCBA9u);
}

TEST(ColorMixing, GrayDistanceContrast) {
  EXPECT_EQ(RGBtoGray(0, 50, 0), 29);
  EXPECT_EQ(RGBtoGray(95, 0, 0), 29);
  EXPECT_EQ(RGBtoGray(255, 255, 255), 255);
  EXPECT_EQ(RGBtoGrayColor(0, 50, 0), 0x1D1D1Du);
  // 0x008080 unpacks to red 128, green 128, blue 0, so this fails if red and blue are swapped.
  EXPECT_EQ(ColorToGray(0x008080), RGBtoGray(128, 128, 0));
  EXPECT_EQ(ColorToGrayColor(0x0000FF), 0x4C4C4Cu);  // 0.3 * 255 = 76.5 rounds to even 76
  EXPECT_DOUBLE_EQ(RGBColorDistance(0x000000, 0xFFFFFF), 1.0);
  EXPECT_DOUBLE_EQ(RGBColorDistance(0x123456, 0x123456), 0.0);
  EXPECT_EQ(ContrastBWColor(0xFFFFFF), 0x000000u);
  EXPECT_EQ(ContrastBWColor(0x000000), 0xFFFFFFu);
  // The checks below probe the default threshold of 140, which works only if this gray maps to
  // exactly 140. At or above the threshold the contrast is black, below it white: 139 gives white,
  // and 140 against a threshold of 141 does too.
  ASSERT_EQ(ColorToGray(0x8C8C8C), 140);
  EXPECT_EQ(ContrastBWColor(0x8C8C8C), 0x000000u);  // gray exactly at the threshold
  EXPECT_EQ(ContrastBWColor(0x8B8B8B), 0xFFFFFFu);
  EXPECT_EQ(ContrastBWColor(0x8C8C8C, 141), 0xFFFFFFu);
}

// ---------------------------------------------------------------- models

TEST(ColorModels, ForwardValues) {
  double h, s, l;
  RGBtoHSL(255, 0, 0, h, s, l);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(l, 0.5);
  // 300 becomes 255 and -5 becomes 0, so the result must match pure red.
  RGBtoHSL(300, -5, 0, h, s, l);  // channels clamped
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(l, 0.5);
  RGBtoHSL(77, 77, 77, h, s, l);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 0);
  RGBtoHSL(0, 0, 255, h, s, l);
  EXPECT_DOUBLE_EQ(h, 240);
  RGBtoHSV(77, 77, 77, h, s, l);
  // A gray has no hue. HSV and HSI report -1 for it, but 0 for black, while HSL reports 0 for the
  // gray.
  EXPECT_EQ(h, -1);
  EXPECT_EQ(s, 0);
  RGBtoHSV(0, 0, 0, h, s, l);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 0);
  RGBtoHSV(0, 255, 0, h, s, l);
  EXPECT_DOUBLE_EQ(h, 120);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(l, 1);
  RGBtoHSI(77, 77, 77, h, s, l);
  EXPECT_EQ(h, -1);
  EXPECT_NEAR(s, 0, 1e-15);
  RGBtoHSI(0, 0, 0, h, s, l);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 0);
  RGBtoHSI(255, 0, 255, h, s, l);
  EXPECT_DOUBLE_EQ(h, 300);
  EXPECT_DOUBLE_EQ(s, 1);
  // Intensity is the mean of the channels: (255 + 0 + 255) / 3 / 255 = 2/3.
  EXPECT_DOUBLE_EQ(l, 2.0 / 3);
}

// Sends a grid of colours through a model and back, requiring each channel to return unchanged.
// The model values stay doubles in between, so rounding happens only on the way back. A step of 3
// keeps the grid near 0.66 million triples instead of 16.7 million.
template <class To, class From>
void ExpectRoundTrip(const char* model, To to, From from) {
  std::vector<int32_t> steps;
  for (int v = 0; v <= 255; v += 3) steps.push_back(v);
  steps.push_back(255);
  int failures = 0;
  for (int32_t r : steps)
    for (int32_t g : steps)
      for (int32_t b : steps) {
        double x, y, z;
        to(r, g, b, x, y, z);
        int32_t r2, g2, b2;
        from(x, y, z, r2, g2, b2);
        // The && evaluates ++failures only on a mismatch, so all mismatches are counted but just
        // the first five are printed.
        if ((r2 != r || g2 != g || b2 != b) && ++failures <= 5)
          ADD_FAILURE() << model << " (" << r << "," << g << "," << b << ") came back as (" << r2 << "," << g2 << ","
                        << b2 << ")";
      }
  EXPECT_EQ(failures, 0) << model;
}

TEST(ColorModels, RoundTripsAreExact) {
  ExpectRoundTrip("HSL", RGBtoHSL, HSLtoRGB);
  ExpectRoundTrip("HSV", RGBtoHSV, HSVtoRGB);
  ExpectRoundTrip("HSI", RGBtoHSI, HSItoRGB);
  // The grays matter here: 0x808080 yields hue -1 in HSV and HSI, and the inverse functions must
  // accept that and still return the same colour.
  for (TColor c : {0x000000u, 0xFFFFFFu, 0x123456u, 0x808080u}) {
    double h, s, x;
    ColorToHSL(c, h, s, x);
    EXPECT_EQ(HSLtoColor(h, s, x), c);
    ColorToHSV(c, h, s, x);
    EXPECT_EQ(HSVtoColor(h, s, x), c);
    ColorToHSI(c, h, s, x);
    EXPECT_EQ(HSItoColor(h, s, x), c);
    EXPECT_EQ(AdjustColorIntSat(c, 0, 0), c);
  }
}

TEST(ColorModels, HueEdges) {
  // HSL and HSI wrap the hue; a hue that rounds to 360 on the way is 0.
  EXPECT_EQ(HSLtoColor(360, 1, 0.5), HSLtoColor(0, 1, 0.5));
  EXPECT_EQ(HSLtoColor(0, 1, 0.5), 0x0000FFu);
  EXPECT_EQ(HSLtoColor(-30, 1, 0.5), HSLtoColor(330, 1, 0.5));
  EXPECT_EQ(HSLtoColor(330, 1, 0.5), 0x8000FFu);  // blue 127.5 rounds to even 128
  // Adding 360 to -1e-14 gives exactly 360.0, since doubles near 360 lie about 5.7e-14 apart; the
  // wrapped hue must therefore be checked again or it falls outside 0..360.
  EXPECT_EQ(HSLtoColor(-1e-14, 1, 0.5), 0x0000FFu);
  EXPECT_EQ(HSLtoColor(725, 1, 0.5), HSLtoColor(5, 1, 0.5));
  EXPECT_EQ(HSLtoColor(kNaN, 1, 0.5), HSLtoColor(0, 1, 0.5));
  EXPECT_EQ(HSLtoColor(-kInf, 1, 0.5), HSLtoColor(0, 1, 0.5));

  EXPECT_EQ(HSItoColor(360, 1, 1.0 / 3), HSItoColor(0, 1, 1.0 / 3));
  EXPECT_EQ(HSItoColor(0, 1, 1.0 / 3), 0x0000FFu);
  EXPECT_EQ(HSItoColor(-30, 1, 0.5), HSItoColor(330, 1, 0.5));
  EXPECT_EQ(HSItoColor(-1e-14, 1, 1.0 / 3), 0x0000FFu);
  EXPECT_EQ(HSItoColor(kNaN, 0.5, 0.5), HSItoColor(0, 0.5, 0.5));
  EXPECT_EQ(HSItoColor(kInf, 0.5, 0.5), HSItoColor(0, 0.5, 0.5));

  // HSV takes an out-of-range hue as 0.
  EXPECT_EQ(HSVtoColor(360, 1, 1), 0x0000FFu);
  // Wrapping would give the hue 330 colour, 0x8000FF, as in HSL; HSV gives plain red instead.
  EXPECT_EQ(HSVtoColor(-30, 1, 1), 0x0000FFu);
  EXPECT_EQ(HSVtoColor(-1e-14, 1, 1), 0x0000FFu);
  EXPECT_EQ(HSVtoColor(kNaN, 1, 1), 0x0000FFu);
  EXPECT_EQ(HSVtoColor(120, 1, 1), 0x00FF00u);

  // NaN components count as 0.
  EXPECT_EQ(HSLtoColor(0, kNaN, 0.5), 0x808080u);
  EXPECT_EQ(HSVtoColor(0, 1, kNaN), 0x000000u);
  EXPECT_EQ(HSItoColor(0, kNaN, kNaN), 0x000000u);
}

TEST(ColorModels, CmyAndCmyk) {
  uint8_t r, g, b;
  CMYtoRGB(0, 0.5, 1, r, g, b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 128);  // 127.5 to even
  EXPECT_EQ(b, 0);
  // Inputs are clamped to 0..1 with NaN as 0, then inverted: -1 gives 255, 2 gives 0 and NaN gives
  // 255.
  CMYtoRGB(-1, 2, kNaN, r, g, b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 255);
  double c, m, y, k;
  RGBtoCMY(255, 0, 51, c, m, y);
  EXPECT_DOUBLE_EQ(c, 0);
  EXPECT_DOUBLE_EQ(m, 1);
  EXPECT_DOUBLE_EQ(y, 0.8);
  c = 0.2, m = 0.5, y = 1.5;
  // Rewrites c, m and y in place. With y clamped to 1, k is the smallest of the three, 0.2, and is
  // subtracted from each: 0, 0.3, 0.8.
  CMYtoCMYK(c, m, y, k);
  EXPECT_DOUBLE_EQ(k, 0.2);
  EXPECT_DOUBLE_EQ(c, 0);
  EXPECT_DOUBLE_EQ(m, 0.3);
  EXPECT_DOUBLE_EQ(y, 0.8);
  c = 0.5, m = 0.9, y = 0;
  // The inverse adds k back in place and caps at 1: 0.9 + 0.2 becomes 1.
  CMYKtoCMY(c, m, y, 0.2);
  EXPECT_DOUBLE_EQ(c, 0.7);
  EXPECT_DOUBLE_EQ(m, 1);
  EXPECT_DOUBLE_EQ(y, 0.2);
}

TEST(ColorModels, AdjustColorIntSat) {
  // (90, 30, 60): intensity 60/255; no saturation left gives that gray.
  EXPECT_EQ(AdjustColorIntSat(0x3C1E5A, -1, 0), 0x3C3C3Cu);
  // The second argument shifts saturation and the third intensity, so -5 here drives intensity
  // down to 0, which is black.
  EXPECT_EQ(AdjustColorIntSat(0x3C1E5A, 0, -5), 0x000000u);
}

// ---------------------------------------------------------------- random and wavelength

TEST(ColorRandom, DrawOrderBlueGreenRed) {
  rtl::RandSeed = 4242;
  const TColor plain = RandomColor();
  rtl::RandSeed = 4242;
  const TColor ranged = RandomColor(0, 255, 0, 255, 0, 255);
  rtl::RandSeed = 4242;
  // Each declarator is evaluated in full before the next, so the draws run blue, green, red.
  // Drawing inside the single | expression below would leave the order unspecified.
  const int32_t b = rtl::Random(256), g = rtl::Random(256), r = rtl::Random(256);
  const TColor manual = static_cast<TColor>(r) | static_cast<TColor>(g) << 8 | static_cast<TColor>(b) << 16;
  EXPECT_EQ(plain, manual);
  EXPECT_EQ(ranged, manual);

  rtl::RandSeed = 99;
  const TColor c = RandomColor(10, 20, 30, 40, 50, 60);
  EXPECT_GE(c & 0xFF, 10u);
  EXPECT_LE(c & 0xFF, 20u);
  EXPECT_GE((c >> 8) & 0xFF, 30u);
  EXPECT_LE((c >> 8) & 0xFF, 40u);
  // No mask here, so the upper bound also proves that the high byte is zero.
  EXPECT_GE(c >> 16, 50u);
  EXPECT_LE(c >> 16, 60u);
}

TEST(ColorRandom, ReversedRangeGivesTheLowBoundAfterThreeDraws) {
  rtl::RandSeed = 7;
  // Each reversed range yields its first bound: red 10, green 20, blue 30, packed as 0x1E140A.
  EXPECT_EQ(RandomColor(10, 5, 20, 3, 30, 1), 0x1E140Au);
  const int32_t after = rtl::RandSeed;
  rtl::RandSeed = 7;
  for (int i = 0; i < 3; ++i) rtl::Random(256);
  // Equal seeds show that a reversed range still uses up one draw per channel, so later random
  // values do not shift.
  EXPECT_EQ(rtl::RandSeed, after);
}

TEST(ColorWavelength, Bands) {
  EXPECT_EQ(WavelengthToColor(379, 1), 0x000000u);
  EXPECT_EQ(WavelengthToColor(780, 1), 0x000000u);
  // The second argument is an exponent on each channel. At 420 red is 1/3, giving 85 (0x55) with
  // exponent 1, while blue is full.
  EXPECT_EQ(WavelengthToColor(420, 1), 0xFF0055u);
  EXPECT_EQ(WavelengthToColor(490, 1), 0xFFFF00u);
  EXPECT_EQ(WavelengthToColor(700, 1), 0x0000FFu);
  // Brightness begins to fall just past 700, so red drops from 255 to 253.
  EXPECT_EQ(WavelengthToColor(701, 1), 0x0000FDu);
  EXPECT_EQ(WavelengthToColor(420, -1), 0xFF00FFu);  // (1/3)^-1 clamped to full
  EXPECT_EQ(WavelengthToColor(420, kNaN), 0x000000u);
  EXPECT_EQ(WavelengthToColor(INT32_MIN, 1), 0x000000u);
  EXPECT_EQ(WavelengthToColor(INT32_MAX, 1), 0x000000u);
}

}  // namespace
