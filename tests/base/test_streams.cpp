// Stream routines: raw value layouts, line readers, number scanners,
// searching and reading the rest of a stream, and TMixedFStream on real files.
#include "base/Orvo_streams.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/Orvo_univconst.h"
#include "temp_dir_support.h"

namespace {

using namespace orvo;
using Bytes = std::vector<uint8_t>;

// A memory stream holding Text, positioned at its start.
struct TextStream {
  explicit TextStream(const std::string& text) {
    if (!text.empty()) s.WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
    s.SetPosition(0);
  }
  rtl::TMemoryStream s;
};

std::string Rest(rtl::TStream& s) { return StreamAsByteString(s); }

// A stream whose reads and writes fail with the framework's exception.
class TBrokenStream : public rtl::TStream {
 public:
  int32_t Read(void*, int32_t) override { throw rtl::EReadError("Stream read error"); }
  int32_t Write(const void*, int32_t) override { throw rtl::EWriteError("Stream write error"); }
  int64_t Seek(int64_t, rtl::TSeekOrigin) override { return 0; }
};

// ---------------------------------------------------------------- raw values

TEST(RawValues, LittleEndianLayouts) {
  rtl::TMemoryStream s;
  WriteExtendedToStream(s, 1.0L);
  WriteExtendedToStream(s, -2.5L);  // 1.25 * 2^1: exponent 0x4000 with the sign bit
  WriteDoubleToStream(s, 1.0);
  WriteSingleToStream(s, 1.0f);
  WriteLongintToStream(s, -2);
  WriteLongintToStream(s, 0x12345678);
  const Bytes expected = {0,    0,    0,    0,    0, 0, 0,    0x80, 0xFF, 0x3F,  // 1.0 extended
                          0,    0,    0,    0,    0, 0, 0,    0xA0, 0x00, 0xC0,  // -2.5 extended
                          0,    0,    0,    0,    0, 0, 0xF0, 0x3F,              // 1.0 double
                          0,    0,    0x80, 0x3F,                                // 1.0 single
                          0xFE, 0xFF, 0xFF, 0xFF,                                // -2
                          0x78, 0x56, 0x34, 0x12};
  EXPECT_EQ(s.Bytes(), expected);
}

TEST(RawValues, ExtendedSpecialEncodings) {
  using L = std::numeric_limits<long double>;
  struct Case {
    long double value;
    Bytes bytes;
  };
  const Case cases[] = {
      {0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00}},
      {-0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80}},
      {L::denorm_min(), {1, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00}},
      {L::min(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}},
      {L::max(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F}},
      {-L::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}},
      {L::quiet_NaN(), {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    rtl::TMemoryStream s;
    WriteExtendedToStream(s, c.value);
    EXPECT_EQ(s.Bytes(), c.bytes) << static_cast<double>(c.value);
    s.SetPosition(0);
    bool failed = true;
    const long double back = ReadExtendedFromStream(s, failed);
    EXPECT_FALSE(failed);
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(back));
    } else {
      EXPECT_EQ(back, c.value);
      EXPECT_EQ(std::signbit(back), std::signbit(c.value));
    }
  }
}

// On an x86 host the in-memory long double is the x87 format itself: the
// bytes written must be its first ten bytes, and reading gives them back.
TEST(RawValues, ExtendedMatchesTheHostsX87Bytes) {
  if constexpr (std::endian::native != std::endian::little) GTEST_SKIP();
  const long double values[] = {3.14159265358979323846L, -1e-4940L,      1e4900L,
                                uc_MaxExtended,          uc_MinExtended, 0.1L,
                                -123456789.0123456789L,  1.0L / 3.0L};
  for (const long double v : values) {
    uint8_t host[sizeof(long double)] = {};
    std::memcpy(host, &v, sizeof v);
    rtl::TMemoryStream s;
    WriteExtendedToStream(s, v);
    ASSERT_EQ(s.Size(), 10);
    EXPECT_EQ(Bytes(host, host + 10), s.Bytes());
    s.SetPosition(0);
    bool failed = true;
    EXPECT_EQ(ReadExtendedFromStream(s, failed), v);
    EXPECT_FALSE(failed);
  }
}

TEST(RawValues, UnnormalReadsAsNaN) {
  // A non-zero exponent without the explicit integer bit is an invalid operand.
  TextStream t(std::string("\0\0\0\0\0\0\0\x40\xFF\x3F", 10));
  bool failed = true;
  EXPECT_TRUE(std::isnan(ReadExtendedFromStream(t.s, failed)));
  EXPECT_FALSE(failed);
}

