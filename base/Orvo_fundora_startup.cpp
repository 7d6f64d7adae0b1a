// The base library's start-up list: the one static object of fundora_rt runs
// each module's start-up work in module order when the library loads, and the
// shut-down work in reverse order when it unloads. No other static initialiser
// of the library does work.
#include <iterator>

#include "base/Orvo_startup_internal.h"

namespace orvo::detail {
namespace {

struct ModuleStep {
  void (*startup)();
  void (*shutdown)();
};

// Orvo_univconst (data only), Orvo_orvobase, Orvo_orvocolors, Orvo_stringl,
// Orvo_streams, Orvo_htmlsupport, Orvo_filesys, Orvo_dstruct, Orvo_cpuid.
constexpr ModuleStep kModules[] = {
    {OrvobaseStartup, OrvobaseShutdown},
    {StringlStartup, StringlShutdown},
};

struct FundoraLibrary {
  FundoraLibrary() {
    for (const ModuleStep& m : kModules) m.startup();
  }
  ~FundoraLibrary() {
    for (auto it = std::rbegin(kModules); it != std::rend(kModules); ++it) it->shutdown();
  }
};

const FundoraLibrary library;

}  // namespace
}  // namespace orvo::detail
