// String routines of the base library: number texts and scanners, the string
// toolbox, character classes, code pages, words and the byte scrambler.
// Strings are 8-bit (Windows-1252); positions count from 1.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Orvo_orvobase.h"
#include "platform/rtl_stringlist.h"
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

// "Blank" is the character 32 only. Case-insensitive routines use the plain
// ASCII case mapping unless stated otherwise. An empty search text never matches.

// Result of Tokenize, indexed from 0.
using TOpenStringArray = std::vector<std::string>;

// States of a character-by-character parser of quoted names.
enum TQuotedStrState : uint8_t { vsStart, vs1stQuote, vsQuote, vsNormal, vsEnd };

// ---- searching and counting ----

// 1-based index of the first element equal to S (case-sensitive), 0 when absent.
int32_t StringIx(std::string_view S, std::span<const std::string_view> List);
int32_t StringIx(std::string_view S, std::span<const std::string> List);
int32_t StringIx(std::string_view S, std::initializer_list<std::string_view> List);
// As above; with CaseSensitive false both sides are lower-cased (ASCII) first.
int32_t StringIx(std::string_view S, bool CaseSensitive, std::span<const std::string_view> List);
int32_t StringIx(std::string_view S, bool CaseSensitive, std::span<const std::string> List);
int32_t StringIx(std::string_view S, bool CaseSensitive, std::initializer_list<std::string_view> List);

// Position of the Num-th non-overlapping occurrence of SubStr in S at or after
// StartAt (below 1 counts as 1); 0 when there are fewer or Num < 1.
int32_t NumberedPos(std::string_view SubStr, std::string_view S, int32_t StartAt, int32_t Num, bool IgnoreCase);
// Start of the Num-th occurrence counted backwards from StartAt (clamped to
// 1..Length); only occurrences that end at or before StartAt count. 0 when there
// are fewer, Num < 1 or S is empty.
int32_t NumberedPosBw(std::string_view SubStr, std::string_view S, int32_t StartAt, int32_t Num, bool IgnoreCase);
// Start of the last of the non-overlapping occurrences found left to right; 0 when absent.
int32_t PosLast(std::string_view SubStr, std::string_view S);
// Number of non-overlapping occurrences.
int32_t CountStringInString(std::string_view SubStr, std::string_view S, bool CaseSensitive);
int32_t CountCharInString(char C, std::string_view S, bool CaseSensitive);
// Position of the first non-blank character; 0 for an empty or all-blank string.
int32_t FindFirstNonBlank(std::string_view S);
// Position of the first digit; 0 when none.
int32_t FindFirstDigit(std::string_view S);
// True when S is not empty and every character is C.
bool TestAllChar(std::string_view S, char C);
// Equal after folding both sides with the Windows-1252 case table.
bool EqualAnsiStrings(std::string_view S1, std::string_view S2);
// The member of the most frequent CSVDELIMITERS character in S (case-sensitive,
// the earlier table entry winning a tie); csvUnknown when none occurs.
TCSVDelimiters DetectCSVDelimiter(std::string_view S);

// ---- editing ----

