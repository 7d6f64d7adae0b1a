#!/usr/bin/env python3
"""Reference values for the tests of the statistical tests and estimators.

Writes tests/numerics/analysis/statis_tests_reference.h. Every value is
computed here independently of the library: probabilities with mpmath at 40
digits (normal, Student t and chi-square distributions), counts, sums and
probabilities of tables with exact rational arithmetic (fractions), order
statistics with Python's sorted().

Run from the repository root:  python3 tools/statis_tests_reference.py
"""
from fractions import Fraction as Fr
from math import comb, sqrt
from pathlib import Path

import mpmath as mp

mp.mp.dps = 40
OUT = Path(__file__).resolve().parent.parent / "tests/numerics/analysis/statis_tests_reference.h"


def f(v):
    return repr(float(v))


def arr(vals):
    return "{" + ", ".join(f(v) for v in vals) + "}"


def t_cdf(t, df):
    t = mp.mpf(t)
    x = df / (df + t * t)
    tail = mp.betainc(mp.mpf(df) / 2, mp.mpf(1) / 2, 0, x, regularized=True) / 2
    return 1 - tail if t >= 0 else tail


def t_quantile(p, df):
    return mp.findroot(lambda t: t_cdf(t, df) - p, mp.mpf(2))


def chi2_upper(x, df):
    return mp.gammainc(mp.mpf(df) / 2, mp.mpf(x) / 2, mp.inf, regularized=True)


L = []
L.append("// Reference values of the statistical tests, written by")
L.append("// tools/statis_tests_reference.py (mpmath, exact rational arithmetic);")
L.append("// independent of the library. Do not edit by hand.")
L.append("#pragma once")
L.append("")
L.append("namespace statis_tests_ref {")
L.append("")

# ---- Grubbs critical values: (n - 1)/sqrt(n) sqrt(t^2/(n - 2 + t^2)).
L.append("struct GrubbsCrit { int n; double alpha; bool twoSided; double value; };")
L.append("inline constexpr GrubbsCrit kGrubbsCrit[] = {")
for n, a, two in [(3, 0.05, True), (10, 0.05, True), (10, 0.05, False), (20, 0.01, True), (50, 0.1, False),
                  (100, 0.05, True)]:
    s = 2 if two else 1
    t = t_quantile(1 - mp.mpf(a) / (s * n), n - 2)
    g = (n - 1) / mp.sqrt(n) * mp.sqrt(t * t / (n - 2 + t * t))
    L.append("    {%d, %r, %s, %s}," % (n, a, "true" if two else "false", f(g)))
L.append("};")
L.append("")

# ---- Grubbs test on a sample with one far value.
grubbs = [2.1, 2.3, 1.9, 2.0, 2.2, 2.4, 1.8, 2.05, 2.15, 5.0]
m = mp.fsum(grubbs) / len(grubbs)
s = mp.sqrt(mp.fsum((mp.mpf(x) - m) ** 2 for x in grubbs) / (len(grubbs) - 1))
G = max(abs(mp.mpf(x) - m) / s for x in grubbs)
L.append("inline constexpr double kGrubbsData[] = " + arr(grubbs) + ";")
L.append("inline constexpr double kGrubbsG = " + f(G) + ";")
L.append("")

# ---- Kolmogorov-Smirnov and Lilliefors distances.
def ks(sorted_vals):
    n = len(sorted_vals)
    D = mp.mpf(0)
    for i, x in enumerate(sorted_vals, 1):
        F = mp.ncdf(x)
        D = max(D, abs(mp.mpf(i) / n - F), abs(mp.mpf(i - 1) / n - F))
    return D


ksdata = [0.3, -1.2, 0.8, 1.9, -0.4, 0.05, -2.1, 1.1, -0.7, 0.6]
L.append("inline constexpr double kKSData[] = " + arr(ksdata) + ";")
L.append("inline constexpr double kKSDistance = " + f(ks(sorted(mp.mpf(x) for x in ksdata))) + ";")
lildata = [12.1, 9.8, 11.4, 10.2, 13.9, 10.7, 9.1, 12.6, 11.0, 10.4, 15.2, 10.9]
m = mp.fsum(lildata) / len(lildata)
s = mp.sqrt(mp.fsum((mp.mpf(x) - m) ** 2 for x in lildata) / (len(lildata) - 1))
z = sorted((mp.mpf(x) - m) / s for x in lildata)
L.append("inline constexpr double kLillieData[] = " + arr(lildata) + ";")
L.append("inline constexpr double kLillieSortedStandardised[] = " + arr(z) + ";")
L.append("inline constexpr double kLillieDistance = " + f(ks(z)) + ";")
L.append("")

