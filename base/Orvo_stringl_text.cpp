// The string toolbox.
#include <algorithm>
#include <climits>

#include "base/Orvo_stringl.h"

namespace orvo {

namespace {

int32_t Len(std::string_view s) { return static_cast<int32_t>(s.size()); }

// Positions found in the lowered copy are applied to the original text, so lowering must keep the
// length unchanged.
std::string AsciiLower(std::string_view s) { return rtl::LowerCase(s); }

// 0-based start of the next occurrence of sub in s at or after `from`, npos when
// none; an empty sub never matches.
size_t FindFrom(std::string_view s, std::string_view sub, size_t from) {
  // The loops below advance by sub.size(); refusing an empty sub keeps them from standing still.
  if (sub.empty() || from > s.size()) return std::string_view::npos;
  return s.find(sub, from);
}

// Gives the 1-based index of the first match and 0 when there is none; with duplicates the earlier
// entry wins. The key is lowered once, the list entries as they are compared.
template <class Range>
int32_t StringIxIn(std::string_view S, bool CaseSensitive, const Range& List) {
  const std::string key = CaseSensitive ? std::string(S) : AsciiLower(S);
  int32_t index = 0;
  for (const auto& item : List) {
    ++index;
    if (CaseSensitive ? std::string_view(item) == key : AsciiLower(item) == key) return index;
  }
  return 0;
}

}  // namespace

// ---- searching and counting ----

int32_t StringIx(std::string_view S, std::span<const std::string_view> List) { return StringIxIn(S, true, List); }
// The overloads without a CaseSensitive argument compare exactly.
int32_t StringIx(std::string_view S, std::span<const std::string> List) { return StringIxIn(S, true, List); }
int32_t StringIx(std::string_view S, std::initializer_list<std::string_view> List) { return StringIxIn(S, true, List); }
int32_t StringIx(std::string_view S, bool CaseSensitive, std::span<const std::string_view> List) {
  return StringIxIn(S, CaseSensitive, List);
}
int32_t StringIx(std::string_view S, bool CaseSensitive, std::span<const std::string> List) {
  return StringIxIn(S, CaseSensitive, List);
}
int32_t StringIx(std::string_view S, bool CaseSensitive, std::initializer_list<std::string_view> List) {
  return StringIxIn(S, CaseSensitive, List);
}

// Finds the Num-th occurrence from StartAt onwards as a 1-based position, 0 when there are fewer.
// Occurrences do not overlap: the second "aa" in "aaaa" is at 3.
int32_t NumberedPos(std::string_view SubStr, std::string_view S, int32_t StartAt, int32_t Num, bool IgnoreCase) {
  if (Num < 1 || SubStr.empty()) return 0;
  const std::string sub = IgnoreCase ? AsciiLower(SubStr) : std::string(SubStr);
  const std::string s = IgnoreCase ? AsciiLower(S) : std::string(S);
  // A StartAt below 1 counts as 1, and one beyond the end finds nothing.
  size_t from = static_cast<size_t>(std::max(StartAt, 1) - 1);
  for (int32_t found = 0;;) {
    const size_t at = FindFrom(s, sub, from);
    if (at == std::string::npos) return 0;
    if (++found == Num) return static_cast<int32_t>(at + 1);
    from = at + sub.size();
  }
}

// Searches backwards by reversing both texts and searching forwards. An occurrence counts only if
// it ends at or before StartAt.
int32_t NumberedPosBw(std::string_view SubStr, std::string_view S, int32_t StartAt, int32_t Num, bool IgnoreCase) {
  if (Num < 1 || SubStr.empty() || S.empty()) return 0;
  std::string sub = IgnoreCase ? AsciiLower(SubStr) : std::string(SubStr);
  std::string s = IgnoreCase ? AsciiLower(S) : std::string(S);
  std::reverse(sub.begin(), sub.end());
  std::reverse(s.begin(), s.end());
  const int32_t len = Len(S);
  // The clamp needs a length of at least 1, which the test for an empty S above provides.
  const int32_t start = std::clamp(StartAt, 1, len);
  size_t from = static_cast<size_t>(len - start);  // mirror of StartAt, 0-based
  for (int32_t found = 0;;) {
    const size_t at = FindFrom(s, sub, from);
    if (at == std::string::npos) return 0;
    // Mirrors the match back to a 1-based start: for "ab" in "abxab" from 5, the reversed match is
    // at 0 and 5 - (0 + 2) + 1 = 4.
    if (++found == Num) return len - static_cast<int32_t>(at + sub.size()) + 1;
    from = at + sub.size();
  }
}

// Walks forward over non-overlapping matches and keeps the latest. "aa" in "aaa" therefore gives
// 1, while NumberedPosBw from the end gives 2.
int32_t PosLast(std::string_view SubStr, std::string_view S) {
  int32_t last = 0;
  for (size_t at = FindFrom(S, SubStr, 0); at != std::string_view::npos; at = FindFrom(S, SubStr, at + SubStr.size()))
    last = static_cast<int32_t>(at + 1);
  return last;
}

// Matches do not overlap, so "aa" occurs twice in "aaaa"; an empty SubStr counts 0.
int32_t CountStringInString(std::string_view SubStr, std::string_view S, bool CaseSensitive) {
  const std::string sub = CaseSensitive ? std::string(SubStr) : AsciiLower(SubStr);
  const std::string s = CaseSensitive ? std::string(S) : AsciiLower(S);
  int32_t count = 0;
  for (size_t at = FindFrom(s, sub, 0); at != std::string::npos; at = FindFrom(s, sub, at + sub.size())) ++count;
  return count;
}

int32_t CountCharInString(char C, std::string_view S, bool CaseSensitive) {
  const char c = CaseSensitive ? C : rtl::UpCase(C);
  return static_cast<int32_t>(
      std::count_if(S.begin(), S.end(), [&](char x) { return (CaseSensitive ? x : rtl::UpCase(x)) == c; }));
}

int32_t FindFirstNonBlank(std::string_view S) {
  const size_t at = S.find_first_not_of(' ');
  return at == std::string_view::npos ? 0 : static_cast<int32_t>(at + 1);
}

int32_t FindFirstDigit(std::string_view S) {
  const size_t at = S.find_first_of("0123456789");
  return at == std::string_view::npos ? 0 : static_cast<int32_t>(at + 1);
}

bool TestAllChar(std::string_view S, char C) {
  // An empty text gives false, although all_of alone would be true for it.
  return !S.empty() && std::all_of(S.begin(), S.end(), [C](char x) { return x == C; });
}

bool EqualAnsiStrings(std::string_view S1, std::string_view S2) {
  return rtl::AnsiUpperCase(S1) == rtl::AnsiUpperCase(S2);
}

// Picks the delimiter that occurs most often in the whole text, including any quoted parts.
TCSVDelimiters DetectCSVDelimiter(std::string_view S) {
  TCSVDelimiters best = csvUnknown;
  int64_t bestCount = 0;
  // CSVDELIMITERS is indexed by the enumeration and needs an entry for each value from csvUnknown
  // to csvTab.
  for (int d = csvUnknown; d <= csvTab; ++d) {
    const int64_t n = std::count(S.begin(), S.end(), CSVDELIMITERS[d]);
    // The strict comparison lets the earlier delimiter win a tie and leaves csvUnknown when none
    // occurs.
    if (n > bestCount) {
      best = static_cast<TCSVDelimiters>(d);
      bestCount = n;
    }
  }
  return best;
}

// ---- editing ----

std::string ReplaceCharInString(std::string_view S, char Old, char New) {
  std::string r(S);
  std::replace(r.begin(), r.end(), Old, New);
  return r;
}

std::string ReplaceStringInString(std::string_view S, std::string_view Old, std::string_view New, bool IgnoreCase) {
  // An empty Old matches everywhere without advancing, so the loop below would not end.
  if (Old.empty()) return std::string(S);
  const std::string hay = IgnoreCase ? AsciiLower(S) : std::string(S);
  const std::string needle = IgnoreCase ? AsciiLower(Old) : std::string(Old);
  std::string r;
  size_t from = 0;
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, from)) {
    // Matches are located in hay but the text is copied from S, which keeps its case. Inserted
    // text is not searched again, so replacing "a" by "aa" ends normally.
    r.append(S.substr(from, at - from)).append(New);
    from = at + needle.size();
  }
  r.append(S.substr(from));
  return r;
}

