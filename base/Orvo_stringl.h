// String routines of the base library: number texts and scanners, the string
// toolbox, character classes, code pages, words and the byte scrambler.
// Strings are 8-bit (Windows-1252); positions count from 1.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "base/Orvo_orvobase.h"
#include "platform/rtl_variant.h"

namespace orvo {

class EOrvoStringlError : public EOrvoError {
  using EOrvoError::EOrvoError;
};

// ===================================================================== number texts
// (Orvo_stringl_numtext.cpp)
// Number texts round from the exact binary value, ties away from zero; NaN and
// infinities read "NAN", "INF" and "-INF".

// Value in a field of abs(Width) characters. Decimals >= 0: fixed form with
// that many decimals; -2: exponential form with a two-digit exponent, a field
// of "*" when the exponent has three or more digits (below width 8 the text is
// 8 characters wide); any other negative value: exponential form with a
// four-digit exponent. A negative Width pads with zeros instead of blanks.
// NaN and infinities are right-aligned with blanks, never zero-padded.
std::string strff(long double Value, int32_t Width, int32_t Decimals);
// As strff, with "+" before a Value of 0 or more (zero-padded texts keep their width).
std::string strffForcePlus(long double Value, int32_t Width, int32_t Decimals);
// Fixed form with Decimals (0..8) where Value fits the range of that many
// decimals, else strff(Value, Width + 6, -2).
std::string FormatData(double Value, int32_t Width, int32_t Decimals);
// Value with SigDig (clamped to 2..16) significant digits, without blanks;
// with DecimalComma set every "." becomes ",".
std::string AutoFormatData(double Value, int32_t SigDig);
std::string AutoFormatData(double Value, int32_t SigDig, bool DecimalComma);
// Value with SigDig significant digits in a field of Width characters, fixed
// where it fits, else exponential; Strip removes leading and trailing blanks.
std::string SigDigStr(double Value, int32_t Width, int32_t SigDig);
std::string SigDigStr(double Value, int32_t Width, int32_t SigDig, bool Strip);
// Decimal digits grouped by threes from the right with Sep ("-1,234").
std::string IntToStrGrouped(int64_t Value, char Sep);
// Upper-case hexadecimal text of the low Digits (0 taken as 1, at most 16)
// nibbles of Value taken as unsigned 32-bit; digits beyond the eighth are "0".
std::string Hex(int32_t Value, uint8_t Digits);
// Zero-filled decimal text of the low Digits (0 taken as 1) digits of abs(Value),
// preceded by "-" for a negative Value.
std::string Decimal(int32_t Value, uint8_t Digits);

// Truth texts by style: 0 "TRUE"/"FALSE", 1 "T"/"F", 2 ".T."/".F.", 3 "1"/"0",
// 4 "-1"/"0", 5 "FF"/"00", 6 "YES"/"NO", 7 "GOOD"/"BAD"; others as style 0.
std::string BoolToStr(bool Value, int32_t Style);
std::string BinString(bool Value, std::string_view TrueText, std::string_view FalseText);
// "true", "1", "+1", "yes" -> tsTrue; "false", "-1", "no" -> tsFalse (case and
// surrounding blanks ignored); anything else tsUndefined.
TTriState StrToTriState(std::string_view Text);
// Style 1: "-1", "1", "0"; style 2: "no", "yes", "unknown"; otherwise "false", "true", "".
std::string TriStateToStr(TTriState Value, int32_t Style);
// A duration as clock text; Format 0 "hh:mm:ss.cc", 1 "hh:mm:ss", 2 "hhhmm",
// 3 "hhhmm'ss" and a double quote, 4 "hh:mm", 5 12-hour "hh:mma"/"p"; other formats give "".
// Negative Seconds count as 0. NaN, +infinity and durations whose minutes do
// not fit 64 bits give the format's layout with every field as "*"
// ("**:**:**.**", ..., format 5 "**:***").
std::string TimeString(double Seconds, uint8_t Format);

// Comma-separated lists of values, optionally in brackets: "[1,2,3]"; with
// 0 < MaxCount < the count only the first MaxCount and "..." ("[1,2,...]").
// TrailingComma appends a final ",".
std::string CreateParList(const TIntArray& Data, bool TrailingComma, int32_t MaxCount, bool Brackets);
std::string CreateParList(std::span<const int32_t> Data, bool TrailingComma, int32_t MaxCount, bool Brackets);
std::string CreateParList(std::initializer_list<int32_t> Data, bool TrailingComma, int32_t MaxCount,
                          bool Brackets);
// Booleans as "TRUE"/"FALSE"; a TBoolArray element is true when non-zero.
std::string CreateParList(const TBoolArray& Data, bool TrailingComma, int32_t MaxCount, bool Brackets);
std::string CreateParList(std::span<const bool> Data, bool TrailingComma, int32_t MaxCount, bool Brackets);
std::string CreateParList(std::initializer_list<bool> Data, bool TrailingComma, int32_t MaxCount,
                          bool Brackets);
// Doubles as AutoFormatData(element, SigDig).
std::string CreateParList(const TDoubleArray& Data, bool TrailingComma, int32_t MaxCount, int32_t SigDig,
                          bool Brackets);
std::string CreateParList(std::span<const double> Data, bool TrailingComma, int32_t MaxCount,
                          int32_t SigDig, bool Brackets);
std::string CreateParList(std::initializer_list<double> Data, bool TrailingComma, int32_t MaxCount,
                          int32_t SigDig, bool Brackets);

// Text of a scalar variant, or of a variant array of up to three nested
// levels: a header "Array[lo,hi]...:" CR LF, then at most 12 columns, 10 rows
// and 3 layers of elements. An array whose first high bound is below 0, or a
// nested array that is not rectangular, gives "undefined array".
std::string ConvertVariant(const rtl::Variant& V);

// Scanners: read from Instring at the 1-based ChPos and leave ChPos on the
// first character not used. A ChPos outside 1..Length+1 reads nothing: the
// result is 0 and ChPos is left as it is.
// Optional blanks and sign, then decimal digits (32-bit wrap-around).
int32_t ScanIntAt(std::string_view Instring, int32_t& ChPos);
// A decimal number; DecPMode is the ordinal of TDecPSep (1 ".", 2 ",", 3
// either, other values no decimal separator); AllowExp accepts an exponent.
// Malformed text gives 0; the result is clamped to +-uc_MaxDouble. A number
// ending in "E" or in the exponent's sign takes the value of its mantissa.
double ScanFloatAt(std::string_view Instring, bool AllowExp, int32_t DecPMode, int32_t& ChPos);
// Optional blanks, a "$" at position 1, then hexadecimal digits (32-bit wrap-around).
int32_t ScanHexAt(std::string_view Instring, int32_t& ChPos);

// ===================================================================== string toolbox
// (Orvo_stringl_text.cpp)

// Removes leading and trailing blanks; an all-blank string becomes empty.
std::string StripLTBlanks(std::string_view S);

// ===================================================================== character classes, code pages, scrambler
// (Orvo_stringl_chars.cpp)

}  // namespace orvo