# ---- chi-square of a 2 x 3 table given with margins.
inner = [[10, 20, 30], [20, 15, 5]]  # [i][j]
rows = [sum(r) for r in inner]
cols = [sum(inner[i][j] for i in range(2)) for j in range(3)]
N = sum(rows)
chi2 = sum(Fr((inner[i][j] * N - rows[i] * cols[j]) ** 2, N * rows[i] * cols[j]) for i in range(2) for j in range(3))
table = [inner[0] + [rows[0]], inner[1] + [rows[1]], cols + [N]]
L.append("inline constexpr int kChi2Table[3][4] = {" + ", ".join("{" + ", ".join(map(str, r)) + "}" for r in table) + "};")
L.append("inline constexpr double kChi2TableChi2 = " + f(chi2) + ";")
L.append("inline constexpr double kChi2TableP = " + f(chi2_upper(mp.mpf(chi2.numerator) / chi2.denominator, 2)) + ";")
# Yates on a 2 x 2 table: a b / c d.
a, b, c, d = 12, 5, 3, 10
n = a + b + c + d
yates = Fr((abs(a * d - b * c) * 2 - n) ** 2 * n, 4 * (a + b) * (c + d) * (a + c) * (b + d))
L.append("inline constexpr int kYatesTable[3][3] = {{%d, %d, %d}, {%d, %d, %d}, {%d, %d, %d}};"
         % (a, b, a + b, c, d, c + d, a + c, b + d, n))
L.append("inline constexpr double kYatesChi2 = " + f(yates) + ";")
L.append("inline constexpr double kYatesP = " + f(chi2_upper(mp.mpf(yates.numerator) / yates.denominator, 1)) + ";")
L.append("")

# ---- comparison of two binned distributions: the groups by hand.
d1 = [2, 4, 9, 12, 7, 3, 1]
d2 = [1, 6, 10, 9, 8, 2, 2]
# Groups where the running count of d2 exceeds 5 and the next bin of d2 is
# not empty: [1, 6] -> 7, [10] -> 10, [9] -> 9, [8] -> 8, then [2, 2] at the end.
groups = [(6, 7), (9, 10), (12, 9), (7, 8), (4, 4)]
S1, S2 = sum(d1), sum(d2)
k1 = mp.sqrt(mp.mpf(S2) / S1)
k2 = mp.sqrt(mp.mpf(S1) / S2)
chi = mp.fsum((c1 * k1 - c2 * k2) ** 2 / c2 for c1, c2 in groups)
L.append("inline constexpr int kDist1[] = {" + ", ".join(map(str, d1)) + "};")
L.append("inline constexpr int kDist2[] = {" + ", ".join(map(str, d2)) + "};")
L.append("inline constexpr double kDistChi2 = " + f(chi) + ";")
L.append("inline constexpr int kDistDF = %d;" % (len(groups) - 1))
L.append("inline constexpr double kDistP = " + f(chi2_upper(chi, len(groups) - 1)) + ";")
L.append("")

# ---- Pearson's r and its test.
X = [1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0]
Y = [2.3, 2.9, 4.1, 3.8, 5.6, 5.1, 7.4, 6.9]
n = len(X)
mx = mp.fsum(X) / n
my = mp.fsum(Y) / n
sxy = mp.fsum((mp.mpf(x) - mx) * (mp.mpf(y) - my) for x, y in zip(X, Y))
sxx = mp.fsum((mp.mpf(x) - mx) ** 2 for x in X)
syy = mp.fsum((mp.mpf(y) - my) ** 2 for y in Y)
r = sxy / mp.sqrt(sxx * syy)
L.append("inline constexpr double kCorrX[] = " + arr(X) + ";")
L.append("inline constexpr double kCorrY[] = " + arr(Y) + ";")
L.append("inline constexpr double kCorrR = " + f(r) + ";")
for rho, name in [(0, "kCorrP0"), (mp.mpf("0.5"), "kCorrP05"), (mp.mpf("0.99"), "kCorrP099")]:
    t = mp.sqrt(n - 2) * (r - rho) / mp.sqrt((1 - r * r) * (1 - rho * rho))
    L.append("inline constexpr double %s = %s;" % (name, f(1 - t_cdf(abs(t), n - 2))))
L.append("")

# ---- Fisher's exact test of a 2 x 2 table [[a, b], [c, d]] = ContTab[i][j].
def hyper(a, b, c, d):
    n = a + b + c + d
    return Fr(comb(a + b, a) * comb(c + d, c), comb(n, a + c))


a, b, c, d = 2, 7, 8, 3
r1, r2, c1 = a + b, c + d, a + c
pobs = hyper(a, b, c, d)
left = right = two = Fr(0)
for x in range(max(0, c1 - r2), min(r1, c1) + 1):
    px = hyper(x, r1 - x, c1 - x, r2 - c1 + x)
    if x <= a:
        left += px
    if x >= a:
        right += px
    if px <= pobs:
        two += px
L.append("inline constexpr int kFisherTable[2][2] = {{%d, %d}, {%d, %d}};" % (a, b, c, d))
L.append("inline constexpr double kFisherLeft = %s, kFisherRight = %s, kFisherTwo = %s;" % (f(left), f(right), f(two)))
L.append("")