std::string RemoveCharInString(std::string_view S, char C) {
  std::string r;
  r.reserve(S.size());
  for (char x : S)
    if (x != C) r += x;
  return r;
}

// Shortens each run of C to a single one: with a blank, "a  b   c" becomes "a b c". Other repeated
// characters stay.
std::string RemoveMultiChars(std::string_view S, char C) {
  std::string r;
  r.reserve(S.size());
  for (char x : S)
    if (x != C || r.empty() || r.back() != C) r += x;
  return r;
}

std::string RemoveControlChars(std::string_view S) {
  std::string r;
  r.reserve(S.size());
  // The cast keeps bytes from 128 upwards, which would be negative where char is signed. Tabs and
  // line breaks are removed.
  for (char x : S)
    if (static_cast<unsigned char>(x) >= 32) r += x;
  return r;
}

std::string ReplaceControlChars(std::string_view S, char C) {
  std::string r(S);
  for (char& x : r)
    if (static_cast<unsigned char>(x) < 32) x = C;
  return r;
}

std::string StripLTBlanks(std::string_view S) {
  size_t b = 0, e = S.size();
  while (b < e && S[b] == ' ') ++b;
  while (e > b && S[e - 1] == ' ') --e;
  return std::string(S.substr(b, e - b));
}

// The last character survives even if it is a blank, so "   " gives " ", whereas StripLTBlanks and
// StripLeadingChars return an empty text.
std::string StripLeadingBlanks(std::string_view S) {
  size_t b = 0;
  while (b + 1 < S.size() && S[b] == ' ') ++b;
  return std::string(S.substr(b));
}

