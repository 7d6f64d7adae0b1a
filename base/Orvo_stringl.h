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

// ===================================================================== TGrep
// (Orvo_stringl_grep.cpp)
// A small grep-like pattern language compiled into at most 64 tokens and
// matched by backtracking. Elements: plain characters (consecutive ones form
// one literal), "." any byte, "^" start of the text (first element only), "$"
// end of the text (last element only), "[...]" a set ("^" first negates,
// "a-z" a range, "\" quotes), "(...)" a group whose characters form one
// literal string, "*", "+", "?" after a set, "." or group (after a literal they
// take its last character), "\c" the character c and "\#hh" the character of
// hexadecimal code hh (resolved before compiling, so it may act as a special
// character).

enum TGrepTokenAct : uint8_t { taNormal, taAnyByte, taEol, taBol, taSet, taMult0, taMult1, taOpti };

// One compiled token.
struct TGrepToken {
  TGrepTokenAct Kind = taNormal;
  // taNormal: number of literal characters; taSet: -1; the repetitions
  // (taMult0, taMult1, taOpti) say what they repeat: -1 a set, 0 any byte,
  // 1 or more a literal string of that many characters; other kinds 0.
  int32_t Length = 0;
  // A literal occupies entries 1..Length; a set has one entry per character
  // code, "*" for a member and a blank for a non-member.
  std::array<char, 256> Chars{};
  // Text position at which the token was last matched (0 after compiling).
  int32_t Position = 0;
};

// Error codes of the compiler (ErrorCode): 0 none; 1 pattern starts with "$",
// "*", "?" or "+"; 2 misplaced "^"; 3 characters after "$"; 4 empty set; 5 "^"
// unquoted inside a set; 6 set brackets; 7 misplaced "-"; 8 group brackets;
// 9 quantifier not after a group, set or character (or a second quantifier);
// 10 more than 64 tokens; 11 a literal or group longer than 255 characters.
class TGrep : public rtl::TComponent {
  RTL_DECLARE_CLASS(TGrep)
 public:
  static constexpr int32_t MaxTokens = 64;
  static constexpr int32_t MaxLiteral = 255;

  explicit TGrep(rtl::TComponent* AOwner);

  const std::string& RegExp() const noexcept { return FRegExp; }
  // Stores and compiles Value. With StopOnError set a pattern error raises
  // EOrvoStringlError "error in regular expression - <message>"; the pattern
  // and the tokens compiled before the error are kept either way.
  void SetRegExp(const std::string& Value);
  bool IgnoreCase() const noexcept { return FIgnoreCase; }
  // Stores the flag and recompiles RegExp; an error is only recorded.
  void SetIgnoreCase(bool Value);
  // First text position MatchString tries (1 after creation).
  int32_t SearchStartPos() const noexcept { return FSearchStartPos; }
  void SetSearchStartPos(int32_t Value) noexcept { FSearchStartPos = Value; }
  bool StopOnError() const noexcept { return FStopOnError; }
  void SetStopOnError(bool Value) noexcept { FStopOnError = Value; }

  int32_t TokenCount() const noexcept { return FTokenCount; }
  int32_t ErrorCode() const noexcept { return FErrorCode; }
  int32_t MatchStart() const noexcept { return FMatchStart; }
  int32_t MatchEnd() const noexcept { return FMatchEnd; }

  // Compiles Pattern into the token table (RegExp is not changed); returns
  // the error code, which is also stored.
  int32_t CompileRegExp(std::string_view Pattern);
  // A copy of token Index, clamped to 1..TokenCount (token 1 when there are none).
  TGrepToken GetRegExpToken(int32_t Index) const;
  // Searches S from SearchStartPos (only there when the pattern starts with
  // "^") for the first match; true when found, with MatchPos and MatchStart
  // its first position and MatchEnd its last (MatchStart - 1 for an empty
  // match). An empty pattern matches the empty text at SearchStartPos. A
  // SearchStartPos below 1 counts as 1; beyond the end of S + 1 nothing matches.
  bool MatchString(std::string_view S, int32_t& MatchPos);
  // Writes one line per token and a last line with the message of the error
  // code to a text file (created or overwritten); lines end with CR LF.
  void PrintRegExp(const std::string& FileName) const;

 private:
  int32_t FTokenCount = 0;
  bool FStopOnError = true;
  std::array<TGrepToken, MaxTokens> FTokens{};
  std::string FRegExp;
  bool FIgnoreCase = false;
  int32_t FErrorCode = 0;
  int32_t FMatchEnd = 0;
  int32_t FMatchStart = 0;
  int32_t FSearchStartPos = 1;
};

}  // namespace orvo
