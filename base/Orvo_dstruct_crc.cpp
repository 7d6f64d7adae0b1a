// CRC-16, CRC-32 and SHA-1.
#include <algorithm>
#include <array>
#include <bit>
#include <exception>
#include <vector>

#include "base/Orvo_dstruct.h"
#include "base/Orvo_dstruct_internal.h"
#include "base/Orvo_stringl.h"

namespace orvo {

namespace {

// Computes CRC-16, CRC-32 and SHA-1 over byte buffers, strings, streams and files. The two CRC
// tables are built at compile time, and the CalcNext functions advance a running value by one
// byte; the buffer and file routines supply the start value and any final inversion. SHA-1 works
// on a context that must pass through SHA1Init, any number of SHA1Update calls and one SHA1Final,
// which wipes it. The string, stream and file entry points all end in that sequence.
constexpr std::array<uint16_t, 256> MakeCRC16Table() {
  std::array<uint16_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i << 8;
    // Works from the top bit down: a set bit 15 is shifted out and replaced by the polynomial.
    // Bits above 15 gather in the 32-bit value and are masked off when the entry is stored.
    for (int k = 0; k < 8; ++k) c = (c & 0x8000u) ? ((c << 1) ^ 0x1021u) : (c << 1);
    t[i] = static_cast<uint16_t>(c & 0xFFFFu);
  }
  return t;
}

constexpr std::array<uint32_t, 256> MakeCRC32Table() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // The mirrored form works from the lowest bit and shifts right, so it needs the bit-reversed
    // polynomial and must be paired with the right shift in CalcNextCRC32.
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? ((c >> 1) ^ 0xEDB88320u) : (c >> 1);
    t[i] = c;
  }
  return t;
}

constexpr std::array<uint16_t, 256> kCRC16Table = MakeCRC16Table();
constexpr std::array<uint32_t, 256> kCRC32Table = MakeCRC32Table();
// A slip in the generators stops the build here instead of yielding wrong checksums at run time.
static_assert(kCRC16Table[1] == 0x1021 && kCRC16Table[255] == 0x1EF0);
static_assert(kCRC32Table[1] == 0x77073096u && kCRC32Table[255] == 0x2D02EF8Du);

// The number of leading bytes a routine may read: Count, at most the length.
size_t UsableCount(const TBytes& Buffer, int32_t Count) {
  // The sign test precedes the cast, since a negative Count would become a huge unsigned number
  // and select the whole buffer.
  if (Count < 1) return 0;
  return std::min(Buffer.size(), static_cast<size_t>(Count));
}

// Puts the saved file mode back however the scope is left.
class FileModeGuard {
 public:
  // The old mode is saved in the initializer, before the body overwrites the global. Copying is
  // disabled because a second guard would write the saved mode back twice.
  explicit FileModeGuard(uint8_t mode) : saved_(rtl::FileMode) { rtl::FileMode = mode; }
  ~FileModeGuard() { rtl::FileMode = saved_; }
  FileModeGuard(const FileModeGuard&) = delete;
  FileModeGuard& operator=(const FileModeGuard&) = delete;

 private:
  uint8_t saved_;
};

}  // namespace

uint16_t CalcNextCRC16(uint8_t b, uint16_t crc) noexcept {
  return static_cast<uint16_t>((static_cast<uint32_t>(crc) << 8) ^ kCRC16Table[((crc >> 8) ^ b) & 0xFFu]);
}

uint32_t CalcNextCRC32(uint8_t b, uint32_t crc) noexcept { return kCRC32Table[(crc ^ b) & 0xFFu] ^ (crc >> 8); }

uint16_t CRC16ofBuffer(const TBytes& Buffer, int32_t Count, TCRC16Mode Mode) {
  // This start value is also the result for an empty buffer: 0xFFFF in mode crcCCITT, 0 in the
  // others.
  uint16_t crc = Mode == crcCCITT ? 0xFFFF : 0;
  const size_t n = UsableCount(Buffer, Count);
  for (size_t i = 0; i < n; ++i) crc = CalcNextCRC16(Buffer[i], crc);
  return crc;
}

uint32_t CRC32ofBuffer(const TBytes& Buffer, int32_t Count) {
  uint32_t crc = 0xFFFFFFFFu;
  const size_t n = UsableCount(Buffer, Count);
  for (size_t i = 0; i < n; ++i) crc = CalcNextCRC32(Buffer[i], crc);
  return ~crc;
}

uint32_t CalcCRC32ofFile(const std::string& FileName) {
  uint32_t crc = 0xFFFFFFFFu;
  FileModeGuard mode(0);
  try {
    rtl::TUntypedFile f;
    // A record size of 1 makes BlockRead count in bytes, so n is the number of bytes to feed into
    // the CRC.
    f.Reset(FileName, 1);
    std::vector<uint8_t> block(4096);
    for (;;) {
      const int32_t n = f.BlockRead(block.data(), static_cast<int32_t>(block.size()));
      if (n <= 0) break;
      for (int32_t i = 0; i < n; ++i) crc = CalcNextCRC32(block[static_cast<size_t>(i)], crc);
    }
    f.Close();
  } catch (const std::exception&) {
    // The inversion below turns this value into 0, so an unreadable file gives 0, the same result
    // as an empty one.
    crc = 0xFFFFFFFFu;
  }
  return ~crc;
}

// ---------------------------------------------------------------- SHA-1

