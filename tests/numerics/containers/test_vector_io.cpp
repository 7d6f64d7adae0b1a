// TVector file and stream transfer: the ASC text table (writer, importer and
// its status codes), the plain text list with and without its header line,
// the stream of extended values, and malformed or truncated input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/Orvo_streams.h"
#include "container_test_support.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_streams.h"
#include "temp_dir_support.h"

namespace orvo {
namespace {

using testing::EventEntry;
using testing::EventRecorder;

// An empty list would leave the size as it is, since Resize rejects 0. Call it before attaching a
// recorder, or its own changes end up in the log.
void Load(TVector& v, const std::vector<double>& values) {
  v.Resize(static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) v.SetVal(static_cast<int32_t>(i + 1), values[i]);
}

std::vector<double> Values(const TVector& v) {
  std::vector<double> r;
  for (int32_t i = 1; i <= v.NrOfElem(); ++i) r.push_back(v.GetVal(i));
  return r;
}

class VectorFiles : public orvo_test::TempDirTest {
 protected:
  // Writes the lines, each ended by CR LF, and returns the file's path.
  std::string File(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    WriteBytes(Path(name), text);
    return Path(name);
  }
  // Builds the four opening lines of an ASC table in the order the importer expects: comment,
  // columns, rows, flags. Text after the tab is a remark. The flags are passed as text so that
  // tests can supply malformed ones; three flags are accepted although the exporter writes four.
  static std::string Header(int cols, int rows, const std::string& flags) {
    return "comment\r\n" + std::to_string(cols) + "\t;nr. of columns\r\n" + std::to_string(rows) +
           "\t;nr. of rows\r\n" + flags + "\t;flags\r\n";
  }
};

// ---------------------------------------------------------------- ASC

TEST_F(VectorFiles, ExportWritesTheHeaderAndOneValuePerLine) {
  // An empty comment is replaced by a line with the class and file name. Values are right-aligned
  // in 12 characters with the requested three decimals: 1.5 becomes seven blanks and 1.500.
  TVector v(nullptr);
  Load(v, {1.5, -2.25, 1000});
  const std::string name = Path("v.asc");
  EXPECT_EQ(v.ExportAsASC(name, 3, ""), 0);
  EXPECT_EQ(ReadBytes(name),
            "Exported by Orvo TVector component: " + name +
                "\r\n"
                "1\t;nr. of columns\r\n"
                "3\t;nr. of rows\r\n"
                "FALSE FALSE FALSE FALSE\t;row attributes, column names, row names, nominal variables\r\n"
                "       1.500\r\n"
                "      -2.250\r\n"
                "    1000.000\r\n");
}

TEST_F(VectorFiles, ExportKeepsTheCommentOnOneLine) {
  TVector v(nullptr);
  const std::string name = Path("v.asc");
  // CR and LF each turn into one blank, so the CR LF before "here" leaves two. The replacement
  // keeps the file importable, because the reader rejects a comment containing a line feed with
  // status -4.
  ASSERT_EQ(v.ExportAsASC(name, 1, "two\nlines\r\nhere"), 0);
  const std::string text = ReadBytes(name);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "two lines  here");
  std::string comment;
  TVector back(nullptr);
  EXPECT_EQ(back.ImportASC(name, comment), 0);
  EXPECT_EQ(comment, "two lines  here");
}

// The directory does not exist and the export does not create it; the failure is reported as a
// status and not as an exception.
TEST_F(VectorFiles, ExportToAnUncreatableFileGivesMinusOne) {
  TVector v(nullptr);
  EXPECT_EQ(v.ExportAsASC(Path("missing/dir/v.asc"), 2, "c"), -1);
}

TEST_F(VectorFiles, ExportThenImportRestoresSizeAndValuesToThePrecision) {
  TVector v(nullptr);
  Load(v, {1.23456, -7.5, 0, 3.14159});
  const std::string name = Path("v.asc");
  ASSERT_EQ(v.ExportAsASC(name, 2, "my data"), 0);
  TVector back(nullptr);
  std::string comment;
  EXPECT_EQ(back.ImportASC(name, comment), 0);
  EXPECT_EQ(comment, "my data");
  // Two decimals round 1.23456 to 1.23 and 3.14159 to 3.14. Exact comparison works because the
  // text 1.23 reads as the same double as the literal.
  EXPECT_EQ(Values(back), (std::vector<double>{1.23, -7.5, 0, 3.14}));
}

TEST_F(VectorFiles, ImportStatusLeavesTheVectorUnchanged) {
  struct Case {
    const char* name;
    std::string text;
    int32_t status;
  };
  // The order of the header checks shows in the codes: two columns give -7 even when the flag line
  // is unreadable too. A row count below 1 gives -2 and a line with two flags gives -3. A file
  // with bare LF line ends gives -1, the same code as a table without columns.
  const Case cases[] = {
      {"two columns", Header(2, 2, "FALSE FALSE FALSE") + "1 2\r\n3 4\r\n", -7},
      {"two columns over a bad flag line", Header(2, 2, "maybe") + "1 2\r\n", -7},
      {"no columns", Header(0, 2, "FALSE FALSE FALSE"), -1},
      {"no rows", Header(1, -3, "FALSE FALSE FALSE"), -2},
      {"bad flag line", Header(1, 2, "TRUE FALSE") + "1\r\n2\r\n", -3},
      {"LF inside the comment", "a\nb" + Header(1, 2, "FALSE FALSE FALSE") + "1\r\n2\r\n", -4},
      {"lines ending in LF only", "c\n1\n2\nFALSE FALSE FALSE\n1\n2\n", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("t.asc"), c.text);
    TVector v(nullptr);
    // Three known values and a recorder show that a header failure is found before the vector is
    // resized: neither the contents nor the event log may change.
    Load(v, {9, 8, 7});
    EventRecorder rec;
    rec.Attach(v);
    std::string comment;
    EXPECT_EQ(v.ImportASC(Path("t.asc"), comment), c.status);
    EXPECT_EQ(Values(v), (std::vector<double>{9, 8, 7}));
    EXPECT_TRUE(rec.log.empty());
  }
}

// The comment is an output parameter, but with no file to read it keeps the caller's text, and the
// vector keeps its initial size.
TEST_F(VectorFiles, ImportOfAMissingFileGivesMinusEightAndKeepsTheComment) {
  TVector v(nullptr);
  std::string comment = "kept";
  EXPECT_EQ(v.ImportASC(Path("nothing.asc"), comment), -8);
  EXPECT_EQ(comment, "kept");
  EXPECT_EQ(v.NrOfElem(), 1);
}

// Upper-case NAN and ### mark missing values; they are stored as 0 and do not count as errors.
// Lower-case nan, in contrast, is an unreadable value and stops the import with -6.
TEST_F(VectorFiles, MissingValuesReadAsZero) {
  const std::string name = Path("t.asc");
  WriteBytes(name, Header(1, 4, "FALSE FALSE FALSE FALSE") + "1.5\r\nNAN\r\n###\r\n  -2e1\r\n");
  TVector v(nullptr);
  std::string comment;
  EXPECT_EQ(v.ImportASC(name, comment), 0);
  EXPECT_EQ(Values(v), (std::vector<double>{1.5, 0, 0, -20}));
}

TEST_F(VectorFiles, AnUnreadableValueCutsTheVectorAtItsRow) {
  struct Case {
    const char* name;
    std::string body;
    int32_t rows;
    int32_t status;
    std::vector<double> result;
  };
  // The vector holds 9, 8, 7, 6, 5 before; it is resized to the row count, and
  // the failing row's element keeps what it held.
  const Case cases[] = {
      {"letters in row 2", "1\r\nabc\r\n3\r\n4\r\n", 4, -6, {1, 8}},
      {"lower-case nan", "1\r\nnan\r\n3\r\n", 3, -6, {1, 8}},
      {"beyond the double range", "1e400\r\n2\r\n", 2, -6, {9}},
      {"file ends before the last row", "1\r\n2\r\n", 4, -6, {1, 2, 7}},
      {"file ends at the last row", "1\r\n2\r\n", 3, -6, {1, 2, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("t.asc"), Header(1, c.rows, "FALSE FALSE FALSE") + c.body);
    TVector v(nullptr);
    Load(v, {9, 8, 7, 6, 5});
    std::string comment;
    EXPECT_EQ(v.ImportASC(Path("t.asc"), comment), c.status);
    EXPECT_EQ(Values(v), c.result);
  }
}

// With these flags a line of column names precedes the data, and each row holds its attribute, its
// name and then the value. Names may be quoted with blanks inside, unquoted or empty, so the
// reader must take a quoted name as one item to reach the last number.
TEST_F(VectorFiles, ImportSkipsColumnNamesRowAttributesAndRowNames) {
  const std::string name = Path("t.asc");
  WriteBytes(name, Header(1, 3, "TRUE TRUE TRUE FALSE") +
                       "\"level of water\"\r\n"
                       "1.5 \"first row\" 10\r\n"
                       "2 second 20\r\n"
                       "-3e2\t\"\" 30\r\n");
  TVector v(nullptr);
  std::string comment;
  EXPECT_EQ(v.ImportASC(name, comment), 0);
  EXPECT_EQ(Values(v), (std::vector<double>{10, 20, 30}));
}

// The attribute is read before the value, so row 2 fails before its 20 is reached. The vector was
// new, so the element of the failing row is the zero from the resize, and the cut leaves 10, 0.
TEST_F(VectorFiles, AnUnreadableRowAttributeGivesMinusFive) {
  const std::string name = Path("t.asc");
  WriteBytes(name, Header(1, 3, "TRUE FALSE FALSE") + "1 10\r\nx 20\r\n3 30\r\n");
  TVector v(nullptr);
  std::string comment;
  EXPECT_EQ(v.ImportASC(name, comment), -5);
  EXPECT_EQ(Values(v), (std::vector<double>{10, 0}));
}

// The vector grows from 1 to 2 elements, giving the change and resize pair, followed by one change
// per row. There is no closing change as there is after Clone.
TEST_F(VectorFiles, ImportFiresResizeThenOneChangePerRow) {
  const std::string name = Path("t.asc");
  WriteBytes(name, Header(1, 2, "FALSE FALSE FALSE") + "1\r\n2\r\n");
  TVector v(nullptr);
  EventRecorder rec;
  rec.Attach(v);
  std::string comment;
  ASSERT_EQ(v.ImportASC(name, comment), 0);
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "resize", "change", "change"}));
}

