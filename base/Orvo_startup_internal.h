// Start-up and shut-down work of the base library's modules. Called only from
// the library's start-up list (Orvo_fundora_startup.cpp), in the module order.
#pragma once

namespace orvo::detail {
void OrvobaseStartup();
void OrvobaseShutdown();
}  // namespace orvo::detail
