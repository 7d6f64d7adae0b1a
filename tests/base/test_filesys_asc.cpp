/*
 * Checks that an ASC header (comment, column and row counts, flag words) is read alike from a disk
 * file and from a memory stream, and pins the places where the two readers differ. Both helpers
 * hand a fresh Header to ReadHeaderOfASC, so a field that keeps its starting value shows that the
 * reader stopped before reaching it. Where both forms should agree, a test loops over one result
 * from each. The stream belongs to the test, so its position can be examined after the header was
 * read.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Orvo_filesys.h"
#include "temp_dir_support.h"

namespace {

using namespace orvo;

struct Header {
  // 99 and true are markers: an output that was left alone can be told from one that was set to 0
  // or false.
  int32_t status = 99;
  std::string comment = "unset";
  int32_t cols = 99, rows = 99;
  bool ra = true, cn = true, rn = true, nv = true;
};

class FilesysAsc : public orvo_test::TempDirTest {
 protected:
  Header FromFile(const std::string& bytes) {
    WriteBytes(Path("t.asc"), bytes);
    Header h;
    h.status = ReadHeaderOfASC(Path("t.asc"), h.comment, h.cols, h.rows, h.ra, h.cn, h.rn, h.nv);
    return h;
  }
  static Header FromStream(const std::string& bytes, rtl::TMemoryStream& s) {
    // Clear drops what an earlier case left behind. SetPosition(0) is needed because Write leaves
    // the position behind the last byte, where the header read would find nothing.
    s.Clear();
    s.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    s.SetPosition(0);
    Header h;
    h.status = ReadHeaderOfASC(s, h.comment, h.cols, h.rows, h.ra, h.cn, h.rn, h.nv);
    return h;
  }
};

const std::string kVectorFile =
    "Exported by Orvo TVector component: v.asc\r\n1\t;nr. of columns\r\n5\t;nr. of rows\r\n"
    "FALSE FALSE FALSE FALSE\t;row attributes, column names, row names, nominal variables\r\n"
    "       1.000\r\n       2.000\r\n       3.000\r\n       4.000\r\n       5.000\r\n";
const std::string kCurveFitFile =
    "my fit\r\n2\t;nr. of columns\r\n3\t;nr. of rows\r\nFALSE TRUE FALSE\t;row attributes, column names, row names\r\n"
    "x   y\r\n1\t2\r\n2\t4\r\n3\t6\r\n";

TEST_F(FilesysAsc, WritersFilesReadBack) {
  rtl::TMemoryStream s;
  for (const Header& h : {FromFile(kVectorFile), FromStream(kVectorFile, s)}) {
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(h.comment, "Exported by Orvo TVector component: v.asc");
    EXPECT_EQ(h.cols, 1);
    EXPECT_EQ(h.rows, 5);
    EXPECT_FALSE(h.ra || h.cn || h.rn || h.nv);
  }
  // The stream is left at the first body line.
  std::string next(14, '\0');
  // Seven blanks, five characters of number and CR LF make 14 bytes. The read goes on where
  // FromStream stopped, so it must come before s is refilled below.
  s.Read(next.data(), 14);
  EXPECT_EQ(next, "       1.000\r\n");
  for (const Header& h : {FromFile(kCurveFitFile), FromStream(kCurveFitFile, s)}) {
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(h.cols, 2);
    EXPECT_EQ(h.rows, 3);
    EXPECT_FALSE(h.ra);
    EXPECT_TRUE(h.cn);
    EXPECT_FALSE(h.rn);
    EXPECT_FALSE(h.nv);  // the fourth word is the writer's comment
  }
}

TEST_F(FilesysAsc, FlagWords) {
  struct Case {
    const char* line;
    int32_t status;
    bool ra, cn, rn, nv;
  };
  // Three words are required; the fourth is optional and false if absent. In TRUEFALSE TRUEx, TRUE
  // is taken first, the rest starts with FALSE, and TRUEx counts as TRUE. With -3 the words read
  // so far are kept, so TRUE FALSE leaves ra true, and the others come back false although Header
  // started them as true.
  const Case cases[] = {
      {"true  false false true", 0, true, false, false, true},
      {"  TRUE TRUE TRUE", 0, true, true, true, false},
      {"TRUEFALSE TRUEx", 0, true, false, true, false},  // words count as prefixes
      {"TRUE FALSE", -3, true, false, false, false},
      {"yes no no", -3, false, false, false, false},
  };
  rtl::TMemoryStream s;
  for (const Case& c : cases) {
    const std::string file = std::string("c\r\n3\r\n4\r\n") + c.line + "\r\n";
    for (const Header& h : {FromFile(file), FromStream(file, s)}) {
      EXPECT_EQ(h.status, c.status) << c.line;
      EXPECT_EQ(h.ra, c.ra) << c.line;
      EXPECT_EQ(h.cn, c.cn) << c.line;
      EXPECT_EQ(h.rn, c.rn) << c.line;
      EXPECT_EQ(h.nv, c.nv) << c.line;
    }
  }
  // Words separated by TABs: the file form reads them, the stream form does not.
  const std::string tabs = "c\r\n3\r\n4\r\nTRUE\tFALSE\tTRUE\r\n";
  const Header f = FromFile(tabs);
  EXPECT_EQ(f.status, 0);
  EXPECT_TRUE(f.ra && !f.cn && f.rn);
  EXPECT_EQ(FromStream(tabs, s).status, -3);
}

TEST_F(FilesysAsc, Counts) {
  rtl::TMemoryStream s;
  for (const Header& h : {FromFile("c\r\n0\t;cols\r\n5\r\nTRUE TRUE TRUE\r\n"),
                          FromStream("c\r\n0\t;cols\r\n5\r\nTRUE TRUE TRUE\r\n", s)}) {
    // A count of 0 is refused but still stored in cols, and the reading ends there.
    EXPECT_EQ(h.status, -1);
    EXPECT_EQ(h.cols, 0);
    EXPECT_EQ(h.rows, 99);  // not read
    EXPECT_TRUE(h.ra);      // flags untouched
  }
  for (const Header& h :
       {FromFile("c\r\n2\r\n-3\t;rows\r\nTRUE TRUE TRUE\r\n"), FromStream("c\r\n2\r\n-3\t;rows\r\nTRUE\r\n", s)}) {
    // The columns were accepted, so the status moves on to -2 for the rows. The refused -3 is
    // stored as well.
    EXPECT_EQ(h.status, -2);
    EXPECT_EQ(h.rows, -3);
  }
  // The file form wants a whole number word, the stream form takes leading digits.
  EXPECT_EQ(FromFile("c\r\n2;x\r\n3\r\nTRUE TRUE TRUE\r\n").status, -1);
  const Header st = FromStream("c\r\n2;x\r\n3\r\nTRUE TRUE TRUE\r\n", s);
  EXPECT_EQ(st.status, 0);
  EXPECT_EQ(st.cols, 2);
  // Input that ends before the column count gives the same -1 as a bad count, even when there is
  // no comment line either.
  EXPECT_EQ(FromFile("c\r\n").status, -1);
  EXPECT_EQ(FromStream("", s).status, -1);
}

TEST_F(FilesysAsc, LineFeedsInTheComment) {
  const Header h = FromFile("com\nment\r\n3\r\n4\r\nTRUE TRUE TRUE\r\n");
  // The column count is still read before the line feed in the comment is reported; the row count
  // is not.
  EXPECT_EQ(h.status, -4);
  EXPECT_EQ(h.comment, "com\nment");
  EXPECT_EQ(h.cols, 3);
  EXPECT_EQ(h.rows, 99);
  // A file with LF line ends is one line to the text-file reading; its count
  // then cannot be read, which takes precedence.
  const Header lf = FromFile("c\n3\n4\nTRUE TRUE TRUE\n");
  EXPECT_EQ(lf.status, -1);
  EXPECT_EQ(lf.comment, "c\n3\n4\nTRUE TRUE TRUE\n");
}

TEST_F(FilesysAsc, MissingFileRaises) {
  Header h;
  // A missing file is reported by an exception, not by one of the negative status values.
  EXPECT_THROW(ReadHeaderOfASC(Path("none.asc"), h.comment, h.cols, h.rows, h.ra, h.cn, h.rn, h.nv),
               rtl::EInOutError);
}

}  // namespace