TEST(RawValues, ShortStreamSetsTheFlagAndKeepsTheBytesThatArrived) {
  // Four bytes left: they fill the low end of the significand, exponent 0.
  TextStream t(std::string("\x01\x02\x03\x04", 4));
  bool failed = false;
  const long double v = ReadExtendedFromStream(t.s, failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(v, std::ldexp(static_cast<long double>(0x04030201), -16445));
  EXPECT_EQ(t.s.Position(), 4);

  TextStream d(std::string("\x00\x00\xF0", 3));
  EXPECT_EQ(ReadDoubleFromStream(d.s, failed), std::bit_cast<double>(uint64_t{0xF00000}));
  EXPECT_TRUE(failed);
  TextStream i(std::string("\x05\x01", 2));
  EXPECT_EQ(ReadLongintFromStream(i.s, failed), 0x0105);
  EXPECT_TRUE(failed);

  rtl::TMemoryStream empty;
  failed = false;
  EXPECT_EQ(ReadSingleFromStream(empty, failed), 0.0f);
  EXPECT_TRUE(failed);
  failed = true;
  WriteSingleToStream(empty, -0.5f);
  empty.SetPosition(0);
  EXPECT_EQ(ReadSingleFromStream(empty, failed), -0.5f);
  EXPECT_FALSE(failed);
}

TEST(RawValues, ReadersCatchStreamExceptionsWritersDoNot) {
  TBrokenStream broken;
  bool failed = false;
  EXPECT_EQ(ReadLongintFromStream(broken, failed), 0);
  EXPECT_TRUE(failed);
  failed = false;
  EXPECT_EQ(ReadExtendedFromStream(broken, failed), 0.0L);
  EXPECT_TRUE(failed);
  EXPECT_THROW(WriteDoubleToStream(broken, 1.0), rtl::EWriteError);
  EXPECT_THROW(WriteLnStream(broken, ""), rtl::EWriteError);
}

TEST(RawValues, VectorStyleRecordOfExtendedValues) {
  // Index pair and three elements: 5 values of 10 bytes, read back in order.
  rtl::TMemoryStream s;
  const long double values[] = {1, 3, 0.5L, -7.25L, 1e300L};
  for (const long double v : values) WriteExtendedToStream(s, v);
  EXPECT_EQ(s.Size(), 50);
  s.SetPosition(0);
  for (const long double v : values) {
    bool failed = true;
    EXPECT_EQ(ReadExtendedFromStream(s, failed), v);
    EXPECT_FALSE(failed);
  }
  bool failed = false;
  ReadExtendedFromStream(s, failed);
  EXPECT_TRUE(failed);
}

// ---------------------------------------------------------------- writing text

TEST(WriteText, BytesExactlyAcrossTheStagingBuffer) {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += static_cast<char>('a' + i % 26);
  text[5000] = '\0';
  rtl::TMemoryStream s;
  WriteStringStream(s, text);
  WriteStringStream(s, "");
  WriteLnStream(s, "end");
  WriteLnStream(s, "");
  const std::string all = text + "end\r\n\r\n";
  EXPECT_EQ(s.Bytes(), Bytes(all.begin(), all.end()));
}

// ---------------------------------------------------------------- ReadLnStream

TEST(ReadLnStream, ModeFourOnCrLf) {
  TextStream t("ab\r\ncd");
  bool eos = true;
  EXPECT_EQ(ReadLnStream(t.s, eos, 4), "ab");
  EXPECT_FALSE(eos);
  EXPECT_EQ(t.s.Position(), 4);
  EXPECT_EQ(ReadLnStream(t.s, eos, 4), "cd");
  EXPECT_TRUE(eos);
  eos = false;
  EXPECT_EQ(ReadLnStream(t.s, eos, 4), "");
  EXPECT_TRUE(eos);
}

TEST(ReadLnStream, LinesOfEachMode) {
  struct Case {
    std::string text;
    int32_t mode;
    std::vector<std::string> lines;  // read until the flag is set
  };
  const Case cases[] = {
      {"ab\r\ncd", 0, {"ab", "cd"}},
      {"ab\r\ncd", 1, {"ab", "\ncd"}},    // the last line keeps its line-end bytes
      {"ab\r\ncd", 2, {"ab", "", "cd"}},  // the LF alone is an empty line
      {"ab\n\rcd\n", 3, {"ab", "cd\n"}},
      {"a\rb\r\nc", 4, {"a\rb", "c"}},        // a CR alone does not end a line
      {"ab\r\ncd\r\n", 7, {"ab\r\ncd\r\n"}},  // never ends: read whole, nothing stripped
      {"x\n\r\n", 4, {"x\n", ""}},            // at most two line-end characters go
      {"a\tb\x01"
       "c\n",
       0,
       {"a\tb\x01"
        "c",
        ""}},
  };
  for (const Case& c : cases) {
    TextStream t(c.text);
    std::vector<std::string> got;
    bool eos = false;
    while (!eos) got.push_back(ReadLnStream(t.s, eos, c.mode));
    EXPECT_EQ(got, c.lines) << "mode " << c.mode;
  }
}

// ---------------------------------------------------------------- decimal scanner

TEST(ScanStreamDecimal, ValuesAndWhatIsConsumed) {
  struct Case {
    std::string text;
    int32_t value;
    int64_t position;  // after the scan
  };
  const Case cases[] = {
      {"  -0042x", -42, 8},  // the x is consumed
      {"\t5", 0, 1},         // TAB is not skipped: it ends the number
      {"\r\n +17 9", 17, 7},
      {"+", 0, 1},
      {"", 0, 0},
      {"   ", 0, 3},
      {"abc", 0, 1},
      {"123", 123, 3},
      {"2147483648", -2147483647 - 1, 10},  // wraps in 32 bits
      {"4294967297;", 1, 11},
  };
  for (const Case& c : cases) {
    TextStream t(c.text);
    EXPECT_EQ(ScanStreamDecimal(t.s), c.value) << c.text;
    EXPECT_EQ(t.s.Position(), c.position) << c.text;
  }
}

// ---------------------------------------------------------------- floating-point scanner

TEST(ScanStreamFPNum, ValuesAndWhatIsConsumed) {
  const double maxD = static_cast<double>(uc_MaxDouble);
  struct Case {
    std::string text;
    bool allowExp;
    int32_t mode;
    double value;
    int64_t position;
  };
  const Case cases[] = {
      {" 1,5e3;", true, 3, 1500.0, 7},  // the semicolon is consumed
      {" 1,5e3;", false, 3, 1.5, 5},    // the e ends the number and is consumed
      {"5.", false, 1, 5.0, 2},
      {"- 3", true, 1, 0.0, 2},        // sign, then white space: failed
      {"1.75E308", true, 1, maxD, 8},  // clamped to 1.7e308
      {"-1E5000 ", true, 1, -maxD, 8},
      {"1E-5000 ", true, 1, 0.0, 8},
      {"2.5", true, 0, 2.0, 2},  // mode 0 has no separator: the point ends it
      {"2,5", true, 1, 2.0, 2},
      {"2.5", true, 2, 2.0, 2},
      {"\t\r\n -0.25x", true, 3, -0.25, 10},
      {".5 ", true, 1, 0.5, 3},
      {"+.e2 ", true, 1, 0.0, 5},  // no digit at all
      {"7.e2 ", true, 1, 700.0, 5},
      {"1e+02x", true, 1, 100.0, 6},
      {"1E0000000000000000000002;", true, 1, 100.0, 25},
      {"1E", true, 1, 0.0, 2},  // the input ends after E: failed
      {"1E;", true, 1, 0.0, 3},
      {"1e-x", true, 1, 0.0, 4},
      {"E5", true, 1, 0.0, 1},
      {"", true, 1, 0.0, 0},
      {"x", true, 1, 0.0, 1},
      {"12-3", true, 1, 12.0, 3},  // a sign after digits ends the number
      {"1..5", true, 3, 0.0, 3},   // a second separator fails right after the point...
      {"1.5,", true, 3, 0.0, 4},   // ...and in the fraction
  };
  for (const Case& c : cases) {
    TextStream t(c.text);
    EXPECT_EQ(ScanStreamFPNum(t.s, c.allowExp, c.mode), c.value) << c.text;
    EXPECT_EQ(t.s.Position(), c.position) << c.text;
  }
}

TEST(ScanStreamFPNum, ExponentDigitsKeptWhileTheExponentIsAtMost4200) {
  // 1e-4300 times 10^4301: the digit that makes 4301 follows a kept 430, so it
  // still counts; the digit after it (4301 > 4200) is consumed but dropped.
  const std::string text = "0." + std::string(4299, '0') + "1E43012;";
  TextStream t(text);
  EXPECT_DOUBLE_EQ(ScanStreamFPNum(t.s, true, 1), 10.0);
  EXPECT_EQ(t.s.Position(), static_cast<int64_t>(text.size()));
}

// ---------------------------------------------------------------- searching and reading the rest

TEST(FindInStream, StopsRightAfterTheByte) {
  TextStream t("abcabc");
  EXPECT_TRUE(FindInStream(t.s, 'c'));
  EXPECT_EQ(t.s.Position(), 3);
  EXPECT_TRUE(FindInStream(t.s, 'c'));
  EXPECT_EQ(t.s.Position(), 6);
  EXPECT_FALSE(FindInStream(t.s, 'c'));
  TextStream z(std::string("ab\0", 3));
  EXPECT_TRUE(FindInStream(z.s, 0));
  EXPECT_FALSE(FindInStream(z.s, 'a'));
}

TEST(StreamAsString, LowBytesOfSixteenBitCharacters) {
  TextStream t(std::string("\x41\x00\x42\x00\x43", 5));
  EXPECT_EQ(StreamAsString(t.s), "AB");
  // Pairs across the 256-byte blocks; an odd byte at the very end is dropped.
  std::string wide;
  std::string expected;
  for (int i = 0; i < 150; ++i) {
    const char c = static_cast<char>('A' + i % 26);
    wide += c;
    wide += '\x01';
    expected += c;
  }
  TextStream w(wide + "Z");
  EXPECT_EQ(StreamAsString(w.s), expected);
  EXPECT_EQ(w.s.Position(), 301);
}

TEST(StreamAsByteString, RestOfTheStreamFromItsPosition) {
  std::string text(600, 'x');
  text[300] = '\0';
  text += "tail";
  TextStream t(text);
  t.s.SetPosition(2);
  EXPECT_EQ(StreamAsByteString(t.s), text.substr(2));
  EXPECT_EQ(StreamAsByteString(t.s), "");
}

TEST(ReadStreamUntil, FoundWithoutRegardToCase) {
  TextStream t("xxaaaEndbbb");
  t.s.SetPosition(2);
  int32_t status = 5;
  EXPECT_EQ(ReadStreamUntil(t.s, "END", status), "aaaEnd");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(t.s.Position(), 2 + 6);
  EXPECT_EQ(Rest(t.s), "bbb");
}

TEST(ReadStreamUntil, TextAcrossABlockBoundaryAndInALaterBlock) {
  for (const std::size_t at : {std::size_t{254}, std::size_t{256}, std::size_t{700}}) {
    const std::string text = std::string(at, 'a') + "MaRk" + std::string(500, 'b') + "mark";
    TextStream t(text);
    int32_t status = -5;
    EXPECT_EQ(ReadStreamUntil(t.s, "mark", status), text.substr(0, at + 4)) << at;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(t.s.Position(), static_cast<int64_t>(at + 4));
  }
}

TEST(ReadStreamUntil, NotFoundReturnsTheRestAndLeavesTheStreamAtItsEnd) {
  const std::string text(300, 'q');
  TextStream t(text);
  int32_t status = 0;
  EXPECT_EQ(ReadStreamUntil(t.s, "qz", status), text);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(t.s.Position(), 300);
  TextStream e("abc");
  status = 0;
  EXPECT_EQ(ReadStreamUntil(e.s, "", status), "abc");
  EXPECT_EQ(status, -1);
}

TEST(CountLinesInStream, CountsLfBytesOfTheRest) {
  TextStream t("skip\na\r\nb\n\nc");
  t.s.SetPosition(5);
  EXPECT_EQ(CountLinesInStream(t.s), 3);
  EXPECT_EQ(t.s.Position(), t.s.Size());
  TextStream cr("a\rb\r");
  EXPECT_EQ(CountLinesInStream(cr.s), 0);
}

// ---------------------------------------------------------------- TMixedFStream

class MixedFile : public orvo_test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    path = Path("mixed.bin");
  }
  std::string path;
};

