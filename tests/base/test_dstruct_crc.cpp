// CRC-16, CRC-32 and SHA-1 against the published check values and vectors.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/Orvo_dstruct.h"

using namespace orvo;

namespace {

// The vector gets the characters without a terminator, so "123456789" becomes exactly 9 bytes and
// a count of 9 covers the whole array.
TBytes BytesOf(const std::string& s) { return TBytes(s.begin(), s.end()); }

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("orvo_dstruct_crc_" + name)).string();
}

void WriteFile(const std::string& path, const std::string& content) {
  // Binary mode keeps the bytes as given, which a checksum depends on. The stream is flushed and
  // closed when f leaves scope, so the file is complete before the caller reads it.
  std::ofstream f(path, std::ios::binary);
  f << content;
}

template <class B, class C>
concept Crc16Step = requires(B b, C c) { CalcNextCRC16(b, c); };
template <class B, class C>
concept Crc32Step = requires(B b, C c) { CalcNextCRC32(b, c); };

}  // namespace

// The steps take (byte, crc); swapped arguments must not compile.
static_assert(Crc16Step<uint8_t, uint16_t> && Crc32Step<uint8_t, uint32_t>);
// A plain function with these parameter types would accept swapped arguments through implicit
// narrowing. The negated concepts therefore hold only while the declarations rule such conversions
// out, and relaxing them breaks the build here.
static_assert(!Crc16Step<uint16_t, uint8_t> && !Crc32Step<uint32_t, uint8_t>);

TEST(Crc, CheckValuesOf123456789) {
  const TBytes data = BytesOf("123456789");
  EXPECT_EQ(CRC16ofBuffer(data, 9, crcZModem), 0x31C3);  // CRC-16/XMODEM
  EXPECT_EQ(CRC16ofBuffer(data, 9, crcCCITT), 0x29B1);   // CRC-16/IBM-3740
  EXPECT_EQ(CRC32ofBuffer(data, 9), 0xCBF43926u);        // CRC-32/ISO-HDLC
}

TEST(Crc, CountBelowOneGivesStartValue) {
  const TBytes data = BytesOf("123456789");
  // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int
  // literal. With nothing to read, the CRC-16 variants return their bare start values 0 and
  // 0xFFFF, and CRC-32 returns 0xFFFFFFFF inverted, which is 0.
  for (const int32_t count : {0, -1, -2147483647 - 1}) {
    EXPECT_EQ(CRC16ofBuffer(data, count, crcZModem), 0);
    EXPECT_EQ(CRC16ofBuffer(data, count, crcCCITT), 0xFFFF);
    EXPECT_EQ(CRC32ofBuffer(data, count), 0u);
  }
  // A positive count over an empty array must be cut down to 0 before the first byte is read.
  EXPECT_EQ(CRC32ofBuffer(TBytes{}, 5), 0u);
}

TEST(Crc, CountIsClampedToTheArray) {
  const TBytes data = BytesOf("123456789");
  EXPECT_EQ(CRC16ofBuffer(data, 1000, crcZModem), 0x31C3);
  EXPECT_EQ(CRC16ofBuffer(data, 2147483647, crcCCITT), 0x29B1);
  EXPECT_EQ(CRC32ofBuffer(data, 10), 0xCBF43926u);
  // A shorter count really stops early: CRC-32 of "1234" (zlib: 0x9BE3E0A3).
  EXPECT_EQ(CRC32ofBuffer(data, 4), 0x9BE3E0A3u);
}

