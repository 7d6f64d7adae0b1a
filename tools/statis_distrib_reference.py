#!/usr/bin/env python3
"""Reference values for the tests of the distributions and special functions.

Writes tests/numerics/analysis/statis_distrib_reference.h. Every value is
computed here independently of the library: with mpmath at 50 significant
digits (incomplete gamma and beta functions, normal, Student t, chi-square
and F distributions and quantiles, the exact Kolmogorov distribution by the
matrix method in high precision without scaling), with Python's math module
(lgamma) or with exact rational arithmetic (binomial and hypergeometric
probabilities). The Lilliefors approximations are plain formulas of fixed
coefficients; they are evaluated here in double precision from the
coefficients as published, so that a mistyped coefficient shows.

Run from the repository root:  python3 tools/statis_distrib_reference.py
"""
import math
from fractions import Fraction
from pathlib import Path

import mpmath as mp

mp.mp.dps = 50

OUT = Path(__file__).resolve().parent.parent / "tests/numerics/analysis/statis_distrib_reference.h"


def f(v):
    """Shortest text that reads back as the double nearest to v."""
    return repr(float(v))


def ncdf(x):
    return mp.ncdf(mp.mpf(x))


def ks_exact_pvalue(n, d):
    """P(D_n >= d) by the Durbin matrix formula in 50-digit arithmetic."""
    d = mp.mpf(d)
    k = int(mp.floor(n * d)) + 1
    m = 2 * k - 1
    h = k - n * d
    H = mp.matrix(m, m)
    for i in range(m):
        for j in range(m):
            H[i, j] = 1 if i - j + 1 >= 0 else 0
    for i in range(m):
        H[i, 0] -= h ** (i + 1)
        H[m - 1, i] -= h ** (m - i)
    if 2 * h - 1 > 0:
        H[m - 1, 0] += (2 * h - 1) ** m
    for i in range(m):
        for j in range(m):
            if i - j + 1 > 0:
                H[i, j] /= mp.factorial(i - j + 1)
    Q = H ** n
    v = Q[k - 1, k - 1] * mp.factorial(n) / mp.mpf(n) ** n
    return 1 - v


def bisect_decreasing(fun, target, lo, hi):
    """The x in [lo, hi] with fun(x) = target for a decreasing fun."""
    lo, hi = mp.mpf(lo), mp.mpf(hi)
    for _ in range(70):
        mid = (lo + hi) / 2
        if fun(mid) > target:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def lillie_pvalue(n, D):
    if n > 100:
        D = D * (n / 100.0) ** 0.49
        n = 100
    E = (-7.01256 * D * D * (n + 2.78019) + 2.99587 * D * math.sqrt(n + 2.78019) - 0.122119
         + 0.97498 / math.sqrt(n) + 1.67997 / n)
    return math.exp(min(E, 0.0))


LILLIE_A = [6.32207539843126, -17.1398870006148, 38.42812675101057, -45.93241384693391,
            7.88697700041829, 29.79317711037858, -18.48090137098585]
LILLIE_B = [12.940399038404, -53.458334259532, 186.923866119699, -410.582178349305,
            517.377862566267, -343.581476222384, 92.123451358715]


def lillie_quantile(n, alpha):
    x = 1.0 - alpha
    A = sum(c * x ** i for i, c in enumerate(LILLIE_A))
    B = sum(c * x ** i for i, c in enumerate(LILLIE_B))
    return 1.0 / math.sqrt(n * A + B)


def t_cdf(t, df):
    t = mp.mpf(t)
    tail = mp.betainc(mp.mpf(df) / 2, mp.mpf(1) / 2, 0, df / (df + t * t), regularized=True) / 2
    return 1 - tail if t >= 0 else tail


def t_quantile(p, df):
    p = mp.mpf(p)
    return mp.findroot(lambda t: mp.log(t_cdf(t, df)) - mp.log(p), mp.sqrt(2) * mp.erfinv(2 * p - 1))


