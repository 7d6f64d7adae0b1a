// The TGrep component: pattern compiler, backtracking matcher and token listing.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "base/Orvo_stringl.h"
#include "platform/rtl_sysutils.h"
#include "platform/rtl_textfile.h"

namespace orvo {

RTL_IMPLEMENT_COMPONENT(TGrep, rtl::TComponent)

namespace {

enum : int32_t {
  kErrNone = 0,
  kErrStart = 1,
  kErrCircumflex = 2,
  kErrAfterEol = 3,
  kErrEmptySet = 4,
  kErrSetCircumflex = 5,
  kErrSetBrackets = 6,
  kErrMinus = 7,
  kErrGroupBrackets = 8,
  kErrQuantifier = 9,
  kErrTooManyTokens = 10,
  kErrTooLong = 11,
};

constexpr std::string_view kMessages[] = {
    "no errors",
    "reg.exp. must not start with $, *, ?, or +",
    "circumflex not allowed here",
    "no character allowed after end of line",
    "empty set",
    "circumflex has to be quoted in set",
    "mismatch of set brackets",
    "minus not allowed here",
    "mismatch of group brackets",
    "*, ?, + have to be applied to groups or sets only",
    "reg.exp. too long (more than 64 tokens)",
    "string or group too long (more than 255 characters)",
};
static_assert(std::size(kMessages) == kErrTooLong + 1);

std::string_view Message(int32_t code) {
  return code >= 0 && code < static_cast<int32_t>(std::size(kMessages)) ? kMessages[code] : "";
}

constexpr char kMember = '*';
constexpr char kNonMember = ' ';

bool IsRepetition(TGrepTokenAct kind) { return kind == taMult0 || kind == taMult1 || kind == taOpti; }

TGrepTokenAct QuantifierKind(char c) {
  return c == '*' ? taMult0 : c == '+' ? taMult1 : taOpti;
}

// Replaces every "\#hh" by the character of hexadecimal code hh, except where
// the backslash is itself quoted by a preceding one: that occurrence stays as
// it is. A produced character is not looked at again.
std::string ResolveHexCodes(std::string_view p) {
  std::string out;
  out.reserve(p.size());
  size_t i = 0;
  while (i < p.size()) {
    if (p[i] == '\\' && i + 1 < p.size() && p[i + 1] == '#') {
      if (i > 0 && p[i - 1] == '\\') {
        out.append("\\#");
        i += 2;
        continue;
      }
      if (i + 3 < p.size()) {
        int32_t pos = 1;
        const int32_t code = ScanHexAt(p.substr(i + 2, 2), pos);
        out += static_cast<char>(static_cast<uint8_t>(code));
        i += 4;
        continue;
      }
    }
    out += p[i++];
  }
  return out;
}

// The pattern compiler: a state machine over the characters of the pattern
// that fills the token table.
class Compiler {
 public:
  Compiler(std::array<TGrepToken, TGrep::MaxTokens>& tokens, int32_t& count)
      : FTokens(tokens), FCount(count) {}

  int32_t Run(std::string_view pattern) {
    FPattern = pattern;
    FCount = 0;
    for (TGrepToken& t : FTokens) t = TGrepToken{};
    for (FPos = 0; FPos < FPattern.size() && FError == kErrNone; ++FPos) Step(FPattern[FPos]);
    return FError;
  }

 private:
  enum State { sStart, sLiteral, sSetFirst, sSet, sAfterSet, sGroup, sAfterGroup, sAfterEol };

  TGrepToken& Cur() { return FTokens[static_cast<size_t>(FCount - 1)]; }

  // The character behind a "\" (consumed); a "\" that ends the pattern stands for itself.
  char Quoted() { return FPos + 1 < FPattern.size() ? FPattern[++FPos] : '\\'; }

  bool NewToken(TGrepTokenAct kind, int32_t length) {
    if (FCount >= TGrep::MaxTokens) {
      FError = kErrTooManyTokens;
      return false;
    }
    ++FCount;
    TGrepToken& t = Cur();
    t.Kind = kind;
    t.Length = length;
    t.Chars.fill(kNonMember);
    t.Position = 0;
    return true;
  }

