// The TGrep regular-expression component: compiling, matching, limits and the listing.
#include <gtest/gtest.h>

#include <string>

#include "base/Orvo_stringl.h"
#include "platform/rtl_textfile.h"
#include "temp_dir_support.h"

using namespace orvo;

namespace {

// Gives each test its own TGrep, named because error messages quote the component name. The
// helpers read tokens back through GetRegExpToken, whose index starts at 1.
class GrepTest : public ::testing::Test {
 protected:
  GrepTest() { g.SetName("Grep1"); }

  // Compiles without raising; returns the error code.
  int32_t Compile(const std::string& pattern) {
    // The flag stays off after the call, so a test that expects an exception later has to switch
    // StopOnError on again.
    g.SetStopOnError(false);
    g.SetRegExp(pattern);
    return g.ErrorCode();
  }
  // Valid for literal and group tokens only: their text starts at Chars[1] and runs for Length
  // bytes. A set carries Length -1, which the cast to size_t would turn into a huge count.
  std::string Literal(int32_t index) const {
    const TGrepToken t = g.GetRegExpToken(index);
    return std::string(t.Chars.data() + 1, static_cast<size_t>(t.Length));
  }
  // Reads Chars as a map indexed by byte value, where '*' marks a member. The result therefore
  // comes out in ascending byte order, whatever order the pattern used. The counter is wider than
  // a byte so that the loop can pass 255 and end.
  std::string Members(int32_t index) const {
    const TGrepToken t = g.GetRegExpToken(index);
    std::string s;
    for (unsigned c = 0; c < 256; ++c)
      if (t.Chars[c] == '*') s += static_cast<char>(c);
    return s;
  }

  TGrep g{nullptr};
};

}  // namespace

TEST_F(GrepTest, DefaultsAfterCreation) {
  EXPECT_FALSE(g.IgnoreCase());
  EXPECT_TRUE(g.StopOnError());
  EXPECT_EQ(g.SearchStartPos(), 1);
  EXPECT_EQ(g.MatchStart(), 0);
  EXPECT_EQ(g.MatchEnd(), 0);
  EXPECT_EQ(g.TokenCount(), 0);
  EXPECT_EQ(g.ErrorCode(), 0);
  EXPECT_EQ(g.RegExp(), "");
  EXPECT_EQ(g.ClassName(), "TGrep");
}

TEST(GrepComponent, CreatedByClassReferenceAndOwned) {
  rtl::TComponent owner(nullptr);
  rtl::TComponent* c = rtl::CreateComponent(TGrep::StaticClass(), &owner);
  ASSERT_NE(dynamic_cast<TGrep*>(c), nullptr);
  EXPECT_EQ(owner.ComponentCount(), 1);
}

// ---- compiling ----

TEST_F(GrepTest, LiteralWithRepeatedLastCharacterSplits) {
  // A quantifier binds to one character, so the literal "ab" is cut when "*" arrives: "a" stays a
  // plain token, "b" becomes the repeated one, and "c" starts a third.
  ASSERT_EQ(Compile("ab*c"), 0);
  ASSERT_EQ(g.TokenCount(), 3);
  EXPECT_EQ(g.GetRegExpToken(1).Kind, taNormal);
  EXPECT_EQ(Literal(1), "a");
  EXPECT_EQ(g.GetRegExpToken(2).Kind, taMult0);
  EXPECT_EQ(g.GetRegExpToken(2).Length, 1);
  EXPECT_EQ(Literal(2), "b");
  EXPECT_EQ(g.GetRegExpToken(3).Kind, taNormal);
  EXPECT_EQ(Literal(3), "c");
  for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(g.GetRegExpToken(i).Position, 0);
}

