// Parts shared by the container classes (see Orvo_container_internal.h).
#include <string>

#include "base/Orvo_dstruct.h"
#include "base/Orvo_stringl.h"
#include "numerics/containers/Orvo_container_internal.h"
#include "platform/rtl_sysutils.h"

namespace orvo::detail {

// Brings a pair of bounds into 1..N by clamping each one and then ordering them, and supplies
// small helpers that raise the nil-assignment error, advance a CRC by one byte and print a
// checksum lane.
bool MakeValidRange(int32_t& Lo, int32_t& Hi, int32_t N, bool countSwap) noexcept {
  if (Lo == 0 && Hi == 0) {
    Lo = 1;
    Hi = N;
    return false;
  }
  bool clamped = false;
  if (Lo < 1) {
    Lo = 1;
    clamped = true;
  } else if (Lo > N) {
    Lo = N;
    clamped = true;
  }
  if (Hi < 1) {
    Hi = 1;
    clamped = true;
  } else if (Hi > N) {
    Hi = N;
    clamped = true;
  }
  // Ordering comes after clamping: with N = 5 the pair (9, 2) first becomes (5, 2), then (2, 5).
  if (Lo > Hi) {
    std::swap(Lo, Hi);
    if (countSwap) clamped = true;
  }
  return clamped;
}

void RaiseAssignToNil(const rtl::TPersistent& self) {
  throw rtl::EConvertError("Cannot assign a " + std::string(self.ClassName()) + " to a nil");
}

uint32_t NextCRC32(uint8_t b, uint32_t crc) noexcept { return CalcNextCRC32(b, crc); }

std::string LaneHex(uint32_t v) { return Hex(static_cast<int32_t>(v), 8); }

}  // namespace orvo::detail