std::string ReplaceCharInString(std::string_view S, char Old, char New);
// Every occurrence of Old, scanning left to right, becomes New; the scan
// resumes behind the inserted text. With IgnoreCase, matches are found in
// ASCII-lower-cased copies and the rest of S and New are copied unchanged.
std::string ReplaceStringInString(std::string_view S, std::string_view Old, std::string_view New, bool IgnoreCase);
std::string RemoveCharInString(std::string_view S, char C);
// Shortens every run of C to a single C.
std::string RemoveMultiChars(std::string_view S, char C);
// Deletes every character below 32.
std::string RemoveControlChars(std::string_view S);
// Every character below 32 becomes C.
std::string ReplaceControlChars(std::string_view S, char C);
// Removes leading and trailing blanks; an all-blank string becomes empty.
std::string StripLTBlanks(std::string_view S);
// Removes leading blanks but never the last character.
std::string StripLeadingBlanks(std::string_view S);
// Removes trailing blanks but never the first character.
std::string StripTrailingBlanks(std::string_view S);
// Removes every leading C (may leave an empty string).
std::string StripLeadingChars(char C, std::string_view S);
// Removes trailing C but never the first character.
std::string StripTrailingChars(char C, std::string_view S);
// Appends "\" to a non-empty string that does not end with it.
std::string EnsureTrailingBkSlash(std::string_view S);
// Appends C to a non-empty string that does not end with it.
std::string EnsureTrailingChar(char C, std::string_view S);
// Puts C in front of a non-empty string that does not start with it.
std::string EnsureLeadingChar(char C, std::string_view S);
std::string ReverseString(std::string_view S);
// N copies of C, N clamped to 1..255.
std::string MultiChar(char C, int32_t N);
// Padded with blanks on the right to Width; a longer S keeps its first Width characters.
std::string LeftString(std::string_view S, uint8_t Width);
// Padded with blanks on the left to Width; a longer S keeps its first Width characters.
std::string RightString(std::string_view S, uint8_t Width);
// (Width - Length) div 2 blanks in front, the rest behind; a longer S keeps its first Width characters.
std::string CenterString(std::string_view S, uint8_t Width);
// S when not longer than MaxLen, else its first MaxLen - 2 characters and "..".
std::string AbbrevString(std::string_view S, int32_t MaxLen);
// S stripped of blanks, with IntDigits - p blanks in front when positive, where
// p is the position of DecSep in the stripped text (0 when absent).
std::string SortableNumericString(std::string_view S, char DecSep, int32_t IntDigits);
// Runs of two or more blanks become a tab; with ColonTabs ":" and following
// blanks become ":" and a tab; with PlusMinusTabs a blank, "+/-" and the blanks
// after it become a tab and "+/-".
std::string ConvertToTabs(std::string_view S, bool ColonTabs, bool PlusMinusTabs);
// Resolves "\#" with two hexadecimal digits to that character and "\\" to "\".
// With fewer than two characters behind "\#", those that are there are read.
std::string ProcessHexChars(std::string_view S);

// ---- cutting, splitting, reading ----

// Text behind the first Trigger; "" when absent. Strip removes surrounding blanks.
std::string ExtractAfterTrigger(std::string_view S, std::string_view Trigger, bool Strip);
// Text in front of the first Trigger; "" when absent.
std::string ExtractBeforeTrigger(std::string_view S, std::string_view Trigger, bool Strip);
// Left and Right around the first Delim; both unchanged when Delim is absent.
void SplitString(std::string_view S, std::string_view Delim, bool Strip, std::string& Left, std::string& Right);
// Field number Index (from 0) of S, fields separated by Sep.
std::string ExtractSubString(std::string_view S, int32_t Index, std::string_view Sep);
// Splits S at Delim into at most 1000 parts (the last holds the unsplit rest);
// returns the number of parts.
int32_t Tokenize(std::string_view S, std::string_view Delim, TOpenStringArray& Parts);
// Next line of S from ChPos (below 1 starts at 1). Control characters are
// dropped; the line ends at the line end of LineEnd: 0 LF, 1 CR, 2 either,
// 3 CR directly after LF, 4 LF directly after CR, any other never.
// EndOfString is set when the text ran out; ChPos stands behind the line end.
std::string ReadLnString(std::string_view S, int32_t& ChPos, bool& EndOfString, int32_t LineEnd);
// Sorts the lines of List by the key behind the Column-th delimiter (negative:
// counted from the end), Offset 1 starting right behind it; Numeric makes a
// leading integer compare by value. Returns 0; -3 for Column 0 (List
// unchanged); -1 when a line lacks the delimiter and -2 when a key lies outside
// its line, these two leaving the original order.
int32_t SortStringList(rtl::TStringList& List, std::string_view Delim, int32_t Column, int32_t Offset, bool IgnoreCase,
                       bool Numeric);

// ===================================================================== character classes, code pages, scrambler
// (Orvo_stringl_chars.cpp, Orvo_stringl_scramble.cpp)

// A set of 8-bit characters.
class TCharSet {
 public:
  constexpr TCharSet() noexcept = default;
  constexpr TCharSet(std::initializer_list<uint8_t> codes) noexcept {
    for (uint8_t c : codes) Include(c);
  }
  constexpr TCharSet& Include(uint8_t c) noexcept {
    bits_[c >> 6] |= uint64_t{1} << (c & 63);
    return *this;
  }
  constexpr TCharSet& IncludeRange(uint8_t lo, uint8_t hi) noexcept {
    for (unsigned c = lo; c <= hi; ++c) Include(static_cast<uint8_t>(c));
    return *this;
  }
  constexpr bool Contains(char c) const noexcept {
    const auto u = static_cast<unsigned char>(c);
    return (bits_[u >> 6] >> (u & 63)) & 1u;
  }
  constexpr int32_t Count() const noexcept {
    int32_t n = 0;
    for (unsigned c = 0; c < 256; ++c) n += Contains(static_cast<char>(c)) ? 1 : 0;
    return n;
  }

