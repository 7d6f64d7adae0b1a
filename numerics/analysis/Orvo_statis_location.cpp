// Tests of location, dispersion and randomness: Wilcoxon's signed-rank test
// and its critical values, the sign test, Friedman's, Levene's and Bartlett's
// tests, the one-way analysis of variance and the runs tests.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

#include "base/Orvo_dstruct.h"
#include "base/Orvo_univconst.h"
#include "numerics/analysis/Orvo_datatable.h"
#include "numerics/analysis/Orvo_math2.h"
#include "numerics/analysis/Orvo_statis.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

// Two-sided levels of the columns of the critical-value table.
constexpr double kWilcoxonLevels[] = {0.1, 0.05, 0.02, 0.01, 0.001};
// One table column belongs to each level, so this count has to stay equal to the column dimension
// of kWilcoxonTable.
static_assert(std::size(kWilcoxonLevels) == 5);

// The row for sample size n is kWilcoxonTable[n - 6]; n = 8 selects row index 2, which is {5, 3,
// 1, 0, 0}.
constexpr int32_t kWilcoxonFirstN = 6;
// Published two-sided critical values of the signed-rank statistic, one row
// per sample size from 6 to 100 (0 where no value exists).
constexpr int32_t kWilcoxonTable[][5] = {
    {2, 0, 0, 0, 0},                 // 6
    {3, 2, 0, 0, 0},                 // 7
    {5, 3, 1, 0, 0},                 // 8
    {8, 5, 3, 1, 0},                 // 9
    {10, 8, 5, 3, 0},                // 10
    {13, 10, 7, 5, 0},               // 11
    {17, 13, 9, 7, 1},               // 12
    {21, 17, 12, 9, 2},              // 13
    {25, 21, 15, 12, 4},             // 14
    {30, 25, 19, 15, 6},             // 15
    {35, 29, 23, 19, 8},             // 16
    {41, 34, 27, 23, 11},            // 17
    {47, 40, 32, 27, 14},            // 18
    {53, 46, 37, 32, 18},            // 19
    {60, 52, 43, 37, 21},            // 20
    {67, 58, 49, 42, 25},            // 21
    {75, 65, 55, 48, 30},            // 22
    {83, 73, 62, 54, 35},            // 23
    {91, 81, 69, 61, 40},            // 24
    {100, 89, 76, 68, 45},           // 25
    {110, 98, 84, 75, 51},           // 26
    {119, 107, 92, 83, 57},          // 27
    {130, 116, 101, 91, 64},         // 28
    {140, 126, 110, 100, 71},        // 29
    {151, 137, 120, 109, 78},        // 30
    {163, 147, 130, 118, 86},        // 31
    {175, 159, 140, 128, 94},        // 32
    {187, 170, 151, 138, 102},       // 33
    {200, 182, 162, 148, 111},       // 34
    {213, 195, 173, 159, 120},       // 35
    {227, 208, 185, 171, 130},       // 36
    {241, 221, 198, 182, 140},       // 37
    {256, 235, 211, 194, 150},       // 38
    {271, 249, 224, 207, 161},       // 39
    {286, 264, 238, 220, 172},       // 40
    {302, 279, 252, 233, 183},       // 41
    {319, 294, 266, 247, 195},       // 42
    {336, 310, 281, 261, 207},       // 43
    {353, 327, 296, 276, 220},       // 44
    {371, 343, 312, 291, 233},       // 45
    {389, 361, 328, 307, 246},       // 46
    {407, 378, 345, 322, 260},       // 47
    {426, 396, 362, 339, 274},       // 48
    {446, 415, 379, 355, 289},       // 49
    {466, 434, 397, 373, 304},       // 50
    {486, 453, 416, 390, 319},       // 51
    {507, 473, 434, 408, 335},       // 52
    {529, 494, 454, 427, 351},       // 53
    {550, 514, 473, 445, 368},       // 54
    {573, 536, 493, 465, 385},       // 55
    {595, 557, 514, 484, 402},       // 56
    {618, 579, 535, 504, 420},       // 57
    {642, 602, 556, 525, 438},       // 58
    {666, 625, 578, 546, 457},       // 59
    {690, 648, 600, 567, 476},       // 60
    {715, 672, 623, 589, 495},       // 61
    {741, 697, 646, 611, 515},       // 62
    {767, 721, 669, 634, 535},       // 63
    {793, 747, 693, 657, 556},       // 64
    {820, 772, 718, 681, 577},       // 65
    {847, 798, 742, 705, 599},       // 66
    {875, 825, 768, 729, 621},       // 67
    {903, 852, 793, 754, 643},       // 68
    {931, 879, 819, 779, 666},       // 69
    {960, 907, 846, 805, 689},       // 70
    {990, 936, 873, 831, 712},       // 71
    {1020, 964, 901, 858, 736},      // 72
    {1050, 994, 928, 884, 761},      // 73
    {1081, 1023, 957, 912, 786},     // 74
    {1112, 1053, 986, 940, 811},     // 75
    {1144, 1084, 1015, 968, 836},    // 76
    {1176, 1115, 1044, 997, 862},    // 77
    {1209, 1147, 1075, 1026, 889},   // 78
    {1242, 1179, 1105, 1056, 916},   // 79
    {1276, 1211, 1136, 1086, 943},   // 80
    {1310, 1244, 1168, 1116, 971},   // 81
    {1345, 1277, 1200, 1147, 999},   // 82
    {1380, 1311, 1232, 1178, 1028},  // 83
    {1415, 1345, 1265, 1210, 1057},  // 84
    {1451, 1380, 1298, 1242, 1086},  // 85
    {1487, 1415, 1332, 1275, 1116},  // 86
    {1524, 1451, 1366, 1308, 1146},  // 87
    {1561, 1487, 1400, 1342, 1177},  // 88
    {1599, 1523, 1435, 1376, 1208},  // 89
    {1638, 1560, 1471, 1410, 1240},  // 90
    {1676, 1597, 1507, 1445, 1271},  // 91
    {1715, 1635, 1543, 1480, 1304},  // 92
    {1755, 1674, 1580, 1516, 1337},  // 93
    {1795, 1712, 1617, 1552, 1370},  // 94
    {1836, 1752, 1655, 1589, 1404},  // 95
    {1877, 1791, 1693, 1626, 1438},  // 96
    {1918, 1832, 1731, 1664, 1472},  // 97
    {1960, 1872, 1770, 1702, 1507},  // 98
    {2003, 1913, 1810, 1740, 1543},  // 99
    {2045, 1955, 1850, 1779, 1578},  // 100
};
// Guards the row arithmetic: 100 - 6 + 1 = 95 rows, so a dropped or doubled row stops the build
// instead of shifting later sample sizes.
static_assert(std::size(kWilcoxonTable) == 100 - kWilcoxonFirstN + 1);

