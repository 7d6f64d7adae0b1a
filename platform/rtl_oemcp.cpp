// OEM / ANSI code-page conversion.
#include "platform/rtl_oemcp.h"

namespace rtl {

namespace {
void Convert(const std::array<uint8_t, 256>& table, const char* src, char* dst, size_t length) noexcept {
  // The index goes through unsigned char because a negative char would become a huge index. Each
  // byte is read before its slot is written, so src may equal dst.
  for (size_t i = 0; i < length; ++i) dst[i] = static_cast<char>(table[static_cast<unsigned char>(src[i])]);
}
}  // namespace

void OemToCharBuffA(const char* Src, char* Dst, size_t Length) noexcept { Convert(oemcp::OemToAnsi, Src, Dst, Length); }
void CharToOemBuffA(const char* Src, char* Dst, size_t Length) noexcept { Convert(oemcp::AnsiToOem, Src, Dst, Length); }

}  // namespace rtl