 private:
  std::array<uint64_t, 4> bits_{};
};

// The word separators: 0, LF, CR, blank, the double quote, "#", "%", "'", "(",
// ")", "*", "+", ",", "-", ".", "/", ":", ";", "<", "=", ">", "[", "\", "]",
// "{" and "}". Tab, "!" and "?" are not separators.
inline constexpr TCharSet WordSeps = TCharSet{0, 10, 13, 32, 34, 35, 37, '{', '}'}
                                         .IncludeRange(39, 47)
                                         .IncludeRange(58, 62)
                                         .IncludeRange(91, 93);

// ---- character and string tests ----

bool IsDigit(char C);        // "0" to "9"
bool IsLetter(char C);       // "A" to "Z", "a" to "z"
bool IsDigitLetter(char C);  // letter or digit
bool IsHexChar(char C);      // digit, "a" to "f", "A" to "F"
// One of the Windows-1252 characters ä, ö, ü, Ä, Ö, Ü and ß.
bool IsUmlaut(char C);
bool IsAllHex(std::string_view S);  // True for an empty S
bool IsAllDec(std::string_view S);  // True for an empty S
// CharList may hold the macros "//dig" (digits), "//lc" ("a" to "z"), "//uc"
// ("A" to "Z"), "//31dwn" (codes 0 to 31) and "//128up" (codes 128 to 255).
// True when S holds at least one character of the expanded list.
bool StringContains(std::string_view S, std::string_view CharList);
// True when S holds at least one character outside the expanded list.
bool StringContainsOtherThan(std::string_view S, std::string_view CharList);
// True when the longest run of capitals "A" to "Z" has at least two letters and
// is longer than the number of lower-case letters and digits of S.
bool IsAbbreviation(std::string_view S);

// ---- counting and words ----

int32_t CountControlChars(std::string_view S);
// Counts runs of at least two characters that a separator of WordSeps follows:
// a final word and one-character words are not counted.
int32_t CountWords(std::string_view S);
// The word around Position (a separator there is returned alone); "" for a
// Position outside 1..Length. StartPos and EndPos get its first and last
// positions (both 0 when empty).
std::string ExtractWordFromString(std::string_view S, int32_t Position);
std::string ExtractWordFromString(std::string_view S, int32_t Position, int32_t& StartPos, int32_t& EndPos);

// ---- conversions ----

// Upper-cases each letter at a word start; ASCII characters other than letters
// and digits start a word, digits and characters from 128 on do not. Never lower-cases.
std::string CapitalizeString(std::string_view S);
// Swaps the case of each character by the Windows-1252 case table.
std::string ChangeCase(std::string_view S);
// German transliteration: ä "ae", ö "oe", ü "ue", ß "ss", µ "u"; Ä, Ö, Ü give
// "Ae", "Oe", "Ue" before a lower-case "a" to "z", else "AE", "OE", "UE".
std::string ExpandDiphthongs(std::string_view S);
// Every character other than "0" to "9", "A" to "Z", "a" to "z" becomes "_".
std::string ReduceStringToAZ09(std::string_view S);
// Every character outside the 8.3 file-name set becomes "_".
std::string ReduceStringToFN83CompliantChars(std::string_view S);
// Whole-string conversion from the OEM code page (850) to Windows-1252.
std::string WinAnsiString(std::string_view S);
// Whole-string conversion from Windows-1252 to the OEM code page (850).
std::string OEMString(std::string_view S);

// ---- byte scrambler ----
// A reversible byte substitution: obfuscation, not encryption. The permutation
// comes from the run-time generator seeded with Seed, so a text scrambled by
// one build descrambles in another only with the same seed and generator. At
// start-up the tables are built from the build setting ORVO_SCRAMBLE_SEED;
// an application with a key of its own calls InitScramble.

// Sets rtl::RandSeed to Seed and builds the permutation from the draws that follow.
void InitScramble(int32_t Seed);
// Every byte replaced by its forward entry; 0 stays 0 and the length is kept.
std::string Scramble(std::string_view S);
// The inverse substitution: DeScramble(Scramble(S)) == S while the tables are unchanged.
std::string DeScramble(std::string_view S);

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
  // match). Repetitions inside the pattern try their shortest extent first, a
  // repetition at its end takes as much as it can ("?" at most one unit). A
  // pattern that is a single "x*" repetition matches the whole of any text at
  // least SearchStartPos long, and the empty text (start 1, end the length).
  // An empty pattern matches the empty text at SearchStartPos. A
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
