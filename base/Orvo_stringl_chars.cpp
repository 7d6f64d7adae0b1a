// Character classes, character-list tests, words, case and code pages.
#include <algorithm>

#include "base/Orvo_stringl.h"
#include "platform/rtl_cp1252.h"
#include "platform/rtl_oemcp.h"

namespace orvo {

namespace {

// Characters allowed in 8.3 file names.
constexpr TCharSet kFN83Chars = TCharSet{33, 45, 46, 125, 126}
                                    .IncludeRange(35, 41)
                                    .IncludeRange(48, 57)
                                    .IncludeRange(64, 90)
                                    .IncludeRange(94, 123);

// An inclusive byte range with the name that stands for it in a character list.
struct CharListMacro {
  std::string_view name;
  uint8_t lo, hi;
};
constexpr CharListMacro kMacros[] = {
    {"//dig", '0', '9'}, {"//lc", 'a', 'z'}, {"//uc", 'A', 'Z'}, {"//31dwn", 0, 31}, {"//128up", 128, 255},
};
static_assert(std::size(kMacros) == 5);

// The membership table of an expanded character list. Expansions hold no "/",
// so they cannot form new macros and one pass from the left expands them all.
TCharSet ExpandCharList(std::string_view list) {
  TCharSet set;
  for (size_t i = 0; i < list.size();) {
    const CharListMacro* macro = nullptr;
    // No macro name is the beginning of another, so at most one entry matches at i. Near the end
    // of the list substr yields a shorter piece, which equals no longer name.
    for (const CharListMacro& m : kMacros)
      if (list.substr(i, m.name.size()) == m.name) macro = &m;
    if (macro) {
      // For "//digx" this adds the codes 48 to 57 and moves i on by 5, so that "x" is then read as
      // a plain member.
      set.IncludeRange(macro->lo, macro->hi);
      i += macro->name.size();
    } else {
      // A "/" that starts no macro name is an ordinary member: "//x" gives the set of "/" and "x".
      set.Include(static_cast<uint8_t>(list[i++]));
    }
  }
  return set;
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

std::string MapBytes(std::string_view s, const std::array<uint8_t, 256>& table) {
  std::string r(s);
  // The cast to unsigned char keeps the index in 0 to 255; where char is signed, bytes from 128 up
  // would otherwise index before the table.
  for (char& c : r) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return r;
}

}  // namespace

// ---- character and string tests ----

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsLetter(char C) { return IsUpper(C) || IsLower(C); }
bool IsDigitLetter(char C) { return IsLetter(C) || IsDigit(C); }
bool IsHexChar(char C) { return IsDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }

// Compares Windows-1252 codes, and counts the sharp s (0xDF) in as well.
bool IsUmlaut(char C) {
  switch (static_cast<unsigned char>(C)) {
    case 0xE4: case 0xF6: case 0xFC: case 0xC4: case 0xD6: case 0xDC: case 0xDF: return true;
    default: return false;
  }
}

// An empty string passes, as all_of over no characters is true; the same holds for IsAllDec.
bool IsAllHex(std::string_view S) { return std::all_of(S.begin(), S.end(), IsHexChar); }
bool IsAllDec(std::string_view S) { return std::all_of(S.begin(), S.end(), IsDigit); }

bool StringContains(std::string_view S, std::string_view CharList) {
  const TCharSet set = ExpandCharList(CharList);
  return std::any_of(S.begin(), S.end(), [&](char c) { return set.Contains(c); });
}

// An empty S gives false, while an empty CharList gives true for every non-empty S.
bool StringContainsOtherThan(std::string_view S, std::string_view CharList) {
  const TCharSet set = ExpandCharList(CharList);
  return std::any_of(S.begin(), S.end(), [&](char c) { return !set.Contains(c); });
}

// The longest run of capitals must have at least two letters and outnumber all lower-case letters
// and digits together. "PCs" passes with 2 against 1, "PC12" fails with 2 against 2. Other
// characters break a run but do not count against it.
bool IsAbbreviation(std::string_view S) {
  int32_t others = 0, run = 0, longest = 0;
  for (char c : S) {
    if (IsLower(c) || IsDigit(c)) ++others;
    run = IsUpper(c) ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest >= 2 && longest > others;
}

// ---- counting and words ----

int32_t CountControlChars(std::string_view S) {
  // Without the cast, bytes from 128 up would be negative where char is signed and would count as
  // control characters.
  return static_cast<int32_t>(std::count_if(S.begin(), S.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }));
}

int32_t CountWords(std::string_view S) {
  int32_t words = 0, run = 0;
  for (char c : S) {
    if (WordSeps.Contains(c)) {
      // A run is judged when the separator behind it is reached, and single characters do not
      // count as words.
      if (run >= 2) ++words;
      run = 0;
    } else {
      ++run;
    }
  }
  return words;
}

std::string ExtractWordFromString(std::string_view S, int32_t Position) {
  int32_t start = 0, end = 0;
  return ExtractWordFromString(S, Position, start, end);
}

// The platform's trail-byte test of multi-byte code pages is always false for
// the single-byte Windows-1252 text of this library, so every separator counts.
std::string ExtractWordFromString(std::string_view S, int32_t Position, int32_t& StartPos, int32_t& EndPos) {
  // Both positions are cleared first, so a Position outside 1 to S.size() returns an empty string
  // with 0 and 0.
  StartPos = 0;
  EndPos = 0;
  if (Position < 1 || static_cast<size_t>(Position) > S.size()) return {};
  const size_t at = static_cast<size_t>(Position) - 1;
  if (WordSeps.Contains(S[at])) {
    // A separator is returned as a word of its own, one character long.
    StartPos = EndPos = Position;
    return std::string(1, S[at]);
  }
  size_t first = at, last = at;
  while (first > 0 && !WordSeps.Contains(S[first - 1])) --first;
  while (last + 1 < S.size() && !WordSeps.Contains(S[last + 1])) ++last;
  // Back to 1-based positions, both inclusive: first = 4 and last = 6 give 5 and 7, a word of
  // three characters.
  StartPos = static_cast<int32_t>(first + 1);
  EndPos = static_cast<int32_t>(last + 1);
  return std::string(S.substr(first, last - first + 1));
}

// ---- conversions ----

std::string CapitalizeString(std::string_view S) {
  std::string r(S);
  bool wordStart = true;
  for (char& c : r) {
    const auto u = static_cast<unsigned char>(c);
    if (IsLetter(c)) {
      if (wordStart) c = rtl::UpCase(c);
      wordStart = false;
    } else if (u < 128 && !IsDigit(c)) {
      // Only an ASCII character that is neither letter nor digit opens a new word. Digits and
      // bytes from 128 up count as inside one, so "3d" stays unchanged.
      wordStart = true;
    } else {
      wordStart = false;
    }
  }
  return r;
}

std::string ChangeCase(std::string_view S) {
  std::string r(S);
  for (char& c : r) {
    const auto u = static_cast<unsigned char>(c);
    // A byte that is its own upper-case form is either a capital or has no case, so it goes
    // through Lower; any other byte is raised.
    c = static_cast<char>(rtl::cp1252::Upper[u] == u ? rtl::cp1252::Lower[u] : rtl::cp1252::Upper[u]);
  }
  return r;
}

std::string ExpandDiphthongs(std::string_view S) {
  std::string r;
  r.reserve(S.size() + S.size() / 4);
  for (size_t i = 0; i < S.size(); ++i) {
    // Picks the case of the second letter: 0xC4 before "r" becomes "Ae", but before "R" or at the
    // end of the string "AE".
    const bool lowerNext = i + 1 < S.size() && IsLower(S[i + 1]);
    switch (static_cast<unsigned char>(S[i])) {
      case 0xE4: r += "ae"; break;
      case 0xF6: r += "oe"; break;
      case 0xFC: r += "ue"; break;
      case 0xDF: r += "ss"; break;
      case 0xB5: r += 'u'; break;
      case 0xC4: r += lowerNext ? "Ae" : "AE"; break;
      case 0xD6: r += lowerNext ? "Oe" : "OE"; break;
      case 0xDC: r += lowerNext ? "Ue" : "UE"; break;
      default: r += S[i]; break;
    }
  }
  return r;
}

std::string ReduceStringToAZ09(std::string_view S) {
  std::string r(S);
  // Replaces byte for byte, so the length stays the same; lower-case letters are kept.
  for (char& c : r)
    if (!IsDigitLetter(c)) c = '_';
  return r;
}

std::string ReduceStringToFN83CompliantChars(std::string_view S) {
  std::string r(S);
  for (char& c : r)
    if (!kFN83Chars.Contains(c)) c = '_';
  // The underscore (95) is itself in kFN83Chars, so a second pass changes nothing.
  return r;
}

// The whole string is converted, NUL bytes included, whatever its length.
std::string WinAnsiString(std::string_view S) { return MapBytes(S, rtl::oemcp::OemToAnsi); }
std::string OEMString(std::string_view S) { return MapBytes(S, rtl::oemcp::AnsiToOem); }

}  // namespace orvo