TEST(Crc, Crc32OfAllByteValues) {
  TBytes data(256);
  for (int i = 0; i < 256; ++i) data[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  EXPECT_EQ(CRC32ofBuffer(data, 256), 0x29058C73u);
}

TEST(Crc, StepLoopEqualsBufferRoutines) {
  TBytes data(1000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>((i * 7919u) >> 3);
  // The single steps neither set the start value nor finish the result, so the caller does both.
  // CRC-32 starts at 0xFFFFFFFF and is inverted at the end, while the CCITT variant starts at
  // 0xFFFF and is used as it stands.
  uint32_t crc32 = 0xFFFFFFFFu;
  uint16_t crc16 = 0xFFFF;
  for (const uint8_t b : data) {
    crc32 = CalcNextCRC32(b, crc32);
    crc16 = CalcNextCRC16(b, crc16);
  }
  EXPECT_EQ(~crc32, CRC32ofBuffer(data, 1000));
  EXPECT_EQ(crc16, CRC16ofBuffer(data, 1000, crcCCITT));
  // Single steps from 0 give the published table entries.
  EXPECT_EQ(CalcNextCRC16(uint8_t{1}, uint16_t{0}), 0x1021);
  EXPECT_EQ(CalcNextCRC32(uint8_t{1}, 0u), 0x77073096u);
  EXPECT_EQ(CalcNextCRC32(uint8_t{255}, 0u), 0x2D02EF8Du);
}

TEST(Crc, FileCrc) {
  const std::string path = TempPath("10000a.bin");
  // The last block is partial: 10000 = 4096 + 4096 + 1808, so the result is right only if the
  // number of bytes really read is used.
  WriteFile(path, std::string(10000, 'a'));  // three 4096-byte blocks
  const uint8_t before = rtl::FileMode;
  EXPECT_EQ(CalcCRC32ofFile(path), 0x467ED497u);
  EXPECT_EQ(rtl::FileMode, before);
  const std::string empty = TempPath("empty.bin");
  WriteFile(empty, "");
  EXPECT_EQ(CalcCRC32ofFile(empty), 0u);
  std::remove(path.c_str());
  std::remove(empty.c_str());
}

TEST(Crc, MissingFileGivesZeroAndKeepsFileMode) {
  // FileMode is a global setting, so a failed open must leave it as found whatever its value was.
  for (const uint8_t mode : {uint8_t{2}, uint8_t{1}, uint8_t{0}}) {
    rtl::FileMode = mode;
    EXPECT_EQ(CalcCRC32ofFile(TempPath("no_such_file.bin")), 0u);
    EXPECT_EQ(rtl::FileMode, mode);
  }
  // The loop ends with mode 0, which would otherwise carry over into later tests of the same
  // process.
  rtl::FileMode = 2;
}

// ---------------------------------------------------------------- SHA-1

struct ShaCase {
  std::string text;
  const char* hex;  // from sha1sum, upper-cased
};

TEST(Sha1, PublishedVectors) {
  // Padding adds one marker byte and an 8-byte length. 55 + 9 = 64 just fills one block, 56 spills
  // into a second, and 119 = 64 + 55 repeats the exact fit one block later.
  const ShaCase cases[] = {
      {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
      {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
      {std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
      // Lengths around the block and padding boundaries.
      {std::string(55, 'a'), "C1C8BBDC22796E28C0E15163D20899B65621D65A"},
      {std::string(56, 'a'), "C2DB330F6083854C99D4B5BFB6E8F29F201BE699"},
      {std::string(63, 'a'), "03F09F5B158A7A8CDAD920BDDC29B81C18A551F5"},
      {std::string(64, 'a'), "0098BA824B5C16427BD7A1122A5A442A25EC644D"},
      {std::string(65, 'a'), "11655326C708D70319BE2610E8A57D9A5B959D3B"},
      {std::string(119, 'a'), "EE971065AAA017E0632A8CA6C77BB3BF8B1DFC56"},
      // Embedded NUL bytes are hashed.
      {std::string("a\0", 2), "0A04B971B03DA607CE6C455184037B660CA89F78"},
  };
  for (const ShaCase& c : cases) {
    SCOPED_TRACE(c.text.size());
    EXPECT_EQ(SHA1DigestToHex(SHA1FromString(c.text)), c.hex);
    EXPECT_EQ(SHA1FromStringOLd(c.text), SHA1FromString(c.text));
  }
}

TEST(Sha1, DigestByteOrderAndHexCase) {
  const TSHA1Digest d = SHA1FromString("abc");
  EXPECT_EQ(d[0], 0xA9);
  EXPECT_EQ(d[19], 0x9D);
  const std::string hex = SHA1DigestToHex(d);
  EXPECT_EQ(hex.size(), 40u);
  EXPECT_EQ(hex.find_first_of("abcdef"), std::string::npos);
}

TEST(Sha1, StreamFromMiddlePosition) {
  rtl::TMemoryStream s;
  const std::string text = "xyzabc";
  s.WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
  // Hashing begins at the current position, so 3 skips "xyz" and leaves "abc". The stream then
  // stands at its end, 6.
  s.SetPosition(3);
  EXPECT_EQ(SHA1DigestToHex(SHA1FromStream(s)), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(s.Position(), 6);
  // More than one 1024-byte chunk.
  rtl::TMemoryStream big;
  const std::string a(3000, 'a');
  big.WriteBuffer(a.data(), 3000);
  // Writing leaves the position at the end, so without this step the digest would be that of an
  // empty text. The 3000 bytes are then read as 1024 + 1024 + 952.
  big.SetPosition(0);
  EXPECT_EQ(SHA1FromStream(big), SHA1FromString(a));
}

TEST(Sha1, FileDigestAndMissingFile) {
  const std::string path = TempPath("abc.txt");
  WriteFile(path, "abc");
  EXPECT_EQ(SHA1DigestToHex(SHA1FromFile(path)), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  std::remove(path.c_str());
  const std::string missing = TempPath("missing.txt");
  // A try block is used instead of EXPECT_THROW because the message is examined as well: it must
  // name the file that could not be opened.
  try {
    SHA1FromFile(missing);
    FAIL() << "no exception";
  } catch (const rtl::EFOpenError& e) {
    EXPECT_NE(e.Message.find(missing), std::string::npos);
  }
}
