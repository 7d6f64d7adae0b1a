// Fixed Windows-1252 case tables (the library's 8-bit text is Windows-1252).
#pragma once

#include <array>
#include <cstdint>

namespace rtl::cp1252 {

namespace detail {
// Works on one byte and returns a byte with no single-byte capital as it is, such as 0xDF. For
// example 0xE9 becomes 0xC9.
constexpr uint8_t UpperOf(unsigned c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 32);
  if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<uint8_t>(c - 0x10);  // s, oe, z caron
  if (c == 0xFF) return 0x9F;                                                      // y diaeresis
  // 0xF7 is the division sign, which sits among the letters, so it has to be left out of the
  // shift.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<uint8_t>(c - 32);
  return static_cast<uint8_t>(c);
}
constexpr uint8_t LowerOf(unsigned c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 32);
  if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<uint8_t>(c + 0x10);
  if (c == 0x9F) return 0xFF;
  // The mirror of the capital range: 0xD7 is the multiplication sign and keeps its value.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<uint8_t>(c + 32);
  return static_cast<uint8_t>(c);
}
// The counter is wider than a byte so that it can reach 256 and end the loop.
template <uint8_t (*F)(unsigned)>
constexpr std::array<uint8_t, 256> Table() {
  std::array<uint8_t, 256> t{};
  for (unsigned c = 0; c < 256; ++c) t[c] = F(c);
  return t;
}
}  // namespace detail

inline constexpr std::array<uint8_t, 256> Upper = detail::Table<detail::UpperOf>();
inline constexpr std::array<uint8_t, 256> Lower = detail::Table<detail::LowerOf>();

}  // namespace rtl::cp1252
