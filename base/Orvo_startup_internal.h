// Start-up and shut-down work of the base library's modules. Called only from
// the library's start-up list (Orvo_fundora_startup.cpp), in the module order.
#pragma once

#include <cstdint>

namespace orvo::detail {
void OrvobaseStartup();
void OrvobaseShutdown();
void StringlStartup();
void StringlShutdown();
// The scrambler seed of the build setting ORVO_SCRAMBLE_SEED.
int32_t BuiltInScrambleSeed();
}  // namespace orvo::detail
