/*
 * Pins path string handling, file name checks and the password generator with literal inputs and
 * results. The path cases create no files, so drive-letter and slash-separated spellings can be
 * tested side by side. Two of the password tests depend on the shared rtl::RandSeed: they set it,
 * draw, set it again and compare, which makes the order of the random draws part of the tested
 * behaviour.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Orvo_filesys.h"
#include "platform/rtl_math.h"

namespace {

using namespace orvo;

TEST(FilesysPaths, ParentDirAndPathDiff) {
  struct Case {
    const char* path;
    const char* parent;
  };
  // The result keeps its closing separator, and a separator at the end of the input does not count
  // as a level of its own. Where nothing lies above, as for abc or the root of a drive, the answer
  // is empty.
  for (const Case& c : {Case{"C:\\a\\b\\", "C:\\a\\"}, Case{"a/b", "a/"}, Case{"abc", ""}, Case{"C:\\", ""},
                        Case{"/home/x/", "/home/"}, Case{"", ""}})
    EXPECT_EQ(ParentDir(c.path), c.parent) << c.path;
  // Either argument may be the longer one and letter case is ignored. The remainder keeps its
  // leading separator and the longer path's spelling. Unrelated and equal paths both give an empty
  // string, so the result alone does not tell them apart.
  EXPECT_EQ(PathDiff("C:\\Data", "c:\\data\\sub\\x.txt"), "\\sub\\x.txt");
  EXPECT_EQ(PathDiff("c:\\data\\sub\\x.txt", "C:\\Data"), "\\sub\\x.txt");
  EXPECT_EQ(PathDiff("C:\\a", "D:\\a\\b"), "");
  EXPECT_EQ(PathDiff("/a/b", "/a/b"), "");
}

TEST(FilesysPaths, DrivesRootsAndNameParts) {
  // Drive numbers are zero-based, so d is 3 and A is 0. The 0 is also returned for 1:, where no
  // letter precedes the colon; -1 means that no drive is named.
  EXPECT_EQ(ExtractDrive("d:\\x"), 3);
  EXPECT_EQ(ExtractDrive("A:"), 0);
  EXPECT_EQ(ExtractDrive("1:"), 0);
  EXPECT_EQ(ExtractDrive("\\\\server"), -1);
  EXPECT_EQ(ExtractDrive("x"), -1);
  EXPECT_TRUE(IsRootDir(" C:\\ "));
  EXPECT_TRUE(IsRootDir("/"));
  EXPECT_FALSE(IsRootDir("C:\\a"));
  EXPECT_FALSE(IsRootDir("C:"));
  EXPECT_EQ(StripPath("C:\\x\\data.txt"), "data.txt");
  EXPECT_EQ(StripPath("/x/y/data.txt"), "data.txt");
  EXPECT_EQ(StripPath("C:data.txt"), "data.txt");
  // The two functions use different dots: StripExtension cuts at the last one (data.tar),
  // InsertBeforeFileExt works before the first one in the name (data_1.tar.gz). Dots in directory
  // names are passed over by both.
  EXPECT_EQ(StripExtension("/x.d/data.tar.gz"), "/x.d/data.tar");
  EXPECT_EQ(StripExtension("/x.d/data"), "/x.d/data");
  EXPECT_EQ(InsertBeforeFileExt("C:\\x\\data.tar.gz", "_1"), "C:\\x\\data_1.tar.gz");
  EXPECT_EQ(InsertBeforeFileExt("/a.b/data", "_1"), "/a.b/data_1");
  EXPECT_EQ(EnsureDefaultFileExt("report", "txt"), "report.txt");
  EXPECT_EQ(EnsureDefaultFileExt("report", ".txt"), "report.txt");
  EXPECT_EQ(EnsureDefaultFileExt("report.dat", "txt"), "report.dat");
  // An empty default must not leave a bare dot at the end.
  EXPECT_EQ(EnsureDefaultFileExt("dir.d/report", ""), "dir.d/report");
  EXPECT_EQ(EnsureDefaultFileExt("dir.d/report", "txt"), "dir.d/report.txt");
}

TEST(FilesysPaths, AbridgeFilePath) {
  // The path has 26 characters and each four-letter directory replaced by two dots saves two: 24,
  // 22, 20. The limit of 20 therefore takes all three.
  EXPECT_EQ(AbridgeFilePath("C:\\dir1\\dir2\\dir3\\file.txt", 20), "C:\\..\\..\\..\\file.txt");
  EXPECT_EQ(AbridgeFilePath("C:\\dir1\\dir2\\dir3\\file.txt", 100), "C:\\dir1\\dir2\\dir3\\file.txt");
  // From 25 characters, usr saves one, local three and share three, which gives exactly 18.
  EXPECT_EQ(AbridgeFilePath("/usr/local/share/file.txt", 18), "/../../../file.txt");
  EXPECT_EQ(AbridgeFilePath("nofile", 2), "nofile");
  // One-letter names grow; the loop still ends at the file name.
  EXPECT_EQ(AbridgeFilePath("C:\\a\\b\\f", 3), "C:\\..\\..\\f");
}

TEST(FilesysPaths, DosNamesAndValidity) {
  EXPECT_TRUE(IsDOS83Path("C:\\DOS\\FILE.TXT"));
  // LONGNAME1 has nine characters, one more than the eight allowed before the dot; LONGNAME below
  // just fits.
  EXPECT_FALSE(IsDOS83Path("C:\\LONGNAME1\\X"));
  EXPECT_FALSE(IsDOS83Path("C:\\MY FILE"));
  EXPECT_TRUE(IsDOS83Path("C:\\LONGNAME\\X"));
  EXPECT_TRUE(IsFN83CompliantPath(""));
  EXPECT_TRUE(IsFN83CompliantPath("A~1@{x}.$$$"));
  EXPECT_FALSE(IsFN83CompliantPath("a/b"));
  EXPECT_EQ(ReplaceInvalidFileNameChars("a:b?c", '_'), "a_b_c");
  EXPECT_EQ(ReplaceInvalidFileNameChars("*/:<>?\\|", '-'), "--------");
  // The names . and .. stand for directories and are replaced as a whole, while three dots are
  // left as they are.
  EXPECT_EQ(ReplaceInvalidFileNameChars("..", '_'), "__");
  EXPECT_EQ(ReplaceInvalidFileNameChars(".", '_'), "_");
  EXPECT_EQ(ReplaceInvalidFileNameChars("...", '_'), "...");
  for (const char* bad : {"a/b", "a<b", "a>b", "a?b", "a\\b", "a|b", "a*b", "a:b", ".", ".."})
    EXPECT_FALSE(IsValidFileName(bad)) << bad;
  EXPECT_TRUE(IsValidFileName("a.b c"));
}