  void Append(char c) {
    TGrepToken& t = Cur();
    if (t.Length >= TGrep::MaxLiteral) {
      FError = kErrTooLong;
      return;
    }
    t.Chars[static_cast<size_t>(++t.Length)] = c;
  }

  void NewLiteral(char c) {
    if (NewToken(taNormal, 0)) Append(c);
  }
  // A plain character after a literal, "." or "^": joins the current literal.
  void AppendPlain(char c) {
    if (Cur().Kind != taNormal) NewLiteral(c);
    else Append(c);
  }
  void NewSet() {
    NewToken(taSet, -1);
    FState = sSetFirst;
  }
  void NewGroup() {
    NewToken(taNormal, 0);
    FState = sGroup;
  }
  void AddMember(char c) {
    Cur().Chars[static_cast<uint8_t>(c)] = kMember;
    FLastMember = c;
  }
  void AddRange(char to) {
    uint8_t lo = static_cast<uint8_t>(FLastMember);
    uint8_t hi = static_cast<uint8_t>(to);
    if (hi < lo) std::swap(lo, hi);
    for (unsigned c = lo; c <= hi; ++c) Cur().Chars[c] = kMember;
    FLastMember = to;
  }

  // A quantifier after a literal, "." or "^".
  void QuantifyLiteral(TGrepTokenAct kind) {
    TGrepToken& t = Cur();
    if (t.Kind == taAnyByte) {
      t.Kind = kind;
      t.Length = 0;
    } else if (t.Kind == taNormal && t.Length == 1) {
      t.Kind = kind;
    } else if (t.Kind == taNormal && t.Length > 1) {
      const char last = t.Chars[static_cast<size_t>(t.Length)];
      if (!NewToken(kind, 1)) return;
      t.Chars[static_cast<size_t>(t.Length)] = kNonMember;
      --t.Length;
      Cur().Chars[1] = last;
    } else {
      FError = kErrQuantifier;
    }
  }

  // A quantifier after "]" or ")": the whole set or group repeats. An empty
  // group repeated is still the empty string, so it stays a plain (empty)
  // literal instead of turning into a repetition of any byte.
  void QuantifyClosed(TGrepTokenAct kind) {
    if (FQuantified) {
      FError = kErrQuantifier;
      return;
    }
    FQuantified = true;
    TGrepToken& t = Cur();
    if (t.Kind == taNormal && t.Length == 0) return;
    t.Kind = kind;
  }

  // What may follow a closed set or group ("]" or ")").
  void AfterClosed(char c) {
    switch (c) {
      case '*': case '+': case '?': QuantifyClosed(QuantifierKind(c)); break;
      case '(': NewGroup(); break;
      case '[': NewSet(); break;
      case '.': NewToken(taAnyByte, 0); FState = sLiteral; break;
      case '$': NewToken(taEol, 0); FState = sAfterEol; break;
      case '\\': NewLiteral(Quoted()); FState = sLiteral; break;
      case ')': FError = kErrGroupBrackets; break;
      case ']': FError = kErrSetBrackets; break;
      case '^': FError = kErrCircumflex; break;
      default: NewLiteral(c); FState = sLiteral; break;
    }
  }

  void SetMember(char c) {
    switch (c) {
      case ']':
        if (FNegate) {
          for (char& e : Cur().Chars) e = e == kMember ? kNonMember : kMember;
          FNegate = false;
        }
        FState = sAfterSet;
        FQuantified = false;
        break;
      case '\\': AddMember(Quoted()); break;
      case '-':
        if (FPos + 1 < FPattern.size()) AddRange(FPattern[++FPos]);
        else AddMember(c);
        break;
      case '^': FError = kErrSetCircumflex; break;
      default: AddMember(c); break;
    }
  }

