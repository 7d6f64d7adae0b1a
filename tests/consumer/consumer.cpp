// Uses the installed headers and libraries the way an application does.
#include <cstdio>
#include <string>

#include "base/Orvo_orvobase.h"
#include "platform/rtl_sysutils.h"

int main() {
  const std::string text = rtl::Str(1234.5L, 12, -1);
  if (text != " 1.235E+0003" || orvo::ProcStat != 0.0) {
    std::printf("consumer: unexpected result \"%s\"\n", text.c_str());
    return 1;
  }
  std::printf("consumer: ok\n");
  return 0;
}