TEST_F(GrepTest, SetsRangesAndNegation) {
  ASSERT_EQ(Compile("[0-9]+"), 0);
  ASSERT_EQ(g.TokenCount(), 1);
  // The quantifier changes the kind of the set token instead of adding a token. Length -1 is then
  // what still marks it as a set.
  EXPECT_EQ(g.GetRegExpToken(1).Kind, taMult1);
  EXPECT_EQ(g.GetRegExpToken(1).Length, -1);
  EXPECT_EQ(Members(1), "0123456789");

  ASSERT_EQ(Compile("[z-a]"), 0);  // reversed range is swapped
  EXPECT_EQ(g.GetRegExpToken(1).Kind, taSet);
  EXPECT_EQ(g.GetRegExpToken(1).Length, -1);
  EXPECT_EQ(Members(1), "abcdefghijklmnopqrstuvwxyz");

  ASSERT_EQ(Compile("[^0-9]"), 0);
  const std::string m = Members(1);
  // 256 byte values less the 10 digits leave 246. Byte 0 is among them, because a negated set
  // covers the whole byte range and not just printable characters.
  EXPECT_EQ(m.size(), 246u);
  EXPECT_EQ(m.find_first_of("0123456789"), std::string::npos);
  EXPECT_NE(m.find('\0'), std::string::npos);

  // Inside a set the special characters are plain members, "\" quotes.
  ASSERT_EQ(Compile("[[?$()*+\\]]"), 0);
  EXPECT_EQ(Members(1), "$()*+?[]");
}

TEST_F(GrepTest, GroupsAnyByteAnchorsAndQuotes) {
  ASSERT_EQ(Compile("(ab)(cd)*"), 0);
  ASSERT_EQ(g.TokenCount(), 2);
  EXPECT_EQ(g.GetRegExpToken(1).Kind, taNormal);
  EXPECT_EQ(Literal(1), "ab");
  EXPECT_EQ(g.GetRegExpToken(2).Kind, taMult0);
  EXPECT_EQ(Literal(2), "cd");

  ASSERT_EQ(Compile("(a.[*)"), 0);  // no special meaning inside a group
  EXPECT_EQ(Literal(1), "a.[*");

  ASSERT_EQ(Compile("^.*$"), 0);
  ASSERT_EQ(g.TokenCount(), 3);
  EXPECT_EQ(g.GetRegExpToken(1).Kind, taBol);
  EXPECT_EQ(g.GetRegExpToken(2).Kind, taMult0);
  // The kind only says "repeated", so the repeated unit has to be told from Length: 0 here for any
  // byte, against -1 for a set and 1 for the "b" of "ab*c".
  EXPECT_EQ(g.GetRegExpToken(2).Length, 0);
  EXPECT_EQ(g.GetRegExpToken(3).Kind, taEol);

  ASSERT_EQ(Compile("a\\*b"), 0);
  ASSERT_EQ(g.TokenCount(), 1);
  EXPECT_EQ(Literal(1), "a*b");
}

TEST_F(GrepTest, HexadecimalCodes) {
  struct Case {
    const char* pattern;
    int32_t tokens;
    const char* literal1;
  };
  const Case cases[] = {
      {"\\#41BC", 1, "ABC"},
      {"\\\\#41", 1, "\\#41"},  // the first "\" quotes the second
      {"x\\#4", 1, "x#4"},      // fewer than two characters follow: no code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    ASSERT_EQ(Compile(c.pattern), 0);
    ASSERT_EQ(g.TokenCount(), c.tokens);
    EXPECT_EQ(Literal(1), c.literal1);
  }
  // Codes are resolved before compiling, so a coded "*" is a quantifier.
  EXPECT_EQ(Compile("\\#2a"), 1);
  ASSERT_EQ(Compile("a\\#2A"), 0);
  EXPECT_EQ(g.GetRegExpToken(1).Kind, taMult0);
}

TEST_F(GrepTest, ErrorCodes) {
  struct Case {
    const char* pattern;
    int32_t code;
  };
  // Outside a set "^" is accepted only at the beginning (2), and nothing may follow "$" (3). Code
  // 9 is a quantifier on top of another quantifier or on "^". The entries with 0 compile: a
  // missing closing bracket or parenthesis is tolerated, and "[^]" passes although "[]" is an
  // empty set.
  const Case cases[] = {
      {"*a", 1},    {"$", 1},     {"+", 1},      {"?a", 1},     {"a**", 9},   {"^*", 9},
      {"a?+", 9},   {"[a]**", 9}, {"(ab)?*", 9}, {"[]", 4},     {"[a^b]", 5}, {"[^^]", 5},
      {"a)", 8},    {")", 8},     {"[a])", 8},   {"a]", 6},     {"]", 6},     {"(a)]", 6},
      {"a^", 2},    {"(a^)", 2},  {"[a]^", 2},   {"ab$c", 3},   {"a$$", 3},   {"[-a]", 7},
      {"[a]-", 7},  {"[a", 0},    {"(ab", 0},    {"[^]", 0},    {"a-b", 0},   {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Compile(c.pattern), c.code);
    EXPECT_EQ(g.CompileRegExp(c.pattern), c.code);
  }
}

