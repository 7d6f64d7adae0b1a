#!/usr/bin/env python3
"""Generates the shared numeric constants of the base library.

Writes base/Orvo_univconst.h (the constants as long double literals) and
base/Orvo_univconst_lnfact.cpp (ln n! for n = 0..1000). Both files are
committed; run this script only to remake them:

    python3 tools/gen_univconst.py [repository root]
    python3 tools/gen_univconst.py --check [repository root]   # compare only

Every value is computed in decimal arithmetic with 100 significant digits,
never through binary floating point:
- each long double constant is rounded (to nearest, ties to even) to the
  80-bit extended format (64-bit mantissa, exponent range of that format,
  denormals included) and written as a hexadecimal floating literal, which
  denotes that binary value exactly;
- each ln n! is rounded to 15 significant decimal digits and written as a
  decimal literal, which the compiler converts to the nearest double.
Python 3 standard library only.
"""

import decimal
import math
import sys
from decimal import Decimal
from fractions import Fraction
from pathlib import Path

PREC = 100
decimal.getcontext().prec = PREC
decimal.getcontext().rounding = decimal.ROUND_HALF_EVEN

MANT_BITS = 64          # explicit mantissa bits of the 80-bit extended format
MIN_NORMAL_EXP = -16382  # 2^-16382 is the smallest normal value
MAX_EXP = 16383


def compute_pi():
    """pi to the working precision (series of the decimal module's recipe)."""
    with decimal.localcontext() as ctx:
        ctx.prec = PREC + 10
        three = Decimal(3)
        lasts, t, s, n, na, d, da = 0, three, 3, 1, 0, 0, 24
        while s != lasts:
            lasts = s
            n, na = n + na, na + 8
            d, da = d + da, da + 32
            t = (t * n) / d
            s += t
    return +s


PI = compute_pi()
E = Decimal(1).exp()
LN10 = Decimal(10).ln()


def to_extended(value):
    """Nearest 80-bit extended value to `value` (a Decimal or int).

    Returns (sign, mantissa, exponent) with value ~= sign * mantissa * 2^exponent,
    mantissa < 2^64, and the distance of the scaled value from the nearest
    rounding boundary (to detect a near tie)."""
    v = Fraction(value)
    sign = -1 if v < 0 else 1
    v = abs(v)
    if v == 0:
        raise ValueError("zero is not expected here")
    e = v.numerator.bit_length() - v.denominator.bit_length()
    while Fraction(2) ** e > v:
        e -= 1
    while Fraction(2) ** (e + 1) <= v:
        e += 1
    q = max(e, MIN_NORMAL_EXP) - (MANT_BITS - 1)
    scaled = v / (Fraction(2) ** q)
    m = math.floor(scaled)
    rest = scaled - m
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and m % 2 == 1):
        m += 1
    margin = abs(rest - Fraction(1, 2))
    if m == 2 ** MANT_BITS:
        m //= 2
        q += 1
    if q + MANT_BITS - 1 > MAX_EXP:
        raise OverflowError(value)
    return sign, m, q, margin


def hex_literal(sign, m, q):
    """A hexadecimal floating literal that denotes sign * m * 2^q exactly."""
    s = "-" if sign < 0 else ""
    if m >= 2 ** (MANT_BITS - 1):
        lead = m >> 60
        frac = m & ((1 << 60) - 1)
        return f"{s}0x{lead:x}.{frac:015x}p{q + 60:+d}L"
    return f"{s}0x{m:x}p{q:+d}L"


def exact_decimal(sign, m, q, digits=21):
    """The binary value as a decimal with `digits` significant digits."""
    with decimal.localcontext() as ctx:
        ctx.prec = digits
        v = Decimal(m) * (Decimal(2) ** q) if q >= 0 else Decimal(m) / (Decimal(2) ** -q)
        return f"{sign * v:.{digits - 1}E}"


def D(text):
    return Decimal(text)


