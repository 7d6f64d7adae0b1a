/*
 * Checks the CPUID queries in two ways: against a simulated processor whose registers the tests
 * write themselves, and against the processor that runs the tests. The simulated part swaps the
 * source behind the queries for FakeCpu, whose map from level to registers feeds them, and puts
 * the former source back after each test. Failures are told apart by their message, one for a
 * missing CPUID and one for a level that is not offered. The ThisProcessor tests rely on
 * properties of x86-64 processors in general, so they are compiled for that architecture alone.
 */
#include "base/Orvo_cpuid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "base/Orvo_cpuid_internal.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <cerrno>
#endif

namespace {

using namespace orvo;

constexpr const char* kNoCpuId = "Cannot acquire CPU information (CPUID not supported)";
constexpr const char* kNoLevel = "CPUID: execution level not supported";

// Four characters as a register, the first character in the lowest byte.
uint32_t Reg(const char (&text)[5]) {
  uint32_t r = 0;
  // Runs from the last character to the first, so text[0] ends in the lowest byte: "ABCD" gives
  // 0x44434241. The cast keeps characters above 127 from spreading sign bits over the higher
  // bytes.
  for (int i = 3; i >= 0; --i) r = (r << 8) | static_cast<unsigned char>(text[i]);
  return r;
}

// ---- a simulated processor ----

struct FakeCpu {
  // Static because Available and Query are handed over as functions without an object. The state
  // outlives a test, so SetUp resets it.
  static inline bool available = true;
  static inline std::map<uint32_t, rtl::TCpuIdRegs> levels;

  static bool Available() noexcept { return available; }
  // Unknown levels answer with the data of the highest standard level, as
  // real processors do.
  static bool Query(uint32_t level, rtl::TCpuIdRegs& regs) noexcept {
    auto it = levels.find(level);
    // With EAX = 1 at level 0, a query for an absent 0x80000000 gets the data of level 1. With an
    // empty map this second search fails too and the registers come back as zeros.
    if (it == levels.end()) it = levels.find(levels.count(0) ? levels.at(0).eax : 0);
    regs = it == levels.end() ? rtl::TCpuIdRegs{} : it->second;
    return true;
  }
};

class SimulatedCpu : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeCpu::available = true;
    FakeCpu::levels.clear();
    // SetCpuIdSource returns the source it replaces; TearDown needs it, or the ThisProcessor tests
    // would query the simulated map.
    previous_ = detail::SetCpuIdSource({&FakeCpu::Available, &FakeCpu::Query});
  }
  void TearDown() override { detail::SetCpuIdSource(previous_); }

  // Standard levels 0..1 and extended levels up to $80000004.
  static void FullProcessor() {
    // The registers stand in the order EAX, EBX, ECX, EDX, so the third part of the vendor name
    // comes before the second.
    FakeCpu::levels[0] = {1, Reg("ABCD"), Reg("IJKL"), Reg("EFGH")};
    FakeCpu::levels[1] = {0x000306C3, 0x12345678, 0, 0x0789ABCD};
    FakeCpu::levels[0x80000000] = {0x80000004, 0, 0, 0};
    FakeCpu::levels[0x80000001] = {0, 0, 0, 0x20100800};
  }
  // Puts a 48-character brand text into levels $80000002..$80000004.
  static void Brand(const std::string& text) {
    ASSERT_EQ(text.size(), 48u);
    for (uint32_t k = 0; k < 3; ++k) {
      uint32_t r[4];
      for (int j = 0; j < 4; ++j) {
        char four[5] = {};
        // Copies bytes rather than a C string, so that zero padding inside the text survives.
        // Level k, register j holds characters 16k + 4j to 16k + 4j + 3.
        std::memcpy(four, text.data() + 16 * k + 4 * j, 4);
        r[j] = Reg(four);
      }
      FakeCpu::levels[0x80000002 + k] = {r[0], r[1], r[2], r[3]};
    }
  }

  detail::TCpuIdSource previous_{};
};

TEST_F(SimulatedCpu, VendorIsEbxThenEdxThenEcx) {
  FullProcessor();
  EXPECT_TRUE(CPU_IDSupport());
  EXPECT_EQ(CPU_VendorString(), "ABCDEFGHIJKL");
}

