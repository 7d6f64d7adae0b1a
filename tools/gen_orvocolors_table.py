#!/usr/bin/env python3
"""Generates base/Orvo_orvocolors_table.cpp: the named colours of the colour
module (AllOrvoColors, AllOrvoColorNames) and the X11/CSS base colours
(X11Colors).

Entries 1-19 are the platform's basic colours; entries 20 on take their values
from a copy of the public X11 colour database (rgb.txt, as shipped by Debian's
x11-common), names matched without regard to case and blanks, except for the
colours of EXCEPTIONS, whose values are fixed here. X11Colors takes the values
of the named table by name. Colours are written as TColor: r + 256 g + 65536 b.

Run from the repository root:
    python3 tools/gen_orvocolors_table.py [path/to/rgb.txt]
"""
import sys

# Entries 1-19: name, (red, green, blue).
BASIC = [
    ("Black", (0, 0, 0)), ("Maroon", (128, 0, 0)), ("Green", (0, 128, 0)), ("Olive", (128, 128, 0)),
    ("Navy", (0, 0, 128)), ("Purple", (128, 0, 128)), ("Teal", (0, 128, 128)), ("Gray", (128, 128, 128)),
    ("Silver", (192, 192, 192)), ("Red", (255, 0, 0)), ("Lime", (0, 255, 0)), ("Yellow", (255, 255, 0)),
    ("Blue", (0, 0, 255)), ("Fuchsia", (255, 0, 255)), ("Aqua", (0, 255, 255)), ("White", (255, 255, 255)),
    ("MoneyGreen", (192, 220, 192)), ("Cream", (255, 251, 240)), ("MedGray", (160, 160, 164)),
]

# Colours whose values differ from rgb.txt or that rgb.txt lacks.
EXCEPTIONS = {
    "Bronze": (153, 136, 119), "Carbon": (34, 34, 34), "Crimson": (220, 20, 60), "Indigo": (75, 0, 130),
    "RebeccaPurple": (102, 51, 153), "SkyBlue": (166, 202, 240), "SkyBlue1": (135, 206, 235),
    "WebGray": (128, 128, 128), "WebGreen": (0, 128, 0), "WebMaroon": (128, 0, 0), "WebPurple": (128, 0, 128),
}

