// Data structures, codecs and checksums of the base library: CRC-16, CRC-32
// and SHA-1; the logical operations shared by the bit containers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace orvo
