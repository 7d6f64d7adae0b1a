// A first program: number texts and the progress hook.
#include <cstdio>

#include "base/Orvo_orvobase.h"
#include "platform/rtl_sysutils.h"

namespace {
void ShowProgress(double procStat) { std::printf("  progress step %.0f\n", procStat); }
}  // namespace

int main() {
  std::printf("Number texts\n");
  std::printf("  Str(1234.5, 12, -1)  = \"%s\"\n", rtl::Str(1234.5L, 12, -1).c_str());
  std::printf("  Str(2.5, 0, 0)       = \"%s\"\n", rtl::Str(2.5L, 0, 0).c_str());
  std::printf("  FloatToStr(1e20)     = \"%s\"\n", rtl::FloatToStr(1e20L).c_str());

  std::printf("Progress hook\n");
  orvo::MathFeedBackProc = ShowProgress;
  for (int step = 0; step < 3; ++step) orvo::ReportProgress();
  orvo::MathFeedBackProc = nullptr;
  return 0;
}
