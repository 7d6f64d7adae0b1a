#include "platform/rtl_cpu.h"

#include <chrono>
#include <thread>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#define RTL_CPU_X86 1
#else
#define RTL_CPU_X86 0
#endif

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>
#define RTL_CPU_POSIX 1
#else
#define RTL_CPU_POSIX 0
#endif

namespace rtl {

bool CpuIdAvailable() noexcept {
#if RTL_CPU_X86
  // On 32-bit x86 the compiler's helper toggles the ID flag and reports 0
  // when CPUID is missing; every x86-64 processor has CPUID.
  return __get_cpuid_max(0, nullptr) != 0;
#else
  return false;
#endif
}

bool CpuId(uint32_t level, TCpuIdRegs& regs) noexcept {
  regs = TCpuIdRegs{};
#if RTL_CPU_X86
  if (!CpuIdAvailable()) return false;
  __cpuid_count(level, 0, regs.eax, regs.ebx, regs.ecx, regs.edx);
  return true;
#else
  (void)level;
  return false;
#endif
}

bool TimeStampCounterAvailable() noexcept {
#if RTL_CPU_X86
  // The processor does not change while the program runs: ask once.
  static const bool available = [] {
    TCpuIdRegs r;
    if (!CpuId(0, r) || r.eax < 1) return false;
    CpuId(1, r);
    return ((r.edx >> 4) & 1u) != 0;
  }();
  return available;
#else
  return false;
#endif
}

uint64_t ReadTimeStampCounter() noexcept {
#if RTL_CPU_X86
  return TimeStampCounterAvailable() ? static_cast<uint64_t>(__rdtsc()) : 0;
#else
  return 0;
#endif
}

int32_t ProcessorCount() noexcept {
  long n = 0;
#if RTL_CPU_POSIX && defined(_SC_NPROCESSORS_ONLN)
  n = sysconf(_SC_NPROCESSORS_ONLN);
#endif
  if (n < 1) n = static_cast<long>(std::thread::hardware_concurrency());
  if (n < 1) n = 1;
  if (n > INT32_MAX) n = INT32_MAX;
  return static_cast<int32_t>(n);
}

uint32_t MillisecondTicks() noexcept {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

// The nearest portable counterpart of a raised priority class is the nice
// value: the boost asks for the highest priority (nice -20). An ordinary
// user is refused (or, under a nice limit, granted less), in which case the
// old value stays or is put back; raising the nice value again is always
// permitted, so the restore cannot fail.
TPriorityBoost::TPriorityBoost() noexcept {
#if RTL_CPU_POSIX
  errno = 0;
  const int old = getpriority(PRIO_PROCESS, 0);
  if (old == -1 && errno != 0) return;
  if (old <= -20) return;
  if (setpriority(PRIO_PROCESS, 0, -20) == 0) {
    previous_ = old;
    raised_ = true;
  }
#endif
}

TPriorityBoost::~TPriorityBoost() {
#if RTL_CPU_POSIX
  if (raised_) setpriority(PRIO_PROCESS, 0, previous_);
#endif
}

}  // namespace rtl