TEST_F(SimulatedCpu, DecodesTheSignatureFields) {
  FullProcessor();
  EXPECT_EQ(CPU_Signature(), 0x000306C3u);
  EXPECT_EQ(CPU_Stepping(), 3);
  // The model is bits 4..7 alone: 0x000306C3 gives 0xC = 12, and the extended model 3 is reported
  // separately instead of being merged into 0x3C.
  EXPECT_EQ(CPU_Model(), 12);
  EXPECT_EQ(CPU_Family(), 6);
  EXPECT_EQ(CPU_Type(), 0);
  EXPECT_EQ(CPU_ExModel(), 3);
  EXPECT_EQ(CPU_ExFamily(), 0);
  EXPECT_FALSE(CPU_OverDrive());
  EXPECT_EQ(CPU_FeatureSet(), 0x0789ABCDu);
  EXPECT_EQ(CPU_BrandID(), 0x78);
  EXPECT_EQ(CPU_ExtendedFeatureSet(), 0x20100800u);
}

TEST_F(SimulatedCpu, SignatureFieldsTakeTheirOwnBitsOnly) {
  struct Case {
    uint32_t signature;
    int stepping, model, family, type, exModel, exFamily;
    bool overdrive;
  };
  const Case cases[] = {
      {0x00000000, 0, 0, 0, 0, 0, 0, false},
      {0x00001000, 0, 0, 0, 1, 0, 0, true},   // overdrive processor
      {0x00002000, 0, 0, 0, 2, 0, 0, false},  // dual processor: not an overdrive
      {0x0FF00F00, 0, 0, 15, 0, 0, 255, false},
      {0xF00FCFFF, 15, 15, 15, 0, 15, 0, false},  // bits 14, 15 and 28..31 belong to no field
  };
  FullProcessor();
  for (const Case& c : cases) {
    // Only the map changes between cases, so the queries must read the registers anew on each
    // call; a cached signature would fail here.
    FakeCpu::levels[1].eax = c.signature;
    SCOPED_TRACE(c.signature);
    EXPECT_EQ(CPU_Stepping(), c.stepping);
    EXPECT_EQ(CPU_Model(), c.model);
    EXPECT_EQ(CPU_Family(), c.family);
    EXPECT_EQ(CPU_Type(), c.type);
    EXPECT_EQ(CPU_ExModel(), c.exModel);
    EXPECT_EQ(CPU_ExFamily(), c.exFamily);
    EXPECT_EQ(CPU_OverDrive(), c.overdrive);
  }
}

TEST_F(SimulatedCpu, BrandTextLosesPaddingAtBothEnds) {
  FullProcessor();
  const std::string core = "Simulated(R) CPU @ 2.00GHz";
  std::string text = "      " + core;
  text.resize(48, '\0');
  Brand(text);
  EXPECT_EQ(CPU_MarketName(), core);

  // Characters above 127 are text, not padding.
  text = std::string("\xAE") + core + " ";
  // Where char is signed, 0xAE is negative; comparing it with 32 without an unsigned cast would
  // trim it.
  text.resize(48, ' ');
  Brand(text);
  EXPECT_EQ(CPU_MarketName(), "\xAE" + core);
}

TEST_F(SimulatedCpu, BrandTextWithControlCharactersInsideIsUnknown) {
  FullProcessor();
  // The literal is split because C is a hexadecimal digit: written in one piece, the escape would
  // swallow it.
  std::string text =
      "  Simulated\x01"
      "CPU";
  text.resize(48, '\0');
  Brand(text);
  EXPECT_EQ(CPU_MarketName(), "unknown");

  // A zero byte inside the text is below 32 as well.
  text = "Simulated";
  // Appended as a character, since a literal with a zero inside would be cut off there on
  // conversion to std::string.
  text += '\0';
  text += "CPU";
  text.resize(48, ' ');
  Brand(text);
  EXPECT_EQ(CPU_MarketName(), "unknown");
}