# name, expression text for the comment, value
CONSTANTS = [
    ("uc_e", "e", E),
    ("uc_etom1", "1/e", 1 / E),
    ("uc_lg2", "log10 2", Decimal(2).log10()),
    ("uc_lg5", "log10 5", Decimal(5).log10()),
    ("uc_lge", "log10 e", 1 / LN10),
    ("uc_lgPi", "log10 pi", PI.log10()),
    ("uc_ln10", "ln 10", LN10),
    ("uc_ln2", "ln 2", Decimal(2).ln()),
    ("uc_lnPi", "ln pi", PI.ln()),
    ("uc_PiH", "pi/2", PI / 2),
    ("uc_PiSqr", "pi squared", PI * PI),
    ("uc_Pitom1", "1/pi", 1 / PI),
    ("uc_sqrt2", "square root of 2", Decimal(2).sqrt()),
    ("uc_sqrt2pi", "square root of 2 pi", (2 * PI).sqrt()),
    ("uc_sqrt2pitom1", "1/square root of 2 pi", 1 / (2 * PI).sqrt()),
    ("uc_GoldenR", "golden ratio (1 + square root of 5)/2", (1 + Decimal(5).sqrt()) / 2),
    ("uc_MinReal", "2.9e-39, smallest magnitude of the 6-byte real type", D("2.9e-39")),
    ("uc_MaxReal", "1.7e38, largest magnitude of the 6-byte real type", D("1.7e38")),
    ("uc_MinSingle", "1.5e-45", D("1.5e-45")),
    ("uc_MaxSingle", "3.4e38", D("3.4e38")),
    ("uc_MinDouble", "5.0e-324 (as a double: the smallest denormal)", D("5.0e-324")),
    ("uc_MaxDouble", "1.7e308", D("1.7e308")),
    None,  # uc_MaxInt64 goes here
    ("uc_MinExtended", "smallest positive extended value, the denormal 2^-16445",
     Decimal(1) / (Decimal(2) ** 16445)),
    ("uc_MaxExtended", "1.1e4932", D("1.1e4932")),
    ("uc_lnMinDouble", "ln(5.0e-324)", D("5.0e-324").ln()),
    ("uc_lnMaxDouble", "ln(1.7e308)", D("1.7e308").ln()),
    ("uc_lnMaxExtended", "ln(1.1e4932)", D("1.1e4932").ln()),
    ("uc_lnMinExtended", "ln(3.6e-4951)", D("3.6e-4951").ln()),
    ("uc_lnMaxInt64", "ln(9223372036854775807)", Decimal(2 ** 63 - 1).ln()),
    ("uc_lnMinReal", "ln(2.9e-39)", D("2.9e-39").ln()),
    ("uc_lnMaxReal", "ln(1.7e38)", D("1.7e38").ln()),
    ("uc_lnMinSingle", "ln(1.5e-45)", D("1.5e-45").ln()),
    ("uc_lnMaxSingle", "ln(3.4e38)", D("3.4e38").ln()),
]

LNFACT_COUNT = 1001
LNFACT_DIGITS = 15
TIE_MARGIN = Fraction(1, 10 ** 30)


def header_text():
    lines = [
        "// Shared numeric constants: the 80-bit extended values nearest to the named",
        "// expressions (written as hexadecimal literals, which denote the binary value",
        "// exactly; the decimal beside each is that value to 21 digits), and ln(n!)",
        "// for n = 0..1000.",
        "// Generated by tools/gen_univconst.py; edit the generator, not this file.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <cstdint>",
        "",
        "namespace orvo {",
        "",
    ]
    for entry in CONSTANTS:
        if entry is None:
            lines.append("// 2^63 - 1, the largest signed 64-bit integer.")
            lines.append("inline constexpr int64_t uc_MaxInt64 = 9223372036854775807LL;")
            continue
        name, expr, value = entry
        sign, m, q, margin = to_extended(value)
        if margin < TIE_MARGIN:
            raise SystemExit(f"{name}: too close to a rounding tie to decide")
        lines.append(f"// {expr} = {exact_decimal(sign, m, q)}")
        lines.append(f"inline constexpr long double {name} = {hex_literal(sign, m, q)};")
    lines += [
        "",
        "// ln(n!) for n = 0..1000, each rounded to 15 significant decimal digits",
        "// (Orvo_univconst_lnfact.cpp).",
        f"extern const std::array<double, {LNFACT_COUNT}> uc_LnFactorial;",
        "",
        "}  // namespace orvo",
        "",
    ]
    return "\n".join(lines)


def lnfact_entries():
    out = []
    for n in range(LNFACT_COUNT):
        if n < 2:
            out.append("0.0")
            continue
        v = Decimal(math.factorial(n)).ln()
        with decimal.localcontext() as ctx:
            ctx.prec = LNFACT_DIGITS
            ctx.rounding = decimal.ROUND_HALF_EVEN
            r = +v
        # A value whose dropped digits lie within 1e-30 (relative) of a half
        # would need more working digits; none does at this precision.
        scale = Decimal(10) ** (r.adjusted() - LNFACT_DIGITS + 1)
        frac = Fraction((v - r) / scale)
        if abs(abs(frac) - Fraction(1, 2)) < TIE_MARGIN:
            raise SystemExit(f"ln({n}!): too close to a rounding tie to decide")
        out.append(f"{r:f}")
    return out


def lnfact_text():
    entries = lnfact_entries()
    lines = [
        "// ln(n!) for n = 0..1000, each rounded to 15 significant decimal digits.",
        "// Generated by tools/gen_univconst.py (decimal arithmetic, 100 digits);",
        "// edit the generator, not this file.",
        '#include "base/Orvo_univconst.h"',
        "",
        "namespace orvo {",
        "",
        f"const std::array<double, {LNFACT_COUNT}> uc_LnFactorial = {{{{",
    ]
    for i in range(0, len(entries), 5):
        chunk = entries[i:i + 5]
        lines.append("    " + ", ".join(chunk) + ",  // " + str(i))
    lines += ["}};", "", "}  // namespace orvo", ""]
    return "\n".join(lines)


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    root = Path(args[0]) if args else Path(__file__).resolve().parent.parent
    files = {
        root / "base" / "Orvo_univconst.h": header_text(),
        root / "base" / "Orvo_univconst_lnfact.cpp": lnfact_text(),
    }
    stale = False
    for path, text in files.items():
        if check:
            if not path.exists() or path.read_text() != text:
                print(f"{path}: differs from the generator's output")
                stale = True
        else:
            path.write_text(text)
            print(f"wrote {path}")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
