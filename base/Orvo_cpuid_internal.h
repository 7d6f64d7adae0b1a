// Where the CPU identification gets its CPUID answers. By default this is the
// processor itself; tests put a simulated processor in its place to check the
// decoding and the error paths on any machine.
#pragma once

#include <cstdint>

#include "platform/rtl_cpu.h"

namespace orvo::detail {

struct TCpuIdSource {
  bool (*Available)() noexcept = nullptr;
  bool (*Query)(uint32_t level, rtl::TCpuIdRegs& regs) noexcept = nullptr;
};

// The processor's own CPUID.
TCpuIdSource ProcessorCpuIdSource() noexcept;
// Makes `source` the one the CPU functions use and returns the previous one.
// A source with a missing function stands for a processor without CPUID.
TCpuIdSource SetCpuIdSource(TCpuIdSource source) noexcept;

}  // namespace orvo::detail
