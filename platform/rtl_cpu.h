// Processor and system queries behind one small wrapper: the CPUID and
// time-stamp-counter instructions where the processor has them, the number of
// processors, a 32-bit millisecond tick counter, and a scoped priority boost
// for short timing loops. On processors without these instructions the
// queries report "not available" instead of failing.
#pragma once

#include <cstdint>

namespace rtl {

// The four registers of one CPUID query, in the order EAX, EBX, ECX, EDX.
struct TCpuIdRegs {
  uint32_t eax = 0;
  uint32_t ebx = 0;
  uint32_t ecx = 0;
  uint32_t edx = 0;
  friend bool operator==(const TCpuIdRegs&, const TCpuIdRegs&) = default;
};

// True when the processor executes CPUID (on 32-bit x86: the ID flag toggles).
bool CpuIdAvailable() noexcept;

// Executes CPUID with `level` in EAX (sub-leaf 0 in ECX). Without CPUID the
// registers are all 0 and the result is false.
bool CpuId(uint32_t level, TCpuIdRegs& regs) noexcept;

// True when the time-stamp counter can be read on this build's processor
// family (x86 with the TSC feature bit).
bool TimeStampCounterAvailable() noexcept;
// The processor's time-stamp counter; 0 where there is none.
uint64_t ReadTimeStampCounter() noexcept;

// The number of processors the operating system reports (at least 1).
int32_t ProcessorCount() noexcept;

// Milliseconds since an arbitrary start, wrapping in 32 bits (a monotonic
// clock: it never runs backwards when the wall clock is set).
uint32_t MillisecondTicks() noexcept;

// Raises the calling process's scheduling priority as far as the system
// permits without special rights for the lifetime of the object, and puts
// back what it changed when it ends. Where the system refuses, nothing is
// changed; nothing here ever fails.
class TPriorityBoost {
 public:
  TPriorityBoost() noexcept;
  ~TPriorityBoost();
  TPriorityBoost(const TPriorityBoost&) = delete;
  TPriorityBoost& operator=(const TPriorityBoost&) = delete;

  // True when the priority was actually raised.
  bool Raised() const noexcept { return raised_; }

 private:
  bool raised_ = false;
  int32_t previous_ = 0;
};

}  // namespace rtl