# Entries 20 on, in this order and with this spelling.
NAMED = [
    "AliceBlue", "AntiqueWhite", "AntiqueWhite1", "AntiqueWhite2", "AntiqueWhite3", "AntiqueWhite4",
    "Aquamarine", "Aquamarine1", "Aquamarine2", "Aquamarine3", "Aquamarine4", "Azure", "Azure1",
    "Azure2", "Azure3", "Azure4", "Beige", "Bisque", "Bisque1", "Bisque2", "Bisque3", "Bisque4",
    "BlanchedAlmond", "Blue1", "Blue2", "Blue3", "Blue4", "BlueViolet", "Bronze", "Brown", "Brown1",
    "Brown2", "Brown3", "Brown4", "BurlyWood", "BurlyWood1", "BurlyWood2", "BurlyWood3",
    "BurlyWood4", "CadetBlue", "CadetBlue1", "CadetBlue2", "CadetBlue3", "CadetBlue4", "Carbon",
    "Chartreuse", "Chartreuse1", "Chartreuse2", "Chartreuse3", "Chartreuse4", "Chocolate",
    "Chocolate1", "Chocolate2", "Chocolate3", "Chocolate4", "Coral", "Coral1", "Coral2", "Coral3",
    "Coral4", "CornflowerBlue", "CornSilk", "CornSilk1", "CornSilk2", "CornSilk3", "CornSilk4",
    "Crimson", "Cyan", "Cyan1", "Cyan2", "Cyan3", "Cyan4", "DarkBlue", "DarkCyan", "DarkGoldenRod",
    "DarkGoldenRod1", "DarkGoldenRod2", "DarkGoldenRod3", "DarkGoldenRod4", "DarkGray", "DarkGreen",
    "DarkKhaki", "DarkMagenta", "DarkOliveGreen", "DarkOliveGreen1", "DarkOliveGreen2",
    "DarkOliveGreen3", "DarkOliveGreen4", "DarkOrange", "DarkOrange1", "DarkOrange2", "DarkOrange3",
    "DarkOrange4", "DarkOrchid", "DarkOrchid1", "DarkOrchid2", "DarkOrchid3", "DarkOrchid4",
    "DarkRed", "DarkSalmon", "DarkSeaGreen", "DarkSeaGreen1", "DarkSeaGreen2", "DarkSeaGreen3",
    "DarkSeaGreen4", "DarkSlateBlue", "DarkSlateGray", "DarkSlateGray1", "DarkSlateGray2",
    "DarkSlateGray3", "DarkSlateGray4", "DarkTurquoise", "DarkViolet", "DeepPink", "DeepPink1",
    "DeepPink2", "DeepPink3", "DeepPink4", "DeepSkyBlue", "DeepSkyBlue1", "DeepSkyBlue2",
    "DeepSkyBlue3", "DeepSkyBlue4", "DimGray", "DodgerBlue", "DodgerBlue1", "DodgerBlue2",
    "DodgerBlue3", "DodgerBlue4", "FireBrick", "FireBrick1", "FireBrick2", "FireBrick3",
    "FireBrick4", "FloralWhite", "ForestGreen", "Gainsboro", "GhostWhite", "Gold", "Gold1", "Gold2",
    "Gold3", "Gold4", "GoldenRod", "GoldenRod1", "GoldenRod2", "GoldenRod3", "GoldenRod4", "Green1",
    "Green2", "Green3", "Green4", "GreenYellow", "HoneyDew", "HoneyDew1", "HoneyDew2", "HoneyDew3",
    "HoneyDew4", "HotPink", "HotPink1", "HotPink2", "HotPink3", "HotPink4", "IndianRed",
    "IndianRed1", "IndianRed2", "IndianRed3", "IndianRed4", "Indigo", "Ivory", "Ivory1", "Ivory2",
    "Ivory3", "Ivory4", "Khaki", "Khaki1", "Khaki2", "Khaki3", "Khaki4", "Lavender",
    "LavenderBlush", "LavenderBlush1", "LavenderBlush2", "LavenderBlush3", "LavenderBlush4",
    "LawnGreen", "LemonChiffon", "LemonChiffon1", "LemonChiffon2", "LemonChiffon3", "LemonChiffon4",
    "LightBlue", "LightBlue1", "LightBlue2", "LightBlue3", "LightBlue4", "LightCoral", "LightCyan",
    "LightCyan1", "LightCyan2", "LightCyan3", "LightCyan4", "LightGoldenRod", "LightGoldenRod1",
    "LightGoldenRod2", "LightGoldenRod3", "LightGoldenRod4", "LightGoldenRodYellow", "LightGray",
    "LightGreen", "LightPink", "LightPink1", "LightPink2", "LightPink3", "LightPink4",
    "LightSalmon", "LightSalmon1", "LightSalmon2", "LightSalmon3", "LightSalmon4", "LightSeaGreen",
    "LightSkyBlue", "LightSkyBlue1", "LightSkyBlue2", "LightSkyBlue3", "LightSkyBlue4",
    "LightSlateBlue", "LightSlateGray", "LightSteelBlue", "LightSteelBlue1", "LightSteelBlue2",
    "LightSteelBlue3", "LightSteelBlue4", "LightYellow", "LightYellow1", "LightYellow2",
    "LightYellow3", "LightYellow4", "LimeGreen", "Linen", "Magenta", "Magenta1", "Magenta2",
    "Magenta3", "Magenta4", "MediumAquamarine", "MediumBlue", "MediumOrchid", "MediumOrchid1",
    "MediumOrchid2", "MediumOrchid3", "MediumOrchid4", "MediumPurple", "MediumPurple1",
    "MediumPurple2", "MediumPurple3", "MediumPurple4", "MediumSeaGreen", "MediumSlateBlue",
    "MediumSpringGreen", "MediumTurquoise", "MediumVioletRed", "MidnightBlue", "MintCream",
    "MistyRose", "MistyRose1", "MistyRose2", "MistyRose3", "MistyRose4", "Moccasin", "NavajoWhite",
    "NavajoWhite1", "NavajoWhite2", "NavajoWhite3", "NavajoWhite4", "NavyBlue", "OldLace",
    "OliveDrab", "OliveDrab1", "OliveDrab2", "OliveDrab3", "OliveDrab4", "Orange", "Orange1",
    "Orange2", "Orange3", "Orange4", "OrangeRed", "OrangeRed1", "OrangeRed2", "OrangeRed3",
    "OrangeRed4", "Orchid", "Orchid1", "Orchid2", "Orchid3", "Orchid4", "PaleGoldenRod",
    "PaleGreen", "PaleGreen1", "PaleGreen2", "PaleGreen3", "PaleGreen4", "PaleTurquoise",
    "PaleTurquoise1", "PaleTurquoise2", "PaleTurquoise3", "PaleTurquoise4", "PaleVioletRed",
    "PaleVioletRed1", "PaleVioletRed2", "PaleVioletRed3", "PaleVioletRed4", "PapayaWhip",
    "PeachPuff", "PeachPuff1", "PeachPuff2", "PeachPuff3", "PeachPuff4", "Peru", "Pink", "Pink1",
    "Pink2", "Pink3", "Pink4", "Plum", "Plum1", "Plum2", "Plum3", "Plum4", "PowderBlue",
    "RebeccaPurple", "Red1", "Red2", "Red3", "Red4", "RosyBrown", "RosyBrown1", "RosyBrown2",
    "RosyBrown3", "RosyBrown4", "RoyalBlue", "RoyalBlue1", "RoyalBlue2", "RoyalBlue3", "RoyalBlue4",
    "SaddleBrown", "Salmon", "Salmon1", "Salmon2", "Salmon3", "Salmon4", "SandyBrown", "SeaGreen",
    "SeaGreen1", "SeaGreen2", "SeaGreen3", "SeaGreen4", "SeaShell", "SeaShell1", "SeaShell2",
    "SeaShell3", "SeaShell4", "Sienna", "Sienna1", "Sienna2", "Sienna3", "Sienna4", "SkyBlue",
    "SkyBlue1", "SkyBlue2", "SkyBlue3", "SkyBlue4", "SlateBlue", "SlateBlue1", "SlateBlue2",
    "SlateBlue3", "SlateBlue4", "SlateGray", "SlateGray1", "SlateGray2", "SlateGray3", "SlateGray4",
    "Snow", "Snow1", "Snow2", "Snow3", "Snow4", "SpringGreen", "SpringGreen1", "SpringGreen2",
    "SpringGreen3", "SpringGreen4", "SteelBlue", "SteelBlue1", "SteelBlue2", "SteelBlue3",
    "SteelBlue4", "Tan", "Tan1", "Tan2", "Tan3", "Tan4", "Thistle", "Thistle1", "Thistle2",
    "Thistle3", "Thistle4", "Tomato", "Tomato1", "Tomato2", "Tomato3", "Tomato4", "Turquoise",
    "Turquoise1", "Turquoise2", "Turquoise3", "Turquoise4", "Violet", "VioletRed", "VioletRed1",
    "VioletRed2", "VioletRed3", "VioletRed4", "WebGray", "WebGreen", "WebMaroon", "WebPurple",
    "Wheat", "Wheat1", "Wheat2", "Wheat3", "Wheat4", "WhiteSmoke", "Yellow1", "Yellow2", "Yellow3",
    "Yellow4", "YellowGreen",
]

