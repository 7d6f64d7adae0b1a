// Reference values of the statistical tests, written by
// tools/statis_tests_reference.py (mpmath, exact rational arithmetic);
// independent of the library. Do not edit by hand.
#pragma once

namespace statis_tests_ref {

struct GrubbsCrit { int n; double alpha; bool twoSided; double value; };
inline constexpr GrubbsCrit kGrubbsCrit[] = {
    {3, 0.05, true, 1.1543048513440384},
    {10, 0.05, true, 2.2899540844796005},
    {10, 0.05, false, 2.176068394194221},
    {20, 0.01, true, 3.00080415734046},
    {50, 0.1, false, 2.771905224569528},
    {100, 0.05, true, 3.384082901154891},
};

inline constexpr double kGrubbsData[] = {2.1, 2.3, 1.9, 2.0, 2.2, 2.4, 1.8, 2.05, 2.15, 5.0};
inline constexpr double kGrubbsG = 2.793935099179342;

inline constexpr double kKSData[] = {0.3, -1.2, 0.8, 1.9, -0.4, 0.05, -2.1, 1.1, -0.7, 0.6};
inline constexpr double kKSDistance = 0.12574688224992642;
inline constexpr double kLillieData[] = {12.1, 9.8, 11.4, 10.2, 13.9, 10.7, 9.1, 12.6, 11.0, 10.4, 15.2, 10.9};
inline constexpr double kLillieSortedStandardised[] = {-1.3360806550040762, -0.936682879130971, -0.7084555786320549, -0.5943419283825958, -0.4231714530084088, -0.30905780275894973, -0.2520009776342207, -0.02377367713530359, 0.3756240987378006, 0.6609082243614467, 1.4026469509829271, 2.1443856776044066};
inline constexpr double kLillieDistance = 0.18281317926287688;

inline constexpr int kChi2Table[3][4] = {{10, 20, 30, 60}, {20, 15, 5, 40}, {30, 35, 35, 100}};
inline constexpr double kChi2TableChi2 = 18.650793650793652;
inline constexpr double kChi2TableP = 8.91315824659323e-05;
inline constexpr int kYatesTable[3][3] = {{12, 5, 17}, {3, 10, 13}, {15, 15, 30}};
inline constexpr double kYatesChi2 = 4.886877828054299;
inline constexpr double kYatesP = 0.027061581911647144;

inline constexpr int kDist1[] = {2, 4, 9, 12, 7, 3, 1};
inline constexpr int kDist2[] = {1, 6, 10, 9, 8, 2, 2};
inline constexpr double kDistChi2 = 1.3678571428571429;
inline constexpr int kDistDF = 4;
inline constexpr double kDistP = 0.8497619117783808;

inline constexpr double kCorrX[] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0};
inline constexpr double kCorrY[] = {2.3, 2.9, 4.1, 3.8, 5.6, 5.1, 7.4, 6.9};
inline constexpr double kCorrR = 0.9522608790348728;
inline constexpr double kCorrP0 = 0.00013117539775567828;
inline constexpr double kCorrP05 = 0.0028742001219768504;
inline constexpr double kCorrP099 = 0.037734025685417276;

inline constexpr int kFisherTable[2][2] = {{2, 7}, {8, 3}};
inline constexpr double kFisherLeft = 0.03488925934746368, kFisherRight = 0.9972612526792093, kFisherTwo = 0.06977851869492736;

inline constexpr int kAriTable[4][3] = {{5, 1, 6}, {1, 4, 5}, {2, 3, 5}, {8, 8, 16}};
inline constexpr double kAri = 0.12571428571428572;

inline constexpr double kGiniData[] = {3.0, 1.0, 4.0, 1.0, 5.0, 9.0, 2.0, 6.0};
inline constexpr double kGini = 0.36693548387096775;

inline constexpr double kTheilX[] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0};
inline constexpr double kTheilY[] = {3.1, 4.8, 7.4, 8.9, 11.2, 12.8, 15.3, 16.7, 19.6, 20.8, 23.5, 25.1};
inline constexpr double kTheilSlope = 2.01875, kTheilIntercept = 1.08125;
inline constexpr double kTheilSlopeLow = 1.95, kTheilSlopeHigh = 2.085714285714286;
inline constexpr double kTheilInterceptLow = 1.45, kTheilInterceptHigh = 0.6285714285714286;

inline constexpr double kDensData[] = {7.0, 1.5, 4.2, 1.0, 4.0, 2.0};  // unsorted
inline constexpr double kDensExpected[] = {0.007450992873104467, 0.0835541589853995, 0.24963319428506034, 0.3184335213293116, 0.24963319455876, 0.0835541701796338, 0.007451303975342171, 0.0033305128777369134, 0.6058984168129495, 0.07543019374440503, 0.0036532793045079546, 0.014330474130562737, 0.038051892789379566, 0.0683668684479948, 0.0831129750836318, 0.0683668684479948, 0.038051892789379566};
inline constexpr int kDensIxMax = 9, kDensIxMin = 8;

}  // namespace statis_tests_ref