std::string StripTrailingBlanks(std::string_view S) { return StripTrailingChars(' ', S); }

std::string StripLeadingChars(char C, std::string_view S) {
  size_t b = 0;
  while (b < S.size() && S[b] == C) ++b;
  return std::string(S.substr(b));
}

// The first character survives even when it equals C: "xxx" without trailing "x" gives "x".
std::string StripTrailingChars(char C, std::string_view S) {
  size_t e = S.size();
  while (e > 1 && S[e - 1] == C) --e;
  return std::string(S.substr(0, e));
}

std::string EnsureTrailingBkSlash(std::string_view S) { return EnsureTrailingChar('\\', S); }

std::string EnsureTrailingChar(char C, std::string_view S) {
  std::string r(S);
  // An empty text stays empty, so EnsureTrailingBkSlash does not turn an empty path into "\".
  if (!r.empty() && r.back() != C) r += C;
  return r;
}

std::string EnsureLeadingChar(char C, std::string_view S) {
  if (!S.empty() && S.front() != C) return C + std::string(S);
  return std::string(S);
}

std::string ReverseString(std::string_view S) { return std::string(S.rbegin(), S.rend()); }

// N is held to 1 to 255, so zero and negative counts still give one character.
std::string MultiChar(char C, int32_t N) { return std::string(static_cast<size_t>(std::clamp(N, 1, 255)), C); }

std::string LeftString(std::string_view S, uint8_t Width) {
  if (S.size() >= Width) return std::string(S.substr(0, Width));
  return std::string(S) + std::string(Width - S.size(), ' ');
}

// Pads on the left, but a text that is too long loses its end, as in LeftString: "abcdef" in width
// 3 gives "abc".
std::string RightString(std::string_view S, uint8_t Width) {
  if (S.size() >= Width) return std::string(S.substr(0, Width));
  return std::string(Width - S.size(), ' ') + std::string(S);
}

