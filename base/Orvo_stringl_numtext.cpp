// Number texts and number scanners.
#include <cstdlib>

#include "base/Orvo_stringl.h"

namespace orvo {

std::string Hex(int32_t Value, uint8_t Digits) {
  const int n = Digits == 0 ? 1 : (Digits > 16 ? 16 : Digits);
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s(static_cast<size_t>(n), '0');
  uint32_t v = static_cast<uint32_t>(Value);
  for (int i = n - 1, k = 0; i >= 0 && k < 8; --i, ++k, v >>= 4) s[static_cast<size_t>(i)] = kDigits[v & 0xF];
  return s;
}

std::string Decimal(int32_t Value, uint8_t Digits) {
  const int n = Digits == 0 ? 1 : Digits;
  // Magnitude in 64 bits so that the most negative value is handled.
  uint64_t v = Value < 0 ? uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(Value))
                         : static_cast<uint64_t>(Value);
  std::string s(static_cast<size_t>(n), '0');
  for (int i = n - 1; i >= 0 && v != 0; --i, v /= 10) s[static_cast<size_t>(i)] = static_cast<char>('0' + v % 10);
  return Value < 0 ? "-" + s : s;
}

}  // namespace orvo
