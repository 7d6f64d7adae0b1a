// Month, weekday and number words in four languages, language names,
// ISO 639 codes and the HTML entity names of the Latin-1 characters.
// Accented letters are Windows-1252 bytes written as escapes; a hex escape
// followed by a letter a-f is split into two literals.
#include <string_view>

#include "base/Orvo_orvobase.h"

namespace orvo {

namespace {

using Row12 = TBoundedTable<std::string_view, 1, 12>;
using Row7 = TBoundedTable<std::string_view, 1, 7>;
using Row13 = TBoundedTable<std::string_view, 0, 12>;
using LangRow = TBoundedTable<std::string_view, lgUnknown, lgSpanish>;

// A table from exactly one entry per index.
template <class T, int32_t Lo, int32_t Hi, std::size_t N>
consteval TBoundedTable<T, Lo, Hi> Fill(const T (&items)[N]) {
  // N comes from the length of the word list, so a missing or surplus word stops the build. A
  // table for 1 to 12 must get 12 words, and one for 160 to 255 must get 96.
  static_assert(N == static_cast<std::size_t>(Hi - Lo + 1), "one entry per index");
  TBoundedTable<T, Lo, Hi> t{};
  // Position i of the list stands for index Lo + i, so the order of the words in each list below
  // is part of the data.
  for (std::size_t i = 0; i < N; ++i) t.Items[i] = items[i];
  return t;
}

// N is deduced rather than fixed at 12. With a fixed bound, a list of 11 names would be accepted
// and padded with an empty view, whereas now the count reaches the assertion in Fill.
template <std::size_t N>
consteval Row12 Months(const std::string_view (&w)[N]) {
  return Fill<std::string_view, 1, 12>(w);
}
// The lists start with Monday, so index 1 is Monday and 7 is Sunday.
template <std::size_t N>
consteval Row7 Days(const std::string_view (&w)[N]) {
  return Fill<std::string_view, 1, 7>(w);
}
// This range starts at 0, so the word for a number stands at the index equal to that number and 13
// words are needed.
template <std::size_t N>
consteval Row13 Numbers(const std::string_view (&w)[N]) {
  return Fill<std::string_view, 0, 12>(w);
}
// One row holds one text per language, with the unknown language first. The lists must follow the
// order of the language constants.
template <std::size_t N>
consteval LangRow Languages(const std::string_view (&w)[N]) {
  return Fill<std::string_view, lgUnknown, lgSpanish>(w);
}
// Builds the outer table, whose rows must come in the same language order as the entries of
// Languages: unknown, English, German, French, Spanish.
template <class Row, std::size_t N>
consteval TBoundedTable<Row, lgUnknown, lgSpanish> PerLanguage(const Row (&rows)[N]) {
  return Fill<Row, lgUnknown, lgSpanish>(rows);
}

// Every entry present and no longer than the table's maximum.
template <class Table>
consteval bool Fits(const Table& t, std::size_t maxLength) {
  // The size is counted in bytes, which equals characters here because an accented Windows-1252
  // letter takes one byte: "M\xE4rz" counts as 4.
  for (const auto& e : t)
    if (e.empty() || e.size() > maxLength) return false;
  return true;
}
template <class Table>
consteval bool RowsFit(const Table& t, std::size_t maxLength) {
  // Applies one limit to the words of each language, so the longest word in any of the five rows
  // decides whether the table compiles.
  for (const auto& row : t)
    if (!Fits(row, maxLength)) return false;
  return true;
}

}  // namespace

// clang-format off
constexpr TMonthNames MonthShort = PerLanguage<Row12>({
    Months({"M01", "M02", "M03", "M04", "M05", "M06", "M07", "M08", "M09", "M10", "M11", "M12"}),
    Months({"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}),
    Months({"J\xE4n", "Feb", "M\xE4r", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov",
            "Dez"}),
    Months({"jan", "f\xE9v", "mar", "avr", "mai", "juin", "jul", "ao\xFB", "sep", "oct", "nov",
            "d\xE9" "c"}),
    Months({"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"}),
});
// The longest entry is the French "juin" with 4 letters, so code that lays out short month names
// cannot count on a width of 3.
static_assert(RowsFit(MonthShort, MonthShortLength));

// The row for the unknown language repeats the codes M01 to M12 of the short table, so a lookup
// without a known language still gives a distinct text for each month.
constexpr TMonthNames MonthLong = PerLanguage<Row12>({
    Months({"M01", "M02", "M03", "M04", "M05", "M06", "M07", "M08", "M09", "M10", "M11", "M12"}),
    Months({"January", "February", "March", "April", "May", "June", "July", "August",
            "September", "October", "November", "December"}),
    Months({"J\xE4nner", "Februar", "M\xE4rz", "April", "Mai", "Juni", "Juli", "August",
            "September", "Oktober", "November", "Dezember"}),
    // "f\xE9vrier" keeps the trailing blank it has always had.
    Months({"janvier", "f\xE9vrier ", "mars", "avril", "mai", "juin", "juillet", "ao\xFBt",
            "septembre", "octobre", "novembre", "d\xE9" "cembre"}),
    Months({"enero", "febrero", "marzo", "abril", "mai", "junio", "julio", "agosto",
            "septiembre", "octubre", "noviembre", "diciembre"}),
});
// The longest entry is "septiembre" with 10 bytes. The blank after the French February is counted
// too, which makes that entry 8.
static_assert(RowsFit(MonthLong, MonthLongLength));

// German uses two letters where the other rows use three, so the width depends on the language.
constexpr TWeekDayNames WeekDayShort = PerLanguage<Row7>({
    Days({"D01", "D02", "D03", "D04", "D05", "D06", "D07"}),
    Days({"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}),
    Days({"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}),
    Days({"lun", "mar", "mer", "jeu", "ven", "sam", "dim"}),
    Days({"lun", "mar", "mie", "jue", "vie", "sab", "dom"}),
});
static_assert(RowsFit(WeekDayShort, WeekDayShortLength));

// "s\xE1" must be split before "bado", since b, a and d are hex digits and would be taken into the
// escape. "mi\xE9rcoles" needs no split because r is not one.
constexpr TWeekDayNames WeekDayLong = PerLanguage<Row7>({
    Days({"D01", "D02", "D03", "D04", "D05", "D06", "D07"}),
    Days({"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}),
    Days({"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"}),
    Days({"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"}),
    Days({"lunes", "martes", "mi\xE9rcoles", "jueves", "viernes", "s\xE1" "bado", "domingo"}),
});
// "Donnerstag" is the longest entry, with 10 letters.
static_assert(RowsFit(WeekDayLong, WeekDayLongLength));

constexpr TNumberWords NumWords = PerLanguage<Row13>({
    Numbers({"N00", "N01", "N02", "N03", "N04", "N05", "N06", "N07", "N08", "N09", "N10", "N11",
             "N12"}),
    Numbers({"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
             "eleven", "twelve"}),
    Numbers({"null", "eins", "zwei", "drei", "vier", "f\xFCnf", "sechs", "sieben", "acht", "neun",
             "zehn", "elf", "zw\xF6lf"}),
    // "celui" for one is the word this table has always held.
    Numbers({"z\xE9ro", "celui", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf",
             "dix", "onze", "douze"}),
    Numbers({"cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve",
             "diez", "once", "doce"}),
});
// The longest words, such as "eleven", "sieben" and "quatre", have 6 letters.
static_assert(RowsFit(NumWords, NumWordsLength));

// The outer index is the language a name is written in and the inner one the language it names:
// the German row holds "franz\xF6sisch" for French. Equal indices give a language's name for
// itself.
constexpr TLanguageNames LanguageID = PerLanguage<LangRow>({
    Languages({"???", "???", "???", "???", "???"}),
    Languages({"???", "English", "German", "French", "Spanish"}),
    Languages({"???", "englisch", "deutsch", "franz\xF6sisch", "spanisch"}),
    Languages({"???", "anglais", "allemand", "fran\xE7" "ais", "espagnol"}),
    Languages({"???", "ingl\xE9s", "alem\xE1n", "franc\xE9s", "espa\xF1ol"}),
});
// The limit must leave room for "franz\xF6sisch", which takes 11 bytes.
static_assert(RowsFit(LanguageID, LanguageIDLength));

// A single row, indexed by language alone; the unknown language gets question marks of the same
// width as a real code.
constexpr TLanguageCodes ISO639_2Char = Languages({"??", "en", "de", "fr", "es"});
static_assert(Fits(ISO639_2Char, 2));

// "ger" and "fre" are the bibliographic codes of ISO 639-2; the terminology codes for the same
// languages are "deu" and "fra".
constexpr TLanguageCodes ISO639_3Char = Languages({"???", "eng", "ger", "fre", "spa"});
static_assert(Fits(ISO639_3Char, 3));

// The index is the character code itself: 233 is position 73 of the list, "&eacute;". Where char
// is signed, a character must be converted to unsigned char before it can serve as index. Codes
// below 160, among them the ampersand and the angle brackets, have no entry.
constexpr THtmlEntityNames HTMLLat1Entities = Fill<std::string_view, 160, 255>({
    "&nbsp;",   "&iexcl;",  "&cent;",   "&pound;",  "&curren;", "&yen;",    "&brvbar;",
    "&sect;",   "&uml;",    "&copy;",   "&ordf;",   "&laquo;",  "&not;",    "&shy;",
    "&reg;",    "&macr;",   "&deg;",    "&plusmn;", "&sup2;",   "&sup3;",   "&acute;",
    "&micro;",  "&para;",   "&middot;", "&cedil;",  "&sup1;",   "&ordm;",   "&raquo;",
    "&frac14;", "&frac12;", "&frac34;", "&iquest;", "&Agrave;", "&Aacute;", "&Acirc;",
    "&Atilde;", "&Auml;",   "&Aring;",  "&AElig;",  "&Ccedil;", "&Egrave;", "&Eacute;",
    "&Ecirc;",  "&Euml;",   "&Igrave;", "&Iacute;", "&Icirc;",  "&Iuml;",   "&ETH;",
    "&Ntilde;", "&Ograve;", "&Oacute;", "&Ocirc;",  "&Otilde;", "&Ouml;",   "&times;",
    "&Oslash;", "&Ugrave;", "&Uacute;", "&Ucirc;",  "&Uuml;",   "&Yacute;", "&THORN;",
    "&szlig;",  "&agrave;", "&aacute;", "&acirc;",  "&atilde;", "&auml;",   "&aring;",
    "&aelig;",  "&ccedil;", "&egrave;", "&eacute;", "&ecirc;",  "&euml;",   "&igrave;",
    "&iacute;", "&icirc;",  "&iuml;",   "&eth;",    "&ntilde;", "&ograve;", "&oacute;",
    "&ocirc;",  "&otilde;", "&ouml;",   "&divide;", "&oslash;", "&ugrave;", "&uacute;",
    "&ucirc;",  "&uuml;",   "&yacute;", "&thorn;",  "&yuml;",
});
// The length includes the ampersand and the semicolon, so "&plusmn;" counts as 8.
static_assert(Fits(HTMLLat1Entities, HTMLLat1EntityLength));
// clang-format on

}  // namespace orvo