// C(x, y) in double precision, 0 outside 0 <= y <= x.
double BinomD(int32_t x, int32_t y) {
  // ExactRunsTest relies on this zero: terms asking for more runs than there are items simply drop
  // out of its sum.
  if (x < 0 || y < 0 || y > x) return 0.0;
  y = std::min(y, x - y);
  double c = 1.0;
  // Multiplying before dividing leaves c equal to C(x - y + i, i) after each step. C(5, 3) is
  // first reduced to y = 2, then runs 1 * 4 / 1 = 4 and 4 * 5 / 2 = 10.
  for (int32_t i = 1; i <= y; ++i) c = c * static_cast<double>(x - y + i) / static_cast<double>(i);
  return c;
}

// Runs probability of a sequence given through its length and an accessor.
template <typename Get>
bool RunsOf(int32_t n, Get get, double& p) {
  // An empty sequence counts as random: p = 1 and the result is false.
  if (n < 1) {
    p = 1.0;
    return false;
  }
  int32_t nT = 0;
  int32_t runs = 1;
  for (int32_t i = 0; i < n; ++i) {
    const bool v = get(i);
    if (v) ++nT;
    // A run starts wherever a value differs from its predecessor; the first run is already counted
    // by the initial 1.
    if (i > 0 && v != get(i - 1)) ++runs;
  }
  const int32_t nF = n - nT;
  // With at most 25 of each kind the distribution is summed exactly; beyond that the normal
  // approximation takes over.
  if (nT <= 25 && nF <= 25) {
    p = ExactRunsTest(nT, nF, runs);
  } else {
    const long double t = nT;
    const long double f = nF;
    const long double s = std::sqrt(2 * t * f * (2 * t * f - t - f) / ((t + f) * (t + f) * (t + f - 1)));
    // The spread is zero when only one kind of value occurs. Dividing by it is avoided and the
    // sequence is reported as non-random with p = 0, the same answer ExactRunsTest gives for a
    // single run.
    if (s == 0) {
      p = 0.0;
      return true;
    }
    // The expected number of runs is 2tf / (t + f) + 1. For t = f = 30 that is 31 with s about
    // 3.84, so 25 runs give z of about -1.56.
    const long double z = (runs - 2 * t * f / (t + f) - 1) / s;
    p = nDistriIntegral(static_cast<double>(z));
    // A positive z is moved to the upper tail, so both too few and too many runs lead to a small p
    // here.
    if (z > 0) p = 1.0 - p;
  }
  return 0.05 > p;
}

