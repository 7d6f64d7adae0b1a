/*
 * Tests Pascal-style text files against real files on disk: writing, appending, reading by line,
 * character or number, and the I/O error codes. A TextFile is assigned a name, opened by Reset,
 * Rewrite or Append, and then used and closed. AllLines runs that cycle for reading, and CodeOf
 * turns a raised error into its number so that a call can be checked in one line. Expected
 * contents are compared as raw bytes, which makes the line ends visible.
 */
#include "platform/rtl_textfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_dir_support.h"

namespace {

using orvo_test::TempDirTest;

class TextFileTest : public TempDirTest {
 protected:
  // Every line of a file, read in the given mode until the end of the file.
  std::vector<std::string> AllLines(const std::string& file, rtl::TTextLineEnd mode) {
    rtl::TextFile f;
    // The mode is set before the file is assigned and opened, so the callers also depend on
    // AssignFile and Reset leaving it alone.
    f.SetLineEnd(mode);
    rtl::AssignFile(f, file);
    rtl::Reset(f);
    std::vector<std::string> lines;
    while (!rtl::Eof(f)) {
      std::string s;
      rtl::ReadLn(f, s);
      lines.push_back(s);
    }
    rtl::CloseFile(f);
    return lines;
  }

  // The I/O code that Action raises, 0 when it raises nothing.
  template <typename Fn>
  static int32_t CodeOf(Fn&& Action) {
    // Exceptions of another type are not caught here and fail the test that called.
    try {
      Action();
    } catch (const rtl::EInOutError& e) {
      EXPECT_EQ(e.Message, "I/O error " + std::to_string(e.ErrorCode));
      return e.ErrorCode;
    }
    return 0;
  }
};

TEST_F(TextFileTest, WrittenLinesEndInCRLFAndAppendGoesBehind) {
  const std::string name = Path("w.txt");
  rtl::TextFile f;
  rtl::AssignFile(f, name);
  rtl::Rewrite(f);
  rtl::WriteLn(f, "ab");
  rtl::WriteLn(f);
  rtl::Write(f, "c");
  rtl::Write(f, 'd');
  rtl::CloseFile(f);
  EXPECT_EQ(ReadBytes(name), "ab\r\n\r\ncd");

  // The name survives CloseFile, so no new AssignFile is needed. The file ended in "cd" without a
  // line end, which is why "e" continues that line.
  rtl::Append(f);
  rtl::WriteLn(f, "e");
  rtl::CloseFile(f);
  EXPECT_EQ(ReadBytes(name), "ab\r\n\r\ncde\r\n");

  rtl::Rewrite(f);  // empties the file again
  rtl::CloseFile(f);
  EXPECT_EQ(ReadBytes(name), "");
}

TEST_F(TextFileTest, LineEndModes) {
  const std::string name = Path("modes.txt");
  WriteBytes(name, "a\rb\nc\r\nd\r\r\n");
  struct Case {
    rtl::TTextLineEnd mode;
    std::vector<std::string> lines;
  };
  // With tleCR a CR ends the line and an LF right behind it is swallowed, so the lone LF stays
  // inside "b\nc". With tleLF one CR before the LF is dropped, which leaves "d\r" from the doubled
  // CR. With tleAny either character ends a line, and CR LF still counts as one end.
  const Case cases[] = {
      {rtl::tleCR, {"a", "b\nc", "d", ""}},
      {rtl::tleLF, {"a\rb", "c", "d\r"}},
      {rtl::tleAny, {"a", "b", "c", "d", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(AllLines(name, c.mode), c.lines) << int(c.mode);
}

TEST_F(TextFileTest, LastLineWithoutLineEndAndEmptyFile) {
  WriteBytes(Path("a.txt"), "x\r\nlast");
  EXPECT_EQ(AllLines(Path("a.txt"), rtl::tleCR), (std::vector<std::string>{"x", "last"}));
  WriteBytes(Path("e.txt"), "");
  // Eof is true before the first read, so an empty file gives no lines rather than one empty line.
  EXPECT_TRUE(AllLines(Path("e.txt"), rtl::tleCR).empty());
}

TEST_F(TextFileTest, LineEndAcrossTheReadBuffer) {
  // The CR of the first line is the last byte of the first buffer fill and its
  // LF the first of the next: no empty line may appear between them.
  const std::string longLine(4095, 'x');
  WriteBytes(Path("long.txt"), longLine + "\r\nnext\r\n");
  EXPECT_EQ(AllLines(Path("long.txt"), rtl::tleCR), (std::vector<std::string>{longLine, "next"}));
  // Here the text alone fills the first 4096 bytes and the whole CR LF pair comes with the next
  // fill; the CR must still be dropped.
  WriteBytes(Path("long2.txt"), std::string(4096, 'y') + "\r\nz");
  EXPECT_EQ(AllLines(Path("long2.txt"), rtl::tleLF), (std::vector<std::string>{std::string(4096, 'y'), "z"}));
}

TEST_F(TextFileTest, CharactersEolnAndEof) {
  WriteBytes(Path("c.txt"), "a\r\n");
  rtl::TextFile f;
  rtl::AssignFile(f, Path("c.txt"));
  rtl::Reset(f);
  char c = 0;
  EXPECT_FALSE(rtl::Eoln(f));
  rtl::Read(f, c);
  EXPECT_EQ(c, 'a');
  EXPECT_TRUE(rtl::Eoln(f));
  rtl::Read(f, c);
  EXPECT_EQ(c, '\r');  // characters come as they are, line ends included
  rtl::Read(f, c);
  EXPECT_EQ(c, '\n');
  EXPECT_TRUE(rtl::Eof(f));
  EXPECT_TRUE(rtl::Eoln(f));
  // Reading a character at the end of the file gives 0x1A and raises nothing.
  rtl::Read(f, c);
  EXPECT_EQ(c, '\x1A');
  std::string s = "old";
  // At the end of the file ReadLn still assigns its target, so the old text must not survive.
  rtl::ReadLn(f, s);
  EXPECT_EQ(s, "");
}

TEST_F(TextFileTest, ReadOfRestOfLineAndResetRewinds) {
  WriteBytes(Path("r.txt"), "one two\r\nthree\r\n");
  rtl::TextFile f;
  rtl::AssignFile(f, Path("r.txt"));
  rtl::Reset(f);
  std::string s;
  rtl::Read(f, s);
  EXPECT_EQ(s, "one two");
  rtl::Read(f, s);  // the line end is not consumed
  EXPECT_EQ(s, "");
  // Consumes the pending line end; without this call the next ReadLn would return an empty string
  // instead of "three".
  rtl::ReadLn(f);
  rtl::ReadLn(f, s);
  EXPECT_EQ(s, "three");
  EXPECT_TRUE(rtl::Eof(f));
  // The file is still open here: Reset goes back to the start without a CloseFile.
  rtl::Reset(f);
  rtl::ReadLn(f, s);
  EXPECT_EQ(s, "one two");
  rtl::CloseFile(f);
}

TEST_F(TextFileTest, NumbersSkipWhiteSpaceAcrossLines) {
  WriteBytes(Path("n.txt"), "  12\t-7\r\n\r\n+3 2.5e1 x");
  rtl::TextFile f;
  rtl::AssignFile(f, Path("n.txt"));
  rtl::Reset(f);
  int32_t i = 0;
  double d = 0;
  rtl::Read(f, i);
  EXPECT_EQ(i, 12);
  rtl::Read(f, i);
  EXPECT_EQ(i, -7);
  // The search for a number passes over the line end and the empty line, and a leading plus sign
  // is accepted.
  rtl::Read(f, i);
  EXPECT_EQ(i, 3);
  rtl::Read(f, d);
  EXPECT_EQ(d, 25.0);
  EXPECT_EQ(CodeOf([&] { rtl::Read(f, i); }), 106);
  // The failed read above has consumed the "x", so this one finds nothing but the end of the file.
  rtl::Read(f, i);  // at the end of the file a number reads as 0
  EXPECT_EQ(i, 0);

  WriteBytes(Path("big.txt"), "2147483648 12a");
  // The file is still open on n.txt; after this call Reset must open the new name.
  rtl::AssignFile(f, Path("big.txt"));
  rtl::Reset(f);
  EXPECT_EQ(CodeOf([&] { rtl::Read(f, i); }), 106);
  // The token "12a" is rejected as a whole and not read as 12 with a rest.
  EXPECT_EQ(CodeOf([&] { rtl::Read(f, i); }), 106);
}

TEST_F(TextFileTest, ErrorCodes) {
  rtl::TextFile f;
  std::string s;
  // The codes separate the stages: 102 when no name is assigned, 103 when the file is not open,
  // and 104 or 105 when it is open in the wrong direction.
  EXPECT_EQ(CodeOf([&] { rtl::Reset(f); }), 102);
  EXPECT_EQ(CodeOf([&] { rtl::ReadLn(f, s); }), 103);
  EXPECT_EQ(CodeOf([&] { rtl::CloseFile(f); }), 103);

  rtl::AssignFile(f, Path("missing.txt"));
  EXPECT_EQ(CodeOf([&] { rtl::Reset(f); }), 2);
  EXPECT_EQ(CodeOf([&] { rtl::Append(f); }), 2);  // append never creates
  EXPECT_FALSE(std::filesystem::exists(Path("missing.txt")));
  // A missing directory gives 3, whereas a missing file in an existing directory gave 2.
  rtl::AssignFile(f, Path("nodir/x.txt"));
  EXPECT_EQ(CodeOf([&] { rtl::Reset(f); }), 3);
  EXPECT_EQ(CodeOf([&] { rtl::Rewrite(f); }), 3);
  rtl::AssignFile(f, Dir());
  EXPECT_EQ(CodeOf([&] { rtl::Reset(f); }), 5);
  EXPECT_EQ(CodeOf([&] { rtl::Rewrite(f); }), 5);

  rtl::AssignFile(f, Path("io.txt"));
  rtl::Rewrite(f);
  EXPECT_EQ(CodeOf([&] { rtl::ReadLn(f, s); }), 104);
  EXPECT_EQ(CodeOf([&] { (void)rtl::Eof(f); }), 104);
  rtl::CloseFile(f);
  rtl::Reset(f);
  EXPECT_EQ(CodeOf([&] { rtl::WriteLn(f, "x"); }), 105);
  EXPECT_EQ(f.Mode(), rtl::TextFile::fmInput);  // a refused write leaves the file as it was
  rtl::CloseFile(f);
  EXPECT_FALSE(f.IsOpen());
}

TEST_F(TextFileTest, DestructorClosesAndKeepsWrittenText) {
  {
    rtl::TextFile f;
    rtl::AssignFile(f, Path("d.txt"));
    rtl::Rewrite(f);
    rtl::WriteLn(f, "kept");
  }
  // Read after the block has ended, so the text must have reached the disk through the destructor
  // alone.
  EXPECT_EQ(ReadBytes(Path("d.txt")), "kept\r\n");
}

}  // namespace
