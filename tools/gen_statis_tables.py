#!/usr/bin/env python3
"""Critical-value tables of the outlier and serial-correlation tests.

Writes numerics/analysis/Orvo_statis_tables_internal.h:

* Dean-Dixon: one-sided critical values of the Dixon ratios r10 (n = 3..7),
  r11 (8..10), r21 (11..13) and r22 (14..100) for normal samples at the
  levels 0.001 .. 0.5. They are computed exactly (to quadrature accuracy)
  from the joint density of the order statistics: with x(1) = u and
  x(b) = w fixed, the points between them are iid, so P(r > q) is a double
  integral over u and w of a closed form; Gauss-Legendre on 600 x 600 nodes.
  Rounded to three decimals. The rows of the published table quoted in the
  library's documentation are taken verbatim (they were found by simulation
  and differ from the exact values by at most 0.002).

* Durbin-Watson 5 % bounds: dL and dU are the 5 % points of
  sum(mu_i z_i^2) / sum(z_i^2), i = 1..n-k-1, with mu_i the smallest
  (for dL) or the k-th next (for dU) non-zero eigenvalues
  2 (1 - cos(pi j / n)) of the Durbin-Watson matrix; the distribution is
  evaluated by Imhof's integral. n = 6..100: three decimals (the standard
  table). n = 101..200 and 201..500: least-squares polynomials of degree 6
  in (n - 150) resp. (n - 350) of bound - base(n), base(n) = 2 + z sqrt(4/n),
  z the 5 % normal quantile, fitted to the bounds at every n. n > 500:
  bound = base(n) + 1 / (a + b n), a and b fitted by least squares to
  1 / (bound - base) at n = 500, 525, .., 2000. Coefficients quoted in the
  library's documentation are kept as given; where only some are quoted the
  others are fitted with the quoted ones held fixed.

Needs numpy and scipy. Run from the repository root (takes a few minutes):
  python3 tools/gen_statis_tables.py
"""
import math
import sys
from math import lgamma
from multiprocessing import Pool
from pathlib import Path

import numpy as np
from numpy.polynomial import Polynomial
from scipy import integrate, optimize, special

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "numerics/analysis/Orvo_statis_tables_internal.h"
REF = ROOT / "tests/numerics/analysis/statis_tables_reference.h"

LEVELS = [0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5]

# ---------------------------------------------------------------- Dean-Dixon

DIXON_QUOTED = {
    3: [0.999, 0.998, 0.994, 0.988, 0.976, 0.941, 0.886, 0.782, 0.501],
    7: [0.763, 0.731, 0.681, 0.636, 0.587, 0.507, 0.433, 0.344, 0.184],
    8: [0.799, 0.769, 0.724, 0.682, 0.633, 0.554, 0.480, 0.386, 0.211],
    10: [0.713, 0.683, 0.637, 0.597, 0.551, 0.477, 0.409, 0.325, 0.174],
    11: [0.770, 0.746, 0.708, 0.674, 0.636, 0.575, 0.518, 0.445, 0.304],
    13: [0.713, 0.687, 0.649, 0.617, 0.580, 0.522, 0.467, 0.399, 0.269],
    14: [0.732, 0.708, 0.672, 0.640, 0.603, 0.546, 0.491, 0.422, 0.287],
    30: [0.539, 0.517, 0.484, 0.456, 0.425, 0.376, 0.332, 0.278, 0.179],
    100: [0.387, 0.368, 0.341, 0.317, 0.292, 0.253, 0.219, 0.179, 0.111],
}
# Single entries quoted with the worked example of the test (n = 4).
DIXON_QUOTED_CELLS = {(4, 5): 0.766, (4, 3): 0.889}


def _gl(nodes, a, b):
    x, w = np.polynomial.legendre.leggauss(nodes)
    return 0.5 * (b - a) * x + 0.5 * (b + a), 0.5 * (b - a) * w


