// String routines of the base library: number texts and scanners, the string
// toolbox, character classes, code pages, words and the byte scrambler.
// Strings are 8-bit (Windows-1252); positions count from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Orvo_orvobase.h"

namespace orvo {

class EOrvoStringlError : public EOrvoError {
  using EOrvoError::EOrvoError;
};

// ===================================================================== number texts
// (Orvo_stringl_numtext.cpp)

// Upper-case hexadecimal text of the low Digits (0 taken as 1, at most 16)
// nibbles of Value taken as unsigned 32-bit; digits beyond the eighth are "0".
std::string Hex(int32_t Value, uint8_t Digits);
// Zero-filled decimal text of the low Digits (0 taken as 1) digits of abs(Value),
// preceded by "-" for a negative Value.
std::string Decimal(int32_t Value, uint8_t Digits);

// ===================================================================== string toolbox
// (Orvo_stringl_text.cpp)

// Removes leading and trailing blanks; an all-blank string becomes empty.
std::string StripLTBlanks(std::string_view S);

// ===================================================================== character classes, code pages, scrambler
// (Orvo_stringl_chars.cpp)

}  // namespace orvo