TEST_F(MixedFile, WritesValuesAndLinesThatReadBack) {
  {
    TMixedFStream f(path, rtl::fmCreate);
    EXPECT_TRUE(f.Eos());
    f.WriteInteger(5);
    f.WriteLn("a\tb c");
    f.WriteDouble(-0.125);
    f.WriteByte(0xFE);
    f.Write("12 -3.5e2;");
    WriteExtendedToStream(f, 2.0L);
    f.WriteLn("last");
  }
  const std::string expected = std::string("\x05\0\0\0", 4) + "a\tb c\r\n" +
                               std::string("\0\0\0\0\0\0\xC0\xBF", 8) + "\xFE" + "12 -3.5e2;" +
                               std::string("\0\0\0\0\0\0\0\x80\x00\x40", 10) + "last\r\n";
  EXPECT_EQ(ReadBytes(path), expected);

  TMixedFStream f(path, rtl::fmOpenRead);
  bool failed = true;
  EXPECT_EQ(f.ReadInteger(failed), 5);
  EXPECT_FALSE(failed);
  EXPECT_EQ(f.ReadLn(4), "a\tb c");
  EXPECT_EQ(f.ReadDouble(failed), -0.125);
  EXPECT_EQ(f.ReadByte(failed), 0xFE);
  EXPECT_FALSE(failed);
  EXPECT_EQ(f.ReadDecimal(), 12);
  EXPECT_EQ(f.ReadFPNum(true, 1), -350.0);
  EXPECT_EQ(f.ReadExtended(failed), 2.0L);
  EXPECT_FALSE(f.Eos());
  EXPECT_EQ(f.ReadLn(4), "last");
  EXPECT_TRUE(f.Eos());
  failed = false;
  EXPECT_EQ(f.ReadInteger(failed), 0);
  EXPECT_TRUE(failed);
  failed = false;
  EXPECT_EQ(f.ReadByte(failed), 0);
  EXPECT_TRUE(failed);
  EXPECT_EQ(f.ReadLn(4), "");
}