def t_density(t, df):
    t = mp.mpf(t)
    df = mp.mpf(df)
    return (mp.gamma((df + 1) / 2) / (mp.sqrt(df * mp.pi) * mp.gamma(df / 2))
            * (1 + t * t / df) ** (-(df + 1) / 2))


def chi2_cdf(x, df):
    return mp.gammainc(mp.mpf(df) / 2, 0, mp.mpf(x) / 2, regularized=True)


def chi2_density(x, df):
    x = mp.mpf(x)
    k = mp.mpf(df) / 2
    return x ** (k - 1) * mp.exp(-x / 2) / (2 ** k * mp.gamma(k))


def f_cdf(F, d1, d2):
    F = mp.mpf(F)
    return mp.betainc(mp.mpf(d1) / 2, mp.mpf(d2) / 2, 0, d1 * F / (d1 * F + d2), regularized=True)


def f_density(F, d1, d2):
    F, d1, d2 = mp.mpf(F), mp.mpf(d1), mp.mpf(d2)
    return (mp.sqrt((d1 * F) ** d1 * d2 ** d2 / (d1 * F + d2) ** (d1 + d2))
            / (F * mp.beta(d1 / 2, d2 / 2)))


def main():
    out = []
    w = out.append
    w("// Reference values of the distribution tests, written by")
    w("// tools/statis_distrib_reference.py (high-precision and exact computations")
    w("// independent of the library). Do not edit by hand.")
    w("#pragma once")
    w("")
    w("namespace statis_ref {")
    w("")
    w("struct X1 { double x; double value; };")
    w("struct X2 { double x; double a; double value; };")
    w("struct X3 { double x; double a; double b; double value; };")
    w("struct XDf { double x; int df; double value; };")
    w("struct XDf2 { double x; int df1; int df2; double value; };")
    w("struct KSCase { int n; double d; double value; };")
    w("struct KSQuant { int n; int level; double d; double tol; };")
    w("struct LillieP { int n; double d; double value; };")
    w("struct LillieQ { int n; double alpha; double value; };")
    w("")

    def table(name, typ, rows):
        w(f"inline constexpr {typ} {name}[] = {{")
        for r in rows:
            w("    {" + ", ".join(r) + "},")
        w("};")
        w("")

    # Standard normal distribution function.
    xs = [-37.5, -20.0, -8.0, -5.0, -3.0, -1.96, -1.0, -0.5, -1e-3, 0.0, 1e-3, 0.3, 1.0, 1.5,
          1.96, 2.5, 4.0, 6.0]
    table("kNormalIntegral", "X1", [[f(x), f(ncdf(x))] for x in xs])
    table("kNormalDensity", "X1",
          [[f(x), f(mp.npdf(mp.mpf(x)))] for x in [-40.0, -3.0, -1.0, 0.0, 0.5, 2.0, 8.0]])

    # Normal quantiles, down to probabilities that the integral can no longer
    # resolve to 1e-8.
    ps = [1e-300, 1e-20, 1e-10, 1e-5, 0.001, 0.025, 0.1, 0.3, 0.5, 0.6, 0.9, 0.975, 0.999,
          0.999999]
    rows = []
    for p in ps:
        pm = mp.mpf(p)
        x0 = mp.sqrt(2) * mp.erfinv(2 * pm - 1) if p > 1e-12 else -mp.sqrt(-2 * mp.log(pm))
        # Solved on the logarithm: in the far tail every value is "nearly 0".
        rows.append([f(p), f(mp.findroot(lambda x: mp.log(mp.ncdf(x)) - mp.log(pm), x0))])
    table("kNormalQuantile", "X1", rows)

    # Error function.
    table("kErf", "X1",
          [[f(x), f(mp.erf(mp.mpf(x)))] for x in [1e-4, 0.1, 0.5, 1.0, 1.5, 2.0, 3.0, 5.0]])

    # Regularised lower incomplete gamma function P(a, x) as (x, a).
    ga = [(0.1, 0.5), (1.0, 1.0), (0.5, 3.0), (2.0, 2.5), (3.0, 2.5), (3.5, 2.5), (10.0, 3.0),
          (20.0, 25.0), (30.0, 25.0), (90.0, 100.0), (110.0, 100.0), (5.0, 0.1), (1e-3, 2.0),
          (0.7, 0.01), (50.0, 0.5)]
    table("kIncGamma", "X2",
          [[f(x), f(a), f(mp.gammainc(mp.mpf(a), 0, mp.mpf(x), regularized=True))] for x, a in ga])

    # ln Gamma.
    lg = [1e-6, 1e-3, 0.1, 0.5, 1.0, 1.5, 2.0, 3.7, 10.0, 57.25, 100.0, 1e4, 1e6]
    table("kLnGamma", "X1", [[f(x), f(math.lgamma(x))] for x in lg])

    # Regularised incomplete beta function I_x(a, b).
    be = [(0.5, 2.0, 2.0), (0.1, 0.5, 0.5), (0.3, 2.0, 5.0), (0.9, 2.0, 5.0), (0.5, 10.0, 10.0),
          (0.2, 1.0, 1.0), (0.999, 3.0, 0.5), (0.01, 0.5, 20.0), (0.6, 30.0, 20.0),
          (0.75, 0.2, 0.3)]
    table("kIncBeta", "X3",
          [[f(x), f(a), f(b), f(mp.betainc(mp.mpf(a), mp.mpf(b), 0, mp.mpf(x), regularized=True))]
           for x, a, b in be])

    # Kolmogorov-Smirnov p-values by the exact formula.
    ks = [(1, 0.6), (1, 0.95), (2, 0.5), (3, 0.3), (5, 0.565), (10, 0.274), (10, 0.41),
          (20, 0.1), (20, 0.294), (50, 0.25), (99, 0.27), (200, 0.1), (150, 0.15)]
    table("kKSPValueExact", "KSCase", [[str(n), f(d), f(ks_exact_pvalue(n, d))] for n, d in ks])
    # Cases of the asymptotic formula (s = n d^2 > 7.24, or > 3.76 with n > 99),
    # with the exact value for comparison.
    ksa = [(100, 0.3), (10, 0.9), (200, 0.14), (30, 0.5)]
    table("kKSPValueAsymptoticExact", "KSCase",
          [[str(n), f(d), f(ks_exact_pvalue(n, d))] for n, d in ksa])

    # The asymptotic formula itself, evaluated from its published constants.
    table("kKSPValueAsymptoticFormula", "KSCase",
          [[str(n), f(d), f(2 * math.exp(-(2.000071 + 0.331 / math.sqrt(n) + 1.409 / n) * n * d * d))]
           for n, d in ksa])

    # Exact critical values: root of P(D_n >= D) = alpha, with the tolerance
    # that a p-value error of 1.5e-4 allows.
    levels = [0.2, 0.15, 0.1, 0.05, 0.01]
    rows = []
    for n, lv in [(1, 3), (5, 3), (5, 4), (10, 0), (20, 3), (30, 3), (30, 4), (60, 2)]:
        alpha = levels[lv]
        root = bisect_decreasing(lambda D: ks_exact_pvalue(n, D), alpha, 0.01, 0.9999)
        slope = abs(mp.diff(lambda D: ks_exact_pvalue(n, D), root))
        rows.append([str(n), str(lv), f(root), f(1.5e-4 / slope)])
    table("kKSQuantileExact", "KSQuant", rows)

    # Lilliefors approximations.
    lp = [(6, 0.2), (10, 0.25), (20, 0.19), (50, 0.1), (100, 0.09), (101, 0.09), (400, 0.05), (1000, 0.04),
          (10, 0.05)]
    table("kLillieforsPValue", "LillieP", [[str(n), f(d), f(lillie_pvalue(n, d))] for n, d in lp])
    lq = [(10, 0.05), (20, 0.01), (30, 0.1), (100, 0.05), (7, 0.2)]
    table("kLillieforsQuantile", "LillieQ",
          [[str(n), f(a), f(lillie_quantile(n, a))] for n, a in lq])

    # Student t, chi-square and F distributions.
    tc = [(0.0, 1), (1.0, 1), (-2.0, 1), (2.228138851986, 10), (-0.7, 3), (3.5, 5), (12.0, 2),
          (1.5, 120), (40.0, 4)]
    table("kTIntegral", "XDf", [[f(t), str(df), f(t_cdf(t, df))] for t, df in tc])
    tq = [(0.975, 1), (0.975, 10), (0.995, 3), (0.05, 7), (1e-6, 4), (0.6, 30), (0.9999, 2)]
    table("kTQuantile", "XDf", [[f(p), str(df), f(t_quantile(p, df))] for p, df in tq])
    td = [(0.0, 1), (1.3, 4), (-2.0, 9), (10.0, 3), (0.5, 200)]
    table("kTDensity", "XDf", [[f(t), str(df), f(t_density(t, df))] for t, df in td])
    cc = [(0.5, 1), (3.84, 1), (1.0, 2), (11.07, 5), (30.0, 20), (150.0, 100), (0.01, 3)]
    table("kChi2Integral", "XDf", [[f(x), str(df), f(chi2_cdf(x, df))] for x, df in cc])
    cd = [(0.5, 1), (2.0, 2), (4.0, 3), (25.0, 20), (1e-3, 5)]
    table("kChi2Density", "XDf", [[f(x), str(df), f(chi2_density(x, df))] for x, df in cd])
    fc = [(1.0, 1, 1), (4.96, 1, 10), (2.5, 3, 12), (0.3, 5, 8), (10.0, 2, 2), (1.2, 40, 60)]
    table("kFIntegral", "XDf2", [[f(x), str(a), str(b), f(f_cdf(x, a, b))] for x, a, b in fc])
    fd = [(1.0, 1, 1), (0.5, 2, 2), (1.5, 5, 10), (3.0, 4, 30)]
    table("kFDensity", "XDf2", [[f(x), str(a), str(b), f(f_density(x, a, b))] for x, a, b in fd])

    # Hypergeometric probabilities (npop, M = round(npop p), nsample, x) exactly.
    hg = [(0.5, 10, 4, 2), (0.3, 20, 5, 1), (0.25, 8, 8, 2), (0.7, 13, 6, 6), (0.05, 100, 30, 0)]
    rows = []
    for p, npop, ns, x in hg:
        M = round(npop * p)
        v = Fraction(math.comb(M, x) * math.comb(npop - M, ns - x), math.comb(npop, ns))
        rows.append([f(p), str(npop), str(ns), str(x), f(v)])
    w("struct HyperGeo { double p; int npop; int nsample; int x; double value; };")
    table("kHyperGeo", "HyperGeo", rows)

    # Point probabilities of 2 x 2 tables, exactly.
    tabs = [(1, 0, 0, 1), (3, 1, 1, 3), (10, 2, 4, 7), (0, 5, 5, 0), (250, 250, 250, 250)]
    rows = []
    for a, b, c, d in tabs:
        n = a + b + c + d
        num = (math.factorial(a + b) * math.factorial(c + d) * math.factorial(a + c)
               * math.factorial(b + d))
        den = (math.factorial(a) * math.factorial(b) * math.factorial(c) * math.factorial(d)
               * math.factorial(n))
        rows.append([str(a), str(b), str(c), str(d), f(Fraction(num, den))])
    w("struct Table2x2 { int a; int b; int c; int d; double prob; };")
    table("kProb2x2", "Table2x2", rows)

    w("}  // namespace statis_ref")
    OUT.write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