# ---- adjusted Rand index (Hubert and Arabie) of a 3 x 2 cross-table.
inner = [[5, 1], [1, 4], [2, 3]]  # [i][j]
rows = [sum(r) for r in inner]
cols = [sum(inner[i][j] for i in range(3)) for j in range(2)]
N = sum(rows)
c2 = lambda x: Fr(x * (x - 1), 2)
S = sum(c2(x) for r in inner for x in r)
SA = sum(c2(x) for x in cols)
SB = sum(c2(x) for x in rows)
E = SA * SB / c2(N)
ari = (S - E) / ((SA + SB) / 2 - E)
table = [inner[i] + [rows[i]] for i in range(3)] + [cols + [N]]
L.append("inline constexpr int kAriTable[4][3] = {" + ", ".join("{" + ", ".join(map(str, r)) + "}" for r in table) + "};")
L.append("inline constexpr double kAri = " + f(ari) + ";")
L.append("")

# ---- Gini coefficient.
gini = [3.0, 1.0, 4.0, 1.0, 5.0, 9.0, 2.0, 6.0]
gf = [Fr(x) for x in gini]
g = sum(abs(x - y) for x in gf for y in gf) / sum(gf) / 2 / len(gf)
L.append("inline constexpr double kGiniData[] = " + arr(gini) + ";")
L.append("inline constexpr double kGini = " + f(g) + ";")
L.append("")

# ---- Theil-Sen line of scattered points (exact slopes, sorted()).
TX = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]
TY = [Fr(v).limit_denominator(1000) for v in [3.1, 4.8, 7.4, 8.9, 11.2, 12.8, 15.3, 16.7, 19.6, 20.8, 23.5, 25.1]]
n = len(TX)
slopes = sorted(Fr(TY[j] - TY[i]) / (TX[j] - TX[i]) for i in range(n) for j in range(i + 1, n))
Nn = len(slopes)
med = slopes[(Nn + 1) // 2 - 1] if Nn % 2 else (slopes[Nn // 2 - 1] + slopes[Nn // 2]) / 2
C = 1.96 * sqrt(n * (n - 1) * (2 * n + 5) / 18)
kup = min(round((Nn + C) / 2 + 1), Nn)
klo = max(round((Nn - C) / 2), 1)


def pct50(vals):
    m = len(vals)
    k = min(round(m * 50 / 100), m - 1)  # round() halves to even
    return sorted(vals)[k]


def icpt(sl):
    return pct50([TY[i] - sl * TX[i] for i in range(n)])


L.append("inline constexpr double kTheilX[] = " + arr(TX) + ";")
L.append("inline constexpr double kTheilY[] = " + arr(TY) + ";")
L.append("inline constexpr double kTheilSlope = %s, kTheilIntercept = %s;" % (f(med), f(icpt(med))))
L.append("inline constexpr double kTheilSlopeLow = %s, kTheilSlopeHigh = %s;" % (f(slopes[klo - 1]), f(slopes[kup - 1])))
L.append("inline constexpr double kTheilInterceptLow = %s, kTheilInterceptHigh = %s;"
         % (f(icpt(slopes[klo - 1])), f(icpt(slopes[kup - 1]))))
L.append("")

# ---- adaptive kernel density at a few points.
kd = [1.0, 1.5, 2.0, 4.0, 4.2, 7.0]
radius, smooth = mp.mpf(1), mp.mpf("0.8")
sp = []
for i, xi in enumerate(kd):
    tot, cnt = mp.mpf(0), 0
    j = i
    while j > 0 and xi - kd[j - 1] < radius:
        tot += abs(mp.mpf(kd[j]) - kd[j - 1]); cnt += 1; j -= 1
    j = i + 1
    while j < len(kd) and kd[j] - xi < radius:
        tot += abs(mp.mpf(kd[j]) - kd[j - 1]); cnt += 1; j += 1
    sp.append(radius if cnt == 0 else (tot / cnt if tot > 0 else radius / cnt))
h = [s * smooth for s in sp]
low, high, steps = 0, 8, 16
dens = []
for t in range(steps + 1):
    x = mp.mpf(high - low) * t / steps + low
    dens.append(mp.fsum(mp.exp(-((x - xi) / hi) ** 2 / 2) / hi for xi, hi in zip(kd, h)) / mp.sqrt(2 * mp.pi) / len(kd))
L.append("inline constexpr double kDensData[] = " + arr([7.0, 1.5, 4.2, 1.0, 4.0, 2.0]) + ";  // unsorted")
L.append("inline constexpr double kDensExpected[] = " + arr(dens) + ";")
L.append("inline constexpr int kDensIxMax = %d, kDensIxMin = %d;"
         % (max(range(len(dens)), key=lambda i: dens[i]) + 1, min(range(len(dens)), key=lambda i: dens[i]) + 1))
L.append("")
L.append("}  // namespace statis_tests_ref")
OUT.write_text("\n".join(L) + "\n")