// The letter y counts as a vowel and is missing from the consonants, which gives the alphabets of
// 6 and 20 letters drawn from below.
bool IsVowel(char c) { return std::string_view("aeiouy").find(c) != std::string_view::npos; }
bool IsConsonant(char c) { return std::string_view("bcdfghjklmnpqrstvwxz").find(c) != std::string_view::npos; }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

TEST(FilesysPaths, InventPasswordShape) {
  for (int32_t len : {-5, 1, 4, 5, 8, 13, 14, 20}) {
    // Lengths are clamped to 4 to 14, so -5 and 1 give four characters and 20 gives fourteen.
    const int32_t n = len < 4 ? 4 : (len > 14 ? 14 : len);
    const std::string p = InventPassword(len);
    ASSERT_EQ(static_cast<int32_t>(p.size()), n) << len;
    // Digits stand at positions 7 and 8, or at the end of a shorter password.
    const size_t d = n < 8 ? static_cast<size_t>(n - 2) : 6;
    EXPECT_TRUE(IsDigitChar(p[d]) && IsDigitChar(p[d + 1])) << p;
    std::string letters = p;
    letters.erase(d, 2);
    size_t i = 0;
    // Removing two digits keeps the parity, so n tells whether the number of letters is odd. A
    // length of 13 leaves 11 letters: one vowel, then five pairs of consonant and vowel.
    if (n % 2 == 1) {
      EXPECT_TRUE(IsVowel(letters[i++])) << p;
    }
    for (; i < letters.size(); i += 2) EXPECT_TRUE(IsConsonant(letters[i]) && IsVowel(letters[i + 1])) << p;
  }
}

TEST(FilesysPaths, InventPasswordDrawOrder) {
  // Length 5: a vowel, a consonant, a vowel, then the number.
  rtl::RandSeed = 12345;
  // Each draw is a statement of its own, because the operands of one expression need not be
  // evaluated from left to right and the sequence has to match the generator's.
  const char v1 = "aeiouy"[rtl::Random(6)];
  const char c = "bcdfghjklmnpqrstvwxz"[rtl::Random(20)];
  const char v2 = "aeiouy"[rtl::Random(6)];
  const int32_t num = rtl::Random(100);
  const std::string expected = std::string{v1, c, v2} + static_cast<char>('0' + num / 10) +
                               static_cast<char>('0' + num % 10);
  rtl::RandSeed = 12345;
  EXPECT_EQ(InventPassword(5), expected);
}

TEST(FilesysPaths, InventPasswordVariationsKeepTheBasicDraws) {
  rtl::RandSeed = 777;
  const std::string basic = InventPassword(12);
  rtl::RandSeed = 777;
  const std::string mixed = InventPassword(12, true, false);
  // Equality after lower-casing shows that choosing the letter case does not shift the draws for
  // the letters and digits.
  EXPECT_EQ(rtl::LowerCase(mixed), basic);
  EXPECT_NE(mixed, basic);  // with 12 draws at one half, all lower case is a 1-in-4096 event for this seed
  rtl::RandSeed = 777;
  const std::string special = InventPassword(12, false, true);
  ASSERT_EQ(special.size(), basic.size());
  for (size_t i = 0; i < special.size(); ++i)
    EXPECT_TRUE(special[i] == basic[i] || IsDigitChar(special[i]) ||
                std::string_view("_!$%#=").find(special[i]) != std::string_view::npos)
        << special;
}

}  // namespace
