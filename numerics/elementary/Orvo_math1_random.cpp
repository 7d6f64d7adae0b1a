// Bernoulli, Cauchy and normal draws on the run-time generator, and LongRand,
// a generator of its own built from three linear congruential generators.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "numerics/elementary/Orvo_calcora_startup_internal.h"
#include "numerics/elementary/Orvo_elementary_internal.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

// GRandom's second value of the last pair, waiting for the next call.
bool gSpareSet = false;
double gSpare = 0.0;

// LongRand's generator states.
int32_t gS1 = 0;
int32_t gS2 = 0;
int32_t gS3 = 0;

constexpr int32_t kSeedModulus = 990923;

}  // namespace

bool BRandom(double P) {
  if (P >= 1.0) return true;
  return rtl::Random() < P;
}

double CRandom(double Location, double Scale) {
  rtl::TFPGuard guard;
  const long double u = detail::FPBarrier(rtl::Random());
  const auto t = static_cast<double>((u - 0.5L) * std::numbers::pi_v<long double>);
  const long double value = std::tan(static_cast<long double>(t)) * Scale + Location;
  const double result = detail::FPBarrier(static_cast<double>(value));
  guard.Check();
  return result;
}

double GRandom() {
  if (gSpareSet) {
    gSpareSet = false;
    return gSpare;
  }
  gSpareSet = true;
  long double u1 = 0;
  long double u2 = 0;
  long double s = 0;
  do {
    u1 = 2.0L * rtl::Random() - 1.0L;  // u1 is drawn first
    u2 = 2.0L * rtl::Random() - 1.0L;
    s = u1 * u1 + u2 * u2;
  } while (!(s > 0.0L && s < 1.0L));
  const long double f = std::sqrt(-2.0L * std::log(s) / s);
  gSpare = static_cast<double>(u1 * f);
  return static_cast<double>(u2 * f);
}

double LongRand(int32_t Seed) {
  if (Seed != 0) {
    const int32_t r = Seed % kSeedModulus;  // remainder with the sign of the seed
    const auto ur = static_cast<uint32_t>(r);
    // Shifts and exclusive-or on the 32-bit pattern, overflow bits dropped; the
    // magnitude is taken in 64 bits before the remainder.
    const auto mix = [](uint32_t v) {
      return static_cast<int32_t>(std::llabs(static_cast<int64_t>(static_cast<int32_t>(v))) % kSeedModulus);
    };
    gS1 = static_cast<int32_t>(std::llabs(r));
    gS2 = mix((ur << 8) ^ ur);
    gS3 = mix((ur << 16) ^ ur);
  }
  gS1 = static_cast<int32_t>(int64_t{gS1} * 1187 % 1001003);
  gS2 = static_cast<int32_t>(int64_t{gS2} * 983 % 990923);
  gS3 = static_cast<int32_t>(int64_t{gS3} * 1283 % 1400423);
  const auto x = static_cast<double>(static_cast<long double>(gS1) / 1001003.0L +
                                     static_cast<long double>(gS2) / 990923.0L +
                                     static_cast<long double>(gS3) / 1400423.0L);
  return x - std::trunc(x);
}

namespace detail {

// Runs after the base library has given the run-time generator its fixed seed,
// so that the LongRand states are the same on every start.
void Math1Startup() {
  gSpareSet = false;
  gS1 = static_cast<int32_t>(rtl::Round(rtl::Random() * 990000.0L));
  gS2 = static_cast<int32_t>(rtl::Round(rtl::Random() * 990000.0L));
  gS3 = static_cast<int32_t>(rtl::Round(rtl::Random() * 990000.0L));
  MathFeedBackProc = nullptr;
}

void Math1Shutdown() {}

}  // namespace detail

}  // namespace orvo
