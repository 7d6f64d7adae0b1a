// CPU identification: the number of processors, CPUID availability, the
// vendor text, the signature and its fields, the feature bits with a text for
// each, the brand index and brand name, the historic floating-point division
// fault and the clock rate measured against the millisecond tick counter.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Orvo_orvobase.h"

namespace orvo {

class EOrvoCpuIdError : public EOrvoError {
  using EOrvoError::EOrvoError;
};

// The bits of the standard feature set (EDX of CPUID level 1): bit i has ordinal i.
enum TCPUFeatures : uint8_t {
  cpuft_fpu,
  cpuft_vme,
  cpuft_de,
  cpuft_pse,
  cpuft_tsc,
  cpuft_msr,
  cpuft_pae,
  cpuft_mce,
  cpuft_cx8,
  cpuft_apic,
  cpuft_sepamd,
  cpuft_sep,
  cpuft_mtrr,
  cpuft_pge,
  cpuft_mca,
  cpuft_cmov,
  cpuft_pat,
  cpuft_pse36,
  cpuft_serial,
  cpuft_clflush,
  cpuft_reserved1,
  cpuft_dts,
  cpuft_acpi,
  cpuft_mmx,
  cpuft_xsr,
  cpuft_simd,
  cpuft_simd2,
  cpuft_ss,
  cpuft_reserved2,
  cpuft_tm,
  cpuft_ia64,
  cpuft_3dnow
};

// A text for each feature bit, indexed by TCPUFeatures.
inline constexpr std::string_view CPUFeatureNames[] = {
    "Floating Point Unit",
    "V86 Mode Extensions",
    "Debug Extensions - I/O breakpoints supported",
    "Page Size Extensions (4 MB pages supported)",
    "Time Stamp Counter and RDTSC instruction are available",
    "Model Specific Registers",
    "Physical Address Extensions (36-bit address, 2MB pages)",
    "Machine Check Exception supported",
    "Compare Exchange Eight Byte instruction available",
    "Local APIC present (multiprocessor operation support)",
    "Fast system calls (AMD only)",
    "Fast system calls",
    "Memory Type Range Registers",
    "Page Global Enable",
    "Machine Check Architecture",
    "Conditional MOVe instructions",
    "Page Attribute Table",
    "36 bit Page Size Extensions",
    "Processor Serial Number",
    "Cache Flush",
    "reserved",
    "Debug Trace Store",
    "ACPI support",
    "MultiMedia Extensions",
    "FXSAVE and FXRSTOR instructions",
    "SSE instructions",
    "SSE2 (WNI) instructions",
    "self snoop",
    "reserved",
    "Automatic clock control",
    "IA64 instructions",
    "3DNow! instructions available"};
static_assert(std::size(CPUFeatureNames) == cpuft_3dnow + 1);

// The functions that query CPUID raise EOrvoCpuIdError with "Cannot acquire
// CPU information (CPUID not supported)" on a processor without CPUID and with
// "CPUID: execution level not supported" when the processor does not offer the
// level they need (a standard level above EAX of level 0, an extended level
// above EAX of level $80000000).

// The number of processors the operating system reports. Never raises.
int32_t CPU_Count();
// True when the processor executes CPUID. Never raises.
bool CPU_IDSupport();
// The 12-character vendor text: EBX, EDX and ECX of level 0, each lowest byte first.
std::string CPU_VendorString();
// EAX of level 1.
uint32_t CPU_Signature();
// EDX of level 1; bit i is the feature TCPUFeatures(i).
uint32_t CPU_FeatureSet();
// EDX of level $80000001.
uint32_t CPU_ExtendedFeatureSet();
// The lowest byte of EBX of level 1.
uint8_t CPU_BrandID();

// Fields of the signature (0 when the signature is 0).
uint8_t CPU_Stepping();  // bits 0..3
uint8_t CPU_Model();     // bits 4..7
uint8_t CPU_Family();    // bits 8..11
uint8_t CPU_Type();      // bits 12..13
bool CPU_OverDrive();    // bits 12..13 equal 1
uint8_t CPU_ExModel();   // bits 16..19
uint8_t CPU_ExFamily();  // bits 20..27

// The brand text of levels $80000002 to $80000004 (EAX, EBX, ECX, EDX of each,
// lowest byte first) without the blanks and zero bytes (codes up to 32) at
// either end; "unknown" when a character below 32 is left inside.
std::string CPU_MarketName();

// True when the processor has the historic floating-point division fault:
// 4195835 / 3145727 * 3145727 - 4195835 in extended precision is not 0.
// Never raises.
bool CPU_FDIVBugPresent();

// The clock rate in MHz: time-stamp counter ticks per microsecond, counted
// from the first change of the millisecond tick counter until Milliseconds
// have passed since the reading before it. The process's priority is raised
// for the measurement where the system permits it and put back afterwards.
// Busy-waits for the whole interval. Gives 0 without a time-stamp counter and
// for an interval of 0 ms. Never raises.
float CPU_Speed(uint32_t Milliseconds);

}  // namespace orvo