// Groups of values by label, numbered in order of first occurrence.
struct TGrouping {
  std::vector<int32_t> Of;         // group index of each value (0-based)
  std::vector<long double> Count;  // n_j
  std::vector<long double> Sum;    // T_j
};

// Labels are matched by linear search, so the cost grows with values times groups. Data 1, 2, 5
// with labels 7, 3, 7 gives Of = 0, 1, 0, Count = 2, 1 and Sum = 6, 2. Groups must be at least as
// long as Data, which GroupingStatus checks first.
TGrouping GroupValues(const TVector& Data, const TIntVector& Groups) {
  TGrouping g;
  const int32_t n = Data.NrOfElem();
  std::vector<int32_t> labels;
  g.Of.resize(static_cast<size_t>(n));
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t label = Groups.GetVal(i);
    size_t j = 0;
    while (j < labels.size() && std::fabs(static_cast<double>(labels[j]) - label) >= 1e-8) ++j;
    if (j == labels.size()) {
      labels.push_back(label);
      g.Count.push_back(0);
      g.Sum.push_back(0);
    }
    g.Of[static_cast<size_t>(i - 1)] = static_cast<int32_t>(j);
    g.Count[j] += 1;
    g.Sum[j] += Data.GetVal(i);
  }
  return g;
}

// Status of the grouping checks shared by LeveneTest and Anova1F; 0 to go on.
double GroupingStatus(const TVector& Data, const TIntVector& Groups, TGrouping& g) {
  if (Data.NrOfElem() != Groups.NrOfElem()) return -4.0;
  g = GroupValues(Data, Groups);
  const size_t ng = g.Count.size();
  // A single group would leave zero degrees of freedom between groups.
  if (ng == 1) return -1.0;
  // One value per group would leave zero degrees of freedom within groups. Empty data also ends
  // here, since both counts are 0. Past these checks ng - 1 and n - ng are at least 1, which the
  // divisions in both callers need.
  if (ng == static_cast<size_t>(Data.NrOfElem())) return -2.0;
  return 0.0;
}

// F and the p-value from the mean squares (shared by LeveneTest and Anova1F).
double FResult(long double MSB, long double MSW, int32_t DF1, int32_t DF2, double& F) {
  if (MSW != 0) {
    F = static_cast<double>(MSB / MSW);
    return 1.0 - FDistriIntegral(F, DF1, DF2);
  }
  // Without any spread inside the groups the ratio is undefined. Differing group means then count
  // as an infinitely large F with p = 0, while equal means give status -3 and F = 0.
  if (MSB != 0) {
    F = static_cast<double>(uc_MaxReal);
    return 0.0;
  }
  F = 0.0;
  return -3.0;
}

}  // namespace

// ---- signed ranks and signs ----

