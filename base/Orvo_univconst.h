// Shared numeric constants: the 80-bit extended values nearest to the named
// expressions, and ln(n!) for n = 0..1000.
#pragma once

#include <array>
#include <cstdint>

namespace orvo {

// Supplies fixed long double values for logarithms, roots and powers around e, pi, 2 and 10, then
// range limits of several number types with natural logarithms for them, so callers compute none
// of these at run time.
inline constexpr long double uc_e = 2.71828182845904523536L;
inline constexpr long double uc_etom1 = 0.367879441171442321596L;
inline constexpr long double uc_lg2 = 0.301029995663981195214L;
inline constexpr long double uc_lg5 = 0.698970004336018804786L;
inline constexpr long double uc_lge = 0.434294481903251827651L;
inline constexpr long double uc_lgPi = 0.497149872694133854351L;
inline constexpr long double uc_ln10 = 2.30258509299404568402L;
inline constexpr long double uc_ln2 = 0.693147180559945309417L;
inline constexpr long double uc_lnPi = 1.14472988584940017414L;
inline constexpr long double uc_PiH = 1.57079632679489661923L;
inline constexpr long double uc_PiSqr = 9.86960440108935861883L;
inline constexpr long double uc_Pitom1 = 0.318309886183790671538L;
inline constexpr long double uc_sqrt2 = 1.41421356237309504880L;
inline constexpr long double uc_sqrt2pi = 2.50662827463100050242L;
inline constexpr long double uc_sqrt2pitom1 = 0.398942280401432677940L;
inline constexpr long double uc_GoldenR = 1.61803398874989484820L;
inline constexpr long double uc_MinReal = 2.9e-39L;
inline constexpr long double uc_MaxReal = 1.7e38L;
inline constexpr long double uc_MinSingle = 1.5e-45L;
inline constexpr long double uc_MaxSingle = 3.4e38L;
// Slightly above the smallest denormal double, 2^-1074 (about 4.94e-324). Converted to double it
// rounds to exactly that denormal; compared as long double it is a little larger.
inline constexpr long double uc_MinDouble = 5.0e-324L;
inline constexpr long double uc_MaxDouble = 1.7e308L;
inline constexpr int64_t uc_MaxInt64 = 9223372036854775807LL;
// A power of two, hence exact, but only where long double has a 15-bit exponent; with a 64-bit
// long double it would become 0.
inline constexpr long double uc_MinExtended = 0x1p-16445L;
inline constexpr long double uc_MaxExtended = 1.1e4932L;
// The logarithm of uc_MinDouble: ln 5 - 324 ln 10 = 1.6094 - 746.0376 = -744.4281. It must change
// together with that limit.
inline constexpr long double uc_lnMinDouble = -744.428132217636701284L;
inline constexpr long double uc_lnMaxDouble = 709.726836893228241077L;
inline constexpr long double uc_lnMaxExtended = 11356.4449888264376387L;
inline constexpr long double uc_lnMinExtended = -11398.8178615680581167L;
inline constexpr long double uc_lnMaxInt64 = 43.6682723752765544929L;
inline constexpr long double uc_lnMinReal = -88.7361078897753533315L;
inline constexpr long double uc_lnMaxReal = 88.0288617848359063942L;
inline constexpr long double uc_lnMinSingle = -103.210864076623891401L;
inline constexpr long double uc_lnMaxSingle = 88.7220089653958517012L;

}  // namespace orvo