TEST_F(SimulatedCpu, WithoutCpuIdEveryQueryRaises) {
  FullProcessor();
  FakeCpu::available = false;
  EXPECT_FALSE(CPU_IDSupport());
  const std::function<void()> queries[] = {
      [] { CPU_VendorString(); }, [] { CPU_Signature(); },
      [] { CPU_FeatureSet(); },   [] { CPU_ExtendedFeatureSet(); },
      [] { CPU_BrandID(); },      [] { CPU_Stepping(); },
      [] { CPU_Model(); },        [] { CPU_Family(); },
      [] { CPU_Type(); },         [] { CPU_OverDrive(); },
      [] { CPU_ExModel(); },      [] { CPU_ExFamily(); },
      [] { CPU_MarketName(); },
  };
  for (const auto& q : queries) {
    try {
      q();
      // Reached only if the query returned; the failure is recorded and the loop goes on to the
      // next query.
      ADD_FAILURE() << "no exception";
    } catch (const EOrvoCpuIdError& e) {
      EXPECT_STREQ(e.what(), kNoCpuId);
    }
  }
  // These never raise.
  EXPECT_GE(CPU_Count(), 1);
  EXPECT_FALSE(CPU_FDIVBugPresent());
}

TEST_F(SimulatedCpu, MissingFunctionsMeanNoCpuId) {
  detail::SetCpuIdSource({});
  EXPECT_FALSE(CPU_IDSupport());
  try {
    CPU_Signature();
    ADD_FAILURE() << "no exception";
  } catch (const EOrvoCpuIdError& e) {
    EXPECT_STREQ(e.what(), kNoCpuId);
  }
}

void ExpectLevelError(const std::function<void()>& query) {
  try {
    query();
    ADD_FAILURE() << "no exception";
  } catch (const EOrvoCpuIdError& e) {
    EXPECT_STREQ(e.what(), kNoLevel);
  }
}

TEST_F(SimulatedCpu, LevelsAboveTheHighestRaise) {
  // Only level 0; extended levels up to $80000001.
  FakeCpu::levels[0] = {0, Reg("ABCD"), Reg("IJKL"), Reg("EFGH")};
  FakeCpu::levels[0x80000000] = {0x80000001, 0, 0, 0};
  FakeCpu::levels[0x80000001] = {0, 0, 0, 0x00000800};
  EXPECT_EQ(CPU_VendorString(), "ABCDEFGHIJKL");
  // 0x80000001 is itself the highest extended level, so the limit is inclusive; the brand text
  // needs levels up to 0x80000004 and is refused.
  EXPECT_EQ(CPU_ExtendedFeatureSet(), 0x00000800u);
  ExpectLevelError([] { CPU_Signature(); });
  ExpectLevelError([] { CPU_FeatureSet(); });
  ExpectLevelError([] { CPU_BrandID(); });
  ExpectLevelError([] { CPU_Family(); });
  ExpectLevelError([] { CPU_MarketName(); });
}

TEST_F(SimulatedCpu, ProcessorWithoutExtendedLevels) {
  // Level $80000000 is unknown: the processor answers with the data of its
  // highest standard level, whose EAX is no extended level.
  FakeCpu::levels[0] = {1, 0, 0, 0};
  FakeCpu::levels[1] = {0x00000633, 0, 0, 0x00808001};
  EXPECT_EQ(CPU_Family(), 6);
  // The answer to 0x80000000 is level 1 with EAX = 0x633, which is below 0x80000001. Without that
  // check, 0x00808001 from level 1 would pass for extended features.
  ExpectLevelError([] { CPU_ExtendedFeatureSet(); });
  ExpectLevelError([] { CPU_MarketName(); });
}

// ---- the processor that runs the tests ----

TEST(FeatureNames, OneTextPerFeatureBit) {
  // One entry for each bit of the 32-bit feature register, so the enum value is both bit number
  // and index.
  EXPECT_EQ(std::size(CPUFeatureNames), 32u);
  EXPECT_EQ(CPUFeatureNames[cpuft_fpu], "Floating Point Unit");
  EXPECT_EQ(CPUFeatureNames[cpuft_tsc], "Time Stamp Counter and RDTSC instruction are available");
  EXPECT_EQ(CPUFeatureNames[cpuft_reserved1], "reserved");
  EXPECT_EQ(CPUFeatureNames[cpuft_reserved2], "reserved");
  EXPECT_EQ(CPUFeatureNames[cpuft_simd2], "SSE2 (WNI) instructions");
  EXPECT_EQ(CPUFeatureNames[cpuft_3dnow], "3DNow! instructions available");
  EXPECT_EQ(cpuft_3dnow, 31);
}

