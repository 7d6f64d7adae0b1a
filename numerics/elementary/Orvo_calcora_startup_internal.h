// Start-up and shut-down work of the numerics library's modules. Called only
// from the library's start-up list (Orvo_calcora_startup.cpp), in module order.
#pragma once

namespace orvo::detail {
}  // namespace orvo::detail