std::string CenterString(std::string_view S, uint8_t Width) {
  if (S.size() >= Width) return std::string(S.substr(0, Width));
  const size_t diff = Width - S.size();
  // An odd number of blanks puts the extra one on the right: "abc" in width 6 gets one in front
  // and two behind.
  return std::string(diff / 2, ' ') + std::string(S) + std::string(diff - diff / 2, ' ');
}

// MaxLen includes the two dots: "abcdefgh" with 5 gives "abc..".
std::string AbbrevString(std::string_view S, int32_t MaxLen) {
  if (static_cast<int64_t>(S.size()) <= MaxLen) return std::string(S);
  // A MaxLen below 2 leaves nothing of S in front of the "..".
  return rtl::Copy(S, 1, int64_t{MaxLen} - 2) + "..";
}

// Pads on the left so that DecSep lands in column IntDigits and texts can be compared as numbers:
// "12.5" with IntDigits 5 gets two blanks, which moves the point from 3 to 5. Longer numbers are
// not cut.
std::string SortableNumericString(std::string_view S, char DecSep, int32_t IntDigits) {
  const std::string t = StripLTBlanks(S);
  const size_t at = t.find(DecSep);
  const int64_t p = at == std::string::npos ? 0 : static_cast<int64_t>(at) + 1;
  const int64_t pad = int64_t{IntDigits} - p;
  return pad > 0 ? std::string(static_cast<size_t>(pad), ' ') + t : t;
}

// Works in up to three passes, each on the result of the one before. With both options "a: 5 +/-
// 2" becomes "a:\t5 +/- 2" and then "a:\t5\t+/-2".
std::string ConvertToTabs(std::string_view S, bool ColonTabs, bool PlusMinusTabs) {
  std::string a;
  for (size_t i = 0; i < S.size();) {
    // Two or more blanks become one tab; a single blank may belong to ordinary text and stays.
    if (S[i] == ' ' && i + 1 < S.size() && S[i + 1] == ' ') {
      while (i < S.size() && S[i] == ' ') ++i;
      a += '\t';
    } else {
      a += S[i++];
    }
  }
  if (ColonTabs) {
    std::string b;
    for (size_t i = 0; i < a.size();) {
      if (a[i] == ':' && i + 1 < a.size() && a[i + 1] == ' ') {
        i += 1;
        while (i < a.size() && a[i] == ' ') ++i;
        b += ":\t";
      } else {
        b += a[i++];
      }
    }
    a.swap(b);
  }
  if (PlusMinusTabs) {
    std::string b;
    for (size_t i = 0; i < a.size();) {
      // Close to the end compare sees fewer than four characters and reports a difference, so no
      // length test is needed.
      if (a.compare(i, 4, " +/-") == 0) {
        i += 4;
        while (i < a.size() && a[i] == ' ') ++i;
        b += "\t+/-";
      } else {
        b += a[i++];
      }
    }
    a.swap(b);
  }
  return a;
}

// Replaces "\#" and two hex digits by the character with that code, so "\#41" becomes "A", and a
// double backslash by a single one. Other backslashes are copied.
std::string ProcessHexChars(std::string_view S) {
  std::string r;
  r.reserve(S.size());
  for (size_t i = 0; i < S.size();) {
    if (S[i] == '\\' && i + 1 < S.size()) {
      if (S[i + 1] == '#') {
        const std::string_view digits = S.substr(i + 2, 2);  // 0 to 2 characters
        int32_t pos = 1;
        r += static_cast<char>(ScanHexAt(digits, pos));
        // Both characters behind "\#" are consumed even if the scan stopped early: "\#4G" gives
        // code 4 and drops the "G".
        i += 2 + digits.size();
        continue;
      }
      if (S[i + 1] == '\\') {
        r += '\\';
        i += 2;
        continue;
      }
    }
    r += S[i++];
  }
  return r;
}

// ---- cutting, splitting, reading ----

std::string ExtractAfterTrigger(std::string_view S, std::string_view Trigger, bool Strip) {
  const size_t at = FindFrom(S, Trigger, 0);
  // An absent or empty Trigger gives an empty text, which the caller cannot tell from a Trigger at
  // the very end of S.
  if (at == std::string_view::npos) return {};
  const std::string_view r = S.substr(at + Trigger.size());
  return Strip ? StripLTBlanks(r) : std::string(r);
}

