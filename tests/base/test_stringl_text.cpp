/*
 * Checks the string routines of base/Orvo_stringl.h against literal results, in four groups:
 * searching, editing, cutting and sorting string lists. Search results are 1-based positions with
 * 0 for "not found", while ExtractSubString counts its fields from 0. Several routines take a bare
 * bool for case handling, and its meaning is not the same throughout, so the paired rows with true
 * and false show which way each one works. ReadLnString keeps its place in variables that the
 * caller passes to each call. The sorting tests build a list with ListOf, sort it in place and
 * read it back with Lines.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/Orvo_stringl.h"

using namespace orvo;

namespace {

// ---------------------------------------------------------------- searching

struct SearchCase {
  // Printed when a row fails, since the two numbers alone would not tell which call was wrong.
  const char* what;
  int32_t got, expected;
};

TEST(StringSearch, OccurrenceFamily) {
  // The calls run while this table is built, before the first comparison. In "ab-ab-ab" the
  // matches start at 1, 4 and 7, so the second one from position 2 on is 7. The forward search
  // resumes behind a match: "aa" in "aaaa" is found at 1 and 3, not 2. Backward, the whole match
  // must end at or before StartAt: 5 admits the match at 4, but 4 leaves only the one at 1. The
  // last argument means "ignore case" for the position routines and "case-sensitive" for the
  // counting ones.
  const SearchCase cases[] = {
      {"NumberedPos example", NumberedPos("ab", "ab-ab-ab", 2, 2, false), 7},
      {"NumberedPos first", NumberedPos("ab", "ab-ab-ab", 1, 1, false), 1},
      {"NumberedPos StartAt below 1", NumberedPos("ab", "ab-ab-ab", -4, 3, false), 7},
      {"NumberedPos too few", NumberedPos("ab", "ab-ab-ab", 2, 3, false), 0},
      {"NumberedPos Num 0", NumberedPos("ab", "ab-ab-ab", 1, 0, false), 0},
      {"NumberedPos longer SubStr", NumberedPos("abcdef", "abc", 1, 1, false), 0},
      {"NumberedPos no overlap", NumberedPos("aa", "aaaa", 1, 2, false), 3},
      {"NumberedPos case", NumberedPos("AB", "xab", 1, 1, false), 0},
      {"NumberedPos ignore case", NumberedPos("AB", "xab", 1, 1, true), 2},
      {"NumberedPos empty SubStr", NumberedPos("", "abc", 1, 1, false), 0},
      {"NumberedPosBw example", NumberedPosBw("ab", "ab-ab-ab", 8, 1, false), 7},
      {"NumberedPosBw third", NumberedPosBw("ab", "ab-ab-ab", 8, 3, false), 1},
      {"NumberedPosBw ends at StartAt", NumberedPosBw("ab", "ab-ab-ab", 5, 1, false), 4},
      {"NumberedPosBw before StartAt", NumberedPosBw("ab", "ab-ab-ab", 4, 1, false), 1},
      {"NumberedPosBw StartAt clamped", NumberedPosBw("ab", "ab-ab-ab", 99, 1, false), 7},
      {"NumberedPosBw overlapping", NumberedPosBw("aa", "aaa", 3, 1, false), 2},
      {"NumberedPosBw ignore case", NumberedPosBw("Ab", "xaB", 3, 1, true), 2},
      {"NumberedPosBw Num 0", NumberedPosBw("ab", "ab", 2, 0, false), 0},
      {"NumberedPosBw empty S", NumberedPosBw("ab", "", 1, 1, false), 0},
      {"NumberedPosBw empty SubStr", NumberedPosBw("", "abc", 3, 1, false), 0},
      {"PosLast example", PosLast("ab", "ab_ab"), 4},
      {"PosLast non-overlapping", PosLast("aa", "aaa"), 1},
      {"PosLast absent", PosLast("x", "abc"), 0},
      {"PosLast empty SubStr", PosLast("", "abc"), 0},
      {"CountStringInString", CountStringInString("aa", "aaaaa", true), 2},
      {"CountStringInString case", CountStringInString("A", "aAa", true), 1},
      {"CountStringInString no case", CountStringInString("A", "aAa", false), 3},
      {"CountStringInString empty", CountStringInString("", "abc", true), 0},
      {"CountCharInString case", CountCharInString('a', "aAba", true), 2},
      {"CountCharInString no case", CountCharInString('a', "aAba", false), 3},
      {"FindFirstNonBlank", FindFirstNonBlank("  x "), 3},
      {"FindFirstNonBlank tab is not blank", FindFirstNonBlank(" \tx"), 2},
      {"FindFirstNonBlank all blank", FindFirstNonBlank("   "), 0},
      {"FindFirstNonBlank empty", FindFirstNonBlank(""), 0},
      {"FindFirstDigit", FindFirstDigit("ab7c8"), 3},
      {"FindFirstDigit none", FindFirstDigit("abc"), 0},
  };
  for (const SearchCase& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(StringSearch, StringIxOverListKinds) {
  // With duplicates the first match counts, so "b" gives 2 and not 3.
  EXPECT_EQ(StringIx("b", {"a", "b", "b"}), 2);
  // Here true means case-sensitive, the same as leaving the flag out.
  EXPECT_EQ(StringIx("B", true, {"a", "b", "b"}), 0);
  EXPECT_EQ(StringIx("B", false, {"a", "b", "b"}), 2);
  EXPECT_EQ(StringIx("z", {"a", "b"}), 0);
  static constexpr std::array<std::string_view, 3> table = {"one", "Two", "three"};
  EXPECT_EQ(StringIx("Two", table), 2);
  EXPECT_EQ(StringIx("two", table), 0);
  EXPECT_EQ(StringIx("TWO", false, table), 2);
  // These two rows depend on the order of library tables: an entry inserted ahead of either name
  // shifts the result by one.
  EXPECT_EQ(StringIx("vaCenter", xmlVerticalAlignment), 2);
  EXPECT_EQ(StringIx("squared euclidean", false, DistModeId), 4);
  const TStrArray list = {"x", "y"};
  EXPECT_EQ(StringIx("y", list), 2);
  EXPECT_EQ(StringIx("Y", false, list), 2);
  EXPECT_EQ(StringIx("", TStrArray{}), 0);
}

TEST(StringSearch, DetectCSVDelimiter) {
  // The most frequent candidate wins: two semicolons beat one comma.
  EXPECT_EQ(DetectCSVDelimiter("a;b,c;d"), csvSemicolon);
  EXPECT_EQ(DetectCSVDelimiter("a,b;c"), csvSemicolon);  // a tie keeps the earlier entry
  EXPECT_EQ(DetectCSVDelimiter("abc"), csvUnknown);
  EXPECT_EQ(DetectCSVDelimiter("a\tb\tc d"), csvTab);
  EXPECT_EQ(DetectCSVDelimiter("a b:c:d"), csvColon);
  EXPECT_EQ(DetectCSVDelimiter("1,2,3 4"), csvComma);
  // A blank is a candidate like the others: two blanks beat one semicolon.
  EXPECT_EQ(DetectCSVDelimiter("a b c;d"), csvBlank);
  EXPECT_EQ(DetectCSVDelimiter(""), csvUnknown);
}

TEST(StringSearch, TestAllChar) {
  EXPECT_TRUE(TestAllChar("xxx", 'x'));
  EXPECT_FALSE(TestAllChar("xxy", 'x'));
  // An empty text gives false, although no character in it differs from 'x'.
  EXPECT_FALSE(TestAllChar("", 'x'));
}

// ---------------------------------------------------------------- editing

TEST(StringEdit, StripRoutinesOnAllBlankAndAllSameChar) {
  EXPECT_EQ(StripLTBlanks("   "), "");
  // Text made up only of the stripped character is where these routines differ. StripLTBlanks and
  // StripLeadingChars return an empty string, but StripLeadingBlanks, StripTrailingBlanks and
  // StripTrailingChars leave one character, so a caller cannot rely on an empty result to detect
  // blank input.
  EXPECT_EQ(StripLeadingBlanks("   "), " ");
  EXPECT_EQ(StripTrailingBlanks("   "), " ");
  EXPECT_EQ(StripLeadingChars('x', "xxx"), "");
  EXPECT_EQ(StripTrailingChars('x', "xxx"), "x");
  for (const char* s : {"xxx", ""}) {
    EXPECT_EQ(StripLTBlanks(s), s);
    EXPECT_EQ(StripLeadingBlanks(s), s);
    EXPECT_EQ(StripTrailingBlanks(s), s);
  }
  EXPECT_EQ(StripLeadingChars(' ', "   "), "");
  EXPECT_EQ(StripTrailingChars(' ', "   "), " ");
  // A tab does not count as a blank, so the outer tabs shield the spaces behind them and nothing
  // is removed.
  EXPECT_EQ(StripLTBlanks("\t a b \t"), "\t a b \t");
  EXPECT_EQ(StripLTBlanks("  a b  "), "a b");
  EXPECT_EQ(StripLeadingBlanks("  ab "), "ab ");
  EXPECT_EQ(StripTrailingBlanks(" ab  "), " ab");
}

TEST(StringEdit, ReplaceAndRemove) {
  EXPECT_EQ(ReplaceCharInString("a.b.c", '.', ','), "a,b,c");
  // The search has to go on behind the inserted text; looking at it again would find "a" forever.
  EXPECT_EQ(ReplaceStringInString("aa", "a", "aa", false), "aaaa");  // New contains Old
  EXPECT_EQ(ReplaceStringInString("abcabc", "bc", "X", false), "aXaX");
  // The last flag is "ignore case": with false only the small x is replaced, with true the capital
  // X as well.
  EXPECT_EQ(ReplaceStringInString("aXbxc", "x", "Yx", false), "aXbYxc");
  EXPECT_EQ(ReplaceStringInString("aXbxc", "x", "Yx", true), "aYxbYxc");
  EXPECT_EQ(ReplaceStringInString("abc", "", "X", false), "abc");
  EXPECT_EQ(RemoveCharInString("a-b--c", '-'), "abc");
  // Each run shrinks to one character, also at the end of the text, where one blank stays.
  EXPECT_EQ(RemoveMultiChars("a  b   c ", ' '), "a b c ");
  EXPECT_EQ(RemoveMultiChars("--", '-'), "-");
  // The explicit length keeps the embedded zero byte, where a plain literal would end. Tab, zero
  // and 0x1F are removed, but 0x7F stays.
  EXPECT_EQ(RemoveControlChars(std::string("a\tb\0c\x1f\x7f", 7)), "abc\x7f");
  EXPECT_EQ(ReplaceControlChars(std::string("a\tb\0c", 5), ' '), "a b c");
}

TEST(StringEdit, EnsureAndPad) {
  EXPECT_EQ(EnsureTrailingBkSlash("C:\\dir"), "C:\\dir\\");
  EXPECT_EQ(EnsureTrailingBkSlash("C:\\dir\\"), "C:\\dir\\");
  // Empty input stays empty in the three Ensure routines; the character is not added to nothing.
  EXPECT_EQ(EnsureTrailingBkSlash(""), "");
  EXPECT_EQ(EnsureTrailingChar(';', "a"), "a;");
  EXPECT_EQ(EnsureTrailingChar(';', "a;"), "a;");
  EXPECT_EQ(EnsureTrailingChar(';', ""), "");
  EXPECT_EQ(EnsureLeadingChar('$', "1F"), "$1F");
  EXPECT_EQ(EnsureLeadingChar('$', "$1F"), "$1F");
  EXPECT_EQ(EnsureLeadingChar('$', ""), "");
  EXPECT_EQ(ReverseString("abc"), "cba");
  EXPECT_EQ(MultiChar('x', 3), "xxx");
  // The count is clamped to 1..255, so the result is never empty and 1000 yields 255 characters.
  EXPECT_EQ(MultiChar('x', 0), "x");
  EXPECT_EQ(MultiChar('x', -7), "x");
  EXPECT_EQ(MultiChar('x', 1000), std::string(255, 'x'));
  EXPECT_EQ(LeftString("ab", 4), "ab  ");
  EXPECT_EQ(LeftString("abcdef", 3), "abc");
  EXPECT_EQ(RightString("ab", 4), "  ab");
  // Text that is too long keeps its left part even here; only the padding side differs from
  // LeftString.
  EXPECT_EQ(RightString("abcdef", 3), "abc");
  // An odd number of padding blanks puts the extra one on the right: three blanks split into one
  // and two.
  EXPECT_EQ(CenterString("ab", 5), " ab  ");
  EXPECT_EQ(CenterString("abcdef", 3), "abc");
  // The length includes the two dots, so 4 leaves room for two letters. Below 2 the dots are still
  // returned whole, and the result is then longer than asked for.
  EXPECT_EQ(AbbrevString("abcdef", 4), "ab..");
  EXPECT_EQ(AbbrevString("abcdef", 6), "abcdef");
  EXPECT_EQ(AbbrevString("abcdef", 2), "..");
  EXPECT_EQ(AbbrevString("abcdef", 1), "..");
  EXPECT_EQ(AbbrevString("abcdef", -3), "..");
  // The blanks around the number go first, then padding moves the decimal point to column 4: "3.5"
  // has its point in column 2 and gets two blanks. In the last row the point is already beyond the
  // requested column, so no padding is added.
  EXPECT_EQ(SortableNumericString(" 3.5", '.', 4), "  3.5");
  EXPECT_EQ(SortableNumericString("12", '.', 4), "    12");
  EXPECT_EQ(SortableNumericString(" 1234.5 ", '.', 2), "1234.5");
}

TEST(StringEdit, ConvertToTabs) {
  // A run of two or more blanks becomes a single tab, while a lone blank, as in "c d", is kept.
  EXPECT_EQ(ConvertToTabs("a  b    c d", false, false), "a\tb\tc d");
  EXPECT_EQ(ConvertToTabs("x: 1", false, false), "x: 1");
  // With the first flag set, a blank that follows a colon turns into a tab; without a blank the
  // colon stays as it is.
  EXPECT_EQ(ConvertToTabs("x: 1", true, false), "x:\t1");
  EXPECT_EQ(ConvertToTabs("x:1", true, false), "x:1");
  EXPECT_EQ(ConvertToTabs("5 +/- 2", false, false), "5 +/- 2");
  // The second flag puts a tab before "+/-" and drops the blank behind it.
  EXPECT_EQ(ConvertToTabs("5 +/- 2", false, true), "5\t+/-2");
}

TEST(StringEdit, ProcessHexChars) {
  EXPECT_EQ(ProcessHexChars("A\\#41\\\\B"), "AA\\B");
  // The doubled backslash is consumed first and yields one backslash, so the "#41" behind it is
  // plain text and not an escape.
  EXPECT_EQ(ProcessHexChars("\\\\#41"), "\\#41");
  // Characters that are not hex digits are still consumed and give a zero byte. An escape cut
  // short by the end of the text uses the digits it has: "\#4" gives 0x04 and "\#" gives 0.
  EXPECT_EQ(ProcessHexChars("\\#zz"), std::string(1, '\0'));
  EXPECT_EQ(ProcessHexChars("ab\\#4"), std::string("ab\x04"));
  EXPECT_EQ(ProcessHexChars("ab\\#"), std::string("ab\0", 3));
  EXPECT_EQ(ProcessHexChars("\\#e9x"), "\xE9x");
  EXPECT_EQ(ProcessHexChars("a\\b\\"), "a\\b\\");
}

// ---------------------------------------------------------------- cutting

TEST(StringCut, TriggersAndSplit) {
  EXPECT_EQ(ExtractAfterTrigger("key = value ", "=", true), "value");
  EXPECT_EQ(ExtractAfterTrigger("key = value ", "=", false), " value ");
  // A missing trigger and an empty one both give an empty string, not the whole text; the same
  // holds for ExtractBeforeTrigger.
  EXPECT_EQ(ExtractAfterTrigger("key", "=", false), "");
  EXPECT_EQ(ExtractAfterTrigger("key", "", false), "");
  EXPECT_EQ(ExtractBeforeTrigger("key = value", "=", true), "key");
  EXPECT_EQ(ExtractBeforeTrigger("key", "=", false), "");
  EXPECT_EQ(ExtractBeforeTrigger("key", "", false), "");

  // The start values "L" and "R" reveal whether SplitString writes to its outputs: a delimiter
  // that is absent or empty must leave them alone.
  std::string left = "L", right = "R";
  SplitString("a b", ";", false, left, right);
  EXPECT_EQ(left, "L");
  EXPECT_EQ(right, "R");
  SplitString("a;b", "", false, left, right);
  EXPECT_EQ(left, "L");
  // The split is at the first delimiter only, so the second semicolon stays in the right part.
  SplitString(" a ; b;c", ";", true, left, right);
  EXPECT_EQ(left, "a");
  EXPECT_EQ(right, "b;c");
}

TEST(StringCut, ExtractSubString) {
  EXPECT_EQ(ExtractSubString("a;bb;c", 1, ";"), "bb");
  EXPECT_EQ(ExtractSubString("a;bb;c", 0, ";"), "a");
  EXPECT_EQ(ExtractSubString("a;bb;c", 2, ";"), "c");
  EXPECT_EQ(ExtractSubString("a;bb;c", 3, ";"), "");
  EXPECT_EQ(ExtractSubString("a;bb;c", -1, ";"), "");
  // Two adjacent separators enclose an empty field that still counts, so "c" has index 2.
  EXPECT_EQ(ExtractSubString("a;;c", 1, ";"), "");
  EXPECT_EQ(ExtractSubString("a;;c", 2, ";"), "c");
  EXPECT_EQ(ExtractSubString("a;", 1, ";"), "");
  EXPECT_EQ(ExtractSubString(";a", 0, ";"), "");
  EXPECT_EQ(ExtractSubString("aXYbXYc", 1, "XY"), "b");
  EXPECT_EQ(ExtractSubString("aXYbXYc", 1, "xy"), "");  // separators match case-sensitively
  // An empty separator gives an empty string even for index 0, whereas Tokenize returns the whole
  // text as one part.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(ExtractSubString("a;b", i, ""), "") << i;
}

TEST(StringCut, Tokenize) {
  // The old entry must be gone after the call, which shows that Tokenize replaces the contents and
  // does not append.
  TOpenStringArray parts = {"stale"};
  EXPECT_EQ(Tokenize("a,,b", ",", parts), 3);
  EXPECT_EQ(parts, (TOpenStringArray{"a", "", "b"}));
  EXPECT_EQ(Tokenize("abc", ",", parts), 1);
  EXPECT_EQ(parts, (TOpenStringArray{"abc"}));
  EXPECT_EQ(Tokenize("a,b", "", parts), 1);
  EXPECT_EQ(parts, (TOpenStringArray{"a,b"}));
  // The delimiter is matched as a whole string, and one at the very end produces a last empty
  // part.
  EXPECT_EQ(Tokenize("a<>b<>", "<>", parts), 3);
  EXPECT_EQ(parts, (TOpenStringArray{"a", "b", ""}));

  // 1500 delimiters: 999 empty parts, then the unsplit rest of 501 delimiters.
  EXPECT_EQ(Tokenize(std::string(1500, ','), ",", parts), 1000);
  // ASSERT ends the test here on a wrong size, before parts[998] and parts[999] are read.
  ASSERT_EQ(parts.size(), 1000u);
  EXPECT_EQ(parts[998], "");
  EXPECT_EQ(parts[999], std::string(501, ','));
}

struct ReadCase {
  // Selects which characters end a line; the cases below show the effect of 0 to 5 on one text.
  int32_t mode;
  std::vector<std::string> lines;
};

TEST(StringCut, ReadLnStringModes) {
  // LF, CR, CR LF and LF CR, then a tab and e-acute.
  const std::string text = "a\nb\rc\r\nd\n\re\tf\xE9";
  // Mode 0 ends lines at LF, 1 at CR, 2 at either character, 3 at LF CR, 4 at CR LF, and 5 not at
  // all. Control characters that do not end a line are dropped, the tab included, so "b\rc" reads
  // as "bc" in mode 0. Mode 2 sees two line ends in CR LF and so returns an empty line between
  // them.
  const ReadCase cases[] = {
      {0, {"a", "bc", "d", "ef\xE9"}},
      {1, {"ab", "c", "d", "ef\xE9"}},
      {2, {"a", "b", "c", "", "d", "", "ef\xE9"}},
      {3, {"abcd", "ef\xE9"}},
      {4, {"abc", "def\xE9"}},
      {5, {"abcdef\xE9"}},
  };
  for (const ReadCase& c : cases) {
    std::vector<std::string> lines;
    int32_t pos = 1;
    bool eos = false;
    // The guard stops after 20 calls, so a reader that never sets eos fails the test and does not
    // hang it.
    for (int guard = 0; !eos && guard < 20; ++guard) lines.push_back(ReadLnString(text, pos, eos, c.mode));
    EXPECT_EQ(lines, c.lines) << "mode " << c.mode;
    EXPECT_EQ(pos, static_cast<int32_t>(text.size()) + 1) << "mode " << c.mode;
  }
}

TEST(StringCut, ReadLnStringPositions) {
  const std::string text = "ab\r\ncd";
  int32_t pos = 1;
  // Starts as true to show that the call itself resets the flag.
  bool eos = true;
  EXPECT_EQ(ReadLnString(text, pos, eos, 4), "ab");
  EXPECT_FALSE(eos);
  // The text takes positions 1 and 2 and CR LF takes 3 and 4, so the next line starts at 5.
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(ReadLnString(text, pos, eos, 4), "cd");
  EXPECT_TRUE(eos);

  // A line end at the very end leaves EndOfString false; the next call gives "" and sets it.
  pos = 1;
  EXPECT_EQ(ReadLnString("x\n", pos, eos, 0), "x");
  EXPECT_FALSE(eos);
  EXPECT_EQ(ReadLnString("x\n", pos, eos, 0), "");
  EXPECT_TRUE(eos);

  // A start below 1 is treated as 1, while one beyond the end returns nothing and is left
  // unchanged.
  pos = -3;
  EXPECT_EQ(ReadLnString("xy", pos, eos, 0), "xy");
  EXPECT_EQ(pos, 3);
  pos = 10;
  EXPECT_EQ(ReadLnString("xy", pos, eos, 0), "");
  EXPECT_TRUE(eos);
  EXPECT_EQ(pos, 10);
}

// ---------------------------------------------------------------- sorting lists

std::vector<std::string> Lines(const rtl::TStringList& list) {
  std::vector<std::string> r;
  for (int32_t i = 0; i < list.Count(); ++i) r.push_back(list.Strings(i));
  return r;
}

rtl::TStringList ListOf(const std::vector<std::string>& lines) {
  rtl::TStringList list;
  for (const std::string& s : lines) list.Add(s);
  return list;
}

TEST(SortStringList, NumericAndTextKeys) {
  rtl::TStringList list = ListOf({"b;2", "a;10", "c;1"});
  // As numbers the keys order as 1, 2, 10. The same lines sorted as text further down give 1, 10,
  // 2.
  EXPECT_EQ(SortStringList(list, ";", 1, 1, false, true), 0);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"c;1", "b;2", "a;10"}));
  list = ListOf({"b;2", "a;10", "c;1"});
  EXPECT_EQ(SortStringList(list, ";", 1, 1, false, false), 0);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"c;1", "a;10", "b;2"}));
}

TEST(SortStringList, ColumnsOffsetsAndCase) {
  rtl::TStringList list = ListOf({"x;b;3", "y;a;1", "z;c;2"});
  EXPECT_EQ(SortStringList(list, ";", -1, 1, false, false), 0);  // behind the last delimiter
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"y;a;1", "z;c;2", "x;b;3"}));
  // The key runs from the delimiter to the end of the line, so "a;1", "b;3" and "c;2" are compared
  // here.
  EXPECT_EQ(SortStringList(list, ";", 1, 1, false, false), 0);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"y;a;1", "x;b;3", "z;c;2"}));
  // The offset counts from 1 at the first character behind the delimiter: in "b;3" offset 3 is the
  // digit.
  EXPECT_EQ(SortStringList(list, ";", 1, 3, false, false), 0);  // key starts at the third field
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"y;a;1", "z;c;2", "x;b;3"}));

  // IgnoreCase applies to finding the delimiter: "x" also matches the capital X, which leaves the
  // keys "b" and "a".
  list = ListOf({"pXb", "qxa"});
  EXPECT_EQ(SortStringList(list, "x", 1, 1, true, false), 0);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"qxa", "pXb"}));
  // Keys compare case-sensitively even with IgnoreCase.
  list = ListOf({"1;b", "2;B"});
  EXPECT_EQ(SortStringList(list, ";", 1, 1, true, false), 0);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"2;B", "1;b"}));
}

TEST(SortStringList, FailureCodesKeepTheOrder) {
  const std::vector<std::string> lines = {"c;3", "b;2", "a;1"};
  // The lines are in descending order, so even a partial sort would show up. The list is refilled
  // before each call to keep the cases independent.
  rtl::TStringList list = ListOf(lines);
  EXPECT_EQ(SortStringList(list, ";", 0, 1, false, false), -3);
  EXPECT_EQ(Lines(list), lines);
  list = ListOf({"c;3", "b2", "a;1"});
  EXPECT_EQ(SortStringList(list, ";", 1, 1, false, false), -1);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"c;3", "b2", "a;1"}));
  list = ListOf(lines);
  EXPECT_EQ(SortStringList(list, ";", 1, 5, false, false), -2);  // key beyond the line
  EXPECT_EQ(Lines(list), lines);
  list = ListOf(lines);
  EXPECT_EQ(SortStringList(list, ";", 1, -1, false, false), -2);  // nothing before the key
  EXPECT_EQ(Lines(list), lines);
  list = ListOf(lines);
  EXPECT_EQ(SortStringList(list, "", 1, 1, false, false), -1);
  EXPECT_EQ(Lines(list), lines);
  list = ListOf(lines);
  // INT32_MIN has no positive counterpart in int32_t, so turning it into a count from the end must
  // not use a plain negation.
  EXPECT_EQ(SortStringList(list, ";", INT32_MIN, 1, false, false), -1);
  EXPECT_EQ(Lines(list), lines);
}

TEST(SortStringList, ManyLinesWithOneBadLine) {
  std::vector<std::string> lines;
  // 7919 shares no factor with 1000, so the keys are the numbers 0 to 999, each once, in scrambled
  // order.
  for (int i = 0; i < 1000; ++i) lines.push_back("row" + std::to_string(i) + ";" + std::to_string((i * 7919) % 1000));
  const std::string good = lines[613];
  lines[613] = "no delimiter here";
  rtl::TStringList list = ListOf(lines);
  // One bad line in the middle must leave the other 999 in place too, so the keys cannot be
  // written back before all of them are known to be valid.
  EXPECT_EQ(SortStringList(list, ";", 1, 1, false, true), -1);
  EXPECT_EQ(Lines(list), lines);

  lines[613] = good;
  list = ListOf(lines);
  EXPECT_EQ(SortStringList(list, ";", 1, 1, false, true), 0);
  ASSERT_EQ(list.Count(), 1000);
  // As each key occurs once, line i must end up with key i; sorting as text would put 10 ahead of
  // 2.
  for (int32_t i = 0; i < 1000; ++i) EXPECT_EQ(ExtractAfterTrigger(list.Strings(i), ";", false), std::to_string(i));
}

}  // namespace
