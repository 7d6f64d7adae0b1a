// Shared types of the whole library: dynamic arrays, points and rectangles,
// the small enumerations other modules take as arguments with their display
// names, the root exception class and the process-wide progress and abort hooks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl_classes.h"
#include "platform/rtl_sysutils.h"
#include "platform/rtl_types.h"
#include "platform/rtl_variant.h"

namespace orvo {

// ---- dynamic arrays (indexed from 0; nested arrays: first index the column) ----
// Booleans are stored one byte each; std::vector<bool> is not used on purpose.
using TDoubleArray = std::vector<double>;
using TSingleArray = std::vector<float>;
using TIntArray = std::vector<int32_t>;
using TBoolArray = std::vector<uint8_t>;
using TStrArray = std::vector<std::string>;
using TBytes = std::vector<uint8_t>;
using TDouble2DArray = std::vector<TDoubleArray>;
using TDouble3DArray = std::vector<TDouble2DArray>;
using TDouble4DArray = std::vector<TDouble3DArray>;
using TArrayOfDouble2DArray = std::vector<TDouble2DArray>;
using TInt2DArray = std::vector<TIntArray>;
using TInt3DArray = std::vector<TInt2DArray>;
using TInt4DArray = std::vector<TInt3DArray>;
using TBool2DArray = std::vector<TBoolArray>;
using TStr2DArray = std::vector<TStrArray>;
using TVariantArray = std::vector<rtl::Variant>;

// ---- enumerations taken as arguments by the number texts and scanners ----
enum TTriState : uint8_t { tsFalse, tsTrue, tsUndefined };
enum TDecPSep : uint8_t { dsSystem, dsDot, dsComma, dsBoth };

// ---- root exception ----
class EOrvoError : public rtl::Exception {
  using rtl::Exception::Exception;
};

// ---- messages: every error text of the library is built here ----
// A component's message: Component "<Name>": <text>.
std::string ComponentMessage(const rtl::TComponent& component, std::string_view text);
// A free routine's message: <Routine>: <text>.
std::string RoutineMessage(std::string_view routine, std::string_view text);

template <class E = EOrvoError>
[[noreturn]] void RaiseComponentError(const rtl::TComponent& component, std::string_view text) {
  throw E(ComponentMessage(component, text));
}
template <class E = EOrvoError>
[[noreturn]] void RaiseRoutineError(std::string_view routine, std::string_view text) {
  throw E(RoutineMessage(routine, text));
}

// ---- progress and abort hooks (process-wide, unsynchronised) ----
using TMathFeedBackProc = void (*)(double ProcStat);
extern double ProcStat;
extern double LastProcStat;
extern bool AbortMathProc;
extern TMathFeedBackProc MathFeedBackProc;

// One outer step of a long loop: ProcStat += amount, then MathFeedBackProc.
// Returns AbortMathProc so that routines honouring the flag can stop.
bool ReportProgress(double amount = 1.0);

}  // namespace orvo
