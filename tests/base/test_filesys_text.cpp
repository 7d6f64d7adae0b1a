/*
 * Exercises the text-file routines on small files written as exact bytes, so that line ends, a
 * missing last line end and letters outside ASCII are under control. Results are checked as raw
 * bytes read back or as returned strings, positions and counts. Three of the rewriting calls also
 * use one file as both source and target. The line-count callback is a plain function and
 * therefore reports to its test through globals, which have to be cleared before the run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Orvo_filesys.h"
#include "temp_dir_support.h"

namespace {

using namespace orvo;

class FilesysText : public orvo_test::TempDirTest {};

// Runs the action and returns the error code of the EInOutError it raised, or 0 if it finished.
// Other exceptions pass through and fail the test. The tests here expect 2 for a file that does
// not exist.
int32_t CodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const rtl::EInOutError& e) {
    return e.ErrorCode;
  }
  return 0;
}

TEST_F(FilesysText, AppendClearAndFilter) {
  const std::string f = Path("t.txt");
  EXPECT_EQ(CodeOf([&] { AppendToTextFile(f, "x"); }), 2);
  // Appending does not create a file, so this has to come first. It leaves one empty line and not
  // zero bytes, which is why the later contents begin with a line end.
  ClearTextFile(f);
  EXPECT_EQ(ReadBytes(f), "\r\n");
  AppendToTextFile(f, "one");
  rtl::TStringList list;
  list.Add("two");
  list.Add("three");
  AppendToTextFile(f, list);
  EXPECT_EQ(ReadBytes(f), "\r\none\r\ntwo\r\nthree\r\n");

  WriteBytes(f, "1\r\n2\r\n3\r\n4\r\n5");
  // Line numbers count from 1, and 9, beyond the end, is ignored. The last input line has no line
  // end, but its copy gets one.
  EXPECT_EQ(FilterCopyTextFile(f, Path("out.txt"), {2, 4, 9}), 0);
  EXPECT_EQ(ReadBytes(Path("out.txt")), "1\r\n3\r\n5\r\n");
  EXPECT_EQ(FilterCopyTextFile(f, f, {1}), 0);  // in place
  EXPECT_EQ(ReadBytes(f), "2\r\n3\r\n4\r\n5\r\n");
}

TEST_F(FilesysText, ReadStringBetweenMarks) {
  const std::string f = Path("m.txt");
  WriteBytes(f, "head\r\nxx<Data>abc</data>yy\r\nsecond\r\n");
  // Marks match without regard to case and are left out of the result. The text comes back as
  // lines that are each closed with CR LF, so abc gains a line end it does not have in the file.
  EXPECT_EQ(ReadStringFromTextFile(f, "<data>", "</data>"), "abc\r\n");
  EXPECT_EQ(ReadStringFromTextFile(f, "<DATA>", ""), "abc</data>yy\r\nsecond\r\n");
  // An empty first mark means from the start of the file. SEC matches at the very beginning of its
  // line, so that line adds an empty piece and a line end, hence two in a row.
  EXPECT_EQ(ReadStringFromTextFile(f, "", "SEC"), "head\r\nxx<Data>abc</data>yy\r\n\r\n");
  EXPECT_EQ(ReadStringFromTextFile(f, "nowhere", ""), "");
  EXPECT_EQ(ReadStringFromTextFile(Path("missing.txt"), "", ""), "");
  WriteBytes(f, "a<b>\r\nin\r\nside</b>z\r\n");
  EXPECT_EQ(ReadStringFromTextFile(f, "<b>", "</b>"), "\r\nin\r\nside\r\n");
}

TEST_F(FilesysText, LastLinesAndCounting) {
  const std::string f = Path("l.txt");
  WriteBytes(f, "a\r\nb\r\nc\r\nd\r\ne\r\n");
  int32_t count = -1;
  EXPECT_EQ(ReadLastNLinesOfTextFile(f, 3, count), (TStrArray{"c", "d", "e"}));
  EXPECT_EQ(count, 5);
  WriteBytes(f, "a\r\nb\r\n");
  // With too few lines the array still has the requested length and is padded with empty strings
  // at the front, so the last line stays in the last element. The count gives the two real lines.
  EXPECT_EQ(ReadLastNLinesOfTextFile(f, 3, count), (TStrArray{"", "a", "b"}));
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(ReadLastNLinesOfTextFile(f, 0, count).empty());
  // Asking for no lines also gives a count of 0, although the file has two.
  EXPECT_EQ(count, 0);

  // The open-file form rewinds: the next line read is the first.
  rtl::TextFile open;
  rtl::AssignFile(open, f);
  rtl::Reset(open);
  EXPECT_EQ(ReadLastNLinesOfTextFile(open, 1, count), (TStrArray{"b"}));
  std::string line;
  rtl::ReadLn(open, line);
  EXPECT_EQ(line, "a");
  rtl::CloseFile(open);
}

std::vector<double> gLines;
bool gSenderNil = true;
void RecordLines(rtl::TObject* sender, double lines, double zero) {
  gLines.push_back(lines);
  gSenderNil = gSenderNil && sender == nullptr && zero == 0.0;
}

TEST_F(FilesysText, CountLinesReportsEveryThousand) {
  std::string text;
  for (int i = 0; i < 2500; ++i) text += "line\r\n";
  WriteBytes(Path("c.txt"), text);
  gLines.clear();
  EXPECT_EQ(CountLinesInTextFile(Path("c.txt"), RecordLines), 2500);
  // 2500 lines give reports at 1000 and 2000; the remaining 500 appear in the return value alone.
  EXPECT_EQ(gLines, (std::vector<double>{1000, 2000}));
  EXPECT_TRUE(gSenderNil);
  WriteBytes(Path("e.txt"), "");
  EXPECT_EQ(CountLinesInTextFile(Path("e.txt"), nullptr), 0);
  EXPECT_EQ(CodeOf([&] { CountLinesInTextFile(Path("none"), nullptr); }), 2);
}

TEST_F(FilesysText, DetectAndFindStrings) {
  const std::string f = Path("s.txt");
  WriteBytes(f, "abcd\r\nefxg\r\n");
  // Positions start at 1 and leave out line ends: abcd is 1 to 4, e is 5, f is 6, x is 7. The last
  // argument is the highest position searched, so 6 misses x, while 3 still finds c.
  EXPECT_EQ(DetectStringInFile(f, "x", false, 10), 7);
  EXPECT_EQ(DetectStringInFile(f, "x", false, 6), 0);
  EXPECT_EQ(DetectStringInFile(f, "X", false, 10), 0);
  EXPECT_EQ(DetectStringInFile(f, "X", true, 10), 7);
  EXPECT_EQ(DetectStringInFile(f, "c", false, 3), 3);
  EXPECT_EQ(CodeOf([&] { DetectStringInFile(Path("none"), "x", false, 1); }), 2);

  WriteBytes(f, "first\r\nZ\xC4hler here\r\nlast z\xE4\r\n");
  std::string line = "old";
  EXPECT_EQ(FindFirstMatchInTextFile(f, "\xE4h", true, line), 2);  // Windows-1252 letters fold too
  EXPECT_EQ(line, "Z\xC4hler here");
  // The result is the column within the matching line, not the line number: z is the sixth
  // character of the third line. With case respected, the upper-case letters in the second line do
  // not match.
  EXPECT_EQ(FindFirstMatchInTextFile(f, "z\xE4", false, line), 6);
  EXPECT_EQ(line, "last z\xE4");
  EXPECT_EQ(FindFirstMatchInTextFile(f, "nothing", true, line), 0);
  // A failed search clears the line, so the previous match does not linger.
  EXPECT_EQ(line, "");
}

TEST_F(FilesysText, EnsureCRLF) {
  struct Case {
    std::string in, out;
  };
  // A CR without LF gets one, also at the end of the file, and two CRs become two line ends. A
  // lone LF stays, and complete pairs are not doubled.
  const Case cases[] = {{"a\rb", "a\r\nb"}, {"a\r\rb", "a\r\n\r\nb"}, {"a\nb", "a\nb"},
                        {"a\r\nb\r", "a\r\nb\r\n"}, {"", ""}};
  for (const Case& c : cases) {
    WriteBytes(Path("in.txt"), c.in);
    EnsureCRLFInFile(Path("in.txt"), Path("out.txt"));
    EXPECT_EQ(ReadBytes(Path("out.txt")), c.out);
  }
  WriteBytes(Path("in.txt"), "x\ry");
  EnsureCRLFInFile(Path("in.txt"), Path("in.txt"));
  EXPECT_EQ(ReadBytes(Path("in.txt")), "x\r\ny");
}

TEST_F(FilesysText, CheckTextFileType) {
  struct Case {
    std::string bytes;
    TTextfileType type;
  };
  // The first literal is split because a, b and c are hex digits and would extend the escape
  // before them. Entries with zero bytes pass a length, as the string would otherwise end at the
  // first zero. FF FE begins both little-endian marks, so the four-byte mark has to take
  // precedence.
  const Case cases[] = {
      {"\xEF\xBB\xBF" "abc", tftUTF8},
      {std::string("\xFF\xFE\0\0", 4), tftUnicode4_le},
      {std::string("\0\0\xFE\xFF", 4), tftUnicode4_be},
      {std::string("\xFF\xFE\x41\0", 4), tftUnicode_le},
      {"\xFE\xFFxy", tftUnicode_be},
      {"{\\rtf1", tftRTF},
      {"", tftUnknown},
      {"plain", tftUnknown},
      // A short file is tested with zeros in place of the missing bytes.
      {"\xFF\xFE", tftUnicode4_le},
  };
  for (const Case& c : cases) {
    WriteBytes(Path("b.txt"), c.bytes);
    EXPECT_EQ(CheckTextFileType(Path("b.txt")), c.type) << c.bytes;
  }
  EXPECT_EQ(CodeOf([&] { CheckTextFileType(Path("none")); }), 2);
}

TEST_F(FilesysText, ReadNextWord) {
  WriteBytes(Path("w.txt"), "  12 34");
  rtl::TextFile f;
  rtl::AssignFile(f, Path("w.txt"));
  rtl::Reset(f);
  EXPECT_EQ(ReadNextWordInTextFile(f), "12");
  EXPECT_EQ(ReadNextWordInTextFile(f), "34");
  EXPECT_EQ(ReadNextWordInTextFile(f), "");
  WriteBytes(Path("w.txt"), "a\r\n\tNAN\r\n ### \r\n");
  // Reset on the same variable starts again at the top, now with the new contents. Blanks, tabs
  // and line ends all separate words, and trailing ones do not form a word, so the last call
  // returns an empty string.
  rtl::Reset(f);
  EXPECT_EQ(ReadNextWordInTextFile(f), "a");
  EXPECT_EQ(ReadNextWordInTextFile(f), "NAN");
  EXPECT_EQ(ReadNextWordInTextFile(f), "###");
  EXPECT_EQ(ReadNextWordInTextFile(f), "");
  rtl::CloseFile(f);
}

}  // namespace