std::string ExtractBeforeTrigger(std::string_view S, std::string_view Trigger, bool Strip) {
  const size_t at = FindFrom(S, Trigger, 0);
  if (at == std::string_view::npos) return {};
  const std::string_view r = S.substr(0, at);
  return Strip ? StripLTBlanks(r) : std::string(r);
}

void SplitString(std::string_view S, std::string_view Delim, bool Strip, std::string& Left, std::string& Right) {
  const size_t at = FindFrom(S, Delim, 0);
  // Without a match Left and Right keep their old contents, so callers should set them beforehand.
  if (at == std::string_view::npos) return;
  // Both views point into S, and r is read after Left was assigned, so S must not refer to the
  // characters of Left.
  const std::string_view l = S.substr(0, at), r = S.substr(at + Delim.size());
  Left = Strip ? StripLTBlanks(l) : std::string(l);
  Right = Strip ? StripLTBlanks(r) : std::string(r);
}

// Index counts from 0: field 1 of "a;b;c" is "b". Missing fields and empty ones both give an empty
// text.
std::string ExtractSubString(std::string_view S, int32_t Index, std::string_view Sep) {
  if (Index < 0) return {};
  if (Index == 0 && Sep.size() == 1 && !S.empty() && S[0] == Sep[0]) return {};
  size_t start = 0;  // 0-based field start
  for (int32_t i = 0; i < Index; ++i) {
    const size_t at = FindFrom(S, Sep, start);
    if (at == std::string_view::npos) return {};
    start = at + Sep.size();
    // A separator at the very end opens no further field.
    if (start >= S.size()) return {};
  }
  // A field is at least one character long: the next separator is sought from
  // one character behind the start.
  size_t end = FindFrom(S, Sep, start + 1);
  if (end == std::string_view::npos) end = S.size();
  const std::string_view field = S.substr(start, end - start);
  // The search skipped one character, so an empty field begins with its own separator: field 1 of
  // "a;;c" is cut out as ";c" and recognised here. An empty Sep ends here too for Index 0.
  if (AsciiLower(field.substr(0, Sep.size())) == AsciiLower(Sep)) return {};
  return std::string(field);
}

int32_t Tokenize(std::string_view S, std::string_view Delim, TOpenStringArray& Parts) {
  constexpr size_t kMaxParts = 1000;
  // Cleared before S is read, so S must not refer to text held in Parts.
  Parts.clear();
  size_t from = 0;
  // Stops one short of the limit to leave room for the remainder, which becomes the last part
  // unsplit.
  while (Parts.size() < kMaxParts - 1) {
    const size_t at = FindFrom(S, Delim, from);
    if (at == std::string_view::npos) break;
    Parts.emplace_back(S.substr(from, at - from));
    from = at + Delim.size();
  }
  // Added even when empty, so the count is at least 1 and "a,,b" gives three parts.
  Parts.emplace_back(S.substr(from));
  return static_cast<int32_t>(Parts.size());
}

// Returns the next line from ChPos and moves ChPos behind its end mark, so repeated calls walk
// through S. Characters below 32 are left out of the line, tabs included.
std::string ReadLnString(std::string_view S, int32_t& ChPos, bool& EndOfString, int32_t LineEnd) {
  EndOfString = false;
  std::string line;
  if (ChPos < 1) ChPos = 1;
  unsigned char previous = 0xFF;  // nothing taken yet in this call
  for (;;) {
    if (static_cast<size_t>(ChPos) > S.size()) {
      // Set only when reading runs past the last character. A text that closes with a line end
      // therefore needs one more call, which returns an empty line.
      EndOfString = true;
      break;
    }
    const unsigned char c = static_cast<unsigned char>(S[static_cast<size_t>(ChPos) - 1]);
    ++ChPos;
    if (c >= 32) {
      line += static_cast<char>(c);
    } else {
      bool ends = false;
      switch (LineEnd) {
        case 0: ends = c == 10; break;
        case 1: ends = c == 13; break;
        // Either character ends a line, so a CR LF pair yields an additional empty line.
        case 2: ends = c == 10 || c == 13; break;
        // Modes 3 and 4 need both characters side by side within one call; a lone one is dropped
        // and reading goes on.
        case 3: ends = c == 13 && previous == 10; break;
        case 4: ends = c == 10 && previous == 13; break;
        default: break;
      }
      if (ends) break;
    }
    previous = c;
  }
  return line;
}