TEST_F(GrepTest, StopOnErrorRaisesWithTheMessageAndKeepsWhatWasCompiled) {
  try {
    g.SetRegExp("a**");
    FAIL() << "no exception";
  } catch (const EOrvoStringlError& e) {
    EXPECT_STREQ(e.what(),
                 "Component \"Grep1\": error in regular expression - *, ?, + have to be applied to "
                 "groups or sets only");
  }
  EXPECT_EQ(g.RegExp(), "a**");
  EXPECT_EQ(g.ErrorCode(), 9);
  // The error hits at the second "*", when "a*" is already a finished token, so that token
  // survives along with the pattern and the code.
  ASSERT_EQ(g.TokenCount(), 1);
  EXPECT_EQ(g.GetRegExpToken(1).Kind, taMult0);

  try {
    g.SetRegExp("[]");
    FAIL() << "no exception";
  } catch (const EOrvoStringlError& e) {
    EXPECT_STREQ(e.what(), "Component \"Grep1\": error in regular expression - empty set");
  }
  // Recompiling through IgnoreCase records the error only.
  EXPECT_NO_THROW(g.SetIgnoreCase(true));
  EXPECT_EQ(g.ErrorCode(), 4);

  g.SetStopOnError(false);
  EXPECT_NO_THROW(g.SetRegExp("ab$c"));
  EXPECT_EQ(g.ErrorCode(), 3);
}

TEST_F(GrepTest, GetRegExpTokenClampsTheIndex) {
  const TGrepToken none = g.GetRegExpToken(5);  // no tokens: token 1
  EXPECT_EQ(none.Kind, taNormal);
  EXPECT_EQ(none.Length, 0);
  ASSERT_EQ(Compile("a.[b]"), 0);
  EXPECT_EQ(g.GetRegExpToken(0).Kind, taNormal);
  EXPECT_EQ(g.GetRegExpToken(-7).Kind, taNormal);
  EXPECT_EQ(g.GetRegExpToken(2).Kind, taAnyByte);
  EXPECT_EQ(g.GetRegExpToken(99).Kind, taSet);
}

// ---- limits ----

TEST_F(GrepTest, AtMost64Tokens) {
  std::string p;
  // The "." between the letters is needed: neighbouring letters would merge into one literal and
  // use up a single token.
  for (int i = 0; i < 32; ++i) p += "a.";  // two tokens each
  ASSERT_EQ(Compile(p), 0);
  EXPECT_EQ(g.TokenCount(), 64);
  std::string text;
  for (int i = 0; i < 32; ++i) text += "ax";
  int32_t pos = 0;
  EXPECT_TRUE(g.MatchString("-" + text, pos));
  EXPECT_EQ(pos, 2);
  // The leading "-" moves the match to 2, and 64 tokens of one byte each end it at 2 + 64 - 1 =
  // 65.
  EXPECT_EQ(g.MatchEnd(), 65);

  EXPECT_EQ(Compile(p + "b"), 10);
  EXPECT_EQ(g.TokenCount(), 64);
  EXPECT_EQ(Compile(p + "*"), 0);  // a quantifier on the last "." makes no new token
  std::string q;
  for (int i = 0; i < 32; ++i) q += ".a";
  EXPECT_EQ(Compile(q + "b"), 0);
  EXPECT_EQ(Compile(q + "b*"), 10);  // splitting "ab" needs a 65th token

  // Compile has left the flag off; without this line SetRegExp would only record code 10.
  g.SetStopOnError(true);
  try {
    g.SetRegExp(p + "[x]");
    FAIL() << "no exception";
  } catch (const EOrvoStringlError& e) {
    EXPECT_STREQ(e.what(),
                 "Component \"Grep1\": error in regular expression - reg.exp. too long (more than 64 "
                 "tokens)");
  }
}