namespace detail {

namespace {

void SHA1Compress(TSHA1Context& Ctx) noexcept {
  uint32_t w[80];
  for (int t = 0; t < 16; ++t)
    w[t] = (static_cast<uint32_t>(Ctx.Block[4 * t]) << 24) | (static_cast<uint32_t>(Ctx.Block[4 * t + 1]) << 16) |
           (static_cast<uint32_t>(Ctx.Block[4 * t + 2]) << 8) | static_cast<uint32_t>(Ctx.Block[4 * t + 3]);
  // Each later word mixes four earlier ones, so the 16 words of the block must be complete before
  // this loop starts.
  for (int t = 16; t < 80; ++t) w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
  uint32_t a = Ctx.H[0], b = Ctx.H[1], c = Ctx.H[2], d = Ctx.H[3], e = Ctx.H[4];
  for (int t = 0; t < 80; ++t) {
    uint32_t f, k;
    if (t < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999u;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (t < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    const uint32_t temp = std::rotl(a, 5) + f + e + w[t] + k;
    e = d;
    d = c;
    c = std::rotl(b, 30);
    b = a;
    a = temp;
  }
  Ctx.H[0] += a;
  Ctx.H[1] += b;
  Ctx.H[2] += c;
  Ctx.H[3] += d;
  Ctx.H[4] += e;
  // The block is used up; SHA1Update and the padding in SHA1Final rely on filling again from
  // position 0.
  Ctx.Index = 0;
  rtl::SecureZero(w, sizeof w);
}

}  // namespace

void SHA1Init(TSHA1Context& Ctx) noexcept {
  Ctx.LenHi = 0;
  Ctx.LenLo = 0;
  Ctx.Index = 0;
  Ctx.H[0] = 0x67452301u;
  Ctx.H[1] = 0xEFCDAB89u;
  Ctx.H[2] = 0x98BADCFEu;
  Ctx.H[3] = 0x10325476u;
  Ctx.H[4] = 0xC3D2E1F0u;
  std::fill(std::begin(Ctx.Block), std::end(Ctx.Block), uint8_t{0});
}

void SHA1Update(TSHA1Context& Ctx, std::span<const uint8_t> Data) noexcept {
  for (const uint8_t byte : Data) {
    Ctx.Block[Ctx.Index++] = byte;
    Ctx.LenLo += 8;
    // LenLo counts bits in steps of 8, so reaching exactly 0 means it has wrapped and the carry
    // belongs in LenHi.
    if (Ctx.LenLo == 0) ++Ctx.LenHi;
    if (Ctx.Index == 64) SHA1Compress(Ctx);
  }
}

TSHA1Digest SHA1Final(TSHA1Context& Ctx) noexcept {
  const uint32_t hi = Ctx.LenHi, lo = Ctx.LenLo;
  Ctx.Block[Ctx.Index++] = 0x80;
  // The last 8 bytes of the final block hold the bit length. With 55 pending bytes the marker
  // brings Index to 56 and one block is enough; with 56 it becomes 57, so this block is
  // zero-filled and compressed and the length goes into another.
  if (Ctx.Index > 56) {
    while (Ctx.Index < 64) Ctx.Block[Ctx.Index++] = 0;
    SHA1Compress(Ctx);
  }
  while (Ctx.Index < 56) Ctx.Block[Ctx.Index++] = 0;
  for (int i = 0; i < 4; ++i) {
    Ctx.Block[56 + i] = static_cast<uint8_t>(hi >> (24 - 8 * i));
    Ctx.Block[60 + i] = static_cast<uint8_t>(lo >> (24 - 8 * i));
  }
  SHA1Compress(Ctx);
  TSHA1Digest digest{};
  for (int i = 0; i < 20; ++i) digest[static_cast<size_t>(i)] = static_cast<uint8_t>(Ctx.H[i / 4] >> (24 - 8 * (i % 4)));
  // After the wipe the context holds no valid start state, so it needs SHA1Init before it is used
  // again.
  rtl::SecureZero(&Ctx, sizeof Ctx);
  return digest;
}

TSHA1Digest SHA1OfBytes(std::span<const uint8_t> Data) noexcept {
  TSHA1Context ctx;
  SHA1Init(ctx);
  SHA1Update(ctx, Data);
  return SHA1Final(ctx);
}

}  // namespace detail

TSHA1Digest SHA1FromString(const std::string& Text) {
  return detail::SHA1OfBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(Text.data()), Text.size()));
}

TSHA1Digest SHA1FromStringOLd(const std::string& Text) { return SHA1FromString(Text); }

// Hashes from the stream's current position up to the first read that returns nothing, and does
// not rewind before or after.
TSHA1Digest SHA1FromStream(rtl::TStream& Stream) {
  detail::TSHA1Context ctx;
  detail::SHA1Init(ctx);
  std::array<uint8_t, 1024> chunk{};
  for (;;) {
    const int32_t n = Stream.Read(chunk.data(), static_cast<int32_t>(chunk.size()));
    if (n <= 0) break;
    detail::SHA1Update(ctx, std::span<const uint8_t>(chunk.data(), static_cast<size_t>(n)));
  }
  rtl::SecureZero(chunk.data(), chunk.size());
  return detail::SHA1Final(ctx);
}

TSHA1Digest SHA1FromFile(const std::string& FileName) {
  rtl::TFileStream stream(FileName, rtl::fmOpenRead);
  return SHA1FromStream(stream);
}

std::string SHA1DigestToHex(const TSHA1Digest& Digest) {
  std::string s;
  s.reserve(40);
  for (const uint8_t b : Digest) s += Hex(b, 2);
  return s;
}

}  // namespace orvo