// Sorts the lines by the text behind a chosen delimiter. Returns 0 on success, -1 when a line
// lacks that delimiter, -2 when Offset leads outside the line and -3 for Column 0.
int32_t SortStringList(rtl::TStringList& List, std::string_view Delim, int32_t Column, int32_t Offset, bool IgnoreCase,
                       bool Numeric) {
  if (Column == 0) return -3;
  const std::string delim = IgnoreCase ? AsciiLower(Delim) : std::string(Delim);
  // abs(Column) without overflow; a count that large is never found anyway.
  const int32_t count = Column > 0 ? Column : (Column == INT32_MIN ? INT32_MAX : -Column);
  int32_t code = 0;

  // Number of characters in front of the key of `line`; sets the code on failure.
  const auto keyStart = [&](const std::string& line) -> int64_t {
    // A positive Column counts delimiters from the left, a negative one from the right end.
    const int32_t p = Column > 0 ? NumberedPos(delim, line, 1, count, IgnoreCase)
                                 : NumberedPosBw(delim, line, Len(line), count, IgnoreCase);
    if (p == 0) {
      code = -1;
      return -1;
    }
    // With Offset 1 the key starts right behind the delimiter: for column 2 of "a;b;c", p is 4 and
    // n is 4 + 1 + 1 - 2 = 4, which leaves "c". An n equal to the line length is allowed and gives
    // an empty key.
    const int64_t n = int64_t{p} + static_cast<int64_t>(delim.size()) + Offset - 2;
    if (n < 1 || n > static_cast<int64_t>(line.size())) {
      code = -2;
      return -1;
    }
    return n;
  };
  const auto key = [&](const std::string& line, int64_t n) {
    std::string k = line.substr(static_cast<size_t>(n));
    if (Numeric && !k.empty() && k[0] >= '0' && k[0] <= '9') {
      int32_t pos = 1;
      const int32_t value = ScanIntAt(k, pos);
      // Padding the leading number to 15 digits lets a text comparison put 9 before 10. The
      // characters behind the number still take part.
      k = Decimal(value, 15) + k.substr(static_cast<size_t>(pos) - 1);
    }
    return k;
  };

  // Copied before the sort, which rearranges the list in place, so that a failure can be undone.
  std::vector<std::string> original;
  original.reserve(static_cast<size_t>(List.Count()));
  for (int32_t i = 0; i < List.Count(); ++i) original.push_back(List.Strings(i));

  List.CustomSort([&](rtl::TStringList& L, int32_t i1, int32_t i2) -> int32_t {
    // The comparison cannot stop the sort, so after a failure it answers "equal" and lets the sort
    // run out.
    if (code != 0) return 0;
    const std::string& l1 = L.Strings(i1);
    const std::string& l2 = L.Strings(i2);
    const int64_t n1 = keyStart(l1);
    if (code != 0) return 0;
    const int64_t n2 = keyStart(l2);
    if (code != 0) return 0;
    // IgnoreCase affects the search for the delimiter; the keys themselves are compared with their
    // case.
    return rtl::CompareStr(key(l1, n1), key(l2, n2));
  });
  // Once a key failed the order is meaningless; the original one is the only
  // order a caller can rely on.
  if (code != 0 && !List.Sorted() && List.Count() == static_cast<int32_t>(original.size()))
    for (int32_t i = 0; i < List.Count(); ++i) List.SetStrings(i, original[static_cast<size_t>(i)]);
  return code;
}

}  // namespace orvo