  void Step(char c) {
    switch (FState) {
      case sStart:
        switch (c) {
          case '.': NewToken(taAnyByte, 0); FState = sLiteral; break;
          case '^': NewToken(taBol, 0); FState = sLiteral; break;
          case '[': NewSet(); break;
          case '(': NewGroup(); break;
          case '\\': NewLiteral(Quoted()); FState = sLiteral; break;
          case '$': case '*': case '+': case '?': FError = kErrStart; break;
          case ']': FError = kErrSetBrackets; break;
          case ')': FError = kErrGroupBrackets; break;
          default: NewLiteral(c); FState = sLiteral; break;
        }
        break;
      case sLiteral:
        switch (c) {
          case '.': NewToken(taAnyByte, 0); break;
          case '[': NewSet(); break;
          case '(': NewGroup(); break;
          case '$': NewToken(taEol, 0); FState = sAfterEol; break;
          case '*': case '+': case '?': QuantifyLiteral(QuantifierKind(c)); break;
          case ']': FError = kErrSetBrackets; break;
          case '^': FError = kErrCircumflex; break;
          case ')': FError = kErrGroupBrackets; break;
          case '\\': AppendPlain(Quoted()); break;
          default: AppendPlain(c); break;
        }
        break;
      case sSetFirst:
        if (c == ']') {
          FError = kErrEmptySet;
        } else if (c == '-') {
          FError = kErrMinus;
        } else if (c == '^') {
          FNegate = true;
          FState = sSet;
        } else {
          FState = sSet;
          SetMember(c);
        }
        break;
      case sSet: SetMember(c); break;
      case sAfterSet:
        if (c == '-') FError = kErrMinus;
        else AfterClosed(c);
        break;
      case sGroup:
        switch (c) {
          case ')': FState = sAfterGroup; FQuantified = false; break;
          case '\\': Append(Quoted()); break;
          case '^': FError = kErrCircumflex; break;
          default: Append(c); break;
        }
        break;
      case sAfterGroup: AfterClosed(c); break;
      case sAfterEol: FError = kErrAfterEol; break;
    }
  }

  std::array<TGrepToken, TGrep::MaxTokens>& FTokens;
  int32_t& FCount;
  std::string_view FPattern;
  size_t FPos = 0;
  State FState = sStart;
  int32_t FError = kErrNone;
  bool FNegate = false;
  bool FQuantified = false;  // the closed set or group already has its quantifier
  char FLastMember = 'A';
};

// The backtracking matcher. M(p, k) is true when token k matches at text
// position p and the tokens behind it match the rest. The recursion goes one
// level per token, so it is never deeper than the 64 tokens. Repetitions try
// their candidate ends shortest first; a (token, position) pair that has once
// failed fails again, so such pairs are remembered and the search stays
// polynomial however the repetitions nest.
class Matcher {
 public:
  Matcher(std::array<TGrepToken, TGrep::MaxTokens>& tokens, int32_t count, std::string_view text)
      : FTokens(tokens), FCount(count), FText(text), FLen(static_cast<int64_t>(text.size())) {
    // Only a token reached from a repetition can be entered at many positions.
    FRow.assign(static_cast<size_t>(count), -1);
    int32_t rows = 0;
    for (int32_t k = 1; k < count; ++k)
      if (IsRepetition(tokens[static_cast<size_t>(k - 1)].Kind)) FRow[static_cast<size_t>(k)] = rows++;
    const uint64_t bits = static_cast<uint64_t>(rows) * static_cast<uint64_t>(FLen + 2);
    constexpr uint64_t kMaxMemoBits = uint64_t{1} << 30;  // 128 MB; longer texts search without it
    if (rows > 0 && bits <= kMaxMemoBits) {
      try {
        FFailed.assign(static_cast<size_t>((bits + 63) / 64), 0);
      } catch (const std::bad_alloc&) {
        FFailed.clear();
      }
    }
  }

  bool Run(int64_t p) { return M(p, 0); }
  int64_t End() const noexcept { return FEnd; }

 private:
  const TGrepToken& Tok(int32_t k) const { return FTokens[static_cast<size_t>(k)]; }

  // Length of the unit of a repetition (or the token itself) at p; 0 when it
  // does not match there.
  int64_t Unit(const TGrepToken& t, int64_t p) const noexcept {
    if (t.Length < 0) return p <= FLen && t.Chars[static_cast<uint8_t>(FText[static_cast<size_t>(p - 1)])] == kMember;
    if (t.Length == 0) return p <= FLen ? 1 : 0;
    return LiteralAt(t, p) ? t.Length : 0;
  }
  bool LiteralAt(const TGrepToken& t, int64_t p) const noexcept {
    if (t.Length <= 0) return true;
    if (p + t.Length - 1 > FLen) return false;
    return std::memcmp(FText.data() + (p - 1), t.Chars.data() + 1, static_cast<size_t>(t.Length)) == 0;
  }

