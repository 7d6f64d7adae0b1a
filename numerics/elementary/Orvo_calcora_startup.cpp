// The numerics library's start-up list: the one static object of calcora_rt
// runs each module's start-up work in module order when the library loads
// (always after fundora_rt's, which it links against), and the shut-down work
// in reverse order when it unloads.
#include "base/Orvo_module_list_internal.h"
#include "numerics/elementary/Orvo_calcora_startup_internal.h"

namespace orvo::detail {
namespace {

// Orvo_math1, Orvo_complex, Orvo_openarrays, Orvo_vector, Orvo_matrix,
// Orvo_datatable, Orvo_statis, Orvo_math2, Orvo_fourier, Orvo_wavelet,
// Orvo_membl, Orvo_sline, Orvo_kohonen.
constexpr ModuleStep kModules[] = {
    {Math1Startup, Math1Shutdown},
    {ComplexStartup, ComplexShutdown},
    {Math2Startup, Math2Shutdown},
    {MemblStartup, MemblShutdown},
};

const ModuleList library{kModules};

}  // namespace
}  // namespace orvo::detail
