/*
 * Checks byte-string helpers: character classes, word extraction, case and umlaut conversion,
 * code-page conversion and a seeded byte scrambler. Several tests send a string of all 256 byte
 * values through a helper and compare the result with a separately built expectation, so a change
 * to a single byte shows up. The scrambler's tables are global state that InitScramble replaces,
 * so the start-up permutation is captured during static initialization, and the scrambler tests
 * seed before they compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/Orvo_startup_internal.h"
#include "base/Orvo_stringl.h"
#include "platform/rtl_math.h"

using namespace orvo;

namespace {

// Byte i stands at index i, so for a bytewise conversion the result at index c is the image of c,
// and one call reads out the whole mapping.
std::string AllBytes() {
  std::string s(256, '\0');
  for (int i = 0; i < 256; ++i) s[static_cast<size_t>(i)] = static_cast<char>(i);
  return s;
}

// The permutation in force when the library had started, taken before any
// test reseeds it.
const std::string g_startupForward = Scramble(AllBytes());

// Takes codes as ints so that NUL and values above 127 can be listed plainly; a literal would end
// at a NUL or let a hex escape swallow the next character.
std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

// ---------------------------------------------------------------- character tests

TEST(CharClasses, WordSepsHoldsExactlyTheSeparators) {
  // Must be built in ascending order, because the vector comparison depends on order and the
  // members are collected from 0 upwards. The sum is 7 + 9 + 5 + 3 + 2 = 26.
  std::vector<int> expected = {0, 10, 13, 32, 34, 35, 37};
  for (int c = 39; c <= 47; ++c) expected.push_back(c);
  for (int c = 58; c <= 62; ++c) expected.push_back(c);
  for (int c = 91; c <= 93; ++c) expected.push_back(c);
  expected.push_back(123);
  expected.push_back(125);
  ASSERT_EQ(expected.size(), 26u);
  std::vector<int> members;
  for (int c = 0; c < 256; ++c)
    if (WordSeps.Contains(static_cast<char>(c))) members.push_back(c);
  EXPECT_EQ(members, expected);
  EXPECT_EQ(WordSeps.Count(), 26);
}

TEST(CharClasses, SingleCharacterTests) {
  EXPECT_TRUE(IsDigit('0'));
  EXPECT_FALSE(IsDigit('a'));
  EXPECT_TRUE(IsLetter('z'));
  EXPECT_FALSE(IsLetter('\xE9'));
  EXPECT_TRUE(IsDigitLetter('7'));
  EXPECT_FALSE(IsDigitLetter('_'));
  EXPECT_TRUE(IsHexChar('F'));
  EXPECT_FALSE(IsHexChar('g'));
  // The count of 7 together with the seven listed codes proves that no other byte passes as an
  // umlaut.
  int umlauts = 0;
  for (int c = 0; c < 256; ++c) umlauts += IsUmlaut(static_cast<char>(c)) ? 1 : 0;
  EXPECT_EQ(umlauts, 7);
  for (int c : {228, 246, 252, 196, 214, 220, 223}) EXPECT_TRUE(IsUmlaut(static_cast<char>(c))) << c;
  // An empty string passes both tests, so callers that need at least one digit must check the
  // length themselves.
  EXPECT_TRUE(IsAllHex(""));
  EXPECT_TRUE(IsAllDec(""));
  EXPECT_TRUE(IsAllHex("09afAF"));
  EXPECT_FALSE(IsAllHex("0x1"));
  EXPECT_FALSE(IsAllDec("12a"));
}

TEST(CharClasses, StringContainsWithMacros) {
  // StringContains asks whether at least one character is in the list, StringContainsOtherThan
  // whether at least one is outside it. Names such as "//uc" in the list stand for whole classes.
  EXPECT_FALSE(StringContains("abc", "//uc"));
  EXPECT_TRUE(StringContains("abC", "//uc"));
  EXPECT_FALSE(StringContainsOtherThan("123", "//dig"));
  EXPECT_TRUE(StringContainsOtherThan("12a", "//dig"));
  EXPECT_TRUE(StringContains("A1", "//dig"));
  EXPECT_FALSE(StringContains("ABC", "//lc"));
  EXPECT_TRUE(StringContains("ABc", "//lc"));
  // The explicit length brings the NUL into the string; built from the bare literal it would end
  // after "a".
  EXPECT_TRUE(StringContains(std::string("a\0b", 3), "//31dwn"));
  EXPECT_TRUE(StringContains("a\tb", "//31dwn"));
  EXPECT_FALSE(StringContains("ab ", "//31dwn"));
  EXPECT_TRUE(StringContains("caf\xE9", "//128up"));
  EXPECT_FALSE(StringContains("cafe\x7f", "//128up"));
  EXPECT_FALSE(StringContainsOtherThan("\xE9\xFF\x80", "//128up"));
  EXPECT_FALSE(StringContainsOtherThan("aZ09", "//lc//uc//dig"));
  EXPECT_TRUE(StringContainsOtherThan("aZ-09", "//lc//uc//dig"));
  EXPECT_FALSE(StringContainsOtherThan("aZ-09", "-//lc//uc//dig"));
  // A NUL in the list itself is a character like any other.
  EXPECT_TRUE(StringContains(std::string("x\0", 2), std::string("\0", 1)));
  EXPECT_FALSE(StringContains("x", std::string("\0", 1)));
  EXPECT_TRUE(StringContains("/", "///dig"));    // the first "/" is a plain character
  EXPECT_TRUE(StringContains("d", "//di"));     // not a macro: plain characters
  EXPECT_FALSE(StringContains("", "//dig"));
  EXPECT_FALSE(StringContainsOtherThan("", ""));
}

TEST(CharClasses, IsAbbreviation) {
  // The results fit a rule of more than half capitals: "ABc" passes with 2 of 3, while "AbCd" and
  // "AB12" fail with 2 of 4. A lone "A" fails although it is all capitals.
  const struct {
    const char* s;
    bool expected;
  } cases[] = {{"ABCD", true}, {"AbCd", false}, {"ABC2", true}, {"ABc", true}, {"A", false},
               {"NATO", true}, {"NaTo", false}, {"USA2", true},  {"", false},   {"AB12", false}};
  for (const auto& c : cases) EXPECT_EQ(IsAbbreviation(c.s), c.expected) << c.s;
}

// ---------------------------------------------------------------- words

TEST(Words, CountWords) {
  // A word counts only once a separator closes it, so "two" without the full stop is missed.
  // One-letter words do not count, which gives 0 for "a b.".
  EXPECT_EQ(CountWords("one two."), 2);
  EXPECT_EQ(CountWords("one two"), 1);
  EXPECT_EQ(CountWords("a b."), 0);
  EXPECT_EQ(CountWords(""), 0);
  EXPECT_EQ(CountWords("one\ttwo."), 1);  // tab is no separator
  EXPECT_EQ(CountWords("hi! yo? "), 2);   // nor are "!" and "?"
  EXPECT_EQ(CountWords(std::string("ab\0cd\0", 6)), 2);
  EXPECT_EQ(CountControlChars(std::string("a\0b\tc\x1f\x20", 7)), 3);
}

TEST(Words, ExtractWordFromString) {
  int32_t start = -1, end = -1;
  // Positions are 1-based and inclusive: in "red, green" the comma is 4, the blank 5 and "green"
  // runs from 6 to 10.
  EXPECT_EQ(ExtractWordFromString("red, green", 7, start, end), "green");
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 10);
  EXPECT_EQ(ExtractWordFromString("red, green", 2, start, end), "red");
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 3);
  // On a separator the result is that separator itself, with start and end both on it.
  EXPECT_EQ(ExtractWordFromString("red, green", 4, start, end), ",");
  EXPECT_EQ(start, 4);
  EXPECT_EQ(end, 4);
  EXPECT_EQ(ExtractWordFromString("red, green", 0, start, end), "");
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
  // Presetting 9 proves that a position past the end writes zeros instead of leaving the old
  // values.
  start = end = 9;
  EXPECT_EQ(ExtractWordFromString("red, green", 11, start, end), "");
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(ExtractWordFromString("red, green", 10), "green");
  EXPECT_EQ(ExtractWordFromString("", 1), "");
}

// ---------------------------------------------------------------- case and transliteration

TEST(Conversions, CapitalizeString) {
  // An apostrophe, a hyphen or a blank starts a new word, but a digit does not, so "2nd" keeps its
  // small n.
  EXPECT_EQ(CapitalizeString("o'neil-smith 2nd"), "O'Neil-Smith 2nd");
  EXPECT_EQ(CapitalizeString("ABC def"), "ABC Def");
  // Here a tab does start a new word, unlike in CountWords.
  EXPECT_EQ(CapitalizeString("a\tb"), "A\tB");
  EXPECT_EQ(CapitalizeString("\xE9t\xE9 x"), "\xE9t\xE9 X");
}

TEST(Conversions, ChangeCase) {
  EXPECT_EQ(ChangeCase("aB\xE4\xC4\xDF\xFF\x9F\xB5 1"), "Ab\xC4\xE4\xDF\x9F\xFF\xB5 1");
  const std::string all = AllBytes();
  // The conversion swaps pairs, so applying it twice must restore the input.
  EXPECT_EQ(ChangeCase(ChangeCase(all)), all);
}

TEST(Conversions, ChangeCaseSwapsExactlyTheWindows1252Pairs) {
  // Upper/lower pairs of Windows-1252; every other byte maps to itself.
  std::vector<int> partner(256);
  for (int c = 0; c < 256; ++c) partner[static_cast<size_t>(c)] = c;
  const auto pair = [&](int upper, int lower) {
    partner[static_cast<size_t>(upper)] = lower;
    partner[static_cast<size_t>(lower)] = upper;
  };
  for (int c = 0x41; c <= 0x5A; ++c) pair(c, c + 0x20);
  pair(0x8A, 0x9A);
  pair(0x8C, 0x9C);
  pair(0x8E, 0x9E);
  pair(0x9F, 0xFF);
  // The ranges leave out 0xD7 with 0xF7, which are signs and not letters, and stop at 0xDE because
  // 0xDF has no partner here and 0xFF already belongs to 0x9F.
  for (int c = 0xC0; c <= 0xD6; ++c) pair(c, c + 0x20);
  for (int c = 0xD8; c <= 0xDE; ++c) pair(c, c + 0x20);
  const std::string swapped = ChangeCase(AllBytes());
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(static_cast<unsigned char>(swapped[static_cast<size_t>(c)]), partner[static_cast<size_t>(c)]) << c;
}

TEST(Conversions, EqualAnsiStrings) {
  EXPECT_TRUE(EqualAnsiStrings("\xC4\xD6\xDC\x8A", "\xE4\xF6\xFC\x9A"));  // ÄÖÜŠ, äöüš
  EXPECT_FALSE(EqualAnsiStrings("\xDF", "SS"));
  EXPECT_TRUE(EqualAnsiStrings("Abc", "aBC"));
  EXPECT_FALSE(EqualAnsiStrings("abc", "abd"));
  EXPECT_FALSE(EqualAnsiStrings("\xD7", "\xF7"));  // multiplication and division signs are no pair
}

TEST(Conversions, ExpandDiphthongs) {
  // A capital umlaut gives a small second letter only before a plain small letter: "Oel", but "OE"
  // at the end of the text and "OEae" before another umlaut.
  EXPECT_EQ(ExpandDiphthongs("\xD6l"), "Oel");
  EXPECT_EQ(ExpandDiphthongs("\xD6"), "OE");
  EXPECT_EQ(ExpandDiphthongs("\xD6\xE4"), "OEae");
  EXPECT_EQ(ExpandDiphthongs("\xB5m"), "um");
  // The literal is split after \xDF because the following "e" would otherwise be read as part of
  // the hex escape.
  EXPECT_EQ(ExpandDiphthongs("Stra\xDF" "e \xFC\xC4X\xDCz"), "Strasse ueAEXUez");
}

TEST(Conversions, ReduceToSafeSets) {
  EXPECT_EQ(ReduceStringToAZ09("a-b_\xE9Z9"), "a_b__Z9");
  EXPECT_EQ(ReduceStringToFN83CompliantChars("a b*c"), "a_b_c");
  EXPECT_EQ(ReduceStringToFN83CompliantChars("!#()-.@^_`{}~"), "!#()-.@^_`{}~");
  // Replacement is one for one, so the 16 refused bytes give 16 underscores and the length stays
  // the same.
  EXPECT_EQ(ReduceStringToFN83CompliantChars("\"*+,/:;<=>?[\\]|\xE9"), std::string(16, '_'));
}

// ---------------------------------------------------------------- code pages

TEST(CodePages, GermanLettersToOem) {
  EXPECT_EQ(OEMString("\xC4\xD6\xDC\xE4\xF6\xFC\xDF"), Bytes({0x8E, 0x99, 0x9A, 0x84, 0x94, 0x81, 0xE1}));
  EXPECT_EQ(WinAnsiString(Bytes({0x8E, 0x99, 0x9A, 0x84, 0x94, 0x81, 0xE1})), "\xC4\xD6\xDC\xE4\xF6\xFC\xDF");
}

TEST(CodePages, RoundTripsAndMissingCharacters) {
  std::string latin;
  for (int c = 0xA0; c <= 0xFF; ++c) latin += static_cast<char>(c);
  EXPECT_EQ(WinAnsiString(OEMString(latin)), latin);
  EXPECT_EQ(WinAnsiString("\xC4"), "?");   // a box-drawing character of the OEM page
  EXPECT_EQ(OEMString("\x80"), "?");       // the euro sign has no OEM counterpart
  EXPECT_EQ(OEMString("\x83"), "\x9F");    // f-hook exists in both
  int ansiMissing = 0, oemMissing = 0;
  for (int c = 128; c < 256; ++c) {
    ansiMissing += OEMString(std::string(1, static_cast<char>(c))) == "?" ? 1 : 0;
    oemMissing += WinAnsiString(std::string(1, static_cast<char>(c))) == "?" ? 1 : 0;
  }
  // Of the 128 upper bytes 97 have a counterpart: the 96 from 0xA0 to 0xFF and the f-hook. That
  // leaves 31 in either direction.
  EXPECT_EQ(ansiMissing, 31);
  EXPECT_EQ(oemMissing, 31);
  const std::string ascii = AllBytes().substr(0, 128);
  EXPECT_EQ(OEMString(ascii), ascii);
  EXPECT_EQ(WinAnsiString(ascii), ascii);
  // Long texts with NUL bytes convert whole.
  std::string text(300, '\xE4');
  text[150] = '\0';
  const std::string oem = OEMString(text);
  ASSERT_EQ(oem.size(), 300u);
  EXPECT_EQ(oem[150], '\0');
  EXPECT_EQ(oem[299], '\x84');
  EXPECT_EQ(WinAnsiString(oem), text);
}

// ---------------------------------------------------------------- scrambler

TEST(Scrambler, StartUpUsesTheBuiltInSeed) {
  InitScramble(detail::BuiltInScrambleSeed());
  EXPECT_EQ(Scramble(AllBytes()), g_startupForward);
}

TEST(Scrambler, PinnedDrawOrder) {
  InitScramble(12345);
  // Pins the tables for one seed and the generator state left behind. A different number or order
  // of random draws would change them, and text scrambled earlier could no longer be restored.
  EXPECT_EQ(Scramble(Bytes({1, 2, 3, 4})), Bytes({99, 74, 21, 142}));
  EXPECT_EQ(static_cast<uint32_t>(rtl::RandSeed), 0xE7FDCF6Eu);
}

TEST(Scrambler, EveryByteRoundTrips) {
  for (int32_t seed : {12345, 0, -1, 0x2A5C7E91}) {
    InitScramble(seed);
    const std::string all = AllBytes();
    const std::string forward = Scramble(all);
    ASSERT_EQ(forward.size(), 256u);
    // NUL maps to itself under all four seeds, so the permutation really moves only the other 255
    // values.
    EXPECT_EQ(forward[0], '\0') << seed;
    std::string sorted = forward;
    // Compares as unsigned because plain char may be signed, which would sort 128 to 255 before 0
    // and break the comparison with the ascending string.
    std::sort(sorted.begin(), sorted.end(), [](char a, char b) {
      return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
    });
    EXPECT_EQ(sorted, all) << seed;  // a permutation
    EXPECT_EQ(DeScramble(forward), all) << seed;
    EXPECT_EQ(DeScramble(Scramble("Hello, world")), "Hello, world") << seed;
  }
}

TEST(Scrambler, SameSeedSameTables) {
  InitScramble(777);
  const std::string first = Scramble(AllBytes());
  InitScramble(778);
  EXPECT_NE(Scramble(AllBytes()), first);
  // Going back to 777 after 778 shows that the tables are rebuilt from the seed alone and not
  // shuffled on from the previous ones.
  InitScramble(777);
  EXPECT_EQ(Scramble(AllBytes()), first);
}

}  // namespace