TEST_F(GrepTest, LiteralsAndGroupsHoldAtMost255Characters) {
  const std::string s255(255, 'q');
  ASSERT_EQ(Compile(s255), 0);
  EXPECT_EQ(g.GetRegExpToken(1).Length, 255);
  int32_t pos = 0;
  EXPECT_TRUE(g.MatchString("x" + s255, pos));
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(g.MatchEnd(), 256);

  EXPECT_EQ(Compile(s255 + "q"), 11);
  EXPECT_EQ(Compile("(" + s255 + ")*"), 0);
  EXPECT_EQ(Compile("(" + s255 + "q)"), 11);
  // A quoted character takes one of the 255 places as well, so the "q" is number 256; the earlier
  // tokens do not count against the group.
  EXPECT_EQ(Compile("x[a](" + s255 + "\\q"), 11);
}

// ---- matching ----

struct MatchCase {
  const char* pattern;
  const char* text;
  bool found;
  // Both positions count from 1 and end is inclusive. An empty match has end = start - 1, as 1 and
  // 0 for "x*" on an empty text; 0 and 0 stands for no match.
  int32_t start;
  int32_t end;
};

TEST_F(GrepTest, MatchTable) {
  // The leftmost start wins. From there a repetition inside the pattern takes as little as it can:
  // ".*b" on "aabab" stops at the first possible "b", 1 to 3, not 5. A repetition that ends the
  // pattern takes as much as it can: "a.*" on "xabc" runs from 2 to 4.
  const MatchCase cases[] = {
      {"ab*c", "ac", true, 1, 2},
      {"ab*c", "abbbc", true, 1, 5},
      {"ab*c", "xxabbc", true, 3, 6},
      {"ab*c", "abd", false, 0, 0},
      {"[0-9]+", "ab123c", true, 3, 5},
      {"[^0-9]", "123", false, 0, 0},
      {"[^0-9]", "12a", true, 3, 3},
      {"abc$", "xxabc", true, 3, 5},
      {"abc$", "xxabcx", false, 0, 0},
      {"^abc", "abcabc", true, 1, 3},
      {"^abc", "xabc", false, 0, 0},
      {"^", "abc", true, 1, 1},
      {"^$", "", true, 1, 0},
      {"^$", "a", false, 0, 0},
      {"(ab)*x", "ababx", true, 1, 5},
      {"(ab)*x", "abax", true, 4, 4},  // "(ab)*" empty at 4
      {"(ab)(cd)*", "xabcdcd", true, 2, 7},
      {"(ab)(cd)*", "ab", true, 1, 2},
      {"(ab)+c", "xababc", true, 2, 6},
      {"a.c", "xabc", true, 2, 4},
      {"a.c", "ac", false, 0, 0},
      {"a?b", "b", true, 1, 1},
      {"a?b", "ab", true, 1, 2},
      {"xa?", "xaa", true, 1, 2},  // "?" takes one unit at most
      {".*b", "aabab", true, 1, 3},  // candidates are tried shortest first
      {"a.*", "xabc", true, 2, 4},
      {"a+", "baaa", true, 2, 4},
      {"ab+", "xabbb", true, 2, 5},
      {"[abc]", "zzc", true, 3, 3},
      {"a[bc]*d", "abcbd", true, 1, 5},
      {"[a-c]?x", "dx", true, 2, 2},
      {"\\.", "a.b", true, 2, 2},
      {"ab", "", false, 0, 0},
      {"x*", "", true, 1, 0},
      {"x*", "abc", true, 1, 3},  // a lone "x*" matches the whole text
      {"x*y", "abxxy", true, 3, 5},
      {"x*y*", "ab", true, 1, 0},
      {"b*$", "abb", true, 2, 3},
      {"[ab]+[ab]+[ab]+c", "ababc", true, 1, 5},
      {"()", "abc", true, 1, 0},
      {"a()*b", "ab", true, 1, 2},
      {"a()*b", "axb", false, 0, 0},  // a repeated empty group is not "any byte"
      {"(ab", "xab", true, 2, 3},     // an unterminated group is accepted
      {"[xy", "ay", true, 2, 2},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on \"" + c.text + "\"");
    ASSERT_EQ(Compile(c.pattern), 0);
    // -99 is no position a search could return, so a match that fails to write pos is noticed.
    int32_t pos = -99;
    EXPECT_EQ(g.MatchString(c.text, pos), c.found);
    if (c.found) {
      EXPECT_EQ(pos, c.start);
      EXPECT_EQ(g.MatchStart(), c.start);
      EXPECT_EQ(g.MatchEnd(), c.end);
    } else {
      // One TGrep serves the whole table, so this also shows that a failed search clears the end
      // left by an earlier match.
      EXPECT_EQ(g.MatchEnd(), 0);
    }
  }
}

