// Integer, bit and floating-point functions, rounding to the 1-2-5 series and
// axis scale parameters.
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/Orvo_univconst.h"
#include "numerics/elementary/Orvo_elementary_internal.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

[[noreturn]] void InvalidOp() { throw rtl::EInvalidOp("Invalid floating point operation"); }

// Narrows the 64-bit results of IntPos and IntNeg. A value outside the 32-bit range raises
// EInvalidOp instead of wrapping; both end values are still accepted.
int32_t CheckedInt32(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) InvalidOp();
  return static_cast<int32_t>(v);
}

// ---------------------------------------------------------------- tables

// Every prime up to the largest prime below the square root of 2^31.
constexpr int32_t kPrimeLimit = 46337;
constexpr size_t kPrimeCount = 4792;

struct PrimeTable {
  std::array<int32_t, kPrimeCount> primes{};
  size_t count = 0;
};

// Sieve of Eratosthenes, evaluated at compile time. The count goes on rising even when the array
// is full, so a wrong kPrimeCount trips the static_assert below instead of writing past the end.
constexpr PrimeTable MakePrimeTable() {
  PrimeTable t;
  std::array<bool, kPrimeLimit + 1> composite{};
  for (int32_t i = 2; i <= kPrimeLimit; ++i) {
    if (composite[static_cast<size_t>(i)]) continue;
    if (t.count < kPrimeCount) t.primes[t.count] = i;
    ++t.count;
    // Crossing out starts at i * i because smaller multiples of i have a smaller prime factor and
    // are already marked. The largest square, 46337 * 46337 = 2147117569, still fits in int32_t,
    // so raising kPrimeLimit beyond 46340 would overflow here.
    for (int32_t j = i * i; j <= kPrimeLimit && j > 0; j += i) composite[static_cast<size_t>(j)] = true;
  }
  return t;
}

constexpr PrimeTable kPrimeTable = MakePrimeTable();
static_assert(kPrimeTable.count == 4792, "the prime table holds 4792 primes");
static_assert(kPrimeTable.primes.front() == 2 && kPrimeTable.primes.back() == 46337,
              "the prime table runs from 2 to 46337");
constexpr const std::array<int32_t, kPrimeCount>& kPrimes = kPrimeTable.primes;

// Bit k of the index moves to bit 7 - k of the entry: 0x06 has bits 1 and 2 set, which become 0x40
// and 0x20, giving 0x60.
constexpr std::array<uint8_t, 256> kBitReversal = [] {
  std::array<uint8_t, 256> t{};
  for (unsigned b = 0; b < 256; ++b) {
    unsigned r = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
      if (b & (1u << bit)) r |= 0x80u >> bit;
    }
    t[b] = static_cast<uint8_t>(r);
  }
  return t;
}();
static_assert(kBitReversal.size() == 256 && kBitReversal[1] == 0x80 && kBitReversal[0xF0] == 0x0F);

}  // namespace

// ---------------------------------------------------------------- divisors

double GreatestCommonDivisor(double X, double Y, int32_t Decimals) {
  // Infinity and NaN must be refused before the loop. A NaN makes each comparison below false, so
  // the exit test would never succeed, and fmod of an infinity yields such a NaN.
  if (!std::isfinite(X) || !std::isfinite(Y)) InvalidOp();
  double x = std::fabs(X);
  double y = std::fabs(Y);
  // The clamp keeps eps between 1 and about 1e-12; a remainder below eps counts as zero. For 0.75
  // and 0.5 with 2 decimals the remainders are 0.25 and 0, so the result is 0.25. With 0 decimals
  // 0.5 is already below eps and 0.75 comes back.
  const int32_t decimals = Decimals < 0 ? 0 : (Decimals > 12 ? 12 : Decimals);
  double eps = 1.0;
  for (int32_t i = 0; i < decimals; ++i) eps /= 10.0;
  for (;;) {
    if (x < y) {
      ExChange(x, y);
      continue;
    }
    if (std::fabs(y) < eps) return x;
    const long double ratio = static_cast<long double>(x) / y;
    double rest = 0;
    if (ratio > 2147483647.0L) {
      // For such large quotients fmod delivers the exact remainder, whereas subtracting
      // floor(ratio) * y would cancel most of the significant digits.
      rest = std::fmod(x, y);
    } else {
      rest = static_cast<double>(x - std::floor(ratio) * y);
      // A quotient rounded up to the next integer leaves a tiny negative rest;
      // the true rest lies just below y.
      if (rest < 0) rest += y;
    }
    x = y;
    y = rest;
  }
}