int32_t WilcoxonSRQuantile(int32_t n, double Alpha, bool TwoSided) {
  // The result -1 means that no critical value is available. The slightly widened Alpha limits
  // keep rounding from rejecting the end points 0.0005 and 0.2.
  if (n < 8 || n > 1000000 || Alpha < 0.000499999 || Alpha > 0.20000001) return -1;
  if (n <= 100) {
    // Trailing zeros of the rows for n = 8 to 10 must stay out of the fit; n = 8 uses only 5, 3
    // and 1. From n = 11 on all five columns count, as W = 0 then has a two-sided probability of 2
    // / 2^11, about 0.00098, which is a real critical value at level 0.001.
    const int32_t k = n == 8 ? 3 : (n <= 10 ? 4 : 5);
    TCurveFit fit(nullptr);
    const auto& row = kWilcoxonTable[n - kWilcoxonFirstN];
    // The critical values are fitted as a parabola in the logarithm of the level, which permits
    // levels between the columns. The result therefore need not equal the table entry even at a
    // tabulated level.
    for (int32_t c = 0; c < k; ++c) fit.EnterStatValue(std::log(kWilcoxonLevels[c]), row[c]);
    double k0 = 0.0;
    double k1 = 0.0;
    double k2 = 0.0;
    double q = 0.0;
    fit.CalcParabolFit(k0, k1, k2, q);
    // The table is two-sided, so a one-sided Alpha is doubled: 0.025 one-sided reads the curve at
    // 0.05.
    const long double L = std::log(TwoSided ? Alpha : 2.0 * Alpha);
    const int64_t r = rtl::Round(k0 + k1 * L + k2 * L * L);
    return r < 0 ? 0 : static_cast<int32_t>(r);
  }
  // Above n = 100 the statistic is treated as normal with mean n(n + 1) / 4 and variance n(n +
  // 1)(2n + 1) / 24. For n = 200 and a two-sided Alpha of 0.05 this is 10050 - 1.96 * 819.6,
  // rounded to 8444. The long double nn keeps the cubic product from overflowing an integer.
  const double z = nDistriQuantile(TwoSided ? Alpha / 2.0 : Alpha);
  const long double nn = n;
  return static_cast<int32_t>(
      rtl::Round(nn * (nn + 1) / 4 + z * std::sqrt(nn * (nn + 1) * (2 * nn + 1) / 24)));
}

int32_t WilcoxonSignedRankTest(const TDoubleArray& X, const TDoubleArray& Y, double Alpha, bool OneSided,
                               double& Median, double& W, double& CritLow, double& CritHigh) {
  Median = 0.0;
  W = 0.0;
  CritLow = 0.0;
  CritHigh = 0.0;
  int32_t status = 0;
  // The checks overwrite one another, so the last failing one decides: a bad Alpha (-3) hides
  // unequal lengths (-2), which hide too few values (-1).
  if (X.size() < 8 || Y.size() < 8) status = -1;
  if (X.size() != Y.size()) status = -2;
  if (Alpha <= 0.0 || Alpha > 1.0) status = -3;
  if (status != 0) return status;

  struct TDiff {
    double d;
    double a;
  };
  std::vector<TDiff> diffs;
  for (size_t i = 0; i < X.size(); ++i) {
    // Pairs with equal values are dropped, so the ranks, the median and the critical values all
    // refer to the m remaining differences rather than to the input length.
    if (X[i] != Y[i]) {
      const double d = X[i] - Y[i];
      diffs.push_back({d, std::fabs(d)});
    }
  }
  const auto m = static_cast<int32_t>(diffs.size());
  std::vector<size_t> order(diffs.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return diffs[a].a < diffs[b].a; });
  long double w = 0;
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j + 1 < order.size() && diffs[order[j + 1]].a == diffs[order[i]].a) ++j;
    // Tied absolute differences share the mean of the positions they occupy. Differences 1, -2, 2,
    // 3 get ranks 1, 2.5, 2.5, 4, and the positive ones add up to W = 7.5.
    const long double rank = (static_cast<long double>(i + 1) + static_cast<long double>(j + 1)) / 2;
    for (size_t t = i; t <= j; ++t) {
      if (Signum(diffs[order[t]].d) > 0) w += rank;
    }
    i = j + 1;
  }
  W = static_cast<double>(w);
  if (m > 0) {
    TVector v(nullptr);
    v.Resize(m);
    for (int32_t i = 0; i < m; ++i) v.SetVal(i + 1, diffs[static_cast<size_t>(i)].d);
    double q1 = 0.0;
    double q3 = 0.0;
    double med = 0.0;
    if (v.Quartiles(1, m, q1, med, q3)) Median = med;
  }
  // CritLow becomes -1 if fewer than 8 differences remain or Alpha lies outside the range
  // WilcoxonSRQuantile accepts; the return value is 0 in that case too.
  CritLow = WilcoxonSRQuantile(m, Alpha, !OneSided);
  // All ranks sum to m(m + 1) / 2 and the statistic is symmetric, so the upper limit mirrors the
  // lower one: for m = 20 and CritLow = 52 it is 210 - 52 = 158.
  CritHigh = static_cast<double>(m) * (m + 1) / 2.0 - CritLow;
  return 0;
}