# The X11/CSS base colour names, in the order of X11Colors.
X11 = [
    "AliceBlue", "AntiqueWhite", "Aqua", "Aquamarine", "Azure", "Beige", "Bisque", "Black",
    "BlanchedAlmond", "Blue", "BlueViolet", "Brown", "BurlyWood", "CadetBlue", "Chartreuse",
    "Chocolate", "Coral", "CornflowerBlue", "CornSilk", "Crimson", "Cyan", "DarkBlue", "DarkCyan",
    "DarkGoldenRod", "DarkGray", "DarkGreen", "DarkKhaki", "DarkMagenta", "DarkOliveGreen",
    "DarkOrange", "DarkOrchid", "DarkRed", "DarkSalmon", "DarkSeaGreen", "DarkSlateBlue",
    "DarkSlateGray", "DarkTurquoise", "DarkViolet", "DeepPink", "DeepSkyBlue", "DimGray",
    "DodgerBlue", "FireBrick", "FloralWhite", "ForestGreen", "Fuchsia", "Gainsboro", "GhostWhite",
    "Gold", "GoldenRod", "Gray", "Green", "GreenYellow", "HoneyDew", "HotPink", "IndianRed",
    "Indigo", "Ivory", "Khaki", "Lavender", "LavenderBlush", "LawnGreen", "LemonChiffon",
    "LightBlue", "LightCoral", "LightCyan", "LightGoldenRod", "LightGray", "LightGreen",
    "LightPink", "LightSalmon", "LightSeaGreen", "LightSkyBlue", "LightSlateBlue", "LightSlateGray",
    "LightSteelBlue", "LightYellow", "Lime", "LimeGreen", "Linen", "Magenta", "Maroon",
    "MediumAquamarine", "MediumBlue", "MediumOrchid", "MediumPurple", "MediumSeaGreen",
    "MediumSlateBlue", "MediumSpringGreen", "MediumTurquoise", "MediumVioletRed", "MidnightBlue",
    "MintCream", "MistyRose", "Moccasin", "NavajoWhite", "Navy", "OldLace", "Olive", "OliveDrab",
    "Orange", "OrangeRed", "Orchid", "PaleGoldenRod", "PaleGreen", "PaleTurquoise", "PaleVioletRed",
    "PapayaWhip", "PeachPuff", "Peru", "Pink", "Plum", "PowderBlue", "Purple", "RebeccaPurple",
    "Red", "RosyBrown", "RoyalBlue", "SaddleBrown", "Salmon", "SandyBrown", "SeaGreen", "SeaShell",
    "Sienna", "Silver", "SkyBlue", "SlateBlue", "SlateGray", "Snow", "SpringGreen", "SteelBlue",
    "Tan", "Thistle", "Tomato", "Turquoise", "Violet", "WebGray", "WebGreen", "WebMaroon",
    "WebPurple", "Wheat", "White", "WhiteSmoke", "Yellow", "YellowGreen",
]