double GreatestCommonDivisor(const TDoubleArray& Data, int32_t Decimals) {
  if (Data.empty()) return 0.0;
  // Folds the array from the left. A single element is returned as it is, sign included, since the
  // absolute value is taken only inside the pairwise call.
  double result = Data[0];
  for (size_t i = 1; i < Data.size(); ++i) result = GreatestCommonDivisor(result, Data[i], Decimals);
  return result;
}

int32_t GreatestCommonDivisor(int32_t A, int32_t B) {
  // The magnitudes are taken in 64 bits because -2^31 has no positive int32_t counterpart. A zero
  // argument yields the magnitude of the other one, and two zeros yield 0. For 12 and 18 the first
  // pass merely swaps them, then the remainders 6 and 0 lead to 6.
  uint64_t a = static_cast<uint64_t>(std::llabs(A));
  uint64_t b = static_cast<uint64_t>(std::llabs(B));
  while (b != 0) {
    const uint64_t rest = a % b;
    a = b;
    b = rest;
  }
  // 2^31 has no positive 32-bit form; it keeps its bit pattern.
  return static_cast<int32_t>(static_cast<uint32_t>(a));
}

int32_t GreatestCommonDivisor(const TIntArray& Data) {
  if (Data.empty()) return 0;
  int32_t result = Data[0];
  for (size_t i = 1; i < Data.size(); ++i) result = GreatestCommonDivisor(Data[i], result);
  return result;
}

double modr(double X, double Y) {
  rtl::TFPGuard guard;
  const long double x = detail::FPBarrier(static_cast<long double>(X));
  // The fractional part of the quotient, scaled back by Y, is the remainder: 7.5 and 2 give 3.75,
  // then 0.75 * 2 = 1.5.
  const double result = detail::FPBarrier(static_cast<double>(rtl::Frac(x / Y) * Y));
  guard.Check();
  return result;
}

int64_t ProductConsecInts(int32_t A, int32_t B) {
  // The arguments may come in either order, and both ends belong to the product: 3 and 5 give 3 *
  // 4 * 5 = 60. A range starting at 0 gives 0, one starting below 0 gives the code -2, even if it
  // crosses zero.
  const int64_t a = A < B ? A : B;
  const int64_t b = A < B ? B : A;
  if (a == 0) return 0;
  if (a < 0) return -2;
  // While product is below uc_MaxInt64 / b, multiplying by any i up to b cannot overflow. If the
  // loop stops early, i is still within the range and -1 is returned: 1 to 20 gives 20!, while 1
  // to 21 gives -1.
  const int64_t limit = uc_MaxInt64 / b;
  int64_t product = 1;
  int64_t i = a;
  for (; i <= b && product < limit; ++i) product *= i;
  return i <= b ? -1 : product;
}

long double Factorial(int32_t N) {
  if (N < 0) RaiseRoutineError<EOrvoMath1Error>("Factorial", "negative argument");
  // 1000! is about 4e2567. That fits an 80-bit extended long double, but becomes infinity where
  // long double is no wider than double.
  if (N > 1000) RaiseRoutineError<EOrvoMath1Error>("Factorial", "argument too big");
  long double f = 1.0L;
  for (int32_t i = 2; i <= N; ++i) f *= i;
  return f;
}

// ---------------------------------------------------------------- primes

int32_t ListOfPrimes(int32_t Index) {
  // Index counts from 1: 1 gives 2 and 4792 gives 46337. Anything outside that range gives 0,
  // which is no prime.
  if (Index < 1 || Index > static_cast<int32_t>(kPrimeCount)) return 0;
  return kPrimes[static_cast<size_t>(Index - 1)];
}

bool IsPrime(int32_t N) {
  const int64_t n = std::llabs(N);
  if (n < 2) return false;
  // The + 1 together with d < limit lets the trial divisor reach the integer part of the root. For
  // 49 the limit is 8, so 7 is tried and found; without the + 1 squares of primes would pass. The
  // sign of N is ignored.
  const int64_t limit = static_cast<int64_t>(std::sqrt(static_cast<double>(n))) + 1;
  for (int64_t d = 2; d < limit; ++d) {
    if (n % d == 0) return false;
  }
  return true;
}

