// Path texts, name checks, the long-name lookup and the password generator.
#include <string_view>

#include "base/Orvo_filesys.h"
#include "base/Orvo_stringl.h"
#include "platform/rtl_files.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

// Takes path texts apart, shortens and checks them, looks up the spelling of names on disk and
// draws passwords. The path routines work on the text alone, except DOSToWinPath, which asks the
// file system about each component. Nothing is stored here between calls; the password routines do
// advance the shared run-time generator, so the order of the draws decides the result.
bool IsSep(char c) { return c == '\\' || c == '/'; }

// Length of the directory part in front of the file name.
size_t DirPartLength(std::string_view Path) { return rtl::ExtractFilePath(Path).size(); }

// Neither "/" nor the blank is in this set, so a path with POSIX separators fails both 8.3 checks.
constexpr std::string_view kFN83Chars =
    "!#$%&'()-.0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ\\^_`abcdefghijklmnopqrstuvwxyz{}~@";
constexpr std::string_view kReplacedChars = "*/:<>?\\|";
constexpr std::string_view kRejectedChars = "/<>?\\|*:";

constexpr std::string_view kVowels = "aeiouy";
constexpr std::string_view kConsonants = "bcdfghjklmnpqrstvwxz";
constexpr std::string_view kSpecials = "_!$%#=";
static_assert(kVowels.size() == 6 && kConsonants.size() == 20 && kSpecials.size() == 6);

// Pool must not be empty: the index is drawn from 0 to its size minus 1.
char Draw(std::string_view Pool) {
  return Pool[static_cast<size_t>(rtl::Random(static_cast<int32_t>(Pool.size())))];
}

}  // namespace

std::string StripExtension(std::string_view Path) {
  const size_t dir = DirPartLength(Path);
  const size_t dot = Path.rfind('.');
  // A point inside the directory part is no extension: "/a.b/c" has its point at 2 but its name at
  // 5, and stays whole.
  if (dot == std::string_view::npos || dot < dir) return std::string(Path);
  return std::string(Path.substr(0, dot));
}

std::string StripPath(std::string_view Path) { return rtl::ExtractFileName(Path); }

std::string ParentDir(std::string_view Path) {
  std::string_view s = Path;
  if (!s.empty() && IsSep(s.back())) s.remove_suffix(1);
  for (size_t i = s.size(); i > 0; --i)
    if (IsSep(s[i - 1])) return std::string(s.substr(0, i));
  return {};
}

// The order of the arguments does not matter. The prefix may end inside a name: "/usr" and
// "/USRLOCAL" give "LOCAL", in the longer path's own case.
std::string PathDiff(std::string_view Path1, std::string_view Path2) {
  const bool firstShorter = Path1.size() <= Path2.size();
  const std::string_view shorter = firstShorter ? Path1 : Path2;
  const std::string_view longer = firstShorter ? Path2 : Path1;
  if (rtl::LowerCase(longer.substr(0, shorter.size())) != rtl::LowerCase(shorter)) return {};
  return std::string(longer.substr(shorter.size()));
}

bool IsRootDir(std::string_view Path) {
  const std::string s = StripLTBlanks(rtl::LowerCase(Path));
  if (s == "/") return true;
  return s.size() < 4 && s.size() >= 3 && s[1] == ':' && s[2] == '\\';
}

std::string AbridgeFilePath(std::string_view Path, int32_t MaxLength) {
  std::string s(Path);
  const char sep = s.find('\\') != std::string::npos ? '\\' : '/';
  size_t p = s.find(sep);  // 0-based position of the separator we stand on
  if (p == std::string::npos) return s;
  // With MaxLength 17, "C:\data\2024\a.txt" (18 characters) becomes "C:\..\2024\a.txt" (16) and
  // the loop stops. The signed comparison lets a zero or negative limit shorten every directory it
  // can reach.
  while (static_cast<int64_t>(s.size()) >= MaxLength) {
    const size_t q = s.find(sep, p + 1);
    if (q == std::string::npos) break;
    s.replace(p + 1, q - p - 1, "..");
    // Steps over the separator and the two points, onto the separator behind them.
    p += 3;
  }
  return s;
}

