// The base library's start-up list: the one static object of fundora_rt runs
// each module's start-up work in module order when the library loads, and the
// shut-down work in reverse order when it unloads. No other static initialiser
// of the library does work.
#include "base/Orvo_module_list_internal.h"
#include "base/Orvo_startup_internal.h"

namespace orvo::detail {
namespace {

// Orvo_univconst (data only), Orvo_orvobase, Orvo_orvocolors, Orvo_stringl,
// Orvo_streams, Orvo_htmlsupport, Orvo_filesys, Orvo_dstruct, Orvo_cpuid.
constexpr ModuleStep kModules[] = {
    {OrvobaseStartup, OrvobaseShutdown},
    {StringlStartup, StringlShutdown},
};

const ModuleList library{kModules};

}  // namespace
}  // namespace orvo::detail