// Returns the probability of exactly k non-zero signs among n, not a cumulative tail: 8 of 10 with
// p = 0.5 gives 45 / 1024, about 0.044. Negative results are error codes.
double BinomSignTest(const TBoolArray& Signs, double p) {
  const auto n = static_cast<int32_t>(Signs.size());
  if (n < 3) return -1.0;
  if (p < 0.0 || p > 1.0) return -2.0;
  const auto k =
      static_cast<int32_t>(std::count_if(Signs.begin(), Signs.end(), [](uint8_t b) { return b != 0; }));
  const long double pk = std::pow(static_cast<long double>(p), k);
  const long double qk = std::pow(1.0L - p, n - k);
  // A zero power, from p at 0 or 1 or from underflow, has no finite logarithm for the sum below.
  if (pk == 0 || qk == 0) return -3.0;
  return static_cast<double>(std::exp(LnBinomCoeff(n, k) + std::log(pk) + std::log(qk)));
}

// ---- two-sample median test ----

int32_t MedianTest(const TDoubleArray& Data1, const TDoubleArray& Data2, double& Chi2, double& p,
                   double& Chi2Yates, double& pYates, double& pFisher) {
  Chi2 = 0.0;
  p = 0.0;
  // Stays -1 unless the Fisher test further down succeeds, so callers can tell a missing result
  // from a probability.
  pFisher = -1.0;
  if (Data1.empty() || Data2.empty()) return -1;
  const auto na = static_cast<int32_t>(Data1.size());
  const auto nb = static_cast<int32_t>(Data2.size());
  TDataTable table(nullptr);
  // Column 1 holds the pooled values, column 2 the sample number and column 3 the side of the
  // common median.
  table.Resize(3, na + nb);
  table.SetMScaleType(2, stOrdinal);
  table.SetMScaleType(3, stOrdinal);
  for (int32_t i = 0; i < na; ++i) {
    table.SetElem(1, i + 1, Data1[static_cast<size_t>(i)]);
    table.SetElem(2, i + 1, 1.0);
  }
  for (int32_t i = 0; i < nb; ++i) {
    table.SetElem(1, na + i + 1, Data2[static_cast<size_t>(i)]);
    table.SetElem(2, na + i + 1, 2.0);
  }
  double q1 = 0.0;
  double median = 0.0;
  double q3 = 0.0;
  int32_t num = 0;
  table.QuartilesOfNumCells(1, 1, 1, na + nb, q1, median, q3, num);
  // Values equal to the median count as not above it. For samples 1, 2, 3 and 4, 5 the median is
  // 3, so only 4 and 5 get class 1.
  for (int32_t r = 1; r <= na + nb; ++r) table.SetElem(3, r, table.GetElem(1, r) > median ? 1.0 : 2.0);
  TInt2DArray cont;
  table.CreateContingencyTable(2, 3, 1, na + nb, cont);
  int32_t result = 0;
  Chi2OfContTab(cont, Chi2, p);
  // A failed Yates correction changes the return value to -2, but Chi2, p and pFisher are still
  // delivered.
  if (Chi2OfContTabYates(cont, Chi2Yates, pYates) != 0) {
    Chi2Yates = 0.0;
    pYates = 0.0;
    result = -2;
  }
  if (cont.size() >= 2 && cont[0].size() >= 2 && cont[1].size() >= 2) {
    const TInt2DArray inner = {{cont[0][0], cont[0][1]}, {cont[1][0], cont[1][1]}};
    double left = 0.0;
    double right = 0.0;
    double two = 0.0;
    if (FisherExactTest(inner, left, right, two) == 0) pFisher = two;
  }
  return result;
}

// ---- several samples ----

double FriedmanTest(const TMatrix& Data, double& Chi2) {
  const int32_t k = Data.NrOfColumns();
  const int32_t b = Data.NrOfRows();
  if (k < 3) return -1.0;
  TVector row(nullptr);
  TVector ranks(nullptr);
  row.Resize(k);
  std::vector<long double> R(static_cast<size_t>(k), 0);
  long double T = 0;
  for (int32_t r = 1; r <= b; ++r) {
    for (int32_t c = 1; c <= k; ++c) row.SetVal(c, Data.GetVal(c, r));
    // Ranks are assigned within each row and summed per column. T gathers the tie terms of all
    // rows, which the correction below takes as sums of t^3 - t over groups of t tied values.
    T += CalcRanks(&row, &ranks);
    for (int32_t c = 1; c <= k; ++c) R[static_cast<size_t>(c - 1)] += ranks.GetVal(c);
  }
  long double sumR2 = 0;
  for (const long double x : R) sumR2 += x * x;
  const long double kk = k;
  const long double bb = b;
  // With 4 rows ranking 3 columns identically the rank sums are 4, 8 and 12, so this is 12 * 224 /
  // 48 - 48 = 8, the largest possible value b(k - 1).
  long double chi2 = 12 * sumR2 / (bb * kk * (kk + 1)) - 3 * bb * (kk + 1);
  // Ties shrink the rank variance, so the statistic is scaled up. One tied pair in one of 4 rows
  // with k = 3 gives T = 6 and a factor of 4 / (4 - 6 / 24), about 1.07.
  if (T > 0) chi2 = bb / (bb - T / ((kk * kk - 1) * kk)) * chi2;
  Chi2 = static_cast<double>(chi2);
  return 1.0 - Chi2DistriIntegral(Chi2, k - 1);
}