TABLE_SIZE = 458


def read_rgb(path):
    colours = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            if line.startswith("!"):
                continue
            parts = line.split()
            if len(parts) < 4:
                continue
            key = "".join(parts[3:]).lower()
            colours.setdefault(key, tuple(int(v) for v in parts[:3]))
    return colours


def tcolor(rgb):
    r, g, b = rgb
    return r + 256 * g + 65536 * b


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/X11/rgb.txt"
    out = sys.argv[2] if len(sys.argv) > 2 else "base/Orvo_orvocolors_table.cpp"
    rgb = read_rgb(path)
    table = list(BASIC)
    for name in NAMED:
        if name in EXCEPTIONS:
            table.append((name, EXCEPTIONS[name]))
        else:
            table.append((name, rgb[name.lower()]))  # a missing name is an error
    assert len(table) == TABLE_SIZE, len(table)
    assert len(X11) == 145
    by_name = {}
    for name, value in table:
        by_name.setdefault(name, value)
    lines = [
        "// Generated by tools/gen_orvocolors_table.py from the X11 colour database",
        "// (rgb.txt). Do not edit by hand.",
        '#include "base/Orvo_orvocolors.h"',
        "",
        "namespace orvo {",
        "namespace {",
        "",
        "// Entry i of the named colours (from 1) is element i - 1.",
        "constexpr rtl::TColor kColors[] = {",
    ]
    for i in range(0, len(table), 8):
        lines.append("    " + ", ".join("0x%06X" % tcolor(v) for _, v in table[i:i + 8]) + ",")
    lines += ["};", "constexpr std::string_view kNames[] = {"]
    row = "   "
    for name, _ in table:
        item = ' "%s",' % name
        if len(row) + len(item) > 100:
            lines.append(row)
            row = "   "
        row += item
    lines.append(row)
    lines += ["};", "constexpr rtl::TColor kX11[] = {"]
    for i in range(0, len(X11), 8):
        lines.append("    " + ", ".join("0x%06X" % tcolor(by_name[n]) for n in X11[i:i + 8]) + ",")
    lines += [
        "};",
        "static_assert(std::size(kColors) == kNamedColorCount && std::size(kNames) == kNamedColorCount);",
        "static_assert(std::size(kX11) == 145);",
        "",
        "}  // namespace",
        "",
        "namespace detail {",
        "constexpr std::array<rtl::TColor, kNamedColorCount> kAllOrvoColors = std::to_array(kColors);",
        "constexpr std::array<std::string_view, kNamedColorCount> kAllOrvoColorNames = std::to_array(kNames);",
        "}  // namespace detail",
        "",
        "constexpr std::array<rtl::TColor, 145> X11Colors = std::to_array(kX11);",
        "",
        "}  // namespace orvo",
        "",
    ]
    with open(out, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
