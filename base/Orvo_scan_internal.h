// Position-driven integer and hexadecimal scanners used inside the base
// library (ChPos counts from 1 and is left on the first character not used).
#pragma once

#include <cstdint>
#include <string_view>

namespace orvo::detail {

inline void SkipBlanksBeforeLast(std::string_view s, int32_t& ChPos) {
  // Blanks are skipped while ChPos is below the length: the last character never is.
  while (ChPos >= 1 && static_cast<size_t>(ChPos) < s.size() && s[static_cast<size_t>(ChPos) - 1] == ' ') ++ChPos;
}

// Optional sign, then decimal digits accumulated with 32-bit wrap-around.
inline int32_t ScanIntAt(std::string_view Instring, int32_t& ChPos) {
  if (Instring.empty() || ChPos < 1) return 0;
  SkipBlanksBeforeLast(Instring, ChPos);
  const auto at = [&](int32_t p) { return static_cast<size_t>(p) <= Instring.size() ? Instring[static_cast<size_t>(p) - 1] : '\0'; };
  bool negative = false;
  if (at(ChPos) == '-' || at(ChPos) == '+') {
    negative = at(ChPos) == '-';
    ++ChPos;
  }
  uint32_t value = 0;
  while (static_cast<size_t>(ChPos) <= Instring.size() && at(ChPos) >= '0' && at(ChPos) <= '9') {
    value = value * 10u + static_cast<uint32_t>(at(ChPos) - '0');
    ++ChPos;
  }
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

// Hexadecimal digits (either case), no sign; a "$" at position 1 of the text is skipped.
inline int32_t ScanHexAt(std::string_view Instring, int32_t& ChPos) {
  if (Instring.empty() || ChPos < 1) return 0;
  SkipBlanksBeforeLast(Instring, ChPos);
  uint32_t value = 0;
  while (static_cast<size_t>(ChPos) <= Instring.size()) {
    const char c = Instring[static_cast<size_t>(ChPos) - 1];
    uint32_t digit;
    if (c == '$' && ChPos == 1) {
      ++ChPos;
      continue;
    }
    if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
    else break;
    value = value * 16u + digit;
    ++ChPos;
  }
  return static_cast<int32_t>(value);
}

}  // namespace orvo::detail
