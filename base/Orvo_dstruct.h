// Data structures, codecs and checksums of the base library: CRC-16, CRC-32
// and SHA-1; run-length, ASCII85 and Base64 codecs; the logical operations
// shared by the bit containers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Orvo_orvobase.h"
#include "platform/rtl_streams.h"

namespace orvo {

class EOrvoDStructError : public EOrvoError {
  using EOrvoError::EOrvoError;
};

// ===================================================================== logical operations
// a is the own value, b the other's.
enum TLogicOp : uint8_t { loAND, loOR, loXOR, loANDNot, loORNot, loXORNot };
inline constexpr std::array<std::string_view, 6> IDS_LOGICOP = {"AND", "OR", "XOR", "ANDNOT", "ORNOT", "XORNOT"};
static_assert(IDS_LOGICOP.size() == loXORNot + 1);

// ===================================================================== checksums and digests
// (Orvo_dstruct_crc.cpp)

// Start value of CRC16ofBuffer: 0 (CRC-16/XMODEM) or $FFFF (CRC-16/IBM-3740).
enum TCRC16Mode : uint8_t { crcZModem, crcCCITT };

// One CRC-16 step, polynomial $1021, most significant bit first, unreflected:
// (crc shl 8) xor table[(crc shr 8) xor b].
uint16_t CalcNextCRC16(uint8_t b, uint16_t crc) noexcept;
// One CRC-32 step (reflected polynomial $EDB88320): table[(crc xor b) and $FF]
// xor (crc shr 8). Callers seed with $FFFFFFFF and invert the final value.
uint32_t CalcNextCRC32(uint8_t b, uint32_t crc) noexcept;
// The steps take (byte, crc); any other argument types, swapped ones included,
// are refused at compile time instead of converting silently.
template <class B, class C>
uint16_t CalcNextCRC16(B, C) = delete;
template <class B, class C>
uint32_t CalcNextCRC32(B, C) = delete;

// CRC-16 of the first Count bytes (Count clamped to the array's length); no
// final inversion. A count below 1 gives the start value.
uint16_t CRC16ofBuffer(const TBytes& Buffer, int32_t Count, TCRC16Mode Mode);
// CRC-32/ISO-HDLC of the first Count bytes (Count clamped to the array's
// length); 0 for a count below 1.
uint32_t CRC32ofBuffer(const TBytes& Buffer, int32_t Count);
// CRC-32 of a whole file, read with the file mode set to read-only for the
// call. Any error while opening, reading or closing gives 0.
uint32_t CalcCRC32ofFile(const std::string& FileName);

// SHA-1 digest (FIPS 180-1): H0 first, each word most significant byte first.
using TSHA1Digest = std::array<uint8_t, 20>;

// Digest of all Text.size() bytes (NUL bytes included).
TSHA1Digest SHA1FromString(const std::string& Text);
// Kept for older callers; the same digest as SHA1FromString.
TSHA1Digest SHA1FromStringOLd(const std::string& Text);
// Digest of the bytes from the stream's current position to its end.
TSHA1Digest SHA1FromStream(rtl::TStream& Stream);
// Digest of a file; an open failure raises rtl::EFOpenError naming the file.
TSHA1Digest SHA1FromFile(const std::string& FileName);
// 40 upper-case hexadecimal digits, byte 0 first.
std::string SHA1DigestToHex(const TSHA1Digest& Digest);

// ===================================================================== codecs
// (Orvo_dstruct_codecs.cpp)

// Run-length coder. Encoded data is a sequence of literals (any byte but the
// lead-in 165) and triples 165, count, value (count copies of value). Results
// collect in an internal buffer and are handed out in blocks of BufLeng bytes.
// One coder serves one direction between Resets: the encoder's run length and
// the decoder's count share one byte.
class TRLEncoder : public rtl::TComponent {
  RTL_DECLARE_CLASS(TRLEncoder)
 public:
  // Decoder states.
  enum TDecodeSt : uint8_t { rlData, rlLeadin, rlCnt };

  explicit TRLEncoder(rtl::TComponent* AOwner);

  int32_t BufLeng() const noexcept { return FBufLeng; }
  // A new length (at least 1) discards the bytes held; the run and the decoder
  // state stay. Lengths below 1 are ignored.
  void SetBufLeng(int32_t Value);

  // Encodes the first Count bytes of Data (Count clamped to 0..Data.size()).
  // True when at least BufLeng bytes are held.
  bool Encode(const TBytes& Data, int32_t Count);
  // Decodes one byte. True when at least BufLeng bytes are held.
  bool Decode(uint8_t b);
  // With at least BufLeng bytes held: moves the first BufLeng of them into
  // Result (enlarged to BufLeng when shorter); otherwise does nothing.
  void GetResult(TBytes& Result);
  // Closes the encoder's pending run as a triple (always, even of length 0),
  // then hands out min(held, BufLeng) bytes; returns their number. Call once
  // at the end of encoding, then FlushResult for the rest.
  int32_t Finish(TBytes& Result);
  // Hands out min(held, BufLeng) bytes without appending anything; returns
  // their number (0 when nothing is held). Drains a decoder, or an encoder
  // after Finish.
  int32_t FlushResult(TBytes& Result);
  // Empties the buffer and resets the decoder state and the run.
  void Reset() noexcept;

 private:
  void Append(uint8_t b, size_t count = 1);
  void WriteRun();
  int32_t HandOut(TBytes& Result, size_t count);

  int32_t FBufLeng = 256;
  std::vector<uint8_t> FBuffer;  // the bytes held, oldest first
  uint8_t FLeadIn = 165;
  TDecodeSt FDecodeState = rlData;
  uint8_t FRunLen = 0;  // encoder: pending run; decoder: the triple's count
  uint8_t FRunByte = 0;
};

// ASCII85 in this library's variant: full groups and "z" as in the standard,
// a last group of n < 4 bytes as the n + 1 digits of its own value (not padded),
// CR LF after every 12 digit groups when LineBreaks is set, "~>" at the end and
// no start mark. Reading starts and writing continues at the streams' positions.
void EncodeASCII85(rtl::TStream& Source, rtl::TStream& Dest, bool LineBreaks);
// Inverse of EncodeASCII85. Result 0; -1 when a character outside "!".."u"
// (other than CR, LF, "~" and a group-starting "z") was passed over or a group
// exceeded 32 bits; -2 for a "z" inside a group. The last fault decides.
int32_t DecodeASCII85(rtl::TStream& Source, rtl::TStream& Dest);
// Base64 (RFC 4648 alphabet and "=" fill) in lines of 60 characters, each
// followed by CR LF when LineBreaks is set.
void EncodeBase64(rtl::TStream& Source, rtl::TStream& Dest, bool LineBreaks);
// Decodes Base64 in blocks of 88 characters (CR and LF not counted). Result 0,
// or -1 at the first bad group: the bytes of its block are not written.
int32_t DecodeBase64(rtl::TStream& Source, rtl::TStream& Dest);

}  // namespace orvo