_U, _WU = _gl(600, -9.0, 5.0)
_S, _WS = _gl(600, 0.0, 14.0)
_uu = _U[:, None]
_ss = _S[None, :]
_ww = _uu + _ss
_Fu = special.ndtr(_uu)
_Fw = special.ndtr(_ww)
_fu = np.exp(-0.5 * _uu * _uu) / math.sqrt(2 * math.pi)
_fw = np.exp(-0.5 * _ww * _ww) / math.sqrt(2 * math.pi)
_Sw = special.ndtr(-_ww)
_W2 = _WU[:, None] * _WS[None, :]


def dixon_ratio(n):
    """(a, b) of the ratio (x(a) - x(1)) / (x(b) - x(1)) used for n."""
    if n <= 7:
        return 2, n
    if n <= 10:
        return 2, n - 1
    if n <= 13:
        return 3, n - 1
    return 3, n - 2


def dixon_tail(n, q):
    a, b = dixon_ratio(n)
    m = b - 2
    c = math.exp(lgamma(n + 1) - lgamma(b - 1) - lgamma(n - b + 1))
    Fc = special.ndtr(_uu + q * _ss)
    g = (_Fw - Fc) ** m
    if a == 3:
        g = g + m * (Fc - _Fu) * (_Fw - Fc) ** (m - 1)
    return c * np.sum(_fu * _fw * _Sw ** (n - b) * g * _W2)


def dixon_row(n):
    return [optimize.brentq(lambda q: dixon_tail(n, q) - al, 1e-9, 1 - 1e-12, xtol=1e-10) for al in LEVELS]


# ------------------------------------------------------------ Durbin-Watson

Z05 = -1.6448536269514722  # 5 % point of the standard normal distribution


def base(n):
    return 2.0 + Z05 * math.sqrt(4.0 / n)


def _imhof_below_zero(lam):
    """P(sum lam_i z_i^2 < 0) for independent standard normal z_i."""

    def g(u):
        lr = 0.25 * float(np.sum(np.log1p((lam * u) ** 2)))
        if lr > 700.0:
            return 0.0
        th = 0.5 * float(np.sum(np.arctan(lam * u)))
        return math.sin(th) / (u * math.exp(lr))

    val, _ = integrate.quad(g, 0, np.inf, limit=1000, epsabs=1e-13, epsrel=1e-11)
    return 0.5 - val / math.pi


def dw_bounds(nk):
    n, k = nk
    mu = 2.0 * (1.0 - np.cos(np.pi * np.arange(1, n) / n))
    m = n - k - 1
    out = []
    for lam in (mu[:m], mu[k:k + m]):
        out.append(optimize.brentq(lambda d: _imhof_below_zero(lam - d) - 0.05, lam[0] + 1e-12, lam[-1] - 1e-12,
                                   xtol=1e-11))
    return tuple(out)


DW_TABLE_QUOTED = {  # (n, k): (dL, dU)
    (6, 1): (0.610, 1.400), (10, 1): (0.879, 1.320), (10, 2): (0.697, 1.641), (10, 3): (0.525, 2.016),
    (10, 4): (0.376, 2.414), (10, 5): (0.243, 2.822), (100, 1): (1.654, 1.694), (100, 20): (1.229, 2.164),
}
# (bound 0 = dL / 1 = dU, k, range 0 = 101..200 / 1 = 201..500): quoted leading coefficients
DW_POLY_QUOTED = {
    (0, 1, 0): [-0.0117024, 7.2534e-05, -4.54802e-07, 2.77802e-09, -1.82713e-11, 1.61046e-13, -7.61412e-16],
    (1, 1, 0): [0.0151178, -0.000107384],
    (0, 1, 1): [-0.00525713, 1.44105e-05],
}
DW_PAIR_QUOTED = {(0, 1): (-12.4106, -0.512356), (1, 1): (-13.3122, 0.490158),
                  (0, 20): (0.37671, -0.0249989), (1, 20): (-0.553697, 0.0249768)}
POLY_RANGES = [(101, 200, 150), (201, 500, 350)]
ASYM_NS = list(range(500, 2001, 25))


