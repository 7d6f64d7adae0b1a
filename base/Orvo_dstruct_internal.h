// Private helpers of Orvo_dstruct shared between its topic files.
#pragma once

#include <cstdint>
#include <span>

#include "base/Orvo_dstruct.h"

namespace orvo::detail {

// SHA-1 working context: message length in bits (high, low word), bytes
// waiting in the block buffer, chaining words H0..H4, block buffer.
struct TSHA1Context {
  uint32_t LenHi = 0;
  uint32_t LenLo = 0;
  uint32_t Index = 0;
  uint32_t H[5] = {};
  uint8_t Block[64] = {};
};

void SHA1Init(TSHA1Context& Ctx) noexcept;
void SHA1Update(TSHA1Context& Ctx, std::span<const uint8_t> Data) noexcept;
// Completes the message, returns the digest and wipes the context.
TSHA1Digest SHA1Final(TSHA1Context& Ctx) noexcept;
// Digest of a byte span in one call.
TSHA1Digest SHA1OfBytes(std::span<const uint8_t> Data) noexcept;

// a Op b for the logical operations of the bit containers (a the own byte).
uint8_t CombineBytes(uint8_t a, uint8_t b, TLogicOp Op);

}  // namespace orvo::detail