TEST_F(GrepTest, TokenPositionsOfTheMatch) {
  ASSERT_EQ(Compile("ab*c"), 0);
  int32_t pos = 0;
  ASSERT_TRUE(g.MatchString("xabbbc", pos));
  EXPECT_EQ(g.GetRegExpToken(1).Position, 2);
  EXPECT_EQ(g.GetRegExpToken(2).Position, 3);
  EXPECT_EQ(g.GetRegExpToken(3).Position, 6);
}

TEST_F(GrepTest, SearchStartPosition) {
  struct Case {
    const char* pattern;
    const char* text;
    int32_t startPos;
    bool found;
    int32_t start;
    int32_t end;
  };
  // Positions in the results still count from the beginning of the text, not from the start
  // position: searching "abcabc" from 2 gives 4 to 6. The position just behind the text is a valid
  // start, as "b*$" from 4 on "abc" shows.
  const Case cases[] = {
      {"abc", "abcabc", 2, true, 4, 6},
      {"abc", "abcabc", 0, true, 1, 3},   // below 1 counts as 1
      {"abc", "abcabc", -5, true, 1, 3},
      {"^abc", "abcabc", 4, false, 0, 0},  // "^" is tried only at the start position
      {"^abc", "abcabc", 1, true, 1, 3},
      {"abc", "abc", 10, false, 0, 0},     // beyond the text
      {"b*$", "abc", 4, true, 4, 3},       // empty match behind the last character
      {"x*", "abc", 3, true, 1, 3},        // a lone "x*" matches the text as a whole
      {"x*", "abc", 4, false, 0, 0},
      {"x*", "", 7, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " from " + std::to_string(c.startPos));
    ASSERT_EQ(Compile(c.pattern), 0);
    g.SetSearchStartPos(c.startPos);
    int32_t pos = -99;
    EXPECT_EQ(g.MatchString(c.text, pos), c.found);
    if (c.found) {
      EXPECT_EQ(pos, c.start);
      EXPECT_EQ(g.MatchEnd(), c.end);
    }
  }
}

TEST_F(GrepTest, EmptyPatternMatchesEmptyAtTheStartPosition) {
  ASSERT_EQ(Compile(""), 0);
  EXPECT_EQ(g.TokenCount(), 0);
  int32_t pos = 0;
  EXPECT_TRUE(g.MatchString("abc", pos));
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(g.MatchEnd(), 0);
  g.SetSearchStartPos(3);
  EXPECT_TRUE(g.MatchString("abc", pos));
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(g.MatchEnd(), 2);
  // For "abc" the place behind the last character is 4, so 5 lies outside the text.
  g.SetSearchStartPos(5);
  EXPECT_FALSE(g.MatchString("abc", pos));
}

TEST_F(GrepTest, IgnoreCase) {
  g.SetIgnoreCase(true);
  const MatchCase cases[] = {
      {"ABC", "xabcx", true, 2, 4},
      {"abc", "xABCx", true, 2, 4},
      {"[A-C]+", "xbCaX", true, 2, 4},
      {"(Ab)*X", "ABabx", true, 1, 5},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    ASSERT_EQ(Compile(c.pattern), 0);
    int32_t pos = 0;
    EXPECT_EQ(g.MatchString(c.text, pos), c.found);
    EXPECT_EQ(pos, c.start);
    EXPECT_EQ(g.MatchEnd(), c.end);
  }
  // The pattern is lower-cased before codes are resolved: an escaped capital stays.
  ASSERT_EQ(Compile("\\#41"), 0);
  EXPECT_EQ(Literal(1), "A");

  // Switching the flag recompiles the stored pattern.
  g.SetStopOnError(true);
  g.SetIgnoreCase(false);
  g.SetRegExp("AB");
  int32_t pos = 0;
  EXPECT_FALSE(g.MatchString("ab", pos));
  g.SetIgnoreCase(true);
  EXPECT_EQ(Literal(1), "ab");
  EXPECT_TRUE(g.MatchString("xAB", pos));
  EXPECT_EQ(pos, 2);
}