TIntArray FindPrimeFactors(int32_t N) {
  TIntArray factors;
  if (N < 2) return factors;
  factors.reserve(32);
  // The limit comes from N itself and stays fixed while rest shrinks. The table suffices for any
  // N, because the root of 2^31 - 1 is below 46341 and the next prime after 46337 is 46349.
  const int32_t limit = static_cast<int32_t>(std::sqrt(static_cast<double>(N))) + 1;
  int32_t rest = N;
  size_t i = 0;
  while (i < kPrimeCount && kPrimes[i] < limit) {
    if (rest % kPrimes[i] == 0) {
      // The index stays put after a hit, so repeated factors are collected in ascending order: 60
      // yields 2, 2, 3, 5.
      rest /= kPrimes[i];
      factors.push_back(kPrimes[i]);
    } else {
      ++i;
    }
  }
  // Once all primes up to the root of N are divided out, at most one larger prime can remain: 14
  // is tried with 2 and 3, leaving 7.
  if (rest > 1) factors.push_back(rest);
  return factors;
}

void CancelFraction(int32_t& Numerator, int32_t& Denominator) {
  // Dividing by the greatest common divisor gives what repeated passes of
  // common trial divisors give, without billions of trials.
  const int64_t n = std::llabs(Numerator);
  const int64_t d = std::llabs(Denominator);
  // With a magnitude of 0 or 1 on either side nothing is changed, so 0/5 stays 0/5.
  if ((n < d ? n : d) < 2) return;
  uint64_t a = static_cast<uint64_t>(n);
  uint64_t b = static_cast<uint64_t>(d);
  while (b != 0) {
    const uint64_t rest = a % b;
    a = b;
    b = rest;
  }
  // The divisor must be signed again: dividing a negative Numerator by an unsigned 64-bit value
  // would first turn it into a huge positive number. Both signs survive, so -12/18 becomes -2/3.
  const auto g = static_cast<int64_t>(a);
  Numerator = static_cast<int32_t>(Numerator / g);
  Denominator = static_cast<int32_t>(Denominator / g);
}

// ---------------------------------------------------------------- bits

bool CheckPowerOfTwo(uint32_t X) { return (X & (X - 1u)) == 0; }
uint8_t BitReversal(uint8_t B) { return kBitReversal[B]; }
int32_t CountBits(uint8_t B) { return static_cast<int32_t>(std::popcount(B)); }
uint8_t DecodeBit(int32_t N) { return N >= 0 && N <= 7 ? static_cast<uint8_t>(1u << N) : uint8_t{0}; }
// Bit 31 yields the most negative int32_t; positions outside 0 to 31 yield 0.
int32_t DecodeLong(int32_t N) { return N >= 0 && N <= 31 ? static_cast<int32_t>(uint32_t{1} << N) : 0; }

// Index of the lowest set bit: 12 gives 2. The result 31 stands both for bit 31 alone and for X =
// 0, so callers must test for zero themselves if it matters.
int32_t EncodeLong(int32_t X) {
  const auto x = static_cast<uint32_t>(X);
  for (int32_t bit = 0; bit <= 30; ++bit) {
    if (x & (uint32_t{1} << bit)) return bit;
  }
  return 31;
}

// ---------------------------------------------------------------- logarithms and functions

double lg(double X) {
  // NaN passes this test, since the comparison is false, and comes out as NaN.
  if (X <= 0.0) throw rtl::EMathError("logarithm: invalid argument");
  return static_cast<double>(std::log(static_cast<long double>(X)) / uc_ln10);
}

double ld(double X) {
  if (X <= 0.0) throw rtl::EMathError("logarithm: invalid argument");
  return static_cast<double>(std::log(static_cast<long double>(X)) / uc_ln2);
}

double sinh(double X) {
  rtl::TFPGuard guard;
  const long double x = detail::FPBarrier(static_cast<long double>(X));
  const double e = detail::FPBarrier(static_cast<double>(std::exp(x)));  // rounded to double first
  const double result = detail::FPBarrier(static_cast<double>((e - 1.0L / e) / 2.0L));
  guard.Check();
  return result;
}

double cosh(double X) {
  rtl::TFPGuard guard;
  const long double x = detail::FPBarrier(static_cast<long double>(X));
  const double e = detail::FPBarrier(static_cast<double>(std::exp(x)));  // rounded to double first
  const double result = detail::FPBarrier(static_cast<double>((e + 1.0L / e) / 2.0L));
  guard.Check();
  return result;
}

double tgh(double X) {
  // Far out Exp overflows to infinity and the quotient vanishes: exactly +-1.
  return static_cast<double>(1.0L - 2.0L / (std::exp(2.0L * X) + 1.0L));
}

