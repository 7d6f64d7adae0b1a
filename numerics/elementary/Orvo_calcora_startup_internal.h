// Start-up and shut-down work of the numerics library's modules. Called only
// from the library's start-up list (Orvo_calcora_startup.cpp), in module order.
#pragma once

namespace orvo::detail {

// Orvo_math1: empties GRandom's cache, draws the three LongRand states from the
// run-time generator, clears MathFeedBackProc.
void Math1Startup();
void Math1Shutdown();

// Orvo_complex: sets CpxNearZero to 1e-15.
void ComplexStartup();
void ComplexShutdown();

// Orvo_math2: clears AbortMathProc; shut-down releases the module's retained
// results.
void Math2Startup();
void Math2Shutdown();

// Orvo_membl: clears AbortMathProc.
void MemblStartup();
void MemblShutdown();

}  // namespace orvo::detail
