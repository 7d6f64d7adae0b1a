// The byte scrambler and the start-up work of the string module.
#include <array>

#include "base/Orvo_startup_internal.h"
#include "base/Orvo_stringl.h"
#include "platform/rtl_math.h"

#ifndef ORVO_SCRAMBLE_SEED
#error "ORVO_SCRAMBLE_SEED must be defined by the build (CMake cache variable of the same name)"
#endif
static_assert(ORVO_SCRAMBLE_SEED >= -2147483648LL && ORVO_SCRAMBLE_SEED <= 4294967295LL,
              "ORVO_SCRAMBLE_SEED must be a 32-bit value");

namespace orvo {

namespace {
// Process-wide permutation and its inverse; entry 0 maps 0 to 0.
std::array<uint8_t, 256> g_forward{};
std::array<uint8_t, 256> g_inverse{};

std::string Substitute(std::string_view s, const std::array<uint8_t, 256>& table) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return r;
}
}  // namespace

void InitScramble(int32_t Seed) {
  rtl::RandSeed = Seed;
  g_forward.fill(0);
  g_inverse.fill(0);
  for (int i = 1; i <= 255; ++i) {
    int32_t r;
    do r = rtl::Random(255) + 1;
    while (g_inverse[static_cast<size_t>(r)] != 0);
    g_forward[static_cast<size_t>(i)] = static_cast<uint8_t>(r);
    g_inverse[static_cast<size_t>(r)] = static_cast<uint8_t>(i);
  }
}

std::string Scramble(std::string_view S) { return Substitute(S, g_forward); }
std::string DeScramble(std::string_view S) { return Substitute(S, g_inverse); }

namespace detail {

int32_t BuiltInScrambleSeed() {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(ORVO_SCRAMBLE_SEED)));
}

// Seeds the run-time generator with the built-in seed and builds the scrambler
// tables from the draws that follow, so both are the same on every start.
void StringlStartup() { InitScramble(BuiltInScrambleSeed()); }
void StringlShutdown() {}

}  // namespace detail
}  // namespace orvo