TEST_F(GrepTest, BinaryTextAndBytesAbove127) {
  ASSERT_EQ(Compile("a.\\#FF[\\#00-\\#02]"), 0);
  // The length is given because a plain C string would end at the zero byte. Matched from 3: "a",
  // the zero byte by ".", 255 by its code, and 1 by the range 0 to 2, which ends at 6.
  const std::string text("zza\0\xFF\x01", 6);
  int32_t pos = 0;
  ASSERT_TRUE(g.MatchString(text, pos));
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(g.MatchEnd(), 6);
}

// Nested repetitions that cannot match: plain backtracking would try an
// astronomic number of splits; the search must still finish.
TEST_F(GrepTest, PathologicalBacktrackingFinishes) {
  std::string p;
  // 63 repeated tokens and the final "b" fill the limit of 64. Each "a*" can take some of the 300
  // letters, and the text has no "b" to end the search.
  for (int i = 0; i < 63; ++i) p += "a*";
  ASSERT_EQ(Compile(p + "b"), 0);
  ASSERT_EQ(g.TokenCount(), 64);
  int32_t pos = 0;
  EXPECT_FALSE(g.MatchString(std::string(300, 'a'), pos));
  EXPECT_TRUE(g.MatchString("caaab", pos));
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(g.MatchEnd(), 5);

  std::string q;
  for (int i = 0; i < 30; ++i) q += "(aa)*.?";
  ASSERT_EQ(Compile(q + "x"), 0);
  EXPECT_FALSE(g.MatchString(std::string(200, 'a'), pos));
  EXPECT_TRUE(g.MatchString(std::string(200, 'a') + "x", pos));
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(g.MatchEnd(), 201);
}

// ---- listing ----

class GrepListingTest : public orvo_test::TempDirTest {
 protected:
  GrepListingTest() { g.SetStopOnError(false); }
  TGrep g{nullptr};
};

TEST_F(GrepListingTest, OneLinePerTokenThenTheMessage) {
  const std::string file = Path("listing.txt");
  g.SetRegExp("^a[cb]*.x?(de)+[yx]$");
  ASSERT_EQ(g.ErrorCode(), 0);
  g.PrintRegExp(file);
  // Kind names are padded on the left to nine characters, the length of "taAnyByte". Sets come out
  // in byte order, so "[cb]" is listed as "bc". A repeating kind does not say what it repeats, so
  // its line adds (set), (string) or (anychar).
  EXPECT_EQ(ReadBytes(file),
            "    taBol: \r\n"
            " taNormal: a\r\n"
            "  taMult0: (set) bc\r\n"
            "taAnyByte: \r\n"
            "   taOpti: (string) x\r\n"
            "  taMult1: (string) de\r\n"
            "    taSet: xy\r\n"
            "    taEol: \r\n"
            "no errors\r\n");

  g.SetRegExp(".*");
  g.PrintRegExp(file);  // overwrites
  EXPECT_EQ(ReadBytes(file), "  taMult0: (anychar) \r\nno errors\r\n");

  g.SetRegExp("a**");
  ASSERT_EQ(g.ErrorCode(), 9);
  g.PrintRegExp(file);
  // The listing holds the token finished before the error, and its last line gives the message
  // without the component name that the exception puts in front.
  EXPECT_EQ(ReadBytes(file), "  taMult0: (string) a\r\n*, ?, + have to be applied to groups or sets only\r\n");

  g.SetRegExp("");
  g.PrintRegExp(file);
  EXPECT_EQ(ReadBytes(file), "no errors\r\n");
}

TEST_F(GrepListingTest, FileErrorsPassToTheCaller) {
  g.SetRegExp("a");
  try {
    g.PrintRegExp(Path("no_such_dir/l.txt"));
    FAIL() << "no exception";
  } catch (const rtl::EInOutError& e) {
    EXPECT_EQ(e.ErrorCode, 3);
  }
}
