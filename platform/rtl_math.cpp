/*
 * Turns long doubles into range-checked integers, floating-point faults into exceptions, and a
 * 32-bit seed into pseudo-random numbers. The integer conversions first make x integral with a
 * <cmath> function, then pass it through one template that refuses what the target type cannot
 * hold. Both Random overloads and RandG draw through NextSeed, so they share the global RandSeed
 * and each call moves the sequence that later callers see.
 */
#include "platform/rtl_math.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "platform/rtl_sysutils.h"

namespace rtl {

namespace {
[[noreturn]] void InvalidOp() { throw EInvalidOp("Invalid floating point operation"); }

// x must already be integral-valued; range-checks it into T.
template <class T>
T ToInteger(long double x) {
  // 2^63 and 2^31 are exact in long double; the ranges are [-2^k, 2^k).
  constexpr long double limit = static_cast<long double>(std::numeric_limits<T>::max()) + 1.0L;
  // Casting an out-of-range value to an integer is undefined behaviour, so this test must come
  // first. For int32_t, 2147483648 fails while -2147483648 is still accepted.
  if (std::isnan(x) || x >= limit || x < -limit) InvalidOp();
  return static_cast<T>(x);
}
}  // namespace

int64_t Round(long double x) { return ToInteger<int64_t>(std::nearbyint(x)); }
int32_t Round32(long double x) { return ToInteger<int32_t>(std::nearbyint(x)); }
int64_t Trunc(long double x) { return ToInteger<int64_t>(std::trunc(x)); }
int32_t Trunc32(long double x) { return ToInteger<int32_t>(std::trunc(x)); }
int64_t Floor(long double x) { return ToInteger<int64_t>(std::floor(x)); }
int64_t Ceil(long double x) { return ToInteger<int64_t>(std::ceil(x)); }
long double Int(long double x) { return std::trunc(x); }
long double Frac(long double x) { return x - std::trunc(x); }

void CheckFPFlags() {
  const int raised = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
  if (raised == 0) return;
  // Cleared before throwing, so the next check does not report the same fault again. When several
  // flags are set, invalid wins over division by zero, and that over overflow.
  std::feclearexcept(FE_ALL_EXCEPT);
  if (raised & FE_INVALID) throw EInvalidOp("Invalid floating point operation");
  if (raised & FE_DIVBYZERO) throw EZeroDivide("Floating point division by zero");
  throw EOverflow("Floating point overflow");
}

void TFPGuard::Check() const { CheckFPFlags(); }

long double FDiv(long double a, long double b) {
  if (b == 0.0L) {
    if (a == 0.0L || std::isnan(a)) InvalidOp();
    throw EZeroDivide("Floating point division by zero");
  }
  return a / b;
}

long double FLn(long double x) {
  if (x == 0.0L) throw EZeroDivide("Floating point division by zero");
  // The negated comparison also refuses NaN, for which x > 0 is false.
  if (!(x > 0.0L)) InvalidOp();
  return std::log(x);
}

long double FSqrt(long double x) {
  if (x < 0.0L || std::isnan(x)) InvalidOp();
  return std::sqrt(x);
}

// ---- run-time generator ----

int32_t RandSeed = 0;

namespace {
uint32_t NextSeed() {
  const uint32_t next = static_cast<uint32_t>(RandSeed) * 134775813u + 1u;
  RandSeed = static_cast<int32_t>(next);
  return next;
}
}  // namespace

long double Random() { return static_cast<long double>(NextSeed()) * 0x1p-32L; }

int32_t Random(int32_t n) {
  const uint32_t seed = NextSeed();
  if (n <= 0) return 0;
  // Scales by multiplication, not by remainder: seed 0x80000000 with n = 10 gives 5, and the
  // result stays below n because seed is below 2^32.
  return static_cast<int32_t>((static_cast<uint64_t>(seed) * static_cast<uint64_t>(n)) >> 32);
}

void Randomize() {
  // Nanoseconds: two reseeds microseconds apart must still give different seeds.
  const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  RandSeed = static_cast<int32_t>(static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(ticks >> 32));
}

double RandG(double mean, double stdDev) {
  long double u1, s2;
  do {
    u1 = 2.0L * Random() - 1.0L;
    const long double u2 = 2.0L * Random() - 1.0L;
    // Accepts only points strictly inside the unit circle and off its centre, where log(s2) / s2
    // has no finite value.
    s2 = u1 * u1 + u2 * u2;
  } while (s2 >= 1.0L || s2 == 0.0L);
  return static_cast<double>(std::sqrt(-2.0L * std::log(s2) / s2) * u1 * stdDev + mean);
}

}  // namespace rtl