def fit_poly(ns, ys, centre, fixed):
    x = np.array(ns, float) - centre
    y = np.array(ys, float)
    nf = len(fixed)
    if nf == 7:
        return list(fixed)
    y = y - sum(c * x ** i for i, c in enumerate(fixed))
    # Remaining powers nf..6, scaled for conditioning.
    s = float(np.max(np.abs(x)))
    A = np.stack([(x / s) ** i for i in range(nf, 7)], axis=1)
    sol, *_ = np.linalg.lstsq(A, y, rcond=None)
    return list(fixed) + [sol[i - nf] / s ** i for i in range(nf, 7)]


def fmt(v, digits):
    return format(v, "." + str(digits) + "g")


def main():
    with Pool() as pool:
        print("Dean-Dixon ...", file=sys.stderr)
        dixon_exact = dict(zip(range(3, 101), pool.map(dixon_row, range(3, 101))))
        print("Durbin-Watson table ...", file=sys.stderr)
        cells = [(n, k) for n in range(6, 101) for k in range(1, 21) if n - k >= 5]
        dw_tab = dict(zip(cells, pool.map(dw_bounds, cells, chunksize=8)))
        print("Durbin-Watson 101..500 ...", file=sys.stderr)
        cells2 = [(n, k) for n in range(101, 501) for k in range(1, 21)]
        dw_mid = dict(zip(cells2, pool.map(dw_bounds, cells2, chunksize=8)))
        print("Durbin-Watson beyond 500 ...", file=sys.stderr)
        cells3 = [(n, k) for n in ASYM_NS for k in range(1, 21)]
        dw_asym = dict(zip(cells3, pool.map(dw_bounds, cells3, chunksize=4)))

    # Dean-Dixon rows: exact, rounded, quoted rows and cells verbatim.
    dixon = {}
    worst = 0.0
    for n in range(3, 101):
        row = [round(v, 3) for v in dixon_exact[n]]
        if n in DIXON_QUOTED:
            worst = max(worst, max(abs(a - b) for a, b in zip(DIXON_QUOTED[n], dixon_exact[n])))
            row = DIXON_QUOTED[n]
        for (qn, ql), v in DIXON_QUOTED_CELLS.items():
            if qn == n:
                worst = max(worst, abs(v - dixon_exact[n][ql]))
                row[ql] = v
        dixon[n] = row
    print("largest deviation quoted - exact (Dixon):", worst, file=sys.stderr)

    dl_tab = {}
    du_tab = {}
    worst = 0.0
    for (n, k), (dl, du) in dw_tab.items():
        dl_tab[n, k] = round(dl, 3)
        du_tab[n, k] = round(du, 3)
        if (n, k) in DW_TABLE_QUOTED:
            qdl, qdu = DW_TABLE_QUOTED[n, k]
            worst = max(worst, abs(qdl - dl), abs(qdu - du))
            dl_tab[n, k], du_tab[n, k] = qdl, qdu
    print("largest deviation quoted - exact (DW table):", worst, file=sys.stderr)

    polys = {}
    worst = 0.0
    for bound in (0, 1):
        for k in range(1, 21):
            for r, (lo, hi, centre) in enumerate(POLY_RANGES):
                ns = list(range(lo, hi + 1))
                ys = [dw_mid[n, k][bound] - base(n) for n in ns]
                c = fit_poly(ns, ys, centre, DW_POLY_QUOTED.get((bound, k, r), []))
                polys[bound, k, r] = c
                for n, y in zip(ns, ys):
                    worst = max(worst, abs(sum(ci * (n - centre) ** i for i, ci in enumerate(c)) - y))
    print("largest deviation of the polynomials:", worst, file=sys.stderr)

    pairs = {}
    worst = 0.0
    for bound in (0, 1):
        for k in range(1, 21):
            if (bound, k) in DW_PAIR_QUOTED:
                a, b = DW_PAIR_QUOTED[bound, k]
            else:
                y = [1.0 / (dw_asym[n, k][bound] - base(n)) for n in ASYM_NS]
                b, a = np.polyfit(np.array(ASYM_NS, float), np.array(y), 1)
            pairs[bound, k] = (a, b)
            for n in ASYM_NS[1:]:
                worst = max(worst, abs(base(n) + 1.0 / (a + b * n) - dw_asym[n, k][bound]))
    print("largest deviation of the asymptotic pairs (n > 500):", worst, file=sys.stderr)

    L = []
    L.append("// Critical values of the Dean-Dixon and Durbin-Watson tests.")
    L.append("// Generated by tools/gen_statis_tables.py; do not edit by hand.")
    L.append("#pragma once")
    L.append("")
    L.append("namespace orvo::detail {")
    L.append("")
    L.append("// Dixon ratio critical values, rows n = 3..100, columns the levels")
    L.append("// 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5.")
    L.append("inline constexpr double kDeanDixonCrit[98][9] = {")
    for n in range(3, 101):
        L.append("    {" + ", ".join("%.3f" % v for v in dixon[n]) + "},  // " + str(n))
    L.append("};")
    L.append("")
    for name, tab in (("kDurbinWatsonLow", dl_tab), ("kDurbinWatsonUp", du_tab)):
        L.append("// 5 % bound, rows n = 6..100, columns k = 1..20 regressors; 0 where")
        L.append("// n - k < 5.")
        L.append("inline constexpr double " + name + "[95][20] = {")
        for n in range(6, 101):
            L.append("    {" + ", ".join("%.3f" % tab.get((n, k), 0.0) for k in range(1, 21)) + "},  // " + str(n))
        L.append("};")
        L.append("")
    L.append("// Coefficients c0..c6 of the polynomials in (n - 150) for n = 101..200 and")
    L.append("// in (n - 350) for n = 201..500, added to 2 + z sqrt(4/n); [bound][range][k - 1],")
    L.append("// bound 0 = dL, 1 = dU.")
    L.append("inline constexpr double kDurbinWatsonPoly[2][2][20][7] = {")
    for bound in (0, 1):
        L.append("    {")
        for r in (0, 1):
            L.append("        {")
            for k in range(1, 21):
                L.append("            {" + ", ".join(fmt(c, 9) for c in polys[bound, k, r]) + "},")
            L.append("        },")
        L.append("    },")
    L.append("};")
    L.append("")
    L.append("// (a, b) of base(n) + 1 / (a + b n) for n > 500; [bound][k - 1].")
    L.append("inline constexpr double kDurbinWatsonAsym[2][20][2] = {")
    for bound in (0, 1):
        L.append("    {" + ", ".join("{" + fmt(pairs[bound, k][0], 9) + ", " + fmt(pairs[bound, k][1], 9) + "}"
                                       for k in range(1, 21)) + "},")
    L.append("};")
    L.append("")
    L.append("}  // namespace orvo::detail")
    OUT.write_text("\n".join(L) + "\n")

    # Exact values for the tests (not rounded, not fitted).
    R = []
    R.append("// Exact Dean-Dixon and Durbin-Watson critical values, written by")
    R.append("// tools/gen_statis_tables.py (quadrature, independent of the library).")
    R.append("#pragma once")
    R.append("")
    R.append("namespace statis_tables_ref {")
    R.append("")
    R.append("struct DixonCase { int n; int level; double value; };")
    R.append("struct DWCase { int n; int k; double dL; double dU; };")
    R.append("")
    R.append("inline constexpr DixonCase kDixonExact[] = {")
    for n in (4, 5, 6, 9, 12, 20, 50, 75):
        for lv in (0, 3, 5, 8):
            R.append("    {%d, %d, %r}," % (n, lv, float(dixon_exact[n][lv])))
    R.append("};")
    R.append("")
    R.append("inline constexpr DWCase kDurbinWatsonExact[] = {")
    for nk in [(15, 3), (40, 10), (77, 20), (101, 1), (150, 7), (200, 20), (201, 2), (333, 12), (500, 20)]:
        R.append("    {%d, %d, %r, %r}," % (nk[0], nk[1], float(dw_mid.get(nk, dw_tab.get(nk))[0]),
                                           float(dw_mid.get(nk, dw_tab.get(nk))[1])))
    for nk in [(600, 1), (1000, 5), (2000, 20)]:
        dl, du = dw_bounds(nk)
        R.append("    {%d, %d, %r, %r}," % (nk[0], nk[1], float(dl), float(du)))
    R.append("};")
    R.append("")
    R.append("}  // namespace statis_tables_ref")
    REF.write_text("\n".join(R) + "\n")


if __name__ == "__main__":
    main()