// ---------------------------------------------------------------- plain text list

TEST_F(VectorFiles, StoreOnFileWritesTheNormalisedRangeWithItsPrecision) {
  TVector v(nullptr);
  Load(v, {1, 2.5, -3.25, 4, 5.125, 6});
  struct Case {
    int32_t lo, hi, precision;
    std::string text;
  };
  // The first line of the file holds the range after swapping and clamping, so 5, 2 is written as
  // 2 5 and 0, 9 as 1 6. Negative precisions select the exponential form, in which a positive
  // number starts with a blank in place of the sign.
  const Case cases[] = {
      {5, 2, 3, "2 5\r\n2.500\r\n-3.250\r\n4.000\r\n5.125\r\n"},
      {2, 3, -5, "2 3\r\n2.50\r\n-3.25\r\n"},               // below -2 counts as 2
      {0, 9, 0, "1 6\r\n1\r\n3\r\n-3\r\n4\r\n5\r\n6\r\n"},  // clamped; ties away from zero
      {4, 4, 25, "4 4\r\n4.00000000000000000000\r\n"},      // above 20 counts as 20
      {2, 2, -1, "2 2\r\n 2.5000E+0000\r\n"},
      {3, 3, -2, "3 3\r\n-3.25000000000000000E+0000\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(v.StoreOnFile(c.lo, c.hi, c.precision, Path("l.txt")));
    EXPECT_EQ(ReadBytes(Path("l.txt")), c.text);
  }
}

// The two failures happen at different moments: a missing directory stops the file from being
// opened, a full device shows up when data is written.
TEST_F(VectorFiles, StoreOnFileReportsFilesThatCannotBeWritten) {
  TVector v(nullptr);
  EXPECT_FALSE(v.StoreOnFile(0, 0, 2, Path("missing/l.txt")));
  // A device that accepts the file but refuses its contents.
  if (std::filesystem::exists("/dev/full")) {
    // With two decimals and a line end, 3000 values make about 18 KB, so the refusal can surface
    // during writing as well as on closing. The device exists on Linux; elsewhere this part is
    // skipped.
    Load(v, std::vector<double>(3000, 1.0));
    EXPECT_FALSE(v.StoreOnFile(0, 0, 2, "/dev/full"));
  }
}

TEST_F(VectorFiles, ExponentialListValuesReadBack) {
  TVector v(nullptr);
  Load(v, {1234.5, -0.000125, 6.02214076e23});
  ASSERT_TRUE(v.StoreOnFile(0, 0, -2, Path("l.txt")));
  TVector back(nullptr);
  EXPECT_TRUE(back.LoadFromFile(Path("l.txt"), true));
  // Exact equality is justified because precision -2 writes enough significant digits to identify
  // a double. A fixed form with three decimals would lose -0.000125 altogether.
  EXPECT_EQ(Values(back), Values(v));
}

// The file holds the range 2..5. With size adaptation the vector grows to the upper index 5, and
// element 1, which is outside the range, keeps what it had: 0 in the new vector, 7 in the longer
// one.
TEST_F(VectorFiles, LoadFromFileWithAdaptSizeFillsTheStoredRange) {
  TVector src(nullptr);
  Load(src, {0, 2, 3, 4, 5});
  ASSERT_TRUE(src.StoreOnFile(2, 5, 1, Path("l.txt")));
  TVector fresh(nullptr);
  EXPECT_TRUE(fresh.LoadFromFile(Path("l.txt"), true));
  EXPECT_EQ(Values(fresh), (std::vector<double>{0, 2, 3, 4, 5}));
  TVector longer(nullptr);
  Load(longer, {7, 7, 7});
  EXPECT_TRUE(longer.LoadFromFile(Path("l.txt"), true));
  EXPECT_EQ(Values(longer), (std::vector<double>{7, 2, 3, 4, 5}));
}

// The upper index 3 exceeds the size of 2 and adaptation is off, so the load is refused as a whole
// and not filled up to element 2. Callers still receive one change event although no value
// changed.
TEST_F(VectorFiles, LoadFromFileBeyondTheVectorReadsNothingButFiresChange) {
  const std::string name = File("l.txt", {"1 3", "1", "2", "3"});
  TVector v(nullptr);
  Load(v, {9, 9});
  EventRecorder rec;
  rec.Attach(v);
  EXPECT_FALSE(v.LoadFromFile(name, false));
  EXPECT_EQ(Values(v), (std::vector<double>{9, 9}));
  EXPECT_EQ(rec.log, (std::vector<EventEntry>{EventRecorder::Change(&v)}));
}

TEST_F(VectorFiles, LoadFromFileOfMalformedLists) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool result;
    std::vector<double> values;  // the vector held 9, 9, 9, 9 before
  };
  // An unreadable value uses up its index: abc leaves element 2 at 9, and 3.5 still goes to
  // element 3. For -1 2 the values 10 and 20 belong to indices -1 and 0 and are dropped, so 30
  // lands in element 1. An early end gives false but keeps the values read so far, while a
  // reversed pair is an empty range and gives true.
  const Case cases[] = {
      {"unreadable value skipped", {"1 3", "1.5", "abc", "3.5"}, true, {1.5, 9, 3.5, 9}},
      {"values on one line", {"2 3 4.5 -1"}, true, {9, 4.5, -1, 9}},
      {"indices below the vector dropped", {"-1 2", "10", "20", "30", "40"}, true, {30, 40, 9, 9}},
      {"file ends early", {"1 4", "1", "2"}, false, {1, 2, 9, 9}},
      {"header only", {"1 2"}, false, {9, 9, 9, 9}},
      {"unreadable header", {"one two", "1"}, false, {9, 9, 9, 9}},
      {"reversed pair reads nothing", {"3 1", "1", "2", "3"}, true, {9, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = File("l.txt", c.lines);
    TVector v(nullptr);
    Load(v, {9, 9, 9, 9});
    EXPECT_EQ(v.LoadFromFile(name, false), c.result);
    EXPECT_EQ(Values(v), c.values);
  }
  // A missing file must fail in both list forms before anything is resized, even with size
  // adaptation on.
  TVector v(nullptr);
  EventRecorder rec;
  rec.Attach(v);
  EXPECT_FALSE(v.LoadFromFile(Path("absent.txt"), true));
  EXPECT_FALSE(v.LoadFromFile(Path("absent.txt"), true, true));
  EXPECT_TRUE(rec.log.empty());
}

// Two of the four lines contain a digit, so the vector shrinks from 5 elements to 2. The text line
// is skipped on reading as well and does not use up an index.
TEST_F(VectorFiles, HeaderlessListCountsOnlyLinesWithADigit) {
  const std::string name = File("n.txt", {"1.5", "", "letters only", "2"});
  TVector v(nullptr);
  Load(v, {9, 9, 9, 9, 9});
  EXPECT_TRUE(v.LoadFromFile(name, true, true));
  EXPECT_EQ(Values(v), (std::vector<double>{1.5, 2}));
}

TEST_F(VectorFiles, HeaderlessListFillsFromTheFront) {
  // LF line ends are lines too; numbers may share a line.
  WriteBytes(Path("n.txt"), "1\n2 3\n\n4\n");
  // The size comes from counting lines, not numbers: three lines contain digits, so the vector
  // gets 3 elements, and the fourth number finds no place.
  TVector adapted(nullptr);
  EXPECT_TRUE(adapted.LoadFromFile(Path("n.txt"), true, true));
  EXPECT_EQ(Values(adapted), (std::vector<double>{1, 2, 3}));
  TVector longer(nullptr);
  // Without adaptation all four numbers fit. The last two elements stay at 9, and a list shorter
  // than the vector still counts as success.
  Load(longer, {9, 9, 9, 9, 9, 9});
  EXPECT_TRUE(longer.LoadFromFile(Path("n.txt"), false, true));
  EXPECT_EQ(Values(longer), (std::vector<double>{1, 2, 3, 4, 9, 9}));
  // NoHeader false is the list with its header line.
  const std::string listed = File("l.txt", {"1 1", "8"});
  EXPECT_TRUE(longer.LoadFromFile(listed, false, false));
  EXPECT_EQ(longer.GetVal(1), 8.0);
}

// ---------------------------------------------------------------- value streams

// The 10 little-endian bytes of an extended value.
std::string ExtendedBytes(uint64_t significand, uint16_t signExp) {
  // The significand comes first, lowest byte first, with its leading 1 bit stored explicitly; the
  // sign and the exponent follow in two bytes. Assembling the bytes by hand keeps the expected
  // data independent of the stream code under test.
  std::string b;
  for (int k = 0; k < 8; ++k) b += static_cast<char>((significand >> (8 * k)) & 0xFF);
  b += static_cast<char>(signExp & 0xFF);
  b += static_cast<char>(signExp >> 8);
  return b;
}

// Returns the whole contents, whatever the current position is.
std::string Bytes(const rtl::TMemoryStream& s) { return std::string(s.Bytes().begin(), s.Bytes().end()); }

TEST(VectorStreams, SaveToANilMemoryStreamCreatesOne) {
  TVector v(nullptr);
  Load(v, {1, -2, 0.5});
  // The pointer is passed by reference, so the call can put a new stream into it. That stream then
  // belongs to the caller, which is why a unique_ptr takes it over.
  rtl::TMemoryStream* s = nullptr;
  v.SaveToStream(s, 1, 3);
  ASSERT_NE(s, nullptr);
  const std::unique_ptr<rtl::TMemoryStream> owned(s);
  // 1 = 1.0 x 2^0, -2 = -1.0 x 2^1, 0.5 = 1.0 x 2^-1; exponent bias 16383.
  const uint64_t one = 0x8000000000000000ull;
  // The stream starts with the lower and upper index, stored as extended values like the data: 1,
  // 3, then 1, -2, 0.5, five items of 10 bytes. The upper index 3 is 1.5 x 2^1, hence the second
  // significand bit; -2 has the exponent of 2 with the sign bit added.
  EXPECT_EQ(Bytes(*s), ExtendedBytes(one, 0x3FFF) + ExtendedBytes(0xC000000000000000ull, 0x4000) +
                           ExtendedBytes(one, 0x3FFF) + ExtendedBytes(one, 0xC000) +
                           ExtendedBytes(one, 0x3FFE));
  EXPECT_EQ(s->Size(), 50);
  // Saving leaves the position behind the last byte, so a load without this step would find
  // nothing to read.
  s->SetPosition(0);
  TVector back(nullptr);
  EXPECT_TRUE(back.LoadFromStream(s, true));
  EXPECT_EQ(Values(back), (std::vector<double>{1, -2, 0.5}));
}

TEST(VectorStreams, SaveAppendsAtThePositionAndNormalisesTheRange) {
  TVector v(nullptr);
  Load(v, {1, 2, 3, 4});
  rtl::TMemoryStream s;
  // The overload needs a pointer variable it can refer to. Since this one is not nil, the existing
  // stream is used and the pointer must come back unchanged.
  rtl::TMemoryStream* ps = &s;
  WriteStringStream(s, "xy");
  // The bound 9 is clamped to 4 and the pair swapped to 3, 4. Two bytes of text, two indices and
  // two values add up to the expected size, which shows that the earlier bytes were not
  // overwritten.
  v.SaveToStream(ps, 9, 3);
  EXPECT_EQ(ps, &s);
  EXPECT_EQ(s.Size(), 2 + 20 + 20);
  // Skips the two text bytes; loading starts at the current position and not at the start of the
  // stream.
  s.SetPosition(2);
  TVector back(nullptr);
  EXPECT_TRUE(back.LoadFromStream(&s, true));
  EXPECT_EQ(Values(back), (std::vector<double>{0, 0, 3, 4}));
  // A nil stream of the general form is left alone.
  v.SaveToStream(static_cast<rtl::TStream*>(nullptr), 0, 0);
}

TEST(VectorStreams, SpecialValuesSurviveTheStream) {
  TVector v(nullptr);
  const double inf = std::numeric_limits<double>::infinity();
  // These values sit at the edges of the double format: NaN, an infinity, negative zero, the
  // smallest subnormal and the largest finite number. The extended format has a wider exponent and
  // significand, so they must come back bit for bit, which the checksum confirms where == cannot.
  Load(v, {std::numeric_limits<double>::quiet_NaN(), -inf, -0.0, 4.9e-324, 1.7976931348623157e308});
  rtl::TMemoryStream* s = nullptr;
  v.SaveToStream(s, 0, 0);
  const std::unique_ptr<rtl::TMemoryStream> owned(s);
  s->SetPosition(0);
  TVector back(nullptr);
  ASSERT_TRUE(back.LoadFromStream(s, true));
  EXPECT_EQ(back.CRCofData(), v.CRCofData());
}

class VectorStreamFiles : public orvo_test::TempDirTest {};

TEST_F(VectorStreamFiles, SaveToAndLoadFromAFileStream) {
  TVector v(nullptr);
  Load(v, {2.5, 3.5});
  {
    // The inner block closes the file before its size is read and it is opened again. Two indices
    // and two values of 10 bytes make the 40 bytes.
    rtl::TFileStream f(Path("v.bin"), rtl::fmCreate);
    v.SaveToStream(&f, 0, 0);
  }
  EXPECT_EQ(ReadBytes(Path("v.bin")).size(), 40u);
  rtl::TFileStream f(Path("v.bin"), rtl::fmOpenRead);
  TVector back(nullptr);
  EXPECT_TRUE(back.LoadFromStream(&f, true));
  EXPECT_EQ(Values(back), (std::vector<double>{2.5, 3.5}));
}

TEST(VectorStreams, MalformedStreams) {
  TVector src(nullptr);
  Load(src, {1, 2, 3});
  rtl::TMemoryStream* full = nullptr;
  src.SaveToStream(full, 0, 0);
  const std::unique_ptr<rtl::TMemoryStream> owned(full);
  // Offsets used for the cuts below: the lower index is at 0, the upper at 10, and the values at
  // 20, 30 and 40. Cutting at 35 therefore splits the second value.
  const std::string good = Bytes(*full);
  const uint64_t one = 0x8000000000000000ull;
  struct Case {
    const char* name;
    std::string bytes;
    bool adapt;
    bool result;
    std::vector<double> values;  // the vector held 9, 9 before
    std::vector<std::string> events;
  };
  // Errors in the indices are found before the vector is touched. An error in a value comes after
  // the resize to 3: the first value is stored, element 2 keeps its 9, element 3 is the new zero,
  // and loading stops there. The events are change and resize, one change for the stored value and
  // one at the end. A value of 2^2000 fits the extended format but not a double, and is refused
  // like a cut one.
  const Case cases[] = {
      {"empty", "", true, false, {9, 9}, {}},
      {"only LoIx", good.substr(0, 10), true, false, {9, 9}, {}},
      {"HiIx cut short", good.substr(0, 15), true, false, {9, 9}, {}},
      {"HiIx not a number",
       good.substr(0, 10) + ExtendedBytes(0xC000000000000000ull, 0x7FFF),
       true,
       false,
       {9, 9},
       {}},
      {"HiIx beyond 32 bits", good.substr(0, 10) + ExtendedBytes(one, 0x3FFF + 40), true, false, {9, 9}, {}},
      {"values cut short",
       good.substr(0, 35),
       true,
       false,
       {1, 9, 0},
       {"change", "resize", "change", "change"}},
      {"HiIx beyond the vector", good, false, false, {9, 9}, {"change"}},
      {"value beyond the double range",
       good.substr(0, 30) + ExtendedBytes(one, 0x3FFF + 2000) + good.substr(40),
       true,
       false,
       {1, 9, 0},
       {"change", "resize", "change", "change"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rtl::TMemoryStream s;
    // Writes the bytes as they are, without a length in front, so the cut positions stay exact.
    // The position then has to go back to the start for the load.
    WriteStringStream(s, c.bytes);
    s.SetPosition(0);
    TVector v(nullptr);
    Load(v, {9, 9});
    EventRecorder rec;
    rec.Attach(v);
    EXPECT_EQ(v.LoadFromStream(&s, c.adapt), c.result);
    EXPECT_EQ(Values(v), c.values);
    EXPECT_EQ(rec.Names(), c.events);
  }
  TVector v(nullptr);
  EXPECT_FALSE(v.LoadFromStream(nullptr, true));
}

// Rounding halves away from zero would make the upper index 3; the stream has just one value, so
// the load would fail. With round to even both indices are 2, and the 7 goes to element 2 behind
// an untouched zero.
TEST(VectorStreams, HalfIndicesRoundToEven) {
  rtl::TMemoryStream s;
  WriteExtendedToStream(s, 1.5L);  // LoIx 2
  WriteExtendedToStream(s, 2.5L);  // HiIx 2
  WriteExtendedToStream(s, 7.0L);
  s.SetPosition(0);
  TVector v(nullptr);
  EXPECT_TRUE(v.LoadFromStream(&s, true));
  EXPECT_EQ(Values(v), (std::vector<double>{0, 7}));
}

// ---------------------------------------------------------------- histograms into an integer vector

TEST(VectorHistogram, CountsGoIntoTheIntegerVector) {
  TVector v(nullptr);
  // Limits 0 and 9 with a width of 1 give ten bins, the last one reaching up to but not including
  // 10. So 9.99 is counted in bin 10, 10 goes to over and -0.5 to under, and 1.5 and 1.7 share bin
  // 2, which sets the maximum of 2.
  Load(v, {0.5, 1.5, 1.7, 9.99, 10, -0.5});
  TIntVector histo(nullptr);
  EventRecorder rec;
  rec.Attach(histo);
  int32_t under = 0, over = 0, maxCnt = 0;
  ASSERT_TRUE(v.Histogram(1, 6, 0, 9, 1, &histo, under, over, maxCnt));
  ASSERT_EQ(histo.NrOfElem(), 10);
  const std::vector<int32_t> expected{1, 2, 0, 0, 0, 0, 0, 0, 0, 1};
  for (int32_t i = 1; i <= 10; ++i) EXPECT_EQ(histo.GetVal(i), expected[static_cast<size_t>(i - 1)]) << i;
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(maxCnt, 2);
  // Resize (change, resize), then CopyFrom: a change per bin and one more.
  EXPECT_EQ(rec.log.size(), 2u + 10u + 1u);
  // Too many bins: false, the integer vector keeps its contents.
  EXPECT_FALSE(v.Histogram(1, 6, 0, 1000, 1, &histo, under, over, maxCnt));
  // The refused call would have needed 1001 bins; it must fail before the integer vector is
  // resized.
  EXPECT_EQ(histo.NrOfElem(), 10);
  EXPECT_EQ(histo.GetVal(2), 2);
}

TEST(MatrixHistogram, CountsOfTheBlockGoIntoTheIntegerVector) {
  TMatrix m(nullptr);
  m.Resize(2, 2);
  m.SetVal(1, 1, 1);
  m.SetVal(2, 1, 2);
  m.SetVal(1, 2, 2);
  m.SetVal(2, 2, 7);
  TIntVector histo(nullptr);
  int32_t under = 0, over = 0, maxCnt = 0;
  // The four zeros select the whole matrix. Limits 1 to 3 give three bins: one 1, two 2s and no 3,
  // while 7 lies above the range and is counted in over.
  ASSERT_TRUE(m.Histogram(0, 0, 0, 0, 1, 3, 1, &histo, under, over, maxCnt));
  ASSERT_EQ(histo.NrOfElem(), 3);
  EXPECT_EQ(histo.GetVal(1), 1);
  EXPECT_EQ(histo.GetVal(2), 2);
  EXPECT_EQ(histo.GetVal(3), 0);
  EXPECT_EQ(over, 1);
  // Limits 0 to 600 ask for 601 bins, which is refused, and the vector keeps its three elements.
  EXPECT_FALSE(m.Histogram(0, 0, 0, 0, 0, 600, 1, &histo, under, over, maxCnt));
  EXPECT_EQ(histo.NrOfElem(), 3);
}

}  // namespace
}  // namespace orvo