int32_t ExtractDrive(std::string_view Path) {
  if (Path.size() < 2 || Path[1] != ':') return -1;
  const char c = rtl::UpCase(Path[0]);
  return (c >= 'A' && c <= 'Z') ? c - 'A' : 0;
}

bool IsFN83CompliantPath(std::string_view Path) {
  return Path.find_first_not_of(kFN83Chars) == std::string_view::npos;
}

bool IsDOS83Path(std::string_view Path) {
  if (!IsFN83CompliantPath(Path)) return false;
  std::string_view rest = Path;
  while (!rest.empty()) {
    size_t cut = rest.find('\\');
    // Points count only once no "\" is left, so a directory name is measured together with its
    // extension.
    if (cut == std::string_view::npos) cut = rest.find('.');
    const size_t len = cut == std::string_view::npos ? rest.size() : cut + 1;
    // The length includes the "\" or "." itself, hence 9 for a name of 8.
    if (len > 9) return false;
    rest.remove_prefix(len);
  }
  return true;
}

std::string ReplaceInvalidFileNameChars(std::string_view Name, char Replacement) {
  std::string s(Name);
  for (char& c : s)
    if (kReplacedChars.find(c) != std::string_view::npos) c = Replacement;
  if (s == ".") return std::string(1, Replacement);
  if (s == "..") return std::string(2, Replacement);
  return s;
}

bool IsValidFileName(std::string_view Name) {
  if (Name.find_first_of(kRejectedChars) != std::string_view::npos) return false;
  return Name != "." && Name != "..";
}

std::string DOSToWinPath(std::string_view Path) {
  const std::string expanded = rtl::ExpandFileName(Path);
  if (expanded.empty() || expanded[0] != '/') return expanded;
  std::string result;  // converted so far, without a trailing "/"
  size_t at = 1;
  while (at <= expanded.size()) {
    size_t end = expanded.find('/', at);
    if (end == std::string::npos) end = expanded.size();
    const std::string component = expanded.substr(at, end - at);
    if (!component.empty()) {
      std::string found;
      const std::string dir = result.empty() ? std::string("/") : result + "/";
      // The exact spelling goes first, so where names differ only in case, the one given wins over
      // the first match of the listing.
      if (rtl::FileGetAttr(dir + component) >= 0) {
        found = component;  // the spelling on disk is the one given
      } else {
        for (const rtl::TSearchRec& rec : rtl::FindFiles(dir + "*"))
          if (rtl::SameText(rec.Name, component)) {
            found = rec.Name;
            break;
          }
      }
      // If only "/home" exists, "/HOME/Docs/x" ends here as "/home/Docs/x".
      if (found.empty()) return dir + expanded.substr(at);  // not on disk: the rest as given
      result = dir + found;
    }
    at = end + 1;
  }
  if (result.empty()) return "/";
  // The walk skips empty components, which drops a closing "/"; it is put back here.
  if (expanded.back() == '/') result += '/';
  return result;
}

std::string InventPassword(int32_t Length) {
  const int32_t len = Length < 4 ? 4 : (Length > 14 ? 14 : Length);
  std::string s;
  if (len % 2 == 1) s += Draw(kVowels);
  // Together with the odd vowel this makes len - 2 letters, leaving room for the two digits: 9
  // gives 1 + 3 * 2 = 7.
  for (int32_t i = 0; i < len / 2 - 1; ++i) {
    s += Draw(kConsonants);
    s += Draw(kVowels);
  }
  const int32_t number = rtl::Random(100);
  const std::string digits{static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
  // The position is 1-based. Up to length 8 the digits end the password; longer ones have them as
  // characters 7 and 8.
  rtl::Insert(digits, s, 7);
  return s;
}

std::string InventPassword(int32_t Length, bool MixedCase, bool SpecialChars) {
  std::string s = InventPassword(Length);
  if (MixedCase)
    for (char& c : s)
      if (rtl::Random() > 0.5L && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (SpecialChars)
    for (char& c : s)
      if (rtl::Random() > 0.8L) {
        // 1 to 6 picks a special character, 7 to 16 a digit 0 to 9. The first bound must match the
        // size of kSpecials.
        const int32_t r = rtl::Random(16) + 1;
        c = r > 6 ? static_cast<char>('0' + (r - 7)) : kSpecials[static_cast<size_t>(r - 1)];
      }
  return s;
}

}  // namespace orvo