double tg(double X) {
  const long double s = std::sin(static_cast<long double>(X));
  const long double c = std::cos(static_cast<long double>(X));
  // The cosine at the double nearest pi/2 is about 6e-17, not zero, so tg returns a value near
  // 1.6e16 there instead of throwing.
  if (static_cast<double>(c) == 0.0) throw rtl::EMathError("tangens overflow");
  return static_cast<double>(s / c);
}

double cot(double X) {
  const long double s = std::sin(static_cast<long double>(X));
  const long double c = std::cos(static_cast<long double>(X));
  if (static_cast<double>(s) == 0.0) throw rtl::EMathError("cotangens overflow");
  return static_cast<double>(c / s);
}

double Squash(double X, double Centre, double Slope, double Limit) {
  rtl::TFPGuard guard;
  const long double slope = detail::FPBarrier(static_cast<long double>(Slope));
  // The formula equals Limit * tanh(Slope * (X - Centre) / Limit): it is 0 at Centre, rises there
  // with Slope, and levels off at plus and minus Limit.
  const long double t = detail::FPBarrier((-2.0L * slope / Limit) * (static_cast<long double>(X) - Centre));
  guard.Check();
  double result = 0;
  // NaN needs its own branch, because it fails the comparison with 200 and would otherwise come
  // out as Limit.
  if (std::isnan(t)) {
    result = std::numeric_limits<double>::quiet_NaN();
  } else if (std::fabs(t) < 200.0L) {
    result = detail::FPBarrier(static_cast<double>((2.0L / (std::exp(t) + 1.0L) - 1.0L) * Limit));
  } else {
    // At this distance the curve equals its asymptote in double precision. The sign is reversed
    // because t carries the factor -2: a large positive t makes the quotient vanish and leaves
    // -Limit.
    result = t > 0 ? -Limit : Limit;
  }
  guard.Check();
  return result;
}

// ---------------------------------------------------------------- sign and integer rounding

int32_t Signum(double X) { return X < 0 ? -1 : 1; }

int32_t IntPos(double X) {
  // Ceiling by rounding to an integer and stepping up if that fell short: 2.3 rounds to 2 and
  // becomes 3, 2.7 rounds to 3 and stays. The treatment of halves therefore does not matter.
  int64_t r = rtl::Round(X);
  if (static_cast<long double>(r) < X) ++r;
  return CheckedInt32(r);
}

int32_t IntNeg(double X) {
  // Mirror image of IntPos, a floor: -2.3 rounds to -2, which lies above X, and becomes -3.
  int64_t r = rtl::Round(X);
  if (static_cast<long double>(r) > X) --r;
  return CheckedInt32(r);
}

int64_t RoundLimit(double X, int64_t Low, int64_t High) {
  int64_t r = 0;
  // Values outside the int64_t range are saturated before Round sees them. The tests differ
  // because 2^63 does not fit while -2^63 does. So 1e30 with limits 0 and 100 ends at 100.
  if (X >= 0x1p63) {
    r = std::numeric_limits<int64_t>::max();
  } else if (X < -0x1p63) {
    r = std::numeric_limits<int64_t>::min();
  } else {
    r = rtl::Round(X);  // NaN raises EInvalidOp
  }
  if (r < Low) return Low;
  if (r > High) return High;
  return r;
}

// ---------------------------------------------------------------- 1-2-5 series