#if defined(__x86_64__)

TEST(ThisProcessor, HasCpuIdAndAPrintableVendor) {
  ASSERT_TRUE(CPU_IDSupport());
  const std::string vendor = CPU_VendorString();
  ASSERT_EQ(vendor.size(), 12u);
  for (char c : vendor) EXPECT_TRUE(c >= 32 && c < 127) << int(c);
}

TEST(ThisProcessor, ReportsTheFeaturesEveryX86_64ProcessorHas) {
  // The 64-bit architecture requires these of every processor.
  const uint32_t features = CPU_FeatureSet();
  for (TCPUFeatures f :
       {cpuft_fpu, cpuft_tsc, cpuft_cx8, cpuft_cmov, cpuft_mmx, cpuft_xsr, cpuft_simd, cpuft_simd2})
    EXPECT_TRUE((features >> f) & 1u) << CPUFeatureNames[f];
  // Long mode (bit 29 of the extended features) is on: this code runs in it.
  EXPECT_TRUE((CPU_ExtendedFeatureSet() >> 29) & 1u);
}

TEST(ThisProcessor, SignatureFieldsAgreeWithTheSignature) {
  const uint32_t s = CPU_Signature();
  ASSERT_NE(s, 0u);
  // Puts the fields back at their bit positions; the mask drops the bits that belong to no field.
  EXPECT_EQ(uint32_t{CPU_Stepping()} | uint32_t{CPU_Model()} << 4 | uint32_t{CPU_Family()} << 8 |
                uint32_t{CPU_Type()} << 12 | uint32_t{CPU_ExModel()} << 16 | uint32_t{CPU_ExFamily()} << 20,
            s & 0x0FFF3FFFu);
  // The extended family counts only beyond family 15.
  if (CPU_Family() != 15) {
    EXPECT_EQ(CPU_ExFamily(), 0);
  }
}

TEST(ThisProcessor, MarketNameIsTrimmedText) {
  try {
    const std::string name = CPU_MarketName();
    // An empty name has no front or back to look at, and "unknown" is the fixed answer for
    // unreadable text.
    if (name != "unknown" && !name.empty()) {
      EXPECT_GT(static_cast<unsigned char>(name.front()), 32);
      EXPECT_GT(static_cast<unsigned char>(name.back()), 32);
    }
    for (char c : name) EXPECT_GE(static_cast<unsigned char>(c), 32);
    EXPECT_LE(name.size(), 48u);
  } catch (const EOrvoCpuIdError& e) {
    // A (virtual) processor without brand levels.
    EXPECT_STREQ(e.what(), kNoLevel);
  }
}

TEST(ThisProcessor, HasNoDivisionFault) { EXPECT_FALSE(CPU_FDIVBugPresent()); }

TEST(ThisProcessor, CountsAtLeastOneProcessor) { EXPECT_GE(CPU_Count(), 1); }

TEST(ThisProcessor, SpeedIsPositiveAndPriorityIsPutBack) {
#if defined(__unix__) || defined(__APPLE__)
  // getpriority may return -1 as a valid priority, so only errno, cleared beforehand, tells an
  // error from a result.
  errno = 0;
  const int before = getpriority(PRIO_PROCESS, 0);
  ASSERT_EQ(errno, 0);
#endif
  const float mhz = CPU_Speed(20);
  EXPECT_TRUE(std::isfinite(mhz));
  EXPECT_GT(mhz, 0.0f);
#if defined(__unix__) || defined(__APPLE__)
  errno = 0;
  EXPECT_EQ(getpriority(PRIO_PROCESS, 0), before);
#endif
}

#endif  // __x86_64__

TEST(Speed, ZeroIntervalGivesZero) { EXPECT_EQ(CPU_Speed(0), 0.0f); }

}  // namespace
