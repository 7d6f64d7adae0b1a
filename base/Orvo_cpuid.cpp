#include "base/Orvo_cpuid.h"

#include "base/Orvo_cpuid_internal.h"
#include "platform/rtl_cpu.h"

namespace orvo {

namespace detail {

TCpuIdSource ProcessorCpuIdSource() noexcept { return TCpuIdSource{&rtl::CpuIdAvailable, &rtl::CpuId}; }

namespace {
// Constant-initialised: no start-up work is needed to set it.
constinit TCpuIdSource gSource{&rtl::CpuIdAvailable, &rtl::CpuId};
}  // namespace

TCpuIdSource SetCpuIdSource(TCpuIdSource source) noexcept {
  const TCpuIdSource previous = gSource;
  gSource = source;
  return previous;
}

}  // namespace detail

namespace {

constexpr uint32_t kExtendedBase = 0x80000000u;

bool SourceAvailable() noexcept {
  const detail::TCpuIdSource& s = detail::gSource;
  return s.Available && s.Query && s.Available();
}

rtl::TCpuIdRegs RawQuery(uint32_t level) noexcept {
  rtl::TCpuIdRegs r;
  detail::gSource.Query(level, r);
  return r;
}

// A standard level is offered up to EAX of level 0; an extended level up to
// EAX of level $80000000, provided that value is itself an extended level
// (processors without extended levels answer with unrelated data).
bool LevelOffered(uint32_t level) noexcept {
  if (level < kExtendedBase) return level <= RawQuery(0).eax;
  const uint32_t highest = RawQuery(kExtendedBase).eax;
  return highest >= kExtendedBase && level <= highest;
}

rtl::TCpuIdRegs QueryLevel(uint32_t level) {
  if (!SourceAvailable()) throw EOrvoCpuIdError("Cannot acquire CPU information (CPUID not supported)");
  if (!LevelOffered(level)) RaiseRoutineError<EOrvoCpuIdError>("CPUID", "execution level not supported");
  return RawQuery(level);
}

// A register read as four characters, lowest byte first.
void AppendRegisterText(std::string& s, uint32_t reg) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((reg >> (8 * i)) & 0xFFu);
}

uint8_t SignatureBits(int first, uint32_t mask) {
  return static_cast<uint8_t>((CPU_Signature() >> first) & mask);
}

}  // namespace

int32_t CPU_Count() { return rtl::ProcessorCount(); }

bool CPU_IDSupport() { return SourceAvailable(); }

std::string CPU_VendorString() {
  const rtl::TCpuIdRegs r = QueryLevel(0);
  std::string s;
  AppendRegisterText(s, r.ebx);
  AppendRegisterText(s, r.edx);
  AppendRegisterText(s, r.ecx);
  return s;
}

uint32_t CPU_Signature() { return QueryLevel(1).eax; }
uint32_t CPU_FeatureSet() { return QueryLevel(1).edx; }
uint32_t CPU_ExtendedFeatureSet() { return QueryLevel(kExtendedBase + 1).edx; }
uint8_t CPU_BrandID() { return static_cast<uint8_t>(QueryLevel(1).ebx & 0xFFu); }

uint8_t CPU_Stepping() { return SignatureBits(0, 0xF); }
uint8_t CPU_Model() { return SignatureBits(4, 0xF); }
uint8_t CPU_Family() { return SignatureBits(8, 0xF); }
uint8_t CPU_Type() { return SignatureBits(12, 0x3); }
bool CPU_OverDrive() { return SignatureBits(12, 0x3) == 1; }
uint8_t CPU_ExModel() { return SignatureBits(16, 0xF); }
uint8_t CPU_ExFamily() { return SignatureBits(20, 0xFF); }

std::string CPU_MarketName() {
  std::string s;
  for (uint32_t level = kExtendedBase + 2; level <= kExtendedBase + 4; ++level) {
    const rtl::TCpuIdRegs r = QueryLevel(level);
    AppendRegisterText(s, r.eax);
    AppendRegisterText(s, r.ebx);
    AppendRegisterText(s, r.ecx);
    AppendRegisterText(s, r.edx);
  }
  auto padding = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t first = 0;
  std::size_t last = s.size();
  while (first < last && padding(s[first])) ++first;
  while (last > first && padding(s[last - 1])) --last;
  s = s.substr(first, last - first);
  for (char c : s)
    if (static_cast<unsigned char>(c) < 32) return "unknown";
  return s;
}

bool CPU_FDIVBugPresent() {
  // Volatile operands make the processor divide at run time; a compiler
  // folding the constants would answer for itself, not for the processor.
  volatile long double x = 4195835.0L;
  volatile long double y = 3145727.0L;
  const long double q = x / y;
  volatile long double p = q * y;
  return p - x != 0.0L;
}

float CPU_Speed(uint32_t Milliseconds) {
  if (Milliseconds == 0 || !rtl::TimeStampCounterAvailable()) return 0.0f;
  uint64_t c1 = 0;
  uint64_t c2 = 0;
  {
    const rtl::TPriorityBoost boost;
    const uint32_t t0 = rtl::MillisecondTicks();
    while (rtl::MillisecondTicks() == t0) {
    }
    c1 = rtl::ReadTimeStampCounter();
    // Elapsed time in wrapping 32-bit arithmetic, so that an interval across
    // the counter's wrap-around is measured in full.
    while (static_cast<uint32_t>(rtl::MillisecondTicks() - t0) < Milliseconds) {
    }
    c2 = rtl::ReadTimeStampCounter();
  }
  const double ticks = static_cast<double>(c2 - c1);
  return static_cast<float>(ticks / (static_cast<double>(Milliseconds) * 1000.0));
}

}  // namespace orvo