  bool KnownFailure(int32_t k, int64_t p) const noexcept {
    const int32_t row = FRow[static_cast<size_t>(k)];
    if (row < 0 || FFailed.empty()) return false;
    const uint64_t bit = static_cast<uint64_t>(row) * static_cast<uint64_t>(FLen + 2) + static_cast<uint64_t>(p);
    return (FFailed[bit / 64] >> (bit % 64)) & 1u;
  }
  void NoteFailure(int32_t k, int64_t p) noexcept {
    const int32_t row = FRow[static_cast<size_t>(k)];
    if (row < 0 || FFailed.empty()) return;
    const uint64_t bit = static_cast<uint64_t>(row) * static_cast<uint64_t>(FLen + 2) + static_cast<uint64_t>(p);
    FFailed[bit / 64] |= uint64_t{1} << (bit % 64);
  }

  // Position behind the greedy run of units from p (p itself when none matches);
  // "?" takes at most one unit.
  int64_t GreedyEnd(const TGrepToken& t, int64_t p) const noexcept {
    if (t.Length == 0 && t.Kind != taOpti) return std::max(p, FLen + 1);
    int64_t q = p;
    while (const int64_t u = Unit(t, q)) {
      q += u;
      if (t.Kind == taOpti) break;
    }
    return q;
  }

  bool M(int64_t p, int32_t k) {
    if (KnownFailure(k, p)) return false;
    TGrepToken& t = FTokens[static_cast<size_t>(k)];
    const bool last = k == FCount - 1;
    bool ok = false;
    switch (t.Kind) {
      case taNormal: ok = LiteralAt(t, p); break;
      case taAnyByte: ok = p <= FLen; break;
      case taBol: ok = p == 1; break;
      case taSet: ok = Unit(t, p) > 0; break;
      case taEol: ok = p > FLen && last; break;
      case taMult0: case taOpti: ok = true; break;
      case taMult1: ok = Unit(t, p) > 0; break;
    }
    if (!ok) return false;
    t.Position = static_cast<int32_t>(p);
    if (last) {
      switch (t.Kind) {
        case taNormal: FEnd = p + t.Length - 1; break;
        case taAnyByte: case taSet: FEnd = p; break;
        case taEol: FEnd = FLen; break;
        case taBol: FEnd = 1; break;
        case taMult0: case taMult1: case taOpti: FEnd = GreedyEnd(t, p) - 1; break;
      }
      return true;
    }
    bool found = false;
    switch (t.Kind) {
      case taNormal: found = M(p + t.Length, k + 1); break;
      case taAnyByte: case taSet: found = M(p + 1, k + 1); break;
      case taBol: found = M(p, k + 1); break;
      case taEol: break;
      case taMult0: case taMult1: {
        int64_t q = t.Kind == taMult1 ? p + Unit(t, p) : p;
        for (;;) {
          if (M(q, k + 1)) {
            found = true;
            break;
          }
          const int64_t u = Unit(t, q);
          if (u == 0) break;
          q += u;
        }
        break;
      }
      case taOpti: {
        const int64_t u = Unit(t, p);
        found = M(p, k + 1) || (u > 0 && M(p + u, k + 1));
        break;
      }
    }
    if (!found) NoteFailure(k, p);
    return found;
  }