namespace {

enum class Toward { MinusInfinity, PlusInfinity, Nearest };

// Step 1, 2, 5 or 10 for the mantissa m in [1, 10).
int StepFor(double m, bool negative, Toward toward) {
  auto down = [&] { return m < 2 ? 1 : (m < 5 ? 2 : (m < 10 ? 5 : 10)); };
  // Strict comparisons here and in down keep mantissas of exactly 1, 2 and 5 where they are.
  auto up = [&] { return m > 5 ? 10 : (m > 2 ? 5 : (m > 1 ? 2 : 1)); };
  switch (toward) {
    case Toward::MinusInfinity:
      // The mantissa has no sign, so for negative numbers moving down the axis means a larger
      // magnitude: -3 goes to -5 toward minus infinity and to -2 toward plus infinity.
      return negative ? up() : down();
    case Toward::PlusInfinity:
      return negative ? down() : up();
    case Toward::Nearest:
      break;
  }
  return m < 1.5 ? 1 : (m < 3 ? 2 : (m < 8 ? 5 : 10));
}

double RoundTo125(double X, Toward toward) {
  // Zero has no logarithm and lg would throw.
  if (X == 0.0) return 0.0;
  const bool negative = X < 0;
  double L = lg(std::fabs(X));
  if (std::fabs(L - std::nearbyint(L)) < 1e-14) L = std::nearbyint(L);  // exact powers of ten
  // Floor, not truncation, keeps the mantissa at 1 or more for numbers below 1: 0.03 has L of
  // about -1.52, so e is -2 and m about 3.
  const double e = std::floor(L);
  // The mantissa is held as a double (1.5 then compares as 1.5).
  double m = static_cast<double>(std::pow(10.0L, static_cast<long double>(L - e)));
  // The mantissa of 2 or 5 lands a few ulps beside the integer; snapping it
  // keeps every value of the series on itself.
  if (std::fabs(m - 2.0) < 1e-12) m = 2.0;
  if (std::fabs(m - 5.0) < 1e-12) m = 5.0;
  const int k = StepFor(m, negative, toward);
  // Step 10 carries into the next decade: 70 has e = 1 and m = 7, so rounding up gives 10 * 10 =
  // 100, and rounding to nearest gives 50.
  const long double r = (negative ? -1.0L : 1.0L) * k * std::pow(10.0L, static_cast<long double>(e));
  double result = static_cast<double>(r);
  // Members of the series above 1 are whole numbers, so this removes the error left by pow.
  if (result > 1.0) result = std::nearbyint(result);
  return result;
}

}  // namespace

double RoundNeg125(double X) { return RoundTo125(X, Toward::MinusInfinity); }
double RoundPos125(double X) { return RoundTo125(X, Toward::PlusInfinity); }
double Round125(double X) { return RoundTo125(X, Toward::Nearest); }

// ---------------------------------------------------------------- scale parameters

void CalcScalePars(int32_t NumTicks, long double From, long double To, long double& Start, long double& Step,
                   uint16_t& NumMinor) {
  // An empty range has to leave here, since the logarithm of a zero spacing would throw below.
  if (From == To) {
    Start = From;
    Step = 0;
    NumMinor = 1;
    return;
  }
  const long double dir = From < To ? 1.0L : -1.0L;
  const int32_t ticks = NumTicks < 0 ? 0 : NumTicks;
  if (ticks == 0) {
    Step = 1;
    Start = std::trunc(From) - 1;
    NumMinor = std::fabs(To - From) > 10 ? 1 : 5;
  } else {
    // L is the decimal logarithm of the wanted tick spacing and f its fractional part, which
    // selects the 1, 2 or 5 class.
    double L = lg(static_cast<double>(std::fabs(To - From) / ticks));
    double f = L - std::trunc(L);
    if (std::fabs(f) < 1e-10 || std::fabs(f) > 0.9999999999) {
      f = 0;
      L = std::nearbyint(L);
    }
    // Truncation goes toward zero, so for spacings below 1 L and f are shifted to a positive
    // fraction. A spacing of 0.03 has L = -1.523 and f = -0.523; they become -2.523 and 0.477, and
    // the step ends as 0.02.
    if (L < 0 && f != 0) {
      L = L - 1;
      if (f < 0) f = f + 1;
    }
    constexpr double eps = 1e-10;
    // The limits lie slightly above uc_lg2 and uc_lg5, so a spacing exactly on 2 or 5 falls into
    // the lower class: 25 gives a step of 20, but 20 gives 10.
    if (f < uc_lg2 + eps) {
      L = std::trunc(L);
      NumMinor = 5;
    } else if (f < uc_lg5 + eps) {
      L = static_cast<double>(std::trunc(L) + uc_lg2);
      NumMinor = 4;
    } else {
      L = static_cast<double>(std::trunc(L) + uc_lg5);
      NumMinor = 5;
    }
    Step = dir * std::pow(10.0L, static_cast<long double>(L));
    // Start is set before From on a multiple of Step, and the loop below walks it forward. For 37
    // to 137 with 4 ticks Step is 20 and Start goes 0, 20, 40.
    Start = (std::trunc(From / Step) - 1) * Step;
  }
  // First tick at or beyond From; stop where the step no longer moves the start.
  while (dir * (From - Start) > 0.001L * std::fabs(Step)) {
    // The loop condition tolerates a thousandth of a step, so a tick that misses From by rounding
    // error still counts as lying on it.
    const long double next = Start + Step;
    if (next == Start) break;
    Start = next;
  }
}

}  // namespace orvo