TEST_F(MixedFile, ReadLnKeepsTabAndDropsOtherControlCharacters) {
  {
    TMixedFStream f(path, rtl::fmCreate);
    f.Write(
        "a\tb\rc\x01"
        "d\nab\r\ncd\r\nx\ry\n");
  }
  TMixedFStream f(path, rtl::fmOpenRead);
  EXPECT_EQ(f.ReadLn(0), "a\tbcd");  // the CR inside the line is dropped
  EXPECT_EQ(f.ReadLn(2), "ab");
  EXPECT_EQ(f.ReadLn(2), "");  // the LF of CR LF alone
  EXPECT_EQ(f.ReadLn(2), "cd");
  // Mode 4 from the LF that the mode-2 read left: no CR precedes it within
  // this call, and the CR of "x" CR "y" LF is not adjacent to the LF, so the
  // line runs to the end.
  EXPECT_EQ(f.ReadLn(4), "xy");
  EXPECT_TRUE(f.Eos());
}

TEST_F(MixedFile, CountedLinesAsTheLearnersModelFileUsesThem) {
  const std::string lines[] = {"TMemBasedLearner/Quarlo", "vers=1.001", "", "DataID=set 1"};
  {
    TMixedFStream f(path, rtl::fmCreate);
    for (const std::string& l : lines) {
      f.WriteInteger(static_cast<int32_t>(l.size()));
      f.WriteLn(l);
    }
  }
  TMixedFStream f(path, rtl::fmOpenRead);
  for (const std::string& l : lines) {
    bool failed = true;
    EXPECT_EQ(f.ReadInteger(failed), static_cast<int32_t>(l.size()));
    EXPECT_FALSE(failed);
    EXPECT_EQ(f.ReadLn(4), l);
  }
  EXPECT_TRUE(f.Eos());
}

TEST_F(MixedFile, OpenFailuresRaiseTheFrameworksException) {
  EXPECT_THROW(TMixedFStream(Path("missing.bin"), rtl::fmOpenRead), rtl::EFOpenError);
  const std::string inMissingDir = Path("no_such_dir") + "/file.bin";
  EXPECT_THROW(TMixedFStream(inMissingDir, rtl::fmCreate), rtl::EFCreateError);
  try {
    TMixedFStream f(inMissingDir, rtl::fmCreate);
    FAIL();
  } catch (const rtl::EFOpenError& e) {  // a creation failure is an open failure too
    EXPECT_EQ(e.Message, "Cannot create file \"" + inMissingDir + "\"");
  }
}

TEST_F(MixedFile, IsAFileStreamByClass) {
  TMixedFStream f(path, rtl::fmCreate);
  EXPECT_TRUE(f.InheritsFrom(rtl::TFileStream::StaticClass()));
  EXPECT_EQ(f.ClassName(), "TMixedFStream");
}

}  // namespace