// Runs a one-way analysis of variance on the absolute deviations from the group means, so unequal
// spreads show up as unequal means. Negative results are status codes; F is left untouched for -1,
// -2 and -4.
double LeveneTest(const TVector& Data, const TIntVector& Groups, double& F) {
  TGrouping g;
  const double status = GroupingStatus(Data, Groups, g);
  if (status != 0.0) return status;
  const int32_t n = Data.NrOfElem();
  const auto ng = static_cast<int32_t>(g.Count.size());
  std::vector<long double> D(g.Count.size(), 0);
  long double S1 = 0;
  long double S2 = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const auto j = static_cast<size_t>(g.Of[static_cast<size_t>(i - 1)]);
    const long double z = std::fabs(Data.GetVal(i) - g.Sum[j] / g.Count[j]);
    S1 += z;
    S2 += z * z;
    D[j] += z;
  }
  long double S3 = 0;
  // D holds the deviation sum of each group, so S3 is the group part of the sum of squares: S3 -
  // S1^2 / n lies between groups and S2 - S3 within them.
  for (size_t j = 0; j < D.size(); ++j) S3 += D[j] * D[j] / g.Count[j];
  const long double MSB = (S3 - S1 * S1 / n) / (ng - 1);
  const long double MSW = (S2 - S3) / (n - ng);
  return FResult(MSB, MSW, ng - 1, n - ng, F);
}

// Returns the p-value or a negative status. With -1, -2 or -4 no output is written; with -3 the
// sums of squares and degrees of freedom are already filled in.
double Anova1F(const TVector& Data, const TIntVector& Groups, double& SSBetween, double& SSWithin,
               double& SSTotal, int32_t& DFBetween, int32_t& DFWithin, int32_t& DFTotal, double& F) {
  TGrouping g;
  const double status = GroupingStatus(Data, Groups, g);
  if (status != 0.0) return status;
  const int32_t n = Data.NrOfElem();
  const auto ng = static_cast<int32_t>(g.Count.size());
  long double sx = 0;
  long double sxx = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const long double x = Data.GetVal(i);
    sx += x;
    sxx += x * x;
  }
  long double sT = 0;
  for (size_t j = 0; j < g.Count.size(); ++j) sT += g.Sum[j] * g.Sum[j] / g.Count[j];
  // Groups {1, 2, 3} and {5, 7} give sT = 84, sxx = 88 and sx^2 / n = 64.8, hence 19.2 between, 4
  // within and F = 19.2 / (4 / 3) = 14.4. The long double sums limit the cancellation in these
  // differences.
  const long double ssb = sT - sx * sx / n;
  const long double ssw = sxx - sT;
  SSBetween = static_cast<double>(ssb);
  SSWithin = static_cast<double>(ssw);
  SSTotal = static_cast<double>(sxx - sx * sx / n);
  DFBetween = ng - 1;
  DFWithin = n - ng;
  DFTotal = n - 1;
  return FResult(ssb / DFBetween, ssw / DFWithin, DFBetween, DFWithin, F);
}

