#!/usr/bin/env python3
"""Writes the resources of the two design-time plug-ins.

For every class on a palette page the plug-in carries one device-independent
bitmap named after the class in upper case, plus a package description text.
The pictures are plain: a coloured tile with a dark frame and a two-character
label. Most tiles are 24 x 24; TVECTOR and TINTVECTOR are 32 x 32 with 8 bits
per pixel and TSTRINGARRAY is 22 x 22 with 4 bits per pixel.

Run from the repository root:  python3 tools/gen_palette_bitmaps.py
It rewrites registration/Orvo_RegFundora_bitmaps.cpp and
registration/Orvo_RegCalcora_bitmaps.cpp.
"""

import struct

# 3 x 5 glyphs of the label characters, top row first.
FONT = {
    "A": ["010", "101", "111", "101", "101"],
    "B": ["110", "101", "110", "101", "110"],
    "C": ["011", "100", "100", "100", "011"],
    "D": ["110", "101", "101", "101", "110"],
    "E": ["111", "100", "110", "100", "111"],
    "F": ["111", "100", "110", "100", "100"],
    "G": ["011", "100", "101", "101", "011"],
    "H": ["101", "101", "111", "101", "101"],
    "I": ["111", "010", "010", "010", "111"],
    "K": ["101", "101", "110", "101", "101"],
    "L": ["100", "100", "100", "100", "111"],
    "M": ["101", "111", "111", "101", "101"],
    "O": ["010", "101", "101", "101", "010"],
    "R": ["110", "101", "110", "101", "101"],
    "S": ["011", "100", "010", "001", "110"],
    "T": ["111", "010", "010", "010", "010"],
    "V": ["101", "101", "101", "101", "010"],
    "W": ["101", "101", "111", "111", "101"],
    "X": ["101", "101", "010", "101", "101"],
    "3": ["110", "001", "010", "001", "110"],
    "4": ["101", "101", "111", "001", "001"],
}

# The 16 colours of an indexed 4-bit bitmap (red, green, blue).
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, GRAY = 0, 8

# class, label, width, height, bits per pixel, tile colour (red, green, blue);
# 4-bit tiles take the nearest of the 16 colours.
FUNDORA = [
    ("TD2DArrayStack", "DS", 24, 24, 8, (170, 200, 240)),
    ("TAssocArray", "AA", 24, 24, 4, (255, 255, 0)),
    ("TBitFld", "BF", 24, 24, 4, (0, 255, 255)),
    ("TByteMatrix", "BM", 24, 24, 8, (200, 230, 170)),
    ("TColorArray", "CA", 24, 24, 24, (255, 200, 120)),
    ("TFifo", "FI", 24, 24, 4, (0, 255, 0)),
    ("TGrep", "GR", 24, 24, 4, (255, 255, 255)),
    ("THtmlProducer", "HT", 24, 24, 8, (250, 210, 160)),
    ("TRLEncoder", "RL", 24, 24, 4, (192, 192, 192)),
    ("TStringAccu", "AC", 24, 24, 4, (255, 0, 255)),
    ("TStringArray", "SA", 22, 22, 4, (255, 255, 0)),
    ("TStringStack", "SS", 24, 24, 4, (0, 255, 255)),
    ("TUnivSaveDialog", "SD", 24, 24, 8, (210, 210, 250)),
]
CALCORA = [
    ("TCFEvaluator", "CF", 24, 24, 8, (240, 190, 190)),
    ("TCrossValidator", "CV", 24, 24, 8, (190, 240, 200)),
    ("TCurveFit", "FT", 24, 24, 24, (160, 210, 255)),
    ("TDataTable", "DT", 24, 24, 8, (230, 230, 160)),
    ("TFastFourier", "FF", 24, 24, 24, (255, 190, 230)),
    ("TIntMatrix", "IM", 24, 24, 4, (0, 255, 0)),
    ("TIntVector", "IV", 32, 32, 8, (180, 240, 180)),
    ("TKohonen", "KO", 24, 24, 24, (200, 180, 255)),
    ("TMat3D", "3D", 24, 24, 4, (0, 255, 255)),
    ("TMat4D", "4D", 24, 24, 4, (255, 0, 255)),
    ("TMatrix", "MX", 24, 24, 4, (255, 255, 0)),
    ("TMemBasedLearner", "ML", 24, 24, 8, (250, 220, 180)),
    ("TRandGen", "RG", 24, 24, 24, (255, 240, 150)),
    ("TSLine", "SL", 24, 24, 8, (200, 220, 240)),
    ("TVector", "VE", 32, 32, 8, (170, 210, 250)),
    ("TWavelet1D", "WV", 24, 24, 24, (170, 240, 230)),
]


def nearest_vga(rgb):
    return min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(VGA16[i], rgb)))


