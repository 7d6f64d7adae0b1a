/*
 * Checks the language tables and the HTML entity table by reading entries directly and comparing
 * them with literal bytes. A language table takes the language as its first index and a month,
 * weekday, number or second language as its second. Some tests pin single entries, while others
 * check rules across whole rows, such as size limits, placeholders and the result of an index
 * outside the bounds. The tests only read the tables, so they can run in any order. Text is
 * compared byte for byte, so a changed table entry may need the same change here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "base/Orvo_orvobase.h"

// Accented letters are Windows-1252 bytes; octal escapes where a letter
// a-f follows (a hex escape would swallow it).
namespace {

using namespace orvo;

// The enumerators must have the values 0 to 4 in this order, because Iso639 uses them directly as
// indexes into its own five-element arrays.
constexpr TLanguage kLanguages[] = {lgUnknown, lgEnglish, lgGerman, lgFrench, lgSpanish};

// Builds a placeholder from a letter and two decimal digits: 'M' and 7 give "M07", 'M' and 12 give
// "M12". It holds for n from 0 to 99; at 100 the tens character would already be past '9'.
std::string TwoDigits(char prefix, int n) {
  std::string s(1, prefix);
  s += static_cast<char>('0' + n / 10);
  s += static_cast<char>('0' + n % 10);
  return s;
}

// Months count from 1 for January, weekdays from 1 for Monday to 7 for Sunday, and number words
// from 0. The expected text is what the table holds, blanks included, so the blank at the end of
// the French February is part of the comparison.
TEST(LanguageTables, EntriesWithAccentsAndOddities) {
  struct Case {
    const char* what;
    std::string_view got;
    std::string_view expected;
  };
  const Case cases[] = {
      {"German short March", MonthShort[lgGerman][3], "M\xE4r"},
      {"German short January", MonthShort[lgGerman][1], "J\xE4n"},
      {"French short February", MonthShort[lgFrench][2], "f\xE9v"},
      {"French short June", MonthShort[lgFrench][6], "juin"},
      {"French short August", MonthShort[lgFrench][8], "ao\xFB"},
      {"French short December", MonthShort[lgFrench][12], "d\351c"},
      {"Spanish short January", MonthShort[lgSpanish][1], "Ene"},
      {"German long January", MonthLong[lgGerman][1], "J\xE4nner"},
      {"German long March", MonthLong[lgGerman][3], "M\xE4rz"},
      {"French long February (trailing blank)", MonthLong[lgFrench][2], "f\xE9vrier "},
      {"French long August", MonthLong[lgFrench][8], "ao\xFBt"},
      {"French long December", MonthLong[lgFrench][12], "d\351cembre"},
      {"Spanish long May", MonthLong[lgSpanish][5], "mai"},
      {"Spanish long September", MonthLong[lgSpanish][9], "septiembre"},
      {"English long September", MonthLong[lgEnglish][9], "September"},
      {"English short Monday", WeekDayShort[lgEnglish][1], "Mon"},
      {"Spanish short Wednesday", WeekDayShort[lgSpanish][3], "mie"},
      {"English long Sunday", WeekDayLong[lgEnglish][7], "Sunday"},
      {"German long Thursday", WeekDayLong[lgGerman][4], "Donnerstag"},
      {"Spanish long Wednesday", WeekDayLong[lgSpanish][3], "mi\xE9rcoles"},
      {"Spanish long Saturday", WeekDayLong[lgSpanish][6], "s\341bado"},
      {"English zero", NumWords[lgEnglish][0], "zero"},
      {"English twelve", NumWords[lgEnglish][12], "twelve"},
      {"German five", NumWords[lgGerman][5], "f\xFCnf"},
      {"German twelve", NumWords[lgGerman][12], "zw\xF6lf"},
      {"French zero", NumWords[lgFrench][0], "z\xE9ro"},
      {"French one", NumWords[lgFrench][1], "celui"},
      {"Spanish eleven", NumWords[lgSpanish][11], "once"},
  };
  // The label is printed on failure because the two strings alone would not tell which table and
  // language they came from.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

// The unknown language has real entries, not empty ones: M01 to M12, D01 to D07 and N00 to N12.
// Short and long tables share the same placeholders, so code that prints an unset language still
// shows which entry was asked for.
TEST(LanguageTables, UnknownLanguageHoldsNumberedPlaceholders) {
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(MonthShort[lgUnknown][m], TwoDigits('M', m));
    EXPECT_EQ(MonthLong[lgUnknown][m], TwoDigits('M', m));
  }
  for (int d = 1; d <= 7; ++d) {
    EXPECT_EQ(WeekDayShort[lgUnknown][d], TwoDigits('D', d));
    EXPECT_EQ(WeekDayLong[lgUnknown][d], TwoDigits('D', d));
  }
  // Starts at 0, unlike the loops above, because the number words have an entry for zero.
  for (int n = 0; n <= 12; ++n) EXPECT_EQ(NumWords[lgUnknown][n], TwoDigits('N', n));
}

// Works for every table whose rows offer Low, High and an index operator. The loop takes its
// limits from the row itself, both ends included, so it follows a table whose bounds change. Sizes
// are bytes, which equal letters here because Windows-1252 uses one byte for each.
template <class Table>
void ExpectFits(const Table& t, std::size_t maxLength, const char* name) {
  for (TLanguage lg : kLanguages)
    for (int i = t[lg].Low; i <= t[lg].High; ++i) {
      // The language is cast to int so that a failure message shows its number.
      EXPECT_FALSE(t[lg][i].empty()) << name << " " << int(lg) << " " << i;
      EXPECT_LE(t[lg][i].size(), maxLength) << name << " " << int(lg) << " " << i;
    }
}

// The limits are upper bounds in bytes, and several are reached: "juin" fills the 4 of the short
// months, "septiembre" the 10 of the long ones, "Donnerstag" the 10 of the long weekdays and
// "twelve" the 6 of the number words.
TEST(LanguageTables, BoundsAndEntrySizes) {
  EXPECT_EQ(MonthShort[lgEnglish].Low, 1);
  EXPECT_EQ(MonthShort[lgEnglish].High, 12);
  EXPECT_EQ(WeekDayLong[lgEnglish].High, 7);
  EXPECT_EQ(NumWords[lgEnglish].Low, 0);
  EXPECT_EQ(NumWords[lgEnglish].High, 12);
  ExpectFits(MonthShort, 4, "MonthShort");
  ExpectFits(MonthLong, 10, "MonthLong");
  ExpectFits(WeekDayShort, 3, "WeekDayShort");
  ExpectFits(WeekDayLong, 10, "WeekDayLong");
  ExpectFits(NumWords, 6, "NumWords");
  ExpectFits(LanguageID, 15, "LanguageID");
}

// An index outside the bounds must give an empty entry instead of reading foreign memory. This
// covers both sides of the inner index, a language number one past the last (5), and the codes 159
// and 256 right beside the entity range of 160 to 255.
TEST(LanguageTables, ReadingOutsideTheBoundsGivesEmptyEntries) {
  EXPECT_TRUE(MonthShort[lgEnglish][0].empty());
  EXPECT_TRUE(MonthLong[lgEnglish][13].empty());
  EXPECT_TRUE(WeekDayShort[lgGerman][8].empty());
  // Number words need -1 to fall below the bounds, since 0 is a valid entry here but not for
  // months.
  EXPECT_TRUE(NumWords[lgFrench][-1].empty());
  EXPECT_TRUE(NumWords[lgFrench][13].empty());
  EXPECT_TRUE(MonthShort[5][1].empty());
  EXPECT_TRUE(ISO639_2Char[-1].empty());
  EXPECT_TRUE(HTMLLat1Entities[159].empty());
  EXPECT_TRUE(HTMLLat1Entities[256].empty());
}

// An empty short name would pass this test, as every string starts with the empty one;
// BoundsAndEntrySizes rules that case out.
TEST(LanguageTables, ShortNamesBeginTheLongNames) {
  // True of these languages' abbreviations; French "jul" for juillet and
  // the Spanish table are exceptions and left out.
  for (TLanguage lg : {lgEnglish, lgGerman})
    for (int m = 1; m <= 12; ++m)
      EXPECT_TRUE(MonthLong[lg][m].starts_with(MonthShort[lg][m])) << int(lg) << " " << m;
  for (TLanguage lg : {lgEnglish, lgGerman, lgFrench})
    for (int d = 1; d <= 7; ++d)
      EXPECT_TRUE(WeekDayLong[lg][d].starts_with(WeekDayShort[lg][d])) << int(lg) << " " << d;
}

// The first index is the language the name is written in, the second the language being named, so
// German then French gives the German word for French. Swapping the two would give the French word
// for German, "allemand".
TEST(LanguageNames, NameOfTheSecondLanguageInTheFirst) {
  for (TLanguage lg : kLanguages) {
    // Unknown on either side gives the same three question marks, checked along the whole row and
    // the whole column.
    EXPECT_EQ(LanguageID[lgUnknown][lg], "???");
    EXPECT_EQ(LanguageID[lg][lgUnknown], "???");
  }
  struct Case {
    TLanguage in, named;
    std::string_view expected;
  };
  const Case cases[] = {
      {lgEnglish, lgEnglish, "English"},      {lgEnglish, lgSpanish, "Spanish"},
      {lgGerman, lgEnglish, "englisch"},      {lgGerman, lgGerman, "deutsch"},
      {lgGerman, lgFrench, "franz\xF6sisch"}, {lgFrench, lgGerman, "allemand"},
      {lgFrench, lgFrench, "fran\347ais"},    {lgFrench, lgSpanish, "espagnol"},
      {lgSpanish, lgEnglish, "ingl\xE9s"},    {lgSpanish, lgGerman, "alem\xE1n"},
      {lgSpanish, lgFrench, "franc\xE9s"},    {lgSpanish, lgSpanish, "espa\xF1ol"},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageID[c.in][c.named], c.expected);
}

// The three-letter codes are the bibliographic forms, so German is "ger" and French "fre", not
// "deu" and "fra".
TEST(LanguageCodes, Iso639) {
  const std::string_view two[] = {"??", "en", "de", "fr", "es"};
  const std::string_view three[] = {"???", "eng", "ger", "fre", "spa"};
  for (TLanguage lg : kLanguages) {
    EXPECT_EQ(ISO639_2Char[lg], two[lg]);
    EXPECT_EQ(ISO639_3Char[lg], three[lg]);
  }
}

TEST(HtmlEntities, NamedByCharacterCode) {
  struct Case {
    int code;
    std::string_view name;
  };
  // From the HTML 4 Latin-1 entity set.
  const Case cases[] = {
      {160, "&nbsp;"},   {161, "&iexcl;"},  {169, "&copy;"},   {171, "&laquo;"},  {173, "&shy;"},
      {177, "&plusmn;"}, {183, "&middot;"}, {188, "&frac14;"}, {191, "&iquest;"}, {192, "&Agrave;"},
      {198, "&AElig;"},  {208, "&ETH;"},    {215, "&times;"},  {222, "&THORN;"},  {223, "&szlig;"},
      {247, "&divide;"}, {254, "&thorn;"},  {255, "&yuml;"},
  };
  for (const Case& c : cases) EXPECT_EQ(HTMLLat1Entities[c.code], c.name) << c.code;
}

// Checks the shape of all 96 entries, then that no name occurs twice, then that capital and small
// letters pair up.
TEST(HtmlEntities, WellFormedUniqueAndCasePaired) {
  std::set<std::string_view> seen;
  for (int c = 160; c <= 255; ++c) {
    const std::string_view e = HTMLLat1Entities[c];
    // Has to be an ASSERT: it ends the test on an empty entry before front and back are called,
    // which are undefined on an empty view.
    ASSERT_GE(e.size(), 4u) << c;
    EXPECT_LE(e.size(), 8u) << c;
    EXPECT_EQ(e.front(), '&') << c;
    EXPECT_EQ(e.back(), ';') << c;
    // insert reports false in its second member when the name is already in the set, which exposes
    // one entity listed under two codes.
    EXPECT_TRUE(seen.insert(e).second) << "duplicate " << e;
  }
  // Capital letters 192..222 (not the multiplication sign 215) and their
  // small letters 32 codes further have the same name in the other case.
  for (int c = 192; c <= 222; ++c) {
    if (c == 215) continue;
    std::string lower(HTMLLat1Entities[c]);
    // Only A to Z move by 32; the ampersand, the semicolon and small letters stay. The entry at
    // 198, AElig, becomes aelig and must equal the one at 230.
    for (char& ch : lower) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
    EXPECT_EQ(HTMLLat1Entities[c + 32], lower) << c;
  }
}

}  // namespace