  std::array<TGrepToken, TGrep::MaxTokens>& FTokens;
  int32_t FCount;
  std::string_view FText;
  int64_t FLen;
  int64_t FEnd = 0;
  std::vector<int32_t> FRow;      // memo row of each token, -1 for none
  std::vector<uint64_t> FFailed;  // one bit per (row, position 0..Len+1)
};

std::string Members(const TGrepToken& t) {
  std::string s;
  for (unsigned c = 0; c < 256; ++c)
    if (t.Chars[c] == kMember) s += static_cast<char>(c);
  return s;
}

std::string LiteralText(const TGrepToken& t) {
  const int32_t n = std::clamp<int32_t>(t.Length, 0, TGrep::MaxLiteral);
  return std::string(t.Chars.data() + 1, static_cast<size_t>(n));
}

std::string ListingLine(const TGrepToken& t) {
  switch (t.Kind) {
    case taNormal: return " taNormal: " + LiteralText(t);
    case taAnyByte: return "taAnyByte: ";
    case taEol: return "    taEol: ";
    case taBol: return "    taBol: ";
    case taSet: return "    taSet: " + Members(t);
    case taMult0: case taMult1: case taOpti: {
      std::string s = t.Kind == taMult0 ? "  taMult0: " : t.Kind == taMult1 ? "  taMult1: " : "   taOpti: ";
      if (t.Length < 0) s += "(set) " + Members(t);
      else if (t.Length == 0) s += "(anychar) ";
      else s += "(string) " + LiteralText(t);
      return s;
    }
  }
  return {};
}

}  // namespace

TGrep::TGrep(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

void TGrep::SetRegExp(const std::string& Value) {
  FRegExp = Value;
  CompileRegExp(FRegExp);
  if (FStopOnError && FErrorCode != kErrNone)
    RaiseComponentError<EOrvoStringlError>(*this, "error in regular expression - " + std::string(Message(FErrorCode)));
}

void TGrep::SetIgnoreCase(bool Value) {
  FIgnoreCase = Value;
  CompileRegExp(FRegExp);
}

int32_t TGrep::CompileRegExp(std::string_view Pattern) {
  std::string p = FIgnoreCase ? rtl::LowerCase(Pattern) : std::string(Pattern);
  p = ResolveHexCodes(p);
  FErrorCode = Compiler(FTokens, FTokenCount).Run(p);
  return FErrorCode;
}

TGrepToken TGrep::GetRegExpToken(int32_t Index) const {
  const int32_t i = std::clamp(Index, 1, std::max(FTokenCount, 1));
  return FTokens[static_cast<size_t>(i - 1)];
}

bool TGrep::MatchString(std::string_view S, int32_t& MatchPos) {
  FMatchEnd = 0;
  // Positions are 32-bit: a longer text is searched in its first 2^31 - 2 characters.
  const std::string_view view = S.substr(0, std::numeric_limits<int32_t>::max() - 1);
  const std::string lowered = FIgnoreCase ? rtl::LowerCase(view) : std::string();
  const std::string_view text = FIgnoreCase ? std::string_view(lowered) : view;
  const int64_t len = static_cast<int64_t>(text.size());
  const int64_t first = std::max<int64_t>(FSearchStartPos, 1);

  if (FTokenCount == 0) {  // the empty pattern: an empty match at the start position
    if (first > len + 1) {
      FMatchStart = 0;
      return false;
    }
    FMatchStart = MatchPos = static_cast<int32_t>(first);
    FMatchEnd = FMatchStart - 1;
    return true;
  }
  TGrepToken& head = FTokens[0];
  bool found = false;
  if (FTokenCount == 1 && head.Kind == taMult0) {
    // A lone "x*" matches every long enough text, and the empty one, as a whole.
    if (len == 0 || len >= FSearchStartPos) {
      found = true;
      head.Position = 1;
      FMatchEnd = static_cast<int32_t>(len);
    }
  } else if (first <= len + 1) {
    Matcher m(FTokens, FTokenCount, text);
    for (int64_t p = first;; ++p) {
      if (m.Run(p)) {
        found = true;
        FMatchEnd = static_cast<int32_t>(m.End());
        break;
      }
      if (head.Kind == taBol || p >= len) break;
    }
  }
  FMatchStart = MatchPos = head.Position;
  return found;
}

void TGrep::PrintRegExp(const std::string& FileName) const {
  rtl::TextFile f;
  rtl::AssignFile(f, FileName);
  rtl::Rewrite(f);
  for (int32_t k = 0; k < FTokenCount; ++k) rtl::WriteLn(f, ListingLine(FTokens[static_cast<size_t>(k)]));
  rtl::WriteLn(f, Message(FErrorCode));
  rtl::CloseFile(f);
}

}  // namespace orvo