def shade(rgb, f):
    return tuple(max(0, min(255, round(c * f))) for c in rgb)


def label_mask(label, w, h):
    """Set of (x, y) pixels, top row 0, covered by the centred label."""
    scale = 3 if w >= 32 else 2
    gw, gh = 3 * scale, 5 * scale
    total = len(label) * gw + (len(label) - 1) * scale
    x0, y0 = (w - total) // 2, (h - gh) // 2
    mask = set()
    for k, ch in enumerate(label):
        gx = x0 + k * (gw + scale)
        for r, bits in enumerate(FONT[ch]):
            for c, bit in enumerate(bits):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            mask.add((gx + c * scale + dx, y0 + r * scale + dy))
    return mask


def picture(label, w, h, bpp, rgb):
    """Rows of pixel values (palette indices or (r, g, b)), top row first, and the colour table."""
    mask = label_mask(label, w, h)
    frame = lambda x, y: x in (0, w - 1) or y in (0, h - 1)
    if bpp == 4:
        tile = nearest_vga(rgb)
        rows = [[GRAY if frame(x, y) else BLACK if (x, y) in mask else tile for x in range(w)] for y in range(h)]
        return rows, VGA16
    if bpp == 8:
        # 0 black, 1 gray, 2.. a ramp of the tile colour from light (top) to darker (bottom).
        table = [(0, 0, 0), (128, 128, 128)] + [shade(rgb, 1.0 - 0.3 * i / 253) for i in range(254)]
        ramp = lambda y: 2 + (253 * y) // (h - 1)
        rows = [[1 if frame(x, y) else 0 if (x, y) in mask else ramp(y) for x in range(w)] for y in range(h)]
        return rows, table
    # 24 bits: the tile colour fades along the diagonal.
    colour = lambda x, y: shade(rgb, 1.0 - 0.35 * (x + y) / (w + h - 2))
    rows = [[(128, 128, 128) if frame(x, y) else (0, 0, 0) if (x, y) in mask else colour(x, y)
             for x in range(w)] for y in range(h)]
    return rows, []


def dib(label, w, h, bpp, rgb):
    """Information header, colour table and bottom-up pixel rows padded to 4 bytes."""
    rows, table = picture(label, w, h, bpp, rgb)
    stride = (w * bpp + 31) // 32 * 4
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        if bpp == 4:
            for x in range(0, w, 2):
                hi = row[x]
                lo = row[x + 1] if x + 1 < w else 0
                line.append(hi << 4 | lo)
        elif bpp == 8:
            line.extend(row)
        else:
            for r, g, b in row:
                line.extend((b, g, r))
        line.extend(b"\0" * (stride - len(line)))
        pixels.extend(line)
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 0, len(pixels), 0, 0, 0, 0)
    colours = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in table)
    return header + colours + bytes(pixels)


def c_bytes(data):
    lines = []
    for i in range(0, len(data), 16):
        lines.append("    " + ", ".join(f"0x{b:02X}" for b in data[i:i + 16]) + ",")
    return "\n".join(lines)


def write(path, header, package, description, classes):
    out = [
        f"// Palette bitmaps and package description of the {package} plug-in.",
        "// Generated by tools/gen_palette_bitmaps.py; change the generator, not this file.",
        f'#include "registration/{header}"',
        "",
        "#include <cstdint>",
        "#include <iterator>",
        "",
        "namespace {",
        "",
    ]
    entries = []
    for name, label, w, h, bpp, rgb in classes:
        upper = name.upper()
        out.append(f"// {upper}: {w} x {h}, {bpp} bits per pixel")
        out.append(f"constexpr uint8_t k{upper}[] = {{")
        out.append(c_bytes(dib(label, w, h, bpp, rgb)))
        out.append("};")
        out.append("")
        entries.append(f'    {{"BITMAP", "{upper}", k{upper}, sizeof k{upper}}},')
    out.append(f"// \"{description}\"")
    out.append("constexpr uint8_t kDescription[] = {")
    out.append(c_bytes(description.encode("ascii")))
    out.append("};")
    out.append("")
    out.append("constexpr rtl::TResource kResources[] = {")
    out.extend(entries)
    out.append('    {"DESCRIPTION", "DESCRIPTION", kDescription, sizeof kDescription},')
    out.append("};")
    out.append("constexpr rtl::TResourceTable kTable{kResources, std::size(kResources)};")
    out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append('extern "C" const rtl::TResourceTable* PackageResources() { return &kTable; }')
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    write("registration/Orvo_RegFundora_bitmaps.cpp", "Orvo_RegFundora.h", "fundora_dsgn",
          "Orvo base library components", FUNDORA)
    write("registration/Orvo_RegCalcora_bitmaps.cpp", "Orvo_RegCalcora.h", "calcora_dsgn",
          "Orvo numerics library components", CALCORA)