double BartlettTest(const TDouble2DArray& Data, const TIntArray& NumObs, double& Chi2) {
  if (Data.size() != NumObs.size() || Data.size() < 2) return -1.0;
  for (const int32_t ni : NumObs) {
    if (ni < 6) return -2.0;
  }
  const auto k = static_cast<int32_t>(Data.size());
  long double N = 0;
  long double A = 0;
  long double L = 0;
  long double inv = 0;
  for (int32_t i = 0; i < k; ++i) {
    const int32_t ni = NumObs[static_cast<size_t>(i)];
    double mean = 0.0;
    double var = 0.0;
    if (MeanVarOfArray(Data, i, ni, mean, var) != 0) return -1.0;
    N += ni;
    A += (ni - 1) * static_cast<long double>(var);
    // The logarithm of a zero variance is replaced by a large negative number. One constant sample
    // among varying ones thus drives chi2 very high, while samples that are all constant cancel to
    // chi2 = 0.
    L += (ni - 1) * (var <= 0.0 ? -9999999.0L : std::log(static_cast<long double>(var)));
    inv += 1.0L / (ni - 1);
  }
  const long double Sp2 = A / (N - k);
  long double chi2 = (N - k) * (Sp2 <= 0 ? -9999999.0L : std::log(Sp2)) - L;
  // Bartlett's correction exceeds 1 and so lowers chi2. Three samples of 6 give inv = 0.6 and N -
  // k = 15, hence C = 1 + (0.6 - 1 / 15) / 6, about 1.089.
  const long double C = 1 + (inv - 1 / (N - k)) / 3 / (k - 1);
  chi2 /= C;
  Chi2 = static_cast<double>(chi2);
  return 1.0 - Chi2DistriIntegral(Chi2, k - 1);
}

// ---- runs ----

double ExactRunsTest(int32_t Count1, int32_t Count2, int32_t Runs) {
  // Two kinds of values need at least two runs, so fewer have probability 0.
  if (Runs < 2) return 0.0;
  const int32_t a = std::min(Count1, Count2);
  const int32_t b = std::max(Count1, Count2);
  double sum = 0.0;
  for (int32_t r = 2; r <= Runs; ++r) {
    // An even r gives each kind h runs, and either kind may come first, hence the factor 2. An odd
    // r gives one kind h runs and the other h - 1. Splitting a items into h non-empty runs is
    // possible in C(a - 1, h - 1) ways.
    const int32_t h = (r + 1) / 2;
    if (r % 2 == 0) {
      sum += 2.0 * BinomD(a - 1, h - 1) * BinomD(b - 1, h - 1);
    } else {
      sum += BinomD(a - 1, h - 1) * BinomD(b - 1, h - 2) + BinomD(a - 1, h - 2) * BinomD(b - 1, h - 1);
    }
  }
  // Dividing by the number of arrangements yields the probability of at most Runs runs. Counts 2
  // and 3 with 3 runs give (2 + 3) / 10 = 0.5.
  return sum / BinomD(a + b, a);
}

bool RunsTest(const TBoolArray& Data, double& p) {
  return RunsOf(
      static_cast<int32_t>(Data.size()), [&](int32_t i) { return Data[static_cast<size_t>(i)] != 0; }, p);
}

bool RunsTest(const TBitFld& Data, double& p) {
  // Size() is used as the index of the last bit, matching SetSize(n - 1) for n bits in
  // RunsTestSerial, so the length is one more.
  return RunsOf(
      Data.Size() + 1, [&](int32_t i) { return Data.GetBit(i); }, p);
}

bool RunsTestSerial(const TVector& Data, double& p) {
  // If the median cannot be determined, p stays -1 and the result is false; p is what separates
  // this from a sequence found to be random.
  p = -1.0;
  const int32_t n = Data.NrOfElem();
  double q1 = 0.0;
  double med = 0.0;
  double q3 = 0.0;
  if (!Data.Quartiles(1, n, q1, med, q3)) return false;
  TBitFld bits(nullptr);
  bits.SetSize(n - 1);
  // The numeric series becomes a two-valued one, above the median or not, with values equal to it
  // counted as not above. Values are numbered from 1 and bits from 0.
  for (int32_t i = 1; i <= n; ++i) bits.SetBit(i - 1, Data.GetVal(i) > med);
  return RunsTest(bits, p);
}

bool RunsTestSerial(const TDoubleArray& Data, double& p) {
  p = -1.0;
  double med = 0.0;
  // The last argument pair is an inclusive 0-based index range, hence the size minus 1.
  if (PercentileOfArray(Data, 50.0, 0, static_cast<int32_t>(Data.size()) - 1, med) != 0) return false;
  TBoolArray signs(Data.size());
  for (size_t i = 0; i < Data.size(); ++i) signs[i] = Data[i] > med ? 1 : 0;
  return RunsTest(signs, p);
}

}  // namespace orvo
